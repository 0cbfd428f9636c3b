// ccmaps.cpp - byte maps with pairs, expansions, following markers and joining forms, and the
// load of the text editor's format 4101.
#include "ccmaptab.h"

// Each ByteMap function converts the byte at hand by a chain of steps over the table set it is
// given, and returns the number of input bytes used. The first step that applies writes its output
// and ends the chain, with the plain map last, so the order of the steps is the priority of the
// rules. Nothing is remembered between calls: context comes in as the neighbouring bytes. An index
// found in one table is often used to read another, so such tables must keep the same order.
static const BYTE MARKER = 144;

// A map with skip set: the byte is dropped, or gives -1.
static int SkipStep(BYTE cur, LPSTR out, const CCTAB& lpstrAlamat)
{
    return InTable(lpstrAlamat, cur) ? WriteNothing(out) : -1;
}

// Leaves the enclosing function as soon as a step has handled the byte, and goes on after -1. The
// braces keep n local, so several uses can follow each other, but the block and its semicolon do
// not fit between an unbraced if and its else.
#define TRY(step)       \
    {                   \
        int n = (step); \
        if (n >= 0)     \
            return n;   \
    }

// The "Allah" ligature of codes 58 and 62.
static int WriteAllah(LPSTR out)
{
    return WriteSeq(out, 1, {241, 241, 18, 246});
}

// Lam with a following alef: one byte chosen by the second byte; the count follows lpstrNext
// alone, so a letter written by its map may still consume the byte after it.
static int LamPairStep(BYTE cur, BYTE next1, LPSTR out, const CCTAB& lpstrChSet,
                       const CCTAB& lpstrLa, const CCTAB& lpstrLa_Aa, const CCTAB& lpstrLa_A,
                       const CCTAB& lpstrLa_E, const CCTAB& lpstrNext, BOOL bCode59)
{
    int i = IndexIn(lpstrLa, cur);
    if (i < 0)
        return -1;
    int nCount = InTable(lpstrNext, next1) ? 2 : 1;
    // The letter's place in lpstrLa selects the output. For i = 2, next byte 203 or 204 writes
    // lpstrLa_Aa[2], 209 or 210 writes lpstrLa_A[2], and 211 writes lpstrLa_E[2].
    if (next1 == 203 || next1 == 204)
        return Write1(out, lpstrLa_Aa[i], nCount);
    if (next1 == 209 || next1 == 210)
        return Write1(out, lpstrLa_A[i], nCount);
    if (next1 == 211)
        return Write1(out, lpstrLa_E[i], nCount);
    // With 241 the output does not come from a table: 65 has a pair in both codes, 66 just in code
    // 59, and other letters fall to the map below.
    if (next1 == 241 && cur == 65)
        return Write1(out, bCode59 ? 38 : 73, nCount);
    if (next1 == 241 && cur == 66 && bCode59)
        return Write1(out, 39, nCount);
    // A letter of lpstrLa is settled here at the latest, so the yeh step does not see it even if
    // lpstrYe lists it too.
    return Write1(out, MapOrSame(lpstrChSet, cur), nCount);
}

// Yeh with the byte 208 after it: one byte.
static int YehStep(BYTE cur, BYTE next1, LPSTR out, const CCTAB& lpstrYe, const CCTAB& lpstrYee)
{
    int i = IndexIn(lpstrYe, cur);
    return i >= 0 && next1 == 208 ? Write1(out, lpstrYee[i], 2) : -1;
}

// Codes 57 and 59 after 59's skip: the lam pairs, yeh with 208, the map.
static int LamYehMap(BYTE cur, BYTE next1, LPSTR out, const CCTAB& lpstrChSet,
                     const CCTAB& lpstrLa, const CCTAB& lpstrLa_Aa, const CCTAB& lpstrLa_A,
                     const CCTAB& lpstrLa_E, const CCTAB& lpstrNext, const CCTAB& lpstrYe,
                     const CCTAB& lpstrYee, BOOL bCode59)
{
    TRY(LamPairStep(cur, next1, out, lpstrChSet, lpstrLa, lpstrLa_Aa, lpstrLa_A, lpstrLa_E,
                    lpstrNext, bCode59));
    TRY(YehStep(cur, next1, out, lpstrYe, lpstrYee));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap57(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return LamYehMap(cur, next1, out, lpstrChSet, lpstrLa, lpstrLa_Aa, lpstrLa_A, lpstrLa_E,
                     lpstrNext, lpstrYe, lpstrYee, FALSE);
}

int ByteMap59(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    // The skip comes first, so a byte in lpstrAlamat is dropped whatever the other tables say
    // about it.
    TRY(SkipStep(cur, out, lpstrAlamat));
    return LamYehMap(cur, next1, out, lpstrChSet, lpstrLa, lpstrLa_Aa, lpstrLa_A, lpstrLa_E,
                     lpstrNext, lpstrYe, lpstrYee, TRUE);
}

int ByteMap58(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    TRY(SkipStep(cur, out, lpstrAlamat));
    if (cur == 242)
        return WriteAllah(out);
    int i = IndexIn(lpstrLa, cur);
    if (i >= 0) {
        int nCount = InTable(lpstrNext, next1) ? 2 : 1;
        // Fewer second bytes form a pair than in codes 57 and 59: 204 and 209 leave the letter to
        // its map. The count is still 2 if lpstrNext lists them.
        int by = next1 == 203 ? lpstrAa[i] : next1 == 210 ? lpstrA[i] : next1 == 211 ? lpstrE[i]
                                                                        : MapOrSame(lpstrChSet, cur);
        return Write1(out, by, nCount);
    }
    TRY(YehStep(cur, next1, out, lpstrYe, lpstrYee));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

// Big letters, ligatures and doubled letters.
int ByteMap60(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    TRY(SkipStep(cur, out, lpstrAlamat));
    // A next byte from 203 to 241 is taken for a mark, and the byte behind it then decides whether
    // the text goes on. With next1 210 and next2 70 the big form is written; with next2 0 it is
    // not.
    BOOL bMark = next1 >= 203 && next1 <= 241;
    if (InTable(lpstrBigHarf, cur) && (bMark ? next2 > 65 : next1 > 65)) {
        // 254 has to come after the mark, so the mark is written here and counted as used.
        if (bMark)
            return Write3(out, MapOrSame(lpstrChSet, cur), MapOrSame(lpstrChSet, next1), 254, 2);
        return Write2(out, MapOrSame(lpstrChSet, cur), 254);
    }
    if (InTable(lpstrLa, cur)) {
        // The second output byte depends on the next byte alone, not on which letter of lpstrLa
        // came first; 194 stands in when there is no match.
        int i = IndexIn(lpstrLa_AE, next1);
        if (i >= 0)
            return Write2(out, MapOrSame(lpstrChSet, cur), lpstrLa_Aa[i], 2);
        return Write2(out, MapOrSame(lpstrChSet, cur), 194);
    }
    int i = IndexIn(lpstrTashdid, cur);
    if (i >= 0)
        return Write2(out, MapOrSame(lpstrChSet, cur), lpstrErab[i]);
    // -1 for a letter outside lpstrAa skips the pair. The single output byte comes from the same
    // lpstrLa_Aa that the step above uses, here indexed by lpstrAa_E.
    i = InTable(lpstrAa, cur) ? IndexIn(lpstrAa_E, next1) : -1;
    if (i >= 0)
        return Write1(out, lpstrLa_Aa[i], 2);
    TRY(YehStep(cur, next1, out, lpstrYe, lpstrYee));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap62(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    TRY(SkipStep(cur, out, lpstrAlamat));
    if (cur == 221)
        return WriteAllah(out);
    // 241 goes in front of the mapped letter.
    if (InTable(lpstrLa, cur))
        return Write2(out, 241, MapOrSame(lpstrChSet, cur));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap63(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    int i = IndexIn(lpstrAlef, cur);
    // An alef and the 225 after it merge into one byte; a 225 behind another letter is left for
    // its own call.
    if (i >= 0 && next1 == 225)
        return Write1(out, lpstrNewAlef[i], 2);
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap69(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (cur == 241 && next1 == 142)
        return Write1(out, 184, 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap74(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    TRY(SkipStep(cur, out, lpstrAlamat));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap75(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    TRY(SkipStep(cur, out, lpstrAlamat));
    // Each letter of lpstrDomDar is written as two bytes, the second from the same position in
    // lpstrDom.
    int i = IndexIn(lpstrDomDar, cur);
    if (i >= 0)
        return Write2(out, MapOrSame(lpstrChSet, cur), lpstrDom[i]);
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

// A marker letter followed by the marker takes its other form; the marker itself goes on.
static int MarkerStep(BYTE cur, BYTE next1, LPSTR out, const CCTAB& lpstrDomDar, const CCTAB& lpstrForms)
{
    int i = IndexIn(lpstrDomDar, cur);
    // The count is 1, so the marker gets a call of its own. Codes 66 and 70 drop it there, while
    // codes 65 and 68 send it through the map.
    return i >= 0 && next1 == MARKER ? Write1(out, lpstrForms[i]) : -1;
}

int ByteMap68(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    TRY(MarkerStep(cur, next1, out, lpstrDomDar, lpstrChasban));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap65(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    // Tested ahead of the marker step, so 138 is written as two bytes even when the marker
    // follows.
    if (cur == 138)
        return Write2(out, MapAt(lpstrChSet, 138), 12);
    TRY(MarkerStep(cur, next1, out, lpstrDomDar, lpstrChasban));
    return Write1(out, MapAt(lpstrChSet, cur));
}

// Load of the editor's format 4101.
int ByteMap70(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    // The marker step has to look at next1 here, because the marker leaves no trace once its own
    // call has dropped it.
    TRY(MarkerStep(cur, next1, out, lpstrDoubelState, lpstrNewState));
    if (cur == MARKER || cur == 160 || cur == 131)
        return WriteNothing(out);
    if (cur == 138)
        return Write2(out, MapAt(lpstrChSet, 138), 6);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap67(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    TRY(SkipStep(cur, out, lpstrDom));
    int i = IndexIn(lpstrDobelState, cur);
    // The byte from lpstrDom shows only in the changed form of the letter before it; its own call
    // drops it.
    if (i >= 0 && InTable(lpstrDom, next1))
        return Write1(out, lpstrChasban[i]);
    return Write1(out, MapAt(lpstrChSet, cur));
}

// Three-form letters, letter-major: joined to the previous letter only, both, the next only.
// Gives -1 when neither neighbour joins.
static int ThreeFormStep(BYTE cur, BOOL bPrev, BOOL bNext, LPSTR out, const CCTAB& lpstrTaZa,
                         const CCTAB& lpstrChasbanTaZa)
{
    int i = IndexIn(lpstrTaZa, cur);
    if (i < 0 || !(bPrev || bNext))
        return -1;
    // Three forms are stored for each letter: previous only, both, next only. For i = 2 these are
    // entries 6, 7 and 8.
    return Write1(out, lpstrChasbanTaZa[3 * i + (bPrev && bNext ? 1 : bNext ? 2 : 0)]);
}

int ByteMap66(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (cur == MARKER || cur == 160)
        return WriteNothing(out);
    BOOL bPrev = InTable(lpstrPerChasban, prev1);
    BOOL bNext = InTable(lpstrChasbanToNext, next1);
    // The marker selects the changed form, and the previous byte selects which of the two tables
    // it is read from.
    TRY(MarkerStep(cur, next1, out, lpstrDomDar, bPrev ? lpstrChasbanHarf_B : lpstrNewHarf_B));
    TRY(ThreeFormStep(cur, bPrev, bNext, out, lpstrTaZa, lpstrChasbanTaZa));
    int i = IndexIn(lpstrDobelState, cur);
    if (i >= 0 && bPrev)
        return Write1(out, lpstrNewChasban[i]);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap71(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (cur == MARKER || cur == 160)
        return WriteNothing(out);
    BOOL bPrev = InTable(lpstrPerChasban, prev1);
    BOOL bNext = InTable(lpstrChasbanToNext, next1);
    int i = IndexIn(lpstrDomDar, cur);
    // The opposite of code 66: the changed form is used when the marker is absent. With the marker
    // present the letter goes on to the steps below.
    if (i >= 0 && next1 != MARKER)
        return Write1(out, bPrev ? lpstrChasbanHarf[i] : lpstrNewHarf[i]);
    TRY(ThreeFormStep(cur, bPrev, bNext, out, lpstrTaZa, lpstrChasbanTaZa));
    i = IndexIn(lpstrWithHamzeh, cur);
    // The fourth letter of lpstrWithHamzeh has a joined form, 182, in place of its map; the byte
    // from lpstrHamzeh follows in either case.
    if (i >= 0)
        return Write2(out, i == 3 && bPrev ? 182 : MapAt(lpstrChSet, cur), lpstrHamzeh[i]);
    i = IndexIn(lpstrDobelState, cur);
    if (i >= 0 && bPrev)
        return Write1(out, lpstrNewChasban[i]);
    return Write1(out, MapAt(lpstrChSet, cur));
}

// Two-sided shaping that looks through one mark on each side; a lone CR becomes CR LF.
int ByteMap80(const BYTEMAPTABLES& t, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    BOOL bNext = InTable(lpstrNextChasban, next1) ||
                 (InTable(lpstrErab, next1) && InTable(lpstrNextChasban, next2));
    // If prev1 is a mark, prev2 alone decides; otherwise prev2 is not looked at.
    BOOL bPrev = InTable(lpstrErab, prev1) ? InTable(lpstrPerChasban, prev2)
                                           : InTable(lpstrPerChasban, prev1);
    if (cur == 254)
        return WriteNothing(out);
    int i = IndexIn(lpstrErbDoun, cur);
    if (i >= 0 && InTable(lpstrFarDoun, prev1) && !InTable(lpstrNextChasban, next1))
        return Write1(out, lpstrFarDounErb[i]);
    if (cur == 13 && next1 != 10)
        return Write2(out, 13, 10);
    if (cur == 243 && InTable(lpstrFarUp, prev1))
        return Write1(out, 204);
    i = cur == 228 ? IndexIn(lpstrAa, next1) : -1;
    // lpstrLa keeps two forms for each second letter, unjoined and then joined. For i = 1 that is
    // entry 2, or entry 3 when prev1 joins. One byte stands for both letters.
    if (i >= 0)
        return Write1(out, lpstrLa[InTable(lpstrPerChasban, prev1) ? 2 * i + 1 : 2 * i], 2);
    i = IndexIn(lpstrFourState, cur);
    // The stored order is next only, both, previous only, which differs from ThreeFormStep. For i
    // = 2 these are entries 6, 7 and 8. The fourth state, joined to neither side, is the plain map
    // at the end.
    if (i >= 0 && bNext)
        return Write1(out, lpstrFourState_Ch[bPrev ? 3 * i + 1 : 3 * i]);
    if (i >= 0 && bPrev)
        return Write1(out, lpstrFourState_Ch[3 * i + 2]);
    i = IndexIn(lpstrDoubleState, cur);
    // These letters change only before a joining letter; the previous side makes no difference.
    if (i >= 0 && bNext)
        return Write1(out, lpstrDobelState_Ch[i]);
    return Write1(out, MapAt(lpstrChSet, cur));
}
