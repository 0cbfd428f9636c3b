// cctabwin.cpp - the panel window of a tab container.
#include "cctabwin.h"
#include "ccraditm.h"
#include "cchelp.h"
#include "cctoltip.h"
#include "ccsprlng.h"

// Shared by all panels. While a cursor is null, help mode works but leaves out that cursor change.
HCURSOR CCTabWin::hHelpCursor = NULL;
HCURSOR CCTabWin::hLinkCursor = NULL;
int     CCTabWin::anToolTipDelays[3] = {700, 8000, 1000};

BEGIN_MESSAGE_MAP(CCTabWin, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CCM_ATTACH, OnAttach)
END_MESSAGE_MAP()

CCTabWin::CCTabWin()
    : bOverLink(FALSE), nHelpMode(0), bFrozen(FALSE), pItem(NULL), hSavedCursor(NULL)
{
    ASSERT(g_pToolTip != NULL);
}

CCTabWin::~CCTabWin()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCTabWin::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CCTabWin::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::CreateEx(0, NULL, "CCTabWin", dwStyle | WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CCTabWin::SetHelpCursors(HCURSOR hHelp, HCURSOR hLink)
{
    hHelpCursor = hHelp;
    hLinkCursor = hLink;
}

// Only stores the values; they reach the global tooltip when a panel is next attached.
void CCTabWin::SetToolTipDelays(int nType1, int nType2, int nType3)
{
    anToolTipDelays[0] = nType1;
    anToolTipDelays[1] = nType2;
    anToolTipDelays[2] = nType3;
}

void CCTabWin::UpdateToolTipFonts()
{
    if (g_pToolTip && g_pSuperLang)
        g_pToolTip->SetFonts(g_pSuperLang->GetExtra2(), g_pSuperLang->GetExtra1());
}

LRESULT CCTabWin::OnAttach(WPARAM, LPARAM lParam)
{
    pItem = (CCTabPanelData*)lParam;
    UpdateToolTipFonts();
    // Tooltip delay types count from 1 and the array from 0. The tooltip is global, so attaching
    // one panel sets the delays for every tool it serves.
    if (g_pToolTip)
        for (int nType = 1; nType <= 3; nType++)
            g_pToolTip->SetDelayTime(nType, anToolTipDelays[nType - 1]);
    MoveWindow(&pItem->rc, TRUE);
    return 0;
}

void CCTabWin::OnPaint()
{
    CPaintDC dc(this);
    if (pItem)
        pItem->Draw(&dc);
}

// The capture brings moves and the next click here even from outside the panel, and keeps
// WM_SETCURSOR from being sent, so the help cursor stays until this class changes it.
void CCTabWin::BeginHelpMode()
{
    if (hHelpCursor)
        hSavedCursor = ::SetCursor(hHelpCursor);
    nHelpMode = 1;
    SetCapture();
}

void CCTabWin::EndHelpMode()
{
    if (nHelpMode == 1 && hHelpCursor)
        ::SetCursor(hSavedCursor);
    ReleaseCapture();
    nHelpMode = 0;
}

int CCTabWin::HitTest(CPoint point) const
{
    // The item tests in its own coordinates, so the panel's origin is added: with rc.left 20, a
    // click at client x 5 is tested at 25.
    return pItem ? pItem->HitTest(point.x + pItem->rc.left, point.y + pItem->rc.top)
                 : CCTabPanelData::kNoElement;
}

void CCTabWin::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    if (!pItem)
        return;
    // In help mode a click returns before SelectPageAt, so it never changes the page.
    if (nHelpMode) {
        if (hHelpCursor)
            ::SetCursor(hSavedCursor);
        int nId = HitTest(point);
        if (nId == CCTabPanelData::kNoElement || nId == 0) {
            // Help mode goes on until the button comes up.
            pItem->Inform(1);
            return;
        }
        if (g_pHelp) {
            // The sign picks the kind of help: -120 opens topic 120, while 45 pops up topic 45.
            if (nId < 0) {
                g_pHelp->ShowTopic(-nId);
            } else {
                // (-1, -1): at the cursor.
                g_pHelp->PopupTopic(nId, CPoint(-1, -1), 0);
            }
        }
        // The mode ends here, but the capture is held until OnLButtonUp releases it.
        nHelpMode = 0;
        return;
    }
    // Ensures that the button-up arrives here, and releases the capture, even if the pointer has
    // left the panel.
    SetCapture();
    if (pItem->SelectPageAt(point.x, point.y))
        Invalidate(FALSE);
}

void CCTabWin::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    nHelpMode = 0;
    ReleaseCapture();
}

void CCTabWin::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (!nHelpMode || !pItem)
        return;
    int nId = HitTest(point);
    BOOL bLink = pItem->IsEnabled() && pItem->IsVisible() && nId != CCTabPanelData::kNoElement
              && nId != 0;
    // The cursor is set only when the pointer crosses an element's edge; bOverLink remembers which
    // side it was on. A disabled or hidden container counts as having no elements.
    if (bLink && !bOverLink) {
        if (hLinkCursor)
            ::SetCursor(hLinkCursor);
        bOverLink = TRUE;
    } else if (!bLink && bOverLink) {
        if (hHelpCursor)
            ::SetCursor(hHelpCursor);
        bOverLink = FALSE;
    }
}
