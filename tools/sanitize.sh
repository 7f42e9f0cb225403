#!/usr/bin/env bash
# Builds the plug-ins, the renderer, the tests and the fuzzers with clang 14,
# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer in build-asan/
# (the tools run by hand are left to the normal build), runs every test under them, then
# fuzzes the state chunk, the settings file and the renderer's input files for 70 s
# each. Then builds what the concurrency tests need with ThreadSanitizer in build-tsan/
# and runs them. Any report, failing test or fuzzer crash fails the script.
#
#   tools/sanitize.sh               # all of it
#   tools/sanitize.sh asan          # only the ASan + UBSan build and its tests
#   tools/sanitize.sh fuzz          # only the fuzzers (builds build-asan/ if needed)
#   tools/sanitize.sh tsan          # only the ThreadSanitizer build and its tests
#   tools/sanitize.sh builds        # only the two builds, no tests
#   FUZZ_SECONDS=600 tools/sanitize.sh fuzz
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
tsan_build="$root/build-tsan"
# 70 s, not a minute: with JUCE at -O1 (below) the fuzzers run up to a fifth slower, and
# the extra seconds keep their number of inputs about where it was with JUCE at -O2.
fuzz_seconds="${FUZZ_SECONDS:-70}"

"$root/tools/install-deps.sh"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt:print_suppressions=0"
ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"
export ASAN_SYMBOLIZER_PATH

configure_asan() {
    # The compiler only counts when the folder is first configured; CMake keeps it after.
    # The framework's fixture tests are left to the normal build: the framework's code runs
    # instrumented here through the product's tests, and the fixture would compile JUCE once
    # more for nothing else. JUCE's module sources at -O1 take half the time they take at
    # -O2 under the sanitizers.
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANE_JUCE_MODULE_OPTIONS=-O1 \
        -DCORVANE_SANITIZE=ON \
        -DCORVANE_FUZZ=ON \
        -DCORVANE_BUILD_BENCHMARKS=OFF \
        -DCORVANE_FRAMEWORK_TESTS=OFF
    cmake --build "$build" --parallel "$(nproc)"
}

asan_tests() {
    configure_asan

    # jalv, qtractor's scanner and Ardour are not instrumented: they load the sanitized
    # plug-in only with the runtime preloaded, and JUCE's LV2 wrapper then reports reading
    # jalv's events at misaligned addresses. The host tests load the same bundles through JUCE's own,
    # instrumented hosts; the normal build runs the outside hosts.
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
        --exclude-regex '^(jalv_runs_lv2_bundle|jalv_window_follows_gui_size|jalv_footer_controls|qtractor_scans_clap|ardour_session)$'
}

run_fuzzers() {
    configure_asan
    # The fuzzers add what they find to scratch corpora; crashing inputs are kept in
    # build-asan/fuzz-artifacts/ to reproduce with: build-asan/fuzz/<fuzzer> <file>
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/corpus" "$work/settings-corpus" "$work/render-corpus" "$build/fuzz-artifacts"
    CORVANE_WRITE_SEEDS="$work/seeds" "$build/fuzz/state_chunk_fuzzer"
    CORVANE_WRITE_SEEDS="$work/render-seeds" "$build/fuzz/render_input_fuzzer"

    # fuzz FUZZER CORPUS SEEDS DICTIONARY MAX_LEN
    fuzz() {
        "$build/fuzz/$1" "$2" "$3" \
            -dict="$4" \
            -max_total_time="$fuzz_seconds" \
            -max_len="$5" \
            -timeout=10 \
            -rss_limit_mb=2048 \
            -print_final_stats=1 \
            -artifact_prefix="$build/fuzz-artifacts/"
    }
    # Side by side, each for the time that gives it about fuzz_seconds of a core: as much
    # fuzzing as one after another, in half the time on two cores.
    fuzzers=(state_chunk_fuzzer settings_fuzzer render_input_fuzzer)
    cores=$(nproc)
    [ "$cores" -gt "${#fuzzers[@]}" ] && cores=${#fuzzers[@]}
    fuzz_seconds=$(((fuzz_seconds * ${#fuzzers[@]} + cores - 1) / cores))
    fuzz state_chunk_fuzzer "$work/corpus" "$work/seeds" "$root/fuzz/state_chunk.dict" 8192 >"$work/state_chunk_fuzzer.log" 2>&1 &
    fuzz settings_fuzzer "$work/settings-corpus" "$root/fuzz/settings_seeds" "$root/fuzz/settings.dict" 4096 \
        >"$work/settings_fuzzer.log" 2>&1 &
    fuzz render_input_fuzzer "$work/render-corpus" "$work/render-seeds" "$root/fuzz/render_input.dict" 4096 \
        >"$work/render_input_fuzzer.log" 2>&1 &
    failed=0
    for pid in $(jobs -p); do
        wait "$pid" || failed=1
    done
    for fuzzer in "${fuzzers[@]}"; do
        echo "== $fuzzer"
        if [ "$failed" = 1 ]; then cat "$work/$fuzzer.log"; else grep -E '^(Done|stat::)' "$work/$fuzzer.log"; fi
    done
    [ "$failed" = 0 ]
}

configure_tsan() {
    # ThreadSanitizer cannot be combined with AddressSanitizer, so it has a build of its own:
    # JUCE and our code instrumented, only the concurrency tests built and run: the
    # processor's, and the VST3 and LV2 test hosts' real threads (they compile no JUCE of
    # their own, only the plug-ins' wrappers on the processor's shared code).
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$tsan_build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANE_JUCE_MODULE_OPTIONS=-O1 \
        -DCORVANE_SANITIZE_THREAD=ON \
        -DCORVANE_BUILD_BENCHMARKS=OFF
    cmake --build "$tsan_build" --target stress_tests vst3_host_tests lv2_host_tests --parallel "$(nproc)"
}

tsan_tests() {
    configure_tsan
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:external_symbolizer_path=$ASAN_SYMBOLIZER_PATH:suppressions=$root/tools/tsan-suppressions.txt"
    ctest --test-dir "$tsan_build/tests/stress" --output-on-failure
    ctest --test-dir "$tsan_build/tests/vst3_host" --output-on-failure --tests-regex '^Vst3Threads\.'
    ctest --test-dir "$tsan_build/tests/lv2_host" --output-on-failure --tests-regex '^Lv2Threads\.'
}

case "${1:-all}" in
    asan) asan_tests ;;
    fuzz) run_fuzzers ;;
    tsan) tsan_tests ;;
    builds)
        configure_asan
        configure_tsan
        ;;
    all)
        asan_tests
        run_fuzzers
        tsan_tests
        ;;
    *) echo "usage: tools/sanitize.sh [asan|fuzz|tsan|builds|all]" >&2; exit 2 ;;
esac
