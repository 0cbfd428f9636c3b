# Cross build for Windows, i686 (mingw-w64.cmake). The code runs on the processors of the oldest
# Windows the programs start on, Windows 2000 (a Pentium): none of the Pentium Pro's or later
# instructions (cmov, fcomi, MMX, SSE), tuned for today's processors. The image libraries built
# with this file (scripts/winlibs.sh) get the same; docs/decisions/windows-build.md.
set(ZELK_MINGW_ARCH i686)
set(CMAKE_C_FLAGS_INIT "-march=i586 -mtune=generic")
set(CMAKE_CXX_FLAGS_INIT "-march=i586 -mtune=generic")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
