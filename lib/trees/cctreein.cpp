// cctreein.cpp - the outline's keyboard and mouse: moving the current row, opening and closing
// one level, ticks, scrolling by keys, wheel and right-button drag, the view after panning and
// the hover hint.
#include "cctree.h"
#include <string.h>
#include "ccimage.h"
#include "cctabtre.h"

namespace {

// The high bit tells that the key is down; the low bit, which is the toggle state, is masked off.
BOOL IsDown(int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; }

} // namespace

// ---- Rows under the mouse ----

CCRect CCTree::IconRect(const CCRect& rcHit) const
{
    // The hit rectangle starts with the icon on the side the row starts from: left in language 2,
    // right otherwise. The part returned is as tall as the row, not as the picture.
    if (m_nLanguage == 2)
        return CCRect(rcHit.left, rcHit.top, rcHit.left + m_nIconWidth, rcHit.bottom);
    return CCRect(rcHit.right - m_nIconWidth, rcHit.top, rcHit.right, rcHit.bottom);
}

CCRect CCTree::TickRect(const CCRect& rcHit) const
{
    // The tick column lies just before the hit rectangle, less a gap of 5: with the rectangle's
    // left at 60 and a tick width of 21 the box reaches from 39 to 55.
    if (m_nLanguage == 2)
        return CCRect(rcHit.left - m_nTickWidth, rcHit.top, rcHit.left - 5, rcHit.bottom);
    return CCRect(rcHit.right + 5, rcHit.top, rcHit.right + m_nTickWidth, rcHit.bottom);
}

CCRect CCTree::ButtonRect(const CCRect& rcHit) const
{
    int nWidth = m_pExpandedButton ? m_pExpandedButton->GetWidth() : 0;
    // The tick column plus 7 pixels separates label part and button. In language 2, with indent 20
    // and a button 11 wide, this gives the very columns DrawRow paints: from 18 to 7 pixels left
    // of the row's x.
    int nGap = m_nTickWidth + 7;
    if (m_nLanguage == 2)
        return CCRect(rcHit.left - nGap - nWidth, rcHit.top, rcHit.left - nGap, rcHit.bottom);
    return CCRect(rcHit.right + nGap, rcHit.top, rcHit.right + nGap + nWidth, rcHit.bottom);
}

// The first row of the page with one of the asked parts under the point: 1 the icon and
// label, 2 the tick box, 3 the button; 0 for none. The walk's stacks come back with the row.
int CCTree::HitRow(CPoint pt, int nParts, TreeHit& hit)
{
    // Without a painted row there are no rectangles to test, so a click before the first paint or
    // on an empty tree gives 0.
    if (!m_pSource || m_nStart < 1 || !m_nHitRows)
        return 0;
    if (m_nSeekRow != m_nDeltaV || m_nSeekShape != m_nShapeChanges)
        SyncTopRow();
    memcpy(hit.anStack, m_anSeekStack, m_nSeekDepth * sizeof(int));
    memcpy(hit.anRows, m_anSeekRows, m_nSeekDepth * sizeof(int));
    hit.nRecord = m_nSeekRecord;
    hit.nDepth = m_nSeekDepth;
    // Only x needs converting, since the canvas is wider than the window but scrolls no further
    // vertically than the page it holds.
    CPoint ptCanvas(CanvasX(pt.x), pt.y);
    BOOL bTicks = m_pTickedImage && m_pUntickedImage;
    BOOL bButtons = m_pExpandedButton && m_pCollapsedButton && m_nIndent != 0;
    // Records and rectangles advance in step: with m_nDeltaV 10, row 11 belongs to rectangle 0.
    // Walking along is what supplies the record, its depth and its ancestors, which the rectangles
    // do not hold.
    for (hit.nRow = m_nDeltaV + 1; hit.nRow - m_nDeltaV - 1 < m_nHitRows; hit.nRow++) {
        const CCRect& rc = m_arcHit[hit.nRow - m_nDeltaV - 1];
        hit.rcHit = rc;
        // nParts is a mask of 1, 2 and 4, whereas the result counts 1, 2, 3: asking for the button
        // takes 4 and finding it returns 3.
        if ((nParts & 1) && rc.PtInRect(ptCanvas))
            return 1;
        if ((nParts & 2) && bTicks && TickRect(rc).PtInRect(ptCanvas))
            return 2;
        if ((nParts & 4) && bButtons && ButtonRect(rc).PtInRect(ptCanvas))
            return 3;
        if (!StepRow(hit.nRow, hit.nRecord, hit.anStack, hit.nDepth, FALSE, hit.anRows))
            break;
    }
    return 0;
}

// The row whose icon or label is under the point, a shown hint taken away; FALSE when there
// is none or its record may not be opened.
BOOL CCTree::HitOpenableRow(CPoint pt, TreeHit& hit)
{
    if (!HitRow(pt, 1, hit))
        return FALSE;
    RemoveHint();
    return IsOpenable(hit.nRecord);
}

// ---- Opening and closing one level ----

void CCTree::ShiftForChildren(int nRow, int nChildren)
{
    // nSpace is the number of rows on the page below the node. With first row offset 10, 20 rows a
    // page and the node at row 25 it is 5, so 8 children move the offset by 3 and the last child,
    // row 33, ends the page. From 20 children on, the offset becomes 24 and the node itself heads
    // the page.
    int nSpace = m_nDeltaV + m_nRowsPerPage - nRow;
    if (nChildren <= nSpace)
        return;
    if (nChildren > m_nRowsPerPage - 1)
        m_nDeltaV += nRow - m_nDeltaV - 1;
    else
        m_nDeltaV += nChildren - nSpace;
}

// Opens by one level with the accordion rule, which may move the node's row up; the children
// are then scrolled into view.
void CCTree::OpenOneLevel(int nRecord, int nDepth, int& nRow)
{
    // OpenNode may lower nRow when nodes above close, so the shift has to come after it and use
    // the new row.
    OpenNode(nRecord, nDepth, nRow);
    ShiftForChildren(nRow, GetChildCount(nRecord));
}

void CCTree::CloseAtRow(int nRecord, int nDepth, int nRow)
{
    CloseNode(nRecord, nDepth, nRow);
}

// Closes an open node, or opens a closed one by one level; the content is measured again.
void CCTree::ToggleOneLevel(int nRecord, int nDepth, int& nRow)
{
    // nRow can differ on return, so callers go on with it and not with the row they hit.
    if (IsRowOpen(nRow))
        CloseAtRow(nRecord, nDepth, nRow);
    else
        OpenOneLevel(nRecord, nDepth, nRow);
    RecalcLayout(TRUE);
}

BOOL CCTree::IsOnIcon(const TreeHit& hit, CPoint pt) const
{
    return IconRect(hit.rcHit).PtInRect(CPoint(CanvasX(pt.x), pt.y));
}

// The row becomes current after the rows changed; the seek point follows the first row.
void CCTree::MakeRowCurrent(int nRow)
{
    // A nonzero paint mode makes DrawTree render anew, which the changed rows need. No event is
    // raised and nothing is invalidated here; that is left to the caller.
    m_nPaintMode = 2;
    m_nRbn = nRow;
    SeekTopRow(m_nDeltaV);
    SyncTopRow();
}

// After the current row moved: the seek point follows the first row, listeners hear of it.
void CCTree::AfterMove(BOOL bPaintNow)
{
    // The caller has already set the current row, the first row and the paint mode. bPaintNow
    // repaints at once rather than when the queue is empty, so a held arrow key shows its steps.
    SeekTopRow(m_nDeltaV);
    SyncTopRow();
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
    if (bPaintNow)
        UpdateWindow();
}

void CCTree::MoveDown(BOOL bPaintNow)
{
    if (m_nRbn < 1 || m_nRbn >= m_nItem)
        return;
    // Only from the last row of the page does the view scroll, by one row; elsewhere just the
    // highlight moves.
    if (m_nRbn == m_nDeltaV + m_nRowsPerPage) {
        m_nDeltaV++;
        RecalcLayout(FALSE);
        SyncTopRow();
    }
    m_nPaintMode = 1;
    m_nRbn++;
    AfterMove(bPaintNow);
}

// ---- Keys ----

void CCTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    RemoveHint();
    // In English the arrow that points right opens, as the tree grows that way.
    if (m_nLanguage == 2 && (nChar == VK_LEFT || nChar == VK_RIGHT))
        nChar = nChar == VK_LEFT ? VK_RIGHT : VK_LEFT;
    if (HandleDialogKey(nChar))
        return;
    BOOL bCtrlAlone = IsDown(VK_CONTROL) && !IsDown(VK_MENU) && !IsDown(VK_SHIFT);
    switch (nChar) {
    case VK_DOWN:
        MoveDown(TRUE);
        return;
    case VK_UP:
        if (m_nRbn <= 1 || m_nRbn > m_nItem)
            return;
        // The current row is above 1 here, so on the page's first row the offset is at least 1 and
        // cannot drop below zero.
        if (m_nRbn == m_nDeltaV + 1) {
            m_nDeltaV--;
            RecalcLayout(FALSE);
            SeekTopRow(m_nDeltaV);
        }
        m_nPaintMode = 1;
        m_nRbn--;
        AfterMove(TRUE);
        return;
    case VK_HOME:
        if (m_nRbn <= 1 || m_nRbn > m_nItem)
            return;
        m_nDeltaV = 0;
        m_nRbn = 1;
        m_nPaintMode = 1;
        RecalcLayout(FALSE);
        AfterMove(FALSE);
        return;
    case VK_END:
        if (m_nRbn < 1 || m_nRbn >= m_nItem)
            return;
        // The view moves only if the last row is off the page: 100 rows with 20 a page give offset
        // 80, showing 81 to 100.
        if (m_nItem - m_nDeltaV > m_nRowsPerPage)
            m_nDeltaV = m_nItem - m_nRowsPerPage;
        m_nRbn = m_nItem;
        m_nPaintMode = 1;
        RecalcLayout(FALSE);
        AfterMove(FALSE);
        return;
    case VK_PRIOR:
        if (m_nRbn <= 1 || m_nRbn > m_nItem)
            return;
        // From the first row, the page moves up by one row less than its size: offset 40 with 20
        // rows a page becomes 21 and row 22 current, while the old row 41 stays as the last one on
        // show.
        if (m_nRbn == m_nDeltaV + 1) {
            m_nDeltaV = max(0, m_nDeltaV - m_nRowsPerPage + 1);
            m_nRbn = m_nDeltaV + 1;
            RecalcLayout(FALSE);
        }
        if (m_nRbn == m_nDeltaV + m_nRowsPerPage + 1)
            m_nRbn = m_nDeltaV + 1;
        // From inside the page, the current row becomes the last one on show and the new first row
        // current: row 50 at offset 40 gives offset 30 and row 31. The case above ends on the
        // first row, so it does not move twice.
        if (m_nRbn > m_nDeltaV + 1 && m_nRbn < m_nDeltaV + m_nRowsPerPage + 1) {
            m_nDeltaV = max(0, m_nRbn - m_nRowsPerPage);
            m_nRbn = m_nDeltaV + 1;
            RecalcLayout(FALSE);
        }
        m_nPaintMode = 1;
        AfterMove(FALSE);
        return;
    case VK_NEXT:
        if (m_nRbn < 1 || m_nRbn >= m_nItem)
            return;
        // Mirrors the page-up step: from row 60 at offset 40, with 100 rows and 20 a page, the
        // offset becomes 59 and row 79 current, so row 60 stays in view. The minimum stops the
        // page at the last row.
        if (m_nRbn == m_nDeltaV + m_nRowsPerPage) {
            m_nDeltaV = min(m_nDeltaV + m_nRowsPerPage - 1, m_nItem - m_nRowsPerPage);
            m_nRbn = m_nDeltaV + m_nRowsPerPage;
            RecalcLayout(FALSE);
        } else if (m_nRbn == m_nDeltaV + 1) {
            m_nRbn = min(m_nDeltaV + m_nRowsPerPage, m_nItem);
        } else {
            // From inside the page, the current row becomes the first one on show if a full page
            // follows it: row 50 gives offset 49 and row 69. Nearer the end the last page is shown
            // and the last row becomes current.
            if (m_nRbn - 1 <= m_nItem - m_nRowsPerPage) {
                m_nDeltaV = m_nRbn - 1;
                m_nRbn = m_nDeltaV + m_nRowsPerPage;
            } else if (m_nItem - m_nDeltaV > m_nRowsPerPage) {
                m_nDeltaV = m_nItem - m_nRowsPerPage;
                m_nRbn = m_nDeltaV + m_nRowsPerPage;
            } else {
                m_nRbn = m_nItem;
            }
            RecalcLayout(FALSE);
            SeekTopRow(m_nDeltaV);
        }
        m_nPaintMode = 1;
        AfterMove(FALSE);
        return;
    default:
        break;
    }
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && bCtrlAlone) {
        BOOL bLeft = nChar == VK_LEFT;
        // The comparison undoes the swap made above, so the physical right arrow sends SB_LINEDOWN
        // and the left one SB_LINEUP in every language.
        OnHScroll((bLeft == (m_nLanguage == 2)) ? SB_LINEDOWN : SB_LINEUP);
        RecalcLayout(FALSE);
        return;
    }
    if (nChar != VK_SPACE && nChar != VK_RETURN && nChar != VK_LEFT && nChar != VK_RIGHT)
        return;
    int anStack[kMaxDepth], anRows[kMaxDepth], nRecord, nDepth;
    if (!WalkFromSeek(m_nRbn, nRecord, nDepth, anStack, anRows) || !IsOpenable(nRecord))
        return;
    // A copy, because opening a node can move its row; m_nRbn takes the new value afterwards.
    int nRow = m_nRbn;
    BOOL bChildren = HasChildren(nRecord, nDepth);
    BOOL bOpen = IsRowOpen(nRow);
    switch (nChar) {
    case VK_SPACE:
        if (m_pTickedImage && m_pUntickedImage)
            ToggleCheck(nRecord);
        return;
    case VK_RETURN:
        if (bChildren)
            ToggleOneLevel(nRecord, nDepth, nRow);
        MakeRowCurrent(nRow);
        RaiseEvent(kEventReturn);
        RaiseEvent(kEventCurRecord);
        Invalidate(FALSE);
        return;
    case VK_LEFT:   // inward
        if (!bChildren)
            return;
        // On an open node the inward key steps to the next row, which is its first child. MoveDown
        // raises the event itself.
        if (bOpen) {
            MoveDown(FALSE);
            return;
        }
        OpenOneLevel(nRecord, nDepth, nRow);
        RecalcLayout(TRUE);
        m_nPaintMode = 2;
        m_nRbn = nRow;
        AfterMove(FALSE);
        return;
    default:        // VK_RIGHT: outward
        if (bChildren && bOpen) {
            CloseAtRow(nRecord, nDepth, nRow);
            m_nPaintMode = 2;
            m_nRbn = nRow;
            RecalcLayout(TRUE);
            AfterMove(TRUE);
            return;
        }
        if (nDepth < 1)
            return;
        {
            int nParentRow = anRows[nDepth - 1];
            // A parent above the page is brought into view. At offset 40 with row 45 current,
            // parent row 30 exceeds 5 and becomes the first row at offset 29; parent row 3 does
            // not, so the view goes to the very top.
            if (nParentRow <= m_nDeltaV) {
                m_nDeltaV = nParentRow > m_nRbn - m_nDeltaV ? nParentRow - 1 : 0;
                RecalcLayout(FALSE);
            }
            m_nPaintMode = 2;
            m_nRbn = nParentRow;
            AfterMove(TRUE);
        }
        return;
    }
}

// ---- Mouse ----

void CCTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    // If the focus did not stay here, the parent dialog is asked to move it; TRUE says that wParam
    // is the control's window handle.
    if (GetFocus() != this && GetParent())
        GetParent()->PostMessage(WM_NEXTDLGCTL, (WPARAM)m_hWnd, TRUE);
    TreeHit hit;
    int nPart = HitRow(point, 1 | 2 | 4, hit);
    if (!nPart)
        return;
    BOOL bChildren = HasChildren(hit.nRecord, hit.nDepth);
    RemoveHint();
    if (nPart == 1) {
        // The press event goes out before the row becomes current and kEventCurRecord after it, so
        // a listener must not expect the new row during the first one.
        int nEvent = !bChildren ? kEventLeafDown : IsOnIcon(hit, point) ? kEventIconDown : kEventRowDown;
        RaiseEvent(nEvent);
        m_nPaintMode = 1;
        m_nRbn = hit.nRow;
        RaiseEvent(kEventCurRecord);
        Invalidate(FALSE);
    } else if (nPart == 2) {
        if (IsOpenable(hit.nRecord))
            ToggleCheck(hit.nRecord);
    } else {
        if (!IsOpenable(hit.nRecord) || !bChildren)
            return;
        // Opening with the button places the view by CenterRow, not by ShiftForChildren as the
        // keys and the double click do. nRow follows the node if OpenNode moves it.
        int nRow = hit.nRow;
        if (IsRowOpen(nRow)) {
            CloseAtRow(hit.nRecord, hit.nDepth, nRow);
            RecalcLayout(TRUE);
        } else {
            OpenNode(hit.nRecord, hit.nDepth, nRow);
            RecalcLayout(TRUE);
            CenterRow(nRow);
            RecalcLayout(FALSE);
        }
        MakeRowCurrent(nRow);
        ShowToggled();
    }
}

void CCTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    TreeHit hit;
    if (!HitOpenableRow(point, hit))
        return;
    BOOL bChildren = HasChildren(hit.nRecord, hit.nDepth);
    RaiseEvent(!bChildren ? kEventLeafUp : IsOnIcon(hit, point) ? kEventIconUp : kEventRowUp);
}

void CCTree::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDblClk(nFlags, point);
    TreeHit hit;
    if (!HitOpenableRow(point, hit))
        return;
    BOOL bChildren = HasChildren(hit.nRecord, hit.nDepth);
    int nRow = hit.nRow;
    // Only the icon of a row with children toggles; a double click elsewhere on the row makes it
    // current and reports it without opening anything.
    if (bChildren && IsOnIcon(hit, point)) {
        ToggleOneLevel(hit.nRecord, hit.nDepth, nRow);
        MakeRowCurrent(nRow);
        RaiseEvent(kEventToggled);
    } else {
        RecalcLayout(TRUE);
        MakeRowCurrent(nRow);
        RaiseEvent(bChildren ? kEventRowDblClk : kEventLeafDblClk);
    }
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
}

// Closes the parent of the clicked row, which takes the clicked row's place on the screen.
void CCTree::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDblClk(nFlags, point);
    TreeHit hit;
    if (!HitOpenableRow(point, hit) || hit.nDepth < 1)
        return;
    int nParent = hit.anStack[hit.nDepth - 1];
    int nParentRow = hit.anRows[hit.nDepth - 1];
    CloseAtRow(nParent, hit.nDepth - 1, nParentRow);
    int nTop = nParentRow - (hit.nRow - m_nDeltaV);
    m_nDeltaV = nTop > 0 ? nTop : 0;
    RecalcLayout(TRUE);
    MakeRowCurrent(nParentRow);
    Invalidate(FALSE);
}

void CCTree::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bRightDrag) {
        KillTimer(kHintTimer);
        RemoveHint();
        int dx = point.x - m_ptDrag.x, dy = point.y - m_ptDrag.y;
        BOOL bHorzStuck = TRUE, bVertStuck = TRUE;
        if (dx) {
            // Without a frame the kept canvas can simply be copied at the new offset; a frame is
            // painted into the canvas at the visible part and needs a new render.
            m_nPaintMode = m_nFrameStyle == 0 ? 0 : 2;
            int n = dx < 0 ? max(0, m_nDeltaH + dx) : min(m_nHMax, m_nDeltaH + dx);
            bHorzStuck = n == m_nDeltaH;
            m_nDeltaH = (short)n;
        }
        if (dy) {
            // Vertically a drag moves one row per mouse message, whatever the distance, and the
            // content follows the hand: dragging up raises the offset. Its paint mode is set after
            // the horizontal one, because a new first row must be rendered.
            int n = dy < 0 ? min(m_nVMax, m_nDeltaV + 1) : max(0, m_nDeltaV - 1);
            bVertStuck = n == m_nDeltaV;
            m_nDeltaV = n;
            if (dy > 0)
                SeekTopRow(m_nDeltaV);
            m_nPaintMode = 1;
        }
        // Painting is skipped only for a diagonal move that is at its limit both ways; both flags
        // start as TRUE, so a move along one axis always repaints.
        if (!(dx && dy && bHorzStuck && bVertStuck)) {
            RecalcLayout(FALSE);
            SyncTopRow();
            Invalidate(FALSE);
        }
        m_ptDrag = point;
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
    KillTimer(kHintTimer);
    CRect rcClient;
    GetClientRect(&rcClient);
    TreeHit hit;
    BOOL bOverRow = rcClient.PtInRect(point) && HitRow(point, 1, hit);
    BOOL bNeedHint = FALSE;
    short nAnchorX = m_nHintX, nAnchorY = m_nHintY;
    if (bOverRow) {
        LPCSTR lpszLabel = m_pSource->GetLabel(hit.nRecord, 0, m_nLanguage, 1);
        lstrcpynA(m_achLabel, lpszLabel ? lpszLabel : "", kLabelSize);
        // The anchor is where the label starts, past the icon and the gap of 5, turned into window
        // coordinates since the hit rectangle is in canvas ones.
        int nAnchor = m_nLanguage == 2 ? WindowX(hit.rcHit.left + m_nIconWidth + 5)
                                       : WindowX(hit.rcHit.right - m_nIconWidth - 5);
        CClientDC dc(this);
        CFont* pOld = m_fiFont.pFont ? dc.SelectObject(m_fiFont.pFont) : NULL;
        int cx = dc.GetTextExtent(m_achLabel, (int)strlen(m_achLabel)).cx;
        if (pOld)
            dc.SelectObject(pOld);
        BOOL bFits = m_nLanguage == 2 ? nAnchor > rcClient.left && nAnchor + cx < m_rcDraw.right
                                      : nAnchor < m_rcDraw.right && rcClient.left < nAnchor - cx;
        nAnchorX = (short)nAnchor;
        nAnchorY = (short)hit.rcHit.top;
        // A hint is wanted only for a label that is cut off at either side of the window.
        if (!bFits) {
            bNeedHint = TRUE;
            lstrcpynA(m_pszHint, m_achLabel, kHintSize);
        }
    }
    ShowHoverCursor(bOverRow);
    // An unchanged anchor means the mouse is still on the same label, so its hint stays up without
    // flicker and the wait is not started again.
    BOOL bKeep = m_bHintShown && bNeedHint && nAnchorX == m_nHintX && nAnchorY == m_nHintY;
    if (!bKeep)
        RemoveHint();
    if (bOverRow) {
        m_nHintX = nAnchorX;
        m_nHintY = nAnchorY;
        m_nHintRow = hit.nRow;
        m_nHintLevel = (short)hit.nDepth;
    }
    if (bNeedHint && !bKeep)
        WaitForHint();
    else if (!bNeedHint)
        ReleaseHoverCapture();
}

BOOL CCTree::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One message asks for one line, however far the wheel turned: -360 gives -3 and a single
    // SB_LINEDOWN.
    OnVScroll(zDelta / 120 < 0 ? SB_LINEDOWN : SB_LINEUP);
    RemoveHint();
    return TRUE;
}

// The view is laid out again when the panning window has gone.
void CCTree::AfterPanning()
{
    // The layout comes first and the seek point then follows the first row, so that the next paint
    // walks from the right record.
    RecalcLayout(TRUE);
    SeekTopRow(m_nDeltaV);
    SyncTopRow();
}
