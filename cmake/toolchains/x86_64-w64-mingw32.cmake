# Cross build for Windows, x86_64 (mingw-w64.cmake).
set(ZELK_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
