#!/usr/bin/env bash
# Runs Steinberg's VST3 validator with its extensive tests on the built VST3 bundle; every
# test must pass. The validator is not packaged by Debian: it is taken from ../shared/tools
# beside the project when that exists, or from CORVANE_VST3_VALIDATOR, and the run is
# skipped (exit status 77) otherwise.
#
#   vst3_validator.sh PLUGIN.vst3
set -uo pipefail
plugin=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
validator=${CORVANE_VST3_VALIDATOR:-$root/../shared/tools/vst3-validator}

if [ ! -x "$validator" ]; then
    echo "SKIPPED: vst3-validator not found at $validator"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME="$work" "$validator" -e "$plugin" >"$work/log.txt" 2>&1
status=$?
summary=$(grep -E "[0-9]+ tests passed, [0-9]+ tests failed" "$work/log.txt" | tail -1)
echo "${summary:-no summary printed}"
passed=$(grep -oE "[0-9]+ tests passed" <<<"$summary" | grep -oE "^[0-9]+")
failed=$(grep -oE "[0-9]+ tests failed" <<<"$summary" | grep -oE "^[0-9]+")
if [ "$status" -ne 0 ] || [ "${failed:-1}" != 0 ] || [ "${passed:-0}" -eq 0 ]; then
    grep -E -i -B2 -A2 "fail|error" "$work/log.txt" | head -200
    echo "vst3-validator exited with status $status"
    exit 1
fi
