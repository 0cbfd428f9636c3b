// Pictures of every chart kind, in English (left) and right to left (right), against the
// golden pictures beside the tests. ZELK_UPDATE_GOLDEN=1 writes them again.
#include "charttest.h"
#include "cchintwn.h"

#include <algorithm>

namespace {

// Sales of three regions over three quarters. Attribute 0 is the region (a text), attribute 1
// the quarter.
struct Sale {
    const WCHAR* pszRegionFa;
    const char* pszRegion;
    int nQuarter;
    double dValue;
};
const Sale kSales[] = {
    {u"\x0634\x0645\x0627\x0644", "North", 1, 42}, {u"\x0634\x0645\x0627\x0644", "North", 2, 55},
    {u"\x0634\x0645\x0627\x0644", "North", 3, 61}, {u"\x062C\x0646\x0648\x0628", "South", 1, 30},
    {u"\x062C\x0646\x0648\x0628", "South", 2, 24}, {u"\x062C\x0646\x0648\x0628", "South", 3, 38},
    {u"\x063A\x0631\x0628", "West", 1, 18},        {u"\x063A\x0631\x0628", "West", 2, 27},
    {u"\x063A\x0631\x0628", "West", 3, 33},
};

// Pies show the first two regions, so that both fit the window.
std::unique_ptr<TableData> Sales(bool bEnglish, size_t nRecords)
{
    std::vector<TestRecord> v;
    for (const Sale& s : kSales)
        if (v.size() < nRecords)
        v.push_back({s.dValue, 0, {0, s.nQuarter},
                     {bEnglish ? std::string(s.pszRegion) : LibraryText(s.pszRegionFa)}});
    return std::unique_ptr<TableData>(new TableData(2, v, {0}));
}

class Sheet : public CWnd {
public:
    Sheet(int cx, int cy)
    {
        CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, NULL, NULL);
        CClientDC dc(this);
        dc.FillSolidRect(0, 0, cx, cy, RGB(236, 233, 216));
    }
    ~Sheet() override { DestroyWindow(); }
};

class ChartGoldenTest : public ChartTest, public testing::WithParamInterface<int> {
protected:
    // Pies are wide: two side by side fill a low window. Horizontal bars stack nine bars.
    static int Height(int nKind)
    {
        return nKind == 0 || nKind == 4 ? 200 : nKind == 2 || nKind == 6 ? 330 : 300;
    }
    std::unique_ptr<CCChart> Make(TableData* pData, int nKind, int nLang, int x, CWnd* pParent)
    {
        // Arial of 14 pixels in English, Naske of 22 right to left (the smaller Naske draws
        // the digit three much like two).
        short nFont = nLang == 2 ? 13 : 38;
        std::unique_ptr<CCChart> p(new CCChart(pData, nKind, nullptr, nullptr, nFont,
                                               RGB(90, 90, 100), RGB(20, 20, 40),
                                               RGB(252, 252, 248), nLang, 0));
        p->nBorder = 2;
        p->bGrid = TRUE;
        p->nDirection = nLang == 2 ? 0 : 1;
        const int anThickness[] = {56, 36, 18, 0, 56, 32, 16};
        p->nBarThickness = anThickness[nKind];
        // Shallow 3-D bars leave room for their labels, and horizontal ones for the nine bars
        // at the height of the right-to-left font.
        p->nDepthPercent = nKind == 5 ? 12 : nKind == 6 ? 10 : 20;
        int cy = Height(nKind);
        p->Create(0, CRect(x, 10, x + 420, 10 + cy), pParent, 300 + x);
        CCBitSet setGroup(2), setSeries(2);
        setGroup.Set(0, TRUE);
        setSeries.Set(1, TRUE);
        char achGroup[] = "%0", achRecord[] = "%0 Q%1: %F";
        p->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        p->Refresh();
        return p;
    }
};

TEST_P(ChartGoldenTest, LooksBothWays)
{
    static const char* const kNames[] = {"pie", "vbars", "hbars", "list", "pie3d", "vbars3d",
                                         "hbars3d"};
    int nKind = GetParam();
    Sheet sheet(870, Height(nKind) + 20);
    size_t nRecords = nKind == 0 || nKind == 4 ? 6 : 9;
    auto english = Sales(true, nRecords), persian = Sales(false, nRecords);
    auto left = Make(english.get(), nKind, 2, 10, &sheet);
    auto right = Make(persian.get(), nKind, 0, 440, &sheet);
    ASSERT_TRUE(left->IsReady());
    ASSERT_TRUE(right->IsReady());
    left->Invalidate();
    right->Invalidate();
    Pump();
    ExpectGolden(&sheet, (std::string("chart-") + kNames[nKind]).c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartGoldenTest, testing::Range(0, 7));

// The bar kinds on the logarithmic scale with values past the single-precision range, and the
// list of them, English on the left and right to left on the right: the figures with letters
// ("1e+300") stand in the Latin face right to left too, apart and inside the window.
class ChartLargeGoldenTest : public ChartGoldenTest {};

TEST_P(ChartLargeGoldenTest, LooksBothWays)
{
    static const char* const kNames[] = {"", "vbars", "hbars", "list", "", "vbars3d", "hbars3d"};
    int nKind = GetParam();
    Sheet sheet(870, Height(nKind) + 20);
    auto english = Sales(true, 9), persian = Sales(false, 9);
    for (TableData* pData : {english.get(), persian.get()}) {
        pData->records[0].dValue = 1e300;
        pData->records[4].dValue = 1e150;
    }
    auto left = Make(english.get(), nKind, 2, 10, &sheet);
    auto right = Make(persian.get(), nKind, 0, 440, &sheet);
    for (CCChart* p : {left.get(), right.get()}) {
        p->bLogScale = TRUE;
        p->bValueLabels = TRUE;
        p->Refresh();
        p->Invalidate();
    }
    Pump();
    ExpectGolden(&sheet, (std::string("chart-large-") + kNames[nKind]).c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartLargeGoldenTest, testing::Values(1, 2, 3, 5, 6));

// Group labels of the form "<region> <first figure>" with 1e300 and 1e150 as figures, under
// vertical bars, beside horizontal ones and under pies: right to left the figures stand in the
// Latin face after the region's glyphs, ordinary figures in the library's digits.
class ChartGroupGoldenTest : public ChartGoldenTest {};

TEST_P(ChartGroupGoldenTest, LooksBothWays)
{
    static const char* const kNames[] = {"", "vbars", "hbars", "", "pie"};
    int nKind = GetParam();
    Sheet sheet(870, Height(nKind) + 20);
    auto english = Sales(true, 9), persian = Sales(false, 9);
    for (TableData* pData : {english.get(), persian.get()}) {
        pData->records[0].dValue = 1e300;
        pData->records[3].dValue = 1e150;
    }
    auto left = Make(english.get(), nKind, 2, 10, &sheet);
    auto right = Make(persian.get(), nKind, 0, 440, &sheet);
    static char achGroup[] = "%0 %F", achRecord[] = "%0 Q%1: %F";
    for (CCChart* p : {left.get(), right.get()}) {
        CCBitSet setGroup(2), setSeries(2);
        setGroup.Set(0, TRUE);
        setSeries.Set(1, TRUE);
        p->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        p->bLogScale = TRUE;
        p->Refresh();
        p->Invalidate();
    }
    Pump();
    ExpectGolden(&sheet, (std::string("chart-groups-") + kNames[nKind]).c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartGroupGoldenTest, testing::Values(1, 2, 4));

// The hint of the record of 1e300 over the vertical bars of the pictures above: right to left
// its figure stands in the Latin face beside the label's words, on their baseline.
TEST_F(ChartGoldenTest, HintsOfLargeValuesLookBothWays)
{
    Sheet sheet(870, Height(1) + 20);
    auto english = Sales(true, 9), persian = Sales(false, 9);
    for (TableData* pData : {english.get(), persian.get()})
        pData->records[0].dValue = 1e300;
    auto left = Make(english.get(), 1, 2, 10, &sheet);
    auto right = Make(persian.get(), 1, 0, 440, &sheet);
    for (CCChart* p : {left.get(), right.get()}) {
        p->bLogScale = TRUE;
        p->Refresh();
        p->Invalidate();
    }
    Pump();
    for (CCChart* p : {left.get(), right.get()}) {
        CCRecordNode* pRec = nullptr;
        for (int i = 0; !pRec || pRec->nRecord != 0; i++)
            pRec = CCGroup::FindRecord(p->GetGroup()->GetTree(), i);
        p->GetHintWnd()->Show(150, 120, pRec->achText, CCRect(0, 0, 420, Height(1)), 2);
    }
    ExpectGolden(&sheet, "chart-hint");
}

// The first printed page of every kind that prints, at 100 dpi on A4 with margins of 1 cm and
// a title: English on the left, right to left on the right.
class ChartPrintGoldenTest : public ChartGoldenTest {
protected:
    void SetUp() override
    {
        ChartGoldenTest::SetUp();
        root.reset(new host::TemporaryRoot);
        host::PrinterSetup p;
        p.name = "Golden Printer";
        p.nDpiX = p.nDpiY = 100;
        host::AddPrinter(p);
        host::ClearPrintJobs();
        // The printer fonts, as a print job adds them.
        for (const char* pszFile : {"ZelkLotus.Ttf", "ZelkBadr.Ttf"}) {
            std::string str = std::string("Z:") + ZELK_BUILD_DIR + "/fonts/" + pszFile;
            for (char& ch : str)
                if (ch == '/')
                    ch = '\\';
            ASSERT_GT(AddFontResourceA(str.c_str()), 0);
            fonts.push_back(str);
        }
    }
    void TearDown() override
    {
        for (const std::string& str : fonts)
            RemoveFontResourceA(str.c_str());
        ChartGoldenTest::TearDown();
    }
    host::Pixels FirstPage(CCChart* pChart, const char* pszTitle)
    {
        CDC* pDC = new CDC;
        EXPECT_TRUE(pDC->CreateDC("WINSPOOL", "Golden Printer", NULL, NULL));
        char achTitle[64];
        strcpy(achTitle, pszTitle);
        pChart->Print(pDC, 0, CCRect(1000, 1000, 1000, 1000), achTitle, nullptr);
        delete pDC;
        host::Pixels px;
        std::vector<host::PrintJob> jobs = host::PrintJobs();
        if (!jobs.empty() && !jobs.back().pages.empty())
            ReadPng(jobs.back().pages[0], &px);
        return px;
    }
    std::unique_ptr<host::TemporaryRoot> root;
    std::vector<std::string> fonts;
};

TEST_P(ChartPrintGoldenTest, PrintsBothWays)
{
    static const char* const kNames[] = {"pie", "vbars", "hbars", "", "pie3d", "vbars3d", "hbars3d"};
    int nKind = GetParam();
    Sheet sheet(870, Height(nKind) + 20);
    auto english = Sales(true, 9), persian = Sales(false, 9);
    auto left = Make(english.get(), nKind, 2, 10, &sheet);
    auto right = Make(persian.get(), nKind, 0, 440, &sheet);
    left->bValueLabels = right->bValueLabels = TRUE;
    host::Pixels l = FirstPage(left.get(), "Sales by region");
    // The right-to-left title in the printer faces' glyphs, as the group labels print, in
    // reading order: the paragraph lays it out from the right.
    char achTitle[64];
    CCGroup::ShapeDisplayText(LibraryText(u"\x0641\x0631\x0648\x0634").c_str(), achTitle,
                              sizeof(achTitle), 52, 0);
    std::reverse(achTitle, achTitle + strlen(achTitle));
    host::Pixels r = FirstPage(right.get(), achTitle);
    ASSERT_GT(l.cx, 0);
    ASSERT_EQ(l.cx, r.cx);
    ASSERT_EQ(l.cy, r.cy);
    // The upper half of each page, side by side.
    host::Pixels both;
    both.cx = 2 * l.cx;
    both.cy = l.cy / 2;
    for (int y = 0; y < both.cy; y++)
        for (int x = 0; x < both.cx; x++)
            both.aPixels.push_back(x < l.cx ? l.aPixels[(size_t)y * l.cx + x]
                                            : r.aPixels[(size_t)y * r.cx + x - l.cx]);
    ExpectGoldenPixels(both, (std::string("print-") + kNames[nKind]).c_str());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartPrintGoldenTest, testing::Values(0, 1, 2, 4, 5, 6));

} // namespace
