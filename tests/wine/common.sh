# Sourced by the Wine checks (inet.sh, run.sh, demo.sh): the Linux and Windows builds compared
# (the script's arguments 1 and 2), Wine's prefix and settings, and the program that drives
# Windows programs under Wine, built once for all of them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
host=$(cd "${1:-$root/build/normal}" && pwd)
win=$(cd "${2:-$root/build/windows-x86_64}" && pwd)
export WINEPREFIX=$root/build/wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$root/build/wine"

# Makes the prefix if there is none yet, before any program runs: the first program of a fresh
# prefix would otherwise make it, and what that one writes can be lost on a busy machine.
wine_prefix() {
    [ -d "$WINEPREFIX/drive_c" ] || wine wineboot -i >/dev/null 2>&1
}

# Makes the prefix and builds the driver if its sources are newer.
wine_ready() {
    driver=$root/build/wine/driver.exe
    [ "$driver" -nt "$root/tests/wine/driver.c" ] && [ "$driver" -nt "$root/tests/wine/input.h" ] ||
        x86_64-w64-mingw32-gcc -O1 -Wall -Wextra -o "$driver" "$root/tests/wine/driver.c" -lgdi32
    wine_prefix
}

# A virtual screen of 1024x768 for the Windows programs, ended with the script (or the subshell
# that asked for it): DISPLAY names it. Xvfb picks a free display itself (-displayfd), so runs
# beside one another on one machine cannot race for the same one. Wine's server of an earlier run
# is ended first: it would keep that run's display (or none) for the programs started now.
#   virtual_screen [NAME]   NAME tells the screens of one script apart (their files)
virtual_screen() {
    local number=$root/build/wine/display${1:+-$1} log=$root/build/wine/xvfb${1:+-$1}.log
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -f "$number"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" >"$log" 2>&1 &
    screen_pid=$!
    trap 'kill $screen_pid 2>/dev/null || true' EXIT
    for _ in $(seq 300); do
        [ -s "$number" ] || ! kill -0 "$screen_pid" 2>/dev/null && break
        sleep 0.1
    done
    if [ ! -s "$number" ]; then
        echo "the virtual screen did not start:"
        cat "$log"
        return 1
    fi
    export DISPLAY=:$(head -n 1 "$number")
}
