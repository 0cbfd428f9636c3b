// rasterunsharp.cpp - CRaster: the unsharp mask, a Gaussian blur by rows and columns and the
// push of each channel byte away from its blurred value.
#include "raster.h"
#include "rasteriter.h"
#include <stdlib.h>
#include <math.h>

// Longest kernel made; its weight table already takes a gigabyte.
static const long kMaxKernel = 1L << 20;

// Builds a symmetric row of weights with a total of 1 and returns its length, always odd. The sign
// of the radius is ignored: radius 1 gives s = 2, reach = 4 and 2 * ceil(3.5) + 1 = 9 weights,
// radius 0 gives 5. The caller frees *kernel. On failure the result is 0 and, if kernel itself is
// not null, *kernel is NULL.
long CRaster::MakeBlurKernel(float radius, float** kernel)
{
    if (!kernel)
        return 0;
    *kernel = NULL;
    float s = fabsf(radius) + 1;
    float reach = 2 * s;
    double length = 2 * ceil(reach - 0.5f) + 1;
    // Written as a negated test so that a NaN radius fails too, as an infinite one does. It has to
    // come before the conversion to long.
    if (!(length <= kMaxKernel))
        return 0;
    long l = max(1L, (long)length);
    long n = l / 2;
    float* k = (float*)malloc((size_t)l * sizeof(float));
    if (!k)
        return 0;
    float spread = 2 * s * s;
    // Each weight right of the centre is the mean of 50 samples of the bell curve across one
    // pixel, for i = n + 1 from 0.52 to 1.5. Samples beyond reach add nothing but still count in
    // the division, so the outermost weight tapers off.
    for (long i = n + 1; i < l; i++) {
        float base = i - n - 0.5f;
        float sum = 0;
        for (int j = 1; j <= 50; j++) {
            float t = base + 0.02f * j;
            if (t <= reach)
                sum += (float)exp(-(double)(t * t / spread));
        }
        k[i] = sum / 50;
    }
    // The left half mirrors the right: with 9 weights k[0] takes k[8] and k[3] takes k[5].
    for (long i = 0; i <= n; i++)
        k[i] = k[l - 1 - i];
    float centre = 0;
    for (int j = 0; j <= 50; j++) {
        float t = 0.5f + 0.02f * j;
        centre += (float)exp(-(double)(t * t / spread));
    }
    k[n] = centre / 51;
    float total = 0;
    for (long i = 0; i < l; i++)
        total += k[i];
    // With a total of 1 an evenly coloured area keeps its value, and BlurLine need not divide
    // where the whole kernel fits.
    for (long i = 0; i < l; i++)
        k[i] /= total;
    *kernel = k;
    return l;
}

// Holds the product of each weight with each byte value, 256 floats per weight, so the inner loop
// of BlurLine adds without multiplying. A null kernel gives NULL, which lets UnsharpMask chain the
// two calls and test once. The caller frees the table.
float* CRaster::MakeBlurTable(const float* kernel, long length)
{
    if (!kernel || length < 1 || length > kMaxKernel)
        return NULL;
    float* table = (float*)malloc((size_t)length * 256 * sizeof(float));
    if (!table)
        return NULL;
    for (long i = 0; i < length; i++)
        for (long v = 0; v < 256; v++)
            table[i * 256 + v] = kernel[i] * v;
    return table;
}

static BYTE RoundByte(float v)
{
    // Adding a half before the cut to an integer rounds to nearest: 99.5 becomes 100.
    v += 0.5f;
    // A kernel total a rounding above 1 must not wrap white to black.
    return (BYTE)(v <= 0 ? 0 : (v >= 255 ? 255 : (long)v));
}

// Blurs one line of count pixels, each channel by itself. Source and destination must be separate
// buffers, since later pixels still read source bytes at positions already written. The table must
// have been made from this same kernel.
void CRaster::BlurLine(const float* table, const float* kernel, long length, const BYTE* source,
                       BYTE* destination, long count, long bytesPerPixel)
{
    long n = length / 2, b = bytesPerPixel;
    // The line is shorter than the kernel, so each pixel uses the weights that land on it. With 9
    // weights and 5 pixels, pixel 0 reads pixels 0 to 4 with weights 4 to 8.
    if (count < length) {
        for (long p = 0; p < count; p++) {
            long j0 = max(0L, p - n), j1 = min(count, p - n + length);
            float scale = 0;
            for (long j = j0; j < j1; j++)
                scale += kernel[n + j - p];
            for (long c = 0; c < b; c++) {
                float sum = 0;
                for (long j = j0; j < j1; j++)
                    sum += source[j * b + c] * kernel[n + j - p];
                destination[p * b + c] = RoundByte(sum / scale);
            }
        }
        return;
    }
    // The ends use the part of the kernel that falls on the line, rescaled to a total of 1.
    auto edge = [&](long p, long i0, long i1) {
        float scale = 0;
        for (long i = i0; i < i1; i++)
            scale += kernel[i];
        for (long c = 0; c < b; c++) {
            float sum = 0;
            for (long i = i0; i < i1; i++)
                sum += source[(p + i - n) * b + c] * kernel[i];
            destination[p * b + c] = RoundByte(sum / scale);
        }
    };
    // With 9 weights, pixel 1 starts at weight 3, which falls on pixel 0.
    for (long p = 0; p < n; p++)
        edge(p, n - p, length);
    for (long p = n; p < count - n; p++)
        for (long c = 0; c < b; c++) {
            const BYTE* s = source + (p - n) * b + c;
            float sum = 0;
            for (long i = 0; i < length; i++, s += b)
                sum += table[i * 256 + *s];
            destination[p * b + c] = RoundByte(sum);
        }
    // The last pixel stops after the centre weight, as nothing lies to its right.
    for (long p = count - n; p < count; p++)
        edge(p, 0, count + n - p);
}

// Blurs a copy and then replaces each of its bytes with the sharpened value, so the image itself
// stays intact until Transfer. Eight-bit images must be grey, because averaging palette indices
// would give unrelated colours.
bool CRaster::UnsharpMask(float radius, float amount, long threshold)
{
    if (!pDib || !(header.biBitCount == 24 || (header.biBitCount == 8 && IsGrayScale())))
        return false;
    long b = header.biBitCount == 24 ? 3 : 1;
    long width = (long)GetWidth(), height = (long)GetHeight();
    CRaster blurred(*this, TRUE, TRUE, TRUE);
    float* kernel = NULL;
    long length = MakeBlurKernel(radius, &kernel);
    float* table = MakeBlurTable(kernel, length);
    BYTE* column = (BYTE*)malloc((size_t)height * b + 1);
    BYTE* columnOut = (BYTE*)malloc((size_t)height * b + 1);
    // Everything is requested before this one test, so the frees below serve success and failure
    // alike.
    bool ready = blurred.pDib && kernel && table && column && columnOut;
    CRasterIterator source(this), result(&blurred);
    for (long y = 0; ready && y < height && !info.nEscape; y++) {
        info.nProgress = (LONG)(y * 33.3 / height);
        BlurLine(table, kernel, length, source.GetRow(y), result.GetRow(y), width, b);
    }
    // Works on the result of the row pass; rows followed by columns give the two-dimensional blur
    // at the cost of two line passes.
    for (long x = 0; ready && x < width && !info.nEscape; x++) {
        info.nProgress = (LONG)(x * 33.3 / width + 33.3);
        result.GetColumn(column, (DWORD)x);
        BlurLine(table, kernel, length, column, columnOut, height, b);
        result.SetColumn(columnOut, (DWORD)x);
    }
    free(column);
    free(columnOut);
    free(kernel);
    free(table);
    if (!ready)
        return false;
    long bytes = width * b;
    for (long y = 0; y < height && !info.nEscape; y++) {
        info.nProgress = (LONG)(y * 33.3 / height + 66.6);
        const BYTE* src = source.GetRow(y);
        BYTE* dst = result.GetRow(y);
        for (long i = 0; i < bytes; i++) {
            // A difference counts once its double reaches the threshold: with threshold 10, a
            // difference of 4 is dropped and 5 is kept. A dropped difference restores the original
            // byte.
            long d = (long)src[i] - dst[i];
            if (labs(2 * d) < threshold)
                d = 0;
            // For a source of 100, a blur of 80 and an amount of 0.5 this gives 100 + 10 = 110.
            // The negated test on the next line also sends NaN to 0.
            double v = trunc(src[i] + amount * (double)d);
            dst[i] = (BYTE)(!(v > 0) ? 0 : (v > 255 ? 255 : v));
        }
    }
    // A stop request leaves the image as it was: a half-done result would be blurred, not sharpened.
    if (info.nEscape)
        return true;
    blurred.info.nProgress = info.nProgress;
    return Transfer(blurred);
}
