// ccedtext.cpp - text services shared by the editor, its buffer and its form items.
#include "ccedtext.h"
#include "cctmpfil.h"
#include "ccconvrt.h"
#include "ccutils.h"
#include "ccfstrm.h"

#include <new>
#include <string.h>
#include <algorithm>
#include <string>

namespace {

// Whole reads and writes; the framework's file exceptions become a failed result, their cause
// (a full disk) the Windows error the caller reads.
BOOL Failure(CFileException* e)
{
    if (e->m_lOsError)
        SetLastError((DWORD)e->m_lOsError);
    e->Delete();
    return FALSE;
}

BOOL WriteAll(CFile& f, const void* p, int n)
{
    try {
        if (n > 0)
            f.Write(p, (UINT)n);
        return TRUE;
    } catch (CFileException* e) {
        return Failure(e);
    }
}

// A close can fail as a write does: what the system held back is written then.
BOOL CloseWritten(CFile& f)
{
    try {
        f.Close();
        return TRUE;
    } catch (CFileException* e) {
        return Failure(e);
    }
}

BOOL ReadAll(CFile& f, void* p, int n)
{
    try {
        return n <= 0 || f.Read(p, (UINT)n) == (UINT)n;
    } catch (CFileException* e) {
        return Failure(e);
    }
}


} // namespace

BOOL CCEdReverseLines(char* lpsz, BOOL bEndMark)
{
    int n = lpsz ? (int)strlen(lpsz) : 0;
    if (n == 0)
        return FALSE;
    char* pOut = new char[n + 10];
    int nStart = 0, o = 0;
    auto Flush = [&](int nEnd) {
        for (int k = nEnd - 1; k >= nStart; k--)
            pOut[o++] = lpsz[k];
    };
    for (int i = 0; i < n; i++) {
        int nMark = 0;
        if (lpsz[i] == '\r' && lpsz[i + 1] == '\n') {
            if (!bEndMark)
                nMark = 2;
            else if (i > nStart && (BYTE)lpsz[i - 1] == CCED_ENDMARK)
                nMark = 3;
        }
        if (!nMark)
            continue;
        int nEnd = i + 2 - nMark;   // the line's last letter ends here
        Flush(nEnd);
        for (int k = nEnd; k < i + 2; k++)
            pOut[o++] = lpsz[k];
        nStart = i + 2;
        i++;
    }
    Flush(n);
    memcpy(lpsz, pOut, n);
    delete[] pOut;
    return TRUE;
}

char* CCEdTempName()
{
    LPSTR p = g_pTempFileList ? g_pTempFileList->MakeName() : NULL;
    return p ? DupString(p) : NULL;
}

void CCEdDropTemp(LPCSTR lpszName)
{
    if (g_pTempFileList)
        g_pTempFileList->Remove(lpszName);
    else
        DeleteFileA(lpszName);
}

BYTE CCEdMirrorBracket(BYTE c)
{
    static const char s_achPairs[] = "()<>[]{}";
    const char* p = strchr(s_achPairs, c);
    if (!c || !p)
        return c;
    int i = (int)(p - s_achPairs);
    return (BYTE)s_achPairs[i ^ 1];
}

namespace {

// What each byte is to the runs of a direction, worked out once from the tests of ccedtext.h.
// Latin runs: a run's letter, a neutral that a run takes in (a sign, a digit, a blank), a byte that
// ends the neutrals waiting before a run (a right-to-left letter, a line end, the end mark).
// Right-to-left runs: a letter, not a control code or a sign of the upper half (those only stand
// inside a run), and a byte that may stand inside a run.
enum { RUN_LATIN = 1, RUN_NEUTRAL = 2, RUN_STOPS = 4, RUN_RTL = 8, RUN_INSIDE = 16 };

struct CCEdRunKinds {
    BYTE abyKind[256];
    CCEdRunKinds()
    {
        for (int i = 0; i < 256; i++) {
            BYTE c = (BYTE)i;
            BOOL bRtl = (c >= 128 && c <= 175) || (c >= 226 && c <= 254) || CCEdIsLetterAmongSigns(c);
            BOOL bInside = c == ' ' || CCEdIsDigit(c) || CCEdIsSymbol(c) || CCEdIsControlCode(c)
                || (c >= 128 && c != CCED_ENDMARK);
            abyKind[i] = (BYTE)((CCEdIsLatinLetter(c) ? RUN_LATIN : 0)
                | (CCEdIsSymbol(c) || CCEdIsDigit(c) || c == ' ' ? RUN_NEUTRAL : 0)
                | (CCEdIsFarsiChar(c) || c == 13 || c == 10 || c == CCED_ENDMARK ? RUN_STOPS : 0)
                | (bRtl ? RUN_RTL : 0) | (bInside ? RUN_INSIDE : 0));
        }
    }
};

const BYTE* RunKinds()
{
    static const CCEdRunKinds s_kinds;
    return s_kinds.abyKind;
}

} // namespace

BOOL CCEdReverseLatinRuns(char* lpText, int nLen)
{
    // The text is turned in place, run by run; as before, only with the library's list set.
    if (!g_pTempFileList)
        return FALSE;
    const BYTE* kind = RunKinds();
    BYTE* s = (BYTE*)lpText;
    // The run, reversed. Its brackets turn round with it: the converter keeps right-to-left
    // text's brackets mirrored (its reading of "(" is ")"), while a Latin run on the screen
    // shows its brackets as they are.
    auto TurnRun = [s](int r, int nEnd) {
        for (int a = r, z = nEnd - 1; a <= z; a++, z--) {
            BYTE c = CCEdMirrorBracket(s[a]);
            s[a] = CCEdMirrorBracket(s[z]);
            s[z] = c;
        }
    };
    // Most of a right-to-left text holds no Latin letter: the walk goes from one to the next
    // and looks back from it for the neutrals that join its run, the first one after the last
    // byte that stops them (the bytes after the last run at most).
    for (int i = 0, nFrom = 0; i < nLen;) {
        int j = i;
        while (j < nLen && !(kind[s[j]] & RUN_LATIN))
            j++;
        if (j == nLen)
            break;
        int r = j;
        for (int b = j - 1; b >= nFrom && !(kind[s[b]] & RUN_STOPS); b--)
            if (kind[s[b]] & RUN_NEUTRAL)
                r = b;
        int e = j + 1;
        while (e < nLen && (kind[s[e]] & (RUN_LATIN | RUN_NEUTRAL)))
            e++;
        TurnRun(r, e);
        // The byte that ended the run stops the neutrals too.
        i = nFrom = e + 1;
    }
    return TRUE;
}

int CCEdFarsiRunEnd(const char* lpText, int nLen, int i)
{
    const BYTE* s = (const BYTE*)lpText;
    const BYTE* kind = RunKinds();
    if (i >= nLen || !(kind[s[i]] & RUN_RTL))
        return i;
    int nLast = i;
    for (int j = i + 1; j < nLen && (kind[s[j]] & (RUN_RTL | RUN_INSIDE)); j++)
        if (kind[s[j]] & RUN_RTL)
            nLast = j;
    return nLast + 1;
}

void CCEdReverseFarsiRuns(char* lpText, int nLen)
{
    BYTE* s = (BYTE*)lpText;
    for (int i = 0; i < nLen;) {
        int nEnd = CCEdFarsiRunEnd(lpText, nLen, i);
        if (nEnd == i) {
            i++;
            continue;
        }
        std::reverse(s + i, s + nEnd);
        for (int k = i; k < nEnd; k++)
            s[k] = CCEdMirrorBracket(s[k]);
        i = nEnd;
    }
}

BOOL CCEdSwapRunOrder(char* lpText, int nLen, BOOL bLeftToRight)
{
    if (!bLeftToRight)
        return CCEdReverseLatinRuns(lpText, nLen);
    CCEdReverseFarsiRuns(lpText, nLen);
    return TRUE;
}

int CCEdResizeBlock(char** ppBlock, int nLen, int* pnSize, int nNewSize)
{
    // Never a block smaller than the bytes it is to hold.
    if (nNewSize < nLen)
        nNewSize = CCEdStepSize(nLen);
    char* pszTemp = CCEdTempName();
    if (!pszTemp)
        return 0;
    CFile f;
    if (!f.Open(pszTemp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        delete[] pszTemp;
        return 0;
    }
    BOOL bWritten = WriteAll(f, *ppBlock, nLen) && CloseWritten(f);
    f.Abort();   // still open after a failed write
    if (!bWritten || !f.Open(pszTemp, CFile::modeRead | CFile::typeBinary)) {
        CCEdDropTemp(pszTemp);
        delete[] pszTemp;
        return 0;
    }
    // The text is safe on disk: only now is the old block given up.
    int nOldSize = *pnSize;
    delete[] *ppBlock;
    *ppBlock = NULL;
    int nResult = 1;
    char* pNew = new (std::nothrow) char[nNewSize];
    int nGot = nNewSize;
    if (!pNew) {
        nResult = 0;
        nGot = nLen + 1;
        pNew = new (std::nothrow) char[nGot];
        if (!pNew) {
            nGot = nOldSize;
            pNew = new (std::nothrow) char[nGot];
        }
    }
    if (pNew && ReadAll(f, pNew, nLen)) {
        if (nLen < nGot)
            pNew[nLen] = 0;
        *ppBlock = pNew;
        *pnSize = nGot;
        f.Close();
        CCEdDropTemp(pszTemp);
    } else {
        // Nothing to read the text into: it stays in the temporary file, which the list keeps
        // until the application ends.
        delete[] pNew;
        *pnSize = 0;
        nResult = 0;
        f.Close();
    }
    delete[] pszTemp;
    return nResult;
}

// The longest text the editor holds: its offsets are ints, its blocks whole steps of them.
static const ULONGLONG kLongestText = 0x7FFF0000;

// A file whose text the editor could not hold is refused before anything is read or converted.
static BOOL FitsTheEditor(ULONGLONG ullLen)
{
    if (ullLen <= kLongestText)
        return TRUE;
    SetLastError(ERROR_FILE_TOO_LARGE);
    return FALSE;
}

char* CCEdReadFile(LPCSTR lpszPath, int* pnLen, int* pnSize)
{
    CFile f;
    if (!lpszPath || !f.Open(lpszPath, CFile::modeRead | CFile::typeBinary))
        return NULL;
    ULONGLONG ullLen = f.GetLength();
    if (!FitsTheEditor(ullLen))
        return NULL;
    int nLen = (int)ullLen;
    int nSize = CCEdStepSize(nLen + 1);
    char* p = new (std::nothrow) char[nSize];
    if (!p || !ReadAll(f, p, nLen)) {
        delete[] p;
        return NULL;
    }
    p[nLen] = 0;
    *pnLen = nLen;
    if (pnSize)
        *pnSize = nSize;
    return p;
}

char* CCEdExpandMarks(const char* p, int n, int* pnOut)
{
    int nMarks = 0;
    for (int i = 0; i < n; i++)
        nMarks += (BYTE)p[i] == CCED_ENDMARK;
    int nSize = CCEdStepSize(n + 2 * nMarks + 1);
    char* pOut = new (std::nothrow) char[nSize];
    if (!pOut)
        return NULL;
    int o = 0;
    for (int i = 0; i < n; i++) {
        pOut[o++] = p[i];
        if ((BYTE)p[i] == CCED_ENDMARK) {
            pOut[o++] = '\r';
            pOut[o++] = '\n';
        }
    }
    pOut[o] = 0;
    *pnOut = o;
    return pOut;
}

int CCEdHeaderLength(const char* p, int n)
{
    if (n >= 8 && memcmp(p, CCED_MLS_SIGNATURE, 8) == 0)
        return std::min(n, (int)MLS_HEADER_SIZE);
    if (n >= 5 && memcmp(p, "/Far/", 5) == 0)
        return 5;
    return 0;
}

// Reverses every line of a file's bytes in place, its end staying behind it: lines end at CR LF
// and, with bEndMark, at the end-line mark (with a CR LF after it or alone, as saved files keep
// it). Reversing again gives the bytes back.
static void ReverseFileLines(char* p, int n, BOOL bEndMark)
{
    int nStart = 0;
    for (int i = 0; i <= n; i++) {
        int nEnd = 0;
        if (i == n)
            nEnd = 1;
        else if (bEndMark && (BYTE)p[i] == CCED_ENDMARK)
            nEnd = i + 2 < n && p[i + 1] == '\r' && p[i + 2] == '\n' ? 3 : 1;
        else if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            nEnd = 2;
        if (!nEnd)
            continue;
        std::reverse(p + nStart, p + i);
        if (i == n)
            break;
        i += nEnd - 1;
        nStart = i + 1;
    }
}

// A copy of a file with the lines after its header reversed, into lpszDst. Reversing again
// gives the file back, so saving and loading with the flag use the same step.
static BOOL CopyWithLinesReversed(LPCSTR lpszSrc, LPCSTR lpszDst, BOOL bEndMark)
{
    int nLen = 0;
    char* p = CCEdReadFile(lpszSrc, &nLen, NULL);
    if (!p)
        return FALSE;
    int nHead = CCEdHeaderLength(p, nLen);
    ReverseFileLines(p + nHead, nLen - nHead, bEndMark);
    BOOL bOk = CCEdWriteFile(lpszDst, p, nLen);
    delete[] p;
    return bOk;
}

BOOL CCEdEndsParagraphsWithMark(int nLoadCode)
{
    return nLoadCode == 32 || nLoadCode == 70 || nLoadCode == 25 || nLoadCode == 19 || nLoadCode == 8;
}

char* CCEdMarkLineEnds(const char* p, int n, int* pnOut)
{
    int nEnds = 0;
    for (int i = 0; i + 1 < n; i++)
        nEnds += p[i] == '\r' && p[i + 1] == '\n';
    char* pOut = new (std::nothrow) char[CCEdStepSize(n + nEnds + 1)];
    if (!pOut)
        return NULL;
    int o = 0;
    for (int i = 0; i < n; i++) {
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' && (o == 0 || (BYTE)pOut[o - 1] != CCED_ENDMARK))
            pOut[o++] = (char)CCED_ENDMARK;
        pOut[o++] = p[i];
    }
    pOut[o] = 0;
    *pnOut = o;
    return pOut;
}

// A text in a new block of the editor's size with a NUL after it.
static char* BlockOf(const std::string& text, int* pnLen, int* pnSize)
{
    if (!FitsTheEditor(text.size()))
        return NULL;
    int nLen = (int)text.size();
    int nSize = CCEdStepSize(nLen + 1);
    char* p = new (std::nothrow) char[nSize];
    if (!p)
        return NULL;
    memcpy(p, text.data(), nLen);
    p[nLen] = 0;
    *pnLen = nLen;
    if (pnSize)
        *pnSize = nSize;
    return p;
}

char* CCEdReadConverted(CCConvert* pConvert, LPCSTR lpszPath, int nCode, BOOL bReverse,
                        BOOL bNotes, BOOL bExpandMarks, int* pnLen, int* pnSize)
{
    {
        CFile f;
        if (!lpszPath || !f.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary) ||
            !FitsTheEditor(f.GetLength()))
            return NULL;
    }
    char* pszLines = NULL;
    if (bReverse) {
        pszLines = CCEdTempName();
        if (!pszLines || !CopyWithLinesReversed(lpszPath, pszLines, bExpandMarks)) {
            delete[] pszLines;
            return NULL;
        }
        lpszPath = pszLines;
    }
    char* pszTemp = NULL;
    LPCSTR lpszRead = lpszPath;
    BOOL bOk = TRUE;
    BOOL bEmpty = FALSE;
    if (nCode == 28) {
        // The converter answers a file without the signature with a message as its text. An
        // empty file is an empty document: it gets no header when saved.
        char achSig[8];
        CFile f;
        bOk = f.Open(lpszPath, CFile::modeRead | CFile::typeBinary);
        bEmpty = bOk && f.GetLength() == 0;
        bOk = bOk && (bEmpty || (ReadAll(f, achSig, 8) && memcmp(achSig, CCED_MLS_SIGNATURE, 8) == 0));
    }
    char* p = NULL;
    int nInMemory = -1;
    if (bOk && nCode != 56 && !bEmpty) {
        // Converted in memory where the converter can; the document converters write a file,
        // which is read back.
        std::string text;
        nInMemory = pConvert->ConvertFileToMemory(lpszPath, &text, nCode, 0, 0, 0, bNotes);
        if (nInMemory == 1)
            p = BlockOf(text, pnLen, pnSize);
        else if (nInMemory < 0) {
            pszTemp = CCEdTempName();
            bOk = pszTemp && pConvert->ConvertFile(lpszPath, pszTemp, nCode, 0, 0, 0, 0, 0, bNotes, NULL);
            lpszRead = pszTemp;
        }
    }
    if (bOk && nInMemory < 0)
        p = CCEdReadFile(lpszRead, pnLen, pnSize);
    if (pszTemp)
        CCEdDropTemp(pszTemp);
    delete[] pszTemp;
    if (pszLines)
        CCEdDropTemp(pszLines);
    delete[] pszLines;
    if (p && bExpandMarks && nCode != 56 && !CCEdEndsParagraphsWithMark(nCode)) {
        // These formats keep a line's mark as its CR LF: the mark goes back in front of it.
        int nOut = 0;
        char* q = CCEdMarkLineEnds(p, *pnLen, &nOut);
        delete[] p;
        p = q;
        *pnLen = nOut;
        if (pnSize)
            *pnSize = CCEdStepSize(nOut + 1);
    } else if (p && bExpandMarks) {
        int nOut = 0;
        char* q = CCEdExpandMarks(p, *pnLen, &nOut);
        delete[] p;
        p = q;
        *pnLen = nOut;
        if (pnSize)
            *pnSize = CCEdStepSize(nOut + 1);
    } else if (p && CCEdEndsParagraphsWithMark(nCode)) {
        // Without the mark in the text its line ends were CR LF, which these formats keep as the
        // mark: they come back as CR LF.
        int nOut = 0;
        char* q = CCEdExpandMarks(p, *pnLen, &nOut);
        delete[] p;
        p = q;
        if (p) {
            int o = 0;
            for (int i = 0; i < nOut; i++)
                if ((BYTE)p[i] != CCED_ENDMARK)
                    p[o++] = p[i];
            p[o] = 0;
            *pnLen = o;
            if (pnSize)
                *pnSize = CCEdStepSize(nOut + 1);
        }
    }
    return p;
}

BOOL CCEdNewBlock(char** ppBlock, int* pnSize)
{
    char* p = new (std::nothrow) char[CCED_STEP];
    if (!p)
        return FALSE;
    p[0] = 0;
    delete[] *ppBlock;
    *ppBlock = p;
    *pnSize = CCED_STEP;
    return TRUE;
}

BOOL CCEdWriteFile(LPCSTR lpszPath, const char* p, int n)
{
    CFile f;
    if (!f.Open(lpszPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    return WriteAll(f, p, n) && CloseWritten(f);
}

BOOL CCEdFileExists(LPCSTR lpszPath)
{
    DWORD dw = lpszPath ? GetFileAttributesA(lpszPath) : INVALID_FILE_ATTRIBUTES;
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

char* CCEdConvert(CCConvert* pConvert, LPCSTR lpszSrc, int nCode, int nArg, int nFlags, int nMode)
{
    int nSrc = (int)strlen(lpszSrc);
    for (int nSize = 2 * nSrc + 64;; nSize *= 2) {
        char* p = new (std::nothrow) char[nSize];
        if (!p)
            return NULL;
        pConvert->Convert(lpszSrc, p, nCode, nArg, nFlags, nMode, nSize);
        // A result that fills the block may have been cut: convert again with more room.
        if ((int)strlen(p) < nSize - 1)
            return p;
        delete[] p;
    }
}

BOOL CCEdSaveText(CCConvert* pConvert, LPCSTR lpszPath, const char* pText, int nLen, int nCode,
                  BOOL bReverse, BOOL bEndMark)
{
    char achSide[MAX_PATH];
    // The side file is made here first, also for the converter: a folder the user may not write
    // is refused as such before anything is converted.
    if (!CCCreateSideFile(lpszPath, achSide))
        return FALSE;
    BOOL bOk = nCode == 56 ? CCEdWriteFile(achSide, pText, nLen)
                           : pConvert->ConvertToFile(pText, achSide, nCode, 0, 0);
    if (bOk && bReverse)
        bOk = CopyWithLinesReversed(achSide, achSide, bEndMark);
    if (!bOk) {
        CCDropSideFile(achSide);
        return FALSE;
    }
    return CCReplaceWithSideFile(lpszPath, achSide);
}

LPCSTR CCEdNamePart(LPCSTR lpszPath, BOOL bWithPath)
{
    const char* pSlash = bWithPath ? NULL : strrchr(lpszPath, '\\');
    return pSlash ? pSlash + 1 : lpszPath;
}

int CCEdConvertCode(int nFormat, BOOL bLoad)
{
    static const struct { int nFormat, nLoad, nSave; } s_aCodes[] = {
        {4097, 56, 56}, {4098, 32, 45}, {4099, 82, 53}, {4100, 1, 38}, {4101, 70, 51},
        {4102, 25, 43}, {4103, 19, 42}, {4104, 8, 40}, {4105, 90, 55}, {4108, 28, 44},
        {4109, 83, 54},
    };
    for (const auto& c : s_aCodes)
        if (c.nFormat == nFormat)
            return bLoad ? c.nLoad : c.nSave;
    return 56;
}
