// rasterbmp.cpp - CRasterBMP: reading and writing Windows bitmap files.
#include "rasterbmp.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>

static const char kDimensionsReturned[] = "output dimensions returned";
static const char kShortData[] = "BMP data too short";
static const char kWriteError[] = "Write Error in BMP file";

static DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
static WORD  Le16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

bool CRasterBMP::ReadInfoHeader(ImageFile* file, BITMAPINFOHEADER* bih)
{
    if (!file || !bih)
        return false;
    dwHeaderMasks[0] = dwHeaderMasks[1] = dwHeaderMasks[2] = dwHeaderMasks[3] = 0;
    // A core header may be followed by fewer than 28 bytes (a tiny 24-bit file); it is enough
    // to have its own 12.
    BYTE raw[40];
    memset(raw, 0, sizeof(raw));
    long got = (long)file->Read(raw, 1, 40);
    if (got < 40 && !(got >= 12 && Le32(raw) == 12))
        return false;
    bih->biSize = Le32(raw);
    bih->biWidth = (LONG)Le32(raw + 4);
    bih->biHeight = (LONG)Le32(raw + 8);
    bih->biPlanes = Le16(raw + 12);
    bih->biBitCount = Le16(raw + 14);
    bih->biCompression = Le32(raw + 16);
    bih->biSizeImage = Le32(raw + 20);
    bih->biXPelsPerMeter = (LONG)Le32(raw + 24);
    bih->biYPelsPerMeter = (LONG)Le32(raw + 28);
    bih->biClrUsed = Le32(raw + 32);
    bih->biClrImportant = Le32(raw + 36);

    if (bih->biSize == 12) {
        bih->biWidth = Le16(raw + 4);
        bih->biHeight = Le16(raw + 6);
        bih->biPlanes = Le16(raw + 8);
        bih->biBitCount = Le16(raw + 10);
        bih->biCompression = 0;
        bih->biSizeImage = 0;
        bih->biXPelsPerMeter = bih->biYPelsPerMeter = 0;
        bih->biClrUsed = bih->biClrImportant = 0;
        file->Seek(12 - got, 1);
    } else if (bih->biSize == 40) {
    } else if (bih->biSize == 64) {
        file->Seek(24, 1);
    } else if (bih->biSize == 52 || bih->biSize == 56 || bih->biSize == 108 || bih->biSize == 124) {
        // The headers every current writer uses: the bit-field masks sit inside the header,
        // followed by the alpha mask (from 56 bytes on), colour space and gamma, which the
        // image has no use for.
        BYTE masks[16];
        long maskBytes = bih->biSize >= 56 ? 16 : 12;
        if (file->Read(masks, maskBytes, 1) != 1)
            return false;
        if (bih->biCompression == BI_BITFIELDS)
            for (int i = 0; i < maskBytes / 4; i++)
                dwHeaderMasks[i] = Le32(masks + 4 * i);
        file->Seek((long)(bih->biSize - 40 - maskBytes), 1);
    } else if (bih->biSize < 40) {
        return false;
    } else {
        // Unsigned, so that the products of a damaged header wrap instead of overflowing.
        unsigned long long rows = ((((unsigned long long)bih->biBitCount * (DWORD)bih->biWidth) + 31) / 32) * 4 *
                                  (unsigned long long)(long long)bih->biHeight;
        if ((unsigned long long)bih->biSizeImage != rows || bih->biPlanes != 1 || bih->biCompression != 0 ||
            bih->biClrUsed != 0 || bih->biSize > 0x7FFFFFFF)
            return false;
        file->Seek((long)(bih->biSize - 40), 1);
    }
    if (bih->biSizeImage == 0)
        bih->biSizeImage = (DWORD)(((((unsigned long long)bih->biBitCount * (DWORD)bih->biWidth + 31) & ~31ULL) / 8) *
                                   (unsigned long long)(long long)bih->biHeight);
    if (bih->biClrUsed == 0 && bih->biBitCount <= 8)
        bih->biClrUsed = 1u << bih->biBitCount;
    return true;
}

// One channel of a pixel by its mask, widened or narrowed to 8 bits. The mask's shift and width
// are found once, not for every pixel: a small file may declare millions of them.
struct MaskedChannel {
    DWORD mask;
    int shift = 0, bits = 0;
    explicit MaskedChannel(DWORD m) : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            shift++;
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1))
            bits++;
    }
    BYTE operator()(DWORD pixel) const
    {
        if (!mask)
            return 0;
        DWORD v = (pixel & mask) >> shift;
        if (bits >= 8)
            return (BYTE)(v >> (bits - 8));
        return (BYTE)(v * 255 / ((1u << bits) - 1));
    }
};

// 32-bit pixels whose header masks are not the plain blue, green, red bytes.
void CRasterBMP::ConvertMasked32(const BYTE* source, const DWORD* masks)
{
    const MaskedChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height; y++) {
        BYTE* dst = info.pBits + (size_t)y * info.dwRowBytes;
        const BYTE* src = source + (size_t)y * width * 4;
        for (long x = 0; x < width; x++, src += 4, dst += 3) {
            DWORD w = Le32(src);
            dst[0] = blue(w);
            dst[1] = green(w);
            dst[2] = red(w);
        }
    }
}

// The alpha channel of 16- or 32-bit pixels (rows as stored, padded to 4 bytes) by the
// header's alpha mask. A channel of one level throughout, all opaque or all 0 (a writer that
// leaves the bits unset), is no transparency: the image stays opaque.
void CRasterBMP::AlphaFromMask(const BYTE* source, DWORD mask, int bitCount)
{
    CreateAlpha();
    if (!pAlpha)
        return;
    const MaskedChannel alpha(mask);
    size_t width = GetWidth(), height = GetHeight();
    size_t rowBytes = (width * bitCount + 31) / 32 * 4;
    bool allOpaque = true, allClear = true;
    for (size_t y = 0; y < height; y++) {
        const BYTE* src = source + y * rowBytes;
        BYTE* dst = pAlpha + y * width;
        for (size_t x = 0; x < width; x++) {
            BYTE a = alpha(bitCount == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x));
            allOpaque &= a == 255;
            allClear &= a == 0;
            dst[x] = a;
        }
    }
    if (allOpaque || allClear)
        DeleteAlpha();
}

bool CRasterBMP::Decode(ImageFile* file)
{
    if (!file)
        return false;
    BYTE* temp = NULL;
    try {
        long p = file->Tell();
        BYTE raw[14];
        if (file->Read(raw, 14, 1) != 1)
            throw "Not a BMP";
        DWORD offBits = Le32(raw + 10);
        if (Le16(raw) != 0x4D42) {
            offBits = 0;
            file->Seek(p, 0);
        }

        BITMAPINFOHEADER bih;
        if (!ReadInfoHeader(file, &bih))
            throw "Error reading BMP info";
        DWORD compression = bih.biCompression;
        WORD bitCount = bih.biBitCount;
        bool oldStyle = bih.biSize == 12;
        bool topDown = bih.biHeight < 0;
        long long height = topDown ? -(long long)bih.biHeight : bih.biHeight;
        // Bit counts other than these have no pixel reader; such files are refused.
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            throw "Error reading BMP info";
        // Colour counts above what the bit count can index are a damaged header, not a palette.
        if (bitCount <= 8 && (bih.biClrUsed > (1u << bitCount) || bih.biClrImportant > (1u << bitCount)))
            throw "Error reading BMP info";
        // A picture without a column or a row has nothing to show: a damaged header.
        if (bih.biWidth == 0 || height == 0)
            throw "Error reading BMP info";

        if (info.nEscape == -1) {
            header.biWidth = bih.biWidth;
            header.biHeight = (LONG)height;
            throw kDimensionsReturned;
        }
        if (bih.biWidth < 0 || height > 0x7FFFFFFF ||
            !Create((DWORD)bih.biWidth, (DWORD)height, bitCount, ImageTypeBmp))
            throw "Can't allocate memory";

        header.biXPelsPerMeter = bih.biXPelsPerMeter;
        header.biYPelsPerMeter = bih.biYPelsPerMeter;
        info.nXDpi = (LONG)floor(bih.biXPelsPerMeter * 254.0 / 10000.0 + 0.5);
        info.nYDpi = (LONG)floor(bih.biYPelsPerMeter * 254.0 / 10000.0 + 0.5);
        if (info.nEscape)
            throw "Cancelled";

        RGBQUAD* pal = GetPalette();
        if (pal) {
            DWORD n = bih.biClrUsed;
            if (n == 0 && bitCount <= 8)
                n = 1u << bitCount;
            // Entries beyond what the palette holds are skipped, not written past it.
            DWORD kept = min(n, header.biClrUsed);
            DWORD entrySize = oldStyle ? 3 : 4;
            BYTE entry[4];
            for (DWORD i = 0; i < kept; i++) {
                if (file->Read(entry, entrySize, 1) != 1)
                    break;
                pal[i].rgbBlue = entry[0];
                pal[i].rgbGreen = entry[1];
                pal[i].rgbRed = entry[2];
                pal[i].rgbReserved = 0;
            }
            if (n > kept)
                file->Seek((long)min((DWORD)0x7FFFFFF, (n - kept) * entrySize), 1);
        }
        if (info.nEscape)
            throw "Cancelled";

        DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (dwHeaderMasks[0] | dwHeaderMasks[1] | dwHeaderMasks[2]) {
            memcpy(masks, dwHeaderMasks, sizeof(masks));
        } else if (bitCount == 16 && compression == BI_BITFIELDS) {
            BYTE m[12];
            if (file->Read(m, 12, 1) == 1) {
                masks[0] = Le32(m);
                masks[1] = Le32(m + 4);
                masks[2] = Le32(m + 8);
            }
        }
        // Pixels at an offset the file cannot reach are not in it: reading on from the palette
        // would take other bytes for them.
        if (offBits) {
            long long at = (long long)p + offBits, size = file->Size();
            if (at > 0x7FFFFFFFLL || (size >= 0 && at > size) || !file->Seek((long)at, 0))
                throw kShortData;
        }

        DWORD width = GetWidth(), rows = GetHeight();
        // Plain rows must be in the file: at most the last row may be missing, and never more
        // than half the pixels. A file of a hundred bytes can declare millions of pixels, in
        // many rows or in one, each of which would be converted from nothing.
        if (compression == BI_RGB || (compression == BI_BITFIELDS && bitCount >= 16)) {
            long size = file->Size(), at = file->Tell();
            unsigned long long rowBytes = ((unsigned long long)bitCount * width + 31) / 32 * 4;
            unsigned long long need = rows > 1 ? rowBytes * (rows - 1) : (rowBytes + 1) / 2;
            if (size >= 0 && at >= 0 && (unsigned long long)(size > at ? size - at : 0) < need)
                throw kShortData;
        }
        switch (bitCount) {
        case 32: {
            if (compression != BI_RGB && compression != BI_BITFIELDS)
                throw "unknown compression";
            size_t n = (size_t)width * rows * 4;
            temp = (BYTE*)calloc(1, n ? n : 1);
            if (!temp)
                throw "can't allocate memory";
            file->Read(temp, 1, n);
            if (compression == BI_BITFIELDS && (dwHeaderMasks[0] | dwHeaderMasks[1] | dwHeaderMasks[2]) &&
                (masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF))
                ConvertMasked32(temp, masks);
            else
                ConvertBitfields(temp, 0, 0, 0, 32);
            if (compression == BI_BITFIELDS && dwHeaderMasks[3])
                AlphaFromMask(temp, dwHeaderMasks[3], 32);
            break;
        }
        case 24: {
            if (compression != BI_RGB)
                throw "unknown compression";
            // A short file leaves its last rows as Create made them: zero.
            file->Read(info.pBits, 1, header.biSizeImage);
            break;
        }
        case 16: {
            size_t n = (size_t)((width + 1) / 2) * rows * 4;
            file->Read(info.pBits, 1, n);
            // The alpha first: the colours are widened in place over the stored pixels.
            if (compression == BI_BITFIELDS && (dwHeaderMasks[3] & 0xFFFF))
                AlphaFromMask(info.pBits, dwHeaderMasks[3] & 0xFFFF, 16);
            ConvertBitfields(info.pBits, (WORD)masks[0], (WORD)masks[1], (WORD)masks[2], 16);
            break;
        }
        default:
            if (compression == BI_RGB) {
                file->Read(info.pBits, 1, header.biSizeImage);
            } else if (compression == BI_RLE8) {
                DecodeRle8(*this, file, topDown);
                topDown = false;
            } else if (compression == BI_RLE4) {
                DecodeRle4(*this, file, topDown);
                topDown = false;
            } else {
                throw "compression type not supported";
            }
            break;
        }
        free(temp);
        temp = NULL;
        if (topDown && !Flip())
            throw "Can't allocate memory";
        return true;
    } catch (const char* text) {
        free(temp);
        SetError(text);
        // Only the header-only answer counts as success: other texts stay failures, or every
        // file would pass the first probe of a header-only decode as a bitmap.
        return info.nEscape == -1 && strcmp(text, kDimensionsReturned) == 0;
    }
}

// The run-length decoders write into rows as Create leaves them, all zero: pixels a delta jumps
// over, an end of bitmap leaves or a truncated stream never reaches stay index 0. Nothing clears
// them again, so a small file declaring a large image costs only the pages its runs touch. A
// top-down stream is written straight into the rows where the picture keeps them: flipped
// afterwards, every row would be copied, and a file of a few hundred bytes would fill the whole
// block.
namespace {
struct RleRows {
    BYTE* bits;
    unsigned long long rowBytes, end, height;
    bool topDown;
    RleRows(CRaster& image, bool top)
        : bits(image.info.pBits), rowBytes(image.info.dwRowBytes), end(image.header.biSizeImage),
          height(image.GetHeight()), topDown(top)
    {
    }
    // The byte at offset `at` of the rows in stream order; NULL past the end.
    BYTE* At(unsigned long long at) const
    {
        if (at >= end || !rowBytes)
            return NULL;
        if (!topDown)
            return bits + at;
        return bits + (height - 1 - at / rowBytes) * rowBytes + at % rowBytes;
    }
};
} // namespace

void CRasterBMP::DecodeRle8(CRaster& image, ImageFile* file, bool topDown)
{
    const RleRows rows(image, topDown);
    DWORD rowBytes = image.info.dwRowBytes;
    unsigned long long row = 0, col = 0;
    auto store = [&](long value) {
        if (BYTE* at = rows.At(row * rowBytes + col))
            *at = (BYTE)value;
        col++;
    };
    for (;;) {
        long count = file->GetByte();
        if (count < 0)
            return;
        if (count) {
            long value = file->GetByte();
            if (value < 0)
                return;
            while (count--)
                store(value);
            continue;
        }
        long command = file->GetByte();
        if (command < 0 || command == 1)
            return;
        if (command == 0) {
            col = 0;
            row++;
        } else if (command == 2) {
            long dx = file->GetByte(), dy = file->GetByte();
            if (dx < 0 || dy < 0)
                return;
            col += dx;
            row += dy;
        } else {
            for (long i = 0; i < command; i++) {
                long value = file->GetByte();
                if (value < 0)
                    return;
                store(value);
            }
            if (command & 1)
                file->GetByte();
        }
    }
}

void CRasterBMP::DecodeRle4(CRaster& image, ImageFile* file, bool topDown)
{
    const RleRows rows(image, topDown);
    DWORD rowBytes = image.info.dwRowBytes;
    unsigned long long row = 0, col = 0;
    bool low = false;
    auto store = [&](long value) {
        BYTE* at = rows.At(row * rowBytes + col);
        if (!low) {
            if (at)
                *at = (BYTE)(value & 0xF0);
        } else {
            if (at)
                *at |= (BYTE)(value & 0x0F);
            col++;
        }
        low = !low;
    };
    for (;;) {
        long count = file->GetByte();
        if (count < 0)
            return;
        if (count) {
            long value = file->GetByte();
            if (value < 0)
                return;
            for (long i = 0; i < count; i++)
                store(value);
            continue;
        }
        long command = file->GetByte();
        if (command < 0 || command == 1)
            return;
        if (command == 0) {
            col = 0;
            row++;
            low = false;
        } else if (command == 2) {
            long dx = file->GetByte(), dy = file->GetByte();
            if (dx < 0 || dy < 0)
                return;
            col += dx / 2;
            row += dy;
        } else {
            long value = file->GetByte();
            if (value < 0)
                return;
            for (long i = 0; i < command; i++) {
                bool wasLow = low;
                store(value);
                if (wasLow && i + 1 < command) {
                    value = file->GetByte();
                    if (value < 0)
                        return;
                }
            }
            if (((command + 1) / 2) & 1)
                file->GetByte();
        }
    }
}

bool CRasterBMP::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    BYTE fh[14];
    DWORD size = GetSize() + 14;
    DWORD offBits = 14 + header.biSize + GetPaletteSize();
    fh[0] = 'B';
    fh[1] = 'M';
    memcpy(fh + 2, &size, 4);
    memset(fh + 6, 0, 4);
    memcpy(fh + 10, &offBits, 4);
    memcpy(pDib, &header, sizeof(BITMAPINFOHEADER));
    if (!file->WriteAll(fh, 14) || !file->WriteAll(pDib, GetSize()) || !file->AllWritten()) {
        SetError(kWriteError);
        return false;
    }
    return true;
}

bool CRaster::LoadMappedBmp(const char* path)
{
    if (!path || info.pGhostSource || info.nEscape)
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    const DWORD kHead = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    HANDLE mapping = NULL;
    if (size != INVALID_FILE_SIZE && sizeHigh == 0 && size >= kHead)
        mapping = CreateFileMappingA(file, NULL, PAGE_WRITECOPY, 0, 0, NULL);
    CloseHandle(file);
    if (!mapping)
        return false;
    BYTE* view = (BYTE*)MapViewOfFile(mapping, FILE_MAP_COPY, 0, 0, 0);
    CloseHandle(mapping);
    if (!view)
        return false;

    // Only the layout a picture keeps itself: the 40-byte header, bottom-up 24-bit rows right
    // after it, every row inside the file. Anything else goes through the decoder.
    const BYTE* bih = view + sizeof(BITMAPFILEHEADER);
    long width = (long)Le32(bih + 4), height = (long)Le32(bih + 8);
    unsigned long long rows = (unsigned long long)((24ULL * (DWORD)width + 31) / 32 * 4) * (DWORD)height;
    bool plain = Le16(view) == 0x4D42 && Le32(view + 10) == kHead && Le32(bih) == sizeof(BITMAPINFOHEADER) &&
                 width > 0 && height > 0 && Le16(bih + 12) == 1 && Le16(bih + 14) == 24 && Le32(bih + 16) == BI_RGB &&
                 rows <= size - kHead && rows <= 0x7FFFF000ULL;   // and a block SetLayout takes
    if (!plain || !Destroy() || !SetLayout((DWORD)width, (DWORD)height, 24, ImageTypeBmp)) {
        UnmapViewOfFile(view);
        return false;
    }
    LONG xPelsPerMeter = (LONG)Le32(bih + 24), yPelsPerMeter = (LONG)Le32(bih + 28);
    pDib = view + sizeof(BITMAPFILEHEADER);
    nDibBlock = DibFileView;
    // The header as a decoded picture has it. Always written, which makes the block around it
    // the picture's own copy: the header (whose sizes place every row) then stays as it is,
    // whatever another program writes over the file later.
    memcpy(pDib, &header, sizeof(BITMAPINFOHEADER));
    info.pBits = GetBits(0);
    header.biXPelsPerMeter = xPelsPerMeter;
    header.biYPelsPerMeter = yPelsPerMeter;
    info.nXDpi = (LONG)floor(header.biXPelsPerMeter * 254.0 / 10000.0 + 0.5);
    info.nYDpi = (LONG)floor(header.biYPelsPerMeter * 254.0 / 10000.0 + 0.5);
    return true;
}
