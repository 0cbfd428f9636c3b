// The dialog class's window procedure: the dialog procedure first, then the dialog defaults
// (focus, default button, WM_NEXTDLGCTL, background, WM_CLOSE as Cancel).
#include "dialog_state.h"

namespace dlg {
namespace {

// The push button now drawn as the default one, if any.
HWND CurrentDefault(HWND hDlg)
{
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return h;
    return NULL;
}

void SetButtonStyle(HWND hwnd, DWORD dwStyle)
{
    if (hwnd)
        SendMessageA(hwnd, BM_SETSTYLE, dwStyle, TRUE);
}

// A push button with the focus is the default one; elsewhere the dialog's default id is.
void UpdateDefaultButton(HWND hDlg, HWND hwndFocus)
{
    Info* pi = Find(hDlg);
    HWND hwndOld = CurrentDefault(hDlg);
    UINT code = hwndFocus ? (UINT)SendMessageA(hwndFocus, WM_GETDLGCODE, 0, 0) : 0;
    HWND hwndNew;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        hwndNew = hwndFocus;
    else {
        hwndNew = pi && pi->nDefId ? GetDlgItem(hDlg, (int)pi->nDefId) : NULL;
        if (hwndNew && !(SendMessageA(hwndNew, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            hwndNew = NULL;
    }
    if (hwndOld == hwndNew)
        return;
    SetButtonStyle(hwndOld, BS_PUSHBUTTON);
    SetButtonStyle(hwndNew, BS_DEFPUSHBUTTON);
}

// Activation gives the focus back to the control that had it at deactivation, if one did (else
// it leaves the focus alone, as Windows does: a dialog whose focused control was disabled gets no
// focus back). The dialog's own focus (WM_SETFOCUS) goes to the saved control or else to its
// first control, and selects an edit's text.
void RestoreFocus(HWND hDlg, bool bSetFocus)
{
    HWND hwndFocus = GetFocus();
    if (IsChild(hDlg, hwndFocus)) {
        // WM_SETFOCUS sent to the dialog while a control has the focus: that control is focused
        // again (an edit's text selected anew), as on Windows.
        if (bSetFocus)
            SetDialogFocus(hDlg, hwndFocus);
        return;
    }
    Info* pi = Find(hDlg);
    HWND hwnd = pi ? pi->hwndFocusSave : NULL;
    if (!hwnd || !IsWindow(hwnd) || !IsChild(hDlg, hwnd))
        hwnd = bSetFocus ? FirstFocus(hDlg) : NULL;
    if (hwnd && bSetFocus)
        SetDialogFocus(hDlg, hwnd);
    else if (hwnd)
        SetFocus(hwnd);
}

// Messages whose dialog-procedure result is the message's own result, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg)
{
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

} // namespace

HWND FirstFocus(HWND hDlg)
{
    HWND hwnd = GetNextDlgTabItem(hDlg, NULL, FALSE);
    return hwnd ? hwnd : GetWindow(hDlg, GW_CHILD);
}

HWND NextTabStop(HWND hDlg, bool bPrevious)
{
    HWND hwndFocus = GetFocus();
    if (!IsChild(hDlg, hwndFocus)) {
        // From outside the dialog, forward is the first tab stop and backward the last one.
        hwndFocus = GetNextDlgTabItem(hDlg, NULL, FALSE);
        if (!bPrevious || !hwndFocus)
            return hwndFocus;
    }
    return GetNextDlgTabItem(hDlg, hwndFocus, bPrevious);
}

void SetDialogFocus(HWND hDlg, HWND hwndCtl)
{
    if (!hwndCtl || !IsWindow(hwndCtl))
        return;
    if (SendMessageA(hwndCtl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(hwndCtl, EM_SETSEL, 0, -1);
    SetFocus(hwndCtl);
    UpdateDefaultButton(hDlg, hwndCtl);
}

} // namespace dlg

using namespace dlg;

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (msg == WM_NCCREATE)
        Infos()[hDlg];
    if (DLGPROC pfn = (DLGPROC)GetWindowLongPtrA(hDlg, DWLP_DLGPROC)) {
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        INT_PTR r = pfn(hDlg, msg, wParam, lParam);
        if (r && IsWindow(hDlg))
            return ReturnsDirectly(msg) ? (LRESULT)r : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
        if (r)
            return ReturnsDirectly(msg) ? (LRESULT)r : 0;
    }
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC hdc = (HDC)wParam;
        HBRUSH hbr = (HBRUSH)SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, (LPARAM)hDlg);
        if (!hbr)
            hbr = GetSysColorBrush(COLOR_BTNFACE);
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(hdc, &rc, hbr);
        return 1;
    }
    case WM_SETFONT:
        if (Info* pi = Find(hDlg))
            pi->hFont = (HFONT)wParam;
        return 0;
    case WM_GETFONT: {
        Info* pi = Find(hDlg);
        return (LRESULT)(pi ? pi->hFont : NULL);
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND hwndFocus = GetFocus();
            if (Info* pi = Find(hDlg))
                if (IsChild(hDlg, hwndFocus))
                    pi->hwndFocusSave = hwndFocus;
        } else {
            // The saved control is given back once: the dialog's own focus later goes to its
            // first tab stop, as on Windows.
            RestoreFocus(hDlg, false);
            if (Info* pi = Find(hDlg))
                pi->hwndFocusSave = NULL;
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(hDlg, true);
        return 0;
    case WM_CLOSE: {
        HWND hwndCancel = GetDlgItem(hDlg, IDCANCEL);
        if (hwndCancel && !IsWindowEnabled(hwndCancel))
            MessageBeep(0);
        else
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)hwndCancel);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND hwndNext;
        if (LOWORD(lParam))
            hwndNext = (HWND)wParam;
        else
            hwndNext = NextTabStop(hDlg, wParam != 0);
        if (hwndNext && IsChild(hDlg, hwndNext))
            SetDialogFocus(hDlg, hwndNext);
        return 0;
    }
    case DM_GETDEFID: {   // without a default push button, IDOK: what Enter sends
        Info* pi = Find(hDlg);
        if (pi && pi->bEnded)   // an ended dialog has no default any more, as on Windows
            return 0;
        return MAKELRESULT(pi && pi->nDefId ? pi->nDefId : IDOK, DC_HASDEFID);
    }
    case DM_SETDEFID: {
        Info* pi = Find(hDlg);
        if (!pi)
            return FALSE;
        pi->nDefId = (UINT)wParam;
        HWND hwndFocus = GetFocus();
        UpdateDefaultButton(hDlg, IsChild(hDlg, hwndFocus) ? hwndFocus : NULL);
        return TRUE;
    }
    case WM_NCDESTROY: {
        auto it = Infos().find(hDlg);
        if (it != Infos().end()) {
            if (it->second.hOwnFont)
                DeleteObject(it->second.hOwnFont);
            // Destroyed without EndDialog: the owner a modal run disabled comes back.
            if (it->second.hwndDisabledOwner && IsWindow(it->second.hwndDisabledOwner))
                EnableWindow(it->second.hwndDisabledOwner, TRUE);
            Infos().erase(it);
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(hDlg, msg, wParam, lParam);
}
