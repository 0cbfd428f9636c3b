#!/usr/bin/env bash
# Runs the x86_64 installer under Wine (on a virtual X screen of 1024x768) and the Linux build
# through the stand-in engine with the same clicks, and compares every picture taken: identical,
# or each differing region listed. Pictures and results go to build/wine/out/.
#   tests/wine/run.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
# Each case is a command line and the steps of a script both sides read (Wait, Click, Key,
# Screenshot NAME): tests/wine/cases/*.txt, the first line "Cmdline <command line>".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=$(cd "${1:-$root/build/normal}" && pwd)
win=$(cd "${2:-$root/build/windows-x86_64}" && pwd)
work=$root/build/wine
out=$work/out
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work" "$out"
rm -f "$out"/*

# Windows takes '/' as a separator too, and sed would eat backslashes.
winpath() { echo "Z:$1"; }

x86_64-w64-mingw32-gcc -O1 -Wall -Wextra -o "$work/driver.exe" "$root/tests/wine/driver.c" -lgdi32
[ -d "$WINEPREFIX/drive_c" ] || wine wineboot -i >/dev/null 2>&1
setup=$WINEPREFIX/drive_c/Setup
engine=$host/tools/setupengine/zelk_setup_engine

for case in "$root"/tests/wine/cases/*.txt; do
    name=$(basename "$case" .txt)
    cmdline=$(sed -n '1s/^Cmdline //p' "$case")
    # Wine: a fresh program folder and no keys or profile left by the case before.
    rm -rf "$setup"
    mkdir -p "$setup"
    cp "$host"/fonts/Er*.cdf "$host"/setup-data/Er*.cdf "$setup/"
    cp "$win/setup/pirod-setup.exe" "$setup/Setup.exe"
    rm -f "$WINEPREFIX/drive_c/windows/Setup.INI"
    wine reg delete 'HKLM\Software\Zelk' /f >/dev/null 2>&1 || true
    {
        echo "Start $cmdline"
        sed -n '2,$p' "$case" | sed "s|^Screenshot \\(.*\\)|Screenshot $(winpath "$out")/wine-$name-\\1.bmp|"
        echo "End 5"
    } > "$work/$name.driver"
    xvfb-run -a -s "-screen 0 1024x768x24" wine "$work/driver.exe" < "$work/$name.driver" > "$out/$name.wine.txt" 2>&1 || true
    wine reg query 'HKLM\Software\Zelk' /s >> "$out/$name.wine.txt" 2>&1 || true
    cat "$WINEPREFIX/drive_c/windows/Setup.INI" >> "$out/$name.wine.txt" 2>/dev/null || true

    # Linux: the same steps through the stand-in engine.
    {
        echo "SetScreenSize 1024 768"
        sed -n '2,$p' "$case" | sed "s|^Screenshot \\(.*\\)|Screenshot linux-$name-\\1.png|"
        echo "End 5"
    } > "$out/$name.linux"
    "$engine" --root "$work/machine" --cmdline "$cmdline" --script "$out/$name.linux" > "$out/$name.linux.txt" 2>&1 || true

    for shot in "$out"/wine-"$name"-*.bmp; do
        [ -e "$shot" ] || continue
        base=$(basename "$shot" .bmp)
        page=${base#wine-}
        echo "$page: $(python3 "$root/tests/wine/shots.py" "$shot" "$out/linux-$page.png" "$out/$base.png" | paste -sd ';')"
    done
done | tee "$out/results.txt"
