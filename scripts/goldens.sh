#!/usr/bin/env bash
# Draws every kept picture again: each test program whose folder keeps pictures in golden/ runs
# with ZELK_UPDATE_GOLDEN=1 and writes what it draws there. Look at every changed picture before
# committing it; the list of changed files ends the run.
#   scripts/goldens.sh [build folder]     (default build/normal)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/normal}
cmake --build "$build" -j 4
status=0
for dir in "$root"/tests/*/golden "$root"/tests/*/*/golden; do
    [ -d "$dir" ] || continue
    rel=${dir#"$root"/tests/}
    rel=${rel%/golden}
    program="$build/tests/test_${rel//\//_}"
    echo "== $(basename "$program")"
    if ! ZELK_UPDATE_GOLDEN=1 "$program" >"$build/goldens-${rel//\//_}.log" 2>&1; then
        echo "   failures besides the pictures: see $build/goldens-${rel//\//_}.log"
        status=1
    fi
done
git -C "$root" status --short -- 'tests/*/golden/*' 'tests/*/*/golden/*'
exit $status
