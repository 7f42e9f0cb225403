#!/usr/bin/env bash
# The standalone application on a virtual display (run under xvfb-run): after a GUI size
# change from the settings menu, the strips the window gains must show the panel at once,
# as a window opened at that size shows it; they once stayed black until the mouse passed.
# With a window manager as a second argument ("openbox"), under that manager.
set -uo pipefail
app=$1 manager=${2:-}
. "$(dirname "$0")/../support/panel_menu.sh"
. "$(dirname "$0")/../support/standalone_home.sh"

work=$(mktemp -d)
export HOME="$work"
app_pid= manager_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null && wait "$manager_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

standalone_home "$work" xs
if [ -n "$manager" ]; then
    "$manager" >/dev/null 2>&1 &
    manager_pid=$!
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "$manager did not start"
fi

# Starts the application and waits until its window is drawn.
start_app() {
    "$app" >/dev/null 2>&1 &
    app_pid=$!
    wait_for "xdotool search --onlyvisible --name '^Corvane$'" || fail "the application shows no window"
    window=$(xdotool search --onlyvisible --name '^Corvane$' | head -1)
    wait_for "painted $window" || fail "the window was never drawn"
}
stop_app() { kill "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=; }
# What the screen shows in the window's place.
grab() {
    local x y w h
    read -r x y w h < <(geometry "$window")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

# What a window opened at S shows, to compare with.
standalone_home "$work" s
start_app
wait_for "[ \"\$(geometry $window | cut -d' ' -f3)\" -ge 1152 ]" || fail "the window did not open at S"
grab "$work/opened.png"
stop_app
read -r w h < <(identify -format '%w %h\n' "$work/opened.png")

standalone_home "$work" xs
start_app
choose_gui_size "$window" 1 "$work/.config/QuillfenAudio/settings.json" s || fail "menu" # S (90%)
wait_for "[ \"\$(geometry $window | cut -d' ' -f3)\" -eq $w ]" || fail "the window did not grow to S's ${w} pixels"

# The strips an 80 % window gains at 90 %: the right ninth and the bottom ninth, with the
# pointer still where it picked the size (now over the panel). They must be painted
# without anything moving over them: grab until they are, for up to a minute.
difference() { compare -metric MAE -crop "$1" +repage "$work/changed.png" "$work/opened.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
strips_painted() {
    grab "$work/changed.png"
    read -r cw ch < <(identify -format '%w %h\n' "$work/changed.png")
    [ "$w" = "$cw" ] && [ "$h" = "$ch" ] || return 1
    right=$(difference "$((w / 9))x${h}+$((w - w / 9))+0")
    bottom=$(difference "${w}x$((h / 9))+0+$((h - h / 9))")
    awk -v r="$right" -v b="$bottom" 'BEGIN { exit !(r < 0.02 && b < 0.02) }'
}
right= bottom=
if ! wait_for strips_painted; then
    strips_painted
    [ -n "${CORVANE_SHOTS:-}" ] && cp "$work/changed.png" "$CORVANE_SHOTS/standalone-xs-to-s${manager:+-$manager}.png"
    fail "the added strips were not painted (mean difference from a window opened at S: right $right, bottom $bottom)"
fi
stop_app
[ -n "${CORVANE_SHOTS:-}" ] && cp "$work/changed.png" "$CORVANE_SHOTS/standalone-xs-to-s${manager:+-$manager}.png"
echo "mean difference from a window opened at S: right strip $right, bottom strip $bottom"
echo "the strips a larger size adds are painted"
