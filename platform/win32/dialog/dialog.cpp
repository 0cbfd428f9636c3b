// Dialog boxes: templates to windows, the dialog class's procedure, modal runs and EndDialog.
#include "dialog_state.h"

#include <string.h>
#include <string>
#include <vector>

namespace dlg {

std::map<HWND, Info>& Infos()
{
    static auto* s = new std::map<HWND, Info>;
    return *s;
}

Info* Find(HWND hDlg)
{
    auto it = Infos().find(hDlg);
    return it == Infos().end() ? nullptr : &it->second;
}

namespace {

const char kDialogClass[] = "#32770";

} // namespace

void RegisterDialogClass()
{
    static bool s_done = false;
    if (s_done)
        return;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    s_done = RegisterClassA(&wc) != 0;
}

namespace {

// ---- template reading ---------------------------------------------------------------------------
// Reads a template of nLeft bytes (SIZE_MAX when the caller gave no size): reads past its end
// give zeros and mark the template short.
struct Reader {
    const BYTE* p;
    size_t nLeft;
    bool bShort = false;
    bool take(size_t n)
    {
        if (nLeft < n) {
            bShort = true;
            nLeft = 0;
            return false;
        }
        return true;
    }
    void skip(size_t n)
    {
        if (take(n)) {
            p += n;
            nLeft -= n;
        }
    }
    WORD w() { WORD v = 0; if (take(2)) memcpy(&v, p, 2); skip(2); return v; }
    DWORD d() { DWORD v = 0; if (take(4)) memcpy(&v, p, 4); skip(4); return v; }
    BYTE b() { BYTE v = 0; if (take(1)) v = *p; skip(1); return v; }
    WORD peek() { WORD v = 0; if (nLeft >= 2) memcpy(&v, p, 2); return v; }
    void align4(const BYTE* base) { skip(size_t((4 - (p - base) % 4) % 4)); }
    // A WCHAR string, in the ANSI code page.
    std::string str()
    {
        std::vector<WCHAR> wide;
        for (WORD c = w(); c && !bShort; c = w())
            wide.push_back(c);
        std::string out;
        if (!wide.empty()) {
            int n = (int)wide.size();
            int cb = WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.data(), n, NULL, 0, NULL, NULL);
            out.resize((size_t)cb);
            WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)wide.data(), n, &out[0], cb, NULL, NULL);
        }
        return out;
    }
    // A name or an ordinal; ordinals give bOrd and the number.
    std::string nameOrd(bool& bOrd, WORD& ord)
    {
        WORD first = peek();
        bOrd = false;
        if (first == 0xFFFF) {
            skip(2);
            bOrd = true;
            ord = w();
            return std::string();
        }
        if (first == 0) {
            skip(2);
            return std::string();
        }
        return str();
    }
};

struct ItemT {
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string cls, text;
    bool bTextOrd = false;
    WORD textOrd = 0;
    const BYTE* pData = nullptr;
    WORD cbData = 0;
};

struct DialogT {
    bool bEx = false;
    DWORD style = 0, exStyle = 0, helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, cls, caption, face;
    bool bMenuOrd = false, bClsOrd = false;
    WORD menuOrd = 0, clsOrd = 0;
    WORD pointSize = 0, weight = FW_NORMAL;
    BYTE italic = 0, charset = DEFAULT_CHARSET;
    std::vector<ItemT> items;
};

const char* const kPredefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// False when the template runs past the nSize bytes it has.
bool ParseTemplate(const void* pv, size_t nSize, DialogT& t)
{
    const BYTE* base = (const BYTE*)pv;
    Reader r{base, nSize};
    WORD ver = r.w(), sig = r.w();
    r = Reader{base, nSize};
    t.bEx = ver == 1 && sig == 0xFFFF;
    if (t.bEx) {
        r.skip(4);
        t.helpId = r.d();
        t.exStyle = r.d();
        t.style = r.d();
    } else {
        t.style = r.d();
        t.exStyle = r.d();
    }
    WORD count = r.w();
    t.x = (short)r.w();
    t.y = (short)r.w();
    t.cx = (short)r.w();
    t.cy = (short)r.w();
    t.menu = r.nameOrd(t.bMenuOrd, t.menuOrd);
    t.cls = r.nameOrd(t.bClsOrd, t.clsOrd);
    t.caption = r.str();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.w();
        if (t.bEx) {
            t.weight = r.w();
            t.italic = r.b();
            t.charset = r.b();
        }
        t.face = r.str();
    }
    for (WORD i = 0; i < count; i++) {
        r.align4(base);
        ItemT it;
        if (t.bEx) {
            it.helpId = r.d();
            it.exStyle = r.d();
            it.style = r.d();
        } else {
            it.style = r.d();
            it.exStyle = r.d();
        }
        it.x = (short)r.w();
        it.y = (short)r.w();
        it.cx = (short)r.w();
        it.cy = (short)r.w();
        it.id = t.bEx ? r.d() : r.w();
        bool bClsOrd;
        WORD clsOrd = 0;
        it.cls = r.nameOrd(bClsOrd, clsOrd);
        if (bClsOrd && clsOrd >= 0x80 && clsOrd <= 0x85)
            it.cls = kPredefined[clsOrd - 0x80];
        it.text = r.nameOrd(it.bTextOrd, it.textOrd);
        it.cbData = r.w();
        if (it.cbData) {
            it.pData = r.p;
            r.skip(it.cbData);
        }
        if (r.bShort)
            return false;
        t.items.push_back(it);
    }
    return !r.bShort;
}

} // namespace

// Dialog base units of a font: the average width of the alphabet, rounded, and the cell height.
SIZE BaseUnitsOf(HFONT hFont)
{
    HDC hdc = GetDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont ? (HGDIOBJ)hFont : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm = {};
    GetTextMetricsA(hdc, &tm);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz = {};
    GetTextExtentPoint32A(hdc, kAlphabet, 52, &sz);
    SelectObject(hdc, hOld);
    ReleaseDC(NULL, hdc);
    SIZE units = {(sz.cx / 26 + 1) / 2, tm.tmHeight};
    if (units.cx <= 0)
        units.cx = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    if (units.cy <= 0)
        units.cy = 16;
    return units;
}

namespace {

// nSize: the template's size when it comes from resources; SIZE_MAX when the caller gave none.
HWND CreateFromTemplate(HINSTANCE hInst, const void* pTemplate, size_t nSize, HWND hOwner, DLGPROC pfnDlg,
                        LPARAM lParam, bool bModal)
{
    if (!pTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    RegisterDialogClass();
    DialogT t;
    if (!ParseTemplate(pTemplate, nSize, t)) {
        SetLastError(ERROR_INVALID_DATA);
        return NULL;
    }

    HFONT hFont = NULL;
    if (t.style & DS_SETFONT) {
        HDC hdc = GetDC(NULL);
        int nLogY = GetDeviceCaps(hdc, LOGPIXELSY);
        ReleaseDC(NULL, hdc);
        LOGFONTA lf = {};
        lf.lfHeight = -MulDiv(t.pointSize, nLogY, 72);
        lf.lfWeight = t.weight;
        lf.lfItalic = t.italic;
        lf.lfCharSet = t.charset;
        lstrcpynA(lf.lfFaceName, t.face.c_str(), LF_FACESIZE);
        hFont = CreateFontIndirectA(&lf);
    }
    SIZE units = BaseUnitsOf(hFont);

    // The template's rectangle is the client area; the frame goes round it.
    RECT rc = {0, 0, MulDiv(t.cx, units.cx, 4), MulDiv(t.cy, units.cy, 8)};
    DWORD style = t.style, exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {   // a page inside another dialog; a child only if the template says so
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // Windows gives every dialog DS_3DLOOK, and WS_EX_CONTROLPARENT to those that are no child.
    style |= DS_3DLOOK;
    if (!(style & WS_CHILD))
        exStyle |= WS_EX_CONTROLPARENT;
    AdjustWindowRectEx(&rc, style, t.bMenuOrd || !t.menu.empty(), exStyle);
    POINT pos = {rc.left, rc.top};
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    if (style & DS_CENTER) {
        pos.x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
        pos.y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    } else {
        pos.x += MulDiv(t.x, units.cx, 4);
        pos.y += MulDiv(t.y, units.cy, 8);
        if (!(style & (WS_CHILD | DS_ABSALIGN)) && hOwner)
            ClientToScreen(hOwner, &pos);
    }
    if (!(style & WS_CHILD)) {
        // A popup dialog stays on the screen.
        int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
        if (pos.x + size.cx > cxScreen)
            pos.x = cxScreen - size.cx;
        if (pos.y + size.cy > cyScreen)
            pos.y = cyScreen - size.cy;
        if (pos.x < 0)
            pos.x = 0;
        if (pos.y < 0)
            pos.y = 0;
    }

    HWND hwndDisabled = NULL;
    if (bModal && hOwner && IsWindowEnabled(hOwner)) {
        EnableWindow(hOwner, FALSE);
        hwndDisabled = hOwner;
    }

    std::string cls = t.bClsOrd ? std::string() : t.cls;
    LPCSTR pszClass = t.bClsOrd ? MAKEINTRESOURCEA(t.clsOrd) : (cls.empty() ? kDialogClass : cls.c_str());
    if (t.bClsOrd && t.clsOrd == 0x8002)
        pszClass = kDialogClass;
    HWND hDlg = CreateWindowExA(exStyle, pszClass, t.caption.c_str(), style & ~WS_VISIBLE, pos.x, pos.y, size.cx,
                                size.cy, hOwner, NULL, hInst, (LPVOID)lParam);
    if (!hDlg) {
        if (hwndDisabled)
            EnableWindow(hwndDisabled, TRUE);
        if (hFont)
            DeleteObject(hFont);
        return NULL;
    }
    Info& info = Infos()[hDlg];
    info.hFont = hFont;
    info.hOwnFont = hFont;
    info.units = units;
    info.bModal = bModal;
    info.hwndDisabledOwner = hwndDisabled;
    // The dialog procedure comes in once the window is made: its first message is WM_SETFONT (or
    // WM_INITDIALOG), never WM_CREATE, as on Windows.
    if (!GetWindowLongPtrA(hDlg, DWLP_DLGPROC))
        SetWindowLongPtrA(hDlg, DWLP_DLGPROC, (LONG_PTR)pfnDlg);
    if (hFont)
        SendMessageA(hDlg, WM_SETFONT, (WPARAM)hFont, 0);

    for (const ItemT& it : t.items) {
        std::string text = it.text;
        if (it.bTextOrd) {
            // An ordinal title (an icon's id) reaches the control as 0xFF and the id.
            text = std::string("\xFF", 1);
            text += (char)(it.textOrd & 0xFF);
            text += (char)(it.textOrd >> 8);
        }
        // A control's plain border becomes the sunken edge of the dialogs' three-dimensional look.
        DWORD ctlStyle = (it.style & ~WS_POPUP) | WS_CHILD, ctlExStyle = it.exStyle | WS_EX_NOPARENTNOTIFY;
        if ((ctlStyle & WS_CAPTION) == WS_BORDER) {
            ctlStyle &= ~WS_BORDER;
            ctlExStyle |= WS_EX_CLIENTEDGE;
        }
        HWND hCtl = CreateWindowExA(ctlExStyle, it.cls.c_str(), text.c_str(), ctlStyle, MulDiv(it.x, units.cx, 4), MulDiv(it.y, units.cy, 8),
                                    MulDiv(it.cx, units.cx, 4), MulDiv(it.cy, units.cy, 8), hDlg,
                                    (HMENU)(UINT_PTR)it.id, hInst, (LPVOID)it.pData);
        if (!hCtl) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(hDlg);
            return NULL;
        }
        if (hFont)
            SendMessageA(hCtl, WM_SETFONT, (WPARAM)hFont, 0);
        if (SendMessageA(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            if (Info* pi = Find(hDlg))
                pi->nDefId = (UINT)it.id;
        }
        if (!IsWindow(hDlg))
            return NULL;
    }

    HWND hwndFirst = GetNextDlgTabItem(hDlg, NULL, FALSE);
    // Focus the first tab stop as it is after WM_INITDIALOG (the handler may have changed it); a
    // page made hidden for another dialog (DS_CONTROL) leaves the focus where it is.
    if (SendMessageA(hDlg, WM_INITDIALOG, (WPARAM)hwndFirst, lParam) && IsWindow(hDlg) &&
        (!(style & DS_CONTROL) || (style & WS_VISIBLE))) {
        HWND hwndFocus = FirstFocus(hDlg);
        if (hwndFocus)
            SetDialogFocus(hDlg, hwndFocus);
        else if (!(style & WS_CHILD))   // no control to take it: the dialog itself
            SetFocus(hDlg);
    }
    if (!IsWindow(hDlg)) {   // destroyed by its own procedure
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return NULL;
    }
    Info* pi = Find(hDlg);
    // Ended during WM_INITDIALOG: it never shows.
    if (pi && !pi->bEnded && (t.style & WS_VISIBLE) && !bModal) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        UpdateWindow(hDlg);
    }
    return hDlg;
}

const void* FindTemplate(HINSTANCE hInst, LPCSTR pszName, size_t* pnSize)
{
    HRSRC hrsrc = FindResourceA(hInst, pszName, RT_DIALOG);
    if (!hrsrc)
        return NULL;
    HGLOBAL h = LoadResource(hInst, hrsrc);
    *pnSize = SizeofResource(hInst, hrsrc);
    return h ? LockResource(h) : NULL;
}

// hOwner is the window the dialog was made for: it hears WM_ENTERIDLE even when the dialog's
// procedure gives it another parent or owner.
INT_PTR RunModal(HWND hDlg, HWND hOwner)
{
    Info* pi = nullptr;
    MSG msg;
    bool bQuit = false;
    bool bShowOnIdle = true;
    // The mouse belongs to the dialog now: whatever window held it lets it go.
    if (GetCapture())
        ReleaseCapture();
    while (IsWindow(hDlg) && (pi = Find(hDlg)) && !pi->bEnded) {
        if (!PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // The dialog shows when its queue first runs dry, and only then: one its program
            // hides later stays hidden (a child of a hidden window stays so: the run goes on to
            // wait all the same).
            if (bShowOnIdle) {
                bShowOnIdle = false;
                if (!IsWindowVisible(hDlg)) {
                    ShowWindow(hDlg, SW_SHOWNORMAL);
                    UpdateWindow(hDlg);
                    if (PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
                        continue;
                }
            }
            if (hOwner && IsWindow(hOwner) && !(GetWindowLongA(hDlg, GWL_STYLE) & DS_NOIDLEMSG))
                SendMessageA(hOwner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, (LPARAM)hDlg);
            if ((pi = Find(hDlg)) == nullptr || pi->bEnded)
                break;
        }
        if (!GetMessageA(&msg, NULL, 0, 0)) {
            // WM_QUIT ends the dialog and stays for the outer loop.
            PostQuitMessage((int)msg.wParam);
            bQuit = true;
            break;
        }
        if (!IsDialogMessageA(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // A dialog destroyed without EndDialog answers 0; one left by WM_QUIT IDOK, its owner left
    // disabled, as on Windows.
    INT_PTR nResult = IsWindow(hDlg) ? (bQuit ? IDOK : -1) : 0;
    if ((pi = Find(hDlg)) != nullptr) {
        nResult = pi->bEnded ? pi->nResult : bQuit ? IDOK : -1;
        if (pi->hwndDisabledOwner && !bQuit)
            EnableWindow(pi->hwndDisabledOwner, TRUE);
        pi->hwndDisabledOwner = NULL;
    }
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    return nResult;
}

// A modal dialog's owner is the first window up from the one given that is not a child window.
HWND ModalOwner(HWND hParent)
{
    HWND h = hParent;
    while (h && (GetWindowLongA(h, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        h = GetAncestor(h, GA_PARENT);
    return h && h != GetDesktopWindow() ? h : hParent;
}

} // namespace

} // namespace dlg

using namespace dlg;

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    return CreateFromTemplate(hInstance, lpTemplate, SIZE_MAX, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    size_t nSize = 0;
    const void* p = FindTemplate(hInstance, lpTemplateName, &nSize);
    return p ? CreateFromTemplate(hInstance, p, nSize, hWndParent, lpDialogFunc, dwInitParam, false) : NULL;
}

// An owner given that is no window fails a modal dialog with 0, not -1: Windows documents this
// answer (kept for older programs) apart from every other failure.
static bool OwnerValid(HWND hOwner)
{
    if (!hOwner || IsWindow(hOwner))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!OwnerValid(hWndParent))
        return 0;
    HWND hOwner = ModalOwner(hWndParent);
    HWND hDlg = CreateFromTemplate(hInstance, hDialogTemplate, SIZE_MAX, hOwner, lpDialogFunc, dwInitParam, true);
    return hDlg ? RunModal(hDlg, hOwner) : -1;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    size_t nSize = 0;
    const void* p = FindTemplate(hInstance, lpTemplateName, &nSize);
    if (!p)
        return -1;
    if (!OwnerValid(hWndParent))
        return 0;
    HWND hOwner = ModalOwner(hWndParent);
    HWND hDlg = CreateFromTemplate(hInstance, p, nSize, hOwner, lpDialogFunc, dwInitParam, true);
    return hDlg ? RunModal(hDlg, hOwner) : -1;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    Info* pi = Find(hDlg);
    if (!pi || !IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    pi->bEnded = true;
    pi->nResult = nResult;
    // The window the dialog hangs from now (its owner, or a child dialog's parent) comes back
    // before the dialog hides, so that it takes the activation and the keys; the one DialogBox
    // disabled stays as it is if the dialog has moved since. Any dialog's, not only one DialogBox
    // disabled: a framework's own modal loop (MFC's DoModal over CreateDialog) disables the owner
    // itself and relies on this.
    pi->hwndDisabledOwner = NULL;
    HWND hwndOwner = GetWindow(hDlg, GW_OWNER);
    if (!hwndOwner && (GetWindowLongA(hDlg, GWL_STYLE) & WS_CHILD))
        hwndOwner = GetParent(hDlg);
    if (hwndOwner)
        EnableWindow(hwndOwner, TRUE);
    SetWindowPos(hDlg, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // That hiding leaves the activation where it is: the owner takes it back.
    if (hwndOwner && GetActiveWindow() == hDlg)
        SetForegroundWindow(hwndOwner);
    PostMessageA(hDlg, WM_NULL, 0, 0);   // wake the modal loop
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits()
{
    static SIZE s_units = BaseUnitsOf(NULL);
    return MAKELONG(s_units.cx, s_units.cy);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    Info* pi = Find(hDlg);
    if (!pi || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    lpRect->left = MulDiv(lpRect->left, pi->units.cx, 4);
    lpRect->right = MulDiv(lpRect->right, pi->units.cx, 4);
    lpRect->top = MulDiv(lpRect->top, pi->units.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, pi->units.cy, 8);
    return TRUE;
}
