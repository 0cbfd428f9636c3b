// ccedinpt.cpp - the editor's message handlers: keys and characters, the mouse with its
// selection, automatic scrolling and dragging of the selection, the wheel, focus, cursor, size.
#include "cceditor.h"
#include "ccedtext.h"
#include "ccmsg.h"

#include <new>
#include <string.h>

// Turns keyboard, mouse, timer and focus messages into edits, caret moves and selection changes,
// all on one shared state: osCaret, the pair nStartSelPtr and nEndSelPtr, and the first visible
// line nStartLine. Handlers that move the caret copy osCaret first, since CaretMoved and
// ExtendSelection need to know where it was. A mouse gesture spans several handlers: the press
// starts a selection or arms the drag timer, moves and the scroll timer carry the caret on, and
// the release ends the gesture and drops dragged text.
BEGIN_MESSAGE_MAP(CCEditor, CWnd)
    ON_WM_CHAR()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(CCM_SCROLL, OnScroll)
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

int CCEditor::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs) == -1 ? -1 : 0;
}

BOOL CCEditor::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    DrawBackground(pDC, rc);
    return TRUE;
}

UINT CCEditor::OnGetDlgCode()
{
    // DLGC_WANTALLKEYS keeps a dialog from taking Tab, Enter, Escape and the arrows for its own
    // navigation, so they reach OnKeyDown.
    return CWnd::OnGetDlgCode() | DLGC_WANTALLKEYS;
}

void CCEditor::CaretMoved(const CCEditorCaret& prev)
{
    // A change of column position alone raises nothing; the buffer offset or the line number has
    // to differ.
    if (prev.nBufPtr != osCaret.nBufPtr || prev.nLineNo != osCaret.nLineNo)
        RaiseEvent(kEventCaret);
}

// ---- keys -------------------------------------------------------------------------------------

void CCEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    nLastKey = (int)nChar;
    RaiseEvent(kEventKeyDown);
    if (nChar != VK_ESCAPE)
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    if (!lpBuffer)
        return;
    CCEditorCaret prev = osCaret;
    BOOL bRepaintAll = FALSE, bClipboard = FALSE;
    switch (nChar) {
    case VK_TAB:
        RaiseEvent(kEventTab);
        break;
    // Returns before the common tail, which would clear the selection that Ctrl+Insert is about to
    // copy.
    case VK_CONTROL:
        return;
    case VK_ESCAPE:
        RaiseEvent(kEventEscape);
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        if (bSingleLine)
            return;
        if (nChar == VK_PRIOR)
            PageUp(&bRepaintAll);
        else if (nChar == VK_NEXT)
            PageDown(&bRepaintAll);
        else if (nChar == VK_UP)
            MoveUp(&bRepaintAll);
        else
            MoveDown(&bRepaintAll);
        break;
    case VK_END:
        MoveEnd(&bRepaintAll);
        break;
    case VK_HOME:
        MoveHome(&bRepaintAll);
        break;
    case VK_LEFT:
        MoveLeft(&bRepaintAll);
        break;
    case VK_RIGHT:
        MoveRight(&bRepaintAll);
        break;
    // Ctrl is tested before Shift, so with both held the key copies. With neither, Insert only
    // reaches the tail, which drops the selection.
    case VK_INSERT:
        if (IsCtrlDown()) {
            Copy();
            return;
        }
        if (IsShiftDown()) {
            bRepaintAll = Paste();
            bClipboard = TRUE;
        }
        break;
    case VK_DELETE:
        TouchChanged();
        if (IsShiftDown()) {
            bRepaintAll = Cut();
            bClipboard = TRUE;
        } else if (HasSelection()) {
            DeleteSelection();
            bRepaintAll = TRUE;
        } else {
            // 16 asks for a forward delete as 8 does for Backspace: GetLetterContext takes the
            // letter at the caret for 16 and the one before it for 8.
            TypeChar(16);
            CaretMoved(prev);
            return;
        }
        break;
    default:
        return;
    }
    chLastPrevLeter = (BYTE)nChar;
    // In Shift+Insert and Shift+Delete the Shift belongs to the command, so bClipboard keeps them
    // from extending the selection and lets the next branch clear it.
    if (IsShiftDown() && !bClipboard)
        ExtendSelection(prev);
    else if (HasSelection()) {
        nStartSelPtr = nEndSelPtr = -1;
        bRepaintAll = TRUE;
    }
    if (bRepaintAll) {
        SetVertPos(nStartLine, TRUE, TRUE);
        if (m_hWnd)
            Invalidate(FALSE);
    } else
        PlaceCaret();
    CaretMoved(prev);
}

void CCEditor::PageDown(BOOL* pRepaint)
{
    *pRepaint = TRUE;
    // The view and the caret shift by one line less than a page, so one line stays in sight. With
    // nPageLines 10, nStartLine 20 and the caret on 25, they become 29 and 34, each held to the
    // last line. A caret outside the view skips this step and is only followed.
    if (osCaret.nLineNo >= nStartLine && osCaret.nLineNo < nStartLine + nPageLines) {
        nStartLine = min(nStartLine + nPageLines - 1, nLineCount - 1);
        osCaret.nLineNo = min(osCaret.nLineNo + nPageLines - 1, nLineCount - 1);
    }
    FollowCaretV(VK_NEXT, pRepaint);
    FollowCaretH(pRepaint);
    SnapCaretToX();
}

void CCEditor::PageUp(BOOL* pRepaint)
{
    *pRepaint = TRUE;
    if (osCaret.nLineNo >= nStartLine && osCaret.nLineNo < nStartLine + nPageLines) {
        // At the top the view can't shift, so no full repaint is asked for here, though the caret
        // still moves up. FollowCaretV and FollowCaretH get the same flag and may set it.
        if (nStartLine == 0)
            *pRepaint = FALSE;
        nStartLine = max(nStartLine - nPageLines + 1, 0);
        osCaret.nLineNo = max(osCaret.nLineNo - nPageLines + 1, 0);
    }
    FollowCaretV(VK_PRIOR, pRepaint);
    FollowCaretH(pRepaint);
    SnapCaretToX();
}

void CCEditor::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd::OnChar(nChar, nRepCnt, nFlags);
    // Ctrl combinations also arrive as characters, Ctrl+C as 3 for instance, and must not be typed
    // into the text.
    if (nChar == 0 || IsCtrlDown() || (GetKeyState(VK_MENU) & 0x8000))
        return;
    if (nChar == VK_ESCAPE) {
        RaiseEvent(kEventEscape);
        return;
    }
    TouchChanged();
    // Backspace is exempt so that a full text can still be shortened. With nBufferScope 10, a
    // length of 10 still accepts a character and 11 refuses it.
    if (bHasScope && nChar != VK_BACK && nBufLen > nBufferScope)
        return;
    CCEditorCaret prev = osCaret;
    TypeChar(nChar);
    CaretMoved(prev);
}

// ---- mouse ------------------------------------------------------------------------------------

void CCEditor::OnLButtonDown(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonDown(nFlags, pt);
    SetFocus();
    if (!lpBuffer)
        return;
    bLButtonDown = 1;
    CCEditorCaret prev = osCaret;
    MoveCaretToPoint(pt.x, pt.y);
    // A press inside the selection may begin a drag, so the selection is kept and a 500 ms wait
    // starts. One that spans the whole buffer has nowhere to go: with nBufLen 20, 3 to 8 gives 6
    // and waits, while 0 to 19 gives 20 and starts a new selection.
    if (HasSelection() && nStartSelPtr <= osCaret.nBufPtr && osCaret.nBufPtr <= nEndSelPtr
        && nEndSelPtr - nStartSelPtr + 1 < nBufLen && !bDragMove) {
        SetTimer(kDragTimer, 500, NULL);
        return;
    }
    if (HasSelection()) {
        nStartSelPtr = nEndSelPtr = -1;
        Invalidate(TRUE);
    } else
        PlaceCaret();
    // Both ends start at the caret; OnMouseMove finds the moving end by comparing them with the
    // caret's earlier position.
    nStartSelPtr = nEndSelPtr = osCaret.nBufPtr;
    // Capture keeps the moves coming once the pointer leaves the window, which automatic scrolling
    // depends on.
    SetCapture();
    CaretMoved(prev);
}

void CCEditor::OnMouseMove(UINT nFlags, CPoint pt)
{
    CWnd::OnMouseMove(nFlags, pt);
    if (!bLButtonDown || !lpBuffer)
        return;
    CCEditorCaret prev = osCaret;
    // Directions: 3 is inside, 2 above, 1 below, 0 left and 4 right. Above and below win over the
    // sides at a corner, and a single-line editor has only the sides.
    int nDir = 3;
    if (pt.y < 0 && !bSingleLine)
        nDir = 2;
    else if (pt.y >= szClient.cy && !bSingleLine)
        nDir = 1;
    else if (pt.x < 0)
        nDir = 0;
    else if (pt.x > szClient.cx)
        nDir = 4;
    if (nDir != 3) {
        // The timer starts only when the direction changes, so further moves past the same edge
        // don't restart it. OnTimer then moves the caret.
        if (nDir != nScrollDir) {
            StartScrollTimer();
            nScrollDir = nDir;
        }
        return;
    }
    MoveCaretToPoint(pt.x, pt.y);
    nScrollDir = 3;
    StopScrollTimer();
    if (!bDragMove) {
        // The end that matches the old caret moves and the other stays as the anchor. Press at 10
        // and move to 6: the selection is 6 to 10. Move on to 14: the start becomes 14, and the
        // swap below gives 10 to 14.
        if (prev.nBufPtr == nStartSelPtr)
            nStartSelPtr = osCaret.nBufPtr;
        else if (prev.nBufPtr == nEndSelPtr)
            nEndSelPtr = osCaret.nBufPtr;
        if (nStartSelPtr > nEndSelPtr) {
            int t = nStartSelPtr;
            nStartSelPtr = nEndSelPtr;
            nEndSelPtr = t;
        }
        CaretMoved(prev);
    }
    PlaceCaret();
    InvalidateLines(min(prev.nLineNo, osCaret.nLineNo), max(prev.nLineNo, osCaret.nLineNo));
}

void CCEditor::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollTimer) {
        if (!lpBuffer)
            return;
        CCEditorCaret prev = osCaret;
        BOOL bScrolled = FALSE;
        switch (nScrollDir) {
        case 2:
            if (osCaret.nBufPtr > 0)
                MoveUp(&bScrolled);
            break;
        case 1:
            if (osCaret.nBufPtr < nBufLen - 1)
                MoveDown(&bScrolled);
            break;
        case 0:
            if (!(osCaret.nBufPtr > 0 && IsLineEndAt(osCaret.nBufPtr - 1)))
                StepForward(&bScrolled);
            break;
        // Stops at the start of the line, so sideways scrolling doesn't run into the line above.
        case 4:
            if (osCaret.nBufPtr > osCaret.nLinePtr)
                StepBackward(&bScrolled);
            break;
        default:
            break;
        }
        // During a drag the caret only marks the drop place, and the selection must stay as the
        // text to be moved.
        if (!bDragMove)
            ExtendSelection(prev);
        if (bScrolled) {
            SetVertPos(nStartLine, TRUE, TRUE);
            Invalidate(TRUE);
        }
        PlaceCaret();
        CaretMoved(prev);
        return;
    }
    if (nIDEvent == kDragTimer) {
        bDragMove = 1;
        PlaceCaret();
        if (nDragCursor)
            hCursor = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(nDragCursor));
        ::SetCursor(hCursor);
        // The press that armed this timer returned before taking capture, so it is taken here for
        // the release to arrive from outside the window too.
        SetCapture();
        // Windows timers repeat, and this one has to fire once.
        KillTimer(kDragTimer);
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// nDrop is an offset in the text as it stands after the selection is removed, so the caller makes
// that correction. nRow is the window row on which the drop line should appear. If the allocation
// fails, FALSE is returned with the text unchanged.
BOOL CCEditor::MoveSelectionTo(int nDrop, int nRow)
{
    // The text moves inside the buffer: nothing is lost to the clipboard's length limit or
    // conversions, and the user's clipboard is left alone.
    int nStart = nStartSelPtr, n = nEndSelPtr - nStartSelPtr;
    char* pMoved = new (std::nothrow) char[n];
    if (!pMoved)
        return FALSE;
    CopyText(nStart, n, pMoved);
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    // The bytes removed leave the room they go back into: the block keeps its size.
    RemoveBytes(nStart, n);
    InsertBytes(nDrop, pMoved, n);
    delete[] pMoved;
    osCaret.nBufPtr = nDrop;
    LocateCaret();
    nStartLine = max(osCaret.nLineNo - nRow, 0);
    osCaret.nBufPtr = nDrop + n;
    LocateCaret();
    ComputeCaretX();
    CommonTail(nOldPtr, nOldLine, FALSE);
    Invalidate(TRUE);
    return TRUE;
}

void CCEditor::OnLButtonUp(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonUp(nFlags, pt);
    // The release after a double click comes here, because OnLButtonDblClk takes capture without
    // setting bLButtonDown.
    if (!bLButtonDown) {
        if (GetCapture() == this)
            ReleaseCapture();
        return;
    }
    bLButtonDown = 0;
    StopScrollTimer();
    KillTimer(kDragTimer);
    if (bDragMove) {
        bDragMove = 0;
        PlaceCaret();
        if (nDragCursor)
            hCursor = LoadCursor(NULL, IDC_IBEAM);
        if (HasSelection() && (osCaret.nBufPtr < nStartSelPtr || osCaret.nBufPtr > nEndSelPtr)) {
            int nLen = nEndSelPtr - nStartSelPtr;
            // A drop behind the selection shifts back by the length removed: with 5 to 9 selected
            // and the caret at 20, nDrop is 16. A drop at 2 stays 2.
            int nDrop = osCaret.nBufPtr > nEndSelPtr ? osCaret.nBufPtr - nLen : osCaret.nBufPtr;
            MoveSelectionTo(nDrop, osCaret.nLineNo - nStartLine);
        }
    }
    // A caret strictly inside the selection means a plain click, as selecting with the mouse
    // leaves it at one end. The click then clears the selection.
    if (HasSelection() && nStartSelPtr < osCaret.nBufPtr && osCaret.nBufPtr < nEndSelPtr
        && nEndSelPtr - nStartSelPtr < nBufLen - 1) {
        nStartSelPtr = nEndSelPtr = -1;
        Invalidate(TRUE);
    }
    if (GetCapture() == this)
        ReleaseCapture();
}

void CCEditor::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonDblClk(nFlags, pt);
    SetFocus();
    if (!lpBuffer || nBufLen == 1)
        return;
    CCEditorCaret prev = osCaret;
    MoveCaretToPoint(pt.x, pt.y);
    nStartSelPtr = nEndSelPtr = -1;
    if (At(osCaret.nBufPtr) != ' ') {
        int s = osCaret.nBufPtr;
        // In "ab cde f" with the caret at 4, this walks back to 3 and the loop below runs forward
        // to 6, selecting "cde". Under word wrap the walk also stops at the start of the displayed
        // line.
        while (s > 0 && At(s - 1) != ' ' && At(s - 1) != '\n'
               && !(bWordWrap && s == osCaret.nLinePtr))
            s--;
        nStartSelPtr = s;
        // Forward to a blank or the line's letter end.
        int nNext;
        int nEnd = LineLetterEnd(bWordWrap ? osCaret.nLinePtr : osCaret.nBufPtr, &nNext);
        while (osCaret.nBufPtr < nEnd && At(osCaret.nBufPtr) != ' ') {
            osCaret.nBufPtr++;
            osCaret.nLetterNo++;
        }
        nEndSelPtr = osCaret.nBufPtr;
        ComputeCaretX();
    }
    Invalidate(TRUE);
    PlaceCaret();
    SetCapture();
    CaretMoved(prev);
}

BOOL CCEditor::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Whole notches scroll, in the direction of their sign; a part of a notch waits for the
    // rest. One line a message.
    nWheelDelta += zDelta;
    // The remainder keeps its sign: three messages of -50 add up to -150, scroll one line down and
    // leave -30.
    if (nWheelDelta <= -WHEEL_DELTA) {
        ScrollVert(SB_LINEDOWN);
        nWheelDelta %= WHEEL_DELTA;
    } else if (nWheelDelta >= WHEEL_DELTA) {
        ScrollVert(SB_LINEUP);
        nWheelDelta %= WHEEL_DELTA;
    }
    UpdateVertBar();
    return TRUE;
}

// ---- focus, cursor, size ------------------------------------------------------------------------

void CCEditor::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The system caret is shared between windows, so it is created on gaining focus and destroyed
    // on losing it.
    CreateSolidCaret(2, nLineHeight);
    SetCaretPos(CPoint(osCaret.nPosX, osCaret.nPosY));
    nCaretKind = 0;
    bCaretHeld = FALSE;
    bFocused = 1;
    PlaceCaret();
    RaiseEvent(kEventFocus);
}

void CCEditor::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    ReleaseKeysDC();
    DestroyCaret();
    nCaretKind = 0;
    bCaretHeld = FALSE;
    bFocused = 0;
}

BOOL CCEditor::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (hCursor) {
        ::SetCursor(hCursor);
        return FALSE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCEditor::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized window reports no usable size, so the last real one is kept.
    if (nType == SIZE_MINIMIZED)
        return;
    // Only a change of width makes the known lines stale; height affects just the page size.
    if (szClient.cx != cx)
        ForgetLines();
    szClient = CSize(cx, cy);
    nPageLines = cy / nLineHeight;
    if (!lpBuffer)
        return;
    if (!bWordWrap)
        ComputeCaretX();
    else {
        LocateCaretInLines(0);
        UpdateVertBar();
    }
}
