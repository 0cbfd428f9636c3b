// The clipboard: ownership of blocks, open/close rules and the synthesised text formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies cb bytes into a new moveable block and hands it back unlocked. The count is in bytes and
// takes in the terminator where the text needs one: "hello" goes in with 6. Once SetClipboardData
// accepts the block it belongs to the clipboard; a caller frees it only when it was refused.
HGLOBAL Block(const void* p, size_t cb)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cb);
    std::memcpy(GlobalLock(h), p, cb);
    GlobalUnlock(h);
    return h;
}

// Copies the text out before unlocking, so the result outlives the clipboard's block. It stops at
// the first zero, so the block must hold one, and trailing bytes have to be checked through
// GlobalSize. The handle is not freed: it stays the clipboard's.
std::string AnsiFrom(HANDLE h)
{
    std::string s((const char*)GlobalLock(h));
    GlobalUnlock(h);
    return s;
}

// The 16-bit twin of AnsiFrom, with the same need for a zero in the block. It builds only where
// WCHAR is the same type as char16_t.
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
    // A length of -1 converts the terminator too and counts it: 15 characters give cw = 16, so the
    // block set below is 32 bytes and ends in its own zero.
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
    // Success returns the handle passed in. From here the clipboard owns the block, which is why
    // nothing in this test frees it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "CF_TEXT is synthesised";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hGot = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(hGot, nullptr);
    std::u16string got = WideFrom(hGot);
    int ca = WideCharToMultiByte(1256, 0, got.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // ca counts the terminator, so back ends with an extra zero inside its size. Comparing through
    // c_str() leaves that zero out, where == against szText would fail.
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
    EXPECT_EQ(CountClipboardFormats(), 1) << "the other formats come when the clipboard is closed";
    // Closing is what adds the made formats, so while the clipboard is still open after the change
    // the Unicode text cannot be had.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Asking for the text here has it converted, so the "bye" below must displace a Unicode text
    // already made, not just one that was listed.
    EXPECT_EQ(WideFrom(GetClipboardData(CF_UNICODETEXT)), u"hello");
    // Setting a new text drops what was made from the old one.
    SetClipboardData(CF_TEXT, Block("bye", 4));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(WideFrom(GetClipboardData(CF_UNICODETEXT)), u"bye");
    CloseClipboard();
}

// Closing the clipboard after a change adds the formats made from those set, after them: the
// input language (CF_LOCALE) and the other text formats for a text, the other bitmap formats for
// a bitmap. Each is made when first asked for, a fixed block; a text is converted whole, trailing
// nulls too.
TEST(Clipboard, FormatsMadeFromOthersFollowThoseSet)
{
    BITMAPINFOHEADER bih = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Each value is 0x00RRGGBB. A positive height stores the rows bottom up, so red and green are
    // the lower row and blue and white the upper one.
    const DWORD kPixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    std::string dib((const char*)&bih, sizeof(bih));
    // A packed DIB: the pixels follow the header directly, as 32-bit BI_RGB has no colour table
    // and its rows need no padding. 40 + 16 bytes make 56.
    dib.append((const char*)kPixels, sizeof(kPixels));
    auto newDib = [&] { return (HANDLE)Block(dib.data(), dib.size()); };
    auto newBitmap = [&] {
        HDC hdc = GetDC(nullptr);
        // The header alone can stand in for a BITMAPINFO because no colour table is read at 32
        // bits.
        HBITMAP h = CreateDIBitmap(hdc, &bih, CBM_INIT, kPixels, (const BITMAPINFO*)&bih, DIB_RGB_COLORS);
        ReleaseDC(nullptr, hdc);
        return (HANDLE)h;
    };
    const struct {
        UINT uSet;
        // Called once per case inside the loop, since each handle passes to the clipboard when set
        // and cannot be shared or made ahead for reuse.
        std::function<HANDLE()> make;
        // The formats in the order enumeration must give them: the one set first, then those added
        // on closing.
        std::vector<UINT> listed;
    } kCases[] = {
        {CF_TEXT, [] { return (HANDLE)Block("test\0\0\0\0\0", 10); }, {CF_TEXT, CF_LOCALE, CF_OEMTEXT, CF_UNICODETEXT}},
        {CF_OEMTEXT, [] { return (HANDLE)Block("test\0\0\0\0\0", 10); }, {CF_OEMTEXT, CF_LOCALE, CF_TEXT, CF_UNICODETEXT}},
        {CF_UNICODETEXT, [] { return (HANDLE)Block(u"test\0\0\0\0\0", 20); }, {CF_UNICODETEXT, CF_LOCALE, CF_TEXT, CF_OEMTEXT}},
        {CF_BITMAP, newBitmap, {CF_BITMAP, CF_DIB, CF_DIBV5}},
        {CF_DIB, newDib, {CF_DIB, CF_BITMAP, CF_DIBV5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uSet);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        ASSERT_NE(SetClipboardData(c.uSet, c.make()), nullptr);
        EXPECT_EQ(CountClipboardFormats(), 1);
        ASSERT_TRUE(CloseClipboard());
        EXPECT_EQ(CountClipboardFormats(), int(c.listed.size()));
        for (UINT f : c.listed)
            EXPECT_TRUE(IsClipboardFormatAvailable(f)) << f;

        ASSERT_TRUE(OpenClipboard(nullptr));
        // Zero asks for the first format, and each format found asks for the next. Declared
        // outside the loop so that it ends on the last one, from which the check after the loop
        // expects the end of the list.
        UINT f = 0;
        for (UINT want : c.listed) {
            f = EnumClipboardFormats(f);
            ASSERT_EQ(f, want);
            HANDLE h = GetClipboardData(f);
            ASSERT_NE(h, nullptr) << f;
            // The format set is left out because Block made it moveable, and CF_BITMAP because it
            // is a GDI object, not a memory block.
            if (f != c.uSet && f != CF_BITMAP) {
                // A fixed block's handle is its address, so locking gives back the same value; a
                // moveable block's handle differs from its pointer.
                EXPECT_EQ(GlobalLock(h), h) << f << ": what the clipboard makes is a fixed block";
                GlobalUnlock(h);
            }
            if (f == CF_LOCALE) {
                ASSERT_EQ(GlobalSize(h), 4u);
                // The low word of a keyboard layout handle is its input language, which is what
                // CF_LOCALE carries in its four bytes.
                EXPECT_EQ(*(const DWORD*)GlobalLock(h), LOWORD((UINT_PTR)GetKeyboardLayout(0)));
                GlobalUnlock(h);
            } else if (f == CF_TEXT || f == CF_OEMTEXT) {
                // Four letters, five written zeros and the literal's own make 10. A conversion
                // stopping at the first zero would leave 5, and AnsiFrom alone would not notice.
                EXPECT_EQ(GlobalSize(h), 10u);
                EXPECT_EQ(AnsiFrom(h), "test");
            } else if (f == CF_UNICODETEXT) {
                EXPECT_EQ(GlobalSize(h), 20u);
                EXPECT_EQ(WideFrom(h), u"test");
            } else if (f == CF_BITMAP) {
                HDC hdc = CreateCompatibleDC(nullptr);
                HGDIOBJ hOld = SelectObject(hdc, h);
                EXPECT_EQ(GetPixel(hdc, 0, 1), RGB(255, 0, 0)) << "the first row stored is the bottom one";
                EXPECT_EQ(GetPixel(hdc, 1, 0), RGB(255, 255, 255));
                // The clipboard still owns this bitmap, and GDI does not delete a bitmap while it
                // is selected into a DC, so it must come out before EmptyClipboard.
                SelectObject(hdc, hOld);
                DeleteDC(hdc);
            } else {
                auto* pbih = (const BITMAPINFOHEADER*)GlobalLock(h);
                EXPECT_EQ(pbih->biSize, f == CF_DIB ? sizeof(BITMAPINFOHEADER) : sizeof(BITMAPV5HEADER));
                EXPECT_EQ(pbih->biWidth, 2);
                EXPECT_EQ(pbih->biHeight, 2);
                ASSERT_EQ(pbih->biBitCount, 32);
                // The pixels are looked for right behind the header, whichever size it has: at
                // byte 40 for CF_DIB, 124 for CF_DIBV5.
                const DWORD* pBits = (const DWORD*)((const BYTE*)pbih + pbih->biSize);
                // The top byte of a 32-bit BI_RGB pixel carries no colour, so a conversion may
                // change it; only the low 24 bits are compared.
                for (int i = 0; i < 4; i++)
                    EXPECT_EQ(pBits[i] & 0xFFFFFF, kPixels[i]) << i;
                GlobalUnlock(h);
            }
        }
        EXPECT_EQ(EnumClipboardFormats(f), 0u);
        EmptyClipboard();
        CloseClipboard();
    }
}

TEST(Clipboard, ADibShorterThanItsHeaderClaimsGivesNoBitmap)
{
    // 1000 x 1000 pixels of 32 bits claimed, 16 bytes given.
    BITMAPINFOHEADER bih = {sizeof(BITMAPINFOHEADER), 1000, 1000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::string dib((const char*)&bih, sizeof(bih));
    dib.append(16, '\xFF');
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_DIB, Block(dib.data(), dib.size())), nullptr);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Availability tells only what was listed on closing. The conversion runs when the data is
    // asked for, so the format can be available and still give null.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIBV5), nullptr);
    EXPECT_NE(GetClipboardData(CF_DIB), nullptr) << "what was set stays";
    EmptyClipboard();
    CloseClipboard();
}

TEST(Clipboard, EnumerationKeepsTheOrderSetAndNeedsTheClipboardOpen)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, Block(u"a", 4));
    SetClipboardData(CF_TEXT, Block("a", 2));
    SetClipboardData(CF_OEMTEXT, Block("a", 2));
    CloseClipboard();

    // A return of 0 means either failure or the end of the list, and only the last error tells
    // them apart. The odd value set first proves that the call wrote it.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(EnumClipboardFormats(0), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::vector<UINT> listed;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        listed.push_back(f);
    // With all three text formats set, only CF_LOCALE is left to add. It follows them, and no text
    // format is listed twice.
    EXPECT_EQ(listed, (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_LOCALE}));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(EnumClipboardFormats(0xdead), 0u) << "a format not listed ends the list";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);

    // Format 0 is refused with the error of a closed clipboard; any other number is taken.
    SetLastError(0xdeadbeef);
    HGLOBAL h = Block("x", 1);
    EXPECT_EQ(SetClipboardData(0, h), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    // The refused block is still the caller's, so it is freed here.
    GlobalFree(h);
    EXPECT_FALSE(IsClipboardFormatAvailable(0));
    EXPECT_NE(SetClipboardData(0x123456, Block("x", 1)), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(0x123456));
    // 0x3456 is the low word of 0x123456: format numbers are compared whole, not cut to 16 bits.
    EXPECT_FALSE(IsClipboardFormatAvailable(0x3456));
    EmptyClipboard();
    CloseClipboard();
}

TEST(Clipboard, RegisteredFormats)
{
    // Registered names get numbers from 0xC000 to 0xFFFF, the range of string atoms.
    UINT id = RegisterClipboardFormatA("zelk test format");
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(RegisterClipboardFormatA("ZELK TEST FORMAT"), id) << "names are compared without case";
    EXPECT_EQ(RegisterClipboardFormatA("#1234"), 1234u) << "an integer atom's name";
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

// A text block set on the clipboard gets a zero in its last character, in the caller's block:
// Windows' answers for blocks with and without their zero, and with a zero inside.
TEST(Clipboard, SetTextEndsTheBlockWithAZero)
{
    struct Case {
        UINT uFormat;
        // Raw bytes with explicit lengths, so that inner zeros survive; wide text is written low
        // byte first. The wide zero goes into the last two bytes even when the size is odd: of 5
        // bytes, 3 and 4 are cleared, and of 7 bytes, 5 and 6, which leaves the final "o" at byte
        // 4 alone.
        std::string in, out;
    } aCases[] = {
        {CF_TEXT, std::string("foo", 3), std::string("fo\0", 3)},
        {CF_TEXT, std::string("foo\0", 4), std::string("foo\0", 4)},
        {CF_TEXT, std::string("foo\0bar", 7), std::string("foo\0ba\0", 7)},
        {CF_TEXT, std::string("x", 1), std::string("\0", 1)},
        {CF_UNICODETEXT, std::string("f\0o\0o\0", 6), std::string("f\0o\0\0\0", 6)},
        {CF_UNICODETEXT, std::string("f\0o\0o\0\0\0", 8), std::string("f\0o\0o\0\0\0", 8)},
        {CF_UNICODETEXT, std::string("f\0o\0o", 5), std::string("f\0o\0\0", 5)},
        {CF_UNICODETEXT, std::string("f\0o\0o\0\0", 7), std::string("f\0o\0o\0\0", 7)},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.uFormat << ", " << c.in.size() << " bytes");
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL h = Block(c.in.data(), c.in.size());
        ASSERT_EQ(SetClipboardData(c.uFormat, h), h);
        // Read through the caller's handle after the clipboard took it, to show that the change
        // was made in place and not in a copy. The length is given because the text may now end
        // early.
        std::string got((const char*)GlobalLock(h), c.in.size());
        GlobalUnlock(h);
        EXPECT_EQ(got, c.out);
        CloseClipboard();
    }
}

TEST(Clipboard, SetDataTakesAnyLiveBlockOrAnObjectOfItsFormat)
{
    const UINT uPrivate = RegisterClipboardFormatA("Zelk taken blocks");
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    HBITMAP hbm2 = CreateBitmap(4, 4, 1, 1, nullptr);
    // Zero bytes mean different things by kind: a fixed block of no size is a live block, while a
    // moveable one starts out discarded and is refused below.
    HGLOBAL hEmpty = GlobalAlloc(GMEM_FIXED, 0);
    HGLOBAL hFreed = GlobalAlloc(GMEM_MOVEABLE, 8);
    // The handle is kept after the free on purpose, as the stale value that SetClipboardData must
    // refuse.
    GlobalFree(hFreed);
    struct Case {
        const char* pszWhat;
        UINT uFormat;
        HANDLE h;
        bool bTaken;
    } aCases[] = {
        {"a bitmap", CF_BITMAP, hbm, true},
        {"the bitmap shown for a private format", CF_DSPBITMAP, hbm2, true},
        {"an empty fixed block", uPrivate, hEmpty, true},
        {"a bitmap for a block format", CF_TEXT, CreateBitmap(4, 4, 1, 1, nullptr), false},
        {"a block for the shown bitmap", CF_DSPBITMAP, Block("x", 2), false},
        {"a freed block", uPrivate + 1, hFreed, false},
        {"an empty moveable block, a discarded one", uPrivate + 2, GlobalAlloc(GMEM_MOVEABLE, 0), false},
    };
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Null for a format not set yet, but hbm2 when CF_DSPBITMAP comes round again with a
        // memory block. That case must therefore stay after the one that sets hbm2, or it no
        // longer shows that a refusal keeps the old data.
        HANDLE hBefore = GetClipboardData(c.uFormat);
        EXPECT_EQ(SetClipboardData(c.uFormat, c.h), c.bTaken ? c.h : nullptr);
        EXPECT_EQ(GetClipboardData(c.uFormat), c.bTaken ? c.h : hBefore) << "a refused handle leaves what was set";
    }
    EXPECT_EQ(GetObjectType(GetClipboardData(CF_DSPBITMAP)), (DWORD)OBJ_BITMAP);
    EmptyClipboard();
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
    // Each call above failed, so ownership never passed and the block is freed here.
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
    // Emptying, not opening, makes the window that has the clipboard open its owner.
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "emptied";
    CloseClipboard();
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Clipboard, ADestroyedWindowNeitherOwnsNorHoldsItOpen)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ClipGone";
    RegisterClassA(&wc);
    HWND a = CreateWindowA("ClipGone", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(a));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_TEXT, Block("kept", 5));
    DestroyWindow(a);

    // Here the odd value must survive: having no owner and no open window is an answer, not an
    // error, so both getters leave the last error alone.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "the clipboard it had open is closed";
    EXPECT_EQ(GetLastError(), 0xdeadbeefu);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    // Only CF_TEXT was set, and the Unicode text is added on closing, so finding it shows that
    // destroying the window went through the same steps as CloseClipboard.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "closed as CloseClipboard closes it";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(AnsiFrom(GetClipboardData(CF_TEXT)), "kept") << "the data stays";
    EmptyClipboard();
    CloseClipboard();
}

// Emptying tells the owner first (the window emptying it too, each time): the owner and its data
// are still there then, the clipboard open by the new window. With no owner, nobody is told.
TEST(Clipboard, EmptyingTellsTheOwnerBeforeItsDataGoes)
{
    // What the clipboard looked like from inside the message, taken there because owner and data
    // are gone or changed once EmptyClipboard returns.
    struct Told { HWND hwnd; HWND hwndOwner; HWND hwndOpen; int nFormats; };
    // Static so that the lambda can reach it without a capture; with one it would not convert to a
    // plain window procedure.
    static std::vector<Told> told;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_DESTROYCLIPBOARD)
            told.push_back({hwnd, GetClipboardOwner(), GetOpenClipboardWindow(), CountClipboardFormats()});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "ClipTold";
    RegisterClassA(&wc);
    HWND a = CreateWindowA("ClipTold", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowA("ClipTold", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();   // no owner after this
    CloseClipboard();
    // Drops anything recorded while the clipboard was brought to its ownerless start.
    told.clear();

    // The steps are one chain, not separate cases: each expects the owner and data left by the
    // step before. Step 0 leaves a as owner with a text, so step 1 is told of a with data; step 1
    // sets nothing, so step 2 is told with none.
    struct Step { HWND hwndOpen; bool bSetText; std::vector<Told> expected; } steps[] = {
        {a, true, {}},                       // nobody owned it
        {a, false, {{a, a, a, 1}}},          // its own owner, told too
        {a, true, {{a, a, a, 0}}},
        {b, false, {{a, a, b, 1}}},          // the old owner, the new window has it open
        {nullptr, false, {{b, b, nullptr, 0}}},
        {nullptr, false, {}},                // emptied with no window: no owner left
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        ASSERT_TRUE(OpenClipboard(s.hwndOpen));
        EXPECT_TRUE(EmptyClipboard());
        if (s.bSetText)
            SetClipboardData(CF_TEXT, Block("x", 2));
        CloseClipboard();
        // Checked with ASSERT because the loop below indexes expected by the size of told.
        ASSERT_EQ(told.size(), s.expected.size());
        for (size_t k = 0; k < told.size(); k++) {
            EXPECT_EQ(told[k].hwnd, s.expected[k].hwnd);
            EXPECT_EQ(told[k].hwndOwner, s.expected[k].hwndOwner);
            EXPECT_EQ(told[k].hwndOpen, s.expected[k].hwndOpen);
            // Only whether there was data is compared: one text set lists four formats after
            // closing, while the table just writes 1.
            EXPECT_EQ(told[k].nFormats > 0, s.expected[k].nFormats > 0);
        }
        told.clear();
    }
    DestroyWindow(a);
    DestroyWindow(b);
}
