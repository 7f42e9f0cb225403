#!/usr/bin/env bash
# Builds for x86-64 Windows with Debian's MinGW-w64 cross compilers and runs what it built
# under Wine (build-windows/). CI runs this.
#
#   tools/cross-windows.sh [JUCE_7_SOURCE]
#
# Builds the DSP, processor, renderer and host tests, corvane-render.exe, the VST3 and
# the standalone, all static against the MinGW runtime, with upstream JUCE 7.0.5 (JUCE 8
# refuses MinGW; Debian's JUCE uses Linux's own codec libraries) from ../shared/juce-7.0.5
# beside the project, or the folder given; skips, with status 0, where there is none.
# Then, under Wine in a fresh prefix on a virtual display: the tests, the host tests on
# the VST3, a render of the demo's side-chained bass compared with the Linux render in
# build/, and the renderer's Windows behaviours (tests/windows/renderer_under_wine.sh);
# last the NSIS installer, installed and removed in a prefix of its own
# (tests/windows/installer_under_wine.sh). Needs the Linux build in build/ (its renderer
# and the manual it typesets).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
juce="${1:-$root/../shared/juce-7.0.5}"
native="$root/build"
build="$root/build-windows"

if [ ! -f "$juce/CMakeLists.txt" ]; then
    echo "Windows build skipped: no JUCE 7 source folder at $juce"
    exit 0
fi
juce="$(cd "$juce" && pwd)"

"$root/tools/install-deps.sh"

# libebur128 for MinGW comes from Debian's source package (its upstream tarball only).
sources="$build/sources"
ebur128="$sources/libebur128_1.2.6.orig.tar.gz"
if [ ! -f "$ebur128" ]; then
    "$root/tools/debian-source.sh" libebur128 "$sources"
fi

# The installer takes the manual that the Linux build typesets.
cmake --build "$native" --target package/Corvane.pdf >/dev/null
# Debian's juceaide is JUCE 7.0.5's, built for this machine: JUCE's would be built again.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" -DCORVANE_JUCE_DIR="$juce" \
    -DCORVANE_JUCEAIDE="/usr/lib/$(gcc -dumpmachine)/juce/juceaide" \
    -DCORVANE_EBUR128_TARBALL="$ebur128" -DCORVANE_MANUAL_PDF="$native/package/Corvane.pdf" -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_FRAMEWORK_TESTS=OFF \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
# One shared-code library (JUCE compiled once) that everything here links.
nice -n 5 cmake --build "$build" --parallel "$(nproc)" \
    --target dsp_tests processor_tests render_tests windows_tests host_tests corvane-render \
    Corvane_VST3 Corvane_Standalone

vst3="product/Corvane_artefacts/Release/VST3/Corvane.vst3/Contents/x86_64-win/Corvane.vst3"
standalone="product/Corvane_artefacts/Release/Standalone/Corvane.exe"
for built in tests/dsp/dsp_tests.exe tests/processor/processor_tests.exe tests/render/render_tests.exe \
    tests/windows/windows_tests.exe renderer/corvane-render.exe "$vst3" "$standalone"; do
    file "$build/$built" | grep -q "x86-64, for MS Windows" || { echo "not built for x86-64 Windows: $built"; exit 1; }
    # Static against the MinGW runtime: only DLLs that come with Windows itself.
    if x86_64-w64-mingw32-objdump -p "$build/$built" | grep -i -E "DLL Name: (libstdc|libgcc|libwinpthread)"; then
        echo "links the MinGW runtime's DLLs: $built"
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh Wine prefix for this run, quiet. JUCE's message loop needs a window, so the
# programs that use it run on a virtual display.
export WINEPREFIX="$work/wine" WINEDEBUG=-all
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

cmake --build "$native" --target corvane-render corvane-demo-synth >/dev/null
"$native/renderer/corvane-demo-synth" "$work" >/dev/null
options=(--preset "Corvane - Bass Ducker SC" --set "Threshold=-20 dB")
"$native/renderer/corvane-render" "$work/bass.wav" "$work/linux.wav" --sidechain "$work/kick.wav" "${options[@]}" \
    >/dev/null

xvfb-run -a -s "-screen 0 1600x900x24" bash -euo pipefail -c '
    build="$1"; vst3="$2"; shift 2
    windows_path() { printf "Z:%s" "${1//\//\\}"; }
    wine wineboot --init >/dev/null 2>&1 || true
    # The renderer'"'"'s tests, the longest, beside the others.
    wine "$build/tests/render/render_tests.exe" --gtest_brief=1 >"$build/render_tests.log" 2>&1 &
    render_tests=$!
    wine "$build/tests/dsp/dsp_tests.exe" --gtest_brief=1
    wine "$build/tests/processor/processor_tests.exe" --gtest_brief=1
    wine "$build/tests/windows/windows_tests.exe" --gtest_brief=1
    # The built VST3 through JUCE'"'"'s hosting, its editor included. JUCE 7.0.5 hosts a
    # VST3 on Windows by its DLL, not by its bundle folder.
    CORVANE_HOSTED_VST3="$(windows_path "$build/$vst3")" \
        wine "$build/tests/host/host_tests_artefacts/Release/host_tests.exe" --gtest_brief=1 \
        --gtest_filter="*VST3*:HostedEditor.*"
    status=0
    wait "$render_tests" || status=$?
    cat "$build/render_tests.log"
    [ "$status" = 0 ]
    # The demo'"'"'s side-chained bass, as the Linux renderer rendered it.
    wine "$build/renderer/corvane-render.exe" "$@" >/dev/null
    # Wine'"'"'s server outlives the programs: let it go before the display does.
    wineserver -w
' windows "$build" "$vst3" "$(windows_path "$work/bass.wav")" "$(windows_path "$work/windows.wav")" \
    --sidechain "$(windows_path "$work/kick.wav")" "${options[@]}"

# The kernels compute the same bits on both systems; the C maths libraries that compute
# the coefficients may differ in the last bits.
difference=$(sox -m -v 1 "$work/linux.wav" -v -1 "$work/windows.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
if cmp -s "$work/linux.wav" "$work/windows.wav"; then same=" (the same bytes)"; else same=""; fi
echo "Windows render against Linux: largest difference $difference$same"
awk -v d="$difference" 'BEGIN { exit !(d < 1e-6) }'

cp "$work/windows.wav" "$work/reference.wav"
"$root/tests/windows/renderer_under_wine.sh" "$build/renderer/corvane-render.exe" "$work"

# The installer: installed silently into a fresh prefix, checked, run and removed.
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
installer=$(ls -t "$build"/installer/Corvane-*-win64.exe | head -n 1)
"$root/tests/windows/installer_under_wine.sh" "$installer"
