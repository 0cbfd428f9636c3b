// Input: raw events from the host become mouse and key messages when retrieved (hit test, capture,
// focus, hooks, double clicks), and the key state follows the messages. Focus, activation,
// capture, cursors and the caret.
#include "controls/ctl_common.h"
#include "wnd_state.h"
#include <windowsx.h>

#include <host_input.h>

#include <algorithm>
#include <cstdlib>

namespace wnd {

LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam);
void    DrawCaret(const Caret& caret);   // wnd_paint.cpp: inverts the caret's pixels

namespace {

// A raw event with the state of the buttons and keys right after it.
struct Pending {
    host::InputEvent e;
    DWORD dwTime = 0;
    WORD  wMouseKeys = 0;     // MK_* after the event
    bool  bAlt = false, bCtrl = false;
    bool  bWasDown = false;   // key events: the key was down before
};

std::deque<Pending> g_input;

UINT ButtonVk(int nButton)
{
    static const UINT kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
    return kVk[nButton >= 0 && nButton < 5 ? nButton : 0];
}

WORD MouseKeys(const BYTE* state)
{
    WORD w = 0;
    if (state[VK_LBUTTON] & 0x80) w |= MK_LBUTTON;
    if (state[VK_RBUTTON] & 0x80) w |= MK_RBUTTON;
    if (state[VK_MBUTTON] & 0x80) w |= MK_MBUTTON;
    if (state[VK_XBUTTON1] & 0x80) w |= MK_XBUTTON1;
    if (state[VK_XBUTTON2] & 0x80) w |= MK_XBUTTON2;
    if (state[VK_SHIFT] & 0x80) w |= MK_SHIFT;
    if (state[VK_CONTROL] & 0x80) w |= MK_CONTROL;
    return w;
}

void SetKey(BYTE* state, UINT vk, bool bDown)
{
    vk &= 0xFF;
    if (bDown)
        state[vk] = (BYTE)(((state[vk] & 0x80) ? state[vk] : state[vk] ^ 0x01) | 0x80);
    else
        state[vk] &= 0x01;
    UINT generic = 0;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
    if (generic)
        state[generic] = (BYTE)((state[generic] & 0x01) | (bDown ? 0x80 : 0));
}

void ApplyToState(BYTE* state, const host::InputEvent& e)
{
    switch (e.type) {
    case host::InputType::MouseDown: SetKey(state, ButtonVk(e.nButton), true); break;
    case host::InputType::MouseUp: SetKey(state, ButtonVk(e.nButton), false); break;
    case host::InputType::KeyDown: SetKey(state, e.vk, true); break;
    case host::InputType::KeyUp: SetKey(state, e.vk, false); break;
    default: break;
    }
}

bool IsExtendedKey(UINT vk)
{
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE ||
           vk == VK_RCONTROL || vk == VK_RMENU || vk == VK_NUMLOCK;
}

// The window under a screen point and its hit-test code, as hardware input sees it. A disabled
// window (a top-level one behind a modal box) is HTERROR without being asked.
HWND HitWindow(POINT pt, LRESULT& ht)
{
    HWND hwnd = WindowFromPoint(pt);
    Window* w = GetQuiet(hwnd);
    if (w && (w->dwStyle & WS_DISABLED)) {
        ht = HTERROR;
        return hwnd;
    }
    ht = hwnd ? SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) : HTNOWHERE;
    if (ht == HTTRANSPARENT)
        ht = HTCLIENT;
    return hwnd;
}

bool IsDoubleClick(const Pending& p, HWND hwnd, UINT msg)
{
    State& s = S();
    Window* w = GetQuiet(hwnd);
    if (!w || !(w->pClass->style & CS_DBLCLKS) || s.bLastWasDouble)
        return false;
    return s.uLastDownMsg == msg && s.hwndLastDown == hwnd && p.dwTime - s.dwLastDownTime <= s.uDoubleClickTime &&
           std::abs(p.e.x - s.ptLastDown.x) <= 2 && std::abs(p.e.y - s.ptLastDown.y) <= 2;
}

// Turns the oldest raw event into its message without side effects; false when no window gets it
// (a mouse event over a disabled window then leaves that window in m.hwnd, the client message in
// m.message and HTERROR in ht).
bool Convert(const Pending& p, MSG& m, LRESULT& ht)
{
    State& s = S();
    const host::InputEvent& e = p.e;
    m = MSG{};
    m.time = p.dwTime;
    m.pt = POINT{e.x, e.y};
    ht = HTCLIENT;
    if (e.type == host::InputType::KeyDown || e.type == host::InputType::KeyUp) {
        m.pt = s.ptCursor;
        HWND hwnd = s.hwndFocus;
        bool bSys = (p.bAlt && !p.bCtrl) || e.vk == VK_F10;
        if (!hwnd) {
            hwnd = s.hwndActive;
            bSys = true;
        }
        if (!hwnd)
            return false;
        // A window disabled through its style keeps the focus but gets no keys.
        Window* w = GetQuiet(hwnd);
        if (!w || (w->dwStyle & WS_DISABLED))
            return false;
        bool bDown = e.type == host::InputType::KeyDown;
        m.hwnd = hwnd;
        m.message = bDown ? (bSys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSys ? WM_SYSKEYUP : WM_KEYUP);
        m.wParam = e.vk;
        DWORD dw = 1 | (MapVirtualKeyA(e.vk, MAPVK_VK_TO_VSC) << 16);
        if (IsExtendedKey(e.vk)) dw |= 1u << 24;
        if (p.bAlt) dw |= 1u << 29;
        if (p.bWasDown || !bDown) dw |= 1u << 30;
        if (!bDown) dw |= 1u << 31;
        m.lParam = (LPARAM)(LONG)dw;
        return true;
    }
    POINT pt = {e.x, e.y};
    if (e.type == host::InputType::Wheel) {
        HWND hwnd = s.hwndFocus ? s.hwndFocus : s.hwndActive;
        if (!hwnd)
            return false;
        m.hwnd = hwnd;
        m.message = WM_MOUSEWHEEL;
        m.wParam = MAKEWPARAM(p.wMouseKeys, (WORD)(short)e.nWheel);
        m.lParam = MAKELPARAM(pt.x, pt.y);
        return true;
    }
    static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN, WM_XBUTTONDOWN};
    UINT msg = WM_MOUSEMOVE;
    int nButton = std::min(std::max(e.nButton, 0), 4);
    if (e.type == host::InputType::MouseDown)
        msg = kDown[nButton];
    else if (e.type == host::InputType::MouseUp)
        msg = kDown[nButton] + 1;
    HWND hwnd = s.hwndCapture;
    if (!hwnd) {
        hwnd = HitWindow(pt, ht);
        if (ht == HTERROR) {
            m.hwnd = hwnd;
            m.message = msg;
        }
        if (!hwnd || ht == HTNOWHERE || ht == HTERROR)
            return false;
    }
    m.hwnd = hwnd;
    WPARAM wXButton = nButton >= 3 ? (WPARAM)(nButton == 3 ? 1 : 2) << 16 : 0;
    if (ht == HTCLIENT) {
        if (msg == kDown[nButton] && IsDoubleClick(p, hwnd, msg))
            msg += 2;
        POINT ptc = pt;
        ScreenToClient(hwnd, &ptc);
        m.message = msg;
        m.wParam = p.wMouseKeys | wXButton;
        m.lParam = MAKELPARAM(ptc.x, ptc.y);
    } else {
        if (nButton >= 3 && msg != WM_MOUSEMOVE)
            return false;
        m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = (WPARAM)ht;
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    return true;
}

// The top-level window under a screen point, by place alone (no hit test is asked).
HWND TopLevelUnder(POINT pt)
{
    for (Window* t : S().pDesktop->children)
        if ((t->dwStyle & WS_VISIBLE) && !(t->dwExStyle & WS_EX_TRANSPARENT) && PtInWindowShape(t, pt))
            return t->hwnd;
    return nullptr;
}

Pending MakePending(const host::InputEvent& e)
{
    State& s = S();
    Pending p;
    p.e = e;
    p.dwTime = Now();
    if (e.type == host::InputType::KeyDown || e.type == host::InputType::KeyUp)
        p.bWasDown = (s.keyAsync[e.vk & 0xFF] & 0x80) != 0;
    else if (e.type != host::InputType::Wheel || e.x || e.y)
        s.ptCursor = POINT{e.x, e.y};
    ApplyToState(s.keyAsync, e);
    p.wMouseKeys = MouseKeys(s.keyAsync);
    p.bAlt = (s.keyAsync[VK_MENU] & 0x80) != 0;
    p.bCtrl = (s.keyAsync[VK_CONTROL] & 0x80) != 0;
    return p;
}

// The mouse is over another window (or none): a window tracking its leaving is told.
void MouseNowOver(HWND hwnd)
{
    State& s = S();
    if (s.hwndTrackLeave && s.hwndTrackLeave != hwnd) {
        PostMessageA(s.hwndTrackLeave, WM_MOUSELEAVE, 0, 0);
        s.hwndTrackLeave = nullptr;
    }
    s.hwndMouse = hwnd;
}

// What retrieving a mouse message does besides returning it; false when activation ate it.
bool MouseSideEffects(const Pending& p, const MSG& m, LRESULT ht)
{
    State& s = S();
    HWND hwnd = m.hwnd;
    UINT msg = m.message;
    bool bClient = msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
    UINT uClientMsg = bClient ? msg : msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    bool bDown = uClientMsg == WM_LBUTTONDOWN || uClientMsg == WM_RBUTTONDOWN || uClientMsg == WM_MBUTTONDOWN ||
                 uClientMsg == WM_XBUTTONDOWN || uClientMsg == WM_LBUTTONDBLCLK ||
                 uClientMsg == WM_RBUTTONDBLCLK || uClientMsg == WM_MBUTTONDBLCLK;
    if (bDown) {
        bool bDouble = uClientMsg == WM_LBUTTONDBLCLK || uClientMsg == WM_RBUTTONDBLCLK || uClientMsg == WM_MBUTTONDBLCLK;
        s.uLastDownMsg = bDouble ? uClientMsg - 2 : uClientMsg;
        s.hwndLastDown = hwnd;
        s.dwLastDownTime = p.dwTime;
        s.ptLastDown = POINT{p.e.x, p.e.y};
        s.bLastWasDouble = bDouble;
    }
    MouseNowOver(hwnd);
    if (s.hwndCapture)
        return true;
    if (bDown) {
        Window* w = GetQuiet(hwnd);
        Window* pTop = w ? ActivationRootOf(w) : nullptr;
        // Clicks in a child tell the parents, unless the child asks not to.
        for (Window* c = w; c && IsChildStyle(c) && !(c->dwExStyle & WS_EX_NOPARENTNOTIFY); c = c->pParent) {
            POINT pt = {p.e.x, p.e.y};
            ScreenToClient(c->pParent->hwnd, &pt);
            SendMessageA(c->pParent->hwnd, WM_PARENTNOTIFY, uClientMsg, MAKELPARAM(pt.x, pt.y));
            if (!Alive(hwnd))
                return false;
        }
        if (IsActivatable(pTop) && pTop->hwnd != s.hwndActive &&
            !(pTop->dwExStyle & WS_EX_NOACTIVATE) && !(pTop->dwStyle & WS_DISABLED)) {
            LRESULT r = SendMessageA(hwnd, WM_MOUSEACTIVATE, (WPARAM)pTop->hwnd, MAKELPARAM(ht, uClientMsg));
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0)
                ActivateWindow(pTop->hwnd, WA_CLICKACTIVE);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT)
                return false;
        }
    }
    if (Alive(hwnd))
        SendMessageA(hwnd, WM_SETCURSOR, (WPARAM)hwnd, MAKELPARAM(ht, uClientMsg));
    return Alive(hwnd);
}

} // namespace

void DrainHostInput()
{
    State& s = S();
    host::InputEvent e;
    while (host::PopInput(e)) {
        g_input.push_back(MakePending(e));
        bool bKey = e.type == host::InputType::KeyDown || e.type == host::InputType::KeyUp;
        if (!bKey && e.type != host::InputType::Wheel)
            s.hwndPointerTop = TopLevelUnder(s.ptCursor);
        MarkQueueNew(bKey ? QS_KEY : e.type == host::InputType::MouseMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    }
}

void PointerMayHaveChanged() { S().bPointerCheck = true; }

// Windows tells a window that comes under a still pointer with a mouse move, made when the queue
// is next read rather than inside the call that changed the windows (as a Windows program shows
// under Wine): only a change of the top-level window under the pointer makes one.
void CheckPointerWindow()
{
    State& s = S();
    if (!s.bPointerCheck)
        return;
    s.bPointerCheck = false;
    HWND hwnd = TopLevelUnder(s.ptCursor);
    if (hwnd == s.hwndPointerTop)
        return;
    s.hwndPointerTop = hwnd;
    if (!hwnd)
        return;
    host::InputEvent e = {};
    e.type = host::InputType::MouseMove;
    e.x = s.ptCursor.x;
    e.y = s.ptCursor.y;
    g_input.push_back(MakePending(e));
    MarkQueueNew(QS_MOUSEMOVE);
}

bool RetrieveInput(MSG& msg, HWND hwndFilter, UINT uMin, UINT uMax, bool bRemove)
{
    State& s = S();
    while (!g_input.empty()) {
        Pending p = g_input.front();
        MSG m;
        LRESULT ht;
        bool bKey = p.e.type == host::InputType::KeyDown || p.e.type == host::InputType::KeyUp;
        if (!Convert(p, m, ht)) {
            g_input.pop_front();
            ApplyToState(s.keySync, p.e);
            if (!bKey)
                MouseNowOver(nullptr);
            // A disabled window under the mouse only hears of it: DefWindowProc beeps at a click.
            if (!bKey && ht == HTERROR && Alive(m.hwnd))
                SendMessageA(m.hwnd, WM_SETCURSOR, (WPARAM)m.hwnd, MAKELPARAM(HTERROR, m.message));
            continue;
        }
        if (uMin || uMax)
            if (m.message < uMin || m.message > uMax)
                return false;
        if (hwndFilter && m.hwnd != hwndFilter && !IsChild(hwndFilter, m.hwnd))
            return false;
        int nCode = bRemove ? HC_ACTION : HC_NOREMOVE;
        LRESULT rHook;
        if (bKey)
            rHook = CallHooks(WH_KEYBOARD, nCode, m.wParam, m.lParam);
        else {
            MOUSEHOOKSTRUCT mhs = {m.pt, m.hwnd, (UINT)ht, 0};
            rHook = CallHooks(WH_MOUSE, nCode, m.message, (LPARAM)&mhs);
        }
        if (rHook) {
            // A hook that answers non-zero swallows the message.
            if (!g_input.empty())
                g_input.pop_front();
            ApplyToState(s.keySync, p.e);
            continue;
        }
        if (!bRemove) {
            msg = m;
            return true;
        }
        g_input.pop_front();
        ApplyToState(s.keySync, p.e);
        if (!bKey && !MouseSideEffects(p, m, ht))
            continue;
        msg = m;
        return true;
    }
    return false;
}

// ---- focus and activation ---------------------------------------------------------------------------
void ActivateWindow(HWND hwnd, UINT uHow)
{
    State& s = S();
    HWND hwndOld = s.hwndActive;
    if (hwndOld == hwnd)
        return;
    if (hwnd) {   // the CBT hook may stop the activation
        CBTACTIVATESTRUCT cbt = {uHow == WA_CLICKACTIVE, hwndOld};
        if (CallHooks(WH_CBT, HCBT_ACTIVATE, (WPARAM)hwnd, (LPARAM)&cbt) || !Alive(hwnd))
            return;
        hwndOld = s.hwndActive;
        if (hwndOld == hwnd)
            return;
    }
    s.hwndActive = hwnd;
    if (hwndOld && Alive(hwndOld)) {
        SendMessageA(hwndOld, WM_NCACTIVATE, FALSE, (LPARAM)hwnd);
        SendMessageA(hwndOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(hwndOld)), (LPARAM)hwnd);
    }
    if (s.hwndActive != hwnd)
        return;
    if (!hwndOld || !hwnd) {
        // The application as a whole is activated or deactivated.
        std::vector<HWND> tops;
        for (Window* k : s.pDesktop->children)
            tops.push_back(k->hwnd);
        for (HWND h : tops)
            SendMessageA(h, WM_ACTIVATEAPP, hwnd != nullptr, 0);
    }
    if (!hwnd) {
        if (s.hwndFocus)
            SetFocus(nullptr);
        return;
    }
    if (!Alive(hwnd) || s.hwndActive != hwnd)
        return;
    SetWindowPosInternal(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, (LPARAM)hwndOld);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(uHow, IsIconic(hwnd)), (LPARAM)hwndOld);
    // A focus left in another top-level window, or none, comes to the window (to no window while
    // it is an icon).
    Window* f = GetQuiet(s.hwndFocus);
    if (s.hwndActive == hwnd && (!f || !ActivationRootOf(f) || ActivationRootOf(f)->hwnd != hwnd))
        SetFocus(IsIconic(hwnd) ? nullptr : hwnd);
}

void OnWindowHiddenOrGone(HWND hwnd, bool bDestroying)
{
    State& s = S();
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    if (bDestroying) {
        if (s.hwndCapture && (s.hwndCapture == hwnd || IsChild(hwnd, s.hwndCapture))) {
            HWND hwndOld = s.hwndCapture;
            s.hwndCapture = nullptr;
            SendMessageA(hwndOld, WM_CAPTURECHANGED, 0, 0);
        }
        if (s.caret.hwnd == hwnd)
            DestroyCaret();
        if (s.hwndTrackLeave == hwnd)
            s.hwndTrackLeave = nullptr;
        if (s.hwndMouse == hwnd)
            s.hwndMouse = nullptr;
        if (s.hwndLastDown == hwnd)
            s.hwndLastDown = nullptr;
    }
    if (!Alive(hwnd))
        return;
    if (!IsActivatable(w)) {
        // A hidden child gives up the focus it holds itself; one held further down stays there
        // until the window goes.
        if (s.hwndFocus && (s.hwndFocus == hwnd || (bDestroying && IsChild(hwnd, s.hwndFocus)))) {
            HWND hwndParent = w->pParent == s.pDesktop ? nullptr : w->pParent->hwnd;
            SetFocus(hwndParent);
            if (s.hwndFocus == hwnd || (s.hwndFocus && IsChild(hwnd, s.hwndFocus)))
                s.hwndFocus = nullptr;
        }
        return;
    }
    if (s.hwndActive == hwnd) {
        // The owner, else the topmost other visible and enabled top-level window.
        HWND hwndNext = nullptr;
        if (w->pOwner && (w->pOwner->dwStyle & WS_VISIBLE) && !(w->pOwner->dwStyle & WS_DISABLED))
            hwndNext = w->pOwner->hwnd;
        ActivateWindow(hwndNext ? hwndNext : NextToActivate(w, false), WA_ACTIVE);
    }
    if (s.hwndFocus && Alive(hwnd) && (s.hwndFocus == hwnd || IsChild(hwnd, s.hwndFocus)))
        SetFocus(nullptr);
}

HWND NextToActivate(const Window* w, bool bSkipMinimized)
{
    // A window minimized goes down the stack with its owners: the activation passes them by
    // while another window can take it.
    for (int nPass = bSkipMinimized ? 0 : 1; nPass < 2; nPass++)
        for (Window* k : S().pDesktop->children)
            if (k != w && (k->dwStyle & WS_VISIBLE) && !(k->dwStyle & WS_DISABLED) && !k->bDestroying &&
                !(k->dwExStyle & WS_EX_NOACTIVATE) && !(bSkipMinimized && k->bMinimized) &&
                !(nPass == 0 && OwnedBy(w, k)))
                return k->hwnd;
    return nullptr;
}

// A minimized child gives the focus inside it to its parent; the active top-level window minimized
// without activation gives the activation to the topmost window not minimized (or to none), not to
// its owner. A minimized top-level window that stays active keeps no focus: its keys come to it as
// system keys until it is restored.
void OnWindowMinimized(HWND hwnd, bool bKeepActive)
{
    State& s = S();
    Window* w = GetQuiet(hwnd);
    if (!w)
        return;
    if (!IsActivatable(w)) {
        if (s.hwndFocus && (s.hwndFocus == hwnd || IsChild(hwnd, s.hwndFocus)))
            SetFocus(w->pParent == s.pDesktop ? nullptr : w->pParent->hwnd);
        return;
    }
    if (s.hwndActive == hwnd && !bKeepActive)
        ActivateWindow(NextToActivate(w, true), WA_ACTIVE);
    if (s.hwndFocus && Alive(hwnd) && (s.hwndFocus == hwnd || IsChild(hwnd, s.hwndFocus)))
        SetFocus(nullptr);
}

// ---- default handling of input messages -----------------------------------------------------------------
LRESULT DefInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    Window* w = GetQuiet(hwnd);
    bHandled = true;
    switch (msg) {
    case WM_MOUSEACTIVATE:
        if (IsChildStyle(w)) {
            LRESULT r = SendMessageA(w->pParent->hwnd, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        // A left click on the caption activates through WM_NCLBUTTONDOWN instead.
        return LOWORD(lParam) == HTCAPTION && HIWORD(lParam) == WM_LBUTTONDOWN ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_SETCURSOR:
        if (IsChildStyle(w) && SendMessageA(w->pParent->hwnd, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && w) {
            if (w->pClass->hCursor)
                SetCursor(w->pClass->hCursor);
            return w->pClass->hCursor != nullptr;
        }
        if ((short)LOWORD(lParam) == HTERROR && (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN))
            MessageBeep(0);
        if ((short)LOWORD(lParam) != HTCLIENT)
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    case WM_CONTEXTMENU:
        // A child's unhandled request for a context menu goes to its parent, naming the child.
        if (IsChildStyle(w))
            return SendMessageA(w->pParent->hwnd, msg, (WPARAM)hwnd, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        // Unhandled wheel input goes up the parent chain.
        if (IsChildStyle(w))
            return SendMessageA(w->pParent->hwnd, msg, wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && S().hwndActive == hwnd)
            SetFocus(hwnd);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCLOSE && msg == WM_NCLBUTTONDOWN)
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam == HTCAPTION && msg == WM_NCLBUTTONDOWN) {
            // Pressed on the caption, the window's top-level window becomes active (there is no
            // move loop to follow).
            Window* pTop = TopLevelOf(w);
            if (IsActivatable(pTop) && pTop->hwnd != S().hwndActive && !(pTop->dwExStyle & WS_EX_NOACTIVATE) &&
                !(pTop->dwStyle & WS_DISABLED))
                ActivateWindow(pTop->hwnd, WA_CLICKACTIVE);
        }
        else if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            ctl::TrackWindowScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                                      POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
            Window* pTop = TopLevelOf(w);
            if (pTop)
                PostMessageA(pTop->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_CANCELMODE:
        if (msg == WM_CANCELMODE && S().hwndCapture == hwnd)
            ReleaseCapture();
        return 0;
    default:
        bHandled = false;
        return 0;
    }
}

// ---- the caret ---------------------------------------------------------------------------------------
bool NextCaretBlink(DWORD& dwDue)
{
    const Caret& c = S().caret;
    if (!c.hwnd || c.nHide > 0)
        return false;
    dwDue = c.dwNextBlink;
    return true;
}

void UpdateCaret()
{
    Caret& c = S().caret;
    if (!c.hwnd || c.nHide > 0)
        return;
    if ((LONG)(Now() - c.dwNextBlink) >= 0) {
        DrawCaret(c);
        c.bOn = !c.bOn;
        c.dwNextBlink = Now() + S().uCaretBlink;
    }
}

} // namespace wnd

using namespace wnd;

HWND WINAPI SetFocus(HWND hwnd)
{
    State& s = S();
    if (hwnd) {
        Window* w = Get(hwnd);
        if (!w)
            return nullptr;
        if (w == s.pDesktop) {
            SetError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // The CBT hook hears of the change first (even to the focus window itself) and may stop it.
        if (CallHooks(WH_CBT, HCBT_SETFOCUS, (WPARAM)hwnd, (LPARAM)s.hwndFocus) || !(w = GetQuiet(hwnd)))
            return nullptr;
        // A disabled or minimised window, or one inside such a window up to the one activated for
        // it, cannot take the focus.
        Window* pTop = ActivationRootOf(w);
        for (Window* p = w; p && p != s.pDesktop; p = IsTopLevel(p) || p == pTop ? nullptr : p->pParent)
            if (p->dwStyle & (WS_DISABLED | WS_MINIMIZE))
                return nullptr;
        if (IsActivatable(pTop) && pTop->hwnd != s.hwndActive) {
            ActivateWindow(pTop->hwnd, WA_ACTIVE);
            if (!Alive(hwnd) || s.hwndActive != pTop->hwnd)
                return nullptr;
        }
    }
    HWND hwndOld = s.hwndFocus;
    if (hwndOld == hwnd)
        return hwndOld;
    if (!hwnd && CallHooks(WH_CBT, HCBT_SETFOCUS, 0, (LPARAM)hwndOld))
        return nullptr;
    hwndOld = s.hwndFocus;
    s.hwndFocus = hwnd;
    if (hwndOld && Alive(hwndOld))
        SendMessageA(hwndOld, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    if (hwnd && s.hwndFocus == hwnd && Alive(hwnd))
        SendMessageA(hwnd, WM_SETFOCUS, (WPARAM)hwndOld, 0);
    return hwndOld;
}

HWND WINAPI GetFocus() { return S().hwndFocus; }

HWND WINAPI SetActiveWindow(HWND hwnd)
{
    State& s = S();
    HWND hwndOld = s.hwndActive;
    Window* w = hwnd ? Get(hwnd) : nullptr;
    if (hwnd && (!w || (w->dwStyle & WS_DISABLED)))
        return nullptr;
    // A child window is never activated: the active window stays, and is the answer.
    if (w && (w->dwStyle & (WS_CHILD | WS_POPUP)) == WS_CHILD)
        return hwndOld;
    if (w) {
        w = ActivationRootOf(w);
        if (!IsActivatable(w))
            return nullptr;
        hwnd = w->hwnd;
    }
    ActivateWindow(hwnd, WA_ACTIVE);
    return hwndOld;
}

HWND WINAPI GetActiveWindow() { return S().hwndActive; }

BOOL WINAPI SetForegroundWindow(HWND hwnd)
{
    Window* w = Get(hwnd);
    if (!w || (IsTopLevel(w) && w != S().pDesktop && !IsActivatable(w)))
        return FALSE;
    if (hwnd == S().pDesktop->hwnd)   // the desktop to the front: this application is left
        ActivateWindow(nullptr, WA_INACTIVE);
    else
        SetActiveWindow(hwnd);
    return TRUE;
}

HWND WINAPI GetForegroundWindow() { return S().hwndActive; }

HWND WINAPI SetCapture(HWND hwnd)
{
    State& s = S();
    HWND hwndOld = s.hwndCapture;
    if (hwnd && !Get(hwnd))
        return nullptr;
    s.hwndCapture = hwnd;
    if (hwndOld && hwndOld != hwnd && Alive(hwndOld))
        SendMessageA(hwndOld, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return hwndOld;
}

BOOL WINAPI ReleaseCapture()
{
    State& s = S();
    HWND hwndOld = s.hwndCapture;
    s.hwndCapture = nullptr;
    if (hwndOld && Alive(hwndOld))
        SendMessageA(hwndOld, WM_CAPTURECHANGED, 0, 0);
    // The window under the mouse learns the mouse is its now.
    if (hwndOld)
        host::InjectMouseMove(s.ptCursor.x, s.ptCursor.y);
    return TRUE;
}

HWND WINAPI GetCapture() { return S().hwndCapture; }

SHORT WINAPI GetKeyState(int vk)
{
    BYTE b = S().keySync[vk & 0xFF];
    return (SHORT)(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vk)
{
    DrainHostInput();
    return (S().keyAsync[vk & 0xFF] & 0x80) ? (SHORT)0x8000 : 0;
}

BOOL WINAPI GetKeyboardState(PBYTE p)
{
    if (!p)
        return FALSE;
    std::copy(S().keySync, S().keySync + 256, p);
    return TRUE;
}

BOOL WINAPI SetKeyboardState(LPBYTE p)
{
    if (!p)
        return FALSE;
    std::copy(p, p + 256, S().keySync);
    return TRUE;
}

UINT WINAPI GetDoubleClickTime() { return S().uDoubleClickTime; }

BOOL WINAPI SetDoubleClickTime(UINT u)
{
    S().uDoubleClickTime = u ? u : 500;
    return TRUE;
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT p)
{
    if (!p || p->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& s = S();
    if (p->dwFlags & TME_CANCEL) {
        if ((p->dwFlags & TME_LEAVE) && s.hwndTrackLeave == p->hwndTrack)
            s.hwndTrackLeave = nullptr;
        return TRUE;
    }
    if (!Get(p->hwndTrack))
        return FALSE;
    if (p->dwFlags & TME_LEAVE) {
        if (s.hwndMouse != p->hwndTrack)
            PostMessageA(p->hwndTrack, WM_MOUSELEAVE, 0, 0);
        else
            s.hwndTrackLeave = p->hwndTrack;
    }
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT ppt)
{
    if (!ppt)
        return FALSE;
    DrainHostInput();
    *ppt = S().ptCursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    // Moving the cursor is mouse input: the window under it gets WM_MOUSEMOVE.
    S().ptCursor = POINT{x, y};
    host::InjectMouseMove(x, y);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    HCURSOR hOld = S().hCursor;
    S().hCursor = hCursor;
    return hOld;
}

HCURSOR WINAPI GetCursor() { return S().hCursor; }

int WINAPI ShowCursor(BOOL bShow)
{
    return bShow ? ++S().nCursorShow : --S().nCursorShow;
}

BOOL WINAPI ClipCursor(const RECT*) { return TRUE; }

// The system cursors are fixed pseudo handles, one per id, as shared cursors on Windows.
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR pszName)
{
    uintptr_t id = (uintptr_t)pszName;
    if (!hInstance && id >= 32512 && id <= 32651)
        return (HCURSOR)(0x7F000000u + id);
    if (hInstance)
        return (HCURSOR)LoadImageA(hInstance, pszName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI MessageBeep(UINT uType)
{
    host::RecordBeep(uType);
    return TRUE;
}

BOOL WINAPI FlashWindow(HWND hwnd, BOOL) { return IsWindow(hwnd); }

BOOL WINAPI CreateCaret(HWND hwnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    if (!Get(hwnd))
        return FALSE;
    DestroyCaret();
    Caret& c = S().caret;
    c.hwnd = hwnd;
    c.hBitmap = hBitmap;
    if (hBitmap && hBitmap != (HBITMAP)1) {
        BITMAP bm = {};
        if (GetObjectA(hBitmap, sizeof(bm), &bm)) {
            nWidth = bm.bmWidth;
            nHeight = bm.bmHeight;
        }
    }
    c.nWidth = nWidth ? nWidth : GetSystemMetrics(SM_CXBORDER);
    c.nHeight = nHeight ? nHeight : GetSystemMetrics(SM_CYBORDER);
    c.pt = POINT{0, 0};
    c.nHide = 1;
    c.bOn = false;
    return TRUE;
}

BOOL WINAPI DestroyCaret()
{
    Caret& c = S().caret;
    if (!c.hwnd)
        return FALSE;
    if (c.bOn)
        DrawCaret(c);
    c = Caret();
    return TRUE;
}

BOOL WINAPI ShowCaret(HWND hwnd)
{
    Caret& c = S().caret;
    if (!c.hwnd || (hwnd && hwnd != c.hwnd))
        return FALSE;
    if (c.nHide > 0 && --c.nHide == 0) {
        DrawCaret(c);
        c.bOn = true;
        c.dwNextBlink = Now() + S().uCaretBlink;
    }
    return TRUE;
}

BOOL WINAPI HideCaret(HWND hwnd)
{
    Caret& c = S().caret;
    if (!c.hwnd || (hwnd && hwnd != c.hwnd))
        return FALSE;
    if (c.nHide++ == 0 && c.bOn) {
        DrawCaret(c);
        c.bOn = false;
    }
    return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y)
{
    Caret& c = S().caret;
    if (!c.hwnd)
        return FALSE;
    if (c.bOn)
        DrawCaret(c);
    c.pt = POINT{x, y};
    if (c.bOn) {
        DrawCaret(c);
        c.dwNextBlink = Now() + S().uCaretBlink;
    }
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT ppt)
{
    Caret& c = S().caret;
    if (!c.hwnd || !ppt)
        return FALSE;
    *ppt = c.pt;
    return TRUE;
}

UINT WINAPI GetCaretBlinkTime() { return S().uCaretBlink; }

BOOL WINAPI SetCaretBlinkTime(UINT u)
{
    S().uCaretBlink = u ? u : 530;
    return TRUE;
}
