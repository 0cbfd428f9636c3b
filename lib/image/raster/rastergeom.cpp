// rastergeom.cpp - CRaster: exact geometric transforms (mirror, right-angle turns, crops, canvas
// enlargement and thumbnails). Whole pixels move; nothing is interpolated here.
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>

// Rebuilds an image with its pixels moved to new places, or with a margin added or cut away. Each
// operation fills a temporary of the final size and passes it to Transfer as its last step, either
// into dest or, when dest is null, into the image itself; a failure before that leaves the pixels
// as they were. Turns get their temporary from CreateKeptTemp, crops and enlargements from
// CreateFreshTemp. Rows are stored bottom-up, so row 0 is the lowest, while the callers' top and
// bottom count from the upper edge.
bool CRaster::CreateKeptTemp(CRaster& temp, DWORD width, DWORD height) const
{
    temp.CopyInfo(*this);
    temp.info.pGhostSource = NULL;   // a ghost's copied mark would stop the temporary's creation
    if (!temp.Create(width, height, header.biBitCount, info.dwImageType))
        return false;
    temp.SetPalette(GetPalette(), header.biClrUsed);
    return true;
}

bool CRaster::Mirror()
{
    if (!pDib)
        return false;
    // Has the same size and depth as this image, which is why the loop can use this image's row
    // length for both.
    CRaster temp(*this, FALSE, FALSE, TRUE);
    if (!temp.pDib)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height; y++) {
        const BYTE* src = info.pBits + (size_t)y * info.dwRowBytes;
        BYTE* dst = temp.info.pBits + (size_t)y * info.dwRowBytes;
        // Only whole-byte pixels can be copied directly. Smaller depths pack several pixels into a
        // byte, so reversing the bytes would leave the pixels inside them in the old order.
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
    // The loop reversed only the colour rows; the alpha values are kept apart and need their own
    // reversal to stay with their pixels.
    temp.MirrorAlpha();
    return Transfer(temp);
}

// The three turns differ only in their mapping of a source pixel to its new place.
enum TurnKind { TurnLeft, TurnRight, TurnHalf };

// Coordinates count from the lower left. In a 4 x 3 image a left turn moves the lower right pixel
// (3, 0) to (2, 3), the upper right of the 3 x 4 result; a right turn moves it to (0, 0).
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
            // The highest bit is the leftmost pixel. Shifting left brings the next one up, and the
            // loop ends early once no set bits remain, so empty bytes cost almost nothing.
            for (long bit = 0; bits && bit < 8; bit++, bits = (BYTE)(bits << 1)) {
                long sx = byteIndex * 8 + bit;
                if (!(bits & 0x80) || sx >= width)
                    continue;
                long nx, ny;
                TurnedPlace(kind, sx, sy, width, height, &nx, &ny);
                // For nx = 10 this sets bit 0x80 >> 2 = 0x20 in byte 1 of the row.
                dst.info.pBits[(size_t)ny * dst.info.dwRowBytes + (nx >> 3)] |= (BYTE)(0x80 >> (nx & 7));
            }
        }
        src.info.nProgress = sy * 100 / height;
    }
}

// Shared body of the three rotations. Quarter turns swap width and height; the half turn keeps
// them.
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
    // The result's alpha is created before any pixel is moved, so running out of memory ends the
    // call early.
    if (image.pAlpha) {
        temp.CreateAlpha();
        if (!temp.pAlpha)
            return false;
    }

    WORD bpp = image.GetBpp();
    // The half turn of a 1-bit image takes the general path below, pixel by pixel.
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
                // Alpha holds one byte per pixel without row padding, so rows are stepped by the
                // width and not by dwRowBytes.
                temp.pAlpha[(size_t)ny * newWidth + nx] = image.pAlpha[(size_t)sy * width + sx];
            }
    return (dest ? dest : &image)->Transfer(temp);
}

// A quarter turn counterclockwise; with a null dest the image itself is turned.
bool CRaster::RotateLeft(CRaster* dest)
{
    return Turn(*this, dest, TurnLeft);
}

// A quarter turn clockwise, undoing RotateLeft.
bool CRaster::RotateRight(CRaster* dest)
{
    return Turn(*this, dest, TurnRight);
}

bool CRaster::Rotate180(CRaster* dest)
{
    return Turn(*this, dest, TurnHalf);
}

// A temporary for crops and enlargements: a fresh information block but this image's transparent
// index and colour, depth, type and palette; cleared to 0.
static bool CreateFreshTemp(const CRaster& image, CRaster& temp, long width, long height)
{
    if (!temp.Create((DWORD)width, (DWORD)height, image.GetBpp(), image.info.dwImageType))
        return false;
    temp.SetPalette(image.GetPalette(), image.GetNumColors());
    temp.info.nTransIndex = image.info.nTransIndex;
    temp.info.rgbTransColor = image.info.rgbTransColor;
    return true;
}

// Cuts out the columns left to right - 1 and the rows top to bottom - 1, counted from the upper
// left. Edges outside the image are pulled in, swapped edges are put in order, and an empty area
// is refused.
bool CRaster::Crop(long left, long top, long right, long bottom, CRaster* dest)
{
    if (!pDib)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    left = max(0L, min(left, width));
    right = max(0L, min(right, width));
    top = max(0L, min(top, height));
    bottom = max(0L, min(bottom, height));
    // Turns the edges into stored rows: with height 100, top 10 and bottom 30 give 90 and 70,
    // which the swap below makes into rows 70 to 89.
    long startY = height - top, endY = height - bottom;
    if (left == right || startY == endY)
        return false;
    if (right < left) {
        long t = left; left = right; right = t;
    }
    if (endY < startY) {
        long t = startY; startY = endY; endY = t;
    }

    long newWidth = right - left, newHeight = endY - startY;
    WORD bpp = header.biBitCount;
    CRaster temp;
    if (!CreateFreshTemp(*this, temp, newWidth, newHeight))
        return false;
    for (long y = startY; y < endY; y++) {
        const BYTE* src = info.pBits + (size_t)y * info.dwRowBytes;
        BYTE* dst = temp.info.pBits + (size_t)(y - startY) * temp.info.dwRowBytes;
        // From 8 bits up a pixel starts on a whole byte, so a row is one copy: column 10 at 24
        // bits starts at byte 30. Smaller depths may start inside a byte and go through the index.
        if (bpp >= 8)
            memcpy(dst, src + (size_t)left * bpp / 8, (size_t)newWidth * bpp / 8);
        else
            for (long x = 0; x < newWidth; x++)
                temp.SetPixelIndex(x, y - startY, GetPixelIndex(left + x, y));
        info.nProgress = y * 100 / endY;
    }
    if (pAlpha) {
        temp.CreateAlpha();
        if (!temp.pAlpha)
            return false;
        for (long y = startY; y < endY; y++)
            memcpy(temp.pAlpha + (size_t)(y - startY) * newWidth, pAlpha + (size_t)y * width + left, (size_t)newWidth);
    }
    return (dest ? dest : this)->Transfer(temp);
}

bool CRaster::Crop(const RECT& rect, CRaster* dest)
{
    return Crop(rect.left, rect.top, rect.right, rect.bottom, dest);
}

// Cuts out a width x height rectangle that is tilted by angle, in radians, around its corner
// (topx, topy). It crops an enclosing upright box, turns that back level and crops the middle.
bool CRaster::CropRotatedRect(long topx, long topy, long width, long height, float angle, CRaster* dest)
{
    // Under about 0.01 degrees the tilt is ignored, which spares the resampling of a rotation.
    if (fabsf(angle) < 0.0002f)
        return Crop(topx, topy, topx + width, topy + height, dest);

    float c = cosf(angle), s = sinf(angle);
    // With angle 0.5, width 100 and height 50 the box runs from topx - 23 to topx + 87 and down to
    // topy + 91.
    long startX = min(topx, topx - (long)(height * s));
    long endX = topx + (long)(width * c);
    long endY = topy + (long)(height * c + width * s);
    if (!IsInside(startX, topy) || !IsInside(endX, endY))
        return false;

    // Works on a copy, because three steps follow and any of them may fail; this image must not be
    // left half processed.
    CRaster temp(*this, TRUE, FALSE, TRUE);
    if (!temp.pDib)
        return false;
    if (!temp.Crop(startX, topy, endX, endY))
        return false;
    // The factor turns radians into degrees, and the minus sign cancels the tilt.
    if (!temp.Rotate((float)(-angle * 57.29577951308232)))
        return false;
    long turnedWidth = (long)temp.GetWidth(), turnedHeight = (long)temp.GetHeight();
    // Takes the centre of the turned image: for a turned width of 130 and a width of 100, columns
    // 15 to 115. The larger row value is passed as top, which works because Crop orders its edges.
    if (!temp.Crop((turnedWidth - width) / 2, (height + turnedHeight) / 2, (width + turnedWidth) / 2,
                   (turnedHeight - height) / 2))
        return false;
    return (dest ? dest : this)->Transfer(temp);
}

// Adds margins of the given widths around the image and fills them with canvasColor. Negative
// margins are refused, so this cannot be used to crop.
bool CRaster::Expand(long left, long top, long right, long bottom, RGBQUAD canvasColor, CRaster* dest)
{
    if (!pDib || left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    long newWidth = left + width + right, newHeight = top + height + bottom;
    WORD bpp = header.biBitCount;
    CRaster temp;
    if (!CreateFreshTemp(*this, temp, newWidth, newHeight))
        return false;

    if (bpp < 8) {
        // Palette images cannot hold an arbitrary colour, so the margin gets the closest palette
        // entry.
        BYTE canvas = temp.GetNearestIndex(canvasColor);
        for (long y = 0; y < newHeight; y++) {
            for (long x = 0; x < newWidth; x++) {
                // The image begins at row bottom, not top, since row 0 is the lowest.
                bool inside = x >= left && x < left + width && y >= bottom && y < bottom + height;
                temp.SetPixelIndex(x, y, inside ? GetPixelIndex(x - left, y - bottom) : canvas);
            }
            info.nProgress = y * 100 / newHeight;
        }
    } else {
        if (bpp == 8) {
            memset(temp.info.pBits, temp.GetNearestIndex(canvasColor), temp.header.biSizeImage);
        } else {
            for (long y = 0; y < newHeight; y++) {
                BYTE* p = temp.info.pBits + (size_t)y * temp.info.dwRowBytes;
                for (long x = 0; x < newWidth; x++, p += 3) {
                    p[0] = canvasColor.rgbBlue;
                    p[1] = canvasColor.rgbGreen;
                    p[2] = canvasColor.rgbRed;
                }
            }
        }
        // The whole canvas has been filled by now, so the old rows are simply copied over its
        // middle.
        for (long y = 0; y < height; y++)
            memcpy(temp.info.pBits + (size_t)(bottom + y) * temp.info.dwRowBytes + (size_t)left * bpp / 8,
                   info.pBits + (size_t)y * info.dwRowBytes, (size_t)width * bpp / 8);
    }
    return (dest ? dest : this)->Transfer(temp);
}

// Splits the extra space evenly; an odd pixel goes to the right and the bottom, so 10 columns in
// 15 get 2 on the left and 3 on the right. A canvas smaller than the image either way is refused.
bool CRaster::ExpandCentered(long newWidth, long newHeight, RGBQUAD canvasColor, CRaster* dest)
{
    long width = (long)GetWidth(), height = (long)GetHeight();
    if (!pDib || newWidth < width || newHeight < height)
        return false;
    long left = (newWidth - width) / 2;
    long top = (newHeight - height) / 2;
    return Expand(left, top, newWidth - left - width, newHeight - top - height, canvasColor, dest);
}

// Fits the image into newWidth x newHeight with its proportions kept and fills the rest with
// canvasColor. Images that already fit are not enlarged, only centred.
bool CRaster::Thumbnail(long newWidth, long newHeight, RGBQUAD canvasColor, CRaster* dest)
{
    if (!pDib || newWidth < 1 || newHeight < 1)
        return false;
    CRaster temp(*this, TRUE, TRUE, TRUE);
    if (!temp.pDib)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    if (newWidth < width || newHeight < height) {
        float aspect = (float)newWidth / (float)newHeight;
        // Picks the side that limits the size: 400 x 200 into 100 x 100 is bound by its width,
        // factor 0.25, and becomes 100 x 50; 50 x 200 is bound by its height, factor 0.5, and
        // becomes 25 x 100.
        float factor = width < height * aspect ? (float)newHeight / (float)height : (float)newWidth / (float)width;
        // At least one pixel each way: a very long image would otherwise shrink to nothing and fail.
        long targetWidth = max(1L, (long)(width * factor));
        long targetHeight = max(1L, (long)(factor * height));
        if (!temp.Resample(targetWidth, targetHeight, 0))
            return false;
    }
    temp.ExpandCentered(newWidth, newHeight, canvasColor);   // refused, and skipped, when larger
    return (dest ? dest : this)->Transfer(temp);
}
