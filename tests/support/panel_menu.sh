# Shell helpers for driving the plug-in's window on an X display with xdotool (sourced by
# the window tests). The settings menu opens on a right-click on the panel.

# Runs a command until it succeeds, for up to a minute: on a loaded machine the X server
# and the application may take long to answer.
wait_for() { for _ in $(seq 600); do eval "$1" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

# Whether WINDOW shows a picture yet: a window not yet drawn is one flat colour.
painted() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    [ "$(import -window root -crop "${w}x${h}+${x}+${y}" +repage -format '%[fx:standard_deviation>0.02]' info:)" = 1 ]
}

# x y width height of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The open menus' geometries, the main menu first (menus open to the right of it).
menus() { for w in $(xdotool search --onlyvisible --name '^menu$' 2>/dev/null); do geometry "$w"; done | sort -n; }

# Picks row ROW (0 "XS (80%)" ... 5 "XXL (200%)") of the menu's "GUI Size" submenu, with
# the menu opened by a right-click at the top middle of WINDOW's panel. Rows are found
# from the menus' own sizes: at 100 % the main menu is 330 pixels high with rows of 22,
# "GUI Size" third; the submenu is 140 high, six rows of 22 between borders of 4.
pick_gui_size() {
    local window=$1 row=$2 px py pw ph mx my mw mh sx sy sw sh
    read -r px py pw ph < <(geometry "$window")
    xdotool mousemove $((px + pw / 2)) $((py + ph / 4)); sleep 0.2
    xdotool mousedown 3; sleep 0.1; xdotool mouseup 3
    wait_for '[ "$(menus | wc -l)" -ge 1 ]' || { echo "no menu opened"; return 1; }
    read -r mx my mw mh < <(menus | head -1)
    xdotool mousemove $((mx + mw / 4)) $((my + mh * 61 / 330)); sleep 0.2
    wait_for '[ "$(menus | wc -l)" -ge 2 ]' || { echo "no GUI Size submenu opened"; return 1; }
    read -r sx sy sw sh < <(menus | tail -1)
    xdotool mousemove $((sx + sw / 4)) $((sy + sh * (4 + 22 * row + 11) / 140)); sleep 0.2
    xdotool click 1
}

# pick_gui_size until SETTINGS_FILE stores STORED as the GUI size (the menus ignore a
# click that comes while they are still opening, and a loaded machine opens them late);
# tries again for up to two minutes.
choose_gui_size() {
    local window=$1 row=$2 settings=$3 stored=$4 deadline=$((SECONDS + 120))
    while [ "$SECONDS" -lt "$deadline" ]; do
        pick_gui_size "$window" "$row"
        for _ in $(seq 50); do grep -q "\"gui_size\": \"$stored\"" "$settings" 2>/dev/null && return 0; sleep 0.1; done
        xdotool key Escape Escape
        wait_for '[ "$(menus | wc -l)" -eq 0 ]'
    done
    echo "the menu did not set the GUI size to $stored"
    return 1
}
