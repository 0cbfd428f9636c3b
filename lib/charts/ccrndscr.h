// ccrndscr.h - what the pie and bar renderers share: the scroll position kept in the chart,
// clamped to the renderer's largest scroll, the scroll codes of its bar, keeping the relative
// position when the bitmap is rebuilt, the cached bitmap itself and its copy to the window, the
// bars' layout steps, the scale step, the chart's font and line pen, and the printed bars'
// depth. R is a renderer with pChart, nLastBarPos, GetMaxScroll() and Blit(CDC*); bVert names
// its bar.
#pragma once
#include <afxwin.h>
#include "ccchart.h"
#include "ccfntman.h"
#include "ccmemdc.h"

#include <limits.h>
#include <math.h>
#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

template <class R>
void ScrollRenderer(R* pRenderer, int nDelta, BOOL bVert)
{
    CCChart* pChart = pRenderer->pChart;
    int nPos = pChart->nScrollPos + nDelta;
    int nMax = pRenderer->GetMaxScroll();
    if (nPos > nMax)
        nPos = nMax;
    if (nPos < 0)
        nPos = 0;
    pChart->nScrollPos = nPos;
    {
        CClientDC dc(pChart);
        pRenderer->Blit(&dc);
    }
    pChart->SetBarPos(bVert, nPos);
    if (nDelta != 0)
        pChart->InformOwner(1);
}

// 0 handled, -1 when the bar is not the renderer's.
template <class R>
int ScrollRendererByCode(R* pRenderer, UINT nCode, LPARAM lBar, BOOL bVert, int nPage)
{
    CCChart* pChart = pRenderer->pChart;
    if (!pChart->IsOwnBar(bVert, lBar))
        return -1;
    int nCurrent = pChart->GetBarPos(bVert);
    switch (nCode) {
    case SB_LINEUP: pRenderer->Scroll(-1); break;
    case SB_LINEDOWN: pRenderer->Scroll(1); break;
    case SB_PAGEUP: pRenderer->Scroll(-nPage); break;
    case SB_PAGEDOWN: pRenderer->Scroll(nPage); break;
    case SB_THUMBTRACK: pRenderer->Scroll(nCurrent - pRenderer->nLastBarPos); break;
    case SB_TOP: pRenderer->Scroll(-pChart->nScrollPos); break;
    case SB_BOTTOM: pRenderer->Scroll(pRenderer->GetMaxScroll() - pChart->nScrollPos); break;
    default: break;
    }
    pRenderer->nLastBarPos = pChart->GetBarPos(bVert);
    return 0;
}

// After a rebuild: the position keeps its share of the largest scroll (nOldMax, the largest
// position before).
template <class R>
void RescaleRenderer(R* pRenderer, int nOldMax, BOOL bVert)
{
    CCChart* pChart = pRenderer->pChart;
    if (nOldMax <= 0)
        nOldMax = 1;
    pChart->nScrollPos = (int)((long long)pRenderer->GetMaxScroll() * pChart->nScrollPos / nOldMax);
    pRenderer->nLastBarPos = pChart->nScrollPos;
    pChart->SetBarRange(bVert, pRenderer->GetMaxScroll(), FALSE);
    pRenderer->Scroll(0);
}

// Binds a renderer to its chart before a layout: the chart's data and group tree, a bitmap
// object and the client rectangle the layout is made for.
template <class R>
void BindRenderer(R* pRenderer, CCChart* pChart)
{
    pRenderer->pChart = pChart;
    if (!pRenderer->pBitmap)
        pRenderer->pBitmap = new CBitmap;
    pRenderer->pData = pChart->GetData();
    pRenderer->pTree = pChart->GetGroup() ? pChart->GetGroup()->GetTree() : NULL;
    pChart->GetClientRect(&pRenderer->rClient);
}

// The layout of Create: the first try keeps the chart's thickness (the pie's radius), each later
// try lowers it by a pixel before the layout clamps it, until the bitmap can be made. FALSE when
// a layout leaves the thickness at 0 or below Floor(renderer), or a bitmap fails at a thickness
// that did not fall since the try before.
template <class R, class FLOOR>
BOOL LayOutThinning(R* pRenderer, CDC* pDC, FLOOR Floor)
{
    CCChart* pChart = pRenderer->pChart;
    int nPrev = 0x7FFFFFFF;
    for (BOOL bFirst = TRUE;; bFirst = FALSE) {
        if (!bFirst)
            pChart->nBarThickness--;
        pRenderer->CalcLayout();
        int t = pChart->nBarThickness;
        if (t <= 0 || t < Floor(pRenderer))
            return FALSE;
        if (pRenderer->BuildBitmap(pDC))
            return TRUE;
        if (t >= nPrev)
            return FALSE;
        nPrev = t;
    }
}

// A zoom to thickness t (the pie's radius): the bitmap built again; when it cannot be made the
// thickness and length go back and nothing is drawn (FALSE). Otherwise the gap follows the bars
// unless it is fixed, and the position keeps its share of the range.
template <class R>
BOOL ZoomRenderer(R* pRenderer, int t, BOOL bVert, BOOL bBars)
{
    CCChart* pChart = pRenderer->pChart;
    CClientDC dc(pChart);
    int nOldThickness = pChart->nBarThickness, nOldTotal = pRenderer->nTotal;
    int nOldMax = pRenderer->GetMaxScroll();
    pChart->nBarThickness = t;
    if (!pRenderer->BuildBitmap(&dc)) {
        pChart->nBarThickness = nOldThickness;
        pRenderer->nTotal = nOldTotal;
        return FALSE;
    }
    if (bBars && !pChart->bFixedGap)
        pChart->nGroupGap = t / 3;
    RescaleRenderer(pRenderer, nOldMax, bVert);
    return TRUE;
}

// After the chart regrouped its records: the new group tree laid out, the bitmap drawn again
// at the thickness the layout leaves.
template <class R>
void InitRenderer(R* pRenderer)
{
    CCChart* pChart = pRenderer->pChart;
    pRenderer->pTree = pChart->GetGroup() ? pChart->GetGroup()->GetTree() : NULL;
    pRenderer->CalcLayout();
    pRenderer->Zoom(0);
}

// The height of the chart's font, 1 without one (layouts divide by it).
inline int GetChartFontHeight(const CCChart* c)
{
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (g_pFontManager)
        g_pFontManager->GetFontMetrics(c->nFont, &fi, c->nLang);
    return fi.nHeight > 0 ? fi.nHeight : 1;
}

// The 3-D slot of a bar renderer (bDepth; none for flat bars) over h pixels, half the window
// less two text lines: its depth, a bar's depth within it and the bar's shift into it.
template <class R>
void LayOutBarDepth(R* pRenderer, BOOL bDepth, int h)
{
    CCChart* c = pRenderer->pChart;
    if (bDepth) {
        pRenderer->nMode = 2;
        pRenderer->nDepth = (int)ceilf((float)c->nDepthPercent / 100.0f * h);
        pRenderer->nBarDepth = (int)ceil((double)c->nBarDepthPercent * pRenderer->nDepth / 100.0);
        pRenderer->nBarShift = (pRenderer->nDepth - pRenderer->nBarDepth) / 2;
    } else {
        pRenderer->nMode = 1;
        pRenderer->nDepth = pRenderer->nBarDepth = pRenderer->nBarShift = 0;
    }
}

// The length of a bar renderer's bitmap: nGroupRoom for each group, the thickness for each bar.
template <class R>
long long GetBarsLength(R* pRenderer, int nGroupRoom)
{
    int nGroups = CCGroup::GetCount(pRenderer->pTree);
    int nRecords = pRenderer->pData ? pRenderer->pData->GetRecordCount() : 0;
    return (long long)nGroups * nGroupRoom + (long long)nRecords * pRenderer->pChart->nBarThickness;
}

// A bar thickness held between nMin and nMax (nMax, half the plot, wins).
inline int ClampThickness(int t, int nMin, int nMax)
{
    if (t < nMin)
        t = nMin;
    if (nMax < t)
        t = nMax;
    return t;
}

// The thickness a layout leaves, with the gap between groups a third of it unless the
// application fixed the gap.
inline void SetBarThickness(CCChart* c, int t)
{
    c->nBarThickness = t;
    if (!c->bFixedGap)
        c->nGroupGap = t / 3;
}

// The bar after a layout: the whole range, the position reset, no steps of its own, then the
// chart's position.
template <class R>
void SetUpRendererBar(R* pRenderer, BOOL bVert)
{
    CCChart* pChart = pRenderer->pChart;
    pChart->SetBarRange(bVert, pRenderer->GetMaxScroll(), TRUE);
    pChart->SetBarSteps(bVert, 0, 0);
    pChart->SetBarPos(bVert, pChart->nScrollPos);
}

// The scale's step and divisions for an integer maximum and a division limit taken as an
// unsigned 16-bit number. A maximum of 0 or below (no records, or none above 0) gives step 1
// and one division.
inline void GetScaleStep(int nMax, int nLimit, int* pnStep, int* pnDivisions)
{
    if (nMax <= 0) {
        *pnStep = 1;
        *pnDivisions = 1;
        return;
    }
    unsigned int uMax = (unsigned int)nMax;
    unsigned int uLimit = (WORD)nLimit;
    long long llStep = 1;
    for (long long p = 1;; p *= 10) {
        if (uMax / p <= uLimit) { llStep = p; break; }
        if (uMax / (2 * p) <= uLimit) { llStep = 2 * p; break; }
        if (uMax / (5 * p) <= uLimit) { llStep = 5 * p; break; }
    }
    // A step above the largest int is only reached with a limit of 0; it still shows one division.
    *pnStep = llStep > 0x7FFFFFFF ? 0x7FFFFFFF : (int)llStep;
    *pnDivisions = (int)(uMax / llStep) + 1;
}

// The scale's label at a value of n: on the logarithmic scale the value 10 to the power n,
// else n in decimal. pszOut holds 64 bytes. n is a division times the step, which passes the
// int range for the scale of the largest values.
inline void FormatScaleLabel(BOOL bLogScale, long long n, char* pszOut)
{
    if (bLogScale)
        FormatChartValue(pow(10.0, (double)n), pszOut, 64);
    else {
        CString s;
        s.Format("%I64d", (LONGLONG)n);   // the one 64-bit length every Windows C runtime reads
        lstrcpynA(pszOut, s, 64);
    }
}

// A text's width as TextOut draws it in the DC's font. The font manager's measure takes off the
// overhangs that its own glyph-by-glyph drawing overlaps; one TextOut run does not overlap
// them, so texts measured so ran past their room (right-to-left ones the most).
inline int DrawnWidth(CDC* pDC, const char* pszText)
{
    return (int)pDC->GetTextExtent(pszText, (int)strlen(pszText)).cx;
}

// A screen DC holding the chart's font, for measuring the window's texts as they are drawn.
class CCChartMeasure {
public:
    explicit CCChartMeasure(const CCChart* c) : dc(NULL), pOldFont(c->SelectChartFont(&dc)) {}
    ~CCChartMeasure()
    {
        if (pOldFont)
            dc.SelectObject(pOldFont);
    }
    int Width(const char* pszText) { return DrawnWidth(&dc, pszText); }
    CDC* GetDC() { return &dc; }

private:
    CWindowDC dc;
    CFont* pOldFont;
};

// The widest scale label of divisions 1 to nDivisions of nStep, in display form, as drawn.
inline int GetScaleLabelWidth(const CCChart* c, CDC* pDC, int nStep, int nDivisions, int nArg)
{
    int nWidest = 0;
    for (int i = 1; i <= nDivisions; i++) {
        char achNumber[64], achView[128];
        FormatScaleLabel(c->bLogScale, (long long)i * nStep, achNumber);
        c->GetDisplayText(achNumber, achView, sizeof(achView), nArg);
        nWidest = std::max(nWidest, c->NumberWidth(pDC, achView));
    }
    return nWidest;
}

// A printed 3-D bar's depth for thickness t: its faces b at most half of t and at most b0 (what
// the page's side gives), the whole depth D the faces' share of it but no more than D0, and
// the shift a the rest of D halved.
inline void PrintBarDepth(int t, int D0, int b0, int nBarDepthPercent, int* pD, int* pB, int* pA)
{
    int b = std::min(b0, std::max(1, t / 2));
    int D = nBarDepthPercent > 0 ? std::min(D0, (int)ceil(b * 100.0 / nBarDepthPercent))
                                 : std::min(D0, t);
    *pB = std::min(b, D);
    *pD = D;
    *pA = (D - *pB) / 2;
}

// A printed 3-D bar's depth as its thickness changes (PrintBarDepth), for a slot over dRoom
// pixels; flat bars (not bDepth) have none.
class CCPrintBarDepth {
public:
    CCPrintBarDepth(const CCChart* c, BOOL bDepth, double dRoom)
        : bDepth(bDepth), nPercent(c->nBarDepthPercent), D0(0), b0(0)
    {
        if (bDepth) {
            D0 = (int)ceil(dRoom / 2.0 * c->nDepthPercent / 100.0);
            b0 = (int)ceil(D0 * c->nBarDepthPercent / 100.0);
        }
    }
    // The renderer's mode for it: 2 with depth, 1 flat.
    int GetMode() const { return bDepth ? 2 : 1; }
    void For(int nThickness)
    {
        if (bDepth)
            PrintBarDepth(nThickness, D0, b0, nPercent, &D, &b, &a);
    }
    int D = 0, b = 0, a = 0;   // the depth, the faces and the shift

private:
    BOOL bDepth;
    int nPercent, D0, b0;
};

// Printer pixels a unit of the scale over nPlot pixels: below 1 too; 1 when there is no scale.
inline float GetPrintScale(int nPlot, int nDivisions, int nStep)
{
    float fScale = (float)nPlot / (float)((double)nDivisions * nStep);
    return fScale > 0.0f ? fScale : 1.0f;
}

// The largest n in [lo, hi] whose size(n) is at most nLimit, size growing with n (lo when none
// is): the thickest printed bars a page's length holds.
template <class SIZE>
int LargestWithin(int lo, int hi, long long nLimit, SIZE size)
{
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if (size(mid) <= nLimit)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// A bar's length in pixels for a plotted value at fScale pixels a unit: at least 2, and no
// further than a bitmap could reach whatever the value (infinities and NaN too).
inline int GetBarLength(float fPlotted, float fScale)
{
    float f = ceilf(fPlotted * fScale);
    if (!(f >= 2.0f))
        return 2;
    return f < 1e8f ? (int)f : 100000000;
}

// The integer maximum of the scale: the ceiling of the largest plotted value.
inline int GetScaleMax(double dMax)
{
    float f = (float)dMax;
    if (f >= 2147483647.0f)
        return 0x7FFFFFFF;
    return (int)ceilf(f);
}

// A bitmap of cx by cy compatible with pDC in place of the one in *pBitmap. When none can be
// made the old one stays, so a failed zoom leaves the chart as it was; one of the same size is
// drawn over again.
inline BOOL ReplaceBitmap(CBitmap* pBitmap, CDC* pDC, int cx, int cy)
{
    return FitBitmap(pBitmap, pDC, cx, cy) != 0;
}

// A device's size in pixels from its millimetres, as the print operations scale by it.
inline void GetDeviceSize(CDC* pDC, int* pnWidth, int* pnHeight)
{
    *pnWidth = (int)(pDC->GetDeviceCaps(LOGPIXELSX) * pDC->GetDeviceCaps(HORZSIZE) / 25.4);
    *pnHeight = (int)(pDC->GetDeviceCaps(LOGPIXELSY) * pDC->GetDeviceCaps(VERTSIZE) / 25.4);
}

// The renderer's bitmap length (at least nMin) and its bitmap of cx by cy (cx or cy 0: the
// length) made again and drawn by Draw(memory DC). FALSE when it cannot be made.
template <class R, class DRAW>
BOOL MakeRendererBitmap(R* pRenderer, CDC* pDC, long long llTotal, int nMin, BOOL bTall,
                        int nAcross, DRAW Draw)
{
    if (llTotal < nMin)
        llTotal = nMin;
    if (llTotal > 0x7FFFFFFF)
        return FALSE;
    pRenderer->nTotal = (int)llTotal;
    CDC dcMem;
    BOOL bMem = dcMem.CreateCompatibleDC(pDC);
    ASSERT(bMem);
    GetDeviceSize(&dcMem, &pRenderer->nScreenWidth, &pRenderer->nScreenHeight);
    int cx = bTall ? nAcross : pRenderer->nTotal, cy = bTall ? pRenderer->nTotal : nAcross;
    if (!pRenderer->pBitmap || !ReplaceBitmap(pRenderer->pBitmap, pDC, cx, cy))
        return FALSE;
    CBitmap* pOld = dcMem.SelectObject(pRenderer->pBitmap);
    Draw(&dcMem);
    dcMem.SelectObject(pOld);
    return TRUE;
}

// Fills a four-point polygon with a solid brush and outlines it with a one-pixel pen, both of
// one colour.
inline void FillFace(CDC* pDC, const POINT* apt, COLORREF clr)
{
    CBrush brush(clr);
    CPen pen(PS_SOLID, 1, clr);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Polygon(apt, 4);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

inline COLORREF ShadeColor(COLORREF clr, float fLum)
{
    CCColor c(clr);
    return c.ChangeHls(0, fLum, 0);
}

inline void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// Value labels kept while the bars are drawn and written after the last of them: a label
// reaches over the next bar (its 3-D faces, or its front when the label is shifted by the
// depth), which would hide it if drawn later.
class CCBarLabels {
public:
    // sz, the label's drawn size, is needed only to keep it clear of bars (KeepLastClearOf).
    // nRoomLeft and nRoomRight are the columns of the label's own bar, rFront its front face
    // (see Flush).
    void Add(int x, int y, const char* pszText, CSize sz = CSize(0, 0), int nRoomLeft = 0,
             int nRoomRight = 0, const CRect& rFront = CRect(0, 0, 0, 0))
    {
        aLabels.push_back({CPoint(x, y), sz, pszText, nRoomLeft, nRoomRight, rFront});
    }
    // Moves the last label right of rBox (a bar and its depth faces) when its rows meet the
    // box's: a bar drawn beside it would cover it, or its faces would lie under the text.
    void KeepLastClearOf(const CRect& rBox)
    {
        if (aLabels.empty())
            return;
        Label& l = aLabels.back();
        if (l.pt.y < rBox.bottom && l.pt.y + l.sz.cy > rBox.top && l.pt.x < rBox.right)
            l.pt.x = rBox.right;
    }
    // The last label is written in pFont, not the DC's (a figure the page's face cannot show).
    void SetLastFont(CFont* pFont)
    {
        if (!aLabels.empty())
            aLabels.back().pFont = pFont;
    }
    // A bar of the page with its depth faces, left to right (AddBox); Flush keeps the labels
    // given their own bar's columns clear of them.
    void AddBox(const CRect& rBox)
    {
        aBoxes.push_back(rBox);
        nWidestBox = std::max<int>(nWidestBox, rBox.Width());
    }
    // Writes the labels kept so far (before a page ends, or after the last bar) and forgets them.
    // A label given its own bar's columns moves sideways within them, clear of the
    // boxes beside that reach its rows (a taller bar's faces or front); one that cannot goes
    // inside the top of its bar's front when it fits there, and is left out when it does not:
    // kept where it stood, it touched or covered a taller neighbour. bSkipCovered leaves out a
    // label over one written before it.
    void Flush(CDC* pDC, BOOL bSkipCovered = FALSE)
    {
        std::vector<CRect> aDrawn;
        for (Label& l : aLabels) {
            if (l.nRoomLeft < l.nRoomRight && !KeepClear(l))
                continue;
            CRect r(l.pt, l.sz);
            if (bSkipCovered) {
                // Figures side by side need a gap to read as two ("1000000.00.5").
                r.InflateRect(2, 0);
                // Labels come left to right; only the last few can reach this one.
                BOOL bCovered = FALSE;
                for (size_t i = aDrawn.size(); i-- > 0 && !bCovered;) {
                    bCovered = aDrawn[i].left < r.right && r.left < aDrawn[i].right &&
                               aDrawn[i].top < r.bottom && r.top < aDrawn[i].bottom;
                    if (aDrawn.size() - i > 64)
                        break;
                }
                if (bCovered)
                    continue;
                aDrawn.push_back(r);
            }
            CCSelectedFont font(pDC, l.pFont);
            pDC->TextOut(l.pt.x, l.pt.y, l.strText.c_str(), (int)l.strText.size());
        }
        aLabels.clear();
        aBoxes.clear();
        nWidestBox = 0;
    }

private:
    struct Label {
        CPoint pt;
        CSize sz;
        std::string strText;
        int nRoomLeft, nRoomRight;   // its own bar's columns
        CRect rFront;                // and its front face
        CFont* pFont = NULL;
    };

    // Moves l clear of the boxes that reach its rows, or tells that it is to be left out.
    bool KeepClear(Label& l) const
    {
        int nLow = std::min<int>(l.pt.x, l.nRoomLeft), nHigh = std::max<int>(l.pt.x + l.sz.cx, l.nRoomRight);
        int nOwn = (l.nRoomLeft + l.nRoomRight) / 2;
        bool bMet = false;
        // The boxes that can reach the label's columns, found from the left: one starting
        // further left than the widest box reaches cannot.
        auto it = std::lower_bound(aBoxes.begin(), aBoxes.end(), nLow - nWidestBox,
                                   [](const CRect& r, int x) { return r.left < x; });
        for (; it != aBoxes.end() && it->left < nHigh + l.sz.cx; ++it) {
            if (it->top >= l.pt.y + l.sz.cy || it->bottom <= l.pt.y)
                continue;
            // Three pixels between the label's cell and the box: a bold glyph's ink reaches up
            // to two pixels past its cell, and with less the two touched.
            if (it->right <= nOwn)
                nLow = std::max<int>(nLow, it->right + 3);
            else if (it->left >= nOwn)
                nHigh = std::min<int>(nHigh, it->left - 3);
            else
                continue;
            bMet = bMet || (l.pt.x <= it->right && it->left <= l.pt.x + l.sz.cx);
        }
        if (nHigh - nLow >= l.sz.cx) {
            l.pt.x = std::min<int>(std::max<int>(l.pt.x, nLow), nHigh - l.sz.cx);
            return true;
        }
        if (!bMet)
            return true;
        const CRect& f = l.rFront;
        if (f.Width() < l.sz.cx + 2 || f.Height() < l.sz.cy + 2)
            return false;
        l.pt = CPoint(f.left + (f.Width() - l.sz.cx) / 2, f.top + 1);
        return true;
    }
    std::vector<Label> aLabels;
    std::vector<CRect> aBoxes;
    int nWidestBox = 0;
};

// A bitmap selected into a memory DC like pLike for the life of the object.
class CCSelectedBitmap {
public:
    CCSelectedBitmap(CDC* pLike, CBitmap* pBitmap)
    {
        dc.CreateCompatibleDC(pLike);
        pOld = dc.SelectObject(pBitmap);
    }
    ~CCSelectedBitmap() { dc.SelectObject(pOld); }
    CDC dc;

private:
    CBitmap* pOld;
};

// The part rcSrc of a renderer's bitmap drawn at rDest's top-left corner, over the chart's
// background image when it has one; nCut rows are left off at the bottom.
template <class R>
void BlitRenderer(R* pRenderer, CDC* pDC, const CCRect& rDest, const CCRect& rcSrc, int nCut)
{
    if (!pRenderer->pBitmap || !pRenderer->pBitmap->m_hObject)
        return;
    CCChart* c = pRenderer->pChart;
    CCSelectedBitmap mem(pDC, pRenderer->pBitmap);
    if (!c->pBackImage)
        pDC->BitBlt(rDest.left, rDest.top, rcSrc.Width(), rcSrc.Height() - nCut, &mem.dc,
                    rcSrc.left, rcSrc.top, SRCCOPY);
    else
        c->DrawOver(pDC, rDest, &mem.dc, rcSrc, nCut);
}

// The chart's font (its texts transparent, in the text colour) and a solid one-pixel pen of its
// line colour selected into a DC for the life of the object.
class CCChartPen {
public:
    CCChartPen(CDC* pDC, const CCChart* c)
        : pDC(pDC), pOldFont(c->SelectChartFont(pDC)), pen(PS_SOLID, 1, c->clrLine),
          pOldPen(pDC->SelectObject(&pen))
    {
    }
    ~CCChartPen()
    {
        pDC->SelectObject(pOldPen);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
    CCChartPen(const CCChartPen&) = delete;
    CCChartPen& operator=(const CCChartPen&) = delete;
    // Selects the solid pen again (after a dotted one).
    void Select() { pDC->SelectObject(&pen); }

private:
    CDC* pDC;
    CFont* pOldFont;
    CPen pen;
    CPen* pOldPen;
};
