// Neighbourhood filters, image mixing and the unsharp mask.
#include <gtest/gtest.h>
#include "processfixtures.h"
#include <math.h>
#include <stdlib.h>
#include <set>

namespace filter_test {

namespace {

// A 24-bit image of width x height filled with one grey level.
CRaster Uniform(long width, long height, BYTE level, WORD bits = 24)
{
    CRaster image((DWORD)width, (DWORD)height, bits, 0);
    if (bits == 8)
        image.SetGrayPalette();
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++)
            image.SetPixelColor(x, y, Rgb(level, level, level));
    return image;
}

// Distinct colours, one per pixel.
CRaster Pattern(long width, long height)
{
    CRaster image((DWORD)width, (DWORD)height, 24, 0);
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++)
            image.SetPixelColor(x, y, Rgb((BYTE)(x * 40 + 3), (BYTE)(y * 30 + 7), (BYTE)(x * y * 11)));
    return image;
}

BYTE GreyAt(const CRaster& image, long x, long y)
{
    return image.GetPixelColor(x, y).rgbRed;
}

const long kBox[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

TEST(Filter, GreyFastPathKeepsBorderAndAverages)
{
    CRaster grey = Uniform(4, 4, 0, 8);
    grey.SetPixelIndex(1, 1, 90);
    grey.SetPixelIndex(0, 3, 45);
    ASSERT_TRUE(grey.Filter(kBox, 3, 9, 0));
    // Every interior window holds the 90, the second row from the bottom included.
    EXPECT_EQ(10, grey.GetPixelIndex(1, 1));
    EXPECT_EQ(10, grey.GetPixelIndex(2, 1));
    EXPECT_EQ(10, grey.GetPixelIndex(2, 2));
    EXPECT_EQ(15, grey.GetPixelIndex(1, 2));   // 90 + 45
    // Border pixels keep their bytes, though their windows would hold the 90.
    EXPECT_EQ(0, grey.GetPixelIndex(0, 1));
    EXPECT_EQ(0, grey.GetPixelIndex(2, 0));
    EXPECT_EQ(45, grey.GetPixelIndex(0, 3));

    // The first kernel row weights the lowest row of the window.
    long lowerLeft[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    grey = Uniform(4, 4, 0, 8);
    grey.SetPixelIndex(1, 1, 90);
    ASSERT_TRUE(grey.Filter(lowerLeft, 3, 1, 0));
    EXPECT_EQ(90, grey.GetPixelIndex(2, 2));
    EXPECT_EQ(0, grey.GetPixelIndex(1, 1));

    // An even size reaches further left and below: window dx, dy in {-1, 0}.
    long pair[4] = {1, 1, 1, 1};
    grey = Uniform(3, 3, 0, 8);
    grey.SetPixelIndex(1, 1, 80);
    ASSERT_TRUE(grey.Filter(pair, 2, 4, 3));
    EXPECT_EQ(23, grey.GetPixelIndex(2, 2));
    EXPECT_EQ(23, grey.GetPixelIndex(1, 1));
    EXPECT_EQ(0, grey.GetPixelIndex(2, 0));    // window leaves the image: kept
}

TEST(Filter, ColourPathTakesInOutsideColour)
{
    CRaster image = Uniform(4, 4, 0);
    image.SetPixelColor(1, 1, Rgb(90, 90, 90));
    ASSERT_TRUE(image.Filter(kBox, 3, 9, 0));
    EXPECT_EQ(10, GreyAt(image, 0, 0));
    EXPECT_EQ(10, GreyAt(image, 0, 1));
    EXPECT_EQ(10, GreyAt(image, 2, 2));
    EXPECT_EQ(0, GreyAt(image, 3, 3));

    // Outside positions read as pixel (0, 0) without a transparent index.
    image = Uniform(2, 1, 0);
    image.SetPixelColor(0, 0, Rgb(30, 60, 90));
    ASSERT_TRUE(image.Filter(kBox, 3, 9, 0));
    EXPECT_EQ(RgbText(Rgb(26, 53, 80)), RgbText(image.GetPixelColor(0, 0)));   // 8 of 9 are (30, 60, 90)

    // Divisor 0 leaves the raw sums on both paths.
    CRaster colour = Uniform(4, 4, 0), grey = Uniform(4, 4, 0, 8);
    colour.SetPixelColor(1, 1, Rgb(20, 20, 20));
    grey.SetPixelIndex(1, 1, 20);
    ASSERT_TRUE(colour.Filter(kBox, 3, 0, 5));
    ASSERT_TRUE(grey.Filter(kBox, 3, 0, 5));
    EXPECT_EQ(25, GreyAt(colour, 2, 2));
    EXPECT_EQ(25, grey.GetPixelIndex(2, 2));
    EXPECT_EQ(5, GreyAt(colour, 3, 3));

    // Negative sums clamp to 0, large ones to 255.
    long edge[9] = {0, 0, 0, -1, 1, 0, 0, 0, 0};
    image = Uniform(3, 1, 0);
    image.SetPixelColor(1, 0, Rgb(200, 100, 0));
    ASSERT_TRUE(image.Filter(edge, 3, 0, 0));
    EXPECT_EQ(RgbText(Rgb(200, 100, 0)), RgbText(image.GetPixelColor(1, 0)));
    EXPECT_EQ(RgbText(Rgb(0, 0, 0)), RgbText(image.GetPixelColor(2, 0)));
}

TEST(Filter, RefusesMissingKernelAndBadSize)
{
    CRaster image = Pattern(3, 3), before = Pattern(3, 3);
    EXPECT_FALSE(image.Filter(NULL, 3, 1, 0));
    EXPECT_FALSE(image.Filter(kBox, 0, 1, 0));
    EXPECT_FALSE(image.Filter(kBox, -3, 1, 0));
    EXPECT_FALSE(image.Erode(0));
    EXPECT_FALSE(image.Dilate(-1));
    EXPECT_FALSE(image.Median(0));
    EXPECT_TRUE(SamePixels(before, image));

    CRaster empty;
    EXPECT_FALSE(empty.Filter(kBox, 3, 9, 0));
    EXPECT_FALSE(empty.Erode(3));
    EXPECT_FALSE(empty.Dilate(3));
    EXPECT_FALSE(empty.Median(3));
    EXPECT_FALSE(empty.Contour());
    EXPECT_FALSE(empty.Jitter(1));
    EXPECT_FALSE(empty.Repair(0.1f, 1, 0));
    EXPECT_FALSE(image.RepairChannel(NULL, 0.1f));
}

TEST(Filter, StoppedOrSelectedPassesKeepOtherPixels)
{
    // A stop request before the first row leaves every pixel as it was.
    CRaster image = Pattern(4, 3), before = Pattern(4, 3);
    image.info.nEscape = 1;
    ASSERT_TRUE(image.Filter(kBox, 3, 9, 0));
    ASSERT_TRUE(image.Erode(3));
    ASSERT_TRUE(image.Median(3));
    ASSERT_TRUE(image.Contour());
    ASSERT_TRUE(image.Jitter(5));
    EXPECT_TRUE(SamePixels(before, image));

    // Only the selected pixel changes; the image keeps size, depth and selection.
    image.info.nEscape = 0;
    SelectOne(image, 2, 1);
    ASSERT_TRUE(image.Dilate(3));
    for (long y = 0; y < 3; y++)
        for (long x = 0; x < 4; x++)
            if (x != 2 || y != 1) {
                EXPECT_EQ(RgbText(before.GetPixelColor(x, y)), RgbText(image.GetPixelColor(x, y)));
            }
    EXPECT_EQ(RgbText(Rgb(123, 67, 66)), RgbText(image.GetPixelColor(2, 1)));
    EXPECT_TRUE(image.IsSelected(2, 1));
    EXPECT_FALSE(image.IsSelected(1, 1));
}

TEST(Morphology, ErodeDilateMedianWindows)
{
    CRaster image = Pattern(3, 3), before = Pattern(3, 3);
    ASSERT_TRUE(image.Erode(1));
    ASSERT_TRUE(image.Dilate(1));
    ASSERT_TRUE(image.Median(1));
    EXPECT_TRUE(SamePixels(before, image));

    // Size 2 spans dx, dy in {-1, 0}: the dark pixel spreads right and up only.
    image = Uniform(3, 3, 200);
    image.SetPixelColor(1, 1, Rgb(0, 0, 0));
    ASSERT_TRUE(image.Erode(2));
    const int expected[3][3] = {{200, 200, 200}, {200, 0, 0}, {200, 0, 0}};   // [y][x]
    for (long y = 0; y < 3; y++)
        for (long x = 0; x < 3; x++)
            EXPECT_EQ(expected[y][x], GreyAt(image, x, y)) << x << "," << y;

    // Channels are taken one by one: the result may be a colour no pixel has.
    CRaster two(2, 1, 24, 0);
    two.SetPixelColor(0, 0, Rgb(255, 0, 0));
    two.SetPixelColor(1, 0, Rgb(0, 255, 0));
    CRaster dilated = two;
    ASSERT_TRUE(two.Erode(3));
    ASSERT_TRUE(dilated.Dilate(3));
    EXPECT_EQ(RgbText(Rgb(0, 0, 0)), RgbText(two.GetPixelColor(1, 0)));
    EXPECT_EQ(RgbText(Rgb(255, 255, 0)), RgbText(dilated.GetPixelColor(0, 0)));

    // The median by grey level removes a lone bright pixel and keeps an edge.
    image = Uniform(5, 5, 10);
    image.SetPixelColor(2, 2, Rgb(255, 255, 255));
    for (long y = 0; y < 5; y++)
        for (long x = 3; x < 5; x++)
            image.SetPixelColor(x, y, Rgb(0, 0, 250));
    ASSERT_TRUE(image.Median(3));
    EXPECT_EQ(RgbText(Rgb(10, 10, 10)), RgbText(image.GetPixelColor(2, 2)));
    EXPECT_EQ(RgbText(Rgb(10, 10, 10)), RgbText(image.GetPixelColor(1, 2)));
    EXPECT_EQ(RgbText(Rgb(0, 0, 250)), RgbText(image.GetPixelColor(3, 2)));
    EXPECT_EQ(RgbText(Rgb(0, 0, 250)), RgbText(image.GetPixelColor(4, 2)));

    // A palette image receives nearest palette entries.
    CRaster grey = Uniform(3, 3, 0, 8);
    grey.SetPixelIndex(1, 0, 7);
    ASSERT_TRUE(grey.Dilate(3));
    EXPECT_EQ(7, grey.GetPixelIndex(1, 1));
    EXPECT_EQ(0, grey.GetPixelIndex(2, 2));
}

TEST(Contour, BrighterNeighbourValueComplemented)
{
    CRaster image = Uniform(3, 2, 90);
    ASSERT_TRUE(image.Contour());
    for (long y = 0; y < 2; y++)
        for (long x = 0; x < 3; x++)
            EXPECT_EQ(RgbText(Rgb(255, 255, 255)), RgbText(image.GetPixelColor(x, y)));

    // The darker pixel takes 255 minus the brighter neighbour's own value.
    image = Uniform(2, 1, 50);
    image.SetPixelColor(1, 0, Rgb(200, 50, 200));
    ASSERT_TRUE(image.Contour());
    EXPECT_EQ(RgbText(Rgb(55, 255, 55)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(255, 255, 255)), RgbText(image.GetPixelColor(1, 0)));
}

TEST(Jitter, MovesPixelsWithTheirAlpha)
{
    CRaster image = Pattern(6, 5);
    image.CreateAlpha();
    for (long y = 0; y < 5; y++)
        for (long x = 0; x < 6; x++)
            image.SetPixelAlpha(x, y, image.GetPixelColor(x, y, false).rgbRed);
    CRaster before = image;
    ASSERT_TRUE(image.Jitter(0));
    EXPECT_TRUE(SamePixels(before, image));

    std::set<DWORD> colours;
    for (long y = 0; y < 5; y++)
        for (long x = 0; x < 6; x++) {
            RGBQUAD c = before.GetPixelColor(x, y, false);
            colours.insert(c.rgbRed | c.rgbGreen << 8 | c.rgbBlue << 16);
        }
    ASSERT_TRUE(image.Jitter(3));
    for (long y = 0; y < 5; y++)
        for (long x = 0; x < 6; x++) {
            RGBQUAD c = image.GetPixelColor(x, y, false);
            EXPECT_EQ(1u, colours.count(c.rgbRed | c.rgbGreen << 8 | c.rgbBlue << 16));
            EXPECT_EQ(c.rgbRed, image.GetPixelAlpha(x, y));
            // Never further than the radius.
            EXPECT_LE(abs((c.rgbRed - 3) / 40 - x), 3);
        }

    // A palette image copies indices.
    CRaster grey = Uniform(4, 4, 0, 8);
    for (long x = 0; x < 4; x++)
        grey.SetPixelIndex(x, 0, (BYTE)(x + 1));
    ASSERT_TRUE(grey.Jitter(2));
    for (long y = 0; y < 4; y++)
        for (long x = 0; x < 4; x++)
            EXPECT_LE(grey.GetPixelIndex(x, y), 4);
}

TEST(Repair, ChannelCurvatureAndWholeImage)
{
    // A lone peak: Ixx = Iyy = -180, no gradient, so the correction is -360.
    CRaster channel = Uniform(3, 3, 0, 8);
    channel.SetPixelIndex(1, 1, 90);
    channel.SetPixelIndex(0, 0, 33);
    CRaster copy = channel;
    ASSERT_TRUE(channel.RepairChannel(&channel, 0.125f));
    EXPECT_EQ(45, channel.GetPixelIndex(1, 1));
    EXPECT_EQ(33, channel.GetPixelIndex(0, 0));   // border kept
    ASSERT_TRUE(copy.RepairChannel(&copy, 1));
    EXPECT_EQ(0, copy.GetPixelIndex(1, 1));       // limited to 0

    // A palette image comes back as 24 bits with its alpha channel.
    CRaster palette(3, 3, 4, 0);
    palette.Clear(0);
    palette.SetStandardPalette();
    palette.SetPixelIndex(1, 1, 9);
    palette.CreateAlpha();
    palette.SetPixelAlpha(2, 2, 40);
    ASSERT_TRUE(palette.Repair(0.1f, 2, ColorSpaceRGB));
    EXPECT_EQ(24, palette.GetBpp());
    ASSERT_TRUE(palette.HasAlpha());
    EXPECT_EQ(40, palette.GetPixelAlpha(2, 2));
    EXPECT_EQ(255, palette.GetPixelAlpha(0, 0));

    // Two pixels wide, every pixel is a border pixel.
    CRaster narrow = Pattern(2, 4), before = Pattern(2, 4);
    ASSERT_TRUE(narrow.Repair(0.5f, 3, ColorSpaceRGB));
    EXPECT_TRUE(SamePixels(before, narrow));

    // A flat image stays flat in any space, up to the space's own rounding.
    for (long space : {ColorSpaceHSL, ColorSpaceYUV, ColorSpaceYIQ, ColorSpaceXYZ}) {
        CRaster flat = Uniform(4, 4, 128);
        ASSERT_TRUE(flat.Repair(0.5f, 1, space));
        EXPECT_NEAR(128, GreyAt(flat, 1, 1), 4) << space;
        EXPECT_EQ(RgbText(flat.GetPixelColor(0, 0)), RgbText(flat.GetPixelColor(2, 2))) << space;
    }
}

TEST(Mix, PixelOperations)
{
    struct Case {
        long op;
        RGBQUAD c1, c2, out;
    };
    // The transparent colour bk is (100, 100, 100).
    const Case cases[] = {
        {MixAdd, Rgb(200, 100, 10), Rgb(100, 100, 100), Rgb(255, 200, 110)},
        {MixAdd, Rgb(255, 255, 255), Rgb(1, 77, 200), Rgb(255, 255, 255)},
        {MixAnd, Rgb(0xF0, 0x0F, 0xFF), Rgb(0x3C, 0x3C, 0x3C), Rgb(0x30, 0x0C, 0x3C)},
        {MixXor, Rgb(0xF0, 0x0F, 0xFF), Rgb(0x3C, 0x3C, 0x3C), Rgb(0xCC, 0x33, 0xC3)},
        {MixOr, Rgb(0xF0, 0x0F, 0xFF), Rgb(0x3C, 0x3C, 0x3C), Rgb(0xFC, 0x3F, 0xFF)},
        {MixMask, Rgb(1, 2, 3), Rgb(0, 0, 0), Rgb(100, 100, 100)},
        {MixMask, Rgb(1, 2, 3), Rgb(0, 0, 1), Rgb(1, 2, 3)},
        {MixSourceCopy, Rgb(100, 100, 100), Rgb(7, 8, 9), Rgb(7, 8, 9)},
        {MixSourceCopy, Rgb(100, 100, 101), Rgb(7, 8, 9), Rgb(100, 100, 101)},
        {MixDestCopy, Rgb(1, 2, 3), Rgb(100, 100, 100), Rgb(1, 2, 3)},
        {MixDestCopy, Rgb(1, 2, 3), Rgb(7, 8, 9), Rgb(7, 8, 9)},
        {MixSubtract, Rgb(200, 100, 10), Rgb(100, 100, 100), Rgb(100, 0, 0)},
        {MixSubtract, Rgb(13, 14, 15), Rgb(13, 14, 15), Rgb(0, 0, 0)},
        // Near bk the colour fades into the second colour's blue, in all three channels.
        {MixSourceBlend, Rgb(100, 100, 100), Rgb(0, 50, 200), Rgb(0, 50, 200)},
        {MixSourceBlend, Rgb(108, 108, 108), Rgb(0, 50, 200), Rgb(154, 154, 154)},   // avg 8: halves
        {MixSourceBlend, Rgb(116, 116, 116), Rgb(0, 50, 200), Rgb(116, 116, 116)},   // avg 16
        {MixSourceBlend, Rgb(117, 117, 117), Rgb(0, 50, 200), Rgb(117, 117, 117)},   // avg 17
        {9, Rgb(1, 2, 3), Rgb(7, 8, 9), Rgb(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " " << RgbText(c.c1));
        CRaster first(1, 1, 24, 0), second(1, 1, 24, 0);
        first.SetTransparentColor(Rgb(100, 100, 100));
        first.SetPixelColor(0, 0, c.c1);
        second.SetPixelColor(0, 0, c.c2);
        first.Mix(second, c.op, 0, 0);
        EXPECT_EQ(RgbText(c.out), RgbText(first.GetPixelColor(0, 0)));
    }
}

TEST(Mix, OffsetsSelectionAndStop)
{
    CRaster first = Uniform(2, 2, 10), second = Uniform(3, 2, 0);
    for (long x = 0; x < 3; x++)
        second.SetPixelColor(x, 0, Rgb((BYTE)(x * 100), 0, 0));
    first.Mix(second, MixAdd, 1, 0);
    EXPECT_EQ(RgbText(Rgb(110, 10, 10)), RgbText(first.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(210, 10, 10)), RgbText(first.GetPixelColor(1, 0)));
    EXPECT_EQ(RgbText(Rgb(10, 10, 10)), RgbText(first.GetPixelColor(0, 1)));

    CRaster before = first;
    first.Mix(second, MixAdd, 4, 0);           // beyond the second image: nothing
    first.Mix(second, MixAdd, 0, 2);
    EXPECT_TRUE(SamePixels(before, first));

    second.SetPixelColor(1, 1, Rgb(2, 2, 2));
    SelectOne(first, 1, 1);
    first.Mix(second, MixAnd, 0, 0);
    EXPECT_EQ(RgbText(Rgb(110, 10, 10)), RgbText(first.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(2, 2, 2)), RgbText(first.GetPixelColor(1, 1)));

    CRaster stopped = Uniform(2, 2, 10);
    stopped.info.nEscape = 1;
    stopped.Mix(second, MixXor, 0, 0);
    EXPECT_TRUE(SamePixels(Uniform(2, 2, 10), stopped));
}

TEST(Mix, MixFromSkipsTransparentColour)
{
    CRaster target = Uniform(3, 2, 5), source(2, 1, 24, 0);
    source.SetTransparentColor(Rgb(0, 255, 0));
    source.SetPixelColor(0, 0, Rgb(0, 255, 0));
    source.SetPixelColor(1, 0, Rgb(9, 8, 7));
    target.MixFrom(source, 1, 1);
    EXPECT_EQ(RgbText(Rgb(5, 5, 5)), RgbText(target.GetPixelColor(1, 1)));
    EXPECT_EQ(RgbText(Rgb(9, 8, 7)), RgbText(target.GetPixelColor(2, 1)));
    target.MixFrom(source, 2, 0);              // the second pixel falls outside
    EXPECT_EQ(RgbText(Rgb(5, 5, 5)), RgbText(target.GetPixelColor(2, 0)));
    target.MixFrom(source, -1, 0);
    EXPECT_EQ(RgbText(Rgb(9, 8, 7)), RgbText(target.GetPixelColor(0, 0)));
}

TEST(UnsharpMask, KernelLengthsAndShape)
{
    CRaster image;
    struct Case {
        float radius;
        long length;
    };
    for (Case c : {Case{0, 5}, Case{1, 9}, Case{5, 25}, Case{2, 13}, Case{-2, 13}, Case{0.2f, 5}}) {
        SCOPED_TRACE(c.radius);
        float* kernel = NULL;
        ASSERT_EQ(c.length, image.MakeBlurKernel(c.radius, &kernel));
        ASSERT_NE(nullptr, kernel);
        long n = c.length / 2;
        float total = 0;
        for (long i = 0; i < c.length; i++) {
            total += kernel[i];
            EXPECT_FLOAT_EQ(kernel[i], kernel[c.length - 1 - i]);
            if (i > n) {
                EXPECT_LT(kernel[i], kernel[i - 1]);
            }
        }
        EXPECT_NEAR(1, total, 1e-5);
        float* table = image.MakeBlurTable(kernel, c.length);
        ASSERT_NE(nullptr, table);
        EXPECT_FLOAT_EQ(kernel[n] * 200, table[n * 256 + 200]);
        free(table);
        free(kernel);
    }
    float* kernel = NULL;
    EXPECT_EQ(0, image.MakeBlurKernel(NAN, &kernel));
    EXPECT_EQ(nullptr, kernel);
}

TEST(UnsharpMask, BlurLineMiddleEdgesAndShortLines)
{
    CRaster image;
    float* kernel = NULL;
    long length = image.MakeBlurKernel(1, &kernel);   // 9 taps
    float* table = image.MakeBlurTable(kernel, length);

    // An impulse in the middle spreads as the kernel itself, in each channel separately.
    BYTE line[20 * 3] = {0}, out[20 * 3];
    line[10 * 3 + 1] = 255;
    image.BlurLine(table, kernel, length, line, out, 20, 3);
    for (long d = -4; d <= 4; d++) {
        EXPECT_NEAR(255 * kernel[4 + d] + 0.5f, out[(10 + d) * 3 + 1], 1) << d;
        EXPECT_EQ(0, out[(10 + d) * 3]);
    }

    // Constant lines stay constant: rescaled ends, and short lines rescaled everywhere.
    for (long count : {3L, 8L, 9L, 30L}) {
        BYTE flat[30], result[30];
        memset(flat, 77, sizeof(flat));
        image.BlurLine(table, kernel, length, flat, result, count, 1);
        for (long p = 0; p < count; p++)
            EXPECT_EQ(77, result[p]) << count << " " << p;
    }

    // An end pixel only weighs the pixels of the line: 255 at the start of a short line is
    // shared among 3 pixels' worth of kernel, not 9.
    BYTE shortLine[3] = {255, 0, 0}, shortOut[3];
    image.BlurLine(table, kernel, length, shortLine, shortOut, 3, 1);
    float scale = kernel[4] + kernel[5] + kernel[6];
    EXPECT_NEAR(255 * kernel[4] / scale + 0.5f, shortOut[0], 1);
    EXPECT_NEAR(255 * kernel[3] / (kernel[3] + kernel[4] + kernel[5]) + 0.5f, shortOut[1], 1);
    free(table);
    free(kernel);
}

TEST(UnsharpMask, SharpensEdgesAndKeepsIdentities)
{
    CRaster edge(20, 10, 24, 0);
    for (long y = 0; y < 10; y++)
        for (long x = 0; x < 20; x++)
            edge.SetPixelColor(x, y, x < 10 ? Rgb(100, 100, 100) : Rgb(150, 150, 150));
    CRaster before = edge;
    ASSERT_TRUE(edge.UnsharpMask(1, 1, 0));
    EXPECT_LT(GreyAt(edge, 9, 5), 100);
    EXPECT_GT(GreyAt(edge, 10, 5), 150);
    EXPECT_EQ(100, GreyAt(edge, 0, 5));
    EXPECT_EQ(150, GreyAt(edge, 19, 0));

    CRaster same = before;
    ASSERT_TRUE(same.UnsharpMask(1, 0, 0));            // amount 0
    EXPECT_TRUE(SamePixels(before, same));
    ASSERT_TRUE(same.UnsharpMask(1, 5, 511));          // every difference below the threshold
    EXPECT_TRUE(SamePixels(before, same));

    // Radius -2 is radius 2.
    CRaster minus = before, plus = before;
    ASSERT_TRUE(minus.UnsharpMask(-2, 0.7f, 4));
    ASSERT_TRUE(plus.UnsharpMask(2, 0.7f, 4));
    EXPECT_TRUE(SamePixels(minus, plus));

    // Grey images take the one-byte path.
    CRaster grey(20, 3, 8, 0);
    grey.Clear(0);
    grey.SetGrayPalette();
    for (long y = 0; y < 3; y++)
        for (long x = 10; x < 20; x++)
            grey.SetPixelIndex(x, y, 150);
    ASSERT_TRUE(grey.UnsharpMask(0, 1, 0));
    EXPECT_EQ(0, grey.GetPixelIndex(9, 1));
    EXPECT_GT(grey.GetPixelIndex(10, 1), 150);
    EXPECT_EQ(150, grey.GetPixelIndex(19, 1));
}

TEST(UnsharpMask, UniformStaysUniform)
{
    // 6 wide: rows shorter than every kernel; 30 high: columns with three stretches.
    for (float radius : {0.0f, 1.0f, 5.0f}) {
        CRaster image = Uniform(6, 30, 173);
        CRaster before = image;
        ASSERT_TRUE(image.UnsharpMask(radius, 3, 0));
        EXPECT_TRUE(SamePixels(before, image)) << radius;
    }
}

TEST(UnsharpMask, RefusedKindsAndStopRequest)
{
    CRaster four(8, 8, 4, 0), standard(8, 8, 8, 0), empty;
    standard.SetStandardPalette();
    EXPECT_FALSE(four.UnsharpMask(1, 1, 0));
    EXPECT_FALSE(standard.UnsharpMask(1, 1, 0));
    EXPECT_FALSE(empty.UnsharpMask(1, 1, 0));

    // A stopped mask leaves the image as it was, not blurred.
    CRaster image = Pattern(12, 12), before = Pattern(12, 12);
    image.info.nEscape = 1;
    EXPECT_TRUE(image.UnsharpMask(1, 1, 0));
    EXPECT_TRUE(SamePixels(before, image));
}

} // namespace filter_test
