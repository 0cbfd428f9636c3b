#!/usr/bin/env bash
# Shows each check of the i686 programs (scripts/wincheck.sh) failing on a program made to break
# it, in the i686 build folder given: every call of a later Windows named (and those Windows 2000
# lacks refused for 2000 but not for XP), every call a Windows before 2000 lacks refused for that
# Windows alone, a delay-loaded call as an imported one, every function of Pentium Pro or SSE code (the program's
# own, and that of Debian's prebuilt C and C++ runtimes linked into a program), and every
# format the oldest msvcrt.dll does not read refused by the build or by the format scan, while
# "%I64d" passes both. Fails if a check lets anything through.
#   tests/windows/checks.sh build/windows-i686
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:?usage: checks.sh I686_BUILD_DIR}
check=$root/scripts/wincheck.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "checks: $*"; status=1; }
build() { cmake --build "$dir" --target "$1" >"$out/$1.log" 2>&1; }
# refuses NAME CHECK ARGS...: the check fails, and its output names each of NAME's words.
refuses() {
    local names=$1 name; shift
    if "$check" "$@" >"$out/said" 2>&1; then fail "wincheck.sh $* let it pass"; return; fi
    for name in $names; do
        grep -qw -- "$name" "$out/said" || fail "wincheck.sh $* did not name $name"
    done
}

build zelk-bad-imports || fail "the program of later calls did not build: $(tail -n 5 "$out/zelk-bad-imports.log")"
later="GetSystemTimePreciseAsFileTime GetCurrentProcessorNumber GetThreadId SetThreadStackGuarantee
       ReOpenFile GetDateFormatEx GetTimeFormatEx ShutdownBlockReasonCreate RegGetValueA RegDeleteKeyExA
       Wow64DisableWow64FsRedirection _vsnprintf_s strcpy_s fopen_s"
exe=$dir/zelk-bad-imports.exe
refuses "$later" imports XP "$exe"
refuses "$later GetModuleHandleExW _aligned_malloc _aligned_free" imports 2000 "$exe"
"$check" imports XP "$exe" >"$out/said" 2>&1 || true
grep -wE 'GetModuleHandleExW|_aligned_malloc|_aligned_free' "$out/said" && fail "calls Windows XP has were refused for XP"

# The Windows before 2000: each call refused where it is missing, and only there.
build zelk-bad-older || fail "the program of calls older Windows lack did not build: $(tail -n 5 "$out/zelk-bad-older.log")"
exe=$dir/zelk-bad-older.exe
refuses "GetFileSizeEx SHGetFolderPathA" imports NT4 "$exe"
refuses "GetFileSizeEx SHGetFolderPathA" imports 98 "$exe"
refuses "GetFileSizeEx" imports ME "$exe"
refuses "GetFileSizeEx SHGetFolderPathA InitializeCriticalSectionAndSpinCount strlen" imports 95 "$exe"
# passes WINDOWS NAMES: the check names none of NAMES for that Windows.
passes() {
    "$check" imports "$1" "$exe" >"$out/said" 2>&1 || true
    if grep -wE "$2" "$out/said"; then fail "calls Windows $1 has were refused for it"; fi
}
passes 98 'InitializeCriticalSectionAndSpinCount|strlen|GetModuleHandleW'
passes ME 'SHGetFolderPathA'
passes NT4 'InitializeCriticalSectionAndSpinCount|GetModuleHandleW'
"$check" imports 2000 "$exe" >"$out/said" 2>&1 || fail "refused for Windows 2000: $(cat "$out/said")"
# A delay-loaded call is held to the same list: the loader resolves it only at the first call.
build zelk-bad-delayed || fail "the program of a delay-loaded call did not build: $(tail -n 5 "$out/zelk-bad-delayed.log")"
refuses "GetSystemTimePreciseAsFileTime delay-loaded" imports XP "$dir/zelk-bad-delayed.exe"

build zelk-bad-processor || fail "the Pentium Pro program did not build: $(tail -n 5 "$out/zelk-bad-processor.log")"
refuses "_Larger _Below _Sum" processor "$dir/zelk-bad-processor.exe"
# The runtimes are held to the Pentium too: Debian's, built for the Pentium Pro, are refused.
build zelk-bad-runtime || fail "the program of Debian's runtimes did not build: $(tail -n 5 "$out/zelk-bad-runtime.log")"
refuses "___tmainCRTStartup _pow ___cxa_begin_catch ___emutls_get_address" processor "$dir/zelk-bad-runtime.exe"

object() { find "$dir/CMakeFiles/zelk-format-$1.dir" -name '*.obj'; }
for conv in lld llu hhd jd zu td; do
    if build "zelk-format-$conv"; then
        refuses "%$conv" formats "$(object "$conv")"
    else
        grep -q 'Werror=format' "$out/zelk-format-$conv.log" ||
            fail "%$conv: the build failed, not on the format: $(tail -n 5 "$out/zelk-format-$conv.log")"
    fi
done
build zelk-format-I64d || fail "%I64d did not build: $(tail -n 5 "$out/zelk-format-I64d.log")"
"$check" formats "$(object I64d)" || fail "%I64d was refused"
[ "$status" -eq 0 ] && echo "checks: each check of the i686 programs refuses what breaks it"
exit "$status"
