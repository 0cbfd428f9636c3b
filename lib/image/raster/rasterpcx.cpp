// rasterpcx.cpp - CRasterPCX: reading and writing PCX files.
#include "rasterpcx.h"
#include "imagememoryfile.h"
#include <stdlib.h>
#include <string.h>

// Reads PCX files into an image and writes images as PCX, with pixel bytes packed in runs of up to
// 63. Decode reads the header, expands the whole body into memory, and then creates the image and
// unpacks the lines into it, from packed pixels or from planes. Encode chooses between byte pixels
// and bit planes and packs the body into a memory file, which is written in one piece after the
// header. Both report trouble by throwing a text; their own catch blocks free the buffers and pass
// the text to SetError.
static const char kCancelled[] = "Cancelled";
// Neither the header nor the image gives the expanded data a size that memory can be trusted
// to hold; a file whose data cannot be had is refused with this text.
static const char kNoMemory[] = "Can't allocate memory";
static const char kCorrupted[] = "corrupted PCX";
static const char kWriteError[] = "cannot write PCX file";
// Stands between the packed pixels and the 256-colour palette; Encode writes it and Decode demands
// it.
static const BYTE kPaletteSignature = 12;
// The header is read and written as raw bytes, so padding inside the structure would shift its
// fields.
static_assert(sizeof(CRasterPCX::pcxHeader) == 128, "PCX header layout");

bool CRasterPCX::Decode(ImageFile* file)
{
    if (!file)
        return false;
    // Set to NULL first, so the catch block can free both pointers wherever the throw came from.
    BYTE* data = NULL;
    BYTE* line = NULL;
    try {
        pcxHeader head;
        if (file->Read(&head, sizeof(head), 1) != 1)
            throw "Can't read PCX image";
        if (head.bManufacturer != 10)
            throw "Error: Not a PCX file";
        if (head.bEncoding != 1)
            throw "PCX file has unknown encoding scheme";

        // The maximum coordinates are inclusive: 0 to 639 is a width of 640.
        long width = (long)head.wXMax - head.wXMin + 1;
        long height = (long)head.wYMax - head.wYMin + 1;
        info.nXDpi = head.wHRes;
        info.nYDpi = head.wVRes;
        int planes = head.bPlanes, bits = head.bBitsPerPixel;
        if (planes > 4)
            throw "Can't handle image with more than 4 planes";

        // A width or height below 0 would wrap into a size that Create refuses.
        if (width < 0 || height < 0)
            throw kNoMemory;

        // The data is expanded before the image is made, so a damaged header cannot make an
        // image of gigabytes that its few bytes then fail to fill. Two bytes of the file give at
        // most 63 of data: data that the rest of the file cannot give is refused at once, as
        // expanding it would be when the file ran out. Nor can a file describe more than 252
        // pixels a byte (one bit a pixel in runs of 63): lines too short for their width are
        // filled with 0, but not to sizes beyond that.
        DWORD bytesPerLine = head.wBytesPerLine;
        unsigned long long lineBytes = (unsigned long long)bytesPerLine * planes;
        unsigned long long total = lineBytes * height;
        if (total > 0x7FFFFFFFULL)
            throw kNoMemory;
        unsigned long long left = file->BytesLeft();
        // A BytesLeft of 2^40 or more skips these limits. With 11 bytes left the data can reach 5
        // * 63 + 1 = 316 bytes, the odd byte standing for itself.
        if (left < (1ULL << 40) &&
            (total > left / 2 * 63 + left % 2 || (unsigned long long)width * height > left * 252))
            throw kCorrupted;
        // malloc(0) may return NULL, which would be taken for a lack of memory.
        data = (BYTE*)malloc(total ? (size_t)total : 1);
        if (!data)
            throw kNoMemory;
        // The lines lie back to back in data, so a run may cross from one line or plane into the
        // next.
        for (size_t pos = 0; pos < total;) {
            long c = file->GetByte();
            if (c < 0)
                throw kCorrupted;
            // A byte whose two top bits are not both set stands for itself. Otherwise its low six
            // bits count the byte that follows: C5 20 in hex expands to five bytes of 20.
            if ((c & 0xC0) != 0xC0) {
                data[pos++] = (BYTE)c;
                continue;
            }
            size_t count = c & 0x3F;
            long value = file->GetByte();
            if (value < 0)
                throw kCorrupted;
            // A longer run would write past the end of data. As pos is below total here, the
            // subtraction cannot wrap.
            if (count > total - pos)
                throw "repeat count spans end of image";
            memset(data + pos, (int)value, count);
            pos += count;
        }

        // No row is stored unless Create succeeded.
        bool created;
        // Byte planes hold red, green, blue and perhaps alpha, which makes a 24-bit image. Four
        // one-bit planes form an index of 0 to 15, hence 4 bits a pixel.
        if (bits == 8 && planes >= 3) {
            created = Create(width, height, 24, ImageTypePcx) != NULL;
            if (created && planes == 4) {
                CreateAlpha();
                created = HasAlpha();
            }
        } else if (bits == 1 && planes == 4)
            created = Create(width, height, 4, ImageTypePcx) != NULL;
        else
            created = Create(width, height, bits, ImageTypePcx) != NULL;
        if (!created)
            throw kNoMemory;
        if (info.nEscape)
            throw kCancelled;

        BYTE map[256][3];
        memset(map, 0, sizeof(map));
        // The header's 16 colours are the starting point. A single 8-bit plane takes its map from
        // behind the data instead, and a single 1-bit plane gets black and white.
        memcpy(map, head.aColorMap, sizeof(head.aColorMap));
        if (bits == 8 && planes == 1) {
            // The expansion stopped exactly at total, so the next byte of the file has to be the
            // signature.
            if (file->GetByte() != kPaletteSignature)
                throw "bad color map signature";
            file->Read(map, sizeof(map), 1);
        } else if (bits == 1 && planes == 1) {
            memset(map[0], 0, 3);
            memset(map[1], 255, 3);
        }
        for (DWORD i = 0; i < header.biClrUsed; i++)
            SetPaletteColor((BYTE)i, map[i][0], map[i][1], map[i][2], 0);

        // A byte unpacks to at most 8 pixels. The added width keeps line[x] inside the buffer,
        // reading 0, when the lines are too short for the image.
        size_t lineSize = (size_t)width + (size_t)bytesPerLine * 8;
        line = (BYTE*)malloc(lineSize ? lineSize : 1);
        if (!line)
            throw kNoMemory;
        for (long y = 0; y < height; y++) {
            if (info.nEscape)
                throw kCancelled;
            // PCX lines run from the top down, while row 0 of the image is the bottom one.
            long row = height - 1 - y;
            BYTE* src = data + (size_t)y * lineBytes;
            if (bits == 8 && planes >= 3) {
                // Values beyond a plane's bytes per line count as 0.
                auto plane = [&](int p, long x) -> BYTE { return (DWORD)x < bytesPerLine ? src[p * bytesPerLine + x] : 0; };
                for (long x = 0; x < width; x++) {
                    SetPixelColor(x, row, RGB(plane(0, x), plane(1, x), plane(2, x)));
                    if (planes == 4)
                        SetPixelAlpha(x, row, plane(3, x));
                }
            } else {
                memset(line, 0, lineSize);
                if (planes == 1)
                    UnpackPixels(line, src, (short)bytesPerLine, (short)planes, (short)bits);
                else
                    PlanesToPixels(line, src, (short)bytesPerLine, (short)planes, (short)bits);
                for (long x = 0; x < width; x++)
                    SetPixelIndex(x, row, line[x]);
            }
        }
        free(data);
        free(line);
        return true;
    } catch (const char* text) {
        free(data);
        free(line);
        SetError(text);
        return false;
    }
}

// The texts of both unpackers are raised (thrown) for Decode to catch.
void CRasterPCX::UnpackPixels(BYTE* pixels, BYTE* data, short bytesPerLine, short planes, short bits)
{
    if (planes > 1)
        throw "Can't handle packed pixels with more than 1 plane.";
    // Undoes the cast to short in Decode: 40000 arrives as -25536 and becomes 40000 again, where a
    // direct conversion to unsigned would give a huge count.
    unsigned n = (WORD)bytesPerLine;
    switch (bits) {
    case 8:
        memcpy(pixels, data, n);
        break;
    case 4:
        for (unsigned i = 0; i < n; i++) {
            *pixels++ = (BYTE)(data[i] >> 4);
            *pixels++ = (BYTE)(data[i] & 0x0F);
        }
        break;
    case 2:
        // The leftmost pixel is in the highest bits: E4 in hex gives 3, 2, 1, 0.
        for (unsigned i = 0; i < n; i++)
            for (int shift = 6; shift >= 0; shift -= 2)
                *pixels++ = (BYTE)((data[i] >> shift) & 3);
        break;
    case 1:
        for (unsigned i = 0; i < n; i++)
            for (int shift = 7; shift >= 0; shift--)
                *pixels++ = (BYTE)((data[i] >> shift) & 1);
        break;
    }
}

// Plane p supplies bit p of the index, so a pixel set in planes 0 and 2 becomes 1 + 4 = 5. The
// planes of a line follow one another, n bytes each.
void CRasterPCX::PlanesToPixels(BYTE* pixels, BYTE* data, short bytesPerLine, short planes, short bits)
{
    if (planes > 4)
        throw "Can't handle more than 4 planes";
    if (bits != 1)
        throw "Can't handle more than 1 bit per pixel";
    unsigned n = (WORD)bytesPerLine;
    memset(pixels, 0, (size_t)n * 8);
    for (int p = 0; p < planes; p++, data += n)
        for (unsigned x = 0; x < n * 8; x++)
            if (data[x / 8] & (0x80 >> (x % 8)))
                pixels[x] |= (BYTE)(1 << p);
}

// Takes one value per call and keeps the open run in last and count, which the caller sets to 0
// before each line or plane. The values -1 and -2 end it: neither can equal a BYTE, so the open
// run is written out, and -2 adds a 0 byte that pads an odd width. After that last and count hold
// nothing useful and must be reset.
bool CRasterPCX::PackRun(int value, BYTE& last, BYTE& count, ImageFile* out)
{
    bool ok = true;
    if (value != last && count > 0) {
        // A lone byte below C0 hex goes out as it is; a higher one would be read as a count, so it
        // gets a count of 1 in front.
        if (count == 1 && last < 0xC0)
            ok = out->PutByte(last);
        else
            ok = out->PutByte((BYTE)(count | 0xC0)) && out->PutByte(last);
        count = 0;
    }
    // Still 63 here means that value continues the run. Six bits cannot count to 64, so the full
    // run is written and value opens a new one.
    if (count == 63) {
        ok = out->PutByte(0xFF) && out->PutByte(last) && ok;
        count = 0;
    }
    if (value == -2)
        ok = out->PutByte(0) && ok;
    last = (BYTE)value;
    count++;
    return ok;
}

// Packs a complete line whose padding is already in data: FF FF FF 00 in hex becomes C3 FF 00.
bool CRasterPCX::PackLine(BYTE* data, unsigned size, ImageFile* out)
{
    if (!size)
        return true;
    BYTE ch = data[0];
    BYTE i = 1;
    bool ok = true;
    auto put = [&]() {
        if (i > 1 || ch >= 0xC0)
            ok = out->PutByte((BYTE)(i | 0xC0)) && ok;
        ok = out->PutByte(ch) && ok;
    };
    for (unsigned k = 1; k < size; k++) {
        BYTE c = data[k];
        if (c == ch && i < 63) {
            i++;
        } else {
            put();
            ch = c;
            i = 1;
        }
    }
    // The last run is still open when the loop ends.
    put();
    return ok;
}

// Gathers one bit of each index into a plane: index 5 at x = 2 sets 20 hex in byte 0 of planes 0
// and 2. Bytes beyond the last pixel are not touched.
void CRasterPCX::PixelsToPlanes(BYTE* pixels, long width, BYTE* plane, long bit)
{
    for (long x = 0; x < width; x++) {
        if (x % 8 == 0)
            plane[x / 8] = 0;
        if ((pixels[x] >> bit) & 1)
            plane[x / 8] |= (BYTE)(0x80 >> (x % 8));
    }
}

bool CRasterPCX::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    BYTE* line = NULL;
    BYTE* plane = NULL;
    try {
        long width = (long)GetWidth(), height = (long)GetHeight();
        WORD bpp = GetBpp();
        bool hasPalette = header.biClrUsed != 0;

        pcxHeader head;
        memset(&head, 0, sizeof(head));
        head.bManufacturer = 10;
        head.bVersion = 5;
        head.bEncoding = 1;
        // The minimum coordinates stay 0 from the memset, so the maxima are the last column and
        // row.
        head.wXMax = (WORD)(width - 1);
        head.wYMax = (WORD)(height - 1);
        head.wHRes = (WORD)info.nXDpi;
        head.wVRes = (WORD)info.nYDpi;
        head.wPaletteInfo = hasPalette ? 0 : 1;
        // Readers take a one-plane bitmap for black and white whatever the header's map says, so
        // two other colours are written a byte per pixel with the palette at the end.
        bool bytePixels = bpp >= 8 || (bpp == 1 && !IsBlackAndWhite(GetPalette()));
        DWORD bytesPerLine;
        if (bytePixels) {
            head.bBitsPerPixel = 8;
            head.bPlanes = bpp == 24 ? (HasAlpha() ? 4 : 3) : 1;
            bytesPerLine = (DWORD)width;
        } else {
            head.bBitsPerPixel = 1;
            head.bPlanes = header.biClrUsed == 16 ? 4 : 1;
            bytesPerLine = ((DWORD)width + 7) / 8;
            if (head.bPlanes == 1) {
                memset(head.aColorMap[1], 255, 3);
            } else {
                for (int i = 0; i < 16; i++) {
                    RGBQUAD c = GetPaletteColor((BYTE)i);
                    head.aColorMap[i][0] = c.rgbRed;
                    head.aColorMap[i][1] = c.rgbGreen;
                    head.aColorMap[i][2] = c.rgbBlue;
                }
            }
        }
        // Rounds up to an even count: 13 byte pixels take 14 bytes, and 13 one-bit pixels take 2.
        bytesPerLine += bytesPerLine & 1;
        head.wBytesPerLine = (WORD)bytesPerLine;
        if (file->Write(&head, sizeof(head), 1) != 1)
            throw "cannot write PCX header";

        // The body is packed in memory: a byte the buffer could not take is memory lacking.
        ImageMemoryFile buffer;
        if (!buffer.Open())
            throw kNoMemory;
        // Stays false after the first failed write, since each later result is joined to it with
        // &&; it is tested once, after the body.
        bool packed = true;
        // Has to agree with the rounding of bytesPerLine: an odd width in byte pixels needs one
        // padding byte a line.
        int end = (width & 1) ? -2 : -1;
        if (bpp == 24) {
            for (long y = height - 1; y >= 0; y--)
                for (int p = 0; p < head.bPlanes; p++) {
                    // Fresh counters keep a run from crossing into the next plane.
                    BYTE last = 0, count = 0;
                    for (long x = 0; x < width; x++) {
                        RGBQUAD c = GetPixelColor(x, y, true);
                        BYTE value = p == 0 ? c.rgbRed : p == 1 ? c.rgbGreen : p == 2 ? c.rgbBlue : GetPixelAlpha(x, y);
                        packed = PackRun(value, last, count, &buffer) && packed;
                    }
                    packed = PackRun(end, last, count, &buffer) && packed;
                }
        } else if (bytePixels) {
            for (long y = height - 1; y >= 0; y--) {
                BYTE last = 0, count = 0;
                for (long x = 0; x < width; x++)
                    packed = PackRun(GetPixelIndex(x, y), last, count, &buffer) && packed;
                packed = PackRun(end, last, count, &buffer) && packed;
            }
            packed = buffer.PutByte(kPaletteSignature) && packed;
            // The file holds 256 entries whatever the palette's size; GetPaletteColor supplies
            // black beyond its end.
            for (int i = 0; i < 256; i++) {
                RGBQUAD c = GetPaletteColor((BYTE)i);
                BYTE rgb[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
                packed = buffer.WriteAll(rgb, 3) && packed;
            }
        } else {
            RGBQUAD* pal = GetPalette();
            // Decode shows bit 0 of a one-plane bitmap as black and 1 as white, so a palette in
            // the opposite order needs its indexes turned over.
            bool invert = bpp == 1 && CompareLuminance(&pal[0], &pal[1]) > 0;
            line = (BYTE*)malloc((size_t)width + 1);
            plane = (BYTE*)malloc((size_t)bytesPerLine + 1);
            if (!line || !plane)
                throw kNoMemory;
            for (long y = height - 1; y >= 0; y--) {
                for (long x = 0; x < width; x++) {
                    BYTE index = GetPixelIndex(x, y);
                    line[x] = invert ? (BYTE)(1 - index) : index;
                }
                for (int p = 0; p < head.bPlanes; p++) {
                    // Clears the padding byte too, which PixelsToPlanes would leave with old
                    // contents.
                    memset(plane, 0, bytesPerLine);
                    PixelsToPlanes(line, width, plane, p);
                    packed = PackLine(plane, bytesPerLine, &buffer) && packed;
                }
            }
        }
        if (!packed)
            throw kNoMemory;
        if (!file->WriteAll(buffer.GetBuffer(false), (size_t)buffer.Size()) || !file->AllWritten())
            throw kWriteError;
        free(line);
        free(plane);
        return true;
    } catch (const char* text) {
        free(line);
        free(plane);
        SetError(text);
        return false;
    }
}
