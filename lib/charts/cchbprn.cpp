// cchbprn.cpp - printing horizontal bars: the frame and scale on the first page, the bars
// fitted into the page budget from the bottom of the plot upwards, page after page.
#include "cchbchrt.h"
#include "ccchart.h"
#include "ccchtfrm.h"
#include "ccrndscr.h"

#include <climits>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

int FitBars(CCGroupNode* pTree, const CCRect& A, const CCRect& P, int T, int G, int a, int b)
{
    int nPages = 1, y = P.bottom;
    BOOL bFirstOnPage = TRUE;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        y -= G;
        y -= a;
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec; pRec = pRec->pNext) {
            int nExtra = pRec->pNext ? 0 : b;
            int nTop = y - T - nExtra;
            if (nTop < A.top && !bFirstOnPage) {
                nPages++;
                y = P.bottom - T - a - nExtra;
            } else {
                y = nTop;
            }
            bFirstOnPage = FALSE;
        }
    }
    return nPages;
}

} // namespace

int CCHBarChart::GetPrintLabelWidth(const CCChartPrintFrame& fr)
{
    ASSERT(pTree != NULL);
    int nWidest = 0;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        int w = fr.MeasureLabel(pGroup->achLabel).cx;
        if (w > nWidest)
            nWidest = w;
    }
    return nWidest + 2;
}

void CCHBarChart::Print(CDC* pDC, int nLength, int nLeft, int nTop, int nRight, int nBottom,
                        char* lpstrTitle, char* lpstrMiddle)
{
    CCChart* c = pChart;
    CCChartPrintFrame fr(c, pDC);
    fr.Begin(this, nLength, nLeft, nTop, nRight, nBottom, lpstrTitle, lpstrMiddle, rClient.Width(),
             TRUE, TRUE);
    const CCRect& A = fr.rcPage;
    int h = fr.nTextHeight;

    int Lw = c->bGroupLabels ? GetPrintLabelWidth(fr) : 0;
    CCRect P(A.left + Lw, A.top, A.right, A.bottom - h);
    // A 3-D bar's depth keeps to half its thickness, as the vertical bars' does: the depth the
    // page's width gives made faces deeper than the bars were thick, and each bar's value label
    // was pushed far right of it, past the faces of the bar above.
    CCPrintBarDepth depth(c, c->nKind == 6, abs(P.Width()));
    int &D = depth.D, &b = depth.b, &a = depth.a;
    nMode = depth.GetMode();
    int nBudget;
    int W = fr.LengthAlong(TRUE, &nBudget);
    int nGroups = CCGroup::GetCount(pTree);
    int nRecords = pData ? pData->GetRecordCount() : 0;
    int G = fr.nScaledGap;
    int T = h;
    // The height the bars take at thickness t, their depth and the scale strip included.
    auto Height = [&](int t) {
        depth.For(t);
        return (long long)nGroups * (a + G + b) + h + nMode + D + (long long)nRecords * t;
    };
    if (nRecords > 0) {
        // The thickest bars the length holds, at least a text line.
        T = LargestWithin(h, std::max(h, abs(A.Height())), W, Height);
        if (Height(T) > W) {
            W = (int)std::min<long long>(Height(T), INT_MAX);
            nBudget = fr.CeilDiv(W, A.Height());
        }
        depth.For(T);
        while (T > h && FitBars(pTree, A, P, T, G, a, b) > nBudget) {
            if (G > T)
                G--;
            else
                depth.For(--T);
        }
    }
    depth.For(T);
    int nDelta = nDivisions > 0 ? (P.Width() - D) / nDivisions : 0;
    fr.nPages = FitBars(pTree, A, P, T, G, a, b);
    // Pixels a unit, below 1 too, as the vertical bars' (a scale held at 1 drew bars past the
    // page's edge); a value past the scale's largest stops at the plot's end.
    int nPlotWidth = std::max(2, P.Width() - D);
    float fScale = GetPrintScale(nPlotWidth, nDivisions, nStep);

    CPen* pLinePen = fr.StartDrawing(1);
    CPen penDot(PS_DOT, 1, c->clrLine);
    BOOL bOnePage = fr.nPages == 1;
    DrawLine(pDC, P.left, P.top + (bOnePage ? D : 0), P.left, P.bottom);
    DrawLine(pDC, A.right, P.top, A.right, P.bottom - D);
    DrawLine(pDC, P.left + D, P.top, P.left + D, P.bottom - D);
    DrawLine(pDC, P.left, P.bottom, P.left + D, P.bottom - D);
    DrawLine(pDC, P.right - D, P.bottom, P.right, P.bottom - D);
    if (bOnePage) {
        DrawLine(pDC, P.left + D, P.top, P.left, P.top + D);
        DrawLine(pDC, P.left + D, P.top, A.right, P.top);
    }
    char achPrint[192];
    if (c->bGrid) {
        // Every nEvery-th step is labelled, so that labels keep half a line apart: the scale's
        // steps follow the window's width, and near 2^31 the printed figures ran together.
        int nWidest = 0;
        for (int k = 0; k < nDivisions; k++) {
            char achNumber[64];
            FormatScaleLabel(c->bLogScale, (long long)k * nStep, achNumber);
            fr.NumberText(achNumber, achPrint, sizeof(achPrint));
            nWidest = std::max<int>(nWidest, fr.MeasureNumber(achPrint).cx);
        }
        int nEvery = 1;
        while (nDelta > 0 && nEvery < nDivisions && nEvery * nDelta < nWidest + fr.nHalf)
            nEvery++;
        for (int k = 0; k < nDivisions; k++) {
            int xk = P.left + k * nDelta;
            if (k >= 1) {
                pDC->SelectObject(&penDot);
                DrawLine(pDC, xk + D, P.top, xk + D, P.bottom - D);
                DrawLine(pDC, xk, P.bottom, xk + D, P.bottom - D + 1);
                pDC->SelectObject(pLinePen);
            }
            if (k % nEvery != 0)
                continue;
            char achNumber[64];
            FormatScaleLabel(c->bLogScale, (long long)k * nStep, achNumber);
            fr.NumberText(achNumber, achPrint, sizeof(achPrint));
            fr.NumberOut(xk - fr.MeasureNumber(achPrint).cx / 2, P.bottom, achPrint);
        }
    }
    DrawLine(pDC, P.left, P.bottom, A.right - D, P.bottom);
    DrawLine(pDC, P.left + D, P.bottom - D, A.right, P.bottom - D);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(c->clrText);

    auto Continuation = [&]() {
        BOOL bLast = fr.nPage == fr.nPages;
        DrawLine(pDC, P.left, P.top + (bLast ? D : 0), P.left, P.bottom);
        DrawLine(pDC, P.left + D, P.top, P.left + D, P.bottom);
        DrawLine(pDC, A.right, P.top, A.right, P.bottom);
        if (bLast) {
            DrawLine(pDC, P.left + D, P.top, P.left, P.top + D);
            DrawLine(pDC, P.left + D, P.top, A.right, P.top);
        }
        if (c->bGrid) {
            pDC->SelectObject(&penDot);
            for (int k = 1; k < nDivisions; k++)
                DrawLine(pDC, P.left + D + k * nDelta, P.top, P.left + D + k * nDelta, P.bottom);
            pDC->SelectObject(pLinePen);
        }
    };
    auto GroupLabel = [&](CCGroupNode* pGroup, int y) {
        fr.LabelOut(A.left, y, pGroup->achLabel);
    };

    // Value labels are placed and written when their page ends, among every bar of the page
    // (a bar's depth faces reach into the rows of the bar above) and the labels before them.
    struct PendingLabel {
        CRect rc;
        std::string strText;
        CFont* pFont;
        size_t nBar;
    };
    std::vector<PendingLabel> pending;
    std::vector<CRect> boxes;
    const int nGap = std::max(2, fr.nHalf / 4);
    auto Meets = [](const CRect& a, const CRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // A label moves right past whatever it meets: another bar's box, or a label written, which
    // it keeps the gap from side by side. The labels at their bars' ends are written first; one
    // pushed off its bar's end (a longer bar's faces reach its rows) then keeps the gap above
    // and below too: stood against another bar's figure, it read as a second figure of that
    // bar. A label that would pass the print area's edge is left out.
    auto WriteLabels = [&]() {
        std::vector<CRect> written;
        auto MeetsOtherBar = [&](const CRect& r, size_t nOwn) -> const CRect* {
            for (size_t i = 0; i < boxes.size(); i++)
                if (i != nOwn && Meets(boxes[i], r))
                    return &boxes[i];
            return NULL;
        };
        for (int nPass = 0; nPass < 2; nPass++)
            for (const PendingLabel& l : pending) {
                BOOL bPushed = MeetsOtherBar(l.rc, l.nBar) != NULL;
                if (bPushed != (nPass == 1))
                    continue;
                CRect r = l.rc;
                for (bool bMoved = true; bMoved && r.right <= A.right;) {
                    bMoved = false;
                    if (const CRect* pBox = MeetsOtherBar(r, l.nBar)) {
                        r.OffsetRect(pBox->right + nGap - r.left, 0);
                        bMoved = true;
                    }
                    for (const CRect& w : written) {
                        CRect g = w;
                        g.InflateRect(nGap, bPushed ? nGap : 0);
                        if (Meets(g, r)) {
                            r.OffsetRect(g.right - r.left, 0);
                            bMoved = true;
                        }
                    }
                }
                if (r.right > A.right)
                    continue;
                written.push_back(r);
                CCSelectedFont font(pDC, l.pFont);
                pDC->TextOut(r.left, r.top, l.strText.c_str(), (int)l.strText.size());
            }
        pending.clear();
        boxes.clear();
    };

    std::vector<int> anAttribs(pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    int y = P.bottom;
    BOOL bFirstOnPage = TRUE;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        int nSpan = y;
        BOOL bBarsHere = FALSE;
        y -= G;
        for (CCRecordNode* pRec = CCGroup::GetFirstRecord(pGroup); pRec; pRec = pRec->pNext) {
            DWORD dwColor;
            // Plotted and labelled as the data holds it: in single precision 1e150 was
            // infinite, and its log-scale bar reached the plot's end.
            double dValue = pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
            int nLen = std::min(GetBarLength(c->GetPlotValue(dValue), fScale), nPlotWidth);
            int nExtra = pRec->pNext ? 0 : b;
            if (y - T - a - nExtra < A.top && !bFirstOnPage) {
                y = P.bottom;
                nSpan = y;
                if (c->bGroupLabels && bBarsHere)
                    GroupLabel(pGroup, A.top);
                WriteLabels();
                fr.BreakPage();
                Continuation();
                bBarsHere = FALSE;
            }
            bFirstOnPage = FALSE;
            CCRect rBar(P.left + 1, y - T, P.left + 1 + nLen, y);
            // Stacked upwards in either direction, so the faces point up (the screen's
            // top-down bars of flag 1 have them below and would cover the scale here).
            DrawBar(pDC, &rBar, pRec, a, b, TRUE, FALSE);
            bBarsHere = TRUE;
            y -= T;
            boxes.push_back(GetBarBox(rBar, b, FALSE));
            if (c->bValueLabels) {
                char achValue[64];
                FormatChartValue(dValue, achValue, sizeof(achValue));
                fr.NumberText(achValue, achPrint, sizeof(achPrint));
                CSize sz = fr.MeasureNumber(achPrint);
                // A few pixels past the end face, level with the front (a depth higher, as the
                // face stands, it reached the bar above and was pushed past that bar's end);
                // inside the bar's end when that would pass the print area's edge (a bar that
                // fills the plot had its label cut there).
                int xLabel = rBar.right + b + nGap, yLabel = rBar.top + abs(rBar.Height() - sz.cy) / 2;
                if (xLabel + sz.cx > A.right)
                    xLabel = std::max<int>(rBar.left, rBar.right - sz.cx - 2 * nGap);
                pending.push_back({CRect(CPoint(xLabel, yLabel), sz), achPrint,
                                   fr.NumberFont(achPrint), boxes.size() - 1});
            }
        }
        y -= a + b;
        if (c->bGroupLabels) {
            int nTextHeight = fr.MeasureLabel(pGroup->achLabel).cy;
            GroupLabel(pGroup, y + (nSpan - y - nTextHeight) / 2);
        }
    }
    WriteLabels();
    fr.End();
}
