#!/usr/bin/env bash
# Draws the chains of adjacent pies of pie_probe.cc with the platform and under Wine, and prints
# for each chain how many pixels differ (all, the pen's, the untouched ground's). Both pictures
# go to build/wine/pies/ (linux.txt, wine.txt) to be read side by side. Wine is not Windows:
# see docs/decisions/gdi.md for what its pies do that Windows' do not.
#   tests/wine/pies.sh [HOST_BUILD]   (build/normal)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=$(cd "${1:-$root/build/normal}" && pwd)
work=$root/build/wine/pies
mkdir -p "$work"
export WINEPREFIX=$root/build/wine/prefix-win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX/drive_c" ] || wine wineboot -i >/dev/null 2>&1

g++ -std=c++17 -funsigned-char -I"$root/platform/win32" -I"$root/platform/host" "$root/tests/wine/pie_probe.cc" \
    "$host/platform/win32/libplatform_win32.a" "$host/platform/host/libplatform_host.a" \
    -lpng -lz -lfreetype -lharfbuzz -ldl -lpthread -o "$work/pies-linux"
x86_64-w64-mingw32-g++ -O1 -static -o "$work/pies.exe" "$root/tests/wine/pie_probe.cc" -lgdi32
"$work/pies-linux" > "$work/linux.txt"
wine "$work/pies.exe" > "$work/wine.txt" 2>/dev/null

python3 - "$work/linux.txt" "$work/wine.txt" <<'PY'
import sys
def load(path):
    cases, name = {}, None
    for line in open(path):
        line = line.rstrip("\r\n")
        if line.startswith("case "):
            name = line.split()[1]
            cases[name] = []
        else:
            cases[name].append(line)
    return cases
linux, wine = load(sys.argv[1]), load(sys.argv[2])
for name, a in linux.items():
    b = wine.get(name, [])
    pairs = [(p, q) for ra, rb in zip(a, b) for p, q in zip(ra, rb)]
    print(f"{name:20s} differ {sum(p != q for p, q in pairs):5d}"
          f"  pen {sum((p == '#') != (q == '#') for p, q in pairs):5d}"
          f"  ground {sum((p == '.') != (q == '.') for p, q in pairs):5d}")
PY
