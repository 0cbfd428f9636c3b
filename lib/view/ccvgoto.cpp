// ccvgoto.cpp - showing a place in the view (a line, a position, a word, an anchor) with or
// without bringing it to the top, and the fill of a view over a list that loads in steps.
#include "ccview.h"
#include <commctrl.h>
#include <crtdbg.h>
#include "ccparag.h"
#include "ccsprlst.h"
#include "ccsprscr.h"
#include "ccscritm.h"
#include "ccvitem.h"
#include "cclnkedt.h"

// Moves a CCView to a requested place and fills the list behind it in steps. The go-to methods
// check the paragraph number, then either keep the page and end in NotifyVisibleGoTo or move it
// through ShowAtTop. Words and anchors become a character position and finish in GoToCaretPos. A
// fill runs its first step at once and sets a timer for the others, and a linked edit field's
// change ends in GoToParag.
BOOL CCView::CheckGoToParag(int nParag)
{
    int nCount = pSource ? pSource->GetParagCount() : 0;
    if (nCount <= 0)
        return FALSE;
    if (nParag < 0 || nParag >= nCount) {
        // A negative number fails quietly; one past the end, such as 10 with 10 paragraphs, is
        // also reported.
        if (nParag > 0)
            _RPTF1(_CRT_ERROR, "Paragraph Error : Paragraph number is out of range\n"
                              "Paragraph number : %d", nParag);
        return FALSE;
    }
    return TRUE;
}

BOOL CCView::GoToParag(int nParag, int nLine, BOOL bToTop)
{
    if (!CheckGoToParag(nParag))
        return FALSE;
    int nIdx = dm.FindLine(nParag, nLine);
    // nIdx counts laid-out lines, as nTopLine and nBottomLine do. The separate test against 0
    // matters because both bounds are -2 while no page is laid out.
    if (!bToTop && nIdx >= nTopLine && nIdx <= nBottomLine && nIdx >= 0) {
        CCViewCaret old = cvCaret;
        cvCaret.nParagNo = nParag;
        cvCaret.nLineNo = nLine;
        cvCaret.nChNo = 0;
        UpdateCaret(CARET_KEEP);
        NotifyVisibleGoTo(old);
        return TRUE;
    }
    ShowAtTop(CCVPos(nParag, nLine, 0), CARET_TOPLINE);
    return TRUE;
}

BOOL CCView::GoToCaretPos(const CCVPos& pos, BOOL bToTop)
{
    if (!CheckGoToParag(pos.nParagNo))
        return FALSE;
    // Only the paragraph and the absolute character number are taken from pos; the line is worked
    // out afresh. A negative line ends the call before the caret is touched.
    CCVPos target(pos.nParagNo, pos.nAbsChNo);
    UpdateLinePos(&target);
    if (target.nLineNo < 0)
        return FALSE;
    CCViewCaret old = cvCaret;
    int nIdx = dm.FindLine(target.nParagNo, target.nLineNo);
    cvCaret.nParagNo = target.nParagNo;
    cvCaret.nLineNo = target.nLineNo;
    cvCaret.nChNo = target.nChNo;
    cvCaret.nAbsChNo = target.nAbsChNo;
    if (!bToTop && nIdx >= 0 && nIdx >= nTopLine && nIdx <= nBottomLine) {
        UpdateCaret(CARET_KEEP);
        NotifyVisibleGoTo(old);
        return TRUE;
    }
    ShowAtTop(target, CARET_KEEP);
    return TRUE;
}

// A place on the page: the page stays; the events tell what changed.
void CCView::NotifyVisibleGoTo(const CCViewCaret& old)
{
    if (cvCaret.nParagNo != old.nParagNo) {
        if (state.GetHilitCurParag() && m_hWnd)
            Invalidate(FALSE);
        Inform(VE_CARETPARAG);
    }
    if (dm.GetWordIndex(&cvCaret) != dm.GetWordIndex(&old))
        Inform(VE_CARETWORD);
}

// A place brought to the top of the page: both events, whatever changed.
void CCView::ShowAtTop(const CCVPos& pos, int nCaretMode)
{
    SetScrollPos(pos.nParagNo, TRUE);
    SetTopLine(0, CCLineInfo(pos.nParagNo, pos.nLineNo));
    UpdateCaret(nCaretMode);
    Inform(VE_CARETPARAG);
    Inform(VE_CARETWORD);
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CCView::GoToWord(int nParag, int nWord, BOOL bToTop)
{
    if (!CheckGoToParag(nParag))
        return FALSE;
    // The paragraph goes to the top before dm is asked for the word's position, so the page can
    // move even when bToTop is FALSE.
    SetTopLine(0, CCLineInfo(nParag, 0));
    return GoToCaretPos(dm.GetWordPos(nParag, nWord), bToTop);
}

BOOL CCView::GoToAnchor(int nParag, int nId, BOOL bToTop, int nLinesAbove)
{
    if (!CheckGoToParag(nParag))
        return FALSE;
    SetTopLine(0, CCLineInfo(nParag, 0));
    CCVPos pos;
    if (!dm.FindAnchor(nParag, nId, &pos))
        return FALSE;
    // GoToCaretPos reads only the paragraph and the absolute character number, so the anchor's
    // line position must be converted first.
    dm.LineToAbsPos(&pos);
    if (!GoToCaretPos(pos, bToTop))
        return FALSE;
    // The anchor's line then stands nLinesAbove lines below the top.
    for (int i = 0; i < nLinesAbove; i++)
        ScrollLineUp();
    for (int i = 0; i < nLinesAbove && cvCaret.nParagNo <= nParag; i++) {
        if (cvCaret.nParagNo == pos.nParagNo && cvCaret.nLineNo >= pos.nLineNo)
            break;
        LineDown();
    }
    if (cvCaret.nParagNo > nParag)
        LineUp();
    return TRUE;
}

// ---- list fill -----------------------------------------------------------------------------------

void CCView::SetFillRange(BOOL bReset)
{
    // 40 entries give the range 0 to 39; an empty list gives -1, which is raised to 0. An attached
    // item's scroll data goes before the bar.
    int nMax = pList ? pList->GetCount() - 1 : 0;
    if (nMax < 0)
        nMax = 0;
    CCScrollItemData* pScrollItem = pItem ? pItem->GetScrollItem() : NULL;
    if (pScrollItem)
        pScrollItem->SetRange(0, nMax, bReset);
    else if (pScrollBar)
        pScrollBar->SetRange(0, nMax, bReset);
}

void CCView::StartFill()
{
    if (m_hWnd)
        SetTimer(kFillTimer, 1, NULL);
    Inform(VE_FILLSTART);
    if (pProgress && pProgress->m_hWnd) {
        pProgress->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        pProgress->SendMessage(PBM_SETPOS, 0, 0);
    }
    // The first step runs here so that the range and paragraph 0 can be set at once. pList must
    // not be NULL; both callers check it.
    pList->FillStep();
    SetFillRange(TRUE);
    GoToParag(0, 0, TRUE);
}

void CCView::StartFillByValue(int n)
{
    if (!pList) {
        _RPTF0(_CRT_ASSERT, "The view has no list to fill");
        return;
    }
    pList->StartFillByValue(n);
    StartFill();
}

void CCView::StartFillByChar(char c)
{
    if (!pList)
        return;
    pList->StartFillByChar(c);
    StartFill();
}

void CCView::FillStep()
{
    if (!pList)
        return;
    BOOL bMore = pList->FillStep();
    // On the last step VE_FILLEND goes out before the range is widened and before that step's
    // VE_FILLSTEP. The progress bar then keeps its previous value.
    if (!bMore) {
        KillTimer(kFillTimer);
        Inform(VE_FILLEND);
    }
    SetFillRange(FALSE);
    if (bMore && pProgress && pProgress->m_hWnd)
        pProgress->SendMessage(PBM_SETPOS, (WORD)pList->GetFillProgress(), 0);
    Inform(VE_FILLSTEP);
}

void CCView::RefreshSource()
{
    if (!pList) {
        _RPTF0(_CRT_ASSERT, "The view has no list to refresh");
        return;
    }
    pList->Refresh();
    SetFillRange(TRUE);
    GoToParag(0, 0, TRUE);
    if (m_hWnd)
        Invalidate(FALSE);
}

// A linked edit field's change: its text finds the first paragraph whose key starts with it, a
// numeric field's number names a paragraph from 1.
LRESULT CCView::OnItemEvent(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 1 || bHasFocus)
        return 0;
    CCLinkedEdit* pEdit = dynamic_cast<CCLinkedEdit*>(pItem ? pItem->GetSenderWnd(lParam) : (CWnd*)lParam);
    if (!pEdit)
        return 0;
    switch (pEdit->GetKeyboardLanguage()) {
    case 0:
    case 1:
    case 2: {
        CCSuperList* pKeys = pSource ? pSource->GetKeyList() : NULL;
        if (!pKeys) {
            _RPTF0(_CRT_ASSERT, "A linked search needs a source with keys");
            break;
        }
        int nPos = 0;
        if (pKeys->FindPrefix(pEdit->GetText(0), &nPos))
            GoToParag(nPos, 0, TRUE);
        break;
    }
    case 3: {
        // Number 5 names paragraph 4, and 0 or less falls back to paragraph 0. A number past the
        // end is dropped here, so CheckGoToParag does not report it.
        int nParag = pEdit->GetNumber() - 1;
        if (nParag < 0)
            nParag = 0;
        if (pSource && nParag < pSource->GetParagCount())
            GoToParag(nParag, 0, FALSE);
        break;
    }
    default:
        break;
    }
    return 0;
}
