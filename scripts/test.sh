#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test suite twice: a normal build and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Between the two, builds the Windows programs
# for both architectures with MinGW-w64 (scripts/winbuild.sh) and runs the i686 ones, the ones the
# system ships, under 32-bit Wine beside the Linux build (tests/wine/). Fails on any failure.
# Where the machine cannot run 32-bit programs, the set-up says so and the Wine phases run the
# x86_64 programs instead, which a line under the table of phases says.
#   scripts/test.sh            all of it
#   scripts/test.sh --quick    the normal build and its tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each step is a phase; the run ends with the wall, user and system time of each.
source "$root/scripts/phases.sh"

if [ "${1:-}" = "--quick" ]; then
    phase "set-up" "$root/scripts/setup.sh"
else
    # 32-bit Wine too: exit 3 where this machine cannot run 32-bit programs, an answer and not a
    # failure (the lead engineer's decision): the Wine phases then run the x86_64 programs.
    rc=0
    export ZELK_I386_NOTE=$(mktemp)
    phase --answer 3 "set-up" "$root/scripts/setup.sh" --wine32 || rc=$?
    case $rc in
        0) export ZELK_WINE_ARCH=i686 ;;
        3) export ZELK_WINE_ARCH=x86_64
           phase_note "i686 programs: not run (this machine cannot run 32-bit programs: $(cat "$ZELK_I386_NOTE"));" \
               "the Wine phases ran the x86_64 programs" ;;
        *) exit "$rc" ;;
    esac
    rm -f "$ZELK_I386_NOTE"
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
jobs=$(nproc)
# ctest starts the tests it knows to be longest first; a new build folder knows none, so it is
# given the longest of a past run (tests/slowest.txt), which a run's own times then replace.
# tests DIR [NICENESS]
tests() {
    local dir=$1 niceness=${2:-0} known=$1/Testing/Temporary/CTestCostData.txt
    if [ ! -f "$known" ]; then
        mkdir -p "${known%/*}"
        awk '!/^#/ { print $1, 1, $2 }' "$root/tests/slowest.txt" >"$known"
    fi
    nice -n "$niceness" ctest -j "$jobs" --output-on-failure --timeout 600 --test-dir "$dir"
}

if [ "${1:-}" = "--quick" ]; then
    phase "build normal" "$root/scripts/build.sh" normal
    phase "test normal" tests "$root/build/normal"
    exit 0
fi

# Every phase that need not wait runs beside the others, at a priority by how soon its result is
# needed, so that a small machine's processors are never idle while anything is left to do.
# The Windows image libraries and runtimes: on a new machine most of their time is fetching sources
# and configure scripts, one process at a time.
for arch in i686 x86_64; do
    phase_beside -g libs phase "Windows libraries, $arch" nice -n 10 "$root/scripts/winlibs.sh" "$arch"
done
# So are the conformance files' sources: fetching them is mostly waiting for the network.
phase_beside -g libs phase "Wine sources" nice -n 10 "$root/scripts/winesrc.sh"
phase "build normal" "$root/scripts/build.sh" normal
# The sanitizer build takes what the rest leaves of the processors until its tests are due.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
phase_beside -g sanitize phase "build sanitize" nice -n 15 "$root/scripts/build.sh" sanitize
phase "test normal" tests "$root/build/normal"
phase_join libs
phase "build Windows" "$root/scripts/winbuild.sh" --host "$root/build/normal"
# The Wine phases mostly wait for the screen to settle: what runs beside them yields the processor
# to them (nice).
wine_phases() {
    phase "Wine: internet" "$root/tests/wine/inet.sh"
    phase "Wine: installer" "$root/tests/wine/run.sh"
    phase "Wine: demonstration" "$root/tests/wine/demo.sh"
    phase "Wine: pictures saved in place" "$root/tests/wine/images.sh"
    phase "Wine: foreign names in the file list" "$root/tests/wine/names.sh"
    phase "Wine: files longer than the editor holds" "$root/tests/wine/large.sh"
}
phase_beside -g wine wine_phases
# Windows' conformance files against the platform subset (tests/conformance/run.py).
phase_beside -g wine phase "conformance" "$root/scripts/conformance.sh"
phase_join sanitize
phase "test sanitize" tests "$root/build/sanitize" 10
phase_join wine
