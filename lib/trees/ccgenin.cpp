// ccgenin.cpp - the family chart's keyboard and mouse: moving the current node, opening and
// closing, the events, dragging with the right button, the wheel, the hover hint and the
// type-ahead search over the visible labels.
#include "ccgenlgy.h"
#include <string.h>
#include "ccconvrt.h"
#include "ccmemdc.h"
#include "ccsprscr.h"

namespace {

// Guards the type-ahead search against wrapping round more than once.
BOOL s_bTypeAheadGuard = FALSE;

BOOL IsDown(int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; }

} // namespace

// ---- Hit test ----

int CCGenealogy::HitTest(CPoint pt, int& nRow)
{
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(pt))
        return kHitNone;
    CPoint ptContent(ContentX(pt.x), pt.y - m_rcClient.top + m_rcContent.top + m_nDeltaV);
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
        int nTop = (nDepth + 1) * P - H;
        if ((nDepth + 1) * P > H && nTop - m_nDeltaV < 0)
            m_nDeltaV = nTop;
    } else {
        OpenNode(nRecord, nDepth, nRow);
        if (H + m_nDeltaV < (nDepth + 2) * P)
            m_nDeltaV = (nDepth + 2) * P - H;
    }
    RecalcLayout();
    KeepColumnInView(nRow);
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
    if (!HasChildren(nRecord, m_anNodeLevel[nRow - 1]))
        RaiseEvent(kEventLeafDown);
    else
        RaiseEvent(nHit == kHitLabel ? kEventLabelDown : kEventIconDown);
    m_nPaintMode = 1;
    m_nRbn = nRow;
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
}

void CCGenealogy::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    int nRow;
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
    RaiseEvent(kEventToggled);
    RaiseEvent(kEventCurRecord);
    Invalidate(FALSE);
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
    int nDepth = m_anNodeLevel[nParentRow - 1];
    CloseNode(m_anNodeRecord[nParentRow - 1], nDepth, nParentRow);
    m_nPaintMode = 2;
    KeepLevelInView(nDepth);
    m_nRbn = nParentRow;
    RecalcLayout();
    Invalidate(FALSE);
}

void CCGenealogy::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    int nMin = 0, nHMax = 0, nVMax = 0;
    if (CCSuperScrollBar* pH = GetHorzBar())
        pH->GetRange(&nMin, &nHMax);
    if (CCSuperScrollBar* pV = GetVertBar())
        pV->GetRange(&nMin, &nVMax);
    if (nHMax < 1 && nVMax == 0)
        return;
    m_bRightDrag = TRUE;
    m_ptLastMouse = point;
    m_bNodeCursorSet = FALSE;
    if (m_hDragCursor) {
        ::SetCursor(m_hDragCursor);
        m_hCurCursor = m_hDragCursor;
    }
    SetCapture();
    m_bHoverCapture = TRUE;
}

void CCGenealogy::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    m_bRightDrag = FALSE;
    if (m_hDragCursor) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        m_hCurCursor = NULL;
    }
    ReleaseHoverCapture();
}

void CCGenealogy::ReleaseHoverCapture()
{
    if (!m_bHoverCapture)
        return;
    m_bHoverCapture = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CCGenealogy::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    KillTimer(kHintTimer);
    if (m_bRightDrag) {
        // The chart follows the hand.
        RemoveHint();
        int dx = point.x - m_ptLastMouse.x, dy = point.y - m_ptLastMouse.y;
        int nMin = 0, nMax = 0;
        BOOL bMoved = FALSE;
        CCSuperScrollBar* pH = GetHorzBar();
        if (dx && pH) {
            pH->GetRange(&nMin, &nMax);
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
        m_ptLastMouse = point;
        return;
    }
    short nOldX = m_nHintX, nOldY = m_nHintY;
    int nRow;
    int nHit = HitTest(point, nRow);
    if (nHit == kHitLabel) {
        CCRect L = LabelRectOfRow(nRow);
        m_nHintX = (short)ClientX(IsLtr() ? L.left : L.right);
        m_nHintY = (short)(L.top - m_rcContent.top + m_rcClient.top - m_nDeltaV);
        LPCSTR lpszHint = m_pSource->GetHint(m_anNodeRecord[nRow - 1], 0, 0, 1);
        lstrcpynA(m_pszHint, lpszHint ? lpszHint : "", kHintSize);
        m_nHintRow = nRow;
        m_nHintLevel = (short)m_anNodeLevel[nRow - 1];
    }
    if (nHit) {
        if (!m_bNodeCursorSet) {
            if (m_hNodeCursor) {
                ::SetCursor(m_hNodeCursor);
                m_hCurCursor = m_hNodeCursor;
            }
            m_bNodeCursorSet = TRUE;
        }
    } else if (m_bNodeCursorSet) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        m_hCurCursor = NULL;
        m_bNodeCursorSet = FALSE;
    }
    BOOL bStays = m_bHintShown && nHit == kHitLabel && m_nHintX == nOldX && m_nHintY == nOldY;
    if (bStays)
        return;
    RemoveHint();
    if (nHit == kHitLabel) {
        SetTimer(kHintTimer, 100, NULL);
        SetCapture();
        m_bHoverCapture = TRUE;
    } else {
        ReleaseHoverCapture();
    }
}

BOOL CCGenealogy::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCurCursor) {
        ::SetCursor(m_hCurCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// A turn away from the user moves one level up; with Ctrl alone the wheel moves by columns.
BOOL CCGenealogy::OnMouseWheel(UINT, short zDelta, CPoint)
{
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
    RaiseEvent(kEventCurRecord);
    PaintNow();
}

void CCGenealogy::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    RemoveHint();
    int P = m_nRowPitch, H = m_rcClient.Height();
    switch (nChar) {
    case VK_TAB:
        if (GetParent())
            GetParent()->PostMessage(WM_NEXTDLGCTL, IsDown(VK_SHIFT) ? 1 : 0, 0);
        return;
    case VK_ESCAPE:
        RaiseEvent(kEventEscape);
        return;
    case VK_F1:
        RaiseEvent(kEventF1);
        return;
    case VK_F5:
        RaiseEvent(kEventF5);
        return;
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
    BOOL bOpen = bChildren && IsRowOpen(nRow);
    switch (nChar) {
    case VK_RETURN:
        if (!IsOpenable(nRecord))
            return;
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

void CCGenealogy::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHintTimer) {
        KillTimer(kHintTimer);
        m_bHintDue = TRUE;
        DrawHint();
    } else if (nIDEvent == kTypeTimer) {
        KillTimer(kTypeTimer);
        m_nTypeLength = 0;
    } else {
        CWnd::OnTimer(nIDEvent);
    }
}

// Restores what a shown hint covers, then draws a due one over the top-level parent, ending
// at the label's far edge and kept on the screen. Nothing happens without the focus.
void CCGenealogy::DrawHint()
{
    CWnd* pParent = GetParentOwner();
    if (!pParent || !m_hWnd || !m_bHasFocus)
        return;
    CWindowDC dc(pParent);
    CCMemDc memDC(&dc);
    CFont* pOldFont = m_fiFont.pFont ? dc.SelectObject(m_fiFont.pFont) : NULL;
    CSize sz = dc.GetTextExtent(m_pszHint, (int)strlen(m_pszHint));
    CRect rcWnd, rcParent;
    GetWindowRect(&rcWnd);
    pParent->GetWindowRect(&rcParent);
    int x = m_nHintX + rcWnd.left - rcParent.left;
    int y = m_nHintY + rcWnd.top - rcParent.top;
    if (m_bHintShown && m_pHintBitmap) {
        CBitmap* pOld = memDC.SelectObject(m_pHintBitmap);
        dc.BitBlt(m_rcHint.left, m_rcHint.top, m_rcHint.Width(), m_rcHint.Height(), &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(pOld);
    }
    m_bHintShown = FALSE;
    if (m_bHintDue) {
        int S = GetSystemMetrics(SM_CXSCREEN), cx = sz.cx;
        x = x < 3 ? 3 : x > S - 3 ? S - 3 : x;
        int nLeft, nRight;
        if (IsLtr()) {
            nLeft = x - 2;
            nRight = x + cx + 2;
            if (nRight > S - 2) {
                nRight = S - 2;
                nLeft = max(2, nRight - cx - 4);
            }
        } else if (x - cx > 2) {
            nLeft = x - cx - 2;
            nRight = x + 2;
        } else {
            nLeft = 2;
            nRight = cx + 6 >= S - 1 ? S - 2 : cx + 6;
        }
        m_rcHint = CCRect(nLeft, y - 1, nRight, y + sz.cy + 1);
        delete m_pHintBitmap;
        m_pHintBitmap = new CBitmap;
        m_pHintBitmap->CreateCompatibleBitmap(&dc, m_rcHint.Width(), m_rcHint.Height());
        CBitmap* pOldBitmap = memDC.SelectObject(m_pHintBitmap);
        memDC.BitBlt(0, 0, m_rcHint.Width(), m_rcHint.Height(), &dc, m_rcHint.left, m_rcHint.top, SRCCOPY);
        memDC.SelectObject(pOldBitmap);
        int l = m_rcHint.left, t = m_rcHint.top, r = m_rcHint.right, b = m_rcHint.bottom;
        if (m_nHintRow == m_nRbn) {
            CBrush brush((COLORREF)m_clrSelBack);
            dc.FillRect(&m_rcHint, &brush);
            dc.SetTextColor((COLORREF)m_clrSelText);
            // A dotted yellow frame: every second pixel of the four edges.
            for (int i = l; i < r; i += 2) {
                dc.SetPixel(i, t, RGB(255, 255, 0));
                dc.SetPixel(i, b - 1, RGB(255, 255, 0));
            }
            for (int i = t; i < b; i += 2) {
                dc.SetPixel(l, i, RGB(255, 255, 0));
                dc.SetPixel(r - 1, i, RGB(255, 255, 0));
            }
        } else {
            CBrush brush((COLORREF)m_clrBack);
            dc.FillRect(&m_rcHint, &brush);
            dc.SetTextColor((COLORREF)m_aclrLevel[m_nHintLevel]);
            DrawFrame(&dc, m_rcHint, clrBlack, clrBlack);
        }
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(l + 2, t + 1, m_pszHint, (int)strlen(m_pszHint));
        m_bHintDue = FALSE;
        m_bHintShown = TRUE;
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
}

// ---- Type-ahead ----

void CCGenealogy::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == 8 || nChar == 9 || nChar == 10 || nChar == 13 || nChar == 27)
        return;
    BYTE byCode = IsLtr() ? (BYTE)nChar : MapKey((BYTE)nChar);
    if (byCode) {   // a key that types nothing in the font encoding is not searched for
        if (m_nTypeLength == 0)
            SetTimer(kTypeTimer, 500, NULL);
        if (m_nTypeLength > 10)
            m_nTypeLength = 0;
        m_achType[m_nTypeLength++] = (char)byCode;
        m_achType[m_nTypeLength] = 0;
        if (m_nTypeLength == 1) {
            TypeAhead(m_achType, 1, 1);
        } else if (m_achType[0] == m_achType[1]) {
            // The same letter again steps to the next label that starts with it.
            m_nTypeLength = 1;
            m_achType[1] = 0;
            TypeAhead(m_achType, 1, 1);
            return;
        } else {
            if (!IsLtr() && (BYTE)m_achType[m_nTypeLength - 2] == 241
                && (BYTE)m_achType[m_nTypeLength - 1] == 130) {
                m_achType[m_nTypeLength - 2] = (char)240;
                m_achType[--m_nTypeLength] = 0;
            }
            TypeAhead(m_achType, m_nTypeLength, 3);
        }
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// Compares copies: neither the label nor the caller's text is folded where it lies.
BOOL CCGenealogy::LabelMatchesStart(int nRecord, const char* pszText, int nLength)
{
    LPCSTR lpszLabel = m_pSource->GetLabel(nRecord, 0, m_nLanguage, 1);
    lstrcpynA(m_achLabel, lpszLabel ? lpszLabel : "", kLabelSize);
    if (!IsLtr())
        _strrev(m_achLabel);
    char achText[kLabelSize];
    lstrcpynA(achText, pszText, kLabelSize);
    return MatchStart(m_achLabel, achText, nLength);
}

// The next visible label that starts with the text becomes current: mode 0 searches from the
// first row, 1 from the row after the current one, 3 keeps the current record when it matches.
// Nothing found, the search goes round once, then gives up a typed code at a time.
int CCGenealogy::TypeAhead(const char* pszText, int nLength, int nMode)
{
    if (nLength <= 0 || !pszText || !m_pSource || m_nStart < 1)
        return -1;
    char achTyped[kTypeSize + 1];
    int n = min(nLength, (int)kTypeSize);
    memcpy(achTyped, pszText, n);
    achTyped[n] = 0;
    char achSearch[kLabelSize];
    if (IsLtr())
        lstrcpynA(achSearch, achTyped, kLabelSize);
    else
        g_Convert.Convert(achTyped, achSearch, 52, 1, 0, 0, kLabelSize);
    int nSearch = IsLtr() ? n : (int)strlen(achSearch);
    // The walk starts at the current row with its ancestors, or at the first row.
    int anStack[kMaxDepth], nRecord = m_nStart, nDepth = 0, nRow = 1;
    BOOL bAtCurrent = nMode != 0 && m_nRbn >= 1;
    for (; bAtCurrent && nRow < m_nRbn; nRow++)
        bAtCurrent = StepRow(nRow, nRecord, anStack, nDepth, FALSE);
    if (!bAtCurrent) {
        nRecord = m_nStart;
        nDepth = 0;
        nRow = 1;
    }
    if (nMode == 3 && bAtCurrent && LabelMatchesStart(nRecord, achSearch, nSearch)) {
        s_bTypeAheadGuard = FALSE;
        return nRecord;
    }
    int nRetry = 3;
    if (bAtCurrent && nMode == 1) {
        if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE)) {
            nRetry = 1;
            nRecord = 0;
        }
        nRow++;
    }
    while (nRecord) {
        if (LabelMatchesStart(nRecord, achSearch, nSearch)) {
            SetCurRecord(nRecord);
            s_bTypeAheadGuard = FALSE;
            return nRecord;
        }
        if (!StepRow(nRow, nRecord, anStack, nDepth, FALSE))
            break;
        nRow++;
    }
    if (s_bTypeAheadGuard)
        return -1;
    s_bTypeAheadGuard = TRUE;
    int nFound = TypeAhead(achTyped, n, 0);
    s_bTypeAheadGuard = FALSE;
    if (nFound != -1)
        return nFound;
    return TypeAhead(achTyped, n - 1, nRetry);
}
