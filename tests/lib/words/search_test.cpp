// The dictionary search, the splitting of text into words and the mark map.
#include "wordtest.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace search_test {

namespace {

const char A = Letter(0), B = Letter(1), C = Letter(2), D = Letter(3), J = Joiner(0), K = Joiner(1);

TEST_F(WordsTest, SearchFindsEveryRecordButTheFirst)
{
    // Nine sorted words: records at both ends, in the middle and next to each.
    std::vector<DictWord> dict;
    std::vector<std::string> sorted = { std::string(1, A), std::string(1, B), std::string(1, C),
                                        std::string(1, D), std::string{ A, A }, std::string{ J, A },
                                        std::string{ J, B }, std::string{ J, J, A }, std::string(15, K) };
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return memcmp(a.c_str(), b.c_str(), std::min(a.size(), b.size()) + 1) < 0;
    });
    for (const std::string& w : sorted)
        dict.push_back({ w, { { 100, 0 } }, {} });
    Use(dict, false);
    EXPECT_EQ(-1, Find(sorted[0])) << "record 0 is never compared";
    for (int i = 1; i < (int)sorted.size(); i++)
        EXPECT_EQ(i, Find(sorted[i])) << "record " << i;

    // Absent words: below all, above all, between two, a prefix and an extension of a record,
    // and a word whose first 15 bytes fill a record.
    std::string last = sorted.back();
    const std::string absent[] = { std::string(1, '!'), std::string(3, '\xff'), std::string{ A, B },
                                   std::string(1, J), last.substr(0, 14), last + A, std::string(19, K) };
    for (const std::string& w : absent)
        EXPECT_EQ(-1, Find(w)) << "word of " << w.size() << " bytes";

    // Too few records to search.
    std::string a(1, A);
    EXPECT_EQ(-1, FindDictWord(a.c_str(), &idx, 0));
    EXPECT_EQ(-1, FindDictWord(a.c_str(), &idx, 1));
}

TEST_F(WordsTest, WordsSplitAtTheJoiningAndEndingBytes)
{
    // An empty dictionary lists every word it is asked for: the list shows the splitting.
    Use({});
    const char E = EndLetter();
    struct Case {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        { { A, B }, { { A }, { B } } },                   // a letter that does not join ends its word
        { { J, K, A, B }, { { J, K, A }, { B } } },       // joining letters carry on to the next byte
        { { J, '.', J }, { { J }, { J } } },              // a sign ends the word and stands alone
        { { J, E, K, A }, { { J }, { E }, { K, A } } },   // so does an ending byte above the signs
        { { K, '\x01', A }, { { K, '\x01', A } } },       // marks join too
        { std::string(40, J) + A, { std::string(19, J), std::string(19, J), { J, J, A } } },
    };
    for (const Case& c : cases) {
        std::string log, expected;
        Words(c.text, &log);
        for (const std::string& w : c.words)
            expected += w + "\r\n";
        EXPECT_EQ(expected, log) << testing::PrintToString(c.text);
    }
}

TEST(WordMarks, KindsMapToTheGlyphEncodingsMarks)
{
    // Kinds 1/2 and 3/4 share a mark; the others have one each; kinds without a mark stay.
    EXPECT_EQ(GetWordMarkGlyph(1), GetWordMarkGlyph(2));
    EXPECT_EQ(GetWordMarkGlyph(3), GetWordMarkGlyph(4));
    std::vector<int> glyphs;
    for (int kind : { 1, 3, 5, 6, 7, 10, 11, 12, 13 }) {
        int g = GetWordMarkGlyph((BYTE)kind);
        EXPECT_GE(g, 190) << "kind " << kind;
        EXPECT_LE(g, 218) << "kind " << kind;
        EXPECT_EQ(glyphs.end(), std::find(glyphs.begin(), glyphs.end(), g)) << "kind " << kind;
        glyphs.push_back(g);
    }
    for (int kind : { 0, 8, 9, 14, 200, 255 })
        EXPECT_EQ(kind, GetWordMarkGlyph((BYTE)kind));
}

}  // namespace

} // namespace search_test

