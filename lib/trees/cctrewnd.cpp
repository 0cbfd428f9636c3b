// cctrewnd.cpp - what the family chart and the outline tree share as windows: construction of
// their own bars, listeners and events, focus, the background paint, the frame, timers, the
// hover cursor and capture, right-drag start and end, panning and the type-ahead search.
#include "cctrewnd.h"
#include <string.h>
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccimgarr.h"
#include "ccmsg.h"
#include "ccpaning.h"
#include "ccscrbar.h"
#include "ccsprscr.h"
#include "cctabgen.h"

namespace {

// The number behind this message is settled at run time from the string, the same for every window
// that registers it, so the map takes it through ON_REGISTERED_MESSAGE and a variable instead of a
// constant.
const UINT s_nPanningEnd = RegisterWindowMessageA(CCPanning::kEndMessage);

// Guards the type-ahead search against wrapping round more than once.
BOOL s_bTypeAheadGuard = FALSE;

} // namespace

BEGIN_MESSAGE_MAP(CCTreeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_MBUTTONDOWN()
    ON_REGISTERED_MESSAGE(s_nPanningEnd, OnPanningEnd)
    ON_MESSAGE(CCM_SCROLL, OnScrollBarEvent)
    ON_MESSAGE(CCM_GETCURDATA, OnGetCurData)
END_MESSAGE_MAP()

CCTreeWnd::CCTreeWnd(LPCSTR lpszWindowName, UINT nPanningPeriod)
    : m_bHoverCapture(FALSE), m_bEraseAllowed(TRUE), m_bHasFocus(FALSE), m_bScrollAccepted(FALSE),
      m_bRightDrag(FALSE), m_bHoverCursorShown(FALSE), m_bHintShown(FALSE), m_bHintPending(FALSE),
      m_bBarsGiven(TRUE), m_bShowTree(TRUE), m_bPooled(TRUE), m_nListenerCount(0),
      m_pHintBitmap(NULL), m_nFrameStyle(0), m_nLevelColorCount(0), m_clrBack(255, 255, 255),
      m_clrSelBackFocused(0, 0, 128), m_clrSelBackUnfocused(clrGray), m_clrSelBack(clrGray),
      m_clrSelTextFocused(255, 255, 255), m_clrSelTextUnfocused(255, 255, 255),
      m_clrSelText(0, 0, 0), m_nPaintMode(2), m_pBackImage(NULL), m_pBackImages(NULL),
      m_pHorzBar(NULL), m_pVertBar(NULL), m_pOwnHorzWnd(NULL), m_pOwnVertWnd(NULL),
      m_nBarThickness(0), m_ptDrag(0, 0), m_nTypeLength(0), m_nHintRow(0), m_nHintLevel(0),
      m_nHintX(0), m_nHintY(0), m_hHoverCursor(NULL), m_hCursorInEffect(NULL), m_hDragCursor(NULL),
      m_pszWindowName(lpszWindowName), m_nPanningPeriod(nPanningPeriod)
{
    memset(&m_fiFont, 0, sizeof(m_fiFont));
    m_arListeners.SetSize(3);
    for (int i = 0; i < kMaxDepth; i++)
        m_aclrLevel[i] = CCColor(0, 0, 0);
    m_achLabel[0] = 0;
    m_achType[0] = 0;
    m_pszHint = new char[kHintSize];
    m_pszHint[0] = 0;
}

// The bars the tree made go with it; the caller's stay the caller's.
CCTreeWnd::~CCTreeWnd()
{
    // The window goes first, while the members its handlers use still exist. Bars made by UseBars
    // are children of this window, so their windows are destroyed with it, before their objects
    // are deleted below.
    if (m_hWnd)
        DestroyWindow();
    delete m_pHintBitmap;
    delete[] m_pszHint;
    delete m_pOwnHorzWnd;
    delete m_pOwnVertWnd;
}

BOOL CCTreeWnd::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    // The general CWnd signature is closed and makes no window; the overload below is the one that
    // passes the stored window name.
    return FALSE;
}

BOOL CCTreeWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId)
{
    return CWnd::Create(NULL, m_pszWindowName, dwStyle, rect, pParent, nId);
}

void CCTreeWnd::UseBars(CCSuperScrollBar* pHorzBar, CCSuperScrollBar* pVertBar)
{
    m_bPooled = FALSE;
    m_bBarsGiven = pVertBar != NULL;
    if (!pHorzBar) {
        CCScrollBar* pBar = new CCScrollBar(0, 100, 10);
        m_pOwnHorzWnd = pBar;
        pHorzBar = pBar;
    }
    if (!pVertBar) {
        CCScrollBar* pBar = new CCScrollBar(0, 100, 10);
        m_pOwnVertWnd = pBar;
        pVertBar = pBar;
    }
    m_pHorzBar = pHorzBar;
    m_pVertBar = pVertBar;
}

// A stand-alone tree makes the windows of the bars it made and follows both bars, given or
// made; a pooled one waits for its item.
int CCTreeWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_nTypeLength = 0;
    if (m_bPooled)
        return 0;
    CRect rc(0, 0, 10, 10);
    // A given bar is expected to have its window already. The 10 by 10 rectangle is a placeholder
    // until the bars are placed.
    if (m_pOwnHorzWnd)
        m_pHorzBar->Create(0, rc, this, 4);
    if (m_pOwnVertWnd)
        m_pVertBar->Create(1, rc, this, 3);
    m_pHorzBar->AddInformWnd(this);
    m_pVertBar->AddInformWnd(this);
    OnStandAloneCreated();
    return 0;
}

void CCTreeWnd::PlaceOwnBars()
{
    CRect rc;
    GetClientRect(&rc);
    // Each bar stops one thickness short, which leaves the corner square free. In a 200 by 100
    // client area with thickness 16 the horizontal bar lies at (0, 84), 184 by 16, and the
    // vertical one at (184, 0), 16 by 84.
    int t = m_nBarThickness;
    if (m_pHorzBar) {
        m_pHorzBar->MoveWindow(0, rc.bottom - t, rc.Width() - t, t, FALSE);
        m_pHorzBar->Invalidate(TRUE);
    }
    if (m_pVertBar) {
        m_pVertBar->MoveWindow(rc.right - t, 0, t, rc.Height() - t, FALSE);
        m_pVertBar->Invalidate(TRUE);
    }
}

void CCTreeWnd::SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused,
                          CCColor clrSelText)
{
    SetColors(clrBack, clrSelFocused, clrSelUnfocused, clrSelText, clrSelText);
}

void CCTreeWnd::SetColors(CCColor clrBack, CCColor clrSelFocused, CCColor clrSelUnfocused,
                          CCColor clrTextFocused, CCColor clrTextUnfocused)
{
    m_clrBack = clrBack;
    m_clrSelBackFocused = clrSelFocused;
    m_clrSelBackUnfocused = clrSelUnfocused;
    m_clrSelTextFocused = clrTextFocused;
    m_clrSelTextUnfocused = clrTextUnfocused;
    // The colours in effect are copies chosen by focus, so they must be renewed whenever the pairs
    // change; otherwise the old ones would stay until the next focus change. Nothing is
    // invalidated here, so the caller repaints.
    m_clrSelBack = m_bHasFocus ? clrSelFocused : clrSelUnfocused;
    m_clrSelText = m_bHasFocus ? clrTextFocused : clrTextUnfocused;
}

void CCTreeWnd::AddLevelColor(CCColor clr)
{
    // Colours fill the levels from 0 upward and those past kMaxDepth are dropped. A level never
    // given one keeps the black set in the constructor.
    if (m_nLevelColorCount < kMaxDepth)
        m_aclrLevel[m_nLevelColorCount++] = clr;
}

void CCTreeWnd::SetCursors(HCURSOR hHover, HCURSOR hDrag)
{
    // The handles are stored and never destroyed by this class. A cursor already in effect stays
    // until the next hover or drag change.
    m_hHoverCursor = hHover;
    m_hDragCursor = hDrag;
}

// ---- Bars ----

CCSuperScrollBar* CCTreeWnd::GetHorzBar()
{
    // While attached, the item's bar counts even when it is NULL; there is no fallback to
    // m_pHorzBar. Callers must be ready for NULL.
    CCTabGenealogy* pItem = AttachedItem();
    return pItem ? ItemBar(pItem->pHScrollItem) : m_pHorzBar;
}

CCSuperScrollBar* CCTreeWnd::GetVertBar()
{
    CCTabGenealogy* pItem = AttachedItem();
    return pItem ? ItemBar(pItem->pVScrollItem) : m_pVertBar;
}

// A scroll-bar item may lend its window later than the tree's item: asked at each use.
CCSuperScrollBar* CCTreeWnd::ItemBar(CCTabScrollBar* pScrollItem)
{
    // A missing scroll item, or a window that is not a CCSuperScrollBar, gives NULL.
    return dynamic_cast<CCSuperScrollBar*>(pScrollItem ? pScrollItem->GetWnd() : NULL);
}

LRESULT CCTreeWnd::OnScrollBarEvent(WPARAM wParam, LPARAM lParam)
{
    // Until m_bScrollAccepted is set, bar messages are dropped. After that the sender is
    // recognised by the address in lParam, and an address that fits neither bar is ignored.
    if (!m_bScrollAccepted)
        return 0;
    UINT nCode = (UINT)wParam;
    if (CCTabGenealogy* pItem = AttachedItem()) {
        // The address compared is that of the CCScrollItemData base, which can differ from the
        // address of the whole object. Without the cast a genuine message might not match.
        if (pItem->pHScrollItem && lParam == (LPARAM) static_cast<CCScrollItemData*>(pItem->pHScrollItem))
            ScrollBy(TRUE, nCode);
        else if (pItem->pVScrollItem && lParam == (LPARAM) static_cast<CCScrollItemData*>(pItem->pVScrollItem))
            ScrollBy(FALSE, nCode);
    } else if (m_pHorzBar && lParam == (LPARAM)m_pHorzBar) {
        ScrollBy(TRUE, nCode);
    } else if (m_pVertBar && lParam == (LPARAM)m_pVertBar) {
        ScrollBy(FALSE, nCode);
    }
    return 0;
}

// ---- Attach and detach ----

void CCTreeWnd::TakeItemSettings(CCTabGenealogy* pItem)
{
    m_pSource = pItem->pSource;
    m_pBackImage = pItem->pBackImage;
    m_pBackImages = pItem->pBackImages;
    m_nFrameStyle = pItem->nFrameStyle;
    m_nLanguage = pItem->nLanguage;
    // Cleared first, so that without a font manager the description is all zeros and not the
    // previous item's font. m_nLanguage must be set by now, as GetFont takes it.
    memset(&m_fiFont, 0, sizeof(m_fiFont));
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFontNumber, &m_fiFont, true, m_nLanguage);
    // Must come before the ClearAll below, which acts on the set that is in place after this call.
    UseItemSets(pItem->pExpandedSet, pItem->pOpenableSet);
    if (m_pExpanded)
        m_pExpanded->ClearAll();
    m_nShapeChanges++;
    m_clrBack = pItem->clrBack;
    m_clrSelBackFocused = pItem->clrSelBackFocused;
    m_clrSelBackUnfocused = pItem->clrSelBackUnfocused;
    m_clrSelTextFocused = pItem->clrSelTextFocused;
    m_clrSelTextUnfocused = pItem->clrSelTextUnfocused;
    // The qualified name calls the base version even if a derived class overrides it. The item's
    // close records and rows are copied afterwards, so they stand whatever this call leaves in
    // those arrays.
    CCTreeModel::SetCloseLevel(pItem->nCloseLevel);
    for (int i = 0; i < kMaxDepth; i++) {
        m_aclrLevel[i] = pItem->aclrLevel[i];
        m_anCloseRec[i] = pItem->anCloseRecords[i];
        m_anCloseRow[i] = pItem->anCloseRows[i];
    }
    m_hHoverCursor = pItem->hHoverCursor;
    m_hDragCursor = pItem->hDragCursor;
    m_nStart = pItem->nStartRec;
    m_nItem = pItem->nRowCount;
    m_nRbn = pItem->nCurRow;
    m_bShowTree = pItem->bShowTree;
    m_nPaintMode = 2;
}

// The view position goes back to the item; the tree lets go of what the item lent it.
void CCTreeWnd::GiveItemState(CCTabGenealogy* pItem)
{
    // Asked while the source and the sets are still in place; everything the item gets back is
    // read before the pointers are dropped below.
    pItem->nCurRec = GetCurRecord();
    pItem->nDeltaV = m_nDeltaV;
    pItem->nDeltaH = m_nDeltaH;
    pItem->nStartRec = m_nStart;
    pItem->nRowCount = m_nItem;
    pItem->nCurRow = m_nRbn;
    for (int i = 0; i < kMaxDepth; i++) {
        pItem->anCloseRecords[i] = m_anCloseRec[i];
        pItem->anCloseRows[i] = m_anCloseRow[i];
    }
    m_pSource = NULL;
    ReleaseItemSets();
    m_pBackImage = NULL;
    m_pBackImages = NULL;
    m_nFrameStyle = 0;
    m_bRightDrag = FALSE;
    // Stops the hint timer and lets go of the mouse, so that no hint comes due for content the
    // tree no longer has.
    EndHover();
}

// ---- Listeners and events ----

BOOL CCTreeWnd::AddInformWnd(CWnd* pTarget, WORD wMask)
{
    AddListener(m_arListeners, m_nListenerCount, pTarget, wMask);
    return 1;
}

void CCTreeWnd::Inform(WORD nEvent)
{
    // The tree's own address travels in lParam, so a listener that follows several trees can tell
    // which one sent the event.
    SendToMasked(m_arListeners, m_nListenerCount, CCM_TREEEVENT, nEvent, (LPARAM)this);
}

// Through the item while attached, else to the tree's own listeners.
void CCTreeWnd::RaiseEvent(int nEvent)
{
    if (CCTabGenealogy* pItem = AttachedItem())
        pItem->Inform((WORD)nEvent);
    else
        Inform((WORD)nEvent);
}

// Gives back the keys that OnGetDlgCode takes from the dialog. TRUE means the key is used up; with
// FALSE the caller goes on to treat it as its own.
BOOL CCTreeWnd::HandleDialogKey(UINT nChar)
{
    switch (nChar) {
    case VK_TAB:
        // With lParam 0, a wParam of 1 moves the focus to the previous control and 0 to the next.
        // The message is posted, so the focus moves after the current key has been handled.
        if (GetParent())
            GetParent()->PostMessage(WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return TRUE;
    case VK_ESCAPE:
        RaiseEvent(kEventEscape);
        return TRUE;
    case VK_F1:
        RaiseEvent(kEventF1);
        return TRUE;
    case VK_F5:
        RaiseEvent(kEventF5);
        return TRUE;
    default:
        return FALSE;
    }
}

void CCTreeWnd::ShowToggled()
{
    RaiseEvent(kEventToggled);
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
}

int CCTreeWnd::GetCurData()
{
    int nRecord = GetCurRecord();
    // 0 stands for no source or no current record as well as for a stored value of 0, so callers
    // cannot tell these apart.
    return m_pSource && nRecord > 0 ? m_pSource->GetValue(nRecord) : 0;
}

LRESULT CCTreeWnd::OnGetCurData(WPARAM, LPARAM)
{
    return GetCurData();
}

// ---- Painting, focus and timers ----

// The paint covers the hint's place within the tree; what it covered outside is the parent's
// to repaint.
void CCTreeWnd::OnPaint()
{
    CPaintDC dc(this);
    // With the flag down, RestoreUnderHint will not copy back pixels saved before this paint,
    // which would put old content over the new.
    m_bHintShown = m_bHintPending = FALSE;
    if (m_bShowTree) {
        DrawContent(&dc);
    } else if (m_pBackImages) {
        m_pBackImages->Draw(dc.GetSafeHdc(), 0, 0);
    } else if (m_pBackImage) {
        m_pBackImage->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    } else {
        CRect rc;
        GetClientRect(&rc);
        CBrush brush((COLORREF)m_clrBack);
        dc.FillRect(&rc, &brush);
    }
    // A mode set before a paint holds for that one paint; the next starts from 2 again.
    m_nPaintMode = 2;
}

void CCTreeWnd::DrawFrame(CDC* pDC, RECT rc, CCColor clrLeftTop, CCColor clrRightBottom)
{
    CPen penLeftTop(PS_SOLID, 1, (COLORREF)clrLeftTop);
    CPen penRightBottom(PS_SOLID, 1, (COLORREF)clrRightBottom);
    CPen* pOld = pDC->SelectObject(&penLeftTop);
    // LineTo leaves out its end point, so each line starts on the pixel the last one left. For a
    // rectangle from (0, 0) to (10, 10) the first pen covers (0, 9) up to (0, 0) and right to (8,
    // 0); the second covers (9, 0) down to (9, 9) and left to (1, 9). Every edge pixel is drawn
    // once.
    pDC->MoveTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
    pDC->LineTo(rc.right - 1, rc.top);
    pDC->SelectObject(&penRightBottom);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.bottom - 1);
    // The pens must be out of the DC before they are destroyed at the end of the method.
    pDC->SelectObject(pOld);
}

BOOL CCTreeWnd::OnEraseBkgnd(CDC* pDC)
{
    // TRUE reports the background as erased, so Windows does not ask for it again at the paint.
    if (!m_bEraseAllowed)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

UINT CCTreeWnd::OnGetDlgCode()
{
    // Within a dialog, Tab, Escape, Enter and the arrows would otherwise go to the dialog's own
    // navigation and not reach the tree.
    return CWnd::OnGetDlgCode() | DLGC_WANTALLKEYS;
}

void CCTreeWnd::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    m_bHasFocus = TRUE;
    m_clrSelBack = m_clrSelBackFocused;
    m_clrSelText = m_clrSelTextFocused;
    Invalidate(FALSE);
    // Sent on gaining focus although the record has not changed, so listeners that serve several
    // windows can turn to this one.
    RaiseEvent(kEventCurRecord);
}

void CCTreeWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    RemoveHint();
    m_bHasFocus = FALSE;
    m_clrSelBack = m_clrSelBackUnfocused;
    m_clrSelText = m_clrSelTextUnfocused;
    Invalidate(FALSE);
}

void CCTreeWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHintTimer) {
        // A window timer repeats until killed; killing it here makes it fire once.
        KillTimer(kHintTimer);
        m_bHintPending = TRUE;
        DrawHint();
    } else if (nIDEvent == kTypeTimer) {
        KillTimer(kTypeTimer);
        // The next key starts a new text. The old characters may stay in m_achType, as the length
        // decides what counts.
        m_nTypeLength = 0;
    } else {
        CWnd::OnTimer(nIDEvent);
    }
}

// ---- The hint ----

CPoint CCTreeWnd::HintAnchorOn(CWnd* pParent)
{
    CRect rcWnd, rcParent;
    GetWindowRect(&rcWnd);
    pParent->GetWindowRect(&rcParent);
    // The hint's place is relative to the tree's window and the result to the parent's window
    // corner, frame included, so it suits a DC of the whole parent window. With the tree at screen
    // x 300, the parent at 200 and the hint at 20, x becomes 120.
    return CPoint(m_nHintX + rcWnd.left - rcParent.left, m_nHintY + rcWnd.top - rcParent.top);
}

void CCTreeWnd::RestoreUnderHint(CDC* pDC, CDC* pMemDC)
{
    // m_rcHint must still be the rectangle that was saved, so restore before moving the hint. The
    // DC must have the same origin as the one used for saving.
    if (m_bHintShown && m_pHintBitmap) {
        CBitmap* pOld = pMemDC->SelectObject(m_pHintBitmap);
        pDC->BitBlt(m_rcHint.left, m_rcHint.top, m_rcHint.Width(), m_rcHint.Height(), pMemDC, 0, 0, SRCCOPY);
        pMemDC->SelectObject(pOld);
    }
    m_bHintShown = FALSE;
}

void CCTreeWnd::SaveUnderHint(CDC* pDC, CDC* pMemDC)
{
    // Run this before DrawHintBox, or the hint's own pixels would be saved as background. The old
    // bitmap can be deleted because both methods select it out of the memory DC when they finish.
    delete m_pHintBitmap;
    m_pHintBitmap = new CBitmap;
    // Made to suit pDC and not the memory DC, since a fresh memory DC holds a monochrome bitmap
    // and would yield another one.
    m_pHintBitmap->CreateDiscardableBitmap(pDC, m_rcHint.Width(), m_rcHint.Height());
    CBitmap* pOld = pMemDC->SelectObject(m_pHintBitmap);
    pMemDC->BitBlt(0, 0, m_rcHint.Width(), m_rcHint.Height(), pDC, m_rcHint.left, m_rcHint.top, SRCCOPY);
    pMemDC->SelectObject(pOld);
}

void CCTreeWnd::DrawHintBox(CDC* pDC)
{
    int l = m_rcHint.left, t = m_rcHint.top, r = m_rcHint.right, b = m_rcHint.bottom;
    // The hint for the current row takes the selection colours, so it looks like a continuation of
    // the row; other rows use the background and their level's text colour.
    if (m_nHintRow == m_nRbn) {
        CBrush brush((COLORREF)m_clrSelBack);
        pDC->FillRect(&m_rcHint, &brush);
        pDC->SetTextColor((COLORREF)m_clrSelText);
        // Every second pixel of the four edges.
        for (int x = l; x < r; x += 2) {
            pDC->SetPixel(x, t, RGB(255, 255, 0));
            pDC->SetPixel(x, b - 1, RGB(255, 255, 0));
        }
        for (int y = t; y < b; y += 2) {
            pDC->SetPixel(l, y, RGB(255, 255, 0));
            pDC->SetPixel(r - 1, y, RGB(255, 255, 0));
        }
    } else {
        CBrush brush((COLORREF)m_clrBack);
        pDC->FillRect(&m_rcHint, &brush);
        pDC->SetTextColor((COLORREF)m_aclrLevel[m_nHintLevel]);
        DrawFrame(pDC, m_rcHint, clrBlack, clrBlack);
    }
}

// ---- The mouse ----

void CCTreeWnd::ShowHoverCursor(BOOL bOverNode)
{
    // Acts on a change of state alone, so it can be called on every mouse move. The flag is set
    // even when there is no hover cursor.
    if (bOverNode && !m_bHoverCursorShown) {
        if (m_hHoverCursor) {
            ::SetCursor(m_hHoverCursor);
            m_hCursorInEffect = m_hHoverCursor;
        }
        m_bHoverCursorShown = TRUE;
    } else if (!bOverNode && m_bHoverCursorShown) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        m_hCursorInEffect = NULL;
        m_bHoverCursorShown = FALSE;
    }
}

BOOL CCTreeWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Windows asks for the cursor again as the mouse moves; without this the default handling
    // would replace the hover or drag cursor.
    if (m_hCursorInEffect) {
        ::SetCursor(m_hCursorInEffect);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The hint shows after the mouse rests 100 ms; the capture tells when it leaves the window.
void CCTreeWnd::WaitForHint()
{
    // Setting a running timer again restarts it, so each call begins the wait anew.
    SetTimer(kHintTimer, 100, NULL);
    SetCapture();
    m_bHoverCapture = TRUE;
}

void CCTreeWnd::ReleaseHoverCapture()
{
    if (!m_bHoverCapture)
        return;
    m_bHoverCapture = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CCTreeWnd::EndHover()
{
    // Unlike ReleaseHoverCapture, this lets go of a capture held by this window whether or not the
    // flag is set, and it cancels the waiting hint too.
    KillTimer(kHintTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    m_bHoverCapture = FALSE;
}

// A right drag moves the content with the hand, when there is anything to scroll.
void CCTreeWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    if (!CanDrag())
        return;
    m_bRightDrag = TRUE;
    m_ptDrag = point;
    // Lets ShowHoverCursor set the hover cursor again after the drag, since it does nothing while
    // the flag is up.
    m_bHoverCursorShown = FALSE;
    if (m_hDragCursor) {
        ::SetCursor(m_hDragCursor);
        m_hCursorInEffect = m_hDragCursor;
    }
    // The capture brings the button's release here even when the mouse is outside the window. It
    // shares the hover flag, so ReleaseHoverCapture in OnRButtonUp ends it.
    SetCapture();
    m_bHoverCapture = TRUE;
}

void CCTreeWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    m_bRightDrag = FALSE;
    if (m_hDragCursor) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        m_hCursorInEffect = NULL;
    }
    ReleaseHoverCapture();
}

// The panning window deletes itself; one that could not start is deleted here. The
// background is not erased while it runs.
void CCTreeWnd::OnMButtonDown(UINT, CPoint point)
{
    CCPanning* pPanning = new CCPanning(this, point.x, point.y, GetHorzBar(), GetVertBar(), 15,
                                        m_nPanningPeriod, 3, TRUE);
    if (pPanning->m_hWnd)
        m_bEraseAllowed = FALSE;
    else
        delete pPanning;
}

LRESULT CCTreeWnd::OnPanningEnd(WPARAM, LPARAM)
{
    // Allowed again before AfterPanning, so that a repaint started there can erase the background.
    m_bEraseAllowed = TRUE;
    AfterPanning();
    return 0;
}

// ---- Type-ahead ----

void CCTreeWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Backspace, Tab, line feed, Enter and Escape also arrive as characters, but they are not text
    // to search for.
    if (nChar == 8 || nChar == 9 || nChar == 10 || nChar == 13 || nChar == 27)
        return;
    BYTE byCode = m_nLanguage == 2 ? (BYTE)nChar : MapKey((BYTE)nChar);
    if (byCode) {   // a key that types nothing in the font encoding is not searched for
        if (m_nTypeLength == 0)
            SetTimer(kTypeTimer, 500, NULL);
        // At most eleven codes are held, the last at index 10 with the terminator at 11; the next
        // key starts a new text. The 500 ms run from the first key and are not extended by later
        // ones.
        if (m_nTypeLength > 10)
            m_nTypeLength = 0;
        m_achType[m_nTypeLength++] = (char)byCode;
        m_achType[m_nTypeLength] = 0;
        if (m_nTypeLength == 1) {
            TypeAhead(m_achType, 1, 1);
        } else if (m_achType[0] == m_achType[1]) {
            // The same key again steps to the next label that starts with that letter.
            m_nTypeLength = 1;
            m_achType[1] = 0;
            TypeAhead(m_achType, 1, 1);
            return;
        } else {
            if (m_nLanguage != 2 && (BYTE)m_achType[m_nTypeLength - 2] == 241
                && (BYTE)m_achType[m_nTypeLength - 1] == 130) {
                // The pair 241, 130 becomes the single code 240. When it ends a text of four
                // codes, index 2 takes 240, index 3 the terminator, and the length drops to 3.
                m_achType[m_nTypeLength - 2] = (char)240;
                m_achType[--m_nTypeLength] = 0;
            }
            TypeAhead(m_achType, m_nTypeLength, 3);
        }
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// Compares copies: neither the label nor the caller's text is folded where it lies.
BOOL CCTreeWnd::LabelMatchesStart(int nRecord, const char* pszText, int nLength)
{
    LPCSTR lpszLabel = m_pSource->GetLabel(nRecord, 0, m_nLanguage, 1);
    lstrcpynA(m_achLabel, lpszLabel ? lpszLabel : "", kLabelSize);
    // Labels outside English lie in display order, with their first letter last. Turned round, the
    // copy starts with what is typed first.
    if (m_nLanguage != 2)
        _strrev(m_achLabel);
    char achText[kLabelSize];
    lstrcpynA(achText, pszText, kLabelSize);
    return MatchStart(m_achLabel, achText, nLength);
}

BOOL CCTreeWnd::WalkToRowStacked(int nRow, int& nRecord, int& nDepth, int* anStack, int* anRows)
{
    nRecord = m_nStart;
    nDepth = 0;
    if (nRow < 1)
        return FALSE;
    // Rows count from 1, and row 1 is m_nStart at depth 0; row 3 takes two steps. StepRow keeps
    // the stacks up to date, so the caller can go on stepping from here. After FALSE the outputs
    // are not the wanted row.
    for (int n = 1; n < nRow; n++)
        if (!StepRow(n, nRecord, anStack, nDepth, FALSE, anRows))
            return FALSE;
    return TRUE;
}

// Returns the record found or -1. Mode 0 searches from the first row, mode 1 from the row after
// the current one, and mode 3 from the current row itself, which stays current if it still
// matches. A failed search goes round once in mode 0, then tries again with one code less.
int CCTreeWnd::TypeAhead(const char* pszText, int nLength, int nMode)
{
    // A length of 0 also ends the chain of ever shorter texts.
    if (nLength <= 0 || !pszText || !m_pSource || m_nStart < 1)
        return -1;
    char achTyped[kTypeSize + 1];
    int n = min(nLength, (int)kTypeSize);
    memcpy(achTyped, pszText, n);
    achTyped[n] = 0;
    char achSearch[kLabelSize];
    if (m_nLanguage == 2)
        lstrcpynA(achSearch, achTyped, kLabelSize);
    else
        g_Convert.Convert(achTyped, achSearch, 52, 1, 0, 0, kLabelSize);
    // Conversion can change the number of codes, so outside English the length is measured on the
    // result.
    int nSearch = m_nLanguage == 2 ? n : (int)strlen(achSearch);
    // The walk starts at the current row with its ancestors, or at the first row.
    int anStack[kMaxDepth], anRows[kMaxDepth], nRecord, nDepth, nRow;
    // Mode 0 skips the walk and leaves the record and depth unset; the else branch below fills
    // them. A current row that cannot be reached leads there too.
    BOOL bAtCurrent = nMode != 0 && WalkToRowStacked(m_nRbn, nRecord, nDepth, anStack, anRows);
    if (nMode == 3 && bAtCurrent && LabelMatchesStart(nRecord, achSearch, nSearch)) {
        s_bTypeAheadGuard = FALSE;
        return nRecord;
    }
    int nRetry = 3;
    if (bAtCurrent) {
        nRow = m_nRbn;
        if (nMode == 1) {
            if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE, anRows)) {
                // The current row is the last, so nothing follows it: record 0 skips the loop and
                // goes straight on to the search from the start.
                nRetry = 1;
                nRecord = 0;
            }
            nRow++;
        }
    } else {
        nRow = 1;
        nRecord = m_nStart;
        nDepth = 0;
    }
    while (nRecord) {
        if (LabelMatchesStart(nRecord, achSearch, nSearch)) {
            SetCurRecord(nRecord);
            s_bTypeAheadGuard = FALSE;
            return nRecord;
        }
        // StepRow takes the number of the row being left, so nRow goes up after the step.
        if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE, anRows))
            break;
        nRow++;
    }
    // Reached with the guard up only in the inner mode 0 search, which has then seen every visible
    // row. Returning here keeps it from going round again.
    if (s_bTypeAheadGuard)
        return -1;
    // Round once from the start; when nothing starts with the whole text, with one code less.
    s_bTypeAheadGuard = TRUE;
    int nFound = TypeAhead(achTyped, n, 0);
    s_bTypeAheadGuard = FALSE;
    if (nFound != -1)
        return WrapResult(nFound);
    // The guard is down again, so the shorter text gets its own round. If no label starts with
    // "abx", "ab" is tried and then "a"; after that length 0 gives -1.
    return TypeAhead(achTyped, n - 1, nRetry);
}
