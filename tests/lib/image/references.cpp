// Reference decoding through the formats' own libraries.
#include "references.h"
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <strings.h>
#include <tiffio.h>
#define _BASETSD_H_    // <windows.h> has declared INT32
#include <jpeglib.h>

// Decodes image files through well-known libraries into top-down RGBA, converts a CRaster to the
// same layout, and reports where two such images differ. TypeOfName picks a type from the file
// name without looking at the contents, and ReferenceDecode uses a type to choose a decoder. Each
// decoder reads the caller's bytes in memory, sizes its output through Resize and returns whether
// it succeeded. RgbaOf supplies the other side of the comparison, and CompareRgba answers with
// text for the first difference or an empty string. After a failed decode the output may already
// be resized or partly filled, so its contents mean nothing.
DWORD TypeOfName(const std::string& name)
{
    // The last dot counts: "a.b.PNG" gives "PNG", which matches png because the comparison ignores
    // case. A dot in a directory name gives something like "x/file", which matches no entry.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return ImageTypeUnknown;
    std::string ext = name.substr(dot + 1);
    // jp2 and j2k map to different types because J2kDecode chooses its codec by them.
    struct { const char* ext; DWORD type; } kTypes[] = {
        {"png", ImageTypePng}, {"jpg", ImageTypeJpg}, {"jpeg", ImageTypeJpg}, {"tif", ImageTypeTif},
        {"tiff", ImageTypeTif}, {"gif", ImageTypeGif}, {"bmp", ImageTypeBmp}, {"ico", ImageTypeIco},
        {"tga", ImageTypeTga}, {"ppm", ImageTypePnm}, {"pgm", ImageTypePnm}, {"pbm", ImageTypePnm},
        {"pnm", ImageTypePnm}, {"jp2", ImageTypeJp2}, {"j2k", ImageTypeJpc},
    };
    for (const auto& t : kTypes)
        if (strcasecmp(ext.c_str(), t.ext) == 0)
            return t.type;
    return ImageTypeUnknown;
}

namespace {

// Old contents are replaced and every byte starts at 255. Decoders that write just three channels
// rely on this for an opaque alpha.
void Resize(RgbaImage& out, int width, int height)
{
    out.width = width;
    out.height = height;
    // The cast comes first so that the product is computed in size_t and not in int.
    out.rgba.assign((size_t)width * height * 4, 255);
}

// ---- libpng: no gamma handling, 16-bit samples cut to their high byte ----------------------------

struct PngSource
{
    // Borrowed from the caller and never freed here; it must outlive the library handle that reads
    // from it.
    const Bytes* file;
    size_t at;
};

// libpng expects exactly the requested length, so a short file can't be answered with fewer bytes.
// png_error doesn't return: it jumps to the setjmp in PngDecode.
void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    PngSource* s = (PngSource*)png_get_io_ptr(png);
    if (s->at + length > s->file->size())
        png_error(png, "short file");
    memcpy(data, s->file->data() + s->at, length);
    s->at += length;
}

void PngQuiet(png_structp, png_const_charp) {}

bool PngDecode(const Bytes& file, RgbaImage& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        return false;
    // The source and the row vector are declared before setjmp, so a jump back doesn't skip their
    // construction and the early return still destroys them.
    PngSource source{&file, 0};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, PngRead);
    png_read_info(png, info);
    // These transformations bring each colour type to four 8-bit channels, the layout the rows
    // below are sized for. Expanding turns palettes into RGB, short grey samples into 8 bits and
    // tRNS data into alpha; 0xFF is then added where there is no alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformation calls, since it fixes the row layout that png_read_image will
    // write.
    png_read_update_info(png, info);
    // Sizes no test file can fill are refused before their rows are made.
    if ((unsigned long long)png_get_image_width(png, info) * png_get_image_height(png, info) > (1ULL << 26))
        png_error(png, "too large");
    Resize(out, (int)png_get_image_width(png, info), (int)png_get_image_height(png, info));
    rows.resize(out.height);
    // The rows point straight into the output, so it must not be resized until png_read_image has
    // finished.
    for (int y = 0; y < out.height; y++)
        rows[y] = &out.rgba[(size_t)y * out.width * 4];
    png_read_image(png, rows.data());
    // Reads on to the end of the PNG, so a file cut off after its pixel data also fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- libjpeg, with the codec's defaults -----------------------------------------------------

struct JpegError
{
    // Must stay the first member: libjpeg keeps a pointer to it, and JpegFail casts that pointer
    // back to the whole struct.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg doesn't expect error_exit to return, and its default handler ends the process. The jump
// lets JpegDecode clean up and return false instead.
void JpegFail(j_common_ptr cinfo)
{
    longjmp(((JpegError*)cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

bool JpegDecode(const Bytes& file, RgbaImage& out)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Fills in the whole table of handlers, so the two replacements have to be set after it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.output_message = JpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), (unsigned long)file.size());
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg can turn YCCK into CMYK but neither of them into RGB, so both are requested as CMYK
    // and converted in the loop below.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Resize(out, (int)cinfo.output_width, (int)cinfo.output_height);
    std::vector<BYTE> line((size_t)cinfo.output_width * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = (int)cinfo.output_scanline;
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (int x = 0; x < out.width; x++) {
            BYTE* p = &out.rgba[((size_t)y * out.width + x) * 4];
            const BYTE* s = &line[(size_t)x * cinfo.output_components];
            // High samples mean little ink here, so multiplying by the fourth channel darkens the
            // colour: samples 200, 100, 0 with 128 give 100, 50, 0. Alpha keeps the 255 from
            // Resize in both branches.
            if (cmyk) {
                // Inverted CMYK as Adobe writes it.
                for (int c = 0; c < 3; c++)
                    p[c] = (BYTE)(s[c] * s[3] / 255);
            } else {
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ---- libtiff's RGBA reader, with handlers of the handle's own ---------------------------------

struct TiffSource
{
    const Bytes* file;
    toff_t at;
};

tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t size)
{
    TiffSource* s = (TiffSource*)h;
    // A seek may have moved past the end. Without this test the unsigned subtraction below would
    // wrap to a huge count.
    if (s->at >= s->file->size())
        return 0;
    tmsize_t n = std::min<tmsize_t>(size, (tmsize_t)(s->file->size() - s->at));
    memcpy(buffer, s->file->data() + s->at, (size_t)n);
    s->at += n;
    return n;
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
// The position isn't checked against the file size; TiffRead answers a position beyond the end
// with 0 bytes.
toff_t TiffSeek(thandle_t h, toff_t offset, int whence)
{
    TiffSource* s = (TiffSource*)h;
    s->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s->at + offset : s->file->size() + offset;
    return s->at;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return ((TiffSource*)h)->file->size(); }
// Returning 0 tells libtiff that the file can't be mapped, so it goes through TiffRead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}
// Handled here, so the process-wide handlers (the codec's) never see the reference's messages.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool TiffDecode(const Bytes& file, RgbaImage& out)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    TiffSource source{&file, 0};
    TIFF* tif = TIFFClientOpenExt("reference", "r", (thandle_t)&source, TiffRead, TiffWrite, TiffSeek, TiffClose,
                                  TiffSize, TiffMap, TiffUnmap, options);
    // libtiff takes over the settings while opening, so the options can be freed at once, whether
    // or not the open succeeded.
    TIFFOpenOptionsFree(options);
    if (!tif)
        return false;
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // A missing size tag leaves 0 and is refused. The limit keeps the raster below 1 GiB at four
    // bytes per pixel: 16384 x 16384 is exactly 2^28 and is already too large.
    bool ok = width && height && (unsigned long long)width * height < (1ULL << 28);
    std::vector<uint32_t> raster;
    if (ok) {
        raster.resize((size_t)width * height);
        // Asks for the top row first, matching the output, whatever orientation is stored. The
        // final 1 makes a read error fail the call instead of leaving a partial picture.
        ok = TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) != 0;
    }
    TIFFClose(tif);
    if (!ok)
        return false;
    Resize(out, (int)width, (int)height);
    for (size_t i = 0; i < raster.size(); i++) {
        uint32_t p = raster[i];
        // Alpha is needed first to undo the multiplication. With alpha 128 a stored 64 becomes (64
        // * 255 + 64) / 128 = 128, where a / 2 does the rounding. Alpha 0 would divide by zero and
        // 255 changes nothing, so both keep the stored colour; the cap at 255 covers a colour
        // greater than its alpha.
        BYTE a = (BYTE)TIFFGetA(p);
        BYTE c[3] = {(BYTE)TIFFGetR(p), (BYTE)TIFFGetG(p), (BYTE)TIFFGetB(p)};
        // The reader multiplies colours by alpha; the comparison is of straight colours.
        for (int k = 0; k < 3; k++)
            out.rgba[4 * i + k] = a && a != 255 ? (BYTE)std::min(255, (c[k] * 255 + a / 2) / a) : c[k];
        out.rgba[4 * i + 3] = a;
    }
    return true;
}

// ---- giflib: the first image, its own size -----------------------------------------------------

struct GifSource
{
    const Bytes* file;
    size_t at;
};

int GifRead(GifFileType* gif, GifByteType* buffer, int length)
{
    GifSource* s = (GifSource*)gif->UserData;
    // The position never passes the end because n is limited to what is left, so this subtraction
    // can't wrap. At the end giflib gets a short count, which it treats as a read error.
    size_t n = std::min((size_t)length, s->file->size() - s->at);
    memcpy(buffer, s->file->data() + s->at, n);
    s->at += n;
    return (int)n;
}

bool GifDecode(const Bytes& file, RgbaImage& out)
{
    GifSource source{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif)
        return false;
    // DGifSlurp reads the whole file, so damage after the first image fails the decode even when
    // that image alone would be used.
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (ok) {
        // A file without a global table whose first image is smaller than the screen is a
        // true-colour picture in tiles: every image painted on the black screen. Otherwise the
        // first image alone.
        const GifImageDesc& first = gif->SavedImages[0].ImageDesc;
        // With a 100 x 80 screen, a 64 x 64 first image and no global table, the output is 100 x
        // 80 and all images are painted. With a global table it is 64 x 64 and holds the first
        // image.
        bool tiles = !gif->SColorMap && (first.Width != gif->SWidth || first.Height != gif->SHeight);
        int count = tiles ? gif->ImageCount : 1;
        Resize(out, tiles ? gif->SWidth : first.Width, tiles ? gif->SHeight : first.Height);
        if (tiles)
            for (size_t i = 0; i < out.rgba.size(); i++)
                out.rgba[i] = i % 4 == 3 ? 255 : 0;
        for (int k = 0; k < count; k++) {
            const SavedImage& image = gif->SavedImages[k];
            const GifImageDesc& d = image.ImageDesc;
            // An image's own colour table takes precedence over the global one; both may be
            // absent.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            GraphicsControlBlock gcb;
            // -1 can't equal a pixel index, which comes from a byte, so without a control block no
            // pixel is transparent.
            int transparent = DGifSavedExtensionToGCB(gif, k, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
            // A single image fills the output from its corner, so its offset on the screen is
            // dropped.
            int left = tiles ? d.Left : 0, top = tiles ? d.Top : 0;
            // Tiles that reach beyond the right or bottom edge of the screen are clipped, which
            // keeps the writes inside the output.
            for (int y = 0; y < d.Height && top + y < out.height; y++)
                for (int x = 0; x < d.Width && left + x < out.width; x++) {
                    int index = image.RasterBits[(size_t)y * d.Width + x];
                    BYTE* p = &out.rgba[((size_t)(top + y) * out.width + left + x) * 4];
                    // An index beyond the colour table, or a missing table, gives black instead of
                    // a read past the table.
                    bool known = map && index < map->ColorCount;
                    p[0] = known ? map->Colors[index].Red : 0;
                    p[1] = known ? map->Colors[index].Green : 0;
                    p[2] = known ? map->Colors[index].Blue : 0;
                    // In tiles the transparent index is painted opaque like the others.
                    p[3] = index == transparent && !tiles ? 0 : 255;
                }
        }
    }
    // Frees the saved images and their colour tables, so it has to come after the copying.
    DGifCloseFile(gif, &error);
    return ok;
}

// ---- OpenJPEG ----------------------------------------------------------------------------------

struct J2kSource
{
    const Bytes* file;
    OPJ_SIZE_T at;
};

OPJ_SIZE_T J2kRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    J2kSource* s = (J2kSource*)user;
    // OpenJPEG recognises the end of the stream by -1, not by 0. The test also covers a position
    // that J2kSkip or J2kSeek has moved past the end.
    if (s->at >= s->file->size())
        return (OPJ_SIZE_T)-1;
    n = std::min(n, (OPJ_SIZE_T)(s->file->size() - s->at));
    memcpy(buffer, s->file->data() + s->at, n);
    s->at += n;
    return n;
}
OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user)
{
    J2kSource* s = (J2kSource*)user;
    s->at += n;
    return n;
}
OPJ_BOOL J2kSeek(OPJ_OFF_T n, void* user)
{
    ((J2kSource*)user)->at = (OPJ_SIZE_T)n;
    return OPJ_TRUE;
}

bool J2kDecode(const Bytes& file, DWORD type, RgbaImage& out)
{
    // JP2 is the boxed file format, the other type the bare codestream; each needs its own codec.
    opj_codec_t* codec = opj_create_decompress(type == ImageTypeJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    J2kSource source{&file, 0};
    opj_stream_t* stream = opj_stream_default_create(OPJ_TRUE);
    // No free function is given, because the source lives on this stack frame.
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, file.size());
    opj_stream_set_read_function(stream, J2kRead);
    opj_stream_set_skip_function(stream, J2kSkip);
    opj_stream_set_seek_function(stream, J2kSeek);
    opj_image_t* image = nullptr;
    // The steps must run in this order, and the first failure stops the chain before the image is
    // used.
    bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
              opj_end_decompress(codec, stream) && image->numcomps >= 1;
    if (ok) {
        Resize(out, (int)image->comps[0].w, (int)image->comps[0].h);
        // With one or two components the first is repeated as grey, and a second isn't read. Alpha
        // stays 255.
        bool colour = image->numcomps >= 3;
        for (size_t i = 0; i < (size_t)out.width * out.height; i++)
            for (int c = 0; c < 3; c++) {
                const opj_image_comp_t& comp = image->comps[colour ? c : 0];
                // Samples are brought to 8 bits: a 12-bit 4095 is shifted by 4 to 255, and a 4-bit
                // 7 becomes 7 * 255 / 15 = 119.
                int v = comp.data[i];
                if (comp.prec > 8)
                    v >>= comp.prec - 8;
                else if (comp.prec < 8)
                    v = v * 255 / ((1 << comp.prec) - 1);
                out.rgba[4 * i + c] = (BYTE)v;
            }
    }
    // Tested by itself and not through ok, since the header may have created an image before
    // decoding failed.
    if (image)
        opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return ok;
}

// ---- gdk-pixbuf, by the format's loader (no sniffing) -------------------------------------------

bool PixbufDecode(const Bytes& file, DWORD type, RgbaImage& out)
{
    const char* name = type == ImageTypeBmp ? "bmp" : type == ImageTypeIco ? "ico" : type == ImageTypeTga ? "tga" : "pnm";
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(name, nullptr);
    if (!loader)
        return false;
    GError* error = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, file.data(), file.size(), &error);
    // Cleared as well as freed, because the close call below needs an empty error to report into.
    if (error) {
        g_error_free(error);
        error = nullptr;
    }
    // The close stands before ok in the condition so that it also runs after a failed write; a
    // loader must be closed before its last reference goes.
    ok = gdk_pixbuf_loader_close(loader, &error) && ok;
    if (error)
        g_error_free(error);
    // The loader owns this pixbuf, so the pixels are copied before the loader is released.
    // Afterwards the pointer is merely compared with null.
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) {
        // Rows may be padded, so they are found by the stride: five RGB pixels take 15 bytes, but
        // the next row may start at 16. With three channels the copy leaves alpha at 255.
        int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
        Resize(out, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
        for (int y = 0; y < out.height; y++)
            for (int x = 0; x < out.width; x++)
                memcpy(&out.rgba[((size_t)y * out.width + x) * 4], pixels + (size_t)y * stride + (size_t)x * channels,
                       (size_t)channels);
    }
    g_object_unref(loader);
    return pixbuf != nullptr;
}

}   // namespace

bool ReferenceDecode(const Bytes& file, DWORD type, RgbaImage& out)
{
    switch (type) {
    case ImageTypePng: return PngDecode(file, out);
    case ImageTypeJpg: return JpegDecode(file, out);
    case ImageTypeTif: return TiffDecode(file, out);
    case ImageTypeGif: return GifDecode(file, out);
    case ImageTypeJp2:
    case ImageTypeJpc: return J2kDecode(file, type, out);
    case ImageTypeBmp:
    case ImageTypeIco:
    case ImageTypeTga:
    case ImageTypePnm: return PixbufDecode(file, type, out);
    default:           return false;
    }
}

// Alpha comes from the first source that applies: the alpha channel, the palette's alpha, the
// transparent index up to 8 bits per pixel, then the transparent colour at greater depths. With
// none of them it stays 255.
RgbaImage RgbaOf(const CRaster& image)
{
    RgbaImage out;
    Resize(out, (int)image.GetWidth(), (int)image.GetHeight());
    bool paletteAlpha = image.HasAlphaPalette();
    for (int y = 0; y < out.height; y++)
        for (int x = 0; x < out.width; x++) {
            // CRaster counts rows from the bottom, the output from the top: in a picture 10 high,
            // output row 0 is raster row 9.
            long row = out.height - 1 - y;
            RGBQUAD c = image.GetPixelColor(x, row, false);
            BYTE* p = &out.rgba[((size_t)y * out.width + x) * 4];
            p[0] = c.rgbRed;
            p[1] = c.rgbGreen;
            p[2] = c.rgbBlue;
            if (image.HasAlpha())
                p[3] = image.GetPixelAlpha(x, row);
            else if (paletteAlpha)
                p[3] = image.GetPaletteColor(image.GetPixelIndex(x, row)).rgbReserved;
            else if (image.HasTransparentIndex() && image.GetBpp() <= 8)
                p[3] = image.GetPixelIndex(x, row) == image.GetTransparentIndex() ? 0 : 255;
            else if (image.HasTransparentIndex())
                p[3] = SameRgb(c, image.GetTransparentColor()) ? 0 : 255;
        }
    return out;
}

// Tolerances are inclusive: with 2, values 100 and 102 match and 100 and 103 don't. Sizes are
// compared first, as the pixel loop uses one set of coordinates for both images.
std::string CompareRgba(const RgbaImage& ours, const RgbaImage& reference, int colourTolerance, int alphaTolerance)
{
    if (ours.width != reference.width || ours.height != reference.height)
        return "size " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + ", reference " +
               std::to_string(reference.width) + "x" + std::to_string(reference.height);
    for (int y = 0; y < ours.height; y++)
        for (int x = 0; x < ours.width; x++) {
            const BYTE* a = ours.At(x, y);
            const BYTE* b = reference.At(x, y);
            // Where both pixels are fully transparent their colours can't be seen, so differences
            // there are ignored.
            bool visible = a[3] || b[3];
            // Holds the first channel found out of tolerance, not the one furthest off; alpha is
            // tested first, and -1 means none so far.
            int worst = abs(a[3] - b[3]) > alphaTolerance ? 3 : -1;
            for (int c = 0; c < 3 && worst < 0 && visible; c++)
                if (abs(a[c] - b[c]) > colourTolerance)
                    worst = c;
            if (worst >= 0) {
                char text[160];
                snprintf(text, sizeof(text), "pixel %d,%d: %d %d %d %d, reference %d %d %d %d", x, y, a[0], a[1], a[2],
                         a[3], b[0], b[1], b[2], b[3]);
                return text;
            }
        }
    return std::string();
}
