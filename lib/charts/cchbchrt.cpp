// cchbchrt.cpp - horizontal bars: layout, the cached bitmap of all groups, the scale on the
// window, scrolling up and down, zoom, selection and hit tests.
#include "cchbchrt.h"
#include "ccchart.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccrndscr.h"

#include <crtdbg.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

// Draws a chart's groups as horizontal bars. CalcLayout splits the client area into a label
// column, a plot and a row for the scale. BuildBitmap has DrawBackground and DrawBars paint the
// groups into a bitmap; Blit shows the part at nScrollPos, while DrawScale draws straight on the
// window. DrawBars leaves each bar's area in its record node, in bitmap coordinates, and selection
// and hit tests read it there, so the bars must be drawn first. With nDirection 1 the scale is
// above and bars run down from row 0; otherwise it is below and they run up from nTotal.
CCHBarChart::CCHBarChart(CCChart* pOwner)
    : pBitmap(NULL), pChart(pOwner), pData(NULL), pTree(NULL), rPlot(0, 0, 0, 0),
      rClient(0, 0, 0, 0), rInner(0, 0, 0, 0), nMode(1), nBarDepth(0), nBarShift(0), nTotal(0),
      nDepth(0), nFontHeight(0), nScreenHeight(0), nDivisions(0), nLabelWidth(0), nValueWidth(0),
      nMinThickness(0), nPrintHeight(0), nPrintWidth(0), nDivisionPixels(0), nStep(1),
      nScreenWidth(0), nLastBarPos(0)
{
}

// Frees the bitmap alone; pChart, pData and pTree are left as they are.
CCHBarChart::~CCHBarChart()
{
    if (pBitmap)
        pBitmap->DeleteObject();
    delete pBitmap;
}

namespace {

// Between the group labels and the bars' wall.
const int kLabelRoom = 4;

} // namespace

// Group labels are measured as they are drawn: as the grouping stored them, already in
// display form, in one run of the chart font.
int CCHBarChart::GetLabelWidth()
{
    ASSERT(pTree != NULL);
    CCChartMeasure measure(pChart);
    int nWidest = 0;
    // The walk starts after the head node, whose achLabel is the group count and not a label.
    // Without a tree the width is 0.
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        std::vector<CCLabelRun> runs;
        std::vector<CPoint> at;
        // This has to measure the same way DrawBars draws, runs through PlaceGroupLabel and the
        // rest as one text, or the column would not fit its labels.
        int w = pChart->GroupLabelRuns(pGroup->achLabel, &runs)
                    ? pChart->PlaceGroupLabel(measure.GetDC(), runs, &at).cx
                    : measure.Width(pGroup->achLabel);
        if (w > nWidest)
            nWidest = w;
    }
    return nWidest;
}

void CCHBarChart::CalcLayout()
{
    CCChart* c = pChart;
    nFontHeight = GetChartFontHeight(c);
    LayOutBarDepth(this, c->nKind == 6, (abs(rClient.Height()) - 2 * nFontHeight) / 2);
    // The label column holds the widest label and room before the bars' wall.
    nLabelWidth = c->bGroupLabels ? GetLabelWidth() + kLabelRoom : 0;

    double dMax = pData ? pData->GetMaxValue(c->bLogScale) : -1.0;
    // The longest bar's label is the value as it is, also on the logarithmic scale.
    double dMaxValue = pData && c->bLogScale ? pData->GetMaxValue(FALSE) : dMax;
    char achMaxValue[64], achViewValue[128];
    FormatChartValue(dMaxValue, achMaxValue, sizeof(achMaxValue));
    c->GetDisplayText(achMaxValue, achViewValue, sizeof(achViewValue), 0);
    CCChartMeasure measure(c);
    // Measured even when value labels are off, because w is also the first guess for the width of
    // a division below.
    int w = c->NumberWidth(measure.GetDC(), achViewValue);
    nValueWidth = c->bValueLabels ? w : 0;
    // A division is twice as wide as the widest label: the value's, or the scale's own, which
    // depends on the step the widths allow (scale labels of ten digits ran into one another).
    int nScaleWidth = 0;
    // Step and label width depend on each other, so a step is chosen, its labels are measured, and
    // a wider result is tried again. With 480 pixels left and labels of 30, at most 480 / 60 = 8
    // divisions fit; if that step's labels turn out 40 wide, the next try allows 480 / 80 = 6.
    // After three tries the last step stands.
    for (int nTry = 0; nTry < 3; nTry++) {
        int wDivision = std::max(1, std::max(w, nScaleWidth));
        int nLimit = (rClient.Width() - 2 * c->nBorder - nLabelWidth - nDepth - nValueWidth) / (2 * wDivision);
        GetScaleStep(GetScaleMax(dMax), nLimit, &nStep, &nDivisions);
        int nWidest = GetScaleLabelWidth(c, measure.GetDC(), nStep, nDivisions, 0);
        if (nWidest <= wDivision)
            break;
        nScaleWidth = nWidest;
    }

    int m = c->nBorder;
    rInner.left = rClient.left + m;
    rInner.right = rClient.right - m;
    // One text row is kept for the scale's numbers, above the plot or below it.
    if (c->nDirection == 1) {
        rInner.top = rClient.top + m + nFontHeight;
        rInner.bottom = rClient.bottom - m;
    } else {
        rInner.top = rClient.top + m;
        rInner.bottom = rClient.bottom - m - nFontHeight;
    }
    rPlot = rInner;
    rPlot.left = rInner.left + nLabelWidth;

    // A bar is kept at least one text row thick, so that its value label fits beside it, and at
    // most half the plot's height.
    nMinThickness = nFontHeight;
    SetBarThickness(c, ClampThickness(c->nBarThickness, nMinThickness, abs(rPlot.Height()) / 2));
}

// Each group takes its gap before and after it and its depth; each bar its thickness.
BOOL CCHBarChart::BuildBitmap(CDC* pDC)
{
    long long llTotal = GetBarsLength(this, nDepth + 2 * pChart->nGroupGap);
    // The background goes first because the bars are painted over it.
    return MakeRendererBitmap(this, pDC, llTotal, abs(rPlot.Height()), TRUE, abs(rInner.Width()),
                              [this](CDC* pMem) {
                                  DrawBackground(pMem);
                                  DrawBars(pMem);
                              });
}

// Works in bitmap coordinates, where column 0 is rInner.left and the wall stands at nLabelWidth.
// The back wall lies nDepth to the right of the front edge, and lower with nDirection 1, higher
// otherwise. Besides drawing, this sets nDivisionPixels, which DrawScale reads, so it has to run
// before the scale is painted.
void CCHBarChart::DrawBackground(CDC* pDC)
{
    CCChart* c = pChart;
    int W = rInner.Width(), T = nTotal, Lc = nLabelWidth, D = nDepth;
    pDC->FillSolidRect(0, 0, W, T, c->clrBack);
    CPen pen(PS_SOLID, 1, c->clrLine);
    CPen* pOld = pDC->SelectObject(&pen);
    if (c->nDirection == 1) {
        DrawLine(pDC, Lc, 0, Lc, T - D);
        DrawLine(pDC, Lc + D, T, W, T);
        DrawLine(pDC, Lc + D, 0, Lc + D, T);
        DrawLine(pDC, W, 0, W, T);
        DrawLine(pDC, Lc + D, T, Lc, T - D);
    } else {
        DrawLine(pDC, Lc, D, Lc, T);
        DrawLine(pDC, Lc + D, 0, Lc, D);
        DrawLine(pDC, Lc + D, 0, Lc + D, T);
        DrawLine(pDC, Lc + D, 0, W, 0);
        DrawLine(pDC, W, 0, W, T);
        DrawLine(pDC, Lc + D, T, W, T);
    }
    // The room for value labels and the depth is taken off first, and the result is cut to whole
    // pixels: 450 pixels in 7 divisions give 64.
    nDivisionPixels =
        nDivisions > 0 ? (int)((float)(rPlot.Width() - nValueWidth - D) / nDivisions) : 0;
    if (c->bGrid) {
        CPen penDot(PS_DOT, 1, c->clrLine);
        pDC->SelectObject(&penDot);
        for (int i = 1; i < nDivisions; i++) {
            int x = i * nDivisionPixels + (rPlot.left - rInner.left) + nBarDepth + nBarShift;
            DrawLine(pDC, x, 0, x, T);
        }
        // penDot is destroyed at the end of this block, and GDI does not delete a pen that is
        // still selected in a DC.
        pDC->SelectObject(&pen);
    }
    pDC->SelectObject(pOld);
}

// The box of a bar with its depth faces, from the front face as DrawBar leaves it. For (63, 98,
// 163, 118) and b = 5 it is (63, 98, 169, 123) downwards and (63, 93, 169, 118) upwards.
CCRect CCHBarChart::GetBarBox(const CCRect& rBar, int b, BOOL bDown) const
{
    // The side face reaches b rows down or up; the end face b pixels right, and its outline
    // one more.
    return CCRect(rBar.left, bDown ? rBar.top : rBar.top - b, rBar.right + b + 1,
                  bDown ? rBar.bottom + b : rBar.bottom);
}

// Paints the side face, the end face and then the front over their shared edges. The front is
// moved a pixels right and up; the depth faces reach b pixels further right, and down or up by
// bDown.
void CCHBarChart::DrawBar(CDC* pDC, CCRect* pBar, CCRecordNode* pRecord, int a, int b,
                          BOOL bNoStore, BOOL bDown)
{
    CPoint TL(pBar->left + a, pBar->top - a), TR(pBar->right + a, pBar->top - a);
    CPoint BR(pBar->right + a, pBar->bottom - a), BL(pBar->left + a, pBar->bottom - a);
    int d = bDown ? b : -b;
    if (bDown) {
        POINT aSide[4] = {{BR.x + b, BR.y + b}, {BL.x + b, BL.y + b}, BL, BR};
        FillFace(pDC, aSide, ShadeColor(pRecord->dwColor, -20));
    } else {
        POINT aSide[4] = {{TL.x + b, TL.y - b}, {TR.x + b, TR.y - b}, TR, TL};
        FillFace(pDC, aSide, ShadeColor(pRecord->dwColor, -20));
    }
    POINT aEnd[4] = {TR, {TR.x + b, TR.y + d}, {BR.x + b, BR.y + d}, BR};
    FillFace(pDC, aEnd, ShadeColor(pRecord->dwColor, -40));
    POINT aFront[4] = {TL, TR, BR, BL};
    FillFace(pDC, aFront, pRecord->dwColor);
    // The caller's rectangle is changed too: (61, 100, 161, 120) with a = 2 comes back as (63, 98,
    // 163, 118), and DrawBars places the label from it.
    pBar->OffsetRect(a, -a);
    if (!bNoStore) {
        pRecord->rArea = *pBar;
        // The stored area takes in the end face and the room for the value label, so a hit on
        // either finds the record.
        pRecord->rArea.right += nBarDepth + nValueWidth;
    }
}

void CCHBarChart::DrawBars(CDC* pDC)
{
    CCChart* c = pChart;
    CCChartPen pen(pDC, c);
    BOOL bDown = c->nDirection == 1;
    int pos = bDown ? 0 : nTotal;
    // The bars follow the scale, below one pixel a unit too; past its largest they stop at its end.
    int nPlotLength = rPlot.Width() - nValueWidth - nDepth;
    // Pixels per scale unit, with the scale's end at nPlotLength: 450 pixels for 5 divisions of 20
    // give 4.5.
    float fScale = (float)nPlotLength / (float)((double)nDivisions * nStep);
    int t = c->nBarThickness, gap = c->nGroupGap;
    // At least one element, so that data() points to real storage even when there are no
    // attributes.
    std::vector<int> anAttribs(pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    CCBarLabels labels;
    CCRect rPrevBox(0, 0, 0, 0);
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        int nGroupStart = pos;
        pos += bDown ? gap : -gap;
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec; pRec = pRec->pNext) {
            DWORD dwColor;
            // Only the value is used here; the bar's colour comes from the record node, not from
            // dwColor.
            double v = pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
            float l = c->GetPlotValue(v);
            // The cap itself stays at 2 pixels or more, also when the labels leave no plot length.
            int nLength = std::min(GetBarLength(l, fScale), std::max(nPlotLength, 2));
            CCRect rBar;
            // One pixel right of the wall's line, which stands at nLabelWidth.
            rBar.left = nLabelWidth + 1;
            rBar.right = rBar.left + nLength;
            if (bDown) {
                rBar.top = pos;
                rBar.bottom = pos + t;
            } else {
                rBar.bottom = pos;
                rBar.top = pos - t;
            }
            DrawBar(pDC, &rBar, pRec, nBarShift, nBarDepth, FALSE, bDown);
            pos += bDown ? t : -t;
            if (c->bValueLabels) {
                char achValue[64], achView[128];
                FormatChartValue(v, achValue, sizeof(achValue));
                c->GetDisplayText(achValue, achView, sizeof(achView), 0);
                CSize sz(c->NumberWidth(pDC, achView), nFontHeight);
                // Labels are only collected here and drawn by Flush after the last bar; otherwise
                // the faces of later bars could cover them. The text is centred on the bar: 16
                // rows of text in a bar of 20 start 2 rows down.
                labels.Add(rBar.right + nBarDepth,
                           rBar.top + abs(nFontHeight - abs(rBar.Height())) / 2, achView, sz);
                labels.SetLastFont(c->GetNumberFont(achView));
                // The bar before reaches into this bar's rows with its depth faces: a longer
                // one would lie under the label.
                labels.KeepLastClearOf(rPrevBox);
            }
            rPrevBox = GetBarBox(rBar, nBarDepth, bDown);
        }
        // A group's rows must add up to what BuildBitmap counted. With gap 10, depth 8 and three
        // bars of 20, the bars start at 10, 30 and 50 and the next group at 88.
        pos += bDown ? gap + nDepth : -(gap + nDepth);
        if (c->bGroupLabels) {
            // pos has moved down or up from the group's start, so the smaller of the two is its
            // top row. The label is centred on the whole span: 16 rows in 0 to 88 start at 36.
            int nTop = nGroupStart < pos ? nGroupStart : pos;
            std::vector<CCLabelRun> runs;
            if (c->GroupLabelRuns(pGroup->achLabel, &runs)) {
                std::vector<CPoint> at;
                CSize sz = c->PlaceGroupLabel(pDC, runs, &at);
                LabelRunsOut(pDC, 0, nTop + (abs(pos - nGroupStart) - sz.cy) / 2, runs,
                             c->GetLatinFont(), at);
            } else {
                CSize sz = c->MeasureText(pGroup->achLabel);
                pDC->TextOut(0, nTop + (abs(pos - nGroupStart) - sz.cy) / 2, pGroup->achLabel,
                             (int)strlen(pGroup->achLabel));
            }
        }
    }
    labels.Flush(pDC);
}

void CCHBarChart::DrawScale(CDC* pDC)
{
    CCChart* c = pChart;
    c->DrawFrame();
    int L = rPlot.left, R = rPlot.right, T = rPlot.top, B = rPlot.bottom, D = nDepth;
    BOOL bTop = c->nDirection == 1;
    // Declared before pen and therefore destroyed after it: penDot is still selected in the DC
    // when pen's destructor runs.
    CPen penDot(PS_DOT, 1, c->clrLine);
    CCChartPen pen(pDC, c);
    if (bTop) {
        DrawLine(pDC, L, T, R - D, T);
        DrawLine(pDC, L + D, T + D, R, T + D);
        DrawLine(pDC, L, T, L + D, T + D);
        DrawLine(pDC, R - D, T, R, T + D);
        DrawLine(pDC, L, T, L, T + D);
    } else {
        DrawLine(pDC, L, B, R - D, B);
        DrawLine(pDC, L + D, B - D, R, B - D);
        DrawLine(pDC, L, B, L + D, B - D);
        DrawLine(pDC, R - D, B, R, B - D);
        DrawLine(pDC, L, B - D, L, B);
    }
    pDC->SelectObject(&penDot);
    // The scale's two ends get neither a mark nor a number.
    for (int i = 1; i < nDivisions; i++) {
        CPoint P(i * nDivisionPixels + L - nBarShift, bTop ? T : B);
        if (D > 0)
            DrawLine(pDC, P.x, P.y, P.x + D, bTop ? P.y + D : P.y - D);
        char achNumber[64], achViewNumber[128];
        // Multiplied as long long, since five steps of 1,000,000,000 already pass the range of an
        // int.
        FormatScaleLabel(c->bLogScale, (long long)i * nStep, achNumber);
        c->GetDisplayText(achNumber, achViewNumber, sizeof(achViewNumber), 0);
        int tw = c->NumberWidth(pDC, achViewNumber);
        if (bTop)
            c->NumberOut(pDC, i * nDivisionPixels + L - tw / 2 + nBarDepth + nBarShift,
                         T - nFontHeight, achViewNumber);
        else
            c->NumberOut(pDC, i * nDivisionPixels + L - tw / 2, B, achViewNumber);
    }
}

void CCHBarChart::Paint()
{
    CClientDC dc(pChart);
    pChart->PaintBackground(&dc, rClient);
    DrawScale(&dc);
    Blit(&dc);
}

// The depth's rows at the top of the view (the scale above the bars) or at its bottom are the
// window's: the bitmap's rows under them are left off.
void CCHBarChart::Blit(CDC* pDC)
{
    int P = pChart->nScrollPos, h = abs(rInner.Height()), D = nDepth;
    BOOL bTop = pChart->nDirection == 1;
    // Upwards, scroll position 0 shows the end of the bitmap. With nTotal 1000, depth 8 and a view
    // of 400 rows the source starts at row 608, and scrolling by 10 moves it to 598.
    int y0 = bTop ? P : nTotal + D - abs(rPlot.Height()) - P;
    CCRect rDest = rInner;
    if (bTop)
        rDest.top += D + 1;
    BlitRenderer(this, pDC, rDest, CCRect(0, y0, rInner.Width(), y0 + h), D);
}

// Returns -1 when the layout fails and 0 otherwise; the rectangle passed in is not used. The inner
// block releases the window's DC before SetUpRendererBar runs.
int CCHBarChart::Create(CCChart* pOwner, const CCRect&)
{
    BindRenderer(this, pOwner);
    {
        CClientDC dc(pChart);
        if (!LayOutThinning(this, &dc, [](CCHBarChart*) { return 0; }))
            return -1;
    }
    SetUpRendererBar(this, TRUE);
    return 0;
}

void CCHBarChart::Init()
{
    InitRenderer(this);
}

// Zero or negative when all rows fit the view. For 1000 rows, depth 8 and a view of 400 it is 608,
// where Blit's upward source starts at row 0.
int CCHBarChart::GetMaxScroll()
{
    return nTotal + nDepth - abs(rInner.Height());
}

void CCHBarChart::Scroll(int nDelta)
{
    ScrollRenderer(this, nDelta, TRUE);
}

int CCHBarChart::OnScrollBar(UINT nCode, LPARAM lBar)
{
    return ScrollRendererByCode(this, nCode, lBar, TRUE, rInner.Height());
}

void CCHBarChart::Zoom(int nDelta)
{
    // The same limits as in CalcLayout, which has to have set nMinThickness before.
    int t = ClampThickness(pChart->nBarThickness + nDelta, nMinThickness, abs(rPlot.Height()) / 2);
    ZoomRenderer(this, t, TRUE, TRUE);
}

// Sets nScrollPos so that the selected bar comes first in the view, counted from the end where the
// bars begin: upwards, a bar ending at row 900 of 1000 gives 100. It does not repaint, and an
// index without a record changes nothing.
void CCHBarChart::SelectItem()
{
    CCRecordNode* pRec = CCGroup::FindRecord(pTree, pChart->nSelected);
    if (!pRec)
        return;
    pChart->nScrollPos =
        pChart->nDirection == 1 ? pRec->rArea.top : nTotal - pRec->rArea.bottom;
}

// Index of the first record, in drawing order, that reaches the scroll edge, or -1. It counts on
// across groups as FindRecord does, so it can serve as nSelected. Downwards at position 35, a bar
// ending at 30 is passed over and the next, ending at 50, is returned.
int CCHBarChart::GetFirstVisible()
{
    BOOL bDown = pChart->nDirection == 1;
    int r = bDown ? pChart->nScrollPos : nTotal - pChart->nScrollPos;
    int i = 0;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext)
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec; pRec = pRec->pNext, i++)
            if (bDown ? r <= pRec->rArea.bottom : r >= pRec->rArea.top)
                return i;
    return -1;
}

void CCHBarChart::GetViewRect(CCRect* pOut)
{
    *pOut = rInner;
    pOut->top += nDepth + 1;
}

// Turns a window point into bitmap coordinates and looks up the bar areas stored there. pszHint
// needs room for the 260 bytes of achText and is left untouched when the result is FALSE.
BOOL CCHBarChart::HitTest(int x, int y, char* pszHint)
{
    int xb = x - rInner.left;
    int yy = y - rInner.top;
    int yb;
    if (pChart->nDirection == 1) {
        // Above the inner area there are only the scale's numbers.
        if (yy < 0)
            return FALSE;
        yb = yy + pChart->nScrollPos - nDepth;
    } else {
        if (yy > abs(rPlot.Height()))
            return FALSE;
        // Blit's first source row plus yy: with its example, 100 rows down the view is bitmap row
        // 708.
        yb = yy + nTotal - abs(rPlot.Height()) - pChart->nScrollPos + nDepth;
    }
    CCRecordNode* pRec = CCGroup::FindRecordAt(pTree, xb, yb);
    if (!pRec)
        return FALSE;
    strcpy(pszHint, pRec->achText);
    return TRUE;
}
