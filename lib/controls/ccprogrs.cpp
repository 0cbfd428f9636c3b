// ccprogrs.cpp - the library's progress bar.
#include "ccprogrs.h"
#include "ccprgitm.h"
#include "ccimage.h"
#include "ccfntman.h"
#include "ccconvrt.h"
#include "ccutils.h"

#include <stdio.h>

namespace {
const char kPercentCode[] = "\x01";   // the percent sign of the library's font encoding
const int  kBlockGap = 2;
}

BEGIN_MESSAGE_MAP(CCProgress, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCProgress::CCProgress()
    : bHorizontal(TRUE), bSolid(TRUE), bReverse(FALSE), clrBack(clrBlack), clrBar(clrBlack),
      clrText(clrBlack), pBackImage(NULL), pBarImage(NULL), nLabelSide(kNoLabel), pItem(NULL),
      rcLabel(0, 0, 0, 0), rcBar(0, 0, 0, 0), fScale(10.0f), nMargin(0), nThickness(0),
      nLower(0), nPos(0), nPrevPos(0), nStep(100), nUpper(kScale), nLabelHeight(0),
      nLabelWidth(40), nRangeLower(0)
{
    memset(&fiLabel, 0, sizeof(fiLabel));
}

CCProgress::CCProgress(int nSide, int nBarThickness, int nFontNo, CCColor clrTxt,
                       CCColor clrBackground, CCColor clrFill, CCImage* pBackground, int,
                       BOOL bSolidBar, BOOL bReverseFill, BOOL bHorizontalBar)
    : CCProgress()
{
    nLabelSide = nSide;
    nThickness = nBarThickness;
    clrText = clrTxt;
    clrBack = clrBackground;
    clrBar = clrFill;
    pBackImage = pBackground;
    bSolid = bSolidBar;
    bReverse = bReverseFill;
    bHorizontal = bHorizontalBar;
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiLabel, true, 0);
    // A vertical bar's label is as high as its font unless SetLabelSize says otherwise.
    nLabelHeight = fiLabel.nHeight;
}

CCProgress::~CCProgress()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCProgress::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCProgress::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    Layout(rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    CRect rcWnd(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    return CWnd::Create(NULL, "CCProgress", dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rcWnd,
                        pParent, nID);
}

int CCProgress::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

void CCProgress::Layout(int W, int H)
{
    int v = (H - nThickness) / 2;
    int h = (W - nThickness) / 2;
    if (bHorizontal) {
        switch (nLabelSide) {
        case kLabelLeft:
            rcBar.SetRect(nLabelWidth, v, W - nMargin, H - v);
            rcLabel.SetRect(0, 0, nLabelWidth, H);
            break;
        case kLabelRight:
            rcBar.SetRect(nMargin, v, W - nLabelWidth, H - v);
            rcLabel.SetRect(W - nLabelWidth, 0, W, H);
            break;
        default:
            rcBar.SetRect(nMargin, v, W - nMargin, H - v);
            break;
        }
    } else {
        switch (nLabelSide) {
        case kLabelTop:
            rcBar.SetRect(h, nLabelHeight, W - h, H - nMargin);
            rcLabel.SetRect(0, 0, W, nLabelHeight);
            break;
        case kLabelBottom:
            rcBar.SetRect(h, nMargin, W - h, H - nLabelHeight);
            rcLabel.SetRect(0, H - nLabelHeight, W, H);
            break;
        default:
            rcBar.SetRect(h, nMargin, W - h, H - nMargin);
            break;
        }
    }
}

void CCProgress::SetRange(int nLowerBound, int nUpperBound)
{
    // An empty or reversed range has no scale: the old range stays.
    if (nUpperBound <= nLowerBound)
        return;
    fScale = (float)kScale / (float)(nUpperBound - nLowerBound);
    nRangeLower = nLowerBound;
    nLower = 0;
    nUpper = kScale;
    nPos = nPrevPos = 0;
}

int CCProgress::SetPos(int nPosition)
{
    nPrevPos = nPos;
    nPos = Clamp((int)((nPosition - nRangeLower) * fScale));
    DrawBar();
    return nPrevPos;
}

int CCProgress::SetStep(int nNewStep)
{
    int nOld = (int)(nStep / fScale);
    nStep = (int)(nNewStep * fScale);
    return nOld;
}

int CCProgress::StepIt()
{
    nPrevPos = nPos;
    if (nPos < nUpper) {
        nPos = Clamp(nPos + nStep);
        DrawBar();
    } else {
        SetPos(nRangeLower);
    }
    return nPrevPos;
}

int CCProgress::OffsetPos(int nDelta)
{
    nPrevPos = nPos;
    nPos = nPos < nUpper ? Clamp(nPos + (int)(nDelta * fScale)) : nLower;
    DrawBar();
    return nPrevPos;
}

void CCProgress::SetLabelSize(int nSize, int nNewMargin)
{
    nLabelWidth = nLabelHeight = nSize;
    nMargin = nNewMargin;
}

void CCProgress::DrawBar()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    DrawBar(&dc);
}

void CCProgress::FillPart(CDC* pDC, const CCRect& rc, BOOL bFromImage)
{
    if (rc.IsRectEmpty())
        return;
    if (bFromImage && pBarImage)
        pBarImage->DrawRect(pDC->GetSafeHdc(), CCRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1),
                            (short)rc.left, (short)rc.top, SRCCOPY, 0);
    else
        FillRectWithColor(pDC, rc, clrBar);
}

void CCProgress::DrawBar(CDC* pDC)
{
    int nShown = Clamp(nPos);
    BOOL bAlongX = bHorizontal;
    int nLength = bAlongX ? rcBar.Width() : rcBar.Height();
    int nFilled = (int)(nLength * (nShown / 1000.0));
    int nStart = bAlongX ? rcBar.left : rcBar.top;
    int nEnd = bAlongX ? rcBar.right : rcBar.bottom;
    // A part of the bar from a to b along its direction.
    auto Part = [&](int a, int b) {
        return bAlongX ? CCRect(a, rcBar.top, b, rcBar.bottom) : CCRect(rcBar.left, a, rcBar.right, b);
    };

    if (pBackImage)
        pBackImage->Draw(pDC->GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else
        FillRectWithColor(pDC, bReverse ? Part(nStart, nEnd - nFilled) : Part(nStart + nFilled, nEnd),
                          clrBack);

    if (bSolid) {
        FillPart(pDC, bReverse ? Part(nEnd - nFilled, nEnd) : Part(nStart, nStart + nFilled), TRUE);
    } else {
        int nBlock = (bAlongX ? rcBar.Height() : rcBar.Width()) * 3 / 5;
        for (int q = 0; q < nFilled; q += nBlock + kBlockGap) {
            CCRect rc = bReverse ? Part(nEnd - nBlock - q - kBlockGap, nEnd - q - kBlockGap)
                                 : Part(nStart + q + kBlockGap, nStart + q + kBlockGap + nBlock);
            // The last block stops at the bar's end instead of running into the label.
            rc.IntersectRect(&rc, &rcBar);
            FillPart(pDC, rc, FALSE);
        }
    }
    DrawLabel(pDC);
}

void CCProgress::DrawLabel(CDC* pDC)
{
    // A side that does not fit the bar's direction has no label rectangle and no label.
    if (nLabelSide == kNoLabel || rcLabel.IsRectEmpty())
        return;
    char achDigits[16], achShown[48], achText[64];
    sprintf(achDigits, "%d", (Clamp(nPos) - nLower) * 100 / (nUpper - nLower));
    g_Convert.Convert(achDigits, achShown, 52, 0, 0, 0, sizeof(achShown));
    sprintf(achText, "%s%s", achShown, kPercentCode);
    if (pBackImage)
        pBackImage->DrawRect(pDC->GetSafeHdc(),
                             CCRect(rcLabel.left, rcLabel.top, rcLabel.right - 1, rcLabel.bottom - 1),
                             (short)rcLabel.left, (short)rcLabel.top, SRCCOPY, 0);
    else
        FillRectWithColor(pDC, rcLabel, clrBack);
    CFont* pOld = fiLabel.pFont ? pDC->SelectObject(fiLabel.pFont) : NULL;
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(rcLabel.left, rcLabel.top, achText, (int)strlen(achText));
    if (pOld)
        pDC->SelectObject(pOld);
}

void CCProgress::OnPaint()
{
    Default();
    CClientDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (pBackImage)
        pBackImage->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else
        FillRectWithColor(&dc, CCRect(rcClient), clrBack);
    DrawBar(&dc);
}

LRESULT CCProgress::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCProgressItemData*)lParam;
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFont, &fiLabel, true, 0);
    bSolid = pItem->bSolid;
    bReverse = pItem->bReverse;
    bHorizontal = pItem->bHorizontal;
    pBackImage = pItem->pBackImage;
    pBarImage = pItem->pBarImage;
    nThickness = pItem->nThickness;
    clrText = pItem->clrText;
    clrBack = pItem->clrBack;
    clrBar = pItem->clrBar;
    nPos = Clamp(pItem->nPos);
    nLabelSide = pItem->nLabelSide;
    if (pItem->nUpper > pItem->nLower) {
        fScale = (float)kScale / (float)(pItem->nUpper - pItem->nLower);
        nRangeLower = pItem->nLower;
    }
    nStep = (int)(pItem->nStep * fScale);
    nLower = 0;
    nUpper = kScale;
    nLabelWidth = pItem->nLabelWidth;
    nLabelHeight = pItem->nLabelHeight;
    nMargin = pItem->nMargin;
    MoveWindow(&pItem->rc, TRUE);
    Layout(pItem->rc.Width(), pItem->rc.Height());
    DrawBar();
    return 0;
}

LRESULT CCProgress::OnDetach(WPARAM, LPARAM)
{
    if (pItem)
        pItem->nPos = nPos;
    return 0;
}
