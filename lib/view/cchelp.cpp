// cchelp.cpp - the help window (button bar, hypertext view, history and sequence moves, popups)
// and the help popup (placement under a point, a shadow over a snapshot of the screen, closing
// on a click outside its links).
#include "cchelp.h"
#include "cchptpar.h"
#include "ccfstrm.h"
#include "ccfntman.h"
#include "ccscrbar.h"
#include "ccbutton.h"
#include "ccsprlng.h"
#include "ccconvrt.h"
#include "ccutils.h"
#include <crtdbg.h>
#include <string.h>

CCHelp* g_pHelp = NULL;

namespace {

const char* const kEnglishCaptions[CCHelp::kButtons] = {
    "Next", "Previous", "Back", "Forward", "Home", "Print", "Search", "Exit",
};

// The right-to-left captions, kept in code page 1256 and turned once into the library's glyphs in
// display order, as the button draws its caption left to right.
const char* const kRtlCaptions1256[CCHelp::kButtons] = {
    "\xC8\xDA\xCF\xED", "\xDE\xC8\xE1\xED", "\xC8\xC7\xD2\x90\xD4\xCA", "\xCC\xE1\xE6",
    "\xC2\xDB\xC7\xD2", "\x8D\xC7\x81", "\xCC\xD3\xCA\xCC\xE6", "\xCE\xD1\xE6\xCC",
};

// Converts all the captions on the first call and hands out pointers into static storage, so
// apszCaptions can keep them without owning them. The index is not checked; LoadCaptions stays
// within kButtons.
LPCSTR RtlCaption(int i)
{
    static char aach[CCHelp::kButtons][32];
    static bool bMade = false;
    if (!bMade) {
        for (int k = 0; k < CCHelp::kButtons; k++) {
            char achText[32];
            g_Convert.Convert(kRtlCaptions1256[k], achText, 1, 0, 0, 0, sizeof(achText));
            g_Convert.Convert(achText, aach[k], 52, 0, 0, 0, sizeof(aach[k]));
            CCConvert::ReverseString(aach[k]);
        }
        bMade = true;
    }
    return aach[i];
}

// Disabled at creation: Previous, Back, Forward, Print, Search.
const BOOL kCreatedEnabled[CCHelp::kButtons] = {TRUE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, TRUE};

} // namespace

BEGIN_MESSAGE_MAP(CCHelp, CDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButtonCommand)
    ON_MESSAGE(CCM_HYPERTEXTEVENT, OnHyperTextEvent)
END_MESSAGE_MAP()

CCHelp::CCHelp(UINT nNewTemplate, LPCSTR lpszHelpFile, CRect rcNewWindow, CWnd* pParent,
               WORD wNewButtons, int nNewLanguage, LPCSTR lpszTitle, DWORD dwNewExtraStyle)
    : CDialog(nNewTemplate, pParent), pReader(NULL), pPopupReader(NULL), pView(NULL),
      nLanguage(nNewLanguage), pFile(NULL), rcWindow(rcNewWindow), dwExtraStyle(dwNewExtraStyle),
      nPopupOffsetY(0), nTemplate(nNewTemplate), wButtons(wNewButtons), rcView(rcNewWindow),
      pScrollBar(NULL), strTitle(lpszTitle ? lpszTitle : "")
{
    memset(apButtons, 0, sizeof(apButtons));
    for (int i = 0; i < kButtons; i++)
        apszCaptions[i] = kEnglishCaptions[i];
    // The file has to be open first, because each reader loads the topic table in its constructor.
    // There are two readers so that a popup's topic and history leave the main view's alone; they
    // can share one file since each seeks before it reads.
    OpenFile(lpszHelpFile);
    pReader = new CCHprTxtParag(pFile);
    pPopupReader = new CCHprTxtParag(pFile);
}

CCHelp::~CCHelp()
{
    // OnDestroy has already emptied these slots if the window was shown and closed; this covers
    // buttons that are still left.
    for (CCButton*& p : apButtons) {
        delete p;
        p = NULL;
    }
    delete pReader;
    delete pPopupReader;
    delete pFile;
    if (g_pHelp == this)
        g_pHelp = NULL;
}

// A file that cannot be opened leaves the readers over no file: no topic, nothing shown, and
// ShowTopic fails.
BOOL CCHelp::OpenFile(LPCSTR lpszHelpFile)
{
    pFile = new CCFileStream(lpszHelpFile ? lpszHelpFile : "", FSTRM_READ | FSTRM_ABSOLUTE);
    if (!pFile->IsFailed())
        return TRUE;
    _RPTF1(_CRT_WARN, "Help Error : The help file can not be opened\nFilename : %s",
           lpszHelpFile ? lpszHelpFile : "");
    delete pFile;
    pFile = NULL;
    return FALSE;
}

// Can be called with or without an open window. Both readers reload their tables and lose their
// history, and the result tells whether the new file opened; after a failure the object stays
// usable but has no topics.
BOOL CCHelp::SetHelpFile(LPCSTR lpszHelpFile)
{
    // The readers let go of the old file before it goes.
    pReader->SetFile(NULL);
    pPopupReader->SetFile(NULL);
    delete pFile;
    pFile = NULL;
    OpenFile(lpszHelpFile);
    pReader->SetFile(pFile);
    pPopupReader->SetFile(pFile);
    Reload();
    if (m_hWnd)
        UpdateButtons();
    return pFile != NULL;
}

// Jumps without adding to the history. With no window yet it runs the dialog modally, so the call
// returns after the user has closed it; the reader is moved first, and OnInitDialog then builds
// the view over the chosen topic.
BOOL CCHelp::ShowTopic(long nKey)
{
    if (!pFile || !pReader->GoToTopic(nKey, FALSE))
        return FALSE;
    if (m_hWnd) {
        UpdateButtons();
        if (pView)
            pView->SetSource(pReader, TRUE, TRUE);
    } else {
        DoModal();
    }
    return TRUE;
}

// Returns 1 when there is no file or the popup ended with -1, and 0 when it ended with a topic
// key, which is then shown in the main window. A point of (-1, -1) stands for the mouse position.
int CCHelp::PopupTopic(long nKey, CPoint pt, int nLineHeight)
{
    if (!pFile)
        return 1;
    if (pt.x == -1 && pt.y == -1)
        ::GetCursorPos(&pt);
    pt.y += nPopupOffsetY;
    CCHelpPopup* pPopup = new CCHelpPopup(nTemplate, nKey, pPopupReader, this, pt.x, pt.y,
                                          nLineHeight);
    INT_PTR nResult = pPopup->DoModal();
    delete pPopup;
    if (nResult == -1)
        return 1;
    ShowTopic((long)nResult);
    return 0;
}

void CCHelp::Reload()
{
    // The caller has already moved the reader; before the view has a window there is nothing to
    // refresh.
    if (pView && pView->m_hWnd)
        pView->SetSource(NULL, TRUE, TRUE);
}

BOOL CCHelp::CanGoBack() const { return pReader && pReader->bCanBack; }
BOOL CCHelp::CanGoForward() const { return pReader && pReader->bCanForward; }
BOOL CCHelp::HasNext() const { return pReader && pReader->bHasNext; }
BOOL CCHelp::HasPrevious() const { return pReader && pReader->bHasPrev; }

// The result tells whether another step back is possible, not whether this one happened: with a
// single topic on the stack the move is made and FALSE comes back. Forward, Next and Previous
// follow the same rule.
BOOL CCHelp::Back()
{
    if (!CanGoBack())
        return FALSE;
    if (pReader->Back())
        Reload();
    return CanGoBack();
}

BOOL CCHelp::Forward()
{
    if (!CanGoForward())
        return FALSE;
    if (pReader->Forward())
        Reload();
    return CanGoForward();
}

BOOL CCHelp::Next()
{
    if (!HasNext())
        return FALSE;
    if (pReader->Next())
        Reload();
    return HasNext();
}

BOOL CCHelp::Previous()
{
    if (!HasPrevious())
        return FALSE;
    if (pReader->Previous())
        Reload();
    return HasPrevious();
}

// Unlike the other moves, this returns whether the jump itself succeeded.
BOOL CCHelp::Home()
{
    if (!pReader->Home())
        return FALSE;
    Reload();
    return TRUE;
}

// ---- the window ------------------------------------------------------------------------------

BOOL CCHelp::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The buttons come before the view because CreateButtons settles rcView, the rectangle the
    // view is created with. It also sizes the window, which CenterWindow relies on.
    CreateButtons();
    CenterWindow();
    pView = new CCHyperText(pReader, pScrollBar);
    // Registered before the view gets its window, so that its events reach OnHyperTextEvent from
    // the start.
    pView->AddInformWnd(this, 0xFFFF);
    SetViewStyle(pView);
    pView->Create(rcView, this, kViewId);
    Invalidate();
    return TRUE;
}

// Language 2 takes the English captions, 0 and 1 the right-to-left ones; other values leave the
// current captions in place. The entries point at constant or static text, so nothing is freed.
void CCHelp::LoadCaptions(int nLang)
{
    if (nLang < 0 || nLang > 2)
        return;
    for (int i = 0; i < kButtons; i++)
        apszCaptions[i] = nLang == 2 ? kEnglishCaptions[i] : RtlCaption(i);
}

// A button stays in the row while more than 9 pixels remain beyond it. In a bar 300 wide, language
// 2 puts buttons at 6, 69, 132 and 195; after the last, 255 + 72 is not below 300, so the next
// opens a row at (6, 29). The other languages mirror this from the right: 228, 165, 102, 39, then
// 228 again one row down.
CRect CCHelp::NextButtonRect(int nWidth, CRect rc, int nLang)
{
    // Buttons of 60 x 23, 3 apart, in rows from the start side.
    if (nLang == 2) {
        if (rc.right + 72 < nWidth)
            return CRect(rc.right + 3, rc.top, rc.right + 63, rc.bottom);
        int nTop = rc.bottom + 3;
        return CRect(6, nTop, 66, nTop + 23);
    }
    if (rc.left - 72 > 0)
        return CRect(rc.left - 63, rc.top, rc.left - 3, rc.bottom);
    int nTop = rc.bottom + 3;
    return CRect(nWidth - 72, nTop, nWidth - 12, nTop + 23);
}

void CCHelp::CreateButtons()
{
    LoadCaptions(nLanguage);
    const short nFont = nLanguage == 2 ? 0 : 90;
    const int nButtonLang = g_pSuperLang ? g_pSuperLang->GetLang() : nLanguage;
    ModifyStyle(0, dwExtraStyle);
    SetWindowText(strTitle);
    MoveWindow(rcWindow);
    if (wButtons & HB_NOBAR) {
        // The two rectangles are equal as the constructor leaves them, and then the view fills the
        // client area. A different rcView is kept, and its vertical distance from the window
        // becomes the popup offset.
        if (rcWindow == rcView) {
            nPopupOffsetY = 0;
            GetClientRect(&rcView);
        } else {
            nPopupOffsetY = rcWindow.top - rcView.top;
        }
        return;
    }
    int nWidth = rcWindow.Width();
    if (nWidth <= 78)
        _RPTF0(_CRT_ASSERT, "The help window is too narrow for its buttons");
    CRect rc = nLanguage == 2 ? CRect(6, 3, 66, 26) : CRect(nWidth - 72, 3, nWidth - 12, 26);
    // Remembers the last button placed, because rc moves on to the following slot, which may
    // already be in a new row.
    CRect rcLast = rc;
    for (int i = 0; i < kButtons; i++) {
        if (!(wButtons & (1 << i)))
            continue;
        CCButton* p = new CCButton(NULL, NULL, NULL, apszCaptions[i], nFont, clrBlack, clrBlack, 2, 2,
                                   0, FALSE, nButtonLang);
        // The control id carries the mask position: ButtonClicked subtracts kFirstButtonId to find
        // the action.
        p->Create(0, rc, this, kFirstButtonId + i);
        p->EnableWindow(kCreatedEnabled[i]);
        p->AddInformWnd(this, 3);
        apButtons[i] = p;
        rcLast = rc;
        if (i != 7)
            rc = NextButtonRect(nWidth, rc, nLanguage);
    }
    if (rcWindow == rcView) {
        nPopupOffsetY = 0;
        GetClientRect(&rcView);
        // The view starts 2 pixels below the last row used: at 28 for one row, whose bottom is 26,
        // and at 54 for two.
        rcView.top = rcLast.bottom + 2;
    } else {
        nPopupOffsetY = rcWindow.top - rcView.top;
    }
}

// The array follows mask bits 0 to 3, so index i serves both the bit test and apButtons. The other
// buttons keep the state they got at creation. Buttons left out of the mask, or without a window,
// are skipped.
void CCHelp::UpdateButtons()
{
    const BOOL ab[4] = {HasNext(), HasPrevious(), CanGoBack(), CanGoForward()};
    for (int i = 0; i < 4; i++)
        if ((wButtons & (1 << i)) && apButtons[i] && apButtons[i]->m_hWnd)
            apButtons[i]->EnableWindow(ab[i]);
}

// Shared by the main view and the popup, which differ just in the two background colours passed
// in. Both font groups are tied to the same palette, so a colour change there reaches both.
static void StyleView(CCView* pView, int nLanguage, CCColor clrBack, CCColor clrSelBack)
{
    const CCColor clrLink(0, 50, 220), clrChosen(255, 16, 72);
    pView->SetAlignment(3);
    int nPalette = pView->AddPalette(clrBlack, clrBack, clrBlack, clrBlack, clrBack, clrBlack,
                                     clrWhite, clrSelBack, clrWhite, clrLink, clrLink, clrChosen);
    pView->SelectPalette(nPalette);
    int nGroup = pView->AddFontGroup(1, 1, 2);
    pView->SetFontGroup(nGroup, 2);
    pView->AddFontColor(nGroup, nPalette, 2);
    nGroup = pView->AddFontGroup(90, 90, 0);
    pView->SetFontGroup(nGroup, 0);
    pView->AddFontColor(nGroup, nPalette, 0);
    pView->SetFigureOrigin(FALSE);
    pView->SetHilitCurParag(FALSE);
    pView->SetAlignment(3);
    pView->SetLanguage(nLanguage);
}

void CCHelp::SetViewStyle(CCView* p)
{
    StyleView(p, nLanguage, CCColor(233, 244, 245), CCColor(48, 112, 111));
}

void CCHelp::SetPopupViewStyle(CCView* p)
{
    StyleView(p, nLanguage, CCColor(255, 255, 223), clrWhite);
}

// Each move is followed by UpdateButtons because it can change what is reachable. Print and
// Search, positions 5 and 6, have no action here.
void CCHelp::ButtonClicked(int nId)
{
    switch (nId - kFirstButtonId) {
    case 0: Next(); UpdateButtons(); break;
    case 1: Previous(); UpdateButtons(); break;
    case 2: Back(); UpdateButtons(); break;
    case 3: Forward(); UpdateButtons(); break;
    case 4: Home(); UpdateButtons(); break;
    case 7: EndDialog(-1); break;
    default: break;
    }
}

// Only notifications with wParam 2 from a button that still has a window count as clicks; the rest
// are ignored.
LRESULT CCHelp::OnButtonCommand(WPARAM wParam, LPARAM lParam)
{
    // A free button sends itself.
    CCButton* pButton = (CCButton*)lParam;
    if (wParam == 2 && pButton && pButton->m_hWnd)
        ButtonClicked(pButton->GetDlgCtrlID());
    return 0;
}

LRESULT CCHelp::OnHyperTextEvent(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case HE_TOPIC:
        UpdateButtons();
        break;
    case HE_POPUP: {
        // The caret position is saved because the modal popup may disturb it. It is put back when
        // PopupTopic returns 1, meaning no link was followed out of the popup.
        CPoint ptCaret;
        ::GetCaretPos(&ptCaret);
        CPoint pt;
        int nHeight = 0;
        pView->GetCaretPos(&pt, &nHeight);
        // PopupTopic and PlaceRect work in screen coordinates.
        ClientToScreen(&pt);
        if (PopupTopic(pView->GetPopupTopic(), pt, nHeight) == 1)
            ::SetCaretPos(ptCaret.x, ptCaret.y);
        break;
    }
    case HE_LINKENTER:
        ReleaseCapture();
        break;
    case HE_BACK: Back(); UpdateButtons(); break;
    case HE_FORWARD: Forward(); UpdateButtons(); break;
    case HE_PREVIOUS: Previous(); UpdateButtons(); break;
    case HE_NEXT: Next(); UpdateButtons(); break;
    default:
        break;
    }
    return 1;
}

BOOL CCHelp::PreTranslateMessage(MSG* pMsg)
{
    // Alt+X closes the window. wParam holds a virtual key code, so the letter's case does not
    // matter.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'X') {
        OnCancel();
        return TRUE;
    }
    // Enter is swallowed; otherwise the dialog would treat it as its default button and close
    // through OnOK.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CCHelp::OnDestroy()
{
    // Clearing the pointers matters as much as deleting: the CCHelp object outlives its window,
    // ShowTopic can open it again, and both UpdateButtons and the destructor test these slots.
    if (pView) {
        pView->DestroyWindow();
        delete pView;
        pView = NULL;
    }
    for (CCButton*& p : apButtons) {
        delete p;
        p = NULL;
    }
    CDialog::OnDestroy();
}

// ---- the popup -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCHelpPopup, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_MESSAGE(CCM_HYPERTEXTEVENT, OnHyperTextEvent)
END_MESSAGE_MAP()

CCHelpPopup::CCHelpPopup(UINT nTemplate, long nKey, CCHprTxtParag* pNewReader, CCHelp* pNewHelp,
                         int nx, int ny, int nNewLineHeight)
    : CDialog(nTemplate, pNewHelp), bLinkUsed(FALSE), pScreenDC(NULL), pOldScreenBitmap(NULL),
      pReader(pNewReader), pView(NULL), pScrollBar(NULL), x(nx), y(ny), pHelp(pNewHelp),
      nLineHeight(nNewLineHeight)
{
    // Records the reader's previous topic in its history. A key that names no topic leaves the
    // reader where it was, and the popup shows that topic.
    pReader->GoToTopic(nKey, TRUE);
    cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
}

CCHelpPopup::~CCHelpPopup()
{
    if (pScreenDC) {
        // The bitmap must be out of the device context before it is deleted, as GDI does not
        // delete a selected bitmap.
        pScreenDC->SelectObject(pOldScreenBitmap);
        delete pScreenDC;
    }
    bmScreen.DeleteObject();
}

BOOL CCHelpPopup::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyle(WS_CAPTION, 0);
    ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
    // What the screen shows now lies under the popup and its shadow.
    CWindowDC dcScreen(NULL);
    // The copy has to be taken here, before the dialog is shown, or the popup would appear in its
    // own background.
    pScreenDC = new CDC;
    pScreenDC->CreateCompatibleDC(&dcScreen);
    bmScreen.CreateCompatibleBitmap(&dcScreen, cxScreen, cyScreen);
    pOldScreenBitmap = pScreenDC->SelectObject(&bmScreen);
    pScreenDC->BitBlt(0, 0, cxScreen, cyScreen, &dcScreen, 0, 0, SRCCOPY);
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    pScrollBar = new CCScrollBar(0, 100, 10);
    // Lies outside the client area, so the bar is not seen; the view needs it as a constructor
    // argument.
    pScrollBar->Create(0, CRect(-50, -50, -100, -100), this, 50);
    pView = new CCHyperText(pReader, pScrollBar);
    pView->AddInformWnd(this, 0xFFFF);
    pHelp->SetPopupViewStyle(pView);
    PlaceWindow();
    return TRUE;
}

// Centres the text under the point, one and a half lines down, with 8 extra pixels across and 6
// down. For (400, 100), lines of 20 and text of 300 x 200 this gives (250, 130, 558, 336). Right
// and bottom are checked last, so they win when the rectangle is too big for the screen. Moving up
// from the bottom edge can cover the point itself.
CRect CCHelpPopup::PlaceRect(int x, int y, int nLineHeight, int w, int h, int cxScreen, int cyScreen)
{
    CRect rc;
    rc.left = x - w / 2;
    rc.top = y + (int)(1.5 * nLineHeight);
    rc.right = rc.left + w + 8;
    rc.bottom = rc.top + h + 6;
    if (rc.left < 1) {
        rc.left = 10;
        rc.right = w + 18;
    }
    if (rc.right >= cxScreen) {
        rc.right = cxScreen - 10;
        rc.left = rc.right - w - 8;
    }
    if (rc.top < 1) {
        rc.top = 10;
        rc.bottom = h + 16;
    }
    if (rc.bottom >= cyScreen) {
        rc.bottom = cyScreen - 10;
        rc.top = rc.bottom - h - 6;
    }
    return rc;
}

// Runs once at the start and again for each popup link followed inside the popup, by which time
// the view's old window must be gone. The stored point does not change, so the next topic opens at
// the same place.
void CCHelpPopup::PlaceWindow()
{
    pView->EnableSelection(FALSE);
    pView->EnableCaret(FALSE);
    pView->SetVertMargins(1, 1);
    // Wider until the text is wider than high, or the screen allows no more.
    int w = 300, h = 0;
    for (;;) {
        int cx = w, cy = 400;
        pView->CalcIdealSize(&cx, &cy);
        h = cy;
        // The height test comes first to keep the division from meeting zero. Heights of 400, 340
        // and 300 at widths 300, 350 and 400 give ratios of 0.75, 1.03 and 1.33, so the third
        // width is taken. On a screen 1024 wide the search ends at 950 at the latest.
        if (h <= 0 || (double)w / h > 1.1 || w + 100 >= cxScreen)
            break;
        w += 50;
    }
    MoveWindow(PlaceRect(x, y, nLineHeight, w, h, cxScreen, cyScreen));
    CRect rc;
    GetClientRect(&rc);
    // The view is 6 pixels short on the right and bottom, which leaves the strips where the shadow
    // is drawn.
    rc.right -= 6;
    rc.bottom -= 6;
    pView->Create(rc, this, 300);
    // With the capture, the view also gets clicks made outside the popup; they arrive as
    // HE_BUTTONUP and close it.
    pView->SetCapture();
}

// Lays the saved screen under the window, then a dither pattern over all but the top and left 6
// pixels. OnPaint combines with that pattern, so the two belong together. Returning TRUE stops
// further erasing.
BOOL CCHelpPopup::OnEraseBkgnd(CDC* pDC)
{
    CRect rcWnd, rc;
    GetWindowRect(&rcWnd);
    GetClientRect(&rc);
    if (pScreenDC)
        pDC->BitBlt(0, 0, rc.Width(), rc.Height(), pScreenDC, rcWnd.left, rcWnd.top, SRCCOPY);
    CRect rcShadow(6, 6, rc.right, rc.bottom);
    pDC->FillRect(&rcShadow, CDC::GetHalftoneBrush());
    return TRUE;
}

// SRCERASE keeps a saved screen pixel where the dither is black and turns it black where the
// dither is white, which gives the shadow.
void CCHelpPopup::OnPaint()
{
    CPaintDC dc(this);
    CRect rcWnd, rc;
    GetWindowRect(&rcWnd);
    GetClientRect(&rc);
    // The strips right of and below the view show a dithered shadow of what lies under them.
    if (pScreenDC)
        dc.BitBlt(6, 6, rc.Width() - 6, rc.Height() - 6, pScreenDC, rcWnd.left + 6,
                  rcWnd.top + 6, SRCERASE);
}

LRESULT CCHelpPopup::OnHyperTextEvent(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case HE_TOPIC:
        bLinkUsed = TRUE;
        // The topic key becomes the result of DoModal, and PopupTopic shows it in the main window.
        EndDialog(pView->GetTopic());
        break;
    case HE_POPUP:
        // The window of the view is rebuilt for the new topic, since its size may differ; the
        // CCHyperText object itself is kept.
        bLinkUsed = TRUE;
        pReader->GoToTopic(pView->GetPopupTopic(), FALSE);
        pView->SetSource(NULL, TRUE, TRUE);
        pView->DestroyWindow();
        PlaceWindow();
        break;
    case HE_BUTTONUP:
        // The release of a click that followed a link clears the flag and leaves the popup open; a
        // release without a link closes it. This relies on the link event arriving before the
        // release.
        if (bLinkUsed)
            bLinkUsed = FALSE;
        else
            EndDialog(-1);
        break;
    case HE_LINKENTER:
        ReleaseCapture();
        break;
    case HE_LINKLEAVE:
        // Takes back the capture that was released on entering the link, so that outside clicks
        // are seen again.
        pView->SetCapture();
        break;
    default:
        break;
    }
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    return 1;
}

void CCHelpPopup::OnDestroy()
{
    // The view goes before the scroll bar, because it was constructed with a pointer to it.
    if (pView) {
        pView->DestroyWindow();
        delete pView;
        pView = NULL;
    }
    if (pScrollBar) {
        pScrollBar->DestroyWindow();
        delete pScrollBar;
        pScrollBar = NULL;
    }
    CDialog::OnDestroy();
}
