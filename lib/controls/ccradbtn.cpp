// ccradbtn.cpp - the radio strip.
#include "ccradbtn.h"
#include "ccraditm.h"
#include "ccimage.h"
#include "ccfntman.h"
#include "ccsprlng.h"
#include "ccutils.h"

#include <crtdbg.h>

// Draws a skin image with centred texts and turns clicks into a current option. A click or a
// caller's choice goes through SetCurItem, which rejects bad indexes, copies the choice into the
// attached record and either redraws at once or starts the timer that walks the image frames.
// Inform then tells the listeners, through the record when one is attached and through the strip's
// own list otherwise. OnAttach loads pictures, grid and flags from a record, so the same window
// can take on another item's look and state.
BEGIN_MESSAGE_MAP(CCRadioBtn, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
END_MESSAGE_MAP()

namespace {
int CurrentLanguage()
{
    // Without a language object the strip falls back on language 2, the value the default
    // constructor also uses.
    return g_pSuperLang ? g_pSuperLang->GetLang() : 2;
}
}

CCRadioBtn::CCRadioBtn()
    : bAnimate(FALSE), bFocus(FALSE), bRtl(TRUE), bBusy(FALSE), bCycle(FALSE),
      clrCurrent(clrBlack), clrOther(clrLightGray), nFontLang(2), pImageFocus(NULL),
      pImage(NULL), pItem(NULL), nColumns(0), nOptionCount(0), nFrame(0), nCurItem(0), nStep(0),
      nLinkCount(0), nOptionTextCount(0), nRows(0)
{
    memset(&fiFont, 0, sizeof(fiFont));
}

CCRadioBtn::CCRadioBtn(CCImage* pStrip, CCImage* pFocusStrip, short nOptions, short nGridRows,
                       short nGridColumns, BOOL bRightToLeft, short nFontNo, BOOL bCycleMode,
                       BOOL bAnimated)
    : CCRadioBtn()
{
    pImage = pStrip;
    pImageFocus = pFocusStrip;
    nOptionCount = nOptions;
    nRows = nGridRows;
    nColumns = nGridColumns;
    bRtl = bRightToLeft;
    bCycle = bCycleMode;
    // Animation needs cycle mode, and an animated strip has two states whatever count was passed:
    // one rests on frame 0, the other on the last frame.
    bAnimate = bAnimated && bCycle;
    if (bAnimate)
        nOptionCount = 2;
    nFontLang = CurrentLanguage();
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNo, &fiFont, true, nFontLang);
}

CCRadioBtn::~CCRadioBtn()
{
    if (m_hWnd)
        DestroyWindow();
    // The texts are the strip's own copies, made in AddOption, so they are freed here; the images
    // and the listeners are left alone.
    for (int i = 0; i < arOptionText.GetSize(); i++)
        delete[] arOptionText[i];
}

BOOL CCRadioBtn::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCRadioBtn::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::CreateEx(0, NULL, "CCRadioBtn", dwStyle | WS_CHILD | WS_VISIBLE, rect, pParent,
                          nID);
}

void CCRadioBtn::AddOption(LPCSTR lpszText)
{
    arOptionText.Add(DupString(lpszText ? lpszText : ""));
    nOptionTextCount++;
}

BOOL CCRadioBtn::AddInformWnd(CWnd* pWnd)
{
    arLinkWnd.Add(pWnd);
    nLinkCount++;
    return TRUE;
}

void CCRadioBtn::SetFrames(int nNewFrame)
{
    if (pImage)
        pImage->SetFrame(nNewFrame);
    if (pImageFocus)
        pImageFocus->SetFrame(nNewFrame);
}

void CCRadioBtn::SetCurItem(int nItem, BOOL bNotify)
{
    // Choosing the current option again returns here, so it neither redraws nor notifies.
    if (nItem == nCurItem || nItem < 0 || nItem >= nOptionCount)
        return;
    nCurItem = (short)nItem;
    if (pItem)
        pItem->nCurItem = nCurItem;
    if (!bAnimate) {
        SetFrames(nItem);
        Paint();
    } else if (m_hWnd) {
        // Setting the timer again under the same id replaces it, so a switch turned back in
        // mid-run goes on from the frame it had reached, with the step reversed.
        SetTimer(kAnimTimer, kAnimMs, NULL);
        nStep = nItem ? 1 : -1;
    }
    if (bNotify)
        Inform();
}

void CCRadioBtn::Inform()
{
    // A listener that changes the strip from its handler raises nothing more.
    if (bBusy)
        return;
    bBusy = TRUE;
    if (pItem) {
        pItem->Inform();
    } else {
        for (int i = 0; i < nLinkCount; i++) {
            CWnd* pWnd = arLinkWnd[i];
            if (pWnd && ::IsWindow(pWnd->m_hWnd))
                pWnd->SendMessage(CCM_RADIOCHANGE, 0, (LPARAM)this);
        }
    }
    bBusy = FALSE;
}

BOOL CCRadioBtn::HasGrid(const CRect& rcClient) const
{
    // Without a grid or a size there are no cells to lay out or hit.
    return nColumns > 0 && nRows > 0 && rcClient.Width() > 0 && rcClient.Height() > 0;
}

CRect CCRadioBtn::GetOptionRect(int nItem)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (nItem < 0 || nItem >= nOptionCount || !HasGrid(rcClient)) {
        _RPTF1(_CRT_ERROR, "Radio Error : Option is out of range\nOption : %d", nItem);
        return CRect(0, 0, 0, 0);
    }
    // Options are numbered row by row. With 3 columns and one row on a 90 by 30 client, option 0
    // has c = 0, turned to 2 in right-to-left layout, and its rectangle is (63, -1, 93, 29).
    int c = nItem % nColumns, r = nItem / nColumns;
    if (bRtl)
        c = nColumns - 1 - c;
    int cx = rcClient.Width() / nColumns, cy = rcClient.Height() / nRows;
    return CRect(c * cx + 3, r * cy - 1, c * cx + 3 + cx, r * cy - 1 + cy);
}

void CCRadioBtn::Paint()
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CCImage* pStrip = bFocus ? pImageFocus : pImage;
    if (pStrip)
        pStrip->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    CArray<char*, char*>& arTexts = pItem ? pItem->arOptionText : arOptionText;
    int nTexts = pItem ? pItem->nOptionTextCount : nOptionTextCount;
    // The record keeps its count apart from its array, so the smaller of the two bounds the loop.
    if (nTexts > arTexts.GetSize())
        nTexts = (int)arTexts.GetSize();
    CRect rcClient;
    GetClientRect(&rcClient);
    if (nTexts <= 0 || !HasGrid(rcClient))
        return;
    CFont* pOld = fiFont.pFont ? dc.SelectObject(fiFont.pFont) : NULL;
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < nOptionCount && i < nTexts; i++) {
        LPCSTR lpszText = arTexts[i];
        if (!lpszText)
            continue;
        dc.SetTextColor(i == nCurItem ? clrCurrent : clrOther);
        CRect rcText = g_pFontManager ? g_pFontManager->GetTextExtent(lpszText, fiFont.nFont, nFontLang)
                                      : CRect(0, 0, 0, 0);
        CCRect rc = CenterRectInRect(CCRect(GetOptionRect(i)), CCRect(rcText));
        dc.TextOut(rc.left, rc.top, lpszText, (int)strlen(lpszText));
    }
    if (pOld)
        dc.SelectObject(pOld);
}

void CCRadioBtn::OnPaint()
{
    // Default runs first because it validates the update region; Paint draws through a client DC,
    // which does not, and WM_PAINT would keep coming.
    Default();
    Paint();
}

void CCRadioBtn::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    if (bCycle) {
        int nNext = nCurItem + 1;
        SetCurItem(nNext < nOptionCount ? nNext : 0, TRUE);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!HasGrid(rcClient))
        return;
    // With 3 columns over 90 pixels, x = 65 gives column 2, which is column 0 in right-to-left
    // layout. A cell beyond the last option is dropped by SetCurItem.
    int c = point.x * nColumns / rcClient.Width();
    if (bRtl)
        c = nColumns - 1 - c;
    int r = point.y * nRows / rcClient.Height();
    SetCurItem(c + nColumns * r, TRUE);
}

// A quick second click selects again, as the first did.
void CCRadioBtn::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnLButtonDown(nFlags, point);
}

void CCRadioBtn::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    bFocus = TRUE;
    Invalidate(FALSE);
}

void CCRadioBtn::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    bFocus = FALSE;
    Invalidate(FALSE);
}

void CCRadioBtn::OnTimer(UINT_PTR)
{
    // The frame steps first, so the run ends on the last frame going up and on frame 0 going
    // down.
    int nLast = pImage ? pImage->GetFrameCount() - 1 : 0;
    // With five frames, a step of 1 from frame 0 shows 1, 2, 3 and 4 and stops there. Without an
    // image nLast is 0, so the first tick ends the run.
    int nNext = nFrame + nStep;
    nFrame = (short)(nNext < 0 ? 0 : nNext > nLast ? nLast : nNext);
    SetFrames(nFrame);
    Paint();
    if ((nStep > 0 && nFrame >= nLast) || (nStep < 0 && nFrame <= 0))
        KillTimer(kAnimTimer);
}

LRESULT CCRadioBtn::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCRadioItemData*)lParam;
    pImage = pItem->pImage;
    pImageFocus = pItem->pImageFocus;
    nOptionCount = pItem->nOptionCount;
    nRows = pItem->nRows;
    nColumns = pItem->nColumns;
    bRtl = pItem->bRtl;
    bCycle = pItem->bCycle;
    bAnimate = pItem->bAnimate;
    clrCurrent = pItem->clrCurrent;
    clrOther = pItem->clrOther;
    nFontLang = CurrentLanguage();
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFont, &fiFont, true, nFontLang);
    nFrame = 0;
    if (!bCycle)
        bAnimate = FALSE;
    if (bAnimate) {
        nOptionCount = 2;
        // Starts on the frame where the selected state rests, so attaching plays no run.
        nFrame = (short)(pItem->nCurItem == 0 || !pImage ? 0 : pImage->GetFrameCount() - 1);
        SetFrames(nFrame);
    }
    // No option has index -1, so SetCurItem accepts the record's option even when it equals the
    // one shown before.
    nCurItem = -1;
    SetCurItem(pItem->nCurItem, pItem->bNotify);
    // In animated mode SetCurItem has just started the timer, though the frame already stands
    // where the run would end.
    KillTimer(kAnimTimer);
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}
