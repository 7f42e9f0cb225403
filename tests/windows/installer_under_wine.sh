#!/usr/bin/env bash
# installer_under_wine.sh INSTALLER.exe
# Installs the Windows installer silently under Wine into a fresh prefix, checks the
# installed files and the Start-menu entries, runs the installed renderer, uninstalls and
# fails on anything left behind. Needs a display (xvfb-run) for the programs to start.
set -euo pipefail
installer="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/wine" WINEDEBUG=-all
fail() {
    echo "installer under Wine: $*"
    exit 1
}
wine wineboot --init >/dev/null 2>&1 || true
wineserver -w
drive="$WINEPREFIX/drive_c"
# Every file on drive C:, but the temporary folders and Wine's own bookkeeping.
files_on_c() {
    (cd "$drive" && find . -type f -o -type l) | grep -v -i -E '/(temp|inetcache|crashdumps)/' | sort
}
files_on_c >"$work/before.txt"

wine "$installer" /S
wineserver -w
program="$drive/Program Files/Quillfen Audio"
for file in "Corvane/Corvane.exe" "Corvane/corvane-render.exe" "Manuals/Corvane.pdf" "Uninstall Corvane.exe"; do
    [ -f "$program/$file" ] || fail "not installed: $file"
done
vst3="$drive/Program Files/Common Files/VST3/Corvane.vst3/Contents/x86_64-win/Corvane.vst3"
[ -f "$vst3" ] || fail "the VST3 is not in the common VST3 folder"
[ ! -e "$program/VST3" ] || fail "a copy of the VST3 is left in the program's folder"
clap="$drive/Program Files/Common Files/CLAP/Corvane.clap"
[ -f "$clap" ] || fail "the CLAP is not in the common CLAP folder"
[ ! -e "$program/CLAP" ] || fail "a copy of the CLAP is left in the program's folder"
menu=$(find "$drive" -path '*Start Menu/Programs/*' -name '*.lnk' | sed 's|.*/Programs/||' | sort | paste -sd ';')
for link in "Corvane/Corvane.lnk" "Corvane/Corvane manual.lnk" "Corvane/Uninstall.lnk"; do
    [[ ";$menu;" == *";$link;"* ]] || fail "no Start-menu entry $link (there are: $menu)"
done

version=$(wine 'C:\Program Files\Quillfen Audio\Corvane\corvane-render.exe' --version) ||
    fail "the installed renderer does not run"
[[ "$version" == "corvane-render "* ]] || fail "the installed renderer says: $version"
echo "installed: $version"

wine "$program/Uninstall Corvane.exe" /S
# The uninstaller runs from a copy of itself in the temporary folder: wait for that too.
wineserver -w
files_on_c >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
    cat "$work/left.txt"
    fail "the uninstaller left files behind or removed others"
fi
[ ! -e "$program" ] || fail "the program's folder is left"
[ ! -e "$clap" ] || fail "the CLAP is left in the common CLAP folder"
! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillfen Audio Corvane' >/dev/null 2>&1 ||
    fail "the uninstaller left its registry entry"
echo "installer under Wine: installed, ran and removed without a trace"
