// rastergif.cpp - CRasterGIF: the GIF decoder (stream structure, extensions, LZW data,
// interlacing, frame choice and composition).
#include "rastergif.h"
#include "rasteriter.h"
#include <stdlib.h>
#include <string.h>

static const int kBufSize = 16384;
static const char kCorrupted[] = "Corrupted GIF data";
static const short kBadCodeSize = -20;
static const WORD kCodeMask[17] = {
    0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F, 0x00FF,
    0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};
static const int kPassStart[4] = {0, 4, 2, 1};
static const int kPassStep[4] = {8, 8, 4, 2};

static WORD Le16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

// The most pixels one byte of LZW data can give: a 12-bit code stands for at most 4,096 pixels,
// and narrower codes for fewer (a string is never longer than the table is full).
static const unsigned long long kMaxPixelsPerByte = 2731;

// True when the data left in the file could fill pixelCount pixels. A damaged header declares
// sizes of thousands of pixels square in a file of a hundred bytes; such an image is refused
// before anything is made for it.
// A screen up to this many pixels is made whatever the data: a picture may place small images
// on a larger screen.
static const unsigned long long kScreenWithoutData = 1ULL << 24;

static bool DataCanFill(ImageFile* file, unsigned long long pixelCount)
{
    unsigned long long left = file->BytesLeft();
    return left == ~0ULL || pixelCount <= (left + 1) * kMaxPixelsPerByte;
}

CRasterGIF::CRasterGIF() : CRaster(ImageTypeGif)
{
    nLoops = 0;
    nDisposalMethod = 0;
    bWriteFailed = false;
    szComment[0] = 0;
    memset(gce, 0, sizeof(gce));
}

void CRasterGIF::SetComment(const char* text)
{
    if (!text)
        return;
    strncpy(szComment, text, 255);
    szComment[255] = 0;
}

void CRasterGIF::GetComment(char* out) const
{
    // The text and then zeros up to 255 bytes; a text of 255 characters arrives unterminated.
    if (!out)
        return;
    size_t n = strnlen(szComment, 255);
    memcpy(out, szComment, n);
    memset(out + n, 0, 255 - n);
}

// Image data of a GIF image: the fields of one image's decoding are set again for each image.
void CRasterGIF::PrepareImage(BYTE packed, DWORD height)
{
    nBufPos = kBufSize + 1;
    nBufLen = 0;
    bInterlaced = packed & 0x40;
    nImageHeight = (int)height;
    nRowStep = 8;
    nRowPos = 0;
    nPass = 0;
}

// Passes over one image without decoding it: its colour table and its data sub-blocks.
void CRasterGIF::SkipImage(ImageFile* file, BYTE packed)
{
    if (packed & 0x80)
        file->Seek(3 * (1 << ((packed & 7) + 1)), 1);
    BYTE b;
    if (file->Read(&b, 1, 1) != 1)
        return;
    while (file->Read(&b, 1, 1) == 1 && b != 0)
        file->Seek(b, 1);
}

bool CRasterGIF::Decode(ImageFile* file)
{
    if (!file)
        return false;
    BYTE dscgif[13];
    if (file->Read(dscgif, 13, 1) != 1 || memcmp(dscgif, "GIF8", 4) != 0)
        return false;
    DWORD screenWidth = Le16(dscgif + 6), screenHeight = Le16(dscgif + 8);
    BYTE screenPacked = dscgif[10];
    bool hasGlobal = (screenPacked & 0x80) != 0;

    ColorTable* global = (ColorTable*)calloc(2, sizeof(ColorTable));
    if (!global)
        return false;
    ColorTable* local = global + 1;
    global->nCount = (WORD)(1 << ((screenPacked & 7) + 1));
    if (hasGlobal)
        file->Read(global->rgb, 3 * global->nCount, 1);
    int vote = hasGlobal ? 0 : 1;

    info.nFrameCount = CountFrames(file, *global);
    if (info.nFrame < 0 || info.nFrame >= info.nFrameCount) {
        free(global);
        return false;
    }

    long imageNumber = 0;
    long firstTransparent = -1;
    CRasterGIF* screen = NULL;
    bool result = true, goingOn = true;
    BYTE ch;
    while (goingOn && file->Read(&ch, 1, 1) == 1) {
        if (info.nEscape > 0) {
            result = false;
            break;
        }
        if (ch == 0x21) {
            goingOn = DecodeExtension(file);
            continue;
        }
        if (ch == 0x3B)
            break;
        if (ch != 0x2C)
            continue;

        BYTE desc[9];
        if (file->Read(desc, 9, 1) != 1)
            break;
        DWORD left = Le16(desc), top = Le16(desc + 2), width = Le16(desc + 4), height = Le16(desc + 6);
        BYTE packed = desc[8];
        if (info.nEscape == -1) {
            // The size only; the pixel block the counting pass left is not this image's, so it goes.
            Destroy();
            header.biWidth = (LONG)width;
            header.biHeight = (LONG)height;
            goingOn = false;
            break;
        }
        if (left + width > screenWidth || top + height > screenHeight) {
            SkipImage(file, packed);
            continue;
        }
        // A true-colour file is tiled, so its first tile is narrower or lower than the screen;
        // one tile wide (a 1000 x 1 picture) it differs from the screen in one direction only.
        if (imageNumber == 0 && (width != screenWidth || height != screenHeight))
            vote++;
        if (!DataCanFill(file, (unsigned long long)width * height)) {
            result = false;
            break;
        }

        bool hasLocal = (packed & 0x80) != 0;
        const ColorTable* table = global;
        if (hasLocal) {
            local->nCount = (WORD)(1 << ((packed & 7) + 1));
            memset(local->rgb, 0, sizeof(local->rgb));
            file->Read(local->rgb, 3 * local->nCount, 1);
            table = local;
        }
        DWORD count = table->nCount;
        DWORD bpp = count <= 2 ? 1 : (count <= 16 ? 4 : 8);

        int disposal = (gce[0] >> 2) & 7;
        bool compose = imageNumber > 0 && (disposal == 1 || disposal == 2);
        CRasterGIF* previmage = NULL;
        if (compose) {
            previmage = new CRasterGIF;
            previmage->Copy(*this, TRUE, TRUE, TRUE);
        }
        if (imageNumber == 0)
            firstTransparent = info.nTransIndex;

        // Rows that damaged or short data never reaches read as index 0: Create zeroes them.
        if (!Create(width, height, bpp, ImageTypeGif)) {
            // Too large for memory: no row is stored, and the file is refused.
            delete previmage;
            result = false;
            break;
        }
        if (hasLocal || hasGlobal) {
            BYTE r[256], g[256], b[256];
            for (DWORD i = 0; i < count; i++) {
                r[i] = table->rgb[i][0];
                g[i] = table->rgb[i][1];
                b[i] = table->rgb[i][2];
            }
            if (info.nTransIndex != -1) {
                for (DWORD i = count; i < 256; i++)
                    r[i] = g[i] = b[i] = 255;
                SetPalette(256, r, g, b);
            } else {
                SetPalette(count, r, g, b);
            }
        }

        PrepareImage(packed, height);
        CRasterIterator writer(this);
        writer.ToTopRow();
        long badCodes = 0;
        short lzw = DecodeLzw(file, writer, (short)width, &badCodes);
        if (info.nEscape != 0) {
            delete previmage;
            result = false;
            break;
        }
        // Codes the table cannot hold yet, or a code size no table has, are damage: the picture
        // would be made up.
        if (lzw == kBadCodeSize || badCodes > 0) {
            SetError(kCorrupted);
            delete previmage;
            result = false;
            break;
        }
        if (compose && vote < 2 && !hasLocal) {
            previmage->OverlayIndexed(*this, -(long)left, (long)(top + height) - (long)previmage->GetHeight());
            previmage->SetTransparentIndex(firstTransparent);
            Transfer(*previmage);
        }
        delete previmage;
        file->Seek(-(nBufLen - nBufPos - 1), 1);

        if (vote >= 2) {
            info.nFrame = info.nFrameCount - 1;
            if (!screen) {
                // Screen pixels no image covers are black (Create zeroes them). A screen far larger
                // than the file's data could paint is a damaged header, not a picture.
                unsigned long long screenPixels = (unsigned long long)screenWidth * screenHeight;
                if (screenPixels > kScreenWithoutData && !DataCanFill(file, screenPixels)) {
                    result = false;
                    break;
                }
                screen = new CRasterGIF;
                screen->Create(screenWidth, screenHeight, 24, ImageTypeGif);
            }
            if (screen->pDib)
                PaintOnScreen(*screen, left, top);
        }
        if (info.nFrame == imageNumber)
            goingOn = false;
        else
            imageNumber++;
    }

    // The loop can end (damaged data) before any image was decoded: there is no picture then.
    if (result && !screen && !pDib && info.nEscape != -1)
        result = false;
    if (screen) {
        if (result && screen->pDib) {
            if (gce[0] & 1) {
                screen->SetTransparentColor(GetPaletteColor((BYTE)info.nTransIndex));
                screen->SetTransparentIndex(0);
            }
            Transfer(*screen);
        }
        delete screen;
    }
    free(global);
    return result;
}

// Counts the images by their descriptors, passing over their colour tables and data sub-blocks
// undecoded: the frame asked for is decoded once, by the decoding pass. The extensions are read,
// so their settings hold the file's last values when the decoding pass starts.
int CRasterGIF::CountFrames(ImageFile* file, const ColorTable&)
{
    long pos = file->Tell();
    int count = 0;
    BYTE ch;
    while (file->Read(&ch, 1, 1) == 1) {
        if (ch == 0x21) {
            DecodeExtension(file);
        } else if (ch == 0x2C) {
            count++;
            BYTE desc[9];
            if (file->Read(desc, 9, 1) != 1)
                break;
            SkipImage(file, desc[8]);
        } else if (ch == 0x3B) {
            break;
        }
    }
    file->Seek(pos, 0);
    return count;
}

// Copies the image just decoded into the true-colour screen by colour, row by row.
void CRasterGIF::PaintOnScreen(CRaster& screen, DWORD left, DWORD top) const
{
    long width = (long)GetWidth(), height = (long)GetHeight();
    const RGBQUAD* palette = GetPalette();
    for (long y = 0; y < height; y++) {
        BYTE* out = screen.info.pBits + (size_t)(screen.GetHeight() - 1 - top - y) * screen.info.dwRowBytes + 3 * left;
        const BYTE* in = info.pBits + (size_t)(height - 1 - y) * info.dwRowBytes;
        for (long x = 0; x < width; x++, out += 3) {
            BYTE index = header.biBitCount == 8 ? in[x]
                       : header.biBitCount == 4 ? (BYTE)((x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4)
                                                : (BYTE)((in[x >> 3] >> (7 - (x & 7))) & 1);
            RGBQUAD c = palette[index];
            out[0] = c.rgbBlue;
            out[1] = c.rgbGreen;
            out[2] = c.rgbRed;
        }
    }
}

bool CRasterGIF::DecodeExtension(ImageFile* file)
{
    BYTE label;
    if (file->Read(&label, 1, 1) != 1)
        return false;
    bool ok = true;
    BYTE size = 0;
    switch (label) {
    case 0xF9:
        ok = file->Read(&size, 1, 1) == 1;
        if (ok) {
            size_t n = file->Read(gce, 1, 4);
            ok = size == n;
        }
        if (ok) {
            info.nTransIndex = (gce[0] & 1) ? gce[3] : -1;
            info.dwFrameDelay = Le16(gce + 1);
            nDisposalMethod = (gce[0] >> 2) & 7;
        }
        break;
    case 0xFE:
        ok = file->Read(&size, 1, 1) == 1;
        if (ok)
            ok = file->Read(szComment, size, 1) == 1;
        szComment[size] = 0;
        break;
    case 0xFF: {
        BYTE appId[11];
        ok = file->Read(&size, 1, 1) == 1 && size == 11 && file->Read(appId, 11, 1) == 1 &&
             file->Read(&size, 1, 1) == 1;
        if (ok && size == 0)
            return true;        // that size byte was the block terminator
        if (ok) {
            BYTE data[255];
            if (file->Read(data, size, 1) == 1 && size > 2)
                nLoops = data[1] + 256 * data[2];
        }
        break;
    }
    default:
        break;
    }
    while (ok) {
        BYTE b;
        if (file->Read(&b, 1, 1) != 1 || b == 0)
            break;
        file->Seek(b, 1);
    }
    return ok;
}

int CRasterGIF::GetByte(ImageFile* file)
{
    if (nBufPos >= kBufSize) {
        nBufLen = (int)file->Read(byInput, 1, kBufSize);
        nBufPos = 0;
    }
    if (nBufPos >= nBufLen)
        return -1;
    return byInput[nBufPos++];
}

void CRasterGIF::InitDecoder(short size)
{
    nCodeSize = (short)(size + 1);
    nTopSlot = (short)(1 << nCodeSize);
    nClearCode = (short)(1 << size);
    nEndCode = (short)(nClearCode + 1);
    nFirstFree = nSlot = (short)(nClearCode + 2);
    nBlockLeft = 0;
    nBitsLeft = 0;
    // Damaged streams can reach entries no code wrote; they read zeros then.
    memset(bySuffix, 0, sizeof(bySuffix));
    memset(wPrefix, 0, sizeof(wPrefix));
}

int CRasterGIF::LoadBlock(ImageFile* file)
{
    pBlockPos = byBlock;
    int n = GetByte(file);
    if (n < 0)
        return n;
    nBlockLeft = (short)n;
    // The sub-block is taken from the read-ahead in one or two copies, not a byte per call.
    for (int i = 0; i < n;) {
        if (nBufPos >= nBufLen || nBufPos >= kBufSize) {
            int b = GetByte(file);
            if (b < 0)
                return b;
            byBlock[i++] = (BYTE)b;
            continue;
        }
        int run = min(n - i, min(nBufLen, kBufSize) - nBufPos);
        memcpy(byBlock + i, byInput + nBufPos, (size_t)run);
        nBufPos += run;
        i += run;
    }
    return 0;
}

short CRasterGIF::GetNextCode(ImageFile* file)
{
    if (nBitsLeft == 0) {
        if (nBlockLeft <= 0) {
            int r = LoadBlock(file);
            if (r < 0)
                return (short)r;
        }
        byCurrent = *pBlockPos++;
        nBitsLeft = 8;
        nBlockLeft--;
    }
    if (nBlockLeft < 0)
        return nEndCode;
    int code = byCurrent >> (8 - nBitsLeft);
    while (nCodeSize > nBitsLeft) {
        if (nBlockLeft <= 0) {
            int r = LoadBlock(file);
            if (r < 0)
                return (short)r;
        }
        byCurrent = *pBlockPos++;
        code |= byCurrent << nBitsLeft;
        nBitsLeft += 8;
        nBlockLeft--;
    }
    nBitsLeft -= nCodeSize;
    return (short)(code & kCodeMask[nCodeSize]);
}

short CRasterGIF::DecodeLzw(ImageFile* file, CRasterIterator& writer, short lineWidth, long* badCodes)
{
    *badCodes = 0;
    int size = GetByte(file);
    if (size < 0)
        return (short)size;
    if (size < 2 || size > 9)
        return kBadCodeSize;
    InitDecoder((short)size);
    int oldCode = 0, firstByte = 0;

    BYTE* line = (BYTE*)calloc((size_t)(unsigned short)lineWidth + 1, 1);
    if (!line)
        return -10;
    int width = (unsigned short)lineWidth;
    int filled = 0;
    BYTE* sp = byStack;
    BYTE* const stackEnd = byStack + sizeof(byStack) - 1;   // room for the root code

    auto emit = [&](BYTE pixel) -> int {
        if (width == 0)
            return 0;
        line[filled++] = pixel;
        if (filled == width) {
            filled = 0;
            return OutputLine(writer, line, width);
        }
        return 0;
    };

    // A stream may start without a clear code: its first code then has no previous code either,
    // and adds no table entry (one made with a made-up prefix would put stray pixels into
    // every string built on it).
    bool fresh = true;
    for (;;) {
        int c = GetNextCode(file);
        if (c == nEndCode)
            break;
        if (c < 0) {
            free(line);
            return 0;
        }
        if (c == nClearCode) {
            nCodeSize = (short)(size + 1);
            nSlot = nFirstFree;
            nTopSlot = (short)(1 << nCodeSize);
            do
                c = GetNextCode(file);
            while (c == nClearCode);
            if (c == nEndCode)
                break;
            if (c < 0) {
                free(line);
                return 0;
            }
            fresh = true;
        }
        if (fresh) {
            fresh = false;
            if (c >= nSlot) {
                ++*badCodes;
                c = 0;
            }
            oldCode = firstByte = c;
            int r = emit((BYTE)c);
            if (r < 0) {
                free(line);
                return (short)r;
            }
            continue;
        }
        int code = c;
        if (code >= nSlot) {
            if (code > nSlot)
                ++*badCodes;
            code = oldCode;
            *sp++ = (BYTE)firstByte;
        }
        // A damaged stream can chain entries into a loop; the stack bounds the walk.
        while (code >= nFirstFree && sp < stackEnd) {
            *sp++ = bySuffix[code];
            code = wPrefix[code];
        }
        *sp++ = (BYTE)code;
        if (nSlot < nTopSlot) {
            firstByte = (BYTE)code;
            bySuffix[nSlot] = (BYTE)firstByte;
            wPrefix[nSlot] = (WORD)oldCode;
            nSlot++;
            oldCode = c;
        }
        if (nSlot >= nTopSlot && nCodeSize < 12) {
            nTopSlot = (short)(nTopSlot << 1);
            nCodeSize++;
        }
        while (sp > byStack) {
            int r = emit(*--sp);
            if (r < 0) {
                free(line);
                return (short)r;
            }
        }
    }
    int r = 0;
    if (filled > 0)
        r = OutputLine(writer, line, filled);
    free(line);
    return (short)r;
}

int CRasterGIF::OutputLine(CRasterIterator& writer, BYTE* pixels, int length)
{
    long width = (long)GetWidth();
    if (header.biBitCount == 4) {
        for (long x = 0; x < width; x++) {
            BYTE v = pixels[x] & 0x0F;
            if (x & 1) pixels[x >> 1] |= v;
            else       pixels[x >> 1] = (BYTE)(v << 4);
        }
    } else if (header.biBitCount == 1) {
        for (long x = 0; x < width; x++) {
            BYTE v = (BYTE)((pixels[x] & 1) << (7 - (x & 7)));
            if (x & 7) pixels[x >> 3] |= v;
            else       pixels[x >> 3] = v;
        }
    }
    if (bInterlaced) {
        // Lines after the fourth pass (damaged files only) are dropped.
        if (nPass < 4 && nRowPos < nImageHeight) {
            writer.SetRow(nImageHeight - nRowPos - 1);
            writer.WriteRow(pixels, length);
        }
        nRowPos += nRowStep;
        while (nPass < 4 && nRowPos >= nImageHeight) {
            nPass++;
            if (nPass < 4) {
                nRowPos = kPassStart[nPass];
                nRowStep = kPassStep[nPass];
            }
        }
        return 0;
    }
    if (!writer.IsInsideImage())
        return -1;
    writer.WriteRow(pixels, length);
    writer.PrevRow();
    return 0;
}
