// BMP codec: a table of bitmap files built here, decoded to known pixels; errors; encoding.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterbmp.h"
#include <stdlib.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The picture most fixtures hold, 3 x 2, top row first. Every channel is a multiple of 8, so the
// 16-bit forms hold it exactly.
const RGBQUAD kPicture[2][3] = {
    {Rgb(248, 0, 0), Rgb(0, 248, 0), Rgb(0, 0, 248)},
    {Rgb(248, 248, 248), Rgb(0, 0, 0), Rgb(128, 128, 128)}};

struct BmpSpec
{
    DWORD headerSize = 40;      // 12, 40, 64, 108 or 124
    int width = 3, height = 2;  // a negative height stores rows top-down
    WORD bits = 24;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    DWORD clrUsed = 0;
    std::vector<RGBQUAD> palette;
    Bytes masks;                // bit-field masks after a 40-byte header
    Bytes headerMasks;          // bit-field masks inside a header of 52 bytes or more
    Bytes pixels;               // as stored
    bool fileHeader = true;
};

Bytes BuildBmp(const BmpSpec& s)
{
    Bytes info;
    if (s.headerSize == 12) {
        Put32(info, 12);
        Put16(info, s.width);
        Put16(info, s.height);
        Put16(info, 1);
        Put16(info, s.bits);
    } else {
        Put32(info, s.headerSize);
        Put32(info, s.width);
        Put32(info, s.height);
        Put16(info, 1);
        Put16(info, s.bits);
        Put32(info, s.compression);
        Put32(info, s.sizeImage);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, s.clrUsed);
        Put32(info, 0);
        info.insert(info.end(), s.headerMasks.begin(), s.headerMasks.end());
        info.resize(s.headerSize, 0);
        info.insert(info.end(), s.masks.begin(), s.masks.end());
    }
    for (const RGBQUAD& c : s.palette) {
        PutBytes(info, {c.rgbBlue, c.rgbGreen, c.rgbRed});
        if (s.headerSize != 12)
            info.push_back(0x5A);   // the fourth byte of a file's palette is not kept
    }
    Bytes file;
    if (s.fileHeader) {
        PutBytes(file, {'B', 'M'});
        Put32(file, (unsigned)(14 + info.size() + s.pixels.size()));
        Put32(file, 0);
        Put32(file, (unsigned)(14 + info.size()));
    }
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

// Rows of kPicture in a direct-colour form, bottom row first unless topDown.
Bytes DirectRows(int bits, bool topDown, bool rgb565 = false)
{
    Bytes out;
    for (int r = 0; r < 2; r++) {
        int y = topDown ? r : 1 - r;
        Bytes row;
        for (int x = 0; x < 3; x++) {
            RGBQUAD c = kPicture[y][x];
            if (bits == 24) {
                PutBytes(row, {c.rgbBlue, c.rgbGreen, c.rgbRed});
            } else if (bits == 32) {
                PutBytes(row, {c.rgbBlue, c.rgbGreen, c.rgbRed, 0x77});
            } else if (rgb565) {
                Put16(row, ((c.rgbRed >> 3) << 11) | ((c.rgbGreen >> 2) << 5) | (c.rgbBlue >> 3));
            } else {
                Put16(row, ((c.rgbRed >> 3) << 10) | ((c.rgbGreen >> 3) << 5) | (c.rgbBlue >> 3));
            }
        }
        while (row.size() % 4)
            row.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The palette of the indexed fixtures: kPicture's six colours, so index i is picture pixel i
// in reading order.
std::vector<RGBQUAD> PictureColours()
{
    return {kPicture[0][0], kPicture[0][1], kPicture[0][2], kPicture[1][0], kPicture[1][1], kPicture[1][2]};
}

struct Fixture
{
    const char* name;
    BmpSpec layout;
};

std::vector<Fixture> PictureFixtures()
{
    std::vector<Fixture> f;
    BmpSpec s;
    s.pixels = DirectRows(24, false);
    f.push_back({"info header, 24 bits", s});
    s.fileHeader = false;
    f.push_back({"info header without file header", s});
    s.fileHeader = true;
    s.headerSize = 64;
    f.push_back({"64-byte header", s});
    s.headerSize = 108;
    s.sizeImage = 24;
    f.push_back({"v4 header", s});
    s.headerSize = 124;
    f.push_back({"v5 header", s});
    s.sizeImage = 0;
    f.push_back({"v5 header without image size", s});
    // What current tools write: the masks inside the header, the colour count honoured.
    s = BmpSpec();
    s.headerSize = 108;
    s.bits = 16;
    s.compression = BI_BITFIELDS;
    s.pixels = DirectRows(16, false, true);
    for (unsigned m : {0xF800u, 0x07E0u, 0x001Fu, 0u})
        Put32(s.headerMasks, m);
    f.push_back({"v4 header, 16 bits 5-6-5", s});
    s.headerSize = 124;
    s.bits = 32;
    s.pixels.clear();
    for (int r = 0; r < 2; r++)
        for (int x = 0; x < 3; x++) {
            RGBQUAD c = kPicture[1 - r][x];
            PutBytes(s.pixels, {c.rgbRed, c.rgbGreen, c.rgbBlue, 0xFF});    // red in the low byte
        }
    s.headerMasks.clear();
    for (unsigned m : {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u})
        Put32(s.headerMasks, m);
    f.push_back({"v5 header, 32 bits red first", s});
    s = BmpSpec();
    s.headerSize = 108;
    s.bits = 8;
    s.palette = PictureColours();
    s.clrUsed = 6;
    s.pixels = {3, 4, 5, 0, 0, 1, 2, 0};
    f.push_back({"v4 header, 8 bits, 6 colours", s});
    s = BmpSpec();
    s.headerSize = 12;
    s.pixels = DirectRows(24, false);
    f.push_back({"core header, 24 bits", s});
    s = BmpSpec();
    s.height = -2;
    s.pixels = DirectRows(24, true);
    f.push_back({"top-down 24 bits", s});
    s = BmpSpec();
    s.bits = 32;
    s.pixels = DirectRows(32, false);
    f.push_back({"32 bits", s});
    s.compression = BI_BITFIELDS;
    s.masks = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    f.push_back({"32 bits, bit fields", s});
    s = BmpSpec();
    s.bits = 16;
    s.pixels = DirectRows(16, false);
    f.push_back({"16 bits 5-5-5", s});
    s.compression = BI_BITFIELDS;
    s.pixels = DirectRows(16, false, true);
    s.masks.clear();
    Put32(s.masks, 0xF800);
    Put32(s.masks, 0x07E0);
    Put32(s.masks, 0x001F);
    f.push_back({"16 bits 5-6-5", s});

    // Indexed: palette index i is the i-th picture pixel in reading order (top row 0 1 2,
    // bottom row 3 4 5).
    s = BmpSpec();
    s.bits = 8;
    s.palette = PictureColours();
    s.clrUsed = 6;
    s.pixels = {3, 4, 5, 0, 0, 1, 2, 0};
    f.push_back({"8 bits, 6 colours", s});
    s.headerSize = 12;
    s.clrUsed = 0;
    s.palette.resize(256, Rgb(0, 0, 0));
    for (int i = 0; i < 6; i++)
        s.palette[i] = PictureColours()[i];
    f.push_back({"8 bits, core header", s});
    s = BmpSpec();
    s.bits = 4;
    s.palette = PictureColours();
    s.palette.resize(16, Rgb(1, 1, 1));
    s.pixels = {0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0};
    f.push_back({"4 bits", s});
    s.palette.resize(6);
    s.clrUsed = 6;
    f.push_back({"4 bits, 6 colours used", s});
    return f;
}

void ExpectPicture(CRaster& image, const RGBQUAD (*picture)[3])
{
    ASSERT_EQ(3u, image.GetWidth());
    ASSERT_EQ(2u, image.GetHeight());
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) {
            RGBQUAD got = image.GetPixelColor(x, 1 - y, false);
            EXPECT_TRUE(SameRgb(picture[y][x], got))
                << "pixel " << x << "," << y << " expected " << RgbText(picture[y][x]) << " got " << RgbText(got);
        }
}

bool DecodeBmp(const Bytes& file, CRaster& image, DWORD type = ImageTypeBmp)
{
    ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
    return image.Decode(&mem, type);
}

}   // namespace

TEST(BmpDecode, FixturesGiveTheirPixels)
{
    for (const Fixture& f : PictureFixtures()) {
        SCOPED_TRACE(f.name);
        CRaster image;
        Bytes file = BuildBmp(f.layout);
        ASSERT_TRUE(DecodeBmp(file, image)) << image.GetLastError();
        EXPECT_EQ((DWORD)ImageTypeBmp, image.info.dwImageType);
        EXPECT_EQ(nullptr, image.pAlpha);
        EXPECT_EQ(f.layout.bits > 8 ? 24 : f.layout.bits, image.GetBpp());
        ExpectPicture(image, kPicture);
        for (DWORD i = 0; i < image.header.biClrUsed; i++)
            EXPECT_EQ(0, image.GetPaletteColor((BYTE)i).rgbReserved);
        if (f.layout.headerSize != 12) {
            EXPECT_EQ(72, image.info.nXDpi);
        }
    }
}

// Loaded by name, a plain 24-bit bitmap is viewed in the file and every other layout decoded;
// both give the picture exactly as decoding the bytes does, header and resolution included.
TEST(BmpLoad, PlainFilesAreViewedInPlaceOthersDecoded)
{
    for (const Fixture& f : PictureFixtures()) {
        SCOPED_TRACE(f.name);
        Bytes bytes = BuildBmp(f.layout);
        TempFile file(bytes);
        CRaster image;
        ASSERT_TRUE(image.Load(("Z:" + file.path).c_str(), ImageTypeBmp)) << image.GetLastError();
        bool plain = f.layout.fileHeader && f.layout.headerSize == 40 && f.layout.bits == 24 && f.layout.height > 0;
        EXPECT_EQ(plain ? CRaster::DibFileView : CRaster::DibHeap, image.nDibBlock);
        ExpectPicture(image, kPicture);
        CRaster decoded;
        ASSERT_TRUE(DecodeBmp(bytes, decoded));
        EXPECT_EQ(0, memcmp(&decoded.header, &image.header, sizeof(image.header)));
        ASSERT_EQ(decoded.GetSize(), image.GetSize());
        EXPECT_EQ(0, memcmp(decoded.pDib, image.pDib, decoded.GetSize()));
        EXPECT_EQ(decoded.info.nXDpi, image.info.nXDpi);
        EXPECT_EQ(decoded.info.dwImageType, image.info.dwImageType);
    }
}

// A viewed picture's writes stay in the program, and a copy owns its pixels. A file shorter
// than its header says is never viewed (its rows would be read past the file's end): the
// decoder takes it, with the rows it has, or refuses it.
TEST(BmpLoad, ViewsAreWrittenPrivatelyAndShortFilesAreDecoded)
{
    BmpSpec s;
    s.width = 500;   // 1500-byte rows over many pages
    s.height = 300;
    s.pixels.assign(1500 * 300, 0x40);
    const Bytes full = BuildBmp(s);
    {
        TempFile file(full);
        CRaster image;
        ASSERT_TRUE(image.Load(("Z:" + file.path).c_str()));
        ASSERT_EQ(CRaster::DibFileView, image.nDibBlock);
        image.SetPixelColor(0, 0, Rgb(8, 16, 24));
        CRaster copy(image);
        EXPECT_NE(CRaster::DibFileView, copy.nDibBlock);
        image.Destroy();
        EXPECT_TRUE(SameRgb(Rgb(8, 16, 24), copy.GetPixelColor(0, 0, false)));
        bool opened = false;
        EXPECT_TRUE(ReadBytes(file.path, &opened) == full) << "the file is as it was";
    }
    const struct { size_t cut; bool loads; } cuts[] = {
        {full.size() - 1, true},             // the last row one byte short: its last red reads 0
        {full.size() - 1500, true},          // the last row missing: black
        {full.size() - 1501, false},         // more than the last row missing
        {54, false},                         // the headers alone
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.cut);
        TempFile file(Bytes(full.begin(), full.begin() + c.cut));
        CRaster image;
        EXPECT_EQ(c.loads, image.Load(("Z:" + file.path).c_str(), ImageTypeBmp));
        EXPECT_NE(CRaster::DibFileView, image.nDibBlock);
        if (c.loads) {
            EXPECT_EQ(0, image.GetPixelColor(499, 299, false).rgbRed);
            EXPECT_EQ(0x40, image.GetPixelColor(499, 298, false).rgbRed);
        }
    }
}

// 16-bit bit-field files whose header carries an alpha mask: 1-5-5-5 (colours exact) and
// 4-4-4-4, in each header that holds the alpha mask, bottom-up and top-down.
TEST(BmpDecode, SixteenBitAlphaMasksKeepTheirAlpha)
{
    struct Layout { const char* name; DWORD red, green, blue, alpha; int alphaBits; bool exactColours; };
    const Layout layouts[] = {
        {"1-5-5-5", 0x7C00, 0x03E0, 0x001F, 0x8000, 1, true},
        {"4-4-4-4", 0x0F00, 0x00F0, 0x000F, 0xF000, 4, false},
    };
    // Alpha levels of kPicture's pixels, top row first, at 1 and at 4 bits.
    const unsigned levels1[2][3] = {{1, 0, 1}, {0, 1, 1}};
    const unsigned levels4[2][3] = {{15, 0, 8}, {4, 15, 1}};
    for (const Layout& l : layouts)
        for (DWORD headerSize : {56u, 108u, 124u})
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(std::string(l.name) + " header " + std::to_string(headerSize) +
                             (topDown ? " top-down" : " bottom-up"));
                BmpSpec s;
                s.headerSize = headerSize;
                s.height = topDown ? -2 : 2;
                s.bits = 16;
                s.compression = BI_BITFIELDS;
                for (DWORD m : {l.red, l.green, l.blue, l.alpha})
                    Put32(s.headerMasks, m);
                const unsigned (*levels)[3] = l.alphaBits == 1 ? levels1 : levels4;
                for (int r = 0; r < 2; r++) {
                    int y = topDown ? r : 1 - r;
                    for (int x = 0; x < 3; x++) {
                        RGBQUAD c = kPicture[y][x];
                        unsigned v = l.alphaBits == 1
                                         ? (levels[y][x] << 15) | ((c.rgbRed >> 3) << 10) |
                                               ((c.rgbGreen >> 3) << 5) | (c.rgbBlue >> 3)
                                         : (levels[y][x] << 12) | ((c.rgbRed >> 4) << 8) |
                                               ((c.rgbGreen >> 4) << 4) | (c.rgbBlue >> 4);
                        Put16(s.pixels, v);
                    }
                    Put16(s.pixels, 0);
                }
                CRaster image;
                ASSERT_TRUE(DecodeBmp(BuildBmp(s), image)) << image.GetLastError();
                ASSERT_NE(nullptr, image.pAlpha);
                if (l.exactColours)
                    ExpectPicture(image, kPicture);
                unsigned top = (1u << l.alphaBits) - 1;
                for (int y = 0; y < 2; y++)
                    for (int x = 0; x < 3; x++)
                        EXPECT_EQ(levels[y][x] * 255 / top, image.GetPixelColor(x, 1 - y).rgbReserved)
                            << "pixel " << x << "," << y;
            }
}

TEST(BmpDecode, OneBitAndPaletteLongerThanTheDepth)
{
    BmpSpec s;
    s.bits = 1;
    s.width = 10;
    s.height = 1;
    s.palette = {Rgb(10, 20, 30), Rgb(200, 100, 50)};
    s.pixels = {0xA0, 0x40, 0, 0};
    CRaster image;
    ASSERT_TRUE(DecodeBmp(BuildBmp(s), image));
    const int bits[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; x++)
        EXPECT_EQ(bits[x], image.GetPixelIndex(x, 0)) << x;
    EXPECT_TRUE(SameRgb(Rgb(200, 100, 50), image.GetPixelColor(0, 0)));

    // A colour count above what 8 bits hold is a damaged header: refused before anything is
    // made, as 256 is still read.
    s = BmpSpec();
    s.bits = 8;
    s.width = 2;
    s.height = 1;
    s.clrUsed = 300;
    s.palette.assign(300, Rgb(1, 2, 3));
    s.palette[1] = Rgb(9, 9, 9);
    s.pixels = {1, 1, 0, 0};
    CRaster damaged;
    EXPECT_FALSE(DecodeBmp(BuildBmp(s), damaged));
    EXPECT_STREQ("Error reading BMP info", damaged.GetLastError());
    EXPECT_EQ(nullptr, damaged.pDib);
    s.clrUsed = 256;
    s.palette.resize(256);
    ASSERT_TRUE(DecodeBmp(BuildBmp(s), image));
    EXPECT_TRUE(SameRgb(Rgb(9, 9, 9), image.GetPixelColor(1, 0)));
}

TEST(BmpDecode, RunLengthStreams)
{
    struct Case { const char* name; WORD bits; DWORD compression; Bytes stream; int rows[3][4]; };
    const Case cases[] = {
        // Run of two 5s; delta (1, 1); run of one 7; end of line; absolute 1 2 3 with padding.
        {"RLE8", 8, BI_RLE8, {2, 5, 0, 2, 1, 1, 1, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1},
         {{5, 5, 0, 0}, {0, 0, 0, 7}, {1, 2, 3, 0}}},
        // A run that ends cleanly when the file does: no end of bitmap.
        {"RLE8 truncated", 8, BI_RLE8, {2, 5, 0, 3, 1}, {{5, 5, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"RLE8 runs past the pixel rows", 8, BI_RLE8, {0, 2, 0, 5, 255, 9, 255, 9, 0, 1},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        // Run of three nibbles 1 2 1; end of line; delta (2, 1) = one byte; absolute 4 5 6.
        {"RLE4", 4, BI_RLE4, {3, 0x12, 0, 0, 0, 2, 2, 1, 0, 3, 0x45, 0x60, 0, 1},
         {{1, 2, 1, 0}, {0, 0, 0, 0}, {0, 0, 4, 5}}},
        {"RLE4 truncated", 4, BI_RLE4, {3, 0x12, 0, 5, 0x34}, {{1, 2, 1, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"RLE8 over a 4-bit file", 4, BI_RLE8, {1, 0x21, 0, 1}, {{2, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec s;
        s.bits = c.bits;
        s.width = 4;
        s.height = 3;
        s.compression = c.compression;
        s.palette.assign(c.bits == 8 ? 256 : 16, Rgb(0, 0, 0));
        s.pixels = c.stream;
        CRaster image;
        ASSERT_TRUE(DecodeBmp(BuildBmp(s), image)) << image.GetLastError();
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ(c.rows[y][x], image.GetPixelIndex(x, y)) << "x " << x << " row " << y;
        // The same stream top-down: its first row is the top one.
        s.height = -3;
        CRaster topDown;
        ASSERT_TRUE(DecodeBmp(BuildBmp(s), topDown)) << topDown.GetLastError();
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                EXPECT_EQ(c.rows[y][x], topDown.GetPixelIndex(x, 2 - y)) << "top-down x " << x << " row " << y;
    }
}

TEST(BmpDecode, RefusalsAndTheirTexts)
{
    struct Case { const char* name; Bytes file; const char* text; };
    std::vector<Case> cases;
    cases.push_back({"shorter than a file header", {'B', 'M', 1, 2}, "Not a BMP"});
    BmpSpec s;
    s.pixels = DirectRows(24, false);
    s.headerSize = 20;
    cases.push_back({"20-byte header", BuildBmp(s), "Error reading BMP info"});
    s = BmpSpec();
    s.bits = 8;
    s.compression = BI_BITFIELDS;
    s.palette.assign(256, Rgb(0, 0, 0));
    cases.push_back({"8 bits with bit fields", BuildBmp(s), "compression type not supported"});
    s = BmpSpec();
    s.compression = BI_RLE8;
    cases.push_back({"24 bits with RLE8", BuildBmp(s), "unknown compression"});
    s.bits = 32;
    s.compression = BI_RLE4;
    cases.push_back({"32 bits with RLE4", BuildBmp(s), "unknown compression"});
    s = BmpSpec();
    s.bits = 2;
    cases.push_back({"2 bits", BuildBmp(s), "Error reading BMP info"});
    s = BmpSpec();
    s.width = 70000;
    s.height = 70000;
    cases.push_back({"too large", BuildBmp(s), "Can't allocate memory"});
    // Plain rows the file lacks, all but the last: a few bytes declaring a tall picture.
    for (int bits : {8, 16, 24, 32}) {
        s = BmpSpec();
        s.bits = bits;
        s.width = 5;
        s.height = 4000000;
        if (bits == 8)
            s.palette.assign(256, Rgb(0, 0, 0));
        s.pixels.assign(40, 0);
        cases.push_back({"rows missing", BuildBmp(s), "BMP data too short"});
    }
    // A picture without columns or rows; one row declared with hardly any of it in the file (a
    // 62-byte file declaring 184,549,436 x 1, some 553 MB of pixels from nothing).
    s = BmpSpec();
    s.width = 0;
    s.height = 5;
    cases.push_back({"width 0", BuildBmp(s), "Error reading BMP info"});
    s.width = 3;
    s.height = 0;
    cases.push_back({"height 0", BuildBmp(s), "Error reading BMP info"});
    s = BmpSpec();
    s.width = 184549436;
    s.height = 1;
    s.pixels.assign(8, 0x10);
    cases.push_back({"one row of 553 MB in 8 bytes", BuildBmp(s), "BMP data too short"});
    s.width = 100;
    s.pixels.assign(140, 0x10);
    cases.push_back({"one row, less than half of it", BuildBmp(s), "BMP data too short"});
    // Pixels at 2 GB: a memory file cannot seek there, and the bytes after the header are not
    // the pixels.
    s = BmpSpec();
    s.pixels = DirectRows(24, false);
    Bytes far = BuildBmp(s);
    far[10] = far[11] = far[12] = 0;
    far[13] = 0x80;
    cases.push_back({"pixels at 2 GB", far, "BMP data too short"});
    far[13] = 0;
    far[10] = (BYTE)(far.size() + 1);
    cases.push_back({"pixels past the end", far, "BMP data too short"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterBMP codec;
        ImageMemoryFile mem((BYTE*)c.file.data(), (DWORD)c.file.size());
        EXPECT_FALSE(codec.Decode(&mem));
        EXPECT_STREQ(c.text, codec.GetLastError());
    }
    CRasterBMP codec;
    EXPECT_FALSE(codec.Decode(nullptr));
    codec.info.nEscape = 1;
    Bytes file = BuildBmp(BmpSpec());
    ImageMemoryFile mem(file.data(), (DWORD)file.size());
    EXPECT_FALSE(codec.Decode(&mem));
    EXPECT_STREQ("Cancelled", codec.GetLastError());
}

#if defined(__linux__)
// A top-down run-length file of a few hundred bytes declaring a large picture costs the pages its
// runs touch, as a bottom-up one does: the rows are not flipped afterwards, which wrote the
// whole block (and a second one). Runs spread over the picture by deltas cost their own pages
// too, not a 2 MB large page each (the pixel block is VirtualAlloc's, which commits small pages).
// Counted by the pages the system holds for the pixel block; the picture is larger than any block
// kept for reuse, so its pages are fresh.
TEST(BmpDecode, RunLengthPicturesCostThePagesTheirRunsTouch)
{
    const int kSide = 6000;
    struct Case {
        const char* name;
        Bytes stream;
        int lastRow;            // from the first row the stream writes
    } cases[] = {{"runs in the first rows", {}, 19}, {"runs spread by deltas", {}, 15 * 356}};
    for (int i = 0; i < 20; i++)
        PutBytes(cases[0].stream, {255, 7, 255, 7, 0, 0});   // two runs, end of line
    // One run, then down 355 rows (a little over 2 MB of rows), sixteen times.
    for (int i = 0; i < 16; i++)
        PutBytes(cases[1].stream, {255, 7, 255, 7, 0, 0, 0, 2, 0, 255, 0, 2, 0, 100});
    for (Case& c : cases) {
        PutBytes(c.stream, {0, 1});
        for (int height : {kSide, -kSide}) {
            SCOPED_TRACE(testing::Message() << c.name << ", height " << height);
            BmpSpec s;
            s.bits = 8;
            s.width = kSide;
            s.height = height;
            s.compression = BI_RLE8;
            s.palette.assign(256, Rgb(0, 0, 0));
            s.pixels = c.stream;
            CRaster image;
            ASSERT_TRUE(DecodeBmp(BuildBmp(s), image)) << image.GetLastError();
            int last = height > 0 ? c.lastRow : kSide - 1 - c.lastRow;
            EXPECT_EQ(7, image.GetPixelIndex(509, last));
            EXPECT_EQ(0, image.GetPixelIndex(510, last));
            size_t page = (size_t)sysconf(_SC_PAGESIZE);
            uintptr_t start = (uintptr_t)image.pDib / page * page, end = (uintptr_t)image.pDib + image.GetSize();
            size_t pages = (end - start + page - 1) / page;
            std::vector<unsigned char> resident(pages);
            ASSERT_EQ(0, mincore((void*)start, pages * page, resident.data()));
            size_t held = 0;
            for (unsigned char r : resident)
                held += r & 1;
            EXPECT_LT(held, pages / 3) << held << " of " << pages << " pages";
        }
    }
}
#endif

TEST(BmpDecode, HeaderOnlyProbe)
{
    BmpSpec s;
    s.width = 3;
    s.height = -2;
    s.pixels = DirectRows(24, true);
    Bytes file = BuildBmp(s);
    CRaster image;
    image.info.nEscape = -1;
    ASSERT_TRUE(DecodeBmp(file, image, ImageTypeUnknown));
    EXPECT_EQ(3u, image.GetWidth());
    EXPECT_EQ(2u, image.GetHeight());
    EXPECT_EQ(nullptr, image.pDib);

    // A file that is not a bitmap does not pass the header-only probe as one.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    gif.resize(64, 0);
    CRasterBMP codec;
    codec.info.nEscape = -1;
    ImageMemoryFile mem(gif.data(), (DWORD)gif.size());
    EXPECT_FALSE(codec.Decode(&mem));
    EXPECT_STREQ("Error reading BMP info", codec.GetLastError());
    Bytes tiny = {'x'};
    ImageMemoryFile small(tiny.data(), 1);
    EXPECT_FALSE(codec.Decode(&small));
}

TEST(BmpEncode, ThreeByTwoIsSeventyEightBytes)
{
    CRaster image(3, 2, 24, 0);
    image.Clear(0);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            image.SetPixelColor(x, 1 - y, kPicture[y][x]);
    BYTE* buffer = nullptr;
    long size = 0;
    ASSERT_TRUE(image.Encode(buffer, size, ImageTypeBmp));
    ASSERT_EQ(78, size);
    EXPECT_EQ('B', buffer[0]);
    EXPECT_EQ('M', buffer[1]);
    EXPECT_EQ(78u, buffer[2] | (buffer[3] << 8));
    EXPECT_EQ(54u, buffer[10] | (buffer[11] << 8));
    EXPECT_EQ(40u, buffer[14]);
    EXPECT_EQ(3780u, buffer[38] | (buffer[39] << 8));
    EXPECT_EQ(248, buffer[54 + 12 + 2]);    // top row, first pixel: red
    CRaster back;
    ASSERT_TRUE(back.Decode(buffer, (DWORD)size, ImageTypeUnknown));
    ExpectPicture(back, kPicture);
    free(buffer);

    BYTE* preset = (BYTE*)"x";
    EXPECT_FALSE(image.Encode(preset, size, ImageTypeBmp));
    CRaster empty;
    buffer = nullptr;
    EXPECT_FALSE(empty.Encode(buffer, size, ImageTypeBmp));
    EXPECT_STREQ("null image!!!", empty.GetLastError());
}

TEST(BmpEncode, RoundTripsAtEveryDepth)
{
    srand(7);
    for (DWORD bits : {1u, 4u, 8u, 24u}) {
        SCOPED_TRACE(bits);
        CRaster image(13, 5, bits, 0);
        for (DWORD i = 0; i < image.header.biSizeImage; i++)
            image.info.pBits[i] = (BYTE)rand();
        for (DWORD i = 0; i < image.header.biClrUsed; i++)
            image.SetPaletteColor((BYTE)i, (BYTE)rand(), (BYTE)rand(), (BYTE)rand(), 0);
        image.SetXResolution(300);
        BYTE* buffer = nullptr;
        long size = 0;
        ASSERT_TRUE(image.Encode(buffer, size, ImageTypeBmp));
        CRaster back;
        ASSERT_TRUE(back.Decode(buffer, (DWORD)size, ImageTypeBmp));
        free(buffer);
        EXPECT_EQ(bits, back.GetBpp());
        EXPECT_EQ(300, back.info.nXDpi);
        if (bits < 24) {
            EXPECT_EQ(0, memcmp(image.GetPalette(), back.GetPalette(), image.GetPaletteSize()));
        }
        EXPECT_EQ(0, memcmp(image.GetBits(0), back.GetBits(0), image.header.biSizeImage));
    }
}

// Damaged bitmaps from Debian's image tests, decoded and loaded by name, and every truncation of a small RLE file, decode or
// fail without touching memory outside their blocks (the sanitizer build checks that).
TEST(BmpDecode, DamagedFilesFailCleanly)
{
    const char* dir = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/";
    for (const char* name : {"fail/bug776694.bmp", "fail/bug777315.bmp", "fail/invalid.1.bmp",
                             "randomly-modified/bmp-line-overflow.bmp", "randomly-modified/bug775242.bmp",
                             "randomly-modified/decodecolormap.bmp", "randomly-modified/valid.1.bmp",
                             "reftests/mandatory-bitmasks.bmp"}) {
        SCOPED_TRACE(name);
        std::string path = std::string(dir) + name;
        bool bOpened = false;
        Bytes file = ReadBytes(path, &bOpened);
        ASSERT_TRUE(bOpened);
        CRaster image;
        DecodeBmp(file, image, ImageTypeUnknown);
        CRaster loaded;
        loaded.Load(("Z:" + path).c_str());
    }
    BmpSpec s;
    s.bits = 4;
    s.width = 7;
    s.height = 5;
    s.compression = BI_RLE4;
    s.palette.assign(16, Rgb(0, 0, 0));
    s.pixels = {5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 9, 9, 4, 0x88, 0, 0, 0, 1};
    Bytes full = BuildBmp(s);
    for (size_t cut = 14; cut <= full.size(); cut++) {
        Bytes part(full.begin(), full.begin() + cut);
        CRaster image;
        DecodeBmp(part, image);
    }
}
