#!/usr/bin/env bash
# Damages copies of a WAV, an AIFF and a FLAC file the way a broken copy or a failing disk
# does (1 to 4 random bytes among the first 64, a third of the copies also cut short at a
# random length) and renders each with corvane-render. Fails when a run ends with a
# status other than 0 or 2, takes longer than MAX_SECONDS, writes more than its input
# could justify, or refuses with other than one line. The failing files are kept in
# BUILD/damaged-headers/. Prints the counts and the time taken.
#
#   tools/damaged-headers.sh [BUILD_FOLDER] [COPIES_PER_FORMAT]   (build/, 100)
#   SEED=7 MAX_SECONDS=5 tools/damaged-headers.sh                  (SEED: random)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
copies="${2:-100}"
seed="${SEED:-$((${EPOCHREALTIME/./} % 100000))}"
max_us=$((${MAX_SECONDS:-3} * 1000000))
render="$build/renderer/corvane-render"
kept="$build/damaged-headers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One second of noise from the seed, 24-bit stereo at 48 kHz, as a plain WAV file; the
# renderer turns it into AIFF and FLAC with the compressor off. Perl (essential in Debian)
# writes it and the damaged copies: one process for many files keeps the loop fast.
perl -e 'my ($bytes, $seed) = @ARGV;
         srand ($seed);
         print pack ("A4 V A4 A4 V v v V V v v A4 V", "RIFF", 36 + $bytes, "WAVE", "fmt ", 16,
                     1, 2, 48000, 48000 * 6, 6, 24, "data", $bytes);
         print pack ("C*", map { int (rand 256) } 1 .. $bytes)' $((48000 * 6)) "$seed" >"$work/clean.wav"
for format in aiff flac; do
    "$render" "$work/clean.wav" "$work/clean.$format" --set "Power=Off" >/dev/null 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; exit 1; }
done

# damage FORMAT SEED: writes damaged-N.FORMAT for N from 0 to copies - 1.
damage() {
    perl -e '
        my ($clean, $folder, $format, $copies, $seed) = @ARGV;
        srand ($seed);
        open (my $in, "<:raw", $clean) or die; local $/; my $original = <$in>;
        for my $n (0 .. $copies - 1) {
            my $bytes = $original;
            substr ($bytes, int (rand 64), 1) = chr (int (rand 256)) for 0 .. int (rand 4);
            $bytes = substr ($bytes, 0, int (rand length $bytes)) if rand () < 1 / 3;
            open (my $out, ">:raw", "$folder/damaged-$n.$format") or die; print $out $bytes;
        }' "$work/clean.$1" "$work" "$1" "$copies" "$2"
}

failures=0 refused=0 rendered=0 cut_short=0 slowest_us=0
# fail FILE WHY: keeps the file to run again and counts the failure.
fail() {
    mkdir -p "$kept"
    cp "$1" "$kept/"
    echo "FAIL $(basename "$1") (seed $seed): $2" >&2
    failures=$((failures + 1))
}

# check FILE STATUS: what a run may end with.
check() {
    local file=$1 status=$2 out=$3 stderr stdout
    mapfile -t stderr <"$work/stderr"
    mapfile -t stdout <"$work/stdout"
    if ((status == 0)); then
        rendered=$((rendered + 1))
        [[ "${stdout[*]}" == *"cut short"* ]] && cut_short=$((cut_short + 1))
        # No more than the input's own size, once more for a format that compresses
        # worse here, and room for a header.
        local written justified
        written=$(stat -c %s "$out")
        justified=$((2 * $(stat -c %s "$file") + 65536))
        ((written <= justified)) || fail "$file" "$written bytes written"
    elif ((status == 2)); then
        refused=$((refused + 1))
        [[ ! -e "$out" ]] || fail "$file" "refused, yet wrote $out"
        [[ ${#stderr[@]} == 1 && "${stderr[0]}" == "corvane-render: "* ]] ||
            fail "$file" "refused without one line: ${stderr[*]:0:3}"
    else
        fail "$file" "status $status: ${stderr[*]: -3}"
    fi
}

start_all=${EPOCHREALTIME/./}
formats=(wav aiff flac)
for i in "${!formats[@]}"; do
    format=${formats[i]}
    damage "$format" $((seed + i))
    for ((n = 0; n < copies; n++)); do
        file="$work/damaged-$n.$format"
        out="$work/out.$format"
        start=${EPOCHREALTIME/./}
        status=0
        timeout $((max_us / 1000000 + 5)) "$render" "$file" "$out" >"$work/stdout" 2>"$work/stderr" || status=$?
        us=$((${EPOCHREALTIME/./} - start))
        ((us <= slowest_us)) || slowest_us=$us
        check "$file" $status "$out"
        ((us <= max_us)) || fail "$file" "took $((us / 1000)) ms"
        rm -f "$file" "$out"
    done
done
total_ms=$(((${EPOCHREALTIME/./} - start_all) / 1000))

echo "damaged headers (seed $seed): $((3 * copies)) files in $((total_ms / 1000)).$((total_ms % 1000 / 100)) s," \
    "$rendered rendered ($cut_short of them cut short), $refused refused, slowest run $((slowest_us / 1000)) ms," \
    "$failures failures"
((failures == 0))
