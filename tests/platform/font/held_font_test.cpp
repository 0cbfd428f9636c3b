// A bitmap font file added with AddFontResource stays held while it is added: its glyphs are made
// from the file at first use.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A bare FNT 3.0 file: face "Held Face", 8 pixels high, 'A' to 'Z' each 8 wide and solid.
const int kFirst = 'A', kLast = 'Z', kChars = kLast - kFirst + 1, kHeight = 8;
const size_t kTable = 148, kBits = kTable + 6 * kChars;

std::vector<uint8_t> SolidFont()
{
    std::vector<uint8_t> d(kBits + 8 * kChars, 0xFF);
    std::fill(d.begin(), d.begin() + kBits, 0);
    auto w16 = [&](size_t o, unsigned v) { d[o] = uint8_t(v); d[o + 1] = uint8_t(v >> 8); };
    auto w32 = [&](size_t o, unsigned v) { w16(o, v & 0xFFFF); w16(o + 2, v >> 16); };
    w16(0, 0x300);
    w16(68, 6);           // points
    w16(70, 96);
    w16(72, 96);
    w16(74, 7);           // ascent
    w16(83, FW_NORMAL);
    w16(88, kHeight);
    w16(91, 8);
    w16(93, 8);
    d[95] = kFirst;
    d[96] = kLast;
    for (int i = 0; i < kChars; i++) {
        w16(kTable + 6 * i, 8);
        w32(kTable + 6 * i + 2, unsigned(kBits + 8 * i));
    }
    w32(105, unsigned(d.size()));
    for (char c : std::string("Held Face"))
        d.push_back(uint8_t(c));
    d.push_back(0);
    return d;
}

// The black pixels TextOut leaves for one character in a fresh font of the face.
int DrawnPixels(char ch)
{
    LOGFONTA lf = {};
    lf.lfHeight = kHeight;
    strcpy(lf.lfFaceName, "Held Face");
    HFONT hFont = CreateFontIndirectA(&lf);
    Canvas c(16, 16);
    HGDIOBJ hOld = SelectObject(c.Dc(), hFont);
    SetBkMode(c.Dc(), TRANSPARENT);
    SetTextColor(c.Dc(), RGB(0, 0, 0));
    TextOutA(c.Dc(), 0, 0, &ch, 1);
    int n = 0;
    for (int y = 0; y < c.Height(); y++)
        for (int x = 0; x < c.Width(); x++)
            n += c.At(x, y) == RGB(0, 0, 0);
    SelectObject(c.Dc(), hOld);
    DeleteObject(hFont);
    return n;
}

} // namespace

// The platform refuses to empty or delete the file, as Windows refuses a file it holds. What
// another program does to it (its glyph table rewritten in place to point past the file, the file
// cut short or emptied) costs at most blank glyphs, never the program.
TEST(HeldFonts, AnAddedFileChangedElsewhereNeverEndsTheProgram)
{
    char szHost[] = "/tmp/zelk-heldfontXXXXXX";
    int fd = mkstemp(szHost);
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> font = SolidFont();
    ASSERT_EQ(ssize_t(font.size()), write(fd, font.data(), font.size()));
    close(fd);
    std::string strWindows = std::string("Z:") + szHost;
    std::replace(strWindows.begin(), strWindows.end(), '/', '\\');
    ASSERT_EQ(1, AddFontResourceA(strWindows.c_str()));
    EXPECT_EQ(64, DrawnPixels('A'));

    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA(strWindows.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                                                0, NULL));
    EXPECT_EQ((DWORD)ERROR_USER_MAPPED_FILE, GetLastError());
    EXPECT_FALSE(DeleteFileA(strWindows.c_str()));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());

    // Rewritten in place: every glyph's offset far past the file, 'B' and 'C' made afterwards.
    std::vector<uint8_t> bad = font;
    for (int i = 0; i < kChars; i++)
        for (int k = 2; k < 6; k++)
            bad[kTable + 6 * i + k] = 0xF0;
    FILE* f = fopen(szHost, "r+b");
    ASSERT_NE(nullptr, f);
    fwrite(bad.data(), 1, bad.size(), f);
    fclose(f);
    EXPECT_EQ(0, DrawnPixels('B')) << "a glyph outside the file is blank";
    EXPECT_EQ(64, DrawnPixels('A')) << "a glyph made before stays";

    // Cut short, then emptied: the rest of the file reads as zeros.
    f = fopen(szHost, "r+b");
    fwrite(font.data(), 1, font.size(), f);
    fclose(f);
    const struct { off_t size; int pixels; } cuts[] = {{off_t(kBits + 8 * 3), 64}, {off_t(kBits + 8 * 3), 0}, {0, 0}};
    char ch = 'C';
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(0, truncate(szHost, c.size));
        EXPECT_EQ(c.pixels, DrawnPixels(c.pixels ? 'C' : ++ch));
    }
    EXPECT_TRUE(RemoveFontResourceA(strWindows.c_str()));
    EXPECT_TRUE(DeleteFileA(strWindows.c_str())) << "let go when removed";
    unlink(szHost);
}
