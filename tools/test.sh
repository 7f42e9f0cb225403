#!/usr/bin/env bash
# Installs what is missing and builds everything. Then runs every test; builds, installs,
# exercises and removes the Debian package (tools/package-test.sh); builds for aarch64
# and runs its DSP and processor tests and a render under qemu (tools/cross-aarch64.sh);
# builds for Windows and runs its tests, a render and the installer under Wine
# (tools/cross-windows.sh). Beside those, it checks the house style (tools/lint.sh) and
# builds against JUCE 8 (trixie's source package, tools/juce8-source.sh) and with the
# sanitizers. Last, the plug-ins and the processor, editor and host tests against JUCE 8
# (tools/juce8.sh), the sanitizer builds' tests and the fuzzers (tools/sanitize.sh).
# Ends, pass or fail, with a table of when each stage started, its wall time and the
# processor time it used.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

CORVANE_STAGE_TIMES="$(mktemp)"
export CORVANE_STAGE_TIMES
stage() { "$root/tools/timed-stage.sh" "$@"; }
run_started=$(date +%s)
print_stage_times() {
    echo "== Stage times (minutes:seconds; lint and the JUCE 8 and sanitizer builds run beside"
    echo "   ctest, package, aarch64 and windows; processor time is summed over all cores)"
    printf '%-18s %6s %6s %10s  %s\n' stage starts wall processor outcome
    awk -F'\t' -v t0="$run_started" '
        function clock(s) { return sprintf("%d:%02d", s / 60, s % 60) }
        { printf "%-18s %6s %6s %10s  %s\n", $1, clock($5 - t0), clock($2), clock($3), $4 }' "$CORVANE_STAGE_TIMES"
    printf '%-18s %6s %6s\n' "whole run" "" "$(printf '%d:%02d' $((SECONDS / 60)) $((SECONDS % 60)))"
}
beside=""
beside_log="$(mktemp)"
finish() {
    # In a process group of its own, so that a failure elsewhere stops its builds too.
    [ -n "$beside" ] && { kill -- "-$beside" 2>/dev/null || kill "$beside" 2>/dev/null || true; }
    print_stage_times
    rm -f "$beside_log" "$CORVANE_STAGE_TIMES"
}
trap finish EXIT

stage install "$root/tools/install-deps.sh"
stage build "$root/tools/compile.sh"

# The tests, the package and the other systems' builds leave a core idle for much of
# their time (hosts that wait on windows, programs under qemu and Wine). Beside them, at a
# lower priority: the house style's checks, which need only the build's compilation
# database, then the JUCE 8 and the sanitizer builds, whose tests run later with the
# machine to themselves.
setsid nice -n 10 bash -c 'set -e
    root="$0"
    stage() { "$root/tools/timed-stage.sh" "$@"; }
    stage lint "$root/tools/lint.sh" "$root/build"
    stage "JUCE 8 build" "$root/tools/juce8.sh" --build-only
    stage "sanitizer builds" "$root/tools/sanitize.sh" builds' "$root" >"$beside_log" 2>&1 &
beside=$!

stage ctest ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
stage package "$root/tools/package-test.sh"
stage aarch64 "$root/tools/cross-aarch64.sh"
stage windows "$root/tools/cross-windows.sh"
beside_status=0
wait "$beside" || beside_status=$?
beside=""
cat "$beside_log"
[ "$beside_status" = 0 ] || { echo "the house style's checks or the builds beside the tests failed"; exit 1; }

stage "JUCE 8" "$root/tools/juce8.sh"
stage sanitizers "$root/tools/sanitize.sh" asan
stage fuzzers "$root/tools/sanitize.sh" fuzz
stage "thread sanitizer" "$root/tools/sanitize.sh" tsan
