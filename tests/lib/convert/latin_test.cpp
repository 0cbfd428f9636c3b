// Latin runs framed by "/Lat/" and "/Far/" for the encodings of other word processors.
#include "cctest.h"

namespace {

// A code added here also needs a case in MapOfLatin, whose default would otherwise quietly give it
// the map of code 73.
const int kLatinCodes[] = {4, 11, 37, 61, 73};

int MapOfLatin(int nCode, int b)
{
    switch (nCode) {
    case 4: return MapOf(Code04::lpstrChSet, b);
    case 11: return MapOf(Code11::lpstrChSet, b);
    case 37: return MapOf(Code37::lpstrChSet, b);
    case 61: return MapOf(Code61::lpstrChSet, b);
    default: return MapOf(Code73::lpstrChSet, b);
    }
}

// A byte of 127 or more that ends a run and that code 4 takes to its map only.
int High()
{
    using namespace Code04;
    // One byte has to serve all five codes, since the tests loop over them with the same input. It
    // is therefore kept out of the special tables of each code, not just code 4, and the expected
    // output after a run is a single map entry.
    return PickByte(160, 250, {{lpstrAppleSymbol, lpstrGachPaj, lpstrNextChasban, lpstrErab,
                                lpstrA, lpstrAa, lpstrAlef, lpstrLA, lpstrGeumeh,
                                Code11::lpstrDom, Code11::lpstrBigChar, Code11::lpstrAlef,
                                Code11::lpstrLa, Code11::lpstrWithHamzeh, Code37::lpstrDom,
                                Code37::lpstrBigChar, Code37::lpstrAlef, Code73::lpstrDom,
                                Code73::lpstrBigChar, Code73::lpstrAlef, Code61::lpstrBigHarf,
                                Code61::lpstrGeumeh, Code61::lpstrAlamat, Code61::lpstrTashdid},
                               {177, 228, 234, 236, 242, 246, 249, 252, 255}});
}

TEST(LatinRun, FramedWithMarkersAndTrailingBlanksGivenBack)
{
    for (int nCode : kLatinCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        // The run is nine bytes long, but the blank and the opening bracket at its end are given
        // back, so seven are consumed and the marker closes right after "def".
        OneCall r = Call("abc def (" + Bytes({High()}), nCode, 0, 1);
        EXPECT_EQ("/Lat/abc def/Far/", r.out);
        EXPECT_EQ(7, r.nCount);
        // One letter is enough to frame the digits before it. The square brackets of "[1]" have
        // the same effect without any letter.
        EXPECT_EQ("/Lat/12a/Far/", Call("12a", nCode, 0, 1).out);
        EXPECT_EQ("/Lat/[1]/Far/", Call("[1]", nCode, 0, 1).out);
    }
}

TEST(LatinRun, RunWithoutLettersGoesThroughTheMap)
{
    for (int nCode : kLatinCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        // With digits and a blank only, no markers are written, and the trailing blank is not
        // given back either: all five bytes are consumed and mapped one by one.
        OneCall r = Call("2005 " + Bytes({High()}), nCode, 0, 1);
        std::string expected;
        for (char c : std::string("2005 "))
            expected += Out(MapOfLatin(nCode, (BYTE)c));
        EXPECT_EQ(expected, r.out);
        EXPECT_EQ(5, r.nCount);
    }
}

TEST(LatinRun, HeldRunIsContinuedOrWrittenFirst)
{
    for (int nCode : kLatinCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        DriveArgs a;
        a.nArg = 1;
        std::string high = Bytes({High()});
        std::string mapped = Out(MapOfLatin(nCode, High()));
        // "ab" reaches the end of its block and is held, so the markers enclose both parts once.
        // In the next case the second block opens with a byte that ends the run, and the held part
        // must be framed before that byte is written.
        EXPECT_EQ("/Lat/abcd/Far/" + mapped, DriveBlocks({"ab", "cd" + high}, nCode, a));
        EXPECT_EQ("/Lat/ab/Far/" + mapped, DriveBlocks({"ab", high}, nCode, a));
        // A held run of digits continued by digits still counts as Latin text.
        EXPECT_EQ("/Lat/1234/Far/" + mapped, DriveBlocks({"12", "34" + high}, nCode, a));
    }
}

TEST(LatinRun, LongRunNeverPassesTheOutputBuffer)
{
    for (int nCode : kLatinCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        std::string run(2500, 'w');
        DriveStats stats;
        DriveArgs a;
        a.nArg = 1;
        std::string out = DriveString(run, nCode, a, &stats);
        // Strictly less, as the terminating 0 needs a place in the buffer too.
        EXPECT_LT(stats.nLongestOut, (size_t)CONVOUT_STRING);
        // Neither marker contains a 'w', so this counts input letters only, however many framed
        // pieces the run was split into. 2500 means that nothing was lost or written twice at the
        // joins.
        size_t nLetters = 0;
        for (char c : out)
            nLetters += c == 'w';
        EXPECT_EQ(2500u, nLetters);
    }
}

TEST(MarkerWriters, LetterRulesOfCodes11_37_73)
{
    // 177 is a line end for codes 11 and 73 but an ordinary mapped byte for code 37, which is why
    // the picks for code 11 exclude it and those for code 37 do not.
    EXPECT_EQ("\r\n", Call(Bytes({177}), 11).out);
    EXPECT_EQ("\r\n", Call(Bytes({177}), 73).out);
    EXPECT_EQ(Out(MapOf(Code37::lpstrChSet, 177)), Call(Bytes({177}), 37).out);
    {
        using namespace Code11;
        // A byte of lpstrDom is replaced by 191, while one of lpstrBigChar keeps its map entry and
        // gets 191 after it.
        EXPECT_EQ(Out(191), Call(Bytes({lpstrDom[0]}), 11).out);
        int big = Pick(lpstrBigChar, {{lpstrDom}, {177}});
        EXPECT_EQ(Out(MapOf(lpstrChSet, big)) + Out(191), Call(Bytes({big}), 11).out);
        for (int k = 0; k < 4; k++) {
            int b = lpstrAlef[k];
            // A byte that is also in an earlier table follows that table's rule, so it cannot show
            // this one.
            if (Contains(lpstrDom, b) || Contains(lpstrBigChar, b) || b == 177)
                continue;
            // The first two entries share lpstrHamzeh[0], the last two lpstrHamzeh[1].
            EXPECT_EQ(Out(MapOf(lpstrChSet, b)) + Out(lpstrHamzeh[k < 2 ? 0 : 1]),
                      Call(Bytes({b}), 11).out);
        }
        // Three bytes come out for one: the map entry, 198 and the entry of lpstrErab at the same
        // index, so the two tables must stay in step.
        int k = PickIndex(lpstrLa, {{lpstrDom, lpstrBigChar, lpstrAlef}, {177}});
        EXPECT_EQ(Out(MapOf(lpstrChSet, lpstrLa[k])) + Out(198) + Out(lpstrErab[k]),
                  Call(Bytes({lpstrLa[k]}), 11).out);
        int w = Pick(lpstrWithHamzeh, {{lpstrDom, lpstrBigChar, lpstrAlef, lpstrLa}, {177}});
        ASSERT_GT(w, 0);
        EXPECT_EQ(Out(MapOf(lpstrChSet, w)) + Out(198), Call(Bytes({w}), 11).out);
    }
    {
        using namespace Code37;
        EXPECT_EQ(Out(191), Call(Bytes({lpstrDom[1]}), 37).out);
        if (!Contains(lpstrDom, 246) && !Contains(lpstrBigChar, 246) && !Contains(lpstrAlef, 246)) {
            EXPECT_EQ(Out(MapOf(lpstrChSet, 246)) + Out(198), Call(Bytes({246}), 37).out);
        }
        // Six entries here instead of the four of code 11, so the change to lpstrHamzeh[1] comes
        // at index 3.
        for (int k = 0; k < 6; k++) {
            int b = lpstrAlef[k];
            if (Contains(lpstrDom, b) || Contains(lpstrBigChar, b))
                continue;
            EXPECT_EQ(Out(MapOf(lpstrChSet, b)) + Out(lpstrHamzeh[k < 3 ? 0 : 1]),
                      Call(Bytes({b}), 37).out);
        }
    }
    {
        using namespace Code73;
        // Tested only if no earlier table claims 138, since the rule for that single value comes
        // after them.
        if (!Contains(lpstrDom, 138) && !Contains(lpstrBigChar, 138) && !Contains(lpstrAlef, 138)) {
            EXPECT_EQ(Out(MapOf(lpstrChSet, 138)) + Out(199), Call(Bytes({138}), 73).out);
        }
    }
}

TEST(MarkerWriters, RulesOfCode61)
{
    using namespace Code61;
    int big = lpstrBigHarf[0];
    EXPECT_EQ(Out(MapOf(lpstrChSet, big)) + Out(191), Call(Bytes({big}), 61).out);
    // The earlier table wins, so each pick leaves out the tables already tested, and a check is
    // skipped when no byte remains. A byte of lpstrGeumeh is written twice, one of lpstrAlamat not
    // at all.
    int g = Pick(lpstrGeumeh, {{lpstrBigHarf}, {}});
    if (g > 0) {
        EXPECT_EQ(Out(MapOf(lpstrChSet, g)) + Out(MapOf(lpstrChSet, g)), Call(Bytes({g}), 61).out);
    }
    int s = Pick(lpstrAlamat, {{lpstrBigHarf, lpstrGeumeh}, {}});
    if (s > 0) {
        EXPECT_EQ("", Call(Bytes({s}), 61).out);
    }
    if (!Contains(lpstrBigHarf, 242) && !Contains(lpstrGeumeh, 242) && !Contains(lpstrAlamat, 242)) {
        // The pair is joined into one output byte, and the count of 2 keeps 204 from being
        // converted again.
        OneCall r = Call(Bytes({242, 204}), 61);
        EXPECT_EQ(Out(180), r.out);
        EXPECT_EQ(2, r.nCount);
    }
    if (!Contains(lpstrBigHarf, 255) && !Contains(lpstrGeumeh, 255) &&
        !Contains(lpstrTashdid, 255)) {
        EXPECT_EQ("", Call(Bytes({255}), 61).out);  // beyond the map
    }
}

TEST(MarkerWriters, RulesOfCode4)
{
    using namespace Code04;
    EXPECT_EQ("", Call("\t", 4, 0, 1).out);
    // A CR on its own becomes a full line end. Before an LF it gives only its map entry, as the LF
    // is still to come and would otherwise make a second line end.
    EXPECT_EQ("\r\n", Call("\rx", 4, 0, 1).out);
    EXPECT_EQ(Out(MapOf(lpstrChSet, 13)), Call("\r\n", 4, 0, 1).out);
    // A symbol between right-to-left letters is written as its string, next to Latin text not.
    int sym = Pick(lpstrAppleSymbol, {{}, {9, 13}});
    // The index in lpstrAppleSymbol is also the row in aachSymbol. Tab and CR are left out of the
    // pick because their own rules were tested above.
    int k = IndexOfChar(lpstrAppleSymbol, sym);
    std::string row((const char*)aachSymbol[k]);
    int h = High();
    EXPECT_EQ(row, CallAt(Bytes({h, sym, h}), 1, 4, 0, 1).out);
    // The Latin letter is found across two blanks, so the symbol takes the other path even though
    // its direct neighbour is a blank.
    EXPECT_NE(row, CallAt("a  " + Bytes({sym}), 3, 4, 0, 1).out);
    // Mode 0 replaces the letters of lpstrGachPaj and 236; another mode does not.
    int gi = PickIndex(lpstrGachPaj, {{lpstrAppleSymbol}, {9, 13}});
    // lpstrGachPaj and lpstrZarGachPaj are paired by index, and the replacement is written without
    // going through the map.
    EXPECT_EQ(Out(lpstrZarGachPaj[gi]), Call(Bytes({lpstrGachPaj[gi]}), 4, 0, 0).out);
    EXPECT_EQ(Out(213), Call(Bytes({236}), 4, 0, 0).out);
    EXPECT_NE(Out(213), Call(Bytes({236}), 4, 0, 1).out);
    // 234 before a byte that neither joins nor is a mark: 176; before a joining letter or at the
    // end of the input it goes on to the later steps.
    int other = PickByte(160, 250, {{lpstrNextChasban, lpstrErab}, {}});
    // Any entry of lpstrNextChasban will do; it stands for a letter that joins to the one before
    // it.
    int join = lpstrNextChasban[0];
    EXPECT_EQ(Out(176), Call(Bytes({234, other}), 4, 0, 1).out);
    EXPECT_NE(Out(176), Call(Bytes({234, join}), 4, 0, 1).out);
    EXPECT_NE(Out(176), Call(Bytes({234}), 4, 0, 1).out);
    // Allah, the ellipsis, lam-alef.
    EXPECT_EQ(Out(lpstrAllah[0]) + Out(lpstrAllah[0]) + Out(lpstrAllah[1]) + Out(lpstrAllah[2]),
              Call(Bytes({252}), 4, 0, 1).out);
    EXPECT_EQ("...", Call(Bytes({147}), 4, 0, 1).out);
    // The third byte decides between two results for the same start: with 'x' after it, 228 199
    // gives 242 and consumes two bytes; with 222 after it, all three become 180. The longer match
    // must be settled first, or 222 would be left over.
    OneCall la = Call(Bytes({228, 199, 'x'}), 4, 0, 1);
    EXPECT_EQ(Out(242), la.out);
    EXPECT_EQ(2, la.nCount);
    OneCall lam = Call(Bytes({228, 199, 222}), 4, 0, 1);
    EXPECT_EQ(Out(180), lam.out);
    EXPECT_EQ(3, lam.nCount);
    // The two bytes are written in swapped order, 241 before 151, so both must be consumed in one
    // call.
    OneCall pair = Call(Bytes({151, 241}), 4, 0, 1);
    EXPECT_EQ(Out(MapOf(lpstrChSet, 241)) + Out(MapOf(lpstrChSet, 151)), pair.out);
    EXPECT_EQ(2, pair.nCount);
}

} // namespace
