# Cross build for Windows, i686 (mingw-w64.cmake).
set(ZELK_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
