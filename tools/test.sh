#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test while it checks the house
# style (tools/lint.sh); then builds, installs, exercises and removes the Debian package
# (tools/package-test.sh); then the aarch64 build with its DSP and processor tests and a
# render under qemu (tools/cross-aarch64.sh); then the plug-ins and the processor, editor
# and host tests against JUCE 8 where its source is beside the project (tools/juce8.sh);
# then the sanitizer builds with their tests and the fuzzers (tools/sanitize.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/compile.sh"

# The house style's checks take minutes of every core but need only the build's
# compilation database. They run at a lower priority beside the tests, the package and
# the aarch64 build, which leave a core idle for much of their time, and must pass before
# the next stage.
lint_log="$(mktemp)"
setsid nice -n 10 "$root/tools/lint.sh" "$root/build" >"$lint_log" 2>&1 &
lint=$!
# In a process group of its own, so that a failure here stops its checks too.
trap 'kill -- "-$lint" 2>/dev/null || kill "$lint" 2>/dev/null || true; rm -f "$lint_log"' EXIT

ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
"$root/tools/package-test.sh"
"$root/tools/cross-aarch64.sh"
lint_status=0
wait "$lint" || lint_status=$?
cat "$lint_log"
[ "$lint_status" = 0 ] || { echo "tools/lint.sh failed"; exit 1; }

"$root/tools/juce8.sh"
"$root/tools/sanitize.sh"
