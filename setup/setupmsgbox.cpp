// setupmsgbox.cpp - the skinned message box.
#include "setupmsgbox.h"

#include "ccbutton.h"
#include "ccimage.h"
#include "ccimgscr.h"
#include "ccmsg.h"
#include "ccrgn.h"
#include "ccscrbar.h"
#include "ccstrpar.h"
#include "ccutils.h"
#include "ccview.h"
#include "ccsprlng.h"
#include "setupdlg.h"

// Runs a skinned modal message box and returns the answer of the button, Esc key or close request
// that ended it. The setters only record images, captions, rectangles and regions; a layout call
// also creates the text view, and Show then picks a button set and enters DoModal. During that
// call OnCreate reads the recorded values and the set's row in kButtonSets to build the windows.
// Button objects last for one showing, while the view, its text and the scroll bar are kept until
// the box is destroyed. Skin images and source regions stay the caller's and must outlive their
// use here.
CSetupMsgBox* g_pSetupMsgBox = NULL;

namespace {

struct ButtonSet {
    int nButtons;     // 1-3, also the frame
    int anKinds[3];   // -1: none
    // A row of m_apFaces, which need not be the set's own number, so two sets can share images.
    int nFaces;       // the set whose faces it wears
    int nEscape;      // 0: the framework's cancel
    int nClose;       // the answer to closing the window (0: none, the box stays), as Windows'
                      // own box: Cancel where there is one, OK where it is the only button
};

// Indexed by the button set enum, so the rows must stay in its order. The kinds in a row run in
// button order, and that index also picks the rectangle and the faces.
const ButtonSet kButtonSets[CSetupMsgBox::kSets] = {
    {3, {CSetupMsgBox::kKindYes, CSetupMsgBox::kKindNo, CSetupMsgBox::kKindCancel}, 0, IDCANCEL, IDCANCEL},
    {2, {CSetupMsgBox::kKindYes, CSetupMsgBox::kKindNo, -1}, 1, IDNO, 0},
    {2, {CSetupMsgBox::kKindOk, CSetupMsgBox::kKindCancel, -1}, 2, IDCANCEL, IDCANCEL},
    {1, {CSetupMsgBox::kKindOk, -1, -1}, 3, IDOK, IDOK},
    {1, {CSetupMsgBox::kKindCancel, -1, -1}, 4, IDCANCEL, IDCANCEL},
    {3, {CSetupMsgBox::kKindAbort, CSetupMsgBox::kKindRetry, CSetupMsgBox::kKindIgnore}, 5, 0, 0},
    // Retry wears the OK faces.
    {2, {CSetupMsgBox::kKindRetry, CSetupMsgBox::kKindCancel, -1}, 2, 0, IDCANCEL},
    {3, {CSetupMsgBox::kKindCancel, CSetupMsgBox::kKindTryAgain, CSetupMsgBox::kKindContinue}, 7, 0, IDCANCEL},
};

// Indexed by Kind, so the order must match that enum. 10 and 11 are the Windows values of
// IDTRYAGAIN and IDCONTINUE.
const int kKindIds[CSetupMsgBox::kKinds] = {IDCANCEL, IDNO, IDOK, IDYES, IDABORT, IDRETRY,
                                            IDIGNORE, 10, 11};

// The rectangle of the i-th button of a set.
int PositionOf(int nButtons, int i)
{
    if (nButtons == 1)
        return CSetupMsgBox::kOne;
    if (nButtons == 2)
        return i == 0 ? CSetupMsgBox::kTwoFirst : CSetupMsgBox::kTwoSecond;
    // Relies on the three-button positions being consecutive in the enum: i = 2 gives kThreeFirst
    // + 2, which is kThreeThird.
    return CSetupMsgBox::kThreeFirst + i;
}

bool IsHeld(int vk)
{
    // The high bit tells that the key is down; the low bit is only the toggle state and must be
    // masked off.
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSetupMsgBox, CDialog)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButtonCommand)
END_MESSAGE_MAP()

CSetupMsgBox::CSetupMsgBox(CCImgScrollBar* pScrollBar)
    : CDialog((UINT)g_nMsgBoxTemplate, NULL), m_bFocusOnHover(1), m_pIcon(NULL),
      m_clrText(clrBlack), m_clrActiveText(clrWhite), m_clrKey(0), m_pUnderlay(NULL), m_nSet(0),
      m_pOwnScrollBar(NULL), m_pImgScrollBar(pScrollBar), m_pSource(NULL), m_pView(NULL),
      m_nButtonFont(1)
{
    // Raw pointer arrays start with undefined contents, and later code takes null to mean "not
    // set", so each one is cleared here.
    for (CRgn*& p : m_apRegionSources)
        p = NULL;
    for (CCButton*& p : m_apButtons)
        p = NULL;
    for (CCImage*& p : m_apFrames)
        p = NULL;
    for (auto& set : m_apFaces)
        for (CCImage*& p : set)
            p = NULL;
}

CSetupMsgBox::~CSetupMsgBox()
{
    // The window goes first, while the handlers and members that OnDestroy uses still exist. The
    // view follows, before the scroll bar and the text source it was built on.
    if (m_hWnd)
        DestroyWindow();
    delete m_pView;
    delete m_pOwnScrollBar;
    // The bar handed to the constructor belongs to the box from then on; the caller must not
    // delete it.
    delete m_pImgScrollBar;
    delete m_pSource;
    for (CRgn& rgn : m_aRegions)
        rgn.DeleteObject();
    // Another box may have taken the global pointer meanwhile, so it is cleared only when it still
    // names this one.
    if (g_pSetupMsgBox == this)
        g_pSetupMsgBox = NULL;
}

int CSetupMsgBox::KindId(int nKind)
{
    return nKind >= 0 && nKind < kKinds ? kKindIds[nKind] : 0;
}

int CSetupMsgBox::SetKind(int nSet, int i)
{
    // -1 stands both for an empty place in a set and for an index out of range.
    return nSet >= 0 && nSet < kSets && i >= 0 && i < 3 ? kButtonSets[nSet].anKinds[i] : -1;
}

int CSetupMsgBox::SetButtons(int nSet)
{
    return nSet >= 0 && nSet < kSets ? kButtonSets[nSet].nButtons : 0;
}

int CSetupMsgBox::SetEscape(int nSet)
{
    return nSet >= 0 && nSet < kSets ? kButtonSets[nSet].nEscape : 0;
}

void CSetupMsgBox::SetFrameImages(CCImage* pOne, CCImage* pTwo, CCImage* pThree,
                                  LPCSTR lpszRegionBitmap, CCColor clrKey)
{
    // Stored by button count less one, as FrameOf looks them up. The images are not copied or
    // deleted here, but the bitmap's path is copied.
    m_apFrames[0] = pOne;
    m_apFrames[1] = pTwo;
    m_apFrames[2] = pThree;
    m_clrKey = clrKey;
    m_strRegionBitmap = lpszRegionBitmap ? lpszRegionBitmap : "";
}

void CSetupMsgBox::SetButtonCaptions(LPCSTR lpszYes, LPCSTR lpszOk, LPCSTR lpszNo,
                                     LPCSTR lpszCancel, LPCSTR lpszAbort, LPCSTR lpszRetry,
                                     LPCSTR lpszIgnore, LPCSTR lpszTryAgain, LPCSTR lpszContinue,
                                     CCColor clrText, CCColor clrActiveText, int nFont)
{
    // Pairs each text with its kind, because the parameters do not come in the order of Kind. A
    // null text leaves the earlier caption in place, while an empty one clears it.
    const struct {
        int nKind;
        LPCSTR psz;
    } captions[] = {{kKindYes, lpszYes},       {kKindOk, lpszOk},       {kKindNo, lpszNo},
                    {kKindCancel, lpszCancel}, {kKindAbort, lpszAbort}, {kKindRetry, lpszRetry},
                    {kKindIgnore, lpszIgnore}, {kKindTryAgain, lpszTryAgain},
                    {kKindContinue, lpszContinue}};
    for (const auto& c : captions)
        if (c.psz)
            m_astrCaptions[c.nKind] = c.psz;
    m_clrText = clrText;
    m_clrActiveText = clrActiveText;
    m_nButtonFont = nFont;
}

// The second rectangle of the two-button row comes before the first one in the parameters.
// Swapping them would exchange the places of, say, Yes and No.
void CSetupMsgBox::SetButtonRects(const RECT& rcOne, const RECT& rcTwoSecond, const RECT& rcTwoFirst,
                                  const RECT& rcThreeFirst, const RECT& rcThreeSecond,
                                  const RECT& rcThreeThird)
{
    m_arcButtons[kOne] = rcOne;
    m_arcButtons[kTwoSecond] = rcTwoSecond;
    m_arcButtons[kTwoFirst] = rcTwoFirst;
    m_arcButtons[kThreeFirst] = rcThreeFirst;
    m_arcButtons[kThreeSecond] = rcThreeSecond;
    m_arcButtons[kThreeThird] = rcThreeThird;
}

// Only the pointers are kept. OnCreate copies the regions at each showing, so they must still
// exist then; a null pointer leaves that kind of button unshaped.
void CSetupMsgBox::SetButtonRegions(CRgn* pYes, CRgn* pOk, CRgn* pNo, CRgn* pCancel, CRgn* pAbort,
                                    CRgn* pRetry, CRgn* pIgnore, CRgn* pTryAgain, CRgn* pContinue)
{
    m_apRegionSources[kKindYes] = pYes;
    m_apRegionSources[kKindOk] = pOk;
    m_apRegionSources[kKindNo] = pNo;
    m_apRegionSources[kKindCancel] = pCancel;
    m_apRegionSources[kKindAbort] = pAbort;
    m_apRegionSources[kKindRetry] = pRetry;
    m_apRegionSources[kKindIgnore] = pIgnore;
    m_apRegionSources[kKindTryAgain] = pTryAgain;
    m_apRegionSources[kKindContinue] = pContinue;
}

BOOL CSetupMsgBox::StoreFaces(int nFaceSet, CCImage* const* apFaces, int nFirst, int nCount,
                              CCImage* pUnderlay)
{
    // The whole range is checked before anything is stored, so a refused call leaves the earlier
    // faces and underlay as they were.
    for (int i = nFirst; i < nCount; i++)
        if (!apFaces[i])
            return FALSE;
    // A row has room for three buttons of three faces. A two-button set passes 6, so slots 6 to 8
    // become null.
    for (int i = 0; i < 9; i++)
        m_apFaces[nFaceSet][i] = i < nCount ? apFaces[i] : NULL;
    // There is one underlay for the whole box, not one per set: the last successful call decides
    // it.
    m_pUnderlay = pUnderlay;
    return TRUE;
}

BOOL CSetupMsgBox::SetYesNoCancelImages(CCImage* const a[9], CCImage* u) { return StoreFaces(kYesNoCancel, a, 0, 9, u); }
BOOL CSetupMsgBox::SetYesNoImages(CCImage* const a[6], CCImage* u) { return StoreFaces(kYesNo, a, 0, 6, u); }
BOOL CSetupMsgBox::SetOkCancelImages(CCImage* const a[6], CCImage* u) { return StoreFaces(kOkCancel, a, 0, 6, u); }
BOOL CSetupMsgBox::SetOkImages(CCImage* const a[3], CCImage* u) { return StoreFaces(kOk, a, 0, 3, u); }
BOOL CSetupMsgBox::SetCancelImages(CCImage* const a[3], CCImage* u) { return StoreFaces(kCancel, a, 0, 3, u); }
BOOL CSetupMsgBox::SetAbortRetryIgnoreImages(CCImage* const a[9], CCImage* u) { return StoreFaces(kAbortRetryIgnore, a, 0, 9, u); }
// Starting the check at 3 skips the Cancel faces, which may be null. kRetryCancel has no setter,
// as it wears the faces stored by SetOkCancelImages.
BOOL CSetupMsgBox::SetCancelTryContinueImages(CCImage* const a[9], CCImage* u) { return StoreFaces(kCancelTryContinue, a, 3, 9, u); }

BOOL CSetupMsgBox::SetIcon(CCImage* pImage, int l, int t, int r, int b)
{
    // A refused image leaves the earlier icon and its rectangle unchanged.
    if (!pImage || pImage->GetFrameCount() < 5)
        return FALSE;
    m_pIcon = pImage;
    m_rcIcon.SetRect(l, t, r, b);
    return TRUE;
}

void CSetupMsgBox::CreateView()
{
    m_pSource = new CCStrParag();
    // The view is given a bar in either case: the caller's image bar, or a plain one made here and
    // deleted with the box.
    CCSuperScrollBar* pBar = m_pImgScrollBar;
    if (!pBar) {
        m_pOwnScrollBar = new CCScrollBar(0, 100, 10);
        pBar = m_pOwnScrollBar;
    }
    m_pView = new CCView(m_pSource, pBar, NULL, 0);
    m_pView->AddInformWnd(this, 0xFFFF);
    m_pView->SetVertMargins(5, 5);
    m_pView->SetHorzMargins(5, 5);
    m_pView->SetLanguage(0);
    m_pView->AddPalette(clrBlack, clrWhite, clrRed, clrBlack, clrWhite, clrRed, clrWhite, clrBlack,
                        clrWhite, CCColor(0, 255, 0), CCColor(128, 128, 128), CCColor(0, 128, 0));
    m_pView->AddFontGroup(2, 2, 0);
    m_pView->SetAlignment(0);
    m_pView->SelectPalette(1);
    m_pView->SetFontGroup(1, 0);
    m_pView->EnableCaret(FALSE);
    m_pView->EnableSelection(FALSE);
}

CCView* CSetupMsgBox::GetView()
{
    // Created on first use and then kept, so settings made on the view carry over from one showing
    // to the next.
    if (!m_pView)
        CreateView();
    return m_pView;
}

void CSetupMsgBox::SetViewLayout(int l, int t, int r, int b, int nFontRtl, int nFontEng,
                                 CCColor clrA, CCColor clrB, int nLang)
{
    // Only remembered here; OnCreate gives it to the view's window. While it is null, Show refuses
    // to run.
    m_rcView.SetRect(l, t, r, b);
    CCView* pView = GetView();
    pView->SetLanguage(nLang);
    pView->SetAlignment(nLang == 2 ? 1 : 0);
    pView->ClearFontGroups(nLang);
    pView->ClearPalettes();
    const CCColor clrLink(0, 50, 220);
    pView->AddPalette(clrB, clrA, clrB, clrB, clrA, clrB, clrB, clrA, clrB, clrLink, clrLink, clrLink);
    pView->AddFontGroup(nFontRtl, nFontRtl, 0);
    pView->SelectPalette(1);
    pView->SetFontGroup(1, 0);
    pView->AddFontGroup(nFontEng, nFontEng, 2);
    pView->SetFontGroup(1, 2);
}

void CSetupMsgBox::SetViewLayoutOnImage(int l, int t, int r, int b, int nFont, CCImage* pImage,
                                        CCColor clrText, int nLang)
{
    // Differs from SetViewLayout in using a single font, for nLang only, one colour for all but
    // the last three palette entries, and a picture behind the text.
    m_rcView.SetRect(l, t, r, b);
    CCView* pView = GetView();
    pView->SetLanguage(nLang);
    pView->SetAlignment(nLang == 2 ? 1 : 0);
    pView->ClearFontGroups(nLang);
    pView->ClearPalettes();
    const CCColor clrLink(0, 50, 220);
    pView->AddPalette(clrText, clrText, clrText, clrText, clrText, clrText, clrText, clrText,
                      clrText, clrLink, clrLink, clrLink);
    pView->AddFontGroup(nFont, nFont, nLang);
    pView->SelectPalette(1);
    pView->SetBackImage(pImage, 0, 0, FALSE, FALSE);
    pView->SetFontGroup(1, nLang);
}

BOOL CSetupMsgBox::SetText(LPCSTR lpszText, BOOL bAppend)
{
    // Called for its side effect: it makes sure that m_pSource exists before it is used.
    GetView();
    if (!bAppend)
        m_pSource->RemoveAll();
    return m_pSource->AddParagraph(lpszText ? lpszText : "");
}

CCImage* CSetupMsgBox::FrameOf(int nSet) const
{
    int nButtons = SetButtons(nSet);
    // A two-button set takes m_apFrames[1]; a set number out of range has 0 buttons and gives
    // null.
    return nButtons ? m_apFrames[nButtons - 1] : NULL;
}

int CSetupMsgBox::Show(LPCSTR lpszText, int nSet, BOOL bAppend)
{
    // A second showing of the box that is up would run its loop on the same window.
    if (IsShowing() || !m_pView || !m_apFrames[0] || !lpszText || nSet < 0 || nSet >= kSets ||
        m_rcView.IsRectNull())
        return -1;
    // The test stops at kCancel because the later sets cannot all be judged by their own first
    // face: kRetryCancel's row is never filled, and kCancelTryContinue may lack its Cancel faces.
    if (nSet <= kCancel && !m_apFaces[nSet][0])
        return -1;
    // Must be set before DoModal, since OnCreate runs inside that call and builds the buttons from
    // it.
    m_nSet = nSet;
    SetText(lpszText, bAppend);
    return (int)DoModal();
}

int CSetupMsgBox::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialog::OnCreate(lpcs) == -1)
        return -1;
    if (!m_strRegionBitmap.IsEmpty()) {
        CCRgn rgn;
        // Once SetWindowRgn succeeds the system owns the region, hence the Detach; otherwise the
        // local object would delete it. If the bitmap cannot be loaded, the box simply keeps its
        // normal outline.
        if (rgn.CreateFromBitmapFile(m_strRegionBitmap, m_clrKey, RGB(16, 16, 16)))
            SetWindowRgn((HRGN)rgn.Detach(), TRUE);
    }
    for (int k = 0; k < kKinds; k++) {
        if (!m_apRegionSources[k])
            continue;
        // The previous copy belongs to the button window it shaped.
        m_aRegions[k].Detach();
        // CombineRgn needs an existing region as its target, so an empty one is made first and
        // then overwritten with the copy.
        m_aRegions[k].CreateRectRgn(0, 0, 0, 0);
        m_aRegions[k].CombineRgn(m_apRegionSources[k], NULL, RGN_COPY);
    }

    const ButtonSet& set = kButtonSets[m_nSet];
    CCImage* pFrame = FrameOf(m_nSet);
    if (pFrame) {
        // Screen coordinates: the box is a top-level window, wherever its template put it.
        CCRect rc = CenterRectOnScreen((short)pFrame->GetWidth(), (short)pFrame->GetHeight(), NULL);
        MoveWindow(&rc, TRUE);
    }
    for (int i = 0; i < set.nButtons; i++) {
        int nKind = set.anKinds[i];
        // Three faces per button, from the row the set wears. For Cancel in kRetryCancel, nFaces
        // is 2 and i is 1, so it takes slots 3 to 5 of the OK/Cancel faces.
        CCImage* const* apFaces = &m_apFaces[set.nFaces][3 * i];
        LPCSTR lpszCaption = m_astrCaptions[nKind].IsEmpty() ? NULL : (LPCSTR)m_astrCaptions[nKind];
        // With no language object, language 2 is used.
        CCButton* pButton = new CCButton(apFaces[0], apFaces[1], apFaces[2], lpszCaption,
                                         (short)m_nButtonFont, m_clrText, m_clrActiveText, 2, 2, 0,
                                         m_bFocusOnHover, g_pSuperLang ? g_pSuperLang->GetLang() : 2);
        pButton->AddInformWnd(this, 3);
        // The answer id doubles as the child window's id. The rectangle depends on the button
        // count as well: i = 1 means kTwoSecond in a pair but kThreeSecond in a row of three.
        pButton->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, m_arcButtons[PositionOf(set.nButtons, i)],
                        this, kKindIds[nKind]);
        pButton->SetBackImage(m_pUnderlay);
        if (m_apRegionSources[nKind])
            pButton->SetWindowRgn((HRGN)m_aRegions[nKind], TRUE);
        m_apButtons[i] = pButton;
    }

    // The box's own bar is created disabled and without WS_VISIBLE, so only a bar given to the
    // constructor is ever seen.
    if (m_pOwnScrollBar)
        m_pOwnScrollBar->Create(WS_CHILD | WS_DISABLED, CRect(-10, -10, -100, -100), this, 101);
    else if (m_pImgScrollBar)
        m_pImgScrollBar->Create(WS_CHILD | WS_VISIBLE, CRect(383, 71, 391, 176), this, 100);
    m_pView->Create(m_rcView, this, 100);
    m_pView->SetSource(m_pSource, TRUE, TRUE);
    ModifyStyleEx(0, WS_EX_TOPMOST);
    return 0;
}

void CSetupMsgBox::OnDestroy()
{
    CDialog::OnDestroy();
    // OnCreate makes new buttons at each showing, so these are deleted here. Clearing the pointers
    // matters too: after a three-button box, a one-button showing fills only slot 0, and the
    // lookups over all three slots would otherwise meet deleted buttons.
    for (CCButton*& p : m_apButtons) {
        delete p;
        p = NULL;
    }
}

void CSetupMsgBox::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
}

void CSetupMsgBox::OnPaint()
{
    CPaintDC dc(this);
    // The frame is drawn from the client area's corner; OnCreate has already sized the window to
    // this picture.
    if (CCImage* pFrame = FrameOf(m_nSet))
        pFrame->Draw(dc.m_hDC, 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    if (m_pIcon) {
        // No image class selects a frame of its own, so the icon is drawn as it is.
        m_pIcon->Draw(dc.m_hDC, (short)m_rcIcon.left, (short)m_rcIcon.top, 0, 0, 0, 0, SRCCOPY, 0);
    }
}

LRESULT CSetupMsgBox::OnButtonCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam != CCButton::kEventClicked)
        return 0;
    // lParam carries the address of the button that sent the message. The null test keeps an
    // lParam of 0 from matching an empty slot.
    for (int i = 0; i < 3; i++)
        if (m_apButtons[i] && (LPARAM)m_apButtons[i] == lParam) {
            // From slot to kind to id: in kYesNo, slot 1 is kKindNo, so Show returns IDNO.
            EndDialog(kKindIds[kButtonSets[m_nSet].anKinds[i]]);
            break;
        }
    return 0;
}

// The taskbar's Close, the task manager and the window menu's Close (SC_CLOSE) come here. The
// dialog's own handling would answer Cancel, which a Yes/No box has not.
void CSetupMsgBox::OnClose()
{
    // With an answer of 0, as for kYesNo and kAbortRetryIgnore, the request is swallowed and the
    // box stays up.
    if (int nAnswer = kButtonSets[m_nSet].nClose)
        EndDialog(nAnswer);
}

int CSetupMsgBox::ButtonIndexOf(HWND hWnd) const
{
    // The null test on hWnd matters because GetFocus can return null, which would otherwise equal
    // the handle of a button without a window.
    for (int i = 0; i < 3; i++)
        if (hWnd && m_apButtons[i] && m_apButtons[i]->m_hWnd == hWnd)
            return i;
    return -1;
}

BOOL CSetupMsgBox::PreTranslateMessage(MSG* pMsg)
{
    // Alt combinations arrive as WM_SYSKEYDOWN, so both messages are needed for the Alt+F4 test
    // below.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        bool bCtrl = IsHeld(VK_CONTROL), bAlt = IsHeld(VK_MENU), bShift = IsHeld(VK_SHIFT);
        // Swallowed for every set, so Alt+F4 never reaches OnClose, even where the set has a
        // closing answer.
        if (pMsg->wParam == VK_F4 && bAlt)
            return TRUE;
        int nButtons = kButtonSets[m_nSet].nButtons;
        int nFocus = ButtonIndexOf(::GetFocus());
        if (pMsg->wParam == VK_TAB && !bCtrl && !bAlt && nFocus >= 0) {
            // Wraps at both ends. Going back adds nButtons - 1 rather than subtracting 1, which
            // keeps the remainder from turning negative: from button 0 of 3, (0 + 2) % 3 gives 2.
            // A single button keeps the focus.
            int nNext = bShift ? (nFocus + nButtons - 1) % nButtons : (nFocus + 1) % nButtons;
            m_apButtons[nNext]->SetFocus();
            return TRUE;
        }
        // Only plain Esc counts, and only where the set names an answer; otherwise the key goes on
        // to CDialog.
        if (pMsg->wParam == VK_ESCAPE && !bCtrl && !bAlt && !bShift && kButtonSets[m_nSet].nEscape) {
            EndDialog(kButtonSets[m_nSet].nEscape);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}
