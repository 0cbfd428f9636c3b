// ccdoc55.cpp - Zarnegar text out (code 55): plain text with Latin runs framed by "/Lat/" and
// "/Far/", or a whole Zarnegar document of line records after a fixed header.
#include "ccconvin.h"
#include "ccconvrt.h"
#include "zelk_tables.h"
#if __has_include(<afxcmn.h>)
#include <afxcmn.h>
#define CC_HAVE_PROGRESS
#endif
#include <new>
#include <stdio.h>
#include <string.h>
#include <string>

namespace {

const char szLatinStart[] = "/Lat/";
const char szLatinEnd[] = "/Far/";
const BYTE PARAGRAPH = 0xB1;

// Bytes the document form writes of its own: the lam of lam-alef (unjoined, joined), the byte
// between a mark and the alef after it, the lead of a mark pair and the hamza above after it.
const BYTE ZAR_LAM_FREE = 0xBF, ZAR_LAM_JOINED = 0xC0, ZAR_MARK_ALEF = 0xE4;
const BYTE ZAR_MARK_PAIR = 0xD8, ZAR_HAMZA_ABOVE = 0xD7;
// Font switches of the document: 28 and the font byte (23 left to right, 18 right to left).
const BYTE ZAR_FONT = 28, ZAR_FONT_LTR = 23, ZAR_FONT_RTL = 18;
// Bytes of the plain form: the lead of shadda pairs, the tail of big letters, lam-alef.
const BYTE PLAIN_SHADDA = 0xBE, PLAIN_TAIL = 0xBF, PLAIN_LAM_ALEF = 0xB4;

// The byte starts a Latin run, or continues the one held from the previous block.
BOOL StartsRun(const BYTE* p)
{
    BYTE b = *p;
    if (b == 0 || b == 13 || b == 10 || b >= 0x7F)
        return FALSE;
    if (achRunBuf[0])
        return TRUE;
    return IsLatinLetter(b) || IsAsciiDigit(b) || IsAsciiLetter(p[1]) || IsAsciiDigit(p[1]);
}

// The Latin-run step of both forms; -1 when the byte starts no run. chGiveBack is the bracket
// given back from the run's end with the blanks. The run is written by pfnWrite when it holds
// a letter (or continues a held one), else byte by byte through the map.
typedef void (*PFNWRITERUN)(LPSTR out, const char* run, int nLen, BYTE byAfter);
template <class T, size_t N>
int RunStep(const BYTE* p, LPSTR out, int nMaxLen, char chGiveBack, PFNWRITERUN pfnWrite,
            const T (&lpstrChSet)[N])
{
    if (!StartsRun(p)) {
        if (achRunBuf[0] == 0)
            return -1;
        // A held run that this block does not continue comes out first.
        int nLen = (int)strlen(achRunBuf);
        pfnWrite(out, achRunBuf, nLen, *p);
        achRunBuf[0] = 0;
        return 0;
    }
    BOOL bLetter;
    LATINRUN r = TakeLatinRun(p, nMaxLen, chGiveBack, &bLetter);
    if (r.bHolding)
        return WriteNothing(out, r.nPos);
    if (bLetter) {
        pfnWrite(out, achRunBuf, r.nLen, p[r.nPos]);
    } else {
        LPSTR q = out;
        *q = 0;
        for (int i = 0; i < r.nLen; i++)
            q = PutByte(q, MapAt(lpstrChSet, (BYTE)achRunBuf[i]));
    }
    achRunBuf[0] = 0;
    return r.nPos;
}

void WritePlainRun(LPSTR out, const char* run, int nLen, BYTE)
{
    LPSTR q = PutBytes(out, szLatinStart);
    memmove(q, run, nLen);
    q[nLen] = 0;
    PutBytes(q + nLen, szLatinEnd);
}

// The run goes to the left-to-right font, its bytes reversed (the reader turns them back).
void WriteZarRun(LPSTR out, const char* run, int nLen, BYTE byAfter)
{
    char* q = out;
    *q++ = (char)ZAR_FONT;
    *q++ = (char)ZAR_FONT_LTR;
    for (int i = nLen - 1; i >= 0; i--)
        *q++ = run[i];
    if (byAfter != PARAGRAPH && byAfter != 13) {
        *q++ = (char)ZAR_FONT;
        *q++ = (char)ZAR_FONT_RTL;
    }
    *q = 0;
}

} // namespace

int ConvertChar55(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code55;
    const int nMaxRun = CONVOUT_STRING - 1 - (int)(sizeof szLatinStart - 1) - (int)(sizeof szLatinEnd - 1);
    int n, k;
    if ((n = RunStep(p, out, nMaxRun, ')', WritePlainRun, lpstrChSet)) >= 0)
        return n;
    BYTE cur = *p, by = MapAt(lpstrChSet, cur);
    if (InTable(lpstrGeumeh, cur))
        return Write2(out, by, by);
    if (cur == 20 || cur == 21)
        return Write2(out, PLAIN_SHADDA, by);
    if (cur == PARAGRAPH)
        return Write2(out, 13, 10);
    if (cur == 13 && next1 == 10)
        return Write2(out, 13, 10, 2);
    if (InTable(lpstrWithHamzeh, cur))
        return cur == 0x89 ? Write2(out, by, lpstrHamzeh[0]) : Write3(out, by, lpstrHamzeh[0], PLAIN_TAIL);
    if (InTable(lpstrBigHarf, cur))
        return Write2(out, by, PLAIN_TAIL);
    if (cur == chLam && next1 != 0) {
        if ((k = IndexIn(lpstrAlef, next1)) >= 0)
            return Write2(out, chLamHamza, k <= 1 ? lpstrHamzeh[0] : chHamzaBelow, 2);
        if (next1 == chAlef)
            return Write1(out, PLAIN_LAM_ALEF, 2);
        // Only a mark may stand between the two: a letter there would move behind the alef.
        if (p[2] == chAlef && InTable(Code55Zar::lpstrErab, next1))
            return Write2(out, PLAIN_LAM_ALEF, MapAt(lpstrChSet, next1), 3);
    }
    if ((k = IndexIn(lpstrAlef, cur)) >= 0)
        return Write2(out, by, k <= 1 ? lpstrHamzeh[0] : chHamzaBelow);
    return Write1(out, by);
}

namespace {

BOOL JoinsPrevZar(BYTE prev1, BYTE prev2)
{
    using namespace Code55Zar;
    return (InTable(lpstrPerChasban, prev1) && !InTable(lpstrErab, prev1)) ||
           (InTable(lpstrErab, prev1) && InTable(lpstrPerChasban, prev2));
}

BOOL JoinsNextZar(BYTE next1, BYTE next2)
{
    using namespace Code55Zar;
    return (InTable(lpstrNextChasban, next1) && !InTable(lpstrErab, next1)) ||
           (InTable(lpstrErab, next1) && InTable(lpstrNextChasban, next2));
}

} // namespace

int ConvertChar55Zar(BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    using namespace Code55Zar;
    // Framed by two font switches, a run of this length fits the output.
    int n, k;
    if ((n = RunStep(p, out, CONVOUT_STRING - 5, '(', WriteZarRun, lpstrChSet)) >= 0)
        return n;
    BYTE cur = *p, by = MapAt(lpstrChSet, cur);
    BOOL bPrev = JoinsPrevZar(prev1, prev2);
    if (cur == PARAGRAPH)
        return Write2(out, 13, 10);
    if (cur == 13 && next1 == 10)
        return Write2(out, 13, 10, 2);
    if (cur == 14 || cur == 20)
        return Write2(out, ZAR_MARK_PAIR, by);
    if (cur == 18)
        return Write2(out, ZAR_MARK_PAIR, ZAR_HAMZA_ABOVE);
    if (cur == chLam) {
        BYTE byLam = bPrev ? ZAR_LAM_JOINED : ZAR_LAM_FREE;
        if ((k = IndexIn(lpstrAa_E, next1)) >= 0)
            return Write2(out, byLam, EntryAt(lpstrChar, k), 2);
        if (InTable(lpstrErab, next1) && (k = IndexIn(lpstrAa_E, next2)) >= 0)
            return WriteSeq(out, 3, {byLam, MapAt(lpstrChSet, next1), ZAR_MARK_ALEF, EntryAt(lpstrChar, k)});
        if (prev1 == chLam && next1 == 18 && next2 == chHeh)
            return Write1(out, chAllah, 3);
    }
    if ((k = IndexIn(lpstrWithHamzeh, cur)) >= 0)
        return Write2(out, by, EntryAt(lpstrHamzeh, k));
    if ((k = IndexIn(lpstrLa, cur)) >= 0 && next1 == chLaNext)
        return Write1(out, EntryAt(lpstrLan, 2 * k + (bPrev ? 1 : 0)), 2);
    if ((k = IndexIn(lpstrTaZa, cur)) >= 0) {
        BOOL bNext = JoinsNextZar(next1, next2);
        if (bNext)
            return Write1(out, EntryAt(lpstrChasbanTaZa, 3 * k + (bPrev && prev1 ? 1 : 2)));
        if (bPrev)
            return Write1(out, EntryAt(lpstrChasbanTaZa, 3 * k));
    }
    if ((k = IndexIn(lpstrDoubleState, cur)) >= 0 && bPrev && prev1)
        return Write1(out, EntryAt(lpstrDoubleState_Ch, k));
    return Write1(out, by);
}

// ---- files ---------------------------------------------------------------------------------

namespace {

const int DOC55_BLOCK = 1000;    // input bytes per block, kept ones included
const int DOC55_CONTEXT = 10;    // bytes kept before the next position
const int DOC55_HOLD = 20;       // bytes left for the next block when more follow
const size_t LINE_BREAK_AT = 150;
// The length field holds 16 bits; a line that never meets a break byte is cut before that.
const size_t LINE_MAX = 0xFFFF - 2;

BOOL Put(FILE* out, const void* p, size_t n)
{
    return n == 0 || fwrite(p, 1, n, out) == n;
}

// One line record: the mode sequence with the line's length, then the right-to-left font
// (unless the line opens with the left-to-right one), then the line.
BOOL PutLineRecord(FILE* out, const std::string& line)
{
    using namespace Doc55;
    BOOL bOwnFont = line.size() >= 2 && (BYTE)line[0] == ZAR_FONT && (BYTE)line[1] == ZAR_FONT_LTR;
    size_t nLen = bOwnFont ? line.size() : line.size() + 2;
    BYTE abyHead[6];
    memcpy(abyHead, lpstrZarFormat, sizeof abyHead);
    abyHead[2] = (BYTE)(nLen & 0xFF);
    abyHead[3] = (BYTE)((nLen >> 8) & 0xFF);
    return Put(out, abyHead, bOwnFont ? 4 : 6) && Put(out, line.data(), line.size());
}

} // namespace

BOOL ConvertDoc55File(FILE* in, FILE* out, int* pbZarnegar, CProgressCtrl* pProgress)
{
    using namespace Doc55;
    const BOOL bZar = pbZarnegar && *pbZarnegar;
    bEndOfInput = 0;
    achRunBuf[0] = 0;
    BYTE* pBlock = new (std::nothrow) BYTE[DOC55_BLOCK + 10];
    char* pOut = new (std::nothrow) char[CONVOUT_FILE];
    long lLeft = StreamLengthFromHere(in);
    BOOL bOk = pBlock && pOut && lLeft >= 0;
    if (bOk)
        bOk = bZar ? Put(out, abyTemplate, sizeof abyTemplate)
                   : Put(out, szLatinEnd, sizeof szLatinEnd - 1);

    std::string line, text;
    int nKept = 0;
    BOOL bReadFailed = FALSE;
    while (bOk && lLeft > 0) {
        int nData = ReadConvBlock(in, pBlock, nKept, DOC55_BLOCK, &lLeft);
        if (nData < 0) {
            bReadFailed = TRUE;
            break;
        }
        int nPos = nKept ? DOC55_CONTEXT : 0;
        int nEnd = lLeft > 0 ? nData - DOC55_HOLD : nData;
        if (lLeft == 0)
            bEndOfInput = 1;
#ifdef CC_HAVE_PROGRESS
        if (pProgress)
            pProgress->StepIt();
#else
        (void)pProgress;
#endif
        BeginInput(pBlock);
        while (nPos < nEnd) {
            const BYTE* p = pBlock + nPos;
            BYTE prev1 = nPos > 0 ? p[-1] : 0;
            BYTE prev2 = nPos > 1 ? p[-2] : 0;
            BYTE next1 = p[1];
            BYTE next2 = next1 ? p[2] : 0;
            pOut[0] = 0;
            if (!bZar) {
                nPos += ConvertChar55(p, next1, pOut);
                text += pOut;
                continue;
            }
            int n = ConvertChar55Zar(prev2, prev1, p, next1, next2, pOut);
            // The "Allah" glyph stands for the lam written before it too.
            if (n == 3 && (BYTE)pOut[0] == (BYTE)Code55Zar::chAllah && !line.empty())
                line.erase(line.size() - 1);
            BOOL bBreak = strchr(pOut, '\r') != NULL;
            if (strcmp(pOut, "\r\n") == 0)
                line.append((const char*)lpstrZarFormat + 6, 3);
            else
                line += pOut;
            if (bBreak || (line.size() >= LINE_BREAK_AT && InTable(lpstrEndChar, *p)) ||
                line.size() >= LINE_MAX) {
                bOk = bOk && PutLineRecord(out, line);
                line.clear();
            }
            nPos += n;
        }
        lpInputStart = NULL;
        bOk = bOk && Put(out, text.data(), text.size());
        text.clear();
        if (lLeft > 0) {
            // Keep what was not converted, with the context before it.
            int nKeepFrom = nPos - DOC55_CONTEXT;
            nKept = nData - nKeepFrom;
            memmove(pBlock, pBlock + nKeepFrom, nKept);
        }
    }
    // The text converted before a read error stays; only a whole document gets its trailer.
    if (bOk && bZar && !line.empty())
        bOk = PutLineRecord(out, line);
    if (bOk && bZar && !bReadFailed)
        bOk = Put(out, lpstrEndZarFormat, sizeof lpstrEndZarFormat);
    if (bReadFailed)
        bOk = FALSE;
    if (fflush(out) != 0 || ferror(out))
        bOk = FALSE;
    achRunBuf[0] = 0;
    delete[] pBlock;
    delete[] pOut;
    return bOk;
}
