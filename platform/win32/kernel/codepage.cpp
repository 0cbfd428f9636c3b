// Code pages 1256 (Arabic) and 1252 (Western), by the host's exact tables, with Windows' best fit;
// CP_ACP is the host's ANSI code page.
#include <windows.h>
#include <host.h>
#include <host_names.h>

#include <string.h>

namespace {

// CP_ACP and its kin are the host's ANSI code page; 0 for a code page without a table.
UINT Resolved(UINT cp)
{
    if (cp == CP_ACP || cp == CP_THREAD_ACP || cp == CP_OEMCP)
        cp = host::AnsiCodePage();
    return host::IsKnownCodePage(cp) ? cp : 0;
}

// The flags each direction knows for these code pages; any other bit is refused with
// ERROR_INVALID_FLAGS once the parameters have passed their checks (WC_ERR_INVALID_CHARS belongs
// to UTF-8 alone).
const DWORD kMultiByteFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
const DWORD kWideCharFlags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;

bool FlagsKnown(DWORD dwFlags, DWORD dwKnown)
{
    if (dwFlags & ~dwKnown) {
        SetLastError(ERROR_INVALID_FLAGS);
        return false;
    }
    return true;
}

} // namespace

BOOL WINAPI IsValidCodePage(UINT CodePage) { return CodePage == 1256 || CodePage == 1252; }

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return FALSE; }   // single-byte code pages only

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar)
{
    UINT cp = Resolved(CodePage);
    if (!cp || !lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (!lpWideCharStr && cchWideChar) ||
        (lpWideCharStr && (const void*)lpWideCharStr == (const void*)lpMultiByteStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!FlagsKnown(dwFlags, kMultiByteFlags))
        return 0;
    // -1: up to and with the terminating NUL.
    int n = cbMultiByte < 0 ? (int)strlen(lpMultiByteStr) + 1 : cbMultiByte;
    if (cchWideChar == 0)
        return n;
    if (cchWideChar < n) {
        for (int i = 0; i < cchWideChar; i++)
            lpWideCharStr[i] = host::CharOfByte(cp, (BYTE)lpMultiByteStr[i]);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (int i = 0; i < n; i++)
        lpWideCharStr[i] = host::CharOfByte(cp, (BYTE)lpMultiByteStr[i]);
    return n;
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    UINT cp = Resolved(CodePage);
    if (!cp || !lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (!lpMultiByteStr && cbMultiByte)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!FlagsKnown(dwFlags, kWideCharFlags))
        return 0;
    int n = cchWideChar;
    if (n < 0) {
        n = 0;
        while (lpWideCharStr[n])
            n++;
        n++;
    }
    // The default character is '?' unless the caller gives one; without WC_NO_BEST_FIT_CHARS a
    // character the code page lacks may have a near one first, which is no default.
    bool bBestFit = !(dwFlags & WC_NO_BEST_FIT_CHARS);
    char chDefault = lpDefaultChar ? *lpDefaultChar : '?';
    BOOL bUsed = FALSE;
    for (int i = 0; i < n; i++) {
        int b = host::ByteOfChar(cp, lpWideCharStr[i], bBestFit);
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
