#!/usr/bin/env bash
# debian-source.sh PACKAGE[/RELEASE] FOLDER [UNPACKED]
# Fetches Debian's source package PACKAGE (bookworm's, or RELEASE's: bookworm or trixie)
# into FOLDER with `apt-get source --download-only` and checks what arrived against the
# SHA-256 sums in its .dsc. apt reads a sources list of its own under the checkout's
# .cache/, so the machine's apt configuration stays as it is. The upstream tarball must
# arrive; Debian's packaging beside it is only needed to unpack with dpkg-source (and is
# not always on the mirror). A folder that already holds the package is checked again,
# not fetched again. Prints the .dsc's path; given UNPACKED, unpacks the package into
# UNPACKED/PACKAGE_VERSION with `dpkg-source -x` (Debian's patches applied: security fixes
# among them) unless it is already, and prints that folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
request="$1"
folder="$2"
unpacked="${3:-}"
package="${request%%/*}"
[ "$request" != "$package" ] || request="$package/bookworm"

dsc_in_folder() { ls -t "$folder/${package}"_*.dsc 2>/dev/null | head -n 1 || true; }
orig_of() { awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /\.orig\.tar\./ { print $3 }' "$1"; }

fetch() {
    local top="$root/.cache/debian-apt"
    mkdir -p "$top/lists/partial" "$top/cache/archives/partial" "$folder"
    # The archive the machine's apt already uses, for sources only: no binary package of
    # another release can be installed through this list.
    local uri
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null ||
        true)
    printf 'deb-src %s bookworm main\ndeb-src %s trixie main\n' "${uri:-http://deb.debian.org/debian}" \
        "${uri:-http://deb.debian.org/debian}" >"$top/sources.list"
    local apt=(apt-get -q -o "Dir::Etc::sourcelist=$top/sources.list" -o Dir::Etc::sourceparts=/nonexistent
        -o "Dir::State::Lists=$top/lists" -o "Dir::Cache=$top/cache")
    # The Windows build and the JUCE 8 checks may fetch at the same time.
    exec 9>"$top/lock"
    flock 9
    ls "$top/lists/"*Sources* >/dev/null 2>&1 || "${apt[@]}" update >/dev/null
    (cd "$folder" && "${apt[@]}" source --download-only "$request" >/dev/null 2>&1) || true
    exec 9>&-
}

dsc=$(dsc_in_folder)
if [ -z "$dsc" ] || [ ! -f "$folder/$(orig_of "$dsc")" ]; then
    fetch
    dsc=$(dsc_in_folder)
fi
[ -n "$dsc" ] && [ -f "$folder/$(orig_of "$dsc")" ] || {
    echo "could not fetch the source of $request" >&2
    exit 1
}
# Every file of the .dsc that is here must match its sum; the upstream tarball must be here.
sums=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc")
present=$(cd "$folder" && while read -r sum file; do
    if [ -f "$file" ]; then printf '%s  %s\n' "$sum" "$file"; fi
done <<<"$sums")
(cd "$folder" && sha256sum --quiet --strict -c - <<<"$present") >&2 || {
    echo "$folder does not hold what $(basename "$dsc") lists" >&2
    exit 1
}
[ -n "$unpacked" ] || { echo "$dsc"; exit 0; }
tree="$unpacked/$(basename "$dsc" .dsc)"
# The stamp is written last, so a tree left half unpacked is unpacked again.
if [ ! -f "$tree/.unpacked" ]; then
    rm -rf "$tree"
    mkdir -p "$unpacked"
    # dpkg-source checks the files against the .dsc once more; it cannot check the .dsc's
    # signature without Debian's keyring, but apt took the .dsc's own sum from the
    # archive's signed index.
    dpkg-source --no-copy -x "$dsc" "$tree" >/dev/null 2>&1 || {
        echo "dpkg-source could not unpack $dsc" >&2
        exit 1
    }
    touch "$tree/.unpacked"
fi
echo "$tree"
