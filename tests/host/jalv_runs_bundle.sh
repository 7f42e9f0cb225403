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
# jalv's console lists the parameters a host may write ("controls") and those it may read
# ("monitors"), each answer after a "> " prompt.
echo controls >&3
sleep 0.5
echo monitors >&3
sleep 0.5

kill -INT "$jalv_pid"
wait "$jalv_pid"
status=$?
cat "$work/jalv.log"
if [ "$status" -ne 0 ] || grep -i -q -E "error|fail|assert" "$work/jalv.log"; then
    echo "jalv exited with status $status or reported an error"
    exit 1
fi

writable=$(awk '/^> /{n++} n==1' "$work/jalv.log")
readable=$(awk '/^> /{n++} n==2' "$work/jalv.log")
for name in Detector Meter_20Switch; do
    grep -q "_$name = " <<<"$writable" || { echo "jalv does not offer $name to write"; exit 1; }
done
grep -q "_Gain_20Reduction = " <<<"$writable" && { echo "jalv offers the meter to write"; exit 1; }
grep -q "_Gain_20Reduction = " <<<"$readable" || { echo "jalv does not offer the meter to read"; exit 1; }
echo "jalv: the meter is read-only, the other parameters writable"
