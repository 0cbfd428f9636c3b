#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64: the generators run natively first (in the host
# build folder), then platform/mfc, lib/, setup/ and demo/ are cross-built for each architecture
# against the real Windows headers and import libraries, and the i686 programs are checked against
# what Windows 98, ME, NT4, 2000 and XP export and a Pentium runs (scripts/wincheck.sh). See
# docs/decisions/windows-build.md.
#   scripts/winbuild.sh [--host DIR] [i686] [x86_64]   (both by default; DIR: build/normal)
# The programs land in build/windows-ARCH/setup/pirod-setup.exe and build/windows-ARCH/demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$root/build/normal
if [ "${1:-}" = "--host" ]; then
    host=$2
    shift 2
fi
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(i686 x86_64)
"$root/scripts/setup.sh"
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}   # as scripts/build.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The generators' output: encoding tables, fonts, the installer's texts and skins.
# build/normal is configured as the README commands have it (scripts/build.sh), so that none of
# their objects is compiled again; another folder is taken as it is.
if [ "$host" = "$root/build/normal" ]; then
    "$root/scripts/build.sh" normal -- zelk_data zelk_setup_data
else
    cmake --build "$host" -j "$(nproc)" --target zelk_data zelk_setup_data
fi

for arch in "${arches[@]}"; do
    echo "== Windows build, $arch"
    libs=$("$root/scripts/winlibs.sh" "$arch")
    dir=$root/build/windows-$arch
    cmake -S "$root/cmake/windows" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$arch-w64-mingw32.cmake" \
        -DZELK_HOST_BUILD="$(cd "$host" && pwd)" -DZELK_WINLIBS="$libs" "${launcher[@]}" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
    # The system's target is 32-bit Windows from Windows 2000 on: its programs may call nothing
    # else and run on its processors. Each check is first shown refusing a program made to break it.
    if [ "$arch" = i686 ]; then
        "$root/tests/windows/checks.sh" "$dir"
        mapfile -t programs < <(find "$dir" \( -name CMakeFiles -o -name symbols \) -prune -o -name '*.exe' ! -name 'zelk-bad-*' ! -name 'zelk-format-*' -print)
        for windows in 98 ME NT4 2000 XP; do
            "$root/scripts/wincheck.sh" imports "$windows" "${programs[@]}"
        done
        # A stripped program's code is read in the program as linked (symbols/, cmake/windows).
        linked=()
        for exe in "${programs[@]}"; do
            copy=${exe%/*}/symbols/${exe##*/}
            [ -f "$copy" ] && exe=$copy
            linked+=("$exe")
        done
        "$root/scripts/wincheck.sh" processor "${linked[@]}"
        # The formats of the project's own code: the libraries built here and the C++ runtime
        # format through MinGW-w64's printf and libstdc++'s own, which read C99's formats.
        mapfile -t objects < <(find "$dir" -path '*/CMakeFiles/zelk-bad-*' -prune -o -path '*/CMakeFiles/zelk-format-*' -prune -o -name '*.obj' -print)
        "$root/scripts/wincheck.sh" formats "${objects[@]}"
    fi
done
