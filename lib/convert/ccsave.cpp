// ccsave.cpp - the library's text into the text editor's older formats and other 8-bit
// layouts: marks dropped or kept, joined forms from the letters before, tails and ligatures.
#include "ccmaptab.h"

static const BYTE PARAGRAPH_MARK = 177;

// The letter before the current one, behind at most one mark, joins it.
static BOOL PrevJoins(const CCTAB& joining, const CCTAB& marks, int prev2, int prev1)
{
    if (InTable(marks, prev1))
        return InTable(joining, prev2);
    return InTable(joining, prev1);
}

// Heh in its form joined to the letter before.
static int HehStep(BYTE prev2, BYTE prev1, BYTE cur, LPSTR out, const CCTAB& lpstrHe,
                   const CCTAB& lpstrForms, const CCTAB& joining, const CCTAB& marks)
{
    int i = IndexIn(lpstrHe, cur);
    if (i < 0 || !PrevJoins(joining, marks, prev2, prev1))
        return -1;
    return Write1(out, lpstrForms[i]);
}

// The first steps of the saves that drop marks: a mark writes nothing, the paragraph mark CR LF,
// heh its joined form.
static int SaveStart(BYTE prev2, BYTE prev1, BYTE cur, LPSTR out, const CCTAB& lpstrErab,
                     const CCTAB& lpstrHe, const CCTAB& lpstrForms, const CCTAB& joining)
{
    if (InTable(lpstrErab, cur))
        return WriteNothing(out);
    if (cur == PARAGRAPH_MARK)
        return Write2(out, 13, 10);
    return HehStep(prev2, prev1, cur, out, lpstrHe, lpstrForms, joining, lpstrErab);
}

// A letter drawn at its end as its glyph and a tail byte; a letter past the tails has no tail.
static int TailStep(BYTE cur, LPSTR out, const CCTAB& lpstrChSet, const CCTAB& lpstrDomDar,
                    const CCTAB& lpstrDom)
{
    int i = IndexIn(lpstrDomDar, cur);
    if (i < 0)
        return -1;
    return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrDom, i));
}

#define TRY(step)       \
    {                   \
        int n = (step); \
        if (n >= 0)     \
            return n;   \
    }

int ByteMap51(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    TRY(SaveStart(prev2, prev1, cur, out, lpstrErab, lpstrHe, lpstrChasbanHe, lpstrPerChasban));
    if (cur == 130 && next1 == 6)
        return Write1(out, 138);  // the 6 is converted at the next position
    TRY(TailStep(cur, out, lpstrChSet, lpstrDomDar, lpstrDom));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap45(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    TRY(SaveStart(prev2, prev1, cur, out, lpstrErab, lpstrHe, lpstrChasbanHe, lpstrPerChasban));
    int i = cur == 241 ? IndexIn(lpstrAa, next1) : -1;
    if (i >= 0)
        return Write1(out, lpstrLa_A[i], 2);
    TRY(TailStep(cur, out, lpstrChSet, lpstrDomDar, lpstrDom));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap43(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    TRY(SaveStart(prev2, prev1, cur, out, lpstrErab, lpstrHe, lpstrTabdilHe, lpstrChasban));
    TRY(TailStep(cur, out, lpstrChSet, lpstrDomDar, lpstrDom));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap40(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out)
{
    USE_TABLES(t);
    if (cur == PARAGRAPH_MARK)
        return Write2(out, 13, 10);
    if (InTable(lpstrA, cur))
        return WriteNothing(out);
    TRY(HehStep(prev2, prev1, cur, out, lpstrHe, lpstrTabdilHe, lpstrChasban, lpstrErab));
    int i = cur == 241 ? IndexIn(lpstrAa, next1) : -1;
    if (i == 0)
        return Write1(out, lpstrTabdilErab[2], next2 == 2 ? 3 : 2);
    if (i == 1)
        return Write1(out, 235, 2);
    if (i == 2) {
        int j = IndexIn(lpstrErb, next2);
        return j >= 0 ? Write1(out, lpstrTabdilErab[j], 3) : Write1(out, 236, 2);
    }
    // 12 letters, 10 tails: the 11th and 12th are written without one.
    TRY(TailStep(cur, out, lpstrChSet, lpstrDomDar, lpstrDom));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap42(const BYTEMAPTABLES& t, BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    if (InTable(lpstrErab, cur))
        return WriteNothing(out);
    if (cur == PARAGRAPH_MARK)
        return Write2(out, 13, 10);
    if (cur == 248 && (InTable(lpstrChasban, prev1) ||
                       (InTable(lpstrErab, prev1) && InTable(lpstrChasban, prev2)) ||
                       (InTable(lpstrErab, prev2) && InTable(lpstrChasban, prev3))))
        return Write1(out, 250);
    return Write1(out, lpstrChSet[cur]);  // 256 entries: every byte has one
}

// Joins on both sides: the glyph forms of the letters from their neighbours.
int ByteMap41(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, LPSTR out)
{
    USE_TABLES(t);
    if (cur == PARAGRAPH_MARK)
        return Write2(out, 13, 10);
    if (cur >= 33 && cur <= 127)
        return Write1(out, cur);
    if (cur == 1 && InTable(lpstrFarUp, prev1))
        return Write1(out, 204);
    int i = IndexIn(lpstrErab_E, cur);
    if (i >= 0 && InTable(lpstrFarDoun, prev1))
        return Write1(out, lpstrFar_E[i]);
    if (cur == 18)
        return Write2(out, 215, MapAt(lpstrChSet, 18));
    BOOL bPrev = PrevJoins(lpstrPerChasban, lpstrErab, prev2, prev1);
    i = cur == 241 ? IndexIn(lpstrAa, next1) : -1;
    if (i >= 0)
        return Write1(out, lpstrLa_A[bPrev ? i + 3 : i], 2);
    i = IndexIn(lpstrTaZa, cur);
    if (i >= 0) {
        BOOL bNext = InTable(lpstrErab, next1) ? InTable(lpstrNextChasban, next2)
                                               : InTable(lpstrNextChasban, next1);
        if (bNext || bPrev)
            return Write1(out, lpstrChasbanTaZa[bNext && bPrev ? i + 2 : bNext ? i + 4 : i]);
    }
    i = IndexIn(lpstrDobelState, cur);
    if (i >= 0 && bPrev)
        return Write1(out, lpstrNewChasban[i]);
    return Write1(out, MapAt(lpstrChSet, cur));
}

// Big letters and their mark, for another layout; nArg 0 also writes the Persian letters and
// lam-alef by the layout's own bytes.
int ByteMap39(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out, int nArg)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (cur == PARAGRAPH_MARK)
        return Write2(out, 13, 10);
    if (nArg == 0) {
        int i = IndexIn(lpstrZelkGachPaj, cur);
        if (i >= 0)
            return Write2(out, lpstrGachPaj[i], cur == 247 || cur == 137 ? 236 : 0);
        if (cur == 240 || (cur == 241 && (next1 == 131 || next1 == 134)))
            return Write2(out, 228, next1 == 134 ? 195 : 199, cur == 240 ? 1 : 2);
    }
    if (InTable(lpstrBigHarf, cur)) {
        BOOL bMark = InTable(lpstrZelkErab, next1);
        if (bMark ? !InTable(lpstrAlamat, next2) : !InTable(lpstrAlamat, next1)) {
            if (bMark)
                return Write3(out, MapAt(lpstrChSet, cur), MapAt(lpstrChSet, next1), 129, 2);
            return Write2(out, MapAt(lpstrChSet, cur), 129);
        }
    }
    if (cur == 128 || cur == 129)
        return Write2(out, MapAt(lpstrChSet, cur), 222);
    if (cur == 247)
        return Write2(out, MapAt(lpstrChSet, cur), 192);
    int i = cur == 241 ? IndexIn(lpstrAa, next1) : -1;
    if (i >= 0)
        return Write1(out, lpstrLA[i], 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}
