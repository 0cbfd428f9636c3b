# Sourced by the Wine checks (inet.sh, run.sh, demo.sh, images.sh, names.sh): the Linux and Windows
# builds compared (the script's arguments 1 and 2), Wine's prefix and settings, the code pages, and
# the program that drives Windows programs under Wine, built once for all of them.
#
# The programs run are the i686 ones, the ones the system ships, where 32-bit Wine is installed
# (scripts/setup.sh --wine32), in a 32-bit prefix as the Windows of the version table are; where the
# machine cannot run 32-bit programs, the x86_64 ones in a 64-bit prefix. ZELK_WINE_ARCH names the
# programs' architecture instead, ZELK_WINE_PREFIX_ARCH the prefix's (win32 or win64: a 64-bit
# prefix gives an i686 program the folders of 64-bit Windows).
set -Eeuo pipefail
# A command that fails ends the check: it says which, as a command that prints nothing on failure
# would otherwise end it without a word.
trap 'echo "${BASH_SOURCE[0]##*/}, line $LINENO: \"$BASH_COMMAND\" failed (exit $?)" >&2' ERR
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ -z "${ZELK_WINE_ARCH:-}" ]; then
    ZELK_WINE_ARCH=x86_64
    [ -x /usr/lib/wine/wine ] && ZELK_WINE_ARCH=i686
fi
wine_arch=$ZELK_WINE_ARCH
case $wine_arch in
    i686) prefix_arch=${ZELK_WINE_PREFIX_ARCH:-win32} ;;
    x86_64) prefix_arch=${ZELK_WINE_PREFIX_ARCH:-win64} ;;
    *) echo "ZELK_WINE_ARCH: i686 or x86_64, not $wine_arch"; exit 2 ;;
esac
host=$(cd "${1:-$root/build/normal}" && pwd)
win=$(cd "${2:-$root/build/windows-$wine_arch}" && pwd)
export WINEARCH=$prefix_arch WINEPREFIX=$root/build/wine/prefix-$prefix_arch WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$root/build/wine"
echo "Wine: the $wine_arch programs of $win, in a $prefix_arch prefix"

# What makes a prefix: Wine's version, its loaders and the prefix's architecture. A prefix made by
# another Wine install may start nothing (one made before 32-bit Wine came: "could not load
# kernel32.dll"), so such a prefix is made anew; made-by.txt in it records what made it. The files
# are read, not dpkg's database, which fails to read while another dpkg on the machine writes it.
wine_install() {
    local file
    wine --version
    for file in /usr/lib/wine/wine /usr/lib/wine/wine64 /usr/lib/*-linux-gnu/wine/*-unix/ntdll.so; do
        if [ -e "$file" ]; then
            stat -L -c '%n %s %Y' "$file"
        fi
    done
    echo "WINEARCH=$WINEARCH"
}

# Makes the prefix if there is none yet (or it was made by another Wine install), before any
# program runs: the first program of a fresh prefix would otherwise make it, and what that one
# writes can be lost on a busy machine.
wine_prefix() {
    local made=$WINEPREFIX/made-by.txt
    if [ -d "$WINEPREFIX" ] && ! cmp -s "$made" <(wine_install); then
        echo "Wine: the prefix $WINEPREFIX was made by another Wine install; it is made anew"
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
        wine wineboot -i >/dev/null 2>&1 || true
        [ -d "$WINEPREFIX/drive_c/windows" ] || { echo "Wine could not make the prefix $WINEPREFIX"; return 1; }
        wine_install >"$made"
    fi
}

# Makes the prefix and builds the driver, for the programs' architecture (a 32-bit prefix runs
# nothing else; in a 64-bit one, the driver reads the registry as the program sees it), if its
# sources are newer.
wine_ready() {
    driver=$root/build/wine/driver-$wine_arch.exe
    [ "$driver" -nt "$root/tests/wine/driver.c" ] && [ "$driver" -nt "$root/tests/wine/input.h" ] ||
        "$wine_arch-w64-mingw32-gcc" -O1 -Wall -Wextra -o "$driver" "$root/tests/wine/driver.c" -lgdi32
    wine_prefix
}

# Sets the ANSI code page the programs get, 1252 (Western) or 1256 (Arabic script, as a Persian
# Windows has it): Wine takes it from the locale, a Persian one for 1256, compiled into a folder of
# the run's own (LOCPATH) so the machine needs no locale of its own. Wine's server keeps the locale
# it started with and one prefix has one server, so 1256 runs in a copy of the prefix, made by
# copy_prefix before anything runs in either. Call it in a subshell, which then runs under that
# code page.
#   copy_prefix; code_page 1252|1256
copy_prefix() {
    end_wine
    rm -rf "$WINEPREFIX-cp1256"
    cp -a "$WINEPREFIX" "$WINEPREFIX-cp1256"
}
code_page() {
    local locales=$root/build/wine/locale
    if [ "$1" = 1252 ]; then
        export LANG=C.UTF-8 LC_ALL=C.UTF-8
        return
    fi
    mkdir -p "$locales"
    [ -d "$locales/fa_IR.UTF-8" ] || localedef -i fa_IR -f UTF-8 "$locales/fa_IR.UTF-8" >/dev/null 2>&1 || true
    [ -d "$locales/fa_IR.UTF-8" ] || { echo "localedef could not make the Persian locale"; return 1; }
    export LOCPATH=$locales WINEPREFIX=$WINEPREFIX-cp1256
    # For the programs: this shell cannot take the locale itself (it looks in the LOCPATH it
    # started with) and would say so.
    { export LANG=fa_IR.UTF-8 LC_ALL=fa_IR.UTF-8; } 2>/dev/null
}

# Fails unless Wine gives the programs code page CP (the driver prints the one they get).
check_code_page() {
    local said
    said=$(wine "$driver" </dev/null 2>/dev/null | tr -d '\r' | grep -m1 '^code page' || true)
    [ "$said" = "code page $1" ] || { echo "Wine ran the programs under ${said:-no known code page}, not $1"; return 1; }
}

# Ends the prefix's Wine server (a subshell's copy is removed by the caller).
end_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}

# A virtual screen of 1024x768 for the Windows programs, ended with the script (or the subshell
# that asked for it): DISPLAY names it. Xvfb picks a free display itself (-displayfd), so runs
# beside one another on one machine cannot race for the same one. Wine's server of an earlier run
# is ended first: it would keep that run's display (or none) for the programs started now.
#   virtual_screen [NAME]   NAME tells the screens of one script apart (their files)
virtual_screen() {
    local number=$root/build/wine/display${1:+-$1} log=$root/build/wine/xvfb${1:+-$1}.log
    end_wine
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
