// Edit text back to standard text, print text with font switches, format-code text and MLS.
#include "cctest.h"

namespace {

// Byte 234 expands to four bytes, but a byte listed in lpstrAlamat writes nothing, so the
// expansion is checked just for a code that does not list 234.
TEST(EditText, SilentBytesAndTheAllahLigature)
{
    for (int nCode : {76, 77}) {
        SCOPED_TRACE(testing::Message() << "code " << nCode);
        const BYTE* alamat = nCode == 76 ? Code76::lpstrAlamat : Code77::lpstrAlamat;
        // The 'x' behind the sign lets a wrong count of 2 show; at the end of the input the
        // dispatcher would cut it to 1.
        OneCall r = Call(Bytes({alamat[0], 'x'}), nCode);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(1, r.nCount);
        if (!Contains(alamat, 234)) {
            EXPECT_EQ(Bytes({241, 241, 12, 246}), Call(Bytes({234}), nCode).out);
        }
    }
}

TEST(EditText, LamAlefLigaturesWithAndWithoutAMark)
{
    using Code76::lpstrChSet;
    // A byte that either code lists as a sign is left out for both, since a sign writes nothing
    // and would hide the ligature rule.
    for (int b = 136; b <= 143; b++) {
        SCOPED_TRACE(testing::Message() << "byte " << b);
        if (Contains(Code76::lpstrAlamat, b) || Contains(Code77::lpstrAlamat, b))
            continue;
        // Code 76: a mark after the ligature goes between lam and alef; 136 and 137 take 131.
        OneCall r = Call(Bytes({b, 212}), 76);
        EXPECT_EQ(2, r.nCount);
        // With b = 136 the expected bytes are 241, the map entry of 212, and 131; with b = 138
        // they are 241, the entry of 212 and the entry of 138.
        EXPECT_EQ(Out(241) + Out(MapOf(lpstrChSet, 212)) +
                      (b <= 137 ? Out(131) : Out(MapOf(lpstrChSet, b))),
                  r.out);
        EXPECT_EQ(b <= 137 ? Out(MapOf(lpstrChSet, b)) : Out(241) + Out(MapOf(lpstrChSet, b)),
                  Call(Bytes({b, 'x'}), 76).out);
        // Code 77 always splits.
        OneCall r77 = Call(Bytes({b, 215}), 77);
        EXPECT_EQ(2, r77.nCount);
        EXPECT_EQ(Out(241) + Out(MapOf(Code77::lpstrChSet, 215)) + Out(MapOf(Code77::lpstrChSet, b)),
                  r77.out);
        EXPECT_EQ(Out(241) + Out(MapOf(Code77::lpstrChSet, b)), Call(Bytes({b, 'x'}), 77).out);
    }
}

TEST(EnglishText, SymbolsAndTheTwoControlLetters)
{
    struct { int nCode; const BYTE* eng; const BYTE* repl; } codes[] = {
        {76, Code76::lpstrEngSymbol, Code76::lpstrNewSymbol},
        {78, Code78::lpstrEngSymbol, Code78::lpstrNewSymbol},
        {79, Code79::lpstrEngSymbol, Code79::lpstrNewSymbol},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode);
        // Takes the replacement at the index where b stands in the symbol table; a byte not found,
        // and 0, stand for themselves. 28 and 29 go through it because a layout may list them as
        // symbols too, and the letter then follows the replacement.
        auto Sym = [&](int b) {
            int i = IndexOfChar(c.eng, b);
            return b && i >= 0 ? Out(c.repl[i]) : Out(b);
        };
        EXPECT_EQ(Sym(28) + "U", Call(Bytes({28}), c.nCode, 1).out);
        EXPECT_EQ(Sym(29) + "u", Call(Bytes({29}), c.nCode, 1).out);
        EXPECT_EQ(Out(c.repl[0]), Call(Bytes({c.eng[0]}), c.nCode, 1).out);
        int plain = PickByte(33, 126, {{c.eng}, {}});
        EXPECT_EQ(Out(plain), Call(Bytes({plain}), c.nCode, 1).out);
    }
}

// Calls ConvertChar78 directly so that a test can choose the mode. A blank stands before the first
// byte. nPos must lie inside the string: p[1] is then at worst the terminator, but with nPos at
// the end it would lie past it.
std::string Print(const std::string& s, size_t nPos, int nMode, int* pCount = nullptr)
{
    const BYTE* p = (const BYTE*)s.c_str() + nPos;
    char out[CONVOUT_STRING] = "";
    int n = ConvertChar78(nPos ? p[-1] : 32, p[0], p[1], out, 0, nMode);
    if (pCount)
        *pCount = n;
    return out;
}

TEST(PrintText, OperatorsGetFontSwitchesInModeOne)
{
    using namespace Code78;
    for (int k = 0; lpstrOperator[k]; k++) {
        int b = lpstrOperator[k];
        if (b == 192 || Contains(lpstrAlamat, b))
            continue;  // earlier rules
        SCOPED_TRACE(testing::Message() << "operator " << b);
        char expected[40];
        // Operator 212 is printed in font 5 and the others in font 14, with a switch back to font
        // 0 behind. Operator 215 has byte 139 inside the switches as well.
        int nFont = b == 212 ? 5 : 14;
        if (b == 215)
            snprintf(expected, sizeof expected, "\\fa%d@%c%c\\fa0@", nFont, lpstrNewOperator[k], 139);
        else
            snprintf(expected, sizeof expected, "\\fa%d@%c\\fa0@", nFont, lpstrNewOperator[k]);
        EXPECT_EQ(expected, Print(Bytes({b}), 0, 1));
        EXPECT_NE(expected, Print(Bytes({b}), 0, 0));
    }
    // Through the dispatcher the mode is 0.
    int b = lpstrOperator[0];
    EXPECT_EQ(Print(Bytes({b}), 0, 0), Call(Bytes({b}), 78).out);
}

TEST(PrintText, MarksAfterLetters)
{
    using namespace Code78;
    int up = Pick(lpstrUpErab, {{lpstrAlamat, lpstrOperator}, {192}});
    int k = IndexOfChar(lpstrUpErab, up);
    int farUp = Pick(lpstrFarUp, {{lpstrAlamat}, {138, 139}});
    int letter = 214;  // a byte of 211-218 that is no operator in most layouts
    for (int b = 211; b <= 218; b++)
        if (!Contains(lpstrOperator, b) && !Contains(lpstrAlamat, b) && b != 192)
            letter = b;
    int nCount = 0;
    // At the end of the input after an ordinary byte: its map entry.
    EXPECT_EQ(Out(MapOf(lpstrChSet, letter)), Print(Bytes({'x', letter}), 1, 0, &nCount));
    EXPECT_EQ(1, nCount);
    // Before an above-mark, after a letter of lpstrFarUp: the raised mark, both consumed.
    EXPECT_EQ(Out(lpstrFarUpErab[k]), Print(Bytes({farUp, letter, up}), 1, 0, &nCount));
    EXPECT_EQ(2, nCount);
    // Before a below-mark: nothing.
    int down = lpstrDounErab[0];
    // The count of 1 leaves the below-mark to the next call, unlike the above-mark, which was
    // consumed together with the letter.
    EXPECT_EQ("", Print(Bytes({'x', letter, down}), 1, 0, &nCount));
    EXPECT_EQ(1, nCount);
    // The marks themselves after their letters.
    EXPECT_EQ(Out(lpstrFarUpErab[k]), Print(Bytes({farUp, up}), 1, 0));
    int farDoun = Pick(lpstrFarDoun, {{lpstrAlamat}, {}});
    int dk = PickIndex(lpstrDounErab, {{lpstrAlamat, lpstrOperator, lpstrUpErab}, {192}});
    // PickIndex may find no candidate, and a mark from 211 to 218 would meet the rule checked
    // above instead of taking its lowered form.
    if (dk >= 0 && !(lpstrDounErab[dk] >= 211 && lpstrDounErab[dk] <= 218)) {
        EXPECT_EQ(Out(lpstrFarEe[dk]), Print(Bytes({farDoun, lpstrDounErab[dk]}), 1, 0));
    }
    EXPECT_EQ(Out(MapOf(lpstrChSet, 192)) + Out(206), Print(Bytes({192}), 0, 0));
    int t = PickIndex(lpstrTwoChar, {{lpstrAlamat, lpstrOperator, lpstrUpErab, lpstrDounErab}, {192}});
    if (t >= 0 && !(lpstrTwoChar[t] >= 211 && lpstrTwoChar[t] <= 218)) {
        EXPECT_EQ(Out(MapOf(lpstrChSet, lpstrTwoChar[t])) + Out(lpstrNextTwoChar[t]),
                  Print(Bytes({lpstrTwoChar[t]}), 0, 0));
    }
}

TEST(Code79, AmpersandAndQuoteTakeAFollowingByte)
{
    using namespace Code79;
    // The following byte is one of the output: 225 is written behind the map entry although the
    // input holds a single byte.
    EXPECT_EQ(Out(MapOf(lpstrChSet, 38)) + Out(225), Call("&", 79).out);
    EXPECT_EQ(Out(MapOf(lpstrChSet, 39)) + Out(225), Call("'", 79).out);
    EXPECT_EQ(Out(MapOf(lpstrChSet, 'a')), Call("a", 79).out);
    EXPECT_EQ("", Call(Bytes({250}), 79).out);  // beyond the map
}

// Converts at position 0 with code 64. nLastIArg is the state under test: 0 selects the plain
// mapping, and the 1 used below the one through aachEqual.
OneCall Call64(const std::string& s, int nLastIArg)
{
    return CallAt(s, 0, 64, 0, 0, nLastIArg);
}

TEST(FormatCodeText, ArgumentOfTheLastICodeSwitchesTheMapping)
{
    using namespace Code64;
    EXPECT_EQ(Bytes({30}), Call64("&", 0).out);
    EXPECT_EQ(Bytes({31}), Call64("'", 0).out);
    EXPECT_EQ("", Call64(Bytes({lpstrZaed[0]}), 0).out);
    EXPECT_EQ("q", Call64("q", 0).out);
    // Three 8s in a row write 235 yet count 1, so the other two are left to later calls, while 136
    // and 181 merge into 140 and count 2.
    OneCall eights = Call64(Bytes({8, 8, 8}), 0);
    EXPECT_EQ(Bytes({235}), eights.out);
    EXPECT_EQ(1, eights.nCount);
    OneCall pair = Call64(Bytes({136, 181}), 0);
    EXPECT_EQ(Bytes({140}), pair.out);
    EXPECT_EQ(2, pair.nCount);
    // With an argument in force: two bytes from aachEqual, the second one optional.
    for (int b : {(int)'&', (int)'q', 200}) {
        SCOPED_TRACE(b);
        // A 0 in the first row means no output at all, so the second row is not looked at then.
        std::string expected = Out(aachEqual[0][b]) + (aachEqual[0][b] ? Out(aachEqual[1][b]) : "");
        EXPECT_EQ(expected, Call64(Bytes({b}), 1).out);
    }
    int s = lpstrSpecial[0];
    OneCall special = Call64(Bytes({s, 193, 'k'}), 1);
    EXPECT_EQ(3, special.nCount);
    // The special byte becomes 30 or 31 by its first aachEqual entry, 193 leaves no byte of its
    // own, and 'k' is written in the same call, which makes the count 3.
    EXPECT_EQ(Out(aachEqual[0][s] == 173 ? 30 : 31) + Out(MapOf(lpstrNotChsbanV1, 'k')),
              special.out);
}

TEST(FormatCodeText, AllahLigatureAndCountsAtTheEnd)
{
    // The count takes in the 'x' behind the ligature, though it does not show in the output. A 2
    // in between adds 199 after the 135 and raises the count to 3.
    OneCall r = Call64(Bytes({234, 'x'}), 0);
    EXPECT_EQ(Bytes({135, 134, 217, 157}), r.out);
    EXPECT_EQ(2, r.nCount);
    r = Call64(Bytes({234, 2, 'x'}), 0);
    EXPECT_EQ(Bytes({135, 199, 134, 217, 157}), r.out);
    EXPECT_EQ(3, r.nCount);
    // Counts stop at the end of the input.
    EXPECT_EQ(1, Call64(Bytes({234}), 0).nCount);
    EXPECT_EQ(2, Call64(Bytes({234, 2}), 0).nCount);
    EXPECT_EQ(2, Call64(Bytes({Code64::lpstrSpecial[0], 194}), 1).nCount);
}

TEST(Mls, LatinRunCharactersAndLineEnd)
{
    using namespace Code44;
    OneCall r = Call("ab1 \r\n", 44);
    EXPECT_EQ(2, r.nCount);
    EXPECT_EQ("a@b@", r.out);  // attribute 64 after each Latin byte
    // The digit and the blank take the later steps; CR LF after a blank ends an RTL line.
    OneCall crlf = CallAt("ab1 \r\n", 4, 44);
    EXPECT_EQ(2, crlf.nCount);
    EXPECT_EQ(Bytes({128, 65}), crlf.out);
    EXPECT_EQ(Bytes({128, 64}), CallAt(Bytes({'a', 177}), 1, 44).out);
    EXPECT_EQ(Bytes({47, 64}), Call("/", 44).out);
}

TEST(Mls, MarksAndLetters)
{
    using namespace Code44;
    // Two marks in a row make one mark unit.
    int m1 = Pick(lpstrErab, {{}, {2, 22}});
    int m2 = Pick(lpstrErab, {{}, {2, 22, m1}});
    int k1 = IndexOfChar(lpstrErab, m1);
    if (k1 != 15) {
        OneCall r = Call(Bytes({m1, m2}), 44);
        // The unit carries the first mark's byte. The second mark is consumed without one, and a
        // call placed on it writes nothing because a mark stands before it.
        EXPECT_EQ(Bytes({129, 1, lpstrMlsErab[k1]}), r.out);
        EXPECT_EQ(2, r.nCount);
    }
    EXPECT_EQ("", CallAt(Bytes({m1, m2}), 1, 44).out);
    if (Contains(lpstrErab, 2) && Contains(lpstrErab, 22)) {
        EXPECT_EQ(Bytes({129, 1, 64}), Call(Bytes({2, 22}), 44).out);
        EXPECT_EQ(Bytes({129, 1, 64}), Call(Bytes({22, 2}), 44).out);
    }
    OneCall lone = Call(Bytes({m1, 'x'}), 44);
    EXPECT_EQ(Bytes({129, 1, lpstrMlsErab[k1]}), lone.out);
    EXPECT_EQ(1, lone.nCount);
    // A large letter before a letter gets an extension unit; the last letter of the input not.
    int big = Pick(lpstrBigHarf, {{lpstrErab, lpstrAlamat, lpstrA}, {47, 132, 241, 177}});
    if (big > 0 && !(big >= 176 && big <= 225) && !(big >= 63 && big <= 127)) {
        int letter = PickByte(128, 175, {{lpstrErab, lpstrAlamat}, {}});
        EXPECT_EQ(Bytes({MapOf(lpstrChSet, big), 65, 249, 65}), Call(Bytes({big, letter}), 44).out);
        OneCall marked = Call(Bytes({big, m1, letter}), 44);
        // The mark unit takes the place of the letter's attribute 65 and comes before the
        // extension; the count of 2 leaves the next letter to its own call.
        EXPECT_EQ(Bytes({MapOf(lpstrChSet, big), 129, 1, lpstrMlsErab[k1], 249, 65}), marked.out);
        EXPECT_EQ(2, marked.nCount);
        EXPECT_EQ(Bytes({MapOf(lpstrChSet, big), 65}), Call(Bytes({big}), 44).out);
    }
    // Lam and alef make one character.
    if (!Contains(lpstrBigHarf, 241) && !Contains(lpstrErab, 241)) {
        OneCall la = Call(Bytes({241, lpstrA[0], 'x'}), 44);
        EXPECT_EQ(Out(lpstrLa_A[0]) + Out(65), la.out);
        EXPECT_EQ(2, la.nCount);
        OneCall laMark = Call(Bytes({241, lpstrA[0], m1}), 44);
        // A mark behind the pair joins the same call: its unit replaces the attribute, and the
        // count goes from 2 to 3.
        EXPECT_EQ(Bytes({lpstrLa_A[0], 129, 1, lpstrMlsErab[k1]}), laMark.out);
        EXPECT_EQ(3, laMark.nCount);
    }
    if (!Contains(lpstrBigHarf, 132) && !Contains(lpstrErab, 132)) {
        EXPECT_EQ(Bytes({lpstrHamzeh[1], 65}), Call(Bytes({132, lpstrErb[1]}), 44).out);
    }
}

// A Latin run that reaches the end of a block is held until the next block shows whether it goes
// on. The first check compares eight bytes, the four letters with their attributes, and leaves out
// whatever follows them.
TEST(Mls, HeldRunComesOutFirst)
{
    // Continued by the next block: one run.
    EXPECT_EQ("a@b@c@d@", DriveBlocks({"ab", "cd"}, 44).substr(0, 8));
    // Not continued: the held run is written before the next block's text.
    EXPECT_EQ("a@b@" + Bytes({128, 64}), DriveBlocks({"ab", "\r\n"}, 44));
}

TEST(Mls, LongLatinRunNeverPassesTheOutputBuffer)
{
    std::string run(3000, 'q');
    DriveStats stats;
    std::string out = DriveString(run, 44, DriveArgs(), &stats);
    EXPECT_LT(stats.nLongestOut, (size_t)CONVOUT_STRING);
    // Two bytes for each of the 3000 letters: however the run is cut into pieces, none is lost or
    // written twice.
    EXPECT_EQ(6000u, out.size());
}

} // namespace
