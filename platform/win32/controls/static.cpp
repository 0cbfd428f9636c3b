// The STATIC control: text, icons, bitmaps, rectangles and frames; owner-drawn on request.
#include "ctl_common.h"

#include <string>

namespace ctl {
namespace {

// Kept for each window from WM_NCCREATE to WM_NCDESTROY. StaticProc stores the two handles and
// Paint reads them; neither is deleted in this code, so whoever set a font or image must keep it
// alive while the control uses it.
struct Static {
    HFONT hFont = nullptr;
    HANDLE hImage = nullptr;   // the icon or bitmap shown (the caller's)
};

// StaticProc calls Make at WM_NCCREATE, Get for later messages and Drop at WM_NCDESTROY. A window
// without an entry gets default handling.
StateMap<Static> g_statics;

void Paint(HWND hwnd, Static& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginControlPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The painting is clipped to the client area; the parent asked for colours sees that clip.
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    DWORD dwStyle = GetWindowLongA(hwnd, GWL_STYLE);
    // The masked bits hold one number, not separate flags, so kinds are compared with ==.
    // Modifiers such as SS_CENTERIMAGE lie outside the mask and are tested on dwStyle.
    DWORD dwType = dwStyle & SS_TYPEMASK;
    // Every kind asks its parent for its colours, also those that draw in system colours.
    HBRUSH hbr = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    switch (dwType) {
    case SS_OWNERDRAW: {
        HWND hwndParent = GetParent(hwnd);
        DRAWITEMSTRUCT dis = {ODT_STATIC, (UINT)GetDlgCtrlID(hwnd), 0, ODA_DRAWENTIRE,
                              IsWindowEnabled(hwnd) ? 0u : (UINT)ODS_DISABLED, hwnd, hdc, rc, 0};
        // The structure lives on this stack frame and goes by address, so it has to be sent, not
        // posted. Without a parent nothing is drawn.
        if (hwndParent)
            SendMessageA(hwndParent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
        break;
    }
    case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT:
        FillSolid(hdc, rc, GetSysColor(dwType == SS_BLACKRECT ? COLOR_3DDKSHADOW : dwType == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                                                                        : COLOR_BTNHIGHLIGHT));
        break;
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME: {
        // This brush hides the outer hbr of the same name. It is created here and so deleted here,
        // while the one from ControlColor is left alone.
        HBRUSH hbr = CreateSolidBrush(GetSysColor(dwType == SS_BLACKFRAME ? COLOR_3DDKSHADOW
                                                  : dwType == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        FrameRect(hdc, &rc, hbr);
        DeleteObject(hbr);
        break;
    }
    case SS_ETCHEDHORZ: case SS_ETCHEDVERT: case SS_ETCHEDFRAME: {
        RECT r1 = rc, r2 = rc;
        if (dwType == SS_ETCHEDHORZ) {
            // With rc.top at 0, the shadow takes row 0 and the highlight row 1. At the size
            // WM_CREATE gives an etched line the client area has no thickness, so both rows are
            // clipped away and the window's edge is what shows.
            r1.bottom = r1.top + 1;
            r2.top = r1.bottom;
            r2.bottom = r2.top + 1;
            FillSolid(hdc, r1, GetSysColor(COLOR_BTNSHADOW));
            FillSolid(hdc, r2, GetSysColor(COLOR_BTNHIGHLIGHT));
        } else if (dwType == SS_ETCHEDVERT) {
            r1.right = r1.left + 1;
            r2.left = r1.right;
            r2.right = r2.left + 1;
            FillSolid(hdc, r1, GetSysColor(COLOR_BTNSHADOW));
            FillSolid(hdc, r2, GetSysColor(COLOR_BTNHIGHLIGHT));
        } else {
            DrawSunkenEdge(hdc, rc);
        }
        break;
    }
    case SS_ICON: case SS_BITMAP: {
        // A bitmap static without a bitmap draws nothing, not even its background.
        if (dwType == SS_ICON || s.hImage)
            FillRect(hdc, &rc, hbr);
        // An icon static without an icon stops here with its background filled.
        if (!s.hImage)
            break;
        if (dwType == SS_ICON) {
            DrawIcon(hdc, 0, 0, (HICON)s.hImage);
        } else {
            BITMAP bm;
            // Fails when the handle is not a bitmap, which leaves the background alone on show.
            if (GetObjectA(s.hImage, sizeof(bm), &bm)) {
                HDC hdcMem = CreateCompatibleDC(hdc);
                HGDIOBJ hOld = SelectObject(hdcMem, s.hImage);
                int x = 0, y = 0;
                if (dwStyle & SS_CENTERIMAGE) {
                    // A client rectangle starts at 0, so right and bottom are its width and
                    // height. A 40-pixel bitmap in a 100-pixel client starts at x = 30; a
                    // 140-pixel one starts at -20 and loses 20 pixels on each side.
                    x = (rc.right - bm.bmWidth) / 2;
                    y = (rc.bottom - bm.bmHeight) / 2;
                }
                BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcMem, 0, 0, SRCCOPY);
                // A bitmap can be selected into only one DC at a time, so the caller's bitmap is
                // released before the memory DC goes.
                SelectObject(hdcMem, hOld);
                DeleteDC(hdcMem);
            }
        }
        break;
    }
    default: {   // the text kinds
        if (dwType != SS_SIMPLE)
            FillRect(hdc, &rc, hbr);
        int nLen = GetWindowTextLengthA(hwnd);
        // The extra byte is for the terminator GetWindowTextA writes; it also keeps &text[0] valid
        // when the text is empty.
        std::string text(nLen + 1, '\0');
        GetWindowTextA(hwnd, &text[0], nLen + 1);
        HGDIOBJ hOld = SelectObject(hdc, ControlFont(s.hFont));
        SetBkMode(hdc, TRANSPARENT);
        // Comes after ControlColor, so the grey replaces a text colour the parent chose.
        if (!IsWindowEnabled(hwnd))
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        UINT uFormat = DT_EXPANDTABS;
        if (dwType == SS_CENTER)
            uFormat |= DT_CENTER | DT_WORDBREAK;
        else if (dwType == SS_RIGHT)
            uFormat |= DT_RIGHT | DT_WORDBREAK;
        else if (dwType == SS_LEFT)
            uFormat |= DT_LEFT | DT_WORDBREAK;
        else
            uFormat |= DT_LEFT | DT_SINGLELINE;
        if (dwStyle & SS_NOPREFIX)
            uFormat |= DT_NOPREFIX;
        // DT_VCENTER works only with DT_SINGLELINE, so centring gives up the word wrap set above.
        if (dwStyle & SS_CENTERIMAGE)
            uFormat = (uFormat & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (dwStyle & SS_ENDELLIPSIS)
            uFormat = (uFormat & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        DrawTextA(hdc, text.c_str(), nLen, &rc, uFormat);
        SelectObject(hdc, hOld);
        break;
    }
    }
    EndPaint(hwnd, &ps);
}

// An icon static takes its icon's size, as Windows does (not with SS_CENTERIMAGE).
void FitToIcon(HWND hwnd, HICON hIcon)
{
    // GetIconInfo is tested last because it creates bitmaps that must be deleted; the earlier
    // conditions return before any exist.
    ICONINFO ii;
    if (!hIcon || (GetWindowLongA(hwnd, GWL_STYLE) & SS_CENTERIMAGE) || !GetIconInfo(hIcon, &ii))
        return;
    BITMAP bm = {};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm);
    // A monochrome icon has no colour bitmap, and its mask stacks two halves: a mask 64 rows high
    // means an icon 32 high.
    int cy = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    if (ii.hbmColor)
        DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        DeleteObject(ii.hbmMask);
    SetWindowPos(hwnd, nullptr, 0, 0, bm.bmWidth, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        Static* s = g_statics.Make(hwnd);
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        // An etched line and a sunken static are drawn by the static edge round them.
        DWORD dwType = cs ? (DWORD)cs->style & SS_TYPEMASK : 0;
        // WM_NCCREATE comes before the first WM_NCCALCSIZE, so an edge added now already counts in
        // the client area.
        if (cs && (dwType == SS_ETCHEDHORZ || dwType == SS_ETCHEDVERT || (cs->style & SS_SUNKEN)))
            SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        // An icon static's text names its icon in the module.
        if (cs && (cs->style & SS_TYPEMASK) == SS_ICON && cs->lpszName &&
            (((ULONG_PTR)cs->lpszName >> 16) == 0 || *cs->lpszName)) {
            // A name whose upper bits are zero is an integer id, so the test above accepts it
            // without reading it as a string. A name that finds no icon is tried as a cursor,
            // which DrawIcon can draw too.
            s->hImage = LoadIconA(cs->hInstance, cs->lpszName);
            if (!s->hImage)
                s->hImage = LoadCursorA(cs->hInstance, cs->lpszName);
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    Static* s = g_statics.Get(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        DWORD dwType = (DWORD)GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK;
        if (dwType == SS_ICON)
            FitToIcon(hwnd, (HICON)s->hImage);
        // An etched line is its edge alone: the client area keeps the length asked for and has
        // no thickness.
        const CREATESTRUCTA* cs = (const CREATESTRUCTA*)lParam;
        if (cs && (dwType == SS_ETCHEDHORZ || dwType == SS_ETCHEDVERT)) {
            // With 1-pixel borders, a horizontal line asked for at 100 wide becomes a window 102
            // by 2. The static edge takes a pixel on each side, leaving a client area of 100 by 0.
            int cxEdge = 2 * GetSystemMetrics(SM_CXBORDER), cyEdge = 2 * GetSystemMetrics(SM_CYBORDER);
            bool bHorz = dwType == SS_ETCHEDHORZ;
            SetWindowPos(hwnd, nullptr, 0, 0, bHorz ? cs->cx + cxEdge : cxEdge, bHorz ? cyEdge : cs->cy + cyEdge,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_NCDESTROY:
        // The state must not be used after this; the message still goes on to DefWindowProcA.
        g_statics.Drop(hwnd);
        break;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    // Reports the background as erased, because Paint fills it with the parent's brush where the
    // kind needs it.
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        // Clicks go through a static to its parent unless it is to report them.
        return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY)
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        // The default procedure stores the new text first; Paint later reads it back with
        // GetWindowTextA.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        s->hFont = (HFONT)wParam;
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)s->hFont;
    // Each of these can change what Paint draws: greyed text, centring or the kind itself. They
    // break rather than return, so the default procedure sees them too.
    case WM_ENABLE:
    case WM_SIZE:
    case WM_STYLECHANGED:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case STM_SETICON:
    case STM_SETIMAGE: {
        // STM_SETICON carries the handle in wParam; STM_SETIMAGE carries the image kind there and
        // the handle in lParam.
        HANDLE hNew = msg == STM_SETICON ? (HANDLE)wParam : (HANDLE)lParam;
        // The previous handle goes back to the sender and is not destroyed. Setting null clears
        // the image but keeps the window's size, since FitToIcon returns early.
        HANDLE hOld = s->hImage;
        s->hImage = hNew;
        DWORD dwType = GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK;
        if (dwType == SS_ICON)
            FitToIcon(hwnd, (HICON)hNew);
        InvalidateRect(hwnd, nullptr, TRUE);
        // An image of the static's own kind shows at once, as on Windows (its colours asked then).
        UINT uKind = msg == STM_SETICON ? (UINT)IMAGE_ICON : (UINT)wParam;
        if ((dwType == SS_ICON && (uKind == IMAGE_ICON || uKind == IMAGE_CURSOR)) ||
            (dwType == SS_BITMAP && uKind == IMAGE_BITMAP))
            UpdateWindow(hwnd);
        return (LRESULT)hOld;
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return (LRESULT)s->hImage;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterStaticClass()
{
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, and STN_DBLCLK depends on it. CS_PARENTDC
    // lets drawing reach beyond the control, which is why Paint sets its own clip.
    RegisterControlClass("Static", StaticProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC);
}

} // namespace ctl
