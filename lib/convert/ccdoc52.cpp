// ccdoc52.cpp - code 52: the display conversion of the library's text into glyphs, its string
// and file drivers, and the paragraph-indexed file it writes.
#include "ccconvrt.h"
#include "ccconvin.h"
#include "ccdocdrv.h"
#include "ccdocio.h"
#include "zelk_tables.h"
#include <string.h>

using namespace Code52;

// Turns text into glyphs one step at a time: a driver copies format codes through, hands other
// bytes to ConvertDoc52Core, then calls UpdateJoins with the last byte consumed. bPrevJoins links
// the steps, since the core only reads it and picks joined or free forms by it. The caller owns
// the two language switches, which codes in the text change through pointers. The file driver can
// count paragraphs first and write an index in front of the text.
int bPrevJoins;
// Its parity tells an opening quote from a closing one: 0 opens, 1 closes, 2 opens again. The
// drivers here do not reset it, so it runs on between calls unless a caller sets it.
int nQuoteCount;

const BYTE PARAGRAPH_MARK = 0xB1;

// An empty table entry adds nothing.
static inline BYTE* Put(BYTE* q, BYTE b)
{
    if (b)
        *q++ = b;
    return q;
}

int ConvertDoc52Core(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE* out, int* pnArg,
                     int* pnFlags)
{
    BYTE* q = out;
    int n = 1;
    int i;
    // This mode overrides every rule below, quotes and line ends included; a byte not in its table
    // passes unchanged.
    if (*pnFlags) {
        i = IndexIn(lpstrNeviseh, cur);
        q = Put(q, i >= 0 ? EntryAt(lpstrNevisehVw, i) : cur);
    } else if (*pnArg && (i = IndexIn(lpstrAdad, cur)) >= 0) {
        q = Put(q, EntryAt(lpstrArabicAdad, i));
    } else if (*pnArg && cur == chLang1Letter) {
        q = Put(q, bPrevJoins ? chLang1Joined : chLang1Free);
    } else if (cur == '\r' && next1 == '\n') {
        // A line end becomes one space, but right after a paragraph mark it gives no output. Both
        // bytes are consumed in either case.
        if (prev1 != PARAGRAPH_MARK)
            q = Put(q, ' ');
        n = 2;
    } else if (cur == chQuote) {
        q = Put(q, nQuoteCount % 2 == 0 ? chOpenQuote : chCloseQuote);
        nQuoteCount++;
    } else if (cur == 0x16 && next1 == 0x04) {
        q = Put(q, chPair1604);
        n = 2;
    } else if (cur == chLam && (i = IndexIn(lpstrAa, next1)) >= 0) {
        // Joined forms lie four entries after the free ones: i = 2 gives entry 2 or entry 6.
        q = Put(q, EntryAt(lpstrLa_A, bPrevJoins ? 4 + i : i));
        n = 2;
    } else if (cur == chLam && (i = IndexIn(lpstrRightErab, next1)) >= 0 &&
               IndexIn(lpstrAa, next2) >= 0) {
        // The lam and the alef merge into one glyph although a mark stands between them, and the
        // mark's glyph follows it.
        q = Put(q, EntryAt(lpstrLa_A, (bPrevJoins ? 4 : 0) + IndexIn(lpstrAa, next2)));
        q = Put(q, EntryAt(lpstrRightViwErb, i));
        n = 3;
    } else {
        int nTaZa = IndexIn(lpstrTaZa, cur);
        // Looks past at most one byte of lpstrSkipCtl to find the letter that cur would join.
        BOOL bJoinsNext = nTaZa >= 0 && (InTable(lpstrChasbanToNext, next1) ||
                                         (InTable(lpstrSkipCtl, next1) &&
                                          InTable(lpstrChasbanToNext, next2)));
        // Three entries per letter: joined to the previous one only, to both, to the next only.
        // For nTaZa = 2 they are 6, 7 and 8.
        if (nTaZa >= 0 && bJoinsNext)
            q = Put(q, EntryAt(lpstrChasbanTaZa, 3 * nTaZa + (bPrevJoins ? 1 : 2)));
        else if (nTaZa >= 0 && bPrevJoins)
            q = Put(q, EntryAt(lpstrChasbanTaZa, 3 * nTaZa));
        else if (bPrevJoins && (i = IndexIn(lpstrDobelState, cur)) >= 0)
            q = Put(q, EntryAt(lpstrDobelState_Ch, i));
        else if (cur == 0x04 && next1 == 0x7E) {
            if (bPrevJoins)
                q = Put(q, chPair047EJoined);
            q = Put(q, chPair047E);
            n = 2;
        } else if (cur) {
            q = Put(q, MapAt(lpstrChSet, cur));
        }
    }
    *q = 0;
    return n;
}

// Joining rule after a step: the last byte consumed decides, marks below 0x80 look through.
static inline void UpdateJoins(BYTE c)
{
    // A byte below 0x80 that is not in lpstrSkipCtl, such as a space if it is not listed, breaks
    // the join.
    if (c >= 0x80)
        bPrevJoins = InTable(lpstrJoinsNext, c);
    else if (!InTable(lpstrSkipCtl, c))
        bPrevJoins = 0;
}

// The "\G" language switch: the last digit of its escaped argument, read only inside the code.
static void SwitchLanguage(const BYTE* p, int nLen, int* pnArg, int* pnFlags)
{
    // The length test comes before p[5] is read. Digits other than 0, 1 and 2 change nothing, and
    // 2 leaves *pnArg as it was.
    if (p[1] != 'G' || nLen < 6)
        return;
    if (p[5] == '0') {
        *pnArg = 0;
        *pnFlags = 0;
    } else if (p[5] == '1') {
        *pnArg = 1;
        *pnFlags = 0;
    } else if (p[5] == '2') {
        *pnFlags = 1;
    }
}

char* ConvertDoc52String(const char* src, char* dest, int* pnArg, int* pnFlags, int nDestSize)
{
    bPrevJoins = 0;
    // A size of 0 writes nothing, not even a terminator; a negative size means no bound.
    if (nDestSize == 0)
        return dest;
    // Clears up to four bytes: a size of 2 clears two, while 100 or a negative size clears four,
    // so an unbounded dest needs at least that much room.
    memset(dest, 0, nDestSize < 0 || nDestSize > 4 ? 4 : nDestSize);
    // The output is never longer than the source, so the bound matters only for a short buffer.
    int nRoom = nDestSize < 0 ? -1 : nDestSize - 1;
    const BYTE* pStart = (const BYTE*)src;
    const BYTE* p = pStart;
    BYTE* d = (BYTE*)dest;
    BYTE achStep[4];
    while (*p && nRoom != 0) {
        int nLen = FormatCodeLength(p);
        if (nLen) {
            SwitchLanguage(p, nLen, pnArg, pnFlags);
            // A code that does not fit is cut, which uses up the room and ends the loop. The
            // language switch has already seen its full length.
            if (nRoom >= 0 && nLen > nRoom)
                nLen = nRoom;
            memcpy(d, p, nLen);
            d += nLen;
            p += nLen;
            if (nRoom >= 0)
                nRoom -= nLen;
            continue;
        }
        BYTE next1 = p[1];
        BYTE next2 = next1 ? p[2] : 0;
        int n = ConvertDoc52Core(p > pStart ? p[-1] : 0, *p, next1, next2, achStep, pnArg,
                                 pnFlags);
        p += n;
        // Runs after p has moved, so p[-1] is the last byte consumed and not the first.
        UpdateJoins(p[-1]);
        for (BYTE* s = achStep; *s && nRoom != 0; s++) {
            *d++ = *s;
            if (nRoom > 0)
                nRoom--;
        }
    }
    *d = 0;
    return dest;
}

// ---- files ---------------------------------------------------------------------------------

long StreamLengthFromHere(FILE* in)
{
    // Leaves the stream where it was, so it can be called in the middle of reading.
    long lHere = ftell(in);
    fseek(in, 0, SEEK_END);
    long lEnd = ftell(in);
    fseek(in, lHere, SEEK_SET);
    return lEnd - lHere;
}

int ReadConvBlock(FILE* in, BYTE* pBlock, int nKept, int nBlock, long* plLeft)
{
    // New bytes go behind the nKept ones already in the block. With nBlock 1000, nKept 10 and 500
    // left, it asks for 500 and returns 510. The block needs nBlock + 1 bytes for the terminator.
    int nAsk = (int)(*plLeft < nBlock - nKept ? *plLeft : nBlock - nKept);
    if ((int)fread(pBlock + nKept, 1, nAsk, in) != nAsk)
        return -1;
    *plLeft -= nAsk;
    pBlock[nKept + nAsk] = 0;
    return nKept + nAsk;
}

static void PrintParagraphBox(const char* pszCountLine)
{
    char achRule[21];
    // 0xC4 and the corner bytes are line-drawing characters of the OEM console code page.
    memset(achRule, 0xC4, 20);
    achRule[20] = 0;
    printf(" \xDA%s\xBF\n%s\n \xC0%s\xD9\n\n", achRule, pszCountLine, achRule);
}

// The paragraph marks of the stream from its position on, counted as the driver meets them:
// a mark among the bytes of a format code is no paragraph end.
static int CountMarks(FILE* in, BOOL* pbEndsWithMark)
{
    long lHere = ftell(in);
    int nMarks = 0;
    int c, nSkip = 0;
    BYTE achCode[40];
    *pbEndsWithMark = FALSE;
    while ((c = fgetc(in)) != EOF) {
        *pbEndsWithMark = nSkip == 0 && c == PARAGRAPH_MARK;
        if (nSkip > 0) {
            nSkip--;
            continue;
        }
        if (c == '\\') {
            // Read ahead as far as the longest code, then measure it.
            long lAt = ftell(in);
            achCode[0] = '\\';
            // At most 38 bytes are read behind the backslash, which leaves room for the terminator
            // in achCode.
            size_t nGot = fread(achCode + 1, 1, sizeof achCode - 2, in);
            achCode[nGot + 1] = 0;
            // Goes back to just behind the backslash, so the bytes of the code are still passed
            // one at a time; the seek also clears an end-of-file state set by the read-ahead.
            fseek(in, lAt, SEEK_SET);
            int nLen = FormatCodeLength(achCode);
            // A code of six bytes skips the five after its backslash; a length of 0 skips nothing.
            if (nLen > 1)
                nSkip = nLen - 1;
            continue;
        }
        if (c == PARAGRAPH_MARK)
            nMarks++;
    }
    fseek(in, lHere, SEEK_SET);
    return nMarks;
}

int CountDoc52Paragraphs(FILE* in)
{
    BOOL bEndsWithMark;
    int n = CountMarks(in, &bEndsWithMark);
    // Text after the last mark is a paragraph too: letters, mark, letters count as 2, and an empty
    // stream counts as 1.
    if (!bEndsWithMark)
        n++;
    char achLine[40];
    sprintf(achLine, " \xB3 Paragraphs: %5ld  \xB3", (long)n);
    PrintParagraphBox(achLine);
    return n;
}

int CountDoc50Paragraphs(FILE* in)
{
    BOOL bEndsWithMark;
    // Only marks count here, so text after the last one gets no index entry in code 50.
    int n = CountMarks(in, &bEndsWithMark);
    char achLine[40];
    sprintf(achLine, " \xB3 Paragraphs: %4d   \xB3", n);
    PrintParagraphBox(achLine);
    return n;
}

// One item of the code-52 file driver: a format code, a paragraph end in paragraph mode, or a
// core step.
struct CCDoc52FileCtx
{
    int* pnArg;
    int* pnFlags;
    BOOL bParag;
    CCParagIndex* pIdx;
};

static int Doc52FileStep(const BYTE* pBlock, const BYTE* p, CCDocOut& out, void* pCtx)
{
    CCDoc52FileCtx& ctx = *(CCDoc52FileCtx*)pCtx;
    CCParagIndex& idx = *ctx.pIdx;
    int nLen = FormatCodeLength(p);
    if (nLen) {
        SwitchLanguage(p, nLen, ctx.pnArg, ctx.pnFlags);
        out.Put(p, nLen);
        idx.nParagLen += nLen;
        idx.dnPos += nLen;
        return nLen;
    }
    if (ctx.bParag && *p == PARAGRAPH_MARK) {
        out.Flush();
        idx.EndParagraph(out.fp);
        // A new paragraph must not start with a joined form because of the last letter of the one
        // before.
        bPrevJoins = 0;
        return 1;
    }
    BYTE achStep[4];
    BYTE next1 = p[1];
    BYTE next2 = next1 ? p[2] : 0;
    int n = ConvertDoc52Core(p > pBlock ? p[-1] : 0, *p, next1, next2, achStep, ctx.pnArg,
                             ctx.pnFlags);
    UpdateJoins(p[n - 1]);
    size_t nOut = strlen((const char*)achStep);
    out.Put(achStep, (int)nOut);
    idx.nParagLen += nOut;
    idx.dnPos += nOut;
    return n;
}

BOOL ConvertDoc52File(FILE* in, FILE* out, int* pnArg, int* pnFlags, int* pnParagOpt,
                      CProgressCtrl* pProgress)
{
    BOOL bParag = pnParagOpt && *pnParagOpt;
    CCParagIndex idx = { 0, -1, 0, 0, 0, 0, FALSE };
    if (bParag) {
        int n = CountDoc52Paragraphs(in);
        if (n > 0xFFFF)
            return FALSE;
        idx.nRemaining = n;
        fseek(out, 0, SEEK_SET);
        PutU16(out, n);
        idx.dnParagAddr = idx.dnPos = 4 + 6 * n;
        fseek(out, (long)idx.dnPos, SEEK_SET);
    }
    CCDoc52FileCtx ctx = { pnArg, pnFlags, bParag, &idx };
    BOOL bOk = WalkDocFile(in, out, Doc52FileStep, &ctx, pProgress);
    if (bOk && bParag) {
        // Closes a last paragraph that had no mark, the one CountDoc52Paragraphs added to its
        // count.
        if (idx.nRemaining > 0)
            idx.EndParagraph(out);
        // Offset 2 holds the longest paragraph, known only now; afterwards the stream returns to
        // the end of the text.
        fseek(out, 2, SEEK_SET);
        PutU16(out, idx.nMaxParagLen);
        fseek(out, (long)idx.dnPos, SEEK_SET);
        if (idx.bBad)
            bOk = FALSE;
    }
    return bOk;
}
