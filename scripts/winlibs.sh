#!/usr/bin/env bash
# Builds the image libraries the system calls (zlib, libpng, libjpeg-turbo, libtiff, OpenJPEG) as
# static libraries for Windows with MinGW-w64, from Debian's own source packages of the versions
# the Linux build uses, with the toolchain file's flags (Debian's MinGW zlib is built for later
# processors than the i686 programs run on). Prints the install prefix.
#   scripts/winlibs.sh i686|x86_64
# What it built is kept under ZELK_WINLIBS_CACHE (default ~/.cache/zelk-winlibs), keyed by the
# architecture, the source versions and this script, so a second run costs nothing and only a new
# machine (or a new version) builds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: winlibs.sh i686|x86_64}
triple=$arch-w64-mingw32
toolchain=$root/cmake/toolchains/$triple.cmake
[ -f "$toolchain" ] || { echo "winlibs: no toolchain for $arch" >&2; exit 1; }

# Source package and the Linux -dev package whose upstream version it must match.
sources=(zlib:zlib1g-dev libpng1.6:libpng-dev libjpeg-turbo:libjpeg62-turbo-dev tiff:libtiff-dev openjpeg2:libopenjp2-7-dev)
upstream() { local v=${1#*:}; echo "${v%-*}"; }
# The newest Debian revision of the source package of the release, with the Linux build's
# upstream version (security updates change only the revision).
source_version() {
    local pkg=$1 dev=$2 want best="" v
    want=$(upstream "$(dpkg-query -W -f '${source:Version}' "$dev")")
    for v in $(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2}'); do
        [ "$(upstream "$v")" = "$want" ] || continue
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    [ -n "$best" ] || { echo "winlibs: no source of $pkg $want (scripts/setup.sh adds Debian's source index)" >&2; return 1; }
    echo "$best"
}
declare -A version
key=$arch
for s in "${sources[@]}"; do
    version[${s%%:*}]=$(source_version "${s%%:*}" "${s#*:}")
    key+="-${s%%:*}_${version[${s%%:*}]}"
done
# The files' contents, not their paths: every clone of the same sources finds the same build.
key+="-$(cat "$0" "$toolchain" "$root/cmake/toolchains/mingw-w64.cmake" | sha1sum | cut -c1-12)"
key=$(echo "$key" | tr ':~+' '___')
cache=${ZELK_WINLIBS_CACHE:-$HOME/.cache/zelk-winlibs}
prefix=$cache/$key
# One build per architecture at a time, in a folder of its own: another run waits for it, then
# finds the libraries made.
mkdir -p "$cache"
exec 9>"$cache/lock-$arch"
flock 9
if [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
fi

rm -rf "$prefix"
mkdir -p "$prefix"
work=$(mktemp -d "$cache/work-$arch.XXXXXX")
log=$work/log
echo "winlibs: building the image libraries for $triple (log: $log)" >&2
zinc=$prefix/include
zlib=$prefix/lib/libz.a

# Every library is built by its own CMake files, static, without programs, tests or documents, at
# Debian's optimisation level (-O2, as the Linux build's libraries), not CMake's Release -O3. Two
# choices keep them to what Windows 2000 has: libtiff reads and writes through the C runtime, not
# its Win32 layer (GetFileSizeEx), and OpenJPEG aligns its blocks itself, not through the
# _aligned_malloc of Windows XP's runtime (docs/decisions/windows-build.md).
common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        -DZLIB_INCLUDE_DIR="$zinc" -DZLIB_LIBRARY="$zlib")
build_one() {
    local src=$1; shift
    local dir
    dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$src-*" | head -n 1)
    cmake -S "$dir" -B "$dir/_build" "${common[@]}" "$@" >>"$log" 2>&1
    cmake --build "$dir/_build" -j "$(nproc)" >>"$log" 2>&1
    cmake --install "$dir/_build" >>"$log" 2>&1
}

(
    cd "$work"
    for s in "${sources[@]}"; do
        pkg=${s%%:*}
        apt-get source -qq "$pkg=${version[$pkg]}" >>"$log" 2>&1 || {
            echo "winlibs: apt-get source $pkg failed; see $log" >&2
            exit 1
        }
    done
) || exit 1

fail() { echo "winlibs: building $1 failed; the end of $log:" >&2; tail -n 30 "$log" >&2; exit 1; }
# zlib's CMake files always add its shared library and examples: only the static library is built,
# and installed by hand under the name the others look for.
zlib_static() {
    local dir
    dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "zlib-*" | head -n 1)
    cmake -S "$dir" -B "$dir/_build" "${common[@]}" >>"$log" 2>&1
    cmake --build "$dir/_build" -j "$(nproc)" --target zlibstatic >>"$log" 2>&1
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$dir/_build/libzlibstatic.a" "$zlib"
    cp "$dir/zlib.h" "$dir/_build/zconf.h" "$zinc/"
}
zlib_static || fail zlib
build_one libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF || fail libpng
build_one libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DREQUIRE_SIMD=OFF || fail libjpeg-turbo
build_one tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
    -Dzlib=ON -Djpeg=ON -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -Dwin32-io=OFF || fail libtiff
build_one openjpeg2 -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF -DBUILD_STATIC_LIBS=ON \
    -DOPJ_HAVE__ALIGNED_MALLOC=OFF || fail openjpeg
touch "$prefix/done"
rm -rf "$work"
echo "$prefix"
