// rasterjas.cpp - CRasterJAS: format detection, JPEG-2000 through OpenJPEG over the image file,
// and the move between components of samples and the image's pixels.
#include "rasterjas.h"
#include "rasterjasfmt.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kNoInit[]        = "cannot initialize jasper";
static const char kNoInput[]       = "error: cannot open standard input";
static const char kNoOutput[]      = "error: cannot open standard output";
static const char kTooMany[]       = "error: too much components";
static const char kNoConversion[]  = "cannot convert to sRGB";
static const char kNoRaster[]      = "Can't allocate memory";
static const char kWrongFrame[]    = "wrong frame!";
static const char kOnlyRgbOrGrey[] = "JasPer can save only RGB or GrayScale images";
static const char kNoImageCreate[] = "error : jas_image_create";
static const char kPgxGreyOnly[]   = "PGX can save only GrayScale images";

namespace {

// The image file as an OpenJPEG stream: positions count from where the file stood when the
// stream was made; closing the stream leaves the file to its owner.
struct JasFile
{
    ImageFile* pFile;
    long       nStart;
};

OPJ_SIZE_T JasFileRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    size_t n = ((JasFile*)user)->pFile->Read(buffer, 1, count);
    return n ? n : (OPJ_SIZE_T)-1;
}

OPJ_SIZE_T JasFileWrite(void* buffer, OPJ_SIZE_T count, void* user)
{
    size_t n = ((JasFile*)user)->pFile->Write(buffer, 1, count);
    return n == count ? n : (OPJ_SIZE_T)-1;
}

OPJ_OFF_T JasFileSkip(OPJ_OFF_T count, void* user)
{
    return ((JasFile*)user)->pFile->Seek((long)count, 1) ? count : -1;
}

OPJ_BOOL JasFileSeek(OPJ_OFF_T offset, void* user)
{
    JasFile* f = (JasFile*)user;
    return f->pFile->Seek(f->nStart + (long)offset, 0) ? OPJ_TRUE : OPJ_FALSE;
}

void JasFileClose(void*)
{
}

opj_stream_t* AttachFile(JasFile* holder, bool input)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream)
        return NULL;
    holder->nStart = holder->pFile->Tell();
    opj_stream_set_user_data(stream, holder, JasFileClose);
    if (input) {
        long size = holder->pFile->Size();
        opj_stream_set_user_data_length(stream, size > holder->nStart ? (OPJ_UINT64)(size - holder->nStart) : 0);
        opj_stream_set_read_function(stream, JasFileRead);
    } else {
        opj_stream_set_write_function(stream, JasFileWrite);
    }
    opj_stream_set_skip_function(stream, JasFileSkip);
    opj_stream_set_seek_function(stream, JasFileSeek);
    return stream;
}

// OpenJPEG's messages stay inside the codec: its failures show as the codec's own texts.
void Quiet(const char*, void*)
{
}

// The codec, stream and image of one OpenJPEG call, released whatever happens.
struct OpenJpegCall
{
    opj_codec_t*  pCodec = NULL;
    opj_stream_t* pStream = NULL;
    opj_image_t*  pImage = NULL;
    JasFile       file;

    OpenJpegCall(ImageFile* f, opj_codec_t* codec) : pCodec(codec) { file.pFile = f; file.nStart = 0; }
    ~OpenJpegCall()
    {
        if (pStream)
            opj_stream_destroy(pStream);
        if (pCodec)
            opj_destroy_codec(pCodec);
        if (pImage)
            opj_image_destroy(pImage);
    }
    void Silence()
    {
        opj_set_info_handler(pCodec, Quiet, NULL);
        opj_set_warning_handler(pCodec, Quiet, NULL);
        opj_set_error_handler(pCodec, Quiet, NULL);
    }
};

struct ImageOwner
{
    opj_image_t* pImage = NULL;
    ~ImageOwner() { if (pImage) opj_image_destroy(pImage); }
    void Replace(opj_image_t* image) { if (pImage) opj_image_destroy(pImage); pImage = image; }
};

DWORD SniffFormat(ImageFile* file)
{
    static const BYTE kJp2[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    BYTE head[12];
    long pos = file->Tell();
    size_t n = file->Read(head, 1, sizeof(head));
    file->Seek(pos, 0);
    if (n == 12 && memcmp(head, kJp2, 12) == 0)
        return ImageTypeJp2;
    if (n >= 4 && head[0] == 0xFF && head[1] == 0x4F && head[2] == 0xFF && head[3] == 0x51)
        return ImageTypeJpc;
    if (n >= 4 && head[0] == 0x59 && head[1] == 0xA6 && head[2] == 0x6A && head[3] == 0x95)
        return ImageTypeRas;
    if (n >= 3 && head[0] == 'P' && head[1] == 'G')
        return ImageTypePgx;
    if (n >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6')
        return ImageTypePnm;
    return ImageTypeUnknown;
}

// Samples (of 4 bytes) of all components together; a damaged header can ask for far more than
// any image the library can hold.
const unsigned long long kMaxSamples = 0x10000000ULL;

DWORD Be(const BYTE* p, int bytes)
{
    DWORD v = 0;
    for (int i = 0; i < bytes; i++)
        v = (v << 8) | p[i];
    return v;
}

// The image and tile sizes of a code stream's size marker, checked before OpenJPEG reads them:
// it allocates its tile table from them at once, and a damaged size asks for terabytes. In a JP2
// file the code stream is the contents of the first top-level 'jp2c' box.
bool HeaderSizeAllowed(ImageFile* file, DWORD format)
{
    long start = file->Tell();
    long at = start;
    BYTE box[16];
    if (format == ImageTypeJp2) {
        for (;;) {
            if (!file->Seek(at, 0) || file->Read(box, 1, 8) != 8)
                return false;
            unsigned long long length = Be(box, 4);
            long header = 8;
            if (length == 1) {
                if (file->Read(box + 8, 1, 8) != 8)
                    return false;
                length = ((unsigned long long)Be(box + 8, 4) << 32) | Be(box + 12, 4);
                header = 16;
            }
            if (memcmp(box + 4, "jp2c", 4) == 0) {
                at += header;
                break;
            }
            if (length < (unsigned long long)header || length > 0x7FFFFFFFULL - at)
                return false;
            at += (long)length;
        }
    }
    // SOC, then SIZ: length, capabilities, image size and origin, tile size and origin, components.
    BYTE siz[42];
    bool read = file->Seek(at, 0) && file->Read(siz, 1, sizeof(siz)) == sizeof(siz);
    file->Seek(start, 0);
    if (!read || Be(siz, 2) != 0xFF4F || Be(siz + 2, 2) != 0xFF51)
        return false;
    unsigned long long width = Be(siz + 8, 4), height = Be(siz + 12, 4);
    unsigned long long x0 = Be(siz + 16, 4), y0 = Be(siz + 20, 4);
    unsigned long long tileWidth = Be(siz + 24, 4), tileHeight = Be(siz + 28, 4);
    unsigned long long tileX0 = Be(siz + 32, 4), tileY0 = Be(siz + 36, 4);
    unsigned long long components = Be(siz + 40, 2);
    if (width <= x0 || height <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0)
        return false;
    // Tiles are numbered in 16 bits.
    unsigned long long tiles = ((width - tileX0 + tileWidth - 1) / tileWidth) * ((height - tileY0 + tileHeight - 1) / tileHeight);
    return tiles <= 65535 && (width - x0) * (height - y0) <= kMaxSamples / (components ? components : 1);
}

opj_image_t* DecodeJpeg2000(ImageFile* file, DWORD format)
{
    if (!HeaderSizeAllowed(file, format))
        throw kJasNoImage;
    OpenJpegCall call(file, opj_create_decompress(format == ImageTypeJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!call.pCodec)
        throw kNoInit;
    call.Silence();
    call.pStream = AttachFile(&call.file, true);
    if (!call.pStream)
        throw kNoInput;
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(call.pCodec, &params) || !opj_read_header(call.pStream, call.pCodec, &call.pImage) ||
        !opj_decode(call.pCodec, call.pStream, call.pImage) || !opj_end_decompress(call.pCodec, call.pStream))
        throw kJasNoImage;
    opj_image_t* image = call.pImage;
    call.pImage = NULL;
    return image;
}

// Every component of a usable image has samples, a size and a precision of 1 to 31 bits.
bool Usable(const opj_image_t* image)
{
    if (!image->comps)
        return false;
    for (OPJ_UINT32 i = 0; i < image->numcomps; i++) {
        const opj_image_comp_t& c = image->comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31 || c.dx == 0 || c.dy == 0)
            return false;
    }
    return true;
}

// A sample brought to the range of the given bits: signed samples are moved up by half their
// range, other precisions scaled rather than cut to their low bits.
int ScaleSample(OPJ_INT32 value, const opj_image_comp_t& c, int bits)
{
    long long v = value;
    if (c.sgnd)
        v += 1LL << (c.prec - 1);
    long long max = (1LL << c.prec) - 1;
    if (v < 0)
        v = 0;
    if (v > max)
        v = max;
    if ((int)c.prec == bits)
        return (int)v;
    long long outMax = (1LL << bits) - 1;
    return (int)((v * outMax + max / 2) / max);
}

// The image with every component at the full image size (sub-sampled ones repeated), 8 bits
// unsigned; a YCbCr image becomes red, green, blue. Grey stays one component. Embedded colour
// profiles are not applied.
opj_image_t* ConvertToSrgb(const opj_image_t* image)
{
    const opj_image_comp_t* in = image->comps;
    DWORD width = image->x1 > image->x0 ? image->x1 - image->x0 : in[0].w * in[0].dx;
    DWORD height = image->y1 > image->y0 ? image->y1 - image->y0 : in[0].h * in[0].dy;
    int count = (int)image->numcomps;
    if ((unsigned long long)width * height * count > kMaxSamples)
        return NULL;
    OPJ_COLOR_SPACE space = image->color_space == OPJ_CLRSPC_SYCC && count >= 3 ? OPJ_CLRSPC_SRGB : image->color_space;
    opj_image_t* out = CreateJasImage(count, width, height, 8, false, space);
    if (!out)
        return NULL;
    for (int i = 0; i < count; i++) {
        const opj_image_comp_t& c = in[i];
        OPJ_INT32* dest = out->comps[i].data;
        for (DWORD y = 0; y < height; y++) {
            DWORD sy = y / c.dy < c.h ? y / c.dy : c.h - 1;
            for (DWORD x = 0; x < width; x++) {
                DWORD sx = x / c.dx < c.w ? x / c.dx : c.w - 1;
                dest[(size_t)y * width + x] = ScaleSample(c.data[(size_t)sy * c.w + sx], c, 8);
            }
        }
    }
    if (image->color_space == OPJ_CLRSPC_SYCC && count >= 3) {
        OPJ_INT32* r = out->comps[0].data;
        OPJ_INT32* g = out->comps[1].data;
        OPJ_INT32* b = out->comps[2].data;
        for (size_t i = 0, n = (size_t)width * height; i < n; i++) {
            double luma = r[i], cb = g[i] - 128.0, cr = b[i] - 128.0;
            double rgb[3] = {luma + 1.402 * cr, luma - 0.344136 * cb - 0.714136 * cr, luma + 1.772 * cb};
            OPJ_INT32* dest[3] = {r + i, g + i, b + i};
            for (int k = 0; k < 3; k++)
                *dest[k] = rgb[k] < 0 ? 0 : rgb[k] > 255 ? 255 : (OPJ_INT32)(rgb[k] + 0.5);
        }
    }
    return out;
}

void EncodeJpeg2000(ImageFile* file, opj_image_t* image, DWORD type, BYTE quality)
{
    OpenJpegCall call(file, opj_create_compress(type == ImageTypeJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!call.pCodec)
        throw kNoInit;
    call.Silence();

    // The quality is a rate, the part of the raw size to keep (quality 50: half); OpenJPEG takes
    // its inverse. A rate of 1 or more keeps every bit.
    char option[32];
    snprintf(option, sizeof(option), "rate=%.3f", quality / 100.0);
    double rate = atof(option + 5);
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.cp_disto_alloc = 1;
    params.tcp_rates[0] = rate >= 1 ? 0.0f : (float)(1.0 / (rate < 0.001 ? 0.001 : rate));
    params.tcp_mct = image->numcomps == 3 ? 1 : 0;
    // Small images allow fewer resolution levels than the default.
    DWORD side = image->comps[0].w < image->comps[0].h ? image->comps[0].w : image->comps[0].h;
    int levels = 1;
    while (levels < params.numresolution && (1UL << levels) <= side)
        levels++;
    params.numresolution = levels;

    if (!opj_setup_encoder(call.pCodec, &params, image))
        throw kJasCannotEncode;
    call.pStream = AttachFile(&call.file, false);
    if (!call.pStream)
        throw kNoOutput;
    if (!opj_start_compress(call.pCodec, image, call.pStream) || !opj_encode(call.pCodec, call.pStream) ||
        !opj_end_compress(call.pCodec, call.pStream))
        throw kJasCannotEncode;
}

} // namespace

bool CRasterJAS::Decode(ImageFile* file, DWORD type)
{
    if (!file)
        return false;
    ImageOwner image;
    try {
        // The format is the file's own whatever the type asked for; a probe keeps the type found.
        DWORD format = SniffFormat(file);
        switch (format) {
        case ImageTypeJp2:
        case ImageTypeJpc: image.pImage = DecodeJpeg2000(file, format); break;
        case ImageTypePgx: image.pImage = ReadPgx(file); break;
        case ImageTypePnm: {
            PnmHeader head = ReadPnmHeader(file);
            if (head.BytesArePixels()) {
                ReadPnmPixels(file, head, type == ImageTypeUnknown ? format : type);
                return true;
            }
            image.pImage = ReadPnm(file, head);
            break;
        }
        case ImageTypeRas: image.pImage = ReadRas(file); break;
        default: throw kJasNoImage;
        }
        if (type == ImageTypeUnknown)
            type = format;
        if (image.pImage->numcomps > 64)
            throw kTooMany;
        if (image.pImage->numcomps == 0 || !Usable(image.pImage))
            throw kJasNoImage;

        OPJ_UINT32 depth = image.pImage->comps[0].prec;
        if (depth != 1 && depth != 4 && depth != 8) {
            opj_image_t* converted = ConvertToSrgb(image.pImage);
            if (!converted)
                throw kNoConversion;
            image.Replace(converted);
        }

        const opj_image_comp_t* comps = image.pImage->comps;
        DWORD width = comps[0].w, height = comps[0].h;
        if (image.pImage->numcomps == 3 && comps[1].w == width && comps[2].w == width && comps[1].h == height &&
            comps[2].h == height && comps[1].prec == comps[0].prec && comps[2].prec == comps[0].prec) {
            if (!Create(width, height, 24, type))
                throw kNoRaster;
            for (DWORD y = 0; y < height; y++) {
                BYTE* row = GetBits(height - 1 - y);
                size_t at = (size_t)y * width;
                for (DWORD x = 0; x < width; x++, at++) {
                    row[3 * x + 2] = (BYTE)ScaleSample(comps[0].data[at], comps[0], 8);
                    row[3 * x + 1] = (BYTE)ScaleSample(comps[1].data[at], comps[1], 8);
                    row[3 * x + 0] = (BYTE)ScaleSample(comps[2].data[at], comps[2], 8);
                }
            }
        } else {
            info.nFrameCount = (LONG)image.pImage->numcomps;
            if (info.nFrame < 0 || info.nFrame >= info.nFrameCount)
                throw kWrongFrame;
            const opj_image_comp_t& grey = comps[info.nFrame];
            int bits = grey.prec == 1 ? 1 : grey.prec <= 4 ? 4 : 8;
            if (!Create(grey.w, grey.h, (DWORD)bits, type))
                throw kNoRaster;
            SetGrayPalette();
            for (DWORD y = 0; y < grey.h; y++) {
                size_t at = (size_t)y * grey.w;
                for (DWORD x = 0; x < grey.w; x++, at++)
                    SetPixelIndex((long)x, (long)(grey.h - 1 - y), (BYTE)ScaleSample(grey.data[at], grey, bits));
            }
        }
    } catch (const char* text) {
        SetError(text);
        return false;
    }
    return true;
}

// Binary grey or colour samples of maximum 255 are the pixels themselves: they go straight into
// the rows (colour turned to blue, green, red on the way), as the way through components would
// put them, without a 32-bit sample for each byte.
void CRasterJAS::ReadPnmPixels(ImageFile* file, const PnmHeader& head, DWORD type)
{
    bool colour = head.Components() == 3;
    if (!colour) {
        info.nFrameCount = 1;
        if (info.nFrame != 0)
            throw kWrongFrame;
    }
    if (!Create(head.dwWidth, head.dwHeight, colour ? 24 : 8, type))
        throw kNoRaster;
    if (!colour)
        SetGrayPalette();
    size_t rowBytes = (size_t)head.dwWidth * (colour ? 3 : 1);
    BYTE chunk[48 * 32];   // colour samples pass through it, read in order and put in the row swapped
    for (DWORD y = 0; y < head.dwHeight; y++) {
        BYTE* row = GetBits(head.dwHeight - 1 - y);
        if (!colour) {
            if (file->Read(row, 1, rowBytes) != rowBytes)
                throw kJasNoImage;
            continue;
        }
        for (size_t at = 0; at < rowBytes;) {
            size_t count = rowBytes - at < sizeof(chunk) ? rowBytes - at : sizeof(chunk);
            if (file->Read(chunk, 1, count) != count)
                throw kJasNoImage;
            CopyRedBlueSwapped(row + at, chunk, count / 3);
            at += count;
        }
    }
}

// The other way: 8-bit grey and colour rows are the samples of a binary PNM file of maximum 255,
// written as the way through components would write them.
void CRasterJAS::WritePnmPixels(ImageFile* file)
{
    bool colour = header.biClrUsed == 0;
    DWORD width = GetWidth(), height = GetHeight();
    WritePnmHeader(file, colour ? 3 : 1, width, height, 255);
    size_t rowBytes = (size_t)width * (colour ? 3 : 1);
    BYTE chunk[48 * 32];
    for (DWORD y = 0; y < height; y++) {
        const BYTE* row = GetBits(height - 1 - y);
        if (!colour) {
            WriteExactly(file, row, rowBytes);
            continue;
        }
        for (size_t at = 0; at < rowBytes;) {
            size_t count = rowBytes - at < sizeof(chunk) ? rowBytes - at : sizeof(chunk);
            CopyRedBlueSwapped(chunk, row + at, count / 3);
            WriteExactly(file, chunk, count);
            at += count;
        }
    }
}

bool CRasterJAS::Encode(ImageFile* file, DWORD type)
{
    if (CheckBeforeEncode(file))
        return false;
    bool palette = header.biClrUsed != 0;
    if (palette && !IsGrayScale()) {
        SetError(kOnlyRgbOrGrey);
        return false;
    }
    if (type == ImageTypePnm && (!palette || GetBpp() == 8)) {
        try {
            WritePnmPixels(file);
            if (!file->AllWritten())
                throw kJasCannotEncode;
        } catch (const char* text) {
            SetError(text);
            return false;
        }
        return true;
    }
    ImageOwner image;
    try {
        DWORD width = GetWidth(), height = GetHeight();
        image.pImage = CreateJasImage(palette ? 1 : 3, width, height, 8, false,
                                      palette ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
        if (!image.pImage)
            throw kNoImageCreate;
        opj_image_comp_t* comps = image.pImage->comps;
        for (DWORD y = 0; y < height; y++) {
            const BYTE* row = GetBits(y);
            size_t at = (size_t)(height - 1 - y) * width;
            for (DWORD x = 0; x < width; x++, at++) {
                if (palette) {
                    comps[0].data[at] = GetPixelIndex((long)x, (long)y);
                } else {
                    comps[0].data[at] = row[3 * x + 2];
                    comps[1].data[at] = row[3 * x + 1];
                    comps[2].data[at] = row[3 * x + 0];
                }
            }
        }
        switch (type) {
        case ImageTypeJp2:
        case ImageTypeJpc: EncodeJpeg2000(file, image.pImage, type, info.nQuality); break;
        case ImageTypePgx:
            if (!palette)
                throw kPgxGreyOnly;
            WritePgx(file, image.pImage);
            break;
        case ImageTypePnm: WritePnm(file, image.pImage); break;
        case ImageTypeRas: WriteRas(file, image.pImage); break;
        default: throw kJasCannotEncode;
        }
        if (!file->AllWritten())
            throw kJasCannotEncode;
    } catch (const char* text) {
        SetError(text);
        return false;
    }
    return true;
}
