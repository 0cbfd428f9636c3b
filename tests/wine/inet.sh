#!/usr/bin/env bash
# Sends the same HTTP requests through the internet classes on Linux (libcurl) and under Wine
# (WinINet, zelk-inet.exe of the Windows build, under code pages 1252 and 1256) to a server on this
# machine's loopback, and compares what a caller sees. Fails on any difference.
#   tests/wine/inet.sh [HOST_BUILD] [WINDOWS_BUILD]   (build/normal, the Windows build of common.sh)
source "$(dirname "$0")/common.sh"
work=$root/build/wine/inet
rm -rf "$work"
mkdir -p "$work/www"

g++ -std=c++17 -funsigned-char -I"$root/platform/mfc" -I"$root/platform/win32" -I"$root/platform/host" \
    "$root/tests/wine/inet_probe.cc" "$host/platform/mfc/libplatform_mfc.a" "$host/platform/win32/libplatform_win32.a" \
    "$host/platform/host/libplatform_host.a" -lpng -lz -lfreetype -lharfbuzz -ldl -lpthread -o "$work/inet-linux"

# A text, a body of 64 KB, a missing file, a redirect (the server answers a folder without its
# slash with one), and a port nobody listens on.
echo "hello from loopback" > "$work/www/hello.txt"
mkdir -p "$work/www/folder"
echo "inside" > "$work/www/folder/index.html"
head -c 65536 /dev/urandom | base64 > "$work/www/large.txt"
port=$((20000 + RANDOM % 20000))
(cd "$work/www" && exec python3 -m http.server "$port" --bind 127.0.0.1 >"$work/server.log" 2>&1) &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" && break
    sleep 0.2
done

wine_ready
copy_prefix
fail=0
for cp in 1252 1256; do
    (
        code_page $cp
        check_code_page $cp
        failed=0
        for path in "$port/hello.txt" "$port/large.txt" "$port/missing" "$port/folder" "1/nobody"; do
            url=http://127.0.0.1:$path
            "$work/inet-linux" "$url" > "$work/linux.out"
            wine "$win/zelk-inet.exe" "$url" > "$work/wine.out" 2>/dev/null || true
            if cmp -s "$work/linux.out" "$work/wine.out"; then
                echo "inet, code page $cp: same answer for $url ($(head -n 1 "$work/linux.out"))"
            else
                echo "inet, code page $cp: answers differ for $url:"
                diff "$work/linux.out" "$work/wine.out" | head -n 10
                failed=1
            fi
        done
        end_wine
        exit $failed
    ) || fail=1
done
exit $fail
