// rasterresample.cpp - CRaster: interpolating geometry: free rotation, resampling, skew and circular
// warps. Samples outside the source take what the pixel accessors give there.
//
// Every result is cleared or copied from the source before its loop, so a run stopped through
// nEscape hands over defined pixels. Positions read straight from the rows are clamped to the image.
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <vector>

// Pixel (x, y) of dst takes the index (palette images) or colour, and the alpha value, of source
// pixel (sx, sy), which may lie outside.
static inline void CopySample(const CRaster& src, long sx, long sy, CRaster& dst, long x, long y)
{
    if (src.header.biClrUsed)
        dst.SetPixelIndex(x, y, src.GetPixelIndex(sx, sy));
    else
        dst.SetPixelColor(x, y, src.GetPixelColor(sx, sy, true), false);
    dst.SetPixelAlpha(x, y, src.GetPixelAlpha(sx, sy));
}

static inline long ClampTo(long v, long high)
{
    return v < 0 ? 0 : (v > high ? high : v);
}

static inline BYTE ToByte(long v)
{
    return (BYTE)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

bool CRaster::Rotate(float angle, CRaster* dest)
{
    if (!pDib)
        return false;
    double a = (double)((-angle) * acosf(0.0f) / 90.0f);
    double c = cos(a), s = sin(a);

    long width = (long)GetWidth(), height = (long)GetHeight();
    const long cornerX[4] = {0, width, 0, width - 1};
    const long cornerY[4] = {0, 0, height, height};
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int k = 1; k < 4; k++) {
        long tx = (long)floor(cornerX[k] * c - cornerY[k] * s);
        long ty = (long)floor(cornerX[k] * s + cornerY[k] * c);
        x0 = min(x0, tx);
        x1 = max(x1, tx);
        y0 = min(y0, ty);
        y1 = max(y1, ty);
    }
    long newWidth = x1 - x0 + 2, newHeight = y1 - y0 + 2;

    CRaster temp;
    if (!CreateKeptTemp(temp, (DWORD)newWidth, (DWORD)newHeight))
        return false;
    if (pAlpha) {
        // Every result pixel's alpha is written below: the zero pages need no filling first.
        size_t n = (size_t)newWidth * newHeight;
        temp.pAlpha = (BYTE*)calloc(n ? n : 1, 1);
        if (!temp.pAlpha)
            return false;
    }

    // The products of each column, made as the position formula makes them, so that every pixel
    // lands exactly where x * c + y * s - 0.5 puts it.
    std::vector<double> columnC((size_t)newWidth), columnS((size_t)newWidth);
    for (long i = 0; i < newWidth; i++) {
        double x = (double)(x0 + i);
        columnC[(size_t)i] = x * c;
        columnS[(size_t)i] = x * s;
    }
    // What a position outside the source gives, read once.
    const BYTE outsideIndex = GetPixelIndex(-1, -1);
    const RGBQUAD outsideColour = GetPixelColor(-1, -1, true);
    // One walk over the result per depth, so that the pixel copy is inlined into the loop.
    auto walk = [&](auto put) {
        for (long j = 0; j < newHeight && !info.nEscape; j++) {
            double y = (double)(y0 + j);
            double ys = y * s, yc = y * c;
            BYTE* out = temp.info.pBits + (size_t)j * temp.info.dwRowBytes;
            BYTE* alphaOut = temp.pAlpha ? temp.pAlpha + (size_t)j * newWidth : NULL;
            for (long i = 0; i < newWidth; i++) {
                long sx = (long)(columnC[(size_t)i] + ys - 0.5);
                long sy = (long)(yc - columnS[(size_t)i] - 0.5);
                bool inside = (unsigned long)sx < (unsigned long)width && (unsigned long)sy < (unsigned long)height;
                put(out, i, j, sx, sy, inside);
                if (alphaOut)
                    alphaOut[i] = inside ? pAlpha[(size_t)sy * width + sx] : 0;
            }
            info.nProgress = j * 100 / newHeight;
        }
    };
    if (header.biBitCount == 24) {
        walk([&](BYTE* out, long i, long, long sx, long sy, bool inside) {
            BYTE* p = out + 3 * i;
            if (inside) {
                const BYTE* q = info.pBits + (size_t)sy * info.dwRowBytes + 3 * sx;
                p[0] = q[0];
                p[1] = q[1];
                p[2] = q[2];
            } else {
                p[0] = outsideColour.rgbBlue;
                p[1] = outsideColour.rgbGreen;
                p[2] = outsideColour.rgbRed;
            }
        });
    } else if (header.biBitCount == 8) {
        walk([&](BYTE* out, long i, long, long sx, long sy, bool inside) {
            out[i] = inside ? info.pBits[(size_t)sy * info.dwRowBytes + sx] : outsideIndex;
        });
    } else {
        walk([&](BYTE*, long i, long j, long sx, long sy, bool inside) {
            temp.SetPixelIndex(i, j, inside ? GetPixelIndex(sx, sy) : outsideIndex);
        });
    }
    return (dest ? dest : this)->Transfer(temp);
}

float CRaster::BSplineWeight(float x)
{
    float p[4];
    const float at[4] = {x + 2.0f, x + 1.0f, x, x - 1.0f};
    for (int k = 0; k < 4; k++)
        p[k] = at[k] > 0.0f ? at[k] * at[k] * at[k] : 0.0f;
    return (p[0] - 4.0f * p[1] + 6.0f * p[2] - 4.0f * p[3]) * 0.16666667f;
}

// Colour of an inside pixel: 24-bit images straight from the rows.
static inline RGBQUAD ColourAt(const CRaster& image, long x, long y)
{
    if (image.header.biClrUsed)
        return image.GetPixelColor(x, y, false);
    const BYTE* p = image.info.pBits + (size_t)y * image.info.dwRowBytes + 3 * x;
    RGBQUAD c = {p[0], p[1], p[2], 0};
    return c;
}

static inline void PutColour(CRaster& image, long x, long y, BYTE red, BYTE green, BYTE blue)
{
    if (image.header.biClrUsed) {
        RGBQUAD c = {blue, green, red, 0};
        image.SetPixelColor(x, y, c, false);
        return;
    }
    BYTE* p = image.info.pBits + (size_t)y * image.info.dwRowBytes + 3 * x;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

static void ResampleNearest(CRaster& src, CRaster& dst, float xs, float ys)
{
    long width = (long)src.GetWidth(), height = (long)src.GetHeight();
    long nx = (long)dst.GetWidth(), ny = (long)dst.GetHeight();
    for (long y = 0; y < ny && !src.info.nEscape; y++) {
        long sy = ClampTo((long)(y * ys), height - 1);
        for (long x = 0; x < nx; x++)
            dst.SetPixelColor(x, y, src.GetPixelColor(ClampTo((long)(x * xs), width - 1), sy, true), false);
        src.info.nProgress = y * 100 / ny;
    }
}

static void ResampleBSpline(CRaster& src, CRaster& dst, float xs, float ys)
{
    long width = (long)src.GetWidth(), height = (long)src.GetHeight();
    long nx = (long)dst.GetWidth(), ny = (long)dst.GetHeight();
    for (long y = 0; y < ny && !src.info.nEscape; y++) {
        float fy = y * ys - 0.5f;
        long iy = (long)floorf(fy);
        float b = fy - (float)iy;
        float wy[4];
        for (int m = -1; m <= 2; m++)
            wy[m + 1] = CRaster::BSplineWeight((float)m - b);
        for (long x = 0; x < nx; x++) {
            float fx = x * xs - 0.5f;
            long ix = (long)floorf(fx);
            float a = fx - (float)ix;
            float wx[4];
            for (int n = -1; n <= 2; n++)
                wx[n + 1] = CRaster::BSplineWeight(a - (float)n);
            float red = 0, green = 0, blue = 0;
            for (int m = -1; m <= 2; m++) {
                long py = ClampTo(iy + m, height - 1);
                for (int n = -1; n <= 2; n++) {
                    float w = wy[m + 1] * wx[n + 1];
                    RGBQUAD c = ColourAt(src, ClampTo(ix + n, width - 1), py);
                    red += w * c.rgbRed;
                    green += w * c.rgbGreen;
                    blue += w * c.rgbBlue;
                }
            }
            PutColour(dst, x, y, ToByte((long)red), ToByte((long)green), ToByte((long)blue));
        }
        src.info.nProgress = y * 100 / ny;
    }
}

static void ResampleBilinear(CRaster& src, CRaster& dst, float xs, float ys)
{
    long width = (long)src.GetWidth(), height = (long)src.GetHeight();
    long nx = (long)dst.GetWidth(), ny = (long)dst.GetHeight();
    for (long y = 0; y < ny && !src.info.nEscape; y++) {
        float fy = y * ys;
        long iy = (long)fy;
        float dy = fy - (float)iy;
        iy = ClampTo(iy, height - 1);
        long iy1 = min(height - 1, iy + 1);
        for (long x = 0; x < nx; x++) {
            float fx = x * xs;
            long ix = (long)fx;
            float dx = fx - (float)ix;
            ix = ClampTo(ix, width - 1);
            long ix1 = min(width - 1, ix + 1);
            RGBQUAD c00 = ColourAt(src, ix, iy), c10 = ColourAt(src, ix1, iy);
            RGBQUAD c01 = ColourAt(src, ix, iy1), c11 = ColourAt(src, ix1, iy1);
            BYTE out[3];
            const BYTE* p00 = &c00.rgbBlue; const BYTE* p10 = &c10.rgbBlue;
            const BYTE* p01 = &c01.rgbBlue; const BYTE* p11 = &c11.rgbBlue;
            for (int k = 0; k < 3; k++) {
                float t1 = p00[k] * (1 - dy) + dy * p01[k];
                float t2 = p10[k] * (1 - dy) + dy * p11[k];
                out[k] = ToByte((long)((1 - dx) * t1 + dx * t2));
            }
            PutColour(dst, x, y, out[2], out[1], out[0]);
        }
        src.info.nProgress = y * 100 / ny;
    }
}

// Area averaging of a 24-bit reduction in thousandths of a source pixel, source rows read once in
// order. Sums are 64-bit: a large reduction overflows 32 bits. Output positions that float steps
// could push past the last column or row land in a spare slot or are not written.
static void ResampleArea(CRaster& src, CRaster& dst, float xs, float ys)
{
    long width = (long)src.GetWidth(), height = (long)src.GetHeight();
    long nx = (long)dst.GetWidth(), ny = (long)dst.GetHeight();
    std::vector<long long> band1((size_t)nx * 3 + 3, 0), band2((size_t)nx * 3 + 3, 0);
    long long* cur = band1.data();
    long long* next = band2.data();
    long long area = (long long)(xs * 1000 * ys);
    if (area < 1)
        area = 1;

    // Where each source column falls is the same on every row: its output column, and for a
    // column split by an output border the thousandths f that go to the next one (-1 = whole).
    std::vector<long> columnOut((size_t)width), columnSplit((size_t)width);
    {
        long ox = 0;
        float xb = xs - 1;
        for (long x = 0; x < width; x++) {
            columnOut[(size_t)x] = ox;
            if (x < xb) {
                columnSplit[(size_t)x] = -1;
            } else {
                columnSplit[(size_t)x] = (long)((x - xb) * 1000);
                ox = min(ox + 1, nx);
                xb += xs;
            }
        }
    }

    long oy = 0;
    float yb = ys - 1;
    auto write = [&](long ox) {
        if (ox >= nx || oy >= ny)
            return;
        BYTE* p = dst.info.pBits + (size_t)oy * dst.info.dwRowBytes + 3 * ox;
        for (int k = 0; k < 3; k++)
            p[k] = ToByte((long)(cur[3 * ox + k] / area));
    };

    for (long y = 0; y < height && !src.info.nEscape; y++) {
        src.info.nProgress = y * 100 / height;
        const BYTE* row = src.info.pBits + (size_t)y * src.info.dwRowBytes;
        long ox = 0;
        if (y < yb) {
            // A row wholly inside the band: whole columns add up unweighted into a run sum, which
            // goes in (times 1000) when the run reaches a split column.
            long long run[3] = {0, 0, 0};
            for (long x = 0; x < width; x++) {
                const BYTE* c = row + 3 * x;
                long f = columnSplit[(size_t)x];
                if (f < 0) {
                    run[0] += c[0];
                    run[1] += c[1];
                    run[2] += c[2];
                    continue;
                }
                ox = columnOut[(size_t)x];
                long on = min(ox + 1, nx);
                for (int k = 0; k < 3; k++) {
                    cur[3 * ox + k] += 1000 * run[k] + (1000 - f) * c[k];
                    cur[3 * on + k] += f * c[k];
                    run[k] = 0;
                }
                ox = on;
            }
            for (int k = 0; k < 3; k++)
                cur[3 * ox + k] += 1000 * run[k];
            continue;
        }

        // A row split between two bands: whole columns again add up into a run, which goes to
        // both bands by their weights.
        long g = (long)((y - yb) * 1000);
        long long run[3] = {0, 0, 0};
        for (long x = 0; x < width; x++) {
            const BYTE* c = row + 3 * x;
            long f = columnSplit[(size_t)x];
            if (f < 0) {
                run[0] += c[0];
                run[1] += c[1];
                run[2] += c[2];
            } else {
                long on = min(ox + 1, nx);
                for (int k = 0; k < 3; k++) {
                    cur[3 * ox + k] += (1000 - g) * run[k];
                    next[3 * ox + k] += g * run[k];
                    run[k] = 0;
                }
                for (int k = 0; k < 3; k++) {
                    cur[3 * ox + k] += (1000 - g) * (1000 - f) * c[k] / 1000;
                    next[3 * ox + k] += (1000 - f) * g * c[k] / 1000;
                }
                write(ox);
                for (int k = 0; k < 3; k++) {
                    cur[3 * on + k] += (1000 - g) * f * c[k] / 1000;
                    next[3 * on + k] = g * f * c[k] / 1000;
                }
                ox = on;
            }
        }
        for (int k = 0; k < 3; k++) {
            cur[3 * ox + k] += (1000 - g) * run[k];
            next[3 * ox + k] += g * run[k];
        }
        if (ox < nx)
            write(ox);
        long long* t = cur;
        cur = next;
        next = t;
        memset(next, 0, ((size_t)nx * 3 + 3) * sizeof(long long));
        oy++;
        yb += ys;
    }
    if (oy < ny)
        for (long ox = 0; ox < nx; ox++)
            write(ox);
}

// A 24-bit reduction by exactly one half: the area filter's weights are then whole, so each output
// channel is the truncated mean of its 2 x 2 block, as ResampleArea gives it. A run stopped before
// a block's second row leaves that output row as ResampleArea leaves it: the first row's share.
static void Halve(CRaster& src, CRaster& dst)
{
    long height = (long)src.GetHeight();
    size_t n = 3 * (size_t)dst.GetWidth();
    long ny = (long)dst.GetHeight();
    for (long oy = 0; oy < ny; oy++) {
        if (src.info.nEscape)
            return;
        src.info.nProgress = 2 * oy * 100 / height;
        const BYTE* a = src.info.pBits + (size_t)(2 * oy) * src.info.dwRowBytes;
        const BYTE* b = a + src.info.dwRowBytes;
        BYTE* out = dst.info.pBits + (size_t)oy * dst.info.dwRowBytes;
        if (src.info.nEscape) {
            for (size_t i = 0; i < n; i += 3)
                for (int k = 0; k < 3; k++)
                    out[i + k] = (BYTE)((a[2 * i + k] + a[2 * i + 3 + k]) >> 2);
            return;
        }
        src.info.nProgress = (2 * oy + 1) * 100 / height;
        for (size_t i = 0; i < n; i += 3)
            for (int k = 0; k < 3; k++)
                out[i + k] = (BYTE)((a[2 * i + k] + a[2 * i + 3 + k] + b[2 * i + k] + b[2 * i + 3 + k]) >> 2);
    }
}

// A 24-bit reduction by exactly one quarter: as at one half, every weight is whole, so each output
// channel is the truncated mean of its 4 x 4 block. A block's four rows are added column by
// column first (16-bit sums), then every four columns. A run stopped inside a block leaves that
// output row as ResampleArea leaves it: the sums of the rows read so far over 16, nothing read
// giving 0.
static void Quarter(CRaster& src, CRaster& dst)
{
    long height = (long)src.GetHeight();
    long nx = (long)dst.GetWidth(), ny = (long)dst.GetHeight();
    size_t nIn = 12 * (size_t)nx;
    std::vector<WORD> sums(nIn);
    WORD* s = sums.data();
    auto writeRow = [&](long oy) {
        BYTE* out = dst.info.pBits + (size_t)oy * dst.info.dwRowBytes;
        for (long x = 0; x < nx; x++) {
            const WORD* q = s + 12 * x;
            for (int k = 0; k < 3; k++)
                out[3 * x + k] = (BYTE)((q[k] + q[3 + k] + q[6 + k] + q[9 + k]) >> 4);
        }
    };
    for (long oy = 0; oy < ny; oy++) {
        for (long y = 4 * oy; y < 4 * oy + 4; y++) {
            if (src.info.nEscape) {
                if (y == 4 * oy)
                    memset(s, 0, nIn * sizeof(WORD));
                writeRow(oy);
                return;
            }
            src.info.nProgress = y * 100 / height;
            const BYTE* row = src.info.pBits + (size_t)y * src.info.dwRowBytes;
            if (y == 4 * oy)
                for (size_t i = 0; i < nIn; i++)
                    s[i] = row[i];
            else
                for (size_t i = 0; i < nIn; i++)
                    s[i] = (WORD)(s[i] + row[i]);
        }
        writeRow(oy);
    }
}

bool CRaster::Resample(long newWidth, long newHeight, int mode, CRaster* dest)
{
    if (!pDib || newWidth <= 0 || newHeight <= 0)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    // An image without pixels has nothing to sample.
    if (!width || !height)
        return false;
    if (newWidth == width && newHeight == height) {
        if (dest && dest != this)
            dest->Copy(*this, TRUE, TRUE, TRUE);
        return true;
    }
    float xs = (float)width / (float)newWidth, ys = (float)height / (float)newHeight;
    CRaster temp;
    if (!CreateKeptTemp(temp, (DWORD)newWidth, (DWORD)newHeight))
        return false;

    if (mode == 1)
        ResampleNearest(*this, temp, xs, ys);
    else if (mode == 2)
        ResampleBSpline(*this, temp, xs, ys);
    else if (newWidth * 2 == width && newHeight * 2 == height && header.biBitCount == 24)
        Halve(*this, temp);
    else if (newWidth * 4 == width && newHeight * 4 == height && header.biBitCount == 24)
        Quarter(*this, temp);
    else if (newWidth < width && newHeight < height && header.biBitCount == 24)
        ResampleArea(*this, temp, xs, ys);
    else
        ResampleBilinear(*this, temp, xs, ys);

    if (pAlpha) {
        temp.CreateAlpha();
        if (!temp.pAlpha)
            return false;
        for (long y = 0; y < newHeight; y++) {
            long sy = ClampTo((long)(y * ys), height - 1);
            for (long x = 0; x < newWidth; x++)
                temp.pAlpha[(size_t)y * newWidth + x] = pAlpha[(size_t)sy * width + ClampTo((long)(x * xs), width - 1)];
        }
    }
    return (dest ? dest : this)->Transfer(temp);
}

// The visited box of skews and warps: the selection's box, or the whole image without one.
static RECT VisitedBox(const CRaster& image)
{
    RECT box = {0, (LONG)image.GetHeight(), (LONG)image.GetWidth(), 0};
    if (image.pSelection) {
        const RECT& sel = image.info.rcSelection;
        box.left = max(sel.left, box.left);
        box.right = min(sel.right, box.right);
        box.bottom = max(sel.bottom, 0L);
        box.top = min(sel.top, box.top);
    }
    return box;
}

// Skews and warps: every selected pixel of the visited box takes the pixel that sourceOf(x, y, &sx,
// &sy) names. The result starts as a full copy, so unselected pixels, and the rows a stopped run
// does not reach, keep the picture.
template <class SourceOf>
static bool WarpSelected(CRaster& image, const RECT& box, SourceOf sourceOf)
{
    CRaster temp(image, TRUE, TRUE, TRUE);
    if (!temp.pDib)
        return false;
    long height = (long)image.GetHeight();
    for (long y = box.bottom; y < box.top && !image.info.nEscape; y++) {
        for (long x = box.left; x < box.right; x++) {
            if (!image.IsSelected(x, y))
                continue;
            long sx, sy;
            sourceOf(x, y, &sx, &sy);
            CopySample(image, sx, sy, temp, x, y);
        }
        image.info.nProgress = y * 100 / height;
    }
    return image.Transfer(temp);
}

bool CRaster::Skew(float xGain, float yGain, long xPivot, long yPivot)
{
    if (!pDib)
        return false;
    return WarpSelected(*this, VisitedBox(*this), [&](long x, long y, long* sx, long* sy) {
        *sx = x + (long)((y - yPivot) * xGain);
        *sy = y + (long)((x - xPivot) * yGain);
    });
}

bool CRaster::CircleWarp(int type, long maxRadius, float coefficient)
{
    if (!pDib)
        return false;
    RECT box = VisitedBox(*this);
    long xm = (long)GetWidth() / 2, ym = (long)GetHeight() / 2;
    if (maxRadius == 0) {
        float ex = (float)(xm - box.left), ey = (float)(ym - box.bottom);
        maxRadius = (long)sqrtf(ex * ex + ey * ey);
    }
    if (coefficient == 0)
        coefficient = 1;

    return WarpSelected(*this, box, [&](long x, long y, long* sx, long* sy) {
        float dx = (float)(xm - x), dy = (float)(ym - y);
        float r = sqrtf(dx * dx + dy * dy);
        *sx = *sy = -1;   // beyond the radius: the outside value
        if (r >= (float)maxRadius)
            return;
        double t = atan2((double)dy, (double)dx);
        double turned = t, radius = r;
        switch (type) {
        case 0: radius = r * r / (float)maxRadius; break;
        case 1: radius = sqrtf(r * (float)maxRadius); break;
        case 2: turned = t + r / coefficient; break;
        default: break;
        }
        if (type >= 0 && type <= 2) {
            *sx = xm - (long)(cos(turned) * radius);
            *sy = ym - (long)(sin(turned) * radius);
        } else if (type == 3) {
            *sx = (long)fabs(box.right * t / 6.2831852);
            *sy = (long)fabs(box.top * r / (float)maxRadius);
        } else {
            *sx = x + (x % 32) - 16;
            *sy = y;
        }
    });
}
