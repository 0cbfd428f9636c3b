// ccvbprn.cpp - printing vertical bars: the scale on the first page, the bars fitted into the
// page budget from left to right across the pages (mirrored for a right-to-left chart), with
// their value and group labels.
#include "ccvbchrt.h"
#include "ccchart.h"
#include "ccchtfrm.h"
#include "ccrndscr.h"

#include <algorithm>
#include <climits>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

// The groups and their records in the order they print from left to right: a right-to-left
// chart mirrors both, as its window does, so its first record stands rightmost.
struct PrintGroup {
    CCGroupNode* pGroup;
    std::vector<CCRecordNode*> records;
};

std::vector<PrintGroup> PrintOrder(CCGroupNode* pTree, BOOL bRightToLeft)
{
    std::vector<PrintGroup> groups;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        PrintGroup g{pGroup, {}};
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec; pRec = pRec->pNext)
            g.records.push_back(pRec);
        if (bRightToLeft)
            std::reverse(g.records.begin(), g.records.end());
        groups.push_back(std::move(g));
    }
    if (bRightToLeft)
        std::reverse(groups.begin(), groups.end());
    return groups;
}

// Pages the bars take with thickness T and gap G; a bar that does not fit an empty page is
// put there all the same.
int FitBars(const std::vector<PrintGroup>& groups, const CCRect& A, int Lw, int T, int G, int a, int b)
{
    int nPages = 1, x = A.left + Lw;
    BOOL bFirstOnPage = TRUE;
    for (const PrintGroup& g : groups) {
        x += G;
        x += a;
        for (size_t i = 0; i < g.records.size(); i++) {
            int nExtra = i + 1 < g.records.size() ? 0 : b;
            int nRight = x + T + nExtra;
            if (nRight > A.right && !bFirstOnPage) {
                nPages++;
                x = A.left + T + a + nExtra;
            } else {
                x = nRight;
            }
            bFirstOnPage = FALSE;
        }
    }
    return nPages;
}

} // namespace

void CCVBarChart::Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
                        char* lpstrTitle, char* lpstrMiddle)
{
    CCChart* c = pChart;
    CCChartPrintFrame fr(c, pDC);
    fr.Begin(this, nLength, nLeft, nTop, nRight, nBottom, lpstrTitle, lpstrMiddle, rClient.Height(),
             FALSE, FALSE);
    const CCRect& A = fr.rcPage;
    int h = fr.nTextHeight;
    int gl = c->bGroupLabels ? 1 : 0;

    // The scale column holds its widest label (on the log scale "1e+15" is narrower than the
    // figures below it)
    char achPrint[192];
    int Lw = 0;
    for (int k = 1; k <= nDivisions; k++) {
        char achNumber[64];
        FormatScaleLabel(c->bLogScale, (long long)k * nStep, achNumber);
        fr.NumberText(achNumber, achPrint, sizeof(achPrint));
        Lw = std::max<int>(Lw, fr.MeasureNumber(achPrint).cx);
    }
    // and a few pixels before the ticks, which the widest label touched.
    Lw += std::max(2, fr.nHalf / 4);
    // A 3-D bar's depth keeps to half its thickness, at most what the page's height gives: the
    // depth followed the height, the thickness the width, and on A4 each bar's faces reached
    // over most of the next bar of its group, or the depth took the width and left slivers.
    CCPrintBarDepth depth(c, c->nKind == 5, A.Height() - 2.0 * h);
    int &D = depth.D, &b = depth.b, &a = depth.a;
    nMode = depth.GetMode();
    int nBudget;
    int W = fr.LengthAlong(FALSE, &nBudget);
    int nGroups = CCGroup::GetCount(pTree);
    int nRecords = pData ? pData->GetRecordCount() : 0;
    int G = fr.nScaledGap;
    int T = 0;
    std::vector<PrintGroup> groups = PrintOrder(pTree, c->nDirection == 1);
    // The width the bars take at thickness t, their depth and the scale column included.
    auto Width = [&](int t) {
        depth.For(t);
        return (long long)nGroups * (a + G + b) + Lw + nMode + D + (long long)nRecords * t;
    };
    if (nRecords > 0) {
        // The thickest bars the length holds (the width only grows with the thickness).
        T = LargestWithin(0, std::max(0, A.Width()), W, Width);
        if (T < 1) {
            T = nScreenWidth > 0 ? fr.nPageWidth / nScreenWidth * c->nBarThickness : 1;
            T = std::max(1, T);
            W = (int)std::min<long long>(Width(T), INT_MAX);
            nBudget = fr.CeilDiv(W, A.Width());
        }
        depth.For(T);
        // Bars stay at least a pixel thick: past that the layout takes more pages instead.
        while (FitBars(groups, A, Lw, T, G, a, b) > nBudget) {
            if (G > T)
                G--;
            else if (T > 1)
                depth.For(--T);
            else
                break;
        }
    }
    CCRect rPlotPrn(A.left + Lw + D + nMode, A.top, fr.nPageWidth - fr.nRight, A.bottom);
    int nDelta = nDivisions > 0 ? (A.Height() - gl * h - D) / nDivisions : 0;
    fr.nPages = FitBars(groups, A, Lw, T, G, a, b);
    // Pixels a unit, below 1 too: held at 1, a scale past the plot's height in pixels (any
    // value over about 700 on A4) drew its bars off the page, over the title. A value past the
    // scale's largest (which stops at 2^31) stops at the plot's top.
    int nPlotHeight = std::max(2, A.Height() - gl * h - D);
    float fScale = GetPrintScale(nPlotHeight, nDivisions, nStep);

    CPen* pLinePen = fr.StartDrawing(1);
    CPen penDot(PS_DOT, 1, c->clrLine);
    BOOL bOnePage = fr.nPages == 1;
    int xAxis = A.left + Lw;
    int yAxisBottom = A.bottom - gl * h - 1;
    auto Y = [&](int k) { return A.bottom - k * nDelta - gl * h; };
    auto RightWall = [&]() {
        DrawLine(pDC, A.right - D, yAxisBottom, A.right, yAxisBottom - D);
        DrawLine(pDC, A.right, A.top, A.right, yAxisBottom - D);
    };
    DrawLine(pDC, xAxis, A.top + D, xAxis, yAxisBottom);
    if (c->nKind == 5) {
        DrawLine(pDC, xAxis + D, A.top, xAxis + D, yAxisBottom - D);
        DrawLine(pDC, xAxis, A.top + D, xAxis + D, A.top);
        DrawLine(pDC, xAxis, yAxisBottom, xAxis + D, yAxisBottom - D);
        if (bOnePage)
            RightWall();
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(c->clrText);
    for (int k = 1; k < nDivisions; k++) {
        DrawLine(pDC, xAxis - 2, Y(k), xAxis, Y(k));
        pDC->SelectObject(&penDot);
        DrawLine(pDC, xAxis, Y(k), xAxis + D, Y(k) - D);
        pDC->SelectObject(pLinePen);
        char achNumber[64];
        FormatScaleLabel(c->bLogScale, (long long)k * nStep, achNumber);
        fr.NumberText(achNumber, achPrint, sizeof(achPrint));
        fr.NumberOut(A.left, Y(k) - fr.MeasureNumber(achPrint).cy / 2, achPrint);
    }
    DrawLine(pDC, rPlotPrn.left, A.top, A.right, A.top);
    DrawLine(pDC, rPlotPrn.left, A.bottom - h - D, A.right, A.bottom - h - D);
    if (!bOnePage) {
        DrawLine(pDC, xAxis, A.bottom - h, A.right, A.bottom - h);
    } else {
        DrawLine(pDC, xAxis, A.bottom - h, A.right - D, A.bottom - h);
        DrawLine(pDC, A.right, A.top, A.right, yAxisBottom - D);
    }
    if (c->bGrid) {
        pDC->SelectObject(&penDot);
        for (int k = 1; k < nDivisions; k++)
            DrawLine(pDC, rPlotPrn.left, Y(k) - D, rPlotPrn.right, Y(k) - D);
        pDC->SelectObject(pLinePen);
    }

    // Each new page gets the top line, the grid and the floors; the last one closes the chart.
    auto Continuation = [&]() {
        BOOL bLast = fr.nPage == fr.nPages;
        DrawLine(pDC, A.left, A.top, A.right, A.top);
        if (c->bGrid) {
            pDC->SelectObject(&penDot);
            for (int k = 1; k < nDivisions; k++)
                DrawLine(pDC, A.left, Y(k) - D, A.right, Y(k) - D);
            pDC->SelectObject(pLinePen);
        }
        if (!bLast) {
            DrawLine(pDC, A.left, A.bottom - h, A.right, A.bottom - h);
        } else {
            DrawLine(pDC, A.left, A.bottom - h, A.right - D, A.bottom - h);
            RightWall();
            DrawLine(pDC, A.right, A.top, A.right, yAxisBottom - D);
        }
        DrawLine(pDC, A.left, A.bottom - h - D, A.right, A.bottom - h - D);
    };
    auto GroupLabel = [&](CCGroupNode* pGroup, int nStart, int nEnd) {
        fr.LabelOut(nStart, A.bottom - h, pGroup->achLabel, nEnd - nStart);
    };

    std::vector<int> anAttribs(pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    int x = A.left + Lw;
    BOOL bFirstOnPage = TRUE;
    CCBarLabels labels;
    for (const PrintGroup& g : groups) {
        CCGroupNode* pGroup = g.pGroup;
        x += G;
        x += a;
        int nSpan = x;
        BOOL bBarsHere = FALSE;
        for (size_t i = 0; i < g.records.size(); i++) {
            CCRecordNode* pRec = g.records[i];
            BOOL bLastBar = i + 1 == g.records.size();
            DWORD dwColor;
            // Plotted and labelled as the data holds it: in single precision 1e150 was
            // infinite, and its log-scale bar reached the plot's end.
            double dValue = pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
            int nLen = std::min(GetBarLength(c->GetPlotValue(dValue), fScale), nPlotHeight);
            int nBottomBar = A.bottom - h - 1;
            // The last bar of a group has its side face in the room after it.
            CCRect rBar(x, nBottomBar - nLen, x + T, nBottomBar);
            if (rBar.right + (bLastBar ? b : 0) > A.right && !bFirstOnPage) {
                if (c->bGroupLabels && bBarsHere)
                    GroupLabel(pGroup, nSpan, A.right);
                x = A.left;
                labels.Flush(pDC, TRUE);
                fr.BreakPage();
                Continuation();
                rBar.SetRect(x, nBottomBar - nLen, x + T, nBottomBar);
                nSpan = x;
                bBarsHere = FALSE;
            }
            bFirstOnPage = FALSE;
            DrawBar(pDC, rBar, pRec, a, b, TRUE);
            bBarsHere = TRUE;
            x += T;
            // A label stands over its bar's top face, clear of the taller bars beside it: the
            // bar before reaches into this one's columns with its side face, and a label wider
            // than its bar reaches over the next.
            CCRect rBox(rBar.left + a, rBar.top - a - b, rBar.right + a + b + 1, rBar.bottom - a);
            labels.AddBox(rBox);
            if (c->bValueLabels) {
                char achValue[64];
                FormatChartValue(dValue, achValue, sizeof(achValue));
                fr.NumberText(achValue, achPrint, sizeof(achPrint));
                // Centred without the blanks that pad the figure.
                const char* pszValue = achPrint + strspn(achPrint, " ");
                CSize sz = fr.MeasureNumber(pszValue);
                labels.Add(rBar.left + a + (T + b - sz.cx) / 2, rBar.top - sz.cy - a - b, pszValue,
                           sz, rBar.left + a, rBar.right + a + b,
                           CRect(rBar.left + a, rBar.top - a, rBar.right + a, rBar.bottom - a));
                labels.SetLastFont(fr.NumberFont(pszValue));
            }
        }
        x += b;
        if (c->bGroupLabels)
            GroupLabel(pGroup, nSpan, x);
    }
    labels.Flush(pDC, TRUE);
    fr.End();
}
