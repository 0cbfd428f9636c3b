// Stand-in controls: each answers WM_GETDLGCODE as its standard class does.
#include "test_controls.h"

namespace {

// What every control does with a font: keeps it for WM_GETFONT.
LRESULT CommonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETFONT:
        // The property holds just the handle; the font still belongs to whoever sent the message.
        SetPropA(hwnd, "font", (HANDLE)wParam);
        return 0;
    case WM_GETFONT:
        return (LRESULT)GetPropA(hwnd, "font");
    // This is the last message a window gets, so its properties are removed here. Only ButtonProc
    // sets "check"; for other controls that removal finds nothing. The break lets the default
    // procedure see the message too.
    case WM_NCDESTROY:
        RemovePropA(hwnd, "font");
        RemovePropA(hwnd, "check");
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read anew for each message, since BM_SETSTYLE can turn a push button into the default one
    // and back.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    switch (msg) {
    case WM_GETDLGCODE:
        switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        // A group box answers as static, so the dialog keyboard code does not treat it as a
        // button.
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case BM_SETSTYLE:
        // The low word holds the button type and flags, the high word the window styles. Replacing
        // the low word alone keeps WS_CHILD, WS_VISIBLE and the like.
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~0xFFFF) | (LONG)(wParam & 0xFFFF));
        return 0;
    case BM_SETCHECK:
        SetPropA(hwnd, "check", (HANDLE)wParam);
        return 0;
    case BM_GETCHECK:
        // A button that was never checked has no property, and the null handle reads as
        // BST_UNCHECKED.
        return (LRESULT)GetPropA(hwnd, "check");
    }
    return CommonProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    return CommonProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE)
        return DLGC_STATIC;
    return CommonProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return CommonProc(hwnd, msg, wParam, lParam);
}

void Register(const char* pszName, WNDPROC pfn)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(NULL, pszName, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = pfn;
    wc.lpszClassName = pszName;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    RegisterClassA(&wc);
}

} // namespace

// Call this before creating a dialog that uses these classes. Some share a procedure: the scroll
// bar answers like a static, the combo box like a list box.
void RegisterTestControls()
{
    Register("BUTTON", ButtonProc);
    Register("EDIT", EditProc);
    Register("STATIC", StaticProc);
    Register("LISTBOX", ListProc);
    Register("SCROLLBAR", StaticProc);
    Register("COMBOBOX", ListProc);
}
