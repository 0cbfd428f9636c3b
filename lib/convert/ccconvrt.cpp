// ccconvrt.cpp - the converter object, its string drivers and the global instance.
#include "ccconvrt.h"
#include "ccconvch.h"
#include "ccdocdrv.h"
#include "ccdocprn.h"
#include "ccfstrm.h"
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <string>

// Converts a zero-terminated text from one character code to another, into a caller's buffer or a
// file. Both walks work alike: at each position ConvertPlainRun is tried first, and when it takes
// nothing ConvertAt hands the byte and its neighbours to the code's converter, then PassOn moves
// the input pointer. The buffer walk also sends the backslash codes of codes 76 and 78 through
// FormatCode, which keeps the open ones on a stack in oaPrnFntClr. Document codes skip the walk
// and go to drivers of their own. The steps pass their output through achOut, and run state
// outlives a call, so each conversion clears it before it starts.
CCConvert g_Convert;

static const char s_szTempFile[] = "C:\\Conv0123.Tmp";

CCConvert::CCConvert()
{
    // The fields that the operations set before use start cleared too, so that no object
    // ever reads an undefined value.
    bNoteRef = bInNote = bCloseAlign = bNoteEnd = bAlignOpen = bZarMode = bNoteStart = 0;
    bSymbolFont = nNoteRefCount = nZarFont = 0;
    achOut[0] = 0;
    memset(&oZarFontScratch, 0, sizeof oZarFontScratch);
    memset(achTaggedFonts, 0, sizeof achTaggedFonts);
    memset(dnNoteRefPos, 0, sizeof dnNoteRefPos);
    memset(anNoteCounter, 0, sizeof anNoteCounter);
    bZarInput = 0;
    nLastIArg = 0;
    oaFontColor.RemoveAll();
    // The object owns this buffer; the destructor frees it and first deletes the file it names, if
    // there is one.
    lpszTempFile = new char[200];
    strcpy(lpszTempFile, s_szTempFile);
    bNoteRefOpen = 0;
}

CCConvert::~CCConvert()
{
    // Runs at process exit for the global object: the platform's file layer outlives it.
    if (lpszTempFile && *lpszTempFile) {
        WIN32_FIND_DATA fd;
        // The search serves as a test that the file exists; its handle is closed before the
        // delete.
        HANDLE hFind = FindFirstFile(lpszTempFile, &fd);
        if (hFind != INVALID_HANDLE_VALUE) {
            FindClose(hFind);
            DeleteFile(lpszTempFile);
        }
    }
    delete[] lpszTempFile;
    lpszTempFile = NULL;
}

int CCConvert::ConvertChar(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1,
                           BYTE next2, BYTE next3, char* out, int nCode, int* pFlags, int nArg)
{
    // Adds the object's own state to the arguments. The leading :: is needed, since the bare name
    // would find this member instead of the free function.
    return ::ConvertChar(prev3, prev2, prev1, p, next1, next2, next3, out, nCode, pFlags, nArg,
                         nLastIArg, bZarInput, bZarMode, bSymbolFont);
}

void CCConvert::ReverseString(char* lpsz)
{
    size_t n = strlen(lpsz);
    // The condition is written without n - 1, which would wrap round for an empty string because
    // size_t is unsigned. With n = 5 it swaps 0 with 4 and 1 with 3, then stops at i = 2 (3 < 3
    // fails), leaving the middle byte in place.
    for (size_t i = 0; i + 1 < n - i; i++) {
        char c = lpsz[i];
        lpsz[i] = lpsz[n - 1 - i];
        lpsz[n - 1 - i] = c;
    }
}

// Fills a fixed block, not a string: no zero is added, so it must be written by its size. The last
// byte set is at offset 63, so MLS_HEADER_SIZE may not be less than 64. Bytes not set below stay
// blanks.
void MakeMlsHeader(char achHeader[MLS_HEADER_SIZE])
{
    memset(achHeader, ' ', MLS_HEADER_SIZE);
    memcpy(achHeader, "MLS 2.00", 8);
    memcpy(achHeader + 10, "Languages:", 10);
    achHeader[22] = '1';
    achHeader[24] = '0';
    achHeader[38] = '\r';
    achHeader[39] = '\n';
    memset(achHeader + 41, 1, 11);
    memset(achHeader + 53, 1, 11);
}

// ---- format codes --------------------------------------------------------------------------

static const char s_szCodeLetters[] = "LRrCFMIDEsSKAJtmpijkEfehgPGQqTHOBbclaYyXNnWwxZz0123456789";
// Runs parallel to s_szCodeLetters: the digit at a letter's index is the number of bytes after the
// backslash, the letter included. A letter added to one table needs its digit at the same place in
// the other. E is listed twice; strchr finds the first, and both entries hold 1.
static const char s_szCodeDigits[] = "111115321122212442351444422212226999912932815113333333333";

// Gives the whole length of the code at p, backslash included, or 0 when no code starts there. An
// argument byte may also be spelled as a backslash and three digits, which makes the code three
// bytes longer. For example \i has the digit 2, so with a raw argument byte it is 3 long, and
// \i\002 is 6.
int FormatCodeLength(const BYTE* p)
{
    // The test for 0 must come before strchr, which would match a 0 with the table's own
    // terminator and give an index past the letters.
    if (p[0] != '\\' || p[1] == 0)
        return 0;
    const char* pLetter = strchr(s_szCodeLetters, p[1]);
    if (!pLetter)
        return 0;
    int nLen = s_szCodeDigits[pLetter - s_szCodeLetters] - '0' + 1;
    for (int j = 2; j < nLen; j++) {
        if (p[j] == 0)
            return j;  // cut short by the end of the text
        if (p[j] == '\\') {
            // The backslash already counts as the argument byte, so three more are added and j
            // steps over them. Each is checked for the end of the text first, so a code cut short
            // ends at the terminating zero and never beyond it.
            nLen += 3;
            for (int k = 1; k <= 3; k++)
                if (p[j + k] == 0)
                    return j + k;
            j += 3;
        }
    }
    return nLen;
}

// ---- string conversion ---------------------------------------------------------------------

// The destination of one conversion: never written past nCap bytes, the zero included, when a
// size is known.
struct CCDest
{
    char* pDest;
    int nLen;
    int nCap;  // -1: the caller's buffer holds whatever is written

    // One byte is kept back for the zero that End writes: with nCap = 10 and nLen = 7 there is
    // room for 2 more. What does not fit is dropped without notice.
    int Room() const { return nCap < 0 ? INT_MAX : nCap - 1 - nLen; }
    void Put(const char* s, int n)
    {
        if (n > Room())
            n = Room();
        if (n <= 0)
            return;
        memcpy(pDest + nLen, s, n);
        nLen += n;
    }
    void Put(const char* s) { Put(s, (int)strlen(s)); }
    // Puts s before all the output so far. When the size is known the end of the old text gives
    // way: with nCap = 10, nLen = 8 and a 3-byte s, 6 old bytes are kept and nLen becomes 9. The
    // old text moves first, by memmove since the ranges overlap.
    void Prepend(const char* s)
    {
        int n = (int)strlen(s);
        if (nCap >= 0 && n > nCap - 1)
            n = nCap - 1;
        int nKeep = nLen;
        if (nCap >= 0 && nKeep > nCap - 1 - n)
            nKeep = nCap - 1 - n;
        memmove(pDest + n, pDest, nKeep);
        memcpy(pDest, s, n);
        nLen = nKeep + n;
    }
    BOOL EndsWith(const char* s) const
    {
        // Compares by length because the output has no terminating zero until End is called.
        int n = (int)strlen(s);
        return nLen >= n && memcmp(pDest + nLen - n, s, n) == 0;
    }
    void End() { pDest[nLen] = 0; }
};

// State of the one-letter codes of codes 76 and 78 within one conversion.
struct CCConvert::CODESTATE
{
    CCDest* pDest;
    // Index of the top entry of oaPrnFntClr, -1 when the stack is empty. It must change together
    // with each insert and removal in that array.
    int nPushFont;
    int nTableCount;
    // Outside code 78: a heading or rule is open, and the next \E ends its line.
    int bCenter;
    // The next \E writes nothing, because the code it closes wrote nothing. It is a single flag,
    // not a count.
    int bNonFormat;
    // Set while a verse is open: by \s, or by a \z that comes without one. An \E directly after \z
    // or \Z clears it unless another \s follows.
    int bInFirstMesra;
    // Number of \z separators since the verse began; its parity decides where lines break in code
    // 76.
    int nMesaCount;
    CCPrnFntClrData osPrnFntClr;
};

static inline BOOL IsCode(const BYTE* p, char chLetter)
{
    // The second byte is read only after a backslash matched, so a test at the terminating zero
    // does not read past it.
    return p[0] == '\\' && p[1] == (BYTE)chLetter;
}

static void AppendBlanks(char* out, int n)
{
    size_t nAt = strlen(out);
    memset(out + nAt, ' ', n);
    out[nAt + n] = 0;
}

static void CopyField(char* field, const char* s)
{
    // The fields are 50 bytes long; a longer string is cut to 49 and still terminated.
    snprintf(field, 50, "%s", s);
}

// Handles the one-letter code at p (nLen bytes) of code 76 or 78: writes its output into achOut
// and returns the bytes it takes.
int CCConvert::FormatCode(const BYTE* p, int nLen, int nCode, int* pFlags, CODESTATE& st)
{
    CCDest& dest = *st.pDest;
    char* out = achOut;
    out[0] = 0;
    BOOL bPrint = nCode == 78;
    const BYTE* pAfter = p + nLen;
    BYTE chLetter = p[1];
    // Positions before the start of the input count as blanks. The test relies on lpInputStart, so
    // BeginInput must have run for this string.
    BYTE prev1 = p > lpInputStart ? p[-1] : ' ';
    BYTE prev2 = p - 1 > lpInputStart ? p[-2] : ' ';
    // Points into the stack's top entry, so it holds only until the stack changes.
    const char* pszTop = st.nPushFont >= 0 ? oaPrnFntClr[st.nPushFont].achSet : "";
    BOOL bZOrEAfter = IsCode(pAfter, 'Z') || IsCode(pAfter, 'E');

    switch (chLetter) {
    case 'Y':
        if (bPrint) {
            // Closes the paragraph before the heading, unless nothing has been written, the run
            // flag is set, or the output already ends with a closing mark.
            if (*pFlags == 0 && dest.nLen > 0 && !dest.EndsWith("\\p}") && !dest.EndsWith("\\pe"))
                strcat(out, "\\p}");
            strcat(out, "\\ac");
            CopyField(st.osPrnFntClr.achSet, out);
            CopyField(st.osPrnFntClr.achReset, *pFlags ? "\\p}\\uf\\lr\\fa15@\\fs10@" : "\\p}");
            // Makes the closing \E write the set string of the entry below again after this
            // entry's reset string.
            st.osPrnFntClr.bRewrite = 1;
            oaPrnFntClr.InsertAt(++st.nPushFont, st.osPrnFntClr);
        } else {
            st.bCenter = 1;
            AppendBlanks(out, 24);
        }
        break;
    case 'G':
        // The argument 2 is accepted as the raw byte or spelled \002. It turns the run flag on;
        // any other argument turns it off, and writes \of only if it was on.
        if (p[2] == 2 || (nLen >= 6 && memcmp(p + 2, "\\002", 4) == 0)) {
            if (bPrint)
                strcat(out, "\\uf\\lr\\fa15@\\fs10@");
            *pFlags = 1;
        } else if (*pFlags) {
            if (bPrint)
                strcat(out, "\\of");
            *pFlags = 0;
        }
        break;
    case 'i':
    case 'P':
    case 'Q': {
        if (!bPrint) {
            st.bNonFormat = 1;
            break;
        }
        char achKey[8];
        wsprintf(achKey, "\\%03d", p[2]);
        int nFound = -1;
        // Looks for the first font and colour entry whose key for this letter equals the argument.
        // A key of -1 means the entry has none for the letter. A key of 5 matches the raw byte 5
        // as well as the text \005.
        for (int k = 0; k < st.nTableCount && nFound < 0; k++) {
            const CCFontColorData& e = oaFontColor[k];
            int nKey = chLetter == 'i' ? e.chKeyI : chLetter == 'P' ? e.chKeyP : e.chKeyQ;
            if (nKey == -1)
                continue;
            char achEntryKey[8];
            wsprintf(achEntryKey, "\\%03d", (BYTE)nKey);
            if (p[2] == (BYTE)nKey || (nLen >= 6 && memcmp(p + 2, achEntryKey, 4) == 0))
                nFound = k;
        }
        if (nFound < 0)
            break;
        const CCFontColorData& e = oaFontColor[nFound];
        char achSet[50] = "", achReset[50] = "";
        int nFont = *pFlags ? e.chFontLtr : e.chFont;
        if (chLetter != 'P' && nFont != -1) {
            wsprintf(achSet, "\\uf\\fa%d@", nFont);
            strcpy(achReset, "\\of");
        }
        if (chLetter != 'Q' && e.chColor != -1) {
            // A second buffer is needed because achSet is itself an argument and cannot also be
            // the target.
            char achColor[50];
            wsprintf(achColor, "%s\\uc\\cf%d@", achSet, e.chColor);
            strcpy(achSet, achColor);
            strcat(achReset, "\\oc");
        }
        if (e.bFlagB) {
            strcat(achSet, "\\be");
            strcat(achReset, "\\bd");
        }
        if (e.bFlagI) {
            strcat(achSet, "\\Ie");
            strcat(achReset, "\\id");
        }
        if (e.bFlagU) {
            strcat(achSet, "\\Ue");
            strcat(achReset, "\\ud");
        }
        strcat(out, achSet);
        BOOL bKnown = FALSE;
        for (int k = 0; k < st.nPushFont && !bKnown; k++)
            bKnown = strcmp(oaPrnFntClr[k].achSet, achSet) == 0;
        if (!bKnown) {
            CopyField(st.osPrnFntClr.achSet, achSet);
            CopyField(st.osPrnFntClr.achReset, achReset);
            st.osPrnFntClr.bRewrite = 0;
            oaPrnFntClr.InsertAt(++st.nPushFont, st.osPrnFntClr);
        }
        break;
    }
    case 'k':
        if (bPrint) {
            CopyField(st.osPrnFntClr.achSet, "\\uc\\cf2@");
            CopyField(st.osPrnFntClr.achReset, "\\oc");
            st.osPrnFntClr.bRewrite = 0;
            oaPrnFntClr.InsertAt(++st.nPushFont, st.osPrnFntClr);
        }
        break;
    case 'j':
        AppendBlanks(out, 6);
        break;
    case 'n': {
        // q only looks ahead; the CR LF is not added to the length, and the walk drops it at the
        // next step. No line break is written at the end of the text, nor in code 78 before \s or
        // \Y.
        const BYTE* q = pAfter;
        if (q[0] == '\r' && q[1] == '\n')
            q += 2;
        BOOL bLast = *q == 0;
        if (!bLast && !(bPrint && (IsCode(pAfter, 's') || IsCode(pAfter, 'Y'))))
            strcat(out, "\r\n");
        break;
    }
    case 'p':
        if (bPrint) {
            memset(out, '_', 50);
            out[50] = 0;
            CopyField(st.osPrnFntClr.achSet, "");
            CopyField(st.osPrnFntClr.achReset, "\\p}");
            st.osPrnFntClr.bRewrite = 0;
            oaPrnFntClr.InsertAt(++st.nPushFont, st.osPrnFntClr);
        } else {
            st.bCenter = 1;
            memset(out, '-', 60);
            out[60] = 0;
        }
        break;
    case 's':
        if (bPrint) {
            // Ends the previous paragraph unless that was just done, opens the verse block if none
            // is open, then repeats the top entry's set string for the new paragraph.
            if (dest.nLen >= 3 && !dest.EndsWith("\\p}"))
                strcat(out, "\\p}");
            if (!st.bInFirstMesra)
                strcat(out, "\\pb");
            strcat(out, pszTop);
        } else {
            st.nMesaCount = 0;
            if (dest.nLen >= 2 && !dest.EndsWith("\r\n"))
                strcat(out, "\r\n");
            AppendBlanks(out, 9);
        }
        st.bInFirstMesra = 1;
        break;
    case 'z':
        if (bPrint) {
            if (!st.bInFirstMesra) {
                st.nPushFont = -1;
                oaPrnFntClr.RemoveAll();
                // The entry pszTop pointed to has just been removed, so it must be reset before it
                // is appended below.
                pszTop = "";
                st.bInFirstMesra = 1;
                // The mark goes to the front of the whole output, so the text already written
                // becomes part of the verse. The same holds for the blanks in the other branch.
                dest.Prepend(bZOrEAfter ? "\\pb \\p}" : "\\pb");
            }
            if (!bZOrEAfter) {
                strcat(out, "\\p}");
                strcat(out, pszTop);
            }
        } else {
            if (!st.bInFirstMesra) {
                st.nMesaCount = 0;
                st.bInFirstMesra = 1;
                dest.Prepend("         ");
            }
            if (!bZOrEAfter) {
                st.nMesaCount++;
                // Two half-lines share a line: the first \z writes 12 blanks, the second a line
                // break and 12 blanks, the third blanks again.
                if (st.nMesaCount % 2 == 0)
                    strcat(out, "\r\n");
                AppendBlanks(out, 12);
            }
        }
        break;
    case 'Z':
        if (bPrint) {
            // For \z\Z\E the \z wrote no separator, so \Z writes nothing either, and the flag
            // keeps the \E from closing an outer entry.
            if (prev1 == 'z' && prev2 == '\\' && IsCode(pAfter, 'E')) {
                st.bNonFormat = 1;
            } else {
                strcat(out, "\\p}");
                strcat(out, pszTop);
            }
        } else {
            strcat(out, "\r\n");
            if (!IsCode(pAfter, 'E'))
                AppendBlanks(out, 9);
        }
        break;
    case 'E':
        if (st.bNonFormat) {
            st.bNonFormat = 0;
        } else if (bPrint) {
            if (st.nPushFont >= 0) {
                // Both strings are appended before the entry is removed, as the index and the
                // entry are gone afterwards.
                strcat(out, oaPrnFntClr[st.nPushFont].achReset);
                if (oaPrnFntClr[st.nPushFont].bRewrite && st.nPushFont > 0)
                    strcat(out, oaPrnFntClr[st.nPushFont - 1].achSet);
                oaPrnFntClr.RemoveAt(st.nPushFont--);
            }
        } else if (st.bCenter || IsCode(pAfter, 'E')) {
            st.bCenter = 0;
            strcat(out, "\r\n");
        }
        if (pAfter[0] == '\r' && pAfter[1] == '\n') {
            // A CR LF right after \E is consumed with it, so the returned length can be two more
            // than the code's own. The check for the end of a verse is then not made.
            nLen += 2;
        } else if (st.bInFirstMesra && (prev1 == 'z' || prev1 == 'Z') && prev2 == '\\') {
            if (!IsCode(pAfter, 's'))
                st.bInFirstMesra = 0;
            // The verse has ended and text follows. strcpy replaces what \E wrote above, and the
            // top entry is read anew because the \E may have just removed the old one.
            if (!st.bInFirstMesra && *pAfter) {
                const char* pszNewTop = st.nPushFont >= 0 ? oaPrnFntClr[st.nPushFont].achSet : "";
                strcpy(out, bPrint ? "\\pe" : "\r\n");
                if (bPrint)
                    strcat(out, pszNewTop);
            }
        }
        break;
    default:
        break;
    }
    return nLen;
}

// Whether a code has a character converter; the others copy their text through, as code 56
// (plain copy) does.
static BOOL HasCharConverter(int nCode)
{
    const CONVENTRY* pEntry = FindConverter(nCode, FALSE);
    return pEntry && pEntry->nKind != CK_NONE && pEntry->pfn != NULL;
}

static inline BOOL IsDocCode(int nCode)
{
    // Must list the same codes as the switch in ConvertDocString; a code missing there would write
    // nothing.
    return nCode == 28 || (nCode >= 46 && nCode <= 50) || nCode == 52;
}

// The string driver of a document code; the length of what it wrote (code 48's output may hold
// zero bytes).
static int ConvertDocString(int nCode, LPCSTR lpszSrc, LPSTR lpszDest, int nDestSize, int nArg,
                            int nFlags)
{
    switch (nCode) {
    case 28:
        ConvertDoc28String(lpszSrc, lpszDest, nDestSize);
        break;
    case 46:
        ConvertDoc46String(lpszSrc, lpszDest, nFlags, nArg, nDestSize);
        break;
    case 47:
        ConvertDoc47String(lpszSrc, lpszDest, nDestSize);
        break;
    case 48:
        // Returns the driver's own count, since strlen would stop at the first zero byte in the
        // output.
        return ConvertDoc48String(lpszSrc, lpszDest, nDestSize);
    case 49:
        ConvertDoc49String(lpszSrc, lpszDest, nDestSize);
        break;
    case 50:
        ConvertDoc50String(lpszSrc, lpszDest, nDestSize);
        break;
    case 52:
        // The addresses are those of this function's own parameters, so what the driver stores
        // there does not reach the caller.
        ConvertDoc52String(lpszSrc, lpszDest, &nArg, &nFlags, nDestSize);
        break;
    default:
        break;
    }
    return (int)strlen(lpszDest);
}

// One position of the string at pStart: the context, then the converter of the code (with
// bPrint, code 78's converter called directly with nMode). The output is in achOut.
int CCConvert::ConvertAt(const BYTE* pStart, const BYTE* p, int nCode, int* pFlags, int nArg,
                         BOOL bPrint, int nMode)
{
    // The converters end what they write with a zero, as the file conversion relies on:
    // clearing the first byte is enough.
    achOut[0] = 0;
    BYTE prev1 = p - 1 >= pStart ? p[-1] : ' ';
    BYTE prev2 = p - 2 >= pStart ? p[-2] : ' ';
    BYTE prev3 = p - 3 >= pStart ? p[-3] : ' ';
    // Each following byte is read only if the one before it is not zero. At the last byte of the
    // text all three are 0 and nothing past the terminator is read.
    BYTE next1 = p[1];
    BYTE next2 = next1 ? p[2] : 0;
    BYTE next3 = next2 ? p[3] : 0;
    if (bPrint)
        return ConvertChar78(prev1, *p, next1, achOut, *pFlags, nMode);
    return ConvertChar(prev3, prev2, prev1, p, next1, next2, next3, achOut, nCode, pFlags, nArg);
}

// The plain bytes from p on in one loop (ConvertRun), their output in achOut.
int CCConvert::ConvertPlainRun(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, int nCode,
                               int* pFlags, int* pnOut)
{
    return ConvertRun(pStart, p, pEnd, achOut, sizeof achOut, nCode, pFlags, bZarInput, pnOut);
}

// Moves past what a position consumed, never beyond the end. A converter that neither wrote,
// consumed nor changed the run flag passes its byte through, so that no walk stalls.
const BYTE* CCConvert::PassOn(const BYTE* p, int n, BOOL bFlagsChanged)
{
    // A change of the flag alone is let through without moving: the walk comes back to the same
    // byte in the new state. Output without consumption also leaves the position as it is, so held
    // bytes can be written ahead of the current one.
    if (n == 0 && achOut[0] == 0 && !bFlagsChanged) {
        achOut[0] = (char)*p;
        achOut[1] = 0;
        n = 1;
    }
    // The count may exceed what is left: n = 3 with one byte remaining moves by 1.
    for (int k = 0; k < n && *p; k++)
        p++;
    achOut[sizeof achOut - 1] = 0;
    return p;
}

int CCConvert::ConvertString(LPCSTR lpszSrc, LPSTR lpszDest, int nCode, int nArg, int nFlags,
                             int nMode, int nDestSize)
{
    // A size of 0 leaves the buffer untouched; a negative size means it is unknown and output is
    // not limited. Codes that go through the walk return 0, document codes the length of the
    // result.
    if (nDestSize == 0)
        return 0;
    *lpszDest = 0;
    if (!*lpszSrc)
        return 0;
    // The string is the whole input, so no run may be held for a following block, and anything
    // held by an earlier conversion is dropped.
    bEndOfInput = 1;
    achRunBuf[0] = 0;
    ResetMarkedRuns();

    if (IsDocCode(nCode)) {
        ConvertDocString(nCode, lpszSrc, lpszDest, nDestSize, nArg, nFlags);
        return (int)strlen(lpszDest);
    }

    CCDest dest = { lpszDest, 0, nDestSize };
    // Code 78 is let through without a table entry because ConvertAt calls its converter directly.
    if (!HasCharConverter(nCode) && nCode != 78) {
        dest.Put(lpszSrc);
        dest.End();
        return 0;
    }

    nLastIArg = 0;
    CODESTATE st;
    memset(&st, 0, sizeof st);
    st.pDest = &dest;
    BOOL bMarkup = nCode == 76 || nCode == 78;
    if (bMarkup) {
        // The cleared value 0 would name a first entry, so the empty stack needs -1, together with
        // an emptied array.
        st.nPushFont = -1;
        st.nTableCount = (int)oaFontColor.GetSize();
        oaPrnFntClr.RemoveAll();
    }

    const BYTE* pStart = (const BYTE*)lpszSrc;
    const BYTE* pEnd = pStart + strlen(lpszSrc);
    const BYTE* p = pStart;
    BeginInput(pStart);
    while (*p) {
        int nRunOut;
        if (int nRun = ConvertPlainRun(pStart, p, pEnd, nCode, &nFlags, &nRunOut)) {
            // Appended by its length; nRunOut is read only when the run consumed something.
            dest.Put(achOut, nRunOut);
            p += nRun;
            continue;
        }
        int nCodeLen = FormatCodeLength(p);
        // Code 64 copies format codes unchanged. It remembers the argument of \i in nLastIArg,
        // which ConvertChar passes on for the text after it, until \E clears it. The length test
        // limits this to a raw argument byte: the spelled form is 6 long and is only copied.
        if (nCode == 64 && nCodeLen) {
            if (p[1] == 'E')
                nLastIArg = 0;
            if (p[1] == 'i' && nCodeLen <= 3)
                nLastIArg = p[2];
            dest.Put((const char*)p, nCodeLen);
            p += nCodeLen;
            continue;
        }
        int nBefore = nFlags;
        int n = ConvertAt(pStart, p, nCode, &nFlags, nArg, nCode == 78, nMode);
        if (bMarkup) {
            // In codes 76 and 78 a CR LF in the source writes nothing; their line breaks come from
            // the format codes. This and FormatCode replace what ConvertAt left in achOut.
            if (p[0] == '\r' && p[1] == '\n') {
                achOut[0] = 0;
                n = 2;
            } else if (nCodeLen) {
                n = FormatCode(p, nCodeLen, nCode, &nFlags, st);
            }
        }
        p = PassOn(p, n, nFlags != nBefore);
        dest.Put(achOut);
    }
    // The string belongs to the caller and may be gone after the return, so no pointer to it is
    // kept.
    lpInputStart = NULL;
    dest.End();
    return 0;
}

BOOL CCConvert::ConvertStringToFile(LPCSTR lpszSrc, LPCSTR lpszDestFile, int nCode, int nArg,
                                    int nFlags)
{
    CCFileStream file(lpszDestFile, FSTRM_ABSOLUTE | FSTRM_WRITE);
    bEndOfInput = 1;
    achRunBuf[0] = 0;
    ResetMarkedRuns();
    if (file.IsFailed()) {
        DWORD dwError = GetLastError();   // the caller reads why, not what the report left
        ASSERT(!file.IsFailed());
        SetLastError(dwError);
        return FALSE;
    }
    // An empty source gets neither the prefix nor the header written below.
    if (!*lpszSrc)
        return file.Close();

    int nSrcLen = (int)strlen(lpszSrc);
    if (IsDocCode(nCode)) {
        // Sized for the most a code writes per byte read.
        int nSize = DocOutputFactor(nCode) * nSrcLen + 1;
        char* pBuf = new char[nSize];
        *pBuf = 0;
        // The length comes from the driver, so zero bytes in code 48's output reach the file.
        int nLen = ConvertDocString(nCode, lpszSrc, pBuf, nSize, nArg, nFlags);
        file.Write(pBuf, (UINT)nLen);
        delete[] pBuf;
        return file.Close();
    }

    // The prefix and the header go out before the test for a converter, so text that is copied
    // through gets them too.
    if (nCode == 4 || nCode == 11 || nCode == 37 || nCode == 55 || nCode == 61 || nCode == 73)
        file.Write("/Far/", 5);
    if (nCode == 44) {
        char achHeader[MLS_HEADER_SIZE];
        MakeMlsHeader(achHeader);
        file.Write(achHeader, MLS_HEADER_SIZE);
    }
    if (!HasCharConverter(nCode)) {
        file.Write(lpszSrc, (UINT)nSrcLen);
        return file.Close();
    }

    const BYTE* pStart = (const BYTE*)lpszSrc;
    const BYTE* pEnd = pStart + nSrcLen;
    const BYTE* p = pStart;
    BeginInput(pStart);
    // The output goes to the file in blocks, not a write for every character read.
    std::string strBlock;
    while (*p) {
        int nRunOut;
        if (int nRun = ConvertPlainRun(pStart, p, pEnd, nCode, &nFlags, &nRunOut)) {
            strBlock.append(achOut, nRunOut);
            p += nRun;
            continue;
        }
        int nBefore = nFlags;
        int n = ConvertAt(pStart, p, nCode, &nFlags, nArg, FALSE, 0);
        p = PassOn(p, n, nFlags != nBefore);
        strBlock += achOut;
        // Tested after a position's output is added, so a block can be somewhat longer than 65536
        // bytes. What is left at the end is written after the loop.
        if (strBlock.size() >= 65536) {
            file.Write(strBlock.data(), (UINT)strBlock.size());
            strBlock.clear();
        }
    }
    if (!strBlock.empty())
        file.Write(strBlock.data(), (UINT)strBlock.size());
    lpInputStart = NULL;
    return file.Close();
}
