#!/usr/bin/env bash
# qtractor_scans_clap.sh BUNDLE
# Debian's qtractor, a CLAP host we did not write, scans the bundle without a window:
# it must list the plug-in with its audio ports, its parameters (input:output) and the
# GUI and real-time flags (it adds EXT for a plug-in that keeps a state).
set -euo pipefail
bundle="$1"
scanner=$(ls /usr/lib/*/qtractor/qtractor_plugin_scan 2>/dev/null | head -n 1)
[ -x "$scanner" ] || { echo "qtractor_plugin_scan is missing (Debian's qtractor)"; exit 1; }
line=$(printf 'CLAP:%s\n' "$bundle" | QT_QPA_PLATFORM=offscreen "$scanner" 2>/dev/null | grep '^CLAP|' || true)
echo "$line"
IFS='|' read -r type name audio midi params flags path _ <<< "$line"
status=0
check() { [ "$2" = "$3" ] || { echo "$1: $2, expected $3"; status=1; }; }
check name "$name" Corvane
check "audio ins:outs" "$audio" "2:2"
check "MIDI ins:outs" "$midi" "0:0"
check "parameters in:out" "$params" "18:1"
for flag in GUI RT; do
    [[ ",$flags," == *",$flag,"* ]] || { echo "flags: $flags, without $flag"; status=1; }
done
check path "$path" "$bundle"
exit $status
