// Packed device-independent bitmaps in global memory.
#include <gtest/gtest.h>
#include "imagefixtures.h"

namespace {

// Copies the bytes into a new moveable block. The pointer is valid only while the block is locked,
// so it is unlocked before the handle is returned. The caller must free the handle.
HGLOBAL Block(const Bytes& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Writes a 40-byte BITMAPINFOHEADER field by field; callers append masks or palette, then pixel
// data. pels sets only the horizontal resolution, the vertical one stays 0.
Bytes PackedHeader(int width, int height, int bits, DWORD compression, DWORD clrUsed = 0, LONG pels = 3780)
{
    Bytes b;
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, 0);
    Put32(b, pels);
    Put32(b, 0);
    Put32(b, clrUsed);
    Put32(b, 0);
    return b;
}

}   // namespace

TEST(RasterPackedDib, RoundTripThroughAGlobalBlock)
{
    for (DWORD bits : {1u, 4u, 8u, 24u}) {
        SCOPED_TRACE(bits);
        CRaster image(7, 3, bits, 0);
        // Fills the row padding too: at 24 bits a row of 7 pixels has 21 bytes but takes 24. The
        // comparison below covers those bytes as well.
        for (DWORD i = 0; i < image.header.biSizeImage; i++)
            image.info.pBits[i] = (BYTE)(i * 37 + 1);
        for (DWORD i = 0; i < image.header.biClrUsed; i++)
            image.SetPaletteColor((BYTE)i, (BYTE)i, (BYTE)(i * 3), (BYTE)(255 - i), 0);
        HANDLE block = image.CopyToGlobalHandle();
        ASSERT_NE(nullptr, block);
        EXPECT_EQ((SIZE_T)image.GetSize(), GlobalSize(block));
        CRaster back(ImageTypeBmp);
        ASSERT_TRUE(back.CreateFromGlobalHandle(block));
        // Freed before the checks, so back must hold its own copy of the pixels.
        GlobalFree(block);
        EXPECT_EQ(bits, back.GetBpp());
        EXPECT_EQ(7u, back.GetWidth());
        EXPECT_EQ(96, back.info.nXDpi);
        EXPECT_EQ(0, memcmp(image.pDib, back.pDib, image.GetSize()));
    }
    CRaster empty;
    EXPECT_EQ(nullptr, empty.CopyToGlobalHandle());
}

TEST(RasterPackedDib, DirectColourForms)
{
    // Two pixels: blue-green-red 10 20 30 and 40 50 60.
    Bytes rgb32 = PackedHeader(2, 1, 32, BI_RGB);
    PutBytes(rgb32, {10, 20, 30, 0xFF, 40, 50, 60, 0xFF});
    Bytes fields32 = PackedHeader(2, 1, 32, BI_BITFIELDS, 0, 0);
    // With a 40-byte header the red, green and blue masks follow it as three DWORDs, ahead of the
    // pixels.
    Put32(fields32, 0xFF0000);
    Put32(fields32, 0xFF00);
    Put32(fields32, 0xFF);
    PutBytes(fields32, {10, 20, 30, 0, 40, 50, 60, 0});
    for (const Bytes& b : {rgb32, fields32}) {
        HGLOBAL h = Block(b);
        CRaster image;
        ASSERT_TRUE(image.CreateFromGlobalHandle(h));
        GlobalFree(h);
        EXPECT_EQ(24, image.GetBpp());
        EXPECT_TRUE(SameRgb(Rgb(30, 20, 10), image.GetPixelColor(0, 0)));
        EXPECT_TRUE(SameRgb(Rgb(60, 50, 40), image.GetPixelColor(1, 0)));
        // Both headers give 0 as vertical resolution, so 96 is the fallback.
        EXPECT_EQ(96, image.info.nYDpi);
    }
    // 16 bits without masks are 5-5-5.
    Bytes rgb16 = PackedHeader(1, 1, 16, BI_RGB);
    // Red is 31 in the top five bits, and 31 << 3 gives 248, not 255. The next two bytes pad the
    // row to four.
    Put16(rgb16, 0x7C00);
    Put16(rgb16, 0);
    HGLOBAL h = Block(rgb16);
    CRaster image;
    ASSERT_TRUE(image.CreateFromGlobalHandle(h));
    GlobalFree(h);
    EXPECT_TRUE(SameRgb(Rgb(248, 0, 0), image.GetPixelColor(0, 0)));
}

TEST(RasterPackedDib, RunLengthAndRefusals)
{
    Bytes rle = PackedHeader(4, 1, 8, BI_RLE8, 2);
    PutBytes(rle, {0, 0, 0, 0, 255, 255, 255, 0});
    // A run of three pixels of index 1, then the end-of-bitmap code. The fourth pixel is never
    // coded and must read as 0.
    PutBytes(rle, {3, 1, 0, 1});
    HGLOBAL h = Block(rle);
    CRaster image;
    ASSERT_TRUE(image.CreateFromGlobalHandle(h));
    GlobalFree(h);
    EXPECT_EQ(1, image.GetPixelIndex(2, 0));
    EXPECT_EQ(0, image.GetPixelIndex(3, 0));
    EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), image.GetPaletteColor(1)));

    struct Case { const char* name; Bytes block; const char* text; };
    std::vector<Case> cases;
    Bytes shortRows = PackedHeader(16, 16, 24, BI_RGB);
    // The rows need 16 * 48 = 768 bytes; only 100 follow the header.
    shortRows.resize(shortRows.size() + 100, 0);
    cases.push_back({"rows shorter than the header says", shortRows, ""});
    cases.push_back({"no full header", Bytes(30, 0), ""});
    Bytes jpeg = PackedHeader(2, 2, 8, BI_JPEG);
    // 2000 bytes hold the header, a full 256-entry palette and the rows, so the compression is
    // what gets refused, not the length.
    jpeg.resize(2000, 0);
    cases.push_back({"8 bits, JPEG", jpeg, "compression type not supported"});
    Bytes rle4in8 = PackedHeader(2, 2, 8, BI_RLE4);
    rle4in8.resize(2000, 0);
    cases.push_back({"8 bits, RLE4", rle4in8, "compression type not supported"});
    Bytes rle32 = PackedHeader(2, 2, 32, BI_RLE8);
    rle32.resize(2000, 0);
    cases.push_back({"32 bits, RLE8", rle32, "unknown compression"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = Block(c.block);
        CRaster refused;
        EXPECT_FALSE(refused.CreateFromGlobalHandle(block));
        EXPECT_EQ(nullptr, refused.pDib);
        EXPECT_STREQ(c.text, refused.GetLastError());
        // A refused block still belongs to the caller.
        GlobalFree(block);
    }
    CRaster source(2, 2, 8, 0);
    CRaster ghost;
    ghost.Ghost(&source);
    HANDLE copy = source.CopyToGlobalHandle();
    // The block itself is valid; the refusal comes from ghost borrowing the source's pixels.
    EXPECT_FALSE(ghost.CreateFromGlobalHandle(copy));
    GlobalFree(copy);
    EXPECT_FALSE(image.CreateFromGlobalHandle(nullptr));
}
