// Every writable format, every depth, sizes from one pixel to one tile wide or high: what the
// encoder writes is read back by the codec and by the format's own library, with the pixels it
// was given.
#include <gtest/gtest.h>
#include "references.h"

namespace {

struct Format
{
    const char* name;
    DWORD type;
    bool reference;         // a library reads it back too
};
const Format kFormats[] = {
    {"BMP", ImageTypeBmp, true},   {"GIF", ImageTypeGif, true},   {"JPEG", ImageTypeJpg, true},
    {"PNG", ImageTypePng, true},   {"ICO", ImageTypeIco, true},   {"TIFF", ImageTypeTif, true},
    {"TGA", ImageTypeTga, true},   {"PCX", ImageTypePcx, false},  {"WBMP", ImageTypeWbmp, false},
    {"JP2", ImageTypeJp2, true},   {"J2K", ImageTypeJpc, true},   {"PGX", ImageTypePgx, false},
    {"PNM", ImageTypePnm, true},   {"RAS", ImageTypeRas, false},
};

// The mean error allowed: JPEG is lossy, and so is TIFF's default coding of true colour (JPEG).
int Tolerance(DWORD type, int bits)
{
    return type == ImageTypeJpg || (type == ImageTypeTif && bits == 24) ? 12 : 0;
}

struct Size { int width, height; };
const Size kSizes[] = {{1, 1}, {3, 7}, {1000, 1}, {1, 300}, {37, 23}};

// What each encoder does with an image: refuses it (the depths it does not write, colour
// palettes for the formats of one grey component, icons and WBMP files beyond 255 pixels a
// side), keeps its pixels, or keeps only black and white (WBMP).
enum Expect { Refused, Kept, BlackAndWhite };
Expect Writes(DWORD type, int bits, bool grey, const Size& size)
{
    bool small = size.width <= 255 && size.height <= 255;
    switch (type) {
    case ImageTypeJpg:
    case ImageTypeJp2:
    case ImageTypeJpc:
    case ImageTypePnm:
    case ImageTypeRas:  return bits == 24 || (bits == 8 && grey) ? Kept : Refused;
    case ImageTypePgx:  return bits == 8 && grey ? Kept : Refused;
    case ImageTypeIco:  return small ? Kept : Refused;
    case ImageTypeTga:  return bits >= 8 ? Kept : Refused;
    case ImageTypeWbmp: return bits != 1 || !small ? Refused : grey ? Kept : BlackAndWhite;
    default:            return Kept;
    }
}

// gdk-pixbuf reads one-bit icons as black and white whatever their palette.
bool ReferenceKeepsColours(DWORD type, int bits)
{
    return !(type == ImageTypeIco && bits == 1);
}

// A picture with every palette entry in use; colour palettes are not grey (nor, at one bit,
// black and white), grey palettes are the identity ramp.
void Paint(CRaster& image, bool grey)
{
    int bits = image.GetBpp(), colours = bits <= 8 ? 1 << bits : 0;
    for (int i = 0; i < colours; i++) {
        BYTE v = (BYTE)(i * 255 / (colours - 1));
        image.SetPaletteColor((BYTE)i, grey ? Rgb(v, v, v) : Rgb((BYTE)(40 + i * 7 % 200), (BYTE)(255 - v), (BYTE)(i * 3)));
    }
    for (int y = 0; y < (int)image.GetHeight(); y++)
        for (int x = 0; x < (int)image.GetWidth(); x++) {
            if (colours)
                image.SetPixelIndex(x, y, (BYTE)((x * 5 + y * 3) % colours));
            else
                image.SetPixelColor(x, y, Rgb((BYTE)(x * 7 + y), (BYTE)(y * 11), (BYTE)(x * 3 + y * 5)));
        }
}

// Lossy coding is judged by its mean error, every other format pixel by pixel.
std::string Differs(const RgbaImage& got, const RgbaImage& want, int tolerance)
{
    if (!tolerance)
        return CompareRgba(got, want, 0, 255);
    if (got.width != want.width || got.height != want.height)
        return CompareRgba(got, want, 0, 255);
    long long sum = 0;
    for (size_t i = 0; i < got.rgba.size(); i++)
        if (i % 4 != 3)
            sum += abs(got.rgba[i] - want.rgba[i]);
    long long mean = sum / (long long)(got.rgba.size() / 4 * 3);
    return mean <= tolerance ? std::string() : "mean error " + std::to_string(mean);
}

}   // namespace

TEST(RoundTrip, EveryWritableFormatDepthAndSize)
{
    int written = 0;
    for (const Format& f : kFormats)
        for (int bits : {1, 4, 8, 24})
            for (bool grey : {false, true}) {
                if (grey && bits > 8)
                    continue;
                for (const Size& size : kSizes) {
                    SCOPED_TRACE(testing::Message() << f.name << " " << bits << (grey ? " grey " : " colour ") << size.width
                                                    << "x" << size.height);
                    CRaster image(size.width, size.height, bits);
                    Paint(image, grey);
                    image.info.nQuality = 100;
                    RgbaImage original = RgbaOf(image);
                    Bytes file = EncodeBytes(image, f.type);
                    Expect expect = Writes(f.type, bits, grey, size);
                    EXPECT_EQ(expect != Refused, !file.empty()) << image.GetLastError();
                    if (file.empty() || expect == Refused)
                        continue;
                    written++;

                    CRaster back;
                    ASSERT_TRUE(DecodeBytes(file, back, f.type)) << back.GetLastError();
                    int tolerance = Tolerance(f.type, bits);
                    if (expect == BlackAndWhite) {
                        EXPECT_EQ(image.GetWidth(), back.GetWidth());
                        EXPECT_EQ(image.GetHeight(), back.GetHeight());
                        continue;
                    }
                    EXPECT_EQ("", Differs(RgbaOf(back), original, tolerance)) << "read back by the codec";
                    if (!f.reference)
                        continue;
                    RgbaImage reference;
                    ASSERT_TRUE(ReferenceDecode(file, f.type, reference));
                    if (ReferenceKeepsColours(f.type, bits) || grey) {
                        EXPECT_EQ("", Differs(reference, original, tolerance)) << "read back by the reference";
                    }
                }
            }
    EXPECT_GT(written, 250);
}
