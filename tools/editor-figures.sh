#!/usr/bin/env bash
# Prints the editor's opening time, memory and idle cost, on a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake --build "$root/build" --target editor_figures >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" xvfb-run -a -s "-screen 0 1400x420x24" "$root/build/bench/editor_figures"
