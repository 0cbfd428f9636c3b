#!/usr/bin/env bash
# Runs the x86_64 installer under Wine (on a virtual X screen of 1024x768) and the Linux build
# through the stand-in engine with the same clicks and keys, and holds every picture, the exit
# code, the registry values and the profile of one side against the other's: fails on any
# difference that tests/wine/differences.txt does not explain. Pictures and results go to
# build/wine/out/ (results.txt).
#   tests/wine/run.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
# The cases: tests/wine/cases/*.txt (see tests/wine/compare.py).
source "$(dirname "$0")/common.sh"
work=$root/build/wine
out=$work/out
mkdir -p "$out"
rm -f "$out"/*

wine_ready
virtual_screen
cc -O2 -Wall -Wextra -o "$work/shots" "$root/tests/wine/shots.c" -lpng
# The installer's folder, as the engine lays it out: the program and its data files.
setup=$WINEPREFIX/drive_c/Setup
rm -rf "$setup"
mkdir -p "$setup"
cp "$host"/fonts/Er*.cdf "$host"/setup-data/Er*.cdf "$setup/"
cp "$win/setup/pirod-setup.exe" "$setup/Setup.exe"

python3 "$root/tests/wine/compare.py" "$host/tools/setupengine/zelk_setup_engine" "$driver" \
    "$work/shots" "$out"
