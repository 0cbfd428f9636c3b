// rasterfilter.cpp - CRaster: neighbourhood filters (convolution, erosion, dilation, median,
// contour, jitter, channel repair) and the mixing of two images.
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <algorithm>

// Computes new pixels from their neighbourhoods and mixes two images pixel by pixel. The window
// filters hand WindowPass a function that reads the unchanged image and writes one pixel into a
// working copy; the copy replaces the image at the end, so no result feeds into its neighbours.
// Repair instead splits the image into three channels, smooths them one by one and joins them
// again. Mix and MixFrom have no working copy and write straight into this image.
static BYTE ClampLong(long long v)
{
    return (BYTE)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Window sizes whose square, the median's buffer, still fits 32 bits.
static bool IsWindowSize(long k)
{
    return k >= 1 && k <= 0x7FFF;
}

// The frame of the window operations: each visited pixel of this image is computed into a
// working copy, which then replaces the image. The copy starts with the pixels whether or not
// there is a selection, so rows a stop request leaves out keep their old values.
template <class PixelFunction>
static bool WindowPass(CRaster& image, long x0, long y0, long x1, long y1, PixelFunction compute)
{
    if (!image.pDib)
        return false;
    // A second image is needed because neighbouring windows overlap: writing in place would let
    // pixels already computed leak into those still to come.
    CRaster copy(image, TRUE, TRUE, TRUE);
    if (!copy.pDib)
        return false;
    long height = (long)image.GetHeight();
    for (long y = y0; y < y1; y++) {
        image.info.nProgress = (LONG)(y * 100 / height);
        // A stop request only ends the loop. The copy is still transferred, so the rows finished
        // so far take effect and the return value does not tell of the stop.
        if (image.info.nEscape)
            break;
        for (long x = x0; x < x1; x++)
            if (image.IsSelected(x, y))
                compute(copy, x, y);
    }
    // The copy was made before the loop and does not know the progress reached, so it is set
    // before the copy replaces the image.
    copy.info.nProgress = image.info.nProgress;
    return image.Transfer(copy);
}

// Weighs the k x k window around each pixel with kernel, k rows of k weights, then divides, adds
// offset and clamps to 0..255. Grey 8-bit images take a path on the raw rows with a single sum;
// other images sum blue, green and red separately.
bool CRaster::Filter(const long* kernel, long k, long divisor, long offset)
{
    if (!pDib || !kernel || !IsWindowSize(k))
        return false;
    // Offsets run from -half to reach - 1: k = 3 gives -1..1, while k = 4 gives -2..1, one more on
    // the low side.
    long half = k / 2, reach = k - half;
    long width = (long)GetWidth(), height = (long)GetHeight();
    // A divisor of 0 leaves the raw sums, as dividing by 1 does.
    if (divisor == 0)
        divisor = 1;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    if (header.biBitCount == 8 && IsGrayScale()) {
        const BYTE* bits = info.pBits;
        DWORD stride = info.dwRowBytes;
        return WindowPass(*this, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
            // The raw rows below are read without bounds checks, so a pixel whose window would
            // leave the image is skipped and keeps its old value from the copy.
            if (y - half < 0 || y + reach - 1 >= height || x - half < 0 || x + reach - 1 >= width)
                return;
            // Summed in 64 bits, as large weights times 255 over a large window can exceed 32.
            long long t = 0;
            for (long dy = -half; dy < reach; dy++) {
                const BYTE* row = bits + (size_t)(y + dy) * stride;
                // Points at the middle weight of the row, so dx can index it directly: for k = 3
                // and dy = -1, weights[-1] is kernel[0].
                const long* weights = kernel + (dy + half) * k + half;
                for (long dx = -half; dx < reach; dx++)
                    t += (long long)weights[dx] * row[x + dx];
            }
            // The division drops the fraction before offset is added: a sum of 1000 with divisor 9
            // and offset 10 gives 111 + 10 = 121.
            copy.info.pBits[(size_t)y * stride + x] = ClampLong(t / divisor + offset);
        });
    }
    return WindowPass(*this, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
        long long b = 0, g = 0, r = 0;
        for (long dy = -half; dy < reach; dy++)
            for (long dx = -half; dx < reach; dx++) {
                long w = kernel[(dy + half) * k + (dx + half)];
                RGBQUAD c = GetPixelColor(x + dx, y + dy, true);
                b += (long long)w * c.rgbBlue;
                g += (long long)w * c.rgbGreen;
                r += (long long)w * c.rgbRed;
            }
        RGBQUAD c;
        c.rgbBlue = ClampLong(b / divisor + offset);
        c.rgbGreen = ClampLong(g / divisor + offset);
        c.rgbRed = ClampLong(r / divisor + offset);
        c.rgbReserved = 0;
        copy.SetPixelColor(x, y, c, false);
    });
}

// Erosion (the per-channel minimum) and dilation (the maximum) over the window.
static bool MinMaxPass(CRaster& image, long x0, long y0, long x1, long y1, long k, bool minimum)
{
    long half = k / 2, reach = k - half;
    return WindowPass(image, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
        // Starts from the value any pixel can replace, 255 for the minimum and 0 for the maximum.
        // The channels are compared separately, so the result may be a colour found nowhere in the
        // window.
        BYTE start = minimum ? 255 : 0;
        RGBQUAD m = {start, start, start, 0};
        for (long dy = -half; dy < reach; dy++)
            for (long dx = -half; dx < reach; dx++) {
                RGBQUAD c = image.GetPixelColor(x + dx, y + dy, true);
                if (minimum) {
                    m.rgbBlue = min(m.rgbBlue, c.rgbBlue);
                    m.rgbGreen = min(m.rgbGreen, c.rgbGreen);
                    m.rgbRed = min(m.rgbRed, c.rgbRed);
                } else {
                    m.rgbBlue = max(m.rgbBlue, c.rgbBlue);
                    m.rgbGreen = max(m.rgbGreen, c.rgbGreen);
                    m.rgbRed = max(m.rgbRed, c.rgbRed);
                }
            }
        copy.SetPixelColor(x, y, m, false);
    });
}

// Each channel takes the lowest value in its k x k window, so dark areas grow and bright specks
// smaller than the window vanish. With k = 1 the window is the pixel itself.
bool CRaster::Erode(long k)
{
    if (!IsWindowSize(k))
        return false;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    return MinMaxPass(*this, x0, y0, x1, y1, k, true);
}

// The counterpart of Erode: each channel takes the highest value in the window, so bright areas
// grow and small dark specks vanish.
bool CRaster::Dilate(long k)
{
    if (!IsWindowSize(k))
        return false;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    return MinMaxPass(*this, x0, y0, x1, y1, k, false);
}

// Replaces each pixel with the one of middle luminance in its window. A whole pixel is chosen, not
// a value per channel, so no new colours arise and single outliers disappear.
bool CRaster::Median(long k)
{
    if (!pDib || !IsWindowSize(k))
        return false;
    long half = k / 2, reach = k - half;
    size_t count = (size_t)k * (size_t)k;
    // One buffer serves the whole pass; n restarts at 0 for each pixel. It must outlive
    // WindowPass, whose function writes to it, and is freed on the single way out.
    RGBQUAD* window = (RGBQUAD*)malloc(count * sizeof(RGBQUAD));
    if (!window)
        return false;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    bool done = WindowPass(*this, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
        size_t n = 0;
        for (long dx = -half; dx < reach; dx++)
            for (long dy = -half; dy < reach; dy++)
                window[n++] = GetPixelColor(x + dx, y + dy, true);
        std::sort(window, window + n,
                  [](const RGBQUAD& a, const RGBQUAD& b) { return CompareLuminance(&a, &b) < 0; });
        // With k = 3 this is entry 4 of 9, the true middle. An even k has no middle, so k = 2
        // takes entry 2 of 4, the brighter of the two central ones.
        copy.SetPixelColor(x, y, window[n / 2], false);
    });
    free(window);
    return done;
}

// Draws dark outlines on white, working on each channel by itself over a fixed 3 x 3 window.
bool CRaster::Contour()
{
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    return WindowPass(*this, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
        RGBQUAD c = GetPixelColor(x, y, true);
        long mb = 0, mg = 0, mr = 0;
        for (long dy = -1; dy < 2; dy++)
            for (long dx = -1; dx < 2; dx++) {
                RGBQUAD n = GetPixelColor(x + dx, y + dy, true);
                // The brightest neighbour's own value is kept, not its difference.
                if (n.rgbBlue - c.rgbBlue > mb)
                    mb = n.rgbBlue;
                if (n.rgbGreen - c.rgbGreen > mg)
                    mg = n.rgbGreen;
                if (n.rgbRed - c.rgbRed > mr)
                    mr = n.rgbRed;
            }
        // A channel in which no neighbour exceeds the centre still has 0 and becomes 255, so even
        // areas turn white.
        RGBQUAD out = {(BYTE)(255 - mb), (BYTE)(255 - mg), (BYTE)(255 - mr), 0};
        copy.SetPixelColor(x, y, out, false);
    });
}

// Gives each pixel the value of a randomly chosen one within radius in x and y. Values are read
// from the unchanged image, so one source pixel may be used several times or not at all.
bool CRaster::Jitter(long radius)
{
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    // A displacement of -radius..radius; huge radii are cut to a reach no image has.
    auto step = [&]() {
        // For radius 5 a random value of 20000 gives (0.6104 - 0.5) * 10 = 1.1, cut to 1. Cutting
        // is toward zero, so anything between -1 and 1 means no shift.
        double d = trunc((RandomValue() / 32767.0 - 0.5) * 2 * radius);
        return (long)max(-1e9, min(1e9, d));
    };
    return WindowPass(*this, x0, y0, x1, y1, [&](CRaster& copy, long x, long y) {
        long nx = x + step();
        long ny = y + step();
        // Both coordinates fall back together, so a pixel whose target lies outside keeps its own
        // value.
        if (!IsInside(nx, ny)) {
            nx = x;
            ny = y;
        }
        // Palette images move the index itself, which avoids a colour lookup and keeps the exact
        // entry.
        if (header.biClrUsed)
            copy.SetPixelIndex(x, y, GetPixelIndex(nx, ny));
        else
            copy.SetPixelColor(x, y, GetPixelColor(nx, ny, true), false);
        copy.SetPixelAlpha(x, y, GetPixelAlpha(nx, ny));
    });
}

// Smooths the image as three separate planes. With iterations of 0 or less the planes are only
// split and joined again.
bool CRaster::Repair(float radius, long iterations, long colorSpace)
{
    if (!pDib)
        return false;
    CRaster r, g, b;
    // Combine below gets the same colorSpace, so the planes are joined by the counterpart of the
    // split chosen here; the two must stay in step.
    switch (colorSpace) {
    case ColorSpaceHSL: SplitHSL(&r, &g, &b); break;
    case ColorSpaceYUV: SplitYUV(&r, &g, &b); break;
    case ColorSpaceYIQ: SplitYIQ(&r, &g, &b); break;
    case ColorSpaceXYZ: SplitXYZ(&r, &g, &b); break;
    default:            SplitRGB(&r, &g, &b); break;
    }
    for (long i = 0; i < iterations; i++) {
        RepairChannel(&r, radius);
        RepairChannel(&g, radius);
        RepairChannel(&b, radius);
    }
    // The three planes do not carry the transparency, so it is taken out as a fourth and handed to
    // Combine; NULL means there is none.
    CRaster* alpha = NULL;
    if (HasAlpha()) {
        alpha = new CRaster;
        AlphaToGrey(alpha);
    }
    Combine(&r, &g, &b, alpha, colorSpace);
    delete alpha;
    return true;
}

// One smoothing step: each inner value is shifted by radius times a correction built from its
// eight neighbours. The results go to a copy, so the whole step works on the old values.
bool CRaster::RepairChannel(CRaster* channel, float radius)
{
    if (!channel || !channel->pDib)
        return false;
    CRaster copy(*channel, TRUE, TRUE, TRUE);
    // These are the last column and row, not the size. The loops run from 1 to just before them,
    // because the differences need a neighbour on both sides; the outermost ring stays as it is.
    long w = (long)channel->GetWidth() - 1, h = (long)channel->GetHeight() - 1;
    const CRaster& c = *channel;
    for (long y = 1; y < h; y++)
        for (long x = 1; x < w; x++) {
            double i = c.GetPixelIndex(x, y);
            double left = c.GetPixelIndex(x - 1, y), right = c.GetPixelIndex(x + 1, y);
            double below = c.GetPixelIndex(x, y - 1), above = c.GetPixelIndex(x, y + 1);
            double ix = (right - left) / 2, iy = (above - below) / 2;
            double ixx = right - 2 * i + left, iyy = above - 2 * i + below;
            double ixy = ((double)c.GetPixelIndex(x + 1, y + 1) + c.GetPixelIndex(x - 1, y - 1) -
                          c.GetPixelIndex(x - 1, y + 1) - c.GetPixelIndex(x + 1, y - 1)) / 4;
            // The divisor is at least 1, so it cannot be zero. For a centre of 120 among
            // neighbours of 100 the slopes are 0, ixx and iyy are -40 and the correction is -80;
            // radius 0.25 then gives 120 - 20 = 100.
            double correction = ((1 + iy * iy) * ixx - ix * iy * ixy + (1 + ix * ix) * iyy) / (1 + ix * ix + iy * iy);
            double v = trunc(i + radius * correction);
            copy.SetPixelIndex(x, y, (BYTE)(!(v > 0) ? 0 : (v > 255 ? 255 : v)));
        }
    return channel->Transfer(copy);
}

static bool SameQuad(RGBQUAD a, RGBQUAD b)
{
    // The reserved byte counts too, so two colours with equal blue, green and red can still differ
    // here.
    return memcmp(&a, &b, sizeof(RGBQUAD)) == 0;
}

// Combines pixel (x, y) of this image with pixel (x + xOffset, y + yOffset) of second, where both
// are selected. Rows are changed in place, so a stop request leaves the earlier rows mixed.
void CRaster::Mix(CRaster& second, long op, long xOffset, long yOffset)
{
    // Limits the area to what both images cover: 100 columns here and 80 in second with an offset
    // of 10 leave min(100, 70) = 70. A zero or negative extent does nothing.
    long wide = min((long)GetWidth(), (long)second.GetWidth() - xOffset);
    long high = min((long)GetHeight(), (long)second.GetHeight() - yOffset);
    RGBQUAD bk = GetTransparentColor();
    long height = (long)GetHeight();
    for (long y = 0; y < high; y++) {
        info.nProgress = (LONG)(y * 100 / height);
        if (info.nEscape)
            return;
        for (long x = 0; x < wide; x++) {
            if (!IsSelected(x, y) || !second.IsSelected(x + xOffset, y + yOffset))
                continue;
            RGBQUAD c1 = GetPixelColor(x, y, true);
            RGBQUAD c2 = second.GetPixelColor(x + xOffset, y + yOffset, true);
            // Starting from the first colour means that an operation whose condition fails leaves
            // the pixel unchanged, and that the reserved byte survives the per-channel operations.
            RGBQUAD d = c1;
            switch (op) {
            case MixAdd:
                // Bytes are added as int, so 200 + 100 is 300 and is cut to 255 rather than
                // wrapping to 44.
                d.rgbBlue = (BYTE)min(255, c1.rgbBlue + c2.rgbBlue);
                d.rgbGreen = (BYTE)min(255, c1.rgbGreen + c2.rgbGreen);
                d.rgbRed = (BYTE)min(255, c1.rgbRed + c2.rgbRed);
                break;
            case MixAnd:
                d.rgbBlue = c1.rgbBlue & c2.rgbBlue;
                d.rgbGreen = c1.rgbGreen & c2.rgbGreen;
                d.rgbRed = c1.rgbRed & c2.rgbRed;
                break;
            case MixXor:
                d.rgbBlue = c1.rgbBlue ^ c2.rgbBlue;
                d.rgbGreen = c1.rgbGreen ^ c2.rgbGreen;
                d.rgbRed = c1.rgbRed ^ c2.rgbRed;
                break;
            case MixOr:
                d.rgbBlue = c1.rgbBlue | c2.rgbBlue;
                d.rgbGreen = c1.rgbGreen | c2.rgbGreen;
                d.rgbRed = c1.rgbRed | c2.rgbRed;
                break;
            // Black in second cuts a hole: the pixel gets this image's transparent colour. Any
            // other colour keeps the pixel.
            case MixMask:
                if (!c2.rgbBlue && !c2.rgbGreen && !c2.rgbRed)
                    d = bk;
                break;
            // Second shows only through the transparent places of this image. MixDestCopy is the
            // reverse: second covers this image except where second has this image's transparent
            // colour.
            case MixSourceCopy:
                if (SameQuad(c1, bk))
                    d = c2;
                break;
            case MixDestCopy:
                if (!SameQuad(c2, bk))
                    d = c2;
                break;
            case MixSubtract:
                d.rgbBlue = (BYTE)max(0, c1.rgbBlue - c2.rgbBlue);
                d.rgbGreen = (BYTE)max(0, c1.rgbGreen - c2.rgbGreen);
                d.rgbRed = (BYTE)max(0, c1.rgbRed - c2.rgbRed);
                break;
            case MixSourceBlend:
                if (SameQuad(c1, bk)) {
                    d = c2;
                } else {
                    long avg = (labs((long)c1.rgbBlue - bk.rgbBlue) + labs((long)c1.rgbGreen - bk.rgbGreen) +
                                labs((long)c1.rgbRed - bk.rgbRed)) / 3;
                    // The two weights add up to 1: an average distance of 4 gives 0.25 and 0.75,
                    // and 16 gives 1 and 0. From 17 on the second would be negative, so the pixel
                    // is left alone.
                    double nearPart = avg / 16.0, farPart = (16 - avg) / 16.0;
                    // Colours close to the transparent one fade into the second image's blue.
                    if (avg < 17) {
                        d.rgbBlue = ClampLong((long long)trunc(c1.rgbBlue * nearPart + c2.rgbBlue * farPart));
                        d.rgbGreen = ClampLong((long long)trunc(c1.rgbGreen * nearPart + c2.rgbBlue * farPart));
                        d.rgbRed = ClampLong((long long)trunc(c1.rgbRed * nearPart + c2.rgbBlue * farPart));
                    }
                }
                break;
            // An unknown operation ends the call at the first selected pixel, before anything is
            // written.
            default:
                return;
            }
            SetPixelColor(x, y, d, false);
        }
    }
}

// Lays second over this image, leaving out its transparent colour. The offset works the other way
// round than in Mix: it is the place in this image where second's pixel (0, 0) lands. Selections
// and stop requests are not looked at.
void CRaster::MixFrom(CRaster& second, long xOffset, long yOffset)
{
    RGBQUAD bk = second.GetTransparentColor();
    long width = (long)second.GetWidth(), height = (long)second.GetHeight();
    for (long x = 0; x < width; x++)
        for (long y = 0; y < height; y++) {
            RGBQUAD c = second.GetPixelColor(x, y, true);
            if (!SameQuad(c, bk))
                SetPixelColor(x + xOffset, y + yOffset, c, false);
        }
}
