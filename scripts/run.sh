#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the main program: the installer when it is built,
# until then the demonstration of what is built. A display is used when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/normal" -DZELK_BENCHMARKS=OFF
bin="$root/build/normal"
if [ -x "$bin/setup/pirod-setup" ]; then
    exec "$bin/setup/pirod-setup" "$@"
fi
exec "$bin/demo/zelk-demo" "$@"
