// ccedmove.cpp - the editor's caret movement by keys and mouse, and its coupling to the scroll
// bars: the item's bar items while it is lent to a form item, its own bars when stand-alone.
#include "cceditor.h"
#include "ccedtext.h"
#include "cctabbtn.h"
#include "ccsprscr.h"

// ---- the bars -------------------------------------------------------------------------------

namespace {

// The bar that serves a direction: the attached item's bar item, else the editor's own bar.
struct Bar {
    CCTabScrollBar* pItem;
    CCSuperScrollBar* pOwn;
    int  GetPos() const { return pItem ? pItem->GetPos() : pOwn ? pOwn->GetPos() : 0; }
    void SetPos(int nPos, BOOL bRedraw, BOOL bNotify) const
    {
        if (pItem)
            pItem->SetPos(nPos, bRedraw);
        else if (pOwn)
            pOwn->SetPos(nPos, bRedraw, bNotify);
    }
    void SetRange(int nMin, int nMax, BOOL bReset) const
    {
        if (pItem)
            pItem->SetRange(nMin, nMax, bReset);
        else if (pOwn)
            pOwn->SetRange(nMin, nMax, bReset);
    }
    void Page(BOOL bDown) const
    {
        if (pItem)
            bDown ? pItem->PageDown() : pItem->PageUp();
        else if (pOwn)
            bDown ? pOwn->PageDown() : pOwn->PageUp();
    }
};

Bar BarOf(CCEditorItemData* pData, CCSuperScrollBar* pOwn, BOOL bVert)
{
    if (pData)
        return {bVert ? pData->pVertBar : pData->pHorzBar, NULL};
    return {NULL, pOwn};
}

} // namespace

int CCEditor::GetHorzPos() { return BarOf(GetItem(), pHorzBar, FALSE).GetPos(); }

void CCEditor::SetHorzPos(int nPos, BOOL bRedraw, BOOL bNotify)
{
    BarOf(GetItem(), pHorzBar, FALSE).SetPos(nPos, bRedraw, bNotify);
}

void CCEditor::SetHorzRange(int nMin, int nMax, BOOL bReset)
{
    BarOf(GetItem(), pHorzBar, FALSE).SetRange(nMin, nMax, bReset);
}

void CCEditor::HorzPageDown() { BarOf(GetItem(), pHorzBar, FALSE).Page(TRUE); }
void CCEditor::HorzPageUp() { BarOf(GetItem(), pHorzBar, FALSE).Page(FALSE); }

// A single-line editor has no vertical scrolling.
int CCEditor::GetVertPos()
{
    return bSingleLine ? 0 : BarOf(GetItem(), pVertBar, TRUE).GetPos();
}

void CCEditor::SetVertPos(int nPos, BOOL bRedraw, BOOL bNotify)
{
    if (!bSingleLine)
        BarOf(GetItem(), pVertBar, TRUE).SetPos(nPos, bRedraw, bNotify);
}

void CCEditor::SetVertRange(int nMin, int nMax, BOOL bReset)
{
    if (!bSingleLine)
        BarOf(GetItem(), pVertBar, TRUE).SetRange(nMin, nMax, bReset);
}

void CCEditor::UpdateVertBar()
{
    SetVertRange(0, max(nLineCount - nPageLines, 0), TRUE);
    SetVertPos(nStartLine, TRUE, TRUE);
}

// ---- letter steps ---------------------------------------------------------------------------

void CCEditor::StepOver(BOOL bForward)
{
    int nDir = bLeftToRight ? 1 : -1;
    if (bForward) {
        osCaret.nPosX += nDir * GetLetterWidth(At(osCaret.nBufPtr));
        osCaret.nBufPtr++;
        osCaret.nLetterNo++;
    } else {
        osCaret.nBufPtr--;
        osCaret.nLetterNo--;
        osCaret.nPosX -= nDir * GetLetterWidth(At(osCaret.nBufPtr));
    }
}

namespace {

// The virtual keys that FollowCaretV tells apart.
enum { kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

} // namespace

// Forward and backward in buffer order; bLeftKey picks the word move Ctrl asks for.
static void MoveForward(CCEditor& e, BOOL* pChanged, UINT nKey, BOOL bLeftKey);
static void MoveBackward(CCEditor& e, BOOL* pChanged, UINT nKey, BOOL bLeftKey);

void CCEditor::MoveLeft(BOOL* pChanged)
{
    if (!lpBuffer)
        return;
    if (bLeftToRight)
        MoveBackward(*this, pChanged, kLeft, TRUE);
    else
        MoveForward(*this, pChanged, kLeft, TRUE);
    FollowCaretH(pChanged);
}

void CCEditor::MoveRight(BOOL* pChanged)
{
    if (!lpBuffer)
        return;
    if (bLeftToRight)
        MoveForward(*this, pChanged, kRight, FALSE);
    else
        MoveBackward(*this, pChanged, kRight, FALSE);
    FollowCaretH(pChanged);
}

// Inside a line: the word move Ctrl asks for, or one letter.
static void WordOrStep(CCEditor& e, BOOL bLeftKey, BOOL bForward)
{
    if (CCEditor::IsCtrlDown()) {
        if (bLeftKey)
            e.WordLeft();
        else
            e.WordRight();
        return;
    }
    e.StepOver(bForward);
    e.PageToCaretH();
}

static void MoveForward(CCEditor& e, BOOL* pChanged, UINT nKey, BOOL bLeftKey)
{
    CCEditorCaret& c = e.osCaret;
    e.FollowCaretV(nKey, pChanged);
    e.FollowCaretH(pChanged);
    if (c.nBufPtr >= e.nBufLen - 1)
        return;
    // At its line's letter end (before a CR LF or a lone LF, at a wrap point) the caret goes
    // to the next line's start; a lone CR is a letter, as the lines count it.
    int nNext;
    if (e.CaretAtLineBreak(&nNext)) {
        c.nLineNo++;
        if (c.nLineNo == e.nStartLine + e.nPageLines) {
            e.nStartLine++;
            *pChanged = TRUE;
        }
        c.nBufPtr = c.nLinePtr = nNext;
        c.nLetterNo = 0;
        c.nPosX = e.LineStartEdge();
        return;
    }
    WordOrStep(e, bLeftKey, TRUE);
}

static void MoveBackward(CCEditor& e, BOOL* pChanged, UINT nKey, BOOL bLeftKey)
{
    CCEditorCaret& c = e.osCaret;
    if (c.nBufPtr == 0)
        return;
    e.FollowCaretV(nKey, pChanged);
    e.FollowCaretH(pChanged);
    if (c.nBufPtr <= c.nLinePtr) {
        // At the line's first byte: to the end of the line before, past its line end.
        if (c.nLineNo == 0)
            return;
        c.nLineNo--;
        int n = e.GetLineStart(c.nLineNo);
        c.nBufPtr = c.nLinePtr = n < 0 ? 0 : n;
        c.nLetterNo = 0;
        c.nPosX = e.LineStartEdge();
        e.MoveToLineEnd();
        if (c.nLineNo == e.nStartLine - 1) {
            e.nStartLine--;
            *pChanged = TRUE;
        }
        return;
    }
    WordOrStep(e, bLeftKey, FALSE);
}

void CCEditor::MoveToLineEnd()
{
    if (!lpBuffer)
        return;
    int nNext;
    int nEnd = LineLetterEnd(bWordWrap ? osCaret.nLinePtr : osCaret.nBufPtr, &nNext);
    while (osCaret.nBufPtr < nEnd)
        StepOver(TRUE);
}

// The word moves: forward in buffer order for Right in left-to-right text and Left in
// right-to-left text; backward otherwise. The caret never leaves its line backwards: a line's
// first byte ends the move, so it cannot stop between a CR and its LF.
static void WordForward(CCEditor& e)
{
    CCEditorCaret& c = e.osCaret;
    int nNext;
    int nEnd = e.LineLetterEnd(e.bWordWrap ? c.nLinePtr : c.nBufPtr, &nNext);
    while (c.nBufPtr < nEnd && e.At(c.nBufPtr) != ' ')
        c.nBufPtr++;
    // One blank is passed, unless it is the last letter of a wrapped line.
    BOOL bWrapped = nNext >= 0 && nNext == nEnd;
    if (c.nBufPtr < nEnd && e.At(c.nBufPtr) == ' ' && !(bWrapped && c.nBufPtr == nEnd - 1))
        c.nBufPtr++;
    c.nLetterNo = c.nBufPtr - c.nLinePtr;
    e.ComputeCaretX();
}

static void WordBackward(CCEditor& e, BOOL bStopAfterSpace)
{
    CCEditorCaret& c = e.osCaret;
    while (c.nBufPtr > 0 && c.nBufPtr > c.nLinePtr) {
        c.nBufPtr--;
        if (c.nBufPtr == c.nLinePtr)
            break;
        BYTE ch = e.At(bStopAfterSpace ? c.nBufPtr - 1 : c.nBufPtr);
        if (ch == ' ' || ch == '\n')
            break;
    }
    c.nLetterNo = c.nBufPtr - c.nLinePtr;
    e.ComputeCaretX();
}

void CCEditor::WordLeft()
{
    if (bLeftToRight)
        WordBackward(*this, FALSE);
    else
        WordForward(*this);
}

void CCEditor::WordRight()
{
    if (bLeftToRight)
        WordForward(*this);
    else
        WordBackward(*this, TRUE);
}

// Down and Up: the last line's Down goes to the end of the text, the first line's Up to its
// start; otherwise the caret takes the next or previous line at the x it had.
static void MoveVert(CCEditor& e, BOOL bDown, BOOL* pChanged)
{
    if (!e.lpBuffer)
        return;
    CCEditorCaret& c = e.osCaret;
    *pChanged = TRUE;
    if (bDown ? c.nLineNo >= e.nLineCount - 1 : c.nLineNo <= 0) {
        while (bDown ? c.nBufPtr < e.nBufLen - 1 : c.nBufPtr > 0)
            e.StepOver(bDown);
        e.PageToCaretH();
        e.FollowCaretV(bDown ? kLeft : kRight, pChanged);
    } else {
        if (c.nLineNo >= e.nStartLine && c.nLineNo < e.nStartLine + e.nPageLines) {
            c.nLineNo = bDown ? min(c.nLineNo + 1, e.nLineCount - 1) : c.nLineNo - 1;
            if (c.nLineNo == (bDown ? e.nStartLine + e.nPageLines : e.nStartLine - 1))
                e.nStartLine += bDown ? 1 : -1;
            else
                *pChanged = FALSE;
        }
        e.FollowCaretV(bDown ? kDown : kUp, pChanged);
        e.SnapCaretToX();
    }
    e.FollowCaretH(pChanged);
}

void CCEditor::MoveDown(BOOL* pChanged) { MoveVert(*this, TRUE, pChanged); }
void CCEditor::MoveUp(BOOL* pChanged) { MoveVert(*this, FALSE, pChanged); }

void CCEditor::MoveHome(BOOL* pChanged)
{
    if (!lpBuffer)
        return;
    if (IsCtrlDown()) {
        memset(&osCaret, 0, sizeof(osCaret));
        osCaret.nPosX = LineStartEdge();
        if (nStartLine > 0) {
            nStartLine = 0;
            *pChanged = TRUE;
        }
        FollowCaretH(pChanged);
        return;
    }
    FollowCaretV(kHome, pChanged);
    osCaret.nBufPtr = osCaret.nLinePtr;
    osCaret.nLetterNo = 0;
    osCaret.nPosX = LineStartEdge();
    FollowCaretH(pChanged);
}

void CCEditor::MoveEnd(BOOL* pChanged)
{
    if (!lpBuffer)
        return;
    if (IsCtrlDown()) {
        osCaret.nLineNo = nLineCount - 1;
        int n = GetLineStart(osCaret.nLineNo);
        osCaret.nBufPtr = osCaret.nLinePtr = n < 0 ? 0 : n;
        osCaret.nLetterNo = 0;
        osCaret.nPosX = LineStartEdge();
        MoveToLineEnd();
        if (nLineCount - 1 >= nStartLine + nPageLines) {
            nStartLine = max(nLineCount - nPageLines, 0);
            *pChanged = TRUE;
        }
        FollowCaretH(pChanged);
        return;
    }
    FollowCaretV(kEnd, pChanged);
    MoveToLineEnd();
    if (!bWordWrap)
        FollowCaretH(pChanged);
}

void CCEditor::StepForward(BOOL* pChanged)
{
    FollowCaretV(kLeft, pChanged);
    FollowCaretH(pChanged);
    int nNext;
    if (!lpBuffer || osCaret.nBufPtr >= nBufLen - 1 || CaretAtLineBreak(&nNext))
        return;
    StepOver(TRUE);
    PageToCaretH();
    FollowCaretH(pChanged);
}

void CCEditor::StepBackward(BOOL* pChanged)
{
    FollowCaretV(kRight, pChanged);
    FollowCaretH(pChanged);
    if (osCaret.nBufPtr == 0 || osCaret.nBufPtr <= osCaret.nLinePtr)
        return;
    StepOver(FALSE);
    PageToCaretH();
    FollowCaretH(pChanged);
}

void CCEditor::MoveCaretToPoint(int x, int y)
{
    int nLowest = (min(nLineCount, nStartLine + nPageLines) - nStartLine) * nLineHeight - 1;
    if (y > nLowest)
        y = nLowest;
    int nLine = (y < 0 ? -1 : y / nLineHeight) + nStartLine;
    if (y < 0 && nLine < nStartLine)
        nLine = nStartLine - 1;
    osCaret.nLineNo = max(0, min(nLine, nLineCount - 1));
    if (!bWordWrap)
        x += GetHorzPos();
    SetCaretX(x);
}

// ---- following the caret -------------------------------------------------------------------

void CCEditor::FollowCaretV(UINT nKey, BOOL* pChanged)
{
    if (bSingleLine)
        return;
    int nLine = osCaret.nLineNo;
    if (nLine < nStartLine) {
        switch (nKey) {
        case kPgUp: nLine = max(nLine - nPageLines + 1, 0); break;
        case kPgDn: nLine = min(nLine + nPageLines - 1, nLineCount - 1); break;
        case kEnd: case kHome: case kLeft: case kRight: break;
        case kUp: nLine = max(nLine - 1, 0); break;
        case kDown: nLine = nLine + 1; break;
        default: SetVertPos(nLine, TRUE, TRUE); break;
        }
        osCaret.nLineNo = nLine;
        nStartLine = nLine;
        *pChanged = TRUE;
        return;
    }
    if (nLine >= nStartLine + nPageLines) {
        switch (nKey) {
        case kPgUp: nLine = nLine - nPageLines + 1; nStartLine = max(nLine - (nPageLines - 1), 0); break;
        case kPgDn: nLine = min(nLine + nPageLines - 1, nLineCount - 1); nStartLine = nLine - (nPageLines - 1); break;
        case kEnd: case kHome: case kLeft: case kRight: nStartLine = nLine - (nPageLines - 1); break;
        case kUp: nLine = nLine - 1; nStartLine = nLine - (nPageLines - 1); break;
        case kDown: nLine = min(nLine + 1, nLineCount - 1); nStartLine = nLine - (nPageLines - 1); break;
        default:
            nStartLine = nLine - (nPageLines - 1);
            if (nStartLine < 0)
                nStartLine = 0;
            SetVertPos(nStartLine, TRUE, TRUE);
            break;
        }
        if (nStartLine < 0)
            nStartLine = 0;
        osCaret.nLineNo = nLine;
        *pChanged = TRUE;
    }
}

void CCEditor::FollowCaretH(BOOL* pChanged)
{
    if (bWordWrap)
        return;
    int h = GetHorzPos();
    if (osCaret.nPosX - 2 < h || osCaret.nPosX > h + szClient.cx) {
        SetHorzPos(osCaret.nPosX - 5, TRUE, TRUE);
        *pChanged = TRUE;
    }
}

void CCEditor::PageToCaretH()
{
    if (bWordWrap)
        return;
    int h = GetHorzPos();
    if (osCaret.nPosX > 0 && osCaret.nPosX < h) {
        HorzPageUp();
        OnHorzScrolled(SB_PAGEUP);
    } else if (osCaret.nPosX > h + szClient.cx) {
        HorzPageDown();
        OnHorzScrolled(SB_PAGEDOWN);
    }
}

void CCEditor::OnHorzScrolled(UINT)
{
    if (bWordWrap)
        return;
    ComputeCaretX();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCEditor::InvalidateLines(int nFrom, int nTo)
{
    if (!m_hWnd)
        return;
    if (nFrom < nStartLine)
        nFrom = nStartLine;
    CRect rc(0, (nFrom - nStartLine) * nLineHeight, szClient.cx,
             nTo < 0 ? szClient.cy : (nTo - nStartLine + 1) * nLineHeight);
    if (rc.bottom <= rc.top)
        return;
    if (bRowHeld) {
        // Rows that make one band with those asked for before are kept for the key to draw;
        // rows apart from them are painted as always, the band with them.
        if (rcHeld.IsRectEmpty() || (rc.top <= rcHeld.bottom && rc.bottom >= rcHeld.top)) {
            rcHeld |= rc;
            return;
        }
        bRowHeld = FALSE;
        InvalidateRect(&rcHeld, FALSE);
        rcHeld.SetRectEmpty();
    }
    InvalidateRect(&rc, FALSE);
}

BOOL CCEditor::ScrollRows(int nRows)
{
    if (!m_hWnd || pBGImage || nRows == 0 || abs(nRows) >= nPageLines || !IsWindowVisible())
        return FALSE;
    CRect rc(0, 0, szClient.cx, szClient.cy);
    int dy = nRows * nLineHeight;
    CRect rcUpdate;
    ScrollWindowEx(0, dy, &rc, &rc, NULL, &rcUpdate, bRowHeld ? 0 : SW_INVALIDATE);
    if (!bRowHeld)
        return TRUE;
    // Nothing waits for a paint: when what the move left to draw lies in the rows it uncovered,
    // those are asked for as the key's own, and drawn with its band at once when they make one
    // band with it. Pixels that came from under another window wait for the paint.
    CRect rcUncovered(0, dy < 0 ? szClient.cy + dy : 0, szClient.cx, dy < 0 ? szClient.cy : dy);
    if (!rcUpdate.IsRectEmpty() && (rcUpdate & rcUncovered) != rcUpdate) {
        InvalidateRect(&rcUpdate, FALSE);
        return TRUE;
    }
    nHeldTop = nStartLine;
    if (dy < 0)
        InvalidateLines(nStartLine + (szClient.cy + dy) / nLineHeight, -1);
    else
        InvalidateLines(nStartLine, nStartLine + (dy - 1) / nLineHeight);
    return TRUE;
}

LRESULT CCEditor::OnScroll(WPARAM wParam, LPARAM lParam)
{
    UINT nCode = (UINT)wParam;
    if (CCEditorItemData* pItem = GetItem()) {
        if (pItem->pVertBar && lParam == (LPARAM) static_cast<CCScrollItemData*>(pItem->pVertBar)) {
            if (!bSingleLine)
                ScrollVert(nCode);
        } else if (pItem->pHorzBar
                   && lParam == (LPARAM) static_cast<CCScrollItemData*>(pItem->pHorzBar))
            OnHorzScrolled(nCode);
        return 0;
    }
    if (pVertBar && lParam == (LPARAM)pVertBar) {
        if (!bSingleLine)
            ScrollVert(nCode);
    } else if (pHorzBar && lParam == (LPARAM)pHorzBar)
        OnHorzScrolled(nCode);
    return 0;
}

void CCEditor::ScrollVert(UINT nCode)
{
    if (bSingleLine)
        return;
    if (nCode != SB_THUMBPOSITION && m_hWnd && GetFocus() != this)
        SetFocus();
    BOOL bItemBars = GetItem() != NULL;
    int nCorrection = 0;
    switch (nCode) {
    case SB_LINEUP:
        if (nStartLine == 0)
            return;
        if (bItemBars)
            nCorrection = nStartLine + nPageLines > nLineCount ? 1 : 0;
        else
            nCorrection = nStartLine + nPageLines > nLineCount ? 0 : -1;
        nStartLine--;
        break;
    case SB_LINEDOWN:
        if (nStartLine >= nLineCount - 1)
            return;
        nCorrection = bItemBars ? 0 : 1;
        nStartLine++;
        break;
    case SB_PAGEUP:
        nCorrection = -min(nLineCount - nStartLine + 1, nPageLines - 1);
        nStartLine = max(nStartLine - (nPageLines - 1), 0);
        break;
    case SB_PAGEDOWN:
        nCorrection = nPageLines - 1;
        nStartLine = min(nStartLine + nPageLines - 1, nLineCount - 1);
        break;
    case SB_THUMBPOSITION:
    case SB_ENDSCROLL:
        return;
    case SB_THUMBTRACK:
        nStartLine = GetVertPos();
        break;
    default:
        break;
    }
    if (m_hWnd)
        Invalidate(FALSE);
    SetVertPos(GetVertPos() + nCorrection, TRUE, TRUE);
}
