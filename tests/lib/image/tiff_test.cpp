// TIFF codec: fixtures written with libtiff at test time, the codec's files read back with libtiff
// and with the codec itself. libtiff's messages arrive as message boxes answered by the host.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rastertif.h"
#include <host.h>
#include <tiffio.h>
#include <functional>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace tiff_test {

namespace {

// ---- fixtures --------------------------------------------------------------------------------

struct Page
{
    // WriteTiff sets one directory's tags from these fields. Width, height and rows have no useful
    // defaults and must be filled in by the test; the other defaults describe an uncompressed
    // 8-bit grey page in one strip.
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, compression = COMPRESSION_NONE;
    uint16_t orientation = 0;          // 0: no tag
    uint16_t extra = 0;                // the kind of one extra sample, 0: none
    uint32_t rowsPerStrip = 0;         // 0: the whole image in one strip
    uint32_t tileWidth = 0, tileLength = 0;
    std::vector<uint16_t> map;         // red, then green, then blue entries
    float xResolution = 0, xPosition = -1;
    uint16_t unit = 0;
    bool ycbcrFromRgb = false;         // JPEG-compressed YCbCr fed with RGB rows
    Bytes rows;                        // packed rows, top row first

    // Bytes in one packed row, rounded up because TIFF rows start on a byte boundary: 21 one-bit
    // pixels take (21 + 7) / 8 = 3 bytes. The rows field must be laid out with this stride, as
    // PackRows does.
    size_t Line() const { return ((size_t)bits * width * samples + 7) / 8; }
};

// Each page becomes one directory of a temporary file, whose bytes are read back after libtiff has
// closed it. Failed libtiff calls are recorded with EXPECT, so a broken fixture shows up here and
// not only as a decoding error; if the file cannot be opened, the result is empty.
Bytes WriteTiff(const std::vector<Page>& pages)
{
    TempFile out(Bytes(), "tiff");
    TIFF* t = TIFFOpen(out.path.c_str(), "w");
    EXPECT_TRUE(t != nullptr);
    if (!t)
        return Bytes();
    for (const Page& p : pages) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bits);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.samples);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, p.photometric);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
        // The predictor tag belongs to the LZW codec, so libtiff knows it only after the
        // compression has been set. Horizontal differencing does not work on samples narrower than
        // 8 bits, which is why the 4-bit LZW page goes without it.
        if (p.compression == COMPRESSION_LZW && p.bits == 8)
            TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        // This is a setting for libtiff's JPEG codec and not a tag in the file: the rows are
        // handed over as RGB and libtiff converts them to YCbCr. Like the predictor, it needs the
        // compression to be set first.
        if (p.ycbcrFromRgb)
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        if (p.orientation)
            TIFFSetField(t, TIFFTAG_ORIENTATION, p.orientation);
        // The tag takes a count and a pointer to the kinds. The samples field already includes the
        // extra one, so RGBA is samples 4 with one extra.
        if (p.extra) {
            uint16_t kind = p.extra;
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        if (!p.map.empty()) {
            // The map holds three runs of equal length. For 4 bits it has 48 entries, so n is 16,
            // green starts at entry 16 and blue at 32. libtiff reads 2 to the power of bits
            // entries from each pointer, so the map must match the depth.
            size_t n = p.map.size() / 3;
            TIFFSetField(t, TIFFTAG_COLORMAP, p.map.data(), p.map.data() + n, p.map.data() + 2 * n);
        }
        if (p.xResolution > 0) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, p.xResolution);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, p.xResolution);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, p.unit);
        }
        // Zero is a position that can be written, so a negative number stands for no tag.
        if (p.xPosition >= 0)
            TIFFSetField(t, TIFFTAG_XPOSITION, p.xPosition);
        if (pages.size() > 1)
            TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        size_t line = p.Line();
        if (p.tileWidth) {
            TIFFSetField(t, TIFFTAG_TILEWIDTH, p.tileWidth);
            TIFFSetField(t, TIFFTAG_TILELENGTH, p.tileLength);
            // Tiles are filled in whole bytes per pixel, so a tiled page needs bits times samples
            // to be a multiple of 8. An RGBA pixel of 8-bit samples gives 4.
            size_t pixelBytes = p.bits * p.samples / 8;
            // libtiff works the tile size out from the tags, so this must come after the tile
            // dimensions, depth and sample count have been set.
            Bytes tile(TIFFTileSize(t));
            for (uint32_t ty = 0; ty < p.height; ty += p.tileLength)
                for (uint32_t tx = 0; tx < p.width; tx += p.tileWidth) {
                    // One buffer serves all tiles. Clearing it leaves zeros in the part of an edge
                    // tile that lies outside the image, where pixels of the previous tile would
                    // otherwise remain.
                    std::fill(tile.begin(), tile.end(), 0);
                    // Both loops stop at the image's edge as well as the tile's. In a 40-pixel row
                    // with tiles of 16, the tile at 32 takes only 8 columns.
                    for (uint32_t r = 0; r < p.tileLength && ty + r < p.height; r++)
                        for (uint32_t c = 0; c < p.tileWidth && tx + c < p.width; c++)
                            memcpy(&tile[(r * p.tileWidth + c) * pixelBytes], &p.rows[(ty + r) * line + (tx + c) * pixelBytes],
                                   pixelBytes);
                    EXPECT_GE(TIFFWriteTile(t, tile.data(), tx, ty, 0, 0), 0);
                }
        } else {
            // Strips are set up only for pages without tiles, since a directory uses one layout or
            // the other. The last strip may be shorter: 64 rows in strips of 7 leave one row for
            // the tenth strip.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip ? p.rowsPerStrip : p.height);
            for (uint32_t r = 0; r < p.height; r++)
                EXPECT_EQ(1, TIFFWriteScanline(t, (void*)&p.rows[r * line], r, 0));
        }
        // This finishes the page and starts an empty directory, so no tag carries over and the
        // loop has to set all of them again for the next page.
        EXPECT_TRUE(TIFFWriteDirectory(t));
    }
    // Closing flushes what libtiff still holds; the file must not be read before that.
    TIFFClose(t);
    return ReadBytes(out.path);
}

// Rows of `bits`-wide samples packed from the most significant bit, 16-bit samples in the
// machine's byte order, as libtiff takes them.
Bytes PackRows(uint32_t width, uint32_t height, int bits, int samples, const std::function<unsigned(int, int, int)>& sample)
{
    // The same formula as Page::Line, because WriteTiff steps through the result with that stride.
    // Each row begins on a new byte, whatever bits are left over in the one before.
    size_t line = ((size_t)bits * width * samples + 7) / 8;
    // The bytes start at zero, which the narrow samples rely on, as they are only ORed in.
    Bytes rows(line * height);
    for (uint32_t r = 0; r < height; r++)
        for (uint32_t i = 0; i < width * samples; i++) {
            // Samples are interleaved, so i counts samples and not pixels. With 4 samples, i = 9
            // is sample 1 of pixel 2.
            unsigned v = sample(i / samples, r, i % samples);
            BYTE* row = &rows[r * line];
            if (bits == 16) {
                uint16_t w = (uint16_t)v;
                memcpy(row + 2 * i, &w, 2);
            } else if (bits == 8) {
                row[i] = (BYTE)v;
            } else {
                size_t bit = (size_t)i * bits;
                // The first sample goes to the highest bits. For 2-bit samples, i = 5 starts at
                // bit 10, which is byte 1 with a shift of 8 - 2 - 2 = 4. The value must fit its
                // width, or it would spill into the neighbouring sample; the callers mask it.
                row[bit / 8] |= (BYTE)(v << (8 - bits - bit % 8));
            }
        }
    return rows;
}

// The products wrap at 256, yet the colours of indices 0 to 255 all differ, because green is 255 -
// i. Index 7 gives 259 - 256 = 3 for red, 248 for green and 77 for blue. A wrong index therefore
// shows as a wrong colour.
RGBQUAD MapColour(unsigned i) { return Rgb((BYTE)(i * 37), (BYTE)(255 - i), (BYTE)(i * 11)); }

// Builds the map in the run order that WriteTiff expects. A scale of 257 spreads a byte over the
// full 16 bits, so 255 becomes 65535 and 200 becomes 0xC8C8; a scale of 1 leaves plain bytes in
// 16-bit entries, a form the decoder has to recognise.
std::vector<uint16_t> ColourMap(int bits, int scale)
{
    size_t n = (size_t)1 << bits;
    std::vector<uint16_t> map(3 * n);
    for (size_t i = 0; i < n; i++) {
        RGBQUAD c = MapColour((unsigned)i);
        map[i] = (uint16_t)(c.rgbRed * scale);
        map[n + i] = (uint16_t)(c.rgbGreen * scale);
        map[2 * n + i] = (uint16_t)(c.rgbBlue * scale);
    }
    return map;
}

// Pixels counted from the top row, as in the files.
RGBQUAD At(const CRaster& image, long x, long row) { return image.GetPixelColor(x, (long)image.GetHeight() - 1 - row); }
// The raster counts y from the bottom row, so in an image of 20 rows the file's row 0 is y 19.
BYTE AlphaAt(const CRaster& image, long x, long row) { return image.GetPixelAlpha(x, (long)image.GetHeight() - 1 - row); }

// What steers the decoder, such as info.nFrame or info.nEscape, has to be set on the image before
// this call. The file is taken by value, so the decoder works on a copy and a test can decode the
// same bytes again.
bool DecodeTiff(CRaster& image, Bytes file, DWORD type = ImageTypeTif)
{
    return image.Decode(file.data(), (DWORD)file.size(), type);
}

// A file libtiff opens for reading; closed when the object goes.
struct TiffReader
{
    // The file must stay declared before the handle: members are initialised in this order, and
    // opening uses the file's path.
    TempFile file;
    TIFF* t;
    explicit TiffReader(const Bytes& bytes) : file(bytes, "tiff"), t(TIFFOpen(file.path.c_str(), "r")) {}
    // The destructor body runs before the members are destroyed, so libtiff lets go of the file
    // before the TempFile object ends.
    ~TiffReader()
    {
        if (t)
            TIFFClose(t);
    }
    // A tag that is not in the file leaves v at 0, so the result does not tell an absent tag from
    // a stored 0. libtiff writes through an untyped pointer, so the tag must be one it hands out
    // as 32 bits; 16-bit tags need Get16.
    uint32_t Get32(ttag_t tag)
    {
        uint32_t v = 0;
        TIFFGetField(t, tag, &v);
        return v;
    }
    uint16_t Get16(ttag_t tag)
    {
        uint16_t v = 0;
        TIFFGetField(t, tag, &v);
        return v;
    }
    // Pixels through libtiff's RGBA reader, top row first.
    std::vector<uint32_t> Rgba()
    {
        // The orientation argument puts the top row first, so pixel x of row r is raster[r * w +
        // x]. libtiff's plain RGBA call would start at the bottom. Each element packs four
        // channels, to be taken apart with TIFFGetR and its siblings. The 1 makes libtiff stop at
        // the first read error.
        uint32_t w = Get32(TIFFTAG_IMAGEWIDTH), h = Get32(TIFFTAG_IMAGELENGTH);
        std::vector<uint32_t> raster((size_t)w * h);
        EXPECT_TRUE(TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 1));
        return raster;
    }
    // Returns the stored samples without colour conversion. Ask for the rows of compressed files
    // in rising order from 0, because most schemes cannot skip ahead within a strip.
    Bytes Scanline(uint32_t row)
    {
        Bytes line(TIFFScanlineSize(t));
        EXPECT_EQ(1, TIFFReadScanline(t, line.data(), row, 0));
        return line;
    }
};

bool Near(int a, int b, int tolerance) { return abs(a - b) <= tolerance; }

// Every test answers libtiff's message boxes with OK and can tell which ones were shown.
class Tiff : public ::testing::Test
{
protected:
    // The host keeps its records between tests, so they are emptied here; otherwise a box from an
    // earlier test would fail the checks for an empty Boxes().
    void SetUp() override
    {
        host::ClearMessageBoxRecords();
        host::SetMessageBoxAsker([](const std::string&, const std::string&, UINT) { return IDOK; });
    }
    // The asker is global to the host and is taken away again, so that it does not answer for
    // other test suites.
    void TearDown() override { host::SetMessageBoxAsker(nullptr); }
    // Joins the records into one string, empty when no box was shown. Comparing it with an empty
    // string makes a failing test print the messages themselves.
    static std::string Boxes()
    {
        std::string all;
        for (const host::MessageBoxRecord& r : host::MessageBoxRecords())
            all += "[" + r.caption + ": " + r.text + "]";
        return all;
    }
};

// A small picture in every format the tests write: an 8-bit grey page.
Page GreyPage(uint32_t width, uint32_t height, uint16_t compression = COMPRESSION_NONE)
{
    // Tests that check pixels repeat the formula (x * 5 + r * 3) & 255, with r counted from the
    // top. A change here must be made there too.
    Page p;
    p.width = width;
    p.height = height;
    p.compression = compression;
    p.rows = PackRows(width, height, 8, 1, [](int x, int r, int) { return (x * 5 + r * 3) & 255; });
    return p;
}

// ---- decoding --------------------------------------------------------------------------------

struct IndexedCase
{
    const char* name;
    // The compression is also an expectation: the decoder has to leave it in info.dwCodecOption.
    uint16_t bits, photometric, compression;
    uint32_t rowsPerStrip;    // 0: one strip
    int mapScale;             // colour map entries: 1 as bytes, 257 as 16-bit values
    // In the table 16-bit greys shrink to 8 bits, while 2-bit files and the 1-bit palette file
    // widen to 8. The other cases keep the depth they have in the file.
    WORD bpp;                 // of the decoded image
};

TEST_F(Tiff, DecodesGreyAndPaletteFilesToIndexedImages)
{
    // 64 x 64 in one strip: a 16-bit strip is twice the 8-bit pixel block, which a buffer sized
    // from the pixel block overruns.
    const IndexedCase cases[] = {
        {"1-bit min-is-white", 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 0, 0, 1},
        {"1-bit min-is-black", 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 0, 0, 1},
        {"2-bit min-is-black", 2, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 0, 8},
        {"4-bit min-is-black", 4, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 0, 4},
        {"4-bit min-is-white", 4, PHOTOMETRIC_MINISWHITE, COMPRESSION_LZW, 0, 0, 4},
        {"8-bit grey, LZW with predictor", 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 0, 0, 8},
        {"8-bit grey, PackBits strips of 7", 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 7, 0, 8},
        {"16-bit grey", 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 0, 8},
        {"16-bit grey, strips of 5", 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 5, 0, 8},
        {"palette, 8-bit map", 8, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 0, 1, 8},
        {"palette, 16-bit map", 8, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, 0, 257, 8},
        {"4-bit palette", 4, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 0, 257, 4},
        {"2-bit palette", 2, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 0, 257, 8},
        {"1-bit palette", 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 0, 257, 8},
    };
    const uint32_t w = 64, h = 64;
    for (const IndexedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The largest sample value of the depth, 15 for 4 bits. It serves as the mask for the
        // samples and as the divisor when the expected grey is worked out.
        unsigned top = c.bits >= 16 ? 0xFFFF : (1u << c.bits) - 1;
        // The 16-bit formula changes both bytes from pixel to pixel: x = 1 in row 0 gives 1031, or
        // 0x0407. A decoder that took the low byte would give 7 and not the expected 4.
        auto sample = [&](int x, int r, int) { return c.bits == 16 ? (x * 1031 + r * 4099) & 0xFFFF : (x * 3 + r * 5) & top; };
        Page p;
        p.width = w;
        p.height = h;
        p.bits = c.bits;
        p.photometric = c.photometric;
        p.compression = c.compression;
        p.rowsPerStrip = c.rowsPerStrip;
        if (c.mapScale)
            p.map = ColourMap(c.bits, c.mapScale);
        p.rows = PackRows(w, h, c.bits, 1, sample);

        CRaster image;
        ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
        EXPECT_EQ(c.bpp, image.GetBpp());
        EXPECT_EQ(w, image.GetWidth());
        EXPECT_EQ(h, image.GetHeight());
        EXPECT_EQ(c.compression, image.info.dwCodecOption);
        // A file without alpha must not come out with a transparent colour, neither as a palette
        // index nor as an alpha channel.
        EXPECT_EQ(-1, image.info.nTransIndex);
        EXPECT_FALSE(image.HasAlpha());
        int wrong = 0;
        for (uint32_t r = 0; r < h; r++)
            for (uint32_t x = 0; x < w; x++) {
                unsigned s = sample(x, r, 0);
                RGBQUAD expected;
                if (c.photometric == PHOTOMETRIC_PALETTE) {
                    expected = MapColour(s);
                } else {
                    // The expected grey comes from the sample alone. A 16-bit sample keeps its
                    // high byte, so 0x1234 gives 0x12; narrower ones are stretched to 0..255, so a
                    // 4-bit 5 gives 5 * 255 / 15 = 85. For min-is-white the result is then
                    // inverted.
                    BYTE grey = (BYTE)(c.bits == 16 ? s >> 8 : s * 255 / top);
                    if (c.photometric == PHOTOMETRIC_MINISWHITE)
                        grey = (BYTE)(255 - grey);
                    expected = Rgb(grey, grey, grey);
                }
                RGBQUAD got = At(image, x, r);
                // Up to 8 bits the index must equal the stored sample as well, even for
                // min-is-white. The inversion thus has to sit in the palette, with the pixel bits
                // left as they are in the file.
                if (!SameRgb(expected, got) || (c.bits <= 8 && image.GetPixelIndex(x, h - 1 - r) != s)) {
                    // Only the first three bad pixels of a case are printed. A single ADD_FAILURE
                    // already fails the test, and 4096 of them would bury the cause.
                    if (wrong++ < 3)
                        ADD_FAILURE() << "pixel " << x << "," << r << ": " << RgbText(got) << " index "
                                      << (int)image.GetPixelIndex(x, h - 1 - r) << ", expected " << RgbText(expected)
                                      << " index " << s;
                }
            }
        // Two-level greys must have pure black and white at fixed places, since the pixel
        // comparison alone would not look at an entry that no pixel uses. The 1-bit palette case
        // is left out because its colours come from the map.
        if (c.bits == 1 && c.photometric != PHOTOMETRIC_PALETTE) {
            RGBQUAD white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
            bool minIsWhite = c.photometric == PHOTOMETRIC_MINISWHITE;
            EXPECT_TRUE(SameRgb(minIsWhite ? white : black, image.GetPaletteColor(0)));
            EXPECT_TRUE(SameRgb(minIsWhite ? black : white, image.GetPaletteColor(1)));
        }
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, DecodesGreyWithAlphaIntoAnAlphaChannel)
{
    for (int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        Page p;
        p.width = 9;
        p.height = 4;
        p.bits = (uint16_t)bits;
        p.samples = 2;
        p.extra = EXTRASAMPLE_UNASSALPHA;
        // For 16 bits the value moves to the high byte, so both depths must decode to the same
        // bytes. Greys reach at most 8 * 25 + 3 = 203 and alphas go down to 250 - 160 - 3 = 87, so
        // nothing wraps.
        int shift = bits - 8;
        p.rows = PackRows(9, 4, bits, 2, [&](int x, int r, int s) { return (unsigned)(s ? 250 - x * 20 - r : x * 25 + r) << shift; });
        CRaster image;
        ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
        EXPECT_EQ(8, image.GetBpp());
        ASSERT_TRUE(image.HasAlpha());
        for (int r = 0; r < 4; r++)
            for (int x = 0; x < 9; x++) {
                EXPECT_TRUE(SameRgb(Rgb(x * 25 + r, x * 25 + r, x * 25 + r), At(image, x, r))) << x << "," << r;
                EXPECT_EQ(250 - x * 20 - r, AlphaAt(image, x, r)) << x << "," << r;
            }
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, DecodesTrueColourThroughLibtiffsRgbaReader)
{
    // Alpha from 255 down to 216. Strips of unassociated alpha are read as they are; in tiles,
    // libtiff's reader multiplies the colours by it and the codec divides again, within one step.
    auto colour = [](int x, int r, int s) { return (unsigned)(s == 0 ? x * 8 : s == 1 ? r * 8 : s == 2 ? 200 - x * 4 : 255 - x - r); };
    struct Case
    {
        const char* name;
        uint16_t samples, compression;
        bool ycbcr;
        int tolerance;
    } cases[] = {
        {"RGB", 3, COMPRESSION_NONE, false, 0},
        {"RGB, LZW with predictor", 3, COMPRESSION_LZW, false, 0},
        {"RGBA", 4, COMPRESSION_PACKBITS, false, 0},
        {"RGBA in tiles", 4, COMPRESSION_PACKBITS, false, 1},
        {"YCbCr JPEG", 3, COMPRESSION_JPEG, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.width = 24;
        p.height = 16;
        p.samples = c.samples;
        p.photometric = c.ycbcr ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB;
        p.compression = c.compression;
        p.ycbcrFromRgb = c.ycbcr;
        // JPEG with subsampled colour works in blocks of 16 rows, hence the single strip of 16.
        // The others use strips of 3, so that the 16 rows end in a strip with only one row.
        p.rowsPerStrip = c.ycbcr ? 16 : 3;
        // The case name switches tiles on, so the word must stay in it. WriteTiff then ignores
        // rowsPerStrip, and the second tile of the 24-pixel rows is half outside the image.
        if (strstr(c.name, "tiles"))
            p.tileWidth = p.tileLength = 16;
        if (c.samples == 4)
            p.extra = EXTRASAMPLE_UNASSALPHA;
        p.rows = PackRows(24, 16, 8, c.samples, colour);
        CRaster image;
        ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
        EXPECT_EQ(24, image.GetBpp());
        EXPECT_EQ(c.samples == 4, image.HasAlpha());
        int wrong = 0;
        for (int r = 0; r < 16; r++)
            for (int x = 0; x < 24; x++) {
                RGBQUAD got = At(image, x, r);
                // The tolerance applies to the colours only. Alpha has to match exactly in tiles
                // too, because multiplying the colours by it does not change it.
                bool ok = Near(got.rgbRed, colour(x, r, 0), c.tolerance) && Near(got.rgbGreen, colour(x, r, 1), c.tolerance) &&
                          Near(got.rgbBlue, colour(x, r, 2), c.tolerance) &&
                          (c.samples < 4 || AlphaAt(image, x, r) == colour(x, r, 3));
                if (!ok && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << r << ": " << RgbText(got);
            }
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, ConvertsCieLabWithoutALinearSegmentNearBlack)
{
    // L, a, b; a and b signed.
    const BYTE lab[][3] = {{255, 0, 0}, {128, 0, 0}, {0, 0, 0}, {135, 80, 67}};
    Page p;
    p.width = 4;
    p.height = 1;
    p.samples = 3;
    p.photometric = PHOTOMETRIC_CIELAB;
    p.rows = PackRows(4, 1, 8, 3, [&](int x, int, int s) { return lab[x][s]; });
    CRaster image;
    ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
    EXPECT_EQ(24, image.GetBpp());
    // L is stored as 0..255 for 0..100. With the cube formula alone, L = 0 still gives ((0 + 16) /
    // 116) cubed, about 0.26 percent of full light, which becomes 8 after the display curve. A
    // conversion with a linear segment near black would give 0, and the third pixel tells the two
    // apart.
    EXPECT_EQ("(255,254,254)", RgbText(At(image, 0, 0)));
    EXPECT_EQ("(119,119,119)", RgbText(At(image, 1, 0)));
    EXPECT_EQ("(8,8,8)", RgbText(At(image, 2, 0)));
    RGBQUAD red = At(image, 3, 0);    // a strong red: a and b well above 0
    EXPECT_GT(red.rgbRed, 200);
    EXPECT_LT(red.rgbGreen, 80);
    EXPECT_LT(red.rgbBlue, 80);
}

TEST_F(Tiff, CutsTheLastTileColumnAndRowToTheImage)
{
    // 40 x 20 in tiles of 16 x 16: the last column of tiles is half outside, so is the last row.
    Page p = GreyPage(40, 20, COMPRESSION_LZW);
    p.tileWidth = p.tileLength = 16;
    CRaster image;
    ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
    ASSERT_EQ(40u, image.GetWidth());
    ASSERT_EQ(20u, image.GetHeight());
    int wrong = 0;
    // Columns 32 to 39 and rows 16 to 19 come from the cut tiles. Pixel 32,16 must be 160 + 48 =
    // 208; a tile row taken with the wrong stride would put another value there.
    for (int r = 0; r < 20; r++)
        for (int x = 0; x < 40; x++)
            if (image.GetPixelIndex(x, 19 - r) != ((x * 5 + r * 3) & 255) && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << r;
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, TurnsPicturesUprightByTheirOrientation)
{
    // The picture, top row first: a b c / d e f. Each file stores it in its orientation's order.
    const char* picture[] = {"abc", "def"};
    // The last four orientations swap rows and columns: their files are 2 wide and 3 high, and
    // must still decode to 3 by 2.
    struct
    {
        uint16_t orientation;
        std::vector<const char*> stored;
    } cases[] = {
        {ORIENTATION_TOPLEFT, {"abc", "def"}},  {ORIENTATION_TOPRIGHT, {"cba", "fed"}},
        {ORIENTATION_BOTRIGHT, {"fed", "cba"}}, {ORIENTATION_BOTLEFT, {"def", "abc"}},
        {ORIENTATION_LEFTTOP, {"ad", "be", "cf"}},  {ORIENTATION_RIGHTTOP, {"cf", "be", "ad"}},
        {ORIENTATION_RIGHTBOT, {"fc", "eb", "da"}}, {ORIENTATION_LEFTBOT, {"da", "eb", "fc"}},
    };
    // Grey, grey with alpha (strip path), and RGBA (libtiff's RGBA reader).
    for (uint16_t samples : {1, 2, 4})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", samples " << samples);
            Page p;
            p.width = (uint32_t)strlen(c.stored[0]);
            p.height = (uint32_t)c.stored.size();
            p.orientation = c.orientation;
            p.samples = samples;
            p.photometric = samples == 4 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
            if (samples > 1)
                p.extra = EXTRASAMPLE_UNASSALPHA;
            // Sample s of a pixel is its letter + s, except for an opaque RGBA alpha.
            p.rows = PackRows(p.width, p.height, 8, samples,
                              [&](int x, int r, int s) { return s == 3 ? 255u : (unsigned)c.stored[r][x] + s; });
            CRaster image;
            ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
            ASSERT_EQ(3u, image.GetWidth());
            ASSERT_EQ(2u, image.GetHeight());
            for (int r = 0; r < 2; r++)
                for (int x = 0; x < 3; x++) {
                    // Red holds sample 0 in all three layouts, which is the letter itself. It is
                    // compared as a character, so a failure prints the letters that changed
                    // places.
                    EXPECT_EQ(picture[r][x], (char)At(image, x, r).rgbRed) << x << "," << r;
                    if (samples == 2) {
                        // The alpha is its pixel's letter plus 1, so an alpha channel that was not
                        // turned along with the colours fails here.
                        EXPECT_EQ(picture[r][x] + 1, AlphaAt(image, x, r)) << x << "," << r;
                    }
                }
        }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, SelectsPagesAndCountsThem)
{
    std::vector<Page> pages = {GreyPage(5, 3), GreyPage(6, 4, COMPRESSION_LZW), GreyPage(7, 5, COMPRESSION_PACKBITS)};
    // The third page gets a constant value, so its pixels as well as its size tell that the right
    // page was decoded.
    pages[2].rows.assign(pages[2].rows.size(), 77);
    Bytes file = WriteTiff(pages);
    for (long frame = 0; frame < 3; frame++) {
        CRaster image;
        // Frames count from 0 and the frame is chosen before decoding. The widths 5, 6 and 7
        // identify the pages, and the frame count must be 3 whichever page is read.
        image.info.nFrame = frame;
        ASSERT_TRUE(DecodeTiff(image, file)) << image.GetLastError();
        EXPECT_EQ((DWORD)(5 + frame), image.GetWidth());
        EXPECT_EQ(3, image.info.nFrameCount);
    }
    CRaster third;
    third.info.nFrame = 2;
    ASSERT_TRUE(DecodeTiff(third, file));
    EXPECT_EQ(77, third.GetPixelIndex(6, 0));

    CRaster missing;
    // Frame 3 is the first one past the end. The decode fails and makes no image, but the frame
    // count is still filled in, so a caller can find out which pages there are.
    missing.info.nFrame = 3;
    EXPECT_FALSE(DecodeTiff(missing, file));
    EXPECT_STREQ("Error: page not present in TIFF file", missing.GetLastError());
    EXPECT_EQ(3, missing.info.nFrameCount);
    EXPECT_FALSE(missing.IsValid());

    // An unknown type finds the TIFF decoder by probing.
    CRaster probed;
    ASSERT_TRUE(DecodeTiff(probed, file, ImageTypeUnknown)) << probed.GetLastError();
    EXPECT_EQ((DWORD)ImageTypeTif, probed.info.dwImageType);
}

TEST_F(Tiff, HeaderOnlyDecodeSucceedsForTiffFilesOnly)
{
    Bytes tiff = WriteTiff({GreyPage(30, 20, COMPRESSION_LZW)});
    CRaster image;
    // With -1 the decoder stops after the header: it returns true and sets the size and
    // compression, but creates no pixels, so IsValid() stays false. The text in GetLastError() is
    // a note here and not a failure.
    image.info.nEscape = -1;
    EXPECT_TRUE(DecodeTiff(image, tiff));
    EXPECT_EQ(30u, image.GetWidth());
    EXPECT_EQ(20u, image.GetHeight());
    EXPECT_FALSE(image.IsValid());
    EXPECT_STREQ("output dimensions returned", image.GetLastError());
    EXPECT_EQ((DWORD)COMPRESSION_LZW, image.info.dwCodecOption);

    // Other data is no TIFF file even when only the size is asked for, and says so quietly.
    Bytes notTiff = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // The byte order mark is right but the version is 41 where a TIFF file has 42. The third input
    // of the loop, 3 bytes long, is shorter than the header.
    Bytes badVersion = {'I', 'I', 41, 0, 8, 0, 0, 0};
    for (const Bytes& other : {notTiff, badVersion, Bytes(tiff.begin(), tiff.begin() + 3)}) {
        CRaster size;
        size.info.nEscape = -1;
        EXPECT_FALSE(DecodeTiff(size, other));
        EXPECT_STREQ("Error encountered while opening TIFF file", size.GetLastError());
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, StopsWhenCancelled)
{
    CRaster image;
    // A positive nEscape asks the decoder to stop; set before the call, it must end the decode
    // with the message below.
    image.info.nEscape = 1;
    EXPECT_FALSE(DecodeTiff(image, WriteTiff({GreyPage(8, 8)})));
    EXPECT_STREQ("Cancelled", image.GetLastError());
}

TEST_F(Tiff, ReadsResolutionAndPosition)
{
    struct
    {
        float resolution;
        uint16_t unit;
        // 118 dots per centimetre are 299.72 per inch and must be reported as 300, while 72.9 per
        // inch comes out as 72. Without a unit the number is passed on as it stands.
        long dpi;
    } cases[] = {{118, RESUNIT_CENTIMETER, 300}, {72.9f, RESUNIT_INCH, 72}, {150, RESUNIT_NONE, 150}};
    for (const auto& c : cases) {
        Page p = GreyPage(4, 4);
        p.xResolution = c.resolution;
        p.unit = c.unit;
        // The position is cut to a whole number and not rounded: 3.7 gives 3.
        p.xPosition = 3.7f;
        CRaster image;
        ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
        EXPECT_EQ(c.dpi, image.info.nXDpi) << c.resolution;
        EXPECT_EQ(c.dpi, image.info.nYDpi) << c.resolution;
        EXPECT_EQ(3, image.info.nFrameLeft);
    }
}

TEST_F(Tiff, RefusesDamagedFilesCleanly)
{
    Page rgb;
    rgb.width = 16;
    rgb.height = 16;
    rgb.samples = 3;
    rgb.photometric = PHOTOMETRIC_RGB;
    rgb.compression = COMPRESSION_LZW;
    rgb.rows = PackRows(16, 16, 8, 3, [](int x, int r, int s) { return (unsigned)(x * 16 + r + s * 40) & 255; });
    Page tiled = GreyPage(32, 32, COMPRESSION_LZW);
    tiled.tileWidth = tiled.tileLength = 16;
    // Compressed data follows the 8-byte header; garbage there breaks the LZW stream.
    auto garbled = [](Bytes b) {
        // The header and the directory behind the pixel data are to stay intact, so libtiff still
        // opens the file and the error arises only when the pixels are unpacked.
        for (size_t i = 8; i < 40 && i < b.size(); i++)
            b[i] = 0xFF;
        return b;
    };
    // The expected text tells where the decode gave up: while opening the file, or later while
    // reading strips or tiles.
    struct
    {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"grey strips", garbled(WriteTiff({GreyPage(32, 32, COMPRESSION_LZW)})), "Corrupted TIFF file!"},
        {"tiles", garbled(WriteTiff({tiled})), "Corrupted tiled TIFF file!"},
        {"RGB", garbled(WriteTiff({rgb})), "Corrupted TIFF file!"},
        {"cut after the header", Bytes({'I', 'I', 42, 0, 8, 0, 0, 0}), "Error encountered while opening TIFF file"},
        {"directory offset beyond the end", Bytes({'M', 'M', 0, 42, 0x7F, 0, 0, 0}), "Error encountered while opening TIFF file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the records are emptied for each case; the count
        // of one box below depends on it.
        host::ClearMessageBoxRecords();
        CRaster image;
        EXPECT_FALSE(DecodeTiff(image, c.file));
        EXPECT_STREQ(c.error, image.GetLastError());
        // libtiff said why, once, in a box; a damaged file reports a series of errors.
        std::vector<host::MessageBoxRecord> boxes = host::MessageBoxRecords();
        // This has to be an ASSERT, because back() below must not be called on an empty list.
        ASSERT_EQ(1u, boxes.size()) << Boxes();
        EXPECT_NE(std::string::npos, boxes.back().caption.find(" Error")) << Boxes();
        EXPECT_EQ((UINT)MB_ICONEXCLAMATION, boxes.back().uType);
    }

    // Files cut anywhere are refused or decoded, never read beyond, and show a box at most
    // when they are refused.
    for (const Bytes& whole : {WriteTiff({GreyPage(20, 20, COMPRESSION_PACKBITS), GreyPage(8, 8)}), WriteTiff({tiled})})
        for (size_t length = 0; length < whole.size(); length += 7) {
            // Cleared for each length, since the limit below holds for one decode at a time.
            host::ClearMessageBoxRecords();
            CRaster image;
            bool decoded = DecodeTiff(image, Bytes(whole.begin(), whole.begin() + length));
            // A decoded file allows no box and a refused one allows none or one. Lengths start at
            // 0, the empty file, and rise by 7, so the cuts fall in the header, the pixel data and
            // the directories.
            EXPECT_GE(decoded ? 0u : 1u, host::MessageBoxRecords().size()) << length << Boxes();
        }

    // A header of 32800 x 65527 pixels over a few hundred bytes: refused once the first strip
    // cannot be read, before the picture is made.
    Bytes huge = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Each row gives a tag, its type and its value; the loop below adds a count of 1. The tags
    // must stay in rising order, as the format demands. The strip is said to start at byte 400000,
    // far beyond the 394 bytes of the file.
    const unsigned tags[][3] = {{256, 4, 32800}, {257, 4, 65527}, {258, 3, 1}, {259, 3, 1}, {262, 3, 0},
                                {273, 4, 400000}, {278, 4, 65527}, {279, 4, 268435456}};
    // The number of directory entries, which must match the rows of the table.
    Put16(huge, 8);
    for (const auto& t : tags) {
        Put16(huge, t[0]);
        Put16(huge, t[1]);
        Put32(huge, 1);
        // Put32 serves the 16-bit values too: in a little-endian file their two bytes come first
        // in the four-byte field, and the rest is padding.
        Put32(huge, t[2]);
    }
    // The offset of the next directory; 0 ends the chain.
    Put32(huge, 0);
    huge.resize(394, 0);
    host::ClearMessageBoxRecords();
    CRaster image;
    EXPECT_FALSE(DecodeTiff(image, huge));
    EXPECT_STREQ("Corrupted TIFF file!", image.GetLastError());
    // No bitmap may exist after the failure: 32800 x 65527 pixels at one bit would take about 268
    // million bytes.
    EXPECT_EQ(nullptr, image.pDib);
    EXPECT_EQ(1u, host::MessageBoxRecords().size()) << Boxes();
}

// ---- libtiff's messages ----------------------------------------------------------------------

void Report(void (*handler)(const char*, const char*, va_list), const char* module, const char* format, ...)
{
    // libtiff calls its handlers with a va_list, which only a variadic function can build. This
    // one lets the tests call the codec's handlers in the same way as the library does.
    va_list arguments;
    va_start(arguments, format);
    handler(module, format, arguments);
    va_end(arguments);
}

TEST_F(Tiff, RecordsWarningsAndShowsErrorsInBoundedMessageBoxes)
{
    // SetUp empties the box records only, so the debug records need their own call.
    host::ClearDebugRecords();
    // The null module and the mixed argument types check that a warning can come without a source
    // and that the arguments are formatted in their right widths. Warnings go to the debug output
    // and must not show a box.
    Report(TiffWarningHandler, nullptr, "%s: page %d of %llu", "scan.tif", 3, (unsigned long long)7);
    EXPECT_TRUE(host::MessageBoxRecords().empty()) << Boxes();
    bool recorded = false;
    for (const host::DebugRecord& r : host::DebugRecords())
        recorded |= r.text.find("TIFFLIB Warning: scan.tif: page 3 of 7") != std::string::npos;
    EXPECT_TRUE(recorded);

    std::string huge(5000, 'x');
    Report(TiffErrorHandler, "TIFFReadDirectory", "Bad value %s", huge.c_str());
    std::vector<host::MessageBoxRecord> boxes = host::MessageBoxRecords();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("TIFFReadDirectory Error", boxes[0].caption);
    EXPECT_EQ((UINT)MB_ICONEXCLAMATION, boxes[0].uType);
    // Cut to the block sized from the names and the format, not written beyond it.
    EXPECT_EQ(0u, boxes[0].text.find("Bad value xxx"));
    // The text would be over 5000 characters if it were written out in full.
    EXPECT_LT(boxes[0].text.size(), 200u);

    // Inside a decode or encode the errors wait: the first is shown once if the work fails.
    host::ClearMessageBoxRecords();
    {
        // While a scope object lives, errors are held back. Failed() shows the first of them, and
        // calling it again must not show it a second time.
        TiffMessageScope scope;
        Report(TiffErrorHandler, "first", "one");
        Report(TiffErrorHandler, "second", "two");
        EXPECT_TRUE(host::MessageBoxRecords().empty());
        scope.Failed();
        scope.Failed();
    }
    boxes = host::MessageBoxRecords();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("first Error", boxes[0].caption);
    EXPECT_EQ("one", boxes[0].text);
    host::ClearMessageBoxRecords();
    {
        // A scope that ends without Failed() drops what it held: the work succeeded, so the user
        // is not bothered.
        TiffMessageScope scope;
        Report(TiffErrorHandler, "kept", "quiet");
    }
    EXPECT_TRUE(host::MessageBoxRecords().empty());
}

// ---- encoding --------------------------------------------------------------------------------

Bytes EncodeTiff(CRaster& image)
{
    // The image is not const because encoding may rearrange it, as it does with 1-bit images whose
    // darker colour comes first. Tests that compare afterwards keep a copy made before this call.
    Bytes out = EncodeBytes(image, ImageTypeTif);
    EXPECT_FALSE(out.empty()) << image.GetLastError();
    return out;
}

// Here y counts from the bottom, as in the raster. For palette images the number of colours must
// not exceed what the depth holds, since it bounds the indices; for 24 bits it is ignored.
void FillPattern(CRaster& image, int colours)
{
    for (DWORD y = 0; y < image.GetHeight(); y++)
        for (DWORD x = 0; x < image.GetWidth(); x++) {
            if (image.GetBpp() <= 8)
                image.SetPixelIndex(x, y, (BYTE)((x * 3 + y * 7) % colours));
            else
                image.SetPixelColor(x, y, Rgb((BYTE)(x * 9), (BYTE)(y * 9), (BYTE)(x * 4 + y * 4)));
        }
}

TEST_F(Tiff, ChoosesLayoutAndCompressionFromTheImage)
{
    struct Case
    {
        const char* name;
        DWORD bpp;
        int palette;    // 0 grey ramp, 1 colours, 2 the dark entries i, i, i
        uint16_t photometric, compression, samples, bits;
    } cases[] = {
        {"8-bit grey", 8, 0, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 1, 8},
        {"8-bit colour", 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS, 1, 8},
        {"4-bit colour", 4, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 1, 4},
        {"4-bit grey ramp", 4, 0, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 1, 4},
        {"4-bit dark greys", 4, 2, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 1, 4},
        {"24-bit", 24, 0, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t w = 37, h = 29;
        CRaster image(w, h, c.bpp);
        int colours = 1 << (c.bpp > 8 ? 8 : c.bpp);
        for (int i = 0; i < colours && c.bpp <= 8; i++) {
            // A 4-bit grey ramp is i * 17, the greys that a file without a map implies. The dark
            // entries i, i, i are grey as well but not that ramp: written without a map, entry 5
            // would read back as 85, so the encoder must choose a palette file.
            BYTE g = (BYTE)(c.palette == 2 ? i : i * 255 / (colours - 1));
            image.SetPaletteColor((BYTE)i, c.palette == 1 ? MapColour(i) : Rgb(g, g, g));
        }
        FillPattern(image, colours);
        // Two different values, so that swapped axes would be noticed.
        image.SetXResolution(200);
        image.SetYResolution(100);
        // The reference is copied before encoding, which may change the image it is given.
        CRaster original(image);
        Bytes file = EncodeTiff(image);

        TiffReader tiff(file);
        ASSERT_TRUE(tiff.t);
        EXPECT_EQ(c.photometric, tiff.Get16(TIFFTAG_PHOTOMETRIC));
        EXPECT_EQ(c.compression, tiff.Get16(TIFFTAG_COMPRESSION));
        EXPECT_EQ(c.samples, tiff.Get16(TIFFTAG_SAMPLESPERPIXEL));
        EXPECT_EQ(c.bits, tiff.Get16(TIFFTAG_BITSPERSAMPLE));
        EXPECT_EQ(0u, tiff.Get32(TIFFTAG_SUBFILETYPE));
        EXPECT_EQ(RESUNIT_INCH, tiff.Get16(TIFFTAG_RESOLUTIONUNIT));
        float xres = 0, yres = 0;
        TIFFGetField(tiff.t, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tiff.t, TIFFTAG_YRESOLUTION, &yres);
        EXPECT_EQ(200.0f, xres);
        EXPECT_EQ(100.0f, yres);
        // JPEG codes blocks of 8 rows, so a strip boundary must not fall inside a block.
        if (c.compression == COMPRESSION_JPEG) {
            EXPECT_EQ(0u, tiff.Get32(TIFFTAG_ROWSPERSTRIP) % 8);
        }
        if (c.photometric == PHOTOMETRIC_PALETTE) {
            uint16_t *r, *g, *b;
            // The three pointers lead into libtiff's own memory and are good only while the reader
            // is open on this directory.
            ASSERT_TRUE(TIFFGetField(tiff.t, TIFFTAG_COLORMAP, &r, &g, &b));
            for (int i = 0; i < colours; i++) {
                RGBQUAD e = original.GetPaletteColor((BYTE)i);
                EXPECT_TRUE(r[i] == e.rgbRed * 257 && g[i] == e.rgbGreen * 257 && b[i] == e.rgbBlue * 257) << i;
            }
        }
        // libtiff sees the picture; the codec reads back what it wrote.
        std::vector<uint32_t> rgba = tiff.Rgba();
        // JPEG does not return the exact colours, so the 24-bit case gets a margin; the others
        // must match to the last bit, through libtiff and through the codec.
        int tolerance = c.compression == COMPRESSION_JPEG ? 12 : 0;
        CRaster decoded;
        ASSERT_TRUE(DecodeTiff(decoded, file)) << decoded.GetLastError();
        EXPECT_EQ(c.bpp, decoded.GetBpp());
        int wrong = 0;
        for (uint32_t r = 0; r < h; r++)
            for (uint32_t x = 0; x < w; x++) {
                RGBQUAD e = At(original, x, r), d = At(decoded, x, r);
                uint32_t p = rgba[r * w + x];
                bool ok = Near(TIFFGetR(p), e.rgbRed, tolerance) && Near(TIFFGetG(p), e.rgbGreen, tolerance) &&
                          Near(TIFFGetB(p), e.rgbBlue, tolerance) && Near(d.rgbRed, e.rgbRed, tolerance) &&
                          Near(d.rgbGreen, e.rgbGreen, tolerance) && Near(d.rgbBlue, e.rgbBlue, tolerance);
                if (!ok && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << r << ": " << RgbText(e) << " read " << RgbText(d);
            }
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, WritesOneBitImagesMinIsWhiteOrWithTheirPalette)
{
    // Two colours other than black and white go into a palette file and come back.
    CRaster coloured(21, 9, 1);
    coloured.SetPaletteColor(0, Rgb(255, 0, 0));
    coloured.SetPaletteColor(1, Rgb(0, 0, 255));
    FillPattern(coloured, 2);
    Bytes paletteFile = EncodeTiff(coloured);
    {
        TiffReader tiff(paletteFile);
        ASSERT_TRUE(tiff.t);
        EXPECT_EQ(PHOTOMETRIC_PALETTE, tiff.Get16(TIFFTAG_PHOTOMETRIC));
        EXPECT_EQ(1, tiff.Get16(TIFFTAG_BITSPERSAMPLE));
        std::vector<uint32_t> rgba = tiff.Rgba();
        for (int r = 0; r < 9; r++)
            for (int x = 0; x < 21; x++) {
                RGBQUAD want = coloured.GetPixelColor(x, 8 - r);
                // Both palette colours have green at 0, so red and blue are enough to tell them
                // apart.
                ASSERT_EQ(want.rgbRed, TIFFGetR(rgba[r * 21 + x])) << x << "," << r;
                ASSERT_EQ(want.rgbBlue, TIFFGetB(rgba[r * 21 + x])) << x << "," << r;
            }
        CRaster back;
        // A 1-bit palette file decodes to an 8-bit image, so colours are compared here and not the
        // layout of the bits.
        ASSERT_TRUE(DecodeTiff(back, paletteFile));
        for (int y = 0; y < 9; y++)
            for (int x = 0; x < 21; x++)
                ASSERT_TRUE(SameRgb(coloured.GetPixelColor(x, y), back.GetPixelColor(x, y))) << x << "," << y;
    }

    struct
    {
        RGBQUAD first, second;
        bool swapped;
    } cases[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255), true},     // the darker entry first: turned around
        {Rgb(255, 255, 255), Rgb(0, 0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RgbText(c.first));
        CRaster image(21, 9, 1);
        image.SetPaletteColor(0, c.first);
        image.SetPaletteColor(1, c.second);
        FillPattern(image, 2);
        // Taken before encoding, because the swap happens in the image itself and the old indices
        // are needed for the comparison.
        CRaster original(image);
        Bytes file = EncodeTiff(image);

        // The picture stays; with a swap the palette and the bits are turned around.
        EXPECT_TRUE(SameRgb(c.swapped ? c.second : c.first, image.GetPaletteColor(0)));
        for (int y = 0; y < 9; y++)
            for (int x = 0; x < 21; x++)
                ASSERT_EQ(original.GetPixelIndex(x, y) ^ (c.swapped ? 1 : 0), image.GetPixelIndex(x, y));

        TiffReader tiff(file);
        ASSERT_TRUE(tiff.t);
        EXPECT_EQ(PHOTOMETRIC_MINISWHITE, tiff.Get16(TIFFTAG_PHOTOMETRIC));
        EXPECT_EQ(COMPRESSION_CCITTFAX4, tiff.Get16(TIFFTAG_COMPRESSION));
        std::vector<uint32_t> rgba = tiff.Rgba();
        for (int r = 0; r < 9; r++)
            for (int x = 0; x < 21; x++) {
                // After encoding, index 0 is white in both cases, either from the start or through
                // the swap. That is what min-is-white means, so libtiff must show these pixels
                // light.
                bool light = image.GetPixelIndex(x, 8 - r) == 0;
                ASSERT_EQ(light ? 255u : 0u, TIFFGetR(rgba[r * 21 + x])) << x << "," << r;
            }
    }
}

TEST_F(Tiff, WritesAlphaAsAnExtraSample)
{
    for (DWORD bpp : {8u, 24u}) {
        SCOPED_TRACE(bpp);
        CRaster image(11, 7, bpp);
        if (bpp == 8)
            image.SetGrayPalette();
        FillPattern(image, 256);
        image.CreateAlpha();
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 11; x++)
                image.SetPixelAlpha(x, y, (BYTE)(128 + x * 12 + y));
        image.info.dwCodecOption = COMPRESSION_LZW;    // lossless, so the alpha compares exactly
        Bytes file = EncodeTiff(image);

        TiffReader tiff(file);
        ASSERT_TRUE(tiff.t);
        EXPECT_EQ(bpp == 8 ? 2 : 4, tiff.Get16(TIFFTAG_SAMPLESPERPIXEL));
        EXPECT_EQ(8, tiff.Get16(TIFFTAG_BITSPERSAMPLE));
        uint16_t count = 0, *kinds = nullptr;
        ASSERT_TRUE(TIFFGetField(tiff.t, TIFFTAG_EXTRASAMPLES, &count, &kinds));
        EXPECT_EQ(EXTRASAMPLE_UNASSALPHA, kinds[0]);
        // Scanline gives the samples as stored: grey and alpha in pairs, or red, green, blue and
        // alpha in fours. This pins the order in the file, which a round trip through the codec
        // alone could not do.
        Bytes top = tiff.Scanline(0);
        for (int x = 0; x < 11; x++) {
            RGBQUAD c = At(image, x, 0);
            bool same = bpp == 8 ? top[2 * x] == c.rgbRed && top[2 * x + 1] == AlphaAt(image, x, 0)
                                 : top[4 * x] == c.rgbRed && top[4 * x + 1] == c.rgbGreen && top[4 * x + 2] == c.rgbBlue &&
                                       top[4 * x + 3] == AlphaAt(image, x, 0);
            EXPECT_TRUE(same) << x;
        }

        CRaster decoded;
        ASSERT_TRUE(DecodeTiff(decoded, file)) << decoded.GetLastError();
        ASSERT_TRUE(decoded.HasAlpha());
        for (int y = 0; y < 7; y++)
            for (int x = 0; x < 11; x++) {
                RGBQUAD e = image.GetPixelColor(x, y), d = decoded.GetPixelColor(x, y);
                ASSERT_TRUE(SameRgb(e, d)) << x << "," << y << RgbText(e) << RgbText(d);
                ASSERT_EQ(image.GetPixelAlpha(x, y), decoded.GetPixelAlpha(x, y)) << x << "," << y;
            }
    }

    // Without a compression of its own, true colour with alpha goes to JPEG with four samples.
    CRaster image(16, 16, 24);
    FillPattern(image, 256);
    image.CreateAlpha();
    // One constant alpha is easy for JPEG to keep, so a tolerance of 3 is enough where the varying
    // colours need 12.
    image.FillAlpha(200);
    Bytes file = EncodeTiff(image);
    TiffReader tiff(file);
    ASSERT_TRUE(tiff.t);
    EXPECT_EQ(COMPRESSION_JPEG, tiff.Get16(TIFFTAG_COMPRESSION));
    EXPECT_EQ(4, tiff.Get16(TIFFTAG_SAMPLESPERPIXEL));
    CRaster decoded;
    ASSERT_TRUE(DecodeTiff(decoded, file)) << decoded.GetLastError();
    ASSERT_TRUE(decoded.HasAlpha());
    EXPECT_TRUE(Near(200, decoded.GetPixelAlpha(5, 5), 3));
    RGBQUAD e = image.GetPixelColor(5, 5, false), d = decoded.GetPixelColor(5, 5, false);
    EXPECT_TRUE(Near(e.rgbRed, d.rgbRed, 12) && Near(e.rgbGreen, d.rgbGreen, 12) && Near(e.rgbBlue, d.rgbBlue, 12))
        << RgbText(e) << RgbText(d);
    EXPECT_EQ("", Boxes());
}

// Every kind of picture the encoder writes, saved with each lossless compression, read back and
// saved again unchanged: the same colours and alpha every time, even where the alpha is 0 or 1.
// (True colour without a compression of its own is written as JPEG: lossy, as a JPEG file is.)
TEST_F(Tiff, LosslessFilesGiveBackThePixelsSaved)
{
    enum Palette { None, BlackWhite, GreyRamp, Colours };
    const struct
    {
        const char* name;
        DWORD bpp;
        Palette palette;
        bool alpha;
    } kinds[] = {
        {"black and white", 1, BlackWhite, false}, {"two colours", 1, Colours, false},
        {"16 greys", 4, GreyRamp, false},          {"16 colours", 4, Colours, false},
        {"256 greys", 8, GreyRamp, false},         {"256 colours", 8, Colours, false},
        {"greys with alpha", 8, GreyRamp, true},   {"true colour", 24, None, false},
        {"true colour with alpha", 24, None, true},
    };
    for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS, COMPRESSION_ADOBE_DEFLATE}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + ", compression " + std::to_string(compression));
            CRaster image(37, 23, k.bpp);
            // Zero marks true colour, which skips the palette loop below and makes FillPattern
            // receive 256.
            const DWORD colours = k.bpp <= 8 ? 1u << k.bpp : 0;
            if (k.palette == GreyRamp)
                image.SetGrayPalette();
            for (DWORD i = 0; k.palette == Colours && i < colours; i++)
                image.SetPaletteColor((BYTE)i, MapColour(i + 3));
            if (k.palette == BlackWhite)
                image.SetPaletteColor(1, Rgb(255, 255, 255));
            FillPattern(image, colours ? (int)colours : 256);
            if (k.alpha) {
                image.CreateAlpha();
                for (long y = 0; y < 23; y++)
                    for (long x = 0; x < 37; x++)
                        image.SetPixelAlpha(x, y, (BYTE)(x * 7 + y * 11));
            }
            image.info.dwCodecOption = compression;
            // The copy is encoded and the original stays the reference, since encoding can turn a
            // 1-bit palette and its bits around.
            CRaster saved(image);
            CRaster back, again;
            ASSERT_TRUE(DecodeTiff(back, EncodeTiff(saved))) << back.GetLastError();
            ASSERT_EQ(compression, back.info.dwCodecOption);
            // The second file is made from the decoded image, which carries the compression in
            // dwCodecOption. Both results are compared with the original and not with each other,
            // so a loss in the first round cannot hide in the second.
            ASSERT_TRUE(DecodeTiff(again, EncodeTiff(back))) << again.GetLastError();
            for (const CRaster* read : {&back, &again}) {
                ASSERT_EQ(k.alpha, read->HasAlpha());
                int wrong = 0;
                for (long y = 0; y < 23; y++)
                    for (long x = 0; x < 37; x++) {
                        RGBQUAD e = image.GetPixelColor(x, y, false), d = read->GetPixelColor(x, y, false);
                        bool same = SameRgb(e, d) && (!k.alpha || image.GetPixelAlpha(x, y) == read->GetPixelAlpha(x, y));
                        if (!same && wrong++ < 3)
                            ADD_FAILURE() << (read == &back ? "read back " : "saved again ") << x << "," << y << ": "
                                          << RgbText(e) << " alpha " << (int)image.GetPixelAlpha(x, y) << " saved, "
                                          << RgbText(d) << " alpha " << (int)read->GetPixelAlpha(x, y) << " read";
                    }
            }
        }
    }
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, KeepsTheDecodedCompressionAndLeavesThePixelsAlone)
{
    Page p;
    p.width = 33;
    p.height = 10;
    p.photometric = PHOTOMETRIC_PALETTE;
    p.compression = COMPRESSION_LZW;
    p.map = ColourMap(8, 257);
    p.rows = PackRows(33, 10, 8, 1, [](int x, int r, int) { return (unsigned)(x * x + r * 13) & 255; });
    CRaster image;
    ASSERT_TRUE(DecodeTiff(image, WriteTiff({p}))) << image.GetLastError();
    EXPECT_EQ((DWORD)COMPRESSION_LZW, image.info.dwCodecOption);
    // A copy of the pixels before encoding, for the byte-by-byte comparison below.
    CRaster before(image);
    Bytes file = EncodeTiff(image);
    // The predictor differences its rows; the image's own rows must not be the ones it works in.
    EXPECT_EQ(0, memcmp(before.info.pBits, image.info.pBits, image.header.biSizeImage));

    TiffReader tiff(file);
    ASSERT_TRUE(tiff.t);
    EXPECT_EQ(COMPRESSION_LZW, tiff.Get16(TIFFTAG_COMPRESSION));
    EXPECT_EQ(PREDICTOR_HORIZONTAL, tiff.Get16(TIFFTAG_PREDICTOR));
    for (uint32_t r = 0; r < 10; r++) {
        Bytes line = tiff.Scanline(r);
        // WriteTiff({p}) worked on a copy of the page made for the list, so p.rows still holds the
        // plain indices. The 33 bytes are one row of 8-bit pixels without padding.
        EXPECT_EQ(0, memcmp(line.data(), &p.rows[r * 33], 33)) << r;
    }
}

// Pages as libtiff reads them: size, NewSubfileType, PageNumber and PageName of each.
std::vector<std::string> PagesOf(const Bytes& file)
{
    std::vector<std::string> pages;
    TiffReader tiff(file);
    if (!tiff.t)
        return pages;
    // TIFFOpen has already read the first directory, so the page is recorded before moving on.
    // TIFFReadDirectory returns 0 after the last one.
    do {
        // These start afresh for every page, so one without the tags shows as 0/0 and a dash and
        // not with its predecessor's values.
        uint16_t number = 0, count = 0;
        char* name = nullptr;
        TIFFGetField(tiff.t, TIFFTAG_PAGENUMBER, &number, &count);
        TIFFGetField(tiff.t, TIFFTAG_PAGENAME, &name);
        pages.push_back(std::to_string(tiff.Get32(TIFFTAG_IMAGEWIDTH)) + "x" + std::to_string(tiff.Get32(TIFFTAG_IMAGELENGTH)) +
                        " type " + std::to_string(tiff.Get32(TIFFTAG_SUBFILETYPE)) + " page " + std::to_string(number) +
                        "/" + std::to_string(count) + " " + (name ? name : "-"));
    } while (TIFFReadDirectory(tiff.t));
    return pages;
}

TEST_F(Tiff, WritesImagesAsPages)
{
    CRaster one(10, 4, 1), grey(11, 5, 8), colour(12, 6, 24);
    one.SetPaletteColor(1, Rgb(255, 255, 255));
    grey.SetGrayPalette();
    for (CRaster* image : {&one, &grey, &colour})
        FillPattern(*image, image->GetBpp() == 1 ? 2 : 256);
    // The second number is the count of pages written so far and not the total, hence 1/1, 2/2 and
    // 3/3. Type 2 marks a page of a multi-page document.
    const std::vector<std::string> three = {"10x4 type 2 page 1/1 Page 1", "11x5 type 2 page 2/2 Page 2",
                                            "12x6 type 2 page 3/3 Page 3"};

    CRaster* list[] = {&one, &grey, &colour};
    // The caller holds no picture; it only lends the method and receives the error text. The pages
    // come from the list.
    CRaster caller;
    ImageMemoryFile file;
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(caller.EncodePages(&file, list, 3, ImageTypeTif)) << caller.GetLastError();
    Bytes written = Contents(file);
    EXPECT_EQ(three, PagesOf(written));
    for (long frame = 0; frame < 3; frame++) {
        CRaster page;
        page.info.nFrame = frame;
        ASSERT_TRUE(DecodeTiff(page, written)) << page.GetLastError();
        EXPECT_EQ(list[frame]->GetBpp(), page.GetBpp());
        EXPECT_EQ(3, page.info.nFrameCount);
    }

    // The append form on one codec object: open until a call without append.
    ImageMemoryFile appended;
    ASSERT_TRUE(appended.Open());
    CRasterTIF writer;
    for (CRaster* image : list) {
        // Ghost selects the picture that the next Encode writes, so one codec object can put
        // several images into the same file.
        writer.Ghost(image);
        // Append is true for the first two images and false for the last, which closes the file.
        // Leaving out that last call would keep the file open in pTiff.
        ASSERT_TRUE(writer.Encode(&appended, image != &colour)) << writer.GetLastError();
    }
    // The closing call must reset the handle and the page count, so that the codec can start on
    // another file.
    EXPECT_EQ(nullptr, writer.pTiff);
    EXPECT_EQ(0, writer.nPages);
    EXPECT_EQ(three, PagesOf(Contents(appended)));

    // A stream that already holds a TIFF file gets the new page after its own.
    ImageMemoryFile existing;
    ASSERT_TRUE(existing.Open());
    CRasterTIF first, second;
    first.Ghost(&grey);
    ASSERT_TRUE(first.Encode(&existing));
    // Back to the start, where the second codec has to find the header of the existing file.
    existing.Seek(0, 0);
    second.Ghost(&one);
    ASSERT_TRUE(second.Encode(&existing)) << second.GetLastError();
    // Images encoded singly carry no page tags, hence type 0, 0/0 and no name, even though the
    // file ends up with two directories.
    EXPECT_EQ(std::vector<std::string>({"11x5 type 0 page 0/0 -", "10x4 type 0 page 0/0 -"}), PagesOf(Contents(existing)));
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, SavesAndLoadsThroughFiles)
{
    CRaster grey(13, 9, 8), colour(9, 13, 24);
    grey.SetGrayPalette();
    FillPattern(grey, 256);
    FillPattern(colour, 256);
    // LZW is lossless, so the colour comparison at the end can be exact; true colour would
    // otherwise go to JPEG.
    colour.info.dwCodecOption = COMPRESSION_LZW;
    TempFile single(Bytes(), "tiff");
    ASSERT_TRUE(grey.Save(single.path.c_str(), ImageTypeTif)) << grey.GetLastError();
    CRaster loaded;
    ASSERT_TRUE(loaded.Load(single.path.c_str())) << loaded.GetLastError();
    EXPECT_EQ((DWORD)ImageTypeTif, loaded.info.dwImageType);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 13; x++)
            ASSERT_EQ(grey.GetPixelIndex(x, y), loaded.GetPixelIndex(x, y)) << x << "," << y;

    // libtiff reads the directories back to link the next page: the stream is open for both.
    TempFile pages(Bytes(), "tiff");
    FILE* stream = fopen(pages.path.c_str(), "w+b");
    ASSERT_TRUE(stream);
    CRaster* list[] = {&grey, &colour};
    EXPECT_TRUE(grey.EncodePages(stream, list, 2, ImageTypeTif)) << grey.GetLastError() << Boxes();
    // The stream belongs to the test. Closing it writes out what is still buffered, before the
    // file is read by its path.
    fclose(stream);
    EXPECT_EQ(std::vector<std::string>({"13x9 type 2 page 1/1 Page 1", "9x13 type 2 page 2/2 Page 2"}),
              PagesOf(ReadBytes(pages.path)));
    CRaster second;
    second.info.nFrame = 1;
    ASSERT_TRUE(second.Load(pages.path.c_str(), ImageTypeTif)) << second.GetLastError();
    EXPECT_TRUE(SameRgb(colour.GetPixelColor(4, 7), second.GetPixelColor(4, 7)));
    EXPECT_EQ("", Boxes());
}

TEST_F(Tiff, RefusesBadPageLists)
{
    CRaster a(6, 6, 8), b(7, 7, 8);
    a.SetGrayPalette();
    b.SetGrayPalette();
    // The null comes third, so two good pages are written before the failure and the one after it
    // is not reached.
    CRaster* withNull[] = {&a, &b, nullptr, &a};
    CRaster caller;
    ImageMemoryFile file;
    ASSERT_TRUE(file.Open());
    EXPECT_FALSE(caller.EncodePages(&file, withNull, 4, ImageTypeTif));
    EXPECT_STREQ("Bad image pointer", caller.GetLastError());
    // The pages before the bad entry stay in the file.
    EXPECT_EQ(std::vector<std::string>({"6x6 type 2 page 1/1 Page 1", "7x7 type 2 page 2/2 Page 2"}), PagesOf(Contents(file)));

    EXPECT_FALSE(caller.EncodePages(&file, withNull, 0, ImageTypeTif));
    EXPECT_STREQ("multipage TIFF, no images!", caller.GetLastError());
    EXPECT_FALSE(caller.EncodePages(&file, nullptr, 2, ImageTypeTif));
    EXPECT_STREQ("multipage TIFF, no images!", caller.GetLastError());
    // The cast picks the ImageFile overload, because EncodePages also takes a FILE* and a bare
    // nullptr would fit both.
    EXPECT_FALSE(caller.EncodePages((ImageFile*)nullptr, withNull, 2, ImageTypeTif));
    EXPECT_STREQ("invalid file pointer", caller.GetLastError());
}

TEST_F(Tiff, ReportsEncodeFailures)
{
    CRaster image(8, 8, 8), empty;
    image.SetGrayPalette();
    FillPattern(image, 256);
    CRasterTIF codec;
    // An image without pixels must be refused even though the file is good; afterwards the picture
    // is good and the file is null, so each check is met on its own.
    codec.Ghost(&empty);
    ImageMemoryFile file;
    file.Open();
    EXPECT_FALSE(codec.Encode(&file));
    EXPECT_STREQ("null image!!!", codec.GetLastError());
    codec.Ghost(&image);
    EXPECT_FALSE(codec.Encode(nullptr));
    EXPECT_STREQ("null file handler", codec.GetLastError());

    // This file takes no bytes at all, so the header cannot be written and libtiff does not get as
    // far as opening.
    ShortFile none(0);
    EXPECT_FALSE(codec.Encode(&none));
    EXPECT_STREQ("initialization fail", codec.GetLastError());
    // Room for the header and the rows, not for the directory: closing the file must tell.
    for (bool append : {false, true}) {
        // The 8-byte header and 64 bytes of pixels fit into 200 bytes, but the directory that
        // follows does not. With append the directory is written at once and the error names it;
        // without, it comes up when the file is closed.
        ShortFile little(200);
        EXPECT_FALSE(codec.Encode(&little, append));
        EXPECT_STREQ(append ? "Error saving TIFF directory" : "Error saving TIFF file", codec.GetLastError());
        // A failed append must not leave the file open for more pages: handle and count are reset,
        // and the same codec can be used again, as the next round does.
        EXPECT_EQ(nullptr, codec.pTiff);
        EXPECT_EQ(0, codec.nPages);
    }
}

} // namespace

} // namespace tiff_test
