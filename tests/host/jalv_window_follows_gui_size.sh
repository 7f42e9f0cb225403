#!/usr/bin/env bash
# The plug-in's window in Debian's jalv.gtk3 (run under xvfb-run, no window manager): the
# host's window must fit the panel when it opens at a stored GUI size and after each GUI
# size change from the settings menu, growing and shrinking, with no strip cut off and
# no empty space around the panel.
set -uo pipefail
bundles=$1 uri=$2
. "$(dirname "$0")/../support/panel_menu.sh"

work=$(mktemp -d)
export JACK_DEFAULT_SERVER="corvane-size-$$" HOME="$work" LV2_PATH="$bundles"
settings="$work/.config/QuillfenAudio/settings.json"
mkdir -p "$(dirname "$settings")"
echo '{ "gui_size": "xs" }' >"$settings"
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
panel_window() { xwininfo -tree -id "$host" | awk '/^ +0x/ { n = match($0, /[^ ]/); if (n > depth) { depth = n; id = $1 } } END { print id }'; }

# The panel is 1280 x 309 at 100 %; the host's window holds its menu bar above the panel.
expect_size() {
    local name=$1 scale=$2
    local want_w want_h
    want_w=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s + 0.5 }')
    want_h=$(awk -v s="$scale" 'BEGIN { printf "%d", 309 * s + 0.5 }')
    local hx hy hw hh px py pw ph
    # Up to a minute: on a loaded machine the host resizes its window late.
    for _ in $(seq 300); do
        read -r hx hy hw hh < <(geometry "$host")
        read -r px py pw ph < <(geometry "$(panel_window)")
        [ "$pw" -eq "$want_w" ] && [ "$hw" -eq "$pw" ] && [ $((py + ph)) -eq $((hy + hh)) ] && [ "$px" -eq "$hx" ] && break
        sleep 0.2
    done
    echo "$name: host window ${hw}x${hh}+${hx}+${hy}, panel ${pw}x${ph}+${px}+${py}"
    [ $((pw - want_w)) -le 1 ] && [ $((want_w - pw)) -le 1 ] && [ $((ph - want_h)) -le 1 ] && [ $((want_h - ph)) -le 1 ] ||
        fail "$name: the panel is ${pw}x${ph}, not ${want_w}x${want_h}"
    [ "$hw" -eq "$pw" ] && [ "$px" -eq "$hx" ] || fail "$name: the host's window is ${hw} wide, the panel ${pw} at x ${px}"
    [ $((py + ph)) -eq $((hy + hh)) ] || fail "$name: the panel's bottom is at $((py + ph)), the host's at $((hy + hh))"
    [ $((py - hy)) -lt 60 ] || fail "$name: $((py - hy)) pixels above the panel"
    [ -n "${CORVANE_SHOTS:-}" ] && import -window root -crop "${hw}x${hh}+${hx}+${hy}" "$CORVANE_SHOTS/jalv-$name.png"
    return 0
}

expect_size "opened-at-xs" 0.8
choose_gui_size "$(panel_window)" 3 "$settings" l || fail "menu" # L (110%): the window grows
expect_size "changed-to-l" 1.1
choose_gui_size "$(panel_window)" 1 "$settings" s || fail "menu" # S (90%): the window shrinks
expect_size "changed-to-s" 0.9
echo "jalv's window follows the panel's size"
