// rasterjpg.cpp - CRasterJPG: decoding and encoding through libjpeg, whose errors come back here
// by a long jump with libjpeg's message in the image's error text.
#include "rasterjpg.h"
#include "rasteriter.h"
#include <math.h>
#include <setjmp.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// windows.h has declared INT32 already, as basetsd.h does on Windows.
#ifndef _BASETSD_H_
#define _BASETSD_H_
#endif
extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

static const DWORD kJpegBuffer = 4096;
// The most libjpeg may allocate for one decode besides the image. A progressive file keeps every
// coefficient of the image (twice the bytes of its 24-bit pixels, or more), and a few hundred
// bytes of one can declare a picture of 64000 x 64000: past this, libjpeg fails the decode with
// its own message instead of filling gigabytes.
static const long kJpegWorkingMemory = 1L << 30;
static const char kNoMemory[] = "CRaster::Create can't allocate memory";
// The most pixels one byte of a Huffman-coded file can describe. Every 8 x 8 block of every
// component costs at least a bit of Huffman code (baseline: a DC and an end-of-block code;
// progressive: the first DC scan), so a flat grey picture holds at most 512 pixels a byte; eight
// times that leaves room for files cut short. A file declaring more is mostly made-up pixels: a
// few hundred bytes can declare 20000 x 20000, which libjpeg would fill at the cost of gigabytes.
// Arithmetic coding has no such floor (a flat block costs a small part of a bit, and the coder
// may leave its last bytes out): its files are bounded by the memory their picture takes alone.
static const unsigned long long kJpegPixelsPerByte = 4096;
static const char kTooShort[] = "JPEG data too short for the picture it declares";
// The most scans a file may have. Each scan is a pass over every block it covers, in however few
// bytes, so a file repeating scans costs time without data: a thousand passes over a 4096 x 4096
// picture took some 20 s. libjpeg's own progressions take 6 (grey) to 18 (CMYK) scans.
static const int kJpegMaxScans = 64;
static const char kTooManyScans[] = "JPEG file has too many scans";

// Moves compressed data between libjpeg and an ImageFile through one buffer, in either
// direction; lives on the stack of one decode or encode.
struct JpegFileManager
{
    jpeg_destination_mgr dest;
    jpeg_source_mgr      src;
    ImageFile*           pFile;
    JOCTET*              pBuffer;
    bool                 bStartOfFile;

    explicit JpegFileManager(ImageFile* file)
    {
        pFile = file;
        pBuffer = (JOCTET*)malloc(kJpegBuffer);
        bStartOfFile = true;
        dest.next_output_byte = NULL;
        dest.free_in_buffer = 0;
        dest.init_destination = InitDestination;
        dest.empty_output_buffer = EmptyOutputBuffer;
        dest.term_destination = TermDestination;
        src.next_input_byte = NULL;
        src.bytes_in_buffer = 0;
        src.init_source = InitSource;
        src.fill_input_buffer = FillInputBuffer;
        src.skip_input_data = SkipInputData;
        src.resync_to_restart = jpeg_resync_to_restart;
        src.term_source = TermSource;
    }
    ~JpegFileManager() { free(pBuffer); }

    static JpegFileManager* Of(j_compress_ptr cinfo)
    {
        return (JpegFileManager*)((char*)cinfo->dest - offsetof(JpegFileManager, dest));
    }
    static JpegFileManager* Of(j_decompress_ptr cinfo)
    {
        return (JpegFileManager*)((char*)cinfo->src - offsetof(JpegFileManager, src));
    }

    static void InitDestination(j_compress_ptr cinfo)
    {
        JpegFileManager* m = Of(cinfo);
        m->dest.next_output_byte = m->pBuffer;
        m->dest.free_in_buffer = kJpegBuffer;
    }

    static boolean EmptyOutputBuffer(j_compress_ptr cinfo)
    {
        JpegFileManager* m = Of(cinfo);
        if (m->pFile->Write(m->pBuffer, 1, kJpegBuffer) != kJpegBuffer)
            ERREXIT(cinfo, JERR_FILE_WRITE);
        m->dest.next_output_byte = m->pBuffer;
        m->dest.free_in_buffer = kJpegBuffer;
        return TRUE;
    }

    static void TermDestination(j_compress_ptr cinfo)
    {
        JpegFileManager* m = Of(cinfo);
        size_t count = kJpegBuffer - m->dest.free_in_buffer;
        if (!m->pFile->WriteAll(m->pBuffer, count) || !m->pFile->AllWritten())
            ERREXIT(cinfo, JERR_FILE_WRITE);
    }

    static void InitSource(j_decompress_ptr cinfo)
    {
        Of(cinfo)->bStartOfFile = true;
    }

    static boolean FillInputBuffer(j_decompress_ptr cinfo)
    {
        JpegFileManager* m = Of(cinfo);
        size_t n = m->pFile->Read(m->pBuffer, 1, kJpegBuffer);
        if (n == 0) {
            if (m->bStartOfFile)
                ERREXIT(cinfo, JERR_INPUT_EMPTY);
            // A cut file: libjpeg finishes the image with what it has.
            WARNMS(cinfo, JWRN_JPEG_EOF);
            m->pBuffer[0] = (JOCTET)0xFF;
            m->pBuffer[1] = (JOCTET)JPEG_EOI;
            n = 2;
        }
        m->src.next_input_byte = m->pBuffer;
        m->src.bytes_in_buffer = n;
        m->bStartOfFile = false;
        return TRUE;
    }

    static void SkipInputData(j_decompress_ptr cinfo, long count)
    {
        JpegFileManager* m = Of(cinfo);
        if (count <= 0)
            return;
        while (count > (long)m->src.bytes_in_buffer) {
            count -= (long)m->src.bytes_in_buffer;
            FillInputBuffer(cinfo);
        }
        m->src.next_input_byte += count;
        m->src.bytes_in_buffer -= count;
    }

    static void TermSource(j_decompress_ptr) {}
};

// libjpeg's standard error manager whose error exit jumps back into the codec.
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf        jump;
    char*          pText;
};

static void JpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* err = (JpegErrorManager*)cinfo->err;
    (*cinfo->err->format_message)(cinfo, err->pText);
    longjmp(err->jump, 1);
}

// Warnings have no reader: the library prints nothing.
static void JpegOutputMessage(j_common_ptr) {}

// Called before each row of input that a multi-scan file is read by, and before each row read
// out; a scan past the limit stops the decode before its pass.
static void JpegProgress(j_common_ptr cinfo)
{
    if (((j_decompress_ptr)cinfo)->input_scan_number > kJpegMaxScans) {
        JpegErrorManager* err = (JpegErrorManager*)cinfo->err;
        strcpy(err->pText, kTooManyScans);
        longjmp(err->jump, 1);
    }
}

static jpeg_error_mgr* SetUpErrors(JpegErrorManager& err, char* text)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegOutputMessage;
    err.pText = text;
    return &err.pub;
}

// Resolution from a file's EXIF values, truncated; absurd values are held where the header's
// pixels-per-metre still fit.
static long ExifDpi(double dpi)
{
    if (dpi != dpi)
        return 0;
    if (dpi < -1000000.0)
        return -1000000;
    if (dpi > 1000000.0)
        return 1000000;
    return (long)dpi;
}

CRasterJPG::CRasterJPG() : CRaster(ImageTypeJpg)
{
    memset(&exifInfo, 0, sizeof(exifInfo));
    nSmoothing = 0;
    nDitherMode = JDITHER_FS;
}

bool CRasterJPG::ReadExif(ImageFile* file)
{
    long pos = file->Tell();
    {
        ExifReader reader(&exifInfo);
        reader.ReadSections(file);
    }
    // The thumbnail lay in the reader's copy of the segment, gone with the reader.
    exifInfo.pThumbnail = NULL;
    file->Seek(pos, 0);
    return exifInfo.bIsExif;
}

bool CRasterJPG::Decode(ImageFile* file)
{
    if (!file)
        return false;
    long start = file->Tell(), size = file->Size();
    bool exif = ReadExif(file);

    // Everything with a destructor comes before the recovery point.
    JpegFileManager manager(file);
    if (!manager.pBuffer) {
        SetError(kNoMemory);
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = SetUpErrors(err, info.szErrorText);
    jpeg_progress_mgr progress = {JpegProgress, 0, 0, 0, 0};
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegWorkingMemory;
    cinfo.progress = &progress;
    cinfo.src = &manager.src;
    jpeg_read_header(&cinfo, TRUE);

    DWORD options = info.dwCodecOption;
    if (options & JpegReadGrey)
        cinfo.out_color_space = JCS_GRAYSCALE;
    if (options & JpegQuantise) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = info.nQuality;
    }
    if (options & JpegDither)
        cinfo.dither_mode = (J_DITHER_MODE)nDitherMode;
    if (options & JpegOnePass)
        cinfo.two_pass_quantize = FALSE;
    if (options & JpegNoFancyUpsample)
        cinfo.do_fancy_upsampling = FALSE;
    if (info.nJpegScale > 1)
        cinfo.scale_denom = info.nJpegScale;

    if (info.nEscape == -1) {
        jpeg_calc_output_dimensions(&cinfo);
        header.biWidth = (LONG)cinfo.output_width;
        header.biHeight = (LONG)cinfo.output_height;
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

    if (!cinfo.arith_code && size >= 0 && start >= 0 &&
        (unsigned long long)cinfo.image_width * cinfo.image_height >
            kJpegPixelsPerByte * (unsigned long long)(size > start ? size - start : 0)) {
        SetError(kTooShort);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    // Colour goes straight into the pixel rows in their blue, green, red order.
    bool bgrRows = cinfo.out_color_space == JCS_RGB && !cinfo.quantize_colors;
    if (bgrRows)
        cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    if (!Create(cinfo.output_width, cinfo.output_height, 8 * cinfo.output_components, ImageTypeJpg))
        longjmp(err.jump, 1);

    if (exif) {
        if (exifInfo.fXResolution && exifInfo.fResolutionUnit)
            SetXResolution(ExifDpi(exifInfo.fXResolution / exifInfo.fResolutionUnit));
        if (exifInfo.fYResolution && exifInfo.fResolutionUnit)
            SetYResolution(ExifDpi(exifInfo.fYResolution / exifInfo.fResolutionUnit));
    } else if (cinfo.density_unit == 2) {
        SetXResolution((long)floor(cinfo.X_density * 2.54 + 0.5));
        SetYResolution((long)floor(cinfo.Y_density * 2.54 + 0.5));
    } else {
        SetXResolution(cinfo.X_density);
        SetYResolution(cinfo.Y_density);
    }

    // A quantised palette keeps all 256 entries (the rest black), so the rows stay where Create
    // put them.
    if (cinfo.quantize_colors) {
        JSAMPARRAY map = cinfo.colormap;
        bool colour = cinfo.out_color_components >= 3;
        SetPalette((DWORD)cinfo.actual_number_of_colors, map[0], colour ? map[1] : NULL, colour ? map[2] : NULL);
    } else if (cinfo.out_color_space == JCS_GRAYSCALE) {
        SetGrayPalette();
    }

    DWORD stride = cinfo.output_width * cinfo.output_components;
    JSAMPARRAY sample = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE, stride, 1);
    bool cmyk = cinfo.out_color_components == 4 && !cinfo.quantize_colors;

    CRasterIterator iter(this);
    iter.ToTopRow();
    while (cinfo.output_scanline < cinfo.output_height) {
        if (info.nEscape)
            longjmp(err.jump, 1);
        if (bgrRows) {
            JSAMPROW row = iter.CurrentRow();
            jpeg_read_scanlines(&cinfo, &row, 1);
            iter.PrevRow();
            continue;
        }
        jpeg_read_scanlines(&cinfo, sample, 1);
        if (cmyk) {
            // Samples as libjpeg delivers them, inverted as Adobe writes them.
            BYTE* row = iter.CurrentRow();
            const BYTE* s = sample[0];
            for (DWORD x3 = 0, x4 = 0; x3 < info.dwRowBytes && x4 < stride; x3 += 3, x4 += 4) {
                unsigned k = s[x4 + 3];
                row[x3] = (BYTE)((k * s[x4 + 2]) / 255);
                row[x3 + 1] = (BYTE)((k * s[x4 + 1]) / 255);
                row[x3 + 2] = (BYTE)((k * s[x4]) / 255);
            }
        } else {
            iter.WriteRow(sample[0], (long)stride);
        }
        iter.PrevRow();
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool CRasterJPG::Encode(ImageFile* file)
{
    if (CheckBeforeEncode(file))
        return false;
    bool grey = header.biBitCount == 8 && IsGrayScale();
    if (!grey && header.biBitCount != 24) {
        SetError("JPEG can save only RGB or GreyScale images");
        return false;
    }

    JpegFileManager manager(file);
    if (!manager.pBuffer) {
        SetError(kNoMemory);
        return false;
    }
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = SetUpErrors(err, info.szErrorText);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &manager.dest;

    cinfo.image_width = GetWidth();
    cinfo.image_height = GetHeight();
    cinfo.input_components = grey ? 1 : 3;
    // Colour rows go to libjpeg as they stand, blue first.
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    DWORD options = info.dwCodecOption;
    if (options & JpegWriteGrey)
        jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
    if (options & JpegSmoothing)
        cinfo.smoothing_factor = (int)nSmoothing;
    jpeg_set_quality(&cinfo, info.nQuality, (options & JpegBaseline) ? TRUE : FALSE);
    cinfo.density_unit = 1;
    cinfo.X_density = (UINT16)info.nXDpi;
    cinfo.Y_density = (UINT16)info.nYDpi;

    jpeg_start_compress(&cinfo, TRUE);
    CRasterIterator iter(this);
    iter.ToTopRow();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = iter.CurrentRow();
        iter.PrevRow();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
