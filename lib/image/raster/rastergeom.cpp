// rastergeom.cpp - CRaster: exact geometric transforms (mirror, right-angle turns, crops, canvas
// enlargement and thumbnails). Whole pixels move; nothing is interpolated here.
#include "raster.h"
#include <stdlib.h>
#include <string.h>

bool CRaster::CreateKeptTemp(CRaster& temp, DWORD width, DWORD height) const
{
    temp.CopyInfo(*this);
    temp.info.pGhostSource = NULL;   // a ghost's copied mark would stop the temporary's creation
    if (!temp.Create(width, height, header.biBitCount, info.dwImageType))
        return false;
    temp.SetPalette(GetPalette(), header.biClrUsed);
    temp.Clear(0);
    return true;
}

bool CRaster::Mirror()
{
    if (!pDib)
        return false;
    CRaster temp(*this, FALSE, FALSE, TRUE);
    if (!temp.pDib)
        return false;
    temp.Clear(0);
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height; y++) {
        const BYTE* src = info.pBits + (size_t)y * info.dwRowBytes;
        BYTE* dst = temp.info.pBits + (size_t)y * info.dwRowBytes;
        switch (header.biBitCount) {
        case 8:
            for (long x = 0; x < width; x++)
                dst[x] = src[width - 1 - x];
            break;
        case 24:
            for (long x = 0; x < width; x++)
                memcpy(dst + 3 * x, src + 3 * (width - 1 - x), 3);
            break;
        default:
            for (long x = 0; x < width; x++)
                temp.SetPixelIndex(x, y, GetPixelIndex(width - 1 - x, y));
            break;
        }
    }
    temp.MirrorAlpha();
    return Transfer(temp);
}

// The three turns differ only in their mapping of a source pixel to its new place.
enum TurnKind { TurnLeft, TurnRight, TurnHalf };

static inline void TurnedPlace(TurnKind kind, long sx, long sy, long width, long height, long* nx, long* ny)
{
    switch (kind) {
    case TurnLeft:  *nx = height - 1 - sy; *ny = sx; break;
    case TurnRight: *nx = sy; *ny = width - 1 - sx; break;
    default:        *nx = width - 1 - sx; *ny = height - 1 - sy; break;
    }
}

// 1-bit quarter turns: the result was cleared, so only set bits are moved, straight from the packed
// rows; padding bits of a row lie beyond the width and are skipped.
static void TurnPackedBits(CRaster& src, CRaster& dst, TurnKind kind)
{
    long width = (long)src.GetWidth(), height = (long)src.GetHeight();
    for (long sy = 0; sy < height; sy++) {
        const BYTE* row = src.info.pBits + (size_t)sy * src.info.dwRowBytes;
        for (long byteIndex = 0; byteIndex < (long)src.info.dwRowBytes; byteIndex++) {
            BYTE bits = row[byteIndex];
            for (long bit = 0; bits && bit < 8; bit++, bits = (BYTE)(bits << 1)) {
                long sx = byteIndex * 8 + bit;
                if (!(bits & 0x80) || sx >= width)
                    continue;
                long nx, ny;
                TurnedPlace(kind, sx, sy, width, height, &nx, &ny);
                dst.info.pBits[(size_t)ny * dst.info.dwRowBytes + (nx >> 3)] |= (BYTE)(0x80 >> (nx & 7));
            }
        }
        src.info.nProgress = sy * 100 / height;
    }
}

static bool Turn(CRaster& image, CRaster* dest, TurnKind kind)
{
    if (!image.pDib)
        return false;
    long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    long newWidth = kind == TurnHalf ? width : height;
    long newHeight = kind == TurnHalf ? height : width;
    CRaster temp;
    if (!image.CreateKeptTemp(temp, (DWORD)newWidth, (DWORD)newHeight))
        return false;
    if (image.pAlpha) {
        temp.CreateAlpha();
        if (!temp.pAlpha)
            return false;
    }

    WORD bpp = image.GetBpp();
    if (bpp == 1 && kind != TurnHalf) {
        TurnPackedBits(image, temp, kind);
    } else {
        for (long sy = 0; sy < height; sy++) {
            const BYTE* src = image.info.pBits + (size_t)sy * image.info.dwRowBytes;
            for (long sx = 0; sx < width; sx++) {
                long nx, ny;
                TurnedPlace(kind, sx, sy, width, height, &nx, &ny);
                if (bpp == 24)
                    memcpy(temp.info.pBits + (size_t)ny * temp.info.dwRowBytes + 3 * nx, src + 3 * sx, 3);
                else
                    temp.SetPixelIndex(nx, ny, image.GetPixelIndex(sx, sy));
            }
            image.info.nProgress = sy * 100 / height;
        }
    }
    if (image.pAlpha)
        for (long sy = 0; sy < height; sy++)
            for (long sx = 0; sx < width; sx++) {
                long nx, ny;
                TurnedPlace(kind, sx, sy, width, height, &nx, &ny);
                temp.pAlpha[(size_t)ny * newWidth + nx] = image.pAlpha[(size_t)sy * width + sx];
            }
    return (dest ? dest : &image)->Transfer(temp);
}

bool CRaster::RotateLeft(CRaster* dest)
{
    return Turn(*this, dest, TurnLeft);
}

bool CRaster::RotateRight(CRaster* dest)
{
    return Turn(*this, dest, TurnRight);
}

bool CRaster::Rotate180(CRaster* dest)
{
    return Turn(*this, dest, TurnHalf);
}
