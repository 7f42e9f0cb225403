#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in in every format and
# installs it for this user with the Debian package's names: the plug-ins into ~/.vst3,
# ~/.lv2 and ~/.clap, `corvane` (the standalone application) and `corvane-render` into
# ~/.local/bin, their manual pages under ~/.local/share/man and the desktop entry and
# icon under ~/.local/share. Then renders the demo (tools/demo.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/tools/compile.sh"

artefacts="$build/product/Corvane_artefacts/Release"
share="$HOME/.local/share"
install_bundle() {
    mkdir -p "$2"
    rm -rf "${2:?}/$(basename "$1")"
    cp -R "$1" "$2/"
    echo "Installed $2/$(basename "$1")"
}
# install_file SOURCE DESTINATION_FILE [MODE]
install_file() {
    install -D -m "${3:-644}" "$1" "$2"
    echo "Installed $2"
}
install_bundle "$artefacts/VST3/Corvane.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Corvane.lv2" "$HOME/.lv2"
install_file "$artefacts/CLAP/Corvane.clap" "$HOME/.clap/Corvane.clap"
install_file "$artefacts/Standalone/Corvane" "$HOME/.local/bin/corvane" 755
install_file "$build/renderer/corvane-render" "$HOME/.local/bin/corvane-render" 755
for page in corvane.1 corvane-render.1; do
    install_file "$root/packaging/$page" "$share/man/man1/$page"
done
install_file "$root/resources/desktop/corvane.png" "$share/icons/hicolor/256x256/apps/corvane.png"
# A desktop session may not have ~/.local/bin on its PATH: the entry names the program
# in full.
entry="$share/applications/corvane.desktop"
mkdir -p "$(dirname "$entry")"
sed "s|^Exec=corvane\$|Exec=$HOME/.local/bin/corvane|" "$root/packaging/corvane.desktop" >"$entry"
echo "Installed $entry"
case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "Note: $HOME/.local/bin is not on your PATH; add it to run corvane and corvane-render by name." ;;
esac

# Render a short synthesised demo through the compressor.
"$root/tools/demo.sh" "$build"
