// cceditor.cpp - the editor's text model: construction, the buffer and its growth, the line
// rules, the caret and selection primitives, settings and events.
#include "cceditor.h"
#include <algorithm>
#include <climits>
#include "ccedtext.h"
#include "cctabedr.h"
#include "cctabedw.h"
#include "cctabbtn.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccmsg.h"
#include "ccsprscr.h"

#include <new>
#include <string.h>

CCEditorItemData::CCEditorItemData()
    : bChanged(0), bSingleLine(0), bLeftToRight(0), bFocused(0), bHasScope(0), bRevers(0),
      bSetEndLineChar(0), bWordWrap(1), chLastPrevLeter(0), nBorder(0), clrBG(clrWhite),
      clrFG(clrBlack), clrSelBG(clrBlack), clrSelFG(clrWhite), nKeyboardType(0), pBGImage(NULL),
      nLanguage(0), pHorzBar(NULL), pVertBar(NULL), ptBGOffset(0, 0), szClient(0, 0),
      nBufferScope(0), nBufSize(0), nBufLen(1), nFont(72), nEndSelPtr(-1), nFormat(4097),
      nLeftMargin(0), nRightMargin(0), nTopMargin(0), nBottomMargin(0), nStartLine(0),
      nStartSelPtr(-1), lpBuffer(NULL), nDragCursor(0)
{
    memset(&osCaret, 0, sizeof(osCaret));
}

namespace {

// The members both constructors set alike.
void InitCommon(CCEditor& e)
{
    e.bChanged = e.bLButtonDown = e.bDragMove = e.bFocused = e.bScrollTimer = 0;
    e.chLastPrevLeter = 0;
    e.clrBG = clrWhite;
    e.clrFG = clrBlack;
    e.clrSelBG = clrBlack;
    e.clrSelFG = clrWhite;
    e.nKeyboardType = 0;
    e.pBGImage = NULL;
    e.nScrollDir = 3;
    e.rcAvoid.SetRectEmpty();
    e.pTabEditWin = NULL;
    e.pTabEditor = NULL;
    e.nBufLen = 1;
    e.nPageLines = 0;
    e.nLineCount = 1;
    e.nStartLine = 0;
    e.nStartSelPtr = e.nEndSelPtr = -1;
    e.lpBuffer = NULL;
    e.nGapAt = CCEditor::kFlat;
    e.nLastKey = 0;
    e.nLineHeight = 1;
    e.nDragCursor = 0;
    e.ptBGOffset = CPoint(0, 0);
    e.szClient = CSize(0, 0);
    e.pHorzBar = e.pVertBar = NULL;
    e.pFontManager = NULL;
    memset(e.anCharWidth, 0, sizeof(e.anCharWidth));
    memset(&e.osCaret, 0, sizeof(e.osCaret));
    e.hCursor = LoadCursor(NULL, IDC_IBEAM);
}

} // namespace

CCEditor::CCEditor(CCSuperScrollBar* pVert, CCSuperScrollBar* pHorz, BOOL bSingleLineIn,
                   BOOL bLeftToRightIn, CCFontManager* pFontManagerIn)
    : nWheelDelta(0), bRepaint(0), bAnchor(0), nAnchorLine(0), nAnchorPtr(0), bCountKnown(0),
      nKnownCount(1), bInEdit(0), nEditFrom(0), nEditTo(0), nEditLines(0), bEditWindow(0), bEditToEnd(0), bEditRows(0),
      nEditFirst(0), nEditLast(-1)
{
    InitCommon(*this);
    LoadLetterTables();
    bSingleLine = bSingleLineIn;
    bLeftToRight = bLeftToRightIn;
    pVertBar = pVert;
    pHorzBar = pHorz;
    bHasScope = 0;
    nBufferScope = 0;
    bSetEndLineChar = 0;
    nFont = 72;
    bOwnFontManager = pFontManagerIn != NULL;
    pFontManager = pFontManagerIn;
    SetFontInfo(nFont);
    bWordWrap = !bSingleLine;
    if (pHorzBar)
        pHorzBar->AddInformWnd(this);
    if (!bSingleLine && pVertBar)
        pVertBar->AddInformWnd(this);
    nLanguage = bLeftToRight ? 2 : 0;
    nBufSize = 0;
    AllocBuffer();
    bOwnBuffer = 1;
}

CCEditor::CCEditor()
    : nWheelDelta(0), bRepaint(0), bAnchor(0), nAnchorLine(0), nAnchorPtr(0), bCountKnown(0),
      nKnownCount(1), bInEdit(0), nEditFrom(0), nEditTo(0), nEditLines(0), bEditWindow(0), bEditToEnd(0), bEditRows(0),
      nEditFirst(0), nEditLast(-1)
{
    InitCommon(*this);
    LoadLetterTables();
    bSingleLine = bLeftToRight = 0;
    bWordWrap = 1;
    nLanguage = 0;
    bOwnBuffer = 0;
    // The first attach sets these before anything reads them.
    bOwnFontManager = 0;
    bHasScope = 0;
    nBufferScope = 0;
    bSetEndLineChar = 0;
    nFont = 72;
    nBufSize = 0;
    CCFontInfo info;
    if (g_pFontManager && g_pFontManager->GetFont(72, &info, TRUE, 0)) {
        memcpy(anCharWidth, info.pCharWidths, sizeof(anCharWidth));
        nLineHeight = info.nHeight > 0 ? info.nHeight : 1;
    }
}

CCEditor::~CCEditor()
{
    ReleaseKeysDC();
    if (bOwnBuffer)
        delete[] lpBuffer;
    if (bOwnFontManager)
        delete pFontManager;
}

BOOL CCEditor::Create(const CRect& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(NULL, "Editor", WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

// ---- events ---------------------------------------------------------------------------------

CCEditorItemData* CCEditor::GetItem() const
{
    if (pTabEditWin)
        return pTabEditWin;
    if (pTabEditor)
        return pTabEditor;
    return NULL;
}

void CCEditor::RaiseEvent(WORD wCode)
{
    if (CCEditorItemData* pItem = GetItem())
        pItem->Inform(wCode);
    else
        Inform(wCode);
}

int CCEditor::Inform(WORD wCode)
{
    short nCount = (short)aInformWnd.GetSize();
    for (short i = 0; i < nCount; i++) {
        CWnd* pWnd = aInformWnd[i];
        if (pWnd && ::IsWindow(pWnd->m_hWnd))
            pWnd->SendMessage(CCM_EDITOREVENT, wCode, (LPARAM)this);
    }
    return nCount;
}

void CCEditor::AddInformWnd(CWnd* pWnd)
{
    aInformWnd.Add(pWnd);
}

// ---- fonts ----------------------------------------------------------------------------------

CCFontManager* CCEditor::GetFontSource() const
{
    return bOwnFontManager && pFontManager ? pFontManager : g_pFontManager;
}

void CCEditor::SetFontInfo(int n)
{
    CCFontInfo info;
    CCFontManager* pManager = GetFontSource();
    if (!pManager || !pManager->GetFont(n, &info, FALSE, 0))
        return;
    memcpy(anCharWidth, info.pCharWidths, sizeof(anCharWidth));
    // A font of no height would divide by zero in every line computation.
    nLineHeight = info.nHeight > 0 ? info.nHeight : 1;
    ForgetLines();
}

int CCEditor::GetLetterWidth(BYTE c) const
{
    return IsControlCode(c) ? 0 : anCharWidth[c];
}

BOOL CCEditor::IsControlCode(BYTE c) { return CCEdIsControlCode(c); }
BOOL CCEditor::IsSymbol(BYTE c) { return CCEdIsSymbol(c); }
BOOL CCEditor::IsLatinLetter(BYTE c) { return CCEdIsLatinLetter(c); }
BOOL CCEditor::IsFarsiChar(BYTE c) { return CCEdIsFarsiChar(c); }
BOOL CCEditor::IsDigit(BYTE c) { return CCEdIsDigit(c); }

BOOL CCEditor::IsCtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
BOOL CCEditor::IsShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

int CCEditor::LineStartEdge() const
{
    if (bLeftToRight)
        return 0;
    return bWordWrap ? szClient.cx : szClient.cx + kHorzRange;
}

// ---- the buffer -----------------------------------------------------------------------------

BOOL CCEditor::AllocBuffer()
{
    int nSize = bSingleLine ? 4096 : CCED_STEP;
    char* p = new (std::nothrow) char[nSize];
    if (!p)
        return FALSE;
    if (bOwnBuffer || !lpBuffer)
        delete[] lpBuffer;
    lpBuffer = p;
    lpBuffer[0] = 0;
    nGapAt = kFlat;
    nBufSize = nSize;
    nBufLen = 1;
    ForgetLines();
    return TRUE;
}

char* CCEditor::Flat()
{
    if (lpBuffer && nGapAt < nBufLen)
        MoveGap(nBufLen);
    nGapAt = kFlat;
    return lpBuffer;
}

void CCEditor::MoveGap(int nAt)
{
    int nGap = nBufSize - nBufLen;
    int nFrom = min(nGapAt, nBufLen);
    if (nAt < nFrom)
        memmove(lpBuffer + nAt + nGap, lpBuffer + nAt, nFrom - nAt);
    else if (nAt > nFrom)
        memmove(lpBuffer + nFrom, lpBuffer + nFrom + nGap, nAt - nFrom);
    nGapAt = nAt;
}

void CCEditor::CopyText(int nFrom, int n, char* pDst) const
{
    int nBefore = max(0, min(n, nGapAt - nFrom));
    memcpy(pDst, lpBuffer + nFrom, nBefore);
    if (n > nBefore)
        memcpy(pDst + nBefore, lpBuffer + nFrom + nBefore + nBufSize - nBufLen, n - nBefore);
}

int CCEditor::FindLineFeed(int nFrom, int nTo) const
{
    // Before the gap, then after it.
    int nSplit = max(nFrom, min(nTo, nGapAt));
    if (nSplit > nFrom)
        if (const char* p = (const char*)memchr(lpBuffer + nFrom, '\n', nSplit - nFrom))
            return (int)(p - lpBuffer);
    if (nTo > nSplit) {
        int nShift = nBufSize - nBufLen;
        if (const char* p = (const char*)memchr(lpBuffer + nSplit + nShift, '\n', nTo - nSplit))
            return (int)(p - lpBuffer) - nShift;
    }
    return -1;
}

BOOL CCEditor::EnsureCapacity(int n)
{
    int nNeed = nBufLen + n;
    if (nNeed <= nBufSize && nNeed > nBufSize - CCED_STEP)
        return TRUE;
    int nNew = CCEdStepSize(nNeed);
    // A block of another size takes the text flat.
    Flat();
    if (nNew == 0) {
        delete[] lpBuffer;
        lpBuffer = NULL;
        nBufSize = 0;
        return TRUE;
    }
    if (!lpBuffer) {
        lpBuffer = new (std::nothrow) char[nNew];
        if (!lpBuffer)
            return FALSE;
        lpBuffer[0] = 0;
        nBufLen = 1;
        nBufSize = nNew;
        return TRUE;
    }
    int nResult = CCEdResizeBlock(&lpBuffer, nBufLen, &nBufSize, nNew);
    if (!lpBuffer) {
        // Not even a block of the text's own size: the text waits in its temporary file.
        nBufLen = 1;
        memset(&osCaret, 0, sizeof(osCaret));
    }
    return nResult;
}

// ---- lines ----------------------------------------------------------------------------------

namespace {

// A width no line holds: what a scan of letters' widths gives for an LF, which ends its line.
const int kLineFeedWidth = 0x20000000;

// The scan of ScanLine over the bytes s(i) gives, with the widths width(c) gives.
template <class Bytes, class Widths>
int ScanBytes(const CCEditor& e, Bytes s, Widths width, int nStart, int* pNext)
{
    int nEnd = e.nBufLen - 1;
    int i = nStart;
    if (!e.bWordWrap) {
        while (i < nEnd && s(i) != '\n')
            i++;
        *pNext = i < nEnd ? i + 1 : -1;
        return i;
    }
    int x = 0, cx = e.szClient.cx;
    while (i < nEnd) {
        int w = width(s(i));
        if (x + w > cx)
            break;
        x += w;
        i++;
    }
    int nBreak = i;
    if (i < nEnd && s(i) != '\n' && s(i) != '\r') {
        // Out of room inside the line: the last word moves to the next line.
        if (i > nStart && !CCEdIsBreakByte(s(i)) && !CCEdIsBreakByte(s(i - 1))) {
            int j = i;
            while (j > nStart && !CCEdIsBreakByte(s(j - 1)))
                j--;
            if (j > nStart)
                nBreak = j;
        }
        // A client narrower than one letter still takes a letter a line, so the text ends.
        if (nBreak == nStart)
            nBreak = nStart + 1;
        *pNext = nBreak < nEnd ? nBreak : -1;
        return nBreak;
    }
    if (i >= nEnd) {
        *pNext = -1;
        return i;
    }
    int nNext = i;
    if (s(nNext) == '\r')
        nNext++;
    if (nNext < nEnd && s(nNext) == '\n')
        nNext++;
    *pNext = nNext;
    return i;
}

} // namespace

template <class Widths>
static int ScanLineWith(const CCEditor& e, Widths width, int nStart, int* pNext)
{
    // A line wholly on one side of the gap is read straight from its half of the block.
    const BYTE* pBefore = (const BYTE*)e.lpBuffer;
    const BYTE* pAfter = pBefore + (e.nBufSize - e.nBufLen);
    const int nGap = e.nGapAt;
    if (nGap >= e.nBufLen)
        return ScanBytes(e, [pBefore](int i) { return pBefore[i]; }, width, nStart, pNext);
    if (nStart >= nGap)
        return ScanBytes(e, [pAfter](int i) { return pAfter[i]; }, width, nStart, pNext);
    auto Either = [&](int i) { return i < nGap ? pBefore[i] : pAfter[i]; };
    return ScanBytes(e, Either, width, nStart, pNext);
}

namespace {

// A byte's width in a scan without branches: its letter's width kept by the mask (none for a
// control code or an LF), and the LF's width added.
struct ScanMasks {
    int anKeep[256], anAdd[256];
    ScanMasks()
    {
        for (int c = 0; c < 256; c++) {
            anKeep[c] = c == '\n' || CCEdIsControlCode((BYTE)c) ? 0 : -1;
            anAdd[c] = c == '\n' ? kLineFeedWidth : 0;
        }
    }
};
const ScanMasks g_scanMasks;

inline int ScanWidth(const int* anCharWidth, BYTE c)
{
    return (anCharWidth[c] & g_scanMasks.anKeep[c]) + g_scanMasks.anAdd[c];
}

} // namespace

int CCEditor::ScanLine(int nStart, int* pNext, const int* anWidths)
{
    if (anWidths)
        return ScanLineWith(*this, [anWidths](BYTE c) { return anWidths[c]; }, nStart, pNext);
    const int* anWidth = anCharWidth;
    return ScanLineWith(*this, [anWidth](BYTE c) { return ScanWidth(anWidth, c); }, nStart, pNext);
}

void CCEditor::ScanWidths(int anWidths[256]) const
{
    for (int c = 0; c < 256; c++)
        anWidths[c] = ScanWidth(anCharWidth, (BYTE)c);
}

void CCEditor::ForgetLines()
{
    bAnchor = bCountKnown = bInEdit = bEditedNow = FALSE;
}

void CCEditor::TextEdited(int nAt, int nShift)
{
    bEditedNow = FALSE;
    if (bInEdit && bTouchKnown) {
        // Bytes put in or taken out before a byte changed already would move it: the edit's
        // span stands for the changed bytes then (the typing operations put and take out first).
        if (nShift == kUnknownShift || (nShift != 0 && nTouchTo >= nAt))
            bTouchKnown = FALSE;
        else {
            nTouchFrom = nTouchTo < 0 ? nAt : min(nTouchFrom, nAt);
            nTouchTo = max(nTouchTo, nShift > 0 ? nAt + nShift - 1 : nAt);
        }
    }
    // An anchor inside a paragraph holds while its line before stays: an edit bracket makes
    // sure of that for its own bytes, any other change forgets it.
    if (bAnchor && (nAt < nAnchorPtr || (!bInEdit && nAnchorPtr > 0 && At(nAnchorPtr - 1) != '\n')))
        bAnchor = FALSE;
    if (!bInEdit)
        bCountKnown = FALSE;
}

void CCEditor::PutByte(int nAt, BYTE by)
{
    if (nAt >= 0 && nAt < nBufLen - 1 && At(nAt) != by) {
        lpBuffer[nAt < nGapAt ? nAt : nAt + nBufSize - nBufLen] = (char)by;
        TextEdited(nAt);
    }
}

int CCEditor::ParagraphLines(int nFrom, int nTo, std::vector<int>* pStarts)
{
    int nEnd = nBufLen - 1;
    nFrom = max(0, min(nFrom, nEnd));
    nTo = max(nFrom, min(nTo, nEnd));
    int nStart = nFrom;
    while (nStart > 0 && At(nStart - 1) != '\n')
        nStart--;
    int nLf = FindLineFeed(nTo, nEnd);
    int nLast = nLf >= 0 ? nLf : nEnd;
    int n = 0;
    if (pStarts)
        pStarts->clear();
    for (int nAt = nStart; nAt >= 0 && nAt <= nLast; n++) {
        if (pStarts)
            pStarts->push_back(nAt);
        int nNext;
        ScanLine(nAt, &nNext);
        nAt = nNext;
        if (pStarts && (nAt < 0 || nAt > nLast))
            pStarts->push_back(nAt < 0 ? nEnd : nAt);
    }
    return n;
}

BOOL CCEditor::EditKeepsLineBefore(int nStart) const
{
    // The scan that ended the line before read its bytes up to the first one that did not fit,
    // which lies in the word it moved here (or is this line's first byte); a CR it swallowed
    // read the byte after it too.
    if (nStart == 0 || At(nStart - 1) == '\n')
        return TRUE;
    if (At(nStart - 1) == '\r')
        return nEditFrom > nStart;
    int j = nStart, x = 0, nEnd = nBufLen - 1;
    while (j < nEnd) {
        BYTE c = At(j);
        if (c == '\n' || c == '\r' || CCEdIsBreakByte(c))
            break;
        x += GetLetterWidth(c);
        if (x > szClient.cx)
            break;
        j++;
    }
    return nEditFrom > j;
}

int CCEditor::LinesBetween(int nFrom, int nStop)
{
    int n = 0;
    for (int nAt = nFrom; nAt >= 0 && nAt < nStop; n++) {
        int nNext;
        ScanLine(nAt, &nNext);
        nAt = nNext;
    }
    return n;
}

void CCEditor::BeginEdit(int nFrom, int nTo)
{
    // The lines the last edit made, when nothing changed since (the next key's old lines).
    const BOOL bLastLines = bEditedNow;
    bEditRows = bEditedNow = FALSE;
    bInEdit = bCountKnown && lpBuffer;
    bTouchKnown = TRUE;
    nTouchFrom = nTouchTo = -1;
    if (!bInEdit)
        return;
    int nEnd = nBufLen - 1;
    nEditFrom = max(0, min(nFrom, nEnd));
    nEditTo = max(nEditFrom, min(nTo, nEnd));
    bEditWindow = FALSE;
    if (!bWordWrap) {
        // The lines are the paragraphs: the count follows the LFs of the edited bytes.
        nEditLines = 0;
        for (int p = nEditFrom; p <= nEditTo && p < nEnd; p++)
            nEditLines += At(p) == '\n';
        return;
    }
    // Lines are re-wrapped from a line start that the edit leaves where it is, with the line
    // before it: the caret's line, or one of the few before it.
    int nLine = osCaret.nLineNo, nAt = osCaret.nLinePtr;
    if (nLine >= 0 && nAt >= 0 && nAt <= osCaret.nBufPtr && nAt <= nEnd) {
        for (int k = 0; k < 4; k++) {
            if (nAt <= nEditFrom && EditKeepsLineBefore(nAt)) {
                bEditWindow = TRUE;
                break;
            }
            if (nLine == 0)
                break;
            nAt = GetLineStart(--nLine);
            if (nAt < 0)
                break;
        }
    }
    if (!bEditWindow) {
        if (bAnchor && nAnchorPtr > 0 && At(nAnchorPtr - 1) != '\n')
            bAnchor = FALSE;
        nEditLines = ParagraphLines(nEditFrom, nEditTo, &aEditStarts);
        return;
    }
    // That line start is the anchor from which the caret and the view find their lines again.
    bAnchor = TRUE;
    nAnchorLine = nLine;
    nAnchorPtr = nAt;
    // The old lines from it to a few past the edit.
    aEditStarts.clear();
    aEditStarts.push_back(nAt);
    bEditToEnd = FALSE;
    int nBeyond = 0;
    if (bLastLines) {
        // Typing on: the lines the last edit made from this start are read, not scanned again
        // (each one after the first is a line start, or the text's end).
        const std::vector<int>& made = aEditedStarts;
        auto it = std::lower_bound(made.begin(), made.end(), nAt);
        if (it != made.end() && *it == nAt) {
            for (++it; it != made.end(); ++it) {
                if (*it == nEnd) {
                    aEditStarts.push_back(nEnd);
                    bEditToEnd = TRUE;
                    break;
                }
                aEditStarts.push_back(*it);
                nAt = *it;
                if (nAt > nEditTo && ++nBeyond >= 2)
                    break;
            }
        }
        if (bEditToEnd || nBeyond >= 2) {
            nEditLines = (int)aEditStarts.size() - 1;
            return;
        }
    }
    for (;;) {
        int nNext;
        ScanLine(nAt, &nNext);
        if (nNext < 0) {
            aEditStarts.push_back(nEnd);
            bEditToEnd = TRUE;
            break;
        }
        aEditStarts.push_back(nNext);
        if (nNext > nEditTo && ++nBeyond >= 2)
            break;
        nAt = nNext;
    }
    nEditLines = (int)aEditStarts.size() - 1;
}

void CCEditor::EndEdit(int nDelta)
{
    if (!bInEdit)
        return;
    bInEdit = FALSE;
    int nEnd = nBufLen - 1;
    if (!bWordWrap) {
        int nLf = 0;
        for (int p = nEditFrom; p <= nEditTo + nDelta && p < nEnd; p++)
            nLf += At(p) == '\n';
        nKnownCount += nLf - nEditLines;
        return;
    }
    int nLines;
    if (bEditWindow) {
        // The new lines from the same start, until one starts where an old one did (moved by
        // the edit) past the edited bytes: from there on the lines are as they were.
        std::vector<int>& old = aEditStarts;
        const int nOld = (int)old.size() - 1;
        const int nLastOld = old[nOld];
        int nOldLines = -1, nNewTail = 0, nOldTail = 0;
        aEditedStarts.clear();
        aEditedStarts.push_back(old[0]);
        for (int nAt = old[0];;) {
            int nNext;
            ScanLine(nAt, &nNext);
            if (nNext < 0) {
                aEditedStarts.push_back(nEnd);
                if (bEditToEnd)
                    nOldLines = nOld;
                else
                    nOldTail = LinesBetween(nLastOld + nDelta, nEnd + 1);
                break;
            }
            aEditedStarts.push_back(nNext);
            if (nNext > nEditTo + nDelta) {
                int nWas = nNext - nDelta;
                auto it = std::lower_bound(old.begin() + 1, old.end() - (bEditToEnd ? 1 : 0), nWas);
                if (it != old.end() - (bEditToEnd ? 1 : 0) && *it == nWas) {
                    nOldLines = (int)(it - old.begin());
                    old.resize(nOldLines + 1);
                    break;
                }
                if (!bEditToEnd && nWas > nLastOld) {
                    // Past the old lines kept: the new lines and the old ones after those kept
                    // (their bytes moved by the edit) are walked side by side to the first start
                    // they share, the paragraph's end at the latest (or both the text's end).
                    int nNew = nNext, nOldAt = nLastOld + nDelta;
                    while (nNew != nOldAt) {
                        int nAfter;
                        if (nOldAt < 0 || (nNew >= 0 && nNew < nOldAt)) {
                            ScanLine(nNew, &nAfter);
                            nNew = nAfter;
                            nNewTail++;
                        } else {
                            ScanLine(nOldAt, &nAfter);
                            nOldAt = nAfter;
                            nOldTail++;
                        }
                    }
                    break;
                }
            }
            nAt = nNext;
        }
        nLines = (int)aEditedStarts.size() - 1;
        bEditedNow = TRUE;
        if (nOldLines < 0) {
            nKnownCount += nLines + nNewTail - (nOld + nOldTail);
            // As many lines as before up to where the walks met: the lines after it keep their
            // rows, and the lines from the first changed one to there are drawn again.
            bEditRows = TRUE;
            FindEditedRows(min(nLines, nOld), nDelta);
            nEditFirst = min(nEditFirst, min(nLines, nOld));
            nEditLast = nLines + nNewTail == nOld + nOldTail ? nLines + nNewTail - 1 : INT_MAX;
            return;
        }
        nEditLines = nOldLines;
    } else
        nLines = ParagraphLines(nEditFrom, nEditTo + nDelta, &aEditedStarts);
    nKnownCount += nLines - nEditLines;
    bEditRows = (int)aEditStarts.size() == nEditLines + 1 && (int)aEditedStarts.size() == nLines + 1;
    if (!bEditRows)
        return;
    FindEditedRows(min(nLines, nEditLines), nDelta);
    if (nLines != nEditLines) {
        // The lines after the paragraphs moved: all of them from the first one changed.
        nEditFirst = min(nEditFirst, min(nLines, nEditLines));
        nEditLast = INT_MAX;
    }
}

void CCEditor::FindEditedRows(int nLines, int nDelta)
{
    // A line is as it was when it holds the same bytes: before the changed bytes at the same
    // offsets, after them moved by nDelta (a line is drawn from its bytes alone; the byte after
    // it decided its break, which the scan of the new lines found again). The bytes the edit
    // changed are known more closely than its span (which takes in the letters whose forms might
    // change): a key near a line's end or start leaves the next or the last line as it was.
    BOOL bTouch = bTouchKnown && nTouchTo >= 0;
    nEditFirst = nLines;
    nEditLast = -1;
    for (int k = 0; k < nLines; k++) {
        const int a = aEditStarts[k], b = aEditStarts[k + 1];
        const int na = aEditedStarts[k], nb = aEditedStarts[k + 1];
        BOOL bSame = bTouch ? (nb <= nTouchFrom && na == a && nb == b)
                                  || (na > nTouchTo && na == a + nDelta && nb == b + nDelta)
                            : (b <= nEditFrom && na == a && nb == b)
                                  || (a > nEditTo && na == a + nDelta && nb == b + nDelta);
        if (!bSame) {
            nEditFirst = min(nEditFirst, k);
            nEditLast = k;
        }
    }
}

BOOL CCEditor::InvalidateEditedLines()
{
    if (!bEditRows || !bWordWrap)
        return FALSE;
    bEditRows = FALSE;
    // The caret's line is one of the paragraphs' lines: it tells their line numbers.
    int nLines = (int)aEditedStarts.size() - 1;
    int k = 0;
    while (k < nLines && aEditedStarts[k] != osCaret.nLinePtr)
        k++;
    if (k == nLines)
        return FALSE;
    int nFirstLine = osCaret.nLineNo - k;
    if (nEditFirst <= nEditLast)
        InvalidateLines(nFirstLine + nEditFirst, nEditLast == INT_MAX ? -1 : nFirstLine + nEditLast);
    return TRUE;
}

int CCEditor::CountLines()
{
    if (!lpBuffer)
        return 1;
    if (bCountKnown)
        return nKnownCount;
    int n = 1;
    if (!bWordWrap) {
        for (int nLf = FindLineFeed(0, nBufLen - 1); nLf >= 0;
             nLf = FindLineFeed(nLf + 1, nBufLen - 1))
            n++;
    } else {
        // Every byte of a load goes through here: the widths come from a table made once.
        int anWidths[256];
        ScanWidths(anWidths);
        int nNext = 0;
        for (int nStart = 0;; nStart = nNext) {
            ScanLine(nStart, &nNext, anWidths);
            if (nNext < 0)
                break;
            n++;
        }
    }
    nKnownCount = n;
    bCountKnown = TRUE;
    return n;
}

int CCEditor::GetLineStart(int nLine)
{
    if (nLine < 0 || nLine >= nLineCount || !lpBuffer)
        return -1;
    int nFromLine = 0, nAt = 0;
    BOOL bFromCaret = FALSE;
    if (nLine > osCaret.nLineNo && osCaret.nLinePtr >= 0 && osCaret.nLinePtr < nBufLen) {
        nFromLine = osCaret.nLineNo;
        nAt = osCaret.nLinePtr;
        bFromCaret = TRUE;
    }
    if (bAnchor && nAnchorLine <= nLine && nAnchorLine >= nFromLine) {
        nFromLine = nAnchorLine;
        nAt = nAnchorPtr;
        bFromCaret = FALSE;
    } else if (bAnchor && nAnchorLine > nLine && nAnchorLine - nLine < nLine - nFromLine) {
        // Back from the anchor a paragraph at a time: each one's lines are counted forward
        // from its start, which every paragraph's first line is.
        int nLineAt = nAnchorLine, nPtr = nAnchorPtr;
        while (nLineAt > nLine && nPtr > 0) {
            int nPrev = nPtr - 1;
            while (nPrev > 0 && At(nPrev - 1) != '\n')
                nPrev--;
            int nLines = 0;
            for (int p = nPrev; p >= 0 && p < nPtr; nLines++) {
                int nNext;
                ScanLine(p, &nNext);
                p = nNext;
            }
            nLineAt -= nLines;
            nPtr = nPrev;
        }
        nFromLine = nLineAt;
        nAt = nPtr;
        bFromCaret = FALSE;
        nAnchorLine = nLineAt;
        nAnchorPtr = nPtr;
    }
    for (int n = nFromLine; n < nLine; n++) {
        int nNext;
        ScanLine(nAt, &nNext);
        if (nNext < 0)
            return -1;
        nAt = nNext;
        // Paragraph starts found on the way from a known place become the anchor.
        if (!bFromCaret && At(nAt - 1) == '\n') {
            bAnchor = TRUE;
            nAnchorLine = n + 1;
            nAnchorPtr = nAt;
        }
    }
    return nAt;
}

int CCEditor::GetLineLetterCount(int nLine)
{
    int nStart = GetLineStart(nLine);
    if (nStart < 0)
        return 0;
    int nNext;
    int nEnd = ScanLine(nStart, &nNext);
    if (nEnd > nStart && At(nEnd - 1) == '\r' && nEnd < nBufLen - 1 && At(nEnd) == '\n')
        nEnd--;
    return nEnd - nStart;
}

BOOL CCEditor::IsLineEndAt(int nPos)
{
    if (nPos < 0 || nPos > nBufLen - 1 || !lpBuffer)
        return FALSE;
    int nNext;
    int nEnd = LineLetterEnd(osCaret.nLinePtr, &nNext);
    if (nNext < 0)
        return FALSE;
    // A wrapped line ends with its last letter; a line end's first byte (the CR of a CR LF, a
    // lone LF) is the last byte before the break otherwise.
    return nNext == nEnd ? nPos == nEnd - 1 : nPos == nEnd;
}

int CCEditor::LineLetterEnd(int nStart, int* pNext)
{
    int nEnd = ScanLine(nStart, pNext);
    if (nEnd > nStart && nEnd < nBufLen - 1 && At(nEnd) == '\n' && At(nEnd - 1) == '\r')
        nEnd--;
    return nEnd;
}

BOOL CCEditor::CaretAtLineBreak(int* pNext)
{
    int p = osCaret.nBufPtr;
    if (!lpBuffer || p < 0 || p >= nBufLen - 1)
        return FALSE;
    if (!bWordWrap) {
        // A look at the caret's bytes: a long line is not scanned for each step.
        BYTE c = At(p);
        if (c == '\r' && At(p + 1) == '\n') {
            *pNext = p + 2;
            return TRUE;
        }
        if (c == '\n') {
            *pNext = p + 1;
            return TRUE;
        }
        return FALSE;
    }
    int nEnd = LineLetterEnd(osCaret.nLinePtr, pNext);
    return p >= nEnd && *pNext >= 0;
}

// ---- caret primitives -------------------------------------------------------------------------

void CCEditor::LocateCaret()
{
    if (bWordWrap) {
        LocateCaretInLines(0);
        return;
    }
    int nLine = 0, nLinePtr = 0;
    for (int nLf = lpBuffer ? FindLineFeed(0, osCaret.nBufPtr) : -1; nLf >= 0;
         nLf = FindLineFeed(nLf + 1, osCaret.nBufPtr)) {
        nLine++;
        nLinePtr = nLf + 1;
    }
    osCaret.nLineNo = nLine;
    osCaret.nLinePtr = nLinePtr;
    osCaret.nLetterNo = osCaret.nBufPtr - nLinePtr;
}

void CCEditor::LocateCaretInLines(int nHint)
{
    nLineCount = CountLines();
    // Right after an edit its new lines, from the anchor on, tell the caret's line without a
    // scan when the caret lies before the last of them.
    const std::vector<int>& st = aEditedStarts;
    if (bEditedNow && bAnchor && !st.empty() && st[0] == nAnchorPtr && osCaret.nBufPtr >= st[0]
        && osCaret.nBufPtr < st.back()) {
        int k = (int)(std::upper_bound(st.begin(), st.end(), osCaret.nBufPtr) - st.begin()) - 1;
        osCaret.nLineNo = nAnchorLine + k;
        osCaret.nLinePtr = st[k];
        osCaret.nLetterNo = osCaret.nBufPtr - st[k];
        ComputeCaretX();
        PlaceCaret();
        return;
    }
    int nLine = nHint < 0 ? 0 : nHint;
    if (nLine >= nLineCount)
        nLine = nLineCount - 1;
    // Walk forward from the hinted line, or from the top when the caret lies before it.
    int nAt = GetLineStart(nLine);
    if (nAt < 0 || nAt > osCaret.nBufPtr) {
        nLine = 0;
        nAt = 0;
    }
    for (;;) {
        int nNext;
        ScanLine(nAt, &nNext);
        if (nNext < 0 || nNext > osCaret.nBufPtr)
            break;
        nLine++;
        nAt = nNext;
    }
    osCaret.nLineNo = nLine;
    osCaret.nLinePtr = nAt;
    osCaret.nLetterNo = osCaret.nBufPtr - nAt;
    ComputeCaretX();
    PlaceCaret();
}

void CCEditor::ComputeCaretX()
{
    int x = LineStartEdge();
    for (int i = 0; lpBuffer && i < osCaret.nLetterNo; i++) {
        int w = GetLetterWidth(At(osCaret.nLinePtr + i));
        x += bLeftToRight ? w : -w;
    }
    osCaret.nPosX = x;
}

void CCEditor::SetCaretX(int x)
{
    osCaret.nPosX = x;
    SnapCaretToX();
}

void CCEditor::SnapCaretToX()
{
    int nTarget = osCaret.nPosX;
    int nStart = GetLineStart(osCaret.nLineNo);
    if (nStart < 0) {
        osCaret.nLineNo = nLineCount - 1;
        nStart = GetLineStart(osCaret.nLineNo);
        if (nStart < 0)
            nStart = 0;
    }
    osCaret.nBufPtr = osCaret.nLinePtr = nStart;
    osCaret.nLetterNo = 0;
    osCaret.nPosX = LineStartEdge();
    if (!lpBuffer)
        return;
    int nDir = bLeftToRight ? 1 : -1;
    auto Reached = [&]() { return bLeftToRight ? osCaret.nPosX >= nTarget : osCaret.nPosX <= nTarget; };
    // Up to the line's letter end: never onto its line end or the next line.
    int nNext;
    int nEnd = LineLetterEnd(nStart, &nNext);
    int nPrevX = osCaret.nPosX;
    BOOL bStepped = FALSE;
    while (!Reached() && osCaret.nBufPtr < nEnd) {
        BYTE c = At(osCaret.nBufPtr);
        nPrevX = osCaret.nPosX;
        osCaret.nPosX += nDir * GetLetterWidth(c);
        osCaret.nBufPtr++;
        osCaret.nLetterNo++;
        bStepped = TRUE;
    }
    if (bStepped && abs(nPrevX - nTarget) < abs(osCaret.nPosX - nTarget)) {
        osCaret.nBufPtr--;
        osCaret.nLetterNo--;
        osCaret.nPosX = nPrevX;
    }
}

void CCEditor::PlaceCaret()
{
    if (!bFocused || !m_hWnd)
        return;
    osCaret.nPosY = (osCaret.nLineNo - nStartLine) * nLineHeight;
    int x;
    if (bLeftToRight)
        x = bWordWrap ? osCaret.nPosX : osCaret.nPosX - GetHorzPos();
    else
        x = bWordWrap ? osCaret.nPosX - 2 : osCaret.nPosX - GetHorzPos() - 2;
    CPoint pt(x, osCaret.nPosY);
    // Every key and paint comes here: a caret made again is drawn out and in each time. The
    // caret made last is kept while it has the shape asked for and stands where it was put
    // (another window's caret, or none, is not found there).
    int nKind = bDragMove ? 2 : 1;
    POINT ptNow;
    BOOL bKept = nCaretKind == nKind && nCaretHeight == nLineHeight && ::GetCaretPos(&ptNow)
              && ptNow.x == ptCaret.x && ptNow.y == ptCaret.y;
    if (!bKept) {
        if (bDragMove)
            CreateGrayCaret(2, nLineHeight);
        else
            CreateSolidCaret(2, nLineHeight);
        nCaretKind = nKind;
        nCaretHeight = nLineHeight;
        bCaretHeld = FALSE;
    }
    if (!bKept || pt != ptCaret)
        SetCaretPos(pt);
    ptCaret = pt;
    // A kept caret is shown by whoever hid it: the end of the paint or of the key.
    if (!bKept)
        ShowCaret();
}

void CCEditor::ValidateCaret()
{
    // A caret restored from the profile may point anywhere: it is kept inside the text.
    if (osCaret.nBufPtr < 0 || osCaret.nBufPtr > nBufLen - 1 || osCaret.nLineNo < 0
        || osCaret.nLineNo >= CountLines())
        osCaret.nBufPtr = nBufLen - 1;
    if (osCaret.nBufPtr < 0)
        osCaret.nBufPtr = 0;
    LocateCaret();
    ComputeCaretX();
    if (nStartSelPtr < 0 || nEndSelPtr < 0 || nStartSelPtr > nEndSelPtr || nEndSelPtr > nBufLen - 1)
        nStartSelPtr = nEndSelPtr = -1;
    RaiseEvent(kEventCaret);
}

// ---- selection ------------------------------------------------------------------------------

void CCEditor::SetSel(int nStart, int nEnd)
{
    // The closing NUL is never part of a selection.
    if (nStart < 0 || nStart > nBufLen - 1 || nEnd < 0 || nEnd > nBufLen - 1 || nEnd < nStart
        || !lpBuffer)
        return;
    // A CR LF pair is one line end: neither end of the selection falls between its two bytes.
    auto outOfPair = [this](int n) { return n > 0 && At(n - 1) == '\r' && At(n) == '\n' ? n - 1 : n; };
    nStart = outOfPair(nStart);
    nEnd = outOfPair(nEnd);
    int nDistance = osCaret.nLineNo - nStartLine;
    if (nStart < osCaret.nBufPtr) {
        osCaret.nBufPtr = osCaret.nLineNo = osCaret.nLinePtr = 0;
    }
    if (bWordWrap) {
        osCaret.nBufPtr = nStart;
        LocateCaretInLines(osCaret.nLineNo);
    } else {
        for (int nLf = FindLineFeed(osCaret.nBufPtr, nStart); nLf >= 0;
             nLf = FindLineFeed(nLf + 1, nStart)) {
            osCaret.nLineNo++;
            osCaret.nLinePtr = nLf + 1;
        }
        osCaret.nBufPtr = nStart;
    }
    osCaret.nLetterNo = nStart - osCaret.nLinePtr;
    ComputeCaretX();
    nStartSelPtr = nStart;
    nEndSelPtr = nEnd;
    nStartLine = osCaret.nLineNo - nDistance;
    if (nStartLine < 0)
        nStartLine = 0;
    SetVertPos(osCaret.nLineNo, TRUE, FALSE);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCEditor::ExtendSelection(CCEditorCaret prev)
{
    BOOL bNew = FALSE;
    if (prev.nBufPtr == nStartSelPtr)
        nStartSelPtr = osCaret.nBufPtr;
    else if (prev.nBufPtr == nEndSelPtr)
        nEndSelPtr = osCaret.nBufPtr;
    else {
        nStartSelPtr = prev.nBufPtr;
        nEndSelPtr = osCaret.nBufPtr;
        bNew = TRUE;
    }
    if (bNew && (nStartSelPtr != nEndSelPtr))
        InvalidateLines(nStartLine, -1);
    else
        InvalidateLines(min(prev.nLineNo, osCaret.nLineNo), max(prev.nLineNo, osCaret.nLineNo));
    if (nEndSelPtr < nStartSelPtr) {
        int t = nStartSelPtr;
        nStartSelPtr = nEndSelPtr;
        nEndSelPtr = t;
    }
}

void CCEditor::SelectAll()
{
    if (!lpBuffer)
        return;
    CCEditorCaret prev = osCaret;
    memset(&osCaret, 0, sizeof(osCaret));
    osCaret.nPosX = LineStartEdge();
    nStartSelPtr = nEndSelPtr = -1;
    CCEditorCaret end = osCaret;
    end.nBufPtr = nBufLen - 1;
    ExtendSelection(end);
    BOOL bScrolled = FALSE;
    FollowCaretV(0, &bScrolled);
    FollowCaretH(&bScrolled);
    if (bScrolled && m_hWnd)
        Invalidate(TRUE);
    PlaceCaret();
    if (prev.nBufPtr != osCaret.nBufPtr || prev.nLineNo != osCaret.nLineNo)
        RaiseEvent(kEventCaret);
}

int CCEditor::GetText(char* lpBuf, int nSize) const
{
    if (lpBuf && lpBuffer && nSize >= nBufLen)
        CopyText(0, nBufLen, lpBuf);
    return nBufLen;
}

int CCEditor::GetSelText(char* lpBuf, int nSize) const
{
    if (!HasSelection() || !lpBuffer || nStartSelPtr < 0)
        return 0;
    int n = nEndSelPtr - nStartSelPtr;
    if (lpBuf && nSize > n) {
        CopyText(nStartSelPtr, n, lpBuf);
        lpBuf[n] = 0;
    }
    return n + 1;
}

void CCEditor::GetCaretLineCol(int* pnCol, int* pnLine)
{
    if (pnCol)
        *pnCol = osCaret.nBufPtr - osCaret.nLinePtr + 1;
    if (pnLine)
        *pnLine = osCaret.nLineNo + 1;
}

void CCEditor::GetLastKey(int* pnKey, int* pnModifiers)
{
    if (pnKey)
        *pnKey = nLastKey;
    if (pnModifiers)
        *pnModifiers = (IsShiftDown() ? 1 : 0) | (IsCtrlDown() ? 2 : 0)
                     | ((GetKeyState(VK_MENU) & 0x8000) ? 4 : 0);
}

// ---- settings -------------------------------------------------------------------------------

void CCEditor::SetFont(int n)
{
    nFont = n;
    SetFontInfo(n);
    ComputeCaretX();
    nPageLines = szClient.cy / nLineHeight;
    if (bWordWrap && lpBuffer) {
        LocateCaretInLines(0);
        UpdateVertBar();
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void CCEditor::SetWordWrap(BOOL b)
{
    bWordWrap = b;
    ForgetLines();
    memset(&osCaret, 0, sizeof(osCaret));
    osCaret.nPosX = LineStartEdge();
    nStartLine = 0;
    nLineCount = CountLines();
    PlaceCaret();
    UpdateVertBar();
    if (bWordWrap)
        SetHorzRange(0, 0, TRUE);
    else {
        // The view shows the lines' start: their right end in right-to-left text (the bar
        // stops the position at its maximum), the left end in left-to-right text.
        SetHorzRange(0, kHorzRange, TRUE);
        SetHorzPos(bLeftToRight ? 0 : szClient.cx + kHorzRange, TRUE, TRUE);
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CCEditor::SetLanguage(int nLang)
{
    bLeftToRight = nLang == 2;
    NewText();
}

void CCEditor::NewText()
{
    bChanged = bLButtonDown = bDragMove = bScrollTimer = 0;
    chLastPrevLeter = 0;
    nStartSelPtr = nEndSelPtr = -1;
    nLineCount = 1;
    nStartLine = 0;
    nLanguage = bLeftToRight ? 2 : 0;
    nScrollDir = 3;
    CCEdNewBlock(&lpBuffer, &nBufSize);
    if (lpBuffer)
        lpBuffer[0] = 0;
    nGapAt = kFlat;
    nBufLen = 1;
    ForgetLines();
    memset(&osCaret, 0, sizeof(osCaret));
    osCaret.nPosX = LineStartEdge();
    PlaceCaret();
    UpdateVertBar();
    SetHorzPos(bLeftToRight ? 0 : szClient.cx + kHorzRange, TRUE, TRUE);
    if (m_hWnd)
        Invalidate(TRUE);
    RaiseEvent(kEventCaret);
}

void CCEditor::SetKeyboardType(int n)
{
    nKeyboardType = n;
    LoadLetterTables();
}

void CCEditor::SetColors(COLORREF clrFore, COLORREF clrBack)
{
    clrFG = clrFore;
    clrBG = clrBack;
}

void CCEditor::SetSelColors(COLORREF clrFore, COLORREF clrBack)
{
    clrSelFG = clrFore;
    clrSelBG = clrBack;
}

void CCEditor::SetBGImage(CCImage* pImage, int x, int y)
{
    pBGImage = pImage;
    ptBGOffset = CPoint(x, y);
}

BOOL CCEditor::SetBufferScope(int n)
{
    if (n <= 0)
        return FALSE;
    bHasScope = 1;
    nBufferScope = n;
    return TRUE;
}

BOOL CCEditor::SetAvoidRect(const CRect& rc)
{
    if (rc.Width() >= szClient.cx || rc.Height() >= szClient.cy - nLineHeight)
        return FALSE;
    rcAvoid = rc;
    return TRUE;
}

void CCEditor::StartScrollTimer()
{
    if (!bScrollTimer && m_hWnd)
        SetTimer(kScrollTimer, 100, NULL);
    bScrollTimer = 1;
}

void CCEditor::StopScrollTimer()
{
    if (bScrollTimer && m_hWnd)
        KillTimer(kScrollTimer);
    bScrollTimer = 0;
}

void CCEditor::DrawBackground(CDC* pDC, CRect rc)
{
    if (pBGImage) {
        pBGImage->Draw(pDC->GetSafeHdc(), (short)rc.left, (short)rc.top, (short)rc.Width(),
                       (short)rc.Height(), (short)(rc.left + ptBGOffset.x),
                       (short)(rc.top + ptBGOffset.y), SRCCOPY, 0);
        return;
    }
    // A plain colour is filled as a text call of no letters fills its box opaque: the pixels of
    // a brush of the colour, without a brush made, selected and let go for every line.
    COLORREF clrOld = pDC->SetBkColor((COLORREF)clrBG);
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rc, "", 0, NULL);
    pDC->SetBkColor(clrOld);
}
