// PCX codec: files of every plane layout built here, the run-length stream, refusals, and
// encoding with its header, runs and round trips.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterpcx.h"
#include <functional>

namespace {

// Describes a file by its header fields. The defaults give 4 x 2 pixels in one 8-bit plane, a
// layout that also needs the 256-colour palette after its data. Nothing is checked here, so a test
// can set values that no real file should have, a negative width included.
struct PcxSpec
{
    int bits = 8, planes = 1, width = 4, height = 2;
    int bytesPerLine = 0;           // 0: the least that holds a line, made even
    int manufacturer = 10, encoding = 1;
    int xMin = 0, yMin = 0;
    Bytes map;                      // the header's 16-entry map, red, green, blue
};

// Rounds the bits of one plane's line up to whole bytes, then to an even count. 11 pixels of 1 bit
// give (11 + 7) / 8 = 2 and stay 2; 11 pixels of 8 bits give 11 and become 12.
int LineBytes(const PcxSpec& s)
{
    if (s.bytesPerLine)
        return s.bytesPerLine;
    int n = (s.width * s.bits + 7) / 8;
    return n + (n & 1);
}

// Appends the fields in file order, so every offset depends on what was pushed before it: the map
// starts at 16, the plane count is at 65, the bytes per line at 66. The tests index the header by
// these numbers; a field added in between would shift them.
Bytes PcxHeader(const PcxSpec& s)
{
    Bytes h;
    PutBytes(h, {s.manufacturer, 5, s.encoding, s.bits});
    Put16(h, s.xMin);
    Put16(h, s.yMin);
    // The header stores the last column and row, not a size: width 11 from xMin 7 gives 17, and a
    // reader has to add 1 after subtracting.
    Put16(h, s.xMin + s.width - 1);
    Put16(h, s.yMin + s.height - 1);
    // The two resolutions differ so that a decoder that swapped them would be noticed.
    Put16(h, 150);
    Put16(h, 75);
    Bytes map = s.map;
    // The map always takes 48 bytes: a missing one becomes black and a longer one is cut, which
    // keeps the fields after it in place.
    map.resize(48, 0);
    h.insert(h.end(), map.begin(), map.end());
    h.push_back(0);
    h.push_back((BYTE)s.planes);
    Put16(h, LineBytes(s));
    Put16(h, 1);
    // Zero filler up to 128 bytes, where the packed data begins.
    h.resize(128, 0);
    return h;
}

// Unpacked data as the file holds it: per line, each plane's bytes. value(p, x, y) is plane p's
// value of pixel x in line y (from the top) for 8-bit planes, or the pixel's whole value.
Bytes PlaneData(const PcxSpec& s, const std::function<int(int, int, int)>& value)
{
    // bytesPerLine has to hold the whole width, since the pixel loop writes to the line without a
    // bounds check. The tests that call this leave it at 0 and get the computed size.
    Bytes out;
    int n = LineBytes(s);
    for (int y = 0; y < s.height; y++)
        for (int p = 0; p < s.planes; p++) {
            // Pixels are ORed in, so the line must start as zeros; the padding at its end keeps
            // them.
            Bytes line(n, 0);
            for (int x = 0; x < s.width; x++) {
                int v = s.bits == 8 ? value(p, x, y) : value(0, x, y);
                // With several one-bit planes the value is spread over them, bit p going to plane
                // p: the value 6 sets the pixel's bit in planes 1 and 2 and leaves it clear in
                // planes 0 and 3.
                if (s.planes > 1 && s.bits == 1)
                    v = (v >> p) & 1;
                int bit = x * s.bits;
                // The leftmost pixel takes the highest bits. For 2 bits a pixel, pixel 1 starts at
                // bit 2 and is shifted by 8 - 2 - 2 = 4. The value must fit in its bits, or it
                // would spill into the pixel to its left.
                line[bit / 8] |= (BYTE)(v << (8 - s.bits - bit % 8));
            }
            out.insert(out.end(), line.begin(), line.end());
        }
    return out;
}

// The whole data as literals and runs, the way a writer would: a run of two or more, or a
// byte of 0xC0 and above, as a run.
Bytes Rle(const Bytes& data)
{
    Bytes out;
    for (size_t i = 0; i < data.size();) {
        size_t n = 1;
        // A count byte has six bits for the length, hence the limit of 63: 70 equal bytes become a
        // run of 63 and one of 7. Line ends are not looked at, so a run may continue into the next
        // plane or line.
        while (i + n < data.size() && data[i + n] == data[i] && n < 63)
            n++;
        // A lone byte of 0xC0 or above would be read as a count, so it is written as a run of one:
        // C0 becomes C1 C0.
        if (n > 1 || data[i] >= 0xC0)
            out.push_back((BYTE)(0xC0 | n));
        out.push_back(data[i]);
        i += n;
    }
    return out;
}

// The palette that follows 8-bit single-plane data: the signature byte 12 and 256 colours, 769
// bytes together. The layout test computes the same colours from the index, so the two formulas
// must change together.
Bytes Palette256()
{
    Bytes p = {12};
    for (int i = 0; i < 256; i++)
        PutBytes(p, {i, 255 - i, i / 2});
    return p;
}

// Each component differs from entry to entry, so a wrong index shows up in any channel. Entry 15
// is 240, 115, 120.
Bytes Map16()
{
    Bytes m;
    for (int i = 0; i < 16; i++)
        PutBytes(m, {i * 16, 100 + i, 240 - i * 8});
    return m;
}

bool DecodePcx(const Bytes& file, CRaster& image, DWORD type = ImageTypePcx) { return DecodeBytes(file, image, type); }

Bytes EncodePcx(CRaster& image) { return EncodeBytes(image, ImageTypePcx); }

// The run-length stream after the header, expanded (for checking what the encoder wrote).
Bytes Expand(const Bytes& file, size_t count)
{
    // Stops once `count` bytes are there, which keeps a palette after the data from being read as
    // runs. The last run is added whole, so the result can be longer than `count`. A count byte
    // must have its value byte after it, because file[i + 1] is read unchecked.
    Bytes out;
    for (size_t i = 128; out.size() < count && i < file.size(); i++) {
        if ((file[i] & 0xC0) == 0xC0) {
            out.insert(out.end(), file[i] & 0x3F, file[i + 1]);
            i++;
        } else {
            out.push_back(file[i]);
        }
    }
    return out;
}

unsigned Le16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }

}   // namespace

TEST(PcxDecode, EveryPlaneLayoutGivesItsPixels)
{
    struct Case
    {
        const char* name;
        int bits, planes;
        int imageBits;
        bool tailPalette;
    };
    const Case cases[] = {
        {"1 bit, 1 plane", 1, 1, 1, false},
        {"1 bit, 2 planes", 1, 2, 1, false},
        {"1 bit, 3 planes", 1, 3, 1, false},
        {"1 bit, 4 planes", 1, 4, 4, false},
        {"2 bits, 1 plane", 2, 1, 4, false},
        {"4 bits, 1 plane", 4, 1, 4, false},
        {"8 bits, 1 plane", 8, 1, 8, true},
        {"8 bits, 3 planes", 8, 3, 24, false},
        {"8 bits, 4 planes", 8, 4, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxSpec s;
        s.bits = c.bits;
        s.planes = c.planes;
        // 11 pixels end in the middle of a byte at 1, 2 and 4 bits and need a padding byte at 8
        // bits. The minimums that are not 0 make the decoder take the size from both corners.
        s.width = 11;
        s.height = 3;
        s.xMin = 7;
        s.yMin = 2;
        s.map = Map16();
        // For 8-bit planes each plane has its own 256 values; otherwise a pixel's value covers all
        // planes together, such as 1 << (1 * 3) = 8 for three one-bit planes.
        int levels = c.bits == 8 ? 256 : 1 << (c.bits * c.planes);
        // The step of 70 per plane makes swapped colour planes visible. Below 8 bits PlaneData
        // passes p as 0, so the term drops out there.
        auto value = [&](int p, int x, int y) { return (x * 5 + y * 3 + p * 70) % levels; };
        Bytes file = Concat({PcxHeader(s), Rle(PlaneData(s, value)), c.tailPalette ? Palette256() : Bytes()});

        CRaster image;
        ASSERT_TRUE(DecodePcx(file, image));
        ASSERT_EQ(11u, image.GetWidth());
        ASSERT_EQ(3u, image.GetHeight());
        EXPECT_EQ(c.imageBits, image.GetBpp());
        EXPECT_EQ(150, image.info.nXDpi);
        EXPECT_EQ(75, image.info.nYDpi);
        EXPECT_EQ(c.bits == 8 && c.planes == 4, image.HasAlpha());
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 11; x++) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                int row = 2 - y;
                int v = value(0, x, y);
                RGBQUAD got = image.GetPixelColor(x, row, false);
                if (c.imageBits == 24) {
                    EXPECT_TRUE(SameRgb(Rgb((BYTE)v, (BYTE)value(1, x, y), (BYTE)value(2, x, y)), got));
                    if (c.planes == 4) {
                        EXPECT_EQ(value(3, x, y), image.GetPixelAlpha(x, row));
                    }
                    continue;
                }
                // Two or three one-bit planes keep only the lowest bit of the value.
                int index = c.imageBits == 1 ? v & 1 : v;
                EXPECT_EQ(index, image.GetPixelIndex(x, row));
                // Three sources of colour: the palette after the data for 8 bits, fixed black and
                // white for a single one-bit plane even though the header has a map, and the
                // header's map for the rest.
                RGBQUAD want = c.tailPalette ? Rgb((BYTE)v, (BYTE)(255 - v), (BYTE)(v / 2))
                               : c.bits == 1 && c.planes == 1 ? Rgb(255 * v, 255 * v, 255 * v)
                                                              : Rgb(s.map[3 * index], s.map[3 * index + 1], s.map[3 * index + 2]);
                EXPECT_TRUE(SameRgb(want, got)) << RgbText(want) << " " << RgbText(got);
            }
    }
}

TEST(PcxDecode, RunsCrossLinesAndLiteralsAboveC0ComeAsPairs)
{
    PcxSpec s;
    s.width = 4;
    // C5 22 gives five bytes 22, the fifth starting the second line; C1 C0 is one byte C0.
    Bytes file = Concat({PcxHeader(s), {0xC5, 0x22, 0xC1, 0xC0, 0x33, 0x44}, Palette256()});
    CRaster image;
    ASSERT_TRUE(DecodePcx(file, image));
    const BYTE top[4] = {0x22, 0x22, 0x22, 0x22}, bottom[4] = {0x22, 0xC0, 0x33, 0x44};
    for (int x = 0; x < 4; x++) {
        EXPECT_EQ(top[x], image.GetPixelIndex(x, 1));
        EXPECT_EQ(bottom[x], image.GetPixelIndex(x, 0));
    }

    // Values beyond a plane's bytes per line are 0.
    PcxSpec narrow;
    // One line of three planes with two bytes each: 1 2 is red, 3 4 green, 5 6 blue. Pixel 1 is
    // therefore 2, 4, 6, and pixel 2 has no byte in any plane.
    narrow.planes = 3;
    narrow.width = 3;
    narrow.height = 1;
    narrow.bytesPerLine = 2;
    CRaster cut;
    ASSERT_TRUE(DecodePcx(Concat({PcxHeader(narrow), {1, 2, 3, 4, 5, 6}}), cut));
    EXPECT_TRUE(SameRgb(Rgb(2, 4, 6), cut.GetPixelColor(1, 0)));
    EXPECT_TRUE(SameRgb(Rgb(0, 0, 0), cut.GetPixelColor(2, 0)));
}

TEST(PcxDecode, RefusalsAndTheirTexts)
{
    PcxSpec s;
    // Eight equal bytes, the 4 x 2 pixels of the default layout, pack into the single pair C8 07.
    Bytes data = Rle(Bytes(8, 7));
    Bytes good = Concat({PcxHeader(s), data, Palette256()});
    // Gives the header alone, with one field changed from the valid one; each case adds the data
    // it needs.
    auto with = [&](std::function<void(PcxSpec&)> change) {
        PcxSpec t = s;
        change(t);
        return PcxHeader(t);
    };
    struct Case { const char* name; Bytes file; const char* text; };
    // Each case fails at a particular check, and the texts tell the checks apart. Keeping 128 + 1
    // bytes leaves the count C8 without its value; C9 asks for nine bytes where the image has
    // eight; the two-plane case carries all its 16 bytes, so its layout is what gets refused.
    const Case cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 127), "Can't read PCX image"},
        {"manufacturer", Concat({with([](PcxSpec& t) { t.manufacturer = 11; }), data}), "Error: Not a PCX file"},
        {"encoding", Concat({with([](PcxSpec& t) { t.encoding = 0; }), data}), "PCX file has unknown encoding scheme"},
        {"5 planes", Concat({with([](PcxSpec& t) { t.planes = 5; }), data}), "Can't handle image with more than 4 planes"},
        {"data cut short", Bytes(good.begin(), good.begin() + 128 + 1), "corrupted PCX"},
        {"run value missing", Concat({PcxHeader(s), {0xC7}}), "corrupted PCX"},
        {"run too long", Concat({PcxHeader(s), {0xC9, 1}, Palette256()}), "repeat count spans end of image"},
        {"palette signature", Concat({PcxHeader(s), data, {11}}), "bad color map signature"},
        {"palette missing", Concat({PcxHeader(s), data}), "bad color map signature"},
        {"2 planes of 8 bits", Concat({with([](PcxSpec& t) { t.planes = 2; }), Rle(Bytes(16, 7))}),
         "Can't handle more than 1 bit per pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        EXPECT_FALSE(DecodePcx(c.file, image));
        EXPECT_STREQ(c.text, image.GetLastError());
    }
    CRaster stopped;
    // The file is a good one, so only the escape flag can stop the decoding.
    stopped.info.nEscape = 1;
    EXPECT_FALSE(DecodePcx(good, stopped));
    EXPECT_STREQ("Cancelled", stopped.GetLastError());
    CRasterPCX codec;
    EXPECT_FALSE(codec.Decode(nullptr));
}

TEST(PcxDecode, SizesMemoryCannotHoldAreRefusedWithoutTouchingIt)
{
    struct Case { const char* name; int bits, planes, width, height, bytesPerLine; };
    // The first case is 65535 x 65535 pixels of 24 bits. The second is one pixel wide, but its
    // lines need 65534 * 4 * 65535 bytes, about 17 GB. Both files also lack the data they promise,
    // so the expected text requires the size check to come before the check against the file's
    // length.
    const Case cases[] = {
        {"image larger than Create allows", 8, 3, 65535, 65535, 65534},
        {"data larger than 2 GB", 8, 4, 1, 65535, 65534},
        {"x maximum below x minimum", 8, 1, -5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxSpec s;
        s.bits = c.bits;
        s.planes = c.planes;
        s.width = c.width;
        s.height = c.height;
        // Starting at 100 keeps the maximum positive for the negative width: 100 - 5 - 1 = 94,
        // which is below the minimum.
        s.xMin = c.width < 0 ? 100 : 0;
        s.bytesPerLine = c.bytesPerLine;
        CRaster image;
        EXPECT_FALSE(DecodePcx(Concat({PcxHeader(s), Bytes(64, 0)}), image));
        EXPECT_STREQ("Can't allocate memory", image.GetLastError());
        EXPECT_FALSE(image.IsValid());
    }
}

// Two bytes of a file expand to at most 63, and so describe at most 252 pixels: a header asking
// for more data, or more pixels, than the rest of the file can give is refused before an image of
// its size is made; a file at both limits is read.
TEST(PcxDecode, SizesTheFileCannotFillAreRefusedBeforeTheImageIsMade)
{
    struct Case { const char* name; int bytesPerLine; };
    const Case cases[] = {
        {"data for 65535 x 64000 in 100 bytes", 2},
        {"lines of no bytes, filled with 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxSpec huge;
        huge.bits = 4;
        huge.width = 65535;
        huge.height = 64000;
        huge.bytesPerLine = c.bytesPerLine;
        // The 100 bytes are 50 pairs FF FF, at most 50 * 63 = 3150 bytes of data, while two bytes
        // for each of 64000 lines already come to 128000.
        Bytes file = Concat({PcxHeader(huge), Bytes(100, 0xFF)});
        // The codec is called directly so that its own pDib can be looked at afterwards: null
        // shows that no image was made.
        ImageMemoryFile memory(file.data(), (DWORD)file.size());
        CRasterPCX codec;
        EXPECT_FALSE(codec.Decode(&memory));
        EXPECT_STREQ("corrupted PCX", codec.GetLastError());
        EXPECT_EQ(nullptr, codec.pDib);
    }

    // 4 lines of 63 bytes of one bit a pixel, as four runs of 63: the most two bytes can give.
    PcxSpec tight;
    tight.bits = 1;
    tight.width = 504;
    tight.height = 4;
    tight.bytesPerLine = 63;
    Bytes runs;
    for (int i = 0; i < 4; i++)
        runs.insert(runs.end(), {0xFF, BYTE(i & 1 ? 0xFF : 0x00)});
    CRaster read;
    ASSERT_TRUE(DecodePcx(Concat({PcxHeader(tight), runs}), read)) << read.GetLastError();
    // Guards the fixture itself: 2016 pixels against 252 * 8 bytes, so the file sits exactly at
    // the limit and a stricter check in the decoder would refuse it.
    EXPECT_EQ(504u * 4, 252u * runs.size());
    EXPECT_EQ(1, read.GetPixelIndex(0, 2));     // the second line from the top is white
    EXPECT_EQ(0, read.GetPixelIndex(503, 3));
    CRaster cut;
    // Without its last byte the fourth run has a count but no value.
    EXPECT_FALSE(DecodePcx(Concat({PcxHeader(tight), Bytes(runs.begin(), runs.end() - 1)}), cut));
    EXPECT_STREQ("corrupted PCX", cut.GetLastError());
}

TEST(PcxDecode, TruncatedAndGarbageFilesFailCleanly)
{
    PcxSpec s;
    s.bits = 1;
    s.planes = 4;
    s.width = 13;
    s.height = 5;
    s.map = Map16();
    // Four one-bit planes need no palette after the data, so the file ends with the last run and
    // every shorter prefix lacks something the decoder needs.
    Bytes file = Concat({PcxHeader(s), Rle(PlaneData(s, [](int, int x, int y) { return (x ^ y) & 15; }))});
    for (size_t n = 0; n < file.size(); n++) {
        CRaster image;
        EXPECT_FALSE(DecodePcx(Bytes(file.begin(), file.begin() + n), image)) << n;
    }
    // A fixed seed makes a failing round repeatable with the same C library.
    srand(11);
    for (int round = 0; round < 300; round++) {
        Bytes junk = PcxHeader(s);
        // Bytes 0 and 2, the manufacturer and the encoding, stay valid; otherwise most rounds
        // would end at those first checks and not reach the size and data code.
        for (int i = 1; i < 128; i++)
            if (i != 2 && rand() % 4 == 0)
                junk[i] = (BYTE)rand();
        junk[8] = (BYTE)(rand() % 64);      // keep most sizes small
        junk[9] = 0;
        junk[10] = (BYTE)(rand() % 64);
        junk[11] = 0;
        // Plane counts from 0 to 5, so values on both sides of the accepted range come up.
        junk[65] = (BYTE)(rand() % 6);
        for (int i = 0; i < 400; i++)
            junk.push_back((BYTE)rand());
        CRaster image;
        // The result is ignored because some junk may be a valid image; the decoder only has to
        // return.
        DecodePcx(junk, image);
    }
}

TEST(PcxEncode, HeaderFieldsAndLinePadding)
{
    struct Case { int bits, width; bool alpha; int wantBits, wantPlanes, wantLine, wantInfo; };
    // The expected line is that of one plane, made even: 17 pixels of 1 bit take 3 bytes and
    // become 4, and 3 pixels of 24 bits take 3 bytes in each plane and become 4. Four-bit images
    // are stored as four one-bit planes, so 5 pixels take 1 byte and become 2.
    const Case cases[] = {
        {8, 10, false, 8, 1, 10, 0},
        {8, 9, false, 8, 1, 10, 0},
        {1, 8, false, 1, 1, 2, 0},
        {1, 17, false, 1, 1, 4, 0},
        {4, 5, false, 1, 4, 2, 0},
        {24, 3, false, 8, 3, 4, 1},
        {24, 3, true, 8, 4, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width << (c.alpha ? ", alpha" : ""));
        CRaster image(c.width, 2, c.bits);
        image.Clear(0);
        for (int i = 0; i < 16 && c.bits == 4; i++)
            image.SetPaletteColor((BYTE)i, (BYTE)(i * 10), (BYTE)(i * 2), (BYTE)(255 - i));
        if (c.bits == 1)
            image.SetGrayPalette();     // black and white: a bitmap
        if (c.alpha)
            image.CreateAlpha();
        image.SetXResolution(300);
        image.SetYResolution(200);
        Bytes file = EncodePcx(image);
        ASSERT_GE(file.size(), 128u);
        EXPECT_EQ(10, file[0]);
        EXPECT_EQ(5, file[1]);
        EXPECT_EQ(1, file[2]);
        EXPECT_EQ(c.wantBits, file[3]);
        EXPECT_EQ((unsigned)c.width - 1, Le16(file, 8));
        EXPECT_EQ(1u, Le16(file, 10));
        EXPECT_EQ(300u, Le16(file, 12));
        EXPECT_EQ(200u, Le16(file, 14));
        EXPECT_EQ(c.wantPlanes, file[65]);
        EXPECT_EQ((unsigned)c.wantLine, Le16(file, 66));
        EXPECT_EQ((unsigned)c.wantInfo, Le16(file, 68));
        if (c.bits == 1) {
            EXPECT_EQ(Bytes({0, 0, 0, 255, 255, 255}), Bytes(file.begin() + 16, file.begin() + 22));
        }
        if (c.bits == 4) {
            // Entry 15 lies 15 * 3 = 45 bytes into the map, and its colour is 150, 30, 255 - 15 =
            // 240.
            EXPECT_EQ(Bytes({150, 30, 240}), Bytes(file.begin() + 16 + 45, file.begin() + 16 + 48));
        }
    }

    // An odd 8-bit line carries a trailing 0.
    CRaster odd(9, 1, 8);
    odd.Clear(0);
    for (int x = 0; x < 9; x++)
        odd.SetPixelIndex(x, 0, (BYTE)(x + 1));
    Bytes file = EncodePcx(odd);
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}), Expand(file, 10));
    // All ten bytes are literals below 0xC0 with no repeats, so they take ten bytes in the file;
    // the signature and 768 bytes of colours follow.
    EXPECT_EQ(128u + 10 + 1 + 768, file.size());
    EXPECT_EQ(12, file[128 + 10]);
}

TEST(PcxEncode, RunsAreSplitAt63AndHighLiteralsPaired)
{
    struct Case { const char* name; std::vector<int> values; Bytes want; };
    const Case cases[] = {
        {"literals", {1, 2, 3}, {1, 2, 3}},
        {"high literal", {0xC0, 5, 0xFF}, {0xC1, 0xC0, 5, 0xC1, 0xFF}},
        {"run of 70", std::vector<int>(70, 9), {0xFF, 9, 0xC7, 9}},
        {"run of 63 then a literal", [] { std::vector<int> v(63, 4); v.push_back(5); return v; }(), {0xFF, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageMemoryFile out;
        ASSERT_TRUE(out.Open());
        // PackRun holds the pending byte and its count in these two between calls, so both start
        // at 0 for each stream. The final call with -1 writes the pending run and adds nothing.
        BYTE last = 0, count = 0;
        for (int v : c.values)
            CRasterPCX::PackRun(v, last, count, &out);
        CRasterPCX::PackRun(-1, last, count, &out);
        BYTE* b = out.GetBuffer(false);
        EXPECT_EQ(c.want, Bytes(b, b + out.Size()));
    }
    // The line writer agrees, and -2 adds the pad byte.
    ImageMemoryFile line;
    ASSERT_TRUE(line.Open());
    Bytes data(70, 9);
    data.push_back(0xD0);
    // PackLine has to write its last run before it returns, since the PackRun calls after it start
    // from a fresh state; C1 D0 must already be there.
    CRasterPCX::PackLine(data.data(), (unsigned)data.size(), &line);
    BYTE last = 0, count = 0;
    CRasterPCX::PackRun(3, last, count, &line);
    CRasterPCX::PackRun(-2, last, count, &line);
    BYTE* b = line.GetBuffer(false);
    EXPECT_EQ(Bytes({0xFF, 9, 0xC7, 9, 0xC1, 0xD0, 3, 0}), Bytes(b, b + line.Size()));
}

TEST(PcxEncode, RoundTripsAtEveryDepth)
{
    // 75 is odd, so 8-bit lines and planes get a padding byte that must not come back as a pixel.
    const int w = 75, h = 4;
    for (int bits : {1, 4, 8, 24}) {
        for (bool alpha : {false, true}) {
            if (alpha && bits != 24)
                continue;
            SCOPED_TRACE(testing::Message() << bits << (alpha ? " with alpha" : ""));
            CRaster image(w, h, bits);
            // One-bit images of two colours other than black and white come back as 8 bits.
            for (int i = 0; i < (bits <= 8 ? 1 << bits : 0); i++)
                image.SetPaletteColor((BYTE)i, (BYTE)(i * 3), (BYTE)(255 - i), (BYTE)(i * 7));
            if (alpha)
                image.CreateAlpha();
            // Long runs, values above 0xC0 and short changes.
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    // The first 66 pixels of a line are equal, more than one run can hold, and at
                    // 8 bits their values C4 to C7 look like count bytes. The rest change at each
                    // step.
                    int v = x < 66 ? 0xC4 + y : x * 13 + y;
                    if (bits <= 8)
                        image.SetPixelIndex(x, y, (BYTE)(v % (1 << bits)));
                    else
                        image.SetPixelColor(x, y, Rgb((BYTE)v, (BYTE)(v * 3), (BYTE)(x * y)));
                    image.SetPixelAlpha(x, y, (BYTE)(x * 2 + y));
                }
            Bytes file = EncodePcx(image);
            CRaster back;
            ASSERT_TRUE(DecodePcx(file, back));
            ASSERT_EQ((unsigned)w, back.GetWidth());
            ASSERT_EQ((unsigned)h, back.GetHeight());
            EXPECT_EQ(bits == 1 ? 8 : bits, back.GetBpp());
            EXPECT_EQ(alpha, back.HasAlpha());
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    // Colours are compared, not indexes, because the one-bit image comes back with
                    // another depth.
                    EXPECT_TRUE(SameRgb(image.GetPixelColor(x, y, false), back.GetPixelColor(x, y, false)))
                        << x << "," << y;
                    if (alpha) {
                        EXPECT_EQ(image.GetPixelAlpha(x, y), back.GetPixelAlpha(x, y));
                    }
                }
        }
    }
}

TEST(PcxEncode, LightFirstOneBitImageIsInvertedAndLooksTheSame)
{
    CRaster image(8, 1, 1);
    image.SetPaletteColor(0, 255, 255, 255);
    image.SetPaletteColor(1, 0, 0, 0);
    image.Clear(0);
    image.SetPixelIndex(2, 0, 1);   // one black pixel on white
    Bytes file = EncodePcx(image);
    // The stored bits count white as 1, the opposite of this image's indexes: only pixel 2 is
    // black, which gives 11011111 = DF, and a 0 makes the line even.
    EXPECT_EQ(Bytes({0xDF, 0}), Expand(file, 2));
    CRaster back;
    ASSERT_TRUE(DecodePcx(file, back));
    for (int x = 0; x < 8; x++)
        EXPECT_TRUE(SameRgb(image.GetPixelColor(x, 0), back.GetPixelColor(x, 0))) << x;
}
