// ccpiprn.cpp - printing pies: the radius fitted to the page budget, the pies across as many
// pages as they need, each with its walls, shares and group label.
#include "ccpiecht.h"
#include "ccchart.h"
#include "ccchtfrm.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Pages the pies take at this radius. A pie that does not fit an empty page is put there all
// the same (and cut), so the count always ends.
int FitPies(int nGroups, const CCRect& rcArea, int nSide, int nWall, int nRadius)
{
    int nPages = 1, x = rcArea.left;
    BOOL bFirstOnPage = TRUE;
    for (int g = 0; g < nGroups;) {
        x += nSide;
        if (rcArea.right < x + nSide + nWall + 2 * nRadius && !bFirstOnPage) {
            nPages++;
            x = rcArea.left;
            bFirstOnPage = TRUE;
            continue;
        }
        x += nWall + 2 * nRadius;
        x += nSide;
        bFirstOnPage = FALSE;
        g++;
    }
    return nPages;
}

} // namespace

void CCPieChart::Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
                       char* lpstrTitle, char* lpstrMiddle)
{
    CCChart* c = pChart;
    CCChartPrintFrame fr(c, pDC);
    fr.Begin(nLength, nLeft, nTop, nRight, nBottom, lpstrTitle, lpstrMiddle, nFontHeight,
             rClient.Height(), nScreenWidth, FALSE, FALSE);
    nPrintWidth = fr.nPageWidth;
    nPrintHeight = fr.nPageHeight;
    const CCRect& A = fr.rcPage;
    int h = fr.nTextHeight, nHalf = fr.nHalf;

    char achLabel[64], achPrint[192];
    FormatChartValue(888.8, achLabel, sizeof(achLabel));
    fr.NumberText(achLabel, achPrint, sizeof(achPrint));
    int L = fr.Measure(achPrint).cx;
    int H = 0;
    if (c->nKind == 4) {
        int t = (A.Height() - 2 * h) / 2;
        float f = (float)c->nDepthPercent / 100.0f * t;
        H = (int)(c->nBarDepthPercent * f / 100.0f);
    }
    int W = A.Width() > fr.nLengthX ? A.Width() : fr.nLengthX;
    int nBudget = fr.CeilDiv(W, A.Width());
    int S = L + nHalf + nHalf / 2;
    int G = CCGroup::GetCount(pTree);
    int nRadius = L;
    if (G > 0) {
        int nCell = W / G;
        int r1 = (nCell - (2 * S + H)) / 2, r2 = (A.Width() - (2 * S + H)) / 2;
        nRadius = r1 < r2 ? r1 : r2;
        if (nRadius < 0) {
            nRadius = L;
        } else {
            int nGap = fr.nScaledGap;
            while (FitPies(G, A, S, H, nRadius) > nBudget) {
                if (nGap > nRadius)
                    nGap--;
                else if (nRadius > 1)
                    nRadius--;
                else
                    break;
            }
        }
    }
    fr.nPages = FitPies(G, A, S, H, nRadius);
    int nRy = nRadius;
    if (c->nKind == 4) {
        int e = (abs(A.Height()) - 3 * h - 2 * nHalf - H) / 2;
        nRy = (int)(0.85 * nRadius) < e ? (int)(0.85 * nRadius) : e;
    }

    fr.StartDrawing(0);
    int x = A.left;
    BOOL bFirstOnPage = TRUE;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        x += S;
        if (x + S + H + 2 * nRadius > A.right && !bFirstOnPage) {
            fr.BreakPage();
            x = A.left + S;
        }
        bFirstOnPage = FALSE;
        // Room above for the labels of the upper slices; below, the wall, the lower slices'
        // labels and then the group's label.
        int nTop = A.top + h + nHalf;
        CCRect rPie(x, nTop, x + 2 * nRadius, nTop + 2 * nRy);
        DrawSlices(pDC, rPie, nRadius, nRy, nHalf, H, h, pGroup->pFirstRecord, &fr);
        x += 2 * nRadius;
        // The group's label has the pie's cell, its label room on either side too: a small
        // pie's own width cut the label away.
        int nGroupWidth = x - rPie.left + 2 * S;
        x += S;
        char achGroup[800];
        fr.LabelText(pGroup->achLabel, achGroup, sizeof(achGroup));
        int nOffset = c->FitTextDC(pDC, achGroup, nGroupWidth);
        fr.TextOut(rPie.left - S + nOffset, rPie.bottom + H + nHalf + h, achGroup);
    }
    fr.End();
}
