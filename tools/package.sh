#!/usr/bin/env bash
# Builds the Debian package from the build in build/ (or the folder given), after
# tools/compile.sh: typesets the manual, then CPack's DEB generator. Prints the
# package's path on standard output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"

cmake --build "$build" --target corvane_package_files >&2
cpack --config "$build/CPackConfig.cmake" >&2
ls -t "$build"/package/corvane_*.deb | head -n 1
