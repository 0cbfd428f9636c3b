// unitext.cpp - Unicode texts through the chart and the converter object.
#include "unitext.h"

#include "chart.h"
#include "ccconvrt.h"

#include <algorithm>
#include <vector>

namespace setupdata {

namespace {

// Filled by LoadChart and read by both code page 1256 functions below, so the whole program shares
// one chart.
chart::Chart g_chart;

// The text passes as a C string both ways: a NUL inside strIn ends the input, and the result stops
// at the first NUL in the buffer.
std::string Convert(const std::string& strIn, int nCode, int nArg, int nFlags)
{
    // No code makes more than a few bytes of one.
    std::vector<char> out(strIn.size() * 8 + 64, '\0');
    g_Convert.Convert(strIn.c_str(), out.data(), nCode, nArg, nFlags, 0, int(out.size()));
    return std::string(out.data());
}

} // namespace

bool LoadChart(const std::string& strPath, std::string* pErrors)
{
    return g_chart.Load(strPath, pErrors);
}

const chart::Chart& Chart()
{
    return g_chart;
}

// Expects well-formed UTF-8, since the lead byte alone sets the length. The bytes D9 8A give n = 2
// and (0x19 << 6) | 0x0A = U+064A.
std::u32string FromUtf8(const std::string& str)
{
    std::u32string out;
    for (size_t i = 0; i < str.size();) {
        unsigned char c = (unsigned char)str[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The size test keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + k < str.size(); ++k)
            u = (u << 6) | ((unsigned char)str[i + k] & 0x3F);
        out += u;
        i += n;
    }
    return out;
}

// The value picks one to four bytes: U+06CC is below 0x800 and becomes DB 8C.
std::string ToUtf8(const std::u32string& str)
{
    std::string out;
    for (char32_t u : str) {
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xF0 | (u >> 18));
            out += char(0x80 | ((u >> 12) & 0x3F));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::u32string Canonical(const std::u32string& str)
{
    // Replaces one for one, so length and positions stay the same.
    std::u32string out = str;
    for (char32_t& u : out)
        if (u == 0x064A || u == 0x0649)
            u = 0x06CC;
    return out;
}

bool ToCp1256(const std::u32string& str, std::string* pOut, std::string* pError)
{
    pOut->clear();
    // Canonical runs first, so all three yeh spellings look up the same row. On failure pOut keeps
    // the bytes converted before the bad character.
    for (char32_t u : Canonical(str)) {
        if (u < 0x80) {
            *pOut += char(u);
            continue;
        }
        const chart::Row* pFound = nullptr;
        // Only rows of a single code point can match, and the first match wins.
        for (const chart::Row& row : g_chart.Rows())
            if (row.ucs.size() == 1 && row.ucs[0] == u) {
                pFound = &row;
                break;
            }
        if (!pFound) {
            char ach[64];
            snprintf(ach, sizeof(ach), "U+%04X has no code page 1256 byte", unsigned(u));
            *pError = ach;
            return false;
        }
        *pOut += char(pFound->cp1256);
    }
    return true;
}

std::u32string FromCp1256(const std::string& str)
{
    std::u32string out;
    for (char ch : str) {
        unsigned char c = (unsigned char)ch;
        // ASCII and bytes without a chart row keep their own number as the code point.
        int r = c < 0x80 ? -1 : g_chart.RowOfCp1256(c);
        out += r < 0 ? char32_t(c) : char32_t(g_chart.Rows()[r].ucs[0]);
    }
    return out;
}

// On failure pOut is left untouched, because the code page bytes go to a local string first.
bool ToGlyphs(const std::string& strUtf8, int nLang, std::string* pOut, std::string* pError)
{
    std::string strCp;
    if (!ToCp1256(FromUtf8(strUtf8), &strCp, pError))
        return false;
    // Code 52's argument picks the digits: 0 the Persian forms, 1 the Arabic ones.
    *pOut = Convert(Convert(strCp, 1, 0, 0), 52, nLang == 1 ? 1 : 0, 0);
    return true;
}

// Reverses byte by byte, which would break the multi-byte sequences of UTF-8.
std::string Reversed(std::string str)
{
    std::reverse(str.begin(), str.end());
    return str;
}

// Compare the result with the Canonical form of the source, as ToGlyphs has already replaced the
// other yehs.
std::u32string FromGlyphs(const std::string& strGlyphs)
{
    return FromCp1256(Convert(Convert(strGlyphs, 77, 1, 0), 38, 0, 0));
}

} // namespace setupdata
