#!/usr/bin/env bash
# Builds the libFuzzer program with clang (build/fuzz) and runs one entry point for a while.
#   scripts/fuzz.sh --list                  the entry points
#   scripts/fuzz.sh TARGET [SECONDS] [...]  fuzz TARGET (default 120 s); further arguments go to
#                                           libFuzzer
# The corpus grows in build/fuzz/corpus/TARGET, seeded with the target's kept regressions and
# with files of Debian packages of the right kind; inputs that crash, hang or run out of memory
# land in build/fuzz/findings/TARGET. See docs/decisions/fuzzing.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=$root/build/fuzz
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZELK_FUZZ=ON -DZELK_TESTS=OFF -DZELK_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$dir" -j3 --target zelk-fuzz >/dev/null
if [ "${1:-}" = "--list" ] || [ $# -eq 0 ]; then
    ZELK_FUZZ_TARGET= "$dir/fuzz/zelk-fuzz" 2>&1 | head -1 || true
    exit 0
fi
target=$1
seconds=${2:-120}
shift $(( $# >= 2 ? 2 : 1 ))

corpus=$dir/corpus/$target
findings=$dir/findings/$target
mkdir -p "$corpus" "$findings"
seed() {   # seed FIND-ARGS...: small files of Debian packages
    find /usr/libexec/installed-tests/gdk-pixbuf /usr/share/wine/fonts /usr/share/hunspell "$@" \
        -type f -size -64k 2>/dev/null | head -200 | while read -r f; do cp -n "$f" "$corpus/" 2>/dev/null || true; done
}
case $target in
    image_bmp) seed -iname '*.bmp' ;;
    image_gif) seed -iname '*.gif' ;;
    image_jpg) seed -iname '*.jp*g' ;;
    image_png) seed -iname '*.png' ;;
    image_ico) seed -iname '*.ico' ;;
    image_tif) seed -iname '*.tif*' ;;
    image_tga) seed -iname '*.tga' ;;
    image_pnm) seed \( -iname '*.p?m' -o -iname '*.pnm' \) ;;
    image_any) seed \( -iname '*.bmp' -o -iname '*.ico' -o -iname '*.tga' -o -iname '*.gif' \) ;;
    font_file) seed -iname '*.fon' ;;
    convert_string|convert_file|tokenizer) seed -iname '*.aff' ;;
esac
regressions=$root/tests/fuzz/regressions/$target
[ -d "$regressions" ] && cp -n "$regressions"/* "$corpus/" 2>/dev/null || true

ZELK_FUZZ_TARGET=$target \
ASAN_OPTIONS=abort_on_error=1:allocator_may_return_null=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/fuzz/zelk-fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus"
