// The pieces the standard controls share.
#include "ctl_common.h"

namespace ctl {

// Registers the window classes of the controls and gives them their common helpers for
// notifications, colours, fonts and 3-D drawing. The drawing builds up in layers: FillSolid fills
// rectangles, HLine and VLine use it for one-pixel lines, Frame joins four of those into an edge,
// and the button and sunken edges nest two frames. Nothing here keeps state between calls.
void RegisterControlClasses()
{
    RegisterScrollBarClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterProgressClass();
    RegisterComboBoxClass();
    // Such a window creates a "ComboBox" child in WM_CREATE, so both classes must be registered
    // before the first one is made.
    RegisterComboBoxExClass();
    RegisterListViewClass();
}

void RegisterControlClass(LPCSTR lpszName, WNDPROC lpfnWndProc, UINT uStyle)
{
    // Zeroing leaves the background brush null, so the default WM_ERASEBKGND paints nothing and
    // each control must cover its own area.
    WNDCLASSA wc = {};
    wc.style = uStyle;
    wc.lpfnWndProc = lpfnWndProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = lpszName;
    RegisterClassA(&wc);
}

void NotifyWindow(HWND hwndTo, HWND hwnd, UINT uCode)
{
    // The handle may have been stored long before, as the edit does with its creation parent, so
    // it is checked before use.
    if (hwndTo && IsWindow(hwndTo))
        SendMessageA(hwndTo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), uCode), (LPARAM)hwnd);
}

void NotifyParent(HWND hwnd, UINT uCode)
{
    // For a popup, GetParent gives the owner; the style test keeps notifications from going there.
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)
        NotifyWindow(GetParent(hwnd), hwnd, uCode);
}

HBRUSH ControlColor(HWND hwnd, HDC hdc, UINT uMsg)
{
    // A control with no parent asks itself, as on Windows.
    HWND hwndParent = GetParent(hwnd);
    HBRUSH hbr = (HBRUSH)SendMessageA(hwndParent ? hwndParent : hwnd, uMsg, (WPARAM)hdc, (LPARAM)hwnd);
    if (!hbr)
        hbr = (HBRUSH)DefWindowProcA(hwnd, uMsg, (WPARAM)hdc, (LPARAM)hwnd);
    return hbr;
}

HFONT ControlFont(HFONT hFont)
{
    return hFont ? hFont : (HFONT)GetStockObject(SYSTEM_FONT);
}

HDC BeginControlPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    HDC hdc = BeginPaint(hwnd, ps);
    RECT rc;
    // Narrows the update region BeginPaint has already set. A null DC is passed back for the
    // caller to test.
    if (hdc && GetClientRect(hwnd, &rc))
        IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    return hdc;
}

void FillSolid(HDC hdc, const RECT& rc, COLORREF cr)
{
    HBRUSH hbr = CreateSolidBrush(cr);
    FillRect(hdc, &rc, hbr);
    DeleteObject(hbr);
}

namespace {

// Covers x0 up to but not including x1: 2 to 5 paints three pixels. An empty or reversed span
// paints nothing.
void HLine(HDC hdc, int x0, int x1, int y, COLORREF cr)
{
    RECT rc = {x0, y, x1, y + 1};
    if (x1 > x0)
        FillSolid(hdc, rc, cr);
}

void VLine(HDC hdc, int x, int y0, int y1, COLORREF cr)
{
    RECT rc = {x, y0, x + 1, y1};
    if (y1 > y0)
        FillSolid(hdc, rc, cr);
}

// Light on the top and left, dark on the bottom and right.
void Frame(HDC hdc, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight)
{
    // The first two lines stop a pixel short, leaving the top-right and bottom-left corners to the
    // second colour. On a 10 by 10 rectangle the top line covers 0 to 8, and column 9 and row 9
    // belong to the other two.
    HLine(hdc, rc.left, rc.right - 1, rc.top, crTopLeft);
    VLine(hdc, rc.left, rc.top, rc.bottom - 1, crTopLeft);
    HLine(hdc, rc.left, rc.right, rc.bottom - 1, crBottomRight);
    VLine(hdc, rc.right - 1, rc.top, rc.bottom - 1, crBottomRight);
}

} // namespace

void DrawButtonFace(HDC hdc, const RECT& rc, bool bPressed)
{
    FillSolid(hdc, rc, GetSysColor(COLOR_BTNFACE));
    // Too small for an edge on both sides, so the plain fill is all it gets.
    if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2)
        return;
    if (bPressed) {
        Frame(hdc, rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    Frame(hdc, rc, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    RECT in = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    Frame(hdc, in, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawSunkenEdge(HDC hdc, const RECT& rc)
{
    Frame(hdc, rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT in = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    Frame(hdc, in, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void DrawArrowButton(HDC hdc, const RECT& rc, Arrow dir, bool bPressed, bool bEnabled)
{
    DrawButtonFace(hdc, rc, bPressed);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // A 16 by 16 button gives 4, and so four rows of 1, 3, 5 and 7 pixels. Below four pixels on
    // the shorter side there is no arrow.
    int n = (cx < cy ? cx : cy) / 4;   // half the arrow's base
    if (n < 1)
        return;
    // A pressed button shifts its arrow one pixel right and down.
    int xc = rc.left + cx / 2 + (bPressed ? 1 : 0), yc = rc.top + cy / 2 + (bPressed ? 1 : 0);
    COLORREF cr = GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // A solid triangle, row by row from its tip.
    for (int i = 0; i < n; i++) {
        switch (dir) {
        // The tip lies n / 2 from the centre, which keeps the triangle roughly centred; the + 1
        // makes up for the excluded end of the line.
        case Arrow::Up: HLine(hdc, xc - i, xc + i + 1, yc - n / 2 + i, cr); break;
        case Arrow::Down: HLine(hdc, xc - i, xc + i + 1, yc + n / 2 - i, cr); break;
        case Arrow::Left: VLine(hdc, xc - n / 2 + i, yc - i, yc + i + 1, cr); break;
        case Arrow::Right: VLine(hdc, xc + n / 2 - i, yc - i, yc + i + 1, cr); break;
        }
    }
}

} // namespace ctl
