// Mouse and keyboard input through hit testing, capture, focus and hooks; focus, activation and
// the caret.
#include "wnd_log.h"
#include <windowsx.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <host.h>

namespace {

struct Input : testing::Test {
    HWND hwndTop = nullptr;
    void SetUp() override
    {
        host::UseVirtualClock();
        RegisterLogClass(CS_DBLCLKS);
        Handler() = nullptr;
        hwndTop = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
        Pump();
        Log().clear();
    }
    void TearDown() override
    {
        Handler() = nullptr;
        ReleaseCapture();
        DestroyWindow(hwndTop);
        Pump();
    }
    // The logged mouse and key messages (no hit tests, cursors or activation).
    std::vector<LoggedMsg> Inputs()
    {
        std::vector<LoggedMsg> v;
        for (const LoggedMsg& m : Log())
            if ((m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) || (m.msg >= WM_KEYFIRST && m.msg <= WM_KEYLAST))
                v.push_back(m);
        return v;
    }
};

TEST_F(Input, ClicksGoToTheWindowUnderTheMouseInClientCoordinates)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwndTop, 1);
    Log().clear();
    host::InjectClick(120, 125);
    Pump();
    std::vector<LoggedMsg> v = Inputs();
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(hwndChild, v[1].hwnd);
    EXPECT_EQ((UINT)WM_LBUTTONDOWN, v[1].msg);
    EXPECT_EQ(10, GET_X_LPARAM(v[1].lParam));
    EXPECT_EQ(15, GET_Y_LPARAM(v[1].lParam));
    EXPECT_EQ((WPARAM)MK_LBUTTON, v[1].wParam);
    EXPECT_EQ((UINT)WM_LBUTTONUP, v[2].msg);
    EXPECT_EQ(0u, v[2].wParam);
}

// A left click on the caption does not activate through WM_MOUSEACTIVATE (MA_NOACTIVATE) but
// through the default WM_NCLBUTTONDOWN: a window that answers that message itself stays inactive.
TEST_F(Input, APressOnTheCaptionActivatesThroughNcLButtonDown)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 100, 200, 150);
    EXPECT_EQ(MA_NOACTIVATE, DefWindowProc(hwnd, WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)));
    EXPECT_EQ(MA_ACTIVATE, DefWindowProc(hwnd, WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCAPTION, 0)));
    EXPECT_EQ(MA_ACTIVATE, DefWindowProc(hwnd, WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    for (bool bAnswered : {true, false}) {
        SCOPED_TRACE(bAnswered);
        SetActiveWindow(hwndTop);
        Pump();
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
            *pResult = 0;
            return bAnswered && h == hwnd && msg == WM_NCLBUTTONDOWN;
        };
        host::InjectClick(400, 110);   // on the caption
        Pump();
        Handler() = nullptr;
        EXPECT_EQ(bAnswered ? hwndTop : hwnd, GetActiveWindow());
    }
    DestroyWindow(hwnd);
}

TEST_F(Input, MouseInputOverADisabledChildGoesToItsParent)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 10, 50, 50, hwndTop, 101);
    Log().clear();
    host::InjectClick(120, 125);
    Pump();
    std::vector<LoggedMsg> v = Inputs();
    ASSERT_FALSE(v.empty());
    for (const LoggedMsg& m : v)
        EXPECT_EQ(hwndTop, m.hwnd);
    EXPECT_EQ(20, GET_X_LPARAM(v.back().lParam));
    (void)hwndChild;
}

TEST_F(Input, AWindowDisabledByItsStyleGetsNoInput)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwndTop, 7);
    SetFocus(hwndChild);
    SetWindowLong(hwndChild, GWL_STYLE, GetWindowLong(hwndChild, GWL_STYLE) | WS_DISABLED);
    Log().clear();
    host::InjectKey('A');
    host::InjectClick(120, 120);
    Pump();
    for (const LoggedMsg& m : Inputs())
        EXPECT_NE(hwndChild, m.hwnd) << Names({m.msg});
    EXPECT_FALSE(Inputs().empty());   // the click went to the parent
}

TEST_F(Input, PointsToWindowsAndTheCursor)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwndTop, 7);
    POINT pt = {20, 20};
    EXPECT_EQ(hwndChild, ChildWindowFromPoint(hwndTop, pt));
    ShowWindow(hwndChild, SW_HIDE);
    EXPECT_EQ(hwndChild, ChildWindowFromPoint(hwndTop, pt));
    EXPECT_EQ(hwndTop, ChildWindowFromPointEx(hwndTop, pt, CWP_SKIPINVISIBLE));
    pt = POINT{500, 500};
    EXPECT_EQ(nullptr, ChildWindowFromPoint(hwndTop, pt));
    SetCursorPos(150, 160);
    POINT ptCursor;
    GetCursorPos(&ptCursor);
    EXPECT_EQ(150, ptCursor.x);
    Pump();
    bool bMoved = false;
    for (const LoggedMsg& m : Inputs())
        bMoved |= m.msg == WM_MOUSEMOVE && m.hwnd == hwndTop;
    EXPECT_TRUE(bMoved);   // moving the cursor is mouse input
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwndTop, 0};
    EXPECT_TRUE(TrackMouseEvent(&tme));
    Log().clear();
    host::InjectMouseMove(900, 700);
    Pump();
    EXPECT_EQ("MOUSELEAVE", Names(Messages(hwndTop)));
}

// A pointer that does not move still tells the window it comes to rest on: when a change of the
// top-level windows (shown, hidden, moved, sized, put above, destroyed) brings another one under
// it, the next retrieval makes a mouse move there, hit-tested down to the child under it. A change
// that leaves the same top-level window under the pointer, or a child's own change, makes none;
// none comes inside the call that made the change. Each row is what a Windows program saw under
// Wine making the same changes.
TEST_F(Input, AStillPointerTellsTheWindowThatComesUnderItAtTheNextRetrieval)
{
    host::InjectMouseMove(200, 200);   // over hwndTop, at (100,100) in it
    Pump();
    HWND hwndPopup = MakeWindow(WS_POPUP, 150, 150, 100, 100);
    HWND hwndFar = MakeWindow(WS_POPUP, 600, 500, 100, 100);
    HWND hwndChild = nullptr, hwndInner = nullptr;
    const UINT kQuiet = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    struct Step {
        const char* what;
        std::function<void()> change;
        HWND* phwnd;   // the window that hears the move, none when null
        POINT pt;
    } steps[] = {
        {"a popup shown under it", [&] { ShowWindow(hwndPopup, SW_SHOWNOACTIVATE); }, &hwndPopup, {50, 50}},
        {"the popup moved, still under it",
         [&] { SetWindowPos(hwndPopup, nullptr, 160, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
         nullptr, {}},
        {"a window shown away from it", [&] { ShowWindow(hwndFar, SW_SHOWNOACTIVATE); }, nullptr, {}},
        {"the popup hidden", [&] { ShowWindow(hwndPopup, SW_HIDE); }, &hwndTop, {100, 100}},
        {"a child shown under it", [&] { hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, hwndTop, 3); },
         nullptr, {}},
        {"the top window moved off the child",
         [&] { SetWindowPos(hwndTop, nullptr, 160, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }, nullptr,
         {}},
        {"the top window moved back",
         [&] { SetWindowPos(hwndTop, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }, nullptr,
         {}},
        {"the child destroyed", [&] { DestroyWindow(hwndChild); }, nullptr, {}},
        {"the popup shown again", [&] { ShowWindow(hwndPopup, SW_SHOWNOACTIVATE); }, &hwndPopup, {40, 40}},
        {"the top window put above it", [&] { SetWindowPos(hwndTop, HWND_TOP, 0, 0, 0, 0, kQuiet); }, &hwndTop,
         {100, 100}},
        {"the top window sized off the pointer, uncovering the popup",
         [&] { SetWindowPos(hwndTop, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
         &hwndPopup, {40, 40}},
        {"the top window sized back",
         [&] { SetWindowPos(hwndTop, nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
         &hwndTop, {100, 100}},
        {"the popup put above", [&] { SetWindowPos(hwndPopup, HWND_TOP, 0, 0, 0, 0, kQuiet); }, &hwndPopup, {40, 40}},
        {"the popup destroyed", [&] { DestroyWindow(hwndPopup); }, &hwndTop, {100, 100}},
        {"a popup shown with a child under it",
         [&] {
             hwndPopup = MakeWindow(WS_POPUP, 150, 150, 100, 100);
             hwndInner = MakeWindow(WS_CHILD | WS_VISIBLE, 25, 25, 50, 50, hwndPopup, 4);
             ShowWindow(hwndPopup, SW_SHOWNOACTIVATE);
         },
         &hwndInner, {25, 25}},
        {"that popup destroyed", [&] { DestroyWindow(hwndPopup); }, &hwndTop, {100, 100}},
        {"nothing changed", [] {}, nullptr, {}},
    };
    auto Moves = [&] {
        std::vector<LoggedMsg> v;
        for (const LoggedMsg& m : Inputs())
            if (m.msg == WM_MOUSEMOVE)
                v.push_back(m);
        return v;
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        Log().clear();
        st.change();
        EXPECT_TRUE(Moves().empty()) << "nothing inside the call";
        Pump();
        std::vector<LoggedMsg> v = Moves();
        if (!st.phwnd) {
            EXPECT_TRUE(v.empty());
            continue;
        }
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(*st.phwnd, v[0].hwnd);
        EXPECT_EQ(st.pt.x, GET_X_LPARAM(v[0].lParam));
        EXPECT_EQ(st.pt.y, GET_Y_LPARAM(v[0].lParam));
    }
    DestroyWindow(hwndFar);
}

TEST_F(Input, CaptureGetsEveryMouseMessageAlsoOutside)
{
    SetCapture(hwndTop);
    EXPECT_EQ(hwndTop, GetCapture());
    host::InjectMouseMove(10, 20);        // outside the window
    host::InjectMouseDown(500, 500);
    Pump();
    std::vector<LoggedMsg> v = Inputs();
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ((UINT)WM_MOUSEMOVE, v[0].msg);
    EXPECT_EQ(-90, GET_X_LPARAM(v[0].lParam));
    EXPECT_EQ(-80, GET_Y_LPARAM(v[0].lParam));
    EXPECT_EQ(400, GET_X_LPARAM(v[1].lParam));
    // Another window taking the capture tells the first.
    HWND hwndOther = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    Log().clear();
    EXPECT_EQ(hwndTop, SetCapture(hwndOther));
    EXPECT_EQ("CAPTURECHANGED", Names(Messages(hwndTop)));
    Log().clear();
    DestroyWindow(hwndOther);                 // destruction releases it, with notice
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_NE(std::string::npos, Names(Messages(hwndOther)).find("CAPTURECHANGED"));
    host::InjectMouseUp(500, 500);
    Pump();
}

TEST_F(Input, DoubleClicksNeedTheClassStyleAndTheDoubleClickTime)
{
    host::InjectClick(150, 150);
    host::InjectClick(150, 150);
    Pump();
    std::vector<UINT> v;
    for (const LoggedMsg& m : Inputs())
        if (m.msg != WM_MOUSEMOVE)
            v.push_back(m.msg);
    EXPECT_EQ("LBUTTONDOWN LBUTTONUP LBUTTONDBLCLK LBUTTONUP", Names(v));
    Log().clear();
    host::InjectClick(150, 150);
    Pump();
    host::AdvanceClock(GetDoubleClickTime() + 1);
    host::InjectClick(150, 150);
    Pump();
    v.clear();
    for (const LoggedMsg& m : Inputs())
        if (m.msg != WM_MOUSEMOVE)
            v.push_back(m.msg);
    EXPECT_EQ("LBUTTONDOWN LBUTTONUP LBUTTONDOWN LBUTTONUP", Names(v));
}

TEST_F(Input, KeyStateIsThatOfTheMessageBeingProcessed)
{
    SetFocus(hwndTop);
    std::vector<bool> shiftAtKey;
    Handler() = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (msg == WM_KEYDOWN && wParam == 'A')
            shiftAtKey.push_back(GetKeyState(VK_SHIFT) < 0);
        return false;
    };
    host::InjectKeyDown(VK_SHIFT);
    host::InjectKey('A');
    host::InjectKeyUp(VK_SHIFT);
    host::InjectKey('A');
    // All four events are in; the state follows the messages as they are retrieved.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) == 0);
    Pump();
    ASSERT_EQ(2u, shiftAtKey.size());
    EXPECT_TRUE(shiftAtKey[0]);
    EXPECT_FALSE(shiftAtKey[1]);
    // Alt makes system keys, with the context bit.
    Log().clear();
    host::InjectKeyDown(VK_MENU);
    host::InjectKey('X');
    host::InjectKeyUp(VK_MENU);
    Pump();
    bool bSys = false;
    for (const LoggedMsg& m : Inputs())
        if (m.msg == WM_SYSKEYDOWN && m.wParam == 'X')
            bSys = (m.lParam & (1 << 29)) != 0;
    EXPECT_TRUE(bSys);
}

// The characters of keys under a key state, as the US layout makes them.
TEST(KeyChars, ToAsciiAsTheUsLayout)
{
    struct Case {
        UINT vk;
        bool bCtrl, bShift;
        int nWant;   // the character; -1 none
    } cases[] = {
        {VK_RETURN, false, false, '\r'}, {'A', false, false, 'a'},  {'A', false, true, 'A'},
        {VK_RETURN, true, false, '\n'},  {'A', true, false, 1},     {VK_RETURN, true, true, -1},
    };
    for (const Case& c : cases) {
        BYTE state[256] = {};
        if (c.bCtrl)
            state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        if (c.bShift)
            state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
        WORD ch = 0;
        int n = ToAscii(c.vk, 0, state, &ch, 0);
        EXPECT_EQ(c.nWant < 0 ? 0 : 1, n) << c.vk << " ctrl " << c.bCtrl << " shift " << c.bShift;
        if (c.nWant >= 0)
            EXPECT_EQ(c.nWant, ch) << c.vk << " ctrl " << c.bCtrl << " shift " << c.bShift;
    }
    WORD ch = 0;
    EXPECT_EQ(0, ToAscii(VK_RETURN, 0, nullptr, &ch, 0)) << "no key state, no character";
    EXPECT_EQ(0, ToAscii('A', 0, nullptr, &ch, 0));
}

TEST_F(Input, FocusMovesWithKillFocusThenSetFocus)
{
    HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndTop, 1);
    HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, hwndTop, 2);
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(a, SetFocus(b));
    ASSERT_EQ(2u, Log().size());
    EXPECT_EQ(a, Log()[0].hwnd);
    EXPECT_EQ((UINT)WM_KILLFOCUS, Log()[0].msg);
    EXPECT_EQ((WPARAM)b, Log()[0].wParam);
    EXPECT_EQ(b, Log()[1].hwnd);
    EXPECT_EQ((UINT)WM_SETFOCUS, Log()[1].msg);
    EXPECT_EQ((WPARAM)a, Log()[1].wParam);
    Log().clear();
    EXPECT_EQ(b, SetFocus(b));                // no messages when it already has it
    EXPECT_TRUE(Log().empty());
    // The wheel goes to the focus window wherever the mouse is.
    host::InjectWheel(700, 700, -WHEEL_DELTA);
    Pump();
    std::vector<LoggedMsg> v = Inputs();
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ(b, v[0].hwnd);
    EXPECT_EQ(-WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(v[0].wParam));
    EXPECT_EQ(hwndTop, v[1].hwnd);            // unhandled, it goes up to the parent
    // A hidden focus window passes the focus to its parent.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(hwndTop, GetFocus());
}

// The desktop never takes the focus; the focus stays where it was.
TEST_F(Input, TheDesktopTakesNoFocus)
{
    SetFocus(hwndTop);
    Log().clear();
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, SetFocus(GetDesktopWindow()));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(hwndTop, GetFocus());
    EXPECT_EQ("", Names(Messages()));
}

// Bringing the desktop to the front deactivates the application: the active window hears of it
// and loses the focus.
TEST_F(Input, TheDesktopBroughtToTheFrontLeavesNoActiveWindow)
{
    SetActiveWindow(hwndTop);
    SetFocus(hwndTop);
    Log().clear();
    EXPECT_TRUE(SetForegroundWindow(GetDesktopWindow()));
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ("NCACTIVATE ACTIVATE ACTIVATEAPP KILLFOCUS", Names(Messages(hwndTop, true)));
}

TEST_F(Input, ActivationSequenceBetweenTopLevelWindows)
{
    SetActiveWindow(hwndTop);
    HWND hwndOther = MakeWindow(WS_POPUP, 400, 400, 50, 50);
    Log().clear();
    ShowWindow(hwndOther, SW_SHOW);
    std::vector<std::pair<HWND, UINT>> got;
    for (const LoggedMsg& m : Log())
        if (m.msg == WM_ACTIVATE || m.msg == WM_SETFOCUS || m.msg == WM_KILLFOCUS)
            got.push_back({m.hwnd, m.msg});
    std::vector<std::pair<HWND, UINT>> want = {{hwndTop, WM_ACTIVATE}, {hwndOther, WM_ACTIVATE},
                                               {hwndTop, WM_KILLFOCUS}, {hwndOther, WM_SETFOCUS}};
    EXPECT_EQ(want, got);
    EXPECT_EQ(hwndOther, GetActiveWindow());
    // Clicking the first window activates it again.
    host::InjectClick(110, 110);
    Pump();
    EXPECT_EQ(hwndTop, GetActiveWindow());
    DestroyWindow(hwndOther);
}

// Minimizing the active window passes the activation down the z-order, past its owner and past
// minimized windows; a minimized child gives the focus to its parent.
TEST_F(Input, MinimizingTheActiveWindowActivatesTheNextNotMinimized)
{
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    HWND hwndOwned = MakeWindow(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, hwndTop);
    ASSERT_EQ(hwndOwned, GetActiveWindow());
    BringWindowToTop(hwndOther);
    SetActiveWindow(hwndOwned);
    ShowWindow(hwndOwned, SW_MINIMIZE);
    EXPECT_EQ(hwndOther, GetActiveWindow());
    EXPECT_EQ(hwndOther, GetFocus());
    ShowWindow(hwndOther, SW_MINIMIZE);
    EXPECT_EQ(hwndTop, GetActiveWindow());
    ShowWindow(hwndTop, SW_MINIMIZE);
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    ShowWindow(hwndTop, SW_RESTORE);
    EXPECT_EQ(hwndTop, GetActiveWindow());
    // SW_SHOWMINIMIZED keeps the activation.
    ShowWindow(hwndTop, SW_SHOWMINIMIZED);
    EXPECT_EQ(hwndTop, GetActiveWindow());
    ShowWindow(hwndTop, SW_RESTORE);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hwndTop, 1);
    SetFocus(hwndChild);
    ShowWindow(hwndChild, SW_MINIMIZE);
    EXPECT_EQ(hwndTop, GetFocus());
    DestroyWindow(hwndOwned);
    DestroyWindow(hwndOther);
}

// Minimizing a window hides the windows it owns (WM_SHOWWINDOW with SW_PARENTCLOSING), so an
// active owned window passes the activation on past its owner; restoring the owner shows again
// those it hid (SW_PARENTOPENING), not one hidden before, and an owned icon stays an icon.
TEST_F(Input, MinimizingAnOwnerHidesItsOwnedWindowsUntilItIsRestored)
{
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    HWND hwndOwned = MakeWindow(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50, hwndTop);
    HWND hwndIcon = MakeWindow(WS_POPUP | WS_VISIBLE, 30, 30, 50, 50, hwndTop);
    HWND hwndHidden = MakeWindow(WS_POPUP, 40, 40, 50, 50, hwndTop);
    ShowWindow(hwndIcon, SW_MINIMIZE);
    SetActiveWindow(hwndOwned);
    ASSERT_EQ(hwndOwned, GetActiveWindow());
    auto showWindow = [](HWND hwnd) {   // the first WM_SHOWWINDOW: wParam,lParam
        for (const LoggedMsg& m : Log())
            if (m.hwnd == hwnd && m.msg == WM_SHOWWINDOW)
                return std::to_string(m.wParam) + "," + std::to_string(m.lParam);
        return std::string();
    };
    Log().clear();
    ShowWindow(hwndTop, SW_MINIMIZE);
    EXPECT_EQ(hwndOther, GetActiveWindow());
    EXPECT_EQ(hwndOther, GetFocus());
    struct Case {
        HWND hwnd;
        bool bVisible;          // while the owner is minimized
        const char* pszHeard;   // the first WM_SHOWWINDOW
    } cases[] = {{hwndOwned, false, "0,1"}, {hwndIcon, false, "0,1"}, {hwndHidden, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bVisible, IsWindowVisible(c.hwnd) != FALSE);
        EXPECT_EQ(c.pszHeard, showWindow(c.hwnd));
    }
    Log().clear();
    ShowWindow(hwndTop, SW_RESTORE);
    Case restored[] = {{hwndOwned, true, "1,3"}, {hwndIcon, true, "1,3"}, {hwndHidden, false, ""}};
    for (const Case& c : restored) {
        EXPECT_EQ(c.bVisible, IsWindowVisible(c.hwnd) != FALSE);
        EXPECT_EQ(c.pszHeard, showWindow(c.hwnd));
    }
    EXPECT_TRUE(IsIconic(hwndIcon));
    EXPECT_FALSE(IsIconic(hwndOwned));
    DestroyWindow(hwndHidden);
    DestroyWindow(hwndIcon);
    DestroyWindow(hwndOwned);
    DestroyWindow(hwndOther);
}

// A popup put inside a child window by SetParent is activated itself: by SetParent (hidden as it
// is), by SetFocus and SetActiveWindow, whether its parent is disabled or minimized; destroyed, it
// leaves the activation to the top-level window.
TEST_F(Input, APopupInsideAChildWindowIsActivatedItself)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hwndTop);
    HWND hwndPopup = MakeWindow(WS_POPUP, 0, 0, 50, 50);
    SetActiveWindow(hwndTop);
    SetFocus(hwndTop);
    EXPECT_EQ(GetDesktopWindow(), SetParent(hwndPopup, hwndChild));
    struct Case {
        const char* pszStep;
        std::function<void()> step;
        HWND hwnd;   // active and focused after
    } cases[] = {
        {"SetParent", [] {}, hwndPopup},
        {"SetFocus", [&] { SetActiveWindow(hwndTop); SetFocus(hwndPopup); }, hwndPopup},
        {"parent disabled", [&] { EnableWindow(hwndChild, FALSE); SetFocus(hwndTop); SetFocus(hwndPopup); }, hwndPopup},
        {"parent minimized", [&] { EnableWindow(hwndChild, TRUE); ShowWindow(hwndChild, SW_MINIMIZE);
                                   SetFocus(hwndTop); SetFocus(hwndPopup); }, hwndPopup},
        {"back to the top", [&] { SetFocus(hwndTop); }, hwndTop},
        {"SetForegroundWindow", [&] { EXPECT_TRUE(SetForegroundWindow(hwndPopup)); }, hwndPopup},
        {"SetActiveWindow", [&] { SetActiveWindow(hwndTop); SetActiveWindow(hwndPopup); }, hwndPopup},
        {"destroyed", [&] { DestroyWindow(hwndPopup); }, hwndTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStep);
        c.step();
        EXPECT_EQ(c.hwnd, GetActiveWindow());
        EXPECT_EQ(c.hwnd, GetForegroundWindow());
        EXPECT_EQ(c.hwnd, GetFocus());
    }
    DestroyWindow(hwndChild);
}

// A window shown minimized stays active but holds no focus, neither itself nor a child; restored,
// it hears WM_ACTIVATE again (it was active all along) and takes the focus back, or its handler
// of WM_ACTIVATE places it.
TEST_F(Input, AnActiveWindowMinimizedHoldsNoFocusUntilRestored)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hwndTop, 1);
    SetActiveWindow(hwndTop);
    struct Case {
        HWND hwndFocus;         // where the focus is before minimizing
        bool bActivateToChild;  // WM_ACTIVATE's handler puts the focus on the child
        HWND hwndAfter;         // where the focus is after the restore
    } cases[] = {{hwndChild, false, hwndTop}, {hwndTop, false, hwndTop}, {hwndTop, true, hwndChild}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bActivateToChild ? "handler" : c.hwndFocus == hwndChild ? "child" : "window");
        SetFocus(c.hwndFocus);
        Log().clear();
        ShowWindow(hwndTop, SW_SHOWMINIMIZED);
        EXPECT_EQ(hwndTop, GetActiveWindow());
        EXPECT_EQ(nullptr, GetFocus());
        bool bKilled = false;   // the window that had it hears that no window has it now
        for (const LoggedMsg& m : Log())
            bKilled |= m.hwnd == c.hwndFocus && m.msg == WM_KILLFOCUS && m.wParam == 0;
        EXPECT_TRUE(bKilled);
        EXPECT_EQ(nullptr, SetFocus(hwndChild));   // nothing inside an icon takes it
        EXPECT_EQ(nullptr, GetFocus());
        Handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* pr) {
            if (!c.bActivateToChild || hwnd != hwndTop || msg != WM_ACTIVATE || LOWORD(wParam) != WA_ACTIVE)
                return false;
            SetFocus(hwndChild);
            *pr = 0;
            return true;
        };
        Log().clear();
        ShowWindow(hwndTop, SW_RESTORE);
        Handler() = nullptr;
        EXPECT_EQ(hwndTop, GetActiveWindow());
        EXPECT_EQ(c.hwndAfter, GetFocus());
        std::vector<LoggedMsg> acts;
        for (const LoggedMsg& m : Log())
            if (m.hwnd == hwndTop && m.msg == WM_ACTIVATE)
                acts.push_back(m);
        ASSERT_EQ(1u, acts.size());
        EXPECT_EQ((WPARAM)WA_ACTIVE, acts[0].wParam);
        EXPECT_EQ(0, acts[0].lParam);
    }
    // An icon activated takes the focus from the window that had it, and holds none.
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    ShowWindow(hwndTop, SW_MINIMIZE);
    SetFocus(hwndOther);
    SetActiveWindow(hwndTop);
    EXPECT_EQ(hwndTop, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    DestroyWindow(hwndOther);
}

// Hiding by SetWindowPos leaves the activation, the focus and the foreground where they are, with
// or without SWP_NOACTIVATE; hiding by ShowWindow passes them on.
TEST_F(Input, HidingBySetWindowPosKeepsTheActivationAndTheFocus)
{
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwndOther, 1);
    for (UINT uExtra : {(UINT)SWP_NOACTIVATE, 0u}) {
        SCOPED_TRACE(uExtra);
        SetForegroundWindow(hwndOther);
        SetFocus(hwndChild);
        SetWindowPos(hwndChild, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | uExtra);
        EXPECT_EQ(hwndChild, GetFocus());
        SetWindowPos(hwndOther, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | uExtra);
        EXPECT_FALSE(IsWindowVisible(hwndOther));
        EXPECT_EQ(hwndOther, GetActiveWindow());
        EXPECT_EQ(hwndOther, GetForegroundWindow());
        EXPECT_EQ(hwndChild, GetFocus());
        ShowWindow(hwndOther, SW_SHOW);
        ShowWindow(hwndChild, SW_SHOW);
    }
    // ShowWindow hiding a child moves the focus only when the child holds it itself.
    HWND hwndInner = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndChild, 2);
    SetFocus(hwndInner);
    ShowWindow(hwndChild, SW_HIDE);
    EXPECT_EQ(hwndInner, GetFocus());
    ShowWindow(hwndChild, SW_SHOW);
    SetFocus(hwndChild);
    ShowWindow(hwndChild, SW_HIDE);
    EXPECT_EQ(hwndOther, GetFocus());
    ShowWindow(hwndOther, SW_HIDE);
    EXPECT_EQ(hwndTop, GetActiveWindow());
    // The desktop taking the foreground leaves nothing active.
    EXPECT_TRUE(SetForegroundWindow(GetDesktopWindow()));
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_NE(hwndTop, GetForegroundWindow());
    DestroyWindow(hwndOther);
}

// A hidden top-level window given a place in the order without SWP_NOACTIVATE is activated and
// takes the focus while it stays hidden; the activation comes between WM_WINDOWPOSCHANGING and the
// move's WM_WINDOWPOSCHANGED.
TEST_F(Input, PlacingAHiddenWindowActivatesItUnlessKeptFromIt)
{
    struct Case {
        const char* pszName;
        HWND hwndAfter;
        int x, y, cx, cy;
        UINT uFlags;
        bool bActivated;
    } cases[] = {
        {"topmost, same place and size", HWND_TOPMOST, 10, 10, 50, 50, 0, true},
        {"to the top", HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, true},
        {"to the top, kept from activation", HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        HWND hwndHidden = MakeWindow(WS_POPUP, 10, 10, 50, 50);
        SetActiveWindow(hwndTop);
        SetFocus(hwndTop);
        Log().clear();
        SetWindowPos(hwndHidden, c.hwndAfter, c.x, c.y, c.cx, c.cy, c.uFlags);
        EXPECT_FALSE(IsWindowVisible(hwndHidden));
        EXPECT_EQ(c.bActivated ? hwndHidden : hwndTop, GetActiveWindow());
        EXPECT_EQ(c.bActivated ? hwndHidden : hwndTop, GetFocus());
        if (c.bActivated) {
            std::vector<UINT> v = Messages(hwndHidden, true);
            auto itChanging = std::find(v.begin(), v.end(), (UINT)WM_WINDOWPOSCHANGING);
            auto itActivate = std::find(itChanging, v.end(), (UINT)WM_ACTIVATE);
            EXPECT_NE(v.end(), itActivate) << "WM_ACTIVATE after WM_WINDOWPOSCHANGING";
            EXPECT_NE(v.end(), std::find(itActivate, v.end(), (UINT)WM_WINDOWPOSCHANGED))
                << "the move's WM_WINDOWPOSCHANGED after WM_ACTIVATE";
        }
        DestroyWindow(hwndHidden);
    }
}

// A window activated while the focus is outside it (or nowhere) takes the focus itself, even when
// its procedure answers WM_ACTIVATE without the default handling.
TEST_F(Input, ActivationBringsTheFocusIntoTheActiveWindow)
{
    HWND hwndOther = MakeWindow(WS_POPUP, 10, 10, 50, 50);
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* pr) {
        *pr = 0;
        return h == hwndOther && msg == WM_ACTIVATE;
    };
    for (bool bFocusNowhere : {true, false}) {
        SCOPED_TRACE(bFocusNowhere ? "no focus before" : "focus in another window");
        ShowWindow(hwndOther, SW_HIDE);
        SetActiveWindow(hwndTop);
        SetFocus(bFocusNowhere ? nullptr : hwndTop);
        Log().clear();
        ShowWindow(hwndOther, SW_SHOW);
        EXPECT_EQ(hwndOther, GetActiveWindow());
        EXPECT_EQ(hwndOther, GetFocus());
        std::vector<UINT> v = Messages(hwndOther, true);
        auto itActivate = std::find(v.begin(), v.end(), (UINT)WM_ACTIVATE);
        EXPECT_NE(v.end(), std::find(itActivate, v.end(), (UINT)WM_SETFOCUS)) << "WM_SETFOCUS after WM_ACTIVATE";
    }
    DestroyWindow(hwndOther);
}

// SetActiveWindow on a child window changes nothing, sets no error and answers the active window.
TEST_F(Input, SetActiveWindowOnAChildKeepsTheActiveWindow)
{
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndTop, 1);
    HWND hwndDesktopChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndTop, 2);
    SetParent(hwndDesktopChild, GetDesktopWindow());
    for (HWND h : {hwndChild, hwndDesktopChild}) {
        SetActiveWindow(hwndOther);
        Log().clear();
        SetLastError(0xdeadbeef);
        EXPECT_EQ(hwndOther, SetActiveWindow(h));
        EXPECT_EQ((DWORD)0xdeadbeef, GetLastError());
        EXPECT_EQ(hwndOther, GetActiveWindow());
        EXPECT_EQ("", Names(Messages()));
    }
    DestroyWindow(hwndDesktopChild);
    DestroyWindow(hwndOther);
}

// A top-level window given WS_CHILD may still take the foreground while it keeps WS_POPUP;
// without WS_POPUP it is refused and the activation stays.
TEST_F(Input, SetForegroundWindowRefusesATopLevelWindowStyledAsAChildOnly)
{
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    SetForegroundWindow(hwndTop);
    SetWindowLong(hwndOther, GWL_STYLE, GetWindowLong(hwndOther, GWL_STYLE) | WS_CHILD);
    EXPECT_TRUE(SetForegroundWindow(hwndOther));
    EXPECT_EQ(hwndOther, GetActiveWindow());
    EXPECT_EQ(hwndOther, GetFocus());
    SetForegroundWindow(hwndTop);
    SetWindowLong(hwndOther, GWL_STYLE, GetWindowLong(hwndOther, GWL_STYLE) & ~WS_POPUP);
    EXPECT_FALSE(SetForegroundWindow(hwndOther));
    EXPECT_EQ(hwndTop, GetActiveWindow());
    EXPECT_EQ(hwndTop, GetFocus());
    DestroyWindow(hwndOther);
}

// The CBT hook hears of a focus change, an activation, a minimise or maximise, a system command
// and a destruction before each happens, and stops it with a non-zero answer.
TEST_F(Input, CbtHookHearsOfChangesFirstAndMayStopThem)
{
    struct Seen {
        int nCode;
        WPARAM wParam;
        LPARAM lParam;   // for HCBT_ACTIVATE the window active before
    };
    static HHOOK s_hhk;
    static int s_nStop;
    static std::vector<Seen> s_seen;
    struct H {
        static LRESULT CALLBACK Cbt(int nCode, WPARAM wParam, LPARAM lParam)
        {
            if (nCode == HCBT_ACTIVATE)
                lParam = (LPARAM)((CBTACTIVATESTRUCT*)lParam)->hWndActive;
            if (nCode != HCBT_CREATEWND)
                s_seen.push_back({nCode, wParam, lParam});
            if (nCode == s_nStop)
                return 1;
            return CallNextHookEx(s_hhk, nCode, wParam, lParam);
        }
    };
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndTop, 1);
    HWND hwndOther = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 100, 100);
    SetActiveWindow(hwndTop);
    SetFocus(hwndTop);
    ASSERT_EQ(hwndTop, GetFocus());
    struct Case {
        const char* pszWhat;
        std::function<void()> act;
        Seen first;
        std::function<bool()> done;
    } cases[] = {
        {"SetFocus", [&] { SetFocus(hwndChild); }, {HCBT_SETFOCUS, (WPARAM)hwndChild, (LPARAM)hwndTop},
         [&] { return GetFocus() == hwndChild; }},
        {"SetActiveWindow", [&] { SetActiveWindow(hwndOther); }, {HCBT_ACTIVATE, (WPARAM)hwndOther, (LPARAM)hwndTop},
         [&] { return GetActiveWindow() == hwndOther; }},
        {"ShowWindow", [&] { ShowWindow(hwndOther, SW_MAXIMIZE); }, {HCBT_MINMAX, (WPARAM)hwndOther, SW_MAXIMIZE},
         [&] { return IsZoomed(hwndOther) != FALSE; }},
        {"WM_SYSCOMMAND", [&] { DefWindowProc(hwndOther, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
         {HCBT_SYSCOMMAND, SC_MINIMIZE, 0}, [&] { return IsIconic(hwndOther) != FALSE; }},
        {"DestroyWindow", [&] { DestroyWindow(hwndOther); }, {HCBT_DESTROYWND, (WPARAM)hwndOther, 0},
         [&] { return !IsWindow(hwndOther); }},
    };
    s_hhk = SetWindowsHookEx(WH_CBT, H::Cbt, nullptr, GetCurrentThreadId());
    for (const Case& c : cases)
        for (bool bStop : {true, false}) {
            SCOPED_TRACE(std::string(c.pszWhat) + (bStop ? " stopped" : " let through"));
            s_nStop = bStop ? c.first.nCode : -1;
            s_seen.clear();
            c.act();
            if (s_seen.empty()) {   // not heard at all (the hook is still taken off below)
                ADD_FAILURE() << "the hook heard nothing";
                continue;
            }
            EXPECT_EQ(c.first.nCode, s_seen[0].nCode);
            EXPECT_EQ(c.first.wParam, s_seen[0].wParam);
            EXPECT_EQ(c.first.lParam, s_seen[0].lParam);
            EXPECT_EQ(!bStop, c.done());
        }
    UnhookWindowsHookEx(s_hhk);
}

// An unhandled WM_CONTEXTMENU climbs the parents, each time naming the child that passed it on.
TEST_F(Input, ContextMenuRequestGoesUpNamingTheChildItCameFrom)
{
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hwndTop, 1);
    HWND hwndInner = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndChild, 2);
    Log().clear();
    SendMessage(hwndInner, WM_CONTEXTMENU, 0xcafe, MAKELPARAM(5, 5));
    std::vector<std::pair<HWND, WPARAM>> got;
    for (const LoggedMsg& m : Log())
        if (m.msg == WM_CONTEXTMENU)
            got.push_back({m.hwnd, m.wParam});
    std::vector<std::pair<HWND, WPARAM>> want = {
        {hwndInner, 0xcafe}, {hwndChild, (WPARAM)hwndInner}, {hwndTop, (WPARAM)hwndChild}};
    EXPECT_EQ(want, got);
}

// Of the hooks of one kind the newest runs first, but the thread's own ones all before the global
// ones (set for thread 0), each reaching the next through CallNextHookEx.
TEST_F(Input, ThreadHooksRunBeforeGlobalOnesNewestFirst)
{
    static HHOOK s_hhk[3];
    static std::string s_order;
    struct H {
        static LRESULT Log(int i, int nCode, WPARAM wParam, LPARAM lParam)
        {
            if (nCode == HCBT_SYSCOMMAND)
                s_order += (char)('0' + i);
            return CallNextHookEx(s_hhk[i], nCode, wParam, lParam);
        }
        static LRESULT CALLBACK Thread0(int nCode, WPARAM wParam, LPARAM lParam) { return Log(0, nCode, wParam, lParam); }
        static LRESULT CALLBACK Global1(int nCode, WPARAM wParam, LPARAM lParam) { return Log(1, nCode, wParam, lParam); }
        static LRESULT CALLBACK Thread2(int nCode, WPARAM wParam, LPARAM lParam) { return Log(2, nCode, wParam, lParam); }
    };
    s_order.clear();
    s_hhk[0] = SetWindowsHookEx(WH_CBT, H::Thread0, nullptr, GetCurrentThreadId());
    s_hhk[1] = SetWindowsHookEx(WH_CBT, H::Global1, GetModuleHandle(nullptr), 0);
    s_hhk[2] = SetWindowsHookEx(WH_CBT, H::Thread2, nullptr, GetCurrentThreadId());
    DefWindowProc(hwndTop, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_EQ("201", s_order);
    for (HHOOK h : s_hhk)
        UnhookWindowsHookEx(h);
}

TEST_F(Input, HooksSwallowWhatTheyAnswerNonZero)
{
    static HHOOK s_hhkMouse, s_hhkKey;
    struct H {
        static LRESULT CALLBACK Mouse(int nCode, WPARAM wParam, LPARAM lParam)
        {
            if (nCode == HC_ACTION && wParam == WM_MOUSEWHEEL)
                return 1;
            return CallNextHookEx(s_hhkMouse, nCode, wParam, lParam);
        }
        static LRESULT CALLBACK Key(int nCode, WPARAM wParam, LPARAM lParam)
        {
            return CallNextHookEx(s_hhkKey, nCode, wParam, lParam);
        }
    };
    s_hhkMouse = SetWindowsHookEx(WH_MOUSE, H::Mouse, nullptr, GetCurrentThreadId());
    s_hhkKey = SetWindowsHookEx(WH_KEYBOARD, H::Key, nullptr, GetCurrentThreadId());
    SetFocus(hwndTop);
    host::InjectWheel(150, 150, WHEEL_DELTA);
    host::InjectKey(VK_SPACE);
    Pump();
    std::vector<UINT> v;
    for (const LoggedMsg& m : Inputs())
        v.push_back(m.msg);
    EXPECT_EQ("KEYDOWN CHAR KEYUP", Names(v));
    UnhookWindowsHookEx(s_hhkMouse);
    UnhookWindowsHookEx(s_hhkKey);
}

TEST_F(Input, CaretHideCountAndPosition)
{
    EXPECT_FALSE(ShowCaret(hwndTop));         // no caret yet
    ASSERT_TRUE(CreateCaret(hwndTop, nullptr, 2, 16));
    EXPECT_TRUE(SetCaretPos(30, 40));
    POINT pt;
    EXPECT_TRUE(GetCaretPos(&pt));
    EXPECT_EQ(30, pt.x);
    EXPECT_EQ(40, pt.y);
    COLORREF crBefore = host::DisplayPixel(130, 140);
    ShowCaret(hwndTop);                        // created hidden: one show makes it visible
    EXPECT_NE(crBefore, host::DisplayPixel(130, 140));
    HideCaret(hwndTop);
    HideCaret(nullptr);                        // NULL means the caret's own window
    EXPECT_EQ(crBefore, host::DisplayPixel(130, 140));
    ShowCaret(hwndTop);
    EXPECT_EQ(crBefore, host::DisplayPixel(130, 140));   // still hidden once
    ShowCaret(hwndTop);
    EXPECT_NE(crBefore, host::DisplayPixel(130, 140));
    // It blinks on the clock.
    host::AdvanceClock(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(crBefore, host::DisplayPixel(130, 140));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&pt));
}

TEST_F(Input, TheDefaultSetCursorShowsTheClassCursor)
{
    HCURSOR hIBeam = LoadCursor(nullptr, IDC_IBEAM);
    ASSERT_NE(nullptr, hIBeam);
    EXPECT_EQ(hIBeam, LoadCursor(nullptr, IDC_IBEAM));   // one shared handle per id
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = hIBeam;
    wc.lpszClassName = "IBeam";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("IBeam", "", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    host::InjectMouseMove(510, 510);
    Pump();
    EXPECT_EQ(hIBeam, GetCursor());
    EXPECT_EQ(-1, ShowCursor(FALSE));
    EXPECT_EQ(0, ShowCursor(TRUE));
    DestroyWindow(hwnd);
    UnregisterClass("IBeam", nullptr);
}

TEST_F(Input, BeepsAreRecorded)
{
    host::TakeBeeps();
    MessageBeep((UINT)-1);
    MessageBeep(MB_ICONEXCLAMATION);
    std::vector<UINT> v = host::TakeBeeps();
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ((UINT)-1, v[0]);
    EXPECT_EQ((UINT)MB_ICONEXCLAMATION, v[1]);
}

} // namespace
