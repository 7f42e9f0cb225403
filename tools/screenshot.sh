#!/usr/bin/env bash
# Starts the standalone application on a virtual display and saves a picture of the
# plug-in's window, without the application's own title bar (docs/screenshot.png by
# default). The second argument is a GUI size of the settings menu: xs, s, m (100 %,
# the default), l, xl or xxl (200 %). Needs a build (tools/compile.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="$root/build/product/Corvane_artefacts/Release/Standalone/Corvane"
out="${1:-$root/docs/screenshot.png}"
size="${2:-m}"

[ -x "$app" ] || { echo "No standalone application at $app: build first (tools/compile.sh)" >&2; exit 2; }
case "$size" in
    xs) scale=0.8 ;; s) scale=0.9 ;; m) scale=1.0 ;; l) scale=1.1 ;; xl) scale=1.5 ;; xxl) scale=2.0 ;;
    *) echo "Unknown GUI size $size: xs, s, m, l, xl or xxl" >&2; exit 2 ;;
esac
# The editor's window is 1280 x 309 at 100 %.
width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s + 0.5 }')
height=$(awk -v s="$scale" 'BEGIN { printf "%d", 309 * s + 0.5 }')

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
. "$root/tests/support/standalone_home.sh"
standalone_home "$home" "$size"

HOME="$home" xvfb-run -a -s "-screen 0 2800x900x24" bash -c '
    "$0" >/dev/null 2>&1 &
    pid=$!
    sleep 6
    import -window root "$1.full.png"
    kill "$pid"; wait "$pid" 2>/dev/null || true
' "$app" "$out"
# The window is the only thing on the screen; the plug-in fills its bottom, inside an
# equal border on the left, right and bottom.
read -r wx wy ww wh < <(convert "$out.full.png" -trim -format '%X %Y %w %h\n' info: | tr -d '+')
border=$(( (ww - width) / 2 ))
convert "$out.full.png" -crop "${width}x${height}+$((wx + border))+$((wy + wh - border - height))" +repage "$out"
rm -f "$out.full.png"
echo "Saved $out"
