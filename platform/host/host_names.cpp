// Code page tables, UTF-8, folding without case and short names.
#include "host_names.h"
#include "host_system.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace host {
namespace {

// 0x80-0xFF of code page 1256; 0x00-0x7F are ASCII.
const WCHAR kCp1256High[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// 0x80-0x9F of code page 1252 (0xA0-0xFF equal Latin-1); undefined bytes map to the same
// control code point, as Windows does.
const WCHAR kCp1252Ctl[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A full map from byte to character: decoding is one index, encoding a search of the upper half.
struct Table {
    WCHAR toUnicode[256];
};

// Both tables are filled by the initializer of a static, which C++ runs once even when several
// threads make the first call. Code pages other than 1252 and 1256 give null, which the callers
// treat as unknown.
const Table* TableOf(UINT nCodePage)
{
    static Table c1256, c1252;
    static bool bReady = [] {
        for (int i = 0; i < 128; i++)
            c1256.toUnicode[i] = c1252.toUnicode[i] = (WCHAR)i;
        for (int i = 0; i < 128; i++)
            c1256.toUnicode[128 + i] = kCp1256High[i];
        for (int i = 0; i < 32; i++)
            c1252.toUnicode[128 + i] = kCp1252Ctl[i];
        // Starts at 160 because the 32 entries copied above fill 128 to 159.
        for (int i = 160; i < 256; i++)
            c1252.toUnicode[i] = (WCHAR)i;
        return true;
    }();
    (void)bReady;
    return nCodePage == 1256 ? &c1256 : nCodePage == 1252 ? &c1252 : nullptr;
}

// Windows' best fit where code page 1256 lacks a character, as a Windows program under Wine
// shows it for the Arabic block: the Persian yeh is written as the Arabic one, the Arabic-Indic
// digits as digits; the Persian digits and the other Persian letters it lacks have none.
int BestFit1256(WCHAR wc)
{
    if (wc == 0x06CC)
        return 0xED;
    if (wc >= 0x0660 && wc <= 0x0669)
        return '0' + (wc - 0x0660);
    return -1;
}

// Latin letters beyond code page 1252 as Windows' best fit writes them, as a Windows program
// under Wine shows it for the Latin Extended-A block: the base letter (D with stroke as eth);
// '?' for none.
int BestFit1252(WCHAR wc)
{
    // One entry for each of the 128 code points, and the closing zero. The literal is split after
    // \xD0 because a hex escape takes in every hex digit that follows, and the next character is a
    // 'd'. U+0110 is index 16 and so gives 0xD0.
    static const char kExtendedA[129] =   // U+0100 to U+017F
        "AaAaAaCcCcCcCcDd" "\xD0" "dEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "Ii??JjKk?LlLlLl?"
        "?LlNnNnNn???OoOo" "Oo??RrRrRrSsSsSs" "??TtTtTtUuUuUuUu" "UuUuWwYy?ZzZz???";
    // The BYTE cast matters where char is signed: 0xD0 would otherwise come back negative, which
    // means "none" to the callers.
    if (wc >= 0x0100 && wc <= 0x017F && kExtendedA[wc - 0x0100] != '?')
        return (BYTE)kExtendedA[wc - 0x0100];
    return -1;
}

bool IsBadNameChar(WCHAR wc)
{
    // The wc < 128 test must come before the cast: narrowed to a char, U+013A would become 0x3A, a
    // colon, and be refused.
    return wc < 32 || (wc < 128 && strchr("<>:\"|?*\\/", (char)wc) != nullptr);
}

// The characters an 8.3 name may hold besides letters and digits.
bool IsShortNameSymbol(WCHAR wc)
{
    // Zero is excluded by hand because strchr finds the closing zero of its string and would
    // report a match.
    return wc < 128 && wc && strchr("!#$%&'()-@^_`{}~", (char)wc) != nullptr;
}

bool IsShortNameChar(WCHAR wc)
{
    return (wc >= 'A' && wc <= 'Z') || (wc >= 'a' && wc <= 'z') || (wc >= '0' && wc <= '9') || IsShortNameSymbol(wc);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Gives a letter's capital by arithmetic on ranges; a character outside them comes back unchanged.
// One unit always gives one unit, so folding never changes a name's length.
WCHAR Fold(WCHAR c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? (WCHAR)(c - 32) : c;
    // 0xF7 is the division sign, which stands among the small letters but has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return (WCHAR)(c - 32);
    // The capital of this letter lies outside Latin-1, so subtracting 32 does not reach it.
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs upper then lower, but for the dotted and dotless i, kra, the n after an
        // apostrophe and the long s; from L with acute to N with caron, and from Z with acute,
        // the pairs start one place later.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        // Normally the small letter is the odd one: 0x101 gives 0x100. In the shifted stretches it
        // is the even one: 0x13A gives 0x139 and 0x17A gives 0x179. 0x178 is a capital and even,
        // and stays as it is.
        bool bOdd = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        return (c & 1) == (bOdd ? 0 : 1) ? (WCHAR)(c - 1) : c;
    }
    // The final sigma 0x3C2 shares the capital 0x3A3 with the ordinary sigma 0x3C3; minus 32 it
    // would land on 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3C9)
        return c == 0x3C2 ? 0x3A3 : (WCHAR)(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return (WCHAR)(c - 32);
    // These letters stand 80 above their capitals, not 32: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return (WCHAR)(c - 80);
    return c;
}

} // namespace

bool IsKnownCodePage(UINT nCodePage) { return TableOf(nCodePage) != nullptr; }

WCHAR CharOfByte(UINT nCodePage, BYTE by)
{
    const Table* t = TableOf(nCodePage);
    // With an unknown code page the byte passes through as the code point of the same number.
    return t ? t->toUnicode[by] : by;
}

// Looks for the exact character before any best fit, so a character the page holds never gets a
// near byte. On 1256, U+06CC is not in the table: it gives -1 without bBestFit and 0xED with it,
// which is the byte of U+064A.
int ByteOfChar(UINT nCodePage, WCHAR wc, bool bBestFit)
{
    const Table* t = TableOf(nCodePage);
    if (!t)
        return -1;
    if (wc < 0x80)
        return wc;
    for (int i = 128; i < 256; i++)
        if (t->toUnicode[i] == wc)
            return i;
    if (!bBestFit)
        return -1;
    return nCodePage == 1256 ? BestFit1256(wc) : BestFit1252(wc);
}

std::u16string WideOfAnsi(const std::string& s)
{
    UINT cp = AnsiCodePage();
    std::u16string w(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); i++)
        w[i] = (char16_t)CharOfByte(cp, (BYTE)s[i]);
    return w;
}

std::string AnsiOfWide(const std::u16string& s, bool* pbLost)
{
    UINT cp = AnsiCodePage();
    std::string a(s.size(), '\0');
    bool bLost = false;
    for (size_t i = 0; i < s.size(); i++) {
        // Asked first without best fit, so that bLost is set for a near byte as well as for a '?'.
        // Each UTF-16 unit is mapped alone, so a surrogate pair becomes two '?'.
        int b = ByteOfChar(cp, (WCHAR)s[i], false);
        if (b < 0) {
            bLost = true;
            b = ByteOfChar(cp, (WCHAR)s[i], true);
        }
        a[i] = (char)(b < 0 ? '?' : b);
    }
    if (pbLost)
        *pbLost = bLost;
    return a;
}

std::u16string WideOfUtf8(const std::string& s, bool* pbValid)
{
    // The smallest code point that needs 1, 2, 3 or 4 bytes; a smaller value in that length is an
    // overlong form and is refused.
    static const unsigned long kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u16string w;
    w.reserve(s.size());
    bool bValid = true;
    const unsigned char* p = (const unsigned char*)s.data();
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        // The lead byte's top bits give the length; 0 marks a continuation byte in lead position
        // or a byte from 0xF8 up.
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
        // AC starts as 2, becomes 0x82 after the second byte and 0x20AC after the third.
        unsigned long l = len == 1 ? c : len ? (unsigned long)(c & (0x3F >> (len - 1))) : 0;
        bool bOk = len > 0 && i + len <= n;
        for (int k = 1; bOk && k < len; k++) {
            if ((p[i + k] & 0xC0) != 0x80)
                bOk = false;
            else
                l = (l << 6) | (p[i + k] & 0x3F);
        }
        // bOk must be tested first: with len 0, kMin[len - 1] would read before the array.
        // Surrogate values are refused too, as UTF-8 may not encode them.
        bOk = bOk && l >= kMin[len - 1] && l <= 0x10FFFF && !(l >= 0xD800 && l <= 0xDFFF);
        if (!bOk) {
            bValid = false;
            w += (char16_t)CharOfByte(AnsiCodePage(), c);
            // Only the one byte is consumed, so decoding resumes at the very next byte and a good
            // sequence after a stray byte is still recognized.
            i++;
            continue;
        }
        if (l >= 0x10000) {
            // For 0x1F600 the rest is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            l -= 0x10000;
            w += (char16_t)(0xD800 + (l >> 10));
            w += (char16_t)(0xDC00 + (l & 0x3FF));
        } else {
            w += (char16_t)l;
        }
        i += (size_t)len;
    }
    if (pbValid)
        *pbValid = bValid;
    return w;
}

std::string Utf8OfWide(const std::u16string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        unsigned long l = s[i];
        // Joins a pair only when a high surrogate has a low one right after it; the extra i++
        // skips that second unit. An unpaired surrogate goes on alone to the three-byte form.
        if (l >= 0xD800 && l <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            l = 0x10000 + ((l - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            i++;
        }
        if (l < 0x80) {
            out += (char)l;
        } else if (l < 0x800) {
            out += (char)(0xC0 | (l >> 6));
            out += (char)(0x80 | (l & 0x3F));
        } else if (l < 0x10000) {
            out += (char)(0xE0 | (l >> 12));
            out += (char)(0x80 | ((l >> 6) & 0x3F));
            out += (char)(0x80 | (l & 0x3F));
        } else {
            out += (char)(0xF0 | (l >> 18));
            out += (char)(0x80 | ((l >> 12) & 0x3F));
            out += (char)(0x80 | ((l >> 6) & 0x3F));
            out += (char)(0x80 | (l & 0x3F));
        }
    }
    return out;
}

std::u16string NameOfHostEntry(const std::string& hostName)
{
    bool bValid = true;
    std::u16string w = WideOfUtf8(hostName, &bValid);
    // WideOfUtf8 replaces bad bytes one at a time, which would mix two readings in one name. One
    // bad byte therefore sends the whole name through the ANSI code page.
    return bValid ? w : WideOfAnsi(hostName);
}

std::u16string FoldedName(const std::u16string& name)
{
    std::u16string f(name);
    for (char16_t& c : f)
        c = (char16_t)Fold((WCHAR)c);
    return f;
}

std::string ShortNameOf(const std::u16string& name)
{
    if (name == u"." || name == u"..")
        return "";
    size_t dot = name.find_last_of(u'.');
    // A dot in first place starts no extension: ".profile" is all base. The dot in that base then
    // makes it no valid 8.3 name, and its alias begins with "PR".
    bool bExt = dot != std::u16string::npos && dot > 0;
    std::u16string base = bExt ? name.substr(0, dot) : name, ext = bExt ? name.substr(dot + 1) : std::u16string();
    // A name that ends in a dot has an empty extension and fails here, so it gets an alias.
    bool bValid = !base.empty() && base.size() <= 8 && ext.size() <= 3 && (!bExt || !ext.empty()) &&
                  base.find(u'.') == std::u16string::npos;
    for (char16_t c : base + ext)
        bValid = bValid && IsShortNameChar((WCHAR)c);
    if (bValid)
        return "";
    // Letters in capitals; blanks and dots dropped; anything an 8.3 name cannot hold an
    // underscore.
    auto Mapped = [](const std::u16string& s, size_t nMax) {
        std::string out;
        for (char16_t c : s) {
            if (out.size() >= nMax)
                break;
            if (c == u' ' || c == u'.')
                continue;
            if (c >= u'a' && c <= u'z')
                out += (char)(c - 32);
            else if (IsShortNameChar((WCHAR)c))
                out += (char)c;
            else
                out += '_';
        }
        return out;
    };
    // 32-bit FNV-1a over both bytes of each folded character, low byte first. Hashing the folded
    // name gives names that differ only in case the same alias. Any change here changes the
    // aliases.
    uint32_t h = 2166136261u;
    for (char16_t c : FoldedName(name)) {
        h = (h ^ (c & 0xFF)) * 16777619u;
        h = (h ^ (c >> 8)) * 16777619u;
    }
    char achHash[8];
    // The upper half is mixed into the lower so that all 32 bits count in the four digits.
    snprintf(achHash, sizeof(achHash), "%04X", (unsigned)((h ^ (h >> 16)) & 0xFFFF));
    // At most 2 + 4 + 2 = 8 characters, as the base of an 8.3 name allows. "a.b.txt" has the base
    // "a.b" and gives "AB", the four digits, "~1" and ".TXT".
    std::string alias = Mapped(base, 2) + achHash + "~1";
    std::string strExt = Mapped(ext, 3);
    if (!strExt.empty())
        alias += "." + strExt;
    return alias;
}

// Tests the form only, not whether such an entry exists. In "PR12AB~1.TXT" the tilde is at 6:
// characters 0 and 1 may be any short-name characters, 2 to 5 must be hex digits. A tilde at 4
// means that nothing came before the digits.
bool LooksLikeShortName(const std::string& ansi)
{
    size_t tilde = ansi.find("~1");
    if (tilde == std::string::npos || tilde < 4 || tilde > 6)
        return false;
    for (size_t i = 0; i < tilde; i++)
        if (i < tilde - 4 ? !IsShortNameChar((BYTE)ansi[i]) : !IsHexDigit(ansi[i]))
            return false;
    size_t rest = tilde + 2;
    if (rest == ansi.size())
        return true;
    // A dot must be followed by one to three characters, so "PR12AB~1." is refused.
    if (ansi[rest] != '.' || ansi.size() - rest - 1 < 1 || ansi.size() - rest - 1 > 3)
        return false;
    for (size_t i = rest + 1; i < ansi.size(); i++)
        if (!IsShortNameChar((BYTE)ansi[i]))
            return false;
    return true;
}

std::string NamingFormOf(const std::u16string& name)
{
    UINT cp = AnsiCodePage();
    std::string a(name.size(), '\0');
    // A final blank or dot rules the plain name out, because Windows drops them from the end of a
    // name.
    bool bOwn = !name.empty() && name.back() != u' ' && name.back() != u'.';
    for (size_t i = 0; bOwn && i < name.size(); i++) {
        // Exact bytes only: a best-fit byte would stand for another character and so spell a
        // different name. The loop stops at the first character that fails.
        int b = IsBadNameChar((WCHAR)name[i]) ? -1 : ByteOfChar(cp, (WCHAR)name[i], false);
        bOwn = b >= 0;
        a[i] = (char)b;
    }
    // "." and ".." end in a dot and so are never bOwn; they are returned as they are instead of
    // getting an alias.
    if (bOwn || name == u"." || name == u"..")
        return bOwn ? a : Utf8OfWide(name);
    std::string alias = ShortNameOf(name);
    return alias.empty() ? AnsiOfWide(name) : alias;
}

} // namespace host
