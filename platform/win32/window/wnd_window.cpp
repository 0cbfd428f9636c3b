// Window classes, creation and destruction, and what the window files share: the stacking of the
// window tree, the non-client metrics (wnd_tree.cpp: relations and queries; wnd_place.cpp: geometry,
// showing and positioning).
#include "wnd_window.h"
#include "../clipboard/clipboard_state.h"
#include <windowsx.h>

#include <host_screen.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace wnd {

// Owner chains are short; a chain that loops (GWLP_HWNDPARENT can make one) stops here.
constexpr int kMaxOwnerDepth = 64;

bool OwnedBy(const Window* o, const Window* w)
{
    int n = 0;
    for (const Window* p = o->pOwner; p && n < kMaxOwnerDepth; p = p->pOwner, n++)
        if (p == w)
            return true;
    return false;
}

DWORD g_dwLastError = 0;

// Set by ShowWindow and DestroyWindow for the hiding they do: only their hiding passes the
// activation and the focus on; SetWindowPos(SWP_HIDEWINDOW) of its own leaves both where they are.
bool g_bHidePassesActivation = false;

std::string Upper(LPCSTR psz)
{
    std::string s(psz ? psz : "");
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

bool IsAtom(LPCSTR psz) { return ((uintptr_t)psz >> 16) == 0; }

WndClass* FindClass(LPCSTR pszName)
{
    State& s = S();
    if (!pszName)
        return nullptr;
    if (IsAtom(pszName)) {
        for (auto& c : s.classes)
            if (c.second->atom == (ATOM)(uintptr_t)pszName)
                return c.second.get();
        return nullptr;
    }
    auto it = s.classes.find(Upper(pszName));
    return it == s.classes.end() ? nullptr : it->second.get();
}

RECT Offset(RECT rc, int dx, int dy)
{
    rc.left += dx;
    rc.right += dx;
    rc.top += dy;
    rc.bottom += dy;
    return rc;
}

void Unlink(Window* w)
{
    if (!w->pParent)
        return;
    auto& v = w->pParent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

// The window at the top of w's owner chain (w itself when it has no owner).
Window* RootOwner(Window* w)
{
    int n = 0;
    while (w->pOwner && w->pOwner != w && n++ < kMaxOwnerDepth)
        w = w->pOwner;
    return w;
}

// Takes WS_EX_TOPMOST from a whole owner group: the root owner of w and every window it owns.
// Windows makes a topmost window's owners and owned windows non-topmost with it.
bool ClearTopmostGroup(Window* w)
{
    Window* pRoot = RootOwner(w);
    bool bChanged = false;
    for (auto& p : S().windows) {
        Window* o = p.second.get();
        if ((o == pRoot || OwnedBy(o, pRoot)) && (o->dwExStyle & WS_EX_TOPMOST)) {
            o->dwExStyle &= ~WS_EX_TOPMOST;
            bChanged = true;
        }
    }
    return bChanged;
}

// Takes WS_EX_TOPMOST from the windows w owns, directly or not (w is not topmost).
bool ClearTopmostTree(Window* w)
{
    bool bChanged = false;
    for (auto& p : S().windows)
        if (OwnedBy(p.second.get(), w) && (p.second->dwExStyle & WS_EX_TOPMOST)) {
            p.second->dwExStyle &= ~WS_EX_TOPMOST;
            bChanged = true;
        }
    return bChanged;
}

// Gives WS_EX_TOPMOST to w and every window it owns; its owners keep theirs.
void SetTopmostTree(Window* w)
{
    w->dwExStyle |= WS_EX_TOPMOST;
    for (auto& p : S().windows)
        if (OwnedBy(p.second.get(), w))
            p.second->dwExStyle |= WS_EX_TOPMOST;
}

// The top-level stack keeps the topmost windows above the others, each band in its own order.
void SortBands(std::vector<Window*>& v)
{
    std::stable_partition(v.begin(), v.end(), [](const Window* k) { return (k->dwExStyle & WS_EX_TOPMOST) != 0; });
}

// Where a window goes among its siblings (v, without it) for hwndAfter; a top-level window
// (bBands) is kept in its band, topmost or not.
size_t StackPlace(const std::vector<Window*>& v, const Window* w, HWND hwndAfter, bool bBands)
{
    size_t nFirstPlain = 0;
    while (bBands && nFirstPlain < v.size() && (v[nFirstPlain]->dwExStyle & WS_EX_TOPMOST))
        nFirstPlain++;
    bool bTopmost = bBands && (w->dwExStyle & WS_EX_TOPMOST);
    if (hwndAfter == HWND_BOTTOM)
        return bTopmost ? nFirstPlain : v.size();
    size_t nPos = bTopmost ? 0 : nFirstPlain;
    if (hwndAfter != HWND_TOP && hwndAfter != HWND_TOPMOST && hwndAfter != HWND_NOTOPMOST)
        for (size_t i = 0; i < v.size(); i++)
            if (v[i]->hwnd == hwndAfter) {
                nPos = i + 1;
                break;
            }
    return bTopmost ? std::min(nPos, nFirstPlain) : std::max(nPos, nFirstPlain);
}

// Puts a top-level window in its new place on the stack, as SetWindowPos does: HWND_TOPMOST makes
// it and the windows it owns topmost; HWND_NOTOPMOST on a topmost window, HWND_BOTTOM or a place
// after a window that is not topmost makes its whole owner group non-topmost (HWND_NOTOPMOST on
// another window, the windows it owns). The windows it owns go with it, just above it, in their
// own order, and its owners follow it to just below it, each with those of its other owned windows
// that lay below the new place, so that an owned window stays above its owner. Without bOwners
// (SWP_NOOWNERZORDER) the window moves alone, still kept above its owner. Answers whether anything
// changed.
bool Restack(Window* w, HWND hwndAfter, bool bOwners)
{
    auto& v = S().pDesktop->children;
    const std::vector<Window*> before = v;
    bool bFlags = false;
    if (hwndAfter == HWND_TOPMOST) {
        bFlags = !(w->dwExStyle & WS_EX_TOPMOST);
        SetTopmostTree(w);
    } else if (hwndAfter == HWND_NOTOPMOST) {
        // A topmost window takes its whole owner group out of the topmost band; one that is not
        // takes the windows it owns. When nothing was topmost, it stays where it is.
        if (!(w->dwExStyle & WS_EX_TOPMOST) ? !ClearTopmostTree(w) : !ClearTopmostGroup(w))
            return false;
        bFlags = true;
    } else if ((w->dwExStyle & WS_EX_TOPMOST) && hwndAfter != HWND_TOP) {
        Window* a = hwndAfter == HWND_BOTTOM ? nullptr : GetQuiet(hwndAfter);
        if (hwndAfter == HWND_BOTTOM || (a && !(a->dwExStyle & WS_EX_TOPMOST)))
            bFlags = ClearTopmostGroup(w);
    }
    if (bFlags)
        SortBands(v);
    // The window and the owned windows of its band that move with it, in their order (none with
    // SWP_NOOWNERZORDER: the window moves alone).
    bool bTopmost = (w->dwExStyle & WS_EX_TOPMOST) != 0;
    std::vector<Window*> moving;
    for (Window* k : v)
        if (bOwners && OwnedBy(k, w) && !(k->dwExStyle & WS_EX_TOPMOST) == !bTopmost)
            moving.push_back(k);
    moving.push_back(w);
    auto isMoving = [&](const Window* k) { return std::find(moving.begin(), moving.end(), k) != moving.end(); };
    v.erase(std::remove_if(v.begin(), v.end(), isMoving), v.end());
    size_t nPos = StackPlace(v, w, hwndAfter, true);
    if (!bOwners && w->pOwner) {   // still above the owner
        auto it = std::find(v.begin(), v.end(), w->pOwner);
        if (it != v.end())
            nPos = std::min(nPos, (size_t)(it - v.begin()));
    }
    v.insert(v.begin() + (ptrdiff_t)nPos, moving.begin(), moving.end());
    if (bOwners) {
        size_t nBelow = nPos + moving.size();   // the first place below the window
        std::vector<Window*> pulled;
        int n = 0;
        for (Window* o = w->pOwner; o && o != w && n < kMaxOwnerDepth; o = o->pOwner, n++) {
            if (o->pParent != S().pDesktop || std::find(pulled.begin(), pulled.end(), o) != pulled.end())
                break;
            for (size_t i = nBelow; i < v.size(); i++)
                if (OwnedBy(v[i], o) && !isMoving(v[i]) &&
                    std::find(pulled.begin(), pulled.end(), v[i]) == pulled.end())
                    pulled.push_back(v[i]);
            pulled.push_back(o);
        }
        auto isPulled = [&](const Window* k) { return std::find(pulled.begin(), pulled.end(), k) != pulled.end(); };
        v.erase(std::remove_if(v.begin(), v.end(), isPulled), v.end());
        size_t nAt = (size_t)(std::find(v.begin(), v.end(), w) - v.begin()) + 1;
        v.insert(v.begin() + (ptrdiff_t)nAt, pulled.begin(), pulled.end());
    }
    SortBands(v);
    return bFlags || v != before;
}

// After a restack, the other top-level windows that a window lying above them before now lies
// below, where the two meet, have a part uncovered: they are repainted (w itself is by its move).
void InvalidateUncovered(const std::vector<Window*>& before, const Window* w)
{
    const auto& v = S().pDesktop->children;
    auto index = [](const std::vector<Window*>& list, const Window* k) {
        return (size_t)(std::find(list.begin(), list.end(), k) - list.begin());
    };
    std::vector<HWND> uncovered;
    for (size_t i = 0; i < v.size(); i++) {
        Window* k = v[i];
        if (k == w || !(k->dwStyle & WS_VISIBLE))
            continue;
        size_t nWas = index(before, k);
        RECT rcK = ScreenWindowRect(k), rcI;
        for (size_t j = 0; j < nWas && j < before.size(); j++) {
            Window* a = before[j];
            RECT rcA = ScreenWindowRect(a);
            if ((a->dwStyle & WS_VISIBLE) && index(v, a) > i && IntersectRect(&rcI, &rcK, &rcA)) {
                uncovered.push_back(k->hwnd);
                break;
            }
        }
    }
    for (HWND h : uncovered)
        InvalidateWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Top-level windows with WS_EX_TOPMOST stay above the others.
void LinkAt(Window* w, Window* pParent, HWND hwndAfter)
{
    auto& v = pParent->children;
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
    v.insert(v.begin() + (ptrdiff_t)StackPlace(v, w, hwndAfter, pParent == S().pDesktop), w);
    w->pParent = pParent;
}

// With the move that asks for it (SetWindowPos), WM_NCCALCSIZE carries the new and old window
// rectangles, the old client rectangle and the move itself (wParam TRUE), in the parent's client
// coordinates; at creation, only the window rectangle, on the screen. The client rectangle is
// taken as the window gives it, even turned inside out.
void RecalcClient(Window* w, const RECT* prcOld = nullptr, WINDOWPOS* pwp = nullptr)
{
    POINT ptParent = {0, 0};
    if (!pwp && w->pParent && w->pParent != S().pDesktop)
        ptParent = ClientOrigin(w->pParent);
    NCCALCSIZE_PARAMS ncp = {{Offset(w->rcWindow, ptParent.x, ptParent.y), prcOld ? *prcOld : w->rcWindow,
                              w->rcClient},
                             pwp};
    Send(w->hwnd, WM_NCCALCSIZE, pwp != nullptr, (LPARAM)&ncp);
    w->rcClient = Offset(ncp.rgrc[0], -ptParent.x, -ptParent.y);
}

// WS_EX_WINDOWEDGE follows the frame, whatever the caller asks: on with a modal frame, or with a
// dialog or sizing frame and no static edge; off otherwise.
DWORD WithWindowEdge(DWORD dwStyle, DWORD dwExStyle)
{
    if ((dwExStyle & WS_EX_DLGMODALFRAME) ||
        ((dwStyle & (WS_DLGFRAME | WS_THICKFRAME)) && !(dwExStyle & WS_EX_STATICEDGE)))
        return dwExStyle | WS_EX_WINDOWEDGE;
    return dwExStyle & ~WS_EX_WINDOWEDGE;
}

// The creation structure carries the styles asked for with the window edge settled; the window
// itself gets WS_CLIPSIBLINGS when top-level (but a child style one: the system's drop-down lists,
// which top-level windows clip all the same) and, when overlapped, a caption and the window edge.
void AdjustCreateStyles(DWORD& dwStyle, DWORD& dwExStyle, DWORD& dwCsExStyle, bool bChild)
{
    dwCsExStyle = dwExStyle = WithWindowEdge(dwStyle, dwExStyle);
    if (!bChild) {
        if ((dwStyle & (WS_POPUP | WS_CHILD)) != WS_CHILD)
            dwStyle |= WS_CLIPSIBLINGS;
        if (!(dwStyle & (WS_POPUP | WS_CHILD))) {
            dwStyle |= WS_CAPTION;
            dwExStyle |= WS_EX_WINDOWEDGE;
        }
    }
}

namespace {
void DestroyTree(HWND hwnd);
} // namespace

void SetError(DWORD dwError)
{
    g_dwLastError = dwError;
    SetLastError(dwError);
}

Window* GetQuiet(HWND hwnd)
{
    State& s = S();
    if (!hwnd)
        return nullptr;
    if (s.pDesktop && hwnd == s.pDesktop->hwnd)
        return s.pDesktop;
    auto it = s.windows.find(hwnd);
    return it == s.windows.end() ? nullptr : it->second.get();
}

Window* Get(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        SetError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

bool Alive(HWND hwnd) { return GetQuiet(hwnd) != nullptr; }

bool IsTopLevel(const Window* w) { return w->pParent == S().pDesktop; }

// A window given WS_CHILD is activated only if it keeps WS_POPUP too; inside another window, one
// without WS_CHILD (a popup put there by SetParent) is activated itself.
bool IsActivatable(const Window* w)
{
    return w && w->pParent && (w->dwStyle & (WS_CHILD | WS_POPUP)) != WS_CHILD;
}

bool IsChildStyle(const Window* w) { return (w->dwStyle & WS_CHILD) && w->pParent && w->pParent != S().pDesktop; }

POINT ClientOrigin(const Window* w)
{
    POINT pt = {w->rcClient.left, w->rcClient.top};
    for (const Window* p = w->pParent; p && p != S().pDesktop; p = p->pParent) {
        pt.x += p->rcClient.left;
        pt.y += p->rcClient.top;
    }
    return pt;
}

static POINT ParentOrigin(const Window* w)
{
    if (!w->pParent || w->pParent == S().pDesktop)
        return POINT{0, 0};
    return ClientOrigin(w->pParent);
}

RECT ScreenWindowRect(const Window* w)
{
    if (w == S().pDesktop)
        return RECT{0, 0, host::ScreenWidth(), host::ScreenHeight()};
    POINT pt = ParentOrigin(w);
    return Offset(w->rcWindow, pt.x, pt.y);
}

RECT ScreenClientRect(const Window* w)
{
    if (w == S().pDesktop)
        return RECT{0, 0, host::ScreenWidth(), host::ScreenHeight()};
    POINT pt = ParentOrigin(w);
    return Offset(w->rcClient, pt.x, pt.y);
}

bool IsVisibleUpward(const Window* w)
{
    for (; w && w != S().pDesktop; w = w->pParent)
        if (!(w->dwStyle & WS_VISIBLE) || w->bDead)
            return false;
    return w != nullptr;
}

Window* TopLevelOf(Window* w)
{
    while (w && w->pParent && w->pParent != S().pDesktop)
        w = w->pParent;
    return w == S().pDesktop ? nullptr : w;
}

// The owner a window made for p gets: the first window up from p that is no child window (one
// given a parent by SetParent without WS_CHILD counts), not necessarily the top-level one.
static Window* OwnerFrom(Window* p)
{
    while (p && (p->dwStyle & (WS_CHILD | WS_POPUP)) == WS_CHILD && p->pParent && p->pParent != S().pDesktop)
        p = p->pParent;
    return p;
}

// The same window is the one activated for w.
Window* ActivationRootOf(Window* w)
{
    w = OwnerFrom(w);
    return w == S().pDesktop ? nullptr : w;
}

bool IsDescendant(const Window* pAncestor, const Window* w)
{
    for (const Window* p = w ? w->pParent : nullptr; p; p = p->pParent)
        if (p == pAncestor)
            return true;
    return false;
}

bool PtInWindowShape(const Window* w, POINT pt)
{
    RECT rc = ScreenWindowRect(w);
    if (!PtInRect(&rc, pt))
        return false;
    return !w->hrgnWindow || PtInRegion(w->hrgnWindow, pt.x - rc.left, pt.y - rc.top);
}

// ---- non-client metrics -------------------------------------------------------------------------
RECT NcInsets(DWORD dwStyle, DWORD dwExStyle)
{
    RECT rc = {0, 0, 0, 0};
    // The outer edge: a dialog or sizing frame's window edge (2), or a static edge (1) in its
    // place unless the frame is a modal one; then the sizing border's pixel more, the line of
    // WS_BORDER or of a dialog frame, and a client edge.
    const bool bLine = (dwStyle & (WS_BORDER | WS_DLGFRAME)) || (dwExStyle & WS_EX_DLGMODALFRAME);
    int nBorder = (dwExStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE ? 1
                : ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_THICKFRAME | WS_DLGFRAME))) ? 2 : 0;
    nBorder += ((dwStyle & WS_THICKFRAME) ? 1 : 0) + (bLine ? 1 : 0) + ((dwExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
    rc.left = rc.top = rc.right = rc.bottom = nBorder;
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        rc.top += GetSystemMetrics((dwExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    if (dwStyle & WS_VSCROLL)
        rc.right += 17;
    if (dwStyle & WS_HSCROLL)
        rc.bottom += 17;
    return rc;
}

// What a window may be sized to before WM_GETMINMAXINFO has its say: maximized, its frame lies
// just outside its parent's client area (a caption counts as a dialog frame); a window with no
// border of its own may be tracked down to its frame alone.
MINMAXINFO DefaultMinMaxInfo(const Window* w)
{
    DWORD dwStyle = w->dwStyle;
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
        dwStyle &= ~WS_BORDER;
    RECT rc = {0, 0, host::ScreenWidth(), host::ScreenHeight()};
    if (w->pParent && w->pParent != S().pDesktop)
        rc = RECT{0, 0, w->pParent->rcClient.right - w->pParent->rcClient.left,
                  w->pParent->rcClient.bottom - w->pParent->rcClient.top};
    RECT in = NcInsets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), w->dwExStyle);
    MINMAXINFO mmi = {};
    mmi.ptMaxSize = POINT{rc.right + in.left + in.right, rc.bottom + in.top + in.bottom};
    mmi.ptMaxPosition = POINT{-in.left, -in.top};
    if (w->dwStyle & (WS_DLGFRAME | WS_BORDER))
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    else
        mmi.ptMinTrackSize = POINT{in.left * 2, in.top * 2};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return mmi;
}

// Minimizing a window hides the windows it owns, restoring it shows them again: each hears
// WM_SHOWWINDOW with SW_PARENTCLOSING or SW_PARENTOPENING, which DefWindowProc answers.
void ShowOwnedWindows(HWND hwndOwner, bool bShow)
{
    std::vector<HWND> owned;
    for (auto& p : S().windows) {
        const Window* k = p.second.get();
        if (k->pOwner && k->pOwner->hwnd == hwndOwner && !k->bDestroying &&
            (bShow ? k->bHiddenWithOwner : (k->dwStyle & WS_VISIBLE) != 0))
            owned.push_back(p.first);
    }
    for (HWND h : owned)
        if (Alive(h))
            Send(h, WM_SHOWWINDOW, bShow, bShow ? SW_PARENTOPENING : SW_PARENTCLOSING);
}

// Where a window goes when it is maximized: as large as WM_GETMINMAXINFO's default allows.
RECT MaximizedRect(const Window* w)
{
    MINMAXINFO mmi = DefaultMinMaxInfo(w);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Where a window goes when it is minimized. A top-level window that nothing owns leaves the screen,
// as its place is the taskbar's; an owned window takes the first free place along the bottom of
// the work area (the screen here), a child along the bottom of its parent's client area: from the
// left, a row above when the row is full.
RECT MinimizedRect(const Window* w)
{
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    if (w->pParent == S().pDesktop && !w->pOwner)
        return RECT{-32000, -32000, -32000 + cx, -32000 + cy};
    int nWidth = host::ScreenWidth(), nHeight = host::ScreenHeight();
    if (w->pParent != S().pDesktop) {
        nWidth = w->pParent->rcClient.right - w->pParent->rcClient.left;
        nHeight = w->pParent->rcClient.bottom - w->pParent->rcClient.top;
    }
    int nColumns = std::max(nWidth / cx, 1);
    for (size_t i = 0;; i++) {
        POINT pt = {(int)(i % nColumns) * cx, nHeight - (int)(i / nColumns + 1) * cy};
        bool bTaken = false;
        for (const Window* k : w->pParent->children)
            bTaken = bTaken || (k != w && k->bMinimized && (k->dwStyle & WS_VISIBLE) &&
                                k->rcWindow.left == pt.x && k->rcWindow.top == pt.y);
        if (!bTaken)
            return RECT{pt.x, pt.y, pt.x + cx, pt.y + cy};
    }
}

LRESULT DefNcCalcSize(HWND hwnd, LPARAM lParam)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !lParam)
        return 0;
    RECT* prc = (RECT*)lParam;   // rgrc[0] of NCCALCSIZE_PARAMS too
    RECT in = NcInsets(w->dwStyle & ~(WS_VSCROLL | WS_HSCROLL), w->dwExStyle);
    if (w->bMinimized) {
        prc->right = prc->left;
        prc->bottom = prc->top;
        return 0;
    }
    prc->left += in.left;
    prc->top += in.top;
    prc->right -= in.right;
    prc->bottom -= in.bottom;
    // A scroll bar takes its room only where there is enough: the full width for the vertical
    // one, more than the height for the horizontal one.
    if ((w->dwStyle & WS_VSCROLL) && prc->right - prc->left >= GetSystemMetrics(SM_CXVSCROLL))
        prc->right -= GetSystemMetrics(SM_CXVSCROLL);
    if ((w->dwStyle & WS_HSCROLL) && prc->bottom - prc->top > GetSystemMetrics(SM_CYHSCROLL))
        prc->bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame has an empty client area at the frame's inner corner.
    if (prc->right < prc->left)
        prc->right = prc->left;
    if (prc->bottom < prc->top)
        prc->bottom = prc->top;
    return 0;
}

LRESULT DefNcHitTest(HWND hwnd, LPARAM lParam)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return HTNOWHERE;
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT rcWin = ScreenWindowRect(w);
    if (!PtInRect(&rcWin, pt))
        return HTNOWHERE;
    RECT rcCli = ScreenClientRect(w);
    if (PtInRect(&rcCli, pt))
        return HTCLIENT;
    if ((w->dwStyle & WS_VSCROLL) && pt.x >= rcCli.right && pt.y >= rcCli.top && pt.y < rcCli.bottom)
        return HTVSCROLL;
    if ((w->dwStyle & WS_HSCROLL) && pt.y >= rcCli.bottom && pt.x >= rcCli.left && pt.x < rcCli.right)
        return HTHSCROLL;
    const int nFrame = NcInsets(w->dwStyle & ~(WS_VSCROLL | WS_HSCROLL), w->dwExStyle).left;   // each side's
    if ((w->dwStyle & WS_CAPTION) == WS_CAPTION && pt.y >= rcWin.top + nFrame && pt.y < rcCli.top)
        return (w->dwStyle & WS_SYSMENU) && pt.x >= rcWin.right - nFrame - 18 ? HTCLOSE : HTCAPTION;
    if (w->dwStyle & WS_THICKFRAME) {
        bool bL = pt.x < rcWin.left + nFrame, bR = pt.x >= rcWin.right - nFrame;
        bool bT = pt.y < rcWin.top + nFrame, bB = pt.y >= rcWin.bottom - nFrame;
        if (bT)
            return bL ? HTTOPLEFT : bR ? HTTOPRIGHT : HTTOP;
        if (bB)
            return bL ? HTBOTTOMLEFT : bR ? HTBOTTOMRIGHT : HTBOTTOM;
        if (bL)
            return HTLEFT;
        if (bR)
            return HTRIGHT;
    }
    return HTBORDER;
}

// ---- classes -------------------------------------------------------------------------------------
// A name "#n" (n decimal, 1 to 0xBFFF) stands for the integer atom n, as the dialog class's
// "#32770"; any other name gets a string atom.
static ATOM IntegerAtom(LPCSTR pszName)
{
    if (pszName[0] != '#' || !pszName[1])
        return 0;
    unsigned long n = 0;
    for (LPCSTR p = pszName + 1; *p; p++) {
        if (*p < '0' || *p > '9' || (n = n * 10 + (unsigned long)(*p - '0')) >= 0xC000)
            return 0;
    }
    return (ATOM)n;
}

static ATOM AddClass(const WNDCLASSEXA& wc)
{
    State& s = S();
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = Upper(wc.lpszClassName);
    if (s.classes.count(key)) {
        SetError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WndClass>();
    c->strName = wc.lpszClassName;
    c->atom = IntegerAtom(wc.lpszClassName);
    if (!c->atom)
        c->atom = s.nNextAtom++;
    c->style = wc.style;
    c->pfnProc = wc.lpfnWndProc;
    c->cbClsExtra = wc.cbClsExtra;
    c->cbWndExtra = wc.cbWndExtra;
    c->hInstance = wc.hInstance;
    c->hIcon = wc.hIcon;
    c->hIconSm = wc.hIconSm;
    c->hCursor = wc.hCursor;
    c->hbrBackground = wc.hbrBackground;
    if (wc.lpszMenuName && !IsAtom(wc.lpszMenuName))
        c->strMenuName = wc.lpszMenuName;
    c->extra.assign((size_t)wc.cbClsExtra, 0);
    ATOM atom = c->atom;
    s.classes[key] = std::move(c);
    return atom;
}

} // namespace wnd

using namespace wnd;

ATOM WINAPI RegisterClassA(const WNDCLASSA* pwc)
{
    if (!pwc) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = pwc->style;
    wc.lpfnWndProc = pwc->lpfnWndProc;
    wc.cbClsExtra = pwc->cbClsExtra;
    wc.cbWndExtra = pwc->cbWndExtra;
    wc.hInstance = pwc->hInstance;
    wc.hIcon = pwc->hIcon;
    wc.hCursor = pwc->hCursor;
    wc.hbrBackground = pwc->hbrBackground;
    wc.lpszMenuName = pwc->lpszMenuName;
    wc.lpszClassName = pwc->lpszClassName;
    return AddClass(wc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* pwc)
{
    if (!pwc || pwc->cbSize != sizeof(WNDCLASSEXA)) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddClass(*pwc);
}

BOOL WINAPI UnregisterClassA(LPCSTR pszClass, HINSTANCE)
{
    WndClass* c = FindClass(pszClass);
    if (!c) {
        SetError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->nWindows > 0) {
        SetError(1412 /* ERROR_CLASS_HAS_WINDOWS */);
        return FALSE;
    }
    S().classes.erase(Upper(c->strName.c_str()));
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE, LPCSTR pszClass, LPWNDCLASSEXA pwc)
{
    WndClass* c = FindClass(pszClass);
    if (!c || !pwc) {
        SetError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    pwc->style = c->style;
    pwc->lpfnWndProc = c->pfnProc;
    pwc->cbClsExtra = c->cbClsExtra;
    pwc->cbWndExtra = c->cbWndExtra;
    pwc->hInstance = c->hInstance;
    pwc->hIcon = c->hIcon;
    pwc->hIconSm = c->hIconSm;
    pwc->hCursor = c->hCursor;
    pwc->hbrBackground = c->hbrBackground;
    pwc->lpszMenuName = c->strMenuName.empty() ? nullptr : c->strMenuName.c_str();
    pwc->lpszClassName = c->strName.c_str();
    return c->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR pszClass, LPWNDCLASSA pwc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    if (!pwc || !GetClassInfoExA(hInstance, pszClass, &wc))
        return FALSE;
    pwc->style = wc.style;
    pwc->lpfnWndProc = wc.lpfnWndProc;
    pwc->cbClsExtra = wc.cbClsExtra;
    pwc->cbWndExtra = wc.cbWndExtra;
    pwc->hInstance = wc.hInstance;
    pwc->hIcon = wc.hIcon;
    pwc->hCursor = wc.hCursor;
    pwc->hbrBackground = wc.hbrBackground;
    pwc->lpszMenuName = wc.lpszMenuName;
    pwc->lpszClassName = wc.lpszClassName;
    return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR psz, int nMax)
{
    Window* w = Get(hwnd);
    if (!w || !psz || nMax <= 0)
        return 0;
    const std::string& name = w->pClass->strName;
    int n = std::min((int)name.size(), nMax - 1);
    std::memcpy(psz, name.data(), (size_t)n);
    psz[n] = 0;
    return n;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int nIndex)
{
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    WndClass* c = w->pClass;
    switch (nIndex) {
    case GCL_STYLE: return c->style;
    case GCL_WNDPROC: return (ULONG_PTR)c->pfnProc;
    case GCL_HBRBACKGROUND: return (ULONG_PTR)c->hbrBackground;
    case GCL_HCURSOR: return (ULONG_PTR)c->hCursor;
    case GCL_HICON: return (ULONG_PTR)c->hIcon;
    case GCL_HMODULE: return (ULONG_PTR)c->hInstance;
    case GCL_CBWNDEXTRA: return (ULONG_PTR)c->cbWndExtra;
    case GCL_CBCLSEXTRA: return (ULONG_PTR)c->cbClsExtra;
    case GCW_ATOM: return c->atom;
    default:
        if (nIndex >= 0 && nIndex + (int)sizeof(LONG) <= c->cbClsExtra) {
            LONG v;
            std::memcpy(&v, c->extra.data() + nIndex, sizeof(v));
            return (ULONG_PTR)(DWORD)v;
        }
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int nIndex, LONG_PTR nNew)
{
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    WndClass* c = w->pClass;
    ULONG_PTR old = GetClassLongPtrA(hwnd, nIndex);
    switch (nIndex) {
    case GCL_STYLE: c->style = (UINT)nNew; break;
    case GCL_WNDPROC: c->pfnProc = (WNDPROC)nNew; break;
    case GCL_HBRBACKGROUND: c->hbrBackground = (HBRUSH)nNew; break;
    case GCL_HCURSOR: c->hCursor = (HCURSOR)nNew; break;
    case GCL_HICON: c->hIcon = (HICON)nNew; break;
    default:
        if (nIndex >= 0 && nIndex + (int)sizeof(LONG) <= c->cbClsExtra) {
            LONG v = (LONG)nNew;
            std::memcpy(c->extra.data() + nIndex, &v, sizeof(v));
            break;
        }
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

DWORD WINAPI GetClassLongA(HWND hwnd, int nIndex) { return (DWORD)GetClassLongPtrA(hwnd, nIndex); }
DWORD WINAPI SetClassLongA(HWND hwnd, int nIndex, LONG nNew) { return (DWORD)SetClassLongPtrA(hwnd, nIndex, nNew); }

// ---- creation and destruction --------------------------------------------------------------------
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR pszClass, LPCSTR pszName, DWORD dwStyle, int x, int y,
                            int cx, int cy, HWND hwndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID pParam)
{
    State& s = S();
    WndClass* c = FindClass(pszClass);
    if (!c) {
        SetError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* pParent = nullptr;
    Window* pOwner = nullptr;
    // WS_CHILD with WS_POPUP makes an owned top-level window, not a child.
    bool bChildStyle = (dwStyle & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    if (hwndParent && hwndParent != HWND_MESSAGE) {
        Window* p = Get(hwndParent);
        if (!p)
            return nullptr;
        if (bChildStyle && p->bFreeing) {   // it would outlive the window it is inside
            SetError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (bChildStyle)
            pParent = p;
        else
            pOwner = p == s.pDesktop ? nullptr : OwnerFrom(p);
    } else if (bChildStyle) {
        SetError(1406 /* ERROR_TLW_WITH_WSCHILD */);
        return nullptr;
    }
    // A window that is no child takes hMenu as its menu: it must be one.
    if (!bChildStyle && hMenu && !IsMenu(hMenu)) {
        SetError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    if (!pParent)
        pParent = s.pDesktop;
    bool bChild = pParent != s.pDesktop;
    bool bOverlapped = !(dwStyle & (WS_CHILD | WS_POPUP));
    if (bOverlapped) {
        if (x == CW_USEDEFAULT) {
            x = 0;
            y = 0;
        }
        if (cx == CW_USEDEFAULT) {
            cx = host::ScreenWidth() * 3 / 4;
            cy = host::ScreenHeight() * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    DWORD dwVisible = dwStyle & WS_VISIBLE;
    dwStyle &= ~WS_VISIBLE;
    DWORD dwCsStyle = dwStyle | dwVisible, dwCsExStyle = 0;
    AdjustCreateStyles(dwStyle, dwExStyle, dwCsExStyle, bChild);

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->hwnd = (HWND)s.nNextHandle;
    s.nNextHandle += 4;
    w->pClass = c;
    w->pfnProc = c->pfnProc;
    // The CBT hook sees the styles as asked for; the window manager's own bits come after it.
    w->dwStyle = dwCsStyle & ~WS_VISIBLE;
    w->dwExStyle = dwCsExStyle;
    w->pOwner = pOwner;
    if (pOwner && (pOwner->dwExStyle & WS_EX_TOPMOST))
        dwExStyle |= WS_EX_TOPMOST;   // a topmost window's owned windows stay above it
    w->nId = (LONG_PTR)hMenu;
    w->hInstance = hInstance;
    w->extra.assign((size_t)c->cbWndExtra, 0);
    w->strText = pszName && !IsAtom(pszName) ? pszName : "";
    // Empty until WM_GETMINMAXINFO has bounded the size; the client area until WM_NCCALCSIZE.
    w->rcWindow = RECT{0, 0, 0, 0};
    w->rcClient = RECT{0, 0, 0, 0};
    c->nWindows++;
    HWND hwnd = w->hwnd;
    s.windows[hwnd] = std::move(owned);
    // The window knows its parent at once, but takes its place among the siblings only after the
    // CBT hook has seen it, as on Windows.
    w->pParent = pParent;

    CREATESTRUCTA cs = {};
    cs.lpCreateParams = pParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hwndParent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = (LONG)dwCsStyle;
    cs.lpszName = pszName;
    cs.lpszClass = pszClass;
    cs.dwExStyle = dwCsExStyle;

    CBT_CREATEWNDA cbt = {&cs, HWND_TOP};
    if (CallHooks(WH_CBT, HCBT_CREATEWND, (WPARAM)hwnd, (LPARAM)&cbt)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Alive(hwnd))
        return nullptr;
    w->dwStyle = dwStyle;
    w->dwExStyle = dwExStyle;
    // New children go last, so sibling order is creation order (the dialog tab and group order).
    LinkAt(w, pParent, bChild ? HWND_BOTTOM : HWND_TOP);
    if (bOverlapped || (dwStyle & WS_THICKFRAME)) {
        MINMAXINFO mmi = DefaultMinMaxInfo(w);
        Send(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        cx = std::max(std::min(cx, (int)mmi.ptMaxTrackSize.x), (int)mmi.ptMinTrackSize.x);
        cy = std::max(std::min(cy, (int)mmi.ptMaxTrackSize.y), (int)mmi.ptMinTrackSize.y);
    }
    if (!Alive(hwnd))
        return nullptr;
    // A negative size makes an empty window (the creation structure keeps it as asked); the far
    // edges stop at the largest coordinate rather than wrap.
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    w->rcWindow = RECT{x, y, x > INT_MAX - cx ? INT_MAX : x + cx, y > INT_MAX - cy ? INT_MAX : y + cy};
    w->rcClient = RECT{x, y, x, y};
    if (!Send(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Alive(hwnd))
        return nullptr;
    RecalcClient(w);
    if (Send(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Alive(hwnd))
        return nullptr;
    RECT rcCli = w->rcClient;
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcCli.right - rcCli.left, rcCli.bottom - rcCli.top));
    if (Alive(hwnd))
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
    if (!Alive(hwnd))
        return nullptr;
    // Made minimized or maximized, it takes that state at once, shown or not; the move puts it
    // first among its siblings.
    if (dwStyle & (WS_MINIMIZE | WS_MAXIMIZE)) {
        bool bMin = (dwStyle & WS_MINIMIZE) != 0;
        w->dwStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        bool bStopped = CallHooks(WH_CBT, HCBT_MINMAX, (WPARAM)hwnd, bMin ? SW_MINIMIZE : SW_MAXIMIZE);
        if (!Alive(hwnd))
            return nullptr;
        if (!bStopped) {
            w->rcRestore = w->rcWindow;
            w->bMinimized = bMin;
            w->bMaximized = w->bRestoreToMax = !bMin;
            w->dwStyle |= bMin ? WS_MINIMIZE : WS_MAXIMIZE;
            RECT rc = bMin ? MinimizedRect(w) : MaximizedRect(w);
            if (bMin)
                w->ptMin = POINT{rc.left, rc.top};
            SetWindowPosInternal(hwnd, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                 SWP_NOACTIVATE | SWP_FRAMECHANGED);
            if (!Alive(hwnd))
                return nullptr;
        }
    }
    if (bChild && !(dwExStyle & WS_EX_NOPARENTNOTIFY))
        Send(pParent->hwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)(UINT_PTR)hMenu), (LPARAM)hwnd);
    if (!Alive(hwnd))
        return nullptr;
    if (dwVisible) {
        if (dwStyle & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (dwStyle & WS_MINIMIZE)
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return Alive(hwnd) ? hwnd : nullptr;
}

namespace wnd {
namespace {

void SendDestroy(HWND hwnd)
{
    Send(hwnd, WM_DESTROY, 0, 0);
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids;
    for (Window* k : w->children)
        kids.push_back(k->hwnd);
    for (HWND k : kids)
        if (Window* pk = GetQuiet(k)) {
            pk->bDestroying = true;
            SendDestroy(k);
        }
}

void FreeWindow(HWND hwnd)
{
    State& s = S();
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    w->bFreeing = true;
    std::vector<HWND> kids;
    for (Window* k : w->children)
        kids.push_back(k->hwnd);
    for (HWND k : kids)
        FreeWindow(k);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    w = GetQuiet(hwnd);
    if (!w)
        return;
    // A window that is no child goes with its menu (an id set through GWL_ID is no menu).
    if ((w->dwStyle & (WS_CHILD | WS_POPUP)) != WS_CHILD && w->nId) {
        DWORD dwError = GetLastError();
        if (IsMenu((HMENU)w->nId))
            DestroyMenu((HMENU)w->nId);
        else
            SetLastError(dwError);
    }
    clip::WindowDestroyed(hwnd);
    KillWindowTimers(hwnd);
    PurgeMessages(hwnd);
    for (auto& p : s.windows)
        if (p.second->pOwner == w)
            p.second->pOwner = nullptr;
    Unlink(w);
    if (w->hrgnWindow)
        DeleteObject(w->hrgnWindow);
    DropVisibleCache(w);
    DropUpdate(w);
    w->pClass->nWindows--;
    w->bDead = true;
    auto it = s.windows.find(hwnd);
    s.dead.push_back(std::move(it->second));
    s.windows.erase(it);
}

void DestroyTree(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    bool bChild = !IsTopLevel(w);
    w->bDestroying = true;
    // The owned top-level windows of a top-level window go first; an owned window put inside
    // another, or owned by a window inside another, stays.
    std::vector<HWND> owned;
    for (auto& p : S().windows)
        if (!bChild && p.second->pOwner == w && !p.second->bDestroying && IsTopLevel(p.second.get()))
            owned.push_back(p.first);
    for (HWND h : owned)
        DestroyWindow(h);
    if (!Alive(hwnd))
        return;
    if (bChild && !(w->dwExStyle & WS_EX_NOPARENTNOTIFY))
        Send(w->pParent->hwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->nId), (LPARAM)hwnd);
    if (!Alive(hwnd))
        return;
    if (w->dwStyle & WS_VISIBLE) {
        g_bHidePassesActivation = true;
        SetWindowPosInternal(hwnd, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    OnWindowHiddenOrGone(hwnd, true);
    if (!Alive(hwnd))
        return;
    SendDestroy(hwnd);
    FreeWindow(hwnd);
}

} // namespace
} // namespace wnd

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w || w == S().pDesktop) {
        if (w)
            SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->bDestroying)
        return TRUE;
    if (CallHooks(WH_CBT, HCBT_DESTROYWND, (WPARAM)hwnd, 0))   // the CBT hook may keep it
        return FALSE;
    DestroyTree(hwnd);
    return TRUE;
}
