// JPEG codec: files written by libjpeg at test time, decoded pixels compared with libjpeg's own
// decoding of the same file, options, resolution, broken files and write errors.
#include <gtest/gtest.h>
#include "jpegfixtures.h"
#include "imagememoryfile.h"
#include "rasterjpg.h"
#include <time.h>
#include <unistd.h>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace jpeg_test {

namespace {

// Smooth colour ramps that turn back instead of wrapping: little for the compression to lose.
BYTE Ramp(int n)
{
    // The value rises to 255 and then falls back: 255 gives 255, 256 gives 254, 509 gives 1 and
    // 510 starts again at 0. Neighbouring pixels so differ by no more than the caller's step.
    // Arguments must not be negative, because % keeps the sign and the cast to BYTE would wrap.
    n %= 510;
    return (BYTE)(n > 255 ? 510 - n : n);
}

// Writes three samples, so the caller's buffer must hold at least three. In the default 32 x 24
// picture red peaks at 31 * 7 = 217 and green at 23 * 9 = 207, while blue reaches 128 + 93 + 46 =
// 267 and so turns back to 243 in the last corner.
void Gradient(int x, int y, BYTE* px)
{
    px[0] = Ramp(x * 7);
    px[1] = Ramp(y * 9);
    px[2] = Ramp(128 + x * 3 + y * 2);
}

// Writes a single sample, which is why GreyImage can pass a buffer of one byte. In the default
// size the largest argument is 31 * 5 + 23 * 3 = 224, so the ramp doesn't turn there.
void GreyGradient(int x, int y, BYTE* px)
{
    px[0] = Ramp(x * 5 + y * 3);
}

// Sets only the size and the pixel procedure; everything else keeps the fixture's defaults. Tests
// change single fields of the returned copy to get their variant.
JpegWrite ColourFile(int width = 32, int height = 24)
{
    JpegWrite w;
    w.width = width;
    w.height = height;
    w.pixel = Gradient;
    return w;
}

// The component count, the input colour space and the pixel procedure have to change together:
// libjpeg reads as many samples per pixel as the first two announce, and the procedure must supply
// just that many.
JpegWrite GreyFile(int width = 32, int height = 24)
{
    JpegWrite w = ColourFile(width, height);
    w.components = 1;
    w.input = JCS_GRAYSCALE;
    w.pixel = GreyGradient;
    return w;
}

// The memory file works on the caller's bytes, so they must live until the call returns; a
// temporary passed as the argument does. After a failure the reason stays in the image for the
// caller to read with GetLastError.
bool DecodeBytes(CRaster& image, const Bytes& file, DWORD type = ImageTypeJpg)
{
    ImageMemoryFile mem(const_cast<BYTE*>(file.data()), (DWORD)file.size());
    return image.Decode(&mem, type);
}

// The image's pixels against libjpeg's rows (top first): indexes for palette images, colours
// otherwise. Reports the first difference only.
void ExpectPixelsAs(const CRaster& image, const JpegDecoded& ref)
{
    // The sizes are checked first so that the loops stay inside both pictures. A failed ASSERT
    // leaves only this helper: the test is marked as failed, but the calling test goes on.
    ASSERT_EQ((DWORD)ref.width, image.GetWidth());
    ASSERT_EQ((DWORD)ref.height, image.GetHeight());
    for (int y = 0; y < ref.height; y++)
        for (int x = 0; x < ref.width; x++) {
            // The image counts its rows from the bottom, the reference from the top: in a picture
            // 24 rows high, y = 0 is image row 23.
            long row = ref.height - 1 - y;
            if (ref.components == 1) {
                ASSERT_EQ(ref.At(x, y, 0), image.GetPixelIndex(x, row)) << "at " << x << "," << y;
            } else {
                RGBQUAD want = Rgb(ref.At(x, y, 0), ref.At(x, y, 1), ref.At(x, y, 2));
                RGBQUAD got = image.GetPixelColor(x, row);
                ASSERT_TRUE(SameRgb(want, got)) << "at " << x << "," << y << ": " << RgbText(got) << " not " << RgbText(want);
            }
        }
}

// Every pixel's colour within `tolerance` of what the fixture's pixel procedure drew; the default
// allows for quality 90 and subsampled colour.
void ExpectCloseTo(const CRaster& image, const JpegWrite& w, int tolerance = 16)
{
    ASSERT_EQ((DWORD)w.width, image.GetWidth());
    ASSERT_EQ((DWORD)w.height, image.GetHeight());
    int worst = 0;
    for (int y = 0; y < w.height; y++)
        for (int x = 0; x < w.width; x++) {
            // Four bytes leave room for a procedure that writes CMYK samples, although only the
            // first three are compared.
            BYTE px[4];
            w.pixel(x, y, px);
            RGBQUAD got = image.GetPixelColor(x, w.height - 1 - y);
            // A grey procedure sets px[0] only, so that one value stands for all three channels
            // and the unset bytes are not read.
            int want[3] = {px[0], w.components == 1 ? px[0] : px[1], w.components == 1 ? px[0] : px[2]};
            // Keeps the largest difference of any channel over the whole picture, so a failure
            // reports one figure to hold against the tolerance instead of thousands of lines.
            worst = std::max({worst, abs(got.rgbRed - want[0]), abs(got.rgbGreen - want[1]), abs(got.rgbBlue - want[2])});
        }
    EXPECT_LE(worst, tolerance);
}

TEST(JpegDecode, PixelsMatchLibjpegsOwnDecoding)
{
    // 20 rows are not a multiple of the 8-row block, so the lowest blocks are partly padding that
    // the decoder must drop.
    JpegWrite progressive = ColourFile(40, 20);
    progressive.progressive = true;
    struct Case
    {
        const char* name;
        JpegWrite file;
        DWORD options;
        WORD bpp;
    } cases[] = {
        {"grey file", GreyFile(), 0, 8},
        {"colour file", ColourFile(), 0, 24},
        {"progressive colour file", progressive, 0, 24},
        {"colour file read as grey", ColourFile(), JpegReadGrey, 8},
        {"colour file, plain upsampling", ColourFile(), JpegNoFancyUpsample, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = WriteJpeg(c.file);
        CRaster image;
        // The options are read during the decode, so they have to be in place before it.
        image.info.dwCodecOption = c.options;
        ASSERT_TRUE(DecodeBytes(image, file)) << image.GetLastError();
        EXPECT_EQ(c.bpp, image.GetBpp());
        EXPECT_EQ((DWORD)ImageTypeJpg, image.info.dwImageType);
        // Grey output comes as an 8-bit image with a full palette of 256 greys, in which index and
        // brightness are the same number; ExpectPixelsAs relies on this when it compares indexes
        // with libjpeg's samples.
        if (c.bpp == 8) {
            EXPECT_EQ(256u, image.GetNumColors());
            EXPECT_TRUE(image.IsGrayScale());
        } else {
            EXPECT_EQ(0u, image.GetNumColors());
        }
        // Gives the reference decoder the same options in libjpeg's own terms. jpeg_read_header
        // fills these fields with defaults, so they only take effect when set between reading the
        // header and starting the decompression.
        JpegDecoded ref = DecodeJpeg(file, [&](jpeg_decompress_struct& d) {
            if (c.options & JpegReadGrey)
                d.out_color_space = JCS_GRAYSCALE;
            if (c.options & JpegNoFancyUpsample)
                d.do_fancy_upsampling = FALSE;
        });
        ExpectPixelsAs(image, ref);
        // Only the runs without options are also held against the drawn colours. This catches a
        // mistake that the two decodes could share, such as swapped channels in the file itself; a
        // colour file read as grey would not match its drawing.
        if (c.options == 0)
            ExpectCloseTo(image, c.file);
    }
}

// Flat 8 x 8 blocks, so the compression keeps their colours: samples as Adobe stores them
// (inverted), and the colour each must give.
struct CmykBlock
{
    BYTE c, m, y, k;
    BYTE red, green, blue;
};
// A sample of 255 means no ink. The expected colour is each ink sample times the black sample over
// 255, rounded down: in the last entry 200 * 128 / 255 = 100, 100 * 128 / 255 = 50 and 50 * 128 /
// 255 = 25.
const CmykBlock kCmykBlocks[] = {
    {255, 0, 0, 255, 255, 0, 0},          // red
    {0, 255, 0, 255, 0, 255, 0},          // green
    {0, 0, 255, 255, 0, 0, 255},          // blue
    {255, 255, 255, 127, 127, 127, 127},  // grey from black ink alone
    {200, 100, 50, 128, 100, 50, 25},     // every ink
};

TEST(JpegDecode, CmykSamplesAreScaledByBlack)
{
    // The input samples are the same in both rounds; only the colour space inside the file
    // differs. Libjpeg turns YCCK back into CMYK while decoding, so one set of expectations serves
    // both.
    for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
        JpegWrite w;
        // One block of 8 pixels for each table entry, 40 pixels in all, so that x / 8 is the
        // entry's index and adding an entry widens the picture by itself.
        w.width = 8 * (int)(sizeof(kCmykBlocks) / sizeof(kCmykBlocks[0]));
        w.height = 8;
        w.components = 4;
        w.input = JCS_CMYK;
        w.stored = stored;
        w.quality = 100;
        w.pixel = [](int x, int, BYTE* px) {
            const CmykBlock& b = kCmykBlocks[x / 8];
            px[0] = b.c, px[1] = b.m, px[2] = b.y, px[3] = b.k;
        };
        Bytes file = WriteJpeg(w);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, file)) << image.GetLastError();
        ASSERT_EQ(24, image.GetBpp());
        JpegDecoded ref = DecodeJpeg(file);
        // By default libjpeg delivers CMYK for both kinds of file. Four components here mean that
        // the reference still holds the raw samples and that the scaling by black is left to the
        // codec.
        ASSERT_EQ(4, ref.components);
        for (int x = 0; x < w.width; x++) {
            SCOPED_TRACE(x);
            const CmykBlock& b = kCmykBlocks[x / 8];
            // Row 3 from the bottom is row 4 from the top in a picture 8 rows high (8 - 1 - 3 =
            // 4), hence the reference is read at y = 4 below.
            RGBQUAD got = image.GetPixelColor(x, 3);
            // Exactly the samples libjpeg delivers, scaled by black...
            unsigned k = ref.At(x, 4, 3);
            // The products are formed in unsigned arithmetic and the division truncates, so the
            // comparison is exact: a codec that rounded instead would fail here.
            EXPECT_TRUE(SameRgb(Rgb((BYTE)(k * ref.At(x, 4, 0) / 255), (BYTE)(k * ref.At(x, 4, 1) / 255),
                                    (BYTE)(k * ref.At(x, 4, 2) / 255)), got)) << RgbText(got);
            // ...which is the colour the inks make (away from block edges, which YCCK's
            // subsampled colour blurs).
            if (x % 8 < 3 || x % 8 > 5)
                continue;
            // Checked only for x % 8 from 3 to 5, the middle of each block. The margin of 3 takes
            // up the rounding in the colour conversion and the transform.
            EXPECT_NEAR(b.red, got.rgbRed, 3);
            EXPECT_NEAR(b.green, got.rgbGreen, 3);
            EXPECT_NEAR(b.blue, got.rgbBlue, 3);
        }
    }
}

TEST(JpegDecode, ScaleAndHeaderOnly)
{
    JpegWrite w = GreyFile(640, 480);
    w.quality = 30;
    Bytes file = WriteJpeg(w);
    // A scale of 0 or 1 means full size; otherwise both sides are divided by it, so 8 makes 640 x
    // 480 into 80 x 60. An escape of -1 asks for the header alone, and the size it reports is
    // already the scaled one: 160 x 120 for scale 4.
    struct Case
    {
        BYTE scale;
        LONG escape;
        DWORD width, height;
    } cases[] = {{0, 0, 640, 480}, {1, 0, 640, 480}, {2, 0, 320, 240}, {8, 0, 80, 60}, {0, -1, 640, 480}, {4, -1, 160, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << (int)c.scale << " escape " << c.escape);
        CRaster image;
        image.info.nJpegScale = c.scale;
        image.info.nEscape = c.escape;
        ASSERT_TRUE(DecodeBytes(image, file)) << image.GetLastError();
        EXPECT_EQ(c.width, image.GetWidth());
        EXPECT_EQ(c.height, image.GetHeight());
        // With the header alone the decode succeeds and the size is known, but there are no
        // pixels, so the image is not valid.
        EXPECT_EQ(c.escape == 0, image.IsValid());
    }
}

TEST(JpegDecode, ResolutionFromExifOrJfif)
{
    // Builds an EXIF segment with the X resolution (0x011A), the Y resolution (0x011B) and, unless
    // it is 0, the resolution unit (0x0128), in which 2 stands for inches. A unit of 0 leaves the
    // tag out instead of writing a zero.
    auto exif = [](bool big, long x, long y, int unit) {
        TiffWriter t(big);
        int d = t.AddDirectory();
        t.AddRational(d, 0x011A, x, 1);
        t.AddRational(d, 0x011B, y, 1);
        if (unit)
            t.AddShort(d, 0x0128, unit);
        return t.Segment();
    };
    // Dots per centimetre are multiplied by 2.54 and rounded: 118 gives 299.72 and so 300, 40
    // gives 101.6 and so 102. An aspect ratio passes through as it is. With neither header the
    // result is 1 x 1, the density libjpeg assumes until a JFIF marker says otherwise; the 72 in
    // that row never reaches the file.
    struct Case
    {
        const char* name;
        bool jfif;
        int unit, x, y;
        Bytes app1;
        LONG wantX, wantY;
    } cases[] = {
        {"JFIF in dots per inch", true, 1, 72, 150, {}, 72, 150},
        {"JFIF in dots per centimetre", true, 2, 118, 40, {}, 300, 102},
        {"JFIF aspect ratio only", true, 0, 3, 2, {}, 3, 2},
        {"neither JFIF nor EXIF", false, 1, 72, 72, {}, 1, 1},
        {"EXIF little-endian over JFIF", true, 1, 72, 72, exif(false, 300, 150, 2), 300, 150},
        {"EXIF big-endian", false, 1, 72, 72, exif(true, 300, 300, 2), 300, 300},
        // Without a unit the EXIF values are not used, and the JFIF ones are not consulted.
        {"EXIF without a unit", true, 1, 72, 72, exif(false, 300, 300, 0), 96, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegWrite w = ColourFile(16, 8);
        w.jfif = c.jfif;
        w.densityUnit = c.unit;
        w.xDensity = c.x;
        w.yDensity = c.y;
        w.app1 = c.app1;
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, WriteJpeg(w))) << image.GetLastError();
        EXPECT_EQ(c.wantX, image.info.nXDpi);
        EXPECT_EQ(c.wantY, image.info.nYDpi);
    }
}

// The codec keeps what the EXIF reader found and decodes from where the file stood.
TEST(JpegDecode, KeepsTheExifRecordAndStartsWhereTheFileStood)
{
    // Big-endian, with two linked directories: the first describes the picture, the second its
    // thumbnail. The tags 0x0202 and 0x0201 give the thumbnail's length and offset, here 8 bytes
    // that start right after the 8-byte TIFF header.
    TiffWriter t(true);
    int ifd0 = t.AddDirectory(), ifd1 = t.AddDirectory();
    t.AddText(ifd0, 0x010F, "Maker");
    t.AddRational(ifd0, 0x011A, 240, 1);
    t.AddShort(ifd0, 0x0128, 2);
    t.SetNext(ifd0, ifd1);
    t.AddLong(ifd1, 0x0202, 8);
    t.AddLong(ifd1, 0x0201, 8);
    JpegWrite w = ColourFile(24, 16);
    w.app1 = t.Segment();
    w.comment = "Taken at noon";
    // Three foreign bytes precede the JPEG data. A codec that went back to the start of the file
    // would meet 'p' and 'a' in place of the JPEG signature and refuse it.
    Bytes file = Bytes{'p', 'a', 'd'};
    Bytes jpeg = WriteJpeg(w);
    file.insert(file.end(), jpeg.begin(), jpeg.end());

    CRasterJPG codec;
    // The buffer's address is taken only after the insert above, which may move the vector's
    // storage.
    ImageMemoryFile mem(file.data(), (DWORD)file.size());
    // Skips the padding; an origin of 0 counts from the start of the file.
    mem.Seek(3, 0);
    ASSERT_TRUE(codec.Decode(&mem)) << codec.GetLastError();
    EXPECT_EQ(24u, codec.GetWidth());
    EXPECT_TRUE(codec.exifInfo.bIsExif);
    EXPECT_STREQ("Maker", codec.exifInfo.szMake);
    EXPECT_STREQ("Taken at noon", codec.exifInfo.szComment);
    EXPECT_EQ(24, codec.exifInfo.nWidth);
    EXPECT_EQ(16, codec.exifInfo.nHeight);
    EXPECT_EQ(240, codec.info.nXDpi);
    // The record gives only an X resolution. Y stays at 96 and is copied neither from X nor from
    // the JFIF header.
    EXPECT_EQ(96, codec.info.nYDpi);
    // The thumbnail lay in the reader's copy of the segment; only its size outlives the reader.
    EXPECT_EQ(nullptr, codec.exifInfo.pThumbnail);
    EXPECT_EQ(8u, codec.exifInfo.dwThumbnailSize);
}

TEST(JpegDecode, QuantisedOutputKeepsAFullPaletteUnderItsRows)
{
    // Stripes of four colours, top to bottom different, so a moved row start shows.
    JpegWrite colour = ColourFile(32, 24);
    // The colour index is (x / 8 + y / 8) % 4, so each row of blocks is the one above moved by one
    // colour: block (0, 0) is red, while (1, 0) and (0, 1) are both green.
    colour.pixel = [](int x, int y, BYTE* px) {
        static const BYTE kStripes[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        const BYTE* s = kStripes[(x / 8 + y / 8) % 4];
        px[0] = s[0], px[1] = s[1], px[2] = s[2];
    };
    colour.quality = 100;
    // JpegDither stands only in the rows that ask for a mode other than Floyd-Steinberg; the rows
    // without it expect Floyd-Steinberg.
    struct Case
    {
        const char* name;
        JpegWrite file;
        DWORD options;
        long dither;
    } cases[] = {
        {"two passes", colour, JpegQuantise, JDITHER_FS},
        {"one pass", colour, JpegQuantise | JpegOnePass, JDITHER_FS},
        {"one pass, no dither", colour, JpegQuantise | JpegOnePass | JpegDither, JDITHER_NONE},
        {"one pass, ordered dither", colour, JpegQuantise | JpegOnePass | JpegDither, JDITHER_ORDERED},
        {"grey file", GreyFile(), JpegQuantise, JDITHER_FS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = WriteJpeg(c.file);
        CRasterJPG image;
        image.info.dwCodecOption = c.options;
        // While quantising, nQuality is the number of colours wanted and not a quality; it has to
        // agree with desired_number_of_colors in the reference below.
        image.info.nQuality = 16;
        // The dither mode is a member of the codec class and not part of the image's info, which
        // is why this test drives CRasterJPG directly.
        image.nDitherMode = c.dither;
        ImageMemoryFile mem(file.data(), (DWORD)file.size());
        ASSERT_TRUE(image.Decode(&mem)) << image.GetLastError();
        ASSERT_EQ(8, image.GetBpp());
        EXPECT_EQ(256u, image.GetNumColors());

        // The quantiser is deterministic, so the same four settings must lead to the same palette
        // and the same indexes as the codec's.
        JpegDecoded ref = DecodeJpeg(file, [&](jpeg_decompress_struct& d) {
            d.quantize_colors = TRUE;
            d.desired_number_of_colors = 16;
            d.dither_mode = (J_DITHER_MODE)c.dither;
            d.two_pass_quantize = (c.options & JpegOnePass) ? FALSE : TRUE;
        });
        // Libjpeg may settle for fewer colours than it was asked for, so only the range is
        // checked, and the count found decides below where the palette's black tail begins.
        ASSERT_GT(ref.colours, 0);
        ASSERT_LE(ref.colours, 16);
        RGBQUAD* pal = image.GetPalette();
        for (int i = 0; i < 256; i++) {
            SCOPED_TRACE(i);
            // A grey file's colour map has one row instead of three; that row then serves as red,
            // green and blue alike.
            int m = ref.map[1].empty() ? 0 : 1, n = ref.map[2].empty() ? 0 : 2;
            // Entries beyond the colours in use must be black: with 16 colours, entries 16 to 255.
            // The palette is always 256 entries long, so that the pixel rows behind it start where
            // the image expects them.
            RGBQUAD want = i < ref.colours ? Rgb(ref.map[0][i], ref.map[m][i], ref.map[n][i]) : Rgb(0, 0, 0);
            ASSERT_TRUE(SameRgb(want, pal[i])) << RgbText(pal[i]);
        }
        ExpectPixelsAs(image, ref);
        // Only two-pass quantising picks its colours from the picture, so only there can the
        // result be held close to the drawing; one pass uses a fixed grid of colours. The samples
        // are taken at 4, 12, 20 and so on, inside the 8 x 8 blocks and away from their edges.
        if (c.file.components == 3 && !(c.options & JpegOnePass))
            for (int y = 4; y < c.file.height; y += 8)
                for (int x = 4; x < c.file.width; x += 8) {
                    BYTE want[3];
                    c.file.pixel(x, y, want);
                    RGBQUAD got = image.GetPixelColor(x, c.file.height - 1 - y);
                    EXPECT_NEAR(want[0], got.rgbRed, 24) << x << "," << y;
                    EXPECT_NEAR(want[1], got.rgbGreen, 24) << x << "," << y;
                    EXPECT_NEAR(want[2], got.rgbBlue, 24) << x << "," << y;
                }
    }
}

// A libjpeg error comes back through the long jump with libjpeg's message; the pixel block made
// before it is released with the codec (the sanitizer build checks for leaks).
TEST(JpegDecode, LibraryErrorsAndBrokenFiles)
{
    Bytes good = WriteJpeg(ColourFile());
    // The frame header claims side x side. Padded to a megabyte after its end, the file could
    // hold a picture of 60000 x 60000; a progressive one keeps every coefficient of that (20 GB)
    // in libjpeg's memory before any image is made: its decode stops at libjpeg's limit. Without
    // the padding, a few hundred bytes cannot describe such pictures, nor one of 4000 x 4000:
    // they are refused before anything is made.
    auto claim = [](Bytes file, BYTE frameMarker, int side, size_t padding) {
        // Looks for the frame marker and stops at the first one. The bound of i + 9 keeps the last
        // byte written, i + 8, inside the file. Without a match the size stays as it was, so the
        // marker passed in must fit the file's coding.
        for (size_t i = 0; i + 9 < file.size(); i++)
            if (file[i] == 0xFF && file[i + 1] == frameMarker) {
                // After the marker come two bytes of length and one of precision, then the height
                // at i + 5 and the width at i + 7, both with the high byte first. 60000 is 0xEA60,
                // so 0xEA and 0x60 are written for each.
                file[i + 5] = file[i + 7] = BYTE(side >> 8);
                file[i + 6] = file[i + 8] = BYTE(side & 0xFF);
                break;
            }
        file.resize(file.size() + padding, 0);
        return file;
    };
    const size_t kMb = 1 << 20;
    // The second byte of the frame marker names the coding: 0xC0 baseline, 0xC2 progressive, and
    // below 0xC9 and 0xCA for their arithmetic-coded counterparts.
    Bytes huge = claim(good, 0xC0, 60000, kMb);
    JpegWrite progressive = ColourFile();
    progressive.progressive = true;
    Bytes hugeProgressive = claim(WriteJpeg(progressive), 0xC2, 60000, kMb);
    // Arithmetic-coded data can describe any size in a few bytes: only the memory bounds it.
    JpegWrite arithmetic = ColourFile();
    arithmetic.arithmetic = true;
    JpegWrite arithmeticProgressive = progressive;
    arithmeticProgressive.arithmetic = true;
    const char* tooShort = "JPEG data too short for the picture it declares";
    // The first 20 bytes end before the frame header. Libjpeg gives the expected message when it
    // reaches the end of the image without having met a picture, so running out of data has to
    // look like that to it.
    Bytes noFrame(good.begin(), good.begin() + 20);
    Bytes bmp = {'B', 'M', 0, 0, 0, 0};
    // With JpegQuantise the quality column is the number of colours, so 4 falls below the 8 that
    // libjpeg needs at least. In the other rows it has no bearing on the error.
    struct Case
    {
        const char* name;
        Bytes file;
        DWORD options;
        BYTE quality;
        const char* text;
    } cases[] = {
        {"empty file", {}, 0, 90, "Empty input file"},
        {"not a JPEG", bmp, 0, 90, "Not a JPEG file: starts with 0x42 0x4d"},
        {"cut before the frame", noFrame, 0, 90, "JPEG datastream contains no image"},
        {"too few colours", good, JpegQuantise, 4, "Cannot quantize to fewer than 8 colors"},
        {"CMYK wanted as grey", WriteJpeg([] {
             // Libjpeg has no conversion from CMYK to grey, so this file is sound and the failure
             // comes from the option alone.
             JpegWrite w = ColourFile();
             w.components = 4;
             w.input = JCS_CMYK;
             w.pixel = [](int x, int y, BYTE* px) { px[0] = px[1] = px[2] = px[3] = (BYTE)(x + y); };
             return w;
         }()), JpegReadGrey, 90, "Unsupported color conversion request"},
        {"frame too big for an image", huge, 0, 90, "RASTER_MAX_MEMORY exceeded"},
        {"progressive frame too big for libjpeg's memory", hugeProgressive, 0, 90, "Backing store not supported"},
        {"4000 x 4000 in a few hundred bytes", claim(good, 0xC0, 4000, 0), 0, 90, tooShort},
        {"progressive 20000 x 20000 in a few hundred bytes", claim(WriteJpeg(progressive), 0xC2, 20000, 0), 0, 90,
         tooShort},
        {"arithmetic 65000 x 65000 in a few hundred bytes", claim(WriteJpeg(arithmetic), 0xC9, 65000, 0), 0, 90,
         "RASTER_MAX_MEMORY exceeded"},
        {"arithmetic progressive 65000 x 65000 in a few hundred bytes",
         claim(WriteJpeg(arithmeticProgressive), 0xCA, 65000, 0), 0, 90, "Backing store not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        image.info.dwCodecOption = c.options;
        image.info.nQuality = c.quality;
        // clock counts the processor time of this process, so other load on the machine doesn't
        // use up the half second. A decode that set out to fill the claimed picture before
        // refusing would.
        clock_t start = clock();
        EXPECT_FALSE(DecodeBytes(image, c.file));
        EXPECT_LT(clock() - start, CLOCKS_PER_SEC / 2) << "refused, but not before the work";
        EXPECT_STREQ(c.text, image.GetLastError());
        EXPECT_FALSE(image.IsValid());
    }
}

TEST(JpegDecode, CutFilesAndStopRequests)
{
    Bytes good = WriteJpeg(ColourFile(64, 48));
    size_t scan = 0;
    // Finds the first start-of-scan marker, 0xFF 0xDA, behind which the headers end and the coded
    // data begins.
    for (size_t i = 0; i + 1 < good.size(); i++)
        if (good[i] == 0xFF && good[i + 1] == 0xDA) {
            scan = i;
            break;
        }
    ASSERT_GT(scan, 0u);
    // The scan header's length counts its own two bytes but not the marker, so adding 2 and the
    // length leads to the first byte of coded data. A header for three components has a length of
    // 12, which puts the data at scan + 14.
    size_t scanHeader = scan + 2 + (good[scan + 2] << 8 | good[scan + 3]);
    // Three cuts: no coded data at all, 40 bytes of it, and all but the end marker. Each must load
    // at full size, so the check for files too short for their picture must not catch a plausible
    // picture whose data merely ends early.
    for (size_t cut : {scanHeader, scanHeader + 40, good.size() - 2}) {
        SCOPED_TRACE(cut);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, Bytes(good.begin(), good.begin() + cut))) << image.GetLastError();
        EXPECT_EQ(64u, image.GetWidth());
        EXPECT_EQ(48u, image.GetHeight());
    }

    // The densest files there are, flat grey pictures, hold some 80 pixels a byte (one block of
    // 64 in six bits of code) in either coding: far from what a damaged size claims.
    for (bool bProgressive : {false, true}) {
        // 2048 x 2048 pixels are 65,536 blocks; at six bits each that makes 49,152 bytes. A check
        // that demanded more bytes for that many pixels would refuse this valid file.
        JpegWrite flat;
        flat.width = flat.height = 2048;
        flat.components = 1;
        flat.input = JCS_GRAYSCALE;
        flat.progressive = bProgressive;
        flat.pixel = [](int, int, BYTE* px) { px[0] = 77; };
        Bytes file = WriteJpeg(flat);
        SCOPED_TRACE(testing::Message() << file.size() << " bytes, progressive " << bProgressive);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, file)) << image.GetLastError();
        EXPECT_EQ(2048u, image.GetWidth());
        // This is the right end of the bottom row, the last pixel to be decoded, so it shows that
        // the picture was filled to its end.
        EXPECT_EQ(77, image.GetPixelIndex(2047, 0));
    }

    // A stop request fails the decode and leaves the error text as it was.
    CRaster stopped;
    // A positive value asks the decode to stop, unlike the -1 of the header-only reads. It is set
    // beforehand, so the request already stands when the decode begins.
    stopped.info.nEscape = 1;
    strcpy(stopped.info.szErrorText, "earlier");
    EXPECT_FALSE(DecodeBytes(stopped, good));
    EXPECT_STREQ("earlier", stopped.GetLastError());
    EXPECT_FALSE(stopped.IsValid());
}

// Both images' pixel rows, byte for byte.
void ExpectSamePixels(const CRaster& a, const CRaster& b)
{
    // Size, depth and row length have to agree before the bytes are compared, since the one length
    // computed below is used for both images.
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    ASSERT_EQ(a.GetBpp(), b.GetBpp());
    ASSERT_EQ(a.info.dwRowBytes, b.info.dwRowBytes);
    // The row length includes the padding at the end of each row, so that is compared too.
    // Palettes are not part of the comparison.
    size_t cb = (size_t)a.info.dwRowBytes * a.GetHeight();
    EXPECT_EQ(0, memcmp(a.GetBits(0), b.GetBits(0), cb));
}

JpegWrite FlatFile(int width, int height, int components, bool progressive)
{
    JpegWrite w;
    w.width = width;
    w.height = height;
    w.components = components;
    w.input = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    w.progressive = progressive;
    // The component count is captured by value because the procedure is called long after this
    // function has returned. The samples are 77, 127 and 177, so a mixed-up channel would show.
    w.pixel = [components](int, int, BYTE* px) {
        for (int c = 0; c < components; c++)
            px[c] = (BYTE)(77 + 50 * c);
    };
    return w;
}

// Arithmetic coding keeps the coefficients that Huffman codes keep, in far fewer bytes where a
// picture is flat (a flat grey 1024 x 1024 picture takes a hundred-odd bytes, some 8,000 pixels a
// byte): the two files of one picture give the same pixels.
TEST(JpegDecode, ArithmeticCodedFilesGiveTheHuffmanCodedPixels)
{
    JpegWrite progressive = ColourFile(40, 20);
    progressive.progressive = true;
    // 35 x 21 ends in partial blocks in both directions, so the two coders must also agree on the
    // padding there.
    JpegWrite greyProgressive = GreyFile(35, 21);
    greyProgressive.progressive = true;
    struct Case
    {
        const char* name;
        JpegWrite file;
    } cases[] = {
        {"flat grey 1024 x 1024", FlatFile(1024, 1024, 1, false)},
        {"flat grey 1024 x 1024, progressive", FlatFile(1024, 1024, 1, true)},
        {"flat colour 2048 x 1536", FlatFile(2048, 1536, 3, false)},
        {"flat colour 2048 x 1536, progressive", FlatFile(2048, 1536, 3, true)},
        {"grey ramps", GreyFile()},
        {"grey ramps, progressive", greyProgressive},
        {"colour ramps", ColourFile()},
        {"colour ramps, progressive", progressive},
    };
    for (const Case& c : cases) {
        // Changing one flag on a copy leaves picture, quality and progression the same, so any
        // difference in the pixels can only come from the entropy coding.
        JpegWrite arithmetic = c.file;
        arithmetic.arithmetic = true;
        Bytes file = WriteJpeg(arithmetic);
        SCOPED_TRACE(testing::Message() << c.name << ", " << file.size() << " bytes");
        CRaster huffmanImage, image;
        ASSERT_TRUE(DecodeBytes(huffmanImage, WriteJpeg(c.file))) << huffmanImage.GetLastError();
        ASSERT_TRUE(DecodeBytes(image, file)) << image.GetLastError();
        ExpectSamePixels(huffmanImage, image);
        // Two images that were wrong in the same way would pass the comparison above; libjpeg's
        // own decoding settles it.
        ExpectPixelsAs(image, DecodeJpeg(file));
    }
}

// Each scan of a file is a pass over every block it covers, whatever few bytes it takes: a
// progressive file that repeats its last scan costs passes, not data. Libjpeg's own progressions
// take 6 to 18 scans; 64 load, a 65th is refused before its pass.
TEST(JpegDecode, ScansPastTheLimitAreRefused)
{
    for (bool bArithmetic : {false, true}) {
        JpegWrite w = GreyFile(64, 64);
        w.progressive = true;
        w.arithmetic = bArithmetic;
        Bytes file = WriteJpeg(w);
        size_t last = 0;
        int nScans = 0;
        // Counts the scans and remembers where the last one starts. Coded data can't be taken for
        // a marker here, because a 0xFF in it is followed by a zero byte.
        for (size_t i = 0; i + 1 < file.size(); i++)
            if (file[i] == 0xFF && file[i + 1] == 0xDA) {
                last = i;
                nScans++;
            }
        ASSERT_GT(nScans, 1);
        // The last scan, from its marker up to but not including the two bytes of the end marker.
        // Copies of it need no tables of their own, since those defined earlier in the file stay
        // in force.
        Bytes scan(file.begin() + last, file.end() - 2);
        // Takes off the end marker, appends copies until the file has n scans and puts the marker
        // back. A file of 6 scans gets 58 copies for n = 64; for an n no larger than nScans
        // nothing is added.
        auto withScans = [&](int n) {
            Bytes out(file.begin(), file.end() - 2);
            for (int i = nScans; i < n; i++)
                out.insert(out.end(), scan.begin(), scan.end());
            out.push_back(0xFF);
            out.push_back(0xD9);
            return out;
        };
        SCOPED_TRACE(testing::Message() << "arithmetic " << bArithmetic);
        CRaster image;
        EXPECT_TRUE(DecodeBytes(image, withScans(64))) << image.GetLastError();
        CRaster refused;
        EXPECT_FALSE(DecodeBytes(refused, withScans(65)));
        EXPECT_STREQ("JPEG file has too many scans", refused.GetLastError());
        EXPECT_FALSE(refused.IsValid());
    }
}

// ---- encoding ---------------------------------------------------------------------------------

CRaster ColourImage(const JpegWrite& w)
{
    CRaster image(w.width, w.height, 24, 0);
    for (int y = 0; y < w.height; y++)
        for (int x = 0; x < w.width; x++) {
            // Room for three samples, so this suits only procedures that write no more than that.
            BYTE px[3];
            w.pixel(x, y, px);
            image.SetPixelColor(x, w.height - 1 - y, Rgb(px[0], px[1], px[2]));
        }
    return image;
}

CRaster GreyImage(const JpegWrite& w)
{
    CRaster image(w.width, w.height, 8, 0);
    // The palette must be the grey ramp: it makes an index mean its own brightness, and the
    // encoder refuses 8-bit images with a colour palette.
    image.SetGrayPalette();
    for (int y = 0; y < w.height; y++)
        for (int x = 0; x < w.width; x++) {
            BYTE px[1];
            w.pixel(x, y, px);
            image.SetPixelIndex(x, w.height - 1 - y, px[0]);
        }
    return image;
}

TEST(JpegEncode, RoundTripsWithTheImagesResolution)
{
    JpegWrite colour = ColourFile(37, 21), grey = GreyFile(37, 21);
    // The drawn member is a reference to one of the two locals above, which outlive the table. The
    // images are held by value and changed in the loop, hence the loop variable that is not const.
    struct Case
    {
        const char* name;
        CRaster image;
        const JpegWrite& drawn;
        DWORD options;
        int components;
    } cases[] = {
        {"colour", ColourImage(colour), colour, 0, 3},
        {"identity grey", GreyImage(grey), grey, 0, 1},
        {"colour written as grey", ColourImage(colour), colour, JpegWriteGrey, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.image.info.dwCodecOption = c.options;
        c.image.info.nQuality = 95;
        c.image.SetXResolution(300);
        c.image.SetYResolution(200);
        Bytes file = EncodeBytes(c.image, ImageTypeJpg);
        ASSERT_FALSE(file.empty()) << c.image.GetLastError();
        JpegDecoded ref = DecodeJpeg(file);
        EXPECT_EQ(c.components, ref.components);
        // Unit 1 is dots per inch, so the resolution goes into the file unconverted and can be
        // compared as it was set.
        EXPECT_EQ(1, ref.densityUnit);
        EXPECT_EQ(300, ref.xDensity);
        EXPECT_EQ(200, ref.yDensity);

        CRaster back;
        ASSERT_TRUE(DecodeBytes(back, file)) << back.GetLastError();
        EXPECT_EQ(c.components == 3 ? 24 : 8, back.GetBpp());
        EXPECT_EQ(300, back.info.nXDpi);
        if (c.components == 3 || c.drawn.components == 1) {
            ExpectCloseTo(back, c.drawn);
        } else {
            // Written as grey: the luminance of the colours.
            for (long x = 0; x < 37; x += 6) {
                // Both images count rows from the bottom, so row 10 is the same line in each and
                // needs no flipping. At x = 0 the source is (0, 90, 148), whose luminance is (587
                // * 90 + 114 * 148) / 1000 = 69.
                RGBQUAD source = c.image.GetPixelColor(x, 10);
                int lum = (299 * source.rgbRed + 587 * source.rgbGreen + 114 * source.rgbBlue) / 1000;
                EXPECT_NEAR(lum, back.GetPixelIndex(x, 10), 8) << x;
            }
        }
    }
}

// The size of the largest quantisation table entry that a file's DQT segments declare.
int QuantisationPrecision(const Bytes& file)
{
    int precision = 0;
    // In a table segment the marker and the length take four bytes, and the high half of the next
    // byte is the precision: 0 for 8-bit entries, 1 for 16-bit ones. Only the first table of a
    // segment is looked at, which is enough because libjpeg writes one table per segment.
    for (size_t i = 0; i + 4 < file.size(); i++)
        if (file[i] == 0xFF && file[i + 1] == 0xDB)
            precision = std::max(precision, file[i + 4] >> 4);
    return precision;
}

TEST(JpegEncode, QualityBaselineAndSmoothingReachLibjpeg)
{
    JpegWrite drawn = ColourFile(64, 64);
    CRaster image = ColourImage(drawn);
    image.info.nQuality = 95;
    Bytes fine = EncodeBytes(image, ImageTypeJpg);
    image.info.nQuality = 20;
    Bytes coarse = EncodeBytes(image, ImageTypeJpg);
    EXPECT_LT(coarse.size(), fine.size());

    // Quality 3 needs divisors above 255: 16-bit tables unless baseline is forced.
    image.info.nQuality = 3;
    // Libjpeg scales its standard tables by 5000 / quality per cent, which is 1666 for quality 3.
    // The entry 16 becomes (16 * 1666 + 50) / 100 = 267, too large for a byte. Forcing baseline
    // caps such entries at 255.
    EXPECT_EQ(1, QuantisationPrecision(EncodeBytes(image, ImageTypeJpg)));
    image.info.dwCodecOption = JpegBaseline;
    EXPECT_EQ(0, QuantisationPrecision(EncodeBytes(image, ImageTypeJpg)));

    CRasterJPG codec;
    codec.Ghost(&image);
    codec.info.nQuality = 90;
    codec.info.dwCodecOption = JpegSmoothing;
    Bytes files[2];
    for (int i = 0; i < 2; i++) {
        // The strength is 0 in the first round and 60 in the second. Quality and options stay the
        // same, so files that differ show that the value arrived at libjpeg.
        codec.nSmoothing = i * 60;
        ImageMemoryFile mem;
        mem.Open();
        ASSERT_TRUE(codec.Encode(&mem)) << codec.GetLastError();
        // Copies the bytes out, because the memory file is gone at the end of the round.
        files[i].assign(mem.pBuffer, mem.pBuffer + mem.Size());
    }
    EXPECT_NE(files[0], files[1]);
}

// An ImageFile whose writes stop after a budget of bytes, or that reports an error at the end.
class FailingFile : public ImageMemoryFile
{
public:
    // Opens itself, so an object is ready for writing as soon as it is made.
    FailingFile(long budget, bool errorAtEnd) : nBudget(budget), bErrorAtEnd(errorAtEnd) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        // A write goes through whole or not at all, and a refused one returns 0 without touching
        // the budget. With 100 bytes left, a write of 60 passes and leaves 40, and another of 60
        // fails.
        if ((long)(size * count) > nBudget)
            return 0;
        nBudget -= (long)(size * count);
        return ImageMemoryFile::Write(buffer, size, count);
    }
    long Error() override { return bErrorAtEnd ? 1 : 0; }
    long nBudget;
    bool bErrorAtEnd;
};

TEST(JpegEncode, RefusalsAndWriteErrors)
{
    const char* kOnlyRgb = "JPEG can save only RGB or GreyScale images";
    const char* kWrite = "Output file write error --- out of disk space?";
    CRaster colourPalette(8, 8, 8, 0);
    colourPalette.SetStandardPalette();
    CRaster nibbles(8, 8, 4, 0);
    CRaster mono(8, 8, 1, 0);
    CRaster empty;
    // The two sizes make the write fail at different moments: the large picture fills the output
    // buffer during compression, while the small one has its bytes written at the end.
    CRaster big = ColourImage(ColourFile(200, 200));
    CRaster small = ColourImage(ColourFile(8, 8));
    // A budget of 1 << 20 bytes is far more than these pictures need, so in those rows only the
    // named condition can cause the failure. In the last row all the writes succeed and just the
    // file's error state is left to give the fault away.
    struct Case
    {
        const char* name;
        CRaster* image;
        long budget;
        bool errorAtEnd;
        bool nullFile;
        const char* text;
    } cases[] = {
        {"colour palette", &colourPalette, 1 << 20, false, false, kOnlyRgb},
        {"4-bit", &nibbles, 1 << 20, false, false, kOnlyRgb},
        {"1-bit", &mono, 1 << 20, false, false, kOnlyRgb},
        {"no pixels", &empty, 1 << 20, false, false, "null image!!!"},
        {"no file", &small, 1 << 20, false, true, "null file handler"},
        {"full buffer not written", &big, 1000, false, false, kWrite},
        {"last bytes not written", &small, 100, false, false, kWrite},
        {"file in error at the end", &small, 1 << 20, true, false, kWrite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingFile file(c.budget, c.errorAtEnd);
        // The file object is made in any case and simply not passed on when the row asks for none.
        EXPECT_FALSE(c.image->Encode(c.nullFile ? nullptr : &file, ImageTypeJpg));
        EXPECT_STREQ(c.text, c.image->GetLastError());
    }
}

// ---- through the image's file interface -----------------------------------------------------

TEST(JpegFiles, LoadAndDecodeWithAndWithoutTheType)
{
    JpegWrite drawn = ColourFile(20, 12);
    CRaster source = ColourImage(drawn);
    // Created empty just to have a path; Save then writes the JPEG to it.
    TempFile saved(Bytes{});
    ASSERT_TRUE(source.Save(saved.path.c_str(), ImageTypeJpg)) << source.GetLastError();
    Bytes file = ReadBytes(saved.path);
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(0xFF, file[0]);
    EXPECT_EQ(0xD8, file[1]);

    // The type passed to Load is only a hint: even with GIF the file loads, and the image reports
    // the type that was found, not the one asked for.
    for (DWORD type : {(DWORD)ImageTypeUnknown, (DWORD)ImageTypeJpg, (DWORD)ImageTypeGif}) {
        SCOPED_TRACE(type);
        CRaster loaded;
        ASSERT_TRUE(loaded.Load(saved.path.c_str(), type)) << loaded.GetLastError();
        EXPECT_EQ((DWORD)ImageTypeJpg, loaded.info.dwImageType);
        ExpectCloseTo(loaded, drawn);
    }
    for (DWORD type : {(DWORD)ImageTypeUnknown, (DWORD)ImageTypeJpg}) {
        SCOPED_TRACE(type);
        CRaster decoded;
        ASSERT_TRUE(DecodeBytes(decoded, file, type)) << decoded.GetLastError();
        ExpectCloseTo(decoded, drawn);
    }

    // A file no codec reads keeps the JPEG codec's text when JPEG was asked for.
    TempFile junk(Bytes{'j', 'u', 'n', 'k', 0, 1, 2, 3});
    CRaster failed;
    EXPECT_FALSE(failed.Load(junk.path.c_str(), ImageTypeJpg));
    EXPECT_STREQ("Not a JPEG file: starts with 0x6a 0x75", failed.GetLastError());
}

// Files of another program's making: cjpeg's arithmetic-coded files, baseline and progressive,
// load as its Huffman-coded files of the same picture do.
TEST(JpegFiles, ArithmeticCodedFilesOfCjpeg)
{
    const char* cjpeg = "/usr/bin/cjpeg";
    // The test needs the external cjpeg program and is skipped, not failed, on a machine that
    // lacks it.
    if (access(cjpeg, X_OK) != 0)
        GTEST_SKIP() << "no cjpeg here (libjpeg-turbo-progs)";
    // A flat grey picture and colour ramps, as the PGM and PPM files cjpeg reads.
    auto pnm = [](int width, int height, bool colour) {
        // The header of a binary PPM (P6) or PGM (P5) ends with a single white space after the
        // maximum value; the raw samples must follow at once, three or one to a pixel.
        std::string head = (colour ? "P6 " : "P5 ") + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        Bytes out(head.begin(), head.end());
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                BYTE px[3];
                Gradient(x, y, px);
                if (colour)
                    out.insert(out.end(), px, px + 3);
                else
                    out.push_back(77);
            }
        return out;
    };
    struct Picture
    {
        const char* name;
        Bytes pnm;
    } pictures[] = {
        {"flat grey 1024 x 1024", pnm(1024, 1024, false)},
        {"colour ramps 301 x 199", pnm(301, 199, true)},
    };
    for (const Picture& p : pictures) {
        TempFile in(p.pnm);
        for (const char* options : {"", "-progressive"}) {
            TempFile huffman(Bytes{}), arithmetic(Bytes{});
            std::string run = std::string(cjpeg) + " " + options + " -outfile ";
            // ASSERT_EQ on the exit status stops the test if cjpeg fails, for example when it was
            // built without arithmetic coding; otherwise the loads below would blame the codec for
            // an empty file.
            ASSERT_EQ(0, system((run + huffman.path + " " + in.path).c_str()));
            ASSERT_EQ(0, system((run + arithmetic.path + " -arithmetic " + in.path).c_str()));
            Bytes file = ReadBytes(arithmetic.path);
            SCOPED_TRACE(testing::Message() << p.name << " " << options << ", " << file.size() << " bytes");
            CRaster huffmanImage, image;
            // No type is passed, so the codec is also found without help for files that another
            // program wrote.
            ASSERT_TRUE(huffmanImage.Load(huffman.path.c_str())) << huffmanImage.GetLastError();
            ASSERT_TRUE(image.Load(arithmetic.path.c_str())) << image.GetLastError();
            ExpectSamePixels(huffmanImage, image);
            ExpectPixelsAs(image, DecodeJpeg(file));
        }
    }
}

}  // namespace

} // namespace jpeg_test

