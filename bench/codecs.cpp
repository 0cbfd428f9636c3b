// The codecs and the interpolating transforms side by side with what they stand on: each codec's
// decode and encode of a 1024 x 1024 true-colour picture against its library called directly
// with the same settings (gdk-pixbuf's loaders and writers for BMP, ICO, TGA and PNM, netpbm's
// writer for PNM), and free rotation and area resampling against a plain loop giving the same
// pixels (resampling on 4000 x 3000 and 5800 x 4350 pictures). Compare the pairs of
// one run: ratio = the library's time over the reference's. GIF has its pairs in image.cpp
// (decode) and gifencode.cpp (encode).
#include <benchmark/benchmark.h>
#include "raster.h"
#include "imagememoryfile.h"
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
extern "C" {
#include <netpbm/ppm.h>
}
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#define _BASETSD_H_    // <windows.h> has declared INT32
#include <jpeglib.h>

namespace {

typedef std::vector<BYTE> Bytes;
// Width and height of the shared picture. A row takes 1024 x 3 = 3072 bytes, already a multiple of
// 4, so its rows carry no padding.
const int kSide = 1024;

// Smooth areas with some noise, what photographs and screenshots hold between them: channels
// rising by one every xStep columns, yStep rows and dStep steps along the diagonal.
void FillSmooth(CRaster& image, int width, int height, int xStep, int yStep, int dStep)
{
    image.Create(width, height, 24, 0);
    // The fixed seed makes the noise repeat from run to run, so timings of different runs are
    // taken on identical pixels.
    unsigned seed = 1;
    for (int y = 0; y < height; y++) {
        BYTE* p = image.info.pBits + (size_t)y * image.info.dwRowBytes;
        for (int x = 0; x < width; x++, p += 3) {
            // A linear congruential step that relies on unsigned wraparound. The noise comes from
            // bits 16 to 18, giving 0 to 7, because the lowest bits of such a generator repeat
            // after very few steps.
            seed = seed * 1103515245 + 12345;
            int noise = (seed >> 16) & 7;
            // The cast keeps the low byte, so a channel wraps instead of saturating: at x = 1023
            // with xStep 4 and noise 7 the sum is 255 + 7 = 262, stored as 6. Bytes are in the
            // order blue, green, red.
            p[0] = (BYTE)(x / xStep + noise);
            p[1] = (BYTE)(y / yStep + noise);
            p[2] = (BYTE)((x + y) / dStep + noise);
        }
    }
}

const CRaster& Picture()
{
    // Filled on the first call and shared by the benchmarks from then on. Callers that need to
    // change settings copy it first, as a change here would reach the benchmarks that run later.
    static CRaster image;
    if (!image.IsValid())
        FillSmooth(image, kSide, kSide, 4, 4, 8);
    return image;
}

// Gives the file our own encoder writes for the picture, which then serves as input for both
// decoders of a pair, so the two read identical bytes.
Bytes Encoded(DWORD type, DWORD option = 0)
{
    // The option and quality are set on a copy, which leaves the shared picture as it was.
    CRaster image(Picture());
    image.info.dwCodecOption = option;
    // The same quality the libjpeg reference passes to jpeg_set_quality; change both together or
    // the pair stops being comparable.
    image.info.nQuality = 75;
    BYTE* buffer = nullptr;
    long size = 0;
    image.Encode(buffer, size, type);
    Bytes out(buffer, buffer + size);
    // Encode hands over a malloc block that the caller has to release; the bytes have been copied
    // into the vector by now.
    free(buffer);
    return out;
}

void DecodeOwn(benchmark::State& state, const Bytes& file, DWORD type)
{
    for (auto _ : state) {
        // A new raster each round, so the time includes allocating the picture and releasing it.
        // The reference decoders do the same through Block.
        CRaster image;
        bool ok = image.Decode((BYTE*)file.data(), (DWORD)file.size(), type);
        if (!ok) {
            state.SkipWithError("the codec refused the file");
            // After SkipWithError the loop has to be left by hand; the library does not end the
            // round itself.
            break;
        }
        benchmark::DoNotOptimize(image.pDib);
    }
}

void EncodeOwn(benchmark::State& state, DWORD type, DWORD option = 0)
{
    // The copy and the settings stay outside the timed loop, so a round is one Encode and the
    // release of its buffer.
    CRaster image(Picture());
    image.info.dwCodecOption = option;
    image.info.nQuality = 75;
    for (auto _ : state) {
        BYTE* buffer = nullptr;
        long size = 0;
        bool ok = image.Encode(buffer, size, type);
        benchmark::DoNotOptimize(ok);
        free(buffer);
    }
}

// Rows of the reference decoders go into a block of the picture's layout, allocated per round
// as the codec's is, bottom-up with 4-byte rows.
struct Block
{
    // Owned by the block and released in the destructor, so a Block must not be copied: two copies
    // would free the same memory.
    BYTE* p;
    size_t stride;
    // Rounds the row up to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16, a width
    // of 1024 needs 3072 and keeps it.
    explicit Block(int width, int height) : stride(((size_t)width * 3 + 3) & ~(size_t)3)
    {
        // Set in the body and not in the initialiser list, because p is declared before stride and
        // would be computed from a stride not yet set. The rows start 40 bytes into the block.
        p = (BYTE*)calloc(1, stride * height + 40);
    }
    ~Block() { free(p); }
    // Takes a row number counted from the top and finds its place in bottom-up storage: with
    // height 1024, top row 0 is the last row in memory and row 1023 the first.
    BYTE* Row(int top, int height) { return p + 40 + (size_t)(height - 1 - top) * stride; }
};

// ---- PNG ---------------------------------------------------------------------------------------

struct PngSource { const Bytes* file; size_t at; };
// libpng's read callback: copies the next n bytes of the file and moves the position. The
// PngSource is reached through the io pointer and has to outlive the png_struct.
void PngRead(png_structp png, png_bytep data, png_size_t n)
{
    PngSource* s = (PngSource*)png_get_io_ptr(png);
    memcpy(data, s->file->data() + s->at, n);
    s->at += n;
}
void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = (Bytes*)png_get_io_ptr(png);
    // Appends to a vector that starts empty, so its regrowth is part of the reference's encoding
    // time.
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered, so there is nothing to flush. It still has to be given: with a null pointer
// libpng falls back to its stdio flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) {}

void PngDecodeZelk(benchmark::State& state)
{
    // Static, because the benchmark library may call this function several times while it settles
    // the number of iterations; the file is encoded once, ahead of the timed loop.
    static const Bytes file = Encoded(ImageTypePng);
    DecodeOwn(state, file, ImageTypePng);
}

void PngDecodeLibpng(benchmark::State& state)
{
    static const Bytes file = Encoded(ImageTypePng);
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngSource source{&file, 0};
        png_set_read_fn(png, &source, PngRead);
        png_read_info(png, info);
        // Has to come before the first row is read. libpng then delivers blue, green, red, the
        // order of the picture's rows, without a second pass over the pixels.
        png_set_bgr(png);
        int width = (int)png_get_image_width(png, info), height = (int)png_get_image_height(png, info);
        Block block(width, height);
        // libpng gives the top row first and Row turns that into the bottom-up place, so no flip
        // is needed afterwards.
        for (int y = 0; y < height; y++)
            png_read_row(png, block.Row(y, height), nullptr);
        // Reads on to the end of the file, so the chunks behind the pixels are part of the
        // measured work.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(block.p);
    }
}

void PngEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypePng); }

void PngEncodeLibpng(benchmark::State& state)
{
    const CRaster& image = Picture();
    for (auto _ : state) {
        Bytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, PngWrite, PngFlush);
        // Compression level and row filters are not set anywhere here, so the reference runs with
        // libpng's defaults.
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Tells libpng that the rows hold blue first; it must be set before the first row is
        // written, and the file itself still gets red, green, blue.
        png_set_bgr(png);
        // PNG wants the top row first, which is the last one in memory, so the loop runs from row
        // 1023 down to 0.
        for (int y = kSide - 1; y >= 0; y--)
            png_write_row(png, image.info.pBits + (size_t)y * image.info.dwRowBytes);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(out.data());
    }
}

// ---- JPEG --------------------------------------------------------------------------------------

void JpegDecodeZelk(benchmark::State& state)
{
    static const Bytes file = Encoded(ImageTypeJpg);
    DecodeOwn(state, file, ImageTypeJpg);
}

void JpegDecodeLibjpeg(benchmark::State& state)
{
    static const Bytes file = Encoded(ImageTypeJpg);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The error manager goes in before jpeg_create_decompress, which may already report
        // through it.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
        jpeg_read_header(&cinfo, TRUE);
        // Must stand between jpeg_read_header, which sets the default output colour space, and
        // jpeg_start_decompress, which fixes it. JCS_EXT_BGR is a libjpeg-turbo extension that
        // saves a separate exchange of red and blue.
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        // The output size is valid once jpeg_start_decompress has run, so the block cannot be made
        // earlier.
        int height = (int)cinfo.output_height;
        Block block((int)cinfo.output_width, height);
        // jpeg_read_scanlines advances output_scanline itself; the row pointer is worked out anew
        // from it each time.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = block.Row((int)cinfo.output_scanline, height);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(block.p);
    }
}

void JpegEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypeJpg); }

void JpegEncodeLibjpeg(benchmark::State& state)
{
    const CRaster& image = Picture();
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        // A null buffer makes jpeg_mem_dest allocate one and enlarge it as needed. Destroying the
        // compressor does not release it, hence the free at the end of the round.
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = kSide;
        cinfo.image_height = kSide;
        cinfo.input_components = 3;
        // jpeg_set_defaults derives the file's colour space from this field, so it has to be set
        // first; jpeg_set_quality in turn must follow the defaults, which would overwrite it.
        cinfo.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 75, FALSE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // next_scanline counts from the top while the picture is stored bottom-up: scanline 0
            // is row 1023 in memory.
            JSAMPROW row = image.info.pBits + (size_t)(kSide - 1 - cinfo.next_scanline) * image.info.dwRowBytes;
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        free(buffer);
    }
}

// ---- TIFF: 8-bit RGB in LZW strips with the horizontal predictor --------------------------------

struct TiffMemory { Bytes* file; toff_t at; };
tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t n)
{
    TiffMemory* m = (TiffMemory*)h;
    // Cuts the request to what is left: with 100 bytes, position 90 and n = 20 it reads 10. The
    // inner min keeps the unsigned subtraction from wrapping when a seek went past the end, which
    // then reads 0.
    n = std::min<tmsize_t>(n, (tmsize_t)(m->file->size() - std::min<toff_t>(m->at, m->file->size())));
    memcpy(buffer, m->file->data() + m->at, (size_t)n);
    m->at += n;
    return n;
}
tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t n)
{
    TiffMemory* m = (TiffMemory*)h;
    // Grows the file only when the write reaches past its end, as libtiff also seeks back and
    // overwrites offsets it wrote earlier.
    if (m->at + n > m->file->size())
        m->file->resize(m->at + n);
    memcpy(m->file->data() + m->at, buffer, (size_t)n);
    m->at += n;
    return n;
}
toff_t TiffSeek(thandle_t h, toff_t offset, int whence)
{
    TiffMemory* m = (TiffMemory*)h;
    // Any whence besides SEEK_SET and SEEK_CUR counts from the end. The offset is unsigned, but a
    // negative one still works since the addition wraps round to the right position.
    m->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->at + offset : m->file->size() + offset;
    return m->at;
}
// The bytes belong to the benchmark, so closing the TIFF leaves them alone and they can be used
// afterwards.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return ((TiffMemory*)h)->file->size(); }
// Returning 0 says the file cannot be mapped, which makes libtiff fetch its data through TiffRead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

// Binds the callbacks to the memory file. The TiffMemory and its vector have to live until
// TIFFClose, which still writes through them; "bench" is just the name used in messages.
TIFF* TiffOpen(TiffMemory& memory, const char* mode)
{
    return TIFFClientOpen("bench", mode, (thandle_t)&memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                          TiffMap, TiffUnmap);
}

void TiffDecodeZelk(benchmark::State& state)
{
    static const Bytes file = Encoded(ImageTypeTif, COMPRESSION_LZW);
    DecodeOwn(state, file, ImageTypeTif);
}

// libtiff's strip reading into the rows, red and blue exchanged: the work the decoder has to do.
void TiffDecodeLibtiff(benchmark::State& state)
{
    static Bytes file = Encoded(ImageTypeTif, COMPRESSION_LZW);
    for (auto _ : state) {
        TiffMemory memory{&file, 0};
        TIFF* tif = TiffOpen(memory, "r");
        uint32_t width = 0, height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        Block block((int)width, (int)height);
        for (uint32_t y = 0; y < height; y++) {
            BYTE* row = block.Row((int)y, (int)height);
            // Scanlines of a compressed strip have to be read in order, which the ascending loop
            // does. libtiff undoes both the LZW coding and the predictor here, leaving red, green,
            // blue in the row.
            TIFFReadScanline(tif, row, y, 0);
            for (uint32_t x = 0; x < width; x++)
                std::swap(row[3 * x], row[3 * x + 2]);
        }
        TIFFClose(tif);
        benchmark::DoNotOptimize(block.p);
    }
}

void TiffEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypeTif, COMPRESSION_LZW); }

void TiffEncodeLibtiff(benchmark::State& state)
{
    const CRaster& image = Picture();
    // One scratch row, made outside the timed loop. Rows are reordered to red, green, blue in it,
    // so the shared picture is never handed to libtiff.
    std::vector<BYTE> line(image.info.dwRowBytes);
    for (auto _ : state) {
        Bytes file;
        TiffMemory memory{&file, 0};
        TIFF* tif = TiffOpen(memory, "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)kSide);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)kSide);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // libtiff works out its default rows per strip from the size of a scanline, so the width,
        // samples, bits and planar layout have to be set above.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0xFFFFFFFF));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // The predictor tag belongs to the LZW codec and is known to libtiff only once the
        // compression has been set.
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        for (int y = 0; y < kSide; y++) {
            const BYTE* row = image.info.pBits + (size_t)(kSide - 1 - y) * image.info.dwRowBytes;
            for (int x = 0; x < kSide; x++) {
                line[3 * x] = row[3 * x + 2];
                line[3 * x + 1] = row[3 * x + 1];
                line[3 * x + 2] = row[3 * x];
            }
            TIFFWriteScanline(tif, line.data(), (uint32_t)y, 0);
        }
        // Writes out the last strip and the directory; before this call the vector does not hold a
        // complete file.
        TIFFClose(tif);
        benchmark::DoNotOptimize(file.data());
    }
}

// ---- JPEG-2000: a JP2 file and a bare code stream at rate 0.75 (quality 75), one layer, six
// resolutions ------------------------------------------------------------------------------------

struct OpjMemory { Bytes* file; size_t at; };
OPJ_SIZE_T OpjRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    OpjMemory* m = (OpjMemory*)user;
    n = std::min<OPJ_SIZE_T>(n, m->file->size() - m->at);
    memcpy(buffer, m->file->data() + m->at, n);
    m->at += n;
    // OpenJPEG takes -1, not 0, as the end of the stream, so an empty read is turned into it.
    return n ? n : (OPJ_SIZE_T)-1;
}
OPJ_SIZE_T OpjWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
    OpjMemory* m = (OpjMemory*)user;
    // Enlarges the file if needed and otherwise overwrites in place. After a skip or seek past the
    // end, resize fills the gap with zeros.
    if (m->at + n > m->file->size())
        m->file->resize(m->at + n);
    memcpy(m->file->data() + m->at, buffer, n);
    m->at += n;
    return n;
}
OPJ_OFF_T OpjSkip(OPJ_OFF_T n, void* user)
{
    ((OpjMemory*)user)->at += (size_t)n;
    return n;
}
// Just moves the position, with no data touched. Writing a JP2 file needs it: the length of the
// code stream box is filled in after the code stream itself.
OPJ_BOOL OpjSeek(OPJ_OFF_T at, void* user)
{
    ((OpjMemory*)user)->at = (size_t)at;
    return OPJ_TRUE;
}

opj_stream_t* OpjStream(OpjMemory& memory, bool input)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    // The null argument is the function to free the user data: the OpjMemory stays with the caller
    // and must outlive the stream.
    opj_stream_set_user_data(stream, &memory, nullptr);
    if (input) {
        // The read callbacks do not reveal how long the file is, so the library is told here.
        opj_stream_set_user_data_length(stream, memory.file->size());
        opj_stream_set_read_function(stream, OpjRead);
    } else {
        opj_stream_set_write_function(stream, OpjWrite);
    }
    opj_stream_set_skip_function(stream, OpjSkip);
    opj_stream_set_seek_function(stream, OpjSeek);
    return stream;
}

// The codec's own file of each kind: a JP2 file, or its bare code stream.
Bytes& Jpeg2000File(DWORD type)
{
    // The first call encodes both kinds, whichever was asked for. The callers fetch their file
    // before the timed loop, so this is not measured.
    static Bytes jp2 = Encoded(ImageTypeJp2), jpc = Encoded(ImageTypeJpc);
    return type == ImageTypeJp2 ? jp2 : jpc;
}

// The same choice serves reading and writing, so the reference handles the same container as our
// codec does for that type.
OPJ_CODEC_FORMAT OpjFormat(DWORD type) { return type == ImageTypeJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K; }

void Jpeg2000DecodeOwn(benchmark::State& state, DWORD type) { DecodeOwn(state, Jpeg2000File(type), type); }

// OpenJPEG's decoding, its three components put into the rows as blue, green, red.
void Jpeg2000DecodeOpenjpeg(benchmark::State& state, DWORD type)
{
    Bytes& file = Jpeg2000File(type);
    for (auto _ : state) {
        OpjMemory memory{&file, 0};
        opj_stream_t* stream = OpjStream(memory, true);
        opj_codec_t* codec = opj_create_decompress(OpjFormat(type));
        opj_dparameters_t params;
        opj_set_default_decoder_parameters(&params);
        opj_setup_decoder(codec, &params);
        opj_image_t* image = nullptr;
        // Creates the image, which the caller then owns and releases with opj_image_destroy; the
        // sample values arrive with opj_decode.
        opj_read_header(stream, codec, &image);
        opj_decode(codec, stream, image);
        opj_end_decompress(codec, stream);
        // The size of the first component is used for all three, which holds because the picture
        // is encoded without subsampling.
        int width = (int)image->comps[0].w, height = (int)image->comps[0].h;
        Block block(width, height);
        for (int y = 0; y < height; y++) {
            BYTE* row = block.Row(y, height);
            // OpenJPEG keeps each component in its own plane of 32-bit values, top row first, so a
            // pixel is gathered from three arrays and narrowed to bytes.
            const OPJ_INT32 *r = image->comps[0].data + (size_t)y * width, *g = image->comps[1].data + (size_t)y * width,
                            *b = image->comps[2].data + (size_t)y * width;
            for (int x = 0; x < width; x++) {
                row[3 * x] = (BYTE)b[x];
                row[3 * x + 1] = (BYTE)g[x];
                row[3 * x + 2] = (BYTE)r[x];
            }
        }
        opj_image_destroy(image);
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
        benchmark::DoNotOptimize(block.p);
    }
}

void Jpeg2000EncodeOpenjpeg(benchmark::State& state, DWORD type)
{
    const CRaster& picture = Picture();
    for (auto _ : state) {
        // Zeroing the fields gives unsigned samples and an origin at 0; what is set below adds
        // full resolution for each component (dx and dy of 1) and 8 bits.
        opj_image_cmptparm_t parts[3] = {};
        for (opj_image_cmptparm_t& p : parts) {
            p.dx = p.dy = 1;
            p.w = p.h = kSide;
            p.prec = 8;
        }
        opj_image_t* image = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
        // opj_image_create sizes the components but leaves the extent of the image to the caller;
        // the encoder takes the picture's dimensions from it.
        image->x1 = image->y1 = kSide;
        for (int y = 0; y < kSide; y++) {
            const BYTE* row = picture.info.pBits + (size_t)(kSide - 1 - y) * picture.info.dwRowBytes;
            size_t at = (size_t)y * kSide;
            for (int x = 0; x < kSide; x++) {
                image->comps[0].data[at + x] = row[3 * x + 2];
                image->comps[1].data[at + x] = row[3 * x + 1];
                image->comps[2].data[at + x] = row[3 * x];
            }
        }
        opj_cparameters_t params;
        opj_set_default_encoder_parameters(&params);
        params.tcp_numlayers = 1;
        params.cp_disto_alloc = 1;
        // The rate is a compression ratio, not a fraction: 1 / 0.75 is about 1.33, so 3145728
        // bytes of pixels get a budget of about 2359296. It takes effect through cp_disto_alloc,
        // which selects allocation by rate.
        params.tcp_rates[0] = (float)(1 / 0.75);
        // Turns on the transform across the three colour components, which are coded after it
        // instead of as plain red, green and blue.
        params.tcp_mct = 1;
        Bytes file;
        OpjMemory memory{&file, 0};
        opj_codec_t* codec = opj_create_compress(OpjFormat(type));
        opj_setup_encoder(codec, &params, image);
        opj_stream_t* stream = OpjStream(memory, false);
        opj_start_compress(codec, image, stream);
        opj_encode(codec, stream);
        opj_end_compress(codec, stream);
        opj_stream_destroy(stream);
        opj_destroy_codec(codec);
        opj_image_destroy(image);
        benchmark::DoNotOptimize(file.data());
    }
}

// One plain function for each benchmark, since BENCHMARK takes a function of the state alone and
// uses its name in the results.
void Jp2DecodeZelk(benchmark::State& state) { Jpeg2000DecodeOwn(state, ImageTypeJp2); }
void Jp2DecodeOpenjpeg(benchmark::State& state) { Jpeg2000DecodeOpenjpeg(state, ImageTypeJp2); }
void Jp2EncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypeJp2); }
void Jp2EncodeOpenjpeg(benchmark::State& state) { Jpeg2000EncodeOpenjpeg(state, ImageTypeJp2); }
void JpcDecodeZelk(benchmark::State& state) { Jpeg2000DecodeOwn(state, ImageTypeJpc); }
void JpcDecodeOpenjpeg(benchmark::State& state) { Jpeg2000DecodeOpenjpeg(state, ImageTypeJpc); }
void JpcEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypeJpc); }
void JpcEncodeOpenjpeg(benchmark::State& state) { Jpeg2000EncodeOpenjpeg(state, ImageTypeJpc); }

// ---- BMP, ICO, TGA and PNM beside gdk-pixbuf's loaders and writers ------------------------------
// Each file is the codec's own 24-bit writing of the picture (icons: its 256 x 256 top-left
// corner, the largest an icon holds), read by gdk-pixbuf's loader for the format, no sniffing.
// gdk-pixbuf writes BMP and ICO only: PNM files are written beside netpbm's writer; TGA has no
// library writer to compare with.

const CRaster& IconPicture()
{
    static CRaster corner;
    if (!corner.IsValid()) {
        CRaster copy(Picture());
        // The corners are inclusive: 0 to 255 gives 256 columns and rows. Cropping is done on a
        // copy, as Picture returns a const reference.
        copy.Crop(0, 0, 255, 255, &corner);
    }
    return corner;
}

Bytes EncodedIcon()
{
    CRaster image(IconPicture());
    BYTE* buffer = nullptr;
    long size = 0;
    image.Encode(buffer, size, ImageTypeIco);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

const CRaster& PixbufPicture(DWORD type) { return type == ImageTypeIco ? IconPicture() : Picture(); }

const Bytes& PixbufFile(DWORD type)
{
    // Indexed by the image type, so a type above ImageTypeRas must not be passed. An empty entry
    // means the file has not been encoded yet; it is made on first use.
    static Bytes files[ImageTypeRas + 1];
    if (files[type].empty())
        files[type] = type == ImageTypeIco ? EncodedIcon() : Encoded(type);
    return files[type];
}

void PixbufDecode(benchmark::State& state, DWORD type, const char* loaderName)
{
    const Bytes& file = PixbufFile(type);
    for (auto _ : state) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(loaderName, nullptr);
        gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr);
        // Marks the end of the data, so the loader finishes decoding; the pixbuf is fetched after
        // this.
        gdk_pixbuf_loader_close(loader, nullptr);
        // The loader keeps ownership of the pixbuf, so releasing the loader below releases both.
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The width is checked against the source picture, 256 for icons and 1024 otherwise, so a
        // partial or wrong result is not timed as a decode.
        if (!pixbuf || gdk_pixbuf_get_width(pixbuf) != (int)PixbufPicture(type).GetWidth()) {
            state.SkipWithError("gdk-pixbuf refused the file");
            g_object_unref(loader);
            break;
        }
        benchmark::DoNotOptimize(gdk_pixbuf_read_pixels(pixbuf));
        g_object_unref(loader);
    }
}

void OwnDecode(benchmark::State& state, DWORD type) { DecodeOwn(state, PixbufFile(type), type); }

// The picture as a pixbuf: red, green, blue, top row first.
GdkPixbuf* PixbufOf(const CRaster& image)
{
    int width = (int)image.GetWidth(), height = (int)image.GetHeight();
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    // gdk-pixbuf picks its own row length, which may include padding, so it is asked for and not
    // computed from the width.
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; y++) {
        const BYTE* row = image.info.pBits + (size_t)(height - 1 - y) * image.info.dwRowBytes;
        guchar* out = pixels + (size_t)y * stride;
        for (int x = 0; x < width; x++) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return pixbuf;
}

void PixbufEncode(benchmark::State& state, const CRaster& image, const char* writerName)
{
    // Converted once, outside the loop, so the time covers the writer and not the reordering of
    // pixels.
    GdkPixbuf* pixbuf = PixbufOf(image);
    for (auto _ : state) {
        gchar* buffer = nullptr;
        gsize size = 0;
        // The first null ignores errors, the second ends the list of option names and values, so
        // the writer runs with its defaults.
        gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, writerName, nullptr, nullptr);
        benchmark::DoNotOptimize(buffer);
        g_free(buffer);
    }
    g_object_unref(pixbuf);
}

void IcoEncodeOwn(benchmark::State& state)
{
    // EncodeOwn cannot be used here as it takes the full 1024 x 1024 picture, and an icon holds at
    // most 256 x 256.
    CRaster image(IconPicture());
    for (auto _ : state) {
        BYTE* buffer = nullptr;
        long size = 0;
        bool ok = image.Encode(buffer, size, ImageTypeIco);
        benchmark::DoNotOptimize(ok);
        free(buffer);
    }
}

// netpbm's writer, from its own rows of the picture as gdk-pixbuf writes from a pixbuf.
void PnmEncodeNetpbm(benchmark::State& state)
{
    const CRaster& image = Picture();
    pixel** rows = ppm_allocarray(kSide, kSide);
    for (int y = 0; y < kSide; y++) {
        const BYTE* row = image.info.pBits + (size_t)(kSide - 1 - y) * image.info.dwRowBytes;
        for (int x = 0; x < kSide; x++)
            PPM_ASSIGN(rows[y][x], row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    for (auto _ : state) {
        char* buffer = nullptr;
        size_t size = 0;
        FILE* file = open_memstream(&buffer, &size);
        // Maximum value 255 gives one byte per sample, and the last 0 asks for the binary form and
        // not the text one.
        ppm_writeppm(file, rows, kSide, kSide, 255, 0);
        // buffer and size are brought up to date by closing the stream, so they are used only
        // after it; the memory then belongs to the caller.
        fclose(file);
        benchmark::DoNotOptimize(buffer);
        free(buffer);
    }
    ppm_freearray(rows, kSide);
}

void BmpDecodeZelk(benchmark::State& state) { OwnDecode(state, ImageTypeBmp); }
void BmpDecodeGdkPixbuf(benchmark::State& state) { PixbufDecode(state, ImageTypeBmp, "bmp"); }
void BmpEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypeBmp); }
void BmpEncodeGdkPixbuf(benchmark::State& state) { PixbufEncode(state, Picture(), "bmp"); }
void IcoDecodeZelk(benchmark::State& state) { OwnDecode(state, ImageTypeIco); }
void IcoDecodeGdkPixbuf(benchmark::State& state) { PixbufDecode(state, ImageTypeIco, "ico"); }
void IcoEncodeZelk(benchmark::State& state) { IcoEncodeOwn(state); }
void IcoEncodeGdkPixbuf(benchmark::State& state) { PixbufEncode(state, IconPicture(), "ico"); }
void TgaDecodeZelk(benchmark::State& state) { OwnDecode(state, ImageTypeTga); }
void TgaDecodeGdkPixbuf(benchmark::State& state) { PixbufDecode(state, ImageTypeTga, "tga"); }
void PnmDecodeZelk(benchmark::State& state) { OwnDecode(state, ImageTypePnm); }
void PnmDecodeGdkPixbuf(benchmark::State& state) { PixbufDecode(state, ImageTypePnm, "pnm"); }
void PnmEncodeZelk(benchmark::State& state) { EncodeOwn(state, ImageTypePnm); }

// ---- free rotation and area resampling -------------------------------------------------------

void RotateZelk(benchmark::State& state)
{
    // Rotate is not const, hence the cast. The result goes into a separate raster, and the source
    // must stay unchanged because other benchmarks use it.
    CRaster& src = const_cast<CRaster&>(Picture());
    for (auto _ : state) {
        CRaster turned;
        src.Rotate(30, &turned);
        benchmark::DoNotOptimize(turned.pDib);
    }
}

// Nearest-pixel rotation in 16.16 fixed point, outside pixels black: the plain loop.
void RotatePlainLoop(benchmark::State& state)
{
    const CRaster& src = Picture();
    // acos(0) is a right angle, so dividing by 90 converts degrees to radians. For -30 degrees c
    // is about 0.866 and s about -0.5.
    double a = -30 * acos(0.0) / 90, c = cos(a), s = sin(a);
    int width = kSide, height = kSide;
    // Size of the box around the turned picture, with 2 pixels to spare: 1024 x 0.866 + 1024 x 0.5
    // is about 1398.8, cut to 1398, giving 1400 each way.
    int w = (int)(width * fabs(c) + height * fabs(s)) + 2, h = (int)(width * fabs(s) + height * fabs(c)) + 2;
    // The smallest coordinates among the four turned corners, where the output's first column and
    // row lie. Here x0 is 0 and y0 is about -512, from the corner at width * s.
    long x0 = (long)floor(std::min({0.0, width * c, -height * s, width * c - height * s}));
    long y0 = (long)floor(std::min({0.0, width * s, height * c, width * s + height * c}));
    // The factors in 16.16 fixed point: 0.866 becomes 56756 and -0.5 becomes -32768.
    int fc = (int)lround(c * 65536), fs = (int)lround(s * 65536);
    size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    // Made once, outside the loop, so the plain loop is timed without an allocation, whereas
    // RotateZelk gets a new raster each round.
    std::vector<BYTE> block(stride * h);
    BYTE* out = block.data();
    for (auto _ : state) {
        for (int j = 0; j < h; j++) {
            long y = y0 + j;
            // Turns the start of the output row back into source coordinates by the inverse
            // rotation; 32768 is half a pixel in 16.16.
            long fx = x0 * fc + y * fs - 32768, fy = y * fc - x0 * fs - 32768;
            BYTE* d = out + (size_t)j * stride;
            // One column to the right moves the source point by fc across and -fs down, so the
            // inner loop needs additions only.
            for (int i = 0; i < w; i++, d += 3, fx += fc, fy -= fs) {
                long sx = fx >> 16, sy = fy >> 16;
                // The unsigned casts test both ends at once: a negative coordinate becomes a huge
                // number and fails the comparison just like one beyond the edge.
                if ((unsigned long)sx < (unsigned long)width && (unsigned long)sy < (unsigned long)height) {
                    const BYTE* p = src.info.pBits + (size_t)sy * src.info.dwRowBytes + 3 * sx;
                    d[0] = p[0];
                    d[1] = p[1];
                    d[2] = p[2];
                } else {
                    d[0] = d[1] = d[2] = 0;
                }
            }
        }
        benchmark::DoNotOptimize(out);
        // Makes the compiler treat the written pixels as used, so it cannot drop or merge rounds
        // that store the same values.
        benchmark::ClobberMemory();
    }
}

// A 4000 x 3000 photograph-like picture (12 Mpx), the size at which halving matters, and a
// 5800 x 4350 one (25 Mpx), whose halved copy (19 MB) is the largest block a halving asks for.
CRaster& Photo(int nMpx)
{
    static CRaster image12, image25;
    // Any value other than 25 selects the 12 Mpx picture. Each is filled on its first request and
    // kept, so the cost falls outside the timed loops.
    CRaster& image = nMpx == 25 ? image25 : image12;
    if (!image.IsValid()) {
        if (nMpx == 25)
            FillSmooth(image, 5800, 4350, 16, 12, 28);
        else
            FillSmooth(image, 4000, 3000, 16, 12, 28);
    }
    return image;
}

// The photograph halved (first argument 2) and quartered (4), into a new image each time as
// callers get it; the second argument names the photograph by its megapixels.
void ResampleAreaZelk(benchmark::State& state)
{
    const int f = (int)state.range(0);
    CRaster& src = Photo((int)state.range(1));
    const int cx = (int)src.GetWidth(), cy = (int)src.GetHeight();
    for (auto _ : state) {
        CRaster smaller;
        // Both sides are divided by the factor: 4000 x 3000 becomes 2000 x 1500 or 1000 x 750, and
        // 5800 x 4350 becomes 2900 x 2175.
        src.Resample(cx / f, cy / f, 0, &smaller);
        benchmark::DoNotOptimize(smaller.pDib);
    }
}

// An f x f box filter with f fixed at compile time, the truncated mean of each block: the area
// average at an integer factor. Reads the picture in place and writes into a block made once.
template <int F>
void BoxLoop(benchmark::State& state)
{
    const CRaster& src = Photo((int)state.range(1));
    // A remainder would be dropped by the division, but the registered pairs divide evenly;
    // quartering the 25 Mpx picture would not, as 4350 / 4 leaves 2.
    const int nx = (int)src.GetWidth() / F, ny = (int)src.GetHeight() / F;
    size_t stride = ((size_t)nx * 3 + 3) & ~(size_t)3;
    std::vector<BYTE> out(stride * ny);
    for (auto _ : state) {
        for (int oy = 0; oy < ny; oy++) {
            const BYTE* rows = src.info.pBits + (size_t)(oy * F) * src.info.dwRowBytes;
            BYTE* d = out.data() + (size_t)oy * stride;
            for (int i = 0; i < nx * 3; i += 3)
                for (int k = 0; k < 3; k++) {
                    // Sums one channel over the F x F block; at most 16 x 255 = 4080. i is a byte
                    // offset in the output row, so i * F is the block's first byte: with F = 2,
                    // pixel 5 has i = 15 and reads from byte 30, source pixel 10.
                    unsigned sum = 0;
                    for (int r = 0; r < F; r++)
                        for (int c = 0; c < F; c++)
                            sum += rows[(size_t)r * src.info.dwRowBytes + (size_t)(i * F + 3 * c + k)];
                    // Integer division truncates: 10, 10, 10 and 11 sum to 41 and give 10.
                    d[i + k] = (BYTE)(sum / (F * F));
                }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
void ResampleBoxLoop(benchmark::State& state)
{
    // Turns the run-time argument into the compile-time factor. Anything but 2 runs the quartering
    // loop, so a new factor needs its own branch here.
    if (state.range(0) == 2)
        BoxLoop<2>(state);
    else
        BoxLoop<4>(state);
}

}   // namespace

// Each of our benchmarks is registered right before its reference, so the two run close together
// and appear side by side in the results.
BENCHMARK(PngDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(PngDecodeLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(PngEncodeLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegEncodeLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffDecodeLibtiff)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffEncodeLibtiff)->Unit(benchmark::kMillisecond);
BENCHMARK(Jp2DecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(Jp2DecodeOpenjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Jp2EncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(Jp2EncodeOpenjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(JpcDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(JpcDecodeOpenjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(JpcEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(JpcEncodeOpenjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpDecodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(BmpEncodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(IcoDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(IcoDecodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(IcoEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(IcoEncodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(TgaDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(TgaDecodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(PnmDecodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(PnmDecodeGdkPixbuf)->Unit(benchmark::kMillisecond);
BENCHMARK(PnmEncodeZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(PnmEncodeNetpbm)->Unit(benchmark::kMillisecond);
BENCHMARK(RotateZelk)->Unit(benchmark::kMillisecond);
BENCHMARK(RotatePlainLoop)->Unit(benchmark::kMillisecond);
// The arguments are the factor and the megapixels. The reference below must keep the same list, or
// a pair would lose its counterpart.
BENCHMARK(ResampleAreaZelk)->Args({2, 12})->Args({4, 12})->Args({2, 25})->Unit(benchmark::kMillisecond);
BENCHMARK(ResampleBoxLoop)->Args({2, 12})->Args({4, 12})->Args({2, 25})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
