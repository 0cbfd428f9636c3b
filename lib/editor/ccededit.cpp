// ccededit.cpp - changing the editor's text: typing with letter forms, deleting, line breaks,
// inserting texts and the clipboard, search and replace, loading and saving through the
// converter.
#include "cceditor.h"
#include "ccedtext.h"
#include "cctmpfil.h"
#include "ccutils.h"

#include <new>
#include <string.h>

// ---- block edits ------------------------------------------------------------------------------

BOOL CCEditor::InsertBytes(int nAt, const char* p, int n)
{
    if (n <= 0)
        return TRUE;
    // Room is asked for before the gap moves, so when there is no memory the method returns before
    // it has copied a byte or changed a count.
    if (!EnsureCapacity(n))
        return FALSE;
    // The gap, at the place, takes the bytes.
    MoveGap(nAt);
    memcpy(lpBuffer + nAt, p, n);
    // The gap now begins behind the new bytes, so a second insert right after them finds it in
    // place. nBufLen counts the text and its closing zero byte, which is why the last offset of
    // the text proper is nBufLen - 2.
    nGapAt += n;
    nBufLen += n;
    TextEdited(nAt, n);
    return TRUE;
}

// Cuts n bytes at nAt without copying them: the gap is brought to nAt, and shortening nBufLen
// makes the bytes behind it part of the gap. The block keeps its size here; callers that want it
// fitted again call EnsureCapacity(0) afterwards.
BOOL CCEditor::RemoveBytes(int nAt, int n)
{
    if (n <= 0)
        return TRUE;
    // The bytes after the gap join it.
    MoveGap(nAt);
    nBufLen -= n;
    TextEdited(nAt, -n);
    return TRUE;
}

void CCEditor::TouchChanged()
{
    // The event goes out on the first change only. LoadFile and SaveFile set the flag back to 0,
    // so the next edit after either raises it again.
    if (!bChanged) {
        bChanged = 1;
        RaiseEvent(kEventChanged);
    }
}

void CCEditor::ClearSelection()
{
    nStartSelPtr = nEndSelPtr = -1;
}

// The closing steps shared by the edits of whole texts. The caller has already put the caret in
// its new place and passes the offset and line it had before, so the caret event is raised only
// when one of them differs. Lines are counted before the scroll bar is updated, and the selection
// is dropped because its offsets belong to the old text.
void CCEditor::CommonTail(int nOldPtr, int nOldLine, BOOL bFollowV)
{
    BOOL bDummy = FALSE;
    nLineCount = CountLines();
    ClearSelection();
    UpdateVertBar();
    if (!bWordWrap)
        FollowCaretH(&bDummy);
    if (bFollowV)
        FollowCaretV(0, &bDummy);
    TouchChanged();
    if (osCaret.nBufPtr != nOldPtr || osCaret.nLineNo != nOldLine)
        RaiseEvent(kEventCaret);
}

// ---- typing -----------------------------------------------------------------------------------

BOOL CCEditor::SendKey(int nCode)
{
    // The top bit tells a key from a character: 0x80000025 calls OnKeyDown with 0x25, the left
    // arrow, while a plain 13 goes to OnChar.
    if (nCode & 0x80000000)
        OnKeyDown(nCode & 0x7FFFFFFF, 1, 0);
    else
        OnChar(nCode, 1, 0);
    return TRUE;
}

void CCEditor::TypeChar(UINT ch)
{
    if (!lpBuffer)
        AllocBuffer();
    if (!lpBuffer)
        return;
    // The caret moves with every key, and the paint the key asks for hides it and shows it
    // again: hidden for the key, it is drawn once, by the paint, not four times.
    if (bFocused && nCaretKind && m_hWnd && !bCaretHeld) {
        // Windows counts HideCaret calls, so each needs one ShowCaret. bCaretHeld records the one
        // that is owed; OnPaint, DrawRowsNow or the end of this method pays it and clears the
        // flag.
        HideCaret();
        bCaretHeld = TRUE;
    }
    // Nothing else waiting to be painted, the window seen: a key that changes only one band of
    // rows draws them at once, as the paint would, unless the view moves (other than by the rows
    // ScrollRows moved) or more is invalidated.
    bRowHeld = m_hWnd && IsWindowVisible() && !GetUpdateRect(NULL, FALSE);
    rcHeld.SetRectEmpty();
    // The first line and the horizontal position are noted before the key, because a band
    // collected for one view is drawn at once only if that view is still there afterwards.
    nHeldTop = nStartLine;
    int nHorz = bRowHeld ? GetHorzPos() : 0;
    BOOL bTyped = TypeCharHeld(ch);
    // (A handler of the key's events may have closed the window.)
    if (bRowHeld && !rcHeld.IsRectEmpty() && m_hWnd) {
        CRect rc = rcHeld;
        if (nStartLine == nHeldTop && GetHorzPos() == nHorz && !GetUpdateRect(NULL, FALSE))
            DrawRowsNow(rc);
        else
            InvalidateRect(&rc, FALSE);
    }
    bRowHeld = FALSE;
    rcHeld.SetRectEmpty();
    // With no update pending no paint will come to show the caret again, so it is done here. If
    // one is pending, the flag stays set for OnPaint.
    if (bCaretHeld && m_hWnd && !GetUpdateRect(NULL, FALSE)) {
        bCaretHeld = FALSE;
        ShowCaret();
    }
    // Raised after the drawing, so a handler meets the finished state. A backspace at offset 0 or
    // a forward delete at the end of the text changes nothing and raises no event.
    if (bTyped)
        RaiseEvent(kEventChar);
}

// Does the work of one key while TypeChar holds the caret and the painting. The selection goes
// first and the view is brought to the caret, then the letters around the caret are read, so the
// context describes the text the key will really change. Steps that need the whole window drawn
// set bRepaint, which is acted on once at the end.
BOOL CCEditor::TypeCharHeld(UINT ch)
{
    if (HasSelection()) {
        DeleteSelection();
        bRepaint = TRUE;
    }
    // The view follows the caret: a row or a few move, the rows that stay are not drawn again.
    int nTop = nStartLine;
    BOOL bFollowed = FALSE;
    FollowCaretV(0, &bFollowed);
    if (bFollowed && !bRepaint && !ScrollRows(nTop - nStartLine))
        bRepaint = TRUE;
    BYTE by = (BYTE)ch;
    BYTE p3, p2, p1, key, next;
    BYTE byContext = ch == 8 ? 8 : ch == 16 ? 16 : by;
    GetLetterContext(byContext, &p3, &p2, &p1, &key, &next);
    switch (ch) {
    case 8:
        if (osCaret.nBufPtr == 0)
            return FALSE;
        DeleteBack(p3, p2, p1, key, next);
        break;
    case 9:
        // A tab puts nothing in the text, but it still goes through the steps after the switch and
        // counts as a typed key.
        break;
    case 13:
        if (bSingleLine)
            RaiseEvent(kEventEnter);
        else {
            SelectLetterForms(p3, &p2, &p1, &key, &next);
            InsertNewLine(p3, p2, p1, 13, next);
        }
        break;
    case 16:
        if (osCaret.nBufPtr >= nBufLen - 1)
            return FALSE;
        DeleteForward(p3, p2, p1, key, next);
        break;
    case 27:
        RaiseEvent(kEventEscape);
        break;
    default:
        // Figures take the Latin branch in either language, since they run left to right and have
        // no joining forms.
        if (nLanguage == 0 && !CCEdIsDigit(by)) {
            if (!bLeftToRight && (CCEdIsLatinLetter(chLastPrevLeter) || CCEdIsDigit(chLastPrevLeter)
                                  || chLastPrevLeter == ' ' || CCEdIsSymbol(chLastPrevLeter))) {
                // In right-to-left text InsertLetterLatin leaves the caret in front of what it
                // typed: after a, b, c at offset 0 the buffer holds "cba" and the caret is still
                // at 0. A right-to-left letter belongs behind that run, so the caret moves to 3
                // first, and the context is read again for the new place.
                SkipRun();
                GetLetterContext(by, &p3, &p2, &p1, &key, &next);
            }
            SelectLetterForms(p3, &p2, &p1, &key, &next);
            InsertLetter(p3, p2, p1, key, next);
        } else {
            BOOL bAfterFarsi = CCEdIsFarsiChar(chLastPrevLeter);
            if (bAfterFarsi || (bLeftToRight && chLastPrevLeter == ' ')) {
                // The mirror case: in left-to-right text the right-to-left letters lie after the
                // caret, so a Latin key first closes their word and then passes them. The context
                // read earlier is stale after either step.
                if (bAfterFarsi)
                    EndWordAtCaret();
                if (bLeftToRight)
                    SkipRun();
                GetLetterContext(by, &p3, &p2, &p1, &key, &next);
            }
            InsertLetterLatin(p1, key, next);
        }
        UpdateVertBar();
        break;
    }
    // The next key decides by this byte whether to pass a run or end a word. For letters and the
    // two deletions it is the key as the context and form selection left it; for the other control
    // keys it is the raw byte.
    chLastPrevLeter = (ch == 8 || ch == 16 || ch >= 32) ? key : by;
    PageToCaretH();
    FollowCaretH(&bRepaint);
    if (bRepaint && m_hWnd)
        Invalidate(FALSE);
    bRepaint = FALSE;
    return TRUE;
}

void CCEditor::InsertLetter(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext)
{
    (void)chPrev3;
    int c = osCaret.nBufPtr;
    int nOldLine = osCaret.nLineNo;
    // In left-to-right text the context was taken mirrored: what comes before the letter in
    // reading order lies after the caret.
    int nPrev1 = bLeftToRight ? c : c - 1, nPrev2 = bLeftToRight ? c + 1 : c - 2;
    int nNext = bLeftToRight ? c - 1 : c;
    // The last byte of the buffer is the closing zero, so offsets from nBufLen - 1 on are no
    // letters and must not be overwritten.
    auto Valid = [&](int i) { return i >= 0 && i < nBufLen - 1; };
    BOOL bReplaced = FALSE;
    // BeginEdit and EndEdit bracket the change; EndEdit takes the change in length, here 1 for an
    // insert and 0 for a replacement. The failing path closes the bracket too, with 0.
    BeginEdit(c - 3, c + 3);
    // Byte 240 does not get a place of its own beside certain bytes: it overwrites a 241 just
    // before it in reading order, a 241 with one control code between, or a 130 or 131 that
    // follows. The length and the caret's offset then stay as they are.
    if (chKey == 240 && chPrev1 == 241 && Valid(nPrev1)) {
        PutByte(nPrev1, 240);
        bReplaced = TRUE;
    } else if (chKey == 240 && chPrev2 == 241 && CCEdIsControlCode(chPrev1) && Valid(nPrev2)) {
        PutByte(nPrev2, 240);
        bReplaced = TRUE;
    } else if (chKey == 240 && (chNext == 130 || chNext == 131) && Valid(nNext)) {
        PutByte(nNext, 240);
        bReplaced = TRUE;
    }
    if (!bReplaced) {
        char chIns = (char)chKey;
        if (!InsertBytes(c, &chIns, 1)) {
            EndEdit(0);
            return;
        }
        // After the insert the old byte at c stands at c + 1, so the neighbours' new forms go to c
        // - 2, c - 1 and c + 1. A zero chNext means there is no form to write there.
        if (!bLeftToRight) {
            PutByte(c - 2, chPrev2);
            PutByte(c - 1, chPrev1);
            if (chNext)
                PutByte(c + 1, chNext);
            osCaret.nBufPtr++;
        } else {
            // The caret stays at c, in front of the new letter, so each later letter lands to the
            // left of the one before. Three letters typed at offset 5 end with the third at 5, the
            // second at 6 and the first at 7.
            if (chNext)
                PutByte(c - 1, chNext);
            PutByte(c + 1, chPrev1);
            PutByte(c + 2, chPrev2);
        }
    }
    EndEdit(bReplaced ? 0 : 1);
    // With wrapping one byte can move a word to another line, so line and start are looked up
    // again. Without it the line's start holds and the letter number is a plain difference.
    if (bWordWrap)
        LocateCaretInLines(osCaret.nLineNo);
    else
        osCaret.nLetterNo = osCaret.nBufPtr - osCaret.nLinePtr;
    ComputeCaretX();
    if (bReplaced)
        InvalidateLines(nStartLine, -1);
    else if (bWordWrap && !InvalidateEditedLines())
        InvalidateLines(max(nOldLine, osCaret.nLineNo - 1), -1);
    else
        InvalidateLines(osCaret.nLineNo, osCaret.nLineNo);
}

void CCEditor::InsertLetterLatin(BYTE chPrev1, BYTE chKey, BYTE chNext)
{
    int c = osCaret.nBufPtr;
    char chIns = (char)chKey;
    BeginEdit(c - 2, c + 2);
    if (!InsertBytes(c, &chIns, 1)) {
        EndEdit(0);
        return;
    }
    if (chPrev1)
        PutByte(c - 1, chPrev1);
    if (chNext)
        PutByte(c + 1, chNext);
    EndEdit(1);
    // The caret is first counted as past the new letter in both directions; the right-to-left case
    // takes that step back below.
    osCaret.nBufPtr++;
    if (bWordWrap) {
        LocateCaretInLines(osCaret.nLineNo);
        if (!InvalidateEditedLines())
            InvalidateLines(osCaret.nLineNo - 1, -1);
    } else {
        osCaret.nLetterNo++;
        ComputeCaretX();
        InvalidateLines(osCaret.nLineNo, osCaret.nLineNo);
    }
    if (!bLeftToRight) {
        // The caret goes back in front of the letter, where the next Latin letter belongs.
        BOOL bDummy = FALSE;
        osCaret.nBufPtr--;
        osCaret.nLetterNo = osCaret.nBufPtr - osCaret.nLinePtr;
        // With wrapping, the place after the letter may have been the start of a new line. If that
        // line starts at 40, stepping back to 39 gives -1: the caret belongs to the line above, so
        // it is located afresh.
        if (osCaret.nLetterNo < 0)
            LocateCaret();
        ComputeCaretX();
        PageToCaretH();
        FollowCaretH(&bDummy);
    }
}

// Signs with a Latin letter or a digit behind them ("2.5", "C-3PO") belong to the run, as
// ReverseLatinRuns takes them, and so do the signs that close it ("(Zelk)"): the run is not cut
// there, and Persian typed after a sign typed last goes past the run as after a letter.
BOOL CCEditor::IsSignInsideLatinRun(int nPtr) const
{
    if (!CCEdIsSymbol(At(nPtr)))
        return FALSE;
    // In right-to-left text the run is stored reversed: "C-3PO" is held as "OP3-C", and from the
    // '-' the next byte is the C. Several signs in a row are passed together. At the end of the
    // text the scan stops on the closing zero, which is neither letter nor digit.
    while (nPtr < nBufLen - 1 && CCEdIsSymbol(At(nPtr)))
        nPtr++;
    BYTE c = At(nPtr);
    return CCEdIsLatinLetter(c) || CCEdIsDigit(c);
}

// A Latin key or a figure ends the right-to-left word typed last, as a blank of that script
// does: its last letter takes its end form (it kept the open form a joining letter has). In
// left-to-right text the word lies after the caret, last letter first; in right-to-left text
// before it. Where a right-to-left letter stands on the word's other side of the caret (a letter
// deleted inside a word) the word goes on, and stays as it is.
void CCEditor::EndWordAtCaret()
{
    int c = osCaret.nBufPtr;
    // Offsets outside the text read as 0, so a word at either end of the buffer needs no separate
    // case.
    auto AtIn = [&](int i) -> BYTE { return i >= 0 && i < nBufLen - 1 ? At(i) : 0; };
    int nStep = bLeftToRight ? 1 : -1;
    int nPrev1 = bLeftToRight ? c : c - 1, nPrev2 = nPrev1 + nStep;
    if (CCEdIsFarsiChar(AtIn(bLeftToRight ? c - 1 : c)))
        return;
    // The forms are chosen as if a line break (13) followed the word with nothing after it, which
    // is what gives the last letter its end form. Only the two letters nearest the caret are
    // written back; what happens to chKey and chNext is not used.
    BYTE chPrev2 = AtIn(nPrev2), chPrev1 = AtIn(nPrev1), chKey = 13, chNext = 0;
    SelectLetterForms(AtIn(nPrev2 + nStep), &chPrev2, &chPrev1, &chKey, &chNext);
    BeginEdit(min(nPrev1, nPrev2), max(nPrev1, nPrev2) + 1);
    PutByte(nPrev1, chPrev1);
    PutByte(nPrev2, chPrev2);
    EndEdit(0);
    InvalidateLines(osCaret.nLineNo, osCaret.nLineNo);
}

// Moves the caret past the run of the other direction, and the blanks in it, one byte at a time.
// Offset, letter number, line and pixel position are advanced together, so no new search for the
// caret is needed afterwards.
void CCEditor::SkipRun()
{
    int nDir = bLeftToRight ? 1 : -1;
    BOOL bAfterLatin = FALSE;   // right to left: the byte passed last was a Latin letter or digit, or a sign after one
    for (;;) {
        if (osCaret.nBufPtr >= nBufLen - 1)
            break;
        BYTE c = At(osCaret.nBufPtr);
        if (c == 0)
            break;
        BOOL bOther = bLeftToRight ? (CCEdIsFarsiChar(c) || c == ' ')
                                   : (CCEdIsLatinLetter(c) || CCEdIsDigit(c) || c == ' '
                                      || (CCEdIsSymbol(c) && (bAfterLatin || IsSignInsideLatinRun(osCaret.nBufPtr))));
        if (!bOther)
            break;
        bAfterLatin = CCEdIsLatinLetter(c) || CCEdIsDigit(c) || (bAfterLatin && CCEdIsSymbol(c));
        // At a wrapped line's last byte the caret goes to the start of the next line, so the
        // byte's width is not added: the position restarts at the edge where lines begin.
        if (bWordWrap && !bSingleLine && IsLineEndAt(osCaret.nBufPtr)) {
            // The run goes on on the next line.
            osCaret.nLineNo++;
            // The caret has stepped below the last full row, so the view goes down by one line
            // with it.
            if (osCaret.nLineNo == nStartLine + nPageLines)
                nStartLine++;
            osCaret.nLetterNo = 0;
            osCaret.nBufPtr++;
            osCaret.nLinePtr = osCaret.nBufPtr;
            osCaret.nPosX = LineStartEdge();
            continue;
        }
        osCaret.nPosX += nDir * GetLetterWidth(c);
        osCaret.nBufPtr++;
        osCaret.nLetterNo++;
    }
}

void CCEditor::InsertNewLine(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext)
{
    (void)chPrev3;
    (void)chKey;
    // A line end is CR LF, preceded by the mark when bSetEndLineChar is on. A break typed at
    // offset 10 therefore leaves the caret at 13 with the mark and at 12 without.
    static const char s_achMarked[] = {(char)CCED_ENDMARK, '\r', '\n'};
    const char* pEnd = bSetEndLineChar ? s_achMarked : s_achMarked + 1;
    int nLen = bSetEndLineChar ? 3 : 2;
    int c = osCaret.nBufPtr;
    int nOldLine = osCaret.nLineNo;
    BeginEdit(c - 3, c + 3);
    if (!InsertBytes(c, pEnd, nLen)) {
        EndEdit(0);
        return;
    }
    // A zero means that there is no letter on that side, and the byte there is left alone.
    auto Put = [&](int i, BYTE b) {
        if (b)
            PutByte(i, b);
    };
    // What stood at c has moved to c + nLen. In right-to-left text, or with language 2, the
    // previous letters are before the break and the next one behind it; otherwise the context is
    // mirrored and the two sides change places.
    if (!bLeftToRight || nLanguage == 2) {
        Put(c - 2, chPrev2);
        Put(c - 1, chPrev1);
        Put(c + nLen, chNext);
    } else {
        Put(c - 1, chNext);
        Put(c + nLen, chPrev1);
        Put(c + nLen + 1, chPrev2);
    }
    EndEdit(nLen);
    osCaret.nBufPtr = c + nLen;
    osCaret.nLineNo++;
    osCaret.nLinePtr = osCaret.nBufPtr;
    osCaret.nLetterNo = 0;
    // With wrapping the break may also shift the lines before it, so the caret is searched for
    // from the line it was on. Without wrapping exactly one line is added.
    if (bWordWrap)
        LocateCaretInLines(nOldLine);
    else
        nLineCount++;
    ComputeCaretX();
    if (osCaret.nLineNo == nStartLine + nPageLines) {
        nStartLine++;
        InvalidateLines(nStartLine, -1);
    } else
        InvalidateLines(osCaret.nLineNo - 2, -1);
    UpdateVertBar();
}

BOOL CCEditor::DeleteBack(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext)
{
    int c = osCaret.nBufPtr;
    // chKey is the byte before the caret. An LF there means that two lines are joined, and the
    // caret goes to the end of the line above; letter forms are not touched.
    if (chKey == '\n') {
        int nPrevLine = osCaret.nLineNo - 1;
        int nCount = nPrevLine >= 0 ? GetLineLetterCount(nPrevLine) : 0;
        // A lone LF goes alone: only a CR that is there is taken with it.
        int n = (c >= 2 && At(c - 2) == '\r') ? 2 : 1;
        BeginEdit(c - 3, c + 1);
        RemoveBytes(c - n, n);
        EndEdit(-n);
        osCaret.nBufPtr = c - n;
        if (bWordWrap)
            LocateCaretInLines(nPrevLine);
        else {
            osCaret.nLineNo = max(nPrevLine, 0);
            int nStart = GetLineStart(osCaret.nLineNo);
            osCaret.nLinePtr = nStart < 0 ? 0 : nStart;
            osCaret.nLetterNo = osCaret.nBufPtr - osCaret.nLinePtr;
            (void)nCount;
            ComputeCaretX();
            nLineCount--;
        }
        if (osCaret.nLineNo < nStartLine)
            nStartLine--;
        InvalidateLines(osCaret.nLineNo - 1, -1);
        UpdateVertBar();
    } else {
        BYTE key = 8;
        SelectLetterForms(chPrev3, &chPrev2, &chPrev1, &key, &chNext);
        // The old next letter's place and the diacritics before it go; the deleted letter's
        // place takes the next letter's new form.
        int k = c;
        // k ends on the next letter, or on the closing zero if only control codes follow. With c =
        // 5, codes at 5 and 6 and a letter at 7, k is 7.
        while (k < nBufLen - 1 && CCEdIsControlCode(At(k)))
            k++;
        BeginEdit(c - 4, k + 1);
        // In that example byte 4 takes the next letter's form and bytes 5 to 7 go. If 7 were the
        // closing zero, bytes 4 to 6 would go and the zero stay. Both ways remove k - c + 1 = 3
        // bytes, the amount EndEdit is given.
        if (k < nBufLen - 1) {
            PutByte(c - 1, chNext);
            RemoveBytes(c, k - c + 1);
        } else
            RemoveBytes(c - 1, k - c + 1);
        EndEdit(-(k - c + 1));
        osCaret.nBufPtr = c - 1;
        if (bWordWrap) {
            // The search starts one line up, because a word made shorter may fit on the line above
            // again.
            LocateCaretInLines(osCaret.nLineNo - 1);
            if (!InvalidateEditedLines())
                InvalidateLines(osCaret.nLineNo - 1, -1);
            UpdateVertBar();
        } else {
            osCaret.nLetterNo = osCaret.nBufPtr - osCaret.nLinePtr;
            ComputeCaretX();
            InvalidateLines(osCaret.nLineNo, osCaret.nLineNo);
        }
    }
    // Asking for no extra room lets the block be fitted to the shorter text; the answer is passed
    // on as the result.
    return EnsureCapacity(0);
}

BOOL CCEditor::DeleteForward(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext)
{
    int c = osCaret.nBufPtr;
    // CR and LF go together, and a lone LF also counts as a line end. A CR without an LF is
    // deleted as an ordinary byte in the other branch.
    BOOL bLineEnd = chKey == '\n' || (chKey == '\r' && At(c + 1) == '\n');
    if (bLineEnd) {
        BeginEdit(c - 3, c + 2);
        RemoveBytes(c, chKey == '\r' ? 2 : 1);
        EndEdit(chKey == '\r' ? -2 : -1);
        if (bWordWrap)
            LocateCaretInLines(osCaret.nLineNo);
        else
            nLineCount--;
        InvalidateLines(osCaret.nLineNo - 1, -1);
        UpdateVertBar();
    } else {
        BYTE key = 16;
        SelectLetterForms(chPrev3, &chPrev2, &chPrev1, &key, &chNext);
        // As in DeleteBack, but the deleted letter is at c and the caret does not move. With the
        // letter at 5, a code at 6 and the next letter at 7, byte 5 takes the next letter's form
        // and bytes 6 and 7 go. Without a next letter, bytes 5 and 6 go.
        int k = c + 1;
        while (k < nBufLen - 1 && CCEdIsControlCode(At(k)))
            k++;
        BeginEdit(c - 3, k + 1);
        if (k < nBufLen - 1) {
            PutByte(c, chNext);
            RemoveBytes(c + 1, k - c);
        } else
            RemoveBytes(c, k - c);
        EndEdit(-(k - c));
        if (bWordWrap) {
            LocateCaretInLines(osCaret.nLineNo);
            if (!InvalidateEditedLines())
                InvalidateLines(osCaret.nLineNo - 1, -1);
        } else
            InvalidateLines(osCaret.nLineNo, osCaret.nLineNo);
    }
    return EnsureCapacity(0);
}

// ---- selections and texts ---------------------------------------------------------------------

void CCEditor::DeleteSelection()
{
    // The end may reach the closing zero but not include it, so the buffer stays terminated after
    // the cut.
    if (!HasSelection() || !lpBuffer || nStartSelPtr < 0 || nEndSelPtr > nBufLen - 1)
        return;
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    int nStart = nStartSelPtr;
    RemoveBytes(nStart, nEndSelPtr - nStart);
    EnsureCapacity(0);
    // The caret's offset is set first, because LocateCaret and ComputeCaretX derive the line and
    // the pixel position from it. The old offset and line were saved above for CommonTail.
    osCaret.nBufPtr = nStart;
    LocateCaret();
    ComputeCaretX();
    if (osCaret.nLineNo < nStartLine)
        nStartLine = osCaret.nLineNo;
    CommonTail(nOldPtr, nOldLine, TRUE);
}

// Puts the bytes in at the caret and moves the caret behind them, with no letter forms chosen and
// no events raised. Callers finish with CommonTail, which recounts the lines and reports the
// change.
BOOL CCEditor::InsertPlain(const char* lpszText)
{
    int n = (int)strlen(lpszText);
    if (n == 0)
        return FALSE;
    if (bHasScope && n + nBufLen > nBufferScope) {
        // Text too long for the limit is cut, not refused. With a limit of 100 and nBufLen at 91,
        // a text of 20 bytes is cut to 8, which leaves nBufLen at 99. When not even one byte fits,
        // nothing is inserted.
        n = nBufferScope - nBufLen - 1;
        if (n < 1)
            return FALSE;
    }
    if (!lpBuffer && !AllocBuffer())
        return FALSE;
    if (!InsertBytes(osCaret.nBufPtr, lpszText, n))
        return FALSE;
    osCaret.nBufPtr += n;
    LocateCaret();
    ComputeCaretX();
    if (osCaret.nLineNo >= nStartLine + nPageLines)
        nStartLine = osCaret.nLineNo - nPageLines + 1;
    return TRUE;
}

BOOL CCEditor::InsertText(const char* lpszText, BOOL bReverse)
{
    if (!lpszText || !*lpszText)
        return FALSE;
    char* pCopy = NULL;
    if (bReverse) {
        // ReverseLines works in place, so it is given a copy and the caller's string stays as it
        // was. Without reversing, pCopy stays NULL and the delete does nothing.
        pCopy = DupString(lpszText);
        ReverseLines(pCopy);
        lpszText = pCopy;
    }
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    BOOL bOk = InsertPlain(lpszText);
    delete[] pCopy;
    if (!bOk)
        return FALSE;
    CommonTail(nOldPtr, nOldLine, TRUE);
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CCEditor::Paste()
{
    char* pText = NULL;
    if (!PasteTextFromClipboard(this, &pText, 20000, 0, TRUE) || !pText)
        return FALSE;
    // The clipboard holds reading order, as files do; the buffer holds screen order.
    if (!CCEdSwapRunOrder(pText, (int)strlen(pText), bLeftToRight)) {
        delete[] pText;
        return FALSE;
    }
    // The selection is deleted only once the clipboard's text is in hand and in screen order, so a
    // failure before this point leaves the editor's text alone. The old caret is read after the
    // deletion, which reports its own move.
    if (HasSelection())
        DeleteSelection();
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    BOOL bOk = InsertPlain(pText);
    delete[] pText;
    if (!bOk)
        return FALSE;
    CommonTail(nOldPtr, nOldLine, FALSE);
    return TRUE;
}

BOOL CCEditor::PasteAndRepaint()
{
    if (!Paste())
        return FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CCEditor::Copy()
{
    if (!HasSelection() || !lpBuffer || nStartSelPtr < 0)
        return FALSE;
    int n = nEndSelPtr - nStartSelPtr;
    char* pSel = new (std::nothrow) char[n + 1];
    if (!pSel)
        return FALSE;
    // CopyText fetches the bytes into a block of its own, so turning them to reading order does
    // not disturb the buffer.
    CopyText(nStartSelPtr, n, pSel);
    pSel[n] = 0;
    // Other programs read the clipboard in reading order, as a saved file is written.
    if (!CCEdSwapRunOrder(pSel, n, bLeftToRight)) {
        delete[] pSel;
        return FALSE;
    }
    char* pOut = CCEdConvert(&g_Convert, pSel, 38, 1, 0, 0);
    delete[] pSel;
    if (!pOut)
        return FALSE;
    BOOL bOk = CopyTextToClipboard(this, pOut);
    delete[] pOut;
    return bOk;
}

BOOL CCEditor::CutToClipboard()
{
    // The text goes only after it has reached the clipboard; a failed copy leaves the selection in
    // place.
    if (!Copy())
        return FALSE;
    DeleteSelection();
    return TRUE;
}

BOOL CCEditor::Cut()
{
    if (!CutToClipboard())
        return FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CCEditor::Clear()
{
    if (!HasSelection())
        return FALSE;
    DeleteSelection();
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

// ---- search -----------------------------------------------------------------------------------

namespace {

// Finds the first occurrence at or after nFrom, or returns -1. memchr jumps to the next byte equal
// to the first one wanted, and only there is the whole compared. For "aab" in "aaab" the try at 0
// fails and the loop goes on at 1, where it matches. pWhat must not be empty, which both callers
// check.
int FindBytes(const char* pBuf, int nLen, int nFrom, const char* pWhat, int n)
{
    for (int i = nFrom; i + n <= nLen; i++) {
        const char* p = (const char*)memchr(pBuf + i, pWhat[0], nLen - i);
        if (!p)
            return -1;
        i = (int)(p - pBuf);
        if (i + n <= nLen && memcmp(p, pWhat, n) == 0)
            return i;
    }
    return -1;
}

} // namespace

void CCEditor::AvoidRect()
{
    // The point tested is one row below the caret's top, so a caret whose lower edge falls in the
    // rectangle counts as covered.
    if (rcAvoid.IsRectEmpty() || !rcAvoid.PtInRect(CPoint(osCaret.nPosX, osCaret.nPosY + nLineHeight)))
        return;
    if (rcAvoid.top > nLineHeight)
        nStartLine = osCaret.nLineNo;
    else
        nStartLine = max(max(osCaret.nLineNo - rcAvoid.Height() / nLineHeight,
                             osCaret.nLineNo - nPageLines), 0);
    osCaret.nPosY = (osCaret.nLineNo - nStartLine) * nLineHeight;
}

BOOL CCEditor::Find(const char* lpszText, BOOL bFromStart)
{
    if (!lpszText || !*lpszText || !lpBuffer)
        return FALSE;
    // FindBytes reads the block as one stretch, so the gap must be out of the way first.
    Flat();
    int n = (int)strlen(lpszText);
    // The search starts at the caret, which a hit leaves behind the match, so repeated calls go
    // from one occurrence to the next. With bFromStart a miss is tried once more from offset 0.
    int nAt = FindBytes(lpBuffer, nBufLen - 1, osCaret.nBufPtr, lpszText, n);
    if (nAt < 0 && bFromStart)
        nAt = FindBytes(lpBuffer, nBufLen - 1, 0, lpszText, n);
    if (nAt < 0)
        return FALSE;
    int nDistance = osCaret.nLineNo - nStartLine;
    osCaret.nBufPtr = nAt + n;
    LocateCaret();
    ComputeCaretX();
    nStartSelPtr = nAt;
    nEndSelPtr = nAt + n;
    if (osCaret.nLineNo < nStartLine || osCaret.nLineNo >= nStartLine + nPageLines)
        nStartLine = max(osCaret.nLineNo - nDistance, 0);
    osCaret.nPosY = (osCaret.nLineNo - nStartLine) * nLineHeight;
    AvoidRect();
    PlaceCaret();
    SetVertPos(osCaret.nLineNo, TRUE, FALSE);
    BOOL bDummy = FALSE;
    FollowCaretH(&bDummy);
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CCEditor::Replace(const char* lpszFind, const char* lpszWith)
{
    if (!lpszFind || !HasSelection() || !lpBuffer || nStartSelPtr < 0)
        return FALSE;
    Flat();
    int nSel = nEndSelPtr - nStartSelPtr;
    // Replaces only a selection that equals the searched text byte for byte, such as the one Find
    // leaves.
    if ((int)strlen(lpszFind) != nSel || memcmp(lpBuffer + nStartSelPtr, lpszFind, nSel) != 0)
        return FALSE;
    if (!lpszWith)
        lpszWith = "";
    int nWith = (int)strlen(lpszWith);
    // The block grows before the move and shrinks after it: a block made smaller first would
    // not hold the text being moved.
    if (nWith > nSel && !EnsureCapacity(nWith - nSel))
        return FALSE;
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    int nDistance = osCaret.nLineNo - nStartLine;
    int nStart = nStartSelPtr;
    // The count takes in the closing zero. The two stretches can overlap, hence memmove.
    memmove(lpBuffer + nStart + nWith, lpBuffer + nStart + nSel, nBufLen - nStart - nSel);
    memcpy(lpBuffer + nStart, lpszWith, nWith);
    nBufLen += nWith - nSel;
    TextEdited(nStart, kUnknownShift);
    EnsureCapacity(0);
    // The caret is taken to stand at or behind the match: at 13 after a match of 3 bytes at 10, a
    // replacement of 5 bytes moves it to 15.
    osCaret.nBufPtr = max(0, min(osCaret.nBufPtr + nWith - nSel, nBufLen - 1));
    LocateCaret();
    ComputeCaretX();
    if (osCaret.nLineNo >= nStartLine + nPageLines || osCaret.nLineNo < nStartLine)
        nStartLine = max(osCaret.nLineNo - nDistance, 0);
    osCaret.nPosY = (osCaret.nLineNo - nStartLine) * nLineHeight;
    AvoidRect();
    CommonTail(nOldPtr, nOldLine, FALSE);
    if (m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

// Works in two passes: the first counts the matches to know the new size, the second builds the
// text in a separate block. The editor's text is overwritten only when both the new block and the
// room for it are there. A result of 0 means no match or no memory.
int CCEditor::ReplaceAll(const char* lpszFind, const char* lpszWith)
{
    if (!lpszFind || !*lpszFind || !lpBuffer)
        return 0;
    if (!lpszWith)
        lpszWith = "";
    Flat();
    int nFind = (int)strlen(lpszFind), nWith = (int)strlen(lpszWith);
    int nLen = nBufLen - 1;
    int nCount = 0, nBefore = 0;
    // The search goes on behind each match, so matches do not overlap: "aa" is found once in
    // "aaa". Those starting before the caret are counted apart, to move the caret with its text
    // later.
    for (int i = FindBytes(lpBuffer, nLen, 0, lpszFind, nFind); i >= 0;
         i = FindBytes(lpBuffer, nLen, i + nFind, lpszFind, nFind)) {
        nCount++;
        if (i < osCaret.nBufPtr)
            nBefore++;
    }
    if (nCount == 0)
        return 0;
    // With 20 bytes of text and 3 matches of 2 bytes replaced by 5, the new length is 20 + 3 * 3 =
    // 29.
    int nNewLen = nLen + (nWith - nFind) * nCount;
    char* pNew = new (std::nothrow) char[nNewLen + 1];
    if (!pNew)
        return 0;
    // o is the place written to in the new block, w the first old byte not yet copied. Each turn
    // copies the stretch between two matches and then the replacement; what follows the last match
    // is copied after the loop.
    int o = 0, w = 0;
    for (int i = FindBytes(lpBuffer, nLen, 0, lpszFind, nFind); i >= 0;
         i = FindBytes(lpBuffer, nLen, i + nFind, lpszFind, nFind)) {
        memcpy(pNew + o, lpBuffer + w, i - w);
        o += i - w;
        memcpy(pNew + o, lpszWith, nWith);
        o += nWith;
        w = i + nFind;
    }
    memcpy(pNew + o, lpBuffer + w, nLen - w);
    pNew[nNewLen] = 0;
    // As in Replace: grow before the copy, shrink after it.
    if (nNewLen > nLen && !EnsureCapacity(nNewLen - nLen)) {
        delete[] pNew;
        return 0;
    }
    memcpy(lpBuffer, pNew, nNewLen + 1);
    delete[] pNew;
    nBufLen = nNewLen + 1;
    ForgetLines();
    EnsureCapacity(0);
    int nOldPtr = osCaret.nBufPtr, nOldLine = osCaret.nLineNo;
    int nDistance = osCaret.nLineNo - nStartLine;
    // Each match before the caret shifts it by the difference in length: from 50, with 2 matches
    // of 3 bytes replaced by 5, it goes to 54.
    osCaret.nBufPtr = max(0, min(osCaret.nBufPtr - (nFind - nWith) * nBefore, nBufLen - 1));
    LocateCaret();
    ComputeCaretX();
    nStartLine = max(osCaret.nLineNo - nDistance, 0);
    CommonTail(nOldPtr, nOldLine, FALSE);
    if (m_hWnd)
        Invalidate(TRUE);
    return nCount;
}

// ---- files ------------------------------------------------------------------------------------

BOOL CCEditor::ReverseLines(char* lpszText)
{
    return CCEdReverseLines(lpszText, bSetEndLineChar);
}

BOOL CCEditor::ReverseLatinRuns()
{
    return lpBuffer && CCEdReverseLatinRuns(Flat(), nBufLen - 1);
}

BOOL CCEditor::ExpandEndLineMarks(const char* lpszSrc, const char* lpszDst)
{
    int nLen = 0, nOut = 0;
    char* p = CCEdReadFile(lpszSrc, &nLen, NULL);
    if (!p)
        return FALSE;
    char* pOut = CCEdExpandMarks(p, nLen, &nOut);
    BOOL bOk = pOut && CCEdWriteFile(lpszDst, pOut, nOut);
    delete[] pOut;
    delete[] p;
    return bOk;
}

BOOL CCEditor::LoadFile(const char* lpszPath, int nCode, BOOL bReverse)
{
    if (!CCEdFileExists(lpszPath) || !g_pTempFileList)
        return FALSE;
    // The word processors' formats end their paragraphs with the mark alone, as the plain
    // files do: with the mark on, their line ends come back too.
    int nLen = 0, nSize = 0;
    // The new text is read and converted completely before the old block is freed, so a load that
    // fails here leaves the editor as it was.
    char* pNew = CCEdReadConverted(&oConvert, lpszPath, nCode, bReverse, TRUE, bSetEndLineChar,
                                   &nLen, &nSize);
    if (!pNew)
        return FALSE;
    if (bOwnBuffer || lpBuffer)
        delete[] lpBuffer;
    lpBuffer = pNew;
    // The new block is one stretch without a gap, and the line starts remembered for the old text
    // no longer hold.
    nGapAt = kFlat;
    nBufLen = nLen + 1;
    nBufSize = nSize;
    ForgetLines();
    // Files hold reading order. The runs are turned to screen order before the lines are counted,
    // so that the count is made on the text that will be shown.
    CCEdSwapRunOrder(lpBuffer, nBufLen - 1, bLeftToRight);
    memset(&osCaret, 0, sizeof(osCaret));
    // Zero is not the starting edge in both directions, so the pixel position is set after the
    // caret is cleared.
    osCaret.nPosX = LineStartEdge();
    nStartLine = 0;
    ClearSelection();
    nLineCount = CountLines();
    UpdateVertBar();
    if (m_hWnd)
        Invalidate(FALSE);
    bChanged = 0;
    RaiseEvent(kEventCaret);
    return TRUE;
}

// The changed flag is cleared only after a successful write. WriteText leaves it alone, which lets
// FindUnkeptText write a trial file without marking the text as saved.
BOOL CCEditor::SaveFile(const char* lpszPath, int nCode, BOOL bReverse)
{
    if (!WriteText(lpszPath, nCode, bReverse))
        return FALSE;
    bChanged = 0;
    return TRUE;
}

BOOL CCEditor::WriteText(const char* lpszPath, int nCode, BOOL bReverse)
{
    if (!lpszPath || !*lpszPath || !lpBuffer)
        return FALSE;
    // Everything is done on a copy: the editor's text stays in screen order whatever fails.
    int nLen = nBufLen - 1;
    char* pText = new (std::nothrow) char[nLen + 1];
    if (!pText)
        return FALSE;
    CopyText(0, nLen + 1, pText);
    if (!CCEdSwapRunOrder(pText, nLen, bLeftToRight)) {
        delete[] pText;
        return FALSE;
    }
    if (bSetEndLineChar) {
        int o = 0;
        // Drops the CR LF behind each mark, in place: o is never ahead of i, so no unread byte is
        // overwritten. Two letters, a mark, CR, LF and two letters shrink from 7 bytes to 5. The
        // closing zero stops the comparisons at the end of the text, before they could read past
        // it.
        for (int i = 0; i < nLen; i++) {
            pText[o++] = pText[i];
            if ((BYTE)pText[i] == CCED_ENDMARK && pText[i + 1] == '\r' && pText[i + 2] == '\n')
                i += 2;
        }
        pText[o] = 0;
        nLen = o;
    }
    BOOL bOk = CCEdSaveText(&oConvert, lpszPath, pText, nLen, nCode, bReverse, bSetEndLineChar);
    delete[] pText;
    return bOk;
}

// Tells whether the text would survive saving in one code and loading in another, by doing both
// through a temporary file. Answers -1 when all comes back the same or there is no text, -2 when
// the trial could not be made, and otherwise the offset of the first byte that differs.
int CCEditor::FindUnkeptText(int nSaveCode, int nLoadCode, BOOL bReverse)
{
    if (!lpBuffer)
        return -1;
    // Flat: the frame reads the lines before the offset answered.
    Flat();
    char* pszTemp = CCEdTempName();
    if (!pszTemp)
        return -2;
    int nLen = 0, nAt = -2;
    char* p = NULL;
    if (WriteText(pszTemp, nSaveCode, bReverse))
        p = CCEdReadConverted(&oConvert, pszTemp, nLoadCode, bReverse, TRUE, bSetEndLineChar, &nLen,
                              NULL);
    if (p && CCEdSwapRunOrder(p, nLen, bLeftToRight)) {
        int n = min(nLen, nBufLen - 1);
        nAt = 0;
        while (nAt < n && p[nAt] == lpBuffer[nAt])
            nAt++;
        // Equal bytes are not enough, the lengths must match too. If 8 of 10 bytes come back
        // unchanged and the rest is missing, the answer is 8, the place where the shorter text
        // ends.
        if (nAt == n && nLen == nBufLen - 1)
            nAt = -1;
    }
    // Reached on success and failure alike, so the temporary file is dropped even when the write
    // or the reading back failed.
    delete[] p;
    CCEdDropTemp(pszTemp);
    delete[] pszTemp;
    return nAt;
}
