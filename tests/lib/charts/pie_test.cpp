// The pie renderer: slices counter-clockwise from three o'clock, the full ellipse of one
// record and its label, the darker wall below the centre, groups with nothing to share,
// radius limits, hits only on the percentage labels, and share labels kept apart.
#include "charttest.h"
#include "ccpiecht.h"

#include <cmath>

namespace {

class PieTest : public ChartTest {
protected:
    CCChart* Make(TableData* pData, int nKind, int cx = 400, int cy = 280,
                  std::function<void(CCChart*)> before = nullptr, int nLang = 2)
    {
        CCChart* pChart = host.Make(pData, nKind, nLang, cx, cy, before);
        if (!pChart->m_hWnd)
            return pChart;
        CCBitSet setGroup(1), setSeries(1);
        setGroup.Set(0, TRUE);
        setSeries.Set(0, TRUE);
        char achGroup[] = "G%0", achRecord[] = "share of %F";
        pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        pChart->Refresh();
        return pChart;
    }
    // The first pie's centre in the bitmap.
    CPoint Centre(CCChart* pChart)
    {
        CCPieChart* p = pChart->pPieChart;
        int nSide = p->nLabelWidth + p->nGap + p->nGap / 2;
        int Bp = p->rInner.Height() - (p->nGap + 2 * p->nFontHeight + p->nThickness);
        return CPoint(nSide + pChart->nBarThickness, Bp - p->nRadiusY);
    }
    // The bitmap pixel at a fraction of the radii and an angle counter-clockwise from three
    // o'clock, as the screen shows it.
    COLORREF At(CCChart* pChart, double dDegrees, double dFraction = 0.6)
    {
        CPoint c = Centre(pChart);
        double a = dDegrees * 3.14159265358979 / 180.0;
        int x = c.x + (int)std::lround(dFraction * pChart->nBarThickness * std::cos(a));
        int y = c.y - (int)std::lround(dFraction * pChart->pPieChart->nRadiusY * std::sin(a));
        return BitmapPixel(pChart->pPieChart->pBitmap, x, y);
    }
    ChartHost host;
};

TEST_F(PieTest, SlicesRunCounterClockwiseFromThreeOClock)
{
    // Four records of one group sharing a quarter each, each its own series colour. Values
    // whose sum overflows share too (four of 1e308 had shares of 0 and drew no slice).
    for (double dValue : {25.0, 1e308, 1e-300}) {
        SCOPED_TRACE(testing::Message() << dValue);
        std::vector<TestRecord> v;
        for (int i = 0; i < 4; i++)
            v.push_back({dValue, 0, {0}, {}});
        TableData data(1, v);
        host::StartTextLog();
        CCChart* pChart = Make(&data, 0);
        host::StopTextLog();
        ASSERT_NE(nullptr, pChart->pPieChart);
        std::map<double, COLORREF> want;
        int k = 0;
        for (CCRecordNode* r = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext); r;
             r = r->pNext, k++)
            want[45.0 + 90.0 * k] = r->dwColor;
        for (auto& w : want)
            EXPECT_EQ(w.second, At(pChart, w.first)) << w.first << " degrees";
        // Every share label (each is drawn more than once) reads a quarter.
        int nShares = 0;
        for (const host::TextRecord& t : host::TextLog())
            if (t.text.find('.') != std::string::npos) {
                EXPECT_EQ(" 25.0", t.text);
                nShares++;
            }
        EXPECT_GE(nShares, 4);
        // Flat pies are circles of the radius.
        EXPECT_EQ(pChart->nBarThickness, pChart->pPieChart->nRadiusY);
        EXPECT_EQ(0, pChart->pPieChart->nThickness);
        host.chart.reset();
    }
}

TEST_F(PieTest, OneRecordIsAFullEllipseLabelledAtNineOClock)
{
    auto data = Values({42});
    CCChart* pChart = Make(data.get(), 4);
    CCRecordNode* r = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext);
    for (double d : {10.0, 60.0, 120.0, 180.0, 240.0, 300.0})
        EXPECT_EQ(r->dwColor, At(pChart, d)) << d << " degrees";
    // The label reads 100.0, ends at its anchor a gap left of the pie and is centred on it.
    CCPieChart* p = pChart->pPieChart;
    CPoint c = Centre(pChart);
    CSize sz = pChart->MeasureText("100.0");
    int nRight = c.x - (pChart->nBarThickness + p->nGap), nTop = c.y - (p->nFontHeight + 1) / 2;
    EXPECT_EQ(CRect(nRight - sz.cx, nTop, nRight, nTop + sz.cy), CRect(r->rArea));
    // Kind 4 pies are ellipses no taller than 0.85 of their width.
    EXPECT_LE(p->nRadiusY, (int)(0.85 * pChart->nBarThickness));
    EXPECT_GT(p->nThickness, 0);
}

TEST_F(PieTest, WallsBelowTheCentreAreDarker)
{
    std::vector<TestRecord> v = {{50, 0, {0}, {}}, {50, 0, {0}, {}}};
    TableData data(1, v);
    CCChart* pChart = Make(&data, 4);
    CCPieChart* p = pChart->pPieChart;
    ASSERT_GT(p->nThickness, 2);
    CPoint c = Centre(pChart);
    // The second record takes the lower half; its wall shows below the pie's bottom.
    CCRecordNode* r2 = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext)->pNext;
    int yBelow = c.y + p->nRadiusY + p->nThickness / 2 + 1;
    EXPECT_EQ(Shade(r2->dwColor, -40), BitmapPixel(p->pBitmap, c.x, yBelow));
    // Above the top there is no wall.
    EXPECT_EQ((COLORREF)pChart->clrBack,
              BitmapPixel(p->pBitmap, c.x, c.y - p->nRadiusY - 3));
}

TEST_F(PieTest, OnlyThePercentageLabelsAreHitAreas)
{
    std::vector<TestRecord> v = {{30, 0, {0}, {}}, {70, 0, {0}, {}}};
    TableData data(1, v);
    CCChart* pChart = Make(&data, 0);
    CCPieChart* p = pChart->pPieChart;
    CPoint c = Centre(pChart);
    int xOff = p->rInner.left - pChart->nScrollPos;
    int yOff = p->rInner.top;
    char ach[260] = "";
    EXPECT_FALSE(pChart->HitTest(c.x + xOff, c.y + yOff, ach));   // inside the pie
    for (CCRecordNode* r = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext); r;
         r = r->pNext) {
        EXPECT_TRUE(pChart->HitTest(r->rArea.left + xOff, r->rArea.top + yOff, ach));
        EXPECT_STREQ(r->achText, ach);
        EXPECT_FALSE(pChart->HitTest(r->rArea.right + xOff, r->rArea.bottom + yOff, ach));
    }
}

TEST_F(PieTest, GroupsWithNothingToShareAndTinyRadiiDoNotBreak)
{
    // Attribute 0 groups, attribute 1 gives the series. The first group sums to zero: an
    // outline with labels of 0.0. In the second a zero record draws no whole ellipse over its
    // neighbour's slice.
    std::vector<TestRecord> v = {{0, 0, {0, 0}, {}}, {0, 0, {0, 0}, {}}, {5, 0, {1, 1}, {}},
                                 {0, 0, {1, 2}, {}}};
    TableData data(2, v);
    CCChart* pChart = Make(&data, 4);
    ASSERT_TRUE(pChart->IsReady());
    CCBitSet setGroup(2), setSeries(2);
    setGroup.Set(0, TRUE);
    setSeries.Set(1, TRUE);
    char achGroup[] = "G%0", achRecord[] = "%F";
    pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
    pChart->Refresh();
    CCPieChart* p = pChart->pPieChart;
    CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext;
    CPoint c = Centre(pChart);
    EXPECT_EQ((COLORREF)pChart->clrBack, At(pChart, 45));
    EXPECT_EQ((COLORREF)pChart->clrLine,
              BitmapPixel(p->pBitmap, c.x + pChart->nBarThickness - 1, c.y));
    // Both zero labels stand at three o'clock: the first is written, the one over it is left
    // out and has no hit area.
    CCRecordNode* pZero = CCGroup::GetFirstRecord(g);
    EXPECT_FALSE(pZero->rArea.IsRectEmpty());
    ASSERT_TRUE(pZero->pNext);
    EXPECT_TRUE(pZero->pNext->rArea.IsRectEmpty());
    COLORREF clrFive = 0;
    for (CCRecordNode* r = CCGroup::GetFirstRecord(g->pNext); r; r = r->pNext)
        if (r->nRecord == 2)
            clrFive = r->dwColor;
    int nShift = 2 * (pChart->nBarThickness + p->nLabelWidth + p->nGap + p->nGap / 2);
    for (double d : {30.0, 150.0, 270.0}) {
        double a = d * 3.14159265358979 / 180.0;
        int x = c.x + nShift + (int)(0.6 * pChart->nBarThickness * std::cos(a));
        int y = c.y - (int)(0.6 * p->nRadiusY * std::sin(a));
        EXPECT_EQ(clrFive, BitmapPixel(p->pBitmap, x, y)) << d << " degrees";
    }

    // A window too narrow for any pie refuses its layout; a zoom never goes below 1.
    auto one = Values({1});
    ChartHost narrow;
    CCChart* pNarrow = narrow.Make(one.get(), 0, 2, 60, 200);
    EXPECT_FALSE(pNarrow->m_hWnd);
    pChart = Make(&data, 0);
    pChart->pPieChart->Zoom(-10000);
    EXPECT_EQ(1, pChart->nBarThickness);
}

// Share labels of a pie of one group of many records (or of the typical nine records in three
// groups), flat and 3-D, English and right to left: the labels of the tiny slices piled over
// one another. Labels written never meet (nor stand within two pixels side by side), the
// bitmap shows nothing of the labels left out, and a typical pie writes every label.
TEST_F(PieTest, ShareLabelsOfTinySlicesKeepApart)
{
    const COLORREF clrLabel = RGB(200, 0, 200);
    for (int nRecords : {9, 100, 1000})
        for (int nKind : {0, 4})
            for (int nLang : {2, 0}) {
                SCOPED_TRACE(testing::Message() << nRecords << " records, kind " << nKind
                                                << ", language " << nLang);
                TableData data(1, ShareRecords(nRecords));
                CCChart* pChart = Make(&data, nKind, 400, 280, [&](CCChart* c) {
                    c->nFont = nLang == 2 ? 13 : 38;
                    c->clrText = clrLabel;
                    c->nDirection = nLang == 2 ? 0 : 1;
                }, nLang);
                ASSERT_TRUE(pChart->IsReady());
                std::vector<CRect> written;
                for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
                    for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext)
                        if (!r->rArea.IsRectEmpty())
                            written.push_back(CRect(r->rArea));
                if (nRecords == 9)
                    EXPECT_EQ(9u, written.size());
                else
                    EXPECT_GE(written.size(), 8u);
                std::string strFirst;
                EXPECT_EQ(0, MeetingBoxes(written, 2, &strFirst)) << "first " << strFirst;
                // What the bitmap shows: ink in every written label's box, and no label ink
                // outside them above the group labels' line (a label left out is not drawn).
                host::Pixels px;
                ASSERT_TRUE(host::ReadBitmap((HBITMAP)pChart->pPieChart->pBitmap->m_hObject, &px));
                int yGroups = px.cy - pChart->pPieChart->nFontHeight;
                std::vector<int> anInk(written.size(), 0);
                int nStray = 0;
                for (int y = 0; y < yGroups; y++)
                    for (int x = 0; x < px.cx; x++) {
                        if (px.At(x, y) != clrLabel)
                            continue;
                        size_t k = 0;
                        while (k < written.size() && !written[k].PtInRect(CPoint(x, y)))
                            k++;
                        if (k < written.size())
                            anInk[k]++;
                        else
                            nStray++;
                    }
                EXPECT_EQ(0, nStray);
                for (size_t k = 0; k < written.size(); k++)
                    EXPECT_GT(anInk[k], 0) << written[k];
                host.chart.reset();
            }
}

TEST(PieRotate, TurnsCounterClockwiseOnTheScreenForNegativeAngles)
{
    POINT pt;
    CCPieChart::Rotate(100, 0, &pt, -3.14159265f / 2);
    EXPECT_EQ(0, pt.x);
    EXPECT_EQ(-100, pt.y);   // up: counter-clockwise as seen
    CCPieChart::Rotate(100, 0, &pt, -3.14159265f);
    EXPECT_EQ(-100, pt.x);
    EXPECT_EQ(0, pt.y);
}

} // namespace
