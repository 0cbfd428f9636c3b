// ccdoc49.cpp - code 49: the library's text into print markup for fonts 9, 10 and 11, with the
// marks drawn as glyphs of their own whose form depends on the letter under them. Its drivers
// share the walk of code 48 (ccdoc48.cpp).
#include "ccdocprn.h"
#include "ccconvin.h"
#include "zelk_tables.h"
#include <string.h>

using namespace Code49;

// Turns one position of the text, seen through a window of three bytes before and three after,
// into print markup and reports how many input bytes it used up. ConvertDoc49Core packs the window
// into a Ctx and hands it to Rules, where the first matching rule writes the output; Ligatures and
// its row table serve letters that follow a '1', and ConvertDoc49Char gives the plain form when no
// rule matches. A negative advance tells the caller to move back over output already written.
// State lives between calls in the three statics here and in bPrevJoinsPrn, so calls must follow
// text order and ResetDoc49State must come before a new text.
static int bFirstCall49 = 1;   // the conversion starts with the switch to font 9
// Holds the prev3 of the preceding call, which becomes Ctx::P4. It is exactly four bytes before
// cur only when that call used up one byte.
static BYTE chKeptPrev49;
// Set by ')' and cleared by the next digit group. Other bytes in between leave it set.
static int bNumberMode49;

// Without this a second text would start with no font switch and could inherit the number mode of
// the first. bPrevJoinsPrn is not touched here.
void ResetDoc49State()
{
    bFirstCall49 = 1;
    chKeptPrev49 = 0;
    bNumberMode49 = 0;
}

namespace {

// Bytes cleared in the caller's buffer at each call, so out must be at least this long.
const int OUT_AREA = 22;

inline int Mark(BYTE b) { return IndexIn(lpstrErb, b); }
inline BOOL IsMark(BYTE b) { return Mark(b) >= 0; }
// The test for zero keeps a missing neighbour at the edge of the text from matching a table entry.
inline BOOL IsMarkK(BYTE b, int k) { return b && b == lpstrErb[k]; }
inline bool In(const BYTE* t, BYTE b) { return InTable(t, b) != 0; }

struct Ctx
{
    BYTE prev3, prev2, prev1, cur, next1, next2, next3;
    // Looks past prev3, for rules that must know the letter before a mark that itself stands
    // before a lam or kaf.
    BYTE P4;
    // 1 when the preceding letter joins cur, else 0. It is a number because rules add it to glyph
    // codes and use it as a table index.
    int j;
};

// The glyph of mark k over a letter by its class.
BYTE MarkOver(BYTE letter, int k, BOOL bWide, BOOL bTallByUp)
{
    if (bWide && In(lpstrArizLetter, letter))
        return EntryAt(lpstrNewErbRight, k);
    if (bTallByUp ? In(lpstrUpLetter, letter) : In(lpstrFarUp, letter))
        return EntryAt(lpstrNewErbFarUp, k);
    return EntryAt(lpstrNewErbNear, k);
}

// One family of ligatures in front of a letter (rule 25): the first form with X right after
// cur, the second with mark k between. The row's rules come as the arguments.
struct Row
{
    bool (*isX)(const Ctx&, BYTE);
    BYTE (*slot)(const Ctx&, BYTE x, BOOL bSecond, int k);   // 0: the letter has no form
    bool (*font11)(const Ctx&, BYTE x, BOOL bSecond);
    // How mark k of the second form is drawn: 'a' wide or near, 'e' wide, 'f' raised, 'u' raised
    // over the tall letters, 'r' wide, raised or near, 'd' raised in font 11, else near; 'm' and
    // 'c' after the template (meem: the tall letters' raised glyph or the mark's own; lam: raised).
    char chMarks;
    char chRow;   // 'e' noon, 'h' big meem, 'j' jeem, hah, khah: the rows' additions
    // Which of the two forms TryRow may try. The lam rows use one each, because lam has different
    // tables with and without a mark between.
    BOOL bFirst, bSecond;
};

// The mark byte itself matters only for 'm', where low letters take the plain mapped glyph; the
// other styles need just its index k. An unknown style falls back to the near glyph.
BYTE RowMark(char chMarks, BYTE cur, BYTE mark, int k, BOOL bFont11)
{
    switch (chMarks) {
    case 'a': return In(lpstrArizLetter, cur) ? EntryAt(lpstrNewErbRight, k) : EntryAt(lpstrNewErbNear, k);
    case 'e': return EntryAt(lpstrNewErbRight, k);
    case 'f': return EntryAt(lpstrNewErbFarUp, k);
    case 'u': return In(lpstrUpLetter, cur) ? EntryAt(lpstrNewErbFarUp, k) : EntryAt(lpstrNewErbNear, k);
    case 'r': return MarkOver(cur, k, TRUE, FALSE);
    case 'd': return bFont11 ? EntryAt(lpstrNewErbFarUp, k) : EntryAt(lpstrNewErbNear, k);
    case 'm': return In(lpstrUpLetter, cur) ? EntryAt(lpstrFarUpErb, k) : MapAt(lpstrChSet, mark);
    case 'c': return EntryAt(lpstrFarUpErb, k);
    default: return EntryAt(lpstrNewErbNear, k);
    }
}

// Returns the input bytes used: 2 for cur and X, 3 with a mark between, one more when noon also
// takes the mark after it, and 0 for no match. The advance is set to -1 before the slot is asked,
// so it stands even when the letter proves to have no form and a later rule does the writing.
int TryRow(const Ctx& c, const Row& r, CCPrnOut& o, int* pnAdv)
{
    if (r.bFirst && r.isX(c, c.next1)) {
        *pnAdv = -1;
        BYTE g = r.slot(c, c.next1, FALSE, -1);
        if (g) {
            o.Template(0, g, r.font11(c, c.next1, FALSE));
            int m = Mark(c.next2);
            if (r.chRow == 'e' && m >= 0) {
                // Noon: a mark after it is drawn too.
                o.Put(EntryAt(lpstrNewErbNear, m));
                return 3;
            }
            return 2;
        }
    }
    int k = Mark(c.next1);
    if (r.bSecond && k >= 0 && r.isX(c, c.next2)) {
        *pnAdv = -1;
        // The mark index is passed in because some letters have a special form when mark 1 stands
        // between, such as H54, H55 and H56.
        BYTE g = r.slot(c, c.next2, TRUE, k);
        if (!g)
            return 0;
        BOOL bFont11 = r.font11(c, c.next2, TRUE);
        // In these two styles the mark is appended after the complete template, which therefore
        // must not be in font 11 whatever the row says.
        BOOL bAfter = r.chMarks == 'm' || r.chMarks == 'c';
        o.Template(0, g, !bAfter && bFont11);
        BYTE mg = RowMark(r.chMarks, c.cur, c.next1, k, bFont11);
        BYTE chMark7 = r.chRow == 'e' ? H21 : H1;
        // Big meem draws marks 1 and 7 with the same H3, and mark 7 gets H14 on top of it. The
        // glyph in mg is not used in this case.
        if (r.chRow == 'h' && (k == 1 || k == 7)) {
            o.Put(H3);
            if (k == 7)
                o.Put(H14);
        } else if (r.chRow == 'j' && k == 1) {
            o.Put(H2);
        } else if (bAfter) {
            if (k == 7 && r.chMarks == 'm')
                o.Put(H1);
            o.Put(mg);
            if (k == 7 && r.chMarks == 'c')
                o.Put(H2);
            o.Put(H31);
        } else if (bFont11) {
            // The mark in the second slot, drawn after the letter's glyph.
            o.Template(7, mg);
            if (k == 7) {
                o.At(14, chMark7);
                o.Font9(15);
            }
        } else {
            // Here the mark shares the font of the letter's template, so a single byte at 7 is
            // enough. Font 9 returns at 8, or at 9 when mark 7 has put its extra glyph at 8.
            o.At(7, mg);
            if (k == 7) {
                o.At(8, chMark7);
                o.Font9(9);
            } else {
                o.Font9(8);
            }
        }
        int m = Mark(c.next3);
        if (r.chRow == 'e' && m >= 0) {
            o.Put(EntryAt(lpstrNewErbNear, m));
            return 4;
        }
        return 3;
    }
    return 0;
}

bool IsChHe(const Ctx&, BYTE b) { return b && b == chHe; }
bool IsChNon(const Ctx&, BYTE b) { return b && b == chNon; }
bool IsChRe(const Ctx&, BYTE b) { return b && b == chRe; }
bool IsChZe(const Ctx&, BYTE b) { return b && b == chZe; }
bool IsChBMim(const Ctx&, BYTE b) { return b && b == chBMim; }
bool IsChJim(const Ctx&, BYTE b) { return b && b == chJim; }
bool IsChHej(const Ctx&, BYTE b) { return b && b == chHej; }
bool IsChKhe(const Ctx&, BYTE b) { return b && b == chKhe; }
bool IsChMim(const Ctx&, BYTE b) { return b && b == chMim; }
bool Never(const Ctx&, BYTE, BOOL) { return false; }
bool Always(const Ctx&, BYTE, BOOL) { return true; }

// Returns 0 both for a letter not in src and for one whose place lies past the end of trg, so a
// form table may be shorter than its letter table.
BYTE Form(const BYTE* src, const BYTE* trg, int nTrg, BYTE cur)
{
    int i = IndexIn(src, cur);
    return i >= 0 && i < nTrg ? trg[i] : 0;
}
// The table must be a real array and not a pointer, since sizeof gives its length less the
// terminator. Five forms give sizeof 6 and nTrg 5, so a letter at index 5 has no form.
#define FORM(t, cur) Form(t, t##_Ch, int(sizeof t##_Ch) - 1, cur)

// Applies only after a '1', and the order decides between families: heh, the lam forms, rows 1 to
// 4, kaf, rows 5 to 8, then meem as the first letter. The loops address rows by number, so
// inserting or moving a row means changing their bounds too.
int Ligatures(const Ctx& c, CCPrnOut& o, int* pnAdv)
{
    const Row rows[] = {
        // a: heh, any joining state, always font 11.
        { IsChHe,
          [](const Ctx& x, BYTE, BOOL, int) {
              int i = IndexIn(lpstrBeforHe, x.cur);
              // The table holds the unjoined forms first and the joined ones from entry 11, so
              // letter 2 takes entry 2 or 13.
              return i < 0 ? (BYTE)0 : EntryAt(lpstrBeforHe_Ch, x.j ? 11 + i : i);
          },
          Always, 'a', 0, TRUE, TRUE },
        // e: noon, joined.
        { IsChNon,
          [](const Ctx& x, BYTE, BOOL bSecond, int k) {
              if (!x.j)
                  return (BYTE)0;
              int i = IndexIn(lpstrChasbanToNon, x.cur);
              return i == 5 && bSecond && k == 1 ? H54 : FORM(lpstrChasbanToNon, x.cur);
          },
          Never, 'e', 'e', TRUE, TRUE },
        // f: reh.
        { IsChRe,
          [](const Ctx& x, BYTE, BOOL bSecond, int k) {
              int i = IndexIn(lpstrChasbanToRe, x.cur);
              if (x.j && i >= 0)
                  return i == 5 && bSecond && k == 1 ? H55 : FORM(lpstrChasbanToRe, x.cur);
              // Reached by unjoined letters and also by joined ones that the first table does not
              // list.
              return FORM(lpstrChasbanToReB, x.cur);
          },
          [](const Ctx& x, BYTE, BOOL bSecond) {
              return bSecond ? In(lpstrChasbanToReB, x.cur) : (!x.j || In(achReFont11, x.cur));
          },
          'r', 0, TRUE, TRUE },
        // g: zain, joined.
        { IsChZe,
          [](const Ctx& x, BYTE, BOOL bSecond, int k) {
              if (!x.j)
                  return (BYTE)0;
              int i = IndexIn(lpstrBeforZe, x.cur);
              return i == 5 && bSecond && k == 1 ? H56 : FORM(lpstrBeforZe, x.cur);
          },
          Never, 'f', 0, TRUE, TRUE },
        // h: big meem; the form table is one short of its letters.
        { IsChBMim,
          [](const Ctx& x, BYTE, BOOL, int) {
              if (x.j && In(lpstrBChasbanToBMim, x.cur))
                  return FORM(lpstrBChasbanToBMim, x.cur);
              return FORM(lpstrBeforBMim, x.cur);
          },
          [](const Ctx& x, BYTE, BOOL bSecond) {
              if (bSecond)
                  return In(lpstrChasban_BM, x.cur) || (x.cur == lpstrBChasbanToBMim[1] && !x.j);
              return !x.j || IndexIn(lpstrBChasbanToBMim, x.cur) > 5;
          },
          'f', 'h', TRUE, TRUE },
        // j-m: jeem, hah, khah, meem, not joined.
        { IsChJim, [](const Ctx& x, BYTE, BOOL, int) { return x.j ? (BYTE)0 : FORM(lpstrBeforJim, x.cur); },
          [](const Ctx& x, BYTE, BOOL bSecond) {
              // Index above 5 means the seventh letter of the table onwards. A letter not in the
              // table gives -1 and stays out of font 11, though its slot is 0 anyway.
              return bSecond ? In(lpstrChasban_G, x.cur) : IndexIn(lpstrBeforJim, x.cur) > 5;
          },
          'u', 'j', TRUE, TRUE },
        { IsChHej, [](const Ctx& x, BYTE, BOOL, int) { return x.j ? (BYTE)0 : FORM(lpstrBeforHej, x.cur); },
          [](const Ctx& x, BYTE, BOOL bSecond) {
              return bSecond ? In(lpstrChasban_H, x.cur) : IndexIn(lpstrBeforHej, x.cur) > 5;
          },
          'u', 'j', TRUE, TRUE },
        { IsChKhe, [](const Ctx& x, BYTE, BOOL, int) { return x.j ? (BYTE)0 : FORM(lpstrBeforKhe, x.cur); },
          [](const Ctx& x, BYTE, BOOL) { return x.cur == lpstrBeforKhe[6]; }, 'u', 'j', TRUE, TRUE },
        { IsChMim, [](const Ctx& x, BYTE, BOOL, int) { return x.j ? (BYTE)0 : FORM(lpstrBeforMim, x.cur); },
          [](const Ctx& x, BYTE, BOOL bSecond) {
              return bSecond ? In(lpstrChasban_M, x.cur) : IndexIn(lpstrBeforMim, x.cur) > 5;
          },
          'm', 0, TRUE, TRUE },
    };
    int n;
    if (c.prev1 != '1')
        return 0;
    // Heh comes before the lam rows, so lam followed by heh takes the heh form when one exists.
    if ((n = TryRow(c, rows[0], o, pnAdv)))
        return n;
    if (c.cur == chLam) {
        // b-d: lam in front of a letter.
        Row lam = { [](const Ctx& x, BYTE b) {
                       return (x.j && In(lpstrChasbanToLam, b)) || In(lpstrChasbanToLamC, b);
                   },
                    [](const Ctx& x, BYTE b, BOOL, int) {
                        return x.j && In(lpstrChasbanToLam, b) ? FORM(lpstrChasbanToLam, b) : FORM(lpstrChasbanToLamC, b);
                    },
                    [](const Ctx&, BYTE b, BOOL) {
                        return In(lpstrChasban_L, b) && IndexIn(lpstrChasbanToLamC, b) > 1;
                    },
                    'n', 0, TRUE, FALSE };
        if ((n = TryRow(c, lam, o, pnAdv)))
            return n;
        // Tried before lamB, so an unjoined lam takes its form from this table when the letter is
        // in both.
        Row lamD = { [](const Ctx& x, BYTE b) { return !x.j && In(lpstrChasbanToLamD, b); },
                     [](const Ctx&, BYTE b, BOOL, int) { return FORM(lpstrChasbanToLamD, b); },
                     [](const Ctx&, BYTE b, BOOL) { return IndexIn(lpstrChasbanToLamD, b) == 4; }, 'c', 0, FALSE, TRUE };
        if ((n = TryRow(c, lamD, o, pnAdv)))
            return n;
        Row lamB = { [](const Ctx& x, BYTE b) {
                        return (x.j && In(lpstrChasbanToLam, b)) || In(lpstrChasbanToLamB, b);
                    },
                     [](const Ctx& x, BYTE b, BOOL, int) {
                         return x.j && In(lpstrChasbanToLam, b) ? FORM(lpstrChasbanToLam, b) : FORM(lpstrChasbanToLamB, b);
                     },
                     [](const Ctx&, BYTE b, BOOL) { return In(lpstrChasban_L, b); }, 'd', 0, FALSE, TRUE };
        if ((n = TryRow(c, lamB, o, pnAdv)))
            return n;
    }
    for (int r = 1; r < 5; r++)
        if ((n = TryRow(c, rows[r], o, pnAdv)))
            return n;
    // Always returns, so a kaf after '1' never reaches rows 5 to 8; it gets here only if heh,
    // noon, reh, zain and big meem gave no form. Joining picks H40 or the code after it.
    if (c.cur == chKaf) {
        // i: kaf after 1, a mark after it drawn at 7.
        *pnAdv = -1;
        o.Template(0, (BYTE)(H40 + c.j));
        int k = Mark(c.next1);
        if (k < 0)
            return 1;
        o.At(7, EntryAt(lpstrMediumeErab, k));
        if (k == 7) {
            o.At(8, H1);
            o.Font9(9);
        } else {
            o.Font9(8);
        }
        return 2;
    }
    for (int r = 5; r < 9; r++)
        if ((n = TryRow(c, rows[r], o, pnAdv)))
            return n;
    // n: meem in front of a letter.
    int i;
    if (c.cur == chMim && !c.j) {
        if ((i = IndexIn(lpstrAfterMim, c.next1)) >= 0) {
            *pnAdv = -1;
            o.Template(0, EntryAt(lpstrAfterMim_Ch, i));
            return 2;
        }
        int k = Mark(c.next1);
        // With a mark between, the template is still chosen by the letter after it, and three
        // bytes are used. Mark 1 has a glyph appended behind the template, the others go inside it
        // at 7.
        if (k >= 0 && (i = IndexIn(lpstrAfterMim, c.next2)) >= 0) {
            *pnAdv = -1;
            o.Template(0, EntryAt(lpstrAfterMim_Ch, i));
            if (k == 1) {
                o.Put(H3);
            } else {
                o.At(7, EntryAt(lpstrNewErbNear, k));
                o.Font9(8);
            }
            return 3;
        }
    }
    return 0;
}

// Tries the rules from special to general; the first that matches writes to o and returns the
// number of input bytes it used, cur included. Several later rules rely on earlier ones having
// taken their cases, so moving a block changes which one wins. There is always a result of at
// least 1, because the plain letter ends the chain.
int Rules(const Ctx& c, CCPrnOut& o, int* pnAdv)
{
    const BYTE cur = c.cur, prev1 = c.prev1, prev2 = c.prev2, next1 = c.next1, next2 = c.next2,
               next3 = c.next3;
    int j = c.j, i, k;
    const BYTE chLead = (BYTE)(H26 + j);
    // Swallowed: one byte is used and nothing is written.
    if (cur == '(')
        return 1;
    if (cur == ')') {
        o.Template(0, H4);
        bNumberMode49 = 1;
        return 1;
    }
    // Takes up to three digits and writes them in reverse order with a blank after them. For three
    // digits the last goes to 6, the middle one to 7 and the first to 8, each with its own glyph
    // base for its place. The mode is cleared at once, so a fourth digit is handled as an ordinary
    // character.
    if (bNumberMode49 && (i = IndexIn(lpstrAdad, cur)) >= 0) {
        bNumberMode49 = 0;
        int d1 = IndexIn(lpstrAdad, next1), d2 = d1 >= 0 ? IndexIn(lpstrAdad, next2) : -1;
        o.Template(0, 0, TRUE);
        if (d2 >= 0) {
            o.At(6, (BYTE)(H5 + d2));
            o.At(7, (BYTE)(H6 + d1));
            o.At(8, (BYTE)(H7 + i));
            o.Font9(9);
            o.Put(' ');
            return 3;
        }
        if (d1 >= 0) {
            o.At(6, (BYTE)(H8 + d1));
            o.At(7, (BYTE)(H9 + i));
            o.Font9(8);
            o.Put(' ');
            return 2;
        }
        o.At(6, (BYTE)(H6 + i));
        o.Put(' ');
        return 1;
    }
    k = Mark(cur);
    if (IsMarkK(cur, 3) && In(lpstrAlef, prev1)) {
        o.Template(0, H10);
        return 1;
    }
    // Marks 1 and 7 share one base glyph and 4 and 10 another; 7 and 10 then add a second glyph,
    // whose form depends on the letter under them.
    if ((k == 1 || k == 4 || k == 7 || k == 10) && In(lpstrZeroDoune, prev1)) {
        o.Template(0, k == 1 || k == 7 ? H11 : H12);
        if (k == 7 || k == 10) {
            if (In(lpstrMediumeHarf, prev1)) {
                o.At(7, H13);
                o.Font9(8);
            } else {
                o.Put((BYTE)(H14 + (In(lpstrFarUp, prev1) ? 1 : 0)));
            }
        }
        return 1;
    }
    if (k >= 0 && In(lpstrLeftErab, prev1)) {
        o.Template(0, EntryAt(lpstrNewErbNear, k));
        if (k == 7 || k == 10) {
            // For mark 7 the extra glyph depends on the letter: the first and tenth entries of the
            // table take H1, the others H11.
            o.At(7, k == 10 ? H5 : prev1 == lpstrLeftErab[0] || prev1 == lpstrLeftErab[9] ? H1 : H11);
            o.Font9(8);
        }
        return 1;
    }
    // Marks 1, 4, 7 and 10 take special glyphs after the letters of lpstrFarDoun and after zain;
    // any other combination uses the medium table entry.
    if (k >= 0 && In(lpstrMediumeHarf, prev1)) {
        BOOL bLow = (k == 1 || k == 4 || k == 7 || k == 10) && (In(lpstrFarDoun, prev1) || prev1 == chZe);
        BOOL bFirstPair = k == 1 || k == 7;
        o.Template(0, !bLow ? EntryAt(lpstrMediumeErab, k)
                            : prev1 == chZe ? (bFirstPair ? H15 : H16) : (bFirstPair ? H17 : H18));
        if (bLow && (k == 7 || k == 10)) {
            o.At(7, H13);
            o.Font9(8);
        }
        return 1;
    }
    if (prev1 == chKaf && prev2 == '2' && !In(lpstrPerChasban, c.P4)) {
        // Letters lie above 0x7F and marks below 0x18, so l and m find the letter and the mark
        // among the next two bytes in either order.
        BYTE l = next2 > 0x7F ? next2 : next3;
        if (next1 == chLa || (next1 == chLam && In(lpstrAlef, l))) {
            BYTE m = next2 && next2 < 0x18 ? next2 : next3;
            o.Template(0, H19, TRUE);
            o.Template(7, EntryAt(lpstrNewErbRight, k));
            o.At(14, next3 == 'm' ? EntryAt(lpstrNewErbFarUp, Mark(m)) : EntryAt(lpstrMediumeErab, Mark(m)));
            o.Font9(15);
            *pnAdv = -1;
            if (next3 == 'm') {
                o.Put(H20);
                return 4;
            }
            return 3;
        }
    }
    // Draws the whole word as one glyph, so the lam already written must be taken back.
    if (cur == chLam && IsMarkK(next1, 6) && next2 == chAllahEnd &&
        (prev1 == chLam || (prev2 == chLam && IsMarkK(prev1, 1)))) {
        if ((prev2 == chLam && !In(lpstrPerChasban, c.P4)) || (!In(lpstrPerChasban, prev2) && prev2 > 0x17) ||
            prev2 == 'm') {
            // The shared flag is cleared as well as the local j, so the word starts unjoined and
            // the caller sees the same state.
            bPrevJoinsPrn = 0;
            j = 0;
        }
        o.Put(lpstrAllah[j]);
        // With a mark between the lams the move back is longer, since the mark's own output goes
        // too, and H21 draws the mark again.
        if (prev1 != chLam) {
            o.Template(1, H21);
            *pnAdv = -13;
        } else {
            *pnAdv = -1;
        }
        return 3;
    }
    // Mark 7 between the lams takes one glyph more than mark 1, which is why the move is -14
    // instead of -13 and H22 is added beside H21.
    if (cur == chLam && IsMarkK(prev1, 7) && prev2 == chLam && IsMarkK(next1, 6) && next2 == chAllahEnd) {
        o.Put(lpstrAllah[0]);
        o.Template(1, H21);
        o.At(8, H22);
        o.Font9(9);
        *pnAdv = -14;
        return 3;
    }
    if (cur == chBMim && prev1 == '2') {
        o.Template(0, j ? H23 : H24, TRUE);
        *pnAdv = -1;
        int m = Mark(next1);
        if (m < 0)
            return 1;
        if (m == 7 || m == 10) {
            o.Put(H14);
            o.Put(m == 7 ? H2 : H7);
        } else {
            o.Put(MapAt(lpstrChSet, next1));
        }
        return 2;
    }
    if ((cur == '"' || cur == lpstrAlef[1]) && IsMark(prev1) && prev2 == chLam &&
        (cur == '"' ? next1 == lpstrAlef[1] : next1 == 'a')) {
        // The joining needed is that of the lam two bytes back, not of cur, so it is worked out
        // from the byte before the lam. If that byte is a mark, the letter in P4 decides.
        BOOL bLead = (In(lpstrPerChasban, c.prev3) && !In(lpstrErab, c.prev3)) ||
                     (In(lpstrErab, c.prev3) && In(lpstrPerChasban, c.P4));
        o.Put(bLead ? H25 : H26);
        int m = Mark(prev1);
        if (cur == '"') {
            o.Template(1, H9);
            o.At(8, EntryAt(lpstrNewErbFarUp, m));
            o.At(9, H27);
            o.Font9(10);
        } else {
            o.Template(1, EntryAt(lpstrNewErbFarUp, m));
            o.Put(H11);
        }
        *pnAdv = -2;
        return 2;
    }
    if (In(lpstrFormat1, cur)) {
        BOOL bDone = TRUE;
        switch (cur) {
        case 'a': o.Put(H11); break;
        case 'f': o.Put((BYTE)(H5 - j)); o.Put(H28); break;
        // The glyph is chosen by the letter underneath: prev1 if it is a letter, otherwise the
        // byte before the mark.
        case 'm': o.Put(In(lpstrFarUp, prev1 > 0x7F ? prev1 : prev2) ? H29 : H30); break;
        case 'z':
            if (j) {
                o.Put(H31);
                o.Template(1, H32);
                o.Put(H31);
            } else {
                o.Template(0, H33);
                o.At(7, H32);
                o.Font9(8);
            }
            break;
        case '#': o.Put(H31); o.Put(H28); break;
        case '[': o.Template(0, H34); break;
        case ']': o.Template(0, H35); break;
        default:
            // Not yet settled: unless a mark and ';' follow, control goes on to the later rules,
            // including the one below for a ';' directly after cur.
            bDone = FALSE;
            if ((k = Mark(next1)) >= 0 && next2 == ';') {
                o.Put(H31);
                o.Template(1, H36);
                o.At(8, EntryAt(lpstrMediumeErab, k));
                o.Font9(9);
                return 3;
            }
        }
        if (bDone)
            return 1;
    }
    if (In(lpstrFormat2, cur)) {
        // Raised variants sit one code after the normal ones, so several cases simply add this to
        // the glyph.
        int up = In(lpstrFarUp, prev1) ? 1 : 0;
        switch (cur) {
        case 'e': o.Template(0, H31); o.At(7, H37); o.Font9(8); return 1;
        case 'h': o.Template(0, prev1 && (prev1 == lpstrAlef[0] || prev1 == lpstrAlef[1]) ? H38 : H39); return 1;
        case 'i': o.Put((BYTE)(H40 + up)); return 1;
        case 'n': o.Put(In(lpstrFarDoun, prev1) && prev2 != '2' ? H41 : H7); return 1;
        case 'o': o.Template(0, (BYTE)(H42 + up)); return 1;
        case 'q': o.Put((BYTE)(H43 + up)); return 1;
        case 'u': o.Template(0, IsMarkK(prev1, 1) ? H44 : j ? H45 : H46); return 1;
        case 'w':
            if (In(lpstrChasbanToNext, next1)) {
                o.Template(0, H31);
                o.At(7, H47);
                o.Font9(8);
            } else {
                o.Template(0, H48);
            }
            return 1;
        case 'x': o.Put((BYTE)(H49 + up)); return 1;
        case 'y': o.Put((BYTE)(H48 + up)); return 1;
        case '.': o.Template(0, H31); o.Put(H28); return 1;
        case '`': o.Template(0, H50); o.Put(H51); return 1;
        case '^':
        case '>':
            o.Template(0, H31);
            o.At(7, H37);
            o.Font9(8);
            if (cur == '>')
                o.Put(H14);
            o.Put(H2);
            return 1;
        // Every case of this switch returns, so no character of lpstrFormat2 gets past this block.
        default:
            o.Template(0, EntryAt(lpstrSumF2QP, IndexIn(lpstrSumForm2, cur)));
            return 1;
        }
    }
    if (In(lpstrFormat1, cur) && next1 == ';') {
        o.Put(H31);
        o.Template(1, H36);
        return 2;
    }
    // Two plain bytes come first, so the mark's template starts at 2 and its following slot is 2 +
    // 7 = 9. Mark 7 puts H1 there and font 9 returns at 10.
    if (cur == chLam && (k = Mark(next1)) >= 0 && (i = IndexIn(lpstrAa, next2)) >= 0) {
        o.Put(chLead);
        o.Put(EntryAt(lpstrAlefs, i));
        o.Template(2, EntryAt(lpstrNewErbFarUp, k));
        if (k == 7) {
            o.At(9, H1);
            o.Font9(10);
        }
        return 3;
    }
    if (cur == chLam && (i = IndexIn(lpstrAa, next1)) >= 0) {
        o.Put(chLead);
        o.Put(EntryAt(lpstrAlefs, i));
        return 2;
    }
    if (cur == chLa && (k = Mark(next1)) >= 0) {
        o.Put(chLead);
        o.Template(1, EntryAt(lpstrNewErbFarUp, k));
        if (next2 == 'm') {
            o.Put(H29);
            return 3;
        }
        return 2;
    }
    // The lam is already written, so the move of -1 replaces it with the joined pair. The 'm' is
    // only checked; it is left for the next call.
    if ((i = IndexIn(lpstrErb2, cur)) >= 0 && prev1 == chLam && next1 == lpstrAlef[1] && next2 == 'm') {
        o.Put(chLead);
        o.Template(1, EntryAt(lpstrNewErb2, i));
        *pnAdv = -1;
        return 2;
    }
    if (cur == chLam && (i = IndexIn(lpstrErb3, next1)) >= 0 && next2 == lpstrAlef[1]) {
        o.Put(chLead);
        o.Template(1, EntryAt(lpstrNewErb3, i));
        return 3;
    }
    BOOL bKafTwo = cur == chKaf && prev1 == '2';
    if (bKafTwo) {
        // From here on the kaf's template in font 11 and the move back over the "2".
        o.Template(0, 0, TRUE);
        *pnAdv = -1;
        if ((i = IndexIn(lpstrNextOfKaf, next1)) >= 0) {
            // Offset 6 is the glyph's place in the template, which was laid down empty above.
            o.At(6, j ? EntryAt(lpstrNextOfKaf_ChA, i) : EntryAt(lpstrNextOfKaf_ChB, i));
            return 2;
        }
        if ((k = Mark(next1)) >= 0) {
            if (k == 1) {
                o.Put(H2);
            } else {
                o.Template(7, EntryAt(lpstrNewErbFarUp, k));
                if (k == 7) {
                    o.At(14, H1);
                    o.Font9(15);
                }
            }
            if ((i = IndexIn(lpstrNextOfKaf, next2)) >= 0)
                o.At(6, j ? EntryAt(lpstrNextOfKaf_ChA, i) : EntryAt(lpstrNextOfKaf_ChB, i));
            int m = Mark(next3);
            if (m >= 0 && next2 != chBMim) {
                o.Put(next2 && next2 == lpstrNextOfKaf[1] ? MapAt(lpstrChSet, next3) : EntryAt(lpstrFarUpErb, m));
                return 4;
            }
            return 3;
        }
    }
    // A kaf after '2' passes through here without effect, because the ligatures require '1' in
    // prev1.
    int n = Ligatures(c, o, pnAdv);
    if (n)
        return n;
    if ((i = IndexIn(lpstrChasbanToYe, cur)) >= 0) {
        int a = IndexIn(lpstrChasbanToYeA, cur), b = IndexIn(lpstrChasbanToYeB, cur);
        BOOL bB = j && b >= 0;
        // Joined letters must have an entry in the B table and unjoined ones in the A table;
        // otherwise g is 0 and this form is skipped.
        BYTE g = bB ? EntryAt(lpstrChasbanToYeB_Ch, b) : !j && a >= 0 ? EntryAt(lpstrChasbanToYeA_Ch, a) : 0;
        BOOL bFont11 = bB ? In(lpstrToYeInQ3B, cur) : In(lpstrToYeInQ3A, cur);
        if (g && next1 == chYe) {
            o.Template(0, g, bFont11);
            if (!bB && a == 1) {
                // A backslash glyph is written doubled, so that it is no markup.
                o.Put('\\');
                o.Put('\\');
            }
            return 2;
        }
        if ((k = Mark(next1)) >= 0 && In(lpstrYeN2, next2)) {
            // Unlike the form without a mark, a joined letter missing from the B table may fall
            // back on the A form here.
            BYTE g2 = j && b >= 0 ? EntryAt(lpstrChasbanToYeB_Ch, b) : a >= 0 ? EntryAt(lpstrChasbanToYeA_Ch, a) : 0;
            if (g2) {
                BOOL bSecondSlot = In(lpstrChasban_Ye, cur) || (j && (i == 7 || i == 8));
                o.Template(0, g2, bSecondSlot);
                BYTE mg = MarkOver(cur, k, TRUE, TRUE);
                if (bSecondSlot) {
                    o.Template(7, mg);
                } else {
                    o.At(7, mg);
                    o.Font9(8);
                }
                return 3;
            }
        }
    }
    if (cur == lpstrAlef[0] && next1 && next1 == Code48::lpstrErb[3]) {
        o.Template(0, H33);
        o.Put(H28);
        return 2;
    }
    if (cur == lpstrUpLetter[0] && IsMarkK(next1, 1)) {
        o.Put((BYTE)(H5 - j));
        o.Template(1, H52);
        o.Put(H2);
        return 2;
    }
    // The letter before and the letter after both count: a low letter before, or one of
    // lpstrJimAyn after, selects the second glyph table.
    if ((i = IndexIn(lpstrTashdid, cur)) >= 0) {
        if (In(lpstrFarDoun, prev1) || In(lpstrJimAyn, next1)) {
            o.Put(H14);
            o.Template(1, EntryAt(lpstrFarEe, i));
        } else {
            o.Put(In(lpstrFarUp, prev1) ? H53 : H14);
            o.Template(1, EntryAt(lpstrEe, i));
        }
        return 1;
    }
    if ((i = IndexIn(lpstrTanvin, cur)) >= 0) {
        // Two entries per mark, normal then raised: mark 3 over a tall letter takes entry 2 * 3 +
        // 1 = 7.
        o.Template(0, EntryAt(lpstrTanvin_Ch, 2 * i + (In(lpstrFarUp, prev1) ? 1 : 0)));
        return 1;
    }
    // The kaf's template gives way to the plain letter; its move stays.
    n = ConvertDoc49Char(prev1, cur, next1, next2, next3, o.p);
    o.n = (int)strlen((const char*)o.p);
    return n;
}

} // namespace

// Converts one character by itself, reading bPrevJoinsPrn but never changing it. The result is at
// most two bytes and a terminator, zero glyphs are dropped, and the return value is always 1.
int ConvertDoc49Char(BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, BYTE* out)
{
    BYTE* q = out;
    auto put = [&q](BYTE b) {
        if (b)
            *q++ = b;
    };
    int j = bPrevJoinsPrn ? 1 : 0;
    int i;
    // This table comes from Code49Char, not from the one of the same name that Rules uses through
    // Code49.
    const BYTE* toNext = Code49Char::lpstrChasbanToNext;
    // Gives an empty string, yet still counts as one byte used.
    if (cur == 0xB1) {
    } else if ((i = IndexIn(Code46::lpstrUpErab, cur)) >= 0 && (!prev1 || In(lpstrFarUp, prev1))) {
        put(EntryAt(Code46::lpstrFarUpErab, i));
    } else if ((i = IndexIn(Code46::lpstrDounErab, cur)) >= 0 && (!prev1 || In(lpstrFarDoun, prev1))) {
        put(EntryAt(Code46::lpstrFarEe, i));
    } else if ((i = IndexIn(Code46::lpstrVav_He, cur)) >= 0) {
        put(j ? EntryAt(Code46::lpstrVav_Ch, i) : MapAt(lpstrChSet, cur));
        put(Code46::chVavTail);
    } else if ((i = IndexIn(Code46::lpstrDoubelChar, cur)) >= 0) {
        put(MapAt(lpstrChSet, cur));
        put(EntryAt(Code46::lpstrNext, i));
    } else {
        int t = IndexIn(Code46::lpstrTaZa, cur);
        // The next letter is sought directly, behind one mark, or behind a mark and a format
        // character. Marks listed in toNext are excluded in the first test so that they do not
        // pass for a letter.
        BOOL bJoinsNext = t >= 0 && ((In(toNext, next1) && !In(lpstrErab, next1)) ||
                                     (IsMark(next1) && In(toNext, next2)) ||
                                     (IsMark(next1) && In(Code49Char::lpstrFormat, next2) && In(toNext, next3)));
        BYTE g;
        if (t >= 0 && bJoinsNext)
            g = EntryAt(Code46::lpstrChasbanTaZa, 3 * t + (j ? 1 : 2));
        else if (t >= 0 && j)
            g = EntryAt(Code46::lpstrChasbanTaZa, 3 * t);
        else if (j && (i = IndexIn(Code46::lpstrDobelState, cur)) >= 0)
            g = EntryAt(Code46::lpstrDobelState_Ch, i);
        else
            g = MapAt(lpstrChSet, cur);
        put(g);
        if (g == '\\')
            put(g);
    }
    *q = 0;
    return 1;
}

// Returns the number of input bytes used and puts the move back in rnOutAdvance, which is 0 or
// negative.
int ConvertDoc49Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance)
{
    Ctx c = { prev3, prev2, prev1, cur, next1, next2, next3, chKeptPrev49, bPrevJoinsPrn ? 1 : 0 };
    // Must follow the building of c, which still needs the value of the preceding call.
    chKeptPrev49 = prev3;
    memset(out, 0, OUT_AREA);
    *rnOutAdvance = 0;
    if (bFirstCall49) {
        bFirstCall49 = 0;
        strcpy((char*)out, "\\FA9@");
        // Zero bytes used: the caller has to call again with the same cur, which this call has not
        // converted.
        return 0;
    }
    CCPrnOut o = { out, 0 };
    int n = Rules(c, o, rnOutAdvance);
    out[o.n] = 0;
    // Counts cur and the neighbours up to the first zero, so a rule cannot claim bytes past the
    // end of the text. With next1 present and next2 zero, a result of 3 is cut to 2.
    int nAvail = next1 ? (next2 ? (next3 ? 4 : 3) : 2) : 1;
    return n > nAvail ? nAvail : n;
}
