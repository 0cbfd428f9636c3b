// PNG codec: fixtures written at test time with libpng's writer (every colour type and bit depth,
// interlaced, transparency, background, resolution, damaged files), and saved files read back
// with libpng's reader to see what the encoder wrote.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterpng.h"
#include <png.h>
#include <setjmp.h>
#include <zlib.h>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace png_test {

namespace {

// ---- a PNG writer for fixtures ---------------------------------------------------------------
struct PngFixture
{
    // The defaults describe a valid 1x1 grey file, so a test only sets what it is about. The
    // samples still have to be supplied, as the writer reads width x height x channels of them.
    int width = 1, height = 1;
    int colorType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples;          // channels per pixel, top row first
    std::vector<png_color> palette;
    std::vector<BYTE> transAlpha;           // tRNS of a palette file
    // The has... flags decide whether a chunk is written at all. A colour filled in without its
    // flag does not reach the file, which lets one table of cases cover files with and without the
    // chunk.
    bool hasTransColor = false;
    png_color_16 transColor = {};
    bool hasBackground = false;
    png_color_16 background = {};
    bool hasPhys = false;
    png_uint_32 physX = 0, physY = 0;
    int physUnit = 0;
};

// Samples per pixel as stored in the file. A palette file falls under the default with one sample,
// the index, and not the three colours behind it.
int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB:        return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:  return 4;
    default:                        return 1;
    }
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    // libpng hands back the pointer given to png_set_write_fn, here the vector that WritePng
    // returns in the end. It calls this many times with small pieces, so each one is added at the
    // end.
    Bytes* out = (Bytes*)png_get_io_ptr(png);
    out->insert(out->end(), data, data + length);
}

Bytes WritePng(const PngFixture& f)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<BYTE>> rows(f.height);
    // libpng reports errors by jumping back to this point, which then looks like setjmp returning
    // non-zero. The jump target has to exist before the calls below, since any of them may fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "fixture not written";
        return Bytes();
    }
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), (int)f.palette.size());
    if (!f.transAlpha.empty())
        png_set_tRNS(png, info, f.transAlpha.data(), (int)f.transAlpha.size(), nullptr);
    if (f.hasTransColor)
        png_set_tRNS(png, info, nullptr, 0, &f.transColor);
    if (f.hasBackground)
        png_set_bKGD(png, info, &f.background);
    if (f.hasPhys)
        png_set_pHYs(png, info, f.physX, f.physY, f.physUnit);
    // Writes the header and the chunks set so far. The palette, transparency, background and
    // resolution must therefore be set before this call.
    png_write_info(png, info);

    int channels = Channels(f.colorType);
    // Rows are rounded up to whole bytes: 13 pixels of 1 bit take (13 + 7) / 8 = 2 bytes.
    size_t rowBytes = ((size_t)f.width * channels * f.bitDepth + 7) / 8;
    std::vector<png_bytep> pointers(f.height);
    for (int y = 0; y < f.height; y++) {
        // The bytes start at zero because samples of less than 8 bits are combined into them with
        // OR.
        rows[y].assign(rowBytes, 0);
        for (int i = 0; i < f.width * channels; i++) {
            unsigned v = f.samples[(size_t)y * f.width * channels + i];
            // PNG stores 16-bit samples with the high byte first, so 0x3C00 becomes 3C 00 on any
            // machine.
            if (f.bitDepth == 16) {
                rows[y][2 * i] = (BYTE)(v >> 8);
                rows[y][2 * i + 1] = (BYTE)v;
            } else if (f.bitDepth == 8) {
                rows[y][i] = (BYTE)v;
            } else {
                // Small samples fill a byte from its high end. At depth 2, sample 1 starts at bit
                // 2 and is shifted by 8 - 2 - 2 = 4, so the value 2 adds 0x20.
                int bit = i * f.bitDepth;
                rows[y][bit / 8] |= (BYTE)(v << (8 - f.bitDepth - bit % 8));
            }
        }
        pointers[y] = rows[y].data();
    }
    // Takes all rows at once because an interlaced file goes over them in several passes. The row
    // buffers must stay alive and unmoved until it returns.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- libpng's own reading of a saved file ----------------------------------------------------
struct PngRead
{
    // Stays false unless the file was read to its end. The -1 in colorType and physUnit can't come
    // from a file, so a missing header or chunk does not look like a real value.
    bool ok = false;
    int width = 0, height = 0, colorType = -1, bitDepth = 0, interlace = 0;
    std::vector<png_color> palette;
    std::vector<BYTE> transAlpha;
    bool hasBackground = false;
    png_color_16 background = {};
    png_uint_32 physX = 0, physY = 0;
    int physUnit = -1;
    std::vector<BYTE> rgba;                 // 4 bytes per pixel, top row first

    // Rows count from the top here, while CRaster counts them from the bottom, so callers convert
    // y. The pointer leads into rgba and is valid as long as this object is unchanged.
    const BYTE* At(int x, int yFromTop) const { return &rgba[4 * ((size_t)yFromTop * width + x)]; }
};

struct ByteSource
{
    // Refers to the caller's bytes without owning them, so the file has to outlive the read.
    const Bytes* bytes;
    size_t pos;
};

void ReadFromBytes(png_structp png, png_bytep data, png_size_t length)
{
    ByteSource* s = (ByteSource*)png_get_io_ptr(png);
    // A request that can't be met in full is an error, never a short read. png_error does not
    // return but jumps to the setjmp in ReadPng, so the copy below is not reached.
    if (s->pos + length > s->bytes->size())
        png_error(png, "short");
    memcpy(data, s->bytes->data() + s->pos, length);
    s->pos += length;
}

// Works in two stages. The header and chunks are recorded first as the file has them, and then
// conversions are set up so that the pixels of any colour type arrive as four bytes, ready to
// compare.
PngRead ReadPng(const Bytes& file)
{
    PngRead r;
    ByteSource source = {&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRead();
    }
    png_set_read_fn(png, &source, ReadFromBytes);
    png_read_info(png, info);
    png_uint_32 w, h;
    // Must come before png_read_update_info, which changes the stored colour type and depth to
    // those after conversion. The tests want to know what the encoder wrote.
    png_get_IHDR(png, info, &w, &h, &r.bitDepth, &r.colorType, &r.interlace, nullptr, nullptr);
    r.width = (int)w;
    r.height = (int)h;
    png_colorp pal;
    int n;
    if (png_get_PLTE(png, info, &pal, &n))
        r.palette.assign(pal, pal + n);
    png_bytep trans;
    png_color_16p transColor;
    // Only a palette file has a list of alphas here; for grey and RGB files the chunk holds a
    // single colour and trans is null. The pointer is looked at only if the chunk exists, as it is
    // not set otherwise.
    if (png_get_tRNS(png, info, &trans, &n, &transColor) && trans)
        r.transAlpha.assign(trans, trans + n);
    png_color_16p bg;
    if (png_get_bKGD(png, info, &bg)) {
        r.hasBackground = true;
        r.background = *bg;
    }
    // Without the chunk nothing is stored, and physUnit keeps its -1.
    png_get_pHYs(png, info, &r.physX, &r.physY, &r.physUnit);
    // Expanding turns palette and low-depth grey into 8-bit samples and tRNS into alpha. Then 16
    // bits are cut to 8 and grey is spread to three channels. The last step adds 255 as alpha
    // where there is none, so every pixel takes 4 bytes.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Makes the conversions above take effect, so it has to follow all of them and precede the
    // reading of pixels.
    png_read_update_info(png, info);
    r.rgba.assign((size_t)4 * w * h, 0);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; y++)
        rows[y] = &r.rgba[(size_t)4 * w * y];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    r.ok = true;
    return r;
}

// Decodes through the codec alone, as the dispatch does with a type.
bool DecodePng(const Bytes& file, CRasterPNG& image)
{
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return image.Decode(&mem);
}

// Encodes through the dispatch (the codec works on a ghost of the image).
Bytes EncodePng(CRaster& image)
{
    return EncodeBytes(image, ImageTypePng);
}

// Test pattern: a sample of channel c at (x, y) in 0..maxValue, varied across the image.
unsigned Sample(int x, int y, int c, unsigned maxValue)
{
    // For example, (2, 1) in channel 0 gives 14 + 13 + 2 = 29. That is 29 at 8 bits, 13 at 4 bits
    // and 1 at 1 bit. The x * y term keeps rows from being mere shifted copies of each other.
    unsigned v = (unsigned)(x * 7 + y * 13 + c * 5 + x * y);
    // At 16 bits the value is spread so that high and low bytes both vary: 29 x 2731 = 79199 wraps
    // to 13663. Swapped bytes would then show up.
    return maxValue == 65535 ? (v * 2731u + c * 977u) & 0xFFFF : v % (maxValue + 1);
}

// Alpha cycles through transparent, opaque and half.
unsigned AlphaSample(int x, int y, unsigned maxValue)
{
    static const unsigned levels8[3] = {0, 255, 128};
    unsigned v = levels8[(x + 2 * y) % 3];
    // Multiplying by 257 repeats the byte, so 128 becomes 0x8080. The high byte alone gives the
    // 8-bit value back.
    return maxValue == 65535 ? v * 257 : v;
}

PngFixture Pattern(int colorType, int bitDepth, int width, int height, bool interlaced)
{
    PngFixture f;
    f.colorType = colorType;
    f.bitDepth = bitDepth;
    f.width = width;
    f.height = height;
    f.interlaced = interlaced;
    int channels = Channels(colorType);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // The largest sample of the depth, 65535 at 16 bits. Sample and AlphaSample recognise a 16-bit
    // file by this number.
    unsigned maxValue = (1u << bitDepth) - 1;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                f.samples.push_back(alpha && c == channels - 1 ? AlphaSample(x, y, maxValue) : Sample(x, y, c, maxValue));
    // One entry for every index the depth allows, so no sample can point past the palette. The
    // colours wrap at a byte; entry 1 is (37, 96, 254). PatternImage uses the same formula.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        for (unsigned i = 0; i <= maxValue; i++)
            f.palette.push_back(png_color{(BYTE)(i * 37), (BYTE)(i * 91 + 5), (BYTE)(255 - i)});
    return f;
}

// ---- decoding ----------------------------------------------------------------------------------

struct DecodeCase
{
    int colorType;
    int bitDepth;
    WORD bpp;                   // the image's depth
    // Tells whether the image has a channel, which is independent of compositing: 16-bit RGBA has
    // both, and its channel is then opaque throughout.
    bool alphaChannel;
    bool composited;            // alpha mixed over the default background by libpng
};

// The 8-bit value a sample of the file should show as.
BYTE Expected8(unsigned v, int bitDepth)
{
    // 16-bit samples keep their high byte, so 0x3C00 shows as 60. Smaller depths are stretched
    // over the full range: at 2 bits, 2 becomes 2 x 255 / 3 = 170, and 8-bit values stay as they
    // are.
    if (bitDepth == 16)
        return (BYTE)(v >> 8);
    return (BYTE)(v * 255 / ((1u << bitDepth) - 1));
}

TEST(PngDecode, EveryColourTypeAndDepth)
{
    // Depth 2 is read into a 4-bit image and 16-bit samples are reduced to 8. Of the alpha files,
    // 8-bit grey is mixed down to plain grey, while 16-bit grey with alpha grows to 24 bits in
    // order to keep a channel.
    const DecodeCase cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1, 1, false, false},
        {PNG_COLOR_TYPE_GRAY, 2, 4, false, false},
        {PNG_COLOR_TYPE_GRAY, 4, 4, false, false},
        {PNG_COLOR_TYPE_GRAY, 8, 8, false, false},
        {PNG_COLOR_TYPE_GRAY, 16, 8, false, false},
        {PNG_COLOR_TYPE_RGB, 8, 24, false, false},
        {PNG_COLOR_TYPE_RGB, 16, 24, false, false},
        {PNG_COLOR_TYPE_PALETTE, 1, 1, false, false},
        {PNG_COLOR_TYPE_PALETTE, 2, 4, false, false},
        {PNG_COLOR_TYPE_PALETTE, 4, 4, false, false},
        {PNG_COLOR_TYPE_PALETTE, 8, 8, false, false},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 8, false, true},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, 24, true, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, 8, 24, true, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16, 24, true, true},
    };
    // 13 and 9 pixels end in the middle of a byte at the low depths. With 1x1 and 3x2, several
    // passes of the interlacing contain no pixels at all, which both the writer and the decoder
    // must cope with.
    const int sizes[][2] = {{13, 11}, {1, 1}, {3, 2}, {9, 17}};
    for (const DecodeCase& c : cases)
        for (bool interlaced : {false, true})
            for (const auto& size : sizes) {
                int width = size[0], height = size[1];
                SCOPED_TRACE("colour type " + std::to_string(c.colorType) + ", depth " + std::to_string(c.bitDepth) +
                             (interlaced ? ", interlaced " : ", ") + std::to_string(width) + "x" +
                             std::to_string(height));
                PngFixture f = Pattern(c.colorType, c.bitDepth, width, height, interlaced);
                CRasterPNG image;
                ASSERT_TRUE(DecodePng(WritePng(f), image)) << image.GetLastError();
                ASSERT_EQ((DWORD)width, image.GetWidth());
                ASSERT_EQ((DWORD)height, image.GetHeight());
                EXPECT_EQ(c.bpp, image.GetBpp());
                EXPECT_EQ(c.alphaChannel, image.HasAlpha());
                EXPECT_EQ((DWORD)ImageTypePng, image.info.dwImageType);
                EXPECT_EQ(-1, image.GetTransparentIndex());

                int channels = Channels(c.colorType);
                int wrong = 0;
                for (int y = 0; y < height; y++)
                    for (int x = 0; x < width; x++) {
                        const unsigned* s = &f.samples[((size_t)y * width + x) * channels];
                        int rgb[3], alpha = 255;
                        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
                            rgb[0] = f.palette[s[0]].red;
                            rgb[1] = f.palette[s[0]].green;
                            rgb[2] = f.palette[s[0]].blue;
                        } else {
                            // Grey files have one colour sample, so sample 0 is used for red,
                            // green and blue alike.
                            for (int k = 0; k < 3; k++)
                                rgb[k] = Expected8(s[(c.colorType & PNG_COLOR_MASK_COLOR) ? k : 0], c.bitDepth);
                        }
                        if (c.colorType & PNG_COLOR_MASK_ALPHA)
                            alpha = Expected8(s[channels - 1], c.bitDepth);
                        if (c.composited) {
                            // The default background: grey 0 for grey files, 192 for colour files.
                            int bg = (c.colorType & PNG_COLOR_MASK_COLOR) ? 192 : 0;
                            for (int& v : rgb)
                                v = (v * alpha + bg * (255 - alpha) + 127) / 255;
                            alpha = 255;
                        }
                        // The file's first row is the image's highest y, so y = 0 is looked up at
                        // height - 1.
                        RGBQUAD got = image.GetPixelColor(x, height - 1 - y, false);
                        // Mixing involves rounding that may differ from the formula above by one
                        // level. Everything that isn't mixed has to match exactly.
                        int tolerance = c.composited ? 1 : 0;
                        bool same = abs(got.rgbRed - rgb[0]) <= tolerance && abs(got.rgbGreen - rgb[1]) <= tolerance &&
                                    abs(got.rgbBlue - rgb[2]) <= tolerance;
                        if (c.alphaChannel)
                            same = same && image.GetPixelAlpha(x, height - 1 - y) == alpha;
                        // The counter only moves on a mismatch, because the second operand is
                        // skipped otherwise. At most three pixels are reported per file, which
                        // keeps one broken case from flooding the output.
                        if (!same && wrong++ < 3)
                            ADD_FAILURE() << "pixel " << x << "," << y << ": " << RgbText(got) << " alpha "
                                          << (int)image.GetPixelAlpha(x, height - 1 - y) << ", expected (" << rgb[0]
                                          << "," << rgb[1] << "," << rgb[2] << ") alpha " << alpha;
                    }
            }
}

TEST(PngDecode, TwoBitGreyGetsFourGreys)
{
    CRasterPNG image;
    ASSERT_TRUE(DecodePng(WritePng(Pattern(PNG_COLOR_TYPE_GRAY, 2, 4, 1, false)), image));
    ASSERT_EQ(4, image.GetBpp());
    // The four levels are i x 255 / 3. Since the image has 4 bits, the file's samples 0 to 3
    // remain as indices and the grey comes from the palette.
    const BYTE greys[4] = {0, 85, 170, 255};
    for (BYTE i = 0; i < 4; i++) {
        RGBQUAD e = image.GetPaletteColor(i);
        EXPECT_TRUE(e.rgbRed == greys[i] && e.rgbGreen == greys[i] && e.rgbBlue == greys[i] && e.rgbReserved == 0)
            << (int)i << ": " << RgbText(e);
    }
}

TEST(PngDecode, PaletteTransparency)
{
    struct Case
    {
        std::vector<BYTE> trans;
        long transIndex;
        bool paletteAlpha;
        std::vector<BYTE> alphas;       // of entries 0-3
    };
    // Only a tRNS with the single alpha 0 becomes a transparent index, and the reserved bytes then
    // stay 0. Every other list turns on palette alpha, even {255, 0} with one invisible entry.
    // Entries past the end of the list count as opaque, 255.
    const Case cases[] = {
        {{0}, 0, false, {0, 0, 0, 0}},
        {{128}, -1, true, {128, 255, 255, 255}},
        {{10, 0, 30}, -1, true, {10, 0, 30, 255}},
        {{255, 0}, -1, true, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphas[0]);
        PngFixture f = Pattern(PNG_COLOR_TYPE_PALETTE, 4, 5, 3, false);
        f.transAlpha = c.trans;
        f.hasBackground = true;         // composition must not reach the indices or the palette
        f.background.index = 2;
        CRasterPNG image;
        ASSERT_TRUE(DecodePng(WritePng(f), image)) << image.GetLastError();
        EXPECT_EQ(c.transIndex, image.GetTransparentIndex());
        EXPECT_EQ(c.paletteAlpha, image.info.bPaletteAlpha);
        EXPECT_FALSE(image.HasAlpha());
        for (BYTE i = 0; i < 4; i++)
            EXPECT_EQ(c.alphas[i], image.GetPalette()[i].rgbReserved) << (int)i;
        if (c.paletteAlpha) {
            // Entry 15 lies beyond every list in the table, so it shows that the filling with 255
            // reaches the end of the palette.
            EXPECT_EQ(255, image.GetPalette()[15].rgbReserved);
        }
        // The colours and indices stay those of the file.
        EXPECT_TRUE(SameRgb(Rgb(f.palette[1].red, f.palette[1].green, f.palette[1].blue), image.GetPaletteColor(1)));
        // With a height of 3, y = 2 is the file's top row, so this is its third sample, index 14.
        EXPECT_EQ(f.samples[2], image.GetPixelIndex(2, 2));
    }
}

TEST(PngDecode, TransparentColourOfGreyAndRgbTakesTheBackground)
{
    // Two pixels: the left one of the transparent colour, the right one another colour.
    struct Case
    {
        int colorType, bitDepth;
        bool background;
        std::vector<unsigned> samples, trans, back;     // back: grey, or red, green, blue
        BYTE left[3], right[3];
    };
    // Samples, transparent colour and background are all given in the file's own depth. At depth
    // 2, background 3 shows as 255; at depth 16, 0x6400 shows as 100. The two RGB pixels differ by
    // 1 in blue only, so a loose match would catch the right one too.
    const Case cases[] = {
        {PNG_COLOR_TYPE_GRAY, 8, false, {50, 60}, {50}, {100}, {0, 0, 0}, {60, 60, 60}},
        {PNG_COLOR_TYPE_GRAY, 8, true, {50, 60}, {50}, {100}, {100, 100, 100}, {60, 60, 60}},
        {PNG_COLOR_TYPE_GRAY, 2, true, {1, 2}, {1}, {3}, {255, 255, 255}, {170, 170, 170}},
        {PNG_COLOR_TYPE_GRAY, 16, true, {0x3200, 0x3C00}, {0x3200}, {0x6400}, {100, 100, 100}, {60, 60, 60}},
        {PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 10, 20, 31}, {10, 20, 30}, {200, 100, 50}, {192, 192, 192},
         {10, 20, 31}},
        {PNG_COLOR_TYPE_RGB, 8, true, {10, 20, 30, 10, 20, 31}, {10, 20, 30}, {200, 100, 50}, {200, 100, 50},
         {10, 20, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colorType) + ", depth " + std::to_string(c.bitDepth) +
                     (c.background ? " with bKGD" : ""));
        PngFixture f;
        f.colorType = c.colorType;
        f.bitDepth = c.bitDepth;
        f.width = 2;
        f.height = 1;
        f.samples = c.samples;
        f.hasTransColor = true;
        f.hasBackground = c.background;
        if (c.colorType == PNG_COLOR_TYPE_GRAY) {
            f.transColor.gray = (png_uint_16)c.trans[0];
            f.background.gray = (png_uint_16)c.back[0];
        } else {
            f.transColor.red = (png_uint_16)c.trans[0];
            f.transColor.green = (png_uint_16)c.trans[1];
            f.transColor.blue = (png_uint_16)c.trans[2];
            f.background.red = (png_uint_16)c.back[0];
            f.background.green = (png_uint_16)c.back[1];
            f.background.blue = (png_uint_16)c.back[2];
        }
        CRasterPNG image;
        ASSERT_TRUE(DecodePng(WritePng(f), image)) << image.GetLastError();
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(-1, image.GetTransparentIndex());
        RGBQUAD left = image.GetPixelColor(0, 0, false), right = image.GetPixelColor(1, 0, false);
        EXPECT_TRUE(SameRgb(Rgb(c.left[0], c.left[1], c.left[2]), left)) << RgbText(left);
        EXPECT_TRUE(SameRgb(Rgb(c.right[0], c.right[1], c.right[2]), right)) << RgbText(right);
    }
}

TEST(PngDecode, BackgroundOfAlphaFiles)
{
    // Composited files mix over the file's bKGD colour.
    PngFixture grey = Pattern(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, false);
    // Two pixels as pairs of grey and alpha. The first is invisible and must show the background
    // 100, the second is opaque and keeps its 200.
    grey.samples = {200, 0, 200, 255};
    grey.hasBackground = true;
    grey.background.gray = 100;
    CRasterPNG g;
    ASSERT_TRUE(DecodePng(WritePng(grey), g)) << g.GetLastError();
    EXPECT_EQ(8, g.GetBpp());
    EXPECT_EQ(100, g.GetPixelColor(0, 0).rgbRed);
    EXPECT_EQ(200, g.GetPixelColor(1, 0).rgbRed);

    PngFixture deep = Pattern(PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, false);
    deep.samples = {0xFFFF, 0, 0, 0};
    deep.hasBackground = true;
    // Multiplying by 257 repeats the byte at 16 bits, 10 becoming 0x0A0A, so the reduction to 8
    // bits gives exactly 10, 20 and 30.
    deep.background.red = 10 * 257;
    deep.background.green = 20 * 257;
    deep.background.blue = 30 * 257;
    CRasterPNG d;
    ASSERT_TRUE(DecodePng(WritePng(deep), d)) << d.GetLastError();
    EXPECT_TRUE(SameRgb(Rgb(10, 20, 30), d.GetPixelColor(0, 0))) << RgbText(d.GetPixelColor(0, 0));
    // The pixel had alpha 0 in the file. Once it is mixed into the background it must not be
    // transparent a second time.
    EXPECT_EQ(255, d.GetPixelAlpha(0, 0));

    // A file that keeps its alpha takes the bKGD colour as its transparent colour, not an index.
    PngFixture rgba = Pattern(PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, 1, false);
    rgba.hasBackground = true;
    rgba.background.red = 7;
    rgba.background.green = 8;
    rgba.background.blue = 9;
    CRasterPNG a;
    ASSERT_TRUE(DecodePng(WritePng(rgba), a)) << a.GetLastError();
    EXPECT_TRUE(SameRgb(Rgb(7, 8, 9), a.info.rgbTransColor)) << RgbText(a.info.rgbTransColor);
    EXPECT_EQ(-1, a.GetTransparentIndex());
}

TEST(PngDecode, Resolution)
{
    struct Case
    {
        bool phys;
        png_uint_32 x, y;
        int unit;
        long dpiX, dpiY;
    };
    // Pixels per metre are multiplied by 0.0254 and rounded: 3780 gives 96.01 and 11811 gives
    // 299.9994, which must become 300 and not 299. With an unknown unit the numbers are taken over
    // as they stand.
    const Case cases[] = {
        {false, 0, 0, 0, 0, 0},
        {true, 3780, 3780, PNG_RESOLUTION_METER, 96, 96},
        {true, 11811, 5906, PNG_RESOLUTION_METER, 300, 150},
        {true, 3, 2, PNG_RESOLUTION_UNKNOWN, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PngFixture f = Pattern(PNG_COLOR_TYPE_GRAY, 8, 1, 1, false);
        f.hasPhys = c.phys;
        f.physX = c.x;
        f.physY = c.y;
        f.physUnit = c.unit;
        CRasterPNG image;
        ASSERT_TRUE(DecodePng(WritePng(f), image));
        EXPECT_EQ(c.dpiX, image.info.nXDpi);
        EXPECT_EQ(c.dpiY, image.info.nYDpi);
    }
}

// A truncated or damaged file is refused with libpng's text; nothing is kept and nothing leaks.
TEST(PngDecode, RefusesTruncatedAndDamagedFiles)
{
    Bytes whole = WritePng(Pattern(PNG_COLOR_TYPE_RGB_ALPHA, 8, 13, 11, true));
    // The cuts fall inside the 8-byte signature, right after it, inside the header's checksum,
    // further on in the chunks, in the middle, and one byte before the end. Even the last must
    // fail, as the closing chunk is then incomplete.
    for (size_t length : {(size_t)0, (size_t)5, (size_t)8, (size_t)30, (size_t)50, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(length);
        Bytes cut(whole.begin(), whole.begin() + length);
        CRasterPNG image;
        EXPECT_FALSE(DecodePng(cut, image));
        EXPECT_STREQ("Read Error", image.GetLastError());
    }

    // Long enough that the signature can be read in full, so the refusal comes from the content
    // and not from a short read.
    Bytes garbage(200, 0x5A);
    CRasterPNG notPng;
    EXPECT_FALSE(DecodePng(garbage, notPng));
    EXPECT_STRNE("", notPng.GetLastError());

    // A damaged header checksum: libpng's message arrives through the long jump.
    Bytes badCrc = whole;
    // Byte 29 is the first of the header's checksum: 8 bytes of signature, 4 of length, 4 of type
    // name and 13 of data come before it.
    badCrc[29] ^= 0xFF;
    CRasterPNG crc;
    EXPECT_FALSE(DecodePng(badCrc, crc));
    EXPECT_NE(nullptr, strstr(crc.GetLastError(), "CRC")) << crc.GetLastError();

    // Damaged compressed data, after the image was created.
    Bytes badData = whole;
    // Will hold the position of the chunk's type name, with its length in the 4 bytes before it
    // and its data 4 bytes after. The search starts at 8, so 0 can only mean that nothing was
    // found.
    size_t idat = 0;
    for (size_t i = 8; i + 4 < badData.size(); i++)
        if (memcmp(&badData[i], "IDAT", 4) == 0) {
            idat = i;
            break;
        }
    ASSERT_NE(0u, idat);
    // Skips the type name and the first 6 data bytes, so the 2-byte zlib header stays intact and
    // the decompressor gets started before it meets the damage.
    for (size_t i = idat + 10; i < idat + 40; i++)
        badData[i] ^= 0x55;
    // Keep the chunk's checksum valid so that the damage reaches the decompressor.
    size_t length = ((size_t)badData[idat - 4] << 24) | (badData[idat - 3] << 16) | (badData[idat - 2] << 8) |
                    badData[idat - 1];
    // A chunk's checksum covers the type name and the data but not the length field, hence length
    // + 4 bytes from the name onwards.
    uLong crcValue = crc32(0, &badData[idat], (uInt)(length + 4));
    // Stored high byte first, directly behind the data.
    for (int k = 0; k < 4; k++)
        badData[idat + 4 + length + k] = (BYTE)(crcValue >> (24 - 8 * k));
    CRasterPNG broken;
    EXPECT_FALSE(DecodePng(badData, broken));
    EXPECT_STRNE("", broken.GetLastError());
    // The damaged file has its full length, so the text has to be one about the content and not
    // the message for missing bytes.
    EXPECT_STRNE("Read Error", broken.GetLastError());
}

TEST(PngDecode, StopRequestFailsWithoutText)
{
    Bytes file = WritePng(Pattern(PNG_COLOR_TYPE_RGB, 8, 5, 5, false));
    // Any non-zero value asks the decoder to stop, whatever its sign. The text put in beforehand
    // must survive, since a stop on request is not reported as an error.
    for (LONG escape : {1, -1}) {
        SCOPED_TRACE(escape);
        CRasterPNG image;
        strcpy(image.info.szErrorText, "before");
        image.info.nEscape = escape;
        EXPECT_FALSE(DecodePng(file, image));
        EXPECT_STREQ("before", image.GetLastError());
    }
}

// ---- encoding ----------------------------------------------------------------------------------

// An image of the given depth whose pixel (x, y) has index or colour from the pattern.
CRaster PatternImage(DWORD width, DWORD height, DWORD bpp)
{
    CRaster image(width, height, bpp, 0);
    // The same palette formula as in Pattern, with as many entries as the depth has. Indices below
    // are limited to that number too, so at 4 bits they run from 0 to 15.
    if (bpp <= 8)
        for (DWORD i = 0; i < image.GetNumColors(); i++)
            image.SetPaletteColor((BYTE)i, (BYTE)(i * 37), (BYTE)(i * 91 + 5), (BYTE)(255 - i));
    for (DWORD y = 0; y < height; y++)
        for (DWORD x = 0; x < width; x++) {
            if (bpp <= 8)
                image.SetPixelIndex(x, y, (BYTE)Sample(x, y, 0, image.GetNumColors() - 1));
            else
                image.SetPixelColor(x, y, Rgb((BYTE)Sample(x, y, 0, 255), (BYTE)Sample(x, y, 1, 255),
                                              (BYTE)Sample(x, y, 2, 255)));
        }
    return image;
}

// Every pixel of the read file equals the image's colour (and alpha, 255 without a channel).
void ExpectSamePicture(const CRaster& image, const PngRead& file)
{
    // An ASSERT in a helper leaves only the helper, and the calling test goes on. It still keeps
    // the loops below from reading pixels that an unread or differently sized file doesn't have.
    ASSERT_TRUE(file.ok);
    ASSERT_EQ((int)image.GetWidth(), file.width);
    ASSERT_EQ((int)image.GetHeight(), file.height);
    int wrong = 0;
    for (int y = 0; y < file.height; y++)
        for (int x = 0; x < file.width; x++) {
            RGBQUAD c = image.GetPixelColor(x, file.height - 1 - y, false);
            int alpha = image.HasAlpha() ? image.GetPixelAlpha(x, file.height - 1 - y) : 255;
            const BYTE* p = file.At(x, y);
            if ((p[0] != c.rgbRed || p[1] != c.rgbGreen || p[2] != c.rgbBlue || p[3] != alpha) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": file (" << (int)p[0] << "," << (int)p[1] << ","
                              << (int)p[2] << "," << (int)p[3] << "), image " << RgbText(c) << " alpha " << alpha;
        }
}

TEST(PngEncode, RoundTripsOfEveryDepth)
{
    struct Case
    {
        DWORD bpp;
        bool alpha;
        int colorType, bitDepth;
    };
    // A PNG palette has alpha per entry and not per pixel, so an 8-bit image with a channel has to
    // be written as RGBA. It comes back with 24 bits, and just the colours and alphas can be
    // compared.
    const Case cases[] = {
        {1, false, PNG_COLOR_TYPE_PALETTE, 1},
        {4, false, PNG_COLOR_TYPE_PALETTE, 4},
        {8, false, PNG_COLOR_TYPE_PALETTE, 8},
        {24, false, PNG_COLOR_TYPE_RGB, 8},
        {24, true, PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {8, true, PNG_COLOR_TYPE_RGB_ALPHA, 8},
    };
    // The widths are chosen to end inside a byte at the low depths. 33 pixels of 1 bit need 5
    // bytes, of which the last holds a single pixel.
    for (const Case& c : cases)
        for (DWORD width : {1u, 7u, 33u}) {
            SCOPED_TRACE(std::to_string(c.bpp) + (c.alpha ? " with alpha, width " : ", width ") + std::to_string(width));
            CRaster image = PatternImage(width, 5, c.bpp);
            if (c.alpha) {
                image.CreateAlpha();
                for (DWORD y = 0; y < 5; y++)
                    for (DWORD x = 0; x < width; x++)
                        image.SetPixelAlpha(x, y, (BYTE)AlphaSample(x, y, 255));
            }
            Bytes file = EncodePng(image);
            ASSERT_FALSE(file.empty()) << image.GetLastError();
            PngRead r = ReadPng(file);
            EXPECT_EQ(c.colorType, r.colorType);
            EXPECT_EQ(c.bitDepth, r.bitDepth);
            EXPECT_EQ(PNG_INTERLACE_NONE, r.interlace);
            // The image marks nothing as transparent, so no tRNS may appear.
            EXPECT_TRUE(r.transAlpha.empty());
            ExpectSamePicture(image, r);

            // And back through the decoder: the same depth, pixels and alpha.
            CRasterPNG back;
            ASSERT_TRUE(DecodePng(file, back)) << back.GetLastError();
            EXPECT_EQ(c.alpha ? 24 : c.bpp, back.GetBpp());
            EXPECT_EQ(c.alpha, back.HasAlpha());
            ExpectSamePicture(back, r);
            // Equal colours could hide renumbered indices. Where the depth is kept, the index of a
            // corner pixel has to be the same as well.
            if (c.bpp <= 8 && !c.alpha) {
                EXPECT_EQ(image.GetPixelIndex(width - 1, 4), back.GetPixelIndex(width - 1, 4));
            }
        }
}

TEST(PngEncode, BackgroundAndResolutionChunks)
{
    CRaster image = PatternImage(3, 3, 24);
    // PNG stores pixels per metre: 96 / 0.0254 = 3779.5 is rounded to 3780, and 300 / 0.0254 =
    // 11811.02 to 11811. Different values for x and y reveal a mix-up, and both must come back
    // unchanged from the decoder.
    image.SetXResolution(96);
    image.SetYResolution(300);
    PngRead r = ReadPng(EncodePng(image));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PNG_RESOLUTION_METER, r.physUnit);
    EXPECT_EQ(3780u, r.physX);
    EXPECT_EQ(11811u, r.physY);
    ASSERT_TRUE(r.hasBackground);
    // White is written as the background of a 24-bit image on which no transparent colour has been
    // set.
    EXPECT_EQ(255, r.background.red);
    EXPECT_EQ(255, r.background.green);
    EXPECT_EQ(255, r.background.blue);

    CRasterPNG back;
    ASSERT_TRUE(DecodePng(EncodePng(image), back));
    EXPECT_EQ(96, back.info.nXDpi);
    EXPECT_EQ(300, back.info.nYDpi);
}

TEST(PngEncode, PaletteShrinksToTheIndicesUsedInSmallImages)
{
    struct Case
    {
        DWORD side;
        size_t entries;
    };
    // Both images use just the indices 0 to 9. With 100x100 pixels the palette is cut to those 10
    // entries, while with 300x300 all 256 are kept.
    for (Case c : {Case{100, 10}, Case{300, 256}}) {
        SCOPED_TRACE(c.side);
        CRaster image(c.side, c.side, 8, 0);
        image.SetGrayPalette();
        for (DWORD y = 0; y < c.side; y++)
            for (DWORD x = 0; x < c.side; x++)
                image.SetPixelIndex(x, y, (BYTE)((x + y) % 10));
        PngRead r = ReadPng(EncodePng(image));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(c.entries, r.palette.size());
        ExpectSamePicture(image, r);
    }
}

TEST(PngEncode, TransparentIndexMovesToEntryZero)
{
    CRaster image = PatternImage(6, 4, 8);
    image.SetTransparentIndex(5);
    // Encoding rearranges the palette of the image it is given, so the original state has to be
    // copied first.
    CRaster before(image);
    RGBQUAD former5 = image.GetPaletteColor(5), former0 = image.GetPaletteColor(0);

    Bytes file = EncodePng(image);
    PngRead r = ReadPng(file);
    ASSERT_TRUE(r.ok);
    ASSERT_FALSE(r.palette.empty());
    EXPECT_TRUE(SameRgb(Rgb(r.palette[0].red, r.palette[0].green, r.palette[0].blue), former5));
    // Alphas are listed from entry 0 on and may stop early. With the transparent colour moved to
    // the front, a single 0 is enough and the other entries are opaque by default.
    EXPECT_EQ(std::vector<BYTE>{0}, r.transAlpha);
    ASSERT_TRUE(r.hasBackground);
    EXPECT_EQ(0, r.background.index);

    // The saved image now has its transparent colour at 0 and looks the same.
    EXPECT_EQ(0, image.GetTransparentIndex());
    // Entries 0 and 5 are exchanged and the pixels renumbered to match. The pixel comparison below
    // would fail if just one of the two had been done.
    EXPECT_TRUE(SameRgb(former5, image.GetPaletteColor(0)));
    EXPECT_TRUE(SameRgb(former0, image.GetPaletteColor(5)));
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            EXPECT_TRUE(SameRgb(before.GetPixelColor(x, y), image.GetPixelColor(x, y))) << x << "," << y;

    // Read back, index 0 is the transparent one.
    CRasterPNG back;
    ASSERT_TRUE(DecodePng(file, back));
    EXPECT_EQ(0, back.GetTransparentIndex());
    EXPECT_FALSE(back.info.bPaletteAlpha);

    // An index outside the palette marks nothing.
    CRaster odd = PatternImage(2, 2, 4);
    // A 4-bit palette ends at 15. The image is saved without transparency, and its odd index is
    // left alone instead of being moved to 0.
    odd.SetTransparentIndex(40);
    PngRead o = ReadPng(EncodePng(odd));
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.transAlpha.empty());
    EXPECT_EQ(40, odd.GetTransparentIndex());
}

TEST(PngEncode, PaletteAlphasRoundTrip)
{
    CRaster image = PatternImage(5, 5, 4);
    // Alphas from 0 to 240, a different one for each entry. The flag below has to be set as well,
    // since it marks the reserved bytes as alpha.
    for (BYTE i = 0; i < 16; i++)
        image.GetPalette()[i].rgbReserved = (BYTE)(i * 16);
    image.info.bPaletteAlpha = true;
    Bytes file = EncodePng(image);
    PngRead r = ReadPng(file);
    ASSERT_TRUE(r.ok);
    // The palette may be cut to the entries in use, so the list of alphas is compared with the
    // size found in the file and not with 16.
    ASSERT_EQ(r.palette.size(), r.transAlpha.size());
    for (size_t i = 0; i < r.transAlpha.size(); i++)
        EXPECT_EQ(i * 16, r.transAlpha[i]);

    CRasterPNG back;
    ASSERT_TRUE(DecodePng(file, back));
    EXPECT_TRUE(back.info.bPaletteAlpha);
    for (BYTE i = 0; i < r.palette.size(); i++)
        EXPECT_EQ(i * 16, back.GetPalette()[i].rgbReserved);
}

TEST(PngEncode, TransparentColourOfA24BitImage)
{
    RGBQUAD key = Rgb(1, 2, 3);
    for (bool ownAlpha : {false, true}) {
        SCOPED_TRACE(ownAlpha ? "with an alpha channel" : "without an alpha channel");
        CRaster image = PatternImage(4, 3, 24);
        image.SetPixelColor(1, 1, key);
        image.SetPixelColor(3, 0, key);
        // One level of blue away from the key colour. This pixel must stay visible, which shows
        // that the comparison is exact.
        image.SetPixelColor(2, 2, Rgb(1, 2, 4));
        image.SetTransparentColor(key);
        image.SetTransparentIndex(0);
        if (ownAlpha) {
            image.CreateAlpha();
            image.FillAlpha(200);
        }
        PngRead r = ReadPng(EncodePng(image));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(PNG_COLOR_TYPE_RGB_ALPHA, r.colorType);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                bool transparent = (x == 1 && y == 1) || (x == 3 && y == 0);
                // The file's rows start at the top, so y becomes 2 - y. Key pixels get alpha 0
                // even where the image's own channel says 200; the others keep 200, or 255 without
                // a channel.
                EXPECT_EQ(transparent ? 0 : (ownAlpha ? 200 : 255), r.At(x, 2 - y)[3]) << x << "," << y;
            }
        // Saving changes nothing of the image: no channel appears, an existing one is kept as it was.
        EXPECT_EQ(ownAlpha, image.HasAlpha());
        if (ownAlpha) {
            EXPECT_EQ(200, image.GetPixelAlpha(1, 1));
            EXPECT_EQ(200, image.GetPixelAlpha(3, 0));
        }
    }
}

TEST(PngEncode, AlphaMaxScalesTheWrittenAlpha)
{
    CRaster image = PatternImage(3, 1, 24);
    image.CreateAlpha();
    image.SetPixelAlpha(0, 0, 255);
    image.SetPixelAlpha(1, 0, 128);
    image.SetPixelAlpha(2, 0, 0);
    // Each alpha is written as a x 128 / 255: 255 becomes 128, 128 becomes 64.25 and is cut to 64,
    // and 0 stays 0.
    image.info.nAlphaMax = 128;
    PngRead r = ReadPng(EncodePng(image));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(128, r.At(0, 0)[3]);
    EXPECT_EQ(64, r.At(1, 0)[3]);
    EXPECT_EQ(0, r.At(2, 0)[3]);
}

// A file that takes only a limited number of bytes; writes beyond fail.
class ShortFile : public ImageMemoryFile
{
public:
    // The file is opened on construction, so it can be handed to Encode at once.
    explicit ShortFile(size_t limit) : nLimit(limit) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        // The comparison comes first because the difference is unsigned and would wrap to a huge
        // number once the file had outgrown its limit.
        size_t room = nLimit > (size_t)nSize ? nLimit - nSize : 0;
        // Like fwrite, this counts whole items. With 10 bytes of room and 20 items of 1 byte, 10
        // are written and returned, and the caller sees the lower count. The division is reached
        // only if size x count exceeds the room, so size can't be 0 there.
        size_t n = size * count <= room ? count : room / size;
        return ImageMemoryFile::Write(buffer, size, n);
    }
    size_t nLimit;
};

TEST(PngEncode, WriteErrorsAndEmptyImages)
{
    CRaster image = PatternImage(40, 30, 8);
    image.SetTransparentIndex(3);
    // The output breaks off at the very first byte, right after the 8-byte signature, and at two
    // later points. The message is the same for all of them.
    for (size_t limit : {(size_t)0, (size_t)8, (size_t)60, (size_t)400}) {
        SCOPED_TRACE(limit);
        ShortFile file(limit);
        EXPECT_FALSE(image.Encode(&file, ImageTypePng));
        EXPECT_STREQ("Error saving PNG file", image.GetLastError());
    }
    // Repeats the failure for an image with an alpha channel, which is written as RGBA rather than
    // with a palette.
    CRaster alpha = PatternImage(40, 30, 24);
    alpha.CreateAlpha();
    ShortFile file(100);
    EXPECT_FALSE(alpha.Encode(&file, ImageTypePng));
    EXPECT_STREQ("Error saving PNG file", alpha.GetLastError());

    CRaster empty;
    BYTE* buffer = nullptr;
    long size = 0;
    // An image without pixels is turned down with a message of its own, not the codec's, and no
    // type of output is started.
    EXPECT_FALSE(empty.Encode(buffer, size, ImageTypePng));
    EXPECT_STREQ("null image!!!", empty.GetLastError());
}

// ---- through the file interface ------------------------------------------------------------------

TEST(PngFiles, LoadAndDecodeWithAndWithoutType)
{
    Bytes file = WritePng(Pattern(PNG_COLOR_TYPE_PALETTE, 8, 6, 4, true));
    TempFile png(file);
    // Load treats the type as a hint: a file announced as BMP or GIF is still recognised as PNG,
    // and the image ends up with the type that was found.
    for (DWORD type : {(DWORD)ImageTypePng, (DWORD)ImageTypeUnknown, (DWORD)ImageTypeBmp, (DWORD)ImageTypeGif}) {
        SCOPED_TRACE(type);
        CRaster image;
        ASSERT_TRUE(image.Load(png.path.c_str(), type)) << image.GetLastError();
        EXPECT_EQ((DWORD)ImageTypePng, image.info.dwImageType);
        EXPECT_EQ(6u, image.GetWidth());
        EXPECT_EQ(8, image.GetBpp());

    }
    // Decode does not fall back to probing: with the type of another codec it fails.
    for (DWORD type : {(DWORD)ImageTypePng, (DWORD)ImageTypeUnknown, (DWORD)ImageTypeBmp}) {
        SCOPED_TRACE(type);
        CRaster fromMemory;
        ImageMemoryFile mem(file.data(), (DWORD)file.size());
        EXPECT_EQ(type != ImageTypeBmp, fromMemory.Decode(&mem, type));
        // After the refusal the image is still empty, so its height is 0.
        EXPECT_EQ(type != ImageTypeBmp ? 4u : 0u, fromMemory.GetHeight());
    }

    // Named as PNG, a file of another format keeps libpng's text.
    CRaster bmp(2, 2, 24, 0);
    // Encode allocates the memory and the caller releases it with free. It has to wait until the
    // decoding further down has read from it.
    BYTE* buffer = nullptr;
    long size = 0;
    ASSERT_TRUE(bmp.Encode(buffer, size, ImageTypeBmp));
    CRaster named;
    ImageMemoryFile mem(buffer, (DWORD)size);
    EXPECT_FALSE(named.Decode(&mem, ImageTypePng));
    EXPECT_STRNE("", named.GetLastError());
    // This would be the text of the search through all codecs. Its absence shows that a named type
    // goes straight to that codec, whose own message is kept.
    EXPECT_STRNE("Decode: Unknown or wrong format", named.GetLastError());
    free(buffer);

    // Save and Load by name.
    TempFile target(Bytes{});
    CRaster source = PatternImage(5, 3, 24);
    ASSERT_TRUE(source.Save(target.path.c_str(), ImageTypePng));
    CRaster loaded;
    ASSERT_TRUE(loaded.Load(target.path.c_str(), ImageTypeUnknown));
    EXPECT_EQ((DWORD)ImageTypePng, loaded.info.dwImageType);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_TRUE(SameRgb(source.GetPixelColor(x, y), loaded.GetPixelColor(x, y))) << x << "," << y;
}

}  // namespace

} // namespace png_test
