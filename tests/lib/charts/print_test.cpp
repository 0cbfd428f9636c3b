// Printing charts on the emulated printer: the document, the pages of the layout with their
// footers and middle text, the label pages, the fitting to the page budget, and charts with
// nothing (or nothing to share) to print.
#include "charttest.h"
#include "ccchtfrm.h"
#include "ccconvrt.h"
#include "cchbchrt.h"
#include "ccpiecht.h"
#include "ccrndscr.h"
#include "ccvbchrt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

namespace {

// A page of a job read back: pixels as 0x00RRGGBB.
struct Page {
    host::Pixels px;
    explicit Page(const std::string& strPath) { ReadPng(strPath, &px); }
    COLORREF At(int x, int y) const { return px.At(x, y); }
    // The box of the pixels in the rows [y0, y1) whose colour bWanted takes.
    template <class WANTED>
    CRect BoxOf(int y0, int y1, WANTED bWanted) const
    {
        CRect rc(px.cx, px.cy, -1, -1);
        for (int y = std::max(0, y0); y < std::min(y1, px.cy); y++)
            for (int x = 0; x < px.cx; x++)
                if (bWanted(At(x, y))) {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
        return rc;
    }
    // The box of the pixels in the rows [y0, y1) that are not white.
    CRect Ink(int y0, int y1) const
    {
        return BoxOf(y0, y1, [](COLORREF c) { return c != RGB(255, 255, 255); });
    }
    // The box of the pixels of one colour.
    CRect Box(COLORREF clr) const
    {
        return BoxOf(0, px.cy, [clr](COLORREF c) { return c == clr; });
    }
    bool Has(COLORREF clr) const
    {
        for (uint32_t p : px.aPixels)
            if (RGB((p >> 16) & 255, (p >> 8) & 255, p & 255) == clr)
                return true;
        return false;
    }
};

class ChartPrintTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        root.reset(new host::TemporaryRoot);
        host::PrinterSetup p;
        p.name = "Chart Printer";
        p.nDpiX = p.nDpiY = 100;
        host::AddPrinter(p);
        host::SetDefaultPrinter("Chart Printer");
        host::ClearPrintJobs();
    }
    CCChart* Make(TableData* pData, int nKind, int nLang = 2,
                  std::function<void(CCChart*)> before = nullptr, int cx = 400)
    {
        CCChart* pChart = host.Make(pData, nKind, nLang, cx, 280, before);
        CCBitSet setGroup(1), setSeries(1);
        setGroup.Set(0, TRUE);
        setSeries.Set(0, TRUE);
        char achGroup[] = "G%0", achRecord[] = "record %F";
        pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        pChart->Refresh();
        return pChart;
    }
    // Groups the records by their first field with the second as the series, and redraws. The
    // grouping keeps the formats it is given, so they live as long as the fixture.
    void GroupWithSeries(CCChart* pChart, const char* pszGroup, const char* pszRecord)
    {
        CCBitSet setGroup(2), setSeries(2);
        setGroup.Set(0, TRUE);
        setSeries.Set(1, TRUE);
        strGroupFormat = pszGroup;
        strRecordFormat = pszRecord;
        pChart->BuildGroups(&setGroup, &setSeries, &strGroupFormat[0], &strRecordFormat[0]);
        pChart->Refresh();
    }
    // Prints with margins of 1 cm and returns the job.
    host::PrintJob Print(CCChart* pChart, int nLength, char* pszTitle = nullptr,
                         char* pszMiddle = nullptr)
    {
        CDC* pDC = new CDC;
        EXPECT_TRUE(pDC->CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
        pChart->Print(pDC, nLength, CCRect(1000, 1000, 1000, 1000), pszTitle, pszMiddle);
        EXPECT_EQ(nullptr, pDC->m_hDC);   // the print takes the DC over
        delete pDC;
        std::vector<host::PrintJob> jobs = host::PrintJobs();
        EXPECT_EQ(1u, jobs.size());
        return jobs.empty() ? host::PrintJob() : jobs.back();
    }
    // Prints as above with the text drawn logged.
    host::PrintJob PrintLogged(CCChart* pChart)
    {
        host::StartTextLog();
        host::PrintJob job = Print(pChart, 0);
        host::StopTextLog();
        return job;
    }
    // Groups by the first field (pGroup) or not at all, labels the groups with strFormat and the
    // records with nothing, and takes the texts drawn in the window (the log started before the
    // chart was made) and on paper.
    void GroupLabelLogs(CCChart* pChart, CCBitSet* pGroup, const std::string& strFormat,
                        std::vector<host::TextRecord>* pScreen, std::vector<host::TextRecord>* pPaper)
    {
        CCBitSet setNone(1);
        strGroupFormat = strFormat;
        strRecordFormat = "";
        pChart->BuildGroups(pGroup, &setNone, &strGroupFormat[0], &strRecordFormat[0]);
        pChart->Refresh();
        pChart->Invalidate();
        Pump();
        host::StopTextLog();
        *pScreen = host::TextLog();
        host::ClearPrintJobs();
        PrintLogged(pChart);
        *pPaper = host::TextLog();
    }
    std::unique_ptr<host::TemporaryRoot> root;
    std::string strGroupFormat, strRecordFormat;
    ChartHost host;
};

// The printing tests run as three suites, three processes side by side: in one the sanitizer
// build took minutes, and a loaded machine took it past its time limit.
using ChartPrintLabelTest = ChartPrintTest;
using ChartPrintRecordsTest = ChartPrintTest;

// Runs of one colour along a row: (start, length) for every run of a colour in the set.
std::vector<std::pair<int, int>> Runs(const Page& page, int y, const std::set<COLORREF>& colours)
{
    std::vector<std::pair<int, int>> v;
    for (int x = 0; x < page.px.cx;) {
        COLORREF c = page.At(x, y);
        int x0 = x;
        while (x < page.px.cx && page.At(x, y) == c)
            x++;
        if (colours.count(c))
            v.push_back({x0, x - x0});
    }
    return v;
}

std::set<COLORREF> RecordColours(CCChart* pChart)
{
    std::set<COLORREF> s;
    for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
        for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext)
            s.insert(r->dwColor);
    return s;
}

// At 100 dpi with margins of 1 cm: a page of 827 x 1169 pixels, the print area from 39 to 788.
const int kAreaLeft = 39, kAreaRight = 788, kAreaBottom = 1169 - 39;

TEST_F(ChartPrintTest, AOnePagePieChartPrintsPiesAFooterThenTheLabels)
{
    auto data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    CCChart* pChart = Make(data.get(), 0);
    char achTitle[] = "\\LR\\AC\\fs20@Sales by region";
    host::PrintJob job = Print(pChart, 0, achTitle);
    EXPECT_EQ("ChartPrn", job.document);
    EXPECT_EQ("completed", job.status);
    ASSERT_EQ(2u, job.pages.size());   // the pies, then one page of six labels
    Page pies(job.pages[0]);
    for (COLORREF c : RecordColours(pChart))
        EXPECT_TRUE(pies.Has(c));
    // The footer is centred under the print area.
    CRect rcFooter = pies.Ink(kAreaBottom, 1169);
    ASSERT_GT(rcFooter.Width(), 0);
    EXPECT_NEAR((kAreaLeft + kAreaRight) / 2.0, (rcFooter.left + rcFooter.right) / 2.0, 2.0);
    EXPECT_TRUE(pies.Ink(0, kAreaBottom).bottom < kAreaBottom);
    // The title, centred, laid out from the top margin; the pies start below it and a free line.
    CRect rcMarkup = pChart->GetMarkupRect();
    EXPECT_EQ(kAreaLeft, rcMarkup.left);
    EXPECT_GT(rcMarkup.Height(), 0);
    CRect rcTitle = pies.Ink(0, rcMarkup.top + 2);
    ASSERT_GT(rcTitle.Width(), 0);
    EXPECT_NEAR((kAreaLeft + kAreaRight) / 2.0, (rcTitle.left + rcTitle.right) / 2.0, 3.0);
    std::set<COLORREF> colours = RecordColours(pChart);
    int yFirstSlice = -1;
    for (int y = 0; y < pies.px.cy && yFirstSlice < 0; y++)
        for (int x = 0; x < pies.px.cx && yFirstSlice < 0; x++)
            if (colours.count(pies.At(x, y)))
                yFirstSlice = y;
    EXPECT_GT(yFirstSlice, rcMarkup.bottom);
    // Six lines of labels, centred too, and nothing of the chart.
    Page labels(job.pages[1]);
    CRect rcLabels = labels.Ink(0, 1169);
    EXPECT_NEAR((kAreaLeft + kAreaRight) / 2.0, (rcLabels.left + rcLabels.right) / 2.0, 2.0);
    for (COLORREF c : RecordColours(pChart))
        EXPECT_FALSE(labels.Has(c));
    int nLines = 0;
    for (int y = rcLabels.top; y < rcLabels.bottom;) {
        CRect rcLine = labels.Ink(y, y + 1);
        int y0 = y;
        while (y < rcLabels.bottom && labels.Ink(y, y + 1).Width() > 0)
            y++;
        nLines += y > y0 && rcLine.Width() > 0;
        while (y < rcLabels.bottom && labels.Ink(y, y + 1).Width() <= 0)
            y++;
    }
    EXPECT_EQ(6, nLines);
}

TEST_F(ChartPrintTest, AListChartPrintsAnEmptyDocument)
{
    auto data = Values({10, 40});
    CCChart* pChart = Make(data.get(), 3);
    host::PrintJob job = Print(pChart, 0);
    EXPECT_EQ("completed", job.status);
    EXPECT_EQ(0u, job.pages.size());
    // A missing DC prints nothing and does not fail.
    pChart->Print(nullptr, 0, CCRect(0, 0, 0, 0), nullptr, nullptr);
    EXPECT_EQ(1u, host::PrintJobs().size());
}

TEST_F(ChartPrintTest, TheLengthSetsThePagesOfTheLayout)
{
    // Ten groups of three bars; three of three pies.
    std::vector<double> ad(30, 20.0);
    std::vector<int> an;
    for (int i = 0; i < 30; i++)
        an.push_back(i / 3);
    auto data = Values(ad, an);
    auto pies = Values(std::vector<double>(9, 20.0), {0, 0, 0, 1, 1, 1, 2, 2, 2});
    struct Case {
        int nKind, nLength;   // centimetres
        size_t nPages;        // layout pages plus one page of labels
    };
    // The area is 749 pixels (19 cm) wide and 1091 (27.7 cm) high less the text lines.
    const Case kCases[] = {
        {1, 0, 2}, {1, 19, 2}, {1, 38, 3}, {1, 57, 4}, {1, 95, 6}, {0, 0, 2}, {0, 38, 3},
    };
    // The middle text rises above the top margin on the middle page of the layout only: page
    // 1 of 2, 2 of 3, 3 of 5; a one-page layout has none.
    char achMiddle[] = "\\LR\\AC\\fs20@continued";
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " length " << c.nLength);
        host::ClearPrintJobs();
        CCChart* pChart = Make(c.nKind == 0 ? pies.get() : data.get(), c.nKind);
        host::PrintJob job = Print(pChart, c.nLength, nullptr, achMiddle);
        ASSERT_EQ(c.nPages, job.pages.size());
        size_t nLayout = c.nPages - 1;
        for (size_t i = 0; i < nLayout; i++) {
            bool bMiddle = nLayout > 1 && i + 1 == (nLayout + 1) / 2;
            EXPECT_EQ(bMiddle, Page(job.pages[i]).Ink(0, 39).Width() > 0) << "page " << i + 1;
        }
        host.chart.reset();
    }
}

TEST_F(ChartPrintTest, FootersOfOtherLanguagesUseTheLibrarysDigits)
{
    auto data = Values({1});
    CCChart* pChart = Make(data.get(), 1, 2);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
    CCChartPrintFrame frame(pChart, &dc);
    char ach[96];
    frame.FormatFooter(12, ach, sizeof(ach));
    EXPECT_STREQ("Page 12", ach);
    pChart->nLang = 0;
    frame.FormatFooter(12, ach, sizeof(ach));
    char achDigits[64];
    g_Convert.Convert("12", achDigits, 46, 0, 0, 0, sizeof(achDigits));
    EXPECT_STRNE("12", achDigits);
    EXPECT_EQ(std::string(achDigits) + " \xA1\x53\x7C\x65", std::string(ach));
    EXPECT_EQ(std::string::npos, std::string(ach).find_first_of("0123456789"));
}

TEST_F(ChartPrintTest, RightToLeftChartsPrintInThePrinterFont)
{
    std::string strFont = std::string("Z:") + ZELK_BUILD_DIR + "/fonts/ZelkBadr.Ttf";
    for (char& ch : strFont)
        if (ch == '/')
            ch = '\\';
    ASSERT_GT(AddFontResourceA(strFont.c_str()), 0);
    // The same chart in English and in language 0: the footers differ ("Page 1" against the
    // number in the library's digits and the word), both centred under the area.
    auto data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    std::vector<host::Pixels> footers;
    for (int nLang : {2, 0}) {
        host::ClearPrintJobs();
        CCChart* pChart = Make(data.get(), 1, nLang);
        host::PrintJob job = Print(pChart, 0);
        ASSERT_EQ(2u, job.pages.size());
        Page page(job.pages[0]);
        CRect rc = page.Ink(kAreaBottom, 1169);
        ASSERT_GT(rc.Width(), 0) << nLang;
        EXPECT_NEAR((kAreaLeft + kAreaRight) / 2.0, (rc.left + rc.right) / 2.0, 2.0) << nLang;
        host::Pixels px;
        for (int y = kAreaBottom; y < 1169; y++)
            for (int x = kAreaLeft; x < kAreaRight; x++)
                px.aPixels.push_back(page.At(x, y));
        footers.push_back(px);
        host.chart.reset();
    }
    RemoveFontResourceA(strFont.c_str());
    EXPECT_NE(footers[0].aPixels, footers[1].aPixels);
}

TEST_F(ChartPrintTest, BarsShrinkTheGapBeforeTheirThickness)
{
    // At 200 dpi a printer pixel is a screen pixel (the page is 1653 pixels for a 1024-pixel
    // screen), so the gap of 150 and the thickness of 60 come over as they are. Twenty-one
    // one-bar groups of 210 pixels need four pages where the length allows three: the gap
    // shrinks, the bars keep their 60 pixels.
    host::PrinterSetup p;
    p.name = "Chart Printer";
    p.nDpiX = p.nDpiY = 200;
    host::AddPrinter(p);
    std::vector<double> ad(21, 50.0);
    std::vector<int> an;
    for (int i = 0; i < 21; i++)
        an.push_back(i);
    auto data = Values(ad, an);
    CCChart* pChart = Make(data.get(), 1);
    pChart->nGroupGap = 150;
    pChart->bFixedGap = TRUE;
    pChart->nBarThickness = 60;
    host::PrintJob job = Print(pChart, 0);
    ASSERT_GE(job.pages.size(), 2u);
    Page first(job.pages[0]);
    std::set<COLORREF> colours = RecordColours(pChart);
    // The lowest row that crosses the bars.
    std::vector<std::pair<int, int>> runs;
    for (int y = first.px.cy - 1; y > 0 && runs.size() < 3; y--)
        runs = Runs(first, y, colours);
    ASSERT_GE(runs.size(), 3u);
    // A polygon's outline covers both its edges: 60 pixels apart, 61 wide.
    for (auto& r : runs)
        EXPECT_EQ(61, r.second) << "bar at " << r.first;
    EXPECT_LT(runs[1].first - runs[0].first, 210);
    EXPECT_EQ(4u, job.pages.size());   // three pages of bars, one of labels
}

TEST_F(ChartPrintTest, HorizontalBarFacesStayAboveTheScaleInBothDirections)
{
    // The print stacks the bars upwards from the scale strip whatever the direction flag, so
    // their depth faces point up in both: faces pointing down (as the flag has them on screen,
    // where the bars hang from the scale above) covered the scale labels below the floor.
    auto data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    std::vector<uint32_t> aFirst;
    for (int nDirection : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "direction " << nDirection);
        CCChart* pChart = Make(data.get(), 6, 2, [&](CCChart* c) {
            c->nDirection = nDirection;
            c->bGrid = TRUE;
        });
        host::ClearPrintJobs();
        host::PrintJob job = Print(pChart, 0);
        ASSERT_GE(job.pages.size(), 1u);
        Page page(job.pages[0]);
        std::set<COLORREF> colours;
        for (COLORREF c : RecordColours(pChart))
            colours.insert({c, ShadeColor(c, -20), ShadeColor(c, -40)});
        // The front floor: the lowest row of the area with a long line.
        int nFloor = -1;
        for (int y = kAreaBottom - 1; y > 0 && nFloor < 0; y--)
            for (auto& r : Runs(page, y, {pChart->clrLine}))
                if (r.second > 300)
                    nFloor = y;
        ASSERT_GT(nFloor, 0);
        // The scale labels are printed below it, and nothing of a bar is.
        CRect rLabels = page.Ink(nFloor + 1, kAreaBottom);
        ASSERT_FALSE(rLabels.IsRectEmpty());
        int nBarRow = -1;
        for (int y = nFloor + 1; y < kAreaBottom && nBarRow < 0; y++)
            if (!Runs(page, y, colours).empty())
                nBarRow = y;
        EXPECT_EQ(-1, nBarRow) << "bar pixels below the floor at row " << nFloor;
        // The faces are drawn: the side face's shade lies above the floor.
        bool bSide = false;
        for (int y = 0; y < nFloor && !bSide; y++)
            for (COLORREF c : RecordColours(pChart))
                bSide = bSide || !Runs(page, y, {ShadeColor(c, -20)}).empty();
        EXPECT_TRUE(bSide);
        // The flag changes nothing of the printed page.
        if (nDirection == 0)
            aFirst = page.px.aPixels;
        else
            EXPECT_TRUE(aFirst == page.px.aPixels);
    }
}

TEST_F(ChartPrintTest, RightToLeftVerticalBarsMirrorGroupsAndTheirBars)
{
    // Right to left the first group prints rightmost and so does the first bar of each group,
    // as the window shows them: the bars' heights read back in the other order. (3-D bars are
    // laid out by the same loop; their golden print shows them.)
    auto data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    for (int nKind : {1}) {
        std::vector<int> anHeights[2];
        for (int nDirection : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection);
            CCChart* pChart = Make(data.get(), nKind, 2, [&](CCChart* c) { c->nDirection = nDirection; });
            host::ClearPrintJobs();
            host::PrintJob job = Print(pChart, 0);
            ASSERT_GE(job.pages.size(), 1u);
            Page page(job.pages[0]);
            std::set<COLORREF> colours = RecordColours(pChart);
            // The lowest row that crosses the bars' fronts, one run a group.
            std::vector<std::pair<int, int>> runs;
            int y = page.px.cy - 1;
            for (; y > 0 && runs.size() < 3; y--)
                runs = Runs(page, y, colours);
            ASSERT_EQ(3u, runs.size());
            y++;
            // Each column's front height; a bar is a stretch of columns of one height.
            std::vector<int>& v = anHeights[nDirection];
            int nLast = -1, nSame = 0;
            for (auto& r : runs)
                for (int x = r.first; x < r.first + r.second; x++) {
                    int yTop = y;
                    while (yTop > 0 && page.At(x, yTop - 1) == page.At(x, y))
                        yTop--;
                    nSame = y - yTop == nLast ? nSame + 1 : 1;
                    nLast = y - yTop;
                    if (nSame == 5 && (v.empty() || v.back() != nLast))
                        v.push_back(nLast);
                }
            ASSERT_EQ(6u, v.size());
        }
        EXPECT_LT(anHeights[0][0], anHeights[0][1]) << "left to right the first bar stands first";
        EXPECT_EQ(std::vector<int>(anHeights[0].rbegin(), anHeights[0].rend()), anHeights[1]);
    }
}

TEST_F(ChartPrintTest, EmptyChartsZeroSumsAndTinyPagesFinish)
{
    auto none = Values({});
    auto zero = Values({0, 0, 0});
    for (int nKind : {0, 1, 2, 4, 5, 6})
        for (TableData* pData : {none.get(), zero.get()}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", " << pData->GetRecordCount()
                                            << " records");
            host::ClearPrintJobs();
            CCChart* pChart = Make(pData, nKind);
            host::PrintJob job = Print(pChart, 5);
            EXPECT_EQ("completed", job.status);
            EXPECT_GE(job.pages.size(), 2u);
            host.chart.reset();
        }
    // A sheet of 2 by 2 centimetres, all of it margin.
    host::PrinterSetup p;
    p.name = "Chart Printer";
    p.nDpiX = p.nDpiY = 100;
    p.nPaperWidth = p.nPaperHeight = 200;
    host::AddPrinter(p);
    auto data = Values({10, 40, 25}, {0, 1, 2});
    for (int nKind : {0, 1, 2, 4, 5, 6}) {
        SCOPED_TRACE(nKind);
        host::ClearPrintJobs();
        CCChart* pChart = Make(data.get(), nKind);
        host::PrintJob job = Print(pChart, 3);
        EXPECT_EQ("completed", job.status);
        host.chart.reset();
    }
}

// Values up to the double's range, infinities and NaN draw and print every kind on either scale
// with their labels; a bar past the float range is as long as the scale's largest.
TEST_F(ChartPrintTest, ExtremeValuesDrawAndPrintOnBothScales)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> aSets = {
        {1e60, 5, 1}, {1e300, 1e300, 1}, {std::nan(""), inf, -inf, 1, -1e300}, {DBL_MAX, 1}};
    for (auto& set : aSets)
        for (int nKind : {0, 1, 2, 4, 5, 6})
            for (BOOL bLog : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << "kind " << nKind << ", set " << set[0]
                                                << ", log " << bLog);
                auto data = Values(set, std::vector<int>(set.size(), 0));
                host::ClearPrintJobs();
                CCChart* pChart = Make(data.get(), nKind, 2, [&](CCChart* c) {
                    c->bLogScale = bLog;
                    c->bValueLabels = TRUE;
                });
                pChart->UpdateWindow();
                host::PrintJob job = Print(pChart, 0);
                EXPECT_EQ("completed", job.status);
                if (nKind == 1 && set[0] == 1e300) {
                    CCGroupNode* pHead = pChart->GetGroup()->GetTree();
                    int anHeights[3] = {};
                    for (CCRecordNode* p = CCGroup::GetFirstRecord(pHead->pNext); p; p = p->pNext)
                        anHeights[p->nRecord] = p->rArea.Height();
                    EXPECT_EQ(anHeights[0], anHeights[1]);
                    EXPECT_GT(anHeights[0], 2 * anHeights[2]);
                }
                host.chart.reset();
            }
}

// Nine records in three groups on A4 at 100 dpi: English titles run from the left without any
// markup of the caller's; flat vertical bars keep a gap between groups (the screen's bitmap is
// wider than the page); 3-D bars keep their depth to half a bar, so a group's bars do not lie
// over one another; 3-D pies keep their labels off the walls.
TEST_F(ChartPrintTest, PrintedLayoutsKeepTheirPartsApart)
{
    auto data = Values({42, 55, 61, 30, 24, 38, 18, 27, 33}, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                       {RGB(0, 128, 128), RGB(230, 90, 10), RGB(60, 190, 60), RGB(0, 128, 128),
                        RGB(230, 90, 10), RGB(60, 190, 60), RGB(0, 128, 128), RGB(230, 90, 10),
                        RGB(60, 190, 60)});
    for (int nKind : {1, 5, 4}) {
        SCOPED_TRACE(nKind);
        host::ClearPrintJobs();
        CCChart* pChart = Make(data.get(), nKind, 2, [](CCChart* c) {
            c->bValueLabels = TRUE;
            c->clrText = RGB(200, 0, 200);
        });
        char achTitle[] = "Sales by region";
        host::PrintJob job = Print(pChart, 0, achTitle);
        ASSERT_GE(job.pages.size(), 2u);
        Page page(job.pages[0]);
        CRect title = page.Ink(0, 80);
        EXPECT_LT(title.left, kAreaLeft + 10) << "the title starts at the left margin";
        EXPECT_LT(title.right, (kAreaLeft + kAreaRight) / 2);
        std::set<COLORREF> fronts = RecordColours(pChart);
        if (nKind == 1 || nKind == 5) {
            // A row just above the floor crosses every bar's front; a group's bars share its
            // colour (the series is the group), so each group is one run.
            std::vector<std::pair<int, int>> runs;
            int y = page.px.cy - 1;
            for (; y > 0 && runs.size() < 3; y--)
                runs = Runs(page, y, fronts);
            ASSERT_EQ(3u, runs.size());
            if (nKind == 1) {
                for (int g = 0; g < 2; g++)
                    EXPECT_GT(runs[g + 1].first, runs[g].first + runs[g].second) << "gap after group " << g;
            } else {
                std::set<COLORREF> sides;
                for (COLORREF c : fronts)
                    sides.insert(Shade(c, -40));
                for (auto& side : Runs(page, y, sides))
                    EXPECT_LE(side.second, runs[0].second / 6 + 2) << "side face at " << side.first;
            }
        } else {
            // No pixel of the text colour on a wall: in no row between its first and last wall
            // pixel.
            std::set<COLORREF> walls;
            for (COLORREF c : fronts)
                walls.insert(Shade(c, -40));
            int nWallRows = 0, nText = 0;
            for (int y = 0; y < page.px.cy; y++) {
                auto r = Runs(page, y, walls);
                if (r.empty())
                    continue;
                nWallRows++;
                for (int x = r.front().first; x < r.back().first + r.back().second; x++)
                    nText += page.At(x, y) == RGB(200, 0, 200);
            }
            EXPECT_GT(nWallRows, 10);
            EXPECT_EQ(0, nText);
        }
        host.chart.reset();
    }
}

// 3-D vertical bars at the chart's own depth (40 %, faces half of it): the depth that the
// page's height gives was taken from the width before the bars were sized, and then cut to half
// a bar, so nine bars came out 5 pixels thick in a corner of the page with their group labels
// cut away; the last bar of each group was drawn a face wider than the others. With 100
// records the labels, wider than their bars, lay over one another and over the bars beside.
TEST_F(ChartPrintTest, ThreeDimensionalBarsFillThePageAndKeepTheirLabelsOffOtherBars)
{
    const COLORREF clrLabel = RGB(200, 0, 200);
    // Attribute 0 the group, attribute 1 the series, so that every bar of a group has a
    // colour of its own.
    auto Table = [](int nRecords, int nGroups) {
        std::vector<TestRecord> v;
        for (int i = 0; i < nRecords; i++)
            v.push_back({5.0 + (i * 37) % 90, 0, {i * nGroups / nRecords, i % 3}, {}});
        return std::unique_ptr<TableData>(new TableData(2, v));
    };
    for (int nDirection : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "direction " << nDirection);
        for (int nRecords : {9, 100}) {
            SCOPED_TRACE(testing::Message() << nRecords << " records");
            auto data = Table(nRecords, nRecords == 9 ? 3 : 10);
            host::ClearPrintJobs();
            CCChart* pChart = host.Make(data.get(), 5, 2, 400, 280, [&](CCChart* c) {
                c->bValueLabels = TRUE;
                c->clrText = clrLabel;
                c->nDirection = nDirection;
            });
            GroupWithSeries(pChart, "G%0", "record %F");
            host::PrintJob job = Print(pChart, 0);
            ASSERT_GE(job.pages.size(), 2u);
            Page page(job.pages[0]);
            std::set<COLORREF> fronts = RecordColours(pChart), faces = fronts;
            host.chart.reset();
            ASSERT_EQ(3u, fronts.size());
            for (COLORREF c : fronts)
                faces.insert({ShadeColor(c, -20), ShadeColor(c, -40)});
            // The row just above the floor crosses every bar's front on the page.
            std::vector<std::pair<int, int>> runs;
            int yFloor = page.px.cy - 1;
            for (; yFloor > 0 && runs.empty(); yFloor--)
                runs = Runs(page, yFloor, fronts);
            ASSERT_FALSE(runs.empty());
            if (nRecords == 9) {
                ASSERT_EQ(9u, runs.size());
                int nBars = 0;
                for (auto& r : runs) {
                    EXPECT_NEAR(runs[0].second, r.second, 1) << "bar at " << r.first;
                    nBars += r.second;
                }
                EXPECT_GT(nBars, (kAreaRight - kAreaLeft) / 2) << "the bars take the page";
                // Every group's label below the floor.
                int nLabelRuns = 0;
                for (int y = yFloor + 1; y < kAreaBottom && nLabelRuns == 0; y++) {
                    auto r = Runs(page, y, {clrLabel});
                    for (auto& run : r)
                        nLabelRuns += run.first > runs[0].first;
                }
                EXPECT_GT(nLabelRuns, 0) << "group labels";
            }
            if (nRecords == 9)
                continue;
            // No label pixel lies over a bar: above a label's pixel, the column holds no bar.
            int nOver = 0, nLabelPixels = 0;
            for (int x = runs.front().first; x < kAreaRight; x++)
                for (int y = kAreaLeft, bBar = 0; y < yFloor; y++) {
                    COLORREF c = page.At(x, y);
                    bBar = bBar || faces.count(c);
                    if (c == clrLabel) {
                        nLabelPixels++;
                        nOver += bBar;
                    }
                }
            EXPECT_GT(nLabelPixels, 0);
            EXPECT_EQ(0, nOver);
        }
    }
}

// The printer fonts installed for the life of the object, as a print job adds them.
struct PrinterFonts {
    PrinterFonts()
    {
        for (const char* pszFile : {"ZelkLotus.Ttf", "ZelkBadr.Ttf"}) {
            std::string str = std::string("Z:") + ZELK_BUILD_DIR + "/fonts/" + pszFile;
            std::replace(str.begin(), str.end(), '/', '\\');
            EXPECT_GT(AddFontResourceA(str.c_str()), 0);
            files.push_back(str);
        }
    }
    ~PrinterFonts()
    {
        for (const std::string& str : files)
            RemoveFontResourceA(str.c_str());
    }
    std::vector<std::string> files;
};

// Right to left the label pages print a record label's figure with letters as it stands in the
// Latin face, beside the label's words in the printer face: shaped with them by the number
// conversion, its "e" was a Persian letter. Other figures are shaped with the words.
TEST_F(ChartPrintLabelTest, RightToLeftLabelPagesPrintFiguresWithLettersInTheLatinFace)
{
    PrinterFonts fonts;
    const std::vector<double> ad = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 12.5};
    auto data = Values(ad);
    const std::string strWord = "\x8E\xA9\x9C";   // beh, noon, dal in display order
    CCChart* pChart = Make(data.get(), 1, 0, [](CCChart* c) { c->bValueLabels = FALSE; });
    CCBitSet setNone(1);
    char achEmpty[] = "";
    strRecordFormat = "%F " + strWord;
    pChart->BuildGroups(&setNone, &setNone, achEmpty, &strRecordFormat[0]);
    pChart->Refresh();
    PrintLogged(pChart);
    char achWord[64];
    CCGroup::ShapeDisplayText((" " + strWord).c_str(), achWord, sizeof(achWord), 46, 0);
    for (double d : ad) {
        char achFigure[64];
        FormatChartValue(d, achFigure, sizeof(achFigure));
        SCOPED_TRACE(achFigure);
        std::vector<host::TextRecord> figures;
        for (const host::TextRecord& t : host::TextLog())
            if (t.text == achFigure)
                figures.push_back(t);
        if (!IsLatinFigure(achFigure)) {
            EXPECT_TRUE(figures.empty());
            continue;
        }
        ASSERT_EQ(1u, figures.size());
        EXPECT_EQ("Arial", figures[0].face);
        // The words follow on the figure's right, on its line.
        bool bWord = false;
        for (const host::TextRecord& t : host::TextLog())
            if (t.text == achWord && t.xDev > figures[0].xDev && std::abs(t.yDev - figures[0].yDev) < 10) {
                EXPECT_NE("Arial", t.face);
                bWord = true;
            }
        EXPECT_TRUE(bWord);
    }
}

// Right to left a group label's figure with letters from %F is written as it stands in the Latin
// face, beside the label's words, on the window (bars and pies) and on paper: shaped whole when
// the groups were built, "1e+300" lost its "e" or showed it as a Persian letter. An ordinary
// figure is still shaped with the words; in English the label is one text as it was.
TEST_F(ChartPrintLabelTest, RightToLeftGroupLabelsWriteFiguresWithLettersInTheLatinFace)
{
    PrinterFonts fonts;
    const std::string strWord = "\x8E\xA9\x9C";   // beh, noon, dal in display order
    char achWords[64];
    CCGroup::ShapeDisplayText((strWord + " ").c_str(), achWords, sizeof(achWords), 52, 1);
    for (double d : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 12.5})
        for (int nKind : {1, 2, 4})
            for (int nLang : {0, 1, 2}) {
                char achFigure[64];
                FormatChartValue(d, achFigure, sizeof(achFigure));
                SCOPED_TRACE(testing::Message() << achFigure << ", kind " << nKind << ", language " << nLang);
                auto data = Values({d});
                host::StartTextLog();
                CCChart* pChart = host.Make(data.get(), nKind, nLang, 600, 300, [](CCChart* c) {
                    c->nFont = 38;
                    c->nBarThickness = 150;   // room for the whole label under the bar
                    c->bValueLabels = FALSE;
                });
                CCBitSet setNone(1);
                std::vector<host::TextRecord> screen, paper;
                GroupLabelLogs(pChart, &setNone, strWord + " %F", &screen, &paper);
                for (bool bPaper : {false, true}) {
                    SCOPED_TRACE(bPaper ? "paper" : "window");
                    const std::vector<host::TextRecord>& log = bPaper ? paper : screen;
                    const std::string strLatin = bPaper ? "Arial" : "Zelk Arial";
                    std::vector<host::TextRecord> figures, whole;
                    for (const host::TextRecord& t : log) {
                        if (t.text == achFigure)
                            figures.push_back(t);
                        else if (t.text.find(achFigure) != std::string::npos)
                            whole.push_back(t);
                    }
                    if (nLang == 2) {
                        // "<word> <figure>" in one text.
                        EXPECT_TRUE(figures.empty());
                        EXPECT_EQ(1u, whole.size());
                        if (whole.size() == 1)
                            EXPECT_EQ(strWord + " " + achFigure, whole[0].text);
                        continue;
                    }
                    EXPECT_TRUE(whole.empty());
                    if (!IsLatinFigure(achFigure)) {
                        EXPECT_TRUE(figures.empty());
                        continue;
                    }
                    EXPECT_EQ(1u, figures.size());
                    if (figures.size() != 1)
                        continue;
                    EXPECT_EQ(strLatin, figures[0].face);
                    // The words, shaped alone, stand on the figure's left (display order), on
                    // its line.
                    bool bWords = false;
                    for (const host::TextRecord& t : log)
                        if (t.text == achWords && t.xDev < figures[0].xDev &&
                            t.xDev > figures[0].xDev - 100 &&
                            t.yDev < figures[0].yDev + figures[0].nHeight &&
                            figures[0].yDev < t.yDev + t.nHeight) {
                            EXPECT_NE(strLatin, t.face);
                            bWords = true;
                        }
                    EXPECT_TRUE(bWords);
                }
                host.chart.reset();
            }
}

// A group label with such a figure too wide for its bars is cut from its start, beside the
// ellipsis, as any label: no switch is left half cut and drawn, what is left of the figure stays
// in the Latin face, and the label keeps inside its room.
TEST_F(ChartPrintLabelTest, RightToLeftGroupLabelsWithFiguresAreCutToTheirRoom)
{
    PrinterFonts fonts;
    const std::string strWord = "\x8E\xA9\x9C\x8E\xA9\x9C\x8E\xA9\x9C";
    auto data = Values({1e300, -1e300, 5}, {0, 1, 2});
    for (int nKind : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "kind " << nKind);
        host::StartTextLog();
        CCChart* pChart = host.Make(data.get(), nKind, 0, 300, 300, [](CCChart* c) {
            c->nFont = 38;
            c->bValueLabels = FALSE;
        });
        CCBitSet setGroup(1);
        setGroup.Set(0, TRUE);
        std::vector<host::TextRecord> screen, paper;
        GroupLabelLogs(pChart, &setGroup, strWord + " %F " + strWord, &screen, &paper);
        for (const std::vector<host::TextRecord>* pLog : {&screen, &paper}) {
            int nEllipses = 0;
            for (const host::TextRecord& t : *pLog) {
                SCOPED_TRACE(t.text);
                EXPECT_EQ(std::string::npos, t.text.find('\\'));
                // The Latin face writes a figure or its end, and nothing else.
                const std::string strFigure = "-1e+300";
                bool bFigureEnd = !t.text.empty() && t.text.size() <= strFigure.size() &&
                                  strFigure.compare(strFigure.size() - t.text.size(),
                                                    t.text.size(), t.text) == 0;
                EXPECT_EQ(bFigureEnd, t.face.find("Arial") != std::string::npos);
                nEllipses += t.text == "\xB8\xB8\xB8" || t.text == "...";
            }
            // The window's narrow room cuts both labels; the page may hold them.
            if (pLog == &screen)
                EXPECT_GE(nEllipses, 2);
        }
        host.chart.reset();
    }
}

// The ink boxes of the texts of one colour on a page: its pixels gathered into one text while
// they lie within 4 pixels of each other (the glyphs of a figure do, two labels do not).
std::vector<CRect> TextBoxes(const Page& page, COLORREF clr)
{
    const int kReach = 4;
    std::vector<CRect> boxes;
    std::vector<char> seen((size_t)page.px.cx * page.px.cy, 0);
    for (int y0 = 0; y0 < page.px.cy; y0++)
        for (int x0 = 0; x0 < page.px.cx; x0++) {
            if (seen[(size_t)y0 * page.px.cx + x0] || page.At(x0, y0) != clr)
                continue;
            CRect box(x0, y0, x0 + 1, y0 + 1);
            std::vector<CPoint> todo{CPoint(x0, y0)};
            seen[(size_t)y0 * page.px.cx + x0] = 1;
            while (!todo.empty()) {
                CPoint p = todo.back();
                todo.pop_back();
                box.UnionRect(box, CRect(p.x, p.y, p.x + 1, p.y + 1));
                for (int y = std::max(0, (int)p.y - kReach); y <= std::min(page.px.cy - 1, (int)p.y + kReach); y++)
                    for (int x = std::max(0, (int)p.x - kReach); x <= std::min(page.px.cx - 1, (int)p.x + kReach); x++) {
                        char& s = seen[(size_t)y * page.px.cx + x];
                        if (!s && page.At(x, y) == clr) {
                            s = 1;
                            todo.push_back(CPoint(x, y));
                        }
                    }
            }
            boxes.push_back(box);
        }
    return boxes;
}

// The typical 3-D chart (nine bars in three groups) and a hundred bars, English left to right
// and right to left in the printer font: every value label keeps a pixel clear of the other
// bars' fronts and side faces, or stands wholly inside its own bar's front. A label no wider
// than its bar but wider than the room between two taller neighbours stayed where it was,
// touching one ("24.0"); narrow right-to-left figures beside a bar wider than themselves were
// not moved off its side face at all (the search for the boxes beside skipped wide ones).
TEST_F(ChartPrintLabelTest, ValueLabelsKeepClearOfOtherBarsOrStandInsideTheirOwn)
{
    PrinterFonts fonts;
    const COLORREF clrLabel = RGB(200, 0, 200);
    const std::vector<double> kTypical = {42, 55, 61, 30, 24, 38, 18, 27, 33};
    const std::vector<double> kExtreme = {-20, 1e300, -1e300, 1e6, 0.5, 2e9};
    for (int nLang : {2, 0})
        for (int nKind : {5, 1})
            for (int nRecords : {9, 100, 6}) {
                SCOPED_TRACE(testing::Message() << "language " << nLang << ", kind " << nKind << ", "
                                                << nRecords << " records");
                // Attribute 0 the group, attribute 1 the series: neighbours differ in colour.
                std::vector<TestRecord> v;
                int nGroups = nRecords == 9 ? 3 : nRecords == 6 ? 2 : 10;
                for (int i = 0; i < nRecords; i++)
                    v.push_back({nRecords == 9 ? kTypical[i] : nRecords == 6 ? kExtreme[i] : 5.0 + (i * 37) % 90,
                                 0, {i * nGroups / nRecords, i % 3}, {}});
                TableData data(2, v);
                host::ClearPrintJobs();
                // The screen fonts and size of the pictures (Arial, Nasim of 22 pixels).
                CCChart* pChart = host.Make(&data, nKind, nLang, 420, 300, [&](CCChart* c) {
                    c->nFont = nLang == 2 ? 13 : 38;
                    c->bValueLabels = TRUE;
                    c->bGrid = TRUE;
                    c->clrText = clrLabel;
                    c->nDirection = nLang == 2 ? 0 : 1;
                });
                GroupWithSeries(pChart, "G%0", "record %F");
                host::PrintJob job = PrintLogged(pChart);
                ASSERT_GE(job.pages.size(), 2u);
                Page page(job.pages[0]);
                std::set<COLORREF> fronts = RecordColours(pChart), solid = fronts;
                host.chart.reset();
                for (COLORREF c : fronts)
                    solid.insert(ShadeColor(c, -40));
                // Value labels stand above the floor; the group labels below it are not asked.
                int yFloor = page.px.cy - 1;
                while (yFloor > 0 && Runs(page, yFloor, fronts).empty())
                    yFloor--;
                int nLabels = 0;
                for (const CRect& rc : TextBoxes(page, clrLabel)) {
                    if (rc.bottom > yFloor)
                        continue;
                    nLabels++;
                    std::set<COLORREF> round, inside;
                    for (int y = rc.top - 1; y <= rc.bottom; y++)
                        for (int x = rc.left - 1; x <= rc.right; x++) {
                            COLORREF c = page.At(x, y);
                            if (solid.count(c))
                                round.insert(c);
                            if (c != clrLabel)
                                inside.insert(c);
                        }
                    bool bInside = inside.size() == 1 && fronts.count(*inside.begin());
                    EXPECT_TRUE(round.empty() || bInside) << "label at " << rc;
                    // Two figures a pixel apart read as one ("1000000.00.5"): no ink box holds
                    // the start of two texts.
                    int nStarts = 0;
                    CRect rcNear = rc;
                    rcNear.InflateRect(3, 12);
                    for (const host::TextRecord& t : host::TextLog())
                        nStarts += t.text.compare(0, 6, "record") != 0 && t.yDev < yFloor &&
                                   rcNear.PtInRect(CPoint(t.xDev, t.yDev));
                    EXPECT_LE(nStarts, 1) << "label at " << rc;
                }
                EXPECT_GE(nLabels, nRecords == 9 ? 9 : nRecords == 6 ? 3 : 10);
            }
}

// Horizontal bars of the largest values, English and right to left in the printer fonts:
// - the scale's labels keep apart (right to left, its eleven steps up to 2^31 ran together in
//   a window 600 pixels wide): every other step, or fewer, is labelled when the figures are
//   wider than a step;
// - a value label stays on the print area: past a bar that fills the plot it was cut at the
//   area's edge ("1e+30"), and now stands inside the bar's end; the label of the bar above,
//   stood a depth higher, met that bar and was pushed off the area past it;
// - a figure in exponent form reads as a number: right to left, the number conversion made the
//   "e" of "1e+30" a Persian letter; such a figure prints as it is in the Latin face.
TEST_F(ChartPrintLabelTest, HorizontalFiguresOfLargeValuesKeepApartAndOnTheArea)
{
    PrinterFonts fonts;
    const COLORREF clrLabel = RGB(200, 0, 200);
    const std::vector<std::vector<double>> kSets = {{2147483647, 2e9, 1.5e9, 7e8}, {1e30, 5, 1},
                                                    {1e300, 2e9}, {-20, 1e300, -1e300}};
    for (int nLang : {2, 0})
        for (int nKind : {2, 6})
            for (const std::vector<double>& ad : kSets) {
                SCOPED_TRACE(testing::Message() << "language " << nLang << ", kind " << nKind << ", "
                                                << ad[0]);
                auto data = Values(ad, {}, {RGB(0, 128, 128), RGB(230, 90, 10), RGB(60, 190, 60),
                                            RGB(0, 128, 128)});
                host::ClearPrintJobs();
                // The screen fonts of the pictures (Arial, Nasim of 22 pixels): the print's
                // font follows the screen's.
                CCChart* pChart = Make(data.get(), nKind, nLang, [&](CCChart* c) {
                    c->nFont = nLang == 2 ? 13 : 38;
                    c->bValueLabels = TRUE;
                    c->bGroupLabels = FALSE;
                    c->bGrid = TRUE;
                    c->clrText = clrLabel;
                    c->nDirection = nLang == 2 ? 0 : 1;
                }, 600);
                host::PrintJob job = PrintLogged(pChart);
                host.chart.reset();
                ASSERT_GE(job.pages.size(), 2u);
                Page page(job.pages[0]);
                // The figure is written as it is, in a Latin face, and nothing else holds an "e".
                if (ad[0] == 1e30) {
                    int nFigures = 0;
                    for (const host::TextRecord& t : host::TextLog()) {
                        if (t.text == "1e+30") {
                            nFigures++;
                            EXPECT_EQ("Arial", t.face) << t.text;
                        }
                    }
                    // The value label's, and right to left the record label's on the label page.
                    EXPECT_EQ(nLang == 2 ? 1 : 2, nFigures);
                }
                // The floor: the lowest long line of the area.
                int nFloor = -1;
                for (int y = kAreaBottom - 1; y > 0 && nFloor < 0; y--)
                    for (auto& r : Runs(page, y, {RGB(0, 0, 0)}))
                        if (r.second > 300)
                            nFloor = y;
                ASSERT_GT(nFloor, 0);
                // Below the floor the scale's labels (written from the floor down), then the
                // footer (the lowest text of the page).
                int yFooter = 0;
                for (const host::TextRecord& t : host::TextLog())
                    yFooter = std::max(yFooter, t.yDev);
                size_t nScaleTexts = 0;
                for (const host::TextRecord& t : host::TextLog())
                    nScaleTexts += t.yDev >= nFloor && t.yDev < yFooter;
                std::vector<CRect> scale;
                int nValueLabels = 0;
                for (const CRect& rc : TextBoxes(page, clrLabel)) {
                    EXPECT_LE(rc.right, kAreaRight) << "label at " << rc << " cut at the area's edge";
                    if (rc.top < nFloor)
                        nValueLabels++;
                    else if (rc.top < yFooter)
                        scale.push_back(rc);
                }
                // Above a bar filling the plot, a 3-D bar's label may meet that bar's faces,
                // with no room past them: then it is left out (it was pushed off the area).
                int nLeftOut = nKind == 6 && ad[0] < 0 ? 1 : 0;
                EXPECT_LE((int)ad.size() - nLeftOut, nValueLabels);
                EXPECT_GE((int)ad.size(), nValueLabels);
                // Each scale label its own box: figures closer than a few pixels join into one.
                EXPECT_EQ(nScaleTexts, scale.size());
                ASSERT_GE(scale.size(), 2u);
                std::sort(scale.begin(), scale.end(),
                          [](const CRect& l, const CRect& r) { return l.left < r.left; });
                for (size_t i = 1; i < scale.size(); i++)
                    EXPECT_GE(scale[i].left - scale[i - 1].right, 4)
                        << "scale labels at " << scale[i - 1] << " and " << scale[i];
            }
}

// The chart's last line (group labels below bars and pies, the horizontal scale) stands apart
// from the footer, English and right to left: the footer was written at the print area's end,
// right under that line's text, and the two read as one.
TEST_F(ChartPrintLabelTest, TheFooterKeepsApartFromTheChartsLastLine)
{
    PrinterFonts fonts;
    auto data = Values({42, 55, 61, 30, 24, 38, 18, 27, 33}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    for (int nLang : {2, 0})
        for (int nKind : {1, 5, 2, 6, 0, 4}) {
            SCOPED_TRACE(testing::Message() << "language " << nLang << ", kind " << nKind);
            host::ClearPrintJobs();
            CCChart* pChart = Make(data.get(), nKind, nLang, [&](CCChart* c) {
                c->nFont = nLang == 2 ? 13 : 38;
                c->bValueLabels = TRUE;
                c->bGrid = TRUE;
                c->nDirection = nLang == 2 ? 0 : 1;
            });
            host::PrintJob job = PrintLogged(pChart);
            host.chart.reset();
            ASSERT_GE(job.pages.size(), 2u);
            Page page(job.pages[0]);
            int yFooter = 0;
            for (const host::TextRecord& t : host::TextLog())
                yFooter = std::max(yFooter, t.yDev);
            CRect footer = page.Ink(yFooter, page.px.cy), above = page.Ink(0, yFooter);
            ASSERT_GT(footer.Height(), 0);
            EXPECT_GE(footer.top - above.bottom, footer.Height() / 2)
                << "the chart ends at " << above.bottom << ", the footer starts at " << footer.top;
        }
}

// English group labels too long for their bars are cut at their end: the chart's fit
// keeps a text's end (where a right-to-left label in display order starts), and every region
// printed as "...try with a long name".
TEST_F(ChartPrintLabelTest, LongEnglishGroupLabelsKeepTheirStart)
{
    std::vector<TestRecord> v;
    for (int i = 0; i < 9; i++)
        v.push_back({10.0 + i, 0, {i / 3, i % 3},
                     {std::string(i / 3 == 0 ? "North" : i / 3 == 1 ? "South" : "West") +
                      " region of the far country with a long name"}});
    TableData data(2, v, {0});
    for (int nKind : {1, 5}) {
        SCOPED_TRACE(nKind);
        host::ClearPrintJobs();
        CCChart* pChart = host.Make(&data, nKind, 2, 400, 280);
        GroupWithSeries(pChart, "%0", "%F");
        PrintLogged(pChart);
        host.chart.reset();
        std::set<std::string> starts;
        for (const host::TextRecord& t : host::TextLog())
            if (t.text.find("...") != std::string::npos) {
                EXPECT_EQ(t.text.size() - 3, t.text.rfind("...")) << t.text;
                starts.insert(t.text.substr(0, 2));
            }
        EXPECT_EQ(std::set<std::string>({"No", "So", "We"}), starts);
    }
}

// 3-D horizontal bars at the chart's own depth: the faces took the depth of the page's width,
// deeper than the bars were thick. Down a column through the bars, no top face is deeper than
// half a bar's front.
TEST_F(ChartPrintLabelTest, HorizontalThreeDimensionalFacesKeepToHalfABar)
{
    auto data = Values({42, 55, 61, 30, 24, 38, 18, 27, 33}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    CCChart* pChart = Make(data.get(), 6);
    host::PrintJob job = Print(pChart, 0);
    ASSERT_GE(job.pages.size(), 2u);
    Page page(job.pages[0]);
    std::set<COLORREF> fronts = RecordColours(pChart), tops;
    for (COLORREF c : fronts)
        tops.insert(ShadeColor(c, -20));
    // The first column from the left where a front shows, and 10 pixels in.
    int x = -1;
    for (int xi = kAreaLeft; xi < kAreaRight && x < 0; xi++)
        for (int y = 0; y < kAreaBottom && x < 0; y++)
            if (fronts.count(page.At(xi, y)))
                x = xi + 10;
    ASSERT_GT(x, 0);
    int nFront = 0, nTop = 0;
    for (int y = 0; y < kAreaBottom;) {
        COLORREF c = page.At(x, y);
        int y0 = y;
        while (y < kAreaBottom && page.At(x, y) == c)
            y++;
        if (fronts.count(c))
            nFront = std::max(nFront, y - y0);
        if (tops.count(c))
            nTop = std::max(nTop, y - y0);
    }
    EXPECT_GT(nFront, 20);
    EXPECT_GT(nTop, 0);
    EXPECT_LE(nTop, nFront / 2 + 2);
}

// Values past the plot's size in pixels: the scale was held at one pixel a unit at the least, so
// a bar of 5,000 was 5,000 pixels long and ran off the page over the title (or past its right
// edge). Bars keep to the print area in proportion, and a value past the scale's largest (which
// stops at 2^31) stops at the plot's end, labelled with its value (it read "inf").
TEST_F(ChartPrintLabelTest, LargeValuesKeepTheirBarsOnThePage)
{
    // Attribute 0 the group, attribute 1 the series: a colour for each bar.
    auto Table = [](std::vector<double> ad) {
        std::vector<TestRecord> v;
        for (size_t i = 0; i < ad.size(); i++)
            v.push_back({ad[i], 0, {0, (int)i}, {}});
        return std::unique_ptr<TableData>(new TableData(2, v));
    };
    // On the logarithmic scale 1e150 stands halfway to 1e300 (handed over in single precision
    // it was infinite, a bar to the top of the plot).
    auto large = Table({5000, 2500, 1250}), huge = Table({1e300, 5}),
         logged = Table({1e300, 1e150, 1});
    for (TableData* pData : {large.get(), huge.get(), logged.get()})
        for (int nKind : {1, 5, 2, 6}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", " << pData->records[0].dValue
                                            << ", " << pData->records.size() << " records");
            host::ClearPrintJobs();
            BOOL bLog = pData == logged.get();
            CCChart* pChart = host.Make(pData, nKind, 2, 400, 280, [&](CCChart* c) {
                c->bValueLabels = TRUE;
                c->bLogScale = bLog;
            });
            GroupWithSeries(pChart, "G%0", "record");
            host::PrintJob job = PrintLogged(pChart);
            // The value is labelled as it is, not as the single precision it is plotted in.
            if (pData == huge.get()) {
                bool bLabel = false;
                for (const host::TextRecord& t : host::TextLog()) {
                    EXPECT_EQ(std::string::npos, t.text.find("inf")) << t.text;
                    bLabel = bLabel || t.text.find("1e+300") != std::string::npos;
                }
                EXPECT_TRUE(bLabel);
            }
            ASSERT_GE(job.pages.size(), 2u);
            Page page(job.pages[0]);
            std::vector<COLORREF> colours;
            for (CCRecordNode* r = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext); r;
                 r = r->pNext)
                colours.push_back(r->dwColor);
            host.chart.reset();
            ASSERT_EQ(pData->records.size(), colours.size());
            // Each bar's front, by its colour.
            std::vector<CRect> fronts;
            for (COLORREF c : colours) {
                CRect rc = page.Box(c);
                ASSERT_GT(rc.Width(), 0);
                fronts.push_back(rc);
            }
            for (const CRect& rc : fronts) {
                EXPECT_GT(rc.top, kAreaLeft) << "within the print area";
                EXPECT_LE(rc.right, kAreaRight + 1);
            }
            bool bVertical = nKind == 1 || nKind == 5;
            auto Length = [&](const CRect& rc) { return bVertical ? rc.Height() : rc.Width(); };
            if (pData == large.get()) {
                EXPECT_NEAR(Length(fronts[0]) / 2.0, Length(fronts[1]), 3.0);
                EXPECT_NEAR(Length(fronts[1]) / 2.0, Length(fronts[2]), 3.0);
            }
            if (bLog) {
                EXPECT_GT(Length(fronts[0]), 100);
                EXPECT_NEAR((Length(fronts[0]) + Length(fronts[2])) / 2.0, Length(fronts[1]), 3.0);
            }
        }
}

// Three pies on an A4 page at 100 dpi, flat and 3-D, in both directions: each pie is far wider
// than its labels (a row of three left 17-pixel pies between labels three times as wide), and
// the pies follow reading order, the first at the top left, or top right right to left.
TEST_F(ChartPrintTest, PrintedPiesAreAsLargeAsThePageAllowsInReadingOrder)
{
    auto data = Values({42, 55, 61, 30, 24, 38, 18, 27, 33}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    for (int nKind : {0, 4})
        for (int nDirection : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection);
            host::ClearPrintJobs();
            CCChart* pChart = Make(data.get(), nKind, nDirection == 0 ? 2 : 0, [&](CCChart* c) {
                c->bValueLabels = TRUE;
                c->nDirection = nDirection;
            });
            host::PrintJob job = Print(pChart, 0);
            ASSERT_GE(job.pages.size(), 2u);
            Page page(job.pages[0]);
            // The series is the group: each pie is one colour, its group's, in the groups' order.
            std::vector<COLORREF> groupColours;
            for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
                groupColours.push_back(CCGroup::GetFirstRecord(g)->dwColor);
            ASSERT_EQ(3u, groupColours.size());
            std::vector<CRect> boxes;
            for (COLORREF c : groupColours) {
                CRect rc = page.Box(c);
                ASSERT_GT(rc.Width(), 0) << "every pie on the first page";
                boxes.push_back(rc);
            }
            for (const CRect& rc : boxes)
                EXPECT_GT(rc.Width(), (kAreaRight - kAreaLeft) / 5);
            for (size_t g = 0; g + 1 < boxes.size(); g++) {
                const CRect &a = boxes[g], &b = boxes[g + 1];
                bool bSameRow = a.top < b.bottom && b.top < a.bottom;
                if (bSameRow)
                    EXPECT_EQ(nDirection == 0, a.left < b.left) << "group " << g << " before the next";
                else
                    EXPECT_LT(a.top, b.top) << "group " << g << " above the next";
            }
            host.chart.reset();
        }
}

// The box a logged text covers, measured on a printer DC in its face and height, bold as the
// print writes its texts.
CRect LoggedBox(CDC* pDC, const host::TextRecord& t)
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = t.nHeight;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    strncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = pDC->SelectObject(&font);
    CSize sz = pDC->GetTextExtent(t.text.c_str(), (int)t.text.size());
    pDC->SelectObject(pOld);
    return CRect(CPoint(t.xDev, t.yDev), sz);
}

// The shares of one group of a hundred or a thousand records, flat and 3-D, English and right
// to left in the printer fonts: the labels of the tiny slices piled over one another. Labels
// written never meet (nor stand within two pixels side by side), the page shows nothing of
// those left out, and the typical pie (nine records in three groups) writes all nine.
TEST_F(ChartPrintTest, PieShareLabelsKeepApart)
{
    PrinterFonts fonts;
    const COLORREF clrLabel = RGB(200, 0, 200);
    for (int nRecords : {9, 100, 1000})
        for (int nKind : {0, 4})
            for (int nLang : {2, 0}) {
                SCOPED_TRACE(testing::Message() << nRecords << " records, kind " << nKind
                                                << ", language " << nLang);
                TableData data(1, ShareRecords(nRecords));
                host::ClearPrintJobs();
                CCChart* pChart = Make(&data, nKind, nLang, [&](CCChart* c) {
                    c->nFont = nLang == 2 ? 13 : 38;
                    c->clrText = clrLabel;
                    c->nDirection = nLang == 2 ? 0 : 1;
                });
                // Every share a label can read, as the print writes it.
                std::set<std::string> shares;
                CCChartPrintFrame fr(pChart, nullptr);
                for (int k = 0; k <= 1000; k++) {
                    char achShare[64], achPrint[192];
                    FormatChartValue(k / 10.0, achShare, sizeof(achShare));
                    fr.NumberText(achShare, achPrint, sizeof(achPrint));
                    shares.insert(achPrint);
                }
                host::PrintJob job = PrintLogged(pChart);
                host.chart.reset();
                ASSERT_GE(job.pages.size(), 2u);
                // The boxes of the shares written, as the printer measures them.
                CDC dc;
                ASSERT_TRUE(dc.CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
                std::vector<CRect> written, texts;
                for (const host::TextRecord& t : host::TextLog()) {
                    CRect rc = LoggedBox(&dc, t);
                    texts.push_back(rc);
                    if (shares.count(t.text))
                        written.push_back(rc);
                }
                if (nRecords == 9)
                    EXPECT_EQ(9u, written.size());
                else
                    EXPECT_GE(written.size(), 8u);
                std::string strFirst;
                EXPECT_EQ(0, MeetingBoxes(written, 2, &strFirst)) << "first " << strFirst;
                // The page shows nothing of the labels left out: its text ink lies in the boxes
                // of the texts written.
                Page page(job.pages[0]);
                int nStray = 0;
                for (int y = 0; y < page.px.cy; y++)
                    for (int x = 0; x < page.px.cx; x++)
                        if (page.At(x, y) == clrLabel &&
                            std::none_of(texts.begin(), texts.end(),
                                         [&](const CRect& rc) { return rc.PtInRect(CPoint(x, y)); }))
                            nStray++;
                EXPECT_EQ(0, nStray);
            }
}

// Printed horizontal value labels, English and right to left in the printer fonts, flat and
// 3-D: the typical nine bars, a hundred, a hundred whose short bars lie each on a long one,
// and extreme values. A label beside a shorter bar is pushed past the longer bar below, whose
// faces reach its rows, and stood there against that bar's own label: the two touched or
// overlapped, and read as two figures of the long bar. Labels written never meet, a label off
// its bar's end keeps apart from the others above and below too, and none lies on a bar
// other than its own.
TEST_F(ChartPrintLabelTest, HorizontalValueLabelsKeepApartAndOffOtherBars)
{
    PrinterFonts fonts;
    const COLORREF clrLabel = RGB(200, 0, 200);
    const std::vector<double> kTypical = {42, 55, 61, 30, 24, 38, 18, 27, 33};
    const std::vector<double> kExtreme = {-20, 1e300, -1e300, 1e6, 0.5, 2e9, 1e30, 5, 1};
    enum { kNine, kHundred, kAlternate, kExtremes };
    for (int nLang : {2, 0})
        for (int nKind : {2, 6})
            for (int nSet : {kNine, kHundred, kAlternate, kExtremes}) {
                SCOPED_TRACE(testing::Message() << "language " << nLang << ", kind " << nKind
                                                << ", set " << nSet);
                std::vector<TestRecord> v;
                int nRecords = nSet == kNine || nSet == kExtremes ? 9 : 100;
                int nGroups = nSet == kNine ? 3 : nSet == kExtremes ? 2 : 10;
                for (int i = 0; i < nRecords; i++) {
                    double d = nSet == kNine       ? kTypical[i]
                               : nSet == kExtremes ? kExtreme[i]
                               : nSet == kHundred  ? 5.0 + (i * 37) % 90
                               : i % 2             ? 12.0 + i % 5
                                                   : 80.0 + i % 7;
                    v.push_back({d, 0, {i * nGroups / nRecords, i % 3}, {}});
                }
                TableData data(2, v);
                host::ClearPrintJobs();
                CCChart* pChart = host.Make(&data, nKind, nLang, 420, 300, [&](CCChart* c) {
                    c->nFont = nLang == 2 ? 13 : 38;
                    c->bValueLabels = TRUE;
                    c->bGrid = FALSE;   // its dotted lines cross the labels
                    c->clrText = clrLabel;
                    c->nDirection = nLang == 2 ? 0 : 1;
                });
                GroupWithSeries(pChart, "G%0", "record %F");
                std::set<std::string> values;
                CCChartPrintFrame fr(pChart, nullptr);
                for (const TestRecord& r : v) {
                    char achValue[64], achPrint[192];
                    FormatChartValue(r.dValue, achValue, sizeof(achValue));
                    fr.NumberText(achValue, achPrint, sizeof(achPrint));
                    values.insert(achPrint);
                }
                host::PrintJob job = PrintLogged(pChart);
                std::set<COLORREF> fronts = RecordColours(pChart);
                host.chart.reset();
                ASSERT_GE(job.pages.size(), 2u);
                // The value labels of each page, as the printer measures them; a page's texts
                // start with its footer, the lowest text of the page.
                CDC dc;
                ASSERT_TRUE(dc.CreateDC("WINSPOOL", "Chart Printer", NULL, NULL));
                int yFooter = 0;
                for (const host::TextRecord& t : host::TextLog())
                    yFooter = std::max(yFooter, t.yDev);
                std::vector<std::vector<CRect>> pages;
                for (const host::TextRecord& t : host::TextLog()) {
                    if (t.yDev == yFooter)
                        pages.emplace_back();
                    else if (values.count(t.text) && !pages.empty())
                        pages.back().push_back(LoggedBox(&dc, t));
                }
                ASSERT_FALSE(pages.empty());
                size_t nWritten = 0;
                for (const std::vector<CRect>& written : pages) {
                    nWritten += written.size();
                    std::string strFirst;
                    EXPECT_EQ(0, MeetingBoxes(written, 2, &strFirst, nSet == kAlternate ? 2 : 0))
                        << "first " << strFirst;
                }
                EXPECT_GE(nWritten, (size_t)(nSet == kExtremes ? 6 : nRecords * 3 / 4));
                // On the first page a label's box holds no bar's fronts or faces, or lies inside
                // its own bar's front (a bar that fills the plot). Its outer pixels are left: no
                // glyph reaches them, and a bar's edge drawn a pixel past its rows may.
                std::set<COLORREF> bars;
                for (COLORREF c : fronts) {
                    bars.insert(c);
                    for (int nLum : {-40, 40})
                        bars.insert(ShadeColor(c, nLum));
                }
                Page page(job.pages[0]);
                for (CRect rc : pages[0]) {
                    rc.DeflateRect(1, 1);
                    std::set<COLORREF> under;
                    for (int y = rc.top; y < rc.bottom; y++)
                        for (int x = rc.left; x < rc.right; x++)
                            if (bars.count(page.At(x, y)))
                                under.insert(page.At(x, y));
                    bool bOwnFront = under.size() == 1 && (page.At(rc.left, rc.top) == *under.begin() &&
                                                           page.At(rc.right - 1, rc.bottom - 1) == *under.begin());
                    EXPECT_TRUE(under.empty() || bOwnFront) << "label at " << rc << " over " << std::hex << *under.begin();
                }
            }
}

// One record draws in every kind; 100,000 records (in 100 groups) group and draw as pies with
// walls and as the list.
TEST_F(ChartPrintRecordsTest, OneAndAHundredThousandRecords)
{
    std::vector<double> ad;
    std::vector<int> an;
    for (int i = 0; i < 100000; i++) {
        ad.push_back(1 + i % 97);
        an.push_back(i % 100);
    }
    auto many = Values(ad, an);
    auto one = Values({7});
    for (TableData* pData : {one.get(), many.get()})
        for (int nKind = 0; nKind <= 6; nKind++) {
            if (pData == many.get() && nKind != 3 && nKind != 4)
                continue;
            SCOPED_TRACE(testing::Message() << nKind << ", " << pData->GetRecordCount() << " records");
            CCChart* pChart = Make(pData, nKind);
            pChart->UpdateWindow();
            EXPECT_TRUE(pChart->IsReady());
            EXPECT_EQ(pData == one.get() ? 1 : 100, CCGroup::GetCount(pChart->GetGroup()->GetTree()));
            host.chart.reset();
        }
}

// The 3-D pie of one record and of 10,000 prints (walls drawn an arc per pixel of their height
// over the whole ellipse took minutes). The sanitizer build prints a tenth of the records: under
// it the whole print takes minutes.
#if defined(__SANITIZE_ADDRESS__)
const int kPrintedRecords = 1000;
#else
const int kPrintedRecords = 10000;
#endif

TEST_F(ChartPrintRecordsTest, OneAndTenThousandRecordsPrint)
{
    std::vector<double> ad;
    std::vector<int> an;
    for (int i = 0; i < kPrintedRecords; i++) {
        ad.push_back(1 + i % 97);
        an.push_back(i % 100);
    }
    auto one = Values({7});
    auto printed = Values(ad, an);
    for (TableData* pData : {one.get(), printed.get()}) {
        host::ClearPrintJobs();
        CCChart* pChart = Make(pData, 4);
        host::PrintJob job = Print(pChart, 0);
        EXPECT_EQ("completed", job.status);
        host.chart.reset();
    }
}

TEST_F(ChartPrintTest, ChoosingAPrinterAsksForPageOneAndGivesItsDC)
{
    CWinApp app("ZelkChartTest");
    auto data = Values({1});
    CCChart* pChart = Make(data.get(), 1);
    host::PrintDialogAnswer ok;
    ok.printer = "Chart Printer";
    host::QueuePrintDialogAnswer(ok);
    HDC hdc = pChart->ChoosePrinter();
    ASSERT_NE(nullptr, hdc);
    EXPECT_EQ(100, GetDeviceCaps(hdc, LOGPIXELSX));
    DeleteDC(hdc);
    std::vector<host::PrintDialogRecord> asked = host::PrintDialogRecords();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().dwFlags & PD_PAGENUMS);
    EXPECT_EQ(1, asked.back().nFromPage);
    EXPECT_EQ(1, asked.back().nToPage);
    EXPECT_EQ(1, asked.back().nMinPage);
    EXPECT_EQ(1, asked.back().nMaxPage);
    host::PrintDialogAnswer cancel;
    cancel.bOk = false;
    host::QueuePrintDialogAnswer(cancel);
    EXPECT_EQ(nullptr, pChart->ChoosePrinter());
}

} // namespace
