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
    if ! report="$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1)"; then
        grep -o -E '^[^: ]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
        echo "tools/format.sh formats them"
        exit 1
    fi
    exit 0
fi
clang-format-14 -i "${files[@]}"
