// rasterwbmp.cpp - CRasterWBMP: one-bit wireless bitmaps, rows from the top, bit 1 = white.
#include "rasterwbmp.h"
#include "rasteriter.h"
#include <string.h>

// Reads and writes one-bit images behind a four-byte header that holds width and height in one
// byte each. Both directions walk the image from its top row down with an iterator and move rows
// of whole bytes. Failures end in an error text on the image and a false result, except that
// Decode rejects a null file silently.
static const char kCantSave[] = "Can't save this image as WBMP";
static const char kWriteError[] = "Write Error in WBMP file";

bool CRasterWBMP::Decode(ImageFile* file)
{
    if (!file)
        return false;
    try {
        wbmpHead head;
        if (file->Read(&head, sizeof(head), 1) != 1)
            throw "Not a WBMP";
        if (head.bType != 0)
            throw "Unsupported WBMP type";
        if (head.bWidth == 0 || head.bHeight == 0)
            throw "Corrupted WBMP";
        if (!Create(head.bWidth, head.bHeight, 1, ImageTypeWbmp) || !IsValid())
            throw "WBMP Create failed";
        SetGrayPalette();

        // File rows are padded to whole bytes only, so 10 pixels take 2 bytes. The iterator deals
        // with the image's own row length.
        DWORD rowBytes = ((DWORD)head.bWidth + 7) / 8;
        CRasterIterator it(this);
        it.ToTopRow();
        for (DWORD y = 0; y < head.bHeight; y++) {
            file->Read(it.CurrentRow(), rowBytes, 1);
            // The row before in memory is the next one down in the picture.
            it.PrevRow();
        }
        return true;
    } catch (const char* text) {
        SetError(text);
        return false;
    }
}

bool CRasterWBMP::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    DWORD width = GetWidth(), height = GetHeight();
    // Checked before anything is written: larger sizes would be cut by the byte casts in the
    // header.
    if (width > 255 || height > 255 || GetBpp() != 1) {
        SetError(kCantSave);
        return false;
    }
    BYTE head[4] = {0, 0, (BYTE)width, (BYTE)height};
    bool written = file->WriteAll(head, sizeof(head));
    DWORD rowBytes = (width + 7) / 8;
    CRasterIterator it(this);
    it.ToTopRow();
    for (DWORD y = 0; y < height && written; y++) {
        written = file->WriteAll(it.CurrentRow(), rowBytes);
        it.PrevRow();
    }
    // The loop stops at the first failed row, and AllWritten is asked as well before success is
    // reported.
    if (!written || !file->AllWritten()) {
        SetError(kWriteError);
        return false;
    }
    return true;
}
