// ccrndscr.h - what the pie and bar renderers share: the scroll position kept in the chart,
// clamped to the renderer's largest scroll, the scroll codes of its bar, keeping the relative
// position when the bitmap is rebuilt, the cached bitmap itself and the scale step. R is a
// renderer with pChart, nLastBarPos, GetMaxScroll() and Blit(CDC*); bVert names its bar.
#pragma once
#include <afxwin.h>
#include "ccchart.h"

#include <math.h>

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

// The integer maximum of the scale: the ceiling of the largest plotted value.
inline int GetScaleMax(double dMax)
{
    float f = (float)dMax;
    if (f >= 2147483647.0f)
        return 0x7FFFFFFF;
    return (int)ceilf(f);
}

// A bitmap of cx by cy compatible with pDC in place of the one in *pBitmap. When none can be
// made the old one stays, so a failed zoom leaves the chart as it was.
inline BOOL ReplaceBitmap(CBitmap* pBitmap, CDC* pDC, int cx, int cy)
{
    CBitmap bmNew;
    if (cx <= 0 || cy <= 0 || !bmNew.CreateCompatibleBitmap(pDC, cx, cy))
        return FALSE;
    pBitmap->DeleteObject();
    pBitmap->Attach(bmNew.Detach());
    return TRUE;
}

// A device's size in pixels from its millimetres, as the print operations scale by it.
inline void GetDeviceSize(CDC* pDC, int* pnWidth, int* pnHeight)
{
    *pnWidth = (int)(pDC->GetDeviceCaps(LOGPIXELSX) * pDC->GetDeviceCaps(HORZSIZE) / 25.4);
    *pnHeight = (int)(pDC->GetDeviceCaps(LOGPIXELSY) * pDC->GetDeviceCaps(VERTSIZE) / 25.4);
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
