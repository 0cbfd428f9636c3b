// format.h - printf with the Windows C runtime's integer widths, for the framework's sources.
// Internal to platform/mfc.
#pragma once
#ifdef _WIN32
#include <stdarg.h>
#include <stdio.h>
#include <string>

namespace zelk {

// Windows' own C runtime reads its formats as they are. The text is written into a buffer that
// grows until it fits: _vsnprintf answers -1 while it does not, and the counting _vscprintf came
// with Windows XP's runtime.
inline std::string FormatToString(const char* pszFormat, va_list args)
{
    std::string s(256, '\0');
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = _vsnprintf(&s[0], s.size(), pszFormat, copy);
        va_end(copy);
        if (n >= 0) {
            s.resize((size_t)n);
            return s;
        }
        if (s.size() >= ((size_t)1 << 28))   // a format the runtime refuses, not a long text
            return std::string();
        s.resize(s.size() * 2);
    }
}

} // namespace zelk
#else
#include "../win32/kernel/winformat.h"
#endif
