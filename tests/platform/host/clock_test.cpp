#include <host.h>
#include <gtest/gtest.h>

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
