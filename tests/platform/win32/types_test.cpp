/*
 * Pins the results of Win32 packing, colour and max macros.
 */
#include <windows.h>
#include <windowsx.h>
#include <gtest/gtest.h>

TEST(Types, WidthsAndMacrosAsOnWindows)
{
    EXPECT_EQ(0x12345678u, (DWORD)MAKELONG(0x5678, 0x1234));
    EXPECT_EQ(0x1234, HIWORD(0x12345678));
    // 0xFFFF is read as a signed 16-bit value, giving -1, not 65535.
    EXPECT_EQ(-1, GET_X_LPARAM(MAKELPARAM(0xFFFF, 7)));
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)0x030201);
    EXPECT_EQ(3, GetBValue(RGB(1, 2, 3)));
    EXPECT_EQ(5L, max(3, 5L));
}
