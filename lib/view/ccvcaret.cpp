// ccvcaret.cpp - the view's caret: where it stands on the laid-out lines, how the keys move it,
// how the page scrolls by keys, by the scroll bar and by the wheel, and the focus.
#include "ccview.h"
#include "ccparag.h"
#include "ccsprscr.h"
#include "ccscritm.h"
#include "ccvitem.h"

namespace {

// Keeps the view's caret on the laid-out lines and moves it by keys, wheel and scroll bar. A
// movement picks a line with SetCaretLine, brings in lines through SetTopLine or FillPage at the
// page's edge, and lets UpdateCaret settle the character, the pixel position and the text address.
// PreTranslateMessage maps keys to these movements, reports changes through NotifyCaretMove and
// then repaints or extends the selection. The shared state is cvCaret with nTopLine and
// nBottomLine, which index the layout's lines and must be read again after lines are brought in.
BOOL KeyDown(int vk) { return ::GetKeyState(vk) < 0; }

} // namespace

int CCView::VisibleLineAtY(int y)
{
    int nSum = 2;
    for (int i = nTopLine; i <= nBottomLine && i < dm.GetLineCount(); i++) {
        int h = dm.GetLineInfo(i).nHeight;
        if (y < nSum + h)
            return i;
        nSum += h;
    }
    return nBottomLine;
}

// Sets only the paragraph and line numbers and ignores an index outside the layout. UpdateCaret
// has to follow, or the character number and pixel position still belong to the old line.
void CCView::SetCaretLine(int nIdx)
{
    if (nIdx < 0 || nIdx >= dm.GetLineCount())
        return;
    const CCLineInfo& li = dm.GetLineInfo(nIdx);
    cvCaret.nParagNo = li.nParagNo;
    cvCaret.nLineNo = li.nLineNo;
}

BOOL CCView::IsEnglishCaret() const
{
    // UpdateCaret measures paragraphs of language 2 from the left margin and the others from the
    // right.
    return dm.GetParagLanguage(cvCaret) == 2;
}

BOOL CCView::IsSpaceAt(int nIdx) const
{
    int i = dm.FindLine(cvCaret);
    if (i < 0)
        return FALSE;
    const CCLineInfo& li = const_cast<CCVDataManager&>(dm).GetLineInfo(i);
    // The position after the last character is never a space, nor is anything on a line without
    // character data.
    return nIdx >= 0 && nIdx < li.nCharCount && li.pCharInfo && li.pCharInfo[nIdx].chCode == ' ';
}

void CCView::PlaceSystemCaret()
{
    if (!bHasFocus || !wndText.m_hWnd)
        return;
    // Creating a caret replaces the previous one and leaves the new one hidden, so it is shown
    // again below if enabled.
    wndText.CreateSolidCaret(2, cvCaret.nHeight);
    CWnd::SetCaretPos(cvCaret.ptCaret);
    if (bCaretEnabled)
        wndText.ShowCaret();
}

void CCView::GetCaretPos(CPoint* pPoint, int* pHeight) const
{
    pPoint->x = cvCaret.ptCaret.x;
    pPoint->y = cvCaret.ptCaret.y + state.GetTopMargin() - 2;
    *pHeight = cvCaret.nHeight + 4;
}

// Applies one movement within the caret's line and derives everything else from the result. FALSE
// means the caret could not move that way, or that there is no text or no page; CharStep takes it
// as the sign to change lines.
BOOL CCView::UpdateCaret(int nMode, CPoint pt)
{
    CSize sz = state.GetViewSize();
    if (!pSource || pSource->GetParagCount() <= 0) {
        cvCaret.ptCaret = CPoint(sz.cx - state.GetRightMargin() - 2, 2);
        cvCaret.nHeight = 20;
        PlaceSystemCaret();
        return FALSE;
    }
    if (nTopLine < 0 || nTopLine >= dm.GetLineCount())
        return FALSE;
    // This mode ignores the old line, so the line is replaced before it is looked up.
    if (nMode == CARET_TOPLINE)
        SetCaretLine(nTopLine);
    int nIdx = dm.FindLine(cvCaret);
    if (cvCaret.nParagNo < 0 || nIdx < 0) {
        // A caret off the laid-out lines goes to the start of the first visible line.
        SetCaretLine(nTopLine);
        cvCaret.nChNo = 0;
        nIdx = nTopLine;
    }
    const CCLineInfo& li = dm.GetLineInfo(nIdx);
    const CCCharInfo* ci = li.pCharInfo;
    BOOL bLtr = dm.GetParagLanguage(cvCaret) == 2;
    int nLeft = dm.GetParagLeftMargin(cvCaret), nRight = dm.GetParagRightMargin(cvCaret);
    int n = li.nCharCount;
    // A reference, so the changes in the switch act on the caret itself, even where a case then
    // returns FALSE.
    int& c = cvCaret.nChNo;
    // Entry n, the end of the line, is read as well, so the layout has to supply one entry beyond
    // the last character.
    auto offset = [&](int i) { return ci ? (int)ci[i < 0 ? 0 : i > n ? n : i].nX : 0; };
    auto isSpace = [&](int i) { return ci && i >= 0 && i < n && ci[i].chCode == ' '; };
    switch (nMode) {
    case CARET_LINEEND:
        c = n;
        break;
    case CARET_LINESTART: case CARET_TOPLINE:
        c = 0;
        break;
    case CARET_NEXT:
        // The places before and after a trailing space count as one stop. In a line of 3
        // characters ending in a space, the caret at 2 goes to 3 and FALSE sends CharStep to the
        // next line.
        if (c == n - 1 && isSpace(n - 1))
            c = n;
        if (c >= n)
            return FALSE;
        c++;
        break;
    case CARET_PREV:
        // The reverse: from 3 the caret first drops to 2 and then to 1, so one key press passes
        // the space and the letter before it.
        if (c == n && isSpace(n - 1))
            c--;
        if (c <= 0)
            return FALSE;
        c--;
        break;
    case CARET_POINT: {
        c = 0;
        // Finds the first boundary at or beyond the point, measured from the right edge in
        // right-to-left lines.
        while (c < n && (bLtr ? offset(c) + nLeft < pt.x : sz.cx - nRight - offset(c) - 2 > pt.x))
            c++;
        if (c > 0) {
            int d = bLtr ? pt.x - nLeft : sz.cx - nRight - 2 - pt.x;
            // The nearer boundary wins; on a tie the caret stays.
            if (d - offset(c - 1) < offset(c) - d)
                c--;
        }
        break;
    }
    default:
        break;
    }
    cvCaret.nHeight = li.nHeight - 4;
    if (c < 0)
        c = 0;
    // The character number may come from a longer line, so it is cut to this line's length.
    if (c > n)
        c = n;
    cvCaret.ptCaret.x = bLtr ? offset(c) + nLeft : sz.cx - nRight - offset(c) - 2;
    int y = 2;
    for (int i = nTopLine; i < nIdx && i < dm.GetLineCount(); i++)
        y += dm.GetLineInfo(i).nHeight;
    cvCaret.ptCaret.y = y;
    dm.LineToAbsPos(&cvCaret);
    cvCaret.nParagAddr = ByteAddr(cvCaret);
    PlaceSystemCaret();
    return TRUE;
}

void CCView::NotifyCaretMove(const CCVPos* pOld)
{
    if (cvCaret.nParagNo != pOld->nParagNo) {
        // The scroll bar's position is a paragraph number, so it changes only when the caret
        // enters another paragraph.
        SetScrollPos(cvCaret.nParagNo, TRUE);
        Inform(VE_CARETPARAG);
    }
    // Negative paragraph numbers mean a caret not yet on the text, for which no word is looked up.
    if (cvCaret.nParagNo >= 0 && pOld->nParagNo >= 0
        && dm.GetWordIndex(&cvCaret) != dm.GetWordIndex(pOld))
        Inform(VE_CARETWORD);
}

// ---- steps ---------------------------------------------------------------------------------------

BOOL CCView::CharStep(BOOL bForward)
{
    // Tries the caret's own line first and only at its edge goes to the next line's start or the
    // previous line's end. As with the other movements, TRUE means that the page must be
    // repainted, not that the caret moved.
    int nParag = cvCaret.nParagNo;
    if (UpdateCaret(bForward ? CARET_NEXT : CARET_PREV))
        return FALSE;
    int nIdx = dm.FindLine(cvCaret);
    int nCount = pSource ? pSource->GetParagCount() : 0;
    BOOL bResult;
    if (bForward) {
        // At the very end of the text there is no line to go to.
        if (nIdx == dm.GetLineCount() - 1 && cvCaret.nParagNo >= nCount - 1)
            return FALSE;
        bResult = LineDown();
        LineHome();
    } else {
        if (nIdx == 0 && cvCaret.nParagNo == 0)
            return FALSE;
        bResult = LineUp();
        LineEnd();
    }
    return bResult || (nParag != cvCaret.nParagNo && state.GetHilitCurParag());
}

BOOL CCView::WordStep(BOOL bForward)
{
    int nIdx = dm.FindLine(cvCaret);
    if (nIdx < 0)
        return FALSE;
    int n = dm.GetLineInfo(nIdx).nCharCount;
    // A reference to the live caret, so the loops below see each move CharStep makes.
    int& c = cvCaret.nChNo;
    BOOL bResult = FALSE;
    // The steps over a word move the caret one character along its line each. One that does not
    // (the end of the text, a line the layout no longer holds) ends the word step: made again,
    // it would not move either.
    auto stepAlong = [&]() {
        int nParag = cvCaret.nParagNo, nLine = cvCaret.nLineNo, nFrom = c;
        bResult |= CharStep(bForward);
        return cvCaret.nParagNo == nParag && cvCaret.nLineNo == nLine && c == nFrom + (bForward ? 1 : -1);
    };
    if (bForward) {
        if (c >= n)
            return CharStep(TRUE);
        // A word step forward ends past the space after the word: in "one two" the caret goes from
        // 0 to 4. Backward from 4 it passes the space and stops at 0.
        if (IsSpaceAt(c))
            bResult |= CharStep(TRUE);
        // Over a line's last space the caret goes on to the next line, whose own end bounds the
        // word.
        nIdx = dm.FindLine(cvCaret);
        n = nIdx < 0 ? 0 : dm.GetLineInfo(nIdx).nCharCount;
        while (c < n && !IsSpaceAt(c))
            if (!stepAlong())
                return bResult;
        if (c < n && IsSpaceAt(c)) {
            // After a line's last space LineEnd keeps the caret on this line, where CharStep would
            // carry it to the next.
            if (c == n - 1)
                bResult |= LineEnd();
            else
                bResult |= CharStep(TRUE);
        }
        return bResult;
    }
    if (c <= 0)
        return CharStep(FALSE);
    if (IsSpaceAt(c - 1))
        bResult |= CharStep(FALSE);
    while (c > 0 && !IsSpaceAt(c - 1))
        if (!stepAlong())
            return bResult;
    return bResult;
}

// Left and right are directions on the screen: in a right-to-left paragraph the left key steps
// forward in the text.
BOOL CCView::CharLeft() { return CharStep(!IsEnglishCaret()); }
BOOL CCView::CharRight() { return CharStep(IsEnglishCaret()); }
BOOL CCView::WordLeft() { return WordStep(!IsEnglishCaret()); }
BOOL CCView::WordRight() { return WordStep(IsEnglishCaret()); }
BOOL CCView::LineHome() { UpdateCaret(CARET_LINESTART); return FALSE; }
BOOL CCView::LineEnd() { UpdateCaret(CARET_LINEEND); return FALSE; }

BOOL CCView::LineDown()
{
    int nIdx = dm.FindLine(cvCaret);
    if (nIdx < 0)
        return FALSE;
    int nParag = cvCaret.nParagNo;
    // The old point is kept so that the caret lands on the character nearest to the same x in the
    // new line.
    CPoint ptOld = cvCaret.ptCaret;
    BOOL bPage = FALSE;
    if (nIdx == dm.GetLineCount() - 1) {
        if (!pSource || cvCaret.nParagNo >= pSource->GetParagCount() - 1)
            return FALSE;
        // The next paragraph is not laid out yet. It is brought in with its first line at the
        // bottom of the page, which is why the caret then takes nBottomLine.
        SetTopLine(1, CCLineInfo(cvCaret.nParagNo + 1, 0));
        SetCaretLine(nBottomLine);
        bPage = TRUE;
    } else if (nIdx == nBottomLine) {
        // The caret's line is set before FillPage, while the index still refers to the same
        // layout.
        SetCaretLine(nIdx + 1);
        const CCLineInfo& li = dm.GetLineInfo(nIdx + 1);
        FillPage(1, CCLineInfo(li.nParagNo, li.nLineNo));
        bPage = TRUE;
    } else {
        SetCaretLine(nIdx + 1);
    }
    UpdateCaret(CARET_POINT, ptOld);
    return bPage || (nParag != cvCaret.nParagNo && state.GetHilitCurParag());
}

BOOL CCView::LineUp()
{
    int nIdx = dm.FindLine(cvCaret);
    if (nIdx < 0)
        return FALSE;
    int nParag = cvCaret.nParagNo;
    CPoint ptOld = cvCaret.ptCaret;
    BOOL bPage = FALSE;
    if (nIdx == 0) {
        if (cvCaret.nParagNo <= 0)
            return FALSE;
        // -1 stands in for the line number, as in MoveToLastLine, since the previous paragraph's
        // lines are not known before it is laid out.
        SetTopLine(0, CCLineInfo(cvCaret.nParagNo - 1, -1));
        SetCaretLine(nTopLine);
        bPage = TRUE;
    } else if (nIdx == nTopLine) {
        SetCaretLine(nIdx - 1);
        const CCLineInfo& li = dm.GetLineInfo(nIdx - 1);
        FillPage(0, CCLineInfo(li.nParagNo, li.nLineNo));
        bPage = TRUE;
    } else {
        SetCaretLine(nIdx - 1);
    }
    UpdateCaret(CARET_POINT, ptOld);
    return bPage || (nParag != cvCaret.nParagNo && state.GetHilitCurParag());
}

BOOL CCView::PageDown()
{
    if (nBottomLine < 0)
        return FALSE;
    int nParag = cvCaret.nParagNo;
    CPoint ptOld = cvCaret.ptCaret;
    int nLast = dm.GetLineCount() - 1;
    // When the text's last line is already on the page, only the caret moves, to the bottom line.
    if (nBottomLine == nLast && dm.GetLineInfo(nLast).nParagNo >= pSource->GetParagCount() - 1) {
        SetCaretLine(nBottomLine);
        UpdateCaret(CARET_POINT, ptOld);
        return nParag != cvCaret.nParagNo && state.GetHilitCurParag();
    }
    const CCLineInfo& li = dm.GetLineInfo(nBottomLine);
    // The old bottom line becomes the new top line, so one line stays in view for the reader.
    SetTopLine(0, CCLineInfo(li.nParagNo, li.nLineNo));
    // The caret keeps its height on the page and not its place in the text.
    SetCaretLine(VisibleLineAtY(ptOld.y));
    UpdateCaret(CARET_POINT, ptOld);
    return TRUE;
}

BOOL CCView::PageUp()
{
    if (nTopLine < 0)
        return FALSE;
    int nParag = cvCaret.nParagNo;
    CPoint ptOld = cvCaret.ptCaret;
    // At the top of the text only the caret moves, to the first line.
    if (dm.GetLineInfo(0).nParagNo == 0 && nTopLine == 0) {
        SetCaretLine(0);
        UpdateCaret(CARET_POINT, ptOld);
        return nParag != cvCaret.nParagNo && state.GetHilitCurParag();
    }
    const CCLineInfo& li = dm.GetLineInfo(nTopLine);
    // The old top line becomes the new bottom line, the mirror of PageDown.
    SetTopLine(1, CCLineInfo(li.nParagNo, li.nLineNo));
    SetCaretLine(VisibleLineAtY(ptOld.y));
    UpdateCaret(CARET_POINT, ptOld);
    return TRUE;
}

BOOL CCView::MoveToLastLine()
{
    int nCount = pSource ? pSource->GetParagCount() : 0;
    if (nCount <= 0)
        return FALSE;
    SetTopLine(1, CCLineInfo(nCount - 1, -1));
    SetCaretLine(nBottomLine);
    UpdateCaret(CARET_LINEEND);
    return TRUE;
}

// Moves the page by one line and takes the caret along to the start of the new bottom line. Unlike
// LineDown it notifies and repaints by itself, so callers have nothing to do afterwards.
void CCView::ScrollLineDown()
{
    if (!pSource || pSource->GetParagCount() <= 0 || nBottomLine < 0)
        return;
    CCViewCaret old = cvCaret;
    if (nBottomLine == dm.GetLineCount() - 1) {
        int p = dm.GetLineInfo(nBottomLine).nParagNo;
        if (p >= pSource->GetParagCount() - 1)
            return;
        SetTopLine(1, CCLineInfo(p + 1, 0));
    } else {
        const CCLineInfo& li = dm.GetLineInfo(nBottomLine + 1);
        SetTopLine(1, CCLineInfo(li.nParagNo, li.nLineNo));
    }
    SetCaretLine(nBottomLine);
    UpdateCaret(CARET_LINESTART);
    NotifyCaretMove(&old);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCView::ScrollLineUp()
{
    if (!pSource || pSource->GetParagCount() <= 0 || nTopLine < 0)
        return;
    CCViewCaret old = cvCaret;
    if (nTopLine == 0) {
        int p = dm.GetLineInfo(0).nParagNo;
        if (p <= 0)
            return;
        SetTopLine(0, CCLineInfo(p - 1, -1));
    } else {
        const CCLineInfo& li = dm.GetLineInfo(nTopLine - 1);
        SetTopLine(0, CCLineInfo(li.nParagNo, li.nLineNo));
    }
    SetCaretLine(nTopLine);
    UpdateCaret(CARET_LINESTART);
    NotifyCaretMove(&old);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Finds the start (0) or end (1) of the caret's word, or of its line (2, 3), by really moving the
// caret, taking a copy and moving it back. In "one two" with the caret at 5, mode 0 gives 4.
CCViewCaret CCView::GetWordBound(int nMode)
{
    CCViewCaret saved = cvCaret;
    int nIdx = dm.FindLine(cvCaret);
    int n = nIdx >= 0 ? dm.GetLineInfo(nIdx).nCharCount : 0;
    int c = cvCaret.nChNo;
    switch (nMode) {
    case 0:
        // A caret at the start of a word stays there; a step back would go to the previous word.
        if (c >= n || (c > 0 && !IsSpaceAt(c - 1)))
            WordStep(FALSE);
        break;
    case 1:
        if (IsSpaceAt(c))
            break;
        if (c < n)
            WordStep(TRUE);
        // WordStep stops after the space, one too far for a word's end: from 1 in "one two" it
        // reaches 4, and this step back gives 3.
        if (cvCaret.nChNo > 0 && IsSpaceAt(cvCaret.nChNo - 1)) {
            int nLine = dm.FindLine(cvCaret);
            int nNow = nLine >= 0 ? dm.GetLineInfo(nLine).nCharCount : 0;
            // At the line end the position steps back over the space without moving the
            // caret; its byte address goes with it, so the word's text ends before the space.
            if (cvCaret.nChNo < nNow) {
                CharStep(FALSE);
            } else {
                cvCaret.nAbsChNo--;
                CCVPos space = cvCaret;
                space.nChNo--;
                cvCaret.nParagAddr = ByteAddr(space);
            }
        }
        break;
    case 2:
        LineHome();
        break;
    case 3:
        LineEnd();
        break;
    default:
        break;
    }
    CCViewCaret bound = cvCaret;
    cvCaret = saved;
    // The system caret followed the trial moves, so it is put back too.
    UpdateCaret(CARET_KEEP);
    return bound;
}

// ---- keyboard ------------------------------------------------------------------------------------

BOOL CCView::PreTranslateMessage(MSG* pMsg)
{
    // These two record the state before the message acts.
    bSelShown = posSelStart.IsValid() && !bMouseSelecting && !bSelecting;
    cvPrevCaret = cvCaret;
    BOOL bAlt = KeyDown(VK_MENU);
    if (pMsg->message == WM_SYSKEYDOWN) {
        if (pMsg->wParam == VK_UP && bAlt)
            ScrollLineUp();
        else if (pMsg->wParam == VK_DOWN && bAlt)
            ScrollLineDown();
        return CWnd::PreTranslateMessage(pMsg);
    }
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    BOOL bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
    // An empty view is left by Tab too.
    if (pMsg->wParam == VK_TAB) {
        // Posted, so the focus changes only after this key has been handled. A wParam of 1 asks
        // the dialog for the previous control.
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
    }
    CCViewCaret old = cvCaret;
    int nCount = pSource ? pSource->GetParagCount() : 0;
    // FALSE lets the message go on to its normal dispatch.
    if (nCount <= 0)
        return FALSE;
    BOOL bResult = FALSE;
    switch (pMsg->wParam) {
    case VK_TAB:
        break;
    case VK_RETURN:
        if (bEnterSense) {
            int nKind = SENSE_NONE, nId = 0;
            if (dm.HitTestSense(cvCaret.ptCaret.x, cvCaret.ptCaret.y, &nKind, &nId)
                && nKind == SENSE_LINK) {
                nCurSense = nHitSense = nId;
                nHitKind = nKind;
                Inform(VE_LINKDOWN);
                Inform(VE_LINKUP);
                bResult = TRUE;
            }
        }
        break;
    case VK_PRIOR:
        bResult = PageUp();
        break;
    case VK_NEXT:
        bResult = PageDown();
        break;
    case VK_END:
        // Without an enabled caret there is no line position to move to, so End and Home act on
        // the whole text.
        if (bCtrl || !bCaretEnabled) {
            MoveToLastLine();
            SetScrollPos(nCount - 1, TRUE);
            bResult = TRUE;
        } else {
            bResult = LineEnd();
        }
        break;
    case VK_HOME:
        if (bCtrl || !bCaretEnabled) {
            SetTopLine(0, CCLineInfo(0, 0));
            UpdateCaret(CARET_TOPLINE);
            SetScrollPos(0, TRUE);
            bResult = TRUE;
        } else {
            bResult = LineHome();
        }
        break;
    case VK_LEFT: case VK_RIGHT:
        if (!bCaretEnabled)
            return FALSE;
        if (pMsg->wParam == VK_LEFT)
            bResult = bCtrl ? WordLeft() : CharLeft();
        else
            bResult = bCtrl ? WordRight() : CharRight();
        break;
    case VK_UP: case VK_DOWN: {
        BOOL bUp = pMsg->wParam == VK_UP;
        if (bCtrl) {
            SetScrollPos(GetScrollPos() + (bUp ? -1 : 1), TRUE);
            // The position is read back after being set, so the page follows what the bar holds.
            SetTopLine(0, CCLineInfo(GetScrollPos(), 0));
            UpdateCaret(CARET_TOPLINE);
            bResult = TRUE;
        } else if (bAlt) {
            if (bUp)
                ScrollLineUp();
            else
                ScrollLineDown();
            return FALSE;
        } else {
            bResult = bUp ? LineUp() : LineDown();
        }
        break;
    }
    case VK_INSERT: case 'C':
        if (bCaretEnabled && bCtrl && posSelStart.IsValid()) {
            CopyToClipboard();
            break;
        }
        return FALSE;
    default:
        return FALSE;
    }
    NotifyCaretMove(&old);
    // A key without Shift ends an extending selection; with Shift the selection is extended from
    // the caret's place before the move.
    if (!bShift) {
        bSelecting = FALSE;
        if (bResult && m_hWnd)
            Invalidate(FALSE);
        return FALSE;
    }
    ExtendSelection(&old);
    RepaintSelection(bResult);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- focus, wheel and the scroll bar ---------------------------------------------------------------

void CCView::OnSetFocus(CWnd* pOld)
{
    CWnd::OnSetFocus(pOld);
    dwFocusTime = ::GetTickCount();
    // Must be set before PlaceSystemCaret, which returns at once without the focus.
    bHasFocus = TRUE;
    PlaceSystemCaret();
    Inform(VE_SETFOCUS);
}

void CCView::OnKillFocus(CWnd* pNew)
{
    CWnd::OnKillFocus(pNew);
    ::DestroyCaret();
    bHasFocus = FALSE;
    Inform(VE_KILLFOCUS);
}

LRESULT CCView::OnMouseWheel(WPARAM wParam, LPARAM)
{
    // The cast keeps the sign, and one notch is 120: -240 gives -2 and scrolls two lines down.
    // Turns smaller than a notch give 0.
    int nLines = (short)HIWORD(wParam) / 120;
    for (int i = 0; i < -nLines; i++)
        ScrollLineDown();
    for (int i = 0; i < nLines; i++)
        ScrollLineUp();
    return 0;
}

LRESULT CCView::OnScrollMsg(WPARAM wParam, LPARAM lParam)
{
    // Only the bar the view scrolls by is heard; its own moves of that bar echo back and are
    // ignored in DoScroll.
    CCScrollItemData* pScrollItem = pItem ? pItem->GetScrollItem() : NULL;
    if (pItem ? (LPARAM)pScrollItem == lParam : pScrollBar && lParam == (LPARAM)pScrollBar)
        DoScroll((int)wParam);
    return 0;
}

void CCView::DoScroll(int nCode)
{
    if (bSettingScrollPos || !pSource || pSource->GetParagCount() <= 0)
        return;
    if (nCode == SB_ENDSCROLL)
        return;
    // A thumb position message does not take the focus, while the other scroll actions do.
    if (nCode != SB_THUMBPOSITION && m_hWnd && ::GetFocus() != m_hWnd)
        SetFocus();
    CCViewCaret old = cvCaret;
    BOOL bRepaint = FALSE;
    switch (nCode) {
    case SB_LINEUP: case SB_LINEDOWN: case SB_THUMBPOSITION: case SB_THUMBTRACK:
        // The bar has already moved, so its position names the paragraph to put at the top.
        SetTopLine(0, CCLineInfo(GetScrollPos(), 0));
        UpdateCaret(CARET_TOPLINE);
        bRepaint = TRUE;
        break;
    case SB_PAGEUP: case SB_PAGEDOWN:
        bRepaint = nCode == SB_PAGEUP ? PageUp() : PageDown();
        // A page movement starts from the text, so here the bar is brought after the caret.
        SetScrollPos(cvCaret.nParagNo, TRUE);
        break;
    default:
        return;
    }
    if (bRepaint && m_hWnd)
        Invalidate(FALSE);
    // Sent directly, because NotifyCaretMove would also set the bar, whose position is already
    // settled here.
    if (cvCaret.nParagNo != old.nParagNo)
        Inform(VE_CARETPARAG);
    if (old.nParagNo >= 0 && dm.GetWordIndex(&cvCaret) != dm.GetWordIndex(&old))
        Inform(VE_CARETWORD);
}
