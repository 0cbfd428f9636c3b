// Geometric transforms: mirror, right-angle turns, crops, canvas enlargement, thumbnails.
#include <gtest/gtest.h>
#include "imagefixtures.h"

// A w x h image of the given depth whose every pixel differs from its neighbours, with a coloured
// palette, an alpha channel of distinct values, a selection and a few settings to follow.
static void Patterned(CRaster& image, long w, long h, WORD bpp)
{
    ASSERT_TRUE(image.Create((DWORD)w, (DWORD)h, bpp, ImageTypePng));
    for (DWORD i = 0; i < image.GetNumColors(); i++)
        image.SetPaletteColor((BYTE)i, Rgb((BYTE)(i * 37), (BYTE)(255 - i), (BYTE)(i * 11)));
    long colours = bpp == 24 ? 256 : (long)image.GetNumColors();
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) {
            if (bpp == 24)
                image.SetPixelColor(x, y, Rgb((BYTE)x, (BYTE)y, (BYTE)(x * 5 + y * 3)));
            else
                image.SetPixelIndex(x, y, (BYTE)((x * 3 + y * 5 + x * y) % colours));
        }
    image.CreateAlpha();
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++)
            image.SetPixelAlpha(x, y, (BYTE)(x + 17 * y));
    RECT r = {0, 0, 1, 1};
    image.SelectRect(r);
    image.SetXResolution(300);
    image.info.nTransIndex = 1;
}

// Pixel (x, y) of image as one number: the index of palette images, the colour of 24-bit ones.
static DWORD PixelValue(const CRaster& image, long x, long y)
{
    if (image.GetBpp() == 24) {
        RGBQUAD c = image.GetPixelColor(x, y, false);
        return (DWORD)c.rgbRed << 16 | (DWORD)c.rgbGreen << 8 | c.rgbBlue;
    }
    return image.GetPixelIndex(x, y);
}

// Every pixel and alpha value of 'after' is that of 'before' at the place 'from' gives.
template <class Map>
static void ExpectMapped(const CRaster& before, const CRaster& after, Map from)
{
    for (long y = 0; y < (long)after.GetHeight(); y++)
        for (long x = 0; x < (long)after.GetWidth(); x++) {
            long sx, sy;
            from(x, y, &sx, &sy);
            ASSERT_EQ(PixelValue(before, sx, sy), PixelValue(after, x, y)) << "at " << x << "," << y;
            ASSERT_EQ(before.GetPixelAlpha(sx, sy), after.GetPixelAlpha(x, y)) << "alpha at " << x << "," << y;
        }
}

static bool SamePixels(const CRaster& a, const CRaster& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return false;
    for (long y = 0; y < (long)a.GetHeight(); y++)
        for (long x = 0; x < (long)a.GetWidth(); x++)
            if (PixelValue(a, x, y) != PixelValue(b, x, y) || a.GetPixelAlpha(x, y) != b.GetPixelAlpha(x, y))
                return false;
    return true;
}

struct TurnCase { long w, h; WORD bpp; };
// 13 and 17 wide: 1- and 4-bit rows with padding bits and a part-filled last byte.
static const TurnCase kTurnCases[] = {
    {3, 2, 1}, {13, 5, 1}, {17, 9, 1}, {3, 2, 4}, {13, 5, 4}, {3, 2, 8}, {13, 5, 8}, {3, 2, 24}, {13, 5, 24},
};

TEST(RasterTransform, MirrorAndTurnsMapEveryPixelAndAlphaAtEveryDepth)
{
    for (const TurnCase& c : kTurnCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.bpp << " bits");
        CRaster source;
        Patterned(source, c.w, c.h, c.bpp);
        // Set padding bits and bytes: they must not leak into any result.
        if (c.bpp < 24)
            for (long y = 0; y < c.h; y++) {
                BYTE* row = source.GetBits((DWORD)y);
                long usedBits = c.w * c.bpp;
                for (long bit = usedBits; bit < (long)source.info.dwRowBytes * 8; bit++)
                    row[bit / 8] |= (BYTE)(0x80 >> (bit % 8));
            }
        long W = c.w, H = c.h;

        CRaster mirrored(source);
        ASSERT_TRUE(mirrored.Mirror());
        ExpectMapped(source, mirrored, [&](long x, long y, long* sx, long* sy) { *sx = W - 1 - x; *sy = y; });

        CRaster left(source), right(source), half(source);
        ASSERT_TRUE(left.RotateLeft());
        ASSERT_TRUE(right.RotateRight());
        ASSERT_TRUE(half.Rotate180());
        for (CRaster* turned : {&left, &right}) {
            EXPECT_EQ((DWORD)H, turned->GetWidth());
            EXPECT_EQ((DWORD)W, turned->GetHeight());
        }
        ExpectMapped(source, left, [&](long x, long y, long* sx, long* sy) { *sx = y; *sy = H - 1 - x; });
        ExpectMapped(source, right, [&](long x, long y, long* sx, long* sy) { *sx = W - 1 - y; *sy = x; });
        ExpectMapped(source, half, [&](long x, long y, long* sx, long* sy) { *sx = W - 1 - x; *sy = H - 1 - y; });

        for (CRaster* result : {&mirrored, &left, &right, &half}) {
            EXPECT_EQ(c.bpp, result->GetBpp());
            EXPECT_EQ((DWORD)ImageTypePng, result->info.dwImageType);
            EXPECT_EQ(300, result->info.nXDpi);
            EXPECT_EQ(1, result->info.nTransIndex);
            EXPECT_EQ(0, memcmp(source.GetPalette(), result->GetPalette(), source.GetPaletteSize()));
            EXPECT_EQ(nullptr, result->pSelection);
        }
        // A 1-bit turn leaves the padding of its own rows clear.
        if (c.bpp == 1) {
            for (long y = 0; y < (long)left.GetHeight(); y++)
                for (long bit = H; bit < (long)left.info.dwRowBytes * 8; bit++)
                    ASSERT_EQ(0, left.GetBits((DWORD)y)[bit / 8] & (0x80 >> (bit % 8)));
        }
    }
}

TEST(RasterTransform, TurnsAndMirrorUndoThemselves)
{
    for (const TurnCase& c : kTurnCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.bpp << " bits");
        CRaster source;
        Patterned(source, c.w, c.h, c.bpp);
        CRaster image(source);
        ASSERT_TRUE(image.Mirror());
        ASSERT_TRUE(image.Mirror());
        EXPECT_TRUE(SamePixels(source, image));
        ASSERT_TRUE(image.Rotate180());
        ASSERT_TRUE(image.Rotate180());
        EXPECT_TRUE(SamePixels(source, image));
        ASSERT_TRUE(image.RotateLeft());
        ASSERT_TRUE(image.RotateRight());
        EXPECT_TRUE(SamePixels(source, image));
    }
}

TEST(RasterTransform, QuarterTurnOfThreeByTwoByHand)
{
    // Indices, bottom row first: 1 2 3 / 4 5 6 (row 1 on top).
    CRaster image(3, 2, 8, 0);
    for (long i = 0; i < 6; i++)
        image.SetPixelIndex(i % 3, i / 3, (BYTE)(i + 1));
    CRaster left, right;
    ASSERT_TRUE(image.RotateLeft(&left));
    ASSERT_TRUE(image.RotateRight(&right));
    // Counter-clockwise on screen: the top row 4 5 6 becomes the left column, read from the bottom.
    const BYTE kLeft[3][2] = {{4, 1}, {5, 2}, {6, 3}};
    const BYTE kRight[3][2] = {{3, 6}, {2, 5}, {1, 4}};
    for (long y = 0; y < 3; y++)
        for (long x = 0; x < 2; x++) {
            EXPECT_EQ(kLeft[y][x], left.GetPixelIndex(x, y)) << x << "," << y;
            EXPECT_EQ(kRight[y][x], right.GetPixelIndex(x, y)) << x << "," << y;
        }
    // With a destination the image itself is untouched.
    EXPECT_EQ(3u, image.GetWidth());
    EXPECT_EQ(4, image.GetPixelIndex(0, 1));
}

TEST(RasterTransform, EmptyImagesAreRefused)
{
    CRaster empty, dest(2, 2, 8, 0);
    EXPECT_FALSE(empty.Mirror());
    EXPECT_FALSE(empty.RotateLeft());
    EXPECT_FALSE(empty.RotateRight(&dest));
    EXPECT_FALSE(empty.Rotate180());
    EXPECT_TRUE(dest.IsValid());
    EXPECT_EQ(2u, dest.GetWidth());
}
