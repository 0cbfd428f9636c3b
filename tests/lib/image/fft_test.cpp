// Fourier transform of grey images and the one-dimensional transforms under it.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include <math.h>

// A w x h 8-bit grey image of one level.
static void GreyLevel(CRaster& image, long w, long h, BYTE level)
{
    ASSERT_TRUE(image.Create((DWORD)w, (DWORD)h, 8, 0));
    image.SetGrayPalette();
    memset(image.info.pBits, level, image.header.biSizeImage);
}

// Every pixel is 'rest' except (0, 0), which is 'corner'.
static void ExpectCornerOnly(const CRaster& image, int corner, int rest)
{
    for (long y = 0; y < (long)image.GetHeight(); y++)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            ASSERT_EQ(x == 0 && y == 0 ? corner : rest, image.GetPixelIndex(x, y)) << x << "," << y;
}

TEST(RasterFourier, IsPowerOf2)
{
    struct PowerCase { long n; bool power; };
    const PowerCase cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {64, true}, {100, false},
                               {128, true}, {-4, false}, {0x40000000, true}, {0x40000001, false}};
    for (const PowerCase& c : cases)
        EXPECT_EQ(c.power, CRaster::IsPowerOf2(c.n)) << c.n;
}

TEST(RasterFourier, FastAndDirectTransformsAgree)
{
    // A single 1 at position 1 of four: e^(-2 pi i k / 4) / 4 forward.
    double x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 0, 0};
    ASSERT_TRUE(CRaster::FFT(1, 2, x, y));
    const double wantX[4] = {0.25, 0, -0.25, 0}, wantY[4] = {0, -0.25, 0, 0.25};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(wantX[i], x[i], 1e-12) << i;
        EXPECT_NEAR(wantY[i], y[i], 1e-12) << i;
    }

    // Eight arbitrary values, both directions: the same as the direct transform (whose pi has
    // single precision).
    const double inX[8] = {3, -1, 4, 1, -5, 9, 2, -6}, inY[8] = {0.5, 2, -7, 1, 8, -2, 8, 1};
    for (long direction : {1L, -1L}) {
        double fx[8], fy[8], dx[8], dy[8], sx[8], sy[8];
        memcpy(fx, inX, sizeof(fx));
        memcpy(fy, inY, sizeof(fy));
        memcpy(dx, inX, sizeof(dx));
        memcpy(dy, inY, sizeof(dy));
        ASSERT_TRUE(CRaster::FFT(direction, 3, fx, fy));
        ASSERT_TRUE(CRaster::DFT(direction, 8, dx, dy, sx, sy));
        for (int i = 0; i < 8; i++) {
            EXPECT_NEAR(dx[i], fx[i], 1e-4) << direction << " " << i;
            EXPECT_NEAR(dy[i], fy[i], 1e-4) << direction << " " << i;
        }
    }

    // Forward then back restores the values, for a length that is not a power of two too.
    double px[6] = {1, 2, 3, 4, 5, 6}, py[6] = {-1, 0, 1, 0, -1, 0}, s1[6], s2[6];
    ASSERT_TRUE(CRaster::DFT(1, 6, px, py, s1, s2));
    EXPECT_NEAR(3.5, px[0], 1e-9);   // the mean
    ASSERT_TRUE(CRaster::DFT(-1, 6, px, py, s1, s2));
    for (int i = 0; i < 6; i++) {
        EXPECT_NEAR(i + 1, px[i], 1e-5);
        EXPECT_NEAR(i % 2 ? 0 : (i % 4 ? 1 : -1), py[i], 1e-5);
    }
}

TEST(RasterFourier, UniformImagesHaveOnlyTheMean)
{
    CRaster any;
    // Zero everywhere in both parts: every coefficient 0, both outputs 128; transformed in place.
    CRaster real, imag;
    GreyLevel(real, 16, 16, 128);
    GreyLevel(imag, 16, 16, 128);
    ASSERT_TRUE(any.FFT2(&real, &imag, NULL, NULL, 1, false, false));
    ExpectCornerOnly(real, 128, 128);
    ExpectCornerOnly(imag, 128, 128);

    // A real part of 10 and no imaginary image (-128): the mean at (0, 0) scaled by N / 16. A
    // source with a destination stays as it was; the imaginary part, computed into a temporary,
    // is not returned, and an imaginary image of level 0 stands for it.
    struct MeanCase { long size; int real, imag; };
    const MeanCase cases[] = {{16, 138, 0}, {64, 168, 0}};   // 64: -128 * 4 + 128 is limited to 0
    for (const MeanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " pixels square");
        CRaster source, outReal, zero, outImag;
        GreyLevel(source, c.size, c.size, 138);
        ASSERT_TRUE(any.FFT2(&source, NULL, &outReal, NULL, 1, false, false));
        ExpectCornerOnly(outReal, c.real, 128);
        ExpectCornerOnly(source, 138, 138);
        GreyLevel(zero, c.size, c.size, 0);
        ASSERT_TRUE(any.FFT2(&source, &zero, NULL, &outImag, 1, false, false));
        ExpectCornerOnly(outImag, c.imag, 128);
        ExpectCornerOnly(zero, 0, 0);
    }

    // Going back, a lone coefficient at (0, 0) spreads over the whole picture.
    GreyLevel(real, 16, 16, 128);
    real.SetPixelIndex(0, 0, 138);
    GreyLevel(imag, 16, 16, 128);
    ASSERT_TRUE(any.FFT2(&real, &imag, NULL, NULL, -1, false, false));
    ExpectCornerOnly(real, 138, 138);
    ExpectCornerOnly(imag, 128, 128);
}

TEST(RasterFourier, MagnitudeAndPhase)
{
    CRaster any;
    // Coefficient (0, 0) = (10, -128), s = 4: magnitude (ln |c| + 3) * 4, phase atan(-12.8) * 4 + 128;
    // every other coefficient is 0: magnitude 0, phase 128.
    CRaster source, zero, magnitude, phase;
    GreyLevel(source, 16, 16, 138);
    GreyLevel(zero, 16, 16, 0);
    ASSERT_TRUE(any.FFT2(&source, &zero, &magnitude, &phase, 1, false, true));
    ExpectCornerOnly(magnitude, (int)((log(sqrt(100.0 + 128 * 128)) + 3) * 4), 0);
    ExpectCornerOnly(phase, (int)(atan(-12.8) * 4 + 128), 128);
    EXPECT_EQ(31, magnitude.GetPixelIndex(0, 0));
    EXPECT_EQ(122, phase.GetPixelIndex(0, 0));

    // A purely imaginary coefficient (0, 10): the phase is close to 128 + pi / 2 * s.
    CRaster real, imag;
    GreyLevel(real, 16, 16, 128);
    GreyLevel(imag, 16, 16, 138);
    ASSERT_TRUE(any.FFT2(&real, &imag, NULL, NULL, 1, false, true));
    EXPECT_EQ(134, imag.GetPixelIndex(0, 0));
    EXPECT_EQ(21, real.GetPixelIndex(0, 0));
}

TEST(RasterFourier, SizesPartsAndRefusals)
{
    CRaster any;
    // 100 x 60 works on 128 x 64 when forced (stretched, the mean unchanged, s = 8), else directly
    // on 100 x 60 (s = 6.25), where the other coefficients come out within rounding of 0.
    struct SizeCase { bool force; long w, h; int corner; };
    const SizeCase cases[] = {{true, 128, 64, 208}, {false, 100, 60, 190}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.force ? "forced" : "direct"));
        CRaster source, outReal;
        GreyLevel(source, 100, 60, 138);
        ASSERT_TRUE(any.FFT2(&source, NULL, &outReal, NULL, 1, c.force, false));
        ASSERT_EQ((DWORD)c.w, outReal.GetWidth());
        ASSERT_EQ((DWORD)c.h, outReal.GetHeight());
        EXPECT_NEAR(c.corner, outReal.GetPixelIndex(0, 0), 1);
        for (long y = 0; y < c.h; y++)
            for (long x = 0; x < c.w; x++)
                if (x || y) {
                    ASSERT_NEAR(128, outReal.GetPixelIndex(x, y), 1) << x << "," << y;
                }
    }

    // A colour source without a destination becomes the grey real output itself.
    CRaster colour(16, 16, 24, 0);
    for (long y = 0; y < 16; y++)
        for (long x = 0; x < 16; x++)
            colour.SetPixelColor(x, y, Rgb(138, 138, 138));
    ASSERT_TRUE(any.FFT2(&colour, NULL, NULL, NULL, 1, false, false));
    EXPECT_EQ(8, colour.GetBpp());
    EXPECT_TRUE(colour.IsGrayScale());
    ExpectCornerOnly(colour, 138, 128);

    // A destination without a source is the input itself.
    CRaster real, imagDest;
    GreyLevel(real, 16, 16, 128);
    GreyLevel(imagDest, 16, 16, 138);
    ASSERT_TRUE(any.FFT2(&real, NULL, NULL, &imagDest, 1, false, false));
    ExpectCornerOnly(imagDest, 138, 128);

    CRaster empty, dest;
    GreyLevel(real, 16, 16, 128);
    EXPECT_FALSE(any.FFT2(NULL, NULL, &dest, &dest, 1, true, false));
    EXPECT_FALSE(any.FFT2(&real, NULL, NULL, &empty, 1, false, false));   // an empty working part
    EXPECT_FALSE(any.FFT2(&empty, NULL, NULL, NULL, 1, false, false));
}
