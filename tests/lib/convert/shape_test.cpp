// Contextual shaping: joining through marks, forms at the end of the input, the special rules of
// each code, and Persian text from code page 1256 into the library's text and back.
#include "cctest.h"
#include <functional>

namespace shape_test {

namespace {

// The three joined forms stand in a different order from code to code. FormIndex turns an order
// and a letter's place in the list into an index into the form table. The letter that joins on
// neither side has no entry in these orders.
enum FormOrder
{
    FINAL_FIRST,    // P only, both, N only
    INITIAL_FIRST,  // N only, both, P only
    STATE_CHSBAN    // code 0: N only at i, both at i + 3, P only at i + 6
};

// Tables and reserved bytes of one converter code, so that one test body can run over several
// codes. ShapeCodes fills the rows by position, so the order of the members matters and a new one
// belongs at the end with a default.
struct ShapeCode
{
    int nCode;
    const BYTE* four;
    const BYTE* fourCh;
    FormOrder nOrder;
    const BYTE* next;
    const BYTE* per;
    const BYTE* erab;
    // Held as untyped pointers so that lists of different element types can stand together.
    // PickFor passes them to IsExcluded, because a byte that an earlier rule claims would never
    // reach the four-form lookup under test.
    std::vector<const void*> avoid;  // lists of rules that come before the forms
    std::vector<int> specials;       // bytes of rules that come before the forms
    // For rules that test the glyph the map gives a byte and not the byte itself, which a list of
    // bytes cannot express. The default claims nothing.
    std::function<bool(int)> bTakenEarly = [](int) { return false; };
    // The mode handed to CallAt as its last argument. Code 3 is the row that changes it.
    int nArg = 0;
};

// Takes the map by reference to an array, so its element type and length stay known. The list is
// searched for the glyph of b, not for b: a byte can be absent from the list and still match
// through its glyph.
template <class T, size_t N>
bool MapIn(const T (&map)[N], const BYTE* list, int b)
{
    return Contains(list, MapOf(map, b));
}

// Other tests pick rows by index: 0 is code 0, 1 is code 1, 4 is code 3 and 6 is code 82. Codes 1
// and 83 take two rows, which shifts what follows. Add new rows at the end, or correct those
// indexes. Each block opens its own namespace because the codes use the same table names.
std::vector<ShapeCode> ShapeCodes()
{
    std::vector<ShapeCode> v;
    {
        using namespace Code00;
        ShapeCode c{0, lpstrFourState, lpstrStateChsban, STATE_CHSBAN, lpstrNextChasban,
                    lpstrPerChasban, lpstrErab,
                    {lpstrAa, lpstrDomDar, lpstrYe, lpstrDoubleState, lpstrParantez},
                    {254, 225, 201}};
        // The lam-alef rule of code 0 recognises its alef by the mapped glyph, and so does the
        // rule for the pair 249 146, hence the test on 249.
        c.bTakenEarly = [](int b) {
            return MapIn(lpstrChSet, lpstrAa, b) || MapOf(lpstrChSet, b) == 249;
        };
        v.push_back(c);
    }
    {
        using namespace Code01;
        // Codes 1 and 83 shape from the same tables. They part in control characters: RuleCases
        // expects code 83 to widen a TAB and complete a lone CR, and code 1 to write the map's
        // glyph for a TAB.
        for (int nCode : {1, 83})
            v.push_back({nCode, lpstrFourState, lpstrFourState_Ch, FINAL_FIRST, lpstrNextChasban,
                         lpstrPerChasban, lpstrErab, {lpstrAlaem, lpstrA, lpstrParantez},
                         {225, 248, 9, 13}});
    }
    {
        using namespace Code02;
        v.push_back({2, lpstrFourState, lpstrFourState_Ch, FINAL_FIRST, lpstrNextChasban,
                     lpstrPerChasban, lpstrErab, {}, {254, 225}});
    }
    {
        using namespace Code03;
        ShapeCode c{3, lpstrFourState, lpstrFourState_Ch, FINAL_FIRST, lpstrNextChasban,
                    lpstrPerChasban, lpstrErab, {lpstrAppleSymbol, lpstrLA, lpstrA},
                    {9, 129, 131, 223, 224, 236, 231, 232, 199, 228, 252, 147, 246, 13,
                     243, 245, 248, 254}};
        // With mode 0 code 3 also joins across extra letters such as 243 and 254. Mode 1 turns
        // that off, so the general joining test can rely on the lists alone; mode 0 has its own
        // test below.
        c.nArg = 1;
        v.push_back(c);
    }
    {
        using namespace Code81;
        ShapeCode c{81, lpstrFourState, lpstrFourState_Ch, INITIAL_FIRST, lpstrNextChasban,
                    lpstrPerChasban, lpstrErab, {lpstrAlaem, lpstrDomDar, lpstrParantez},
                    {228, 203, 13}};
        c.bTakenEarly = [](int b) { return MapIn(lpstrChSet, lpstrAa, b); };
        v.push_back(c);
    }
    {
        using namespace Code82;
        v.push_back({82, lpstrFourState, lpstrFourState_Ch, INITIAL_FIRST, lpstrNextChasban,
                     lpstrPerChasban, lpstrErab, {lpstrAlaem, lpstrAa, lpstrParantez},
                     {248, 228, 9, 13}});
    }
    {
        using namespace Code84;
        v.push_back({84, lpstrFourState, lpstrFourState_Ch, INITIAL_FIRST, lpstrNextChasban,
                     lpstrPerChasban, lpstrErab, {lpstrErbDoun, lpstrErbUp, lpstrTwoChar},
                     {254, 228, 13}});
    }
    {
        using namespace Code85;
        ShapeCode c{85, lpstrFourState, lpstrFourState_Ch, INITIAL_FIRST, lpstrNextChasban,
                    lpstrPerChasban, lpstrErab, {lpstrAlaem, lpstrDomDar, lpstrParantez},
                    {228, 203, 13}};
        // Glyph 139 is the alef that code 85 combines with a following 240, so bytes mapped to it
        // are ruled out along with those mapped into lpstrAa.
        c.bTakenEarly = [](int b) {
            return MapIn(lpstrChSet, lpstrAa, b) || MapOf(lpstrChSet, b) == 139;
        };
        v.push_back(c);
    }
    {
        using namespace Code86;
        v.push_back({86, lpstrFourState, lpstrFourState_Ch, FINAL_FIRST, lpstrNextChasban,
                     lpstrPerChasban, lpstrErab, {}, {254, 228, 13}});
    }
    return v;
}

// For a letter joined on at least one side. With neither flag set it still returns an index, but
// that of a joined form, so the tests take the unjoined glyph from a call on the letter alone.
int FormIndex(FormOrder nOrder, int i, bool bNext, bool bPrev)
{
    // Here the place in the list is not multiplied by three: the forms of the letter at i lie
    // three entries apart. For i = 1 they are at 1 (next only), 4 (both) and 7 (previous only).
    if (nOrder == STATE_CHSBAN)
        return i + (bNext && bPrev ? 3 : bNext ? 0 : 6);
    // Both sides give the middle entry in either order. Otherwise the entry is 0 when the side
    // that joins is the one the order puts first. For i = 2 joined to the previous letter only,
    // FINAL_FIRST gives 6 and INITIAL_FIRST gives 8.
    int nForm = bNext && bPrev ? 1 : (bPrev == (nOrder == FINAL_FIRST)) ? 0 : 2;
    return 3 * i + nForm;
}

// A byte of the list that no earlier rule of the code takes, and no digit or Latin letter. A
// byte that only stands beside the called one (bBeside) may be one that a rule takes.
int PickFor(const ShapeCode& c, const BYTE* list, std::vector<const void*> alsoAvoid,
            bool bBeside = false)
{
    // A byte that merely stands beside the called one drops the code's avoid lists but keeps its
    // special bytes. Code 84 needs this: its mark lists are among the lists to avoid, yet the
    // joining test must place a mark between two letters.
    Excluded ex{bBeside ? std::vector<const void*>() : c.avoid, c.specials};
    ex.tables.insert(ex.tables.end(), alsoAvoid.begin(), alsoAvoid.end());
    // The first match in list order wins, so the pick is the same on each run. The lists end in a
    // zero byte. Bytes below 128 are passed over, which leaves out digits and Latin letters.
    for (int i = 0; list[i]; i++)
        if (list[i] >= 128 && (bBeside || !c.bTakenEarly(list[i])) && !IsExcluded(list[i], ex))
            return list[i];
    // Callers must check for -1 before they build input from the result or look it up in a list.
    return -1;
}

std::string At(const ShapeCode& c, const std::string& s, size_t nPos)
{
    // The run buffer and the end-of-input flag are globals that outlive a call. Setting them here
    // keeps digits held by an earlier call out of this output and tells the converter that nothing
    // follows the string.
    achRunBuf[0] = 0;
    bEndOfInput = 1;
    return CallAt(s, nPos, c.nCode, 0, c.nArg).out;
}

// L is the shaped letter, J one that the letter before it joins to, Jp one that joins to the
// letter after it, and M a mark. The expected glyphs come straight from the form table, at the
// index FormIndex works out.
TEST(Shaping, JoiningLooksThroughTwoMarksButNotThree)
{
    for (const ShapeCode& c : ShapeCodes()) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode);
        if (!Defined({c.four, c.fourCh, c.next, c.per, c.erab}))
            continue;
        int L = PickFor(c, c.four, {c.erab});
        int J = PickFor(c, c.next, {c.erab});
        int Jp = PickFor(c, c.per, {c.erab});
        // The mark must be in neither joining list; otherwise it would count as a neighbour itself
        // and the test could not tell looking through it from joining to it.
        int M = PickFor(c, c.erab, {c.next, c.per}, true);
        ASSERT_TRUE(L > 0 && J > 0 && Jp > 0 && M > 0) << L << " " << J << " " << Jp << " " << M;
        int i = IndexOfChar(c.four, L);
        auto Form = [&](bool bNext, bool bPrev) { return Out(c.fourCh[FormIndex(c.nOrder, i, bNext, bPrev)]); };
        // The unjoined glyph is in none of the three table entries, so the converter's own output
        // for the bare letter serves as the reference for the broken joins.
        std::string alone = At(c, Bytes({L}), 0);

        // Looking forward, none, one or two marks leave the join in place, and the third breaks it
        // so that the letter is written as if alone.
        EXPECT_EQ(Form(true, false), At(c, Bytes({L, J}), 0));
        EXPECT_EQ(Form(true, false), At(c, Bytes({L, M, J}), 0));
        EXPECT_EQ(Form(true, false), At(c, Bytes({L, M, M, J}), 0));
        EXPECT_EQ(alone, At(c, Bytes({L, M, M, M, J}), 0));

        // The same limit looking back. The called position moves with the marks: with two of them
        // L is byte 3, with three it is byte 4.
        EXPECT_EQ(Form(false, true), At(c, Bytes({Jp, L}), 1));
        EXPECT_EQ(Form(false, true), At(c, Bytes({Jp, M, M, L}), 3));
        EXPECT_EQ(alone, At(c, Bytes({Jp, M, M, M, L}), 4));

        // The marks on the two sides are counted apart: one before and two after make three in
        // all, and L at byte 2 still takes the form joined both ways.
        EXPECT_EQ(Form(true, true), At(c, Bytes({Jp, M, L, M, M, J}), 2));
        // At the end of the input nothing follows: the final form, not the medial one.
        EXPECT_EQ(Form(false, true), At(c, Bytes({Jp, L, M}), 1));
        EXPECT_EQ(alone, At(c, Bytes({L, M, M}), 0));
    }
}

TEST(Shaping, CodeThreeJoinsAcrossItsExtraLettersWithModeZero)
{
    using namespace Code03;
    // The row is taken by position, so the assertion on the next line catches a change in the
    // order of ShapeCodes.
    ShapeCode c = ShapeCodes()[4];
    ASSERT_EQ(3, c.nCode);
    int L = PickFor(c, lpstrFourState, {lpstrErab, lpstrGachPaj});
    int i = IndexOfChar(lpstrFourState, L);
    achRunBuf[0] = 0;
    // The mode is passed as 0 in place of the row's 1. Code 3 puts the final form first, so the
    // entry 3 * i + 2 is the form joined to the next letter and 3 * i the one joined to the
    // previous letter.
    EXPECT_EQ(Out(lpstrFourState_Ch[3 * i + 2]), CallAt(Bytes({L, 243}), 0, 3, 0, 0).out);
    EXPECT_EQ(Out(lpstrFourState_Ch[3 * i]), CallAt(Bytes({254, L}), 1, 3, 0, 0).out);
    // With a non-zero mode they join nothing.
    EXPECT_EQ(CallAt(Bytes({L}), 0, 3, 0, 1).out, CallAt(Bytes({L, 243}), 0, 3, 0, 1).out);
}

// These letters have one glyph for joining forward and one for everything else, so the glyph
// depends on the following letter alone. That is why a letter with J before it is compared with
// the same letter standing alone.
TEST(Shaping, TwoFormLetters)
{
    for (const ShapeCode& c : ShapeCodes()) {
        if (c.nCode == 0)
            continue;  // inverted, below
        SCOPED_TRACE(testing::Message() << "code " << c.nCode);
        const BYTE *dbl, *dblCh;
        // The tables are chosen by code number because ShapeCode does not carry them. A code added
        // to ShapeCodes without a case here would fall into the default branch and be tested
        // against code 86's tables.
        switch (c.nCode) {
        case 1: case 83: dbl = Code01::lpstrDoubleState; dblCh = Code01::lpstrDobelState_Ch; break;
        case 2: dbl = Code02::lpstrDoubleState; dblCh = Code02::lpstrDobelState_Ch; break;
        case 3: dbl = Code03::lpstrDoubleState; dblCh = Code03::lpstrDobelState_Ch; break;
        case 81: dbl = Code81::lpstrDoubleState; dblCh = Code81::lpstrDobelState_Ch; break;
        case 82: dbl = Code82::lpstrDoubleState; dblCh = Code82::lpstrDoubleState_Ch; break;
        case 84: dbl = Code84::lpstrDoubleState; dblCh = Code84::lpstrDobelState_Ch; break;
        case 85: dbl = Code85::lpstrDoubleState; dblCh = Code85::lpstrDobelState_Ch; break;
        default: dbl = Code86::lpstrDoubleState; dblCh = Code86::lpstrDobelState_Ch; break;
        }
        if (!Defined({dbl, dblCh, c.next, c.erab}))
            continue;
        // Letters that are also in the four-form list are left out, since their glyph could come
        // from that table instead.
        int D = PickFor(c, dbl, {c.four, c.erab});
        int J = PickFor(c, c.next, {c.erab});
        ASSERT_GT(D, 0);
        int i = IndexOfChar(dbl, D);
        EXPECT_EQ(Out(dblCh[i]), At(c, Bytes({D, J}), 0));
        EXPECT_EQ(At(c, Bytes({D}), 0), At(c, Bytes({J, D}), 1));
    }
    // Code 0: the joined glyph is the map's; the other one comes from lpstrTabdilChasban.
    using namespace Code00;
    ShapeCode c = ShapeCodes()[0];
    int D = PickFor(c, lpstrDoubleState, {lpstrFourState, lpstrYe, lpstrDomDar});
    // lpstrDoubleState is in the avoid list of code 0 for the four forms; pick it directly.
    for (int k = 0; D < 0 && lpstrDoubleState[k]; k++) {
        // Repeats by hand what PickFor would check, without the two-form list itself: marks, the
        // lists with rules of their own, four-form letters, bytes claimed through the map and the
        // three special bytes. The loop ends at the first byte that passes.
        int b = lpstrDoubleState[k];
        if (b >= 128 && !Contains(lpstrErab, b) && !Contains(lpstrYe, b) &&
            !Contains(lpstrDomDar, b) && !Contains(lpstrFourState, b) && !c.bTakenEarly(b) &&
            b != 254 && b != 225 && b != 201)
            D = b;
    }
    ASSERT_GT(D, 0);
    int J = PickFor(c, lpstrNextChasban, {lpstrErab});
    int i = IndexOfChar(lpstrDoubleState, D);
    EXPECT_EQ(Out(MapOf(lpstrChSet, D)), At(c, Bytes({D, J}), 0));
    EXPECT_EQ(Out(lpstrTabdilChasban[i]), At(c, Bytes({D}), 0));
}

// Rules of one code, each a byte string, the position called and what it must write and consume.
struct RuleCase
{
    const char* what;
    int nCode;
    std::string input;
    size_t nPos;
    std::string out;
    // Bytes of input used up, not glyphs written. A ligature takes 2, while a letter written as
    // two glyphs still takes 1.
    int nCount;
    int nArg;
};

// Expected output is put together from each code's own tables, so a case states which entry a rule
// must choose and not a fixed glyph, apart from the few glyphs given as numbers. Neighbouring
// bytes are picked so that no other rule claims them. Blocks under Defined are skipped when their
// tables are not there to index.
std::vector<RuleCase> RuleCases()
{
    std::vector<RuleCase> v;
    {
        using namespace Code02;
        if (Defined({lpstrPerChasban, lpstrErab, lpstrAa, lpstrLa})) {
        int jp = Pick(lpstrPerChasban, {{lpstrErab}, {225, 254}});
        int m = Pick(lpstrErab, {{lpstrPerChasban}, {225}});
        // The ligatures lie in pairs, unjoined then joined. For i = 2 the joined one is entry 5
        // and the unjoined one entry 4. A mark after the joining letter is enough to give the
        // unjoined one, unlike the four-form letters, which look through two marks.
        for (int i = 0; i < 4; i++) {
            v.push_back({"lam-alef after a joining letter", 2, Bytes({jp, 225, lpstrAa[i]}), 1,
                         Out(lpstrLa[2 * i + 1]), 2, 0});
            v.push_back({"lam-alef after a mark", 2, Bytes({jp, m, 225, lpstrAa[i]}), 2,
                         Out(lpstrLa[2 * i]), 2, 0});
        }
        v.push_back({"lam at the end", 2, Bytes({225}), 0, Out(MapOf(lpstrChSet, 225)), 1, 0});
        }
        v.push_back({"254 dropped", 2, Bytes({254}), 0, "", 1, 0});
    }
    {
        using namespace Code86;
        // In the second code page lam is 228, not 225, so the codes that read it start their
        // ligature from 228.
        if (Defined({lpstrAa, lpstrLa}))
            v.push_back({"lam-alef", 86, Bytes({228, lpstrAa[0]}), 0, Out(lpstrLa[0]), 2, 0});
        v.push_back({"lone CR", 86, "\ra", 0, "\r\n", 1, 0});
        // A CR followed by LF is written on its own and counts as one byte; the LF is left to the
        // next call. Only a lone CR gets an LF added.
        v.push_back({"CR LF", 86, "\r\n", 0, Out(MapOf(lpstrChSet, 13)), 1, 0});
        v.push_back({"no TAB rule", 86, "\t", 0, Out(MapOf(lpstrChSet, 9)), 1, 0});
    }
    {
        using namespace Code84;
        if (Defined({lpstrFarDoun, lpstrErbDoun, lpstrFarUp, lpstrErbUp, lpstrTwoChar,
                     lpstrPerChasban, lpstrAa})) {
        int fd = Pick(lpstrFarDoun, {{lpstrErbDoun}, {}});
        int fu = Pick(lpstrFarUp, {{lpstrErbUp}, {}});
        v.push_back({"mark below after its letter", 84, Bytes({fd, lpstrErbDoun[0]}), 1,
                     Out(lpstrFarDounErb[0]), 1, 0});
        v.push_back({"mark above after its letter", 84, Bytes({fu, lpstrErbUp[0]}), 1,
                     Out(lpstrFarErbUp[0]), 1, 0});
        // An index is needed here and not a byte, because the unjoined letter, its joined glyph
        // and its second glyph are found at the same place in three tables.
        int t = PickIndex(lpstrTwoChar, {{lpstrErbDoun, lpstrErbUp}, {254, 228, 13}});
        int blank = ' ';
        v.push_back({"two-glyph letter unjoined", 84, Bytes({blank, lpstrTwoChar[t]}), 1,
                     Out(MapOf(lpstrChSet, lpstrTwoChar[t])) + Out(lpstrNextChar[t]), 1, 0});
        int jp = Pick(lpstrPerChasban, {{lpstrErbDoun, lpstrErbUp, lpstrTwoChar}, {228, 254}});
        v.push_back({"two-glyph letter joined", 84, Bytes({jp, lpstrTwoChar[t]}), 1,
                     Out(lpstrTwoChar_Ch[t]) + Out(lpstrNextChar[t]), 1, 0});
        // The lam half shows the joining (entry 0 unjoined, entry 1 joined) and the second glyph
        // shows which of the four alefs was read. Both bytes are consumed at once.
        for (int i = 0; i < 4; i++) {
            v.push_back({"lam-alef as two glyphs", 84, Bytes({jp, 228, lpstrAa[i]}), 1,
                         Out(lpstrLa[1]) + Out(lpstrNext[i]), 2, 0});
            v.push_back({"lam-alef unjoined", 84, Bytes({' ', 228, lpstrAa[i]}), 1,
                         Out(lpstrLa[0]) + Out(lpstrNext[i]), 2, 0});
        }
        // A mark after a letter of neither list takes the map's glyph; a mark past the map
        // (the shadda and the sukun) its raised one, which is its only glyph, instead of nothing.
        int plain = Pick(lpstrFourState, {{lpstrFarDoun, lpstrFarUp, lpstrErab}, {228}});
        int below = lpstrErbDoun[0];
        v.push_back({"mark below after another letter", 84, Bytes({plain, below}), 1,
                     Out(MapOf(lpstrChSet, below)), 1, 0});
        int nPast = 0;
        for (int i = 0; lpstrErbUp[i]; i++)
            if (!MapOf(lpstrChSet, lpstrErbUp[i]) && ++nPast)
                v.push_back({"mark past the map", 84, Bytes({plain, lpstrErbUp[i]}), 1,
                             Out(lpstrFarErbUp[i]), 1, 0});
        // Without this a map that grew to cover the marks would leave the loop with no cases, and
        // the rule would go untested with no sign of it.
        EXPECT_GT(nPast, 0);
        }
    }
    {
        // Code 86's map ends before the sukun; past it, code 2's glyph encoding entry.
        using namespace Code86;
        int nPast = 0;
        // The increment stands last in the condition, so it counts just the marks that have no
        // glyph in the map, and being non-zero it never blocks the case.
        for (int b = 240; b < 256; b++)
            if (Contains(lpstrErab, b) && !MapOf(lpstrChSet, b) && ++nPast)
                v.push_back({"mark past the map", 86, Bytes({' ', b}), 1,
                             Out(MapOf(Code02::lpstrChSet, b)), 1, 0});
        EXPECT_GT(nPast, 0);
    }
    {
        using namespace Code01;
        int jp = Pick(lpstrPerChasban, {{lpstrErab, lpstrAlaem}, {225, 248}});
        v.push_back({"lam alef", 1, Bytes({225, 199}), 0, Out(240), 2, 0});
        // The expected value is what code 1 writes for lam before a blank: the end of the input
        // must act like a byte that does not join.
        v.push_back({"lam at the end", 1, Bytes({225}), 0,
                     At(ShapeCodes()[1], Bytes({225, 32}), 0), 1, 0});
        v.push_back({"shadda and a mark", 1, Bytes({248, lpstrErab[2]}), 0, Out(lpstrTashdid[2]),
                     2, 0});
        v.push_back({"joined alef", 1, Bytes({jp, lpstrA[0]}), 1, Out(lpstrA_Ch[0]), 1, 0});
        v.push_back({"dropped", 1, Bytes({lpstrAlaem[0]}), 0, "", 1, 0});
        v.push_back({"no TAB rule in code 1", 1, "\t", 0, Out(MapOf(lpstrChSet, 9)), 1, 0});
        v.push_back({"TAB in code 83", 83, "\t", 0, "   ", 1, 0});
        v.push_back({"lone CR in code 83", 83, "\r", 0, "\r\n", 1, 0});
    }
    {
        using namespace Code82;
        if (Defined({lpstrPerChasban, lpstrErab, lpstrAlaem, lpstrAa, lpstrWordErab})) {
        int jp = Pick(lpstrPerChasban, {{lpstrErab, lpstrAlaem, lpstrAa}, {228, 248}});
        v.push_back({"CR LF passes", 82, "\r\n", 0, Out(MapOf(lpstrChSet, 13)), 1, 0});
        v.push_back({"lone CR", 82, "\r", 0, "\r\n", 1, 0});
        v.push_back({"TAB", 82, "\t", 0, "   ", 1, 0});
        v.push_back({"lam-alef", 82, Bytes({228, lpstrAa[0]}), 0, Out(240), 2, 0});
        // 228 takes the form it takes before any letter that joins as the fifth alef does.
        int like = Contains(lpstrNextChasban, lpstrAa[4])
                       ? Pick(lpstrNextChasban, {{lpstrAa, lpstrErab}, {}})
                       : 32;
        v.push_back({"no ligature with the fifth alef", 82, Bytes({228, lpstrAa[4]}), 0,
                     At(ShapeCodes()[6], Bytes({228, like}), 0), 1, 0});
        v.push_back({"shadda and a word mark", 82, Bytes({248, lpstrWordErab[1]}), 0,
                     Out(lpstrTErab[1]), 2, 0});
        v.push_back({"joined alef", 82, Bytes({jp, lpstrAa[2]}), 1, Out(lpstrAa_Ch[2]), 1, 0});
        }
    }
    {
        using namespace Code81;
        {
        int jp = Pick(lpstrPerChasban, {{lpstrErab, lpstrAlaem, lpstrDomDar}, {228, 203}});
        // Code 81 compares the alef by its mapped glyph, so the byte has to be searched for. The
        // index of that glyph in lpstrAa also selects the ligature. The first match is enough, and
        // the loop stops there.
        for (int b = 128; b < 251; b++) {
            int i = IndexOfChar(lpstrAa, MapOf(lpstrChSet, b));
            if (MapOf(lpstrChSet, b) && i >= 0 && !Contains(lpstrAlaem, b)) {
                v.push_back({"lam-alef by the map", 81, Bytes({228, b}), 0, Out(lpstrLa[i]), 2, 0});
                break;
            }
        }
        int d = Pick(lpstrDomDar, {{lpstrAlaem, lpstrParantez}, {228, 203, 13}});
        int i = IndexOfChar(lpstrDomDar, d);
        // One input byte gives two glyphs: the letter's body from the map and its tail from
        // lpstrDom at the same index.
        v.push_back({"tail letter at the end", 81, Bytes({d}), 0,
                     Out(MapOf(lpstrChSet, d)) + Out(lpstrDom[i]), 1, 0});
        // 203 can be reached in two ways. If it is in the four-form list, the last of its three
        // entries is the form joined to the previous letter, since code 81 puts the initial form
        // first; if not, the glyph is 181.
        v.push_back({"203 joined", 81, Bytes({jp, 203}), 1,
                     Contains(lpstrFourState, 203) ? Out(lpstrFourState_Ch[3 * IndexOfChar(lpstrFourState, 203) + 2]) : Out(181),
                     1, 0});
        }
    }
    {
        using namespace Code85;
        int a = -1;
        for (int b = 128; b < 251 && a < 0; b++)
            if (Contains(lpstrAa, MapOf(lpstrChSet, b)) && !Contains(lpstrAlaem, b))
                a = b;
        int m = Pick(lpstrErab, {{lpstrAlaem}, {}});
        // The search leaves -1 when no byte maps into lpstrAa, and then neither ligature case is
        // added. In the second case the mark between lam and alef is swallowed with them, so three
        // bytes are consumed.
        if (a > 0 && a < 256) {
            v.push_back({"lam-alef", 85, Bytes({228, a}), 0, Out(240), 2, 0});
            v.push_back({"lam, a mark, alef", 85, Bytes({228, m, a}), 0, Out(240), 3, 0});
        }
        int jp = Pick(lpstrPerChasban, {{lpstrErab, lpstrAlaem, lpstrDomDar, lpstrParantez}, {228, 203}});
        int alef = -1;
        for (int b = 128; b < 251 && alef < 0; b++)
            if (MapOf(lpstrChSet, b) == 139 && !Contains(lpstrAlaem, b))
                alef = b;
        // Unjoined, the alef and its mark merge into glyph 138 and use two bytes. Joined, the alef
        // becomes 140 and uses one, which leaves the mark 240 to the next call.
        v.push_back({"alef with fathatan", 85, Bytes({' ', alef, 240}), 1, Out(138), 2, 0});
        v.push_back({"joined alef with fathatan", 85, Bytes({jp, alef, 240}), 1, Out(140), 1, 0});
        v.push_back({"203 joined", 85, Bytes({jp, 203}), 1, Out(248), 1, 0});
        int d = Pick(lpstrDomDar, {{lpstrAlaem, lpstrParantez}, {228, 203, 13}});
        int id = IndexOfChar(lpstrDomDar, d);
        v.push_back({"tail letter before a blank", 85, Bytes({d, ' '}), 0,
                     Out(MapOf(lpstrChSet, d)) + Out(lpstrDom[id]), 1, 0});
    }
    {
        using namespace Code00;
        {
        int m = lpstrErab[0];
        v.push_back({"every mark dropped", 0, Bytes({m}), 0, "", 1, 0});
        v.push_back({"254 dropped", 0, Bytes({254}), 0, "", 1, 0});
        int a = -1;
        for (int b = 128; b < 251 && a < 0; b++)
            if (Contains(lpstrAa, MapOf(lpstrChSet, b)) && !Contains(lpstrErab, b) && b != 254)
                a = b;
        if (a > 0) {
            int i = IndexOfChar(lpstrAa, MapOf(lpstrChSet, a));
            // The alef's place in lpstrAa, found through its mapped glyph, selects the ligature,
            // and further down the joined alef as well.
            v.push_back({"lam-alef", 0, Bytes({225, a}), 0, Out(lpstrLa[i]), 2, 0});
            // A mark between: no ligature; 225 takes its form before a joining letter (the
            // joining test steps over the mark), and the alef joins it when 225 joins forward.
            v.push_back({"lam, mark, alef: lam alone", 0, Bytes({225, m, a}), 0,
                         At(ShapeCodes()[0], Bytes({225, m, 225}), 0), 1, 0});
            if (Contains(lpstrPerChasban, 225))
                v.push_back({"lam, mark, alef: joined alef", 0, Bytes({225, m, a}), 2,
                             Out(lpstrChasban_A[i]), 1, 0});
        }
        int jp = Pick(lpstrPerChasban, {{lpstrErab, lpstrDomDar, lpstrYe, lpstrAa}, {225, 201, 254}});
        int d = Pick(lpstrDomDar, {{lpstrErab, lpstrParantez}, {225, 201, 254}});
        int id = IndexOfChar(lpstrDomDar, d);
        v.push_back({"tail letter at the end", 0, Bytes({d}), 0,
                     Out(lpstrNewDomDar[id]) + Out(lpstrDom[id]), 1, 0});
        v.push_back({"tail letter before a blank", 0, Bytes({jp, d, ' '}), 1,
                     Out(lpstrNewDomDar[id]) + Out(lpstrDom[id]), 1, 0});
        v.push_back({"201 joined", 0, Bytes({jp, 201}), 1, Out(181), 1, 0});
        int y = lpstrYe[0];
        v.push_back({"yeh free before a sign", 0, Bytes({y, ' '}), 0, Out(lpstrYe_B[0]), 1, 0});
        v.push_back({"yeh joined before a sign", 0, Bytes({jp, y}), 1, Out(lpstrYe_B[3]), 1, 0});
        // Searches for two bytes whose glyphs are 249 and 146, the pair that code 0 treats as a
        // unit. Once a pair is found, setting both counters to 251 ends both loops, so one case is
        // added.
        for (int l = 128; l < 251; l++)
            for (int n = 128; n < 251; n++)
                if (MapOf(lpstrChSet, l) == 249 && MapOf(lpstrChSet, n) == 146) {
                    v.push_back({"249 146 at a word's start", 0, Bytes({' ', l, n, jp}), 1,
                                 Out(249) + Out(146), 2, 0});
                    l = n = 251;
                }
        }
    }
    {
        using namespace Code03;
        {
        int sym = lpstrAppleSymbol[0];
        int letter = PickByte(160, 250, {{lpstrAppleSymbol, lpstrErab}, {199, 228, 231, 232, 236, 246, 252}});
        v.push_back({"236 dropped in mode 0", 3, Bytes({236}), 0, "", 1, 0});
        v.push_back({"231 236", 3, Bytes({231, 236}), 0, Out(247), 2, 0});
        v.push_back({"147 mode 0", 3, Bytes({147}), 0, "...", 1, 0});
        v.push_back({"147 mode 1", 3, Bytes({147}), 0, "...", 1, 1});
        // With letters on both sides the symbol is replaced by its whole row of aachSymbol, a
        // zero-ended string, for one byte of input. Near Latin text the row is not used; the test
        // after this one covers that.
        v.push_back({"symbol among letters", 3, Bytes({letter, sym, letter}), 1,
                     std::string((const char*)aachSymbol[0]), 1, 1});
        v.push_back({"symbol after Latin text", 3, "x  " + Bytes({sym}), 3,
                     At(ShapeCodes()[4], "x  " + Bytes({sym}), 3), 1, 1});
        // Alef, TAB and hamza are read as one unit of three bytes and give two glyphs, the second
        // looked up in the map at the hamza's byte less 130.
        v.push_back({"alef, TAB, hamza", 3, Bytes({199, 9, lpstrHamzeh[0]}), 0,
                     Out(133) + Out(lpstrHamzeh[0] >= 130 ? MapOf(lpstrChSet, lpstrHamzeh[0] - 130) : 0),
                     3, 1});
        v.push_back({"252", 3, Bytes({252}), 0,
                     Out(lpstrLelah[0]) + Out(lpstrLelah[1]) + Out(lpstrLelah[2]), 1, 1});
        }
    }
    return v;
}

TEST(Shaping, RulesOfEachCode)
{
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode << ": " << c.what);
        // Cleared before each case so that the order of the cases does not matter. The checks that
        // follow do not stop the loop, so one run reports all the rules that fail.
        achRunBuf[0] = 0;
        bEndOfInput = 1;
        OneCall r = CallAt(c.input, c.nPos, c.nCode, 0, c.nArg);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.nCount, r.nCount);
    }
}

TEST(Shaping, SymbolNextToLatinTextIsNotReplaced)
{
    using namespace Code03;
    int sym = lpstrAppleSymbol[1];
    std::string row = std::string((const char*)aachSymbol[1]);
    achRunBuf[0] = 0;
    EXPECT_NE(row, CallAt("a  " + Bytes({sym}), 3, 3, 0, 1).out);
    EXPECT_NE(row, CallAt(Bytes({sym}) + " 7", 0, 3, 0, 1).out);
    // A byte above 127 between ends the search.
    EXPECT_EQ(row, CallAt("a" + Bytes({200, sym}), 2, 3, 0, 1).out);
}

// The form a shaping code gave the letter at a position: 'i' free, 'n' joined to the next letter
// only, 'b' both ways, 'p' to the letter before only; for lam-alef 'L' free and 'J' joined; '-'
// for any other letter written with its map glyph or one of `joined`; '?' for any other glyph.
template <class TM, size_t NM, class TF, size_t NF>
char FormWritten(BYTE b, const OneCall& c, const TM (&map)[NM], const BYTE* four,
                 const TF (&fourCh)[NF], bool bFinalFirst, const BYTE* la, int nLaStride,
                 const BYTE* joined)
{
    // Only the first glyph is judged, which lets letters that code 84 writes as two glyphs be
    // compared with the single glyphs of code 86. Empty output is treated as glyph 0.
    BYTE g = c.out.empty() ? 0 : (BYTE)c.out[0];
    // Two consumed bytes mean a lam-alef. Its place in the list modulo the stride tells the form:
    // with stride 2, even entries are free and odd ones joined.
    if (c.nCount == 2) {
        for (int i = 0; la[i]; i++)
            if (la[i] == g)
                return i % nLaStride ? 'J' : 'L';
        return '?';
    }
    // The joined forms are tried before the map, so a glyph found in both is reported as joined.
    // The string "pbn" is in final-first order; for initial-first tables 2 - k reverses it, so k =
    // 0 reads 'n'.
    int i = IndexOfChar((LPCSTR)four, b);
    if (i >= 0)
        for (int k = 0; k < 3; k++)
            if (fourCh[3 * i + k] == g)
                return "pbn"[bFinalFirst ? k : 2 - k];
    if (g == MapOf(map, b))
        return i >= 0 ? 'i' : '-';
    return i < 0 && joined && Contains(joined, g) ? '-' : '?';
}

// Code 84 writes a layout of its own, code 86 the library's glyph encoding, both from the second
// code page and by the same joining lists: every letter of every word of the Persian word list
// takes the same form in both. Words with the three letters the layouts treat apart are left out
// (code 84's alef maksura joins nothing and its kaf byte is keheh; code 86's kashida does not
// join the letter before it).
TEST(Shaping, CodeEightyFourFormsTheWordListAsCodeEightySix)
{
    std::vector<std::string> words = PersianWords();
    ASSERT_FALSE(words.empty()) << "the word list of myspell-fa is missing";
    int nWords = 0, nApart = 0, nFailed = 0;
    for (const std::string& word : words) {
        std::string cp = ToCp1256(word);
        // The second code page: lam and noon, teh marbuta and theh exchanged.
        for (char& ch : cp) {
            BYTE b = (BYTE)ch;
            ch = (char)(b == 225 ? 228 : b == 228 ? 225 : b == 201 ? 203 : b == 203 ? 201 : b);
        }
        if (cp.find_first_of("\xEC\xDC\xDF") != std::string::npos) {
            nApart++;
            continue;
        }
        nWords++;
        achRunBuf[0] = 0;
        std::string forms84, forms86;
        for (size_t i = 0; i < cp.size();) {
            BYTE b = (BYTE)cp[i];
            // Both codes are called at the same position and the walk then advances by code 84's
            // count, so the two strings stay in step only while the counts agree, which is checked
            // below.
            OneCall c84 = CallAt(cp, i, 84), c86 = CallAt(cp, i, 86);
            forms84 += FormWritten(b, c84, Code84::lpstrChSet, Code84::lpstrFourState,
                                   Code84::lpstrFourState_Ch, false, Code84::lpstrLa, 2,
                                   Code84::lpstrTwoChar_Ch);
            forms86 += FormWritten(b, c86, Code86::lpstrChSet, Code86::lpstrFourState,
                                   Code86::lpstrFourState_Ch, true, Code86::lpstrLa, 2,
                                   nullptr);
            EXPECT_EQ(c84.nCount, c86.nCount);
            // At least one byte is stepped over, since a call that consumed nothing would keep the
            // loop at the same letter for ever.
            i += std::max(1, c84.nCount);
        }
        // An unknown glyph fails the word even when both codes give '?'. The counter is raised for
        // each failing word, but only the first ten are printed; the total is checked at the end.
        if ((forms84 != forms86 || forms84.find('?') != std::string::npos) && ++nFailed <= 10)
            ADD_FAILURE() << "word " << word << ": code 84 " << forms84 << ", code 86 " << forms86;
    }
    EXPECT_EQ(0, nFailed) << "of " << nWords;
    // Limits the words left out to under one in a hundred of those compared, so the exclusion
    // cannot grow until the comparison means little. With 300000 words compared, fewer than 3000
    // may be apart.
    EXPECT_LT(nApart, nWords / 100);
}

// Three round trips start from the same library text, made by code 1: back to code page 1256
// through code 38, and through the two saved formats. Each has its own failure counter, so one
// broken path does not hide the others.
TEST(Shaping, PersianWordListGoesToLibraryTextAndBack)
{
    std::vector<std::string> words = PersianWords();
    ASSERT_FALSE(words.empty()) << "the word list of myspell-fa is missing";
    int nWords = 0, nFailed = 0, nFailed4099 = 0, nFailed4109 = 0;
    for (const std::string& word : words) {
        std::string cp = ToCp1256(word);
        ASSERT_FALSE(cp.empty()) << word;
        std::string text = DriveString(cp, 1);
        nWords++;
        if (DriveString(text, 38) != cp && ++nFailed <= 10)
            ADD_FAILURE() << "word " << nWords << " " << word;
        // Format 4099 (saved by code 53, loaded by code 82) keeps the text, except that lam with
        // the alefs of code 82's ligature rule comes back as lam-alef.
        std::string loaded = DriveString(DriveString(text, 53), 82);
        std::string expected = text;
        // Entry 0 is left out, so a lam before that alef must come back unchanged. Each
        // replacement turns two bytes into one 240, so the search from the start runs out of
        // matches and ends.
        for (int i = 1; i < 4; i++) {
            std::string lamAlef = Bytes({241, Code82::lpstrAa_Ch[i]});
            for (size_t at; (at = expected.find(lamAlef)) != std::string::npos;)
                expected.replace(at, 2, Bytes({240}));
        }
        // Loading may change the text once, by making ligatures, but saving and loading the result
        // again must change nothing more. A word that fails either check is counted once.
        if ((loaded != expected || DriveString(DriveString(loaded, 53), 82) != loaded) &&
            ++nFailed4099 <= 10)
            ADD_FAILURE() << "format 4099: word " << nWords << " " << word;
        // Format 4109 (saved by code 54, loaded by code 83) keeps it whole.
        if (DriveString(DriveString(text, 54), 83) != text && ++nFailed4109 <= 10)
            ADD_FAILURE() << "format 4109: word " << nWords << " " << word;
    }
    EXPECT_EQ(0, nFailed) << "of " << nWords;
    EXPECT_EQ(0, nFailed4099) << "of " << nWords;
    EXPECT_EQ(0, nFailed4109) << "of " << nWords;
    // Guards against a shortened word list, with which the zero failure counts above would prove
    // little.
    EXPECT_GT(nWords, 300000);
}

} // namespace

} // namespace shape_test
