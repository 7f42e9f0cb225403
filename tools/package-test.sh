#!/usr/bin/env bash
# CI for the Debian package: builds it from the build in build/ (tools/package.sh),
# lints it, installs it with dpkg, runs jalv, the LV2 validator and the host tests on the
# installed plug-ins and opens the installed standalone application on a virtual
# display, then removes the package and checks that it left no file behind.
# Needs root, or sudo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

package=$("$root/tools/package.sh" "$build")
echo "== $package"
dpkg-deb --info "$package" | sed -n '/Package:/,$p'

echo "== lintian"
# Errors fail; warnings are printed.
lintian --fail-on error --display-level '>=warning' "$package"

# Another process may hold dpkg's lock (a CI job installing its dependencies): wait.
wait_for_dpkg() {
    while fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock >/dev/null 2>&1; do sleep 5; done
}

# A package left installed by an earlier run that stopped half-way goes first.
if dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q "installed"; then
    echo "== removing the corvane package an earlier run left installed"
    wait_for_dpkg
    "${sudo_cmd[@]}" dpkg -r corvane
fi
echo "== dpkg -i"
wait_for_dpkg
"${sudo_cmd[@]}" dpkg -i "$package"
removed=0
remove() {
    [ "$removed" -eq 1 ] && return
    wait_for_dpkg
    "${sudo_cmd[@]}" dpkg -r corvane >/dev/null
    removed=1
}
trap remove EXIT

"$root/tools/package-installed-checks.sh" "$build"

echo "== dpkg -r"
remove
# Every path the package held is gone, except folders that other packages hold too.
leftovers=0
while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    echo "left behind: $path"
    leftovers=1
done < <(dpkg-deb --fsys-tarfile "$package" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$')
[ "$leftovers" -eq 0 ] || exit 1
echo "package: built, lint-free, installed, exercised and removed without leftovers"
