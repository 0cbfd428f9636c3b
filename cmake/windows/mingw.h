// mingw.h - put ahead of every file of the Windows build (cmake/windows/CMakeLists.txt), and
// used nowhere else.
//
// What the target compiler's headers give and MinGW-w64's do not is supplied here. Keep this
// file to such differences: anything else belongs in the sources or in platform/mfc.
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
