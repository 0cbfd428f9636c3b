// The SCROLLBAR control and windows' own bars: values, mouse, repeat, keys, orientation.
#include "ctl_fixture.h"

#include <functional>

namespace {

struct ScrollBar : ControlTest {
    HWND hwndBar = nullptr;
    void SetUp() override
    {
        ControlTest::SetUp();
        // 200 x 17: arrows of 17, a track of 166 and a thumb of 17, so 149 pixels of travel.
        hwndBar = Make("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 17, 33);
        SetScrollRange(hwndBar, SB_CTL, 0, 100, TRUE);
        Pump();
        Take();
    }
    std::vector<Sent> Scrolls() { return Take({WM_HSCROLL, WM_VSCROLL}); }
};

TEST_F(ScrollBar, ClicksReportLineAndPageCodesToTheParent)
{
    SetScrollPos(hwndBar, SB_CTL, 50, TRUE);   // thumb at 17 + 74 = 91..108
    struct Case {
        int x;
        UINT uCode;
    } cases[] = {{5, SB_LINELEFT}, {195, SB_LINERIGHT}, {40, SB_PAGELEFT}, {150, SB_PAGERIGHT}};
    for (const Case& c : cases) {
        Click(hwndBar, c.x, 8);
        std::vector<Sent> v = Scrolls();
        ASSERT_EQ(v.size(), 2u) << "x " << c.x;
        EXPECT_EQ(v[0].msg, (UINT)WM_HSCROLL);
        EXPECT_EQ(ScrollCode(v[0]), c.uCode) << "x " << c.x;
        EXPECT_EQ((HWND)v[0].lParam, hwndBar);
        EXPECT_EQ(ScrollCode(v[1]), (UINT)SB_ENDSCROLL);
    }
    EXPECT_EQ(GetScrollPos(hwndBar, SB_CTL), 50) << "the parent moves the thumb, not the bar";
}

TEST_F(ScrollBar, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    POINT pt = At(hwndBar, 25, 8);   // on the thumb at 17..34
    host::InjectMouseDown(pt.x, pt.y);
    host::InjectMouseMove(pt.x + 75, pt.y + 30);   // off the bar sideways still tracks
    Pump();
    SCROLLINFO si = {sizeof(si), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwndBar, SB_CTL, &si));
    EXPECT_EQ(si.nTrackPos, 50);
    EXPECT_EQ(si.nPos, 0);
    host::InjectMouseMove(pt.x + 400, pt.y);
    host::InjectMouseUp(pt.x + 400, pt.y);
    Pump();
    std::vector<Sent> v = Scrolls();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(ScrollCode(v[0]), (UINT)SB_THUMBTRACK);
    EXPECT_EQ(ScrollPos(v[0]), 50);
    EXPECT_EQ(ScrollCode(v[1]), (UINT)SB_THUMBTRACK);
    EXPECT_EQ(ScrollPos(v[1]), 100) << "clamped to the end";
    EXPECT_EQ(ScrollCode(v[2]), (UINT)SB_THUMBPOSITION);
    EXPECT_EQ(ScrollPos(v[2]), 100);
    EXPECT_EQ(ScrollCode(v[3]), (UINT)SB_ENDSCROLL);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBar, AHeldArrowRepeatsOnTimers)
{
    POINT pt = At(hwndBar, 195, 8);
    host::InjectMouseDown(pt.x, pt.y);
    Pump();
    EXPECT_EQ(Scrolls().size(), 1u);
    host::AdvanceClock(199);
    Pump();
    EXPECT_EQ(Scrolls().size(), 0u) << "no repeat before 200 ms";
    host::AdvanceClock(1);
    Pump();
    host::AdvanceClock(50);
    Pump();
    host::AdvanceClock(50);
    Pump();
    std::vector<Sent> v = Scrolls();
    ASSERT_EQ(v.size(), 3u);
    for (const Sent& s : v)
        EXPECT_EQ(ScrollCode(s), (UINT)SB_LINERIGHT);
    // Off the arrow it pauses; back on it goes on.
    host::InjectMouseMove(pt.x - 100, pt.y);
    Pump();
    host::AdvanceClock(50);
    Pump();
    EXPECT_EQ(Scrolls().size(), 0u);
    host::InjectMouseUp(pt.x - 100, pt.y);
    Pump();
    v = Scrolls();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(ScrollCode(v[0]), (UINT)SB_ENDSCROLL);
}

TEST_F(ScrollBar, KeysGiveScrollCodes)
{
    EXPECT_EQ(SendMessageA(hwndBar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    SetFocus(hwndBar);
    struct Case {
        UINT vk;
        UINT uCode;
    } cases[] = {{VK_LEFT, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                 {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},   {VK_END, SB_BOTTOM}};
    for (const Case& c : cases) {
        host::InjectKey(c.vk);
        Pump();
        std::vector<Sent> v = Scrolls();
        ASSERT_EQ(v.size(), 2u) << c.vk;
        EXPECT_EQ(ScrollCode(v[0]), c.uCode) << c.vk;
        EXPECT_EQ(ScrollCode(v[1]), (UINT)SB_ENDSCROLL);
    }
}

TEST_F(ScrollBar, TheOrientationFollowsTheStyle)
{
    SetWindowLongA(hwndBar, GWL_STYLE, GetWindowLongA(hwndBar, GWL_STYLE) | SBS_VERT);
    MoveWindow(hwndBar, 10, 10, 17, 200, TRUE);
    Pump();
    Take();
    Click(hwndBar, 8, 5);
    std::vector<Sent> v = Scrolls();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].msg, (UINT)WM_VSCROLL);
    EXPECT_EQ(ScrollCode(v[0]), (UINT)SB_LINEUP);
}

TEST_F(ScrollBar, ValuesAreClampedToRangeAndPage)
{
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100, 20, 0, 0};
    SetScrollInfo(hwndBar, SB_CTL, &si, TRUE);
    EXPECT_EQ(SetScrollPos(hwndBar, SB_CTL, 200, TRUE), 0) << "returns the old position";
    EXPECT_EQ(GetScrollPos(hwndBar, SB_CTL), 81) << "max - page + 1";
    si = {sizeof(si), SIF_PAGE, 0, 0, 500, 0, 0};
    SetScrollInfo(hwndBar, SB_CTL, &si, TRUE);
    si = {sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwndBar, SB_CTL, &si);
    EXPECT_EQ(si.nPage, 101u) << "page clamped to the range";
    EXPECT_EQ(si.nPos, 0);
    // A reversed range is taken as empty.
    si = {sizeof(si), SIF_RANGE, 10, 5, 0, 0, 0};
    SetScrollInfo(hwndBar, SB_CTL, &si, TRUE);
    int nMin = -1, nMax = -1;
    EXPECT_TRUE(GetScrollRange(hwndBar, SB_CTL, &nMin, &nMax));
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 0);
    // Disabled arrows do nothing when clicked.
    SetScrollRange(hwndBar, SB_CTL, 0, 100, TRUE);
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_DISABLE_LEFT));
    EXPECT_FALSE(EnableScrollBar(hwndBar, SB_CTL, ESB_DISABLE_LEFT)) << "already so";
    Take();
    Click(hwndBar, 5, 8);
    EXPECT_EQ(Scrolls().size(), 0u);
    Click(hwndBar, 195, 8);
    EXPECT_EQ(Scrolls().size(), 2u);
}

TEST_F(ScrollBar, BothArrowsAndNothingToScrollDisableTheControlsWindow)
{
    // Both arrows disabled or enabled disable or enable the window; one arrow leaves it.
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_DISABLE_BOTH));
    EXPECT_FALSE(IsWindowEnabled(hwndBar));
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_ENABLE_BOTH));
    EXPECT_TRUE(IsWindowEnabled(hwndBar));
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_DISABLE_LTUP));
    EXPECT_TRUE(IsWindowEnabled(hwndBar));
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_ENABLE_BOTH));
    // A window disabled by itself is enabled again, and that is a change.
    EnableWindow(hwndBar, FALSE);
    EXPECT_TRUE(EnableScrollBar(hwndBar, SB_CTL, ESB_ENABLE_BOTH));
    EXPECT_TRUE(IsWindowEnabled(hwndBar));
    // SB_CTL on a window that is no scroll bar is a bad parameter.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(EnableScrollBar(GetParent(hwndBar), SB_CTL, ESB_ENABLE_BOTH));
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());

    // SIF_DISABLENOSCROLL on a shown bar redrawn: the window follows whether there is anything
    // to scroll; without the redraw it stays as it is.
    ASSERT_TRUE(IsWindowVisible(hwndBar));
    struct Case { int nMin; int nMax; UINT nPage; BOOL bRedraw; bool bEnabled; } cases[] = {
        {10, 100, 100, TRUE, false}, {10, 100, 50, FALSE, false}, {10, 100, 50, TRUE, true},
        {10, 100, 100, FALSE, true}, {0, 41, 41, TRUE, true}, {0, 41, 42, TRUE, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.nMin << ".." << k.nMax << " page " << k.nPage << " redraw " << k.bRedraw);
        SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, k.nMin, k.nMax, k.nPage, 0, 0};
        SetScrollInfo(hwndBar, SB_CTL, &si, k.bRedraw);
        EXPECT_EQ(k.bEnabled, IsWindowEnabled(hwndBar) != FALSE);
    }
    // A hidden bar keeps its window's state.
    ShowWindow(hwndBar, SW_HIDE);
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 10, 100, 50, 0, 0};
    SetScrollInfo(hwndBar, SB_CTL, &si, TRUE);
    EXPECT_FALSE(IsWindowEnabled(hwndBar));
}

TEST_F(ScrollBar, AWindowsTwoBarsAreMadeTogether)
{
    // Either style gives the window both bars' values, each 0 to 100; without either there are
    // none (the range reads 0 to 0, no failure) until one is set, which makes both.
    for (DWORD dwStyle : {DWORD(0), DWORD(WS_HSCROLL), DWORD(WS_VSCROLL), DWORD(WS_HSCROLL | WS_VSCROLL)}) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << dwStyle);
        HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | dwStyle, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        for (int nBar : {SB_HORZ, SB_VERT}) {
            int nMin = -1, nMax = -1;
            EXPECT_TRUE(GetScrollRange(hwnd, nBar, &nMin, &nMax));
            EXPECT_EQ(0, nMin);
            EXPECT_EQ(dwStyle ? 100 : 0, nMax);
            SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
            EXPECT_EQ(dwStyle != 0, GetScrollInfo(hwnd, nBar, &si) != FALSE);
        }
        EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 0, 50, FALSE));
        int nMin = -1, nMax = -1;
        EXPECT_TRUE(GetScrollRange(hwnd, SB_HORZ, &nMin, &nMax));
        EXPECT_EQ(0, nMin);
        EXPECT_EQ(100, nMax);
        DestroyWindow(hwnd);
    }
}

// A window procedure that answers WM_NCCREATE itself, so DefWindowProc never sees it.
LRESULT CALLBACK OwnNcCreateProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        return TRUE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(ScrollBar, AWindowsBarsAreMadeByDefWindowProcsNcCreate)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnNcCreateProc;
    wc.lpszClassName = "OwnNcCreate";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND hwnd = CreateWindowExA(0, "OwnNcCreate", "", WS_POPUP | WS_HSCROLL | WS_VSCROLL, 0, 0, 50, 50, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    EXPECT_FALSE(GetScrollInfo(hwnd, SB_VERT, &si)) << "the style alone makes no bar";
    EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 0, 20, FALSE));
    EXPECT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &si)) << "setting one makes both";
    DestroyWindow(hwnd);
    UnregisterClassA("OwnNcCreate", nullptr);
}

TEST_F(ScrollBar, ARangeSetAgainLeavesTheStyle)
{
    // The bars of a window with either style exist with 0 to 100, so setting that changes nothing;
    // a window without them has its bar made and shown.
    struct Case {
        DWORD dwStyle;
        int nBar;
        DWORD dwAfter;
    } kCases[] = {
        {WS_HSCROLL, SB_VERT, WS_HSCROLL},
        {WS_VSCROLL, SB_HORZ, WS_VSCROLL},
        {0, SB_VERT, WS_VSCROLL},
        {0, SB_HORZ, WS_HSCROLL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.dwStyle << " bar " << c.nBar);
        HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | c.dwStyle, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        EXPECT_TRUE(SetScrollRange(hwnd, c.nBar, 0, 100, FALSE));
        EXPECT_EQ(c.dwAfter, (DWORD)GetWindowLongA(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
        DestroyWindow(hwnd);
    }
}

WNDPROC g_pfnScrollBar = nullptr;
LRESULT CALLBACK SuperclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Made with a create parameter, the window keeps WM_CREATE from the scroll bar's procedure.
    if (msg == WM_CREATE && reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    return CallWindowProcA(g_pfnScrollBar, hwnd, msg, wParam, lParam);
}

TEST_F(ScrollBar, AClassOnTheScrollBarsProcedureIsAScrollBar)
{
    WNDCLASSA wc = {};
    ASSERT_TRUE(GetClassInfoA(nullptr, "SCROLLBAR", &wc));
    g_pfnScrollBar = wc.lpfnWndProc;
    wc.lpfnWndProc = SuperclassProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZelkScrollBarSuperclass";
    ASSERT_TRUE(RegisterClassA(&wc));
    for (bool bSkipCreate : {false, true}) {
        SCOPED_TRACE(bSkipCreate ? "without WM_CREATE" : "with WM_CREATE");
        HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | SBS_HORZ, 0, 0, 100, 17, m_hwndParent,
                                    nullptr, nullptr, bSkipCreate ? reinterpret_cast<void*>(1) : nullptr);
        ASSERT_TRUE(hwnd);
        EXPECT_TRUE(SetScrollRange(hwnd, SB_CTL, 0, 100, FALSE)) << "asked of the window, whatever it answers";
        SetScrollPos(hwnd, SB_CTL, 2, FALSE);
        EXPECT_EQ(bSkipCreate ? 0 : 2, SetScrollPos(hwnd, SB_CTL, 1, FALSE));
        DestroyWindow(hwnd);
    }
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

SCROLLINFO g_siSeen;
WNDPROC g_pfnBarBefore = nullptr;

LRESULT CALLBACK WatchingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SBM_SETSCROLLINFO)
        g_siSeen = *(const SCROLLINFO*)lParam;
    return CallWindowProcA(g_pfnBarBefore, hwnd, msg, wParam, lParam);
}

// SetScrollPos asks a control with SBM_SETSCROLLINFO and the flag that answers the previous
// position, as Windows does, so a subclass watching that message sees every move; the flag works
// for SetScrollInfo on a control and on a window's own bar.
TEST_F(ScrollBar, SetScrollPosGoesThroughSetScrollInfo)
{
    SetScrollPos(hwndBar, SB_CTL, 2, FALSE);
    g_pfnBarBefore = (WNDPROC)SetWindowLongPtrA(hwndBar, GWLP_WNDPROC, (LONG_PTR)WatchingProc);
    memset(&g_siSeen, 0xcc, sizeof g_siSeen);
    EXPECT_EQ(2, SetScrollPos(hwndBar, SB_CTL, 1, FALSE));
    EXPECT_EQ(sizeof(SCROLLINFO), g_siSeen.cbSize);
    EXPECT_EQ((UINT)(SIF_POS | 0x1000), g_siSeen.fMask);
    EXPECT_EQ(1, g_siSeen.nPos);
    SetWindowLongPtrA(hwndBar, GWLP_WNDPROC, (LONG_PTR)g_pfnBarBefore);
    HWND hwndOwn = Make("STATIC", "", WS_HSCROLL, 10, 40, 100, 60, 34);
    SetScrollRange(hwndOwn, SB_HORZ, 0, 10, FALSE);
    for (HWND hwnd : {hwndBar, hwndOwn}) {
        int nBar = hwnd == hwndBar ? SB_CTL : SB_HORZ;
        SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, 3, 0};
        EXPECT_EQ(3, SetScrollInfo(hwnd, nBar, &si, FALSE)) << "the new position";
        si.fMask = SIF_POS | 0x1000;
        si.nPos = 4;
        EXPECT_EQ(3, SetScrollInfo(hwnd, nBar, &si, FALSE)) << "the previous position";
        EXPECT_EQ(4, GetScrollPos(hwnd, nBar));
    }
}

std::vector<UINT> g_sbmSeen;
WNDPROC g_pfnPlainBefore = nullptr;

LRESULT CALLBACK SbmLoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= SBM_SETPOS && msg <= SBM_GETSCROLLINFO)
        g_sbmSeen.push_back(msg);
    return CallWindowProcA(g_pfnPlainBefore, hwnd, msg, wParam, lParam);
}

// SB_CTL asks the window itself with a message, whatever its class, as Windows does: a window that
// is no scroll bar answers with its default procedure, and the Get functions still succeed.
TEST_F(ScrollBar, BarFunctionsOnSbCtlAskAnyWindow)
{
    HWND hwnd = Make("STATIC", "", 0, 10, 40, 100, 60, 35);
    g_pfnPlainBefore = (WNDPROC)SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)SbmLoggingProc);
    int nMin = 7, nMax = 7;
    SCROLLINFO si = {sizeof(si), SIF_RANGE, 20, 160, 0, 0, 0};
    struct Case {
        const char* pszCall;
        std::function<LRESULT()> call;
        LRESULT result;
        UINT msg;
    } cases[] = {
        {"GetScrollRange", [&] { return (LRESULT)GetScrollRange(hwnd, SB_CTL, &nMin, &nMax); }, TRUE, SBM_GETRANGE},
        {"SetScrollRange", [&] { return (LRESULT)SetScrollRange(hwnd, SB_CTL, 10, 150, FALSE); }, TRUE,
         SBM_SETSCROLLINFO},
        {"SetScrollInfo", [&] { return (LRESULT)SetScrollInfo(hwnd, SB_CTL, &si, FALSE); }, 0, SBM_SETSCROLLINFO},
        {"GetScrollInfo", [&] { return (LRESULT)GetScrollInfo(hwnd, SB_CTL, &si); }, TRUE, SBM_GETSCROLLINFO},
        {"SetScrollPos", [&] { return (LRESULT)SetScrollPos(hwnd, SB_CTL, 3, FALSE); }, 0, SBM_SETSCROLLINFO},
        {"GetScrollPos", [&] { return (LRESULT)GetScrollPos(hwnd, SB_CTL); }, 0, SBM_GETPOS},
    };
    for (const Case& c : cases) {
        g_sbmSeen.clear();
        EXPECT_EQ(c.result, c.call()) << c.pszCall;
        EXPECT_EQ(std::vector<UINT>{c.msg}, g_sbmSeen) << c.pszCall;
    }
    EXPECT_EQ(7, nMin) << "the window answered nothing into them";
    EXPECT_EQ(7, nMax);
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_CTL, ESB_ENABLE_BOTH)) << "this one needs a scroll bar";
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, (LONG_PTR)g_pfnPlainBefore);
}

TEST_F(ScrollBar, PaintingAsksTheParentForTheBrush)
{
    InvalidateRect(hwndBar, nullptr, TRUE);
    UpdateWindow(hwndBar);
    std::vector<Sent> v = Take({WM_CTLCOLORSCROLLBAR});
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ((HWND)v[0].lParam, hwndBar);
}

TEST_F(ScrollBar, WindowsOwnBarsKeepTheirValues)
{
    HWND hwnd = CreateWindowExA(0, "CtlParent", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 100, 200, 150,
                                m_hwndParent, nullptr, nullptr, nullptr);
    int nMin = -1, nMax = -1;
    EXPECT_TRUE(GetScrollRange(hwnd, SB_VERT, &nMin, &nMax));
    EXPECT_EQ(nMax, 100) << "a window's bar starts at 0..100";
    SetScrollRange(hwnd, SB_VERT, 0, 50, TRUE);
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, 70, TRUE), 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 50);
    // An empty range takes the bar away; showing it brings it back.
    SetScrollRange(hwnd, SB_HORZ, 0, 0, TRUE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL, 0);
    ShowScrollBar(hwnd, SB_HORZ, TRUE);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL, 0);
    // The bars are drawn beside the client area: arrows, the track, the thumb at its place.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT rcWin, rcCli;
    GetWindowRect(hwnd, &rcWin);
    GetClientRect(hwnd, &rcCli);
    HDC hdc = GetWindowDC(hwnd);
    int x = rcCli.right + 8;
    EXPECT_EQ(GetPixel(hdc, rcCli.right + 3, 3), GetSysColor(COLOR_BTNFACE)) << "the up arrow's face";
    EXPECT_EQ(GetPixel(hdc, x, 8), GetSysColor(COLOR_BTNTEXT)) << "its arrow";
    EXPECT_EQ(GetPixel(hdc, x, rcCli.bottom - 20), GetSysColor(COLOR_SCROLLBAR)) << "the track below the thumb";
    ReleaseDC(hwnd, hdc);
    DestroyWindow(hwnd);
    // Stale and wrong handles fail.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    EXPECT_FALSE(GetScrollRange(hwnd, SB_VERT, &nMin, &nMax));
    EXPECT_TRUE(SetScrollRange(m_hwndParent, SB_CTL, 0, 10, TRUE)) << "asked of any window, as on Windows";
}

// A window's own bar takes the mouse: the window gets WM_VSCROLL with no bar handle, as a
// control's parent does.
TEST_F(ScrollBar, AWindowsOwnBarTakesClicksHoldsAndDrags)
{
    // Below the fixture's bar, which would cover it.
    HWND hwnd = CreateWindowExA(0, "CtlParent", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 40, 200, 150, m_hwndParent,
                                nullptr, nullptr, nullptr);
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    Take();
    RECT rc;
    GetClientRect(hwnd, &rc);
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYVSCROLL);
    POINT down = At(hwnd, rc.right + cx / 2, rc.bottom - cy / 2);   // the down arrow
    POINT page = At(hwnd, rc.right + cx / 2, rc.bottom - cy - 10);  // the track below the thumb
    auto codes = [&] {
        std::vector<std::pair<UINT, int>> v;
        for (const Sent& s : Take({WM_VSCROLL})) {
            EXPECT_EQ(0, s.lParam) << "a window's bar has no handle";
            v.push_back({ScrollCode(s), ScrollPos(s)});
        }
        return v;
    };
    using Codes = std::vector<std::pair<UINT, int>>;
    auto run = [&](host::Script s) {
        host::StartScript(s.End());
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    Click(hwnd, rc.right + cx / 2, rc.bottom - cy / 2);
    EXPECT_EQ((Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}), codes());
    POINT pt = page;
    host::InjectClick(pt.x, pt.y);
    Pump();
    EXPECT_EQ((Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}), codes());

    // Held, the arrow repeats after 200 ms and then every 50 ms.
    host::Script hold;
    hold.MouseDown(down.x, down.y).Wait(420).MouseUp(down.x, down.y);
    run(hold);
    Codes v = codes();
    Codes expected(1 + 1 + 4, {SB_LINEDOWN, 0});   // the press, 200 ms, then 250..400
    expected.push_back({SB_ENDSCROLL, 0});
    EXPECT_EQ(expected, v);

    // The thumb drags: tracking positions, then the last one, then the end.
    GetScrollInfo(hwnd, SB_VERT, &si);
    ASSERT_EQ(0, si.nPos);
    POINT thumb = At(hwnd, rc.right + cx / 2, cy + 3);
    host::Script drag;
    drag.MouseDown(thumb.x, thumb.y)
        .MouseMove(thumb.x, thumb.y + 20)
        .Do([&] {
            SCROLLINFO t = {sizeof(t), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(hwnd, SB_VERT, &t);
            EXPECT_GT(t.nTrackPos, 0) << "the track position while dragging";
        })
        .MouseMove(thumb.x, thumb.y + 40)
        .MouseUp(thumb.x, thumb.y + 40);
    run(drag);
    v = codes();
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ((UINT)SB_THUMBTRACK, v[0].first);
    EXPECT_EQ((UINT)SB_THUMBTRACK, v[1].first);
    EXPECT_LT(v[0].second, v[1].second);
    EXPECT_EQ((std::pair<UINT, int>{SB_THUMBPOSITION, v[1].second}), v[2]);
    EXPECT_EQ((UINT)SB_ENDSCROLL, v[3].first);
    DestroyWindow(hwnd);
}

} // namespace
