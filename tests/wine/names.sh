#!/usr/bin/env bash
# The file dialog's folder list over names that the ANSI code page cannot hold, in the Windows build
# under Wine (zelk-names.exe, tests/wine/names_probe.cc), once under code page 1252 and once under
# 1256, each on a virtual screen of its own: label edits, Open and Delete touch only the item
# chosen. Fails on any check the probe reports failed. Output: build/wine/names/cp*.txt.
#   tests/wine/names.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, the Windows build of common.sh)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/names
rm -rf "$work"
mkdir -p "$work"
wine_ready
copy_prefix
cp "$win/zelk-names.exe" "$work/"
failed=0
for cp in 1252 1256; do
    (
        code_page $cp
        virtual_screen "names-cp$cp"
        status=0
        (cd "$work" && wine ./zelk-names.exe) > "$work/cp$cp.txt" 2>/dev/null || status=$?
        end_wine
        tr -d '\r' < "$work/cp$cp.txt"
        grep -q "^code page $cp\$" <(tr -d '\r' < "$work/cp$cp.txt") || { echo "not run under code page $cp"; exit 1; }
        [ "$status" -eq 0 ] && ! grep -q '^FAIL' "$work/cp$cp.txt"
    ) || failed=1
done
exit $failed
