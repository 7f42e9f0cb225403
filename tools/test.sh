#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test while it checks the house
# style (tools/lint.sh); then builds, installs, exercises and removes the Debian package
# (tools/package-test.sh); then the aarch64 build with its DSP and processor tests and a
# render under qemu (tools/cross-aarch64.sh); then the Windows build with its tests, a
# render and the installer under Wine (tools/cross-windows.sh); then the plug-ins and the
# processor, editor and host tests against JUCE 8 where its source is beside the project
# (tools/juce8.sh); then the sanitizer builds with their tests and the fuzzers
# (tools/sanitize.sh). Ends, pass or fail, with a table of when each stage started, its
# wall time and the processor time it used.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

CORVANE_STAGE_TIMES="$(mktemp)"
export CORVANE_STAGE_TIMES
stage() { "$root/tools/timed-stage.sh" "$@"; }
run_started=$(date +%s)
print_stage_times() {
    echo "== Stage times (minutes:seconds; lint runs beside ctest, package and aarch64; processor"
    echo "   time is summed over all cores)"
    printf '%-18s %6s %6s %10s  %s\n' stage starts wall processor outcome
    awk -F'\t' -v t0="$run_started" '
        function clock(s) { return sprintf("%d:%02d", s / 60, s % 60) }
        { printf "%-18s %6s %6s %10s  %s\n", $1, clock($5 - t0), clock($2), clock($3), $4 }' "$CORVANE_STAGE_TIMES"
    printf '%-18s %6s %6s\n' "whole run" "" "$(printf '%d:%02d' $((SECONDS / 60)) $((SECONDS % 60)))"
}
lint=""
lint_log="$(mktemp)"
finish() {
    # In a process group of its own, so that a failure elsewhere stops its checks too.
    [ -n "$lint" ] && { kill -- "-$lint" 2>/dev/null || kill "$lint" 2>/dev/null || true; }
    print_stage_times
    rm -f "$lint_log" "$CORVANE_STAGE_TIMES"
}
trap finish EXIT

stage install "$root/tools/install-deps.sh"
stage build "$root/tools/compile.sh"

# The house style's checks take minutes of every core but need only the build's
# compilation database. They run at a lower priority beside the tests, the package and
# the aarch64 build, which leave a core idle for much of their time, and must pass before
# the next stage.
setsid nice -n 10 "$root/tools/timed-stage.sh" lint "$root/tools/lint.sh" "$root/build" >"$lint_log" 2>&1 &
lint=$!

stage ctest ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
stage package "$root/tools/package-test.sh"
stage aarch64 "$root/tools/cross-aarch64.sh"
lint_status=0
wait "$lint" || lint_status=$?
lint=""
cat "$lint_log"
[ "$lint_status" = 0 ] || { echo "tools/lint.sh failed"; exit 1; }

stage windows "$root/tools/cross-windows.sh"

stage "JUCE 8" "$root/tools/juce8.sh"
stage sanitizers "$root/tools/sanitize.sh" asan
stage fuzzers "$root/tools/sanitize.sh" fuzz
stage "thread sanitizer" "$root/tools/sanitize.sh" tsan
