// format.h - printf with the Windows C runtime's integer widths, for the framework's sources.
// Internal to platform/mfc.
#pragma once
#ifdef _WIN32
#include <stdarg.h>
#include <stdio.h>
#include <string>

namespace zelk {

// Windows' own C runtime reads its formats as they are.
inline std::string FormatToString(const char* pszFormat, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = _vscprintf(pszFormat, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string s((size_t)n, '\0');
    _vsnprintf(&s[0], (size_t)n, pszFormat, args);
    return s;
}

} // namespace zelk
#else
#include "../win32/kernel/winformat.h"
#endif
