// rasterdib.cpp - CRaster: exchange with packed device-independent bitmaps in global memory
// (the clipboard's form).
#include "raster.h"
#include "rasterbmp.h"
#include "imagememoryfile.h"
#include <math.h>
#include <string.h>

// Turns an image into a movable block of global memory and builds an image from such a block. The
// way out is one copy of the image's memory. The way in drops the old image, creates one from the
// block's header, takes over resolution and palette, and picks a pixel path by bit count and
// compression: plain copy, bit-field conversion or run-length decoding. The pixel offset and the
// bytes left after it are worked out once and bound these paths. A flag records whether pixels
// arrived; without it the image is destroyed again.
HANDLE CRaster::CopyToGlobalHandle() const
{
    if (!pDib)
        return NULL;
    // The clipboard asks for movable memory, which has to be locked before it can be written.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, GetSize());
    if (!block)
        return NULL;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return NULL;
    }
    memcpy(p, pDib, GetSize());
    GlobalUnlock(block);
    // The block now belongs to the caller, who frees it or passes it on.
    return block;
}

static LONG DpiFromPelsPerMeter(LONG pels)
{
    // A metre holds 10000 / 254 inches: 3780 pixels per metre is 96.01 and rounds to 96, 2835
    // rounds to 72. A zero means the resolution is not given and becomes 96.
    return pels ? (LONG)floor(pels * 254.0 / 10000.0 + 0.5) : 96;
}

bool CRaster::CreateFromGlobalHandle(HANDLE block)
{
    // The old image goes first, so it is lost even if the block is refused later.
    if (!Destroy())
        return false;
    SIZE_T size = block ? GlobalSize(block) : 0;
    if (size == 0)
        return false;
    const BYTE* p = (const BYTE*)GlobalLock(block);
    if (!p)
        return false;

    // Everything is read within GlobalSize: a block shorter than its header says is refused,
    // and the image keeps its own header, so a colour count of the block's that differs from
    // the image's palette size moves nothing.
    bool ok = false;
    BITMAPINFOHEADER bih;
    const char* failure = NULL;
    if (size >= sizeof(bih)) {
        memcpy(&bih, p, sizeof(bih));
        // A larger biSize is accepted, since longer headers begin with the same fields; the
        // palette is then looked for after biSize bytes.
        if (bih.biSize >= sizeof(bih) && bih.biSize <= size &&
            Create((DWORD)bih.biWidth, (DWORD)bih.biHeight, bih.biBitCount, info.dwImageType)) {
            SetXResolution(DpiFromPelsPerMeter(bih.biXPelsPerMeter));
            SetYResolution(DpiFromPelsPerMeter(bih.biYPelsPerMeter));

            // A count of 0 stands for a full table at up to 8 bits. The sums use 64 bits because
            // four times a 32-bit count can overflow. A 40-byte header with 8 bits and count 0
            // puts the pixels at 40 + 1024 = 1064.
            unsigned long long colours = bih.biClrUsed;
            if (colours == 0 && bih.biBitCount <= 8)
                colours = 1ULL << bih.biBitCount;
            unsigned long long table = bih.biSize;
            unsigned long long at = table + 4 * colours;
            // Three 4-byte colour masks come before the pixels in this form.
            if (bih.biCompression == BI_BITFIELDS && (bih.biBitCount == 16 || bih.biBitCount == 32))
                at += 12;
            RGBQUAD* pal = GetPalette();
            if (pal && at <= size) {
                // The smaller count wins, so neither the block's table nor the image's palette is
                // overrun.
                DWORD n = (DWORD)min(colours, (unsigned long long)header.biClrUsed);
                for (DWORD i = 0; i < n; i++) {
                    const BYTE* e = p + table + 4 * i;
                    pal[i].rgbBlue = e[0];
                    pal[i].rgbGreen = e[1];
                    pal[i].rgbRed = e[2];
                    pal[i].rgbReserved = 0;
                }
            }
            // If the table runs past the block, nothing is left for pixels, and the pointer stops
            // at the block's end.
            unsigned long long left = at <= size ? size - at : 0;
            DWORD width = GetWidth(), height = GetHeight();
            const BYTE* bits = p + (at <= size ? at : size);

            switch (bih.biBitCount) {
            case 16: {
                // Rows are filled up to a multiple of 4 bytes: 5 pixels take 10 bytes and occupy
                // 12.
                unsigned long long need = ((unsigned long long)(width + 1) / 2) * height * 4;
                if (need <= left) {
                    // Without masks of its own a 16-bit block holds five bits per colour.
                    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
                    if (bih.biCompression == BI_BITFIELDS)
                        memcpy(masks, p + bih.biSize, 12);
                    memcpy(info.pBits, bits, (size_t)need);
                    ConvertBitfields(info.pBits, (WORD)masks[0], (WORD)masks[1], (WORD)masks[2], 16);
                    ok = true;
                }
                break;
            }
            case 32:
                if (bih.biCompression != BI_RGB && bih.biCompression != BI_BITFIELDS) {
                    failure = "unknown compression";
                } else if ((unsigned long long)width * height * 4 <= left) {
                    ConvertBitfields((BYTE*)bits, 0, 0, 0, 32);
                    ok = true;
                }
                break;
            default:
                if (bih.biCompression == BI_RGB) {
                    // A plain copy is right only if the image was created with the block's own
                    // depth.
                    if (header.biSizeImage <= left && header.biBitCount == bih.biBitCount) {
                        memcpy(info.pBits, bits, header.biSizeImage);
                        ok = true;
                    }
                } else if ((bih.biCompression == BI_RLE8 && bih.biBitCount == 8) ||
                           (bih.biCompression == BI_RLE4 && bih.biBitCount == 4)) {
                    ImageMemoryFile stream((BYTE*)bits, (DWORD)min(left, (unsigned long long)0x7FFFFFFF));
                    if (bih.biCompression == BI_RLE8)
                        CRasterBMP::DecodeRle8(*this, &stream);
                    else
                        CRasterBMP::DecodeRle4(*this, &stream);
                    ok = true;
                } else {
                    failure = "compression type not supported";
                }
                break;
            }
        }
    }
    // The lock is held until here because p and bits point into the block.
    GlobalUnlock(block);
    if (failure)
        SetError(failure);
    // Create may have succeeded before the pixels were refused, so the half-made image is removed.
    // A block that is merely too short sets no text here.
    if (!ok && pDib)
        Destroy();
    return ok;
}
