// Icon codec: icon files built here byte by byte, their masks turned into transparency;
// directories and frames; encoding and round trips.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterico.h"
#include <functional>

namespace {

// One image of an icon file. pixel(x, y) gives the palette index, or 0xAARRGGBB for 24 and 32
// bits; masked(x, y) the AND mask bit; y counts from the bottom row.
struct IcoImage
{
    // The bit count decides how pixel() is read. Up to 8 bits its result is shifted into the row
    // without being cut to size, so it must stay below 1 << bits or it spills into the
    // neighbouring pixel.
    int width, height, bits;
    std::vector<RGBQUAD> palette;
    std::function<unsigned(int, int)> pixel;
    // May be left null, which gives a mask of zero bits. It is not consulted once maskFill is 0 or
    // more.
    std::function<bool(int, int)> masked;
    int maskFill = -1;          // 0 or 0xFF fills every mask byte, padding included
};

// Lays out one image body in file order: 40-byte bitmap header, palette at four bytes an entry,
// colour rows, then one-bit mask rows. BuildIco places the result at the offset it writes in the
// directory.
Bytes ImageBytes(const IcoImage& im)
{
    Bytes b;
    Put32(b, 40);
    Put32(b, im.width);
    // The height field counts the colour rows and the mask rows together, so a 3-row image stores
    // 6.
    Put32(b, im.height * 2);
    Put16(b, 1);
    Put16(b, im.bits);
    // Six zero fields complete the header: 16 bytes are written above, and 6 * 4 more make the 40
    // announced in its first field. The first of the six is the compression, where 0 means
    // uncompressed.
    for (int i = 0; i < 6; i++)
        Put32(b, 0);
    for (const RGBQUAD& c : im.palette)
        PutBytes(b, {c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
    for (int y = 0; y < im.height; y++) {
        Bytes row;
        if (im.bits <= 8) {
            // Rounds the bits up to whole bytes: 5 pixels of 4 bits are 20 bits, (20 + 7) / 8 = 3
            // bytes. The padding to four bytes follows further down.
            row.assign((im.width * im.bits + 7) / 8, 0);
            for (int x = 0; x < im.width; x++) {
                int bit = x * im.bits;
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 is shifted by 8
                // - 4 - 0 = 4 into the high half, and x = 1 by 8 - 4 - 4 = 0 into the low half of
                // the same byte.
                row[bit / 8] |= (BYTE)(im.pixel(x, y) << (8 - im.bits - bit % 8));
            }
        } else {
            for (int x = 0; x < im.width; x++) {
                unsigned v = im.pixel(x, y);
                // Blue goes first, then green and red. The top byte of v is written for 32 bits
                // alone, so a 24-bit image may carry anything there.
                PutBytes(row, {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)});
                if (im.bits == 32)
                    row.push_back((BYTE)(v >> 24));
            }
        }
        // Bitmap rows end on a four-byte boundary: 5 pixels of 24 bits take 15 bytes and get one
        // more. Rows of 32 bits already fit.
        while (row.size() % 4)
            row.push_back(0);
        b.insert(b.end(), row.begin(), row.end());
    }
    // Mask rows are padded to four bytes as well, whatever the colour depth: width 5 gives 36 / 32
    // * 4 = 4 bytes, width 33 gives 64 / 32 * 4 = 8.
    int maskRow = (im.width + 31) / 32 * 4;
    for (int y = 0; y < im.height; y++) {
        Bytes row(maskRow, im.maskFill < 0 ? 0 : (BYTE)im.maskFill);
        if (im.maskFill < 0)
            for (int x = 0; x < im.width; x++)
                if (im.masked && im.masked(x, y))
                    row[x / 8] |= (BYTE)(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Writes the 6-byte file header, one 16-byte directory entry per image, and the bodies in the same
// order. The bodies are built during the directory pass because each entry needs its body's size,
// and the next entry's offset depends on it.
Bytes BuildIco(const std::vector<IcoImage>& images, int type = 1)
{
    Bytes file;
    Put16(file, 0);
    Put16(file, type);
    Put16(file, (unsigned)images.size());
    // The first body starts right behind the directory: 22 for one image, 38 for two. The tests
    // that patch or read bytes at 22 and beyond rely on a single image.
    size_t offset = 6 + 16 * images.size();
    std::vector<Bytes> bodies;
    for (const IcoImage& im : images) {
        bodies.push_back(ImageBytes(im));
        // The colour count has one byte, so 256 colours wrap to 0: 4 bits store 16, while 8, 24
        // and 32 bits store 0.
        PutBytes(file, {im.width, im.height, im.bits <= 8 ? (1 << im.bits) & 0xFF : 0, 0});
        Put16(file, 1);
        Put16(file, im.bits);
        Put32(file, (unsigned)bodies.back().size());
        Put32(file, (unsigned)offset);
        offset += bodies.back().size();
    }
    for (const Bytes& b : bodies)
        file.insert(file.end(), b.begin(), b.end());
    return file;
}

// The channels wrap at 256, but 37 is odd, so the red values of up to 256 entries all differ. A
// colour comparison therefore also shows that the right index was read. n = 0 gives an empty
// palette.
std::vector<RGBQUAD> Colours(int n)
{
    std::vector<RGBQUAD> p;
    for (int i = 0; i < n; i++)
        p.push_back(Rgb((BYTE)(i * 37), (BYTE)(255 - i * 11), (BYTE)(i * 5 + 3)));
    return p;
}

bool Corner(int x, int y, int w, int h) { return (x == 0 || x == w - 1) && (y == 0 || y == h - 1); }

// Passing ImageTypeUnknown instead of the default makes the decoder find the format from the
// bytes.
bool DecodeIco(const Bytes& file, CRaster& image, DWORD type = ImageTypeIco) { return DecodeBytes(file, image, type); }

Bytes EncodeIco(CRaster& image) { return EncodeBytes(image, ImageTypeIco); }

// Reads an n-byte little-endian number by starting at its last byte and shifting up, so the bytes
// 48 00 give 0x48. The caller must keep at + n within b and n at 4 or less.
unsigned Le(const Bytes& b, size_t at, int n)
{
    unsigned v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = (v << 8) | b[at + i];
    return v;
}

}   // namespace

TEST(IcoDecode, UnmaskedEntriesAtEveryDepth)
{
    const int w = 5, h = 3;
    struct Case { int bits; int colours; };
    const Case cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}, {32, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // The null mask function makes ImageBytes write zero mask bits. The pixel function reads
        // c.bits by reference and returns an index or a packed colour to match.
        IcoImage im{w, h, c.bits, Colours(c.colours),
                    [&](int x, int y) -> unsigned {
                        if (c.bits <= 8)
                            return (x + 2 * y) % (1 << std::min(c.bits, 4));
                        // The products stay within a byte, at most 4 * 40 = 160 for red and 2 * 70
                        // = 140 for green, so no channel runs into the next one.
                        return 0xFF000000u | (x * 40 << 16) | (y * 70 << 8) | 9;
                    },
                    nullptr};
        CRaster image;
        ASSERT_TRUE(DecodeIco(BuildIco({im}), image));
        ASSERT_EQ((unsigned)w, image.GetWidth());
        ASSERT_EQ((unsigned)h, image.GetHeight());
        // A 32-bit entry comes back as 24-bit colour with its fourth byte moved to a separate
        // alpha channel.
        EXPECT_EQ(c.bits == 32 ? 24 : c.bits, image.GetBpp());
        EXPECT_EQ(-1, image.GetTransparentIndex());
        // An all-zero mask leaves no channel behind, except the 32-bit entry's own alpha.
        EXPECT_EQ(c.bits == 32, image.HasAlpha());
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                unsigned v = im.pixel(x, y);
                RGBQUAD want = c.bits <= 8 ? im.palette[v] : Rgb((BYTE)(v >> 16), (BYTE)(v >> 8), (BYTE)v);
                EXPECT_TRUE(SameRgb(want, image.GetPixelColor(x, y, false))) << x << "," << y;
                if (c.bits == 32) {
                    EXPECT_EQ(255, image.GetPixelAlpha(x, y));
                }
            }
    }
}

TEST(IcoDecode, MaskedPaletteImageTakesTheLowestFreeIndex)
{
    // The 16 x 16 four-bit icon that uses indices 0-5 and masks its corners, and its kin.
    struct Case { int bits; int used; long freeIndex; };
    // Pixels use the indices 0 to used - 1, so the lowest free index equals used. The 1-bit case
    // leaves index 1 free by painting everything with index 0.
    const Case cases[] = {{4, 6, 6}, {1, 1, 1}, {8, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const int w = 16, h = 16;
        IcoImage im{w, h, c.bits, Colours(1 << c.bits), [&](int x, int y) { return unsigned(x + y) % c.used; },
                    [&](int x, int y) { return Corner(x, y, w, h); }};
        CRaster image;
        ASSERT_TRUE(DecodeIco(BuildIco({im}), image));
        EXPECT_EQ(c.freeIndex, image.GetTransparentIndex());
        EXPECT_FALSE(image.HasAlpha());
        // The masked pixels themselves are rewritten to the free index. With 4 bits the corner
        // (15, 0) is stored as 15 % 6 = 3 and must read back as 6, while the other pixels keep
        // their index.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                EXPECT_EQ(Corner(x, y, w, h) ? c.freeIndex : long(unsigned(x + y) % c.used),
                          long(image.GetPixelIndex(x, y))) << x << "," << y;
    }
}

TEST(IcoDecode, MaskedPaletteImageUsingEveryIndexKeepsAnAlphaChannel)
{
    for (int bits : {1, 4}) {
        SCOPED_TRACE(bits);
        const int w = 8, h = 4, n = 1 << bits;
        // The 32 pixels run through the indices in order, so 16 colours are each used twice and
        // none is free. The masked pixel (3, 2) holds 19 % 16 = 3, which also occurs unmasked at
        // (3, 0).
        IcoImage im{w, h, bits, Colours(n), [&](int x, int y) { return unsigned(x + w * y) % n; },
                    [&](int x, int y) { return x == 3 && y == 2; }};
        CRaster image;
        ASSERT_TRUE(DecodeIco(BuildIco({im}), image));
        EXPECT_EQ(-1, image.GetTransparentIndex());
        ASSERT_TRUE(image.HasAlpha());
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                EXPECT_EQ(x == 3 && y == 2 ? 0 : 255, image.GetPixelAlpha(x, y)) << x << "," << y;
                // With the transparency held in the alpha channel, the masked pixel keeps its
                // stored index too.
                EXPECT_EQ(unsigned(x + w * y) % n, image.GetPixelIndex(x, y));
            }
    }
}

TEST(IcoDecode, TrueColourMaskGivesATransparentColourOrAnAlphaChannel)
{
    const int w = 6, h = 4;
    const unsigned magenta = 0xFF00FF, green = 0x00FF00;
    // One colour under the mask: that colour is the transparent colour.
    IcoImage one{w, h, 24, {}, [&](int x, int y) { return Corner(x, y, w, h) ? magenta : 0x102030u; },
                 [&](int x, int y) { return Corner(x, y, w, h); }};
    CRaster image;
    ASSERT_TRUE(DecodeIco(BuildIco({one}), image));
    EXPECT_FALSE(image.HasAlpha());
    // A true colour image has no palette, so index 0 here only says that a transparent colour is
    // set. The colour itself comes from GetTransparentColor.
    EXPECT_EQ(0, image.GetTransparentIndex());
    EXPECT_TRUE(SameRgb(Rgb(255, 0, 255), image.GetTransparentColor()));

    // Two colours under the mask: the mask stays as an alpha channel.
    IcoImage two = one;
    // The left corners are magenta and the right ones green. No single colour can then stand for
    // the masked area, though the mask is the same as before.
    two.pixel = [&](int x, int y) { return Corner(x, y, w, h) ? (x == 0 ? magenta : green) : 0x102030u; };
    CRaster mixed;
    ASSERT_TRUE(DecodeIco(BuildIco({two}), mixed));
    EXPECT_EQ(-1, mixed.GetTransparentIndex());
    ASSERT_TRUE(mixed.HasAlpha());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            EXPECT_EQ(Corner(x, y, w, h) ? 0 : 255, mixed.GetPixelAlpha(x, y));
}

TEST(IcoDecode, ThirtyTwoBitsKeepTheFileAlphaAndClearTheMasked)
{
    const int w = 3, h = 2;
    // The alpha values run from 10 to 190 and none is 0. The masked pixel (1, 0) holds 50 in the
    // file, so a 0 there can only come from the mask.
    IcoImage im{w, h, 32, {}, [](int x, int y) { return (unsigned)(40 * x + 100 * y + 10) << 24 | 0x123456; },
                [](int x, int y) { return x == 1 && y == 0; }};
    CRaster image;
    ASSERT_TRUE(DecodeIco(BuildIco({im}), image));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(-1, image.GetTransparentIndex());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            EXPECT_EQ(x == 1 && y == 0 ? 0 : 40 * x + 100 * y + 10, image.GetPixelAlpha(x, y)) << x << "," << y;
            EXPECT_TRUE(SameRgb(Rgb(0x12, 0x34, 0x56), image.GetPixelColor(x, y, false)));
        }
}

TEST(IcoDecode, AllSetMaskGivesTheNegative)
{
    // Every mask byte 0xFF: the picture is the negative of the colour bitmap, index 0 transparent.
    IcoImage rgb{3, 2, 24, {}, [](int x, int y) { return 0x204060u + x + 16 * y; }, nullptr, 0xFF};
    CRaster image;
    ASSERT_TRUE(DecodeIco(BuildIco({rgb}), image));
    EXPECT_EQ(0, image.GetTransparentIndex());
    EXPECT_FALSE(image.HasAlpha());
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_TRUE(SameRgb(Rgb(255 - 0x20, 255 - 0x40, (BYTE)(255 - 0x60 - x - 16 * y)),
                                image.GetPixelColor(x, y, false)));

    IcoImage indexed{3, 2, 4, Colours(16), [](int x, int y) { return unsigned(x + 3 * y); }, nullptr, 0xFF};
    CRaster pal;
    ASSERT_TRUE(DecodeIco(BuildIco({indexed}), pal));
    EXPECT_EQ(0, pal.GetTransparentIndex());
    // Pixel (1, 1) was stored as 1 + 3 * 1 = 4. Its negative shows that an indexed image is
    // inverted as well.
    RGBQUAD c = indexed.palette[4];
    EXPECT_TRUE(SameRgb(Rgb(255 - c.rgbRed, 255 - c.rgbGreen, 255 - c.rgbBlue), pal.GetPixelColor(1, 1, false)));
}

TEST(IcoDecode, DirectoryFramesAndHeaders)
{
    IcoImage small{2, 2, 4, Colours(16), [](int x, int y) { return unsigned(x + 2 * y); }, nullptr};
    IcoImage large{5, 3, 24, {}, [](int x, int) { return 0x010203u * x; }, nullptr};
    Bytes file = BuildIco({small, large});

    CRaster second;
    // The wanted frame is set on the raster before decoding and counts from 0. Left alone, as in
    // the next decode, it yields the first image.
    second.info.nFrame = 1;
    ASSERT_TRUE(DecodeIco(file, second));
    EXPECT_EQ(5u, second.GetWidth());
    EXPECT_EQ(24, second.GetBpp());
    EXPECT_EQ(2, second.info.nFrameCount);

    CRaster first;
    ASSERT_TRUE(DecodeIco(file, first));
    EXPECT_EQ(2u, first.GetWidth());
    EXPECT_EQ(3u, first.GetPixelIndex(1, 1));

    // Two images allow frames 0 and 1, so these are the nearest values outside. The frame count
    // must be filled in even though decoding fails, which lets a caller learn the valid range.
    for (long frame : {2L, -1L}) {
        CRaster beyond;
        beyond.info.nFrame = frame;
        EXPECT_FALSE(DecodeIco(file, beyond));
        EXPECT_EQ(2, beyond.info.nFrameCount);
    }

    // The probe reaches the icon decoder; a cursor file reads like an icon; type 3 and a
    // non-zero reserved word are refused.
    CRaster probed;
    EXPECT_TRUE(DecodeIco(file, probed, ImageTypeUnknown));
    EXPECT_EQ((DWORD)ImageTypeIco, probed.info.dwImageType);
    CRaster cursor;
    EXPECT_TRUE(DecodeIco(BuildIco({small}, 2), cursor));
    EXPECT_EQ(2u, cursor.GetWidth());
    CRaster type3;
    EXPECT_FALSE(DecodeIco(BuildIco({small}, 3), type3));
    Bytes reserved = file;
    reserved[0] = 1;
    CRaster bad;
    EXPECT_FALSE(DecodeIco(reserved, bad));

    // The directory's width and height bytes are taken as they stand, 0 included (256-pixel
    // icons); the image without pixels still reads and turns.
    Bytes zeroSize = BuildIco({small});
    // Bytes 6 and 7 are the width and height of the first directory entry. The bitmap header
    // behind it still says 2 pixels wide, so the zero size below proves that the directory wins.
    zeroSize[6] = zeroSize[7] = 0;
    CRaster empty;
    EXPECT_TRUE(DecodeIco(zeroSize, empty));
    EXPECT_EQ(0u, empty.GetWidth());
    EXPECT_EQ(0u, empty.GetHeight());
    empty.GetPixelColor(0, 0);
    EXPECT_TRUE(empty.Rotate(45));
}

TEST(IcoDecode, TruncatedAndDamagedFilesFailCleanly)
{
    IcoImage im{7, 5, 8, Colours(256), [](int x, int y) { return unsigned(x * y); },
                [](int x, int y) { return x == y; }};
    Bytes file = BuildIco({im});
    const size_t headers = 6 + 16 + 40;
    // The directory says how many bytes the image takes: a file cut anywhere is refused.
    (void)headers;
    // Tries each length from 0 to one byte short, 1145 in the largest case: 22 + 40 + 1024 for
    // headers and palette, 5 * 8 for colour rows and 5 * 4 for the mask make 1146.
    for (size_t n = 0; n < file.size(); n++) {
        Bytes cut(file.begin(), file.begin() + n);
        CRaster image;
        EXPECT_FALSE(DecodeIco(cut, image)) << n;
    }
    // Compressed bitmaps (run-length, or an embedded PNG whose bytes read as a compression).
    for (unsigned compression : {(unsigned)BI_RLE8, (unsigned)BI_RLE4, 0x52444849u}) {
        // The compression field lies 16 bytes into the bitmap header, which starts at 22. It is
        // overwritten in little-endian order, and the rest of the file stays valid.
        Bytes packed = file;
        for (int i = 0; i < 4; i++)
            packed[22 + 16 + i] = (BYTE)(compression >> (8 * i));
        CRaster image;
        EXPECT_FALSE(DecodeIco(packed, image)) << compression;
    }
    // An image offset outside the file, and an image count larger than the directory.
    Bytes far = file;
    // Sets the top byte of the image offset, turning 22 into 0x70000016, far past the end of the
    // file.
    far[6 + 12 + 3] = 0x70;
    CRaster a;
    EXPECT_FALSE(DecodeIco(far, a));
    Bytes many = file;
    many[4] = 0xFF;
    many[5] = 0xFF;
    CRaster b;
    // The entry of frame 500 would start at 6 + 16 * 500 = 8006, beyond the file's 1146 bytes. The
    // frame is within the claimed count, so the refusal has to come from the missing entry.
    b.info.nFrame = 500;
    EXPECT_FALSE(DecodeIco(many, b));
    EXPECT_EQ(65535, b.info.nFrameCount);
    // Random bytes behind a valid icon header.
    srand(7);
    for (int round = 0; round < 200; round++) {
        Bytes junk = {0, 0, 1, 0, 1, 0};
        for (int i = 0; i < 300; i++)
            junk.push_back((BYTE)rand());
        // Holds the image offset between 0 and 39, inside the 306 bytes, so that decoding gets
        // past the offset and into the random data. Some offsets point back into the header and
        // directory.
        junk[6 + 12] = (BYTE)(round % 40);
        junk[6 + 13] = junk[6 + 14] = junk[6 + 15] = 0;
        CRaster image;
        // The result is ignored, since random bytes may or may not decode. The round only requires
        // that the call returns.
        DecodeIco(junk, image);
    }
}

TEST(IcoEncode, SizeLimitAndHeaderFields)
{
    // The directory stores width and height in one byte each, so 255 is the largest side that can
    // be saved. A refusal leaves the output empty and sets the error text.
    CRaster wide(256, 16, 24);
    EXPECT_TRUE(EncodeIco(wide).empty());
    EXPECT_STREQ("Can't save this image as icon", wide.GetLastError());
    CRaster largest(255, 255, 4);
    EXPECT_FALSE(EncodeIco(largest).empty());

    // 24 bits with an alpha channel go out as 32 bits, without padding; without one as the
    // padded rows they are.
    const int w = 3, h = 2;
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        CRaster image(w, h, 24);
        image.Clear(0x40);
        if (alpha)
            image.CreateAlpha();
        Bytes file = EncodeIco(image);
        // Both forms take 24 bytes here, as 3 pixels of 4 bytes and a padded row of 9 bytes both
        // come to 12. The bit counts checked below are what tells them apart.
        DWORD pixelBytes = alpha ? 4 * w * h : 12 * h;
        DWORD mask = 4 * h;
        ASSERT_EQ(22 + 40 + pixelBytes + mask, file.size());
        EXPECT_EQ(0u, Le(file, 0, 2));
        EXPECT_EQ(1u, Le(file, 2, 2));
        EXPECT_EQ(1u, Le(file, 4, 2));
        EXPECT_EQ((unsigned)w, file[6]);
        EXPECT_EQ((unsigned)h, file[7]);
        EXPECT_EQ(0u, file[8]);
        EXPECT_EQ(alpha ? 32u : 24u, Le(file, 6 + 6, 2));
        // The directory's size covers header, pixels and mask, 40 + 24 + 8 = 72, whereas the size
        // field in the bitmap header, checked last, counts the pixels alone.
        EXPECT_EQ(pixelBytes + mask + 40, Le(file, 6 + 8, 4));
        EXPECT_EQ(22u, Le(file, 6 + 12, 4));
        EXPECT_EQ((unsigned)h * 2, Le(file, 22 + 8, 4));
        EXPECT_EQ(alpha ? 32u : 24u, Le(file, 22 + 14, 2));
        EXPECT_EQ(pixelBytes, Le(file, 22 + 20, 4));
    }
    CRaster four(3, 2, 4);
    Bytes file = EncodeIco(four);
    EXPECT_EQ(16u, file[8]);
    // After the headers come 16 palette entries of 4 bytes, two colour rows of 2 bytes padded to
    // 4, and two mask rows of 4.
    ASSERT_EQ(22u + 40 + 64 + 8 + 8, file.size());
}

TEST(IcoEncode, MaskMarksTransparentIndexAlphaAndAlphaPalette)
{
    // Index 5 is transparent; index 9 has the same four bytes and is masked with it.
    const int w = 10, h = 3;
    CRaster image(w, h, 8);
    // The fourth byte is 0 in each entry, yet only indices 5 and 9 are expected in the mask. With
    // a transparent index set, a zero there does not mask a pixel by itself.
    for (int i = 0; i < 256; i++)
        image.SetPaletteColor((BYTE)i, (BYTE)i, 0, 0, 0);
    image.SetPaletteColor(9, 5, 0, 0, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            image.SetPixelIndex(x, y, (BYTE)((x + y) % 10));
    image.SetTransparentIndex(5);
    Bytes file = EncodeIco(image);
    ASSERT_FALSE(file.empty());
    // The mask follows 256 palette entries of 4 bytes and three colour rows of 10 bytes padded to
    // 12, which puts it at 1122.
    size_t maskAt = 22 + 40 + 1024 + 12 * h;
    ASSERT_EQ(maskAt + 4 * h, file.size());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int index = (x + y) % 10;
            // Mask bits run from the highest down, in rows of four bytes: x = 9 is in byte 1,
            // shifted right by 7 - 1 = 6.
            bool bit = (file[maskAt + 4 * y + x / 8] >> (7 - x % 8)) & 1;
            EXPECT_EQ(index == 5 || index == 9, bit) << x << "," << y;
        }

    // Alpha 0 and palette alpha 0 mask their pixels.
    CRaster alpha(3, 1, 24);
    alpha.CreateAlpha();
    alpha.SetPixelAlpha(1, 0, 0);
    Bytes a = EncodeIco(alpha);
    // The single mask row is the last four bytes of the file. Pixel 1 alone gives 0x80 >> 1 =
    // 0x40, so its neighbours must stay unmasked.
    EXPECT_EQ(0x40, a[a.size() - 4]);
    CRaster palAlpha(3, 1, 1);
    palAlpha.SetPaletteColor(0, 0, 0, 0, 0);
    palAlpha.SetPaletteColor(1, 9, 9, 9, 255);
    palAlpha.SetPixelIndex(0, 0, 1);
    palAlpha.SetPixelIndex(1, 0, 0);
    palAlpha.SetPixelIndex(2, 0, 1);
    Bytes p = EncodeIco(palAlpha);
    EXPECT_EQ(0x40, p[p.size() - 4]);
}

TEST(IcoEncode, RoundTripsKeepPixelsAndTransparency)
{
    const int w = 9, h = 4;
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        CRaster image(w, h, bits);
        if (bits <= 8)
            for (int i = 0; i < (1 << bits); i++)
                image.SetPaletteColor((BYTE)i, (BYTE)(i * 17), (BYTE)(200 - i), (BYTE)(i * 3));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // The deeper palettes use the indices 0 to 6 and leave 7 as the lowest free one,
                // which the last check relies on.
                if (bits <= 8)
                    image.SetPixelIndex(x, y, (BYTE)((x * 3 + y) % (bits == 1 ? 2 : 7)));
                else
                    image.SetPixelColor(x, y, Rgb((BYTE)(x * 20), (BYTE)(y * 50), 7));
            }
        if (bits == 24) {
            image.CreateAlpha();
            image.SetPixelAlpha(2, 1, 0);
            // A partial alpha of 128 survives only if the alpha channel is written out as 32-bit
            // pixels, because the mask has one bit per pixel.
            image.SetPixelAlpha(3, 1, 128);
        } else if (bits > 1) {
            // The 1-bit image is left opaque: its pixels use both indices, so no free one would
            // remain for a transparent index to come back as.
            image.SetTransparentIndex(3);
        }
        Bytes file = EncodeIco(image);
        CRaster back;
        // Decoding with an unknown type also checks that the encoder's output is recognised as an
        // icon.
        ASSERT_TRUE(DecodeIco(file, back, ImageTypeUnknown));
        ASSERT_EQ(image.GetWidth(), back.GetWidth());
        EXPECT_EQ(bits, back.GetBpp());
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                if (bits > 1 && bits <= 8 && image.GetPixelIndex(x, y) == 3) {
                    // The masked pixels take the free index that decoding chose as transparent.
                    EXPECT_EQ(back.GetTransparentIndex(), back.GetPixelIndex(x, y));
                    continue;
                }
                // Colour is compared without alpha, so the fully transparent pixel (2, 1) must
                // keep its colour as well.
                EXPECT_TRUE(SameRgb(image.GetPixelColor(x, y, false), back.GetPixelColor(x, y, false)))
                    << x << "," << y;
                if (bits == 24) {
                    EXPECT_EQ(image.GetPixelAlpha(x, y), back.GetPixelAlpha(x, y));
                }
            }
        if (bits > 1 && bits <= 8) {
            // Index 3 occurs only under the mask, yet the result is 7 and not 3: an index stored
            // beneath masked pixels still counts as used.
            EXPECT_EQ(7, back.GetTransparentIndex());
        }
    }
}
