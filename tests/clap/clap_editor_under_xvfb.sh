#!/usr/bin/env bash
# clap_editor_under_xvfb.sh TESTS BUNDLE
# The editor tests (clap_editor_test.cpp) once for every GUI size the settings menu
# offers, each in a home of its own whose settings store that size, on a virtual display;
# from 100 %, each size chosen in the editor's menu (xdotool, tests/support/panel_menu.sh).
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
        CORVANE_PANEL_MENU="$root/tests/support/panel_menu.sh" \
        xvfb-run -a -s "-screen 0 3200x1100x24" "$tests" || status=1
done
exit $status
