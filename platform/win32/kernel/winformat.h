// winformat.h - printf with the Windows C runtime's integer widths: 'l' means 32 bits (LONG),
// "I64" and "ll" mean 64, "I32" 32, "I" pointer-sized. Internal to the platform.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#include <string>

namespace zelk {

// Rewrites a Windows format into one for the host's vsnprintf. Arguments are not touched.
std::string TranslateFormat(const char* pszFormat);

// vsnprintf over a Windows format; returns what vsnprintf returns.
int FormatV(char* pszOut, size_t cchOut, const char* pszFormat, va_list args);

// The whole formatted text.
std::string FormatToString(const char* pszFormat, va_list args);

} // namespace zelk
