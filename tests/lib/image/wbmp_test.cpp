// WBMP codec: one-bit rows from the top, header refusals, encoding limits and round trips.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterwbmp.h"

namespace {

bool DecodeWbmp(const Bytes& file, CRaster& image, DWORD type = ImageTypeWbmp) { return DecodeBytes(file, image, type); }

Bytes EncodeWbmp(CRaster& image) { return EncodeBytes(image, ImageTypeWbmp); }

}   // namespace

TEST(WbmpDecode, RowsFromTheTopWithSetBitsWhite)
{
    CRaster image;
    ASSERT_TRUE(DecodeWbmp({0, 0, 8, 2, 0xAA, 0x55}, image));
    ASSERT_EQ(8u, image.GetWidth());
    ASSERT_EQ(2u, image.GetHeight());
    EXPECT_EQ(1, image.GetBpp());
    EXPECT_TRUE(SameRgb(Rgb(0, 0, 0), image.GetPaletteColor(0)));
    EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), image.GetPaletteColor(1)));
    for (int x = 0; x < 8; x++) {
        EXPECT_EQ((x + 1) % 2, image.GetPixelIndex(x, 1)) << x;   // top row, from 0xAA
        EXPECT_EQ(x % 2, image.GetPixelIndex(x, 0)) << x;
    }
    // The probe reaches it last.
    CRaster probed;
    ASSERT_TRUE(DecodeWbmp({0, 0, 8, 2, 0xAA, 0x55}, probed, ImageTypeUnknown));
    EXPECT_EQ((DWORD)ImageTypeWbmp, probed.info.dwImageType);
}

TEST(WbmpDecode, RefusalsAndShortFiles)
{
    struct Case { Bytes file; const char* text; };
    const Case cases[] = {
        {{0, 0, 8}, "Not a WBMP"},
        {{1, 0, 8, 2, 0xAA, 0x55}, "Unsupported WBMP type"},
        {{0, 0, 0, 2}, "Corrupted WBMP"},
        {{0, 0, 8, 0}, "Corrupted WBMP"},
    };
    for (const Case& c : cases) {
        CRaster image;
        EXPECT_FALSE(DecodeWbmp(c.file, image));
        EXPECT_STREQ(c.text, image.GetLastError());
    }
    CRasterWBMP codec;
    EXPECT_FALSE(codec.Decode(nullptr));
    EXPECT_STREQ("", codec.GetLastError());

    // Rows missing from a short file stay black.
    CRaster image;
    ASSERT_TRUE(DecodeWbmp({0, 0, 9, 3, 0xFF, 0x80}, image));
    EXPECT_EQ(1, image.GetPixelIndex(8, 2));
    for (int x = 0; x < 9; x++)
        EXPECT_EQ(0, image.GetPixelIndex(x, 0));
}

TEST(WbmpEncode, LimitsAndRoundTrip)
{
    CRaster wide(256, 10, 1);
    EXPECT_TRUE(EncodeWbmp(wide).empty());
    EXPECT_STREQ("Can't save this image as WBMP", wide.GetLastError());
    CRaster four(8, 8, 4);
    EXPECT_TRUE(EncodeWbmp(four).empty());
    EXPECT_STREQ("Can't save this image as WBMP", four.GetLastError());
    CRaster largest(255, 255, 1);
    largest.Clear(0);
    EXPECT_EQ(4u + 32 * 255, EncodeWbmp(largest).size());

    // The stored bits go out as they are, whatever the palette says they look like.
    CRaster image(10, 3, 1);
    image.Clear(0);
    image.SetPaletteColor(0, 255, 255, 255);
    image.SetPaletteColor(1, 0, 0, 0);
    for (int x = 0; x < 10; x++)
        image.SetPixelIndex(x, 2, (BYTE)(x < 2 || x == 9));
    image.SetPixelIndex(4, 0, 1);
    Bytes file = EncodeWbmp(image);
    EXPECT_EQ(Bytes({0, 0, 10, 3, 0xC0, 0x40, 0, 0, 0x08, 0}), file);

    CRaster back;
    ASSERT_TRUE(DecodeWbmp(file, back));
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 10; x++)
            EXPECT_EQ(image.GetPixelIndex(x, y), back.GetPixelIndex(x, y)) << x << "," << y;
}
