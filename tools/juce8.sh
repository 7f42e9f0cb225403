#!/usr/bin/env bash
# Builds the plug-ins and the processor and editor tests against JUCE 8 in build-juce8/
# and runs them, and the main build's host tests on those plug-ins. JUCE 8 is trixie's
# source package `juce` (tools/juce8-source.sh fetches, checks and unpacks it once), or
# the JUCE source folder given as the first argument.
#
#   tools/juce8.sh [--build-only] [JUCE_8_SOURCE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_only=0
if [ "${1:-}" = --build-only ]; then
    build_only=1
    shift
fi
build="$root/build-juce8"

"$root/tools/install-deps.sh"
juce="${1:-$("$root/tools/juce8-source.sh")}"
[ -f "$juce/CMakeLists.txt" ] || { echo "no JUCE source folder at $juce" >&2; exit 1; }
juce="$(cd "$juce" && pwd)"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_JUCE_DIR="$juce" \
    -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_JUCE_MODULE_OPTIONS=-O1
cmake --build "$build" --parallel "$(nproc)" \
    --target Corvane_VST3 Corvane_LV2 Corvane_Standalone processor_tests gui_tests
[ "$build_only" = 1 ] && exit 0

header="$juce/modules/juce_core/system/juce_StandardHeader.h"
version=$(awk '/^#define JUCE_(MAJOR_VERSION|MINOR_VERSION|BUILDNUMBER) /{ print $3 }' "$header" | paste -sd.)
echo "Built against JUCE $version"

display() { xvfb-run -a -s "-screen 0 1600x900x24" "$@"; }
"$build/tests/processor/processor_tests" --gtest_brief=1
"$build/tests/gui/gui_tests" --gtest_brief=1
display "$build/tests/gui/gui_tests" --gtest_brief=1 --gtest_filter='EditorMenu.*'
# What is under test is the plug-in that JUCE 8 built; which JUCE the host was built with
# is the host's affair, so the main build's host tests load it (a host's own copy of JUCE
# takes minutes to compile).
[ -f "$root/build/build.ninja" ] || "$root/tools/compile.sh"
cmake --build "$root/build" --target host_tests
artefacts="$build/product/Corvane_artefacts/Release"
CORVANE_HOSTED_VST3="$artefacts/VST3/Corvane.vst3" CORVANE_HOSTED_LV2="$artefacts/LV2/Corvane.lv2" \
    display "$root/build/tests/host/host_tests_artefacts/Release/host_tests" --gtest_brief=1
# JUCE 8's LV2 wrapper and standalone window with the GUI size changed from the menu.
ctest --test-dir "$build" --output-on-failure -R '^(jalv_window_follows_gui_size|standalone_repaints_after_size_change)$'
