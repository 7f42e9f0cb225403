#!/usr/bin/env bash
# Runs the built LV2 bundle for a few seconds in Debian's reference LV2 host, jalv,
# under a JACK server with its dummy driver: it must start, process and exit cleanly.
set -uo pipefail
bundles=$1 uri=$2

work=$(mktemp -d)
export JACK_DEFAULT_SERVER="corvane-test-$$" HOME="$work" LV2_PATH="$bundles"
jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!
cleanup() { kill "$jack_pid" 2>/dev/null; wait "$jack_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

wait_for() { for _ in $(seq 100); do eval "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }
wait_for "jack_lsp" || { echo "JACK did not start"; cat "$work/jackd.log"; exit 1; }

# jalv reads commands from standard input: keep it open and idle.
mkfifo "$work/commands"
exec 3<>"$work/commands"
jalv -x -n corvane-test "$uri" <"$work/commands" >"$work/jalv.log" 2>&1 &
jalv_pid=$!
wait_for "jack_lsp | grep -q corvane-test:audio_out_2" || { echo "jalv did not start"; cat "$work/jalv.log"; exit 1; }

jack_connect system:capture_1 corvane-test:audio_in_1
jack_connect system:capture_2 corvane-test:audio_in_2
jack_connect corvane-test:audio_out_1 system:playback_1
sleep 3

kill -INT "$jalv_pid"
wait "$jalv_pid"
status=$?
cat "$work/jalv.log"
if [ "$status" -ne 0 ] || grep -i -q -E "error|fail|assert" "$work/jalv.log"; then
    echo "jalv exited with status $status or reported an error"
    exit 1
fi
