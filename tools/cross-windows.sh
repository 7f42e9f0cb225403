#!/usr/bin/env bash
# Builds for x86-64 Windows with Debian's MinGW-w64 cross compilers and runs what it built
# under Wine (build-windows/). CI runs this.
#
# Builds the DSP, processor, renderer, host and CLAP tests, corvane-render.exe, the VST3,
# the CLAP and the standalone, all static against the MinGW runtime, on Debian's JUCE modules (the
# Linux build's; JUCE 8 refuses MinGW). The libraries those modules take from the system,
# and libebur128, come from Debian too: tools/windows-codecs.sh builds them once into
# build-windows/codecs. Then, under Wine in a fresh prefix on a virtual display: the
# tests, the host tests on the VST3, the CLAP test host on the CLAP, renders of the demo's side-chained bass (WAV, and
# FLAC in and out) compared with the Linux render in build/, and the renderer's Windows
# behaviours (tests/windows/renderer_under_wine.sh); last the NSIS installer, installed
# and removed in a prefix of its own (tests/windows/installer_under_wine.sh). Needs the
# Linux build in build/ (its renderer and the manual it typesets).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$root/build"
build="$root/build-windows"

"$root/tools/install-deps.sh"

codecs="$build/codecs"
"$root/tools/windows-codecs.sh" "$codecs"
# libebur128 for MinGW comes from Debian's source package (its upstream tarball only).
sources="$build/sources"
"$root/tools/debian-source.sh" libebur128 "$sources" >/dev/null
ebur128="$sources/libebur128_1.2.6.orig.tar.gz"

# The installer takes the manual that the Linux build typesets.
cmake --build "$native" --target package/Corvane.pdf >/dev/null
# Debian's JUCE package, as the Linux build finds it; its juceaide is built for this
# machine, as the build needs.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" \
    -DJUCE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake/JUCE-7.0.5" -DCORVANE_WINDOWS_CODECS="$codecs" \
    -DCORVANE_EBUR128_TARBALL="$ebur128" -DCORVANE_MANUAL_PDF="$native/package/Corvane.pdf" -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_FRAMEWORK_TESTS=OFF \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
# One shared-code library (JUCE compiled once) that everything here links.
nice -n 5 cmake --build "$build" --parallel "$(nproc)" \
    --target dsp_tests processor_tests render_tests windows_tests host_tests corvane-render \
    Corvane_VST3 Corvane_CLAP Corvane_Standalone clap_plugin_tests

vst3="product/Corvane_artefacts/Release/VST3/Corvane.vst3/Contents/x86_64-win/Corvane.vst3"
clap="product/Corvane_artefacts/Release/CLAP/Corvane.clap"
standalone="product/Corvane_artefacts/Release/Standalone/Corvane.exe"
for built in tests/dsp/dsp_tests.exe tests/processor/processor_tests.exe tests/render/render_tests.exe \
    tests/windows/windows_tests.exe tests/clap/clap_plugin_tests.exe renderer/corvane-render.exe "$vst3" "$clap" \
    "$standalone"; do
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

cmake --build "$native" --target corvane-render corvane-demo-synth >/dev/null
"$native/renderer/corvane-demo-synth" "$work" >/dev/null
options=(--preset "Corvane - Bass Ducker SC" --set "Threshold=-20 dB")
"$native/renderer/corvane-render" "$work/bass.wav" "$work/linux.wav" --sidechain "$work/kick.wav" "${options[@]}" \
    >/dev/null
# The same inputs as FLAC (lossless), for the FLAC round trip through the Windows build.
for input in bass kick; do sox "$work/$input.wav" "$work/$input.flac"; done

xvfb-run -a -s "-screen 0 1600x900x24" bash -euo pipefail -c '
    build="$1"; vst3="$2"; clap="$3"; work="$4"; shift 4
    windows_path() { printf "Z:%s" "${1//\//\\}"; }
    wine wineboot --init >/dev/null 2>&1 || true
    # The renderer'"'"'s tests, the longest, beside the others.
    wine "$build/tests/render/render_tests.exe" --gtest_brief=1 >"$build/render_tests.log" 2>&1 &
    render_tests=$!
    wine "$build/tests/dsp/dsp_tests.exe" --gtest_brief=1
    wine "$build/tests/processor/processor_tests.exe" --gtest_brief=1
    wine "$build/tests/windows/windows_tests.exe" --gtest_brief=1
    # The CLAP through the tests'"'"' own host, which loads it with LoadLibrary.
    CORVANE_CLAP_BUNDLE="$(windows_path "$build/$clap")" wine "$build/tests/clap/clap_plugin_tests.exe" --gtest_brief=1
    # The built VST3 through JUCE'"'"'s hosting, its editor included. JUCE 7.0.5 hosts a
    # VST3 on Windows by its DLL, not by its bundle folder.
    CORVANE_HOSTED_VST3="$(windows_path "$build/$vst3")" \
        wine "$build/tests/host/host_tests_artefacts/Release/host_tests.exe" --gtest_brief=1 \
        --gtest_filter="*VST3*:HostedEditor.*"
    status=0
    wait "$render_tests" || status=$?
    cat "$build/render_tests.log"
    [ "$status" = 0 ]
    # The demo'"'"'s side-chained bass, as the Linux renderer rendered it: from WAV to WAV,
    # and from FLAC to FLAC through the codecs built for Windows.
    for kind in wav flac; do
        wine "$build/renderer/corvane-render.exe" "$(windows_path "$work/bass.$kind")" \
            "$(windows_path "$work/windows.$kind")" --sidechain "$(windows_path "$work/kick.$kind")" "$@" >/dev/null
    done
    # Wine'"'"'s server outlives the programs: let it go before the display does.
    wineserver -w
' windows "$build" "$vst3" "$clap" "$work" "${options[@]}"

# The kernels compute the same bits on both systems; the C maths libraries that compute
# the coefficients may differ in the last bits. The FLAC render is read back by sox,
# whose FLAC decoder is not the one built for Windows.
for kind in wav flac; do
    difference=$(sox -m -v 1 "$work/linux.wav" -v -1 "$work/windows.$kind" -n stat 2>&1 |
        awk '/Maximum amplitude/ { print $3 }')
    same=""
    if [ "$kind" = wav ] && cmp -s "$work/linux.wav" "$work/windows.wav"; then same=" (the same bytes)"; fi
    echo "Windows render ($kind) against Linux: largest difference $difference$same"
    awk -v d="$difference" 'BEGIN { exit !(d < 1e-6) }'
done

cp "$work/windows.wav" "$work/reference.wav"
"$root/tests/windows/renderer_under_wine.sh" "$build/renderer/corvane-render.exe" "$work"

# The installer: installed silently into a fresh prefix, checked, run and removed.
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
installer=$(ls -t "$build"/installer/Corvane-*-win64.exe | head -n 1)
"$root/tests/windows/installer_under_wine.sh" "$installer"
