// cceditor.h - the multi-line editor for text in the library's font encoding and Latin letters.
// The whole text is one block with a gap where it was last edited; lines are found by scanning
// it, and everything known about the caret's line is cached in the caret record. Within a line
// bytes are in screen order: right-to-left text runs from the line's right end, so Latin runs
// typed into it are stored reversed (and the other way round in left-to-right text).
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccconvrt.h"
#include "ccedtitm.h"

#include <vector>

class CCFontManager;
class CCImage;
class CCSuperScrollBar;
class CCTabEditWin;
class CCTabEditor;

class CCEditor : public CWnd {
public:
    // Events raised to the item, or to the listener windows of a stand-alone editor.
    enum {
        kEventCaret = 4, kEventChanged = 8, kEventEnter = 16, kEventEscape = 32,
        kEventFocus = 0x80, kEventTab = 0x100, kEventKeyDown = 0x200, kEventChar = 0x400,
    };
    enum { kScrollTimer = 1000, kDragTimer = 1001, kHorzRange = 500 };

    CCEditor(CCSuperScrollBar* pVert, CCSuperScrollBar* pHorz, BOOL bSingleLine,
             BOOL bLeftToRight, CCFontManager* pFontManager);
    CCEditor();   // for the form items' window: no buffer until an item attaches
    virtual ~CCEditor();

    BOOL Create(const CRect& rect, CWnd* pParent, UINT nID);

    // ---- public operations ------------------------------------------------------------
    void AddInformWnd(CWnd* pWnd);
    BOOL IsChanged() const { return bChanged; }
    int  GetText(char* lpBuf, int nSize) const;
    int  GetSelText(char* lpBuf, int nSize) const;
    void GetCaretLineCol(int* pnCol, int* pnLine);
    void GetLastKey(int* pnKey, int* pnModifiers);
    void SetSel(int nStart, int nEnd);
    void SelectAll();
    BOOL HasSelection() const { return nStartSelPtr != nEndSelPtr; }
    void SetFont(int n);
    void SetWordWrap(BOOL b);
    void SetLanguage(int nLang);
    void NewText();
    void SetKeyboardType(int n);
    void SetEnglishInput() { nLanguage = 2; }
    void SetFarsiInput() { nLanguage = 0; }
    int  GetInputLanguage() const { return nLanguage; }
    void SetColors(COLORREF clrFore, COLORREF clrBack);
    void SetSelColors(COLORREF clrFore, COLORREF clrBack);
    void SetBGImage(CCImage* pImage, int x, int y);
    BOOL SetBufferScope(int n);
    void SetEndLineChar(BOOL b) { bSetEndLineChar = b; }
    void SetDragCursor(int nResId) { nDragCursor = nResId; }
    BOOL SetAvoidRect(const CRect& rc);
    void ValidateCaret();
    void StartScrollTimer();
    void StopScrollTimer();

    // ---- editing, clipboard and files -------------------------------------------------------
    void TypeChar(UINT ch);
    BOOL SendKey(int nCode);
    BOOL InsertText(const char* lpszText, BOOL bReverse);
    BOOL Paste();
    BOOL PasteAndRepaint();
    BOOL Copy();
    BOOL CutToClipboard();
    BOOL Cut();
    BOOL Clear();
    void DeleteSelection();
    BOOL Find(const char* lpszText, BOOL bFromStart);
    BOOL Replace(const char* lpszFind, const char* lpszWith);
    int  ReplaceAll(const char* lpszFind, const char* lpszWith);
    BOOL LoadFile(const char* lpszPath, int nCode, BOOL bReverse);
    BOOL SaveFile(const char* lpszPath, int nCode, BOOL bReverse);
    // Whether the text survives a save with nSaveCode and a load with nLoadCode, both with
    // bReverse and the editor's end-line mode, tried through a temporary file before the user
    // saves: -1 when it comes back whole, else the offset of the first byte that would not
    // (the format cannot hold it); -2 when the trial could not be made.
    int  FindUnkeptText(int nSaveCode, int nLoadCode, BOOL bReverse);
    BOOL ReverseLines(char* lpszText);
    BOOL ExpandEndLineMarks(const char* lpszSrc, const char* lpszDst);
    BOOL ReverseLatinRuns();

    // ---- model -------------------------------------------------------------------------------
    void RaiseEvent(WORD wCode);
    int  Inform(WORD wCode);
    BOOL AllocBuffer();
    BOOL EnsureCapacity(int n);
    int  CountLines();
    int  GetLineStart(int nLine);
    int  GetLineLetterCount(int nLine);
    BOOL IsLineEndAt(int nPos);
    // Where the letters of the line from nStart end: before its CR LF or lone LF, at its wrap
    // point or at the end of the text (a lone CR is a letter). *pNext: where the next line
    // starts, -1 after the last. Without wrapping nStart may be any offset in the line.
    int  LineLetterEnd(int nStart, int* pNext);
    // The caret stands where its line's letters end and another line follows: *pNext is its start.
    BOOL CaretAtLineBreak(int* pNext);
    int  GetLetterWidth(BYTE c) const;
    static BOOL IsControlCode(BYTE c);
    static BOOL IsSymbol(BYTE c);
    static BOOL IsLatinLetter(BYTE c);
    static BOOL IsFarsiChar(BYTE c);
    static BOOL IsDigit(BYTE c);
    void LocateCaret();
    void LocateCaretInLines(int nHint);
    void ComputeCaretX();
    void SnapCaretToX();
    void SetCaretX(int x);
    void PlaceCaret();
    void ExtendSelection(CCEditorCaret prev);
    // One step of the caret over the letter at it, or back over the one before it.
    void StepOver(BOOL bForward);
    static BOOL IsCtrlDown();
    static BOOL IsShiftDown();
    void DrawBackground(CDC* pDC, CRect rc);
    int  LineStartEdge() const;   // 0 left to right; the right edge right to left

    // ---- caret movement and scrolling ---------------------------------------------------------
    int  GetHorzPos();
    void SetHorzPos(int nPos, BOOL bRedraw, BOOL bNotify);
    void SetHorzRange(int nMin, int nMax, BOOL bReset);
    void HorzPageDown();
    void HorzPageUp();
    int  GetVertPos();
    void SetVertPos(int nPos, BOOL bRedraw, BOOL bNotify);
    void SetVertRange(int nMin, int nMax, BOOL bReset);
    void UpdateVertBar();
    void MoveLeft(BOOL* pChanged);
    void MoveRight(BOOL* pChanged);
    void MoveUp(BOOL* pChanged);
    void MoveDown(BOOL* pChanged);
    void MoveHome(BOOL* pChanged);
    void MoveEnd(BOOL* pChanged);
    void StepForward(BOOL* pChanged);
    void StepBackward(BOOL* pChanged);
    void WordLeft();
    void WordRight();
    void MoveToLineEnd();
    void MoveCaretToPoint(int x, int y);
    void FollowCaretV(UINT nKey, BOOL* pChanged);
    void FollowCaretH(BOOL* pChanged);
    void PageToCaretH();
    void InvalidateLines(int nFrom, int nTo);
    // The view moved by nRows rows (down > 0): the rows still in it keep their pixels, moved with
    // them, and the rows it uncovered wait for the paint, or join the rows a key holds. FALSE
    // where the whole window must be drawn again (a picture behind the text, a move of a page or
    // more, a window not shown).
    BOOL ScrollRows(int nRows);
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    void ScrollVert(UINT nCode);
    void OnHorzScrolled(UINT nCode);

    // ---- letter forms ---------------------------------------------------------------------------
    void GetLetterContext(BYTE chKey, BYTE* pPrev3, BYTE* pPrev2, BYTE* pPrev1, BYTE* pKey,
                          BYTE* pNext);
    void SelectLetterForms(BYTE chPrev3, BYTE* pPrev2, BYTE* pPrev1, BYTE* pKey, BYTE* pNext);
    void LoadLetterTables();

    // ---- painting and input ---------------------------------------------------------------------
    void PageDown(BOOL* pRepaint);
    void PageUp(BOOL* pRepaint);
    void DrawLineLTR(CDC* pDC, int nLine, int* pPos);
    void DrawLineRTL(CDC* pDC, int nLine, int* pPos);
    // The rows rc touches, as the paint draws them; FALSE without a text.
    BOOL DrawRows(CDC* pDC, const RECT& rc);
    // The rows a key changed, drawn by the key itself: what its paint would have drawn.
    void DrawRowsNow(const CRect& rc);
    void ReleaseKeysDC();

    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg int  OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    // ---- state (the frame writes the items' saved state straight into these) ----------------
    BOOL          bOwnBuffer;
    BOOL          bChanged;
    BOOL          bLButtonDown;
    BOOL          bDragMove;
    BOOL          bSingleLine;
    BOOL          bLeftToRight;
    BOOL          bFocused;
    BOOL          bOwnFontManager;
    BOOL          bHasScope;
    BOOL          bSetEndLineChar;
    BOOL          bScrollTimer;
    BOOL          bWordWrap;
    BYTE          chLastPrevLeter;
    CArray<CWnd*, CWnd*> aInformWnd;
    CCColor       clrBG;
    CCColor       clrFG;
    CCColor       clrSelBG;
    CCColor       clrSelFG;
    CCConvert     oConvert;
    CCEditorCaret osCaret;
    int           nKeyboardType;
    CCFontManager* pFontManager;
    CCImage*      pBGImage;
    int           nLanguage;
    int           nScrollDir;   // drag auto-scroll: 0 left, 1 below, 2 above, 4 right, 3 none
    CRect         rcAvoid;
    CCSuperScrollBar* pHorzBar;
    CCSuperScrollBar* pVertBar;
    CCTabEditWin* pTabEditWin;
    CCTabEditor*  pTabEditor;
    BYTE          achKeyMap[95];
    BYTE          achOpenForms[27];
    BYTE          achEndForms[27];
    BYTE          achJoinedForms[12];
    BYTE          achFreeForms[13];
    BYTE          achJoiners[30];
    CPoint        ptBGOffset;
    CSize         szClient;
    HCURSOR       hCursor;
    int           anCharWidth[256];
    int           nBufSize;
    int           nBufLen;
    int           nBufferScope;
    int           nFont;
    int           nLineHeight;
    int           nLastKey;
    int           nPageLines;
    int           nLineCount;
    int           nStartLine;
    int           nStartSelPtr;
    int           nEndSelPtr;
    char*         lpBuffer;
    int           nDragCursor;
    // The DC the keys draw their rows with while the editor has the focus: taken by the first
    // and kept for those that follow, let go when the focus goes (and so with the window).
    CDC           dcKeys;

    // Typing moves no text: the bytes before nGapAt stand at their offsets in lpBuffer, the
    // bytes from nGapAt on at the end of the block, the block's spare room (nBufSize - nBufLen)
    // lying between them where the text was last edited. kFlat (or any offset past the text):
    // no gap, the text and its NUL at the block's start, as the items, files and copies take it.
    enum { kFlat = 0x7FFFFFFF };
    int           nGapAt;
    // The byte at offset i of the text (its NUL at nBufLen - 1).
    BYTE At(int i) const { return (BYTE)lpBuffer[i < nGapAt ? i : i + nBufSize - nBufLen]; }
    // Closes the gap: the text flat at the block's start with its NUL. Every reader of lpBuffer
    // outside the editor calls this first (the frame does when it gives an item its block).
    char* Flat();

    // The lines the editor knows without scanning are forgotten: the text or its layout changed
    // as a whole (a new block, another font, width or wrapping).
    void ForgetLines();

protected:
    CCEditorItemData* GetItem() const;
    // A change of the byte at nAt: what is known of the lines before it stays.
    // A change at nAt; nShift: the bytes from nAt on moved by it (bytes put in or taken out
    // there), kUnknownShift: the change's extent is not told.
    enum { kUnknownShift = -0x7FFFFFFF };
    void TextEdited(int nAt, int nShift = 0);
    // Lines of the paragraphs that hold the bytes nFrom..nTo; with pStarts, their starts and
    // after them where the last one ends.
    int  ParagraphLines(int nFrom, int nTo, std::vector<int>* pStarts = NULL);
    // Brackets an edit of the bytes nFrom..nTo that leaves them nFrom..nTo + nDelta: the line
    // count follows by the edited paragraphs alone.
    void BeginEdit(int nFrom, int nTo);
    void EndEdit(int nDelta);
    // The edit in progress leaves the line that ends at line start nStart as it is.
    BOOL EditKeepsLineBefore(int nStart) const;
    // Lines from line start nFrom until one starts at nStop or later (nStop past the text: all).
    int  LinesBetween(int nFrom, int nStop);
    // Once the caret is found again after an edit: only the lines it changed are repainted, when
    // its paragraphs kept their number of lines. FALSE, nothing done, when that is not known.
    BOOL InvalidateEditedLines();
    void PutByte(int nAt, BYTE by);
    CCFontManager*  GetFontSource() const;
    void SetFontInfo(int n);
    // Shared by the key handler, the drag and the timers.
    void CaretMoved(const CCEditorCaret& prev);
    // The wrapped-line scan of one line from nStart: the offset of the line's break (the first
    // byte of the next line's content or its line end) and the offset where the next line
    // starts. Without wrap the line ends at its LF. anWidths: the letters' widths as ScanWidths
    // gives them, for a scan of many lines.
    int  ScanLine(int nStart, int* pNext, const int* anWidths = NULL);
    void ScanWidths(int anWidths[256]) const;
    void CommonTail(int nOldPtr, int nOldLine, BOOL bFollowV);
    void TouchChanged();
    void ClearSelection();
    BOOL RemoveBytes(int nAt, int n);
    BOOL InsertBytes(int nAt, const char* p, int n);
    // The gap moved to offset nAt: only the bytes between the old and the new place move.
    void MoveGap(int nAt);
    // n bytes of the text from offset nFrom copied out, across the gap.
    void CopyText(int nFrom, int n, char* pDst) const;
    // The first LF at an offset in nFrom..nTo - 1, or -1.
    int  FindLineFeed(int nFrom, int nTo) const;
    // TypeChar with the caret hidden; FALSE when the key did nothing (no event follows).
    BOOL TypeCharHeld(UINT ch);
    void InsertLetter(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext);
    void InsertLetterLatin(BYTE chPrev1, BYTE chKey, BYTE chNext);
    void InsertNewLine(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext);
    BOOL DeleteBack(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext);
    BOOL DeleteForward(BYTE chPrev3, BYTE chPrev2, BYTE chPrev1, BYTE chKey, BYTE chNext);
    void SkipRun();
    void EndWordAtCaret();
    BOOL IsSignInsideLatinRun(int nPtr) const;
    BOOL InsertPlain(const char* lpszText);
    void AvoidRect();
    BOOL MoveSelectionTo(int nDrop, int nRow);
    // The text saved to a file, the editor left as it is.
    BOOL WriteText(const char* lpszPath, int nCode, BOOL bReverse);

    // The caret this window made and where it put it (kind 0: none, 1 solid, 2 gray): one of
    // the same shape still at its place is moved, not made again.
    int    nCaretKind = 0;
    int    nCaretHeight = 0;
    CPoint ptCaret;
    // A key hid the caret while it changed the text: the paint it asked for shows it again.
    BOOL   bCaretHeld = FALSE;
    // A key that changes one band of rows and nothing else of the window draws those rows
    // itself, without an update region and a paint: while bRowHeld, the rows it asked for (empty
    // while none).
    BOOL   bRowHeld = FALSE;
    CRect  rcHeld;
    // The first line the window's pixels show while a key holds its rows: the view's top when
    // the key began, or where the rows were moved to (ScrollRows).
    int    nHeldTop = 0;
    int  nWheelDelta;     // partial wheel notches not yet scrolled
    BOOL bRepaint;        // a change asked for a repaint of the whole window

    // A paragraph start with its line number, right for the text and layout as they are; the
    // lines near the caret and the view are found from it instead of from the top.
    BOOL bAnchor;
    int  nAnchorLine;
    int  nAnchorPtr;
    // The line count, kept by edits that know how many lines they changed.
    BOOL bCountKnown;
    int  nKnownCount;
    // An edit in progress: its span and the lines the span had.
    BOOL bInEdit;
    int  nEditFrom;
    int  nEditTo;
    int  nEditLines;
    // The bytes the edit really changed, at their places after it (nTouchTo < 0: none yet;
    // !bTouchKnown: not followed, the span stands for them).
    BOOL bTouchKnown = FALSE;
    int  nTouchFrom = -1;
    int  nTouchTo = -1;
    // The edit re-wraps from aEditStarts[0] only (bEditWindow), its old lines kept to the text's
    // end (bEditToEnd) or to a few past the edit.
    BOOL bEditWindow;
    BOOL bEditToEnd;
    // The edited paragraphs' line starts before and after the edit, and which of their lines
    // changed (bEditRows: known, nEditFirst > nEditLast: none, nEditLast INT_MAX: all from
    // nEditFirst on, the lines after them moved).
    std::vector<int> aEditStarts, aEditedStarts;
    BOOL bEditRows;
    // aEditedStarts are the lines from the anchor as the text stands (no change since the edit).
    BOOL bEditedNow = FALSE;
    int  nEditFirst;
    int  nEditLast;
    // nEditFirst and nEditLast over the first nLines lines of both.
    void FindEditedRows(int nLines, int nDelta);
};
