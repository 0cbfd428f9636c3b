// The dialog manager: keyboard navigation over a dialog's controls, and the dialog-item helpers.
#include "dialog_state.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace wnd {
LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam);
}

namespace {

const int kMsgfDialogBox = 0;   // the code a WH_MSGFILTER hook is called with for a dialog

bool IsUsable(HWND hwnd)
{
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> Children(HWND hDlg)
{
    std::vector<HWND> v;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        v.push_back(h);
    return v;
}

// The direct child of the dialog that holds hwnd (a control inside a child window counts as it).
HWND DirectChild(HWND hDlg, HWND hwnd)
{
    while (hwnd && GetParent(hwnd) != hDlg)
        hwnd = GetParent(hwnd);
    return hwnd;
}

// The letter after the first single "&" of a control's text, or 0.
char MnemonicOf(HWND hwnd)
{
    char sz[256];
    GetWindowTextA(hwnd, sz, sizeof sz);
    for (const char* p = sz; *p; p++) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            p++;
            continue;
        }
        return p[1];
    }
    return 0;
}

// A mnemonic: the next button or label after the focus (round the dialog) whose text underlines
// the key. A button is clicked; a label or group box sends the focus to the control after it.
bool Mnemonic(HWND hDlg, HWND hwndFocus, WPARAM ch)
{
    std::vector<HWND> v = Children(hDlg);
    int n = (int)v.size(), at = -1;
    HWND hChild = hwndFocus ? DirectChild(hDlg, hwndFocus) : NULL;
    for (int i = 0; i < n; i++)
        if (v[(size_t)i] == hChild)
            at = i;
    for (int k = 1; k <= n; k++) {
        HWND h = v[(size_t)((at + k + n) % n)];
        if (!IsUsable(h))
            continue;
        UINT code = (UINT)SendMessageA(h, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        LONG style = GetWindowLongA(h, GWL_STYLE);
        if ((code & DLGC_STATIC) && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        char m = MnemonicOf(h);
        if (!m || toupper((unsigned char)m) != toupper((unsigned char)ch))
            continue;
        if (code & DLGC_STATIC) {
            SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)h, TRUE);
            SendMessageA(hDlg, WM_NEXTDLGCTL, 0, 0);
        } else
            SendMessageA(h, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// The controls of a dialog in the order Tab and the arrows walk them. A visible, enabled child
// with WS_EX_CONTROLPARENT is not a control itself: its own controls stand in its place. The
// windows that hold hCtl are walked into the same way, even where they lack the style, so that a
// control out of the dialog's reach still has its place in the order.
void ControlsInto(HWND hParent, HWND hCtl, std::vector<HWND>& v)
{
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        bool bContainer = (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && IsUsable(h);
        if ((bContainer && h != hCtl) || (hCtl && IsChild(h, hCtl)))
            ControlsInto(h, hCtl, v);
        else
            v.push_back(h);
    }
}

struct DialogOrder {
    std::vector<HWND> v;
    int nAt = -1;   // where hCtl stands; -1 without one
    DialogOrder(HWND hDlg, HWND hCtl)
    {
        ControlsInto(hDlg, hCtl, v);
        for (int i = 0; i < (int)v.size(); i++)
            if (v[(size_t)i] == hCtl)
                nAt = i;
    }
    int Size() const { return (int)v.size(); }
    HWND At(int i) const { int n = Size(); return v[(size_t)(((i % n) + n) % n)]; }
    bool Group(int i) const { return (GetWindowLongA(At(i), GWL_STYLE) & WS_GROUP) != 0; }
};

// Where hCtl cannot be walked from: the dialog's own handle stands for no control, and a window
// outside the dialog has no place.
bool CheckDialog(HWND hDlg, HWND& hCtl)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (hCtl == hDlg)
        hCtl = NULL;
    return !hCtl || IsChild(hDlg, hCtl);
}

} // namespace

// The next (previous) visible, enabled tab stop round the dialog; hCtl when there is none.
// Without a control, the first one, and no previous one.
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!CheckDialog(hDlg, hCtl) || (!hCtl && bPrevious))
        return NULL;
    DialogOrder o(hDlg, hCtl);
    int n = o.Size(), step = bPrevious ? -1 : 1;
    int start = hCtl ? o.nAt : -1;
    for (int k = 1; k <= n; k++) {
        HWND h = o.At(start + step * k);
        if (IsUsable(h) && (GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP))
            return h;
    }
    return hCtl;
}

// The next (previous) visible, enabled control of hCtl's group, round the group; hCtl when there
// is none. A group runs from a WS_GROUP control up to the next one, round the end of the dialog.
// Without a control, the first visible, enabled one, and no previous one.
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!CheckDialog(hDlg, hCtl) || (!hCtl && bPrevious))
        return NULL;
    DialogOrder o(hDlg, hCtl);
    int n = o.Size();
    if (!hCtl) {
        for (int i = 0; i < n; i++)
            if (IsUsable(o.At(i)))
                return o.At(i);
        return NULL;
    }
    int at = o.nAt, first = at;
    while (first > at - n + 1 && !o.Group(first))
        first--;
    int size = 1;
    while (size < n && !o.Group(first + size))
        size++;
    int step = bPrevious ? -1 : 1;
    for (int k = 1; k < size; k++) {
        HWND h = o.At(first + (((at - first) + step * k) % size + size) % size);
        if (IsUsable(h))
            return h;
    }
    return hCtl;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !IsWindow(hDlg))
        return FALSE;
    // A message filter sees the message first and may take it.
    if (wnd::CallHooks(WH_MSGFILTER, kMsgfDialogBox, 0, (LPARAM)lpMsg))
        return TRUE;
    HWND hwnd = lpMsg->hwnd;
    if (!hwnd || (hwnd != hDlg && !IsChild(hDlg, hwnd)))
        return FALSE;
    UINT code = (UINT)SendMessageA(hwnd, WM_GETDLGCODE, lpMsg->wParam, (LPARAM)lpMsg);
    if (!(code & DLGC_WANTMESSAGE)) {
        switch (lpMsg->message) {
        case WM_KEYDOWN:
            switch (lpMsg->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                if (dlg::Find(hDlg))
                    SendMessageA(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
                else   // a window of another class does not know WM_NEXTDLGCTL: the focus moves here
                    dlg::SetDialogFocus(hDlg, dlg::NextTabStop(hDlg, GetKeyState(VK_SHIFT) < 0));
                return TRUE;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS)
                    break;
                // The walk starts at the window the key came to (from the dialog itself: forward
                // to its first control, backward nowhere). A radio button of the group takes the
                // focus, and an automatic one not yet checked is clicked: the check follows the
                // arrows. Any other control gets the focus only.
                BOOL bPrev = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
                HWND hwndNext = GetNextDlgGroupItem(hDlg, hwnd, bPrev);
                if (hwndNext && (SendMessageA(hwndNext, WM_GETDLGCODE, lpMsg->wParam, (LPARAM)lpMsg) & DLGC_RADIOBUTTON)) {
                    dlg::SetDialogFocus(hDlg, hwndNext);
                    if ((GetWindowLongA(hwndNext, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                        SendMessageA(hwndNext, BM_GETCHECK, 0, 0) != BST_CHECKED)
                        SendMessageA(hwndNext, BM_CLICK, 1, 0);   // wParam 1, as Windows sends it
                } else if (hwndNext && dlg::Find(hDlg))
                    SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hwndNext, TRUE);
                else if (hwndNext)
                    dlg::SetDialogFocus(hDlg, hwndNext);
                return TRUE;
            }
            case VK_ESCAPE:
            case VK_CANCEL:
                SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL));
                return TRUE;
            case VK_RETURN:
            case VK_EXECUTE: {
                // The default push button with the focus is the one pressed, whatever window the
                // key came to; then the dialog's default id; then IDOK.
                HWND hwndFocus = GetFocus();
                if (IsChild(hDlg, hwndFocus) && (SendMessageA(hwndFocus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
                    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwndFocus), BN_CLICKED), (LPARAM)hwndFocus);
                    return TRUE;
                }
                DWORD dw = (DWORD)SendMessageA(hDlg, DM_GETDEFID, 0, 0);
                if (HIWORD(dw) == DC_HASDEFID) {
                    HWND hwndDef = GetDlgItem(hDlg, LOWORD(dw));
                    if (!hwndDef || IsWindowEnabled(hwndDef))
                        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(LOWORD(dw), BN_CLICKED), (LPARAM)hwndDef);
                } else
                    SendMessageA(hDlg, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(hDlg, IDOK));
                return TRUE;
            }
            default:
                break;
            }
            break;
        case WM_CHAR:
            // The characters of the keys handled above never reach a control that did not ask.
            if ((lpMsg->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTCHARS))) ||
                ((lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B) && !(code & DLGC_WANTCHARS)))
                return TRUE;
            // A control that takes no characters leaves them to the mnemonics.
            if (!(code & DLGC_WANTCHARS) && lpMsg->wParam > ' ' && Mnemonic(hDlg, hwnd, lpMsg->wParam))
                return TRUE;
            break;
        case WM_SYSCHAR:
            if (lpMsg->wParam > ' ' && Mnemonic(hDlg, hwnd, lpMsg->wParam))
                return TRUE;
            break;
        default:
            break;
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}

// ---- items ----------------------------------------------------------------------------------------
BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    return h ? SetWindowTextA(h, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    HWND h = GetDlgItem(hDlg, nIDDlgItem);
    if (!h) {
        if (lpString && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return (UINT)GetWindowTextA(h, lpString, cchMax);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    char sz[16];
    if (bSigned)
        snprintf(sz, sizeof sz, "%d", (int)uValue);
    else
        snprintf(sz, sizeof sz, "%u", uValue);
    return SetDlgItemTextA(hDlg, nIDDlgItem, sz);
}

// Leading and trailing blanks are allowed; anything else, or a value out of range, fails.
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
        *lpTranslated = FALSE;
    char sz[64];
    if (!GetDlgItemTextA(hDlg, nIDDlgItem, sz, sizeof sz) && !GetDlgItem(hDlg, nIDDlgItem))
        return 0;
    const char* p = sz;
    while (*p == ' ' || *p == '\t')
        p++;
    bool bNeg = false;
    if (bSigned && (*p == '-' || *p == '+')) {
        bNeg = *p == '-';
        p++;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (unsigned)(*p++ - '0');
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p)
        return 0;
    if (bSigned && (bNeg ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    return bNeg ? (UINT)(0u - (UINT)v) : (UINT)v;
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND h = GetDlgItem(hDlg, nIDButton);
    if (!h)
        return FALSE;
    SendMessageA(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND h = GetDlgItem(hDlg, nIDButton);
    return h ? (UINT)SendMessageA(h, BM_GETCHECK, 0, 0) : 0;
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; id++)
        if (HWND h = GetDlgItem(hDlg, id))
            SendMessageA(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
