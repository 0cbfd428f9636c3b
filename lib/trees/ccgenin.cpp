// ccgenin.cpp - the family chart's keyboard and mouse: moving the current node, opening and
// closing, the events, dragging with the right button, the wheel and the hover hint.
#include "ccgenlgy.h"
#include <string.h>
#include "ccmemdc.h"
#include "ccsprscr.h"

namespace {

BOOL IsDown(int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; }

} // namespace

// ---- Hit test ----

int CCGenealogy::HitTest(CPoint pt, int& nRow)
{
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(pt))
        return kHitNone;
    // The point is turned into content coordinates, in which rows keep their place while
    // scrolling. With both rectangle tops at 0 and m_nDeltaV 60, a click at y 10 tests content y
    // 70.
    CPoint ptContent(ContentX(pt.x), pt.y - m_rcClient.top + m_rcContent.top + m_nDeltaV);
    // The output parameter is also the loop counter, so nRow is meaningful only on a hit: a miss
    // leaves it at m_nPlaced + 1, and a point outside the client area leaves it unset. Rows count
    // from 1, the node arrays from 0.
    for (nRow = 1; nRow <= m_nPlaced; nRow++) {
        if (LabelRectOfRow(nRow).PtInRect(ptContent))
            return kHitLabel;
        if (GetIconRect(nRow).PtInRect(ptContent))
            return kHitIcon;
    }
    return kHitNone;
}

// ---- Opening and closing at the user's request ----

// Closes an open node or opens it by one level (the accordion rule applies), keeping the
// node's level, its children's level and its column in view.
void CCGenealogy::ToggleAsDoubleClick(int nRecord, int nDepth, int& nRow)
{
    int P = m_nRowPitch, H = m_rcClient.Height();
    if (IsRowOpen(nRow)) {
        CloseNode(nRecord, nDepth, nRow);
        // This offset puts the bottom of the node's level on the bottom of the view. With P 40, H
        // 100 and depth 3 it is 160 - 100 = 60, so an offset of 90 drops to 60. The first test
        // below keeps the offset from going negative when the level already fits.
        int nTop = (nDepth + 1) * P - H;
        if ((nDepth + 1) * P > H && nTop - m_nDeltaV < 0)
            m_nDeltaV = nTop;
    } else {
        OpenNode(nRecord, nDepth, nRow);
        // The children's level ends at (nDepth + 2) * P. With P 40, H 100 and depth 3 that is 200,
        // so any offset below 100 is raised to 100.
        if (H + m_nDeltaV < (nDepth + 2) * P)
            m_nDeltaV = (nDepth + 2) * P - H;
    }
    // Opening or closing changes the rows, so the layout is redone before the column is checked.
    // It is redone once more at the end because the steps between may move the scroll offsets.
    RecalcLayout();
    KeepColumnInView(nRow);
    // The largest useful offset shows the last level at the bottom: 4 levels of 40 in a view of
    // 100 give 60. When all levels fit the value is negative, and the offset becomes 0.
    int nLast = m_nLevelCount * P - H;
    if (nLast < m_nDeltaV)
        m_nDeltaV = max(0, nLast);
    RecalcLayout();
}

// ---- Mouse ----

void CCGenealogy::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    // If the focus did not arrive, the parent dialog is asked to move it here; lParam 1 says that
    // wParam is a window handle. Posting lets this handler finish first.
    if (GetFocus() != this && GetParent())
        GetParent()->PostMessage(WM_NEXTDLGCTL, (WPARAM)m_hWnd, 1);
    int nRow;
    int nHit = HitTest(point, nRow);
    if (!nHit)
        return;
    RemoveHint();
    KeepRowInView(nRow);
    RecalcLayout();
    int nRecord = m_anNodeRecord[nRow - 1];
    // The press event goes out while m_nRbn still holds the former row; kEventCurRecord follows
    // once the clicked row is current. Keep this order for listeners that tell the two apart.
    if (!HasChildren(nRecord, m_anNodeLevel[nRow - 1]))
        RaiseEvent(kEventLeafDown);
    else
        RaiseEvent(nHit == kHitLabel ? kEventLabelDown : kEventIconDown);
    // In these handlers paint mode 1 goes with a move of the current row, 2 with opening, closing
    // or Enter, and 0 with dragging.
    m_nPaintMode = 1;
    m_nRbn = nRow;
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
}

void CCGenealogy::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    int nRow;
    // The release is tested on its own, so the event describes the node under the pointer now,
    // which may differ from the one pressed. A release over empty space raises nothing.
    int nHit = HitTest(point, nRow);
    if (!nHit)
        return;
    if (!HasChildren(m_anNodeRecord[nRow - 1], m_anNodeLevel[nRow - 1]))
        RaiseEvent(kEventLeafUp);
    else
        RaiseEvent(nHit == kHitLabel ? kEventLabelUp : kEventIconUp);
}

void CCGenealogy::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDblClk(nFlags, point);
    int nRow;
    if (!HitTest(point, nRow))
        return;
    RemoveHint();
    int nRecord = m_anNodeRecord[nRow - 1];
    if (!IsOpenable(nRecord))
        return;
    ToggleAsDoubleClick(nRecord, m_anNodeLevel[nRow - 1], nRow);
    m_nPaintMode = 2;
    m_nRbn = nRow;
    ShowToggled();
}

// Closes the parent of the clicked node; the parent's level stays in view.
void CCGenealogy::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDblClk(nFlags, point);
    int nRow;
    if (!HitTest(point, nRow))
        return;
    RemoveHint();
    int i = nRow - 1, nParentRow = m_anParentRow[i];
    if (!IsOpenable(m_anNodeRecord[i]) || !nParentRow || m_anNodeLevel[i] < 1)
        return;
    // The parent's row and level are read before the close, which takes the clicked row away. The
    // parent then becomes the current row.
    int nDepth = m_anNodeLevel[nParentRow - 1];
    CloseNode(m_anNodeRecord[nParentRow - 1], nDepth, nParentRow);
    m_nPaintMode = 2;
    KeepLevelInView(nDepth);
    m_nRbn = nParentRow;
    RecalcLayout();
    Invalidate(FALSE);
}

void CCGenealogy::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // Each movement cancels the running wait, so a hint comes up only after the pointer has
    // rested.
    KillTimer(kHintTimer);
    if (m_bRightDrag) {
        // The chart follows the hand.
        RemoveHint();
        int dx = point.x - m_ptDrag.x, dy = point.y - m_ptDrag.y;
        int nMin = 0, nMax = 0;
        BOOL bMoved = FALSE;
        CCSuperScrollBar* pH = GetHorzBar();
        if (dx && pH) {
            pH->GetRange(&nMin, &nMax);
            // Content follows the pointer, so the sign depends on the growing direction: from
            // offset 50, a move of 20 to the right gives 30 left-to-right and 70 right-to-left.
            // The result is held within the scroll bar's range.
            int n = m_nDeltaH + (IsLtr() ? -dx : dx);
            n = n < nMin ? nMin : n > nMax ? nMax : n;
            if (n != m_nDeltaH) {
                m_nDeltaH = (short)n;
                m_nPaintMode = 0;
                bMoved = TRUE;
            }
        }
        CCSuperScrollBar* pV = GetVertBar();
        if (dy && pV) {
            pV->GetRange(&nMin, &nMax);
            int n = m_nDeltaV - dy;
            n = n < nMin ? nMin : n > nMax ? nMax : n;
            if (n != m_nDeltaV) {
                m_nDeltaV = n;
                m_nPaintMode = 0;
                bMoved = TRUE;
            }
        }
        if (bMoved) {
            RecalcLayout();
            Invalidate(FALSE);
        }
        // The reference point advances even when the offset was clamped, so reversing at a limit
        // moves the chart at once.
        m_ptDrag = point;
        return;
    }
    // The former anchor is kept because a label hit overwrites it below. A shown hint stays only
    // if the anchor is unchanged, which also catches a label that has scrolled.
    short nOldX = m_nHintX, nOldY = m_nHintY;
    int nRow;
    int nHit = HitTest(point, nRow);
    if (nHit == kHitLabel) {
        CCRect L = LabelRectOfRow(nRow);
        m_nHintX = (short)ClientX(IsLtr() ? L.left : L.right);
        m_nHintY = (short)(L.top - m_rcContent.top + m_rcClient.top - m_nDeltaV);
        LPCSTR lpszHint = m_pSource->GetHint(m_anNodeRecord[nRow - 1], 0, 0, 1);
        // A missing hint becomes an empty string, and a long one is cut to kHintSize - 1
        // characters plus the terminator.
        lstrcpynA(m_pszHint, lpszHint ? lpszHint : "", kHintSize);
        m_nHintRow = nRow;
        m_nHintLevel = (short)m_anNodeLevel[nRow - 1];
    }
    ShowHoverCursor(nHit != kHitNone);
    BOOL bStays = m_bHintShown && nHit == kHitLabel && m_nHintX == nOldX && m_nHintY == nOldY;
    if (bStays)
        return;
    RemoveHint();
    if (nHit == kHitLabel)
        WaitForHint();
    else
        ReleaseHoverCapture();
}

// A turn away from the user moves one level up; with Ctrl alone the wheel moves by columns.
BOOL CCGenealogy::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Only the sign of n is used below, so a delta of -240 gives -2 and still scrolls a single
    // step.
    int n = zDelta / 120;
    if (IsDown(VK_MENU) || !IsDown(VK_CONTROL) || IsDown(VK_SHIFT))
        ApplyScroll(FALSE, n < 0 ? SB_PAGEDOWN : SB_PAGEUP);
    else
        ApplyScroll(TRUE, n > 0 ? SB_PAGEDOWN : SB_PAGEUP);
    RemoveHint();
    return 1;
}

// ---- Keys ----

// Left and Right: the nearest node of the same level further from (bFurther) or nearer to the
// growing edge becomes current.
void CCGenealogy::StepSideways(BOOL bFurther)
{
    if (m_nRbn < 2 || m_nRbn > m_nItem)
        return;
    if (IsPlaced(m_nRbn)) {
        int nCur = m_nRbn - 1, nFound = -1;
        // The search covers the whole level, not just siblings. From x 50 among 10, 50, 90 and
        // 130, going further takes 90 and then rejects 130 as more distant.
        for (int i = 0; i < m_nPlaced; i++) {
            if (i == nCur || m_anNodeLevel[i] != m_anNodeLevel[nCur])
                continue;
            int x = m_anNodeX[i], xCur = m_anNodeX[nCur];
            if (bFurther ? x > xCur && (nFound < 0 || x < m_anNodeX[nFound])
                         : x < xCur && (nFound < 0 || x > m_anNodeX[nFound]))
                nFound = i;
        }
        if (nFound >= 0) {
            m_nRbn = nFound + 1;
            if (KeepColumnInView(m_nRbn))
                RecalcLayout();
        }
    }
    // The event and the repaint also follow when no neighbour was found and the row stays the
    // same.
    RaiseEvent(kEventCurRecord);
    PaintNow();
}

void CCGenealogy::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    RemoveHint();
    if (HandleDialogKey(nChar))
        return;
    int P = m_nRowPitch, H = m_rcClient.Height();
    switch (nChar) {
    case VK_LEFT:
    case VK_RIGHT:
        // Left goes away from the growing edge: further left from the right edge, and the
        // other way in English.
        StepSideways((nChar == VK_LEFT) != IsLtr());
        return;
    default:
        break;
    }
    int nRecord, nDepth, nRow = m_nRbn;
    if (!WalkToRow(nRow, nRecord, nDepth))
        return;
    BOOL bChildren = HasChildren(nRecord, nDepth);
    // A node without children counts as closed, so Down and minus do nothing on it.
    BOOL bOpen = bChildren && IsRowOpen(nRow);
    switch (nChar) {
    case VK_RETURN:
        if (!IsOpenable(nRecord))
            return;
        // An openable node without children skips the toggle but still raises both events.
        if (bChildren)
            ToggleAsDoubleClick(nRecord, nDepth, nRow);
        m_nPaintMode = 2;
        m_nRbn = nRow;
        RaiseEvent(kEventReturn);
        RaiseEvent(kEventCurRecord);
        Invalidate(FALSE);
        return;
    case VK_DOWN:
        if (nRow >= m_nItem || !bOpen)
            return;
        // The first child of an open node is in the row directly after it.
        m_nRbn = nRow + 1;
        m_nPaintMode = 1;
        KeepColumnInView(m_nRbn);
        if ((nDepth + 2) * P > H + m_nDeltaV)
            m_nDeltaV = (nDepth + 2) * P - H;
        RecalcLayout();
        RaiseEvent(kEventCurRecord);
        PaintNow();
        return;
    case VK_UP: {
        if (nRow <= 1 || nRow > m_nItem)
            return;
        int nParent = nRecord, nParentRow, nParentDepth;
        if (GetParentRecord(&nParent) && FindRow(nParent, nParentRow, nParentDepth)) {
            m_nRbn = nParentRow;
            KeepColumnInView(m_nRbn);
            // The parent's level starts at (nDepth - 1) * P. With P 40 and depth 3 that is 80, so
            // an offset of 100 returns to 80.
            if ((nDepth - 1) * P <= m_nDeltaV)
                m_nDeltaV = max(0, (nDepth - 1) * P);
        }
        RecalcLayout();
        RaiseEvent(kEventCurRecord);
        PaintNow();
        return;
    }
    case VK_ADD:
    case VK_OEM_PLUS:
        // Plus and minus share one toggle; these guards make plus only open and minus only close.
        if (!IsOpenable(nRecord) || !bChildren || bOpen)
            return;
        ToggleAsDoubleClick(nRecord, nDepth, nRow);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (!bOpen)
            return;
        ToggleAsDoubleClick(nRecord, nDepth, nRow);
        break;
    default:
        return;
    }
    m_nPaintMode = 2;
    m_nRbn = nRow;
    Invalidate(FALSE);
}

// ---- Timers and the hint ----

// Restores what a shown hint covers, then draws a due one over the top-level parent, ending
// at the label's far edge and kept on the screen. Nothing happens without the focus.
void CCGenealogy::DrawHint()
{
    CWnd* pParent = GetParentOwner();
    if (!pParent || !m_hWnd || !m_bHasFocus)
        return;
    CWindowDC dc(pParent);
    CCMemDc memDC(&dc);
    // The font is selected before measuring, since the text extent depends on it.
    CFont* pOldFont = m_fiFont.pFont ? dc.SelectObject(m_fiFont.pFont) : NULL;
    CSize sz = dc.GetTextExtent(m_pszHint, (int)strlen(m_pszHint));
    CPoint ptAnchor = HintAnchorOn(pParent);
    int x = ptAnchor.x, y = ptAnchor.y;
    // The old hint is erased before the new background is saved; otherwise its pixels would be
    // saved too and drawn back later.
    RestoreUnderHint(&dc, &memDC);
    if (m_bHintPending) {
        int S = GetSystemMetrics(SM_CXSCREEN), cx = sz.cx;
        x = x < 3 ? 3 : x > S - 3 ? S - 3 : x;
        int nLeft, nRight;
        if (IsLtr()) {
            nLeft = x - 2;
            nRight = x + cx + 2;
            // The box is pushed back from the right screen edge. With S 1000, x 950 and cx 80, the
            // right side 1032 becomes 998 and the left side 914, keeping the width of 84.
            if (nRight > S - 2) {
                nRight = S - 2;
                nLeft = max(2, nRight - cx - 4);
            }
        } else if (x - cx > 2) {
            nLeft = x - cx - 2;
            nRight = x + 2;
        } else {
            nLeft = 2;
            // A text too wide to end at the anchor starts at the left screen edge instead: cx 100
            // gives a box from 2 to 106, cut at S - 2 if wider.
            nRight = cx + 6 >= S - 1 ? S - 2 : cx + 6;
        }
        m_rcHint = CCRect(nLeft, y - 1, nRight, y + sz.cy + 1);
        SaveUnderHint(&dc, &memDC);
        DrawHintBox(&dc);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(m_rcHint.left + 2, m_rcHint.top + 1, m_pszHint, (int)strlen(m_pszHint));
        m_bHintPending = FALSE;
        m_bHintShown = TRUE;
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
