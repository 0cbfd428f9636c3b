#!/usr/bin/env bash
# Files longer than the editor can hold (3 GB and 4 GB + 100 bytes, sparse) loaded by the Windows
# build under Wine (zelk-large.exe, tests/wine/large_probe.cc): refused with ERROR_FILE_TOO_LARGE in
# every format, as are the document codes, instead of a crash or a few bytes read. Runs the
# x86_64 program and, where Wine here runs 32-bit programs, the i686 one the system ships. Fails
# on any check a probe reports failed. Output: build/wine/large/<arch>.txt.
#   tests/wine/large.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/large
rm -rf "$work"
mkdir -p "$work"
wine_prefix

# The files lie in the prefix's C: drive, sparse: they take no room.
drive=$WINEPREFIX/drive_c
trap 'rm -f "$drive/huge3.doc" "$drive/huge4.doc" "$drive/out.bin"' EXIT
truncate -s 3G "$drive/huge3.doc"
truncate -s $(( (4 << 30) + 100 )) "$drive/huge4.doc"
failed=0
ran=0
for build in "$win" "$root/build/windows-i686"; do
    exe=$build/zelk-large.exe
    [ -f "$exe" ] || continue
    arch=$(basename "$build")
    cp "$exe" "$work/$arch.exe"
    status=0
    (cd "$work" && timeout 900 wine "./$arch.exe") > "$work/$arch.txt" 2>/dev/null || status=$?
    tr -d '\r' < "$work/$arch.txt" > "$work/$arch.log"
    if [ "$build" != "$win" ] && ! grep -q '^32-bit program$' "$work/$arch.log"; then
        echo "$arch: Wine here does not run 32-bit programs (exit $status); not checked"
        continue
    fi
    ran=$((ran + 1))
    checks=$(grep -c '^ok ' "$work/$arch.log" || true)
    echo "$arch: $checks checks passed, exit $status"
    grep '^FAIL' "$work/$arch.log" || true
    if [ "$status" -ne 0 ] || grep -q '^FAIL' "$work/$arch.log" || [ "$checks" -lt 58 ]; then
        failed=1
    fi
done
[ "$ran" -gt 0 ] || { echo "no Windows program to run"; exit 1; }
exit $failed
