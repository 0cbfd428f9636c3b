// ccdoc48.cpp - code 48: the library's text into print markup for the printer fonts: font-9
// glyphs, font-10 glyphs in a "\FA10@" slot, ligatures of letter pairs, marks composed over a
// carrier and positioned numbers after an ornament; its string and file drivers.
#include "ccdocprn.h"
#include "ccdocdrv.h"
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

using namespace Code48;

// Converts text to print markup one position at a time: ConvertDoc48Core packs the neighbours into
// a Ctx, and Rules applies the first rule that matches, falling back to ConvertDoc48Char. A rule
// that replaces glyphs already written reports a negative output advance, which Doc48Step turns
// into a move back before it writes the new bytes. Joining, number mode and one earlier byte live
// in variables outside the calls, so positions must be converted in order and two conversions
// cannot be interleaved. The same step function also drives code 49.
int bPrevJoinsPrn;
static BYTE chKeptPrev;   // prev3 of the previous call
static int bNumberMode;   // an ornament was written: the next digits are positioned

// Clears what the core carries from call to call, but not bPrevJoinsPrn, which is set separately.
void ResetDoc48State()
{
    chKeptPrev = 0;
    bNumberMode = 0;
}

namespace {

// Bytes the core clears in out, so a caller's buffer must be at least this long. The longest
// number sequence, 6 + 4 + 3 + 8 = 21 bytes, fits.
const int OUT_AREA = 22;

inline int Mark(BYTE b) { return IndexIn(lpstrErb, b); }
inline BOOL IsMark(BYTE b) { return Mark(b) >= 0; }
// The test of b keeps the zero at the end of the text from matching a zero table entry.
inline BOOL IsMarkK(BYTE b, int k) { return b && b == lpstrErb[k]; }

// The marks of x and y appended to the output.
void Marks(CCPrnOut& o, int nFirst, int nSecond)
{
    // An index of -1 stands for no mark. The marks are written as a zero-terminated string at the
    // end of the output, so the length is found again with strlen.
    ComposeDoc48Marks(nFirst, nSecond, o.p + o.n);
    o.n += (int)strlen((const char*)o.p + o.n);
}

// The position with its neighbours, fixed for the whole step. j is 0 or 1 so that it can be added
// straight to a table index or glyph code.
struct Ctx
{
    BYTE prev3, prev2, prev1, cur, next1, next2, next3;
    int P4;
    int j;   // the letter before joins cur
};

// One family of ligatures in front of a letter X (after the byte "1"): the rule with X right
// after cur, then the rule with one mark between. form(x, bMark1) gives cur's slot glyph, 0 for
// none: a family whose blank slot still applies writes a blank then.
template <class IsX, class Form>
int Family(const Ctx& c, IsX isX, Form form, BOOL bBlank, BOOL bFirst, BOOL bMark0, BYTE chAfter,
           CCPrnOut& o, int* pnAdv, int nAdv)
{
    if (bFirst && isX(c.next1)) {
        BYTE g = form(c.next1, FALSE);
        // A zero form without bBlank is no match, and the search goes on; with bBlank it still
        // counts as one.
        if (g || bBlank) {
            o.Template(0, g);
            int m = Mark(c.next2);
            // With bMark0, the mark of index 0 after the ligature is written as G34 instead of
            // being composed.
            if (bMark0 && m == 0)
                o.Put(G34);
            else
                Marks(o, -1, m);
            o.Put(chAfter);
            *pnAdv = nAdv;
            return 2 + (m >= 0 ? 1 : 0);
        }
    }
    if (IsMark(c.next1) && isX(c.next2)) {
        // The form function learns whether the mark between is number 1, since some families have
        // a special glyph for that case.
        BYTE g = form(c.next2, IsMarkK(c.next1, 1));
        if (g || bBlank) {
            o.Template(0, g);
            int m = Mark(c.next3);
            if (bMark0 && m == 0) {
                Marks(o, Mark(c.next1), -1);
                o.Put(G34);
            } else {
                Marks(o, Mark(c.next1), m);
            }
            o.Put(chAfter);
            *pnAdv = nAdv;
            // cur, the mark and X make 3 bytes; a mark after X makes 4.
            return 3 + (m >= 0 ? 1 : 0);
        }
    }
    // Nothing has been written at this point, so the caller can try the next family on the same
    // output.
    return 0;
}

// Rule 23: the ligature families, in their order.
int Ligatures(const Ctx& c, CCPrnOut& o, int* pnAdv)
{
    const BYTE cur = c.cur;
    const int j = c.j;
    int n;
    auto is = [](BYTE x) { return [x](BYTE b) { return b && b == x; }; };
    auto in = [](const BYTE* t) { return [t](BYTE b) { return InTable(t, b); }; };
    // The "1" was converted at an earlier step, so these families pass -1 to take back one byte of
    // output.
    if (c.prev1 == '1') {
        if ((n = Family(c, is(chHe), [&](BYTE, BOOL) {
                 int i = IndexIn(lpstrBeforHe, cur);
                 // The table holds the unjoined forms first and the joined ones from entry 11: i =
                 // 2 gives entry 2 or 13.
                 return i < 0 ? (BYTE)0 : EntryAt(lpstrBeforHe_Ch, j ? 11 + i : i);
             }, FALSE, TRUE, FALSE, 0, o, pnAdv, -1)))
            return n;
        // bFirst is FALSE here, so this family matches only with a mark between the lam and the
        // letter; G33 then closes the ligature.
        if (cur == chLam && !j &&
            (n = Family(c, in(lpstrChasbanToLamD), [&](BYTE x, BOOL) {
                 return EntryAt(lpstrChasbanToLamD_Ch, IndexIn(lpstrChasbanToLamD, x));
             }, FALSE, FALSE, FALSE, G33, o, pnAdv, -1)))
            return n;
        if (cur == chLam &&
            (n = Family(c, [](BYTE b) { return InTable(lpstrChasbanToLam, b) || InTable(lpstrChasbanToLamB, b); },
                        [&](BYTE x, BOOL) {
                            int i = IndexIn(lpstrChasbanToLam, x);
                            // A joined lam prefers the first table; an unjoined lam, or a letter
                            // missing from that table, uses the second.
                            if (j && i >= 0)
                                return EntryAt(lpstrChasbanToLam_Ch, i);
                            return EntryAt(lpstrChasbanToLamB_Ch, IndexIn(lpstrChasbanToLamB, x));
                        }, TRUE, FALSE, FALSE, 0, o, pnAdv, -1)))
            return n;
        if (j && (n = Family(c, is(chNon), [&](BYTE, BOOL bMark1) {
                      int i = IndexIn(lpstrChasbanToNon, cur);
                      return i < 0 ? (BYTE)0 : bMark1 && i == 5 ? G39 : EntryAt(lpstrChasbanToNon_Ch, i);
                  }, FALSE, TRUE, TRUE, 0, o, pnAdv, -1)))
            return n;
    }
    // Takes the last but one byte of the table, so the order of lpstrNextChasban matters: adding a
    // letter at its end changes which letter this rule serves.
    const BYTE chLastJoiner = lpstrNextChasban[sizeof lpstrNextChasban - 2];
    // This family needs no "1" before it, hence the advance of 0: there is nothing to take back.
    if (cur == chLastJoiner && !j &&
        (n = Family(c, is(chNon), [](BYTE, BOOL) { return G35; }, FALSE, TRUE, TRUE, 0, o, pnAdv, 0)))
        return n;
    if (c.prev1 != '1')
        return 0;
    if ((n = Family(c, is(chRe), [&](BYTE, BOOL bMark1) {
             int i = IndexIn(lpstrChasbanToRe, cur);
             if (j && i >= 0)
                 return bMark1 && i == 9 ? G40 : EntryAt(lpstrChasbanToRe_Ch, i);
             return EntryAt(lpstrChasbanToReB_Ch, IndexIn(lpstrChasbanToReB, cur));
         }, TRUE, TRUE, FALSE, 0, o, pnAdv, -1)))
        return n;
    if (j && (n = Family(c, is(chZe), [&](BYTE, BOOL bMark1) {
                  int i = IndexIn(lpstrBeforZe, cur);
                  return i < 0 ? (BYTE)0 : bMark1 && i == 5 ? G41 : EntryAt(lpstrBeforZe_Ch, i);
              }, FALSE, TRUE, FALSE, 0, o, pnAdv, -1)))
        return n;
    // The form table of the big meem is one shorter than its letters: the last has no form.
    if ((n = Family(c, is(chBMim), [&](BYTE, BOOL) {
             int i = IndexIn(lpstrBChasbanToBMim, cur);
             if (j && i >= 0)
                 return EntryAt(lpstrBChasbanToBMim_Ch, i);
             return EntryAt(lpstrBeforBMim_Ch, IndexIn(lpstrBeforBMim, cur));
         }, TRUE, TRUE, FALSE, 0, o, pnAdv, -1)))
        return n;
    // The four families below exist only for a letter that is not joined to the one before.
    if (j)
        return 0;
    // src lists the letters that may stand before x, and trg holds the glyph at the same index, so
    // the two tables must stay parallel.
    struct
    {
        BYTE x;
        const BYTE* src;
        const BYTE* trg;
    } const aNotJoined[] = { { chJim, lpstrBeforJim, lpstrBeforJim_Ch },
                             { chHej, lpstrBeforHej, lpstrBeforHej_Ch },
                             { chKhe, lpstrBeforKhe, lpstrBeforKhe_Ch },
                             { chMim, lpstrBeforMim, lpstrBeforMim_Ch } };
    for (const auto& f : aNotJoined) {
        int i = IndexIn(f.src, cur);
        if (i >= 0 && (n = Family(c, is(f.x), [&](BYTE, BOOL) { return f.trg[i]; }, FALSE, TRUE, FALSE, 0, o,
                                  pnAdv, -1)))
            return n;
    }
    return 0;
}

// Returns the number of input bytes used. The order of the rules is part of their meaning: a later
// rule sees only what the earlier ones refused, and the single-letter fallback must stay last
// because it accepts everything. pnLen is set only when the output may contain zero bytes.
int Rules(const Ctx& c, CCPrnOut& o, int* pnAdv, int* pnLen)
{
    const BYTE cur = c.cur, prev1 = c.prev1, prev2 = c.prev2, next1 = c.next1, next2 = c.next2,
               next3 = c.next3;
    int j = c.j;
    int i;
    // The position is used up and writes nothing.
    if (cur == '(')
        return 1;
    if (cur == lpstrAlef[2] && IsMarkK(next1, 3)) {
        o.Put(G37);
        o.Put(G1);
        return 2;
    }
    if (cur == chLam && IsMarkK(next1, 8) && next2 == chAllahEnd &&
        (prev1 == chLam || (prev2 == chLam && (IsMarkK(prev1, 1) || IsMarkK(prev1, 9))))) {
        // j only tells that the first lam joins this one. The ligature replaces both, so its form
        // depends on what stands before the first lam.
        if ((prev2 == chLam && !InTable(lpstrPerChasban, c.P4)) ||
            (!InTable(lpstrPerChasban, prev2) && prev2 > 0x17) || prev2 == 'm') {
            bPrevJoinsPrn = 0;
            j = 0;
        }
        // Mark(prev1) is -1 when prev1 is the lam itself. The advance takes back what the earlier
        // steps wrote: 1 byte for the lam, 2 with mark 1, and 3 with mark 9, which is written as
        // two glyphs.
        o.Put(lpstrAllah[j]);
        Marks(o, Mark(prev1), Mark(next3));
        *pnAdv = IsMarkK(prev1, 9) ? -3 : IsMarkK(prev1, 1) ? -2 : -1;
        return 3 + (IsMark(next3) ? 1 : 0);
    }
    if ((cur == '"' || cur == lpstrAlef[3]) && IsMark(prev1) && prev2 == chLam &&
        (cur == '"' ? next1 == lpstrAlef[3] : next1 == 'a')) {
        // The letter before the lam decides the form: prev3, or P4 when prev3 is a mark.
        BOOL bLead = (InTable(lpstrPerChasban, c.prev3) && !InTable(lpstrErab, c.prev3)) ||
                     (InTable(lpstrErab, c.prev3) && InTable(lpstrPerChasban, c.P4));
        if (cur == '"')
            o.Put(bLead ? G3 : G2);
        else
            o.Put((BYTE)(chLaBase + (bLead ? 1 : 0)));
        // The lam and its mark are already out and are taken back by the -2, so the mark has to be
        // written again after the new form.
        o.Put(MapAt(lpstrChSet, prev1));
        o.Put(cur == '"' ? G4 : G5);
        *pnAdv = -2;
        return 2;
    }
    if (cur == chLam && IsMark(next1) && (i = IndexIn(lpstrAa, next2)) >= 0) {
        // Glyphs come in pairs, unjoined then joined, one pair per alef: i = 1 with j = 1 gives
        // chLaBase + 3.
        o.Put((BYTE)(chLaBase + j + 2 * i));
        Marks(o, Mark(next1), Mark(next3));
        if (i == 0)
            o.Put(G6);
        return 3 + (IsMark(next3) ? 1 : 0);
    }
    if (cur == chLam && (i = IndexIn(lpstrAa, next1)) >= 0) {
        o.Put((BYTE)(chLaBase + j + 2 * i));
        Marks(o, -1, Mark(next2));
        if (i == 0)
            o.Put(G6);
        return 2 + (IsMark(next2) ? 1 : 0);
    }
    if (cur == chLam && IsMark(next1) && next2 == lpstrAlef[3]) {
        // This alef shares the first pair of glyphs but does not get the G6 that the first alef
        // adds.
        o.Put((BYTE)(chLaBase + j));
        Marks(o, Mark(next1), Mark(next3));
        return 3 + (IsMark(next3) ? 1 : 0);
    }
    if (cur == chLa) {
        // Only marks are taken with it: a letter after it is converted at its own position.
        int m1 = Mark(next1), m2 = m1 >= 0 ? Mark(next2) : -1;
        o.Put((BYTE)(chLaBase + j));
        Marks(o, m1, m2);
        return 1 + (m1 >= 0 ? 1 : 0) + (m2 >= 0 ? 1 : 0);
    }
    if (IsMark(cur) && prev1 == chLam && next1 == lpstrAlef[3] && next2 == 'm') {
        // The lam is already written and is taken back by the -1. The 'm' is only looked at: the
        // count of 2 covers the mark and the alef.
        o.Put((BYTE)(chLaBase + j));
        o.Put(MapAt(lpstrChSet, cur));
        o.Put(G7);
        *pnAdv = -1;
        return 2;
    }
    if (IsMarkK(cur, 5) && prev1 && (prev1 == lpstrAlef[2] || prev1 == lpstrAlef[3])) {
        o.Put(G8);
        o.Put(G9);
        return 1;
    }
    if (cur == ')') {
        // The output stays in font 10 from here until the number rule below writes its switch back
        // to font 9.
        o.Text("\\FA10@");
        o.Put(G10);
        bNumberMode = 1;
        return 1;
    }
    if (bNumberMode && (i = IndexIn(lpstrAdad, cur)) >= 0) {
        // One ornament positions one number. At most three digits are taken; a fourth is converted
        // as an ordinary character at its own step.
        bNumberMode = 0;
        int nDigits = IndexIn(lpstrAdad, next1) < 0 ? 1 : IndexIn(lpstrAdad, next2) < 0 ? 2 : 3;
        // The value depends on the number of digits and is written as four bytes, lowest first:
        // 868 becomes 64 03 00 00 in hex. Because of the zero bytes, the length goes back through
        // pnLen instead of being measured with strlen.
        unsigned long nValue = nDigits == 3 ? 868 : nDigits == 2 ? 780 : 690;
        o.Text("\\PP\\LM");
        for (int k = 0; k < 4; k++)
            o.p[o.n++] = (BYTE)(nValue >> (8 * k));
        const BYTE ach[3] = { cur, next1, next2 };
        // Digits are written by their index in lpstrAdad, counted from chDigitBase, so the glyphs
        // must follow the order of that table.
        for (int k = 0; k < nDigits; k++)
            o.p[o.n++] = (BYTE)(chDigitBase + IndexIn(lpstrAdad, ach[k]));
        o.Text("\\PP\\FA9@");
        *pnLen = o.n;
        return nDigits;
    }
    if (cur == chBMim && prev1 == '2') {
        // The -1 below takes back one byte of earlier output, which this slot replaces.
        o.Template(0, (BYTE)(G12 + j));
        *pnAdv = -1;
        return 1;
    }
    if (InTable(lpstrFormat1, cur)) {
        switch (cur) {
        case 'a': o.Put(G5); return 1;
        case 'd': o.Put(G13); return 1;
        case 'h': o.Put(G14); return 1;
        case 'i': o.Put(G15); return 1;
        // Here the joined glyph is the code before the unjoined one, so j is subtracted.
        case 'f': o.Put((BYTE)(G16 - j)); o.Put(G1); return 1;
        case 'm': o.Put(G7); return 1;
        case 'n': o.Put(G17); return 1;
        case 'o': o.Put(G18); return 1;
        case 'q': o.Put(G19); return 1;
        case 'x': o.Put(G20); return 1;
        case 'y': o.Put(G21); o.Put(G17); return 1;
        case 'z':
            if (j) {
                o.Put(G22);
                o.Put(G23);
                if (next1 && (next1 == lpstrAlef[3] || next1 == lpstrAlef[5] || next1 == chLa))
                    o.Put(G22);
            } else {
                o.Put(G23);
            }
            return 1;
        case '*': o.Put(G38); return 1;
        case '#': o.Put(G22); o.Put(G1); return 1;
        default:
            // Characters without a case of their own match only when ';' follows, directly or
            // after one mark. Otherwise nothing is written and the rules below get their turn.
            if (next1 == ';') {
                o.Put(G24);
                return 2;
            }
            if (IsMark(next1) && next2 == ';') {
                o.Put(G24);
                o.Put(MapAt(lpstrChSet, next1));
                return 3;
            }
        }
    }
    if (InTable(lpstrFormat2, cur)) {
        BOOL bAfterMark1 = IsMarkK(prev1, 1);
        switch (cur) {
        case 'u':
            // Joining is looked for in next1, or in next2 when a '1' or '2' stands between.
            if (j && (InTable(lpstrNextChasban, next1) ||
                      ((next1 == '1' || next1 == '2') && InTable(lpstrNextChasban, next2))))
                o.Template(0, bAfterMark1 ? G4 : G1);
            else
                o.Template(0, bAfterMark1 ? G25 : G13);
            return 1;
        case 'w': o.Template(0, InTable(lpstrNextChasban, next1) ? G2 : G26); return 1;
        case '.': o.Template(0, G22); o.Put(G1); return 1;
        case '`': o.Template(0, G27); o.Put(G4); return 1;
        case '^': o.Template(0, G28); o.Put(G25); return 1;
        case '>': o.Template(0, G28); o.Put(G21); o.Put(G25); return 1;
        case ']': o.Template(0, G29); o.Put(j ? G22 : G37); return 1;
        case '[': o.Template(0, G24); o.Put(j ? G22 : G37); return 1;
        default:
            // The two tables are parallel: the index of the character is the index of its glyph.
            o.Template(0, EntryAt(lpstrSumF2QP, IndexIn(lpstrSumForm2, cur)));
            return 1;
        }
    }
    if (cur == chKaf && prev1 == '1') {
        o.Template(0, (BYTE)(G30 + j));
        *pnAdv = -1;
        if (IsMark(next1)) {
            Marks(o, Mark(next1), -1);
            return 2;
        }
        return 1;
    }
    if (prev1 == chKaf && prev2 == '2' && !InTable(lpstrPerChasban, c.P4)) {
        // A byte above 0x7F is a letter and is tested itself; otherwise next2 is stepped over and
        // next3 is tested.
        BYTE x = next2 > 0x7F ? next2 : next3;
        if (next1 == chLa || (next1 == chLam && InTable(lpstrAa, x))) {
            BOOL bMarkIsNext3 = !(next2 && next2 < 0x18);
            BYTE m = bMarkIsNext3 ? next3 : next2;
            o.Template(0, G31);
            o.Put(MapAt(lpstrChSet, cur));
            Marks(o, Mark(m), bMarkIsNext3 ? -1 : Mark(next3));
            *pnAdv = -2;
            return bMarkIsNext3 || IsMark(next3) ? 4 : 3;
        }
    }
    if (cur == chKaf && prev1 == '2' && (i = IndexIn(lpstrChasbanToKaf, next1)) >= 0) {
        // Same letter index in both tables; j picks the table.
        o.Template(0, j ? EntryAt(lpstrChasbanToKaf_ChB, i) : EntryAt(lpstrChasbanToKaf_ChA, i));
        Marks(o, -1, Mark(next2));
        *pnAdv = -1;
        return 2 + (IsMark(next2) ? 1 : 0);
    }
    if (cur == chLam && next1 &&
        (next1 == chKaf || (next1 == '2' && next2 == chKaf) || (IsMark(next1) && next2 == chKaf) ||
         (IsMark(next1) && next2 == '2' && next3 == chKaf))) {
        // Only the lam and its mark are used here. The kaf, and a '2' before it, are looked at but
        // left for their own steps.
        o.Put((BYTE)(G32 - j));
        if (IsMark(next1))
            Marks(o, Mark(next1), -1);
        o.Put(G33);
        return 1 + (IsMark(next1) ? 1 : 0);
    }
    if ((cur == chKaf || (cur == '2' && next1 == chKaf)) &&
        (InTable(lpstrAlef, prev1) || (InTable(lpstrAlef, prev2) && (IsMark(prev1) || prev1 == 'a')))) {
        o.Put(G37);
        o.Put(MapAt(lpstrChSet, cur));
        return 1;
    }
    // The same pairing as two rules above, now with a mark between the kaf and the letter, which
    // moves the letter to next2 and its mark to next3.
    if (cur == chKaf && prev1 == '2' && IsMark(next1) && (i = IndexIn(lpstrChasbanToKaf, next2)) >= 0) {
        o.Template(0, j ? EntryAt(lpstrChasbanToKaf_ChB, i) : EntryAt(lpstrChasbanToKaf_ChA, i));
        Marks(o, Mark(next1), Mark(next3));
        *pnAdv = -1;
        return 3 + (IsMark(next3) ? 1 : 0);
    }
    int n = Ligatures(c, o, pnAdv);
    if (n)
        return n;
    if ((i = IndexIn(lpstrChasbanToYe, cur)) >= 0) {
        int a = IndexIn(lpstrChasbanToYeA, cur), b = IndexIn(lpstrChasbanToYeB, cur);
        // g stays 0 when the letter is missing from the table for its joining state, and both
        // rules below then fail.
        BYTE g = j ? (b >= 0 ? EntryAt(lpstrChasbanToYeB_Ch, b) : 0) : (a >= 0 ? EntryAt(lpstrChasbanToYeA_Ch, a) : 0);
        if (g && next1 == chYe) {
            o.Template(0, g);
            Marks(o, -1, Mark(next2));
            return 2 + (IsMark(next2) ? 1 : 0);
        }
        if (g && IsMark(next1) && InTable(lpstrYeN2, next2)) {
            o.Template(0, g);
            Marks(o, Mark(next1), Mark(next3));
            return 3 + (IsMark(next3) ? 1 : 0);
        }
    }
    if ((i = IndexIn(lpstrEe, cur)) >= 0 && IsMarkK(next1, 1)) {
        // Two entries per letter, unjoined then joined: i = 3 with j = 1 gives entry 7.
        o.Put(EntryAt(lpstrNewEe, 2 * i + j));
        o.Put(G25);
        return 2;
    }
    if (IsMarkK(cur, 9) || IsMarkK(cur, 12)) {
        // Marks 9 and 12 take two glyphs, so a rule that takes one of them back must count 2 bytes
        // for it.
        o.Put(G21);
        o.Put(IsMarkK(cur, 9) ? G25 : G36);
        return 1;
    }
    if ((i = IndexIn(lpstrTanvin, cur)) >= 0) {
        o.Put(EntryAt(lpstrTanvin_Ch, i));
        return 1;
    }
    // This writes from the start of the output and does not append, which works because a rule
    // that writes something also returns.
    n = ConvertDoc48Char(prev1, cur, next1, next2, next3, o.p);
    o.n = (int)strlen((const char*)o.p);
    return n;
}

} // namespace

// Writes the glyphs of up to two marks in pairs: first mark, second mark, then their second parts
// where they have one. G11 fills a place that must stay empty. For -1 and 9 the result is G11,
// glyph 9, G11, G25; for 9 and -1 it is glyph 9, G11, G25.
void ComposeDoc48Marks(int nFirst, int nSecond, BYTE* out)
{
    BYTE* q = out;
    auto glyph = [](int k) { return EntryAt(lpstrNewErb, k); };
    auto put = [&q](BYTE b) {
        if (b)
            *q++ = b;
    };
    if (nFirst >= 0 || nSecond >= 0) {
        put(nFirst >= 0 ? glyph(nFirst) : G11);
        if (nSecond >= 0)
            put(glyph(nSecond));
        else if (nFirst == 9)
            put(G11);
        if (nFirst == 9)
            put(G25);
        else if (nSecond == 9 || nSecond == 12 || nSecond == 21)
            put(G11);
        if (nSecond == 9 || nSecond == 12 || nSecond == 21)
            put(nSecond == 9 ? G25 : nSecond == 12 ? G36 : G17);
    }
    *q = 0;
}

int ConvertDoc48Char(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out)
{
    using namespace Code48Char;
    (void)prev1;
    BYTE* q = out;
    auto put = [&q](BYTE b) {
        if (b)
            *q++ = b;
    };
    // Joining comes from the shared flag and not from prev1, so the flag must describe the letter
    // before cur when this is called.
    int j = bPrevJoinsPrn ? 1 : 0;
    int i;
    if (cur == 0xB1) {
    } else if (cur == Code48::lpstrErab[11]) {
        put(G1);
        put(MapAt(Code48::lpstrChSet, cur));
    } else if (cur && (cur == Code48::lpstrAlef[0] || cur == Code48::lpstrAlef[1])) {
        put(MapAt(Code48::lpstrChSet, cur));
        put(G7);
    } else if (cur == chLam && (i = IndexIn(lpstrA, next1)) >= 0) {
        put(EntryAt(lpstrLa, 2 * i + j));
    } else {
        int t = IndexIn(lpstrTaZa, cur);
        // The next letter may follow directly, after one mark, or after a mark and one byte of
        // lpstrFormat.
        BOOL bJoinsNext =
            t >= 0 && ((InTable(Code48Char::lpstrNextChasban, next1) && !InTable(Code48::lpstrErab, next1)) ||
                       (InTable(Code48::lpstrErab, next1) && InTable(Code48Char::lpstrNextChasban, next2)) ||
                       (InTable(Code48::lpstrErab, next1) && InTable(lpstrFormat, next2) &&
                        InTable(Code48Char::lpstrNextChasban, next3)));
        if (t >= 0 && bJoinsNext)
            put(EntryAt(lpstrChasbanTaZa, 3 * t + (j ? 1 : 2)));
        else if (t >= 0 && j)
            put(EntryAt(lpstrChasbanTaZa, 3 * t));
        else if (j && (i = IndexIn(lpstrDobelState, cur)) >= 0)
            put(EntryAt(lpstrDobelState_Ch, i));
        else
            put(MapAt(Code48::lpstrChSet, cur));
    }
    *q = 0;
    return 1;
}

int ConvertDoc48Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance, int* nLen)
{
    Ctx c = { prev3, prev2, prev1, cur, next1, next2, next3, chKeptPrev, bPrevJoinsPrn ? 1 : 0 };
    // The next call sees this byte as P4. If this step uses one byte, it lies four bytes before
    // the next position; if it uses two, five.
    chKeptPrev = prev3;
    memset(out, 0, OUT_AREA);
    *rnOutAdvance = 0;
    *nLen = 0;
    CCPrnOut o = { out, 0 };
    int n = Rules(c, o, rnOutAdvance, nLen);
    if (!*nLen)
        out[o.n] = 0;
    // Never past the end of the text.
    int nAvail = next1 ? (next2 ? (next3 ? 4 : 3) : 2) : 1;
    // A rule may count a neighbour that is not there: a count of 4 with next3 zero is cut to 3, so
    // the walk cannot step over the terminator.
    return n > nAvail ? nAvail : n;
}

// ---- drivers of codes 48 and 49 -------------------------------------------------------------

namespace {

const BYTE PARAGRAPH_MARK = 0xB1;

// State of one conversion, handed from step to step. bVerbatim is switched on only in file
// conversions, by "\[".
struct Doc48Ctx
{
    int nCode;   // 48 or 49
    BOOL bFile;
    BOOL bCentred;
    BOOL bVerbatim;
    long nText;   // bytes of converted text written, which an output move may take back
};

// Joining after a step: every consumed byte that is a letter sets the flag; a blank or the
// breaking letter at the end clears it.
void UpdateJoinsPrn(const BYTE* p, int n)
{
    using namespace DocPrn;
    // The last letter in the step decides. Marks and other bytes outside the table leave the flag
    // alone, so joining carries across them.
    for (int k = 0; k < n; k++)
        if (p[k] >= 0x80 || InTable(lpstrPrnLetters, p[k]))
            bPrevJoinsPrn = InTable(lpstrJoinsNextPrn, p[k]);
    if (n > 0 && InTable(lpstrPrnBreak, p[n - 1]))
        bPrevJoinsPrn = 0;
}

// Handles one position for both codes and returns the bytes used. Verbatim text and markup are
// dealt with before the cores see anything.
int Doc48Step(const BYTE* pStart, const BYTE* p, CCDocOut& out, void* pv)
{
    Doc48Ctx& ctx = *(Doc48Ctx*)pv;
    if (ctx.bVerbatim) {
        // The closing pair is dropped; everything before it is copied byte by byte, with the
        // joining flag kept up to date for the text that follows.
        if (p[0] == '\\' && p[1] == ']') {
            ctx.bVerbatim = FALSE;
            return 2;
        }
        out.Put(p, 1);
        ctx.nText++;
        UpdateJoinsPrn(p, 1);
        return 1;
    }
    if (p[0] == '\\') {
        // A format key is copied whole. The joining flag is not updated, so a letter after the key
        // still joins the one before it.
        int nKey = FormatKeyLength(p);
        if (nKey) {
            out.Put(p, nKey);
            ctx.nText += nKey;
            return nKey;
        }
        if (p[1] == 'Y') {
            out.Put((const BYTE*)"\\ac", 3);
            ctx.nText += 3;
            ctx.bCentred = TRUE;
            return 2;
        }
        if (p[1] == 'E' && ctx.bCentred) {
            ctx.bCentred = FALSE;
            // Strings end the centred line unless a paragraph ends right after it.
            if (!ctx.bFile && !(p[2] && p[3] && p[4] == PARAGRAPH_MARK)) {
                out.Put((const BYTE*)"\r\n", 2);
                ctx.nText += 2;
            }
            return 2;
        }
        if (ctx.bFile && p[1] == '[') {
            ctx.bVerbatim = TRUE;
            return 2;
        }
    }
    // Code 49's string driver writes a letter after "x" as it stands.
    if (ctx.nCode == 49 && !ctx.bFile && p > pStart && (p[-1] == 'x' || p[-1] == 'X') &&
        (IsAsciiLetter(*p) || *p >= 0x80)) {
        out.Put(p, 1);
        ctx.nText++;
        UpdateJoinsPrn(p, 1);
        return 1;
    }
    BYTE achStep[OUT_AREA + 2];
    // Once one byte is the terminator, the later ones are set to zero without being read. Places
    // before the start of the text count as blanks.
    BYTE next1 = p[1], next2 = next1 ? p[2] : 0, next3 = next2 ? p[3] : 0;
    BYTE prev3 = p - pStart >= 3 ? p[-3] : ' ', prev2 = p - pStart >= 2 ? p[-2] : ' ',
         prev1 = p - pStart >= 1 ? p[-1] : ' ';
    int nMove = 0, nLen = 0, n;
    if (ctx.nCode == 49) {
        n = ConvertDoc49Core(prev3, prev2, prev1, *p, next1, next2, next3, achStep, &nMove);
        if (n == 0) {
            // The first call of the conversion: its switch, then the position itself.
            out.Put(achStep);
            ctx.nText += (long)strlen((const char*)achStep);
            n = ConvertDoc49Core(prev3, prev2, prev1, *p, next1, next2, next3, achStep, &nMove);
        }
    } else {
        n = ConvertDoc48Core(prev3, prev2, prev1, *p, next1, next2, next3, achStep, &nMove, &nLen);
    }
    // Must come after the core, which needs the flag as the previous letter left it.
    UpdateJoinsPrn(p, n);
    // The move counts back from the end of the earlier output, so it has to happen before this
    // step's bytes are added.
    if (nMove)
        ctx.nText -= MoveDocOutBack(out, ctx.nText, nMove);
    if (!nLen)
        nLen = (int)strlen((const char*)achStep);
    PutDocStep(out, achStep, nLen);
    ctx.nText += nLen;
    return n;
}

} // namespace

// Takes back the last -nMove bytes of output and returns how many were really removed, so that the
// caller can correct its count. Capping at nWritten protects what was written ahead of the
// converted text, such as the opening font switch.
long MoveDocOutBack(CCDocOut& out, long nWritten, int nMove)
{
    long nBack = -nMove;
    if (nBack > nWritten)
        nBack = nWritten;
    if (!out.fp && nBack > out.nLen)
        nBack = out.nLen;   // a string cut short holds less than was converted
    if (nBack <= out.nLen) {
        out.nLen -= (int)nBack;
    } else {
        // The distance is measured from the end of the buffered bytes, so they must reach the file
        // first. With 1 byte buffered and 3 to take back, that byte is written and the file
        // position then goes back 3.
        out.Flush();
        fseek(out.fp, -nBack, SEEK_CUR);
    }
    return nBack;
}

void PutDocStep(CCDocOut& out, const BYTE* p, int n)
{
    // A step goes into a string whole or not at all, so no markup is cut in the middle. With nCap
    // 10 and nLen 7, two bytes fit beside the terminator; three do not, and nCap drops to 8. A
    // negative nCap means no limit.
    if (!out.fp && out.nCap >= 0 && out.nLen + n > out.nCap - 1)
        out.nCap = out.nLen + 1;   // full: the walk stops here
    else
        out.Put(p, n);
}

int ConvertDoc48String(const char* src, char* dest, int nDestSize)
{
    ResetDoc48State();
    bPrevJoinsPrn = 0;
    Doc48Ctx ctx = { 48, FALSE, FALSE, FALSE, 0 };
    return WalkDocString(src, dest, nDestSize, Doc48Step, &ctx);
}

BOOL ConvertDoc48File(FILE* in, FILE* out, CProgressCtrl* pProgress)
{
    ResetDoc48State();
    // Written directly and not counted in nText, so a move back cannot reach it.
    fputs("\\FA0@", out);
    Doc48Ctx ctx = { 48, TRUE, FALSE, FALSE, 0 };
    return WalkDocFile(in, out, Doc48Step, &ctx, pProgress);
}

// The switch to font 9 that the core writes at its first call, put before everything else so
// that markup at the start of the text comes after it.
static int FirstSwitch49(BYTE* out)
{
    // After the reset, the first call of the core gives only the switch. A second reset before the
    // walk would make the core write it again.
    ResetDoc49State();
    int nMove;
    ConvertDoc49Core(' ', ' ', ' ', ' ', 0, 0, 0, out, &nMove);
    return (int)strlen((const char*)out);
}

char* ConvertDoc49String(const char* src, char* dest, int nDestSize)
{
    bPrevJoinsPrn = 0;
    BYTE achFirst[OUT_AREA + 2];
    int n = FirstSwitch49(achFirst);
    // A size equal to n has no room for the terminator, so the result is an empty string; a size
    // of 0 leaves dest untouched.
    if (nDestSize >= 0 && nDestSize <= n) {
        if (nDestSize > 0)
            *dest = 0;
        return dest;
    }
    memcpy(dest, achFirst, n);
    Doc48Ctx ctx = { 49, FALSE, FALSE, FALSE, 0 };
    // A negative size means no limit and is passed on as -1; otherwise the walk gets what the
    // switch has left, at least 1 byte.
    WalkDocString(src, dest + n, nDestSize < 0 ? -1 : nDestSize - n, Doc48Step, &ctx);
    return dest;
}

BOOL ConvertDoc49File(FILE* in, FILE* out)
{
    BYTE achFirst[OUT_AREA + 2];
    // The array is filled while the arguments are evaluated, before fwrite reads it.
    fwrite(achFirst, 1, FirstSwitch49(achFirst), out);
    Doc48Ctx ctx = { 49, TRUE, FALSE, FALSE, 0 };
    return WalkDocFile(in, out, Doc48Step, &ctx, NULL);
}
