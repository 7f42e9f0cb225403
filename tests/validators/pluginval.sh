#!/usr/bin/env bash
# Runs Tracktion's pluginval at strictness 10 on a built plug-in, under a virtual display
# so that its editor tests run.
#
#   pluginval.sh vst3|lv2 default|random PLUGIN_PATH
#
# "default" runs every test once in pluginval's own order at its default rates and block
# sizes. "random" runs them twice, each time in a shuffled order, at extreme sample rates
# and block sizes; the seed is printed so that a failure can be replayed with
# CORVANE_PLUGINVAL_SEED=<seed>. The validator is not packaged by Debian: it is taken from
# ../shared/tools beside the project when that exists, or from CORVANE_PLUGINVAL, and the
# run is skipped (exit status 77) otherwise.
set -uo pipefail
format=$1 order=$2 plugin=$3
root="$(cd "$(dirname "$0")/../.." && pwd)"
validator=${CORVANE_PLUGINVAL:-$root/../shared/tools/pluginval}

if [ ! -x "$validator" ]; then
    echo "SKIPPED: pluginval not found at $validator"
    exit 77
fi

# Tests left out, each for a cause traced outside this project's code.
disabled=()
if [ "$order" = random ]; then
    # "Plugin state restoration" compares the host's cached parameter values with a restored
    # state without processing a block in between, so it reads whatever the test that ran
    # before left in the host's caches. In the default order that is the same sequence of
    # random values (every test draws from a copy of one seed), so it passes by construction;
    # in a shuffled order it fails on values the plug-in never received:
    # - VST3: a queued "Program" change that the host itself flushes while taking the state
    #   loads a program; JUCE 7.0.5's VST3 wrapper reports the values it sets at the next
    #   process() when no editor is open on Linux, so the host still holds its own stale value.
    # - LV2: JUCE's LV2 wrapper declares every parameter as a patch property, and JUCE's LV2
    #   host refreshes only port-backed parameters on restore: its cached values change only
    #   through the patch:Set messages the plug-in sends from run().
    # tests/host/host_state_test.cpp shows the values the plug-in and the host hold at each
    # step, and that the host shows the restored values once a block has run.
    disabled+=("Plugin state restoration")
fi

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
# A fresh home: no installed copy of the plug-in shadows the build, and pluginval keeps its
# settings there.
export HOME="$work/home"
mkdir -p "$HOME"
if [ "$format" = lv2 ]; then
    export LV2_PATH
    LV2_PATH="$(dirname "$plugin")"
fi

printf '%s\n' "${disabled[@]}" >"$work/disabled-tests.txt"
args=(--strictness-level 10 --timeout-ms 600000 --disabled-tests "$work/disabled-tests.txt")
if [ "$order" = random ]; then
    seed=${CORVANE_PLUGINVAL_SEED:-$(printf '0x%x' $((RANDOM * 32768 + RANDOM)))}
    echo "pluginval seed: $seed (replay with CORVANE_PLUGINVAL_SEED=$seed)"
    args+=(--randomise --repeat 2 --random-seed "$seed"
           --sample-rates 22050,44100,192000,384000 --block-sizes 1,7,64,4096,8192)
fi
for test in "${disabled[@]}"; do
    echo "left out: $test"
done

xvfb-run -a -s "-screen 0 1600x900x24" "$validator" "${args[@]}" --validate "$plugin" >"$work/log.txt" 2>&1
status=$?
# The log is long; keep what explains a failure.
grep -E -i "^(Starting test|.*FAILED|.*!!!|.*Expected|.*SUCCESS|.*ERROR|.*seed|.*is disabled)" "$work/log.txt" | head -400
if [ "$status" -ne 0 ]; then
    echo "--- full log ---"
    cat "$work/log.txt"
    echo "pluginval exited with status $status"
    exit 1
fi
echo "pluginval: $format, $order order, passed"
