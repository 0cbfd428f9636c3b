// rasteralpha.cpp - CRaster: the alpha channel (one opacity byte per pixel, bottom row first).
#include "raster.h"
#include <stdlib.h>
#include <string.h>

// Makes the channel fully opaque, so adding one does not change how the picture looks. An existing
// channel keeps its levels. Failure shows only as pAlpha still being null, which callers test
// afterwards.
void CRaster::CreateAlpha()
{
    if (pAlpha)
        return;
    size_t n = (size_t)GetWidth() * GetHeight();
    // An empty image asks for one byte, since malloc(0) may return null and would look like a
    // failed allocation.
    pAlpha = (BYTE*)malloc(n ? n : 1);
    if (pAlpha)
        memset(pAlpha, 255, n);
}

void CRaster::DeleteAlpha()
{
    free(pAlpha);
    pAlpha = NULL;
}

void CRaster::ClearAlpha()
{
    FillAlpha(0);
}

void CRaster::FillAlpha(BYTE level)
{
    if (pAlpha)
        memset(pAlpha, level, (size_t)GetWidth() * GetHeight());
}

void CRaster::InvertAlpha()
{
    if (!pAlpha)
        return;
    size_t n = (size_t)GetWidth() * GetHeight();
    for (size_t i = 0; i < n; i++)
        pAlpha[i] = (BYTE)(255 - pAlpha[i]);
}

// Reverses each row left to right into a second block: in a row of 4, pixel 0 takes the level of
// pixel 3. The old channel is freed only once the new one is complete, so a failed allocation
// leaves it unchanged.
bool CRaster::MirrorAlpha()
{
    if (!pAlpha)
        return false;
    DWORD width = GetWidth(), height = GetHeight();
    BYTE* mirrored = (BYTE*)malloc((size_t)width * height + 1);
    if (!mirrored)
        return false;
    for (DWORD y = 0; y < height; y++) {
        const BYTE* src = pAlpha + (size_t)y * width;
        BYTE* dst = mirrored + (size_t)y * width;
        for (DWORD x = 0; x < width; x++)
            dst[x] = src[width - 1 - x];
    }
    free(pAlpha);
    pAlpha = mirrored;
    return true;
}

bool CRaster::CopyAlpha(const CRaster& from)
{
    if (!from.pAlpha || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    CreateAlpha();
    if (!pAlpha)
        return false;
    memcpy(pAlpha, from.pAlpha, (size_t)GetWidth() * GetHeight());
    // FlattenAlpha scales every level by nAlphaMax, so the levels keep their meaning only together
    // with it.
    info.nAlphaMax = from.info.nAlphaMax;
    return true;
}

bool CRaster::AlphaFromGrey(CRaster& from)
{
    if (!from.IsGrayScale() || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    CreateAlpha();
    if (!pAlpha)
        return false;
    DWORD width = GetWidth(), height = GetHeight();
    // Copied row by row because image rows are padded to 4 bytes and channel rows are not: at
    // width 5, row 2 starts at byte 16 in the image but at byte 10 in the channel.
    for (DWORD y = 0; y < height; y++)
        memcpy(pAlpha + (size_t)y * width, from.info.pBits + (size_t)y * from.info.dwRowBytes, width);
    return true;
}

void CRaster::SetPixelAlpha(long x, long y, BYTE level)
{
    if (pAlpha && IsInside(x, y))
        pAlpha[(size_t)y * GetWidth() + x] = level;
}

BYTE CRaster::GetPixelAlpha(long x, long y) const
{
    if (pAlpha && IsInside(x, y))
        return pAlpha[(size_t)y * GetWidth() + x];
    // Also the answer when there is no channel, although FlattenAlpha treats such an image as
    // opaque up to nAlphaMax; callers tell the cases apart with HasAlpha.
    return 0;
}

bool CRaster::HasAlphaPalette() const
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (DWORD i = 0; i < header.biClrUsed; i++)
        if (pal[i].rgbReserved)
            return true;
    // A palette whose reserved bytes are all 0 counts as having no opacity, not as fully
    // transparent.
    return false;
}

void CRaster::ClearAlphaPalette()
{
    for (DWORD i = 0; i < header.biClrUsed; i++) {
        RGBQUAD c = GetPaletteColor((BYTE)i);
        c.rgbReserved = 0;
        SetPaletteColor((BYTE)i, c);
    }
}

// Shared by AlphaToGrey and AlphaPaletteToGrey: an 8-bit grey image of this size whose indices
// are the opacities, moved into dest.
static bool OpacityToGrey(const CRaster& image, CRaster* dest, bool fromPalette)
{
    DWORD width = image.GetWidth(), height = image.GetHeight();
    CRaster grey;
    if (!grey.Create(width, height, 8, ImageTypeUnknown))
        return false;
    grey.SetGrayPalette();
    for (DWORD y = 0; y < height; y++) {
        BYTE* row = grey.info.pBits + (size_t)y * grey.info.dwRowBytes;
        for (DWORD x = 0; x < width; x++)
            row[x] = fromPalette ? image.GetPixelColor((long)x, (long)y, true).rgbReserved
                                 : image.pAlpha[(size_t)y * width + x];
    }
    // The source is read completely before dest changes, so dest may be the same image, and a
    // failed Create leaves it untouched.
    return dest->Transfer(grey);
}

bool CRaster::AlphaToGrey(CRaster* dest)
{
    if (!pAlpha || !dest)
        return false;
    return OpacityToGrey(*this, dest, false);
}

bool CRaster::AlphaPaletteToGrey(CRaster* dest)
{
    if (!HasAlphaPalette() || !dest)
        return false;
    return OpacityToGrey(*this, dest, true);
}

void CRaster::FlattenAlpha()
{
    // A true-colour image without a channel is flattened too when its global opacity is below
    // full, so that the opacity alone fades it into the background.
    bool paletteAlpha = HasAlphaPalette();
    // Without a palette the blended colours can be written back in place; an indexed image could
    // not hold them and is rebuilt at 24 bits below.
    bool trueColour = pDib && !header.biClrUsed;
    if (!pDib || (!pAlpha && !paletteAlpha && !(trueColour && info.nAlphaMax < 255)))
        return;
    DWORD width = GetWidth(), height = GetHeight();
    RGBQUAD bg = info.rgbTransColor;
    DWORD maximum = info.nAlphaMax;
    // Weights a and 255 - a add up to 255, so results stay within a byte: colour 200 over
    // background 100 at a = 128 gives 38300 / 255 = 150. An a above 255 would wrap the unsigned
    // subtraction.
    auto blend = [&](RGBQUAD c, DWORD a) {
        c.rgbBlue = (BYTE)((c.rgbBlue * a + bg.rgbBlue * (255 - a)) / 255);
        c.rgbGreen = (BYTE)((c.rgbGreen * a + bg.rgbGreen * (255 - a)) / 255);
        c.rgbRed = (BYTE)((c.rgbRed * a + bg.rgbRed * (255 - a)) / 255);
        return c;
    };
    if (trueColour) {
        for (DWORD y = 0; y < height; y++)
            for (DWORD x = 0; x < width; x++) {
                DWORD a = pAlpha ? pAlpha[(size_t)y * width + x] * maximum / 255 : maximum;
                SetPixelColor((long)x, (long)y, blend(GetPixelColor((long)x, (long)y, false), a), false);
            }
        // Freed only now, as the loop reads it for each pixel; kept any longer, it would apply the
        // same opacity a second time.
        DeleteAlpha();
        return;
    }
    CRaster flat;
    if (!flat.Create(width, height, 24, ImageTypeUnknown))
        return;
    for (DWORD y = 0; y < height; y++)
        for (DWORD x = 0; x < width; x++) {
            RGBQUAD c = GetPixelColor((long)x, (long)y, true);
            DWORD a = pAlpha ? pAlpha[(size_t)y * width + x] * maximum / 255 : maximum;
            // Palette opacity multiplies the channel and global opacity: an entry of 128 with a =
            // 100 leaves 50.
            if (paletteAlpha)
                a = c.rgbReserved * a / 255;
            flat.SetPixelColor((long)x, (long)y, blend(c, a), false);
        }
    Transfer(flat);
}
