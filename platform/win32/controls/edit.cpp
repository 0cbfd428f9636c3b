// The EDIT control, single line: text with a limit, selection by mouse and keys, the caret, the
// clipboard, one level of undo, horizontal scrolling (ES_AUTOHSCROLL) and the EN_* notifications.
// ES_MULTILINE is accepted and edited the same way (one line).
#include "ctl_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace ctl {
namespace {

const UINT_PTR kDragTimer = 0xFFFD;   // scrolls while a drag selection is outside
const int kMargin = 1;

struct Edit {
    std::string text;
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
};

StateMap<Edit> g_edits;

DWORD StyleOf(HWND hwnd) { return (DWORD)GetWindowLongA(hwnd, GWL_STYLE); }

int SelStart(const Edit& e) { return std::min(e.nAnchor, e.nCaret); }
int SelEnd(const Edit& e) { return std::max(e.nAnchor, e.nCaret); }

// The text as shown (password characters for each byte).
std::string Shown(const Edit& e) { return e.chPassword ? std::string(e.text.size(), e.chPassword) : e.text; }

RECT FormatRect(HWND hwnd, const Edit& e)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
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
    int X(int n) const   // pixels before character n
    {
        SIZE sz = {0, 0};
        if (n > 0)
            GetTextExtentPoint32A(m_hdc, m_text.c_str(), n, &sz);
        return sz.cx;
    }
    int Height() const
    {
        TEXTMETRICA tm;
        GetTextMetricsA(m_hdc, &tm);
        return tm.tmHeight;
    }
    // The character boundary nearest to x (in text pixels).
    int CharAt(int x) const
    {
        int n = (int)m_text.size();
        for (int i = 0; i < n; i++) {
            int x0 = X(i), x1 = X(i + 1);
            if (x < (x0 + x1 + 1) / 2)
                return i;
        }
        return n;
    }

private:
    HWND m_hwnd;
    std::string m_text;
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// Where the text starts in the format rectangle (alignment, when it is shorter than the space).
int TextOrigin(HWND hwnd, const Edit& e, const Measure& m)
{
    RECT rc = FormatRect(hwnd, e);
    int nWidth = m.X((int)e.text.size());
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

void PlaceCaret(HWND hwnd, Edit& e)
{
    if (!e.bFocus)
        return;
    Measure m(hwnd, e);
    SetCaretPos(TextOrigin(hwnd, e, m) + m.X(e.nCaret), FormatRect(hwnd, e).top);
}

// Scrolls so that the caret shows, by a third of the width at a time as Windows does.
void ScrollToCaret(HWND hwnd, Edit& e)
{
    Measure m(hwnd, e);
    RECT rc = FormatRect(hwnd, e);
    int nSpace = std::max<int>(rc.right - rc.left, 1);
    int x = m.X(e.nCaret);
    int nOld = e.xScroll;
    if (x < e.xScroll)
        e.xScroll = std::max(0, x - nSpace / 3);
    else if (x > e.xScroll + nSpace - 1)
        e.xScroll = x - nSpace + nSpace / 3;
    int nMax = std::max(0, m.X((int)e.text.size()) - nSpace + 1);
    if (e.xScroll > nMax && x <= nMax + nSpace - 1)
        e.xScroll = nMax;
    if (e.xScroll < 0)
        e.xScroll = 0;
    if (e.xScroll != nOld)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Changed(HWND hwnd, Edit& e, bool bNotify)
{
    ScrollToCaret(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (bNotify)
        NotifyParent(hwnd, EN_UPDATE);
    PlaceCaret(hwnd, e);
    if (bNotify)
        NotifyParent(hwnd, EN_CHANGE);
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
    if (!(dwStyle & ES_MULTILINE)) {
        size_t eol = add.find_first_of("\r\n");
        if (eol != std::string::npos)
            add.erase(eol);
    }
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
    std::string next = e.text.substr(0, nStart) + add + e.text.substr(nEnd);
    // Without horizontal scrolling the text must fit the control.
    if (!(dwStyle & ES_AUTOHSCROLL) && !add.empty()) {
        RECT rc = FormatRect(hwnd, e);
        for (;;) {
            Edit probe;
            probe.hFont = e.hFont;
            probe.chPassword = e.chPassword;
            probe.text = next;
            if (add.empty() || Measure(hwnd, probe).X((int)next.size()) <= rc.right - rc.left)
                break;
            add.pop_back();
            bTruncated = true;
            next = e.text.substr(0, nStart) + add + e.text.substr(nEnd);
        }
    }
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
        NotifyParent(hwnd, EN_MAXTEXT);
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

void Paste(HWND hwnd, Edit& e)
{
    if (ReadOnly(hwnd) || !IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd))
        return;
    std::string s;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const char* p = (const char*)GlobalLock(h);
        if (p)
            s.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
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

void OnKeyDown(HWND hwnd, Edit& e, UINT vk)
{
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    int n = e.nCaret;
    int nLen = (int)e.text.size();
    switch (vk) {
    case VK_LEFT:
        if (!bShift && SelStart(e) != SelEnd(e) && !bCtrl)
            n = SelStart(e);
        else
            n = bCtrl ? WordLeft(e, n) : std::max(0, n - 1);
        break;
    case VK_RIGHT:
        if (!bShift && SelStart(e) != SelEnd(e) && !bCtrl)
            n = SelEnd(e);
        else
            n = bCtrl ? WordRight(e, n) : std::min(nLen, n + 1);
        break;
    case VK_HOME: n = 0; break;
    case VK_END: n = nLen; break;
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
                e.nAnchor = e.nCaret + 1;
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
            e.nAnchor = e.nCaret - 1;
        }
        Replace(hwnd, e, "", true, true);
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

void OnMouse(HWND hwnd, Edit& e, UINT msg, int x)
{
    Measure m(hwnd, e);
    int n = m.CharAt(x - TextOrigin(hwnd, e, m));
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
        if (x < rc.left || x >= rc.right)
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
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    bool bEnabled = IsWindowEnabled(hwnd) != FALSE;
    // Read-only and disabled edits are coloured as statics, as on Windows.
    HBRUSH hbr = ControlColor(hwnd, hdc, bEnabled && !ReadOnly(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(hdc, &rcClient, hbr);
    if (!bEnabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ hOld = SelectObject(hdc, ControlFont(e.hFont));
    RECT rc = FormatRect(hwnd, e);
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    std::string shown = Shown(e);
    Measure m(hwnd, e);
    int x0 = TextOrigin(hwnd, e, m);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, x0, rc.top, shown.c_str(), (int)shown.size());
    bool bShowSel = e.bFocus || (StyleOf(hwnd) & ES_NOHIDESEL);
    if (bShowSel && SelStart(e) != SelEnd(e)) {
        int xa = x0 + m.X(SelStart(e)), xb = x0 + m.X(SelEnd(e));
        RECT rcSel = {xa, rc.top, xb, rc.top + m.Height()};
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutA(hdc, xa, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rcSel, shown.c_str() + SelStart(e),
                    (UINT)(SelEnd(e) - SelStart(e)), nullptr);
    }
    SelectObject(hdc, hOld);
    EndPaint(hwnd, &ps);
}

LRESULT OnSetText(HWND hwnd, Edit& e, LPCSTR psz)
{
    e.text = psz ? psz : "";
    if (e.text.size() > e.uLimit)
        e.text.resize(e.uLimit);
    e.nAnchor = e.nCaret = 0;
    e.xScroll = 0;
    e.bModified = false;
    e.bCanUndo = false;
    // A single-line edit reports the change; a multi-line one does not.
    Changed(hwnd, e, !(StyleOf(hwnd) & ES_MULTILINE));
    return TRUE;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        Edit* e = g_edits.Make(hwnd);
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        if (cs && (cs->style & ES_PASSWORD))
            e->chPassword = '*';
        if (cs && cs->lpszName)
            e->text = cs->lpszName;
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
    case WM_GETDLGCODE: {
        LRESULT r = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (StyleOf(hwnd) & ES_MULTILINE)
            r |= DLGC_WANTALLKEYS;
        return r;
    }
    case WM_SETTEXT:
        return OnSetText(hwnd, *e, (LPCSTR)lParam);
    case WM_GETTEXT: {
        if (!wParam || !lParam)
            return 0;
        size_t n = std::min<size_t>(e->text.size(), wParam - 1);
        memcpy((char*)lParam, e->text.data(), n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)e->text.size();
    case WM_SETFONT:
        e->hFont = (HFONT)wParam;
        if (e->bFocus) {
            Measure m(hwnd, *e);
            CreateCaret(hwnd, nullptr, 1, m.Height());
            PlaceCaret(hwnd, *e);
            ShowCaret(hwnd);
        }
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)e->hFont;
    case WM_SETFOCUS: {
        e->bFocus = true;
        Measure m(hwnd, *e);
        CreateCaret(hwnd, nullptr, 1, m.Height());
        PlaceCaret(hwnd, *e);
        ShowCaret(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        e->bFocus = false;
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, *e, (UINT)wParam);
        return 0;
    case WM_CHAR:
        OnChar(hwnd, *e, (UINT)(BYTE)wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnMouse(hwnd, *e, msg, (short)LOWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kDragTimer && e->bDragging) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(hwnd, &pt);
            RECT rc = FormatRect(hwnd, *e);
            int n = e->nCaret + (pt.x < rc.left ? -1 : pt.x >= rc.right ? 1 : 0);
            SetSel(hwnd, *e, e->nAnchor, n);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if ((HWND)lParam != hwnd) {
            e->bDragging = false;
            KillTimer(hwnd, kDragTimer);
        }
        return 0;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_CUT:
        if (!ReadOnly(hwnd) && !e->chPassword) {
            Copy(hwnd, *e);
            Replace(hwnd, *e, "", true, true);
        }
        return 0;
    case WM_COPY:
        Copy(hwnd, *e);
        return 0;
    case WM_PASTE:
        Paste(hwnd, *e);
        return 0;
    case WM_CLEAR:
        if (!ReadOnly(hwnd))
            Replace(hwnd, *e, "", true, true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo(hwnd, *e);
        return e->bCanUndo;
    case EM_CANUNDO:
        return e->bCanUndo;
    case EM_EMPTYUNDOBUFFER:
        e->bCanUndo = false;
        return 0;
    case EM_GETSEL: {
        if (wParam)
            *(DWORD*)wParam = (DWORD)SelStart(*e);
        if (lParam)
            *(DWORD*)lParam = (DWORD)SelEnd(*e);
        int nStart = SelStart(*e), nEnd = SelEnd(*e);
        return MAKELONG(std::min(nStart, 0xFFFF), std::min(nEnd, 0xFFFF));
    }
    case EM_SETSEL: {
        int nStart = (int)wParam, nEnd = (int)lParam;
        int nLen = (int)e->text.size();
        if (nStart == -1) {   // no selection; the caret stays where it is
            SetSel(hwnd, *e, e->nCaret, e->nCaret);
            return 0;
        }
        if (nEnd < 0)
            nEnd = nLen;
        SetSel(hwnd, *e, nStart, nEnd);
        return 0;
    }
    case EM_REPLACESEL:
        Replace(hwnd, *e, lParam ? (LPCSTR)lParam : "", wParam != 0, true);
        return 0;
    case EM_LIMITTEXT:
        e->uLimit = wParam ? (UINT)wParam : 0x7FFFFFFEu;
        return 0;
    case EM_GETLIMITTEXT:
        return e->uLimit;
    case EM_GETMODIFY:
        return e->bModified;
    case EM_SETMODIFY:
        e->bModified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, wParam ? (lStyle | ES_READONLY) : (lStyle & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        e->chPassword = (char)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        PlaceCaret(hwnd, *e);
        return 0;
    case EM_GETPASSWORDCHAR:
        return (BYTE)e->chPassword;
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE:
        if (msg == EM_GETFIRSTVISIBLELINE) {
            Measure m(hwnd, *e);
            return m.CharAt(e->xScroll);
        }
        return 0;
    case EM_LINELENGTH:
        if ((int)wParam == -1)
            return (LRESULT)e->text.size() - (SelEnd(*e) - SelStart(*e));
        return (LRESULT)e->text.size();
    case EM_GETLINE: {
        char* p = (char*)lParam;
        if (!p)
            return 0;
        WORD nMax = *(WORD*)p;
        size_t n = std::min<size_t>(nMax, e->text.size());
        memcpy(p, e->text.data(), n);   // not terminated, as Windows gives it
        return (LRESULT)n;
    }
    case EM_GETRECT:
        if (lParam)
            *(RECT*)lParam = FormatRect(hwnd, *e);
        return 0;
    case EM_SETMARGINS:
        if (wParam & 1)
            e->nLeftMargin = LOWORD(lParam);
        if (wParam & 2)
            e->nRightMargin = HIWORD(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(e->nLeftMargin, e->nRightMargin);
    case EM_SCROLLCARET:
        ScrollToCaret(hwnd, *e);
        PlaceCaret(hwnd, *e);
        return TRUE;
    case EM_POSFROMCHAR: {
        Measure m(hwnd, *e);
        int n = std::min<int>((int)wParam, (int)e->text.size());
        if ((int)wParam >= (int)e->text.size() + 1)
            return -1;
        return MAKELONG(TextOrigin(hwnd, *e, m) + m.X(n), FormatRect(hwnd, *e).top);
    }
    case EM_CHARFROMPOS: {
        Measure m(hwnd, *e);
        return MAKELONG(m.CharAt((short)LOWORD(lParam) - TextOrigin(hwnd, *e, m)), 0);
    }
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
