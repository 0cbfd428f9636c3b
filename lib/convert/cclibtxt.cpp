// cclibtxt.cpp - library text into the standard encoding and into print markup, piece by
// piece, and text pasted from the clipboard, through the global converter object.
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "zelk_tables.h"
#include <ctype.h>
#include <string.h>

// The punctuation that the piecewise conversions pass over unconverted and write as these
// characters, in standard text and in markup alike. The library's text is in the glyph encoding
// (codes 77 and 78 read it), where they have the codes of TextTables::abyPunctuation, index for
// index.
static const char s_achPunct[] = "&|^ #!.";

static char* ConvertPieces(LPCSTR lpszSource, char* lpszOutput, int nCode, int nArg)
{
    const char* pszCodes = (const char*)TextTables::abyPunctuation;
    *lpszOutput = 0;
    // Each piece is ended in a copy, so that read-only text can be converted too.
    char* pszCopy = DupString(lpszSource);
    char* p = pszCopy;
    while (*p) {
        size_t nPiece = strcspn(p, pszCodes);
        char* pEnd = p + nPiece;
        char chEnd = *pEnd;
        *pEnd = 0;
        g_Convert.Convert(p, lpszOutput + strlen(lpszOutput), nCode, nArg, 0, 0);
        if (!chEnd)
            break;
        size_t nOut = strlen(lpszOutput);
        lpszOutput[nOut] = s_achPunct[strchr(pszCodes, chEnd) - pszCodes];
        lpszOutput[nOut + 1] = 0;
        p = pEnd + 1;
    }
    delete[] pszCopy;
    return lpszOutput;
}

char* LibTextToStandard(char* lpszSource, char* lpszOutput)
{
    ConvertPieces(lpszSource, lpszOutput, 77, 1);
    for (char* p = lpszOutput; *p;) {
        if (!isdigit((unsigned char)*p)) {
            p++;
            continue;
        }
        char* q = p;
        while (isdigit((unsigned char)*q))
            q++;
        for (char *a = p, *b = q - 1; a < b; a++, b--) {
            char c = *a;
            *a = *b;
            *b = c;
        }
        p = q;
    }
    return lpszOutput;
}

char* LibTextToMarkup(char* lpszSource, char* lpszOutput)
{
    return ConvertPieces(lpszSource, lpszOutput, 78, 0);
}

static const UINT CP_ARABIC = 1256;

BOOL WideToGlyphs(const WCHAR* pwsz, int cch, char* pszOut, int cbOut, short nShownFont, int nLang)
{
    if (!pwsz || cch < 0 || !pszOut || cbOut < 1)
        return FALSE;
    pszOut[0] = 0;
    WCHAR* pwszShown = new WCHAR[cch + 1];
    for (int i = 0; i < cch; i++)
        pwszShown[i] = pwsz[i] >= 0x06F0 && pwsz[i] <= 0x06F9 ? (WCHAR)('0' + pwsz[i] - 0x06F0) : pwsz[i];
    pwszShown[cch] = 0;
    // Code 1 writes up to three bytes for a character, code 52 up to two for each of those.
    size_t nBuf = (size_t)6 * (cch + 1) + 1;
    char* pFirst = new char[nBuf];
    char* pSecond = new char[nBuf];
    memset(pFirst, 0, nBuf);
    memset(pSecond, 0, nBuf);
    if (cch)
        WideCharToMultiByte(CP_ARABIC, 0, pwszShown, cch, pFirst, 2 * cch + 1, NULL, NULL);
    delete[] pwszShown;
    g_Convert.Convert(pFirst, pSecond, 1, 0, 0, 0);
    g_Convert.Convert(pSecond, pFirst, 52, 0, 0, 0);
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (nShownFont >= 0) {
        CCConvert::ReverseString(pFirst);
        if (g_pFontManager && g_pFontManager->GetFont(nShownFont, &fi, false, nLang) && fi.pCharWidths) {
            char* pOut = pFirst;
            for (const char* p = pFirst; *p; p++) {
                BYTE by = (BYTE)*p;
                if (fi.pCharWidths[by] - fi.nOverhangA - fi.nOverhangB > 0 ||
                    g_pFontManager->IsNonSpacingCode(by, nShownFont, nLang))
                    *pOut++ = *p;
            }
            *pOut = 0;
        }
    }
    BOOL bFits = (int)strlen(pFirst) < cbOut;
    if (bFits)
        strcpy(pszOut, pFirst);
    delete[] pFirst;
    delete[] pSecond;
    return bFits;
}

bool PasteTextFromClipboard(CWnd* pWnd, char** ppszResult, int nMax, int nMode, BOOL bRaw)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !pWnd->OpenClipboard())
        return FALSE;
    HGLOBAL hBlock = GetClipboardData(CF_UNICODETEXT);
    if (!hBlock) {
        CloseClipboard();
        return FALSE;
    }
    const WCHAR* pWide = (const WCHAR*)GlobalLock(hBlock);
    if (!pWide) {
        CloseClipboard();
        return FALSE;
    }
    int nWide = 0;
    while (pWide[nWide])
        nWide++;
    if (nMax < 0)
        nMax = 0;
    // Code 1 writes up to three bytes per position and code 52 two per byte it is given.
    size_t nBuf = max((size_t)nMax + 1, (size_t)6 * (nWide + 1) + 1);
    char* pFirst = new char[nBuf];
    char* pSecond = new char[nBuf];
    memset(pFirst, 0, nBuf);
    memset(pSecond, 0, nBuf);
    WideCharToMultiByte(CP_ARABIC, 0, pWide, nWide + 1, pFirst, 2 * (nWide + 1), NULL, NULL);
    GlobalUnlock(hBlock);
    CloseClipboard();

    g_Convert.Convert(pFirst, pSecond, 1, 0, 0, 0);
    strcpy(pFirst, pSecond);
    if (nMode == 1)
        g_Convert.Convert(pFirst, pSecond, 52, 0, 0, 0);

    if (!bRaw) {
        BYTE* pOut = (BYTE*)pSecond;
        for (const BYTE* p = (const BYTE*)pSecond; *p; p++) {
            BYTE c = *p;
            BOOL bKeep = (nMode == 0 && (c > 23 || c == 13 || c == 10)) ||
                         (nMode == 1 && (c < 190 || c > 222));
            if (bKeep)
                *pOut++ = c;
        }
        *pOut = 0;
    }
    delete[] pFirst;
    char* pResult = new char[nMax + 1];
    strncpy(pResult, pSecond, nMax);
    pResult[nMax] = 0;
    delete[] pSecond;
    *ppszResult = pResult;
    return TRUE;
}
