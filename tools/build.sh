#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in in every format and
# installs it into this user's plug-in folders.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/compile.sh"

artefacts="$root/build/product/Corvane_artefacts/Release"
install_bundle() {
    mkdir -p "$2"
    rm -rf "${2:?}/$(basename "$1")"
    cp -R "$1" "$2/"
    echo "Installed $2/$(basename "$1")"
}
install_bundle "$artefacts/VST3/Corvane.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Corvane.lv2" "$HOME/.lv2"
install_bundle "$artefacts/Standalone/Corvane" "$HOME/.local/bin"

# Render a short synthesised demo through the compressor.
"$root/tools/demo.sh" "$root/build"
