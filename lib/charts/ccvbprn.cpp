// ccvbprn.cpp - printing vertical bars: the scale on the first page, the bars fitted into the
// page budget from left to right across the pages (mirrored for a right-to-left chart), with
// their value and group labels.
#include "ccvbchrt.h"
#include "ccchart.h"
#include "ccchtfrm.h"
#include "ccrndscr.h"

#include <algorithm>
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
    fr.Begin(nLength, nLeft, nTop, nRight, nBottom, lpstrTitle, lpstrMiddle, nFontHeight,
             rClient.Height(), nScreenWidth, FALSE, FALSE);
    nPrintWidth = fr.nPageWidth;
    nPrintHeight = fr.nPageHeight;
    const CCRect& A = fr.rcPage;
    int h = fr.nTextHeight;
    int gl = c->bGroupLabels ? 1 : 0;

    char achTop[64], achPrint[192];
    FormatScaleLabel(c->bLogScale, (long long)nDivisions * nStep, achTop);
    fr.NumberText(achTop, achPrint, sizeof(achPrint));
    int Lw = fr.Measure(achPrint).cx;
    int D = 0, b = 0, a = 0;
    nMode = 1;
    if (c->nKind == 5) {
        D = (int)ceil((A.Height() - 2.0 * h) / 2.0 * c->nDepthPercent / 100.0);
        b = (int)ceil(D * c->nBarDepthPercent / 100.0);
        a = (D - b) / 2;
        nMode = 2;
    }
    CCRect rPlotPrn(A.left + Lw + D + nMode, A.top, fr.nPageWidth - fr.nRight, A.bottom);
    int nDelta = nDivisions > 0 ? (A.Height() - gl * h - D) / nDivisions : 0;
    int W = A.Width() > fr.nLengthX ? A.Width() : fr.nLengthX;
    int nBudget = fr.CeilDiv(W, A.Width());
    int nGroups = CCGroup::GetCount(pTree);
    int nRecords = pData ? pData->GetRecordCount() : 0;
    int G = fr.nScaledGap;
    int T = 0;
    std::vector<PrintGroup> groups = PrintOrder(pTree, c->nDirection == 1);
    if (nRecords > 0) {
        T = (W - nGroups * (a + G + b) - (Lw + nMode + D)) / nRecords;
        if (T > A.Width() - D)
            T = A.Width() - D;
        if (T < 0) {
            T = nScreenWidth > 0 ? fr.nPageWidth / nScreenWidth * c->nBarThickness : 1;
            W = nGroups * (G + D + a) + nRecords * T + Lw + nMode + D;
            nBudget = fr.CeilDiv(W, A.Width());
        }
        // Bars stay at least a pixel thick: past that the layout takes more pages instead.
        while (FitBars(groups, A, Lw, T, G, a, b) > nBudget) {
            if (G > T)
                G--;
            else if (T > 1)
                T--;
            else
                break;
        }
    }
    // The depth follows the page's height, the thickness its width: on a tall page a bar's
    // faces reached across most of the next bar of its group, whose labels then stood on them.
    // The depth keeps to half a bar, as on the screen.
    if (c->nKind == 5 && T > 0 && b > std::max(1, T / 2) && c->nBarDepthPercent > 0) {
        b = std::max(1, T / 2);
        D = std::min(D, (int)ceil(b * 100.0 / c->nBarDepthPercent));
        a = (D - b) / 2;
        rPlotPrn.left = A.left + Lw + D + nMode;
        nDelta = nDivisions > 0 ? (A.Height() - gl * h - D) / nDivisions : 0;
    }
    fr.nPages = FitBars(groups, A, Lw, T, G, a, b);
    float fScale = (float)(A.Height() - gl * h - D) / (float)((double)nDivisions * nStep);
    if (!(fScale > 1.0f))
        fScale = 1.0f;

    fr.StartDrawing(1);
    CPen penDot(PS_DOT, 1, c->clrLine);
    CPen* pLinePen = pDC->GetCurrentPen();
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
        fr.TextOut(A.left, Y(k) - fr.Measure(achPrint).cy / 2, achPrint);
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
        char achGroup[800];
        fr.LabelText(pGroup->achLabel, achGroup, sizeof(achGroup));
        int nOffset = c->FitTextDC(pDC, achGroup, nEnd - nStart);
        fr.TextOut(nStart + nOffset, A.bottom - h, achGroup);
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
            float v = (float)pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
            int nLen = GetBarLength(c->GetPlotValue(v), fScale);
            int nBottomBar = A.bottom - h - 1;
            CCRect rBar(x, nBottomBar - nLen, x + T + (bLastBar ? b : 0), nBottomBar);
            if (rBar.right > A.right && !bFirstOnPage) {
                if (c->bGroupLabels && bBarsHere)
                    GroupLabel(pGroup, nSpan, A.right);
                x = A.left;
                labels.Flush(pDC);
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
            if (c->bValueLabels) {
                char achValue[64];
                FormatChartValue(v, achValue, sizeof(achValue));
                fr.NumberText(achValue, achPrint, sizeof(achPrint));
                CSize sz = fr.Measure(achPrint);
                labels.Add(rBar.left + (rBar.Width() - sz.cx) / 2 + a + b, rBar.top - sz.cy - a - b,
                           achPrint);
            }
        }
        x += b;
        if (c->bGroupLabels)
            GroupLabel(pGroup, nSpan, x);
    }
    labels.Flush(pDC);
    fr.End();
}
