#!/usr/bin/env bash
# Checks the house style: clang-format on every file we own (tools/format.sh --check),
# then clang-tidy (.clang-tidy) on every translation unit we own (framework, product,
# tests, tools, benchmarks) in BUILD's compile_commands.json (default build/), with
# findings in our headers too and never in JUCE's. Fails on any finding.
#
# A unit or unity batch whose files, command, our headers and the checks are unchanged
# since it last passed is not checked again: passes are remembered in ~/.cache/quill-tidy (or
# QUILL_TIDY_CACHE), so that a second run checks only what changed.
#
#   tools/lint.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cache="${QUILL_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quill-tidy}"
cd "$root"

"$root/tools/format.sh" --check

# Our units, once each (the framework is compiled into more than one target), in a
# compilation database of their own; those without a remembered pass are listed with the
# key they will be remembered by.
db="$(mktemp -d)"
trap 'rm -rf "$db"' EXIT
shared_key="$( (clang-tidy-14 --version; cat .clang-tidy; git ls-files -s '*.h') | sha1sum | cut -c1-40)"
mkdir -p "$cache"
mapfile -t pending < <(python3 - "$build/compile_commands.json" "$root" "$db" "$shared_key" "$cache" <<'PY'
import hashlib, json, os, re, sys
database, root, db, shared_key, cache = sys.argv[1:6]
# Everything we own: the framework, the product, the renderer, the build steps of the
# packages and of the artwork, and the tests, tools and benchmarks.
ours = ("processor/", "gui/", "clap/", "dsp/", "product/", "renderer/", "resources/", "packaging/", "tests/", "tools/",
        "bench/", "fuzz/")
# A batch of a unity build (cmake/juce.cmake) is checked whole, with findings reported in
# the files it includes: JUCE's headers, most of a unit's checking time, are then parsed
# once per batch rather than once per file. A batch or unit is checked when it holds a
# file of ours that none checked before it (the framework's files are compiled into more
# than one target).
def ours_in(entry):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if re.search(r"/Unity/unity_\d+_cxx\.cxx$", path):
        files = re.findall(r'^#include "([^"]+)"', open(path).read(), re.M)
        return path, True, [os.path.normpath(f) for f in files if is_ours(os.path.normpath(f))]
    return path, False, [path] if is_ours(path) else []
def is_ours(path):
    return path.startswith(root + "/") and path[len(root) + 1:].startswith(ours)
units, checked = {}, set()
for entry in json.load(open(database)):
    path, batch, files = ours_in(entry)
    if files and not checked.issuperset(files):
        checked.update(files)
        units[path] = (dict(entry, file=path), batch, files)
json.dump([entry for entry, _, _ in units.values()], open(os.path.join(db, "compile_commands.json"), "w"))
for path, (entry, batch, files) in sorted(units.items()):
    digest = hashlib.sha1(shared_key.encode())
    for name in [path] + files:
        digest.update(open(name, "rb").read())
    digest.update(json.dumps(entry.get("command", entry.get("arguments"))).encode())
    if not os.path.exists(os.path.join(cache, digest.hexdigest())):
        print(path + ":" + digest.hexdigest() + ":" + ("batch" if batch else "unit"))
PY
)
echo "clang-tidy: ${#pending[@]} of our units and unity batches to check"
[[ ${#pending[@]} -eq 0 ]] && exit 0

# Headers under our folders count; JUCE's, the system's and the build's generated ones don't.
header_filter="^$root/(processor|gui|dsp|product|renderer|resources|packaging|tools|tests|bench|fuzz)/"
check_unit() {
    local unit="${1%%:*}" rest="${1#*:}"
    local key="${rest%:*}" kind="${rest##*:}" extra=()
    # A batch is a list of includes of our .cpp files, by design.
    [ "$kind" = batch ] && extra=(--checks=-bugprone-suspicious-include)
    if clang-tidy-14 --quiet -p "$db" --config-file="$root/.clang-tidy" --header-filter="$header_filter" \
        "${extra[@]}" --extra-arg=-Wno-unknown-warning-option "$unit" >"$cache/.$key.log" 2>&1; then
        mv "$cache/.$key.log" "$cache/$key"
    else
        cat "$cache/.$key.log"
        rm -f "$cache/.$key.log"
        return 1
    fi
}
export -f check_unit
export db header_filter cache root
printf '%s\n' "${pending[@]}" | xargs -P "$(nproc)" -I{} bash -c 'check_unit "$1"' _ {}
