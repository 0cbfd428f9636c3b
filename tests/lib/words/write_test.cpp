// What the string conversion writes: dictionary words with their fonts and marks, unknown words,
// signs and line ends.
#include "wordtest.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace write_test {

namespace {

const char A = Letter(0), B = Letter(1), D = Letter(3), J = Joiner(0);
const std::string W1 = { J, A };          // glyphs 'p' in font 2, 'q' in font 0
const std::string W1_OUT = "\\Fa20@q\\Fa22@p";

std::string Mark(const std::string& hex, int kind) { return "\\LM" + hex + (char)GetWordMarkGlyph((BYTE)kind); }

TEST_F(WordsTest, GlyphsGoInVisualOrderWithTheirFontSwitches)
{
    Use({ { W1, { { 'p', 2 }, { 'q', 0 } }, {} } });
    EXPECT_EQ(W1_OUT, Words(W1));
    EXPECT_EQ(W1_OUT + W1_OUT, Words(W1 + W1)) << "each font change switches again";

    // Every font index has its switch, written once while it stays current.
    for (int f = 0; f <= 4; f++) {
        Use({ { W1, { { 'p', f }, { 'q', f } }, {} } });
        EXPECT_EQ(Switch(f) + "qpqp", Words(W1 + W1)) << "font " << f;
    }
    Use({ { W1, { { 'p', 1 }, { 'q', 1 }, { 'r', 3 } }, {} } });
    EXPECT_EQ("\\Fa23@r\\Fa21@qp", Words(W1));
}

TEST_F(WordsTest, MarksArePlacedWithTheScaleFactor)
{
    // The second mark, at (1, 2), shows the factor on small values.
    struct Case {
        float fScale;
        int x, y;
        const char* hex;
        const char* hex2;
    } cases[] = {
        { 1.0f, 100, -1, "0064ffff", "00010002" },
        { 2.5f, 3, -3, "0007fff9", "00020005" },
        { 0.5f, -3, 3, "ffff0001", "00000001" },        // truncated toward zero, not down
        { 2.0f, 20000, -20000, "9c4063c0", "00020004" }, // beyond 16 bits: the low 16 bits
        { 0.0f, 5, -5, "00000000", "00000000" },
    };
    for (const Case& c : cases) {
        Use({ { W1, { { 'p', 2 } }, { { 1, c.x, c.y }, { 12, 1, 2 } } } });
        EXPECT_EQ("\\Fa22@p\\Fa20@" + Mark(c.hex, 1) + Mark(c.hex2, 12), Words(W1, nullptr, c.fScale))
            << "scale " << c.fScale;
    }
    // A mark after glyphs of the first font needs no switch; a kind byte 0 ends the marks.
    DictWord w = { W1, { { 'p', 0 } }, { { 3, 1, 1 }, { 0, 0, 0 }, { 5, 1, 1 } } };
    Use({ w });
    EXPECT_EQ("\\Fa20@p" + Mark("00010001", 3), Words(W1));
}

TEST_F(WordsTest, UnknownWordsAreWrittenAsQuestionMarksAndLogged)
{
    Use({ { W1, { { 'p', 2 }, { 'q', 0 } }, {} } });
    WriteFile(LOG_FILE, "an older log, longer than the new one");
    const std::string unknown = { J, D };
    std::string log;
    EXPECT_EQ(W1_OUT + "\\Fa20@???" + " ???", Words(W1 + unknown + " " + unknown, &log));
    EXPECT_EQ(unknown + "\r\n" + unknown + "\r\n", log);

    EXPECT_EQ(W1_OUT, Words(W1, &log));
    EXPECT_EQ("", log) << "the log is truncated";

    // An empty text writes nothing but the terminating zero.
    char achOut[8] = "garbage";
    EXPECT_EQ(0, g_Convert.ConvertWords("", achOut, &rec, &idx, 1.0f, LOG_FILE));
    EXPECT_STREQ("", achOut);
}

TEST_F(WordsTest, SignsAndLineEndsAreWrittenInTheFirstFont)
{
    Use({ { W1, { { 'p', 2 }, { 'q', 0 } }, {} } });
    struct Case {
        std::string text, expected, log;
    } cases[] = {
        { W1 + " 1?", W1_OUT + "\\Fa20@ 1?", "" },
        { W1 + "\x19", W1_OUT + "\\Fa20@,", "" },
        { W1 + "\r\n" + W1, W1_OUT + "\\Fa20@\r\nq\\Fa22@p", "" },
        { W1 + "\xB1", W1_OUT + "\\Fa20@\r\n", "" },
        { "\r\r\n", "\\Fa20@\r\n\r\n", "" },
        // A lone CR keeps the byte after it.
        { "\r" + W1, "\\Fa20@\r\nq\\Fa22@p", "" },
        { "\r", "\\Fa20@\r\n", "" },
        // Only 32 to 63 are signs: '@' and a lone LF are looked up.
        { "@\n", "\\Fa20@??????", "@\r\n\n\r\n" },
    };
    for (const Case& c : cases) {
        std::string log;
        EXPECT_EQ(c.expected, Words(c.text, &log)) << testing::PrintToString(c.text);
        EXPECT_EQ(c.log, log) << testing::PrintToString(c.text);
    }
}

TEST_F(WordsTest, FontsAboveFourWriteTheirGlyphWithoutASwitch)
{
    for (int f : { 5, 9, 255 }) {
        Use({ { W1, { { 'p', 0 }, { 'q', f } }, {} } });
        EXPECT_EQ("q\\Fa20@p", Words(W1)) << "font " << f;
        Use({ { W1, { { 'p', f }, { 'q', 2 } }, {} } });
        EXPECT_EQ("\\Fa22@qp", Words(W1))
            << "font " << f;
    }
}

}  // namespace

} // namespace write_test

