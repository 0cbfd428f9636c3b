#!/usr/bin/env bash
# Checks that Windows programs import only what Windows XP SP3's system libraries export: each
# function of each program's import table must be in cmake/windows/xp-exports.txt (one
# "library function" a line; docs/decisions/windows-build.md says where the list comes from).
# Fails naming every import the list does not hold.
#   scripts/winimports.sh PROGRAM.exe...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list=$root/cmake/windows/xp-exports.txt
status=0
for exe in "$@"; do
    i686-w64-mingw32-objdump -p "$exe" | awk -v exe="$exe" '
        FNR == NR { if ($0 !~ /^#/ && NF == 2) known[tolower($1) " " $2] = 1; next }
        /^\tDLL Name:/ { dll = tolower($3); next }
        /^\tvma:/ || dll == "" { next }
        /^\t[0-9a-f]+\t/ {
            name = $3
            if (name == "" || name == "<none>") name = "ordinal " $2
            if (!((dll " " name) in known)) { print exe ": " dll " " name " is not exported by Windows XP SP3"; bad = 1 }
            next
        }
        /^$/ { dll = "" }
        END { exit bad }' "$list" - || status=1
done
exit "$status"
