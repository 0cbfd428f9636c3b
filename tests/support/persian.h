// persian.h - Persian sentences (UTF-8) as the library takes them: their code page 1256 spelling,
// read into the library's text encoding by the converter (code 1), and from there into a glyph
// encoding by a further code, as the components' own input paths do.
#pragma once
#include <windows.h>
#include "ccconvrt.h"

#include <cstring>
#include <string>

namespace persian {

// The code page 1256 bytes of a UTF-8 text; Persian yeh is the code page's yeh.
inline std::string Cp1256(const char* pszUtf8)
{
    std::u16string w;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszUtf8); *p;) {
        unsigned u = *p++;
        if (u >= 0xC0) {
            int n = u >= 0xE0 ? 2 : 1;
            u &= n == 2 ? 0x0F : 0x1F;
            while (n-- && *p)
                u = (u << 6) | (*p++ & 0x3F);
        }
        w.push_back(char16_t(u == 0x06CC ? 0x064A : u));
    }
    std::string cp(w.size() * 2 + 1, '\0');
    int n = WideCharToMultiByte(1256, 0, reinterpret_cast<const WCHAR*>(w.c_str()), int(w.size()), &cp[0],
                                int(cp.size()), NULL, NULL);
    cp.resize(size_t(n > 0 ? n : 0));
    return cp;
}

// A text through the global converter.
inline std::string Convert(const std::string& s, int nCode, int nArg = 0)
{
    std::string out(s.size() * 4 + 16, '\0');
    g_Convert.Convert(s.c_str(), &out[0], nCode, nArg, 0, 0, int(out.size()));
    out.resize(strlen(out.c_str()));
    return out;
}

// A UTF-8 text in the library's text encoding (what the editor keeps, reading order).
inline std::string Text(const char* pszUtf8) { return Convert(Cp1256(pszUtf8), 1); }

// A UTF-8 text as the screen's glyphs in reading order (code 52: labels and the view).
inline std::string ScreenGlyphs(const char* pszUtf8) { return Convert(Text(pszUtf8), 52); }

// A UTF-8 text as the printer's glyphs in reading order (code 46 with its language-1 option).
inline std::string PrintGlyphs(const char* pszUtf8) { return Convert(Text(pszUtf8), 46, 1); }

} // namespace persian
