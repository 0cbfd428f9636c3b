// Print codes 46 and 47: markup keys passed through, the cores' rules, and the drivers over
// strings and files.
#include "convtest.h"
#include "ccdocdrv.h"
#include <random>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace doc46_test {

namespace {

TEST(FormatKeys, TableAndLookup)
{
    int n = 0;
    while (aFormatKeys[n].achKey[0])
        n++;
    EXPECT_EQ(50, n);
    EXPECT_EQ(2, FindFormatKey("FA"));
    EXPECT_STREQ("#####", GetFormatKeyPattern(FindFormatKey("PP")));
    EXPECT_STREQ("$", GetFormatKeyPattern(FindFormatKey("XX")));
    EXPECT_EQ(-1, FindFormatKey("fa"));   // the table holds upper case; callers fold
    EXPECT_EQ(-1, FindFormatKey("F"));
    EXPECT_EQ(-1, FindFormatKey("QQ"));
}

TEST(FormatKeys, DigitGroupsNeverPassTheEnd)
{
    struct Case { int n; const char* s; int nExpected; } cases[] = {
        { 1, "12@x", 3 }, { 1, "12@", 3 }, { 1, "@x", 1 }, { 1, "@", -1 }, { 1, "", -1 },
        { 4, "1@22@3@4@rest", 9 }, { 2, "1@2", 2 }, { 1, "12", 2 }, { 5, "1@", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, CountDigitGroups(c.n, c.s)) << c.n << " " << c.s;
}

TEST(FormatKeys, KeyLengthWithArguments)
{
    struct Case { const char* s; int nExpected; } cases[] = {
        { "\\FA12@b", 6 }, { "\\fa12@b", 6 }, { "\\Fa@b", 4 }, { "\\FA@", 3 },
        { "\\XX\x80y", 4 }, { "\\XX", 3 }, { "\\BE12@", 3 }, { "\\PC1@2@3@4@x", 11 },
        { "\\QQ1@", 0 }, { "\\F", 0 }, { "\\", 0 }, { "FA1@", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, FormatKeyLength((const BYTE*)c.s)) << c.s;
}


struct Step
{
    int n;
    std::string out;
};

// One call of a core at the first byte of s, with the joining state given.
Step Core46(const std::string& s, int nJoins = 0, int prev1 = 0, int nFlags = 0, int nArg = 0)
{
    std::string u = s + std::string(4, '\0');
    BYTE next1 = u[1], next2 = next1 ? u[2] : 0, next3 = next2 ? u[3] : 0;
    BYTE out[64];
    bPrevJoins = nJoins;
    int n = ConvertDoc46Core(prev1, u[0], next1, next2, next3, out, nFlags, nArg);
    return { n, (const char*)out };
}

Step Core47(const std::string& s, int nJoins = 0)
{
    std::string u = s + std::string(4, '\0');
    BYTE next1 = u[1], next2 = next1 ? u[2] : 0;
    BYTE out[64];
    bPrevJoins = nJoins;
    int n = ConvertDoc47Core(0, u[0], next1, next2, out);
    return { n, (const char*)out };
}

std::string Ch46(int b) { return Out(MapOf(Code46::lpstrChSet, b)); }
std::string Ch47(int b) { return Out(MapOf(Code47::lpstrChSet, b)); }

std::string Str46(const std::string& s, int nFlags = 0, int nArg = 0)
{
    std::string out(s.size() * 3 + 1, '\0');
    ConvertDoc46String(s.c_str(), &out[0], nFlags, nArg, (int)out.size());
    out.resize(strlen(out.c_str()));
    return out;
}

std::string Str47(const std::string& s)
{
    std::string out(s.size() * 2 + 1, '\0');
    ConvertDoc47String(s.c_str(), &out[0], (int)out.size());
    out.resize(strlen(out.c_str()));
    return out;
}

std::string File46(const std::string& s, int nFlags = 0, int nArg = 0, BOOL* pbOk = nullptr)
{
    bPrevJoins = 0;
    return DriveFile(s, [&](FILE* in, FILE* out) { return ConvertDoc46File(in, out, nFlags, nArg); },
                     pbOk);
}

std::string File47(const std::string& s, BOOL* pbOk = nullptr)
{
    bPrevJoins = 0;
    return DriveFile(s, [&](FILE* in, FILE* out) { return ConvertDoc47File(in, out); }, pbOk);
}

TEST(Doc47Core, Rules)
{
    using namespace Code47;
    int mark = lpstrErab[0], t = lpstrTaZa[0];
    int next = Pick(lpstrChasbanToNext, { { lpstrErab }, {} });
    EXPECT_EQ("\r\n", Core47("\xB1").out);
    for (int j = 0; j < 2; j++) {
        for (int i = 0; lpstrAa[i]; i++) {
            Step la = Core47(Bytes({chLam, lpstrAa[i]}), j);
            EXPECT_EQ(2, la.n);
            EXPECT_EQ(Out(lpstrLaA[2 * i + j]), la.out);
            Step through = Core47(Bytes({chLam, mark, lpstrAa[i]}), j);
            EXPECT_EQ(3, through.n);
            EXPECT_EQ(Out(lpstrLaA[2 * i + j]) + Ch47(mark), through.out);
        }
    }
    // Lam at the end, or with a mark at the end, is no ligature.
    for (std::string s : { Bytes({chLam}), Bytes({chLam, mark}), Bytes({chLam, 'a'}) }) {
        Step lam = Core47(s);
        EXPECT_EQ(1, lam.n);
        EXPECT_EQ(Ch47(chLam), lam.out);
    }
    // Three-form letters: forms from both sides, one mark looked through, not two.
    struct Case { std::string s; int nJoins; std::string out; } cases[] = {
        { Bytes({t}), 0, Ch47(t) },
        { Bytes({t}), 1, Out(lpstrChasbanTaZa[0]) },
        { Bytes({t, next}), 0, Out(lpstrChasbanTaZa[2]) },
        { Bytes({t, next}), 1, Out(lpstrChasbanTaZa[1]) },
        { Bytes({t, mark, next}), 0, Out(lpstrChasbanTaZa[2]) },
        { Bytes({t, mark, mark, next}), 0, Ch47(t) },
        { Bytes({lpstrDobelState[0]}), 1, Out(lpstrDobelState_Ch[0]) },
        { Bytes({lpstrDobelState[0]}), 0, Ch47(lpstrDobelState[0]) },
    };
    for (const Case& c : cases) {
        Step s = Core47(c.s, c.nJoins);
        EXPECT_EQ(1, s.n);
        EXPECT_EQ(c.out, s.out) << testing::PrintToString(c.s) << c.nJoins;
    }
}

TEST(Doc46Core, LineEndsCopiesAndLanguageOne)
{
    using namespace Code46;
    int letter = Pick(lpstrDobelState);
    EXPECT_EQ("\r\n", Core46("\xB1").out);
    EXPECT_EQ("\r\n", Core46("\xB1", 0, 0, 1).out);
    Step copy = Core46(Bytes({chLam, lpstrAa[0]}), 0, 0, 1);
    EXPECT_EQ(1, copy.n);
    EXPECT_EQ(Out(chLam), copy.out);
    EXPECT_EQ(Out(letter), Core46(Bytes({letter}), 1, 0, 1).out);
    // The language-1 option changes the digits and one letter, nothing else.
    EXPECT_EQ(Out(lpstrArabicAdad[0]), Core46(Bytes({lpstrAdad[0]}), 0, 0, 0, 1).out);
    EXPECT_EQ(Ch46(lpstrAdad[0]), Core46(Bytes({lpstrAdad[0]})).out);
    EXPECT_EQ(Out(achLang1Letter[0]), Core46(Bytes({chLang1Letter}), 0, 0, 0, 1).out);
    EXPECT_EQ(Out(achLang1Letter[1]), Core46(Bytes({chLang1Letter}), 1, 0, 0, 1).out);
    EXPECT_EQ(Ch46(chLang1Letter), Core46(Bytes({chLang1Letter})).out);
    EXPECT_EQ(Out(lpstrDobelState_Ch[0]), Core46(Bytes({lpstrDobelState[0]}), 1, 0, 0, 1).out);
}

TEST(Doc46Core, LigaturesAndMarks)
{
    using namespace Code46;
    int up = lpstrUpErab[0], down = lpstrDounErab[0];
    int plain = Pick(lpstrDobelState, { { lpstrFarUp, lpstrFarDoun }, {} });
    EXPECT_EQ(Out(lpstrFarUpErab[0]), Core46(Bytes({up}), 0, 0).out);  // at the start
    EXPECT_EQ(Out(lpstrFarUpErab[0]), Core46(Bytes({up}), 0, lpstrFarUp[0]).out);
    EXPECT_EQ(Ch46(up), Core46(Bytes({up}), 0, plain).out);
    EXPECT_EQ(Out(lpstrFarEe[0]), Core46(Bytes({down}), 0, lpstrFarDoun[0]).out);
    EXPECT_EQ(Ch46(down), Core46(Bytes({down}), 0, plain).out);

    for (int j = 0; j < 2; j++) {
        std::string lead = Out(chLamForm + j);
        for (int i = 0; i < 4; i++) {
            Step la = Core46(Bytes({chLam, lpstrAa[i]}), j);
            EXPECT_EQ(2, la.n);
            EXPECT_EQ(lead + Out(i < 3 ? lpstrAlefs[i] : 0), la.out);  // the fourth: the lead alone
        }
        Step allah = Core46(Bytes({chLam, chLam, achAllahTail[0], achAllahTail[1]}), j);
        EXPECT_EQ(4, allah.n);
        EXPECT_EQ(Out(lpstrAllah[j]), allah.out);
    }
    // Through a mark: the mark stays unless a mark above follows the alef or the alef is the third.
    int below = Pick(lpstrErab, { { lpstrUpErab }, {} });
    struct Case { std::string s; std::string out; } cases[] = {
        { Bytes({chLam, below, lpstrAa[0], 'a'}), Out(chLamForm) + Ch46(below) + Out(lpstrAlefs[0]) },
        { Bytes({chLam, up, lpstrAa[0], 'a'}), Out(chLamForm) + Out(lpstrFarUpErab[0]) + Out(lpstrAlefs[0]) },
        { Bytes({chLam, below, lpstrAa[0], up}), Out(chLamForm) + Out(lpstrAlefs[0]) },
        { Bytes({chLam, below, lpstrAa[2], 'a'}), Out(chLamForm) + Out(lpstrAlefs[2]) },
        { Bytes({chLam, below, lpstrAa[3], 'a'}), Out(chLamForm) + Ch46(below) },
    };
    for (const Case& c : cases) {
        Step s = Core46(c.s);
        EXPECT_EQ(3, s.n);
        EXPECT_EQ(c.out, s.out) << testing::PrintToString(c.s);
    }
    for (std::string s : { Bytes({chLam}), Bytes({chLam, below}), Bytes({chLam, chLam, achAllahTail[0]}) }) {
        Step lam = Core46(s);
        EXPECT_EQ(1, lam.n);
        EXPECT_EQ(Ch46(chLam), lam.out);
    }
    // Three-form letters look through up to two marks.
    int t = lpstrTaZa[1], next = Pick(lpstrNextChasban, { { lpstrErab }, {} });
    EXPECT_EQ(Out(lpstrChasbanTaZa[5]), Core46(Bytes({t, below, below, next})).out);
    EXPECT_EQ(Out(lpstrChasbanTaZa[4]), Core46(Bytes({t, below, next}), 1).out);
    EXPECT_EQ(Ch46(t), Core46(Bytes({t, below, below, below, next})).out);
}

// The glyph encoding draws waw and heh whole and has no letter in two codes, so the lists of
// tailed and two-code letters are empty: no byte takes a tail or a second code, joined or not.
TEST(Doc46Core, NoLetterTakesATailOrASecondCode)
{
    using namespace Code46;
    EXPECT_EQ(0, lpstrVav_He[0]);
    EXPECT_EQ(0, lpstrDoubelChar[0]);
    const int chParagraph = 177;   // written as the line end
    for (int b = 1; b < 256; b++) {
        if (b == chParagraph)
            continue;
        for (int nJoins : { 0, 1 }) {
            Step s = Core46(Bytes({b, ' '}), nJoins);
            EXPECT_EQ(1, s.n) << b;
            EXPECT_LE(s.out.size(), 1u) << b << " joined " << nJoins;
        }
    }
}

TEST(Doc4xDrivers, MarkupKeysAndBackslashes)
{
    // XX takes one byte as it is; the byte after it is converted.
    EXPECT_EQ("\\XX1" + Ch46('1'), Str46("\\XX11"));
    EXPECT_EQ("\\fa12@" + Ch46('1'), Str46("\\fa12@1"));
    EXPECT_EQ("\\PC1@2@3@4@" + Ch46('1'), Str46("\\PC1@2@3@4@1"));
    EXPECT_EQ("\\BE" + Ch46('1'), Str46("\\BE1"));
    // A backslash that starts no key: code 46 copies it with its two bytes everywhere; code 47
    // copies it so in strings and converts it in files.
    EXPECT_EQ("\\QQ" + Ch46('1'), Str46("\\QQ1"));
    EXPECT_EQ("\\QQ" + Ch46('1'), File46("\\QQ1"));
    EXPECT_EQ("\\Q", Str46("\\Q"));
    EXPECT_EQ("\\QQ" + Ch47('1'), Str47("\\QQ1"));
    EXPECT_EQ(Ch47('\\') + Ch47('Q') + Ch47('Q') + Ch47('1'), File47("\\QQ1"));
    EXPECT_EQ("\\FA1@" + Ch47('1'), File47("\\FA1@1"));
    // In code-47 files a letter after "x" stays as it is.
    int letter = Code47::lpstrDobelState[0];
    EXPECT_EQ(Ch47('x') + Out(letter) + Ch47('1'), File47(Bytes({'x', letter, '1'})));
    EXPECT_EQ(Ch47('x') + Ch47(letter) + Ch47('1'), Str47(Bytes({'x', letter, '1'})));
}

TEST(Doc4xDrivers, JoiningStateAcrossSteps)
{
    int j = JoiningLetter(), mark = Code47::lpstrErab[0];
    int d = Pick(Code47::lpstrDobelState, { {}, { j } });
    std::string joined = Out(Code47::lpstrDobelState_Ch[IndexOfChar((LPCSTR)Code47::lpstrDobelState, d)]);
    std::string first = Str47(Bytes({j}));
    EXPECT_EQ(first + joined, Str47(Bytes({j, d})));
    EXPECT_EQ(first + Ch47(mark) + joined, Str47(Bytes({j, mark, d})));  // a mark looks through
    EXPECT_EQ(first + Ch47(' ') + Ch47(d), Str47(Bytes({j, ' ', d})));
    // Each string starts unjoined.
    bPrevJoins = 1;
    EXPECT_EQ(Ch47(d), Str47(Bytes({d})));
    bPrevJoins = 1;
    EXPECT_EQ(Ch46(d), Str46(Bytes({d})));
}

// Text of keys, letters, marks, paragraph ends and line breaks, cut at nSize.
std::string PrintText(size_t nSize)
{
    using namespace Code46;
    std::string unit = "\\FA12@" + Bytes({chLam, lpstrAa[0], lpstrTaZa[0], lpstrErab[0], lpstrErab[1],
                                          lpstrNextChasban[0], ' ', chLam, chLam, achAllahTail[0],
                                          achAllahTail[1], 0xB1, '\r', '\n', lpstrUpErab[0]}) +
                       "\\XX\\\\PP1@2@3@4@5@" + Bytes({lpstrDobelState[2], lpstrDobelState[3], chLam,
                                                        lpstrErab[2], lpstrAa[1], '1', '2'});
    return Repeated(unit, nSize);
}

TEST(Doc4xDrivers, FilesConvertInBlocksAsTheString)
{
    for (size_t nSize : { 0, 999, 1000, 1001, 1039, 1040, 1041, 2000, 3003 }) {
        for (size_t nShift = 0; nShift < 30; nShift += 7) {
            std::string text = std::string(nShift, '1') + PrintText(nSize);
            SCOPED_TRACE(nSize);
            SCOPED_TRACE(nShift);
            EXPECT_EQ(Str46(text), File46(text));
            EXPECT_EQ(Str46(text, 0, 1), File46(text, 0, 1));
            EXPECT_EQ(Str47(text), File47(text));
        }
    }
}

TEST(Doc4xDrivers, ShortReadFailsAndOutputStaysInItsBuffer)
{
    for (int nCode : { 46, 47 }) {
        ShortFile file = { 0, 5000, 1500 };
        FILE* fin = OpenShortFile(&file);
        FILE* fout = tmpfile();
        EXPECT_FALSE(nCode == 46 ? ConvertDoc46File(fin, fout, 0, 0) : ConvertDoc47File(fin, fout));
        EXPECT_GT(ftell(fout), 900);  // what was converted stays
        fclose(fin);
        fclose(fout);
    }
    BOOL bOk = FALSE;
    File46(PrintText(1500), 0, 0, &bOk);
    EXPECT_TRUE(bOk);
    // A destination of known size is never overrun, whatever a step writes.
    std::string text = PrintText(200);
    for (int nSize : { 1, 2, 5, 17, 60 }) {
        std::vector<char> buf(nSize + 8, (char)0x55);
        ConvertDoc46String(text.c_str(), buf.data(), 0, 0, nSize);
        EXPECT_EQ(Str46(text).substr(0, nSize - 1), std::string(buf.data()));
        for (int k = nSize; k < nSize + 8; k++)
            EXPECT_EQ(0x55, (BYTE)buf[k]) << nSize;
    }
    // Through the converter object, sized for the most each code writes.
    EXPECT_EQ(Str46(text), Conv(text, 46));
    EXPECT_EQ(Str47(text), Conv(text, 47));
}

// Seeded random bytes through every driver: nothing is read or written outside the buffers (the
// sanitizer build checks), and files still convert as strings.
TEST(Doc4xDrivers, RandomBytes)
{
    std::mt19937 rng(46);
    std::string text(1 << 16, '\0');
    for (char& c : text)
        c = (char)(rng() % 255 + 1);
    EXPECT_EQ(Str46(text), File46(text));
    EXPECT_EQ(Str46(text, 1, 1), File46(text, 1, 1));
    // Copied as they are, but the paragraph ends (markup aside).
    std::string plain = text;
    std::replace(plain.begin(), plain.end(), '\\', 'a');
    EXPECT_EQ(plain.size() + std::count(plain.begin(), plain.end(), '\xB1'), Str46(plain, 1).size());
    Str47(text);
    File47(text);
    std::string mls(text.size() * 13 + 1, '\0');
    char* pEnd = ConvertDoc28String(text.c_str(), &mls[0], (int)mls.size());
    EXPECT_EQ(strlen(mls.c_str()), size_t(pEnd - mls.c_str()));
    // Zero bytes inside a file are data.
    std::string zeros = text;
    for (size_t i = 0; i < zeros.size(); i += 97)
        zeros[i] = 0;
    BOOL bOk = FALSE;
    File46(zeros, 0, 0, &bOk);
    EXPECT_TRUE(bOk);
    File47(zeros, &bOk);
    EXPECT_TRUE(bOk);
}

} // namespace

} // namespace doc46_test
