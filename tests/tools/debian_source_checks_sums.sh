#!/usr/bin/env bash
# tools/debian-source.sh on a source package already in its folder (so nothing is
# fetched): it is taken as it is, and each damage to a file the .dsc lists is refused,
# also before unpacking.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A package of one upstream tarball and Debian's part, with its .dsc.
package() {
    rm -rf "$work/package" "$work/unpacked"
    mkdir -p "$work/package" "$work/tree/sample-1.0"
    echo "upstream" >"$work/tree/sample-1.0/README"
    tar -C "$work/tree" -czf "$work/package/sample_1.0.orig.tar.gz" sample-1.0
    echo "debian" >"$work/package/sample_1.0-1.debian.tar.xz"
    {
        printf 'Format: 3.0 (quilt)\nSource: sample\nVersion: 1.0-1\nChecksums-Sha256:\n'
        for file in sample_1.0.orig.tar.gz sample_1.0-1.debian.tar.xz; do
            printf ' %s %s %s\n' "$(sha256sum <"$work/package/$file" | cut -d' ' -f1)" \
                "$(stat -c %s "$work/package/$file")" "$file"
        done
        printf 'Files:\n'
        for file in sample_1.0.orig.tar.gz sample_1.0-1.debian.tar.xz; do
            printf ' %s %s %s\n' "$(md5sum <"$work/package/$file" | cut -d' ' -f1)" \
                "$(stat -c %s "$work/package/$file")" "$file"
        done
    } >"$work/package/sample_1.0-1.dsc"
}

package
[ "$("$script" sample "$work/package")" = "$work/package/sample_1.0-1.dsc" ] ||
    { echo "an intact package was not taken"; exit 1; }

# damage FILE HOW: the check must fail, and nothing must be unpacked.
damage() {
    package
    case "$2" in
        appended) printf 'x' >>"$work/package/$1" ;;
        replaced) echo "other" >"$work/package/$1" ;;
    esac
    if "$script" sample "$work/package" "$work/unpacked" >/dev/null 2>&1; then
        echo "taken with $1 $2"
        exit 1
    fi
    [ ! -e "$work/unpacked" ] || { echo "unpacked with $1 $2"; exit 1; }
}
damage sample_1.0.orig.tar.gz appended
damage sample_1.0.orig.tar.gz replaced
damage sample_1.0-1.debian.tar.xz replaced
echo "debian-source.sh takes the intact package and refuses each damaged one"
