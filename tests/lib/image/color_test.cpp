// Colour-space conversions, channel images and the per-pixel colour operations.
#include <gtest/gtest.h>
#include "processfixtures.h"
#include "ccimage.h"
#include <math.h>
#include <stdlib.h>

namespace {

// A 24-bit image of width x height whose pixel (x, y) is colours[y * width + x].
CRaster TrueColour(long width, long height, std::initializer_list<RGBQUAD> colours)
{
    // Pixels are filled row by row from y = 0, so with width 3 the fourth colour lands at (0, 1).
    // The width must not be 0 when colours are given, because it divides i. A list shorter than
    // width x height leaves the remaining pixels unset by this helper.
    CRaster image((DWORD)width, (DWORD)height, 24, 0);
    long i = 0;
    for (RGBQUAD c : colours) {
        image.SetPixelColor(i % width, i / width, c, false);
        i++;
    }
    return image;
}

// An 8-bit grey image whose pixel (x, y) has index values[y * width + x].
CRaster Grey(long width, long height, std::initializer_list<int> values)
{
    CRaster image((DWORD)width, (DWORD)height, 8, 0);
    // The grey palette makes index v show as colour (v, v, v), so a test can check either the
    // index or the colour. It also lets the image count as grey scale, which Lut tells apart from
    // other palette images.
    image.SetGrayPalette();
    long i = 0;
    for (int v : values) {
        image.SetPixelIndex(i % width, i / width, (BYTE)v);
        i++;
    }
    return image;
}

// Largest difference over the three colour channels; the reserved byte is left out. The BYTE
// operands are promoted to int before the subtraction, so 10 - 12 is -2 and not 254. For example
// (10, 20, 30) against (12, 20, 25) gives 5.
int Distance(RGBQUAD a, RGBQUAD b)
{
    return max(abs(a.rgbRed - b.rgbRed), max(abs(a.rgbGreen - b.rgbGreen), abs(a.rgbBlue - b.rgbBlue)));
}

// Takes the edges as left, bottom, right, top, while the RECT initialiser below lists left, top,
// right, bottom, so the last two vertical values change places. Image rows count upwards, hence
// top is the larger y: Box(0, 0, 8, 4) covers rows 0 to 3 and leaves row 4 out.
RECT Box(long left, long bottom, long right, long top)
{
    RECT r = {(LONG)left, (LONG)top, (LONG)right, (LONG)bottom};
    return r;
}

}  // namespace

TEST(ColourSpace, ConversionsOfKnownColours)
{
    // A converted colour travels in an RGBQUAD too: its first component sits in rgbRed, the second
    // in rgbGreen and the third in rgbBlue. For HSL that means hue, saturation, lightness, each
    // scaled to a byte.
    struct Case {
        const char* name;
        RGBQUAD (*convert)(RGBQUAD);
        RGBQUAD in, out;
    };
    // Worked by hand for the light case (200, 100, 100): lightness is (200 + 100) / 2 = 150, and
    // saturation in the light half is 100 x 255 / (510 - 300) = 121. In the wrapping case a little
    // blue in pure red turns the hue just below 0, so it comes out near the top of the byte. In
    // YUV and YIQ the two colour components are stored around 128, which is why black gives 128
    // there, and why strong colours need clamping.
    const Case cases[] = {
        {"HSL red", CRaster::RGBtoHSL, Rgb(255, 0, 0), Rgb(0, 255, 128)},
        {"HSL green", CRaster::RGBtoHSL, Rgb(0, 255, 0), Rgb(85, 255, 128)},
        {"HSL blue", CRaster::RGBtoHSL, Rgb(0, 0, 255), Rgb(170, 255, 128)},
        {"HSL grey", CRaster::RGBtoHSL, Rgb(100, 100, 100), Rgb(170, 0, 100)},
        {"HSL hue wraps below 0", CRaster::RGBtoHSL, Rgb(255, 0, 10), Rgb(254, 255, 128)},
        {"HSL light", CRaster::RGBtoHSL, Rgb(200, 100, 100), Rgb(0, 121, 150)},
        {"YUV black", CRaster::RGBtoYUV, Rgb(0, 0, 0), Rgb(0, 128, 128)},
        {"YUV red, V clamped", CRaster::RGBtoYUV, Rgb(255, 0, 0), Rgb(76, 85, 255)},
        {"YUV back", CRaster::YUVtoRGB, Rgb(76, 85, 255), Rgb(254, 0, 0)},
        {"YIQ black", CRaster::RGBtoYIQ, Rgb(0, 0, 0), Rgb(0, 128, 128)},
        {"YIQ red, I clamped", CRaster::RGBtoYIQ, Rgb(255, 0, 0), Rgb(76, 255, 181)},
        {"XYZ black", CRaster::RGBtoXYZ, Rgb(0, 0, 0), Rgb(0, 0, 0)},
        {"XYZ red", CRaster::RGBtoXYZ, Rgb(255, 0, 0), Rgb(105, 54, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGBQUAD got = c.convert(c.in);
        EXPECT_EQ(RgbText(c.out), RgbText(got));
        // The reserved byte gets its own check because it is no part of the colour: a conversion
        // must return it as 0 and not as leftover memory.
        EXPECT_EQ(0, got.rgbReserved);
    }
}

TEST(ColourSpace, RoundTripsWithinRounding)
{
    // Mid colours keep every component of the other spaces inside a byte. HSL loses most: its
    // integer hue has 42 steps per sixth of the circle on the way in and 42.5 on the way out.
    struct Space {
        const char* name;
        RGBQUAD (*to)(RGBQUAD);
        // HSLtoRGB also exists for a COLORREF argument. The type of this pointer selects the
        // RGBQUAD overload when the table is filled.
        RGBQUAD (*back)(RGBQUAD);
        // Largest error allowed in any one channel after going there and back, as measured by
        // Distance.
        int tolerance;
    };
    const Space spaces[] = {
        {"HSL", CRaster::RGBtoHSL, CRaster::HSLtoRGB, 7},
        {"YUV", CRaster::RGBtoYUV, CRaster::YUVtoRGB, 2},
        {"YIQ", CRaster::RGBtoYIQ, CRaster::YIQtoRGB, 3},
        {"XYZ", CRaster::RGBtoXYZ, CRaster::XYZtoRGB, 4},
    };
    for (const Space& s : spaces) {
        SCOPED_TRACE(s.name);
        // The steps 9, 11 and 13 differ, so the grid mixes unequal channels and not just greys: 18
        // x 15 x 13 = 3510 colours for each space. Keeping the worst error gives one expectation
        // per space instead of thousands.
        int worst = 0;
        for (int r = 48; r < 208; r += 9)
            for (int g = 48; g < 208; g += 11)
                for (int b = 48; b < 208; b += 13)
                    worst = max(worst, Distance(Rgb(r, g, b), s.back(s.to(Rgb(r, g, b)))));
        EXPECT_LE(worst, s.tolerance);
    }
    // Greys come back exactly through HSL, whatever their hue byte.
    for (int v : {0, 1, 100, 128, 254, 255}) {
        // With saturation 0 the lightness alone decides the result, so no hue rounding enters and
        // equality can be demanded, at both ends of the range as well.
        RGBQUAD back = CRaster::HSLtoRGB(CRaster::RGBtoHSL(Rgb(v, v, v)));
        EXPECT_EQ(RgbText(Rgb(v, v, v)), RgbText(back)) << v;
    }
}

TEST(ColourSpace, HslToRgbForms)
{
    // Saturation 0 is grey whatever the hue.
    for (int hue : {0, 37, 170, 255}) {
        RGBQUAD c = CRaster::HSLtoRGB(Rgb(hue, 0, 100));
        EXPECT_EQ(c.rgbRed, c.rgbGreen);
        EXPECT_EQ(c.rgbGreen, c.rgbBlue);
        // The lightness byte goes through a fraction and back, so one step of rounding is allowed.
        // The equality of the channels above allows none.
        EXPECT_NEAR(100, c.rgbRed, 1);
    }
    // A COLORREF holds hue, saturation, lightness from its low byte up.
    RGBQUAD fromQuad = CRaster::HSLtoRGB(Rgb(85, 255, 128));
    // The RGB macro puts its first argument into the lowest byte, so the hue 85 is found where a
    // red value would normally be. The cast selects the COLORREF overload, and both overloads must
    // agree.
    RGBQUAD fromRef = CRaster::HSLtoRGB((COLORREF)RGB(85, 255, 128));
    EXPECT_EQ(RgbText(fromQuad), RgbText(fromRef));
    // Hue 85 is a third of 255, that is 120 degrees, which is green. Full saturation at middle
    // lightness gives the pure colour up to one step of rounding.
    EXPECT_GE(fromQuad.rgbGreen, 254);
    EXPECT_LE(fromQuad.rgbRed, 1);

    // Hue of one channel, in degrees, brought into 0..360 once.
    EXPECT_FLOAT_EQ(0.5f, CRaster::HueToRGB(0, 1, 30));
    // The first two arguments are the low and the high level of the channel. It rises from low to
    // high over the first 60 degrees, stays high up to 180, falls until 240 and is low after that.
    // So 30 gives 30 / 60 = 0.5, 120 gives 1, and 210 gives (240 - 210) / 60 = 0.5.
    EXPECT_FLOAT_EQ(1, CRaster::HueToRGB(0, 1, 120));
    EXPECT_FLOAT_EQ(0.5f, CRaster::HueToRGB(0, 1, 210));
    EXPECT_FLOAT_EQ(0, CRaster::HueToRGB(0, 1, 300));
    EXPECT_FLOAT_EQ(0.5f, CRaster::HueToRGB(0, 1, 390));
    // -90 + 360 = 270 lies in the low stretch, as 390 - 360 = 30 lay in the rising one. One turn
    // is enough for hues that are at most 360 degrees outside the circle.
    EXPECT_FLOAT_EQ(0, CRaster::HueToRGB(0, 1, -90));
}

TEST(Channels, SplitIntoGreyImagesAndCombineBack)
{
    CRaster image = TrueColour(3, 1, {Rgb(10, 20, 30), Rgb(255, 255, 255), Rgb(0, 0, 0)});
    CRaster r, g, b;
    r.Create(5, 5, 24, 0);   // previous content is dropped
    ASSERT_TRUE(image.SplitRGB(&r, &g, &b));
    // Each channel image takes the size of the source and a grey palette, so it can be viewed as a
    // picture and its index is the channel value. For r this also proves that the earlier 5 x 5
    // true colour block was replaced.
    for (CRaster* channel : {&r, &g, &b}) {
        EXPECT_EQ(8, channel->GetBpp());
        EXPECT_EQ(3u, channel->GetWidth());
        EXPECT_EQ(1u, channel->GetHeight());
        EXPECT_TRUE(channel->IsGrayScale());
    }
    EXPECT_EQ(10, r.GetPixelIndex(0, 0));
    EXPECT_EQ(20, g.GetPixelIndex(0, 0));
    EXPECT_EQ(30, b.GetPixelIndex(0, 0));
    EXPECT_EQ(255, b.GetPixelIndex(1, 0));

    // Starts with another size and depth, so the result must take both from the channels and not
    // from what it held before.
    CRaster back(2, 2, 8, 0);
    ASSERT_TRUE(back.Combine(&r, &g, &b, NULL, ColorSpaceRGB));
    EXPECT_EQ(24, back.GetBpp());
    EXPECT_TRUE(SamePixels(image, back));

    // Only the given destinations are filled; CMYK's fourth image is the grey level itself.
    CRaster c, k;
    ASSERT_TRUE(image.SplitCMYK(&c, NULL, NULL, &k));
    // The cyan image holds the complement of red: 255 - 10 = 245, white gives 0 and black gives
    // 255.
    EXPECT_EQ(245, c.GetPixelIndex(0, 0));
    EXPECT_EQ(0, c.GetPixelIndex(1, 0));
    EXPECT_EQ(255, k.GetPixelIndex(1, 0));
    EXPECT_EQ(255, c.GetPixelIndex(2, 0));
    EXPECT_EQ(0, k.GetPixelIndex(2, 0));
    // The weights 117, 601 and 306 add up to 1024, so the shift by 10 divides by their sum and
    // white stays exactly 255. Here (3510 + 12020 + 3060) >> 10 = 18590 >> 10 = 18.
    EXPECT_EQ((117 * 30 + 601 * 20 + 306 * 10) >> 10, k.GetPixelIndex(0, 0));

    // This image may be its own destination.
    CRaster self = image;
    // The pixels of the image have to be read before the 8-bit result replaces them. The green
    // value 20 below shows that the original colours were used.
    ASSERT_TRUE(self.SplitRGB(NULL, &self, NULL));
    EXPECT_EQ(8, self.GetBpp());
    EXPECT_EQ(20, self.GetPixelIndex(0, 0));

    CRaster empty;
    // A split with no destination at all, a split of an image without pixels and a combination
    // lacking one of its colour channels are refused. The final comparison shows that the refused
    // Combine left its target as it was.
    EXPECT_FALSE(image.SplitRGB(NULL, NULL, NULL));
    EXPECT_FALSE(empty.SplitRGB(&r, &g, &b));
    EXPECT_FALSE(back.Combine(&r, NULL, &b, NULL, 0));
    EXPECT_TRUE(SamePixels(image, back));
}

TEST(Channels, OtherSpacesRoundTripThroughChannelImages)
{
    CRaster image = TrueColour(2, 2, {Rgb(60, 120, 180), Rgb(200, 90, 70), Rgb(128, 128, 128), Rgb(90, 160, 110)});
    struct Space {
        // Colour space given to Combine. It must name the same space as the split function in this
        // row, because the channel images are plain grey images that do not record where they came
        // from.
        long code;
        // Pointer to the member function, so one loop can drive the four splits through
        // (image.*s.split).
        bool (CRaster::*split)(CRaster*, CRaster*, CRaster*);
        int tolerance;
    };
    const Space spaces[] = {
        {ColorSpaceHSL, &CRaster::SplitHSL, 7},
        {ColorSpaceYUV, &CRaster::SplitYUV, 2},
        {ColorSpaceYIQ, &CRaster::SplitYIQ, 3},
        {ColorSpaceXYZ, &CRaster::SplitXYZ, 4},
    };
    for (const Space& s : spaces) {
        SCOPED_TRACE(s.code);
        CRaster a, b, c;
        ASSERT_TRUE((image.*s.split)(&a, &b, &c));
        CRaster back;
        ASSERT_TRUE(back.Combine(&a, &b, &c, NULL, s.code));
        for (long y = 0; y < 2; y++)
            for (long x = 0; x < 2; x++)
                EXPECT_LE(Distance(image.GetPixelColor(x, y), back.GetPixelColor(x, y)), s.tolerance);
    }
    // The channel values are those of the colour conversions.
    CRaster h, s, l;
    ASSERT_TRUE(image.SplitHSL(&h, &s, &l));
    // Pixel (1, 0) is the second colour of the list. Checking its channels directly catches an
    // error that a split and a combination could cancel out between them.
    RGBQUAD hsl = CRaster::RGBtoHSL(Rgb(200, 90, 70));
    EXPECT_EQ(hsl.rgbRed, h.GetPixelIndex(1, 0));
    EXPECT_EQ(hsl.rgbGreen, s.GetPixelIndex(1, 0));
    EXPECT_EQ(hsl.rgbBlue, l.GetPixelIndex(1, 0));
}

TEST(Channels, CombineWithAlphaAndIntoOneOfItsChannels)
{
    CRaster r = Grey(2, 1, {10, 11}), g = Grey(2, 1, {20, 21}), b = Grey(2, 1, {30, 31}), a = Grey(2, 1, {77, 200});
    CRaster image;
    // The fourth image becomes the alpha channel, one alpha value per pixel taken from its index.
    // Without it, as further down, the result has no alpha at all.
    ASSERT_TRUE(image.Combine(&r, &g, &b, &a, ColorSpaceRGB));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(77, image.GetPixelAlpha(0, 0));
    EXPECT_EQ(200, image.GetPixelAlpha(1, 0));
    EXPECT_EQ(RgbText(Rgb(11, 21, 31)), RgbText(image.GetPixelColor(1, 0)));

    // Smaller channels are stretched to the red channel's size by nearest pixel, in place.
    CRaster wide = Grey(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}), small = Grey(2, 1, {50, 60}), alphaSmall = Grey(1, 1, {9});
    // Already has the size of the red channel, so it takes part without being stretched.
    CRaster same = Grey(4, 2, {0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(image.Combine(&wide, &small, &same, &alphaSmall, ColorSpaceRGB));
    // The stretched size shows up in the caller's own image: Combine changes the channel it was
    // given. A caller who still needs the small one must keep a copy.
    EXPECT_EQ(4u, small.GetWidth());
    EXPECT_EQ(2u, small.GetHeight());
    // Two green pixels spread over four columns: columns 0 and 1 take pixel 0, columns 2 and 3
    // take pixel 1, and the single row is repeated. Nearest pixel means that no value between 50
    // and 60 may appear.
    const int greens[2][4] = {{50, 50, 60, 60}, {50, 50, 60, 60}};
    for (long y = 0; y < 2; y++)
        for (long x = 0; x < 4; x++) {
            RGBQUAD c = image.GetPixelColor(x, y);
            EXPECT_EQ(y * 4 + x + 1, c.rgbRed);
            EXPECT_EQ(greens[y][x], c.rgbGreen) << x << "," << y;
            // GetPixelColor delivers the alpha in the reserved byte. The one-pixel alpha image was
            // stretched as well, so the whole picture reads 9.
            EXPECT_EQ(9, c.rgbReserved);
        }

    // The red channel image receives the combination.
    ASSERT_TRUE(r.Combine(&r, &g, &b, NULL, ColorSpaceRGB));
    // The target was an 8-bit channel of this very combination. Its values 10 and 11 must be read
    // before the 24-bit block takes their place.
    EXPECT_EQ(24, r.GetBpp());
    EXPECT_FALSE(r.HasAlpha());
    EXPECT_EQ(RgbText(Rgb(10, 20, 30)), RgbText(r.GetPixelColor(0, 0)));
}

TEST(Colorize, PaletteWholeAndTrueColourBySelection)
{
    // A palette image changes its palette, so the selection plays no part.
    CRaster palette(2, 1, 4, 0);
    palette.SetPaletteColor(0, Rgb(200, 100, 100, 9));
    palette.SetPaletteColor(1, Rgb(50, 50, 50));
    // Pixel (1, 0) uses entry 1 while the selection covers pixel (0, 0), so a change of entry 1
    // proves that the selection was ignored.
    palette.SetPixelIndex(1, 0, 1);
    SelectOne(palette, 0, 0);
    ASSERT_TRUE(palette.Colorize(85, 200));
    RGBQUAD e0 = palette.GetPaletteColor(0), e1 = palette.GetPaletteColor(1);
    // Reading the hue back gives exactly 85, since for pure green the two other channels are equal
    // and no rounding shifts the hue. It holds for both entries, the coloured one and the former
    // grey.
    EXPECT_EQ(85, CRaster::RGBtoHSL(e0).rgbRed);
    EXPECT_EQ(85, CRaster::RGBtoHSL(e1).rgbRed);
    EXPECT_GT(e1.rgbGreen, e1.rgbRed);   // the unselected pixel's grey turned green too
    EXPECT_EQ(9, e0.rgbReserved);        // the entry's alpha stays
    EXPECT_NEAR(150, CRaster::RGBtoHSL(e0).rgbBlue, 1);   // lightness kept

    CRaster image = TrueColour(2, 1, {Rgb(200, 100, 100), Rgb(200, 100, 100)});
    SelectOne(image, 1, 0);
    ASSERT_TRUE(image.Colorize(170, 255));
    EXPECT_EQ(RgbText(Rgb(200, 100, 100)), RgbText(image.GetPixelColor(0, 0)));
    // Hue 170 is two thirds of the circle, which is blue. The comparison of channels is enough
    // here, as the exact values are the business of the conversion tests.
    RGBQUAD blue = image.GetPixelColor(1, 0);
    EXPECT_GT(blue.rgbBlue, blue.rgbRed);
    EXPECT_GT(blue.rgbBlue, blue.rgbGreen);

    CCImage library(TrueColour(1, 1, {Rgb(200, 100, 100)}));
    // The library's wrapper takes signed values, and a negative hue or saturation is refused
    // before a pixel changes. The colour check below would notice a value that had been cut to a
    // byte instead.
    EXPECT_FALSE(library.Colorize(-1, 100));
    EXPECT_FALSE(library.Colorize(100, -1));
    EXPECT_EQ(RgbText(Rgb(200, 100, 100)), RgbText(library.GetPixelColor(0, 0)));
    EXPECT_TRUE(library.Colorize(85, 255));
    EXPECT_EQ(85, CRaster::RGBtoHSL(library.GetPixelColor(0, 0)).rgbRed);

    CRaster empty;
    EXPECT_FALSE(empty.Colorize(1, 1));
}

TEST(HuePalette, RampOverThePaletteEntries)
{
    CRaster sixteen(1, 1, 4, 0);
    // The argument scales the step between neighbouring entries. The step is 255 divided by the
    // number of entries less one, so with 16 entries entry 5 gets hue 85 and entry 15 gets 255;
    // saturation 240 and lightness 120 are the same throughout.
    sixteen.HuePalette(1);
    for (int i : {0, 5, 15})   // step 255 / 15 = 17
        EXPECT_EQ(RgbText(CRaster::HSLtoRGB(Rgb((BYTE)(i * 17), 240, 120))), RgbText(sixteen.GetPaletteColor((BYTE)i)))
            << i;

    CRaster two(1, 1, 1, 0);
    two.HuePalette(0.5f);      // hue trunc(1 x 0.5 x 255) = 127
    EXPECT_EQ(RgbText(CRaster::HSLtoRGB(Rgb(127, 240, 120))), RgbText(two.GetPaletteColor(1)));

    CRaster wide(1, 1, 8, 0);
    wide.HuePalette(-2);       // entry 1: -2 keeps its low 8 bits, 254
    EXPECT_EQ(RgbText(CRaster::HSLtoRGB(Rgb(254, 240, 120))), RgbText(wide.GetPaletteColor(1)));

    CRaster single(1, 1, 8, 0);
    // The number of entries less one is 0 here and would be the divisor of the step. The single
    // entry therefore keeps hue 0.
    single.header.biClrUsed = 1;   // a palette of one entry has no step
    single.HuePalette(1);
    EXPECT_EQ(RgbText(CRaster::HSLtoRGB(Rgb(0, 240, 120))), RgbText(single.GetPaletteColor(0)));

    CRaster image = TrueColour(1, 1, {Rgb(1, 2, 3)});
    // Without a palette there is nothing to fill, so the call must leave the pixels of a true
    // colour image alone.
    CRaster before = image;
    image.HuePalette(1);
    EXPECT_TRUE(SamePixels(before, image));
}

TEST(Light, BrightnessContrastAndGammaTables)
{
    // Width 3 leaves 3 bytes of row padding.
    CRaster image = TrueColour(3, 1, {Rgb(100, 200, 50), Rgb(0, 128, 255), Rgb(64, 1, 254)});
    CRaster before = image;
    // Neutral arguments have to give the identity table. A rounding slip of one step in either
    // formula would show up in the comparison.
    ASSERT_TRUE(image.Light(0, 0));
    ASSERT_TRUE(image.Gamma(1));
    EXPECT_TRUE(SamePixels(before, image));

    ASSERT_TRUE(image.Light(10, 100));    // factor 2: (i - 128) x 2 + 138
    // 100 becomes -28 x 2 + 138 = 82, 200 becomes 282 and is held at 255, 50 becomes -18 and is
    // held at 0. Without the clamp the last two would wrap round in a byte.
    EXPECT_EQ(RgbText(Rgb(82, 255, 0)), RgbText(image.GetPixelColor(0, 0)));
    image = before;
    ASSERT_TRUE(image.Light(-20, -50));   // factor 0.5: (i - 128) / 2 + 108
    // 100 becomes -14 + 108 = 94, 200 becomes 36 + 108 = 144 and 50 becomes -39 + 108 = 69, so
    // this case checks the formula without a clamp.
    EXPECT_EQ(RgbText(Rgb(94, 144, 69)), RgbText(image.GetPixelColor(0, 0)));

    image = before;
    ASSERT_TRUE(image.Gamma(2));          // pow(i, 0.5) / (pow(255, 0.5) / 255)
    // For 64 the root is 8, and 8 x 255 / 15.97 = 127.7, which is cut to 127. Level 0 stays 0
    // under the power.
    EXPECT_EQ(127, image.GetPixelColor(2, 0).rgbRed);
    EXPECT_EQ(0, image.GetPixelColor(1, 0).rgbRed);

    // Gamma 0, negative or NaN would fill the table from infinities and NaN.
    image = before;
    // NaN needs a case of its own, since every ordering comparison with it is false and a plain
    // test for gamma <= 0 would let it through.
    for (float g : {0.0f, -1.0f, NAN}) {
        EXPECT_FALSE(image.Gamma(g)) << g;
        EXPECT_TRUE(SamePixels(before, image));
    }
    CRaster empty;
    EXPECT_FALSE(empty.Light(0, 0));
    EXPECT_FALSE(empty.Gamma(1));
}

TEST(ShiftRGB, ClampsAndPalettesChangeWhole)
{
    CRaster image = TrueColour(2, 1, {Rgb(10, 20, 30), Rgb(250, 120, 240)});
    ASSERT_TRUE(image.ShiftRGB(300, 0, -300));
    // 10 + 300 is held at 255 and 30 - 300 at 0; green has shift 0 and keeps its value.
    EXPECT_EQ(RgbText(Rgb(255, 20, 0)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(255, 120, 0)), RgbText(image.GetPixelColor(1, 0)));

    SelectOne(image, 1, 0);
    // Works on the result of the first shift: the selected pixel is (255, 120, 0) by now and
    // becomes (250, 125, 255). The largest 32-bit shift has to be clamped and must not wrap to a
    // small or negative value.
    ASSERT_TRUE(image.ShiftRGB(-5, 5, 2147483647L));
    EXPECT_EQ(RgbText(Rgb(255, 20, 0)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(250, 125, 255)), RgbText(image.GetPixelColor(1, 0)));

    CRaster palette(2, 1, 1, 0);
    palette.Clear(0);
    palette.SetPaletteColor(1, Rgb(100, 100, 100));
    palette.SetPixelIndex(1, 0, 1);
    SelectOne(palette, 0, 0);
    ASSERT_TRUE(palette.ShiftRGB(10, -10, 0));
    // The selection covers the other pixel, yet this one changes through its palette entry. Entry
    // 0 started black, so its green of 0 - 10 is held at 0 below.
    EXPECT_EQ(RgbText(Rgb(110, 90, 100)), RgbText(palette.GetPixelColor(1, 0)));
    EXPECT_EQ(RgbText(Rgb(10, 0, 0)), RgbText(palette.GetPixelColor(0, 0)));
}

TEST(Lut, OneTableFollowsImageKindAndSelection)
{
    BYTE invert[256];
    for (int i = 0; i < 256; i++)
        invert[i] = (BYTE)(255 - i);

    // Grey without a selection: the palette changes, the indices stay.
    CRaster grey = Grey(2, 1, {10, 20});
    ASSERT_TRUE(grey.Lut(invert));
    // Index 10 now points at an entry of colour 245. The picture is inverted without touching a
    // pixel, but an index no longer equals its grey level.
    EXPECT_EQ(10, grey.GetPixelIndex(0, 0));
    EXPECT_EQ(RgbText(Rgb(245, 245, 245)), RgbText(grey.GetPixelColor(0, 0)));

    // Grey with a selection: the selected indices change, the palette stays.
    grey = Grey(2, 1, {10, 20});
    SelectOne(grey, 1, 0);
    // A palette entry is shared by every pixel that uses it, so a change limited to the selection
    // has to go into the indices: 255 - 20 = 235 for the selected pixel, 10 for the other.
    ASSERT_TRUE(grey.Lut(invert));
    EXPECT_TRUE(grey.IsGrayScale());
    EXPECT_EQ(10, grey.GetPixelIndex(0, 0));
    EXPECT_EQ(235, grey.GetPixelIndex(1, 0));

    // 24 bits without a selection: every byte of the rows, padding included.
    CRaster image = TrueColour(1, 2, {Rgb(1, 2, 3), Rgb(4, 5, 6)});
    // One 24-bit pixel takes 3 bytes and the row is filled up to 4, so bytes 3 and 7 are the
    // padding of the two rows. They are zeroed first to make the mapping to 255 visible.
    image.info.pBits[3] = image.info.pBits[7] = 0;
    ASSERT_TRUE(image.Lut(invert));
    EXPECT_EQ(RgbText(Rgb(254, 253, 252)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(255, image.info.pBits[3]);
    EXPECT_EQ(255, image.info.pBits[image.info.dwRowBytes + 3]);

    // 24 bits with a selection: selected pixels only.
    image = TrueColour(1, 2, {Rgb(1, 2, 3), Rgb(4, 5, 6)});
    image.info.pBits[3] = 0;
    SelectOne(image, 0, 1);
    ASSERT_TRUE(image.Lut(invert));
    EXPECT_EQ(RgbText(Rgb(1, 2, 3)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(251, 250, 249)), RgbText(image.GetPixelColor(0, 1)));
    // With a selection the work goes pixel by pixel, so the padding keeps its 0. Code that
    // compares whole blocks must not expect the same padding from both ways.
    EXPECT_EQ(0, image.info.pBits[3]);

    EXPECT_FALSE(image.Lut(NULL));
    CRaster empty;
    EXPECT_FALSE(empty.Lut(invert));
}

TEST(Lut, FourTablesMapChannelsAndAlpha)
{
    BYTE identity[256], invert[256], zero[256], half[256];
    for (int i = 0; i < 256; i++) {
        identity[i] = (BYTE)i;
        invert[i] = (BYTE)(255 - i);
        zero[i] = 0;
        half[i] = (BYTE)(i / 2);
    }
    CRaster image = TrueColour(2, 1, {Rgb(10, 20, 30), Rgb(40, 50, 60)});
    image.CreateAlpha();
    image.SetPixelAlpha(0, 0, 200);
    // The tables come in the order red, green, blue, alpha. Each channel gets a different one, so
    // tables that were mixed up would give a wrong colour.
    ASSERT_TRUE(image.Lut(invert, identity, zero, half));
    EXPECT_EQ(RgbText(Rgb(245, 20, 0)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(100, image.GetPixelAlpha(0, 0));
    // This pixel still had the 255 that CreateAlpha gives, and 255 / 2 = 127.
    EXPECT_EQ(127, image.GetPixelAlpha(1, 0));
    ASSERT_TRUE(image.Lut(identity, identity, identity, NULL));   // alpha kept without its table
    EXPECT_EQ(100, image.GetPixelAlpha(0, 0));

    SelectOne(image, 1, 0);
    ASSERT_TRUE(image.Lut(zero, zero, zero, zero));
    EXPECT_EQ(RgbText(Rgb(245, 20, 0)), RgbText(image.GetPixelColor(0, 0)));
    EXPECT_EQ(RgbText(Rgb(0, 0, 0)), RgbText(image.GetPixelColor(1, 0)));
    // The selection limits the alpha table in the same way as the colour tables; pixel (0, 0)
    // keeps its colour from the earlier call.
    EXPECT_EQ(0, image.GetPixelAlpha(1, 0));

    CRaster palette(1, 1, 1, 0);
    palette.SetPaletteColor(0, Rgb(10, 20, 30));
    ASSERT_TRUE(palette.Lut(invert, identity, zero, NULL));
    EXPECT_EQ(RgbText(Rgb(245, 20, 0)), RgbText(palette.GetPaletteColor(0)));

    // The alpha table may be left out but a colour table may not, even when the alpha table is
    // present.
    EXPECT_FALSE(image.Lut(identity, NULL, identity, identity));
}

TEST(Threshold, BlackAndWhiteOneBitImage)
{
    CRaster image = TrueColour(3, 1, {Rgb(200, 200, 200), Rgb(10, 10, 10), Rgb(100, 100, 100)});
    ASSERT_TRUE(image.Threshold(100));
    EXPECT_EQ(1, image.GetBpp());
    EXPECT_EQ(RgbText(Rgb(0, 0, 0)), RgbText(image.GetPaletteColor(0)));
    EXPECT_EQ(RgbText(Rgb(255, 255, 255)), RgbText(image.GetPaletteColor(1)));
    // The grey level is compared with the threshold, and a pixel above it gets index 1, which is
    // white. The three pixels cover above, below and equal.
    EXPECT_EQ(1, image.GetPixelIndex(0, 0));
    EXPECT_EQ(0, image.GetPixelIndex(1, 0));
    EXPECT_EQ(0, image.GetPixelIndex(2, 0));   // equal to the level is not above it

    CRaster before = image;
    ASSERT_TRUE(image.Threshold(0));            // already 1 bit: unchanged
    EXPECT_TRUE(SamePixels(before, image));

    // Stopped before the first row: the rows are black, not whatever memory held.
    CRaster stopped = TrueColour(2, 2, {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255)});
    // A set escape flag asks a running operation to stop. The call still succeeds and still
    // delivers a 1-bit image, so a caller cannot tell from the result alone that the work was cut
    // short.
    stopped.info.nEscape = 1;
    ASSERT_TRUE(stopped.Threshold(10));
    EXPECT_EQ(1, stopped.GetBpp());
    // Two pixels occupy the two highest bits of the row's first byte, the left one in 0x80. The
    // mask leaves the unused bits out of the check.
    EXPECT_EQ(0, stopped.info.pBits[0] & 0xC0);
    EXPECT_EQ(0, stopped.info.pBits[stopped.info.dwRowBytes] & 0xC0);

    CRaster empty;
    EXPECT_FALSE(empty.Threshold(1));
}

TEST(Mean, GreyLevelOverImageOrSelectionBox)
{
    CRaster image = TrueColour(2, 2, {Rgb(100, 100, 100), Rgb(100, 100, 100), Rgb(100, 100, 100), Rgb(200, 200, 200)});
    // (3 x 100 + 200) / 4 = 125.
    EXPECT_FLOAT_EQ(125, image.Mean());
    EXPECT_EQ(24, image.GetBpp());   // the grey copy is not kept

    // Rows 10 and above of the box only; the mask itself plays no part.
    CRaster tall(4, 20, 8, 0);
    tall.Clear(0);
    tall.SetGrayPalette();
    for (long y = 10; y < 20; y++)
        for (long x = 0; x < 4; x++)
            tall.SetPixelIndex(x, y, 100);
    tall.SelectRect(Box(0, 10, 4, 20));
    tall.SelectRect(Box(0, 12, 4, 13));
    // Rows 0 to 9 hold 0, so an average over the whole image would be 50 and not 100.
    EXPECT_FLOAT_EQ(100, tall.Mean());

    // With an empty box no pixel is counted, and the mean must answer 0 instead of dividing by
    // that count.
    tall.ClearSelection();           // an empty box
    EXPECT_EQ(0, tall.Mean());
    CRaster empty;
    EXPECT_EQ(0, empty.Mean());
}

TEST(Noise, ChangesSelectedPixelsOnlyWithinRange)
{
    CRaster image(8, 8, 24, 0);
    // Green 0 and blue 255 sit at the ends of the range, so noise in one direction has to be
    // clamped there. Red 128 has room on both sides.
    for (long y = 0; y < 8; y++)
        for (long x = 0; x < 8; x++)
            image.SetPixelColor(x, y, Rgb(128, 0, 255));
    CRaster before = image;
    ASSERT_TRUE(image.Noise(0));
    EXPECT_TRUE(SamePixels(before, image));

    image.SelectRect(Box(0, 0, 8, 4));
    ASSERT_TRUE(image.Noise(200));
    bool changed = false;
    for (long y = 0; y < 8; y++)
        for (long x = 0; x < 8; x++) {
            RGBQUAD c = image.GetPixelColor(x, y), was = before.GetPixelColor(x, y);
            if (y >= 4) {
                EXPECT_EQ(RgbText(was), RgbText(c));
                continue;
            }
            // The shifts are random and a pixel may draw none, so the test asks for at least one
            // changed pixel among the 32 selected and not for a change in each.
            changed = changed || !SameRgb(c, was);
            // Half the level either way.
            EXPECT_LE(abs(c.rgbRed - 128), 100);
            // At 0 the noise can just add, at most 100. A sum that wrapped below 0 would appear as
            // a value near 255 and fail here, and blue fails in the same way below 155.
            EXPECT_LE(c.rgbGreen, 100);
            EXPECT_GE(c.rgbBlue, 155);
        }
    EXPECT_TRUE(changed);

    CRaster empty;
    EXPECT_FALSE(empty.Noise(10));
}
