// The EDIT control: text with a limit, selection by mouse and keys, the caret, the clipboard, one
// level of undo, horizontal scrolling (ES_AUTOHSCROLL) and the EN_* notifications. A multi-line
// edit (ES_MULTILINE) keeps "\r\n" between its lines, wraps words at its width unless
// ES_AUTOHSCROLL, scrolls by lines and moves the caret between lines.
#include "ctl_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace ctl {
namespace {

const UINT_PTR kDragTimer = 0xFFFD;   // scrolls while a drag selection is outside
const int kMargin = 1;

// One line as shown: its first character, its length without the break, and where the next
// line starts (after "\r\n", or right after a wrapped line's text).
struct Line {
    int nStart = 0, nLen = 0, nNext = 0;
};

struct Edit {
    std::string text;
    std::vector<Line> lines;         // always at least one
    int nTopLine = 0;                // first line shown (multi-line)
    int xGoal = -1;                  // the column Up and Down keep to
    int nAnchor = 0, nCaret = 0;     // the selection is between them
    UINT uLimit = 30000;             // Windows' first limit for a single-line edit
    int xScroll = 0;                 // pixels of text scrolled out on the left
    HFONT hFont = nullptr;
    char chPassword = 0;
    bool bFocus = false;
    bool bModified = false;
    bool bDragging = false;
    bool bCanUndo = false;
    std::string undoText;
    int nUndoAnchor = 0, nUndoCaret = 0;
    int nLeftMargin = kMargin, nRightMargin = kMargin;
    bool bVScroll = false;           // made with WS_VSCROLL: the bar comes and goes with the lines
    bool bBorder = false;            // made with WS_BORDER: drawn by the edit inside its client area
    mutable int nLineHeight = 0;     // of the font; 0 until measured
    HWND hwndNotify = nullptr;       // the parent (or owner) given at creation gets the EN_ codes
};

StateMap<Edit> g_edits;

DWORD StyleOf(HWND hwnd) { return (DWORD)GetWindowLongA(hwnd, GWL_STYLE); }

bool IsMulti(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }

// The EN_ codes go to the window given as parent at creation, whether or not the edit is a child.
void Notify(HWND hwnd, const Edit& e, UINT uCode) { NotifyWindow(e.hwndNotify, hwnd, uCode); }

int SelStart(const Edit& e) { return std::min(e.nAnchor, e.nCaret); }
int SelEnd(const Edit& e) { return std::max(e.nAnchor, e.nCaret); }

// The text as shown (password characters for each byte).
std::string Shown(const Edit& e) { return e.chPassword ? std::string(e.text.size(), e.chPassword) : e.text; }

int LineHeight(HWND hwnd, const Edit& e);

// The format rectangle: the client area inside the edit's own border (two pixels for WS_BORDER,
// one for WS_EX_CLIENTEDGE; at the top and bottom only where a line still fits between them),
// one line high, or as many whole lines as fit in a multi-line edit (at least one), less the
// margins at the sides.
RECT FormatRect(HWND hwnd, const Edit& e)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (IsRectEmpty(&rc))   // no client area yet (before WM_NCCALCSIZE), or none at all
        return RECT{0, 0, 0, 0};
    int cx = 0, cy = 0;
    if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        cx = cy = 1;
    else if (e.bBorder) {
        cx = GetSystemMetrics(SM_CXBORDER) + 1;
        cy = GetSystemMetrics(SM_CYBORDER) + 1;
    }
    int h = LineHeight(hwnd, e);
    rc.left += cx;
    rc.right -= cx;
    if (rc.bottom - rc.top >= h + 2 * cy) {
        rc.top += cy;
        rc.bottom -= cy;
    }
    if (IsMulti(hwnd))
        rc.bottom = rc.top + std::max(1, (int)(rc.bottom - rc.top) / h) * h;
    else
        rc.bottom = std::min<LONG>(rc.bottom, rc.top + h);
    rc.left += e.nLeftMargin;
    rc.right -= e.nRightMargin;
    if (rc.right < rc.left)
        rc.right = rc.left;
    return rc;
}

// Measures the shown text with the control's font.
class Measure {
public:
    Measure(HWND hwnd, const Edit& e) : m_hwnd(hwnd), m_text(Shown(e))
    {
        m_hdc = GetDC(hwnd);
        m_hOld = SelectObject(m_hdc, ControlFont(e.hFont));
    }
    ~Measure()
    {
        SelectObject(m_hdc, m_hOld);
        ReleaseDC(m_hwnd, m_hdc);
    }
    int X(int n) const { return W(0, n); }   // pixels before character n
    int W(int nFrom, int nTo) const          // pixels of characters nFrom up to nTo
    {
        SIZE sz = {0, 0};
        if (nTo > nFrom)
            GetTextExtentPoint32A(m_hdc, m_text.c_str() + nFrom, nTo - nFrom, &sz);
        return sz.cx;
    }
    HDC Dc() const { return m_hdc; }
    int Height() const
    {
        TEXTMETRICA tm;
        GetTextMetricsA(m_hdc, &tm);
        return tm.tmHeight;
    }
    // The character boundary nearest to x (in text pixels).
    int CharAt(int x) const { return CharIn(0, (int)m_text.size(), x); }
    // The same within the characters nFrom..nTo, x counted from nFrom.
    int CharIn(int nFrom, int nTo, int x) const
    {
        for (int i = nFrom; i < nTo; i++) {
            int x0 = W(nFrom, i), x1 = W(nFrom, i + 1);
            if (x < (x0 + x1 + 1) / 2)
                return i;
        }
        return nTo;
    }
    // The longest count of characters from nFrom (at most nTo) that fits cx pixels.
    int Fit(int nFrom, int nTo, int cx) const
    {
        int lo = nFrom, hi = nTo;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (W(nFrom, mid) <= cx)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

private:
    HWND m_hwnd;
    std::string m_text;
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// Lays the text out in lines: a break at each "\r\n", and, in a multi-line edit without
// ES_AUTOHSCROLL, at the width: after the last blank that fits (the blanks stay at the end of the
// line), or inside a word longer than the line.
void Relayout(HWND hwnd, Edit& e)
{
    e.lines.clear();
    int n = (int)e.text.size();
    if (!IsMulti(hwnd)) {
        e.lines.push_back(Line{0, n, n});
        return;
    }
    bool bWrap = !(StyleOf(hwnd) & ES_AUTOHSCROLL);
    RECT rc = FormatRect(hwnd, e);
    int cx = rc.right - rc.left;
    Measure m(hwnd, e);
    for (int i = 0;;) {
        size_t eol = e.text.find("\r\n", (size_t)i);
        int nEnd = eol == std::string::npos ? n : (int)eol;
        int p = i;
        while (bWrap && p < nEnd && m.W(p, nEnd) > cx) {
            int nFit = m.Fit(p, nEnd, cx), nBreak = nFit;
            if (e.text[(size_t)nFit] != ' ') {
                while (nBreak > p && e.text[(size_t)nBreak - 1] != ' ')
                    nBreak--;
                if (nBreak == p)
                    nBreak = std::max(nFit, p + 1);
            }
            while (nBreak < nEnd && e.text[(size_t)nBreak] == ' ')
                nBreak++;
            if (nBreak >= nEnd)
                break;
            e.lines.push_back(Line{p, nBreak - p, nBreak});
            p = nBreak;
        }
        if (eol == std::string::npos) {
            e.lines.push_back(Line{p, nEnd - p, nEnd});
            return;
        }
        e.lines.push_back(Line{p, nEnd - p, nEnd + 2});
        i = nEnd + 2;
    }
}

// The line that shows character c (a wrapped line's end belongs to the next line).
int LineOf(const Edit& e, int c)
{
    int lo = 0, hi = (int)e.lines.size() - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (e.lines[(size_t)mid].nStart <= c)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int LineEnd(const Line& l) { return l.nStart + l.nLen; }

int LineHeight(HWND hwnd, const Edit& e)
{
    if (!e.nLineHeight)
        e.nLineHeight = std::max(Measure(hwnd, e).Height(), 1);
    return e.nLineHeight;
}

int VisibleLines(HWND hwnd, const Edit& e)
{
    RECT rc = FormatRect(hwnd, e);
    return std::max(1, (int)(rc.bottom - rc.top) / LineHeight(hwnd, e));
}

// Where a line starts in the format rectangle (aligned, when it is shorter than the space).
int LineOrigin(HWND hwnd, const Edit& e, const Measure& m, int iLine)
{
    RECT rc = FormatRect(hwnd, e);
    const Line& l = e.lines[(size_t)iLine];
    int nWidth = m.W(l.nStart, LineEnd(l));
    int nSpace = rc.right - rc.left;
    DWORD dwStyle = StyleOf(hwnd);
    if (nWidth < nSpace) {
        if (dwStyle & ES_RIGHT)
            return rc.left + nSpace - nWidth;
        if (dwStyle & ES_CENTER)
            return rc.left + (nSpace - nWidth) / 2;
    }
    return rc.left - e.xScroll;
}

// The client point of character c (the top of its line).
POINT PointOf(HWND hwnd, const Edit& e, const Measure& m, int c)
{
    int iLine = LineOf(e, c);
    const Line& l = e.lines[(size_t)iLine];
    int y = FormatRect(hwnd, e).top + (iLine - e.nTopLine) * std::max(m.Height(), 1);
    return POINT{LineOrigin(hwnd, e, m, iLine) + m.W(l.nStart, std::min(c, LineEnd(l))), y};
}

// The character boundary nearest to a client point.
int CharFromPoint(HWND hwnd, const Edit& e, const Measure& m, int x, int y)
{
    int iLine = 0;
    if (IsMulti(hwnd)) {
        int dy = y - FormatRect(hwnd, e).top, h = std::max(m.Height(), 1);
        iLine = e.nTopLine + (dy < 0 ? (dy - h + 1) / h : dy / h);
        iLine = std::min(std::max(iLine, 0), (int)e.lines.size() - 1);
    }
    const Line& l = e.lines[(size_t)iLine];
    return m.CharIn(l.nStart, LineEnd(l), x - LineOrigin(hwnd, e, m, iLine));
}

void PlaceCaret(HWND hwnd, Edit& e)
{
    if (!e.bFocus)
        return;
    Measure m(hwnd, e);
    POINT pt = PointOf(hwnd, e, m, e.nCaret);
    SetCaretPos(pt.x, pt.y);
}

// The window's own vertical bar follows the lines (range: the lines, page: the lines shown).
void UpdateBars(HWND hwnd, const Edit& e)
{
    if (!IsMulti(hwnd) || !e.bVScroll)
        return;
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, (int)e.lines.size() - 1,
                     (UINT)VisibleLines(hwnd, e), e.nTopLine, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Shows line nTop first; gives how many lines it moved.
int ScrollLines(HWND hwnd, Edit& e, int nTop)
{
    nTop = std::min(std::max(nTop, 0), (int)e.lines.size() - 1);
    int d = nTop - e.nTopLine;
    if (d) {
        e.nTopLine = nTop;
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateBars(hwnd, e);
        PlaceCaret(hwnd, e);
    }
    return d;
}

// Scrolls so that the caret shows, by a third of the width at a time as Windows does.
void ScrollToCaret(HWND hwnd, Edit& e)
{
    Measure m(hwnd, e);
    RECT rc = FormatRect(hwnd, e);
    int nSpace = std::max<int>(rc.right - rc.left, 1);
    const Line& l = e.lines[(size_t)LineOf(e, e.nCaret)];
    int x = m.W(l.nStart, e.nCaret);
    int nOld = e.xScroll;
    if (IsMulti(hwnd)) {
        int iLine = LineOf(e, e.nCaret), nVisible = VisibleLines(hwnd, e);
        if (iLine < e.nTopLine)
            ScrollLines(hwnd, e, iLine);
        else if (iLine >= e.nTopLine + nVisible)
            ScrollLines(hwnd, e, iLine - nVisible + 1);
        if (!(StyleOf(hwnd) & ES_AUTOHSCROLL))
            return;   // wrapped lines always fit the width
    }
    if (x < e.xScroll)
        e.xScroll = std::max(0, x - nSpace / 3);
    else if (x > e.xScroll + nSpace - 1)
        e.xScroll = x - nSpace + nSpace / 3;
    int nMax = std::max(0, m.W(l.nStart, LineEnd(l)) - nSpace + 1);
    if (e.xScroll > nMax && x <= nMax + nSpace - 1)
        e.xScroll = nMax;
    if (e.xScroll < 0)
        e.xScroll = 0;
    if (e.xScroll != nOld)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Changed(HWND hwnd, Edit& e, bool bNotify)
{
    Relayout(hwnd, e);
    e.xGoal = -1;
    if (e.nTopLine >= (int)e.lines.size())
        e.nTopLine = (int)e.lines.size() - 1;
    UpdateBars(hwnd, e);
    ScrollToCaret(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (bNotify)
        Notify(hwnd, e, EN_UPDATE);
    PlaceCaret(hwnd, e);
    if (bNotify)
        Notify(hwnd, e, EN_CHANGE);
}

void SetSel(HWND hwnd, Edit& e, int nAnchor, int nCaret)
{
    int n = (int)e.text.size();
    nAnchor = std::min(std::max(nAnchor, 0), n);
    nCaret = std::min(std::max(nCaret, 0), n);
    if (nAnchor == e.nAnchor && nCaret == e.nCaret)
        return;
    e.nAnchor = nAnchor;
    e.nCaret = nCaret;
    ScrollToCaret(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
    PlaceCaret(hwnd, e);
}

// Replaces the selection with text as typed, pasted or given by EM_REPLACESEL. What does not fit
// the limit (or, without ES_AUTOHSCROLL, the width) is left out and EN_MAXTEXT sent.
bool Replace(HWND hwnd, Edit& e, std::string add, bool bCanUndo, bool bNotify)
{
    DWORD dwStyle = StyleOf(hwnd);
    if (dwStyle & (ES_UPPERCASE | ES_LOWERCASE))
        for (char& c : add)
            c = (char)((dwStyle & ES_UPPERCASE) ? toupper((unsigned char)c) : tolower((unsigned char)c));
    int nStart = SelStart(e), nEnd = SelEnd(e);
    size_t nKeep = e.text.size() - (size_t)(nEnd - nStart);
    bool bTruncated = false;
    if (nKeep + add.size() > e.uLimit) {
        add.resize(e.uLimit > nKeep ? e.uLimit - nKeep : 0);
        bTruncated = true;
    }
    // Without horizontal scrolling a single line must fit the width: the longest part of the input
    // that fits is kept. Without ES_AUTOVSCROLL the lines of a multi-line edit must fit the height:
    // an input that needs more lines is refused whole.
    bool bMulti = (dwStyle & ES_MULTILINE) != 0;
    if (!add.empty() && (bMulti ? !(dwStyle & ES_AUTOVSCROLL) : !(dwStyle & ES_AUTOHSCROLL))) {
        RECT rc = FormatRect(hwnd, e);
        int nVisible = VisibleLines(hwnd, e);
        auto fits = [&](size_t k) {
            Edit probe;
            probe.hFont = e.hFont;
            probe.chPassword = e.chPassword;
            probe.nLeftMargin = e.nLeftMargin;
            probe.nRightMargin = e.nRightMargin;
            probe.bBorder = e.bBorder;
            probe.text = e.text.substr(0, nStart) + add.substr(0, k) + e.text.substr(nEnd);
            if (!bMulti)
                return Measure(hwnd, probe).X((int)probe.text.size()) <= rc.right - rc.left;
            Relayout(hwnd, probe);
            return (int)probe.lines.size() <= nVisible;
        };
        if (bMulti && !fits(add.size())) {
            // Nothing changes and the selection stays, but the edit reports as after a change.
            Changed(hwnd, e, bNotify);
            Notify(hwnd, e, EN_MAXTEXT);
            return false;
        }
        if (!fits(add.size())) {
            size_t lo = 0, hi = add.size() - 1;
            while (lo < hi) {
                size_t mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            add.resize(lo);
            if (!add.empty() && add.back() == '\r')
                add.pop_back();   // never half a line break
            bTruncated = true;
        }
    }
    std::string next = e.text.substr(0, nStart) + add + e.text.substr(nEnd);
    bool bAny = !add.empty() || nEnd > nStart;
    if (bAny) {
        if (bCanUndo) {
            e.undoText = e.text;
            e.nUndoAnchor = e.nAnchor;
            e.nUndoCaret = e.nCaret;
            e.bCanUndo = true;
        }
        e.text = next;
        e.nAnchor = e.nCaret = nStart + (int)add.size();
        e.bModified = true;
        Changed(hwnd, e, bNotify);
    }
    if (bTruncated)
        Notify(hwnd, e, EN_MAXTEXT);
    return bAny;
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

void Copy(HWND hwnd, Edit& e)
{
    if (e.chPassword || SelStart(e) == SelEnd(e))
        return;
    std::string s = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, s.size() + 1);
    if (!h)
        return;
    char* p = (char*)GlobalLock(h);
    memcpy(p, s.c_str(), s.size() + 1);
    GlobalUnlock(h);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(h);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, h))
        GlobalFree(h);
    CloseClipboard();
}

// Pastes the clipboard's text over the selection: a single-line edit takes its first line, an
// empty clipboard pastes nothing over it (the selection goes, as on Windows).
void Paste(HWND hwnd, Edit& e)
{
    if (ReadOnly(hwnd))
        return;
    std::string s;
    if (IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(hwnd)) {
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            const char* p = (const char*)GlobalLock(h);
            if (p)
                s.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
    }
    if (!IsMulti(hwnd))
        s.erase(std::min(s.size(), s.find_first_of("\r\n")));
    Replace(hwnd, e, s, true, true);
}

void Undo(HWND hwnd, Edit& e)
{
    if (!e.bCanUndo || ReadOnly(hwnd))
        return;
    // Undoing twice gives the text back, as Windows' one level does.
    std::swap(e.text, e.undoText);
    int nAnchor = e.nAnchor, nCaret = e.nCaret;
    e.nAnchor = std::min<int>(e.nUndoAnchor, (int)e.text.size());
    e.nCaret = std::min<int>(e.nUndoCaret, (int)e.text.size());
    e.nUndoAnchor = nAnchor;
    e.nUndoCaret = nCaret;
    e.bModified = true;
    Changed(hwnd, e, true);
}

bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

int WordLeft(const Edit& e, int n)
{
    while (n > 0 && !IsWordChar(e.text[n - 1]))
        n--;
    while (n > 0 && IsWordChar(e.text[n - 1]))
        n--;
    return n;
}

int WordRight(const Edit& e, int n)
{
    int nLen = (int)e.text.size();
    while (n < nLen && IsWordChar(e.text[n]))
        n++;
    while (n < nLen && !IsWordChar(e.text[n]))
        n++;
    return n;
}

bool BreakBefore(const Edit& e, int n) { return n >= 2 && e.text.compare((size_t)n - 2, 2, "\r\n") == 0; }
bool BreakAt(const Edit& e, int n) { return e.text.compare((size_t)n, 2, "\r\n") == 0; }

// Up or down nLines lines, keeping to the column of the first step.
int LineStep(HWND hwnd, Edit& e, int nLines)
{
    Measure m(hwnd, e);
    int iLine = LineOf(e, e.nCaret);
    const Line& l = e.lines[(size_t)iLine];
    if (e.xGoal < 0)
        e.xGoal = m.W(l.nStart, e.nCaret);
    int iTo = std::min(std::max(iLine + nLines, 0), (int)e.lines.size() - 1);
    const Line& t = e.lines[(size_t)iTo];
    return m.CharIn(t.nStart, LineEnd(t), e.xGoal);
}

void OnKeyDown(HWND hwnd, Edit& e, UINT vk)
{
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    bool bMulti = IsMulti(hwnd);
    int n = e.nCaret;
    int nLen = (int)e.text.size();
    int xGoal = e.xGoal;
    e.xGoal = -1;
    switch (vk) {
    case VK_LEFT:
        if (!bShift && SelStart(e) != SelEnd(e) && !bCtrl)
            n = SelStart(e);
        else
            n = bCtrl ? WordLeft(e, n) : BreakBefore(e, n) ? n - 2 : std::max(0, n - 1);
        break;
    case VK_RIGHT:
        if (!bShift && SelStart(e) != SelEnd(e) && !bCtrl)
            n = SelEnd(e);
        else
            n = bCtrl ? WordRight(e, n) : BreakAt(e, n) ? n + 2 : std::min(nLen, n + 1);
        break;
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: {
        if (!bMulti)
            return;
        e.xGoal = xGoal;
        int nPage = VisibleLines(hwnd, e);
        int d = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -nPage : nPage;
        n = LineStep(hwnd, e, d);
        if (vk == VK_PRIOR || vk == VK_NEXT)   // the page scrolls with the caret
            ScrollLines(hwnd, e, e.nTopLine + d);
        break;
    }
    case VK_HOME: n = bMulti && !bCtrl ? e.lines[(size_t)LineOf(e, n)].nStart : 0; break;
    case VK_END: n = bMulti && !bCtrl ? LineEnd(e.lines[(size_t)LineOf(e, n)]) : nLen; break;
    case VK_DELETE:
        if (ReadOnly(hwnd))
            return;
        if (bShift) {
            Copy(hwnd, e);
            Replace(hwnd, e, "", true, true);
        } else {
            if (SelStart(e) == SelEnd(e)) {
                if (e.nCaret >= nLen)
                    return;
                e.nAnchor = e.nCaret + (BreakAt(e, e.nCaret) ? 2 : 1);
            }
            Replace(hwnd, e, "", true, true);
        }
        return;
    case VK_INSERT:
        if (bCtrl)
            Copy(hwnd, e);
        else if (bShift)
            Paste(hwnd, e);
        return;
    default:
        e.xGoal = xGoal;   // other keys (Shift, Ctrl) keep the column
        return;
    }
    SetSel(hwnd, e, bShift ? e.nAnchor : n, n);
}

void OnChar(HWND hwnd, Edit& e, UINT ch)
{
    switch (ch) {
    case 1:  // Ctrl+A
        SetSel(hwnd, e, 0, (int)e.text.size());
        return;
    case 3:  // Ctrl+C
        Copy(hwnd, e);
        return;
    case 22: // Ctrl+V
        Paste(hwnd, e);
        return;
    case 24: // Ctrl+X
        if (!ReadOnly(hwnd)) {
            Copy(hwnd, e);
            if (!e.chPassword)
                Replace(hwnd, e, "", true, true);
        }
        return;
    case 26: // Ctrl+Z
        Undo(hwnd, e);
        return;
    case VK_BACK:
        if (ReadOnly(hwnd))
            return;
        if (SelStart(e) == SelEnd(e)) {
            if (e.nCaret == 0)
                return;
            e.nAnchor = e.nCaret - (BreakBefore(e, e.nCaret) ? 2 : 1);
        }
        Replace(hwnd, e, "", true, true);
        return;
    case '\r': case '\n': case '\t':   // Enter (Ctrl+Enter gives '\n') and Tab write into a multi-line edit
        if (IsMulti(hwnd) && !ReadOnly(hwnd))
            Replace(hwnd, e, ch == '\t' ? "\t" : "\r\n", true, true);
        return;
    }
    if (ch < 0x20 || ch > 0xFF)
        return;
    if (ReadOnly(hwnd)) {
        MessageBeep(MB_OK);
        return;
    }
    if ((StyleOf(hwnd) & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(MB_OK);
        return;
    }
    Replace(hwnd, e, std::string(1, (char)ch), true, true);
}

void OnMouse(HWND hwnd, Edit& e, UINT msg, int x, int y)
{
    Measure m(hwnd, e);
    int n = CharFromPoint(hwnd, e, m, x, y);
    e.xGoal = -1;
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        SetCapture(hwnd);
        e.bDragging = true;
        SetSel(hwnd, e, GetKeyState(VK_SHIFT) < 0 ? e.nAnchor : n, n);
        break;
    case WM_LBUTTONDBLCLK: {
        int nFrom = n, nTo = n;
        while (nFrom > 0 && IsWordChar(e.text[nFrom - 1]))
            nFrom--;
        nTo = WordRight(e, nTo);
        SetSel(hwnd, e, nFrom, nTo);
        break;
    }
    case WM_MOUSEMOVE: {
        if (!e.bDragging)
            return;
        RECT rc = FormatRect(hwnd, e);
        if (x < rc.left || x >= rc.right || (IsMulti(hwnd) && (y < rc.top || y >= rc.bottom)))
            SetTimer(hwnd, kDragTimer, 100, nullptr);
        else
            KillTimer(hwnd, kDragTimer);
        SetSel(hwnd, e, e.nAnchor, n);
        break;
    }
    case WM_LBUTTONUP:
        if (!e.bDragging)
            return;
        e.bDragging = false;
        KillTimer(hwnd, kDragTimer);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        break;
    }
}

void Paint(HWND hwnd, Edit& e)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginControlPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    bool bEnabled = IsWindowEnabled(hwnd) != FALSE;
    // Read-only and disabled edits are coloured as statics, as on Windows.
    HBRUSH hbr = ControlColor(hwnd, hdc, bEnabled && !ReadOnly(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(hdc, &rcClient, hbr);
    if (e.bBorder)
        FrameRect(hdc, &rcClient, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (!bEnabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(e.hFont));
    RECT rc = FormatRect(hwnd, e);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    std::string shown = Shown(e);
    Measure m(hwnd, e);
    bool bShowSel = e.bFocus || (StyleOf(hwnd) & ES_NOHIDESEL);
    COLORREF crText = GetTextColor(hdc);
    int h = std::max(m.Height(), 1);
    int nLast = std::min((int)e.lines.size(), e.nTopLine + (rc.bottom - rc.top) / h + 1);
    for (int i = IsMulti(hwnd) ? e.nTopLine : 0; i < nLast; i++) {
        const Line& l = e.lines[(size_t)i];
        int x0 = LineOrigin(hwnd, e, m, i), y = rc.top + (i - e.nTopLine) * h;
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, crText);
        TextOutA(hdc, x0, y, shown.c_str() + l.nStart, l.nLen);
        int a = std::max(SelStart(e), l.nStart), b = std::min(SelEnd(e), LineEnd(l));
        if (bShowSel && a < b) {
            int xa = x0 + m.W(l.nStart, a), xb = x0 + m.W(l.nStart, b);
            RECT rcSel = {xa, y, xb, y + h};
            SetBkMode(hdc, OPAQUE);
            SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutA(hdc, xa, y, ETO_OPAQUE | ETO_CLIPPED, &rcSel, shown.c_str() + a, (UINT)(b - a), nullptr);
        }
    }
    SelectObject(hdc, hOld);
    EndPaint(hwnd, &ps);
}

LRESULT OnSetText(HWND hwnd, Edit& e, LPCSTR psz)
{
    e.text = psz ? psz : "";   // the limit holds for typing and EM_REPLACESEL, not for this
    e.nAnchor = e.nCaret = 0;
    e.xScroll = 0;
    e.nTopLine = 0;
    e.bModified = false;
    e.bCanUndo = false;
    // A single-line edit reports the change; a multi-line one does not.
    Changed(hwnd, e, !(StyleOf(hwnd) & ES_MULTILINE));
    return TRUE;
}

// The margin the font asks for: half the font's average character width (none without a font),
// given only where the text keeps room for two characters between the margins.
bool FontMargin(HWND hwnd, const Edit& e, int& nMargin)
{
    int nAverage = 0;
    if (e.hFont) {
        Measure m(hwnd, e);
        SIZE sz = {0, 0};
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        GetTextExtentPoint32A(m.Dc(), kLetters, 52, &sz);
        nAverage = (sz.cx / 26 + 1) / 2;
    }
    nMargin = nAverage / 2;
    RECT rc;
    GetClientRect(hwnd, &rc);
    int nNeed = 2 * nMargin + 2 * nAverage;
    return IsRectEmpty(&rc) ? nNeed <= 80 : rc.right - rc.left >= nNeed;
}

LRESULT EdOnGetDlgCode(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (IsMulti(hwnd)) {
        r |= DLGC_WANTALLKEYS;
        // In a dialog, Tab, Esc and (without ES_WANTRETURN) Enter still work the dialog.
        const MSG* pMsg = (const MSG*)lParam;
        if (pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR)) {
            WPARAM k = pMsg->wParam;
            bool bChar = pMsg->message == WM_CHAR;
            if (k == (bChar ? (WPARAM)'\t' : (WPARAM)VK_TAB) || k == (bChar ? (WPARAM)0x1B : (WPARAM)VK_ESCAPE) ||
                (k == (bChar ? (WPARAM)'\r' : (WPARAM)VK_RETURN) && !(StyleOf(hwnd) & ES_WANTRETURN)))
                r &= ~(LRESULT)DLGC_WANTALLKEYS;
            if (bChar && !(r & DLGC_WANTALLKEYS))
                r &= ~(LRESULT)DLGC_WANTCHARS;
        }
    }
    return r;
}

LRESULT EdOnGetText(Edit* e, WPARAM wParam, LPARAM lParam)
{
    if (!wParam || !lParam)
        return 0;
    size_t n = std::min<size_t>(e->text.size(), wParam - 1);
    memcpy((char*)lParam, e->text.data(), n);
    ((char*)lParam)[n] = 0;
    return (LRESULT)n;
}

LRESULT EdOnSetFont(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam)
{
    e->hFont = (HFONT)wParam;
    e->nLineHeight = 0;
    // A new font brings its own margins, where the edit is wide enough for them.
    int nMargin;
    if (e->hFont && FontMargin(hwnd, *e, nMargin))
        e->nLeftMargin = e->nRightMargin = nMargin;
    Relayout(hwnd, *e);
    UpdateBars(hwnd, *e);
    if (e->bFocus) {
        Measure m(hwnd, *e);
        CreateCaret(hwnd, nullptr, 1, m.Height());
        PlaceCaret(hwnd, *e);
        ShowCaret(hwnd);
    }
    if (LOWORD(lParam))
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT EdOnSetFocus(HWND hwnd, Edit* e)
{
    e->bFocus = true;
    Measure m(hwnd, *e);
    CreateCaret(hwnd, nullptr, 1, m.Height());
    PlaceCaret(hwnd, *e);
    ShowCaret(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, *e, EN_SETFOCUS);
    return 0;
}

LRESULT EdOnKillFocus(HWND hwnd, Edit* e)
{
    e->bFocus = false;
    DestroyCaret();
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, *e, EN_KILLFOCUS);
    return 0;
}

LRESULT EdOnTimer(HWND hwnd, Edit* e, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == kDragTimer && e->bDragging) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        RECT rc = FormatRect(hwnd, *e);
        int n = e->nCaret + (pt.x < rc.left ? -1 : pt.x >= rc.right ? 1 : 0);
        if (IsMulti(hwnd) && (pt.y < rc.top || pt.y >= rc.bottom)) {   // a line further
            Measure m(hwnd, *e);
            int h = std::max(m.Height(), 1);
            n = CharFromPoint(hwnd, *e, m, pt.x, pt.y < rc.top ? rc.top - h : rc.top + VisibleLines(hwnd, *e) * h);
        }
        SetSel(hwnd, *e, e->nAnchor, n);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT EdOnCaptureChanged(HWND hwnd, Edit* e, LPARAM lParam)
{
    if ((HWND)lParam != hwnd) {
        e->bDragging = false;
        KillTimer(hwnd, kDragTimer);
    }
    return 0;
}

LRESULT EdOnSize(HWND hwnd, Edit* e, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Relayout(hwnd, *e);
    e->nTopLine = std::min(e->nTopLine, (int)e->lines.size() - 1);
    UpdateBars(hwnd, *e);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (msg == WM_SIZE)
        return 1;   // as Windows' edit answers
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT EdOnVScroll(HWND hwnd, Edit* e, UINT msg, WPARAM wParam)
{
    if (!IsMulti(hwnd))
        return FALSE;
    int nPage = VisibleLines(hwnd, *e), nTop = e->nTopLine;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: nTop--; break;
    case SB_LINEDOWN: nTop++; break;
    case SB_PAGEUP: nTop -= nPage; break;
    case SB_PAGEDOWN: nTop += nPage; break;
    case SB_TOP: nTop = 0; break;
    case SB_BOTTOM: nTop = (int)e->lines.size() - nPage; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION:
        if (msg == WM_VSCROLL)
            nTop = (short)HIWORD(wParam);
        break;
    default: return msg == EM_SCROLL ? FALSE : 0;
    }
    // No scrolling past the last page.
    nTop = std::min(nTop, std::max(0, (int)e->lines.size() - nPage));
    if (msg == WM_VSCROLL)
        Notify(hwnd, *e, EN_VSCROLL);
    int d = ScrollLines(hwnd, *e, nTop);
    // Nothing scrolled answers 0, not TRUE with no lines.
    return msg == EM_SCROLL && d ? MAKELONG((WORD)(short)d, TRUE) : 0;
}

LRESULT EdOnLineScroll(HWND hwnd, Edit* e, LPARAM lParam)
{
    if (!IsMulti(hwnd))
        return FALSE;
    ScrollLines(hwnd, *e, e->nTopLine + (int)lParam);
    return TRUE;
}

LRESULT EdOnCut(HWND hwnd, Edit* e)
{
    if (!ReadOnly(hwnd) && !e->chPassword) {
        Copy(hwnd, *e);
        Replace(hwnd, *e, "", true, true);
    }
    return 0;
}

LRESULT EdOnClear(HWND hwnd, Edit* e)
{
    if (!ReadOnly(hwnd))
        Replace(hwnd, *e, "", true, true);
    return 0;
}

LRESULT EdOnGetSel(Edit* e, WPARAM wParam, LPARAM lParam)
{
    if (wParam)
        *(DWORD*)wParam = (DWORD)SelStart(*e);
    if (lParam)
        *(DWORD*)lParam = (DWORD)SelEnd(*e);
    int nStart = SelStart(*e), nEnd = SelEnd(*e);
    return MAKELONG(std::min(nStart, 0xFFFF), std::min(nEnd, 0xFFFF));
}

LRESULT EdOnSetSel(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam)
{
    int nStart = (int)wParam, nEnd = (int)lParam;
    int nLen = (int)e->text.size();
    if (nStart == -1) {   // no selection; the caret stays where it is
        SetSel(hwnd, *e, e->nCaret, e->nCaret);
        return 1;
    }
    if (nEnd < 0)
        nEnd = nLen;
    SetSel(hwnd, *e, nStart, nEnd);
    return 1;   // documented as no answer; Windows gives 1
}

LRESULT EdOnSetReadOnly(HWND hwnd, WPARAM wParam)
{
    LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
    SetWindowLongA(hwnd, GWL_STYLE, wParam ? (lStyle | ES_READONLY) : (lStyle & ~ES_READONLY));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT EdOnSetPasswordChar(HWND hwnd, Edit* e, WPARAM wParam)
{
    e->chPassword = (char)wParam;
    InvalidateRect(hwnd, nullptr, TRUE);
    PlaceCaret(hwnd, *e);
    return 0;
}

LRESULT EdOnGetFirstVisibleLine(HWND hwnd, Edit* e)
{
    if (!IsMulti(hwnd)) {
        Measure m(hwnd, *e);
        return m.CharAt(e->xScroll);
    }
    return e->nTopLine;
}

LRESULT EdOnLineLength(Edit* e, WPARAM wParam)
{
    if ((int)wParam == -1) {   // what is not selected of the lines the selection touches
        const Line& a = e->lines[(size_t)LineOf(*e, SelStart(*e))];
        const Line& b = e->lines[(size_t)LineOf(*e, SelEnd(*e))];
        return (SelStart(*e) - a.nStart) + std::max(0, LineEnd(b) - SelEnd(*e));
    }
    int c = std::min(std::max((int)wParam, 0), (int)e->text.size());
    return e->lines[(size_t)LineOf(*e, c)].nLen;
}

LRESULT EdOnGetLine(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam)
{
    char* p = (char*)lParam;
    int iLine = IsMulti(hwnd) ? (int)wParam : 0;
    if (!p || iLine < 0 || iLine >= (int)e->lines.size())
        return 0;
    WORD nMax = *(WORD*)p;
    const Line& l = e->lines[(size_t)iLine];
    size_t n = std::min<size_t>(nMax, (size_t)l.nLen);
    memcpy(p, e->text.data() + l.nStart, n);   // not terminated, as Windows gives it
    return (LRESULT)n;
}

LRESULT EdOnGetRect(HWND hwnd, Edit* e, LPARAM lParam)
{
    if (lParam)
        *(RECT*)lParam = FormatRect(hwnd, *e);
    return 0;
}

LRESULT EdOnSetMargins(HWND hwnd, Edit* e, WPARAM wParam, LPARAM lParam)
{
    int nLeft = LOWORD(lParam), nRight = HIWORD(lParam);
    if (((wParam & EC_LEFTMARGIN) && nLeft == EC_USEFONTINFO) ||
        ((wParam & EC_RIGHTMARGIN) && nRight == EC_USEFONTINFO)) {
        int nFont;
        if (!FontMargin(hwnd, *e, nFont))
            return 0;
        if (nLeft == EC_USEFONTINFO)
            nLeft = nFont;
        if (nRight == EC_USEFONTINFO)
            nRight = nFont;
    }
    if (wParam & EC_LEFTMARGIN)
        e->nLeftMargin = nLeft;
    if (wParam & EC_RIGHTMARGIN)
        e->nRightMargin = nRight;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT EdOnScrollCaret(HWND hwnd, Edit* e)
{
    ScrollToCaret(hwnd, *e);
    PlaceCaret(hwnd, *e);
    return TRUE;
}

LRESULT EdOnPosFromChar(HWND hwnd, Edit* e, WPARAM wParam)
{
    Measure m(hwnd, *e);
    if ((int)wParam < 0 || (int)wParam >= (int)e->text.size())   // no character there
        return -1;
    POINT pt = PointOf(hwnd, *e, m, (int)wParam);
    return MAKELONG((WORD)(short)pt.x, (WORD)(short)pt.y);
}

LRESULT EdOnCharFromPos(HWND hwnd, Edit* e, LPARAM lParam)
{
    Measure m(hwnd, *e);
    int n = CharFromPoint(hwnd, *e, m, (short)LOWORD(lParam), (short)HIWORD(lParam));
    return MAKELONG(n, LineOf(*e, n));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        // The edit draws its border itself; the style goes before the edit is made, so that the
        // change lays nothing out before the window has its client area.
        bool bBorder = cs && (cs->style & WS_BORDER) && !(cs->style & WS_DLGFRAME);
        if (bBorder)
            SetWindowLongA(hwnd, GWL_STYLE, (LONG)(StyleOf(hwnd) & ~WS_BORDER));
        Edit* e = g_edits.Make(hwnd);
        if (cs && (cs->style & ES_PASSWORD))
            e->chPassword = '*';
        e->bVScroll = cs && (cs->style & WS_VSCROLL);
        e->bBorder = bBorder && !(cs->dwExStyle & WS_EX_CLIENTEDGE);   // the sunken edge stands for it
        e->hwndNotify = cs ? cs->hwndParent : nullptr;
        if (cs && cs->lpszName)
            e->text = cs->lpszName;
        e->lines.push_back(Line{0, (int)e->text.size(), (int)e->text.size()});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    Edit* e = g_edits.Get(hwnd);
    if (!e)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        g_edits.Drop(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd, *e);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return EdOnGetDlgCode(hwnd, wParam, lParam);
    case WM_SETTEXT:
        return OnSetText(hwnd, *e, (LPCSTR)lParam);
    case WM_GETTEXT:
        return EdOnGetText(e, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)e->text.size();
    case WM_SETFONT:
        return EdOnSetFont(hwnd, e, wParam, lParam);
    case WM_GETFONT:
        return (LRESULT)e->hFont;
    case WM_SETFOCUS:
        return EdOnSetFocus(hwnd, e);
    case WM_KILLFOCUS:
        return EdOnKillFocus(hwnd, e);
    case WM_KEYDOWN:   // Windows' edit answers 1 to the keys and characters it is sent
        OnKeyDown(hwnd, *e, (UINT)wParam);
        return 1;
    case WM_CHAR:
        OnChar(hwnd, *e, (UINT)(BYTE)wParam);
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnMouse(hwnd, *e, msg, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_TIMER:
        return EdOnTimer(hwnd, e, msg, wParam, lParam);
    case WM_CAPTURECHANGED:
        return EdOnCaptureChanged(hwnd, e, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED:
        return EdOnSize(hwnd, e, msg, wParam, lParam);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_VSCROLL:
    case EM_SCROLL:
        return EdOnVScroll(hwnd, e, msg, wParam);
    case EM_LINESCROLL:
        return EdOnLineScroll(hwnd, e, lParam);
    case WM_CUT:
        return EdOnCut(hwnd, e);
    case WM_COPY:
        Copy(hwnd, *e);
        return 0;
    case WM_PASTE:
        Paste(hwnd, *e);
        return 0;
    case WM_CLEAR:
        return EdOnClear(hwnd, e);
    case WM_UNDO:
    case EM_UNDO:
        Undo(hwnd, *e);
        return e->bCanUndo;
    case EM_CANUNDO:
        return e->bCanUndo;
    case EM_EMPTYUNDOBUFFER:
        e->bCanUndo = false;
        return 0;
    case EM_GETSEL:
        return EdOnGetSel(e, wParam, lParam);
    case EM_SETSEL:
        return EdOnSetSel(hwnd, e, wParam, lParam);
    case EM_REPLACESEL:
        Replace(hwnd, *e, lParam ? (LPCSTR)lParam : "", wParam != 0, true);
        return 0;
    case EM_LIMITTEXT:   // 0 lifts the limit: to 0x7FFFFFFE on one line, to 0xFFFFFFFF on several
        e->uLimit = wParam ? (UINT)wParam : IsMulti(hwnd) ? 0xFFFFFFFFu : 0x7FFFFFFEu;
        return 0;
    case EM_GETLIMITTEXT:
        return e->uLimit;
    case EM_GETMODIFY:
        return e->bModified;
    case EM_SETMODIFY:
        e->bModified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        return EdOnSetReadOnly(hwnd, wParam);
    case EM_SETPASSWORDCHAR:
        return EdOnSetPasswordChar(hwnd, e, wParam);
    case EM_GETPASSWORDCHAR:
        return (BYTE)e->chPassword;
    case EM_GETLINECOUNT:
        return (LRESULT)e->lines.size();
    case EM_LINEINDEX: {   // -1: the caret's line; a line past the last gives -1
        int iLine = (int)wParam == -1 ? LineOf(*e, e->nCaret) : (int)wParam;
        return iLine >= 0 && iLine < (int)e->lines.size() ? e->lines[(size_t)iLine].nStart : -1;
    }
    case EM_LINEFROMCHAR: {   // -1: the line of the selection's start (the caret's)
        int c = (int)wParam == -1 ? SelStart(*e) : std::min((int)wParam, (int)e->text.size());
        return c < 0 ? 0 : LineOf(*e, c);
    }
    case EM_GETFIRSTVISIBLELINE:
        return EdOnGetFirstVisibleLine(hwnd, e);
    case EM_LINELENGTH:
        return EdOnLineLength(e, wParam);
    case EM_GETLINE:
        return EdOnGetLine(hwnd, e, wParam, lParam);
    case EM_GETRECT:
        return EdOnGetRect(hwnd, e, lParam);
    case EM_SETMARGINS:
        return EdOnSetMargins(hwnd, e, wParam, lParam);
    case EM_GETMARGINS:
        return MAKELONG(e->nLeftMargin, e->nRightMargin);
    case EM_SCROLLCARET:
        return EdOnScrollCaret(hwnd, e);
    case EM_POSFROMCHAR:
        return EdOnPosFromChar(hwnd, e, wParam);
    case EM_CHARFROMPOS:
        return EdOnCharFromPos(hwnd, e, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterEditClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "Edit";
    RegisterClassA(&wc);
}

} // namespace ctl
