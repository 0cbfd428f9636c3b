// ccautcmp.cpp - the path field's drop-down: its list and bar, the mouse passed on to them while
// it holds the capture, its closing rules and the text chosen when its window goes.
#include "ccautcmp.h"
#include <string.h>
#include "ccedtree.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "cclstbox.h"
#include "ccscrbar.h"
#include "ccsprclc.h"
#include "ccutils.h"

namespace {
const UINT kClassStyle = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
const DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS;
} // namespace

BEGIN_MESSAGE_MAP(CCAutoComplete, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ACTIVATEAPP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(CCM_LISTEVENT, OnListEvent)
    ON_MESSAGE(WM_USER + 24, OnAnswerOne)
END_MESSAGE_MAP()

CCAutoComplete::CCAutoComplete(CCEditTree* pOwner, CCRect rcWindow, CCRect rcList, CCRect rcBar,
                               CCSuperCollect* pCollection, short nFontNumber, int nLanguage,
                               int nFrameStyle, BOOL bCloseOnOutsidePress, CCColor clrBack,
                               CCColor clrText, CCColor, CCColor, CCColor, CCImagePart* pTrack,
                               CCImagePart* pThumb, CCImage* pBackImage, int nKeyboardLang)
    : m_bCloseOnOutsidePress(bCloseOnOutsidePress), m_nFrameStyle(nFrameStyle),
      m_nKeyboardLang(nKeyboardLang), m_pBackImage(pBackImage), m_pTrack(pTrack),
      m_pThumb(pThumb), m_pList(NULL), m_rcWindow(rcWindow), m_rcList(rcList), m_rcBar(rcBar),
      m_pCollection(pCollection), m_pScrollBar(NULL), m_pOwner(pOwner), m_nCurIndex(0),
      m_nFontNumber(nFontNumber), m_pszChosen(NULL), m_nListenerCount(0)
{
    if (pTrack)
        m_pScrollBar = new CCImgScrollBar(11, pTrack, pThumb, FALSE, 0, 100, 10);
    else
        m_pScrollBar = new CCScrollBar(0, 100, 10);
    m_pList = new CCListBox(pCollection, nFontNumber, m_pScrollBar, FALSE, nLanguage, 0x401, 0);
    m_pList->SetAutoSelect(TRUE);
    m_pList->SetColors(clrBack, clrText);
    m_pList->AddInformWnd(this, 0xFFFF);
    // The numeric keyboard's list is one left-aligned column; the others get the list's own.
    if (nKeyboardLang == 3) {
        CCListColors acs[4] = {
            CCListColors(clrBack, clrText, clrRed),
            CCListColors(GetSysColor(COLOR_MENU), GetSysColor(COLOR_BTNTEXT), clrYellow),
            CCListColors(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), clrYellow),
            CCListColors(CCColor(15, 95, 15), clrWhite, clrWhite)};
        m_pList->AddColumn(1, 100, nFontNumber, nLanguage, acs, -1);
    }
}

// The window goes first, so that it records the chosen text while the list still exists.
CCAutoComplete::~CCAutoComplete()
{
    if (m_hWnd)
        DestroyWindow();
    if (GetCapture() == this)
        ReleaseCapture();
    delete m_pList;
    delete m_pScrollBar->GetWnd();
    delete[] m_pszChosen;
}

LPCSTR CCAutoComplete::RegisterClass()
{
    return AfxRegisterWndClass(kClassStyle, NULL, (HBRUSH)(COLOR_MENU + 1), NULL);
}

BOOL CCAutoComplete::CreatePopup()
{
    return CreateEx(WS_EX_TOOLWINDOW, RegisterClass(), NULL, kChildStyle, m_rcWindow,
                    CWnd::GetDesktopWindow(), kPopupId);
}

int CCAutoComplete::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

int CCAutoComplete::CreateControls(CCListBox*& pList)
{
    m_pScrollBar->Create(SBS_VERT, m_rcBar, this, kBarId);
    m_pList->Create(kChildStyle, m_rcList, this, kListId);
    // While the button that opened it is still down, the field keeps the mouse until the release.
    if (GetKeyState(VK_LBUTTON) >= 0)
        SetCapture();
    pList = m_pList;
    MoveWindow(&m_rcWindow, TRUE);
    return 0;
}

BOOL CCAutoComplete::AddInformWnd(CWnd* pTarget, WORD wMask)
{
    AddListener(m_arListeners, m_nListenerCount, pTarget, wMask);
    return TRUE;
}

int CCAutoComplete::Inform(WORD nEvent)
{
    SendToMasked(m_arListeners, m_nListenerCount, CCM_AUTOCOMPLETE, nEvent, (LPARAM)this);
    return m_nListenerCount;
}

int CCAutoComplete::GetCurIndex()
{
    m_nCurIndex = m_pList->GetCurIndex();
    return m_nCurIndex;
}

// The popup never hides itself: its owner closes the drop-down.
void CCAutoComplete::Close()
{
    if (m_pOwner)
        m_pOwner->CloseDropDown();
}

void CCAutoComplete::OnDestroy()
{
    CWnd::OnDestroy();
    int i = GetCurIndex();
    LPCSTR lpsz = m_pCollection && i >= 0 && i < m_pCollection->GetCount()
                      ? m_pCollection->GetItemRaw(i, CCEditTree::kMaxItemText) : NULL;
    delete[] m_pszChosen;
    m_pszChosen = DupString(lpsz ? lpsz : "");
    _strrev(m_pszChosen);
}

void CCAutoComplete::OnActivateApp(BOOL bActive, DWORD dwThreadId)
{
    CWnd::OnActivateApp(bActive, dwThreadId);
    Close();
}

// ---- The mouse, passed on ----

// The point goes on in the child's own coordinates: the list and the bar do not start at the
// popup's corner.
CWnd* CCAutoComplete::ChildAt(CPoint pt, CPoint& ptChild)
{
    const CCRect* pRect = NULL;
    CWnd* pChild = NULL;
    if (m_rcList.PtInRect(pt)) {
        pRect = &m_rcList;
        pChild = m_pList;
    } else if (m_rcBar.PtInRect(pt)) {
        pRect = &m_rcBar;
        pChild = m_pScrollBar->GetWnd();
    }
    if (!pChild || !pChild->m_hWnd)
        return NULL;
    ptChild = CPoint(pt.x - pRect->left, pt.y - pRect->top);
    return pChild;
}

BOOL CCAutoComplete::Forward(UINT nMsg, UINT nFlags, CPoint pt)
{
    CPoint ptChild;
    CWnd* pChild = ChildAt(pt, ptChild);
    if (!pChild)
        return FALSE;
    pChild->SendMessage(nMsg, nFlags, MAKELPARAM(ptChild.x, ptChild.y));
    return TRUE;
}

void CCAutoComplete::OnLButtonDown(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonDown(nFlags, pt);
    if (!Forward(WM_LBUTTONDOWN, nFlags, pt) && m_bCloseOnOutsidePress)
        Close();
}

void CCAutoComplete::OnLButtonUp(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonUp(nFlags, pt);
    CPoint ptChild;
    CWnd* pChild = ChildAt(pt, ptChild);
    if (pChild)
        pChild->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(ptChild.x, ptChild.y));
    // A release over the bar keeps the drop-down open; anywhere else it closes.
    if (!pChild || pChild == m_pList)
        Close();
}

void CCAutoComplete::OnMouseMove(UINT nFlags, CPoint pt)
{
    CWnd::OnMouseMove(nFlags, pt);
    Forward(WM_MOUSEMOVE, nFlags, pt);
}

// The I-beam over the owner field, the arrow anywhere else; Tab closes and goes no further.
BOOL CCAutoComplete::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE) {
        POINT pt;
        GetCursorPos(&pt);
        CRect rcOwner(0, 0, 0, 0);
        if (m_pOwner && m_pOwner->m_hWnd)
            m_pOwner->GetWindowRect(&rcOwner);
        ::SetCursor(::LoadCursor(NULL, rcOwner.PtInRect(pt) ? IDC_IBEAM : IDC_ARROW));
    } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        Close();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CCAutoComplete::OnListEvent(WPARAM wParam, LPARAM)
{
    if (wParam == 8) {
        Inform(kEventChoice);
    } else if (wParam == 32) {
        Inform(kEventChoice);
        Close();
    }
    return 0;
}

LRESULT CCAutoComplete::OnAnswerOne(WPARAM, LPARAM)
{
    return 1;
}

// ---- Painting ----

void CCAutoComplete::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    rc.right--;
    rc.bottom--;
    if (m_pBackImage) {
        m_pBackImage->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    } else if (m_nFrameStyle == 1) {
        Draw3dFrame(&dc, rc, clrBlack, clrBlack);
    } else if (m_nFrameStyle == 2) {
        CCRect rcFrame(rc);
        DrawSunkenFrame(&dc, rcFrame);
    }
}

BOOL CCAutoComplete::OnEraseBkgnd(CDC* pDC)
{
    return CWnd::OnEraseBkgnd(pDC);
}

void CCAutoComplete::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
}

void CCAutoComplete::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
    UpdateWindow();
}

void CCAutoComplete::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
}

// Only the pre-filter chooses the cursor.
BOOL CCAutoComplete::OnSetCursor(CWnd*, UINT, UINT)
{
    return TRUE;
}
