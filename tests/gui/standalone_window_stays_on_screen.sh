#!/usr/bin/env bash
# The standalone application on a 1600 x 900 virtual display (run under xvfb-run), put
# back where a user left it (x = 320) at every GUI size: the window must stay on the
# screen, moved left as far as it must; one wider than the screen keeps its left edge
# (and title bar) on it. At XL it once stood at x = 320, 1923 pixels wide.
set -uo pipefail
app=$1
. "$(dirname "$0")/../support/panel_menu.sh"
. "$(dirname "$0")/../support/standalone_home.sh"

work=$(mktemp -d)
export HOME="$work"
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Runs a command until it succeeds, for up to a minute: a loaded machine is slow to start.
wait_long() { for _ in $(seq 600); do eval "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')

# Where WINDOW stands: on the screen, or at its left edge when wider than it.
check_on_screen() {
    local label=$1 x y w h
    read -r x y w h < <(geometry "$window")
    echo "$label: ${w}x${h} at $x,$y"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "$label: the window's top left corner is off the screen"
    if [ "$w" -le "$screen_w" ]; then
        [ $((x + w)) -le "$screen_w" ] || fail "$label: the window passes the screen's right edge"
    else
        [ "$x" -eq 0 ] || fail "$label: a window wider than the screen must keep its left edge on it"
    fi
}
settled() { wait_long "read -r x y w h < <(geometry $window); [ \$x -ge 0 ] && { [ \$((x + w)) -le $screen_w ] || [ \$x -eq 0 ]; }"; }
put_back_at_320() {
    standalone_home "$work" "$1"
    sed -i 's|</PROPERTIES>|  <VALUE name="windowX" val="320"/>\n  <VALUE name="windowY" val="200"/>\n</PROPERTIES>|' \
        "$work/.config/Corvane.settings"
}

# Grown from the menu: at M, 1282 pixels wide at x = 320, then L, 1410 wide.
put_back_at_320 m
"$app" >/dev/null 2>&1 &
app_pid=$!
wait_long "xdotool search --onlyvisible --name '^Corvane$'" || fail "no window"
window=$(xdotool search --onlyvisible --name '^Corvane$' | head -1)
wait_long "painted $window" || fail "the window was never drawn"
choose_gui_size "$window" 3 "$work/.config/QuillfenAudio/settings.json" l || fail "menu" # L (110%)
wait_long "[ \"\$(geometry $window | cut -d' ' -f3)\" -ge 1408 ]" || fail "the window did not grow to L"
settled
check_on_screen "M grown to L"
kill "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=

# Opened at every size. The panel is 1280 pixels wide at M.
for size_width in xs:1024 s:1152 m:1280 l:1408 xl:1920 xxl:2560; do
    size=${size_width%%:*} panel=${size_width##*:}
    put_back_at_320 "$size"
    "$app" >/dev/null 2>&1 &
    app_pid=$!
    # Until the window has the size's width: it opens at M and grows.
    wait_long "w=\$(xdotool search --onlyvisible --name '^Corvane$' | head -1) && [ \"\$(geometry \$w | cut -d' ' -f3)\" -ge $panel ]" \
        || fail "$size: no window $panel pixels wide"
    window=$(xdotool search --onlyvisible --name '^Corvane$' | head -1)
    # It moves once it has grown: wait for the place it settles at.
    settled
    check_on_screen "$size"
    kill "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=
done
echo "the window stays on the screen at every size"
