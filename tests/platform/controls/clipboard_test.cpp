// The clipboard: ownership of blocks, open/close rules and the synthesised text formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

HGLOBAL Block(const void* p, size_t cb)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cb);
    std::memcpy(GlobalLock(h), p, cb);
    GlobalUnlock(h);
    return h;
}

std::string AnsiFrom(HANDLE h)
{
    std::string s((const char*)GlobalLock(h));
    GlobalUnlock(h);
    return s;
}

std::u16string WideFrom(HANDLE h)
{
    std::u16string s((const WCHAR*)GlobalLock(h));
    GlobalUnlock(h);
    return s;
}

} // namespace

TEST(Clipboard, RoundTripsCodePage1256ThroughUnicodeText)
{
    // Persian-specific letters (peh, tcheh, jeh, gaf), Arabic letters, a digit and ASCII.
    const char szText[] = "\x81\x8D\x8E\x90 \xC7\xE1\xD3\xE1\xC7\xE3 ab1";
    int cw = MultiByteToWideChar(1256, MB_PRECOMPOSED, szText, -1, nullptr, 0);
    ASSERT_GT(cw, 0);
    std::u16string wide(cw, u'\0');
    MultiByteToWideChar(1256, MB_PRECOMPOSED, szText, -1, &wide[0], cw);
    EXPECT_EQ(wide[0], (WCHAR)0x067E) << "peh";
    EXPECT_EQ(wide[1], (WCHAR)0x0686) << "tcheh";
    EXPECT_EQ(wide[2], (WCHAR)0x0698) << "jeh";
    EXPECT_EQ(wide[3], (WCHAR)0x06AF) << "gaf";

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL h = Block(wide.c_str(), cw * sizeof(WCHAR));
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "CF_TEXT is synthesised";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hGot = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(hGot, nullptr);
    std::u16string got = WideFrom(hGot);
    int ca = WideCharToMultiByte(1256, 0, got.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string back(ca, '\0');
    WideCharToMultiByte(1256, 0, got.c_str(), -1, &back[0], ca, nullptr, nullptr);
    EXPECT_STREQ(back.c_str(), szText);
    // The ANSI code page here is 1256, so the synthesised CF_TEXT gives the same bytes.
    if (GetACP() == 1256) {
        EXPECT_EQ(AnsiFrom(GetClipboardData(CF_TEXT)), szText);
    }
    CloseClipboard();
}

TEST(Clipboard, TextIsSynthesisedAsUnicode)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block("hello", 6));
    std::u16string w = WideFrom(GetClipboardData(CF_UNICODETEXT));
    EXPECT_EQ(w, u"hello");
    // Setting a new text drops what was made from the old one.
    SetClipboardData(CF_TEXT, Block("bye", 4));
    EXPECT_EQ(WideFrom(GetClipboardData(CF_UNICODETEXT)), u"bye");
    int n = CountClipboardFormats();
    EXPECT_EQ(n, 3) << "CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT";
    EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_TEXT);
    CloseClipboard();
}

TEST(Clipboard, NeedsToBeOpen)
{
    // Closed: reading and writing fail and the block stays the caller's.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    HGLOBAL h = Block("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    GlobalFree(h);

    // Open by one window: another is refused until it closes.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ClipOwner";
    RegisterClassA(&wc);
    HWND a = CreateWindowA("ClipOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowA("ClipOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "emptied";
    CloseClipboard();
    DestroyWindow(a);
    DestroyWindow(b);
}
