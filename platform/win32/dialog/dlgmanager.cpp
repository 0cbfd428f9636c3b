// The dialog manager: keyboard navigation over a dialog's controls, and the dialog-item helpers.
#include "dialog_state.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace {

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

} // namespace

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    std::vector<HWND> v = Children(hDlg);
    if (v.empty())
        return NULL;
    int n = (int)v.size(), start;
    HWND hChild = hCtl ? DirectChild(hDlg, hCtl) : NULL;
    if (hCtl && !hChild)
        return NULL;
    if (!hChild)
        start = bPrevious ? 0 : n - 1;   // so that the first step lands on the first (last) child
    else {
        start = 0;
        while (start < n && v[start] != hChild)
            start++;
    }
    int step = bPrevious ? -1 : 1;
    for (int k = 1; k <= n; k++) {
        HWND h = v[(size_t)(((start + step * k) % n + n) % n)];
        if (IsUsable(h) && (GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP))
            return h;
    }
    return hChild;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    std::vector<HWND> v = Children(hDlg);
    if (v.empty())
        return NULL;
    int n = (int)v.size(), at = 0;
    HWND hChild = hCtl ? DirectChild(hDlg, hCtl) : v[0];
    if (!hChild)
        return NULL;
    while (at < n && v[at] != hChild)
        at++;
    if (at == n)
        return NULL;
    // The group runs from a WS_GROUP control up to the next one.
    int first = at;
    while (first > 0 && !(GetWindowLongA(v[first], GWL_STYLE) & WS_GROUP))
        first--;
    int end = at + 1;
    while (end < n && !(GetWindowLongA(v[end], GWL_STYLE) & WS_GROUP))
        end++;
    int size = end - first;
    int step = bPrevious ? -1 : 1;
    for (int k = 1; k < size; k++) {
        HWND h = v[(size_t)(first + (((at - first) + step * k) % size + size) % size)];
        if (IsUsable(h))
            return h;
    }
    return hChild;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !IsWindow(hDlg))
        return FALSE;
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
                SendMessageA(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
                return TRUE;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS)
                    break;
                BOOL bPrev = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
                HWND hwndNext = GetNextDlgGroupItem(hDlg, GetFocus(), bPrev);
                if (hwndNext)
                    SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hwndNext, TRUE);
                return TRUE;
            }
            case VK_ESCAPE:
            case VK_CANCEL:
                SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDCANCEL));
                return TRUE;
            case VK_RETURN:
            case VK_EXECUTE: {
                if (code & DLGC_DEFPUSHBUTTON) {
                    // The focused button is the default one: it is the one pressed.
                    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), (LPARAM)hwnd);
                    return TRUE;
                }
                DWORD dw = (DWORD)SendMessageA(hDlg, DM_GETDEFID, 0, 0);
                int id = HIWORD(dw) == DC_HASDEFID ? LOWORD(dw) : IDOK;
                HWND hwndDef = GetDlgItem(hDlg, id);
                if (!hwndDef || IsWindowEnabled(hwndDef))
                    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)hwndDef);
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
