// Code 50: the view's glyphs with a second glyph set in "\i" 1 ... "\E" spans; its core rules,
// kept state, output moves, string and file drivers with the paragraph index.
#include "convtest.h"
#include "ccdocprn.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace print50_test {

namespace {

using namespace Code50;

const std::string OPEN = "\\i\x01", CLOSE = "\\E";

std::string Span(std::initializer_list<int> glyphs)
{
    std::string s = OPEN;
    for (int g : glyphs)
        s += Out(g);
    return s + CLOSE;
}

// One core call at position nPos of s, with the joining state given.
CoreStep Core50(const std::string& s, size_t nPos, int bJoined)
{
    CoreContext c = ContextAt(s, nPos);
    bDoc50Flag = (BYTE)bJoined;
    BYTE out[20];
    CoreStep r;
    r.n = ConvertDoc50Core(c.prev3, c.prev2, c.prev1, c.cur, c.next1, c.next2, c.next3, out, &r.nMove);
    r.out = (const char*)out;
    return r;
}

std::string Conv50(const std::string& s)
{
    std::string out(s.size() * 10 + 16, '\0');
    ConvertDoc50String(s.c_str(), &out[0]);
    out.resize(strlen(out.c_str()));
    return out;
}

TEST(Doc50Core, RulesByCase)
{
    int beh = Pick(lpstrPerChasban, { { lpstrNotNextChasban, lpstrDoubelState, lpstrFormat1 }, {} });
    int reIndex = 0, reNoForm = (int)strlen((const char*)lpstrNotChasbanToRe);
    int lateRe = lpstrPrevRe[reNoForm];
    const CoreCase cases[] = {
        { "( closes the span", "(", 0, 0, Out(chParenEnd) + CLOSE, 1, 0 },
        { ") opens it", ")", 0, 0, OPEN, 1, 0 },
        { "word ligature after lam", Bytes({ chLam, chLam, 0x0C, chAllahEnd }), 1, 0,
          Out(chAllah0) + Out(chAllah1), 3, -1 },
        { "word ligature after lam and kasra", Bytes({ chLam, 0x02, chLam, 0x0C, chAllahEnd }), 2, 0,
          Out(chAllah0) + Out(chAllahKasra) + Out(chAllah1), 3, -2 },
        { "joined word ligature", Bytes({ beh, chLam, chLam, 0x0C, chAllahEnd }), 2, 1,
          Span({ chAllahJoined0, chAllahJoined1 }), 3, -1 },
        { "joined word ligature after a blank is not joined", Bytes({ ' ', chLam, chLam, 0x0C, chAllahEnd }), 2, 1,
          Out(chAllah0) + Out(chAllah1), 3, -1 },
        { "kaf after 1", Bytes({ '1', chKaf }), 1, 0, Span({ chKafOne }), 1, -1 },
        { "joined kaf after 1", Bytes({ '1', chKaf }), 1, 1, Span({ chKafOneJoined }), 1, -1 },
        { "big meem after 2", Bytes({ '2', chBMim }), 1, 0, Span({ chBMimTwo }), 1, -1 },
        { "letter before reh after 1", Bytes({ '1', lpstrPrevRe[reIndex], chRe }), 1, 0,
          Span({ lpstrNotChasbanToRe[reIndex] }), 2, -1 },
        { "joined letter before reh", Bytes({ '1', lpstrPrevRe[reIndex], chRe }), 1, 1,
          Span({ lpstrChasbanToRe[reIndex] }), 2, -1 },
        { "letter before reh through a mark", Bytes({ '1', lpstrPrevRe[reIndex], lpstrErb[3], chRe }), 1, 1,
          Span({ lpstrChasbanToRe[reIndex], MapOf(lpstrChSet, lpstrErb[3]) }), 3, -1 },
        // A letter beyond the short form table has no form: the move stays, the base map writes.
        { "letter without a form before reh", Bytes({ '1', lateRe, chRe }), 1, 0,
          Out(MapOf(lpstrChSet, lateRe)), 1, -1 },
        { "lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 0, Out(lpstrLa_A[1]), 2, 0 },
        { "joined lam-alef", Bytes({ chLam, lpstrAa[1] }), 0, 1, Out(lpstrLa_A[5]), 2, 0 },
        { "lam, mark, alef", Bytes({ chLam, lpstrErb[2], lpstrAa[0] }), 0, 0,
          Out(lpstrLa_A[0]) + Out(lpstrViwErb[2]), 3, 0 },
        { "lam, mark, alef and a", Bytes({ chLam, lpstrErb[2], lpstrAa[0], 'a' }), 0, 1,
          Span({ chLamMarkAJoined }) + Out(lpstrViwErb[2]), 4, 0 },
        { "symbol in the second set", "c", 0, 0, Span({ chSymC }), 1, 0 },
        { "symbol of the view", "m", 0, 0, Out(chSymM), 1, 0 },
        { "listed symbol", std::string(1, (char)lpstrSumForm2[0]), 0, 0, Span({ lpstrSumF2Viw[0] }), 1, 0 },
        { "template symbol", Bytes({ 0x82 }), 0, 0, Bytes({ '\\', 'i', 1, 0x45, '\\', 'E' }), 1, 0 },
        { "doubling mark", Bytes({ lpstrTashdid[1] }), 0, 0, Out(chTashdid) + Out(lpstrEe[1]), 1, 0 },
        { "tanwin", Bytes({ lpstrTanvinErb[0] }), 0, 0, Span({ lpstrTanvinViwErb[0] }), 1, 0 },
        { "digit outside parentheses", "7", 0, 0, Out(MapOf(lpstrChSet, '7')), 1, 0 },
        { "lam at the end consumes one", Bytes({ chLam }), 0, 0, Out(MapOf(lpstrChSet, chLam)), 1, 0 },
        { "lam and a mark at the end", Bytes({ chLam, lpstrErb[2] }), 0, 0, Out(MapOf(lpstrChSet, chLam)), 1, 0 },
    };
    for (const CoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDoc50State();
        CoreStep r = Core50(c.s, c.nPos, c.bJoined);
        EXPECT_EQ(c.out, r.out);
        EXPECT_EQ(c.n, r.n);
        EXPECT_EQ(c.nMove, r.nMove);
        EXPECT_LE(r.out.size(), 9u);
    }
}

TEST(Doc50String, ParenthesesDigitsAndMoves)
{
    // ")" digits "(": the span opens, digits take their second forms, the glyph and "\E" close.
    EXPECT_EQ(OPEN + Out(lpstrNewAdad[1]) + Out(lpstrNewAdad[2]) + Out(chParenEnd) + CLOSE, Conv50(")12("));
    // "1", a letter of the reh list and reh: the span replaces the glyph written for the "1".
    EXPECT_EQ(Span({ lpstrNotChasbanToRe[0] }), Conv50(Bytes({ '1', lpstrPrevRe[0], chRe })));
    // A format code is copied whole, and a move never reaches into it... but does replace the 1.
    EXPECT_EQ("\\L" + Span({ chKafOne }), Conv50(Bytes({ '\\', 'L', '1', chKaf })));
    EXPECT_EQ("", Conv50(""));
    // The converter object hands code 50 to this driver.
    std::string text = Bytes({ '1', chKaf, ')', '3', '(', 'c' });
    EXPECT_EQ(Conv50(text), Conv(text, 50));
}

TEST(Doc50String, JoiningThroughMarks)
{
    int joins = Pick(lpstrPerChasban, { { lpstrNotNextChasban, lpstrDoubelState, lpstrFormat1, lpstrTaZa }, {} });
    int stops = lpstrNotNextChasban[0];
    int mark = Pick(lpstrErb, { { lpstrTanvinErb, lpstrTashdid }, {} });
    int i = PickIndex(lpstrDoubelState, { { lpstrFormat1, lpstrFormat2, lpstrPrevRe, lpstrPrevYe }, {} });
    ASSERT_GT(joins, 0);
    ASSERT_GT(stops, 0);
    ASSERT_GE(i, 0);
    int letter = lpstrDoubelState[i];
    std::string joined = Conv50(Bytes({ joins, mark, letter }));
    EXPECT_EQ(Out(lpstrDoubelState_Ch[i]), joined.substr(joined.size() - 1));
    std::string free = Conv50(Bytes({ stops, letter }));
    EXPECT_EQ(Out(MapOf(lpstrChSet, letter)), free.substr(free.size() - 1));
    // The flag starts cleared in every conversion.
    EXPECT_EQ(Out(MapOf(lpstrChSet, letter)), Conv50(Bytes({ letter })));
}

TEST(Doc50String, EachConversionStartsAfresh)
{
    // An open parenthesis span and the history do not leak into the next conversion.
    std::string first = Conv50("12");
    Conv50(")");
    EXPECT_EQ(first, Conv50("12"));
    EXPECT_EQ(Conv50(Bytes({ chLam, 0x02, chLam, 0x0C, chAllahEnd })),
              Conv50(Bytes({ chLam, 0x02, chLam, 0x0C, chAllahEnd })));
}

TEST(Doc50String, BoundedDestination)
{
    char achOut[8];
    memset(achOut, 'x', sizeof achOut);
    ConvertDoc50String("ccc", achOut, sizeof achOut);
    // One span of six bytes fits, the second does not; the zero ends what fitted.
    EXPECT_EQ(Span({ chSymC }), std::string(achOut));
}

std::string File50(const std::string& in, int nParagOpt, BOOL* pbOk = nullptr)
{
    return DriveFile(in, [&](FILE* fin, FILE* fout) { return ConvertDoc50File(fin, fout, nParagOpt, NULL); }, pbOk);
}

// Letters, marks, pairs after "1" and "2", symbols, parentheses and format codes.
std::string MixedText50(size_t nSize)
{
    int joins = lpstrPerChasban[0];
    std::string unit = Bytes({ joins, lpstrErb[1], lpstrDoubelState[3], '1', lpstrPrevRe[1], chRe, ' ', '1', chKaf,
                               chLam, 0x02, chLam, 0x0C, chAllahEnd, '2', chBMim, ')', '4', '5', '(', 'c', 'f', chLam,
                               lpstrAa[0], '2', chKaf, lpstrPrevKaf[0], lpstrErb[5] }) +
                       "\\M\\001\\002\\003\\004 \\b12345678";
    return Repeated(unit, nSize);
}

TEST(Doc50File, BlocksConvertAsTheString)
{
    for (size_t nSize : { 1, 999, 1000, 1001, 1040, 1041, 2077, 5003 }) {
        for (size_t nShift = 0; nShift < 30; nShift += 7) {
            std::string text = std::string(nShift, 'x') + MixedText50(nSize);
            SCOPED_TRACE(nSize);
            SCOPED_TRACE(nShift);
            EXPECT_EQ(Conv50(text), File50(text, 0));
        }
    }
}

TEST(Doc50File, ParagraphIndex)
{
    EXPECT_EQ(Bytes({ 0, 0, 0, 0 }), File50("", 1));
    // "ab" mark "cd": one entry {10, 2}; "cd" is written after it without an entry.
    std::string ab = Conv50("34"), cd = Conv50("56");
    ASSERT_EQ(2u, ab.size());
    EXPECT_EQ(Bytes({ 1, 0, 2, 0, 10, 0, 0, 0, 2, 0 }) + ab + cd, File50("34\xB1" "56", 1));
    // A move stays inside its paragraph and shortens its length: "1" kaf is one span. The
    // joining flag runs on over the mark.
    std::string kaf = Span({ chKafOne }), kafJoined = Span({ chKafOneJoined });
    std::string out = File50(Bytes({ '1', chKaf, 0xB1, '1', chKaf, 0xB1 }), 1);
    EXPECT_EQ(Bytes({ 2, 0, (int)kaf.size(), 0, 16, 0, 0, 0, (int)kaf.size(), 0, 16 + (int)kaf.size(), 0, 0, 0,
                      (int)kaf.size(), 0 }) + kaf + kafJoined, out);
    EXPECT_EQ(2, [] {
        FILE* f = tmpfile();
        fwrite("a\xB1" "b\xB1", 1, 4, f);
        rewind(f);
        int n = CountDoc50Paragraphs(f);
        fclose(f);
        return n;
    }());
}

TEST(Doc50File, ShortReadFails)
{
    ShortFile file = { 0, 5000, 1500 };
    FILE* fin = OpenShortFile(&file);
    FILE* fout = tmpfile();
    EXPECT_FALSE(ConvertDoc50File(fin, fout, 0, NULL));
    EXPECT_GT(ftell(fout), 900);
    fclose(fin);
    fclose(fout);
}

} // namespace

} // namespace print50_test
