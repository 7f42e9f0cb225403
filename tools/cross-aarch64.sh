#!/usr/bin/env bash
# Builds for aarch64 Linux with Debian's cross toolchain and runs what it built under qemu.
# qemu's speed means nothing here; the results do.
#
#   tools/cross-aarch64.sh --dsp   the JUCE-free DSP and its tests (build-aarch64-dsp/)
#   tools/cross-aarch64.sh         the DSP, its tests and benchmark, the processor tests, the
#                                  renderer and the VST3, LV2 and CLAP bundles (build-aarch64/);
#                                  runs the DSP and processor tests, compares a render of
#                                  the demo's side-chained bass with the x86-64 render in
#                                  build/ and the LV2 description with the x86-64 one. CI
#                                  runs this.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$root/build"
toolchain="$root/cmake/toolchain-aarch64-linux-gnu.cmake"

"$root/tools/install-deps.sh"

# The target's own loader and libraries come from Debian's arm64 packages.
run() { qemu-aarch64 "$@"; }

if [ "${1:-}" = --dsp ]; then
    build="$root/build-aarch64-dsp"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_WITH_JUCE=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    cmake --build "$build" --parallel "$(nproc)"
    file "$build/tests/dsp/dsp_tests" | grep -q "ARM aarch64"
    run "$build/tests/dsp/dsp_tests" --gtest_brief=1
    exit
fi

build="$root/build-aarch64"
# Debian's JUCE package is the build machine's: its modules are source, and its juceaide
# runs natively.
juce_config="/usr/lib/$(gcc -dumpmachine)/cmake/JUCE-7.0.5"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DJUCE_DIR="$juce_config" -DCORVANE_BUILD_BENCHMARKS=ON -DCORVANE_JUCE_MODULE_OPTIONS=-O1 \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
cmake --build "$build" --parallel "$(nproc)" --target dsp_tests dsp_bench processor_tests corvane-render Corvane_VST3 \
    Corvane_LV2 Corvane_CLAP clap_plugin_tests
lv2="product/Corvane_artefacts/Release/LV2/Corvane.lv2"
for built in tests/dsp/dsp_tests bench/dsp_bench tests/processor/processor_tests renderer/corvane-render \
    product/Corvane_artefacts/Release/VST3/Corvane.vst3/Contents/aarch64-linux/Corvane.so "$lv2/libCorvane.so" \
    product/Corvane_artefacts/Release/CLAP/Corvane.clap tests/clap/clap_plugin_tests; do
    file -L "$build/$built" | grep -q "ARM aarch64" || { echo "not built for aarch64: $built"; exit 1; }
done
# JUCE's helper wrote the LV2 description from the aarch64 plug-in under qemu: it must
# describe the same plug-in as the x86-64 build's.
cmake --build "$native" --target Corvane_LV2 >/dev/null
for ttl in manifest.ttl dsp.ttl ui.ttl; do
    cmp "$native/$lv2/$ttl" "$build/$lv2/$ttl" || { echo "aarch64 LV2 description differs: $ttl"; exit 1; }
done
"$root/tests/host/lv2_metadata_is_valid.sh" "$build/$lv2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Each emulated program runs on one core: the two test programs side by side.
run "$build/tests/dsp/dsp_tests" --gtest_brief=1 >"$work/dsp_tests.log" 2>&1 &
dsp_tests=$!
run "$build/tests/processor/processor_tests" --gtest_brief=1 >"$work/processor_tests.log" 2>&1 &
processor_tests=$!
status=0
wait "$dsp_tests" || status=1
wait "$processor_tests" || status=1
# The CLAP test host on the aarch64 bundle.
CORVANE_CLAP_BUNDLE="$build/product/Corvane_artefacts/Release/CLAP/Corvane.clap" \
    run "$build/tests/clap/clap_plugin_tests" --gtest_brief=1 >"$work/clap_plugin_tests.log" 2>&1 || status=1
cat "$work/dsp_tests.log" "$work/processor_tests.log" "$work/clap_plugin_tests.log"
[ "$status" = 0 ]
"$native/renderer/corvane-demo-synth" "$work" >/dev/null
render() {
    "$@" "$work/bass.wav" "$work/out.wav" --sidechain "$work/kick.wav" --preset "Corvane - Bass Ducker SC" \
        --set "Threshold=-20 dB" >/dev/null
}
render "$native/renderer/corvane-render"
mv "$work/out.wav" "$work/x86-64.wav"
render run "$build/renderer/corvane-render"
mv "$work/out.wav" "$work/aarch64.wav"
# Within float rounding: the kernels compute the same bits, but the two machines' C maths
# libraries (the coefficients) may differ in the last bits.
difference=$(sox -m -v 1 "$work/x86-64.wav" -v -1 "$work/aarch64.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
echo "aarch64 render against x86-64: largest difference $difference"
awk -v d="$difference" 'BEGIN { exit !(d < 1e-6) }'
