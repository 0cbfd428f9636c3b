#!/usr/bin/env bash
# The installer's start to its first painted frame, the whole process timed by hyperfine as the
# engine starts it (headless, mode 1, each language), then the language switch's rebuild of every
# page (bench_setup). Build first: scripts/build.sh build/bench -DCMAKE_BUILD_TYPE=Release
#   bench/setup.sh [build folder] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
runs=${2:-60}
installer="$build/setup/pirod-setup"
engine="$build/tools/setupengine/zelk_setup_engine"
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT

# A machine as the engine lays it out; the script ends the run at its first step, when the
# first frame is painted and the wizard would wait for input.
"$engine" --program /bin/true --root "$machine" >/dev/null
echo End > "$machine/end.txt"
unset DISPLAY ZELK_DISPLAY
export ZELK_ROOT="$machine" ZELK_SCRIPT="$machine/end.txt" \
       ZELK_SETTINGS='SetModuleFileName C:\Setup\Setup.exe'
for lang in 0 1 2; do
    echo "== start to first frame, language $lang"
    ZELK_CMDLINE="\"C:\\Setup\\Setup.exe\"\"$lang\"\"1\"" \
        hyperfine -N --style basic --warmup 5 --runs "$runs" "$installer" | sed -n '/Time/,/Range/p'
done
unset ZELK_ROOT ZELK_SCRIPT ZELK_SETTINGS
echo "== language switch"
"$build/bench/bench_setup" --benchmark_filter=LanguageSwitch --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true
