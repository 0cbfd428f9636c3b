// Code 49: print markup for fonts 9, 10 and 11 with marks of their own; its core rules, the
// first call's switch, moves, and its string and file drivers.
#include "convtest.h"
#include "ccdocprn.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace print49_test {

namespace {

using namespace Code49;

std::string Tmpl(int g, bool bFont11 = false)
{
    std::string s = "\\FA10@ \\FA9@";
    if (bFont11)
        s[4] = '1';
    s[6] = (char)g;
    return s;
}

std::string Conv49(const std::string& s)
{
    std::string out(s.size() * 22 + 16, '\0');
    ConvertDoc49String(s.c_str(), &out[0]);
    out.resize(strlen(out.c_str()));
    return out;
}

// The conversion without the switch to font 9 that starts it.
std::string Body49(const std::string& s)
{
    std::string out = Conv49(s);
    EXPECT_EQ(0u, out.find("\\FA9@"));
    return out.substr(5);
}

CoreStep Core49(const std::string& s, size_t nPos, int bJoined)
{
    CoreContext c = ContextAt(s, nPos);
    ResetDoc49State();
    BYTE out[24];
    int nMove;
    EXPECT_EQ(0, ConvertDoc49Core(' ', ' ', ' ', 'a', 0, 0, 0, out, &nMove));   // the first call
    EXPECT_EQ("\\FA9@", std::string((const char*)out));
    bPrevJoinsPrn = bJoined;
    CoreStep r;
    r.n = ConvertDoc49Core(c.prev3, c.prev2, c.prev1, c.cur, c.next1, c.next2, c.next3, out, &r.nMove);
    r.out = (const char*)out;
    EXPECT_LE(r.out.size(), 21u);
    return r;
}

TEST(Doc49Core, RulesByCase)
{
    int bmimLast = lpstrBeforBMim[strlen((const char*)lpstrBeforBMim_Ch)];
    const CoreCase cases[] = {
        { "( writes nothing", "(", 0, 0, "", 1, 0 },
        { ") writes the ornament", ")", 0, 0, Tmpl(H4), 1, 0 },
        { "mark 3 after alef", Bytes({ lpstrAlef[0], lpstrErb[3] }), 1, 0, Tmpl(H10), 1, 0 },
        { "near mark after a letter of the left list", Bytes({ lpstrLeftErab[1], lpstrErb[2] }), 1, 0,
          Tmpl(lpstrNewErbNear[2]), 1, 0 },
        { "word ligature after lam", Bytes({ chLam, chLam, lpstrErb[6], chAllahEnd }), 1, 0, Out(lpstrAllah[0]), 3, -1 },
        { "word ligature after lam and mark 1", Bytes({ chLam, lpstrErb[1], chLam, lpstrErb[6], chAllahEnd }), 2, 0,
          Out(lpstrAllah[0]) + Tmpl(H21).substr(0, 12), 3, -13 },
        { "word ligature after lam and mark 7", Bytes({ chLam, lpstrErb[7], chLam, lpstrErb[6], chAllahEnd }), 2, 0,
          Out(lpstrAllah[0]) + "\\FA10@" + Out(H21) + Out(H22) + "\\FA9@", 3, -14 },
        { "lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 0, Out(H26) + Out(lpstrAlefs[1]), 2, 0 },
        { "joined lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 1, Out(H26 + 1) + Out(lpstrAlefs[1]), 2, 0 },
        { "ligature before heh after 1", Bytes({ '1', lpstrBeforHe[0], chHe }), 1, 0,
          Tmpl(lpstrBeforHe_Ch[0], true), 2, -1 },
        { "joined noon ligature draws the mark after noon", Bytes({ '1', lpstrChasbanToNon[0], chNon, lpstrErb[2] }), 1,
          1, Tmpl(lpstrChasbanToNon_Ch[0]) + Out(lpstrNewErbNear[2]), 3, -1 },
        { "ligature before jeem through kasra", Bytes({ '1', lpstrBeforJim[0], lpstrErb[1], chJim }), 1, 0,
          Tmpl(lpstrBeforJim_Ch[0], true) + Out(H2), 3, -1 },
        { "big meem's letter beyond its form table", Bytes({ '1', bmimLast, chBMim }), 1, 0,
          Out(MapOf(lpstrChSet, bmimLast)), 1, -1 },
        { "kaf after 2 before a letter", Bytes({ '2', chKaf, lpstrNextOfKaf[0] }), 1, 1,
          Tmpl(lpstrNextOfKaf_ChA[0], true), 2, -1 },
        // After kaf and "2" any later rule's output replaces the "2".
        { "kaf after 2 before another letter", Bytes({ '2', chKaf, ' ' }), 1, 0, Out(MapOf(lpstrChSet, chKaf)), 1, -1 },
        { "symbol i over a tall letter", Bytes({ lpstrFarUp[0], 'i' }), 1, 0, Out(H40 + 1), 1, 0 },
        { "listed symbol", std::string(1, (char)lpstrSumForm2[0]), 0, 0, Tmpl(lpstrSumF2QP[0]), 1, 0 },
        { "tanwin over a tall letter", Bytes({ lpstrFarUp[0], lpstrTanvin[0] }), 1, 0, Tmpl(lpstrTanvin_Ch[1]), 1, 0 },
        { "lam at the end", Bytes({ chLam }), 0, 0, Out(MapOf(lpstrChSet, chLam)), 1, 0 },
    };
    for (const CoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        CoreStep r = Core49(c.s, c.nPos, c.bJoined);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.n, r.n);
        EXPECT_EQ(c.nMove, r.nMove);
    }
}

// As in code 48, the driver's joining flag gives a two-form letter its joined form after a letter
// that joins it.
TEST(Doc49String, LettersJoinTheLetterBefore)
{
    const int j = JoiningLetter();
    int i = PickIndex(Code46::lpstrDobelState, {{Code46::lpstrTaZa, Code49::lpstrErab, Code49::lpstrAlef}, {Code49::chLam, Code49::chLa, Code49::chKaf, Code49::chBMim, Code49::chMim}});
    ASSERT_GE(i, 0);
    const int x = Code46::lpstrDobelState[i];
    const std::string joined = Out(Code46::lpstrDobelState_Ch[i]), alone = Out(MapOf(Code49::lpstrChSet, x));
    ASSERT_NE(joined, alone);
    ResetDoc49State();
    std::string both = Conv49(Bytes({ j, x }));
    EXPECT_EQ(joined, both.substr(both.size() - joined.size()));
    std::string apart = Conv49(Bytes({ j, ' ', x }));
    EXPECT_EQ(alone, apart.substr(apart.size() - alone.size()));
}

TEST(Doc49String, OrnamentDigitsAndFirstSwitch)
{
    // ")" then "123": the ornament, then three digits from three ranges in font 11, reversed.
    std::string digits = "\\FA11@" + Bytes({ H5 + 3, H6 + 2, H7 + 1 }) + "\\FA9@ ";
    EXPECT_EQ(Tmpl(H4) + digits, Body49(")123"));
    EXPECT_EQ(Tmpl(H4) + "\\FA11@" + Bytes({ H8 + 5, H9 + 4 }) + "\\FA9@ ", Body49(")45"));
    EXPECT_EQ(Tmpl(H4) + Tmpl(H6 + 7, true) + " ", Body49(")7"));
    // Every conversion starts with the switch and without a number mode.
    Conv49(")");
    EXPECT_EQ(Out(MapOf(lpstrChSet, '1')), Body49("1"));
    EXPECT_EQ(0u, Conv49("x").find("\\FA9@"));
}

TEST(Doc49String, MovesNeverBeforeTheStart)
{
    // The word ligature after lam and mark 7 moves back 14 bytes, more than its string wrote:
    // the move stops at the start of the converted text, after the switch.
    std::string s = Bytes({ chLam, lpstrErb[7], chLam, lpstrErb[6], chAllahEnd });
    CoreStep r = Core49(s, 2, 0);
    std::string out = Conv49(s);
    EXPECT_EQ("\\FA9@" + r.out, out);
    // Markup passes, "\Y" centres, "\E" ends the line; a letter after "x" stays as it is.
    EXPECT_EQ("\\FA12@", Body49("\\FA12@"));
    EXPECT_EQ("\\ac" + Body49("d") + "\r\n", Body49("\\Yd\\E"));
    EXPECT_EQ(Body49("x") + "b", Body49("xb"));
    EXPECT_EQ(Conv49(")123d"), Conv(")123d", 49));
}

// A file conversion from the start of a text: the file driver keeps the joining flag of the
// conversion before it, the string driver clears it.
std::string File49(const std::string& in, BOOL* pbOk = nullptr)
{
    bPrevJoinsPrn = 0;
    return DriveFile(in, [](FILE* fin, FILE* fout) { return ConvertDoc49File(fin, fout); }, pbOk);
}

TEST(Doc49File, BlocksConvertAsTheString)
{
    std::string unit = Bytes({ lpstrPerChasban[0], lpstrErb[1], '1', lpstrBeforHe[2], chHe, ' ', '2', chKaf,
                               lpstrNextOfKaf[1], chLam, lpstrErb[1], chLam, lpstrErb[6], chAllahEnd, ')', '4', '5',
                               '(', 'd', 'w', chLam, lpstrAa[0], lpstrLeftErab[0], lpstrErb[7], 0xB1 }) +
                       "\\FA12@\\PC1,2,3,4,";
    for (size_t nSize : { 1, 1000, 1041, 2077, 5003 }) {
        std::string text = Repeated(unit, nSize);
        SCOPED_TRACE(nSize);
        EXPECT_EQ(Conv49(text), File49(text));
    }
    ShortFile file = { 0, 5000, 1500 };
    FILE* fin = OpenShortFile(&file);
    FILE* fout = tmpfile();
    EXPECT_FALSE(ConvertDoc49File(fin, fout));
    fclose(fin);
    fclose(fout);
}

} // namespace

} // namespace print49_test
