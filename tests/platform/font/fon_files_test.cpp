// Bitmap fonts made by others: every .FON of Debian's fonts-wine package, added with
// AddFontResource and compared with the file's own FNT headers, width tables and glyph bitmaps.
#include "canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the Win32 font calls against font files decoded by the test itself. ReadFon walks the
// resource table of a .FON file and cuts out its FNT resources; Fnt then reads header fields,
// widths and glyph bits from those bytes. The test adds a file, creates a font from each FNT
// header, compares metrics and widths, and draws the 256 byte codes one at a time to compare them
// pixel by pixel. The file is removed before the next is added.
const char kWineFonts[] = "/usr/share/wine/fonts";

// The test's own reading of an FNT 3.0 resource inside an NE file, independent of the engine.
struct Fnt {
    std::vector<uint8_t> d;   // the resource
    int W(int o) const { return d[o] | (d[o + 1] << 8); }
    long L(int o) const { return W(o) | (long(W(o + 2)) << 16); }
    // The field at 105 is an offset from the start of the resource to the zero-terminated face
    // name.
    std::string Face() const { return std::string(reinterpret_cast<const char*>(&d[L(105)])); }
    int First() const { return d[95]; }
    int Last() const { return d[96]; }
    // The table at 148 has 6 bytes per character, a width word and a 4-byte bitmap offset. With a
    // first character of 32, 'A' (65) is at 148 + 6 * 33 = 346. The code must lie between First()
    // and Last().
    int Width(int c) const { return W(148 + 6 * (c - First())); }
    bool Bit(int c, int x, int y) const
    {
        long off = L(148 + 6 * (c - First()) + 2);
        // Glyphs are stored in strips 8 pixels wide, each running the full height before the next
        // begins, with the leftmost pixel in the top bit. At height 13, pixel (9, 2) is bit 6 of
        // byte 15.
        return (d[off + (x / 8) * W(88) + y] >> (7 - x % 8)) & 1;
    }
};

std::vector<Fnt> ReadFon(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto w = [&](size_t o) { return f[o] | (f[o + 1] << 8); };
    // The word at 0x3C locates the NE header, and the one at 0x24 within it gives the resource
    // table relative to that header. The table opens with the shift count used for offsets and
    // lengths.
    size_t ne = w(0x3C), rt = ne + w(ne + 0x24), shift = w(rt), p = rt + 2;
    std::vector<Fnt> out;
    for (int type; (type = w(p)) != 0; ) {
        int n = w(p + 2);
        // Skips the type's id, count and reserved field. The 12-byte entries are stepped over for
        // other types too, so p ends at the next type.
        p += 8;
        for (int i = 0; i < n; i++, p += 12)
            if (type == 0x8008) {
                // Both values count units of 1 << shift bytes: with a shift of 4, 0x20 means
                // 0x200. A length rounded up this way can pass the end of the file, hence the
                // limit below.
                size_t off = size_t(w(p)) << shift, len = size_t(w(p + 2)) << shift;
                out.push_back(Fnt {std::vector<uint8_t>(f.begin() + off, f.begin() + std::min(off + len, f.size()))});
            }
    }
    return out;
}

std::vector<std::string> FonFiles()
{
    std::vector<std::string> out;
    // A missing directory gives an empty list, which the count check in the test then reports.
    if (DIR* d = opendir(kWineFonts)) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".fon") == 0)
                out.push_back(std::string(kWineFonts) + "/" + n);
        }
        closedir(d);
    }
    return out;
}

} // namespace

TEST(FonFiles, MetricsWidthsAndTextOutEqualTheFile)
{
    std::vector<std::string> files = FonFiles();
    ASSERT_GE(files.size(), 40u) << "fonts-wine's .fon files are expected in " << kWineFonts;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // The font calls get a Windows path, with drive Z: standing for the root directory.
        std::string strWindows = "Z:" + path;
        for (char& ch : strWindows)
            if (ch == '/')
                ch = '\\';
        std::vector<Fnt> fnts = ReadFon(path);
        ASSERT_EQ(int(fnts.size()), AddFontResourceA(strWindows.c_str())) << "faces added";
        for (const Fnt& fnt : fnts) {
            const int nHeight = fnt.W(88);
            SCOPED_TRACE(fnt.Face() + " height " + std::to_string(nHeight));
            LOGFONTA lf = {};
            // A positive height asks for the cell height, which is what the FNT header stores.
            // Character set and weight are copied too, so that the match is not decided by
            // defaults.
            lf.lfHeight = nHeight;
            lf.lfCharSet = fnt.d[85];
            lf.lfWeight = fnt.W(83);
            strcpy(lf.lfFaceName, fnt.Face().c_str());
            Canvas c(64, 64);
            HFONT hFont = CreateFontIndirectA(&lf);
            ASSERT_NE(nullptr, hFont);
            HGDIOBJ hOld = SelectObject(c.Dc(), hFont);
            SetBkMode(c.Dc(), TRANSPARENT);
            SetTextColor(c.Dc(), RGB(0, 0, 0));

            TEXTMETRICA tm;
            ASSERT_TRUE(GetTextMetricsA(c.Dc(), &tm));
            EXPECT_EQ(nHeight, tm.tmHeight);
            EXPECT_EQ(fnt.W(74), tm.tmAscent);
            EXPECT_EQ(nHeight - fnt.W(74), tm.tmDescent);
            EXPECT_EQ(fnt.W(76), tm.tmInternalLeading);
            EXPECT_EQ(fnt.W(78), tm.tmExternalLeading);
            EXPECT_EQ(fnt.W(91), tm.tmAveCharWidth);
            EXPECT_EQ(fnt.W(93), tm.tmMaxCharWidth);
            EXPECT_EQ(fnt.W(83), tm.tmWeight);
            EXPECT_EQ(fnt.d[85], tm.tmCharSet);
            EXPECT_EQ(fnt.First(), tm.tmFirstChar);
            EXPECT_EQ(fnt.Last(), tm.tmLastChar);
            // The file stores the default character relative to the first one.
            EXPECT_EQ(fnt.First() + fnt.d[97], tm.tmDefaultChar);

            int anWidth[256];
            ASSERT_TRUE(GetCharWidthA(c.Dc(), 0, 255, anWidth));
            int nBadWidth = 0, nBadPixel = 0;
            for (int ch = 0; ch < 256; ch++) {
                // Codes the font lacks are expected to measure and draw as the default character.
                int code = (ch >= fnt.First() && ch <= fnt.Last()) ? ch : tm.tmDefaultChar;
                // The counter limits the messages to three per font; without it one wrong table
                // could report 256 times.
                if (anWidth[ch] != fnt.Width(code) && nBadWidth++ < 3)
                    ADD_FAILURE() << "code " << ch << ": width " << fnt.Width(code) << " expected, "
                                  << anWidth[ch] << " came";
                // TextOut sets exactly the glyph's pixels, at the cell's top-left.
                c.Fill(RGB(255, 255, 255));
                char by = char(ch);
                // Drawing at (1, 2) instead of the corner leaves a margin where pixels left of or
                // above the cell would show up.
                TextOutA(c.Dc(), 1, 2, &by, 1);
                for (int y = 0; y < c.Height(); y++)
                    for (int x = 0; x < c.Width(); x++) {
                        int gx = x - 1, gy = y - 2;
                        // The range tests come first and stop the expression before Bit can read
                        // outside the glyph. Outside the cell the expected value is false, so
                        // stray pixels count as errors.
                        bool bWant = gx >= 0 && gy >= 0 && gx < fnt.Width(code) && gy < nHeight && fnt.Bit(code, gx, gy);
                        bool bGot = c.At(x, y) == RGB(0, 0, 0);
                        if (bGot != bWant && nBadPixel++ < 3)
                            ADD_FAILURE() << "code " << ch << " pixel (" << gx << "," << gy << "): "
                                          << bWant << " expected, " << bGot << " came";
                    }
            }
            SelectObject(c.Dc(), hOld);
            DeleteObject(hFont);
        }
        EXPECT_TRUE(RemoveFontResourceA(strWindows.c_str()));
    }
}
