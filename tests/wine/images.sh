#!/usr/bin/env bash
# Loads, changes and saves a picture under its own name in every format that writes, in the
# Windows build under Wine (zelk-images.exe, tests/wine/images_probe.cc, under code pages 1252 and
# 1256): Windows does not replace
# a file with a mapped view, so a picture viewed in its file must let it go before its save
# replaces it; a file marked read-only, or a folder at the name, is not replaced (access denied,
# the file as it was); files of the user's beside it stay as they are.
# Fails on any case that does not come back as saved. The Linux side is test_lib_image's
# RasterFiles.EveryFormatSavesOverTheFileItWasLoadedFrom and the RasterSave tests.
#   tests/wine/images.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, the Windows build of common.sh)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/images
rm -rf "$work"
mkdir -p "$work"
wine_ready
copy_prefix

failed=0
for cp in 1252 1256; do
    (
        code_page $cp
        check_code_page $cp
        mkdir -p "$work/cp$cp"
        cp "$win/zelk-images.exe" "$work/cp$cp/"
        status=0
        (cd "$work/cp$cp" && wine ./zelk-images.exe) > "$work/cp$cp.txt" 2>/dev/null || status=$?
        end_wine
        echo "== code page $cp"
        tr -d '\r' < "$work/cp$cp.txt"
        cases=$(grep -c '^case ' "$work/cp$cp.txt" || true)
        if [ "$status" -ne 0 ] || [ "$cases" -lt 18 ]; then
            echo "pictures saved over their own files, code page $cp: $cases cases, exit $status"
            exit 1
        fi
    ) || failed=1
done
exit $failed
