// ccbytemap.cpp - byte maps with a few small rules in front (codes 5-35): the loads of the
// editor's formats 4098, 4102, 4103, 4104 and the converters of other word processors' text.
// Each looks at most one byte on either side (code 15 two after), keeps nothing and always
// consumes 1 or 2.
#include "ccmaptab.h"

namespace {

int WriteMap(LPSTR out, const CCTAB& map, int b)
{
    return Write1(out, MapOrSame(map, b));
}
BOOL IsOneOf(int b, std::initializer_list<int> bytes)
{
    for (int x : bytes)
        if (b == x)
            return TRUE;
    return FALSE;
}

// ---- plain maps and ligature pairs ------------------------------------------------------------

// Skip a byte of the list or of the fixed bytes, else the map.
int SkipOrMap(BYTE cur, LPSTR out, CCTAB skip, std::initializer_list<int> skipBytes, CCTAB map)
{
    if (InTable(skip, cur) || (cur != 0 && IsOneOf(cur, skipBytes)))
        return WriteNothing(out);
    return WriteMap(out, map, cur);
}

// 238 followed by a byte of the list makes one byte: the paired entry, or a fixed byte.
int LigaturePair(BYTE cur, BYTE next1, LPSTR out, CCTAB second, CCTAB ligatures, int nFixed, CCTAB map)
{
    int j = cur == 238 ? IndexIn(second, next1) : -1;
    if (j >= 0)
        return Write1(out, nFixed ? nFixed : EntryAt(ligatures, j), 2);
    return WriteMap(out, map, cur);
}

// ---- expansions with a neighbour test ---------------------------------------------------------

// Codes 16, 17, 18, 20: a letter of lpstrDomDar takes its second byte from lpstrDom; 249 becomes
// nFormed when the neighbour test holds.
struct EXPANSION
{
    CCTAB map, domDar, dom;
    CCTAB prevJoins;  // 249 after one of these (codes 17, 18, 20)
    CCTAB alamat;     // 249 before one of these or at the end of the input (code 16)
    int nFormed;
};

int Expansion(const EXPANSION& e, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    int i = IndexIn(e.domDar, cur);
    if (i >= 0)
        return Write2(out, MapOrSame(e.map, cur), EntryAt(e.dom, i));
    if (cur == 249) {
        if (e.prevJoins.p && InTable(e.prevJoins, prev1))
            return Write1(out, e.nFormed);
        if (e.alamat.p && (next1 == 0 || InTable(e.alamat, next1)))
            return Write1(out, e.nFormed);
    }
    return WriteMap(out, e.map, cur);
}

// ---- joining forms ----------------------------------------------------------------------------

// Codes 21, 27, 29, 33, 35: the rules each member has, in the one order they share.
struct JOINING
{
    CCTAB map;
    CCTAB prev;                   // letters that join the letter after them (tested on prev1)
    CCTAB next;                   // letters that join the letter before them (tested on next1)
    BOOL bSkipMarkers;          // 142 and 143 write nothing
    BOOL bSkipTaZaBytes;        // 210 and 211 write nothing (code 27)
    CCTAB laSecond, la;           // 238 and a following alef: la[j], or la[j + 3] when joined
    CCTAB markLetters, markJoined, markAlone;  // a letter before 142
    CCTAB withHamzeh, hamzehJoined, hamzeh;    // code 33's letters written with their hamza
    CCTAB taZa, taZaForms;
    BOOL bLetterMajor;          // taZaForms grouped per letter rather than per form
    CCTAB twoForm, twoFormJoined;
};

int Joining(const JOINING& j, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    BOOL bPrev = InTable(j.prev, prev1);
    if ((j.bSkipMarkers && (cur == 142 || cur == 143)) || (j.bSkipTaZaBytes && (cur == 210 || cur == 211)))
        return WriteNothing(out);
    if (cur == 238) {
        int a = IndexIn(j.laSecond, next1);
        if (a >= 0)
            return Write1(out, EntryAt(j.la, bPrev ? a + 3 : a), 2);
    }
    int i = IndexIn(j.markLetters, cur);
    if (i >= 0 && next1 == 142)
        return Write1(out, bPrev ? EntryAt(j.markJoined, i) : EntryAt(j.markAlone, i));
    int h = IndexIn(j.withHamzeh, cur);
    if (h >= 0)
        return Write2(out, bPrev ? EntryAt(j.hamzehJoined, h) : MapOrSame(j.map, cur), EntryAt(j.hamzeh, h));
    int t = IndexIn(j.taZa, cur);
    if (t >= 0) {
        BOOL bNext = InTable(j.next, next1);
        // Forms: joined to the previous letter only, to both, to the next only.
        int nForm = bPrev && bNext ? 1 : bPrev ? 0 : bNext ? 2 : -1;
        if (nForm >= 0)
            return Write1(out, EntryAt(j.taZaForms, j.bLetterMajor ? 3 * t + nForm : t + 2 * nForm));
    }
    int c = IndexIn(j.twoForm, cur);
    if (c >= 0 && bPrev && prev1 != 0)
        return Write1(out, EntryAt(j.twoFormJoined, c));
    return WriteMap(out, j.map, cur);
}

// A letter followed by the marker 142 takes its marked form.
int MarkedForm(BYTE cur, BYTE next1, LPSTR out, CCTAB letters, CCTAB forms)
{
    int i = next1 == 142 ? IndexIn(letters, cur) : -1;
    return i >= 0 ? Write1(out, EntryAt(forms, i)) : -1;
}

// Codes 31 and 34: a prefixed byte before the mapped one, and a letter whose joined form is taken
// unless the next byte maps to nNotBefore.
int Prefixed(BYTE cur, BYTE next1, LPSTR out, std::initializer_list<int> prefixed, int nPrefix,
             CCTAB letters, CCTAB joined, int nNotBefore, CCTAB map)
{
    if (cur != 0 && IsOneOf(cur, prefixed))
        return Write2(out, nPrefix, MapOrSame(map, cur));
    int i = IndexIn(letters, cur);
    if (i >= 0 && MapOrSame(map, next1) != nNotBefore)
        return Write1(out, EntryAt(joined, i));
    return WriteMap(out, map, cur);
}

} // namespace

// ---- plain maps -------------------------------------------------------------------------------

int ByteMap05(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    return SkipOrMap(cur, out, lpstrErab, {}, lpstrChSet);
}

int ByteMap06(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    return SkipOrMap(cur, out, lpstrErab, {}, lpstrChSet);
}

int ByteMap07(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    return SkipOrMap(cur, out, lpstrErab, {}, lpstrChSet);
}

int ByteMap14(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    return WriteMap(out, lpstrChSet, cur);
}

int ByteMap23(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    return SkipOrMap(cur, out, CCTAB(), { 210, 211 }, lpstrChSet);
}

// ---- expansions -------------------------------------------------------------------------------

// Load of format 4104: a lam-alef ligature is written as lam, its alef and the alef's mark; a
// vowel after the ligature belongs to the lam.
int ByteMap08(const BYTEMAPTABLES& t, BYTE cur, LPSTR out, BYTE next1)
{
    USE_TABLES(t);
    if (cur == 208 || cur == 210 || cur == 211)
        return WriteNothing(out);
    int i = IndexIn(lpstrLa, cur);
    if (i < 0)
        return Write1(out, MapAt(lpstrChSet, cur));
    if (cur == 235)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrAa, i));
    if (InTable(lpstrErab, next1))
        return WriteSeq(out, 2, { MapAt(lpstrChSet, cur), MapAt(lpstrChSet, next1), EntryAt(lpstrAa, i), EntryAt(lpstrA, i) });
    return Write3(out, MapAt(lpstrChSet, cur), EntryAt(lpstrAa, i), EntryAt(lpstrA, i));
}

int ByteMap09(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (InTable(lpstrErab, cur))
        return WriteNothing(out);
    if (cur == 130 && next1 == 12)
        return Write1(out, 138, 2);
    if (cur == 237)
        return Write2(out, MapAt(lpstrChSet, cur), 142);
    if (cur == 238)
        return Write2(out, MapAt(lpstrChSet, cur), 141);
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap12(const BYTEMAPTABLES& t, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    if (InTable(lpstrChar, cur))
        return WriteNothing(out);
    int i = IndexIn(lpstrLa, cur);
    if (i >= 0)
        return Write2(out, MapOrSame(lpstrChSet, cur), EntryAt(lpstrAa, i));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

// The two-byte rules take the following byte whatever it is; the dispatcher stops the count at
// the end of the input.
int ByteMap13(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    static const BYTE abySecond[13] = { 203, 203, 210, 210, 241, 204, 204, 209, 209, 211, 211, 211, 211 };
    int i = IndexIn(lpstrErab, cur);
    if (i >= 0 && InTable(lpstrChar, prev1))
        return Write1(out, EntryAt(lpstrFarUpErab, i));
    int j = IndexIn(lpstrAa, cur);
    if (j >= 0)
        return Write2(out, MapOrSame(lpstrChSet, cur), EntryAt(abySecond, j), 2);
    if (InTable(lpstrYe, cur))
        return Write2(out, MapOrSame(lpstrChSet, cur), 208, 2);
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

// A big letter followed by a letter (a byte above 65), directly or after one mark, takes 254.
int ByteMap15(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    USE_TABLES(t);
    BYTE cur = *p;
    if (InTable(lpstrChar, cur))
        return WriteNothing(out);
    if (InTable(lpstrBigHarf, cur)) {
        BOOL bMark = InTable(lpstrErab, next1);
        if (bMark && next2 > 65)
            return Write3(out, MapOrSame(lpstrChSet, cur), MapOrSame(lpstrChSet, next1), 254, 2);
        if (!bMark && next1 > 65)
            return Write2(out, MapOrSame(lpstrChSet, cur), 254);
    }
    if (InTable(lpstrErb, cur))
        return Write2(out, 248, MapOrSame(lpstrChSet, cur));
    int i = IndexIn(lpstrLa, cur);
    if (i >= 0)
        return Write2(out, MapOrSame(lpstrChSet, cur), EntryAt(lpstrAa, i));
    return Write1(out, MapOrSame(lpstrChSet, cur));
}

int ByteMap16(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const EXPANSION e = { lpstrChSet, lpstrDomDar, lpstrDom, CCTAB(), lpstrAlamat, 246 };
    return Expansion(e, 32, cur, next1, out);
}

int ByteMap17(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    const EXPANSION e = { lpstrChSet, lpstrDomDar, lpstrDom, lpstrPerChasban, CCTAB(), 244 };
    return Expansion(e, prev1, cur, 0, out);
}

int ByteMap18(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    const EXPANSION e = { lpstrChSet, lpstrDomDar, lpstrDom, lpstrPerChasban, CCTAB(), 250 };
    return Expansion(e, prev1, cur, 0, out);
}

int ByteMap20(const BYTEMAPTABLES& t, BYTE prev1, const BYTE* p, LPSTR out)
{
    USE_TABLES(t);
    const EXPANSION e = { lpstrChSet, lpstrDomDar, lpstrDom, lpstrPerChasban, CCTAB(), 248 };
    return Expansion(e, prev1, *p, 0, out);
}

// ---- forms chosen by a mapped neighbour -------------------------------------------------------

// Load of format 4103: ain and ghain take their joined forms after a letter that joins them.
int ByteMap19(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, LPSTR out)
{
    USE_TABLES(t);
    if (cur == 139)
        return WriteNothing(out);
    int i = IndexIn(lpstrAin_Gain, cur);
    if (i >= 0 && InTable(lpstrChasban, MapAt(lpstrChSet, prev1)))
        return Write1(out, EntryAt(lpstrNewAin_Gain, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ByteMap31(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return Prefixed(cur, next1, out, { 184, 185, 193 }, 238, lpstrDomDar, lpstrChasban, 210, lpstrChSet);
}

int ByteMap34(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return Prefixed(*p, next1, out, { 184 }, 241, lpstrDomDar, lpstrChasban, 144, lpstrChSet);
}

// ---- ligature pairs ---------------------------------------------------------------------------

int ByteMap22(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return LigaturePair(cur, next1, out, lpstrAaAE, lpstrLaLe, 0, lpstrChSet);
}

int ByteMap24(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return LigaturePair(cur, next1, out, lpstrAaA, lpstrLa_A, 0, lpstrChSet);
}

// Load of format 4102: the tails 208, 210, 211 go; lam (238) and an alef make lam-alef.
int ByteMap25(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    if (cur == 208 || cur == 210 || cur == 211)
        return WriteNothing(out);
    return LigaturePair(cur, next1, out, lpstrA, CCTAB(), 240, lpstrChSet);
}

int ByteMap26(const BYTEMAPTABLES& t, const BYTE* p, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    return LigaturePair(*p, next1, out, lpstrA, CCTAB(), 240, lpstrChSet);
}

// ---- joining forms ----------------------------------------------------------------------------

int ByteMap21(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const JOINING j = { lpstrChSet, lpstrChasbanToNext, lpstrPerChasban, FALSE, FALSE,
                               CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(),
                               lpstrTaZa, lpstrChasbanTaZa, FALSE, lpstrChasban, lpstrNewChasban };
    return Joining(j, prev1, cur, next1, out);
}

int ByteMap27(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const JOINING j = { lpstrChSet, lpstrChasbanToNext, lpstrPerChasban, FALSE, TRUE,
                               lpstrAa, lpstrLa, CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(), CCTAB(),
                               lpstrTaZa, lpstrChasbanTaZa, FALSE, lpstrChasban, lpstrNewChasban };
    return Joining(j, prev1, cur, next1, out);
}

int ByteMap29(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const JOINING j = { lpstrChSet, lpstrChasbanToNext, lpstrPerChasban, TRUE, FALSE,
                               CCTAB(), CCTAB(), lpstrDomDar, lpstrChasbanHarf_B, lpstrNewHarf_B,
                               CCTAB(), CCTAB(), CCTAB(),
                               lpstrTaZa, lpstrChasbanTaZa, FALSE, lpstrDobelState, lpstrNewChasban };
    return Joining(j, prev1, cur, next1, out);
}

int ByteMap33(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const JOINING j = { lpstrChSet, lpstrPerChasban, lpstrChasbanToNext, TRUE, FALSE,
                               CCTAB(), CCTAB(), lpstrDomDar, lpstrChasbanHarf_B, lpstrNewHarf_B,
                               lpstrWithHamzeh, lpstrChasbanTo, lpstrHamzeh,
                               lpstrTaZa, lpstrChasbanTaZa, TRUE, lpstrDobelState, lpstrNewChasban };
    return Joining(j, prev1, cur, next1, out);
}

int ByteMap35(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    const JOINING j = { lpstrChSet, lpstrPerChasban, lpstrChasbanToNext, TRUE, FALSE,
                               CCTAB(), CCTAB(), lpstrDomDar, lpstrChasbanHarf_B, lpstrHarf_B,
                               CCTAB(), CCTAB(), CCTAB(),
                               lpstrTaZa, lpstrChasbanTaZa, FALSE, lpstrChasban, lpstrTabdil_Ch };
    return Joining(j, prev1, cur, next1, out);
}

// ---- marked forms -----------------------------------------------------------------------------

int ByteMap30(const BYTEMAPTABLES& t, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    if (cur == 142 || cur == 143)
        return WriteNothing(out);
    int n = MarkedForm(cur, next1, out, lpstrDoubelState, lpstrNewState);
    return n >= 0 ? n : Write1(out, MapAt(lpstrChSet, cur));
}

// Load of format 4098: the marker is tested before 142 and 143 are dropped; 144 between two
// joining letters is a joiner with nothing to do there.
int ByteMap32(const BYTEMAPTABLES& t, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    USE_TABLES(t);
    int n = MarkedForm(cur, next1, out, lpstrDoubelState, lpstrNewState);
    if (n >= 0)
        return n;
    if (cur == 142 || cur == 143 ||
        (cur == 144 && InTable(lpstrPerChasban, prev1) && InTable(lpstrChasbanToNext, next1)))
        return WriteNothing(out);
    if (cur == 184 || cur == 185 || cur == 193)
        return Write2(out, 241, MapAt(lpstrChSet, cur));
    return Write1(out, MapAt(lpstrChSet, cur));
}
