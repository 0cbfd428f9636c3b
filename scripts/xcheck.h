// xcheck.h - put ahead of every file by scripts/xcheck.sh, and used nowhere else.
//
// The check compiles the system's sources with the MinGW-w64 cross-compiler against its own
// windows.h. What the target compiler's headers give and MinGW-w64's do not is supplied here, so
// that a failure of the check is a real clash and never one of these known differences. Keep
// this file to such differences: anything else belongs in the sources or in platform/mfc.
#pragma once

// min and max: the target compiler's windows.h defines them (unless NOMINMAX is defined) for C++
// as well as C; MinGW-w64's only for C. They are the same function templates as in the project's
// own windef.h, since macros would break the C++ library included after windows.h.
#if defined(__cplusplus) && !defined(NOMINMAX)
#include <type_traits>
template <class A, class B>
constexpr typename std::common_type<A, B>::type max(A a, B b) { return (a > b) ? a : b; }
template <class A, class B>
constexpr typename std::common_type<A, B>::type min(A a, B b) { return (a < b) ? a : b; }
#endif

// The headers of the libraries the system calls (zlib, libpng, libjpeg, libtiff, OpenJPEG) are
// Debian's, configured for Linux. libjpeg configured for Windows takes `boolean` from the RPC
// headers that windows.h includes, instead of declaring an int of that name that clashes with it.
#define HAVE_BOOLEAN
