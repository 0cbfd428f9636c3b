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
        // The guillemets are brackets: code 1 writes their partners (below).
        if (r.cp1256 < 128 || r.cp1256 > 250 || In(Code01::lpstrAlaem, r.cp1256) ||
            In(Code01::lpstrParantez, r.cp1256))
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
    // Code 1 writes every bracket as its partner; code 38 writes it back.
    for (int i = 0; Code01::lpstrParantez[i]; ++i)
        EXPECT_EQ(Code01::lpstrParantez[i], Code38::lpstrChSet[Code01::lpstrEngParantez[i]]) << i;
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
        // A code that joins on: connecting, or the medial code of a four-code letter.
        EXPECT_TRUE(r.e0[chart::Ini] == Code87::lpstrPerChasban[k] || r.e0[chart::Med] == Code87::lpstrPerChasban[k])
            << r.name;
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

// The Zarnegar document's text: every character of the text encoding has a byte of its own that
// reads as text (no control, layout, note or sequence byte), and the glyphs the writer adds do
// not stand for another character.
TEST(EncodingChart, ZarnegarDocumentWritesEveryCharacterReadably)
{
    using namespace Code55Zar;
    auto fixed = [](int b) {
        return b == 166 || b == 168 || b == 191 || b == 192 || (b >= 200 && b <= 205) || (b >= 208 && b <= 226) ||
               b == 228 || b == 229 || b == 255 || b < 32;
    };
    std::map<int, std::string> owner;  // document byte -> the character written so
    for (const Row& r : TheChart().Rows()) {
        if (!r.HasE0())
            continue;
        std::set<int> codes(r.e0.begin(), r.e0.end());
        for (int c : codes) {
            int b = lpstrChSet[c];
            if (r.kind == 'M') {
                // Marks: one byte of the mark range (pairs are written after 216).
                EXPECT_TRUE(b >= 208 && b <= 226) << r.name;
                continue;
            }
            if (c == 9 || c == 10 || c == 13)
                continue;
            EXPECT_NE(0, b) << r.name;
            if (r.name != "yeh_hamza") {  // the yeh and the carried hamza
                EXPECT_FALSE(fixed(b)) << r.name << " at " << b;
                std::string name = c < 128 ? std::string(1, char(c)) : r.name;
                auto it = owner.find(b);
                EXPECT_TRUE(it == owner.end() || it->second == name) << r.name << " and " << it->second;
                owner[b] = name;
            }
        }
    }
    // The added glyphs: the three-form letters, the joined right-joining letters, lam-alef and
    // the "Allah" glyph; lam-alef's and the alefs' bytes after lam.
    std::vector<int> added = { chAllah };
    for (int i = 0; lpstrChasbanTaZa[i]; ++i)
        added.push_back(lpstrChasbanTaZa[i]);
    for (int i = 0; lpstrDoubleState_Ch[i]; ++i)
        added.push_back(lpstrDoubleState_Ch[i]);
    EXPECT_EQ(lpstrLan[1], lpstrDoubleState_Ch[IndexIn(lpstrDoubleState, lpstrLa[0])]);
    std::set<int> seen;
    for (int b : added) {
        EXPECT_FALSE(fixed(b)) << b;
        EXPECT_EQ(0u, owner.count(b)) << b << " is also " << owner[b];
        EXPECT_TRUE(seen.insert(b).second) << b;
    }
    for (int i = 0; lpstrChar[i]; ++i)
        EXPECT_EQ(lpstrChSet[lpstrAa_E[i]], lpstrChar[i]);
    // The byte after the mark pair's lead is a mark, and the rule's hamza above is not one of
    // the single marks.
    EXPECT_EQ(lpstrChSet[TheChart().Get("shadda").e0[0]], 216);
    EXPECT_EQ(lpstrChSet[TheChart().Get("shadda_fatha").e0[0]], lpstrChSet[TheChart().Get("fatha").e0[0]]);
    for (int c = 1; c < 256; ++c)
        if (c != 18) {
            EXPECT_NE(215, lpstrChSet[c]) << c;
        }
}

// The plain Zarnegar text: bytes its rules fix hold only what the rules put there.
TEST(EncodingChart, PlainZarnegarKeepsItsFixedBytes)
{
    using namespace Code55;
    const Chart& chart = TheChart();
    for (int c = 128; c < 256; ++c) {
        int row = chart.RowOfE0(c);
        if (row < 0)
            continue;
        const Row& r = chart.Rows()[size_t(row)];
        int b = lpstrChSet[c];
        bool bAlef = r.name == "alef" || r.name == "alef_hamza_above" || r.name == "alef_hamza_below";
        EXPECT_EQ(bAlef, b == 144) << r.name;
        for (int f : { 180, 190, 191, 195, 198, 213 })
            EXPECT_NE(f, b) << r.name;
    }
    // End forms are their connecting form and the tail.
    for (int i = 0; lpstrBigHarf[i]; ++i) {
        const Row& r = chart.Rows()[size_t(chart.RowOfE0(lpstrBigHarf[i]))];
        EXPECT_EQ(r.e0[chart::Ini], lpstrChSet[lpstrBigHarf[i]]) << r.name;
    }
    EXPECT_EQ('>', lpstrChSet['<']);
}

// The header that code 55 writes: what the document reader looks for in it.
TEST(EncodingChart, ZarnegarTemplateHasTheReadersStructure)
{
    const BYTE* t = Doc55::abyTemplate;
    EXPECT_EQ(0, memcmp(t, "ZARNEGAR7500", 12));
    for (int i = 937; i < 1024; ++i)
        EXPECT_EQ(0, t[i]) << i;
    for (int f = 0; f < 30; ++f) {
        const BYTE* rec = t + 1024 + 32 * f;
        EXPECT_TRUE(isalpha(rec[0]) && isalnum(rec[1]) && isalnum(rec[2])) << f;
        EXPECT_EQ(f == 22 ? 0 : 1, rec[3]) << f;
        EXPECT_GT(rec[23] | (rec[24] << 8), 0) << f;
    }
    EXPECT_FALSE(isalpha(t[1984]));
    // Nine runs of at least 153 zero bytes, the last ending at 5908, each within 1500 bytes of
    // the one before (of the font table for the first).
    std::vector<std::pair<int, int>> runs;
    for (int i = 1984; i < 5962;) {
        int j = i;
        while (j < 5962 && t[j] == 0)
            ++j;
        if (j - i >= 153)
            runs.push_back({ i, j });
        i = j == i ? i + 1 : j;
    }
    ASSERT_EQ(9u, runs.size());
    EXPECT_EQ(5908, runs.back().second);
    int last = 1984;
    for (auto& r : runs) {
        EXPECT_LT(r.first + 153 - last, 1500);
        last = r.first + 153;
    }
    EXPECT_NE(0, t[5908]);
}

namespace {

// The glyphs a print conversion writes in a slot or a span: never the backslash, which would
// start markup, and never the zero, which would end it.
void ExpectPrintGlyphs(std::initializer_list<const BYTE*> tables, const char* what)
{
    for (const BYTE* t : tables)
        for (int i = 0; t[i]; ++i)
            EXPECT_NE('\\', t[i]) << what << " table " << (const void*)t << " entry " << i;
}

// Letters in front of a letter: a form table gives each letter of its list its own glyph.
void ExpectOneFormPerLetter(const BYTE* letters, const BYTE* forms, const char* what)
{
    std::map<int, int> formOf;
    for (int i = 0; letters[i] && forms[i]; ++i) {
        auto it = formOf.find(forms[i]);
        if (it != formOf.end()) {
            EXPECT_EQ(it->second, letters[i]) << what << " entry " << i;
        }
        formOf[forms[i]] = letters[i];
    }
}

} // namespace

TEST(PrintGlyphSets, Code50SpansHoldNoMarkup)
{
    using namespace Code50;
    EXPECT_EQ(0, std::memcmp(lpstrTxtFormat, "\\i\x01\x45\\E", 6));
    ExpectPrintGlyphs({ lpstrViwErb, lpstrTanvinViwErb, lpstrChasbanToRe, lpstrNotChasbanToRe, lpstrChasbanToZe,
                        lpstrChasbanToNon, lpstrChasbanToReZe, lpstrNotChasbanToReZe, lpstrChasbanToBigMim,
                        lpstrNotChasbanToBigMim, lpstrChasbanToGim, lpstrChasbanToHe, lpstrChasbanToKhe,
                        lpstrNotChasbanToMim, lpstrChasbanToMim, lpstrChasbanToYe, lpstrNotChasbanToYe,
                        lpstrChasbanToYee, lpstrNotChasbanToYee, lpstrChasbanToKaf, lpstrNotChasbanToKaf,
                        lpstrChasbanToHe_Gerd, lpstrNotChasbanToHe_Gerd, lpstrChasbanToNextLam, lpstrSumF2Viw,
                        lpstrNewAdad }, "code 50");
    // Reh and zain draw themselves in a span 0x10 below their codes: no form lies there.
    for (const BYTE* t : { lpstrChasbanToRe, lpstrNotChasbanToRe, lpstrChasbanToZe, lpstrChasbanToReZe,
                           lpstrNotChasbanToReZe, lpstrChasbanToNon, lpstrSumF2Viw, lpstrNewAdad })
        for (int b : { chRe - 0x10, chZe - 0x10 })
            EXPECT_FALSE(In(t, b)) << b;
    // The letters before a letter join it, and the letters the families wait for are letters.
    for (const BYTE* t : { lpstrPrevRe, lpstrPrevZe, lpstrPrevReZe, lpstrBigMimChasban, lpstrPrevGim, lpstrPrevHe,
                           lpstrPrevKhe, lpstrPrevMim, lpstrPrevYe, lpstrHe_GerdChasban })
        for (int i = 0; t[i]; ++i)
            EXPECT_TRUE(In(lpstrPerChasban, t[i])) << i;
    for (int c : { chHe, chHej, chJim, chKhe, chMim, chBMim, chNon, chRe, chZe, chYe, chKaf })
        EXPECT_GE(c, 0x80);
    EXPECT_EQ(Code52::chLam, chLam);
    ExpectOneFormPerLetter(lpstrPrevRe, lpstrChasbanToRe, "reh");
    ExpectOneFormPerLetter(lpstrPrevYe, lpstrNotChasbanToYe, "yeh");
    // Marks are the text encoding's marks, below 0x18 as the rules test them.
    for (int i = 0; lpstrErab[i]; ++i)
        EXPECT_LT(lpstrErab[i], 0x18);
}

TEST(PrintGlyphSets, Code48RunsAreTheGlyphEncodings)
{
    using namespace Code48;
    // chLaBase + joined + 2i: lam with alef i of lpstrAa, free and joined.
    for (int i = 0; lpstrAa[i]; ++i) {
        const Row& alef = TheChart().Rows()[size_t(TheChart().RowOfE0(lpstrAa[i]))];
        for (int j = 0; j < 2; ++j) {
            const Row& lig = RowOfGlyph(chLaBase + j + 2 * i);
            EXPECT_EQ('G', lig.kind);
            EXPECT_EQ(alef.ucs, std::vector<uint32_t>(lig.ucs.begin() + 1, lig.ucs.end())) << i;
        }
    }
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(Code52::lpstrChSet['0' + d], chDigitBase + IndexIn(lpstrAdad, '0' + d));
    // The glyphs a rule moves by the joining state have their neighbour to themselves.
    std::set<int> fixed = { G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12, G13, G14, G15, G16, G17, G18, G19,
                            G20, G21, G22, G23, G24, G25, G26, G27, G28, G29, G30, G31, G32, G33, G34, G35, G36,
                            G37, G38, G39, G40, G41 };
    EXPECT_EQ(41u, fixed.size());
    for (int g : { G12 + 1, G16 - 1, G30 + 1, G32 - 1 })
        EXPECT_EQ(0u, fixed.count(g)) << g;
    ExpectPrintGlyphs({ lpstrBeforHe_Ch, lpstrBeforHej_Ch, lpstrBeforJim_Ch, lpstrBeforKhe_Ch, lpstrBeforMim_Ch,
                        lpstrBeforZe_Ch, lpstrBeforBMim_Ch, lpstrBChasbanToBMim_Ch, lpstrChasbanToRe_Ch,
                        lpstrChasbanToReB_Ch, lpstrChasbanToNon_Ch, lpstrChasbanToKaf_ChA, lpstrChasbanToKaf_ChB,
                        lpstrChasbanToLam_Ch, lpstrChasbanToLamB_Ch, lpstrChasbanToLamD_Ch, lpstrChasbanToYeA_Ch,
                        lpstrChasbanToYeB_Ch, lpstrSumF2QP, lpstrNewErb, lpstrNewEe }, "code 48");
    // The form table of the big meem is one shorter than its letters, as the rules have it.
    EXPECT_EQ(std::strlen((const char*)lpstrBeforBMim), std::strlen((const char*)lpstrBeforBMim_Ch) + 1);
    // Mark 8 is the word ligature's mark, marks 1 and 9 the ones it may follow.
    EXPECT_EQ(TheChart().Get("shadda_superscript_alef").e0[0], lpstrErb[8]);
    EXPECT_EQ(TheChart().Get("kasra").e0[0], lpstrErb[1]);
}

TEST(PrintGlyphSets, Code49DigitRunsAreApart)
{
    using namespace Code49;
    std::set<int> used;
    auto take = [&](int from, int n) {
        for (int k = 0; k < n; ++k)
            EXPECT_TRUE(used.insert(from + k).second) << from + k;
    };
    take(H5 - 1, 11);
    for (int h : { H6, H7, H8, H9 })
        take(h, 10);
    for (int h : { H1, H2, H3, H4, H10, H11, H12, H13, H15, H16, H17, H18, H19, H20, H21, H22, H23, H24, H25,
                   H27, H28, H29, H30, H31, H32, H33, H34, H35, H36, H37, H38, H39, H41, H44, H45, H46, H47,
                   H50, H51, H52, H53, H54, H55, H56 })
        take(h, 1);
    for (int h : { H14, H26, H40, H42, H43, H48, H49 })
        take(h, 2);
    EXPECT_EQ(TheChart().Get("shadda_superscript_alef").e0[0], lpstrErb[6]);
    EXPECT_EQ(TheChart().Get("kasra").e0[0], lpstrErb[1]);
    ExpectPrintGlyphs({ lpstrNewErbRight, lpstrNewErbFarUp, lpstrMediumeErab, lpstrNewErb2, lpstrNewErb3,
                        lpstrEe, lpstrFarEe, lpstrTanvin_Ch, lpstrSumF2QP, lpstrBeforHe_Ch, lpstrAfterMim_Ch,
                        lpstrNextOfKaf_ChA, lpstrNextOfKaf_ChB, lpstrChasbanToLamC_Ch }, "code 49");
}

// MLS text: code 44 writes every text character as an MLS code that code 28 can map (below 243,
// not the line end, not the codes code 28 reads as ligatures, the phrase or the writer's filler),
// and code 28 maps it back to that character; its joined forms stay forms of the same letter.
TEST(EncodingChart, MlsCharactersReadBackAsTheyWereWritten)
{
    const Chart& chart = TheChart();
    std::map<int, int> seen;
    for (int c = 1; c < 256; ++c) {
        if (chart.RowOfE0(c) < 0)
            continue;
        int m = Code44::lpstrChSet[c];
        EXPECT_LT(m, 243) << "code " << c;
        EXPECT_NE(0x80, m) << "code " << c;
        EXPECT_FALSE(In(Code28::lpstrChar, m) || m == Code28::chLelah || m == Code28::chSalLalah ||
                     In(Code28::lpstrHamzeh, m))
            << "code " << c;
        EXPECT_TRUE(seen.insert({ m, c }).second) << "codes " << seen[m] << " and " << c;
        if (!In(Code28::lpstrLa, m)) {
            EXPECT_EQ(c, Code28::lpstrChSet[m]) << "code " << c;
        }
    }
    auto rowOf = [&](int c) -> const Row& { return chart.Rows()[size_t(chart.RowOfE0(c))]; };
    const char* carriers[] = { "alef_hamza_above", "alef_hamza_above", "waw_hamza", "yeh_hamza" };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(carriers[k], rowOf(Code28::lpstrChSet[Code44::lpstrHamzeh[k]]).name);
    auto sameLetter = [&](int mls, int form) {
        return chart.RowOfE0(Code28::lpstrChSet[mls]) == chart.RowOfE0(form);
    };
    for (int i = 0; Code28::lpstrA[i]; ++i)
        EXPECT_TRUE(sameLetter(Code28::lpstrA[i], Code28::lpstrA_Ch[i])) << i;
    for (int i = 0; Code28::lpstrDoubelState[i]; ++i)
        EXPECT_TRUE(sameLetter(Code28::lpstrDoubelState[i], Code28::lpstrDoubelState_Ch[i])) << i;
    for (int i = 0; Code28::lpstrFourState[i]; ++i)
        for (int f = 0; f < 3; ++f)
            EXPECT_TRUE(sameLetter(Code28::lpstrFourState[i], Code28::lpstrFourState_Ch[3 * i + f])) << i;
    // A ligature is lam and an alef joined to it.
    for (int i = 0; Code28::lpstrLa[i]; ++i) {
        int alef = Code28::lpstrChSet[Code28::lpstrLa[i]];
        EXPECT_EQ(alef, rowOf(alef).e0[chart::Fin]) << i;
        EXPECT_EQ(0u, rowOf(alef).name.rfind("alef", 0)) << i;
    }
}

// The print codes: ligature glyphs belong to the alef they are made with, marks keep their glyph
// in every placement, and the word ligature is the text's spelling of it.
TEST(EncodingChart, PrintCodesKeepLettersAndMarks)
{
    const Chart& chart = TheChart();
    const char* ligs[] = { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above" };
    const char* alefs[] = { "alef", "alef_madda", "alef_hamza_above" };
    for (int i = 0; Code47::lpstrAa[i]; ++i) {
        EXPECT_EQ(chart.RowOfE0(Code47::lpstrAa[i]), chart.RowOfE0(chart.Get(alefs[i]).e0[0]));
        EXPECT_EQ(chart.Get(ligs[i]).e1, Code47::lpstrLaA[2 * i]);
        EXPECT_EQ(RowOfGlyph(Code47::lpstrLaA[2 * i]).name, RowOfGlyph(Code47::lpstrLaA[2 * i + 1]).name);
    }
    EXPECT_EQ("lam_alef", RowOfGlyph(Code46::chLamForm).name);
    EXPECT_EQ("lam_alef", RowOfGlyph(Code46::chLamForm + 1).name);
    for (int i = 0; i < 3; ++i)   // the alef's mark: the ligature's alef carries it
        EXPECT_EQ('M', RowOfGlyph(Code46::lpstrAlefs[i]).kind);
    for (int i = 0; Code46::lpstrUpErab[i]; ++i)
        EXPECT_EQ(Code46::lpstrChSet[Code46::lpstrUpErab[i]], Code46::lpstrFarUpErab[i]);
    for (int i = 0; Code46::lpstrDounErab[i]; ++i)
        EXPECT_EQ(Code46::lpstrChSet[Code46::lpstrDounErab[i]], Code46::lpstrFarEe[i]);
    EXPECT_EQ("allah", RowOfGlyph(Code46::lpstrAllah[0]).name);
    EXPECT_EQ(Code28::lpstrLelah[2], Code46::achAllahTail[0]);
    EXPECT_EQ(Code28::lpstrLelah[3], Code46::achAllahTail[1]);
    EXPECT_EQ(Code46::chLam, Code28::lpstrLelah[0]);
}

// Every character of the text encoding can be loaded from each of the editor's formats 4104,
// 4103, 4102 and 4098 (marks only from 4104, the one that keeps them): through the load's map or
// through the rule that makes it (ligatures, joined forms, marked forms).
TEST(EncodingChart, EditorFormatLoadsReachEveryTextCharacter)
{
    struct Format {
        int nCode;
        const BYTE* map;
        bool bMarks;
        std::vector<const BYTE*> made;   // outputs of the load's rules
    };
    const Format formats[] = {
        { 8, Code08::lpstrChSet, true, { Code08::lpstrAa, Code08::lpstrA } },
        { 19, Code19::lpstrChSet, false, { Code19::lpstrNewAin_Gain } },
        { 25, Code25::lpstrChSet, false, {} },
        { 32, Code32::lpstrChSet, false, { Code32::lpstrNewState } },
    };
    for (const Format& f : formats) {
        EXPECT_EQ(f.map[0], 0) << f.nCode;
        std::set<int> reach;
        for (int b = 1; b < 256; ++b)
            reach.insert(f.map[b]);
        for (const BYTE* t : f.made)
            for (int i = 0; t[i]; ++i)
                reach.insert(t[i]);
        for (const Row& r : TheChart().Rows()) {
            if (!r.HasE0() || (r.kind == 'M' && !f.bMarks))
                continue;
            for (int c : r.e0)
                if (c > 0) {
                    EXPECT_TRUE(reach.count(c)) << "code " << f.nCode << " never loads " << r.name << " (" << c << ")";
                }
        }
    }
}

// The text editor's formats: every character of the text encoding writes a byte of its own
// (forms of one letter may share one), and no character writes a byte that the format's rules
// give a meaning of their own (tails, ligatures, the marker, the joined heh).
template <size_t N>
void ExpectEditorFormat(const char* what, const BYTE (&save)[N], std::set<int> own)
{
    std::map<int, int> seen;
    for (int g = 1; g < 256; ++g) {
        int row = TheChart().RowOfE0(g);
        if (row < 0 || g == 177)
            continue;
        int b = save[g];
        EXPECT_NE(0, b) << what << ": code " << g;
        EXPECT_FALSE(own.count(b)) << what << ": code " << g << " writes the format's own byte " << b;
        auto it = seen.find(b);
        if (it != seen.end()) {
            EXPECT_EQ(TheChart().RowOfE0(it->second), row) << what << ": codes " << it->second << " and " << g << " write " << b;
        }
        seen.insert({ b, g });
    }
}

TEST(EncodingChart, EditorFormatsWriteEveryCharacterOnce)
{
    std::set<int> own4104 = { 208, 210, 211, 235, 236 };
    own4104.insert(Code40::lpstrTabdilErab, Code40::lpstrTabdilErab + 3);
    ExpectEditorFormat("4101", Code51::lpstrChSet, { 131, 138, 144, 160 });
    // 4098's 144 is the ZWJ, which the load drops only between joining letters.
    ExpectEditorFormat("4098", Code45::lpstrChSet, { 142, 143, 184, 185, 193 });
    ExpectEditorFormat("4102", Code43::lpstrChSet, { 208, 210, 211 });
    ExpectEditorFormat("4103", Code42::lpstrChSet, { 139, 250 });
    ExpectEditorFormat("4104", Code40::lpstrChSet, own4104);
    // Only lam's connecting form stands at 4102's 238, the byte that lam-alef starts with.
    for (int g = 1; g < 256; ++g) {
        if (Code43::lpstrChSet[g] == 238) {
            EXPECT_EQ(TheChart().Get("lam").e0[chart::Ini], g);
        }
    }
}

// The tails and the ligature bytes of the saves are the bytes their loads skip or expand, and
// the letters written with the marker are the load's marker letters.
TEST(EncodingChart, EditorFormatTailsAreTheLoadsBytes)
{
    const std::set<int> tails4101 = { 131, 144, 160 }, tails4098 = { 142, 143 }, tails4102 = { 208, 210, 211 };
    for (int i = 0; Code51::lpstrDom[i]; ++i) {
        EXPECT_TRUE(tails4101.count(Code51::lpstrDom[i]));
        EXPECT_TRUE(tails4098.count(Code45::lpstrDom[i]));
        EXPECT_TRUE(tails4102.count(Code43::lpstrDom[i]));
        int end = Code51::lpstrDomDar[i];
        if (Code51::lpstrDom[i] == 144) {
            int k = IndexIn(Code70::lpstrNewState, end);
            ASSERT_GE(k, 0) << "letter " << end;
            EXPECT_EQ(Code51::lpstrChSet[end], Code70::lpstrDoubelState[k]);
        } else {
            EXPECT_EQ(end, Code70::lpstrChSet[Code51::lpstrChSet[end]]) << "letter " << end;
        }
    }
    for (int i = 0; Code40::lpstrDom[i]; ++i)
        EXPECT_TRUE(tails4102.count(Code40::lpstrDom[i]));
    EXPECT_EQ(3, (int)std::strlen((const char*)Code70::lpstrNewState));
}

TEST(EncodingChart, ZarnegarReadersUndoTheWritersLayouts)
{
    const Chart& chart = TheChart();
    const Row& yh = chart.Get("yeh_hamza");
    // Document layout: every text code the writer keeps apart comes back, in every member whose
    // map reaches its byte; the letters with hamza are their carrier and a hamza.
    struct Member {
        int nCode;
        const BYTE* map;
        size_t nSize;
    };
    const Member members[] = {
        { 87, Code87Zar::lpstrChSet, sizeof Code87Zar::lpstrChSet - 1 }, { 88, Code88Zar::lpstrChSet, 208 },
        { 89, Code89Zar::lpstrChSet, sizeof Code89Zar::lpstrChSet - 1 }, { 90, Code90Zar::lpstrChSet, sizeof Code90Zar::lpstrChSet - 1 },
        { 91, Code91Zar::lpstrChSet, sizeof Code91Zar::lpstrChSet - 1 }, { 92, Code92Zar::lpstrChSet, sizeof Code92Zar::lpstrChSet - 1 },
        { 93, Code93Zar::lpstrChSet, sizeof Code93Zar::lpstrChSet - 1 },
    };
    std::set<int> seen;
    for (int c = 1; c < 256; ++c) {
        int b = Code55Zar::lpstrChSet[c];
        // A code written as another's byte (shadda and fatha: the pair's second byte) comes back
        // by the pair's rule.
        if (chart.RowOfE0(c) < 0 || b == 0 || b == ' ' || c == yh.e0[chart::Iso] || c == yh.e0[chart::Ini] ||
            !seen.insert(b).second)
            continue;
        for (const Member& m : members)
            if (size_t(b) < m.nSize) {
                EXPECT_EQ(c, m.map[b]) << "code " << m.nCode << ", text code " << c;
            }
    }
    EXPECT_EQ(size_t(256), sizeof Code90Zar::lpstrChSet - 1);
    // Plain layout: code 90's map gives every byte the writer writes for one text code back,
    // the connecting codes of the tailed letters as their end codes.
    std::set<int> tailed;
    for (int i = 0; Code55::lpstrBigHarf[i]; ++i)
        tailed.insert(Code55::lpstrChSet[Code55::lpstrBigHarf[i]]);
    for (int c = 1; c < 256; ++c) {
        int b = Code55::lpstrChSet[c];
        int r = chart.RowOfE0(c);
        if (r < 0 || b == c || In(Code55::lpstrWithHamzeh, c))
            continue;
        const Row& row = chart.Rows()[size_t(r)];
        if (row.kind == 'M' && b >= 128 && Code90::lpstrChSet[b]) {   // a mark comes back as a mark
            int back = chart.RowOfE0(Code90::lpstrChSet[b]);
            EXPECT_TRUE(back >= 0 && chart.Rows()[size_t(back)].kind == 'M') << row.name;
        }
        if (tailed.count(b)) {
            EXPECT_EQ(row.e0[chart::Iso], Code90::lpstrChSet[b]) << row.name;
        }
    }
    // The bytes the writer gives lam before an alef and before an alef with hamza differ, and
    // neither stands for a letter of its own in the plain layout.
    EXPECT_NE(Code90::chK1, Code90::chK2);
    for (int c = 0; c < 256; ++c) {
        EXPECT_NE(Code90::chK1, Code55::lpstrChSet[c]) << c;
        EXPECT_NE(Code90::chK2, Code55::lpstrChSet[c]) << c;
    }
}
