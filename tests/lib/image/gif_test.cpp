// GIF decoder: hand-built files for the stream structure, interlacing, frames and composition;
// Debian's GIF test images against the reference pixels shipped with them and against giflib.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rastergif.h"
#include <gif_lib.h>
#include <dirent.h>
#include <stdlib.h>
#include <map>

namespace {

// ---- a GIF writer for fixtures ---------------------------------------------------------------
// Minimum code size 7 makes every code exactly one byte wide as long as a clear code comes often
// enough, so the data below is readable by eye: 0x80 clear, 0x81 end, anything else a pixel.
Bytes LzwData(const Bytes& pixels)
{
    Bytes codes = {0x80};
    int sinceClear = 0;
    for (BYTE p : pixels) {
        if (sinceClear == 120) {
            codes.push_back(0x80);
            sinceClear = 0;
        }
        codes.push_back(p & 0x7F);
        sinceClear++;
    }
    codes.push_back(0x81);
    Bytes out = {7};
    for (size_t i = 0; i < codes.size(); i += 255) {
        size_t n = std::min<size_t>(255, codes.size() - i);
        out.push_back((BYTE)n);
        out.insert(out.end(), codes.begin() + i, codes.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

struct GifWriter
{
    Bytes b;
    GifWriter(int width, int height, int globalSize = 4, bool version87 = false)
    {
        const char* sig = version87 ? "GIF87a" : "GIF89a";
        b.insert(b.end(), sig, sig + 6);
        Put16(b, width);
        Put16(b, height);
        if (globalSize) {
            int field = 0;
            while ((2 << field) < globalSize)
                field++;
            PutBytes(b, {0x80 | field, 0, 0});
            for (int i = 0; i < (2 << field); i++)
                PutBytes(b, {i * 16, 255 - i * 16, i});    // entry i: (16i, 255 - 16i, i)
        } else {
            PutBytes(b, {0x02, 0, 0});                     // no global table, size field 2
        }
    }
    GifWriter& Control(int disposal, int transparent = -1, int delay = 0, int blockSize = 4)
    {
        PutBytes(b, {0x21, 0xF9, blockSize, (disposal << 2) | (transparent >= 0 ? 1 : 0)});
        Put16(b, delay);
        PutBytes(b, {transparent >= 0 ? transparent : 0, 0});
        return *this;
    }
    GifWriter& Image(int left, int top, int width, int height, const Bytes& pixels,
                     bool interlaced = false, const std::vector<RGBQUAD>& local = {})
    {
        b.push_back(0x2C);
        Put16(b, left);
        Put16(b, top);
        Put16(b, width);
        Put16(b, height);
        int packed = interlaced ? 0x40 : 0;
        if (!local.empty()) {
            int field = 0;
            while ((2 << field) < (int)local.size())
                field++;
            packed |= 0x80 | field;
            b.push_back((BYTE)packed);
            for (int i = 0; i < (2 << field); i++) {
                RGBQUAD c = i < (int)local.size() ? local[i] : Rgb(0, 0, 0);
                PutBytes(b, {c.rgbRed, c.rgbGreen, c.rgbBlue});
            }
        } else {
            b.push_back((BYTE)packed);
        }
        Bytes data = LzwData(pixels);
        b.insert(b.end(), data.begin(), data.end());
        return *this;
    }
    Bytes Done() { b.push_back(0x3B); return b; }
};

bool DecodeGif(const Bytes& file, CRaster& image, long frame = 0)
{
    image.info.nFrame = frame;
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return image.Decode(&mem, ImageTypeGif);
}

const char kSuite[] = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/";

std::vector<std::string> ListFiles(const std::string& dir, const char* suffix)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > strlen(suffix) && name.compare(name.size() - strlen(suffix), std::string::npos, suffix) == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}   // namespace

TEST(GifDecode, SingleImageAndItsSettings)
{
    for (bool old : {false, true}) {
        Bytes file = GifWriter(3, 2, 4, old).Control(0, 3, 25).Image(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).Done();
        CRaster image;
        ASSERT_TRUE(DecodeGif(file, image));
        EXPECT_EQ((DWORD)ImageTypeGif, image.info.dwImageType);
        EXPECT_EQ(4, image.GetBpp());
        EXPECT_EQ(1, image.info.nFrameCount);
        EXPECT_EQ(25u, image.info.dwFrameDelay);
        EXPECT_EQ(3, image.GetTransparentIndex());
        EXPECT_EQ((Bytes{0, 1, 2, 3, 2, 1}), TopDownIndices(image));
        EXPECT_TRUE(SameRgb(Rgb(32, 223, 2), image.GetPaletteColor(2)));
        // A transparent index pads the palette with white.
        EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), image.GetPaletteColor(4)));
        EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), image.GetPaletteColor(15)));
    }
    // Without transparency the rest of the palette stays black, and two entries give 1 bit.
    Bytes file = GifWriter(9, 1, 2).Image(0, 0, 9, 1, {1, 0, 1, 0, 0, 0, 0, 0, 1}).Done();
    CRaster image;
    ASSERT_TRUE(DecodeGif(file, image));
    EXPECT_EQ(1, image.GetBpp());
    EXPECT_EQ(-1, image.GetTransparentIndex());
    EXPECT_EQ((Bytes{1, 0, 1, 0, 0, 0, 0, 0, 1}), TopDownIndices(image));
}

TEST(GifDecode, InterlacedRowsLandOnceInPlace)
{
    for (int height : {1, 2, 3, 4, 5, 9, 17}) {
        SCOPED_TRACE(height);
        // Lines arrive in pass order; each carries its own top-down row number.
        Bytes pixels;
        for (int pass = 0; pass < 4; pass++) {
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int row = start[pass]; row < height; row += step[pass])
                PutBytes(pixels, {row, row});
        }
        GifWriter w(2, height, 32);
        Bytes file = w.Image(0, 0, 2, height, pixels, true).Done();
        CRaster image;
        ASSERT_TRUE(DecodeGif(file, image));
        Bytes expected;
        for (int row = 0; row < height; row++)
            PutBytes(expected, {row, row});
        EXPECT_EQ(expected, TopDownIndices(image));
    }
}

TEST(GifDecode, FramesDisposalAndComposition)
{
    Bytes first(16, 1);
    for (int disposal : {0, 1, 2, 3}) {
        SCOPED_TRACE(disposal);
        Bytes file = GifWriter(4, 4).Control(0).Image(0, 0, 4, 4, first)
                         .Control(disposal, 3).Image(1, 1, 2, 2, {3, 2, 2, 3}).Done();
        CRaster frame0, frame1, frame2;
        ASSERT_TRUE(DecodeGif(file, frame0, 0));
        EXPECT_EQ(first, TopDownIndices(frame0));
        EXPECT_EQ(-1, frame0.GetTransparentIndex());
        ASSERT_TRUE(DecodeGif(file, frame1, 1));
        EXPECT_EQ(2, frame1.info.nFrameCount);
        if (disposal == 1 || disposal == 2) {
            // Transparent pixels show the first frame; the result has its size.
            EXPECT_EQ((Bytes{1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1}), TopDownIndices(frame1));
            EXPECT_EQ(-1, frame1.GetTransparentIndex());
        } else {
            EXPECT_EQ((Bytes{3, 2, 2, 3}), TopDownIndices(frame1));
            EXPECT_EQ(3, frame1.GetTransparentIndex());
        }
        EXPECT_FALSE(DecodeGif(file, frame2, 2));
        EXPECT_EQ(2, frame2.info.nFrameCount);
        EXPECT_EQ(nullptr, frame2.pDib);
    }
    // A local colour table stops the composition; the second image keeps its own table.
    Bytes file = GifWriter(4, 4).Image(0, 0, 4, 4, first)
                     .Control(1, 3).Image(1, 1, 2, 2, {3, 2, 2, 3}, false, {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)})
                     .Done();
    CRaster local;
    ASSERT_TRUE(DecodeGif(file, local, 1));
    EXPECT_EQ(2u, local.GetWidth());
    EXPECT_TRUE(SameRgb(Rgb(7, 8, 9), local.GetPaletteColor(2)));
    // A frame out of range through the dispatch still tells the frame count.
    CRaster outOfRange;
    EXPECT_FALSE(DecodeGif(file, outOfRange, 5));
    EXPECT_EQ(2, outOfRange.info.nFrameCount);
    CRaster negative;
    EXPECT_FALSE(DecodeGif(file, negative, -1));
}

TEST(GifDecode, ImageOutsideTheScreenIsPassedOverWhole)
{
    // The skipped image's data holds the bytes of every block introducer; read byte by byte they
    // would start blocks of their own.
    Bytes file = GifWriter(2, 2).Image(1, 1, 2, 2, {0x2C, 0x21, 0x3B, 0x2C}, false, {Rgb(1, 1, 1), Rgb(2, 2, 2)})
                     .Image(0, 0, 2, 2, {2, 2, 2, 2}).Done();
    CRaster image;
    ASSERT_TRUE(DecodeGif(file, image, 0));
    EXPECT_EQ(2, image.info.nFrameCount);      // counted as a descriptor, not as a frame
    EXPECT_EQ((Bytes{2, 2, 2, 2}), TopDownIndices(image));
    EXPECT_TRUE(SameRgb(Rgb(32, 223, 2), image.GetPaletteColor(2)));
    CRaster second;
    EXPECT_TRUE(DecodeGif(file, second, 1));   // frame 1 exists by count, the loop ends first
}

TEST(GifDecode, ExtensionsAndDamage)
{
    // A Graphic Control Extension of block size 3 ends the decoding before any image: there
    // is no picture, and the file is refused.
    Bytes file = GifWriter(2, 1).Control(0, -1, 0, 3).Image(0, 0, 2, 1, {1, 1}).Done();
    CRasterGIF codec;
    ImageMemoryFile mem(file.data(), (DWORD)file.size());
    EXPECT_FALSE(codec.Decode(&mem));
    EXPECT_EQ(1, codec.info.nFrameCount);

    // Loop counts come from any 11-byte application identifier.
    for (const char* id : {"NETSCAPE2.0", "ANIMEXTS1.0", "ZELKZELK1.0"}) {
        GifWriter w(1, 1);
        PutBytes(w.b, {0x21, 0xFF, 11});
        w.b.insert(w.b.end(), id, id + 11);
        PutBytes(w.b, {3, 1, 5, 0, 0});
        Bytes f = w.Image(0, 0, 1, 1, {1}).Done();
        CRasterGIF gif;
        ImageMemoryFile m(f.data(), (DWORD)f.size());
        ASSERT_TRUE(gif.Decode(&m));
        EXPECT_EQ(5, gif.GetLoops()) << id;
        EXPECT_EQ(1, gif.GetPixelIndex(0, 0));
    }
    // A comment keeps its first sub-block.
    GifWriter w(1, 1);
    PutBytes(w.b, {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 3, 'x', 'y', 'z', 0});
    Bytes f = w.Image(0, 0, 1, 1, {2}).Done();
    CRasterGIF gif;
    ImageMemoryFile m(f.data(), (DWORD)f.size());
    ASSERT_TRUE(gif.Decode(&m));
    char comment[256];
    gif.GetComment(comment);
    EXPECT_STREQ("hello", comment);
    EXPECT_EQ(2, gif.GetPixelIndex(0, 0));

    // Not a GIF, or too short.
    for (Bytes bad : {Bytes{'G', 'I', 'F', '7', '8', '9', 'a', 1, 0, 1, 0, 0, 0}, Bytes{'G', 'I', 'F', '8'}}) {
        CRasterGIF g;
        ImageMemoryFile bm(bad.data(), (DWORD)bad.size());
        EXPECT_FALSE(g.Decode(&bm));
    }
    // A minimum code size outside 2..9, a code past the table's next entry and a first code
    // no table has are damage: the file is refused with the codec's error.
    Bytes odd = GifWriter(2, 1).Image(0, 0, 2, 1, {1, 1}).Done();
    odd[13 + 12 + 10] = 10;
    Bytes pastTable = GifWriter(2, 1).Image(0, 0, 2, 1, {1, 1}).Done();
    pastTable[13 + 12 + 10 + 4] = 0x90;            // the second code; the next entry is 0x82
    Bytes firstPast = GifWriter(2, 1).Image(0, 0, 2, 1, {1, 1}).Done();
    firstPast[13 + 12 + 10 + 3] = 0x83;            // the first code after the clear
    for (const Bytes& damaged : {odd, pastTable, firstPast}) {
        CRaster g;
        EXPECT_FALSE(DecodeGif(damaged, g));
        EXPECT_STREQ("Corrupted GIF data", g.GetLastError());
    }
    // The same file undamaged decodes.
    CRaster whole;
    EXPECT_TRUE(DecodeGif(GifWriter(2, 1).Image(0, 0, 2, 1, {1, 1}).Done(), whole));
}

TEST(GifDecode, HeaderOnly)
{
    Bytes file = GifWriter(30, 40).Image(0, 0, 10, 20, Bytes(200, 1)).Done();
    CRaster image;
    image.info.nEscape = -1;
    ASSERT_TRUE(DecodeGif(file, image));
    EXPECT_EQ(10u, image.GetWidth());
    EXPECT_EQ(20u, image.GetHeight());
    EXPECT_EQ(nullptr, image.pDib);     // the counting pass's pixels are not left behind
    EXPECT_EQ(1, image.info.nFrameCount);
    CRaster stopped;
    stopped.info.nEscape = 1;
    EXPECT_FALSE(DecodeGif(file, stopped));
}

TEST(GifDecode, NoGlobalTableAssemblesATrueColourScreen)
{
    Bytes file = GifWriter(3, 3, 0)
                     .Image(0, 0, 2, 2, {0, 1, 1, 0}, false, {Rgb(10, 0, 0), Rgb(0, 20, 0)})
                     .Control(0, 1).Image(2, 2, 1, 1, {0}, false, {Rgb(0, 0, 30), Rgb(5, 5, 5)})
                     .Done();
    CRaster image;
    ASSERT_TRUE(DecodeGif(file, image, 0));
    ASSERT_EQ(24, image.GetBpp());
    EXPECT_EQ(3u, image.GetWidth());
    EXPECT_TRUE(SameRgb(Rgb(10, 0, 0), image.GetPixelColor(0, 2)));     // top-left
    EXPECT_TRUE(SameRgb(Rgb(0, 20, 0), image.GetPixelColor(1, 2)));
    EXPECT_TRUE(SameRgb(Rgb(0, 0, 30), image.GetPixelColor(2, 0)));     // bottom-right
    EXPECT_EQ(0, image.GetTransparentIndex());
    EXPECT_TRUE(SameRgb(Rgb(5, 5, 5), image.info.rgbTransColor));
}

// A header declaring far more pixels than its data could hold is refused before anything is
// made for it: LZW gives at most about 2,700 pixels per byte.
TEST(GifDecode, RefusesSizesNoDataCouldFill)
{
    struct
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"image of 48026 x 30551", GifWriter(65535, 65535).Image(0, 0, 48026, 30551, Bytes(40, 1)).Done()},
        {"image of 4000 x 4000", GifWriter(4000, 4000).Image(0, 0, 4000, 4000, Bytes(100, 1)).Done()},
        // Without a global table the small first image starts a true-colour screen of its size.
        {"screen of 19979 x 21573", GifWriter(19979, 21573, 0).Image(0, 0, 4, 4, Bytes(16, 1)).Done()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        EXPECT_FALSE(DecodeGif(c.file, image));
        EXPECT_EQ(nullptr, image.pDib);
    }
    // Data enough for the size it declares decodes, however short the rows are in bytes.
    CRaster wide;
    ASSERT_TRUE(DecodeGif(GifWriter(300, 2).Image(0, 0, 300, 2, Bytes(600, 3)).Done(), wide));
    EXPECT_EQ(300u, wide.GetWidth());
}

// ---- Debian's GIF test images ----------------------------------------------------------------

// Files of the GIF test suite whose one image covers the logical screen: the reference pixels
// (RGBA of the screen) are the decoded palette colours, and alpha 0 is the transparent index.
TEST(GifDebianImages, ReferencePixels)
{
    std::string dir = std::string(kSuite) + "gif-test-suite/";
    // Not comparable with the reference by design: an image smaller than the screen keeps its
    // own size (the reference paints the screen's background around it); images that the
    // reference combines into one frame are separate frames here; an image lying outside the
    // screen is passed over, so the counting pass's image remains; a file without an image has
    // no frame 0; a minimum code size of 11 is beyond the 2 to 9 the decoder reads.
    const char* notComparable[] = {
        "image-inside-bg", "missing-pixels", "image-zero-height", "image-zero-size", "image-zero-width",
        "images-combine", "images-overlap", "image-outside-bg", "image-overlap-bg", "no-data", "max-codes"};
    int compared = 0;
    for (const std::string& conf : ListFiles(dir, ".conf")) {
        std::string name = conf.substr(0, conf.size() - 5);
        Bytes text = ReadBytes(dir + conf);
        std::string c(text.begin(), text.end());
        if (c.find("frames = frame0\n") == std::string::npos)
            continue;
        bool skip = false;
        for (const char* n : notComparable)
            skip |= name == n;
        if (skip)
            continue;
        size_t at = c.find("pixels = ");
        std::string rgbaName = c.substr(at + 9, c.find('\n', at) - at - 9);
        int width = atoi(c.c_str() + c.find("width = ") + 8);
        int height = atoi(c.c_str() + c.find("height = ") + 9);
        Bytes reference = ReadBytes(dir + rgbaName);
        Bytes file = ReadBytes(dir + name + ".gif");
        SCOPED_TRACE(name);
        ASSERT_EQ((size_t)width * height * 4, reference.size());
        CRaster image;
        ASSERT_TRUE(DecodeGif(file, image)) << image.GetLastError();
        ASSERT_EQ((DWORD)width, image.GetWidth());
        ASSERT_EQ((DWORD)height, image.GetHeight());
        int bad = 0;
        for (int y = 0; y < height && bad < 5; y++)
            for (int x = 0; x < width && bad < 5; x++) {
                const BYTE* ref = &reference[((size_t)y * width + x) * 4];
                long by = height - 1 - y;
                if (ref[3] == 0) {
                    if (!image.IsTransparent(x, by)) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " should be transparent";
                        bad++;
                    }
                    continue;
                }
                RGBQUAD got = image.GetPixelColor(x, by, false);
                if (!SameRgb(Rgb(ref[0], ref[1], ref[2]), got) || image.IsTransparent(x, by)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " expected "
                                  << RgbText(Rgb(ref[0], ref[1], ref[2])) << " got " << RgbText(got);
                    bad++;
                }
            }
        compared++;
    }
    EXPECT_GE(compared, 40);
}

namespace {

// What the decoder gives for frame k, worked out from giflib's decoding of the same file: the
// raw image, or, when the frame qualifies for composition, the previous result with the image's
// non-transparent pixels laid over it.
struct ExpectedFrame
{
    int width = 0, height = 0;
    Bytes indices;      // top row first
};

int GcbTransparent(const SavedImage& image, int* disposal)
{
    GraphicsControlBlock gcb;
    for (int i = 0; i < image.ExtensionBlockCount; i++)
        if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(image.ExtensionBlocks[i].ByteCount, image.ExtensionBlocks[i].Bytes, &gcb) == GIF_OK) {
            *disposal = gcb.DisposalMode;
            return gcb.TransparentColor;
        }
    return -2;      // no extension before this image
}

}   // namespace

// Every frame of every GIF that giflib reads whole, decoded here and by giflib, gives the same
// indices and palette.
TEST(GifDebianImages, FramesAgreeWithGiflib)
{
    std::vector<std::string> files;
    for (const std::string& n : ListFiles(std::string(kSuite) + "gif-test-suite/", ".gif"))
        files.push_back(std::string(kSuite) + "gif-test-suite/" + n);
    for (const char* n : {"1_partyanimsm2.gif", "aero.gif", "test-animation.gif", "circular-table.gif"})
        files.push_back(std::string("/usr/libexec/installed-tests/gdk-pixbuf/") + n);
    files.push_back(std::string(kSuite) + "randomly-modified/valid.1.gif");

    int framesCompared = 0;
    for (const std::string& path : files) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        if (!gif)
            continue;
        bool whole = DGifSlurp(gif) == GIF_OK;
        if (!whole || gif->ImageCount == 0 || !gif->SColorMap) {
            // Damaged files and files without a global table (assembled in true colour) are
            // covered elsewhere.
            DGifCloseFile(gif, &error);
            continue;
        }
        SCOPED_TRACE(path);
        Bytes file = ReadBytes(path);
        std::vector<ExpectedFrame> frames;
        // The counting pass leaves the file's last extension values in place before decoding.
        int lastTransparent = -1, lastDisposal = 0;
        for (int k = 0; k < gif->ImageCount; k++) {
            int t = GcbTransparent(gif->SavedImages[k], &lastDisposal);
            if (t != -2)
                lastTransparent = t;
        }
        int transparent = lastTransparent, previousDisposal = lastDisposal;
        for (int k = 0; k < gif->ImageCount; k++) {
            const SavedImage& si = gif->SavedImages[k];
            const GifImageDesc& d = si.ImageDesc;
            int disposal = previousDisposal;
            int t = GcbTransparent(si, &disposal);
            if (t != -2)
                transparent = t;
            previousDisposal = disposal;
            if (d.Left + d.Width > gif->SWidth || d.Top + d.Height > gif->SHeight)
                continue;
            ExpectedFrame e;
            e.width = d.Width;
            e.height = d.Height;
            e.indices.assign(si.RasterBits, si.RasterBits + (size_t)d.Width * d.Height);
            if (!frames.empty() && (disposal == 1 || disposal == 2) && !d.ColorMap) {
                ExpectedFrame composed = frames.back();
                for (int y = 0; y < d.Height; y++)
                    for (int x = 0; x < d.Width; x++) {
                        int px = d.Left + x, py = d.Top + y;
                        BYTE c = e.indices[(size_t)y * d.Width + x];
                        if (px < composed.width && py < composed.height && c != transparent)
                            composed.indices[(size_t)py * composed.width + px] = c;
                    }
                e = composed;
            }
            frames.push_back(e);
        }
        for (size_t k = 0; k < frames.size(); k++) {
            SCOPED_TRACE(testing::Message() << "frame " << k);
            CRaster image;
            ASSERT_TRUE(DecodeGif(file, image, (long)k));
            ASSERT_EQ((DWORD)frames[k].width, image.GetWidth());
            ASSERT_EQ((DWORD)frames[k].height, image.GetHeight());
            // Indices beyond the palette's depth are kept to the bits the image has.
            BYTE mask = (BYTE)((1 << image.GetBpp()) - 1);
            Bytes expected = frames[k].indices;
            for (BYTE& v : expected)
                v &= mask;
            EXPECT_EQ(expected, TopDownIndices(image));
            framesCompared++;
        }
        DGifCloseFile(gif, &error);
    }
    EXPECT_GE(framesCompared, 60);
}

// Damaged files decode or fail without reading or writing outside any block (the sanitizer build
// checks that) and without hanging.
TEST(GifDebianImages, MalformedFilesFailCleanly)
{
    std::vector<std::string> files;
    for (const std::string& n : ListFiles(std::string(kSuite) + "fail/", ".gif"))
        files.push_back(std::string(kSuite) + "fail/" + n);
    for (const char* n : {"invalid-code", "invalid-colors", "overflow-codes", "overflow-codes-max", "max-size",
                          "zero-size", "zero-width", "zero-height", "no-data", "plain-text", "extra-pixels",
                          "missing-pixels", "no-eoi", "no-clear-and-eoi", "max-codes", "large-codes"})
        files.push_back(std::string(kSuite) + "gif-test-suite/" + n + ".gif");
    ASSERT_GE(files.size(), 20u);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Bytes file = ReadBytes(path);
        ASSERT_FALSE(file.empty());
        for (long frame : {0L, 1L, 3L}) {
            CRaster image;
            bool ok = DecodeGif(file, image, frame);
            if (ok && image.pDib) {
                EXPECT_LE((size_t)image.info.dwRowBytes * image.GetHeight(), (size_t)image.header.biSizeImage);
            }
            // Truncated copies of the file end cleanly too.
            for (size_t cut : {file.size() / 2, file.size() - 1}) {
                Bytes part(file.begin(), file.begin() + cut);
                CRaster partial;
                DecodeGif(part, partial, frame);
            }
        }
    }
}
