// rasterfft.cpp - CRaster: two-dimensional discrete Fourier transform of a pair of grey images
// (real and imaginary parts), radix-2 for powers of two and direct otherwise.
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>

// Transforms a pair of grey images, taken as real and imaginary parts, and writes the result back
// as two grey images. FFT2 readies one working image per part, loads both into a grid of doubles
// and sends the rows, then the columns, through one pair of line arrays. A line goes to FFT when
// its length is a power of two and to DFT otherwise; both follow the same sign and scaling
// convention, so one image may use both. Values become bytes again only after both passes, so
// rounding happens once per call.
bool CRaster::IsPowerOf2(long n)
{
    if (n <= 0)
        return false;
    long p = 1;
    // The second test stops p at 0x40000000, since one more doubling would overflow a 32-bit long.
    // For n = 6, p runs 1, 2, 4, 8 and the final comparison fails.
    while (p < n && p <= 0x3FFFFFFF)
        p <<= 1;
    return p == n;
}

static long Log2Of(long n)
{
    // Finds the smallest m with 2^m >= n: 8 gives 3, and so does 5. FFT needs the exact exponent,
    // so FFT2 passes only powers of two to it.
    long m = 0;
    while ((1L << m) < n)
        m++;
    return m;
}

static long PowerOf2NotBelow(long n)
{
    return 1L << Log2Of(n);
}

// Transforms 2^m values in place: the values are first put into bit-reversed order, then merged in
// m levels of butterflies. Direction 1 uses the negative exponent and divides by n, so a call with
// -1 afterwards restores the input up to rounding.
bool CRaster::FFT(long direction, long m, double* x, double* y)
{
    long n = 1L << m;
    long j = 0;
    // j is i with its m bits reversed: for n = 8 it runs 0, 4, 2, 6, 1, 5, 3. The last index maps
    // to itself and must stay out of the loop: with j = n - 1 the inner while would bring k to 0
    // and never end.
    for (long i = 0; i < n - 1; i++) {
        // Each pair is met twice, so swapping only when i < j keeps the second meeting from
        // undoing the first.
        if (i < j) {
            double tx = x[i], ty = y[i];
            x[i] = x[j];
            y[i] = y[j];
            x[j] = tx;
            y[j] = ty;
        }
        long k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }

    double c1 = -1.0, c2 = 0.0;
    long l2 = 1;
    for (long level = 0; level < m; level++) {
        long l1 = l2;
        l2 = 2 * l1;
        double u1 = 1.0, u2 = 0.0;
        for (j = 0; j < l1; j++) {
            // Joins two finished halves of length l1 into one block of length l2. t1 and t2 hold
            // the twiddled upper value, so the lower one can be overwritten last.
            for (long i = j; i < n; i += l2) {
                long i1 = i + l1;
                double t1 = u1 * x[i1] - u2 * y[i1];
                double t2 = u1 * y[i1] + u2 * x[i1];
                x[i1] = x[i] - t1;
                y[i1] = y[i] - t2;
                x[i] += t1;
                y[i] += t2;
            }
            double z = u1 * c1 - u2 * c2;
            u2 = u1 * c2 + u2 * c1;
            u1 = z;
        }
        // Half-angle formulas give the next level's root of unity: (-1, 0) becomes (0, -1)
        // forward, then (0.7071, -0.7071). c2 must be computed first, as it needs the old c1.
        c2 = sqrt((1.0 - c1) / 2.0);
        if (direction == 1)
            c2 = -c2;
        c1 = sqrt((1.0 + c1) / 2.0);
    }

    if (direction == 1)
        for (long i = 0; i < n; i++) {
            x[i] /= n;
            y[i] /= n;
        }
    return true;
}

// Direct sum for lines of any length, with time growing as m squared. Every output needs all
// inputs, so the sums collect in x2 and y2, which must hold m values each, and are copied back
// afterwards.
bool CRaster::DFT(long direction, long m, double* x1, double* y1, double* x2, double* y2)
{
    const double pi = 3.1415927410125732;   // the single-precision value
    for (long i = 0; i < m; i++) {
        double a = -direction * 2.0 * pi * (double)i / (double)m;
        double sumX = 0.0, sumY = 0.0;
        for (long k = 0; k < m; k++) {
            double c = cos(k * a), s = sin(k * a);
            sumX += x1[k] * c - y1[k] * s;
            sumY += x1[k] * s + y1[k] * c;
        }
        x2[i] = sumX;
        y2[i] = sumY;
    }
    for (long i = 0; i < m; i++) {
        x1[i] = direction == 1 ? x2[i] / m : x2[i];
        y1[i] = direction == 1 ? y2[i] / m : y2[i];
    }
    return true;
}

// The working image of one part (step 3 and 4 of the transform): the destination or the source,
// the destination first taking the source's pixels, or a new all-zero grey image when neither is
// given. The new image is returned in made, for the caller to delete.
static CRaster* WorkingPart(CRaster* src, CRaster* dst, long w, long h, CRaster** made)
{
    *made = NULL;
    if (!src && !dst) {
        CRaster* zero = new CRaster((DWORD)w, (DWORD)h, 8, ImageTypeUnknown);
        zero->SetGrayPalette();
        *made = zero;
        return zero;
    }
    // Without a destination the source itself becomes the working image and is overwritten with
    // the result. A destination without a source is transformed with the pixels it already holds.
    CRaster* work = dst ? dst : src;
    if (src && dst && src != dst)
        dst->Copy(*src, TRUE, FALSE, FALSE);
    if (!work->IsGrayScale())
        work->GrayScale();
    return work;
}

static inline BYTE Level(double v)
{
    if (!(v > 0.0))   // also NaN
        return 0;
    if (v > 255.0)
        return 255;
    // The cast drops the fraction, so 254.9 becomes 254.
    return (BYTE)(int)v;
}

bool CRaster::FFT2(CRaster* srcReal, CRaster* srcImag, CRaster* dstReal, CRaster* dstImag, long direction,
                   bool forceFFT, bool magnitude)
{
    if (!srcReal && !srcImag)
        return false;
    const CRaster* first = srcReal ? srcReal : srcImag;
    long w = (long)first->GetWidth(), h = (long)first->GetHeight();
    bool xPow = IsPowerOf2(w), yPow = IsPowerOf2(h);
    // Both sides are raised together, for example 100 x 60 to 128 x 64. Without forceFFT the size
    // stays and each axis picks its own method.
    if (forceFFT && !(xPow && yPow)) {
        w = PowerOf2NotBelow(w);
        h = PowerOf2NotBelow(h);
        xPow = yPow = true;
    }

    CRaster* madeReal;
    CRaster* madeImag;
    CRaster* real = WorkingPart(srcReal, dstReal, w, h, &madeReal);
    CRaster* imag = WorkingPart(srcImag, dstImag, w, h, &madeImag);
    // A failed allocation of the grid or the line arrays fails the call too.
    size_t cells = (size_t)w * h;
    long longest = max(w, h);
    double* grid = NULL;
    double* line = NULL;
    // The order matters: the images must exist before they are resampled. Resampling gives both
    // parts the same w x h, which the shared loops below rely on.
    bool ok = real->pDib && imag->pDib && w > 0 && h > 0 && real->Resample(w, h, 0) && imag->Resample(w, h, 0);
    if (ok) {
        grid = (double*)malloc(cells * 2 * sizeof(double));   // column x: h pairs (re, im) from grid + 2 * x * h
        line = (double*)malloc((size_t)longest * 4 * sizeof(double));
        ok = grid && line;
    }
    if (ok) {
        for (long x = 0; x < w; x++)
            for (long y = 0; y < h; y++) {
                double* cell = grid + 2 * ((size_t)x * h + y);
                // Grey 128 stands for zero, so a byte can carry negative values; the output adds
                // the 128 back.
                cell[0] = real->GetPixelIndex(x, y) - 128.0;
                cell[1] = imag->GetPixelIndex(x, y) - 128.0;
            }

        double* lx = line;
        double* ly = line + longest;
        double* scratchX = line + 2 * longest;
        double* scratchY = line + 3 * longest;
        // Rows, then columns, each through contiguous line arrays.
        for (int pass = 0; pass < 2; pass++) {
            bool rows = pass == 0;
            long count = rows ? h : w;        // lines
            long length = rows ? w : h;       // values per line
            bool power = rows ? xPow : yPow;
            for (long k = 0; k < count; k++) {
                for (long i = 0; i < length; i++) {
                    const double* cell = grid + 2 * (rows ? (size_t)i * h + k : (size_t)k * h + i);
                    lx[i] = cell[0];
                    ly[i] = cell[1];
                }
                if (power)
                    FFT(direction, Log2Of(length), lx, ly);
                else
                    DFT(direction, length, lx, ly, scratchX, scratchY);
                for (long i = 0; i < length; i++) {
                    double* cell = grid + 2 * (rows ? (size_t)i * h + k : (size_t)k * h + i);
                    cell[0] = lx[i];
                    cell[1] = ly[i];
                }
            }
        }

        // N / 16 for the larger side N; its inverse going back; four times that for the magnitude.
        double scale = longest / 16.0;
        // With 256 as the larger side the factor is 16 forward and 1/16 back, so the two cancel
        // except for rounding and clipping.
        if (direction == -1)
            scale = 1.0 / scale;
        if (magnitude)
            scale *= 4.0;
        for (long y = 0; y < h; y++)
            for (long x = 0; x < w; x++) {
                const double* cell = grid + 2 * ((size_t)x * h + y);
                double re = cell[0], im = cell[1];
                double outReal, outImag;
                if (magnitude) {
                    // The logarithm squeezes the wide range of sizes into a byte: with N = 64 the
                    // scale is 16, and a size of 1 gives (0 + 3) * 16 = 48. Size 0 is handled
                    // apart because its logarithm is minus infinity.
                    double size = sqrt(re * re + im * im);
                    outReal = size > 0.0 ? (log(size) + 3.0) * scale : 0.0;
                    outImag = atan(im / (re == 0.0 ? 1e-10 : re)) * scale + 128.0;
                } else {
                    outReal = re * scale + 128.0;
                    outImag = im * scale + 128.0;
                }
                real->SetPixelIndex(x, y, Level(outReal));
                imag->SetPixelIndex(x, y, Level(outImag));
            }
    }
    free(grid);
    free(line);
    delete madeReal;
    delete madeImag;
    return ok;
}
