#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test suite twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Between the two, builds the Windows programs
# for both architectures with MinGW-w64 (scripts/winbuild.sh) and runs the x86_64 ones under Wine
# beside the Linux build (tests/wine/). Fails on any failure.
#   scripts/test.sh            all of it
#   scripts/test.sh --quick    the normal build and its tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each step is a phase; the run ends with the wall, user and system time of each.
source "$root/scripts/phases.sh"

phase "set-up" "$root/scripts/setup.sh"

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
jobs=$(nproc)
# ctest starts the tests it knows to be longest first; a new build folder knows none, so it is
# given the longest of a past run (tests/slowest.txt), which a run's own times then replace.
tests() {
    local dir=$1 known=$1/Testing/Temporary/CTestCostData.txt
    if [ ! -f "$known" ]; then
        mkdir -p "${known%/*}"
        awk '!/^#/ { print $1, 1, $2 }' "$root/tests/slowest.txt" >"$known"
    fi
    ctest -j "$jobs" --output-on-failure --timeout 600 --test-dir "$dir"
}

if [ "${1:-}" = "--quick" ]; then
    phase "build normal" "$root/scripts/build.sh" normal
    phase "test normal" tests "$root/build/normal"
    exit 0
fi

# The Windows image libraries are built beside the normal build and its tests, at a lower priority:
# on a new machine most of their time is fetching sources and configuring, one process at a time.
for arch in i686 x86_64; do
    phase_beside phase "Windows libraries, $arch" nice -n 10 "$root/scripts/winlibs.sh" "$arch"
done
# So are the conformance files' sources: fetching them is mostly waiting for the network.
phase_beside phase "Wine sources" nice -n 10 "$root/scripts/winesrc.sh"
phase "build normal" "$root/scripts/build.sh" normal
phase "test normal" tests "$root/build/normal"
phase_join
phase "build Windows" "$root/scripts/winbuild.sh" --host "$root/build/normal"
# The Wine phases mostly wait for the screen to settle: they run beside the sanitizer build, which
# yields the processor to them (nice).
wine_phases() {
    phase "Wine: internet" "$root/tests/wine/inet.sh"
    phase "Wine: installer" "$root/tests/wine/run.sh"
    phase "Wine: demonstration" "$root/tests/wine/demo.sh"
    phase "Wine: pictures saved in place" "$root/tests/wine/images.sh"
    phase "Wine: foreign names in the file list" "$root/tests/wine/names.sh"
}
phase_beside wine_phases
# Windows' conformance files against the platform subset (tests/conformance/run.py).
phase_beside phase "conformance" "$root/scripts/conformance.sh"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase "build sanitize" nice -n 10 "$root/scripts/build.sh" sanitize
phase_join
phase "test sanitize" tests "$root/build/sanitize"
