// Metafile codec: placeable Windows metafiles and enhanced metafiles played into images, sizes,
// refusals and the limits on what is played.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterwmf.h"
#include "../../platform/gdi/metafilebuilder.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace wmf_test {

using mfbuild::Emf;
using mfbuild::Wmf;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// The colour at (x, y) counted from the top, as a COLORREF.
COLORREF At(const CRaster& image, long x, long y)
{
    RGBQUAD c = image.GetPixelColor(x, (long)image.GetHeight() - 1 - y);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

COLORREF Window() { return GetSysColor(COLOR_WINDOW) & 0x00FFFFFF; }

// A red square over the left half of a 1440 x 720 window and a blue ellipse on its right third.
Wmf Drawing()
{
    Wmf w;
    w.Rec(mfbuild::kMetaSetWindowOrg, {0, 0});
    w.Rec(mfbuild::kMetaSetWindowExt, {720, 1440});
    w.Rec(mfbuild::kMetaCreateBrush, {BS_SOLID, 0x00FF, 0x0000, 0});
    w.Rec(mfbuild::kMetaSelectObject, {0});
    w.Rec(mfbuild::kMetaRectangle, {720, 720, 0, 0});
    w.Rec(mfbuild::kMetaCreateBrush, {BS_SOLID, 0x0000, 0x00FF, 0});
    w.Rec(mfbuild::kMetaSelectObject, {1});
    w.Rec(mfbuild::kMetaEllipse, {720, 1440, 0, 960});
    return w;
}

// The same picture recorded in pixels of an enhanced metafile of the given bounds.
Bytes EnhancedDrawing(RECT bounds, const std::vector<PALETTEENTRY>& palette = {})
{
    Emf e;
    e.Rec(mfbuild::kEmrCreateBrush, {1, BS_SOLID, (int32_t)kRed, 0});
    e.Rec(mfbuild::kEmrSelectObject, {1});
    e.Rec(mfbuild::kEmrRectangle, {0, 0, 48, 48});
    e.Rec(mfbuild::kEmrCreateBrush, {2, BS_SOLID, (int32_t)kBlue, 0});
    e.Rec(mfbuild::kEmrSelectObject, {2});
    e.Rec(mfbuild::kEmrEllipse, {64, 0, 96, 48});
    return e.Bits(bounds, 4, palette);
}

// The drawing above in an image of 96 x 48 or a multiple of it.
void ExpectDrawing(const CRaster& image, int nScaleX, int nScaleY)
{
    auto at = [&](long x, long y) { return At(image, x * nScaleX, y * nScaleY); };
    EXPECT_EQ(kRed, at(24, 24));
    EXPECT_EQ(0u, at(0, 24));             // the pen's outline
    EXPECT_EQ(Window(), at(55, 24));      // nothing drawn: the window colour
    EXPECT_EQ(kBlue, at(80, 24));
    EXPECT_EQ(Window(), at(65, 2));       // beside the ellipse's curve
}

bool DecodeWmf(const Bytes& file, CRasterWMF& codec, long forceWidth = 0, long forceHeight = 0)
{
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return codec.Decode(&mem, forceWidth, forceHeight);
}

}   // namespace

TEST(WmfDecode, PlaceableMetafileAtScreenResolution)
{
    Bytes file = Drawing().Placeable(0, 0, 1440, 720, 1440);
    CRaster image;
    ASSERT_TRUE(DecodeBytes(file, image, ImageTypeWmf)) << image.GetLastError();
    ASSERT_EQ(96u, image.GetWidth());
    ASSERT_EQ(48u, image.GetHeight());
    EXPECT_EQ(24, image.GetBpp());        // from the 32-bit screen
    EXPECT_EQ((DWORD)ImageTypeWmf, image.info.dwImageType);
    ExpectDrawing(image, 1, 1);

    // A probe finds it too, and a box not at the origin maps the same way.
    CRaster probed;
    ASSERT_TRUE(DecodeBytes(Drawing().Placeable(-720, 100, 720, 820, 1440), probed, ImageTypeUnknown));
    EXPECT_EQ((DWORD)ImageTypeWmf, probed.info.dwImageType);
    EXPECT_EQ(96u, probed.GetWidth());
}

TEST(WmfDecode, EnhancedMetafileBoundsForcedSizesAndPalette)
{
    CRaster image;
    ASSERT_TRUE(DecodeBytes(EnhancedDrawing({0, 0, 96, 48}), image, ImageTypeWmf)) << image.GetLastError();
    ASSERT_EQ(96u, image.GetWidth());
    ASSERT_EQ(48u, image.GetHeight());
    ExpectDrawing(image, 1, 1);

    // Each forced side on its own; the picture is stretched to fill.
    CRasterWMF wide;
    ASSERT_TRUE(DecodeWmf(EnhancedDrawing({0, 0, 96, 48}), wide, 192, 0));
    EXPECT_EQ(192u, wide.GetWidth());
    EXPECT_EQ(48u, wide.GetHeight());
    ExpectDrawing(wide, 2, 1);
    CRasterWMF tall;
    ASSERT_TRUE(DecodeWmf(Drawing().Placeable(0, 0, 1440, 720, 1440), tall, 0, 96));
    EXPECT_EQ(96u, tall.GetWidth());
    ExpectDrawing(tall, 1, 2);

    CRasterWMF paletted;
    ASSERT_TRUE(DecodeWmf(EnhancedDrawing({0, 0, 96, 48}, {{10, 20, 30, 0}, {255, 0, 0, 0}}), paletted));
    ExpectDrawing(paletted, 1, 1);
}

TEST(WmfDecode, SizesAreLimitedTo4000)
{
    struct Case { long w, h, limitedW, limitedH; };
    const Case cases[] = {
        {5000, 2500, 4000, 2000}, {2500, 5000, 2000, 4000}, {8000, 6000, 4000, 3000},
        {1000, 9000, 444, 4000}, {300, 200, 300, 200}, {4000, 4000, 4000, 4000},
        {2000000000, 1000000000, 4000, 2000},
    };
    for (const Case& c : cases) {
        long w = c.w, h = c.h;
        CRasterWMF::LimitSize(w, h);
        EXPECT_EQ(c.limitedW, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.limitedH, h) << c.w << "x" << c.h;
    }
    CRasterWMF big;
    ASSERT_TRUE(DecodeWmf(EnhancedDrawing({0, 0, 5000, 2500}), big));
    EXPECT_EQ(4000u, big.GetWidth());
    EXPECT_EQ(2000u, big.GetHeight());
    CRasterWMF forced;
    ASSERT_TRUE(DecodeWmf(EnhancedDrawing({0, 0, 300, 200}), forced, 100, 0));
    EXPECT_EQ(100u, forced.GetWidth());
    EXPECT_EQ(200u, forced.GetHeight());
}

TEST(WmfDecode, WhatIsNeitherFormatIsCorrupted)
{
    Wmf w = Drawing();
    Bytes good = w.Placeable(0, 0, 1440, 720, 1440);
    Bytes wrongType = good;
    wrongType[22] = 3;
    Bytes tooLong = good;
    tooLong[22 + 6] = 0xFF;   // size in words beyond the file
    struct Case { const char* what; Bytes file; };
    const Case cases[] = {
        {"checksum", w.Placeable(0, 0, 1440, 720, 1440, 0x0100)},
        {"no units per inch", w.Placeable(0, 0, 1440, 720, 0)},
        {"2541 units per inch", w.Placeable(0, 0, 1440, 720, 2541)},
        {"metafile type 3", wrongType},
        {"metafile longer than the file", tooLong},
        {"placeable header only", Bytes(good.begin(), good.begin() + 22)},
        {"no placeable header", w.Bits()},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRaster image;
        EXPECT_FALSE(DecodeBytes(c.file, image, ImageTypeWmf));
        EXPECT_STREQ("corrupted WMF", image.GetLastError());
    }
    CRasterWMF::PlaceableHeader head;
    memcpy(&head, good.data(), sizeof(head));
    EXPECT_TRUE(CRasterWMF::CheckPlaceableHeader(head));
    head.inch = 2540;
    head.checksum ^= 1440 ^ 2540;
    EXPECT_TRUE(CRasterWMF::CheckPlaceableHeader(head));
}

TEST(WmfDecode, EmptyBoxesAreRefusedWithoutPlaying)
{
    // A box without area must not reach the extents loop, which would never end.
    struct Case { const char* what; Bytes file; };
    Wmf w = Drawing();
    const Case cases[] = {
        {"zero box", w.Placeable(0, 0, 0, 0, 1440)},
        {"zero width", w.Placeable(100, 0, 100, 720, 1440)},
        {"negative height", w.Placeable(0, 720, 1440, 0, 1440)},
        {"rounds to no pixel", w.Placeable(0, 0, 10, 720, 1440)},
        {"enhanced, zero width", EnhancedDrawing({5, 0, 5, 48})},
        {"enhanced, negative height", EnhancedDrawing({0, 48, 96, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRaster image;
        EXPECT_FALSE(DecodeBytes(c.file, image, ImageTypeWmf));
        EXPECT_STREQ("empty WMF", image.GetLastError());
    }
}

TEST(WmfDecode, EscapeCancelsBeforeAnyBitmap)
{
    for (const Bytes& file : {Drawing().Placeable(0, 0, 1440, 720, 1440), EnhancedDrawing({0, 0, 96, 48})}) {
        CRasterWMF codec;
        codec.info.nEscape = 1;
        EXPECT_FALSE(DecodeWmf(file, codec));
        EXPECT_STREQ("Cancelled", codec.GetLastError());
        EXPECT_FALSE(codec.IsValid());
    }
}

TEST(WmfDecode, DamagedRecordStreamKeepsWhatWasDrawn)
{
    Emf e;
    e.Rec(mfbuild::kEmrCreateBrush, {1, BS_SOLID, (int32_t)kRed, 0});
    e.Rec(mfbuild::kEmrSelectObject, {1});
    e.Rec(mfbuild::kEmrRectangle, {0, 0, 48, 48});
    e.Rec(mfbuild::kEmrPolygon, {0, 0, 0, 0, 0x40000000, 70, 10});   // far more points than held
    e.Rec(mfbuild::kEmrRectangle, {60, 0, 96, 48});
    CRasterWMF codec;
    ASSERT_TRUE(DecodeWmf(e.Bits({0, 0, 96, 48}), codec));
    EXPECT_EQ(kRed, At(codec, 24, 24));
    EXPECT_EQ(Window(), At(codec, 80, 24));
}

TEST(WmfEncode, NotSupported)
{
    CRaster image(4, 4, 24, 0);
    EXPECT_TRUE(EncodeBytes(image, ImageTypeWmf).empty());
    EXPECT_STREQ("Save WMF not supported", image.GetLastError());
    CRasterWMF codec;
    EXPECT_FALSE(codec.Encode(NULL));
    EXPECT_STREQ("", codec.GetLastError());
}

} // namespace wmf_test

