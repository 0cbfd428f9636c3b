// rasterico.cpp - CRasterICO: reading and writing Windows icon files.
#include "rasterico.h"
#include <stdlib.h>
#include <string.h>

// Reads one image of an icon or cursor directory into the raster, and writes the raster as an icon
// file with a single image. Decode moves through the stream in file order: directory, bitmap
// header, palette, pixels, then a 1-bit mask, which it turns into an alpha plane, a transparent
// index or a transparent colour. Encode goes the other way, gathering those forms of transparency
// into one mask. Both work on the pixel buffer, header and info inherited from CRaster, so in
// Decode the raster must be created before palette or pixels are stored.
static const char kCantSave[] = "Can't save this image as icon";
static const char kWriteError[] = "Write Error in icon file";
// These structs are read and written as raw bytes, so any padding would shift the fields after it.
static_assert(sizeof(CRasterICO::icon_header) == 6 && sizeof(CRasterICO::icon_list) == 16, "icon directory layout");

bool CRasterICO::Decode(ImageFile* file)
{
    if (!file)
        return false;
    // Image offsets count from the start of the icon data, which need not be the start of the
    // stream, so this position is added to them later.
    long p0 = file->Tell();
    long frame = info.nFrame;

    icon_header head;
    if (file->Read(&head, sizeof(head), 1) != 1)
        return false;
    if (head.wReserved != 0 || (head.wType != 1 && head.wType != 2))
        return false;
    // Stored before the range check, so a caller asking for a frame that does not exist can still
    // learn how many there are.
    info.nFrameCount = head.wCount;
    if (frame < 0 || frame >= head.wCount)
        return false;

    // Only the entry asked for is kept; the ones before it are read past. A directory cut short
    // before that entry is refused rather than taken as zeros.
    icon_list entry;
    for (long i = 0; i <= frame; i++)
        if (file->Read(&entry, sizeof(entry), 1) != 1)
            return false;

    // An entry whose image lies past the end of the file, or whose bitmap is compressed (an
    // embedded PNG among them), is damaged or not a bitmap this codec reads: refused.
    long size = file->Size();
    // Summed in 64 bits, because two large 32-bit fields could wrap to a small number and pass. A
    // negative size skips the test.
    if (size >= 0 && (unsigned long long)p0 + entry.dwImageOffset + entry.dwBytesInRes > (unsigned long long)size)
        return false;
    BITMAPINFOHEADER bih;
    if (!file->Seek(p0 + (long)entry.dwImageOffset, 0) || file->Read(&bih, sizeof(bih), 1) != 1)
        return false;
    if (bih.biCompression != BI_RGB)
        return false;
    // The pixels come at the entry's size, but a bitmap header declaring more rows than the
    // entry's bytes could hold (its height counts the mask too) is damage, not an icon.
    unsigned long long headerRow = (((unsigned long long)bih.biBitCount * (unsigned long long)llabs((long long)bih.biWidth)) + 31) / 32 * 4;
    // A 32x32 image at 32 bits declares height 64: a row takes 128 bytes, and 128 * 32 = 4096 must
    // fit in the entry.
    if (headerRow * ((unsigned long long)llabs((long long)bih.biHeight) / 2) > entry.dwBytesInRes)
        return false;
    if (!Create(entry.bWidth, entry.bHeight, bih.biBitCount, ImageTypeIco))
        return false;

    DWORD colours = header.biClrUsed;
    if (colours) {
        RGBQUAD pal[256];
        // Entries the file does not supply stay black.
        memset(pal, 0, sizeof(pal));
        file->Read(pal, 4 * colours, 1);
        SetPalette(pal, colours);
    }

    long width = (long)GetWidth(), height = (long)GetHeight();
    if (bih.biBitCount <= 24) {
        // Rows go straight into the raster, which relies on both sharing the same padded row
        // layout.
        file->Read(info.pBits, header.biSizeImage, 1);
    } else {
        size_t n = (size_t)width * height * 4;
        // Zeroed, so pixels missing from a short file come out black with alpha 0. At least one
        // byte is requested, since a null result for size 0 would look like a failure.
        BYTE* src = (BYTE*)calloc(n ? n : 1, 1);
        if (!src)
            return false;
        file->Read(src, n, 1);
        CreateAlpha();
        for (long y = 0; y < height; y++) {
            const BYTE* s = src + (size_t)y * width * 4;
            BYTE* d = info.pBits + (size_t)y * info.dwRowBytes;
            for (long x = 0; x < width; x++, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                SetPixelAlpha(x, y, s[3]);
            }
        }
        free(src);
    }

    // One bit per pixel, padded to 4 bytes: width 48 gives (48 + 31) / 32 = 2 words, 8 bytes.
    DWORD maskRow = (((DWORD)width + 31) / 32) * 4;
    size_t maskSize = (size_t)maskRow * height;
    BYTE* mask = (BYTE*)malloc(maskSize ? maskSize : 1);
    if (!mask)
        return false;
    // Without a complete mask the picture is kept as it stands, and decoding still succeeds.
    if (maskSize && file->Read(mask, maskSize, 1) == 1) {
        bool allSet = true;
        for (size_t i = 0; i < maskSize && allSet; i++)
            allSet = mask[i] == 0xFF;
        // The leftmost pixel is the high bit: x = 10 is byte 1, shifted right by 5.
        auto masked = [&](long x, long y) { return (mask[(size_t)y * maskRow + x / 8] >> (7 - x % 8)) & 1; };

        if (!allSet) {
            bool hadAlpha = HasAlpha();
            if (!hadAlpha)
                CreateAlpha();
            bool anyMasked = false;
            for (long y = 0; y < height; y++)
                for (long x = 0; x < width; x++)
                    if (masked(x, y)) {
                        SetPixelAlpha(x, y, 0);
                        anyMasked = true;
                    }
            // Only a plane made here for the mask is dropped; alpha that came with 32-bit pixels
            // stays.
            if (!anyMasked && !hadAlpha)
                DeleteAlpha();

            if (bih.biBitCount == 24 && anyMasked) {
                // One colour under the whole mask becomes the transparent colour.
                RGBQUAD ct = {0, 0, 0, 0};
                bool first = true, single = true;
                for (long y = 0; y < height && single; y++)
                    for (long x = 0; x < width && single; x++)
                        if (masked(x, y)) {
                            RGBQUAD cc = GetPixelColor(x, y, false);
                            if (first)
                                ct = cc;
                            else if (memcmp(&cc, &ct, 4) != 0)
                                single = false;
                            first = false;
                        }
                if (single) {
                    SetTransparentColor(ct);
                    // Encode compares pixels with the transparent colour only when the index is
                    // not -1, so one is set even without a palette.
                    SetTransparentIndex(0);
                    DeleteAlpha();
                }
            } else if (bih.biBitCount <= 8) {
                // A palette index that no pixel uses becomes the transparent index.
                bool colorsUsed[256];
                memset(colorsUsed, 0, sizeof(colorsUsed));
                for (long y = 0; y < height; y++)
                    for (long x = 0; x < width; x++)
                        colorsUsed[GetPixelIndex(x, y)] = true;
                // If pixels use indices 0 to 4 and 6, t becomes 5. With every index in use it
                // stays -1 and the alpha plane carries the mask.
                long t = -1;
                for (DWORD i = 0; i < colours && t < 0; i++)
                    if (!colorsUsed[i])
                        t = (long)i;
                if (t >= 0) {
                    for (long y = 0; y < height; y++)
                        for (long x = 0; x < width; x++)
                            if (masked(x, y))
                                SetPixelIndex(x, y, (BYTE)t);
                    if (anyMasked)
                        SetTransparentIndex(t);
                    DeleteAlpha();
                }
            }
        } else {
            // A mask with every bit set is not applied pixel by pixel: index 0 becomes transparent
            // and the colours are inverted.
            SetTransparentIndex(0);
            Negate();
        }
    }
    free(mask);
    return true;
}

bool CRasterICO::Encode(ImageFile* file)
{
    // True here means the check failed and has set the error text.
    if (CheckBeforeEncode(file))
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    // The directory holds each dimension in one byte, where 256 would wrap to 0.
    if (width > 255 || height > 255) {
        SetError(kCantSave);
        return false;
    }

    DWORD maskRow = (((DWORD)width + 31) / 32) * 4;
    DWORD maskSize = maskRow * height;
    WORD bitCount = header.biBitCount;
    DWORD pixelBytes = header.biSizeImage;
    // A paletted image keeps its indices; of its alpha only the fully transparent pixels survive,
    // through the mask.
    bool alpha32 = HasAlpha() && header.biClrUsed == 0;
    if (alpha32) {
        bitCount = 32;
        pixelBytes = (DWORD)height * 4 * width;
    }
    DWORD colours = header.biClrUsed;

    icon_header head = {0, 1, 1};
    icon_list entry;
    entry.bWidth = (BYTE)width;
    entry.bHeight = (BYTE)height;
    // 256 colours wrap to 0, which the format uses for 256 or more.
    entry.bColorCount = (BYTE)colours;
    entry.bReserved = 0;
    entry.wPlanes = 0;
    entry.wBitCount = bitCount;
    // For 32x32 at 24 bits: 3072 pixel bytes + 128 mask bytes + 40 for the header = 3240.
    entry.dwBytesInRes = pixelBytes + 4 * colours + maskSize + 40;
    entry.dwImageOffset = sizeof(head) + sizeof(entry);

    BITMAPINFOHEADER bi;
    memset(&bi, 0, sizeof(bi));
    bi.biSize = sizeof(bi);
    bi.biWidth = width;
    // Counts the colour rows and the mask rows together; Decode halves it again.
    bi.biHeight = height * 2;
    bi.biPlanes = 1;
    bi.biBitCount = bitCount;
    bi.biCompression = BI_RGB;
    bi.biSizeImage = pixelBytes;

    // The 32-bit pixels are made before anything is written, so that a failed allocation
    // leaves no partial file behind.
    BYTE* pixels = NULL;
    if (alpha32) {
        pixels = (BYTE*)malloc(pixelBytes ? pixelBytes : 1);
        if (!pixels)
            return false;
        BYTE* d = pixels;
        for (long y = 0; y < height; y++) {
            const BYTE* s = info.pBits + (size_t)y * info.dwRowBytes;
            for (long x = 0; x < width; x++, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = GetPixelAlpha(x, y);
            }
        }
    }
    BYTE* mask = (BYTE*)calloc(maskSize ? maskSize : 1, 1);
    if (!mask) {
        free(pixels);
        return false;
    }
    RGBQUAD ct = GetTransparentColor();
    bool alphaPalette = HasAlphaPalette();
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            // Partial alpha leaves the mask bit clear; only alpha 0 or a match with the
            // transparent colour sets it.
            bool transparent = (HasAlpha() && GetPixelAlpha(x, y) == 0) ||
                               (alphaPalette && GetPixelColor(x, y, true).rgbReserved == 0);
            if (!transparent && info.nTransIndex != -1) {
                RGBQUAD c = GetPixelColor(x, y, false);
                transparent = memcmp(&c, &ct, 4) == 0;
            }
            if (transparent)
                mask[(size_t)y * maskRow + x / 8] |= (BYTE)(0x80 >> (x % 8));
        }

    // The order is the file layout that the offset and size in the entry describe. The first
    // failed write stops the rest.
    bool written = file->WriteAll(&head, sizeof(head)) && file->WriteAll(&entry, sizeof(entry)) &&
                   file->WriteAll(&bi, sizeof(bi)) && file->WriteAll(GetPalette(), 4 * colours) &&
                   file->WriteAll(pixels ? pixels : info.pBits, pixelBytes) && file->WriteAll(mask, maskSize) &&
                   file->AllWritten();
    free(pixels);
    free(mask);
    if (!written)
        SetError(kWriteError);
    return written;
}
