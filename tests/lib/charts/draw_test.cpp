// The chart window's drawing services: the transparent composition over the cached
// background, the border styles, fitting labels with the ellipsis, and plotted values.
#include "charttest.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccrndscr.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Checks the chart's drawing helpers by their exact results: pixels read back from device
// contexts, shortened label texts with their offsets, and formatted numbers. The window tests use
// kind 7, which has no renderer, so no bars or slices get in the way of what a helper draws.
// Expected widths are measured with the same font or device that the helper fits against, so no
// font sizes are written into the tests. The number formatting tests at the end need no chart and
// run without the fixture.
class ChartDrawTest : public ChartTest {
protected:
    std::unique_ptr<TableData> data = Values({1, 2});
    ChartHost host;
};

// An image whose pixel (x, y), counted from the top, is RGB(x, y, 77).
void GradientImage(CCImage& img, int cx, int cy)
{
    // SetPixelColor counts rows from the bottom, so the loop turns y over to keep the gradient
    // readable from the top.
    img.Create(cx, cy, 24, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            img.SetPixelColor(x, cy - 1 - y, RGB(x % 256, y % 256, 77));
    // The pixels were set by hand and not loaded, so the flag is set here too.
    img.bLoaded = TRUE;
}

TEST_F(ChartDrawTest, DrawOverKeepsTheBackgroundWhereTheSourceHasTheBackColour)
{
    CCImage img;
    GradientImage(img, 200, 150);
    // The chart has the size of the image, so the background at client point (x, y) is image pixel
    // (x, y).
    CCChart* pChart = host.Make(data.get(), 7, 2, 200, 150, [&](CCChart* c) {
        c->pBackImage = &img;
        c->clrBack = RGB(255, 255, 255);
    });
    ASSERT_TRUE(pChart->m_hWnd);
    CClientDC dcWnd(pChart);
    // Source: 40 x 30, the left half in the back colour, the right half red, one blue dot on
    // the left.
    CDC dcSrc, dcDst;
    dcSrc.CreateCompatibleDC(&dcWnd);
    dcDst.CreateCompatibleDC(&dcWnd);
    CBitmap bmSrc, bmDst;
    bmSrc.CreateCompatibleBitmap(&dcWnd, 40, 30);
    bmDst.CreateCompatibleBitmap(&dcWnd, 200, 150);
    CBitmap* pOldSrc = dcSrc.SelectObject(&bmSrc);
    CBitmap* pOldDst = dcDst.SelectObject(&bmDst);
    // White is the chart's clrBack, so this half counts as transparent.
    dcSrc.FillSolidRect(0, 0, 20, 30, RGB(255, 255, 255));
    dcSrc.FillSolidRect(20, 0, 20, 30, RGB(200, 0, 0));
    dcSrc.SetPixel(5, 5, RGB(0, 0, 255));
    dcDst.FillSolidRect(0, 0, 200, 150, RGB(1, 2, 3));

    // The destination is 40 x 30 at (10, 20), and the final 5 leaves out the last five source
    // rows, 25 to 29.
    pChart->DrawOver(&dcDst, CCRect(10, 20, 50, 50), &dcSrc, CCRect(0, 0, 40, 30), 5);

    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) {
            COLORREF want;
            // The cut rows come first because they override every other case. Further down, source
            // pixel (3, 4) is white and lands on (13, 24), so the background there, RGB(13, 24,
            // 77), must show.
            if (y >= 25)
                want = RGB(1, 2, 3);             // the cut rows are left alone
            else if (x == 5 && y == 5)
                want = RGB(0, 0, 255);
            else if (x < 20)
                want = RGB(10 + x, 20 + y, 77);  // the background behind the destination
            else
                want = RGB(200, 0, 0);
            ASSERT_EQ(want, dcDst.GetPixel(10 + x, 20 + y)) << x << ", " << y;
        }
    // The columns just left and right of the destination, 9 and 50, must keep the fill.
    EXPECT_EQ(RGB(1, 2, 3), dcDst.GetPixel(9, 20));
    EXPECT_EQ(RGB(1, 2, 3), dcDst.GetPixel(50, 20));
    // The bitmaps are declared after the contexts and so are destroyed first. GDI does not delete
    // a bitmap that is still selected, so the old ones go back in here.
    dcSrc.SelectObject(pOldSrc);
    dcDst.SelectObject(pOldDst);
}

TEST_F(ChartDrawTest, BorderStyles)
{
    struct Probe {
        int nBorder, x, y;   // x, y from the left/top, or (if negative) from right/bottom
        COLORREF want;
    };
    // A wanted 0xABCDEF is the fill colour and means that the frame draws nothing there: style 1
    // is one pixel deep, style 2 is two, and style 0 draws no edge.
    const Probe kProbes[] = {
        {1, 0, 5, 0x7F7F7F}, {1, 5, 0, 0x7F7F7F}, {1, -1, 5, 0xFFFFFF}, {1, 5, -1, 0xFFFFFF},
        {1, 1, 5, 0xABCDEF}, {2, 1, 5, 0x000000}, {2, 5, 1, 0x000000}, {2, -2, 5, 0xDFDFDF},
        {2, 5, -2, 0xDFDFDF}, {2, 2, 5, 0xABCDEF}, {0, 0, 5, 0xABCDEF},
    };
    CCChart* pChart = host.Make(data.get(), 7, 2, 100, 60);
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(testing::Message() << "border " << p.nBorder << " at " << p.x << ", " << p.y);
        CClientDC dc(pChart);
        // Refilled for each probe, or the lines of the last style would still stand.
        dc.FillSolidRect(0, 0, 100, 60, 0xABCDEF);
        pChart->nBorder = p.nBorder;
        pChart->DrawFrame();
        // In a window of 100 x 60, an x of -2 reads column 98 and a y of -1 reads row 59.
        EXPECT_EQ(p.want, PixelAt(pChart, p.x < 0 ? 100 + p.x : p.x, p.y < 0 ? 60 + p.y : p.y));
    }
}

TEST_F(ChartDrawTest, FitTextKeepsTheEndBehindAnEllipsis)
{
    CCChart* pChart = host.Make(data.get(), 7, 2);
    auto Width = [&](const char* psz) { return pChart->MeasureText(psz).cx; };
    const char* pszText = "Northern provinces";
    int w = Width(pszText);
    struct Case {
        int nWidth;
        const char* pszWant;   // null: shortened (checked below)
    };
    // A width equal to the text's must still count as fitting; one pixel less must shorten it.
    const Case kCases[] = {{w + 10, pszText}, {w, pszText}, {w - 1, nullptr}, {w / 2, nullptr}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nWidth);
        char ach[260];
        strcpy(ach, pszText);
        int nOffset = pChart->FitText(ach, c.nWidth);
        if (c.pszWant) {
            EXPECT_STREQ(c.pszWant, ach);
        } else {
            std::string s = ach;
            ASSERT_GT(s.size(), 3u);
            EXPECT_EQ("...", s.substr(0, 3));
            std::string strEnd = s.substr(3);
            // What is left must be the unbroken end of the original text, not just some of its
            // letters.
            EXPECT_EQ(strEnd, std::string(pszText).substr(strlen(pszText) - strEnd.size()));
            EXPECT_LE(Width(ach), c.nWidth);
            // One more letter of the text would not fit.
            std::string strMore = "..." + std::string(pszText).substr(strlen(pszText) - strEnd.size() - 1);
            EXPECT_GT(Width(strMore.c_str()), c.nWidth);
        }
        // The offset centres the text as it now stands: 10 pixels to spare give 5.
        EXPECT_EQ((c.nWidth - Width(ach)) / 2, nOffset);
    }
    // Not one letter fits beside the ellipsis: nothing is left.
    char ach[260] = "Northern";
    // With the text emptied, the whole width is spare, and 3 / 2 rounds down to 1.
    EXPECT_EQ(1, pChart->FitText(ach, 3));
    EXPECT_STREQ("", ach);
}

TEST_F(ChartDrawTest, FitTextUsesTheEncodingsEllipsisForRightToLeftFonts)
{
    CCChart* pChart = host.Make(data.get(), 7, 0);
    char ach[260] = "\x8E\xA9\x9C\x8E\xA9\x9C\x8E\xA9\x9C\x8E\xA9\x9C";
    int w = pChart->MeasureText(ach).cx;
    // Two thirds of the full width forces a cut. The marker is then three B8 bytes instead of full
    // stops, and the last byte of the text stays.
    pChart->FitText(ach, w * 2 / 3);
    EXPECT_EQ(std::string("\xB8\xB8\xB8"), std::string(ach).substr(0, 3));
    EXPECT_EQ('\x9C', ach[strlen(ach) - 1]);
}

TEST_F(ChartDrawTest, FitTextOnADeviceUsesFullStops)
{
    CCChart* pChart = host.Make(data.get(), 7, 0);
    CClientDC dc(pChart);
    char ach[260] = "A rather long label";
    int w = dc.GetTextExtent(ach, (int)strlen(ach)).cx;
    // This variant measures on the given device, and its marker is full stops even for a chart of
    // language 0.
    pChart->FitTextDC(&dc, ach, w - 5);
    EXPECT_EQ(std::string("..."), std::string(ach).substr(0, 3));
    EXPECT_LE(dc.GetTextExtent(ach, (int)strlen(ach)).cx, w - 5);
}

TEST_F(ChartDrawTest, PlottedValuesAndNumberWidths)
{
    CCChart chart(data.get(), 1, nullptr, nullptr, 1, clrBlack, clrBlack, clrWhite, 2, 0);
    EXPECT_FLOAT_EQ(100.0f, chart.GetPlotValue(100.0f));
    chart.bLogScale = TRUE;
    EXPECT_FLOAT_EQ(2.0f, chart.GetPlotValue(100.0f));
    EXPECT_FLOAT_EQ(0.0f, chart.GetPlotValue(0.0f));   // no logarithm: plotted at 0
    EXPECT_FLOAT_EQ(0.0f, chart.GetPlotValue(-5.0f));
    CCFontInfo fi;
    // An ASSERT, because the width table is read straight after.
    ASSERT_TRUE(g_pFontManager->GetFont(1, &fi, false, 2));
    int nWidest = *std::max_element(fi.pCharWidths, fi.pCharWidths + 256);
    // Each digit is given the widest of the 256 characters, so 407 takes three such widths. Zero
    // still counts as one digit.
    EXPECT_EQ(3 * nWidest, chart.GetNumberWidth(fi, 407));
    EXPECT_EQ(1 * nWidest, chart.GetNumberWidth(fi, 0));
}

// Every value label and scale label fits its buffer whatever the double; large values take the
// exponent form.
TEST(ChartValueText, AnyDoubleFitsItsLabel)
{
    struct Case { double d; const char* pszText; };
    const double inf = std::numeric_limits<double>::infinity();
    // Short values are padded to five characters. 1e14 is still written out in full, while 1e15
    // takes the exponent form; DBL_MAX written out would need 309 digits.
    const Case aCases[] = {
        {0.0, "  0.0"}, {32.64, " 32.6"}, {-5.0, " -5.0"}, {1e14, "100000000000000.0"},
        {1e15, "1e+15"}, {1e60, "1e+60"}, {-1e300, "-1e+300"}, {DBL_MAX, "1.79769e+308"},
        {inf, "  inf"}, {-inf, " -inf"}, {std::nan(""), "  nan"}, {4.9e-324, "  0.0"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.d);
        // Eight guard bytes follow the 32 that the function is told of, and must still hold the
        // fill afterwards.
        char ach[32 + 8];
        memset(ach, '#', sizeof(ach));
        FormatChartValue(c.d, ach, 32);
        EXPECT_STREQ(c.pszText, ach);
        EXPECT_EQ(std::string(8, '#'), std::string(ach + 32, 8));
    }
    // Scale labels hold 64 bytes: 10 to any power of the scale fits them.
    for (int n : {0, 2, 60, 300, 400, 0x7FFFFFFF}) {
        SCOPED_TRACE(n);
        // FormatScaleLabel is given no buffer size, so the long tail catches a label that runs
        // over: 10 to the 300 written out would pass 64 bytes but stay inside this array. Powers
        // such as 400 are beyond the range of a double.
        char ach[64 + 512];
        memset(ach, '#', sizeof(ach));
        FormatScaleLabel(TRUE, n, ach);
        EXPECT_EQ(std::string(512, '#'), std::string(ach + 64, 512));
    }
    char ach[64];
    FormatScaleLabel(TRUE, 300, ach);
    EXPECT_STREQ("1e+300", ach);
    FormatScaleLabel(TRUE, 2, ach);
    EXPECT_STREQ("100.0", ach);
}

} // namespace
