// Bitmap fonts made by others: every .FON of Debian's fonts-wine package, read back through the
// font engine and compared with the file's own FNT headers, width tables and glyph bitmaps.
#include <font/font_engine.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char kWineFonts[] = "/usr/share/wine/fonts";

// The test's own reading of an FNT 3.0 resource inside an NE file, independent of the engine.
struct Fnt {
    std::vector<uint8_t> d;   // the resource
    int W(int o) const { return d[o] | (d[o + 1] << 8); }
    long L(int o) const { return W(o) | (long(W(o + 2)) << 16); }
    std::string Face() const { return std::string(reinterpret_cast<const char*>(&d[L(105)])); }
    int First() const { return d[95]; }
    int Last() const { return d[96]; }
    int Width(int c) const { return W(148 + 6 * (c - First())); }
    bool Bit(int c, int x, int y) const
    {
        long off = L(148 + 6 * (c - First()) + 2);
        return (d[off + (x / 8) * W(88) + y] >> (7 - x % 8)) & 1;
    }
};

std::vector<Fnt> ReadFon(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto w = [&](size_t o) { return f[o] | (f[o + 1] << 8); };
    size_t ne = w(0x3C), rt = ne + w(ne + 0x24), shift = w(rt), p = rt + 2;
    std::vector<Fnt> out;
    for (int type; (type = w(p)) != 0; ) {
        int n = w(p + 2);
        p += 8;
        for (int i = 0; i < n; i++, p += 12)
            if (type == 0x8008) {
                size_t off = size_t(w(p)) << shift, len = size_t(w(p + 2)) << shift;
                out.push_back(Fnt {std::vector<uint8_t>(f.begin() + off, f.begin() + std::min(off + len, f.size()))});
            }
    }
    return out;
}

std::vector<std::string> FonFiles()
{
    std::vector<std::string> out;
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

TEST(FonFiles, EngineMetricsWidthsAndGlyphsEqualTheFile)
{
    std::vector<std::string> files = FonFiles();
    ASSERT_GE(files.size(), 40u) << "fonts-wine's .fon files are expected in " << kWineFonts;
    font::Engine& engine = font::Engine::Get();
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::vector<Fnt> fnts = ReadFon(path);
        ASSERT_EQ(int(fnts.size()), engine.AddResource(path)) << "faces added";
        for (const Fnt& fnt : fnts) {
            SCOPED_TRACE(fnt.Face() + " height " + std::to_string(fnt.W(88)));
            LOGFONTA lf = {};
            lf.lfHeight = fnt.W(88);
            lf.lfCharSet = fnt.d[85];
            lf.lfWeight = fnt.W(83);
            strcpy(lf.lfFaceName, fnt.Face().c_str());
            auto font = engine.Realize(lf);
            ASSERT_TRUE(font);
            const TEXTMETRICA& tm = font->Metrics();
            EXPECT_EQ(fnt.W(88), tm.tmHeight);
            EXPECT_EQ(fnt.W(74), tm.tmAscent);
            EXPECT_EQ(fnt.W(88) - fnt.W(74), tm.tmDescent);
            EXPECT_EQ(fnt.W(76), tm.tmInternalLeading);
            EXPECT_EQ(fnt.W(78), tm.tmExternalLeading);
            EXPECT_EQ(fnt.W(91), tm.tmAveCharWidth);
            EXPECT_EQ(fnt.W(93), tm.tmMaxCharWidth);
            EXPECT_EQ(fnt.W(83), tm.tmWeight);
            EXPECT_EQ(fnt.d[85], tm.tmCharSet);
            EXPECT_EQ(fnt.First(), tm.tmFirstChar);
            EXPECT_EQ(fnt.Last(), tm.tmLastChar);
            EXPECT_EQ(fnt.First() + fnt.d[97], tm.tmDefaultChar);
            int nBadWidth = 0, nBadPixel = 0;
            for (int c = 0; c < 256; c++) {
                int code = (c >= fnt.First() && c <= fnt.Last()) ? c : tm.tmDefaultChar;
                if (font->Advance(BYTE(c)) != fnt.Width(code) && nBadWidth++ < 3)
                    ADD_FAILURE() << "code " << c << ": width " << fnt.Width(code) << " expected, "
                                  << font->Advance(BYTE(c)) << " came";
                const font::Glyph& g = font->GlyphOf(BYTE(c));
                for (int y = 0; y < fnt.W(88); y++)
                    for (int x = 0; x < fnt.Width(code); x++) {
                        bool bGot = x - g.left < g.width && y - g.top < g.height && g.Pixel(x - g.left, y - g.top);
                        if (bGot != fnt.Bit(code, x, y) && nBadPixel++ < 3)
                            ADD_FAILURE() << "code " << c << " pixel (" << x << "," << y << "): "
                                          << fnt.Bit(code, x, y) << " expected, " << bGot << " came";
                    }
            }
        }
        EXPECT_TRUE(engine.RemoveResource(path));
    }
}
