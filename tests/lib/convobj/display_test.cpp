// Code 52: letter forms, ligatures, digits, English text, quotation marks and line breaks.
#include "convtest.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace display_test {

namespace {

using namespace Code52;

TEST(Display, ThreeFormLetterTakesItsFormFromTheNeighbours)
{
    int t = lpstrTaZa[0], j = JoiningLetter();
    ASSERT_NE(0, j);
    std::string sj = Show(Bytes({j}));
    EXPECT_EQ(Glyph(t), Show(Bytes({t})));
    // Joined on both sides, to the previous letter only, to the next only.
    EXPECT_EQ(Out(lpstrChasbanTaZa[1]), Show(Bytes({j, t, j})).substr(sj.size(), 1));
    EXPECT_EQ(Out(lpstrChasbanTaZa[0]), Show(Bytes({j, t})).substr(sj.size()));
    EXPECT_EQ(Out(lpstrChasbanTaZa[2]), Show(Bytes({t, j})).substr(0, 1));
    // A mark between it and the next letter is looked through.
    int m = lpstrSkipCtl[0];
    EXPECT_EQ(Out(lpstrChasbanTaZa[2]), Show(Bytes({t, m, j})).substr(0, 1));
    // A blank ends the join.
    EXPECT_EQ(Glyph(t), Show(Bytes({j, ' ', t})).substr(sj.size() + 1));
}

TEST(Display, TwoFormLetterLooksOnlyBackwards)
{
    int d = lpstrDobelState[0], j = JoiningLetter();
    EXPECT_EQ(Glyph(d), Show(Bytes({d})));
    std::string sj = Show(Bytes({j}));
    EXPECT_EQ(Out(lpstrDobelState_Ch[0]), Show(Bytes({j, d})).substr(sj.size()));
    // A mark between keeps the join; a blank does not.
    int m = lpstrSkipCtl[0];
    std::string withMark = Show(Bytes({j, m, d}));
    EXPECT_EQ(Out(lpstrDobelState_Ch[0]), withMark.substr(withMark.size() - 1));
    EXPECT_EQ(Glyph(d), Show(Bytes({j, ' ', d})).substr(sj.size() + 1));
}

TEST(Display, LamAlefBecomesOneLigature)
{
    int j = JoiningLetter();
    std::string sj = Show(Bytes({j}));
    for (int i = 0; lpstrAa[i]; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Out(lpstrLa_A[i]), Show(Bytes({chLam, lpstrAa[i]})));
        EXPECT_EQ(Out(lpstrLa_A[4 + i]), Show(Bytes({j, chLam, lpstrAa[i]})).substr(sj.size()));
    }
    // With a mark between: the ligature, then the mark's glyph after it.
    for (int m = 0; lpstrRightErab[m]; m++) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Out(lpstrLa_A[1]) + Out(lpstrRightViwErb[m]),
                  Show(Bytes({chLam, lpstrRightErab[m], lpstrAa[1]})));
    }
    // Lam before anything else goes through its own forms.
    EXPECT_EQ(Glyph(chLam) + Glyph(' '), Show(Bytes({chLam, ' '})));
}

TEST(Display, DigitsTakeTheFormsOfTheLanguage)
{
    for (int i = 0; lpstrAdad[i]; i++) {
        EXPECT_EQ(Out(lpstrArabicAdad[i]), Show(Bytes({lpstrAdad[i]}), 1));
        EXPECT_EQ(Glyph(lpstrAdad[i]), Show(Bytes({lpstrAdad[i]}), 0));
    }
    // The language-1 letter has its own two glyphs, by the join.
    int j = JoiningLetter();
    EXPECT_EQ(Out(chLang1Free), Show(Bytes({chLang1Letter}), 1));
    std::string sj = Show(Bytes({j}), 1);
    EXPECT_EQ(Out(chLang1Joined), Show(Bytes({j, chLang1Letter}), 1).substr(sj.size()));
}

TEST(Display, EnglishTextOnlySubstitutesItsCodes)
{
    EXPECT_EQ("Hello, world 123 \\", Show("Hello, world 123 \\", 0, 1));
    for (int i = 0; lpstrNeviseh[i]; i++)
        EXPECT_EQ(Out(lpstrNevisehVw[i]), Show(Bytes({lpstrNeviseh[i]}), 0, 1)) << i;
}

TEST(Display, QuotationMarksAlternateAcrossStrings)
{
    std::string a = Glyph('1');
    if (nQuoteCount % 2)
        Show("\"");
    EXPECT_EQ(Out(chOpenQuote) + a + Out(chCloseQuote), Show("\"1\""));
    EXPECT_EQ(Out(chOpenQuote), Show("\""));
    EXPECT_EQ(Out(chCloseQuote), Show("\""));
}

TEST(Display, LineBreakBecomesABlankExceptAfterTheParagraphMark)
{
    EXPECT_EQ(Glyph('1') + " " + Glyph('2'), Show("1\r\n2"));
    EXPECT_EQ(Glyph('1') + Glyph(0xB1) + Glyph('2'), Show("1\xB1\r\n2"));
    // A lone LF is an ordinary byte.
    EXPECT_EQ(Glyph('1') + Glyph('\n'), Show("1\n"));
}

TEST(Display, PairsOfMarks)
{
    int j = JoiningLetter();
    EXPECT_EQ(Out(chPair1604), Show(Bytes({0x16, 0x04})));
    EXPECT_EQ(Out(chPair047E), Show(Bytes({0x04, 0x7E})));
    std::string sj = Show(Bytes({j}));
    EXPECT_EQ(Out(chPair047EJoined) + Out(chPair047E), Show(Bytes({j, 0x04, 0x7E})).substr(sj.size()));
}

TEST(Display, FormatCodesAreCopiedWhole)
{
    // The language switch: escaped argument ending in 1, then 2; the code stays in the text.
    int d = lpstrAdad[0];
    EXPECT_EQ("\\G\\001" + Out(lpstrArabicAdad[0]), Show("\\G\\001" + Bytes({d})));
    EXPECT_EQ("\\G\\002" + Bytes({lpstrNevisehVw[0]}), Show("\\G\\002" + Bytes({lpstrNeviseh[0]})));
    EXPECT_EQ("\\G\\000" + Glyph(d), Show("\\G\\000" + Bytes({d}), 1));
    // Four escaped arguments: 18 bytes, none converted.
    std::string m = "\\M\\001\\002\\003\\004";
    EXPECT_EQ(m + Glyph('1'), Show(m + "1"));
    // A code cut short by the end of the string, and a backslash that starts no code.
    EXPECT_EQ("\\G\\00", Show("\\G\\00"));
    EXPECT_EQ(Glyph('1') + Glyph('\\'), Show("1\\"));
    // A code between two letters keeps their join.
    int j = JoiningLetter(), dd = lpstrDobelState[0];
    std::string out = Show(Bytes({j}) + "\\L" + Bytes({dd}));
    EXPECT_EQ(Out(lpstrDobelState_Ch[0]), out.substr(out.size() - 1));
}

TEST(Display, EmptyAndResult)
{
    char achOut[8] = "xyz";
    EXPECT_EQ(0, g_Convert.Convert("", achOut, 52, 0, 0, 0));
    EXPECT_EQ(0, achOut[0]);
    EXPECT_EQ(2, g_Convert.Convert("12", achOut, 52, 0, 0, 0));
}

} // namespace

} // namespace display_test
