#!/usr/bin/env bash
# clap_editor_under_xvfb.sh TESTS BUNDLE
# The editor tests (clap_editor_test.cpp) once for every GUI size the settings menu
# offers, each in a home of its own whose settings store that size, on a virtual display;
# from 100 %, each size chosen in the editor's menu (xdotool, tests/support/panel_menu.sh),
# and the picture at 100 % compared with the standalone application's.
set -euo pipefail
tests="$1"
bundle="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tests/support/standalone_home.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for entry in xs:0.8 s:0.9 m:1.0 l:1.1 xl:1.5 xxl:2.0; do
    size=${entry%%:*}
    standalone_home "$work/$size" "$size"
    echo "GUI size $size"
    HOME="$work/$size" CORVANE_CLAP_BUNDLE="$bundle" CORVANE_CLAP_GUI_SCALE=${entry#*:} \
        CORVANE_PANEL_MENU="$root/tests/support/panel_menu.sh" CORVANE_CLAP_SCREENSHOT="$work/$size.ppm" \
        xvfb-run -a -s "-noreset -screen 0 3200x1100x24" "$tests" || status=1
done
# At 100 % the embedded editor must look as the standalone application's panel does
# (docs/screenshot.png, tools/screenshot.sh); only the meter's needle, which rests
# elsewhere in an application that plays its input, may differ: under 1 % of the pixels.
if [ -f "$work/m.ppm" ]; then
    differing=$(compare -metric AE -fuzz 2% "$work/m.ppm" "$root/docs/screenshot.png" null: 2>&1 || true)
    echo "pixels unlike the standalone's panel: $differing"
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -lt $((1280 * 309 / 100)) ] || status=1
else
    status=1
fi
exit $status
