// rasterpng.cpp - CRasterPNG: reading and writing PNG files through libpng.
//
// libpng reports errors by a long jump back to the recovery point set in Decode and Encode.
// Everything between that point and the jump is plain data (no destructors), and what must be
// freed after the jump lives in PngCodecState, whose fields are volatile.
#include "rasterpng.h"
#include "rasteriter.h"
#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>

struct PngCodecState
{
    png_structp png;
    png_infop   info;
    BYTE* volatile row;     // the row buffer
};

static const char kNoMemory[] = "Can't allocate memory";

static void PngReadCallback(png_structp png, png_bytep data, png_size_t length)
{
    ImageFile* file = (ImageFile*)png_get_io_ptr(png);
    if (file->Read(data, 1, length) < length)
        png_error(png, "Read Error");
}

static void PngWriteCallback(png_structp png, png_bytep data, png_size_t length)
{
    ImageFile* file = (ImageFile*)png_get_io_ptr(png);
    if (file->Write(data, 1, length) < length)
        png_error(png, "Write Error");
}

static void PngFlushCallback(png_structp png)
{
    ImageFile* file = (ImageFile*)png_get_io_ptr(png);
    if (!file->Flush())
        png_error(png, "Flush Error");
}

// The error pointer is the decoding image's error text (null while encoding, whose text is fixed).
static void PngErrorCallback(png_structp png, png_const_charp message)
{
    char* text = (char*)png_get_error_ptr(png);
    if (text) {
        strncpy(text, message ? message : "", 255);
        text[255] = 0;
    }
    png_longjmp(png, 1);
}

// The image library reports nothing outside its error text; libpng's warnings are dropped.
static void PngWarningCallback(png_structp, png_const_charp)
{
}

// A resolution from pHYs as dots per inch, kept small enough for the header's pixels per metre.
static long DpiFromPhys(double value)
{
    return (long)(value < 50000000.0 ? value : 50000000.0);
}

// Widens a row of 2-bit pixels in place to 4 bits per pixel, from the last pixel to the first.
static void Expand2To4Bits(BYTE* row, DWORD width)
{
    for (DWORD x = width; x-- > 0;) {
        BYTE v = (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        BYTE* target = row + (x >> 1);
        if (x & 1)
            *target = (BYTE)((*target & 0xF0) | v);
        else
            *target = (BYTE)((*target & 0x0F) | (v << 4));
    }
}

// Creates the read or write structure and its info structure; raises the codec's texts.
static void CreateStructures(PngCodecState& state, bool write)
{
    state.row = NULL;
    state.info = NULL;
    state.png = write ? png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, PngErrorCallback, PngWarningCallback)
                      : png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    if (!state.png)
        throw "Failed to create PNG structure";
    state.info = png_create_info_struct(state.png);
    if (!state.info) {
        if (write)
            png_destroy_write_struct(&state.png, NULL);
        else
            png_destroy_read_struct(&state.png, NULL, NULL);
        throw "Failed to initialize PNG info structure";
    }
}

// Frees the row buffer and both structures; on every path out of a decode or an encode.
static void DestroyStructures(PngCodecState& state, bool write)
{
    free(state.row);
    state.row = NULL;
    if (write)
        png_destroy_write_struct(&state.png, &state.info);
    else
        png_destroy_read_struct(&state.png, &state.info, NULL);
}

bool CRasterPNG::Decode(ImageFile* file)
{
    if (!file)
        return false;
    PngCodecState state;
    try {
        CreateStructures(state, false);
        if (setjmp(png_jmpbuf(state.png))) {
            // The error text is already set (by libpng's message, Create, or left alone on a stop).
            DestroyStructures(state, false);
            throw "";
        }
        ReadImage(file, state);
        png_read_end(state.png, NULL);
        DestroyStructures(state, false);
        return true;
    } catch (const char* text) {
        if (*text)
            SetError(text);
        return false;
    }
}

void CRasterPNG::ReadImage(ImageFile* file, PngCodecState& state)
{
    png_structp png = state.png;
    png_infop pi = state.info;
    png_set_read_fn(png, file, PngReadCallback);
    png_set_error_fn(png, info.szErrorText, PngErrorCallback, PngWarningCallback);
    png_read_info(png, pi);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, pi, &width, &height, &bitDepth, &colorType, &interlace, NULL, NULL);
    int pixelDepth = bitDepth * png_get_channels(png, pi);

    // Only files of 32 bits per pixel keep their alpha; every other is composited over the file's
    // background colour, else a light grey, which also replaces a grey or RGB transparent colour.
    png_color_16p fileBackground = NULL;
    bool hasBackground = png_get_bKGD(png, pi, &fileBackground) && fileBackground;
    if (pixelDepth != 32) {
        if (hasBackground) {
            png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        } else {
            png_color_16 myBackground = {0, 192, 192, 192, 0};
            png_set_background(png, &myBackground, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
    } else if (hasBackground) {
        info.rgbTransColor.rgbRed = (BYTE)fileBackground->red;
        info.rgbTransColor.rgbGreen = (BYTE)fileBackground->green;
        info.rgbTransColor.rgbBlue = (BYTE)fileBackground->blue;
        info.rgbTransColor.rgbReserved = 0;
    }
    if (bitDepth == 16)
        png_set_strip_16(png);

    DWORD depth = pixelDepth > 16 ? 24 : (pixelDepth == 16 ? 8 : (DWORD)pixelDepth);
    if (!Create(width, height, depth, ImageTypePng))
        png_longjmp(png, 1);

    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    png_get_pHYs(png, pi, &xRes, &yRes, &unit);
    if (unit == PNG_RESOLUTION_UNKNOWN) {
        SetXResolution(DpiFromPhys(xRes));
        SetYResolution(DpiFromPhys(yRes));
    } else if (unit == PNG_RESOLUTION_METER) {
        SetXResolution(DpiFromPhys(floor(xRes * 254.0 / 10000.0 + 0.5)));
        SetYResolution(DpiFromPhys(floor(yRes * 254.0 / 10000.0 + 0.5)));
    }

    png_colorp palette = NULL;
    int paletteCount = 0;
    if (png_get_PLTE(png, pi, &palette, &paletteCount) && paletteCount > 0) {
        SetPalette((const RGBTRIPLE*)palette, (DWORD)paletteCount);
    } else if (bitDepth == 2) {
        for (BYTE i = 0; i < 4; i++)
            SetPaletteColor(i, (BYTE)(85 * i), (BYTE)(85 * i), (BYTE)(85 * i));
    } else {
        SetGrayPalette();
    }

    png_bytep trans = NULL;
    int transCount = 0;
    RGBQUAD* entries = GetPalette();
    if (colorType == PNG_COLOR_TYPE_PALETTE && entries && png_get_tRNS(png, pi, &trans, &transCount, NULL) &&
        transCount > 0 && trans) {
        DWORD n = header.biClrUsed < (DWORD)transCount ? header.biClrUsed : (DWORD)transCount;
        for (DWORD i = 0; i < n; i++)
            entries[i].rgbReserved = trans[i];
        if (transCount == 1 && trans[0] == 0) {
            info.nTransIndex = 0;
        } else {
            info.bPaletteAlpha = true;
            for (DWORD i = n; i < header.biClrUsed; i++)
                entries[i].rgbReserved = 255;
        }
    }

    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || (colorType == PNG_COLOR_TYPE_GRAY_ALPHA && pixelDepth == 32)) {
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
            png_set_expand(png);
        }
        png_set_filler(png, 255, PNG_FILLER_AFTER);
        CreateAlpha();
        if (!pAlpha) {
            SetError(kNoMemory);
            png_longjmp(png, 1);
        }
    }
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(png);

    if (info.nEscape)
        png_longjmp(png, 1);

    size_t bufferSize = (size_t)((pixelDepth + 7) / 8) * width + 10;
    state.row = (BYTE*)calloc(bufferSize, 1);
    if (!state.row) {
        SetError(kNoMemory);
        png_longjmp(png, 1);
    }
    BYTE* row = state.row;
    int passes = png_set_interlace_handling(png);

    // Later passes of an interlaced file add their pixels to what the earlier ones decoded, so the
    // buffer is first filled again from the image. A 2-bit row stays 2-bit in the image until the
    // last pass widens it.
    CRasterIterator iter(this);
    for (int pass = 0; pass < passes; pass++) {
        bool refill = pass > 0;
        bool widen = bitDepth == 2 && pass == passes - 1;
        iter.ToTopRow();
        for (DWORD y = 0; y < height; y++) {
            if (info.nEscape)
                png_longjmp(png, 1);
            if (pAlpha) {
                long ay = (long)(height - 1 - y);
                BYTE* pixels = iter.GetRow(ay);
                BYTE* alpha = pAlpha + (size_t)ay * width;
                if (refill)
                    for (DWORD x = 0; x < width; x++) {
                        memcpy(row + 4 * x, pixels + 3 * x, 3);
                        row[4 * x + 3] = alpha[x];
                    }
                png_read_row(png, row, NULL);
                for (DWORD x = 0; x < width; x++) {
                    memcpy(pixels + 3 * x, row + 4 * x, 3);
                    alpha[x] = row[4 * x + 3];
                }
            } else {
                if (refill)
                    iter.ReadRow(row, (long)info.dwRowBytes);
                png_read_row(png, row, NULL);
                if (widen)
                    Expand2To4Bits(row, width);
                iter.WriteRow(row, (long)info.dwRowBytes);
                iter.PrevRow();
            }
        }
    }
}

bool CRasterPNG::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    PngCodecState state;
    try {
        CreateStructures(state, true);
        if (setjmp(png_jmpbuf(state.png))) {
            DestroyStructures(state, true);
            throw "Error saving PNG file";
        }
        WriteImage(file, state);
        DestroyStructures(state, true);
        return true;
    } catch (const char* text) {
        SetError(text);
        return false;
    }
}

void CRasterPNG::WriteImage(ImageFile* file, PngCodecState& state)
{
    png_structp png = state.png;
    png_infop pi = state.info;
    png_set_write_fn(png, file, PngWriteCallback, PngFlushCallback);

    DWORD width = GetWidth(), height = GetHeight();
    int bpp = header.biBitCount;
    RGBQUAD* entries = GetPalette();
    // A transparent colour of a 24-bit image is written as alpha 0 in an RGBA file; the image's
    // own alpha channel (if any) is not touched.
    bool transparentColour = bpp == 24 && info.nTransIndex >= 0;
    bool withAlpha = HasAlpha() || transparentColour;
    int colorType = withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : (entries ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);
    int bitDepth = (withAlpha || !entries) ? 8 : bpp;
    png_set_IHDR(png, pi, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);

    png_color_16 background = {0, 255, 255, 255, 0};
    if (info.nTransIndex != -1) {
        background.red = info.rgbTransColor.rgbRed;
        background.green = info.rgbTransColor.rgbGreen;
        background.blue = info.rgbTransColor.rgbBlue;
    }
    png_set_bKGD(png, pi, &background);
    png_set_pHYs(png, pi, header.biXPelsPerMeter > 0 ? (png_uint_32)header.biXPelsPerMeter : 0,
                 header.biYPelsPerMeter > 0 ? (png_uint_32)header.biYPelsPerMeter : 0, PNG_RESOLUTION_METER);

    if (entries) {
        BYTE trans[256];
        int transCount = 0;
        // Only an index inside the palette marks a colour; the transparent one goes to index 0.
        if (info.nTransIndex >= 0 && (DWORD)info.nTransIndex < header.biClrUsed) {
            trans[0] = 0;
            transCount = 1;
            if (info.nTransIndex != 0) {
                SwapIndex(0, (BYTE)info.nTransIndex);
                info.nTransIndex = 0;
                if (info.pGhostSource)
                    info.pGhostSource->SetTransparentIndex(0);
            }
        }
        DWORD count = header.biClrUsed;
        if (count > 2 && (unsigned long long)width * height < 65536) {
            BYTE largest = 0;
            for (DWORD y = 0; y < height; y++)
                for (DWORD x = 0; x < width; x++) {
                    BYTE index = GetPixelIndex((long)x, (long)y);
                    if (index > largest)
                        largest = index;
                }
            count = (DWORD)largest + 1;
        }
        if (info.bPaletteAlpha) {
            for (DWORD i = 0; i < count; i++)
                trans[i] = entries[i].rgbReserved;
            transCount = (int)count;
        }
        png_color palette[256];
        for (DWORD i = 0; i < count; i++) {
            RGBQUAD c = GetPaletteColor((BYTE)i);
            palette[i].red = c.rgbRed;
            palette[i].green = c.rgbGreen;
            palette[i].blue = c.rgbBlue;
        }
        png_set_PLTE(png, pi, palette, (int)count);
        // An RGBA file keeps the palette as a suggestion only; it cannot carry tRNS.
        if (transCount && colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, pi, trans, transCount, NULL);
    }

    size_t rowLength = withAlpha ? (size_t)4 * width : info.dwRowBytes;
    state.row = (BYTE*)calloc(rowLength + 10, 1);
    if (!state.row)
        png_error(png, kNoMemory);
    BYTE* row = state.row;
    png_write_info(png, pi);

    if (withAlpha) {
        RGBQUAD key = GetTransparentColor();
        for (long y = (long)height - 1; y >= 0; y--) {
            for (long x = (long)width - 1; x >= 0; x--) {
                RGBQUAD c = GetPixelColor(x, y, false);
                BYTE level = pAlpha ? GetPixelAlpha(x, y) : 255;
                if (transparentColour && memcmp(&c, &key, sizeof(c)) == 0)
                    level = 0;
                BYTE* p = row + 4 * x;
                p[0] = c.rgbRed;
                p[1] = c.rgbGreen;
                p[2] = c.rgbBlue;
                p[3] = (BYTE)(level * info.nAlphaMax / 255);
            }
            png_write_row(png, row);
        }
    } else {
        CRasterIterator iter(this);
        iter.ToTopRow();
        do {
            iter.ReadRow(row, (long)info.dwRowBytes);
            if (bpp == 24)
                SwapRedBlue(row, (long)info.dwRowBytes);
            png_write_row(png, row);
        } while (iter.PrevRow());
    }
    png_write_end(png, pi);
    // libpng does not flush after the end chunk: a small file's refused bytes show only here.
    if (!file->AllWritten())
        png_error(png, "Flush Error");
}
