// Code 48: print markup for fonts 9 and 10; its core rules, composed marks, positioned numbers,
// output moves, and its string and file drivers.
#include "convtest.h"
#include "ccdocprn.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace print48_test {

namespace {

using namespace Code48;

const std::string TEMPLATE = "\\FA10@ \\FA9@";

std::string Slot(int g)
{
    std::string s = TEMPLATE;
    s[6] = (char)g;
    return s;
}

std::string Marks(int a, int b)
{
    BYTE out[8];
    ComposeDoc48Marks(a, b, out);
    return (const char*)out;
}

CoreStep Core48(const std::string& s, size_t nPos, int bJoined)
{
    CoreContext c = ContextAt(s, nPos);
    bPrevJoinsPrn = bJoined;
    BYTE out[24];
    CoreStep r;
    int nLen = 0;
    r.n = ConvertDoc48Core(c.prev3, c.prev2, c.prev1, c.cur, c.next1, c.next2, c.next3, out, &r.nMove, &nLen);
    r.out = nLen ? std::string((const char*)out, nLen) : std::string((const char*)out);
    return r;
}

std::string Conv48(const std::string& s)
{
    std::string out(s.size() * 22 + 16, '\0');
    int n = ConvertDoc48String(s.c_str(), &out[0]);
    out.resize(n);
    return out;
}

TEST(Doc48Marks, ComposedOverTheCarrier)
{
    struct
    {
        int a, b;
        std::string out;
    } cases[] = {
        { -1, -1, "" },
        { 2, -1, Out(lpstrNewErb[2]) },
        { -1, 3, Out(G11) + Out(lpstrNewErb[3]) },
        { 2, 3, Out(lpstrNewErb[2]) + Out(lpstrNewErb[3]) },
        { 9, -1, Out(lpstrNewErb[9]) + Out(G11) + Out(G25) },
        { 1, 12, Out(lpstrNewErb[1]) + Out(lpstrNewErb[12]) + Out(G11) + Out(G36) },
        { -1, 9, Out(G11) + Out(lpstrNewErb[9]) + Out(G11) + Out(G25) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a * 100 + c.b);
        EXPECT_EQ(c.out, Marks(c.a, c.b));
    }
}

TEST(Doc48Core, RulesByCase)
{
    int bmimLast = lpstrBeforBMim[strlen((const char*)lpstrBeforBMim_Ch)];
    const CoreCase cases[] = {
        { "( writes nothing", "(", 0, 0, "", 1, 0 },
        { ") opens font 10 with the ornament", ")", 0, 0, "\\FA10@" + Out(G10), 1, 0 },
        { "ligature before heh after 1", Bytes({ '1', lpstrBeforHe[0], chHe }), 1, 0, Slot(lpstrBeforHe_Ch[0]), 2, -1 },
        { "joined ligature before heh", Bytes({ '1', lpstrBeforHe[0], chHe }), 1, 1, Slot(lpstrBeforHe_Ch[11]), 2, -1 },
        { "ligature before heh through a mark", Bytes({ '1', lpstrBeforHe[0], lpstrErb[2], chHe }), 1, 0,
          Slot(lpstrBeforHe_Ch[0]) + Marks(2, -1), 3, -1 },
        { "ligature before heh without the 1", Bytes({ lpstrBeforHe[0], chHe }), 0, 0,
          Out(MapOf(lpstrChSet, lpstrBeforHe[0])), 1, 0 },
        // The big meem's form table is one short: its last letter keeps a blank slot.
        { "letter beyond the form table", Bytes({ '1', bmimLast, chBMim }), 1, 0, Slot(' '), 2, -1 },
        { "word ligature after lam", Bytes({ chLam, chLam, lpstrErb[8], chAllahEnd }), 1, 0, Out(lpstrAllah[0]), 3, -1 },
        { "word ligature after lam and mark 9", Bytes({ chLam, lpstrErb[9], chLam, lpstrErb[8], chAllahEnd }), 2, 0,
          Out(lpstrAllah[0]) + Marks(9, -1), 3, -3 },
        { "word ligature after lam and mark 1", Bytes({ chLam, lpstrErb[1], chLam, lpstrErb[8], chAllahEnd }), 2, 0,
          Out(lpstrAllah[0]) + Marks(1, -1), 3, -2 },
        { "lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 0, Out(chLaBase + 2), 2, 0 },
        { "joined lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 1, Out(chLaBase + 3), 2, 0 },
        { "lam-alef of the first alef", Bytes({ chLam, lpstrAa[0] }), 0, 0, Out(chLaBase) + Out(G6), 2, 0 },
        { "lam-alef with a mark after", Bytes({ chLam, lpstrAa[1], lpstrErb[2] }), 0, 0,
          Out(chLaBase + 2) + Marks(-1, 2), 3, 0 },
        { "lam-alef sign takes only marks", Bytes({ chLa, lpstrAa[1] }), 0, 0, Out(chLaBase), 1, 0 },
        { "kaf after 1", Bytes({ '1', chKaf }), 1, 0, Slot(G30), 1, -1 },
        { "joined kaf after 1", Bytes({ '1', chKaf }), 1, 1, Slot(G30 + 1), 1, -1 },
        { "kaf after 2 before a letter", Bytes({ '2', chKaf, lpstrChasbanToKaf[1] }), 1, 1,
          Slot(lpstrChasbanToKaf_ChB[1]), 2, -1 },
        { "mark 9 alone", Bytes({ lpstrErb[9] }), 0, 0, Out(G21) + Out(G25), 1, 0 },
        { "symbol of font 9", "d", 0, 0, Out(G13), 1, 0 },
        { "joined f", "f", 0, 1, Out(G16 - 1) + Out(G1), 1, 0 },
        { "symbol of font 10", std::string(1, (char)lpstrSumForm2[0]), 0, 0, Slot(lpstrSumF2QP[0]), 1, 0 },
        { "w before a blank", "w ", 0, 0, Slot(G26), 1, 0 },
        { "digit without an ornament", "5", 0, 0, Out(MapOf(lpstrChSet, '5')), 1, 0 },
        { "lam at the end", Bytes({ chLam }), 0, 0, Out(MapOf(lpstrChSet, chLam)), 1, 0 },
    };
    for (const CoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDoc48State();
        CoreStep r = Core48(c.s, c.nPos, c.bJoined);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.n, r.n);
        EXPECT_EQ(c.nMove, r.nMove);
    }
}

// The driver keeps the joining flag from the letters it converts: a two-form letter after a letter
// that joins it takes its joined form, after a blank its own.
TEST(Doc48String, LettersJoinTheLetterBefore)
{
    const int j = JoiningLetter();
    int i = PickIndex(Code48Char::lpstrDobelState, {{Code48Char::lpstrTaZa, lpstrAlef, lpstrErab}, {chLam, chLa, chKaf, chBMim}});
    ASSERT_GE(i, 0);
    const int x = Code48Char::lpstrDobelState[i];
    const std::string joined = Out(Code48Char::lpstrDobelState_Ch[i]), alone = Out(MapOf(lpstrChSet, x));
    ASSERT_NE(joined, alone);
    std::string both = Conv48(Bytes({ j, x }));
    EXPECT_EQ(joined, both.substr(both.size() - joined.size()));
    EXPECT_EQ(alone, Conv48(Bytes({ ' ', x })).substr(1));
    // The blank and the ZWNJ break the joining.
    for (int b : { (int)DocPrn::lpstrPrnBreak[0], (int)DocPrn::lpstrPrnBreak[1] }) {
        std::string s = Conv48(Bytes({ j, b, x }));
        EXPECT_EQ(alone, s.substr(s.size() - alone.size())) << b;
    }
}

TEST(Doc48String, NumbersAfterTheOrnament)
{
    std::string orn = "\\FA10@" + Out(G10);
    struct
    {
        std::string in, value, digits;
    } cases[] = {
        { ")12", Bytes({ 0x0C, 0x03, 0, 0 }), Bytes({ chDigitBase + 1, chDigitBase + 2 }) },
        { ")123", Bytes({ 0x64, 0x03, 0, 0 }), Bytes({ chDigitBase + 1, chDigitBase + 2, chDigitBase + 3 }) },
        { ")7", Bytes({ 0xB2, 0x02, 0, 0 }), Bytes({ chDigitBase + 7 }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out = Conv48(c.in);
        EXPECT_EQ(orn + "\\PP\\LM" + c.value + c.digits + "\\PP\\FA9@", out);
        EXPECT_EQ(orn.size() + 18 + c.digits.size(), out.size());
    }
    // The mode ends with the number, and with the conversion.
    EXPECT_EQ(Out(MapOf(lpstrChSet, '4')), Conv48(")1234").substr(Conv48(")123").size()));
    Conv48(")");
    EXPECT_EQ(Out(MapOf(lpstrChSet, '1')), Conv48("1"));
    EXPECT_EQ(0u, Conv48("").size());
}

TEST(Doc48String, MovesAndMarkup)
{
    // The ligature replaces the glyph written for the "1".
    EXPECT_EQ(Slot(lpstrBeforHe_Ch[0]), Conv48(Bytes({ '1', lpstrBeforHe[0], chHe })));
    // The word ligature after lam and mark 9 takes back the three glyphs written before it.
    EXPECT_EQ(Out(lpstrAllah[0]) + Marks(9, -1), Conv48(Bytes({ chLam, lpstrErb[9], chLam, lpstrErb[8], chAllahEnd })));
    // Keys pass unchanged; "\Y" centres and "\E" ends the line unless a paragraph ends there.
    EXPECT_EQ("\\FA12@" + Conv48("d"), Conv48("\\FA12@d"));
    EXPECT_EQ("\\ac" + Conv48("d") + "\r\n" + Conv48("d"), Conv48("\\Yd\\Ed"));
    std::string tail = Conv48("\r\n\xB1");
    EXPECT_EQ("\\ac" + Conv48("d") + tail, Conv48("\\Yd\\E\r\n\xB1"));
    // Outside a centred block "\E" is converted like any text.
    EXPECT_NE(std::string::npos, Conv48("\\E").find(Out(MapOf(lpstrChSet, 'E'))));
}

// A file conversion from the start of a text: the file driver keeps the joining flag of the
// conversion before it, the string driver clears it.
std::string File48(const std::string& in, BOOL* pbOk = nullptr)
{
    bPrevJoinsPrn = 0;
    return DriveFile(in, [](FILE* fin, FILE* fout) { return ConvertDoc48File(fin, fout, NULL); }, pbOk);
}

std::string MixedText48(size_t nSize)
{
    std::string unit = Bytes({ lpstrPerChasban[0], lpstrErb[1], '1', lpstrBeforHe[2], chHe, ' ', '1', chKaf, chLam,
                               lpstrErb[9], chLam, lpstrErb[8], chAllahEnd, ')', '4', '5', '(', 'd', 'w', chLam,
                               lpstrAa[0], '2', chKaf, lpstrChasbanToKaf[0], lpstrErb[5], 0xB1 }) +
                       "\\FA12@\\PC1,2,3,4,\\Ydd\\E";
    return Repeated(unit, nSize);
}

TEST(Doc48File, BlocksConvertAsTheString)
{
    EXPECT_EQ("\\FA0@", File48(""));
    for (size_t nSize : { 1, 999, 1000, 1001, 1040, 1041, 2077, 5003 }) {
        for (size_t nShift = 0; nShift < 30; nShift += 7) {
            std::string text = std::string(nShift, 'x') + MixedText48(nSize);
            SCOPED_TRACE(nSize);
            SCOPED_TRACE(nShift);
            // Files close a centred block without a line break.
            std::string expected = Conv48(text);
            for (size_t at; (at = expected.find("\r\n")) != std::string::npos;)
                expected.erase(at, 2);
            std::string got = File48(text);
            for (size_t at; (at = got.find("\r\n")) != std::string::npos;)
                got.erase(at, 2);
            EXPECT_EQ("\\FA0@" + expected, got);
        }
    }
}

TEST(Doc48File, VerbatimBlocksAndShortReads)
{
    EXPECT_EQ("\\FA0@" + Conv48("d") + "abc" + Conv48("d"), File48("d\\[abc\\]d"));
    ShortFile file = { 0, 5000, 1500 };
    FILE* fin = OpenShortFile(&file);
    FILE* fout = tmpfile();
    EXPECT_FALSE(ConvertDoc48File(fin, fout, NULL));
    EXPECT_GT(ftell(fout), 900);
    fclose(fin);
    fclose(fout);
}

} // namespace

} // namespace print48_test
