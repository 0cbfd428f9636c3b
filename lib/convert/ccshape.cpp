// ccshape.cpp - contextual shaping: each letter takes its isolated, initial, medial or final
// glyph from whether its neighbours join it, with the lam-alef ligatures and per-code pairs.
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

// Four-form step: with N and P the medial glyph, with N alone the initial, with P alone the
// final; -1 when the letter has no four forms or nothing joins it. bFinalFirst tells the order
// of the three glyphs of a letter (P only, both, N only) from the other (N only, both, P only).
template <class TL, class TC, size_t N>
static int FourFormStep(LPSTR out, const TL* lpstrFourState, const TC (&lpstrFourState_Ch)[N],
                        BYTE cur, BOOL bNext, BOOL bPrev, BOOL bFinalFirst)
{
    int i = IndexIn(lpstrFourState, cur);
    if (i < 0 || !(bNext || bPrev))
        return -1;
    int nForm = bNext && bPrev ? 1 : ((bPrev != FALSE) == (bFinalFirst != FALSE) ? 0 : 2);
    return Write1(out, EntryAt(lpstrFourState_Ch, 3 * i + nForm));
}

// Two-form step: the joined glyph of a letter that the next letter joins.
template <class TL, class TC, size_t N>
static int TwoFormStep(LPSTR out, const TL* lpstrDoubleState, const TC (&lpstrDobelState_Ch)[N],
                       BYTE cur, BOOL bNext)
{
    int i = IndexIn(lpstrDoubleState, cur);
    if (i < 0 || !bNext)
        return -1;
    return Write1(out, EntryAt(lpstrDobelState_Ch, i));
}

// Line-end step: a lone CR becomes CR LF; with bTab a TAB becomes three blanks.
static int LineEndStep(LPSTR out, BYTE cur, BYTE next1, BOOL bTab)
{
    if (cur == 13 && next1 != 10)
        return Write2(out, 13, 10);
    if (bTab && cur == 9)
        return Write3(out, ' ', ' ', ' ');
    return -1;
}

// A byte after the map is a sign when the map drops it or it is in lpstrAlamat (codes 0, 81).
template <class TA>
static BOOL IsSign(const TA* lpstrAlamat, BYTE mapped)
{
    return mapped == 0 || InTable(lpstrAlamat, mapped);
}

#define JOINING_TEST                                                                          \
    BOOL bNext = JoinsThrough(lpstrNextChasban, lpstrErab, next1, next2, next3);               \
    BOOL bPrev = JoinsThrough(lpstrPerChasban, lpstrErab, prev1, prev2, prev3)

#define RUN_STEPS(variant, scan, evenBack)                                                    \
    if ((n = RunSteps(p, pFlags, out, variant, 32, (LPCSTR)lpstrParantez,                      \
                      (LPCSTR)lpstrFarsParantez, (LPCSTR)lpstrEngParantez, scan, evenBack)) >= 0) \
    return n

// The last steps: four forms, the joined glyph of one more letter (nAfter, 0 for none), two forms,
// and the map entry byMap.
template <class TL, class TC, size_t N, class TD, class TDC, size_t M>
static int FormSteps(LPSTR out, BYTE cur, BOOL bNext, BOOL bPrev, BOOL bFinalFirst,
                     const TL* lpstrFourState, const TC (&lpstrFourState_Ch)[N], int nAfter,
                     int nAfterGlyph, const TD* lpstrDoubleState, const TDC (&lpstrDobelState_Ch)[M],
                     BYTE byMap)
{
    int n = FourFormStep(out, lpstrFourState, lpstrFourState_Ch, cur, bNext, bPrev, bFinalFirst);
    if (n >= 0)
        return n;
    if (nAfter != 0 && cur == nAfter && bPrev)
        return Write1(out, nAfterGlyph);
    if ((n = TwoFormStep(out, lpstrDoubleState, lpstrDobelState_Ch, cur, bNext)) >= 0)
        return n;
    return Write1(out, byMap);
}

// The first steps of the load converters 81, 82 and 85, up to the line end.
#define LOAD_STEPS(scan, bTab)                                                                \
    if ((n = FlushHeldDigits(p, pFlags, out)) >= 0)                                           \
        return n;                                                                             \
    BYTE cur = *p;                                                                            \
    if (InTable(lpstrAlaem, cur))                                                             \
        return WriteNothing(out);                                                             \
    RUN_STEPS(RV_STANDARD, scan, FALSE);                                                      \
    JOINING_TEST;                                                                             \
    if ((n = LineEndStep(out, cur, next1, bTab)) >= 0)                                        \
    return n

#define SHAPE_TAIL(finalFirst, doubleCh)                                                       \
    return FormSteps(out, cur, bNext, bPrev, finalFirst, lpstrFourState, lpstrFourState_Ch, 0, \
                     0, lpstrDoubleState, doubleCh, MapAt(lpstrChSet, cur))

// Codes 2 and 86: one lam-alef rule (lam nLam), code 86 with a line-end step for CR.
template <class TM, size_t NM, class TF, size_t NF, class TD, size_t ND>
static int ShapeLamAlef(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1,
                        BYTE next2, BYTE next3, LPSTR out, int nLam, BOOL bLineEnd,
                        const TM (&lpstrChSet)[NM], const BYTE* lpstrNextChasban,
                        const BYTE* lpstrPerChasban, const BYTE* lpstrErab, const BYTE* lpstrAa,
                        const BYTE* lpstrLa, const BYTE* lpstrFourState,
                        const TF (&lpstrFourState_Ch)[NF], const BYTE* lpstrDoubleState,
                        const TD (&lpstrDobelState_Ch)[ND])
{
    BYTE cur = *p;
    int n, i;
    if (cur == 254)
        return WriteNothing(out);
    JOINING_TEST;
    if (bLineEnd && (n = LineEndStep(out, cur, next1, FALSE)) >= 0)
        return n;
    // lpstrLa holds two glyphs per alef: alone, and after a letter that joins it.
    if (cur == nLam && (i = IndexIn(lpstrAa, next1)) >= 0)
        return Write1(out, lpstrLa[2 * i + (InTable(lpstrPerChasban, prev1) ? 1 : 0)], 2);
    // Code 86's map stops at 249, before the sukun; both codes write the glyph encoding from
    // code pages that agree from 250 on, so a byte past the map writes code 2's entry.
    BYTE byMap = PastMap(lpstrChSet, cur) ? MapAt(Code02::lpstrChSet, cur) : MapAt(lpstrChSet, cur);
    return FormSteps(out, cur, bNext, bPrev, TRUE, lpstrFourState, lpstrFourState_Ch, 0, 0,
                     lpstrDoubleState, lpstrDobelState_Ch, byMap);
}

#define LAM_ALEF_TABLES                                                                       \
    lpstrChSet, lpstrNextChasban, lpstrPerChasban, lpstrErab, lpstrAa, lpstrLa, lpstrFourState, \
        lpstrFourState_Ch, lpstrDoubleState, lpstrDobelState_Ch

int ConvertChar02(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code02;
    return ShapeLamAlef(prev3, prev2, prev1, p, next1, next2, next3, out, 225, FALSE,
                        LAM_ALEF_TABLES);
}

int ConvertChar86(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code86;
    return ShapeLamAlef(prev3, prev2, prev1, p, next1, next2, next3, out, 228, TRUE,
                        LAM_ALEF_TABLES);
}

int ConvertChar84(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out)
{
    using namespace Code84;
    BYTE cur = *p;
    int n, i;
    if (cur == 254)
        return WriteNothing(out);
    JOINING_TEST;
    if ((n = LineEndStep(out, cur, next1, FALSE)) >= 0)
        return n;
    if ((i = IndexIn(lpstrErbDoun, cur)) >= 0 && InTable(lpstrFarDoun, prev1))
        return Write1(out, EntryAt(lpstrFarDounErb, i));
    // The map stops before the shadda and the sukun, whose one glyph each is the raised one.
    if ((i = IndexIn(lpstrErbUp, cur)) >= 0 && (InTable(lpstrFarUp, prev1) || PastMap(lpstrChSet, cur)))
        return Write1(out, EntryAt(lpstrFarErbUp, i));
    if ((i = IndexIn(lpstrTwoChar, cur)) >= 0) {
        BYTE by = InTable(lpstrPerChasban, prev1) ? EntryAt(lpstrTwoChar_Ch, i)
                                                  : MapAt(lpstrChSet, cur);
        return Write2(out, by, EntryAt(lpstrNextChar, i));
    }
    if (cur == 228 && (i = IndexIn(lpstrAa, next1)) >= 0)
        return Write2(out, EntryAt(lpstrLa, InTable(lpstrPerChasban, prev1) ? 1 : 0),
                      EntryAt(lpstrNext, i), 2);
    SHAPE_TAIL(FALSE, lpstrDobelState_Ch);
}

// Codes 1 and 83 share their letter tables, and differ in the map, the brackets, the run and
// the line-end steps. Their last steps, after the joining test, for a letter no earlier step takes:
template <class TM>
static int ShapeLetter(LPSTR out, BYTE cur, BOOL bNext, BOOL bPrev, const TM& lpstrChSet)
{
    using namespace Code01;
    int i;
    if ((i = IndexIn(lpstrA, cur)) >= 0 && bPrev)
        return Write1(out, EntryAt(lpstrA_Ch, i));
    SHAPE_TAIL(TRUE, lpstrDobelState_Ch);
}

// Most bytes of a text go through no step before the joining test: for them the joining classes
// of the neighbours and the glyph, by byte and by which sides join, are looked up in a table made
// at the code's first call from the same steps.
enum
{
    SC_JOINS_NEXT = 1,  // in lpstrNextChasban: a letter after it joins it
    SC_JOINS_PREV = 2,  // in lpstrPerChasban: a letter before it joins it
    SC_MARK = 4         // in lpstrErab: stepped over by the joining test
};
struct SHAPETABLE
{
    BYTE abClass[256];
    bool abPlain[256];       // no step before the joining test takes the byte (but see PlainAt)
    BYTE abyGlyph[256][4];   // [byte][2 * bNext + bPrev]
};

template <class TM, class TB>
static SHAPETABLE MakeShapeTable(const TM& lpstrChSet, const TB* lpstrParantez, BOOL bCode83)
{
    using namespace Code01;
    SHAPETABLE t;
    for (int b = 0; b < 256; b++) {
        t.abClass[b] = (InTable(lpstrNextChasban, b) ? SC_JOINS_NEXT : 0) |
                       (InTable(lpstrPerChasban, b) ? SC_JOINS_PREV : 0) |
                       (InTable(lpstrErab, b) ? SC_MARK : 0);
        t.abPlain[b] = !InTable(lpstrAlaem, b) && !IsAsciiDigit(b) && !InTable(lpstrParantez, b) &&
                       !(bCode83 && (b == 13 || b == 9));
        for (int nSides = 0; nSides < 4; nSides++) {
            char achOut[4];
            ShapeLetter(achOut, (BYTE)b, (nSides & 2) != 0, (nSides & 1) != 0, lpstrChSet);
            t.abyGlyph[b][nSides] = (BYTE)achOut[0];
        }
    }
    return t;
}

// A byte before next1 takes its glyph from the table: lam and shadda do too unless their pair
// follows (lam-alef, shadda with a mark).
static inline bool PlainAt(const SHAPETABLE& t, BYTE cur, BYTE next1)
{
    return t.abPlain[cur] && !(cur == 225 && next1 == 199) &&
           !(cur == 248 && (t.abClass[next1] & SC_MARK));
}

// Which sides join the byte between prev1 and next1 (2 * bNext + bPrev), its glyph's column.
static inline int JoiningSides(const SHAPETABLE& t, BYTE prev3, BYTE prev2, BYTE prev1, BYTE next1,
                               BYTE next2, BYTE next3)
{
    auto mark = [&t](int b) { return (t.abClass[b] & SC_MARK) != 0; };
    BOOL bNext = JoinsThroughBy([&t](int b) { return (t.abClass[b] & SC_JOINS_NEXT) != 0; }, mark,
                                next1, next2, next3);
    BOOL bPrev = JoinsThroughBy([&t](int b) { return (t.abClass[b] & SC_JOINS_PREV) != 0; }, mark,
                                prev1, prev2, prev3);
    return 2 * (bNext != FALSE) + (bPrev != FALSE);
}

template <class TM, class TB>
static int ShapeWindowsText(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1,
                            BYTE next2, BYTE next3, LPSTR out, int* pFlags, const TM& lpstrChSet,
                            const TB* lpstrParantez, const TB* lpstrFarsParantez,
                            const TB* lpstrEngParantez, BOOL bCode83, const SHAPETABLE& t)
{
    using namespace Code01;
    int n, i;
    if ((n = FlushHeldDigits(p, pFlags, out)) >= 0)
        return n;
    BYTE cur = *p;
    int nSides = JoiningSides(t, prev3, prev2, prev1, next1, next2, next3);
    if (PlainAt(t, cur, next1)) {
        LatinFlagStep(cur, pFlags, 32);
        return Write1(out, t.abyGlyph[cur][nSides]);
    }
    if (InTable(lpstrAlaem, cur))
        return WriteNothing(out);
    if (bCode83) {
        RUN_STEPS(RV_STANDARD, BS_DIGITS, FALSE);
    } else {
        RUN_STEPS(RV_ENDS_AT_BLANK, BS_NONE, FALSE);
    }
    if (bCode83 && (n = LineEndStep(out, cur, next1, TRUE)) >= 0)
        return n;
    if (cur == 225 && next1 == 199)
        return Write1(out, 240, 2);
    if (cur == 248 && (i = IndexIn(lpstrErab, next1)) >= 0)
        return Write1(out, EntryAt(lpstrTashdid, i), 2);
    return ShapeLetter(out, cur, (nSides & 2) != 0, (nSides & 1) != 0, lpstrChSet);
}

// The plain bytes from p on, before pEnd and the first 0, in one loop: what the step-by-step
// walk does for each of them (the Latin flag and the glyph, one byte or none), without the
// driver, the dispatcher and the steps that do not apply between them.
static int ShapeRun(const SHAPETABLE& t, const BYTE* pStart, const BYTE* p, const BYTE* pEnd,
                    LPSTR out, int nOutSize, int* pFlags, int* pnOut)
{
    *pnOut = 0;
    out[0] = 0;
    if (achRunBuf[0] != 0 || nOutSize < 2)
        return 0;  // a held digit run is written first, by the step-by-step walk
    if (pEnd - p > nOutSize - 1)
        pEnd = p + nOutSize - 1;
    int nFlags = *pFlags;
    const BYTE* q = p;
    LPSTR o = out;
    // The bytes before the current one move along with it.
    // The classes of the bytes before the current one move along with it. Which sides join is
    // JoiningSides in bit operations: a letter's neighbours change from letter to blank at every
    // word, and branches on them would be guessed wrong as often.
    static_assert(SC_JOINS_NEXT == 1 && SC_JOINS_PREV == 2 && SC_MARK == 4, "the shifts below");
    unsigned c1 = t.abClass[p - 1 >= pStart ? p[-1] : 32];
    unsigned c2 = t.abClass[p - 2 >= pStart ? p[-2] : 32];
    unsigned c3 = t.abClass[p - 3 >= pStart ? p[-3] : 32];
    // So do the bytes after it: the next three (0 from the first 0 on, as the converters see
    // them) and their classes, each byte read once.
    BYTE next1 = 0, next2 = 0, next3 = 0;
    unsigned n1 = 0, n2 = 0, n3 = 0;
    if (q < pEnd && *q) {
        next1 = q[1];
        next2 = next1 ? q[2] : 0;
        next3 = next2 ? q[3] : 0;
        n1 = t.abClass[next1];
        n2 = t.abClass[next2];
        n3 = t.abClass[next3];
    }
    for (; q < pEnd && *q && PlainAt(t, *q, next1); q++) {
        BYTE cur = *q;
        if (nFlags == 1 && (cur > 127 || cur < 32))
            nFlags = 0;  // LatinFlagStep
        // Joins through up to two marks: J1 | (M1 & (J2 | (M2 & J3))), the mark bit shifted
        // onto the joining one.
        unsigned bNext = (n1 | ((n1 >> 2) & (n2 | ((n2 >> 2) & n3)))) & 1;
        unsigned bPrev = ((c1 | ((c1 >> 1) & (c2 | ((c2 >> 1) & c3)))) >> 1) & 1;
        BYTE by = t.abyGlyph[cur][2 * bNext + bPrev];
        *o = (char)by;
        o += by != 0;  // an empty entry writes nothing
        c3 = c2;
        c2 = c1;
        c1 = t.abClass[cur];
        // The loop goes on only while the next byte is not 0: next1 is it, and the ones after
        // move along; the fourth byte is read only behind three that are not 0.
        next1 = next2;
        next2 = next3;
        next3 = next3 ? q[4] : 0;
        n1 = n2;
        n2 = n3;
        n3 = t.abClass[next3];
    }
    *o = 0;
    *pFlags = nFlags;
    *pnOut = (int)(o - out);
    return (int)(q - p);
}

static const SHAPETABLE& ShapeTable01()
{
    static const SHAPETABLE s_table = MakeShapeTable(Code01::lpstrChSet, Code01::lpstrParantez, FALSE);
    return s_table;
}

static const SHAPETABLE& ShapeTable83()
{
    static const SHAPETABLE s_table = MakeShapeTable(Code83::lpstrChSet, Code83::lpstrParantez, TRUE);
    return s_table;
}

int ConvertChar01(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code01;
    return ShapeWindowsText(prev3, prev2, prev1, p, next1, next2, next3, out, pFlags, lpstrChSet,
                            lpstrParantez, lpstrFarsParantez, lpstrEngParantez, FALSE,
                            ShapeTable01());
}

int ConvertChar83(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code83;
    return ShapeWindowsText(prev3, prev2, prev1, p, next1, next2, next3, out, pFlags, lpstrChSet,
                            lpstrParantez, lpstrFarsParantez, lpstrEngParantez, TRUE,
                            ShapeTable83());
}

int ConvertRun01(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize,
                 int* pFlags, int* pnOut)
{
    return ShapeRun(ShapeTable01(), pStart, p, pEnd, out, nOutSize, pFlags, pnOut);
}

int ConvertRun83(const BYTE* pStart, const BYTE* p, const BYTE* pEnd, LPSTR out, int nOutSize,
                 int* pFlags, int* pnOut)
{
    return ShapeRun(ShapeTable83(), pStart, p, pEnd, out, nOutSize, pFlags, pnOut);
}

int ConvertChar82(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code82;
    int n, i;
    LOAD_STEPS(BS_LETTERS, TRUE);
    if (cur == 248 && (i = IndexIn(lpstrWordErab, next1)) >= 0)
        return Write1(out, EntryAt(lpstrTErab, i), 2);
    if (cur == 228 && (i = IndexIn(lpstrAa, next1)) >= 0 && i != 4)
        return Write1(out, 240, 2);
    if ((i = IndexIn(lpstrAa, cur)) >= 0 && bPrev)
        return Write1(out, EntryAt(lpstrAa_Ch, i));
    SHAPE_TAIL(FALSE, lpstrDoubleState_Ch);
}

int ConvertChar81(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code81;
    int n, i;
    LOAD_STEPS(BS_LETTERS_OR_DIGITS, FALSE);
    BYTE byCur = MapAt(lpstrChSet, cur), byNext = MapAt(lpstrChSet, next1);
    if (cur == 228 && (i = IndexIn(lpstrAa, byNext)) >= 0)
        return Write1(out, EntryAt(lpstrLa, i), 2);
    if ((i = IndexIn(lpstrAa, byCur)) >= 0 && bPrev)
        return Write1(out, EntryAt(lpstrChasban_A, i));
    if ((i = IndexIn(lpstrDomDar, cur)) >= 0 && IsSign(lpstrAlamat, byNext))
        return Write2(out, byCur, EntryAt(lpstrDom, i));
    return FormSteps(out, cur, bNext, bPrev, FALSE, lpstrFourState, lpstrFourState_Ch, 203, 181,
                     lpstrDoubleState, lpstrDobelState_Ch, byCur);
}

int ConvertChar85(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code85;
    int n, i;
    LOAD_STEPS(BS_LETTERS_OR_DIGITS, FALSE);
    BYTE byCur = MapAt(lpstrChSet, cur);
    if (next1 == 240 && byCur == 139 && !bPrev)
        return Write1(out, 138, 2);
    if (cur == 228) {
        if (InTable(lpstrAa, MapAt(lpstrChSet, next1)))
            return Write1(out, 240, 2);
        if (InTable(lpstrErab, next1) && InTable(lpstrAa, MapAt(lpstrChSet, next2)))
            return Write1(out, 240, 3);  // the mark between is dropped
    }
    if (InTable(lpstrAa, byCur) && bPrev)
        return Write1(out, 140);
    if ((i = IndexIn(lpstrDomDar, cur)) >= 0 && !bNext)
        return Write2(out, byCur, EntryAt(lpstrDom, i));
    return FormSteps(out, cur, bNext, bPrev, FALSE, lpstrFourState, lpstrFourState_Ch, 203, 248,
                     lpstrDoubleState, lpstrDobelState_Ch, byCur);
}

int ConvertChar00(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int* pFlags)
{
    using namespace Code00;
    int n, i;
    if ((n = FlushHeldDigits(p, pFlags, out)) >= 0)
        return n;
    BYTE cur = *p;
    if (cur == 254 || InTable(lpstrErab, cur))
        return WriteNothing(out);
    RUN_STEPS(RV_STANDARD, BS_DIGITS, FALSE);
    JOINING_TEST;
    BYTE byCur = MapAt(lpstrChSet, cur), byNext = MapAt(lpstrChSet, next1);
    if (cur == 225 && (i = IndexIn(lpstrAa, byNext)) >= 0)
        return Write1(out, EntryAt(lpstrLa, i), 2);
    if ((i = IndexIn(lpstrAa, byCur)) >= 0 && bPrev)
        return Write1(out, EntryAt(lpstrChasban_A, i));
    if ((i = IndexIn(lpstrDomDar, cur)) >= 0 && IsSign(lpstrAlamat, byNext))
        return Write2(out, EntryAt(lpstrNewDomDar, i), EntryAt(lpstrDom, i));
    if (byCur == 249 && byNext == 146 && !bPrev && !IsSign(lpstrAlamat, MapAt(lpstrChSet, next2)))
        return Write2(out, 249, 146, 2);
    if ((i = IndexIn(lpstrFourState, cur)) >= 0 && (bNext || bPrev))
        return Write1(out, EntryAt(lpstrStateChsban, i + (bNext && bPrev ? 3 : bNext ? 0 : 6)));
    if (cur == 201 && bPrev)
        return Write1(out, 181);
    if ((i = IndexIn(lpstrYe, cur)) >= 0 && IsSign(lpstrAlamat, byNext))
        return Write1(out, EntryAt(lpstrYe_B, bPrev ? i + 3 : i));
    if ((i = IndexIn(lpstrDoubleState, cur)) >= 0 && !bNext)
        return Write1(out, EntryAt(lpstrTabdilChasban, i));
    return Write1(out, byCur);
}

// A symbol stays a symbol only when no Latin text stands within nine bytes on either side.
BOOL LatinTextNear(const BYTE* p)
{
    for (int k = 1; k <= 9; k++) {
        BYTE b = p[k];
        if (b < 32 || b > 127)
            break;
        if (b >= 48 && b <= 126)
            return TRUE;
    }
    for (int k = 1; k <= 9 && ScanBack(p, k); k++) {
        BYTE b = p[-k];
        if (b < 32 || b > 127)
            break;
        if (b >= 48 && b <= 126)
            return TRUE;
    }
    return FALSE;
}

int ConvertChar03(BYTE prev3, BYTE prev2, BYTE prev1, const BYTE* p, BYTE next1, BYTE next2,
                  BYTE next3, LPSTR out, int nArg)
{
    using namespace Code03;
    static const char achDropped[] = {9, (char)129, (char)131, (char)223, (char)224, 0};
    static const char achJoinForward[] = {(char)243, (char)245, (char)248, 0};
    static const char achJoinBack[] = {(char)243, (char)245, (char)248, (char)254, 0};
    BYTE cur = *p;
    int n, i;
    if (InTable(achDropped, cur))
        return WriteNothing(out);
    JOINING_TEST;
    if (nArg == 0) {
        bNext = bNext || InTable(achJoinForward, next1) ||
                (InTable(lpstrErab, next1) && InTable(achJoinForward, next2));
        bPrev = bPrev || InTable(achJoinBack, prev1) ||
                (InTable(lpstrErab, prev1) && InTable(achJoinBack, prev2));
        if (cur == 236)
            return WriteNothing(out);
        if (next1 == 236 && cur == 231)
            return Write1(out, 247, 2);
        if (next1 == 236 && cur == 232)
            return Write1(out, 137, 2);
        if ((i = IndexIn(lpstrGachPaj, cur)) >= 0)
            return Write1(out, EntryAt(lpstrZelkGachPaj, i == 0 ? (bPrev ? 1 : 0)
                                                                : 2 * i + (bNext ? 1 : 0)));
    }
    if ((i = IndexIn(lpstrAppleSymbol, cur)) >= 0 && i < 10 && !LatinTextNear(p))
        return WriteRow(out, aachSymbol[i]);
    if ((n = LineEndStep(out, cur, next1, FALSE)) >= 0)
        return n;
    // A hamza byte below 130 has no map entry: only the first byte is written for it.
    if (nArg != 0 && cur == 199) {
        int nCount = 0;
        BYTE h = 0;
        if ((i = IndexIn(lpstrHamzeh, next1)) >= 0)
            nCount = 2, h = next1;
        else if (next1 == 9 && (i = IndexIn(lpstrHamzeh, next2)) >= 0)
            nCount = 3, h = next2;
        if (nCount)
            return Write2(out, 133 + (bPrev ? 1 : 0) + (i == 2 ? 2 : 0),
                          h >= 130 ? MapAt(lpstrChSet, h - 130) : 0, nCount);
    }
    if (cur == 199 && next1 == 222)
        return Write1(out, bPrev ? 129 : 128, 2);
    if (cur == 228 && next1 == 199)
        return Write1(out, 240, 2);
    if (cur == 231 && next1 == 192)
        return Write1(out, 247, 2);
    if (cur == 252)
        return Write3(out, EntryAt(lpstrLelah, 0), EntryAt(lpstrLelah, 1), EntryAt(lpstrLelah, 2));
    if (cur == 147)
        return Write3(out, '.', '.', '.');
    if (cur == 246)
        return Write2(out, 240, 23);
    if (InTable(lpstrLA, cur))
        return Write2(out, 228, cur >= 130 ? MapAt(lpstrChSet, cur - 130) : 0);
    if ((i = IndexIn(lpstrA, cur)) >= 0 && bPrev)
        return Write1(out, EntryAt(lpstrA_Ch, i));
    return FormSteps(out, cur, bNext, bPrev, TRUE, lpstrFourState, lpstrFourState_Ch, 0, 0,
                     lpstrDoubleState, lpstrDobelState_Ch,
                     cur < 130 ? cur : MapAt(lpstrChSet, cur - 130));
}
