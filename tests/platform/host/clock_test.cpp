#include <host.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// The real clock counts from the machine's start, as Windows' ticks do (a program's first
// millisecond is no tick 0), and its time of day is the system's, to the millisecond. A suite of
// its own: a virtual clock, once used, leaves the real one going on from its reading, and the
// tests of a suite share one process.
TEST(HostRealClock, CountsFromTheMachinesStart)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    unsigned long long nUptimeMs = (unsigned long long)ts.tv_sec * 1000 + (unsigned long long)ts.tv_nsec / 1000000;
    long long nDiff = (long long)(DWORD)(host::ClockMs() - (DWORD)nUptimeMs);
    EXPECT_LE(std::llabs(nDiff), 100);
    timespec tsReal;
    clock_gettime(CLOCK_REALTIME, &tsReal);
    long long nRealMs = (long long)tsReal.tv_sec * 1000 + tsReal.tv_nsec / 1000000;
    EXPECT_LE(std::llabs(host::ClockUnixMs() - nRealMs), 100);
    EXPECT_EQ(host::ClockUnixMs() / 1000, host::ClockUnixTime());
}

TEST(HostClock, VirtualClockMovesOnlyWhenAdvanced)
{
    host::UseVirtualClock();
    host::SetClockMs(1000);
    EXPECT_EQ(1000u, host::ClockMs());
    host::AdvanceClock(250);
    EXPECT_EQ(1250u, host::ClockMs());
    host::SetClockUnixTime(86400);
    host::AdvanceClock(3000);
    EXPECT_EQ(86403, host::ClockUnixTime());
    host::UseVirtualClock(false);
    EXPECT_GE(host::ClockMs(), 4250u);   // the real clock goes on from the virtual reading
}
