#!/usr/bin/env bash
# clap-headers.sh FOLDER
# Puts the CLAP 1.1.6 headers into FOLDER/include/clap, from bookworm's source package of
# qtractor (a CLAP host that carries them, MIT), which tools/debian-source.sh fetches and
# checks into FOLDER/download. Only the headers are unpacked; their version must be the
# one the front end is written against.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
headers=src/clap/include/clap

[ -f "$folder/include/clap/clap.h" ] && exit 0
dsc=$("$root/tools/debian-source.sh" qtractor "$folder/download")
tarball=$(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /\.orig\.tar\./ { print $3 }' "$dsc")

unpack="$folder/unpack"
rm -rf "$unpack" && mkdir -p "$unpack"
tar -xf "$folder/download/$tarball" -C "$unpack" --wildcards "*/$headers"
found=$(find "$unpack" -path "*/$headers/version.h")
[ -n "$found" ] || { echo "$tarball holds no CLAP headers" >&2; exit 1; }
for part in MAJOR=1 MINOR=1 REVISION=6; do
    grep -q -E "^#define CLAP_VERSION_${part%=*} +${part#*=}\$" "$found" ||
        { echo "$tarball does not hold the CLAP 1.1.6 headers" >&2; exit 1; }
done
mkdir -p "$folder/include"
rm -rf "$folder/include/clap"
mv "$(dirname "$found")" "$folder/include/clap"
rm -rf "$unpack"
