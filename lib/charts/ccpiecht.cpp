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
    int e = (abs(rInner.Height()) - 3 * nFontHeight - 2 * nGap) / 2;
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
    sprintf(achLabel, "%5.1f", 888.8);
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
        int Bp = Hb - (nGap + 2 * nFontHeight);
        DrawSlices(pDC, CCRect(Lp, Bp - 2 * nRadiusY, Lp + 2 * R, Bp), R, nRadiusY, nGap,
                   nThickness, nFontHeight, pGroup->pFirstRecord, NULL);
        x += 2 * R;
        x += nSide;
        char achLabel[260];
        strcpy(achLabel, pGroup->achLabel);
        int nOffset = c->FitText(achLabel, 2 * R);
        pDC->TextOut(Lp + nOffset, Hb - nFontHeight, achLabel, (int)strlen(achLabel));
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
    std::vector<float> afValues;
    float fSum = 0.0f;
    CCRecordNode* pLastShare = NULL;
    for (CCRecordNode* pRec = pFirst ? pFirst->pNext : NULL; pRec; pRec = pRec->pNext) {
        DWORD dwColor;
        float v = (float)pData->GetRecord(pRec->nRecord, &dwColor, anAttribs.data());
        afValues.push_back(v);
        if (v > 0.0f) {
            fSum += v;
            pLastShare = pRec;
        }
    }
    CPoint C(rPie.left + R, rPie.bottom - nRy);
    if (!pLastShare) {
        HGDIOBJ hOldBrush = pDC->SelectObject(GetStockObject(NULL_BRUSH));
        pDC->Ellipse(&rPie);
        pDC->SelectObject(hOldBrush);
    }
    POINT S = {R, 0}, Ls = {R + nLabelGap, 0};
    size_t k = 0;
    for (CCRecordNode* pRec = pFirst ? pFirst->pNext : NULL; pRec; pRec = pRec->pNext, k++) {
        float f = afValues[k] > 0.0f && fSum > 0.0f ? afValues[k] / fSum : 0.0f;
        float a = f * 6.283185307f;
        POINT E, Le;
        if (pRec != pLastShare) {
            Rotate(S.x, S.y, &E, -a);
            Rotate(Ls.x, Ls.y, &Le, -a);
        } else {
            E.x = R;
            E.y = 0;
            Le.x = R;
            Le.y = 0;
        }
        POINT M;
        Rotate(Ls.x, Ls.y, &M, -a / 2);
        BOOL bLeft = M.x < 0;
        CPoint P(M.x, M.y < 0 ? M.y + nWall : M.y);
        P += C;
        if (f > 0.0f) {
            if (nWall > 0) {
                BOOL bWall = TRUE;
                POINT p1 = S, p2 = E;
                if (S.y > 0 && E.y >= 0) {
                } else if (S.y > 0 && E.y < 0) {
                    p2.x = R;
                    p2.y = 0;
                } else if (S.y <= 0 && E.y >= 0) {
                    p1.x = -R;
                    p1.y = 0;
                } else {
                    bWall = FALSE;
                }
                if (bWall) {
                    COLORREF clrWall = ShadeColor(pRec->dwColor, -40);
                    CBrush brush(clrWall);
                    CPen penWall(PS_SOLID, 0, clrWall);
                    CBrush* pOldBrush = pDC->SelectObject(&brush);
                    CPen* pOldPen = pDC->SelectObject(&penWall);
                    for (int i = 1; i <= nWall; i++) {
                        CCRect rArc = rPie;
                        rArc.OffsetRect(0, i);
                        pDC->Arc(&rArc, CPoint(p1.x + C.x, p1.y + C.y + i),
                                 CPoint(p2.x + C.x, p2.y + C.y + i));
                    }
                    pDC->SelectObject(pOldBrush);
                    pDC->SelectObject(pOldPen);
                }
            }
            CBrush brush(pRec->dwColor);
            CBrush* pOldBrush = pDC->SelectObject(&brush);
            pDC->Pie(&rPie, CPoint(S.x + C.x, S.y + C.y), CPoint(E.x + C.x, E.y + C.y));
            pDC->SelectObject(pOldBrush);
            S = E;
            Ls = Le;
        }
        char achShare[64], achView[192];
        sprintf(achShare, "%5.1f", f * 100.0f);
        CSize sz;
        if (pFrame) {
            pFrame->NumberText(achShare, achView, sizeof(achView));
            sz = pFrame->Measure(achView);
        } else {
            c->GetDisplayText(achShare, achView, sizeof(achView), 1);
            sz = c->MeasureText(achView);
        }
        P.y -= nTextHeight / 2;
        if (bLeft)
            P.x -= nLabelGap / 2 + sz.cx;
        pDC->TextOut(P.x, P.y, achView, (int)strlen(achView));
        if (!pFrame)
            pRec->rArea = CCRect(P.x, P.y, P.x + sz.cx, P.y + sz.cy);
    }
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
    pTree = pChart->GetGroup() ? pChart->GetGroup()->GetTree() : NULL;
    CalcLayout();
    Zoom(0);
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
