#!/usr/bin/env bash
# Runs the x86_64 demonstration program under Wine (on a virtual X screen of 1024x768) and the
# Linux build (headless, driven by a script), photographs the screen on both, closes the dialog
# with Escape, and compares (tests/wine/demo.py). Fails if the program's own painting differs,
# if a difference is left unexplained, or if either run does not end with exit code 0.
#   tests/wine/demo.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, build/windows-x86_64)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/demo
rm -rf "$work"
mkdir -p "$work"

wine_ready
# The program finds its fonts in "fonts" beside its own folder, as in the build tree; the
# driver starts programs in C:\Setup.
demo=$WINEPREFIX/drive_c/Demo
rm -rf "$demo"
mkdir -p "$demo/demo" "$demo/fonts" "$WINEPREFIX/drive_c/Setup"
cp "$host"/fonts/* "$demo/fonts/"
cp "$win/demo/zelk-demo.exe" "$demo/demo/"

# Wine: the picture is taken once the dialog is on the screen and drawn (the driver's Start waits
# for both) and has had a second more to paint.
cat > "$work/wine.script" <<EOF
Start C:\Demo\demo\zelk-demo.exe
Wait 1000
Screenshot Z:$work/wine.bmp
Key 27
End 10
EOF
virtual_screen
wine "$driver" < "$work/wine.script" > "$work/wine.txt" 2>&1 || true

# Linux: the same steps on the virtual clock; the dialog's end ends the program.
cat > "$work/linux.script" <<'EOF'
SetScreenSize 1024 768
Wait 1000
Screenshot linux.png
Key VK_ESCAPE
EOF
rc=0
env -u DISPLAY ZELK_ROOT="$work/machine" ZELK_SCRIPT="$work/linux.script" "$host/demo/zelk-demo" > "$work/linux.txt" 2>&1 || rc=$?

fail=0
tr -d '\r' < "$work/wine.txt" | grep -qx 'exit 0' || { echo "demo: under Wine the program did not end with 0:"; cat "$work/wine.txt"; fail=1; }
[ "$rc" = 0 ] || { echo "demo: on Linux the program ended with $rc:"; cat "$work/linux.txt"; fail=1; }
if [ -f "$work/wine.bmp" ] && [ -f "$work/linux.png" ]; then
    python3 "$root/tests/wine/demo.py" "$work/wine.bmp" "$work/linux.png" "$work/wine.png" | tee "$work/results.txt" || fail=1
else
    echo "demo: a screenshot is missing"
    fail=1
fi
exit $fail
