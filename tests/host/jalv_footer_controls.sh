#!/usr/bin/env bash
# The plug-in's window in Debian's jalv.gtk3 (run under xvfb-run, no window manager): the
# footer's A/B switch, undo and redo, clicked and by keyboard
# (tests/support/footer_controls.sh).
set -uo pipefail
bundles=$1 uri=$2
. "$(dirname "$0")/../support/panel_menu.sh"
. "$(dirname "$0")/../support/footer_controls.sh"

work=$(mktemp -d)
export JACK_DEFAULT_SERVER="corvane-footer-$$" HOME="$work" LV2_PATH="$bundles"
mkdir -p "$work/.config/QuillfenAudio"
echo '{ "gui_size": "m" }' >"$work/.config/QuillfenAudio/settings.json"
jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jack_pid=$!
jalv_pid=
cleanup() {
    [ -n "$jalv_pid" ] && kill "$jalv_pid" 2>/dev/null && wait "$jalv_pid" 2>/dev/null
    kill "$jack_pid" 2>/dev/null; wait "$jack_pid" 2>/dev/null; rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work/jalv.log"; exit 1; }

wait_for "jack_lsp" || fail "JACK did not start"
jalv.gtk3 "$uri" >"$work/jalv.log" 2>&1 </dev/null &
jalv_pid=$!
wait_for "xdotool search --onlyvisible --name '^Corvane$'" || fail "jalv shows no window"
host=$(xdotool search --onlyvisible --name '^Corvane$' | head -1)
# The panel's window is the innermost of the host's windows.
panel=$(xwininfo -tree -id "$host" | awk '/^ +0x/ { n = match($0, /[^ ]/); if (n > depth) { depth = n; id = $1 } } END { print id }')
read -r px py pw ph < <(geometry "$panel")
check_footer "$px" "$py" "$work" || fail "footer"
