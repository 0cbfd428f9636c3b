// rasterdepth.cpp - CRaster: grey levels, the negative, raising and lowering the bit depth, and
// dithering to one bit.
#include "raster.h"
#include <string.h>

// Changes what the pixels of an image mean: their brightness, their inversion and the number of
// bits they take. The depth changes build a second CRaster, fill it from this one and hand it over
// with Transfer, so a failed Create leaves the pixels here as they were. Grey levels at eight bits
// and the negative are worked out in place. Dither calls GrayScale first, because its loop takes
// palette indexes for brightness. The error-diffusing loops write to the source image while
// reading it, so its old pixels are used up by the time Transfer runs.
static BYTE GreyOf(BYTE blue, BYTE green, BYTE red)
{
    // The weights add up to 1024, so the shift by 10 brings the sum back to a byte: white gives
    // 255, pure green 601 * 255 >> 10 = 149.
    return (BYTE)((117 * blue + 601 * green + 306 * red) >> 10);
}

// A new image for a conversion: this image's information block, the given depth and this image's
// type, and copies of the selection and the alpha channel.
static bool StartConversion(const CRaster& image, CRaster& result, DWORD bits)
{
    result.CopyInfo(image);
    // On failure the caller drops its local result and keeps its own pixels.
    if (!result.Create(image.GetWidth(), image.GetHeight(), bits, image.info.dwImageType))
        return false;
    result.CopySelection(image);
    result.CopyAlpha(image);
    return true;
}

bool CRaster::GrayScale()
{
    if (!pDib)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    if (header.biBitCount == 24) {
        CRaster grey;
        if (!StartConversion(*this, grey, 8))
            return false;
        grey.SetGrayPalette();
        for (long y = 0; y < height; y++) {
            // Source and target rows have different lengths in bytes, so each image steps by its
            // own dwRowBytes.
            const BYTE* src = info.pBits + (size_t)y * info.dwRowBytes;
            BYTE* dst = grey.info.pBits + (size_t)y * grey.info.dwRowBytes;
            for (long x = 0; x < width; x++, src += 3)
                dst[x] = GreyOf(src[0], src[1], src[2]);
        }
        return Transfer(grey);
    }
    BYTE levels[256];
    // Pixel indexes at or beyond biClrUsed have no colour and come out as level 0.
    memset(levels, 0, sizeof(levels));
    RGBQUAD* pal = GetPalette();
    for (DWORD i = 0; i < header.biClrUsed; i++)
        levels[i] = GreyOf(pal[i].rgbBlue, pal[i].rgbGreen, pal[i].rgbRed);
    // The pixels are about to change from palette indexes to grey levels, so the transparent index
    // has to go through the same table.
    if (info.nTransIndex != -1)
        info.nTransIndex = levels[(BYTE)info.nTransIndex];
    if (header.biBitCount == 8) {
        // Row padding is mapped along with the pixels, which does no harm. The table was filled
        // from the old palette, so that palette can be replaced afterwards.
        for (DWORD i = 0; i < header.biSizeImage; i++)
            info.pBits[i] = levels[info.pBits[i]];
        SetGrayPalette();
        return true;
    }
    // One or four bits cannot hold 256 levels, so the result goes to a new 8-bit image.
    CRaster grey;
    if (!StartConversion(*this, grey, 8))
        return false;
    grey.SetGrayPalette();
    for (long y = 0; y < height; y++) {
        BYTE* dst = grey.info.pBits + (size_t)y * grey.info.dwRowBytes;
        for (long x = 0; x < width; x++)
            dst[x] = levels[GetPixelIndex(x, y)];
    }
    return Transfer(grey);
}

bool CRaster::Negate()
{
    if (!pDib)
        return false;
    const RECT& box = info.rcSelection;
    if (header.biBitCount == 24) {
        if (pSelection) {
            // The box is half open: right and top lie just outside it. It merely narrows the
            // search, and IsSelected decides for the single pixel.
            for (long y = box.bottom; y < box.top; y++)
                for (long x = box.left; x < box.right; x++)
                    if (IsSelected(x, y)) {
                        RGBQUAD c = GetPixelColor(x, y, false);
                        c.rgbBlue = (BYTE)(255 - c.rgbBlue);
                        c.rgbGreen = (BYTE)(255 - c.rgbGreen);
                        c.rgbRed = (BYTE)(255 - c.rgbRed);
                        SetPixelColor(x, y, c, false);
                    }
        } else {
            for (DWORD i = 0; i < header.biSizeImage; i++)
                info.pBits[i] = (BYTE)(255 - info.pBits[i]);
        }
        // When the whole image is inverted, the transparent colour must follow, or it would no
        // longer match its pixels.
        info.rgbTransColor.rgbBlue = (BYTE)(255 - info.rgbTransColor.rgbBlue);
        info.rgbTransColor.rgbGreen = (BYTE)(255 - info.rgbTransColor.rgbGreen);
        info.rgbTransColor.rgbRed = (BYTE)(255 - info.rgbTransColor.rgbRed);
        return true;
    }
    // With a colour palette the entries are inverted and the indexes stay, so the change covers
    // the whole image and the selection is not consulted.
    if (!IsGrayScale()) {
        RGBQUAD* pal = GetPalette();
        for (DWORD i = 0; i < header.biClrUsed; i++) {
            pal[i].rgbBlue = (BYTE)(255 - pal[i].rgbBlue);
            pal[i].rgbGreen = (BYTE)(255 - pal[i].rgbGreen);
            pal[i].rgbRed = (BYTE)(255 - pal[i].rgbRed);
        }
        return true;
    }
    // In a grey image the index is itself the level, so the pixels change and the palette stays:
    // index 40 becomes 215.
    long x0 = 0, y0 = 0, x1 = (long)GetWidth(), y1 = (long)GetHeight();
    if (pSelection) {
        x0 = box.left; y0 = box.bottom; x1 = box.right; y1 = box.top;
    }
    for (long y = y0; y < y1; y++)
        for (long x = x0; x < x1; x++)
            if (IsSelected(x, y))
                SetPixelIndex(x, y, (BYTE)(255 - GetPixelIndex(x, y)));
    return true;
}

bool CRaster::IncreaseDepth(DWORD bits)
{
    if (!pDib || (bits != 4 && bits != 8 && bits != 24) || header.biBitCount > bits)
        return false;
    // Asking for the present depth succeeds without any work.
    if (header.biBitCount == bits)
        return true;
    long width = (long)GetWidth(), height = (long)GetHeight();
    CRaster deeper;
    if (bits < 24) {
        if (!StartConversion(*this, deeper, bits))
            return false;
        // The indexes keep their meaning in the deeper image because the palette is copied entry
        // for entry.
        deeper.SetPalette(GetPalette(), header.biClrUsed);
        for (long y = 0; y < height; y++)
            for (long x = 0; x < width; x++)
                deeper.SetPixelIndex(x, y, GetPixelIndex(x, y));
        return Transfer(deeper);
    }
    if (!StartConversion(*this, deeper, 24))
        return false;
    // A 24-bit image has no palette index to mark as transparent, so the colour behind the index
    // takes over that role.
    if (info.nTransIndex >= 0)
        deeper.info.rgbTransColor = GetPaletteColor((BYTE)info.nTransIndex);
    // Alpha held in the palette needs a channel to go to, and it must exist before the loop writes
    // pixels with their alpha.
    if (HasAlphaPalette() && !pAlpha)
        deeper.CreateAlpha();
    for (long y = 0; y < height && !info.nEscape; y++)
        for (long x = 0; x < width; x++)
            deeper.SetPixelColor(x, y, GetPixelColor(x, y, true), true);
    return Transfer(deeper);
}

bool CRaster::DecreaseDepth(DWORD bits, bool errorDiffusion, RGBQUAD* palette, DWORD importantColours)
{
    if (!pDib || bits > header.biBitCount)
        return false;
    // At equal depth there is work only if fewer important colours are wanted. With biClrImportant
    // at 16, a request for 32 returns here, while one for 16 goes on. A biClrImportant of 0 does
    // not count as a small number, so it goes on too.
    if (bits == header.biBitCount &&
        (importantColours == 0 || (header.biClrImportant != 0 && header.biClrImportant < importantColours)))
        return true;
    CRaster lower;
    lower.CopyInfo(*this);
    if (!lower.Create(GetWidth(), GetHeight(), bits, info.dwImageType))
        return false;
    if (importantColours)
        lower.SetImportantColors(importantColours);
    lower.CopySelection(*this);
    lower.CopyAlpha(*this);
    switch (lower.header.biBitCount) {
    case 1:
        if (palette) {
            // The caller's palette must hold two entries here, and biClrUsed entries of the new
            // image in the 4-bit and 8-bit case.
            lower.SetPalette(palette, 2);
        } else {
            lower.SetPaletteColor(0, 0, 0, 0, 0);
            lower.SetPaletteColor(1, 255, 255, 255, 0);
        }
        break;
    case 4:
    case 8:
        if (palette) lower.SetPalette(palette, lower.header.biClrUsed);
        else         lower.SetStandardPalette();
        break;
    default:
        // Other depths, 24 among them, are refused; this image has not been touched yet.
        return false;
    }
    lower.info.bLastNearestValid = false;

    long width = (long)GetWidth(), height = (long)GetHeight();
    // Column step, row step and sixteenths of the error. The four targets come later in the scan,
    // so a finished pixel is not changed again. The shares add up to 14, so part of the error is
    // dropped on purpose of the table: an error of 16 passes on 7, 2, 4 and 1.
    static const int kWeights[4][3] = {{1, 0, 7}, {-1, 1, 2}, {0, 1, 4}, {1, 1, 1}};
    for (long y = 0; y < height && !info.nEscape; y++) {
        info.nProgress = y * 100 / height;
        for (long x = 0; x < width; x++) {
            RGBQUAD ce = GetPixelColor(x, y, false);
            lower.SetPixelColor(x, y, ce, false);
            if (!errorDiffusion)
                continue;
            // The colour is read back because the target stores the palette colour it settled on,
            // and the difference to that is the error.
            RGBQUAD c = lower.GetPixelColor(x, y, false);
            int er = (int)ce.rgbRed - c.rgbRed, eg = (int)ce.rgbGreen - c.rgbGreen, eb = (int)ce.rgbBlue - c.rgbBlue;
            for (const auto& w : kWeights) {
                long nx = x + w[0], ny = y + w[1];
                if (!IsInside(nx, ny))
                    continue;
                RGBQUAD n = GetPixelColor(nx, ny, false);
                auto spread = [&](BYTE v, int e) {
                    // The division cuts towards zero, and the clamp keeps a bright or dark
                    // neighbour from wrapping around in the byte.
                    int r = v + e * w[2] / 16;
                    return (BYTE)(r < 0 ? 0 : (r > 255 ? 255 : r));
                };
                n.rgbRed = spread(n.rgbRed, er);
                n.rgbGreen = spread(n.rgbGreen, eg);
                n.rgbBlue = spread(n.rgbBlue, eb);
                SetPixelColor(nx, ny, n, false);
            }
        }
    }
    if (header.biBitCount == 1) {
        lower.SetPaletteColor(0, 0, 0, 0, 0);
        lower.SetPaletteColor(1, 255, 255, 255, 0);
    }
    return Transfer(lower);
}

bool CRaster::Dither(long method)
{
    if (!pDib)
        return false;
    if (header.biBitCount == 1)
        return true;
    GrayScale();
    CRaster bw;
    if (!StartConversion(*this, bw, 1))
        return false;
    // The thresholds 0 to 15 occur once each, so a level l out of 16 lights l cells of a 4 by 4
    // tile.
    static const BYTE kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Here the shares add up to 16 sixteenths, so apart from rounding and clamping the whole error
    // is passed on.
    static const int kWeights[4][3] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height && !info.nEscape; y++) {
        info.nProgress = y * 100 / height;
        for (long x = 0; x < width; x++) {
            unsigned g = GetPixelIndex(x, y);
            if (method == 1) {
                // Level 128 gives l = 8, which lights the eight cells with thresholds 0 to 7.
                // Level 255 gives l = 16, where l / 16 alone yields white and the remainder 0 adds
                // nothing.
                unsigned l = (g * 16) / 255;
                BYTE index = (BYTE)(l / 16 + (kMatrix[y & 3][x & 3] < l % 16 ? 1 : 0));
                bw.SetPixelIndex(x, y, index);
                continue;
            }
            int e;
            // Level 128 turns black and passes on +128; level 129 turns white and passes on -126.
            if (g < 129) {
                bw.SetPixelIndex(x, y, 0);
                e = (int)g;
            } else {
                bw.SetPixelIndex(x, y, 1);
                e = (int)g - 255;
            }
            for (const auto& w : kWeights) {
                long nx = x + w[0], ny = y + w[1];
                if (!IsInside(nx, ny))
                    continue;
                // These writes go to the source image, where the loop picks them up later. An
                // error of 100 gives 43, 18, 31 and 6.
                int v = GetPixelIndex(nx, ny) + e * w[2] / 16;
                SetPixelIndex(nx, ny, (BYTE)(v < 0 ? 0 : (v > 255 ? 255 : v)));
            }
        }
    }
    // The loop wrote bare indexes, so the palette that gives them their colours can come last.
    bw.SetPaletteColor(0, 0, 0, 0, 0);
    bw.SetPaletteColor(1, 255, 255, 255, 0);
    return Transfer(bw);
}
