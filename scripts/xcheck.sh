#!/usr/bin/env bash
# Checks that the system's sources compile unchanged against the real Windows headers: every
# source file of lib/ and setup/, the generated tables and each public header of platform/mfc are
# compiled (syntax only) by the 32-bit MinGW-w64 cross-compiler, against its own windows.h and the
# project's MFC headers. See docs/decisions/xcheck.md.
#   scripts/xcheck.sh [BUILD_DIR]   BUILD_DIR holds the generated headers (default build/normal)
# Fails naming each failing file and its first error. XCHECK_JOBS sets the parallel compiles.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/normal}" && pwd)
jobs=${XCHECK_JOBS:-$(nproc)}
start=$(date +%s)

# The posix-thread variant: its C++ library is the whole one (threads and mutexes included).
cxx=i686-w64-mingw32-g++-posix
cc=i686-w64-mingw32-gcc-posix
command -v "$cxx" >/dev/null || { echo "xcheck: $cxx is missing (scripts/setup.sh installs it)" >&2; exit 1; }
[ -d "$build/generated" ] || { echo "xcheck: no generated headers in $build: build it first" >&2; exit 1; }

work=$build/xcheck
rm -rf "$work"
mkdir -p "$work/include" "$work/log"

# The headers of the libraries the system calls, and only those: the Linux system headers beside
# them in /usr/include must not stand in for what the cross-compiler lacks.
for pkg in zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libopenjp2-7-dev; do
    dpkg -L "$pkg" | grep -E '^/usr/include/.*\.h$' | while read -r h; do ln -sf "$h" "$work/include/"; done
done

flags=(-fsyntax-only -w -fmax-errors=1 -funsigned-char -include "$root/scripts/xcheck.h"
       -I"$root/platform/mfc")
while read -r d; do flags+=(-I"$d"); done < <(find "$root/lib" "$root/setup" "$build/generated" -type d | sort)
flags+=(-I"$work/include")

# One line per file: its path, then the compile command's language options.
{
    (cd "$root" && find lib setup -name '*.cpp' | sort) | sed "s|^|$root/|; s|\$| c++|"
    (cd "$root" && find lib setup -name '*.c' | sort) | sed "s|^|$root/|; s|\$| c|"
    find "$build/generated" -name '*.cpp' | sort | sed 's|$| c++|'
    find "$root/platform/mfc" -maxdepth 1 -name '*.h' | sort | sed 's|$| header|'
} > "$work/files"

compile_one() {
    local file=$1 kind=$2 log
    log=$work/log/$(echo "${file#"$root"/}" | tr '/' '_').log
    case $kind in
        c)      "$cc" -std=c11 "${flags[@]}" "$file" ;;
        c++)    "$cxx" -std=c++17 "${flags[@]}" "$file" ;;
        header) echo "#include <$(basename "$file")>" | "$cxx" -std=c++17 "${flags[@]}" -x c++ - ;;
    esac >"$log" 2>&1 || echo "$file" >>"$work/failed"
}
export -f compile_one
export root work cxx cc
export XCHECK_FLAGS
XCHECK_FLAGS=$(printf '%q ' "${flags[@]}")
export XCHECK_FLAGS

xargs -P "$jobs" -L 1 bash -c 'eval "flags=($XCHECK_FLAGS)"; compile_one "$@"' _ < "$work/files"

count=$(wc -l < "$work/files")
took=$(( $(date +%s) - start ))
if [ -s "$work/failed" ]; then
    sort "$work/failed" | while read -r f; do
        echo "xcheck: FAILED ${f#"$root"/}"
        head -n 25 "$work/log/$(echo "${f#"$root"/}" | tr '/' '_').log" | sed 's/^/    /'
    done
    echo "xcheck: $(wc -l < "$work/failed") of $count files failed (${took}s)"
    exit 1
fi
echo "xcheck: $count files compile against the MinGW-w64 Windows headers (${took}s)"
