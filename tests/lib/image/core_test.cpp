// Image core: creation, copying, hand-over, ghosts, the palettes, pixel access and the iterator.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "rasteriter.h"
#include <algorithm>
#include <functional>
#include <string.h>

// Compares the four bytes, so a wrong reserved or alpha byte fails the test as well as a wrong
// colour.
static bool SameQuad(RGBQUAD a, RGBQUAD b)
{
    return memcmp(&a, &b, 4) == 0;
}

TEST(RasterCore, CreateRoundsDepthsAndLaysOutTheBlock)
{
    // Depth asked for, depth delivered and palette entries that go with it. Depths between the
    // supported ones go up to the next of 1, 4, 8 and 24, and 32 comes down to 24.
    struct Case { DWORD asked, bits, colours; };
    const Case cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 4, 16}, {3, 4, 16}, {5, 8, 256}, {8, 8, 256}, {16, 24, 0}, {32, 24, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.asked);
        CRaster image;
        ASSERT_NE(nullptr, image.Create(10, 3, c.asked, ImageTypeBmp));
        EXPECT_EQ(c.bits, image.GetBpp());
        EXPECT_EQ(c.colours, image.header.biClrUsed);
        // A row is rounded up to whole 32-bit words. Ten pixels take 4 bytes at 1 bit, 8 at 4
        // bits, 12 at 8 bits and 32 at 24 bits.
        DWORD rowBytes = ((c.bits * 10 + 31) / 32) * 4;
        EXPECT_EQ(rowBytes, image.info.dwRowBytes);
        EXPECT_EQ(rowBytes * 3, image.header.biSizeImage);
        // One block holds the 40-byte header, 4 bytes for each palette entry and then the rows. At
        // 8 bits that is 40 + 1024 + 36 = 1100 bytes.
        EXPECT_EQ(40 + 4 * c.colours + rowBytes * 3, image.GetSize());
        EXPECT_EQ((BYTE*)image.pDib + 40 + 4 * c.colours, image.GetBits(0));
        EXPECT_EQ(image.GetBits(0) + 2 * rowBytes, image.GetBits(2));
        // The image has rows 0 to 2; asking for the row at the height gives a null pointer and not
        // an address past the block.
        EXPECT_EQ(nullptr, image.GetBits(3));
        // The header exists twice, as a member and at the start of the block, and the two must
        // agree because the block is used as a complete bitmap.
        EXPECT_EQ(0, memcmp(image.pDib, &image.header, 40));
        EXPECT_EQ((DWORD)ImageTypeBmp, image.info.dwImageType);
        // Create blanks the palette, so a new image has defined colours before a palette is
        // chosen. Later tests count on these black entries.
        for (DWORD i = 0; i < c.colours; i++)
            EXPECT_TRUE(SameQuad(Rgb(0, 0, 0), image.GetPaletteColor((BYTE)i)));
    }
}

TEST(RasterCore, CreateRefusesOversizeImagesWithoutOverflow)
{
    struct Case { DWORD w, h, bits; bool ok; };
    // In 32 bits 0xFFFFFFFF x 0xFFFFFFFF comes out as 1, so a size computed that way would look
    // tiny and pass. The header stores the width as a signed 32-bit number, which ends at
    // 0x7FFFFFFF. The 200000 square needs 25000 x 200000 = 5e9 bytes, more than a 32-bit size can
    // hold. A side of 0 is no error.
    const Case cases[] = {
        {2000, 2000, 24, true},
        {65535, 65535, 24, false},           // 1e11 bits / 256 > 256e6
        {0xFFFFFFFF, 0xFFFFFFFF, 24, false}, // wraps in 32 bits
        {0x80000000, 2, 1, false},           // passes the limit, but the width does not fit the header
        {200000, 200000, 1, false},          // 4e10 bits / 256 = 156e6 passes; the block is 5 GB
        {0, 100, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits);
        CRaster image;
        void* block = image.Create(c.w, c.h, c.bits, 0);
        EXPECT_EQ(c.ok, block != nullptr);
        if (!c.ok) {
            // The three kinds of refusal share this one message, so the text does not tell which
            // check stopped the creation.
            EXPECT_STREQ("RASTER_MAX_MEMORY exceeded", image.GetLastError());
        }
    }
    CRaster empty;
    ASSERT_NE(nullptr, empty.Create(0, 0, 8, 0));
    // Even a 0 x 0 image has its header and its palette of 256 x 4 = 1024 bytes, and row 0 is
    // answered with the address just behind them.
    EXPECT_EQ((BYTE*)empty.pDib + 40 + 1024, empty.GetBits(0));
}

TEST(RasterCore, InitialSettingsAndResolution)
{
    // Given a type alone, the constructor sets the defaults but allocates no pixel block.
    CRaster image(ImageTypeGif);
    EXPECT_EQ(nullptr, image.pDib);
    EXPECT_EQ(-1, image.GetTransparentIndex());
    EXPECT_EQ(90, image.info.nQuality);
    EXPECT_EQ(255, image.info.nAlphaMax);
    EXPECT_TRUE(image.info.bDrawEnabled);
    EXPECT_EQ(96, image.info.nXDpi);
    // The header holds pixels per metre: 96 / 0.0254 = 3779.5, rounded to 3780. The 300 dpi below
    // give 11811.02 and so 11811.
    EXPECT_EQ(3780, image.header.biXPelsPerMeter);
    image.SetYResolution(300);
    EXPECT_EQ(11811, image.header.biYPelsPerMeter);
    EXPECT_STREQ("CRaster 5.99a", CRaster::GetVersion());
    EXPECT_EQ(nullptr, image.GetBits(0));
    image.SetFlags(0x12345678, true);
    // The user flags receive the low 16 bits of the argument; the upper half 0x1234 does not get
    // in.
    EXPECT_EQ(0x5678u, image.info.dwUserFlags);
}

TEST(RasterCore, GhostBorrowsAndRefusesDestruction)
{
    CRaster source(4, 4, 8, ImageTypeBmp);
    source.CreateAlpha();
    {
        // The inner scope makes the ghost's destructor run before the source is used again, which
        // is the real test of who owns the block.
        CRaster ghost;
        // A ghost takes over the pointers and copies no pixels, so a change made through one image
        // is seen by the other. The source has to outlive it.
        ghost.Ghost(&source);
        EXPECT_EQ(source.pDib, ghost.pDib);
        EXPECT_EQ(source.pAlpha, ghost.pAlpha);
        EXPECT_EQ(&source, ghost.info.pGhostSource);
        // Destroying or creating would free or replace a block that belongs to the source, so a
        // ghost refuses both.
        EXPECT_FALSE(ghost.Destroy());
        EXPECT_EQ(nullptr, ghost.Create(2, 2, 8, 0));
        CRaster other(2, 2, 24, 0);
        EXPECT_FALSE(ghost.Transfer(other));
        // The refused hand-over must leave the other image complete. Had it been emptied, its
        // block would belong to nobody.
        EXPECT_NE(nullptr, other.pDib);
        ghost.Copy(other);      // a ghost is never re-created
        EXPECT_EQ(source.pDib, ghost.pDib);
    }   // destroying the ghost frees nothing
    // Writing to the source would touch freed memory if the ghost had released the block. The
    // alpha read below checks the borrowed alpha channel in the same way.
    source.SetPixelIndex(3, 3, 7);
    EXPECT_EQ(7, source.GetPixelIndex(3, 3));
    EXPECT_EQ(255, source.GetPixelAlpha(3, 3));
}

TEST(RasterCore, TransferHandsOverAndEmptiesTheSource)
{
    CRaster from(5, 2, 24, ImageTypeGif);
    from.SetXResolution(200);
    from.CreateAlpha();
    from.CreateSelection();
    // Remembered to show that the block itself changes hands: equal pointers afterwards rule out a
    // copy.
    void* block = from.pDib;
    // Already owns a smaller block, which the transfer has to replace along with its size, type
    // and resolution.
    CRaster to(3, 3, 8, 0);
    ASSERT_TRUE(to.Transfer(from));
    EXPECT_EQ(block, to.pDib);
    EXPECT_EQ(5u, to.GetWidth());
    EXPECT_EQ((DWORD)ImageTypeGif, to.info.dwImageType);
    EXPECT_EQ(200, to.info.nXDpi);
    EXPECT_NE(nullptr, to.pAlpha);
    EXPECT_NE(nullptr, to.pSelection);
    // The source must let go of its pointers, or both destructors would free the same block. Its
    // size and type go back to 0, so it reads as an empty image.
    EXPECT_EQ(nullptr, from.pDib);
    EXPECT_EQ(nullptr, from.pAlpha);
    EXPECT_EQ(0u, from.GetWidth());
    EXPECT_EQ(0u, from.info.dwImageType);
}

TEST(RasterCore, CopyWithAndWithoutPixels)
{
    CRaster source(3, 2, 4, ImageTypeBmp);
    source.SetStandardPalette();
    // The fill value is a whole byte, at 4 bits two pixels: 0x12 gives the indices 1 and 2 in
    // turn.
    source.Clear(0x12);
    source.SetTransparentIndex(3);
    source.SelectPixel(1, 1);
    source.CreateAlpha();
    source.SetPixelAlpha(2, 1, 9);

    CRaster full(source);
    // GetSize covers header, palette and rows, so this compares the complete bitmap. Selection and
    // alpha live outside the block and are checked on their own.
    EXPECT_EQ(0, memcmp(full.pDib, source.pDib, source.GetSize()));
    EXPECT_EQ(3, full.GetTransparentIndex());
    ASSERT_NE(nullptr, full.pSelection);
    EXPECT_TRUE(full.IsSelected(1, 1));
    EXPECT_FALSE(full.IsSelected(0, 0));
    EXPECT_EQ(9, full.GetPixelAlpha(2, 1));

    // The three flags leave out pixels, selection and alpha. What remains is an image of the same
    // size with the same palette, useful as an empty target.
    CRaster shape(source, FALSE, FALSE, FALSE);
    EXPECT_EQ(3u, shape.GetWidth());
    // 16 entries of 4 bytes each.
    EXPECT_EQ(0, memcmp(shape.GetPalette(), source.GetPalette(), 64));
    EXPECT_EQ(nullptr, shape.pSelection);
    EXPECT_EQ(nullptr, shape.pAlpha);

    CRaster assigned;
    assigned = source;
    // Assigning an image to itself must not release the block before copying from it; the
    // comparison below would then read freed memory.
    assigned = assigned;
    EXPECT_EQ(0, memcmp(assigned.pDib, source.pDib, source.GetSize()));
}

TEST(RasterCore, FlipTwiceRestoresPixelsAndAlphaAndDropsTheSelection)
{
    CRaster image(3, 4, 24, 0);
    // The loop fills the padding too: a row has 9 bytes of pixels and 3 of padding. As 7 is odd,
    // the 48 bytes are different from each other, so a row put in the wrong place cannot match by
    // chance.
    for (DWORD i = 0; i < image.header.biSizeImage; i++)
        image.info.pBits[i] = (BYTE)(i * 7);
    image.CreateAlpha();
    for (long y = 0; y < 4; y++)
        image.SetPixelAlpha(0, y, (BYTE)(y * 10));
    CRaster before(image);
    // Selected after the copy was taken, so that the first flip has a selection to drop. A mask
    // left in place would mark the wrong rows of the flipped picture.
    image.SelectPixel(0, 0);
    ASSERT_TRUE(image.Flip());
    EXPECT_EQ(nullptr, image.pSelection);
    EXPECT_EQ(0, memcmp(image.GetBits(3), before.GetBits(0), image.info.dwRowBytes));
    // The alpha rows turn along with the pixels: the 30 written to row 3 is now found in row 0.
    EXPECT_EQ(30, image.GetPixelAlpha(0, 0));
    ASSERT_TRUE(image.Flip());
    EXPECT_EQ(0, memcmp(image.pDib, before.pDib, before.GetSize()));
    // The alpha channel has one byte per pixel and no row padding, so 3 x 4 = 12 bytes cover it.
    EXPECT_EQ(0, memcmp(image.pAlpha, before.pAlpha, 12));
    CRaster empty;
    EXPECT_FALSE(empty.Flip());
    EXPECT_FALSE(empty.FlipAlpha());
}

TEST(RasterCore, CreateFromArrayAndBitfields)
{
    // 32-bit rows: bytes 0-2 become blue, green, red and byte 3 the alpha channel.
    BYTE pixels[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CRaster image;
    // The arguments are the data, width, height, depth, bytes per source row and whether to flip.
    // A 32-bit source becomes a 24-bit image plus a separate alpha channel.
    ASSERT_TRUE(image.CreateFromArray(pixels, 2, 2, 32, 8, TRUE));
    EXPECT_EQ(24, image.GetBpp());
    RGBQUAD c = image.GetPixelColor(0, 1, true);     // first source row lands at the top
    // The source begins with the bytes 1, 2, 3, 4, so blue is 1, green 2, red 3 and alpha 4.
    // Flipping puts this first row at y = 1.
    EXPECT_TRUE(SameQuad(Rgb(3, 2, 1, 4), c));
    // Byte 16 is the alpha of the last source pixel, which the flip brings to the bottom row.
    EXPECT_EQ(16, image.GetPixelAlpha(1, 0));
    // A depth of 16 bits and a null source are refused here; packed 16-bit pixels go through
    // ConvertBitfields instead.
    EXPECT_FALSE(image.CreateFromArray(pixels, 2, 2, 16, 8, FALSE));
    EXPECT_FALSE(image.CreateFromArray(nullptr, 2, 2, 8, 8, FALSE));

    BYTE row0[4] = {10, 20, 30, 40}, row1[4] = {50, 60, 70, 80};
    BYTE* rows[2] = {row0, row1};
    ASSERT_TRUE(image.CreateFromRowPointers(rows, 4, 2, 8, 4, FALSE));
    EXPECT_TRUE(image.IsGrayScale());
    // Without a flip the second row pointer supplies y = 1, whose second byte is 60.
    EXPECT_EQ(60, image.GetPixelIndex(1, 1));

    // 16-bit 5-6-5 pixels: pure red, green and blue.
    CRaster wide(3, 1, 24, 0);
    // Three little-endian words, 0xF800, 0x07E0 and 0x001F, followed by two bytes that fill the
    // source row up to 8.
    BYTE src[8] = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
    wide.ConvertBitfields(src, 0xF800, 0x07E0, 0x001F, 16);
    // A full 5-bit channel is 31 and is shifted up by 3 to 248; the 6-bit green gives 63 x 4 =
    // 252. The low bits stay 0, so pure colours do not reach 255.
    EXPECT_TRUE(SameQuad(Rgb(248, 0, 0), wide.GetPixelColor(0, 0, false)));
    EXPECT_TRUE(SameQuad(Rgb(0, 252, 0), wide.GetPixelColor(1, 0, false)));
    EXPECT_TRUE(SameQuad(Rgb(0, 0, 248), wide.GetPixelColor(2, 0, false)));
    // Masks wider than the shifts allow give no undefined shifts.
    wide.ConvertBitfields(src, 0xFFFF, 0xFFFF, 0xFFFF, 16);

    RGBQUAD white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
    // Takes pointers and answers by sign in the manner of a sort callback: positive when the first
    // colour is the brighter one.
    EXPECT_GT(CRaster::CompareLuminance(&white, &black), 0);
}

TEST(RasterPalette, StandardPalettes)
{
    CRaster eight(1, 1, 8, 0);
    eight.SetStandardPalette();
    // A group runs from light to dark in twelve entries: six tints whose blue falls by 35 each
    // time from 212 to 37, the full colour (255, 170, 0), and five shades whose red falls by 35
    // from 220 to 80.
    const BYTE firstGroup[12][3] = {{255, 240, 212}, {255, 226, 177}, {255, 212, 142}, {255, 198, 107},
                                    {255, 184, 72},  {255, 170, 37},  {255, 170, 0},   {220, 146, 0},
                                    {185, 122, 0},   {150, 98, 0},    {115, 74, 0},    {80, 50, 0}};
    for (int i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameQuad(Rgb(firstGroup[i][0], firstGroup[i][1], firstGroup[i][2]), eight.GetPaletteColor((BYTE)(10 + i))));
    }
    struct Entry { int index; BYTE r, g, b; };
    // Entries 0 to 9 and 246 to 255 are fixed colours around the groups. Groups start at 10 and
    // take 12 entries each, so the second runs from 22 to 33. From 226 to 245 the grey falls by
    // 228 over 19 steps, which is 12 each.
    const Entry entries[] = {
        {0, 0, 0, 0}, {7, 192, 192, 192}, {8, 192, 220, 192}, {9, 166, 202, 240},
        {22, 255, 227, 212},        // second group (255, 85, 0), tint d = 6
        {33, 80, 25, 0},            // its last shade, s = 5
        {226, 242, 242, 242}, {245, 14, 14, 14}, {246, 255, 251, 240}, {247, 160, 160, 164},
        {248, 128, 128, 128}, {255, 255, 255, 255}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_TRUE(SameQuad(Rgb(e.r, e.g, e.b), eight.GetPaletteColor((BYTE)e.index)));
    }
    // Group 3 is (254, 0, 0): its base (s = 0) keeps 254, its first shade is 220.
    EXPECT_TRUE(SameQuad(Rgb(254, 0, 0), eight.GetPaletteColor(10 + 24 + 6)));
    // The third group starts at 10 + 24 = 34. Six tints come first, so its full colour is entry 40
    // and the first shade entry 41.
    EXPECT_TRUE(SameQuad(Rgb(220, 0, 0), eight.GetPaletteColor(10 + 24 + 7)));

    CRaster four(1, 1, 4, 0);
    four.SetStandardPalette();
    EXPECT_TRUE(SameQuad(Rgb(192, 192, 192), four.GetPaletteColor(7)));
    EXPECT_TRUE(SameQuad(Rgb(255, 255, 255), four.GetPaletteColor(15)));
}

TEST(RasterPalette, GreyPalettesAndGreyScaleTest)
{
    CRaster four(1, 1, 4, 0), eight(1, 1, 8, 0), one(1, 1, 1, 0);
    four.SetGrayPalette();
    eight.SetGrayPalette();
    one.SetGrayPalette();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(17 * i, four.GetPaletteColor((BYTE)i).rgbGreen);
    EXPECT_EQ(255, one.GetPaletteColor(1).rgbRed);
    // Just the 8-bit image passes. At 1 or 4 bits an index is not itself a grey level, index 15
    // standing for 17 x 15 = 255, so code that treats indices as levels may not accept those
    // depths.
    EXPECT_TRUE(eight.IsGrayScale());
    EXPECT_FALSE(one.IsGrayScale());
    EXPECT_FALSE(four.IsGrayScale());
}

TEST(RasterPalette, PaletteSettersAndBlending)
{
    CRaster image(1, 1, 4, 0);
    BYTE red[3] = {1, 2, 3};
    // With the red values alone, green and blue take the same numbers and the entries become
    // greys.
    image.SetPalette(3, red);
    EXPECT_TRUE(SameQuad(Rgb(2, 2, 2), image.GetPaletteColor(1)));
    BYTE triples[2][3] = {{10, 20, 30}, {40, 50, 60}};
    image.SetPalette((const RGBTRIPLE*)triples, 2);
    EXPECT_TRUE(SameQuad(Rgb(40, 50, 60), image.GetPaletteColor(1)));
    image.SetPaletteColor(2, RGB(1, 2, 3));
    EXPECT_TRUE(SameQuad(Rgb(1, 2, 3), image.GetPaletteColor(2)));
    image.SetPaletteColor(200, 9, 9, 9, 9);     // beyond the palette: nothing
    // Reading past the 16 entries answers black, so this also shows that the write to entry 200
    // went nowhere.
    EXPECT_TRUE(SameQuad(Rgb(0, 0, 0), image.GetPaletteColor(200)));
    BYTE r, g, b;
    // This form reports a bad index by its return value. The first index outside a 16-entry
    // palette is 16.
    EXPECT_FALSE(image.GetPaletteColor(16, &r, &g, &b));
    image.SetPaletteColor(0, 100, 0, 200, 0);
    image.BlendPalette(RGB(0, 100, 0), 150);     // above 100 counts as 100
    EXPECT_TRUE(SameQuad(Rgb(0, 100, 0), image.GetPaletteColor(0)));
    image.SetPaletteColor(0, 100, 0, 200, 0);
    image.BlendPalette(RGB(0, 100, 0), 50);
    // Halfway between (100, 0, 200) and (0, 100, 0). The entry was set afresh first, because the
    // blend above had already replaced it.
    EXPECT_TRUE(SameQuad(Rgb(50, 50, 100), image.GetPaletteColor(0)));
    image.BlendPalette(RGB(255, 255, 255), -20);   // a negative percent changes nothing
    EXPECT_TRUE(SameQuad(Rgb(50, 50, 100), image.GetPaletteColor(0)));
    EXPECT_TRUE(SameQuad(Rgb(3, 2, 1), CRaster::ColorrefToQuad(RGB(3, 2, 1))));
    // A COLORREF has no place for the reserved byte, so the 77 is dropped and the high byte is 0.
    EXPECT_EQ(RGB(3, 2, 1), CRaster::QuadToColorref(Rgb(3, 2, 1, 77)));
}

TEST(RasterPalette, NearestIndexTiesAndCache)
{
    CRaster image(1, 1, 8, 0);
    image.SetPaletteColor(3, 10, 10, 10, 0);
    image.SetPaletteColor(5, 30, 30, 30, 0);
    // Entry 0 is made light so that the first black entry is number 1. The search for black below
    // then shows that the lowest of several equal entries is taken.
    image.SetPaletteColor(0, 250, 250, 250, 0);
    // 20 is as far from 10 as from 30: the lower index wins. Entries 1, 2, 4 are black.
    EXPECT_EQ(3, image.GetNearestIndex(Rgb(20, 20, 20)));
    EXPECT_EQ(1, image.GetNearestIndex(Rgb(0, 0, 0)));
    // The cache answers the same colour without looking at the palette...
    image.GetNearestIndex(Rgb(29, 29, 29));
    // Written through the raw pointer, which the cache does not notice. Code that changes the
    // palette this way can get an outdated index for the colour it asked for last.
    image.GetPalette()[5] = Rgb(200, 0, 0);
    EXPECT_EQ(5, image.GetNearestIndex(Rgb(29, 29, 29)));
    // ... until a palette setter clears it.
    image.SetPaletteColor(7, 0, 0, 0, 0);
    // The setter wrote black over black, so its one effect is the cleared cache. Entry 5 is (200,
    // 0, 0) by now, and 10 is closer to 29 than black is.
    EXPECT_EQ(3, image.GetNearestIndex(Rgb(29, 29, 29)));
    // Important colours limit the search.
    image.SetImportantColors(3);
    // The search now covers entries 0 to 2. Entry 3 matches exactly but lies outside, so black at
    // entry 1 wins over the light entry 0.
    EXPECT_EQ(1, image.GetNearestIndex(Rgb(10, 10, 10)));
}

TEST(RasterPixels, PackedIndicesAndReadsOutsideTheImage)
{
    CRaster four(3, 2, 4, 0);
    four.Clear(0xA5);
    // Two pixels share a byte, the left one in the high half. Of 0x1F the low 4 bits count, so
    // 0xA5 turns into 0xAF and the neighbour keeps its A.
    four.SetPixelIndex(1, 0, 0x1F);
    EXPECT_EQ(0xAF, four.GetBits(0)[0]);
    four.SetPixelIndex(0, 0, 3);
    EXPECT_EQ(0x3F, four.GetBits(0)[0]);

    CRaster one(10, 1, 1, 0);
    one.Clear(0);
    one.SetPixelIndex(9, 0, 3);
    // Pixel 9 is the second pixel of byte 1, and bits are counted from the highest, which gives
    // 0x40. Of the value 3 the lowest bit is stored.
    EXPECT_EQ(0x40, one.GetBits(0)[1]);
    EXPECT_EQ(1, one.GetPixelIndex(9, 0));

    CRaster eight(2, 2, 8, 0);
    eight.Clear(0);
    eight.SetPixelIndex(0, 0, 42);
    // Outside the image the index of pixel (0, 0) is answered as long as no transparent index is
    // set; once there is one, it takes precedence.
    EXPECT_EQ(42, eight.GetPixelIndex(-1, 0));
    eight.SetTransparentIndex(5);
    EXPECT_EQ(5, eight.GetPixelIndex(-1, 0));
    eight.SetPaletteColor(5, 1, 2, 3, 0);
    EXPECT_TRUE(SameQuad(Rgb(1, 2, 3), eight.GetPixelColor(2, 0, true)));
    EXPECT_TRUE(SameQuad(Rgb(1, 2, 3), eight.GetTransparentColor()));
    EXPECT_TRUE(eight.IsTransparent(-5, -5));

    CRaster rgb(2, 2, 24, 0);
    rgb.Clear(0);
    // There is no alpha channel yet, so the 66 has nowhere to go. The 77 that is read later comes
    // from the channel created afterwards.
    rgb.SetPixelColor(0, 0, Rgb(9, 8, 7, 66), true);
    rgb.CreateAlpha();
    rgb.SetPixelAlpha(0, 0, 77);
    RGBQUAD outside = rgb.GetPixelColor(2, 0, true);
    EXPECT_TRUE(SameQuad(Rgb(9, 8, 7, 77), outside));
    // A 24-bit image has no indices to mark. A transparent index of 0 or above switches
    // transparency on, and the transparent colour decides which pixels it applies to.
    rgb.SetTransparentIndex(0);
    rgb.SetTransparentColor(Rgb(9, 8, 7, 255));
    EXPECT_EQ(0, rgb.info.rgbTransColor.rgbReserved);
    EXPECT_TRUE(rgb.IsTransparent(0, 0));
    EXPECT_FALSE(rgb.IsTransparent(1, 0));
    // (819 + 4808 + 2754) >> 10 = 8381 >> 10 = 8.
    EXPECT_EQ((117 * 7 + 601 * 8 + 306 * 9) >> 10, rgb.GetPixelGray(0, 0));

    CRaster empty;
    EXPECT_EQ(0, empty.GetPixelIndex(0, 0));
    EXPECT_FALSE(empty.IsInside(0, 0));
    EXPECT_FALSE(rgb.IsInside(-1, 0));
    EXPECT_FALSE(rgb.IsInside(2, 0));
}

// An image 0 pixels wide or high has a block but no pixel (0, 0): reads outside it answer the
// colour of a new image, and every operation returns without reading past the block.
TEST(RasterPixels, ZeroSizeImagesThroughReadsTransformsAndFilters)
{
    struct Shape { DWORD width, height, bits; bool alpha; };
    const Shape shapes[] = {{0, 5, 24, false}, {5, 0, 8, false}, {0, 0, 1, false}, {0, 3, 4, false}, {7, 0, 24, true}};
    const long kernel[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Operations of different signatures are wrapped into one callable form, so each can run on
    // each shape. Results are not compared; the point is that the calls return.
    struct Op { const char* name; std::function<void(CRaster&)> run; };
    const Op ops[] = {
        {"Rotate", [](CRaster& i) { i.Rotate(30); }},
        {"RotateLeft", [](CRaster& i) { i.RotateLeft(); }},
        {"RotateRight", [](CRaster& i) { i.RotateRight(); }},
        {"Rotate180", [](CRaster& i) { i.Rotate180(); }},
        {"Mirror and Flip", [](CRaster& i) { i.Mirror(); i.Flip(); }},
        {"Resample", [](CRaster& i) { i.Resample(3, 3, 0); }},
        {"Resample nearest", [](CRaster& i) { i.Resample(3, 3, 1); }},
        {"Resample B-spline", [](CRaster& i) { i.Resample(3, 3, 2); }},
        {"Crop", [](CRaster& i) { i.Crop(0, 0, 2, 2); }},
        {"Expand", [](CRaster& i) { i.Expand(1, 1, 1, 1, Rgb(1, 2, 3)); }},
        {"Thumbnail", [](CRaster& i) { i.Thumbnail(4, 4, Rgb(1, 2, 3)); }},
        {"Skew", [](CRaster& i) { i.Skew(0.5f, 0.5f, 0, 0); }},
        {"CircleWarp", [](CRaster& i) { i.CircleWarp(0, 0, 1); }},
        {"Filter", [&](CRaster& i) { i.Filter(kernel, 3, 9, 0); }},
        {"Erode, Dilate, Median", [](CRaster& i) { i.Erode(3); i.Dilate(3); i.Median(3); }},
        {"Contour and Jitter", [](CRaster& i) { i.Contour(); i.Jitter(2); }},
        {"UnsharpMask", [](CRaster& i) { i.UnsharpMask(2, 0.5f, 0); }},
        {"GrayScale and Negate", [](CRaster& i) { i.GrayScale(); i.Negate(); }},
        {"IncreaseDepth", [](CRaster& i) { i.IncreaseDepth(24); }},
        {"DecreaseDepth", [](CRaster& i) { i.DecreaseDepth(8, true); }},
        {"Dither", [](CRaster& i) { i.Dither(0); }},
        {"Light, Gamma, Threshold", [](CRaster& i) { i.Light(10, 10); i.Gamma(1.5f); i.Threshold(100); }},
        {"Noise and Mean", [](CRaster& i) { i.Noise(10); i.Mean(); }},
        {"Colorize", [](CRaster& i) { i.Colorize(10, 100); }},
        {"FlattenAlpha", [](CRaster& i) { i.FlattenAlpha(); }},
        {"Repair", [](CRaster& i) { i.Repair(0.25f, 1, 0); }},
    };
    for (const Shape& shape : shapes) {
        for (const Op& op : ops) {
            SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << "x" << shape.bits << " " << op.name);
            // A fresh image for each operation, since many of them change its size or depth and
            // would hide the zero side from the next one.
            CRaster image(shape.width, shape.height, shape.bits, 0);
            ASSERT_TRUE(image.IsValid());
            if (shape.alpha)
                image.CreateAlpha();
            // A colour that nothing else in the image has, so reading it back proves that the
            // answer came from this setting and not from the block.
            image.info.rgbTransColor = Rgb(4, 5, 6);
            EXPECT_TRUE(SameRgb(Rgb(4, 5, 6), image.GetPixelColor(0, 0, true)));
            EXPECT_TRUE(SameRgb(Rgb(4, 5, 6), image.GetPixelColor(-1, 2, false)));
            EXPECT_EQ(0, image.GetPixelIndex(0, 0));
            EXPECT_EQ(0, image.GetPixelAlpha(0, 0));
            image.GetPixelGray(1, 1);
            image.IsTransparent(0, 0);
            op.run(image);
        }
    }
}

TEST(RasterPixels, SwapIndexKeepsThePicture)
{
    // Nine pixels at 1 bit reach into a second byte, so the exchange of indices has to go past the
    // first one.
    CRaster image(9, 1, 1, 0);
    image.SetPaletteColor(0, 0, 0, 0, 0);
    image.SetPaletteColor(1, 255, 255, 255, 0);
    image.Clear(0);
    image.SetPixelIndex(8, 0, 1);
    // Palette entries and pixel indices are exchanged together. Pixel 8 goes from index 1 to index
    // 0 while white moves from entry 1 to entry 0, so the colours seen stay the same.
    image.SwapIndex(0, 1);
    EXPECT_TRUE(SameQuad(Rgb(255, 255, 255), image.GetPixelColor(8, 0, false)));
    EXPECT_TRUE(SameQuad(Rgb(0, 0, 0), image.GetPixelColor(0, 0, false)));
    EXPECT_EQ(0, image.GetPixelIndex(8, 0));

    CRaster rgb(2, 1, 24, 0);
    BYTE buffer[7] = {1, 2, 3, 4, 5, 6, 7};
    // Seven bytes are two whole pixels and one byte more. That last byte has no partner and must
    // stay.
    rgb.SwapRedBlue(buffer, 7);
    const BYTE swapped[7] = {3, 2, 1, 6, 5, 4, 7};
    EXPECT_EQ(0, memcmp(buffer, swapped, 7));
}

// The exchange runs 16 pixels at a time through a piece of 512: every length up to past two
// pieces, against the plain exchange, leaves a last partial pixel and what lies beyond alone.
TEST(RasterPixels, SwapRedBlueAtEveryLength)
{
    // 1100 pixels are 3300 bytes, a multiple of 4, so the row has no padding and its length is
    // also the number of pixel bytes.
    CRaster rgb(1100, 1, 24, 0);
    const long rowBytes = (long)rgb.info.dwRowBytes;
    // The 8 extra bytes lie beyond the row. They let the test see a write that runs past the end,
    // and they keep lengths above the row size inside the buffer.
    std::vector<BYTE> original(rowBytes + 8);
    for (size_t i = 0; i < original.size(); i++)
        original[i] = (BYTE)(i * 2654435761u >> 11);
    for (long length = 0; length <= rowBytes + 4; length++) {
        std::vector<BYTE> buffer = original, expected = original;
        // A length beyond the row counts as one row, and i + 2 must still lie inside it, so the
        // reference exchange covers whole pixels.
        for (long i = 0; i + 2 < std::min(length, rowBytes); i += 3)
            std::swap(expected[i], expected[i + 2]);
        rgb.SwapRedBlue(buffer.data(), length);
        ASSERT_EQ(expected, buffer) << "length " << length;
    }
    // Palette images have no red and blue to exchange.
    CRaster indexed(4, 1, 8, 0);
    std::vector<BYTE> bytes = original;
    indexed.SwapRedBlue(bytes.data(), 4);
    EXPECT_EQ(original, bytes);
}

TEST(RasterPixels, DrawLine)
{
    CRaster image(4, 2, 8, 0);
    image.Clear(0);
    // The line is drawn with the index nearest to its colour. Entry 1 is made that red, so a lit
    // pixel reads 1 and the rest stay 0.
    image.SetPaletteColor(1, 255, 0, 0, 0);
    // The two x values come first and then the two y values: this line runs from (0, 0) to (3, 1).
    image.DrawLine(0, 3, 0, 1, RGB(255, 0, 0));
    const int lit[4][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    int count = 0;
    for (long y = 0; y < 2; y++)
        for (long x = 0; x < 4; x++)
            count += image.GetPixelIndex(x, y);
    // Lit pixels have index 1, so the sum counts them. Four in total, with the four expected
    // places set, means that nothing else was drawn.
    EXPECT_EQ(4, count);
    for (const auto& p : lit)
        EXPECT_EQ(1, image.GetPixelIndex(p[0], p[1]));
    image.Clear(0);
    // Start and end are the same point, and that single pixel still has to be drawn.
    image.DrawLine(2, 2, 1, 1, RGB(255, 0, 0));
    EXPECT_EQ(1, image.GetPixelIndex(2, 1));
    image.DrawLine(-5, 10, -3, 5, RGB(255, 0, 0));      // clipped, not crashing
}

TEST(RasterIterator, RowWalk)
{
    CRaster image(5, 3, 8, 0);
    image.Clear(0);
    CRasterIterator it(&image);
    it.ToTopRow();
    EXPECT_EQ(image.GetBits(2), it.CurrentRow());
    int trues = 0;
    for (int i = 0; i < 3; i++)
        trues += it.PrevRow();
    // The walk goes from row 2 to 1 to 0. The third call finds no lower row, answers false and
    // leaves the iterator on row 0.
    EXPECT_EQ(2, trues);
    EXPECT_EQ(image.GetBits(0), it.CurrentRow());
    it.SetRow(1);
    // Rows outside the image are ignored, so the iterator stays on row 1. Moving there would hand
    // out a pointer that is not inside the pixel rows.
    it.SetRow(-1);
    it.SetRow(3);       // the row at the height is outside the block
    EXPECT_EQ(image.GetBits(1), it.CurrentRow());
    BYTE row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A row index of -1 stands for the current row, here row 1. The buffer has 8 bytes because
    // five 8-bit pixels are padded to that length and the padding is written too.
    it.WriteRow(row, -1);
    EXPECT_EQ(0, memcmp(image.GetBits(1), row, 8));
    BYTE column[3] = {0};
    EXPECT_TRUE(it.GetColumn(column, 2));
    // Row 1 was given 1 to 8, so column 2 holds 3 there. The buffer needs one byte for each row of
    // the image.
    EXPECT_EQ(3, column[1]);
    CRaster four(5, 3, 4, 0);
    CRasterIterator it4(&four);
    // A marker value: a refused call must leave the caller's buffer as it was. At 4 bits a pixel
    // is half a byte, so a column cannot be copied bytewise.
    column[0] = 0xEE;
    EXPECT_FALSE(it4.GetColumn(column, 0));
    EXPECT_EQ(0xEE, column[0]);
}
