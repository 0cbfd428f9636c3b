// The BUTTON control: push and default push buttons, check boxes, radio buttons (automatic ones
// keep their group exclusive), three-state boxes, group boxes and owner-drawn buttons.
#include "ctl_common.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ctl {
namespace {

struct Button {
    UINT uState = 0;          // BST_* check bits, BST_PUSHED, BST_FOCUS
    HFONT hFont = nullptr;
    HANDLE hImage = nullptr;
    WPARAM nImageType = IMAGE_BITMAP;   // what hImage is
    bool bTracking = false;   // the left button went down on us and is held
    bool bSpace = false;      // the space bar is held
};

StateMap<Button> g_buttons;

// A user button's press and release notifications (16-bit Windows' codes).
const UINT kNotifyHilite = 2, kNotifyUnhilite = 3;

DWORD TypeOf(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK; }

bool IsCheckType(DWORD t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON ||
           t == BS_3STATE || t == BS_AUTO3STATE;
}

// BS_USERBUTTON, the old user button, looks like a push button.
bool IsPushType(DWORD t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON; }

bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void PaintContent(HWND hwnd, Button& b, HDC hdc, UINT uAction);

void Redraw(HWND hwnd, Button& b)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    (void)b;
}

// A change of state is drawn at once through a DC of the button's own, as Windows draws it (the
// parent hears WM_CTLCOLOR* or WM_DRAWITEM before the message returns); a hidden button draws
// nothing.
void PaintNow(HWND hwnd, Button& b, UINT uAction)
{
    if (!IsWindowVisible(hwnd))
        return;
    HDC hdc = GetDC(hwnd);
    if (hdc) {
        PaintContent(hwnd, b, hdc, uAction);
        ReleaseDC(hwnd, hdc);
    }
}

// An automatic radio button takes the check from every radio button of its group (those that
// answer WM_GETDLGCODE with DLGC_RADIOBUTTON, in the order the dialog manager walks the group).
void CheckInGroup(HWND hwnd)
{
    HWND hwndParent = GetParent(hwnd);
    if (!hwndParent || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        return;
    }
    std::vector<HWND> seen;
    for (HWND h = hwnd; h && std::find(seen.begin(), seen.end(), h) == seen.end();
         h = GetNextDlgGroupItem(hwndParent, h, FALSE)) {
        seen.push_back(h);
        if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessageA(h, BM_SETCHECK, h == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// What a completed click does to an automatic button's check.
void CheckOnClick(HWND hwnd, Button& b)
{
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, (b.uState & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hwnd, BM_SETCHECK, ((b.uState & 3) + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(hwnd);
        break;
    }
}

// The press ends (mouse button or space bar up): the button comes up, an automatic one changes
// its check, the mouse is let go, and a click over the button is reported.
void Release(HWND hwnd, Button& b, bool bClick)
{
    SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
    if (bClick && IsWindow(hwnd))
        CheckOnClick(hwnd, b);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (bClick && IsWindow(hwnd))
        NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, Button& b, bool bPushed)
{
    UINT uNew = bPushed ? (b.uState | BST_PUSHED) : (b.uState & ~BST_PUSHED);
    if (uNew == b.uState)
        return;
    b.uState = uNew;
    PaintNow(hwnd, b, ODA_SELECT);
    // A user button tells its parent as the old notifications did.
    if (TypeOf(hwnd) == BS_USERBUTTON)
        NotifyParent(hwnd, bPushed ? kNotifyHilite : kNotifyUnhilite);
}

std::string TextOf(HWND hwnd)
{
    // Read as the window keeps it: a button asks itself nothing to draw.
    int n = (int)DefWindowProcA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::string s(n + 1, '\0');
    DefWindowProcA(hwnd, WM_GETTEXT, n + 1, (LPARAM)&s[0]);
    s.resize(n);
    return s;
}

void DrawCheckMark(HDC hdc, const RECT& box, bool bGray)
{
    COLORREF cr = GetSysColor(bGray ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    // A tick of three-pixel-high columns: down for three columns, then up.
    int x = box.left + 3, y = box.top + 5;
    for (int i = 0; i < 7; i++) {
        int yTop = i < 3 ? y + i : y + 4 - i;
        RECT rc = {x + i, yTop, x + i + 1, yTop + 3};
        FillSolid(hdc, rc, cr);
    }
}

void PaintContent(HWND hwnd, Button& b, HDC hdc, UINT uAction)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD dwStyle = GetWindowLongA(hwnd, GWL_STYLE);
    DWORD dwType = dwStyle & BS_TYPEMASK;
    bool bEnabled = IsWindowEnabled(hwnd) != FALSE;
    // The font stays selected in the DC afterwards, as Windows leaves it in one it was given.
    SelectObject(hdc, ControlFont(b.hFont));
    if (dwType == BS_OWNERDRAW) {
        ControlColor(hwnd, hdc, WM_CTLCOLORBTN);
        UINT uItemState = 0;
        if (b.uState & BST_PUSHED)
            uItemState |= ODS_SELECTED;
        if (b.uState & BST_FOCUS)
            uItemState |= ODS_FOCUS;
        if (!bEnabled)
            uItemState |= ODS_DISABLED;
        DRAWITEMSTRUCT dis = {ODT_BUTTON, (UINT)GetDlgCtrlID(hwnd), 0, uAction, uItemState, hwnd, hdc, rc, 0};
        HWND hwndParent = GetParent(hwnd);
        if (hwndParent)
            SendMessageA(hwndParent, WM_DRAWITEM, (WPARAM)dis.CtlID, (LPARAM)&dis);
        return;
    }
    bool bPush = IsPushType(dwType) || (dwStyle & BS_PUSHLIKE);
    HBRUSH hbr = ControlColor(hwnd, hdc, bPush ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    SetBkMode(hdc, TRANSPARENT);
    if (!bEnabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    std::string text = TextOf(hwnd);
    if (bPush) {
        bool bDown = (b.uState & BST_PUSHED) || ((dwStyle & BS_PUSHLIKE) && (b.uState & BST_CHECKED));
        RECT face = rc;
        if (dwType == BS_DEFPUSHBUTTON) {
            HBRUSH hbrFrame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
            FrameRect(hdc, &rc, hbrFrame);
            DeleteObject(hbrFrame);
            InflateRect(&face, -1, -1);
        }
        DrawButtonFace(hdc, face, bDown);
        RECT rcText = face;
        if (bDown)
            OffsetRect(&rcText, 1, 1);
        DrawTextA(hdc, text.c_str(), (int)text.size(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (b.uState & BST_FOCUS) {
            RECT rcFocus = face;
            InflateRect(&rcFocus, -3, -3);
            DrawFocusRect(hdc, &rcFocus);
        }
    } else if (dwType == BS_GROUPBOX) {
        FillRect(hdc, &rc, hbr);
        // The frame runs through the middle of a line of the font, with or without a text.
        TEXTMETRICA tm = {};
        GetTextMetricsA(hdc, &tm);
        RECT frame = rc;
        frame.top += tm.tmHeight / 2;
        HBRUSH hbrShadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        FrameRect(hdc, &frame, hbrShadow);
        DeleteObject(hbrShadow);
        if (!text.empty()) {
            SIZE sz = {0, 0};
            GetTextExtentPoint32A(hdc, text.c_str(), (int)text.size(), &sz);
            RECT rcText = {rc.left + 8, rc.top, rc.left + 8 + sz.cx + 4, rc.top + sz.cy};
            FillRect(hdc, &rcText, hbr);
            rcText.left += 2;
            DrawTextA(hdc, text.c_str(), (int)text.size(), &rcText, DT_LEFT | DT_SINGLELINE);
        }
    } else {   // check boxes and radio buttons
        FillRect(hdc, &rc, hbr);
        const int nBox = 13;
        bool bLeftText = (dwStyle & BS_LEFTTEXT) != 0;
        int yBox = rc.top + (rc.bottom - rc.top - nBox) / 2;
        RECT box = bLeftText ? RECT{rc.right - nBox, yBox, rc.right, yBox + nBox} : RECT{rc.left, yBox, rc.left + nBox, yBox + nBox};
        COLORREF crFill = GetSysColor((b.uState & BST_PUSHED) || !bEnabled ? COLOR_BTNFACE : COLOR_WINDOW);
        if (IsRadio(dwType)) {
            HBRUSH hbrFill = CreateSolidBrush(crFill);
            HPEN hPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HGDIOBJ hOldBrush = SelectObject(hdc, hbrFill);
            HGDIOBJ hOldPen = SelectObject(hdc, hPen);
            Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
            if (b.uState & BST_CHECKED) {
                HBRUSH hbrDot = CreateSolidBrush(GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
                SelectObject(hdc, hbrDot);
                Ellipse(hdc, box.left + 4, box.top + 4, box.right - 5, box.bottom - 5);
                SelectObject(hdc, hbrFill);
                DeleteObject(hbrDot);
            }
            SelectObject(hdc, hOldBrush);
            SelectObject(hdc, hOldPen);
            DeleteObject(hbrFill);
            DeleteObject(hPen);
        } else {
            FillSolid(hdc, box, crFill);
            DrawSunkenEdge(hdc, box);
            if (b.uState & (BST_CHECKED | BST_INDETERMINATE))
                DrawCheckMark(hdc, box, (b.uState & BST_INDETERMINATE) || !bEnabled);
        }
        RECT rcText = bLeftText ? RECT{rc.left, rc.top, box.left - 4, rc.bottom} : RECT{box.right + 4, rc.top, rc.right, rc.bottom};
        DrawTextA(hdc, text.c_str(), (int)text.size(), &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (b.uState & BST_FOCUS) {
            RECT rcFocus = rcText;
            SIZE sz = {0, 0};
            GetTextExtentPoint32A(hdc, text.c_str(), (int)text.size(), &sz);
            rcFocus.right = std::min(rcFocus.right, rcFocus.left + sz.cx + 1);
            rcFocus.top = rc.top + (rc.bottom - rc.top - sz.cy) / 2 - 1;
            rcFocus.bottom = rcFocus.top + sz.cy + 2;
            rcFocus.left -= 1;
            DrawFocusRect(hdc, &rcFocus);
        }
    }
}

// WM_PAINT: into the DC wParam gives, if any, else the update region's.
void Paint(HWND hwnd, Button& b, HDC hdcGiven)
{
    if (hdcGiven)
        PaintContent(hwnd, b, hdcGiven, ODA_DRAWENTIRE);
    else {
        PAINTSTRUCT ps;
        HDC hdc = BeginControlPaint(hwnd, &ps);
        if (hdc)
            PaintContent(hwnd, b, hdc, ODA_DRAWENTIRE);
        EndPaint(hwnd, &ps);
    }
    if (TypeOf(hwnd) == BS_USERBUTTON && IsWindow(hwnd))
        NotifyParent(hwnd, BN_PAINT);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        g_buttons.Make(hwnd);
    Button* b = g_buttons.Get(hwnd);
    if (!b)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    DWORD dwType = TypeOf(hwnd);
    switch (msg) {
    case WM_NCDESTROY:
        g_buttons.Drop(hwnd);
        break;
    case WM_CREATE:
        // A user button is made a push button (BM_SETSTYLE may give the type back).
        if (dwType == BS_USERBUTTON)
            SetWindowLongA(hwnd, GWL_STYLE, (GetWindowLongA(hwnd, GWL_STYLE) & ~BS_TYPEMASK) | BS_PUSHBUTTON);
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(hwnd, *b, (HDC)wParam);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        if (dwType == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        switch (dwType) {
        case BS_PUSHBUTTON: case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A group box lets the mouse through (HTTRANSPARENT); one sent the press takes it as any button.
        if (msg == WM_LBUTTONDBLCLK && (dwType == BS_OWNERDRAW || dwType == BS_RADIOBUTTON || (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY))) {
            NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        SetCapture(hwnd);
        SetFocus(hwnd);
        b->bTracking = true;
        SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (b->bTracking && GetCapture() == hwnd) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            SetPushed(hwnd, *b, PtInRect(&rc, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!b->bTracking)
            return 0;
        b->bTracking = false;
        RECT rc;
        GetClientRect(hwnd, &rc);
        bool bInside = PtInRect(&rc, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)}) != FALSE;
        Release(hwnd, *b, bInside);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if ((b->bTracking || b->bSpace) && (HWND)lParam != hwnd) {
            b->bTracking = b->bSpace = false;
            SetPushed(hwnd, *b, false);
        }
        return 0;
    case WM_KEYDOWN:
        // The space bar presses the button and holds the mouse, as a press of the mouse does.
        if (wParam == VK_SPACE && dwType != BS_GROUPBOX && !b->bSpace) {
            SetCapture(hwnd);
            b->bSpace = true;
            SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b->bSpace) {
            b->bSpace = false;
            Release(hwnd, *b, true);
        }
        return 0;
    case WM_SETFOCUS:
        b->uState |= BST_FOCUS;
        PaintNow(hwnd, *b, ODA_FOCUS);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        b->uState &= ~BST_FOCUS;
        if (b->bSpace || b->bTracking) {
            b->bSpace = b->bTracking = false;
            SetPushed(hwnd, *b, false);
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        // The focus mark goes at once; the whole button is drawn again later.
        PaintNow(hwnd, *b, ODA_FOCUS);
        if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        Redraw(hwnd, *b);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        // The old text is wiped with the parent's brush, then the button is drawn at once.
        if (IsWindowVisible(hwnd)) {
            HDC hdc = GetDC(hwnd);
            if (hdc) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                FillRect(hdc, &rc, ControlColor(hwnd, hdc, IsPushType(dwType) || dwType == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC));
                ReleaseDC(hwnd, hdc);
            }
            PaintNow(hwnd, *b, ODA_DRAWENTIRE);
        }
        return r;
    }
    case WM_SETFONT:
        b->hFont = (HFONT)wParam;
        if (LOWORD(lParam))
            Redraw(hwnd, *b);
        return 0;
    case WM_GETFONT:
        return (LRESULT)b->hFont;
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_SIZE:
        Redraw(hwnd, *b);
        break;
    case BM_GETCHECK:
        return IsCheckType(dwType) || (GetWindowLongA(hwnd, GWL_STYLE) & BS_PUSHLIKE) ? b->uState & 3 : 0;
    case BM_SETCHECK: {
        if (!IsCheckType(dwType))
            return 0;
        UINT uCheck = (UINT)wParam & 3;
        if (uCheck == BST_INDETERMINATE && dwType != BS_3STATE && dwType != BS_AUTO3STATE)
            uCheck = BST_CHECKED;
        if ((b->uState & 3) != uCheck) {
            b->uState = (b->uState & ~3u) | uCheck;
            PaintNow(hwnd, *b, ODA_SELECT);
        }
        // A radio button that gets the check becomes the group's tab stop, as Windows does.
        if (IsRadio(dwType)) {
            LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
            LONG lNew = uCheck ? (lStyle | WS_TABSTOP) : (lStyle & ~WS_TABSTOP);
            if (lNew != lStyle)
                SetWindowLongA(hwnd, GWL_STYLE, lNew);
        }
        return 0;
    }
    case BM_GETSTATE:
        return b->uState;
    case BM_SETSTATE:
        SetPushed(hwnd, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the type changes; the other button styles stay as they are.
        LONG lStyle = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, (lStyle & ~BS_TYPEMASK) | (LONG)(wParam & BS_TYPEMASK));
        if (lParam)
            Redraw(hwnd, *b);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd) || dwType == BS_GROUPBOX)
            return 0;
        SendMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        HANDLE hOld = b->hImage;
        b->hImage = (HANDLE)lParam;
        b->nImageType = wParam;
        Redraw(hwnd, *b);
        return (LRESULT)hOld;
    }
    case BM_GETIMAGE: {
        // Only a button of the image's kind (BS_BITMAP, BS_ICON) shows it, and tells of it.
        DWORD dwKind = wParam == IMAGE_BITMAP ? BS_BITMAP : wParam == IMAGE_ICON ? BS_ICON : 0;
        bool bShown = (GetWindowLongA(hwnd, GWL_STYLE) & dwKind) && wParam == b->nImageType;
        return bShown ? (LRESULT)b->hImage : 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterButtonClass()
{
    RegisterControlClass("Button", ButtonProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC);
}

} // namespace ctl
