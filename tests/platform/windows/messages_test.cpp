// Sending, posting and retrieving messages; quitting; hooks on the queue.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

#include <functional>
#include <string>
#include <thread>

namespace {

// Checks how a window's messages are sent, posted, filtered, stamped and hooked, down to the quit
// that ends a loop. The fixture gives each test a window of its own, under a virtual clock, with
// the queue pumped and the log empty. A test then sets Handler() to answer messages itself, or
// reads from Log() what arrived, or takes messages off with PeekMessage and GetMessage and looks
// at the MSG. Handler(), Log() and the thread's queue outlive a single test, so both ends of the
// fixture reset them.
struct Queue : testing::Test {
    HWND hwnd = nullptr;
    void SetUp() override
    {
        host::UseVirtualClock();
        RegisterLogClass();
        Log().clear();
        Handler() = nullptr;
        hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
        Pump();
        // Cleared a second time because creating the window and pumping may log messages of their
        // own; tests count entries from zero.
        Log().clear();
    }
    void TearDown() override
    {
        // Handlers capture the test's locals by reference, and those are gone by now. The handler
        // must be dropped before DestroyWindow sends its messages.
        Handler() = nullptr;
        DestroyWindow(hwnd);
        MSG m;
        // The tests share one thread and so one queue. A null filter also takes thread messages
        // and a pending quit, such as the one the queue status test leaves, which would otherwise
        // end a later test's GetMessage early.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST_F(Queue, SendIsSynchronousAndReentrant)
{
    int nDepth = 0, nMaxDepth = 0;
    Handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* pr) {
        if (msg != WM_USER)
            return false;
        nDepth++;
        // Taken before the nested send, so the deepest call is counted while the outer ones are
        // still on the stack.
        nMaxDepth = std::max(nMaxDepth, nDepth);
        *pr = wParam == 0 ? 1 : 1 + SendMessage(h, WM_USER, wParam - 1, 0);
        nDepth--;
        return true;
    };
    // wParam 3 nests through 2 and 1 down to 0, which answers 1; each level on the way back adds
    // 1, giving 4 at a depth of 4.
    EXPECT_EQ(4, SendMessage(hwnd, WM_USER, 3, 0));
    EXPECT_EQ(4, nMaxDepth);
    // A handle that names no window gives 0 and does not reach the handler, which would have
    // answered 1.
    EXPECT_EQ(0, SendMessage((HWND)(UINT_PTR)0x1234, WM_USER, 0, 0));
}

TEST_F(Queue, SendFromAnotherThreadRunsOnTheWindowsThread)
{
    std::thread::id idHandler;
    Handler() = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* pr) {
        if (msg != WM_USER)
            return false;
        idHandler = std::this_thread::get_id();
        *pr = (LRESULT)wParam * 2;
        return true;
    };
    // Read here because the same call inside the worker would give the worker's id.
    DWORD idMain = GetCurrentThreadId();
    LRESULT r = 0;
    std::thread worker([&] {
        // Blocks until the window's thread has handled the message, so r is 42 before the quit is
        // posted.
        r = SendMessage(hwnd, WM_USER, 21, 0);
        PostThreadMessage(idMain, WM_QUIT, 0, 0);
    });
    MSG m;
    // The worker's send is carried out while this thread waits inside GetMessage. Joining first
    // would deadlock: the worker waits for the answer, this thread for the worker. The posted
    // WM_QUIT makes GetMessage return 0 and ends the loop.
    while (GetMessage(&m, nullptr, 0, 0))
        DispatchMessage(&m);
    worker.join();
    EXPECT_EQ(42, r);
    EXPECT_EQ(std::this_thread::get_id(), idHandler);
}

TEST_F(Queue, PostedMessagesComeInOrderAfterTheCurrentOne)
{
    PostMessage(hwnd, WM_USER, 1, 0);
    PostMessage(hwnd, WM_USER + 1, 2, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 3, 0);   // a thread message
    MSG m;
    // PM_NOREMOVE leaves the first message queued; it is still there for the GetMessage below,
    // after the two behind it were taken by filter.
    ASSERT_TRUE(PeekMessage(&m, hwnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ((UINT)WM_USER, m.message);
    // A range filter skips to the first message inside it.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(2u, m.wParam);
    // The filter -1 passes over the window's WM_USER, though that is older, and takes the thread
    // message.
    ASSERT_TRUE(PeekMessage(&m, (HWND)-1, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_USER + 2, m.message);
    EXPECT_EQ(nullptr, m.hwnd);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ((UINT)WM_USER, m.message);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, PostedMessageCarriesTheCursorPositionOfItsPosting)
{
    ShowWindow(hwnd, SW_SHOWNA);
    Pump();
    SetCursorPos(40, 50);
    PostMessage(hwnd, WM_USER, 0, 0);
    SetCursorPos(60, 70);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    // A third position, so that a cursor read at retrieval would differ from both posted ones.
    SetCursorPos(80, 90);
    MSG m;
    // The range keeps out mouse and paint messages that moving the cursor and showing the window
    // can bring.
    ASSERT_TRUE(GetMessage(&m, hwnd, WM_USER, WM_USER + 1));
    EXPECT_EQ(40, m.pt.x);
    EXPECT_EQ(MAKELONG(40, 50), (LONG)GetMessagePos());
    ASSERT_TRUE(GetMessage(&m, hwnd, WM_USER, WM_USER + 1));
    EXPECT_EQ(MAKELONG(60, 70), (LONG)GetMessagePos());
    // A message made at retrieval takes the cursor where it is then.
    InvalidateRect(hwnd, nullptr, FALSE);
    ASSERT_TRUE(GetMessage(&m, hwnd, WM_PAINT, WM_PAINT));
    EXPECT_EQ(MAKELONG(80, 90), (LONG)GetMessagePos());
    // Retrieving WM_PAINT does not clear the update region; without this the window would go on
    // asking to be painted.
    ValidateRect(hwnd, nullptr);
}

// GetMessageTime answers the time its message was posted, not when it was taken.
TEST_F(Queue, TheMessageTimeIsWhenItWasPosted)
{
    const DWORD dwFirst = GetTickCount();
    PostMessage(hwnd, WM_USER, 0, 0);
    host::AdvanceClock(25);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    host::AdvanceClock(40);
    MSG m;
    // Retrieval happens at dwFirst + 65, so the expected dwFirst and dwFirst + 25 can only come
    // from the posting.
    ASSERT_TRUE(GetMessage(&m, hwnd, WM_USER, WM_USER + 1));
    EXPECT_EQ(LONG(dwFirst), GetMessageTime());
    EXPECT_EQ(dwFirst, m.time);
    ASSERT_TRUE(GetMessage(&m, hwnd, WM_USER, WM_USER + 1));
    EXPECT_EQ(LONG(dwFirst + 25), GetMessageTime());
}

TEST_F(Queue, LibraryNumbersBelowWmUserPassUntouched)
{
    for (UINT msg : {0x297u, 0x900u}) {
        Log().clear();
        PostMessage(hwnd, msg, 5, 6);
        Pump();
        // Exactly one entry: the message arrives once and brings no other with it. The assertion
        // also guards the indexing below.
        ASSERT_EQ(1u, Log().size());
        EXPECT_EQ(msg, Log()[0].msg);
        EXPECT_EQ(5u, Log()[0].wParam);
        EXPECT_EQ(6, Log()[0].lParam);
        EXPECT_EQ(0, DefWindowProc(hwnd, msg, 5, 6));
    }
}

// Posted to HWND_BROADCAST or HWND_TOPMOST, a message goes to each top-level window (hidden ones
// too) but those of child style; a private message (WM_USER up to the registered ones) to none.
TEST_F(Queue, BroadcastPostsReachTopLevelWindowsButNotPrivateMessages)
{
    HWND hwndChildStyle = MakeWindow(WS_CHILD, 0, 0, 10, 10, hwnd);
    // Moved under the desktop, the window is top-level by parent yet keeps WS_CHILD, the one case
    // a broadcast has to leave out.
    SetParent(hwndChildStyle, GetDesktopWindow());
    for (HWND hwndTo : {HWND_BROADCAST, HWND_TOPMOST})
        for (UINT msg : {(UINT)WM_USER - 1, (UINT)WM_USER, 0xBFFFu, 0xC000u}) {
            SCOPED_TRACE(testing::Message() << "to " << hwndTo << ", message " << std::hex << msg);
            Log().clear();
            // The post reports success even for a private message that reaches no window.
            EXPECT_TRUE(PostMessage(hwndTo, msg, 1, 2));
            Pump();
            bool bPrivate = msg >= WM_USER && msg < 0xC000;
            EXPECT_EQ(bPrivate ? "" : std::to_string(msg), Names(Messages(hwnd)));
            EXPECT_EQ("", Names(Messages(hwndChildStyle)));
        }
    // No longer a child of hwnd, so destroying hwnd in TearDown would not take it along.
    DestroyWindow(hwndChildStyle);
}

// A filter of -1 takes only what was posted to no window; Windows reads HWND_BOTTOM (1) and
// HWND_BROADCAST (0xffff) so too. Other handles that are no window take nothing.
TEST_F(Queue, FiltersOfMinusOneOneAndFfffTakeOnlyMessagesToNoWindow)
{
    struct {
        HWND hwndFilter;
        UINT uExpected;   // 0: nothing
    } cases[] = {
        {nullptr, WM_USER + 1},  // the window's, posted first
        {(HWND)(LONG_PTR)-1, WM_USER + 2},
        {HWND_BOTTOM, WM_USER + 2},
        {HWND_BROADCAST, WM_USER + 2},
        {(HWND)2, 0},
        {(HWND)0xfffe, 0},
        {HWND_MESSAGE, 0},
    };
    PostMessage(hwnd, WM_USER + 1, 0x1234, 0x5678);
    PostMessage(nullptr, WM_USER + 2, 0x5678, 0x1234);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.hwndFilter);
        MSG m = {};
        // PM_NOREMOVE lets the same two messages serve every case. PeekMessage is needed for the
        // filters that match nothing, where GetMessage would wait forever.
        BOOL bGot = PeekMessage(&m, c.hwndFilter, WM_USER, WM_USER + 2, PM_NOREMOVE);
        EXPECT_EQ(c.uExpected != 0, bGot != 0);
        if (bGot) {
            EXPECT_EQ(c.uExpected, m.message);
            EXPECT_EQ(c.uExpected == WM_USER + 1 ? hwnd : nullptr, m.hwnd);
        }
    }
    // GetMessage filters alike.
    MSG m = {};
    // Takes the later message, since the older one belongs to a window; the null filter then finds
    // that one still queued.
    EXPECT_EQ(1, GetMessage(&m, HWND_BROADCAST, WM_USER, WM_USER + 2));
    EXPECT_EQ((UINT)WM_USER + 2, m.message);
    EXPECT_EQ(0x5678u, m.wParam);
    EXPECT_EQ(1, GetMessage(&m, nullptr, WM_USER, WM_USER + 2));
    EXPECT_EQ((UINT)WM_USER + 1, m.message);
}

// A device change whose lParam points to data (wParam 0x8000 and up) cannot be posted.
TEST_F(Queue, DeviceChangeWithDataIsNeverPosted)
{
    struct Case {
        // 0x7FFF and 0x8000 are the two sides of the limit. The posts below pass lParam 0, so
        // wParam alone decides.
        WPARAM wParam;
        bool bPosted;
    } cases[] = {{0x0007, true}, {0x7FFF, true}, {0x8000, false}, {0x8006, false}};
    for (const Case& c : cases) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(c.bPosted, PostMessage(hwnd, WM_DEVICECHANGE, c.wParam, 0) != FALSE) << c.wParam;
        if (!c.bPosted)
            EXPECT_EQ((DWORD)ERROR_MESSAGE_SYNC_ONLY, GetLastError());
        EXPECT_EQ(c.bPosted, PostThreadMessage(GetCurrentThreadId(), WM_DEVICECHANGE, c.wParam, 0) != FALSE);
        MSG m;
        int n = 0;
        while (PeekMessage(&m, nullptr, WM_DEVICECHANGE, WM_DEVICECHANGE, PM_REMOVE))
            n++;
        // Two when allowed: one from PostMessage, one from PostThreadMessage.
        EXPECT_EQ(c.bPosted ? 2 : 0, n) << c.wParam;
    }
}

// A system message whose parameters point to data is refused by the calls that do not wait for it
// (ERROR_MESSAGE_SYNC_ONLY), whatever the parameters hold and whatever the window; one without
// such parameters, WM_NOTIFY among them, is posted. As a Windows program shows them under Wine.
TEST_F(Queue, MessagesCarryingPointersAreNeverPosted)
{
    char sz[] = "text";
    const struct {
        UINT msg;
        bool bPosted;
    } cases[] = {
        {WM_SETTEXT, false}, {WM_GETTEXT, false}, {WM_CREATE, false}, {WM_NCCREATE, false},
        {WM_NCCALCSIZE, false}, {WM_WINDOWPOSCHANGED, false}, {WM_GETMINMAXINFO, false},
        {WM_DRAWITEM, false}, {WM_STYLECHANGED, false}, {WM_SETTINGCHANGE, false}, {WM_MOVING, false},
        {EM_REPLACESEL, false}, {EM_GETSEL, false}, {SBM_GETSCROLLINFO, false}, {CB_FINDSTRINGEXACT, false},
        {LB_ADDSTRING, false}, {LB_GETITEMRECT, false},
        {WM_NOTIFY, true}, {WM_COMMAND, true}, {WM_SETFONT, true}, {WM_GETTEXTLENGTH, true},
        {EM_SETSEL, true}, {LB_GETCOUNT, true}, {WM_USER, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << std::hex << c.msg);
        // A null lParam is refused like a real pointer, so the message number decides and not the
        // value.
        for (LPARAM lParam : {LPARAM(sz), LPARAM(0)}) {
            SetLastError(0xdeadbeef);
            EXPECT_EQ(c.bPosted, PostMessage(hwnd, c.msg, 0, lParam) != FALSE);
            // A successful post leaves the last error as it was set above.
            EXPECT_EQ(c.bPosted ? 0xdeadbeefu : DWORD(ERROR_MESSAGE_SYNC_ONLY), GetLastError());
        }
        EXPECT_EQ(c.bPosted, PostMessage(nullptr, c.msg, 0, LPARAM(sz)) != FALSE);
        EXPECT_EQ(c.bPosted, PostThreadMessage(GetCurrentThreadId(), c.msg, 0, LPARAM(sz)) != FALSE);
        MSG m;
        int n = 0;
        // Taken off without dispatching, since the window would read sz as the structure that a
        // message such as WM_NOTIFY points to.
        while (PeekMessage(&m, nullptr, c.msg, c.msg, PM_REMOVE))
            n++;
        // Four when allowed: two posts to the window, one to a null window and one to the thread.
        EXPECT_EQ(c.bPosted ? 4 : 0, n);
        if (!c.bPosted) {
            // A send to a window of the same thread would reach its procedure at once, so an empty
            // log shows that the refusal came first.
            Log().clear();
            SetLastError(0xdeadbeef);
            EXPECT_FALSE(SendNotifyMessage(hwnd, c.msg, 0, LPARAM(sz)));
            EXPECT_EQ(DWORD(ERROR_MESSAGE_SYNC_ONLY), GetLastError());
            EXPECT_TRUE(Messages(hwnd, true).empty()) << "nothing sent";
        }
    }
    EXPECT_TRUE(SendNotifyMessage(hwnd, WM_USER, 0, LPARAM(sz)));
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndEndsGetMessage)
{
    // Asked for before the post, yet the quit is held back until no posted message is left. Its 3
    // comes out as wParam of WM_QUIT.
    PostQuitMessage(3);
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ((UINT)WM_USER, m.message);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ((UINT)WM_QUIT, m.message);
    EXPECT_EQ(3u, m.wParam);
}

TEST_F(Queue, TranslateMakesCharactersOfTheUsLayout)
{
    struct Case { UINT vkModifier; UINT vk; int nChar; };
    // Control with a letter gives its place in the alphabet: C is 3, Z is 26. An expected -1 means
    // no WM_CHAR at all, as for the left arrow.
    const Case kCases[] = {{0, 'A', 'a'}, {VK_SHIFT, 'A', 'A'}, {VK_SHIFT, '1', '!'}, {0, VK_OEM_2, '/'},
                           {VK_SHIFT, VK_OEM_7, '"'}, {0, VK_RETURN, 13}, {0, VK_BACK, 8}, {0, VK_TAB, 9},
                           {0, VK_ESCAPE, 27}, {VK_CONTROL, 'C', 3}, {VK_CONTROL, 'Z', 26}, {0, VK_LEFT, -1}};
    // Key input goes to the window with the focus.
    SetFocus(hwnd);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.vk);
        Log().clear();
        if (c.vkModifier)
            host::InjectKeyDown(c.vkModifier);
        host::InjectKey(c.vk);
        if (c.vkModifier)
            host::InjectKeyUp(c.vkModifier);
        Pump();
        int nChar = -1;
        for (const LoggedMsg& m : Log())
            if (m.msg == WM_CHAR)
                nChar = (int)m.wParam;
        EXPECT_EQ(c.nChar, nChar);
    }
    // ActivateKeyboardLayout answers the layout active until then, which has to be the one loaded
    // as 00000409.
    EXPECT_EQ(LoadKeyboardLayout("00000409", KLF_ACTIVATE), ActivateKeyboardLayout((HKL)1, 0));
}

TEST_F(Queue, GetMessageHookSeesAndMayChangeMessages)
{
    // Static because a hook procedure is a plain function and cannot capture locals. The counter
    // is reset below, as it would keep its value if the test ran again in the same process.
    static UINT s_nSeen;
    static HHOOK s_hhk;
    s_nSeen = 0;
    struct H {
        static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
        {
            MSG* p = (MSG*)lParam;
            if (nCode == HC_ACTION && p->message == WM_USER) {
                s_nSeen++;
                // lParam points to the message about to be handed out, so the caller of GetMessage
                // sees 99 in place of the posted 1.
                p->wParam = 99;
            }
            return CallNextHookEx(s_hhk, nCode, wParam, lParam);
        }
    };
    s_hhk = SetWindowsHookEx(WH_GETMESSAGE, H::Proc, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, s_hhk);
    PostMessage(hwnd, WM_USER, 1, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(99u, m.wParam);
    EXPECT_EQ(1u, s_nSeen);
    EXPECT_TRUE(UnhookWindowsHookEx(s_hhk));
    // The first call removed the hook, so its handle is no longer valid.
    EXPECT_FALSE(UnhookWindowsHookEx(s_hhk));
}

// GetQueueStatus: the high word is what the queue holds, the low word what of it came since the
// kind was last asked for or a retrieval looked; flags it does not know fail.
TEST_F(Queue, QueueStatusTellsWhatCameSinceTheLastLook)
{
    SetLastError(0);
    EXPECT_EQ(0u, GetQueueStatus(0xFFFFFFFF));
    EXPECT_EQ((DWORD)ERROR_INVALID_FLAGS, GetLastError());
    EXPECT_EQ(0u, GetQueueStatus(QS_ALLINPUT));
    MSG m;
    struct Step {
        const char* what;
        std::function<void()> act;
        UINT uFlags;
        DWORD dwWant;
    };
    // The steps build on each other and must keep their order. MAKELONG takes the low word first:
    // what is new, then what is held. Asking for timers only does not use up the news of a post,
    // so the next step still sees it in both words.
    const Step steps[] = {
        {"a post", [&] { PostMessage(hwnd, WM_USER, 0, 0); }, QS_ALLINPUT, MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"asked again", [] {}, QS_ALLINPUT, MAKELONG(0, QS_POSTMESSAGE)},
        {"a post, timers asked", [&] { PostMessage(hwnd, WM_USER, 0, 0); }, QS_TIMER, 0},
        {"posts asked", [] {}, QS_ALLINPUT, MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE)},
        {"a post, then a look that takes nothing",
         [&] {
             PostMessage(hwnd, WM_USER, 0, 0);
             // Looking for WM_PAINT finds nothing, yet it marks the post as seen: the low word
             // becomes 0 while the high word still holds it.
             PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE);
         },
         QS_ALLINPUT, MAKELONG(0, QS_POSTMESSAGE)},
        {"shown",
         [&] {
             // Removes the three posts left by the earlier steps, so that only the paint shows.
             while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
             }
             ShowWindow(hwnd, SW_SHOWNA);
         },
         QS_ALLINPUT, MAKELONG(QS_PAINT, QS_PAINT)},
        {"invalidated again", [&] { InvalidateRect(hwnd, nullptr, FALSE); }, QS_ALLINPUT, MAKELONG(0, QS_PAINT)},
        {"a timer due",
         [&] {
             // Has the pending paint done now, which leaves the timer as the only thing to report.
             // It falls due at exactly 10.
             UpdateWindow(hwnd);
             SetTimer(hwnd, 1, 10, nullptr);
             host::AdvanceClock(10);
         },
         QS_ALLINPUT, MAKELONG(QS_TIMER, QS_TIMER)},
        {"still due", [] { host::AdvanceClock(50); }, QS_ALLINPUT, MAKELONG(0, QS_TIMER)},
        {"quit",
         [&] {
             // Takes the due timer message; with the timer killed as well, only the quit remains,
             // and it is reported as a posted message.
             PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
             KillTimer(hwnd, 1);
             PostQuitMessage(0);
         },
         QS_ALLINPUT, MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE)},
    };
    for (const Step& st : steps) {
        st.act();
        // Asked once per step, because asking itself clears the low word for the kinds in uFlags.
        EXPECT_EQ(st.dwWant, GetQueueStatus(st.uFlags)) << st.what;
    }
}

// A hook needs a procedure (ERROR_INVALID_FILTER_PROC) and a kind the system has.
TEST_F(Queue, HooksWithoutAProcedureOrOfAnUnknownKindFail)
{
    // A valid procedure, so that in the second call only the kind 1234 can be at fault; the first
    // call has a valid kind and lacks only the procedure.
    HOOKPROC pfn = [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT { return CallNextHookEx(nullptr, nCode, wParam, lParam); };
    SetLastError(0);
    EXPECT_EQ(nullptr, SetWindowsHookEx(WH_CBT, nullptr, nullptr, GetCurrentThreadId()));
    EXPECT_EQ((DWORD)ERROR_INVALID_FILTER_PROC, GetLastError());
    SetLastError(0);
    EXPECT_EQ(nullptr, SetWindowsHookEx(1234, pfn, nullptr, GetCurrentThreadId()));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

TEST_F(Queue, DefaultCloseDestroysTheWindow)
{
    // A window of its own, since TearDown still destroys hwnd. No handler is set, so WM_CLOSE gets
    // the default treatment, and the window is gone when SendMessage returns.
    HWND h = MakeWindow(WS_POPUP, 0, 0, 5, 5);
    SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
