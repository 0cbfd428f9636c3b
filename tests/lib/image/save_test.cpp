// Saving a picture: every encoder tells a write that did not reach the file.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagestdiofile.h"
#include <host.h>

#include <stdlib.h>
#include <memory>

namespace save_test {
namespace {

struct Format
{
    const char* name;
    DWORD type;
    WORD bpp;
};
const Format kFormats[] = {
    {"bmp24", ImageTypeBmp, 24}, {"bmp8", ImageTypeBmp, 8},   {"gif", ImageTypeGif, 8},   {"jpeg", ImageTypeJpg, 24},
    {"png", ImageTypePng, 24},   {"ico", ImageTypeIco, 24},   {"tiff", ImageTypeTif, 24}, {"tga", ImageTypeTga, 24},
    {"pcx", ImageTypePcx, 24},   {"wbmp", ImageTypeWbmp, 1},  {"jp2", ImageTypeJp2, 24},  {"jpc", ImageTypeJpc, 24},
    {"pgx", ImageTypePgx, 8},    {"pnm", ImageTypePnm, 24},   {"ras", ImageTypeRas, 24},
};

// A picture whose pixels differ across it; `seed` makes another one of the same size.
void Paint(CRaster& image, int seed)
{
    const long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            if (image.GetBpp() == 24)
                image.SetPixelColor(x, y, Rgb(BYTE(x * 7 + seed), BYTE(y * 5 + seed), BYTE((x ^ y) + seed)));
            else
                image.SetPixelIndex(x, y, BYTE(image.GetBpp() == 1 ? (x + y + seed) & 1 : x + y * 3 + seed));
        }
}

CRaster* NewPicture(const Format& f, DWORD width, DWORD height, int seed)
{
    CRaster* image = new CRaster(width, height, f.bpp, f.type);
    if (f.bpp == 8)
        image->SetGrayPalette();
    else if (f.bpp == 1)
        image->SetPaletteColor(1, Rgb(255, 255, 255));
    Paint(*image, seed);
    return image;
}

TEST(RasterEncoders, EveryWriterTellsWritesThatDoNotReachTheFile)
{
    // libtiff's refusals show in message boxes: answered here.
    host::SetMessageBoxAsker([](const std::string&, const std::string&, UINT) { return IDOK; });
    FILE* full = fopen("/dev/full", "wb");
    for (const Format& f : kFormats) {
        for (DWORD side : {8u, 200u}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(side) + " pixels a side");
            std::unique_ptr<CRaster> image(NewPicture(f, side, side / 2, 0));
            const Bytes whole = EncodeBytes(*image, f.type);
            ASSERT_FALSE(whole.empty()) << image->GetLastError();
            // Nothing, one byte, half the file and all but its last byte.
            for (long limit : {0L, 1L, (long)whole.size() / 2, (long)whole.size() - 1}) {
                ShortFile file(limit);
                EXPECT_FALSE(image->Encode(&file, f.type)) << limit << " of " << whole.size() << " bytes";
                EXPECT_STRNE("", image->GetLastError());
            }
            // A device that takes no byte: a small file's bytes wait in the stream's buffer and
            // are refused only when it goes out.
            if (full) {
                EXPECT_FALSE(image->Encode(full, f.type)) << "into /dev/full";
                clearerr(full);
            }
        }
    }
    if (full)
        fclose(full);
    host::SetMessageBoxAsker(nullptr);
}

} // namespace
} // namespace save_test
