#!/usr/bin/env bash
# How much a batch gains from rendering files at once: renders FILES noise files of
# SECONDS each one corvane-render run at a time, then as separate runs one per core at
# once (xargs -P), then all in one batch run (-o, one file per core), REPEATS times
# each, and prints the medians and the batch's ratio to the ideal, the single runs'
# total divided by the cores. A ratio near 1 means the batch gains all the cores can
# give; what it exceeds 1 by is the batch's overhead, or, on a busy machine, the cores
# that other work holds: the separate runs at once show what the machine gave. Not a
# test: the figures depend on the machine.
#
#   tools/render-batch-bench.sh [BUILD_FOLDER] [FILES] [SECONDS] [REPEATS]   (build/, 8, 20, 3)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
files="${2:-8}"
seconds="${3:-20}"
repeats="${4:-3}"
render="$build/renderer/corvane-render"
cores="$(nproc)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Stereo 24-bit noise at 48 kHz: one second repeated, a different seed and level per
# file. Perl (essential in Debian) writes it.
for i in $(seq 1 "$files"); do
    perl -e 'my ($seconds, $seed) = @ARGV;
             srand ($seed);
             my $gain = 0.1 + 0.8 * rand;
             my $second = join "", map { my $v = int ((rand (2) - 1) * $gain * 8388607);
                                         pack ("C3", $v & 255, ($v >> 8) & 255, ($v >> 16) & 255) } 1 .. 96000;
             my $bytes = length ($second) * $seconds;
             print pack ("A4 V A4 A4 V v v V V v v A4 V", "RIFF", 36 + $bytes, "WAVE", "fmt ", 16,
                         1, 2, 48000, 48000 * 6, 6, 24, "data", $bytes);
             print $second x $seconds' "$seconds" "$i" >"$work/in-$i.wav"
done
inputs=("$work"/in-*.wav)

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f\n", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

singles=()
parallels=()
batches=()
for r in $(seq 1 "$repeats"); do
    start="$(now)"
    for input in "${inputs[@]}"; do
        "$render" "$input" "$work/single.wav" >/dev/null 2>&1
    done
    singles+=("$(since "$start")")

    start="$(now)"
    printf '%s\n' "${inputs[@]}" |
        xargs -P "$cores" -I{} sh -c '"$1" "$2" "$2.out.wav" >/dev/null 2>&1' sh "$render" {}
    parallels+=("$(since "$start")")

    rm -rf "$work/out"
    start="$(now)"
    "$render" "${inputs[@]}" -o "$work/out" >/dev/null 2>&1
    batches+=("$(since "$start")")
done

single="$(printf '%s\n' "${singles[@]}" | median)"
parallel="$(printf '%s\n' "${parallels[@]}" | median)"
batch="$(printf '%s\n' "${batches[@]}" | median)"
awk -v s="$single" -v p="$parallel" -v b="$batch" -v c="$cores" -v n="$files" -v t="$seconds" -v r="$repeats" 'BEGIN {
    printf "%d files of %d s, %d cores, median of %d runs\n", n, t, c, r
    printf "  %d single runs one after another: %.2f s\n", n, s
    printf "  %d single runs, %d at once:          %.2f s\n", n, c, p
    printf "  one batch run:                     %.2f s\n", b
    printf "  batch / (single runs / cores):     %.2f\n", b / (s / c)
    printf "  batch / (single runs at once):     %.2f\n", b / p
}'
