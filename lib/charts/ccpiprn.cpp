// ccpiprn.cpp - printing pies: as large as the page budget allows, in a grid of cells on each
// page, each pie with its walls, shares and group label.
#include "ccpiecht.h"
#include "ccchart.h"
#include "ccchtfrm.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <vector>

namespace {

// One way of laying the pies of a page: a grid of cells, each a pie with its labels round it
// and its group label below, the pie as large as the cell allows.
struct PieGrid {
    int nCols = 1, nRows = 1, nRadius = 0, nRadiusY = 0, nWall = 0;
};

// The largest pies n to a page can be, over every grid that holds n. Labels take S beside the
// pie on either side; above it their line and a gap; below it the wall, a gap, their line and
// the group's line. A 3-D pie is an ellipse 0.85 as tall as wide, its wall the chart's depth of
// the cell's height, as the window's is of its own.
PieGrid BestGrid(int n, const CCRect& A, int h, int nHalf, int S, const CCChart* c)
{
    PieGrid best;
    best.nRadius = -1;
    BOOL b3d = c->nKind == 4;
    for (int nCols = 1; nCols <= n; nCols++) {
        int nRows = (n + nCols - 1) / nCols;
        if (nCols > 1 && (n + nCols - 2) / (nCols - 1) == nRows)
            continue;   // the same rows with fewer, wider columns did at least as well
        PieGrid g;
        g.nCols = nCols;
        g.nRows = nRows;
        int nCellW = A.Width() / nCols, nCellH = abs(A.Height()) / nRows;
        if (b3d)
            g.nWall = (int)((double)c->nBarDepthPercent * c->nDepthPercent * ((nCellH - 2 * h) / 2) / 10000.0);
        if (g.nWall < 0)
            g.nWall = 0;
        int nRoomY = (nCellH - 3 * h - 2 * nHalf - g.nWall) / 2;
        int nByHeight = b3d ? (int)(nRoomY / 0.85) : nRoomY;
        int nByWidth = (nCellW - 2 * S) / 2;
        g.nRadius = std::min(nByWidth, nByHeight);
        g.nRadiusY = b3d ? std::min((int)(0.85 * g.nRadius), nRoomY) : g.nRadius;
        if (g.nRadius > best.nRadius)
            best = g;
    }
    return best;
}

} // namespace

// Pies in reading order, page by page, each page a grid of cells from the top: left to right,
// or right to left for a right-to-left chart. The pages the length gives hold them all, unless
// the pies would come out smaller than half a text line: then more pages, a pie to a page at
// the least.
void CCPieChart::Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
                       char* lpstrTitle, char* lpstrMiddle)
{
    CCChart* c = pChart;
    CCChartPrintFrame fr(c, pDC);
    fr.Begin(this, nLength, nLeft, nTop, nRight, nBottom, lpstrTitle, lpstrMiddle, rClient.Height(),
             FALSE, FALSE);
    const CCRect& A = fr.rcPage;
    int h = fr.nTextHeight, nHalf = fr.nHalf;

    char achLabel[64], achPrint[192];
    FormatChartValue(888.8, achLabel, sizeof(achLabel));
    fr.NumberText(achLabel, achPrint, sizeof(achPrint));
    int S = fr.Measure(achPrint).cx + nHalf + nHalf / 2;
    std::vector<CCGroupNode*> groups;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext)
        groups.push_back(pGroup);
    int G = (int)groups.size();
    int nBudget;
    fr.LengthAlong(FALSE, &nBudget);
    // Pies to a page: the fewest the budget allows, or fewer still until they are large enough
    // (the radius only grows as n falls, so the search halves).
    int nPerPage = G > 0 ? (G + nBudget - 1) / nBudget : 1;
    const int nSmallest = std::max(1, nHalf);
    PieGrid grid = BestGrid(nPerPage, A, h, nHalf, S, c);
    if (grid.nRadius < nSmallest && nPerPage > 1) {
        int lo = 1, hi = nPerPage - 1;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (BestGrid(mid, A, h, nHalf, S, c).nRadius >= nSmallest)
                lo = mid;
            else
                hi = mid - 1;
        }
        nPerPage = lo;
        grid = BestGrid(nPerPage, A, h, nHalf, S, c);
    }
    int R = std::max(1, grid.nRadius), nRy = std::max(1, grid.nRadiusY), H = grid.nWall;
    fr.nPages = G > 0 ? (G + nPerPage - 1) / nPerPage : 1;
    int nCellW = A.Width() / grid.nCols, nCellH = abs(A.Height()) / grid.nRows;
    BOOL bRightToLeft = c->nDirection == 1;

    fr.StartDrawing(0);
    for (int i = 0; i < G; i++) {
        if (i > 0 && i % nPerPage == 0)
            fr.BreakPage();
        int nCell = i % nPerPage, nCol = nCell % grid.nCols, nRow = nCell / grid.nCols;
        int xCell = bRightToLeft ? A.right - (nCol + 1) * nCellW : A.left + nCol * nCellW;
        int yCell = A.top + nRow * nCellH;
        // Room above for the labels of the upper slices; below, the wall, the lower slices'
        // labels and then the group's label.
        int x = xCell + (nCellW - 2 * R) / 2, y = yCell + h + nHalf;
        CCRect rPie(x, y, x + 2 * R, y + 2 * nRy);
        DrawSlices(pDC, rPie, R, nRy, nHalf, H, h, groups[i]->pFirstRecord, &fr);
        // The group's label has the whole cell: a small pie's own width cut it away.
        fr.LabelOut(xCell, rPie.bottom + H + nHalf + h, groups[i]->achLabel, nCellW);
    }
    fr.End();
}
