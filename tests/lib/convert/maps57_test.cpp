// Byte maps with pairs, expansions, following markers and joining forms (codes 57-80), the
// load of the editor's format 4101 (code 70) and its round trip with the save (code 51).
#include "cccases.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace maps57_test {

namespace {

// Where two texts first differ, with the bytes around it.
std::string Difference(const std::string& a, const std::string& b)
{
    // A text that is a proper prefix of the other differs at its own length, so the walk stops at
    // the shorter end and only two texts that end together count as equal.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        i++;
    if (i == a.size() && i == b.size())
        return "";
    // Writes up to eight bytes as decimal numbers, four before the difference and four from it on.
    // The test on i comes first because i is unsigned and i - 4 would wrap near the start; the
    // cast to BYTE keeps bytes from 128 up from printing as negative numbers.
    auto hex = [&](const std::string& s) {
        std::string r;
        for (size_t k = i < 4 ? 0 : i - 4; k < s.size() && k < i + 4; k++)
            r += std::to_string((BYTE)s[k]) + " ";
        return r;
    };
    return "at " + std::to_string(i) + ": " + hex(a) + "| " + hex(b);
}

// Checks single calls of code 70. Each case gives the input, the position of the call, the bytes
// it writes and the number of input bytes it takes.
TEST(Load4101, RulesInOrder)
{
    using namespace Code70;
    SKIP_UNLESS_DEFINED(lpstrDoubelState, lpstrNewState);
    // A byte of the upper half that no rule of its own takes, so that the case below reaches the
    // plain map lookup.
    const int plain = PickByte(128, 255, {{lpstrDoubelState}, {138, 144, 160, 131}});
    std::vector<Case> cases = {
        {"marker", Str({144}), 0, "", 1},
        {"tail 160", Str({160}), 0, "", 1},
        {"tail 131", Str({131}), 0, "", 1},
        {"alef with kasratan", Str({138}), 0, Out(MapOf(lpstrChSet, 138)) + Out(6), 1},
        {"plain byte", Str({plain}), 0, Out(MapOf(lpstrChSet, plain)), 1},
        {"line end", Str({13, 10}), 0, Out(MapOf(lpstrChSet, 13)), 1},
    };
    // The two lists run in parallel: the letter at i takes the form at i when 144 follows, and its
    // ordinary map byte before 160 or at the end. The count stays 1 in each case, which leaves the
    // following byte to the next call.
    for (int i = 0; i < 3; i++) {
        int c = lpstrDoubelState[i];
        cases.push_back({"marker letter before the marker", Str({c, 144}), 0, Out(lpstrNewState[i]), 1});
        cases.push_back({"marker letter before a tail", Str({c, 160}), 0, Out(MapOf(lpstrChSet, c)), 1});
        cases.push_back({"marker letter at the end", Str({c}), 0, Out(MapOf(lpstrChSet, c)), 1});
    }
    ExpectCases(70, cases);
    // The marker after its letter is dropped at its own position.
    EXPECT_EQ(Out(lpstrNewState[0]), DriveString(Str({lpstrDoubelState[0], 144}), 70));
}

TEST(Load4101, SaveAndLoadGiveTheWordListBack)
{
    using namespace Code51;
    std::vector<std::string> words = TextWords();
    if (words.empty())
        GTEST_SKIP() << "the Persian word list is not installed";
    int nChecked = 0, nTailed = 0;
    std::string text;
    for (const std::string& w : words) {
        // The save drops marks: only text without them comes back whole.
        bool bMarks = false;
        // One byte from lpstrErab is enough to leave the whole word out.
        for (char c : w)
            bMarks = bMarks || Contains(lpstrErab, (BYTE)c);
        if (bMarks)
            continue;
        std::string saved = DriveString(w, 51);
        EXPECT_EQ("", Difference(w, DriveString(saved, 70))) << "word " << nChecked;
        // Counts the letters of lpstrDomDar in the words checked, so that the test cannot pass on
        // words that never use them.
        for (char c : w)
            nTailed += Contains(lpstrDomDar, (BYTE)c);
        nChecked++;
        // The count has already gone up, so the words that end a group of ten are followed by the
        // byte B1 and the others by a blank. The size limit is tested before adding, so the last
        // word may run past it.
        if (text.size() < 20000)
            text += w + (nChecked % 10 ? " " : "\xB1");
    }
    // Guards against a pass over too few words: of 1000 words, for example, more than 900 must be
    // free of marks.
    EXPECT_GT(nChecked, (int)words.size() * 9 / 10);
    EXPECT_GT(nTailed, 0);
    // Running text, paragraph marks included.
    EXPECT_EQ("", Difference(text, DriveString(DriveString(text, 51), 70)));
}

// Codes 65, 66, 68 and 71 share format 4101's marker letters and read the format as code 70 does;
// code 65 writes alef with kasratan (138) with its own second byte, 12.
TEST(Load4101, MarkerCodesReadTheFormatAsItsLoadDoes)
{
    std::vector<std::string> words = TextWords();
    if (words.empty())
        GTEST_SKIP() << "the Persian word list is not installed";
    std::string text;
    // Words with marks may stay here, because the loads are compared with each other and not with
    // the text before the save. Taking each third word spreads the sample over the list.
    for (size_t i = 0; i < words.size() && text.size() < 200000; i += 3)
        text += words[i] + " ";
    std::string saved = DriveString(text, 51);
    std::string loaded = DriveString(saved, 70);
    // Counts the 144 markers in the saved text; without enough of them the codes could agree while
    // their marker rule was hardly used.
    int nMarked = 0;
    for (char c : saved)
        nMarked += (BYTE)c == 144;
    EXPECT_GT(nMarked, 100);
    for (int nCode : {65, 66, 68, 71})
        EXPECT_EQ("", Difference(loaded, DriveString(saved, nCode))) << "code " << nCode;
    // The letters of the fault report: seen, sheen and noon joined, a blank, seen joined.
    const std::string joined = Str({159, 161, 181, 32, 159});
    // No 144 stands in these bytes, and code 71 must give them back unchanged.
    EXPECT_EQ(joined, DriveString(joined, 71));
    EXPECT_EQ(DriveString(Str({159, 144}), 70), DriveString(Str({159, 144}), 65));
}

TEST(MarkerMaps, FollowingMarkerAndSkippedBytes)
{
    SKIP_UNLESS_DEFINED(Code68::lpstrDomDar, Code65::lpstrDomDar, Code66::lpstrDomDar, Code71::lpstrDomDar,
                        Code67::lpstrDobelState);
    // The letter comes from code 68's list but is also checked against entry 1 of the forms of
    // codes 65 and 67, so the second marker letter must be the same in all three.
    const int m = Code68::lpstrDomDar[1];
    const int other = PickByte(128, 255, {{Code68::lpstrDomDar}, {138, 144, 160}});
    ExpectCases(68, {
        {"marker letter before the marker", Str({m, 144}), 0, Out(Code68::lpstrChasban[1]), 1},
        {"marker letter alone", Str({m, other}), 0, Out(MapOf(Code68::lpstrChSet, m)), 1},
        {"the marker goes to the map", Str({144}), 0, Out(MapOf(Code68::lpstrChSet, 144)), 1},
    });
    ExpectCases(65, {
        {"138 with 12", Str({138}), 0, Out(MapOf(Code65::lpstrChSet, 138)) + Out(12), 1},
        {"marker letter before the marker", Str({m, 144}), 0, Out(Code65::lpstrChasban[1]), 1},
        {"marker letter at the end", Str({m}), 0, Out(MapOf(Code65::lpstrChSet, m)), 1},
    });
    // Checked apart from the tables above, so that the cases of codes 68 and 65 still run when
    // this list is not defined.
    if (!Defined(Code67::lpstrDom))
        return;
    const int d0 = Code67::lpstrDom[0], d1 = Code67::lpstrDom[1];
    // Code 67 takes its markers from lpstrDom. Before d1 the letter gets its form but takes one
    // byte only; d1 is then dropped by a call of its own.
    ExpectCases(67, {
        {"marker byte", Str({d0}), 0, "", 1},
        {"second marker byte", Str({d1}), 0, "", 1},
        {"marker letter before a marker byte", Str({m, d1}), 0, Out(Code67::lpstrChasban[1]), 1},
        {"marker letter before 144", Str({m, other}), 0, Out(MapOf(Code67::lpstrChSet, m)), 1},
    });
}

TEST(JoiningMarkerMaps, Code66And71)
{
    SKIP_UNLESS_DEFINED(Code66::lpstrDomDar, Code71::lpstrDomDar);
    const int m = Code66::lpstrDomDar[2];
    const int none = 32;
    for (int nCode : {66, 71}) {
        ExpectCases(nCode, {
            {"144 dropped", Str({144}), 0, "", 1},
            {"160 dropped", Str({160}), 0, "", 1},
        });
    }
    // The two codes use 144 in opposite ways: before it code 66 writes the special form and code
    // 71 the map byte, and before a blank it is the other way round.
    ExpectCases(66, {
        {"marker letter before the marker", Str({none, m, 144}), 1, Out(Code66::lpstrNewHarf_B[2]), 1},
        {"marker letter before anything else", Str({none, m, none}), 1, Out(MapOf(Code66::lpstrChSet, m)), 1},
    });
    // Code 71 gives its marker letter the form when anything but 144 follows.
    ExpectCases(71, {
        {"marker letter before anything else", Str({none, m, none}), 1, Out(Code71::lpstrNewHarf[2]), 1},
        {"marker letter at the end", Str({none, m}), 1, Out(Code71::lpstrNewHarf[2]), 1},
        {"marker letter before the marker", Str({none, m, 144}), 1, Out(MapOf(Code71::lpstrChSet, m)), 1},
    });
}

// Code 13 writes the two-cell layout as the split layout, which codes 57, 58 and 59 read back
// into the text encoding and code 60 into its own layout: each case is text, the split bytes,
// and what code 60 writes.
TEST(SplitLayout, LettersInCellsSplitAndJoinAgain)
{
    struct
    {
        const char* what;
        std::string text, split, code60;
    } cases[] = {
        {"lam-alef", Str({240}), Str({195, 210}), Str({241, 194})},
        {"lam and joined alef madda", Str({241, 137}), Str({241, 196, 203}), Str({241, 137})},
        {"joined alef with hamza below", Str({143, 136}), Str({143, 196, 211}), Str({143, 136})},
        {"yeh's end form and its tail", Str({143, 252}), Str({143, 252, 208}), Str({143, 252})},
        {"yeh's connecting form", Str({254, 143}), Str({194, 143}), Str({193, 143})},
        {"lam's end form", Str({242}), Str({193}), Str({242})},
        {"fatha raised over alef", Str({130, 1}), Str({130, 197}), Str({130, 1})},
        {"fatha after beh", Str({143, 1}), Str({143, 1}), Str({143, 1})},
        {"shadda with fatha", Str({143, 20}), Str({143, 20}), Str({143, 11, 1})},
        {"beh's end form before ZWNJ", Str({142, 128, 143}), Str({142, 128, 143}), Str({142, 254, 128, 143})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The readers below get the bytes code 13 really wrote, not the expected ones, so a wrong
        // split can fail their checks too. For lam-alef, 240 is split into 195 and 210; codes 57
        // to 59 join these into 240 again, while code 60 writes 241 and 194.
        std::string split = DriveString(TwoCellText(c.text), 13);
        EXPECT_EQ(c.split, split);
        for (int nCode : {57, 58, 59})
            EXPECT_EQ(c.text, DriveString(split, nCode)) << "code " << nCode;
        EXPECT_EQ(c.code60, DriveString(split, 60));
    }
}

TEST(PairMaps, FixedBytes)
{
    // One input byte expands to four here, so the output can be longer than the input.
    ExpectCases(62, {{"Allah", Str({221}), 0, Str({241, 241, 18, 246}), 1}});
    ExpectCases(58, {{"Allah", Str({242, 'a'}), 0, Str({241, 241, 18, 246}), 1}});
    // Only the pair 241 and 142 is taken as a whole and written as 184. Before another byte 241
    // goes through the map alone, and the next byte is left for its own call.
    ExpectCases(69, {
        {"241 and 142", Str({241, 142}), 0, Out(184), 2},
        {"241 and another byte", Str({241, 143}), 0, Out(MapOf(Code69::lpstrChSet, 241)), 1},
        {"241 at the end", Str({241}), 0, Out(MapOf(Code69::lpstrChSet, 241)), 1},
    });
    if (!Defined(Code63::lpstrAlef))
        return;
    const int alef = Code63::lpstrAlef[1];
    ExpectCases(63, {
        {"alef and 225", Str({alef, 225}), 0, Out(Code63::lpstrNewAlef[IndexOfChar(Code63::lpstrAlef, alef)]), 2},
        {"alef and another byte", Str({alef, 224}), 0, Out(MapOf(Code63::lpstrChSet, alef)), 1},
        {"alef at the end", Str({alef}), 0, Out(MapOf(Code63::lpstrChSet, alef)), 1},
    });
}

// The byte at a short map's end meets its terminating 0 and writes nothing; a byte beyond stands
// for itself. Code 80's layout has nothing there: it writes nothing for both.
TEST(ShortMaps, BytesAtAndBeyondTheMapEnd)
{
    // The maps of these codes end at 254, which leaves 255 as the one byte beyond.
    for (int nCode : {57, 58, 60, 62, 63}) {
        EXPECT_EQ("", CallAt(Str({254}), 0, nCode).out) << "code " << nCode;
        EXPECT_EQ(Str({255}), CallAt(Str({255}), 0, nCode).out) << "code " << nCode;
    }
    for (int nCode : {74, 75}) {
        EXPECT_EQ("", CallAt(Str({251}), 0, nCode).out) << "code " << nCode;
        for (int b : {252, 253, 254, 255})
            EXPECT_EQ(Str({b}), CallAt(Str({b}), 0, nCode).out) << "code " << nCode << " byte " << b;
    }
    for (int b : {252, 253, 254, 255})
        EXPECT_EQ("", CallAt(Str({b}), 0, 80).out) << "byte " << b;
}

TEST(TwoSidedShaping, LineEndsAndSkippedByte)
{
    using namespace Code80;
    const int letter = Pick(lpstrFourState, {{lpstrErbDoun}, {13, 228, 243, 254}});
    // A CR without LF is written as a full line end. Before LF it only goes through the map, and
    // the LF follows in its own call; otherwise the line end would be written twice.
    ExpectCases(80, {
        {"lone CR", Str({13, 'a'}), 0, "\r\n", 1},
        {"CR at the end", Str({13}), 0, "\r\n", 1},
        {"CR LF", Str({13, 10}), 0, Out(MapOf(lpstrChSet, 13)), 1},
        {"254", Str({254}), 0, "", 1},
        {"254 between letters", Str({letter, 254, letter}), 1, "", 1},
    });
    const std::string blank = Out(MapOf(lpstrChSet, ' '));
    // The first CR has a blank after it and becomes CR LF; the second has its LF, so both go
    // through the map one by one.
    EXPECT_EQ(blank + "\r\n" + blank + Out(MapOf(lpstrChSet, 13)) + Out(MapOf(lpstrChSet, 10)),
              DriveString(" \r \r\n", 80));
}

TEST(TwoSidedShaping, FormsFromBothNeighboursThroughOneMark)
{
    using namespace Code80;
    SKIP_UNLESS_DEFINED(lpstrFourState, lpstrFourState_Ch, lpstrNextChasban, lpstrPerChasban, lpstrErab);
    // Bytes with rules of their own are kept out of the picks, so that only the general joining
    // rule decides the form.
    const Excluded special = {{lpstrErab, lpstrErbDoun, lpstrAa, lpstrFarUp}, {13, 228, 243, 254}};
    const int i = PickIndex(lpstrFourState, special);
    // PickIndex can find nothing, and i is used as an index right below, so the test must stop
    // here and not just report.
    ASSERT_GE(i, 0);
    const int c = lpstrFourState[i];
    const int p = Pick(lpstrPerChasban, special);
    const int n = Pick(lpstrNextChasban, special);
    const int none = 32;
    const int mark = Pick(lpstrErab, {{lpstrErbDoun}, {243}});
    // Each letter has three forms in a row: joined to the next, to both, and to the previous; for
    // i = 2 these are entries 6, 7 and 8. A letter that joins neither side takes its map byte. One
    // mark is looked through, but two hide the neighbour. Codes 87 to 93 keep the outer two forms
    // in the opposite order.
    ExpectCases(80, {
        {"both", Str({p, c, n}), 1, Out(lpstrFourState_Ch[3 * i + 1]), 1},
        {"both through marks", Str({p, mark, c, mark, n}), 2, Out(lpstrFourState_Ch[3 * i + 1]), 1},
        {"next only", Str({none, c, n}), 1, Out(lpstrFourState_Ch[3 * i]), 1},
        {"previous only", Str({p, c, none}), 1, Out(lpstrFourState_Ch[3 * i + 2]), 1},
        {"previous only at the end", Str({p, c}), 1, Out(lpstrFourState_Ch[3 * i + 2]), 1},
        {"previous behind two marks", Str({p, mark, mark, c}), 3, Out(MapOf(lpstrChSet, c)), 1},
        {"alone", Str({none, c, none}), 1, Out(MapOf(lpstrChSet, c)), 1},
        {"alone at the end", Str({none, c}), 1, Out(MapOf(lpstrChSet, c)), 1},
    });
    std::vector<Case> lam;
    // lpstrLa holds a free and a joined form for each of the four alefs, so the last one, k = 3,
    // uses entries 6 and 7. The byte before 228 chooses between them, and the call takes both
    // letters.
    for (int k = 0; k < 4; k++) {
        lam.push_back({"lam-alef alone", Str({none, 228, lpstrAa[k]}), 1, Out(lpstrLa[2 * k]), 2});
        lam.push_back({"lam-alef joined", Str({p, 228, lpstrAa[k]}), 1, Out(lpstrLa[2 * k + 1]), 2});
    }
    ExpectCases(80, lam);
}

} // namespace

} // namespace maps57_test
