#!/usr/bin/env bash
# Runs the x86_64 installer under Wine (on a virtual X screen of 1024x768) and the Linux build
# through the stand-in engine with the same clicks and keys, and holds every picture, the exit
# code, the registry values and the profile of one side against the other's: fails on any
# difference that tests/wine/differences.txt does not explain. The whole comparison runs twice,
# with Wine's programs under the ANSI code page 1252 (Western) and under 1256 (Arabic script, as
# a Persian Windows has it). Pictures and results go to build/wine/out/cp1252/ and cp1256/
# (results.txt).
#   tests/wine/run.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
# The cases: tests/wine/cases/*.txt (see tests/wine/compare.py).
source "$(dirname "$0")/common.sh"
work=$root/build/wine

wine_ready
virtual_screen
cc -O2 -Wall -Wextra -o "$work/shots" "$root/tests/wine/shots.c" -lpng
# The installer's folder, as the engine lays it out: the program and its data files.
setup=$WINEPREFIX/drive_c/Setup
rm -rf "$setup"
mkdir -p "$setup"
cp "$host"/fonts/Er*.cdf "$host"/setup-data/Er*.cdf "$setup/"
cp "$win/setup/pirod-setup.exe" "$setup/Setup.exe"

# Wine takes the code page from the locale: a Persian one gives 1256. It is compiled into a
# folder of the run's own (LOCPATH), so the machine needs no locale of its own.
locales=$work/locale
mkdir -p "$locales"
[ -d "$locales/fa_IR.UTF-8" ] || localedef -i fa_IR -f UTF-8 "$locales/fa_IR.UTF-8" >/dev/null 2>&1 || true
[ -d "$locales/fa_IR.UTF-8" ] || { echo "localedef could not make the Persian locale"; exit 1; }

failed=0
for cp in 1252 1256; do
    out=$work/out/cp$cp
    mkdir -p "$out"
    rm -rf "$out"/*
    # Wine's server keeps the locale it started with.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    locale=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
    [ $cp = 1256 ] && locale=(LOCPATH="$locales" LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8)
    echo "== Wine under code page $cp"
    env "${locale[@]}" python3 "$root/tests/wine/compare.py" "$host/tools/setupengine/zelk_setup_engine" \
        "$driver" "$work/shots" "$out" || failed=1
    if ! grep -q "^code page $cp\b" "$out/wine.txt"; then
        echo "Wine ran the programs under $(grep -m1 '^code page' "$out/wine.txt" || echo 'no known code page'), not $cp"
        failed=1
    fi
done
exit $failed
