// The font engine behind the Win32 font calls: face and size matching, substitutes, TrueType
// rendering without antialiasing, and malformed font files.
#include <font/fnt_file.h>
#include <font/font_engine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

LOGFONTA Lf(const char* pszFace, LONG lHeight, LONG lWeight = 0, BYTE byCharSet = DEFAULT_CHARSET)
{
    LOGFONTA lf = {};
    lf.lfHeight = lHeight;
    lf.lfWeight = lWeight;
    lf.lfCharSet = byCharSet;
    strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return lf;
}

std::vector<uint8_t> ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char kSansSerif[] = "/usr/share/wine/fonts/sserife.fon";   // MS Sans Serif 13, 16, 20

} // namespace

TEST(FontEngine, BitmapSizeIsExactCellHeightElseNearestSmaller)
{
    struct Case { LONG lHeight; LONG lCell; } cases[] = {
        {13, 13}, {16, 16}, {20, 20},
        {14, 13}, {19, 16}, {40, 20},   // nearest smaller
        {8, 13},                        // nothing smaller: the smallest
        {-11, 13}, {-13, 16}, {-16, 20}, {-12, 13},   // character heights (cell - internal leading)
        {0, 13},                        // the face's default size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lfHeight " << c.lHeight);
        auto font = font::Engine::Get().Realize(Lf("MS Sans Serif", c.lHeight));
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->IsTrueType());
        EXPECT_EQ(c.lCell, font->Metrics().tmHeight);
    }
}

TEST(FontEngine, FaceNamesMatchWithoutCaseAndRecreatedFontsAreTheSame)
{
    font::Engine& e = font::Engine::Get();
    auto a = e.Realize(Lf("MS Sans Serif", 16));
    auto b = e.Realize(Lf("ms sans SERIF", 16));
    ASSERT_TRUE(a && b);
    EXPECT_STREQ("MS Sans Serif", b->FaceName());
    EXPECT_EQ(a->Metrics().tmHeight, b->Metrics().tmHeight);
    EXPECT_EQ(0, memcmp(a->Advances(), b->Advances(), 256 * sizeof(int)));
    // A font made again from its own LOGFONT is the very same font.
    EXPECT_EQ(a, e.Realize(a->LogFont()));
}

TEST(FontEngine, SubstitutesAnswerToTheRequestedName)
{
    struct Case { const char* pszFace; bool bTrueType; } cases[] = {
        {"Arial", true}, {"Times New Roman", true}, {"Courier New", true}, {"Tahoma", true},
        {"Symbol", true}, {"MS Sans Serif", false}, {"System", false}, {"MS Shell Dlg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFace);
        auto font = font::Engine::Get().Realize(Lf(c.pszFace, -12));
        ASSERT_TRUE(font);
        EXPECT_STREQ(c.pszFace, font->FaceName());
        EXPECT_EQ(c.bTrueType, font->IsTrueType());
    }
    // An unknown face still gives a font, as on Windows.
    EXPECT_TRUE(font::Engine::Get().Realize(Lf("No Such Face", 13)));
}

TEST(FontEngine, TrueTypeHeightsAndMonochromeGlyphs)
{
    auto em = font::Engine::Get().Realize(Lf("Arial", -36));
    ASSERT_TRUE(em);
    const TEXTMETRICA& tm = em->Metrics();
    EXPECT_EQ(36, tm.tmHeight - tm.tmInternalLeading) << "negative height = em height";
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    auto cell = font::Engine::Get().Realize(Lf("Arial", 36));
    ASSERT_TRUE(cell);
    EXPECT_EQ(36, cell->Metrics().tmHeight) << "positive height = cell height";

    // Every glyph lies inside the cell and its advance is what a string measures.
    const BYTE text[] = "Hxg";
    int nSum = 0;
    for (BYTE by : {BYTE('H'), BYTE('x'), BYTE('g')}) {
        const font::Glyph& g = em->GlyphOf(by);
        EXPECT_GT(g.width, 0);
        EXPECT_GE(g.top, 0);
        EXPECT_LE(g.top + g.height, tm.tmHeight);
        EXPECT_FALSE(g.spans.empty());
        nSum += em->Advance(by);
    }
    EXPECT_EQ(nSum, em->TextWidth(text, 3));
}

TEST(FontEngine, TrueTypeLeadingIsTheHorizontalHeadersLineGap)
{
    // Tahoma's horizontal header has no line gap (its OS/2 table's typographic one is 59 units):
    // no external leading at any size. Arial's substitute has a gap of 67 units in both.
    struct Case { const char* pszFace; int nHeight; int nLeading; } cases[] = {
        {"Tahoma", -24, 0}, {"Tahoma", -96, 0}, {"Tahoma", -192, 0},
        {"Arial", -96, 3}, {"Arial", -192, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszFace << " " << c.nHeight);
        auto font = font::Engine::Get().Realize(Lf(c.pszFace, c.nHeight));
        ASSERT_TRUE(font);
        ASSERT_TRUE(font->IsTrueType());
        EXPECT_EQ(c.nLeading, font->Metrics().tmExternalLeading);
    }
}

TEST(FontEngine, CharsetPicksTheCodePageOfTrueTypeBytes)
{
    // Byte 0xF5 is o-tilde in code page 1252 and o-double-acute in code page 1250.
    auto ansi = font::Engine::Get().Realize(Lf("Arial", -36, 0, ANSI_CHARSET));
    auto ee = font::Engine::Get().Realize(Lf("Arial", -36, 0, EASTEUROPE_CHARSET));
    ASSERT_TRUE(ansi && ee);
    EXPECT_EQ(EASTEUROPE_CHARSET, ee->Metrics().tmCharSet);
    EXPECT_NE(ansi->GlyphOf(0xF5).bits, ee->GlyphOf(0xF5).bits);
    EXPECT_EQ(ansi->GlyphOf('o').bits, ee->GlyphOf('o').bits);
    EXPECT_EQ(0x0151u, font::ByteToUnicode(EASTEUROPE_CHARSET, 0xF5));
    EXPECT_EQ(0x0171u, font::ByteToUnicode(EASTEUROPE_CHARSET, 0xFB));
}

TEST(FontEngine, SymbolFontsMapBytesStraightToGlyphs)
{
    // Wingdings has a symbol cmap: byte b is the glyph of U+F000+b.
    auto wing = font::Engine::Get().Realize(Lf("Wingdings", -20, 0, SYMBOL_CHARSET));
    ASSERT_TRUE(wing);
    EXPECT_EQ(SYMBOL_CHARSET, wing->Metrics().tmCharSet);
    int nDrawn = 0;
    for (int b = 0x21; b < 0x100; b++)
        nDrawn += wing->GlyphOf(BYTE(b)).width > 0;
    EXPECT_GT(nDrawn, 200) << "bytes 0x21-0xFF reach the symbol glyphs at U+F021..";
    auto sym = font::Engine::Get().Realize(Lf("Symbol", -20, 0, SYMBOL_CHARSET));
    auto sans = font::Engine::Get().Realize(Lf("Arial", -20));
    ASSERT_TRUE(sym && sans);
    EXPECT_EQ(SYMBOL_CHARSET, sym->Metrics().tmCharSet);
    EXPECT_NE(sans->GlyphOf('a').bits, sym->GlyphOf('a').bits) << "'a' is alpha in Symbol";
}

TEST(FontEngine, SyntheticBoldWidensBitmapAdvancesByOnePixel)
{
    auto normal = font::Engine::Get().Realize(Lf("MS Sans Serif", 13, FW_NORMAL));
    auto bold = font::Engine::Get().Realize(Lf("MS Sans Serif", 13, FW_BOLD));
    ASSERT_TRUE(normal && bold);
    EXPECT_EQ(FW_BOLD, bold->Metrics().tmWeight);
    for (int b = 32; b < 256; b++)
        ASSERT_EQ(normal->Advance(BYTE(b)) + 1, bold->Advance(BYTE(b))) << "byte " << b;
}

TEST(FontEngine, ResourcesAreRecognisedByContentAndCounted)
{
    char szPath[] = "/tmp/font_engine_XXXXXX";
    int fd = mkstemp(szPath);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string strFon = std::string(szPath) + ".cdf";
    std::vector<uint8_t> data = ReadAll(kSansSerif);
    ASSERT_FALSE(data.empty());
    std::ofstream(strFon, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    std::ofstream(szPath) << "not a font";

    font::Engine& e = font::Engine::Get();
    EXPECT_EQ(0, e.AddResource(szPath)) << "a text file is no font";
    EXPECT_EQ(0, e.AddResource("/nonexistent/x.fon"));
    EXPECT_EQ(3, e.AddResource(strFon)) << "three sizes in one .FON, whatever its extension";
    EXPECT_EQ(3, e.AddResource(strFon));
    EXPECT_TRUE(e.RemoveResource(strFon));
    EXPECT_TRUE(e.RemoveResource(strFon));
    EXPECT_FALSE(e.RemoveResource(strFon)) << "added twice, removed twice, then gone";
    remove(szPath);
    remove(strFon.c_str());
}

TEST(FontEngine, TruncatedAndCorruptFontFilesGiveNoFaces)
{
    std::vector<uint8_t> data = ReadAll(kSansSerif);
    ASSERT_FALSE(data.empty());
    size_t nFull = font::ReadBitmapFontFile(data).size();
    EXPECT_EQ(3u, nFull);
    for (size_t n = 0; n < data.size(); n += 37) {
        std::vector<uint8_t> cut(data.begin(), data.begin() + n);
        EXPECT_LE(font::ReadBitmapFontFile(cut).size(), nFull);
    }
    // Offsets pointing far outside the file.
    std::vector<uint8_t> bad = data;
    for (size_t o : {size_t(0x3C), size_t(0x3D)})
        bad[o] = 0xFF;
    EXPECT_TRUE(font::ReadBitmapFontFile(bad).empty());
}

TEST(FontEngine, WildHeightsAreCutToAPageSize)
{
    for (LONG lHeight : {LONG(0x7FFFFFFF), LONG(-0x7FFFFFFF - 1), LONG(5000)}) {
        SCOPED_TRACE(lHeight);
        auto font = font::Engine::Get().Realize(Lf("Arial", lHeight));
        ASSERT_TRUE(font);
        EXPECT_LE(font->Metrics().tmHeight, 1400);
        EXPECT_GT(font->Metrics().tmHeight, 500);
    }
}

// Print sizes take megabytes of glyphs each: a run of sizes must not keep them all, while the
// latest font is found again and a font still held stays whole after it leaves the cache.
TEST(FontEngine, CacheKeepsWithinItsBoundLeastRecentFirst)
{
    font::Engine& e = font::Engine::Get();
    auto held = e.Realize(Lf("Arial", -90));
    std::weak_ptr<font::Font> first = e.Realize(Lf("Arial", -100));
    size_t cbMade = 0;
    std::shared_ptr<font::Font> last;
    for (LONG lHeight = -110; lHeight >= -500; lHeight -= 10) {
        e.Realize(Lf("Arial", -90));   // asked for again and again: stays
        last = e.Realize(Lf("Arial", lHeight));
        cbMade += font::FontBytes(*last);
        EXPECT_LE(e.CachedBytes(), font::Engine::kCacheBytes);
    }
    ASSERT_GT(cbMade, font::Engine::kCacheBytes * 3 / 2);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(last, e.Realize(last->LogFont()));
    EXPECT_EQ(held, e.Realize(Lf("Arial", -90)));
    EXPECT_GT(held->GlyphOf('A').height, 0);
}
