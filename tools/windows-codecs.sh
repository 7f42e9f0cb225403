#!/usr/bin/env bash
# windows-codecs.sh PREFIX
# The codec and image libraries Debian's JUCE leaves to the system, which Debian ships no
# MinGW build of (zlib aside: libz-mingw-w64-dev): FLAC, Ogg, Vorbis, libpng and
# libjpeg-turbo, each cross-built static from bookworm's source package into PREFIX
# (fetched, checked and unpacked by tools/debian-source.sh). A library already in PREFIX
# is not built again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$1"
sources="$prefix/sources"
mingw=/usr/x86_64-w64-mingw32

# Only what is built here, never the build machine's own libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

# build PACKAGE CMAKE_OPTION...
build() {
    local package="$1"
    shift
    [ -f "$prefix/built/$package" ] && return 0
    local tree
    tree=$("$root/tools/debian-source.sh" "$package" "$sources/$package" "$sources")
    local work="$sources/build-$package"
    rm -rf "$work"
    cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >/dev/null
    cmake --build "$work" --parallel "$(nproc)" >/dev/null
    cmake --install "$work" >/dev/null
    rm -rf "$work"
    mkdir -p "$prefix/built"
    touch "$prefix/built/$package"
}

zlib=(-DZLIB_INCLUDE_DIR="$mingw/include" -DZLIB_LIBRARY="$mingw/lib/libz.a")
ogg=(-DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a")

build libogg -DINSTALL_DOCS=OFF
build libvorbis "${ogg[@]}"
# JUCE reads native FLAC streams only. MinGW's stack protector and fortified sources need
# libssp, which the static programs would have to carry.
build flac -DWITH_OGG=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
build libpng1.6 "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
# SIMD would need an assembler the build does not otherwise use; JPEG speed does not
# matter to the plug-in.
build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
# JUCE's loader asks for libjpeg's internals too, which Debian's package installs as well.
install -m 644 "$sources"/libjpeg-turbo_*/jpegint.h "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own and takes `boolean` from there; on
# Windows libjpeg leaves that out when <rpcndr.h> already declared it (the same type,
# unsigned char), so declare it always: a typedef may be repeated.
sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
    "$prefix/include/jconfig.h"
