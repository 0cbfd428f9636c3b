// Code pages 1256 (Arabic) and 1252 (Western), by exact table; CP_ACP is the host's ANSI code page.
#include <windows.h>
#include <host.h>

#include <string.h>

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

struct CodePage {
    WCHAR toUnicode[256];
};

const CodePage* Table(UINT cp)
{
    static CodePage c1256, c1252;
    static bool bReady = [] {
        for (int i = 0; i < 128; i++)
            c1256.toUnicode[i] = c1252.toUnicode[i] = (WCHAR)i;
        for (int i = 0; i < 128; i++)
            c1256.toUnicode[128 + i] = kCp1256High[i];
        for (int i = 0; i < 32; i++)
            c1252.toUnicode[128 + i] = kCp1252Ctl[i];
        for (int i = 160; i < 256; i++)
            c1252.toUnicode[i] = (WCHAR)i;
        return true;
    }();
    (void)bReady;
    if (cp == CP_ACP || cp == CP_THREAD_ACP || cp == CP_OEMCP)
        cp = host::AnsiCodePage();
    if (cp == 1256)
        return &c1256;
    if (cp == 1252)
        return &c1252;
    return nullptr;
}

int FromUnicode(const CodePage* t, WCHAR wc)
{
    if (wc < 0x80)
        return wc;
    for (int i = 128; i < 256; i++)
        if (t->toUnicode[i] == wc)
            return i;
    return -1;
}

} // namespace

BOOL WINAPI IsValidCodePage(UINT CodePage) { return CodePage == 1256 || CodePage == 1252; }

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return FALSE; }   // single-byte code pages only

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar)
{
    const ::CodePage* t = Table(CodePage);
    if (!t || !lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (!lpWideCharStr && cchWideChar > 0) ||
        (lpWideCharStr && (const void*)lpWideCharStr == (const void*)lpMultiByteStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1: up to and with the terminating NUL.
    int n = cbMultiByte < 0 ? (int)strlen(lpMultiByteStr) + 1 : cbMultiByte;
    if (cchWideChar == 0)
        return n;
    if (cchWideChar < n) {
        for (int i = 0; i < cchWideChar; i++)
            lpWideCharStr[i] = t->toUnicode[(BYTE)lpMultiByteStr[i]];
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int i = 0; i < n; i++)
        lpWideCharStr[i] = t->toUnicode[(BYTE)lpMultiByteStr[i]];
    return n;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    const ::CodePage* t = Table(CodePage);
    if (!t || !lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (!lpMultiByteStr && cbMultiByte > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = cchWideChar;
    if (n < 0) {
        n = 0;
        while (lpWideCharStr[n])
            n++;
        n++;
    }
    // The default character is '?' unless the caller gives one.
    char chDefault = lpDefaultChar ? *lpDefaultChar : '?';
    BOOL bUsed = FALSE;
    for (int i = 0; i < n; i++) {
        int b = FromUnicode(t, lpWideCharStr[i]);
        if (b < 0) {
            b = (BYTE)chDefault;
            bUsed = TRUE;
        }
        if (cbMultiByte > 0) {
            if (i >= cbMultiByte) {
                if (lpUsedDefaultChar)
                    *lpUsedDefaultChar = bUsed;
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            lpMultiByteStr[i] = (char)b;
        }
    }
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = bUsed;
    return n;
}
