#!/usr/bin/env bash
# The standalone application with a JACK server running (a dummy one of its own, under a
# server name no other test uses), on a virtual display (run under xvfb-run): it must
# find JACK, open it and show its ports beside the server's. It once had no JACK at all.
set -uo pipefail
app=$1
. "$(dirname "$0")/../support/standalone_home.sh"

work=$(mktemp -d)
export HOME="$work" JACK_DEFAULT_SERVER="corvane-test-$$"
jack_pid= app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Runs a command until it succeeds, for up to a minute: a loaded machine is slow to start.
wait_long() { for _ in $(seq 600); do eval "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

standalone_home "$work" m
jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!
wait_long 'jack_lsp | grep -q "^system:playback_1$"' || { cat "$work/jackd.log"; fail "the JACK server did not start"; }

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
wait_long 'jack_lsp | grep -q "^Corvane:out_1$"' || { jack_lsp; fail "the application opened no JACK ports"; }
ports=$(jack_lsp -c)
echo "$ports"
for port in Corvane:in_1 Corvane:in_2 Corvane:out_1 Corvane:out_2; do
    grep -q "^$port$" <<<"$ports" || fail "no port $port"
done
# Its outputs go to the server's playback ports, as the audio settings offer them.
grep -A1 '^Corvane:out_1$' <<<"$ports" | grep -q 'system:playback_1' || fail "out_1 is not connected to the playback"
echo "the application plays through JACK"
