#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing. Quiet and quick when all
# are present. Usable as root or with sudo.
#   scripts/setup.sh            what builds and runs the system
#   scripts/setup.sh --wine32   also 32-bit Wine, which runs the i686 Windows programs (the ones the
#                               system ships); exits 3, saying why, where this machine cannot run
#                               32-bit programs (and writes the reason, "exit 126, Exec format
#                               error", to the file $ZELK_I386_NOTE where that is set)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    # build (clang and its sanitizer runtimes for the sanitizer build and the fuzzing program)
    g++ cmake ninja-build ccache pkg-config git lld clang libclang-rt-14-dev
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

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Whether the kernel runs 32-bit x86 programs: some have the emulation off, and some virtual
# machines cannot have it. The probe is a 96-byte i386 Linux program that exits with 42.
runs_i386() {
    local probe=$root/build/i386-probe rc=0 said
    mkdir -p "$root/build"
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'\
'\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00'\
'\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'\
'\xbb\x2a\x00\x00\x00\xb8\x01\x00\x00\x00\xcd\x80' >"$probe"
    chmod +x "$probe"
    said=$("$probe" 2>&1) || rc=$?
    rm -f "$probe"
    i386_said="exit $rc${said:+, ${said##*: }}"
    [ "$rc" = 42 ]
}

case ${1:-} in
    --wine32)
        # Debian's 32-bit Wine loader; with it installed, "wine" runs 32-bit Wine for every
        # program, so it is installed only where it runs.
        if ! runs_i386; then
            echo "scripts/setup.sh: this machine cannot run 32-bit programs (an i386 probe program: $i386_said)," \
                "so 32-bit Wine is not installed and the i686 Windows programs, the ones the system ships, cannot run here."
            [ -z "${ZELK_I386_NOTE:-}" ] || echo "$i386_said" >"$ZELK_I386_NOTE"
            "$0"
            exit 3
        fi
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            $SUDO dpkg --add-architecture i386
        fi
        packages+=(wine32:i386)
        ;;
esac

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
