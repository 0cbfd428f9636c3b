// GDI raster speed against plain memory operations on the same bytes.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Ternary operations with a solid brush, each beside a hand-written loop of the same function
// over the same number of pixels (P the brush value, S the source, D the destination).
struct PSDPxax { static uint32_t F(uint32_t p, uint32_t s, uint32_t d) { return p ^ (s & (d ^ p)); } };
struct DSPDxax { static uint32_t F(uint32_t p, uint32_t s, uint32_t d) { return d ^ (s & (p ^ d)); } };
struct DPSxx { static uint32_t F(uint32_t p, uint32_t s, uint32_t d) { return d ^ p ^ s; } };
struct DPSao { static uint32_t F(uint32_t p, uint32_t s, uint32_t d) { return d | (p & s); } };
struct PDSPanaxn { static uint32_t F(uint32_t p, uint32_t s, uint32_t d) { return ~(p ^ (d & ~(s & p))); } };

// Both sides of each pair work on these two bitmaps, so they read and write the same memory:
// the same loop over two other 3 MB blocks can take up to half as long again on this machine
// (where the pages lie), which a pair with blocks of its own would measure instead of the code.
Dib& RopSource()
{
    static Dib src;
    return src;
}
Dib& RopDest()
{
    static Dib dst;
    return dst;
}

// The pixels every pair starts from.
void FillRopPixels()
{
    std::fill_n(static_cast<uint32_t*>(RopSource().pBits), kWidth * kHeight, 0x123456u);
    std::fill_n(static_cast<uint32_t*>(RopDest().pBits), kWidth * kHeight, 0x654321u);
}

// Doubling: the source's lower-left quarter (512 x 384) stretched over the whole destination.
void BM_StretchBltDouble(benchmark::State& state)
{
    FillRopPixels();
    for (auto _ : state)
        StretchBlt(RopDest().hdc, 0, 0, kWidth, kHeight, RopSource().hdc, 0, kHeight / 2, kWidth / 2, kHeight / 2,
                   SRCCOPY);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_StretchBltDouble);

// The same doubling as a plain loop over the same bytes (bottom-up rows: the lower-left quarter
// is the first half of the first rows): each source row doubled into a destination row, each
// pixel twice, and that row copied into the next, which shows the same source row.
void BM_DoubleLoop(benchmark::State& state)
{
    FillRopPixels();
    const uint32_t* a = static_cast<const uint32_t*>(RopSource().pBits);
    uint32_t* b = static_cast<uint32_t*>(RopDest().pBits);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* d = b + size_t(y) * kWidth;
            if (y % 2) {
                memcpy(d, d - kWidth, size_t(kWidth) * 4);
                continue;
            }
            const uint32_t* s = a + size_t(y / 2) * kWidth;
            for (int x = 0; x < kWidth; ++x)
                d[x] = s[x / 2];
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_DoubleLoop);

template <DWORD kRop>
void BM_BitBltRop(benchmark::State& state)
{
    Dib &src = RopSource(), &dst = RopDest();
    FillRopPixels();
    HBRUSH hbr = CreateSolidBrush(RGB(0x55, 0xAA, 0x0F));
    HGDIOBJ hOld = SelectObject(dst.hdc, hbr);
    for (auto _ : state)
        BitBlt(dst.hdc, 0, 0, kWidth, kHeight, src.hdc, 0, 0, kRop);
    SelectObject(dst.hdc, hOld);
    DeleteObject(hbr);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

template <class Fn>
void BM_HandRop(benchmark::State& state)
{
    FillRopPixels();
    // The brush is known when the blit runs, not when it is compiled, as it is for the blitter.
    uint32_t p = 0x55AA0F;
    benchmark::DoNotOptimize(p);
    uint32_t* __restrict pd = static_cast<uint32_t*>(RopDest().pBits);
    const uint32_t* __restrict ps = static_cast<const uint32_t*>(RopSource().pBits);
    for (auto _ : state) {
        for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
            pd[i] = Fn::F(p, ps[i], pd[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK_TEMPLATE(BM_BitBltRop, 0x00B8074A)->Name("Rop_B8_PSDPxax/zelk");
BENCHMARK_TEMPLATE(BM_HandRop, PSDPxax)->Name("Rop_B8_PSDPxax/hand");
BENCHMARK_TEMPLATE(BM_BitBltRop, 0x00E20746)->Name("Rop_E2_DSPDxax/zelk");
BENCHMARK_TEMPLATE(BM_HandRop, DSPDxax)->Name("Rop_E2_DSPDxax/hand");
BENCHMARK_TEMPLATE(BM_BitBltRop, 0x00960169)->Name("Rop_96_DPSxx/zelk");
BENCHMARK_TEMPLATE(BM_HandRop, DPSxx)->Name("Rop_96_DPSxx/hand");
BENCHMARK_TEMPLATE(BM_BitBltRop, 0x00EA02E9)->Name("Rop_EA_DPSao/zelk");
BENCHMARK_TEMPLATE(BM_HandRop, DPSao)->Name("Rop_EA_DPSao/hand");
// The blitter reads the operation index (bits 16-23) only.
BENCHMARK_TEMPLATE(BM_BitBltRop, 0x00250000)->Name("Rop_25_PDSPanaxn/zelk");
BENCHMARK_TEMPLATE(BM_HandRop, PDSPanaxn)->Name("Rop_25_PDSPanaxn/hand");

// The same operation with an 8x8 pattern brush, beside a loop that tiles the pattern by hand.
void BM_BitBltRopPattern(benchmark::State& state)
{
    Dib &src = RopSource(), &dst = RopDest();
    FillRopPixels();
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> aPat(64);
    for (int i = 0; i < 64; ++i)
        aPat[size_t(i)] = uint32_t(i * 0x010307);
    HBITMAP hbmPat = CreateDIBitmap(dst.hdc, &bmi.bmiHeader, CBM_INIT, aPat.data(), &bmi, DIB_RGB_COLORS);
    HBRUSH hbr = CreatePatternBrush(hbmPat);
    HGDIOBJ hOld = SelectObject(dst.hdc, hbr);
    for (auto _ : state)
        BitBlt(dst.hdc, 0, 0, kWidth, kHeight, src.hdc, 0, 0, 0x00B8074A);
    SelectObject(dst.hdc, hOld);
    DeleteObject(hbr);
    DeleteObject(hbmPat);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BitBltRopPattern)->Name("Rop_B8_PSDPxax_pattern/zelk");

void BM_HandRopPattern(benchmark::State& state)
{
    FillRopPixels();
    std::vector<uint32_t> pat(64);
    for (int i = 0; i < 64; ++i)
        pat[size_t(i)] = uint32_t(i * 0x010307);
    uint32_t* d = static_cast<uint32_t*>(RopDest().pBits);
    const uint32_t* s = static_cast<const uint32_t*>(RopSource().pBits);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* __restrict pd = d + size_t(y) * kWidth;
            const uint32_t* __restrict ps = s + size_t(y) * kWidth;
            const uint32_t* pp = &pat[size_t(y & 7) * 8];
            for (int x = 0; x < kWidth; ++x)
                pd[x] = PSDPxax::F(pp[x & 7], ps[x], pd[x]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_HandRopPattern)->Name("Rop_B8_PSDPxax_pattern/hand");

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
