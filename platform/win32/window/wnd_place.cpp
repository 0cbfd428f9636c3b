// Where windows are: geometry, showing and positioning.
#include "wnd_window.h"

#include <host_screen.h>

#include <algorithm>

namespace wnd {

// The flag WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry when ShowWindow changes the state
// (minimised, maximised, normal) as well as the place.
const UINT kSwpStateChanged = 0x8000;

} // namespace wnd

using namespace wnd;

// ---- geometry --------------------------------------------------------------------------------------
BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT prc)
{
    Window* w = Get(hwnd);
    if (!w || !prc)
        return FALSE;
    *prc = ScreenWindowRect(w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT prc)
{
    Window* w = Get(hwnd);
    if (!w || !prc)
        return FALSE;
    RECT rc = w == S().pDesktop ? ScreenClientRect(w) : w->rcClient;
    *prc = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    return TRUE;
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p)
{
    Window* w = Get(hwnd);
    if (!w || !p)
        return FALSE;
    p->flags = w->bRestoreToMax ? WPF_RESTORETOMAXIMIZED : 0;
    // The state to restore, hidden or not, as on Windows: a placement saved from a hidden window
    // brings it back shown.
    p->showCmd = w->bMinimized ? SW_SHOWMINIMIZED : w->bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    p->ptMinPosition = w->ptMin;
    p->ptMaxPosition = POINT{-1, -1};
    // A maximized window moved or sized so that it no longer covers the work area (the screen here,
    // a child's parent's client area) tells where it is.
    if (w->bMaximized) {
        RECT rcArea = {0, 0, host::ScreenWidth(), host::ScreenHeight()};
        if (w->pParent != S().pDesktop)
            GetClientRect(w->pParent->hwnd, &rcArea);
        const RECT& rc = w->rcWindow;
        if (rc.left > rcArea.left || rc.top > rcArea.top || rc.right < rcArea.right || rc.bottom < rcArea.bottom)
            p->ptMaxPosition = POINT{rc.left, rc.top};
    }
    p->rcNormalPosition = (w->bMinimized || w->bMaximized) ? w->rcRestore : w->rcWindow;
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT prc, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!prc)
        return FALSE;
    RECT in = NcInsets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle);
    prc->left -= in.left;
    prc->top -= in.top + (bMenu ? 19 : 0);
    prc->right += in.right;
    prc->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT prc, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(prc, dwStyle, bMenu, 0);
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT ppt)
{
    Window* w = Get(hwnd);
    if (!w || !ppt)
        return FALSE;
    POINT o = w == S().pDesktop ? POINT{0, 0} : ClientOrigin(w);
    ppt->x += o.x;
    ppt->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT ppt)
{
    Window* w = Get(hwnd);
    if (!w || !ppt)
        return FALSE;
    POINT o = w == S().pDesktop ? POINT{0, 0} : ClientOrigin(w);
    ppt->x -= o.x;
    ppt->y -= o.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hwndFrom, HWND hwndTo, LPPOINT ppt, UINT cPoints)
{
    POINT from = {0, 0}, to = {0, 0};
    if (hwndFrom && !ClientToScreen(hwndFrom, &from))
        return 0;
    if (hwndTo && !ClientToScreen(hwndTo, &to))
        return 0;
    int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; i < cPoints && ppt; i++) {
        ppt[i].x += dx;
        ppt[i].y += dy;
    }
    return MAKELONG((WORD)(short)dx, (WORD)(short)dy);
}

// The deepest enabled, visible window under the point that does not answer HTTRANSPARENT; a
// disabled child hands the point to its parent. A disabled top-level window is the answer
// itself, unasked and never entered: neither it nor its children take mouse input.
HWND WINAPI WindowFromPoint(POINT pt)
{
    State& s = S();
    for (Window* t : s.pDesktop->children) {
        if (!(t->dwStyle & WS_VISIBLE) || !PtInWindowShape(t, pt))
            continue;
        if (t->dwExStyle & WS_EX_TRANSPARENT)
            continue;
        if (t->dwStyle & WS_DISABLED)
            return t->hwnd;
        Window* w = t;
        for (;;) {
            RECT rcCli = ScreenClientRect(w);
            if (!PtInRect(&rcCli, pt))
                break;
            Window* pHit = nullptr;
            for (Window* k : w->children) {
                if (!(k->dwStyle & WS_VISIBLE) || !PtInWindowShape(k, pt))
                    continue;
                if (k->dwStyle & WS_DISABLED)
                    break;   // the parent gets the input
                if (k->dwExStyle & WS_EX_TRANSPARENT)
                    continue;
                pHit = k;
                break;
            }
            if (!pHit)
                break;
            w = pHit;
        }
        // HTTRANSPARENT hands the point to the window below in the same parent.
        HWND hwnd = w->hwnd;
        LRESULT ht = Send(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (ht == HTTRANSPARENT && w->pParent) {
            Window* pParent = GetQuiet(hwnd) ? w->pParent : nullptr;
            if (!pParent)
                return nullptr;
            auto& v = pParent->children;
            auto it = std::find(v.begin(), v.end(), w);
            for (++it; it != v.end(); ++it) {
                Window* k = *it;
                if ((k->dwStyle & WS_VISIBLE) && !(k->dwStyle & WS_DISABLED) && PtInWindowShape(k, pt))
                    return k->hwnd;
            }
            return pParent == s.pDesktop ? nullptr : pParent->hwnd;
        }
        return hwnd;
    }
    return nullptr;
}

HWND WINAPI ChildWindowFromPointEx(HWND hwndParent, POINT pt, UINT uFlags)
{
    Window* p = Get(hwndParent);
    if (!p)
        return nullptr;
    POINT ptScreen = pt;
    ClientToScreen(hwndParent, &ptScreen);
    RECT rc = ScreenWindowRect(p);
    if (!PtInRect(&rc, ptScreen))
        return nullptr;
    for (Window* k : p->children) {
        if ((uFlags & CWP_SKIPINVISIBLE) && !(k->dwStyle & WS_VISIBLE))
            continue;
        if ((uFlags & CWP_SKIPDISABLED) && (k->dwStyle & WS_DISABLED))
            continue;
        if ((uFlags & CWP_SKIPTRANSPARENT) && (k->dwExStyle & WS_EX_TRANSPARENT))
            continue;
        if (PtInWindowShape(k, ptScreen))
            return k->hwnd;
    }
    return hwndParent;
}

HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt)
{
    return ChildWindowFromPointEx(hwndParent, pt, CWP_ALL);
}

int WINAPI GetSystemMetrics(int nIndex)
{
    int cx = host::ScreenWidth(), cy = host::ScreenHeight();
    switch (nIndex) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: case SM_CXFULLSCREEN: return cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return cy;
    case SM_CYFULLSCREEN: return cy - 19;
    case SM_CXMAXIMIZED: return cx + 8;
    case SM_CYMAXIMIZED: return cy + 8;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: case SM_CYMENU: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return cx + 12;
    case SM_CYMAXTRACK: return cy + 12;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_SWAPBUTTON: return 0;
    default: return 0;
    }
}

// ---- showing and positioning ------------------------------------------------------------------------
namespace wnd {

void SetWindowPosInternal(HWND hwnd, HWND hwndAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    bool bPassActivation = g_bHidePassesActivation;
    g_bHidePassesActivation = false;
    State& s = S();
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    bool bVisible = (w->dwStyle & WS_VISIBLE) != 0;
    if ((uFlags & SWP_HIDEWINDOW) && !bVisible)
        uFlags &= ~SWP_HIDEWINDOW;

    // WM_WINDOWPOSCHANGING gets the place and flags as asked; only afterwards is what stays the
    // same found (SWP_NOMOVE, SWP_NOSIZE) and SWP_SHOWWINDOW for a shown window dropped.
    WINDOWPOS wp = {hwnd, hwndAfter, x, y, std::max(cx, 0), std::max(cy, 0), uFlags};
    if (!(uFlags & SWP_NOSENDCHANGING) &&
        (uFlags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) !=
            (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER)) {
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
        w = GetQuiet(hwnd);
        if (!w)
            return;
    } else if ((uFlags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW |
                          SWP_FRAMECHANGED)) == (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER))
        return;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    uFlags = wp.flags;
    if (!(uFlags & SWP_NOMOVE) && wp.x == w->rcWindow.left && wp.y == w->rcWindow.top)
        uFlags |= SWP_NOMOVE;
    if (!(uFlags & SWP_NOSIZE) && wp.cx == w->rcWindow.right - w->rcWindow.left &&
        wp.cy == w->rcWindow.bottom - w->rcWindow.top)
        uFlags |= SWP_NOSIZE;
    // Shown already, the window takes nothing from SWP_SHOWWINDOW; when nothing else was asked,
    // no WM_WINDOWPOSCHANGED follows.
    if ((uFlags & SWP_SHOWWINDOW) && (w->dwStyle & WS_VISIBLE)) {
        uFlags &= ~SWP_SHOWWINDOW;
        if ((wp.flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ==
            (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER))
            return;
    }
    // A child window not kept from activation hears WM_CHILDACTIVATE once it is in its place. One
    // left in its place in its siblings' order has nothing more to change in it; when nothing else
    // changes either, no WM_WINDOWPOSCHANGED follows.
    bool bChildActivate = IsChildStyle(w) && !(w->dwStyle & WS_POPUP) && !(uFlags & SWP_NOACTIVATE);
    if (IsChildStyle(w) && !(uFlags & SWP_NOZORDER)) {
        std::vector<Window*> order = w->pParent->children;
        LinkAt(w, w->pParent, wp.hwndInsertAfter);
        if (order == w->pParent->children)
            uFlags |= SWP_NOZORDER;
        w->pParent->children = order;
    }
    if ((uFlags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) ==
            (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER) &&
        IsChildStyle(w)) {
        if (bChildActivate)
            Send(hwnd, WM_CHILDACTIVATE, 0, 0);
        return;
    }
    // A hidden window that is not being shown draws nothing: the move says so.
    if (!(w->dwStyle & WS_VISIBLE) && !(uFlags & SWP_SHOWWINDOW))
        uFlags |= SWP_NOREDRAW;
    RECT rcOldScreen = ScreenWindowRect(w);
    RECT rcOld = w->rcWindow;
    RECT rcOldClient = w->rcClient;
    bool bWasShown = IsVisibleUpward(w);

    RECT rcNew = (uFlags & SWP_NOMOVE) ? RECT{rcOld.left, rcOld.top, 0, 0} : RECT{wp.x, wp.y, 0, 0};
    if (uFlags & SWP_NOSIZE) {
        rcNew.right = rcNew.left + (rcOld.right - rcOld.left);
        rcNew.bottom = rcNew.top + (rcOld.bottom - rcOld.top);
    } else {
        rcNew.right = rcNew.left + wp.cx;
        rcNew.bottom = rcNew.top + wp.cy;
    }
    int dx = rcNew.left - rcOld.left, dy = rcNew.top - rcOld.top;
    w->rcWindow = rcNew;
    bool bWidth = (rcNew.right - rcNew.left) != (rcOld.right - rcOld.left);
    bool bHeight = (rcNew.bottom - rcNew.top) != (rcOld.bottom - rcOld.top);
    bool bSized = bWidth || bHeight;
    if (bSized || (uFlags & SWP_FRAMECHANGED)) {
        WINDOWPOS wpNow = {hwnd, wp.hwndInsertAfter, rcNew.left, rcNew.top, rcNew.right - rcNew.left,
                           rcNew.bottom - rcNew.top, uFlags};
        RecalcClient(w, &rcOld, &wpNow);
        w = GetQuiet(hwnd);
        if (!w)
            return;
    } else
        w->rcClient = Offset(rcOldClient, dx, dy);

    bool bRestacked = false;
    if (!(uFlags & SWP_NOZORDER) && w->pParent) {
        std::vector<Window*> before = w->pParent->children;
        if (w->pParent == s.pDesktop) {
            bRestacked = Restack(w, wp.hwndInsertAfter, !(uFlags & SWP_NOOWNERZORDER));
            if (bRestacked && !(uFlags & SWP_NOREDRAW))
                InvalidateUncovered(before, w);
        } else {
            LinkAt(w, w->pParent, wp.hwndInsertAfter);
            bRestacked = before != w->pParent->children;
        }
    }
    if (uFlags & SWP_SHOWWINDOW)
        w->dwStyle |= WS_VISIBLE;
    if (uFlags & SWP_HIDEWINDOW)
        w->dwStyle &= ~WS_VISIBLE;

    bool bShown = IsVisibleUpward(w);
    bool bChanged = bSized || dx || dy || bRestacked || (uFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
    if (bChanged)
        FollowHeldDCs();
    // Sized in place or given a new frame (a scroll bar added or taken away), a window keeps what
    // its client area shows where it stays: only its frame, the strip it gained and what it
    // uncovered below are repainted. Its class asks for the whole window to be repainted when the
    // client area's width (CS_HREDRAW) or height (CS_VREDRAW) changes.
    bool bClientWidth = (w->rcClient.right - w->rcClient.left) != (rcOldClient.right - rcOldClient.left);
    bool bClientHeight = (w->rcClient.bottom - w->rcClient.top) != (rcOldClient.bottom - rcOldClient.top);
    bool bKeepsPixels = (bSized || (uFlags & SWP_FRAMECHANGED)) && bWasShown && bShown && !bRestacked && !dx &&
                        !dy && w->pParent && !(uFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOCOPYBITS)) &&
                        w->rcClient.left == rcOldClient.left && w->rcClient.top == rcOldClient.top &&
                        !(bClientWidth && (w->pClass->style & CS_HREDRAW)) &&
                        !(bClientHeight && (w->pClass->style & CS_VREDRAW));
    // What the window left below it: its old place, less the new one while it is shown there
    // with a rectangular shape (a window region may have cut it before; SetWindowRgn repaints the
    // window itself).
    auto invalidateLeft = [&]() {
        RECT rcNewScreen = ScreenWindowRect(w);
        HRGN left = CreateRectRgnIndirect(&rcOldScreen);
        HRGN now = CreateRectRgnIndirect(&rcNewScreen);
        bool bSameShape = bShown && !w->hrgnWindow;
        if (!bSameShape || CombineRgn(left, left, now, RGN_DIFF) != NULLREGION)
            InvalidateParentArea(w->pParent, left);
        DeleteObject(left);
        DeleteObject(now);
    };
    if (bChanged && !(uFlags & SWP_NOREDRAW) && bKeepsPixels) {
        invalidateLeft();
        RECT rcWhole = Offset(w->rcWindow, -w->rcClient.left, -w->rcClient.top), rcKept;
        IntersectRect(&rcKept, &rcOldClient, &w->rcClient);
        OffsetRect(&rcKept, -w->rcClient.left, -w->rcClient.top);
        HRGN gained = CreateRectRgnIndirect(&rcWhole);
        HRGN kept = CreateRectRgnIndirect(&rcKept);
        // What was still to be painted is no picture to keep: it is erased again with the rest.
        if (w->hrgnUpdate)
            CombineRgn(kept, kept, w->hrgnUpdate, RGN_DIFF);
        if (CombineRgn(gained, gained, kept, RGN_DIFF) != NULLREGION)
            InvalidateWindow(hwnd, nullptr, gained, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        DeleteObject(gained);
        DeleteObject(kept);
    } else if (bChanged && !(uFlags & SWP_NOREDRAW)) {
        // Moved, shown, hidden or restacked: what it uncovered and the whole of it are repainted.
        if (bWasShown && w->pParent)
            invalidateLeft();
        // Moved where nothing of it can be seen, it owes nothing until it comes back into sight.
        bool bOutOfSight = !(uFlags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) && !bRestacked && !InSight(w);
        if (bShown && !bOutOfSight)
            InvalidateWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (bSized || dx || dy)
        CropUpdateToParents(w);
    if (bChanged) {
        MarkScreenChanged();
        if (IsTopLevel(w))
            PointerMayHaveChanged();
    }
    if ((uFlags & SWP_HIDEWINDOW) && bPassActivation)
        OnWindowHiddenOrGone(hwnd, false);
    if (!Alive(hwnd))
        return;
    if ((uFlags & SWP_SHOWWINDOW) && IsActivatable(w) && !(uFlags & SWP_NOACTIVATE) &&
        !(w->dwExStyle & WS_EX_NOACTIVATE))
        ActivateWindow(hwnd, WA_ACTIVE);
    else if (!(uFlags & SWP_NOACTIVATE) && !(uFlags & SWP_NOZORDER) && IsActivatable(w) && bShown &&
             s.hwndActive != hwnd)
        ActivateWindow(hwnd, WA_ACTIVE);
    // A hidden top-level window given a place in the order without SWP_NOACTIVATE is activated all
    // the same (it stays hidden, with the focus).
    else if (!(uFlags & (SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW)) && !bVisible && IsActivatable(w) &&
             s.hwndActive != hwnd)
        ActivateWindow(hwnd, WA_ACTIVE);
    if (bChildActivate && Alive(hwnd))
        Send(hwnd, WM_CHILDACTIVATE, 0, 0);
    if (!Alive(hwnd))
        return;
    // WM_WINDOWPOSCHANGED also tells whether the client area kept its size and its place.
    if (w->rcClient.right - w->rcClient.left == rcOldClient.right - rcOldClient.left &&
        w->rcClient.bottom - w->rcClient.top == rcOldClient.bottom - rcOldClient.top)
        uFlags |= kSwpNoClientSize;
    if (w->rcClient.left == rcOldClient.left && w->rcClient.top == rcOldClient.top)
        uFlags |= kSwpNoClientMove;
    // A top-level window shown, sized or given a new frame has the frame and background it owes
    // sent at once, its children's too where it clips them; one only moved waits for WM_PAINT.
    if (IsTopLevel(w) && bShown && !(uFlags & (SWP_NOREDRAW | SWP_DEFERERASE)) &&
        (bSized || (uFlags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
        EraseNow(hwnd, 0, false);
        if (!Alive(hwnd))
            return;
    }
    wp.flags = uFlags;
    wp.x = w->rcWindow.left;
    wp.y = w->rcWindow.top;
    wp.cx = w->rcWindow.right - w->rcWindow.left;
    wp.cy = w->rcWindow.bottom - w->rcWindow.top;
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
}

// DefWindowProc's answer to WM_WINDOWPOSCHANGING: a new size of an overlapped window or one with a
// sizing border is kept within the tracking sizes WM_GETMINMAXINFO gives (an icon keeps its size).
void DefPosChanging(HWND hwnd, WINDOWPOS* pwp)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !pwp || (pwp->flags & SWP_NOSIZE))
        return;
    if (!(w->dwStyle & WS_THICKFRAME) && (w->dwStyle & (WS_POPUP | WS_CHILD)))
        return;
    MINMAXINFO mmi = DefaultMinMaxInfo(w);
    Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    w = GetQuiet(hwnd);
    if (!w || (w->dwStyle & WS_MINIMIZE))
        return;
    pwp->cx = std::max(std::min(pwp->cx, (int)mmi.ptMaxTrackSize.x), (int)mmi.ptMinTrackSize.x);
    pwp->cy = std::max(std::min(pwp->cy, (int)mmi.ptMaxTrackSize.y), (int)mmi.ptMinTrackSize.y);
}

// DefWindowProc's answer to WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE.
void DefPosChanged(HWND hwnd, const WINDOWPOS* pwp)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !pwp)
        return;
    if (!(pwp->flags & SWP_NOMOVE))
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
    w = GetQuiet(hwnd);
    if (w && (!(pwp->flags & SWP_NOSIZE) || (pwp->flags & SWP_FRAMECHANGED))) {
        WPARAM type = w->bMinimized ? SIZE_MINIMIZED : w->bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, type, MAKELPARAM(w->rcClient.right - w->rcClient.left,
                                             w->rcClient.bottom - w->rcClient.top));
    }
}

} // namespace wnd

BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    Window* w = Get(hwnd);
    if (!w || w == S().pDesktop)
        return FALSE;
    if (!(uFlags & SWP_NOZORDER) && w->bFreeing) {   // on its way out: no new place among siblings
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool bSpecial = hwndAfter == HWND_TOP || hwndAfter == HWND_BOTTOM || hwndAfter == HWND_TOPMOST ||
                    hwndAfter == HWND_NOTOPMOST;
    if (!(uFlags & SWP_NOZORDER) && !bSpecial) {
        Window* a = Get(hwndAfter);
        if (!a)
            return FALSE;
        if (a == S().pDesktop)   // nothing goes after the desktop (the last error stays)
            return FALSE;
        // A window that is no sibling asks for nothing Windows does: the call changes nothing,
        // and succeeds.
        if (a->pParent != w->pParent)
            return TRUE;
        if (a == w)
            uFlags |= SWP_NOZORDER;
    }
    // Only top-level windows are topmost or not: for a window inside another, the call does nothing.
    if (!(uFlags & SWP_NOZORDER) && (hwndAfter == HWND_TOPMOST || hwndAfter == HWND_NOTOPMOST) &&
        !IsTopLevel(w))
        return TRUE;
    // A window that this call activates goes to the top of its band: the activation decides its
    // place, not the window it was asked to follow.
    if (!(uFlags & (SWP_NOZORDER | SWP_NOACTIVATE)) && !bSpecial && IsTopLevel(w) && IsActivatable(w) &&
        (w->dwStyle & WS_VISIBLE) && !(w->dwExStyle & WS_EX_NOACTIVATE) && S().hwndActive != hwnd)
        hwndAfter = HWND_TOP;
    if (w->bMinimized)   // a minimized window keeps the minimized size
        uFlags |= SWP_NOSIZE;
    // Positions and sizes asked for stay within 16 bits.
    x = std::min(std::max(x, -32768), 32767);
    y = std::min(std::max(y, -32768), 32767);
    cx = std::min(std::max(cx, 0), 32767);
    cy = std::min(std::max(cy, 0), 32767);
    SetWindowPosInternal(hwnd, hwndAfter, x, y, cx, cy, uFlags);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL bRepaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI ShowWindow(HWND hwnd, int nCmdShow)
{
    Window* w = Get(hwnd);
    if (!w || w == S().pDesktop)
        return FALSE;
    BOOL bWasVisible = (w->dwStyle & WS_VISIBLE) != 0;
    DWORD dwOldStyle = w->dwStyle;
    bool bChild = !IsActivatable(w);
    UINT uSwp = SWP_NOSIZE | SWP_NOMOVE;
    bool bShow = true;
    RECT rcNew = w->rcWindow;
    bool bResize = false;
    // The CBT hook hears of each minimise, maximise and restore first, and may stop it.
    auto minMaxStopped = [&] {
        if (!CallHooks(WH_CBT, HCBT_MINMAX, (WPARAM)hwnd, nCmdShow))
            w = GetQuiet(hwnd);
        else
            w = nullptr;
        return w == nullptr;
    };
    // An icon is opened (restored or maximised) only when its window agrees; if it does not, the
    // window keeps its state and only its frame is redrawn.
    auto iconStaysShut = [&] {
        if (!w->bMinimized)
            return false;
        bool bShut = !Send(hwnd, WM_QUERYOPEN, 0, 0);
        w = GetQuiet(hwnd);
        return bShut;
    };
    // Before a window is maximised it hears of the sizes it may take.
    auto sendMinMaxInfo = [&] {
        MINMAXINFO mmi = DefaultMinMaxInfo(w);
        Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        w = GetQuiet(hwnd);
        return w == nullptr;
    };
    switch (nCmdShow) {
    case SW_HIDE:
        if (!bWasVisible)
            return FALSE;
        bShow = false;
        uSwp |= SWP_HIDEWINDOW | SWP_NOZORDER;
        break;
    case SW_SHOWNA:
        uSwp |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // Forcing the minimised state is for top-level windows: a child takes no notice of it.
        if (nCmdShow == SW_FORCEMINIMIZE && (w->dwStyle & WS_CHILD))
            return bWasVisible;
        if (minMaxStopped())
            return bWasVisible;
        if (w->bMinimized && bWasVisible)   // minimised and shown already: nothing more happens
            return TRUE;
        if (!w->bMinimized && IsActivatable(w)) {
            ShowOwnedWindows(hwnd, false);
            if (!(w = GetQuiet(hwnd)))
                return bWasVisible;
        }
        if (!w->bMinimized) {
            if (!w->bMaximized)
                w->rcRestore = w->rcWindow;
            w->bRestoreToMax = w->bMaximized;
            w->bMinimized = true;
            w->bMaximized = false;
            w->dwStyle = (w->dwStyle | WS_MINIMIZE) & ~WS_MAXIMIZE;
            rcNew = MinimizedRect(w);
            w->ptMin = POINT{rcNew.left, rcNew.top};
            bResize = true;
            uSwp |= SWP_NOCOPYBITS | kSwpStateChanged;
        }
        uSwp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        if (nCmdShow != SW_SHOWMINIMIZED)
            uSwp |= SWP_NOACTIVATE;
        break;
    case SW_MAXIMIZE:
        if (minMaxStopped())
            return bWasVisible;
        if (w->bMaximized && bWasVisible)
            return TRUE;
        if (iconStaysShut()) {
            if (!w)
                return bWasVisible;
            uSwp |= (bWasVisible ? 0 : SWP_SHOWWINDOW) | SWP_FRAMECHANGED;
            break;
        }
        if (!w || sendMinMaxInfo())
            return bWasVisible;
        if (w->bMinimized)
            uSwp |= SWP_NOCOPYBITS;
        if (!w->bMaximized) {
            if (!w->bMinimized)
                w->rcRestore = w->rcWindow;
            w->bMaximized = true;
            w->bMinimized = false;
            w->bRestoreToMax = true;
            w->dwStyle = (w->dwStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
            uSwp |= kSwpStateChanged;
        }
        // Shown maximized, a hidden window maximized already takes the maximized rectangle again.
        rcNew = MaximizedRect(w);
        bResize = true;
        // Minimising says SWP_SHOWWINDOW to a shown window too; maximising and restoring do not.
        uSwp |= (bWasVisible ? 0 : SWP_SHOWWINDOW) | SWP_FRAMECHANGED;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->bMinimized || w->bMaximized) {
            if (minMaxStopped())
                return bWasVisible;
            if (iconStaysShut()) {
                if (!w)
                    return bWasVisible;
                uSwp |= (bWasVisible ? 0 : SWP_SHOWWINDOW) | SWP_FRAMECHANGED;
                if (nCmdShow == SW_SHOWNOACTIVATE)
                    uSwp |= SWP_NOACTIVATE | SWP_NOZORDER;
                break;
            }
            if (!w)
                return bWasVisible;
            if (nCmdShow == SW_SHOWNOACTIVATE)
                w->bRestoreToMax = false;
            if (w->bMinimized && w->bRestoreToMax && sendMinMaxInfo())
                return bWasVisible;
            uSwp |= kSwpStateChanged | (w->bMinimized ? SWP_NOCOPYBITS : 0);
            if (w->bMinimized && w->bRestoreToMax) {   // minimised from the maximised state
                rcNew = MaximizedRect(w);
                w->bMinimized = false;
                w->bMaximized = true;
                w->dwStyle = (w->dwStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
            } else {
                rcNew = w->rcRestore;
                w->bMinimized = w->bMaximized = false;
                w->dwStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            }
            bResize = true;
            uSwp |= SWP_FRAMECHANGED;
        } else if (bWasVisible)   // shown and in its normal state already: Windows sends nothing
            return TRUE;
        if (!bWasVisible)
            uSwp |= SWP_SHOWWINDOW;
        if (nCmdShow == SW_SHOWNOACTIVATE)
            uSwp |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        if (bWasVisible)   // as on Windows: no message, and no activation either
            return TRUE;
        uSwp |= SWP_SHOWWINDOW;
        break;
    default:   // a command Windows does not know: nothing happens
        return bWasVisible;
    }
    // A child says SWP_NOACTIVATE unless its state changes.
    if (bChild)
        uSwp |= ((uSwp & kSwpStateChanged) ? 0 : SWP_NOACTIVATE) | SWP_NOZORDER;
    if (bResize)
        uSwp &= ~(SWP_NOSIZE | SWP_NOMOVE);
    // A command of state (minimise, maximise, restore) shows the window without WM_SHOWWINDOW, also
    // when the state stays; SW_SHOWNA sends it even to a window shown already.
    if (!(uSwp & SWP_FRAMECHANGED) && ((bShow ? 1 : 0) != (bWasVisible ? 1 : 0) || nCmdShow == SW_SHOWNA)) {
        Send(hwnd, WM_SHOWWINDOW, bShow, 0);
        if (!Alive(hwnd))
            return bWasVisible;
    }
    // A child of a hidden parent that keeps its place only takes or drops WS_VISIBLE: nothing of
    // it is on the screen, so Windows sends no WM_WINDOWPOSCHANGING/CHANGED either.
    if ((w->dwStyle & WS_CHILD) && w->pParent && !IsVisibleUpward(w->pParent) && !bResize &&
        !(uSwp & SWP_FRAMECHANGED)) {
        if (bShow)
            w->dwStyle |= WS_VISIBLE;
        else if (bWasVisible) {
            w->dwStyle &= ~WS_VISIBLE;
            OnWindowHiddenOrGone(hwnd, false);
        }
        return bWasVisible;
    }
    bool bMinimizing = bResize && w->bMinimized;
    bool bLeavingIcon = bResize && (dwOldStyle & WS_MINIMIZE) && !w->bMinimized;
    g_bHidePassesActivation = !bShow;
    SetWindowPosInternal(hwnd, HWND_TOP, rcNew.left, rcNew.top, rcNew.right - rcNew.left,
                         rcNew.bottom - rcNew.top, uSwp);
    if (bMinimizing && Alive(hwnd))
        OnWindowMinimized(hwnd, nCmdShow == SW_SHOWMINIMIZED);
    // An active top-level window leaving its icon takes the focus back (it held none while it was
    // one) and hears WM_ACTIVATE once more, also when it was active all along.
    if (bLeavingIcon && !(uSwp & SWP_NOACTIVATE) && Alive(hwnd) && S().hwndActive == hwnd) {
        if (!S().hwndFocus)
            SetFocus(hwnd);
        if (Alive(hwnd))
            Send(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    if (bLeavingIcon && Alive(hwnd))
        ShowOwnedWindows(hwnd, true);
    return bWasVisible;
}
