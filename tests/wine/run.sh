#!/usr/bin/env bash
# Runs the x86_64 installer under Wine (on a virtual X screen of 1024x768) and the Linux build
# through the stand-in engine with the same clicks and keys, and holds every picture, the exit
# code, the registry values and the profile of one side against the other's: fails on any
# difference that tests/wine/differences.txt does not explain. The whole comparison runs twice, at
# once, with Wine's programs under the ANSI code page 1252 (Western) and under 1256 (Arabic
# script, as a Persian Windows has it). Pictures and results go to build/wine/out/cp1252/ and cp1256/
# (results.txt).
#   tests/wine/run.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
# The cases: tests/wine/cases/*.txt (see tests/wine/compare.py).
source "$(dirname "$0")/common.sh"
work=$root/build/wine

wine_ready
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

# Wine's server keeps the locale it started with, and one prefix has one server: code page 1252
# runs in the prefix, 1256 in a copy of it, each on a screen of its own, the two at once. A run
# mostly waits for the programs' screens to settle, so beside one another they take the time of one.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
compare_under() {
    local cp=$1 out=$work/out/cp$1 locale=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
    rm -rf "$out"
    mkdir -p "$out"
    if [ $cp = 1256 ]; then
        locale=(LOCPATH="$locales" LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8)
        export WINEPREFIX=$work/prefix-cp$cp
        rm -rf "$WINEPREFIX"
        cp -a "$work/prefix" "$WINEPREFIX"
    fi
    virtual_screen "cp$cp"
    echo "== Wine under code page $cp"
    local failed=0
    env "${locale[@]}" python3 "$root/tests/wine/compare.py" "$host/tools/setupengine/zelk_setup_engine" \
        "$driver" "$work/shots" "$out" || failed=1
    if ! grep -q "^code page $cp\b" "$out/wine.txt"; then
        echo "Wine ran the programs under $(grep -m1 '^code page' "$out/wine.txt" || echo 'no known code page'), not $cp"
        failed=1
    fi
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    [ "$WINEPREFIX" = "$work/prefix" ] || rm -rf "$WINEPREFIX"
    return $failed
}
pids=()
for cp in 1252 1256; do
    (compare_under $cp) >"$work/out-cp$cp.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in 0 1; do
    wait "${pids[$i]}" || failed=1
done
cat "$work/out-cp1252.log" "$work/out-cp1256.log"
exit $failed
