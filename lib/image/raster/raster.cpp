// raster.cpp - CRaster: creation, copying, hand-over of pixels, ghosts and the row arithmetic.
#include "raster.h"
#include "imagememoryfile.h"
#include "imagestdiofile.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>

// Manages the memory of a picture: one block with header, palette and pixel rows, and beside it
// optional selection and alpha planes of one byte per pixel and a list of layers. Create lays out
// and allocates the block, Copy duplicates a picture, Transfer moves the blocks and empties the
// giver, and Ghost shares them without owning them. nDibBlock records where the block came from,
// so that Destroy can release it the right way. The header member mirrors the header inside the
// block, and info.pBits must be set again whenever the block is replaced.
static const char kMaxMemory[] = "RASTER_MAX_MEMORY exceeded";
static const char kNoMemory[]  = "CRaster::Create can't allocate memory";
// From this size on a picture's block is one of its own, straight from the system.
static const size_t kPagedDibSize = 1 << 20;

CRaster::CRaster(DWORD type)
{
    Initialize(type);
}

CRaster::CRaster(DWORD width, DWORD height, DWORD bitDepth, DWORD type)
{
    // Initialize has to come first: Create begins with Destroy, which reads and frees the
    // pointers.
    Initialize(type);
    Create(width, height, bitDepth, type);
}

CRaster::CRaster(const CRaster& source, BOOL copyPixels, BOOL copySelection, BOOL copyAlpha)
{
    Initialize(source.info.dwImageType);
    Copy(source, copyPixels, copySelection, copyAlpha);
}

CRaster::CRaster(const char* fileName, DWORD type)
{
    Initialize(type);
    Load(fileName, type);
}

CRaster::CRaster(FILE* stream, DWORD type)
{
    Initialize(type);
    Decode(stream, type);
}

CRaster::CRaster(ImageFile* file, DWORD type)
{
    Initialize(type);
    Decode(file, type);
}

CRaster::CRaster(BYTE* buffer, DWORD size, DWORD type)
{
    Initialize(type);
    Decode(buffer, size, type);
}

CRaster::~CRaster()
{
    Destroy();
}

CRaster& CRaster::operator=(const CRaster& source)
{
    // Copying onto itself would free the pixels in Create before they were read.
    if (this != &source)
        Copy(source, TRUE, TRUE, TRUE);
    return *this;
}

const char* CRaster::GetVersion()
{
    return "CRaster 5.99a";
}

void CRaster::SetError(const char* text)
{
    // strncpy writes no terminator when the text fills the buffer, so longer texts are cut and
    // ended by hand.
    strncpy(info.szErrorText, text, sizeof(info.szErrorText) - 1);
    info.szErrorText[sizeof(info.szErrorText) - 1] = 0;
}

void CRaster::Initialize(DWORD type)
{
    pDib = NULL;
    nDibBlock = DibHeap;
    pSelection = NULL;
    pAlpha = NULL;
    ppLayers = NULL;
    memset(&header, 0, sizeof(header));
    memset(&info, 0, sizeof(info));
    info.dwImageType = type;
    info.nQuality = 90;
    info.nAlphaMax = 255;
    // -1 means no transparent entry, because 0 is a valid palette index.
    info.nTransIndex = -1;
    info.bDrawEnabled = true;
    SetXResolution(96);
    SetYResolution(96);
}

bool CRaster::Destroy()
{
    // A ghost owns none of its blocks, so nothing is freed. The false also stops Create and
    // Transfer, which both begin here.
    if (info.pGhostSource)
        return false;
    if (ppLayers) {
        for (LONG i = 0; i < info.nLayerCount; i++)
            delete ppLayers[i];
        free(ppLayers);
    }
    free(pSelection);
    free(pAlpha);
    // Memory goes back the way it came. A file view starts at the BITMAPFILEHEADER, 14 bytes
    // before pDib, and UnmapViewOfFile needs that start address.
    if (nDibBlock == DibPages)
        VirtualFree(pDib, 0, MEM_RELEASE);
    else if (nDibBlock == DibFileView)
        UnmapViewOfFile((BYTE*)pDib - sizeof(BITMAPFILEHEADER));
    else
        free(pDib);
    // With the pointers cleared a second Destroy frees nothing. The header and info keep their
    // values, which CCImage uses when it reloads.
    ppLayers = NULL;
    pSelection = NULL;
    pAlpha = NULL;
    pDib = NULL;
    nDibBlock = DibHeap;
    return true;
}

bool CRaster::SetLayout(DWORD width, DWORD height, DWORD bitDepth, DWORD type)
{
    // Depths are rounded up to one that is stored: 2 becomes 4, 5 becomes 8, and 16 or 32 become
    // 24.
    if (bitDepth <= 1)      bitDepth = 1;
    else if (bitDepth <= 4) bitDepth = 4;
    else if (bitDepth <= 8) bitDepth = 8;
    else                    bitDepth = 24;

    // Sizes in 64 bits: the block must stay addressable with the 32-bit fields of the header.
    unsigned long long bits = (unsigned long long)width * height * bitDepth;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so
    // 32 bytes of which 30 are used.
    unsigned long long rowBytes = (((unsigned long long)bitDepth * width + 31) / 32) * 4;
    // The 40 bytes are the header and the 1024 a full palette of 256 entries, counted at every
    // depth.
    unsigned long long total = rowBytes * height + 40 + 1024;
    // Limiting each side to 31 bits keeps the 64-bit total from wrapping, as it then stays near 3
    // * 2^62 at most. The test comes before the layout fields are written, so a refused size
    // changes nothing but the error text.
    if (bits / 256 > 256000000ULL || width > 0x7FFFFFFFUL || height > 0x7FFFFFFFUL || total > 0x7FFFFFFFULL) {
        SetError(kMaxMemory);
        return false;
    }

    switch (bitDepth) {
    case 1:  header.biClrUsed = 2; break;
    case 4:  header.biClrUsed = 16; break;
    case 8:  header.biClrUsed = 256; break;
    default: header.biClrUsed = 0; break;
    }
    info.dwRowBytes = (DWORD)rowBytes;
    info.dwImageType = type;

    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = (LONG)width;
    header.biHeight = (LONG)height;
    header.biPlanes = 1;
    header.biBitCount = (WORD)bitDepth;
    header.biCompression = BI_RGB;
    header.biSizeImage = info.dwRowBytes * height;
    header.biClrImportant = 0;
    return true;
}

void* CRaster::Create(DWORD width, DWORD height, DWORD bitDepth, DWORD type)
{
    // The old picture is released first and is gone even when the new size is refused.
    if (!Destroy() || !SetLayout(width, height, bitDepth, type))
        return NULL;

    // Zeroed from the allocator: a large block comes as fresh zero pages, so no image needs a
    // clearing pass of its own before it is written, and rows no one writes read as 0. A large
    // block is asked of the system itself, which can give it in fewer, larger pages.
    if (!AllocateDib(GetSize()))
        return NULL;
    // The block needs its own header because GDI is handed pDib as a BITMAPINFO. GetBits reads the
    // header size from the block, so the copy must precede that call.
    memcpy(pDib, &header, sizeof(BITMAPINFOHEADER));
    info.pBits = GetBits(0);
    return pDib;
}

bool CRaster::AllocateDib(size_t size)
{
    nDibBlock = size >= kPagedDibSize ? DibPages : DibHeap;
    pDib = nDibBlock == DibPages ? VirtualAlloc(NULL, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)
                                 : calloc(1, size);
    if (pDib)
        return true;
    // Destroy then sees a null heap block, which free accepts.
    nDibBlock = DibHeap;
    SetError(kNoMemory);
    return false;
}

// Replaces a block viewed in its file with a copy in memory, so that the picture no longer depends
// on the mapping.
bool CRaster::ReleaseFile()
{
    // A ghost's block belongs to its source.
    if (nDibBlock != DibFileView || info.pGhostSource)
        return true;
    // AllocateDib overwrites pDib and nDibBlock even when it fails, so the view is remembered and
    // put back.
    void* view = pDib;
    if (!AllocateDib(GetSize())) {
        pDib = view;
        nDibBlock = DibFileView;
        return false;
    }
    // The copy must be made before the view is unmapped. Afterwards pBits still points into the
    // old view and is set anew.
    memcpy(pDib, view, GetSize());
    UnmapViewOfFile((BYTE*)view - sizeof(BITMAPFILEHEADER));
    info.pBits = GetBits(0);
    return true;
}

void CRaster::Copy(const CRaster& source, BOOL copyPixels, BOOL copySelection, BOOL copyAlpha)
{
    // A ghost of the source would otherwise lose its ghost mark with the copied block.
    CRaster* ghostSource = info.pGhostSource;
    info = source.info;
    info.pGhostSource = ghostSource;
    if (!Create(source.GetWidth(), source.GetHeight(), source.header.biBitCount, source.info.dwImageType))
        return;
    // The whole block brings header, palette and pixels together. Otherwise the palette alone is
    // taken over and the pixels stay 0 from Create.
    if (copyPixels && source.pDib)
        memcpy(pDib, source.pDib, GetSize());
    else
        SetPalette(source.GetPalette(), 256);

    size_t n = (size_t)GetWidth() * GetHeight();
    if (copySelection && source.pSelection) {
        free(pSelection);
        // malloc(0) may return null, so an empty picture asks for one byte.
        pSelection = (BYTE*)malloc(n ? n : 1);
        if (pSelection)
            memcpy(pSelection, source.pSelection, n);
    }
    if (copyAlpha && source.pAlpha) {
        free(pAlpha);
        pAlpha = (BYTE*)malloc(n ? n : 1);
        if (pAlpha)
            memcpy(pAlpha, source.pAlpha, n);
    }
}

void CRaster::CopyInfo(const CRaster& source)
{
    // Once there is a block, info holds its row size and pixel address and must not be replaced.
    if (pDib == NULL)
        info = source.info;
}

bool CRaster::Transfer(CRaster& from)
{
    // A ghost cannot take over another picture, since its Destroy refuses.
    if (!Destroy())
        return false;
    header = from.header;
    info = from.info;
    pDib = from.pDib;
    nDibBlock = from.nDibBlock;
    pSelection = from.pSelection;
    pAlpha = from.pAlpha;
    ppLayers = from.ppLayers;

    // The giver is emptied so that its destructor finds no blocks and each has a single owner.
    memset(&from.header, 0, sizeof(from.header));
    memset(&from.info, 0, sizeof(from.info));
    from.pDib = NULL;
    from.nDibBlock = DibHeap;
    from.pSelection = NULL;
    from.pAlpha = NULL;
    from.ppLayers = NULL;
    return true;
}

void CRaster::Ghost(const CRaster* from)
{
    if (!from)
        return;
    // The pointers are overwritten without being freed, so the ghost must hold no blocks of its
    // own. The source must keep its blocks for as long as the ghost is in use.
    header = from->header;
    info = from->info;
    pDib = from->pDib;
    nDibBlock = from->nDibBlock;
    pSelection = from->pSelection;
    pAlpha = from->pAlpha;
    ppLayers = from->ppLayers;
    // This mark is what keeps Destroy from freeing the shared blocks.
    info.pGhostSource = const_cast<CRaster*>(from);
}

BYTE* CRaster::GetBits(DWORD row) const
{
    if (!pDib)
        return NULL;
    // Read byte-wise: a picture viewed in its file has its header 14 bytes into a page.
    DWORD headerSize;
    memcpy(&headerSize, pDib, sizeof(headerSize));
    // The pixels follow the palette: at 8 bits they begin at 40 + 4 * 256 = 1064.
    BYTE* first = (BYTE*)pDib + headerSize + 4 * header.biClrUsed;
    if (row == 0)
        return first;
    // A row past the last gives null; row 0 was answered above without looking at the height.
    if (row < (DWORD)header.biHeight)
        return first + (size_t)row * info.dwRowBytes;
    return NULL;
}

DWORD CRaster::GetSize() const
{
    // A picture of 10 by 10 at 8 bits has rows of 12 bytes, so 40 + 120 + 1024 = 1184.
    return header.biSize + header.biSizeImage + 4 * header.biClrUsed;
}

bool CRaster::IsInside(long x, long y) const
{
    return y >= 0 && y < header.biHeight && x >= 0 && x < header.biWidth;
}

void CRaster::Clear(BYTE value)
{
    // The value fills bytes, not pixels: at 4 bits 0x33 sets both pixels of a byte to index 3. Row
    // padding is filled too.
    if (pDib)
        memset(info.pBits, value, header.biSizeImage);
}

void CRaster::SetTransparentColor(RGBQUAD colour)
{
    colour.rgbReserved = 0;
    info.rgbTransColor = colour;
}

RGBQUAD CRaster::GetTransparentColor() const
{
    // With a palette the transparent index wins over the stored colour.
    if (header.biBitCount < 24 && info.nTransIndex != -1)
        return GetPaletteColor((BYTE)info.nTransIndex);
    return info.rgbTransColor;
}

BYTE CRaster::GetColorKind() const
{
    // Alpha is tested first, so an 8-bit picture with an alpha plane gives 4 and not 1.
    if (pAlpha)
        return 4;
    return header.biBitCount <= 8 ? 1 : 2;
}

void CRaster::SetXResolution(long dpi)
{
    info.nXDpi = dpi;
    // An inch is 0.0254 metres: 96 dpi gives 3779.53 pixels per metre, rounded to 3780.
    header.biXPelsPerMeter = (LONG)floor(dpi * 10000.0 / 254.0 + 0.5);
}

void CRaster::SetYResolution(long dpi)
{
    info.nYDpi = dpi;
    header.biYPelsPerMeter = (LONG)floor(dpi * 10000.0 / 254.0 + 0.5);
}

void CRaster::SetFlags(DWORD flags, bool lowOnly)
{
    // With lowOnly the upper 16 bits are stored as 0; their former value is not kept.
    info.dwUserFlags = lowOnly ? (flags & 0xFFFF) : flags;
}

// Shifts by a count that masks from a file may make negative or too wide.
static DWORD ShiftBy(DWORD value, int left)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such counts give 0.
    if (left >= 32 || left <= -32)
        return 0;
    return left >= 0 ? value << left : value >> -left;
}

static int CountBits(WORD mask)
{
    int n = 0;
    for (; mask; mask >>= 1)
        n += mask & 1;
    return n;
}

void CRaster::ConvertBitfields(BYTE* source, WORD mask1, WORD mask2, WORD mask3, BYTE sourceBits)
{
    if (!pDib || !source)
        return;
    long width = header.biWidth, height = header.biHeight;
    if (sourceBits == 16) {
        int c1 = CountBits(mask1), c2 = CountBits(mask2), c3 = CountBits(mask3);
        // Source rows are padded to 4 bytes as well: 5 pixels take (6 / 2) * 4 = 12 bytes, 10 of
        // them used.
        DWORD srcRow = ((width + 1) / 2) * 4;
        // Backwards, so that converting in place never overwrites 2-byte input not yet read.
        for (long y = height - 1; y >= 0; y--) {
            BYTE* dst = info.pBits + (size_t)y * info.dwRowBytes;
            const BYTE* src = source + (size_t)y * srcRow;
            for (long x = width - 1; x >= 0; x--) {
                DWORD w = src[2 * x] | (src[2 * x + 1] << 8);
                BYTE* p = dst + 3 * x;
                // With masks F800, 07E0 and 001F the bit counts are 5, 6 and 5. Full blue 1F moves
                // left by 3 to F8, full green 07E0 right by 5 + 6 - 8 = 3 to FC, and full red F800
                // right by 16 - 8 = 8 to F8. This expects the masks side by side with mask1 at the
                // top.
                BYTE blue  = (BYTE)ShiftBy(w & mask3, 8 - c1);
                BYTE green = (BYTE)ShiftBy(w & mask2, -(c1 + c2 - 8));
                BYTE red   = (BYTE)ShiftBy(w & mask1, -(c1 + c2 + c3 - 8));
                // Written after w was read in full, since source and target overlap at the start
                // of the first row when converting in place.
                p[0] = blue;
                p[1] = green;
                p[2] = red;
            }
        }
    } else if (sourceBits == 32) {
        // Forwards is the right direction here: the 3 bytes written per pixel never overtake the 4
        // bytes read. The fourth byte is dropped.
        for (long y = 0; y < height; y++) {
            BYTE* dst = info.pBits + (size_t)y * info.dwRowBytes;
            const BYTE* src = source + (size_t)y * width * 4;
            for (long x = 0; x < width; x++) {
                dst[3 * x]     = src[4 * x];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x + 2];
            }
        }
    }
}

// Shared by CreateFromArray and CreateFromRowPointers: rows come either from an array or from
// row pointers.
static bool CreateFromRows(CRaster& image, BYTE* pixels, BYTE** rows, DWORD width, DWORD height,
                           DWORD bitDepth, DWORD bytesPerLine, BOOL flip)
{
    if ((!pixels && !rows) ||
        (bitDepth != 1 && bitDepth != 4 && bitDepth != 8 && bitDepth != 24 && bitDepth != 32))
        return false;
    if (!image.Create(width, height, bitDepth, 0))
        return false;
    // The caller supplies no palette, so the indexes are shown as grays.
    if (bitDepth < 24)
        image.SetGrayPalette();
    // Create has turned 32 bits into 24, so the fourth byte of each pixel needs the separate alpha
    // plane.
    if (bitDepth == 32) {
        image.CreateAlpha();
        if (!image.pAlpha)
            return false;
    }
    for (DWORD i = 0; i < height; i++) {
        // With flip and 3 rows, source rows 0, 1 and 2 land in rows 2, 1 and 0.
        DWORD row = flip ? height - 1 - i : i;
        const BYTE* src = pixels ? pixels + (size_t)i * bytesPerLine : rows[i];
        // A null row pointer leaves its row at the zeros from Create.
        if (!src)
            continue;
        BYTE* dst = image.info.pBits + (size_t)row * image.info.dwRowBytes;
        if (bitDepth == 32) {
            // The alpha plane has no padding, so its rows step by width and not by dwRowBytes.
            BYTE* alpha = image.pAlpha + (size_t)row * width;
            for (DWORD x = 0; x < width; x++) {
                dst[3 * x]     = src[4 * x];
                dst[3 * x + 1] = src[4 * x + 1];
                dst[3 * x + 2] = src[4 * x + 2];
                alpha[x]       = src[4 * x + 3];
            }
        } else {
            // The smaller length protects both sides: a longer source row is cut, and a shorter
            // one leaves the rest of the row at 0.
            memcpy(dst, src, min(image.info.dwRowBytes, bytesPerLine));
        }
    }
    return true;
}

bool CRaster::CreateFromArray(BYTE* pixels, DWORD width, DWORD height, DWORD bitDepth, DWORD bytesPerLine, BOOL flip)
{
    return CreateFromRows(*this, pixels, NULL, width, height, bitDepth, bytesPerLine, flip);
}

bool CRaster::CreateFromRowPointers(BYTE** rows, DWORD width, DWORD height, DWORD bitDepth, DWORD bytesPerLine, BOOL flip)
{
    return CreateFromRows(*this, NULL, rows, width, height, bitDepth, bytesPerLine, flip);
}

bool CRaster::Flip()
{
    if (!pDib)
        return false;
    // The copy takes palette and alpha but not the pixels, which are filled in below in reverse
    // order. This picture stays unchanged until the final Transfer.
    CRaster temp(*this, FALSE, FALSE, TRUE);
    if (!temp.pDib)
        return false;
    DWORD height = GetHeight();
    for (DWORD i = 0; i < height; i++)
        memcpy(temp.info.pBits + (size_t)i * info.dwRowBytes,
               info.pBits + (size_t)(height - 1 - i) * info.dwRowBytes, info.dwRowBytes);
    // The result is ignored because false may simply mean that there is no alpha plane.
    temp.FlipAlpha();
    return Transfer(temp);
}

bool CRaster::FlipAlpha()
{
    if (!pAlpha)
        return false;
    DWORD width = GetWidth(), height = GetHeight();
    // The extra byte keeps an empty picture from asking for 0 bytes, which could look like a
    // failure.
    BYTE* flipped = (BYTE*)malloc((size_t)width * height + 1);
    if (!flipped)
        return false;
    for (DWORD y = 0; y < height; y++)
        memcpy(flipped + (size_t)y * width, pAlpha + (size_t)(height - 1 - y) * width, width);
    free(pAlpha);
    pAlpha = flipped;
    return true;
}

long CRaster::CompareLuminance(const void* a, const void* b)
{
    const RGBQUAD* p = (const RGBQUAD*)a;
    const RGBQUAD* q = (const RGBQUAD*)b;
    // The weights add up to 1024, so the shift by 10 brings the sum back to 0-255: pure green
    // gives 601 * 255 >> 10 = 149 and pure red 76. The result is negative when the first colour is
    // darker, and 0 for different colours of equal luminance.
    long ga = (117 * p->rgbBlue + 601 * p->rgbGreen + 306 * p->rgbRed) >> 10;
    long gb = (117 * q->rgbBlue + 601 * q->rgbGreen + 306 * q->rgbRed) >> 10;
    return ga - gb;
}
