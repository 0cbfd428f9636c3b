// rastertga.cpp - CRasterTGA: reading and writing TGA files.
#include "rastertga.h"
#include "rasteriter.h"
#include <stdlib.h>
#include <string.h>

// Decode and its row readers throw plain character pointers; the catch in Decode passes the text
// to SetError.
static const char kCancelled[] = "Cancelled";
static const char kCorrupted[] = "corrupted TGA";
static const char kWriteError[] = "Write Error in TGA file";
// Marks that no packet is carried into the next row. It cannot clash with a carried header: at
// least one pixel of a split packet is used, so a run leaves at most 127 pixels (header 254) and a
// raw packet at most 126 as its header.
static const BYTE kNoPending = 255;
// The header is read and written as raw bytes, so padding in the structure would shift every field
// after it.
static_assert(sizeof(CRasterTGA::tgaHead) == 18, "TGA header layout");

// A 5-bit channel widened to 8 bits with its top bits repeated below, so 31 is 255.
static BYTE Widen5(unsigned v)
{
    // For example, 16 becomes 128 | 4 = 132.
    return (BYTE)((v << 3) | (v >> 2));
}

// A 15- or 16-bit pixel, little-endian, to blue, green, red; the top bit is not used.
static void Expand16(const BYTE* word, BYTE* bgr)
{
    // The bytes 00 7C make 0x7C00, which gives red 255 with blue and green 0.
    WORD w = (WORD)(word[0] | (word[1] << 8));
    bgr[0] = Widen5(w & 0x1F);
    bgr[1] = Widen5((w >> 5) & 0x1F);
    bgr[2] = Widen5((w >> 10) & 0x1F);
}

// Decode and both row readers must agree on this test, since it decides between one and three
// bytes per pixel in the row. Colour images of 16 bits fail it and go through Expand16.
bool CRasterTGA::IsGreyAlpha(const tgaHead& head)
{
    return (head.ImageType == 3 || head.ImageType == 11) && head.PixelDepth == 16;
}

bool CRasterTGA::Decode(ImageFile* file)
{
    if (!file)
        return false;
    try {
        tgaHead head;
        if (file->Read(&head, sizeof(head), 1) != 1)
            throw "Not a TGA";
        switch (head.ImageType) {
        case 1: case 2: case 3: case 9: case 10: case 11:
            break;
        default:
            throw "Unknown TGA image type";
        }
        BYTE depth = head.PixelDepth;
        // The limit of 256 map entries protects the fixed palette buffer below and keeps each
        // index within a byte.
        if (head.ImageWidth == 0 || head.ImageHeight == 0 || depth == 0 || head.CmapLength > 256 ||
            (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32))
            throw "bad TGA header";
        // A colour-mapped image without its colour map has no colours to show.
        if ((head.ImageType == 1 || head.ImageType == 9) && (head.CmapType == 0 || head.CmapLength == 0))
            throw "bad TGA header";
        // The identification field lies between the header and the colour map, so it is stepped
        // over from the current position.
        if (head.IdLength)
            file->Seek(head.IdLength, 1);

        long width = head.ImageWidth, height = head.ImageHeight;
        // A damaged header declares 20000 x 20000 pixels in a file of a hundred bytes; refuse what
        // the data left cannot fill before making anything for it. Plain rows are read whole up to
        // the last one; a packet of compressed data gives at most 128 pixels.
        unsigned long long left = file->BytesLeft(), pixels = (unsigned long long)width * height;
        // A length of all ones switches the test off. With 100 bytes left, a compressed image may
        // have at most 12800 pixels.
        if (left != ~0ULL && (head.ImageType > 8 ? pixels > 128 * left
                                                 : (unsigned long long)(height - 1) * width * ((depth + 7) / 8) > left))
            throw kCorrupted;
        // 16-bit grey holds a grey byte and an alpha byte: an 8-bit grey image with its channel.
        bool greyAlpha = IsGreyAlpha(head);
        Create(width, height, greyAlpha ? 8 : depth, ImageTypeTga);
        if (!IsValid())
            throw "TGA Create failed";
        // The channel is made before any row is read, because the row readers store alpha along
        // with the colours.
        if (depth == 32 || greyAlpha) {
            CreateAlpha();
            if (!HasAlpha())
                throw "TGA Create failed";
        }
        if (info.nEscape)
            throw kCancelled;

        // The map is read for any image type that has one, since the pixels follow it in the file.
        // Entries are stored blue first, and the cleared buffer leaves entries black if nothing
        // could be read.
        if (head.CmapType != 0) {
            // Every map entry is taken as 3 bytes from index 0, whatever the header declares.
            BYTE pal[256 * 3];
            memset(pal, 0, sizeof(pal));
            file->Read(pal, 3 * head.CmapLength, 1);
            for (int i = 0; i < head.CmapLength; i++)
                SetPaletteColor((BYTE)i, pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0);
        }
        // Set after the map, so a grey image gets grey levels even if the file also carried a
        // colour map.
        if (head.ImageType == 3 || head.ImageType == 11)
            SetGrayPalette();

        bool rightToLeft = (head.ImagDesc & 0x10) != 0;
        bool topToBottom = (head.ImagDesc & 0x20) != 0;
        bool compressed = head.ImageType > 8;
        BYTE pending = kNoPending;
        CRasterIterator it(this);
        for (long y = 0; y < height; y++) {
            if (info.nEscape)
                throw kCancelled;
            if (file->Eof())
                throw kCorrupted;
            BYTE* row = it.GetRow(topToBottom ? height - 1 - y : y);
            // A packet may run past the end of a row, so its remainder is handed from one call to
            // the next.
            if (compressed)
                pending = ExpandCompressedLine(row, &head, file, width, y, pending);
            else
                ExpandUncompressedLine(row, &head, file, width, y, 0);
        }
        // Mirroring needs a second pixel block; an image it cannot turn is not returned unturned.
        if (rightToLeft && !Mirror())
            throw "TGA Create failed";
        // Colour rows were already placed upside down through GetRow, but alpha was stored under
        // the file's row number. In a top-down image of 100 rows, file row 0 has its colours in
        // row 99 and its alpha in row 0 until this flip.
        if (topToBottom && HasAlpha())
            FlipAlpha();
        return true;
    } catch (const char* text) {
        SetError(text);
        return false;
    }
}

// Returns the header byte of the packet part that belongs to the next row, or kNoPending. Only a
// packet that fills the row can leave one, so it is set at most once per call.
BYTE CRasterTGA::ExpandCompressedLine(BYTE* row, tgaHead* head, ImageFile* file, long width, long y, BYTE pending)
{
    BYTE depth = head->PixelDepth;
    bool greyAlpha = IsGreyAlpha(*head);
    long step = depth == 8 || greyAlpha ? 1 : 3;
    BYTE next = kNoPending;
    for (long x = 0; x < width;) {
        long h;
        if (pending != kNoPending) {
            h = pending;
            pending = kNoPending;
        } else {
            h = file->GetByte();
            if (h < 0)
                throw kCorrupted;
        }
        long n;
        if (h >= 0x80) {
            n = (h & 0x7F) + 1;
            long rest = -1;
            if (x + n > width) {
                // The remainder becomes a run header of its own. With 2 pixels of room, a run of 5
                // leaves 3 and gives 127 + 3 = 130, that is 0x82. A run of 128 over rows of 50 is
                // carried as 205 (78 pixels) and then 155 (28 pixels).
                next = (BYTE)(127 + (n - (width - x)));
                // The position is taken before the pixel value is read, so that the next row can
                // read the same value again.
                rest = file->Tell();
                n = width - x;
            }
            BYTE value[4] = {0, 0, 0, 0};
            file->Read(value, (depth + 7) / 8, 1);
            BYTE bgr[3] = {value[0], value[1], value[2]};
            if (depth == 15 || depth == 16)
                Expand16(value, bgr);
            for (long i = 0; i < n; i++) {
                if (greyAlpha) {
                    row[i] = value[0];
                    SetPixelAlpha(x + i, y, value[1]);
                } else if (depth == 8) {
                    row[i] = value[0];
                } else {
                    memcpy(row + 3 * i, bgr, 3);
                    if (depth == 32)
                        SetPixelAlpha(x + i, y, value[3]);
                }
            }
            // The rest of the run is read again, as a run of its own, by the next row.
            if (rest >= 0)
                file->Seek(rest, 0);
        } else {
            n = h + 1;
            if (x + n > width) {
                // Raw headers hold the count less one: 5 pixels with room for 2 leave 3, so the
                // header is 2. No seek is needed, as the file already stands at the first unread
                // pixel.
                next = (BYTE)(n - (width - x) - 1);
                n = width - x;
            }
            ExpandUncompressedLine(row, head, file, n, y, x);
        }
        row += step * n;
        x += n;
    }
    return next;
}

// row already points at the first pixel to fill; x serves only to place the alpha values, which
// are addressed by column. A short read throws nothing here.
void CRasterTGA::ExpandUncompressedLine(BYTE* row, tgaHead* head, ImageFile* file, long count, long y, long x)
{
    switch (head->PixelDepth) {
    case 8:
        file->Read(row, count, 1);
        break;
    case 15:
    case 16:
        if (IsGreyAlpha(*head)) {
            for (long i = 0; i < count; i++) {
                BYTE pair[2];
                if (file->Read(pair, 2, 1) != 1)
                    break;
                row[i] = pair[0];
                SetPixelAlpha(x + i, y, pair[1]);
            }
            break;
        }
        for (long i = 0; i < count; i++, row += 3) {
            BYTE word[2];
            if (file->Read(word, 2, 1) == 1)
                Expand16(word, row);
        }
        break;
    case 24:
        file->Read(row, 3 * (size_t)count, 1);
        break;
    case 32:
        for (long i = 0; i < count; i++, row += 3) {
            BYTE bgra[4];
            if (file->Read(bgra, 4, 1) != 1)
                continue;
            memcpy(row, bgra, 3);
            SetPixelAlpha(x + i, y, bgra[3]);
        }
        break;
    }
}

// Writes uncompressed data: a palette image for 8 bits, otherwise colour, with alpha as a fourth
// byte when a 24-bit image has it.
bool CRasterTGA::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    WORD bpp = GetBpp();
    if (bpp < 8) {
        SetError("Bit depth must be 8 or 24");
        return false;
    }
    long width = (long)GetWidth(), height = (long)GetHeight();
    bool withAlpha = bpp == 24 && HasAlpha();

    tgaHead head;
    // The cleared descriptor means rows from the bottom up and pixels from left to right, the
    // order in which the rows are written below.
    memset(&head, 0, sizeof(head));
    head.CmapType = header.biClrUsed ? 1 : 0;
    head.ImageType = bpp == 8 ? 1 : 2;
    head.CmapLength = bpp == 8 ? 256 : 0;
    head.CmapEntrySize = bpp == 8 ? 24 : 0;
    head.ImageWidth = (WORD)width;
    head.ImageHeight = (WORD)height;
    head.PixelDepth = (BYTE)(withAlpha ? 32 : bpp);

    BYTE* buffer = NULL;
    if (withAlpha) {
        buffer = (BYTE*)malloc((size_t)width * 4 + 1);
        if (!buffer)
            return false;
    }
    bool written = file->WriteAll(&head, sizeof(head));
    if (bpp == 8) {
        BYTE pal[256 * 3];
        // All 256 entries are written, blue first, to match the CmapLength declared above.
        for (int i = 0; i < 256; i++) {
            RGBQUAD c = GetPaletteColor((BYTE)i);
            pal[3 * i] = c.rgbBlue;
            pal[3 * i + 1] = c.rgbGreen;
            pal[3 * i + 2] = c.rgbRed;
        }
        written = written && file->WriteAll(pal, sizeof(pal));
    }
    CRasterIterator it(this);
    for (long y = 0; y < height && written; y++) {
        if (!withAlpha) {
            // Only the pixel bytes go out, without rounding up to a multiple of 4: 5 pixels of 24
            // bits take 15 bytes.
            written = file->WriteAll(it.GetRow(y), (size_t)width * (bpp / 8));
            continue;
        }
        BYTE* d = buffer;
        for (long x = 0; x < width; x++, d += 4) {
            RGBQUAD c = GetPixelColor(x, y, true);
            d[0] = c.rgbBlue;
            d[1] = c.rgbGreen;
            d[2] = c.rgbRed;
            // The image-wide maximum is worked into each pixel's alpha, multiplying before
            // dividing: 200 with a maximum of 127 gives 99.
            d[3] = (BYTE)(GetPixelAlpha(x, y) * info.nAlphaMax / 255);
        }
        written = file->WriteAll(buffer, (size_t)width * 4);
    }
    free(buffer);
    if (!written || !file->AllWritten()) {
        SetError(kWriteError);
        return false;
    }
    return true;
}
