// ctl_fixture.h - a parent window that records what its controls send it, for the controls'
// conformance tests. Input goes through the host's injection, as a user's would.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>
#include <host.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

struct Sent {
    UINT   msg;
    WPARAM wParam;
    LPARAM lParam;
};

class ControlTest : public testing::Test {
public:
    // The parent's screen position; controls are placed in its client area.
    static const int kLeft = 100, kTop = 100;

protected:
    void SetUp() override;
    void TearDown() override;

    HWND Make(LPCSTR pszClass, LPCSTR pszText, DWORD dwStyle, int x, int y, int cx, int cy, int nId = 10,
              DWORD dwExStyle = 0);
    // What the parent got, of the given messages (all recorded ones when empty), and forget it.
    std::vector<Sent> Take(std::vector<UINT> filter = {});
    void Pump();
    // Screen point of a control's client point.
    POINT At(HWND hwnd, int x, int y);
    void Click(HWND hwnd, int x, int y);
    // Types the text on the US layout (Shift where it needs it), then pumps.
    void Type(const char* psz);
    // An image list of cx x cy images, one per colour: a block of it on a transparent ground.
    static HIMAGELIST MakeImageList(int cx, int cy, std::vector<COLORREF> colours);

    HWND m_hwndParent = nullptr;

public:
    // Answers the parent gives (return true to answer with *pResult).
    static std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>& Answer();
    static std::vector<Sent>& Record();
};

// The code and thumb position of a WM_HSCROLL/WM_VSCROLL.
inline UINT ScrollCode(const Sent& s) { return LOWORD(s.wParam); }
inline int ScrollPos(const Sent& s) { return (short)HIWORD(s.wParam); }
