// Code 28: MLS units read into the text encoding, the forms letters take from their neighbours,
// the string driver, and text written by code 44 read back.
#include "convtest.h"
#include "ccdocdrv.h"
#include "host_files.h"
#include <fstream>
#include <sstream>
#include <iostream>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace mls_test {

namespace {

using namespace Code28;

const int RTL = 0x41, MARKED = 0x81;

struct Step
{
    int n;
    std::string out;
};

// One call of the core at the first byte of units; the context before it is given.
Step Core(const std::string& units, int prev4 = 0, int prev2 = 0, int prev1 = 0)
{
    std::string u = units + std::string(5, '\0');
    BYTE out[DOC28_OUT + 8];
    memset(out, 0xEE, sizeof out);
    out[0] = 0;
    int n = ConvertDoc28Char(prev4, prev2, prev1, u[0], u[1], u[2], u[3], u[4], out);
    return { n, (const char*)out };
}

std::string Read(const std::string& units)
{
    std::string out(units.size() * 13 + 1, '\0');
    ConvertDoc28String(units.c_str(), &out[0], (int)out.size());
    out.resize(strlen(out.c_str()));
    return out;
}

std::string Marked(int code, int mark) { return Bytes({code, MARKED, 1, mark}); }
std::string Ch(int code) { return Out(MapOf(lpstrChSet, code)); }
std::string Mark(int k) { return Out(lpstrZelkErab[k]); }

TEST(MlsUnits, AttributeDecidesLengthAndKind)
{
    int letter = Pick(lpstrDoubelState), m = lpstrErab[0];
    struct Case { std::string units; int n; std::string out; } cases[] = {
        { Bytes({0x80, 0x00}), 2, "\r\n" }, { Bytes({0x80, 0x40}), 2, "\r\n" },
        { Bytes({0x80, 0x01}), 2, "\r\n" }, { Bytes({0x80, RTL}), 2, "\r\n" },
        { Marked(0x80, m), 4, Ch(0x80) + Mark(0) },        // a marked 0x80 breaks no line
        { Bytes({'A', 0x00}), 2, "A" }, { Bytes({0xB1, 0x40}), 2, "\xB1" },
        { Bytes({letter, 0x40}), 2, Out(letter) },          // left to right: as it is
        { Bytes({letter, RTL}), 2, Ch(letter) },
        { Marked(letter, m), 4, Ch(letter) + Mark(0) },
        { Marked(letter, Pick(lpstrMad)), 4, Ch(letter) },  // a dropped mark
        { Marked(letter, 0x7E), 4, Ch(letter) },            // no mark code
        { Bytes({letter, 0x7F}), 1, "" }, { Bytes({letter, 0x02}), 1, "" },
        { Bytes({letter, 0x80}), 1, "" }, { Bytes({letter, 0xC0}), 1, "" },
        { Bytes({lpstrChar[0], RTL}), 2, "" },              // the writer's filler
        { Bytes({0, RTL}), 2, "" }, { Bytes({0, 0x00}), 2, "" }, { Marked(0, m), 4, "" },
    };
    for (const Case& c : cases) {
        Step s = Core(c.units);
        EXPECT_EQ(c.n, s.n) << testing::PrintToString(c.units);
        EXPECT_EQ(c.out, s.out) << testing::PrintToString(c.units);
    }
}

TEST(MlsUnits, LigaturesPhraseAndLettersWithHamza)
{
    std::string lelah((const char*)lpstrLelah, sizeof lpstrLelah);
    std::string phrase((const char*)achSalLalah, sizeof achSalLalah);
    int la = lpstrLa[0], h = lpstrHamzeh[0], m = lpstrErab[3];
    EXPECT_EQ(lelah, Core(Bytes({chLelah, RTL})).out);
    Step markedLelah = Core(Marked(chLelah, m));
    EXPECT_EQ(lelah + Mark(3), markedLelah.out);
    EXPECT_EQ(5u, markedLelah.out.size());
    Step sal = Core(Bytes({chSalLalah, RTL}));
    EXPECT_EQ(phrase, sal.out);
    EXPECT_EQ(26u, sal.out.size());
    EXPECT_EQ(Ch(chSalLalah) + Mark(3), Core(Marked(chSalLalah, m)).out);
    EXPECT_EQ(Out(chLam) + Ch(la), Core(Bytes({la, RTL})).out);
    EXPECT_EQ(Out(chLam) + Ch(la) + Mark(3), Core(Marked(la, m)).out);
    EXPECT_EQ(Ch(h) + Out(lpstrErb[0]), Core(Bytes({h, RTL})).out);
    EXPECT_EQ(Ch(h) + Mark(3), Core(Marked(h, m)).out);  // marked: no hamza of its own
}

TEST(MlsJoining, FormsFromTheNeighbours)
{
    int per = Pick(lpstrPerChasban, { { lpstrErab }, {} }), next = Pick(lpstrChasbanToNext);
    int mark = lpstrErab[0], mad = Pick(lpstrMad), third = 1;  // third: the marked unit's unread byte
    ASSERT_FALSE(Contains(lpstrPerChasban, third));
    int a = lpstrA[0];
    EXPECT_EQ(Out(lpstrA_Ch[0]), Core(Bytes({a, RTL}), 0, per, RTL).out);
    EXPECT_EQ(Ch(a), Core(Bytes({a, RTL}), 0, 0, 0).out);
    EXPECT_EQ(Ch(a), Core(Bytes({a, RTL}), ' ', ' ', ' ').out);
    // After a marked letter: its mark one byte back, its code four back.
    EXPECT_EQ(Out(lpstrA_Ch[0]), Core(Bytes({a, RTL}), per, third, mark).out);
    EXPECT_EQ(Ch(a), Core(Bytes({a, RTL}), per, third, mad).out);

    int d = lpstrDoubelState[0];
    EXPECT_EQ(Out(lpstrDoubelState_Ch[0]), Core(Bytes({d, RTL, next, RTL})).out);
    EXPECT_EQ(Ch(d), Core(Bytes({d, RTL})).out);
    EXPECT_EQ(Out(lpstrDoubelState_Ch[0]) + Mark(0), Core(Marked(d, mark) + Bytes({next, RTL})).out);
    EXPECT_EQ(Ch(d), Core(Bytes({d, RTL, ' ', RTL})).out);

    int f = lpstrFourState[1];
    struct Case { int prev2, after; int nForm; } cases[] = {
        { 0, 0, -1 }, { per, 0, 3 }, { per, next, 4 }, { 0, next, 5 },
    };
    for (const Case& c : cases) {
        std::string want = c.nForm < 0 ? Ch(f) : Out(lpstrFourState_Ch[c.nForm]);
        EXPECT_EQ(want, Core(Bytes({f, RTL, c.after, RTL}), 0, c.prev2, RTL).out) << c.nForm;
    }
}

TEST(MlsString, DriverContextEndsAndBounds)
{
    char dest[8] = "xxxxxxx";
    EXPECT_EQ(nullptr, ConvertDoc28String("", dest));
    EXPECT_EQ(0, dest[0]);
    // The first letter has nothing before it and the last nothing after it; a damaged byte is
    // stepped over until the units line up.
    int a = lpstrA[0], d = lpstrDoubelState[0];
    int per = Pick(lpstrPerChasban, { { lpstrErab, lpstrDoubelState, lpstrFourState }, {} });
    std::string units = Bytes({a, RTL, 0x7F, per, RTL, a, RTL, d, RTL});
    std::string want = Ch(a) + Ch(per) + Out(lpstrA_Ch[0]) + Ch(d);
    std::string buf(64, '\0');
    char* pEnd = ConvertDoc28String(units.c_str(), &buf[0]);
    EXPECT_EQ(want, std::string(buf.c_str()));
    EXPECT_EQ(&buf[0] + want.size(), pEnd);
    // A unit cut short by the end of the string reads nothing beyond it.
    EXPECT_EQ(want + " ", Read(units + Bytes({' ', MARKED})));
    // The phrase never writes past a destination of known size.
    std::string big = Bytes({chSalLalah, RTL, chSalLalah, RTL});
    char small[12];
    memset(small, 0x55, sizeof small);
    ConvertDoc28String(big.c_str(), small, 10);
    EXPECT_EQ(std::string((const char*)achSalLalah, 9), std::string(small));
    EXPECT_EQ(0x55, (BYTE)small[10]);
    EXPECT_EQ(0x55, (BYTE)small[11]);
    // Through the converter object, sized for the most a unit writes.
    EXPECT_EQ(std::string((const char*)achSalLalah, 26) + std::string((const char*)achSalLalah, 26),
              Conv(big, 28));
}

TEST(MlsRoundTrip, PersianWordsWrittenByCode44ReadBack)
{
    std::vector<std::string> words = PersianWords();
    ASSERT_FALSE(words.empty()) << "the word list of myspell-fa is missing";
    // Code 44 writes the typed lam-alef sign and lam with alef as one MLS character, and a hamza
    // before alef, waw or yeh as the letter carrying it: such words come back in that other
    // spelling, which then comes back as it is. Every other word comes back unchanged.
    int nWords = 0, nFailed = 0, nOtherSpelling = 0;
    for (const std::string& word : words) {
        std::string cp = ToCp1256(word);
        ASSERT_FALSE(cp.empty()) << word;
        std::string text = Conv(cp, 1);
        std::string mls = Conv(text, 44);
        std::string back = Conv(mls, 28);
        nWords++;
        if (back == text)
            continue;
        if (Conv(Conv(back, 44), 28) == back)
            nOtherSpelling++;
        else if (++nFailed <= 10)
            ADD_FAILURE() << "word " << nWords << " " << word << " " << testing::PrintToString(text)
                          << " " << testing::PrintToString(back);
    }
    EXPECT_EQ(0, nFailed) << "of " << nWords;
    EXPECT_GT(nWords, 300000);
    EXPECT_LT(nOtherSpelling, nWords / 20);
    std::cout << nOtherSpelling << " words come back in the other spelling\n";
}

// A string converted into a file gets a buffer that holds what its code writes: code 28 writes 26
// bytes for a phrase unit of two.
TEST(MlsString, FileOfAStringHoldsTheWholeOutput)
{
    host::TemporaryRoot root;
    std::string units = Repeated(Bytes({chSalLalah, RTL}), 400);
    g_Convert.ConvertToFile(units.c_str(), "C:\\out.txt", 28, 0, 0);
    std::ifstream in(root.Path() + "/c/out.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(26u * 200, ss.str().size());
    EXPECT_EQ(Conv(units, 28), ss.str());
}

} // namespace

} // namespace mls_test
