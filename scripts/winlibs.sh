#!/usr/bin/env bash
# Builds the image libraries the system calls (zlib, libpng, libjpeg-turbo, libtiff, OpenJPEG) as
# static libraries for Windows with MinGW-w64, from Debian's own source packages of the versions
# the Linux build uses, with the toolchain file's flags (Debian's MinGW zlib is built for later
# processors than the i686 programs run on). For i686 it also builds for the Pentium what the
# programs link of the C and C++ runtimes (libgcc, libstdc++, MinGW-w64's C runtime), from the
# sources of the installed cross-compiler and C runtime, into PREFIX/runtime. Prints the prefix.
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
# The runtimes' sources: GCC's of the installed cross-compiler (gcc-12-source, whose version the
# compiler's begins with), MinGW-w64's of its installed C runtime.
gcc_source=/usr/src/gcc-12/gcc-12.2.0-dfsg.tar.xz
if [ "$arch" = i686 ]; then
    gcc_version=$(dpkg-query -W -f '${Version}' gcc-12-source)
    case $(dpkg-query -W -f '${Version}' "gcc-mingw-w64-$arch-win32") in
        "$gcc_version"+*) ;;
        *) echo "winlibs: gcc-12-source $gcc_version is not the source of the installed $triple compiler" >&2; exit 1 ;;
    esac
    crt_version=$(dpkg-query -W -f '${Version}' mingw-w64-common)
    key+="-gcc_$gcc_version-mingw-w64_$crt_version"
fi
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

# A failure waits for the runtimes being built beside (below), so that nothing is left writing.
fail() {
    echo "winlibs: building $1 failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    [ -z "${runtimes_pid:-}" ] || wait "$runtimes_pid" || true
    exit 1
}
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
# The C and C++ runtimes of the i686 programs, for the Pentium: Debian's are built for the Pentium
# Pro (cmov, fcomi). libgcc and libgcc_eh are built whole by libgcc's own configure script and
# Makefile, with the options the installed compiler was configured with, against the installed
# compiler. Of libstdc++ and MinGW-w64's C runtime, only the members the programs link that hold
# such instructions in Debian's archives are compiled again, from the same sources with the flags
# their own Makefiles give them, and put in place of Debian's in copies of its archives; their
# configure scripts took some five minutes each on two cores. The programs link them from
# PREFIX/runtime ahead of Debian's (cmake/windows/CMakeLists.txt). A program that comes to link
# another such member fails the processor check (scripts/wincheck.sh), which names the function:
# its source is then added to the lists below. Only the libraries are built, never the compiler.
gcc=$work/gcc-12.2.0
rt=$prefix/runtime
flags="-O2 -march=i586 -mtune=generic"
host=(--host="$triple" --build="$(gcc -dumpmachine)")
# GCC's sources: the target libraries and what their builds read, with Debian's updates from the
# GCC 12 branch (its other changes are to the compiler, the Linux targets and the tests).
gcc_unpack() {
    local log=$1
    tar -xJf "$gcc_source" -C "$work" --exclude='gcc-12.2.0/libstdc++-v3/testsuite/[!M]*' --wildcards \
        'gcc-12.2.0/libstdc++-v3' 'gcc-12.2.0/libgcc' 'gcc-12.2.0/include' 'gcc-12.2.0/config' \
        'gcc-12.2.0/libiberty/cp-demangle.[ch]' 'gcc-12.2.0/gcc/*.h' 'gcc-12.2.0/gcc/mkconfig.sh' \
        'gcc-12.2.0/gcc/config' 'gcc-12.2.0/gcc/BASE-VER' 'gcc-12.2.0/gcc/DATESTAMP' 'gcc-12.2.0/gcc/DEV-PHASE' \
        'gcc-12.2.0/config.guess' 'gcc-12.2.0/config.sub' 'gcc-12.2.0/install-sh' 'gcc-12.2.0/ltmain.sh' \
        'gcc-12.2.0/missing' 'gcc-12.2.0/mkinstalldirs' 'gcc-12.2.0/config-ml.in' 'gcc-12.2.0/move-if-change' \
        'gcc-12.2.0/libtool-ldflags' 'gcc-12.2.0/compile' 'gcc-12.2.0/depcomp' >>"$log" 2>&1 || return 1
    awk '/^--- (a\/src\/|\/dev\/null)/ {
             head = $0; getline to; path = to; sub(/^\+\+\+ b\/src\//, "", path)
             keep = path ~ /^(libstdc\+\+-v3|libgcc|include|libiberty\/cp-demangle)/ &&
                    path !~ /ChangeLog$/ && path !~ /^libstdc\+\+-v3\/(testsuite|doc)\//
             if (keep) { print head; print to }
             next }
         keep' /usr/src/gcc-12/patches/git-updates.diff | patch -d "$gcc" -p2 -s >>"$log" 2>&1 || return 1
}

# libgcc and libgcc_eh. libgcc's build reads the configured compiler's headers (tm.h and what it
# includes), which the installed compiler keeps among its plugin headers; tconfig.h and the
# compiler's flags for libgcc (libgcc.mvars) are written as GCC's build writes them.
libgcc() {
    local log=$1 plugin obj
    plugin=$($triple-gcc-win32 -print-file-name=plugin)/include
    obj=$work/gcc-objdir
    mkdir -p "$obj" "$work/libgcc" && ln -s "$plugin"/* "$obj/" || return 1
    (cd "$obj" && HEADERS="auto-host.h ansidecl.h config/i386/xm-mingw32.h" DEFINES="USED_FOR_TARGET" \
        sh "$gcc/gcc/mkconfig.sh" tconfig.h) || return 1
    printf '%s\n' 'GCC_CFLAGS = -DIN_GCC -DCROSS_DIRECTORY_STRUCTURE -W -Wall -Wwrite-strings -Wcast-qual -Wstrict-prototypes -Wmissing-prototypes -Wold-style-definition' \
        'INHIBIT_LIBC_CFLAGS =' 'TARGET_SYSTEM_ROOT =' 'NO_PIE_CFLAGS =' >"$obj/libgcc.mvars" || return 1
    (cd "$work/libgcc" && "$gcc/libgcc/configure" "${host[@]}" --enable-shared CC="$triple-gcc-win32" CFLAGS="$flags" &&
        make -j "$(nproc)" gcc_objdir="$obj" libgcc.a libgcc_eh.a) >>"$log" 2>&1 || return 1
    cp "$work/libgcc/libgcc.a" "$work/libgcc/libgcc_eh.a" "$rt/" || return 1
}

# Waits while as many compiles run beside as there are processors (each compiler takes hundreds
# of megabytes); their results are taken by waiting for each at the end.
throttle() {
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
}
# Debian's archive ARCHIVE (a file name the compiler finds) copied into PREFIX/runtime with each of
# the OBJECTS (files named as the members they stand for) in the place of its member: where a
# symbol is defined by more than one member, the linker takes the first, so each keeps its place.
# Where members share a name (libmingwex has two of one name, from two sources), the one that
# defines the same symbols is replaced, under a name of its own.
replace_members() {
    local archive=$1 object name count k next spare=$work/ar-$1
    shift
    cp "$($triple-gcc-win32 -print-file-name="$archive")" "$rt/$archive" || return 1
    mkdir -p "$spare" || return 1
    for object in "$@"; do
        name=${object##*/}
        count=$("$triple-ar" t "$rt/$archive" | grep -cxF "$name") || {
            echo "winlibs: $archive has no member $name (the list in this script is not of its version)" >&2
            return 1
        }
        if [ "$count" -eq 1 ]; then
            "$triple-ar" r "$rt/$archive" "$object" || return 1
            continue
        fi
        for ((k = 1; k <= count; k++)); do
            (cd "$spare" && rm -f "$name" && "$triple-ar" xN "$k" "$rt/$archive" "$name") || return 1
            [ "$(defined "$spare/$name")" != "$(defined "$object")" ] || break
        done
        [ "$k" -le "$count" ] || { echo "winlibs: no member $name of $archive defines what $object does" >&2; return 1; }
        next=$("$triple-ar" t "$rt/$archive" | awk -v name="$name" -v k="$k" 'found { print; exit } $0 == name && ++i == k { found = 1 }')
        cp "$object" "$spare/pentium-$name" && "$triple-ar" dN "$k" "$rt/$archive" "$name" &&
            "$triple-ar" r${next:+b} $next "$rt/$archive" "$spare/pentium-$name" || return 1
    done
    "$triple-ranlib" "$rt/$archive"
}
# The global symbols an object defines.
defined() {
    "$triple-nm" -g --defined-only "$1" | awk 'NF == 3 { print $3 }' | sort
}

# libstdc++'s members, by source under libstdc++-v3: the strings, the hash table's rehash policy,
# the red-black tree's step, random_device, and libsupc++'s exception support, type information
# and operator new; the demangler is libiberty's. Compiled with the options of its Makefiles (the
# standard of the source's folder, no implicit templates but where its rule says) against the
# installed headers, the ones every program is compiled with, less the random_device sources
# "rdrand" and "rdseed" (library-internal macros, read by random.cc alone): code gated on cpuid is
# still code a Pentium lacks, and "default" takes rand_s on Windows anyway.
libstdcxx_members=(src/c++11/cow-string-inst.cc src/c++11/string-inst.cc src/c++11/wstring-inst.cc
    src/c++11/hashtable_c++0x.cc src/c++11/random.cc src/c++98/tree.cc libsupc++/eh_alloc.cc
    libsupc++/eh_catch.cc libsupc++/eh_personality.cc libsupc++/eh_terminate.cc libsupc++/new_op.cc
    libsupc++/pbase_type_info.cc libsupc++/vmi_class_type_info.cc)
libstdcxx() {
    local log=$1 src=$gcc/libstdc++-v3 out=$work/libstdc++ source options objects=() pids=() pid
    mkdir -p "$out/include/bits" || return 1
    sed '/^#define _GLIBCXX_X86_RD\(RAND\|SEED\) 1$/d' \
        "$($triple-g++-win32 -print-file-name=include/c++/$triple/bits/c++config.h)" >"$out/include/bits/c++config.h" || return 1
    for source in "${libstdcxx_members[@]}"; do
        case $source in
            src/c++98/*) options=(-std=gnu++98) ;;
            src/c++11/*) options=(-std=gnu++11) ;;
            *) options=() ;;
        esac
        [ "$source" != src/c++11/hashtable_c++0x.cc ] || options+=(-fimplicit-templates)
        objects+=("$out/$(basename "${source%.cc}").o")
        throttle
        # shellcheck disable=SC2086
        "$triple-g++-win32" -I"$out/include" -I"$gcc/libgcc" -I"$src/libsupc++" -fno-implicit-templates \
            -ffunction-sections -fdata-sections $flags "${options[@]}" -c "$src/$source" -o "${objects[-1]}" >>"$log" 2>&1 &
        pids+=($!)
    done
    objects+=("$out/cp-demangle.o")
    throttle
    # shellcheck disable=SC2086
    "$triple-gcc-win32" -I"$gcc/include" -DHAVE_STDLIB_H -DHAVE_STRING_H $flags -DIN_GLIBCPP_V3 \
        -c "$gcc/libiberty/cp-demangle.c" -o "${objects[-1]}" >>"$log" 2>&1 &
    pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid" || return 1; done
    replace_members libstdc++.a "${objects[@]}" >>"$log" 2>&1
}

# MinGW-w64's C runtime: the start-up object, and members of libmingw32, libmingwex and libmsvcrt
# by source under mingw-w64-crt (its own printf and scanf, gdtoa's number conversions, pow, exp,
# ldexp, sqrt, the pseudo-relocations, frexp, mbrtowc, wcrtomb), each with its archive's own
# definitions in its Makefile, and config.h as its configure script writes it.
crt_options=(-DHAVE_CONFIG_H -std=gnu99 -m32 -D_CRTBLD -D_WIN32_WINNT=0x0f00 -D__MSVCRT_VERSION__=0x700 -D__USE_MINGW_ANSI_STDIO=0)
crt_members=(libmingw32.a:crt/pesect.c libmingw32.a:crt/pseudo-reloc.c libmingwex.a:math/x86/exp.c
    libmingwex.a:gdtoa/gdtoa.c libmingwex.a:gdtoa/gethex.c libmingwex.a:gdtoa/hexnan.c libmingwex.a:math/x86/ldexp.c
    libmingwex.a:stdio/mingw_pformat.c libmingwex.a:stdio/mingw_vfscanf.c libmingwex.a:stdio/mingw_vsnprintf.c
    libmingwex.a:gdtoa/misc.c libmingwex.a:math/x86/pow.c libmingwex.a:math/powi.c libmingwex.a:gdtoa/smisc.c
    libmingwex.a:math/sqrt.c libmingwex.a:math/sqrtf.c libmingwex.a:gdtoa/strtodg.c libmingwex.a:gdtoa/strtof.c
    libmingwex.a:stdio/strtof.c libmingwex.a:gdtoa/sum.c libmsvcrt.a:math/frexp.c libmsvcrt.a:misc/mbrtowc.c
    libmsvcrt.a:misc/wcrtomb.c)
crt() {
    local log=$1 src out=$work/crt member archive source lib object pids=() pid
    local -A defines=([libmingw32.a]="-D_SYSCRT=1 -DCRTDLL=1" [libmingwex.a]="" [libmsvcrt.a]="-D__LIBMSVCRT__") objects=()
    (cd "$work" && apt-get source -qq "mingw-w64=$crt_version") >>"$log" 2>&1 || return 1
    src=$(echo "$work"/mingw-w64-*/mingw-w64-crt)
    mkdir -p "$out" || return 1
    printf '#define %s\n' 'HAVE_INTTYPES_H 1' 'HAVE_STDINT_H 1' 'HAVE_STDIO_H 1' 'HAVE_STDLIB_H 1' 'HAVE_STRINGS_H 1' \
        'HAVE_STRING_H 1' 'HAVE_SYS_STAT_H 1' 'HAVE_SYS_TYPES_H 1' 'HAVE_UNISTD_H 1' 'STDC_HEADERS 1' \
        'PACKAGE "mingw-w64-runtime"' 'PACKAGE_NAME "mingw-w64-runtime"' 'PACKAGE_TARNAME "mingw-w64-runtime"' \
        'PACKAGE_VERSION "4.0b"' 'PACKAGE_STRING "mingw-w64-runtime 4.0b"' 'VERSION "4.0b"' \
        'PACKAGE_BUGREPORT "mingw-w64-public@lists.sourceforge.net"' 'PACKAGE_URL ""' '__ENABLE_GLOBBING 0' >"$out/config.h" || return 1
    # The start-up object is compiled as libmingw32's members are.
    # shellcheck disable=SC2086
    "$triple-gcc-win32" -I"$out" -I"$src" -I"$src/include" "${crt_options[@]}" ${defines[libmingw32.a]} $flags \
        -c "$src/crt/crtexe.c" -o "$rt/crt2.o" >>"$log" 2>&1 || return 1
    for member in "${crt_members[@]}"; do
        archive=${member%%:*}
        source=${member#*:}
        lib=${archive%.a}_a
        [ "$lib" != libmsvcrt_a ] || lib=libmsvcrt_common_a
        object=$out/${source%/*}/lib32_${lib}-$(basename "${source%.c}").o
        mkdir -p "${object%/*}" || return 1
        objects[$archive]+=" $object"
        throttle
        # shellcheck disable=SC2086
        "$triple-gcc-win32" -I"$out" -I"$src" -I"$src/include" "${crt_options[@]}" ${defines[$archive]} $flags \
            -c "$src/$source" -o "$object" >>"$log" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || return 1; done
    for archive in "${!objects[@]}"; do
        # shellcheck disable=SC2086
        replace_members "$archive" ${objects[$archive]} >>"$log" 2>&1 || return 1
    done
}

# The three are built side by side, each with its own log, and beside the image libraries: most of
# their time is their configure scripts, which start one process at a time.
runtimes() {
    local part pids=() failed=()
    mkdir -p "$rt" || return 1
    gcc_unpack "$work/log-unpack" || { echo "winlibs: unpacking GCC's sources failed; see $work/log-unpack" >&2; return 1; }
    for part in libgcc libstdcxx crt; do
        "$part" "$work/log-$part" &
        pids+=("$!:$part")
    done
    for part in "${pids[@]}"; do
        wait "${part%%:*}" || failed+=("${part#*:}")
    done
    for part in "${failed[@]}"; do
        echo "winlibs: building the runtime $part failed; the end of $work/log-$part:" >&2
        tail -n 30 "$work/log-$part" >&2
    done
    [ ${#failed[@]} -eq 0 ]
}
if [ "$arch" = i686 ]; then
    echo "winlibs: building the C and C++ runtimes for $triple" >&2
    runtimes &
    runtimes_pid=$!
fi
zlib_static || fail zlib
build_one libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF || fail libpng
build_one libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
    -DREQUIRE_SIMD=OFF || fail libjpeg-turbo
build_one tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
    -Dzlib=ON -Djpeg=ON -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -Dwin32-io=OFF || fail libtiff
build_one openjpeg2 -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF -DBUILD_STATIC_LIBS=ON \
    -DOPJ_HAVE__ALIGNED_MALLOC=OFF || fail openjpeg

if [ "$arch" = i686 ]; then
    wait "$runtimes_pid" || exit 1
fi
touch "$prefix/done"
rm -rf "$work"
echo "$prefix"
