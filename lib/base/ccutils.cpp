// ccutils.cpp - string copies, the Windows version, text searches, the command line and dates.
#include "ccutils.h"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// ---- string copies and Windows version ----------------------------------------------------

char* DupString(LPCSTR lpsz)
{
    if (!lpsz)
        return NULL;
    size_t n = strlen(lpsz);
    char* p = new char[n + 1];
    memcpy(p, lpsz, n + 1);
    return p;
}

char* DupStringN(LPCSTR lpsz, UINT n)
{
    if (!lpsz)
        return NULL;
    size_t nLen = strlen(lpsz);
    if (n == 0 || n >= nLen)
        return DupString(lpsz);
    char* p = new char[n + 1];
    memcpy(p, lpsz, n);
    p[n] = 0;
    return p;
}

static int s_nWindowsVersion;

int GetWindowsVersion()
{
    if (s_nWindowsVersion)
        return s_nWindowsVersion;
    OSVERSIONINFO vi;
    memset(&vi, 0, sizeof(vi));
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!GetVersionEx(&vi))
        return 0;
    int nCode = 0;
    switch (vi.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        nCode = 4;
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (vi.dwMinorVersion == 0)
            nCode = 5;
        else if (vi.dwMinorVersion == 10)
            nCode = 6;
        else if (vi.dwMinorVersion == 90)
            nCode = 7;
        break;
    case VER_PLATFORM_WIN32_NT:
        if (vi.dwMajorVersion <= 3)
            nCode = 2;
        else if (vi.dwMajorVersion == 4)
            nCode = 3;
        else
            nCode = vi.dwMinorVersion == 0 ? 1 : 8;
        break;
    }
    s_nWindowsVersion = nCode;
    return nCode;
}

// ---- text searches -------------------------------------------------------------------------

char* ReplaceCharWithString(LPCSTR lpszSource, char ch, LPCSTR lpszReplace)
{
    size_t nSource = strlen(lpszSource), nReplace = strlen(lpszReplace);
    char* pResult = new char[nSource + nReplace + 1];
    const char* pAt = ch ? strchr(lpszSource, ch) : NULL;
    if (!pAt) {
        memcpy(pResult, lpszSource, nSource + 1);
        return pResult;
    }
    size_t nHead = pAt - lpszSource;
    memcpy(pResult, lpszSource, nHead);
    memcpy(pResult + nHead, lpszReplace, nReplace);
    strcpy(pResult + nHead + nReplace, pAt + 1);
    return pResult;
}

int FindCharIndex(LPCSTR lpsz, char ch, int nStart)
{
    // A start past the terminator finds nothing rather than reading beyond the string.
    if (nStart < 0 || (size_t)nStart > strlen(lpsz))
        return -1;
    const char* p = strchr(lpsz + nStart, ch);
    return p ? (int)(p - lpsz) : -1;
}

const char* FindByte(const char* p, BYTE by, int n)
{
    const char* pEnd = p + (n > 0 ? n : 0);
    for (; p < pEnd; p++)
        if ((BYTE)*p == by)
            return p;
    return pEnd;
}

const char* FindInBufferN(const char* pBuf, const char* pPattern, int n, int m)
{
    if (m <= 0)
        return pBuf;
    for (int i = 0; i + m <= n; i++)
        if (pBuf[i] == pPattern[0] && memcmp(pBuf + i, pPattern, m) == 0)
            return pBuf + i;
    return NULL;
}

const char* FindInBuffer(const char* pBuf, LPCSTR lpszPattern, int n)
{
    return FindInBufferN(pBuf, lpszPattern, n, (int)strlen(lpszPattern));
}

static const BYTE ANY_ONE_CHAR = 29;

int MatchWildcard(LPCSTR lpszText, LPCSTR lpszPattern, BOOL bExact, const BYTE* pTable)
{
    const BYTE* t = (const BYTE*)lpszText;
    const BYTE* p = (const BYTE*)lpszPattern;
    int nCount = 0;
    BOOL bSeeking = FALSE, bStarSeen = FALSE;
    // The pattern's terminator matches nothing, so the pattern is never read past its end.
    auto Matches = [&](BYTE pc, BYTE tc) {
        return pc != 0 && (bExact ? pc == tc : pc == pTable[tc]);
    };

    while (*t) {
        if (*p == ANY_ONE_CHAR) {
            t++;
            p++;
            nCount++;
        } else if (*p == '*') {
            while (*p == '*')
                p++;
            nCount = 0;
            bSeeking = TRUE;
            bStarSeen = TRUE;
        } else if (Matches(*p, *t)) {
            t++;
            p++;
            nCount++;
            bSeeking = FALSE;
        } else if (bSeeking) {
            t++;
        } else {
            // Mismatch after a partial match: retry the part after the last star further on.
            if (!bStarSeen)
                return 0;
            if (!*p) {
                // The pattern ran out before the text: the part after the last star can only
                // match the text's last characters ("*a" matches "aaa").
                const BYTE* pTail = p - nCount;
                const BYTE* tTail = t + strlen((const char*)t) - nCount;
                for (int i = 0; i < nCount; i++)
                    if (pTail[i] != ANY_ONE_CHAR && !Matches(pTail[i], tTail[i]))
                        return 0;
                return 1;
            }
            const BYTE* f = t + 1;
            while (*f && !Matches(*p, *f))
                f++;
            if (!*f)
                return 0;
            t = f - nCount;
            p -= nCount;
            nCount = 0;
            bSeeking = TRUE;
        }
    }
    while (*p == '*')
        p++;
    return *p == 0 ? 1 : 0;
}

int ReturnArg(int n)
{
    return n;
}

// ---- command line and system ------------------------------------------------------------

int ParseSwitches(char** apValues, LPCSTR lpszLetters, BOOL bCaseSensitive)
{
    LPCSTR p = GetCommandLine();
    size_t nLetters = strlen(lpszLetters);
    // Only values set here are replaced and freed; the caller's own pointers are left alone.
    BOOL* abSet = new BOOL[nLetters + 1];
    memset(abSet, 0, (nLetters + 1) * sizeof(BOOL));
    int nCount = 0;
    for (;;) {
        p = strchr(p, '/');
        if (!p || !p[1])
            break;
        char ch = p[1];
        const char* pLetter = strchr(lpszLetters, ch);
        if (!pLetter && !bCaseSensitive && isalpha((unsigned char)ch))
            pLetter = strchr(lpszLetters, (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch - 32);
        if (!pLetter) {
            // An unknown switch is passed over up to the next blank.
            p += 2;
            while (*p && *p != ' ')
                p++;
            continue;
        }
        int i = (int)(pLetter - lpszLetters);
        LPCSTR lpszValue = p + 2;
        LPCSTR lpszEnd;
        if (*lpszValue == '(') {
            lpszValue++;
            lpszEnd = strchr(lpszValue, ')');
        } else {
            lpszEnd = strchr(lpszValue, ' ');
        }
        if (!lpszEnd)
            lpszEnd = lpszValue + strlen(lpszValue);
        if (lpszEnd > lpszValue) {
            if (abSet[i])
                delete[] apValues[i];
            apValues[i] = DupStringN(lpszValue, (UINT)(lpszEnd - lpszValue));
            abSet[i] = TRUE;
        }
        nCount++;
        p = *lpszEnd ? lpszEnd + 1 : lpszEnd;
    }
    delete[] abSet;
    return nCount;
}

// ---- dates ---------------------------------------------------------------------------------

int GregorianToPersian(int* pnYear, int* pnMonth, int* pnDay)
{
    static const int anMonthStart[12] = { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335 };
    int y = *pnYear, m = *pnMonth, d = *pnDay;
    if (m < 1 || m > 12)
        return -1;
    int yy = y - 2000;
    if (yy >= 0 && yy % 4 == 0 && m >= 3)
        d++;
    long n = 365L * y + y / 4 + d + anMonthStart[m - 1];
    int nY = (int)((n - 227030) / 365);
    BOOL bL = (yy % 4 == 1);

    // One row per Gregorian month: the day on which the Persian month changes, the Persian
    // month before it and the day offsets before and after it.
    struct Row { int nLast, nMonth, nBefore, nAfter; };
    static const Row aRows[12] = {
        { 20, 10, 10, -20 }, { 19, 11, 11, -19 }, { 20, 12, 9, -20 }, { 20, 1, 11, -20 },
        { 21, 2, 10, -21 },  { 21, 3, 10, -21 },  { 22, 4, 9, -22 },  { 22, 5, 9, -22 },
        { 22, 6, 9, -22 },   { 22, 7, 8, -22 },   { 21, 8, 9, -21 },  { 21, 9, 9, -21 },
    };
    const Row& row = aRows[m - 1];
    int nPY, nPM, nPD;
    if (d <= row.nLast) {
        nPM = row.nMonth;
        nPD = d + row.nBefore;
    } else {
        nPM = row.nMonth % 12 + 1;
        nPD = d + row.nAfter;
    }
    if (bL && (m <= 2 || (m == 3 && d <= row.nLast))) {
        // In the years after a Gregorian leap year the days up to the new year run one later.
        nPD++;
        if (d == row.nLast && m <= 2) {
            nPM++;
            nPD = 1;
        }
    }
    if (m == 3)
        nPY = d <= row.nLast ? nY - 1 : nY;
    else if (m <= 2 || m >= 9)
        nPY = nY - 1;
    else if (m == 8)
        nPY = d <= 17 ? nY : nY - 1;
    else
        nPY = nY;
    if (m <= 7 && nPY == 0)
        nPY = 1;

    // The weekday: 0 Friday, 1 Saturday ... 6 Thursday for most dates.
    long w = n - 365L * y;
    if (y % 4 == 0)
        w -= nPM < 2 ? 1 : 2;
    w = (y % 7) + (w % 7);
    int nWeekday = (int)((yy % 4 != 0 && nPM > 2) ? (w - 1) % 7 : w % 7);
    if (nPM == 2)
        nWeekday++;

    *pnYear = nPY;
    *pnMonth = nPM;
    *pnDay = nPD;
    return nWeekday;
}

