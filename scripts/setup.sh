#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing. Quiet and quick when all
# are present. Usable as root or with sudo.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build ccache pkg-config git lld
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # libraries the system calls
    zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libopenjp2-7-dev
    libfreetype-dev libharfbuzz-dev libcurl4-openssl-dev libsdl2-dev
    # fonts the generators render from
    fonts-dejavu-core fonts-noto-core fonts-liberation2 fonts-wine
    # test-only: other people's fonts, word lists and images; a display for screenshots
    myspell-fa gdk-pixbuf-tests golang-1.19-src xvfb xauth
    # benchmark-only: references to compare with
    libgif-dev libfribidi-dev libnetpbm-dev
    # benchmark-only: whole-process timing (bench/setup.sh)
    hyperfine
    # test-only: the reference decoder of BMP, ICO, TGA and PNM files
    libgdk-pixbuf-2.0-dev
    # scripts
    python3
    # the check against the real Windows headers (scripts/xcheck.sh)
    g++-mingw-w64-i686
)

# scripts/setup.sh --fuzz: also clang and its fuzzing runtime, for scripts/fuzz.sh only.
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
