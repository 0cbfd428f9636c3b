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
            if (c.bpp < 24) {
                EXPECT_EQ(0, memcmp(source.GetPalette(), result->GetPalette(), source.GetPaletteSize()));
            }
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

static const WORD kDepths[] = {1, 4, 8, 24};

TEST(RasterTransform, CropCountsRowsFromTheTopAndStartsAFreshInformationBlock)
{
    for (WORD bpp : kDepths) {
        SCOPED_TRACE(testing::Message() << bpp << " bits");
        CRaster source;
        Patterned(source, 100, 50, bpp);
        source.info.rgbTransColor = Rgb(1, 2, 3);
        source.info.nQuality = 40;

        // Columns 10..19 of the five top rows (45..49 from the bottom); a 4-bit crop starting at an
        // odd column splits bytes.
        CRaster image(source), odd(source);
        ASSERT_TRUE(image.Crop(10, 0, 20, 5));
        ASSERT_EQ(10u, image.GetWidth());
        ASSERT_EQ(5u, image.GetHeight());
        ExpectMapped(source, image, [](long x, long y, long* sx, long* sy) { *sx = x + 10; *sy = y + 45; });
        ASSERT_TRUE(odd.Crop(3, 7, 12, 9));
        ExpectMapped(source, odd, [](long x, long y, long* sx, long* sy) { *sx = x + 3; *sy = y + 41; });

        EXPECT_EQ(bpp, image.GetBpp());
        EXPECT_EQ((DWORD)ImageTypePng, image.info.dwImageType);
        EXPECT_EQ(nullptr, image.pSelection);
        EXPECT_EQ(96, image.info.nXDpi);
        EXPECT_EQ(90, image.info.nQuality);
        EXPECT_EQ(1, image.info.nTransIndex);
        EXPECT_TRUE(SameRgb(Rgb(1, 2, 3), image.info.rgbTransColor));
        if (bpp < 24) {
            EXPECT_EQ(0, memcmp(source.GetPalette(), image.GetPalette(), source.GetPaletteSize()));
        }
    }
}

TEST(RasterTransform, CropRectangleIsClampedAndMayComeInAnyCornerOrder)
{
    CRaster source;
    Patterned(source, 30, 20, 24);
    struct CropCase { long left, top, right, bottom; long x0, y0, w, h; };
    const CropCase cases[] = {
        {0, 0, 30, 20, 0, 0, 30, 20},          // whole image
        {-5, -5, 1000, 1000, 0, 0, 30, 20},    // beyond every edge
        {20, 15, 8, 2, 8, 5, 12, 13},          // both pairs reversed
        {8, 2, 20, 15, 8, 5, 12, 13},          // the same rectangle in order
        {25, 12, 99, 99, 25, 0, 5, 8},         // clamped on the right and bottom
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        CRaster image(source);
        ASSERT_TRUE(image.Crop(c.left, c.top, c.right, c.bottom));
        ASSERT_EQ((DWORD)c.w, image.GetWidth());
        ASSERT_EQ((DWORD)c.h, image.GetHeight());
        ExpectMapped(source, image, [&](long x, long y, long* sx, long* sy) { *sx = x + c.x0; *sy = y + c.y0; });
    }

    CRaster image(source);
    EXPECT_FALSE(image.Crop(5, 0, 5, 10));
    EXPECT_FALSE(image.Crop(0, 7, 10, 7));
    EXPECT_FALSE(image.Crop(40, 0, 50, 10));   // both columns clamp to the right edge
    EXPECT_TRUE(SamePixels(source, image));
    EXPECT_NE(nullptr, image.pSelection);

    // The RECT form, into a destination.
    CRaster dest;
    RECT r = {2, 3, 6, 5};
    ASSERT_TRUE(image.Crop(r, &dest));
    EXPECT_TRUE(SamePixels(source, image));
    ASSERT_EQ(4u, dest.GetWidth());
    ASSERT_EQ(2u, dest.GetHeight());
    ExpectMapped(source, dest, [](long x, long y, long* sx, long* sy) { *sx = x + 2; *sy = y + 15; });

    CRaster empty;
    EXPECT_FALSE(empty.Crop(0, 0, 1, 1));
}

TEST(RasterTransform, CropRotatedRect)
{
    // Red counts rows from the top, green columns from the left.
    CRaster source(60, 60, 24, 0);
    for (long y = 0; y < 60; y++)
        for (long x = 0; x < 60; x++)
            source.SetPixelColor(x, y, Rgb((BYTE)(59 - y), (BYTE)x, 0));

    // Below the angle threshold: the plain crop.
    CRaster plain(source), nearlyFlat(source);
    ASSERT_TRUE(plain.Crop(10, 5, 30, 17));
    ASSERT_TRUE(nearlyFlat.CropRotatedRect(10, 5, 20, 12, 0.0001f));
    EXPECT_TRUE(SamePixels(plain, nearlyFlat));

    // A quarter turn: the rectangle's width runs down the picture from its corner and its height to
    // the left. The result is straightened: red grows to the right, green grows upwards.
    CRaster turned;
    ASSERT_TRUE(source.CropRotatedRect(40, 10, 20, 12, 1.5707964f, &turned));
    ASSERT_EQ(20u, turned.GetWidth());
    ASSERT_EQ(12u, turned.GetHeight());
    for (long y = 1; y < 11; y++)
        for (long x = 1; x < 19; x++) {
            RGBQUAD here = turned.GetPixelColor(x, y), right = turned.GetPixelColor(x + 1, y);
            RGBQUAD up = turned.GetPixelColor(x, y + 1);
            ASSERT_EQ(here.rgbRed + 1, right.rgbRed) << x << "," << y;
            ASSERT_EQ(here.rgbRed, up.rgbRed) << x << "," << y;
            ASSERT_EQ(here.rgbGreen + 1, up.rgbGreen) << x << "," << y;
            ASSERT_EQ(here.rgbGreen, right.rgbGreen) << x << "," << y;
        }
    // The rows run from the corner's row downwards, the columns from its column leftwards.
    EXPECT_NEAR(10, turned.GetPixelColor(1, 1).rgbRed, 2);
    EXPECT_NEAR(40 - 12, turned.GetPixelColor(1, 1).rgbGreen, 2);

    // A small angle keeps the requested size.
    CRaster tilted(source);
    ASSERT_TRUE(tilted.CropRotatedRect(20, 10, 30, 20, 0.1f));
    EXPECT_EQ(30u, tilted.GetWidth());
    EXPECT_EQ(20u, tilted.GetHeight());

    // A rectangle reaching outside is refused.
    CRaster image(source);
    EXPECT_FALSE(image.CropRotatedRect(5, 10, 20, 12, 1.5707964f));   // reaches left of column 0
    EXPECT_FALSE(image.CropRotatedRect(40, 50, 20, 12, 0.1f));        // reaches below the last row
    EXPECT_TRUE(SamePixels(source, image));
}

// The picture of source sits in image with its bottom-left pixel at (left, bottom); every other
// pixel shows the canvas (a colour, or for palette images index 1).
static void ExpectOnCanvas(const CRaster& source, const CRaster& image, long left, long bottom, RGBQUAD canvas)
{
    long w = (long)source.GetWidth(), h = (long)source.GetHeight();
    for (long y = 0; y < (long)image.GetHeight(); y++)
        for (long x = 0; x < (long)image.GetWidth(); x++) {
            if (x >= left && x < left + w && y >= bottom && y < bottom + h)
                ASSERT_EQ(PixelValue(source, x - left, y - bottom), PixelValue(image, x, y)) << x << "," << y;
            else if (image.GetBpp() == 24)
                ASSERT_TRUE(SameRgb(canvas, image.GetPixelColor(x, y))) << x << "," << y;
            else
                ASSERT_EQ(1, image.GetPixelIndex(x, y)) << x << "," << y;
        }
}

TEST(RasterTransform, ExpandPlacesThePictureOnTheCanvas)
{
    RGBQUAD canvas = Rgb(200, 10, 10);
    for (WORD bpp : kDepths) {
        SCOPED_TRACE(testing::Message() << bpp << " bits");
        CRaster source;
        Patterned(source, 7, 4, bpp);
        source.info.rgbTransColor = Rgb(1, 2, 3);
        if (bpp < 24)
            source.SetPaletteColor(1, canvas);

        // Two canvas columns on the left, three canvas rows below the picture.
        CRaster image(source);
        ASSERT_TRUE(image.Expand(2, 0, 0, 3, canvas));
        ASSERT_EQ(9u, image.GetWidth());
        ASSERT_EQ(7u, image.GetHeight());
        ExpectOnCanvas(source, image, 2, 3, canvas);
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(nullptr, image.pSelection);
        EXPECT_EQ(96, image.info.nXDpi);
        EXPECT_EQ(1, image.info.nTransIndex);
        EXPECT_TRUE(SameRgb(Rgb(1, 2, 3), image.info.rgbTransColor));

        // The odd pixel of a centred enlargement goes to the right and bottom margins.
        CRaster centred;
        ASSERT_TRUE(source.ExpandCentered(8, 7, canvas, &centred));
        ASSERT_EQ(8u, centred.GetWidth());
        ASSERT_EQ(7u, centred.GetHeight());
        ExpectOnCanvas(source, centred, 0, 2, canvas);
        EXPECT_EQ(7u, source.GetWidth());

        EXPECT_FALSE(image.Expand(-1, 0, 0, 0, canvas));
        EXPECT_FALSE(source.ExpandCentered(6, 9, canvas));
        EXPECT_EQ(7u, source.GetWidth());
    }
    CRaster empty;
    EXPECT_FALSE(empty.Expand(0, 0, 0, 0, canvas));
    EXPECT_FALSE(empty.ExpandCentered(1, 1, canvas));
}

TEST(RasterTransform, ThumbnailFitsThePictureAndCentresIt)
{
    RGBQUAD canvas = Rgb(0, 0, 255), colour = Rgb(30, 60, 90);
    CRaster wide(200, 100, 24, 0);
    for (long y = 0; y < 100; y++)
        for (long x = 0; x < 200; x++)
            wide.SetPixelColor(x, y, colour);
    CRaster small;
    small.Create(25, 50, 24, 0);   // already fits: only centred
    for (long y = 0; y < 50; y++)
        for (long x = 0; x < 25; x++)
            small.SetPixelColor(x, y, colour);
    CRaster strip(1000, 1, 24, 0);   // shrinks to less than a row: kept at one row
    for (long x = 0; x < 1000; x++)
        strip.SetPixelColor(x, 0, colour);

    struct ThumbCase { CRaster* image; long w, h; long left, bottom, pw, ph; };
    const ThumbCase cases[] = {
        {&wide, 50, 50, 0, 13, 50, 25},   // 13 canvas rows below, 12 above
        {&small, 50, 50, 12, 0, 25, 50},
        {&strip, 10, 10, 0, 5, 10, 1},
    };
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image->GetWidth() << "x" << c.image->GetHeight());
        CRaster thumb;
        ASSERT_TRUE(c.image->Thumbnail(c.w, c.h, canvas, &thumb));
        ASSERT_EQ((DWORD)c.w, thumb.GetWidth());
        ASSERT_EQ((DWORD)c.h, thumb.GetHeight());
        for (long y = 0; y < c.h; y++)
            for (long x = 0; x < c.w; x++) {
                bool picture = x >= c.left && x < c.left + c.pw && y >= c.bottom && y < c.bottom + c.ph;
                ASSERT_TRUE(SameRgb(picture ? colour : canvas, thumb.GetPixelColor(x, y))) << x << "," << y;
            }
    }
    EXPECT_EQ(200u, wide.GetWidth());
    EXPECT_FALSE(wide.Thumbnail(0, 10, canvas));
    CRaster empty;
    EXPECT_FALSE(empty.Thumbnail(10, 10, canvas));
}
