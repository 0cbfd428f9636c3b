// Image files: the memory and C-stream files, loading, saving and the codec dispatch.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "imagestdiofile.h"
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <host.h>

TEST(ImageMemoryFile, GrowsGeometrically)
{
    ImageMemoryFile file;
    EXPECT_EQ(0u, file.Write("x", 1, 1));       // no buffer before Open
    ASSERT_TRUE(file.Open());
    EXPECT_FALSE(file.Open());
    Bytes data(5000, 0x42);
    EXPECT_EQ(1u, file.Write(data.data(), 5000, 1));
    EXPECT_EQ(8192, file.nCapacity);
    EXPECT_EQ(5000, file.Size());
    EXPECT_TRUE(file.PutByte(7));
    EXPECT_EQ(5001, file.Size());
    EXPECT_TRUE(file.Seek(8192, 0));
    EXPECT_TRUE(file.PutByte(1));               // doubles
    EXPECT_EQ(16384, file.nCapacity);
    EXPECT_EQ(8193, file.Size());
    BYTE* owned = file.GetBuffer(true);
    EXPECT_EQ(7, owned[5000]);
    free(owned);

    // Written a byte at a time, 16 MB take a few dozen growths, not one every 4 KB.
    ImageMemoryFile big;
    ASSERT_TRUE(big.Open());
    int nGrowths = 0;
    for (int i = 0; i < 16 << 20; i++) {
        LONG nBefore = big.nCapacity;
        ASSERT_TRUE(big.PutByte((BYTE)i));
        nGrowths += big.nCapacity != nBefore;
    }
    EXPECT_LE(nGrowths, 16);
    EXPECT_EQ(16 << 20, big.Size());
    EXPECT_EQ(0xFF, big.GetBuffer()[255]);
}

// A write past the end after a seek leaves zeros between, as a file reads, whatever the heap held
// where the file grew: a TIFF, whose directory starts on an even offset, was not the same bytes
// from one save to the next.
TEST(ImageMemoryFile, AWritePastTheEndLeavesZerosBetween)
{
    for (size_t cbGap : {1, 3000, 20000}) {
        SCOPED_TRACE(cbGap);
        ImageMemoryFile file;
        ASSERT_TRUE(file.Open());
        ASSERT_EQ(1u, file.Write("ab", 2, 1));
        // Blocks of other bytes freed where the file's next block may come from.
        for (size_t cb : {4096, 8192, 32768}) {
            void* p = malloc(cb);
            memset(p, 0xEE, cb);
            free(p);
        }
        ASSERT_TRUE(file.Seek((long)(2 + cbGap), 0));
        ASSERT_TRUE(cbGap % 2 ? file.PutByte('z') : file.Write("z", 1, 1) == 1);
        ASSERT_EQ((long)(3 + cbGap), file.Size());
        EXPECT_EQ(cbGap, (size_t)std::count(file.pBuffer + 2, file.pBuffer + 2 + cbGap, 0)) << "zeros between";
        EXPECT_EQ('z', file.pBuffer[2 + cbGap]);
    }
}

TEST(ImageMemoryFile, NeverReallocatesALentBuffer)
{
    BYTE lent[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        ImageMemoryFile file(lent, sizeof(lent));
        EXPECT_TRUE(file.Seek(6, 0));
        BYTE more[4] = {9, 9, 9, 9};
        EXPECT_EQ(4u, file.Write(more, 1, 4));
        EXPECT_NE(lent, file.pBuffer);          // copied into a block of its own
        EXPECT_EQ(10, file.Size());
        EXPECT_EQ(1, file.pBuffer[0]);
        EXPECT_EQ(9, file.pBuffer[9]);
    }   // frees its own block only
    const BYTE untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, memcmp(lent, untouched, 8));

    // Within the lent size the buffer is written in place.
    ImageMemoryFile inPlace(lent, sizeof(lent));
    EXPECT_TRUE(inPlace.PutByte(0xEE));
    EXPECT_EQ(0xEE, lent[0]);
    EXPECT_EQ(lent, inPlace.pBuffer);
}

TEST(ImageMemoryFile, ReadSeekAndEnd)
{
    BYTE data[5] = {10, 20, 30, 40, 50};
    ImageMemoryFile file(data, 5);
    WORD pair[3];
    EXPECT_EQ(2u, file.Read(pair, 2, 3));      // whole elements only
    EXPECT_EQ(5, file.Tell());
    EXPECT_TRUE(file.Seek(-2, 1));
    EXPECT_EQ(40, file.GetByte());
    EXPECT_FALSE(file.Seek(-1, 0));
    EXPECT_EQ(4, file.Tell());
    EXPECT_FALSE(file.Seek(0, 7));
    EXPECT_TRUE(file.Seek(10, 2));
    EXPECT_TRUE(file.Eof());
    EXPECT_NE(0, file.Error());
    EXPECT_EQ(-1, file.GetByte());
    EXPECT_EQ(0u, file.Read(pair, 1, 1));
    EXPECT_EQ(0u, file.Read(nullptr, 1, 1));

    ImageMemoryFile none;
    EXPECT_EQ(-1, none.Tell());
    EXPECT_EQ(-1, none.Size());
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(-1, none.GetByte());
    EXPECT_FALSE(none.PutByte(1));
}

TEST(ImageStdioFile, OverAStream)
{
    ImageStdioFile none;
    EXPECT_EQ(-1, none.Size());
    EXPECT_EQ(-1, none.GetByte());
    EXPECT_TRUE(none.Eof());
    EXPECT_TRUE(none.Close());

    TempFile temp(Bytes{1, 2, 3});
    FILE* stream = fopen(temp.path.c_str(), "rb");
    {
        ImageStdioFile file(stream);
        EXPECT_EQ(3, file.Size());
        EXPECT_EQ(0, file.Tell());
        EXPECT_EQ(1, file.GetByte());
        EXPECT_TRUE(file.Seek(2, 0));
        EXPECT_EQ(3, file.GetByte());
        EXPECT_EQ(-1, file.GetByte());
        EXPECT_TRUE(file.Eof());
    }   // a stream handed in stays open
    EXPECT_EQ(0, fseek(stream, 0, SEEK_SET));
    fclose(stream);
}

namespace {

Bytes SmallBmp()
{
    CRaster image(2, 2, 24, 0);
    image.Clear(0x40);
    BYTE* buffer = nullptr;
    long size = 0;
    image.Encode(buffer, size, ImageTypeBmp);
    Bytes file(buffer, buffer + size);
    free(buffer);
    return file;
}

}   // namespace

TEST(RasterFiles, LoadProbesAndKeepsTheNamedCodecsText)
{
    TempFile bmp(SmallBmp());
    CRaster image;
    ASSERT_TRUE(image.Load(bmp.path.c_str(), ImageTypeUnknown));
    EXPECT_EQ((DWORD)ImageTypeBmp, image.info.dwImageType);
    EXPECT_EQ(2u, image.GetWidth());

    // A type whose codec fails falls back to probing, which finds the bitmap.
    CRaster named;
    ASSERT_TRUE(named.Load(bmp.path.c_str(), ImageTypeGif));
    EXPECT_EQ((DWORD)ImageTypeBmp, named.info.dwImageType);

    // A file nobody reads: the named codec's failure is what the caller sees. GIF sets no text
    // of its own, so the text is the one the GIF attempt left.
    TempFile junk(Bytes(100, 0x33));
    CRaster failed;
    EXPECT_FALSE(failed.Load(junk.path.c_str(), ImageTypeUnknown));
    EXPECT_STREQ("Decode: Unknown or wrong format", failed.GetLastError());
    CRaster failedBmp;
    EXPECT_FALSE(failedBmp.Load(junk.path.c_str(), ImageTypeBmp));
    EXPECT_STREQ("Error reading BMP info", failedBmp.GetLastError());

    // A missing file: false, text unchanged.
    CRaster missing;
    strcpy(missing.info.szErrorText, "before");
    EXPECT_FALSE(missing.Load("/nonexistent/zelk.bmp", ImageTypeBmp));
    EXPECT_STREQ("before", missing.GetLastError());

    // A failed decode keeps the previous pixels.
    EXPECT_FALSE(image.Load(junk.path.c_str(), ImageTypeUnknown));
    EXPECT_EQ(2u, image.GetWidth());
    EXPECT_NE(nullptr, image.pDib);
}

TEST(RasterFiles, CodecsNotBuiltAnswerAsUnknown)
{
    Bytes file = SmallBmp();
    // 16 and 17 are no type.
    for (DWORD type : {(DWORD)16, (DWORD)17}) {
        SCOPED_TRACE(type);
        CRaster image;
        ImageMemoryFile mem(file.data(), (DWORD)file.size());
        EXPECT_FALSE(image.Decode(&mem, type));
        EXPECT_STREQ("Decode: Unknown or wrong format", image.GetLastError());
        BYTE* buffer = nullptr;
        long size = 0;
        CRaster some(1, 1, 8, 0);
        EXPECT_FALSE(some.Encode(buffer, size, type));
        EXPECT_STREQ("Encode: Unknown format", some.GetLastError());
    }
    CRaster empty;
    ImageMemoryFile none(nullptr, 0);
    EXPECT_FALSE(empty.Decode(&none, ImageTypeUnknown));
    EXPECT_STREQ("Decode: Unknown or wrong format", empty.GetLastError());

    CRaster some(1, 1, 8, 0);
    ImageMemoryFile out;
    out.Open();
    EXPECT_FALSE(some.EncodePages(&out, nullptr, 0, ImageTypePng));
    EXPECT_STREQ("Multipage Encode, Unsupported operation for this format", some.GetLastError());
    EXPECT_TRUE(some.CheckBeforeEncode(nullptr));
    EXPECT_STREQ("null file handler", some.GetLastError());
}

TEST(RasterFiles, SaveAndTheConstructorsThatLoad)
{
    TempFile target(Bytes{});
    CRaster image(4, 3, 8, 0);
    image.SetGrayPalette();
    image.Clear(9);
    ASSERT_TRUE(image.Save(target.path.c_str(), ImageTypeBmp));
    EXPECT_FALSE(image.Save("/nonexistent/dir/x.bmp", ImageTypeBmp));

    CRaster byName(target.path.c_str(), ImageTypeBmp);
    EXPECT_EQ(4u, byName.GetWidth());
    EXPECT_EQ(9, byName.GetPixelIndex(3, 2));

    FILE* stream = fopen(target.path.c_str(), "rb");
    CRaster byStream(stream, ImageTypeUnknown);
    fclose(stream);
    EXPECT_EQ(3u, byStream.GetHeight());

    Bytes file = SmallBmp();
    CRaster byBuffer(file.data(), (DWORD)file.size(), ImageTypeBmp);
    EXPECT_EQ(2u, byBuffer.GetWidth());
    ImageMemoryFile mem(file.data(), (DWORD)file.size());
    CRaster byFile(&mem, ImageTypeUnknown);
    EXPECT_EQ(2u, byFile.GetWidth());

    CRaster broken((BYTE*)"BMxx", 4, ImageTypeBmp);
    EXPECT_EQ(nullptr, broken.pDib);
    EXPECT_STREQ("Not a BMP", broken.GetLastError());
}

TEST(RasterFiles, LoadFromAResource)
{
    static Bytes blob = SmallBmp();
    host::RegisterResource(MAKEINTRESOURCE(2), "SKIN", blob.data(), (DWORD)blob.size());
    HRSRC resource = FindResource(NULL, "SKIN", MAKEINTRESOURCE(2));
    ASSERT_NE(nullptr, resource);
    CRaster image;
    ASSERT_TRUE(image.LoadFromResource(resource, ImageTypeUnknown, NULL));
    EXPECT_EQ(2u, image.GetWidth());
    EXPECT_EQ(0x40, image.GetPixelColor(1, 1).rgbGreen);
    CRaster missing;
    EXPECT_FALSE(missing.LoadFromResource(NULL, ImageTypeBmp, NULL));
    EXPECT_STREQ("Unable to load resource!", missing.GetLastError());
}

// Load, change one pixel and save under the same name, in every format that writes: the file then
// holds the changed picture. A plain 24-bit bitmap is viewed in its own file, which the save must
// not cut from under the pixels it is writing.
TEST(RasterFiles, EveryFormatSavesOverTheFileItWasLoadedFrom)
{
    const struct { DWORD type; WORD bpp; int tolerance; } formats[] = {
        {ImageTypeBmp, 24, 0}, {ImageTypeBmp, 8, 0},  {ImageTypeGif, 8, 0},  {ImageTypeJpg, 24, 48},
        {ImageTypePng, 24, 0}, {ImageTypeIco, 24, 0}, {ImageTypeTif, 24, 6}, {ImageTypeTga, 24, 0},
        {ImageTypePcx, 24, 0}, {ImageTypeWbmp, 1, 0}, {ImageTypeJp2, 24, 0}, {ImageTypeJpc, 24, 0},
        {ImageTypePgx, 8, 0},  {ImageTypePnm, 24, 0}, {ImageTypeRas, 24, 0},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(std::to_string(f.type) + " at " + std::to_string(f.bpp) + " bits");
        TempFile file(Bytes{});
        const std::string path = "Z:" + file.path;
        CRaster made(32, 32, f.bpp, f.type);
        if (f.bpp == 8)
            made.SetGrayPalette();
        made.Clear(f.bpp == 24 ? 0x30 : 0);
        ASSERT_TRUE(made.Save(path.c_str(), f.type)) << made.GetLastError();

        CRaster image;
        ASSERT_TRUE(image.Load(path.c_str(), f.type)) << image.GetLastError();
        EXPECT_EQ(f.type == ImageTypeBmp && f.bpp == 24, image.nDibBlock == CRaster::DibFileView);
        const RGBQUAD before = image.GetPixelColor(0, 0, false);
        if (f.bpp == 24)
            image.SetPixelColor(5, 7, Rgb(250, 250, 250));
        else
            image.SetPixelIndex(5, 7, f.bpp == 1 ? 1 : 255);
        const RGBQUAD changed = image.GetPixelColor(5, 7, false);
        ASSERT_TRUE(image.Save(path.c_str(), f.type)) << image.GetLastError();
        EXPECT_TRUE(SameRgb(changed, image.GetPixelColor(5, 7, false))) << "the picture saved stays as it was";

        CRaster again;
        ASSERT_TRUE(again.Load(path.c_str(), f.type)) << again.GetLastError();
        ASSERT_EQ(32u, again.GetWidth());
        ASSERT_EQ(32u, again.GetHeight());
        for (const auto& p : {std::make_pair(5L, 7L), std::make_pair(0L, 0L)}) {
            RGBQUAD want = p.first ? changed : before, got = again.GetPixelColor(p.first, p.second, false);
            EXPECT_LE(abs(want.rgbRed - got.rgbRed) + abs(want.rgbGreen - got.rgbGreen) + abs(want.rgbBlue - got.rgbBlue),
                      f.tolerance) << p.first << "," << p.second << ": " << RgbText(want) << " saved, " << RgbText(got) << " read";
        }
    }
}
