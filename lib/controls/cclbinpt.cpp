// cclbinpt.cpp - the list window's input: keys, clicks, drags with auto-scroll, the wheel, the
// hover tip, the fill timer, scroll-bar notices, copying, and the search a linked edit starts.
#include "cclstbox.h"
#include "cclbitem.h"
#include "ccconvrt.h"
#include "ccedit.h"
#include "ccfntman.h"
#include "ccprogrs.h"
#include "ccscritm.h"
#include "ccsprlst.h"
#include "ccsprscr.h"
#include "ccutils.h"
#include <string.h>

namespace {

// Turns the list window's messages into changes of the current item, the selection and the check
// marks. Keys, clicks, drag moves and timer ticks work out a row and a set of selection arguments
// and hand them to SetCurItem, which scrolls, redraws and reports; unhandled keys and plain wheel
// steps go to the scroll bar, whose notices arrive in OnScrollMsg. Dragging and the hover tip
// share one mouse capture, held for as long as bDragging, bTipShown or bTipPending is set, so the
// order of flag changes and capture calls matters.
const UINT kDragTimer = 5678;
// OnTimer waits for this number, but the fill methods in cclstbox.cpp start the timer with a
// constant of their own; the two values must stay equal.
const UINT kFillTimer = 5679;
const UINT kTipTimer = 5680;
const UINT kTipDelay = 200;

BOOL IsDown(int nVirtKey)
{
    // GetKeyState sets the high bit while the key is down, which makes the SHORT negative; the low
    // toggle bit plays no part.
    return GetKeyState(nVirtKey) < 0;
}

} // namespace

// ---- size, focus, cursor --------------------------------------------------------------------

void CCListBox::OnSize(UINT nType, int cx, int cy)
{
    CListBox::OnSize(nType, cx, cy);
    // A pooled list without a form item has nothing to lay out. OnAttach sets pItem before it
    // moves the window, so that resize gets past this test.
    if (bPooled && !pItem)
        return;
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // A row is at least one pixel high.
    int h = max((int)nItemHeight, 1);
    // Whole rows count: 100 pixels at 18 pixels a row give 5, and the 10 left over are ignored.
    // The page step and the rows loaded below depend on this value, so it is set first.
    nVisibleRows = (short)(rcWnd.Height() / h);
    SetBarRange(FALSE);
    if (pItem && pItem->pScrollItem)
        pItem->pScrollItem->SetPageStep(nVisibleRows);
    else if (pScrollBar)
        pScrollBar->SetPageStep(nVisibleRows);
    if (bNoScrollBar && pScrollBar && GetParent()) {
        CRect rc = rcWnd;
        GetParent()->ScreenToClient(&rc);
        pScrollBar->MoveWindow(rc.right, rc.top, 18, h * nVisibleRows, TRUE);
    }
    LayoutColumns();
    if (nTopIndex > LastTop())
        nTopIndex = LastTop();
    // The page size may have changed, so the rows are loaded from scratch; the shifting in
    // LoadVisibleRows relies on the old page having been filled for the same nVisibleRows.
    LoadVisibleRows(nTopIndex, TRUE);
    SyncScrollBar(nTopIndex);
}

void CCListBox::OnSetFocus(CWnd* pOldWnd)
{
    CListBox::OnSetFocus(pOldWnd);
    dwFocusTick = GetTickCount();
    bFocus = TRUE;
    LoadVisibleRows(nTopIndex, TRUE);
    Inform(0x8);
}

void CCListBox::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    bFocus = FALSE;
    LoadVisibleRows(nTopIndex, TRUE);
}

BOOL CCListBox::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (hCurCursor) {
        ::SetCursor(hCurCursor);
        return TRUE;
    }
    return CListBox::OnSetCursor(pWnd, nHitTest, message);
}

void CCListBox::OnDblClk()
{
    bDblClick = TRUE;
}

LRESULT CCListBox::OnScrollMsg(WPARAM wParam, LPARAM)
{
    // SyncScrollBar holds this flag while the list itself moves the bar, so a notice raised by
    // that move does not load the rows again.
    if (bSyncingBar)
        return 0;
    int nPos = 0;
    if (pItem && pItem->pScrollItem)
        nPos = pItem->pScrollItem->GetPos();
    else if (pScrollBar)
        nPos = pScrollBar->GetPos();
    if (wParam != SB_THUMBPOSITION && !bFocus)
        SetFocus();
    if (wParam <= 8)
        LoadVisibleRows(nPos, FALSE);
    return 0;
}

// ---- keys -----------------------------------------------------------------------------------

void CCListBox::ScrollKey(UINT nKey)
{
    if (pItem && pItem->pScrollItem)
        pItem->pScrollItem->HandleKey(nKey, 1, 0);
    else if (pScrollBar)
        pScrollBar->PostKeyDown(nKey, 1, 0);
}

void CCListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // In style 1 Shift extends the range only from a selected current row. In style 2 bCtrl goes
    // with operation 2, which SetSel leaves without effect, so the keys move the current item and
    // the selection set stays as it was.
    BOOL bShift = IsDown(VK_SHIFT) && nSelectStyle == 1 && IsSelected(nCurIndex);
    BOOL bCtrl = nSelectStyle == 2;
    int nSelOp = (nSelectStyle == 0 || (nSelectStyle == 1 && IsSelected(nCurIndex))) ? 1 : 2;
    int V = nVisibleRows;
    switch (nChar) {
    case VK_TAB:
        if (GetParent())
            GetParent()->PostMessage(WM_NEXTDLGCTL, IsDown(VK_SHIFT) ? 1 : 0, 0);
        break;
    case VK_RETURN:
        Inform(0x2);
        break;
    case VK_ESCAPE:
        Inform(0x4);
        break;
    case VK_SPACE:
        if (bCheckBoxes) {
            // Operation 2 with bCtrl leaves the selection alone; the call is there to bring the
            // current row into view before its check mark is toggled.
            SelectItem(nCurIndex, 2, TRUE);
            if (pChecks && nCurIndex < nCount)
                pChecks->Set(nCurIndex, !pChecks->IsSet(nCurIndex));
            InvalidateItem(nCurIndex);
        }
        break;
    case VK_PRIOR:
        // With 10 visible rows, Page Up from 20 goes to 11 and puts it on the top row; Page Down
        // goes to 29 and puts it on the bottom row, with 20 on top. The row the user was on
        // therefore stays visible.
        SetCurItem(max(nCurIndex - V + 1, 0), 2, nSelOp, bCtrl, bShift);
        break;
    case VK_NEXT:
        SetCurItem(min(nCurIndex + V, nCount) - 1, 4, nSelOp, bCtrl, bShift);
        break;
    case VK_END:
        SetCurItem(nCount - 1, 1, nSelOp, bCtrl, bShift);
        break;
    case VK_HOME:
        SetCurItem(0, 1, nSelOp, bCtrl, bShift);
        break;
    case VK_UP:
        // Stepping past either end needs no test here, as SetCurItem ignores an index outside the
        // list.
        SetCurItem(nCurIndex - 1, 1, nSelOp, bCtrl, bShift);
        break;
    case VK_DOWN:
        SetCurItem(nCurIndex + 1, 1, nSelOp, bCtrl, bShift);
        break;
    case VK_INSERT:
    case 'C':
    case 99:
        if (IsDown(VK_CONTROL) && bClipCopy)
            CopyToClipboard();
        break;
    default:
        ScrollKey(nChar);
        break;
    }
    (void)nRepCnt;
    (void)nFlags;
}

void CCListBox::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CListBox::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CCListBox::CopyToClipboard()
{
    if (GetSelCount() < 1 || nCount == 0)
        return;
    CString strAll;
    char achItem[500];
    BOOL bFirst = TRUE;
    for (int i = 0; i < nCount; i++) {
        // Without a selection set the current item is the one copied.
        if (pSelection ? !pSelection->IsSet(i) : i != nCurIndex)
            continue;
        if (!bFirst)
            strAll += szItemSep;
        bFirst = FALSE;
        // Each item is limited to the 500 bytes of achItem; GetItemText ends a longer one with
        // "...".
        GetItemText(i, achItem, sizeof(achItem), szColSep);
        // Bounded by the buffer: code 76 writes at most a few bytes per glyph.
        CString strConv;
        int nSize = (int)strlen(achItem) * 8 + 16;
        g_Convert.Convert(achItem, strConv.GetBuffer(nSize), 76, 0, 0, 0, nSize);
        strConv.ReleaseBuffer();
        strAll += strConv;
    }
    CString strOut;
    int nSize = strAll.GetLength() * 2 + 16;
    g_Convert.Convert(strAll, strOut.GetBuffer(nSize), 38, 1, 0, 0, nSize);
    strOut.ReleaseBuffer();
    CopyTextToClipboard(this, strOut);
}

// ---- mouse ----------------------------------------------------------------------------------

// The selection arguments of a drag step, the auto-scroll and the wheel.
BOOL CCListBox::SelArgs(int& nSelOp, BOOL& bCtrl, BOOL& bShift, BOOL bShiftWhenAnchor) const
{
    nSelOp = 1;
    bCtrl = bShift = FALSE;
    // In style 1 a drag extends the range from a selected anchor, and bCtrl keeps rows selected
    // outside that range. If the anchor is not selected, operation 2 just moves the current item,
    // as it does in style 2. Style 0 keeps the plain defaults set above.
    if (nSelectStyle == 1) {
        bCtrl = TRUE;
        BOOL bAnchor = IsSelected(nAnchor);
        bShift = bShiftWhenAnchor && bAnchor;
        nSelOp = bAnchor ? 1 : 2;
    } else if (nSelectStyle == 2) {
        bCtrl = TRUE;
        nSelOp = 2;
    }
    return TRUE;
}

void CCListBox::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (!bFocus)
        SetFocus();
    int h = max((int)nItemHeight, 1);
    // With 16-pixel rows and top index 10, y = 40 gives row 12. A click below the last item or on
    // a partly visible row is dropped by the next test.
    int nRow = pt.y / h + nTopIndex;
    if (pt.y < 0 || nRow >= nCount || nRow >= nTopIndex + nVisibleRows)
        return;
    // The capture must be taken before bDragging is set, because TakeHoverCapture returns at once
    // while a drag is on.
    TakeHoverCapture();
    bDragging = TRUE;
    if (bHotkeys) {
        for (INT_PTR k = 0; k < arHotkeys.GetSize(); k++)
            if (arHotkeys[k].rcArea.PtInRect(pt)) {
                nHotkeyId = arHotkeys[k].nId;
                Inform(0x800);
                break;
            }
    }
    int nSelOp = 1;
    BOOL bCtrl = FALSE, bShift = FALSE;
    BOOL bRowSel = IsSelected(nRow);
    if (OnCheckBox(pt)) {
        nSelOp = 1;
        // Clicking the box of a row in a multiple selection gives all selected rows the opposite
        // of the clicked row's state, not each its own opposite: with 3 checked and 4 unchecked, a
        // click on 3 unchecks both.
        auto Toggle = [&]() {
            if (pSelection && bRowSel && pSelection->GetSetCount() > 1)
                CheckSelected(pChecks->IsSet(nRow) ? 0 : 1);
            else
                pChecks->Set(nRow, !pChecks->IsSet(nRow));
        };
        if (nSelectStyle == 0) {
            pChecks->Set(nRow, !pChecks->IsSet(nRow));
        } else if (nSelectStyle == 2) {
            bCtrl = TRUE;
            Toggle();
        } else {
            // A click on the box of a selected row counts as a Ctrl click, so that the other
            // selected rows are not cleared by SetCurItem.
            bCtrl = (nFlags & MK_CONTROL) || bRowSel;
            if (bRowSel) {
                Toggle();
            } else {
                bShift = (nFlags & MK_SHIFT) != 0;
                pChecks->Set(nRow, !pChecks->IsSet(nRow));
            }
        }
    } else if (nSelectStyle == 2) {
        bCtrl = TRUE;
        nSelOp = bRowSel ? 0 : 1;
    } else if (nSelectStyle == 1) {
        bCtrl = (nFlags & MK_CONTROL) != 0;
        bShift = (nFlags & MK_SHIFT) != 0;
        // Ctrl on a selected row takes it out of the selection; Shift overrides this, since a
        // range is being extended.
        nSelOp = ((nFlags & MK_CONTROL) && !(nFlags & MK_SHIFT) && bRowSel) ? 0 : 1;
    }
    // Taking out the last selected row would leave the set empty. Unless that is allowed, the
    // click changes neither the selection nor the current item and the row is just redrawn.
    BOOL bOnlyOne = nSelOp == 0 && bCtrl && !bShift && GetSelCount() == 1;
    if (!(bOnlyOne && !bEmptySelAllowed))
        SetCurItem(nRow, 0, nSelOp, bCtrl, bShift);
    else
        InvalidateItem(nRow);
    Inform(0x10);
}

BOOL CCListBox::OnCheckBox(CPoint pt) const
{
    // Only x is compared, with both edges included; OnLButtonDown works out the row from y.
    return bCheckBoxes && pChecks && pt.x >= rcCheck.left && pt.x <= rcCheck.right;
}

// A quick second click on a check box ticks it again; elsewhere on a row it is the row's double
// click, told at the release.
void CCListBox::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (OnCheckBox(pt))
        OnLButtonDown(nFlags, pt);
    else
        Default();
}

void CCListBox::OnLButtonUp(UINT, CPoint pt)
{
    // OnDblClk set this flag when the Windows list box reported LBN_DBLCLK. The release then
    // stands for the double click, and the 0x20 event of a plain release is not sent.
    if (bDblClick) {
        bDblClick = FALSE;
        Inform(0x1);
        return;
    }
    // bDragging has to be cleared first, or ReleaseHoverCapture would keep the capture.
    bDragging = FALSE;
    ReleaseHoverCapture();
    bScrollDown = bScrollUp = FALSE;
    if (bHotkeys) {
        for (INT_PTR k = 0; k < arHotkeys.GetSize(); k++)
            if (arHotkeys[k].rcArea.PtInRect(pt)) {
                nHotkeyId = arHotkeys[k].nId;
                break;
            }
        // Sent wherever the button is released; away from the hotkey areas nHotkeyId keeps the id
        // it had before.
        Inform(0x400);
    }
    KillTimer(kDragTimer);
    bDragTimer = FALSE;
    Inform(0x20);
}

void CCListBox::OnMouseMove(UINT nFlags, CPoint pt)
{
    CRect rc;
    GetClientRect(&rc);
    int h = max((int)nItemHeight, 1);
    if (bHotkeys && !bDragging) {
        BOOL bOver = FALSE;
        for (INT_PTR k = 0; k < arHotkeys.GetSize(); k++)
            if (arHotkeys[k].rcArea.PtInRect(pt)) {
                nHotkeyId = arHotkeys[k].nId;
                hCurCursor = hHotkeyCursor;
                bOver = TRUE;
                Inform(0x200);
                break;
            }
        if (!bOver) {
            hCurCursor = ::LoadCursor(NULL, IDC_ARROW);
            Inform(0x1000);
        }
    }
    if (bDragging) {
        // Above or below the window the pointer names no row, so the drag timer moves the current
        // item instead. The capture is what lets these moves arrive. bDragTimer keeps further
        // moves from restarting the timer.
        if (pt.y < 0 || pt.y >= rc.bottom) {
            bScrollUp = pt.y < 0;
            bScrollDown = !bScrollUp;
            if (!bDragTimer) {
                SetTimer(kDragTimer, 1, NULL);
                bDragTimer = TRUE;
            }
            return;
        }
        bScrollUp = bScrollDown = FALSE;
        if (bDragTimer) {
            KillTimer(kDragTimer);
            bDragTimer = FALSE;
        }
        int nRow = pt.y / h + nTopIndex;
        // Moves within the current row are skipped; each SetCurItem call would send another 0x4000
        // event.
        if (nRow >= nCount || nRow == nCurIndex)
            return;
        int nSelOp;
        BOOL bCtrl, bShift;
        SelArgs(nSelOp, bCtrl, bShift, TRUE);
        SetCurItem(nRow, 1, nSelOp, bCtrl, bShift);
        return;
    }
    int nRow = pt.y / h + nTopIndex;
    if (!rc.PtInRect(pt) || nRow >= nCount || nRow >= nTopIndex + nVisibleRows) {
        HideHoverTip();
        return;
    }
    if (bAutoSelect && nRow != nCurIndex)
        SetCurItem(nRow, 1, 1, FALSE, FALSE);
    if (!bHoverTip)
        return;
    if (bTipShown || bTipPending) {
        // The tip belongs to one cell: another row hides it, and so does leaving the column while
        // the list has the focus.
        BOOL bLeft = nRow != nHoverItem;
        if (bFocus && nHoverColumn >= 0 && nHoverColumn < nColumns)
            bLeft = bLeft || pt.x <= rcColumns[nHoverColumn].left || pt.x >= rcColumns[nHoverColumn].right;
        if (bLeft)
            HideHoverTip();
        return;
    }
    if (!bFocus)
        return;
    // Loading rows or changing the current item sets bNoHover, and the next move is used up
    // clearing it. Rows that change under a resting pointer thus do not start a tip by themselves.
    if (bNoHover) {
        bNoHover = FALSE;
        return;
    }
    CString astr[10];
    SplitColumns(nRow, astr);
    for (int i = 0; i < nColumns; i++) {
        if (!(rcColumns[i].left < pt.x && pt.x < rcColumns[i].right))
            continue;
        // Without a tip provider a tip is worth showing only for text that does not fit its cell,
        // so the cell is measured with the same 6 pixels taken off its width as the tip uses. The
        // text returned by FitCellText is freed here.
        if (!pTipProvider) {
            CCTruncText tt = {NULL, 0, FALSE};
            FitCellText(astr[i], rcColumns[i].Width() - 6, 0, 0, arColumns[i].nLang, arColumns[i].fiRtl.nFont,
                        arColumns[i].fiEng.nFont, &tt);
            BOOL bCut = tt.bTruncated;
            delete[] tt.lpszText;
            if (!bCut)
                return;
        }
        nHoverItem = nRow;
        nHoverColumn = (short)i;
        delete[] lpszHoverText;
        LPCSTR p = pSource ? pSource->GetTipText(astr[i], nRow, (short)i) : (LPCSTR)astr[i];
        lpszHoverText = DupString(p ? p : "");
        // The capture comes before bTipPending for the same reason as in a drag. While it is held,
        // moves outside the window reach OnMouseMove, which then hides the tip.
        TakeHoverCapture();
        bTipPending = TRUE;
        SetTimer(kTipTimer, kTipDelay, NULL);
        return;
    }
    (void)nFlags;
}

BOOL CCListBox::OnMouseWheel(UINT, short zDelta, CPoint pt)
{
    // One notch is 120, so a delta of -240 makes two steps down, and a delta below 120 makes none.
    int nSteps = abs(zDelta / 120);
    int nSelOp;
    BOOL bCtrl, bShift;
    SelArgs(nSelOp, bCtrl, bShift, bDragging);
    CRect rc;
    GetClientRect(&rc);
    ScreenToClient(&pt);
    for (int k = 0; k < nSteps; k++) {
        // Modes 5 and 6 move the top row along with the current item, so the current item keeps
        // its place on the screen. In the other case the steps are sent to the scroll bar as arrow
        // keys.
        if (bDragging || (bAutoSelect && rc.PtInRect(pt))) {
            if (zDelta < 0 && nTopIndex != LastTop())
                SetCurItem(nCurIndex + 1, 5, nSelOp, bCtrl, bShift);
            else if (zDelta > 0 && nTopIndex != 0)
                SetCurItem(nCurIndex - 1, 6, nSelOp, bCtrl, bShift);
        } else {
            ScrollKey(zDelta < 0 ? VK_DOWN : VK_UP);
        }
    }
    return TRUE;
}

void CCListBox::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kDragTimer: {
        int nSelOp;
        BOOL bCtrl, bShift;
        SelArgs(nSelOp, bCtrl, bShift, TRUE);
        if (bScrollDown)
            SetCurItem(nCurIndex + 1, 1, nSelOp, bCtrl, bShift);
        else if (bScrollUp)
            SetCurItem(nCurIndex - 1, 1, nSelOp, bCtrl, bShift);
        break;
    }
    case kFillTimer:
        // When the fill ends, SetSource starts the list again at the top with the final count,
        // which resets the selection and the check marks. A list that has lost its source ends the
        // fill in the same way.
        if (!pSource || !pSource->FillStep()) {
            KillTimer(kFillTimer);
            Inform(0x40);
            SetSource(pSource);
        } else if (pProgress && pProgress->m_hWnd) {
            pProgress->SetPos(pSource->GetFillProgress());
        }
        Inform(0x100);
        break;
    case kTipTimer:
        ShowHoverTip();
        break;
    default:
        CListBox::OnTimer(nIDEvent);
        break;
    }
}

// ---- hover tip ------------------------------------------------------------------------------

void CCListBox::TakeHoverCapture()
{
    if (bDragging || bTipShown || bTipPending)
        return;
    CWnd* pCap = GetCapture();
    if (pCap == this) {
        // The capture was already this window's, so the matching release must leave it in place. A
        // capture held by another window is remembered and handed back later.
        bOwnCapture = FALSE;
    } else if (pCap) {
        pPrevCapture = pCap;
        SetCapture();
    } else {
        SetCapture();
        bOwnCapture = TRUE;
    }
}

void CCListBox::ReleaseHoverCapture()
{
    if (bDragging || bTipShown || bTipPending)
        return;
    if (bOwnCapture) {
        ReleaseCapture();
        bOwnCapture = FALSE;
    } else if (pPrevCapture && ::IsWindow(pPrevCapture->m_hWnd)) {
        ReleaseCapture();
        pPrevCapture->SetCapture();
        pPrevCapture = NULL;
    }
}

void CCListBox::HideHoverTip()
{
    if (!bHoverTip)
        return;
    if (bTipShown) {
        if (pTipWnd && pTipWnd->m_hWnd)
            pTipWnd->ShowWindow(SW_HIDE);
        bTipShown = FALSE;
    } else if (bTipPending) {
        KillTimer(kTipTimer);
        bTipPending = FALSE;
    } else {
        return;
    }
    // One of the two flags has just been cleared; with either still set the capture would not be
    // released.
    ReleaseHoverCapture();
}

void CCListBox::ShowHoverTip()
{
    // Windows timers repeat, and the tip needs a single tick.
    KillTimer(kTipTimer);
    bTipPending = FALSE;
    if (!pTipWnd || !pTipWnd->m_hWnd || nHoverColumn < 0 || nHoverItem < 0 || !lpszHoverText)
        return;
    CWnd* pAncestor = this;
    for (int k = 0; k < 3 && pAncestor->GetParent(); k++)
        pAncestor = pAncestor->GetParent();
    CRect rcAnc;
    pAncestor->GetClientRect(&rcAnc);
    CCListColumn& c = arColumns[nHoverColumn];
    CCTruncText tt = {NULL, 0, FALSE};
    FitCellText(lpszHoverText, rcAnc.Width() - 6, 0, 1, c.nLang, c.fiRtl.nFont, c.fiEng.nFont, &tt);
    if (!tt.lpszText)
        return;
    int w = tt.nWidth;
    CRect rcRow = GetRowRect(nHoverItem - nTopIndex);
    CRect rcCell = GetCellRect(nHoverColumn, rcRow);
    ClientToScreen(&rcCell);
    // For languages other than 2 the tip keeps the cell's right edge and grows to the left: right
    // edge 300 and text width 100 give 194 to 300. With a right edge of 80 it starts at 0 and ends
    // at 106.
    if (c.nLang != 2)
        rcTip = rcCell.right > w + 6 ? CCRect(rcCell.right - w - 6, rcCell.top, rcCell.right, rcCell.bottom)
                                     : CCRect(0, rcCell.top, w + 6, rcCell.bottom);
    else
        rcTip = rcAnc.Width() - rcCell.left > w + 6
                    ? CCRect(rcCell.left, rcCell.top, rcCell.left + w + 6, rcCell.bottom)
                    : CCRect(rcAnc.Width() - w - 6, rcCell.top, rcAnc.Width(), rcCell.bottom);
    pTipWnd->MoveWindow(&rcTip, FALSE);
    // Shown without activation, so the list keeps the focus; OnKillFocus would reload the rows and
    // hide the tip again.
    pTipWnd->ShowWindow(SW_SHOWNOACTIVATE);
    BOOL bSel = IsSelected(nHoverItem);
    const CCListColors& cs = GetColumnColors(nHoverColumn, bSel);
    CWindowDC dc(pTipWnd);
    CRect rcIn(0, 0, rcTip.Width(), rcTip.Height());
    dc.FillSolidRect(&rcIn, cs.clrBack);
    int nOldMode = dc.SetBkMode(TRANSPARENT);
    DrawCellText(tt, &dc, rcIn, 1, c.nLang, &c.fiRtl, &c.fiEng, cs.clrText, cs.clrErab, 0);
    dc.SetBkMode(nOldMode);
    delete[] tt.lpszText;
    bTipShown = TRUE;
}

// ---- search from a linked edit --------------------------------------------------------------

LRESULT CCListBox::OnItemEvent(WPARAM wParam, LPARAM lParam)
{
    // A search is meant for typing in another window, so it is ignored while the list has the
    // focus. The bInforming test drops messages that arrive as an answer to the list's own event.
    if (bFocus || bInforming || wParam != 1 || !pSource)
        return 0;
    CWnd* pSender = pItem ? pItem->GetSenderWnd(lParam) : (CWnd*)lParam;
    if (!pSender)
        return 0;
    // Link kind 1 reads an edit field; a sender of another class is read as a plain window.
    CCEdit* pEdit = nLinkKind == 1 ? dynamic_cast<CCEdit*>(pSender) : NULL;
    BOOL bBeep = TRUE;
    CString strKey;
    if (pEdit) {
        if (pEdit->GetKeyboardLanguage() == 3) {
            if (pEdit->GetLinkByNumber()) {
                // Numbers count from 1 and items from 0: 5 selects item 4, and 0 selects item 0.
                SelectItem(max(pEdit->GetNumber() - 1, 0), 1, FALSE);
                return 0;
            }
            bBeep = FALSE;
        }
        strKey = pEdit->GetText(0);
    } else {
        char achText[200];
        achText[0] = 0;
        pSender->GetWindowText(achText, sizeof(achText));
        strKey = achText;
    }
    int nPos = 0;
    // Mode 2 brings the match to the top row where the list is long enough. Operation 2 clears a
    // selection set but leaves the match selected if it was selected before.
    if (pSource->FindPrefix(strKey, &nPos))
        SetCurItem(nPos, 2, 2, FALSE, FALSE);
    else if (bBeep)
        MessageBeep((UINT)-1);
    return 0;
}
