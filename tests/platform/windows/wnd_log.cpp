/*
 * Records the messages that reach windows of one test class, so a test can compare their order as
 * text. LogProc appends each message to the shared Log() vector, then lets the shared Handler()
 * answer it or falls back to DefWindowProc. A test registers the class before creating windows,
 * runs Pump() for queued messages, and reads the result through Messages() and Names(). Log and
 * handler persist between uses until the caller resets them.
 */
#include "wnd_log.h"

#include <host.h>

#include <map>

std::vector<LoggedMsg>& Log()
{
    static std::vector<LoggedMsg> v;
    return v;
}

LogHandler& Handler()
{
    static LogHandler h;
    return h;
}

static LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Logged before handling, so messages sent from inside the handler land after the one that
    // caused them.
    Log().push_back(LoggedMsg{hwnd, msg, wParam, lParam});
    LRESULT r = 0;
    // An empty handler is skipped; one returning false leaves the message to DefWindowProc, and
    // whatever it put in r is dropped.
    if (Handler() && Handler()(hwnd, msg, wParam, lParam, &r))
        return r;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterLogClass(UINT uStyle, HBRUSH hbr)
{
    // Allows repeated calls with another style or brush. Windows refuses this while a window of
    // the class exists, so destroy those first.
    UnregisterClass("Log", nullptr);
    WNDCLASS wc = {};
    wc.style = uStyle;
    wc.lpfnWndProc = LogProc;
    wc.hbrBackground = hbr;
    wc.lpszClassName = "Log";
    RegisterClass(&wc);
}

HWND MakeWindow(DWORD dwStyle, int x, int y, int cx, int cy, HWND hwndParent, int nId, DWORD dwExStyle)
{
    // Creation messages arrive before this returns, so set Handler() beforehand to catch them. nId
    // is a control ID only for WS_CHILD windows; otherwise the parameter is a menu handle.
    return CreateWindowEx(dwExStyle, "Log", "test", dwStyle, x, y, cx, cy, hwndParent, (HMENU)(INT_PTR)nId,
                          nullptr, nullptr);
}

static bool IsNoise(UINT m)
{
    switch (m) {
    case WM_GETMINMAXINFO: case WM_NCCALCSIZE: case WM_NCHITTEST: case WM_SETCURSOR: case WM_NCPAINT:
    case WM_NCACTIVATE: case WM_GETTEXT: case WM_PARENTNOTIFY: case WM_ACTIVATEAPP: case WM_STYLECHANGING:
    case WM_STYLECHANGED: case WM_MOUSEACTIVATE:
        return true;
    default:
        return false;
    }
}

// A null hwnd matches all windows; bAll keeps the messages IsNoise would drop.
std::vector<UINT> Messages(HWND hwnd, bool bAll)
{
    std::vector<UINT> v;
    for (const LoggedMsg& m : Log())
        if ((!hwnd || m.hwnd == hwnd) && (bAll || !IsNoise(m.msg)))
            v.push_back(m.msg);
    return v;
}

std::string Names(const std::vector<UINT>& v)
{
    static const std::map<UINT, const char*> kNames = {
        {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_MOVE, "MOVE"}, {WM_SIZE, "SIZE"},
        {WM_ACTIVATE, "ACTIVATE"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_ENABLE, "ENABLE"}, {WM_PAINT, "PAINT"}, {WM_CLOSE, "CLOSE"}, {WM_ERASEBKGND, "ERASEBKGND"},
        {WM_SHOWWINDOW, "SHOWWINDOW"}, {WM_WINDOWPOSCHANGING, "POSCHANGING"}, {WM_WINDOWPOSCHANGED, "POSCHANGED"},
        {WM_NCCREATE, "NCCREATE"}, {WM_NCDESTROY, "NCDESTROY"}, {WM_NCCALCSIZE, "NCCALCSIZE"},
        {WM_KEYDOWN, "KEYDOWN"}, {WM_KEYUP, "KEYUP"}, {WM_CHAR, "CHAR"}, {WM_SYSKEYDOWN, "SYSKEYDOWN"},
        {WM_SYSKEYUP, "SYSKEYUP"}, {WM_TIMER, "TIMER"}, {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"}, {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"}, {WM_RBUTTONUP, "RBUTTONUP"}, {WM_MOUSEWHEEL, "MOUSEWHEEL"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"}, {WM_CANCELMODE, "CANCELMODE"}, {WM_GETMINMAXINFO, "GETMINMAXINFO"},
        {WM_PARENTNOTIFY, "PARENTNOTIFY"}, {WM_MOUSEACTIVATE, "MOUSEACTIVATE"}, {WM_SETCURSOR, "SETCURSOR"},
        {WM_NCACTIVATE, "NCACTIVATE"}, {WM_ACTIVATEAPP, "ACTIVATEAPP"}, {WM_NCHITTEST, "NCHITTEST"},
        {WM_USER, "USER"}, {WM_USER + 1, "USER+1"}, {WM_USER + 2, "USER+2"}, {WM_NCMOUSEMOVE, "NCMOUSEMOVE"}, {WM_MOUSELEAVE, "MOUSELEAVE"},
        {WM_QUERYOPEN, "QUERYOPEN"},
        {WM_CHILDACTIVATE, "CHILDACTIVATE"},
    };
    std::string s;
    for (UINT m : v) {
        if (!s.empty())
            s += ' ';
        auto it = kNames.find(m);
        // Unlisted messages appear in decimal: WM_USER + 3 gives "1027".
        s += it != kNames.end() ? it->second : std::to_string(m);
    }
    return s;
}

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has removed the quit, so it is posted again for an outer loop to see,
            // with its exit code.
            PostQuitMessage((int)msg.wParam);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
