#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the sanitizer
# builds with their tests and the fuzzers (tools/sanitize.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/compile.sh"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
"$root/tools/sanitize.sh"
