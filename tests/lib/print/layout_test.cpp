// Paragraph layout and drawing: line breaking, justification, images, right-to-left drawing,
// alignment, leaders and poem blocks, measured with the printer fonts.
#include "ccparmng.h"
#include "ccpgmng.h"
#include "ccprint.h"
#include "print_test.h"
#include "raster.h"
#include "zelk_tables.h"

#include <string>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace layout_test {

using printtest::PrinterPage;

namespace {

std::string FontPath(const char* pszFile) { return std::string("Z:") + ZELK_BUILD_DIR + "/fonts/" + pszFile; }

// A paragraph manager on a 300 dpi printer page, with the printer fonts added: A4, margins
// 200 all round, so the text width is 1700.
class Layout : public printtest::OnPrinterPage {
protected:
    Layout() : OnPrinterPage(300) {}
    void SetUp() override
    {
        AddFontResourceA(FontPath("ZelkLotus.Ttf").c_str());
        OnPrinterPage::SetUp();
    }
    void TearDown() override
    {
        OnPrinterPage::TearDown();
        RemoveFontResourceA(FontPath("ZelkLotus.Ttf").c_str());
    }
    void Bind(const std::string& text)
    {
        m_text = text;
        m_stream.SetBuffer(m_text.c_str(), int(m_text.size()));
        m_pm.Init(&m_pPage->dc, &m_stream, 200, 200, 200, 200, 2100, 2970, NULL);
        m_pm.Reset();
    }
    int W(const std::string& s)   // measured width in the manager's current font
    {
        int w = 0;
        for (unsigned char c : s)
            w += m_pm.Fonts().GetWidth(c);
        return w;
    }
    std::string m_text;
    CCStream m_stream;
    CCParaManager m_pm;
};

} // namespace

TEST_F(Layout, LineBreakingTable)
{
    struct Case {
        std::string text;
        int nWidth;
        // Per line: kind of the last BreakLine is not kept, so the table checks break positions,
        // remaining widths (as formulas of measured strings) and line types.
        struct Line {
            int nBreak;
            std::string measured;   // the remaining width is nWidth - indent - W(measured) ...
            int nIndent;
            int nType;
        };
        std::vector<Line> lines;
        int nKind;                  // the paragraph's last break kind
    };
    const std::string one = "one two";
    const Case cases[] = {
        // A paragraph that fits: one line, ended by P}, its break after P}.
        {"one two\\p}", 1500, {{10, "one two", 0, LT_ONLY}}, BK_PARAEND},
        // A line feed ends a line; the next is a first line again, narrowed by the indent.
        {"\\PI100@ab\ncd\\p}", 1500, {{10, "ab", 100, LT_ONLY}, {15, "cd", 100, LT_ONLY}}, BK_PARAEND},
        {"abc\\s}xyz", 1500, {{6, "abc", 0, LT_ONLY}}, BK_TEXTEND},
        {"abc", 1500, {{3, "abc", 0, LT_ONLY}}, BK_TEXTEND},
        {"ab\\s@cd", 1500, {{5, "ab", 0, LT_ONLY}}, BK_TEXTEND},
        // Outside a poem block "\p}\pe" is an ordinary paragraph end, so a stray PE cannot hold
        // the reader in place; the look-ahead is for lower case only anyway.
        {"ab\\p}\\pe", 1500, {{5, "ab", 0, LT_ONLY}}, BK_PARAEND},
        {"ab\\pe", 1500, {{5, "ab", 0, LT_ONLY}}, BK_POEMEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bind(c.text);
        m_pm.BreakParagraph(c.nWidth);
        ASSERT_EQ(int(c.lines.size()), m_pm.GetLines());
        for (size_t i = 0; i < c.lines.size(); i++) {
            const CCParaLine& l = m_pm.GetLine(int(i));
            EXPECT_EQ(c.lines[i].nBreak, l.nBreakPos) << "line " << i;
            EXPECT_EQ(c.nWidth - c.lines[i].nIndent - W(c.lines[i].measured), l.nSpace) << "line " << i;
            EXPECT_EQ(c.lines[i].nType, l.oeLineType) << "line " << i;
        }
        EXPECT_EQ(c.nKind, m_pm.GetBreakKind());
    }
}

TEST_F(Layout, OverflowCarriesTheWordAfterTheBreak)
{
    Bind("aaaa bbbb cccc\\p}");
    const int w = W("aaaa bbbb c") + 1;   // the second "c" overflows
    m_pm.BreakParagraph(w);
    ASSERT_EQ(2, m_pm.GetLines());
    EXPECT_EQ(10, m_pm.GetLine(0).nBreakPos) << "just after the space";
    EXPECT_EQ(w - W("aaaa bbbb"), m_pm.GetLine(0).nSpace);
    EXPECT_EQ(LT_FIRST, m_pm.GetLine(0).oeLineType);
    // The next line starts with what was measured after the break: the space and "cc".
    EXPECT_EQ(w - W(" cccc"), m_pm.GetLine(1).nSpace);
    EXPECT_EQ(LT_LAST, m_pm.GetLine(1).oeLineType);
}

TEST_F(Layout, AWordWiderThanTheLineIsCutBeforeTheReadPosition)
{
    Bind("abcdefghij\\p}");
    m_pm.BreakParagraph(W("abc") + 1);
    ASSERT_GE(m_pm.GetLines(), 3);
    EXPECT_EQ(3, m_pm.GetLine(0).nBreakPos) << "\"d\" was read; the cut is one byte before it";
    EXPECT_EQ(0, m_pm.GetLine(0).nSpace);
    EXPECT_EQ(BK_PARAEND, m_pm.GetBreakKind());
    EXPECT_EQ(13, m_pm.GetLine(m_pm.GetLines() - 1).nBreakPos);
}

TEST_F(Layout, BlockMarksNotesAndPenCommandsInALine)
{
    // PB in a line that then runs full ends the paragraph with kind 11.
    Bind("ab\\pbcdefgh\\p}");
    m_pm.BreakParagraph(W("abcd") + 1);
    EXPECT_EQ(1, m_pm.GetLines());
    EXPECT_EQ(BK_POEMBEGIN, m_pm.GetBreakKind());
    EXPECT_EQ(5, m_pm.GetLine(0).nBreakPos);

    // A margin note in the third line is noted with line number 2.
    Bind("a\nb\nc\\pmnote\\@@d\\p}");
    m_pm.BreakParagraph(1500);
    ASSERT_EQ(3, m_pm.GetLines());
    ASSERT_EQ(1, m_pm.GetNoteCount());
    EXPECT_EQ(2, m_pm.GetNote(0).nLine);
    EXPECT_STREQ("note", m_pm.GetNote(0).lpszText);

    // LM, RM and SH set what is left of the line.
    const struct {
        const char* pszText;
        int nLeft;
    } pens[] = {{"\\lm300@ab\\p}", 300}, {"\\rm1900@ab\\p}", 2100 - 1900}, {"\\sh1000@ab\\p}", 1500 - 1000}};
    for (const auto& p : pens) {
        SCOPED_TRACE(p.pszText);
        Bind(p.pszText);
        m_pm.BreakParagraph(1500);
        EXPECT_EQ(p.nLeft - W("ab"), m_pm.GetLine(0).nSpace);
    }
}

TEST(StretchStore, SlackGoesToTheLineEndFirstOneUnitPerLetterPerPass)
{
    const struct {
        int nSlack, nBreak;
        std::vector<int> counts;   // at positions 10, 20, 30, 40, 50
    } kCases[] = {
        {13, 60, {1, 1, 1, 1, 2}},   // seven units; the seventh, on the fourth, taken back
        {12, 60, {1, 1, 1, 1, 1}},
        {2, 60, {0, 0, 0, 0, 0}},    // the one unit that fills the line exactly is taken back too
        {3, 60, {0, 0, 0, 0, 1}},
        {0, 60, {0, 0, 0, 0, 0}},
        {-5, 60, {0, 0, 0, 0, 0}},
        {7, 35, {1, 1, 1, 0, 0}},    // letters after the break belong to the next line
        {7, 5, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "slack " << c.nSlack << ", break " << c.nBreak);
        CCStretchStore st;
        st.Rewind();
        st.Reset();
        for (int p = 10; p <= 50; p += 10)
            EXPECT_TRUE(st.Add(p, 2));
        st.Distribute(c.nSlack, c.nBreak);
        st.Rewind();
        std::vector<int> got;
        for (int p = 10; p <= 50; p += 10)
            got.push_back(st.TakeCount(p));
        EXPECT_EQ(c.counts, got);
    }
    CCStretchStore st;
    EXPECT_FALSE(st.Add(5, 0)) << "a font without an elongation adds nothing";
    for (int i = 0; i < 100; i++)
        EXPECT_TRUE(st.Add(i, 3));
    EXPECT_FALSE(st.Add(100, 3)) << "a line holds 100 stretchable letters";
    EXPECT_TRUE(st.IsStretchChar(PrintTables::abyStretchLetters[0]));
    EXPECT_FALSE(st.IsStretchChar(' '));
}

namespace {

// The drawn characters of the text log, one byte each, in drawing order.
struct Glyph {
    BYTE c;
    int x, y;
};
std::vector<Glyph> DrawnGlyphs()
{
    std::vector<Glyph> v;
    for (const host::TextRecord& r : host::TextLog())
        if (!r.text.empty())
            v.push_back({BYTE(r.text[0]), r.x, r.y});
    return v;
}

} // namespace

TEST_F(Layout, AJustifiedRightToLeftLineDrawsItsElongationsBesideItsLetters)
{
    std::string text = printtest::PrintGlyphs(
        "وقتی سطری پر شود فاصله باقی‌مانده میان حروف پیوسته پخش می‌شود تا لبه‌های متن صاف بماند و خواندن آسان شود");
    Bind("\\fa0@\\fs14@" + text + "\\p}");
    m_pm.BreakParagraph(1700);
    ASSERT_GE(m_pm.GetLines(), 2);
    const int nUnit = m_pm.Fonts().GetWidth(253);
    ASSERT_GT(nUnit, 0);
    host::StartTextLog();
    m_stream.SetPos(0);
    m_pm.DrawParagraph(0, 500, 1, CCParaManager::ALL_LINES, FALSE, 1700);
    host::StopTextLog();
    std::vector<Glyph> g = DrawnGlyphs();

    // Per line: the units drawn are those Distribute gives a full line's slack, and each follows
    // a stretchable letter, to its left.
    for (int nLine = 0; nLine < m_pm.GetLines() - 1; nLine++) {
        SCOPED_TRACE(testing::Message() << "line " << nLine);
        int y = -(500 + nLine * 150);
        int nUnits = 0;
        for (size_t i = 0; i < g.size(); i++)
            if (g[i].y == y && g[i].c == 253) {
                nUnits++;
                ASSERT_GT(i, 0u);
                EXPECT_EQ(g[i - 1].x - nUnit, g[i].x);
            }
        int R = m_pm.GetLine(nLine).nSpace;
        EXPECT_EQ(R > 0 ? (R - 1) / nUnit : 0, nUnits);
        EXPECT_GT(nUnits, 0);
        // The first letter stands at the column's right edge (margin 200 + width 1700).
        for (const Glyph& x : g)
            if (x.y == y) {
                EXPECT_EQ(1900, x.x + m_pm.Fonts().GetWidth(x.c));
                break;
            }
    }
    // The last line ends at a paragraph end: not justified.
    int yLast = -(500 + (m_pm.GetLines() - 1) * 150);
    for (const Glyph& x : g)
        if (x.y == yLast)
            EXPECT_NE(253, x.c);
}

TEST_F(Layout, AlignmentPenPositionsLeadersAndReplay)
{
    // A centred right-to-left line with 101 units to spare starts 50 left of the column's edge.
    std::string word = printtest::PrintGlyphs("سلام");
    Bind("\\ac" + word + "\\p}");
    m_pm.BreakParagraph(1700);
    int w = W(word);
    Bind("\\ac" + word + "\\p}");
    m_pm.BreakParagraph(w + 101);
    ASSERT_EQ(101, m_pm.GetLine(0).nSpace);
    host::StartTextLog();
    m_stream.SetPos(0);
    m_pm.DrawParagraph(0, 300, 1, 1, FALSE, w + 101);
    std::vector<Glyph> g = DrawnGlyphs();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(200 + w + 101 - 50, g[0].x + m_pm.Fonts().GetWidth(g[0].c));

    // Leaders repeat their character from the larger end down to the smaller, either way round.
    for (const char* psz : {"\\lm900@\\x1\\lm300@\\x2\\xx.\\p}", "\\lm300@\\x1\\lm900@\\x2\\xx.\\p}"}) {
        SCOPED_TRACE(psz);
        Bind(psz);
        host::StartTextLog();
        m_pm.DrawParagraph(0, 300, 1, 1, TRUE, 1700);
        g = DrawnGlyphs();
        int nDot = m_pm.Fonts().GetWidth('.');
        ASSERT_GT(nDot, 0);
        ASSERT_EQ(size_t((600 + nDot - 1) / nDot), g.size());
        EXPECT_EQ(200 + 900 - nDot, g.front().x);
        EXPECT_LT(g.back().x, 200 + 300 + nDot);
        EXPECT_GE(g.back().x, 200 + 300 - nDot);
    }

    // SH moves the pen from the line's start the way the text runs.
    Bind("a\\sh100@b\\p}");
    host::StartTextLog();
    m_pm.DrawParagraph(0, 300, 1, 1, TRUE, 1700);
    g = DrawnGlyphs();
    ASSERT_EQ(2u, g.size());
    EXPECT_EQ(1900 - 100 - m_pm.Fonts().GetWidth('b'), g[1].x);

    // Lines 3 to 5 drawn alone: the font set in line 1 is in force.
    Bind("\\fs30@a\nb\nc\nd\ne\\p}");
    m_pm.BreakParagraph(1700);
    host::StartTextLog();
    m_stream.SetPos(0);
    m_pm.DrawParagraph(0, 300, 3, 5, FALSE, 1700);
    std::vector<host::TextRecord> log = host::TextLog();
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("c", log[0].text);
    EXPECT_GT(log[0].nHeight, 100) << "30 points at 300 dpi";
    host::StopTextLog();
}

TEST_F(Layout, MissingGlyphsShadingAndImages)
{
    // A character the face has no width for is drawn in colour 6 with a space after it.
    Bind("\\fa0@a\xFF" "b\\p}");
    ASSERT_EQ(0, m_pm.Fonts().GetWidth(0xFF)) << "255 has no glyph in the glyph encoding";
    host::StartTextLog();
    m_pm.DrawParagraph(0, 300, 1, 1, TRUE, 1700);
    std::vector<host::TextRecord> log = host::TextLog();
    host::StopTextLog();
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(std::string("\xFF "), log[1].text) << "the missing glyph's box, then a space";
    EXPECT_EQ(RGB(255, 0, 0), log[1].crText);
    EXPECT_EQ(RGB(0, 0, 0), log[2].crText) << "the colour comes back";

    // Shading 30 fills with (179, 179, 179); 25 fills nothing.
    for (int nShade : {25, 30}) {
        Bind("\\pt" + std::to_string(nShade) + "@ab\\p}");
        m_pm.DrawParagraph(0, 1000, 1, 1, TRUE, 1700);
        host::Pixels px;
        ASSERT_TRUE(host::ReadDC(m_pPage->dc.m_hDC, &px));
        // 300 dpi: the paragraph's left margin is at 236 pixels; its line just above y 1000.
        EXPECT_EQ(nShade == 30 ? RGB(179, 179, 179) : RGB(255, 255, 255), px.At(300, 1000 * 300 / 254 - 5));
    }

    // An image paragraph measures its pixels; one that does not load measures nothing.
    std::string path = printtest::RedGif("print-test-image.gif");
    Bind("\\ig" + path + "\\@@\\p}");
    SIZE size = m_pm.BreakParagraph(1700);
    EXPECT_EQ(40, size.cx);
    EXPECT_EQ(20, size.cy);
    EXPECT_TRUE(m_pm.IsImage());
    EXPECT_EQ(20, m_pm.GetLinesHeight(1, CCParaManager::ALL_LINES, TRUE));
    Bind("\\ig/no/such.gif\\@@\\p}");
    size = m_pm.BreakParagraph(1700);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    EXPECT_EQ(0, m_pm.GetLinesHeight(1, CCParaManager::ALL_LINES, TRUE));
    // PP names no file: it does not make an image paragraph out of an earlier text.
    Bind("\\pmx\\@@\\pp1@2@3@4@5@ab\\p}");
    m_pm.BreakParagraph(1700);
    EXPECT_FALSE(m_pm.IsImage());
}

TEST_F(Layout, PoemBlockTable)
{
    // Four short hemistichs at text width 1700: pass 1 measures them, pass 2 lays them out in a
    // column 50 wider than the widest first line, side by side when it is narrower than 750.
    std::vector<std::string> h = {printtest::PrintGlyphs("بشنو این نی"), printtest::PrintGlyphs("چون شکایت"),
                                  printtest::PrintGlyphs("از جدایی"), printtest::PrintGlyphs("حکایت می‌کند")};
    std::string text = "\\pb";
    for (const std::string& s : h)
        text += s + "\\p}";
    text += "\\pe";
    Bind(text);
    int nWidest = 0;
    for (const std::string& s : h)
        nWidest = std::max(nWidest, W(s));
    const int nColumn = nWidest + 50;
    ASSERT_LT(nColumn, 750);

    struct Step {
        int nMesra;   // record's hemistich number, -1 for no record
        int nFrame;
        int nHeight;  // GetLinesHeight while paginating
        int nKind;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 20; i++) {
        m_pm.LayoutParagraph();
        CCParaInf* p = m_pm.GetParaInf();
        steps.push_back({p ? p->nMesraNo : -1, p ? p->nFrameWidth : -1,
                         m_pm.GetLinesHeight(1, CCParaManager::ALL_LINES, TRUE), m_pm.GetBreakKind()});
        if (m_pm.GetBreakKind() & 4)
            break;
    }
    // "\p}\pe" ends the fourth hemistich and leaves its P} to open a fifth, empty one.
    const std::vector<int> mesra = {-1, -1, -1, -1, -1, -1, 1, 2, 3, 4, 5, -1, 0};
    ASSERT_EQ(mesra.size(), steps.size());
    for (size_t i = 0; i < steps.size(); i++) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(mesra[i], steps[i].nMesra);
        if (mesra[i] > 0) {
            EXPECT_EQ(nColumn, steps[i].nFrame);
            EXPECT_EQ(mesra[i] % 2 ? 0 : 150, steps[i].nHeight) << "an odd hemistich shares its row";
            EXPECT_EQ(mesra[i] >= 4 ? BK_POEMEND : BK_PARAEND, steps[i].nKind);
        } else if (i < 12)
            EXPECT_EQ(0, steps[i].nHeight) << "measuring, rewinding and closing take no room";
    }
    EXPECT_EQ(2, steps[11].nKind) << "the step that closes the block";
    EXPECT_EQ(BK_TEXTEND, steps[12].nKind);

    // Drawn: odd hemistichs in the right column at x + 900 of the text, even ones at x + 250
    // (a column of 550 in the spec's example; here the column is measured).
    const int nHalf = 1700 / 2;
    for (int n = 1; n <= 2; n++) {
        m_pm.SetParaInf(n, nColumn);
        host::StartTextLog();
        m_stream.SetPos(n == 1 ? 0 : int(text.find("\\p}") + 3));
        m_pm.DrawLines(n, 0, 400, nColumn, 1, CCParaManager::ALL_LINES, TRUE);
        std::vector<Glyph> g = DrawnGlyphs();
        host::StopTextLog();
        ASSERT_FALSE(g.empty());
        int xRight = 200 + (n == 1 ? nHalf + 50 : nHalf - nColumn - 50) + nColumn;
        EXPECT_EQ(xRight, g[0].x + m_pm.Fonts().GetWidth(g[0].c)) << "hemistich " << n;
    }
}

TEST_F(Layout, PageQueriesOfALaidOutParagraph)
{
    Bind("a\nb\nc\nd\ne\nf\ng\\p}");
    m_pm.BreakParagraph(1700);
    ASSERT_EQ(7, m_pm.GetLines());
    CCParaClip c = m_pm.GetParaClip(-1);
    EXPECT_EQ(7, c.nLine);
    EXPECT_EQ(0, c.nClipped);
    c = m_pm.GetParaClip(400);
    EXPECT_EQ(3, c.nLine);
    EXPECT_EQ(50, c.nClipped);
    EXPECT_EQ(3, m_pm.HeightToLines(400));
    EXPECT_EQ(450, m_pm.GetLinesHeight(3, 5, FALSE));
    EXPECT_EQ(150, m_pm.GetLinesHeight(7, 65535, FALSE));
    EXPECT_EQ(0, m_pm.GetLinesHeight(8, 65535, FALSE));
    CCParaManager::CCLayout* pLayout = new CCParaManager::CCLayout;
    m_pm.GetLineCount(pLayout);
    EXPECT_EQ(7, pLayout->nLineCount);
    EXPECT_EQ(1050, pLayout->osSize.cy);
    delete pLayout;

    // A line height of 0 still divides pages.
    Bind("\\gs0@a\nb\\p}");
    m_pm.BreakParagraph(1700);
    c = m_pm.GetParaClip(400);
    EXPECT_EQ(401, c.nLine);
    EXPECT_EQ(401, m_pm.HeightToLines(400));
}

} // namespace layout_test
