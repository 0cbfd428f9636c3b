// ccfredit.cpp - the framed edit.
#include "ccfredit.h"
#include "ccstcitm.h"
#include "ccfntman.h"
#include "ccutils.h"
#include "ccinform.h"

namespace {
// Gives an edit its colours, font and text limit, either from the constructor and setters or from
// an item's record that arrives with CCM_ATTACH. Key releases and change commands both lead to
// Inform, which tells the attached item alone or, without one, the registered listeners. A list's
// focus event can also fill the edit, as long as the user is not in it. The limit counts the
// terminator throughout.
const UINT kChangeId = 100;
const WPARAM kChangeCommand = 0x300;
}

BEGIN_MESSAGE_MAP(CCFrEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CCM_LISTEVENT, OnListEvent)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
END_MESSAGE_MAP()

CCFrEdit::CCFrEdit()
    : bCreated(FALSE), clrBack(clrWhite), clrText(clrBlack), nInformCount(0), nFontNo(0),
      nMaxLen(0), pItem(NULL), lpszListText(NULL)
{
    memset(&fiFont, 0, sizeof(fiFont));
    arInformData.SetSize(0, 3);
}

CCFrEdit::CCFrEdit(short nFont, short nMaxLength, CCColor clrBackground, CCColor clrTextColour)
    : CCFrEdit()
{
    nFontNo = nFont;
    nMaxLen = nMaxLength;
    clrBack = clrBackground;
    clrText = clrTextColour;
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiFont, true, 2);
    // The default constructor makes no brush; until SetColors runs, CtlColor then returns null and
    // erasing is left to the base class.
    brBack.CreateSolidBrush(clrBack);
}

CCFrEdit::~CCFrEdit()
{
    if (m_hWnd)
        DestroyWindow();
    delete[] lpszListText;
    arInformData.RemoveAll();
}

BOOL CCFrEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without ES_AUTOHSCROLL, typing would stop at the width of the field.
    dwStyle = (dwStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL) & ~ES_RIGHT;
    int nVersion = GetWindowsVersion();
    if (nVersion == 4 || nVersion == 5)
        dwStyle |= ES_MULTILINE;
    return CEdit::Create(dwStyle, rect, pParentWnd, nID);
}

int CCFrEdit::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CEdit::OnCreate(lpcs) == -1)
        return -1;
    // The pool's windows have no length yet: -1 lifts the limit.
    SendMessage(EM_LIMITTEXT, (WPARAM)(int)(nMaxLen - 1), 0);
    bCreated = TRUE;
    return 0;
}

int CCFrEdit::GetText(LPSTR lpszBuffer)
{
    // Without a length nothing is copied and the buffer stays untouched; otherwise it must hold
    // nMaxLen bytes.
    if (nMaxLen <= 0)
        return 0;
    return GetWindowText(lpszBuffer, nMaxLen);
}

BOOL CCFrEdit::AppendText(LPCSTR lpszText)
{
    if (nMaxLen <= 0 || !lpszText)
        return FALSE;
    char* lpszJoined = new char[nMaxLen + strlen(lpszText) + 1];
    int nHave = GetWindowText(lpszJoined, nMaxLen);
    // With nMaxLen 10 and 6 characters present, 3 more make 9 and fit, while 4 more make 10 and
    // are refused because the terminator needs the last place.
    BOOL bFits = nHave + (int)strlen(lpszText) < nMaxLen;
    if (bFits) {
        strcpy(lpszJoined + nHave, lpszText);
        SetWindowText(lpszJoined);
    }
    delete[] lpszJoined;
    return bFits;
}

void CCFrEdit::SetColors(CCColor clrBackground, CCColor clrTextColour)
{
    clrBack = clrBackground;
    clrText = clrTextColour;
    // The old brush must be deleted first, since a CBrush holds one handle at a time.
    brBack.DeleteObject();
    brBack.CreateSolidBrush(clrBack);
}

void CCFrEdit::SetFontNumber(short nFont)
{
    nFontNo = nFont;
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiFont, true, 2);
    // The font can only be sent to an existing window; before that, only the font data is loaded.
    if (bCreated && fiFont.pFont)
        SetFont(fiFont.pFont, TRUE);
}

BOOL CCFrEdit::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    AddListener(arInformData, nInformCount, pWnd, wMask);
    return TRUE;
}

BOOL CCFrEdit::AddItemListener(CCItemWndLink* pItemLink)
{
    // The bit 0x8000 marks the target as a link rather than a window, and Inform casts by it.
    // Masks given to AddInformWnd must therefore leave that bit clear.
    AddListener(arInformData, nInformCount, pItemLink, 0x8000);
    return TRUE;
}

void CCFrEdit::Inform(WORD nEvent)
{
    // An attached item takes the event alone; the listeners below are not told.
    if (pItem) {
        pItem->Inform(nEvent);
        return;
    }
    // Every listener hears every event: the mask only says what the target is.
    for (int i = 0; i < nInformCount; i++) {
        CCInformData& data = arInformData[i];
        CWnd* pWnd = (data.wMask & 0x8000) ? ((CCItemWndLink*)data.pTarget)->GetWnd()
                                             : (CWnd*)data.pTarget;
        // A listener whose window is gone is skipped, but its CWnd object must still exist, as its
        // handle is read here.
        if (pWnd && ::IsWindow(pWnd->m_hWnd))
            pWnd->SendMessage(CCM_ITEMEVENT, nEvent, (LPARAM)this);
    }
}

BOOL CCFrEdit::PreTranslateMessage(MSG* pMsg)
{
    // Any key release counts as a change, even one such as an arrow key that leaves the text
    // alone.
    if (pMsg->message == WM_KEYUP && pMsg->hwnd == m_hWnd)
        Inform(kEventChanged);
    return CEdit::PreTranslateMessage(pMsg);
}

BOOL CCFrEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The first test compares the whole wParam; the second needs 100 in the low word and EN_CHANGE
    // in the high word, that is 0x03000064.
    if (wParam == kChangeCommand
        || (LOWORD(wParam) == kChangeId && HIWORD(wParam) == EN_CHANGE))
        Inform(kEventChanged);
    return CEdit::OnCommand(wParam, lParam);
}

HBRUSH CCFrEdit::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    // The control uses the brush after this returns, so it has to be a member and not a local.
    return (HBRUSH)brBack.GetSafeHandle();
}

BOOL CCFrEdit::OnEraseBkgnd(CDC* pDC)
{
    if (brBack.GetSafeHandle()) {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillRect(&rc, &brBack);
    }
    return CEdit::OnEraseBkgnd(pDC);
}

LRESULT CCFrEdit::OnListEvent(WPARAM wParam, LPARAM lParam)
{
    // Typing in the edit is never overwritten by the list.
    if (GetFocus() == this || wParam != kListGotFocus || !lParam)
        return 0;
    // lParam is the list's form item, seen through the link every form item offers.
    CCListTextLink* pLink = dynamic_cast<CCListTextLink*>((CCItemWndLink*)lParam);
    LPCSTR lpszList = pLink ? pLink->GetLinkedListText() : NULL;
    if (!lpszList)
        return 0;
    // The buffer is sized from the list's text and the copy cut to what the window takes.
    size_t nLen = strlen(lpszList);
    // With nMaxLen 20, a text of 30 characters is cut to 19; an nMaxLen of 0 cuts nothing.
    if (nMaxLen > 0 && nLen > (size_t)(nMaxLen - 1))
        nLen = nMaxLen - 1;
    delete[] lpszListText;
    lpszListText = DupStringN(lpszList, 0);
    lpszListText[nLen] = 0;
    SetWindowText(lpszListText);
    return 0;
}

LRESULT CCFrEdit::OnAttach(WPARAM, LPARAM lParam)
{
    // The record is kept by pointer, not copied, so it must stay valid while attached. From here
    // on Inform reports to it.
    pItem = (CCFrEditItemData*)lParam;
    nFontNo = pItem->nFont;
    nMaxLen = pItem->nMaxLen;
    clrBack = pItem->clrBack;
    clrText = pItem->clrText;
    SetWindowText(pItem->lpszText ? pItem->lpszText : "");
    SetFontNumber(nFontNo);
    SetColors(clrBack, clrText);
    // Moved last and with repainting on, so the field is drawn with the new text, font and
    // colours.
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}

LRESULT CCFrEdit::OnDetach(WPARAM, LPARAM lParam)
{
    // The record in lParam becomes the current one; a zero there sends later events to the
    // listeners again.
    pItem = (CCFrEditItemData*)lParam;
    return 0;
}
