// ccvmark.cpp - the view's marks and highlights (placing, finding, removing, going to them), the
// annotation file, and the text taken out of the view: ranges, lines, the selection, the word
// at the caret and the clipboard copy.
#include "ccview.h"
#include "ccparag.h"
#include "ccutils.h"
#include "ccconvrt.h"
#include <string.h>

namespace {

// The counter of each kind in the id table.
int IdSlot(int nKind)
{
    // Slots 0 to 3 of anNextId; HilitSelection uses slot 2 directly, so the number for ANN_HILIT
    // must stay in step with it. The counters are also handed to the annotation load and save by
    // index, so a changed order would mix up the kinds there.
    switch (nKind) {
    case ANN_MARK1: return 0;
    case ANN_MARK2: return 1;
    case ANN_HILIT: return 2;
    default: return 3;
    }
}

} // namespace

// ---- marks ---------------------------------------------------------------------------------------

int CCView::AddMarkAtCaret(int nKind)
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return 0;
    // An ANN_MARK2 mark is placed at the end of the caret's word, the other kinds at its start.
    // RemoveMark1AtCaret and RemoveMark2AtCaret ask for the same bounds, which is how they find
    // the mark again.
    CCViewCaret pos = GetWordBound(nKind == ANN_MARK2 ? 1 : 0);
    // A reference, so the increment in the return statement moves the stored counter. The id is
    // used up only when the mark was added: with the counter at 5, a successful call returns 5 and
    // leaves 6, a refused one returns 0 and leaves 5.
    int& nNext = anNextId[IdSlot(nKind)];
    BOOL bAdded = nKind == ANN_MARK1 ? dm.AddMark1(pos, nNext)
                  : nKind == ANN_MARK16 ? dm.AddMark16(pos, nNext) : dm.AddMark2(pos, nNext);
    if (!bAdded)
        return 0;
    // The mark's image takes room in the line.
    Relayout(FALSE);
    return nNext++;
}

// Looks at the caret position itself, not at the word bounds that placing and removing use.
// Returns 0 when no mark is found.
int CCView::GetMarkAtCaret(WORD nKind)
{
    // The choice below takes whatever is neither ANN_MARK1 nor ANN_MARK2 as ANN_MARK16, so other
    // kinds, highlights among them, must be turned away first.
    if (nKind != ANN_MARK1 && nKind != ANN_MARK2 && nKind != ANN_MARK16)
        return 0;
    int i = nKind == ANN_MARK1 ? dm.FindMark1(cvCaret)
            : nKind == ANN_MARK2 ? dm.FindMark2(cvCaret) : dm.FindMark16(cvCaret);
    return i >= 0 ? dm.GetMarks(nKind)[i].nId : 0;
}

int CCView::RemoveMark1AtCaret()
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return 0;
    int nId = dm.RemoveMark1At(GetWordBound(0));
    if (nId)
        Relayout(FALSE);
    return nId;
}

// The word's end bound is used here, matching where AddMarkAtCaret puts this kind. The lines are
// laid out again only if a mark was really removed.
int CCView::RemoveMark2AtCaret()
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return 0;
    int nId = dm.RemoveMark2At(GetWordBound(1));
    if (nId)
        Relayout(FALSE);
    return nId;
}

BOOL CCView::RemoveMark16(int nId)
{
    if (!dm.RemoveMark16(nId))
        return FALSE;
    Relayout(FALSE);
    return TRUE;
}

BOOL CCView::RemoveMark2(int nId)
{
    if (!dm.RemoveMark2(nId))
        return FALSE;
    Relayout(FALSE);
    return TRUE;
}

// ---- highlights ----------------------------------------------------------------------------------

int CCView::HilitSelection(CCColor clr)
{
    if (!posSelStart.IsValid())
        return 0;
    // The selection becomes the highlight and is then dropped. Unlike a mark, a highlight gets
    // only a repaint here, with no new layout.
    int nId = anNextId[2]++;
    dm.AddHilit(posSelStart, posSelEnd, clr, nId);
    posSelStart.Reset();
    posSelEnd.Reset();
    bSelecting = FALSE;
    // The annotations can change before the window exists, and Invalidate needs a window handle.
    if (m_hWnd)
        Invalidate(FALSE);
    return nId;
}

BOOL CCView::RemoveHilit(int nId)
{
    if (!dm.RemoveHilit(nId))
        return FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

void CCView::RemoveHilitAtCaret()
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return;
    if (dm.RemoveHilitsAt(cvCaret) && m_hWnd)
        Invalidate(FALSE);
}

void CCView::RemoveHilitsByColor(CCColor clr)
{
    dm.RemoveHilitsByColor(clr);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCView::ReplaceHilitColor(CCColor clrOld, CCColor clrNew)
{
    dm.ReplaceHilitColor(clrOld, clrNew);
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- going to marks and highlights -----------------------------------------------------------

BOOL CCView::ShowFound(BOOL bFound, const CCViewCaret& old)
{
    // The callers let the lookup write straight into cvCaret, so a failed one is undone here from
    // the copy they took beforehand. That copy must be made before the lookup runs.
    if (!bFound) {
        cvCaret = old;
        return FALSE;
    }
    int nIdx = dm.FindLine(cvCaret);
    // A negative index means the caret's line is not among the lines laid out. In that case, or
    // when the line lies outside nTopLine to nBottomLine, the view is laid out again with that
    // line at the top; a line already in view does not scroll.
    if (nIdx < 0 || nIdx < nTopLine || nIdx > nBottomLine) {
        SetTopLine(0, CCLineInfo(cvCaret.nParagNo, cvCaret.nLineNo));
        if (m_hWnd)
            Invalidate(FALSE);
    }
    UpdateCaret(CARET_KEEP);
    // The old position goes along with the notice, and only after the caret has been updated at
    // its new place.
    NotifyCaretMove(&old);
    return TRUE;
}

BOOL CCView::GoToHilit(int nId)
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return FALSE;
    CCViewCaret old = cvCaret;
    return ShowFound(dm.GetHilitPos(nId, &cvCaret), old);
}

BOOL CCView::GoToMark16(int nId)
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return FALSE;
    CCViewCaret old = cvCaret;
    return ShowFound(dm.GetMark16Pos(nId, &cvCaret), old);
}

BOOL CCView::GoToMark2(int nId)
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return FALSE;
    CCViewCaret old = cvCaret;
    return ShowFound(dm.GetMark2Pos(nId, &cvCaret), old);
}

// Steps from the current caret to the next or previous mark of the kind and returns its id, or 0
// with the caret put back when there is none. The colour matters only for highlights, which are
// also what an unknown kind falls through to.
int CCView::StepTo(int nKind, BOOL bNext, CCColor clr)
{
    if (!pSource || pSource->GetParagCount() <= 0)
        return 0;
    CCViewCaret old = cvCaret;
    int nId = 0;
    BOOL bFound = nKind == ANN_MARK1 ? dm.StepMark1(&nId, &cvCaret, bNext)
                  : nKind == ANN_MARK16 ? dm.StepMark16(&nId, &cvCaret, bNext)
                  : nKind == ANN_MARK2 ? dm.StepMark2(&nId, &cvCaret, bNext)
                                       : dm.StepHilit(&nId, clr, &cvCaret, bNext);
    return ShowFound(bFound, old) ? nId : 0;
}

// Finds the character position of an anchor in a paragraph that may not be laid out, by moving the
// top line there for a moment. Returns -1 if the anchor is not found or nothing is laid out yet.
int CCView::GetAnchorCh(int nParag, int nId)
{
    if (!pSource || nParag < 0 || nParag >= pSource->GetParagCount() || nTopLine < 0)
        return -1;
    const CCLineInfo& top = dm.GetLineInfo(nTopLine);
    // Only the paragraph and line numbers are kept, as a separate copy: top refers to a record in
    // the layout, which the next call changes. The copy is what restores the view at the end.
    CCLineInfo first(top.nParagNo, top.nLineNo);
    SetTopLine(0, CCLineInfo(nParag, 0));
    CCVPos pos;
    int nCh = -1;
    if (dm.FindAnchor(nParag, nId, &pos)) {
        dm.LineToAbsPos(&pos);
        nCh = pos.nAbsChNo;
    }
    SetTopLine(0, first);
    return nCh;
}

// ---- text ----------------------------------------------------------------------------------------

int CCView::GetRangeText(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                         BYTE bKeepNonSpacing, BYTE, BYTE bKeepCodes)
{
    if (nParag < from.nParagNo || nParag > to.nParagNo)
        return 0;
    return dm.GetText(nParag, pBuf, nSize, pSource, from, to, bKeepNonSpacing, bKeepCodes);
}

// Takes the text from the laid-out lines, so that line ends can follow the layout. The paragraph
// is brought to the top for the walk and the former top line is restored before returning.
int CCView::GetRangeTextByLines(int nParag, char* pBuf, int nSize, CCVPos from, CCVPos to,
                                BYTE bKeepNonSpacing, BYTE bByLines, BYTE)
{
    if (nParag < from.nParagNo || nParag > to.nParagNo || nSize <= 8 || nTopLine < 0)
        return 0;
    const CCLineInfo& top = dm.GetLineInfo(nTopLine);
    CCLineInfo first(top.nParagNo, top.nLineNo);
    SetTopLine(0, CCLineInfo(nParag, 0));
    int n = 0, nAbs = 0;
    BOOL bFull = FALSE;
    for (int i = dm.FindParagLine(nParag, TRUE); i >= 0 && i < dm.GetLineCount() && !bFull; i++) {
        const CCLineInfo& li = dm.GetLineInfo(i);
        if (li.nParagNo != nParag)
            break;
        BOOL bLastIn = FALSE;
        // nAbs runs on across the lines and counts skipped characters too, since it is the
        // position within the paragraph that is compared with the range. The range is half open:
        // the character at to is left out.
        for (int c = 0; c < li.nCharCount && li.pCharInfo; c++, nAbs++) {
            CCVPos pos(nParag, nAbs);
            bLastIn = from <= pos && pos < to;
            // bLastIn ends up telling whether the line's last character was in the range. A line
            // that the range leaves midway therefore gets no line end.
            if (!bLastIn)
                continue;
            // A character and its marks take at most three bytes: the stop leaves room for
            // them, a line end and the NUL.
            if (n >= nSize - 8) {
                bFull = TRUE;
                break;
            }
            const CCCharInfo& ci = li.pCharInfo[c];
            pBuf[n++] = (char)ci.chCode;
            if (bKeepNonSpacing && ci.chErab1)
                pBuf[n++] = (char)ci.chErab1;
            if (bKeepNonSpacing && ci.chErab2)
                pBuf[n++] = (char)ci.chErab2;
        }
        if (bByLines && bLastIn && !bFull) {
            pBuf[n++] = '\r';
            pBuf[n++] = '\n';
        }
    }
    if (n > 2 && pBuf[n - 2] == '\r' && pBuf[n - 1] == '\n')
        n -= 2;
    pBuf[n] = 0;
    SetTopLine(0, first);
    return n >= nSize - 5 ? 0 : n;
}

// Starts the walk that GetRangeTextPart continues, one paragraph per call, with nTextParag as the
// shared state. An invalid or empty range starts nothing.
BOOL CCView::BeginRangeText(CCVPos from, CCVPos to)
{
    if (!from.IsValid() || from == to)
        return FALSE;
    nTextParag = from.nParagNo;
    return TRUE;
}

int CCView::GetRangeTextPart(char* pBuf, int nSize, CCVPos from, CCVPos to,
                             BYTE bKeepNonSpacing, BYTE bByLines, BYTE bKeepCodes)
{
    if (nTextParag < 0 || nTextParag < from.nParagNo || nTextParag > to.nParagNo)
        return 0;
    int n = bByLines ? GetRangeTextByLines(nTextParag, pBuf, nSize, from, to, bKeepNonSpacing,
                                           bByLines, bKeepCodes)
                     : GetRangeText(nTextParag, pBuf, nSize, from, to, bKeepNonSpacing,
                                    bByLines, bKeepCodes);
    nTextParag++;
    // -1 marks the walk as finished, so further calls return 0 until BeginRangeText is called
    // again.
    if (nTextParag > to.nParagNo)
        nTextParag = -1;
    return n;
}

// The highlight's paragraphs, each followed by the new-line code, appended to the buffer.
int CCView::AppendHilitText(const CCHilit& h, char* pBuf, int nSize, BYTE bKeepNonSpacing,
                            BYTE bByLines, BYTE bKeepCodes)
{
    CCVPos from = h.posFrom, to = h.posTo;
    if (pSource) {
        // The paragraph numbers stored in the highlight are converted to the source's relative
        // ones on local copies; the highlight itself stays unchanged.
        from.nParagNo = pSource->ToRelative(from.nParagNo);
        to.nParagNo = pSource->ToRelative(to.nParagNo);
    }
    if (!BeginRangeText(from, to))
        return -1;
    int nLen = 0;
    if (nSize > 0)
        pBuf[0] = 0;
    // The doubled backslashes make this six visible characters, a backslash and n, then a
    // backslash and three zeros, not control codes. With the closing NUL it is seven bytes.
    static const char kNewLine[] = "\\n\\000";
    for (;;) {
        int nLeft = nSize - nLen;
        if (nLeft <= 7)
            break;
        // Six bytes are held back for the new-line code. With 100 bytes left the part gets 94, so
        // at most 93 characters and a NUL; the code then overwrites that NUL and brings its own,
        // ending exactly at 100.
        int n = GetRangeTextPart(pBuf + nLen, nLeft - 6, from, to, bKeepNonSpacing, bByLines,
                                 bKeepCodes);
        if (n <= 0)
            break;
        if (n >= 2 && pBuf[nLen + n - 2] == '\r' && pBuf[nLen + n - 1] == '\n')
            n -= 2;
        memcpy(pBuf + nLen + n, kNewLine, 7);
        // Advances by six, not seven, so the next part starts on the NUL and the buffer stays one
        // string.
        nLen += n + 6;
    }
    return nLen;
}

BOOL CCView::GetHilitText(int nId, char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines,
                          BYTE bKeepCodes)
{
    CCHilitArray& ar = dm.GetHilits();
    for (int i = 0; i < ar.GetSize(); i++)
        if (ar[i].nId == nId) {
            AppendHilitText(ar[i], pBuf, nSize, bKeepNonSpacing, bByLines, bKeepCodes);
            return TRUE;
        }
    return FALSE;
}

// Starts a walk over the highlights of one colour by remembering the first match and the colour;
// GetNextHilitText carries on from there.
BOOL CCView::FindHilitByColor(CCColor clr)
{
    CCHilitArray& ar = dm.GetHilits();
    for (int i = 0; i < ar.GetSize(); i++)
        if (ar[i].clrHilit == clr) {
            nHilitIter = i;
            clrHilitIter = clr;
            return TRUE;
        }
    nHilitIter = -1;
    return FALSE;
}

BOOL CCView::GetNextHilitText(char* pBuf, int nSize, BYTE bKeepNonSpacing, BYTE bByLines)
{
    CCHilitArray& ar = dm.GetHilits();
    if (nHilitIter < 0 || nHilitIter >= ar.GetSize())
        return FALSE;
    AppendHilitText(ar[nHilitIter], pBuf, nSize, bKeepNonSpacing, bByLines, FALSE);
    // The next match is looked up right after the current one is written, so nHilitIter always
    // names the highlight to deliver next, or is -1 at the end. It is a plain index, so the list
    // should not change during the walk.
    int i = nHilitIter + 1;
    while (i < ar.GetSize() && !(ar[i].clrHilit == clrHilitIter))
        i++;
    nHilitIter = i < ar.GetSize() ? i : -1;
    return TRUE;
}

// The result points into a member buffer that the next call overwrites. It is an empty string when
// there is no text.
const char* CCView::GetCaretWord(BYTE bKeepNonSpacing, BYTE bKeepCodes)
{
    achCaretWord[0] = 0;
    if (!pSource || pSource->GetParagCount() <= 0)
        return achCaretWord;
    CCVPos from = GetWordBound(0), to = GetWordBound(1);
    int n = GetRangeText(cvCaret.nParagNo, achCaretWord, 39, from, to, bKeepNonSpacing, FALSE,
                         bKeepCodes);
    // The closing CR LF is cut.
    achCaretWord[n >= 2 ? n - 2 : 0] = 0;
    return achCaretWord;
}

// ---- annotations and the clipboard ---------------------------------------------------------------

BOOL CCView::LoadAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bMerge)
{
    DWORD adw[8];
    for (int i = 0; i < 8; i++)
        adw[i] = (DWORD)anNextId[i];
    if (!dm.LoadAnnotations(adw, nKey, lpszFile, wKinds, bMerge))
        return FALSE;
    // The counters are copied back only after a successful load, so a failed one leaves the ids as
    // they were.
    for (int i = 0; i < 8; i++)
        anNextId[i] = (int)adw[i];
    if (m_hWnd)
        UpdateMarkPositions(wKinds);
    return TRUE;
}

BOOL CCView::SaveAnnotations(WORD nKey, LPCSTR lpszFile, WORD wKinds, BOOL bAppend)
{
    DWORD adw[8];
    for (int i = 0; i < 8; i++)
        adw[i] = (DWORD)anNextId[i];
    return dm.SaveAnnotations(adw, nKey, lpszFile, wKinds, bAppend);
}

void CCView::CopyToClipboard()
{
    if (!BeginSelText())
        return;
    enum { kBuffer = 80000, kBudget = 20000 };
    // Read once and applied to the whole selection: language 2 is copied byte for byte, everything
    // else goes through g_Convert.
    BOOL bEnglish = state.GetParagLanguage() == 2;
    char* pPart = new char[kBuffer];
    char* pResult = new char[kBuffer];
    char* pFinal = new char[kBuffer];
    int nLen = 0, nBudget = kBudget;
    while (nBudget > 0) {
        int n = GetSelTextPart(pPart, nBudget, TRUE, FALSE, !bEnglish);
        if (n <= 0)
            break;
        // Each part ends with its own CR LF; the paragraphs are joined by one.
        if (n >= 2 && pPart[n - 2] == '\r' && pPart[n - 1] == '\n')
            pPart[n -= 2] = 0;
        // Three bytes are kept free for the CR LF written after the part and the final NUL.
        int nRoom = kBuffer - nLen - 3;
        int nAdded;
        if (bEnglish) {
            nAdded = std::min(n, nRoom);
            memcpy(pResult + nLen, pPart, nAdded);
        } else {
            nAdded = g_Convert.Convert(pPart, pResult + nLen, 76, 0, 0, 0, nRoom);
            // The length is measured in the buffer and replaces what Convert returned, bounded by
            // the room it was given.
            nAdded = (int)strnlen(pResult + nLen, nRoom);
        }
        nLen += nAdded;
        pResult[nLen++] = '\r';
        pResult[nLen++] = '\n';
        // The budget counts what was written, line end included, and is also the size limit for
        // the next part. A first paragraph of 5 bytes leaves 20000 - 7 = 19993.
        nBudget -= nAdded + 2;
    }
    // Drops the CR LF after the last paragraph. Parts of 5 and 3 bytes give 5 + 2 + 3 + 2 = 12,
    // cut to 10.
    if (nLen >= 2)
        nLen -= 2;
    pResult[nLen] = 0;
    g_Convert.Convert(pResult, pFinal, 38, 0, 0, 0, kBuffer);
    CopyTextToClipboard(this, pFinal);
    delete[] pPart;
    delete[] pResult;
    delete[] pFinal;
}
