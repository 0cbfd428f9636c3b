// cctab.cpp - pages of items and the tab container.
#include "cctab.h"
#include "ccfadwnd.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccsprlng.h"
#include "cctabwin.h"
#include "cchelp.h"
#include "cctoltip.h"
#include "ccutils.h"

#include <crtdbg.h>

namespace {

// Pages of form items, and a container that shows one page at a time in a panel window. The
// container forwards hit tests, focus questions and Tab moves to the page numbered nCurPage, and
// the page passes them on to its items, which may be containers themselves. Attach creates the
// panel before the current page is shown in it, and Detach hides the page before the panel is
// released. A page switch hides the old page, changes nCurPage and shows the new one, informing
// the listeners around each half.
int CurrentLang()
{
    return g_pSuperLang ? g_pSuperLang->GetLang() : 2;
}

// A single image wins over a list. The list is painted in index order, so later images cover
// earlier ones.
void DrawBack(CDC* pDC, CCImage* pImage, CCImageList* pImages)
{
    if (pImage)
        pImage->Draw(pDC->m_hDC, 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    else if (pImages)
        for (int i = 0; i < pImages->GetSize(); i++)
            if ((*pImages)[i])
                (*pImages)[i]->Draw(pDC->m_hDC, 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
}

const char s_szCurPage[] = "CurPage";

} // namespace

// ---- page ----

CCTabPage::CCTabPage(int left, int top, int right, int bottom, CCImage* pBackground,
                     char* lpszCaption, int nId, char* lpszToolText)
    : rcTab(left, top, right, bottom), pTabRegion(NULL), nId(nId), pszToolText(lpszToolText),
      pszCaption(lpszCaption)
{
    Init(pBackground, NULL);
}

CCTabPage::CCTabPage(int left, int top, int right, int bottom, CCImageList* pBackgrounds,
                     char* lpszCaption, int nId, char* lpszToolText)
    : rcTab(left, top, right, bottom), pTabRegion(NULL), nId(nId), pszToolText(lpszToolText),
      pszCaption(lpszCaption)
{
    Init(NULL, pBackgrounds);
}

// With a region given, the region alone decides where the tab is; PtInTab and GetTabRect then pass
// over the -1 rectangle.
CCTabPage::CCTabPage(CRgn* pRegion, CCImage* pBackground, char* lpszCaption, int nId,
                     char* lpszToolText)
    : rcTab(-1, -1, -1, -1), pTabRegion(pRegion), nId(nId), pszToolText(lpszToolText),
      pszCaption(lpszCaption)
{
    Init(pBackground, NULL);
}

CCTabPage::CCTabPage(CRgn* pRegion, CCImageList* pBackgrounds, char* lpszCaption, int nId,
                     char* lpszToolText)
    : rcTab(-1, -1, -1, -1), pTabRegion(pRegion), nId(nId), pszToolText(lpszToolText),
      pszCaption(lpszCaption)
{
    Init(NULL, pBackgrounds);
}

void CCTabPage::Init(CCImage* pBackground, CCImageList* pBackgrounds)
{
    bFade = FALSE;
    byFadeOpacity = 255;
    // These are three empty slots, not items. nItems holds the true count, so loops must run to
    // nItems and not to the array's size.
    arItems.SetSize(3);
    pBackImage = pBackground;
    pFader = NULL;
    pBackImages = pBackgrounds;
    nFocusMemory = -1;
    nItems = 0;
    nFadeDuration = 0;
}

CCTabPage::~CCTabPage()
{
    for (int i = 0; i < nItems; i++)
        delete arItems[i];
}

int CCTabPage::AddItem(CCTabItem* pItem)
{
    arItems.SetAtGrow(nItems, pItem);
    return nItems++;
}

// The item is hidden before it leaves the array; if hiding fails, the page keeps it and answers
// FALSE. An item not found on the page still gives TRUE.
BOOL CCTabPage::RemoveItem(CCTabItem* pItem)
{
    for (int i = 0; i < nItems; i++) {
        if (arItems[i] != pItem)
            continue;
        if (!pItem->Hide())
            return FALSE;
        arItems.RemoveAt(i);
        nItems--;
        break;
    }
    nFocusMemory = -1;
    return TRUE;
}

CCTabItem* CCTabPage::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < nItems ? arItems[nIndex] : NULL;
}

void CCTabPage::Enable(BOOL bEnable)
{
    for (int i = 0; i < nItems; i++)
        arItems[i]->Enable(bEnable);
}

// Read at the next Show. The opacity is cut to a byte, so it must lie in 0 to 255; 256 would
// become 0.
void CCTabPage::SetFade(BOOL bNewFade, int nDurationMs, int nStartOpacity)
{
    bFade = bNewFade;
    nFadeDuration = nDurationMs;
    byFadeOpacity = (BYTE)nStartOpacity;
}

// Stops with FALSE at the first item that fails, before a fader is made or the focus set.
// Otherwise the focus goes to the item remembered by Hide, or to the first that accepts it.
BOOL CCTabPage::Show(CWnd* pWnd)
{
    for (int i = 0; i < nItems; i++) {
        CCTabItem* pItem = arItems[i];
        if (!pItem->Show(pWnd))
            return FALSE;
        if (pItem->GetToolText() && g_pToolTip) {
            CRect rc;
            g_pToolTip->AddTool(pItem->GetWnd(), pItem->GetToolText(), pItem->GetToolRect(&rc),
                                i + 100);
        }
    }
    if (bFade)
        pFader = new CCFaderWnd(pWnd, nFadeDuration, byFadeOpacity);
    // The remembered item is used up here, as TakeFocus uses it: kept, it would take the focus
    // again when Tab next wraps round the page.
    if (CCTabItem* pItem = GetItem(nFocusMemory)) {
        nFocusMemory = -1;
        pItem->TakeFocus(TRUE);
    } else {
        TakeFocus(TRUE);
    }
    return TRUE;
}

BOOL CCTabPage::Hide(CWnd* pWnd)
{
    (void)pWnd;
    nFocusMemory = -1;
    // Noted before any item is hidden, since a hidden window cannot keep the focus.
    for (int i = 0; i < nItems; i++)
        if (arItems[i]->HasFocus())
            nFocusMemory = (short)i;
    for (int i = 0; i < nItems; i++) {
        CCTabItem* pItem = arItems[i];
        if (pItem->GetToolText() && g_pToolTip && pItem->GetWnd())
            g_pToolTip->DelTool(pItem->GetWnd(), i + 100);
        if (!pItem->Hide())
            return FALSE;
    }
    return TRUE;
}

int CCTabPage::HitTest(int x, int y)
{
    for (int i = 0; i < nItems; i++) {
        int nHit = arItems[i]->HitTest(x, y);
        if (nHit != CC_NO_ITEM)
            return nHit;
    }
    return CC_NO_ITEM;
}

CCTabItem* CCTabPage::GetFocusItem()
{
    for (int i = 0; i < nItems; i++)
        if (arItems[i]->HasFocus())
            return arItems[i]->GetFocusItem();
    return NULL;
}

BOOL CCTabPage::HasFocus()
{
    for (int i = 0; i < nItems; i++)
        if (arItems[i]->HasFocus())
            return TRUE;
    return FALSE;
}

// A remembered item takes precedence over the direction and is used up by one call. Without one,
// items are tried from the first forwards or the last backwards; FALSE means none accepted, so an
// outer page can try its next item.
BOOL CCTabPage::TakeFocus(BOOL bForward)
{
    if (CCTabItem* pItem = GetItem(nFocusMemory)) {
        pItem->TakeFocus(TRUE);
        nFocusMemory = -1;
        return TRUE;
    }
    if (bForward) {
        for (int i = 0; i < nItems; i++)
            if (arItems[i]->TakeFocus(TRUE))
                return TRUE;
    } else {
        for (int i = nItems - 1; i >= 0; i--)
            if (arItems[i]->TakeFocus(FALSE))
                return TRUE;
    }
    return FALSE;
}

// With three items and the focus on item 2, a forward move with wrap makes i 3, which turns to 0,
// and then tries 0, 1 and finally 2 itself. Without wrap it answers FALSE at the edge, which lets
// an outer page carry on.
BOOL CCTabPage::MoveFocus(BOOL bForward, BOOL bWrap)
{
    int n = -1;
    for (int i = 0; i < nItems && n < 0; i++)
        if (arItems[i]->HasFocus())
            n = i;
    // A nested container may first move the focus inside itself. It is told not to wrap, or its
    // last item would lead back to its first and Tab could not leave it.
    if (n >= 0 && arItems[n]->OnTab(bForward, FALSE))
        return TRUE;
    int nStep = bForward ? 1 : -1;
    // With no focus found, n is -1: forwards starts at 0, backwards at -2, which wraps to the last
    // item or, without wrap, ends at once.
    int i = n + nStep;
    for (int nTried = 0; nTried < nItems; nTried++, i += nStep) {
        if (i >= nItems || i < 0) {
            if (!bWrap)
                return FALSE;
            i = i < 0 ? nItems - 1 : 0;
        }
        if (arItems[i]->TakeFocus(bForward))
            return TRUE;
    }
    return FALSE;
}

BOOL CCTabPage::PtInTab(int x, int y) const
{
    if (pTabRegion)
        return pTabRegion->PtInRegion(x, y);
    return rcTab.PtInRect(CPoint(x, y));
}

void CCTabPage::GetTabRect(CRect* pOut) const
{
    if (pTabRegion)
        pTabRegion->GetRgnBox(pOut);
    else
        *pOut = rcTab;
}

void CCTabPage::SetBackImage(CCImage* pImage)
{
    pBackImage = pImage;
    pBackImages = NULL;
}

void CCTabPage::SetBackImages(CCImageList* pImages)
{
    // DrawBack prefers the single image, so that has to be cleared or the list would not be
    // painted.
    pBackImages = pImages;
    pBackImage = NULL;
}

void CCTabPage::DrawBackground(CDC* pDC)
{
    DrawBack(pDC, pBackImage, pBackImages);
}

int CCTabPage::UpdateItemTips(CWnd* pWnd)
{
    (void)pWnd;
    for (int i = 0; i < nItems; i++) {
        CCTabItem* pItem = arItems[i];
        if (pItem->GetToolText() && pItem->GetWnd() && g_pToolTip)
            g_pToolTip->UpdateTipText(pItem->GetToolText(), pItem->GetWnd(), i + 100);
    }
    return nItems;
}

// ---- container ----

CCTab::CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, short nActive, short nInactive,
             CCColor clrActive, CCColor clrInactive)
    : CCTabItem(pBank, rc, lpszName, 0, NULL), clrActiveText(clrActive),
      clrInactiveText(clrInactive), pBackImage(NULL), pBackImages(NULL)
{
    Init(nActive, nInactive);
}

CCTab::CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, CCImage* pBackground,
             short nActive, short nInactive, CCColor clrActive, CCColor clrInactive)
    : CCTabItem(pBank, rc, lpszName, 0, NULL), clrActiveText(clrActive),
      clrInactiveText(clrInactive), pBackImage(pBackground), pBackImages(NULL)
{
    if (!pBackground)
        _RPTF0(_CRT_WARN, "Tab Error : no background image\n");
    Init(nActive, nInactive);
}

CCTab::CCTab(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rc, CCImageList* pBackgrounds,
             short nActive, short nInactive, CCColor clrActive, CCColor clrInactive)
    : CCTabItem(pBank, rc, lpszName, 0, NULL), clrActiveText(clrActive),
      clrInactiveText(clrInactive), pBackImage(NULL), pBackImages(pBackgrounds)
{
    if (!pBackgrounds)
        _RPTF0(_CRT_WARN, "Tab Error : no background images\n");
    Init(nActive, nInactive);
}

void CCTab::Init(short nActive, short nInactive)
{
    bPagesDisabled = FALSE;
    arPages.SetSize(3);
    clrActiveShadow = clrGray;
    clrInactiveShadow = clrGray;
    nActiveFont = nActive;
    nInactiveFont = nInactive == -1 ? nActive : nInactive;
    nPages = 0;
    nShadowDx = nShadowDy = 0;
    pActiveFont = pInactiveFont = NULL;
    // The caption fonts of the language of this moment, fetched when a caption is first drawn: a
    // container whose pages have no captions makes no font (nor reads its file).
    nFontLang = (short)CurrentLang();
    bFontsDue = g_pFontManager != NULL;
    nCurPage = 0;
    CWinApp* pApp = AfxGetApp();
    // The saved number cannot be checked yet, as no pages have been added; Attach does that.
    if (pApp && GetName())
        nCurPage = (short)pApp->GetProfileInt(GetName(), s_szCurPage, 0);
}

CCTab::~CCTab()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && GetName())
        pApp->WriteProfileInt(GetName(), s_szCurPage, nCurPage);
    for (int i = 0; i < nPages; i++)
        delete arPages[i];
}

BOOL CCTab::AddPage(CCTabPage* pPage)
{
    arPages.SetAtGrow(nPages++, pPage);
    return TRUE;
}

BOOL CCTab::RemovePage(int nIndex, BYTE bDelete)
{
    if (!ValidPage(nIndex))
        return FALSE;
    if (bDelete)
        delete arPages[nIndex];
    arPages.RemoveAt(nIndex);
    nPages--;
    // Keeps nCurPage on the same page: with page 3 current, removing page 1 moves it to index 2.
    if (nIndex < nCurPage)
        nCurPage--;
    return TRUE;
}

CCTabPage* CCTab::GetPage(int nIndex) const
{
    return ValidPage(nIndex) ? arPages[nIndex] : NULL;
}

// These tips belong to the panel, while item tips belong to the items' own windows, so both can
// number from 100 without clashing.
void CCTab::AddTabTips()
{
    if (!g_pToolTip || !pWnd)
        return;
    for (int i = 0; i < nPages; i++)
        if (arPages[i]->GetToolText()) {
            CRect rc;
            arPages[i]->GetTabRect(&rc);
            g_pToolTip->AddTool(pWnd, arPages[i]->GetToolText(), &rc, i + 100);
        }
}

void CCTab::DelTabTips()
{
    if (!g_pToolTip || !pWnd)
        return;
    for (int i = 0; i < nPages; i++)
        if (arPages[i]->GetToolText())
            g_pToolTip->DelTool(pWnd, i + 100);
}

BOOL CCTab::Attach(CWnd* pParent)
{
    // The number may come from the profile and no longer fit: with 4 saved and only three pages,
    // page 0 is taken. With no pages, nothing is shown.
    if (!ValidPage(nCurPage))
        nCurPage = 0;
    if (!CreateWnd(pParent)) {
        _RPTF0(_CRT_WARN, "Tab Error : no panel window\n");
        return FALSE;
    }
    Inform(kTabPageBeforeShow);
    rc = rect;
    // The cast gives the address of the CCTabPanelData part, which can differ from this, so the
    // receiver must cast the LPARAM back to that type.
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)static_cast<CCTabPanelData*>(this));
    AddTabTips();
    BOOL bResult = ValidPage(nCurPage) ? arPages[nCurPage]->Show(pWnd) : TRUE;
    Inform(kTabPageAfterShow);
    return bResult;
}

// Hiding the page and removing the tab tips both need pWnd, so ReleaseWnd has to come last.
BOOL CCTab::Detach()
{
    Inform(kTabPageBeforeHide);
    BOOL bResult = ValidPage(nCurPage) ? arPages[nCurPage]->Hide(pWnd) : TRUE;
    Inform(kTabPageAfterHide);
    DelTabTips();
    ReleaseWnd();
    return bResult;
}

void CCTab::Enable(BOOL bEnable)
{
    bPagesDisabled = !bEnable;
}

// Answers FALSE while disabled, for an index out of range and for the page already current.
// Without a panel the number is just stored for the next Attach, and no listener is informed.
BOOL CCTab::SelectPage(int nIndex)
{
    if (bPagesDisabled || !ValidPage(nIndex) || nIndex == nCurPage)
        return FALSE;
    if (!pWnd) {
        nCurPage = (short)nIndex;
        return TRUE;
    }
    CCTabWin* pPanel = (CCTabWin*)pWnd;
    pPanel->SetFrozen(FALSE);
    Inform(kTabPageBeforeHide);
    if (ValidPage(nCurPage))
        arPages[nCurPage]->Hide(pWnd);
    Inform(kTabPageAfterHide);
    // Changed between the halves, so a listener that calls GetCurPage sees the old page in the
    // hide notices and the new one in the show notices.
    nCurPage = (short)nIndex;
    Inform(kTabPageBeforeShow);
    arPages[nCurPage]->Show(pWnd);
    Inform(kTabPageAfterShow);
    pPanel->SetFrozen(FALSE);
    pWnd->Invalidate(FALSE);
    return TRUE;
}

// Takes panel coordinates, unlike HitTest, which converts them first. Where tabs overlap, the
// lowest index is chosen.
BOOL CCTab::SelectPageAt(int x, int y)
{
    for (int i = 0; i < nPages; i++)
        if (arPages[i]->PtInTab(x, y))
            return SelectPage(i);
    return FALSE;
}

void CCTab::Inform(UINT nCode)
{
    listeners.Send(CCM_TABPAGE, nCode, (LPARAM)this, FALSE);
}

int CCTab::HitTest(int x, int y)
{
    // Items and tabs are placed relative to the panel: with rect.left at 100, an x of 130 becomes
    // 30.
    x -= rect.left;
    y -= rect.top;
    if (ValidPage(nCurPage)) {
        int nHit = arPages[nCurPage]->HitTest(x, y);
        if (nHit != CC_NO_ITEM)
            return nHit;
    }
    for (int i = 0; i < nPages; i++)
        if (arPages[i]->PtInTab(x, y))
            return arPages[i]->GetId();
    return CC_NO_ITEM;
}

CCTabItem* CCTab::GetFocusItem()
{
    return ValidPage(nCurPage) ? arPages[nCurPage]->GetFocusItem() : NULL;
}

BOOL CCTab::HasFocus()
{
    return ValidPage(nCurPage) && arPages[nCurPage]->HasFocus();
}

BOOL CCTab::TakeFocus(BOOL bForward)
{
    return ValidPage(nCurPage) && arPages[nCurPage]->TakeFocus(bForward);
}

BOOL CCTab::OnTab(BOOL bForward, BOOL bWrap)
{
    return ValidPage(nCurPage) && arPages[nCurPage]->MoveFocus(bForward, bWrap);
}

// Fetches both fonts on the first call, in the language stored by Init. A font the manager cannot
// supply stays NULL, and Draw then uses the one already in the DC.
CFont* CCTab::CaptionFont(BOOL bActive)
{
    if (bFontsDue && g_pFontManager) {
        CCFontInfo fi;
        if (g_pFontManager->GetFont(nActiveFont, &fi, false, nFontLang))
            pActiveFont = fi.pFont;
        if (g_pFontManager->GetFont(nInactiveFont, &fi, false, nFontLang))
            pInactiveFont = fi.pFont;
    }
    bFontsDue = FALSE;
    return bActive ? pActiveFont : pInactiveFont;
}

void CCTab::Draw(CDC* pDC)
{
    DrawBack(pDC, pBackImage, pBackImages);
    if (ValidPage(nCurPage))
        arPages[nCurPage]->DrawBackground(pDC);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < nPages; i++) {
        CCTabPage* pPage = arPages[i];
        char* pszText = pPage->GetCaption();
        if (!pszText)
            continue;
        BOOL bActive = i == nCurPage;
        CFont* pFont = CaptionFont(bActive);
        CFont* pOld = pFont ? pDC->SelectObject(pFont) : NULL;
        CRect rcText(0, 0, 0, 0);
        if (g_pFontManager)
            rcText = g_pFontManager->GetTextExtent(pszText, bActive ? nActiveFont : nInactiveFont,
                                                   CurrentLang());
        CRect rcTab;
        pPage->GetTabRect(&rcTab);
        CCRect rcAt = CenterRectInRect(CCRect(rcTab), CCRect(rcText));
        // The shadow goes first so that the caption covers it. With offsets 1 and 1, a caption at
        // 40, 5 has its shadow at 41, 6.
        if (nShadowDx || nShadowDy) {
            pDC->SetTextColor(bActive ? clrActiveShadow : clrInactiveShadow);
            pDC->TextOut(rcAt.left + nShadowDx, rcAt.top + nShadowDy, pszText);
        }
        pDC->SetTextColor(bActive ? clrActiveText : clrInactiveText);
        pDC->TextOut(rcAt.left, rcAt.top, pszText);
        if (pOld)
            pDC->SelectObject(pOld);
    }
}

// The sign of the item's id picks the kind of help: 12 calls PopupTopic with 12, while -12 calls
// ShowTopic with 12.
void CCTab::ShowHelp()
{
    CCTabItem* pItem = GetFocusItem();
    if (!pItem || !g_pHelp)
        return;
    int nItemId = pItem->GetId();
    if (nItemId <= 0)
        g_pHelp->ShowTopic(-nItemId);
    else
        g_pHelp->PopupTopic(nItemId, CPoint(-1, -1), 0);
}

void CCTab::BeginHelpMode()
{
    if (pWnd)
        ((CCTabWin*)pWnd)->BeginHelpMode();
}

void CCTab::EndHelpMode()
{
    if (pWnd)
        ((CCTabWin*)pWnd)->EndHelpMode();
}

void CCTab::SetShadow(short dx, short dy, CCColor clrActive, CCColor clrInactive)
{
    nShadowDx = dx;
    nShadowDy = dy;
    clrActiveShadow = clrActive;
    clrInactiveShadow = clrInactive;
}

void CCTab::RefreshToolTips()
{
    if (!pWnd)
        return;
    ((CCTabWin*)pWnd)->UpdateToolTipFonts();
    // All pages are visited, but items without a window are passed over; Show gives them their
    // current text later.
    for (int i = 0; i < nPages; i++)
        arPages[i]->UpdateItemTips(pWnd);
    DelTabTips();
    AddTabTips();
}
