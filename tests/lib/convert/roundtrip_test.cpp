// Code page 1256 text read into the library's text by code 1 and written back by code 38 (the
// editor's format 4100, and the clipboard) comes back byte for byte.
#include "cctest.h"
#include "../../support/persian.h"

#include <set>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace roundtrip_test {

namespace {

TEST(CodePage1256RoundTrip, MixedLinesComeBackByteForByte)
{
    std::vector<std::string> lines;
    for (const char* pszUtf8 : persian::kMixedLines)
        lines.push_back(persian::Cp1256(pszUtf8));
    std::vector<std::string> words = persian::WordLines(97);
    if (words.empty())
        GTEST_SKIP() << "the Persian word list is not installed";
    lines.insert(lines.end(), words.begin(), words.end());
    int nFailed = 0;
    for (const std::string& s : lines) {
        std::string text = persian::Convert(s, 1), back = persian::Convert(text, 38);
        if (back != s && ++nFailed <= 10)
            ADD_FAILURE() << "[" << s << "] came back as [" << back << "]";
    }
    EXPECT_EQ(0, nFailed) << "of " << lines.size();
    // All of it as one text, lines ended by CR LF.
    std::string all;
    for (const std::string& s : lines)
        all += s + "\r\n";
    EXPECT_TRUE(persian::Convert(persian::Convert(all, 1), 38) == all);
}

// The editor's formats 4099 (written by code 53, read by 82) and 4109 (54, 83) over real words
// around figures, brackets and Latin words: a line comes back unless its pattern puts a Latin
// word (4099) or a figure (4109) beside one bracket only, on the side its reader does not look.
TEST(CodePage1256RoundTrip, EditorFormatsKeepWordLinesButThoseWithABracketTheyCannotHold)
{
    std::vector<std::string> lines = persian::WordLines(97);
    if (lines.empty())
        GTEST_SKIP() << "the Persian word list is not installed";
    // By pattern (the line's number modulo six): "[Zelk 2.5]", "(about 1,250)"; "(word) 1,250",
    // "«word» 3/4", "1385/2/3 (word)".
    const struct { int nSave, nLoad; std::set<size_t> lost; } formats[] = {
        {53, 82, {3, 4}},
        {54, 83, {1, 2, 5}},
    };
    for (const auto& f : formats) {
        int nWrong = 0;
        for (size_t i = 0; i < lines.size(); i++) {
            std::string text = persian::Convert(lines[i], 1);
            bool bKept = persian::Convert(persian::Convert(text, f.nSave), f.nLoad) == text;
            if (bKept == (f.lost.count(i % 6) != 0) && ++nWrong <= 5)
                ADD_FAILURE() << "code " << f.nSave << ": [" << lines[i] << "] " << (bKept ? "kept" : "lost");
        }
        EXPECT_EQ(0, nWrong) << "code " << f.nSave << " of " << lines.size();
    }
}

TEST(CodePage1256RoundTrip, FiguresAndBracketsAreReversedForDisplayAndBack)
{
    // The text keeps a figure and a bracket as a right-to-left line shows them; code 38 turns
    // them back.
    struct Case
    {
        const char* pszIn;
        const char* pszText;
    } cases[] = {
        {"12.75", "57.21"},   {"1,250", "052,1"},     {"3/4", "4/3"},
        {"(12)", ")21("},     {"a [b] {c} <d>", "a ]b[ }c{ >d<"},
        {"12, ", "21, "},     {"128kbps 64", "128kbps 64"},   // digits of a Latin word stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pszText, persian::Convert(c.pszIn, 1)) << c.pszIn;
        EXPECT_EQ(c.pszIn, persian::Convert(c.pszText, 38)) << c.pszIn;
    }
    // The guillemets too.
    std::string q = persian::Cp1256("«»");
    EXPECT_EQ(std::string(1, (char)Code01::lpstrChSet[(BYTE)q[1]]) + (char)Code01::lpstrChSet[(BYTE)q[0]],
              persian::Convert(q, 1));
    EXPECT_EQ(q, persian::Convert(persian::Convert(q, 1), 38));
}

} // namespace

} // namespace roundtrip_test
