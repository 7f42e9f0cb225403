#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test while it checks the house
# style (tools/lint.sh); then builds, installs, exercises and removes the Debian package
# (tools/package-test.sh); then the aarch64 build with its DSP and processor tests and a
# render under qemu (tools/cross-aarch64.sh); then the plug-ins and the processor, editor
# and host tests against JUCE 8 where its source is beside the project (tools/juce8.sh);
# then the sanitizer builds with their tests and the fuzzers (tools/sanitize.sh).
# Ends, pass or fail, with a table of each stage's wall time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

CORVANE_STAGE_TIMES="$(mktemp)"
export CORVANE_STAGE_TIMES
stage() { "$root/tools/timed-stage.sh" "$@"; }
print_stage_times() {
    echo "== Stage times (wall clock; lint runs beside ctest, package and aarch64)"
    awk -F'\t' '{ printf "%-18s %3d:%02d  %s\n", $1, $2 / 60, $2 % 60, $3 }' "$CORVANE_STAGE_TIMES"
    printf '%-18s %3d:%02d\n' "whole run" $((SECONDS / 60)) $((SECONDS % 60))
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

stage "JUCE 8" "$root/tools/juce8.sh"
stage sanitizers "$root/tools/sanitize.sh" asan
stage fuzzers "$root/tools/sanitize.sh" fuzz
stage "thread sanitizer" "$root/tools/sanitize.sh" tsan
