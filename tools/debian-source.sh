#!/usr/bin/env bash
# debian-source.sh PACKAGE[/RELEASE] FOLDER [UNPACKED]
# Fetches Debian's source package PACKAGE (bookworm's, or RELEASE's: trixie, say) into
# FOLDER with `apt-get source --download-only` and checks what arrived against the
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
release=bookworm
[ "$request" = "$package" ] || release="${request#*/}"

dsc_in_folder() { ls -t "$folder/${package}"_*.dsc 2>/dev/null | head -n 1 || true; }
orig_of() { awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /\.orig\.tar\./ { print $3 }' "$1"; }

# The source lines of a release: bookworm's are those of the archives the machine's apt
# uses (the release, its updates and its security fixes, the versions the Linux build
# links); another release's come from the first of them. Sources only: no binary package
# can be installed through these lists. Both of apt's formats are read: deb822 .sources
# files and one-line sources.list entries.
sources_of() {
    local files=(/etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list)
    local existing=()
    for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
    [ ${#existing[@]} -gt 0 ] || return 0
    awk -v release="$1" '
        function emit(uri, suite) {
            if (first == "") first = uri
            if (release == "bookworm" && suite ~ /^bookworm/ && !seen[uri " " suite]++) print "deb-src " uri " " suite " main"
        }
        function flush(  u, s, n, m, i, j) {
            if (uris == "") return
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) emit(u[i], s[j])
            uris = ""; suites = ""
        }
        FNR == 1 { flush() }
        /^URIs:/ { uris = substr($0, 7) } /^Suites:/ { suites = substr($0, 9) }
        /^$/ { flush() }
        /^deb(-src)?[ \t]/ { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++; emit($i, $(i + 1)) }
        END { flush(); if (release != "bookworm" && first != "") print "deb-src " first " " release " main" }
    ' "${existing[@]}"
}

fetch() {
    local top="$root/.cache/debian-apt/$release"
    mkdir -p "$top/lists/partial" "$top/cache/archives/partial" "$folder"
    sources_of "$release" >"$top/sources.list"
    [ -s "$top/sources.list" ] || {
        echo "no Debian archive in apt's sources to fetch $request from" >&2
        exit 1
    }
    local apt=(apt-get -q -o "Dir::Etc::sourcelist=$top/sources.list" -o Dir::Etc::sourceparts=/nonexistent
        -o "Dir::State::Lists=$top/lists" -o "Dir::Cache=$top/cache")
    # The Windows build and the JUCE 8 checks may fetch at the same time.
    exec 9>"$top/lock"
    flock 9
    ls "$top/lists/"*Sources* >/dev/null 2>&1 || "${apt[@]}" update >/dev/null
    if ! (cd "$folder" && "${apt[@]}" source --download-only "$package" >/dev/null 2>&1); then
        # The lists kept from an earlier run may name a version the mirror has dropped.
        "${apt[@]}" update >/dev/null
        (cd "$folder" && "${apt[@]}" source --download-only "$package" >/dev/null 2>&1) || true
    fi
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
