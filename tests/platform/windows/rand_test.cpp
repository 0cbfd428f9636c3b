// The C runtime's random numbers, as system code sees them on Windows.
#include <cstdlib>
#include <windows.h>

#include <gtest/gtest.h>

TEST(Runtime, RandFollowsTheWindowsSequence)
{
    EXPECT_EQ(32767, RAND_MAX);
    srand(1);
    const int kFirst[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int n : kFirst)
        EXPECT_EQ(n, rand());
    srand(1);
    EXPECT_EQ(41, rand());   // the same seed restarts the sequence
    srand(12345);
    for (int i = 0; i < 1000; i++) {
        int r = rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RAND_MAX);
    }
}
