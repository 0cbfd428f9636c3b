#!/usr/bin/env bash
# The file dialog's folder list over names that the ANSI code page cannot hold, in the x86_64 build
# under Wine (zelk-names.exe, tests/wine/names_probe.cc), once under code page 1252 and once under
# 1256, each on a virtual screen of its own: label edits, Open and Delete touch only the item
# chosen. Fails on any check the probe reports failed. Output: build/wine/names/cp*.txt.
#   tests/wine/names.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/names
rm -rf "$work"
mkdir -p "$work"
wine_prefix

# As in run.sh: a Persian locale gives Wine code page 1256; one server per prefix and locale.
locales=$root/build/wine/locale
mkdir -p "$locales"
[ -d "$locales/fa_IR.UTF-8" ] || localedef -i fa_IR -f UTF-8 "$locales/fa_IR.UTF-8" >/dev/null 2>&1 || true
[ -d "$locales/fa_IR.UTF-8" ] || { echo "localedef could not make the Persian locale"; exit 1; }
cp "$win/zelk-names.exe" "$work/"
failed=0
for cp in 1252 1256; do
    (
        locale=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
        if [ $cp = 1256 ]; then
            locale=(LOCPATH="$locales" LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8)
            export WINEPREFIX=$work/prefix-cp$cp
            cp -a "$root/build/wine/prefix" "$WINEPREFIX"
        fi
        virtual_screen "names-cp$cp"
        status=0
        (cd "$work" && env "${locale[@]}" wine ./zelk-names.exe) > "$work/cp$cp.txt" 2>/dev/null || status=$?
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        tr -d '\r' < "$work/cp$cp.txt"
        grep -q "^code page $cp\$" <(tr -d '\r' < "$work/cp$cp.txt") || { echo "not run under code page $cp"; exit 1; }
        [ "$status" -eq 0 ] && ! grep -q '^FAIL' "$work/cp$cp.txt"
    ) || failed=1
done
exit $failed
