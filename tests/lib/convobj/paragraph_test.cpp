// Code 52 on files: blocks, the paragraph-indexed layout, counting and read errors; the round
// trip of the word list through display and back.
#include "convtest.h"
#include <stdio.h>
#include <iostream>

namespace paragraph_test {

namespace {

// Converts bytes through a file pair of temporary streams; the output file's bytes.
std::string ConvertFileBytes(const std::string& in, int nParagOpt, BOOL* pbOk = nullptr,
                             int nArg = 0, int nFlags = 0)
{
    bPrevJoins = 0;
    return DriveFile(in, [&](FILE* fin, FILE* fout) {
        return ConvertDoc52File(fin, fout, &nArg, &nFlags, &nParagOpt, NULL);
    }, pbOk);
}

int CountOf(const std::string& in, int (*count)(FILE*))
{
    FILE* f = tmpfile();
    fwrite(in.data(), 1, in.size(), f);
    fseek(f, 0, SEEK_SET);
    int n = count(f);
    EXPECT_EQ(0, ftell(f));
    fclose(f);
    return n;
}

TEST(ParagraphIndex, FixturesAreByteExact)
{
    EXPECT_EQ(Bytes({1, 0, 0, 0, 10, 0, 0, 0, 0, 0}), ConvertFileBytes("", 1));
    std::string ab = Show("12"), cd = Show("34");
    ASSERT_EQ(2u, ab.size());
    std::string expected = Bytes({2, 0, 2, 0, 16, 0, 0, 0, 2, 0, 18, 0, 0, 0, 2, 0}) + ab + cd;
    EXPECT_EQ(expected, ConvertFileBytes("12\xB1" "34", 1));
    EXPECT_EQ(expected, ConvertFileBytes("12\xB1" "34\xB1", 1));
    // A format code counts with all its bytes, and a mark among its arguments ends nothing.
    std::string k = "\\k\xB1\xB1\xB1\xB1";
    std::string withCode = ConvertFileBytes("1" + k + "\xB1", 1);
    EXPECT_EQ(Bytes({1, 0, 7, 0, 10, 0, 0, 0, 7, 0}) + Show("1") + k, withCode);
    // Without the option the mark is converted like any byte.
    EXPECT_EQ(Show("12\xB1" "34"), ConvertFileBytes("12\xB1" "34", 0));
}

TEST(ParagraphIndex, LongestLengthAndLineBreaks)
{
    // Paragraphs end in the mark and a line break; the break after the mark writes nothing.
    std::string out = ConvertFileBytes("123\xB1\r\n45\xB1\r\n6", 1);
    ASSERT_GE(out.size(), 22u);
    EXPECT_EQ(Bytes({3, 0, 3, 0}), out.substr(0, 4));
    EXPECT_EQ(Bytes({22, 0, 0, 0, 3, 0, 25, 0, 0, 0, 2, 0, 27, 0, 0, 0, 1, 0}), out.substr(4, 18));
    EXPECT_EQ(Show("123") + Show("45") + Show("6"), out.substr(22));
}

TEST(ParagraphIndex, TooLongParagraphFails)
{
    BOOL bOk = TRUE;
    ConvertFileBytes(std::string(40000, '1'), 1, &bOk);
    EXPECT_FALSE(bOk);
    ConvertFileBytes(std::string(40000, '1'), 0, &bOk);
    EXPECT_TRUE(bOk);
}

TEST(ParagraphCount, CountsAsTheDriverMeetsMarks)
{
    EXPECT_EQ(2, CountOf("a\xB1" "b", CountDoc52Paragraphs));
    EXPECT_EQ(1, CountOf("a\xB1", CountDoc52Paragraphs));
    EXPECT_EQ(1, CountOf("", CountDoc52Paragraphs));
    EXPECT_EQ(1, CountOf("a\\k\xB1\xB1\xB1\xB1", CountDoc52Paragraphs));
    EXPECT_EQ(1, CountOf("a\xB1" "b", CountDoc50Paragraphs));
    EXPECT_EQ(0, CountOf("", CountDoc50Paragraphs));
}

// A text of letters, marks, ligatures, format codes and line breaks, long enough for blocks.
std::string MixedText(size_t nSize)
{
    using namespace Code52;
    int j = JoiningLetter();
    std::string unit = Bytes({j, lpstrTaZa[0], j, lpstrSkipCtl[0], lpstrDobelState[0], ' ',
                              chLam, lpstrAa[0], ' ', chLam, lpstrRightErab[0], lpstrAa[1]}) +
                       "\\M\\001\\002\\003\\004\r\n12 34\\L";
    return Repeated(unit, nSize);
}

TEST(FileConversion, BlocksConvertAsTheString)
{
    for (size_t nSize : { 999, 1000, 1001, 1019, 1020, 1021, 2000, 2051, 5003 }) {
        for (size_t nShift = 0; nShift < 34; nShift += 11) {
            std::string text = std::string(nShift, 'x') + MixedText(nSize - nShift);
            SCOPED_TRACE(nSize);
            SCOPED_TRACE(nShift);
            EXPECT_EQ(Show(text), ConvertFileBytes(text, 0));
        }
    }
}

TEST(FileConversion, ShortReadFailsAndTheProcessGoesOn)
{
    ShortFile file = { 0, 5000, 1500 };
    FILE* fin = OpenShortFile(&file);
    FILE* fout = tmpfile();
    int nArg = 0, nFlags = 0, nParag = 0;
    EXPECT_FALSE(ConvertDoc52File(fin, fout, &nArg, &nFlags, &nParag, NULL));
    // What was converted before the error stays.
    EXPECT_GT(ftell(fout), 900);
    fclose(fin);
    fclose(fout);
}

TEST(RoundTrip, PersianWordListShownAndReadBack)
{
    std::vector<std::string> words = PersianWords();
    ASSERT_FALSE(words.empty()) << "the word list of myspell-fa is missing";
    // Two spellings show the same glyphs and come back as the other: the typed lam-alef sign
    // (read back as lam and alef) and the alef maksura (its glyph is the yeh's). Such words are
    // allowed, and counted; every other word must come back unchanged.
    int nWords = 0, nFailed = 0, nSameGlyphs = 0;
    for (const std::string& word : words) {
        std::string cp = ToCp1256(word);
        ASSERT_FALSE(cp.empty()) << word;
        std::string text = Conv(cp, 1);
        std::string shown = Show(text);
        std::string back = Conv(shown, 77);
        nWords++;
        if (back == text)
            continue;
        if (Show(back) == shown)
            nSameGlyphs++;
        else if (++nFailed <= 10)
            ADD_FAILURE() << "word " << nWords << " " << word;
    }
    EXPECT_EQ(0, nFailed) << "of " << nWords;
    EXPECT_GT(nWords, 300000);
    EXPECT_LT(nSameGlyphs, nWords / 20);
    std::cout << nSameGlyphs << " words come back in another spelling with the same glyphs\n";
}

} // namespace

} // namespace paragraph_test
