#!/usr/bin/env bash
# Builds the DSP, the processor, the renderer and the plug-ins for aarch64 Linux with
# Debian's cross toolchain into build-aarch64/, runs the DSP and processor tests under
# qemu, and renders the demo's side-chained bass on aarch64 to compare it with the x86-64
# render of the same file (build/ must hold the native build, as tools/test.sh leaves it).
# qemu's speed means nothing here; the results do.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-aarch64"
native="$root/build"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-aarch64-linux-gnu.cmake"
cmake --build "$build" --parallel "$(nproc)" \
    --target dsp_tests dsp_bench processor_tests corvane-render Corvane_VST3 Corvane_LV2

# The target's own loader and libraries come from Debian's arm64 packages.
run() { qemu-aarch64 "$@"; }
file "$build/tests/dsp/dsp_tests" | grep -q "ARM aarch64"
run "$build/tests/dsp/dsp_tests" --gtest_brief=1
run "$build/tests/processor/processor_tests" --gtest_brief=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$native/tools/render/corvane-demo-synth" "$work" >/dev/null
render() {
    "$@" "$work/bass.wav" "$work/out.wav" --sidechain "$work/kick.wav" --preset "Corvane - Bass Ducker SC" \
        --set "Threshold=-20 dB" >/dev/null
}
render "$native/tools/render/corvane-render"
mv "$work/out.wav" "$work/x86-64.wav"
render run "$build/tools/render/corvane-render"
mv "$work/out.wav" "$work/aarch64.wav"
# The largest difference between the two renders, against one step of the files' samples.
difference=$(sox -m -v 1 "$work/x86-64.wav" -v -1 "$work/aarch64.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
bits=$(soxi -b "$work/x86-64.wav")
echo "aarch64 render against x86-64: largest difference $difference ($bits-bit files)"
awk -v d="$difference" -v b="$bits" 'BEGIN { exit !(d <= 2 ^ -(b - 1) * 1.01 || d < 1e-6) }'
