// Scripted runs: steps given by the test run whenever the loop would block.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

namespace {

int RunLoop()
{
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return (int)m.wParam;
}

TEST(Script, StepsRunWhenTheLoopWouldBlock)
{
    RegisterLogClass();
    Log().clear();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    int nTimers = 0;
    Handler() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_TIMER)
            nTimers++;
        return false;
    };
    SetTimer(hwnd, 1, 100, nullptr);
    DWORD dwStart = 0;
    bool bClicked = false;
    host::Script s;
    s.Do([&] { dwStart = GetTickCount(); })
        .Click(50, 50)
        .Do([&] {
            for (const LoggedMsg& m : Log())
                bClicked |= m.msg == WM_LBUTTONDOWN && m.hwnd == hwnd;
        })
        .Wait(350)
        .Do([&] { EXPECT_EQ(350u, GetTickCount() - dwStart); })
        .End(7);
    host::StartScript(s);
    EXPECT_EQ(7, RunLoop());
    EXPECT_TRUE(bClicked);
    EXPECT_EQ(3, nTimers);   // at 100, 200 and 300 ms
    Handler() = nullptr;
    DestroyWindow(hwnd);
}

TEST(Script, ALoopThatWouldBlockWithNoStepLeftFailsTheRun)
{
    EXPECT_EXIT(
        {
            host::StartScript(host::Script().Advance(10));
            RunLoop();
        },
        testing::ExitedWithCode(3), "would block with no script step left");
}

} // namespace
