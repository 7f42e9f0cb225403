#!/usr/bin/env bash
# clap-headers.sh FOLDER
# Puts the CLAP 1.1.6 headers into FOLDER/include/clap, from bookworm's source package of
# qtractor (a CLAP host that carries them, MIT). The package comes through a private list of
# deb-src entries, so apt's own configuration is left as it is; the .dsc and the upstream
# tarball must have the checksums below, which are Debian's.
set -euo pipefail
folder="$1"
dsc_sha256=2fa4e7fb696e6f8c7f1c052436442249d06766c0efdcf1f1de05b9a7f427ff8e
tarball=qtractor_0.9.31.orig.tar.gz
tarball_sha256=deff37ac0e7c35ee3eb5ca59dc63d2eb029eacb1c998ace0df84516ea90fcb4f
headers=qtractor-0.9.31/src/clap/include/clap

[ -f "$folder/include/clap/clap.h" ] && exit 0
downloads="$folder/download"
apt_dir="$folder/apt"
mkdir -p "$downloads" "$apt_dir/lists/partial" "$apt_dir/cache"

if ! echo "$tarball_sha256  $downloads/$tarball" | sha256sum -c --status 2>/dev/null; then
    uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    printf 'deb-src %s bookworm main\n' "$uri" > "$apt_dir/sources.list"
    apt_private=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=/nonexistent
                 -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
    apt-get "${apt_private[@]}" update -qq >/dev/null
    (cd "$downloads" && apt-get "${apt_private[@]}" source --download-only qtractor/bookworm >/dev/null 2>&1) || true
fi

dsc="$downloads/qtractor_0.9.31-1.dsc"
[ -f "$dsc" ] || { echo "could not fetch Debian's source of qtractor 0.9.31-1"; exit 1; }
echo "$dsc_sha256  $dsc" | sha256sum -c --status || { echo "$dsc is not Debian's qtractor 0.9.31-1"; exit 1; }
grep -q " $tarball_sha256 [0-9]* $tarball\$" "$dsc" || { echo "$dsc does not list the expected tarball"; exit 1; }
echo "$tarball_sha256  $downloads/$tarball" | sha256sum -c --status || { echo "$tarball does not match the .dsc"; exit 1; }

rm -rf "$folder/unpack" && mkdir -p "$folder/unpack"
tar -xzf "$downloads/$tarball" -C "$folder/unpack" "$headers"
mkdir -p "$folder/include"
mv "$folder/unpack/$headers" "$folder/include/clap"
rm -rf "$folder/unpack"
