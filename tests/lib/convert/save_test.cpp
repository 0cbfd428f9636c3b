// The saves of the text editor's older formats (codes 40, 42, 43, 45, 51), code 41's glyph
// shaping and code 39's big letters: each member's rules in order, with bytes picked by role.
#include "cccases.h"
#include <set>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace save_test {

namespace {

// A byte above 127 that is in none of the tables and none of the bytes the rules name: the map
// alone converts it.
int PlainByte(std::vector<const void*> tables, std::vector<int> bytes = {})
{
    // These bytes have a rule of their own in at least one of the members, such as 177 for the
    // paragraph mark or 241 for lam, so they are left out for every caller. A caller adds only the
    // tables of its own member, and must add any table whose bytes react to a neighbour it puts
    // beside the plain byte.
    bytes.insert(bytes.end(), {130, 138, 177, 240, 241, 247, 248, 128, 129});
    return PickByte(128, 255, {tables, bytes});
}

// The rules the saves 43, 45 and 51 share, in their order: marks dropped, the paragraph mark as
// CR LF, heh joined to a joining letter behind at most one mark, tailed letters, the map.
template <class TM, size_t N, class TE, class TH, class THF, class TJ, class TD, class TT>
std::vector<Case> SharedSaveCases(const TM (&map)[N], const TE* erab, const TH* he, const THF* heForms,
                                  const TJ* joiners, const TD* domDar, const TT* dom, bool bDropsMarks)
{
    const int mark = erab[0];
    // Some joining sets also hold the marks. Without the exclusion the pick could be a mark, and
    // the cases with one or two marks behind the heh would no longer show which byte did the
    // joining.
    const int joiner = Pick(joiners, {{erab, he}, {}});
    // 177 is left out because it has its own rule. The byte has to be a plain non-joiner, so that
    // a heh behind it can only come from the map.
    const int other = PickByte(128, 255, {{joiners, erab, he}, {177}});
    // Each case gives a label, the input, the index at which one conversion is called, the bytes
    // it must write and the number of input bytes it must consume. A paragraph mark writes two
    // bytes but consumes one.
    std::vector<Case> cases = {
        {"paragraph mark", Str({177}), 0, "\r\n", 1},
        {"mark", Str({mark}), 0, bDropsMarks ? "" : Out(MapOf(map, mark)), 1},
    };
    // The tables he and heForms run in parallel over four entries: he[2] behind a joiner must give
    // heForms[2], and in any other place its map entry.
    for (int i = 0; i < 4; i++) {
        int h = he[i];
        std::string s = std::to_string(i);
        cases.push_back({"heh " + s + " after a joiner", Str({joiner, h}), 1, Out(heForms[i]), 1});
        cases.push_back({"heh " + s + " after a joiner and a mark", Str({joiner, mark, h}), 2, Out(heForms[i]), 1});
        // A joining set that holds the marks looks through any number of them.
        cases.push_back({"heh " + s + " after two marks", Str({joiner, mark, mark, h}), 3,
                         Contains(joiners, mark) ? Out(heForms[i]) : Out(MapOf(map, h)), 1});
        cases.push_back({"heh " + s + " after a non-joiner", Str({other, h}), 1, Out(MapOf(map, h)), 1});
        // At index 0 there is no byte behind the heh, so the look-behind has to stop there and
        // fall back to the map.
        cases.push_back({"heh " + s + " at the start", Str({h}), 0, Out(MapOf(map, h)), 1});
    }
    // The list domDar ends with a zero, and dom must have an entry for each of its letters. One
    // letter consumed writes its map entry and then its tail. Code 40 has more letters than tails,
    // so it builds these cases itself.
    for (int i = 0; domDar[i]; i++)
        cases.push_back({"tailed letter " + std::to_string(i), Str({domDar[i], 32}), 0,
                         Out(MapOf(map, domDar[i])) + Out(dom[i]), 1});
    return cases;
}

TEST(Save4101, RulesInOrder)
{
    using namespace Code51;
    SKIP_UNLESS_DEFINED(lpstrDomDar, lpstrDom, lpstrChasbanHe);
    std::vector<Case> cases = SharedSaveCases(lpstrChSet, lpstrErab, lpstrHe, lpstrChasbanHe,
                                              lpstrPerChasban, lpstrDomDar, lpstrDom, true);
    int plain = PlainByte({lpstrErab, lpstrHe, lpstrDomDar});
    // Byte 130 looks at the next byte but doesn't consume it: before a 6 it becomes 138 with a
    // count of 1, and the 6 is left for the next call.
    cases.insert(cases.end(), {
        {"alef before 6", Str({130, 6}), 0, Out(138), 1},
        {"alef before another byte", Str({130, plain}), 0, Out(MapOf(lpstrChSet, 130)), 1},
        {"plain byte", Str({plain}), 0, Out(MapOf(lpstrChSet, plain)), 1},
    });
    ExpectCases(51, cases);
    // The 6 is converted on its own: a mark, so it is dropped.
    EXPECT_EQ(Out(138), DriveString(Str({130, 6}), 51));
}

TEST(Save4098, RulesInOrder)
{
    using namespace Code45;
    SKIP_UNLESS_DEFINED(lpstrDomDar, lpstrDom, lpstrChasbanHe, lpstrLa_A);
    std::vector<Case> cases = SharedSaveCases(lpstrChSet, lpstrErab, lpstrHe, lpstrChasbanHe,
                                              lpstrPerChasban, lpstrDomDar, lpstrDom, true);
    // The alefs are excluded here as well, because this byte is placed right after 241 below,
    // where an alef would form a ligature and consume two bytes.
    int plain = PlainByte({lpstrErab, lpstrHe, lpstrDomDar, lpstrAa});
    // The pair is written as one ligature entry and the count is 2. With a count of 1 the alef
    // would be converted again by the next call.
    for (int i = 0; i < 3; i++)
        cases.push_back({"lam and alef " + std::to_string(i), Str({241, lpstrAa[i]}), 0, Out(lpstrLa_A[i]), 2});
    cases.insert(cases.end(), {
        {"lam at the end", Str({241}), 0, Out(MapOf(lpstrChSet, 241)), 1},
        {"lam before another byte", Str({241, plain}), 0, Out(MapOf(lpstrChSet, 241)), 1},
        {"alef before 6 is not special", Str({130, 6}), 0, Out(MapOf(lpstrChSet, 130)), 1},
        {"plain byte", Str({plain}), 0, Out(MapOf(lpstrChSet, plain)), 1},
    });
    ExpectCases(45, cases);
}

TEST(Save4102, RulesInOrder)
{
    using namespace Code43;
    SKIP_UNLESS_DEFINED(lpstrDomDar, lpstrDom, lpstrTabdilHe);
    std::vector<Case> cases = SharedSaveCases(lpstrChSet, lpstrErab, lpstrHe, lpstrTabdilHe,
                                              lpstrChasban, lpstrDomDar, lpstrDom, true);
    int plain = PlainByte({lpstrErab, lpstrHe, lpstrDomDar});
    // The pair that code 45 joins is fed in here to show that this member has no ligature rule:
    // 241 gives its map entry with a count of 1, and the alef waits for the next call.
    cases.insert(cases.end(), {
        {"lam before alef is its map", Str({241, Code45::lpstrAa[0]}), 0, Out(MapOf(lpstrChSet, 241)), 1},
        {"alef before 6 is not special", Str({130, 6}), 0, Out(MapOf(lpstrChSet, 130)), 1},
        {"plain byte", Str({plain}), 0, Out(MapOf(lpstrChSet, plain)), 1},
    });
    ExpectCases(43, cases);
}

TEST(Save4104, RulesInOrder)
{
    using namespace Code40;
    SKIP_UNLESS_DEFINED(lpstrDomDar, lpstrDom, lpstrTabdilHe, lpstrA, lpstrErb, lpstrTabdilErab);
    const int mark = lpstrErab[0];
    const int joiner = Pick(lpstrChasban, {{lpstrErab, lpstrHe}, {}});
    // After lam and an alef, the byte 2 and the entries of lpstrErb select special results. This
    // mark is none of them, so it reaches the fallback branch, which must leave it unconsumed.
    const int notErb = Pick(lpstrErab, {{lpstrErb}, {2}});
    const int plain = PlainByte({lpstrErab, lpstrHe, lpstrDomDar, lpstrA, lpstrChasban});
    // The count shows whether the mark behind lam-alef is swallowed. With lpstrAa[0] the output is
    // lpstrTabdilErab[2] either way, but a following 2 raises the count from 2 to 3. With
    // lpstrAa[1] the output is 235 and a following 2 stays for the next call. With lpstrAa[2] the
    // two lpstrErb marks pick entries 0 and 1 with a count of 3, while another mark or the end
    // gives 236 with a count of 2.
    std::vector<Case> cases = {
        {"paragraph mark", Str({177}), 0, "\r\n", 1},
        {"dropped byte", Str({lpstrA[0]}), 0, "", 1},
        {"dropped byte 2", Str({lpstrA[1]}), 0, "", 1},
        {"mark goes to the map", Str({mark}), 0, Out(MapOf(lpstrChSet, mark)), 1},
        {"heh after a joiner", Str({joiner, lpstrHe[0]}), 1, Out(lpstrTabdilHe[0]), 1},
        {"heh after a joiner and a mark", Str({joiner, mark, lpstrHe[3]}), 2, Out(lpstrTabdilHe[3]), 1},
        {"heh at the start", Str({lpstrHe[1]}), 0, Out(MapOf(lpstrChSet, lpstrHe[1])), 1},
        {"lam, alef, kasra", Str({241, lpstrAa[0], 2}), 0, Out(lpstrTabdilErab[2]), 3},
        {"lam, alef, other", Str({241, lpstrAa[0], notErb}), 0, Out(lpstrTabdilErab[2]), 2},
        {"lam, alef at the end", Str({241, lpstrAa[0]}), 0, Out(lpstrTabdilErab[2]), 2},
        {"lam, alef madda", Str({241, lpstrAa[1], 2}), 0, Out(235), 2},
        {"lam, hamza alef, first mark", Str({241, lpstrAa[2], lpstrErb[0]}), 0, Out(lpstrTabdilErab[0]), 3},
        {"lam, hamza alef, second mark", Str({241, lpstrAa[2], lpstrErb[1]}), 0, Out(lpstrTabdilErab[1]), 3},
        {"lam, hamza alef, other", Str({241, lpstrAa[2], notErb}), 0, Out(236), 2},
        {"lam, hamza alef at the end", Str({241, lpstrAa[2]}), 0, Out(236), 2},
        {"lam at the end", Str({241}), 0, Out(MapOf(lpstrChSet, 241)), 1},
        {"plain byte", Str({plain}), 0, Out(MapOf(lpstrChSet, plain)), 1},
    };
    const int nTails = TableLength(lpstrDom);
    // The loop below takes a tail only for indexes under this length, so a changed table has to
    // stop the test before wrong expectations are built from it.
    ASSERT_EQ(10, nTails);
    for (int i = 0; lpstrDomDar[i]; i++)
        cases.push_back({"tailed letter " + std::to_string(i), Str({lpstrDomDar[i]}), 0,
                         Out(MapOf(lpstrChSet, lpstrDomDar[i])) + (i < nTails ? Out(lpstrDom[i]) : ""), 1});
    ExpectCases(40, cases);
}

TEST(Save4104, TwelfthLetterReadsNothingPastTheTails)
{
    using namespace Code40;
    SKIP_UNLESS_DEFINED(lpstrDomDar);
    // The letters past the ten tails write their map entry alone, also as file blocks, where
    // the output buffer holds an earlier call's bytes.
    for (int i : {10, 11}) {
        // The first letter has a tail, so its call leaves a map byte and a tail in the output. If
        // the second letter took a leftover byte for its tail, the result would be longer than
        // expected.
        std::string in = Str({lpstrDomDar[0], lpstrDomDar[i]});
        EXPECT_EQ(Out(MapOf(lpstrChSet, lpstrDomDar[0])) + Out(lpstrDom[0]) + Out(MapOf(lpstrChSet, lpstrDomDar[i])),
                  DriveBlocks({in}, 40));
    }
}

TEST(Save4103, RulesInOrder)
{
    using namespace Code42;
    const int mark = lpstrErab[0];
    const int joiner = Pick(lpstrChasban, {{lpstrErab}, {}});
    const int other = PickByte(128, 255, {{lpstrChasban, lpstrErab}, {177, 248}});
    // The look-behind reaches three bytes back. With two marks the heh is at index 4 and the
    // joiner at index 1, a distance of 3, so it becomes 250. With three marks the joiner is at
    // index 0, a distance of 4, and the heh falls back to the map. The byte between the mark and
    // the heh need not be a mark.
    ExpectCases(42, {
        {"paragraph mark", Str({177}), 0, "\r\n", 1},
        {"mark", Str({mark}), 0, "", 1},
        {"heh after a joiner", Str({joiner, 248}), 1, Out(250), 1},
        {"heh after a joiner and a mark", Str({joiner, mark, 248}), 2, Out(250), 1},
        {"heh after a joiner, a mark and anything", Str({joiner, mark, other, 248}), 3, Out(250), 1},
        {"heh after a joiner and two marks", Str({other, joiner, mark, mark, 248}), 4, Out(250), 1},
        {"heh after a joiner and three marks", Str({joiner, mark, mark, mark, 248}), 4, Out(MapOf(lpstrChSet, 248)), 1},
        {"heh after a non-joiner", Str({other, 248}), 1, Out(MapOf(lpstrChSet, 248)), 1},
        {"heh at the start", Str({248}), 0, Out(MapOf(lpstrChSet, 248)), 1},
        {"other byte", Str({other}), 0, Out(MapOf(lpstrChSet, other)), 1},
        {"last byte of the map", Str({255}), 0, Out(MapOf(lpstrChSet, 255)), 1},
    });
}

TEST(Save, ParagraphMarkIsCrLfInEveryMember)
{
    for (int nCode : {39, 40, 41, 42, 43, 45, 51})
        for (int nArg : {0, 1}) {
            // The letter in front puts the mark at index 1, so the rule is tried inside a text and
            // not just at its start. Both values of the last argument are tried, since code 39 has
            // two modes.
            OneCall r = CallAt(Str({'a', 177, 'b'}), 1, nCode, 0, nArg);
            EXPECT_EQ("\r\n", r.out) << "code " << nCode;
            EXPECT_EQ(1, r.nCount) << "code " << nCode;
        }
}

TEST(GlyphSave, RulesInOrder)
{
    using namespace Code41;
    const int joiner = Pick(lpstrPerChasban, {{lpstrErab, lpstrTaZa, lpstrDobelState}, {}});
    // The marks 1 and 18 are left out; 18, for one, writes an extra 215 before its map entry. The
    // picked mark should only be something the neighbour search looks through.
    const int mark = Pick(lpstrErab, {{}, {1, 18}});
    const int next = Pick(lpstrNextChasban, {{lpstrErab}, {}});
    const int none = 32;
    // A byte that also belongs to another rule could be caught by that rule first, so the pick has
    // to be in lpstrDobelState alone. Its index there also selects the joined form in
    // lpstrNewChasban.
    const int two = Pick(lpstrDobelState, {{lpstrTaZa, lpstrAa, lpstrErab_E, lpstrErab}, {1, 18, 241, 177}});
    std::vector<Case> cases = {
        {"paragraph mark", Str({177}), 0, "\r\n", 1},
        {"ASCII is copied", Str({'a'}), 0, "a", 1},
        {"ASCII 127", Str({127}), 0, Str({127}), 1},
        {"hamza mark", Str({18}), 0, Out(215) + Out(MapOf(lpstrChSet, 18)), 1},
        {"two-form letter after a joiner", Str({joiner, two}), 1, Out(lpstrNewChasban[IndexOfChar(lpstrDobelState, two)]), 1},
        {"two-form letter after a joiner and a mark", Str({joiner, mark, two}), 2, Out(lpstrNewChasban[IndexOfChar(lpstrDobelState, two)]), 1},
        {"two-form letter alone", Str({none, two}), 1, Out(MapOf(lpstrChSet, two)), 1},
    };
    // Here lpstrLa_A holds two groups of three: entries 0 to 2 stand alone and 3 to 5 follow a
    // joiner. The second alef gives entry 1 after a space and entry 4 after a joiner.
    for (int i = 0; i < 3; i++) {
        cases.push_back({"lam-alef alone", Str({none, 241, lpstrAa[i]}), 1, Out(lpstrLa_A[i]), 2});
        cases.push_back({"lam-alef joined", Str({joiner, 241, lpstrAa[i]}), 1, Out(lpstrLa_A[i + 3]), 2});
    }
    // The form table holds pairs, one entry for each of the two letters: previous only at 0, both
    // sides at 2, next only at 4. For t = 1 these are entries 1, 3 and 5, and with no joining
    // neighbour the map is used. The next letter is only looked at, so the count stays 1.
    for (int t = 0; t < 2; t++) {
        int ta = lpstrTaZa[t];
        cases.push_back({"three-form both", Str({joiner, ta, next}), 1, Out(lpstrChasbanTaZa[t + 2]), 1});
        cases.push_back({"three-form both through marks", Str({joiner, mark, ta, mark, next}), 2, Out(lpstrChasbanTaZa[t + 2]), 1});
        cases.push_back({"three-form next only", Str({none, ta, next}), 1, Out(lpstrChasbanTaZa[t + 4]), 1});
        cases.push_back({"three-form previous only", Str({joiner, ta}), 1, Out(lpstrChasbanTaZa[t]), 1});
        cases.push_back({"three-form neither", Str({none, ta, none}), 1, Out(MapOf(lpstrChSet, ta)), 1});
    }
    ExpectCases(41, cases);
}

TEST(BigLetterSave, RulesInOrderInBothModes)
{
    using namespace Code39;
    const int big = Pick(lpstrBigHarf, {{lpstrZelkGachPaj}, {128, 129, 247, 240, 241, 177}});
    const int mark = lpstrZelkErab[0];
    const int sign = Pick(lpstrAlamat, {{lpstrZelkErab}, {}});
    const int letter = Pick(lpstrBigHarf, {{lpstrAlamat, lpstrZelkErab}, {}});
    const int mapBig = MapOf(lpstrChSet, big);
    // These four cases hold in mode 0 only. A 240 consumes itself alone even when the 134 behind
    // it changes the output, whereas 241 consumes the alef too.
    ExpectCases(39, {
        {"lam-alef", Str({240}), 0, Str({228, 199}), 1},
        {"lam-alef before a hamza alef", Str({240, 134}), 0, Str({228, 195}), 1},
        {"lam and hamza alef", Str({241, 134}), 0, Str({228, 195}), 2},
        {"lam and alef", Str({241, 131}), 0, Str({228, 199}), 2},
    }, 0);
    // A big letter is closed with 129 unless a sign follows. A mark in between is written before
    // the 129, so it is consumed with the letter and the count is 2. When a sign comes after the
    // mark, no 129 is written and the mark is left for the next call, with a count of 1.
    std::vector<Case> common = {
        {"big letter before a letter", Str({big, letter}), 0, Out(mapBig) + Out(129), 1},
        {"big letter at the end", Str({big}), 0, Out(mapBig) + Out(129), 1},
        {"big letter, mark, letter", Str({big, mark, letter}), 0, Out(mapBig) + Out(MapOf(lpstrChSet, mark)) + Out(129), 2},
        {"big letter, mark, end", Str({big, mark}), 0, Out(mapBig) + Out(MapOf(lpstrChSet, mark)) + Out(129), 2},
        {"big letter, mark, sign", Str({big, mark, sign}), 0, Out(mapBig), 1},
        {"big letter before a sign", Str({big, sign}), 0, Out(mapBig), 1},
    };
    ExpectCases(39, common, 0);
    ExpectCases(39, common, 1);
    std::vector<Case> late;
    for (int b : {128, 129, 247})
        if (!Contains(lpstrBigHarf, b))
            late.push_back({"byte " + std::to_string(b), Str({b}), 0,
                            Out(MapOf(lpstrChSet, b)) + Out(b == 247 ? 192 : 222), 1});
    late.push_back({"lam-alef in mode 1", Str({240, 134}), 0, Out(MapOf(lpstrChSet, 240)), 1});
    ExpectCases(39, late, 1);
}

TEST(BigLetterSave, PersianLettersAndLamAlefsOfTheLayout)
{
    using namespace Code39;
    SKIP_UNLESS_DEFINED(lpstrZelkGachPaj, lpstrGachPaj, lpstrAa, lpstrLA);
    std::vector<Case> cases;
    for (int i = 0; lpstrZelkGachPaj[i]; i++) {
        int c = lpstrZelkGachPaj[i];
        // The entries of lpstrGachPaj match the letters by index. Only 247 and 137 get a further
        // 236 behind them.
        cases.push_back({"Persian letter", Str({c}), 0, Out(lpstrGachPaj[i]) + (c == 247 || c == 137 ? Out(236) : ""), 1});
    }
    ExpectCases(39, cases, 0);
    ExpectCases(39, {{"lam and alef in mode 1", Str({241, lpstrAa[1]}), 0, Out(lpstrLA[1]), 2}}, 1);
}

} // namespace

namespace {

// Code 39 writes the layout that code 3 reads: the word list comes back in Persian mode, but
// for the free alef madda, which code 3's rule writes as 128, and the ZWNJ and keheh, which the
// layout lacks (keheh is written as kaf), the letters around jeh, whose joining code 3 reads
// the other way round, and lam with alef madda, which code 3 writes with its rule's 228.
TEST(BigLetterSave, AppleTextLoadsBackInPersianMode)
{
    int nChecked = 0, nBad = 0;
    DriveArgs persian;
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (cp.empty())
            continue;
        std::string text = DriveString(cp, 1);
        // A word with any of these bytes is left out whole, since one such letter is enough to
        // make the round trip differ. The pair is 241 followed by 137.
        if (text.find_first_of("\x80\x81\xAA\xAB\xEE") != std::string::npos ||
            text.find("\xF1\x89") != std::string::npos)
            continue;
        // The inner call saves with code 39 and the outer one loads with code 3. Both get the same
        // arguments, so that the modes agree.
        std::string back = DriveString(DriveString(text, 39, persian), 3, persian);
        nChecked++;
        // The counter moves only on a mismatch, and goes on counting after the first five have
        // been printed, so the final check reports the full number.
        if (back != text && nBad++ < 5)
            ADD_FAILURE() << testing::PrintToString(text) << " -> " << testing::PrintToString(back);
    }
    if (nChecked == 0)
        GTEST_SKIP() << "the Persian word list is not installed";
    EXPECT_EQ(0, nBad) << "of " << nChecked;
    // Skipped words don't count as failures, so without a lower limit the test could pass after
    // comparing almost nothing.
    EXPECT_GT(nChecked, 1000);
}

} // namespace

} // namespace save_test
