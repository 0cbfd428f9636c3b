// rastertif.h - CRasterTIF, the TIFF codec (ImageTypeTif): reads one page of a TIFF file and
// writes single and multi-page files through libtiff, which runs over an ImageFile.
#pragma once
#include "raster.h"
#include "imagefile.h"
#include <stdarg.h>

typedef struct tiff TIFF;

// Opens a libtiff handle over a stream that stays the caller's; null for a null stream or a
// stream libtiff refuses. Installs the message-box handlers below on first use.
TIFF* TiffOpenOnFile(ImageFile* file, const char* mode);

// libtiff's warnings go to the debug output as "<module> Warning: ..."; its errors show in a
// message box titled "<module> Error", except while a TiffMessageScope lives (below).
void TiffWarningHandler(const char* module, const char* format, va_list arguments);
void TiffErrorHandler(const char* module, const char* format, va_list arguments);

// One decode or encode: libtiff's errors during it go to the debug output, and the first of
// them is shown in one message box when the work fails (Failed). A damaged file reports a
// whole series of errors; a person needs to be told once.
class TiffMessageScope
{
public:
    TiffMessageScope();
    ~TiffMessageScope();
    void Failed();
};

class CRasterTIF : public CRaster
{
public:
    CRasterTIF();
    virtual ~CRasterTIF();

    bool Decode(ImageFile* file);

    // One page; with append the file stays open and the next call adds a page.
    bool Encode(ImageFile* file, bool append = false);
    // The images as the pages of one file.
    bool Encode(ImageFile* file, CRaster** images, long count);
    bool EncodeBody(TIFF* handle, bool multipage, long page, long pageCount);

    TIFF* OpenHandle(ImageFile* file);
    void  CloseHandle(TIFF* handle);

    static void CopyTileToStrip(BYTE* out, const BYTE* in, DWORD rows, DWORD columns, long outSkip, long inSkip);

protected:
    bool CreateDecoded(DWORD width, DWORD height, DWORD depth, bool alpha);
    void DecodeRgbRows(TIFF* handle, DWORD width, DWORD height, WORD samples);
    void DecodeStrips(TIFF* handle, DWORD width, DWORD height, DWORD depth, bool alpha, WORD bitsPerSample,
                      WORD samples, WORD photometric, DWORD rowsPerStrip);
    void SetDecodedPalette(TIFF* handle, WORD bitsPerSample, WORD photometric);
    void StoreRow(BYTE* row, size_t length, long y, WORD bitsPerSample, WORD samples);
    void StoreLabRow(const BYTE* row, size_t length, long y, WORD samples);
    bool Orient(WORD orientation);
    void ResetHandle();

public:
    TIFF* pTiff;         // a file being written page by page; null otherwise
    bool  bMultipage;    // that file has several pages
    long  nPages;        // pages written into it so far
};
