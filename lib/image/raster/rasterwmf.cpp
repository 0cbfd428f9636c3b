// rasterwmf.cpp - CRasterWMF: metafiles played by Windows into a bitmap of the screen's format.
#include "rasterwmf.h"
#include <string.h>

// Turns Windows and enhanced metafiles into bitmap images by letting GDI play them. Decode first
// tries the file as a placeable metafile, which is converted to an enhanced one, and otherwise
// goes back and reads it as enhanced, so that a single playing path serves both. The picture is
// sized, limited, played into a memory bitmap over a plain background and then copied into the
// image. Writing metafiles is refused.
static const DWORD kPlaceableKey = 0x9AC6CDD7;
static const long  kMaxSide = 4000;

// The checksum is the XOR of the ten 16-bit words before it. The test for a non-zero inch also
// protects PlaceableSize, which divides by it.
bool CRasterWMF::CheckPlaceableHeader(const PlaceableHeader& header)
{
    const WORD* words = (const WORD*)&header;
    WORD sum = 0;
    for (int i = 0; i < 10; i++)
        sum ^= words[i];
    return header.key == kPlaceableKey && sum == header.checksum && header.inch != 0 && header.inch <= 2540;
}

// Converts the box to screen pixels: 2880 units at 1440 per inch on a 96 dpi screen are 2880 * 96
// / 1440 = 192. The sizes are stored even when the result is false, which means a side is zero or
// negative.
bool CRasterWMF::PlaceableSize(const PlaceableHeader& header, long* width, long* height)
{
    HDC screen = GetDC(NULL);
    long dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    *width = ((long)header.right - header.left) * dpiX / header.inch;
    *height = ((long)header.bottom - header.top) * dpiY / header.inch;
    return *width > 0 && *height > 0;
}

// Returns the file as an enhanced metafile that the caller deletes, or NULL. The placeable header
// is handed back in both cases, because Decode examines it again to tell an empty picture from
// another format.
HENHMETAFILE CRasterWMF::ReadWindowsMetafile(ImageFile* file, PlaceableHeader* header)
{
    long total = file->Size();
    // Cleared first so that a read which delivers nothing leaves a header that fails the key test.
    memset(header, 0, sizeof(*header));
    if (file->Read(header, sizeof(*header), 1) != 1 || !CheckPlaceableHeader(*header))
        return NULL;
    BYTE meta[18];
    if (file->Read(meta, sizeof(meta), 1) != 1)
        return NULL;
    WORD type = (WORD)(meta[0] | meta[1] << 8);
    if (type != 1 && type != 2)
        return NULL;
    // The metafile states its size in 16-bit words. The limit below is tested before doubling, so
    // the byte count cannot overflow.
    DWORD words = (DWORD)meta[6] | (DWORD)meta[7] << 8 | (DWORD)meta[8] << 16 | (DWORD)meta[9] << 24;
    if (words > 0x7FFFFFFF / 2 || total < (long)(words * 2))
        return NULL;
    DWORD bytes = words * 2;
    // A box without area would keep the extents below from ever growing.
    long xExt, yExt;
    if (!PlaceableSize(*header, &xExt, &yExt))
        return NULL;
    BYTE* buffer = (BYTE*)malloc(bytes ? bytes : 1);
    if (!buffer)
        return NULL;
    // The 18 bytes looked at above are part of the metafile, so reading starts again right behind
    // the placeable header.
    file->Seek(sizeof(PlaceableHeader), 0);
    if (file->Read(buffer, 1, bytes) != bytes) {
        free(buffer);
        return NULL;
    }
    // Both extents grow by the same factor, which keeps the proportions: 192 x 96 becomes 1920 x
    // 960, then 19200 x 9600, where the width ends the loop.
    while (xExt < 6554 && yExt < 6554) {
        xExt *= 10;
        yExt *= 10;
    }
    METAFILEPICT picture = {MM_ANISOTROPIC, (LONG)xExt, (LONG)yExt, NULL};
    HDC screen = GetDC(NULL);
    HENHMETAFILE metafile = SetWinMetaFileBits(bytes, buffer, screen, &picture);
    ReleaseDC(NULL, screen);
    free(buffer);
    return metafile;
}

// Loads the whole file into memory and hands it to Windows, which keeps its own copy, so the
// buffer is freed at once. On success the header is filled for the caller's size calculation and
// the caller deletes the metafile.
HENHMETAFILE CRasterWMF::ReadEnhancedMetafile(ImageFile* file, ENHMETAHEADER* header)
{
    long size = file->Size();
    if (size <= 0)
        return NULL;
    BYTE* buffer = (BYTE*)malloc((size_t)size);
    if (!buffer)
        return NULL;
    if (file->Read(buffer, 1, (size_t)size) != (size_t)size) {
        free(buffer);
        return NULL;
    }
    HENHMETAFILE metafile = SetEnhMetaFileBits((UINT)size, buffer);
    free(buffer);
    if (!metafile)
        return NULL;
    if (!GetEnhMetaFileHeader(metafile, sizeof(ENHMETAHEADER), header)) {
        DeleteEnhMetaFile(metafile);
        return NULL;
    }
    return metafile;
}

// Shrinks in proportion until both sides fit: 5000 x 10000 first becomes 4000 x 8000, then 2000 x
// 4000. Sizes within the limit are left alone.
void CRasterWMF::LimitSize(long& width, long& height)
{
    // Wide intermediates: bounds of enhanced metafiles can span the whole 32-bit range.
    if (width > kMaxSide) {
        height = (long)((LONGLONG)height * kMaxSide / width);
        width = kMaxSide;
    }
    if (height > kMaxSide) {
        width = (long)((LONGLONG)width * kMaxSide / height);
        height = kMaxSide;
    }
}

// Decodes from the file's current position. A forced side of 0 means the metafile's own; forcing
// just one side changes the proportions. The size limit applies to forced sides as well.
bool CRasterWMF::Decode(ImageFile* file, long forceWidth, long forceHeight)
{
    if (!file)
        return false;
    long start = file->Tell();
    long width = 0, height = 0;
    PlaceableHeader placeable;
    HENHMETAFILE metafile = ReadWindowsMetafile(file, &placeable);
    if (metafile) {
        PlaceableSize(placeable, &width, &height);
    } else if (CheckPlaceableHeader(placeable) && !PlaceableSize(placeable, &width, &height)) {
        SetError("empty WMF");
        return false;
    } else {
        file->Seek(start, 0);
        ENHMETAHEADER head;
        metafile = ReadEnhancedMetafile(file, &head);
        if (!metafile) {
            SetError("corrupted WMF");
            return false;
        }
        // The difference of two 32-bit bounds may need 33 bits, so it is taken in 64 and then held
        // to the range of long. A reversed box becomes -1 and is refused below as empty.
        LONGLONG w = (LONGLONG)head.rclBounds.right - head.rclBounds.left;
        LONGLONG h = (LONGLONG)head.rclBounds.bottom - head.rclBounds.top;
        width = (long)(w > 0x7FFFFFFF ? 0x7FFFFFFF : w < 0 ? -1 : w);
        height = (long)(h > 0x7FFFFFFF ? 0x7FFFFFFF : h < 0 ? -1 : h);
    }
    // From here on the metafile is open, so every exit has to delete it.
    if (info.nEscape) {
        DeleteEnhMetaFile(metafile);
        SetError("Cancelled");
        return false;
    }
    // Negative sides cannot make a bitmap either.
    if (width <= 0 || height <= 0) {
        DeleteEnhMetaFile(metafile);
        SetError("empty WMF");
        return false;
    }
    if (forceWidth)
        width = forceWidth;
    if (forceHeight)
        height = forceHeight;
    LimitSize(width, height);

    HDC screen = GetDC(NULL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, (int)width, (int)height);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    if (!bitmap || !memory) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        DeleteEnhMetaFile(metafile);
        return false;
    }
    DWORD bpp = (DWORD)GetDeviceCaps(memory, BITSPIXEL);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT rect = {0, 0, (LONG)width, (LONG)height};
    COLORREF oldBack = SetBkColor(memory, GetSysColor(COLOR_WINDOW));
    // With no text and ETO_OPAQUE this just fills the rectangle with the background colour. A
    // metafile paints only its own shapes, and a new bitmap has no defined content.
    ExtTextOut(memory, 0, 0, ETO_OPAQUE, &rect, NULL, 0, NULL);
    SetBkColor(memory, oldBack);

    HPALETTE palette = NULL, oldPalette = NULL;
    // Asked without a buffer, the call returns just the number of entries.
    UINT entries = GetEnhMetaFilePaletteEntries(metafile, 0, NULL);
    if (entries > 0 && entries != GDI_ERROR) {
        // Four bytes for the version and the count, then four per entry: 256 colours need 1028.
        HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 4 + 4 * (SIZE_T)entries);
        if (!block) {
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
            DeleteEnhMetaFile(metafile);
            SetError("Cancelled");
            return false;
        }
        LOGPALETTE* logical = (LOGPALETTE*)block;
        logical->palVersion = 0x300;
        logical->palNumEntries = (WORD)entries;
        GetEnhMetaFilePaletteEntries(metafile, entries, logical->palPalEntry);
        palette = CreatePalette(logical);
        GlobalFree(block);
        if (palette) {
            // The palette has to be selected and realized before playing for the drawing to use
            // its colours.
            oldPalette = SelectPalette(memory, palette, FALSE);
            RealizePalette(memory);
        }
    }
    PlayEnhMetaFile(memory, metafile, &rect);
    // The bitmap must be out of the DC before GetDIBits below may read it.
    SelectObject(memory, oldBitmap);
    DeleteEnhMetaFile(metafile);
    // The palette served the playing only.
    if (palette) {
        // The old palette goes back first, since one that is still selected cannot be deleted.
        SelectPalette(memory, oldPalette, FALSE);
        DeleteObject(palette);
    }

    bool ok = false;
    // Playing can take long, so a stop request is looked at again before the image is created.
    if (info.nEscape) {
        SetError("Cancelled");
    } else if (Create((DWORD)width, (DWORD)height, bpp, ImageTypeWmf)) {
        ok = GetDIBits(memory, bitmap, 0, (UINT)height, info.pBits, (BITMAPINFO*)pDib, DIB_RGB_COLORS) != 0;
        // GetDIBits may rewrite the block's header; the working copy stays the image's own.
        memcpy(pDib, &header, sizeof(header));
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    return ok;
}

// Always false; with a valid file it also leaves an error text.
bool CRasterWMF::Encode(ImageFile* file)
{
    if (!file)
        return false;
    SetError("Save WMF not supported");
    return false;
}
