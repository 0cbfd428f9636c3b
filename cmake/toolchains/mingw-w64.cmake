# Cross build for Windows with Debian's MinGW-w64, the win32-thread variant: its runtime calls only
# what Windows XP's system libraries export (the posix-thread variant's thread library imports
# GetTickCount64, which Windows Vista brought), at the price of std::thread and std::mutex, which
# the programs do not use. Included by the toolchain file of each architecture, which sets
# ZELK_MINGW_ARCH first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ZELK_MINGW_ARCH})
set(CMAKE_C_COMPILER ${ZELK_MINGW_ARCH}-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZELK_MINGW_ARCH}-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER ${ZELK_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZELK_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
