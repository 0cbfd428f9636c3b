// cchstdlg.cpp - the history drop-down: builds its bar and list or grid, forwards the mouse to
// them while it holds the capture, and ends on a choice, Tab or a click outside.
#include "cchstdlg.h"
#include "ccflatbx.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "cclstbox.h"
#include "ccscrbar.h"
#include "ccsprclc.h"
#include "ccutils.h"
#include <string.h>

// Runs one pick from a history list as a dialog around a scroll bar and either a list box or a
// grid. The constructor builds the objects, OnCreate their windows, and the children report back
// through CCM_LISTEVENT or CCM_FLATBOXEVENT. The result tells how it ended: 1 for a choice, 0 for
// a click outside, 1000 for Tab and 1001 for Shift+Tab. OnDestroy saves the index and text, so
// they outlast the window. The template number below is read by the constructor and must be set
// before a dialog is made.
int g_nMsgBoxTemplate = -1;

namespace {

const UINT kBarId = 5000;
const UINT kListId = 350;

} // namespace

BEGIN_MESSAGE_MAP(CCHistDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(CCM_LISTEVENT, OnListEvent)
    ON_MESSAGE(CCM_FLATBOXEVENT, OnFlatBoxEvent)
    ON_MESSAGE(WM_USER + 24, OnAnswerOne)
END_MESSAGE_MAP()

CCHistDlg::CCHistDlg(CWnd* pOwner, CCRect rcWindow, CCRect rcList, CCRect rcBar, CCSuperCollect* pList,
                     short nFont, int nDisplayLang, short nRows, short nCols, int nBorder, BOOL bClose,
                     CCColor clrBack, CCColor clrText, CCColor clrSelText, CCColor clrFrameTopLeft,
                     CCColor clrFrameBottomRight, CCImagePart* pBarTrack, CCImagePart* pBarThumb,
                     CCImagePart* pDropBack, BOOL bFlag, int nKeyboard)
    : CDialog((UINT)g_nMsgBoxTemplate, pOwner), bCloseOnRelease(bClose), nDropDownBorder(nBorder),
      nKeyboardLang(nKeyboard), pFlatBox(NULL), bImageFlag(bFlag), pImgDropBack(pDropBack),
      pImgBarTrack(pBarTrack), pImgBarThumb(pBarThumb), pListBox(NULL), rcDropDown(rcWindow), rcDropList(rcList),
      rcDropBar(rcBar), rgnDropDown(NULL), pHistory(pList), pScrollBar(NULL), nChosenIndex(0), nFontNumber(nFont),
      nFlatRows(nRows), nFlatCols(nCols), lpszChosenText(NULL)
{
    // Three empty listeners come first; they are never told anything.
    arInformData.SetSize(3);
    for (int i = 0; i < 3; i++) {
        CCInformData none = {NULL, 0};
        arInformData[i] = none;
    }
    // Both kinds are held through the common scroll bar base, so the destructor has to find out
    // which one was made.
    if (pImgBarTrack)
        pScrollBar = new CCImgScrollBar(13, pImgBarTrack, pImgBarThumb, FALSE, 0, 100, 10);
    else
        pScrollBar = new CCScrollBar(0, 100, 10);
    // A grid of no rows or no columns has no cells: the list serves instead.
    if (nFlatRows < 1 || nFlatCols < 1) {
        pListBox = new CCListBox(pHistory, nFontNumber, pScrollBar, FALSE, nDisplayLang, 0x401, 0);
        pListBox->SetAutoSelect(TRUE);
        pListBox->SetColors(clrBack, clrText);
        // The mask has every bit set, so it covers the codes 8, 0x20 and 0x4000 that OnListEvent
        // handles.
        pListBox->AddInformWnd(this, 0xFFFF);
        if (nKeyboardLang == 3) {
            CCListColors acs[4] = {
                CCListColors(clrBack, clrText, clrRed),
                CCListColors(GetSysColor(COLOR_MENU), GetSysColor(COLOR_BTNTEXT), clrYellow),
                CCListColors(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), clrYellow),
                CCListColors(CCColor(15, 95, 15), clrWhite, clrWhite)};
            pListBox->AddColumn(1, 100, nFontNumber, nDisplayLang, acs, -1);
        }
    } else {
        // The grid runs right to left, so item 0 is in the top right cell. Because it is given a
        // bar it makes none, and the bar stays the dialog's to delete.
        pFlatBox = new CCFlatBox(pHistory, nFontNumber, nFlatRows, nFlatCols, TRUE, pScrollBar, NULL, nDisplayLang);
        pFlatBox->SetColors(clrBack, clrText, clrSelText, clrFrameTopLeft, clrFrameBottomRight);
        pFlatBox->AddInformWnd(this, 0xFFFF);
    }
}

CCHistDlg::~CCHistDlg()
{
    ReleaseCapture();
    // At most one of the two exists, and deleting null does nothing. They go before the bar
    // because both were given a pointer to it.
    delete pListBox;
    delete pFlatBox;
    if (CCScrollBar* pPlain = dynamic_cast<CCScrollBar*>(pScrollBar))
        delete pPlain;
    else
        delete dynamic_cast<CCImgScrollBar*>(pScrollBar);
    delete[] lpszChosenText;
}

void CCHistDlg::AddInformWnd(CWnd* pTarget, WORD nMask)
{
    CCInformData data = {pTarget, nMask};
    // Real listeners start at index 3, after the empty entries made by the constructor.
    arInformData.Add(data);
}

void CCHistDlg::Inform(WORD nCode)
{
    SendToMasked(arInformData, (int)arInformData.GetSize(), CCM_HISTDLGEVENT, nCode, (LPARAM)this);
}

int CCHistDlg::GetCurIndex()
{
    if (pListBox)
        return pListBox->GetCurIndex();
    return pFlatBox ? pFlatBox->GetCurIndex() : 0;
}

int CCHistDlg::StoreCurSel()
{
    // Kept in a member so that the index can still be read once the dialog is closed.
    nChosenIndex = GetCurIndex();
    return nChosenIndex;
}

int CCHistDlg::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialog::OnCreate(lpcs) == -1)
        return -1;
    // The bar's window comes first, because the grid sets the bar's range and hides it while its
    // own window is being created.
    pScrollBar->Create(SBS_VERT, rcDropBar, this, kBarId);
    if (pFlatBox)
        pFlatBox->Create(0, rcDropList, this, kListId);
    else
        pListBox->Create(0, rcDropList, this, kListId);
    // While the button that opened it is still down, the edit keeps the mouse until the release.
    if (GetKeyState(VK_LBUTTON) >= 0)
        SetCapture();
    return 0;
}

BOOL CCHistDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The size and position from the dialog template are replaced by the rectangle given to the
    // constructor.
    MoveWindow(&rcDropDown, TRUE);
    if (rgnDropDown) {
        CRgn rgn;
        // CopyRgn needs an existing region to copy into, hence the empty one. SetWindowRgn takes
        // over the handle, so a copy is passed and detached, and rgnDropDown stays usable.
        rgn.CreateRectRgn(0, 0, 0, 0);
        rgn.CopyRgn(rgnDropDown);
        SetWindowRgn((HRGN)rgn.Detach(), TRUE);
    }
    return TRUE;
}

void CCHistDlg::OnPaint()
{
    CPaintDC dc(this);
    if (pImgDropBack) {
        // A background image replaces the border too, as the frame code below is not reached.
        pImgDropBack->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    // The frame's corners are inclusive: in a client area 100 wide, the last column to draw is 99.
    rc.right--;
    rc.bottom--;
    if (nDropDownBorder == 1) {
        Draw3dFrame(&dc, rc, clrBlack, clrBlack);
    } else if (nDropDownBorder == 2) {
        CCRect rcFrame(rc);
        DrawSunkenFrame(&dc, rcFrame);
    }
}

void CCHistDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // Windows destroys the children only after the parent's WM_DESTROY, so the list or grid can
    // still be asked here. This runs however the dialog ends, so only the dialog's result tells a
    // choice from a cancel.
    StoreCurSel();
    delete[] lpszChosenText;
    LPCSTR p = pHistory && pHistory->GetCount() > 0 ? pHistory->GetItemText(nChosenIndex) : NULL;
    CString s(p ? p : "");
    // The text is kept in reversed order, as the grid draws it: "ab1" is stored as "1ba". An empty
    // or null history gives an empty string.
    s.MakeReverse();
    lpszChosenText = new char[s.GetLength() + 1];
    strcpy(lpszChosenText, s);
}

LRESULT CCHistDlg::OnAnswerOne(WPARAM, LPARAM)
{
    return 1;
}

// Sends a mouse message on to the list or grid, or the bar, when the point lies on one.
BOOL CCHistDlg::Forward(UINT message, UINT nFlags, CPoint pt)
{
    CWnd* pTarget = NULL;
    CRect rc;
    if (rcDropList.PtInRect(pt)) {
        pTarget = pFlatBox ? (CWnd*)pFlatBox : (CWnd*)pListBox;
        rc = rcDropList;
    } else if (rcDropBar.PtInRect(pt)) {
        pTarget = pScrollBar->GetWnd();
        rc = rcDropBar;
    }
    // FALSE means that the point lies on neither child, which the button handlers treat as a click
    // outside.
    if (!pTarget || !pTarget->m_hWnd)
        return FALSE;
    // The child expects its own coordinates: with the list at 5, 30, the dialog's point 25, 40 is
    // sent as 20, 10.
    pTarget->SendMessage(message, nFlags, MAKELPARAM(pt.x - rc.left, pt.y - rc.top));
    return TRUE;
}

void CCHistDlg::OnMouseMove(UINT nFlags, CPoint pt)
{
    // While the dialog holds the capture the children get no mouse messages of their own, so
    // hovering in the grid depends on this call.
    if (GetCapture() == this)
        Forward(WM_MOUSEMOVE, nFlags, pt);
}

void CCHistDlg::OnLButtonDown(UINT nFlags, CPoint pt)
{
    // Forward stands before bCloseOnRelease so that the press reaches the child even when that
    // flag is off. A press outside closes the dialog only with the flag set.
    if (GetCapture() == this && !Forward(WM_LBUTTONDOWN, nFlags, pt) && bCloseOnRelease)
        EndDialog(0);
}

void CCHistDlg::OnLButtonUp(UINT nFlags, CPoint pt)
{
    // A release outside ends the dialog whatever the flag says. One on the grid comes back as its
    // event 32 and ends it with 1.
    if (GetCapture() == this && !Forward(WM_LBUTTONUP, nFlags, pt))
        EndDialog(0);
}

BOOL CCHistDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        // GetKeyState is negative while Shift is held. Returning TRUE below keeps the dialog from
        // also moving the focus between its controls.
        EndDialog(GetKeyState(VK_SHIFT) < 0 ? 1001 : 1000);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CCHistDlg::OnListEvent(WPARAM wParam, LPARAM)
{
    if (wParam == 8 || wParam == 0x4000) {
        Inform(8);
    } else if (wParam == 0x20) {
        // Listeners hear of the final selection before the dialog begins to close.
        Inform(8);
        EndDialog(1);
    }
    return 0;
}

LRESULT CCHistDlg::OnFlatBoxEvent(WPARAM wParam, LPARAM)
{
    // Only the release ends the dialog; the grid's codes 8 and 16 are ignored here.
    if (wParam == 32)
        EndDialog(1);
    return 0;
}
