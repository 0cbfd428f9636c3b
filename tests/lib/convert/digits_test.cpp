// Digit runs written in display order, the Latin flag, brackets, and the converters built
// around them.
#include "cctest.h"

namespace {

// Codes whose runs end only at CR, LF, 0 and bytes of 127 or more.
const int kStandardRunCodes[] = {0, 10, 36, 53, 54, 72, 81, 82, 83, 85};

TEST(DigitRun, RunWithBlankIsWrittenReversedInOneCall)
{
    for (int nCode : kStandardRunCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        OneCall r = Call("12 345" + Bytes({PlainHigh(nCode)}), nCode);
        EXPECT_EQ(6, r.nCount);
        EXPECT_EQ("543 21", r.out);
        EXPECT_EQ(0, r.nFlags);
    }
}

TEST(DigitRun, TrailingSignsAreGivenBack)
{
    for (int nCode : kStandardRunCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        OneCall r = Call("12, " + Bytes({PlainHigh(nCode)}), nCode);
        EXPECT_EQ(2, r.nCount);
        EXPECT_EQ("21", r.out);
        EXPECT_EQ("", std::string(achRunBuf));
    }
}

TEST(DigitRun, DigitsRunningIntoALetterStartALatinRun)
{
    for (int nCode : kStandardRunCodes) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        std::string s = "12ab" + Bytes({PlainHigh(nCode)});
        OneCall r = Call(s, nCode);
        EXPECT_EQ(0, r.nCount);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(1, r.nFlags);
        // Called again at the same place, the 1 goes on by itself, in input order.
        OneCall again = CallAt(s, 0, nCode, r.nFlags);
        EXPECT_EQ(1, again.nCount);
        EXPECT_EQ(1, again.nFlags);
        // The byte above 127 ends the Latin run.
        OneCall end = CallAt(s, 4, nCode, 1);
        EXPECT_EQ(0, end.nFlags);
    }
    // The same through a whole string: nothing is reversed inside the Latin run.
    DriveArgs a;
    std::string out = DriveString("12ab", 72, a);
    using namespace Code72;
    EXPECT_EQ(Out(MapOf(lpstrChSet, '1')) + Out(MapOf(lpstrChSet, '2')) +
                  Out(MapOf(lpstrChSet, 'a')) + Out(MapOf(lpstrChSet, 'b')),
              out);
}

TEST(DigitRun, CodesOneAnd38EndRunsAtBlanksAndStartLatinRunsAlike)
{
    // Code 38 writes back what code 1 read: the same runs, signs between digits included, and
    // the same Latin runs.
    for (int nCode : {1, 38}) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        EXPECT_EQ("21" + Out(MapOfCode(nCode, ' ')) + "43", DriveString("12 34", nCode));
        EXPECT_EQ("57.21", DriveString("12.75", nCode));
        OneCall r = Call("12ab", nCode);
        EXPECT_EQ(0, r.nCount);
        EXPECT_EQ(1, r.nFlags);
        EXPECT_EQ("12ab" + Out(MapOfCode(nCode, ' ')) + "34", DriveString("12ab 34", nCode));
    }
}

TEST(DigitRun, RunHeldAtABlockEndIsWrittenWithItsContinuation)
{
    using namespace Code10;
    const int kHigh = PlainHigh(10);
    std::string pre = Out(MapOf(lpstrChSet, kHigh));
    // Held: the first block's run consumes the rest of the block and writes nothing.
    achRunBuf[0] = 0;
    bEndOfInput = 0;
    std::string first = Bytes({kHigh}) + "12";
    OneCall held = CallAt(first, 1, 10);
    EXPECT_EQ(2, held.nCount);
    EXPECT_EQ("", held.out);
    EXPECT_STREQ("12", achRunBuf);
    // The next block continues it: held part and continuation come out reversed together.
    EXPECT_EQ(pre + "4321" + Out(MapOf(lpstrChSet, ';')),
              DriveBlocks({Bytes({kHigh}) + "12", "34;"}, 10));
}

TEST(DigitRun, HeldRunIsNeverLost)
{
    for (int nCode : {0, 1, 10, 36, 38, 53, 54, 72, 81, 82, 83, 85}) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        const int kHigh = PlainHigh(nCode);
        // The next block starts with something else: the held run comes out first.
        std::string out = DriveBlocks({"12", Bytes({kHigh})}, nCode);
        EXPECT_EQ("21", out.substr(0, 2));
        // The next block starts with a letter: the held run still comes out, then the Latin run.
        std::string latin = DriveBlocks({"12", "ab"}, nCode);
        EXPECT_EQ("21", latin.substr(0, 2));
        // A run at the end of the last block is written at once.
        std::string last = DriveBlocks({Bytes({kHigh}), "12"}, nCode);
        EXPECT_EQ(Out(MapOfCode(nCode, kHigh)) + "21", last);
    }
}

TEST(DigitRun, LongRunsAreWrittenInPiecesThatFitTheBuffer)
{
    std::string digits(1500, '7');
    digits[0] = '1';
    digits[1499] = '9';
    std::string out = DriveString(digits, 10);
    ASSERT_EQ(1500u, out.size());
    // The first 999 digits come out reversed, then the rest.
    EXPECT_EQ('1', out[998]);
    EXPECT_EQ('9', out[999]);
}

// Which output table a bracket takes, by what its scan finds.
struct BracketCase
{
    int nCode;
    std::string input;  // the bracket is the byte at nPos
    size_t nPos;
    bool bEng;          // written from lpstrEngParantez
};

TEST(Brackets, ScanPerCodeChoosesTheOutputTable)
{
    const std::string H = Bytes({PickByte(128, 250, {{}, SpecialBytesOf(0)})});
    const BracketCase cases[] = {
        // codes 0 and 83: digits found before the stop, no letter
        {0, H + "(12)" + H, 1, true},    {0, H + "(12)" + H, 4, true},
        {0, H + "(1a)" + H, 1, false},   {0, H + "(" + H, 1, false},
        {83, H + "(12)" + H, 1, true},   {83, H + "(ab)" + H, 4, false},
        // code 82: a letter found; digits are not enough
        {82, H + "(abc)" + H, 1, true},  {82, H + "(abc)" + H, 5, true},
        {82, H + "(12)" + H, 1, false},  {82, H + "(12)" + H, 4, false},
        // codes 81 and 85: a letter or a digit
        {81, H + "(ab)" + H, 1, true},   {85, H + "(1" + H, 1, true},
        {81, H + "( )" + H, 1, false},
        // codes 10, 36, 72 look the other way: the opening bracket looks back
        {10, "ab(" + H, 2, true},        {10, H + "(ab" + H, 1, false},
        {36, "1(" + H, 1, true},         {72, H + ")1" + H, 1, true},
        // codes 53 and 54 write the byte their readers (82, 83) turn back: their own scan (as
        // 10's) where that is read back, else the other table (digits are no letters to 82, a
        // letter ends 83's scan)
        {53, H + ")" + H, 1, false},     {53, "1 (" + H, 2, false},
        {54, "1 (" + H, 2, true},        {54, "a (" + H, 2, false},
        // code 1 does no scan and always swaps
        {1, H + "(" + H, 1, true},       {1, H + "(ab)", 4, true},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode << " at " << c.nPos << " of "
                                        << c.input);
        std::string input = c.input;
        for (char& ch : input)
            if ((BYTE)ch >= 128)
                ch = (char)PlainHigh(c.nCode);
        achRunBuf[0] = 0;
        bEndOfInput = 1;
        OneCall r = CallAt(input, c.nPos, c.nCode);
        EXPECT_EQ(1, r.nCount);
        int b = (BYTE)c.input[c.nPos];
        const BYTE *par, *eng, *fars;
        switch (c.nCode) {
        case 0: par = Code00::lpstrParantez; eng = Code00::lpstrEngParantez; fars = Code00::lpstrFarsParantez; break;
        case 1: par = Code01::lpstrParantez; eng = Code01::lpstrEngParantez; fars = Code01::lpstrFarsParantez; break;
        case 10: par = Code10::lpstrParantez; eng = Code10::lpstrEngParantez; fars = Code10::lpstrFarsParantez; break;
        case 36: par = Code36::lpstrParantez; eng = Code36::lpstrEngParantez; fars = Code36::lpstrFarsParantez; break;
        case 53: par = Code53::lpstrParantez; eng = Code53::lpstrEngParantez; fars = Code53::lpstrFarsParantez; break;
        case 54: par = Code54::lpstrParantez; eng = Code54::lpstrEngParantez; fars = Code54::lpstrFarsParantez; break;
        case 72: par = Code72::lpstrParantez; eng = Code72::lpstrEngParantez; fars = Code72::lpstrFarsParantez; break;
        case 81: par = Code81::lpstrParantez; eng = Code81::lpstrEngParantez; fars = Code81::lpstrFarsParantez; break;
        case 82: par = Code82::lpstrParantez; eng = Code82::lpstrEngParantez; fars = Code82::lpstrFarsParantez; break;
        case 83: par = Code83::lpstrParantez; eng = Code83::lpstrEngParantez; fars = Code83::lpstrFarsParantez; break;
        default: par = Code85::lpstrParantez; eng = Code85::lpstrEngParantez; fars = Code85::lpstrFarsParantez; break;
        }
        int i = IndexOfChar(par, b);
        ASSERT_GE(i, 0);
        EXPECT_EQ(Out((c.bEng ? eng : fars)[i]), r.out);
    }
}

TEST(Brackets, RunInsideBracketsGivesBackTheClosingOne)
{
    using namespace Code00;
    const int kHigh = PlainHigh(0);
    const std::string H = Bytes({kHigh});
    int iOpen = IndexOfChar(lpstrParantez, '('), iClose = IndexOfChar(lpstrParantez, ')');
    EXPECT_EQ(Out(MapOf(lpstrChSet, kHigh)) + Out(lpstrEngParantez[iOpen]) + "21" +
                  Out(lpstrEngParantez[iClose]) + Out(MapOf(lpstrChSet, kHigh)),
              DriveString(H + "(12)" + H, 0));
}

TEST(Brackets, BackwardScanStopsAtTheStartOfTheInput)
{
    // A closing bracket first in the input has nothing before it to scan.
    using namespace Code81;
    int i = IndexOfChar(lpstrParantez, ')');
    EXPECT_EQ(Out(lpstrFarsParantez[i]), Call(")", 81).out);
}

TEST(Code10, MarksAndTailBytes)
{
    using namespace Code10;
    int dom = Pick(lpstrDom, {{lpstrParantez}, {}});
    int mark = Pick(lpstrErab, {{lpstrParantez}, {}});
    ASSERT_GT(dom, 0);
    // Before a byte above 123: 254; before a mark (and such a byte): the mark's map entry
    // first, and the mark is consumed with it.
    int high = PlainHigh(10);
    EXPECT_EQ(Out(254), Call(Bytes({dom, high}), 10).out);
    OneCall r = Call(Bytes({dom, mark, high}), 10);
    EXPECT_EQ(Out(MapOf(lpstrChSet, mark)) + Out(254), r.out);
    EXPECT_EQ(2, r.nCount);
    // Otherwise the byte is dropped.
    EXPECT_EQ("", Call(Bytes({dom, 'x'}), 10).out);
    int old = Pick(lpstrOldErab, {{lpstrDom, lpstrParantez}, {}});
    EXPECT_EQ(Out(MapOf(lpstrChSet, old)) + Out(lpstrNewErab[IndexOfChar(lpstrOldErab, old)]),
              Call(Bytes({old}), 10).out);
    int i = PickIndex(lpstrLa_AEO, {{lpstrDom, lpstrOldErab, lpstrLa, lpstrParantez}, {}});
    if (i >= 0 && Defined(lpstrLa_AEO)) {
        EXPECT_EQ(Out(MapOf(lpstrChSet, lpstrLa_AEO[i])) + Out(lpstrAE[i]) + Out(lpstrNewErab[i]),
                  Call(Bytes({lpstrLa_AEO[i]}), 10).out);
    }
}

TEST(Code36And72, TailBytesAndSplits)
{
    {
        using namespace Code36;
        int dom = Pick(lpstrDom);
        EXPECT_EQ(Out(254), Call(Bytes({dom, PlainHigh(36)}), 36).out);
        EXPECT_EQ("", Call(Bytes({dom, 127}), 36).out);
        int i = PickIndex(lpstrLa, {{lpstrDom, lpstrParantez}, {}});
        EXPECT_EQ(Out(228) + Out(lpstrAa[i]), Call(Bytes({lpstrLa[i]}), 36).out);
    }
    {
        using namespace Code72;
        int dom = Pick(lpstrDom);
        EXPECT_EQ(Out(254), Call(Bytes({dom, 137}), 72).out);
        EXPECT_EQ("", Call(Bytes({dom, 136}), 72).out);
        if (!Contains(lpstrDom, 240)) {
            EXPECT_EQ(Out(MapOf(lpstrChSet, 240)) + Out(194), Call(Bytes({240}), 72).out);
        }
        if (!Contains(lpstrDom, 138)) {
            EXPECT_EQ(Out(MapOf(lpstrChSet, 138)) + Out(240), Call(Bytes({138}), 72).out);
        }
    }
}

TEST(Code38, SavesLibraryTextAsWindowsText)
{
    using namespace Code38;
    EXPECT_EQ("\r\n", Call(Bytes({177}), 38).out);
    EXPECT_EQ(Out(225) + Out(MapOf(lpstrChSet, 240)), Call(Bytes({240}), 38).out);
    int t = Pick(lpstrTashdid, {{}, {177, 240}});
    EXPECT_EQ(Out(248) + Out(MapOf(lpstrChSet, t)), Call(Bytes({t}), 38).out);
    // A big letter before a mark and a letter: letter, mark, 254; two bytes consumed.
    int big = Pick(lpstrBigHarf, {{lpstrTashdid}, {177, 240}});
    int mark = Pick(lpstrZelkErab, {{lpstrAlamat}, {}});
    int letter = PickByte(128, 255, {{lpstrAlamat, lpstrZelkErab}, {}});
    OneCall r = Call(Bytes({big, mark, letter}), 38);
    EXPECT_EQ(2, r.nCount);
    EXPECT_EQ(Out(MapOf(lpstrChSet, big)) + Out(MapOf(lpstrChSet, mark)) + Out(254), r.out);
    // At the end of the input, or before a sign, nothing is added.
    EXPECT_EQ(Out(MapOf(lpstrChSet, big)), Call(Bytes({big}), 38).out);
    EXPECT_EQ(Out(MapOf(lpstrChSet, big)), Call(Bytes({big, mark}), 38).out);
    int sign = Pick(lpstrAlamat);
    EXPECT_EQ(Out(MapOf(lpstrChSet, big)), Call(Bytes({big, sign}), 38).out);
}

TEST(Code53And54, SavesEditorText)
{
    {
        using namespace Code53;
        EXPECT_EQ("\r\n", Call(Bytes({177}), 53).out);
        EXPECT_EQ(Out(228) + Out(MapOf(lpstrChSet, 240)), Call(Bytes({240}), 53).out);
        EXPECT_EQ("", Call(Bytes({lpstrErb_A[0]}), 53).out);
        int mark = Pick(lpstrErab, {{lpstrErb_A, lpstrParantez}, {177}});
        OneCall r = Call(Bytes({mark, 22}), 53);
        EXPECT_EQ(2, r.nCount);
        EXPECT_EQ(Out(MapOf(lpstrChSet, 22)) + Out(MapOf(lpstrChSet, mark)), r.out);
        int i = PickIndex(lpstrTErab, {{lpstrErb_A, lpstrErab, lpstrParantez}, {177}});
        EXPECT_EQ(Out(MapOf(lpstrChSet, lpstrTErab[i])) + Out(lpstrWordErab[i]),
                  Call(Bytes({lpstrTErab[i]}), 53).out);
        int big = Pick(lpstrBigHarf, {{lpstrErb_A, lpstrErab, lpstrTErab, lpstrParantez}, {177, 240}});
        EXPECT_EQ(Out(MapOf(lpstrChSet, big)) + Out(254), Call(Bytes({big, PlainHigh(53)}), 53).out);
        EXPECT_EQ(Out(MapOf(lpstrChSet, big)), Call(Bytes({big, 'a'}), 53).out);
    }
    {
        using namespace Code54;
        EXPECT_EQ(Out(225) + Out(MapOf(lpstrChSet, 240)), Call(Bytes({240}), 54).out);
        // The drop comes before the run step: a dropped byte that is a digit starts no run.
        EXPECT_EQ("", Call(Bytes({lpstrErb_A[0], '1'}), 54).out);
    }
}

} // namespace
