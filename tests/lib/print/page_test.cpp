// The page manager: margins, the page-break table, long paragraphs, form feeds, headers and
// footers with page numbers, frames, and documents with stray block marks.
#include "ccpgmng.h"
#include "ccsprlng.h"
#include "print_test.h"
#include "../../support/persian.h"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using printtest::PrinterPage;

namespace {

struct Lang : CCSuperLang {
    explicit Lang(int n) : CCSuperLang(NULL)
    {
        SetLang(n);
        g_pSuperLang = this;
    }
    ~Lang() override { g_pSuperLang = NULL; }
    void OnLang0() override {}
    void OnLang1() override {}
    void OnLang2() override {}
};

// A page manager over a document on a 100 dpi page, the page given as 2000 x 1000 with margins
// 100 above and below and 200 at the sides: a body 800 high, 1600 wide.
class Pages : public printtest::OnPrinterPage {
protected:
    Pages() : OnPrinterPage(100) {}
    void Paginate(const std::string& text, bool bSmallPage = true)
    {
        m_text = text;
        m_stream.SetBuffer(m_text.c_str(), int(m_text.size()));
        CCMargins m = {100, 200, 200, 100};
        SIZE size = {2000, 1000};
        m_pm.Init(&m_pPage->dc, &m_stream, &m, bSmallPage ? &size : NULL);
        m_pm.Paginate();
    }
    std::vector<CCPageBreak> Table()
    {
        std::vector<CCPageBreak> v;
        for (int i = 0; i <= m_pm.GetPageCount(); i++)
            v.push_back(m_pm.GetBreak(i));
        return v;
    }
    // The text drawn for a page, by baseline y (layout units, downwards).
    std::map<int, std::string> Drawn(int nPage)
    {
        m_pPage->dc.EndPage();   // a fresh sheet
        m_pPage->dc.StartPage();
        host::StartTextLog();
        m_pm.PrintPage(nPage);
        host::StopTextLog();
        std::map<int, std::string> lines;
        for (const host::TextRecord& r : host::TextLog())
            lines[-r.y] += r.text;
        return lines;
    }
    std::string m_text;
    CCStream m_stream;
    CCPageManager m_pm;
};

std::string Lines(int n)   // a paragraph of n lines of "x"
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += i ? "\nx" : "x";
    return s + "\\p}";
}

} // namespace

static bool operator==(const CCPageBreak& a, const CCPageBreak& b) { return a.nPos == b.nPos && a.nLastLine == b.nLastLine; }
static std::ostream& operator<<(std::ostream& os, const CCPageBreak& b)
{
    return os << "{" << b.nPos << ", " << b.nLastLine << "}";
}

TEST_F(Pages, MarginsTable)
{
    const struct {
        bool bRecord;
        CCMargins in, out;   // bottom, left, right, top
    } kCases[] = {
        {false, {0, 0, 0, 0}, {20, 200, 200, 360}},
        {true, {100, 300, 250, 400}, {100, 300, 250, 400}},
        {true, {100, 1000, 1100, 400}, {100, 200, 200, 400}},   // no width left: sides 200
        {true, {1500, 300, 250, 1470}, {200, 300, 250, 250}},   // no height left: 250 and 200
    };
    std::string text = "a\\p}";
    m_stream.SetBuffer(text.c_str(), int(text.size()));
    for (const auto& c : kCases) {
        CCMargins m = c.in;
        m_pm.Init(&m_pPage->dc, &m_stream, c.bRecord ? &m : NULL, NULL);
        CCMargins got;
        m_pm.GetMargins(&got);
        EXPECT_EQ(c.out.nBottom, got.nBottom);
        EXPECT_EQ(c.out.nLeft, got.nLeft);
        EXPECT_EQ(c.out.nRight, got.nRight);
        EXPECT_EQ(c.out.nTop, got.nTop);
        if (c.bRecord)
            EXPECT_EQ(0, memcmp(&m, &got, sizeof m)) << "the caller's record gets the margins in force";
        SIZE size;
        m_pm.GetPageSize(&size);
        EXPECT_EQ(2100, size.cx) << "A4 from the printer's size in millimetres";
        EXPECT_EQ(2970, size.cy);
    }
}

TEST_F(Pages, PageBreakTableOfAGeneratedDocument)
{
    // Five paragraphs of three lines, 100 a line: a page takes the lines whose baselines fall in
    // its body, so the third paragraph ends page 1 and the rest, with the text's end, page 2.
    std::string doc = "\\GS100@";
    for (int i = 0; i < 5; i++)
        doc += Lines(3);
    Paginate(doc);
    const std::vector<CCPageBreak> expected = {{0, 0}, {23, 3}, {47, 1}};
    EXPECT_EQ(expected, Table());
    EXPECT_EQ(2, m_pm.GetPageCount());
    EXPECT_EQ(9u, Drawn(1).size());
    std::map<int, std::string> p2 = Drawn(2);
    EXPECT_EQ(6u, p2.size());
    EXPECT_EQ(100, p2.begin()->first) << "page 2 starts at the top of its body";

    // A paragraph that fills the rest of the page exactly stays on it; the text's end does not
    // make a blank page after it.
    Paginate("\\GS100@" + Lines(5) + Lines(3));
    EXPECT_EQ(1, m_pm.GetPageCount());

    // An empty document is one page.
    Paginate("");
    EXPECT_EQ(1, m_pm.GetPageCount());
}

TEST_F(Pages, AParagraphTallerThanThreePages)
{
    Paginate("\\GS100@" + Lines(30));
    const int nEnd = int(m_text.size());
    const std::vector<CCPageBreak> expected = {{0, 0}, {0, 9}, {0, 18}, {0, 27}, {nEnd, 1}};
    EXPECT_EQ(expected, Table()) << "one position, growing last lines";
    EXPECT_EQ(9u, Drawn(2).size());
    EXPECT_EQ(3u, Drawn(4).size());
    EXPECT_EQ(9u, Drawn(1).size()) << "pages print in any order";
}

// Resident memory of the process, in bytes.
size_t Resident()
{
    long nPages = 0, nResident = 0;
    if (FILE* f = fopen("/proc/self/statm", "r")) {
        if (fscanf(f, "%ld %ld", &nPages, &nResident) != 2)
            nResident = 0;
        fclose(f);
    }
    return size_t(nResident) * size_t(sysconf(_SC_PAGESIZE));
}

// A 233-byte document at the largest font size, its face and style changed at every word: each
// font was made with all its 256 glyphs at a page's height, and made again whenever it had left
// the font cache (13 s and 150 MB here). Only the glyphs drawn are made now: the document lays out
// and prints its pages in a few megabytes.
TEST_F(Pages, AHugeFontSizeMakesOnlyTheGlyphsItDraws)
{
    const int anFaces[] = {0, 1, 2, 3, 4, 5, 6, 13, 14, 15};
    const char* const apszStyles[] = {"\\be", "\\ie", "\\ue", "\\se", ""};
    std::string text = "\\fs9999@";
    for (int i = 0; text.size() < 233; i++)
        text += "\\fa" + std::to_string(anFaces[i % 10]) + "@" + apszStyles[i % 5] + "ab" + char('A' + i % 26) + " ";
    text.resize(233);
    const size_t cbBefore = Resident();
    Paginate(text, false);
    ASSERT_GE(m_pm.GetPageCount(), 3);
    for (int nPage = 1; nPage <= 3; nPage++)
        EXPECT_FALSE(Drawn(nPage).empty()) << "page " << nPage;
    EXPECT_LT(Resident() - cbBefore, size_t(48) << 20);
}

TEST_F(Pages, FormFeedKinds)
{
    // Two form feeds bring the text to page 3; a third kind of feed is met there.
    const struct {
        int nFeed;
        int nPageOfD;
    } kCases[] = {{1, 5}, {2, 4}, {0, 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "FF" << c.nFeed);
        Paginate("\\GS100@a\\p}\\ff0@b\\p}\\ff0@c\\p}\\ff" + std::to_string(c.nFeed) + "@d\\p}e\\p}");
        EXPECT_EQ(c.nPageOfD, m_pm.GetPageCount());
        for (int p = 1; p <= m_pm.GetPageCount(); p++) {
            std::string all;
            for (auto& l : Drawn(p))
                all += l.second;
            EXPECT_EQ(p == 1 ? "a" : p == 2 ? "b" : p == 3 ? "c" : p == c.nPageOfD ? "de" : "", all) << "page " << p;
        }
    }
}

TEST_F(Pages, OddAndEvenHeadersWithPageNumbers)
{
    std::string doc = "\\he\\fe\\hoO%\\@@\\hvE%\\@@\\GS100@a\\p}";
    for (int i = 2; i <= 12; i++)
        doc += "\\ff0@a\\p}";
    for (int nLang : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "language " << nLang);
        Lang lang(nLang);
        Paginate(doc);
        ASSERT_EQ(12, m_pm.GetPageCount());
        // Page numbers go in with their digits reversed; language 1 prints them in the glyph
        // encoding's digits (code 46), and passes its whole footer line through code 46.
        auto convert = [&](const std::string& text) {
            if (nLang != 1)
                return text;
            char ach[200] = "";
            g_Convert.Convert(text.c_str(), ach, 46, 1, 0, 0, sizeof ach);
            return std::string(ach);
        };
        for (int nPage : {1, 2, 11, 12}) {
            SCOPED_TRACE(testing::Message() << "page " << nPage);
            std::string digits = std::to_string(nPage);
            std::reverse(digits.begin(), digits.end());
            std::map<int, std::string> lines = Drawn(nPage);
            EXPECT_EQ((nPage % 2 ? "O" : "E") + convert(digits), lines[100]) << "the header's baseline is the top margin";
            const std::string footer = std::string(nPage % 2 ? " 1" : " 2") + " egaP retooF";
            EXPECT_EQ(convert("\\AC\\fa13@\\ue" + footer).substr(12), lines[900]) << "footers have no number";
        }
    }
}

TEST_F(Pages, SuppressedHeadersSubHeadersFramesAndLongDocuments)
{
    // DH in the body of page 2 leaves it without header and footer; page 3 has them again.
    Paginate("\\he\\fe\\hoH\\@@\\hvH\\@@a\\p}\\ff0@b\\dh\\p}\\ff0@c\\p}");
    ASSERT_EQ(3, m_pm.GetPageCount());
    EXPECT_EQ(1u, Drawn(1).count(100));
    EXPECT_EQ(0u, Drawn(2).count(100));
    EXPECT_EQ(1u, Drawn(3).count(100));

    // The sub-header shows the text set last for its parity, during pagination already.
    Paginate("\\he\\hoH\\@@a\\p}\\ff0@b\\p}\\ff0@c\\h1three\\@@\\p}\\ff0@d\\p}\\ff0@e\\h1five\\@@\\p}");
    EXPECT_STREQ("five", m_pm.GetSubHeaderText(1));
    const int ySub = 100 - 150 / 2 + 50;   // half its height above the top margin, and 50 down
    EXPECT_EQ("five", Drawn(1)[ySub]) << "set during pagination";
    EXPECT_EQ(0u, Drawn(2).count(ySub)) << "even pages have their own text, none here";
    EXPECT_EQ("three", Drawn(3)[ySub]) << "the page's own H1 comes first";
    EXPECT_EQ("three", Drawn(1)[ySub]);
    EXPECT_EQ("five", Drawn(5)[ySub]);

    // GE draws the frame of the body on every page; the next document without it draws none.
    for (bool bFrame : {true, false}) {
        Paginate(std::string(bFrame ? "\\ge" : "") + "a\\p}\\ff0@b\\p}", false);
        EXPECT_EQ(bFrame, CCPageManager::IsFrameOn() != 0);
        for (int p = 1; p <= 2; p++) {
            std::map<int, std::string> lines = Drawn(p);
            host::Pixels px;
            ASSERT_TRUE(host::ReadDC(m_pPage->dc.m_hDC, &px));
            // The left edge of the body at 100 dpi: 200 units = 79 pixels, halfway down the page.
            EXPECT_EQ(bFrame ? RGB(0, 0, 0) : RGB(255, 255, 255), px.At(79, 585)) << "page " << p;
        }
    }

    // Past the 999th page nothing is dropped.
    std::string doc = "a\\p}";
    for (int i = 0; i < 1200; i++)
        doc += "\\ff0@a\\p}";
    Paginate(doc);
    EXPECT_EQ(1201, m_pm.GetPageCount());
    EXPECT_EQ("a", Drawn(1201).begin()->second);
}

TEST_F(Pages, MarginNotesGoToTheLeftOnOddPagesAndToTheRightOnEven)
{
    // The note's column is half the right margin wide: a small note fits in one line.
    Paginate("a\\pm\\fs6@NOTE\\@@b\\p}\\ff0@c\\pm\\fs6@NOTE\\@@d\\p}");
    ASSERT_EQ(2, m_pm.GetPageCount());
    for (int nPage = 1; nPage <= 2; nPage++) {
        SCOPED_TRACE(testing::Message() << "page " << nPage);
        host::StartTextLog();
        m_pm.PrintPage(nPage);
        host::StopTextLog();
        int nNote = 0;
        for (const host::TextRecord& r : host::TextLog())
            if (r.text == "N" || r.text == "O" || r.text == "T" || r.text == "E") {
                nNote++;
                if (nPage == 1)
                    EXPECT_LT(r.x, 200) << "in the left margin";
                else
                    EXPECT_GE(r.x, 1800) << "in the right margin";
                EXPECT_EQ(-100, r.y) << "beside the line";
            }
        EXPECT_EQ(4, nNote);
    }
}

TEST_F(Pages, StrayBlockMarksFinish)
{
    const char* const kDocs[] = {
        "a\\p}\\pe b\\p}",          // P} then PE outside a block
        "\\pe",
        "x\\pe\\pe\\pe",
        "\\tb a \\te b\\p}",
        "\\pb a\\p}b\\p}",          // a block without its end
        "\\pe\\pb\\pe\\pb a\\p}\\pe",
        "\\pb\\pb a\\p}\\pe\\pe",
        "\\p}\\p}\\pe\\p}",
    };
    for (const char* psz : kDocs) {
        SCOPED_TRACE(psz);
        Paginate(psz);
        EXPECT_GE(m_pm.GetPageCount(), 1);
        for (int p = 1; p <= m_pm.GetPageCount(); p++)
            Drawn(p);
    }
}

TEST_F(Pages, PersianHeadersAndFootersReadWithTheirPageNumbers)
{
    // Real words through the templates' own paths in language 1: the header in the printer's
    // glyphs with its number converted alone, the footer in the text encoding converted whole.
    // Laid from the right, the line read right to left is the converter's reading of the same
    // sentence with the number in it (code 1 puts a figure's digits last first).
    using persian::PrintGlyphs;
    using persian::Text;
    // Code 46 has no "%": the header's place holder goes in after the words.
    std::string header = PrintGlyphs("صفحه") + " %", footer = Text("پایان صفحه %");
    ASSERT_NE(std::string::npos, footer.find('%'));
    std::string doc = "\\he\\fe\\ho" + header + "\\@@\\hv" + header + "\\@@\\fo" + footer + "\\@@\\fv" +
                      footer + "\\@@\\GS100@a\\p}";
    for (int i = 2; i <= 12; i++)
        doc += "\\ff0@a\\p}";
    Lang lang(1);
    Paginate(doc);
    ASSERT_EQ(12, m_pm.GetPageCount());
    for (int nPage : {1, 10, 12}) {
        SCOPED_TRACE(testing::Message() << "page " << nPage);
        m_pPage->dc.EndPage();
        m_pPage->dc.StartPage();
        host::StartTextLog();
        m_pm.PrintPage(nPage);
        host::StopTextLog();
        std::map<int, std::vector<host::TextRecord>> lines;
        for (const host::TextRecord& r : host::TextLog())
            lines[-r.y].push_back(r);
        auto readRightToLeft = [&](int y) {
            std::vector<host::TextRecord>& v = lines[y];
            std::stable_sort(v.begin(), v.end(), [](const host::TextRecord& a, const host::TextRecord& b) { return a.x > b.x; });
            std::string s;
            for (const host::TextRecord& r : v)
                s += r.text;
            return s;
        };
        std::string n = std::to_string(nPage);
        EXPECT_EQ(PrintGlyphs(("صفحه " + n).c_str()), readRightToLeft(100));
        EXPECT_EQ(PrintGlyphs(("پایان صفحه " + n).c_str()), readRightToLeft(900));
    }
}
