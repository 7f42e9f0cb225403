#!/usr/bin/env bash
# debian-source.sh PACKAGE FOLDER
# Fetches the upstream tarball of Debian's source package PACKAGE into FOLDER with
# `apt-get source --download-only`, first adding deb-src to the Debian archive's entry in
# apt's sources where it is missing. Debian's own packaging beside the tarball is not
# needed (nor always on the mirror): only the tarball must arrive.
set -euo pipefail
package="$1"
folder="$2"
sources=/etc/apt/sources.list.d/debian.sources
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if ! grep -q '^Types:.*deb-src' "$sources"; then
    # The first entry is the archive's own (the others are security and updates).
    "${sudo_cmd[@]}" sed -i '0,/^Types: deb$/s//Types: deb deb-src/' "$sources"
    "${sudo_cmd[@]}" apt-get update -qq
fi
mkdir -p "$folder"
(cd "$folder" && apt-get source --download-only "$package" >/dev/null 2>&1) || true
ls "$folder"/"${package}"_*.orig.tar.* >/dev/null 2>&1 || { echo "could not fetch the source of $package"; exit 1; }
