#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the house style (tools/lint.sh) and
# runs every test; then builds, installs, exercises and removes the Debian package
# (tools/package-test.sh); then the aarch64 build with its DSP and processor tests and a
# render under qemu (tools/cross-aarch64.sh); then the plug-ins and the processor, editor
# and host tests against JUCE 8 where its source is beside the project (tools/juce8.sh);
# then the sanitizer builds with their tests and the fuzzers (tools/sanitize.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/compile.sh"
"$root/tools/lint.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
"$root/tools/package-test.sh"
"$root/tools/cross-aarch64.sh"
"$root/tools/juce8.sh"
"$root/tools/sanitize.sh"
