// wnd_log.h - a window class that logs what it gets, for the window manager's conformance tests.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct LoggedMsg {
    HWND   hwnd;
    UINT   msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every window of the class "Log" appends to Log(); a test may answer a message itself by
// setting Handler() (return true when handled, with the result in *pResult).
std::vector<LoggedMsg>& Log();
using LogHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
LogHandler& Handler();
void RegisterLogClass(UINT uStyle = CS_DBLCLKS, HBRUSH hbr = nullptr);
HWND MakeWindow(DWORD dwStyle, int x, int y, int cx, int cy, HWND hwndParent = nullptr, int nId = 0,
                DWORD dwExStyle = 0);

// The logged messages of one window (or all with hwnd NULL), skipping the noisy ones unless asked.
std::vector<UINT> Messages(HWND hwnd = nullptr, bool bAll = false);
std::string Names(const std::vector<UINT>& v);
// Runs queued messages until nothing is left (painting and due timers included).
void Pump();
