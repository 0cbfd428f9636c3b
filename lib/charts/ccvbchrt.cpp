// ccvbchrt.cpp - vertical bars: layout, the cached bitmap of all groups, the scale on the
// window, scrolling sideways, zoom, selection and hit tests.
#include "ccvbchrt.h"
#include "ccchart.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccrndscr.h"

#include <crtdbg.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

// Between a scale label and the axis: the 2-pixel tick and 2 pixels of air.
const int kTickRoom = 4;

} // namespace

CCVBarChart::CCVBarChart(CCChart* pOwner)
    : pBitmap(NULL), pChart(pOwner), pData(NULL), pTree(NULL), rPlot(0, 0, 0, 0),
      rClient(0, 0, 0, 0), rInner(0, 0, 0, 0), nMode(1), nBarDepth(0), nBarShift(0), nTotal(0),
      nDepth(0), nFontHeight(0), nScreenHeight(0), nDivisions(0), nLabelWidth(0),
      nMinThickness(0), nPrintHeight(0), nPrintWidth(0), nDivisionPixels(0), nStep(1),
      nScreenWidth(0), nLastBarPos(0)
{
}

// Only the bitmap is freed here; the chart, the data and the group tree are left alone.
CCVBarChart::~CCVBarChart()
{
    if (pBitmap)
        pBitmap->DeleteObject();
    delete pBitmap;
}

// The steps depend on one another: the font height and depth limit the number of divisions, the
// divisions decide the widest label, and that label sets the scale column and so the width left
// for the bars. The bar thickness comes last because its limits need both the label and the plot
// width.
void CCVBarChart::CalcLayout()
{
    CCChart* c = pChart;
    nFontHeight = GetChartFontHeight(c);
    int f = nFontHeight;
    LayOutBarDepth(this, c->nKind == 5, (rClient.Height() - 2 * f) / 2);
    int vl = c->bValueLabels ? 1 : 0, gl = c->bGroupLabels ? 1 : 0;
    // At most one division for each text line that fits the plot. With height 300, border 10, font
    // 16, both label lines and depth 20 this is (300 - 72) / 16 = 14.
    int nLimit = (rClient.Height() - (2 * c->nBorder + f * (gl + vl) + nDepth)) / f;
    double dMax = pData ? pData->GetMaxValue(c->bLogScale) : -1.0;
    GetScaleStep(GetScaleMax(dMax), nLimit, &nStep, &nDivisions);

    // The widest scale label as drawn, up to the top one: digits need not be equally wide.
    {
        CCChartMeasure measure(c);
        nLabelWidth = GetScaleLabelWidth(c, measure.GetDC(), nStep, nDivisions, 1);
    }

    // The scale column holds the widest label, the tick room and the depth on either side.
    int m = c->nBorder;
    if (c->nDirection == 0) {
        rInner.left = rClient.left + nLabelWidth + nDepth + kTickRoom + m;
        rInner.right = rClient.right - m;
    } else {
        rInner.left = m;
        rInner.right = rClient.right - (nLabelWidth + nDepth + kTickRoom + m);
    }
    rInner.top = rClient.top + m;
    rInner.bottom = rClient.bottom - m;
    // In bitmap coordinates, with a text line kept free above for value labels and one below for
    // group labels. An inner height of 280 and a font of 16 give a plot from 16 to 263.
    rPlot.SetRect(0, vl * f, rInner.Width(), rInner.Height() - gl * f - 1);

    nMinThickness = nLabelWidth;
    SetBarThickness(c, ClampThickness(c->nBarThickness, nMinThickness, rPlot.Width() / 2));
}

// Each group takes its gap before it, its depth and its bars' shift; each bar its thickness.
BOOL CCVBarChart::BuildBitmap(CDC* pDC)
{
    long long llTotal = GetBarsLength(this, pChart->nGroupGap + nDepth + nBarShift);
    // The background must be drawn first, since it fills the whole bitmap and the bars then cover
    // its grid.
    return MakeRendererBitmap(this, pDC, llTotal, rPlot.Width(), FALSE, rInner.Height(),
                              [this](CDC* pMem) {
                                  DrawBackground(pMem);
                                  DrawBars(pMem);
                              });
}

// Besides drawing, this sets nDivisionPixels, which DrawScale reads at every paint; the bitmap
// therefore has to be built before the scale is drawn.
void CCVBarChart::DrawBackground(CDC* pDC)
{
    CCChart* c = pChart;
    int T = nTotal, At = rPlot.top, Ab = rPlot.bottom, D = nDepth;
    pDC->FillSolidRect(0, 0, T, rInner.Height(), c->clrBack);
    CPen pen(PS_SOLID, 1, c->clrLine);
    CPen* pOld = pDC->SelectObject(&pen);
    if (c->nDirection == 0) {
        DrawLine(pDC, 0, At, T, At);
        if (c->nKind == 5) {
            DrawLine(pDC, 0, Ab - D - 1, T, Ab - D - 1);
            DrawLine(pDC, T - D, Ab, T, Ab - D);
        }
        DrawLine(pDC, 0, Ab, T - D, Ab);
        DrawLine(pDC, T, At, T, Ab - D);
    } else {
        DrawLine(pDC, D, At, T, At);
        if (c->nKind == 5) {
            DrawLine(pDC, D, Ab - D - 1, T, Ab - D - 1);
            DrawLine(pDC, 0, Ab, D, Ab - D);
        }
        DrawLine(pDC, 0, Ab, T, Ab);
        DrawLine(pDC, D, At, D, Ab - D);
    }
    // Whole pixels, so the divisions may end below the plot's top: a height of 247 with depth 20
    // and 10 divisions gives 22 each and leaves 7 over. Without divisions it is 0, which avoids
    // dividing by zero.
    nDivisionPixels = nDivisions > 0 ? (rPlot.Height() - D) / nDivisions : 0;
    if (c->bGrid) {
        CPen penDot(PS_DOT, 1, c->clrLine);
        pDC->SelectObject(&penDot);
        for (int i = 1; i < nDivisions; i++) {
            if (c->nDirection == 0) {
                int y = Ab - (i * nDivisionPixels + nBarDepth + nBarShift);
                DrawLine(pDC, 0, y, T, y);
            } else {
                int y = Ab - (i * nDivisionPixels + D);
                DrawLine(pDC, D, y, T, y);
            }
        }
        // The dotted pen is destroyed at the end of this block and must not be selected in the DC
        // by then.
        pDC->SelectObject(&pen);
    }
    pDC->SelectObject(pOld);
}

// The front face is the bar moved up and right by a; b is how far the top and side faces reach
// behind it. Printing passes bNoStore, so that page coordinates do not replace the bitmap areas
// that hit tests and scrolling rely on.
void CCVBarChart::DrawBar(CDC* pDC, CCRect rBar, CCRecordNode* pRecord, int a, int b,
                          BOOL bNoStore)
{
    CCChart* c = pChart;
    CPoint TL(rBar.left + a, rBar.top - a), TR(rBar.right + a, rBar.top - a);
    CPoint BR(rBar.right + a, rBar.bottom - a), BL(rBar.left + a, rBar.bottom - a);
    if (c->nKind == 5) {
        POINT aTop[4] = {{TL.x + b, TL.y - b}, {TR.x + b, TR.y - b}, TR, TL};
        FillFace(pDC, aTop, ShadeColor(pRecord->dwColor, -20));
        POINT aEnd[4] = {TR, {TR.x + b, TR.y - b}, {BR.x + b, BR.y - b}, BR};
        FillFace(pDC, aEnd, ShadeColor(pRecord->dwColor, -40));
    }
    POINT aFront[4] = {TL, TR, BR, BL};
    FillFace(pDC, aFront, pRecord->dwColor);
    if (!bNoStore) {
        pRecord->rArea = CCRect(TL.x, TL.y, BR.x, BR.y);
        // The area grows upward over the top face and the value label, so pointing at the label
        // finds the record too. A front top of 46 with font 16 and depth 6 is stored as 24.
        pRecord->rArea.top -= (c->bValueLabels ? nFontHeight : 0) + nBarDepth;
    }
}

// Drawing also stores each record's area through DrawBar, so HitTest, SelectItem and
// GetFirstVisible depend on this having run. Value labels are collected and drawn after the last
// group, where no later bar can paint over them.
void CCVBarChart::DrawBars(CDC* pDC)
{
    CCChart* c = pChart;
    CCChartPen pen(pDC, c);
    BOOL bLeft = c->nDirection != 0;   // groups run right to left from the bitmap's end
    int pos = bLeft ? nTotal : 0;
    // The bars follow the scale drawn beside them, below one pixel a unit too (held at one, a
    // value of 250 on a scale to 1,000 reached past its top); a value past the scale's largest
    // (which stops at 2^31) stops at the plot's top.
    int nPlotLength = rPlot.Height() - nDepth;
    // Pixels a unit: 227 pixels for 10 divisions of 100 give 0.227, so a value of 250 stands about
    // 57 pixels high. The cast comes before the product, which could overflow an int.
    float fScale = (float)nPlotLength / (float)((double)nDivisions * nStep);
    int gl = c->bGroupLabels ? 1 : 0;
    std::vector<int> anAttribs(pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    CCBarLabels labels;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        pos += bLeft ? -c->nGroupGap : c->nGroupGap;
        int nRangeStart = pos;
        // A group's depth room lies where its bars' side faces reach, right of its bars: after
        // them from the left, before them from the right end.
        if (bLeft)
            pos -= nDepth;
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec;
             pRec = pRec->pNext) {
            DWORD dwColor;
            double v = pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
            float l = c->GetPlotValue(v);
            int nLength = std::min(GetBarLength(l, fScale), std::max(nPlotLength, 2));
            CCRect rBar;
            if (bLeft) {
                rBar.right = pos;
                rBar.left = pos - c->nBarThickness;
            } else {
                rBar.left = pos;
                rBar.right = pos + c->nBarThickness;
            }
            // One pixel above the plot's bottom line, so an unshifted bar leaves that line
            // visible.
            rBar.bottom = rInner.Height() - gl * nFontHeight - 2;
            rBar.top = rBar.bottom - nLength;
            DrawBar(pDC, rBar, pRec, nBarShift, nBarDepth, FALSE);
            pos += bLeft ? -c->nBarThickness : c->nBarThickness;
            if (c->bValueLabels) {
                char achValue[64], achView[128];
                FormatChartValue(v, achValue, sizeof(achValue));
                c->GetDisplayText(achValue, achView, sizeof(achView), 1);
                CSize sz = c->MeasureText(achView);
                if (c->GetNumberFont(achView))
                    sz.cx = c->NumberWidth(pDC, achView);
                // Centred over the bar's top face, which reaches its depth further right.
                labels.Add(rBar.left + nBarShift + (rBar.Width() + nBarDepth - sz.cx) / 2,
                           rBar.top - sz.cy - nBarShift - nBarDepth, achView);
                // Applies to the label just added, so it has to follow Add; the drawing itself
                // waits for Flush.
                labels.SetLastFont(c->GetNumberFont(achView));
            }
        }
        if (!bLeft)
            pos += nDepth;
        if (c->bGroupLabels) {
            // From right to left pos has moved below the start: 500 down to 420 gives a label from
            // 420, 80 wide. The gap before the group is not part of the span.
            int nLeft = nRangeStart < pos ? nRangeStart : pos;
            c->GroupLabelOut(pDC, nLeft, rPlot.bottom + 1, pGroup->achLabel, abs(pos - nRangeStart));
        }
    }
    labels.Flush(pDC);
}

// Drawn in window coordinates and not in the bitmap, so the scale stays put while the bars scroll.
// Its ticks line up with the grid only while both use the same nDivisionPixels.
void CCVBarChart::DrawScale(CDC* pDC)
{
    CCChart* c = pChart;
    c->DrawFrame();
    // Left of the bars the axis stands nMode pixels before their depth (flag 0).
    int W = nLabelWidth + kTickRoom - nMode, m = c->nBorder, f = nFontHeight, D = nDepth;
    int vl = c->bValueLabels ? 1 : 0, gl = c->bGroupLabels ? 1 : 0;
    BOOL bFlag0 = c->nDirection == 0;
    CPen penDot(PS_DOT, 1, c->clrLine);
    CCChartPen pen(pDC, c);
    if (bFlag0)
        DrawLine(pDC, W + m, m + vl * f + D, W + m, rInner.bottom - gl * f);
    else
        DrawLine(pDC, rInner.right, vl * f + D, rInner.right, rClient.bottom - gl * f);
    if (c->nKind == 5) {
        int X = bFlag0 ? W + m : rInner.right;
        int Yb = rClient.bottom - gl * f - m - 1;
        if (bFlag0)
            DrawLine(pDC, X + 1 + D, vl * f + m, X + 1 + D, rPlot.bottom - vl * f - m - D);
        else
            DrawLine(pDC, X + D, vl * f + m, X + D, rPlot.bottom - m - D);
        DrawLine(pDC, X, m + vl * f + D, X + 1 + D, vl * f + m);
        DrawLine(pDC, X, Yb, X + 1 + D, Yb - D);
        if (bFlag0)
            DrawLine(pDC, X + 1 + D, Yb, X, Yb);
        else
            DrawLine(pDC, X + D, vl * f + m, X - 1, vl * f + m);
    }
    for (int i = 1; i < nDivisions; i++) {
        int y = rInner.bottom - i * nDivisionPixels - gl * f + nBarShift;
        int xInner;
        // The previous pass left the dotted pen selected, and the tick needs the solid one.
        pen.Select();
        if (bFlag0) {
            xInner = rInner.left - D;
            DrawLine(pDC, rInner.left - D - 2, y, xInner, y);
        } else {
            y -= nMode;
            xInner = rInner.right;
            DrawLine(pDC, rInner.right + 2, y, xInner, y);
        }
        pDC->SelectObject(&penDot);
        DrawLine(pDC, xInner, y, xInner + D, y - D);

        char achNumber[64], achViewNumber[128];
        // Widened before multiplying, as a high division times a large step can exceed an int.
        FormatScaleLabel(c->bLogScale, (long long)i * nStep, achNumber);
        c->GetDisplayText(achNumber, achViewNumber, sizeof(achViewNumber), 1);
        CSize sz(c->NumberWidth(pDC, achViewNumber), c->MeasureText(achViewNumber).cy);
        int yText = rInner.bottom - i * nDivisionPixels - sz.cy / 2 - gl * f;
        // On the left the label ends kTickRoom before the tick's inner end. On the right it stands
        // beyond the far end of the dotted slant, hence the depth added across and taken off the
        // height.
        if (bFlag0)
            c->NumberOut(pDC, rInner.left - sz.cx - kTickRoom - D, yText, achViewNumber);
        else
            c->NumberOut(pDC, rInner.right + kTickRoom + D, yText - D, achViewNumber);
    }
}

// The scale comes last, because the background and the bitmap would otherwise cover it.
void CCVBarChart::Paint()
{
    CClientDC dc(pChart);
    pChart->PaintBackground(&dc, rClient);
    Blit(&dc);
    DrawScale(&dc);
}

// A right-to-left chart's view starts at the bitmap's right end.
void CCVBarChart::Blit(CDC* pDC)
{
    // From right to left the scroll position counts from the right end: with 1000 pixels in all
    // and 400 shown, position 0 starts the view at 600 and position 50 at 550.
    int x0 = pChart->nDirection == 0 ? pChart->nScrollPos : GetMaxScroll() - pChart->nScrollPos;
    BlitRenderer(this, pDC, rInner, CCRect(x0, 0, x0 + rInner.Width(), rInner.Height()), 0);
}

int CCVBarChart::Create(CCChart* pOwner, const CCRect&)
{
    BindRenderer(this, pOwner);
    {
        CClientDC dc(pChart);
        // The smallest thickness is passed as a function because CalcLayout sets it, so its value
        // is not known before the layout.
        if (!LayOutThinning(this, &dc, [](CCVBarChart* p) { return p->nMinThickness; }))
            return -1;
    }
    // Needs the record areas stored while the bitmap was drawn, and has to move the scroll
    // position before the scroll bar is set up.
    if (pChart->nSelected != 0)
        SelectItem();
    SetUpRendererBar(this, FALSE);
    return 0;
}

void CCVBarChart::Init()
{
    InitRenderer(this);
}

int CCVBarChart::GetMaxScroll()
{
    return nTotal - rInner.Width();
}

void CCVBarChart::Scroll(int nDelta)
{
    ScrollRenderer(this, nDelta, FALSE);
}

int CCVBarChart::OnScrollBar(UINT nCode, LPARAM lBar)
{
    return ScrollRendererByCode(this, nCode, lBar, FALSE, rInner.Width());
}

// Zooming changes the bar thickness. The limits must match those in CalcLayout, or the next layout
// would alter the thickness chosen here.
void CCVBarChart::Zoom(int nDelta)
{
    ZoomRenderer(this, ClampThickness(pChart->nBarThickness + nDelta, nMinThickness, rPlot.Width() / 2),
                 FALSE, TRUE);
}

// With the groups running right to left the view starts at the bitmap's right end, so the
// selected record's right edge is brought there.
void CCVBarChart::SelectItem()
{
    CCRecordNode* pRec = CCGroup::FindRecord(pTree, pChart->nSelected);
    if (!pRec)
        return;
    if (pChart->nDirection == 0) {
        pChart->nScrollPos = pRec->rArea.left;
        pChart->nDragScrollPos = pChart->nScrollPos;
    } else {
        // With 1000 pixels in all, 400 shown and a right edge at 700 the position is 300; Blit
        // then shows 300 to 700, which ends at the record's edge.
        pChart->nScrollPos = nTotal - pRec->rArea.right;
    }
}

// The result counts records across the groups in tree order and is not the record's own number; -1
// means none was found. A bar that merely touches the view's edge counts as visible.
int CCVBarChart::GetFirstVisible()
{
    int i = 0;
    int P = pChart->nScrollPos;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext)
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec;
             pRec = pRec->pNext, i++) {
            if (pChart->nDirection == 0 ? pRec->rArea.right >= P
                                        : pRec->rArea.left <= nTotal - P)
                return i;
        }
    return -1;
}

void CCVBarChart::GetViewRect(CCRect* pOut)
{
    *pOut = rInner;
    pOut->top += nDepth + 1;
}

// Turns the window point into bitmap coordinates, undoing the border and the scrolling, and looks
// it up in the stored areas. A miss leaves an empty hint; on a hit the caller's buffer must have
// room for the record's whole text.
BOOL CCVBarChart::HitTest(int x, int y, char* pszHint)
{
    pszHint[0] = 0;
    int yb = y - pChart->nBorder;
    int xb;
    if (pChart->nDirection == 0) {
        xb = x - rInner.left;
        if (xb < 0)
            return FALSE;
        xb += pChart->nScrollPos;
    } else {
        // The bitmap's right end lies at rInner.right when unscrolled. With 1000 pixels in all,
        // rInner.right 410 and position 50, x = 400 becomes 990 and then 940.
        xb = x + nTotal - rInner.right;
        if (xb < 0)
            return FALSE;
        xb -= pChart->nScrollPos;
    }
    CCRecordNode* pRec = CCGroup::FindRecordAt(pTree, xb, yb);
    if (!pRec)
        return FALSE;
    strcpy(pszHint, pRec->achText);
    return TRUE;
}
