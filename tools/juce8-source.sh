#!/usr/bin/env bash
# Prints the folder of JUCE 8's source tree: trixie's source package `juce`, fetched and
# checked by tools/debian-source.sh and unpacked once into .cache/juce8/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec "$root/tools/debian-source.sh" juce/trixie "$root/.cache/juce8/package" "$root/.cache/juce8"
