// Right-to-left words in charts: every kind, on the screen and on the printer, shows a word's
// glyphs as the library's label shows the word, joined and read from the right.
#include "charttest.h"
#include "ccchtfrm.h"
#include "ccconvrt.h"
#include "cclstbox.h"
#include "cclstcht.h"
#include "ccpiecht.h"
#include "ccvbchrt.h"
#include "ccstatic.h"
#include "../../support/ink.h"

namespace {

const COLORREF kInk = RGB(120, 0, 90);
const COLORREF kPaper = RGB(255, 255, 255);
const COLORREF kBars = RGB(0, 160, 0);

// A word in the library's text encoding (code page 1256, then code 1), in reading order.
std::string ReadingText(const WCHAR* psz)
{
    char ach1256[64], achLib[64];
    EXPECT_GT(WideCharToMultiByte(1256, 0, psz, -1, ach1256, sizeof(ach1256), NULL, NULL), 0);
    g_Convert.Convert(ach1256, achLib, 1, 0, 0, 0, sizeof(achLib));
    return achLib;
}

std::string Reversed(const std::string& s)
{
    return std::string(s.rbegin(), s.rend());
}

// The pixels of one colour within the rows [y0, y1), cut to their bounding box: a row a string.
std::vector<std::string> Ink(const host::Pixels& px, COLORREF clr, int y0 = 0, int y1 = 1 << 20)
{
    y0 = std::max(0, y0);
    y1 = std::min(y1, px.cy);
    return InkRows(px.cx, std::max(0, y1 - y0),
                   [&](int x, int y) { return px.At(x, y + y0) == clr; });
}

// Words of one and two joined runs, and one whose letters all join.
const WCHAR* const kWords[] = {u"\x062C\x0646\x0648\x0628", u"\x0634\x0645\x0627\x0644",
                               u"\x063A\x0631\x0628"};

// One record per chart, whose only text attribute is the word, kept as charts keep their
// texts: in display order.
std::unique_ptr<TableData> OneWord(const std::string& strReading)
{
    std::vector<TestRecord> v = {{5, kInk, {0}, {Reversed(strReading)}}};
    return std::unique_ptr<TableData>(new TableData(1, v, {0}));
}

class ChartTextTest : public ChartTest {
protected:
    void Group(CCChart* pChart)
    {
        CCBitSet setGroup(1), setSeries(1);
        setGroup.Set(0, TRUE);
        char achGroup[] = "%0", achRecord[] = "%0";
        pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        pChart->Refresh();
    }
    ChartHost host{420, 300};
};

TEST_F(ChartTextTest, EveryKindShowsAWordAsTheLabelShowsIt)
{
    // The group labels under bars and pies, beside horizontal bars, and the list's text cell.
    // Value labels are off, so that the label's rows hold no other text of the ink's colour.
    struct Case {
        int nKind;
        const char* pszWhere;
    };
    const Case cases[] = {{1, "under vertical bars"},   {5, "under 3-D bars"},
                          {2, "beside horizontal bars"}, {0, "under a pie"},
                          {4, "under a 3-D pie"},       {3, "in the list"}};
    for (const WCHAR* pszWord : kWords) {
        std::string strReading = ReadingText(pszWord);
        char achGlyphs[64];
        g_Convert.Convert(strReading.c_str(), achGlyphs, 52, 1, 0, 0, sizeof(achGlyphs));
        CCStatic label(achGlyphs, 0, 0, kPaper, kInk, CCStatic::kCentre, NULL, CPoint(0, 0), 13);
        ASSERT_TRUE(label.Create(0, CRect(0, 0, 200, 40), &host.wnd, 11));
        Pump();
        std::vector<std::string> want = Ink(ReadClient(&label), kInk);
        ASSERT_FALSE(want.empty());
        label.DestroyWindow();
        // The word in the wrong order shows other pixels, so the comparison tells them apart.
        CCStatic backwards(Reversed(achGlyphs).c_str(), 0, 0, kPaper, kInk, CCStatic::kCentre,
                           NULL, CPoint(0, 0), 13);
        ASSERT_TRUE(backwards.Create(0, CRect(0, 0, 200, 40), &host.wnd, 12));
        Pump();
        ASSERT_NE(want, Ink(ReadClient(&backwards), kInk));
        backwards.DestroyWindow();

        for (const Case& c : cases) {
            SCOPED_TRACE(c.pszWhere);
            auto data = OneWord(strReading);
            CCChart* pChart = host.Make(data.get(), c.nKind, 0, 400, 280, [](CCChart* p) {
                p->clrText = kInk;
                p->clrBack = kPaper;
                p->bValueLabels = FALSE;
                p->nDirection = 1;
                p->nFont = 0;
            });
            // The list writes its cells in the record's colour; the others draw bars in it.
            pChart->ClearColors();
            pChart->AddColor(c.nKind == 3 ? kInk : kBars);
            Group(pChart);
            pChart->Invalidate();
            Pump();
            host::Pixels px = ReadClient(pChart);
            if (c.nKind == 3)
                px = ReadClient(pChart->GetListChart()->GetListBox());
            CCFontInfo fi;
            ASSERT_TRUE(g_pFontManager->GetFont(0, &fi, FALSE, 0));
            // The label's rows: the last text line of the chart, the plot beside the scale for
            // horizontal bars, the first row of the list.
            int y0 = 280 - fi.nHeight - 2, y1 = 280;
            if (c.nKind == 2)
                y0 = fi.nHeight + 1;
            if (c.nKind == 3)
                y0 = 0, y1 = fi.nHeight + 4;
            host::Pixels cell = px;
            if (c.nKind == 3)   // the text column is the left half; the value is right of it
                for (int y = 0; y < px.cy; y++)
                    for (int x = px.cx / 2; x < px.cx; x++)
                        cell.aPixels[y * px.cx + x] = 0xFFFFFF;
            EXPECT_EQ(want, Ink(cell, kInk, y0, y1));
            host.chart.reset();   // before its data goes
        }
    }
}

TEST_F(ChartTextTest, PrintedLabelsShowTheWordAsTheFramesFontDrawsIt)
{
    // A pie and vertical bars printed right to left: the group label under the chart and the
    // record label on the label page show the word as the print frame's font draws its glyphs
    // from the left in display order.
    std::unique_ptr<host::TemporaryRoot> root(new host::TemporaryRoot);
    host::PrinterSetup setup;
    setup.name = "Chart Printer";
    setup.nDpiX = setup.nDpiY = 100;
    host::AddPrinter(setup);
    host::SetDefaultPrinter("Chart Printer");
    // The printer face the print frame asks for, which draws the glyph encoding.
    std::string strFont = std::string("Z:") + ZELK_BUILD_DIR + "/fonts/ZelkBadr.Ttf";
    for (char& ch : strFont)
        if (ch == '/')
            ch = '\\';
    ASSERT_GT(AddFontResourceA(strFont.c_str()), 0);
    std::string strReading = ReadingText(kWords[1]);
    char achGlyphs[64];
    g_Convert.Convert(strReading.c_str(), achGlyphs, 46, 0, 0, 0, sizeof(achGlyphs));
    std::string strShown = Reversed(achGlyphs);

    for (int nKind : {0, 1}) {
        SCOPED_TRACE(nKind);
        auto data = OneWord(strReading);
        CCChart* pChart = host.Make(data.get(), nKind, 0, 400, 280, [](CCChart* p) {
            p->clrText = kInk;
            p->bValueLabels = FALSE;
            p->nDirection = 1;
        });
        pChart->ClearColors();
        pChart->AddColor(kBars);
        Group(pChart);
        host::ClearPrintJobs();
        CDC* pDC = new CDC;
        ASSERT_TRUE(pDC->CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
        pChart->Print(pDC, 0, CCRect(1000, 1000, 1000, 1000), NULL, NULL);
        delete pDC;

        // The word drawn by hand with the frame's font, as the chart's print sets it up.
        CDC dc;
        ASSERT_TRUE(dc.CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
        DOCINFO di;
        memset(&di, 0, sizeof(di));
        di.cbSize = sizeof(di);
        di.lpszDocName = "Reference";
        dc.StartDoc(&di);
        CCChartPrintFrame fr(pChart, &dc);
        int nScreenFont = nKind == 0 ? pChart->pPieChart->nFontHeight
                                     : pChart->pVBarChart->nFontHeight;
        int nScreenWidth = nKind == 0 ? pChart->pPieChart->nScreenWidth
                                      : pChart->pVBarChart->nScreenWidth;
        fr.Begin(0, 1000, 1000, 1000, 1000, NULL, NULL, nScreenFont, 280, nScreenWidth, FALSE,
                 FALSE);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kInk);
        dc.TextOut(100, 100, strShown.c_str(), (int)strShown.size());
        dc.EndPage();
        dc.EndDoc();
        dc.SelectStockObject(SYSTEM_FONT);

        std::vector<host::PrintJob> jobs = host::PrintJobs();
        ASSERT_EQ(2u, jobs.size());
        ASSERT_EQ(2u, jobs[0].pages.size());   // the chart, then the labels
        host::Pixels chartPage, labelPage, reference;
        ASSERT_TRUE(ReadPng(jobs[0].pages[0], &chartPage));
        ASSERT_TRUE(ReadPng(jobs[0].pages[1], &labelPage));
        ASSERT_TRUE(ReadPng(jobs[1].pages[0], &reference));
        std::vector<std::string> want = Ink(reference, kInk);
        ASSERT_FALSE(want.empty());
        // Below the chart and above the footer only the group label has the chart's ink.
        int yBelow = 0;
        for (int y = 0; y < chartPage.cy; y++)
            for (int x = 0; x < chartPage.cx; x++)
                if (chartPage.At(x, y) == kBars)
                    yBelow = y + 1;
        EXPECT_EQ(want, Ink(chartPage, kInk, yBelow, fr.rcPage.bottom));
        EXPECT_EQ(want, Ink(labelPage, kInk));
        host.chart.reset();
    }
    RemoveFontResourceA(strFont.c_str());
}

} // namespace
