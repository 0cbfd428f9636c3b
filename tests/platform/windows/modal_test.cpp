// Modal dialogs, activation, focus and mouse input as Windows has them. Each expectation's
// message says what Windows does; the failure shows what came instead. Input comes at a person's
// pace: tens of milliseconds apart on the virtual clock.
#include "wnd_log.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>

#include <string>
#include <vector>

namespace {

// ---- a dialog template in memory ---------------------------------------------------------------
struct ItemT {
    WORD wClass;     // 0x80 button, 0x81 edit; 0 for the "Log" class
    // Template adds WS_CHILD and WS_VISIBLE to it, so an entry names only what it needs beyond
    // those.
    DWORD dwStyle;
    WORD wId;
    short x, y, cx, cy;
};

// Lays out a DLGTEMPLATE word by word: the header with its menu, class and title, then each item.
// The words live in the vector returned, so it must outlive every use of the pointer Tpl makes
// from it. The position and the sizes are in dialog units.
std::vector<WORD> Template(std::vector<ItemT> items, short x = 150, short y = 10)
{
    std::vector<WORD> t;
    // A DWORD goes in low word first, as it lies in memory on a little-endian machine.
    auto dw = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    // Template strings are UTF-16 and end with a zero word. Widening by a cast does for the plain
    // ASCII names used here.
    auto str = [&](const char* s) {
        for (; *s; s++)
            t.push_back((WORD)*s);
        t.push_back(0);
    };
    // DS_ABSALIGN makes x and y screen coordinates instead of offsets from the owner. Without
    // DS_SETFONT no font fields may follow the title. WS_VISIBLE is absent, so a box made with
    // CreateDialog stays hidden until it is shown.
    dw(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN);
    dw(0);
    // The count must match the items written below, for the dialog manager reads that many.
    t.push_back((WORD)items.size());
    for (short v : {x, y, (short)120, (short)60})
        t.push_back((WORD)v);
    t.push_back(0);   // no menu
    t.push_back(0);   // the dialog class
    str("box");
    for (const ItemT& it : items) {
        // The size counts WORDs, so an odd one is off a DWORD boundary. The header with the title
        // "box" takes 15 words: one zero is added and the first item starts at word 16.
        if (t.size() % 2)
            t.push_back(0);   // items start on a DWORD
        dw(it.dwStyle | WS_CHILD | WS_VISIBLE);
        dw(0);
        for (short v : {it.x, it.y, it.cx, it.cy})
            t.push_back((WORD)v);
        t.push_back(it.wId);
        // 0xFFFF says that a predefined class number follows; without it the class is read as a
        // string.
        if (it.wClass) {
            t.push_back(0xFFFF);
            t.push_back(it.wClass);
        } else
            str("Log");
        str("i");
        t.push_back(0);   // no creation data
    }
    return t;
}

// Points into the vector and copies nothing. A temporary vector is good until the end of the full
// expression, which covers a call that takes the pointer as its argument.
LPCDLGTEMPLATEA Tpl(const std::vector<WORD>& t) { return (LPCDLGTEMPLATEA)t.data(); }

const std::vector<ItemT> kOkBox = {{0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 5, 40, 14}};
// Two edits and OK: the outer box of the nested runs.
const std::vector<ItemT> kEditsBox = {{0x81, WS_TABSTOP | WS_BORDER, 10, 5, 5, 60, 12},
                                      {0x81, WS_TABSTOP | WS_BORDER, 11, 5, 20, 60, 12},
                                      {0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 40, 40, 14}};

// A box that ends with the button's id; it notes when it ended and what commands it got.
bool g_bEnded = false;
// Filled by the dialog procedures and cleared in SetUp; a test that runs several boxes clears it
// for each one.
std::vector<WORD> g_commands;
// May hold a lambda that refers to a test's locals, so SetUp and TearDown both empty it.
std::function<void(HWND)> g_onApp;   // what the box does with WM_APP

// Serves both DialogBox and the loop over CreateDialog. Escape arrives here as IDCANCEL even in a
// box without a Cancel button, so either key ends the box.
INT_PTR CALLBACK BoxProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    // TRUE leaves the first focus to the dialog manager, which gives it to the first tab stop:
    // edit 10 in kEditsBox.
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_APP && g_onApp) {
        g_onApp(hDlg);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        // The notification code in the high word is not looked at, so an edit's notifications are
        // recorded by their control id too.
        g_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // EndDialog cannot stop a loop that the program runs itself; RunBox's own loop watches
            // this flag instead.
            g_bEnded = true;
            EndDialog(hDlg, LOWORD(wParam));
        }
        return TRUE;
    }
    return FALSE;
}

// MFC's form of the same box.
class CBox : public CDialog {
protected:
    void OnOK() override
    {
        g_bEnded = true;
        // The base class ends the modal loop, and DoModal then returns IDOK; the flag alone would
        // not end it.
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        g_bEnded = true;
        CDialog::OnCancel();
    }
    afx_msg LRESULT OnApp(WPARAM, LPARAM)
    {
        if (g_onApp)
            g_onApp(m_hWnd);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

} // namespace

BEGIN_MESSAGE_MAP(CBox, CDialog)
    ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

namespace {

// The three ways a program runs a box: the dialog manager's DialogBox, a framework's own loop over
// CreateDialog (what MFC's DoModal does), and MFC's DoModal itself.
enum class RunKind { DialogBox, OwnLoop, CDialogDoModal };
const char* NameOf(RunKind r)
{
    return r == RunKind::DialogBox ? "DialogBox" : r == RunKind::OwnLoop ? "CreateDialog + own loop" : "CDialog::DoModal";
}

// Returns only when the box has ended, so the input that ends it must be arranged before the call,
// as the tests do with host::StartScript. All three ways start from the same template and owner.
INT_PTR RunBox(RunKind how, const std::vector<WORD>& t, HWND hwndOwner)
{
    // One flag serves nested boxes too: an inner run leaves it true, and whoever started that run
    // inside another box has to reset it.
    g_bEnded = false;
    switch (how) {
    case RunKind::DialogBox:
        return DialogBoxIndirectParamA(nullptr, Tpl(t), hwndOwner, BoxProc, 0);
    case RunKind::OwnLoop: {
        // Remembers whether this call is the one that disables the owner; an owner that was
        // disabled already is not enabled at the end.
        bool bEnable = hwndOwner && IsWindowEnabled(hwndOwner);
        if (bEnable)
            EnableWindow(hwndOwner, FALSE);
        // The owner is disabled before the box exists. The template does not make the box visible,
        // hence the ShowWindow after it.
        HWND hDlg = CreateDialogIndirectParamA(nullptr, Tpl(t), hwndOwner, BoxProc, 0);
        ShowWindow(hDlg, SW_SHOW);
        MSG msg;
        // The flag is tested before GetMessage. Were it the other way round, the loop would wait
        // for one more message after the box had ended.
        while (!g_bEnded && GetMessage(&msg, nullptr, 0, 0))
            if (!IsDialogMessage(hDlg, &msg)) {
                // IsDialogMessage has already translated and dispatched what it accepts; only the
                // rest, such as messages of the owner, may be dispatched here, or the box would
                // get its own twice.
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        // The order from here on counts: hide without activating anything, enable the owner,
        // activate it, then destroy the box. Destroying a box that is still active would leave it
        // to the system to choose the next active window.
        SetWindowPos(hDlg, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        if (bEnable)
            EnableWindow(hwndOwner, TRUE);
        // If another window has become active meanwhile, it stays so.
        if (hwndOwner && GetActiveWindow() == hDlg)
            SetActiveWindow(hwndOwner);
        DestroyWindow(hDlg);
        // The result given to EndDialog is not available from a modeless box, so this way returns
        // 0 whichever button ended it.
        return 0;
    }
    case RunKind::CDialogDoModal: {
        CBox box;
        // The template is used until DoModal has created the box; t belongs to the caller and
        // outlives that.
        box.InitModalIndirect(Tpl(t), CWnd::FromHandle(hwndOwner));
        return box.DoModal();
    }
    }
    return -1;
}


// Gives each test an empty log, no handlers and, when it calls MakeOwner, an active owner window.
struct Modal : testing::Test {
    HWND hwndOwner = nullptr;
    void SetUp() override
    {
        host::UseVirtualClock();
        RegisterLogClass(CS_DBLCLKS);
        Handler() = nullptr;
        g_onApp = nullptr;
        g_commands.clear();
        // Takes away beeps left from before, so that a test finds only its own.
        host::TakeBeeps();
    }
    void TearDown() override
    {
        // The handlers go before the window does: destroying it sends messages, and a lambda left
        // in place would touch locals of a test that has returned.
        Handler() = nullptr;
        g_onApp = nullptr;
        // Tests that destroy the owner themselves set this to null; otherwise it is destroyed
        // here, also after a failed ASSERT.
        if (hwndOwner)
            DestroyWindow(hwndOwner);
        Pump();
    }
    void MakeOwner()
    {
        // Covers the screen from (100, 100) to (500, 400). Without a frame, its client coordinates
        // are the screen's less 100.
        hwndOwner = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
        SetActiveWindow(hwndOwner);
        Pump();
        // Drops the messages of creation and first activation, so that a later search finds what
        // the box caused.
        Log().clear();
    }
    // Where the first message m with wParam's low word w reached hwnd in the log; -1 if never.
    static int IndexOf(HWND hwnd, UINT m, WORD w)
    {
        // Only the low word is compared because WM_ACTIVATE keeps the minimized state in the high
        // word.
        for (size_t i = 0; i < Log().size(); i++)
            if (Log()[i].hwnd == hwnd && Log()[i].msg == m && LOWORD(Log()[i].wParam) == w)
                return (int)i;
        return -1;
    }
};

TEST_F(Modal, EveryWayOfRunningABoxLeavesTheOwnerEnabledActiveAndTakingKeys)
{
    for (RunKind how : {RunKind::DialogBox, RunKind::OwnLoop, RunKind::CDialogDoModal}) {
        SCOPED_TRACE(NameOf(how));
        MakeOwner();
        HWND hwndBox = nullptr;
        bool bOwnerDisabled = false;
        host::Script s;
        // The steps run while RunBox is inside its message loop, which is why the active window
        // and the owner's state are read here and checked afterwards.
        s.Wait(50)
            .Do([&] {
                hwndBox = GetActiveWindow();
                bOwnerDisabled = !IsWindowEnabled(hwndOwner);
            })
            .Do([] {
                // Enter answers the box; the next key follows 60 ms later, before anyone clicks.
                host::InjectKey(VK_RETURN);
                host::AdvanceClock(60);
                host::InjectKey('X');
            });
        host::StartScript(s);
        RunBox(how, Template(kOkBox), hwndOwner);
        // Delivers what is still queued when the box has gone, the X among it.
        Pump();
        EXPECT_TRUE(bOwnerDisabled) << "Windows: the owner is disabled while the box runs";
        EXPECT_TRUE(hwndBox && hwndBox != hwndOwner) << "Windows: the box is active while it runs";
        EXPECT_TRUE(IsWindowEnabled(hwndOwner)) << "Windows: the owner is enabled again";
        EXPECT_EQ(hwndOwner, GetActiveWindow()) << "Windows: the owner is active again";
        EXPECT_EQ(hwndOwner, GetFocus()) << "Windows: the owner has the focus";
        int nEnable = IndexOf(hwndOwner, WM_ENABLE, TRUE), nActivate = IndexOf(hwndOwner, WM_ACTIVATE, WA_ACTIVE);
        // A missing WM_ENABLE gives -1, which would pass the comparison below if the activation
        // was found. A missing WM_ACTIVATE fails there by itself, since no index is less than -1.
        EXPECT_NE(-1, nEnable);
        EXPECT_LT(nEnable, nActivate) << "Windows: WM_ENABLE(TRUE) comes before the owner's WM_ACTIVATE";
        EXPECT_NE(-1, IndexOf(hwndOwner, WM_KEYDOWN, 'X')) << "Windows: a key typed after the box reaches the owner";
        DestroyWindow(hwndOwner);
        // Keeps TearDown from destroying the same window again.
        hwndOwner = nullptr;
        Pump();
    }
}

TEST_F(Modal, EndDialogEnablesTheOwnerEvenOfABoxItDidNotDisable)
{
    MakeOwner();
    EnableWindow(hwndOwner, FALSE);
    HWND hDlg = CreateDialogIndirectParamA(nullptr, Tpl(Template(kOkBox)), hwndOwner, BoxProc, 0);
    ASSERT_TRUE(hDlg != nullptr);
    // Called from outside the dialog procedure and without a loop. It does not destroy a modeless
    // box, so the test does that itself.
    EndDialog(hDlg, 1);
    EXPECT_TRUE(IsWindowEnabled(hwndOwner)) << "Windows: EndDialog enables the owner, whoever disabled it";
    DestroyWindow(hDlg);
}

TEST_F(Modal, ANestedBoxGivesTheOuterBoxsFocusBackToTheControlThatHadIt)
{
    for (RunKind inner : {RunKind::DialogBox, RunKind::CDialogDoModal}) {
        SCOPED_TRACE(NameOf(inner));
        MakeOwner();
        // Stays -1 if the WM_APP step never ran, and becomes 0 if the focus ended outside the
        // outer box, so the two failures can be told apart.
        int nFocusAfter = -1;
        HWND hwndOuter = nullptr;
        g_onApp = [&](HWND hDlg) {
            hwndOuter = hDlg;
            // Runs a whole modal loop inside the outer box's dialog procedure; the next line sees
            // the focus just after the inner box has ended.
            RunBox(inner, Template(kOkBox, 200, 40), hDlg);
            nFocusAfter = IsChild(hDlg, GetFocus()) ? GetDlgCtrlID(GetFocus()) : 0;
            g_bEnded = false;   // the outer box still runs
        };
        host::Script s;
        // Tab moves from edit 10 to 11, WM_APP opens the inner box, the first Escape ends that one
        // and the second the outer. The message is posted because SendMessage would run the inner
        // box within the script step, which could not finish before the box ended.
        s.Wait(50).Key(VK_TAB).Wait(50).Do([] { PostMessage(GetActiveWindow(), WM_APP, 0, 0); }).Wait(50).Key(VK_ESCAPE);
        s.Wait(50).Key(VK_ESCAPE);
        host::StartScript(s);
        RunBox(RunKind::DialogBox, Template(kEditsBox), hwndOwner);
        ASSERT_TRUE(hwndOuter != nullptr);
        EXPECT_EQ(11, nFocusAfter) << "Windows: the second edit, where Tab had put the focus";
        DestroyWindow(hwndOwner);
        hwndOwner = nullptr;
        Pump();
    }
}

TEST_F(Modal, DisablingAWindowTakesTheFocusOnlyFromTheWindowItself)
{
    MakeOwner();
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hwndOwner, 1);
    Pump();
    SetFocus(hwndChild);
    EnableWindow(hwndOwner, FALSE);
    EXPECT_EQ(hwndChild, GetFocus()) << "Windows: a focused child keeps the focus when its parent is disabled";
    Log().clear();
    host::InjectKey('A');
    Pump();
    EXPECT_EQ("KEYDOWN CHAR KEYUP", Names(Messages(hwndChild))) << "Windows: and the keys, until another window is active";
    // The owner is enabled first, because a disabled window cannot be given the focus.
    EnableWindow(hwndOwner, TRUE);
    SetFocus(hwndOwner);
    EnableWindow(hwndOwner, FALSE);
    EXPECT_EQ(nullptr, GetFocus()) << "Windows: a disabled window loses its own focus";
    EnableWindow(hwndOwner, TRUE);
}

TEST_F(Modal, PointsOverDisabledTopLevelWindowsAndDisabledChildren)
{
    // a: enabled, with an enabled child a1 and a disabled one a2; b: the same inside a disabled window.
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    // The popups have no frame, so a1 covers 110 to 160 of the screen both ways and a2 covers 200
    // to 250 across. The children of b lie 300 further right.
    HWND a1 = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a, 1);
    HWND a2 = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, a, 2);
    HWND b = MakeWindow(WS_POPUP | WS_VISIBLE | WS_DISABLED, 400, 100, 200, 200);
    HWND b1 = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, b, 1);
    HWND b2 = MakeWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, b, 2);
    HWND hwndDesktop = GetDesktopWindow();
    struct Case {
        const char* pszWhere;
        POINT pt;
        // The window searched, then the expected answers in the order of the four checks below.
        HWND hwndTop, hwndFromPoint, hwndChild, hwndChildSkipDisabled, hwndDesktopSkipDisabled;
    };
    // In the fifth row the point is on b2: the plain search returns b2, while CWP_SKIPDISABLED
    // passes over it and answers b, although b is disabled itself. The flag is applied to
    // children, not to the window searched.
    const Case cases[] = {
        {"enabled child of an enabled window", {120, 120}, a, a1, a1, a1, a},
        {"disabled child of an enabled window", {220, 120}, a, a, a2, a, a},
        {"client area of an enabled window", {150, 250}, a, a, a, a, a},
        {"enabled child of a disabled window", {420, 120}, b, b, b1, b1, hwndDesktop},
        {"disabled child of a disabled window", {520, 120}, b, b, b2, b, hwndDesktop},
        {"client area of a disabled window", {450, 250}, b, b, b, b, hwndDesktop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        POINT ptClient = c.pt;
        // ChildWindowFromPoint takes client coordinates of its parent: (120, 120) becomes (20, 20)
        // in a.
        ScreenToClient(c.hwndTop, &ptClient);
        EXPECT_EQ(c.hwndFromPoint, WindowFromPoint(c.pt))
            << "Windows: WindowFromPoint stops at a disabled top-level window and at a disabled child's parent";
        EXPECT_EQ(c.hwndChild, ChildWindowFromPoint(c.hwndTop, ptClient))
            << "Windows: ChildWindowFromPoint skips nothing";
        EXPECT_EQ(c.hwndChildSkipDisabled, ChildWindowFromPointEx(c.hwndTop, ptClient, CWP_SKIPDISABLED))
            << "Windows: CWP_SKIPDISABLED skips disabled children only";
        // The desktop's client coordinates are the screen's, so the point goes in unconverted.
        EXPECT_EQ(c.hwndDesktopSkipDisabled,
                  ChildWindowFromPointEx(hwndDesktop, c.pt, CWP_SKIPDISABLED | CWP_SKIPINVISIBLE))
            << "Windows: from the desktop, CWP_SKIPDISABLED skips a disabled top-level window";
    }
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(Modal, AClickOnADisabledOwnersButtonReachesNeitherItNorTheOwnerAndTheBoxStaysActive)
{
    for (RunKind how : {RunKind::DialogBox, RunKind::CDialogDoModal}) {
        SCOPED_TRACE(NameOf(how));
        MakeOwner();
        // The owner's Cancel button sits at the bottom right, clear of the box.
        CreateWindowA("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 250, 80, 30, hwndOwner,
                      (HMENU)IDCANCEL, nullptr, nullptr);
        // The button covers the screen from (400, 350) to (480, 380), so both clicks at (440, 365)
        // fall in its middle.
        HWND hwndBox = nullptr, hwndActiveAfter = nullptr;
        host::Script s;
        // The log is emptied once the box is up, so that only what the clicks cause is judged.
        s.Wait(50)
            .Do([&] { hwndBox = GetActiveWindow(); Log().clear(); })
            .Click(440, 365)
            .Wait(80)
            .Click(440, 365)
            .Wait(50)
            .Do([&] { hwndActiveAfter = GetActiveWindow(); })
            .Key(VK_ESCAPE);
        host::StartScript(s);
        RunBox(how, Template(kOkBox), hwndOwner);
        EXPECT_EQ(hwndBox, hwndActiveAfter) << "Windows: the box stays active";
        std::vector<UINT> mouse;
        bool bCommand = false, bHitError = false;
        for (const LoggedMsg& m : Log()) {
            if (m.hwnd != hwndOwner)
                continue;
            if (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST)
                mouse.push_back(m.msg);
            bCommand |= m.msg == WM_COMMAND && LOWORD(m.wParam) == IDCANCEL;
            // HTERROR is negative, so the low word must be read as a signed short: unsigned it
            // would be 65534 and never equal -2. The high word names the mouse message that caused
            // the WM_SETCURSOR.
            bHitError |= m.msg == WM_SETCURSOR && (short)LOWORD(m.lParam) == HTERROR &&
                         HIWORD(m.lParam) == WM_LBUTTONDOWN;
        }
        EXPECT_FALSE(bCommand) << "Windows: the owner's button is not pressed";
        EXPECT_EQ("", Names(mouse)) << "Windows: the owner gets no mouse messages";
        EXPECT_TRUE(bHitError) << "Windows: the owner hears of the click as WM_SETCURSOR with HTERROR";
        EXPECT_FALSE(host::TakeBeeps().empty()) << "Windows: DefWindowProc beeps at the click";
        DestroyWindow(hwndOwner);
        hwndOwner = nullptr;
        Pump();
    }
}

TEST_F(Modal, AClickInAChildOfAnInactiveWindowActivatesIt)
{
    HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND a1 = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a, 1);
    HWND c = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 400, 100, 100);
    // Makes a inactive before the click; c lies below it and does not cover the point.
    SetActiveWindow(c);
    Pump();
    Log().clear();
    host::InjectClick(120, 120);
    Pump();
    EXPECT_EQ(a, GetActiveWindow()) << "Windows: the click activates the child's top-level window";
    EXPECT_EQ(a, GetFocus()) << "Windows: DefWindowProc gives the activated window the focus";
    // Keeps only the question and the two button messages, so that cursor and move messages do not
    // disturb the order compared.
    std::vector<UINT> got;
    for (UINT m : Messages(a1, true))
        if (m == WM_MOUSEACTIVATE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)
            got.push_back(m);
    EXPECT_EQ("MOUSEACTIVATE LBUTTONDOWN LBUTTONUP", Names(got)) << "Windows: the child is asked, then gets the click";
    DestroyWindow(a);
    DestroyWindow(c);
}

TEST_F(Modal, TwoQuickClicksAreADoubleClickOnlyInAClassThatAsks)
{
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(nullptr, "Log", &wc));
    // The copied class keeps the logging window procedure; only the name and the missing
    // CS_DBLCLKS differ, so any difference in messages comes from the style.
    wc.style = 0;
    wc.lpszClassName = "LogNoDbl";
    RegisterClassA(&wc);
    struct Case {
        bool bDblClks;
        DWORD dwGap;
        const char* pszWindows;
    };
    // The usual double-click time is 500 ms: gaps of 60 and 150 fall within it and 700 falls
    // outside. The last row has the quick gap but a class that does not ask.
    const Case cases[] = {
        {true, 60, "LBUTTONDOWN LBUTTONUP LBUTTONDBLCLK LBUTTONUP"},
        {true, 150, "LBUTTONDOWN LBUTTONUP LBUTTONDBLCLK LBUTTONUP"},
        {true, 700, "LBUTTONDOWN LBUTTONUP LBUTTONDOWN LBUTTONUP"},
        {false, 60, "LBUTTONDOWN LBUTTONUP LBUTTONDOWN LBUTTONUP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bDblClks ? "CS_DBLCLKS" : "no CS_DBLCLKS") + ", " + std::to_string(c.dwGap) + " ms");
        HWND hwnd = CreateWindowA(c.bDblClks ? "Log" : "LogNoDbl", "", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
        Pump();
        // Longer than the 700 ms that already separates two clicks, so a case's first click cannot
        // pair with the last one of the case before, made at the same point.
        host::AdvanceClock(1000);   // nothing before counts
        Log().clear();
        host::InjectClick(120, 120);
        Pump();
        host::AdvanceClock(c.dwGap);
        host::InjectClick(120, 120);
        Pump();
        std::vector<UINT> got;
        for (UINT m : Messages(hwnd, true))
            if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK)
                got.push_back(m);
        EXPECT_EQ(c.pszWindows, Names(got));
        DestroyWindow(hwnd);
    }
    // A class can be unregistered only when no window of it is left, hence after the loop has
    // destroyed them.
    UnregisterClassA("LogNoDbl", nullptr);
}

TEST_F(Modal, TimersOfADisabledOwnerFireInsideTheModalLoop)
{
    MakeOwner();
    SetTimer(hwndOwner, 7, 100, nullptr);
    int nTimers = 0;
    bool bDisabled = false;
    host::Script s;
    // With a period of 100 ms the timer is due at 100, 200 and 300 ms, so three messages are
    // logged when the script looks at 350. Counting in this step leaves out later ones.
    s.Wait(350)
        .Do([&] {
            bDisabled = !IsWindowEnabled(hwndOwner);
            for (const LoggedMsg& m : Log())
                nTimers += m.hwnd == hwndOwner && m.msg == WM_TIMER && m.wParam == 7;
        })
        .Key(VK_ESCAPE);
    host::StartScript(s);
    RunBox(RunKind::DialogBox, Template(kOkBox), hwndOwner);
    KillTimer(hwndOwner, 7);
    EXPECT_TRUE(bDisabled);
    EXPECT_EQ(3, nTimers) << "Windows: a disabled window's timers go on firing; timers are not input";
}

// A template's control with a plain border is made with the sunken edge instead.
TEST_F(Modal, ATemplatesBorderedControlGetsTheClientEdge)
{
    // Control 11 has no border and must get no edge, which shows that the edge comes from
    // WS_BORDER and not from the class; 12 shows the same change on a button.
    std::vector<WORD> t = Template({{0x81, WS_BORDER, 10, 5, 5, 60, 12}, {0x81, 0, 11, 5, 20, 60, 12},
                                    {0x80, BS_PUSHBUTTON | WS_BORDER, 12, 5, 40, 40, 14}});
    HWND hDlg = CreateDialogIndirectParamA(nullptr, Tpl(t), nullptr,
                                           [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; }, 0);
    ASSERT_TRUE(hDlg != nullptr);
    for (int id : {10, 11, 12}) {
        HWND h = GetDlgItem(hDlg, id);
        EXPECT_EQ(0, GetWindowLongA(h, GWL_STYLE) & WS_BORDER) << id;
        EXPECT_EQ(id == 11 ? 0 : WS_EX_CLIENTEDGE, GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << id;
    }
    DestroyWindow(hDlg);
}

TEST_F(Modal, IsDialogMessageHandsTabEnterAndEscapeAsTheControlsCodeSays)
{
    MakeOwner();
    // A "Log" control, then OK and Cancel.
    std::vector<WORD> t = Template({{0, WS_TABSTOP, 20, 5, 5, 60, 12},
                                    {0x80, BS_PUSHBUTTON | WS_TABSTOP, IDOK, 5, 40, 40, 14},
                                    {0x80, BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 50, 40, 40, 14}});
    struct Case {
        const char* pszCode;
        UINT uCode;
        UINT vk;
        const char* pszControlGets;   // what the control gets
        int nCommand;                 // the command the box gets; 0 none
        int nFocusId;                 // where the focus is after
    };
    // Neither button is a default one, yet Enter gives IDOK. DLGC_WANTTAB claims Tab alone, and
    // DLGC_WANTALLKEYS claims all three keys. DLGC_WANTARROWS, DLGC_WANTCHARS and DLGC_HASSETSEL
    // claim none of the keys tried with them.
    const Case cases[] = {
        {"0", 0, VK_TAB, "", 0, IDOK},
        {"0", 0, VK_RETURN, "", IDOK, 20},
        {"0", 0, VK_ESCAPE, "", IDCANCEL, 20},
        {"WANTARROWS", DLGC_WANTARROWS, VK_TAB, "", 0, IDOK},
        {"WANTARROWS", DLGC_WANTARROWS, VK_RETURN, "", IDOK, 20},
        {"WANTTAB", DLGC_WANTTAB, VK_TAB, "KEYDOWN CHAR", 0, 20},
        {"WANTTAB", DLGC_WANTTAB, VK_RETURN, "", IDOK, 20},
        {"WANTTAB", DLGC_WANTTAB, VK_ESCAPE, "", IDCANCEL, 20},
        {"WANTCHARS", DLGC_WANTCHARS, VK_TAB, "", 0, IDOK},
        {"WANTCHARS", DLGC_WANTCHARS, VK_ESCAPE, "", IDCANCEL, 20},
        {"HASSETSEL", DLGC_HASSETSEL, VK_TAB, "", 0, IDOK},
        {"WANTALLKEYS", DLGC_WANTALLKEYS, VK_TAB, "KEYDOWN CHAR", 0, 20},
        {"WANTALLKEYS", DLGC_WANTALLKEYS, VK_RETURN, "KEYDOWN CHAR", 0, 20},
        {"WANTALLKEYS", DLGC_WANTALLKEYS, VK_ESCAPE, "KEYDOWN CHAR", 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszCode) + (c.vk == VK_TAB ? ", Tab" : c.vk == VK_RETURN ? ", Enter" : ", Escape"));
        HWND hDlg = CreateDialogIndirectParamA(
            nullptr, Tpl(t), hwndOwner,
            [](HWND, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
                // The lambda must capture nothing to serve as a DLGPROC, so it records in the
                // global. It does not end the box, and so the focus can still be checked after
                // Enter or Escape.
                if (msg == WM_COMMAND)
                    g_commands.push_back(LOWORD(wParam));
                return msg == WM_INITDIALOG || msg == WM_COMMAND;
            },
            0);
        HWND hwndCtl = GetDlgItem(hDlg, 20);
        ShowWindow(hDlg, SW_SHOW);
        SetFocus(hwndCtl);
        // Answers for the control alone and only the question IsDialogMessage asks; false passes
        // every other message on.
        Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* pr) {
            if (hwnd != hwndCtl || msg != WM_GETDLGCODE)
                return false;
            *pr = c.uCode;
            return true;
        };
        // Cleared after the box was shown and the focus set, as both steps leave messages of their
        // own.
        g_commands.clear();
        Log().clear();
        host::InjectKey(c.vk);
        MSG msg;
        // PeekMessage ends the loop when the queue is empty, whereas GetMessage would wait, since
        // nothing closes this box.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(hDlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        std::vector<UINT> got;
        for (UINT m : Messages(hwndCtl))
            if (m == WM_KEYDOWN || m == WM_CHAR)
                got.push_back(m);
        EXPECT_EQ(c.pszControlGets, Names(got));
        std::vector<WORD> wantCommands;
        // With 0 the list stays empty. Comparing whole lists also catches a command that comes
        // twice.
        if (c.nCommand)
            wantCommands.push_back((WORD)c.nCommand);
        EXPECT_EQ(wantCommands, g_commands);
        EXPECT_EQ(c.nFocusId, GetDlgCtrlID(GetFocus()));
        // The handler refers to this pass's locals, so it goes before the box is destroyed and
        // they end.
        Handler() = nullptr;
        DestroyWindow(hDlg);
    }
}

} // namespace
