#!/usr/bin/env bash
# timed-stage.sh NAME COMMAND [ARGUMENT...]
# Runs COMMAND and, where CORVANE_STAGE_TIMES names a file, adds a line to it with NAME,
# when it started (seconds since the epoch), its wall time and the processor time of
# everything it ran (seconds), and how COMMAND ended; exits with COMMAND's status.
# tools/test.sh prints those lines as a table at its end, so every run shows where its
# time went. Without CORVANE_STAGE_TIMES it only runs COMMAND.
set -uo pipefail
name="$1"
shift
started=$(date +%s)
start=$SECONDS
"$@"
status=$?
if [ -n "${CORVANE_STAGE_TIMES:-}" ]; then
    if [ "$status" = 0 ]; then outcome=passed; else outcome="failed ($status)"; fi
    # The second line of `times`: user and system time of the finished child processes
    # (written to a file: in a pipe it would run in a subshell, which has no children).
    times_file="$(mktemp)"
    times >"$times_file"
    cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%d", s }' "$times_file")
    rm -f "$times_file"
    printf '%s\t%d\t%d\t%s\t%d\n' "$name" $((SECONDS - start)) "$cpu" "$outcome" "$started" >>"$CORVANE_STAGE_TIMES"
fi
exit "$status"
