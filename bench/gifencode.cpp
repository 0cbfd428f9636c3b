// GIF writing speed: a 1024 x 768 8-bit image with each of our compressors against giflib's
// writer, and the true-colour tiling of a 512 x 512 and a 40 x 35,848 24-bit image.
#include <benchmark/benchmark.h>
#include "imagememoryfile.h"
#include "rastergif.h"
#include <gif_lib.h>
#include <string.h>
#include <vector>

namespace {

// The benchmarks encode images into memory, so no disk time is counted. GifEncodeOwn and
// GifEncodeGiflib read the same picture from Photo, which makes their times and byte counts
// comparable. The two true-colour cases fill their own pixels once, before the timed loop.
const int kWidth = 1024, kHeight = 768;

// Smooth areas with some noise, like a dithered photograph: runs and repeated strings both occur.
const CRasterGIF& Photo()
{
    static CRasterGIF image;
    if (!image.IsValid()) {
        image.Create(kWidth, kHeight, 8, ImageTypeGif);
        image.SetGrayPalette();
        // A fixed seed gives the same pixels on every run, so byte counts can be compared between
        // runs.
        unsigned seed = 7;
        for (int y = 0; y < kHeight; y++)
            for (int x = 0; x < kWidth; x++) {
                seed = seed * 1103515245u + 12345u;
                // The noise (0 to 2) comes from the higher bits because the low bits of such a
                // generator repeat quickly. At x = 1023, y = 767 the base is 127 + 127 = 254, and
                // noise of 2 makes 256, which the BYTE cast stores as 0.
                int v = (x / 8 + y / 6) % 256 + (int)((seed >> 16) % 3);
                image.SetPixelIndex(x, y, (BYTE)v);
            }
    }
    return image;
}

void GifEncodeOwn(benchmark::State& state)
{
    CRasterGIF gif;
    gif.Ghost(&Photo());
    gif.info.dwCodecOption = (DWORD)state.range(0);     // 0 run-length, 1 none, 2 LZW
    long size = 0;
    for (auto _ : state) {
        // A new file for each pass, so no encode appends to the last one's output.
        ImageMemoryFile mem;
        mem.Open();
        bool ok = gif.Encode(&mem);
        benchmark::DoNotOptimize(ok);
        size = mem.Size();
    }
    state.counters["bytes"] = (double)size;
}

int WriteToVector(GifFileType* gif, const GifByteType* data, int n)
{
    std::vector<BYTE>* out = (std::vector<BYTE>*)gif->UserData;
    out->insert(out->end(), data, data + n);
    // giflib takes any count other than n as a failed write.
    return n;
}

void GifEncodeGiflib(benchmark::State& state)
{
    const CRasterGIF& image = Photo();
    GifColorType colours[256];
    for (int i = 0; i < 256; i++) {
        RGBQUAD c = image.GetPaletteColor((BYTE)i);
        colours[i].Red = c.rgbRed;
        colours[i].Green = c.rgbGreen;
        colours[i].Blue = c.rgbBlue;
    }
    std::vector<GifPixelType> line(kWidth);
    size_t size = 0;
    for (auto _ : state) {
        std::vector<BYTE> out;
        int error = 0;
        GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
        ColorMapObject* map = GifMakeMapObject(256, colours);
        EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, NULL);
        // Rows are stored bottom-up and GIF wants the top row first, so the loop starts at the
        // last row.
        for (int y = kHeight - 1; y >= 0; y--) {
            // EGifPutLine takes a writable line and the shared image is const, hence the copy.
            memcpy(line.data(), image.GetBits((DWORD)y), kWidth);
            EGifPutLine(gif, line.data(), kWidth);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        // Read after the close, which writes the file's trailer.
        size = out.size();
    }
    state.counters["bytes"] = (double)size;
}

void GifEncodeTrueColour(benchmark::State& state)
{
    CRasterGIF image;
    image.Create(512, 512, 24, ImageTypeGif);
    // A row is 512 * 3 = 1536 bytes with no padding, so i / 3 % 512 is the column, i % 3 the
    // channel and i / 1536 the row. The last byte is 127 + 80 + 63 = 270, stored as 14.
    for (DWORD i = 0; i < image.header.biSizeImage; i++)
        image.info.pBits[i] = (BYTE)((i / 3 % 512) / 4 + (i % 3) * 40 + (i / 1536) / 8);
    for (auto _ : state) {
        ImageMemoryFile mem;
        mem.Open();
        bool ok = image.Encode(&mem);
        benchmark::DoNotOptimize(ok);
    }
}

// A tall true-colour picture: thousands of tiles, each with its colour table, into one memory
// file that grows as it goes.
void GifEncodeTallTrueColour(benchmark::State& state)
{
    CRasterGIF image;
    image.Create(40, 35848, 24, ImageTypeGif);
    for (DWORD i = 0; i < image.header.biSizeImage; i++)
        image.info.pBits[i] = (BYTE)(i * 7 + i / 120);
    long size = 0;
    for (auto _ : state) {
        ImageMemoryFile mem;
        mem.Open();
        bool ok = image.Encode(&mem);
        benchmark::DoNotOptimize(ok);
        size = mem.Size();
    }
    state.counters["bytes"] = (double)size;
}

}   // namespace

BENCHMARK(GifEncodeTallTrueColour)->Unit(benchmark::kMillisecond);
BENCHMARK(GifEncodeOwn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GifEncodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(GifEncodeTrueColour)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
