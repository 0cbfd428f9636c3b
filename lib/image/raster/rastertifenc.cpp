// rastertifenc.cpp - CRasterTIF: writing single and multi-page TIFF files.
#include "rastertif.h"
#include <tiffio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Writes raster images as pages of a TIFF file through libtiff. A call for one page opens the
// handle on first use, lets EncodeBody set the tags and write the rows, then either ends the
// directory and keeps the handle for the next page or flushes and closes it. The call for an array
// of images drives a temporary writer through that same path once per image. The open handle, the
// multipage flag and the page counter carry state from one page to the next, and are reset
// together when the handle is closed.
static const char kSaveError[] = "Error saving TIFF file";

// Forgets the handle without closing it, so TIFFClose has to come first where one is open. The
// counter returns to zero with it, and the next file starts again at page 1.
void CRasterTIF::ResetHandle()
{
    pTiff = NULL;
    bMultipage = false;
    nPages = 0;
}

bool CRasterTIF::Encode(ImageFile* file, bool append)
{
    TiffMessageScope messages;
    try {
        if (CheckBeforeEncode(file))
            throw info.szErrorText;
        // A handle left by an earlier call with append set is reused, which is how further pages
        // reach the same file.
        if (!pTiff)
            pTiff = TiffOpenOnFile(file, "a");
        if (!pTiff)
            throw "initialization fail";
        // The last page of a series comes with append false but nPages above 0, and still gets the
        // page tags. A lone image with append false gets none.
        if (append || nPages > 0)
            bMultipage = true;
        nPages++;
        // The final number of pages is not known while pages are being added, so the running
        // number serves as both page and count.
        if (!EncodeBody(pTiff, bMultipage, nPages, nPages))
            throw kSaveError;
        // TIFFWriteDirectory finishes this page and starts an empty directory, so EncodeBody has
        // to set every tag anew for the next one.
        if (append) {
            if (!TIFFWriteDirectory(pTiff))
                throw "Error saving TIFF directory";
        } else {
            // Closing writes the directory; a flush first tells whether that worked.
            bool flushed = TIFFFlush(pTiff) != 0;
            TIFFClose(pTiff);
            // Resetting before the check below matters: the throw lands in the handler, which
            // would otherwise close the same handle a second time.
            ResetHandle();
            if (!flushed || !file->AllWritten())
                throw kSaveError;
        }
        return true;
    } catch (const char* text) {
        messages.Failed();
        // This compares pointers, not text. A message thrown from the image's own error buffer is
        // already in place and is not copied onto itself.
        if (text != info.szErrorText)
            SetError(text);
        if (pTiff)
            TIFFClose(pTiff);
        ResetHandle();
        return false;
    }
}

// Writes all images as pages of one file. An error inside the writer is recorded in that temporary
// object, so this object reports the general save error instead.
bool CRasterTIF::Encode(ImageFile* file, CRaster** images, long count)
{
    TiffMessageScope messages;
    try {
        if (!file)
            throw "invalid file pointer";
        if (!images || count <= 0)
            throw "multipage TIFF, no images!";
        {
            CRasterTIF writer;    // its destruction closes the file, also after a failed page
            for (long i = 0; i < count; i++) {
                // A null entry stops the whole save, though the pages before it have already gone
                // to the writer.
                if (!images[i])
                    throw "Bad image pointer";
                writer.Ghost(images[i]);
                // Append is true even for the last image, so the handle is still open after the
                // loop and is closed when the writer leaves its scope.
                if (!writer.Encode(file, true))
                    throw kSaveError;
            }
        }
        // Asked only after the inner scope has ended, because closing the file can still write.
        if (!file->AllWritten())
            throw kSaveError;
        return true;
    } catch (const char* text) {
        messages.Failed();
        SetError(text);
        return false;
    }
}

// Sets the tags of one page and writes its rows from the top down. The directory itself is left to
// the caller. A false result can come after tags or rows have already been handed to libtiff.
bool CRasterTIF::EncodeBody(TIFF* handle, bool multipage, long page, long pageCount)
{
    if (!handle || !pDib)
        return false;
    DWORD width = GetWidth(), height = GetHeight();
    WORD bits = GetBpp();
    WORD samples = bits == 24 || bits == 32 ? 3 : 1;
    // Alpha is kept apart from the 24-bit pixels, so here 32 bits stands for the layout in the
    // file: four samples of 32 / 4 = 8 bits.
    if (bits == 24 && HasAlpha()) {
        bits = 32;
        samples = 4;
    }
    WORD bitsPerSample = (WORD)(bits / samples);

    RGBQUAD* palette = GetPalette();
    DWORD colours = GetNumColors();
    WORD photometric;
    switch (bits) {
    case 1:
        // Two colours other than black and white are kept as a palette file.
        if (palette && colours >= 2 && !IsBlackAndWhite(palette)) {
            photometric = PHOTOMETRIC_PALETTE;
            break;
        }
        // Written min-is-white: entry 0 must be the lighter one, so the picture is turned around
        // to match when it is not.
        if (palette && colours >= 2 && CompareLuminance(&palette[0], &palette[1]) < 0) {
            RGBQUAD first = palette[0];
            palette[0] = palette[1];
            palette[1] = first;
            // The swap and the inversion cancel out, so the picture looks the same, but they are
            // made in the image itself and not in a copy. A later save finds the lighter entry
            // first and skips this.
            for (DWORD i = 0; i < header.biSizeImage; i++)
                info.pBits[i] = (BYTE)~info.pBits[i];
        }
        photometric = PHOTOMETRIC_MINISWHITE;
        break;
    case 4:
    case 8: {
        // Min-is-black when the palette is the grey ramp a reader derives from that
        // interpretation (0, 17, 34 ... for 4 bits; 0, 1, 2 ... for 8).
        photometric = PHOTOMETRIC_MINISBLACK;
        // For 4 bits this is 255 / 15 = 17, for 8 bits 255 / 255 = 1. The first entry off the ramp
        // switches to a palette file and ends the loop.
        DWORD step = 255 / ((1u << bits) - 1);
        for (DWORD i = 0; i < colours && photometric == PHOTOMETRIC_MINISBLACK; i++)
            if (palette[i].rgbRed != step * i || palette[i].rgbGreen != step * i || palette[i].rgbBlue != step * i)
                photometric = PHOTOMETRIC_PALETTE;
        break;
    }
    case 24:
    case 32:
        photometric = PHOTOMETRIC_RGB;
        break;
    default:
        photometric = PHOTOMETRIC_MINISWHITE;
        break;
    }
    bool greyAlpha = bits == 8 && HasAlpha();
    // Raised only after bitsPerSample was worked out, which therefore stays 8 for both the grey
    // and the alpha sample.
    if (greyAlpha)
        samples = 2;

    TIFFSetField(handle, TIFFTAG_IMAGEWIDTH, (uint32_t)width);
    TIFFSetField(handle, TIFFTAG_IMAGELENGTH, (uint32_t)height);
    TIFFSetField(handle, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(handle, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(handle, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(handle, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(handle, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // libtiff picks the strip height from the size of a scanline, so width, samples and bits per
    // sample must be set before this.
    TIFFSetField(handle, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(handle, 0xFFFFFFFF));
    TIFFSetField(handle, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(handle, TIFFTAG_XRESOLUTION, (float)info.nXDpi);
    TIFFSetField(handle, TIFFTAG_YRESOLUTION, (float)info.nYDpi);
    if (samples == 2 || samples == 4) {
        // Without it readers take the last sample for a colour they do not know, not for alpha.
        uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(handle, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (multipage) {
        char name[32];
        sprintf(name, "Page %d", (int)page);
        TIFFSetField(handle, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(handle, TIFFTAG_PAGENUMBER, (uint16_t)page, (uint16_t)pageCount);
        TIFFSetField(handle, TIFFTAG_PAGENAME, name);
    } else {
        TIFFSetField(handle, TIFFTAG_SUBFILETYPE, 0);
    }

    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t* map = (uint16_t*)_TIFFmalloc(3 * 256 * sizeof(uint16_t));
        if (!map)
            return false;
        // Scaling by 65535 / 255 = 257 spreads a byte over the 16-bit range: 128 becomes 32896 and
        // 255 becomes 65535. libtiff takes 2 to the power of the bit depth from each of the three
        // parts, so 16 entries for 4 bits.
        for (int i = 255; i >= 0; i--) {
            // Entries the image does not have are black.
            RGBQUAD c = (DWORD)i < colours ? palette[i] : RGBQUAD();
            map[i] = (uint16_t)(c.rgbRed * 65535 / 255);
            map[256 + i] = (uint16_t)(c.rgbGreen * 65535 / 255);
            map[512 + i] = (uint16_t)(c.rgbBlue * 65535 / 255);
        }
        TIFFSetField(handle, TIFFTAG_COLORMAP, map, map + 256, map + 512);
        // libtiff has made its own copy of the map by now.
        _TIFFfree(map);
    }

    // The low 16 bits of the codec option name a TIFF compression; zero leaves the choice to the
    // bit depth.
    WORD compression = (WORD)(info.dwCodecOption & 0xFFFF);
    if (!compression) {
        switch (bits) {
        // The fax codings are for bilevel pictures; a two-colour palette goes by LZW.
        case 1:  compression = photometric == PHOTOMETRIC_PALETTE ? COMPRESSION_LZW : COMPRESSION_CCITTFAX4; break;
        case 8:  compression = COMPRESSION_PACKBITS; break;
        case 24:
        case 32: compression = COMPRESSION_JPEG; break;
        default: compression = COMPRESSION_NONE; break;
        }
    }
    TIFFSetField(handle, TIFFTAG_COMPRESSION, compression);
    // Horizontal differencing works on whole-byte samples, so 1-bit and 4-bit images go without
    // it. The predictor and JPEG quality tags belong to their codecs and are known to libtiff only
    // once the compression is set.
    bool predictor = compression == COMPRESSION_LZW && bits >= 8;
    if (predictor)
        TIFFSetField(handle, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(handle, TIFFTAG_JPEGQUALITY, (int)info.nQuality);
        uint32_t rows = TIFFDefaultStripSize(handle, 0xFFFFFFFF);
        // JPEG codes blocks of 8 rows, so the strip height is rounded up to a multiple of 8: 13
        // rows become 16.
        TIFFSetField(handle, TIFFTAG_ROWSPERSTRIP, (rows + 7) / 8 * 8);
    }

    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return true;
    // libtiff's horizontal differencing works in the row it is given, so rows that would
    // otherwise go straight from the pixel block go through a copy when it is on.
    bool direct = samples == 1 && bits <= 8 && !predictor;
    size_t bufferSize = bits == 32 ? (size_t)width * 4 : greyAlpha ? (size_t)width * 2 : (size_t)info.dwRowBytes;
    BYTE* buffer = NULL;
    if (!direct) {
        buffer = (BYTE*)malloc(bufferSize ? bufferSize : 1);
        if (!buffer)
            return false;
    }
    for (DWORD r = 0; r < height; r++) {
        // Rows are stored from the bottom up while the file starts at the top, so with height 100
        // file row 0 is image row 99.
        long y = (long)(height - 1 - r);
        BYTE* row = info.pBits + (size_t)y * info.dwRowBytes;
        BYTE* out = buffer;
        if (direct) {
            out = row;
        } else if (greyAlpha) {
            for (DWORD x = 0; x < width; x++) {
                buffer[2 * x] = GetPixelIndex(x, y);
                buffer[2 * x + 1] = GetPixelAlpha(x, y);
            }
        } else if (bits == 24) {
            CopyRedBlueSwapped(buffer, row, width);
        } else if (bits == 32) {
            for (DWORD x = 0; x < width; x++) {
                buffer[4 * x] = row[3 * x + 2];
                buffer[4 * x + 1] = row[3 * x + 1];
                buffer[4 * x + 2] = row[3 * x];
                buffer[4 * x + 3] = GetPixelAlpha(x, y);
            }
        } else {
            memcpy(buffer, row, info.dwRowBytes);
        }
        if (TIFFWriteScanline(handle, out, r, 0) == -1) {
            free(buffer);
            return false;
        }
    }
    // With direct rows the buffer is still NULL, which free accepts.
    free(buffer);
    return true;
}
