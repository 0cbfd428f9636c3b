// GDI raster speed against plain memory operations on the same bytes.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gdi/gdi_internal.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Dib {
    HDC hdc;
    HBITMAP hbm;
    void* pBits = nullptr;
    Dib()
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        hdc = CreateCompatibleDC(nullptr);
        hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        SelectObject(hdc, hbm);
    }
};

void BM_BitBltSrcCopy(benchmark::State& state)
{
    static Dib src, dst;
    for (auto _ : state)
        BitBlt(dst.hdc, 0, 0, kWidth, kHeight, src.hdc, 0, 0, SRCCOPY);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltSrcCopy);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<BYTE> a(size_t(kWidth) * kHeight * 4, 1), b(a.size());
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}
BENCHMARK(BM_Memcpy);

void BM_PatBltSolid(benchmark::State& state)
{
    static Dib dst;
    HBRUSH hbr = CreateSolidBrush(RGB(10, 20, 30));
    SelectObject(dst.hdc, hbr);
    for (auto _ : state)
        PatBlt(dst.hdc, 0, 0, kWidth, kHeight, PATCOPY);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PatBltSolid);

void BM_Memset(benchmark::State& state)
{
    std::vector<BYTE> a(size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        memset(a.data(), 0x5A, a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}
BENCHMARK(BM_Memset);

// PSDPxax: a ternary operation with no fast path.
void BM_BitBltPSDPxax(benchmark::State& state)
{
    static Dib src, dst;
    HBRUSH hbr = CreateSolidBrush(RGB(0x55, 0xAA, 0x0F));
    SelectObject(dst.hdc, hbr);
    for (auto _ : state)
        BitBlt(dst.hdc, 0, 0, kWidth, kHeight, src.hdc, 0, 0, 0x00B8074A);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltPSDPxax);

// Text output's inner loop: 8x13 glyph masks painted through the clip in the text colour.
void BM_GlyphPainter8x13(benchmark::State& state)
{
    static Dib dst;
    SetTextColor(dst.hdc, RGB(0, 0, 128));
    BYTE abGlyph[13];
    for (int i = 0; i < 13; ++i)
        abGlyph[i] = BYTE(0x3C ^ (i * 0x11));
    const int nCols = kWidth / 8, nRows = kHeight / 13;
    for (auto _ : state) {
        gdi::GlyphPainter painter(dst.hdc);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c)
                painter.Glyph(c * 8, r * 13, 8, 13, abGlyph, 1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * nCols * nRows);
}
BENCHMARK(BM_GlyphPainter8x13);

} // namespace

BENCHMARK_MAIN();
