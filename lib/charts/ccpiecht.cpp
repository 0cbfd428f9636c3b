// ccpiecht.cpp - pies: layout, the cached bitmap of all pies with their walls and labels,
// scrolling sideways, zoom and the hit test on the percentage labels.
#include "ccpiecht.h"
#include "ccchart.h"
#include "ccchtfrm.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccrndscr.h"

#include <crtdbg.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

CCPieChart::CCPieChart(CCChart* pOwner)
    : pBitmap(NULL), pChart(pOwner), pTree(NULL), pData(NULL), rClient(0, 0, 0, 0),
      rInner(0, 0, 0, 0), nLastBarPos(0), nTotal(0), nFontHeight(0), nLabelWidth(0),
      nScreenHeight(0), nGap(0), nThickness(0), nPrintHeight(0), nPrintWidth(0), nRadiusY(0),
      nScreenWidth(0)
{
    memset(&osFont, 0, sizeof(osFont));
}

CCPieChart::~CCPieChart()
{
    if (pBitmap)
        pBitmap->DeleteObject();
    delete pBitmap;
}

void CCPieChart::Rotate(int x, int y, POINT* pOut, float fAngle)
{
    float c = cosf(fAngle), s = sinf(fAngle);
    pOut->x = (LONG)(c * x - s * y);
    pOut->y = (LONG)(s * x + c * y);
}

int CCPieChart::GetMaxRadius() const
{
    return (rInner.Width() - 2 * (nLabelWidth + nGap + nGap / 2)) / 2;
}

// Kind 4 pies are ellipses no taller than 0.85 of their width and than the room above the
// two label lines.
int CCPieChart::GetRadiusY(int nRadius) const
{
    if (pChart->nKind == 0)
        return nRadius;
    int e = (abs(rInner.Height()) - 3 * nFontHeight - 2 * nGap - nThickness) / 2;
    return e > 0.85 * nRadius ? (int)(0.85 * nRadius) : e;
}

void CCPieChart::CalcLayout()
{
    CCChart* c = pChart;
    if (g_pFontManager)
        g_pFontManager->GetFontMetrics(c->nFont, &osFont, c->nLang);
    nFontHeight = osFont.nHeight;
    rInner = rClient;
    rInner.DeflateRect(c->nBorder, c->nBorder);
    char achLabel[64], achView[128];
    FormatChartValue(888.8, achLabel, sizeof(achLabel));
    c->GetDisplayText(achLabel, achView, sizeof(achView), 1);
    nLabelWidth = c->MeasureText(achView).cx;
    if (c->nKind == 4) {
        int d = (rClient.bottom - rClient.top - 2 * nFontHeight) / 2;
        float x = (float)c->nDepthPercent / 100.0f * d;
        nThickness = (int)(c->nBarDepthPercent * x / 100.0f);
    } else {
        nThickness = 0;
    }
    nGap = nFontHeight / 2;
    int nMax = GetMaxRadius();
    if (c->nBarThickness >= nMax)
        c->nBarThickness = nMax;
    nRadiusY = GetRadiusY(c->nBarThickness);
}

BOOL CCPieChart::BuildBitmap(CDC* pDC)
{
    int R = pChart->nBarThickness;
    int G = CCGroup::GetCount(pTree);
    long long llTotal = (long long)G * 2 * (R + nLabelWidth + nGap + nGap / 2);
    return MakeRendererBitmap(this, pDC, llTotal, rInner.Width(), FALSE, abs(rInner.Height()),
                              [this](CDC* pMem) { DrawPies(pMem); });
}

void CCPieChart::DrawPies(CDC* pDC)
{
    CCChart* c = pChart;
    int R = c->nBarThickness;
    int Hb = rInner.Height();
    CFont* pOldFont = c->SelectChartFont(pDC, &osFont);
    pDC->FillSolidRect(0, 0, nTotal, abs(Hb), c->clrBack);
    CPen pen(PS_SOLID, 0, c->clrLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    int nSide = nLabelWidth + nGap + nGap / 2;
    int x = 0;
    for (CCGroupNode* pGroup = pTree ? pTree->pNext : NULL; pGroup; pGroup = pGroup->pNext) {
        x += nSide;
        int Lp = x;
        int Bp = Hb - (nGap + 2 * nFontHeight + nThickness);
        DrawSlices(pDC, CCRect(Lp, Bp - 2 * nRadiusY, Lp + 2 * R, Bp), R, nRadiusY, nGap,
                   nThickness, nFontHeight, pGroup->pFirstRecord, NULL);
        x += 2 * R;
        x += nSide;
        c->GroupLabelOut(pDC, Lp, Hb - nFontHeight, pGroup->achLabel, 2 * R);
    }
    pDC->SelectObject(pOldPen);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

// pFirst is the group's count node. Only records with a value above 0 get a slice: a value of
// 0 would make GDI draw a whole ellipse, and a group with nothing above 0 has no shares (its
// pie is an empty outline and every label reads 0.0). pFrame is the print's frame, or null on
// the screen, where the labels are in display form and become the records' hit areas.
void CCPieChart::DrawSlices(CDC* pDC, CCRect rPie, int R, int nRy, int nLabelGap, int nWall,
                            int nTextHeight, CCRecordNode* pFirst, CCChartPrintFrame* pFrame)
{
    CCChart* c = pChart;
    std::vector<int> anAttribs(pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
    // Summed in double, without overflow: values past the float range still share, and so do
    // values whose plain sum overflows (two of 1e308 had shares of 0 and no slices). A share
    // that is no number (an infinite value) is none.
    std::vector<double> adValues;
    CCScaledSum sum;
    CCRecordNode* pLastShare = NULL;
    for (CCRecordNode* pRec = pFirst ? pFirst->pNext : NULL; pRec; pRec = pRec->pNext) {
        DWORD dwColor;
        double v = pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
        adValues.push_back(v);
        if (v > 0.0) {
            sum.Add(v);
            pLastShare = pRec;
        }
    }
    CPoint C(rPie.left + R, rPie.bottom - nRy);
    if (!pLastShare) {
        HGDIOBJ hOldBrush = pDC->SelectObject(GetStockObject(NULL_BRUSH));
        pDC->Ellipse(&rPie);
        pDC->SelectObject(hOldBrush);
    }
    // Angles run counterclockwise from the right, y up, from the slices' running total (turning
    // integer points slice by slice drifts over thousands of slices). The pie's radial points
    // lie far out, so that slices of different angles never share a point: GDI would draw a
    // whole ellipse for them.
    const double kTurn = 6.283185307179586;
    const double dFar = 1 << 20;
    auto Radial = [&](double t) {
        return CPoint(C.x + (int)lround(dFar * cos(t)), C.y - (int)lround(dFar * sin(t)));
    };
    // Labels are written after every slice and wall, which would cover them in part.
    struct ShareLabel {
        CRect rc;
        std::string strText;
        float fShare;
        CCRecordNode* pRec;
    };
    std::vector<ShareLabel> labels;
    double t0 = 0.0;
    size_t k = 0;
    for (CCRecordNode* pRec = pFirst ? pFirst->pNext : NULL; pRec; pRec = pRec->pNext, k++) {
        float f = adValues[k] > 0.0 ? (float)sum.Share(adValues[k]) : 0.0f;
        if (!(f > 0.0f))
            f = 0.0f;
        double a = f * kTurn;
        double t1 = pRec == pLastShare ? kTurn : t0 + a;
        if (f > 0.0f) {
            if (nWall > 0)
                DrawWall(pDC, rPie, t0, t1, nWall, ShadeColor(pRec->dwColor, -40));
            CPoint ps = Radial(t0), pe = Radial(t1);
            if (ps != pe || t1 - t0 > 3.0) {
                CBrush brush(pRec->dwColor);
                CBrush* pOldBrush = pDC->SelectObject(&brush);
                pDC->Pie(&rPie, ps, pe);
                pDC->SelectObject(pOldBrush);
            }
        }
        // The label stands out from the middle of its slice, by the gap beyond the ellipse (and
        // the wall below it), moved up or down by half its height as it lies above or below.
        double tm = t0 + a / 2, u = ParamOfAngle(tm, R, nRy);
        double dx = cos(u), dy = sin(u);
        CPoint P(C.x + (int)lround((R + nLabelGap) * dx), C.y - (int)lround((nRy + nLabelGap) * dy));
        if (dy < 0)
            P.y += nWall;
        char achShare[64], achView[192];
        FormatChartValue(f * 100.0f, achShare, sizeof(achShare));
        CSize sz;
        if (pFrame) {
            pFrame->NumberText(achShare, achView, sizeof(achView));
            sz = pFrame->Measure(achView);
        } else {
            // As TextOut draws it: the font manager's measure leaves out the glyphs' overhangs,
            // and right to left the figure's ink reached past its box.
            c->GetDisplayText(achShare, achView, sizeof(achView), 1);
            sz = c->MeasureText(achView);
            sz.cx = DrawnWidth(pDC, achView);
        }
        P.y -= (int)lround(nTextHeight / 2.0 * (1.0 + dy));
        P.x -= (int)lround(sz.cx * (1.0 - dx) / 2.0);
        labels.push_back({CRect(P, sz), achView, f, pRec});
        t0 = t1;
    }
    // The largest shares are labelled first; a label that would meet one kept before it, or
    // stand within two pixels beside it (two figures read as one), is left out, and so has no
    // hit area. Tiny slices' labels piled over one another; an ordinary pie's stand apart.
    std::vector<size_t> order(labels.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].fShare > labels[b].fShare; });
    std::vector<CRect> kept;
    std::vector<bool> abWrite(labels.size(), false);
    for (size_t i : order) {
        CRect r = labels[i].rc;
        r.InflateRect(2, 0);
        bool bMeets = false;
        for (size_t j = 0; j < kept.size() && !bMeets; j++)
            bMeets = kept[j].left < r.right && r.left < kept[j].right && kept[j].top < r.bottom &&
                     r.top < kept[j].bottom;
        if (!bMeets) {
            kept.push_back(labels[i].rc);
            abWrite[i] = true;
        }
    }
    for (size_t i = 0; i < labels.size(); i++) {
        const ShareLabel& l = labels[i];
        if (!pFrame)
            l.pRec->rArea = abWrite[i] ? CCRect(l.rc.left, l.rc.top, l.rc.right, l.rc.bottom)
                                       : CCRect(0, 0, 0, 0);
        if (abWrite[i])
            pDC->TextOut(l.rc.left, l.rc.top, l.strText.c_str(), (int)l.strText.size());
    }
}

// The ellipse's parameter of the point its radius at angle t reaches (rx, ry the radii).
double CCPieChart::ParamOfAngle(double t, double rx, double ry)
{
    const double kPi = 3.141592653589793;
    if (!(rx > 0 && ry > 0))
        return t;
    double turns = 2 * kPi * floor((t + kPi) / (2 * kPi)), r = t - turns;
    // The parameter lies in the angle's own quadrant; rounding at -pi must not move it a turn.
    double u = atan2(sin(r) * rx, cos(r) * ry);
    if (u > r + kPi / 2)
        u -= 2 * kPi;
    else if (u < r - kPi / 2)
        u += 2 * kPi;
    return u + turns;
}

// The wall below the front edge of the slice from angle t0 to t1: one polygon for each part of
// the slice on the front half, its points about two pixels apart along the edge, so the work
// follows the slice's arc, not the whole ellipse.
void CCPieChart::DrawWall(CDC* pDC, const CCRect& rPie, double t0, double t1, int nWall, COLORREF clr)
{
    const double kPi = 3.141592653589793;
    double cx = (rPie.left + rPie.right - 1) / 2.0, cy = (rPie.top + rPie.bottom - 1) / 2.0;
    double rx = (rPie.right - rPie.left - 1) / 2.0, ry = (rPie.bottom - rPie.top - 1) / 2.0;
    if (rx < 0 || ry < 0)
        return;
    double u0 = ParamOfAngle(t0, rx, ry), u1 = ParamOfAngle(t1, rx, ry);
    CBrush brush(clr);
    CPen pen(PS_SOLID, 0, clr);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    std::vector<POINT> pts;
    // The front half is where the sine is negative: from pi to 2 pi, a turn either way.
    for (int turn = -1; turn <= 1; turn++) {
        double a = std::max(u0, kPi + 2 * kPi * turn), b = std::min(u1, 2 * kPi + 2 * kPi * turn);
        if (b <= a)
            continue;
        int n = 2 + (int)((b - a) * std::max(rx, ry) / 2.0);
        pts.resize(2 * (size_t)n);
        for (int i = 0; i < n; i++) {
            double u = a + (b - a) * i / (n - 1);
            LONG x = lround(cx + rx * cos(u)), y = lround(cy - ry * sin(u));
            pts[i] = {x, y};
            pts[2 * (size_t)n - 1 - i] = {x, y + nWall};
        }
        pDC->Polygon(pts.data(), (int)pts.size());
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

int CCPieChart::Create(CCChart* pOwner, const CCRect&)
{
    BindRenderer(this, pOwner);
    {
        CClientDC dc(pChart);
        if (!LayOutThinning(this, &dc, [](CCPieChart*) { return 0; }))
            return -1;
    }
    SetUpRendererBar(this, FALSE);
    return 0;
}

void CCPieChart::Init()
{
    InitRenderer(this);
}

void CCPieChart::Paint()
{
    CClientDC dc(pChart);
    pChart->PaintBackground(&dc, rClient);
    pChart->DrawFrame();
    Blit(&dc);
}

void CCPieChart::Blit(CDC* pDC)
{
    if (!pBitmap || !pBitmap->m_hObject)
        return;
    CCChart* c = pChart;
    int P = c->nScrollPos;
    CCSelectedBitmap mem(pDC, pBitmap);
    CDC& dcMem = mem.dc;
    if (!c->pBackImage)
        pDC->BitBlt(rInner.left - rClient.left, c->nBorder, rInner.Width(), abs(rInner.Height()),
                    &dcMem, P, 0, SRCCOPY);
    else
        c->DrawOver(pDC, rInner, &dcMem, CCRect(P, 0, P + rInner.Width(), rInner.Height()), 0);
}

int CCPieChart::GetMaxScroll()
{
    return nTotal - rInner.Width();
}

void CCPieChart::Scroll(int nDelta)
{
    ScrollRenderer(this, nDelta, FALSE);
}

int CCPieChart::OnScrollBar(UINT nCode, LPARAM lBar)
{
    return ScrollRendererByCode(this, nCode, lBar, FALSE, rInner.Width());
}

// The radius never falls below 1, however far a drag goes.
void CCPieChart::Zoom(int nDelta)
{
    int nMax = GetMaxRadius();
    int R = pChart->nBarThickness + nDelta < nMax ? pChart->nBarThickness + nDelta : nMax;
    if (R < 1)
        R = 1;
    int nOldRadiusY = nRadiusY;
    nRadiusY = GetRadiusY(R);
    if (!ZoomRenderer(this, R, FALSE, FALSE))
        nRadiusY = nOldRadiusY;
}

BOOL CCPieChart::HitTest(int x, int y, char* pszHint)
{
    int xb = x - rInner.left;
    if (xb < 0)
        return FALSE;
    xb += pChart->nScrollPos;
    CCRecordNode* pRec = CCGroup::FindRecordAt(pTree, xb, y - rInner.top);
    if (!pRec)
        return FALSE;
    strcpy(pszHint, pRec->achText);
    return TRUE;
}
