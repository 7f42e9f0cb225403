#!/usr/bin/env bash
# The standalone application on a virtual display (run under xvfb-run): the footer's A/B
# switch, undo and redo, clicked and by keyboard (tests/support/footer_controls.sh).
set -uo pipefail
app=$1
. "$(dirname "$0")/../support/panel_menu.sh"
. "$(dirname "$0")/../support/standalone_home.sh"
. "$(dirname "$0")/../support/footer_controls.sh"

work=$(mktemp -d)
export HOME="$work"
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

standalone_home "$work" m
"$app" >/dev/null 2>&1 &
app_pid=$!
wait_for "xdotool search --onlyvisible --name '^Corvane$'" || fail "the application shows no window"
window=$(xdotool search --onlyvisible --name '^Corvane$' | head -1)
# The plug-in fills the bottom of the application's window, inside equal borders.
read -r x y w h < <(geometry "$window")
border=$(( (w - 1280) / 2 ))
check_footer $(( x + border )) $(( y + h - border - 309 )) "$work" || fail "footer"
