// persian.h - Persian sentences (UTF-8) as the library takes them: their code page 1256 spelling,
// read into the library's text encoding by the converter (code 1), and from there into a glyph
// encoding by a further code, as the components' own input paths do.
#pragma once
#include <windows.h>
#include "ccconvrt.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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

// Lines of mixed text as people write them: Persian words, figures with their signs (decimal
// points, thousands separators, fractions, dates, times), brackets and guillemets, Latin words,
// and English-only lines.
inline const char* const kMixedLines[] = {
    "قیمت 12.75 دلار است",
    "جمعیت شهر 1,250 نفر بود",
    "سه چهارم یعنی 3/4",
    "نام (کتاب) است",
    "«کتاب» را بخوان",
    "نسخه [2.5] از {Zelk} و <Setup>",
    "در تاریخ 1385/2/3 (برابر با 2006) نوشته شد",
    "ساعت 12:30-13:45 جلسه داریم",
    "رشد -12.5% و سود +3.0",
    "فایل MP3 با 128kbps (نسخه 2nd) را نصب کنید",
    "(12) و (Zelk) و (کتاب 3.5)",
    "The price is 12.75 (about 1,250 rials).",
    "Windows 95 [beta] <test> {x} costs $3/4",
    "Version 2.5a, 10th of May 1998: (see [1] and {2}).",
    "C:\\Program Files\\Zelk 1.2\\setup.exe",
};

// Lines built from Debian's Persian word list (myspell-fa) around figures, brackets and Latin
// words, every nEvery-th word that code page 1256 can spell; none when the list is missing.
inline std::vector<std::string> WordLines(size_t nEvery)
{
    static const char* const kPatterns[] = {
        "%1 12.75 %2", "%1 (%2) 1,250", "«%1» 3/4 %2", "%1 [Zelk 2.5] %2",
        "The word %1 costs 12.75 (about 1,250) %2", "%1 1385/2/3 (%2)",
    };
    std::vector<std::string> words, lines;
    std::ifstream dic("/usr/share/hunspell/fa.dic");
    std::string line;
    std::getline(dic, line);  // the count
    for (size_t n = 0; std::getline(dic, line); n++) {
        std::string w = Cp1256(line.substr(0, line.find('/')).c_str());
        if (n % nEvery == 0 && !w.empty() && w.find('?') == std::string::npos)
            words.push_back(w);
    }
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        std::string s = kPatterns[(i / 2) % (sizeof(kPatterns) / sizeof(kPatterns[0]))];
        s.replace(s.find("%1"), 2, words[i]);
        s.replace(s.find("%2"), 2, words[i + 1]);
        lines.push_back(s);
    }
    return lines;
}

} // namespace persian
