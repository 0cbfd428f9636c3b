// Creation, destruction, relations, styles and geometry of windows.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void ExpectWindowRect(HWND hwnd, const RECT& rcExpected)
{
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rcExpected.left, rc.left);
    EXPECT_EQ(rcExpected.top, rc.top);
    EXPECT_EQ(rcExpected.right, rc.right);
    EXPECT_EQ(rcExpected.bottom, rc.bottom);
}

struct Windows : testing::Test {
    void SetUp() override
    {
        host::UseVirtualClock();
        RegisterLogClass();
        Log().clear();
        Handler() = nullptr;
    }
    void TearDown() override { Handler() = nullptr; }
};

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveWithTheCreateStruct)
{
    CREATESTRUCT seen = {};
    Handler() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        if (msg == WM_CREATE)
            seen = *(CREATESTRUCT*)lParam;
        return false;
    };
    int nParam = 7;
    HWND hwnd = CreateWindowEx(WS_EX_TOOLWINDOW, "Log", "title", WS_POPUP, 10, 20, 200, 100, nullptr, nullptr, nullptr,
                               &nParam);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ("NCCREATE CREATE SIZE MOVE", Names(Messages(hwnd)));
    EXPECT_EQ(&nParam, seen.lpCreateParams);
    EXPECT_EQ(10, seen.x);
    EXPECT_EQ(20, seen.y);
    EXPECT_EQ(200, seen.cx);
    EXPECT_EQ(100, seen.cy);
    EXPECT_STREQ("title", seen.lpszName);
    EXPECT_EQ((DWORD)WS_EX_TOOLWINDOW, seen.dwExStyle & WS_EX_TOOLWINDOW);
    char sz[32];
    EXPECT_EQ(5, GetWindowText(hwnd, sz, sizeof(sz)));
    EXPECT_STREQ("title", sz);
    DestroyWindow(hwnd);
}

// A sizing frame (or an overlapped window) lets WM_GETMINMAXINFO bound the size asked for, on a
// window that has no rectangle yet; the creation structure keeps the size as asked, a negative
// size makes an empty window and far edges stop at the largest coordinate.
TEST_F(Windows, CreationBoundsTheSizeByTheMinMaxInfoAndKeepsTheSizeAsked)
{
    const int cxMax = GetSystemMetrics(SM_CXMAXTRACK), cyMax = GetSystemMetrics(SM_CYMAXTRACK);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) + 12, cxMax);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) + 12, cyMax);
    HWND hwndParent = MakeWindow(WS_POPUP, 0, 0, 300, 200);
    struct Case {
        DWORD dwStyle;
        bool bChild;
        int x, y, cx, cy;
        RECT rcExpected;
    } cases[] = {
        {WS_CHILD | WS_THICKFRAME, true, 0, 0, 0, 0, {0, 0, 6, 6}},   // down to the frame alone
        {WS_CHILD | WS_THICKFRAME | WS_BORDER, true, 0, 0, 0, 0, {0, 0, 112, 27}},
        {WS_CHILD | WS_THICKFRAME, true, 5, 5, 500, 500, {5, 5, 505, 505}},
        {WS_CHILD, true, -20, -20, -10, -10, {-20, -20, -20, -20}},
        {WS_CHILD, true, 20, 10, INT_MAX, INT_MAX, {20, 10, INT_MAX, INT_MAX}},
        {WS_OVERLAPPEDWINDOW, false, 10, 10, 20, 20, {10, 10, 122, 37}},
        {WS_POPUP, false, 10, 10, 20, 20, {10, 10, 30, 30}},
        {WS_OVERLAPPEDWINDOW, false, 300000, 300000, 200000, 200000, {300000, 300000, 300000 + cxMax, 300000 + cyMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwStyle << std::dec << " " << c.cx << "x" << c.cy);
        RECT rcAtMinMax = {1, 1, 1, 1};
        MINMAXINFO mmi = {};
        int cxNcCreate = 0;
        Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (msg == WM_GETMINMAXINFO) {
                GetWindowRect(hwnd, &rcAtMinMax);
                mmi = *(MINMAXINFO*)lParam;
            } else if (msg == WM_NCCREATE)
                cxNcCreate = ((CREATESTRUCT*)lParam)->cx;
            return false;
        };
        HWND hwnd = MakeWindow(c.dwStyle, c.x, c.y, c.cx, c.cy, c.bChild ? hwndParent : nullptr);
        ASSERT_TRUE(IsWindow(hwnd));
        Handler() = nullptr;
        ExpectWindowRect(hwnd, c.rcExpected);
        EXPECT_EQ(c.cx, cxNcCreate);
        if ((c.dwStyle & WS_THICKFRAME)) {
            EXPECT_TRUE(IsRectEmpty(&rcAtMinMax) && rcAtMinMax.left == 0 && rcAtMinMax.top == 0);
            EXPECT_EQ(cxMax, mmi.ptMaxTrackSize.x);
            EXPECT_EQ(cyMax, mmi.ptMaxTrackSize.y);
        }
        DestroyWindow(hwnd);
    }
    // A bordered child's maximized frame lies just outside its parent's client area (a sizing
    // frame without a border line is 3 pixels wide, as a Windows program shows it under Wine).
    MINMAXINFO mmi = {};
    Handler() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        if (msg == WM_GETMINMAXINFO)
            mmi = *(MINMAXINFO*)lParam;
        return false;
    };
    DestroyWindow(MakeWindow(WS_CHILD | WS_THICKFRAME, 0, 0, 50, 50, hwndParent));
    Handler() = nullptr;
    EXPECT_EQ(306, mmi.ptMaxSize.x);
    EXPECT_EQ(206, mmi.ptMaxSize.y);
    EXPECT_EQ(-3, mmi.ptMaxPosition.x);
    EXPECT_EQ(-3, mmi.ptMaxPosition.y);
    EXPECT_EQ(6, mmi.ptMinTrackSize.x);
    EXPECT_EQ(6, mmi.ptMinTrackSize.y);
    DestroyWindow(hwndParent);
}

// A scroll bar takes its room only where the window has enough: the vertical one needs the full
// width (left by the borders), the horizontal one more than the height.
TEST_F(Windows, ScrollBarsTakeRoomOnlyWhereThereIsEnough)
{
    const int cxBar = GetSystemMetrics(SM_CXVSCROLL), cyBar = GetSystemMetrics(SM_CYHSCROLL);
    HWND hwndParent = MakeWindow(WS_POPUP, 0, 0, 300, 300);
    HWND hwnd = MakeWindow(WS_CHILD | WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 200, hwndParent);
    struct Case {
        DWORD dwExStyle;
        int cx, cy, cxClient, cyClient;
    } cases[] = {
        {0, 100, cyBar, 100 - cxBar, cyBar},
        {0, 100, cyBar + 1, 100 - cxBar, 1},
        {0, cxBar - 1, 100, cxBar - 1, 100 - cyBar},
        {0, cxBar, 100, 0, 100 - cyBar},
        {WS_EX_CLIENTEDGE, cxBar, 100, cxBar - 4, 96 - cyBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy << " ex " << c.dwExStyle);
        SetWindowLong(hwnd, GWL_EXSTYLE, c.dwExStyle);
        MoveWindow(hwnd, 0, 0, c.cx, c.cy, FALSE);
        RECT rc;
        GetWindowRect(hwnd, &rc);
        EXPECT_EQ(0, DefWindowProc(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&rc));
        EXPECT_EQ(c.cxClient, rc.right - rc.left);
        EXPECT_EQ(c.cyClient, rc.bottom - rc.top);
    }
    DestroyWindow(hwndParent);
}

// SetWindowPos and MoveWindow keep positions and sizes within 16 bits.
TEST_F(Windows, SetWindowPosLimitsPositionsAndSizesTo16Bits)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    struct Case {
        int x, y, cx, cy;
        RECT rcExpected;
    } cases[] = {
        {-32769, -40000, 40000, 90000, {-32768, -32768, -1, -1}},
        {32768, 40000, -5, -90000, {32767, 32767, 32767, 32767}},
        {70000, -70000, 10, 10, {32767, -32768, 32777, -32758}},
    };
    for (const Case& c : cases) {
        WINDOWPOS wpSeen = {};
        Handler() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (msg == WM_WINDOWPOSCHANGING)
                wpSeen = *(WINDOWPOS*)lParam;
            return false;
        };
        SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Handler() = nullptr;
        ExpectWindowRect(hwnd, c.rcExpected);
        EXPECT_EQ(c.rcExpected.left, wpSeen.x);
        EXPECT_EQ(c.rcExpected.right - c.rcExpected.left, wpSeen.cx);
    }
    DestroyWindow(hwnd);
}

TEST_F(Windows, CreateReturningMinusOneFailsAndDestroys)
{
    Handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* pr) {
        if (msg != WM_CREATE)
            return false;
        *pr = -1;
        return true;
    };
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(nullptr, hwnd);
    EXPECT_EQ("NCCREATE CREATE DESTROY NCDESTROY", Names(Messages()));
}

TEST_F(Windows, ChildWithoutParentFailsAndUnknownClassFails)
{
    EXPECT_EQ(nullptr, MakeWindow(WS_CHILD, 0, 0, 10, 10));
    EXPECT_EQ(nullptr, CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ((DWORD)ERROR_CANNOT_FIND_WND_CLASS, GetLastError());
}

// A window that is no child takes hMenu as its menu, so it must be one, and it goes with the
// window; a child takes an id.
TEST_F(Windows, ATopLevelWindowsMenuMustBeAMenuAndGoesWithTheWindow)
{
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    for (DWORD dwStyle : {(DWORD)WS_POPUP, (DWORD)WS_OVERLAPPED, (DWORD)(WS_CHILD | WS_POPUP)}) {
        SetLastError(0);
        EXPECT_EQ(nullptr, MakeWindow(dwStyle, 0, 0, 10, 10, hwndTop, 1)) << dwStyle;
        EXPECT_EQ((DWORD)ERROR_INVALID_MENU_HANDLE, GetLastError());
    }
    HMENU hMenu = CreateMenu();
    HWND hwndWithMenu = CreateWindowEx(0, "Log", "", WS_POPUP, 0, 0, 10, 10, nullptr, hMenu, nullptr, nullptr);
    EXPECT_TRUE(hwndWithMenu != nullptr);
    DestroyWindow(hwndWithMenu);
    SetLastError(0);
    EXPECT_FALSE(IsMenu(hMenu)) << "destroyed with its window";
    EXPECT_EQ((DWORD)ERROR_INVALID_MENU_HANDLE, GetLastError());
    EXPECT_TRUE(MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndTop, 1) != nullptr);
    DestroyWindow(hwndTop);
}

TEST_F(Windows, DestroySendsDestroyTopDownAndNcDestroyBottomUp)
{
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND hwndChild = MakeWindow(WS_CHILD, 0, 0, 50, 50, hwndTop, 1);
    HWND hwndGrand = MakeWindow(WS_CHILD, 0, 0, 20, 20, hwndChild, 2);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(hwndTop));
    std::vector<std::pair<HWND, UINT>> got;
    for (const LoggedMsg& m : Log())
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY)
            got.push_back({m.hwnd, m.msg});
    std::vector<std::pair<HWND, UINT>> want = {
        {hwndTop, WM_DESTROY}, {hwndChild, WM_DESTROY}, {hwndGrand, WM_DESTROY},
        {hwndGrand, WM_NCDESTROY}, {hwndChild, WM_NCDESTROY}, {hwndTop, WM_NCDESTROY}};
    EXPECT_EQ(want, got);
    EXPECT_FALSE(IsWindow(hwndTop));
    EXPECT_FALSE(IsWindow(hwndGrand));
    // A stale handle fails as on Windows.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(hwndChild));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    RECT rc;
    EXPECT_FALSE(GetWindowRect(hwndChild, &rc));
}

// A window at WM_NCDESTROY has lost its children already: it takes no new child (which would
// outlive it), no new parent and no new place among its siblings; it may still be moved.
TEST_F(Windows, AWindowAtNcDestroyTakesNoChildParentOrZOrder)
{
    HWND hwndOther = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND hwndTop = MakeWindow(WS_POPUP, 10, 20, 100, 200);
    HWND hwndChild = MakeWindow(WS_CHILD, 0, 0, 50, 50, hwndTop, 1);
    struct Seen {
        HWND hwnd;
        BOOL bZOrder;
        HWND hwndOldParent, hwndNewChild;
        DWORD dwZOrderError, dwParentError, dwChildError;
        RECT rcMoved;
    };
    std::vector<Seen> seen;
    Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_NCDESTROY)
            return false;
        Seen x = {hwnd};
        SetLastError(0);
        x.bZOrder = SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        x.dwZOrderError = GetLastError();
        SetLastError(0);
        x.hwndOldParent = SetParent(hwnd, hwndOther);
        x.dwParentError = GetLastError();
        SetLastError(0);
        x.hwndNewChild = MakeWindow(WS_CHILD, 0, 0, 5, 5, hwnd, 3);
        x.dwChildError = GetLastError();
        MoveWindow(hwnd, 11, 12, 20, 30, FALSE);
        GetWindowRect(hwnd, &x.rcMoved);
        seen.push_back(x);
        return false;
    };
    RECT rcTopBefore;
    GetWindowRect(hwndTop, &rcTopBefore);
    EXPECT_TRUE(DestroyWindow(hwndTop));
    Handler() = nullptr;
    ASSERT_EQ(2u, seen.size());   // the child first, then the window it was inside
    EXPECT_EQ(hwndChild, seen[0].hwnd);
    EXPECT_EQ(hwndTop, seen[1].hwnd);
    for (const Seen& x : seen) {
        SCOPED_TRACE(x.hwnd == hwndTop ? "top" : "child");
        EXPECT_FALSE(x.bZOrder);
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, x.dwZOrderError);
        EXPECT_EQ(nullptr, x.hwndOldParent);
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, x.dwParentError);
        EXPECT_EQ(nullptr, x.hwndNewChild);
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, x.dwChildError);
    }
    // Moved where asked, still where it was: on the screen for the top one, inside it for the child.
    EXPECT_EQ(11, seen[1].rcMoved.left);
    EXPECT_EQ(42, seen[1].rcMoved.bottom);
    EXPECT_EQ(rcTopBefore.left + 11, seen[0].rcMoved.left);
    EXPECT_EQ(rcTopBefore.top + 42, seen[0].rcMoved.bottom);
    EXPECT_FALSE(IsWindow(hwndTop));
    EXPECT_FALSE(IsWindow(hwndChild));
    DestroyWindow(hwndOther);
}

// The desktop belongs to no program: its procedure and longs are not the caller's to read or
// change; its styles are those of a visible popup clipping what it holds.
TEST_F(Windows, TheDesktopsProcedureAndLongsAreDenied)
{
    HWND hwndDesktop = GetDesktopWindow();
    EXPECT_EQ((LONG_PTR)(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              GetWindowLongPtr(hwndDesktop, GWL_STYLE));
    struct {
        const char* pszWhat;
        LONG_PTR (*pfn)(HWND);
    } denied[] = {
        {"get procedure", [](HWND h) { return GetWindowLongPtr(h, GWLP_WNDPROC); }},
        {"set procedure", [](HWND h) { return SetWindowLongPtr(h, GWLP_WNDPROC, (LONG_PTR)DefWindowProc); }},
        {"set user data", [](HWND h) { return SetWindowLongPtr(h, GWLP_USERDATA, 5); }},
        {"set style", [](HWND h) { return SetWindowLongPtr(h, GWL_STYLE, WS_POPUP); }},
    };
    for (const auto& d : denied) {
        SCOPED_TRACE(d.pszWhat);
        SetLastError(0);
        EXPECT_EQ(0, d.pfn(hwndDesktop));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    }
    EXPECT_EQ(0, GetWindowLongPtr(hwndDesktop, GWLP_USERDATA));
    EXPECT_EQ((LONG_PTR)(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              GetWindowLongPtr(hwndDesktop, GWL_STYLE));
    // A style with the top bit is a 32-bit flag word: the pointer-sized long does not widen its sign.
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ((LONG_PTR)(DWORD)GetWindowLong(hwnd, GWL_STYLE), GetWindowLongPtr(hwnd, GWL_STYLE));
    EXPECT_GT(GetWindowLongPtr(hwnd, GWL_STYLE), 0);
    DestroyWindow(hwnd);
}

TEST_F(Windows, RelationsParentOwnerAndZOrder)
{
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND hwndOwned = MakeWindow(WS_POPUP, 0, 0, 10, 10, hwndTop);
    HWND a = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndTop, 11);
    HWND b = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndTop, 12);
    EXPECT_EQ(hwndTop, GetParent(a));
    EXPECT_EQ(hwndTop, GetParent(hwndOwned));            // a popup's owner
    EXPECT_EQ(hwndTop, GetWindow(hwndOwned, GW_OWNER));
    EXPECT_EQ(GetDesktopWindow(), GetAncestor(hwndOwned, GA_PARENT));
    EXPECT_EQ(hwndTop, GetAncestor(a, GA_ROOT));
    EXPECT_EQ(a, GetWindow(hwndTop, GW_CHILD));          // the first child is on top
    EXPECT_EQ(b, GetWindow(a, GW_HWNDNEXT));
    EXPECT_EQ(a, GetTopWindow(hwndTop));
    EXPECT_EQ(a, GetDlgItem(hwndTop, 11));
    EXPECT_EQ(12, GetDlgCtrlID(b));
    EXPECT_TRUE(IsChild(hwndTop, a));
    EXPECT_FALSE(IsChild(hwndTop, hwndOwned));
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(b, GetWindow(hwndTop, GW_CHILD));
    BringWindowToTop(a);
    EXPECT_EQ(a, GetTopWindow(hwndTop));
    // Destroying the owner destroys the owned window first.
    DestroyWindow(hwndTop);
    EXPECT_FALSE(IsWindow(hwndOwned));
}

// Owned windows stay just above their owner when it moves up, a topmost one in the topmost band;
// a window owned by a topmost window is topmost itself.
TEST_F(Windows, OwnedWindowsFollowTheirOwnerUpTheStack)
{
    HWND d = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND f = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND c = MakeWindow(WS_POPUP, 0, 0, 10, 10, f);
    HWND b = MakeWindow(WS_POPUP, 0, 0, 10, 10, f, 0, WS_EX_TOPMOST);
    HWND e = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10, nullptr, 0, WS_EX_TOPMOST);
    auto order = [&]() {
        std::string str;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            for (auto [hw, ch] : {std::pair{a, 'A'}, {b, 'B'}, {c, 'C'}, {d, 'D'}, {e, 'E'}, {f, 'F'}})
                if (h == hw)
                    str += ch;
        return str;
    };
    EXPECT_EQ("ABECFD", order());
    SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ("ABCFED", order());
    SetWindowPos(e, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    EXPECT_EQ("ABFECD", order());
    // Hidden owned windows follow too.
    ShowWindow(c, SW_HIDE);
    SetWindowPos(d, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ("ABCFDE", order());
    HWND g = MakeWindow(WS_POPUP, 0, 0, 10, 10, a);
    EXPECT_TRUE(GetWindowLong(g, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(g, GetTopWindow(nullptr));
    for (HWND h : {g, a, b, c, d, e, f})
        DestroyWindow(h);
}

// The top-level stack, as SetWindowPos leaves it: X, then O owning a and b, a owning c, made in
// that order and hidden (so nothing is activated); each step from a fresh stack. Lowercase
// letters and O are the owner group; "*" marks a topmost window.
TEST_F(Windows, TopmostStateAndPlaceFollowTheOwners)
{
    struct Step {
        char cWindow;
        HWND hwndAfter;   // or one of the letters, as a small number
        UINT uFlags;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* order;
    } cases[] = {
        {"as made", {}, "cbaOX"},
        {"HWND_TOPMOST: the window and its owned windows, not its owner", {{'a', HWND_TOPMOST, 0}}, "c*a*bOX"},
        {"HWND_NOTOPMOST: below the topmost band, the owners just below", {{'a', HWND_TOPMOST, 0}, {'a', HWND_NOTOPMOST, 0}}, "cabOX"},
        {"HWND_NOTOPMOST on an owned window clears its whole owner group",
         {{'O', HWND_TOPMOST, 0}, {'c', HWND_NOTOPMOST, 0}}, "cabOX"},
        {"HWND_NOTOPMOST on a window not topmost leaves the others", {{'a', HWND_TOPMOST, 0}, {'b', HWND_NOTOPMOST, 0}}, "c*a*bOX"},
        {"after a window not topmost: no longer topmost", {{'a', HWND_TOPMOST, 0}, {'a', (HWND)'b', 0}}, "bcaOX"},
        {"HWND_TOP pulls the owners up", {{'X', HWND_TOP, 0}, {'a', HWND_TOP, 0}}, "cabOX"},
        {"HWND_BOTTOM takes the owners down", {{'c', HWND_BOTTOM, 0}}, "bXcaO"},
        {"SWP_NOOWNERZORDER: alone, still above its owner", {{'c', HWND_BOTTOM, SWP_NOOWNERZORDER}}, "bcaOX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND x = MakeWindow(WS_POPUP, 0, 0, 10, 10);
        HWND o = MakeWindow(WS_POPUP, 0, 0, 10, 10);
        HWND a = MakeWindow(WS_POPUP, 0, 0, 10, 10, o);
        HWND b = MakeWindow(WS_POPUP, 0, 0, 10, 10, o);
        HWND cc = MakeWindow(WS_POPUP, 0, 0, 10, 10, a);
        const std::pair<HWND, char> names[] = {{x, 'X'}, {o, 'O'}, {a, 'a'}, {b, 'b'}, {cc, 'c'}};
        auto byName = [&](char ch) {
            for (auto [h, n] : names)
                if (n == ch)
                    return h;
            return HWND(nullptr);
        };
        for (const Step& st : c.steps) {
            UINT_PTR nAfter = (UINT_PTR)st.hwndAfter;
            HWND hwndAfter = nAfter >= 'A' && nAfter <= 'z' ? byName((char)nAfter) : st.hwndAfter;
            EXPECT_TRUE(SetWindowPos(byName(st.cWindow), hwndAfter, 0, 0, 0, 0,
                                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | st.uFlags));
        }
        std::string order;
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            for (auto [hw, ch] : names)
                if (h == hw) {
                    order += ch;
                    if (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST)
                        order += '*';
                }
        EXPECT_EQ(c.order, order);
        for (auto [h, n] : names)
            DestroyWindow(h);
    }
}

// A place after a window that is no sibling, or a topmost state asked for a window inside another,
// changes nothing and succeeds; nothing goes after the desktop.
TEST_F(Windows, SetWindowPosIgnoresAPlaceItCannotGive)
{
    HWND hwndTop = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 300, 0, 200, 200);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwndTop, 1);
    struct Case {
        const char* what;
        HWND hwnd, hwndAfter;
        BOOL bResult;
    } cases[] = {
        {"a top-level window after a child", hwndOther, hwndChild, TRUE},
        {"a child after a top-level window", hwndChild, hwndOther, TRUE},
        {"a child made topmost", hwndChild, HWND_TOPMOST, TRUE},
        {"a child made not topmost", hwndChild, HWND_NOTOPMOST, TRUE},
        {"a child after the desktop", hwndChild, GetDesktopWindow(), FALSE},
        {"a top-level window after the desktop", hwndOther, GetDesktopWindow(), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT rcBefore, rcAfter;
        GetWindowRect(c.hwnd, &rcBefore);
        HWND hwndNext = GetWindow(c.hwnd, GW_HWNDNEXT);
        Log().clear();
        EXPECT_EQ(c.bResult, SetWindowPos(c.hwnd, c.hwndAfter, 1, 2, 3, 4, SWP_NOACTIVATE));
        GetWindowRect(c.hwnd, &rcAfter);
        EXPECT_TRUE(EqualRect(&rcBefore, &rcAfter));
        EXPECT_EQ(hwndNext, GetWindow(c.hwnd, GW_HWNDNEXT));
        EXPECT_FALSE(GetWindowLong(c.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ("", Names(Messages(c.hwnd)));
    }
    DestroyWindow(hwndTop);
    DestroyWindow(hwndOther);
}

// Destroying a top-level window destroys the top-level windows it owns, not one it owns that was
// put inside another window; destroying a window inside another destroys none it owns. The owner
// GWLP_HWNDPARENT gives is the window given, even a child.
TEST_F(Windows, OwnerDestructionTakesOnlyTheOwnedTopLevelWindowsOfATopLevelOwner)
{
    HWND hwndMain = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    HWND hwndControl = MakeWindow(WS_CHILD, 0, 0, 50, 50, hwndMain, 1);
    HWND hwndOwner = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND hwndPopup = MakeWindow(WS_POPUP, 0, 0, 10, 10, hwndOwner);
    HWND hwndMoved = MakeWindow(WS_POPUP, 0, 0, 10, 10, hwndOwner);
    SetParent(hwndMoved, hwndControl);
    HWND hwndTip = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(0, SetWindowLongPtr(hwndTip, GWLP_HWNDPARENT, (LONG_PTR)hwndControl));
    EXPECT_EQ(hwndControl, GetWindow(hwndTip, GW_OWNER));
    EXPECT_EQ(hwndControl, (HWND)GetWindowLongPtr(hwndTip, GWLP_HWNDPARENT));
    DestroyWindow(hwndOwner);
    EXPECT_FALSE(IsWindow(hwndPopup));
    EXPECT_TRUE(IsWindow(hwndMoved));
    DestroyWindow(hwndControl);
    EXPECT_TRUE(IsWindow(hwndTip));
    DestroyWindow(hwndTip);
    DestroyWindow(hwndMain);
}

// What each relation function answers, as Windows does: a window with WS_CHILD and WS_POPUP is an
// owned top-level window; the owner a window gets at creation is the first window up that is no
// child window (here one moved inside another by SetParent without WS_CHILD); GWLP_HWNDPARENT
// answers the parent of a window inside another and else the owner; GA_ROOTOWNER follows the chain
// GetParent answers.
TEST_F(Windows, ParentOwnerAndRootAnswersFollowStyleAndPlace)
{
    HWND hwndDesk = GetDesktopWindow();
    HWND hwndTop = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    HWND hwndChild = MakeWindow(WS_CHILD, 0, 0, 50, 50, hwndTop, 1);
    HWND hwndInner = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    SetParent(hwndInner, hwndTop);
    HWND hwndInInner = MakeWindow(WS_CHILD, 0, 0, 20, 20, hwndInner, 2);
    HWND hwndGrand = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndInInner, 3);
    HWND hwndBoth = MakeWindow(WS_CHILD | WS_POPUP, 0, 0, 10, 10, hwndInInner);
    HWND hwndBothAlone = MakeWindow(WS_CHILD | WS_POPUP, 0, 0, 10, 10);
    HWND hwndOwned = MakeWindow(WS_POPUP, 0, 0, 10, 10, hwndInInner);
    HWND hwndMoved = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    ASSERT_EQ(hwndDesk, SetParent(hwndMoved, hwndChild));
    ASSERT_TRUE(hwndBoth && hwndBothAlone);

    struct {
        const char* name;
        HWND hwnd, gaParent, gwlParent, getParent, owner, gaRoot, gaRootOwner;
    } cases[] = {
        {"top", hwndTop, hwndDesk, nullptr, nullptr, nullptr, hwndTop, hwndTop},
        {"child", hwndChild, hwndTop, hwndTop, hwndTop, nullptr, hwndTop, hwndTop},
        {"moved inside", hwndInner, hwndTop, hwndTop, nullptr, nullptr, hwndTop, hwndInner},
        {"child of moved", hwndGrand, hwndInInner, hwndInInner, hwndInInner, nullptr, hwndTop, hwndInner},
        {"child and popup", hwndBoth, hwndDesk, hwndInner, hwndInner, hwndInner, hwndBoth, hwndInner},
        {"child and popup, no parent", hwndBothAlone, hwndDesk, nullptr, nullptr, nullptr, hwndBothAlone,
         hwndBothAlone},
        {"popup for a child", hwndOwned, hwndDesk, hwndInner, hwndInner, hwndInner, hwndOwned, hwndInner},
        {"popup moved inside", hwndMoved, hwndChild, hwndChild, nullptr, nullptr, hwndTop, hwndMoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.gaParent, GetAncestor(c.hwnd, GA_PARENT));
        EXPECT_EQ(c.gwlParent, (HWND)GetWindowLongPtr(c.hwnd, GWLP_HWNDPARENT));
        EXPECT_EQ(c.getParent, GetParent(c.hwnd));
        EXPECT_EQ(c.owner, GetWindow(c.hwnd, GW_OWNER));
        EXPECT_EQ(c.gaRoot, GetAncestor(c.hwnd, GA_ROOT));
        EXPECT_EQ(c.gaRootOwner, GetAncestor(c.hwnd, GA_ROOTOWNER));
    }
    EXPECT_FALSE(IsChild(hwndInInner, hwndBoth));
    EXPECT_TRUE(GetWindowLong(hwndBoth, GWL_STYLE) & WS_CLIPSIBLINGS) << "top-level";

    // GWLP_HWNDPARENT moves a window inside another to the new parent; a top-level window takes
    // an owner, never itself.
    EXPECT_EQ(hwndInInner, (HWND)SetWindowLongPtr(hwndGrand, GWLP_HWNDPARENT, (LONG_PTR)hwndChild));
    EXPECT_EQ(hwndChild, GetAncestor(hwndGrand, GA_PARENT));
    EXPECT_EQ(nullptr, GetWindow(hwndGrand, GW_OWNER));
    SetWindowLongPtr(hwndBothAlone, GWLP_HWNDPARENT, (LONG_PTR)hwndBothAlone);
    EXPECT_EQ(nullptr, GetWindow(hwndBothAlone, GW_OWNER));
    EXPECT_EQ(hwndBothAlone, GetAncestor(hwndBothAlone, GA_ROOTOWNER));
    SetWindowLongPtr(hwndBothAlone, GWLP_HWNDPARENT, (LONG_PTR)hwndTop);
    EXPECT_EQ(hwndTop, GetAncestor(hwndBothAlone, GA_ROOTOWNER));
    EXPECT_EQ(hwndDesk, GetAncestor(hwndBothAlone, GA_PARENT));

    for (HWND h : {hwndBoth, hwndOwned, hwndBothAlone, hwndTop})
        DestroyWindow(h);
}

// New children go last (creation order is the dialog tab order); new top-level windows go first.
TEST_F(Windows, ChildrenEnumerateInCreationOrder)
{
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    std::vector<HWND> created;
    for (int i = 0; i < 4; i++)
        created.push_back(MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndTop, 20 + i));
    std::vector<HWND> forward, backward;
    for (HWND h = GetWindow(hwndTop, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        forward.push_back(h);
    for (HWND h = GetWindow(created[0], GW_HWNDLAST); h; h = GetWindow(h, GW_HWNDPREV))
        backward.insert(backward.begin(), h);
    EXPECT_EQ(created, forward);
    EXPECT_EQ(created, backward);
    HWND hwndSecond = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(hwndSecond, GetTopWindow(nullptr));
    DestroyWindow(hwndSecond);
    DestroyWindow(hwndTop);
}

struct CbtSeen {
    HWND hwndInsertAfter, hwndNext, hwndPrev, hwndParent;
    DWORD dwStyle, dwCsStyle;
};
std::vector<CbtSeen> g_cbtSeen;

LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND) {
        HWND hwnd = (HWND)wParam;
        g_cbtSeen.push_back({((CBT_CREATEWNDA*)lParam)->hwndInsertAfter, GetWindow(hwnd, GW_HWNDNEXT),
                             GetWindow(hwnd, GW_HWNDPREV), GetParent(hwnd), (DWORD)GetWindowLong(hwnd, GWL_STYLE),
                             (DWORD)((CBT_CREATEWNDA*)lParam)->lpcs->style});
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The CBT hook sees a new window before it has a place among its siblings (a frame's creation
// hook, as a framework installs one, runs there), and is told HWND_TOP.
TEST_F(Windows, TheCreationHookSeesTheWindowBeforeItIsPlaced)
{
    HWND hwndOther = CreateWindowEx(0, "Log", "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND hwndParent = CreateWindowEx(0, "Log", "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND hwndFirst = CreateWindowEx(0, "Log", "", WS_CHILD, 0, 0, 10, 10, hwndParent, nullptr, nullptr, nullptr);
    g_cbtSeen.clear();
    HHOOK hHook = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    HWND hwndTop = CreateWindowEx(0, "Log", "top", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                  nullptr);
    HWND hwndSecond = CreateWindowEx(0, "Log", "", WS_CHILD, 0, 0, 10, 10, hwndParent, nullptr, nullptr, nullptr);
    UnhookWindowsHookEx(hHook);
    ASSERT_EQ(2u, g_cbtSeen.size());
    for (const CbtSeen& c : g_cbtSeen) {
        EXPECT_EQ(HWND_TOP, c.hwndInsertAfter);
        EXPECT_EQ(nullptr, c.hwndNext);
        EXPECT_EQ(nullptr, c.hwndPrev);
        EXPECT_EQ(c.dwCsStyle & ~WS_VISIBLE, c.dwStyle) << "the styles as asked, before WS_CLIPSIBLINGS";
    }
    EXPECT_EQ(hwndParent, g_cbtSeen[1].hwndParent) << "the parent is known already";
    // Placed afterwards: a top-level window on top, a child after its older siblings.
    EXPECT_EQ(nullptr, GetWindow(hwndTop, GW_HWNDPREV));
    EXPECT_EQ(hwndFirst, GetWindow(hwndSecond, GW_HWNDPREV));
    for (HWND h : {hwndSecond, hwndFirst, hwndParent, hwndTop, hwndOther})
        DestroyWindow(h);
}

// A window never goes inside itself, one of its children, or a popup owned by it or by a window
// it is inside; a child of such a popup may take it, as on Windows.
TEST_F(Windows, SetParentRefusesLoops)
{
    HWND hwndTop = CreateWindowEx(0, "Log", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND hwndChild = CreateWindowEx(0, "Log", "", WS_CHILD, 0, 0, 50, 50, hwndTop, nullptr, nullptr, nullptr);
    HWND hwndOwned = CreateWindowEx(0, "Log", "", WS_POPUP, 0, 0, 50, 50, hwndChild, nullptr, nullptr, nullptr);
    HWND hwndInOwned = CreateWindowEx(0, "Log", "", WS_CHILD, 0, 0, 10, 10, hwndOwned, nullptr, nullptr, nullptr);
    HWND hwndOwnedByOwned = CreateWindowEx(0, "Log", "", WS_POPUP, 0, 0, 5, 5, hwndInOwned, nullptr, nullptr, nullptr);
    ASSERT_EQ(hwndTop, GetWindow(hwndOwned, GW_OWNER));
    for (HWND hwndNew : {hwndTop, hwndChild, hwndOwned}) {
        EXPECT_EQ(nullptr, SetParent(hwndTop, hwndNew)) << hwndNew;
        EXPECT_EQ(GetDesktopWindow(), GetAncestor(hwndTop, GA_PARENT));
    }
    EXPECT_EQ(GetDesktopWindow(), SetParent(hwndTop, hwndInOwned));
    EXPECT_EQ(nullptr, SetParent(hwndOwned, hwndTop)) << "now inside it";
    EXPECT_EQ(nullptr, SetParent(hwndTop, hwndOwnedByOwned)) << "owned by a window it is inside";
    DestroyWindow(hwndOwnedByOwned);
    DestroyWindow(hwndOwned);
}

// A window put into another parent keeps its coordinates, relative to the new parent (Windows
// leaves placing it to the program).
TEST_F(Windows, SetParentKeepsTheCoordinatesRelativeToTheNewParent)
{
    HWND hwndTop = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 50, 300, 200);
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 300, 200, 200);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, hwndTop, 5);
    RECT rcBefore;
    GetWindowRect(hwndChild, &rcBefore);
    EXPECT_EQ(110, rcBefore.left);
    EXPECT_EQ(hwndTop, SetParent(hwndChild, hwndOther));
    RECT rc;
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(410, rc.left);
    EXPECT_EQ(320, rc.top);
    EXPECT_EQ(hwndOther, SetParent(hwndChild, nullptr));
    RECT rcAfter;
    GetWindowRect(hwndChild, &rcAfter);
    RECT rcScreen = {10, 20, 40, 60};
    EXPECT_TRUE(EqualRect(&rcScreen, &rcAfter));
    EXPECT_EQ(GetDesktopWindow(), GetAncestor(hwndChild, GA_PARENT));
    EXPECT_FALSE(IsChild(hwndTop, hwndChild));
    // A window created as a child of the desktop is placed in screen coordinates.
    HWND hwndActive = GetActiveWindow();
    HWND hwndDesk = MakeWindow(WS_CHILD | WS_VISIBLE, 300, 310, 20, 20, GetDesktopWindow(), 1000);
    GetWindowRect(hwndDesk, &rc);
    EXPECT_EQ(300, rc.left);
    EXPECT_EQ(310, rc.top);
    EXPECT_EQ(0, GetWindowLong(hwndDesk, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(hwndActive, GetActiveWindow());   // a child is never the active window
    EXPECT_EQ(hwndDesk, GetTopWindow(nullptr)); // but it is in the top-level z-order
    DestroyWindow(hwndDesk);
    DestroyWindow(hwndChild);
    DestroyWindow(hwndOther);
    DestroyWindow(hwndTop);
}

// A window asked for its tracking sizes at creation (overlapped, or with a sizing frame) takes
// them, while the creation structure keeps the size asked for; edges stop at the largest
// coordinate instead of wrapping round.
TEST_F(Windows, CreationTakesTheTrackingSizesAndStopsAtTheLargestCoordinate)
{
    int cxCreate = 0;
    Handler() = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* pr) {
        if (msg == WM_CREATE)
            cxCreate = ((CREATESTRUCT*)lParam)->cx;
        if (msg != WM_GETMINMAXINFO)
            return false;
        MINMAXINFO* p = (MINMAXINFO*)lParam;
        p->ptMaxTrackSize = POINT{200, 200};
        p->ptMinTrackSize = POINT{100, 100};
        *pr = 0;
        return true;
    };
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    struct {
        DWORD dwStyle;
        int cx, cy, cxWant, cyWant;
    } cases[] = {
        {WS_CHILD | WS_THICKFRAME, 500, 50, 200, 100},
        {WS_CHILD, 500, 50, 500, 50},   // no sizing frame: not asked
        {WS_CHILD, 100, INT_MAX, 100, INT_MAX - 10},
    };
    for (const auto& c : cases) {
        HWND hwnd = MakeWindow(c.dwStyle, 10, 10, c.cx, c.cy, hwndTop, 1);
        RECT rc;
        GetWindowRect(hwnd, &rc);
        EXPECT_EQ(c.cxWant, rc.right - rc.left) << c.cx;
        EXPECT_EQ(c.cyWant, rc.bottom - rc.top) << c.cy;
        EXPECT_EQ(c.cx, cxCreate);
        DestroyWindow(hwnd);
    }
    DestroyWindow(hwndTop);
}

TEST_F(Windows, GeometryAndCoordinateMapping)
{
    HWND hwndTop = MakeWindow(WS_POPUP | WS_BORDER, 100, 50, 300, 200);
    HWND hwndChild = MakeWindow(WS_CHILD, 10, 20, 30, 40, hwndTop);
    RECT rc;
    GetWindowRect(hwndTop, &rc);
    EXPECT_EQ(100, rc.left);
    EXPECT_EQ(250, rc.bottom);
    GetClientRect(hwndTop, &rc);
    EXPECT_EQ(298, rc.right);   // one pixel of border each side
    EXPECT_EQ(198, rc.bottom);
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(111, rc.left);     // parent's client origin (101, 51) + (10, 20)
    EXPECT_EQ(71, rc.top);
    POINT pt = {0, 0};
    ClientToScreen(hwndChild, &pt);
    EXPECT_EQ(111, pt.x);
    ScreenToClient(hwndTop, &pt);
    EXPECT_EQ(10, pt.x);
    EXPECT_EQ(20, pt.y);
    POINT pts[2] = {{0, 0}, {5, 5}};
    MapWindowPoints(hwndChild, hwndTop, pts, 2);
    EXPECT_EQ(15, pts[1].x);
    EXPECT_EQ(25, pts[1].y);
    // Success leaves the last error alone, even when the offset, and so the answer, is zero.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, MapWindowPoints(hwndTop, hwndTop, pts, 2));
    EXPECT_EQ(0xdeadbeefu, GetLastError());
    // Negative sizes are taken as empty, negative origins kept.
    EXPECT_TRUE(SetWindowPos(hwndChild, nullptr, -10, -10, -10, -10, SWP_NOZORDER));
    GetClientRect(hwndChild, &rc);
    EXPECT_EQ(0, rc.right);
    GetWindowRect(hwndChild, &rc);
    EXPECT_EQ(91, rc.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), host::ScreenWidth());
    DestroyWindow(hwndTop);
}

TEST_F(Windows, ShowReturnsThePreviousVisibilityAndSendsItsSequence)
{
    HWND hwndTop = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    HWND hwndChild = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndTop);
    Log().clear();
    // Under a hidden parent a child only takes or drops WS_VISIBLE, as on Windows: no
    // WM_WINDOWPOSCHANGING/CHANGED, and nothing at all when it is already so.
    for (int nCmd : {SW_SHOW, SW_SHOWNA, SW_RESTORE, SW_HIDE}) {
        bool bShow = nCmd != SW_HIDE;
        if (bShow)
            ShowWindow(hwndChild, SW_HIDE);
        else
            ShowWindow(hwndChild, SW_SHOW);
        Log().clear();
        EXPECT_EQ(!bShow, ShowWindow(hwndChild, nCmd) != FALSE) << nCmd;
        EXPECT_EQ("SHOWWINDOW", Names(Messages(hwndChild))) << nCmd;
        EXPECT_EQ(bShow, (GetWindowLongA(hwndChild, GWL_STYLE) & WS_VISIBLE) != 0) << nCmd;
        EXPECT_FALSE(IsWindowVisible(hwndChild));   // the parent is hidden
    }
    ShowWindow(hwndChild, SW_SHOW);
    Log().clear();
    EXPECT_TRUE(ShowWindow(hwndChild, SW_SHOW));
    EXPECT_EQ("", Names(Messages(hwndChild)));
    // SW_SHOW on a shown window sends nothing and does not activate it, as on Windows.
    HWND hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 0, 50, 50);
    ShowWindow(hwndTop, SW_SHOW);
    SetActiveWindow(hwndOther);
    Log().clear();
    EXPECT_TRUE(ShowWindow(hwndTop, SW_SHOW));
    EXPECT_EQ("", Names(Messages(hwndTop)));
    EXPECT_EQ(hwndOther, GetActiveWindow());
    DestroyWindow(hwndOther);
    ShowWindow(hwndTop, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(hwndChild));
    EXPECT_TRUE(ShowWindow(hwndChild, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(hwndChild));
    DestroyWindow(hwndTop);
}

// The placement's show state is the state to restore, whether the window is shown or hidden.
TEST_F(Windows, PlacementShowStateIgnoresVisibility)
{
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    struct Case {
        int nCmd;
        UINT showCmd;
    } cases[] = {{SW_HIDE, SW_SHOWNORMAL},       {SW_SHOWNORMAL, SW_SHOWNORMAL}, {SW_MINIMIZE, SW_SHOWMINIMIZED},
                 {SW_HIDE, SW_SHOWMINIMIZED},    {SW_MAXIMIZE, SW_SHOWMAXIMIZED}, {SW_HIDE, SW_SHOWMAXIMIZED}};
    for (const Case& c : cases) {
        ShowWindow(hwnd, c.nCmd);
        WINDOWPLACEMENT wp = {sizeof(wp)};
        ASSERT_TRUE(GetWindowPlacement(hwnd, &wp));
        EXPECT_EQ(c.showCmd, wp.showCmd) << "after " << c.nCmd;
    }
    DestroyWindow(hwnd);
}

// ShowWindow in a row of commands: the state it leaves, the placement it reports, and nothing sent
// when a normal window is shown again.
TEST_F(Windows, ShowCommandsRestoreAndThePlacementKeepsTheMinimizedPosition)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 120, 120, 90, 90);
    const DWORD kState = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
    struct Case {
        int nCmd;
        bool bRet;        // was visible
        DWORD dwState;    // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE after
        UINT showCmd;
        LONG nMin;        // the placement's minimized position (x and y)
        bool bSilent;     // no message at all
    } cases[] = {
        {0xCC, false, 0, SW_SHOWNORMAL, -1, true},   // no command of Windows'
        {SW_SHOWNORMAL, false, WS_VISIBLE, SW_SHOWNORMAL, -1, false},
        {SW_SHOWNORMAL, true, WS_VISIBLE, SW_SHOWNORMAL, -1, true},
        {SW_SHOWMINIMIZED, true, WS_VISIBLE | WS_MINIMIZE, SW_SHOWMINIMIZED, -32000, false},
        {SW_HIDE, true, WS_MINIMIZE, SW_SHOWMINIMIZED, -32000, false},
        {SW_SHOWMAXIMIZED, false, WS_VISIBLE | WS_MAXIMIZE, SW_SHOWMAXIMIZED, -32000, false},
        {SW_HIDE, true, WS_MAXIMIZE, SW_SHOWMAXIMIZED, -32000, false},
        {SW_SHOWNOACTIVATE, false, WS_VISIBLE, SW_SHOWNORMAL, -32000, false},
        {SW_SHOWNOACTIVATE, true, WS_VISIBLE, SW_SHOWNORMAL, -32000, true},
        {SW_RESTORE, true, WS_VISIBLE, SW_SHOWNORMAL, -32000, true},
        {SW_SHOW, true, WS_VISIBLE, SW_SHOWNORMAL, -32000, true},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << ++nStep << ", command " << c.nCmd);
        Log().clear();
        EXPECT_EQ(c.bRet, ShowWindow(hwnd, c.nCmd) != FALSE);
        EXPECT_EQ(c.dwState, (DWORD)GetWindowLong(hwnd, GWL_STYLE) & kState);
        if (c.bSilent)
            EXPECT_EQ("", Names(Messages(hwnd)));
        WINDOWPLACEMENT wp = {sizeof(wp)};
        ASSERT_TRUE(GetWindowPlacement(hwnd, &wp));
        EXPECT_EQ(c.showCmd, wp.showCmd);
        EXPECT_EQ(c.nMin, wp.ptMinPosition.x);
        EXPECT_EQ(c.nMin, wp.ptMinPosition.y);
    }
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT rcWant = {120, 120, 210, 210};
    EXPECT_TRUE(EqualRect(&rcWant, &rc));
    DestroyWindow(hwnd);
}

// A window minimised from the maximised state is maximised again by a restore, and its placement
// says so until it is minimised from the normal state (SW_SHOWNOACTIVATE forgets it); an icon hears
// WM_QUERYOPEN before it is opened. A change of state sends no WM_SHOWWINDOW; SW_SHOWNA sends it
// even to a shown window, whose
// WM_WINDOWPOSCHANGING then carries SWP_SHOWWINDOW and no WM_WINDOWPOSCHANGED follows.
TEST_F(Windows, RestoringAWindowMinimizedFromMaximizedMaximizesIt)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 120, 120, 90, 90);
    UINT uChanging = 0;
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        if (h == hwnd && msg == WM_WINDOWPOSCHANGING)
            uChanging = ((WINDOWPOS*)lParam)->flags;
        return false;
    };
    const DWORD kState = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
    struct Case {
        int nCmd;
        DWORD dwState;   // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE after
        UINT uFlags;     // the placement's flags
        UINT showCmd;
        const char* pszFirst;   // the first message the window gets
    } cases[] = {
        {SW_SHOWMAXIMIZED, WS_VISIBLE | WS_MAXIMIZE, WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED, "POSCHANGING"},
        {SW_MINIMIZE, WS_VISIBLE | WS_MINIMIZE, WPF_RESTORETOMAXIMIZED, SW_SHOWMINIMIZED, "POSCHANGING"},
        {SW_RESTORE, WS_VISIBLE | WS_MAXIMIZE, WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED, "QUERYOPEN"},
        {SW_RESTORE, WS_VISIBLE, WPF_RESTORETOMAXIMIZED, SW_SHOWNORMAL, "POSCHANGING"},
        {SW_MINIMIZE, WS_VISIBLE | WS_MINIMIZE, 0, SW_SHOWMINIMIZED, "POSCHANGING"},
        {SW_RESTORE, WS_VISIBLE, 0, SW_SHOWNORMAL, "QUERYOPEN"},
        {SW_MAXIMIZE, WS_VISIBLE | WS_MAXIMIZE, WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED, "POSCHANGING"},
        {SW_HIDE, WS_MAXIMIZE, WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED, "SHOWWINDOW"},
        {SW_SHOWNOACTIVATE, WS_VISIBLE, 0, SW_SHOWNORMAL, "POSCHANGING"},
        {SW_HIDE, 0, 0, SW_SHOWNORMAL, "SHOWWINDOW"},
        {SW_SHOWNA, WS_VISIBLE, 0, SW_SHOWNORMAL, "SHOWWINDOW"},
        {SW_SHOWNA, WS_VISIBLE, 0, SW_SHOWNORMAL, "SHOWWINDOW"},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << ++nStep << ", command " << c.nCmd);
        Log().clear();
        ShowWindow(hwnd, c.nCmd);
        EXPECT_EQ(c.dwState, (DWORD)GetWindowLong(hwnd, GWL_STYLE) & kState);
        std::vector<UINT> v = Messages(hwnd);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(c.pszFirst, Names({v[0]}));
        WINDOWPLACEMENT wp = {sizeof(wp)};
        ASSERT_TRUE(GetWindowPlacement(hwnd, &wp));
        EXPECT_EQ(c.uFlags, wp.flags);
        EXPECT_EQ(c.showCmd, wp.showCmd);
    }
    // The last SW_SHOWNA found the window shown.
    EXPECT_EQ("SHOWWINDOW POSCHANGING", Names(Messages(hwnd)));
    EXPECT_EQ((UINT)(SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE),
              uChanging & (SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE));
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT rcWant = {120, 120, 210, 210};
    EXPECT_TRUE(EqualRect(&rcWant, &rc));
    DestroyWindow(hwnd);
}

// A change of state is told before the place changes: WM_QUERYOPEN before an icon opens (a window
// that says no stays an icon, only its frame redrawn), WM_GETMINMAXINFO before the window is
// maximised, then WM_WINDOWPOSCHANGING with SWP_STATECHANGED (and SWP_NOCOPYBITS when an icon is
// made or opened), and no WM_SHOWWINDOW even when the state stays. Hiding a top-level window does
// not say SWP_NOACTIVATE. (The trace keeps the first
// WM_WINDOWPOSCHANGING of each command: an activation that follows brings its own.)
TEST_F(Windows, ShowWindowTellsTheChangeOfStateInItsMessagesAndFlags)
{
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 200);
    bool bOpen = true;
    std::string strTrace;
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
        if (h != hwnd)
            return false;
        char sz[32] = "";
        if (msg == WM_QUERYOPEN)
            snprintf(sz, sizeof(sz), "QUERYOPEN");
        else if (msg == WM_SHOWWINDOW)
            snprintf(sz, sizeof(sz), "SHOWWINDOW");
        else if (msg == WM_GETMINMAXINFO)
            snprintf(sz, sizeof(sz), "MINMAX");
        else if (msg == WM_WINDOWPOSCHANGING && strTrace.find("CHANGING") == std::string::npos)
            snprintf(sz, sizeof(sz), "CHANGING %04x", ((WINDOWPOS*)lParam)->flags & ~SWP_NOZORDER);
        if (*sz)
            strTrace += (strTrace.empty() ? "" : ", ") + std::string(sz);
        if (msg == WM_QUERYOPEN && !bOpen) {
            *pResult = FALSE;
            return true;
        }
        return false;
    };
    const DWORD kState = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
    struct Case {
        int nCmd;
        bool bOpen;           // the answer to WM_QUERYOPEN
        DWORD dwState;        // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE after
        const char* pszTrace;
    } cases[] = {
        {SW_MINIMIZE, true, WS_VISIBLE | WS_MINIMIZE, "CHANGING 8170, MINMAX"},
        {SW_RESTORE, true, WS_VISIBLE, "QUERYOPEN, CHANGING 8120, MINMAX"},
        {SW_MAXIMIZE, true, WS_VISIBLE | WS_MAXIMIZE, "MINMAX, CHANGING 8020, MINMAX"},
        {SW_MINIMIZE, true, WS_VISIBLE | WS_MINIMIZE, "CHANGING 8170, MINMAX"},
        {SW_RESTORE, true, WS_VISIBLE | WS_MAXIMIZE, "QUERYOPEN, MINMAX, CHANGING 8120, MINMAX"},
        {SW_RESTORE, true, WS_VISIBLE, "CHANGING 8020, MINMAX"},
        {SW_MINIMIZE, true, WS_VISIBLE | WS_MINIMIZE, "CHANGING 8170, MINMAX"},
        {SW_MAXIMIZE, true, WS_VISIBLE | WS_MAXIMIZE, "QUERYOPEN, MINMAX, CHANGING 8120, MINMAX"},
        {SW_SHOWMAXIMIZED, true, WS_VISIBLE | WS_MAXIMIZE, ""},
        {SW_RESTORE, true, WS_VISIBLE, "CHANGING 8020, MINMAX"},
        {SW_MINIMIZE, true, WS_VISIBLE | WS_MINIMIZE, "CHANGING 8170, MINMAX"},
        {SW_RESTORE, false, WS_VISIBLE | WS_MINIMIZE, "QUERYOPEN, CHANGING 0023"},
        {SW_MAXIMIZE, false, WS_VISIBLE | WS_MINIMIZE, "QUERYOPEN, CHANGING 0023"},
        {SW_HIDE, true, WS_MINIMIZE, "SHOWWINDOW, CHANGING 0083"},
        {SW_SHOWMINNOACTIVE, true, WS_VISIBLE | WS_MINIMIZE, "CHANGING 0073"},
        {SW_HIDE, true, WS_MINIMIZE, "SHOWWINDOW, CHANGING 0083"},
        {SW_RESTORE, true, WS_VISIBLE, "QUERYOPEN, CHANGING 8160, MINMAX"},
        {SW_HIDE, true, 0, "SHOWWINDOW, CHANGING 0083"},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << ++nStep << ", command " << c.nCmd);
        strTrace.clear();
        bOpen = c.bOpen;
        ShowWindow(hwnd, c.nCmd);
        EXPECT_EQ(c.pszTrace, strTrace);
        EXPECT_EQ(c.dwState, (DWORD)GetWindowLong(hwnd, GWL_STYLE) & kState);
    }
    ExpectWindowRect(hwnd, RECT{100, 100, 300, 300});
    DestroyWindow(hwnd);
}

// A child under a hidden parent changing its state says SWP_NOACTIVATE only for the commands that
// do not activate; it takes no notice of SW_FORCEMINIMIZE.
TEST_F(Windows, AChildChangingItsStateSaysNoActivateOnlyWhenTheCommandDoes)
{
    HWND hwndParent = MakeWindow(WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    struct Case {
        int nCmd;
        const char* pszTrace;   // the messages up to the first WM_WINDOWPOSCHANGING
        UINT uFlags;            // its flags, but SWP_NOZORDER
        DWORD dwState;          // WS_VISIBLE, WS_MINIMIZE and WS_MAXIMIZE after
    } cases[] = {
        {SW_MINIMIZE, "POSCHANGING", 0x8170, WS_VISIBLE | WS_MINIMIZE},
        {SW_SHOWMINIMIZED, "POSCHANGING", 0x8160, WS_VISIBLE | WS_MINIMIZE},
        {SW_SHOWMINNOACTIVE, "POSCHANGING", 0x8170, WS_VISIBLE | WS_MINIMIZE},
        {SW_MAXIMIZE, "GETMINMAXINFO POSCHANGING", 0x8060, WS_VISIBLE | WS_MAXIMIZE},
        {SW_FORCEMINIMIZE, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.nCmd);
        HWND hwnd = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwndParent);
        UINT uFlags = 0;
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (h == hwnd && msg == WM_WINDOWPOSCHANGING && !uFlags)
                uFlags = ((WINDOWPOS*)lParam)->flags & ~SWP_NOZORDER;
            return false;
        };
        Log().clear();
        ShowWindow(hwnd, c.nCmd);
        Handler() = nullptr;
        std::vector<UINT> v = Messages(hwnd, true);
        auto it = std::find(v.begin(), v.end(), (UINT)WM_WINDOWPOSCHANGING);
        EXPECT_EQ(c.pszTrace, Names(std::vector<UINT>(v.begin(), it == v.end() ? it : it + 1)));
        EXPECT_EQ(c.uFlags, uFlags);
        EXPECT_EQ(c.dwState, (DWORD)GetWindowLong(hwnd, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
        DestroyWindow(hwnd);
    }
    DestroyWindow(hwndParent);
}

// The default WM_WINDOWPOSCHANGING keeps the new size of an overlapped window, or of one with a
// sizing border, within the tracking sizes WM_GETMINMAXINFO gives; other popups and children take
// any size.
TEST_F(Windows, DefaultPosChangingKeepsTheSizeWithinTheTrackingSizes)
{
    const int cxMin = GetSystemMetrics(SM_CXMINTRACK), cyMin = GetSystemMetrics(SM_CYMINTRACK);
    HWND hwndParent = MakeWindow(WS_POPUP, 0, 0, 300, 300);
    struct Case {
        DWORD dwStyle;
        bool bParent;
        bool bTracked;
    } cases[] = {
        {WS_OVERLAPPED | WS_CAPTION, false, true},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, false, true},
        {WS_POPUP | WS_CAPTION, false, false},
        {WS_CHILD | WS_CAPTION, true, false},
        {WS_CHILD | WS_CAPTION | WS_THICKFRAME, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.dwStyle);
        HWND hwnd = MakeWindow(c.dwStyle, 10, 10, 200, 200, c.bParent ? hwndParent : nullptr);
        Log().clear();
        SetWindowPos(hwnd, nullptr, 10, 10, 20, 5, SWP_NOZORDER | SWP_NOACTIVATE);
        ExpectWindowRect(hwnd, c.bTracked ? RECT{10, 10, 10 + cxMin, 10 + cyMin} : RECT{10, 10, 30, 15});
        EXPECT_EQ("POSCHANGING POSCHANGED SIZE", Names(Messages(hwnd)));
        std::vector<UINT> v = Messages(hwnd, true);
        EXPECT_EQ(c.bTracked ? 1 : 0, std::count(v.begin(), v.end(), (UINT)WM_GETMINMAXINFO));
        DestroyWindow(hwnd);
    }
    DestroyWindow(hwndParent);
}

TEST_F(Windows, MoveAndSizeSendPosChangedThenMoveAndSize)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    Log().clear();
    MoveWindow(hwnd, 5, 6, 70, 80, TRUE);
    EXPECT_EQ("POSCHANGING POSCHANGED MOVE SIZE", Names(Messages(hwnd)));
    const LoggedMsg& size = Log().back();
    EXPECT_EQ(70, LOWORD(size.lParam));
    EXPECT_EQ(80, HIWORD(size.lParam));
    Log().clear();
    SetWindowPos(hwnd, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ("POSCHANGING POSCHANGED MOVE", Names(Messages(hwnd)));
    // WM_WINDOWPOSCHANGING may change the position.
    Handler() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
        if (msg == WM_WINDOWPOSCHANGING)
            ((WINDOWPOS*)lParam)->cx = 33;
        return false;
    };
    MoveWindow(hwnd, 0, 0, 50, 50, FALSE);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(33, rc.right - rc.left);
    DestroyWindow(hwnd);
}

// WM_WINDOWPOSCHANGING gets the place and the flags as asked (a place that does not change is not
// yet marked SWP_NOMOVE); a new frame or size brings WM_NCCALCSIZE with the rectangles and the move,
// which WM_WINDOWPOSCHANGED tells with the place as it is.
TEST_F(Windows, PosChangingGetsWhatWasAskedAndNcCalcSizeTheMove)
{
    HWND hwnd = MakeWindow(WS_OVERLAPPED | WS_CAPTION, 10, 20, 200, 150);
    struct Got {
        UINT msg;
        WPARAM wParam;
        WINDOWPOS wp;
        RECT rcNew, rcOld;
    };
    std::vector<Got> got;
    Handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if (h == hwnd && (msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED))
            got.push_back({msg, wParam, *(WINDOWPOS*)lParam, {}, {}});
        if (h == hwnd && msg == WM_NCCALCSIZE) {
            NCCALCSIZE_PARAMS* p = (NCCALCSIZE_PARAMS*)lParam;
            got.push_back({msg, wParam, wParam && p->lppos ? *p->lppos : WINDOWPOS{}, p->rgrc[0],
                           wParam ? p->rgrc[1] : RECT{}});
        }
        return false;
    };
    struct Case {
        int x, y, cx, cy;
        UINT uFlags;
        RECT rcAfter;   // the window rectangle after; NCCALCSIZE comes when the size or frame changes
    } cases[] = {
        {0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, {10, 20, 210, 170}},
        {0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, {0, 0, 200, 150}},
        {0, 0, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE, {0, 0, 120, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.uFlags);
        RECT rcBefore;
        GetWindowRect(hwnd, &rcBefore);
        got.clear();
        SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.uFlags);
        ASSERT_EQ(3u, got.size());
        EXPECT_EQ((UINT)WM_WINDOWPOSCHANGING, got[0].msg);
        EXPECT_EQ(c.uFlags, got[0].wp.flags);
        EXPECT_EQ(c.x, got[0].wp.x);
        EXPECT_EQ(c.cx, got[0].wp.cx);
        EXPECT_EQ((UINT)WM_NCCALCSIZE, got[1].msg);
        EXPECT_EQ((WPARAM)TRUE, got[1].wParam);
        EXPECT_TRUE(EqualRect(&c.rcAfter, &got[1].rcNew));
        EXPECT_TRUE(EqualRect(&rcBefore, &got[1].rcOld));
        EXPECT_EQ(c.rcAfter.left, got[1].wp.x);
        EXPECT_EQ(c.rcAfter.right - c.rcAfter.left, got[1].wp.cx);
        EXPECT_EQ((UINT)WM_WINDOWPOSCHANGED, got[2].msg);
        EXPECT_EQ(c.rcAfter.top, got[2].wp.y);
        EXPECT_EQ(c.rcAfter.bottom - c.rcAfter.top, got[2].wp.cy);
        RECT rc;
        GetWindowRect(hwnd, &rc);
        EXPECT_TRUE(EqualRect(&c.rcAfter, &rc));
    }
    DestroyWindow(hwnd);
}

// WM_WINDOWPOSCHANGED adds to the flags asked for what the move left as it was: 0x0800 when the
// client area kept its size, 0x1000 when it kept its place; a hidden window not being shown
// gets SWP_NOREDRAW as well.
TEST_F(Windows, PosChangedTellsWhatTheClientAreaKept)
{
    const UINT kNoClientSize = 0x0800, kNoClientMove = 0x1000;
    const UINT kFrame = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    struct Case {
        DWORD dwStyle;
        int x, y, cx, cy;
        UINT uFlags, uChanged;
    } cases[] = {
        {0, 0, 0, 0, 0, kFrame, kFrame | SWP_NOREDRAW | kNoClientSize | kNoClientMove},
        {0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOREDRAW | kNoClientSize},
        {0, 0, 0, 90, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | kNoClientMove},
        {WS_VISIBLE, 0, 0, 0, 0, kFrame | SWP_DEFERERASE, kFrame | SWP_DEFERERASE | kNoClientSize | kNoClientMove},
        {WS_VISIBLE, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | kNoClientSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.dwStyle << " flags " << c.uFlags);
        HWND hwnd = MakeWindow(WS_OVERLAPPED | WS_CAPTION | c.dwStyle, 10, 20, 200, 150);
        UINT uChanging = 0, uChanged = 0;
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (h == hwnd && msg == WM_WINDOWPOSCHANGING)
                uChanging = ((WINDOWPOS*)lParam)->flags;
            if (h == hwnd && msg == WM_WINDOWPOSCHANGED)
                uChanged = ((WINDOWPOS*)lParam)->flags;
            return false;
        };
        SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.uFlags);
        Handler() = nullptr;
        EXPECT_EQ(c.uFlags, uChanging);
        EXPECT_EQ(c.uChanged, uChanged);
        DestroyWindow(hwnd);
    }
}

// A child window moved, sized or shown without SWP_NOACTIVATE hears WM_CHILDACTIVATE before
// WM_WINDOWPOSCHANGED; one shown already and left in its place hears only that.
TEST_F(Windows, AChildWindowPlacedHearsChildActivate)
{
    HWND hwndParent = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 200);
    struct Case {
        int x, y, cx, cy;
        UINT uFlags;
        const char* pszSent;
    } cases[] = {
        {0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE, "POSCHANGING CHILDACTIVATE"},
        {10, 10, 120, 130, SWP_NOZORDER, "POSCHANGING CHILDACTIVATE POSCHANGED MOVE SIZE"},
        {10, 10, 120, 130, SWP_NOZORDER | SWP_NOACTIVATE, "POSCHANGING POSCHANGED MOVE SIZE"},
        {5, 5, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE, "POSCHANGING POSCHANGED MOVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSent);
        HWND hwnd = MakeWindow(WS_CHILD | WS_VISIBLE | WS_CAPTION, 0, 0, 10, 10, hwndParent);
        Log().clear();
        SetWindowPos(hwnd, nullptr, c.x, c.y, c.cx, c.cy, c.uFlags);
        EXPECT_EQ(c.pszSent, Names(Messages(hwnd)));
        DestroyWindow(hwnd);
    }
    DestroyWindow(hwndParent);
}

// WM_NCCALCSIZE at creation carries the window rectangle on the screen (a child's too); the
// client area it gives back is kept in the parent's coordinates.
TEST_F(Windows, NcCalcSizeAtCreationIsOnTheScreen)
{
    HWND hwndParent = MakeWindow(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 300, 300);
    RECT rcPassed = {}, rcWindow = {};
    Handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if (h != hwndParent && msg == WM_NCCALCSIZE && !wParam) {
            rcPassed = *(RECT*)lParam;
            GetWindowRect(h, &rcWindow);
        }
        return false;
    };
    HWND hwnd = MakeWindow(WS_CHILD | WS_BORDER, 10, 10, 50, 50, hwndParent);
    Handler() = nullptr;
    EXPECT_TRUE(EqualRect(&rcWindow, &rcPassed));
    POINT pt = {0, 0};
    ClientToScreen(hwndParent, &pt);
    EXPECT_EQ(pt.x + 10, rcPassed.left);
    EXPECT_EQ(pt.y + 10, rcPassed.top);
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(48, rc.right);
    EXPECT_EQ(48, rc.bottom);
    pt = POINT{0, 0};
    ClientToScreen(hwnd, &pt);
    EXPECT_EQ(rcPassed.left + 1, pt.x);
    EXPECT_EQ(rcPassed.top + 1, pt.y);
    DestroyWindow(hwndParent);
}

// A window sized smaller than its frame: the default WM_NCCALCSIZE gives an empty client area at
// the frame's inner corner, and GetClientRect agrees; a client area the window itself gives back
// turned inside out is kept as it is.
TEST_F(Windows, AWindowSizedToNothingHasTheClientAreaItsNcCalcSizeGives)
{
    struct Case {
        int nDeflate;   // taken off each side by the window's own WM_NCCALCSIZE; 0: the default
        RECT rcClient;  // on the screen, after the window is sized to nothing at (200, 200)
    } cases[] = {
        {0, {203, 222, 203, 222}},
        {10, {210, 210, 190, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDeflate);
        HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION, 100, 100, 200, 200);
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* pResult) {
            if (h != hwnd || msg != WM_NCCALCSIZE || !c.nDeflate)
                return false;
            InflateRect((RECT*)lParam, -c.nDeflate, -c.nDeflate);
            *pResult = 0;
            return true;
        };
        SetWindowPos(hwnd, nullptr, 200, 200, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Handler() = nullptr;
        RECT rc;
        GetClientRect(hwnd, &rc);
        MapWindowPoints(hwnd, nullptr, (POINT*)&rc, 2);
        EXPECT_TRUE(EqualRect(&c.rcClient, &rc))
            << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        GetWindowRect(hwnd, &rc);
        DefWindowProc(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&rc);
        EXPECT_TRUE(rc.left == rc.right && rc.top == rc.bottom);
        DestroyWindow(hwnd);
    }
}

TEST_F(Windows, StylesThroughWindowLongsAndDisabledByStyle)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetWindowLong(hwnd, GWL_USERDATA, 1234);
    EXPECT_EQ(1234, GetWindowLong(hwnd, GWL_USERDATA));
    Log().clear();
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    SetWindowLong(hwnd, GWL_STYLE, style | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_EQ("", Names(Messages(hwnd)));   // no WM_ENABLE
    EXPECT_EQ(nullptr, SetFocus(hwnd));
    EXPECT_NE(hwnd, GetFocus());
    EXPECT_TRUE(EnableWindow(hwnd, TRUE));  // it was disabled
    EXPECT_EQ("ENABLE", Names(Messages(hwnd)));
    SetWindowLong(hwnd, GWL_EXSTYLE, WS_EX_TOPMOST);
    EXPECT_EQ(WS_EX_TOPMOST, GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(hwnd);
}

// The styles a window gets: what the creation structure carries, what the window holds, and what
// stays when the program sets the styles again.
TEST_F(Windows, TheWindowManagerSettlesTheFrameStyles)
{
    const DWORD kEdge = WS_EX_WINDOWEDGE, kStatic = WS_EX_STATICEDGE, kModal = WS_EX_DLGMODALFRAME;
    struct {
        DWORD style, ex;           // asked for
        DWORD csEx;                // in the creation structure
        DWORD styleOut, exOut;     // held
        DWORD styleSet, exSet;     // after setting the extended style, then the style, as asked
    } cases[] = {
        {0, 0, 0, WS_CLIPSIBLINGS | WS_CAPTION, kEdge, WS_CLIPSIBLINGS, 0},
        {WS_THICKFRAME, kStatic, kStatic, WS_THICKFRAME | WS_CLIPSIBLINGS | WS_CAPTION, kEdge | kStatic,
         WS_THICKFRAME | WS_CLIPSIBLINGS, kStatic},
        {WS_OVERLAPPEDWINDOW, 0, kEdge, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, kEdge,
         WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, kEdge},
        {WS_POPUP, kEdge, 0, WS_POPUP | WS_CLIPSIBLINGS, 0, WS_POPUP | WS_CLIPSIBLINGS, 0},
        {WS_POPUP | WS_DLGFRAME, 0, kEdge, WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS, kEdge,
         WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS, kEdge},
        {WS_POPUP | WS_DLGFRAME, kStatic, kStatic, WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS, kStatic,
         WS_POPUP | WS_DLGFRAME | WS_CLIPSIBLINGS, kStatic},
        {WS_CHILD, kEdge, 0, WS_CHILD, 0, WS_CHILD, 0},
        {WS_CHILD | WS_CAPTION, 0, kEdge, WS_CHILD | WS_CAPTION, kEdge, WS_CHILD | WS_CAPTION, kEdge},
        {WS_CHILD, kModal | kStatic, kModal | kStatic | kEdge, WS_CHILD, kModal | kStatic | kEdge, WS_CHILD,
         kModal | kStatic | kEdge},
    };
    static DWORD s_csStyle, s_csEx;
    HWND hwndParent = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "style " << c.style << " ex " << c.ex);
        s_csStyle = s_csEx = 0xdead;
        Handler() = [](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (msg == WM_NCCREATE) {
                s_csStyle = (DWORD)((CREATESTRUCTA*)lParam)->style;
                s_csEx = ((CREATESTRUCTA*)lParam)->dwExStyle;
            }
            return false;
        };
        HWND hwnd = MakeWindow(c.style, 0, 0, 10, 10, (c.style & WS_CHILD) ? hwndParent : nullptr, 0, c.ex);
        Handler() = nullptr;
        EXPECT_EQ(c.style, s_csStyle);
        EXPECT_EQ(c.csEx, s_csEx);
        EXPECT_EQ(c.styleOut, (DWORD)GetWindowLong(hwnd, GWL_STYLE));
        EXPECT_EQ(c.exOut, (DWORD)GetWindowLong(hwnd, GWL_EXSTYLE));
        SetWindowLong(hwnd, GWL_EXSTYLE, c.ex);
        SetWindowLong(hwnd, GWL_STYLE, c.style);
        EXPECT_EQ(c.styleSet, (DWORD)GetWindowLong(hwnd, GWL_STYLE));
        EXPECT_EQ(c.exSet, (DWORD)GetWindowLong(hwnd, GWL_EXSTYLE));
        DestroyWindow(hwnd);
    }
    DestroyWindow(hwndParent);
}

// On the desktop, a window is given WS_CLIPSIBLINGS at creation unless it has the child style
// alone (the library's drop-down lists), as Windows gives it; SetParent onto the desktop gives it
// none either, while a style set on a top-level window keeps it, child style or not. As a Windows
// program shows them under Wine.
TEST_F(Windows, OnTheDesktopAChildStyleWindowIsNotGivenClipSiblings)
{
    const DWORD kChild = WS_CHILD, kPopup = WS_POPUP, kClip = WS_CLIPSIBLINGS;
    struct {
        DWORD style, styleOut;
    } cases[] = {
        {kChild, kChild},
        {kChild | WS_BORDER, kChild | WS_BORDER},
        {kChild | kClip, kChild | kClip},
        {kChild | kPopup, kChild | kPopup | kClip},
        {kPopup, kPopup | kClip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "style " << c.style);
        HWND hwnd = MakeWindow(c.style, 0, 0, 10, 10, GetDesktopWindow());
        ASSERT_NE(nullptr, hwnd);
        EXPECT_EQ(c.styleOut, DWORD(GetWindowLong(hwnd, GWL_STYLE)));
        SetWindowLong(hwnd, GWL_STYLE, LONG(kChild));
        EXPECT_EQ(kChild | kClip, DWORD(GetWindowLong(hwnd, GWL_STYLE)));
        DestroyWindow(hwnd);
    }
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND hwnd = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndParent);
    SetParent(hwnd, GetDesktopWindow());
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE), DWORD(GetWindowLong(hwnd, GWL_STYLE)));
    DestroyWindow(hwnd);
    DestroyWindow(hwndParent);
}

// AdjustWindowRectEx grows a client rectangle by the frame the styles give (a menu bar with
// bMenu, never the scroll bars), and a window made that size has that client area. The numbers
// are Windows' at its default metrics, as a Windows program shows them under Wine.
TEST_F(Windows, AdjustedRectanglesHoldTheFrameTheStylesGive)
{
    const struct {
        DWORD style, ex;
        BOOL bMenu;
        RECT rc;   // what (0,0)-(0,0) grows to
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -23, 4, 4}},
        {WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -42, 4, 4}},
        {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, FALSE, {-6, -25, 6, 6}},
        {WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, FALSE, {-4, -20, 4, 4}},
        {WS_OVERLAPPEDWINDOW, WS_EX_STATICEDGE, FALSE, {-3, -22, 3, 3}},
        {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 1, 1}},
        {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, FALSE, {-3, -3, 3, 3}},
        {WS_POPUP | WS_BORDER, WS_EX_DLGMODALFRAME, FALSE, {-3, -3, 3, 3}},
        {WS_POPUP | WS_BORDER, WS_EX_STATICEDGE, FALSE, {-2, -2, 2, 2}},
        {WS_POPUP | WS_DLGFRAME, 0, FALSE, {-3, -3, 3, 3}},
        {WS_POPUP | WS_DLGFRAME, WS_EX_CLIENTEDGE, FALSE, {-5, -5, 5, 5}},
        {WS_POPUP, 0, FALSE, {0, 0, 0, 0}},
        {WS_POPUP, 0, TRUE, {0, -19, 0, 0}},
        {WS_POPUP, WS_EX_STATICEDGE, FALSE, {-1, -1, 1, 1}},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, FALSE, {0, 0, 0, 0}},
        {WS_CHILD | WS_BORDER, 0, FALSE, {-1, -1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "style " << c.style << " ex " << c.ex << " menu " << c.bMenu);
        RECT rc = {0, 0, 0, 0};
        ASSERT_TRUE(AdjustWindowRectEx(&rc, c.style, c.bMenu, c.ex));
        EXPECT_EQ(c.rc.left, rc.left);
        EXPECT_EQ(c.rc.top, rc.top);
        EXPECT_EQ(c.rc.right, rc.right);
        EXPECT_EQ(c.rc.bottom, rc.bottom);
        if (c.bMenu || (c.style & (WS_VSCROLL | WS_HSCROLL)) || (c.style & WS_CHILD))
            continue;
        RECT rcClient = {10, 20, 210, 120};   // above the smallest size a frame may be tracked to
        RECT rcWindow = rcClient;
        AdjustWindowRectEx(&rcWindow, c.style, FALSE, c.ex);
        HWND hwnd = MakeWindow(c.style, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                               rcWindow.bottom - rcWindow.top, nullptr, 0, c.ex);
        RECT rcGot;
        GetClientRect(hwnd, &rcGot);
        EXPECT_EQ(200, rcGot.right) << "the client area of a window of the adjusted size";
        EXPECT_EQ(100, rcGot.bottom);
        DestroyWindow(hwnd);
    }
    EXPECT_FALSE(AdjustWindowRectEx(nullptr, WS_POPUP, FALSE, 0));
}

// The help id a window carries is the one set last; a window that is none has none.
TEST_F(Windows, AWindowKeepsItsContextHelpId)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(0u, GetWindowContextHelpId(hwnd));
    EXPECT_TRUE(SetWindowContextHelpId(hwnd, 42));
    EXPECT_EQ(42u, GetWindowContextHelpId(hwnd));
    EXPECT_TRUE(SetWindowContextHelpId(hwnd, 0xFFFFFFFF));
    EXPECT_EQ(0xFFFFFFFFu, GetWindowContextHelpId(hwnd));
    DestroyWindow(hwnd);
    EXPECT_FALSE(SetWindowContextHelpId(hwnd, 1));
    EXPECT_EQ(0u, GetWindowContextHelpId(hwnd));
}

// The placement's maximized position is (-1,-1) while a maximized window covers the screen, and
// where it is once it has been moved or sized off that; minimized or restored, it is (-1,-1) again.
TEST_F(Windows, PlacementTellsWhereAMaximizedWindowWasMovedTo)
{
    const int nWidth = GetSystemMetrics(SM_CXSCREEN), nHeight = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 100);
    ShowWindow(hwnd, SW_MAXIMIZE);
    struct Case {
        int nCmd;             // a show command, or 0 to move the window to rc
        RECT rc;
        POINT ptMax;
    } cases[] = {
        {0, {0, 0, 0, 0}, {-1, -1}},   // maximized just now
        {0, {100, 100, 200, 200}, {100, 100}},
        {0, {0, 0, nWidth, nHeight}, {-1, -1}},
        {0, {0, 0, nWidth - 1, nHeight}, {0, 0}},
        {0, {-4, -4, nWidth + 4, nHeight - 1}, {-4, -4}},
        {SW_MINIMIZE, {}, {-1, -1}},
        {SW_RESTORE, {}, {-1, -1}},   // maximized again
        {SW_RESTORE, {}, {-1, -1}},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << ++nStep);
        if (c.nCmd)
            ShowWindow(hwnd, c.nCmd);
        else if (nStep > 1)
            SetWindowPos(hwnd, nullptr, c.rc.left, c.rc.top, c.rc.right - c.rc.left, c.rc.bottom - c.rc.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        WINDOWPLACEMENT wp = {sizeof(wp)};
        ASSERT_TRUE(GetWindowPlacement(hwnd, &wp));
        EXPECT_EQ(c.ptMax.x, wp.ptMaxPosition.x);
        EXPECT_EQ(c.ptMax.y, wp.ptMaxPosition.y);
    }
    DestroyWindow(hwnd);
}

TEST_F(Windows, AMinimizedWindowKeepsWsMinimizeAndStyleChangedTellsIt)
{
    static STYLESTRUCT s_changing, s_changed;
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION, 0, 0, 100, 100);
    ShowWindow(hwnd, SW_MINIMIZE);
    Handler() = [](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
        if (wParam == (WPARAM)GWL_STYLE && msg == WM_STYLECHANGING)
            s_changing = *(STYLESTRUCT*)lParam;
        if (wParam == (WPARAM)GWL_STYLE && msg == WM_STYLECHANGED)
            s_changed = *(STYLESTRUCT*)lParam;
        return false;
    };
    SetWindowLong(hwnd, GWL_STYLE, WS_POPUP | WS_CAPTION);
    Handler() = nullptr;
    DWORD dwHeld = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_MINIMIZE;
    EXPECT_EQ(dwHeld, (DWORD)GetWindowLong(hwnd, GWL_STYLE));
    EXPECT_EQ((DWORD)(WS_POPUP | WS_CAPTION), s_changing.styleNew);
    EXPECT_EQ(dwHeld, s_changed.styleNew);
    DestroyWindow(hwnd);
}

TEST_F(Windows, MinimizedWindowsTakeTheSizeOfTheMetrics)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION, 0, 0, 100, 100);
    ShowWindow(hwnd, SW_MINIMIZE);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    RECT rcWant = {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                   -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
    EXPECT_TRUE(EqualRect(&rcWant, &rc));
    EXPECT_GT(rc.right - rc.left, 0);
    EXPECT_GT(rc.bottom - rc.top, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(hwnd, &rc);
    EXPECT_TRUE(EqualRect(&rcWant, &rc));
    DestroyWindow(hwnd);
}

// Minimized owned windows line up from the bottom-left of the screen, minimized children from the
// bottom-left of their parent's client area (a row above when one is full); a restored window
// leaves its place to the next one minimized. Maximized, a child's frame lies outside that area.
TEST_F(Windows, MinimizedOwnedWindowsAndChildrenLineUpAlongTheBottom)
{
    const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    const int nScreen = GetSystemMetrics(SM_CYSCREEN);
    const DWORD kFramed = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    HWND hwndMain = MakeWindow(WS_OVERLAPPED | kFramed | WS_VISIBLE, 100, 100, 300, 400);
    RECT rcClient;
    GetClientRect(hwndMain, &rcClient);
    ASSERT_LT(rcClient.right, 2 * cx);   // one minimized child to a row
    POINT ptOrigin = {0, 0};
    ClientToScreen(hwndMain, &ptOrigin);
    HWND hwndOwned[3], hwndChild[3];
    for (int i = 0; i < 3; i++) {
        hwndOwned[i] = MakeWindow(WS_POPUP | kFramed | WS_VISIBLE, 20, 20, 190, 90, hwndMain);
        hwndChild[i] = MakeWindow(WS_CHILD | kFramed | WS_VISIBLE, 20, 20, 190, 90, hwndMain);
    }
    struct Case {
        HWND hwnd;
        int nCmd;
        int x, y;   // screen; the left and top after the command
    } cases[] = {
        {hwndOwned[0], SW_MINIMIZE, 0, nScreen - cy},
        {hwndOwned[1], SW_MINIMIZE, cx, nScreen - cy},
        {hwndChild[0], SW_MINIMIZE, ptOrigin.x, ptOrigin.y + rcClient.bottom - cy},
        {hwndChild[1], SW_MINIMIZE, ptOrigin.x, ptOrigin.y + rcClient.bottom - 2 * cy},
        {hwndOwned[0], SW_RESTORE, 20, 20},
        {hwndOwned[2], SW_MINIMIZE, 0, nScreen - cy},
        {hwndChild[0], SW_RESTORE, ptOrigin.x + 20, ptOrigin.y + 20},
        {hwndChild[2], SW_MINIMIZE, ptOrigin.x, ptOrigin.y + rcClient.bottom - cy},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << ++nStep);
        ShowWindow(c.hwnd, c.nCmd);
        RECT rc;
        GetWindowRect(c.hwnd, &rc);
        EXPECT_EQ(c.x, rc.left);
        EXPECT_EQ(c.y, rc.top);
        if (c.nCmd == SW_MINIMIZE) {
            EXPECT_EQ(c.x + cx, rc.right);
            EXPECT_EQ(c.y + cy, rc.bottom);
            WINDOWPLACEMENT wp = {sizeof(wp)};
            GetWindowPlacement(c.hwnd, &wp);
            POINT pt = {c.x, c.y};
            if (GetWindowLong(c.hwnd, GWL_STYLE) & WS_CHILD)
                ScreenToClient(hwndMain, &pt);
            EXPECT_EQ(pt.x, wp.ptMinPosition.x);
            EXPECT_EQ(pt.y, wp.ptMinPosition.y);
        }
    }
    ShowWindow(hwndChild[0], SW_MAXIMIZE);
    RECT rcMax = rcClient;
    AdjustWindowRectEx(&rcMax, WS_DLGFRAME, FALSE, 0);
    OffsetRect(&rcMax, ptOrigin.x, ptOrigin.y);
    ExpectWindowRect(hwndChild[0], rcMax);
    DestroyWindow(hwndMain);
}

// A window made with WS_MINIMIZE or WS_MAXIMIZE takes that state at creation, shown or not: its
// rectangle is the minimized or maximized one (a minimized window has no client area), the move
// puts it first among its siblings, and a restore brings back the rectangle it was made with.
TEST_F(Windows, CreationWithAMinimizedOrMaximizedStyleTakesTheStateAtOnce)
{
    const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    HWND hwndMain = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300);
    RECT rcClient;
    GetClientRect(hwndMain, &rcClient);
    HWND hwndFirst = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndMain);
    struct Case {
        DWORD dwStyle;
        bool bChild;
        RECT rc;         // the window rectangle: in the parent's client area for a child
        bool bIconic;
    } cases[] = {
        {WS_POPUP | WS_CAPTION | WS_MINIMIZE, false, {-32000, -32000, -32000 + cx, -32000 + cy}, true},
        {WS_POPUP | WS_CAPTION | WS_MINIMIZE | WS_VISIBLE, false, {-32000, -32000, -32000 + cx, -32000 + cy}, true},
        {WS_CHILD | WS_CAPTION | WS_MINIMIZE, true, {0, rcClient.bottom - cy, cx, rcClient.bottom}, true},
        {WS_CHILD | WS_MAXIMIZE, true, rcClient, false},
        {WS_CHILD | WS_CAPTION | WS_MAXIMIZE | WS_VISIBLE, true, {-3, -3, rcClient.right + 3, rcClient.bottom + 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.dwStyle);
        HWND hwnd = MakeWindow(c.dwStyle, 20, 30, 150, 100, c.bChild ? hwndMain : nullptr);
        EXPECT_EQ(c.bIconic, IsIconic(hwnd) != FALSE);
        EXPECT_EQ(!c.bIconic, IsZoomed(hwnd) != FALSE);
        RECT rc = c.rc;
        if (c.bChild)
            MapWindowPoints(hwndMain, nullptr, (POINT*)&rc, 2);
        ExpectWindowRect(hwnd, rc);
        RECT rcCli;
        GetClientRect(hwnd, &rcCli);
        if (c.bIconic)
            EXPECT_TRUE(IsRectEmpty(&rcCli));
        if (c.bChild)
            EXPECT_EQ(hwnd, GetWindow(hwndMain, GW_CHILD));
        if (!c.bIconic && !(c.dwStyle & WS_VISIBLE)) {   // moved while hidden, then shown maximized
            SetWindowPos(hwnd, nullptr, 10, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            ExpectWindowRect(hwnd, rc);
        }
        ShowWindow(hwnd, SW_RESTORE);
        RECT rcMade = {20, 30, 170, 130};
        if (c.bChild)
            MapWindowPoints(hwndMain, nullptr, (POINT*)&rcMade, 2);
        ExpectWindowRect(hwnd, rcMade);
        DestroyWindow(hwnd);
        EXPECT_EQ(hwndFirst, GetWindow(hwndMain, GW_CHILD));
    }
    DestroyWindow(hwndMain);
}

// Disabling a window cancels its modes through WM_CANCELMODE: the default procedure lets the
// capture go, a window that answers the message itself keeps it. A window disabled already
// hears WM_CANCELMODE again (and no WM_ENABLE).
TEST_F(Windows, DisablingCancelsTheCaptureThroughCancelMode)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    for (bool bSwallow : {false, true}) {
        SCOPED_TRACE(bSwallow ? "answered by the window" : "default");
        Handler() = [bSwallow](HWND, UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
            *pResult = 0;
            return bSwallow && msg == WM_CANCELMODE;
        };
        EnableWindow(hwnd, TRUE);
        SetCapture(hwnd);
        EnableWindow(hwnd, FALSE);
        EXPECT_EQ(bSwallow ? hwnd : nullptr, GetCapture());
        Handler() = nullptr;
        ReleaseCapture();
    }
    SetCapture(hwnd);
    Log().clear();
    EXPECT_TRUE(EnableWindow(hwnd, FALSE));
    EXPECT_EQ("CANCELMODE CAPTURECHANGED", Names(Messages(hwnd)));
    EXPECT_EQ(nullptr, GetCapture());
    DestroyWindow(hwnd);
}

// The default procedure carries out no system command for a disabled window: it is not closed,
// minimized or maximized.
TEST_F(Windows, ADisabledWindowIgnoresSystemCommands)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE, 10,
                           10, 100, 100);
    EnableWindow(hwnd, FALSE);
    for (WPARAM sc : {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}) {
        EXPECT_EQ(0, DefWindowProc(hwnd, WM_SYSCOMMAND, sc, 0));
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_FALSE(IsIconic(hwnd) || IsZoomed(hwnd)) << sc;
    }
    EnableWindow(hwnd, TRUE);
    DefWindowProc(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    DestroyWindow(hwnd);
}

// A number where the text belongs (a resource-style value, high word zero) is refused, as on
// Windows, instead of being read as a string; a null pointer still empties the text. The refusal
// answers 0, which SetWindowText does not take for a failure.
TEST_F(Windows, DefaultSetTextRefusesANumberForTheText)
{
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(SetWindowText(hwnd, "kept"));
    char sz[16] = "";
    EXPECT_EQ(0, DefWindowProc(hwnd, WM_SETTEXT, 0, 0x1234));
    EXPECT_TRUE(SetWindowText(hwnd, (LPCSTR)0x1234));
    GetWindowText(hwnd, sz, sizeof sz);
    EXPECT_STREQ("kept", sz);
    EXPECT_EQ(TRUE, DefWindowProc(hwnd, WM_SETTEXT, 0, 0));
    EXPECT_EQ(0, GetWindowTextLength(hwnd));
    DestroyWindow(hwnd);
}

// SetWindowText fails only where the window's answer to WM_SETTEXT is negative (a list box's
// LB_ERRSPACE, a combo box's CB_ERR): a dialog whose procedure takes the message answers the 0 of
// DWLP_MSGRESULT, and Windows calls that a success.
TEST_F(Windows, SetWindowTextFailsOnlyOnANegativeAnswer)
{
    static LRESULT s_answer;
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    Handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
        if (msg != WM_SETTEXT)
            return false;
        *pResult = s_answer;
        return true;
    };
    const struct {
        LRESULT answer;
        BOOL bSet;
    } cases[] = {{TRUE, TRUE}, {FALSE, TRUE}, {2, TRUE}, {CB_ERR, FALSE}, {LB_ERRSPACE, FALSE}};
    for (const auto& c : cases) {
        s_answer = c.answer;
        EXPECT_EQ(c.bSet, SetWindowText(hwnd, "text") != FALSE) << c.answer;
    }
    Handler() = nullptr;
    DestroyWindow(hwnd);
}

// The default procedure drops the window's text at WM_NCDESTROY, even one sent by hand: the
// window (a control too) then answers an empty text until a new one is set.
TEST_F(Windows, TheTextGoesWithNcDestroy)
{
    for (const char* pszClass : {"", "EDIT", "STATIC", "BUTTON"}) {
        SCOPED_TRACE(pszClass);
        HWND hwnd = *pszClass ? CreateWindowA(pszClass, "Test", WS_POPUP, 10, 10, 40, 20, nullptr, nullptr, nullptr, nullptr)
                              : MakeWindow(WS_POPUP, 0, 0, 10, 10);
        ASSERT_TRUE(hwnd);
        SetWindowText(hwnd, "test\r\ntest");
        char sz[32] = "x";
        EXPECT_EQ(0, SendMessage(hwnd, WM_NCDESTROY, 0, 0));
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(0, SendMessage(hwnd, WM_GETTEXT, sizeof sz, (LPARAM)sz));
        EXPECT_STREQ("", sz);
        EXPECT_EQ(0, GetWindowTextLength(hwnd));
        EXPECT_TRUE(SetWindowText(hwnd, "again"));
        EXPECT_EQ(5, SendMessage(hwnd, WM_GETTEXT, sizeof sz, (LPARAM)sz));
        EXPECT_STREQ("again", sz);
        DestroyWindow(hwnd);
    }
}

TEST_F(Windows, SubclassingThroughTheWindowProcedure)
{
    static WNDPROC s_pfnOld;
    static int s_nSeen;
    s_nSeen = 0;
    HWND hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    struct Sub {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
        {
            if (m == WM_USER)
                s_nSeen++;
            return CallWindowProc(s_pfnOld, h, m, w, l);
        }
    };
    s_pfnOld = (WNDPROC)SetWindowLongPtr(hwnd, GWL_WNDPROC, (LONG_PTR)Sub::Proc);
    Log().clear();
    SendMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(1, s_nSeen);
    EXPECT_EQ("USER", Names(Messages(hwnd)));   // the old procedure still runs
    // A null procedure is refused without an error: the call answers the current one and keeps it.
    SetLastError(0xdeadbeef);
    EXPECT_EQ((LONG_PTR)Sub::Proc, SetWindowLongPtr(hwnd, GWL_WNDPROC, 0));
    EXPECT_EQ(0xdeadbeefu, GetLastError());
    EXPECT_EQ((LONG_PTR)Sub::Proc, GetWindowLongPtr(hwnd, GWL_WNDPROC));
    SendMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(2, s_nSeen);
    DestroyWindow(hwnd);
}

TEST_F(Windows, ClassesRegisterOnceAndKeepTheirStyle)
{
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Twice";
    EXPECT_NE(0, RegisterClass(&wc));
    EXPECT_EQ(0, RegisterClass(&wc));
    EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError());
    HWND hwnd = CreateWindow("twice", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    char sz[16];
    GetClassName(hwnd, sz, sizeof(sz));
    EXPECT_STREQ("Twice", sz);
    EXPECT_EQ((DWORD)(CS_DBLCLKS | CS_SAVEBITS), GetClassLong(hwnd, GCL_STYLE));
    EXPECT_FALSE(UnregisterClass("Twice", nullptr));   // a window still uses it
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("Twice", nullptr));
}

// A class named "#n" has the integer atom n, so a program may name it either way; the dialog class
// is "#32770" and there from the start, as Windows' own classes are.
TEST_F(Windows, ClassNamesOfTheFormHashNumberAreIntegerAtoms)
{
    HWND hwndDlg = CreateWindowEx(0, (LPCSTR)(ULONG_PTR)32770, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(hwndDlg != nullptr);
    char sz[16];
    GetClassName(hwndDlg, sz, sizeof(sz));
    EXPECT_STREQ("#32770", sz);
    DestroyWindow(hwndDlg);

    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    struct {
        const char* name;
        ATOM atom;   // 0: a string atom
    } cases[] = {{"#123", 123}, {"#49151", 0xBFFF}, {"#49152", 0}, {"#12a", 0}, {"#", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wc.lpszClassName = c.name;
        ATOM atom = RegisterClass(&wc);
        ASSERT_NE(0, atom);
        if (c.atom)
            EXPECT_EQ(c.atom, atom);
        else
            EXPECT_GE(atom, 0xC000);
        HWND hwnd = CreateWindow((LPCSTR)(ULONG_PTR)atom, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(hwnd != nullptr);
        DestroyWindow(hwnd);
        EXPECT_TRUE(UnregisterClass(c.name, nullptr));
    }
}

TEST_F(Windows, RegisteredMessagesAreSharedByName)
{
    UINT a = RegisterWindowMessage("RWM_OnDestroyWindowScroller{3B89C798-5382-4b00-8668-5EB1649C6294}");
    UINT b = RegisterWindowMessage("rwm_ondestroywindowscroller{3b89c798-5382-4b00-8668-5eb1649c6294}");
    EXPECT_EQ(a, b);
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, RegisterWindowMessage("another"));
}

} // namespace
