// Painting: update regions, WM_PAINT and WM_ERASEBKGND, window DCs on the shared screen surface
// with their visible regions, scrolling, the caret's pixels, layered windows and the composed
// screen the host shows.
#include "controls/ctl_common.h"
#include "wnd_state.h"

#include "gdi/gdi_internal.h"
#include "kernel/caller.h"

#include <host_display.h>
#include <host_exports.h>
#include <host_screen.h>

#include <algorithm>
#include <cstring>

namespace wnd {

LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam);

namespace {

// What a window's DC draws into: the screen, its top-level window's layer, or nothing (a
// layered window with no layer yet).
enum class Target { Screen, Layer, Nowhere };
struct DcInfo {
    HWND hwnd = nullptr;
    HRGN hrgnOwned = nullptr;    // DCX_INTERSECTRGN/EXCLUDERGN regions the DC took over
    HRGN hrgnVisible = nullptr;  // what the DC may draw in when no lock holds it back
    // How it was made: a DC held while its window changes is made over from them (FollowHeldDCs).
    // DCX_LOCKWINDOWUPDATE in dwFlags: it draws in a locked window all the same.
    bool bWindow = false, bClipChildren = false, bClipSiblings = false, bParentClip = false;
    DWORD dwFlags = 0;
    Target target = Target::Screen;
    HBITMAP hbmLayer = nullptr;
};
std::map<HDC, DcInfo> g_dcs;
// LockWindowUpdate's window: the DCs of it and of its descendants draw nothing until it ends.
HWND g_hwndLocked = nullptr;
// Bitmaps layered windows paint into (SetLayeredWindowAttributes) and their DCs.
struct Layer {
    HBITMAP hbm = nullptr;
    DWORD* pBits = nullptr;
    int cx = 0, cy = 0;
};
std::map<HWND, Layer> g_layers;

HRGN NewRgn(const RECT& rc) { return CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom); }

RECT ClientRectOf(const Window* w)
{
    return RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
}

// The whole window in its client coordinates.
RECT WholeRectOf(const Window* w)
{
    return RECT{w->rcWindow.left - w->rcClient.left, w->rcWindow.top - w->rcClient.top,
                w->rcWindow.right - w->rcClient.left, w->rcWindow.bottom - w->rcClient.top};
}

// What a layered top-level window paints into, in screen coordinates: the window from its
// top-left corner, at most a screen's size. Windows paints only what can be on the screen, and a
// window of a damaged size (a dialog template declaring thousands of units) must not cost a
// bitmap of that size.
RECT LayerRect(const Window* t)
{
    RECT rc = ScreenWindowRect(t);
    rc.right = rc.left + std::min<long>(rc.right - rc.left, host::ScreenWidth());
    rc.bottom = rc.top + std::min<long>(rc.bottom - rc.top, host::ScreenHeight());
    return rc;
}

bool IsRedirected(const Window* w)
{
    const Window* t = w;
    while (t && t->pParent && t->pParent != S().pDesktop)
        t = t->pParent;
    return t && (t->dwExStyle & WS_EX_LAYERED);
}

// The window's shape as a step: its screen rectangle cut by its window region.
VisStep ShapeStep(VisStep::Op op, const Window* w)
{
    VisStep st;
    st.op = op;
    st.rc = ScreenWindowRect(w);
    if (w->hrgnWindow) {
        st.hrgnShape = w->hrgnWindow;
        st.nShape = w->nRgnSerial;
    }
    return st;
}

VisStep RectStep(VisStep::Op op, const RECT& rc)
{
    VisStep st;
    st.op = op;
    st.rc = rc;
    return st;
}

bool SameSteps(const std::vector<VisStep>& a, const std::vector<VisStep>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].op != b[i].op || !EqualRect(&a[i].rc, &b[i].rc) || a[i].nShape != b[i].nShape)
            return false;
    return true;
}

bool ClipsOthers(const Window* k)
{
    return (k->dwStyle & WS_VISIBLE) && !(k->dwExStyle & WS_EX_LAYERED && k->pParent == S().pDesktop);
}

// The steps that make what of the window (or its client area) can be seen, in screen
// coordinates: everything the region depends on is in them. Layered top-level windows clip
// nobody: they are composed over the screen when it is shown.
void VisibleSteps(const Window* w, bool bWindow, bool bClipChildren, bool bClipSiblings, std::vector<VisStep>& steps)
{
    State& s = S();
    steps.clear();
    if (!IsVisibleUpward(w)) {
        steps.push_back(RectStep(VisStep::Begin, RECT{0, 0, 0, 0}));
        return;
    }
    if (bWindow)
        steps.push_back(ShapeStep(VisStep::Begin, w));
    else {
        steps.push_back(RectStep(VisStep::Begin, ScreenClientRect(w)));
        if (w->hrgnWindow)
            steps.push_back(ShapeStep(VisStep::Keep, w));
    }
    if (bClipChildren)
        for (const Window* k : w->children)
            if (k->dwStyle & WS_VISIBLE)
                steps.push_back(ShapeStep(VisStep::Cut, k));
    bool bRedirected = IsRedirected(w);
    const Window* c = w;
    bool bSiblings = bClipSiblings;
    while (c->pParent) {
        const Window* p = c->pParent;
        if (p != s.pDesktop) {
            steps.push_back(RectStep(VisStep::Keep, ScreenClientRect(p)));
            if (p->hrgnWindow)
                steps.push_back(ShapeStep(VisStep::Keep, p));
        }
        if ((bSiblings || p == s.pDesktop) && !(bRedirected && p == s.pDesktop))
            for (const Window* k : p->children) {
                if (k == c)
                    break;
                if (ClipsOthers(k))
                    steps.push_back(ShapeStep(VisStep::Cut, k));
            }
        bSiblings = (p->dwStyle & WS_CLIPSIBLINGS) != 0;
        c = p;
    }
    RECT rcScreen = {0, 0, host::ScreenWidth(), host::ScreenHeight()};
    if (bRedirected) {
        const Window* t = w;
        while (t->pParent != s.pDesktop)
            t = t->pParent;
        rcScreen = LayerRect(t);
    }
    steps.push_back(RectStep(VisStep::Keep, rcScreen));
}

HRGN StepRgn(const VisStep& st)
{
    HRGN h = NewRgn(st.rc);
    if (st.hrgnShape) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(r, st.hrgnShape, nullptr, RGN_COPY);
        OffsetRgn(r, st.rc.left, st.rc.top);
        CombineRgn(h, h, r, RGN_AND);
        DeleteObject(r);
    }
    return h;
}

HRGN RgnOfSteps(const std::vector<VisStep>& steps)
{
    HRGN h = StepRgn(steps.front());
    for (size_t i = 1; i < steps.size(); i++) {
        HRGN r = StepRgn(steps[i]);
        CombineRgn(h, h, r, steps[i].op == VisStep::Cut ? RGN_DIFF : RGN_AND);
        DeleteObject(r);
    }
    return h;
}

// What of the window (or its client area) can be seen, in screen coordinates; the caller owns
// it. The window keeps the last few it made with their steps, and gives a copy while the tree
// gives the same steps again: a key's DCs do not make it again from the tree every time.
HRGN VisibleRgn(const Window* w, bool bWindow, bool bClipChildren, bool bClipSiblings)
{
    static std::vector<VisStep> s_steps;
    const size_t kKept = 4;
    VisibleSteps(w, bWindow, bClipChildren, bClipSiblings, s_steps);
    if (s_steps.size() == 1 && IsRectEmpty(&s_steps[0].rc))
        return CreateRectRgn(0, 0, 0, 0);   // nothing seen (a hidden or destroyed window): nothing kept
    auto& cache = w->visCache;
    auto it = std::find_if(cache.begin(), cache.end(), [](const VisCache& c) { return SameSteps(c.steps, s_steps); });
    if (it == cache.end()) {
        if (cache.size() == kKept) {
            DeleteObject(cache.back().hrgn);
            cache.pop_back();
        }
        VisCache c;
        c.steps = s_steps;
        c.hrgn = RgnOfSteps(s_steps);
        it = cache.insert(cache.begin(), std::move(c));
    } else if (it != cache.begin()) {
        std::rotate(cache.begin(), it, it + 1);   // the latest first: the oldest goes when one more comes
        it = cache.begin();
    }
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(h, it->hrgn, nullptr, RGN_COPY);
    return h;
}

Layer* LayerOf(const Window* t)
{
    if (!(t->dwExStyle & WS_EX_LAYERED) || t->bLayerPerPixel)
        return nullptr;
    RECT rc = LayerRect(t);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    Layer& l = g_layers[t->hwnd];
    if (!l.hbm || l.cx != cx || l.cy != cy) {
        if (l.hbm)
            DeleteObject(l.hbm);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = std::max(cx, 1);
        bmi.bmiHeader.biHeight = -std::max(cy, 1);
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pv = nullptr;
        l.hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        l.pBits = (DWORD*)pv;
        l.cx = cx;
        l.cy = cy;
    }
    return l.hbm ? &l : nullptr;
}

void FreeDcInfo(const DcInfo& info)
{
    if (info.hrgnOwned)
        DeleteObject(info.hrgnOwned);
    if (info.hrgnVisible)
        DeleteObject(info.hrgnVisible);
}

bool HeldByLock(const Window* w)
{
    for (; g_hwndLocked && w; w = w->pParent)
        if (w->hwnd == g_hwndLocked)
            return true;
    return false;
}

// Gives the DC its visible region, or none while a lock holds its window back.
void ApplyVisible(HDC hdc, const DcInfo& info, const Window* w)
{
    if ((info.dwFlags & DCX_LOCKWINDOWUPDATE) || !HeldByLock(w)) {
        gdi::SetDCVisibleRegion(hdc, info.hrgnVisible);
        return;
    }
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    gdi::SetDCVisibleRegion(hdc, none);
    DeleteObject(none);
}

// Where a DC of the window draws as the window is now: its target, its origin and its visible
// region in the DC's coordinates (the caller owns it). bParentClip: the DC draws in what its
// parent's client area shows, the window's origin kept.
struct Place {
    Target target = Target::Screen;
    HBITMAP hbmLayer = nullptr;
    POINT ptOrigin = {0, 0};
    HRGN hrgnVisible = nullptr;
};
Place PlaceOf(Window* w, const DcInfo& info)
{
    RECT rcOrigin = info.bWindow ? ScreenWindowRect(w) : ScreenClientRect(w);
    Place p;
    p.hrgnVisible = info.bParentClip
                        ? VisibleRgn(w->pParent, false, false, (w->pParent->dwStyle & WS_CLIPSIBLINGS) != 0)
                        : VisibleRgn(w, info.bWindow, info.bClipChildren, info.bClipSiblings);
    p.ptOrigin = {rcOrigin.left, rcOrigin.top};
    if (IsRedirected(w)) {
        Window* t = TopLevelOf(w);
        if (Layer* l = LayerOf(t)) {
            p.target = Target::Layer;
            p.hbmLayer = l->hbm;
            RECT rcTop = ScreenWindowRect(t);
            p.ptOrigin.x -= rcTop.left;
            p.ptOrigin.y -= rcTop.top;
        } else {
            p.target = Target::Nowhere;
            SetRectRgn(p.hrgnVisible, 0, 0, 0, 0);
        }
    }
    OffsetRgn(p.hrgnVisible, -rcOrigin.left, -rcOrigin.top);
    if (info.hrgnOwned)
        CombineRgn(p.hrgnVisible, p.hrgnVisible, info.hrgnOwned, (info.dwFlags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    return p;
}

HDC MakeDC(Window* w, bool bWindow, bool bClipChildren, bool bClipSiblings, HRGN hrgnClip, DWORD dwFlags,
           bool bParentClip = false)
{
    DcInfo info;
    info.hwnd = w->hwnd;
    info.bWindow = bWindow;
    info.bClipChildren = bClipChildren;
    info.bClipSiblings = bClipSiblings;
    info.bParentClip = bParentClip;
    info.dwFlags = dwFlags;
    if (hrgnClip && (dwFlags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
        info.hrgnOwned = hrgnClip;
    Place p = PlaceOf(w, info);
    HDC hdc = p.target == Target::Layer ? CreateCompatibleDC(nullptr) : gdi::CreateScreenDC();
    if (!hdc) {
        DeleteObject(p.hrgnVisible);
        return nullptr;
    }
    if (p.target == Target::Layer)
        SelectObject(hdc, p.hbmLayer);
    gdi::SetDCOrigin(hdc, p.ptOrigin);
    info.target = p.target;
    info.hbmLayer = p.hbmLayer;
    info.hrgnVisible = p.hrgnVisible;
    ApplyVisible(hdc, info, w);
    g_dcs[hdc] = info;
    return hdc;
}

HDC WindowDC(HWND hwnd, bool bWindow)
{
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    return MakeDC(w, bWindow, (w->dwStyle & WS_CLIPCHILDREN) != 0, (w->dwStyle & WS_CLIPSIBLINGS) != 0, nullptr, 0);
}

int ReleaseWindowDC(HWND, HDC hdc)
{
    auto it = g_dcs.find(hdc);
    if (it == g_dcs.end())
        return 0;
    FreeDcInfo(it->second);
    g_dcs.erase(it);
    DeleteDC(hdc);
    MarkScreenChanged();
    return 1;
}

HDC DesktopGetDC(HWND hwnd, bool bWindow) { return WindowDC(hwnd, bWindow); }

HBRUSH ClassBrush(const Window* w)
{
    HBRUSH hbr = w->pClass->hbrBackground;
    if (hbr && (uintptr_t)hbr <= COLOR_MENUBAR + 1)
        hbr = GetSysColorBrush((int)(uintptr_t)hbr - 1);
    return hbr;
}

// A window already wholly invalid stays so: a control that invalidates itself once a change
// (a row inserted, say) makes no regions then.
bool WhollyInvalid(Window* w)
{
    RECT rcCli = ClientRectOf(w), rcUpdate;
    return w->hrgnUpdate && GetRgnBox(w->hrgnUpdate, &rcUpdate) == SIMPLEREGION && rcUpdate.left <= rcCli.left
        && rcUpdate.top <= rcCli.top && rcUpdate.right >= rcCli.right && rcUpdate.bottom >= rcCli.bottom;
}

// Keeps of a region in the window's client coordinates what its ancestors' client areas show.
// The screen does not crop it: a top-level window partly off the screen still owes all of it.
void CropToParents(const Window* w, HRGN h)
{
    POINT o = ClientOrigin(w);
    for (const Window* p = w->pParent; p && p != S().pDesktop; p = p->pParent) {
        RECT rc = ScreenClientRect(p);
        OffsetRect(&rc, -o.x, -o.y);
        HRGN pc = NewRgn(rc);
        CombineRgn(h, h, pc, RGN_AND);
        DeleteObject(pc);
    }
}

// Adds a region to one a window holds (which may be none yet); the region given is used up.
void UniteInto(HRGN& hrgnHeld, HRGN hrgn)
{
    if (!hrgnHeld) {
        hrgnHeld = hrgn;
        return;
    }
    CombineRgn(hrgnHeld, hrgnHeld, hrgn, RGN_OR);
    DeleteObject(hrgn);
}

// A child of a CS_PARENTDC class paints with its parent's clipping, unless the parent keeps a DC
// of its own or clips its children, or the child clips its children or its siblings: Windows
// ignores the style then.
bool PaintsWithParentClip(const Window* w)
{
    if (!(w->pClass->style & CS_PARENTDC) || IsTopLevel(w) || (w->dwStyle & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)))
        return false;
    const Window* p = w->pParent;
    return !(p->dwStyle & WS_CLIPCHILDREN) && !(p->pClass && (p->pClass->style & (CS_OWNDC | CS_CLASSDC)));
}

void AddUpdate(Window* w, HRGN hrgnClient)
{
    if (WhollyInvalid(w))
        return;
    RECT rcCli = ClientRectOf(w);
    RECT box;
    HRGN r;
    if (GetRgnBox(hrgnClient, &box) == SIMPLEREGION) {
        // A rectangle (a line typed, a control's part) stays one when cut by the client area and
        // its ancestors': the same area, cut without making and letting go a region each step.
        IntersectRect(&box, &box, &rcCli);
        POINT o = ClientOrigin(w);
        for (const Window* p = w->pParent; p && p != S().pDesktop && !IsRectEmpty(&box); p = p->pParent) {
            RECT rc = ScreenClientRect(p);
            OffsetRect(&rc, -o.x, -o.y);
            IntersectRect(&box, &box, &rc);
        }
        if (IsRectEmpty(&box))
            return;
        r = NewRgn(box);
    } else {
        r = CreateRectRgn(0, 0, 0, 0);
        HRGN cl = NewRgn(rcCli);
        CombineRgn(r, hrgnClient, cl, RGN_AND);
        DeleteObject(cl);
        CropToParents(w, r);
        if (GetRgnBox(r, &box) == NULLREGION) {
            DeleteObject(r);
            return;
        }
    }
    // A CS_PARENTDC child keeps how far past it the invalidation went, up to what its parents
    // show: its paint DC reaches that far into its parent, as on Windows.
    if (PaintsWithParentClip(w)) {
        HRGN reach = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(reach, hrgnClient, nullptr, RGN_COPY);
        CropToParents(w, reach);
        UniteInto(w->hrgnReach, reach);
    }
    if (!w->hrgnUpdate)
        MarkQueueNew(QS_PAINT);
    UniteInto(w->hrgnUpdate, r);
}

void DropReach(Window* w)
{
    if (w->hrgnReach)
        DeleteObject(w->hrgnReach);
    w->hrgnReach = nullptr;
}

void SubtractUpdate(Window* w, HRGN hrgnClient)
{
    RECT box;
    if (w->hrgnReach)
        CombineRgn(w->hrgnReach, w->hrgnReach, hrgnClient, RGN_DIFF);
    if (w->hrgnFrame && CombineRgn(w->hrgnFrame, w->hrgnFrame, hrgnClient, RGN_DIFF) == NULLREGION) {
        DeleteObject(w->hrgnFrame);
        w->hrgnFrame = nullptr;
    }
    if (!w->hrgnUpdate)
        return;
    CombineRgn(w->hrgnUpdate, w->hrgnUpdate, hrgnClient, RGN_DIFF);
    if (GetRgnBox(w->hrgnUpdate, &box) == NULLREGION) {
        DeleteObject(w->hrgnUpdate);
        w->hrgnUpdate = nullptr;
        w->bErase = false;
        DropReach(w);
    }
}

// The frame's share of an invalidation with RDW_FRAME: what of the region lies outside the client
// area is kept, and WM_NCPAINT is owed while anything of the window is invalid.
void AddFrameUpdate(Window* w, HRGN hrgnClient)
{
    if (IsRectEmpty(&w->rcWindow))
        return;
    RECT rcWhole = WholeRectOf(w), rcCli = ClientRectOf(w);
    if (!RectInRegion(hrgnClient, &rcWhole))
        return;
    HRGN r = NewRgn(rcWhole), cl = NewRgn(rcCli);
    CombineRgn(r, r, hrgnClient, RGN_AND);
    if (CombineRgn(r, r, cl, RGN_DIFF) != NULLREGION)
        UniteInto(w->hrgnFrame, r);
    else
        DeleteObject(r);
    DeleteObject(cl);
    w->bNcPaint = w->hrgnUpdate || w->hrgnFrame;
}

void DropFrameUpdate(Window* w)
{
    if (w->hrgnFrame)
        DeleteObject(w->hrgnFrame);
    w->hrgnFrame = nullptr;
    w->bNcPaint = false;
}

// WM_NCPAINT, when the frame is owed one, and the frame valid again. Its wParam is 1 for the
// whole window, else the invalid part in screen coordinates.
void SendNcPaint(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !w->bNcPaint || IsRectEmpty(&w->rcWindow) || !(w->hrgnUpdate || w->hrgnFrame))
        return;
    RECT rcWhole = WholeRectOf(w);
    HRGN r = CreateRectRgn(0, 0, 0, 0), whole = NewRgn(rcWhole);
    if (w->hrgnFrame)
        CombineRgn(r, r, w->hrgnFrame, RGN_OR);
    if (w->hrgnUpdate)
        CombineRgn(r, r, w->hrgnUpdate, RGN_OR);
    CombineRgn(r, r, whole, RGN_AND);
    bool bWhole = EqualRgn(r, whole) != FALSE;
    DeleteObject(whole);
    POINT o = ClientOrigin(w);
    OffsetRgn(r, o.x, o.y);
    DropFrameUpdate(w);
    SendMessageA(hwnd, WM_NCPAINT, bWhole ? 1 : (WPARAM)r, 0);
    DeleteObject(r);
}

// Invalidates or validates a region given in the window's client coordinates, and its children.
void Redraw(Window* w, HRGN hrgnClient, UINT uFlags)
{
    if (uFlags & RDW_INVALIDATE) {
        AddUpdate(w, hrgnClient);
        if ((uFlags & RDW_ERASE) && w->hrgnUpdate)
            w->bErase = true;
        if (uFlags & RDW_FRAME)
            AddFrameUpdate(w, hrgnClient);
    }
    if ((uFlags & RDW_INTERNALPAINT) && !w->bInternalPaint) {
        w->bInternalPaint = true;
        MarkQueueNew(QS_PAINT);
    }
    if (uFlags & RDW_NOINTERNALPAINT)
        w->bInternalPaint = false;
    if (uFlags & RDW_VALIDATE) {
        SubtractUpdate(w, hrgnClient);
        if ((uFlags & RDW_NOFRAME) || (!w->hrgnUpdate && !w->hrgnFrame))
            DropFrameUpdate(w);
    }
    if (uFlags & RDW_NOERASE)
        w->bErase = false;
    bool bChildren = (uFlags & RDW_ALLCHILDREN) || (!(uFlags & RDW_NOCHILDREN) && !(w->dwStyle & WS_CLIPCHILDREN));
    // The desktop window's own invalidation stays its own; RedrawWindow(NULL) reaches the windows.
    if (!bChildren || w == S().pDesktop)
        return;
    for (Window* k : w->children) {
        if (!(k->dwStyle & WS_VISIBLE))
            continue;
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(r, hrgnClient, nullptr, RGN_COPY);
        OffsetRgn(r, -k->rcClient.left, -k->rcClient.top);
        // What a parent invalidates reaches its children's frames and is erased there.
        Redraw(k, r, (uFlags & RDW_INVALIDATE) ? uFlags | RDW_FRAME | RDW_ERASE : uFlags);
        DeleteObject(r);
    }
}

bool NoVisibleChild(const Window* w)
{
    for (const Window* k : w->children)
        if (k->dwStyle & WS_VISIBLE)
            return false;
    return true;
}

bool NeedsPaintWindow(const Window* w)
{
    if (w->bInternalPaint)
        return true;
    return w->hrgnUpdate || w->hrgnFrame;
}

Window* FindPaint(Window* w, HWND hwndFilter)
{
    if (!(w->dwStyle & WS_VISIBLE) && w != S().pDesktop)
        return nullptr;
    if (w != S().pDesktop && !w->bLayerPerPixel && !w->bPaintDispatched && NeedsPaintWindow(w)) {
        if (!hwndFilter || w->hwnd == hwndFilter || IsChild(hwndFilter, w->hwnd))
            return w;
        return nullptr;   // a parent paints before its children
    }
    for (Window* k : w->children)
        if (Window* f = FindPaint(k, hwndFilter))
            return f;
    return nullptr;
}

void PaintDesktop(HRGN hrgnScreen)
{
    HDC hdc = gdi::CreateScreenDC();
    if (!hdc)
        return;
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r, hrgnScreen, nullptr, RGN_COPY);
    for (const Window* k : S().pDesktop->children)
        if (ClipsOthers(k)) {
            HRGN shape = StepRgn(ShapeStep(VisStep::Cut, k));
            CombineRgn(r, r, shape, RGN_DIFF);
            DeleteObject(shape);
        }
    FillRgn(hdc, r, GetSysColorBrush(COLOR_BACKGROUND));
    DeleteObject(r);
    DeleteDC(hdc);
}

void UpdateNow(HWND hwnd, bool bChildren)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !IsVisibleUpward(w))
        return;
    if (NeedsPaintWindow(w) && !w->bLayerPerPixel)
        Send(hwnd, WM_PAINT, 0, 0);
    w = GetQuiet(hwnd);
    if (!w || !bChildren)
        return;
    std::vector<HWND> kids;
    for (Window* k : w->children)
        kids.push_back(k->hwnd);
    for (HWND k : kids)
        UpdateNow(k, true);
}

void ComposeLayer(host::Pixels& image, const Window* t)
{
    RECT rc = ScreenWindowRect(t);
    const DWORD* pBits = nullptr;
    int cx = 0, cy = 0;
    bool bPerPixel = t->bLayerPerPixel;
    if (bPerPixel) {
        pBits = t->layerBits.data();
        cx = t->nLayerWidth;
        cy = t->nLayerHeight;
    } else {
        auto it = g_layers.find(t->hwnd);
        if (it == g_layers.end() || !it->second.pBits || !t->bLayeredSet)
            return;
        pBits = it->second.pBits;
        cx = it->second.cx;
        cy = it->second.cy;
    }
    DWORD dwKey = ((t->crKey & 0xFF) << 16) | (t->crKey & 0xFF00) | ((t->crKey >> 16) & 0xFF);
    bool bKey = (t->dwLayerFlags & (bPerPixel ? ULW_COLORKEY : LWA_COLORKEY)) != 0;
    bool bConst = bPerPixel ? true : (t->dwLayerFlags & LWA_ALPHA) != 0;
    int nConst = bConst ? t->byAlpha : 255;
    bool bSrcAlpha = bPerPixel && (t->dwLayerFlags & ULW_ALPHA);
    for (int y = 0; y < cy; y++) {
        int sy = rc.top + y;
        if (sy < 0 || sy >= image.cy)
            continue;
        for (int x = 0; x < cx; x++) {
            int sx = rc.left + x;
            if (sx < 0 || sx >= image.cx)
                continue;
            if (t->hrgnWindow && !PtInRegion(t->hrgnWindow, x, y))
                continue;
            DWORD src = pBits[(size_t)y * cx + x];
            if (bKey && (src & 0xFFFFFF) == dwKey)
                continue;
            uint32_t& dst = image.aPixels[(size_t)sy * image.cx + sx];
            int a = bSrcAlpha ? (int)(src >> 24) : 255;
            // Premultiplied source over the screen, scaled by the constant alpha.
            int sa = a * nConst / 255;
            DWORD out = 0;
            for (int sh = 0; sh <= 16; sh += 8) {
                int sc = (int)((src >> sh) & 0xFF);
                int dc = (int)((dst >> sh) & 0xFF);
                int v = bSrcAlpha ? (sc * nConst / 255) + dc * (255 - sa) / 255
                                  : (sc * nConst + dc * (255 - nConst)) / 255;
                out |= (DWORD)std::min(v, 255) << sh;
            }
            dst = out;
        }
    }
}

void ComposeOver(host::Pixels& image, const Window* w)
{
    // Bottom to top, so the topmost layer ends up on top.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Window* t = *it;
        if ((t->dwStyle & WS_VISIBLE) && (t->dwExStyle & WS_EX_LAYERED))
            ComposeLayer(image, t);
    }
}

} // namespace

void DropVisibleCache(Window* w)
{
    for (VisCache& c : w->visCache)
        DeleteObject(c.hrgn);
    w->visCache.clear();
}

bool ComposeForHost(host::Pixels* pOut)
{
    if (!host::ReadScreen(pOut))
        return false;
    ComposeOver(*pOut, S().pDesktop);
    return true;
}

void StartPaintHooks()
{
    gdi::WindowDCHooks hooks;
    hooks.pfnGetDC = DesktopGetDC;
    hooks.pfnReleaseDC = ReleaseWindowDC;
    gdi::SetWindowDCHooks(hooks);
    // The desktop shows until windows cover it.
    HRGN hrgn = CreateRectRgn(0, 0, host::ScreenWidth(), host::ScreenHeight());
    PaintDesktop(hrgn);
    DeleteObject(hrgn);
}

namespace {
// Callers find UpdateLayeredWindow by name, possibly before any window exists.
struct ExportRegistrar {
    ExportRegistrar()
    {
        host::RegisterExport("USER32.DLL", "UpdateLayeredWindow", (FARPROC)(void (*)())UpdateLayeredWindow);
    }
} g_exportRegistrar;
}

void MarkScreenChanged() { S().bScreenChanged = true; }

void PresentIfChanged()
{
    if (!S().bScreenChanged)
        return;
    S().bScreenChanged = false;
    host::PresentScreen();
}

// RDW_ERASENOW: the frame and the background owed, sent at once. The children are done when the
// call asks for all of them or the window clips them; a child named whose parent does not clip
// it waits for that parent's painting.
void EraseNow(HWND hwnd, UINT uFlags, bool bNamed)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    Window* p = w->pParent;
    if (!bNamed || IsTopLevel(w) || !p || (p->dwStyle & WS_CLIPCHILDREN) || !NeedsPaintWindow(p)) {
        SendNcPaint(hwnd);
        w = GetQuiet(hwnd);
        if (w && w->bErase && w->hrgnUpdate) {
            HDC hdc = GetDCEx(hwnd, nullptr, DCX_CACHE);
            w->bErase = !SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
            ReleaseDC(hwnd, hdc);
        }
        w = GetQuiet(hwnd);
    }
    if (!w || (uFlags & RDW_NOCHILDREN) || !((uFlags & RDW_ALLCHILDREN) || (w->dwStyle & WS_CLIPCHILDREN)))
        return;
    std::vector<HWND> kids;
    for (Window* k : w->children)
        if (k->dwStyle & WS_VISIBLE)
            kids.push_back(k->hwnd);
    for (HWND k : kids)
        EraseNow(k, uFlags, false);
}

void DropUpdate(Window* w)
{
    if (w->hrgnUpdate)
        DeleteObject(w->hrgnUpdate);
    w->hrgnUpdate = nullptr;
    w->bErase = false;
    w->bInternalPaint = false;
    DropReach(w);
    DropFrameUpdate(w);
    for (auto it = g_dcs.begin(); it != g_dcs.end();) {
        if (it->second.hwnd == w->hwnd) {
            // The window's DCs die with it, so a stale DC fails instead of drawing. The record
            // goes first: DeleteDC on a window's DC asks for it.
            HDC hdc = it->first;
            FreeDcInfo(it->second);
            it = g_dcs.erase(it);
            DeleteDC(hdc);
        } else
            ++it;
    }
    auto l = g_layers.find(w->hwnd);
    if (l != g_layers.end()) {
        if (l->second.hbm)
            DeleteObject(l->second.hbm);
        g_layers.erase(l);
    }
}

bool FindPaintWindow(HWND hwndFilter, MSG& msg)
{
    Window* w = FindPaint(S().pDesktop, hwndFilter);
    if (!w)
        return false;
    msg = MSG{};
    msg.hwnd = w->hwnd;
    msg.message = WM_PAINT;
    return true;
}

void InvalidateWindow(HWND hwnd, const RECT* prcClient, HRGN hrgnClient, UINT uFlags)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    if (!hrgnClient && !prcClient && (uFlags & ~RDW_ERASE) == RDW_INVALIDATE && WhollyInvalid(w)
        && ((w->dwStyle & WS_CLIPCHILDREN) || NoVisibleChild(w))) {
        // The whole client area again, with nothing below to pass it to: only the erase flag
        // can change.
        if (uFlags & RDW_ERASE)
            w->bErase = true;
        MarkScreenChanged();
        return;
    }
    // No rectangle and no region: the client area, or the whole window with its frame.
    RECT rcAll = (uFlags & (RDW_FRAME | RDW_VALIDATE)) ? WholeRectOf(w) : ClientRectOf(w);
    HRGN r = hrgnClient ? CreateRectRgn(0, 0, 0, 0) : NewRgn(prcClient ? *prcClient : rcAll);
    if (hrgnClient)
        CombineRgn(r, hrgnClient, nullptr, RGN_COPY);
    Redraw(w, r, uFlags);
    DeleteObject(r);
    if (uFlags & (RDW_INVALIDATE | RDW_VALIDATE))
        MarkScreenChanged();
    if (uFlags & RDW_UPDATENOW)
        UpdateNow(hwnd, !(uFlags & RDW_NOCHILDREN));
    else if (uFlags & RDW_ERASENOW)
        EraseNow(hwnd, uFlags, true);
}

void InvalidateParentArea(Window* pParent, HRGN hrgnScreen)
{
    if (pParent == S().pDesktop) {
        PaintDesktop(hrgnScreen);
        for (Window* k : pParent->children) {
            if (!(k->dwStyle & WS_VISIBLE))
                continue;
            RECT rcK = ScreenWindowRect(k);
            HRGN rr = NewRgn(rcK);
            if (CombineRgn(rr, rr, hrgnScreen, RGN_AND) != NULLREGION) {
                POINT o = ClientOrigin(k);
                OffsetRgn(rr, -o.x, -o.y);
                Redraw(k, rr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
            DeleteObject(rr);
        }
        MarkScreenChanged();
        return;
    }
    POINT o = ClientOrigin(pParent);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r, hrgnScreen, nullptr, RGN_COPY);
    OffsetRgn(r, -o.x, -o.y);
    Redraw(pParent, r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    DeleteObject(r);
    MarkScreenChanged();
}

void CropUpdateToParents(Window* w)
{
    DropReach(w);   // moved: its own update region is all it paints
    if (w->hrgnUpdate) {
        CropToParents(w, w->hrgnUpdate);
        RECT box;
        if (GetRgnBox(w->hrgnUpdate, &box) == NULLREGION) {
            DeleteObject(w->hrgnUpdate);
            w->hrgnUpdate = nullptr;
            w->bErase = false;
        }
    }
    for (Window* k : w->children)
        CropUpdateToParents(k);
}

bool InSight(const Window* w)
{
    RECT rc = ScreenWindowRect(w);
    RECT rcScreen = {0, 0, host::ScreenWidth(), host::ScreenHeight()};
    IntersectRect(&rc, &rc, &rcScreen);
    for (const Window* p = w->pParent; p && p != S().pDesktop; p = p->pParent) {
        RECT rcP = ScreenClientRect(p);
        IntersectRect(&rc, &rc, &rcP);
    }
    return !IsRectEmpty(&rc);
}

// A child's painting covers what lies under it in each parent up the chain that does not clip
// its children: that parent owes nothing there any more.
void ValidateUnder(const Window* w)
{
    RECT rcChild = ScreenWindowRect(w);
    for (Window* p = w->pParent; p && p != S().pDesktop && !(p->dwStyle & WS_CLIPCHILDREN); p = p->pParent) {
        if (!p->hrgnUpdate)
            continue;
        POINT o = ClientOrigin(p);
        RECT rc = rcChild, rcCli = ClientRectOf(p);
        OffsetRect(&rc, -o.x, -o.y);
        IntersectRect(&rc, &rc, &rcCli);
        HRGN r = NewRgn(rc);
        SubtractUpdate(p, r);
        DeleteObject(r);
    }
}

// WM_PAINT, WM_ERASEBKGND, WM_NCPAINT and WM_SETREDRAW as DefWindowProc answers them.
LRESULT DefPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    Window* w = GetQuiet(hwnd);
    bHandled = true;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH hbr = ClassBrush(w);
        if (!hbr || !wParam)
            return 0;
        RECT rc = ClientRectOf(w);
        FillRect((HDC)wParam, &rc, hbr);
        return 1;
    }
    case WM_ICONERASEBKGND:
        return DefWindowProcA(hwnd, WM_ERASEBKGND, wParam, lParam);
    case WM_NCPAINT: {
        RECT rcWin = ScreenWindowRect(w), rcCli = ScreenClientRect(w);
        if (EqualRect(&rcWin, &rcCli))
            return 0;
        HDC hdc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE);
        if (!hdc)
            return 0;
        OffsetRect(&rcCli, -rcWin.left, -rcWin.top);
        OffsetRect(&rcWin, -rcWin.left, -rcWin.top);
        ExcludeClipRect(hdc, rcCli.left, rcCli.top, rcCli.right, rcCli.bottom);
        FillRect(hdc, &rcWin, GetSysColorBrush(COLOR_BTNFACE));
        if (w->dwStyle & (WS_VSCROLL | WS_HSCROLL))
            ctl::DrawWindowScrollBars(hwnd, hdc, rcCli);
        if (w->dwStyle & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME) || (w->dwExStyle & WS_EX_DLGMODALFRAME))
            FrameRect(hdc, &rcWin, GetSysColorBrush(COLOR_WINDOWFRAME));
        if ((w->dwStyle & WS_CAPTION) == WS_CAPTION) {
            int nBorder = (w->dwStyle & WS_THICKFRAME) ? 4 : 3;
            RECT rcCap = {rcWin.left + nBorder, rcWin.top + nBorder, rcWin.right - nBorder, rcCli.top - 1};
            Window* pTop = TopLevelOf(w);
            bool bActive = pTop && S().hwndActive == pTop->hwnd;
            FillRect(hdc, &rcCap, GetSysColorBrush(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
            rcCap.left += 4;
            HGDIOBJ hOldFont = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            DrawText(hdc, w->strText.c_str(), (int)w->strText.size(), &rcCap,
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            SelectObject(hdc, hOldFont);
        }
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    case WM_SETREDRAW:
        if (wParam)
            w->dwStyle |= WS_VISIBLE;
        else {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
            w->dwStyle &= ~WS_VISIBLE;
        }
        FollowHeldDCs();
        return 0;
    case WM_PRINTCLIENT:
    case WM_PRINT:
        return 0;
    default:
        bHandled = false;
        return 0;
    }
}

void DrawCaret(const Caret& c)
{
    HDC hdc = GetDC(c.hwnd);
    if (!hdc)
        return;
    if (!c.hBitmap)
        PatBlt(hdc, c.pt.x, c.pt.y, c.nWidth, c.nHeight, DSTINVERT);
    else if (c.hBitmap == (HBITMAP)1) {
        static const WORD kGrey[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP hbm = CreateBitmap(8, 8, 1, 1, kGrey);
        HBRUSH hbr = CreatePatternBrush(hbm);
        HGDIOBJ hOld = SelectObject(hdc, hbr);
        PatBlt(hdc, c.pt.x, c.pt.y, c.nWidth, c.nHeight, PATINVERT);
        SelectObject(hdc, hOld);
        DeleteObject(hbr);
        DeleteObject(hbm);
    } else {
        HDC hdcMem = CreateCompatibleDC(hdc);
        HGDIOBJ hOld = SelectObject(hdcMem, c.hBitmap);
        BitBlt(hdc, c.pt.x, c.pt.y, c.nWidth, c.nHeight, hdcMem, 0, 0, SRCINVERT);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
    }
    ReleaseDC(c.hwnd, hdc);
}

} // namespace wnd

using namespace wnd;

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    if (!ps) {   // the painting is done all the same, and the window valid; there is no DC to give
        PAINTSTRUCT psOwn;
        if (BeginPaint(hwnd, &psOwn))
            EndPaint(hwnd, &psOwn);
        return nullptr;
    }
    std::memset(ps, 0, sizeof(*ps));
    bool bCaret = S().caret.hwnd == hwnd;
    if (bCaret)
        HideCaret(hwnd);
    SendNcPaint(hwnd);
    w = GetQuiet(hwnd);
    if (!w)
        return nullptr;
    // The whole update region is validated after WM_NCPAINT, the frame too: what its handler
    // invalidated joins this paint rather than asking for another.
    DropFrameUpdate(w);
    // A child of a CS_PARENTDC class paints with its parent's clipping, as on Windows: all of it
    // when the child is invalid wholly, else as far as its invalidations reached; its paint
    // rectangle stays within its client area.
    bool bParentClip = PaintsWithParentClip(w) && IsVisibleUpward(w) && WhollyInvalid(w);
    HRGN hrgnReach = w->hrgnReach;
    w->hrgnReach = nullptr;
    HRGN hrgnUpdate = w->hrgnUpdate;
    bool bErase = w->bErase;
    w->hrgnUpdate = nullptr;
    w->bErase = false;
    w->bInternalPaint = false;
    w->bPaintDispatched = false;
    ValidateUnder(w);
    HRGN hrgnClip = hrgnUpdate ? hrgnUpdate : CreateRectRgn(0, 0, 0, 0);
    if (bParentClip) {
        DeleteObject(hrgnClip);
        hrgnClip = nullptr;
    } else if (hrgnReach && IsVisibleUpward(w)) {
        CombineRgn(hrgnClip, hrgnClip, hrgnReach, RGN_OR);
        bParentClip = true;
    }
    if (hrgnReach)
        DeleteObject(hrgnReach);
    HDC hdc = MakeDC(w, false, (w->dwStyle & WS_CLIPCHILDREN) != 0, (w->dwStyle & WS_CLIPSIBLINGS) != 0, hrgnClip,
                     hrgnClip ? DCX_INTERSECTRGN : 0, bParentClip);
    ps->hdc = hdc;
    RECT rcBox = {0, 0, 0, 0};
    if (hdc)
        GetClipBox(hdc, &rcBox);
    if (bParentClip) {
        RECT rcCli = ClientRectOf(w);
        IntersectRect(&rcBox, &rcBox, &rcCli);
    }
    ps->rcPaint = rcBox;
    // Nothing of the update region to be seen (children clipped over it, say): nothing to erase.
    if (bErase && hdc && !IsRectEmpty(&rcBox))
        ps->fErase = !SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    if (ps->hdc)
        ReleaseDC(hwnd, ps->hdc);
    if (S().caret.hwnd == hwnd)
        ShowCaret(hwnd);
    return TRUE;
}

// A DC held while windows move, change size, are shown, hidden or restacked draws where its
// window is now and in what of it can be seen now, as Windows keeps the DCs it has handed out. A
// DC whose window now draws elsewhere (made layered since) draws nothing.
void wnd::FollowHeldDCs()
{
    for (auto& [hdc, info] : g_dcs) {
        Window* w = GetQuiet(info.hwnd);
        if (!w)
            continue;
        Place p = PlaceOf(w, info);
        if (p.target != info.target)
            SetRectRgn(p.hrgnVisible, 0, 0, 0, 0);
        else {
            if (p.target == Target::Layer && p.hbmLayer != info.hbmLayer) {
                SelectObject(hdc, p.hbmLayer);
                info.hbmLayer = p.hbmLayer;
            }
            gdi::SetDCOrigin(hdc, p.ptOrigin);
        }
        DeleteObject(info.hrgnVisible);
        info.hrgnVisible = p.hrgnVisible;
        ApplyVisible(hdc, info, w);
    }
}

HDC WINAPI GetDCEx(HWND hwnd, HRGN hrgnClip, DWORD dwFlags)
{
    if (!hwnd)
        return GetDC(nullptr);
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    bool bClipChildren = (dwFlags & DCX_CLIPCHILDREN) || (w->dwStyle & WS_CLIPCHILDREN);
    bool bClipSiblings = (dwFlags & DCX_CLIPSIBLINGS) || (w->dwStyle & WS_CLIPSIBLINGS);
    if (dwFlags & DCX_PARENTCLIP && !IsTopLevel(w))
        bClipSiblings = bClipChildren = false;
    return MakeDC(w, (dwFlags & DCX_WINDOW) != 0, bClipChildren, bClipSiblings, hrgnClip, dwFlags);
}

HWND WINAPI WindowFromDC(HDC hdc)
{
    auto it = g_dcs.find(hdc);
    return it == g_dcs.end() ? nullptr : it->second.hwnd;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* prc, HRGN hrgn, UINT uFlags)
{
    if (!hwnd) {
        // The screen; the windows on it only when RDW_ALLCHILDREN asks, reached as children are.
        RECT rc = {0, 0, host::ScreenWidth(), host::ScreenHeight()};
        std::vector<HWND> tops;
        for (Window* k : S().pDesktop->children)
            if (k->dwStyle & WS_VISIBLE)
                tops.push_back(k->hwnd);
        if (uFlags & RDW_INVALIDATE) {
            HRGN r = hrgn ? CreateRectRgn(0, 0, 0, 0) : NewRgn(prc ? *prc : rc);
            if (hrgn)
                CombineRgn(r, hrgn, nullptr, RGN_COPY);
            PaintDesktop(r);
            for (HWND h : (uFlags & RDW_ALLCHILDREN) ? tops : std::vector<HWND>()) {
                Window* k = GetQuiet(h);
                POINT o = ClientOrigin(k);
                OffsetRgn(r, -o.x, -o.y);
                Redraw(k, r, uFlags | RDW_FRAME | RDW_ERASE);
                OffsetRgn(r, o.x, o.y);
            }
            DeleteObject(r);
            MarkScreenChanged();
        }
        for (HWND h : tops) {
            if (uFlags & RDW_UPDATENOW)
                RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            else if ((uFlags & (RDW_ERASENOW | RDW_ALLCHILDREN)) == (RDW_ERASENOW | RDW_ALLCHILDREN))
                EraseNow(h, uFlags, false);
        }
        return TRUE;
    }
    if (!Get(hwnd))
        return FALSE;
    InvalidateWindow(hwnd, prc, hrgn, uFlags);
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* prc, BOOL bErase)
{
    // No window: every window wholly, its frame and background painted before the return.
    if (!hwnd)
        return RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW);
    return RedrawWindow(hwnd, prc, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL bErase)
{
    if (!hwnd) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!hrgn)
        return InvalidateRect(hwnd, nullptr, bErase);
    return RedrawWindow(hwnd, nullptr, hrgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* prc)
{
    return RedrawWindow(hwnd, prc, nullptr, RDW_VALIDATE);
}

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN hrgn)
{
    if (!Get(hwnd))
        return FALSE;
    return RedrawWindow(hwnd, nullptr, hrgn, RDW_VALIDATE);
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!Get(hwnd))
        return FALSE;
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT prc, BOOL bErase)
{
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    RECT rc = {0, 0, 0, 0};
    if (w->hrgnUpdate)
        GetRgnBox(w->hrgnUpdate, &rc);
    if (prc)
        *prc = rc;
    if (bErase && (w->bNcPaint || (w->bErase && w->hrgnUpdate))) {
        EraseNow(hwnd, RDW_NOCHILDREN, false);
        w = GetQuiet(hwnd);
    }
    // An invalid frame alone still counts until WM_NCPAINT has been sent.
    return !IsRectEmpty(&rc) || (w && w->hrgnFrame);
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL bErase)
{
    Window* w = Get(hwnd);
    if (!w || !hrgn)
        return ERROR;
    if (!w->hrgnUpdate) {
        SetRectRgn(hrgn, 0, 0, 0, 0);
        return NULLREGION;
    }
    int n = CombineRgn(hrgn, w->hrgnUpdate, nullptr, RGN_COPY);
    if (bErase && (w->bErase || w->bNcPaint))
        EraseNow(hwnd, RDW_NOCHILDREN, false);
    return n;
}

BOOL WINAPI LockWindowUpdate(HWND hwnd)
{
    // One window at a time; a locked window since destroyed holds nothing.
    Window* pLocked = g_hwndLocked ? GetQuiet(g_hwndLocked) : nullptr;
    if (hwnd && (pLocked || !Get(hwnd)))
        return FALSE;
    g_hwndLocked = hwnd;
    for (const auto& [hdc, info] : g_dcs)
        if (const Window* k = GetQuiet(info.hwnd))
            ApplyVisible(hdc, info, k);
    // What was drawn meanwhile never reached the screen: the window paints again, wholly.
    if (!hwnd && pLocked)
        RedrawWindow(pLocked->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

int WINAPI SetWindowRgn(HWND hwnd, HRGN hrgn, BOOL bRedraw)
{
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    static uint64_t s_nRgnSerial = 0;
    if (w->hrgnWindow)
        DeleteObject(w->hrgnWindow);
    w->hrgnWindow = hrgn;   // the window owns it from now on
    w->nRgnSerial = ++s_nRgnSerial;
    // The new shape is a new frame: the window hears of it as of any frame change, and with the
    // redraw asked for, what it covered and the whole of it now are repainted.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | kSwpNoClientSize |
                     kSwpNoClientMove | (bRedraw ? 0 : SWP_NOREDRAW));
    if (bRedraw && IsWindowVisible(hwnd))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    MarkScreenChanged();
    return 1;
}

int WINAPI GetWindowRgn(HWND hwnd, HRGN hrgn)
{
    Window* w = Get(hwnd);
    if (!w || !hrgn || !w->hrgnWindow)
        return ERROR;
    return CombineRgn(hrgn, w->hrgnWindow, nullptr, RGN_COPY);
}

BOOL WINAPI SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    Window* w = Get(hwnd);
    if (!w || !(w->dwExStyle & WS_EX_LAYERED) || w->bLayerPerPixel) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool bFirst = !w->bLayeredSet;
    w->bLayeredSet = true;
    w->crKey = crKey;
    w->byAlpha = bAlpha;
    w->dwLayerFlags = dwFlags;
    if (bFirst)
        InvalidateWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    MarkScreenChanged();
    return TRUE;
}

BOOL WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags)
{
    Window* w = Get(hwnd);
    if (!w || !(w->dwExStyle & WS_EX_LAYERED) || !w->bLayeredSet || w->bLayerPerPixel)
        return FALSE;
    if (pcrKey)
        *pcrKey = w->crKey;
    if (pbAlpha)
        *pbAlpha = w->byAlpha;
    if (pdwFlags)
        *pdwFlags = w->dwLayerFlags;
    return TRUE;
}

BOOL WINAPI UpdateLayeredWindow(HWND hwnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags)
{
    Window* w = Get(hwnd);
    // An empty or negative size is refused, as on Windows; the window keeps its own.
    if (!w || !(w->dwExStyle & WS_EX_LAYERED) || (w->bLayeredSet && !w->bLayerPerPixel) ||
        (psize && (psize->cx <= 0 || psize->cy <= 0))) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pptDst || psize) {
        RECT rc = w->rcWindow;
        int x = pptDst ? pptDst->x : rc.left, y = pptDst ? pptDst->y : rc.top;
        int cx = psize ? psize->cx : rc.right - rc.left, cy = psize ? psize->cy : rc.bottom - rc.top;
        SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        w = GetQuiet(hwnd);
        if (!w)
            return FALSE;
    }
    w->bLayeredSet = true;
    w->bLayerPerPixel = true;
    w->crKey = crKey;
    w->byAlpha = pblend ? pblend->SourceConstantAlpha : 255;
    w->dwLayerFlags = dwFlags;
    if (!pblend || !(pblend->AlphaFormat & AC_SRC_ALPHA))
        w->dwLayerFlags &= ~ULW_ALPHA;   // the constant alpha alone
    if (hdcSrc) {
        int cx = w->rcWindow.right - w->rcWindow.left, cy = w->rcWindow.bottom - w->rcWindow.top;
        POINT ptSrc = pptSrc ? *pptSrc : POINT{0, 0};
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = std::max(cx, 1);
        bmi.bmiHeader.biHeight = -std::max(cy, 1);
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pv = nullptr;
        HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        if (!hbm)
            return FALSE;
        HDC hdcMem = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdcMem, hbm);
        BitBlt(hdcMem, 0, 0, cx, cy, hdcSrc, ptSrc.x, ptSrc.y, SRCCOPY);
        GdiFlush();
        w->layerBits.assign((DWORD*)pv, (DWORD*)pv + (size_t)std::max(cx, 1) * std::max(cy, 1));
        w->nLayerWidth = std::max(cx, 1);
        w->nLayerHeight = std::max(cy, 1);
        SelectObject(hdcMem, hOld);
        DeleteDC(hdcMem);
        DeleteObject(hbm);
    }
    MarkScreenChanged();
    return TRUE;
}

namespace wnd {
namespace {

// Moves pixels already on the screen; what they leave, and what came from hidden places, goes in
// hrgnOut (client coordinates of hdc's window or the DC's device coordinates).
void ScrollBits(HDC hdc, int dx, int dy, const RECT& rcScroll, const RECT& rcClip, HRGN hrgnVisible, HRGN hrgnOut)
{
    RECT rcSrc;
    IntersectRect(&rcSrc, &rcScroll, &rcClip);
    HRGN src = NewRgn(rcSrc);
    if (hrgnVisible)
        CombineRgn(src, src, hrgnVisible, RGN_AND);
    OffsetRgn(src, dx, dy);
    HRGN clip = NewRgn(rcClip);
    CombineRgn(src, src, clip, RGN_AND);
    if (hrgnVisible)
        CombineRgn(src, src, hrgnVisible, RGN_AND);
    // src is now where valid pixels land.
    int nSaved = SaveDC(hdc);
    ExtSelectClipRgn(hdc, src, RGN_AND);
    BitBlt(hdc, rcSrc.left + dx, rcSrc.top + dy, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, hdc, rcSrc.left,
           rcSrc.top, SRCCOPY);
    RestoreDC(hdc, nSaved);
    RECT rcAll;
    IntersectRect(&rcAll, &rcScroll, &rcClip);
    HRGN all = NewRgn(rcClip);
    HRGN sc = NewRgn(rcScroll);
    CombineRgn(all, all, sc, RGN_AND);
    // What cannot be seen is not reported: it is painted when it comes into sight.
    if (hrgnVisible)
        CombineRgn(all, all, hrgnVisible, RGN_AND);
    if (hrgnOut)
        CombineRgn(hrgnOut, all, src, RGN_DIFF);
    DeleteObject(all);
    DeleteObject(sc);
    DeleteObject(clip);
    DeleteObject(src);
}

} // namespace
} // namespace wnd

int WINAPI ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                          LPRECT prcUpdate, UINT uFlags)
{
    Window* w = Get(hwnd);
    if (!w)
        return ERROR;
    // Rectangles the program cannot read, or one it cannot write for the answer, are refused
    // before anything scrolls.
    if (!zelk::CallerCanRead(prcScroll, prcScroll ? sizeof(RECT) : 0) ||
        !zelk::CallerCanRead(prcClip, prcClip ? sizeof(RECT) : 0) ||
        !zelk::CallerCanWrite(prcUpdate, prcUpdate ? sizeof(RECT) : 0)) {
        SetLastError(ERROR_NOACCESS);
        return ERROR;
    }
    RECT rcCli = ClientRectOf(w);
    RECT rcScroll = prcScroll ? *prcScroll : rcCli;
    RECT rcClip = prcClip ? *prcClip : rcCli;
    IntersectRect(&rcClip, &rcClip, &rcCli);
    bool bCaret = S().caret.hwnd == hwnd;
    if (bCaret)
        HideCaret(hwnd);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    HDC hdc = GetDCEx(hwnd, nullptr, DCX_CACHE);
    // Children scrolled along move with the pixels: their places are scrolled too.
    bool bClipChildren = (w->dwStyle & WS_CLIPCHILDREN) && !(uFlags & SW_SCROLLCHILDREN);
    HRGN vis = VisibleRgn(w, false, bClipChildren, (w->dwStyle & WS_CLIPSIBLINGS) != 0);
    POINT o = ClientOrigin(w);
    OffsetRgn(vis, -o.x, -o.y);
    if (hdc)
        ScrollBits(hdc, dx, dy, rcScroll, rcClip, vis, out);
    DeleteObject(vis);
    if (hdc)
        ReleaseDC(hwnd, hdc);
    w = GetQuiet(hwnd);
    // A pending update region inside the scrolled rectangle stays and is copied where its pixels
    // went; as on Windows, both are reported with what the scroll uncovered.
    if (w && w->hrgnUpdate) {
        HRGN moved = CreateRectRgn(0, 0, 0, 0);
        HRGN sc = NewRgn(rcScroll);
        HRGN cl = NewRgn(rcClip);
        CombineRgn(moved, w->hrgnUpdate, sc, RGN_AND);
        CombineRgn(moved, moved, cl, RGN_AND);
        CombineRgn(out, out, moved, RGN_OR);
        OffsetRgn(moved, dx, dy);
        CombineRgn(moved, moved, cl, RGN_AND);
        CombineRgn(w->hrgnUpdate, w->hrgnUpdate, moved, RGN_OR);
        CombineRgn(out, out, moved, RGN_OR);
        DeleteObject(cl);
        DeleteObject(sc);
        DeleteObject(moved);
    }
    // The children go with the pixels, as Windows moves them: quietly, with no message.
    if (w && (uFlags & SW_SCROLLCHILDREN)) {
        for (Window* k : w->children) {
            RECT rcK = k->rcWindow, rcI;
            if (!prcScroll || IntersectRect(&rcI, &rcK, &rcScroll)) {
                OffsetRect(&k->rcWindow, dx, dy);
                OffsetRect(&k->rcClient, dx, dy);
            }
        }
        MarkScreenChanged();
    }
    int nType = ERROR;
    RECT box = {0, 0, 0, 0};
    nType = GetRgnBox(out, &box);
    // An update handle that is not a region is passed over, as Windows does, with no error.
    if (hrgnUpdate && GetObjectType(hrgnUpdate) == OBJ_REGION)
        CombineRgn(hrgnUpdate, out, nullptr, RGN_COPY);
    if (prcUpdate)
        *prcUpdate = box;
    if ((uFlags & SW_INVALIDATE) && Alive(hwnd))
        RedrawWindow(hwnd, nullptr, out,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | ((uFlags & SW_ERASE) ? RDW_ERASE : 0));
    DeleteObject(out);
    if (bCaret && Alive(hwnd))
        ShowCaret(hwnd);
    MarkScreenChanged();
    return nType;
}

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip)
{
    return ScrollWindowEx(hwnd, dx, dy, prcScroll, prcClip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (prcScroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL WINAPI ScrollDC(HDC hdc, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                     LPRECT prcUpdate)
{
    RECT rcBox;
    if (GetClipBox(hdc, &rcBox) == ERROR)
        return FALSE;
    RECT rcScroll = prcScroll ? *prcScroll : rcBox;
    RECT rcClip = prcClip ? *prcClip : rcScroll;
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // A window's DC scrolls within what it can show: its visible region and its clipping region.
    HRGN vis = nullptr;
    auto it = g_dcs.find(hdc);
    if (it != g_dcs.end() && it->second.hrgnVisible) {
        vis = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(vis, it->second.hrgnVisible, nullptr, RGN_COPY);
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        if (GetClipRgn(hdc, clip) == 1)
            CombineRgn(vis, vis, clip, RGN_AND);
        DeleteObject(clip);
    }
    ScrollBits(hdc, dx, dy, rcScroll, rcClip, vis, out);
    if (vis)
        DeleteObject(vis);
    if (hrgnUpdate)
        CombineRgn(hrgnUpdate, out, nullptr, RGN_COPY);
    if (prcUpdate)
        GetRgnBox(out, prcUpdate);
    DeleteObject(out);
    MarkScreenChanged();
    return TRUE;
}
