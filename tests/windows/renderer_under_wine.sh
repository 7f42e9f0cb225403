#!/usr/bin/env bash
# renderer_under_wine.sh RENDERER_EXE FOLDER
# The renderer's Windows behaviours, run under Wine (in the caller's WINEPREFIX). FOLDER
# holds the demo's bass.wav and kick.wav and reference.wav, their render by
# corvane-render.exe with the options below, and is left as it was.
#   - names with spaces and beyond ASCII, in the folder and the files, read and written,
#     and spelt right in the summary;
#   - an existing output replaced (Windows refuses a rename onto an existing file), with
#     no temporary file left;
#   - Ctrl-C: status 130, and neither the output nor its temporary file left;
#   - the progress bar on a console (a pseudo-terminal, which Wine runs as one), and none
#     when standard error is redirected to a file.
set -euo pipefail
exe="$1"
folder="$2"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
fail() {
    echo "renderer under Wine: $*"
    exit 1
}
# Wine passes the arguments on in UTF-16 read from this locale's UTF-8.
export LC_ALL=C.UTF-8
options=(--preset "Corvane - Bass Ducker SC" --set "Threshold=-20 dB")
work="$(mktemp -d "$folder/behaviours.XXXXXX")"
trap 'rm -rf "$work"' EXIT
hidden_files() { find "$1" -mindepth 1 -maxdepth 1 -name '.*' | wc -l; }

# Names with spaces and beyond ASCII.
named="$work/Rendus à vérifier/Bässe – ♭"
mkdir -p "$named"
cp "$folder/bass.wav" "$named/bass ♭ line.wav"
cp "$folder/kick.wav" "$named/kick Ü.wav"
wine "$exe" "$(windows_path "$named/bass ♭ line.wav")" "$(windows_path "$named/ducked ö ♭.wav")" \
    --sidechain "$(windows_path "$named/kick Ü.wav")" "${options[@]}" >"$work/summary.txt" 2>/dev/null ||
    fail "names beyond ASCII: status $?"
cmp -s "$named/ducked ö ♭.wav" "$folder/reference.wav" || fail "names beyond ASCII: not the reference render"
grep -q "Rendered bass ♭ line.wav -> ducked ö ♭.wav" "$work/summary.txt" ||
    fail "names beyond ASCII: the summary misspells them: $(head -n 1 "$work/summary.txt")"

# An existing output replaced, twice: over another file, then over an earlier render.
echo "an earlier file" >"$work/out.wav"
for round in 1 2; do
    wine "$exe" "$(windows_path "$folder/bass.wav")" "$(windows_path "$work/out.wav")" \
        --sidechain "$(windows_path "$folder/kick.wav")" "${options[@]}" >/dev/null 2>&1 ||
        fail "replacing an existing output (round $round): status $?"
    cmp -s "$work/out.wav" "$folder/reference.wav" || fail "replacing an existing output (round $round): not replaced"
    [ "$(hidden_files "$work")" = 0 ] || fail "replacing an existing output: a temporary file is left"
done

# Ctrl-C once the temporary output is there (blocks of one sample keep it going).
stopped="$work/stopped"
mkdir "$stopped"
sox -n -r 48000 -c 1 -b 16 "$stopped/long.wav" synth 60 sine 440 vol 0.5
(cd "$stopped" && exec wine "$exe" long.wav out.wav --block 1 >/dev/null 2>&1) &
render=$!
for _ in $(seq 400); do
    [ "$(hidden_files "$stopped")" = 0 ] || break
    sleep 0.05
done
[ "$(hidden_files "$stopped")" = 1 ] || fail "Ctrl-C: the render did not start"
# Wine turns SIGINT into the console's Ctrl-C event.
kill -INT "$render"
status=0
wait "$render" || status=$?
[ "$status" = 130 ] || fail "Ctrl-C: status $status, not 130"
[ "$(ls -A "$stopped")" = long.wav ] || fail "Ctrl-C: left $(ls -A "$stopped" | tr '\n' ' ')"

# The progress bar: on a console, and not into a file.
(cd "$stopped" && script -qec "wine '$exe' long.wav out.wav" /dev/null >"$work/console.txt" 2>&1) ||
    fail "on a console: status $?"
# Wine's console draws with escape sequences of its own, moving over blanks and redrawing
# only the cells that change: read the text without them and without blanks, and look for
# the bar's first frame, which is drawn whole. (grep reads to the end: with -q it would
# stop the pipe early, and pipefail take that for a failure.)
sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console.txt" | tr '\r' '\n' | tr -d ' ' |
    grep -a -x -E '\[\.{30}\]0%0:00/1:00' >/dev/null || fail "on a console: no progress bar"
(cd "$stopped" && wine "$exe" long.wav out.wav >/dev/null 2>"$work/errors.txt") || fail "redirected: status $?"
! grep -q -a -E '%|\[[#.]{30}\]' "$work/errors.txt" || fail "redirected: a progress bar went into the file"
echo "renderer under Wine: names beyond ASCII, replacing, Ctrl-C and the progress bar pass"
