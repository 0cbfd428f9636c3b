// Scripted runs: steps given by the test run whenever the loop would block.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

#include <sys/stat.h>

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

// The same steps read from a script file: typed text goes through the US layout's keys (Shift
// for capitals and punctuation), key names reach the focus window, a relative screenshot path is
// taken from the script's folder, and End gives the loop its exit code.
TEST(Script, AScriptFileTypesIntoTheFocusWindow)
{
    host::TemporaryRoot root;
    HWND hwndEdit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 300, 24,
                                    NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hwndEdit);
    SetFocus(hwndEdit);
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("Type \"Hello, World! {1+1=2} \"\"x\"\" <a/b>?\"\n"
                                     "Key VK_BACK\nkey vk_home\nKey VK_DELETE\nType \"h\"\n"
                                     "Screenshot shots/typed.png\nEnd 5\n",
                                     "typing.txt", root.Path(), &file, &error)) << error;
    ASSERT_EQ(0, mkdir((root.Path() + "/shots").c_str(), 0777));
    host::StartScript(file.script);
    EXPECT_EQ(5, RunLoop());
    char ach[100] = {};
    GetWindowTextA(hwndEdit, ach, sizeof(ach));
    EXPECT_STREQ("hello, World! {1+1=2} \"x\" <a/b>", ach);
    struct stat st;
    EXPECT_EQ(0, stat((root.Path() + "/shots/typed.png").c_str(), &st));
    DestroyWindow(hwndEdit);
}

// A popup menu shown by the program takes the command a script file queued for it.
TEST(Script, AScriptFileAnswersThePopupMenu)
{
    RegisterLogClass();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    UINT nChosen = 0;
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_LBUTTONDOWN)
            return false;
        HMENU hMenu = CreatePopupMenu();
        AppendMenuA(hMenu, MF_STRING, 101, "&Open");
        AppendMenuA(hMenu, MF_STRING, 102, "&Save");
        nChosen = (UINT)TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 40, 40, 0, h, nullptr);
        DestroyMenu(hMenu);
        return true;
    };
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("QueueMenuAnswer 102\nClick 50 50\nEnd\n", "menu.txt", ".", &file, &error))
        << error;
    for (auto& fn : file.startSettings)
        fn();
    host::StartScript(file.script);
    EXPECT_EQ(0, RunLoop());
    EXPECT_EQ(102u, nChosen);
    Handler() = nullptr;
    DestroyWindow(hwnd);
}

// Close asks the active window to close as a taskbar's Close does (WM_CLOSE); "Close menu" as
// the window menu's Close (WM_SYSCOMMAND SC_CLOSE, which the default handling turns into
// WM_CLOSE). Anything else after Close is refused.
TEST(Script, AScriptFileClosesTheActiveWindow)
{
    RegisterLogClass();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    SetActiveWindow(hwnd);
    std::vector<WPARAM> closes;   // 0 for WM_CLOSE, the command for WM_SYSCOMMAND
    Handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* pResult) {
        if (h != hwnd || (msg != WM_CLOSE && msg != WM_SYSCOMMAND))
            return false;
        closes.push_back(msg == WM_CLOSE ? 0 : wParam & 0xFFF0);
        if (msg == WM_SYSCOMMAND)
            return false;
        *pResult = 0;   // kept open
        return true;
    };
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("Close\nClose menu\nEnd\n", "close.txt", ".", &file, &error)) << error;
    host::StartScript(file.script);
    EXPECT_EQ(0, RunLoop());
    EXPECT_EQ(std::vector<WPARAM>({0, SC_CLOSE, 0}), closes);
    EXPECT_FALSE(host::ReadScriptFile("Close now\n", "bad.txt", ".", &file, &error));
    Handler() = nullptr;
    DestroyWindow(hwnd);
}

} // namespace
