#!/usr/bin/env bash
# Fetches the conformance tests of Debian's wine source package (the release's version) and prints
# the folder they are unpacked in. Only the tests (dlls/*/tests) and the headers the harness reads
# names from (include/) are kept; nothing of it enters the clone.
#   scripts/winesrc.sh
# Kept under ZELK_WINESRC_CACHE (default ~/.cache/zelk-winesrc), one folder per source version, so
# only a new machine or a new version downloads it.
set -euo pipefail
version=$(apt-cache showsrc wine 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)
[ -n "$version" ] || { echo "winesrc: no source of wine (scripts/setup.sh adds Debian's source index)" >&2; exit 1; }
cache=${ZELK_WINESRC_CACHE:-$HOME/.cache/zelk-winesrc}
dir=$cache/wine-$(echo "$version" | tr ':~+' '___')
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -f "$dir/done" ]; then
    echo "$dir"
    exit 0
fi
rm -rf "$dir"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "winesrc: fetching wine $version's sources" >&2
(cd "$work" && apt-get source -qq "wine=$version" >"$work/log" 2>&1) || {
    echo "winesrc: apt-get source wine failed:" >&2; tail -n 20 "$work/log" >&2; exit 1; }
src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'wine-*' | head -n 1)
mkdir -p "$dir/dlls"
(cd "$src" && tar cf - include dlls/*/tests VERSION) | (cd "$dir" && tar xf -)
touch "$dir/done"
echo "$dir"
