// ccsedit.cpp - the single-line text-entry engine: layout from the caret anchor, selection,
// replacement with the limit and one level of undo, the clipboard, painting and the keyboard
// with the letter forms of the right-to-left languages.
#include "ccsedit.h"
#include "ccconvrt.h"
#include "ccfarsi.h"
#include "ccutils.h"
#include "zelk_tables.h"
#include <crtdbg.h>
#include <memory>
#include <string.h>

namespace {

// Edits one line of text held in display order, so right-to-left text is stored with its reading
// end at index 0. Layout rests on one anchor, the caret's index and its x; other positions are
// measured from it. Edits set nSelStart and nSelEnd and then call ReplaceSelText, which applies
// the limit, records undo, moves the anchor and redraws. Movement and deletion mostly arrive as
// key-down messages and characters as WM_CHAR, where ShapeKey may also rewrite the neighbouring
// letters. Releasing a key tells the listeners if the text differs from the last reported one.
const DWORD kEngineStyle = 0x50010284;     // WS_CHILD | WS_VISIBLE | WS_TABSTOP and 0x284
const DWORD kShowSelStyle = 0x100;         // set while the selection is not hidden
const COLORREF kSelBack = 0x710000;
const COLORREF kSelText = 0xFFFFFF;
const int kDragStep = 10;                  // characters per mouse message beyond an edge

BOOL IsDown(int nVirtKey)
{
    // The high bit of the key state means the key is down, which makes the returned SHORT
    // negative.
    return GetKeyState(nVirtKey) < 0;
}

BOOL IsRightToLeft(int nKeyboardLang)
{
    return nKeyboardLang == 1 || nKeyboardLang == 2;
}

// The glyph codes of the digits, written left to right inside right-to-left text.
BOOL IsDigitGlyph(BYTE by)
{
    return by >= 0x0F && by <= 0x1C;
}

// Marks that stand on the letter before them: the shaping step looks past them.
BOOL IsSkipCode(BYTE by)
{
    return by == 0xBF || (by >= 0xC2 && by <= 0xDE);
}

} // namespace

// The window is of a class registered by the program, not the system's edit class, so the edit
// messages sent to it have to be answered here.
BEGIN_MESSAGE_MAP(CCSuperEdit, CWnd)
    ON_WM_CHAR()
    ON_MESSAGE(WM_CLEAR, OnClear)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(EM_LIMITTEXT, OnLimitText)
    ON_MESSAGE(EM_LINELENGTH, OnLineLength)
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(EM_REPLACESEL, OnReplaceSel)
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_SYSKEYDOWN()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CCSuperEdit::CCSuperEdit(CFont* pFontSource, int nMaxLen, int nEncoding, int nKeyboard,
                         BOOL bRead, BOOL bHide)
    : bHideSel(bHide), bChanged(FALSE), bReadOnly(bRead), bNoFocus(TRUE), bRightAlign(FALSE),
      bCaretAtStart(FALSE), nTextEncoding(nEncoding), clrBack(clrWhite), clrText(clrBlack),
      nKeyboardLang(nKeyboard), pFont(pFontSource), dwStyle(0), nCaretX(0), nCaretPos(0),
      nUndoStart(0), nUndoEnd(0), nSelEnd(0), nSelStart(0), nMaxLength(nMaxLen < 1 ? 200 : nMaxLen),
      nInformCount(0), lpszLastText(NULL), lpszRevText(NULL), lpszWork(NULL), chPassword(0),
      nID(0), nLimit(-1), nAveWidth(0)
{
    _ASSERTE(!(nEncoding == 1 && nKeyboard == 0));
    arInformData.SetSize(3);
    for (int i = 0; i < 3; i++) {
        CCInformData none = {NULL, 0};
        arInformData[i] = none;
    }
    brBack.CreateSolidBrush(clrBack);
    AllocBuffers();
}

CCSuperEdit::~CCSuperEdit()
{
    // The window goes before the buffers: a focused engine still tells its listeners of the lost
    // focus while being destroyed, and a listener may call GetText, which writes to those buffers.
    DestroyWindow();
    FreeBuffers();
}

void CCSuperEdit::AllocBuffers()
{
    // nMaxLength counts the terminating zero, so the longest text that fits is nMaxLength - 1
    // characters.
    lpszLastText = new char[nMaxLength];
    lpszRevText = new char[nMaxLength + 2];
    lpszWork = new char[nMaxLength];
    lpszLastText[0] = lpszRevText[0] = lpszWork[0] = 0;
}

void CCSuperEdit::FreeBuffers()
{
    delete[] lpszLastText;
    delete[] lpszRevText;
    delete[] lpszWork;
    lpszLastText = lpszRevText = lpszWork = NULL;
}

BOOL CCSuperEdit::Create(DWORD dwStyleNew, const RECT& rect, CWnd* pParent, UINT nIDNew)
{
    // Without CS_DBLCLKS the window would get no double-click message and OnLButtonDblClk would
    // not run.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_IBEAM));
    // The style and the id are kept so that Recreate can make the same window again.
    dwStyle = dwStyleNew;
    nID = (int)nIDNew;
    DWORD dwCreate = dwStyleNew | kEngineStyle;
    if (!bHideSel)
        dwCreate |= kShowSelStyle;
    BOOL bOk = CWnd::Create(lpszClass, "CCSuperEdit", dwCreate, rect, pParent, nIDNew);
    // OnCreate has already run inside CWnd::Create and laid the text out with the earlier
    // alignment, so the side and the anchor are set anew here.
    bRightAlign = bCaretAtStart = IsRightToLeft(nKeyboardLang);
    // The caret starts at the edge the text is laid from: a window made again for another
    // keyboard must not keep the other side's place (a left-to-right text would start in the
    // middle).
    nCaretPos = bRightAlign ? strText.GetLength() : 0;
    nCaretX = bRightAlign ? rect.right - rect.left : 0;
    SetReadOnly(bReadOnly);
    if (bOk)
        BringWindowToTop();
    return bOk;
}

void CCSuperEdit::Recreate()
{
    if (!m_hWnd)
        return;
    CWnd* pParent = GetParent();
    // The window rectangle is in screen coordinates, while Create expects the parent's client
    // coordinates. The text lives in the object, not in the window, so it outlasts the change.
    CRect rc;
    GetWindowRect(&rc);
    if (pParent)
        pParent->ScreenToClient(&rc);
    DestroyWindow();
    Create(dwStyle, rc, pParent, (UINT)nID);
}

void CCSuperEdit::AddInformWnd(CWnd* pTarget, WORD nMask)
{
    // A fourth listener is appended rather than written past the three entries.
    AddListener(arInformData, nInformCount, pTarget, nMask);
}

// The codes are separate bits: 1 for the text, 2 and 4 for the left button down and up, 8 and 16
// for the right one, 32 and 64 for focus gained and lost.
void CCSuperEdit::Inform(WORD nCode)
{
    SendToMasked(arInformData, nInformCount, CCM_SUPEREDITEVENT, nCode, (LPARAM)this);
}

// ---- layout -------------------------------------------------------------------------------

// The text's font, selected into a client DC of the engine for as long as the object lives.
class CCSuperEdit::Measure {
public:
    explicit Measure(CCSuperEdit* pEdit) : dc(pEdit)
    {
        pOld = pEdit->fntEdit.GetSafeHandle() ? dc.SelectObject(&pEdit->fntEdit) : NULL;
    }
    ~Measure()
    {
        // This body runs before the dc member is destroyed, so the font leaves the DC while the DC
        // still exists.
        if (pOld)
            dc.SelectObject(pOld);
    }
    CClientDC dc;
    CFont*    pOld;
};

// Width of the characters from nFrom up to but not including nTo; an empty range or a missing
// window gives 0. Callers that measure several times pass one Measure, which saves opening a DC
// for each call.
int CCSuperEdit::TextWidth(int nFrom, int nTo, Measure* pMeasure)
{
    if (nTo <= nFrom || !m_hWnd)
        return 0;
    std::unique_ptr<Measure> own;
    if (!pMeasure) {
        own.reset(new Measure(this));
        pMeasure = own.get();
    }
    CSize sz;
    if (chPassword) {
        // A masked field is measured by its mask characters, because those are what OnPaint draws.
        CString s(chPassword, nTo - nFrom);
        sz = pMeasure->dc.GetTextExtent(s, s.GetLength());
    } else if (strRuns.IsEmpty()) {
        sz = pMeasure->dc.GetTextExtent((LPCSTR)strText + nFrom, nTo - nFrom);
    } else {
        // Each run in its font.
        for (int i = nFrom; i < nTo;) {
            int nEnd = RunEnd(i, nTo);
            CFont* pOld = InRun(i) && fntRun.GetSafeHandle() ? pMeasure->dc.SelectObject(&fntRun) : NULL;
            sz.cx += pMeasure->dc.GetTextExtent((LPCSTR)strText + i, nEnd - i).cx;
            if (pOld)
                pMeasure->dc.SelectObject(pOld);
            i = nEnd;
        }
    }
    return sz.cx;
}

// Finds the end of the stretch that starts at nFrom and has one font. For nFrom < nTo the result
// is at least nFrom + 1, so the loops that step from run to run always advance.
int CCSuperEdit::RunEnd(int nFrom, int nTo) const
{
    int i = nFrom;
    while (i < nTo && InRun(i) == InRun(nFrom))
        i++;
    return i;
}

void CCSuperEdit::SetRuns(CFont* pRunFont, LPCSTR lpszRuns)
{
    fntRun.DeleteObject();
    strRuns.Empty();
    // The marks go one to a character, so a string of another length is refused and the text stays
    // in the field's font alone.
    if (pRunFont && lpszRuns && *lpszRuns && (int)strlen(lpszRuns) == strText.GetLength()) {
        LOGFONT lf;
        pRunFont->GetLogFont(&lf);
        fntRun.CreateFontIndirect(&lf);
        strRuns = lpszRuns;
    }
    // The caret's place under the new widths.
    MoveCaret(nCaretPos);
    Redraw(TRUE);
}

// With the caret at index 4 and x = 50, index 2 lies at 50 less the width of characters 2 and 3,
// and index 6 at 50 plus the width of characters 4 and 5. Results may lie outside the client area
// when the text is scrolled.
int CCSuperEdit::PosX(int i, Measure* pMeasure)
{
    if (i < nCaretPos)
        return nCaretX - TextWidth(i, nCaretPos, pMeasure);
    return nCaretX + TextWidth(nCaretPos, i, pMeasure);
}

void CCSuperEdit::MoveCaret(int i)
{
    if (!m_hWnd) {
        nCaretPos = i;
        return;
    }
    Measure m(this);
    // The new x is measured from the old anchor, so it must be taken before nCaretPos changes.
    // Done this way the text stays still while the caret moves over it.
    nCaretX = PosX(i, &m);
    nCaretPos = i;
    CRect rc;
    GetClientRect(&rc);
    int nW = rc.Width();
    // The average width is cached until SetFont clears it; the fallback of 1 keeps the division
    // below from dividing by zero.
    if (nAveWidth <= 0) {
        TEXTMETRIC tm;
        nAveWidth = m.dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    }
    // A third of the field in whole average characters: 200 pixels at 7 each gives 28 characters,
    // a third of that is 9, so 63 pixels.
    int nThird = ((nW / nAveWidth) / 3) * nAveWidth;
    // A caret beyond an edge is pulled back inside, which scrolls the text because everything is
    // measured from it. Up to a third of the field then shows what lies past the caret, or less
    // when less text remains.
    if (nCaretX > nW)
        nCaretX = nW - min(TextWidth(i, strText.GetLength(), &m), nThird);
    else if (nCaretX < 0)
        nCaretX = min(TextWidth(0, i, &m), nThird);
}

// The text laid out again from the edge it is laid from (the left, or the right in right-to-left
// layout), the caret kept at its index. Called whenever the widths change: the anchor's x was
// measured with the old ones, and kept, it would carry the text of one font, or one field of a
// pooled edit, into the next (a short left-to-right text drawn away from the left edge).
void CCSuperEdit::LayFromEdge()
{
    int nOld = nCaretPos;
    if (!bRightAlign) {
        nCaretPos = 0;
        nCaretX = 0;
    } else {
        CRect rc(0, 0, 0, 0);
        if (m_hWnd)
            GetClientRect(&rc);
        nCaretPos = strText.GetLength();
        nCaretX = rc.Width();
    }
    MoveCaret(nOld);
}

// Returns a boundary between characters, from 0 to the length, or -1 when x is outside the client
// area. An empty text gives 0 for any x.
int CCSuperEdit::CharFromPos(int x)
{
    int nLen = strText.GetLength();
    if (nLen == 0)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    if (x < 0 || x > rc.Width())
        return -1;
    if (x == nCaretX)
        return nCaretPos;
    int i = nCaretPos, nPrev = nCaretPos;
    if (x > nCaretX) {
        // Walks away from the caret with nPrev one boundary behind. With boundaries at 50, 58 and
        // 66 and x = 63 it stops with i at 66 and nPrev at 58; the distances 3 and 5 then choose
        // i.
        while (PosX(i) < x && i < nLen)
            nPrev = i++;
    } else {
        while (PosX(i) > x && i > 0)
            nPrev = i--;
    }
    // The nearer of the last two boundaries; on a tie the one on the caret's side.
    int dLast = abs(PosX(i) - x), dPrev = abs(PosX(nPrev) - x);
    return dLast < dPrev ? i : nPrev;
}

void CCSuperEdit::Redraw(BOOL bErase)
{
    if (!m_hWnd)
        return;
    // Erasing is for changes that may leave old pixels beside the text, such as a new font or a
    // shorter line. Otherwise the text is drawn over itself on an opaque background, which
    // flickers less.
    if (bErase) {
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    // RDW_UPDATENOW paints before the call returns, so the caret is off the screen while OnPaint
    // draws through its client DC.
    HideCaret();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ShowCaret();
}

// ---- replacing and selecting ----------------------------------------------------------------

void CCSuperEdit::ReplaceSelText(CString s)
{
    int nLen = strText.GetLength();
    CString strDel = strText.Mid(nSelStart, nSelEnd - nSelStart);
    // A limit of -1 becomes the largest unsigned value and so means no limit. An empty replacement
    // skips the test, so deleting works even in a text that is too long.
    if ((unsigned)(nLen + s.GetLength() + nSelStart - nSelEnd) > (unsigned)nLimit && !s.IsEmpty()) {
        int nKeep = nLimit - nLen;
        s = nKeep > 0 ? s.Left(nKeep) : CString();
        if (s.IsEmpty())
            return;
    }
    int nAfter = nSelStart + s.GetLength();
    BOOL bSelection = nSelEnd > nSelStart;
    if (bSelection) {
        // Deletions that touch the last one are gathered into one undo step. An insertion in the
        // undo range, or a deletion elsewhere, starts a new step.
        if (nUndoEnd > nUndoStart || (nUndoStart != nSelStart && nUndoStart != nSelEnd)) {
            nUndoStart = nUndoEnd = nSelStart;
            strUndo.Empty();
        }
        // Repeated forward deletes keep the same start, so the text is appended. Backspacing over
        // "bc" removes "c" first and then "b", whose end is the old start, so "b" goes in front
        // and strUndo holds "bc".
        if (nUndoStart == nSelStart)
            strUndo += strDel;
        else
            strUndo = strDel + strUndo;
        nUndoStart = nUndoEnd = nSelStart;
    }
    if (!s.IsEmpty()) {
        // Typing on at the end of the undo range lengthens it; an insertion elsewhere begins a new
        // range. When text has just been replaced, the range starts here already and strUndo keeps
        // what was removed.
        if (nUndoEnd != nSelStart) {
            nUndoStart = nUndoEnd = nSelStart;
            strUndo.Empty();
        }
        nUndoEnd = nAfter;
    }
    // The anchor moves to the start of the change while the old text can still be measured. What
    // stands before that index keeps its place, and its x stays valid after the edit.
    MoveCaret(nSelStart);
    strText.Delete(nSelStart, nSelEnd - nSelStart);
    strText.Insert(nSelStart, s);
    // Runs belong to the text they were given for.
    strRuns.Empty();
    BOOL bErase = FALSE;
    if (m_hWnd) {
        CRect rc;
        GetClientRect(&rc);
        int nEnd = strText.GetLength();
        Measure m(this);
        // There is free room at one side of the field. Right-aligned text is then anchored again
        // with its end on the right edge, and the MoveCaret below measures back from there.
        if (PosX(nEnd, &m) < rc.Width() || PosX(0, &m) > 0) {
            bErase = bSelection;
            if (bRightAlign) {
                nCaretPos = nEnd;
                nCaretX = rc.Width();
            }
        }
    }
    nSelStart = nSelEnd = nAfter;
    MoveCaret(nAfter);
    Redraw(bErase);
}

void CCSuperEdit::ResetText(const CString& s)
{
    // Selecting everything first sends the new text through the same limit and undo as typing.
    nSelStart = 0;
    nSelEnd = strText.GetLength();
    ReplaceSelText(s);
    // Index 0 is the left end of the line, where right-to-left text is continued.
    if (bCaretAtStart) {
        nSelStart = nSelEnd = 0;
        MoveCaret(0);
        Redraw(FALSE);
    }
}

// Indexes beyond the text are cut to its length and a reversed pair is swapped. A start of -1 puts
// an empty selection at the end, and a negative end means up to the end: in a text of 10, (2, -1)
// selects 2 to 10 and (7, 3) selects 3 to 7.
void CCSuperEdit::SetSelRange(int nStart, int nEnd, BOOL bFlag)
{
    int nLen = strText.GetLength();
    nStart = min(nStart, nLen);
    nEnd = min(nEnd, nLen);
    if (nStart == -1) {
        nSelStart = nSelEnd = nLen;
    } else if (nStart < -1) {
        nSelStart = nEnd >= 0 ? nEnd : nLen;
        nSelEnd = nLen;
    } else if (nEnd >= 0) {
        nSelStart = min(nStart, nEnd);
        nSelEnd = max(nStart, nEnd);
    } else {
        nSelStart = nStart;
        nSelEnd = nLen;
    }
    // bFlag asks for the caret at the opposite end from the usual one, which is the end of the
    // selection, or its start when bCaretAtStart is set.
    BOOL bAtStart = bCaretAtStart ? !bFlag : bFlag;
    MoveCaret(bAtStart ? nSelStart : nSelEnd);
    Redraw(FALSE);
}

void CCSuperEdit::SetSel(DWORD dwRange, BOOL bFlag)
{
    // The words are unsigned, so an end of -1 arrives as 65535 and is cut to the text's length,
    // which still selects up to the end.
    SetSelRange((int)LOWORD(dwRange), (int)HIWORD(dwRange), bFlag);
}

// The edge away from the caret stays and the other goes to t. With 3 to 6 selected and the caret
// at 6, t = 1 gives 1 to 3. Call it before MoveCaret, since the old caret index tells which edge
// moves.
void CCSuperEdit::ExtendSel(int t)
{
    if (nCaretPos == nSelStart) {
        int nFixed = nSelEnd;
        nSelStart = min(nFixed, t);
        nSelEnd = max(nFixed, t);
    } else {
        int nFixed = nSelStart;
        nSelStart = min(nFixed, t);
        nSelEnd = max(nFixed, t);
    }
}

void CCSuperEdit::ReplaceSel(LPCSTR lpsz, BOOL bCaretBack)
{
    SendMessage(EM_REPLACESEL, 0, (LPARAM)lpsz);
    // lpsz is measured here as well, so it must not be null when bCaretBack is set.
    if (bCaretBack) {
        int nAt = max(nSelStart - (int)strlen(lpsz), 0);
        nSelStart = nSelEnd = nAt;
        MoveCaret(nAt);
        Redraw(FALSE);
    }
}

LRESULT CCSuperEdit::OnReplaceSel(WPARAM, LPARAM lParam)
{
    ReplaceSelText(lParam ? CString((LPCSTR)lParam) : CString());
    return 0;
}

LRESULT CCSuperEdit::OnClear(WPARAM, LPARAM)
{
    ReplaceSelText(CString());
    return 0;
}

LRESULT CCSuperEdit::OnLimitText(WPARAM wParam, LPARAM)
{
    int n = (int)wParam;
    // A value below 1 lifts the limit. A text already longer than the new limit is cut at once and
    // keeps its first characters in display order.
    nLimit = n < 1 ? -1 : n;
    CString s = strText;
    if ((unsigned)s.GetLength() > (unsigned)nLimit)
        s = s.Left(nLimit);
    ResetText(s);
    return 1;
}

LRESULT CCSuperEdit::OnLineLength(WPARAM, LPARAM)
{
    return strText.GetLength();
}

// ---- text -----------------------------------------------------------------------------------

void CCSuperEdit::SetText(LPCSTR lpsz, BOOL bNotify)
{
    CString s(lpsz ? lpsz : "");
    // Leaves room for the terminating zero in the buffers that GetText and OnKeyUp copy the text
    // to.
    if (s.GetLength() > nMaxLength - 1)
        s = s.Left(nMaxLength - 1);
    // With the last reported text cleared, the next key press and release reports a non-empty text
    // even if the key changed nothing.
    lpszLastText[0] = 0;
    ResetText(s);
    if (bNotify)
        Inform(1);
}

// The result points into a buffer of the engine: the next call overwrites it and SetMaxLength
// frees it. bReverse has an effect for the right-to-left keyboards alone, turning display order
// into reading order.
LPSTR CCSuperEdit::GetText(BOOL bReverse)
{
    int nMax = nMaxLength > 0 ? nMaxLength : 200;
    lstrcpyn(lpszWork, strText, nMax);
    if (!bReverse || !IsRightToLeft(nKeyboardLang))
        return lpszWork;
    int n = (int)strlen(lpszWork);
    for (int i = 0; i < n; i++)
        lpszRevText[i] = lpszWork[n - 1 - i];
    lpszRevText[n] = 0;
    return lpszRevText;
}

// Reversing twice gives the same text back, so Copy uses this to leave display order and Paste to
// return to it.
CString CCSuperEdit::ReadingOrder(const CString& s) const
{
    if (!IsRightToLeft(nKeyboardLang))
        return s;
    CString r = s;
    r.MakeReverse();
    return r;
}

int CCSuperEdit::CopyText(LPSTR lpBuf, int n)
{
    if (n <= 0)
        return 0;
    // lstrcpyn counts the terminating zero, so lpBuf must hold n + 1 bytes for n characters.
    lstrcpyn(lpBuf, strText, n + 1);
    return (int)strlen(lpBuf);
}

int CCSuperEdit::GetLine(int, LPSTR lpBuf, int n)
{
    return CopyText(lpBuf, n);
}

int CCSuperEdit::GetTextRange(LPSTR lpBuf, int nFrom, int nTo)
{
    int nLen = strText.GetLength();
    // Both ends are brought inside the text and into order: in a text of 5, the range 3 to 9 gives
    // 2 characters. lpBuf needs one byte more than the characters copied.
    nFrom = max(0, min(nFrom, nLen));
    nTo = max(nFrom, min(nTo, nLen));
    memcpy(lpBuf, (LPCSTR)strText + nFrom, nTo - nFrom);
    lpBuf[nTo - nFrom] = 0;
    return nTo - nFrom;
}

int CCSuperEdit::LineLength()
{
    return (int)SendMessage(EM_LINELENGTH);
}

void CCSuperEdit::SetMaxLength(int n)
{
    if (n < 1)
        n = 200;
    FreeBuffers();
    nMaxLength = n;
    AllocBuffers();
    // A live window cuts its text to the new limit at once; without a window just the limit is
    // stored.
    if (m_hWnd)
        SendMessage(EM_LIMITTEXT, n - 1);
    else
        nLimit = n - 1;
}

// ---- settings -------------------------------------------------------------------------------

void CCSuperEdit::SetColors(COLORREF clrBackNew, COLORREF clrTextNew)
{
    clrBack = CCColor(clrBackNew);
    clrText = CCColor(clrTextNew);
    // The old brush has to be released before a new one is attached to the same object. Nothing is
    // redrawn here, so the colours show at the next painting.
    brBack.DeleteObject();
    brBack.CreateSolidBrush(clrBack);
}

void CCSuperEdit::SetFont(CFont* pFontNew, BOOL bRedraw)
{
    // The pointer itself is kept and read again in OnCreate, so the caller's font must still exist
    // whenever the window is made anew. Drawing uses the copy made below.
    pFont = pFontNew;
    if (!pFont)
        return;
    LOGFONT lf;
    pFont->GetLogFont(&lf);
    fntEdit.DeleteObject();
    fntEdit.CreateFontIndirect(&lf);
    nAveWidth = 0;
    LayFromEdge();
    if (bRedraw && m_hWnd)
        Redraw(TRUE);
}

void CCSuperEdit::SetKeyboardLanguage(int n)
{
    if (n == nKeyboardLang)
        return;
    // Just a change of direction needs a new window, which lays the text from the other side.
    // Going from 1 to 2, or from 0 to 3, merely changes how keys are handled.
    BOOL bTurn = IsRightToLeft(n) != IsRightToLeft(nKeyboardLang);
    nKeyboardLang = n;
    if (bTurn)
        Recreate();
}

void CCSuperEdit::SetPasswordChar(char ch)
{
    if (ch == chPassword)
        return;
    chPassword = ch;
    LayFromEdge();
}

void CCSuperEdit::SetHideSelection(BOOL b)
{
    if (b == bHideSel)
        return;
    bHideSel = b;
    // Create works from the stored style, so the bit is changed here before the window is made
    // again.
    if (b)
        dwStyle &= ~kShowSelStyle;
    else
        dwStyle |= kShowSelStyle;
    Recreate();
}

void CCSuperEdit::SetRightAlign(BOOL b)
{
    // This changes the side the text is laid from, not bCaretAtStart. Create sets the side from
    // the keyboard language, so a window made again loses this choice.
    bRightAlign = b;
    LayFromEdge();
    Redraw(TRUE);
}

// ---- clipboard ------------------------------------------------------------------------------

void CCSuperEdit::Copy()
{
    if (nSelEnd <= nSelStart)
        return;
    CString s = ReadingOrder(strText.Mid(nSelStart, nSelEnd - nSelStart));
    if (nTextEncoding == 1) {
        // Code 76 writes at most a few bytes per glyph.
        CString strConv;
        int nSize = s.GetLength() * 8 + 16;
        g_Convert.Convert(s, strConv.GetBuffer(nSize), 76, 0, 0, 0, nSize);
        // ReleaseBuffer sets the string's length from the terminating zero and must come before
        // the string is used again.
        strConv.ReleaseBuffer();
        s = strConv;
    }
    CString strOut;
    int nSize = s.GetLength() * 4 + 16;
    g_Convert.Convert(s, strOut.GetBuffer(nSize), 38, 1, 0, 0, nSize);
    strOut.ReleaseBuffer();
    CopyTextToClipboard(this, strOut);
}

void CCSuperEdit::Cut()
{
    if (nSelEnd > nSelStart) {
        Copy();
        ReplaceSel("", FALSE);
        return;
    }
    // With nothing selected the whole text is copied and nothing is removed. The selection is
    // widened just for Copy and put back without a redraw.
    int nOldStart = nSelStart, nOldEnd = nSelEnd;
    nSelStart = 0;
    nSelEnd = strText.GetLength();
    Copy();
    nSelStart = nOldStart;
    nSelEnd = nOldEnd;
}

void CCSuperEdit::Paste()
{
    char* psz = NULL;
    if (!PasteTextFromClipboard(this, &psz, nMaxLength - 1, nTextEncoding, FALSE) || !psz)
        return;
    CString s = ReadingOrder(CString(psz));
    // The clipboard routine hands over its buffer, which is freed here once the string has its own
    // copy.
    delete[] psz;
    s.TrimRight(' ');
    s.TrimLeft(' ');
    // A line end that closed the copied text, "\r\n", stands at the front as "\n\r" after the
    // reversal.
    if (s.GetLength() >= 2 && s[0] == '\n' && s[1] == '\r')
        s = s.Mid(2);
    ReplaceSel(s, TRUE);
}

BOOL CCSuperEdit::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+V is taken before the message is dispatched, so OnKeyDown does not paste a second time.
    // A read-only field swallows the key too.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'V' && IsDown(VK_CONTROL)) {
        if (!bReadOnly)
            Paste();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- keyboard -------------------------------------------------------------------------------

void CCSuperEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Marks that a key went down; the comparison with the last reported text waits for OnKeyUp.
    bChanged = TRUE;
    if (bReadOnly)
        return;
    BOOL bShift = IsDown(VK_SHIFT), bCtrl = IsDown(VK_CONTROL);
    if ((nChar == VK_INSERT && bShift) || (nChar == 'V' && bCtrl)) {
        Paste();
        return;
    }
    if ((nChar == VK_INSERT && bCtrl) || (nChar == 'C' && bCtrl)) {
        Copy();
        return;
    }
    if ((nChar == VK_DELETE && bShift) || (nChar == 'X' && bCtrl)) {
        Cut();
        return;
    }
    if (!IsRightToLeft(nKeyboardLang)) {
        switch (nChar) {
        case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_NEXT: case VK_END:
        case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_DELETE:
            // Backspace does nothing in HandleKey: in left-to-right text it is carried out when
            // its WM_CHAR reaches InsertChar.
            HandleKey(nChar);
            break;
        default:
            if (nChar >= '0' && nChar <= '9')
                HandleKey(nChar);
            break;
        }
        return;
    }
    int nLen = strText.GetLength();
    if (nChar == VK_BACK) {
        // Display order: the character before the caret in reading order stands on its right.
        if (nSelStart == nSelEnd && nCaretPos < nLen) {
            nSelStart = nCaretPos;
            nSelEnd = nCaretPos + 1;
        }
        ClearSel();
    } else if (nChar == VK_DELETE) {
        // Delete takes the character on the caret's left, the next one in reading order. Windows
        // sends no WM_CHAR for this key, so OnChar is called directly to let the letters around
        // the gap be shaped again where that applies.
        if (nSelStart == nSelEnd) {
            if (nCaretPos > 0) {
                nSelStart = nCaretPos - 1;
                nSelEnd = nCaretPos;
                ClearSel();
                OnChar(VK_BACK, 1, 0);
            }
        } else {
            ClearSel();
        }
    } else {
        HandleKey(nChar);
    }
}

void CCSuperEdit::HandleKey(UINT nChar)
{
    int nLen = strText.GetLength();
    BOOL bShift = IsDown(VK_SHIFT);
    int t = nCaretPos;
    switch (nChar) {
    // Indexes follow the display, so Left lowers the index and Right raises it for every keyboard
    // language.
    case VK_END:   t = nLen; break;
    case VK_HOME:  t = 0; break;
    case VK_LEFT:  t = max(nCaretPos - 1, 0); break;
    case VK_RIGHT: t = min(nCaretPos + 1, nLen); break;
    case VK_DELETE:
        if (nSelStart == nSelEnd) {
            // Ctrl+Delete removes up to the end of the line: with the caret at 3 in a text of 8,
            // characters 3 to 7 go.
            if (IsDown(VK_CONTROL)) {
                nSelStart = nCaretPos;
                nSelEnd = nLen;
            } else if (bShift) {
                nSelStart = max(nCaretPos - 1, 0);
                nSelEnd = nCaretPos;
            } else {
                nSelStart = nCaretPos;
                nSelEnd = min(nCaretPos + 1, nLen);
            }
        }
        if (nSelEnd > nSelStart)
            ReplaceSelText(CString());
        return;
    default:
        return;
    }
    BOOL bBack = nChar == VK_HOME || nChar == VK_LEFT;
    // The selection is extended before the caret moves, because ExtendSel needs the old caret
    // index. At the end of the line an unshifted key has nowhere to go and just drops the
    // selection.
    if ((bBack && nCaretPos > 0) || (!bBack && nCaretPos < nLen)) {
        if (bShift)
            ExtendSel(t);
        else
            nSelStart = nSelEnd = t;
        MoveCaret(t);
        Redraw(FALSE);
    } else if (nSelEnd > nSelStart && !bShift) {
        nSelStart = nSelEnd = nCaretPos;
        Redraw(FALSE);
    }
}

void CCSuperEdit::InsertChar(UINT nChar)
{
    if (bReadOnly)
        return;
    if (nChar == VK_BACK) {
        // Without a selection, the character before the caret is selected first, so that its
        // removal can be undone like any other.
        if (nSelStart == nSelEnd && nCaretPos > 0) {
            nSelStart = nCaretPos - 1;
            nSelEnd = nCaretPos;
        }
        if (nSelEnd > nSelStart)
            ReplaceSelText(CString());
        return;
    }
    if (!IsDown(VK_CONTROL))
        ReplaceSelText(CString((char)nChar, 1));
}

void CCSuperEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (bReadOnly || IsDown(VK_CONTROL))
        return;
    const char* pszDigits = g_Farsi.GetKeyState() == 3 ? "!@#$%^&*()" : "0123456789";
    // Zero is excluded because strchr would find it as the string's terminator.
    BOOL bDigit = nChar != 0 && nChar < 256 && strchr(pszDigits, (int)nChar) != NULL;
    if (nTextEncoding == 0) {
        if (bDigit || nKeyboardLang == 0) {
            InsertChar(nChar);
            return;
        }
        if (nKeyboardLang == 3) {
            if (nChar < 256 && nChar && strchr("%'$#\b.\x1b\t", (int)nChar))
                InsertChar(nChar);
            return;
        }
    }
    if (nKeyboardLang == 3) {
        if (nChar == VK_BACK) {
            ReplaceSelText(CString());
            InsertChar(VK_BACK);
        } else if (bDigit) {
            // Keyboard state 3 gives the digit keys their shifted symbols: each types the digit
            // of its key ('!' on key 1 ... ')' on key 0).
            int nDigit = nChar >= '0' && nChar <= '9' ? (int)nChar - '0'
                                                        : (int)(strchr(pszDigits, (int)nChar) - pszDigits + 1) % 10;
            ReplaceSelText(CString((char)EditTables::abyDigits[nDigit], 1));
        }
        return;
    }
    if (!IsRightToLeft(nKeyboardLang)) {
        InsertChar(nChar);
        return;
    }
    if (nChar == VK_BACK) {
        // OnKeyDown has already deleted the character in right-to-left text. Just encoding 1 with
        // keyboard 1 goes on, to have the remaining neighbours shaped again.
        if (!(nTextEncoding == 1 && nKeyboardLang == 1))
            return;
        Inform(1);
    } else if (nChar == VK_TAB) {
        InsertChar(nChar);
        return;
    }
    ShapeKey((BYTE)nChar);
}

// Replaces (or inserts) one code at i through the selection, so the limit and undo see it.
void CCSuperEdit::PutAt(int i, BYTE by, BOOL bInsert)
{
    nSelStart = i;
    // A replacement needs i to be an existing index. The caret ends up after the code written,
    // which is why ShapeKey puts it back after each call.
    nSelEnd = bInsert ? i : i + 1;
    ReplaceSelText(CString((char)by, 1));
}

void CCSuperEdit::ShapeKey(BYTE byKey)
{
    // The selection is removed first, because the neighbours are read from the text that remains.
    if (nSelEnd > nSelStart)
        ReplaceSelText(CString());
    int s = nCaretPos;
    int nLen = strText.GetLength();
    // Positions outside the text read as 0, so the shaping step needs no separate case for the
    // ends of the line.
    auto At = [&](int i) -> BYTE { return i >= 0 && i < nLen ? (BYTE)strText[i] : 0; };
    BYTE byAfterNext = At(s + 1);
    BYTE byNext = At(s) == 0xFF ? 0 : At(s);
    BYTE byPrev = At(s - 1);
    BOOL bShifted = FALSE;
    // When a mark stands at the caret, the letter behind it is shaped instead, and bShifted sends
    // the result back to s + 1.
    if (IsSkipCode(byNext)) {
        byNext = byAfterNext;
        bShifted = TRUE;
    }
    BYTE byExtra;
    // The shaping call may change the key and both neighbours through the pointers. A code left at
    // 0 is not written, and byExtra is one more code to insert.
    if (nTextEncoding == 0)
        byExtra = nKeyboardLang == 1 ? g_Farsi.ShapeOnKey(byAfterNext, &byNext, &byKey, &byPrev)
                                     : g_Farsi.ShapeOnKey2(byAfterNext, &byNext, &byKey, &byPrev);
    else
        byExtra = nKeyboardLang == 1 ? g_Farsi.ShapeOnKeyEx(byAfterNext, &byNext, &byKey, &byPrev)
                                     : g_Farsi.ShapeOnKeyEx2(byAfterNext, &byNext, &byKey, &byPrev);
    auto CaretTo = [&](int i) {
        nSelStart = nSelEnd = i;
        MoveCaret(i);
    };
    int nAt = bShifted ? s + 1 : s;
    // The right neighbour is written before the key goes in, since the insertion would push it one
    // place on. The left neighbour at s - 1 is not moved by it and can wait.
    if (byNext && nAt < strText.GetLength()) {
        PutAt(nAt, byNext, FALSE);
        CaretTo(s);
    }
    if (byKey) {
        PutAt(s, byKey, TRUE);
        CaretTo(s);
    }
    if (byPrev && s > 0) {
        PutAt(s - 1, byPrev, FALSE);
        CaretTo(s);
    }
    if (nKeyboardLang == 1) {
        if (byExtra) {
            bChanged = TRUE;
            PutAt(max(s - 1, 0), byExtra, TRUE);
        }
        // Digits run left to right: the caret goes right of a typed digit.
        CaretTo(byKey && IsDigitGlyph(byKey) ? s + 1 : s);
    } else {
        if (byExtra)
            PutAt(s, byExtra, TRUE);
        // The caret passes what was typed; a key that typed nothing leaves it where it was.
        CaretTo(min(s + ((byKey || byExtra) ? 1 : 0), strText.GetLength()));
    }
    Redraw(FALSE);
}

void CCSuperEdit::OnKeyUp(UINT, UINT, UINT)
{
    if (!bChanged)
        return;
    bChanged = FALSE;
    if (bReadOnly)
        return;
    // A held key changes the text many times but is reported once, on release, and a key that left
    // the text as it was is not reported.
    if (strcmp(strText, lpszLastText) != 0) {
        lstrcpyn(lpszLastText, strText, nMaxLength);
        Inform(1);
    }
}

void CCSuperEdit::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_BACK && !(strUndo.IsEmpty() && nUndoStart == nUndoEnd)) {
        CString s = strUndo;
        // Emptied before the replacement, which records an undo step of its own. If "ab" was typed
        // over "xyz", the first undo brings back "xyz" and stores "ab", so a second one restores
        // "ab".
        strUndo.Empty();
        int nStart = nUndoStart;
        nSelStart = min(nUndoStart, strText.GetLength());
        nSelEnd = min(nUndoEnd, strText.GetLength());
        ReplaceSelText(s);
        SetSelRange(nStart, nCaretPos, FALSE);
    }
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

UINT CCSuperEdit::OnGetDlgCode()
{
    // The engine maps the US layout's characters to glyphs itself.
    ActivateKeyboardLayout((HKL)(UINT_PTR)0x04090409, 0);
    // Characters and arrow keys come to the engine. Tab is not asked for, so a dialog still uses
    // it to move the focus.
    return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
}

// ---- mouse ----------------------------------------------------------------------------------

void CCSuperEdit::OnLButtonDown(UINT nFlags, CPoint pt)
{
    SetFocus();
    int i = CharFromPos(pt.x);
    if (i >= 0) {
        nSelStart = nSelEnd = i;
        MoveCaret(i);
        Redraw(FALSE);
    }
    ShowCaret();
    // With the mouse captured, dragging beyond the edges still reaches OnMouseMove; OnLButtonUp
    // releases it.
    SetCapture();
    CWnd::OnLButtonDown(nFlags, pt);
    Inform(2);
}

void CCSuperEdit::OnLButtonUp(UINT nFlags, CPoint pt)
{
    ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, pt);
    Inform(4);
}

void CCSuperEdit::OnMouseMove(UINT nFlags, CPoint pt)
{
    int nLen = strText.GetLength();
    // The flags must be the left button alone, so a drag with Shift or Ctrl held does not extend
    // the selection.
    if (nFlags == MK_LBUTTON && nLen > 0) {
        CRect rc;
        GetClientRect(&rc);
        int t = -1;
        // Beyond an edge the caret jumps and MoveCaret scrolls: from index 25, a move past the
        // left edge goes to 15. At the end of the text t stays -1 and nothing happens.
        if (pt.x < 0) {
            if (nCaretPos > 0)
                t = max(nCaretPos - kDragStep, 0);
        } else if (pt.x > rc.Width()) {
            if (nCaretPos < nLen)
                t = min(nCaretPos + kDragStep, nLen);
        } else {
            t = CharFromPos(pt.x);
        }
        if (t >= 0) {
            ExtendSel(t);
            MoveCaret(t);
            Redraw(FALSE);
        }
    }
    CWnd::OnMouseMove(nFlags, pt);
}

void CCSuperEdit::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    int nLen = strText.GetLength();
    auto WordStart = [&](int i) { return strText[i] != ' ' && (i == 0 || strText[i - 1] == ' '); };
    int nStart = nCaretPos;
    // Goes back at least one character to a word's start, then on to the start of the next word,
    // so the spaces between are included. In "one two three" with the caret at 5 the selection is
    // 4 to 8, "two ".
    do {
        nStart--;
    } while (nStart > 0 && !WordStart(nStart));
    nStart = max(nStart, 0);
    int nEnd = nCaretPos;
    while (nEnd < nLen && !WordStart(nEnd))
        nEnd++;
    SetSelRange(nStart, nEnd, FALSE);
    CWnd::OnLButtonDblClk(nFlags, pt);
}

void CCSuperEdit::OnRButtonDown(UINT nFlags, CPoint pt)
{
    CWnd::OnRButtonDown(nFlags, pt);
    Inform(8);
}

void CCSuperEdit::OnRButtonUp(UINT nFlags, CPoint pt)
{
    CWnd::OnRButtonUp(nFlags, pt);
    Inform(16);
}

// ---- focus, creation, painting --------------------------------------------------------------

void CCSuperEdit::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Inform(32);
    bNoFocus = FALSE;
    int nHeight = 16;
    {
        CClientDC dc(this);
        CFont* pOld = fntEdit.GetSafeHandle() ? dc.SelectObject(&fntEdit) : NULL;
        TEXTMETRIC tm;
        if (dc.GetTextMetrics(&tm))
            nHeight = tm.tmHeight;
        if (pOld)
            dc.SelectObject(pOld);
    }
    // A width of 0 gives the system's default caret width. The caret is shared by the thread's
    // windows, so it is created on gaining the focus and destroyed on losing it.
    CreateSolidCaret(0, nHeight);
    ShowCaret();
    // Arriving by Tab or an arrow key selects the whole text; arriving by mouse keeps the caret's
    // index, which the click then sets.
    if (IsDown(VK_TAB) || IsDown(VK_RIGHT) || IsDown(VK_LEFT)) {
        SetSelRange(0, strText.GetLength(), FALSE);
    } else {
        MoveCaret(nCaretPos);
        Redraw(TRUE);
    }
    Invalidate();
}

void CCSuperEdit::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Inform(64);
    HideCaret();
    ::DestroyCaret();
    // From here on OnPaint leaves the caret's position alone.
    bNoFocus = TRUE;
    Redraw(FALSE);
}

int CCSuperEdit::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // This limit comes first and replaces an earlier one each time the window is made; it leaves
    // one byte of the buffers for the terminating zero.
    SendMessage(EM_LIMITTEXT, nMaxLength - 1);
    SetFont(pFont, TRUE);
    SetColors(clrBack, clrText);
    return 0;
}

void CCSuperEdit::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    CString s = strText;
    // Entering the same text again lays it out for the new width. It counts as a replacement, so
    // the selection ends, the runs are dropped and undo records it.
    ResetText(s);
}

BOOL CCSuperEdit::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillRect(&rc, &brBack);
    return TRUE;
}

HBRUSH CCSuperEdit::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    return (HBRUSH)brBack.GetSafeHandle();
}

// The text from nFrom to nTo, run by run in its font, each at its place and on the field's base
// line (the DC has the field's font selected; y is that font's top).
void CCSuperEdit::DrawText(CDC* pDC, int nFrom, int nTo, int y)
{
    // Measuring has its own DC, so the font changes made on pDC do not disturb the widths.
    Measure m(this);
    TEXTMETRIC tmField, tmRun;
    int dyRun = 0;
    if (fntRun.GetSafeHandle() && pDC->GetTextMetrics(&tmField)) {
        CFont* pOld = pDC->SelectObject(&fntRun);
        // Lines up the base lines: a field ascent of 14 and a run ascent of 11 move the run 3
        // pixels down.
        if (pDC->GetTextMetrics(&tmRun))
            dyRun = tmField.tmAscent - tmRun.tmAscent;
        pDC->SelectObject(pOld);
    }
    for (int i = nFrom; i < nTo;) {
        int nEnd = RunEnd(i, nTo);
        int x = PosX(i, &m);
        BOOL bRun = InRun(i) && fntRun.GetSafeHandle();
        CFont* pOld = bRun ? pDC->SelectObject(&fntRun) : NULL;
        pDC->TextOut(x, bRun ? y + dyRun : y, (LPCSTR)strText + i, nEnd - i);
        if (pOld)
            pDC->SelectObject(pOld);
        i = nEnd;
    }
}

void CCSuperEdit::OnPaint()
{
    {
        // Creating and destroying the paint DC validates the window and has the background erased
        // if that is due. The drawing then uses a client DC, which is not clipped to the update
        // region.
        CPaintDC dcPaint(this);
    }
    CClientDC dc(this);
    CFont* pOld = fntEdit.GetSafeHandle() ? dc.SelectObject(&fntEdit) : NULL;
    dc.SetTextColor(clrText);
    dc.SetBkColor(clrBack);
    dc.SetBkMode(OPAQUE);
    // The mask has one character for each of the text, so the selection's indexes fit both.
    CString strShown = chPassword ? CString(chPassword, strText.GetLength()) : strText;
    int nLen = strShown.GetLength();
    // The line stands in the middle of a field taller than the font, as a person expects of a
    // one-line field, whatever the font's language; never above the top.
    CRect rc;
    GetClientRect(&rc);
    TEXTMETRIC tm;
    // In a field 24 high a font of 16 starts at y = 4.
    int y = dc.GetTextMetrics(&tm) && rc.Height() > tm.tmHeight ? (rc.Height() - tm.tmHeight) / 2 : 0;
    if (!strRuns.IsEmpty() && !chPassword) {
        DrawText(&dc, 0, nSelStart, y);
        DrawText(&dc, nSelEnd, nLen, y);
        // The selected part is drawn last, after the colours change, and gets them just while the
        // engine has the focus.
        if (nSelEnd > nSelStart && GetFocus() == this) {
            dc.SetTextColor(kSelText);
            dc.SetBkColor(kSelBack);
        }
        DrawText(&dc, nSelStart, nSelEnd, y);
    } else {
        int xStart = PosX(nSelStart), xEnd = PosX(nSelEnd);
        if (nSelStart > 0)
            dc.TextOut(PosX(0), y, (LPCSTR)strShown, nSelStart);
        if (nSelEnd < nLen)
            dc.TextOut(xEnd, y, (LPCSTR)strShown + nSelEnd, nLen - nSelEnd);
        if (nSelEnd > nSelStart) {
            if (GetFocus() == this) {
                dc.SetTextColor(kSelText);
                dc.SetBkColor(kSelBack);
            }
            dc.TextOut(xStart, y, (LPCSTR)strShown + nSelStart, nSelEnd - nSelStart);
        }
    }
    if (pOld)
        dc.SelectObject(pOld);
    // A caret exactly on the right edge would fall outside the client area, so it is drawn one
    // pixel further in; nCaretX itself keeps its value.
    if (!bNoFocus)
        SetCaretPos(CPoint(nCaretX == rc.Width() ? nCaretX - 1 : nCaretX, y));
}
