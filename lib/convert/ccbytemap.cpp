// ccbytemap.cpp - byte maps with a few small rules in front (codes 5-35): the loads of the
// editor's formats 4098, 4102, 4103, 4104 and the converters of other word processors' text.
// Each looks at most one byte on either side (code 15 two after), keeps nothing and always
// consumes 1 or 2.
#include "ccconvin.h"
#include "zelk_tables.h"

namespace {

// A table with its count of entries, so that families can share one function.
struct TAB
{
    const BYTE* p;
    int n;
};
template <size_t N>
TAB Tab(const BYTE (&table)[N])
{
    return TAB{ table, (int)N - 1 };
}
const TAB NOTAB = { NULL, 0 };

int IndexIn(TAB t, int b)
{
    return t.p ? ::IndexIn(t.p, b) : -1;
}
BOOL InTable(TAB t, int b)
{
    return IndexIn(t, b) >= 0;
}
BYTE At(TAB t, int i)
{
    return t.p && i >= 0 && i < t.n ? t.p[i] : 0;
}
// A map covers the bytes below its count (244 in some members); beyond it nothing is written.
BYTE MapOf(TAB map, int b)
{
    return At(map, b);
}
int WriteMap(LPSTR out, TAB map, int b)
{
    return Write1(out, MapOf(map, b));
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
int SkipOrMap(BYTE cur, LPSTR out, TAB skip, std::initializer_list<int> skipBytes, TAB map)
{
    if (InTable(skip, cur) || (cur != 0 && IsOneOf(cur, skipBytes)))
        return WriteNothing(out);
    return WriteMap(out, map, cur);
}

// 238 followed by a byte of the list makes one byte: the paired entry, or a fixed byte.
int LigaturePair(BYTE cur, BYTE next1, LPSTR out, TAB second, TAB ligatures, int nFixed, TAB map)
{
    int j = cur == 238 ? IndexIn(second, next1) : -1;
    if (j >= 0)
        return Write1(out, nFixed ? nFixed : At(ligatures, j), 2);
    return WriteMap(out, map, cur);
}

// ---- expansions with a neighbour test ---------------------------------------------------------

// Codes 16, 17, 18, 20: a letter of lpstrDomDar takes its second byte from lpstrDom; 249 becomes
// nFormed when the neighbour test holds.
struct EXPANSION
{
    TAB map, domDar, dom;
    TAB prevJoins;  // 249 after one of these (codes 17, 18, 20)
    TAB alamat;     // 249 before one of these or at the end of the input (code 16)
    int nFormed;
};

int Expansion(const EXPANSION& e, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    int i = IndexIn(e.domDar, cur);
    if (i >= 0)
        return Write2(out, MapOf(e.map, cur), At(e.dom, i));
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
    TAB map;
    TAB prev;                   // letters that join the letter after them (tested on prev1)
    TAB next;                   // letters that join the letter before them (tested on next1)
    BOOL bSkipMarkers;          // 142 and 143 write nothing
    BOOL bSkipTaZaBytes;        // 210 and 211 write nothing (code 27)
    TAB laSecond, la;           // 238 and a following alef: la[j], or la[j + 3] when joined
    TAB markLetters, markJoined, markAlone;  // a letter before 142
    TAB withHamzeh, hamzehJoined, hamzeh;    // code 33's letters written with their hamza
    TAB taZa, taZaForms;
    BOOL bLetterMajor;          // taZaForms grouped per letter rather than per form
    TAB twoForm, twoFormJoined;
};

int Joining(const JOINING& j, BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    BOOL bPrev = InTable(j.prev, prev1);
    if ((j.bSkipMarkers && (cur == 142 || cur == 143)) || (j.bSkipTaZaBytes && (cur == 210 || cur == 211)))
        return WriteNothing(out);
    if (cur == 238) {
        int a = IndexIn(j.laSecond, next1);
        if (a >= 0)
            return Write1(out, At(j.la, bPrev ? a + 3 : a), 2);
    }
    int i = IndexIn(j.markLetters, cur);
    if (i >= 0 && next1 == 142)
        return Write1(out, bPrev ? At(j.markJoined, i) : At(j.markAlone, i));
    int h = IndexIn(j.withHamzeh, cur);
    if (h >= 0)
        return Write2(out, bPrev ? At(j.hamzehJoined, h) : MapOf(j.map, cur), At(j.hamzeh, h));
    int t = IndexIn(j.taZa, cur);
    if (t >= 0) {
        BOOL bNext = InTable(j.next, next1);
        // Forms: joined to the previous letter only, to both, to the next only.
        int nForm = bPrev && bNext ? 1 : bPrev ? 0 : bNext ? 2 : -1;
        if (nForm >= 0)
            return Write1(out, At(j.taZaForms, j.bLetterMajor ? 3 * t + nForm : t + 2 * nForm));
    }
    int c = IndexIn(j.twoForm, cur);
    if (c >= 0 && bPrev && prev1 != 0)
        return Write1(out, At(j.twoFormJoined, c));
    return WriteMap(out, j.map, cur);
}

// A letter followed by the marker 142 takes its marked form.
int MarkedForm(BYTE cur, BYTE next1, LPSTR out, TAB letters, TAB forms)
{
    int i = next1 == 142 ? IndexIn(letters, cur) : -1;
    return i >= 0 ? Write1(out, At(forms, i)) : -1;
}

// Codes 31 and 34: a prefixed byte before the mapped one, and a letter whose joined form is taken
// unless the next byte maps to nNotBefore.
int Prefixed(BYTE cur, BYTE next1, LPSTR out, std::initializer_list<int> prefixed, int nPrefix,
             TAB letters, TAB joined, int nNotBefore, TAB map)
{
    if (cur != 0 && IsOneOf(cur, prefixed))
        return Write2(out, nPrefix, MapOf(map, cur));
    int i = IndexIn(letters, cur);
    if (i >= 0 && MapOf(map, next1) != nNotBefore)
        return Write1(out, At(joined, i));
    return WriteMap(out, map, cur);
}

} // namespace

// ---- plain maps -------------------------------------------------------------------------------

int ConvertChar05(BYTE cur, LPSTR out)
{
    return SkipOrMap(cur, out, Tab(Code05::lpstrErab), {}, Tab(Code05::lpstrChSet));
}

int ConvertChar06(BYTE cur, LPSTR out)
{
    return SkipOrMap(cur, out, Tab(Code06::lpstrErab), {}, Tab(Code06::lpstrChSet));
}

int ConvertChar07(BYTE cur, LPSTR out)
{
    return SkipOrMap(cur, out, Tab(Code07::lpstrErab), {}, Tab(Code07::lpstrChSet));
}

int ConvertChar14(BYTE cur, LPSTR out)
{
    return WriteMap(out, Tab(Code14::lpstrChSet), cur);
}

int ConvertChar23(BYTE cur, LPSTR out)
{
    return SkipOrMap(cur, out, NOTAB, { 210, 211 }, Tab(Code23::lpstrChSet));
}

// ---- expansions -------------------------------------------------------------------------------

// Load of format 4104: a lam-alef ligature is written as lam, its alef and the alef's mark; a
// vowel after the ligature belongs to the lam.
int ConvertChar08(BYTE cur, LPSTR out, BYTE next1)
{
    using namespace Code08;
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

int ConvertChar09(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code09;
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

int ConvertChar12(BYTE cur, LPSTR out)
{
    using namespace Code12;
    if (InTable(lpstrChar, cur))
        return WriteNothing(out);
    int i = IndexIn(lpstrLa, cur);
    if (i >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrAa, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

// The two-byte rules take the following byte whatever it is; the dispatcher stops the count at
// the end of the input.
int ConvertChar13(BYTE prev1, BYTE cur, LPSTR out)
{
    using namespace Code13;
    static const BYTE abySecond[13] = { 203, 203, 210, 210, 241, 204, 204, 209, 209, 211, 211, 211, 211 };
    int i = IndexIn(lpstrErab, cur);
    if (i >= 0 && InTable(lpstrChar, prev1))
        return Write1(out, EntryAt(lpstrFarUpErab, i));
    int j = IndexIn(lpstrAa, cur);
    if (j >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(abySecond, j), 2);
    if (InTable(lpstrYe, cur))
        return Write2(out, MapAt(lpstrChSet, cur), 208, 2);
    return Write1(out, MapAt(lpstrChSet, cur));
}

// A big letter followed by a letter (a byte above 65), directly or after one mark, takes 254.
int ConvertChar15(const BYTE* p, BYTE next1, BYTE next2, LPSTR out)
{
    using namespace Code15;
    BYTE cur = *p;
    if (InTable(lpstrChar, cur))
        return WriteNothing(out);
    if (InTable(lpstrBigHarf, cur)) {
        BOOL bMark = InTable(lpstrErab, next1);
        if (bMark && next2 > 65)
            return Write3(out, MapAt(lpstrChSet, cur), MapAt(lpstrChSet, next1), 254, 2);
        if (!bMark && next1 > 65)
            return Write2(out, MapAt(lpstrChSet, cur), 254);
    }
    if (InTable(lpstrErb, cur))
        return Write2(out, 248, MapAt(lpstrChSet, cur));
    int i = IndexIn(lpstrLa, cur);
    if (i >= 0)
        return Write2(out, MapAt(lpstrChSet, cur), EntryAt(lpstrAa, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar16(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code16;
    static const EXPANSION e = { Tab(lpstrChSet), Tab(lpstrDomDar), Tab(lpstrDom), NOTAB, Tab(lpstrAlamat), 246 };
    return Expansion(e, 32, cur, next1, out);
}

int ConvertChar17(BYTE prev1, BYTE cur, LPSTR out)
{
    using namespace Code17;
    static const EXPANSION e = { Tab(lpstrChSet), Tab(lpstrDomDar), Tab(lpstrDom), Tab(lpstrPerChasban), NOTAB, 244 };
    return Expansion(e, prev1, cur, 0, out);
}

int ConvertChar18(BYTE prev1, BYTE cur, LPSTR out)
{
    using namespace Code18;
    static const EXPANSION e = { Tab(lpstrChSet), Tab(lpstrDomDar), Tab(lpstrDom), Tab(lpstrPerChasban), NOTAB, 250 };
    return Expansion(e, prev1, cur, 0, out);
}

int ConvertChar20(BYTE prev1, const BYTE* p, LPSTR out)
{
    using namespace Code20;
    static const EXPANSION e = { Tab(lpstrChSet), Tab(lpstrDomDar), Tab(lpstrDom), Tab(lpstrPerChasban), NOTAB, 248 };
    return Expansion(e, prev1, *p, 0, out);
}

// ---- forms chosen by a mapped neighbour -------------------------------------------------------

// Load of format 4103: ain and ghain take their joined forms after a letter that joins them.
int ConvertChar19(BYTE prev1, BYTE cur, LPSTR out)
{
    using namespace Code19;
    if (cur == 139)
        return WriteNothing(out);
    int i = IndexIn(lpstrAin_Gain, cur);
    if (i >= 0 && InTable(lpstrChasban, MapAt(lpstrChSet, prev1)))
        return Write1(out, EntryAt(lpstrNewAin_Gain, i));
    return Write1(out, MapAt(lpstrChSet, cur));
}

int ConvertChar31(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code31;
    return Prefixed(cur, next1, out, { 184, 185, 193 }, 238, Tab(lpstrDomDar), Tab(lpstrChasban), 210, Tab(lpstrChSet));
}

int ConvertChar34(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code34;
    return Prefixed(*p, next1, out, { 184 }, 241, Tab(lpstrDomDar), Tab(lpstrChasban), 144, Tab(lpstrChSet));
}

// ---- ligature pairs ---------------------------------------------------------------------------

int ConvertChar22(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code22;
    return LigaturePair(cur, next1, out, Tab(lpstrAaAE), Tab(lpstrLaLe), 0, Tab(lpstrChSet));
}

int ConvertChar24(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code24;
    return LigaturePair(cur, next1, out, Tab(lpstrAaA), Tab(lpstrLa_A), 0, Tab(lpstrChSet));
}

// Load of format 4102: the tails 208, 210, 211 go; lam (238) and an alef make lam-alef.
int ConvertChar25(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code25;
    if (cur == 208 || cur == 210 || cur == 211)
        return WriteNothing(out);
    return LigaturePair(cur, next1, out, Tab(lpstrA), NOTAB, 240, Tab(lpstrChSet));
}

int ConvertChar26(const BYTE* p, BYTE next1, LPSTR out)
{
    using namespace Code26;
    return LigaturePair(*p, next1, out, Tab(lpstrA), NOTAB, 240, Tab(lpstrChSet));
}

// ---- joining forms ----------------------------------------------------------------------------

int ConvertChar21(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code21;
    static const JOINING j = { Tab(lpstrChSet), Tab(lpstrChasbanToNext), Tab(lpstrPerChasban), FALSE, FALSE,
                               NOTAB, NOTAB, NOTAB, NOTAB, NOTAB, NOTAB, NOTAB, NOTAB,
                               Tab(lpstrTaZa), Tab(lpstrChasbanTaZa), FALSE, Tab(lpstrChasban), Tab(lpstrNewChasban) };
    return Joining(j, prev1, cur, next1, out);
}

int ConvertChar27(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code27;
    static const JOINING j = { Tab(lpstrChSet), Tab(lpstrChasbanToNext), Tab(lpstrPerChasban), FALSE, TRUE,
                               Tab(lpstrAa), Tab(lpstrLa), NOTAB, NOTAB, NOTAB, NOTAB, NOTAB, NOTAB,
                               Tab(lpstrTaZa), Tab(lpstrChasbanTaZa), FALSE, Tab(lpstrChasban), Tab(lpstrNewChasban) };
    return Joining(j, prev1, cur, next1, out);
}

int ConvertChar29(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code29;
    static const JOINING j = { Tab(lpstrChSet), Tab(lpstrChasbanToNext), Tab(lpstrPerChasban), TRUE, FALSE,
                               NOTAB, NOTAB, Tab(lpstrDomDar), Tab(lpstrChasbanHarf_B), Tab(lpstrNewHarf_B),
                               NOTAB, NOTAB, NOTAB,
                               Tab(lpstrTaZa), Tab(lpstrChasbanTaZa), FALSE, Tab(lpstrDobelState), Tab(lpstrNewChasban) };
    return Joining(j, prev1, cur, next1, out);
}

int ConvertChar33(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code33;
    static const JOINING j = { Tab(lpstrChSet), Tab(lpstrPerChasban), Tab(lpstrChasbanToNext), TRUE, FALSE,
                               NOTAB, NOTAB, Tab(lpstrDomDar), Tab(lpstrChasbanHarf_B), Tab(lpstrNewHarf_B),
                               Tab(lpstrWithHamzeh), Tab(lpstrChasbanTo), Tab(lpstrHamzeh),
                               Tab(lpstrTaZa), Tab(lpstrChasbanTaZa), TRUE, Tab(lpstrDobelState), Tab(lpstrNewChasban) };
    return Joining(j, prev1, cur, next1, out);
}

int ConvertChar35(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code35;
    static const JOINING j = { Tab(lpstrChSet), Tab(lpstrPerChasban), Tab(lpstrChasbanToNext), TRUE, FALSE,
                               NOTAB, NOTAB, Tab(lpstrDomDar), Tab(lpstrChasbanHarf_B), Tab(lpstrHarf_B),
                               NOTAB, NOTAB, NOTAB,
                               Tab(lpstrTaZa), Tab(lpstrChasbanTaZa), FALSE, Tab(lpstrChasban), Tab(lpstrTabdil_Ch) };
    return Joining(j, prev1, cur, next1, out);
}

// ---- marked forms -----------------------------------------------------------------------------

int ConvertChar30(BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code30;
    if (cur == 142 || cur == 143)
        return WriteNothing(out);
    int n = MarkedForm(cur, next1, out, Tab(lpstrDoubelState), Tab(lpstrNewState));
    return n >= 0 ? n : Write1(out, MapAt(lpstrChSet, cur));
}

// Load of format 4098: the marker is tested before 142 and 143 are dropped; 144 between two
// joining letters is a joiner with nothing to do there.
int ConvertChar32(BYTE prev1, BYTE cur, BYTE next1, LPSTR out)
{
    using namespace Code32;
    int n = MarkedForm(cur, next1, out, Tab(lpstrDoubelState), Tab(lpstrNewState));
    if (n >= 0)
        return n;
    if (cur == 142 || cur == 143 ||
        (cur == 144 && InTable(lpstrPerChasban, prev1) && InTable(lpstrChasbanToNext, next1)))
        return WriteNothing(out);
    if (cur == 184 || cur == 185 || cur == 193)
        return Write2(out, 241, MapAt(lpstrChSet, cur));
    return Write1(out, MapAt(lpstrChSet, cur));
}
