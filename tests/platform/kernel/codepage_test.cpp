#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include <functional>
#include <string.h>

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

// Where a code page lacks a character, Windows writes a near one of its table unless asked not
// to (WC_NO_BEST_FIT_CHARS), and only a character without one is the default character and
// counts as used; as a Windows program shows it under Wine. Code page 1256's Persian yeh is the
// Arabic one, its Arabic-Indic digits are digits, the Persian digits have none; 1252's Latin
// letters beyond Latin-1 lose their marks.
TEST(CodePage, BestFitAsWindowsWritesIt)
{
    const struct {
        UINT nCodePage;
        WCHAR wc;
        int nBestFit;   // -1: none
    } cases[] = {
        {1256, 0x06CC, 0xED}, {1256, 0x0660, '0'}, {1256, 0x0669, '9'}, {1256, 0x06F1, -1},
        {1256, 0x00C4, -1},   {1252, 0x0100, 'A'}, {1252, 0x0141, 'L'}, {1252, 0x0110, 0xD0},
        {1252, 0x0132, -1},   {1252, 0x06CC, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCodePage << " U+" << std::hex << (int)c.wc);
        char ch = 0;
        BOOL bUsed = TRUE;
        ASSERT_EQ(1, WideCharToMultiByte(c.nCodePage, 0, &c.wc, 1, &ch, 1, NULL, &bUsed));
        EXPECT_EQ(c.nBestFit < 0 ? '?' : c.nBestFit, (BYTE)ch);
        EXPECT_EQ(c.nBestFit < 0, !!bUsed);
        ASSERT_EQ(1, WideCharToMultiByte(c.nCodePage, WC_NO_BEST_FIT_CHARS, &c.wc, 1, &ch, 1, NULL, &bUsed));
        EXPECT_EQ('?', ch);
        EXPECT_TRUE(bUsed);
    }
}

// Argument checks come first (ERROR_INVALID_PARAMETER), then the flags (ERROR_INVALID_FLAGS); a
// refused call writes nothing. A NULL buffer with a size is refused rather than written through.
TEST(CodePage, RefusedArgumentsAndFlags)
{
    const WCHAR abcW[] = {'a', 'b', 'c', 0};
    WCHAR w[8];
    char a[8];
    const struct {
        const char* what;
        std::function<int()> call;
        DWORD dwError;
    } cases[] = {
        {"to wide, NULL buffer with a size", [&] { return MultiByteToWideChar(1252, 0, "abc", 3, NULL, 5); },
         ERROR_INVALID_PARAMETER},
        {"to bytes, NULL buffer with a size", [&] { return WideCharToMultiByte(1252, 0, abcW, 3, NULL, 5, NULL, NULL); },
         ERROR_INVALID_PARAMETER},
        {"to wide, unknown flag", [&] { return MultiByteToWideChar(1252, 0x10, "abc", -1, w, 8); }, ERROR_INVALID_FLAGS},
        {"to bytes, unknown flag 0x100", [&] { return WideCharToMultiByte(1252, 0x100, abcW, -1, a, 8, NULL, NULL); },
         ERROR_INVALID_FLAGS},
        {"to bytes, unknown flag 0x800", [&] { return WideCharToMultiByte(1256, 0x800, abcW, -1, a, 8, NULL, NULL); },
         ERROR_INVALID_FLAGS},
        {"to bytes, UTF-8's flag", [&] { return WideCharToMultiByte(1256, 0x80, abcW, -1, a, 8, NULL, NULL); },
         ERROR_INVALID_FLAGS},
        {"unknown flag and NULL source", [&] { return MultiByteToWideChar(1252, 0x10, NULL, -1, w, 8); },
         ERROR_INVALID_PARAMETER},
        {"unknown flag and NULL buffer", [&] { return MultiByteToWideChar(1252, 0x10, "abc", 3, NULL, 5); },
         ERROR_INVALID_PARAMETER},
        {"unknown flag and code page", [&] { return WideCharToMultiByte(0xdeadbeef, 0x100, abcW, 3, a, 8, NULL, NULL); },
         ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        memset(w, 'x', sizeof(w));
        memset(a, 'x', sizeof(a));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(0, c.call()) << c.what;
        EXPECT_EQ(c.dwError, GetLastError()) << c.what;
        EXPECT_EQ('x', a[0]) << c.what;
        EXPECT_EQ((WCHAR)0x7878, w[0]) << c.what;
    }
    // Every flag these code pages know is taken.
    EXPECT_EQ(4, MultiByteToWideChar(1256, MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS,
                                     "abc", -1, w, 8));
    EXPECT_EQ(4, WideCharToMultiByte(1256, WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                         WC_NO_BEST_FIT_CHARS, abcW, -1, a, 8, NULL, NULL));
}
