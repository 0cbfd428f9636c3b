// Image decoding speed: a 4096 x 4096 24-bit BMP against a memcpy of its pixel bytes, and GIF
// decoding against giflib on the same files.
#include <benchmark/benchmark.h>
#include "raster.h"
#include "imagememoryfile.h"
#include "rastergif.h"
#include <gif_lib.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// Measures how fast bitmaps and GIFs decode from memory, with plain copies and giflib as
// yardsticks. Each benchmark first fetches its input from a function-local static that is filled
// on first use, so building or reading the file stays outside the timed loop. The decoders are
// made anew in each round, so their setup and release are timed too. Rates count the bytes of the
// encoded file, which lets benchmarks on the same input be compared directly.
typedef std::vector<BYTE> Bytes;

const Bytes& BigBmp()
{
    static Bytes file;
    if (file.empty()) {
        CRaster image(4096, 4096, 24, 0);
        // The product wraps at 32 bits and its top byte is kept, so neighbouring bytes differ
        // widely: i = 1 gives 0x9E, i = 2 gives 0x3C.
        for (DWORD i = 0; i < image.header.biSizeImage; i++)
            image.info.pBits[i] = (BYTE)(i * 2654435761u >> 24);
        BYTE* buffer = nullptr;
        long size = 0;
        // Encode hands back a block that the caller owns; it is copied into the static vector and
        // then released with free.
        image.Encode(buffer, size, ImageTypeBmp);
        file.assign(buffer, buffer + size);
        free(buffer);
    }
    return file;
}

void BmpDecode4096(benchmark::State& state)
{
    const Bytes& file = BigBmp();
    for (auto _ : state) {
        CRaster image;
        bool ok = image.Decode((BYTE*)file.data(), (DWORD)file.size(), ImageTypeBmp);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(image.pDib);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)file.size());
}

// The floor: copying the pixel bytes into a block allocated for each round, as the decoder does.
void MemcpyPixels4096(benchmark::State& state)
{
    const Bytes& file = BigBmp();
    // 54 is the 14-byte file header plus the 40-byte info header. Rows of 4096 * 3 = 12288 bytes
    // need no padding, so 50331648 pixel bytes remain.
    size_t pixels = file.size() - 54;
    for (auto _ : state) {
        BYTE* block = (BYTE*)malloc(pixels + 40);
        memcpy(block + 40, file.data() + 54, pixels);
        benchmark::DoNotOptimize(block);
        // Makes the compiler treat the copied bytes as read; otherwise it could drop a memcpy into
        // a block that is freed unseen.
        benchmark::ClobberMemory();
        free(block);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)file.size());
}

// The bare copy into a block that is already mapped.
void MemcpyPixels4096Warm(benchmark::State& state)
{
    const Bytes& file = BigBmp();
    size_t pixels = file.size() - 54;
    // The vector zero-fills itself, which touches its pages before the timing starts.
    Bytes block(pixels);
    for (auto _ : state) {
        memcpy(block.data(), file.data() + 54, pixels);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)file.size());
}

// ---- GIF ---------------------------------------------------------------------------------------

struct MemoryReader
{
    const Bytes* file;
    // Offset of the next unread byte; it never passes the file's size, so the subtraction in
    // ReadFromMemory can't wrap.
    size_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int n)
{
    MemoryReader* r = (MemoryReader*)gif->UserData;
    size_t left = r->file->size() - r->at;
    // Near the end the count is cut: with 10 bytes, at = 8 and n = 5, two bytes are copied and 2
    // is returned, then 0 on further calls.
    size_t take = std::min<size_t>(left, (size_t)n);
    memcpy(out, r->file->data() + r->at, take);
    r->at += take;
    return (int)take;
}

int WriteToMemory(GifFileType* gif, const GifByteType* data, int n)
{
    Bytes* out = (Bytes*)gif->UserData;
    out->insert(out->end(), data, data + n);
    return n;
}

// A 1024 x 1024 picture of 256 colours with smooth areas and noise, written by giflib.
Bytes MakeLargeGif()
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    GifColorType colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i].Red = (GifByteType)i;
        colours[i].Green = (GifByteType)(255 - i);
        colours[i].Blue = (GifByteType)(i * 7);
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, 1024, 1024, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, 1024, 1024, false, NULL);
    std::vector<GifPixelType> line(1024);
    unsigned seed = 1;
    for (int y = 0; y < 1024; y++) {
        for (int x = 0; x < 1024; x++) {
            seed = seed * 1103515245 + 12345;
            // Each 16 x 16 block shares a base value, and two generator bits add 0 to 3. At x =
            // 40, y = 16 the base is (2 ^ 1) * 9 = 27; at x = 1023, y = 0 it is 567, which wraps
            // to 55 in a byte.
            line[x] = (GifPixelType)(((x / 16) ^ (y / 16)) * 9 + ((seed >> 16) & 3));
        }
        EGifPutLine(gif, line.data(), 1024);
    }
    // Closing writes the GIF trailer through WriteToMemory, so out is complete only after this
    // call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

Bytes ReadFile(const char* path)
{
    Bytes out;
    if (FILE* f = fopen(path, "rb")) {
        BYTE buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            out.insert(out.end(), buffer, buffer + n);
        fclose(f);
    }
    return out;
}

const Bytes& GifFile(int which)
{
    static Bytes files[3];
    if (files[which].empty()) {
        if (which == 0)
            files[0] = MakeLargeGif();
        else if (which == 1)
            files[1] = ReadFile("/usr/libexec/installed-tests/gdk-pixbuf/circular-table.gif");
        else
            files[2] = ReadFile("/usr/libexec/installed-tests/gdk-pixbuf/aero.gif");
    }
    return files[which];
}

const char* const kGifNames[3] = {"generated 1024x1024", "circular-table 640x360 x9", "aero"};

void GifDecodeOwn(benchmark::State& state)
{
    const Bytes& file = GifFile((int)state.range(0));
    state.SetLabel(kGifNames[state.range(0)]);
    for (auto _ : state) {
        CRasterGIF gif;
        ImageMemoryFile mem((BYTE*)file.data(), (DWORD)file.size());
        bool ok = gif.Decode(&mem);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)file.size());
}

// giflib decodes every image of the file; the decoder here counts the images by passing over
// their data and decodes the first frame: on one-image files both do the same work.
void GifDecodeGiflib(benchmark::State& state)
{
    const Bytes& file = GifFile((int)state.range(0));
    state.SetLabel(kGifNames[state.range(0)]);
    for (auto _ : state) {
        // Reading advances the offset, so each round needs a new reader that starts at 0.
        MemoryReader reader = {&file, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
        int ok = DGifSlurp(gif);
        benchmark::DoNotOptimize(ok);
        // Also frees the images DGifSlurp decoded, so that cleanup is part of the time.
        DGifCloseFile(gif, &error);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)file.size());
}

}   // namespace

BENCHMARK(BmpDecode4096)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyPixels4096)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyPixels4096Warm)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends: 0, 1 and 2 index GifFile's slots and kGifNames alike.
BENCHMARK(GifDecodeOwn)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(GifDecodeGiflib)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
