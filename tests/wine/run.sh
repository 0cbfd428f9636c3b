#!/usr/bin/env bash
# Runs the installer under Wine (on a virtual X screen of 1024x768) and the Linux build through the
# stand-in engine with the same clicks and keys, and holds every picture, the exit code, the
# registry values and the profile of one side against the other's: fails on any difference that
# tests/wine/differences.txt does not explain. The whole comparison runs twice, at once, with
# Wine's programs under the ANSI code page 1252 (Western) and under 1256 (Arabic script, as a
# Persian Windows has it). The i686 installer (see common.sh) also runs the cases of 64-bit Windows
# in a 64-bit prefix, under both code pages. Pictures and results go to build/wine/out/cp1252/,
# cp1256/, win64-cp1252/ and win64-cp1256/ (results.txt).
#   tests/wine/run.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, the Windows build of common.sh)
# The cases: tests/wine/cases/*.txt (see tests/wine/compare.py).
source "$(dirname "$0")/common.sh"
work=$root/build/wine

wine_ready
cc -O2 -Wall -Wextra -o "$work/shots" "$root/tests/wine/shots.c" -lpng
# The installer's folder, as the engine lays it out: the program and its data files.
lay_out_setup() {
    local setup=$WINEPREFIX/drive_c/Setup
    rm -rf "$setup"
    mkdir -p "$setup"
    cp "$host"/fonts/Er*.cdf "$host"/setup-data/Er*.cdf "$setup/"
    cp "$win/setup/pirod-setup.exe" "$setup/Setup.exe"
}
lay_out_setup
copy_prefix

# A run mostly waits for the programs' screens to settle, so the code pages run beside one another
# (each on a screen of its own) and take the time of one.
#   compare_under CP NAME [--windows-64]
compare_under() {
    local cp=$1 out=$work/out/$2 failed=0
    rm -rf "$out"
    mkdir -p "$out"
    code_page "$cp"
    virtual_screen "$2"
    echo "== Wine under code page $cp${3:+, 64-bit Windows}"
    python3 "$root/tests/wine/compare.py" "$host/tools/setupengine/zelk_setup_engine" "$driver" "$work/shots" \
        "$out" "${@:3}" || failed=1
    if ! grep -q "^code page $cp\b" "$out/wine.txt"; then
        echo "Wine ran the programs under $(grep -m1 '^code page' "$out/wine.txt" || echo 'no known code page'), not $cp"
        failed=1
    fi
    end_wine
    [ "$cp" = 1252 ] || rm -rf "$WINEPREFIX"
    return $failed
}
runs=(cp1252 cp1256)
pids=()
for cp in 1252 1256; do
    (compare_under $cp cp$cp) >"$work/out-cp$cp.log" 2>&1 &
    pids+=($!)
done
# A 32-bit program on 64-bit Windows: the i686 installer in a 64-bit prefix, where Windows gives it
# the folders of 32-bit programs (C:\Program Files (x86)).
if [ "$wine_arch" = i686 ]; then
    export WINEARCH=win64 WINEPREFIX=$work/prefix-win64
    wine_prefix
    lay_out_setup
    copy_prefix
    for cp in 1252 1256; do
        (compare_under $cp win64-cp$cp --windows-64) >"$work/out-win64-cp$cp.log" 2>&1 &
        pids+=($!)
        runs+=(win64-cp$cp)
    done
else
    echo "Wine: the cases of a 32-bit program on 64-bit Windows need the i686 installer; not run"
fi
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
for name in "${runs[@]}"; do
    cat "$work/out-$name.log"
done
exit $failed
