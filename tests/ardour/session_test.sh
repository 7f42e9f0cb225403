#!/usr/bin/env bash
# The plug-in in Ardour 7 without its window (tests/ardour/session_test.lua), for the VST3
# and the LV2: a session is made, bounced and saved in one process and reopened in another;
# each bounce must equal corvane-render's output for the recorded input and the same settings.
# A third process keys the plug-in through Ardour's side-chain routing.
#
#   session_test.sh VST3_BUNDLE LV2_BUNDLE CORVANE_RENDER
set -uo pipefail
vst3=$(realpath "$1") lv2=$(realpath "$2") render=$(realpath "$3")
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v ardour7-lua >/dev/null; then
    echo "ardour7-lua is missing (Debian package ardour)"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh home, so that no installed copy or earlier scan is used.
export HOME="$work/home" LV2_PATH
# LV2's own ontology beside the bundle: without it lilv knows no plug-in class but lv2:Plugin.
mkdir -p "$work/lv2"
ln -s /usr/lib/lv2/core.lv2 "$work/lv2/"
LV2_PATH="$(dirname "$lv2"):$work/lv2"
mkdir -p "$HOME/.vst3"
ln -s "$vst3" "$HOME/.vst3/"
# Ardour's headless interpreter reads only its cache of scanned VST3 plug-ins; its scanner fills it.
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q "$HOME/.vst3/$(basename "$vst3")" || exit 1
export CORVANE_PROGRAMS
CORVANE_PROGRAMS=$("$render" --list-presets | sed -E 's/^ *[0-9]+ +//' | paste -sd ';')

status=0
for format in VST3 LV2; do
    for phase in create reload sidechain; do
        log="$work/$format-$phase.log"
        # Ardour's engine occasionally hangs on exit: a bounded run, tried again once.
        for attempt in 1 2; do
            CORVANE_FORMAT=$format CORVANE_PHASE=$phase CORVANE_WORK="$work" \
                timeout 180 ardour7-lua "$here/session_test.lua" >"$log" 2>&1
            result=$?
            [ "$result" -ne 124 ] && break
            echo "$format $phase: ardour7-lua timed out, trying again"
            [ "$phase" = create ] && rm -rf "$work/session-$format"
            [ "$phase" = sidechain ] && rm -rf "$work/session-$format-sidechain"
        done
        grep -v -E "call-slot|^\[WARNING\]: (No synth|Falling back)|patch:Set for unknown property" "$log"
        # Ardour 7.3 knows only the writable LV2 properties and warns at every patch:Set for
        # another: the plug-in must not report its meter there.
        unknown=$(grep -c "patch:Set for unknown property" "$log")
        [ "$unknown" -eq 0 ] || { echo "$format $phase: $unknown warnings \"patch:Set for unknown property\""; status=1; }
        [ "$result" -eq 0 ] || { echo "$format $phase: ardour7-lua exited with $result"; status=1; break; }
        [ "$phase" = sidechain ] && continue

        # The same input through corvane-render with the same settings.
        "$render" "$work/input.wav" "$work/expected.wav" --preset "Corvane - Drums" \
            --set-raw "Threshold=0.3" --set-raw "Ratio=0.75" --set "Detector=Peak" >/dev/null || { status=1; continue; }
        CORVANE_COMPARE="$work/$format-$phase.wav;$work/expected.wav" \
            ardour7-lua "$here/compare_wav.lua" 2>&1 | grep -v -E "call-slot|^\[WARNING\]" || status=1
    done
done
exit $status
