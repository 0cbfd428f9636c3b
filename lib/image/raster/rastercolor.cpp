// rastercolor.cpp - CRaster: colour-space conversions, channel images, and the per-pixel colour
// operations (hue, brightness, gamma, lookup tables, threshold, mean, noise).
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>

// Limits to 0..255, truncating toward zero; NaN gives 0.
static BYTE ClampByte(double v)
{
    // The test is written as a negation because every comparison with NaN is false, so NaN takes
    // this return together with zero and the negatives.
    if (!(v > 0))
        return 0;
    // Both limits are tested before the cast, since converting a double that does not fit the
    // integer type is undefined.
    if (v >= 255)
        return 255;
    return (BYTE)(long)v;
}

static BYTE ClampLong(long v)
{
    return (BYTE)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Also serves as a plain three-value container: the conversions below put the first component
// (hue, Y or X) in rgbRed, the second in rgbGreen and the third in rgbBlue. The reserved byte is
// 0, so a caller that wants to keep an alpha value has to copy it back itself.
static RGBQUAD Quad(BYTE red, BYTE green, BYTE blue)
{
    RGBQUAD q;
    q.rgbRed = red;
    q.rgbGreen = green;
    q.rgbBlue = blue;
    q.rgbReserved = 0;
    return q;
}

// Gives the box the per-pixel loops run over, as half-open ranges: x0 <= x < x1 and y0 <= y < y1.
// Rows count upward, so the selection's bottom is the lower row number and becomes y0. With a
// selection this is only its bounding rectangle; loops that must honour its shape also ask
// IsSelected for each pixel.
void CRaster::GetProcessBox(long& x0, long& y0, long& x1, long& y1) const
{
    if (pSelection) {
        x0 = info.rcSelection.left;
        y0 = info.rcSelection.bottom;
        x1 = info.rcSelection.right;
        y1 = info.rcSelection.top;
    } else {
        x0 = 0;
        y0 = 0;
        x1 = (long)GetWidth();
        y1 = (long)GetHeight();
    }
}

// Keeps 15 bits, so the result is 0..32767 even where rand() has a larger range. Noise divides by
// 32767 and relies on this.
long CRaster::RandomValue()
{
    return rand() & 0x7FFF;
}

// Integer conversion with hue, saturation and lightness each on a 0..255 scale. A third of the hue
// circle is 85 and a sixth about 42, so pure red gives hue 0, pure green 85 and pure blue 170.
RGBQUAD CRaster::RGBtoHSL(RGBQUAD colour)
{
    long r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    long hi = max(r, max(g, b)), lo = min(r, min(g, b));
    long d = hi - lo;
    long l = ((hi + lo) * 255 + 255) / 510;
    long h, s;
    // Grey has no hue, and d would be a zero divisor below. The 170 is just a fixed value;
    // HSLtoRGB ignores the hue when the saturation is 0.
    if (hi == lo) {
        s = 0;
        h = 170;
    } else {
        // Neither divisor can be 0 here: hi differs from lo, so hi + lo is above 0 and below 510.
        // The added half of the divisor rounds to nearest.
        if (l <= 127)
            s = (d * 255 + (hi + lo) / 2) / (hi + lo);
        else
            s = (d * 255 + (510 - hi - lo) / 2) / (510 - hi - lo);
        // Each value is that channel's distance from the maximum, scaled to 0..42. For red 255,
        // green 0, blue 128, gd is 42 and bd is 21, so the hue is -21, which is stored as 235.
        long rd = ((hi - r) * 42 + d / 2) / d;
        long gd = ((hi - g) * 42 + d / 2) / d;
        long bd = ((hi - b) * 42 + d / 2) / d;
        if (r == hi)
            h = bd - gd;
        else if (g == hi)
            h = 85 + rd - bd;
        else
            h = 170 + gd - rd;
    }
    // The hue is kept in 8 bits: a negative difference wraps.
    return Quad((BYTE)(h & 0xFF), (BYTE)s, (BYTE)l);
}

// Takes a hue in degrees and returns one channel's level between m1 and m2: rising over 0..60,
// full to 180, falling to 240, then low. HSLtoRGB passes a hue of 0..360 shifted by at most 120
// either way, so a single turn of correction is enough.
float CRaster::HueToRGB(float m1, float m2, float hue)
{
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

// Inverse of RGBtoHSL up to rounding. The three channels read the same curve 120 degrees apart: a
// stored hue of 85 becomes 120 degrees, so green is read at 120 and gets m2, while red at 240 and
// blue at 0 both get m1.
RGBQUAD CRaster::HSLtoRGB(RGBQUAD hsl)
{
    float h = hsl.rgbRed * 360.0f / 255;
    float s = hsl.rgbGreen / 255.0f;
    float l = hsl.rgbBlue / 255.0f;
    float m2 = l <= 0.5f ? l * (1 + s) : l + s - l * s;
    float m1 = 2 * l - m2;
    if (s == 0) {
        BYTE v = (BYTE)(l * 255);
        return Quad(v, v, v);
    }
    return Quad((BYTE)(HueToRGB(m1, m2, h + 120) * 255), (BYTE)(HueToRGB(m1, m2, h) * 255),
                (BYTE)(HueToRGB(m1, m2, h - 120) * 255));
}

RGBQUAD CRaster::HSLtoRGB(COLORREF hsl)
{
    // The quad's red byte receives the COLORREF's low byte, the hue.
    return HSLtoRGB(ColorrefToQuad(hsl));
}

// The coefficients are single-precision constants; the sums are formed in double precision.
RGBQUAD CRaster::RGBtoYUV(RGBQUAD colour)
{
    double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    // Y is cut to a whole number before the differences are formed, so u and v are relative to the
    // stored Y. Pure red gives y = 76, u = 85 and v = 255. The 128 added to u and v lets signed
    // differences fit a byte; YUVtoRGB subtracts it again.
    long y = (long)((double)0.299f * r + (double)0.587f * g + (double)0.114f * b);
    double u = (b - y) * (double)0.565f + 128;
    double v = (r - y) * (double)0.713f + 128;
    return Quad(ClampLong(y), ClampByte(u), ClampByte(v));
}

RGBQUAD CRaster::YUVtoRGB(RGBQUAD yuv)
{
    double y = yuv.rgbRed, u = yuv.rgbGreen - 128, v = yuv.rgbBlue - 128;
    return Quad(ClampByte(y + (double)1.403f * v), ClampByte(y - (double)0.344f * u - (double)0.714f * v),
                ClampByte(y + (double)1.770f * u));
}

RGBQUAD CRaster::RGBtoYIQ(RGBQUAD colour)
{
    double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    return Quad(ClampByte((double)0.2992f * r + (double)0.5868f * g + (double)0.114f * b),
                ClampByte((double)0.596f * r - (double)0.2742f * g - (double)0.3219f * b + 128),
                ClampByte((double)0.2109f * r - (double)0.5229f * g + (double)0.312f * b + 128));
}

RGBQUAD CRaster::YIQtoRGB(RGBQUAD yiq)
{
    // The 128 that RGBtoYIQ added to the second and third components is taken off first. These are
    // signed again from here on, and the sums can leave 0..255, hence the clamping.
    double y = yiq.rgbRed, i = yiq.rgbGreen - 128, q = yiq.rgbBlue - 128;
    return Quad(ClampByte(y + (double)0.956f * i + (double)0.621f * q),
                ClampByte(y - (double)0.273f * i - (double)0.647f * q),
                ClampByte(y - (double)1.104f * i + (double)1.701f * q));
}

RGBQUAD CRaster::RGBtoXYZ(RGBQUAD colour)
{
    // White would give a Z sum of about 1.0888 * 255, which does not fit a byte, so Z alone is
    // scaled down by 0.9184837. White is stored as X = 242, Y = 255, Z = 255.
    double r = colour.rgbRed, g = colour.rgbGreen, b = colour.rgbBlue;
    // The sums stay within 0..255 for any input.
    return Quad((BYTE)(long)((double)0.412453f * r + (double)0.357580f * g + (double)0.180423f * b),
                (BYTE)(long)((double)0.212671f * r + (double)0.715160f * g + (double)0.072169f * b),
                (BYTE)(long)(((double)0.019334f * r + (double)0.119193f * g + (double)0.950227f * b) *
                             (double)0.9184837f));
}

RGBQUAD CRaster::XYZtoRGB(RGBQUAD xyz)
{
    double x = xyz.rgbRed, y = xyz.rgbGreen, z = xyz.rgbBlue;
    // Reciprocal of the factor RGBtoXYZ applies to Z; the two constants have to change together.
    const double k = 1.088751;
    return Quad(ClampByte((double)3.240479f * x - (double)1.537150f * y - (double)0.498535f * z * k),
                ClampByte((double)-0.969256f * x + (double)1.875992f * y + (double)0.041556f * z * k),
                ClampByte((double)0.055648f * x - (double)0.204043f * y + (double)1.057311f * z * k));
}

// The values of one pixel's channel images, in the order of the split's destinations.
typedef void (*SplitValues)(RGBQUAD colour, BYTE out[4]);

// Leaves out[3] untouched. Split zeroes the array for each pixel, so a fourth destination would
// get 0 from the three-channel conversions.
static void ToChannels(RGBQUAD c, BYTE out[4])
{
    out[0] = c.rgbRed;
    out[1] = c.rgbGreen;
    out[2] = c.rgbBlue;
}

static void RgbChannels(RGBQUAD c, BYTE out[4]) { ToChannels(c, out); }
static void YuvChannels(RGBQUAD c, BYTE out[4]) { ToChannels(CRaster::RGBtoYUV(c), out); }
static void YiqChannels(RGBQUAD c, BYTE out[4]) { ToChannels(CRaster::RGBtoYIQ(c), out); }
static void XyzChannels(RGBQUAD c, BYTE out[4]) { ToChannels(CRaster::RGBtoXYZ(c), out); }
static void HslChannels(RGBQUAD c, BYTE out[4]) { ToChannels(CRaster::RGBtoHSL(c), out); }

static void CmykChannels(RGBQUAD c, BYTE out[4])
{
    out[0] = (BYTE)(255 - c.rgbRed);
    out[1] = (BYTE)(255 - c.rgbGreen);
    // The weights add up to 1024, so the shift by 10 divides by their sum and white gives exactly
    // 255. Cyan, magenta and yellow are plain complements, with no black taken out of them.
    out[2] = (BYTE)(255 - c.rgbBlue);
    // The grey level itself, not its complement.
    out[3] = (BYTE)((117 * c.rgbBlue + 601 * c.rgbGreen + 306 * c.rgbRed) >> 10);
}

// Shared worker of the Split methods. It fills one 8-bit image for each destination that is not
// NULL, with the channel value stored as the pixel index, then gives the images a grey palette and
// moves them out. Returns false when there is no source image or no destination at all.
static bool Split(const CRaster& image, CRaster* const dest[4], SplitValues values)
{
    if (!image.pDib || (!dest[0] && !dest[1] && !dest[2] && !dest[3]))
        return false;
    long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    // A temporary that cannot be made stays empty, and so does its destination.
    CRaster channel[4];
    for (int i = 0; i < 4; i++)
        if (dest[i])
            channel[i].Create((DWORD)width, (DWORD)height, 8, ImageTypeUnknown);
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            BYTE out[4] = {0, 0, 0, 0};
            values(image.GetPixelColor(x, y, true), out);
            // The size_t cast keeps the row offset from being computed in 32 bits on 64-bit
            // builds.
            for (int i = 0; i < 4; i++)
                if (channel[i].pDib)
                    channel[i].info.pBits[(size_t)y * channel[i].info.dwRowBytes + x] = out[i];
        }
    // Destinations are written only now, so this image may be one of them.
    for (int i = 0; i < 4; i++)
        if (dest[i]) {
            channel[i].SetGrayPalette();
            dest[i]->Transfer(channel[i]);
        }
    return true;
}

bool CRaster::SplitRGB(CRaster* red, CRaster* green, CRaster* blue)
{
    CRaster* const dest[4] = {red, green, blue, NULL};
    return Split(*this, dest, RgbChannels);
}

bool CRaster::SplitYUV(CRaster* y, CRaster* u, CRaster* v)
{
    CRaster* const dest[4] = {y, u, v, NULL};
    return Split(*this, dest, YuvChannels);
}

bool CRaster::SplitYIQ(CRaster* y, CRaster* i, CRaster* q)
{
    CRaster* const dest[4] = {y, i, q, NULL};
    return Split(*this, dest, YiqChannels);
}

bool CRaster::SplitXYZ(CRaster* x, CRaster* y, CRaster* z)
{
    CRaster* const dest[4] = {x, y, z, NULL};
    return Split(*this, dest, XyzChannels);
}

bool CRaster::SplitHSL(CRaster* hue, CRaster* saturation, CRaster* lightness)
{
    CRaster* const dest[4] = {hue, saturation, lightness, NULL};
    return Split(*this, dest, HslChannels);
}

bool CRaster::SplitCMYK(CRaster* cyan, CRaster* magenta, CRaster* yellow, CRaster* black)
{
    CRaster* const dest[4] = {cyan, magenta, yellow, black};
    return Split(*this, dest, CmykChannels);
}

// Counterpart of the Split methods: red, green and blue carry the first, second and third
// component of colorSpace, and the pixels are converted to RGB while a 24-bit image is built. A
// colorSpace without a case below is taken as RGB. Alpha may be NULL; the other three are
// required.
bool CRaster::Combine(CRaster* red, CRaster* green, CRaster* blue, CRaster* alpha, long colorSpace)
{
    if (!red || !green || !blue)
        return false;
    DWORD w = red->GetWidth(), h = red->GetHeight();
    // The other channels take the red channel's size; the caller's images change.
    green->Resample((long)w, (long)h, 1, NULL);
    blue->Resample((long)w, (long)h, 1, NULL);
    if (alpha)
        alpha->Resample((long)w, (long)h, 1, NULL);
    // Built apart and moved in at the end, so that this image may also be one of the channels.
    CRaster result;
    result.CopyInfo(*this);
    result.Create(w, h, 24, ImageTypeUnknown);
    if (alpha)
        result.CreateAlpha();
    for (long y = 0; y < (long)h; y++) {
        info.nProgress = (LONG)(y * 100 / (long)h);
        for (long x = 0; x < (long)w; x++) {
            // Pixel indexes are used directly as component values and no palette is looked up, so
            // the channels have to be images whose index is the level, such as those Split makes.
            RGBQUAD c = Quad(red->GetPixelIndex(x, y), green->GetPixelIndex(x, y), blue->GetPixelIndex(x, y));
            switch (colorSpace) {
            case ColorSpaceHSL: c = HSLtoRGB(c); break;
            case ColorSpaceYUV: c = YUVtoRGB(c); break;
            case ColorSpaceYIQ: c = YIQtoRGB(c); break;
            case ColorSpaceXYZ: c = XYZtoRGB(c); break;
            default: break;
            }
            result.SetPixelColor(x, y, c, false);
            if (alpha)
                result.SetPixelAlpha(x, y, alpha->GetPixelIndex(x, y));
        }
    }
    // Progress was counted in this image's info, while the result took its copy before the loop,
    // so the final value is carried over before the transfer.
    result.info.nProgress = info.nProgress;
    return Transfer(result);
}

bool CRaster::Colorize(BYTE hue, BYTE saturation)
{
    if (!pDib)
        return false;
    // With a palette, recolouring the entries changes every pixel that uses them, so this branch
    // does not look at the selection. Only images without a palette are limited to it.
    if (header.biClrUsed) {
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; i++) {
            RGBQUAD hsl = RGBtoHSL(pal[i]);
            hsl.rgbRed = hue;
            hsl.rgbGreen = saturation;
            RGBQUAD c = HSLtoRGB(hsl);
            // The fourth byte is the entry's alpha; it stays.
            c.rgbReserved = pal[i].rgbReserved;
            SetPaletteColor((BYTE)i, c);
        }
        return true;
    }
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    for (long y = y0; y < y1; y++)
        for (long x = x0; x < x1; x++)
            if (IsSelected(x, y)) {
                // Only hue and saturation are replaced; the lightness in rgbBlue survives, which
                // keeps the picture's shading.
                RGBQUAD hsl = RGBtoHSL(GetPixelColor(x, y, true));
                hsl.rgbRed = hue;
                hsl.rgbGreen = saturation;
                SetPixelColor(x, y, HSLtoRGB(hsl), false);
            }
    return true;
}

void CRaster::HuePalette(float correction)
{
    DWORD n = header.biClrUsed;
    if (!GetPalette())
        return;
    // A single entry only ever takes hue 0, whatever the step.
    DWORD step = n > 1 ? 255 / (n - 1) : 0;
    for (DWORD i = 0; i < n; i++) {
        // The step is a whole number: 16 entries give 17, so a correction of 1 runs through hues
        // 0, 17, ... 255. With 100 entries the step is 2 and the last hue is 198. A correction of
        // -1 with step 17 gives -17 for entry 1, which becomes 239.
        double v = trunc((double)(i * correction * step));
        // The low 8 bits, also of negative and of very large values.
        v = fmod(v, 256);
        if (v < 0)
            v += 256;
        // The range test also catches NaN, which an infinite correction produces, and turns it
        // into hue 0 rather than casting it.
        BYTE hue = v >= 0 && v < 256 ? (BYTE)(long)v : 0;
        SetPaletteColor((BYTE)i, HSLtoRGB(Quad(hue, 240, 120)));
    }
}

bool CRaster::Light(long brightness, long contrast)
{
    if (!pDib)
        return false;
    // Contrast is a percentage around the mid level 128: 0 leaves it alone, 100 doubles the
    // distance from 128, and -100 flattens everything to 128 + brightness. With contrast 50 and
    // brightness 10, level 200 becomes 72 * 1.5 + 10 + 128 = 246.
    float c = (contrast + 100) / 100.0f;
    BYTE table[256];
    for (long i = 0; i < 256; i++)
        table[i] = ClampByte(trunc((i - 128) * (double)c + brightness + 128));
    return Lut(table);
}

bool CRaster::Gamma(float gamma)
{
    // Zero, negative and NaN would fill the table from infinities and NaN.
    if (!pDib || !(gamma > 0))
        return false;
    double g = (float)(1 / gamma);
    // Scales the curve so that its top end comes back to 255. For gamma 2 the exponent is 0.5 and
    // level 64 becomes 8 * 255 / 15.97, stored as 127; values above 1 therefore brighten the
    // middle tones.
    double m = pow(255.0, g) / 255;
    BYTE table[256];
    for (long i = 0; i < 256; i++)
        table[i] = ClampByte(pow((double)i, g) / m);
    return Lut(table);
}

bool CRaster::ShiftRGB(long red, long green, long blue)
{
    if (!pDib)
        return false;
    // Amounts beyond a full swing give the same result and cannot overflow.
    red = max(-256L, min(256L, red));
    green = max(-256L, min(256L, green));
    blue = max(-256L, min(256L, blue));
    // Captures the amounts by reference after they were limited. The reserved byte passes through
    // unchanged, so a palette entry keeps its own.
    auto shift = [&](RGBQUAD c) {
        c.rgbRed = ClampLong(c.rgbRed + red);
        c.rgbGreen = ClampLong(c.rgbGreen + green);
        c.rgbBlue = ClampLong(c.rgbBlue + blue);
        return c;
    };
    if (header.biClrUsed) {
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; i++)
            SetPaletteColor((BYTE)i, shift(pal[i]));
        return true;
    }
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    for (long y = y0; y < y1; y++)
        for (long x = x0; x < x1; x++)
            if (IsSelected(x, y))
                SetPixelColor(x, y, shift(GetPixelColor(x, y, true)), false);
    return true;
}

// Applies one table to all three colour channels; it must hold 256 entries. Light and Gamma end
// here. The work is done on grey indexes, palette entries, raw bytes or single pixels, depending
// on the format and the selection.
bool CRaster::Lut(const BYTE* table)
{
    if (!pDib || !table)
        return false;
    const RECT& box = info.rcSelection;
    if (header.biClrUsed) {
        // In a grey 8-bit image the index is the level, so the selected pixels can be remapped one
        // by one. Changing the palette instead would also alter pixels outside the selection, as
        // happens for the other palette images below.
        if (pSelection && header.biBitCount == 8 && IsGrayScale()) {
            for (long y = box.bottom; y < box.top; y++) {
                info.nProgress = (LONG)(y * (100.0f / box.top));
                for (long x = box.left; x < box.right; x++)
                    if (IsSelected(x, y))
                        SetPixelIndex(x, y, table[GetPixelIndex(x, y)]);
            }
            return true;
        }
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; i++) {
            pal[i].rgbRed = table[pal[i].rgbRed];
            pal[i].rgbGreen = table[pal[i].rgbGreen];
            pal[i].rgbBlue = table[pal[i].rgbBlue];
        }
        // The entries were written in place, not through SetPaletteColor, so the remembered
        // nearest-colour result has to be invalidated here.
        info.bLastNearestValid = false;
        return true;
    }
    // One table serves every channel, so the order of the colour bytes does not matter and the
    // buffer can be treated as a flat run. This includes the padding at the row ends.
    if (!pSelection) {
        for (DWORD i = 0; i < header.biSizeImage; i++)
            info.pBits[i] = table[info.pBits[i]];
        return true;
    }
    for (long y = box.bottom; y < box.top; y++) {
        info.nProgress = (LONG)(y * (100.0f / box.top));
        for (long x = box.left; x < box.right; x++)
            if (IsSelected(x, y)) {
                RGBQUAD c = GetPixelColor(x, y, true);
                c.rgbRed = table[c.rgbRed];
                c.rgbGreen = table[c.rgbGreen];
                c.rgbBlue = table[c.rgbBlue];
                SetPixelColor(x, y, c, false);
            }
    }
    return true;
}

// Separate 256-entry tables per channel. tableA may be NULL, which leaves alpha values as they
// were read; it is used only for images without a palette, and a palette image is changed as a
// whole whatever the selection.
bool CRaster::Lut(const BYTE* tableR, const BYTE* tableG, const BYTE* tableB, const BYTE* tableA)
{
    if (!pDib || !tableR || !tableG || !tableB)
        return false;
    if (header.biClrUsed) {
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; i++) {
            pal[i].rgbRed = tableR[pal[i].rgbRed];
            pal[i].rgbGreen = tableG[pal[i].rgbGreen];
            pal[i].rgbBlue = tableB[pal[i].rgbBlue];
        }
        info.bLastNearestValid = false;
        return true;
    }
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    for (long y = y0; y < y1; y++) {
        info.nProgress = (LONG)(y * (100.0f / y1));
        for (long x = x0; x < x1; x++)
            if (IsSelected(x, y)) {
                RGBQUAD c = GetPixelColor(x, y, true);
                c.rgbRed = tableR[c.rgbRed];
                c.rgbGreen = tableG[c.rgbGreen];
                c.rgbBlue = tableB[c.rgbBlue];
                if (tableA)
                    c.rgbReserved = tableA[c.rgbReserved];
                SetPixelColor(x, y, c, true);
            }
    }
    return true;
}

// Turns the image into a black and white 1-bit one. Levels strictly above the threshold become
// white: with level 128, 128 turns black and 129 white, and level 255 makes everything black. An
// image that already has 1 bit is left as it is.
bool CRaster::Threshold(BYTE level)
{
    if (!pDib)
        return false;
    if (header.biBitCount == 1)
        return true;
    // Has to come first: the comparison below reads pixel indexes, which stand for brightness only
    // once the image is grey.
    if (!GrayScale())
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    CRaster result;
    result.CopyInfo(*this);
    result.Create((DWORD)width, (DWORD)height, 1, info.dwImageType);
    result.CopySelection(*this);
    result.CopyAlpha(*this);
    for (long y = 0; y < height; y++) {
        info.nProgress = (LONG)(y * 100 / height);
        if (info.nEscape)
            break;
        for (long x = 0; x < width; x++)
            result.SetPixelIndex(x, y, GetPixelIndex(x, y) > level ? 1 : 0);
    }
    result.SetPaletteColor(0, Quad(0, 0, 0));
    result.SetPaletteColor(1, Quad(255, 255, 255));
    // The transparent index goes through the same comparison as the pixels, since only 0 and 1
    // exist in the result; -1 means there is none.
    if (result.info.nTransIndex != -1)
        result.info.nTransIndex = result.info.nTransIndex > level ? 1 : 0;
    result.info.nProgress = info.nProgress;
    return Transfer(result);
}

float CRaster::Mean()
{
    if (!pDib)
        return 0;
    // The conversion to grey happens on a copy, so measuring does not change the caller's image.
    CRaster grey(*this, TRUE, TRUE, TRUE);
    if (!grey.GrayScale())
        return 0;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    // The rows are read straight from the buffer below, without a bounds check per pixel, so the
    // box is first cut to the image. The test that follows also keeps the divisors from being 0;
    // an empty box gives 0.
    x0 = max(x0, 0L);
    y0 = max(y0, 0L);
    x1 = min(x1, (long)GetWidth());
    y1 = min(y1, (long)GetHeight());
    if (x0 >= x1 || y0 >= y1)
        return 0;
    float sum = 0;
    for (long y = y0; y < y1; y++) {
        info.nProgress = (LONG)(y * 100 / y1);
        const BYTE* row = grey.info.pBits + (size_t)y * grey.info.dwRowBytes;
        for (long x = x0; x < x1; x++)
            sum += row[x];
    }
    // Dividing twice avoids forming width * height as an integer, which could overflow for a large
    // box.
    return sum / (x1 - x0) / (y1 - y0);
}

bool CRaster::Noise(long level)
{
    if (!pDib)
        return false;
    long x0, y0, x1, y1;
    GetProcessBox(x0, y0, x1, y1);
    // The random part lies between -0.5 and 0.5, so a level of 50 moves a channel by at most 25
    // either way. Each channel draws its own number, which makes the noise coloured rather than
    // grey.
    auto noisy = [&](BYTE channel) {
        return ClampByte(channel + trunc((RandomValue() / 32767.0 - 0.5) * level));
    };
    for (long y = y0; y < y1; y++) {
        info.nProgress = (LONG)(y * 100 / y1);
        for (long x = x0; x < x1; x++)
            if (IsSelected(x, y)) {
                RGBQUAD c = GetPixelColor(x, y, true);
                c.rgbRed = noisy(c.rgbRed);
                c.rgbGreen = noisy(c.rgbGreen);
                c.rgbBlue = noisy(c.rgbBlue);
                SetPixelColor(x, y, c, false);
            }
    }
    return true;
}
