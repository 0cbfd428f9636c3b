// ccimgscr.cpp - the skinned scroll bar.
#include "ccimgscr.h"
#include "ccscritm.h"
#include "ccimgprt.h"
#include "ccmsg.h"

BEGIN_MESSAGE_MAP(CCImgScrollBar, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCImgScrollBar::CCImgScrollBar(WORD nArrowLength, CCImagePart* pTrackImage,
                               CCImagePart* pThumbImage, BOOL bHorizontal, int nMinimum,
                               int nMaximum, int nPageStep, int)
    : CCSuperScrollBar(nMinimum, nMaximum, nPageStep), bFirstRepeat(FALSE),
      bHorz(bHorizontal), bTimer(FALSE), pTrack(pTrackImage), pThumb(pThumbImage), nPart(0),
      pItem(NULL), ptMouse(0, 0), rcWnd(0, 0, 0, 0), rcEndArrow(0, 0, 0, 0),
      rcThumb(0, 0, 0, 0), rcStartArrow(0, 0, 0, 0), nArrowLen(nArrowLength), nTrackStart(0),
      nTrackEnd(0), nThumbHeight(0), nThumbWidth(0)
{
}

CCImgScrollBar::~CCImgScrollBar()
{
    DestroyWindow();
}

BOOL CCImgScrollBar::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCImgScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // The bar never takes the focus, so it stays out of the Tab order.
    return CWnd::Create(NULL, "CCImgScrollBar", (dwStyle & ~WS_TABSTOP) | WS_CHILD | WS_VISIBLE,
                        rect, pParent, nID);
}

int CCImgScrollBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    GetWindowRect(&rcWnd);
    RecalcLayout(TRUE);
    bCreated = TRUE;
    return 0;
}

void CCImgScrollBar::Enable(BOOL bEnable)
{
    if (bEnable)
        ModifyStyle(WS_DISABLED, 0);
    else
        ModifyStyle(0, WS_DISABLED);
}

void CCImgScrollBar::RecalcLayout(BOOL bResetRange)
{
    if (!pTrack)
        return;
    int cx = rcWnd.Width(), cy = rcWnd.Height();
    if (bHorz)
        rcThumb.SetRect(0, 0, nArrowLen - 1, cy);
    else
        rcThumb.SetRect(0, 0, cx, nArrowLen - 1);
    nThumbWidth = pThumb ? (WORD)pThumb->GetWidth() : 0;
    nThumbHeight = pThumb ? (WORD)pThumb->GetHeight() : 0;
    int nThumb = bHorz ? nThumbWidth : nThumbHeight;
    int nLength = bHorz ? cx : cy;
    int nStart = nArrowLen + nThumb / 2;
    int nEnd = nLength - nArrowLen - nThumb / 2;
    // A bar too short for its arrows and thumb has no track to move on: it scrolls nothing
    // (the two ends are equal) instead of dividing by zero or a negative length.
    if (nEnd < nStart)
        nEnd = nStart;
    nTrackStart = (WORD)nStart;
    nTrackEnd = (WORD)nEnd;
    if (bResetRange)
        SetRange(nMin, nMax, TRUE);
    rcStartArrow.SetRect(0, 0, cx, cy);
    rcEndArrow.SetRect(0, 0, cx, cy);
    if (bHorz) {
        rcStartArrow.right = rcStartArrow.left + nArrowLen;
        rcEndArrow.left = rcEndArrow.right - nArrowLen;
    } else {
        rcStartArrow.bottom = rcStartArrow.top + nArrowLen;
        rcEndArrow.top = rcEndArrow.bottom - nArrowLen;
    }
}

int CCImgScrollBar::PosToPixel(int nPosition) const
{
    if (nMax <= nMin)
        return nTrackStart;
    return (int)(nTrackStart + (double)(nPosition - nMin) / ((double)nMax - nMin)
                                   * (nTrackEnd - nTrackStart));
}

int CCImgScrollBar::PixelToPos(int nPixel) const
{
    if (nTrackEnd == nTrackStart)
        return nMin;
    return (int)((double)(nPixel - nTrackStart) / (nTrackEnd - nTrackStart)
                 * ((double)nMax - nMin) + nMin);
}

BOOL CCImgScrollBar::OnArrow(CPoint pt) const
{
    return rcStartArrow.PtInRect(pt) || rcEndArrow.PtInRect(pt);
}

BOOL CCImgScrollBar::OnThumb(CPoint pt) const
{
    return pt.x >= rcThumb.left && pt.x <= rcThumb.right && pt.y >= rcThumb.top
        && pt.y <= rcThumb.bottom;
}

void CCImgScrollBar::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    rcWnd.SetRect(x, y, x + nWidth, y + nHeight);
    CWnd::MoveWindow(x, y, nWidth, nHeight, bRepaint);
    RecalcLayout(TRUE);
}

void CCImgScrollBar::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

void CCImgScrollBar::Invalidate(BOOL)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    PaintThumb(&dc);
}

void CCImgScrollBar::SetImages(CCImagePart* pTrackImage, CCImagePart* pThumbImage)
{
    if (pTrackImage)
        pTrack = pTrackImage;
    if (pThumbImage)
        pThumb = pThumbImage;
    RecalcLayout(FALSE);
    Invalidate(FALSE);
}

void CCImgScrollBar::SetPos(int nPosition, BOOL bRedraw, BOOL bNotify)
{
    nPos = nPosition < nMin ? nMin : nPosition > nMax ? nMax : nPosition;
    Invalidate(bRedraw);
    if (bNotify)
        Notify(SB_THUMBPOSITION);
}

void CCImgScrollBar::SetRange(int nMinimum, int nMaximum, BOOL bReset)
{
    if (nMaximum < nMinimum)
        nMaximum = nMinimum;
    nMin = nMinimum;
    nMax = nMaximum;
    if (bReset || nPos > nMax)
        nPos = nMin;
    Invalidate(FALSE);
}

void CCImgScrollBar::PostKeyDown(UINT nVirtKey, UINT, UINT)
{
    switch (nVirtKey) {
    case VK_PRIOR: OnScroll(SB_PAGEUP, nTrackStart); break;
    case VK_NEXT:  OnScroll(SB_PAGEDOWN, nTrackEnd); break;
    case VK_END:   OnScroll(SB_BOTTOM, 0); break;
    case VK_HOME:  OnScroll(SB_TOP, 0); break;
    case VK_UP:    OnScroll(SB_LINEUP, 0); break;
    case VK_DOWN:  OnScroll(SB_LINEDOWN, 0); break;
    default:       break;
    }
}

void CCImgScrollBar::Notify(UINT nCode)
{
    nPos = nPos < nMin ? nMin : nPos > nMax ? nMax : nPos;
    if (pItem)
        pItem->Inform(nCode);
    else
        InformListeners(nCode);
    Invalidate(FALSE);
}

void CCImgScrollBar::OnScroll(UINT nCode, int nArg)
{
    if (IsRangeEmpty())
        return;
    int nOld = nPos;
    switch (nCode) {
    case SB_LINEUP:
        if (nPos > nMin)
            nPos--;
        break;
    case SB_LINEDOWN:
        if (nPos < nMax)
            nPos++;
        break;
    case SB_PAGEUP: {
        int nTarget = PixelToPos(nArg);
        if (nPos > nTarget)
            nPos = nPos - nPage < nTarget ? nTarget : nPos - nPage;
        break;
    }
    case SB_PAGEDOWN: {
        int nTarget = PixelToPos(nArg);
        if (nPos < nTarget)
            nPos = nPos + nPage > nTarget ? nTarget : nPos + nPage;
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (nArg < nTrackStart)
            nArg = nTrackStart;
        if (nArg > nTrackEnd)
            nArg = nTrackEnd;
        nPos = PixelToPos(nArg);
        break;
    case SB_TOP:
        nPos = nMin;
        Notify(nCode);
        return;
    case SB_BOTTOM:
        nPos = nMax;
        Notify(nCode);
        return;
    default:
        Notify(nCode);
        return;
    }
    if (nPos != nOld)
        Notify(nCode);
}

void CCImgScrollBar::PaintThumb(CDC* pDC)
{
    if (!pTrack)
        return;
    pTrack->DrawRect(pDC->GetSafeHdc(), CCRect(rcThumb), (short)rcThumb.left,
                     (short)rcThumb.top, SRCCOPY, 0);
    if (nMax <= nMin || !pThumb)
        return;
    int c = PosToPixel(nPos);
    int cx = rcWnd.Width(), cy = rcWnd.Height();
    int nLeft, nTop;
    if (bHorz) {
        nLeft = c - nThumbWidth / 2;
        nTop = cy / 2 - nThumbHeight / 2;
    } else {
        nLeft = cx / 2 - nThumbWidth / 2;
        nTop = c - nThumbHeight / 2;
    }
    rcThumb.SetRect(nLeft, nTop, nLeft + nThumbWidth - 1, nTop + nThumbHeight - 1);
    pThumb->DrawRect(pDC->GetSafeHdc(), CCRect(rcThumb), 0, 0, SRCCOPY, 0);
}

BOOL CCImgScrollBar::OnEraseBkgnd(CDC* pDC)
{
    if (pTrack)
        pTrack->Draw(pDC->GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    return TRUE;
}

void CCImgScrollBar::OnPaint()
{
    Default();
    CClientDC dc(this);
    PaintThumb(&dc);
}

void CCImgScrollBar::StartRepeat()
{
    SetTimer(kRepeatTimer, 500, NULL);
    bTimer = TRUE;
    bFirstRepeat = TRUE;
    SetCapture();
}

void CCImgScrollBar::OnLButtonDown(UINT, CPoint point)
{
    if (IsRangeEmpty())
        return;
    ptMouse = point;
    if (rcStartArrow.PtInRect(point)) {
        nPart = 8;
        OnScroll(SB_LINEUP, 0);
        StartRepeat();
    } else if (rcEndArrow.PtInRect(point)) {
        nPart = 1;
        OnScroll(SB_LINEDOWN, 0);
        StartRepeat();
    } else if (OnThumb(point)) {
        nPart = 7;
        OnScroll(SB_THUMBTRACK, Along(point));
        SetCapture();
    } else {
        StartRepeat();
        if (Along(point) < PosToPixel(nPos)) {
            nPart = 5;
            OnScroll(SB_PAGEUP, Along(point));
        } else {
            nPart = 3;
            OnScroll(SB_PAGEDOWN, Along(point));
        }
    }
}

// Arrows clicked quickly step once a click.
void CCImgScrollBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}

void CCImgScrollBar::OnMouseMove(UINT, CPoint point)
{
    if (IsRangeEmpty())
        return;
    ptMouse = point;
    int nCentre = PosToPixel(nPos);
    BOOL bBlocked = OnArrow(point) || OnThumb(point);
    switch (nPart) {
    case 1: if (!rcEndArrow.PtInRect(point)) nPart = 2; break;
    case 2: if (rcEndArrow.PtInRect(point)) nPart = 1; break;
    case 8: if (!rcStartArrow.PtInRect(point)) nPart = 9; break;
    case 9: if (rcStartArrow.PtInRect(point)) nPart = 8; break;
    case 3: if (bBlocked || Along(point) < nCentre) nPart = 4; break;
    case 4: if (!bBlocked && Along(point) > nCentre) nPart = 3; break;
    case 5: if (bBlocked || Along(point) > nCentre) nPart = 6; break;
    case 6: if (!bBlocked && Along(point) < nCentre) nPart = 5; break;
    case 7: OnScroll(SB_THUMBTRACK, Along(point)); break;
    default: break;
    }
}

void CCImgScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    if (bFirstRepeat) {
        bFirstRepeat = FALSE;
        SetTimer(kRepeatTimer, 1, NULL);
    }
    switch (nPart) {
    case 1: OnScroll(SB_LINEDOWN, 0); break;
    case 8: OnScroll(SB_LINEUP, 0); break;
    case 3: OnScroll(SB_PAGEDOWN, Along(ptMouse)); break;
    case 5: OnScroll(SB_PAGEUP, Along(ptMouse)); break;
    default: break;
    }
}

void CCImgScrollBar::OnLButtonUp(UINT, CPoint)
{
    if (bTimer) {
        KillTimer(kRepeatTimer);
        bTimer = FALSE;
    }
    bFirstRepeat = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    if (nPart == 7)
        OnScroll(SB_ENDSCROLL, 0);
    nPart = 0;
}

LRESULT CCImgScrollBar::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCScrollItemData*)lParam;
    pTrack = pItem->pTrack;
    pThumb = pItem->pThumb;
    bHorz = pItem->bHorz != 0;
    nArrowLen = pItem->nArrowLen;
    bFirstRepeat = FALSE;
    nPart = 0;
    bTimer = FALSE;
    SetRange(pItem->nMin, pItem->nMax, TRUE);
    SetLineStep(pItem->nLineStep);
    SetPageStep(pItem->nPage);
    SetPos(pItem->nPos, TRUE, FALSE);
    rcWnd = pItem->rc;
    RecalcLayout(FALSE);
    CWnd::MoveWindow(&pItem->rc, TRUE);
    return 0;
}

LRESULT CCImgScrollBar::OnDetach(WPARAM, LPARAM lParam)
{
    CCScrollItemData* pData = lParam ? (CCScrollItemData*)lParam : pItem;
    if (pData)
        pData->nPos = nPos;
    pItem = NULL;
    return 0;
}
