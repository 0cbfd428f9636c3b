// ccvmouse.cpp - the view's mouse and selection: the caret placed by a click, selecting by
// dragging (scrolling while the mouse is outside), by Shift with a key, by double click and
// as a whole; the sensitive rectangles' cursors and their enter, leave, press and release events.
#include "ccview.h"
#include "ccparag.h"

namespace {

// Turns mouse messages into caret moves, a selection held as a start and an end position, and
// event codes passed to Inform. A left press places the caret and sets bMouseSelecting; until the
// release, mouse moves and the drag timer move the caret and hand its former place to
// ExtendSelection. Handlers therefore copy cvCaret before they move it. Hit tests and caret
// placement take points with the top margin subtracted. The last hit stays in nHitKind and
// nHitSense, which lets the next move tell entering a rectangle from staying in it.
struct SenseEvents {
    WORD nEnter, nLeave, nDown, nUp;
};
// By kind of sensitive rectangle: link, icon button, kind-2 mark icon, kind-16 mark icon.
const SenseEvents kSenseEvents[4] = {
    {VE_LINKENTER, VE_LINKLEAVE, VE_LINKDOWN, VE_LINKUP},
    {VE_ICONENTER, VE_ICONLEAVE, VE_ICONDOWN, VE_ICONUP},
    {VE_MARK2ENTER, VE_MARK2LEAVE, VE_MARK2DOWN, VE_MARK2UP},
    {VE_MARK16ENTER, VE_MARK16LEAVE, VE_MARK16DOWN, VE_MARK16UP},
};

} // namespace

// ---- selection -----------------------------------------------------------------------------------

BOOL CCView::SetSel(int nParagFrom, int nChFrom, int nParagTo, int nChTo)
{
    // Without a source the count is 0, so the range test below rejects every paragraph number.
    int nCount = pSource ? pSource->GetParagCount() : 0;
    CCVPos from(nParagFrom, nChFrom), to(nParagTo, nChTo);
    if (!from.IsValid() || !to.IsValid() || nChFrom < 0 || nChTo < 0 || nParagFrom >= nCount
        || nParagTo >= nCount)
        return FALSE;
    // The two-argument constructor leaves line, character in line and byte offset at -1.
    // UpdateLinePos works on the locals, before either end of the selection is replaced.
    UpdateLinePos(&from);
    UpdateLinePos(&to);
    posSelStart = from;
    posSelEnd = to;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CCView::GetSel(int* pParagFrom, int* pChFrom, int* pParagTo, int* pChTo) const
{
    if (!HasSelection())
        return FALSE;
    *pParagFrom = posSelStart.nParagNo;
    *pChFrom = posSelStart.nAbsChNo;
    *pParagTo = posSelEnd.nParagNo;
    *pChTo = posSelEnd.nAbsChNo;
    return TRUE;
}

BOOL CCView::GetSelParags(int* pFrom, int* pTo) const
{
    if (!HasSelection())
        return FALSE;
    *pFrom = posSelStart.nParagNo;
    *pTo = posSelEnd.nParagNo;
    return TRUE;
}

// Finds the end of the text by moving the real caret there, so the top line and the caret are
// saved first and put back afterwards. Deselecting sets both ends to -1 throughout.
void CCView::SelectAll(BOOL bSelect)
{
    if (!bSelect) {
        posSelStart.Reset();
        posSelEnd.Reset();
    } else if (pSource && pSource->GetParagCount() > 0 && nTopLine >= 0) {
        const CCLineInfo& top = dm.GetLineInfo(nTopLine);
        // Taken as plain numbers before SetTopLine changes which line is at the top.
        CCLineInfo first(top.nParagNo, top.nLineNo);
        CCViewCaret saved = cvCaret;
        SetTopLine(0, CCLineInfo(0, 0));
        posSelStart = CCVPos(0, 0, 0, 0);
        const CCLineInfo& li = dm.GetLineInfo(0);
        posSelStart.nParagAddr = li.pCharInfo ? li.pCharInfo[0].nOffset : 0;
        MoveToLastLine();
        posSelEnd = cvCaret;
        SetTopLine(0, first);
        cvCaret = saved;
        UpdateCaret(CARET_KEEP);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// Moves whichever end lay at the old caret and leaves the other as the anchor. With 5..9 selected
// in one paragraph and the caret going from 9 to 3, the end becomes 3, and the swap at the bottom
// turns 5..3 into 3..5, so the anchor 5 is now the start.
void CCView::ExtendSelection(const CCVPos* pOld)
{
    if (!bSelectEnabled)
        return;
    const CCVPos& caret = cvCaret;
    if (!bSelecting) {
        if (caret > *pOld) {
            posSelStart = *pOld;
            posSelEnd = caret;
        } else if (caret < *pOld) {
            posSelStart = caret;
            posSelEnd = *pOld;
        } else {
            posSelStart = posSelEnd = caret;
        }
        bSelecting = TRUE;
    } else if (caret > *pOld) {
        // In an empty selection both ends match the old caret, so the direction decides: forward
        // moves the end, backward the start.
        if (*pOld == posSelEnd || posSelStart == posSelEnd)
            posSelEnd = caret;
        else if (*pOld == posSelStart)
            posSelStart = caret;
    } else {
        if (*pOld == posSelStart || posSelStart == posSelEnd)
            posSelStart = caret;
        else if (*pOld == posSelEnd)
            posSelEnd = caret;
    }
    if (posSelStart > posSelEnd) {
        CCVPos t = posSelStart;
        posSelStart = posSelEnd;
        posSelEnd = t;
    }
}

void CCView::RepaintSelection(BOOL bAll)
{
    if (!m_hWnd)
        return;
    if (bAll || bSelShown) {
        Invalidate(FALSE);
        return;
    }
    // Repaints just the strip between the two carets, 2 pixels wider on each side. Carets of
    // height 20 at y 40 and 60 with a top margin of 20 give 58 to 102. On different lines the
    // strip keeps the full client width.
    const CCViewCaret& a = cvPrevCaret;
    const CCViewCaret& b = cvCaret;
    int nTop = state.GetTopMargin();
    CRect rc;
    GetClientRect(&rc);
    if (a.ptCaret.y == b.ptCaret.y) {
        rc.left = std::min(a.ptCaret.x, b.ptCaret.x) - 2;
        rc.right = std::max(a.ptCaret.x, b.ptCaret.x) + 2;
    }
    rc.top = std::min(a.ptCaret.y, b.ptCaret.y) + nTop - 2;
    rc.bottom = std::max(a.ptCaret.y + a.nHeight, b.ptCaret.y + b.nHeight) + nTop + 2;
    InvalidateRect(rc, FALSE);
}

BOOL CCView::ActivateSenseAtCaret()
{
    int nKind = SENSE_NONE, nId = 0;
    if (!dm.HitTestSense(cvCaret.ptCaret.x, cvCaret.ptCaret.y, &nKind, &nId) || nKind != SENSE_LINK)
        return FALSE;
    nCurSense = nId;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

// Returns TRUE when the caret changed paragraph while the current paragraph is highlighted;
// callers pass this to RepaintSelection as bAll, since a strip between the carets would not cover
// both paragraphs.
BOOL CCView::CaretFromPoint(int x, int y)
{
    int nParag = cvCaret.nParagNo;
    SetCaretLine(VisibleLineAtY(y));
    UpdateCaret(CARET_POINT, CPoint(x, y));
    return nParag != cvCaret.nParagNo && state.GetHilitCurParag();
}

// ---- mouse ---------------------------------------------------------------------------------------

void CCView::OnLButtonDown(UINT, CPoint pt)
{
    Default();
    if (!pSource || pSource->GetParagCount() <= 0)
        return;
    SetFocus();
    CCViewCaret old = cvCaret;
    bMouseSelecting = TRUE;
    CPoint p(pt.x, pt.y - state.GetTopMargin());
    BOOL bAll = CaretFromPoint(p.x, p.y);
    // If SetFocus did not take, the parent is asked instead; a nonzero lParam tells WM_NEXTDLGCTL
    // that wParam is the handle of the control to focus.
    if (::GetFocus() != m_hWnd && GetParent())
        GetParent()->PostMessage(WM_NEXTDLGCTL, (WPARAM)m_hWnd, TRUE);
    // Capture keeps moves coming while the mouse is outside the window, which drag scrolling
    // depends on.
    SetCapture();
    int nKind = SENSE_NONE, nId = 0;
    if (dm.HitTestSense(p.x, p.y, &nKind, &nId))
        nHitSense = nId;
    nHitKind = nKind;
    switch (nKind) {
    case SENSE_LINK:
        nCurSense = nHitSense;
        bAll = TRUE;
        Inform(VE_LINKDOWN);
        break;
    case SENSE_ICON:
        bIconDown = TRUE;
        DrawIconButton(nHitSense, TRUE);
        Inform(VE_ICONDOWN);
        break;
    case SENSE_MARK2:
        Inform(VE_MARK2DOWN);
        break;
    case SENSE_MARK16:
        Inform(VE_MARK16DOWN);
        break;
    default:
        // A click on the text collapses the selection to the caret and starts a new one.
        bSelecting = FALSE;
        // Passing the caret as its own old place makes the two equal, so both ends land on it and
        // bSelecting is set for the moves that follow.
        ExtendSelection(&cvCaret);
        break;
    }
    Inform(VE_LBUTTONDOWN);
    RepaintSelection(bAll);
    NotifyCaretMove(&old);
}

void CCView::OnLButtonUp(UINT, CPoint pt)
{
    Default();
    if (!bMouseSelecting)
        return;
    bMouseSelecting = FALSE;
    nDragDir = 3;
    KillTimer(kDragTimer);
    ReleaseCapture();
    CPoint p(pt.x, pt.y - state.GetTopMargin());
    int nKind = SENSE_NONE, nId = 0;
    if (dm.HitTestSense(p.x, p.y, &nKind, &nId))
        nHitSense = nId;
    nHitKind = nKind;
    switch (nKind) {
    case SENSE_LINK: Inform(VE_LINKUP); break;
    case SENSE_ICON:
        bIconDown = FALSE;
        DrawIconButton(nHitSense, FALSE);
        Inform(VE_ICONUP);
        break;
    case SENSE_MARK2: Inform(VE_MARK2UP); break;
    case SENSE_MARK16: Inform(VE_MARK16UP); break;
    default: break;
    }
    Inform(VE_LBUTTONUP);
    // The selection itself stays; the next ExtendSelection will start a new one from the old
    // caret.
    bSelecting = FALSE;
    bIconDown = FALSE;
}

void CCView::OnLButtonDblClk(UINT, CPoint)
{
    Default();
    if (!IsWordSelect() || !bSelectEnabled) {
        Inform(VE_DBLCLK);
        return;
    }
    // A second double click within a second of the last selects the line.
    DWORD dwNow = ::GetTickCount();
    // Unsigned subtraction holds when the tick count wraps: from 0xFFFFFF00 to 0x100 gives 512 ms.
    if (dwNow - dwLastDblClk < 1000) {
        posSelStart = GetWordBound(2);
        posSelEnd = GetWordBound(3);
    } else {
        posSelStart = GetWordBound(0);
        posSelEnd = GetWordBound(1);
    }
    if (m_hWnd)
        Invalidate(FALSE);
    dwLastDblClk = dwNow;
    Inform(VE_DBLCLK);
}

// Ignored during a left drag, whose caret it would move. It does not call ExtendSelection.
void CCView::OnRButtonDown(UINT, CPoint pt)
{
    Default();
    if (bMouseSelecting || !pSource || pSource->GetParagCount() <= 0)
        return;
    SetFocus();
    CCViewCaret old = cvCaret;
    BOOL bAll = CaretFromPoint(pt.x, pt.y - state.GetTopMargin());
    RepaintSelection(bAll);
    NotifyCaretMove(&old);
    Inform(VE_RBUTTONDOWN);
}

void CCView::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CCView::OnMouseMove(UINT, CPoint pt)
{
    Default();
    if (!pSource || pSource->GetParagCount() <= 0)
        return;
    CPoint p(pt.x, pt.y - state.GetTopMargin());
    ptMouse = p;
    int nOldKind = nHitKind, nOldId = nHitSense;
    if (bMouseSelecting) {
        CSize sz = state.GetViewSize();
        // 2 is above, 1 below, 0 left, 4 right and 3 inside. Vertical wins: in a 400 by 300 view,
        // (-5, 310) gives 1, not 0.
        int nDir = p.y < 0 ? 2 : p.y >= sz.cy ? 1 : p.x < 0 ? 0 : p.x > sz.cx ? 4 : 3;
        CCViewCaret old = cvCaret;
        if (nDir != 3) {
            // Setting a running timer again restarts its interval, so it is set just when the
            // direction changes.
            if (nDir != nDragDir) {
                SetTimer(kDragTimer, 1, NULL);
                nDragDir = nDir;
            }
        } else {
            BOOL bAll = CaretFromPoint(p.x, p.y);
            nDragDir = 3;
            KillTimer(kDragTimer);
            ExtendSelection(&old);
            RepaintSelection(bAll);
        }
        NotifyCaretMove(&old);
        return;
    }
    int nKind = SENSE_NONE, nId = 0;
    if (dm.HitTestSense(p.x, p.y, &nKind, &nId)) {
        nHitKind = nKind;
        nHitSense = nId;
        // Moves within one rectangle send nothing. nHitSense survives leaving, but coming back
        // still counts as an entry because the kind was SENSE_NONE in between.
        if (nOldKind != nKind || nOldId != nId) {
            const HCURSOR ah[4] = {hSense0Cursor, hSense1Cursor, hSense2Cursor, hSense3Cursor};
            hCurCursor = ah[nKind];
            Inform(kSenseEvents[nKind].nEnter);
        }
    } else {
        nHitKind = SENSE_NONE;
        // Sent once per exit: nHitKind is now SENSE_NONE, so the next move outside fails this
        // test.
        if (nOldKind >= 0 && nOldKind < SENSE_NONE) {
            Inform(kSenseEvents[nOldKind].nLeave);
            hCurCursor = ::LoadCursor(NULL, IDC_ARROW);
        }
    }
}

BOOL CCView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Returning TRUE stops further cursor handling, which could replace the one just set.
    if (hCurCursor) {
        ::SetCursor(hCurCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CCView::OnTimer(UINT_PTR nIDEvent)
{
    Default();
    if (nIDEvent == kFillTimer) {
        FillStep();
        return;
    }
    if (nIDEvent != kDragTimer)
        return;
    // One line or one character per tick, in the direction the mouse left the text.
    CCViewCaret old = cvCaret;
    BOOL bAll = FALSE;
    switch (nDragDir) {
    case 2: bAll = LineUp(); break;
    case 1: bAll = LineDown(); break;
    case 0: bAll = CharLeft(); break;
    case 4: bAll = CharRight(); break;
    default: break;
    }
    // The mouse may be still, so the tick itself must extend the selection to the caret it has
    // just moved.
    ExtendSelection(&old);
    RepaintSelection(bAll);
    NotifyCaretMove(&old);
}
