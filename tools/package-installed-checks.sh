#!/usr/bin/env bash
# Runs what the package installed, from its installed paths (tools/package-test.sh
# calls this between dpkg -i and dpkg -r): jalv, the LV2 validator, the host tests
# (on JUCE's hosting and our own), the CLAP test host and qtractor's scanner, and the
# renderer, and opens the standalone application on a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
vst3=/usr/lib/vst3/Corvane.vst3 lv2=/usr/lib/lv2/Corvane.lv2 clap=/usr/lib/clap/Corvane.clap

for path in "$vst3" "$lv2/manifest.ttl" "$clap" /usr/bin/corvane /usr/bin/corvane-render \
    /usr/share/applications/corvane.desktop /usr/share/icons/hicolor/256x256/apps/corvane.png \
    /usr/share/man/man1/corvane.1.gz /usr/share/man/man1/corvane-render.1.gz \
    /usr/share/doc/corvane/Corvane.pdf /usr/share/doc/corvane/copyright; do
    [ -e "$path" ] || { echo "not installed: $path"; exit 1; }
done

echo "== jalv"
uri=$(sed -n 's/^CORVANE_LV2_URI:STRING=//p' "$build/CMakeCache.txt")
"$root/tests/host/jalv_runs_bundle.sh" "$(dirname "$lv2")" "$uri"
echo "== lv2_validate"
"$root/tests/host/lv2_metadata_is_valid.sh" "$lv2"

echo "== host tests"
host_tests=$(find "$build/tests/host" -type f -name host_tests -perm -u+x | head -n 1)
[ -n "$host_tests" ] || { echo "no host tests in $build: build them first"; exit 1; }
# lilv reports every other bundle in /usr/lib/lv2 twice (JUCE scans the folder again).
CORVANE_HOSTED_VST3="$vst3" CORVANE_HOSTED_LV2="$lv2" xvfb-run -a -s "-screen 0 1600x900x24" \
    "$host_tests" --gtest_filter='*HostedPluginTest.*:*/HostedEditor.*' 2>&1 |
    grep -v -e 'warning: Reloading plugin' -e '^\[ RUN' -e '^\[       OK'

echo "== our own VST3 and LV2 hosts"
for name in vst3_host_tests lv2_host_tests; do
    tests=$(find "$build/tests" -type f -name "$name" -perm -u+x | head -n 1)
    [ -n "$tests" ] || { echo "no $name in $build: build them first"; exit 1; }
    CORVANE_HOSTED_VST3="$vst3" CORVANE_HOSTED_LV2="$lv2" "$tests" --gtest_brief=1
done
echo "== the CLAP"
clap_tests=$(find "$build/tests/clap" -type f -name clap_plugin_tests -perm -u+x | head -n 1)
[ -n "$clap_tests" ] || { echo "no CLAP tests in $build: build them first"; exit 1; }
CORVANE_CLAP_BUNDLE="$clap" "$clap_tests" --gtest_brief=1
"$root/tests/clap/qtractor_scans_clap.sh" "$clap"

echo "== corvane-render"
/usr/bin/corvane-render --list-presets | head -n 3

echo "== the standalone application"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# JUCE's message loop ends on SIGINT and the application shuts down as on quitting.
HOME="$home" xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
    /usr/bin/corvane >"$0/log" 2>&1 &
    pid=$!
    sleep 4
    kill -0 "$pid" || { echo "it stopped on its own"; cat "$0/log"; exit 1; }
    kill -INT "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "it exited with status $status"; cat "$0/log"; exit 1; }
    echo "opened and closed cleanly"
' "$home"
