// ccvdata.cpp - the view's data manager: layout cache, anchors, marks, highlights, sensitive
// rectangles and text taken out of a paragraph.
#include "ccvdata.h"
#include "ccparag.h"
#include "ccfntman.h"

// Both pointers may stay NULL: without pSource, paragraph numbers pass through ToAbs and ToRel
// unchanged, and without pFontManager GetText falls back to g_pFontManager.
CCVDataManager::CCVDataManager() : pSource(NULL), pFontManager(NULL)
{
}

CCVDataManager::~CCVDataManager()
{
    ClearLayout();
}

// Marks, highlights and anchors are kept with absolute paragraph numbers, while callers pass
// numbers relative to pSource. Every lookup in those lists must therefore convert first, and every
// position handed back goes through ToRel. The line cache is searched with the caller's number as
// it comes. Only nParagNo changes here, and a negative one is left alone.
CCVPos CCVDataManager::ToAbs(CCVPos pos) const
{
    if (pSource && pos.nParagNo >= 0)
        pos.nParagNo = pSource->ToAbsolute(pos.nParagNo);
    return pos;
}

CCVPos CCVDataManager::ToRel(CCVPos pos) const
{
    if (pSource && pos.nParagNo >= 0)
        pos.nParagNo = pSource->ToRelative(pos.nParagNo);
    return pos;
}

// ---- layout cache --------------------------------------------------------------------------

// Both lists are kept in order; the place is found by halving, as lines mostly come in order
// and a long document must not cost a walk of the whole cache per line.
int CCVDataManager::AddLineInfo(CCLineInfo* pLine)
{
    int lo = 0, hi = (int)arLineInfo.GetSize();
    // Example: with three lines cached and a new one after them all, lo goes 0, 2, 3 and the line
    // is appended at 3.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (pLine->IsAfter(arLineInfo[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    arLineInfo.InsertAt(lo, *pLine);
    return lo;
}

// A second entry for the same paragraph lands in front of the older one, so FindParagInfo, which
// scans from the start, finds the newer.
int CCVDataManager::AddParagInfo(const CCParagInfo& info)
{
    int lo = 0, hi = (int)arParagInfo.GetSize();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (arParagInfo[mid].nParagNo < info.nParagNo)
            lo = mid + 1;
        else
            hi = mid;
    }
    arParagInfo.InsertAt(lo, info);
    return lo;
}

// Gives the first line whose paragraph is nParag or higher, so the caller must check the entry
// found. With lines of paragraphs 2, 2, 5, asking for 5 or for 3 gives 2, and asking for 6 gives
// 3, the size of the list.
int CCVDataManager::FirstLineOf(int nParag) const
{
    int lo = 0, hi = (int)arLineInfo.GetSize();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (arLineInfo[mid].nParagNo < nParag)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void CCVDataManager::ClearLayout()
{
    // The character arrays must go before RemoveAll, which drops the last pointers to them. Marks
    // and highlights are not layout and survive this call.
    for (INT_PTR i = 0; i < arLineInfo.GetSize(); i++)
        delete[] arLineInfo[i].pCharInfo;
    arLineInfo.RemoveAll();
    arAnchor.RemoveAll();
    arParagInfo.RemoveAll();
    mapParagText.clear();
}

int CCVDataManager::FindLine(int nParag, int nLine) const
{
    for (int i = 0; i < arLineInfo.GetSize(); i++)
        if (arLineInfo[i].nParagNo == nParag && arLineInfo[i].nLineNo == nLine)
            return i;
    return -1;
}

// With bFirst the first match ends the search; otherwise the scan runs to the end and keeps the
// last match. The result is -1 if the paragraph has no cached line.
int CCVDataManager::FindParagLine(int nParag, BOOL bFirst) const
{
    int nFound = -1;
    for (int i = 0; i < arLineInfo.GetSize(); i++)
        if (arLineInfo[i].nParagNo == nParag) {
            if (bFirst)
                return i;
            nFound = i;
        }
    return nFound;
}

int CCVDataManager::GetParagLineCount(int nParag) const
{
    int n = 0;
    for (int i = 0; i < arLineInfo.GetSize(); i++)
        if (arLineInfo[i].nParagNo == nParag)
            n++;
    return n;
}

int CCVDataManager::FindParagInfo(const CCVPos& pos) const
{
    for (int i = 0; i < arParagInfo.GetSize(); i++)
        if (arParagInfo[i].nParagNo == pos.nParagNo)
            return i;
    return -1;
}

// The result is 0 for a paragraph that is not cached, which a caller cannot tell from a stored 0.
// The two margin getters behave the same way.
int CCVDataManager::GetParagLanguage(const CCVPos& pos) const
{
    int i = FindParagInfo(pos);
    return i < 0 ? 0 : arParagInfo[i].nLanguage;
}

int CCVDataManager::GetParagLeftMargin(const CCVPos& pos) const
{
    int i = FindParagInfo(pos);
    return i < 0 ? 0 : arParagInfo[i].nLeftMargin;
}

int CCVDataManager::GetParagRightMargin(const CCVPos& pos) const
{
    int i = FindParagInfo(pos);
    return i < 0 ? 0 : arParagInfo[i].nRightMargin;
}

void CCVDataManager::AbsToLinePos(CCVPos* p) const
{
    int i = FindParagLine(p->nParagNo, TRUE);
    if (i < 0)
        return;
    // The loop below does not run for 0, so the old line and character would otherwise remain.
    if (p->nAbsChNo == 0) {
        p->nLineNo = 0;
        p->nChNo = 0;
        return;
    }
    int nRest = p->nAbsChNo;
    int nLast = i;
    while (nRest > 0 && i < arLineInfo.GetSize() && arLineInfo[i].nParagNo == p->nParagNo) {
        p->nChNo = nRest;
        nRest -= arLineInfo[i].nCharCount;
        p->nLineNo = arLineInfo[i].nLineNo;
        nLast = i;
        i++;
    }
    // The end of a line that has a follower is the start of the next line.
    if (p->nChNo == arLineInfo[nLast].nCharCount && nLast + 1 < arLineInfo.GetSize()
        && arLineInfo[nLast + 1].nParagNo == p->nParagNo) {
        p->nLineNo = arLineInfo[nLast + 1].nLineNo;
        p->nChNo = 0;
    }
}

void CCVDataManager::LineToAbsPos(CCVPos* p) const
{
    int n = p->nChNo;
    for (int i = 0; i < arLineInfo.GetSize(); i++)
        if (arLineInfo[i].nParagNo == p->nParagNo && arLineInfo[i].nLineNo < p->nLineNo)
            n += arLineInfo[i].nCharCount;
    p->nAbsChNo = n;
}

// A word's index is the number of spaces before the position. In "ab cd", character 3 gives 1,
// while character 2, the space itself, still gives 0 because the position is tested before the
// space is counted. The result is -1 if the paragraph is not cached.
int CCVDataManager::GetWordIndex(const CCVPos* p) const
{
    int i = FindParagLine(p->nParagNo, TRUE);
    if (i < 0)
        return -1;
    int nSpaces = 0;
    for (int nLine = 0; i < arLineInfo.GetSize() && arLineInfo[i].nParagNo == p->nParagNo;
         i++, nLine++) {
        const CCLineInfo& li = arLineInfo[i];
        // The bound includes nCharCount so that a caret behind the last character of a line is
        // found too.
        for (int nCh = 0; nCh <= li.nCharCount; nCh++) {
            if (nLine == p->nLineNo && nCh == p->nChNo)
                return nSpaces;
            if (nCh < li.nCharCount && li.pCharInfo && li.pCharInfo[nCh].chCode == ' ')
                nSpaces++;
        }
    }
    return nSpaces;
}

CCVPos CCVDataManager::GetWordPos(int nParag, int nWord) const
{
    CCVPos pos(nParag, 0, 0);
    int i = FindParagLine(nParag, TRUE);
    int nSpaces = 0;
    for (; i >= 0 && i < arLineInfo.GetSize() && arLineInfo[i].nParagNo == nParag; i++) {
        const CCLineInfo& li = arLineInfo[i];
        pos.nLineNo = li.nLineNo;
        pos.nChNo = 0;
        while (nSpaces < nWord && pos.nChNo < li.nCharCount) {
            if (li.pCharInfo && li.pCharInfo[pos.nChNo].chCode == ' ')
                nSpaces++;
            pos.nChNo++;
        }
        if (nSpaces >= nWord)
            break;
    }
    LineToAbsPos(&pos);
    return pos;
}

// ---- anchors and marks ---------------------------------------------------------------------

BOOL CCVDataManager::FindAnchor(int nParag, int nId, CCVPos* p) const
{
    int nAbs = pSource ? pSource->ToAbsolute(nParag) : nParag;
    for (int i = 0; i < arAnchor.GetSize(); i++)
        if (arAnchor[i].nParagNo == nAbs && arAnchor[i].nId == nId) {
            *p = ToRel(arAnchor[i]);
            return TRUE;
        }
    return FALSE;
}

// Any kind other than ANN_MARK2 and ANN_MARK16 gets arMark1. The reference is to the list itself,
// so changes through it are lasting.
CCVPosIdArray& CCVDataManager::GetMarks(int nKind)
{
    return nKind == ANN_MARK2 ? arMark2 : nKind == ANN_MARK16 ? arMark16 : arMark1;
}

// pos must already be absolute. The list stays in ascending order, which StepMark needs, and a
// second mark at the same position is refused.
BOOL CCVDataManager::InsertMark(CCVPosIdArray& ar, const CCVPos& pos, int nId)
{
    int i = 0;
    while (i < ar.GetSize() && ar[i] < pos)
        i++;
    if (i < ar.GetSize() && ar[i] == pos)
        return FALSE;
    ar.InsertAt(i, CCVPosId(pos, nId));
    return TRUE;
}

BOOL CCVDataManager::AddMark(CCVPosIdArray& ar, const CCViewCaret& caret, int nId)
{
    CCVPos pos(caret.nParagNo, caret.nLineNo, caret.nChNo, caret.nAbsChNo);
    return InsertMark(ar, ToAbs(pos), nId);
}

int CCVDataManager::FindMark(const CCVPosIdArray& ar, const CCVPos& pos) const
{
    CCVPos abs = ToAbs(pos);
    for (int i = 0; i < ar.GetSize(); i++)
        if (ar[i] == abs)
            return i;
    return -1;
}

// Takes an absolute position. nParagAddr is reset to -1 because the old value belonged to the
// place the caret has left.
void CCVDataManager::MoveCaretTo(CCViewCaret* pCaret, const CCVPos& pos) const
{
    CCVPos rel = ToRel(pos);
    pCaret->nParagNo = rel.nParagNo;
    pCaret->nLineNo = rel.nLineNo;
    pCaret->nChNo = rel.nChNo;
    pCaret->nAbsChNo = rel.nAbsChNo;
    pCaret->nParagAddr = -1;
}

// Goes to the nearest mark strictly after or before the caret. With marks A, B, C and the caret on
// B, next gives C and previous gives A; between A and B, next gives B. At or beyond the outermost
// mark it returns FALSE and leaves *pnId and the caret untouched.
BOOL CCVDataManager::StepMark(CCVPosIdArray& ar, int* pnId, CCViewCaret* pCaret, BOOL bNext)
{
    int n = (int)ar.GetSize();
    if (n == 0)
        return FALSE;
    CCVPos p = ToAbs(*pCaret);
    if (bNext ? p >= ar[n - 1] : p <= ar[0])
        return FALSE;
    int i = 0;
    while (i < n && ar[i] < p)
        i++;
    int nTo;
    if (bNext) {
        nTo = i < n && ar[i] == p ? i + 1 : i;
        if (nTo >= n)
            nTo = n - 1;
    } else {
        nTo = i - 1 < 0 ? 0 : i - 1;
    }
    *pnId = ar[nTo].nId;
    MoveCaretTo(pCaret, ar[nTo]);
    return TRUE;
}

BOOL CCVDataManager::GetMarkPos(const CCVPosIdArray& ar, int nId, CCViewCaret* pCaret) const
{
    for (int i = 0; i < ar.GetSize(); i++)
        if (ar[i].nId == nId) {
            MoveCaretTo(pCaret, ar[i]);
            return TRUE;
        }
    return FALSE;
}

// Returns the id of the removed mark, or 0 when there is none at the caret. One removal is enough,
// since InsertMark keeps positions unique.
int CCVDataManager::RemoveMarkAt(CCVPosIdArray& ar, const CCViewCaret& caret)
{
    int i = FindMark(ar, caret);
    if (i < 0)
        return 0;
    int nId = ar[i].nId;
    ar.RemoveAt(i);
    return nId;
}

BOOL CCVDataManager::RemoveMarkId(CCVPosIdArray& ar, int nId)
{
    for (int i = 0; i < ar.GetSize(); i++)
        if (ar[i].nId == nId) {
            ar.RemoveAt(i);
            return TRUE;
        }
    return FALSE;
}

// ---- highlights ----------------------------------------------------------------------------

void CCVDataManager::AddHilit(CCVPos from, CCVPos to, CCColor clr, int nId)
{
    if (!from.IsValid() || !to.IsValid())
        return;
    from = ToAbs(from);
    to = ToAbs(to);
    int i = 0;
    while (i < arHilit.GetSize() && arHilit[i].posFrom < from)
        i++;
    arHilit.InsertAt(i, CCHilit(from, to, clr, nId));
}

BOOL CCVDataManager::StepHilit(int* pnId, CCColor clr, CCViewCaret* pCaret, BOOL bNext)
{
    int n = (int)arHilit.GetSize();
    if (n == 0)
        return FALSE;
    CCVPos p = ToAbs(*pCaret);
    if (bNext ? p >= arHilit[n - 1].posFrom : p <= arHilit[0].posFrom)
        return FALSE;
    int i = 0;
    while (i < n && arHilit[i].posFrom < p)
        i++;
    int nTo;
    if (bNext)
        nTo = i < n && arHilit[i].posFrom == p ? i + 1 : i;
    else
        nTo = i - 1;
    // Skips other colours in the direction of travel. With starts 5 yellow, 9 green and 14 yellow,
    // and the caret at 5, next for yellow passes 9 and stops at 14.
    while (nTo >= 0 && nTo < n && !(arHilit[nTo].clrHilit == clr))
        nTo += bNext ? 1 : -1;
    if (nTo < 0 || nTo >= n)
        return FALSE;
    *pnId = arHilit[nTo].nId;
    MoveCaretTo(pCaret, arHilit[nTo].posFrom);
    return TRUE;
}

BOOL CCVDataManager::GetHilitPos(int nId, CCViewCaret* pCaret) const
{
    for (int i = 0; i < arHilit.GetSize(); i++)
        if (arHilit[i].nId == nId) {
            MoveCaretTo(pCaret, arHilit[i].posFrom);
            return TRUE;
        }
    return FALSE;
}

BOOL CCVDataManager::GetHilitColorAt(const CCVPos& pos, CCColor* p) const
{
    CCVPos abs = ToAbs(pos);
    int nFound = 0;
    CCColor clr;
    for (int i = 0; i < arHilit.GetSize(); i++)
        if (arHilit[i].Contains(abs)) {
            clr = arHilit[i].clrHilit;
            nFound++;
        }
    if (nFound == 0)
        return FALSE;
    *p = nFound == 1 ? clr : clrWhite;
    return TRUE;
}

// Returns the full number of highlights at pos, even when fewer were stored: three overlapping
// with nMax 2 fills two entries and returns 3. A negative nMax means no limit, so the array must
// then be large enough; with nMax 0 it is only a count.
int CCVDataManager::GetHilitColorsAt(const CCVPos& pos, CCColor* a, int nMax) const
{
    CCVPos abs = ToAbs(pos);
    int n = 0;
    for (int i = 0; i < arHilit.GetSize(); i++)
        if (arHilit[i].Contains(abs)) {
            if (nMax < 0 || n < nMax)
                a[n] = arHilit[i].clrHilit;
            n++;
        }
    return n;
}

BOOL CCVDataManager::RemoveHilitsAt(const CCVPos& pos)
{
    CCVPos abs = ToAbs(pos);
    BOOL bRemoved = FALSE;
    // Runs backwards because RemoveAt shifts the later entries down, and a forward loop would skip
    // the one after each removal.
    for (int i = (int)arHilit.GetSize() - 1; i >= 0; i--)
        if (arHilit[i].Contains(abs)) {
            arHilit.RemoveAt(i);
            bRemoved = TRUE;
        }
    return bRemoved;
}

BOOL CCVDataManager::RemoveHilit(int nId)
{
    for (int i = 0; i < arHilit.GetSize(); i++)
        if (arHilit[i].nId == nId) {
            arHilit.RemoveAt(i);
            return TRUE;
        }
    return FALSE;
}

void CCVDataManager::RemoveHilitsByColor(CCColor clr)
{
    for (int i = (int)arHilit.GetSize() - 1; i >= 0; i--)
        if (arHilit[i].clrHilit == clr)
            arHilit.RemoveAt(i);
}

// Only the colour changes, so the order by start position still holds.
void CCVDataManager::ReplaceHilitColor(CCColor clrOld, CCColor clrNew)
{
    for (int i = 0; i < arHilit.GetSize(); i++)
        if (arHilit[i].clrHilit == clrOld)
            arHilit[i].clrHilit = clrNew;
}

// ---- sensitive rectangles and text ------------------------------------------------------------

BOOL CCVDataManager::HitTestSense(int x, int y, int* pnKind, int* pnId) const
{
    // Where rectangles overlap, the first in the list wins. On a miss only *pnKind is set; *pnId
    // keeps its old value.
    for (int i = 0; i < arRectSense.GetSize(); i++)
        if (arRectSense[i].rc.PtInRect(CPoint(x, y))) {
            *pnKind = arRectSense[i].nKind;
            *pnId = arRectSense[i].nId;
            return TRUE;
        }
    *pnKind = SENSE_NONE;
    return FALSE;
}

BOOL CCVDataManager::IsBreakToken(int nId)
{
    return nId == 150 || nId == 170 || nId == 240 || nId == 550 || nId == 580 || nId == 590;
}

// Copies the raw text of one paragraph, as far as it lies between from and to, and returns its
// length without the closing zero. Outside that range the buffer gets an empty string and the
// result is 0. The call moves the shared fsm to this paragraph's text.
int CCVDataManager::GetText(int nParag, char* pBuf, int nSize, CCParagraph* pParagSource,
                            CCVPos from, CCVPos to, BOOL bWithNonSpacing, BOOL bWithCodes)
{
    if (!pBuf || nSize <= 0)
        return 0;
    pBuf[0] = 0;
    if (!pParagSource || nParag < from.nParagNo || nParag > to.nParagNo)
        return 0;
    // Only the first and last paragraphs are cut. From paragraph 3, address 12, to paragraph 5,
    // address 7, paragraph 4 is taken whole.
    int nStart = nParag == from.nParagNo ? from.nParagAddr : 0;
    int nEnd = nParag == to.nParagNo ? to.nParagAddr : pParagSource->GetParagLength(nParag);
    const char* pText = pParagSource->GetParagraph(nParag);
    int nTextLen = (int)strlen(pText);
    if (nStart < 0)
        nStart = 0;
    // A start behind the closing zero would make fsm read outside the paragraph.
    if (nStart > nTextLen)
        nStart = nTextLen;
    CCFontManager* pManager = pFontManager ? pFontManager : g_pFontManager;
    int nLen = 0;
    fsm.SetCurPtr(pText + nStart);
    CCFSMToken tk;
    // A buffer of 20 bytes or less takes no tokens and gets at most the line end.
    while (nSize - nLen > 20) {
        int nRaw = 0;
        const char* pRaw = fsm.NextTokenRaw(&tk, &nRaw);
        if (tk.nId == 0 && tk.chSymbol == 0 && tk.nArg1 == 0)
            break;
        int nAt = (int)(fsm.GetTokenStart() - pText);
        // The three ids named here are still handled at or after the end; the first other token
        // there stops the loop.
        if (nAt >= nEnd && tk.nId != 160 && tk.nId != 560 && tk.nId != 610)
            break;
        // Token 170 is let through even without codes, because it must still produce a line break
        // below; its own bytes are dropped after that.
        if (tk.chSymbol != 0 && !bWithCodes && tk.nId != 170)
            continue;
        if (tk.chSymbol == 0 && !bWithNonSpacing && pManager
            && pManager->IsNonSpacingCode((BYTE)tk.nArg1, 0, 0))
            continue;
        // The nLen test keeps the text from opening with an empty line.
        if (nLen > 0 && IsBreakToken(tk.nId)) {
            if (nSize - nLen < 3)
                break;
            pBuf[nLen++] = '\r';
            pBuf[nLen++] = '\n';
        }
        if (tk.nId == 170 && !bWithCodes)
            continue;
        // A raw code longer than the room left ends the text instead of overrunning it.
        if (nRaw > nSize - nLen - 3)
            break;
        memcpy(pBuf + nLen, pRaw, nRaw);
        nLen += nRaw;
    }
    // Adds a line end unless the text already closes with one, so a paragraph that yielded no
    // tokens still gives CR LF and a length of 2 if there is room.
    if (nLen == 0 || pBuf[nLen - 1] != '\n') {
        if (nSize - nLen >= 3) {
            pBuf[nLen++] = '\r';
            pBuf[nLen++] = '\n';
        }
    }
    pBuf[nLen] = 0;
    return nLen;
}
