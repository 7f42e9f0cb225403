#!/usr/bin/env bash
# Starts the standalone application on a virtual display and saves a screenshot of its
# window (docs/screenshot.png by default). Needs a build (tools/compile.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="$root/build/product/Corvane_artefacts/Release/Standalone/Corvane"
out="${1:-$root/docs/screenshot.png}"

[ -x "$app" ] || { echo "No standalone application at $app: build first (tools/compile.sh)" >&2; exit 2; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A home of its own: no stored audio settings or window positions from a user.
HOME="$home" xvfb-run -a -s "-screen 0 1400x420x24" bash -c '
    "$0" >/dev/null 2>&1 &
    pid=$!
    sleep 5
    import -window root "$1.full.png"
    kill "$pid"; wait "$pid" 2>/dev/null || true
' "$app" "$out"
# Keep the window only: trim the empty screen around it.
convert "$out.full.png" -trim +repage "$out"
rm -f "$out.full.png"
echo "Saved $out"
