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
    # test-only: JPEG files of another program's making, arithmetic-coded among them
    libjpeg-turbo-progs
    # scripts
    python3
    # the Windows build (scripts/winbuild.sh): the cross-compilers, the source packages of the
    # libraries it links (scripts/winlibs.sh), the sources of the i686 runtimes it builds for the
    # Pentium (GCC's, in gcc-12-source; MinGW-w64's C runtime comes by apt-get source); Wine
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 dpkg-dev gcc-12-source
    wine wine64
)

# scripts/setup.sh --fuzz: also clang and its fuzzing runtime, for scripts/fuzz.sh only.
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The Windows build compiles the image libraries from Debian's source packages of this release:
# its source index must be known to apt (the release and its updates: the security archive's
# pool is not reachable from every machine).
src_list=/etc/apt/sources.list.d/zelk-debian-src.sources
need_update=""
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
        "Suites: $codename $codename-updates" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$src_list" >/dev/null
    need_update=1
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    [ -n "$need_update" ] && $SUDO apt-get update -qq
    exit 0
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
