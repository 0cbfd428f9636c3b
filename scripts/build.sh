#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [cmake options...] [-- targets...]
# (every target unless some are named). DIR "normal" or "sanitize" is the README commands' build of
# that name (build/normal, build/sanitize) with their one set of options, so that scripts/run.sh
# and scripts/test.sh share every object of build/normal (docs/decisions/build.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
# No debug information but the sanitizer build's line tables, the tests' own sources less optimised
# than the library and joined in batches. The sanitizer build is compiled by clang, the normal one
# (and the Windows programs) by gcc: clang compiles it in half the processor time, and the
# library passes two compilers' checks (docs/decisions/build.md).
readme=(-DZELK_BENCHMARKS=OFF -DZELK_DEBUG_INFO=OFF -DZELK_TEST_UNITY_BATCH=64)
case $dir in
    normal) dir=$root/build/normal; options=("${readme[@]}" -DZELK_TEST_OPTIMIZE=-O1) ;;
    sanitize) dir=$root/build/sanitize
              options=("${readme[@]}" -DZELK_SANITIZE=ON -DZELK_TEST_OPTIMIZE=-O0
                       -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
              # A folder another compiler configured is configured afresh: CMake would drop
              # the options below with the cache it deletes for a new compiler.
              grep -qs '^CMAKE_CXX_COMPILER:.*clang++$' "$dir/CMakeCache.txt" ||
                  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" ;;
    *) options=() ;;
esac
# The compiler cache finds a source's headers in the compiler's own list of them (depend mode), not
# by running the preprocessor first: with an empty cache, as on a new machine, that run was a sixth
# more processor time for each source that does not take a precompiled header.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ $# -eq 0 ] || shift
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}
