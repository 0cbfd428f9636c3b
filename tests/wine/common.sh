# Sourced by the Wine checks (inet.sh, run.sh, demo.sh): the Linux and Windows builds compared
# (the script's arguments 1 and 2), Wine's prefix and settings, and the program that drives
# Windows programs under Wine, built once for all of them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
host=$(cd "${1:-$root/build/normal}" && pwd)
win=$(cd "${2:-$root/build/windows-x86_64}" && pwd)
export WINEPREFIX=$root/build/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$root/build/wine"

# Makes the prefix if there is none yet and builds the driver if its sources are newer.
wine_ready() {
    driver=$root/build/wine/driver.exe
    [ "$driver" -nt "$root/tests/wine/driver.c" ] && [ "$driver" -nt "$root/tests/wine/input.h" ] ||
        x86_64-w64-mingw32-gcc -O1 -Wall -Wextra -o "$driver" "$root/tests/wine/driver.c" -lgdi32
    [ -d "$WINEPREFIX/drive_c" ] || wine wineboot -i >/dev/null 2>&1
}
