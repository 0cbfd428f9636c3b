// Invariants of the encoding chart and of the tables generated from it: the codes the rules fix,
// the round trips between the encodings, and the code arithmetic the typing rules rely on.
#include <windows.h>

#include "chart.h"
#include "zelk_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

using chart::Chart;
using chart::Form;
using chart::Row;

namespace {

const Chart& TheChart()
{
    static Chart chart;
    static bool bLoaded = false;
    if (!bLoaded) {
        std::string strErrors;
        bLoaded = chart.Load(ZELK_CHART_FILE, &strErrors);
        EXPECT_TRUE(bLoaded) << strErrors;
    }
    return chart;
}

bool In(const BYTE* list, int c)
{
    return c != 0 && std::strchr(reinterpret_cast<const char*>(list), c) != nullptr;
}

int IndexIn(const BYTE* list, int c)
{
    const char* p = std::strchr(reinterpret_cast<const char*>(list), c);
    return p ? int(p - reinterpret_cast<const char*>(list)) : -1;
}

const Row& RowOfGlyph(int c)
{
    return TheChart().Rows()[size_t(TheChart().RowOfE1(c))];
}

Form FormOfGlyph(int c)
{
    const Row& r = RowOfGlyph(c);
    for (int f = 0; f < 4; ++f)
        if (r.E1Form(Form(f)) == c)
            return Form(f);
    return chart::Iso;
}

} // namespace

TEST(EncodingChart, LoadsWithEveryFixedCode)
{
    const Chart& chart = TheChart();
    // A few of the fixed codes, seen through the generated tables.
    EXPECT_EQ(240, Code52::lpstrDobelState[IndexIn(Code52::lpstrDobelState, 240)]);
    EXPECT_EQ(241, Code52::chLam);
    EXPECT_EQ(chart.Get("lam").E1Form(chart::Ini), 135);
    EXPECT_EQ(chart.Get("allah").e1, 234);
    for (int c : { 0, 8, 9, 10, 13, 92, 251, 255 })
        EXPECT_LT(chart.RowOfE1(c), 0) << "code " << c;
}

TEST(EncodingChart, ChartBreakingAFixedCodeIsRefused)
{
    struct Case { const char* from; const char* to; const char* complaint; };
    const Case cases[] = {
        { "lam\tL\t0644\tD\t242/242/241/241", "lam\tL\t0644\tD\t242/242/243/243", "E0 pin: lam" },   // lam's connecting code
        { "shadda\tM\t0651\tT\t11\t197", "shadda\tM\t0651\tT\t11\t199", "shadda: E1 mark 199" },   // an above mark at a below code
        { "digit_3\tD\t06F3\tU\t51\t18", "digit_3\tD\t06F3\tU\t51\t92", "92 is never a glyph" },
        { "digit_3\tD\t06F3\tU\t51\t18", "digit_3\tD\t06F3\tU\t51\t19", "E1 code 19 used by" },   // two digits on one glyph
    };
    std::ifstream in(ZELK_CHART_FILE);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        std::string broken = text;
        size_t at = broken.find(c.from);
        ASSERT_NE(std::string::npos, at);
        broken.replace(at, std::strlen(c.from), c.to);
        const std::string path = testing::TempDir() + "broken_chart_" + std::to_string(getpid()) + ".tsv";
        std::ofstream(path) << broken;
        Chart chart;
        std::string strErrors;
        EXPECT_FALSE(chart.Load(path, &strErrors));
        EXPECT_NE(std::string::npos, strErrors.find(c.complaint)) << strErrors;
        std::remove(path.c_str());
    }
}

// Windows-1256 letters come back unchanged through codes 1 and 38, in every form code 1 gives.
TEST(EncodingChart, CodePage1256RoundTripsItsLetters)
{
    const Chart& chart = TheChart();
    int nLetters = 0;
    for (const Row& r : chart.Rows()) {
        // Code 1's map ends at 250; the bytes it drops do not come back.
        if (r.cp1256 < 128 || r.cp1256 > 250 || In(Code01::lpstrAlaem, r.cp1256))
            continue;
        SCOPED_TRACE(r.name);
        int e0 = Code01::lpstrChSet[r.cp1256];
        ASSERT_NE(0, e0);
        EXPECT_EQ(r.cp1256, Code38::lpstrChSet[e0]);
        int i = IndexIn(Code01::lpstrDoubleState, r.cp1256);
        if (i >= 0) {
            EXPECT_EQ(r.cp1256, Code38::lpstrChSet[Code01::lpstrDobelState_Ch[i]]);
        }
        i = IndexIn(Code01::lpstrFourState, r.cp1256);
        for (int k = 0; i >= 0 && k < 3; ++k)
            EXPECT_EQ(r.cp1256, Code38::lpstrChSet[Code01::lpstrFourState_Ch[3 * i + k]]);
        i = IndexIn(Code01::lpstrA, r.cp1256);
        if (i >= 0) {
            EXPECT_EQ(r.cp1256, Code38::lpstrChSet[Code01::lpstrA_Ch[i]]);
        }
        nLetters += r.kind == 'L';
    }
    EXPECT_GE(nLetters, 40);
    // Lam-alef leaves as lam and alef.
    EXPECT_EQ(0xC7, Code38::lpstrChSet[240]);
}

// What codes 76 and 77 write for one glyph of edit text: lam-alef glyphs come back as lam (241)
// and the alef joined to it, except that code 76 writes the map entry alone for 136 and 137.
std::vector<int> BackToText(const BYTE* map, int g, bool b76)
{
    if (g >= 136 && g <= 143 && !(b76 && g <= 137))
        return { 241, map[g] };
    return { map[g] };
}

// The text encoding shaped by code 52 and read back by codes 76 and 77 gives the same codes; the
// lam-alef code 240 comes back spelled as lam and joined alef.
TEST(EncodingChart, TextGlyphTextRoundTrip)
{
    const Chart& chart = TheChart();
    const std::vector<int> lamAlef = { 241, chart.Get("alef").e0[chart::Fin] };
    for (int c = 1; c < 256; ++c) {
        int r = chart.RowOfE0(c);
        if (r < 0)
            continue;
        const Row& row = chart.Rows()[size_t(r)];
        if (!row.fold.empty() || row.kind == 'Z' || c == 9 || c == 10 || c == 13)
            continue;   // folded letters and controls are the documented one-way cases
        SCOPED_TRACE(row.name + " " + std::to_string(c));
        const std::vector<int> expected = c == 240 ? lamAlef : std::vector<int> { c };
        int i = IndexIn(Code52::lpstrDobelState, c);
        for (int g : { int(Code52::lpstrChSet[c]), i >= 0 ? int(Code52::lpstrDobelState_Ch[i]) : 0 }) {
            if (!g)
                continue;
            EXPECT_EQ(expected, BackToText(Code76::lpstrChSet, g, true));
            EXPECT_EQ(expected, BackToText(Code77::lpstrChSet, g, false));
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Code52::lpstrLa_A[i] + 1, Code52::lpstrLa_A[4 + i]) << "ligature " << i;
    // The two entries in which codes 76 and 77 differ.
    int nDiffer = 0;
    for (int g = 0; g < 252; ++g)
        nDiffer += Code76::lpstrChSet[g] != Code77::lpstrChSet[g];
    EXPECT_EQ(2, nDiffer);
}

TEST(EncodingChart, MarkClassesAreTheChartsAboveAndBelowMarks)
{
    // Marks drawn under the letter, by their Unicode character.
    const std::set<uint32_t> below = { 0x0650, 0x064D, 0x0655, 0x0656, 0x06E3, 0x06ED, 0x06EA, 0x065C };
    const Chart& chart = TheChart();
    int nMarks = 0;
    for (const Row& r : chart.Rows()) {
        if (r.kind != 'M')
            continue;
        SCOPED_TRACE(r.name);
        bool bBelow = below.count(r.ucs.back()) > 0;
        if (r.e1 >= 0) {
            int k = chart::MarkClassE1(r.e1);
            EXPECT_EQ(bBelow, k == 2 || k == 4);
            EXPECT_EQ(r.ucs.size() > 1, k >= 3) << "combined marks take classes 3 and 4";
            ++nMarks;
        }
        int q = chart::MarkClassE1Q(r.e1q.at(0));
        EXPECT_EQ(bBelow, q == 2 || q == 4);
    }
    EXPECT_EQ(29, nMarks);
}

// The typing rules move between forms by adding and subtracting; the lists must agree with it.
TEST(EncodingChart, TypingListsFollowTheCodeArithmetic)
{
    using namespace CCFarsiTables;
    for (const BYTE* p = lpstrJ; *p; ++p) {
        int c = *p;
        int unjoined = In(lpstrK, c) ? (c == 248 ? 91 : c - 1) : c - 3;
        SCOPED_TRACE(c);
        EXPECT_EQ(&RowOfGlyph(c), &RowOfGlyph(unjoined));
        Form f = FormOfGlyph(unjoined);
        EXPECT_TRUE(f == chart::Iso || f == chart::Fin);
    }
    for (const BYTE* p = lpstrM; *p; ++p) {
        EXPECT_EQ(&RowOfGlyph(*p), &RowOfGlyph(*p - 1)) << int(*p);
        EXPECT_EQ(chart::Fin, FormOfGlyph(*p));
    }
    for (const BYTE* list : { lpstrN1, lpstrN2 })
        for (const BYTE* p = list; *p; ++p) {
            EXPECT_EQ(chart::Fin, FormOfGlyph(*p + 1)) << int(*p);
            EXPECT_EQ(&RowOfGlyph(*p), &RowOfGlyph(*p + 1));
        }
    for (const BYTE* p = lpstrS2; *p; ++p)
        EXPECT_EQ(chart::Iso, FormOfGlyph(*p - 3)) << int(*p);
    // Every key of every row types a glyph; DEL types the no-glyph code.
    for (const auto* table : { abyKeyboard1, abyKeyboard2 })
        for (int s = 0; s < 7; ++s) {
            for (int k = 0; k < 96; ++k)
                EXPECT_NE(0, table[s][k]) << "state " << s << " key " << k + 32;
            EXPECT_EQ(251, table[s][127 - 32]);
            EXPECT_EQ(0, table[s][128 - 32]);
        }
    EXPECT_EQ(abyKeyboard1[0]['1' - 32], EditTables::abyDigits[1]);
    EXPECT_NE(abyKeyboard1[3]['1' - 32], abyKeyboard1[0]['1' - 32]);
}

// Typing in the text encoding: a typed connecting form ends a word as its end form, and forms
// joined to the previous letter fall back to their free forms.
TEST(EncodingChart, TextTypingPairsStayWithinOneLetter)
{
    using namespace CCFarsiTables;
    const Chart& chart = TheChart();
    auto rowOf = [&](int c) { return chart.RowOfE0(c); };
    for (int i = 0; lpstrA[i]; ++i) {
        EXPECT_EQ(rowOf(lpstrA[i]), rowOf(lpstrB[i])) << i;
        EXPECT_NE(lpstrA[i], lpstrB[i]);
        EXPECT_TRUE(In(lpstrE, lpstrA[i])) << "a connecting form joins the next letter";
    }
    for (int i = 0; lpstrC[i]; ++i)
        EXPECT_EQ(rowOf(lpstrC[i]), rowOf(lpstrD[i])) << i;
    for (int k = 0; k < 95; ++k) {
        EXPECT_NE(0, lpstrKeyMap[k]) << "key " << k + 32;
        EXPECT_EQ(lpstrKeyMap[k], EditorTables::achKeyMap0[k]);
    }
    EXPECT_EQ(241, lpstrKeyMap['g' - 32]) << "the lam key types 241";
    EXPECT_EQ(0, std::memcmp(lpstrA, EditorTables::achOpenForms, sizeof lpstrA));
    // Code 52's joining state: the marks, then exactly the typing joiners.
    EXPECT_EQ(0, std::memcmp(Code52::lpstrJoinsNext + 17, lpstrE, 28));
}

// The chart's own shaper, which the sample sheet and the word test use: joins by the letters'
// joining classes, takes lam and alef together, steps over marks.
TEST(EncodingChart, ShaperJoinsLettersAndLigatures)
{
    const Chart& chart = TheChart();
    auto rows = [&](std::initializer_list<const char*> names) {
        std::vector<int> v;
        for (const char* n : names)
            v.push_back(int(&chart.Get(n) - chart.Rows().data()));
        return v;
    };
    auto e1 = [&](const char* name, Form f) { return chart.Get(name).E1Form(f); };
    struct Case { std::vector<int> in, out; };
    const Case cases[] = {
        { rows({ "lam", "alef" }), { 138 } },
        { rows({ "seen", "lam", "alef", "meem" }), { 93, 139, e1("meem", chart::Iso) } },
        { rows({ "beh", "fatha", "reh" }), { e1("beh", chart::Ini), 190, e1("reh", chart::Fin) } },
        { rows({ "dal", "beh" }), { e1("dal", chart::Iso), e1("beh", chart::Iso) } },
        { rows({ "lam", "shadda", "alef_madda" }), { 136, 197 } },
        { rows({ "beh", "seen", "beh" }), { e1("beh", chart::Ini), 248, e1("beh", chart::Fin) } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, chart::ShapeRows(chart, c.in));
}

// The trees fold every form of a letter to one code and leave other codes alone.
TEST(EncodingChart, FoldingJoinsTheFormsOfALetter)
{
    const Chart& chart = TheChart();
    for (const Row& r : chart.Rows()) {
        if (r.e1Forms.empty())
            continue;
        bool bLetter = r.kind == 'L' || r.kind == 'G';
        for (int c : r.e1Forms)
            EXPECT_EQ(bLetter ? r.e1Forms[0] : c, TreeTables::abyFoldTable[c]) << r.name << " " << c;
    }
    EXPECT_EQ(0, std::memcmp(TreeTables::abyKeyTable, EditorTables::achKeyMap0, 95));
}

// A kashida may follow a fill character: exactly the glyphs that join the next letter.
TEST(EncodingChart, FillFlagsAreTheForwardJoiningForms)
{
    for (int c = 0; c < 256; ++c) {
        bool bJoinsNext = In(CCFarsiTables::lpstrJ, c) || c == 176;
        EXPECT_EQ(bJoinsNext, FontTables::abyFillChar[c] == 1) << "code " << c;
    }
}

// The saves of the editor's formats write the characters their loads read: code 54 the code
// page bytes of code 38 (with the guillemets exchanged, as code 83 reads them), code 53 the
// second code page, which is code page 1256 with lam/noon and teh marbuta/theh exchanged.
TEST(EncodingChart, SavesWriteEveryCodePageCharacterOnce)
{
    const std::set<std::pair<int, int>> exchanged = { { 225, 228 }, { 228, 225 }, { 201, 203 }, { 203, 201 },
                                                      { 171, 187 }, { 187, 171 } };
    std::set<int> seen53;
    for (const Row& r : TheChart().Rows()) {
        if (r.cp1256 < 128 || r.kind == 'M' || !r.HasE0() || In(Code01::lpstrAlaem, r.cp1256))
            continue;
        SCOPED_TRACE(r.name);
        int text = Code01::lpstrChSet[r.cp1256];
        int b54 = Code54::lpstrChSet[text], b53 = Code53::lpstrChSet[text];
        EXPECT_TRUE(b54 == r.cp1256 || exchanged.count({ r.cp1256, b54 }));
        EXPECT_TRUE(b53 == r.cp1256 || exchanged.count({ r.cp1256, b53 }));
        EXPECT_TRUE(seen53.insert(b53).second) << "code 53 writes " << b53 << " twice";
    }
    EXPECT_EQ(228, Code53::lpstrChSet[TheChart().Get("lam").e0[chart::Iso]]);
    EXPECT_EQ(203, Code53::lpstrChSet[TheChart().Get("teh_marbuta").e0[chart::Iso]]);
}

// Glyph text for Windows fonts (code 78) is the code page text that the clipboard copy gives
// (code 77 into the library's text, then code 38), letter for letter.
TEST(EncodingChart, WindowsTextAgreesWithTheClipboardCopy)
{
    int nGlyphs = 0;
    for (const Row& r : TheChart().Rows()) {
        if (r.kind != 'L' || r.cp1256 < 0)
            continue;
        for (int g : r.e1Forms) {
            SCOPED_TRACE(testing::Message() << r.name << " glyph " << g);
            EXPECT_EQ(Code38::lpstrChSet[Code77::lpstrChSet[g]], Code78::lpstrChSet[g]);
            EXPECT_EQ(Code78::lpstrChSet[g], g < 249 ? Code79::lpstrChSet[g] : Code78::lpstrChSet[g]);
            nGlyphs++;
        }
    }
    EXPECT_GT(nGlyphs, 100);
}

// The code-61 layout: every text character writes its own byte, so the text can be read back,
// and none writes the bytes its rules add (191 after a letter with a tail, 180 for lam with 204).
// Only a shadda with a vowel (written as shadda, then the vowel) and the guillemets (doubled < and
// >) share bytes with other characters.
TEST(EncodingChart, Code61LayoutWritesEveryGlyphOnce)
{
    std::map<int, int> seen;
    for (int g = 1; g < 254; ++g) {
        if (TheChart().RowOfE0(g) < 0 || In(Code61::lpstrTashdid, g) || In(Code61::lpstrGeumeh, g) ||
            In(Code61::lpstrAlamat, g))
            continue;
        int b = Code61::lpstrChSet[g];
        EXPECT_NE(0, b) << "code " << g;
        EXPECT_NE(191, b) << "code " << g;
        EXPECT_NE(180, b) << "code " << g;
        EXPECT_TRUE(seen.insert({ b, g }).second) << "codes " << seen[b] << " and " << g << " write " << b;
    }
    for (int k = 0; Code61::lpstrTashdid[k]; ++k) {
        EXPECT_EQ(Code61::lpstrChSet[TheChart().Get("shadda").e0[0]], Code61::lpstrChSet[Code61::lpstrTashdid[k]]);
        EXPECT_TRUE(seen.count(Code61::lpstrErab[k])) << "vowel " << int(Code61::lpstrErab[k]);
    }
}

// The layouts of codes 11, 37 and 73 likewise: every text character but those the rules write
// in two parts (a letter with hamza, code 11's lam-alef and joined yeh with hamza) and the
// non-joining marks (the tail)
// writes a byte of its own, none the bytes the rules add, and the hamza below is no character's.
TEST(EncodingChart, LatinRunLayoutsWriteEveryGlyphOnce)
{
    struct Layout {
        int nCode;
        const BYTE* map;
        const BYTE* dom;
        const BYTE* alef;
        const BYTE* la;
        const BYTE* withHamzeh;
        const BYTE* hamzeh;
    };
    const Layout layouts[] = {
        { 11, Code11::lpstrChSet, Code11::lpstrDom, Code11::lpstrAlef, Code11::lpstrLa, Code11::lpstrWithHamzeh,
          Code11::lpstrHamzeh },
        { 37, Code37::lpstrChSet, Code37::lpstrDom, Code37::lpstrAlef, nullptr, nullptr, Code37::lpstrHamzeh },
        { 73, Code73::lpstrChSet, Code73::lpstrDom, Code73::lpstrAlef, nullptr, nullptr, Code73::lpstrHamzeh },
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << "code " << l.nCode);
        std::map<int, int> seen;
        for (int g = 1; g < 256; ++g) {
            if (TheChart().RowOfE0(g) < 0 || In(l.dom, g) || In(l.alef, g) || (l.la && In(l.la, g)) ||
                (l.withHamzeh && In(l.withHamzeh, g)) || (g == 177 && l.nCode != 37))
                continue;
            int b = l.map[g];
            EXPECT_NE(0, b) << "code " << g;
            for (int added : { 191, 198, 199 })
                EXPECT_NE(added, b) << "code " << g;
            EXPECT_TRUE(seen.insert({ b, g }).second) << "codes " << seen[b] << " and " << g << " write " << b;
        }
        EXPECT_FALSE(seen.count(l.hamzeh[1]));
        EXPECT_NE(l.hamzeh[0], l.hamzeh[1]);
    }
}

// The readers of the marker writers' text take back every text code the writer keeps apart, and
// only the bytes their own rules name are left out of their maps.
TEST(EncodingChart, MarkedReadersUndoTheWritersMaps)
{
    struct Pair {
        int nWriter;
        const BYTE* write;
        size_t nWrite;
        const BYTE* read;
    };
    const Pair pairs[] = {
        { 11, Code11::lpstrChSet, sizeof Code11::lpstrChSet, Code87::lpstrChSet },
        { 37, Code37::lpstrChSet, sizeof Code37::lpstrChSet, Code89::lpstrChSet },
        { 61, Code61::lpstrChSet, sizeof Code61::lpstrChSet, Code91::lpstrChSet },
        { 73, Code73::lpstrChSet, sizeof Code73::lpstrChSet, Code92::lpstrChSet },
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << "writer " << p.nWriter);
        std::map<int, int> writers;  // byte -> how many text codes write it
        for (size_t c = 1; c + 1 < p.nWrite; ++c)
            writers[p.write[c]]++;
        for (size_t c = 1; c + 1 < p.nWrite; ++c) {
            if (TheChart().RowOfE0(int(c)) < 0 || writers[p.write[c]] != 1 || p.write[c] == 0)
                continue;
            EXPECT_EQ(int(c), p.read[p.write[c]]) << "code " << c << " written as " << int(p.write[c]);
        }
        for (int c = 0; c < 128; ++c)
            EXPECT_EQ(c, p.read[c]);
    }
}

// The readers shape into the text encoding: a letter's forms are codes of the same letter, the
// joining lists hold letters that join on that side, and the marks are stepped over.
TEST(EncodingChart, MarkedReaderFormsBelongToTheirLetters)
{
    const Chart& chart = TheChart();
    auto row = [&](int c) { return chart.RowOfE0(c); };
    struct Forms {
        int nCode;
        const BYTE *four, *fourCh, *two, *twoCh;
    };
    const Forms forms[] = {
        { 87, Code87::lpstrFourState, Code87::lpstrFourState_Ch, Code87::lpstrDoubleState, Code87::lpstrDobelState_Ch },
        { 89, Code89::lpstrFourState, Code89::lpstrFourState_Ch, Code89::lpstrDoubleState, Code89::lpstrDobelState_Ch },
        { 91, Code91::lpstrFourState, Code91::lpstrFourState_Ch, Code91::lpstrDoubelState, Code91::lpstrDoubelState_Ch },
        { 92, Code92::lpstrFourState, Code92::lpstrFourState_Ch, Code92::lpstrDoubelState, Code92::lpstrDoubelState_Ch },
        { 93, Code93::lpstrFourState, Code93::lpstrFourState_Ch, Code93::lpstrDoubelState, Code93::lpstrDoubelState_Ch },
    };
    for (const Forms& f : forms) {
        SCOPED_TRACE(testing::Message() << "code " << f.nCode);
        for (int k = 0; f.four[k]; ++k) {
            int i = IndexIn(f.four, f.four[k]);
            for (int n = 0; n < 3; ++n)
                EXPECT_EQ(row(f.four[i]), row(f.fourCh[3 * i + n])) << "letter " << int(f.four[i]);
        }
        for (int k = 0; f.two[k]; ++k) {
            int i = IndexIn(f.two, f.two[k]);
            EXPECT_EQ(row(f.two[i]), row(f.twoCh[i]));
            EXPECT_NE(f.two[i], f.twoCh[i]);
        }
    }
    for (int k = 0; Code87::lpstrPerChasban[k]; ++k) {
        const Row& r = chart.Rows()[size_t(row(Code87::lpstrPerChasban[k]))];
        EXPECT_EQ('D', r.join) << r.name;
        EXPECT_EQ(r.e0[chart::Ini], Code87::lpstrPerChasban[k]) << r.name;
    }
    for (int k = 0; Code87::lpstrNextChasban[k]; ++k) {
        const Row& r = chart.Rows()[size_t(row(Code87::lpstrNextChasban[k]))];
        EXPECT_TRUE(r.join == 'D' || r.join == 'R') << r.name;
    }
    // The writers' second parts are marks to the joining test, and no letter is.
    for (int b : { 198, 199 })
        EXPECT_TRUE(In(Code87::lpstrErab, b));
    for (int k = 0; Code87::lpstrErab[k]; ++k)
        EXPECT_FALSE(In(Code87::lpstrNextChasban, Code87::lpstrErab[k]) || In(Code87::lpstrPerChasban, Code87::lpstrErab[k]));
}

// Code 64 with an \i argument writes what code 78 writes: its map, then the second byte of a
// two-part glyph; the rest of a row is empty.
TEST(EncodingChart, Code64ArgumentTextIsTheWindowsText)
{
    for (int g = 0; g < 256; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(Code78::lpstrChSet[g], Code64::aachEqual[0][g]);
        int k = IndexIn(Code78::lpstrTwoChar, g);
        EXPECT_EQ(g && k >= 0 ? Code78::lpstrNextTwoChar[k] : 0, Code64::aachEqual[1][g]);
    }
}

// Code 3 reads a character of the Apple layout as code 1 reads the same character from code
// page 1256; the Persian letters, which join only in Persian mode, as well (their free form).
TEST(EncodingChart, AppleLoadAgreesWithTheCodePageLoad)
{
    const auto cp = [](const char* name) { return TheChart().Get(name).cp1256; };
    const std::pair<int, const char*> letters[] = { { 199, "alef" }, { 200, "beh" }, { 228, "lam" }, { 217, "ain" },
                                                    { 231, "heh" }, { 232, "waw" }, { 243, "peh" }, { 245, "tcheh" },
                                                    { 248, "gaf" }, { 254, "jeh" }, { 242, "sukun" } };
    for (auto [b, name] : letters) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Code01::lpstrChSet[cp(name)], Code03::lpstrChSet[b - 130]);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Code03::lpstrChSet[Code03::lpstrGachPaj[k] - 130], Code03::lpstrZelkGachPaj[k ? 2 * k : 0]);
    std::set<int> seen;
    for (int b = 193; b <= 242; ++b) {
        int c = Code03::lpstrChSet[b - 130];
        if (c && TheChart().RowOfE0(c) >= 0 && TheChart().Rows()[size_t(TheChart().RowOfE0(c))].kind == 'L') {
            EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " reads as " << c << " again";
        }
    }
}

// Code 4 writes each character of the Apple layout as its own byte, never as one of the bytes
// its rules write (lam-alef 242, lam-alef with madda 180, alef madda 141, yeh's end form 176,
// and 178, 190, 203, 213); only the letters with hamza (the letter, then the mark), the
// lam-alefs (242, then the mark) and the guillemets (doubled < and >) share bytes.
TEST(EncodingChart, Code4WritesEveryAppleCharacterOnce)
{
    const std::set<int> ruleBytes = { 141, 176, 178, 180, 190, 203, 213, 242 };
    std::map<int, int> seen;
    for (int b = 128; b < 256; ++b) {
        if (!Code03::lpstrChSet[b - 130 < 0 ? 0 : b - 130] || b < 130 || In(Code04::lpstrAlef, b) ||
            In(Code04::lpstrLA, b) || In(Code04::lpstrGeumeh, b))
            continue;
        int out = Code04::lpstrChSet[b];
        EXPECT_FALSE(ruleBytes.count(out)) << "byte " << b;
        EXPECT_TRUE(seen.insert({ out, b }).second) << "bytes " << seen[out] << " and " << b << " write " << out;
    }
    EXPECT_GT(seen.size(), 40u);
}

// The layouts of codes 0, 81 and 85: each letter form and sign of the input has a glyph of its own
// (a tailed letter's end is its joining glyph and its shape's tail), and the rules' own bytes
// (181 teh marbuta joined; code 0's 249 146, lam and meem joining; code 85's 138 alef with
// fathatan, 140 alef joined, 240 lam-alef, 248 teh marbuta joined) are no other glyph's.
template <size_t N>
void ExpectOldLayoutGlyphsOnce(const BYTE (&map)[N], std::set<int> skip, std::initializer_list<const BYTE*> forms,
                               std::initializer_list<int> fixed)
{
    std::map<int, std::string> seen;
    auto Once = [&](int g, const std::string& what) {
        if (g < 128)
            return;
        EXPECT_TRUE(seen.insert({ g, what }).second) << seen[g] << " and " << what << " write " << g;
    };
    for (int b = 128; b < int(N) - 1; ++b)
        if (!skip.count(b) && map[b] != ' ' && map[b] != 0)
            Once(map[b], "byte " + std::to_string(b));
    // Completed lists repeat their last entry, and letters of one shape share their tail.
    for (const BYTE* t : forms)
        for (int g : std::set<int>(t, t + strlen((const char*)t)))
            Once(g, "a form list's glyph");
    for (int g : fixed)
        Once(g, "a fixed glyph");
}

TEST(EncodingChart, OldLayoutsWriteEveryGlyphOnce)
{
    {
        using namespace Code00;
        ExpectOldLayoutGlyphsOnce(lpstrChSet, {},
                                  { lpstrStateChsban, lpstrYe_B, lpstrTabdilChasban, lpstrChasban_A, lpstrLa, lpstrDom },
                                  { 181 });
        EXPECT_EQ(249, lpstrChSet[TheChart().Get("lam").cp1256]);
        EXPECT_EQ(146, lpstrChSet[TheChart().Get("meem").cp1256]);
        for (int i = 0; lpstrDomDar[i]; ++i)
            EXPECT_EQ(lpstrChSet[lpstrDomDar[i]], lpstrNewDomDar[std::min(i, 10)]);
    }
    {
        // Code 81's kaf byte reads as keheh and writes keheh's glyphs.
        using namespace Code81;
        int kaf = TheChart().Get("kaf").cp1256;
        EXPECT_EQ(lpstrChSet[kaf], lpstrChSet[TheChart().Get("keheh").cp1256]);
        ExpectOldLayoutGlyphsOnce(lpstrChSet, { kaf },
                                  { lpstrFourState_Ch, lpstrDobelState_Ch, lpstrChasban_A, lpstrLa, lpstrDom }, { 181 });
    }
    {
        // Code 85 writes every alef but alef madda as 139, and kaf as keheh.
        using namespace Code85;
        int kaf = TheChart().Get("kaf").cp1256;
        EXPECT_EQ(lpstrChSet[kaf], lpstrChSet[TheChart().Get("keheh").cp1256]);
        for (const char* name : { "alef", "alef_hamza_above", "alef_hamza_below" })
            EXPECT_EQ(139, lpstrChSet[TheChart().Get(name).cp1256]);
        ExpectOldLayoutGlyphsOnce(lpstrChSet, { kaf, TheChart().Get("alef_hamza_above").cp1256,
                                                TheChart().Get("alef_hamza_below").cp1256 },
                                  { lpstrFourState_Ch, lpstrDobelState_Ch, lpstrDom }, { 138, 140, 240, 248 });
    }
}

// Code 84's layout: every letter of the second code page has a spacing glyph from 128 on, each
// form its own, but for the letters drawn with another's glyphs (the alefs and waw with their
// carrier, alef maksura as yeh, kaf as keheh); every mark, at each height, and every mark a
// two-glyph letter adds is a zero-width glyph below 32 that is not TAB, LF or CR; ASCII stays.
TEST(EncodingChart, Code84LayoutWritesEveryGlyphOnce)
{
    using namespace Code84;
    // The second code page exchanges lam and noon, teh marbuta and theh of code page 1256.
    auto swap = [](int b) { return b == 225 ? 228 : b == 228 ? 225 : b == 201 ? 203 : b == 203 ? 201 : b; };
    auto in = [&](const char* name) { return swap(TheChart().Get(name).cp1256); };
    std::set<int> skip = { in("kaf"), in("alef_maksura") };
    for (int i = 0; lpstrTwoChar[i]; ++i)
        if (lpstrTwoChar[i] != in("alef") && lpstrTwoChar[i] != in("waw"))
            skip.insert(lpstrTwoChar[i]);
    ExpectOldLayoutGlyphsOnce(lpstrChSet, skip, { lpstrFourState_Ch, lpstrTwoChar_Ch, lpstrLa }, {});
    EXPECT_EQ(lpstrChSet[in("keheh")], lpstrChSet[in("kaf")]);
    EXPECT_EQ(lpstrChSet[in("yeh")], lpstrChSet[in("alef_maksura")]);

    for (int b = 32; b < 128; ++b)
        EXPECT_EQ(b, lpstrChSet[b]);
    for (int b = 128; b < 248; ++b) {
        int row = TheChart().RowOfCp1256(swap(b));
        if (row >= 0 && TheChart().Rows()[size_t(row)].kind == 'L') {
            EXPECT_GE(lpstrChSet[b], 128) << "byte " << b;
        }
    }
    std::set<int> marks;
    auto ZeroWidth = [&](int g, const std::string& what) {
        EXPECT_TRUE(g > 0 && g < 32 && g != 9 && g != 10 && g != 13) << what << " writes " << g;
        marks.insert(g);
    };
    size_t nGlyphs = 0;
    for (int i = 0; lpstrErab[i]; ++i)
        if (lpstrErab[i] < 248) {
            ZeroWidth(lpstrChSet[lpstrErab[i]], "mark " + std::to_string(lpstrErab[i]));
            ++nGlyphs;
        }
    for (const BYTE* t : { lpstrFarDounErb, lpstrFarErbUp })
        for (int i = 0; t[i]; ++i, ++nGlyphs)
            ZeroWidth(t[i], "a raised or lowered mark");
    for (int i = 0; i < 6; ++i)
        if (lpstrNextChar[i] && ++nGlyphs)
            ZeroWidth(lpstrNextChar[i], "a two-glyph letter's mark");
    EXPECT_EQ(nGlyphs, marks.size());
    // Lam-alef adds the marks its alef adds alone.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lpstrNextChar[IndexIn(lpstrTwoChar, lpstrAa[i])], lpstrNext[i]);
    // Every four-form letter's three glyphs lie within the 78 (the 27th entry repeats the 26th).
    for (int i = 0; lpstrFourState[i]; ++i)
        EXPECT_LT(3 * IndexIn(lpstrFourState, lpstrFourState[i]) + 2, 78);
    EXPECT_EQ(lpstrFourState_Ch[3 * IndexIn(lpstrFourState, in("keheh"))], lpstrDobelState_Ch[0]);
}
