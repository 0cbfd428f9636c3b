// GIF writer: every compressor and depth read back by giflib and by our own decoder, the code
// streams' shape, true-colour tiles, animations, refused pages and write errors.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "imagestdiofile.h"
#include "rastergif.h"
#include <gif_lib.h>
#include <memory>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace gif_encode_test {

namespace {

// ---- building images --------------------------------------------------------------------------

// Pixel patterns, indexed from the top row, within 2^bits colours.
enum Pattern { Flat, Noise, Runs, Stripes };

BYTE PatternPixel(Pattern p, int x, int y, int width, int bits, unsigned* seed)
{
    int colours = 1 << bits;
    switch (p) {
    case Flat:    return (BYTE)(colours - 1);
    case Noise:   *seed = *seed * 1103515245u + 12345u; return (BYTE)((*seed >> 16) % colours);
    case Stripes: return (BYTE)((y / 3) % colours);
    default: {
        // Runs of lengths 1, 2, 3, ... with a new value for each run, crossing rows.
        long i = (long)y * width + x, n = 1, start = 0;
        while (start + n <= i)
            start += n++;
        return (BYTE)((n * 7 + (n > 40 ? 0 : n / 3)) % colours);
    }
    }
}

// A palette image of the given depth; entry i is (i, 255 - i, i * 3).
void MakePaletteImage(CRaster& image, int width, int height, int bits, Pattern pattern, unsigned seed = 1)
{
    ASSERT_TRUE(image.Create(width, height, bits, ImageTypeGif));
    for (int i = 0; i < (1 << bits); i++)
        image.SetPaletteColor((BYTE)i, Rgb((BYTE)i, (BYTE)(255 - i), (BYTE)(i * 3)));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            image.SetPixelIndex(x, height - 1 - y, PatternPixel(pattern, x, y, width, bits, &seed));
}

// ---- files ------------------------------------------------------------------------------------

Bytes EncodeToBytes(CRasterGIF& gif)
{
    ImageMemoryFile mem;
    mem.Open();
    EXPECT_TRUE(gif.Encode(&mem)) << gif.GetLastError();
    return Contents(mem);
}

Bytes EncodePagesToBytes(CRasterGIF& gif, CRaster** pages, int count, bool localColorTables)
{
    ImageMemoryFile mem;
    mem.Open();
    EXPECT_TRUE(gif.EncodePages(&mem, pages, count, localColorTables)) << gif.GetLastError();
    return Contents(mem);
}

// ---- giflib -----------------------------------------------------------------------------------

struct GiflibReader
{
    const Bytes* file;
    size_t pos;
};

int ReadFromBytes(GifFileType* gif, GifByteType* out, int n)
{
    GiflibReader* r = (GiflibReader*)gif->UserData;
    int k = (int)std::min<size_t>((size_t)n, r->file->size() - r->pos);
    memcpy(out, r->file->data() + r->pos, (size_t)k);
    r->pos += (size_t)k;
    return k;
}

struct GifCloser
{
    void operator()(GifFileType* gif) const { int e; DGifCloseFile(gif, &e); }
};
typedef std::unique_ptr<GifFileType, GifCloser> GifPtr;

// The file read whole by giflib; null, with a failure recorded, when giflib refuses it.
GifPtr Giflib(const Bytes& file, GiflibReader* reader)
{
    reader->file = &file;
    reader->pos = 0;
    int error = 0;
    GifPtr gif(DGifOpen(reader, ReadFromBytes, &error));
    EXPECT_TRUE(gif) << "giflib open error " << error;
    if (gif && DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "giflib read error " << gif->Error;
        gif.reset();
    }
    return gif;
}

bool GcbOf(const SavedImage& image, GraphicsControlBlock* gcb)
{
    for (int i = 0; i < image.ExtensionBlockCount; i++)
        if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE)
            return DGifExtensionToGCB(image.ExtensionBlocks[i].ByteCount, image.ExtensionBlocks[i].Bytes, gcb) == GIF_OK;
    return false;
}

// Blocks of one function before the image (giflib files comments and loops under the image that
// follows; the trailer's under the file).
std::vector<const ExtensionBlock*> ExtensionsOf(const SavedImage& image, int function)
{
    std::vector<const ExtensionBlock*> out;
    for (int i = 0; i < image.ExtensionBlockCount; i++)
        if (image.ExtensionBlocks[i].Function == function)
            out.push_back(&image.ExtensionBlocks[i]);
    return out;
}

void ExpectSameColours(const ColorMapObject* map, const CRaster& image)
{
    ASSERT_TRUE(map);
    ASSERT_EQ(1 << image.GetBpp(), map->ColorCount);
    for (int i = 0; i < map->ColorCount; i++) {
        RGBQUAD c = image.GetPaletteColor((BYTE)i);
        EXPECT_EQ(c.rgbRed, map->Colors[i].Red) << "entry " << i;
        EXPECT_EQ(c.rgbGreen, map->Colors[i].Green) << "entry " << i;
        EXPECT_EQ(c.rgbBlue, map->Colors[i].Blue) << "entry " << i;
    }
}

bool DecodeOwn(const Bytes& file, CRaster& image, long frame = 0)
{
    image.info.nFrame = frame;
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return image.Decode(&mem, ImageTypeGif);
}

// ---- the code stream --------------------------------------------------------------------------

// The codes of an image's data as a decoder reads them, with the width each was read at.
struct CodeStream
{
    std::vector<int> codes;
    int maxWidth = 0;
    int clears = 0;
    bool ended = false;
};

CodeStream ReadCodes(const Bytes& file, size_t dataStart)
{
    CodeStream out;
    int minSize = file[dataStart];
    Bytes data;
    size_t p = dataStart + 1;
    while (p < file.size() && file[p] != 0) {
        data.insert(data.end(), file.begin() + p + 1, file.begin() + p + 1 + file[p]);
        p += 1 + file[p];
    }
    int clear = 1 << minSize, width = minSize + 1, next = clear + 2;
    bool first = true;
    size_t bit = 0;
    while (bit + width <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; i++, bit++)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        out.codes.push_back(code);
        out.maxWidth = std::max(out.maxWidth, width);
        if (code == clear) {
            out.clears++;
            width = minSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == clear + 1) {
            out.ended = true;
            break;
        }
        if (!first && next < 4096 && ++next == (1 << width) && width < 12)
            width++;
        first = false;
    }
    return out;
}

// Offset of the first image's LZW Minimum Code Size byte.
size_t FirstImageData(const Bytes& file)
{
    size_t p = 13;
    if (file[10] & 0x80)
        p += 3u << ((file[10] & 7) + 1);
    while (file[p] == 0x21) {
        p += 2;
        while (file[p] != 0)
            p += 1 + file[p];
        p++;
    }
    size_t packed = p + 9;
    p += 10;
    if (file[packed] & 0x80)
        p += 3u << ((file[packed] & 7) + 1);
    return p;
}

}   // namespace

// Each compressor, at each depth and on patterns from flat to noise, gives a file that giflib
// and our decoder read back to the same indices and palette. The sizes make every compressor
// fill the decoder's table and clear it at least once on the larger images.
TEST(GifEncode, CompressorsRoundTripAtEveryDepth)
{
    struct Case { int width, height; Pattern pattern; };
    const Case cases[] = {
        {1, 1, Flat}, {3, 2, Noise}, {100, 100, Flat}, {160, 120, Noise},
        {211, 97, Runs}, {64, 300, Stripes}, {300, 200, Noise},
    };
    for (DWORD option : {0u, 1u, 2u}) {
        for (int bits : {1, 4, 8}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "option " << option << ", " << bits << " bits, " << c.width
                                                << "x" << c.height << " pattern " << c.pattern);
                CRasterGIF gif;
                MakePaletteImage(gif, c.width, c.height, bits, c.pattern);
                gif.info.dwCodecOption = option;
                Bytes file = EncodeToBytes(gif);

                GiflibReader reader;
                GifPtr g = Giflib(file, &reader);
                ASSERT_TRUE(g);
                ASSERT_EQ(1, g->ImageCount);
                EXPECT_EQ(c.width, g->SWidth);
                EXPECT_EQ(c.height, g->SHeight);
                ExpectSameColours(g->SColorMap, gif);
                const SavedImage& si = g->SavedImages[0];
                EXPECT_EQ(0, si.ImageDesc.Left);
                EXPECT_EQ(0, si.ImageDesc.Top);
                EXPECT_FALSE(si.ImageDesc.Interlace);
                EXPECT_EQ(nullptr, si.ImageDesc.ColorMap);
                Bytes expected = TopDownIndices(gif);
                ASSERT_EQ(expected, Bytes(si.RasterBits, si.RasterBits + expected.size()));

                CRaster own;
                ASSERT_TRUE(DecodeOwn(file, own)) << own.GetLastError();
                EXPECT_EQ(gif.GetBpp(), own.GetBpp());
                EXPECT_EQ(expected, TopDownIndices(own));
                for (int i = 0; i < (1 << bits); i++)
                    EXPECT_TRUE(SameRgb(gif.GetPaletteColor((BYTE)i), own.GetPaletteColor((BYTE)i)));
            }
        }
    }
}

// The screen descriptor's packed byte and the minimum code size follow the depth.
TEST(GifEncode, ScreenAndCodeSizePerDepth)
{
    const struct { int bits; BYTE packed; BYTE codeSize; size_t table; } cases[] = {
        {1, 0x80, 2, 2}, {4, 0xE3, 4, 16}, {8, 0xE7, 8, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        CRasterGIF gif;
        MakePaletteImage(gif, 5, 3, c.bits, Noise);
        Bytes file = EncodeToBytes(gif);
        ASSERT_GT(file.size(), 13 + 3 * c.table);
        EXPECT_EQ(0, memcmp(file.data(), "GIF89a\x05\x00\x03\x00", 10));
        EXPECT_EQ(c.packed, file[10]);
        EXPECT_EQ(0, file[11]);
        EXPECT_EQ(0, file[12]);
        EXPECT_EQ(c.codeSize, file[FirstImageData(file)]);
        EXPECT_EQ(0x3B, file.back());
    }
}

// A flat 100 x 100 image: the run-length codes are few and all decodable, the uncompressed mode
// sends one code per pixel with a clear code before the decoder's table would fill, and LZW grows
// its codes to 12 bits.
TEST(GifEncode, CodeStreamsOfEachCompressor)
{
    CRasterGIF gif;
    MakePaletteImage(gif, 100, 100, 8, Flat);

    gif.info.dwCodecOption = 0;
    Bytes file = EncodeToBytes(gif);
    CodeStream rle = ReadCodes(file, FirstImageData(file));
    EXPECT_TRUE(rle.ended);
    EXPECT_EQ(256, rle.codes.front());
    EXPECT_LT(rle.codes.size(), 200u);
    // After the first pixel, runs of increasing length: codes 258, 259, 260, ...
    ASSERT_GT(rle.codes.size(), 4u);
    EXPECT_EQ(255, rle.codes[1]);
    EXPECT_EQ(258, rle.codes[2]);
    EXPECT_EQ(259, rle.codes[3]);

    gif.info.dwCodecOption = 1;
    file = EncodeToBytes(gif);
    CodeStream none = ReadCodes(file, FirstImageData(file));
    EXPECT_TRUE(none.ended);
    size_t pixels = 0;
    for (int code : none.codes)
        pixels += code == 255;
    EXPECT_EQ(10000u, pixels);
    EXPECT_EQ(none.codes.size(), pixels + none.clears + 1);
    // Clear codes keep the table below 4,096 entries: 10,000 pixels need at least two more.
    EXPECT_GE(none.clears, 3);
    EXPECT_EQ(12, none.maxWidth);

    gif.info.dwCodecOption = 2;
    file = EncodeToBytes(gif);
    CodeStream lzw = ReadCodes(file, FirstImageData(file));
    EXPECT_TRUE(lzw.ended);
    EXPECT_LT(lzw.codes.size(), 200u);

    CRasterGIF noise;
    MakePaletteImage(noise, 200, 200, 8, Noise);
    noise.info.dwCodecOption = 2;
    file = EncodeToBytes(noise);
    lzw = ReadCodes(file, FirstImageData(file));
    EXPECT_TRUE(lzw.ended);
    EXPECT_EQ(12, lzw.maxWidth);
    EXPECT_GE(lzw.clears, 2);
}

// A blank canvas of 9 million pixels is one run longer than the decoder's table can describe
// (about 7.4 million pixels in runs 1, 2, 3, ...): the run codes start over after a forced clear.
TEST(GifEncode, RunLongerThanTheTable)
{
    for (int bits : {1, 8}) {
        SCOPED_TRACE(bits);
        CRasterGIF gif;
        ASSERT_TRUE(gif.Create(3000, 3000, bits, ImageTypeGif));
        gif.Clear(0xFF);
        Bytes file = EncodeToBytes(gif);
        CodeStream codes = ReadCodes(file, FirstImageData(file));
        EXPECT_TRUE(codes.ended);
        EXPECT_GE(codes.clears, 2);

        GiflibReader reader;
        GifPtr g = Giflib(file, &reader);
        ASSERT_TRUE(g);
        const GifByteType* raster = g->SavedImages[0].RasterBits;
        const BYTE last = (BYTE)((1 << bits) - 1);
        size_t wrong = 0;
        for (size_t i = 0; i < 3000u * 3000u; i++)
            wrong += raster[i] != last;
        EXPECT_EQ(0u, wrong);
    }
}

// Sub-blocks: at most 254 data bytes for the code compressors, 255 for the run-length one.
TEST(GifEncode, SubBlockSizes)
{
    for (DWORD option : {0u, 1u, 2u}) {
        CRasterGIF gif;
        MakePaletteImage(gif, 120, 90, 8, Noise);
        gif.info.dwCodecOption = option;
        Bytes file = EncodeToBytes(gif);
        size_t p = FirstImageData(file) + 1;
        int largest = 0;
        while (file[p] != 0) {
            largest = std::max<int>(largest, file[p]);
            p += 1 + file[p];
        }
        EXPECT_EQ(option == 0 ? 255 : 254, largest) << "option " << option;
        EXPECT_EQ(file.size(), p + 2);
    }
}

// Transparency, delay, disposal and comment reach the file; without transparency the index byte
// is 0xFF and the flag clear; a long comment is cut to 255 characters, an empty one is left out.
TEST(GifEncode, GraphicControlAndComment)
{
    const std::string longText(300, 'c');
    const struct { long trans; DWORD delay; int disposal; std::string comment; } cases[] = {
        {-1, 0, 0, ""}, {3, 25, 2, "made here"}, {0, 0x1234, 1, longText}, {7, 1, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trans);
        CRasterGIF gif;
        MakePaletteImage(gif, 9, 4, 4, Noise);
        gif.SetTransparentIndex(c.trans);
        gif.info.dwFrameDelay = c.delay;
        gif.SetDisposalMethod(c.disposal);
        gif.SetComment(c.comment.c_str());
        Bytes file = EncodeToBytes(gif);

        // The extension's bytes as written.
        size_t gce = 13 + 3 * 16;
        ASSERT_EQ(0, memcmp(&file[gce], "\x21\xF9\x04", 3));
        EXPECT_EQ((c.trans != -1 ? 1 : 0) | (c.disposal << 2), file[gce + 3]);
        EXPECT_EQ((BYTE)c.trans, file[gce + 6]);
        EXPECT_EQ(0, file[gce + 7]);

        GiflibReader reader;
        GifPtr g = Giflib(file, &reader);
        ASSERT_TRUE(g);
        GraphicsControlBlock gcb;
        ASSERT_TRUE(GcbOf(g->SavedImages[0], &gcb));
        EXPECT_EQ(c.trans == -1 ? NO_TRANSPARENT_COLOR : (int)c.trans, gcb.TransparentColor);
        EXPECT_EQ((int)c.delay, gcb.DelayTime);
        EXPECT_EQ(c.disposal, gcb.DisposalMode);
        auto comments = ExtensionsOf(g->SavedImages[0], COMMENT_EXT_FUNC_CODE);
        auto loops = ExtensionsOf(g->SavedImages[0], APPLICATION_EXT_FUNC_CODE);
        EXPECT_TRUE(loops.empty());
        std::string expected = c.comment.substr(0, 255);
        if (expected.empty()) {
            EXPECT_TRUE(comments.empty());
        } else {
            ASSERT_EQ(1u, comments.size());
            EXPECT_EQ(expected, std::string((char*)comments[0]->Bytes, comments[0]->ByteCount));
        }

        // The codec itself, which keeps the comment it read.
        CRasterGIF own;
        ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
        ASSERT_TRUE(own.Decode(&mem));
        EXPECT_EQ(c.trans, own.GetTransparentIndex());
        EXPECT_EQ(c.delay, own.info.dwFrameDelay);
        char text[256] = {0};
        own.GetComment(text);
        EXPECT_EQ(expected, std::string(text, strnlen(text, 255)));
    }
}

// A 20 x 16 true-colour image goes out as four tiles with 256-entry local tables; giflib's tiles
// laid out on the screen and our decoder's assembled image both give back every colour, and a
// transparent colour takes entry 0 of each tile.
TEST(GifEncode, TrueColourTiles)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        CRasterGIF gif;
        ASSERT_TRUE(gif.Create(20, 16, 24, ImageTypeGif));
        const RGBQUAD key = Rgb(1, 2, 3);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 20; x++)
                gif.SetPixelColor(x, 15 - y, (x + y) % 7 == 0 ? key : Rgb((BYTE)(x * 12), (BYTE)(y * 15), (BYTE)(x * y)));
        // Black pixels share entry 0 with the tile's default.
        gif.SetPixelColor(5, 15, Rgb(0, 0, 0));
        if (transparent) {
            gif.SetTransparentColor(key);
            gif.SetTransparentIndex(0);
        }
        gif.SetComment("tiles");
        Bytes file = EncodeToBytes(gif);
        EXPECT_EQ(0x11, file[10]);

        GiflibReader reader;
        GifPtr g = Giflib(file, &reader);
        ASSERT_TRUE(g);
        EXPECT_EQ(nullptr, g->SColorMap);
        ASSERT_EQ(4, g->ImageCount);
        const int tiles[4][4] = {{0, 0, 17, 15}, {17, 0, 3, 15}, {0, 15, 17, 1}, {17, 15, 3, 1}};
        std::vector<RGBQUAD> screen(20 * 16, Rgb(9, 9, 9));
        for (int t = 0; t < 4; t++) {
            const SavedImage& si = g->SavedImages[t];
            const GifImageDesc& d = si.ImageDesc;
            EXPECT_EQ(tiles[t][0], d.Left);
            EXPECT_EQ(tiles[t][1], d.Top);
            ASSERT_EQ(tiles[t][2], d.Width);
            ASSERT_EQ(tiles[t][3], d.Height);
            ASSERT_TRUE(d.ColorMap);
            EXPECT_EQ(256, d.ColorMap->ColorCount);
            GraphicsControlBlock gcb;
            ASSERT_TRUE(GcbOf(si, &gcb));
            EXPECT_EQ(transparent ? 0 : NO_TRANSPARENT_COLOR, gcb.TransparentColor);
            EXPECT_EQ(0, gcb.DelayTime);
            EXPECT_EQ(0, gcb.DisposalMode);
            for (int y = 0; y < d.Height; y++)
                for (int x = 0; x < d.Width; x++) {
                    int index = si.RasterBits[y * d.Width + x];
                    if (transparent && SameRgb(gif.GetPixelColor(d.Left + x, 15 - d.Top - y), key)) {
                        EXPECT_EQ(0, index);
                    }
                    GifColorType c = d.ColorMap->Colors[index];
                    screen[(d.Top + y) * 20 + d.Left + x] = Rgb(c.Red, c.Green, c.Blue);
                }
        }
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 20; x++)
                EXPECT_TRUE(SameRgb(gif.GetPixelColor(x, 15 - y), screen[y * 20 + x]))
                    << x << "," << y << " " << RgbText(screen[y * 20 + x]);

        CRaster own;
        ASSERT_TRUE(DecodeOwn(file, own));
        ASSERT_EQ(24, own.GetBpp());
        ASSERT_EQ(20u, own.GetWidth());
        ASSERT_EQ(16u, own.GetHeight());
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 20; x++)
                EXPECT_TRUE(SameRgb(gif.GetPixelColor(x, y), own.GetPixelColor(x, y))) << x << "," << y;
    }
}

// Several pages as one animation: the loop extension follows nLoops (0 endless, 1 none, n as
// n - 1), disposal and comment come from the writer, delay, transparency, position and compressor
// from each page.
TEST(GifEncode, PagesWithLoopsAndPerPageSettings)
{
    CRaster pages[3];
    MakePaletteImage(pages[0], 40, 30, 8, Noise, 1);
    MakePaletteImage(pages[1], 40, 30, 8, Runs, 2);
    MakePaletteImage(pages[2], 10, 6, 4, Noise, 3);
    pages[0].info.dwFrameDelay = 10;
    pages[1].info.dwFrameDelay = 20;
    pages[1].info.dwCodecOption = 2;
    pages[1].SetTransparentIndex(5);
    pages[2].info.dwCodecOption = 1;
    pages[2].SetFramePosition(30, 24);
    CRaster* list[3] = {&pages[0], &pages[1], &pages[2]};

    const struct { int loops; int written; } cases[] = {{0, 0}, {1, -1}, {3, 2}};
    for (bool local : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "loops " << c.loops << " local " << local);
            CRasterGIF gif;
            gif.SetLoops(c.loops);
            gif.SetDisposalMethod(1);
            gif.SetComment("anim");
            Bytes file = EncodePagesToBytes(gif, list, 3, local);

            GiflibReader reader;
            GifPtr g = Giflib(file, &reader);
            ASSERT_TRUE(g);
            ASSERT_EQ(3, g->ImageCount);
            EXPECT_EQ(40, g->SWidth);
            EXPECT_EQ(30, g->SHeight);
            ExpectSameColours(g->SColorMap, pages[0]);
            auto apps = ExtensionsOf(g->SavedImages[0], APPLICATION_EXT_FUNC_CODE);
            if (c.written < 0) {
                EXPECT_TRUE(apps.empty());
            } else {
                ASSERT_EQ(1u, apps.size());
                ASSERT_EQ(11, apps[0]->ByteCount);
                EXPECT_EQ(0, memcmp(apps[0]->Bytes, "NETSCAPE2.0", 11));
                const ExtensionBlock& sub = apps[0][1];     // the data sub-block follows
                ASSERT_EQ(3, sub.ByteCount);
                EXPECT_EQ(1, sub.Bytes[0]);
                EXPECT_EQ(c.written, sub.Bytes[1] | (sub.Bytes[2] << 8));
            }
            auto comments = ExtensionsOf(g->SavedImages[0], COMMENT_EXT_FUNC_CODE);
            ASSERT_EQ(1u, comments.size());
            EXPECT_EQ("anim", std::string((char*)comments[0]->Bytes, comments[0]->ByteCount));

            const int delays[3] = {10, 20, 0}, trans[3] = {NO_TRANSPARENT_COLOR, 5, NO_TRANSPARENT_COLOR};
            for (int k = 0; k < 3; k++) {
                const SavedImage& si = g->SavedImages[k];
                GraphicsControlBlock gcb;
                ASSERT_TRUE(GcbOf(si, &gcb));
                EXPECT_EQ(delays[k], gcb.DelayTime);
                EXPECT_EQ(trans[k], gcb.TransparentColor);
                EXPECT_EQ(1, gcb.DisposalMode);
                EXPECT_EQ(k == 2 ? 30 : 0, si.ImageDesc.Left);
                EXPECT_EQ(k == 2 ? 24 : 0, si.ImageDesc.Top);
                if (k == 0 || !local)
                    EXPECT_EQ(nullptr, si.ImageDesc.ColorMap);
                else
                    ExpectSameColours(si.ImageDesc.ColorMap, pages[k]);
                Bytes expected = TopDownIndices(pages[k]);
                EXPECT_EQ(expected, Bytes(si.RasterBits, si.RasterBits + expected.size())) << "page " << k;
            }

            // Our decoder: frame 1 is laid over frame 0 (disposal 1) unless it has its own table.
            CRaster frame0, frame1;
            ASSERT_TRUE(DecodeOwn(file, frame0, 0));
            EXPECT_EQ(3, frame0.info.nFrameCount);
            EXPECT_EQ(TopDownIndices(pages[0]), TopDownIndices(frame0));
            ASSERT_TRUE(DecodeOwn(file, frame1, 1));
            Bytes expected = TopDownIndices(pages[1]), under = TopDownIndices(pages[0]);
            for (size_t i = 0; i < expected.size() && !local; i++)
                if (expected[i] == 5)
                    expected[i] = under[i];
            EXPECT_EQ(expected, TopDownIndices(frame1));
        }
    }
}

// The dispatch writes single images and animations through a fresh writer: loop 0, disposal 0.
TEST(GifEncode, ThroughTheDispatch)
{
    CRaster image;
    MakePaletteImage(image, 33, 21, 4, Runs);
    BYTE* buffer = NULL;
    long size = 0;
    ASSERT_TRUE(image.Encode(buffer, size, ImageTypeGif)) << image.GetLastError();
    Bytes file(buffer, buffer + size);
    free(buffer);
    buffer = NULL;
    CRaster own;
    ASSERT_TRUE(DecodeOwn(file, own));
    EXPECT_EQ(TopDownIndices(image), TopDownIndices(own));

    CRaster second;
    MakePaletteImage(second, 33, 21, 4, Noise);
    CRaster* pages[2] = {&image, &second};
    ImageMemoryFile mem;
    mem.Open();
    ASSERT_TRUE(image.EncodePages(&mem, pages, 2, ImageTypeGif)) << image.GetLastError();
    file = Contents(mem);
    GiflibReader reader;
    GifPtr g = Giflib(file, &reader);
    ASSERT_TRUE(g);
    ASSERT_EQ(2, g->ImageCount);
    auto apps = ExtensionsOf(g->SavedImages[0], APPLICATION_EXT_FUNC_CODE);
    ASSERT_EQ(1u, apps.size());
    const ExtensionBlock& sub = apps[0][1];
    EXPECT_EQ(0, sub.Bytes[1] | (sub.Bytes[2] << 8));
    GraphicsControlBlock gcb;
    ASSERT_TRUE(GcbOf(g->SavedImages[1], &gcb));
    EXPECT_EQ(0, gcb.DisposalMode);
    EXPECT_EQ(TopDownIndices(second), Bytes(g->SavedImages[1].RasterBits, g->SavedImages[1].RasterBits + 33 * 21));

    CRaster empty;
    EXPECT_FALSE(empty.Encode(buffer, size, ImageTypeGif));
    EXPECT_STREQ("null image!!!", empty.GetLastError());
}

// Bad arguments and pages that cannot be written are refused before anything is written.
TEST(GifEncode, PagesRefused)
{
    CRaster a, b, truecolour, wide, deep, oneBit, offside;
    MakePaletteImage(a, 20, 10, 4, Noise);
    MakePaletteImage(b, 20, 10, 4, Runs);
    ASSERT_TRUE(truecolour.Create(20, 10, 24, ImageTypeGif));
    MakePaletteImage(wide, 21, 10, 4, Noise);
    MakePaletteImage(deep, 20, 10, 8, Noise);
    MakePaletteImage(oneBit, 20, 10, 1, Noise);
    MakePaletteImage(offside, 5, 5, 4, Noise);
    offside.SetFramePosition(16, 0);
    const char* badFormat = "Bad image format: GIF pages must be 1, 4 or 8-bit palette images inside the first page";

    const struct { std::vector<CRaster*> pages; bool local; bool noList; const char* text; } cases[] = {
        {{}, false, false, "multipage GIF, no images!"},
        {{nullptr, &a}, false, false, "multipage GIF, no images!"},
        {{&a, &b}, false, true, "multipage GIF, no images!"},
        {{&a, &b, nullptr}, false, false, "Bad image pointer"},
        {{&a, &truecolour}, false, false, badFormat},
        {{&truecolour, &a}, false, false, badFormat},
        {{&a, &wide}, false, false, badFormat},
        {{&a, &offside}, false, false, badFormat},
        {{&a, &deep}, false, false, badFormat},     // indices past the global table
        {{&oneBit, &a}, false, false, badFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages.size() << " pages, " << c.text);
        CRasterGIF gif;
        ImageMemoryFile mem;
        mem.Open();
        CRaster** list = c.noList ? nullptr : const_cast<CRaster**>(c.pages.data());
        EXPECT_FALSE(gif.EncodePages(&mem, list, (int)c.pages.size(), c.local));
        EXPECT_STREQ(c.text, gif.GetLastError());
        EXPECT_EQ(0, mem.Size());
    }

    CRasterGIF gif;
    CRaster* two[2] = {&a, &b};
    EXPECT_FALSE(gif.EncodePages(nullptr, two, 2, false));
    EXPECT_STREQ("invalid file pointer", gif.GetLastError());

    // With local tables a deeper page has its own colours and is written.
    CRaster* mixed[2] = {&oneBit, &deep};
    Bytes file = EncodePagesToBytes(gif, mixed, 2, true);
    GiflibReader reader;
    GifPtr g = Giflib(file, &reader);
    ASSERT_TRUE(g);
    ExpectSameColours(g->SavedImages[1].ImageDesc.ColorMap, deep);
    EXPECT_EQ(TopDownIndices(deep), Bytes(g->SavedImages[1].RasterBits, g->SavedImages[1].RasterBits + 200));

    // The refusal reaches the caller of the dispatch too.
    CRaster* bad[2] = {&a, &truecolour};
    ImageMemoryFile mem2;
    mem2.Open();
    EXPECT_FALSE(a.EncodePages(&mem2, bad, 2, ImageTypeGif));
    EXPECT_STREQ(badFormat, a.GetLastError());
}

// A write that fails anywhere, with or without an error state in the file, makes the writer
// answer false with "Write Error in GIF file": for each compressor, true colour and animations.
TEST(GifEncode, WriteErrorsAreFailures)
{
    CRaster page;
    MakePaletteImage(page, 50, 40, 8, Noise);
    CRaster* pages[2] = {&page, &page};

    enum Kind { Rle, None, Lzw, TrueColour, Pages };
    for (Kind kind : {Rle, None, Lzw, TrueColour, Pages}) {
        CRasterGIF gif;
        if (kind == TrueColour) {
            ASSERT_TRUE(gif.Create(40, 30, 24, ImageTypeGif));
            for (int y = 0; y < 30; y++)
                for (int x = 0; x < 40; x++)
                    gif.SetPixelColor(x, y, Rgb((BYTE)(x * 6), (BYTE)(y * 8), (BYTE)(x ^ y)));
        } else {
            MakePaletteImage(gif, 50, 40, 8, Noise);
            gif.info.dwCodecOption = kind == None ? 1 : kind == Lzw ? 2 : 0;
        }
        auto write = [&](ImageFile* file) {
            return kind == Pages ? gif.EncodePages(file, pages, 2, false) : gif.Encode(file);
        };
        ImageMemoryFile whole;
        whole.Open();
        ASSERT_TRUE(write(&whole));
        long size = whole.Size();
        // Cut in the header, in the colour table, in the image data and at the trailer.
        for (long limit : {3L, 100L, size / 2, size - 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " limit " << limit);
            ShortFile file(limit);
            strcpy(gif.info.szErrorText, "");
            EXPECT_FALSE(write(&file));
            EXPECT_STREQ("Write Error in GIF file", gif.GetLastError());
        }

        // A C stream on a full device fails when its buffer is flushed.
        FILE* full = fopen("/dev/full", "wb");
        if (full) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " /dev/full");
            ImageStdioFile file(full);
            EXPECT_FALSE(write(&file));
            EXPECT_STREQ("Write Error in GIF file", gif.GetLastError());
            fclose(full);
        }
    }
}

} // namespace gif_encode_test

