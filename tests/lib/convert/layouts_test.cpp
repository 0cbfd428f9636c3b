// Every conversion code over the Persian word list: a code writes only bytes that its output
// layout defines, and a code whose layout is not defined passes its input through unchanged.
#include "cctest.h"
#include "ccconvrt.h"
#include "chart.h"
#include <algorithm>
#include <iterator>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace layouts_test {

namespace {

// The layouts the codes read and write. The input layouts are made from the word list by the
// codes that write them; the output layouts the chart defines are checked byte by byte.
enum LAYOUT
{
    SAME,    // output: no layout yet, the input comes back as it is
    ANY,     // output: a layout of the code's own (checked by the round trips of its reader)
    CP,      // code page 1256 (and the second code page, which exchanges two of its pairs)
    TEXT,    // the library's text encoding
    GLYPH,   // the library's glyph encoding
    CP228,   // input only: the second code page
    APPLE,   // input only: the Apple layout
    F4098, F4101, F4102, F4103, F4104,  // input only: the editor's formats
    MLS,     // input only: MLS text
    L11, L37, L61, L73, ZAR, // input only: what the marker writers and code 55 write
    CELLS,   // input only: the two-cell layout (code 13 reads it)
    SPLIT    // input only: the split layout (code 13 writes it)
};

struct CODELAYOUT
{
    int nCode;
    LAYOUT nIn, nOut;
};

const CODELAYOUT kCodes[] = {
    { 0, CP, ANY }, { 1, CP, TEXT }, { 2, CP, GLYPH }, { 3, APPLE, TEXT }, { 4, APPLE, ANY },
    { 5, TEXT, TEXT }, { 6, TEXT, TEXT }, { 7, TEXT, TEXT }, { 8, F4104, TEXT }, { 9, TEXT, TEXT },
    { 10, TEXT, CP }, { 11, TEXT, ANY }, { 12, TEXT, SAME }, { 13, CELLS, ANY }, { 14, TEXT, SAME },
    { 15, TEXT, SAME }, { 16, TEXT, ANY }, { 17, TEXT, ANY }, { 18, TEXT, ANY },
    { 19, F4103, TEXT }, { 20, TEXT, ANY }, { 21, TEXT, SAME }, { 22, F4102, TEXT },
    { 23, F4102, TEXT }, { 24, F4102, TEXT }, { 25, F4102, TEXT }, { 26, F4102, TEXT },
    { 27, F4102, GLYPH }, { 28, MLS, TEXT }, { 29, F4098, GLYPH }, { 30, F4098, TEXT },
    { 31, F4098, ANY }, { 32, F4098, TEXT }, { 33, F4098, GLYPH }, { 34, F4098, ANY },
    { 35, F4098, GLYPH }, { 36, TEXT, CP }, { 37, TEXT, ANY }, { 38, TEXT, CP }, { 39, TEXT, ANY },
    { 40, TEXT, ANY }, { 41, TEXT, GLYPH }, { 42, TEXT, ANY }, { 43, TEXT, ANY }, { 44, TEXT, ANY },
    { 45, TEXT, ANY }, { 46, TEXT, ANY }, { 47, TEXT, ANY }, { 48, TEXT, ANY }, { 49, TEXT, ANY },
    { 50, TEXT, ANY }, { 51, TEXT, ANY }, { 52, TEXT, GLYPH }, { 53, TEXT, CP }, { 54, TEXT, CP },
    { 55, TEXT, ANY }, { 56, TEXT, TEXT }, { 57, SPLIT, TEXT }, { 58, SPLIT, TEXT },
    { 59, SPLIT, TEXT }, { 60, SPLIT, ANY }, { 61, TEXT, ANY }, { 62, TEXT, TEXT },
    { 63, TEXT, SAME }, { 64, GLYPH, ANY }, { 65, F4101, TEXT }, { 66, F4101, TEXT },
    { 67, F4101, TEXT }, { 68, F4101, TEXT }, { 69, F4098, ANY }, { 70, F4101, TEXT },
    { 71, F4101, TEXT }, { 72, TEXT, CP }, { 73, TEXT, ANY }, { 74, TEXT, SAME },
    { 75, TEXT, SAME }, { 76, GLYPH, TEXT }, { 77, GLYPH, TEXT }, { 78, GLYPH, ANY },
    { 79, GLYPH, ANY }, { 80, CP228, GLYPH }, { 81, CP228, ANY }, { 82, CP228, TEXT },
    { 83, CP, TEXT }, { 84, CP228, ANY }, { 85, CP228, ANY }, { 86, CP228, GLYPH },
    { 87, L11, TEXT }, { 88, TEXT, TEXT }, { 89, L37, TEXT }, { 90, ZAR, TEXT },
    { 91, L61, TEXT }, { 92, L73, TEXT }, { 93, TEXT, TEXT },
};

// The byte at the end of a short map meets the map's terminating 0 and writes nothing, whatever
// the layout; every other byte of a code without a layout comes back.
int MapEnd(int nCode)
{
    switch (nCode) {
    case 12: case 13: case 14: case 15: return 244;
    case 57: case 58: case 60: case 62: case 63: return 254;
    case 74: case 75: case 80: return 251;
    }
    return 0;
}
std::string Without(std::string s, int b)
{
    s.erase(std::remove(s.begin(), s.end(), (char)b), s.end());
    return s;
}

std::string Convert(CCConvert& conv, const std::string& in, int nCode, int nArg = 0)
{
    std::vector<char> out(in.size() * 40 + 64);
    conv.ConvertString(in.c_str(), out.data(), nCode, nArg, 0, 0, (int)out.size());
    return out.data();
}

// The word list in code page 1256, as lines of about a thousand bytes.
std::vector<std::string> WordLines()
{
    std::vector<std::string> lines(1);
    for (const std::string& w : PersianWords()) {
        std::string cp = ToCp1256(w);
        if (cp.empty())
            continue;
        if (lines.back().size() > 1000)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + cp;
    }
    return lines;
}

// A line of the word list in the layout a code reads.
std::string InLayout(CCConvert& conv, const std::string& cp, LAYOUT n)
{
    if (n == CP)
        return cp;
    if (n == GLYPH)
        return Convert(conv, cp, 2);
    std::string text = Convert(conv, cp, 1);
    switch (n) {
    case CP228: return Convert(conv, text, 53);
    case APPLE: return Convert(conv, text, 39);
    case F4098: return Convert(conv, text, 45);
    case F4101: return Convert(conv, text, 51);
    case F4102: return Convert(conv, text, 43);
    case F4103: return Convert(conv, text, 42);
    case F4104: return Convert(conv, text, 40);
    case MLS: return Convert(conv, text, 44);
    case L11: return Convert(conv, text, 11);
    case L37: return Convert(conv, text, 37);
    case L61: return Convert(conv, text, 61);
    case L73: return Convert(conv, text, 73);
    case ZAR: return Convert(conv, text, 55);
    case CELLS: return TwoCellText(text);
    case SPLIT: return Convert(conv, TwoCellText(text), 13);
    default: return text;
    }
}

// The bytes an output layout defines.
std::vector<bool> DefinedBytes(const chart::Chart& c, LAYOUT n)
{
    std::vector<bool> v(256, false);
    for (int b = 1; b < 256; b++) {
        switch (n) {
        case TEXT: v[b] = b < 128 || c.RowOfE0(b) >= 0; break;
        case GLYPH: v[b] = b == 10 || b == 13 || c.RowOfE1(b) >= 0; break;
        case CP: v[b] = b < 128 || c.RowOfCp1256(b) >= 0; break;
        default: v[b] = true; break;
        }
    }
    return v;
}

// The codes run as shards, each a test of its own that takes every kCodeShards-th code, so that
// ctest spreads them over the cores; together they cover every code.
const int kCodeShards = 4;
class EveryCode : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Layouts, EveryCode, testing::Range(0, kCodeShards));

TEST_P(EveryCode, WritesItsLayoutOrPassesTheTextThrough)
{
    chart::Chart c;
    std::string strErrors;
    ASSERT_TRUE(c.Load(ZELK_CHART_FILE, &strErrors)) << strErrors;
    std::vector<std::string> lines = WordLines();
    if (lines.size() < 2)
        GTEST_SKIP() << "no Persian word list";
    CCConvert conv;
    for (size_t nCode = GetParam(); nCode < std::size(kCodes); nCode += kCodeShards) {
        const CODELAYOUT& k = kCodes[nCode];
        SCOPED_TRACE(testing::Message() << "code " << k.nCode);
        std::vector<bool> defined = DefinedBytes(c, k.nOut);
        int nWrong = 0, nBad = -1;
        // Every other line meets every letter and mark many times.
        for (size_t i = 0; i < lines.size(); i += 2) {
            std::string in = InLayout(conv, lines[i], k.nIn);
            std::string out = Convert(conv, in, k.nCode);
            if (k.nOut == SAME) {
                EXPECT_EQ(Without(in, MapEnd(k.nCode)), out);
                continue;
            }
            for (char ch : out)
                if (!defined[(BYTE)ch])
                    nWrong++, nBad = (BYTE)ch;
        }
        EXPECT_EQ(0, nWrong) << "bytes outside the layout, such as " << nBad;
    }
}

// A code without a layout leaves every byte alone, whatever follows it: no placeholder list
// holds a byte that text can hold.
TEST(Layouts, CodesWithoutALayoutKeepEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; b++)
        all += (char)b;
    std::string pairs;  // every byte before every other byte of the upper half
    for (int a = 128; a < 256; a++)
        for (int b = 128; b < 256; b += 7)
            pairs += std::string(1, (char)a) + (char)b + ' ';
    CCConvert conv;
    for (const CODELAYOUT& k : kCodes) {
        if (k.nOut != SAME)
            continue;
        int nEnd = MapEnd(k.nCode);
        EXPECT_EQ(Without(all, nEnd), Convert(conv, all, k.nCode)) << "code " << k.nCode;
        EXPECT_EQ(Without(pairs, nEnd), Convert(conv, pairs, k.nCode)) << "code " << k.nCode;
    }
}

} // namespace

} // namespace layouts_test
