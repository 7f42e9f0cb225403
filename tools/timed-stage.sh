#!/usr/bin/env bash
# timed-stage.sh NAME COMMAND [ARGUMENT...]
# Runs COMMAND and, where CORVANE_STAGE_TIMES names a file, adds a line to it with NAME,
# the wall time in seconds and how COMMAND ended; exits with COMMAND's status.
# tools/test.sh prints those lines as a table at its end, so every run shows where its
# time went. Without CORVANE_STAGE_TIMES it only runs COMMAND.
set -uo pipefail
name="$1"
shift
start=$SECONDS
"$@"
status=$?
if [ -n "${CORVANE_STAGE_TIMES:-}" ]; then
    if [ "$status" = 0 ]; then outcome=passed; else outcome="failed ($status)"; fi
    printf '%s\t%d\t%s\n' "$name" $((SECONDS - start)) "$outcome" >>"$CORVANE_STAGE_TIMES"
fi
exit "$status"
