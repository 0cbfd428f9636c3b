// Timers on the virtual clock: periods, restarts, thread timers, coalescing and the minimum.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

namespace {

struct Timers : testing::Test {
    HWND hwnd = nullptr;
    void SetUp() override
    {
        host::UseVirtualClock();
        RegisterLogClass();
        Handler() = nullptr;
        hwnd = MakeWindow(WS_POPUP, 0, 0, 10, 10);
        Pump();
        Log().clear();
    }
    void TearDown() override { DestroyWindow(hwnd); }

    int TimerCount(UINT_PTR id)
    {
        int n = 0;
        for (const LoggedMsg& m : Log())
            if (m.msg == WM_TIMER && m.wParam == id)
                n++;
        return n;
    }
};

TEST_F(Timers, FireOnlyWhenDueAndOnlyFromTheLoop)
{
    EXPECT_EQ(5u, SetTimer(hwnd, 5, 100, nullptr));
    host::AdvanceClock(99);
    Pump();
    EXPECT_EQ(0, TimerCount(5));
    host::AdvanceClock(1);
    EXPECT_EQ(0, TimerCount(5));   // due, but nothing runs until the loop does
    Pump();
    EXPECT_EQ(1, TimerCount(5));
    EXPECT_TRUE(KillTimer(hwnd, 5));
    EXPECT_FALSE(KillTimer(hwnd, 5));
}

TEST_F(Timers, LateTimersAreCoalescedIntoOneMessage)
{
    SetTimer(hwnd, 1, 10, nullptr);
    host::AdvanceClock(1000);
    Pump();
    EXPECT_EQ(1, TimerCount(1));
    KillTimer(hwnd, 1);
}

TEST_F(Timers, SettingAnExistingIdRestartsIt)
{
    SetTimer(hwnd, 7, 100, nullptr);
    host::AdvanceClock(80);
    SetTimer(hwnd, 7, 100, nullptr);
    host::AdvanceClock(80);
    Pump();
    EXPECT_EQ(0, TimerCount(7));
    host::AdvanceClock(20);
    Pump();
    EXPECT_EQ(1, TimerCount(7));
    KillTimer(hwnd, 7);
}

TEST_F(Timers, PeriodsBelowTheMinimumAreRaisedToIt)
{
    SetTimer(hwnd, 2, 1, nullptr);
    host::AdvanceClock(USER_TIMER_MINIMUM - 1);
    Pump();
    EXPECT_EQ(0, TimerCount(2));
    host::AdvanceClock(1);
    Pump();
    EXPECT_EQ(1, TimerCount(2));
    KillTimer(hwnd, 2);
}

TEST_F(Timers, ThreadTimersCallTheirProcedureWithNoWindow)
{
    static std::vector<std::pair<HWND, UINT_PTR>> s_calls;
    s_calls.clear();
    struct P {
        static VOID CALLBACK Proc(HWND h, UINT msg, UINT_PTR id, DWORD) { s_calls.push_back({h, id}); (void)msg; }
    };
    UINT_PTR id = SetTimer(nullptr, 0, 5, P::Proc);
    ASSERT_NE(0u, id);
    UINT_PTR id2 = SetTimer(nullptr, 0, 5, P::Proc);
    EXPECT_NE(id, id2);                   // each call without an id makes a new timer
    KillTimer(nullptr, id2);
    MSG m;
    host::AdvanceClock(10);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_TIMER, m.message);
    EXPECT_EQ(nullptr, m.hwnd);
    DispatchMessage(&m);
    ASSERT_EQ(1u, s_calls.size());
    EXPECT_EQ(id, s_calls[0].second);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Timers, ABlockedLoopJumpsTheVirtualClockToTheNextTimer)
{
    DWORD dwStart = GetTickCount();
    SetTimer(hwnd, 3, 250, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ((UINT)WM_TIMER, m.message);
    EXPECT_EQ(250u, GetTickCount() - dwStart);
    KillTimer(hwnd, 3);
}

// A WM_TIMER that a look without removal has shown joins the posted messages there: what is
// posted after the look comes after it, what was posted before still comes first; it is not
// made a second time for the same period.
TEST_F(Timers, ATimerALookHasShownQueuesBehindWhatWasPostedBefore)
{
    struct Case {
        bool bPostBefore;        // WM_USER posted before the timer falls due
        UINT uMin, uMax;         // the look's filter
        std::vector<UINT> order; // what the removals take after WM_USER + 1 is posted
    };
    const Case cases[] = {
        {false, 0, 0, {WM_TIMER, WM_USER + 1}},
        {false, WM_TIMER, WM_TIMER, {WM_TIMER, WM_USER + 1}},
        {true, WM_TIMER, WM_TIMER, {WM_USER, WM_TIMER, WM_USER + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "posted before " << c.bPostBefore << ", filter " << c.uMin);
        if (c.bPostBefore)
            PostMessage(hwnd, WM_USER, 0, 0);
        SetTimer(hwnd, 4, 100, nullptr);
        host::AdvanceClock(100);
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, nullptr, c.uMin, c.uMax, PM_NOREMOVE));
        EXPECT_EQ((UINT)WM_TIMER, m.message);
        PostMessage(hwnd, WM_USER + 1, 0, 0);
        std::vector<UINT> got;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            got.push_back(m.message);
        EXPECT_EQ(c.order, got);
        host::AdvanceClock(99);
        EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
        host::AdvanceClock(1);
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ((UINT)WM_TIMER, m.message);
        KillTimer(hwnd, 4);
    }
}

// Timers count as user objects: past the quota (10,000) a new one fails with
// ERROR_NO_MORE_USER_HANDLES; setting one that exists again still works, and killing one makes room.
TEST_F(Timers, ANewTimerPastTheQuotaOfUserObjectsFails)
{
    std::vector<UINT_PTR> ids;
    for (;;) {
        SetLastError(0);
        UINT_PTR id = SetTimer(nullptr, 0, USER_TIMER_MAXIMUM, nullptr);
        if (!id)
            break;
        ids.push_back(id);
        ASSERT_LT(ids.size(), 20000u);
    }
    EXPECT_EQ((DWORD)ERROR_NO_MORE_USER_HANDLES, GetLastError());
    EXPECT_GT(ids.size(), 9000u);
    EXPECT_LE(ids.size(), 10000u);
    EXPECT_EQ(0u, SetTimer(hwnd, 1, 100, nullptr));
    EXPECT_EQ(ids[5], SetTimer(nullptr, ids[5], 100, nullptr));
    EXPECT_TRUE(KillTimer(nullptr, ids.back()));
    ids.pop_back();
    EXPECT_EQ(1u, SetTimer(hwnd, 1, 100, nullptr));
    KillTimer(hwnd, 1);
    for (UINT_PTR id : ids)
        KillTimer(nullptr, id);
}

TEST_F(Timers, DestroyingTheWindowKillsItsTimers)
{
    HWND h = MakeWindow(WS_POPUP, 0, 0, 1, 1);
    SetTimer(h, 1, 10, nullptr);
    DestroyWindow(h);
    host::AdvanceClock(20);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

} // namespace
