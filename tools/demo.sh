#!/usr/bin/env bash
# Synthesises four bars of drums and bass, ducks the bass under the kick with a factory
# program keyed by the side chain, and prints the summary and where the plot is. The
# program's make-up gain is taken out, so that the bass only goes down under each kick
# and the plot shows the duck instead of a louder bass.
# Usage: tools/demo.sh [BUILD_FOLDER]   (default: build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tools="$build/renderer"
demo="$build/demo"

"$tools/corvane-demo-synth" "$demo"
"$tools/corvane-render" "$demo/bass.wav" "$demo/bass-ducked.wav" \
    --sidechain "$demo/kick.wav" \
    --preset "Corvane - Bass Ducker SC" --set "MkUp Gain=0 dB" \
    --plot "$demo/bass-ducked.png"

# The drums with the bass before and after, to hear the ducking in context.
"$tools/corvane-demo-synth" --mix "$demo/mix-before.wav" "$demo/drums.wav" "$demo/bass.wav"
"$tools/corvane-demo-synth" --mix "$demo/mix-after.wav" "$demo/drums.wav" "$demo/bass-ducked.wav"
echo "Listen: $demo/mix-before.wav and $demo/mix-after.wav"
