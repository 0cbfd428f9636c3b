#!/usr/bin/env bash
# Runs the demonstration program of the Windows build under Wine (on a virtual X screen of
# 1024x768, under code pages 1252 and 1256) and the Linux build (headless, driven by a script),
# photographs the screen on both, closes the dialog with Escape, and compares (tests/wine/demo.py).
# Fails if the program's own painting differs, if a difference is left unexplained, or if either
# run does not end with exit code 0.
#   tests/wine/demo.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, the Windows build of common.sh)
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
copy_prefix

# Wine: the picture is taken once the dialog is on the screen and drawn (the driver's Start waits
# for both) and has had a second more to paint.
for cp in 1252 1256; do
    cat > "$work/wine-cp$cp.script" <<EOF
Start C:\Demo\demo\zelk-demo.exe
Wait 1000
Screenshot Z:$work/wine-cp$cp.bmp
Key 27
End 10
EOF
    (
        code_page $cp
        virtual_screen "demo-cp$cp"
        wine "$driver" < "$work/wine-cp$cp.script" > "$work/wine-cp$cp.txt" 2>&1 || true
        end_wine
    )
done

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
[ "$rc" = 0 ] || { echo "demo: on Linux the program ended with $rc:"; cat "$work/linux.txt"; fail=1; }
for cp in 1252 1256; do
    said=$(tr -d '\r' < "$work/wine-cp$cp.txt")
    grep -qx "code page $cp" <<<"$said" || { echo "demo: not run under code page $cp:"; echo "$said"; fail=1; }
    grep -qx 'exit 0' <<<"$said" || { echo "demo: under Wine, code page $cp, the program did not end with 0:"; echo "$said"; fail=1; }
    if [ -f "$work/wine-cp$cp.bmp" ] && [ -f "$work/linux.png" ]; then
        echo "== code page $cp"
        python3 "$root/tests/wine/demo.py" "$work/wine-cp$cp.bmp" "$work/linux.png" "$work/wine-cp$cp.png" |
            tee "$work/results-cp$cp.txt" || fail=1
    else
        echo "demo: a screenshot is missing (code page $cp)"
        fail=1
    fi
done
exit $fail
