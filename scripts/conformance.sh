#!/usr/bin/env bash
# Builds Windows' conformance files against the platform subset and runs them
# (tests/conformance/run.py tells what passes and what fails).
#   scripts/conformance.sh [--build DIR] [run.py options: --update, --only FILE..., --jobs N, --table F]
# DIR (default build/normal) is a configured build; the source package comes from scripts/winesrc.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/normal
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi
wine=$("$root/scripts/winesrc.sh")
cmake -S "$root" -B "$build" -DZELK_WINE_SOURCE="$wine" >/dev/null
cmake --build "$build" --target conformance -j "$(nproc)"
# A function the expectations call outside the subset must be one the system never calls.
"$root/tests/conformance/calls.sh" --stubs
exec python3 "$root/tests/conformance/run.py" "$build/tests/conformance/bin" --wine "$wine" "$@"
