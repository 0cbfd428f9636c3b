#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test suite twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Between the two, builds the Windows programs
# for both architectures with MinGW-w64 (scripts/winbuild.sh) and runs the x86_64 ones under Wine
# beside the Linux build (tests/wine/). Fails on any failure.
#   scripts/test.sh            both builds
#   scripts/test.sh --quick    the normal build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    echo "== build $dir"
    "$root/scripts/build.sh" "$dir" -DZELK_BENCHMARKS=OFF "$@"
    echo "== test $dir"
    (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout 600)
}

run_suite "$root/build/normal"
echo "== Windows build"
"$root/scripts/winbuild.sh" --host "$root/build/normal"
"$root/tests/wine/inet.sh"
"$root/tests/wine/run.sh"
if [ "${1:-}" != "--quick" ]; then
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_suite "$root/build/sanitize" -DZELK_SANITIZE=ON
fi
