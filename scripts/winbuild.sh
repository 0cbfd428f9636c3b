#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64: the generators run natively first (in the host
# build folder), then platform/mfc, lib/, setup/ and demo/ are cross-built for each architecture
# against the real Windows headers and import libraries, and the i686 programs' imports are checked
# against what Windows XP exports (scripts/winimports.sh). See docs/decisions/windows-build.md.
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
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The generators' output: encoding tables, fonts, the installer's texts and skins.
[ -f "$host/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_BENCHMARKS=OFF >/dev/null
cmake --build "$host" -j "$(nproc)" --target zelk_data zelk_setup_data

for arch in "${arches[@]}"; do
    echo "== Windows build, $arch"
    libs=$("$root/scripts/winlibs.sh" "$arch")
    dir=$root/build/windows-$arch
    cmake -S "$root/cmake/windows" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$arch-w64-mingw32.cmake" \
        -DZELK_HOST_BUILD="$(cd "$host" && pwd)" -DZELK_WINLIBS="$libs" "${launcher[@]}" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
    # The system's target is 32-bit Windows from Windows XP on: its programs may call nothing else.
    if [ "$arch" = i686 ]; then
        find "$dir" -name CMakeFiles -prune -o -name '*.exe' -print0 | xargs -0 "$root/scripts/winimports.sh"
    fi
done
