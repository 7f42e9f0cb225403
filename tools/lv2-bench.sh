#!/usr/bin/env bash
# The plug-in in a real LV2 host beside its peers: times from bench/lv2_host_bench, then
# instructions per channel-sample under callgrind (the processing only), each net of the
# copy-through plug-in. Needs a configured build/ with the JUCE parts (BUILD overrides).
set -euo pipefail
build="${BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}"
cmake --build "$build" --target lv2_host_bench >/dev/null
bench="$build/bench/lv2_host_bench"

"$bench" --rounds "${ROUNDS:-9}"

seconds=10
samples=$((seconds * 48000 / 512 * 512 * 2))
echo
echo "under callgrind, ${seconds} s (instruction sets as valgrind reports them: no AVX-512)"
printf '%-20s %14s\n' "plug-in" "Ir/ch-sample"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg" \
        "$bench" --only "$1" --seconds "$seconds" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
copy="$(count copy-through)"
for name in "x42 darc" ZamCompX2 Corvane; do
    ir="$(count "$name")"
    awk -v n="$name" -v ir="$ir" -v c="$copy" -v s="$samples" 'BEGIN { printf "%-20s %14.1f\n", n, (ir - c) / s }'
done
