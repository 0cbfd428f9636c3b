// TGA codec: plain and run-length files of every type and depth built here, packets crossing
// rows, row order, refusals, and encoding.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rastertga.h"
#include <functional>

namespace {

// The defaults describe a plain 24-bit file of 3 by 2 pixels, bottom row first, without id field
// or colour map: 18 header bytes and 18 of pixels. A test changes just the fields it is about.
struct TgaSpec
{
    int idLength = 0, cmapType = 0, type = 2, cmapLength = 0, cmapEntrySize = 0;
    int width = 3, height = 2, depth = 24, descriptor = 0;
};

// Gives the fixed 18 bytes. The id field, the colour map and the pixels come after them in that
// order, and the caller appends them.
Bytes TgaHeader(const TgaSpec& s)
{
    Bytes h;
    PutBytes(h, {s.idLength, s.cmapType, s.type});
    // The first map entry is 0, so an index counts from the start of the map that follows.
    Put16(h, 0);
    Put16(h, s.cmapLength);
    h.push_back((BYTE)s.cmapEntrySize);
    // The two zero words are the image's x and y origin.
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, s.width);
    Put16(h, s.height);
    PutBytes(h, {s.depth, s.descriptor});
    return h;
}

// One pixel value as a file holds it: an index or grey level, a 16-bit word, or 0xAARRGGBB.
Bytes PixelBytes(int depth, unsigned v)
{
    Bytes b;
    if (depth == 8)
        b.push_back((BYTE)v);
    else if (depth <= 16)
        Put16(b, v);
    else
        PutBytes(b, {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)});
    // The alpha byte follows blue, green and red, so 0x11102030 is stored as 30 20 10 11 in
    // hexadecimal. A depth of 15 takes two bytes, like 16.
    if (depth == 32)
        b.push_back((BYTE)(v >> 24));
    return b;
}

// Pixel values in file order as packets: repeats as runs (which may cross rows), the rest raw.
Bytes Packets(int depth, const std::vector<unsigned>& values)
{
    Bytes out;
    for (size_t i = 0; i < values.size();) {
        size_t n = 1;
        // A packet header holds the count less one in seven bits, so a run ends at 128 pixels and
        // a longer one goes on in a new packet.
        while (i + n < values.size() && values[i + n] == values[i] && n < 128)
            n++;
        if (n > 1) {
            // The high bit marks a run. The 8-bit values 0 0 3 3 3 1 become 81 00, 82 03 and 00
            // 01: a run of two, a run of three and one raw pixel.
            out.push_back((BYTE)(0x80 | (n - 1)));
            Bytes p = PixelBytes(depth, values[i]);
            out.insert(out.end(), p.begin(), p.end());
            i += n;
            continue;
        }
        size_t start = i;
        // The raw stretch ends before a value that equals its successor, so that the next round
        // can store that value as a run.
        while (i < values.size() && i - start < 128 && (i + 1 >= values.size() || values[i + 1] != values[i]))
            i++;
        if (i == start)
            i++;
        // Without the high bit the header announces raw pixels, again as the count less one.
        out.push_back((BYTE)(i - start - 1));
        for (size_t k = start; k < i; k++) {
            Bytes p = PixelBytes(depth, values[k]);
            out.insert(out.end(), p.begin(), p.end());
        }
    }
    return out;
}

// Pixels follow each other without padding at row ends, as in the plain file types.
Bytes Plain(int depth, const std::vector<unsigned>& values)
{
    Bytes out;
    for (unsigned v : values) {
        Bytes p = PixelBytes(depth, v);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The type can be given as unknown, which leaves finding the format to the decoder; the round trip
// test uses this.
bool DecodeTga(const Bytes& file, CRaster& image, DWORD type = ImageTypeTga) { return DecodeBytes(file, image, type); }

// The tests take an empty result as a refusal to encode.
Bytes EncodeTga(CRaster& image) { return EncodeBytes(image, ImageTypeTga); }

// A colour map of four entries, blue, green, red.
Bytes Map4() { return {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}; }

}   // namespace

TEST(TgaDecode, EveryTypeAndDepthPlainAndRunLength)
{
    struct Case
    {
        const char* name;
        int type, depth;
        std::vector<unsigned> values;           // file order: bottom row first
        std::vector<RGBQUAD> want;              // the same order
    };
    // The value lists share one pattern: two alike, three alike, one single. In rows of three the
    // second run covers pixels 2 to 4, so with run-length packets it crosses the row end.
    const Case cases[] = {
        {"colour-mapped", 1, 8, {0, 0, 3, 3, 3, 1},
         {Rgb(30, 20, 10), Rgb(30, 20, 10), Rgb(120, 110, 100), Rgb(120, 110, 100), Rgb(120, 110, 100), Rgb(60, 50, 40)}},
        {"grey", 3, 8, {0, 0, 128, 128, 128, 255},
         {Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(128, 128, 128), Rgb(255, 255, 255)}},
        // Grey with alpha: the grey byte first, the alpha byte second.
        {"grey and alpha", 3, 16, {0x1100, 0x1100, 0x80C8, 0x80C8, 0x80C8, 0xFF01},
         {Rgb(0, 0, 0, 0x11), Rgb(0, 0, 0, 0x11), Rgb(200, 200, 200, 0x80), Rgb(200, 200, 200, 0x80),
          Rgb(200, 200, 200, 0x80), Rgb(1, 1, 1, 0xFF)}},
        // 5-bit channels widen to the whole 0-255 range: 31 is 255, 16 is 132, 1 is 8.
        {"15 bits", 2, 15, {0x7FFF, 0x7FFF, 0x8000, 0x8000, 0x8000, 0x7C1F},
         {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 0, 255)}},
        {"16 bits", 2, 16, {0x03E0, 0x03E0, 0x8010, 0x8010, 0x8010, 0x8421},
         {Rgb(0, 255, 0), Rgb(0, 255, 0), Rgb(0, 0, 132), Rgb(0, 0, 132), Rgb(0, 0, 132), Rgb(8, 8, 8)}},
        {"24 bits", 2, 24, {0x102030, 0x102030, 0xC0FFEE, 0xC0FFEE, 0xC0FFEE, 0x000001},
         {Rgb(0x10, 0x20, 0x30), Rgb(0x10, 0x20, 0x30), Rgb(0xC0, 0xFF, 0xEE), Rgb(0xC0, 0xFF, 0xEE),
          Rgb(0xC0, 0xFF, 0xEE), Rgb(0, 0, 1)}},
        {"32 bits", 2, 32, {0x11102030, 0x11102030, 0x80C0FFEE, 0x80C0FFEE, 0x80C0FFEE, 0xFF000001},
         {Rgb(0x10, 0x20, 0x30, 0x11), Rgb(0x10, 0x20, 0x30, 0x11), Rgb(0xC0, 0xFF, 0xEE, 0x80),
          Rgb(0xC0, 0xFF, 0xEE, 0x80), Rgb(0xC0, 0xFF, 0xEE, 0x80), Rgb(0, 0, 1, 0xFF)}},
    };
    for (const Case& c : cases) {
        for (bool rle : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (rle ? ", run-length" : ", plain"));
            TgaSpec s;
            // The run-length types are the plain ones plus 8: 1, 2 and 3 become 9, 10 and 11.
            s.type = c.type + (rle ? 8 : 0);
            s.depth = c.depth;
            if (c.type == 1) {
                s.cmapType = 1;
                s.cmapLength = 4;
                s.cmapEntrySize = 24;
            }
            Bytes file = Concat({TgaHeader(s), c.type == 1 ? Map4() : Bytes(),
                                 rle ? Packets(c.depth, c.values) : Plain(c.depth, c.values)});
            CRaster image;
            ASSERT_TRUE(DecodeTga(file, image));
            ASSERT_EQ(3u, image.GetWidth());
            ASSERT_EQ(2u, image.GetHeight());
            // Grey with alpha is split on reading: the grey byte goes into an 8-bit image and the
            // alpha byte into the alpha channel.
            bool greyAlpha = c.type == 3 && c.depth == 16;
            // The top bit of a 16-bit colour word does not count as alpha: 0x8010 gives blue 132
            // in an image without an alpha channel.
            bool withAlpha = c.depth == 32 || greyAlpha;
            EXPECT_EQ(c.depth == 8 || greyAlpha ? 8 : 24, image.GetBpp());
            EXPECT_EQ(withAlpha, image.HasAlpha());
            for (int i = 0; i < 6; i++) {
                // The descriptor is 0, so the file begins with the bottom row, which is also y = 0
                // in the image: pixel 4 lands at (1, 1).
                int x = i % 3, y = i / 3;
                RGBQUAD got = image.GetPixelColor(x, y, false);
                EXPECT_TRUE(SameRgb(c.want[i], got)) << x << "," << y << " got " << RgbText(got);
                if (withAlpha) {
                    EXPECT_EQ(c.want[i].rgbReserved, image.GetPixelAlpha(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST(TgaDecode, PacketsCrossingRowsGoOnInTheNextRow)
{
    struct Case
    {
        const char* name;
        int width, height;
        Bytes body;                             // 24-bit packets
        std::vector<unsigned> want;             // file order
    };
    // No two of the values are alike, so a pixel that is lost or doubled at a row end shifts the
    // following colours and is noticed.
    const unsigned a = 0x0A0A0A, b = 0x0B0B0B, q = 0x112233, r = 0x445566, t = 0x778899;
    auto px = [](unsigned v) { return PixelBytes(24, v); };
    // The packets are written by hand, because Packets chooses its own lengths and could not put a
    // packet's end at a chosen column.
    const Case cases[] = {
        // A run header 0x83 at column width - 2 fills two pixels of each row.
        {"run", 4, 2, Concat({{0x01}, px(a), px(b), {0x83}, px(q), {0x01}, px(r), px(t)}), {a, b, q, q, q, q, r, t}},
        // A raw packet of six goes on with its last two pixels.
        {"raw", 4, 2, Concat({{0x05}, px(a), px(b), px(q), px(r), px(t), px(a), {0x81}, px(b)}),
         {a, b, q, r, t, a, b, b}},
        // A run longer than a whole row crosses two row ends.
        {"run over three rows", 2, 3, Concat({{0x85}, px(t)}), {t, t, t, t, t, t}},
        {"raw over three rows", 1, 3, Concat({{0x02}, px(a), px(b), px(q)}), {a, b, q}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TgaSpec s;
        s.type = 10;
        s.width = c.width;
        s.height = c.height;
        CRaster image;
        ASSERT_TRUE(DecodeTga(Concat({TgaHeader(s), c.body}), image));
        // With the bottom row first, file position i is column i % width of row i / width, however
        // the packets were cut.
        for (int i = 0; i < c.width * c.height; i++) {
            unsigned v = c.want[i];
            RGBQUAD got = image.GetPixelColor(i % c.width, i / c.width, false);
            EXPECT_TRUE(SameRgb(Rgb((BYTE)(v >> 16), (BYTE)(v >> 8), (BYTE)v), got)) << i << " got " << RgbText(got);
        }
    }

    // Runs of 32-bit pixels crossing rows carry their alpha along.
    TgaSpec s;
    s.type = 10;
    s.depth = 32;
    s.width = 2;
    s.height = 2;
    CRaster image;
    // A run of one pixel with alpha 5 comes first, then a run of three with alpha 0x90, which
    // fills the rest of the bottom row and the whole row above. Packets stores single pixels raw,
    // so the one-pixel run has to be written out here.
    ASSERT_TRUE(DecodeTga(Concat({TgaHeader(s), {0x80}, PixelBytes(32, 0x05000000), {0x82},
                                  PixelBytes(32, 0x90010203)}), image));
    EXPECT_EQ(5, image.GetPixelAlpha(0, 0));
    EXPECT_EQ(0x90, image.GetPixelAlpha(1, 0));
    EXPECT_EQ(0x90, image.GetPixelAlpha(0, 1));
    EXPECT_EQ(0x90, image.GetPixelAlpha(1, 1));
}

TEST(TgaDecode, TopToBottomRowsKeepTheirAlphaAndTheIdFieldIsSkipped)
{
    for (int type : {2, 10}) {
        SCOPED_TRACE(type);
        TgaSpec s;
        s.type = type;
        s.depth = 32;
        s.width = 2;
        s.height = 3;
        s.descriptor = 0x28;            // top row first, 8 alpha bits
        // Five id bytes stand between header and pixels. A decoder that did not skip them would
        // read the pixels shifted by one pixel and one byte.
        s.idLength = 5;
        // File order from the top row: each row one colour, alpha 10, 20, 30.
        std::vector<unsigned> values = {0x0A000010, 0x0A000010, 0x14000020, 0x14000020, 0x1E000030, 0x1E000030};
        Bytes file = Concat({TgaHeader(s), {'n', 'a', 'm', 'e', '!'},
                             type == 10 ? Packets(32, values) : Plain(32, values)});
        CRaster image;
        ASSERT_TRUE(DecodeTga(file, image));
        for (int fileRow = 0; fileRow < 3; fileRow++)
            for (int x = 0; x < 2; x++) {
                // File row 0 is the top row, which is y = 2 in the image. Colour and alpha must be
                // turned over together, so both are checked at the same place.
                int y = 2 - fileRow;
                EXPECT_EQ(0x10 * (fileRow + 1), image.GetPixelColor(x, y, false).rgbBlue) << x << "," << y;
                EXPECT_EQ(10 * (fileRow + 1), image.GetPixelAlpha(x, y)) << x << "," << y;
            }
    }
}

TEST(TgaDecode, DescriptorBitsSetTheRowDirections)
{
    // File order: pixel values 1 to 6 with alpha 10 to 60, three to a row.
    std::vector<unsigned> values;
    // The shift is done after the multiplication and before the OR, so 6 becomes 0x3C000006: alpha
    // 60, blue 6. As no neighbours are alike, the run-length form is one raw packet of six that
    // crosses the row end.
    for (unsigned i = 1; i <= 6; i++)
        values.push_back(i * 10 << 24 | i);
    struct Case { int descriptor; int at[2][3]; };     // file index shown at (x, y), top row first
    // Bit 0x20 puts the first file row at the top, bit 0x10 fills the rows from right to left.
    // With 0x10 alone the file's first pixel is at the bottom right.
    const Case cases[] = {
        {0x00, {{3, 4, 5}, {0, 1, 2}}},
        {0x10, {{5, 4, 3}, {2, 1, 0}}},
        {0x20, {{0, 1, 2}, {3, 4, 5}}},
        {0x30, {{2, 1, 0}, {5, 4, 3}}},
    };
    for (const Case& c : cases) {
        for (int type : {2, 10}) {
            SCOPED_TRACE(testing::Message() << "descriptor " << c.descriptor << ", type " << type);
            TgaSpec s;
            s.type = type;
            s.depth = 32;
            s.descriptor = c.descriptor;
            CRaster image;
            ASSERT_TRUE(DecodeTga(Concat({TgaHeader(s), type == 10 ? Packets(32, values) : Plain(32, values)}), image));
            for (int top = 0; top < 2; top++)
                for (int x = 0; x < 3; x++) {
                    int y = 1 - top, i = c.at[top][x];
                    // Values start at 1 and file indexes at 0, so index i must show blue i + 1 and
                    // alpha 10 * (i + 1).
                    EXPECT_EQ(i + 1, image.GetPixelColor(x, y, false).rgbBlue) << x << "," << y;
                    EXPECT_EQ(10 * (i + 1), image.GetPixelAlpha(x, y)) << x << "," << y;
                }
        }
    }
}

TEST(TgaDecode, RefusalsAndTheirTexts)
{
    TgaSpec s;
    Bytes rows = Plain(24, {1, 2, 3, 4, 5, 6});
    Bytes good = Concat({TgaHeader(s), rows});
    // Changes a copy of the valid header and keeps the 18 pixel bytes, so apart from the changed
    // fields the file is the good one.
    auto with = [&](std::function<void(TgaSpec&)> change) {
        TgaSpec t = s;
        change(t);
        return Concat({TgaHeader(t), rows});
    };
    // For the packet case: its single packet fills one of the six pixels, and the data ends where
    // the next header is due.
    TgaSpec rle = s;
    rle.type = 10;
    struct Case { const char* name; Bytes file; const char* text; };
    // The first entry is one byte short of a header, and the missing row case keeps nine pixel
    // bytes, exactly one row. A map length of 257 is refused even though type 2 uses no map. In
    // the last case a 32-bit run takes five bytes, so 60 bytes can give at most 12 * 128 = 1536
    // pixels, far fewer than the header claims.
    const Case cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 17), "Not a TGA"},
        {"type 4", with([](TgaSpec& t) { t.type = 4; }), "Unknown TGA image type"},
        {"type 0", with([](TgaSpec& t) { t.type = 0; }), "Unknown TGA image type"},
        {"map length 257", with([](TgaSpec& t) { t.cmapLength = 257; }), "bad TGA header"},
        {"colour-mapped without a map", with([](TgaSpec& t) { t.type = 1; t.depth = 8; }), "bad TGA header"},
        {"run-length colour-mapped without a map", with([](TgaSpec& t) { t.type = 9; t.depth = 8; }),
         "bad TGA header"},
        {"width 0", with([](TgaSpec& t) { t.width = 0; }), "bad TGA header"},
        {"height 0", with([](TgaSpec& t) { t.height = 0; }), "bad TGA header"},
        {"depth 12", with([](TgaSpec& t) { t.depth = 12; }), "bad TGA header"},
        {"depth 0", with([](TgaSpec& t) { t.depth = 0; }), "bad TGA header"},
        {"second row missing", Bytes(good.begin(), good.begin() + 18 + 9), "corrupted TGA"},
        {"no data", TgaHeader(s), "corrupted TGA"},
        {"packet header missing", Concat({TgaHeader(rle), {0x80, 1, 2, 3}}), "corrupted TGA"},
        // Sizes no data this short could fill are refused before anything is made for them.
        {"plain, larger than its data", with([](TgaSpec& t) { t.width = t.height = 65535; }), "corrupted TGA"},
        {"run-length, larger than its data",
         Concat({TgaHeader([] { TgaSpec t; t.type = 10; t.depth = 32; t.width = 22627; t.height = 26435; return t; }()),
                 Bytes(60, 0xFF)}),
         "corrupted TGA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        EXPECT_FALSE(DecodeTga(c.file, image));
        EXPECT_STREQ(c.text, image.GetLastError());
        // A refused file must leave no half-filled image behind.
        EXPECT_FALSE(image.IsValid());
    }
    CRaster stopped;
    // The escape flag is set before decoding starts, so even a valid file is given up with its own
    // message.
    stopped.info.nEscape = 1;
    EXPECT_FALSE(DecodeTga(good, stopped));
    EXPECT_STREQ("Cancelled", stopped.GetLastError());
    CRasterTGA codec;
    // A missing file is refused with false as well.
    EXPECT_FALSE(codec.Decode(nullptr));
}

TEST(TgaDecode, TruncatedAndGarbageFilesFailCleanly)
{
    TgaSpec s;
    s.type = 10;
    s.depth = 32;
    s.width = 5;
    s.height = 4;
    std::vector<unsigned> values;
    // Gives three equal pixels, then four different ones, over and over, so the file has runs and
    // raw packets. The run of pixels 14 to 16 crosses from the third row of five into the fourth.
    for (int i = 0; i < 20; i++)
        values.push_back(i % 7 < 3 ? 0x80FFFFFF : 0x01000000u * i + i);
    Bytes file = Concat({TgaHeader(s), Packets(32, values)});
    // Cuts the file at every length short of the whole. The result is not checked, because a late
    // cut may still give an image; the call just has to return normally.
    for (size_t n = 0; n < file.size(); n++) {
        CRaster image;
        DecodeTga(Bytes(file.begin(), file.begin() + n), image);
    }
    // A file ending before its last row starts is refused.
    for (size_t n = 0; n < 18 + 12; n++) {
        // The longest of these has 29 bytes, 11 of them data: the run of three takes five, then
        // come a raw header, one whole pixel and one more byte. That is four pixels, less than the
        // first row of five.
        CRaster image;
        EXPECT_FALSE(DecodeTga(Bytes(file.begin(), file.begin() + n), image)) << n;
    }
    // A fixed seed repeats the same headers and data in each run with the same C library, so a
    // failure can be reproduced.
    srand(5);
    for (int round = 0; round < 300; round++) {
        TgaSpec g;
        g.type = std::vector<int>{1, 2, 3, 9, 10, 11}[rand() % 6];
        g.depth = std::vector<int>{8, 15, 16, 24, 32}[rand() % 5];
        g.width = 1 + rand() % 40;
        g.height = 1 + rand() % 40;
        g.cmapType = rand() % 2;
        // Map type and length are drawn independently of the image type, and lengths up to 299
        // exceed the 256 accepted, so contradictory headers come up too.
        g.cmapLength = rand() % 300;
        g.idLength = rand() % 4;
        g.descriptor = rand() % 256;
        Bytes junk = TgaHeader(g);
        for (int i = 0; i < 600; i++)
            junk.push_back((BYTE)rand());
        CRaster image;
        // As with the cut files, either answer is accepted here.
        DecodeTga(junk, image);
    }
}

TEST(TgaEncode, HeaderRowsAndAlphaScale)
{
    CRaster four(4, 2, 4);
    EXPECT_TRUE(EncodeTga(four).empty());
    EXPECT_STREQ("Bit depth must be 8 or 24", four.GetLastError());
    CRaster one(4, 2, 1);
    EXPECT_TRUE(EncodeTga(one).empty());

    // 8 bits: a 256-entry map of blue, green, red and the rows bottom first, unpadded.
    CRaster indexed(3, 2, 8);
    // Red, green and blue of an entry are i, i + 1 and i + 2, so a swapped order shows in the
    // file. The casts wrap at the end: entry 255 holds 255, 0, 1.
    for (int i = 0; i < 256; i++)
        indexed.SetPaletteColor((BYTE)i, (BYTE)i, (BYTE)(i + 1), (BYTE)(i + 2));
    for (int i = 0; i < 6; i++)
        indexed.SetPixelIndex(i % 3, i / 3, (BYTE)(i + 40));
    Bytes file = EncodeTga(indexed);
    // Header, 256 map entries of three bytes and six index bytes. Rows of three padded to four
    // bytes would make the file two bytes longer.
    ASSERT_EQ(18u + 768 + 6, file.size());
    // The map length of 256 appears as the bytes 0, 1, low byte first; 24 is the size of a map
    // entry in bits and 8 the pixel depth.
    EXPECT_EQ(Bytes({0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, 0}), Bytes(file.begin(), file.begin() + 18));
    // Entry 5 starts 15 bytes into the map and is stored as blue 7, green 6, red 5.
    EXPECT_EQ(Bytes({7, 6, 5}), Bytes(file.begin() + 18 + 15, file.begin() + 18 + 18));
    EXPECT_EQ(Bytes({40, 41, 42, 43, 44, 45}), Bytes(file.end() - 6, file.end()));

    // 24 bits with alpha 128 everywhere: the alpha byte is scaled by nAlphaMax.
    for (int alphaMax : {255, 128}) {
        SCOPED_TRACE(alphaMax);
        CRaster image(3, 2, 24);
        image.Clear(0x33);
        image.CreateAlpha();
        image.FillAlpha(128);
        // The stored byte is alpha * nAlphaMax / 255 without the fraction: 128 stays 128 with 255,
        // and becomes 64 with 128.
        image.info.nAlphaMax = (BYTE)alphaMax;
        Bytes out = EncodeTga(image);
        ASSERT_EQ(18u + 4 * 6, out.size());
        EXPECT_EQ(2, out[2]);
        // Byte 16 is the depth, 32 because of the alpha byte. Byte 17, the descriptor, is 0, which
        // means the bottom row comes first.
        EXPECT_EQ(32, out[16]);
        EXPECT_EQ(0, out[17]);
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(Bytes({0x33, 0x33, 0x33, BYTE(alphaMax == 255 ? 128 : 64)}),
                      Bytes(out.begin() + 18 + 4 * i, out.begin() + 22 + 4 * i));
        }
    }
    // Without an alpha channel a pixel takes three bytes and the depth is 24.
    CRaster plain(3, 2, 24);
    plain.Clear(0x44);
    Bytes out = EncodeTga(plain);
    ASSERT_EQ(18u + 3 * 6, out.size());
    EXPECT_EQ(24, out[16]);
}

TEST(TgaEncode, RoundTrips)
{
    // Rows of 7 or 21 bytes are not multiples of four, so padding that slipped into the file would
    // shift the rows after the first.
    const int w = 7, h = 3;
    for (int bits : {8, 24}) {
        for (bool alpha : {false, true}) {
            if (alpha && bits == 8)
                continue;
            SCOPED_TRACE(testing::Message() << bits << (alpha ? " with alpha" : ""));
            CRaster image(w, h, bits);
            // The palette is filled for 8 bits; at 24 bits the loop has nothing to do. As 5 is
            // odd, no two entries have the same red.
            for (int i = 0; i < (bits == 8 ? 256 : 0); i++)
                image.SetPaletteColor((BYTE)i, (BYTE)(i * 5), (BYTE)(255 - i), (BYTE)(i / 3));
            if (alpha)
                image.CreateAlpha();
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    // The highest index is 6 * 31 + 2 = 188, so the indexes fit into a byte
                    // without wrapping and are all different.
                    if (bits == 8)
                        image.SetPixelIndex(x, y, (BYTE)(x * 31 + y));
                    else
                        image.SetPixelColor(x, y, Rgb((BYTE)(x * 30), (BYTE)(y * 80), (BYTE)(x ^ y)));
                    // This also runs for images without an alpha channel, and the decoded image
                    // must still have none then.
                    image.SetPixelAlpha(x, y, (BYTE)(x * 36 + y));
                }
            CRaster back;
            // With the type left unknown the decoder has to recognise the format from the data,
            // and the next line checks which type it recorded.
            ASSERT_TRUE(DecodeTga(EncodeTga(image), back, ImageTypeUnknown));
            EXPECT_EQ((DWORD)ImageTypeTga, back.info.dwImageType);
            EXPECT_EQ(bits, back.GetBpp());
            EXPECT_EQ(alpha, back.HasAlpha());
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    EXPECT_TRUE(SameRgb(image.GetPixelColor(x, y, false), back.GetPixelColor(x, y, false)))
                        << x << "," << y;
                    if (alpha) {
                        EXPECT_EQ(image.GetPixelAlpha(x, y), back.GetPixelAlpha(x, y));
                    }
                }
        }
    }
}
