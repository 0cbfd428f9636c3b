// Windows printf widths over the host's vsnprintf.
#include "winformat.h"

#include <stdio.h>
#include <ctype.h>
#include <string.h>
#include <vector>

namespace zelk {

// Rewrites the length modifiers of a Windows format string into those of the host's C library,
// then formats with vsnprintf. Both formatting functions translate first and pass the arguments on
// untouched, so each rewritten specifier has to read an argument of the size the caller pushed.
// One writes to a caller's buffer, the other returns a string of whatever length is needed.
std::string TranslateFormat(const char* pszFormat)
{
    std::string out;
    const char* p = pszFormat;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        // flags, width, precision
        while (*p && strchr("-+ #0", *p))
            out += *p++;
        while (*p && (isdigit((unsigned char)*p) || *p == '*' || *p == '.'))
            out += *p++;
        // length modifier
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            // "%I64d" becomes "%lld".
            out += "ll";
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            // Dropped without a replacement, because a plain int conversion already reads 32 bits.
            p += 3;
        } else if (p[0] == 'I') {
            out += "z";
            p += 1;
        } else if (p[0] == 'l' && p[1] == 'l') {
            out += "ll";
            p += 2;
        } else if (p[0] == 'l') {
            // Windows long is 32 bits; %lf/%lc/%ls keep their meaning for doubles, %lc and %ls are
            // wide (not used with our 16-bit WCHAR), so only integer conversions drop the 'l'.
            if (p[1] && strchr("fFeEgGaA", p[1]))
                out += 'l';
            // "%08lx" becomes "%08x"; where the host's long is 64 bits, keeping the l would read
            // too wide an argument.
            p += 1;
        } else if (p[0] == 'h' || p[0] == 'L' || p[0] == 'j' || p[0] == 'z' || p[0] == 't') {
            out += *p++;
            if (p[-1] == 'h' && *p == 'h')
                out += *p++;
        }
        // The conversion letter is copied as it is, unless the format ends in mid-specifier.
        if (*p)
            out += *p++;
    }
    return out;
}

int FormatV(char* pszOut, size_t cchOut, const char* pszFormat, va_list args)
{
    std::string fmt = TranslateFormat(pszFormat);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The result is the length of the full text without its terminator, even when cchOut cuts it
    // short.
    return vsnprintf(pszOut, cchOut, fmt.c_str(), args);
#pragma GCC diagnostic pop
}

std::string FormatToString(const char* pszFormat, va_list args)
{
    std::string fmt = TranslateFormat(pszFormat);
    char small[256];
    va_list copy;
    // A va_list can be walked only once, so the first attempt uses a copy and args remains for the
    // second.
    va_copy(copy, args);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = vsnprintf(small, sizeof(small), fmt.c_str(), copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // 255 characters fit beside the terminator; 256 need the second pass.
    if ((size_t)n < sizeof(small))
        return std::string(small, (size_t)n);
    std::vector<char> big((size_t)n + 1);
    vsnprintf(big.data(), big.size(), fmt.c_str(), args);
#pragma GCC diagnostic pop
    return std::string(big.data(), (size_t)n);
}

} // namespace zelk
