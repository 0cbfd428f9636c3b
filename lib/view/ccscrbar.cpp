// ccscrbar.cpp - the plain scroll bar.
#include "ccscrbar.h"
#include "ccscritm.h"
#include "ccmsg.h"
#include <climits>

// Runs a Windows scroll bar in scaled units while nPos keeps the exact position. Scroll messages
// reflected from the parent reach OnScroll, which moves and limits nPos, redraws the thumb and
// tells the attached item or, without one, the listener windows. SetRange picks the scale that
// SetThumb and OnScroll share. Attaching loads the settings from an item, and detaching writes
// range and position back.
BEGIN_MESSAGE_MAP(CCScrollBar, CScrollBar)
    ON_WM_CREATE()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_HSCROLL_REFLECT()
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

CCScrollBar::CCScrollBar(int nMinimum, int nMaximum, int nPageStep)
    : CCSuperScrollBar(nMinimum, nMaximum, nPageStep), pItem(NULL), nUnit(1)
{
    brBack.CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
}

CCScrollBar::~CCScrollBar()
{
    DestroyWindow();
}

BOOL CCScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CScrollBar::Create(dwStyle | WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

int CCScrollBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CScrollBar::OnCreate(lpcs) == -1)
        return -1;
    // The handle is set by now, so the range reaches the Windows control.
    bCreated = TRUE;
    // The reset also puts the position at the minimum, so one set before the window exists is
    // lost.
    SetRange(nMin, nMax, TRUE);
    return 0;
}

void CCScrollBar::Enable(BOOL bEnable)
{
    if (bEnable)
        ModifyStyle(WS_DISABLED, 0);
    else
        ModifyStyle(0, WS_DISABLED);
}

void CCScrollBar::PostKeyDown(UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    PostMessage(WM_KEYDOWN, nVirtKey, (LPARAM)(nRepCnt | (nFlags << 16)));
}

BOOL CCScrollBar::IsAtMax(int nPosition)
{
    return nPosition == nMax / nUnit * nUnit;
}

void CCScrollBar::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    CWnd::MoveWindow(x, y, nWidth, nHeight, bRepaint);
}

void CCScrollBar::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    CWnd::MoveWindow(lpRect, bRepaint);
}

void CCScrollBar::Invalidate(BOOL bErase)
{
    if (bCreated)
        CWnd::Invalidate(bErase);
}

void CCScrollBar::SetColor(CCColor clr)
{
    brBack.DeleteObject();
    brBack.CreateSolidBrush(clr);
}

void CCScrollBar::SetRange(int nMinimum, int nMaximum, BOOL bReset)
{
    // A reversed range is taken as empty, as the image bar does: a unit of 0 would divide by
    // zero in every thumb computation.
    if (nMaximum < nMinimum)
        nMaximum = nMinimum;
    nMin = nMinimum;
    nMax = nMaximum;
    // Apart from INT_MAX, the unit is the range divided by 32767, rounded up: 0 to 100000 gives
    // 99999 / 32767 + 1 = 4, and a Windows range of 0 to 25000. Wide arithmetic keeps a negative
    // minimum from overflowing the difference.
    if (nMax == INT_MAX)
        nUnit = 1;
    else
        nUnit = (int)(((long long)nMax - nMin - 1) / 0x7FFF + 1);
    if (nUnit < 1)
        nUnit = 1;
    if (bCreated)
        SetScrollRange(0, (int)(((long long)nMax - nMin) / nUnit), TRUE);
    if (bReset || nPos > nMax)
        nPos = nMin;
    Invalidate(FALSE);
}

void CCScrollBar::SetThumb(BOOL bRedraw)
{
    // The division drops the remainder: with unit 4 and minimum 0, position 10 shows as thumb 2,
    // while nPos stays 10.
    if (bCreated)
        SetScrollPos((int)(((long long)nPos - nMin) / nUnit), bRedraw);
}

void CCScrollBar::Notify(UINT nCode)
{
    if (pItem)
        pItem->Inform(nCode);
    else
        InformListeners(nCode);
}

void CCScrollBar::SetPos(int nPosition, BOOL bRedraw, BOOL bNotify)
{
    nPos = nPosition < nMin ? nMin : nPosition > nMax ? nMax : nPosition;
    SetThumb(bRedraw);
    if (bNotify)
        Notify(SB_THUMBPOSITION);
}

void CCScrollBar::OnScroll(UINT nCode, int nArg)
{
    // Wide, so that a large step near the int limits is cut back below instead of wrapping.
    long long llPos = nPos;
    switch (nCode) {
    case SB_LINEUP:
        if (nPos <= nMin)
            return;
        llPos -= nLineStep;
        break;
    case SB_LINEDOWN:
        if (nPos >= nMax)
            return;
        llPos += nLineStep;
        break;
    case SB_PAGEUP:
        llPos -= nPage;
        break;
    case SB_PAGEDOWN:
        llPos += nPage;
        break;
    case SB_THUMBPOSITION:
        llPos = (long long)nArg * nUnit + nMin;
        break;
    case SB_THUMBTRACK:
        // The last thumb step counts as the maximum, which the rounded-down thumb range may not
        // reach: 0 to 100001 in units of 4 ends at thumb 25000, or position 100000.
        if (nArg >= ((long long)nMax - nMin) / nUnit)
            llPos = nMax;
        else
            llPos = (long long)nArg * nUnit + nMin;
        break;
    case SB_TOP:
        llPos = nMin;
        break;
    case SB_BOTTOM:
        llPos = nMax;
        break;
    // A code such as SB_ENDSCROLL moves nothing but is still passed on.
    default:
        break;
    }
    if (llPos < nMin)
        llPos = nMin;
    if (llPos > nMax)
        llPos = nMax;
    nPos = (int)llPos;
    SetThumb(TRUE);
    Notify(nCode);
}

HBRUSH CCScrollBar::CtlColor(CDC*, UINT)
{
    return (HBRUSH)brBack.GetSafeHandle();
}

void CCScrollBar::HScroll(UINT nSBCode, UINT nThumb)
{
    OnScroll(nSBCode, (int)(WORD)nThumb);
}

void CCScrollBar::VScroll(UINT nSBCode, UINT nThumb)
{
    OnScroll(nSBCode, (int)(WORD)nThumb);
}

LRESULT CCScrollBar::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCScrollItemData*)lParam;
    BOOL bVert = (GetStyle() & SBS_VERT) != 0;
    if (pItem->bHorz && bVert)
        ModifyStyle(SBS_VERT, 0);
    else if (!pItem->bHorz && !bVert)
        ModifyStyle(0, SBS_VERT);
    // The range goes first, because it resets the position and sets the limits SetPos applies. The
    // item is not notified of its own value.
    SetRange(pItem->nMin, pItem->nMax, TRUE);
    SetLineStep(pItem->nLineStep);
    SetPageStep(pItem->nPage);
    SetPos(pItem->nPos, TRUE, FALSE);
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}

LRESULT CCScrollBar::OnDetach(WPARAM, LPARAM lParam)
{
    CCScrollItemData* pData = (CCScrollItemData*)lParam;
    if (!pData)
        pData = pItem;
    // Only range and position go back; the steps in the item stay as they were.
    if (pData) {
        pData->nMin = nMin;
        pData->nMax = nMax;
        pData->nPos = nPos;
    }
    pItem = NULL;
    return 0;
}
