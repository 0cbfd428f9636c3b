#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

TEST(CodePage, Cp1256RoundTripsEveryByte)
{
    char bytes[256];
    for (int i = 0; i < 256; i++)
        bytes[i] = (char)i;
    WCHAR wide[256];
    ASSERT_EQ(256, MultiByteToWideChar(1256, 0, bytes, 256, wide, 256));
    // Spot checks across the table: ASCII, the euro, Peh, the Arabic comma, Alef, Yeh, Yeh Barree.
    struct { int b; WCHAR w; } known[] = {{0x41, 0x0041}, {0x80, 0x20AC}, {0x81, 0x067E}, {0xA1, 0x060C},
                                          {0xC7, 0x0627}, {0xD7, 0x00D7}, {0xED, 0x064A}, {0xFD, 0x200E},
                                          {0xFF, 0x06D2}};
    for (auto k : known)
        EXPECT_EQ(k.w, wide[k.b]) << "byte " << k.b;
    char back[256];
    BOOL bUsed = TRUE;
    ASSERT_EQ(256, WideCharToMultiByte(1256, 0, wide, 256, back, 256, NULL, &bUsed));
    EXPECT_FALSE(bUsed);
    EXPECT_EQ(0, memcmp(bytes, back, 256)) << "the table is one to one";
    for (int i = 0; i < 256; i++)
        for (int j = i + 1; j < 256; j++)
            ASSERT_NE(wide[i], wide[j]) << i << " and " << j << " map to the same character";

    // CP_ACP is 1256 by default.
    WCHAR w;
    ASSERT_EQ(1, MultiByteToWideChar(CP_ACP, 0, "\xC8", 1, &w, 1));
    EXPECT_EQ(0x0628, w);
}

TEST(CodePage, UnmappableCharactersGiveTheDefaultCharacter)
{
    const WCHAR text[] = {0x0628, 0x05D0 /* Hebrew Alef */, 0x4E2D, 'a', 0};
    char out[8];
    BOOL bUsed = FALSE;
    ASSERT_EQ(5, WideCharToMultiByte(1256, 0, text, -1, out, sizeof(out), NULL, &bUsed));
    EXPECT_STREQ("\xC8??a", out);
    EXPECT_TRUE(bUsed);
    ASSERT_EQ(5, WideCharToMultiByte(1256, 0, text, -1, out, sizeof(out), "*", &bUsed));
    EXPECT_STREQ("\xC8**a", out);
    EXPECT_EQ(5, WideCharToMultiByte(1256, 0, text, -1, NULL, 0, NULL, NULL)) << "size query";
    EXPECT_EQ(0, WideCharToMultiByte(1256, 0, text, -1, out, 2, NULL, NULL));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(0, MultiByteToWideChar(932, 0, "a", 1, NULL, 0)) << "code pages we do not have fail";
}

// A null output with a non-zero size is the caller's mistake: both fail with
// ERROR_INVALID_PARAMETER instead of writing through the null pointer.
TEST(CodePage, NullOutputWithASizeIsAnInvalidParameter)
{
    const WCHAR wide[] = u"abc";
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, wide, 4, NULL, 10, NULL, NULL));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    SetLastError(0xdeadbeef);
    EXPECT_EQ(0, MultiByteToWideChar(CP_ACP, 0, "abc", 4, NULL, 10));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}
