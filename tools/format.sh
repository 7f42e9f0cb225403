#!/usr/bin/env bash
# Applies the house style (.clang-format) to every C and C++ file we own.
#   tools/format.sh            # rewrites the files in place
#   tools/format.sh --check    # lists the files that differ and fails if any does
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Ours: what git tracks, except generated tables and the LV2 copy-through test plug-in.
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' \
    | grep -v -E '^(tests/dsp/golden_signal_path\.h|bench/copy_through\.lv2/)')

if [[ "${1:-}" == "--check" ]]; then
    status=0
    for f in "${files[@]}"; do
        if ! clang-format-14 --dry-run --Werror "$f" 2>/dev/null; then
            echo "not formatted: $f (tools/format.sh fixes it)"
            status=1
        fi
    done
    exit "$status"
fi
clang-format-14 -i "${files[@]}"
