// The bar renderers: the scale step, the layout and every bar's area in both directions flat
// and with depth, the colours of the faces, scrolling codes and clamping, zoom (also when no
// bitmap can be made), selection and hit tests on the areas' edges.
#include "charttest.h"
#include "cchbchrt.h"
#include "ccchtsls.h"
#include "cclstcht.h"
#include "ccfntman.h"
#include "ccrndscr.h"
#include "ccvbchrt.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

class BarTest : public ChartTest {
protected:
    // Three groups of two, by attribute 0; labels "G<group>" and "R<value>". before sets up the
    // chart further before it is created.
    CCChart* Make(int nKind, int nDirection, int nBorder, TableData* pData = nullptr,
                  std::function<void(CCChart*)> before = nullptr)
    {
        CCChart* pChart = host.Make(pData ? pData : data.get(), nKind, 2, 400, 280, [&](CCChart* c) {
            c->nDirection = nDirection;
            c->nBorder = nBorder;
            if (before)
                before(c);
        });
        CCBitSet setGroup(1), setSeries(1);
        setGroup.Set(0, TRUE);
        char achGroup[] = "G%0", achRecord[] = "R%F";
        pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
        pChart->Refresh();
        return pChart;
    }
    int FontHeight()
    {
        CCFontInfo fi;
        g_pFontManager->GetFontMetrics(1, &fi, 2);
        return fi.nHeight;
    }
    int Width(const char* psz) { return host.chart->MeasureText(psz).cx; }

    std::unique_ptr<TableData> data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    ChartHost host;
};

TEST(ScaleStep, StepsAndDivisions)
{
    struct Case {
        int nMax, nLimit, nStep, nDivisions;
    };
    const Case kCases[] = {
        {0, 6, 1, 1},      {87, 6, 20, 5},   {87, 0, 100, 1},  {3, 0, 5, 1},
        {10, 10, 1, 11},   {100, 10, 10, 11}, {150, 10, 20, 8}, {-1, 6, 1, 1},
        {-500, 0, 1, 1},   {87, -1, 1, 88},  // a negative limit, taken as 65535
        {2000000000, 0, 2147483647, 1},
    };
    for (const Case& c : kCases) {
        int nStep = 0, nDivisions = 0;
        GetScaleStep(c.nMax, c.nLimit, &nStep, &nDivisions);
        EXPECT_EQ(c.nStep, nStep) << c.nMax << " / " << c.nLimit;
        EXPECT_EQ(c.nDivisions, nDivisions) << c.nMax << " / " << c.nLimit;
    }
}

// The layout as the rules give it, worked out here for 400 x 280 and the test's six records.
struct VLayout {
    CRect rInner, rPlot;
    int nDepth, nBarDepth, nBarShift, nStep, nDivisions, nTotal, t, gap;
    std::vector<CRect> areas;   // in drawing order
};

TEST_F(BarTest, VerticalLayoutAndEveryBarArea)
{
    const int f = FontHeight();
    for (int nKind : {1, 5})
        for (int nDirection : {0, 1})
            for (int nBorder : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection
                                                << " border " << nBorder);
                CCChart* pChart = Make(nKind, nDirection, nBorder);
                CCVBarChart* p = pChart->pVBarChart;
                ASSERT_NE(nullptr, p);
                int D = 0, bd = 0, a = 0;
                if (nKind == 5) {
                    int h = (280 - 2 * f) / 2;
                    D = (int)std::ceil(0.4f * h);
                    bd = (int)std::ceil(50.0 * D / 100.0);
                    a = (D - bd) / 2;
                }
                int L = (280 - (2 * nBorder + 2 * f + D)) / f;
                int nStep, nDiv;
                GetScaleStep(70, L, &nStep, &nDiv);
                EXPECT_EQ(nStep, p->nStep);
                EXPECT_EQ(nDiv, p->nDivisions);
                // The scale column: the widest label, 4 pixels for the tick and the depth.
                int W = Width(std::to_string(nStep * nDiv).c_str());
                CRect rInner = nDirection == 0
                                   ? CRect(W + D + 4 + nBorder, nBorder, 400 - nBorder, 280 - nBorder)
                                   : CRect(nBorder, nBorder, 400 - (W + D + 4 + nBorder), 280 - nBorder);
                EXPECT_EQ(rInner, CRect(p->rInner));
                CRect rPlot(0, f, rInner.Width(), rInner.Height() - f - 1);
                EXPECT_EQ(rPlot, CRect(p->rPlot));
                int t = std::min(std::max(50, W), rPlot.Width() / 2);
                EXPECT_EQ(t, pChart->nBarThickness);
                int gap = t / 3;
                EXPECT_EQ(gap, pChart->nGroupGap);
                int nTotal = std::max(3 * (gap + D + a) + 6 * t, (int)rPlot.Width());
                EXPECT_EQ(nTotal, p->nTotal);
                EXPECT_EQ((rPlot.Height() - D) / nDiv, p->nDivisionPixels);

                float fScale = std::max(1.0f, (float)(rPlot.Height() - D) / (float)(nDiv * nStep));
                const int aValues[] = {10, 40, 25, 70, 55, 30};
                int pos = nDirection == 0 ? 0 : nTotal;
                int k = 0;
                CCGroupNode* pHead = pChart->GetGroup()->GetTree();
                for (CCGroupNode* g = pHead->pNext; g; g = g->pNext) {
                    // Right to left, a group's depth comes before its bars, where their side
                    // faces reach.
                    pos += nDirection == 0 ? gap : -(gap + D);
                    for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext, k++) {
                        int nLen = std::max(2, (int)std::ceil(aValues[r->nRecord] * fScale));
                        CRect bar(nDirection == 0 ? pos : pos - t, 0, nDirection == 0 ? pos + t : pos,
                                  rInner.Height() - f - 2);
                        bar.top = bar.bottom - nLen;
                        bar.OffsetRect(a, -a);
                        bar.top -= f + bd;
                        EXPECT_EQ(bar, CRect(r->rArea)) << "record " << k;
                        pos += nDirection == 0 ? t : -t;
                    }
                    pos += nDirection == 0 ? D : 0;
                }
                EXPECT_EQ(6, k);
            }
}

TEST_F(BarTest, HorizontalLayoutAndEveryBarArea)
{
    const int f = FontHeight();
    for (int nKind : {2, 6})
        for (int nDirection : {0, 1})
            for (int nBorder : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection
                                                << " border " << nBorder);
                CCChart* pChart = Make(nKind, nDirection, nBorder);
                CCHBarChart* p = pChart->pHBarChart;
                ASSERT_NE(nullptr, p);
                int D = 0, bd = 0, a = 0;
                if (nKind == 6) {
                    int h = (280 - 2 * f) / 2;
                    D = (int)std::ceil(0.4f * h);
                    bd = (int)std::ceil(50.0 * D / 100.0);
                    a = (D - bd) / 2;
                }
                // The widest group label and 4 pixels before the bars' wall.
                int Lw = std::max({Width("G0"), Width("G1"), Width("G2")}) + 4;
                EXPECT_EQ(Lw, p->nLabelWidth);
                int w = Width(" 70.0");
                EXPECT_EQ(w, p->nValueWidth);
                int nStep, nDiv;
                GetScaleStep(70, (400 - 2 * nBorder - Lw - D - w) / (2 * w), &nStep, &nDiv);
                EXPECT_EQ(nStep, p->nStep);
                EXPECT_EQ(nDiv, p->nDivisions);
                CRect rInner(nBorder, nBorder + (nDirection == 1 ? f : 0), 400 - nBorder,
                             280 - nBorder - (nDirection == 1 ? 0 : f));
                EXPECT_EQ(rInner, CRect(p->rInner));
                CRect rPlot(rInner.left + Lw, rInner.top, rInner.right, rInner.bottom);
                EXPECT_EQ(rPlot, CRect(p->rPlot));
                int t = std::min(std::max(50, f), rPlot.Height() / 2);
                EXPECT_EQ(t, pChart->nBarThickness);
                int gap = t / 3;
                int nTotal = std::max(3 * (D + 2 * gap) + 6 * t, (int)rPlot.Height());
                EXPECT_EQ(nTotal, p->nTotal);
                EXPECT_EQ((rPlot.Width() - w - D) / nDiv, p->nDivisionPixels);

                float fScale = std::max(1.0f, (float)(rPlot.Width() - w - D) / (float)(nDiv * nStep));
                const int aValues[] = {10, 40, 25, 70, 55, 30};
                BOOL bDown = nDirection == 1;
                int pos = bDown ? 0 : nTotal;
                int k = 0;
                for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext) {
                    pos += bDown ? gap : -gap;
                    for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext, k++) {
                        int nLen = std::max(2, (int)std::ceil(aValues[r->nRecord] * fScale));
                        CRect bar(Lw + 1, bDown ? pos : pos - t, Lw + 1 + nLen, bDown ? pos + t : pos);
                        bar.OffsetRect(a, -a);
                        bar.right += bd + w;
                        EXPECT_EQ(bar, CRect(r->rArea)) << "record " << k;
                        pos += bDown ? t : -t;
                    }
                    pos += bDown ? gap + D : -(gap + D);
                }
                EXPECT_EQ(6, k);
            }
}

// Pixels of one colour that a text leaves in the chart font, drawn alone.
int TextInk(const char* psz, COLORREF clr)
{
    CCFontInfo fi;
    EXPECT_TRUE(g_pFontManager->GetFont(1, &fi, FALSE, 2));
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 200, 60);
    CBitmap* pOldBmp = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
    CFont* pOldFont = dc.SelectObject(fi.pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clr);
    dc.TextOut(10, 10, psz, (int)strlen(psz));
    host::Pixels px;
    host::ReadDC(dc.m_hDC, &px);
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBmp);
    int n = 0;
    for (int y = 0; y < px.cy; y++)
        for (int x = 0; x < px.cx; x++)
            n += px.At(x, y) == clr;
    return n;
}

int Count(const host::Pixels& px, COLORREF clr, int x0 = 0, int x1 = 1 << 20)
{
    int n = 0;
    for (int y = 0; y < px.cy; y++)
        for (int x = std::max(0, x0); x < std::min(x1, px.cx); x++)
            n += px.At(x, y) == clr;
    return n;
}

TEST_F(BarTest, LabelsAndFacesOfDeepBarsAreWhole)
{
    // One group of a short bar before a long one. The short bar's value label reaches over
    // the long bar, which must not hide it; the bars and their faces stay inside the bitmap in
    // both directions; the scale labels stay inside the window.
    const COLORREF clrInk = RGB(200, 0, 120), clrBar = RGB(0, 150, 0);
    auto two = Values({30, 70}, {0, 0}, {clrBar, clrBar});
    for (int nKind : {5, 6})
        for (int nDirection : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection);
            CCChart* pChart = host.Make(two.get(), nKind, 2, 400, 280, [&](CCChart* c) {
                c->nDirection = nDirection;
                c->nBorder = 2;
                c->clrText = clrInk;
                c->bGroupLabels = FALSE;
                c->nBarThickness = 24;
            });
            pChart->ClearColors();
            pChart->AddColor(clrBar);
            CCBitSet setNone(1);
            char achEmpty[] = "";
            pChart->BuildGroups(&setNone, &setNone, achEmpty, achEmpty);
            pChart->Refresh();
            host::Pixels bmp;
            CBitmap* pBitmap = nKind == 5 ? pChart->pVBarChart->pBitmap : pChart->pHBarChart->pBitmap;
            ASSERT_TRUE(host::ReadBitmap((HBITMAP)pBitmap->m_hObject, &bmp));
            EXPECT_EQ(TextInk(" 30.0", clrInk) + TextInk(" 70.0", clrInk), Count(bmp, clrInk));
            for (COLORREF clr : {clrBar, Shade(clrBar, -20), Shade(clrBar, -40)}) {
                EXPECT_GT(Count(bmp, clr), 0);
                EXPECT_EQ(0, Count(bmp, clr, 0, 1) + Count(bmp, clr, bmp.cx - 1, bmp.cx));
            }
            if (nKind == 5) {
                // The scale labels, drawn on the window, all inside the frame.
                pChart->Invalidate();
                Pump();
                CCVBarChart* p = pChart->pVBarChart;
                int nWant = 0;
                for (int i = 1; i < p->nDivisions; i++)
                    nWant += TextInk(std::to_string(i * p->nStep).c_str(), clrInk);
                host::Pixels px = ReadClient(pChart);
                int x0 = nDirection == 0 ? 0 : p->rInner.right, x1 = nDirection == 0 ? p->rInner.left : 400;
                EXPECT_EQ(nWant, Count(px, clrInk, x0, x1));
                EXPECT_EQ(0, Count(px, clrInk, 0, 2) + Count(px, clrInk, 398, 400));
            }
            host.chart.reset();
        }
}

// The box of the pixels of one colour within [x0, x1) x [y0, y1); empty when there are none.
CRect InkBox(const host::Pixels& px, COLORREF clr, int x0, int y0, int x1, int y1)
{
    CRect rc(px.cx, px.cy, -1, -1);
    for (int y = std::max(0, y0); y < std::min(y1, px.cy); y++)
        for (int x = std::max(0, x0); x < std::min(x1, px.cx); x++)
            if (px.At(x, y) == clr) {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc.right < 0 ? CRect(0, 0, 0, 0) : rc;
}

TEST_F(BarTest, HorizontalLabelsKeepClearOfTheBars)
{
    // Three bars a group, the middle one shorter than the one before it, whose depth faces
    // then reach past the middle bar's end into its rows. Right to left in the Nasim face,
    // whose overhangs a run of TextOut does not overlap. Neither a value label nor a group
    // label may have a bar's pixel (front, faces, wall) within its ink.
    const COLORREF clrInk = RGB(200, 0, 120);
    const COLORREF aclrBars[] = {RGB(0, 128, 128), RGB(230, 90, 10), RGB(60, 190, 60)};
    const WCHAR* const apszWords[] = {u"\x0634\x0645\x0627\x0644", u"\x062C\x0646\x0648\x0628",
                                      u"\x063A\x0631\x0628"};
    const char* const apszNames[] = {"North", "South", "West"};
    const double adValues[] = {42, 55, 61, 30, 24, 38, 18, 27, 33};
    for (int nLang : {2, 0}) {
        std::vector<TestRecord> v;
        for (int i = 0; i < 9; i++)
            v.push_back({adValues[i], 0, {0, i % 3},
                         {nLang == 2 ? std::string(apszNames[i / 3]) : LibraryText(apszWords[i / 3])}});
        TableData data(2, v, {0});
        for (int nKind : {2, 6})
            for (int nDirection : {0, 1})
                for (bool bValues : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "language " << nLang << " kind " << nKind
                                                    << " direction " << nDirection
                                                    << (bValues ? " value" : " group") << " labels");
                    CCChart* pChart = host.Make(&data, nKind, nLang, 420, 330, [&](CCChart* c) {
                        c->nFont = nLang == 2 ? 13 : 38;
                        c->nDirection = nDirection;
                        c->nBorder = 2;
                        c->clrText = clrInk;
                        c->bValueLabels = bValues;
                        c->bGroupLabels = !bValues;
                        c->nBarThickness = 18;
                        c->nDepthPercent = 10;
                    });
                    pChart->ClearColors();
                    for (COLORREF clr : aclrBars)
                        pChart->AddColor(clr);
                    CCBitSet setGroup(2), setSeries(2);
                    setGroup.Set(0, TRUE);
                    setSeries.Set(1, TRUE);
                    char achGroup[] = "%0", achRecord[] = "%0";
                    pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
                    pChart->Refresh();
                    host::Pixels bmp;
                    ASSERT_TRUE(host::ReadBitmap((HBITMAP)pChart->pHBarChart->pBitmap->m_hObject, &bmp));
                    auto IsBar = [&](COLORREF clr) {
                        return clr != pChart->clrBack && clr != clrInk;
                    };
                    auto Clear = [&](const CRect& rc) {
                        int n = 0;
                        for (int y = rc.top; y < rc.bottom; y++)
                            for (int x = rc.left; x < rc.right; x++)
                                n += IsBar(bmp.At(x, y));
                        return n;
                    };
                    int nRecords = 0;
                    if (bValues) {
                        // Each bar's label lies in its rows, right of the bar.
                        for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
                            for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext) {
                                CRect ink = InkBox(bmp, clrInk, 0, r->rArea.top, bmp.cx, r->rArea.bottom);
                                ASSERT_FALSE(ink.IsRectEmpty()) << "record " << r->nRecord;
                                EXPECT_LT(ink.right, bmp.cx) << "record " << r->nRecord;
                                EXPECT_EQ(0, Clear(ink)) << "record " << r->nRecord << " label at "
                                                         << ink;
                                nRecords++;
                            }
                        EXPECT_EQ(9, nRecords);
                    } else {
                        // The labels' column holds nothing else, with two pixels to spare.
                        CRect ink = InkBox(bmp, clrInk, 0, 0, bmp.cx, bmp.cy);
                        ASSERT_FALSE(ink.IsRectEmpty());
                        EXPECT_EQ(0, Clear(CRect(0, 0, ink.right + 2, bmp.cy))) << "labels at " << ink;
                    }
                    host.chart.reset();
                }
    }
}

TEST_F(BarTest, FrontFacesTakeTheRecordColourAndSideFacesAreDarker)
{
    for (int nKind : {1, 5, 2, 6}) {
        SCOPED_TRACE(nKind);
        CCChart* pChart = Make(nKind, nKind == 6 ? 1 : 0, 0);
        bool bVert = nKind == 1 || nKind == 5;
        CBitmap* pBitmap = bVert ? pChart->pVBarChart->pBitmap : pChart->pHBarChart->pBitmap;
        int bd = bVert ? pChart->pVBarChart->nBarDepth : pChart->pHBarChart->nBarDepth;
        int f = FontHeight();
        int vw = bVert ? 0 : pChart->pHBarChart->nValueWidth;
        for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
            for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext) {
                // The front face, from the stored area less what it adds for labels and depth.
                CRect front = r->rArea;
                if (bVert)
                    front.top += f + bd;
                else
                    front.right -= bd + vw;
                CPoint c = front.CenterPoint();
                EXPECT_EQ(r->dwColor, BitmapPixel(pBitmap, c.x, c.y)) << "record " << r->nRecord;
                // The next bar of a group covers the depth faces of the one before it.
                if (bd < 4 || r->pNext)
                    continue;
                // The end face lies right of the front, the top (vertical) or lower (horizontal,
                // downwards) face beside it, both shifted by the depth.
                EXPECT_EQ(Shade(r->dwColor, -40), BitmapPixel(pBitmap, front.right + bd / 2,
                                                              bVert ? c.y - bd / 2 : c.y + (nKind == 6 ? bd / 2 : -bd / 2)))
                    << "end face of record " << r->nRecord;
                int ySide = bVert ? front.top - bd / 2 : front.bottom + bd / 2;
                EXPECT_EQ(Shade(r->dwColor, -20), BitmapPixel(pBitmap, c.x + bd / 2, ySide))
                    << "side face of record " << r->nRecord;
            }
    }
}

TEST_F(BarTest, ScrollCodesMoveWithinTheRangeAndReportRealMoves)
{
    std::vector<double> ad(40, 20.0);
    auto many = Values(ad);
    CCChart* pChart = Make(2, 1, 0, many.get());
    pChart->AddInformWnd(&host.wnd, 1);
    CCHBarChart* p = pChart->pHBarChart;
    int nMax = p->GetMaxScroll();
    int nPage = p->rInner.Height();
    ASSERT_GT(nMax, 2 * nPage);
    LPARAM lBar = (LPARAM) static_cast<CCSuperScrollBar*>(host.pV.get());
    struct Step {
        UINT nCode;
        int nWant;
    };
    const Step kSteps[] = {
        {SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_LINEUP, 1}, {SB_PAGEDOWN, 1 + nPage},
        {SB_PAGEUP, 1}, {SB_PAGEUP, 0}, {SB_BOTTOM, nMax}, {SB_LINEDOWN, nMax}, {SB_TOP, 0},
        {SB_ENDSCROLL, 0}, {SB_THUMBPOSITION, 0},
    };
    for (const Step& s : kSteps) {
        EXPECT_EQ(0, pChart->SendMessage(CCM_SCROLL, s.nCode, lBar));
        EXPECT_EQ(s.nWant, pChart->nScrollPos) << "code " << s.nCode;
        EXPECT_EQ(s.nWant, host.pV->GetPos()) << "code " << s.nCode;
    }
    // The thumb track scrolls by the bar's move since the last code.
    host.pV->SetPos(37, TRUE, FALSE);
    pChart->SendMessage(CCM_SCROLL, SB_THUMBTRACK, lBar);
    EXPECT_EQ(37, pChart->nScrollPos);
    // The other bar is not this renderer's.
    EXPECT_EQ(-1, pChart->SendMessage(CCM_SCROLL, SB_LINEDOWN,
                                      (LPARAM) static_cast<CCSuperScrollBar*>(host.pH.get())));
    EXPECT_EQ(37, pChart->nScrollPos);
    // Every non-zero delta is reported, a clamped one too; a delta of 0 never.
    host.wnd.notes.clear();
    p->Scroll(0);
    EXPECT_EQ(0, host.wnd.Count(CCM_CHARTEVENT, 1));
    p->Scroll(-1000);
    EXPECT_EQ(0, pChart->nScrollPos);
    EXPECT_EQ(1, host.wnd.Count(CCM_CHARTEVENT, 1));
}

TEST_F(BarTest, AZoomWithoutABitmapLeavesTheChartAsItWas)
{
    std::vector<double> ad(40, 20.0);
    auto many = Values(ad);
    CCChart* pChart = Make(1, 0, 0, many.get());
    CCVBarChart* p = pChart->pVBarChart;
    p->Scroll(100);
    int t = pChart->nBarThickness, nTotal = p->nTotal, nPos = pChart->nScrollPos;
    HGDIOBJ hBitmap = p->pBitmap->m_hObject;
    COLORREF clr = BitmapPixel(p->pBitmap, 30, p->rInner.Height() - 30);
    // Room for this bitmap but not for a larger one.
    host::SetBitmapSizeLimit((size_t)nTotal * p->rInner.Height() * 4 + 16);
    p->Zoom(10);
    host::SetBitmapSizeLimit(0);
    EXPECT_EQ(t, pChart->nBarThickness);
    EXPECT_EQ(nTotal, p->nTotal);
    EXPECT_EQ(nPos, pChart->nScrollPos);
    EXPECT_EQ(hBitmap, p->pBitmap->m_hObject);
    EXPECT_EQ(clr, BitmapPixel(p->pBitmap, 30, p->rInner.Height() - 30));

    // A zoom that works keeps the position's share of the range.
    int nOldMax = p->GetMaxScroll();
    p->Zoom(10);
    EXPECT_EQ(t + 10, pChart->nBarThickness);
    EXPECT_EQ((int)((long long)p->GetMaxScroll() * nPos / nOldMax), pChart->nScrollPos);
    // Never thinner than the scale labels.
    p->Zoom(-1000);
    EXPECT_EQ(p->nMinThickness, pChart->nBarThickness);
}

TEST_F(BarTest, CreateThinsTheBarsUntilTheBitmapFits)
{
    std::vector<double> ad(40, 20.0);
    auto many = Values(ad);
    // Enough for 40 bars of 30 pixels (and their gaps), not for 50.
    host::SetBitmapSizeLimit((size_t)(40 * 30 + 10) * 300 * 4);
    CCChart* pChart = Make(1, 0, 0, many.get());
    host::SetBitmapSizeLimit(0);
    ASSERT_TRUE(pChart->IsReady());
    int t = pChart->nBarThickness;
    EXPECT_LT(t, 50);
    EXPECT_GE(t, 29);
    CCVBarChart* p = pChart->pVBarChart;
    EXPECT_LE((size_t)p->nTotal * p->rInner.Height() * 4, (size_t)(40 * 30 + 10) * 300 * 4);
}

TEST_F(BarTest, HitTestsOwnTheLeftAndTopEdgesOfAnArea)
{
    for (int nDirection : {0, 1}) {
        SCOPED_TRACE(nDirection);
        CCChart* pChart = Make(1, nDirection, 2);
        CCVBarChart* p = pChart->pVBarChart;
        CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext;
        CCRecordNode* r = CCGroup::GetFirstRecord(g);
        CCRecordNode* rNext = r->pNext;
        // Bitmap to client: x - scroll + inner left (direction 0) or the mirror (direction 1).
        auto X = [&](int xb) {
            return nDirection == 0 ? xb - pChart->nScrollPos + p->rInner.left
                                   : xb + pChart->nScrollPos - p->nTotal + p->rInner.right;
        };
        auto Y = [&](int yb) { return yb + pChart->nBorder; };
        char ach[260] = "";
        EXPECT_TRUE(pChart->HitTest(X(r->rArea.left), Y(r->rArea.top), ach));
        EXPECT_STREQ(r->achText, ach);
        EXPECT_TRUE(pChart->HitTest(X(r->rArea.right - 1), Y(r->rArea.bottom - 1), ach));
        EXPECT_STREQ(r->achText, ach);
        EXPECT_FALSE(pChart->HitTest(X(r->rArea.left), Y(r->rArea.bottom), ach));
        EXPECT_STREQ("", ach);   // the vertical renderer empties the hint first
        // The right edge belongs to the next bar of the group.
        int xRight = nDirection == 0 ? r->rArea.right : r->rArea.left - 1;
        EXPECT_TRUE(pChart->HitTest(X(xRight), Y(rNext->rArea.bottom - 1), ach));
        EXPECT_STREQ(rNext->achText, ach);
    }
    // Horizontal, downwards: y' = y - top + scroll - depth.
    CCChart* pChart = Make(2, 1, 0);
    CCHBarChart* p = pChart->pHBarChart;
    CCRecordNode* r = CCGroup::GetFirstRecord(pChart->GetGroup()->GetTree()->pNext);
    int x = r->rArea.left + p->rInner.left;
    int y = r->rArea.top + p->rInner.top;
    char ach[260] = "none";
    EXPECT_TRUE(pChart->HitTest(x, y, ach));
    EXPECT_STREQ(r->achText, ach);
    strcpy(ach, "none");
    EXPECT_FALSE(pChart->HitTest(x, y - 1, ach));
    EXPECT_STREQ("none", ach);   // the horizontal renderer leaves the text alone
    EXPECT_FALSE(pChart->HitTest(x - 1, y, ach));
}

TEST_F(BarTest, SelectionScrollsToTheRecordAndFirstVisibleFollows)
{
    std::vector<double> ad(40, 20.0);
    auto many = Values(ad);
    for (int nKind : {1, 2})
        for (int nDirection : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << " direction " << nDirection);
            CCChart* pChart = Make(nKind, nDirection, 0, many.get());
            pChart->SetSelectedItem(20);
            int nFirst = pChart->GetFirstVisible();
            EXPECT_GE(nFirst, 19);
            EXPECT_LE(nFirst, 20);
            // A record past the last changes nothing.
            int nPos = pChart->nScrollPos;
            pChart->SetSelectedItem(400);
            EXPECT_EQ(nPos, pChart->nScrollPos);
        }
}

TEST_F(BarTest, ShortBarsAreTwoPixelsAndLogScaleLabelsShowRawValues)
{
    auto tiny = Values({0, 0.001, 100, 1000});
    CCChart* pChart = Make(2, 1, 0, tiny.get());
    CCGroupNode* pHead = pChart->GetGroup()->GetTree();
    int vw = pChart->pHBarChart->nValueWidth;
    auto Rec = [&](int n) {
        for (CCRecordNode* r = CCGroup::GetFirstRecord(pHead->pNext); r; r = r->pNext)
            if (r->nRecord == n)
                return r;
        return (CCRecordNode*)nullptr;
    };
    EXPECT_EQ(2, Rec(0)->rArea.Width() - vw);
    EXPECT_EQ(2, Rec(1)->rArea.Width() - vw);
    // On the logarithmic scale 100 is plotted as 2.
    pChart->bLogScale = TRUE;
    pChart->Refresh();
    CCHBarChart* p = pChart->pHBarChart;
    float fScale = std::max(1.0f, (float)(p->rPlot.Width() - p->nValueWidth)
                                      / (float)(p->nDivisions * p->nStep));
    pHead = pChart->GetGroup()->GetTree();
    CCRecordNode* r100 = Rec(2);
    EXPECT_EQ((int)std::ceil(2 * fScale), r100->rArea.Width() - p->nValueWidth);
}

} // namespace

namespace {

// Values past the single-precision range reach every label of the window as the data holds
// them (they read "inf"), and the logarithmic scale plots them by their logarithm (1e150 was
// plotted as infinite, a bar as long as the bitmap allows). The list's value cells too.
TEST_F(BarTest, ValuesPastTheFloatRangeAreLabelledAndPlottedAsTheDataHoldsThem)
{
    auto huge = Values({1e300, 1e150, -1e300, 1e-300}, {0, 0, 1, 1});
    for (int nKind : {1, 2, 3, 5, 6})
        for (BOOL bLog : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", log " << bLog);
            host::StartTextLog();
            CCChart* pChart = Make(nKind, 0, 0, huge.get(), [&](CCChart* c) {
                c->bLogScale = bLog;
                c->bValueLabels = TRUE;
            });
            pChart->Invalidate();
            Pump();
            host::StopTextLog();
            std::string strAll;
            if (nKind == 3) {
                for (int i = 0; i < 4; i++)
                    strAll += std::string(pChart->GetListChart()->GetList()->GetRow(i)) + "|";
            } else {
                for (const host::TextRecord& t : host::TextLog())
                    strAll += t.text + "|";
            }
            EXPECT_EQ(std::string::npos, strAll.find("inf")) << strAll;
            for (const char* psz : {"1e+300", "1e+150", "-1e+300", "  0.0"})
                EXPECT_NE(std::string::npos, strAll.find(psz)) << psz << " in " << strAll;
            if (bLog && (nKind == 1 || nKind == 2)) {
                // Areas hold the bar and its label's room; 1e-300 has the shortest bar, 2 pixels.
                int an[4] = {};
                for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
                    for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext)
                        an[r->nRecord] = nKind == 1 ? r->rArea.Height() : r->rArea.Width();
                int nLong = an[0] - an[3] + 2, nHalf = an[1] - an[3] + 2;
                EXPECT_GT(nLong, 100);
                EXPECT_NEAR(nLong / 2.0, nHalf, 2.0);
            }
            // The longest bar's label has its room beside the bars: on the logarithmic scale
            // it was measured from the plotted value ("300.0").
            if (nKind == 2 || nKind == 6) {
                EXPECT_GE(pChart->pHBarChart->nValueWidth, Width("1e+300"));
            }
            host.chart.reset();
        }
}

// Right to left, a figure with letters is written as it stands in the Latin screen face: the
// number conversion made the "e" of "1e+300" a Persian letter ("۱+۳۰۰" read as a word). The
// value labels and the log scale's labels of every bar kind, in both directions; figures
// without letters keep the library's digits in the chart font.
TEST_F(BarTest, RightToLeftFiguresWithLettersAreWrittenInTheLatinFace)
{
    auto huge = Values({1e300, 1e150, 5}, {0, 0, 1});
    for (int nKind : {1, 2, 5, 6})
        for (int nDirection : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", direction " << nDirection);
            host::StartTextLog();
            CCChart* pChart = host.Make(huge.get(), nKind, 0, 400, 280, [&](CCChart* c) {
                c->nFont = 38;
                c->nDirection = nDirection;
                c->bLogScale = TRUE;
                c->bValueLabels = TRUE;
                c->bGrid = TRUE;
            });
            pChart->Invalidate();
            Pump();
            host::StopTextLog();
            std::string strChartFace;
            bool bValue = false, bScale = false, bDigits = false;
            for (const host::TextRecord& t : host::TextLog()) {
                if (IsLatinFigure(t.text.c_str())) {
                    EXPECT_EQ("Zelk Arial", t.face) << t.text;
                    bool bLabel = t.text.find("e+300") != std::string::npos ||
                                  t.text.find("e+150") != std::string::npos;
                    bValue = bValue || t.text.find("1e+300") != std::string::npos;
                    bScale = bScale || !bLabel;
                } else if (std::any_of(t.text.begin(), t.text.end(),
                                       [](char ch) { return (BYTE)ch >= 15 && (BYTE)ch <= 24; })) {
                    // The library's digits (the value 5), in the chart font.
                    EXPECT_NE("Zelk Arial", t.face) << t.text;
                    bDigits = true;
                }
            }
            EXPECT_TRUE(bValue);
            EXPECT_TRUE(bScale);
            EXPECT_TRUE(bDigits);
            host.chart.reset();
        }
}

} // namespace

namespace {

// Scale labels as drawn: the vertical scale's column holds each of them (it was measured with
// the font manager's narrower measure, and right to left the labels ran past the window's
// edge), and the horizontal scale's divisions are wider than its labels (they were sized for the
// largest value's label only, and labels of ten digits ran into one another).
TEST_F(BarTest, ScaleLabelsKeepInsideTheWindowAndClearOfOneAnother)
{
    // On the linear scale 1e300 has a scale of ten-digit labels, its own label "1e+300".
    auto huge = Values({1e300, 5, 1}, {0, 0, 1});
    for (BOOL bLog : {FALSE, TRUE})
        for (int nKind : {1, 5, 2, 6})
            for (int nLang : {2, 0}) {
                TableData* pData = huge.get();
                SCOPED_TRACE(testing::Message() << "kind " << nKind << ", language " << nLang << ", log " << bLog);
                host.chart.reset();
                std::unique_ptr<CCChart> p(new CCChart(pData, nKind, nullptr, nullptr, nLang == 2 ? 13 : 38,
                                                       clrBlack, clrBlack, RGB(255, 255, 255), nLang, 0));
                p->nBorder = 2;
                p->bLogScale = bLog;
                p->bValueLabels = TRUE;
                p->nDirection = nLang == 2 ? 0 : 1;
                p->Create(0, CRect(0, 0, 420, 300), &host.wnd, 300);
                CCBitSet setGroup(1), setSeries(1);
                setGroup.Set(0, TRUE);
                char achGroup[] = "G%0", achRecord[] = "R";
                p->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
                p->Refresh();
                host::StartTextLog();
                p->Invalidate();
                Pump();
                host::StopTextLog();
                std::set<std::string> labels;
                int nStep = nKind == 1 || nKind == 5 ? p->pVBarChart->nStep : p->pHBarChart->nStep;
                int nDivisions = nKind == 1 || nKind == 5 ? p->pVBarChart->nDivisions : p->pHBarChart->nDivisions;
                for (int i = 1; i <= nDivisions; i++) {
                    char achNumber[64], achView[128];
                    FormatScaleLabel(bLog, (long long)i * nStep, achNumber);
                    p->GetDisplayText(achNumber, achView, sizeof(achView), nKind == 1 || nKind == 5 ? 1 : 0);
                    labels.insert(achView);
                }
                CWindowDC dc(NULL);
                CFont* pOldFont = p->SelectChartFont(&dc);
                std::vector<std::pair<int, int>> spans;
                for (const host::TextRecord& t : host::TextLog())
                    if (labels.count(t.text))
                        spans.push_back({t.xDev, t.xDev + p->NumberWidth(&dc, t.text.c_str())});
                dc.SelectObject(pOldFont);
                ASSERT_FALSE(spans.empty());
                std::sort(spans.begin(), spans.end());
                for (size_t i = 0; i < spans.size(); i++) {
                    EXPECT_GE(spans[i].first, 0);
                    EXPECT_LE(spans[i].second, 420);
                    if (i > 0 && (nKind == 2 || nKind == 6)) {
                        EXPECT_LE(spans[i - 1].second + 4, spans[i].first) << "labels run into one another";
                    }
                }
                p.reset();
            }
}

} // namespace

namespace {

// Values past the plot's size in pixels: the bars were held at one pixel a unit at the least,
// so on a scale to 1,000 a value of 250 stood past the scale's top and larger ones left the
// window. They follow the scale, and a value past its largest (2^31) ends at the plot's end.
TEST_F(BarTest, BarsFollowTheScaleBelowOnePixelAUnit)
{
    auto thousands = Values({1000, 500, 250, 0}, {0, 0, 1, 1}), huge = Values({1e300, 5e299, 250, 0}, {0, 0, 1, 1});
    for (TableData* pData : {thousands.get(), huge.get()})
        for (int nKind : {1, 2, 5, 6}) {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", " << pData->records[0].dValue);
            CCChart* pChart = Make(nKind, 0, 2, pData);
            bool bVertical = nKind == 1 || nKind == 5;
            // Areas hold a bar and its label's room; the value 0 has a bar of 2 pixels.
            int an[4] = {};
            for (CCGroupNode* g = pChart->GetGroup()->GetTree()->pNext; g; g = g->pNext)
                for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext)
                    an[r->nRecord] = bVertical ? r->rArea.Height() : r->rArea.Width();
            int anLength[3];
            for (int i = 0; i < 3; i++)
                anLength[i] = an[i] - an[3] + 2;
            int nPlot = bVertical ? pChart->pVBarChart->rPlot.Height() - pChart->pVBarChart->nDepth
                                  : pChart->pHBarChart->rPlot.Width() - pChart->pHBarChart->nValueWidth
                                        - pChart->pHBarChart->nDepth;
            EXPECT_LE(anLength[0], nPlot);
            if (pData == thousands.get()) {
                EXPECT_GT(anLength[0], nPlot / 2);
                EXPECT_NEAR(anLength[0] / 2.0, anLength[1], 2.0);
                EXPECT_NEAR(anLength[0] / 4.0, anLength[2], 2.0);
            } else {
                EXPECT_EQ(nPlot, anLength[0]) << "past the scale: to the plot's end";
                EXPECT_EQ(nPlot, anLength[1]);
                EXPECT_LE(anLength[2], 2);
            }
            host.chart.reset();
        }
}

} // namespace
