// JPEG-2000 family codec: JPEG-2000 files and code streams (fixtures written with OpenJPEG here),
// PGX, PNM and Sun raster (byte-built fixtures); round trips, component choice, precisions,
// damaged input.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagememoryfile.h"
#include "rasterjas.h"
#include <openjpeg.h>
#include <stdlib.h>

namespace {

// ---- Fixtures ---------------------------------------------------------------------------------

// A grey (8-bit, grey palette) or colour (24-bit) picture with a pattern that tells rows, columns
// and channels apart; odd sizes exercise row padding.
CRaster MakePicture(bool colour, DWORD width = 13, DWORD height = 7)
{
    CRaster image(width, height, colour ? 24 : 8);
    // An 8-bit image stores indices, so the grey palette is what makes index n read back as grey
    // level n in the colour comparisons.
    if (!colour)
        image.SetGrayPalette();
    for (DWORD y = 0; y < height; y++)
        for (DWORD x = 0; x < width; x++) {
            // At the default size the colour channels stay within a byte (red ends at 12 * 19 + 6
            // = 234), while the grey index wraps: x 12, y 6 gives 378, stored as 122. Either way a
            // swapped channel or a shifted row changes the pixels.
            if (colour)
                image.SetPixelColor((long)x, (long)y, Rgb((BYTE)(x * 19 + y), (BYTE)(y * 37), (BYTE)(255 - x * 7 - y * 3)));
            else
                image.SetPixelIndex((long)x, (long)y, (BYTE)(x * 17 + y * 29));
        }
    return image;
}

// Gradients with noise: too much detail to keep losslessly in half the raw size.
CRaster MakeNoisyPicture(bool colour, DWORD side = 64)
{
    CRaster image(side, side, colour ? 24 : 8);
    if (!colour)
        image.SetGrayPalette();
    for (DWORD y = 0; y < side; y++)
        for (DWORD x = 0; x < side; x++) {
            // The multiplication scatters neighbouring coordinates and the shift keeps only the
            // top of the product. With a 32-bit DWORD that is six bits, noise of 0 to 63 on top of
            // the slope x * 2 + y. At side 64 the sum peaks at 126 + 63 + 63 = 252, so v does not
            // wrap.
            BYTE v = (BYTE)(x * 2 + y + ((x * 7919 + y * 104729) * 2654435761u >> 26));
            if (colour)
                image.SetPixelColor((long)x, (long)y, Rgb(v, (BYTE)(v * 3 + y), (BYTE)(255 - v - x)));
            else
                image.SetPixelIndex((long)x, (long)y, v);
        }
    return image;
}

// Encodes through the dispatch into a malloc'ed buffer and copies it out. An empty result is the
// failure signal the tests check, and the reason stays in image.GetLastError().
Bytes EncodeToBytes(CRaster& image, DWORD type)
{
    BYTE* buffer = nullptr;
    long size = 0;
    Bytes out;
    if (image.Encode(buffer, size, type))
        out.assign(buffer, buffer + size);
    // Freed on both paths: after a failure the buffer is still null, which free accepts, or holds
    // whatever the encoder left there.
    free(buffer);
    return out;
}

// Unlike the shared helper with the image second, this one goes through the Decode overload that
// takes a pointer and a size. The bytes come by value because that overload is given a writable
// pointer, so the caller's const fixtures stay untouched.
bool DecodeBytes(CRaster& image, Bytes bytes, DWORD type)
{
    return image.Decode(bytes.data(), (DWORD)bytes.size(), type);
}

// One component of a fixture written with OpenJPEG; samples top row first.
struct Component
{
    // Size in the component's own samples, not in image pixels: a plane 4 wide with step 2 covers
    // 8 pixels.
    DWORD width, height;
    int precision;
    bool isSigned;
    // Holds width * height values, within the range that precision and isSigned allow.
    std::vector<int> samples;
    DWORD step = 1;     // sub-sampling in both directions
};

// Growing output for the OpenJPEG callbacks below. The position is kept apart from the end of the
// data, so the writer can go back and patch earlier bytes. The Bytes object is borrowed and must
// outlive the stream.
struct MemoryStream
{
    Bytes* pBytes;
    size_t nPos;
};

OPJ_SIZE_T WriteMemory(void* buffer, OPJ_SIZE_T count, void* user)
{
    MemoryStream* m = (MemoryStream*)user;
    // Grows only when the write passes the end. With 10 bytes held, 3 bytes at position 4
    // overwrite in place, while 5 bytes at position 8 make the size 13. A gap left by a skip is
    // filled with zeros by resize.
    if (m->pBytes->size() < m->nPos + count)
        m->pBytes->resize(m->nPos + count);
    memcpy(m->pBytes->data() + m->nPos, buffer, count);
    m->nPos += count;
    return count;
}

// Moves the position without touching the data; returning the count tells OpenJPEG that the whole
// skip was done.
OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* user)
{
    ((MemoryStream*)user)->nPos += (size_t)count;
    return count;
}

// The offset is absolute, counted from the first byte of the output.
OPJ_BOOL SeekMemory(OPJ_OFF_T offset, void* user)
{
    ((MemoryStream*)user)->nPos = (size_t)offset;
    return OPJ_TRUE;
}

// A lossless code stream (or JP2 file) of the given components, written by OpenJPEG itself, so the
// decoder is not tested against its own encoder only.
Bytes WriteWithOpenJpeg(const std::vector<Component>& components, OPJ_COLOR_SPACE space, OPJ_CODEC_FORMAT format)
{
    std::vector<opj_image_cmptparm_t> params(components.size());
    // Fields not assigned in the loop, such as the component offsets x0 and y0, must be zero.
    memset(params.data(), 0, params.size() * sizeof(params[0]));
    for (size_t i = 0; i < components.size(); i++) {
        // The sub-sampling step is the distance between samples on the reference grid, the same
        // across and down.
        params[i].dx = params[i].dy = components[i].step;
        params[i].w = components[i].width;
        params[i].h = components[i].height;
        params[i].prec = (OPJ_UINT32)components[i].precision;
        params[i].sgnd = components[i].isSigned;
    }
    opj_image_t* image = opj_image_create((OPJ_UINT32)params.size(), params.data(), space);
    image->x0 = image->y0 = 0;
    // The image area is measured on the reference grid, taken from the first component alone. That
    // one must therefore cover the whole picture: 8 samples at step 1 give a width of 8, which 4
    // samples at step 2 also fill.
    image->x1 = components[0].width * components[0].step;
    image->y1 = components[0].height * components[0].step;
    // opj_image_create allocated width * height values per component, so a fixture must not list
    // more samples than that. Samples are stored row by row from the top, as in Component.
    for (size_t i = 0; i < components.size(); i++)
        for (size_t k = 0; k < components[i].samples.size(); k++)
            image->comps[i].data[k] = components[i].samples[k];

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    // One quality layer with rate 0 asks for no rate limit. Together with the reversible transform
    // of the default parameters this keeps every sample exact, which the tests rely on when they
    // compare decoded values.
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    // A single resolution means no wavelet split, which suits fixtures as small as one pixel.
    cp.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(format);
    Bytes out;
    MemoryStream memory = {&out, 0};
    // OPJ_FALSE makes this an output stream. It collects data in chunks and hands them to the
    // callbacks.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // No function to free the user data is given, since memory is a local of this function.
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_write_function(stream, WriteMemory);
    opj_stream_set_skip_function(stream, SkipMemory);
    opj_stream_set_seek_function(stream, SeekMemory);
    // The steps must run in this order, and the chain stops at the first failure. Ending the
    // compression also flushes the stream, so out is complete only after it.
    bool ok = opj_setup_encoder(codec, &cp, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    // Destroyed on success and failure alike, while memory and out, to which the stream points,
    // are still alive.
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can stand
    // only in a void function.
    EXPECT_TRUE(ok);
    return out;
}

// A plane whose samples rise steadily in reading order: 4 by 3 from 100 in steps of 1 holds 100 to
// 111. Here step is the difference between samples, not the sub-sampling of Component, which stays
// 1 until the caller changes it. The caller picks numbers that fit the precision.
Component Ramp(DWORD width, DWORD height, int precision, bool isSigned, int first, int step)
{
    Component c = {width, height, precision, isSigned, {}};
    for (DWORD i = 0; i < width * height; i++)
        c.samples.push_back(first + (int)i * step);
    return c;
}

// The length comes from strlen, so a zero byte would end the text early. Binary samples are
// therefore appended as Bytes with the operator below.
Bytes Text(const char* text)
{
    return Bytes(text, text + strlen(text));
}

// The left side is taken by value and returned, so header, map and pixels can be chained in one
// expression without changing a named fixture.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// High byte first, as Sun raster needs; the shared Put32 writes the low byte first. For example
// 0x0102 becomes 0, 0, 1, 2.
void PutBe32(Bytes& b, DWORD v)
{
    PutBytes(b, {(int)(v >> 24), (int)(v >> 16) & 0xFF, (int)(v >> 8) & 0xFF, (int)v & 0xFF});
}

// Builds the 32-byte Sun raster header of eight big-endian words. The fifth word, the pixel data
// length in bytes 16 to 19, is left 0, so decoding must not depend on it, and the writer test
// patches it in.
Bytes RasHeader(DWORD width, DWORD height, DWORD depth, DWORD type, DWORD mapType, DWORD mapLength)
{
    Bytes b;
    PutBe32(b, 0x59A66A95);
    PutBe32(b, width);
    PutBe32(b, height);
    PutBe32(b, depth);
    PutBe32(b, 0);
    PutBe32(b, type);
    PutBe32(b, mapType);
    PutBe32(b, mapLength);
    return b;
}

// Pixels of an image, top row first, as colours.
std::vector<RGBQUAD> TopDownColours(const CRaster& image)
{
    std::vector<RGBQUAD> out;
    // Row 0 of a CRaster is the bottom one, so the walk starts at height - 1. The counter has to
    // be signed: the loop ends when y reaches -1.
    for (long y = (long)image.GetHeight() - 1; y >= 0; y--)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            out.push_back(image.GetPixelColor(x, y));
    return out;
}

// An image's bit depth and its pixels, top row first.
void ExpectPixels(const CRaster& image, WORD bpp, const std::vector<RGBQUAD>& expected)
{
    // A wrong depth does not end the check, so the pixel differences are reported as well.
    EXPECT_EQ(bpp, image.GetBpp());
    std::vector<RGBQUAD> pixels = TopDownColours(image);
    // Must be fatal, as the loop indexes both lists by the same count. Only the number of pixels
    // is compared here, not width and height separately.
    ASSERT_EQ(expected.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); i++)
        EXPECT_PRED2(SameRgb, expected[i], pixels[i]) << "pixel " << i;
}

// Turns expected levels of 0 to 255 into colours with three equal channels, so grey and colour
// images go through the same comparison.
std::vector<RGBQUAD> Greys(const std::vector<int>& levels)
{
    std::vector<RGBQUAD> out;
    for (int v : levels)
        out.push_back(Rgb((BYTE)v, (BYTE)v, (BYTE)v));
    return out;
}

// Both images are CRaster objects with the same row order, so rows are compared as stored. Fatal
// assertions leave only this helper; the calling test goes on.
void ExpectSamePixels(const CRaster& expected, const CRaster& actual)
{
    ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
    ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
    ASSERT_EQ(expected.GetBpp(), actual.GetBpp());
    for (long y = 0; y < (long)expected.GetHeight(); y++)
        for (long x = 0; x < (long)expected.GetWidth(); x++)
            if (!SameRgb(expected.GetPixelColor(x, y), actual.GetPixelColor(x, y))) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << RgbText(expected.GetPixelColor(x, y)) << " became "
                              << RgbText(actual.GetPixelColor(x, y));
                // One differing pixel is enough; going on would flood the log when a whole image
                // is off.
                return;
            }
}

// The text expected whenever a codec chosen by name cannot read its file.
const char kNoImage[] = "error: cannot load image data";

// ---- Round trips ------------------------------------------------------------------------------

TEST(Jpeg2000, LosslessRoundTripOfEveryFormat)
{
    struct Case { DWORD type; bool colour; };
    // PGX appears only in grey because its encoder refuses colour, as EncodeRefusals checks.
    const Case cases[] = {
        {ImageTypeJp2, false}, {ImageTypeJp2, true}, {ImageTypeJpc, false}, {ImageTypeJpc, true},
        {ImageTypePgx, false}, {ImageTypePnm, false}, {ImageTypePnm, true},  {ImageTypeRas, false},
        {ImageTypeRas, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.colour ? " colour" : " grey"));
        CRaster picture = MakePicture(c.colour);
        // Quality 100 is the lossless setting of the JPEG-2000 types; at 50 pixels come back only
        // close, and the exact comparison would fail.
        picture.info.nQuality = 100;
        Bytes file = EncodeToBytes(picture, c.type);
        ASSERT_FALSE(file.empty()) << picture.GetLastError();

        CRaster named;
        ASSERT_TRUE(DecodeBytes(named, file, c.type)) << named.GetLastError();
        ExpectSamePixels(picture, named);
        EXPECT_EQ(c.type, named.info.dwImageType);
        if (!c.colour) {
            // The level of each pixel could match through a palette in odd order, so the grey
            // palette itself is checked too.
            EXPECT_TRUE(named.IsGrayScale());
        }

        // A probe finds the format by itself and keeps the type it found.
        CRaster probed;
        ASSERT_TRUE(DecodeBytes(probed, file, ImageTypeUnknown)) << probed.GetLastError();
        ExpectSamePixels(picture, probed);
        EXPECT_EQ(c.type, probed.info.dwImageType);
    }
}

TEST(Jpeg2000, QualityFiftyKeepsHalfTheRawSizeWithClosePixels)
{
    for (DWORD type : {ImageTypeJp2, ImageTypeJpc})
        for (bool colour : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (colour ? " colour" : " grey"));
            CRaster picture = MakeNoisyPicture(colour);
            // Bytes of the samples without row padding: 4096 for grey and 12288 for colour.
            DWORD raw = 64 * 64 * (colour ? 3 : 1);
            picture.info.nQuality = 100;
            Bytes lossless = EncodeToBytes(picture, type);
            picture.info.nQuality = 50;
            Bytes lossy = EncodeToBytes(picture, type);
            ASSERT_FALSE(lossy.empty());
            // Proves that the limit has something to do: if the lossless file already fitted in
            // half the raw size, the next check would pass without any rate control.
            ASSERT_GT(lossless.size(), raw / 2);
            // Half the raw size plus 200 bytes of slack: at most 2248 bytes for grey and 6344 for
            // colour.
            EXPECT_LE(lossy.size(), raw / 2 + 200);

            CRaster decoded;
            ASSERT_TRUE(DecodeBytes(decoded, lossy, type)) << decoded.GetLastError();
            ASSERT_EQ(picture.GetBpp(), decoded.GetBpp());
            long total = 0, worst = 0;
            for (long y = 0; y < 64; y++)
                for (long x = 0; x < 64; x++) {
                    RGBQUAD a = picture.GetPixelColor(x, y), b = decoded.GetPixelColor(x, y);
                    // The byte channels are promoted to int before the subtraction, so differences
                    // may be negative and labs gives their true size.
                    for (long d : {a.rgbRed - b.rgbRed, a.rgbGreen - b.rgbGreen, a.rgbBlue - b.rgbBlue}) {
                        total += labs(d);
                        worst = std::max(worst, labs(d));
                    }
                }
            // Rate-limited noise, yet no channel, row or column astray.
            EXPECT_LT(total / (64.0 * 64 * 3), 5.0);
            // A mean alone could hide a few badly wrong pixels, so the largest single difference
            // is bounded as well.
            EXPECT_LT(worst, 40);
        }
}

TEST(Jpeg2000, TinyImagesAndExtremeQualitiesStillEncode)
{
    struct Case { DWORD side; BYTE quality; bool colour; };
    // Covers a single pixel, the lowest qualities and 255, a value above 100 that has to act as
    // lossless.
    const Case cases[] = {{1, 100, false}, {1, 0, true}, {2, 90, true}, {64, 0, false}, {64, 1, true}, {5, 255, true}};
    for (DWORD type : {ImageTypeJp2, ImageTypeJpc})
        for (const Case& c : cases) {
            // Quality is a BYTE and would print as a character without the cast.
            SCOPED_TRACE(testing::Message() << "type " << type << " side " << c.side << " quality " << (int)c.quality);
            CRaster picture = MakeNoisyPicture(c.colour, c.side);
            picture.info.nQuality = c.quality;
            Bytes file = EncodeToBytes(picture, type);
            ASSERT_FALSE(file.empty()) << picture.GetLastError();
            CRaster decoded;
            ASSERT_TRUE(DecodeBytes(decoded, file, type)) << decoded.GetLastError();
            EXPECT_EQ(c.side, decoded.GetWidth());
            EXPECT_EQ(picture.GetBpp(), decoded.GetBpp());
            // Below 100 only the size and depth are promised, so pixels are compared for the
            // lossless cases alone.
            if (c.quality >= 100)
                ExpectSamePixels(picture, decoded);
        }
}

TEST(Jpeg2000, ThroughFilesAndFromTheMiddleOfAFile)
{
    // A C stream under the file, where the JP2 writer seeks back to patch box lengths.
    CRaster picture = MakePicture(true);
    picture.info.nQuality = 100;
    // Creates an empty file just to get a path that is removed at the end of the test; Save then
    // writes to that path.
    TempFile file(Bytes{});
    ASSERT_TRUE(picture.Save(file.path.c_str(), ImageTypeJp2)) << picture.GetLastError();
    CRaster loaded;
    ASSERT_TRUE(loaded.Load(file.path.c_str(), ImageTypeJp2)) << loaded.GetLastError();
    ExpectSamePixels(picture, loaded);

    // A stream that starts inside a larger file: seeks count from where it starts.
    Bytes joined = Text("leading bytes") + ReadBytes(file.path);
    // The memory file works on the bytes of joined, which has to stay alive and unchanged until
    // the decode is done.
    ImageMemoryFile memory(joined.data(), (DWORD)joined.size());
    // "leading bytes" is 13 characters long, so the JP2 data starts at offset 13. A codec that
    // seeks from the start of the file instead would land in the text.
    memory.Seek(13, 0);
    // The codec is called directly, so that it receives the file at its current position.
    CRasterJAS codec;
    ASSERT_TRUE(codec.Decode(&memory, ImageTypeJp2)) << codec.GetLastError();
    ExpectSamePixels(picture, codec);
}

// ---- Components, frames and precisions --------------------------------------------------------

TEST(Jpeg2000, ComponentsThatAreNotColourAreFramesOfGrey)
{
    // Full-size luma and two half-size chroma planes: not colour; each component is a frame.
    std::vector<Component> planes = {Ramp(8, 6, 8, false, 0, 5), Ramp(4, 3, 8, false, 100, 1), Ramp(4, 3, 8, false, 200, 2)};
    // Set after Ramp, whose last argument is the sample increment. With step 2 the 4 by 3 planes
    // cover the same 8 by 6 area as the first.
    planes[1].step = planes[2].step = 2;
    Bytes stream = WriteWithOpenJpeg(planes, OPJ_CLRSPC_UNSPECIFIED, OPJ_CODEC_J2K);

    for (int frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        CRaster image;
        image.info.nFrame = frame;
        ASSERT_TRUE(DecodeBytes(image, stream, ImageTypeJpc)) << image.GetLastError();
        EXPECT_EQ(3, image.info.nFrameCount);
        // Each frame keeps the size of its own component: 8 wide for the first and 4 for the
        // others, with no upsampling.
        ASSERT_EQ(planes[frame].width, image.GetWidth());
        ExpectPixels(image, 8, Greys(planes[frame].samples));
    }

    // Frames count from 0, so with three components 3 is the first one past the end; a negative
    // number is refused too.
    for (long frame : {3L, -1L}) {
        CRaster image;
        image.info.nFrame = frame;
        EXPECT_FALSE(DecodeBytes(image, stream, ImageTypeJpc));
        EXPECT_STREQ("wrong frame!", image.GetLastError());
    }
    // At most 64 components.
    std::vector<Component> many(65, Component{1, 1, 8, false, {7}});
    CRaster crowded;
    EXPECT_FALSE(DecodeBytes(crowded, WriteWithOpenJpeg(many, OPJ_CLRSPC_UNSPECIFIED, OPJ_CODEC_J2K), ImageTypeJpc));
    EXPECT_STREQ("error: too much components", crowded.GetLastError());
    // Dropping one component leaves exactly 64, the largest count accepted, so both sides of the
    // limit are tested.
    many.pop_back();
    ASSERT_TRUE(DecodeBytes(crowded, WriteWithOpenJpeg(many, OPJ_CLRSPC_UNSPECIFIED, OPJ_CODEC_J2K), ImageTypeJpc));
    EXPECT_EQ(64, crowded.info.nFrameCount);

    // One grey component has no second frame, whichever way its samples are read.
    CRaster grey = MakePicture(false);
    for (DWORD type : {ImageTypePgx, ImageTypePnm}) {
        SCOPED_TRACE(type);
        CRaster image;
        image.info.nFrame = 1;
        EXPECT_FALSE(DecodeBytes(image, EncodeToBytes(grey, type), type));
        EXPECT_STREQ("wrong frame!", image.GetLastError());
    }
}

TEST(Jpeg2000, PrecisionsGiveBitDepthsAndWideSamplesAreScaled)
{
    // Samples above 8 bits are scaled to 8 and signed ones moved up by half their range, not cut
    // to their low bits.
    struct Case { int precision; bool isSigned; std::vector<int> samples; WORD bpp; std::vector<int> expected; };
    // Below 8 bits the depth is kept and the palette spreads the levels: 4-bit 5 becomes 5 * 17 =
    // 85. Wider samples lose their low bits: 12-bit 2048 / 16 = 128 and 16-bit 256 / 256 = 1.
    // Signed samples first gain half the range: 12-bit -2032 + 2048 = 16, then 16 / 16 = 1.
    // Cutting to the low byte would instead turn 2048 into 0.
    const Case cases[] = {
        {1, false, {0, 1, 1, 0}, 1, {0, 255, 255, 0}},
        {4, false, {0, 5, 15, 8}, 4, {0, 85, 255, 136}},
        {8, false, {0, 17, 200, 255}, 8, {0, 17, 200, 255}},
        {8, true, {-128, -1, 0, 127}, 8, {0, 127, 128, 255}},
        {12, false, {0, 4095, 2048, 16}, 8, {0, 255, 128, 1}},
        {16, false, {0, 65535, 256, 32768}, 8, {0, 255, 1, 128}},
        {12, true, {-2048, 2047, 0, -2032}, 8, {0, 255, 128, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "precision " << c.precision << (c.isSigned ? " signed" : ""));
        Component plane = {2, 2, c.precision, c.isSigned, c.samples};
        Bytes stream = WriteWithOpenJpeg({plane}, OPJ_CLRSPC_GRAY, OPJ_CODEC_J2K);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, stream, ImageTypeJpc)) << image.GetLastError();
        ExpectPixels(image, c.bpp, Greys(c.expected));
    }
}

TEST(Jpeg2000, WideColourAndLumaChromaBecomeEightBitRgb)
{
    // Three 16-bit components: converted, then colour.
    std::vector<Component> wide = {{1, 2, 16, false, {65535, 0}}, {1, 2, 16, false, {32768, 0}}, {1, 2, 16, false, {0, 65535}}};
    CRaster image;
    ASSERT_TRUE(DecodeBytes(image, WriteWithOpenJpeg(wide, OPJ_CLRSPC_SRGB, OPJ_CODEC_JP2), ImageTypeJp2))
        << image.GetLastError();
    // Each plane lists its samples from the top, so the first pixel takes 65535, 32768 and 0,
    // scaled to 255, 128 and 0.
    ExpectPixels(image, 24, {Rgb(255, 128, 0), Rgb(0, 0, 255)});

    // 10-bit YCbCr with chroma at half size both ways: upsampled and turned into red, green, blue.
    std::vector<Component> ycc = {{2, 2, 10, false, {1023, 0, 0, 1023}}, {1, 1, 10, false, {512}, 2},
                                  {1, 1, 10, false, {512}, 2}};
    // The JP2 container is needed because it records the colour space; a bare code stream does
    // not. Chroma 512 is the midpoint of 10 bits and adds no colour, so luma 1023 and 0 come out
    // as plain white and black.
    Bytes stream = WriteWithOpenJpeg(ycc, OPJ_CLRSPC_SYCC, OPJ_CODEC_JP2);
    CRaster colour;
    ASSERT_TRUE(DecodeBytes(colour, stream, ImageTypeJp2)) << colour.GetLastError();
    ExpectPixels(colour, 24, Greys({255, 0, 0, 255}));
}

// ---- PGX, PNM and Sun raster read from bytes --------------------------------------------------

TEST(Jpeg2000, PgxFilesOfBothByteOrdersAndSigns)
{
    struct Case { const char* name; Bytes file; std::vector<int> expected; };
    // ML puts the high byte first and LM the low one, so 0x80, 0x00 and 0x00, 0x80 both mean
    // 32768, scaled to 128. Precisions above 8 take two bytes per sample: 0xF8, 0x00 is -2048 in
    // signed 12-bit and becomes 0, while 0x07, 0xFF is 2047 and becomes 255. A missing sign means
    // unsigned, and the sign may touch the precision.
    const Case cases[] = {
        {"8-bit", Text("PG ML + 8 2 2\n") + Bytes{0, 10, 200, 255}, {0, 10, 200, 255}},
        {"no sign", Text("PG LM 8 2 1\n") + Bytes{7, 9}, {7, 9}},
        {"signed 8-bit", Text("PG ML - 8 2 1\n") + Bytes{0x80, 0x7F}, {0, 255}},
        {"16-bit big end first", Text("PG ML + 16 2 1\n") + Bytes{0xFF, 0xFF, 0x80, 0x00}, {255, 128}},
        {"16-bit little end first", Text("PG LM + 16 2 1\n") + Bytes{0xFF, 0xFF, 0x00, 0x80}, {255, 128}},
        {"signed 12-bit", Text("PG ML -12 2 1\n") + Bytes{0xF8, 0x00, 0x07, 0xFF}, {0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, c.file, ImageTypePgx)) << image.GetLastError();
        ExpectPixels(image, 8, Greys(c.expected));
    }
}

TEST(Jpeg2000, PnmFilesOfEveryKind)
{
    const RGBQUAD black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    struct Case { const char* name; Bytes file; WORD bpp; std::vector<RGBQUAD> expected; };
    // Scaling rounds to nearest: 50 of 100 is 127.5 and becomes 128. In the P4 case ten pixels
    // take two bytes; 0x80 blackens the first pixel, the second bit of 0x40 blackens the tenth,
    // and the six low bits are padding. 16-bit samples have the high byte first, so 0x01, 0x00 is
    // 256 and scales to 1.
    const Case cases[] = {
        // Bitmaps: 1 is black; text digits need no separators.
        {"P1", Text("P1\n# a comment\n3 2\n010\n1 1 0\n"), 1, {white, black, white, black, black, white}},
        {"P4 with row padding", Text("P4\n10 1\n") + Bytes{0x80, 0x40}, 1,
         {black, white, white, white, white, white, white, white, white, black}},
        // A maximum that is not all ones is stretched to the full range.
        {"P2 max 100", Text("P2 2 1 100\n100 50\n"), 8, {white, Rgb(128, 128, 128)}},
        // Samples above the maximum are taken as the maximum, and scaled with the rest.
        {"P5 max 10, samples above it", Text("P5 3 1 10\n") + Bytes{120, 11, 5}, 8,
         {white, white, Rgb(128, 128, 128)}},
        {"P2 max 255, a sample above it", Text("P2 2 1 255\n300 7\n"), 8, {white, Rgb(7, 7, 7)}},
        {"P5", Text("P5 2 1 255\n") + Bytes{3, 250}, 8, {Rgb(3, 3, 3), Rgb(250, 250, 250)}},
        {"P5 16-bit", Text("P5 2 1 65535\n") + Bytes{0xFF, 0xFF, 0x01, 0x00}, 8, {white, Rgb(1, 1, 1)}},
        {"P3", Text("P3\n2 1\n255\n255 0 0  0 0 255\n"), 24, {Rgb(255, 0, 0), Rgb(0, 0, 255)}},
        {"P6", Text("P6 1 2 255\n") + Bytes{1, 2, 3, 4, 5, 6}, 24, {Rgb(1, 2, 3), Rgb(4, 5, 6)}},
        {"P6 16-bit", Text("P6 1 1 65535\n") + Bytes{0xFF, 0xFF, 0x80, 0x00, 0, 0}, 24, {Rgb(255, 128, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        // Decoded with a probe, so each of the six signatures must also be recognised without
        // naming the type.
        ASSERT_TRUE(DecodeBytes(image, c.file, ImageTypeUnknown)) << image.GetLastError();
        EXPECT_EQ(ImageTypePnm, image.info.dwImageType);
        ExpectPixels(image, c.bpp, c.expected);
    }
}

// Binary colour rows are put in blue, green, red order on the way in, 16 pixels at a time with
// the ends done apart: every width around those steps, and rows longer than the piece read at once.
TEST(Jpeg2000, PnmColourRowsOfEveryWidthComeInBlueGreenRed)
{
    const DWORD widths[] = {1, 2, 3, 16, 17, 18, 19, 20, 33, 34, 35, 100, 511, 512, 513, 1000, 1025};
    for (DWORD width : widths) {
        SCOPED_TRACE(width);
        std::string header = "P6 " + std::to_string(width) + " 2 255\n";
        Bytes file = Text(header.c_str());
        // Two rows of three bytes per pixel, so the row order is tested along with the channel
        // order.
        Bytes samples(width * 6);
        // Scattered values make neighbouring samples differ, so a channel swapped or a pixel
        // shifted at the edge of a block is unlikely to go unnoticed.
        for (size_t i = 0; i < samples.size(); i++)
            samples[i] = (BYTE)(i * 2654435761u >> 13);
        file.insert(file.end(), samples.begin(), samples.end());
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, file, ImageTypePnm)) << image.GetLastError();
        ASSERT_EQ(24, image.GetBpp());
        for (DWORD y = 0; y < 2; y++) {
            // The stored bytes are read directly rather than through GetPixelColor, since their
            // order in memory is what is being tested.
            const BYTE* row = image.GetBits(1 - y);   // the file's first row is the top one
            const BYTE* in = &samples[y * width * 3];
            for (DWORD x = 0; x < width; x++)
                ASSERT_TRUE(row[3 * x] == in[3 * x + 2] && row[3 * x + 1] == in[3 * x + 1] && row[3 * x + 2] == in[3 * x])
                    << "pixel " << x << " of row " << y;
        }
    }
}

TEST(Jpeg2000, SunRasterFilesOfEveryDepth)
{
    const RGBQUAD black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    // Map entries: reds, then greens, then blues.
    Bytes colourMap = {10, 20, 30, 40, 50, 60};
    // Two entries with equal red, green and blue: a map of greys alone keeps the image at 8 bits,
    // while the coloured map above turns it into 24. The map length of 6 is two entries times
    // three channels.
    Bytes greyMap = {0, 99, 0, 99, 0, 99};
    struct Case { const char* name; Bytes file; WORD bpp; std::vector<RGBQUAD> expected; };
    // In 1-bit data a set bit is black: 0xA0 starts with 101, giving black, white, black. Entry 1
    // of the colour map is 20, 40, 60, one value from each third, and index 7 lies past the map
    // and reads as black. Type 1 stores blue, green, red and type 3 red, green, blue; 32-bit
    // pixels carry an unused byte in front.
    const Case cases[] = {
        // Rows are padded to 16 bits.
        {"1-bit", RasHeader(3, 2, 1, 1, 0, 0) + Bytes{0xA0, 0, 0x40, 0}, 1, {black, white, black, white, black, white}},
        {"8-bit grey", RasHeader(3, 1, 8, 1, 0, 0) + Bytes{1, 2, 3, 0}, 8, {Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3)}},
        {"8-bit colour map", RasHeader(3, 1, 8, 1, 1, 6) + colourMap + Bytes{1, 0, 7, 0}, 24,
         {Rgb(20, 40, 60), Rgb(10, 30, 50), black}},
        {"8-bit grey map", RasHeader(2, 1, 8, 1, 1, 6) + greyMap + Bytes{1, 0}, 8, {Rgb(99, 99, 99), black}},
        {"24-bit standard", RasHeader(1, 2, 24, 1, 0, 0) + Bytes{1, 2, 3, 0, 4, 5, 6, 0}, 24, {Rgb(3, 2, 1), Rgb(6, 5, 4)}},
        {"24-bit rgb type", RasHeader(1, 1, 24, 3, 0, 0) + Bytes{1, 2, 3, 0}, 24, {Rgb(1, 2, 3)}},
        {"32-bit", RasHeader(2, 1, 32, 1, 0, 0) + Bytes{0, 1, 2, 3, 0, 4, 5, 6}, 24, {Rgb(3, 2, 1), Rgb(6, 5, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        ASSERT_TRUE(DecodeBytes(image, c.file, ImageTypeRas)) << image.GetLastError();
        ExpectPixels(image, c.bpp, c.expected);
    }
}

TEST(Jpeg2000, WrittenHeadersAndRowOrder)
{
    CRaster grey(3, 2, 8);
    grey.SetGrayPalette();
    for (long x = 0; x < 3; x++) {
        grey.SetPixelIndex(x, 1, (BYTE)(10 + x));   // top row
        grey.SetPixelIndex(x, 0, (BYTE)(20 + x));
    }
    // The top row, stored as row 1, has to come first in the file.
    const Bytes rows = {10, 11, 12, 20, 21, 22};
    EXPECT_EQ(Text("PG ML + 8 3 2\n") + rows, EncodeToBytes(grey, ImageTypePgx));
    EXPECT_EQ(Text("P5\n3 2\n255\n") + rows, EncodeToBytes(grey, ImageTypePnm));
    // Sun raster rows padded to 16 bits.
    EXPECT_EQ(RasHeader(3, 2, 8, 1, 0, 0).size() + 8, EncodeToBytes(grey, ImageTypeRas).size());

    CRaster colour(1, 1, 24);
    colour.SetPixelColor(0, 0, Rgb(1, 2, 3));
    const Bytes pixel = {1, 2, 3};
    EXPECT_EQ(Text("P6\n1 1\n255\n") + pixel, EncodeToBytes(colour, ImageTypePnm));
    // Written as type 1, so the pixel is stored blue first, and its 3 bytes are padded to 4.
    Bytes ras = RasHeader(1, 1, 24, 1, 0, 0) + Bytes{3, 2, 1, 0};
    // Low byte of the fifth header word, which RasHeader leaves 0 but the encoder fills in: 3
    // bytes of pixel plus 1 of padding.
    ras[19] = 4;    // the pixel data length
    EXPECT_EQ(ras, EncodeToBytes(colour, ImageTypeRas));
}

// ---- Refusals ---------------------------------------------------------------------------------

TEST(Jpeg2000, EncodeRefusals)
{
    CRaster colour = MakePicture(true);
    EXPECT_TRUE(EncodeToBytes(colour, ImageTypePgx).empty());
    EXPECT_STREQ("PGX can save only GrayScale images", colour.GetLastError());

    // A palette image that is not grey scale has to be converted by the caller first; the encoder
    // does not do it.
    CRaster palette(4, 4, 4);
    palette.SetStandardPalette();
    EXPECT_TRUE(EncodeToBytes(palette, ImageTypeJp2).empty());
    EXPECT_STREQ("JasPer can save only RGB or GrayScale images", palette.GetLastError());

    CRaster empty;
    EXPECT_TRUE(EncodeToBytes(empty, ImageTypeJpc).empty());
    EXPECT_STREQ("null image!!!", empty.GetLastError());

    // Only the dispatch keeps other types away; the codec itself knows no format for them.
    CRasterJAS codec;
    codec.Ghost(&colour);
    ImageMemoryFile memory;
    // The memory file has to be opened before anything can be written to it.
    memory.Open();
    EXPECT_FALSE(codec.Encode(&memory, 16));
    EXPECT_STREQ("error: cannot encode image\n", codec.GetLastError());
}

TEST(Jpeg2000, DamagedFilesAreRefusedCleanly)
{
    CRaster picture = MakeNoisyPicture(true, 32);
    picture.info.nQuality = 100;
    Bytes jp2 = EncodeToBytes(picture, ImageTypeJp2);
    Bytes j2k = EncodeToBytes(picture, ImageTypeJpc);
    Bytes scrambled = j2k;
    // Starts after the code stream's size segment, which for three components ends at byte 50, so
    // the damage hits the coding parameters and the data. The exclusive or with a value other than
    // zero changes every byte it touches.
    for (size_t i = 60; i < scrambled.size(); i += 7)
        scrambled[i] ^= 0x5A;
    Bytes badMain = j2k;
    // The width is a big-endian 32-bit value at bytes 8 to 11. Setting its upper half turns 32
    // into 4294901792.
    badMain[8] = badMain[9] = 0xFF;    // an image width of 4 G

    struct Case { const char* name; Bytes file; DWORD type; };
    // Cut files end before the data their headers announce: the short PGX needs 16 samples and has
    // 3, the short raster needs 4800 bytes and has 2. The huge ones declare sizes far beyond their
    // few bytes. The others break one header rule each, such as a maximum or precision of 0, a
    // bitmap digit of 2, or a raster type or depth that is not supported.
    const Case cases[] = {
        {"jp2 cut after its header", Bytes(jp2.begin(), jp2.begin() + 100), ImageTypeJp2},
        {"jp2 cut in half", Bytes(jp2.begin(), jp2.begin() + jp2.size() / 2), ImageTypeJp2},
        {"code stream cut after its magic", Bytes(j2k.begin(), j2k.begin() + 6), ImageTypeJpc},
        {"code stream cut in half", Bytes(j2k.begin(), j2k.begin() + j2k.size() / 2), ImageTypeJpc},
        {"scrambled code stream", scrambled, ImageTypeJpc},
        {"damaged image size", badMain, ImageTypeJpc},
        {"no known signature", Text("GIF89a but not really"), ImageTypeJp2},
        {"empty", Bytes{}, ImageTypeJp2},
        {"pgx short of samples", Text("PG ML + 8 4 4\n") + Bytes{1, 2, 3}, ImageTypePgx},
        {"pgx huge", Text("PG ML + 16 99999 99999\n") + Bytes{1, 2}, ImageTypePgx},
        {"pgx bad order", Text("PG XX + 8 1 1\n") + Bytes{1}, ImageTypePgx},
        {"pgx precision 0", Text("PG ML + 0 1 1\n") + Bytes{1}, ImageTypePgx},
        {"pnm maximum 0", Text("P5 1 1 0\n") + Bytes{0}, ImageTypePnm},
        {"pnm no height", Text("P2 1\n"), ImageTypePnm},
        {"pnm text short", Text("P3 2 2 255 1 2 3"), ImageTypePnm},
        {"pnm bad bitmap digit", Text("P1 2 1 0 2"), ImageTypePnm},
        {"pnm huge", Text("P6 999999999 99999 255\n"), ImageTypePnm},
        {"ras run-length", RasHeader(1, 1, 8, 2, 0, 0) + Bytes{0, 0}, ImageTypeRas},
        {"ras depth 4", RasHeader(1, 1, 4, 1, 0, 0) + Bytes{0, 0}, ImageTypeRas},
        {"ras short", RasHeader(40, 40, 24, 1, 0, 0) + Bytes{0, 0}, ImageTypeRas},
        {"ras huge map", RasHeader(1, 1, 8, 1, 1, 0x7FFFFFFF), ImageTypeRas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        EXPECT_FALSE(DecodeBytes(image, c.file, c.type));
        EXPECT_STREQ(kNoImage, image.GetLastError());
        // A failed decode must leave no half-filled image behind.
        EXPECT_FALSE(image.IsValid());
        // The probe tries every codec and ends with the unknown-format text.
        CRaster probed;
        EXPECT_FALSE(DecodeBytes(probed, c.file, ImageTypeUnknown));
        EXPECT_STREQ("Decode: Unknown or wrong format", probed.GetLastError());
    }
}

} // namespace
