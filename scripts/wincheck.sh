#!/usr/bin/env bash
# Checks the i686 Windows programs against the oldest Windows they must start and run on
# (docs/decisions/windows-build.md); each check fails naming every fault it finds:
#   scripts/wincheck.sh imports 95|98|ME|NT4|2000|XP PROGRAM.exe...
#       each function the program imports, delay-loaded ones included (scripts/peimports.py), is in
#       cmake/windows/exports.txt (the Windows of each line that brought it) and the Windows named
#       has it (NT4: with its sixth service pack);
#   scripts/wincheck.sh processor PROGRAM.exe...
#       the code holds no instruction a Pentium lacks (cmov, fcomi, MMX, SSE and later), the C and
#       C++ runtimes' included;
#   scripts/wincheck.sh formats PROGRAM.exe|OBJECT.obj...
#       no printf format in the file uses a length the oldest msvcrt.dll does not read ("ll",
#       "hh", "j", "z", "t": 64 bits are "I64" there).
# tests/windows/checks.sh shows each check refusing a program made to break it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=${1:?usage: wincheck.sh imports WINDOWS|processor|formats FILE...}
shift
status=0
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT

imports() {
    local windows=${1:?usage: wincheck.sh imports 95|98|ME|NT4|2000|XP PROGRAM.exe...} exe
    shift
    for exe in "$@"; do
        python3 "$root/scripts/peimports.py" "$exe" >"$scratch" || { status=1; continue; }
        awk -v exe="$exe" -v want="$windows" '
            BEGIN { n = split("NT4 2000 XP 2003 Vista 7 8 10", order, " ")
                    for (i = 1; i <= n; i++) nt[order[i]] = i
                    n = split("95 98 ME", order, " ")
                    for (i = 1; i <= n; i++) nine[order[i]] = i
                    if (!(want in nt) && !(want in nine)) { print "wincheck: no Windows " want; bad = 1; exit } }
            FNR == NR { if ($0 !~ /^#/ && NF == 4) { key = tolower($1) " " $2; ntsince[key] = $3; ninesince[key] = $4 }
                        next }
            {
                how = $NF; key = $1; for (i = 2; i < NF; i++) key = key " " $i
                what = exe ": " key (how == "delay" ? " (delay-loaded)" : "")
                if (!(key in ntsince)) { print what " is not in the list of what Windows exports"; bad = 1; next }
                if (want in nt) { since = ntsince[key]; ok = since in nt && nt[since] <= nt[want] }
                else { since = ninesince[key]; ok = since == "stub" || (since in nine && nine[since] <= nine[want]) }
                if (!ok) { print what (since == "-" ? " is not in Windows " want : " came with Windows " since ", not in " want); bad = 1 }
            }
            END { exit bad }' "$root/cmake/windows/exports.txt" "$scratch" || status=1
    done
}

# The Pentium has the 486's instructions and cpuid, rdtsc and cmpxchg8b; not the Pentium Pro's
# cmov, fcmov, fcomi and fucomi, nor MMX and SSE (the mm and xmm registers, the fences, prefetches
# and the SSE state), nor later ones. This holds for all the code of the program, the C and C++
# runtimes' included (scripts/winlibs.sh builds them for the Pentium).
processor() {
    local exe
    for exe in "$@"; do
        i686-w64-mingw32-objdump -d --no-show-raw-insn "$exe" | awk -v exe="$exe" '
            # A function is named by its symbol, by its section (.text$NAME) where the library
            # kept no symbol of it, or by its address in the code where neither is left.
            /^[0-9a-f]+ <.*>:$/ { fn = substr($2, 2, length($2) - 3)
                                  if (fn == ".text") fn = ".text at " $1
                                  else if (sub(/^\.text\$/, "", fn)) fn = "_" fn
                                  next }
            # Tables the linker puts among the code (the exception tables) are not code.
            fn ~ /^\.gcc_except_table/ { next }
            /^ +[0-9a-f]+:\t/ {
                split($0, part, "\t"); ins = part[2]; op = ins; sub(/ .*/, "", op)
                if (op ~ /^(f?cmov|f?u?comip?$|sysenter|sysexit|rdpmc|fxsave|fxrstor|[ls]fence|mfence|prefetch|clflush|movnti|fisttp|emms|ldmxcsr|stmxcsr|popcnt|lzcnt|movbe|crc32|xgetbv|rdrand|rdseed)/ ||
                    ins ~ /%(x|y|z)?mm[0-9]/) {
                    if (fn in seen) next
                    seen[fn] = 1
                    print exe ": " fn ": " ins; bad = 1
                }
            }
            END { exit bad }' || status=1
    done
}

formats() {
    local exe
    for exe in "$@"; do
        # libstdc++'s range checks, inlined at -O2, hand their messages ("... (which is %zu)") to
        # its own formatter (__throw_out_of_range_fmt), not to msvcrt.dll.
        strings -a -n 2 "$exe" |
            grep -E "%[-+ #0]*([0-9]+|\*)?(\.([0-9]+|\*)?)?(ll|hh|j|z|t)[diouxXn]" |
            grep -v "(which is %zu)" |
            sed "s|^|$exe: a format msvcrt.dll does not read: |" && status=1
    done
    return 0
}

case $check in
    imports | processor | formats) "$check" "$@" ;;
    *) echo "wincheck: no check $check" >&2; exit 2 ;;
esac
exit "$status"
