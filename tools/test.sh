#!/usr/bin/env bash
# Installs what is missing, builds everything, checks the house style (tools/lint.sh) and
# runs every test, then the DSP's tests
# built for aarch64 under qemu (tools/cross-aarch64.sh --dsp), then the sanitizer builds
# with their tests and the fuzzers (tools/sanitize.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/compile.sh"
"$root/tools/lint.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
"$root/tools/cross-aarch64.sh" --dsp
"$root/tools/sanitize.sh"
