// rastergifenc.cpp - CRasterGIF: the GIF writer (single images, true-colour tiles, animations)
// and its three compressors: uncompressed codes, hashing LZW and run-length codes.
#include "rastergif.h"
#include <limits.h>
#include <string.h>

// Writes a GIF stream in file order: header with the global colour table, then a graphic control
// block and an image for each page or tile, and last the trailer. Encode takes one image and hands
// those above 8 bits to EncodeTrueColor, while EncodePages writes several through one helper
// object. EncodeImage starts a pixel walk that NextPixel advances, and one of three compressors
// turns the indices into variable-width codes packed into length-prefixed sub-blocks. The code
// width has to change at exactly the code where a decoder changes it, so each compressor counts
// the entries the decoder would have added. Write failures gather in bWriteFailed, which EndFile
// turns into the result.
static const char kInvalidFile[] = "invalid file pointer";
static const char kNoImages[]    = "multipage GIF, no images!";
static const char kBadPage[]     = "Bad image pointer";
static const char kBadFormat[]   = "Bad image format: GIF pages must be 1, 4 or 8-bit palette images inside the first page";
static const char kTooLarge[]    = "Image too large for GIF";
static const char kWriteError[]  = "Write Error in GIF file";

// A prime above the 4096 possible codes: some slots stay empty, so a probe ends, and any step
// visits every slot.
static const int kHashSize = 5003;
static const int kMaxCodes = 4096;
static const int kTileWidth = 17;     // 17 x 15 pixels and entry 0 fill a 256-entry table
static const int kTileHeight = 15;

// GIF stores sizes in 16 bits, and the pixel walk counts pixels in an int.
static bool FitsGif(const CRaster& image)
{
    // The product is taken in 64 bits: 46341 x 46341 passes both side limits but gives
    // 2,147,488,281, just above INT_MAX, and would not fit nPixelsLeft.
    unsigned long long w = image.GetWidth(), h = image.GetHeight();
    return w <= 0xFFFF && h <= 0xFFFF && w * h <= (unsigned long long)INT_MAX;
}

// Refuses before the first byte is written, when CheckBeforeEncode returns true or the size does
// not fit. The graphic control block has to precede the image it applies to. The image needs no
// local table because EncodeHeader has already written its palette as the global one.
bool CRasterGIF::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    if (!FitsGif(*this)) {
        SetError(kTooLarge);
        return false;
    }
    if (GetBpp() > 8)
        return EncodeTrueColor(file);

    bWriteFailed = false;
    EncodeHeader(file);
    EncodeGraphicControl(file);
    EncodeComment(file);
    EncodeImage(file, false);
    return EndFile(file);
}

// Null for a page that can be written after the first one, else the reason it cannot: its
// indices must all lie in the colour table that applies and its rectangle inside the screen.
const char* CRasterGIF::CheckPage(const CRaster* page, const CRaster& first, bool localColorTables)
{
    if (!page)
        return kBadPage;
    WORD bits = page->GetBpp();
    if (!page->IsValid() || !page->GetPalette() || (bits != 1 && bits != 4 && bits != 8) || !FitsGif(*page))
        return kBadFormat;
    // Without local tables a page's indices are looked up in the first page's table, so an 8-bit
    // page after a 4-bit one could point past its 16 entries.
    if (!localColorTables && bits > first.GetBpp())
        return kBadFormat;
    long left = page->info.nFrameLeft, top = page->info.nFrameTop;
    if (left < 0 || top < 0 || left + (long)page->GetWidth() > (long)first.GetWidth() ||
        top + (long)page->GetHeight() > (long)first.GetHeight())
        return kBadFormat;
    return NULL;
}

// Writes pages[0] as the screen and the following pages as frames inside it. The blocks go out
// through ghost, which takes on each page in turn, while loops, disposal method and comment come
// from this object.
bool CRasterGIF::EncodePages(ImageFile* file, CRaster** pages, int count, bool localColorTables)
{
    // Every page is checked before the first byte goes out, so a refused call leaves no
    // half-written file behind.
    const char* failure = NULL;
    if (!file)
        failure = kInvalidFile;
    else if (!pages || count <= 0 || !pages[0])
        failure = kNoImages;
    for (int k = 0; !failure && k < count; k++)
        failure = CheckPage(pages[k], *pages[0], localColorTables);
    if (failure) {
        SetError(failure);
        return false;
    }

    bWriteFailed = false;
    CRasterGIF ghost;
    ghost.Ghost(pages[0]);
    ghost.EncodeHeader(file);
    // A loop count of 1 writes no loop block. A larger one is stored less one, so 5 goes out as 4,
    // and zero or a negative count goes out as 0.
    if (nLoops != 1) {
        ghost.SetLoops(nLoops > 1 ? nLoops - 1 : 0);
        ghost.EncodeLoopExtension(file);
    }
    ghost.SetDisposalMethod(nDisposalMethod);
    ghost.EncodeGraphicControl(file);
    EncodeComment(file);
    // The first page uses the global table, which ghost.EncodeHeader wrote from its palette, even
    // when later pages bring local ones.
    ghost.EncodeImage(file, false);
    for (int k = 1; k < count && !ghost.bWriteFailed; k++) {
        ghost.Ghost(pages[k]);
        ghost.SetDisposalMethod(nDisposalMethod);
        ghost.EncodeGraphicControl(file);
        ghost.EncodeImage(file, localColorTables);
    }
    // The comment was written through this object and the rest through ghost, so both flags must
    // be joined before EndFile decides.
    bWriteFailed |= ghost.bWriteFailed;
    return EndFile(file);
}

// Cuts the picture into tiles of at most 17 x 15 pixels, each written as an 8-bit image with its
// own local table, so no colour is lost. Tiles run left to right and then downwards, and those at
// the right and bottom edges may be smaller.
bool CRasterGIF::EncodeTrueColor(ImageFile* file)
{
    bWriteFailed = false;
    EncodeHeader(file);
    EncodeComment(file);

    CRasterGIF tmp;
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height && !tmp.bWriteFailed; y += kTileHeight) {
        for (long x = 0; x < width && !tmp.bWriteFailed; x += kTileWidth) {
            long w = min((long)kTileWidth, width - x), h = min((long)kTileHeight, height - y);
            // The tile image is made again only when its size changes, which happens at the right
            // and bottom edges and on the return to a full tile.
            if ((long)tmp.GetWidth() != w || (long)tmp.GetHeight() != h || !tmp.IsValid()) {
                if (!tmp.Create((DWORD)w, (DWORD)h, 8, ImageTypeUnknown)) {
                    SetError(tmp.GetLastError());
                    return false;
                }
            }
            bool transparent = HasTransparentIndex();
            RGBQUAD clear = GetTransparentColor();
            if (transparent) {
                tmp.SetTransparentIndex(0);
                tmp.SetPaletteColor(0, clear);
            }
            // Every pixel has an entry of its own colour; one of the transparent colour takes
            // entry 0. No search of the table: it would cost 256 entries a pixel.
            for (long j = 0; j < h; j++) {
                for (long k = 0; k < w; k++) {
                    // Entry 0 is kept for the transparent colour. The last pixel of a full tile, k
                    // = 16 and j = 14, gets 1 + 16 + 238 = 255, the highest index a byte holds.
                    BYTE i = (BYTE)(1 + k + kTileWidth * j);
                    // Rows count from the bottom here, while y counts from the top. With height
                    // 20, y = 15 and h = 5, j runs over rows 0 to 4, the lowest of the picture.
                    RGBQUAD c = GetPixelColor(x + k, height - y - h + j, true);
                    tmp.SetPaletteColor(i, c);
                    bool isClear = transparent && c.rgbRed == clear.rgbRed && c.rgbGreen == clear.rgbGreen &&
                                   c.rgbBlue == clear.rgbBlue;
                    tmp.SetPixelIndex(k, j, isClear ? 0 : i);
                }
            }
            tmp.SetFramePosition(x, y);
            tmp.EncodeGraphicControl(file);
            tmp.EncodeImage(file, true);
        }
    }
    bWriteFailed |= tmp.bWriteFailed;
    return EndFile(file);
}

// ---- blocks ----------------------------------------------------------------------------------

// Every byte of the encoder goes out here, so that a short write is noticed whatever the file's
// own error state says (a memory file that cannot grow keeps no error).
void CRasterGIF::PutBytes(ImageFile* file, const void* data, size_t count)
{
    // The flag is only set here, not cleared, so one short write marks the whole encoding; the
    // public entry points reset it before their first block.
    bool ok = count == 1 ? file->PutByte(*(const BYTE*)data) : file->Write(data, 1, count) == count;
    if (!ok)
        bWriteFailed = true;
}

void CRasterGIF::PutWord(int value, ImageFile* file)
{
    // Low byte first, as GIF stores its words: 300 goes out as 44 and then 1.
    BYTE b[2] = {(BYTE)(value & 0xFF), (BYTE)((value / 256) & 0xFF)};
    PutBytes(file, &b[0], 1);
    PutBytes(file, &b[1], 1);
}

// The palette as a GIF colour table of 2^bits entries; entries the palette lacks are black.
void CRasterGIF::PutColorTable(ImageFile* file)
{
    BYTE rgb[3 * 256];
    // The entry count must agree with the bits - 1 written in the packed byte before it, so it
    // follows the bit depth and not the number of palette colours. The depth may be at most 8, or
    // rgb would be overrun.
    DWORD n = 1u << GetBpp();
    RGBQUAD* pal = GetPalette();
    memset(rgb, 0, sizeof(rgb));
    for (DWORD i = 0; i < n && i < GetNumColors(); i++) {
        rgb[3 * i] = pal[i].rgbRed;
        rgb[3 * i + 1] = pal[i].rgbGreen;
        rgb[3 * i + 2] = pal[i].rgbBlue;
    }
    PutBytes(file, rgb, 3 * n);
}

// The trailer, then the answer of the whole file: false after any failed write.
bool CRasterGIF::EndFile(ImageFile* file)
{
    BYTE trailer = 0x3B;
    PutBytes(file, &trailer, 1);
    if (!bWriteFailed && file->AllWritten())
        return true;
    SetError(kWriteError);
    return false;
}

void CRasterGIF::EncodeHeader(ImageFile* file)
{
    PutBytes(file, "GIF89a", 6);
    PutWord((int)GetWidth(), file);
    PutWord((int)GetHeight(), file);
    int bits = GetBpp();
    // Without a palette the top bit stays clear and no global table follows. With one, an 8-bit
    // image gives 0x80 | 0x70 | 7 = 0xF7 and a 4-bit image 0xB3. The two zeros are the background
    // index and the pixel aspect ratio.
    BYTE screen[3] = {0x11, 0, 0};
    if (GetPalette())
        screen[0] = (BYTE)(0x80 | ((bits - 1) << 5) | (bits - 1));
    PutBytes(file, screen, 3);
    if (GetPalette())
        PutColorTable(file);
}

void CRasterGIF::EncodeGraphicControl(ImageFile* file)
{
    static const BYTE intro[3] = {0x21, 0xF9, 0x04};
    // Bit 0 says whether the index in gce[3] counts, and bits 2 to 4 hold the disposal method:
    // method 2 with a transparent index gives 9. An index of -1 is stored as 255, which readers
    // ignore because bit 0 is clear. Only the low 16 bits of the delay are kept.
    gce[0] = (BYTE)((info.nTransIndex != -1 ? 1 : 0) | ((nDisposalMethod & 7) << 2));
    gce[1] = (BYTE)(info.dwFrameDelay & 0xFF);
    gce[2] = (BYTE)((info.dwFrameDelay >> 8) & 0xFF);
    gce[3] = (BYTE)info.nTransIndex;
    BYTE terminator = 0;
    PutBytes(file, intro, 3);
    PutBytes(file, gce, 4);
    PutBytes(file, &terminator, 1);
}

void CRasterGIF::EncodeLoopExtension(ImageFile* file)
{
    static const BYTE intro[14] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // A sub-block of three bytes: the 1 here and the two bytes of the loop count that PutWord
    // adds.
    static const BYTE sub[2] = {0x03, 0x01};
    BYTE terminator = 0;
    PutBytes(file, intro, sizeof(intro));
    PutBytes(file, sub, 2);
    PutWord(nLoops, file);
    PutBytes(file, &terminator, 1);
}

void CRasterGIF::EncodeComment(ImageFile* file)
{
    if (!szComment[0])
        return;
    // At most 255 characters, so the text fits one sub-block whose length is a single byte.
    BYTE n = (BYTE)strnlen(szComment, 255);
    BYTE intro[3] = {0x21, 0xFE, n};
    BYTE terminator = 0;
    PutBytes(file, intro, 3);
    PutBytes(file, szComment, n);
    PutBytes(file, &terminator, 1);
}

void CRasterGIF::EncodeImage(ImageFile* file, bool localColorTable)
{
    // Rows are stored bottom up and GIF sends the top row first, so the walk starts at the highest
    // row. The compressors take their pixels from this state, which must therefore be set before
    // they are called.
    nCurX = 0;
    nCurY = (int)GetHeight() - 1;
    nPixelsLeft = (int)(GetWidth() * GetHeight());

    int bits = GetBpp();
    BYTE separator = 0x2C;
    PutBytes(file, &separator, 1);
    PutWord((int)info.nFrameLeft, file);
    PutWord((int)info.nFrameTop, file);
    PutWord((int)GetWidth(), file);
    PutWord((int)GetHeight(), file);
    BYTE packed = localColorTable ? (BYTE)(0x80 | (bits - 1)) : 0;
    PutBytes(file, &packed, 1);
    if (localColorTable)
        PutColorTable(file);
    // GIF allows no minimum code size below 2, so 1-bit images use 2. The compressors get one
    // more, since their first codes must also hold the clear and end codes.
    BYTE minCodeSize = (BYTE)(bits == 1 ? 2 : bits);
    PutBytes(file, &minCodeSize, 1);

    switch (info.dwCodecOption) {
    case 1:  CompressNone(minCodeSize + 1, file); break;
    case 2:  CompressLzw(minCodeSize + 1, file); break;
    default: CompressRle(minCodeSize + 1, file); break;
    }
    // An empty sub-block ends the image data; the compressors write only sub-blocks that hold
    // data.
    BYTE terminator = 0;
    PutBytes(file, &terminator, 1);
}

// Pixel indices row by row from the top, left to right; -1 after the last.
int CRasterGIF::NextPixel()
{
    if (nPixelsLeft == 0)
        return -1;
    --nPixelsLeft;
    int index = GetPixelIndex(nCurX, nCurY);
    if (++nCurX == (int)GetWidth()) {
        nCurX = 0;
        nCurY--;
    }
    return index;
}

// ---- uncompressed and LZW codes --------------------------------------------------------------

void CRasterGIF::StartCodes(int initBits, ImageFile* file)
{
    nInitBits = initBits;
    pOutFile = file;
    bClearFlag = 0;
    nAccumBits = 0;
    dwAccum = 0;
    nBits = initBits;
    nMaxCode = (short)((1 << initBits) - 1);
    nOutClearCode = 1 << (initBits - 1);
    nOutEndCode = nOutClearCode + 1;
    nFreeCode = (short)(nOutClearCode + 2);
    nPacketLen = 0;
}

// One code per pixel; the code width and the clear codes follow the table a decoder builds.
void CRasterGIF::CompressNone(int initBits, ImageFile* file)
{
    StartCodes(initBits, file);
    int current = NextPixel();
    OutputCode((short)nOutClearCode);
    while (current != -1) {
        int next = NextPixel();
        OutputCode((short)current);
        current = next;
        // nFreeCode counts the entries a decoder adds, though no table is kept here. With 8-bit
        // pixels it reaches 512 before the 255th pixel code after a clear, and OutputCode widens
        // to 10 bits once that code is out. At 4096 the table is full and a clear code starts it
        // afresh.
        if (nFreeCode < kMaxCodes) {
            nFreeCode++;
        } else {
            nFreeCode = (short)(nOutClearCode + 2);
            bClearFlag = 1;
            OutputCode((short)nOutClearCode);
        }
    }
    OutputCode((short)nOutEndCode);
}

// Keeps in prefix the code of the longest known string so far and looks up that string plus the
// next pixel. A hit extends the string. A miss sends prefix, records the longer string under the
// next free code and starts again from the pixel.
void CRasterGIF::CompressLzw(int initBits, ImageFile* file)
{
    StartCodes(initBits, file);
    int prefix = NextPixel();
    ClearHash(kHashSize);
    OutputCode((short)nOutClearCode);

    int p;
    while ((p = NextPixel()) != -1) {
        // A prefix stays below 4096, so pixel and prefix fill separate bits and each pair has its
        // own key. Pixel 3 after prefix 5 gives key 12293 and slot 48 ^ 5 = 53. A slot is at most
        // 4095, inside the table.
        LONG key = ((LONG)p << 12) + prefix;
        int i = (p << 4) ^ prefix;
        if (nHashCodes[i] == key) {
            prefix = wHashValues[i];
            continue;
        }
        if (nHashCodes[i] >= 0) {
            // Secondary probe; an entry of key 0 ends the chain like an empty one.
            int step = i == 0 ? 1 : kHashSize - i;
            bool found = false;
            do {
                // Stepping back by 5003 - i and wrapping moves forward by i: from slot 53 to 106,
                // then 159.
                i -= step;
                if (i < 0)
                    i += kHashSize;
                if (nHashCodes[i] == key) {
                    found = true;
                    break;
                }
            } while (nHashCodes[i] > 0);
            if (found) {
                prefix = wHashValues[i];
                continue;
            }
        }
        // The search left i at the slot where the new string belongs, so it must not change before
        // the entry is stored.
        OutputCode((short)prefix);
        prefix = p;
        if (nFreeCode < kMaxCodes) {
            wHashValues[i] = (WORD)nFreeCode++;
            nHashCodes[i] = key;
        } else {
            ClearHash(kHashSize);
            nFreeCode = (short)(nOutClearCode + 2);
            // The flag is set before the call so that OutputCode sends the clear code at the old
            // width and only then returns to the initial one, as the decoder does.
            bClearFlag = 1;
            OutputCode((short)nOutClearCode);
        }
    }
    // The last string is still unsent here; -1 means there was no pixel at all.
    if (prefix != -1)
        OutputCode((short)prefix);
    OutputCode((short)nOutEndCode);
}

// Packs codes from the low bit up and passes on whole bytes. With 9-bit codes, clear code 256
// sends byte 0 and leaves one bit set; code 5 then makes 1 | 5 << 1 = 11 and sends that, leaving
// two zero bits. At most 7 bits wait between calls, so 12 more fit easily.
void CRasterGIF::OutputCode(short code)
{
    dwAccum &= (1UL << nAccumBits) - 1;
    if (nAccumBits > 0)
        dwAccum |= (DWORD)code << nAccumBits;
    else
        dwAccum = (DWORD)code;
    nAccumBits += nBits;
    while (nAccumBits >= 8) {
        PacketByte((BYTE)(dwAccum & 0xFF));
        dwAccum >>= 8;
        nAccumBits -= 8;
    }

    // The width changes only after the code has been packed, because the decoder reads that code
    // at the old width.
    if (nFreeCode > nMaxCode || bClearFlag) {
        if (bClearFlag) {
            nBits = nInitBits;
            nMaxCode = (short)((1 << nBits) - 1);
            bClearFlag = 0;
        } else {
            nBits++;
            // At 12 bits the limit is 4096 itself, which nFreeCode does not exceed, so the width
            // stays at 12 until a clear code.
            nMaxCode = (short)(nBits == 12 ? kMaxCodes : (1 << nBits) - 1);
        }
    }

    if (code == nOutEndCode) {
        // The end code pushes out the remaining bits, padded with zeros to a full byte, and the
        // unfinished packet.
        while (nAccumBits > 0) {
            PacketByte((BYTE)(dwAccum & 0xFF));
            dwAccum >>= 8;
            nAccumBits -= 8;
        }
        FlushPacket();
        pOutFile->Flush();
        if (pOutFile->Error() || bWriteFailed)
            SetError(kWriteError);
    }
}

void CRasterGIF::ClearHash(long count)
{
    for (long i = 0; i < count; i++)
        nHashCodes[i] = -1;
}

void CRasterGIF::PacketByte(BYTE c)
{
    byPacket[nPacketLen++] = c;
    // A packet goes out at 254 bytes, so its length fits the single byte in front of it.
    if (nPacketLen >= 254)
        FlushPacket();
}

void CRasterGIF::FlushPacket()
{
    if (nPacketLen > 0) {
        BYTE n = (BYTE)nPacketLen;
        PutBytes(pOutFile, &n, 1);
        PutBytes(pOutFile, byPacket, nPacketLen);
        nPacketLen = 0;
    }
}

// ---- run-length codes ------------------------------------------------------------------------
// Only single pixels and runs of one pixel value are sent. The decoder's table is predicted, not
// built: after a clear code, sending a pixel and then runs of 2, 3, ... makes the decoder add
// exactly the runs that the next codes use.

void CRasterGIF::CompressRle(int initBits, ImageFile* file)
{
    GifRleState rle;
    nInitBits = initBits;
    pOutFile = file;
    rle.nCodeClear = 1 << (initBits - 1);
    rle.nCodeEof = rle.nCodeClear + 1;
    rle.nRunBaseCode = rle.nCodeClear + 2;
    // The code count at which the decoder first widens. For 8-bit pixels that is 255: the first
    // code after a clear adds no entry, and the next 254 fill 258 to 511.
    rle.nOutBumpInit = (1 << (initBits - 1)) - 1;
    // Outside long runs a clear is forced at this count. For 8-bit pixels it is 254, one before
    // the width would grow, so such codes stay at 9 bits.
    rle.nOutClearInit = initBits <= 3 ? 9 : rle.nOutBumpInit - 1;
    rle.nOutBitsInit = initBits;
    // For 8-bit pixels this is 4096 - 259 = 3837, the codes that can follow a clear before the
    // decoder's table is full.
    rle.nMaxOutCodes = kMaxCodes - ((1 << (initBits - 1)) + 3);
    rle.nRunCount = 0;
    rle.nRunPixel = 0;
    rle.nTablePixel = 0;
    RleClear(rle);
    rle.dwOutBuf = 0;
    rle.nOutBufBits = 0;
    rle.nOutBlockLen = 0;
    RleOutput(rle, rle.nCodeClear);

    for (;;) {
        int c = NextPixel();
        if (rle.nRunCount > 0 && c != rle.nRunPixel)
            RleFlush(rle);
        if (c == -1)
            break;
        if (c == rle.nRunPixel) {
            rle.nRunCount++;
        } else {
            rle.nRunPixel = c;
            rle.nRunCount = 1;
        }
    }
    RleOutput(rle, rle.nCodeEof);
    RleOutputFlush(rle);
}

// Forgets the predicted table and returns to the first width. Call it after the clear code is
// sent, since that code still needs the old width; only the first one of an image has no old
// width.
void CRasterGIF::RleClear(GifRleState& rle)
{
    rle.nOutBits = rle.nOutBitsInit;
    rle.nOutBump = rle.nOutBumpInit;
    rle.nOutClear = rle.nOutClearInit;
    rle.nOutCount = 0;
    rle.nTableMax = 0;
    rle.bJustCleared = 1;
}

// Sends a code without counting it. Clear and end codes come here directly, as they add no table
// entry.
void CRasterGIF::RleOutput(GifRleState& rle, int value)
{
    rle.dwOutBuf |= (DWORD)value << rle.nOutBufBits;
    rle.nOutBufBits += rle.nOutBits;
    while (rle.nOutBufBits >= 8) {
        RleBlockByte(rle, (BYTE)(rle.dwOutBuf & 0xFF));
        rle.dwOutBuf >>= 8;
        rle.nOutBufBits -= 8;
    }
}

void CRasterGIF::RleOutputPlain(GifRleState& rle, int c)
{
    rle.bJustCleared = 0;
    RleOutput(rle, c);
    rle.nOutCount++;
    if (rle.nOutCount >= rle.nOutBump) {
        rle.nOutBits++;
        // The next threshold lies as many codes further as the table gains at the new width: from
        // 255 by 512 to 767 at 10 bits.
        rle.nOutBump += 1 << (rle.nOutBits - 1);
    }
    if (rle.nOutCount >= rle.nOutClear) {
        RleOutput(rle, rle.nCodeClear);
        RleClear(rle);
    }
}

// Picks the way to send the run. A single pixel goes as itself; after a clear the table is built
// from this run; a table holding runs of this pixel is used; otherwise a clear is weighed against
// repeating the pixel.
void CRasterGIF::RleFlush(GifRleState& rle)
{
    if (rle.nRunCount == 1)
        RleOutputPlain(rle, rle.nRunPixel);
    else if (rle.bJustCleared)
        RleFlushFromClear(rle, rle.nRunCount);
    else if (rle.nTableMax < 2 || rle.nTablePixel != rle.nRunPixel)
        RleFlushClearOrRepeat(rle, rle.nRunCount);
    else
        RleFlushWithTable(rle, rle.nRunCount);
    rle.nRunCount = 0;
}

// Sends the run as pieces of 1, 2, 3 and so on, each code naming the entry the decoder is just
// adding. Ten pixels of value P take four codes with 8-bit pixels: P, 258, 259, 260. A remainder
// shorter than the next piece goes as an older entry, yet still makes the table one run longer.
void CRasterGIF::RleFlushFromClear(GifRleState& rle, int count)
{
    rle.nOutClear = rle.nMaxOutCodes;
    rle.nTablePixel = rle.nRunPixel;
    int n = 1;
    while (count > 0) {
        if (n == 1) {
            // nTableMax is set before the code goes out, because RleOutputPlain may force a clear
            // that must leave it at 0.
            rle.nTableMax = 1;
            RleOutputPlain(rle, rle.nRunPixel);
            count--;
        } else if (count >= n) {
            rle.nTableMax = n;
            RleOutputPlain(rle, rle.nRunBaseCode + n - 2);
            count -= n;
        } else if (count == 1) {
            rle.nTableMax++;
            RleOutputPlain(rle, rle.nRunPixel);
            count = 0;
        } else {
            rle.nTableMax++;
            RleOutputPlain(rle, rle.nRunBaseCode + count - 2);
            count = 0;
        }
        // A count of 0 means a clear was forced just now, so the pieces start again from a single
        // pixel.
        n = rle.nOutCount == 0 ? 1 : n + 1;
    }
    RleResetClearLimit(rle);
}

// Ends the higher limit a long run was allowed, and clears at once if the run has already passed
// the normal one.
void CRasterGIF::RleResetClearLimit(GifRleState& rle)
{
    rle.nOutClear = rle.nOutClearInit;
    if (rle.nOutCount >= rle.nOutClear) {
        RleOutput(rle, rle.nCodeClear);
        RleClear(rle);
    }
}

// Sends the run as repeats of the longest run in the table plus a rest, unless a clear and a new
// table cost less. With runs up to 4, ten pixels take 2 + 1 codes against 5 and use the table; a
// hundred take 25 against 15 and clear.
void CRasterGIF::RleFlushWithTable(GifRleState& rle, int count)
{
    int repeats = count / rle.nTableMax;
    int rest = count % rle.nTableMax;
    unsigned restCost = rest > 0 ? 1 : 0;
    // The repeats would overfill the table: only those that fit are counted, the last of them
    // forces a clear, and the rest is priced as a run built up anew.
    if (rle.nOutCount + repeats + (int)restCost > rle.nMaxOutCodes) {
        repeats = rle.nMaxOutCodes - rle.nOutCount;
        rest = count - repeats * rle.nTableMax;
        restCost = 1 + RleRunCost((unsigned)rest, (unsigned)rle.nMaxOutCodes);
    }
    if (1 + RleRunCost((unsigned)count, (unsigned)rle.nMaxOutCodes) < (unsigned)repeats + restCost) {
        RleOutput(rle, rle.nCodeClear);
        RleClear(rle);
        RleFlushFromClear(rle, count);
        return;
    }
    rle.nOutClear = rle.nMaxOutCodes;
    for (; repeats > 0; repeats--)
        RleOutputPlain(rle, rle.nRunBaseCode + rle.nTableMax - 2);
    if (rest > 0) {
        // The last repeat may have forced a clear, and then the code for a shorter run no longer
        // exists.
        if (rle.bJustCleared)
            RleFlushFromClear(rle, rest);
        else if (rest == 1)
            RleOutputPlain(rle, rle.nRunPixel);
        else
            RleOutputPlain(rle, rle.nRunBaseCode + rest - 2);
    }
    RleResetClearLimit(rle);
}

void CRasterGIF::RleFlushClearOrRepeat(GifRleState& rle, int count)
{
    unsigned withClear = 1 + RleRunCost((unsigned)count, (unsigned)rle.nMaxOutCodes);
    // Five pixels cost 1 + 3 codes with a clear, fewer than five single ones, so the clear pays.
    // Four cost the same either way and are sent singly, which keeps the table.
    if (withClear < (unsigned)count) {
        RleOutput(rle, rle.nCodeClear);
        RleClear(rle);
        RleFlushFromClear(rle, count);
    } else {
        for (; count > 0; count--)
            RleOutputPlain(rle, rle.nRunPixel);
    }
}

// Codes needed to send count pixels as runs 1, 2, 3, ... when each code sent adds the next
// longer run to the decoder's table, which holds runs up to limit long.
unsigned CRasterGIF::RleRunCost(unsigned count, unsigned limit)
{
    unsigned perRun = limit * (limit + 1) / 2;
    unsigned cost = 0;
    while (count >= perRun) {
        cost += limit;
        count -= perRun;
    }
    if (count > 0) {
        // Looks for the smallest n with 1 + 2 + ... + n at least count. For 10 the root is 3, and
        // 3 * 4 is below 20, so n rises to 4. The root is only a first guess, hence a loop in each
        // direction.
        unsigned n = IntSqrt(count);
        while (n * (n + 1) >= 2 * count)
            n--;
        while (n * (n + 1) < 2 * count)
            n++;
        cost += n;
    }
    return cost;
}

// The square root rounded down, by Newton's method from a start above the root. The test for r + 1
// is needed because the rounded steps can swing between two values: for 8 they go 4, 3, 2 and
// would return to 3.
unsigned CRasterGIF::IntSqrt(unsigned x)
{
    if (x < 2)
        return x;
    unsigned r = 1;
    for (unsigned v = x; v; v >>= 2)
        r <<= 1;
    for (;;) {
        unsigned v = (x / r + r) / 2;
        if (v == r || v == r + 1)
            return r;
        r = v;
    }
}

void CRasterGIF::RleBlockByte(GifRleState& rle, BYTE c)
{
    rle.byOutBlock[rle.nOutBlockLen++] = c;
    // 255 is the largest length a sub-block can state in its one byte.
    if (rle.nOutBlockLen >= 255)
        RleWriteBlock(rle);
}

void CRasterGIF::RleWriteBlock(GifRleState& rle)
{
    BYTE n = (BYTE)rle.nOutBlockLen;
    PutBytes(pOutFile, &n, 1);
    PutBytes(pOutFile, rle.byOutBlock, rle.nOutBlockLen);
    rle.nOutBlockLen = 0;
}

void CRasterGIF::RleBlockFlush(GifRleState& rle)
{
    if (rle.nOutBlockLen > 0)
        RleWriteBlock(rle);
}

void CRasterGIF::RleOutputFlush(GifRleState& rle)
{
    // Fewer than 8 bits are left here. They go out as a byte padded with zeros, which must happen
    // before the last block is written.
    if (rle.nOutBufBits > 0)
        RleBlockByte(rle, (BYTE)(rle.dwOutBuf & 0xFF));
    RleBlockFlush(rle);
}
