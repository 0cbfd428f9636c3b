// Geometric transforms: mirror, right-angle turns, crops, canvas enlargement, thumbnails.
#include <gtest/gtest.h>
#include <math.h>
#include <algorithm>
#include "imagefixtures.h"

namespace transform_test {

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

static bool SamePixelValues(const CRaster& a, const CRaster& b)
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
        EXPECT_TRUE(SamePixelValues(source, image));
        ASSERT_TRUE(image.Rotate180());
        ASSERT_TRUE(image.Rotate180());
        EXPECT_TRUE(SamePixelValues(source, image));
        ASSERT_TRUE(image.RotateLeft());
        ASSERT_TRUE(image.RotateRight());
        EXPECT_TRUE(SamePixelValues(source, image));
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
    EXPECT_TRUE(SamePixelValues(source, image));
    EXPECT_NE(nullptr, image.pSelection);

    // The RECT form, into a destination.
    CRaster dest;
    RECT r = {2, 3, 6, 5};
    ASSERT_TRUE(image.Crop(r, &dest));
    EXPECT_TRUE(SamePixelValues(source, image));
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
    EXPECT_TRUE(SamePixelValues(plain, nearlyFlat));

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
    EXPECT_TRUE(SamePixelValues(source, image));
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

// A 24-bit w x h image filled with one colour whose row padding holds other bytes, so that a read
// past a row's end shows.
static void Uniform(CRaster& image, long w, long h, RGBQUAD colour, WORD bpp = 24)
{
    ASSERT_TRUE(image.Create((DWORD)w, (DWORD)h, bpp, 0));
    memset(image.info.pBits, 0xEE, image.header.biSizeImage);
    if (bpp < 24) {
        image.SetPaletteColor(0, colour);
        image.SetPaletteColor(1, Rgb(0xEE, 0xEE, 0xEE));
    }
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++)
            if (bpp < 24)
                image.SetPixelIndex(x, y, 0);
            else
                image.SetPixelColor(x, y, colour);
}

// A 24-bit image from rows of red values, bottom row first; green and blue are 0.
static void RedRows(CRaster& image, long w, long h, const int* reds)
{
    ASSERT_TRUE(image.Create((DWORD)w, (DWORD)h, 24, 0));
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++)
            image.SetPixelColor(x, y, Rgb((BYTE)reds[y * w + x], 0, 0));
}

static void ExpectRedRows(const CRaster& image, long w, long h, const int* reds)
{
    ASSERT_EQ((DWORD)w, image.GetWidth());
    ASSERT_EQ((DWORD)h, image.GetHeight());
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++)
            EXPECT_EQ(reds[y * w + x], image.GetPixelColor(x, y).rgbRed) << x << "," << y;
}

TEST(RasterResample, SameSizeCopiesIntoTheDestinationOnly)
{
    CRaster source;
    Patterned(source, 5, 4, 8);
    CRaster image(source), dest(2, 2, 24, 0);
    ASSERT_TRUE(image.Resample(5, 4, 2, &dest));
    EXPECT_TRUE(SamePixelValues(source, dest));
    EXPECT_NE(nullptr, dest.pSelection);
    EXPECT_EQ(300, dest.info.nXDpi);
    ASSERT_TRUE(image.Resample(5, 4, 0));
    EXPECT_TRUE(SamePixelValues(source, image));
    EXPECT_NE(nullptr, image.pSelection);

    EXPECT_FALSE(image.Resample(0, 4, 0));
    EXPECT_FALSE(image.Resample(5, 0, 1, &dest));
    EXPECT_EQ(5u, dest.GetWidth());
    CRaster empty;
    EXPECT_FALSE(empty.Resample(2, 2, 0));
}

TEST(RasterResample, AreaAveragingOfTrueColourReductions)
{
    // 4 x 4 to 2 x 2: each output pixel is its 2 x 2 block's mean, truncated.
    const int four[16] = {10, 11, 50, 50, 12, 14, 51, 52, 0, 0, 255, 255, 0, 1, 255, 254};
    const int fourHalved[4] = {11, 50, 0, 254};
    CRaster image;
    RedRows(image, 4, 4, four);
    image.CreateAlpha();
    for (long i = 0; i < 16; i++)
        image.SetPixelAlpha(i % 4, i / 4, (BYTE)(i * 10));
    RECT r = {0, 0, 2, 2};
    image.SelectRect(r);
    image.SetXResolution(200);
    ASSERT_TRUE(image.Resample(2, 2, 0));
    ExpectRedRows(image, 2, 2, fourHalved);
    // Alpha by nearest pixel, the information block kept, the selection gone.
    EXPECT_EQ(0, image.GetPixelAlpha(0, 0));
    EXPECT_EQ(20, image.GetPixelAlpha(1, 0));
    EXPECT_EQ(100, image.GetPixelAlpha(1, 1));
    EXPECT_EQ(200, image.info.nXDpi);
    EXPECT_EQ(nullptr, image.pSelection);

    // 3 x 3 to 2 x 2: a pixel straddling two outputs gives half of itself to each, weights
    // 1, 1/2, 1/2, 1/4 over an area of 2.25.
    const int three[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    const int threeReduced[4] = {23, 36, 63, 76};
    RedRows(image, 3, 3, three);
    ASSERT_TRUE(image.Resample(2, 2, 0));
    ExpectRedRows(image, 2, 2, threeReduced);

    // Uniform pictures keep their colour; where the ratio is not a whole number of thousandths the
    // truncated weights may lose one level.
    struct Size { long w, h, nx, ny; int loss; };
    const Size sizes[] = {{5, 3, 1, 1, 0}, {5, 5, 2, 2, 0}, {12, 6, 3, 4, 0}, {8, 6, 5, 4, 1}, {7, 3, 3, 2, 1}, {100, 37, 9, 5, 1}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " to " << s.nx << "x" << s.ny);
        CRaster uniform;
        Uniform(uniform, s.w, s.h, Rgb(255, 128, 3));
        ASSERT_TRUE(uniform.Resample(s.nx, s.ny, 0));
        for (long y = 0; y < s.ny; y++)
            for (long x = 0; x < s.nx; x++) {
                RGBQUAD c = uniform.GetPixelColor(x, y);
                ASSERT_TRUE(c.rgbRed <= 255 && c.rgbRed >= 255 - s.loss) << RgbText(c) << " at " << x << "," << y;
                ASSERT_TRUE(c.rgbGreen <= 128 && c.rgbGreen >= 128 - s.loss) << RgbText(c) << " at " << x << "," << y;
                ASSERT_TRUE(c.rgbBlue <= 3 && c.rgbBlue >= 3 - s.loss) << RgbText(c) << " at " << x << "," << y;
            }
    }
}

TEST(RasterResample, PaletteHalvingAndEnlargements)
{
    // An 8-bit image halved in the default mode is sampled, not averaged: the even pixels, as
    // nearest palette entries.
    CRaster grey(4, 4, 8, 0);
    grey.SetGrayPalette();
    for (long i = 0; i < 16; i++)
        grey.SetPixelIndex(i % 4, i / 4, (BYTE)(i * 16));
    ASSERT_TRUE(grey.Resample(2, 2, 0));
    ASSERT_EQ(8, grey.GetBpp());
    EXPECT_EQ(0, grey.GetPixelIndex(0, 0));
    EXPECT_EQ(32, grey.GetPixelIndex(1, 0));
    EXPECT_EQ(128, grey.GetPixelIndex(0, 1));
    EXPECT_EQ(160, grey.GetPixelIndex(1, 1));

    // 2 x 2 to 4 x 4: bilinear halfway pixels mix their neighbours, the last column and row repeat;
    // the nearest pixel doubles each pixel.
    const int two[4] = {0, 100, 200, 50};
    struct EnlargeCase { int mode; int red[16]; };
    const EnlargeCase cases[] = {
        {0, {0, 50, 100, 100, 100, 87, 75, 75, 200, 125, 50, 50, 200, 125, 50, 50}},
        {1, {0, 0, 100, 100, 0, 0, 100, 100, 200, 200, 50, 50, 200, 200, 50, 50}},
    };
    for (const EnlargeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CRaster image;
        RedRows(image, 2, 2, two);
        ASSERT_TRUE(image.Resample(4, 4, c.mode));
        ExpectRedRows(image, 4, 4, c.red);
    }
}

TEST(RasterResample, NearestPixelAndCubicBSpline)
{

    // Nearest pixel on a palette image: the nearest entry of the sampled colour.
    CRaster palette(3, 1, 4, 0);
    palette.SetPaletteColor(2, Rgb(9, 9, 9));
    palette.SetPaletteColor(5, Rgb(9, 9, 9));
    palette.SetPixelIndex(0, 0, 5);
    ASSERT_TRUE(palette.Resample(1, 2, 1));
    EXPECT_EQ(2, palette.GetPixelIndex(0, 0));
    EXPECT_EQ(2, palette.GetPixelIndex(0, 1));

    EXPECT_FLOAT_EQ(0.6666667f, CRaster::BSplineWeight(0));
    EXPECT_FLOAT_EQ(0.16666667f, CRaster::BSplineWeight(1));
    EXPECT_FLOAT_EQ(0.16666667f, CRaster::BSplineWeight(-1));
    EXPECT_FLOAT_EQ(0.0f, CRaster::BSplineWeight(2));
    for (float a : {0.0f, 0.3f, 0.5f, 0.99f})
        EXPECT_NEAR(1.0, CRaster::BSplineWeight(a + 1) + CRaster::BSplineWeight(a) + CRaster::BSplineWeight(a - 1) +
                             CRaster::BSplineWeight(a - 2), 1e-6) << a;

    // 4 x 1 to 2 x 1: output x = 0 sits half a pixel left of the first pixel, weights 1/48, 23/48,
    // 23/48, 1/48 over columns clamped to 0, 0, 0, 1; output 1 over columns 0 to 3.
    const int row[4] = {0, 120, 60, 240};
    const int cubic[2] = {2, 91};
    CRaster image;
    RedRows(image, 4, 1, row);
    ASSERT_TRUE(image.Resample(2, 1, 2));
    ExpectRedRows(image, 2, 1, cubic);
}

TEST(RasterResample, EveryModeReadsInsideTheSource)
{
    struct Size { long w, h, nx, ny; };
    const Size sizes[] = {{1, 1, 5, 3}, {3, 1, 1, 4}, {7, 5, 3, 2}, {5, 7, 13, 2}, {6, 6, 6, 11}};
    for (WORD bpp : {(WORD)8, (WORD)24})
        for (int mode = 0; mode <= 2; mode++)
            for (const Size& s : sizes) {
                SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " to " << s.nx << "x" << s.ny << " mode " << mode
                                                << " at " << bpp << " bits");
                CRaster image;
                Uniform(image, s.w, s.h, Rgb(60, 120, 240), bpp);
                ASSERT_TRUE(image.Resample(s.nx, s.ny, mode));
                for (long y = 0; y < s.ny; y++)
                    for (long x = 0; x < s.nx; x++) {
                        RGBQUAD c = image.GetPixelColor(x, y);
                        // The cubic weights sum to 1 only within single precision.
                        ASSERT_NEAR(60, c.rgbRed, 1) << x << "," << y;
                        ASSERT_NEAR(120, c.rgbGreen, 1) << x << "," << y;
                        ASSERT_NEAR(240, c.rgbBlue, 1) << x << "," << y;
                    }
            }
}

// A picture of noise with saturated patches (and an alpha ramp) reduced by the area filter: the
// hash of the result's rows, padding included, and of its alpha; with bProgress also the progress
// the run leaves (from 7), and with bStop the run is stopped before its first row.
static uint32_t ReducedHash(long w, long h, long nx, long ny, bool bAlpha, bool bProgress = false, bool bStop = false)
{
    CRaster image;
    if (!image.Create((DWORD)w, (DWORD)h, 24, ImageTypeBmp)) {
        ADD_FAILURE() << "no picture";
        return 0;
    }
    uint32_t seed = (uint32_t)(w * 7919 + h);
    for (long y = 0; y < h; y++) {
        BYTE* p = image.info.pBits + (size_t)y * image.info.dwRowBytes;
        for (long i = 0; i < 3 * w; i++) {
            seed = seed * 1103515245u + 12345u;
            p[i] = ((i / 3 + y) % 11 < 3) ? (BYTE)(255 - (seed >> 30)) : (BYTE)(seed >> 16);
        }
    }
    if (bAlpha) {
        image.CreateAlpha();
        for (long i = 0; i < w * h; i++)
            image.pAlpha[i] = (BYTE)(i * 13);
    }
    if (bProgress) {
        image.info.nEscape = bStop ? 1 : 0;
        image.info.nProgress = 7;
    }
    CRaster smaller;
    if (!image.Resample(nx, ny, 0, &smaller) || smaller.GetWidth() != (DWORD)nx || smaller.GetHeight() != (DWORD)ny) {
        ADD_FAILURE() << "not resampled to " << nx << "x" << ny;
        return 0;
    }
    uint32_t hash = 2166136261u;
    auto add = [&hash](const BYTE* p, size_t n) {
        for (size_t i = 0; i < n; i++)
            hash = (hash ^ p[i]) * 16777619u;
    };
    add(smaller.info.pBits, (size_t)smaller.info.dwRowBytes * ny);
    if (bAlpha)
        add(smaller.pAlpha, (size_t)nx * ny);
    if (bProgress)
        hash = (hash ^ (uint32_t)image.info.nProgress) * 16777619u;
    return hash;
}

// The area filter's results for reductions by exactly one half, and a few near it, taken from the
// general filter over noise with saturated patches; a shortcut for the halving must give them
// unchanged, row padding and alpha included.
TEST(RasterResample, HalvingGivesTheAreaFilterPixels)
{
    struct Case { long w, h, nx, ny; bool alpha; uint32_t hash; };
    const Case cases[] = {
        {2, 2, 1, 1, false, 0x2306dea9}, {4, 2, 2, 1, false, 0x1d9c9616}, {2, 6, 1, 3, true, 0x54f91b50}, {6, 4, 3, 2, false, 0x42adaff9},
        {10, 10, 5, 5, true, 0x7cb40c43}, {14, 8, 7, 4, false, 0xaa55283a}, {18, 22, 9, 11, false, 0x910e1151}, {30, 2, 15, 1, true, 0x78eb440d},
        {64, 48, 32, 24, false, 0x46508090}, {126, 34, 63, 17, false, 0x53602c46}, {250, 62, 125, 31, true, 0x8815a618},
        {802, 602, 401, 301, false, 0x4d68bb81},
        // Not halvings: an odd side, one side only halved.
        {7, 6, 3, 3, false, 0xfa051fcf}, {8, 7, 4, 3, false, 0x2f49e830}, {8, 6, 4, 6, false, 0x488e2a91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.nx << "x" << c.ny << (c.alpha ? " with alpha" : ""));
        uint32_t hash = ReducedHash(c.w, c.h, c.nx, c.ny, c.alpha);
        EXPECT_EQ(c.hash, hash) << std::hex << "0x" << hash;
    }
}

// The same for reductions by exactly one quarter, taken from the general filter before the
// quartering had a way of its own; also a run stopped before its first row.
TEST(RasterResample, QuarteringGivesTheAreaFilterPixels)
{
    struct Case { long w, h, nx, ny; bool alpha, stop; uint32_t hash; };
    const Case cases[] = {
        {4, 4, 1, 1, false, false, 0x426d64a0}, {8, 4, 2, 1, true, false, 0x6d836b54}, {12, 16, 3, 4, false, false, 0x7febd194},
        {36, 20, 9, 5, true, false, 0x6e12466f}, {64, 48, 16, 12, false, false, 0x20c36e3f}, {124, 36, 31, 9, false, false, 0x6b2b8bcc},
        {1000, 8, 250, 2, false, false, 0xb93db5a7}, {804, 604, 201, 151, false, false, 0x7ab5e5df}, {84, 60, 21, 15, false, true, 0x2b791166},
        // Not quarterings: a side one short or one over, one side only quartered.
        {15, 16, 3, 4, false, false, 0x47247d37}, {17, 16, 4, 4, false, false, 0xa7f453dc}, {16, 16, 4, 8, false, false, 0xacd834ec}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.nx << "x" << c.ny << (c.alpha ? " with alpha" : "")
                                        << (c.stop ? " stopped" : ""));
        uint32_t hash = ReducedHash(c.w, c.h, c.nx, c.ny, c.alpha, true, c.stop);
        EXPECT_EQ(c.hash, hash) << std::hex << "0x" << hash;
    }
}

TEST(RasterRotate, NoTurnShiftsByOnePixelAndAddsAnOutsideBorder)
{
    for (WORD bpp : {(WORD)8, (WORD)24}) {
        SCOPED_TRACE(testing::Message() << bpp << " bits");
        CRaster source;
        Patterned(source, 6, 4, bpp);
        source.info.nTransIndex = -1;   // outside: pixel (0, 0)
        CRaster turned;
        ASSERT_TRUE(source.Rotate(0, &turned));
        ASSERT_EQ(8u, turned.GetWidth());
        ASSERT_EQ(6u, turned.GetHeight());
        // Output 0 and 1 both sample source 0 (-0.5 and 0.5 truncate to 0); the last column and row
        // fall outside.
        ExpectMapped(source, turned, [](long x, long y, long* sx, long* sy) {
            *sx = x == 0 ? 0 : x - 1;
            *sy = y == 0 ? 0 : y - 1;
            if (*sx >= 6 || *sy >= 4)
                *sx = *sy = -1;
        });
        EXPECT_EQ(PixelValue(source, 0, 0), PixelValue(turned, 7, 2));
        EXPECT_EQ(0, turned.GetPixelAlpha(7, 2));
        EXPECT_EQ(300, turned.info.nXDpi);
        EXPECT_EQ(nullptr, turned.pSelection);
    }
}

TEST(RasterRotate, RightAnglesMoveWholePixels)
{
    // Each result of a 5 x 3 image holds the exact right-angle turn at an offset; around it a
    // duplicated column and row (the half-pixel truncation) and the outside value. The sizes differ
    // as the single-precision angle leaves the turned corners a hair to one side.
    struct TurnAngle { float angle; long w, h, dx, dy; bool (CRaster::*exact)(CRaster*); };
    const TurnAngle angles[] = {
        {90, 5, 7, 2, 0, &CRaster::RotateRight},
        {-90, 6, 7, 1, 2, &CRaster::RotateLeft},
        {270, 5, 6, 0, 1, &CRaster::RotateLeft},
        {180, 7, 5, 0, 0, &CRaster::Rotate180},
    };
    for (WORD bpp : kDepths)
        for (const TurnAngle& a : angles) {
            SCOPED_TRACE(testing::Message() << a.angle << " degrees at " << bpp << " bits");
            CRaster source;
            Patterned(source, 5, 3, bpp);
            source.info.rgbTransColor = Rgb(1, 2, 3);
            CRaster turned, exact;
            ASSERT_TRUE(source.Rotate(a.angle, &turned));
            ASSERT_TRUE((source.*a.exact)(&exact));
            ASSERT_EQ((DWORD)a.w, turned.GetWidth());
            ASSERT_EQ((DWORD)a.h, turned.GetHeight());
            for (long y = 0; y < (long)exact.GetHeight(); y++)
                for (long x = 0; x < (long)exact.GetWidth(); x++) {
                    ASSERT_EQ(PixelValue(exact, x, y), PixelValue(turned, x + a.dx, y + a.dy)) << x << "," << y;
                    ASSERT_EQ(exact.GetPixelAlpha(x, y), turned.GetPixelAlpha(x + a.dx, y + a.dy)) << x << "," << y;
                }
            // Some corner of the border lies outside the source: the transparent index or colour.
            long w = (long)turned.GetWidth() - 1, h = (long)turned.GetHeight() - 1;
            int outside = 0;
            for (long k = 0; k < 4; k++) {
                long x = k & 1 ? w : 0, y = k & 2 ? h : 0;
                DWORD expected = bpp == 24 ? 0x010203 : 1;
                outside += PixelValue(turned, x, y) == expected && turned.GetPixelAlpha(x, y) == 0;
            }
            EXPECT_GE(outside, 1);
        }
}

// Every pixel of a free rotation comes from the source position the formula names, at every
// depth and at angles whose positions fall on both sides of whole numbers: the row loop's
// per-column products must give the very same positions.
TEST(RasterRotate, EveryPixelFromItsFormulaPosition)
{
    for (WORD bpp : kDepths)
        for (float angle : {1.0f, 30.0f, -45.0f, 137.5f, 200.0f}) {
            SCOPED_TRACE(testing::Message() << angle << " degrees at " << bpp << " bits");
            CRaster source;
            Patterned(source, 23, 17, bpp);
            source.info.rgbTransColor = Rgb(1, 2, 3);
            CRaster turned;
            ASSERT_TRUE(source.Rotate(angle, &turned));
            double a = (double)((-angle) * acosf(0.0f) / 90.0f), c = cos(a), s = sin(a);
            long x0 = 0, y0 = 0;
            const long cx[3] = {23, 0, 22}, cy[3] = {0, 17, 17};
            for (int k = 0; k < 3; k++) {
                x0 = std::min(x0, (long)floor(cx[k] * c - cy[k] * s));
                y0 = std::min(y0, (long)floor(cx[k] * s + cy[k] * c));
            }
            for (long j = 0; j < (long)turned.GetHeight(); j++)
                for (long i = 0; i < (long)turned.GetWidth(); i++) {
                    double x = (double)(x0 + i), y = (double)(y0 + j);
                    long sx = (long)(x * c + y * s - 0.5), sy = (long)(y * c - x * s - 0.5);
                    ASSERT_EQ(PixelValue(source, sx, sy), PixelValue(turned, i, j)) << i << "," << j;
                    ASSERT_EQ(source.GetPixelAlpha(sx, sy), turned.GetPixelAlpha(i, j)) << i << "," << j;
                }
        }
}

// An 8-bit image whose pixel (x, y) holds index y * w + x + 1, with alpha 100 + that index and
// index 0 as the outside value.
static void Numbered(CRaster& image, long w, long h)
{
    ASSERT_TRUE(image.Create((DWORD)w, (DWORD)h, 8, 0));
    image.SetGrayPalette();
    image.CreateAlpha();
    for (long y = 0; y < h; y++)
        for (long x = 0; x < w; x++) {
            image.SetPixelIndex(x, y, (BYTE)(y * w + x + 1));
            image.SetPixelAlpha(x, y, (BYTE)(100 + y * w + x + 1));
        }
    image.info.nTransIndex = 0;
}

TEST(RasterWarp, SkewMovesSelectedPixelsByTheirDistanceFromThePivot)
{
    CRaster source;
    Numbered(source, 5, 3);
    CRaster image(source);
    ASSERT_TRUE(image.Skew(0, 0, 0, 0));
    EXPECT_TRUE(SamePixelValues(source, image));

    // Row y takes the row's pixels y places to the right; column x the pixels trunc((x - 2) / 2)
    // rows up.
    struct SkewCase { float xGain, yGain; long xPivot, yPivot; };
    const SkewCase cases[] = {{1, 0, 0, 0}, {0, 0.5f, 2, 0}, {-1, 0, 0, 1}};
    for (const SkewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xGain << " " << c.yGain << " " << c.xPivot << " " << c.yPivot);
        CRaster skewed(source);
        ASSERT_TRUE(skewed.Skew(c.xGain, c.yGain, c.xPivot, c.yPivot));
        ExpectMapped(source, skewed, [&](long x, long y, long* sx, long* sy) {
            *sx = x + (long)((y - c.yPivot) * c.xGain);
            *sy = y + (long)((x - c.xPivot) * c.yGain);
        });
    }
    // Spot checks of the mapping above: pixels shifted in from outside are index 0, alpha 0.
    CRaster skewed(source);
    ASSERT_TRUE(skewed.Skew(1, 0, 0, 0));
    EXPECT_EQ(13, skewed.GetPixelIndex(0, 2));
    EXPECT_EQ(0, skewed.GetPixelIndex(3, 2));
    EXPECT_EQ(0, skewed.GetPixelAlpha(3, 2));

    // With a selection only its pixels change, and the selection stays.
    CRaster selected(source);
    RECT r = {1, 1, 3, 3};
    selected.SelectRect(r);
    ASSERT_TRUE(selected.Skew(1, 0, 0, 0));
    for (long y = 0; y < 3; y++)
        for (long x = 0; x < 5; x++) {
            long sx = (x >= 1 && x < 3 && y >= 1) ? x + y : x;
            EXPECT_EQ(source.GetPixelIndex(sx, y), selected.GetPixelIndex(x, y)) << x << "," << y;
        }
    EXPECT_NE(nullptr, selected.pSelection);
    CRaster empty;
    EXPECT_FALSE(empty.Skew(1, 0, 0, 0));
}

TEST(RasterWarp, CircleWarpsByType)
{
    CRaster source;
    Numbered(source, 9, 9);   // centre (4, 4); the default radius trunc(sqrt(32)) = 5
    // Pixel (6, 4): r = 2, angle pi. Type 0 pulls in to r' = 0.8, type 1 pushes out to sqrt(10),
    // type 2 turns by 2 radians, type 3 maps angle and radius to columns and rows.
    struct WarpCase { int type; long sx, sy; };
    const WarpCase cases[] = {{0, 4, 4}, {1, 7, 4}, {2, 4, 5}, {3, 4, 3}};
    for (const WarpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        CRaster image(source);
        ASSERT_TRUE(image.CircleWarp(c.type, 0, 0));
        EXPECT_EQ(source.GetPixelIndex(c.sx, c.sy), image.GetPixelIndex(6, 4));
        EXPECT_EQ(source.GetPixelAlpha(c.sx, c.sy), image.GetPixelAlpha(6, 4));
        // The centre samples itself, except in type 3, where it maps to column and row 0.
        EXPECT_EQ(source.GetPixelIndex(c.type < 3 ? 4 : 0, c.type < 3 ? 4 : 0), image.GetPixelIndex(4, 4));
        EXPECT_EQ(0, image.GetPixelIndex(0, 0));   // beyond the radius: outside
        EXPECT_EQ(0, image.GetPixelAlpha(0, 0));
    }

    // Radius 1: only the centre stays.
    CRaster image(source);
    ASSERT_TRUE(image.CircleWarp(0, 1, 0));
    for (long y = 0; y < 9; y++)
        for (long x = 0; x < 9; x++) {
            bool centre = x == 4 && y == 4;
            EXPECT_EQ(centre ? source.GetPixelIndex(x, y) : 0, image.GetPixelIndex(x, y)) << x << "," << y;
        }

    // Larger types shift each run of 32 columns: x takes x + (x mod 32) - 16.
    CRaster line;
    Numbered(line, 40, 1);
    CRaster shifted(line);
    ASSERT_TRUE(shifted.CircleWarp(7, 100, 0));
    ExpectMapped(line, shifted, [](long x, long y, long* sx, long* sy) { *sx = x + (x % 32) - 16; *sy = y; });

    CRaster empty;
    EXPECT_FALSE(empty.CircleWarp(0, 0, 0));
}

TEST(RasterWarp, StoppedRunsHandOverDefinedPixels)
{
    // Warps stopped before their first row keep the picture; rotation and resampling, which
    // build a new size, hand over cleared pixels and alpha.
    CRaster source;
    Numbered(source, 9, 7);
    source.info.nEscape = 1;
    CRaster skewed(source), warped(source);
    ASSERT_TRUE(skewed.Skew(1, 1, 0, 0));
    ASSERT_TRUE(warped.CircleWarp(2, 0, 0));
    EXPECT_TRUE(SamePixelValues(source, skewed));
    EXPECT_TRUE(SamePixelValues(source, warped));

    CRaster colour(9, 7, 24, 0);
    memset(colour.info.pBits, 0x77, colour.header.biSizeImage);
    colour.CreateAlpha();
    colour.info.nEscape = 1;
    auto cleared = [](const CRaster& image) {
        for (DWORD i = 0; i < image.header.biSizeImage; i++)
            if (image.info.pBits[i])
                return false;
        return true;
    };
    for (CRaster* image : {&source, &colour}) {
        CRaster turned;
        ASSERT_TRUE(image->Rotate(30, &turned));
        EXPECT_TRUE(cleared(turned));
        EXPECT_EQ(0, turned.GetPixelAlpha(3, 3));
        for (int mode = 0; mode <= 2; mode++) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << image->GetBpp() << " bits");
            CRaster smaller, larger;
            ASSERT_TRUE(image->Resample(4, 3, mode, &smaller));
            ASSERT_TRUE(image->Resample(20, 9, mode, &larger));
            EXPECT_TRUE(cleared(smaller));
            EXPECT_TRUE(cleared(larger));
        }
    }
}

} // namespace transform_test
