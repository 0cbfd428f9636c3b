#!/usr/bin/env bash
# Writes cmake/windows/xp-exports.txt, the functions of Windows' system libraries that Windows XP
# SP3 exports, as far as the programs may call them: each export of MinGW-w64's i686 import
# library of a library the programs link with (ZELK_WINDOWS_LIBS and the C runtime) that
# MinGW-w64's headers still declare when built for Windows XP SP3 (_WIN32_WINNT 0x0501, NTDDI
# 0x05010300, Internet Explorer 6, the msvcrt.dll of Windows XP). The headers declare each call
# only for the Windows versions that have it, as the Windows SDK's do; the import libraries say
# which library exports it. Names the headers do not declare (the C runtime's start-up) are kept
# by hand at the end of the list. scripts/winimports.sh checks the programs against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/cmake/windows/xp-exports.txt
triple=i686-w64-mingw32
libs=(kernel32 user32 gdi32 advapi32 comctl32 comdlg32 shell32 ole32 oleaut32 urlmon wininet
      winspool msimg32 version shlwapi msvcrt)
headers=(windows.h commctrl.h commdlg.h shellapi.h shlobj.h shlwapi.h wininet.h urlmon.h hlink.h
         ole2.h oleauto.h winspool.h winver.h stdio.h stdlib.h string.h wchar.h time.h math.h
         process.h io.h locale.h signal.h setjmp.h errno.h malloc.h conio.h direct.h sys/stat.h
         sys/timeb.h ctype.h float.h mbstring.h mbctype.h fcntl.h search.h)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include <%s>\n' "${headers[@]}" > "$work/all.c"
$triple-gcc-win32 -E -P -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -DNTDDI_VERSION=0x05010300 \
    -D_WIN32_IE=0x0600 -D__MSVCRT_VERSION__=0x0700 "$work/all.c" |
    grep -oE '\b[A-Za-z_][A-Za-z0-9_]* *\(' | tr -d ' (' | sort -u > "$work/declared"
keep=$(sed -n '/^# Kept by hand/,$p' "$out" 2>/dev/null || true)
{
    sed -n '1,/^# Generated/p' "$out"
    for lib in "${libs[@]}"; do
        a=/usr/$triple/lib/lib$lib.a
        dll=$($triple-dlltool --identify "$a" | tr 'A-Z' 'a-z')
        nm "$a" 2>/dev/null | awk '$2 == "I" && $3 ~ /^__imp__/ { n = substr($3, 8); sub(/@[0-9]+$/, "", n); print n }' |
            sort -u | grep -Fxf "$work/declared" | sed "s/^/$dll /"
    done
    # hlink.dll: MinGW-w64 has no import library; the calls of hlink.def.
    sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)@[0-9]*$/\1/p' "$root/cmake/windows/hlink.def" |
        grep -Fxf "$work/declared" | sed 's/^/hlink.dll /'
    echo
    echo "$keep"
} > "$work/list"
mv "$work/list" "$out"
