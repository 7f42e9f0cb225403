# Drives the footer's A/B switch, undo and redo on a plug-in window at 100 % (sourced by
# the window tests, after panel_menu.sh): check_footer X Y WORKDIR, with the editor's top
# left corner at X, Y on the screen. The live slot's
# button is lit green; the knob's picture shows whether a drag was undone.

# Editor coordinates at 100 %: the footer's buttons (gui/edit_footer.cpp lays them out
# from x 570, y 281, 20 high) and the Attack knob.
footer_undo=(582 291) footer_redo=(610 291) footer_a=(645 291) footer_b=(671 291)
attack_knob=(549 83)

# Green outweighs red by far only on the lit slot.
lit() {
    local x=$(( fx + $1 )) y=$(( fy + $2 ))
    import -window root -crop "1x1+${x}+$((y + 6))" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[(),]' 'NR == 2 { exit !($3 > $2 + 25) }'
}
live_is() {
    local a b
    if [ "$1" = A ]; then a="${footer_a[*]}" b="${footer_b[*]}"; else a="${footer_b[*]}" b="${footer_a[*]}"; fi
    wait_for "lit $a && ! lit $b"
}
click_at() { xdotool mousemove $(( fx + $1 )) $(( fy + $2 )); sleep 0.2; xdotool click 1; }
knob_shot() { import -window root -crop "90x90+$(( fx + attack_knob[0] - 45 ))+$(( fy + attack_knob[1] - 45 ))" +repage "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# The knob's picture once two looks 0.2 s apart agree: the last move has been painted.
steady_knob_shot() { wait_for "knob_shot '$1' && sleep 0.2 && knob_shot '$1.again.png' && same_picture '$1' '$1.again.png'"; }
knob_shows() { wait_for "knob_shot '$work/now.png' && same_picture '$work/now.png' '$1'"; }

check_footer() {
    fx=$1 fy=$2
    local work=$3
    live_is A || { echo "A is not shown live at first"; return 1; }
    click_at "${footer_b[@]}"
    live_is B || { echo "a click on B did not make B live"; return 1; }
    click_at "${footer_undo[@]}"
    live_is A || { echo "undo did not switch back to A"; return 1; }
    click_at "${footer_redo[@]}"
    live_is B || { echo "redo did not switch to B again"; return 1; }

    # A knob drag, then the keys: the focus comes with a click on the panel.
    steady_knob_shot "$work/before.png"
    xdotool mousemove "$(( fx + attack_knob[0] ))" "$(( fy + attack_knob[1] ))"; sleep 0.2
    xdotool mousedown 1
    for step in 10 20 30 40 50 60; do xdotool mousemove "$(( fx + attack_knob[0] ))" "$(( fy + attack_knob[1] - step ))"; sleep 0.05; done
    xdotool mouseup 1
    steady_knob_shot "$work/dragged.png"
    same_picture "$work/before.png" "$work/dragged.png" && { echo "the drag did not turn the knob"; return 1; }
    xdotool key ctrl+z
    knob_shows "$work/before.png" || { echo "Ctrl+Z did not undo the drag"; return 1; }
    xdotool key ctrl+shift+z
    knob_shows "$work/dragged.png" || { echo "Ctrl+Shift+Z did not redo the drag"; return 1; }
    xdotool key ctrl+z ctrl+z
    live_is A || { echo "Ctrl+Z twice did not undo the switch to B"; return 1; }
    xdotool key ctrl+y
    live_is B || { echo "Ctrl+Y did not redo the switch"; return 1; }
    echo "the footer's A/B switch, undo and redo work, from clicks and keys"
}
