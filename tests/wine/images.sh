#!/usr/bin/env bash
# Loads, changes and saves a picture under its own name in every format that writes, in the
# x86_64 build under Wine (zelk-images.exe, tests/wine/images_probe.cc): Windows does not replace
# a file with a mapped view, so a picture viewed in its file must let it go before its save
# replaces it; a file marked read-only, or a folder at the name, is not replaced (access denied,
# the file as it was); files of the user's beside it stay as they are.
# Fails on any case that does not come back as saved. The Linux side is test_lib_image's
# RasterFiles.EveryFormatSavesOverTheFileItWasLoadedFrom and the RasterSave tests.
#   tests/wine/images.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/images
rm -rf "$work"
mkdir -p "$work"
wine_prefix

cp "$win/zelk-images.exe" "$work/"
status=0
(cd "$work" && wine ./zelk-images.exe) > "$work/wine.txt" 2>/dev/null || status=$?
tr -d '\r' < "$work/wine.txt"
cases=$(grep -c '^case ' "$work/wine.txt" || true)
if [ "$status" -ne 0 ] || [ "$cases" -lt 18 ]; then
    echo "pictures saved over their own files: $cases cases, exit $status"
    exit 1
fi
