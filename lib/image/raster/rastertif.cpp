// rastertif.cpp - CRasterTIF: libtiff over an ImageFile, libtiff's message boxes, and decoding.
#include "rastertif.h"
#include <tiffio.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kOpenError[]          = "Error encountered while opening TIFF file";
static const char kDimensionsReturned[] = "output dimensions returned";
static const char kCancelled[]          = "Cancelled";
static const char kNoBuffer[]           = "No space for raster buffer";
static const char kCorrupted[]          = "Corrupted TIFF file!";
static const char kCorruptedTiles[]     = "Corrupted tiled TIFF file!";

// ---- libtiff over an ImageFile ---------------------------------------------------------------

static tmsize_t TiffReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    return size > 0 ? (tmsize_t)((ImageFile*)handle)->Read(buffer, 1, (size_t)size) : 0;
}

static tmsize_t TiffWriteProc(thandle_t handle, void* buffer, tmsize_t size)
{
    return size > 0 ? (tmsize_t)((ImageFile*)handle)->Write(buffer, 1, (size_t)size) : 0;
}

static toff_t TiffSeekProc(thandle_t handle, toff_t offset, int origin)
{
    ImageFile* file = (ImageFile*)handle;
    // Streams address 32-bit signed offsets; relative offsets arrive as wrapped unsigned values.
    long long signedOffset = (long long)offset;
    if (offset == (toff_t)-1 || (origin == 0 && offset > 0x7FFFFFFF) || signedOffset > 0x7FFFFFFF ||
        signedOffset < -0x7FFFFFFFLL)
        return (toff_t)-1;
    if (!file->Seek((long)signedOffset, origin))
        return (toff_t)-1;
    if (origin == 0)
        return offset;
    long position = file->Tell();
    return position < 0 ? (toff_t)-1 : (toff_t)position;
}

static int TiffCloseProc(thandle_t)
{
    return 0;    // the stream belongs to the caller
}

static toff_t TiffSizeProc(thandle_t handle)
{
    long size = ((ImageFile*)handle)->Size();
    return size < 0 ? 0 : (toff_t)size;
}

static int TiffMapProc(thandle_t, void**, toff_t*)
{
    return 0;
}

static void TiffUnmapProc(thandle_t, void*, toff_t)
{
}

TIFF* TiffOpenOnFile(ImageFile* file, const char* mode)
{
    static bool handlersInstalled = false;
    if (!handlersInstalled) {
        TIFFSetWarningHandler(TiffWarningHandler);
        TIFFSetErrorHandler(TiffErrorHandler);
        handlersInstalled = true;
    }
    if (!file)
        return NULL;
    TIFF* handle = TIFFClientOpen("TIFF IMAGE", mode, (thandle_t)file, TiffReadProc, TiffWriteProc, TiffSeekProc,
                                  TiffCloseProc, TiffSizeProc, TiffMapProc, TiffUnmapProc);
    // Where a pointer fits the descriptor field, TIFFFileno gives the stream back.
    if (handle && sizeof(void*) <= sizeof(int))
        TIFFSetFileno(handle, (int)(size_t)file);
    return handle;
}

// ---- messages --------------------------------------------------------------------------------

namespace {

// The error held by the innermost TiffMessageScope; one user-interface thread calls libtiff.
struct HeldTiffError
{
    int  nScopes;
    bool bHeld;
    char szTitle[128];
    char szText[512];
};
HeldTiffError g_heldError;

} // namespace

// Formats one message: the title from the module name, the text from libtiff's format. Sent to
// the debug output always; shown in a box when show is set.
static void TiffMessage(const char* module, const char* titleFormat, const char* format, va_list arguments,
                        UINT icon, bool show, bool hold)
{
    if (!module)
        module = "TIFFLIB";
    if (!format)
        format = "";
    size_t size = strlen(module) + strlen(titleFormat) + strlen(format) + 128;
    char* block = (char*)LocalAlloc(LMEM_FIXED, size);
    if (!block)
        return;
    int titleLength = wsprintf(block, titleFormat, module);
    char* text = block + titleLength + 2;
    // The arguments can format to more than the block was sized for: the text is cut to fit.
    vsnprintf(text, size - (size_t)(titleLength + 2), format, arguments);
    char line[640];
    snprintf(line, sizeof(line), "%s: %s\n", block, text);
    OutputDebugString(line);
    if (hold && !g_heldError.bHeld) {
        g_heldError.bHeld = true;
        lstrcpyn(g_heldError.szTitle, block, sizeof(g_heldError.szTitle));
        lstrcpyn(g_heldError.szText, text, sizeof(g_heldError.szText));
    }
    if (show)
        MessageBox(GetFocus(), text, block, icon);
    LocalFree(block);
}

void TiffWarningHandler(const char* module, const char* format, va_list arguments)
{
    TiffMessage(module, "%s Warning", format, arguments, MB_ICONINFORMATION, false, false);
}

void TiffErrorHandler(const char* module, const char* format, va_list arguments)
{
    bool inScope = g_heldError.nScopes > 0;
    TiffMessage(module, "%s Error", format, arguments, MB_ICONEXCLAMATION, !inScope, inScope);
}

TiffMessageScope::TiffMessageScope()
{
    if (g_heldError.nScopes++ == 0)
        g_heldError.bHeld = false;
}

TiffMessageScope::~TiffMessageScope()
{
    if (--g_heldError.nScopes == 0)
        g_heldError.bHeld = false;
}

void TiffMessageScope::Failed()
{
    if (!g_heldError.bHeld)
        return;
    g_heldError.bHeld = false;
    MessageBox(GetFocus(), g_heldError.szText, g_heldError.szTitle, MB_ICONEXCLAMATION);
}

// ---- the codec object ------------------------------------------------------------------------

CRasterTIF::CRasterTIF() : CRaster(ImageTypeTif), pTiff(NULL), bMultipage(false), nPages(0)
{
}

CRasterTIF::~CRasterTIF()
{
    if (pTiff)
        TIFFClose(pTiff);
}

TIFF* CRasterTIF::OpenHandle(ImageFile* file)
{
    return file ? TiffOpenOnFile(file, "rb") : NULL;
}

void CRasterTIF::CloseHandle(TIFF* handle)
{
    if (handle)
        TIFFClose(handle);
}

void CRasterTIF::CopyTileToStrip(BYTE* out, const BYTE* in, DWORD rows, DWORD columns, long outSkip, long inSkip)
{
    for (DWORD r = 0; r < rows; r++) {
        memcpy(out, in, columns);
        out += columns + outSkip;
        in += columns + inSkip;
    }
}

// ---- decoding --------------------------------------------------------------------------------

namespace {

// A buffer freed however the decode ends.
struct TiffBuffer
{
    BYTE* p;
    TiffBuffer() : p(NULL) {}
    ~TiffBuffer()
    {
        if (p)
            free(p);
    }
    // A zeroed block, so that data a damaged file never delivers reads as 0. Zeroed by the
    // allocator: pages no strip reaches are never touched.
    bool Allocate(unsigned long long size)
    {
        if (size == 0 || size > 0x7FFFFFFFULL)
            return false;
        p = (BYTE*)calloc(1, (size_t)size);
        return p != NULL;
    }
};

// The stream starts with a TIFF or BigTIFF signature. Checked before libtiff sees the stream,
// which would report every other format in an error box while the decoders are probed.
bool HasTiffSignature(ImageFile* file)
{
    long position = file->Tell();
    BYTE magic[4];
    bool read = file->Read(magic, 1, 4) == 4;
    file->Seek(position, 0);
    if (!read)
        return false;
    WORD version = magic[0] == 'I' ? (WORD)(magic[2] | (magic[3] << 8)) : (WORD)((magic[2] << 8) | magic[3]);
    return ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M')) &&
           (version == 42 || version == 43);
}

long ResolutionDpi(float value, WORD unit)
{
    double dpi = unit == RESUNIT_CENTIMETER ? value * 2.54 + 0.5 : value;
    if (!(dpi > -2147483648.0 && dpi < 2147483647.0))
        return 0;
    return (long)dpi;
}

// libtiff's RGBA reader hands colours multiplied by their alpha; the image keeps them apart.
BYTE Straight(BYTE value, BYTE alpha)
{
    if (alpha == 255 || alpha == 0)
        return value;
    unsigned straight = (value * 255u + alpha / 2) / alpha;
    return straight > 255 ? 255 : (BYTE)straight;
}

BYTE LabChannel(double value)
{
    value = value > 0.00304 ? 1.055 * pow(value, 0.41667) - 0.055 : 12.92 * value;
    value *= 255;
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : (BYTE)value;
}

} // namespace

bool CRasterTIF::CreateDecoded(DWORD width, DWORD height, DWORD depth, bool alpha)
{
    if (!width || !height || !Create(width, height, depth, ImageTypeTif))
        return false;
    if (alpha)
        CreateAlpha();
    return true;
}

bool CRasterTIF::Decode(ImageFile* file)
{
    TiffMessageScope messages;
    TIFF* handle = NULL;
    // The caller's settings arrived with the caller's type; a failed decode still answers as TIFF.
    info.dwImageType = ImageTypeTif;
    try {
        if (!file || !HasTiffSignature(file))
            throw kOpenError;
        handle = TiffOpenOnFile(file, "rb");
        if (!handle)
            throw kOpenError;

        info.nFrameCount = (WORD)TIFFNumberOfDirectories(handle);
        if (!TIFFSetDirectory(handle, (tdir_t)(WORD)info.nFrame))
            throw "Error: page not present in TIFF file";

        uint32_t width = 0, height = 0, rowsPerStrip = 0xFFFFFFFF;
        uint16_t bitsPerSample = 1, compression = 1, photometric = 0, orientation = 1, samples = 1, unit = 0;
        uint16_t planar = PLANARCONFIG_CONTIG;
        TIFFGetField(handle, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(handle, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
        TIFFGetField(handle, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(handle, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(handle, TIFFTAG_ORIENTATION, &orientation);
        TIFFGetField(handle, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(handle, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        TIFFGetFieldDefaulted(handle, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(handle, TIFFTAG_PLANARCONFIG, &planar);
        info.dwCodecOption = compression;    // a later save keeps the file's compression

        if (info.nEscape == -1) {
            header.biWidth = (LONG)width;
            header.biHeight = (LONG)height;
            throw kDimensionsReturned;
        }

        float value;
        if (TIFFGetField(handle, TIFFTAG_XRESOLUTION, &value))
            SetXResolution(ResolutionDpi(value, unit));
        if (TIFFGetField(handle, TIFFTAG_YRESOLUTION, &value))
            SetYResolution(ResolutionDpi(value, unit));
        if (TIFFGetField(handle, TIFFTAG_XPOSITION, &value))
            info.nFrameLeft = ResolutionDpi(value, 0);
        if (TIFFGetField(handle, TIFFTAG_YPOSITION, &value))
            info.nFrameTop = ResolutionDpi(value, 0);

        header.biClrUsed = 0;
        info.nTransIndex = -1;
        if (rowsPerStrip > height || rowsPerStrip == 0) {
            rowsPerStrip = height;
            TIFFSetField(handle, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        }

        // Plain 8-bit RGB in strips, alone or with unassociated alpha (as the encoder writes it), is
        // read row by row straight into the pixel rows; the other colour models go through
        // libtiff's RGBA reader. That reader multiplies colours by their alpha, which dividing back
        // cannot undo where the alpha is low: a saved picture came back with other colours there.
        uint16_t extraCount = 0;
        uint16_t* extraKinds = NULL;
        TIFFGetField(handle, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
        bool straightAlpha = samples == 4 && extraCount == 1 && extraKinds && extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
        bool rgbRows = photometric == PHOTOMETRIC_RGB && bitsPerSample == 8 && (samples == 3 || straightAlpha) &&
                       planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(handle);
        bool viaRgba = !rgbRows && ((bitsPerSample >= 8 && photometric == PHOTOMETRIC_RGB) ||
                                    photometric == PHOTOMETRIC_YCBCR || photometric == PHOTOMETRIC_SEPARATED ||
                                    photometric == PHOTOMETRIC_LOGL || photometric == PHOTOMETRIC_LOGLUV);
        DWORD depth;
        if (rgbRows || viaRgba || samples >= 3)
            depth = 24;    // three samples and more outside the RGBA reader are taken as CIELab
        else if (bitsPerSample == 1 && photometric <= PHOTOMETRIC_MINISBLACK)
            depth = 1;
        else if (bitsPerSample == 4)
            depth = 4;
        else
            depth = 8;

        if (info.nEscape)
            throw kCancelled;
        if (!width || !height)
            throw "CRasterTIF can't create image";
        // The image is made once the first data has been read, so that a damaged header's size
        // costs nothing when no data follows it. Row padding and rows a damaged strip leaves out
        // are 0: Create zeroes them.
        bool alpha = samples == 4 || (samples == 2 && (bitsPerSample == 8 || bitsPerSample == 16));

        if (rgbRows) {
            DecodeRgbRows(handle, width, height, samples);
        } else if (viaRgba) {
            TiffBuffer raster;
            if (!raster.Allocate((unsigned long long)width * height * 4))
                throw kNoBuffer;
            // The rows as the file stores them, bottom row first like the pixel rows: libtiff's
            // reader would turn orientations 1 to 4 itself but leave 5 to 8 untransposed, so all
            // of them are turned below as on the strip path.
            TIFFRGBAImage reader;
            char message[1024];
            if (!TIFFRGBAImageOK(handle, message) || !TIFFRGBAImageBegin(&reader, handle, 1, message)) {
                TIFFError(TIFFFileName(handle), "%s", message);
                throw kCorrupted;
            }
            reader.orientation = ORIENTATION_TOPLEFT;
            reader.req_orientation = ORIENTATION_BOTLEFT;
            bool read = TIFFRGBAImageGet(&reader, (uint32_t*)raster.p, width, height) != 0;
            TIFFRGBAImageEnd(&reader);
            if (!read)
                throw kCorrupted;
            if (!CreateDecoded(width, height, depth, alpha))
                throw "CRasterTIF can't create image";
            const uint32_t* p = (const uint32_t*)raster.p;
            for (DWORD y = 0; y < height; y++) {
                if (info.nEscape)
                    throw kCancelled;
                BYTE* out = info.pBits + (size_t)y * info.dwRowBytes;
                for (DWORD x = 0; x < width; x++, p++) {
                    BYTE alpha = samples == 4 ? (BYTE)(*p >> 24) : 255;
                    *out++ = Straight((BYTE)(*p >> 16), alpha);
                    *out++ = Straight((BYTE)(*p >> 8), alpha);
                    *out++ = Straight((BYTE)*p, alpha);
                    if (samples == 4)
                        SetPixelAlpha(x, y, alpha);
                }
            }
        } else {
            DecodeStrips(handle, width, height, depth, alpha, bitsPerSample, samples, photometric, rowsPerStrip);
        }
        if (!Orient(orientation))
            throw "CRasterTIF can't create image";
        TIFFClose(handle);
        return true;
    } catch (const char* text) {
        SetError(text);
        if (handle)
            TIFFClose(handle);
        // Only the header-only answer counts as success: other texts stay failures, or a
        // header-only probe would take any file for a TIFF file.
        bool headerOnly = info.nEscape == -1 && strcmp(text, kDimensionsReturned) == 0;
        if (!headerOnly)
            messages.Failed();
        return headerOnly;
    }
}

void CRasterTIF::SetDecodedPalette(TIFF* handle, WORD bitsPerSample, WORD photometric)
{
    RGBQUAD entries[256];
    memset(entries, 0, sizeof(entries));
    DWORD colours = header.biClrUsed;
    if (photometric <= PHOTOMETRIC_MINISBLACK && bitsPerSample == 1) {
        RGBQUAD& white = entries[photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0];
        white.rgbRed = white.rgbGreen = white.rgbBlue = 255;
    } else if (photometric <= PHOTOMETRIC_MINISBLACK) {
        // Samples narrower than the pixels (2 bits in 8) are widened to indices 0 .. 2^bits - 1.
        DWORD levels = bitsPerSample < 8 && (1u << bitsPerSample) < colours ? 1u << bitsPerSample : colours;
        BYTE step = (BYTE)(255 / (levels - 1));
        for (DWORD i = 0; i < levels; i++) {
            BYTE grey = (BYTE)(step * i);
            if (photometric == PHOTOMETRIC_MINISWHITE)
                grey = (BYTE)(255 - grey);
            entries[i].rgbRed = entries[i].rgbGreen = entries[i].rgbBlue = grey;
        }
    } else if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red, *green, *blue;
        if (TIFFGetField(handle, TIFFTAG_COLORMAP, &red, &green, &blue)) {
            DWORD count = bitsPerSample >= 8 ? 256 : 1u << bitsPerSample;
            bool wide = false;
            for (DWORD i = 0; i < count; i++)
                if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
                    wide = true;
            for (DWORD i = 0; i < count; i++) {
                entries[i].rgbRed = (BYTE)(wide ? red[i] * 255L / 65535 : red[i]);
                entries[i].rgbGreen = (BYTE)(wide ? green[i] * 255L / 65535 : green[i]);
                entries[i].rgbBlue = (BYTE)(wide ? blue[i] * 255L / 65535 : blue[i]);
            }
        }
    }
    SetPalette(entries, colours);
}

// Rows of contiguous 8-bit RGB decoded by libtiff into the pixel row they belong to, then put
// into blue, green, red order in place. With a fourth sample (unassociated alpha) a row goes
// through the buffer, its alpha to the alpha channel.
void CRasterTIF::DecodeRgbRows(TIFF* handle, DWORD width, DWORD height, WORD samples)
{
    TiffBuffer first;
    if (!first.Allocate((unsigned long long)width * samples))
        throw kNoBuffer;
    if (TIFFReadScanline(handle, first.p, 0, 0) == -1)
        throw kCorrupted;
    if (!CreateDecoded(width, height, 24, samples == 4))
        throw "CRasterTIF can't create image";
    for (DWORD r = 0; r < height; r++) {
        if (info.nEscape)
            throw kCancelled;
        long y = (long)(height - 1 - r);
        BYTE* row = info.pBits + (size_t)y * info.dwRowBytes;
        if (samples == 4) {
            if (r > 0 && TIFFReadScanline(handle, first.p, r, 0) == -1)
                throw kCorrupted;
            const BYTE* p = first.p;
            for (DWORD x = 0; x < width; x++, row += 3, p += 4) {
                row[0] = p[2];
                row[1] = p[1];
                row[2] = p[0];
                SetPixelAlpha((long)x, y, p[3]);
            }
            continue;
        }
        if (r == 0)
            memcpy(row, first.p, (size_t)width * 3);
        else if (TIFFReadScanline(handle, row, r, 0) == -1)
            throw kCorrupted;
        for (DWORD x = 0; x < width; x++, row += 3) {
            BYTE red = row[0];
            row[0] = row[2];
            row[2] = red;
        }
    }
}

void CRasterTIF::DecodeStrips(TIFF* handle, DWORD width, DWORD height, DWORD depth, bool alpha, WORD bitsPerSample,
                              WORD samples, WORD photometric, DWORD rowsPerStrip)
{

    unsigned long long line = ((unsigned long long)bitsPerSample * width * samples + 7) / 8;
    unsigned long long rowBytes = line;
    uint32_t tileWidth = 0, tileLength = 0;
    bool tiled = TIFFIsTiled(handle) != 0;
    TiffBuffer strip, tile;
    if (tiled) {
        TIFFGetField(handle, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(handle, TIFFTAG_TILELENGTH, &tileLength);
        if (!tileWidth || !tileLength || TIFFTileSize(handle) <= 0)
            throw kCorruptedTiles;
        rowsPerStrip = tileLength;
        if ((unsigned long long)TIFFScanlineSize(handle) > rowBytes)
            rowBytes = TIFFScanlineSize(handle);
        if (!tile.Allocate((unsigned long long)TIFFTileSize(handle)))
            throw kNoBuffer;
    }
    // Room for every row a strip (or a row of tiles) delivers: libtiff's strip size alone is too
    // small when the rows are read at the line's length (16-bit samples, several planes).
    unsigned long long rows = rowsPerStrip < height ? rowsPerStrip : height;
    unsigned long long bufferSize = rows * rowBytes;
    if (!tiled && (unsigned long long)TIFFStripSize(handle) > bufferSize)
        bufferSize = (unsigned long long)TIFFStripSize(handle);
    if (!strip.Allocate(bufferSize))
        throw kNoBuffer;

    for (DWORD ys = 0; ys < height; ys += rowsPerStrip) {
        if (info.nEscape)
            throw kCancelled;
        DWORD nrow = rowsPerStrip < height - ys ? rowsPerStrip : height - ys;
        if (tiled) {
            size_t imageRow = (size_t)TIFFScanlineSize(handle), tileRow = (size_t)TIFFTileRowSize(handle);
            long skip = (long)imageRow - (long)tileRow;
            size_t cb = 0;
            for (DWORD col = 0; col < width && cb < imageRow; col += tileWidth) {
                if (TIFFReadTile(handle, tile.p, col, ys, 0, 0) < 0)
                    throw kCorruptedTiles;
                if (cb + tileRow > imageRow) {
                    // The last tile reaches beyond the image: only its first columns are kept.
                    size_t kept = imageRow - cb;
                    long cut = (long)(tileRow - kept);
                    CopyTileToStrip(strip.p + cb, tile.p, nrow, (DWORD)kept, cut + skip, cut);
                } else {
                    CopyTileToStrip(strip.p + cb, tile.p, nrow, (DWORD)tileRow, skip, 0);
                }
                cb += tileRow;
            }
        } else if (TIFFReadEncodedStrip(handle, TIFFComputeStrip(handle, ys, 0), strip.p, (tmsize_t)(nrow * line)) ==
                   -1) {
            throw kCorrupted;
        }
        if (!pDib) {
            if (!CreateDecoded(width, height, depth, alpha))
                throw "CRasterTIF can't create image";
            if (depth <= 8)
                SetDecodedPalette(handle, bitsPerSample, photometric);
        }
        // File rows run top-down, pixel rows bottom-up.
        for (DWORD k = 0; k < nrow; k++)
            StoreRow(strip.p + k * line, (size_t)line, (long)(height - 1 - (ys + k)), bitsPerSample, samples);
    }
}

void CRasterTIF::StoreRow(BYTE* row, size_t length, long y, WORD bitsPerSample, WORD samples)
{
    DWORD width = GetWidth();
    if (bitsPerSample == 16) {
        // Every sample reduced in place to its more significant byte.
        size_t count = (size_t)width * samples < length / 2 ? (size_t)width * samples : length / 2;
        for (size_t i = 0; i < count; i++) {
            WORD sample;
            memcpy(&sample, row + 2 * i, 2);
            row[i] = (BYTE)(sample >> 8);
        }
        length = count;
        bitsPerSample = 8;
    }
    if (samples >= 3) {
        StoreLabRow(row, length, y, samples);
        return;
    }
    if (samples == 2) {
        for (DWORD x = 0; x < width && 2 * (size_t)x + 1 < length; x++) {
            SetPixelIndex(x, y, row[2 * x]);
            SetPixelAlpha(x, y, row[2 * x + 1]);
        }
        return;
    }
    BYTE* out = info.pBits + (size_t)y * info.dwRowBytes;
    if (GetBpp() == 8 && bitsPerSample < 8 && 8 % bitsPerSample == 0) {
        // Packed samples of 1 or 2 bits widened to one byte each.
        BYTE mask = (BYTE)((1 << bitsPerSample) - 1);
        for (DWORD x = 0; x < width; x++) {
            size_t bit = (size_t)x * bitsPerSample;
            if (bit / 8 >= length)
                break;
            out[x] = (BYTE)((row[bit / 8] >> (8 - bitsPerSample - bit % 8)) & mask);
        }
        return;
    }
    memcpy(out, row, length < info.dwRowBytes ? length : info.dwRowBytes);
}

void CRasterTIF::StoreLabRow(const BYTE* row, size_t length, long y, WORD samples)
{
    DWORD width = GetWidth();
    for (DWORD x = 0; x < width && (size_t)x * samples + samples <= length; x++) {
        const BYTE* p = row + (size_t)x * samples;
        int a = p[1] > 127 ? p[1] - 256 : p[1];
        int b = p[2] > 127 ? p[2] - 256 : p[2];
        double fy = (p[0] / 2.55 + 16) / 116;
        double fx = fy + a * 0.002, fz = fy - b * 0.005;
        double X = 0.95047 * fx * fx * fx, Y = fy * fy * fy, Z = 1.0883 * fz * fz * fz;
        RGBQUAD colour;
        colour.rgbRed = LabChannel(3.240479 * X - 1.53715 * Y - 0.498535 * Z);
        colour.rgbGreen = LabChannel(-0.969256 * X + 1.875992 * Y + 0.041556 * Z);
        colour.rgbBlue = LabChannel(0.055648 * X - 0.204043 * Y + 1.057311 * Z);
        colour.rgbReserved = 0;
        SetPixelColor(x, y, colour, false);
        if (samples >= 4)
            SetPixelAlpha(x, y, p[3]);
    }
}

// Turns the picture from the file's row and column order into top row first, left column first.
bool CRasterTIF::Orient(WORD orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT: return Mirror();
    case ORIENTATION_BOTRIGHT: return Flip() && Mirror();
    case ORIENTATION_BOTLEFT:  return Flip();
    case ORIENTATION_LEFTTOP:  return RotateRight() && Mirror();
    case ORIENTATION_RIGHTTOP: return RotateRight();
    case ORIENTATION_RIGHTBOT: return RotateLeft() && Mirror();
    case ORIENTATION_LEFTBOT:  return RotateLeft();
    default:                   return true;
    }
}
