// The window tree: relations and the queries on a window, its longs, text and properties.
#include "wnd_window.h"

#include <algorithm>
#include <cstring>

using namespace wnd;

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
