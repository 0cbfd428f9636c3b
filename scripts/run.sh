#!/usr/bin/env bash
# Sets up what is missing, builds (the installer's data are generated with it), lays out an
# emulated machine under build/run/machine with the stand-in install engine, and starts the
# installer there as the engine would: mode 1, English. With a display it opens in a window;
# without one it runs a scripted first installation that photographs every page it passes
# (build/run/shots) and prints the registry keys it leaves. Arguments go to the engine, e.g.
#   scripts/run.sh --cmdline '"C:\Setup\Setup.exe""0""2"'      (maintenance, language 0)
# and then, without a display, the start page is photographed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The installer and the engine, and the data they read: not the tests.
"$root/scripts/build.sh" normal -- pirod-setup zelk_setup_engine
engine="$root/build/normal/tools/setupengine/zelk_setup_engine"
run="$root/build/run"
# A fresh machine each run; pictures are kept until a headless run takes one of the same name.
rm -rf "$run/machine"
mkdir -p "$run/machine" "$run/shots"

if [ -n "${DISPLAY:-}" ]; then
    export ZELK_DISPLAY=sdl
    exec "$engine" --root "$run/machine" "$@"
fi

unset ZELK_DISPLAY
# Another command line or machine: the page it starts on, photographed (a --script of the
# caller's own replaces this one).
if [ $# -gt 0 ]; then
    printf 'Wait 100\nScreenshot shots/start.png\nEnd 3\n' > "$run/start.txt"
    "$engine" --root "$run/machine" --script "$run/start.txt" "$@" | sed -n '/^exit/,/^\[profile/p' | sed '$d'
    echo "the start page is in $run/shots/start.png"
    exit 0
fi

# The first installation, click by click on the 1024x768 screen: welcome, licence (accepted),
# information, folders, the program group and back, and the commit. Clicks are apart by more
# than the double-click time.
cat > "$run/first-installation.txt" <<'EOF'
SetScreenSize 1024 768
Wait 100
Screenshot shots/page0-welcome.png
Click 568 640
Wait 600
Click 500 574
Wait 600
Screenshot shots/page1-licence.png
Click 614 640
Wait 600
Screenshot shots/page2-information.png
Click 614 640
Wait 600
Screenshot shots/page3-folders.png
Click 391 429
Wait 600
Screenshot shots/page4-program-group.png
Click 456 640
Wait 600
Click 614 640
Wait 600
End 3
EOF
"$engine" --root "$run/machine" --script "$run/first-installation.txt" |
    sed -n '/^exit/,/^\[profile/p' | sed '$d'
echo "pages photographed in $run/shots:"
ls "$run/shots"
