// ccmap.cpp - the image map.
#include "ccmap.h"
#include "ccmapitm.h"
#include "ccscritm.h"
#include "ccsprscr.h"
#include "cctoltip.h"
#include "ccimage.h"
#include "ccsprlng.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccinform.h"

namespace {
const int kPageStep = 5;
}

BEGIN_MESSAGE_MAP(CCMap, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCMap::CCMap()
    : bCaptured(FALSE), bAcceptScroll(TRUE), bRegionCursorShown(FALSE), bPanning(FALSE),
      bShowImage(FALSE), bItemRegions(TRUE), parRegions(NULL), pBitmap(NULL),
      nFrameStyle(kFrameNone), clrBack(clrWhite), nRebuild(2), nLang(2), pImage(NULL),
      rcView(0, 0, 0, 0), pHScroll(NULL), pVScroll(NULL), pToolTip(NULL), pItem(NULL),
      ptLast(0, 0), nHOffset(0), nVOffset(0), nInformCount(0), nRegionCount(0),
      hRegionCursor(NULL), hCurCursor(NULL), hPanCursor(NULL)
{
    memset(&fiFont, 0, sizeof(fiFont));
    arInformData.SetSize(0, 3);
}

CCMap::CCMap(CCImage* pPicture, CCSuperScrollBar* pHBar, CCSuperScrollBar* pVBar, short nFontNo,
             int nLanguage, short)
    : CCMap()
{
    bItemRegions = FALSE;
    bShowImage = TRUE;
    pImage = pPicture;
    pHScroll = pHBar;
    pVScroll = pVBar;
    nLang = nLanguage;
    parRegions = new CArray<CCRect, CCRect&>;
    pToolTip = CCToolTip::NewControlTip(FALSE);
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiFont, true, nLanguage);
}

CCMap::~CCMap()
{
    if (m_hWnd)
        DestroyWindow();
    if (!bItemRegions) {
        delete parRegions;
        delete pToolTip;
    }
    delete pBitmap;
}

BOOL CCMap::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCMap::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, "CCMap", dwStyle, rect, pParent, nID);
}

int CCMap::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!bItemRegions) {
        if (pHScroll)
            pHScroll->AddInformWnd(this);
        if (pVScroll)
            pVScroll->AddInformWnd(this);
        pToolTip->Create(this);
    }
    return 0;
}

BOOL CCMap::PreTranslateMessage(MSG* pMsg)
{
    if (pToolTip)
        pToolTip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- geometry --------------------------------------------------------------------------------

int CCMap::PictureWidth()
{
    return pImage ? pImage->GetWidth() : 0;
}

int CCMap::PictureHeight()
{
    return pImage ? pImage->GetHeight() : 0;
}

CSize CCMap::ClientSize()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    return rc.Size();
}

CSize CCMap::ViewSize()
{
    CSize szClient = ClientSize();
    return CSize(std::max(PictureWidth() - 1, (int)szClient.cx),
                 std::max(PictureHeight() - 1, (int)szClient.cy));
}

CPoint CCMap::ClientToView(CPoint pt)
{
    CSize szView = ViewSize(), szClient = ClientSize();
    return CPoint(pt.x + szView.cx - szClient.cx - nHOffset, pt.y + nVOffset);
}

int CCMap::HitTest(int x, int y)
{
    if (!parRegions)
        return -1;
    CPoint pt = ClientToView(CPoint(x, y));
    for (int i = 0; i < nRegionCount && i < parRegions->GetSize(); i++)
        if ((*parRegions)[i].PtInRect(pt))
            return i;
    return -1;
}

void CCMap::BarRange(CCSuperScrollBar* pBar, int nLimit, int* pnMin, int* pnMax)
{
    *pnMin = 0;
    *pnMax = nLimit > 0 ? nLimit : 0;
    if (pBar)
        pBar->GetRange(pnMin, pnMax);
}

// ---- building the map ------------------------------------------------------------------------

BOOL CCMap::AddRegion(const CCRect& rcRegion, LPCSTR lpszTip)
{
    if (!parRegions)
        return FALSE;
    CCRect rc(rcRegion);
    parRegions->Add(rc);
    nRegionCount++;
    if (pToolTip)
        pToolTip->AddTool(NULL, lpszTip, &rc, nRegionCount);
    return TRUE;
}

void CCMap::SetImage(CCImage* pPicture)
{
    pImage = pPicture;
    if (!bItemRegions) {
        for (int i = 1; i <= nRegionCount; i++)
            pToolTip->DelTool(NULL, i);
        parRegions->RemoveAll();
    }
    nHOffset = nVOffset = 0;
    nRegionCount = 0;
    UpdateScrollBars();
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CCMap::ShowImage(BOOL bShow)
{
    bShowImage = bShow;
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

BOOL CCMap::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    AddListener(arInformData, nInformCount, pWnd, wMask);
    return TRUE;
}

void CCMap::Inform(WORD nEvent)
{
    if (pItem) {
        pItem->Inform(nEvent);
        return;
    }
    SendToMasked(arInformData, nInformCount, CCM_MAPEVENT, nEvent, (LPARAM)this);
}

// ---- drawing ---------------------------------------------------------------------------------

void CCMap::DrawMap(CDC* pDC)
{
    CSize szClient = ClientSize(), szView = ViewSize();
    int W = szClient.cx, H = szClient.cy, PW = PictureWidth(), PH = PictureHeight();
    CBrush brBack((COLORREF)clrBack);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    CFont* pOldFont = NULL;
    CFont* pOldMemFont = NULL;
    if (fiFont.pFont) {
        pOldFont = pDC->SelectObject(fiFont.pFont);
        pOldMemFont = dcMem.SelectObject(fiFont.pFont);
    }
    pDC->SetBkMode(TRANSPARENT);
    dcMem.SetBkMode(TRANSPARENT);
    CBitmap* pOldBitmap;
    if (nRebuild == 2 || !pBitmap) {
        rcView.SetRect(0, 0, szView.cx, szView.cy);
        delete pBitmap;
        pBitmap = new CBitmap;
        pBitmap->CreateDiscardableBitmap(pDC, szView.cx, szView.cy);
        pOldBitmap = dcMem.SelectObject(pBitmap);
        int x0 = W < PW - 1 ? 0 : (W - PW + 1) / 2;
        int y0 = H < PH - 1 ? 0 : (H - PH + 1) / 2;
        if (x0 || y0)
            dcMem.FillRect(&rcView, &brBack);
        if (pImage)
            pImage->Draw(dcMem.GetSafeHdc(), (short)x0, (short)y0, 0, 0, 0, 0, SRCCOPY, 0);
        // The frame lives in the view around the part that shows.
        CCRect rcFrame(szView.cx - W - nHOffset, nVOffset + 1, szView.cx - nHOffset - 1,
                       nVOffset + H - 1);
        if (nFrameStyle == kFrameBlack) {
            Draw3dFrame(&dcMem, rcFrame, clrBlack, clrBlack);
        } else if (nFrameStyle == kFrameSunken) {
            Draw3dFrame(&dcMem, rcFrame, clrGray, clrWhite);
            Draw3dFrame(&dcMem, rcFrame.GetInflated(-1, -1), clrBlack, clrLightGray);
        }
    } else {
        pOldBitmap = dcMem.SelectObject(pBitmap);
    }
    pDC->BitBlt(0, 0, W, H, &dcMem, std::max(0, (int)(szView.cx - W - nHOffset)), nVOffset, SRCCOPY);
    dcMem.SelectObject(pOldBitmap);
    if (pOldMemFont)
        dcMem.SelectObject(pOldMemFont);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CCMap::OnPaint()
{
    Default();
    CClientDC dc(this);
    if (bShowImage) {
        DrawMap(&dc);
    } else {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, clrBack);
    }
    nRebuild = 2;
}

// ---- scrolling -------------------------------------------------------------------------------

void CCMap::UpdateScrollBars()
{
    CSize szClient = ClientSize();
    int W = szClient.cx, H = szClient.cy, PW = PictureWidth(), PH = PictureHeight();
    if (pVScroll) {
        if (H >= PH - 1)
            pVScroll->SetRange(0, 0, TRUE);
        else
            pVScroll->SetRange(0, PH - 1 - H, FALSE);
    }
    if (H >= PH - 1)
        nVOffset = 0;
    if (pHScroll) {
        if (W >= PW - 1)
            pHScroll->SetRange(0, 0, TRUE);
        else
            pHScroll->SetRange(0, PW - 1 - W, FALSE);
    }
    if (W >= PW - 1)
        nHOffset = 0;
    // The map's own setting of its bars comes back as CCM_SCROLL: it must not move it twice.
    bAcceptScroll = FALSE;
    if (pVScroll)
        pVScroll->SetPos(nVOffset, TRUE, TRUE);
    int M = PW - 1 - W;
    if (M > 0) {
        if (nLang == 2 || nHOffset > M)
            nHOffset = (short)M;
        if (pHScroll)
            pHScroll->SetPos(M - nHOffset, TRUE, TRUE);
    }
    bAcceptScroll = TRUE;
}

void CCMap::UpdateToolRects()
{
    if (!pToolTip || !parRegions)
        return;
    CSize szClient = ClientSize(), szView = ViewSize();
    int dx = szView.cx - szClient.cx - nHOffset;
    for (int i = 1; i <= nRegionCount && i <= parRegions->GetSize(); i++) {
        CCRect rc = (*parRegions)[i - 1];
        rc.OffsetRect(-dx, -nVOffset);
        pToolTip->SetToolRect(&rc, NULL, i);
    }
}

void CCMap::Moved()
{
    UpdateToolRects();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCMap::ScrollHorz(UINT nCode)
{
    int nMin, nMax;
    BarRange(pHScroll, PictureWidth() - 1 - ClientSize().cx, &nMin, &nMax);
    nRebuild = nFrameStyle != kFrameNone ? 2 : 0;
    int n = nHOffset;
    switch (nCode) {
    case SB_LINELEFT:      n = std::min(n + 1, nMax); break;
    case SB_LINERIGHT:     n = std::max(n - 1, nMin); break;
    case SB_PAGELEFT:      n = std::min(n + kPageStep, nMax); break;
    case SB_PAGERIGHT:     n = std::max(n - kPageStep, nMin); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:    n = nMax - (pHScroll ? pHScroll->GetPos() : 0); break;
    case SB_LEFT:          n = nMax; break;
    case SB_RIGHT:         n = 0; break;
    default:               return;
    }
    if (n == nHOffset)
        return;
    nHOffset = (short)n;
    Moved();
}

void CCMap::ScrollVert(UINT nCode)
{
    int nMin, nMax;
    BarRange(pVScroll, PictureHeight() - 1 - ClientSize().cy, &nMin, &nMax);
    nRebuild = nFrameStyle != kFrameNone ? 2 : 1;
    int n = nVOffset;
    switch (nCode) {
    case SB_LINEUP:        n = std::max(n - 1, nMin); break;
    case SB_LINEDOWN:      n = std::min(n + 1, nMax); break;
    // Paging moves by as much as the horizontal bar pages.
    case SB_PAGEUP:        n = std::max(n - kPageStep, nMin); break;
    case SB_PAGEDOWN:      n = std::min(n + kPageStep, nMax); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:    n = pVScroll ? pVScroll->GetPos() : 0; break;
    case SB_TOP:           n = 0; break;
    case SB_BOTTOM:        n = nMax; break;
    default:               return;
    }
    if (n == nVOffset)
        return;
    nVOffset = (short)n;
    Moved();
}

LRESULT CCMap::OnScrollMsg(WPARAM wParam, LPARAM lParam)
{
    if (!bAcceptScroll)
        return 0;
    if (pItem) {
        if (lParam && lParam == (LPARAM)pItem->pHScrollItem)
            ScrollHorz((UINT)wParam);
        else if (lParam && lParam == (LPARAM)pItem->pVScrollItem)
            ScrollVert((UINT)wParam);
        return 0;
    }
    if (pHScroll && lParam == (LPARAM)pHScroll)
        ScrollHorz((UINT)wParam);
    else if (pVScroll && lParam == (LPARAM)pVScroll)
        ScrollVert((UINT)wParam);
    return 0;
}

void CCMap::CenterOn(int x, int y)
{
    CSize szClient = ClientSize();
    int W = szClient.cx, H = szClient.cy;
    int nVMax = std::max(0, PictureHeight() - 1 - H);
    int t = y - H / 2;
    nVOffset = (short)(t < 0 ? 0 : t > nVMax ? nVMax : t);
    // A point too near an edge shows that edge, whatever the language.
    int M = std::max(0, PictureWidth() - 1 - W);
    int s = x - W / 2;
    nHOffset = (short)(s < 0 ? M : s > M ? 0 : M - s);
    bAcceptScroll = FALSE;
    if (pHScroll)
        pHScroll->SetPos(M - nHOffset, TRUE, TRUE);
    if (pVScroll)
        pVScroll->SetPos(nVOffset, TRUE, TRUE);
    bAcceptScroll = TRUE;
    Moved();
}

void CCMap::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (bItemRegions && !pItem)
        return;
    nRebuild = 2;
    nHOffset = 0;
    if (pHScroll)
        pHScroll->Invalidate(FALSE);
    if (pVScroll)
        pVScroll->Invalidate(FALSE);
    UpdateScrollBars();
    UpdateToolRects();
}

// ---- mouse -----------------------------------------------------------------------------------

void CCMap::ShowCursorNow(HCURSOR hCursor)
{
    ::SetCursor(hCursor);
    hCurCursor = hCursor;
}

BOOL CCMap::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (hCurCursor) {
        ::SetCursor(hCurCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCMap::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(FALSE);
}

void CCMap::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(FALSE);
}

UINT CCMap::OnGetDlgCode()
{
    return CWnd::OnGetDlgCode() | DLGC_WANTARROWS;
}

void CCMap::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    if (GetFocus() != this && GetParent())
        GetParent()->PostMessage(WM_NEXTDLGCTL, (WPARAM)m_hWnd, TRUE);
    if (HitTest(point.x, point.y) >= 0) {
        Inform(kEventDown);
        Inform(kEventDownToo);
    }
}

void CCMap::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (HitTest(point.x, point.y) >= 0)
        Inform(kEventUp);
}

void CCMap::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    int nMin, nHMax, nVMax;
    BarRange(pHScroll, PictureWidth() - 1 - ClientSize().cx, &nMin, &nHMax);
    BarRange(pVScroll, PictureHeight() - 1 - ClientSize().cy, &nMin, &nVMax);
    if (nHMax < 1 && nVMax == 0)
        return;
    bPanning = TRUE;
    ptLast = point;
    if (hPanCursor)
        ShowCursorNow(hPanCursor);
    SetCapture();
    bCaptured = TRUE;
}

void CCMap::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (bPanning) {
        int nHMin, nHMax, nVMin, nVMax;
        BarRange(pHScroll, PictureWidth() - 1 - ClientSize().cx, &nHMin, &nHMax);
        BarRange(pVScroll, PictureHeight() - 1 - ClientSize().cy, &nVMin, &nVMax);
        // The picture follows the pointer, within the ranges of the bars.
        int h = std::min(std::max(nHOffset + (int)(point.x - ptLast.x), nHMin), nHMax);
        int v = std::min(std::max(nVOffset - (int)(point.y - ptLast.y), nVMin), nVMax);
        nRebuild = nFrameStyle != kFrameNone ? 2 : 0;
        ptLast = point;
        if (h == nHOffset && v == nVOffset)
            return;
        nHOffset = (short)h;
        nVOffset = (short)v;
        bAcceptScroll = FALSE;
        if (pHScroll)
            pHScroll->SetPos(nHMax - nHOffset, TRUE, FALSE);
        if (pVScroll)
            pVScroll->SetPos(nVOffset, TRUE, FALSE);
        bAcceptScroll = TRUE;
        Moved();
        return;
    }
    if (HitTest(point.x, point.y) >= 0) {
        if (!bRegionCursorShown) {
            if (hRegionCursor)
                ShowCursorNow(hRegionCursor);
            bRegionCursorShown = TRUE;
        }
    } else if (bRegionCursorShown) {
        ShowCursorNow(::LoadCursor(NULL, IDC_ARROW));
        hCurCursor = NULL;
        bRegionCursorShown = FALSE;
    }
}

void CCMap::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    bPanning = FALSE;
    if (hPanCursor) {
        if (bRegionCursorShown && hRegionCursor && HitTest(point.x, point.y) >= 0) {
            ShowCursorNow(hRegionCursor);
        } else {
            ShowCursorNow(::LoadCursor(NULL, IDC_ARROW));
            hCurCursor = NULL;
        }
    }
    if (bCaptured) {
        ReleaseCapture();
        bCaptured = FALSE;
    }
}

// ---- form items ------------------------------------------------------------------------------

LRESULT CCMap::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCMapItemData*)lParam;
    CWnd* pHWnd = pItem->pHScrollItem ? pItem->pHScrollItem->GetWnd() : NULL;
    CWnd* pVWnd = pItem->pVScrollItem ? pItem->pVScrollItem->GetWnd() : NULL;
    pHScroll = dynamic_cast<CCSuperScrollBar*>(pHWnd);
    pVScroll = dynamic_cast<CCSuperScrollBar*>(pVWnd);
    pImage = pItem->pImage;
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFont, &fiFont, true, pItem->nLang);
    nLang = pItem->nLang;
    clrBack = pItem->clrBack;
    hRegionCursor = pItem->hRegionCursor;
    hPanCursor = pItem->hPanCursor;
    nHOffset = pItem->nHOffset;
    nVOffset = pItem->nVOffset;
    bShowImage = pItem->bShowImage;
    nFrameStyle = pItem->nFrameStyle;
    parRegions = &pItem->arRegions;
    nRegionCount = pItem->nRegionCount;
    pToolTip = pItem->pToolTip;
    if (pToolTip && !pToolTip->m_hWnd)
        pToolTip->Create(this);
    nRebuild = 2;
    UpdateToolRects();
    bRegionCursorShown = FALSE;
    MoveWindow(&pItem->rc, TRUE);
    UpdateScrollBars();
    bCaptured = FALSE;
    return 0;
}

LRESULT CCMap::OnDetach(WPARAM, LPARAM)
{
    pHScroll = pVScroll = NULL;
    pImage = NULL;
    parRegions = NULL;
    nFrameStyle = kFrameNone;
    if (pItem) {
        pItem->nHOffset = nHOffset;
        pItem->nVOffset = nVOffset;
    }
    if (pToolTip && pToolTip->m_hWnd)
        pToolTip->DestroyWindow();
    pToolTip = NULL;
    if (GetCapture() == this)
        ReleaseCapture();
    return 0;
}
