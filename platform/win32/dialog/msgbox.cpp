// Message boxes. The host answers them (answers queued by tests); with a display attached a
// person answers a box built as a dialog: the text, an icon, and the type's buttons.
#include "dialog_state.h"

#include <host.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Passes MessageBoxA calls to the host for an answer and supplies the box a person can answer on
// screen. When the SDL display is current, MessageBoxA first registers a callback that runs
// ShowBox. That function measures the text, lays the box out in dialog units, writes a dialog
// template into memory and runs it modally with BoxProc. The id BoxProc ends the dialog with
// becomes the answer.
struct Button {
    int id;
    const char* text;
};

// The order matters twice: buttons are placed left to right in it, and the default-button bits of
// the type index into it.
std::vector<Button> ButtonsOf(UINT uType)
{
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
    default: return {{IDOK, "OK"}};
    }
}

// An in-memory DLGTEMPLATE, written as the resource compiler writes one.
struct TemplateWriter {
    std::vector<BYTE> b;
    // Low byte first. Bits above 16 are dropped, so an id of -1 is written as 0xFFFF.
    void u16(unsigned v) { b.push_back((BYTE)(v & 0xFF)); b.push_back((BYTE)(v >> 8)); }
    void u32(DWORD v) { u16(v & 0xFFFF); u16(v >> 16); }
    void wstr(const std::string& s)
    {
        // The length is passed explicitly, so n counts no terminator; the extra element keeps the
        // buffer non-empty for empty text, and the closing zero is written separately.
        int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), NULL, 0);
        std::vector<WCHAR> w((size_t)n + 1);
        MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), (LPWSTR)w.data(), n);
        for (int i = 0; i < n; i++)
            u16(w[(size_t)i]);
        u16(0);
    }
    // Each dialog item must start on a DWORD boundary, counted here from the start of the buffer.
    void align() { while (b.size() % 4) b.push_back(0); }
    void item(DWORD style, int x, int y, int cx, int cy, int id, WORD cls, const std::string& text, WORD iconOrd = 0)
    {
        align();
        u32(style | WS_CHILD | WS_VISIBLE);
        u32(0);
        u16((unsigned)x); u16((unsigned)y); u16((unsigned)cx); u16((unsigned)cy);
        u16((unsigned)id);
        // 0xFFFF announces that a predefined class atom follows instead of a class name; the same
        // marker before iconOrd makes the title a resource ordinal.
        u16(0xFFFF);
        u16(cls);
        if (iconOrd) {
            u16(0xFFFF);
            u16(iconOrd);
        } else
            wstr(text);
        // No creation data follows the item.
        u16(0);
    }
};

WORD IconOf(UINT uType)
{
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND: return 32513;
    case MB_ICONQUESTION: return 32514;
    case MB_ICONEXCLAMATION: return 32515;
    case MB_ICONASTERISK: return 32516;
    default: return 0;
    }
}

struct BoxParams {
    UINT uType;
    bool bHasCancel;
};

INT_PTR CALLBACK BoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        // lParam points at the BoxParams on ShowBox's stack, which outlives the dialog because the
        // dialog is modal.
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        return TRUE;
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const BoxParams* p = (const BoxParams*)GetWindowLongPtrA(hDlg, DWLP_USER);
        int id = LOWORD(wParam);
        // Esc and the close box answer Cancel, or OK for a box with only OK; otherwise nothing.
        if (id == IDCANCEL && p && !p->bHasCancel) {
            if ((p->uType & MB_TYPEMASK) != MB_OK)
                return TRUE;
            id = IDOK;
        }
        EndDialog(hDlg, id);
        return TRUE;
    }
    return FALSE;
}

const char kFace[] = "MS Sans Serif";

int ShowBox(HWND hOwner, const std::string& text, const std::string& caption, UINT uType)
{
    std::vector<Button> buttons = ButtonsOf(uType);
    BoxParams params = {uType, false};
    for (const Button& b : buttons)
        params.bHasCancel |= b.id == IDCANCEL;
    WORD icon = IconOf(uType);

    // Measure the text in the box's font, then lay out in dialog units.
    HDC hdc = GetDC(NULL);
    LOGFONTA lf = {};
    // A negative height asks for character height rather than cell height. At 96 dpi, 8 points
    // give 8 * 96 / 72, rounded to 11.
    lf.lfHeight = -MulDiv(8, GetDeviceCaps(hdc, LOGPIXELSY), 72);
    lstrcpynA(lf.lfFaceName, kFace, LF_FACESIZE);
    HFONT hFont = CreateFontIndirectA(&lf);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    // Lines wrap at two thirds of the screen width; DT_CALCRECT then sets the rectangle to the
    // size the text really needs.
    RECT rcText = {0, 0, GetSystemMetrics(SM_CXSCREEN) * 2 / 3, 0};
    DrawTextA(hdc, text.c_str(), (int)text.size(), &rcText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(hdc, hOld);
    ReleaseDC(NULL, hdc);
    SIZE units = dlg::BaseUnitsOf(hFont);
    DeleteObject(hFont);
    // A dialog unit is a quarter of the base width and an eighth of the base height: 150 pixels at
    // a base width of 6 make 100 units, plus 2 spare so rounding does not force another line
    // break. Empty text still gets a height of 8.
    int cxText = MulDiv(rcText.right, 4, units.cx) + 2, cyText = std::max(8, MulDiv(rcText.bottom, 8, units.cy) + 1);

    const int kMargin = 7, kButtonCx = 50, kButtonCy = 14, kGap = 6, kIcon = 22;
    int xText = kMargin + (icon ? kIcon + kGap : 0);
    int cxButtons = (int)buttons.size() * kButtonCx + ((int)buttons.size() - 1) * kGap;
    // The wider of text and button row decides. Three buttons take 3 * 50 + 2 * 6 = 162 units, so
    // such a box is at least 176 wide.
    int cx = std::max(xText + cxText + kMargin, cxButtons + 2 * kMargin);
    int yButtons = kMargin + std::max(cyText, icon ? kIcon : 0) + 2 * kGap;
    int cy = yButtons + kButtonCy + kMargin;

    UINT nDefault = (uType & 0x0F00) >> 8;   // MB_DEFBUTTON1..4
    // A default beyond the last button, such as the third of a Yes/No box, falls back to the
    // first.
    if (nDefault >= buttons.size())
        nDefault = 0;
    TemplateWriter w;
    w.u32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    w.u32((uType & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    // Must equal the number of item() calls below: the buttons, the text and perhaps the icon.
    w.u16((unsigned)(buttons.size() + 1 + (icon ? 1 : 0)));
    w.u16(0); w.u16(0); w.u16((unsigned)cx); w.u16((unsigned)cy);
    // These two zero words mean no menu and the standard dialog class.
    w.u16(0);
    w.u16(0);
    w.wstr(caption);
    // DS_SETFONT makes the point size and face follow the caption. Both must agree with the font
    // measured above, or the text no longer fits its rectangle.
    w.u16(8);
    w.wstr(kFace);
    if (icon)
        w.item(SS_ICON, kMargin, kMargin, kIcon, kIcon, -1, 0x0082, "", icon);
    w.item(SS_NOPREFIX | WS_GROUP, xText, kMargin, cxText, cyText, 0xFFFF, 0x0082, text);
    int x = (cx - cxButtons) / 2;
    for (size_t i = 0; i < buttons.size(); i++) {
        // Only the first button opens a group, so the arrow keys move along the whole row.
        DWORD style = (i == nDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        w.item(style, x, yButtons, kButtonCx, kButtonCy, buttons[i].id, 0x0080, buttons[i].text);
        x += kButtonCx + kGap;
    }
    INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)w.b.data(), hOwner, BoxProc,
                                        (LPARAM)&params);
    // DialogBoxIndirectParamA returns 0 or -1 when no dialog could be run; that counts as Cancel.
    return r > 0 ? (int)r : IDCANCEL;
}

} // namespace

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    // With a display attached, a person answers whatever the program did not have answered.
    if (host::CurrentDisplay() == host::DisplayKind::Sdl)
        host::SetMessageBoxAsker([hWnd](const std::string& text, const std::string& caption, UINT uType) {
            // The owner is checked when the box is shown, not when the callback is registered, as
            // the window may be gone by then.
            return ShowBox(hWnd && IsWindow(hWnd) ? hWnd : GetActiveWindow(), text, caption, uType);
        });
    return host::AnswerMessageBox(lpText, lpCaption ? lpCaption : "Error", uType);
}
