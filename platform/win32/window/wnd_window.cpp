// Window classes and the window tree: creation, destruction, relations, styles, geometry, showing.
#include "wnd_state.h"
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

namespace {

DWORD g_dwLastError = 0;

// Set by ShowWindow and DestroyWindow for the hiding they do: only their hiding passes the
// activation and the focus on; SetWindowPos(SWP_HIDEWINDOW) of its own leaves both where they are.
bool g_bHidePassesActivation = false;

// The flag WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED carry when ShowWindow changes the state
// (minimised, maximised, normal) as well as the place.
const UINT kSwpStateChanged = 0x8000;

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
static RECT NcInsets(DWORD dwStyle, DWORD dwExStyle)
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
static MINMAXINFO DefaultMinMaxInfo(const Window* w)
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
static void ShowOwnedWindows(HWND hwndOwner, bool bShow)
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
static RECT MaximizedRect(const Window* w)
{
    MINMAXINFO mmi = DefaultMinMaxInfo(w);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Where a window goes when it is minimized. A top-level window that nothing owns leaves the screen,
// as its place is the taskbar's; an owned window takes the first free place along the bottom of
// the work area (the screen here), a child along the bottom of its parent's client area: from the
// left, a row above when the row is full.
static RECT MinimizedRect(const Window* w)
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

BOOL WINAPI IsWindow(HWND hwnd) { return GetQuiet(hwnd) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    return w && IsVisibleUpward(w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    return w && !(w->dwStyle & WS_DISABLED);
}

BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd)
{
    Window* p = GetQuiet(hwndParent);
    Window* w = GetQuiet(hwnd);
    if (!p || !w)
        return FALSE;
    for (Window* q = w; q && IsChildStyle(q); q = q->pParent)
        if (q->pParent == p)
            return TRUE;
    return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    return w && w->bMinimized;
}

BOOL WINAPI IsZoomed(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    return w && w->bMaximized;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL bEnable)
{
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    BOOL bWasDisabled = (w->dwStyle & WS_DISABLED) != 0;
    if (bEnable && bWasDisabled) {
        w->dwStyle &= ~WS_DISABLED;
        Send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !bWasDisabled) {
        Send(hwnd, WM_CANCELMODE, 0, 0);
        if (!Alive(hwnd))
            return FALSE;
        w->dwStyle |= WS_DISABLED;
        // Only the window's own focus goes: a focused child keeps it, so that a dialog made
        // inactive by a modal box still finds it to save.
        if (GetFocus() == hwnd)
            SetFocus(nullptr);
        // The capture went with WM_CANCELMODE's default handling, or stays where the window
        // answered that message itself, as on Windows.
        if (Alive(hwnd))
            Send(hwnd, WM_ENABLE, FALSE, 0);
    } else if (!bEnable)   // disabled already: its modes are cancelled all the same
        Send(hwnd, WM_CANCELMODE, 0, 0);
    return bWasDisabled;
}

// ---- relations -----------------------------------------------------------------------------------
HWND WINAPI GetParent(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w || w == S().pDesktop)
        return nullptr;
    // A popup answers its owner, even with WS_CHILD too; a child its parent (the desktop for a
    // child of the desktop); any other window none.
    if (w->dwStyle & WS_POPUP)
        return w->pOwner ? w->pOwner->hwnd : nullptr;
    if (w->dwStyle & WS_CHILD)
        return w->pParent->hwnd;
    return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT uFlags)
{
    Window* w = Get(hwnd);
    if (!w || w == S().pDesktop)
        return nullptr;
    switch (uFlags) {
    case GA_PARENT:
        return w->pParent ? w->pParent->hwnd : nullptr;
    case GA_ROOT:
        return TopLevelOf(w)->hwnd;
    case GA_ROOTOWNER: {
        // Up the chain GetParent answers: parents of child windows, owners of popups.
        HWND r = hwnd;
        for (size_t n = 0; n <= S().windows.size(); n++) {
            HWND up = GetParent(r);
            if (!up)
                break;
            r = up;
        }
        return r;
    }
    default:
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI SetParent(HWND hwnd, HWND hwndNewParent)
{
    State& s = S();
    Window* w = Get(hwnd);
    if (!w || w == s.pDesktop)
        return nullptr;
    Window* pNew = hwndNewParent ? Get(hwndNewParent) : s.pDesktop;
    if (!pNew)
        return nullptr;
    // Never inside itself, nor inside a popup owned by it or by a window it is inside; a window
    // on its way out neither moves nor takes another in.
    bool bOwnsNew = pNew->pOwner && (pNew->pOwner == w || IsDescendant(pNew->pOwner, w));
    if (pNew == w || IsDescendant(w, pNew) || bOwnsNew || w->bFreeing || pNew->bFreeing) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Window* pOld = w->pParent;
    HWND hwndOld = pOld ? pOld->hwnd : nullptr;
    bool bVisible = (w->dwStyle & WS_VISIBLE) != 0;
    if (bVisible)
        ShowWindow(hwnd, SW_HIDE);
    w = GetQuiet(hwnd);
    if (!w)
        return nullptr;
    // The window keeps its coordinates, now relative to the new parent, as on Windows: a program
    // places it there itself.
    Unlink(w);
    w->pParent = pNew;
    LinkAt(w, pNew, HWND_TOP);
    // Put in its new place by SetWindowPos, a window that is no child is activated, shown or not.
    if (IsActivatable(w) && !(w->dwStyle & WS_DISABLED)) {
        ActivateWindow(hwnd, WA_ACTIVE);
        if (!Alive(hwnd))
            return hwndOld;
    }
    if (bVisible)
        ShowWindow(hwnd, SW_SHOWNA);
    return hwndOld;
}

HWND WINAPI GetWindow(HWND hwnd, UINT uCmd)
{
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->hwnd;
    if (uCmd == GW_OWNER)
        return w->pOwner ? w->pOwner->hwnd : nullptr;
    if (uCmd == GW_ENABLEDPOPUP)
        return nullptr;
    if (!w->pParent)
        return nullptr;
    auto& v = w->pParent->children;
    auto it = std::find(v.begin(), v.end(), w);
    bool bPlaced = it != v.end();   // not yet while the CBT hook sees its creation
    switch (uCmd) {
    case GW_HWNDFIRST: return v.empty() ? nullptr : v.front()->hwnd;
    case GW_HWNDLAST: return v.empty() ? nullptr : v.back()->hwnd;
    case GW_HWNDNEXT: return bPlaced && it + 1 < v.end() ? (*(it + 1))->hwnd : nullptr;
    case GW_HWNDPREV: return bPlaced && it > v.begin() ? (*(it - 1))->hwnd : nullptr;
    default:
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd)
{
    Window* w = hwnd ? Get(hwnd) : S().pDesktop;
    if (!w || w->children.empty())
        return nullptr;
    return w->children.front()->hwnd;
}

HWND WINAPI GetDesktopWindow() { return S().pDesktop->hwnd; }

HWND WINAPI GetDlgItem(HWND hDlg, int nID)
{
    Window* w = Get(hDlg);
    if (!w)
        return nullptr;
    for (Window* k : w->children)
        if ((int)k->nId == nID)
            return k->hwnd;
    SetError(1421 /* ERROR_CONTROL_ID_NOT_FOUND */);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w || !(w->dwStyle & WS_CHILD))
        return 0;
    return (int)w->nId;
}

static BOOL EnumList(const std::vector<HWND>& v, WNDENUMPROC pfn, LPARAM lParam)
{
    for (HWND h : v)
        if (IsWindow(h) && !pfn(h, lParam))
            return FALSE;
    return TRUE;
}

static void CollectDescendants(Window* w, std::vector<HWND>& v)
{
    for (Window* k : w->children) {
        v.push_back(k->hwnd);
        CollectDescendants(k, v);
    }
}

BOOL WINAPI EnumChildWindows(HWND hwndParent, WNDENUMPROC pfn, LPARAM lParam)
{
    Window* w = hwndParent ? Get(hwndParent) : S().pDesktop;
    if (!w || !pfn)
        return FALSE;
    std::vector<HWND> v;
    CollectDescendants(w, v);
    return !v.empty() && EnumList(v, pfn, lParam);   // a window with no child answers FALSE
}

BOOL WINAPI EnumWindows(WNDENUMPROC pfn, LPARAM lParam)
{
    std::vector<HWND> v;
    for (Window* k : S().pDesktop->children)
        v.push_back(k->hwnd);
    return pfn ? EnumList(v, pfn, lParam) : FALSE;
}

HWND WINAPI FindWindowA(LPCSTR pszClass, LPCSTR pszName)
{
    for (Window* k : S().pDesktop->children) {
        if (pszClass && (IsAtom(pszClass) ? k->pClass->atom != (ATOM)(uintptr_t)pszClass
                                          : Upper(pszClass) != Upper(k->pClass->strName.c_str())))
            continue;
        if (pszName && k->strText != pszName)
            continue;
        return k->hwnd;
    }
    return nullptr;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD pdwProcessId)
{
    if (!Get(hwnd))
        return 0;
    if (pdwProcessId)
        *pdwProcessId = GetCurrentProcessId();
    return GetCurrentThreadId();
}

// ---- window longs, text, properties --------------------------------------------------------------
LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int nIndex)
{
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWL_WNDPROC:
        // The desktop's procedure is not the process's to call or replace.
        if (w == S().pDesktop) {
            SetError(ERROR_ACCESS_DENIED);
            return 0;
        }
        return (LONG_PTR)w->pfnProc;
    case GWL_HINSTANCE: return (LONG_PTR)w->hInstance;
    case GWL_HWNDPARENT:   // the parent of a window inside another, else the owner
        if (w->pParent && w->pParent != S().pDesktop)
            return (LONG_PTR)w->pParent->hwnd;
        return w->pOwner ? (LONG_PTR)w->pOwner->hwnd : 0;
    // The styles are 32-bit flags, widened without their sign as a 64-bit Windows gives them.
    case GWL_STYLE: return (LONG_PTR)w->dwStyle;
    case GWL_EXSTYLE: return (LONG_PTR)w->dwExStyle;
    case GWL_USERDATA: return w->nUserData;
    case GWL_ID: return w->nId;
    default:
        if (nIndex >= 0 && nIndex + (int)sizeof(LONG_PTR) <= (int)w->extra.size()) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + nIndex, sizeof(v));
            return v;
        }
        if (nIndex >= 0 && nIndex + (int)sizeof(LONG) <= (int)w->extra.size()) {
            LONG v;
            std::memcpy(&v, w->extra.data() + nIndex, sizeof(v));
            return v;
        }
        SetError(1413 /* ERROR_INVALID_INDEX */);
        return 0;
    }
}

static void ChangeStyle(HWND hwnd, int nIndex, DWORD dwNew)
{
    Window* w = GetQuiet(hwnd);
    STYLESTRUCT ss = {nIndex == GWL_STYLE ? w->dwStyle : w->dwExStyle, dwNew};
    Send(hwnd, WM_STYLECHANGING, (WPARAM)nIndex, (LPARAM)&ss);
    w = GetQuiet(hwnd);
    if (!w)
        return;
    DWORD dwOld = ss.styleOld;
    if (nIndex == GWL_STYLE) {
        // A top-level window keeps WS_CLIPSIBLINGS and a minimized one WS_MINIMIZE; WM_STYLECHANGED
        // tells the style the window got.
        if (IsTopLevel(w))
            ss.styleNew |= WS_CLIPSIBLINGS;
        if (dwOld & WS_MINIMIZE)
            ss.styleNew |= WS_MINIMIZE;
        // Visibility follows the bit without any message, as on Windows; a WS_DISABLED set here
        // disables input without WM_ENABLE.
        w->dwStyle = ss.styleNew;
        w->dwExStyle = WithWindowEdge(w->dwStyle, w->dwExStyle);
        if (dwOld != ss.styleNew)   // the frame may look otherwise: it is painted with the next update
            w->bNcPaint = true;
        if ((dwOld ^ ss.styleNew) & WS_VISIBLE) {
            MarkScreenChanged();
            FollowHeldDCs();
        }
        if ((ss.styleNew & WS_DISABLED) && !(dwOld & WS_DISABLED) && S().hwndCapture == hwnd)
            S().hwndCapture = nullptr;
    } else {
        w->dwExStyle = ss.styleNew = WithWindowEdge(w->dwStyle, ss.styleNew);
        if ((dwOld ^ ss.styleNew) & WS_EX_LAYERED)
            FollowHeldDCs();
    }
    Send(hwnd, WM_STYLECHANGED, (WPARAM)nIndex, (LPARAM)&ss);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int nIndex, LONG_PTR nNew)
{
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    if (w == S().pDesktop) {
        SetError(ERROR_ACCESS_DENIED);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrA(hwnd, nIndex);
    switch (nIndex) {
    case GWL_WNDPROC:
        // A null procedure is not taken: the window keeps the one it has.
        if (nNew)
            w->pfnProc = (WNDPROC)nNew;
        break;
    case GWL_HINSTANCE: w->hInstance = (HINSTANCE)nNew; break;
    case GWL_HWNDPARENT: {
        // A window inside another moves to the new parent; a top-level window is owned by the
        // window given, even one inside another (never by itself, nor by the desktop).
        if (!IsTopLevel(w))
            return SetParent(hwnd, (HWND)nNew) ? old : 0;
        Window* p = GetQuiet((HWND)nNew);
        w->pOwner = p && p != S().pDesktop && p != w ? p : nullptr;
        break;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE:
        ChangeStyle(hwnd, nIndex, (DWORD)nNew);
        break;
    case GWL_USERDATA: w->nUserData = nNew; break;
    case GWL_ID: w->nId = nNew; break;
    default:
        if (nIndex >= 0 && nIndex + (int)sizeof(LONG_PTR) <= (int)w->extra.size())
            std::memcpy(w->extra.data() + nIndex, &nNew, sizeof(nNew));
        else if (nIndex >= 0 && nIndex + (int)sizeof(LONG) <= (int)w->extra.size()) {
            LONG v = (LONG)nNew;
            std::memcpy(w->extra.data() + nIndex, &v, sizeof(v));
        } else {
            SetError(1413 /* ERROR_INVALID_INDEX */);
            return 0;
        }
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int nIndex) { return (LONG)GetWindowLongPtrA(hwnd, nIndex); }
LONG WINAPI SetWindowLongA(HWND hwnd, int nIndex, LONG nNew)
{
    // Styles are DWORDs: do not sign-extend them into the 64-bit call.
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
        return (LONG)SetWindowLongPtrA(hwnd, nIndex, (LONG_PTR)(DWORD)nNew);
    return (LONG)SetWindowLongPtrA(hwnd, nIndex, nNew);
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR psz, int nMax)
{
    if (!Get(hwnd) || !psz || nMax <= 0)
        return 0;
    psz[0] = 0;
    return (int)Send(hwnd, WM_GETTEXT, (WPARAM)nMax, (LPARAM)psz);
}

int WINAPI GetWindowTextLengthA(HWND hwnd)
{
    if (!Get(hwnd))
        return 0;
    return (int)Send(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR psz)
{
    if (!Get(hwnd))
        return FALSE;
    // Only a negative answer is a failure (a list box's LB_ERRSPACE, a combo box's CB_ERR): a
    // dialog whose procedure takes WM_SETTEXT answers the 0 of DWLP_MSGRESULT, and Windows calls
    // that a success.
    return Send(hwnd, WM_SETTEXT, 0, (LPARAM)psz) >= 0;
}

namespace wnd {
LRESULT DefText(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = GetQuiet(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_SETTEXT:
        if (lParam && IS_INTRESOURCE(lParam))   // a number where the text belongs: refused, as on Windows
            return FALSE;
        w->strText = lParam ? (LPCSTR)lParam : "";
        if ((w->dwStyle & WS_CAPTION) == WS_CAPTION)
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return TRUE;
    case WM_GETTEXT: {
        int nMax = (int)wParam;
        if (nMax <= 0 || !lParam)
            return 0;
        int n = std::min((int)w->strText.size(), nMax - 1);
        std::memcpy((char*)lParam, w->strText.data(), (size_t)n);
        ((char*)lParam)[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)w->strText.size();
    }
    return 0;
}
} // namespace wnd

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR psz, HANDLE h)
{
    Window* w = Get(hwnd);
    if (!w || !psz)
        return FALSE;
    w->props[IsAtom(psz) ? "#" + std::to_string((uintptr_t)psz) : Upper(psz)] = h;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR psz)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !psz)
        return nullptr;
    auto it = w->props.find(IsAtom(psz) ? "#" + std::to_string((uintptr_t)psz) : Upper(psz));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR psz)
{
    Window* w = GetQuiet(hwnd);
    if (!w || !psz)
        return nullptr;
    auto it = w->props.find(IsAtom(psz) ? "#" + std::to_string((uintptr_t)psz) : Upper(psz));
    if (it == w->props.end())
        return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

BOOL WINAPI SetWindowContextHelpId(HWND hwnd, DWORD dwId)
{
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    w->dwHelpId = dwId;
    return TRUE;
}

DWORD WINAPI GetWindowContextHelpId(HWND hwnd)
{
    Window* w = GetQuiet(hwnd);
    return w ? w->dwHelpId : 0;
}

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
