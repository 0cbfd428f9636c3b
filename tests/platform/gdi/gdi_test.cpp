// Conformance tests of the GDI drawing surface: one test per area, each check naming what
// Windows does.
#define OEMRESOURCE
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host.h"

namespace {

// A memory DC holding a 32-bpp bottom-up DIB section, filled white.
struct DibDC {
    HDC hdc = nullptr;
    HBITMAP hbm = nullptr;
    HGDIOBJ hOld = nullptr;
    BYTE* pBits = nullptr;
    int cx, cy;
    DibDC(int w, int h, int nBpp = 32, bool bTopDown = false, const RGBQUAD* pColors = nullptr, int nColors = 0)
        : cx(w), cy(h)
    {
        std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
        pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), w, bTopDown ? -h : h, 1, WORD(nBpp), BI_RGB, 0, 0, 0, 0, 0};
        for (int i = 0; i < nColors; ++i)
            pbmi->bmiColors[i] = pColors[i];
        pbmi->bmiHeader.biClrUsed = DWORD(nColors);
        hdc = CreateCompatibleDC(nullptr);
        void* pv = nullptr;
        hbm = CreateDIBSection(hdc, pbmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        pBits = static_cast<BYTE*>(pv);
        hOld = SelectObject(hdc, hbm);
        PatBlt(hdc, 0, 0, w, h, WHITENESS);
    }
    ~DibDC()
    {
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
    COLORREF At(int x, int y) const { return GetPixel(hdc, x, y) & 0xFFFFFF; }
};

// A memory DC holding a monochrome device bitmap.
struct MonoDC {
    HDC hdc;
    HBITMAP hbm;
    HGDIOBJ hOld;
    MonoDC(int w, int h)
    {
        hdc = CreateCompatibleDC(nullptr);
        hbm = CreateBitmap(w, h, 1, 1, nullptr);
        hOld = SelectObject(hdc, hbm);
    }
    ~MonoDC()
    {
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
};

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A logical palette of the entries given.
HPALETTE NewPalette(const std::vector<PALETTEENTRY>& aEntries)
{
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + aEntries.size() * sizeof(PALETTEENTRY));
    auto* plp = reinterpret_cast<LOGPALETTE*>(buf.data());
    plp->palVersion = 0x300;
    plp->palNumEntries = WORD(aEntries.size());
    std::copy(aEntries.begin(), aEntries.end(), plp->palPalEntry);
    return CreatePalette(plp);
}

} // namespace

TEST(Bitmaps, DibSectionLayoutAndDepths)
{
    DibDC d(3, 2);
    BITMAP bm;
    ASSERT_EQ(int(sizeof(BITMAP)), GetObject(d.hbm, sizeof(bm), &bm));
    EXPECT_EQ(3, bm.bmWidth);
    EXPECT_EQ(2, bm.bmHeight);
    EXPECT_EQ(12, bm.bmWidthBytes) << "32-bpp rows are 4 bytes a pixel";
    EXPECT_EQ(32, bm.bmBitsPixel);
    EXPECT_EQ(d.pBits, bm.bmBits);
    SetPixel(d.hdc, 1, 0, RGB(1, 2, 3));
    // Bottom-up: the top row is stored last, pixels as B, G, R.
    const BYTE* pTop = d.pBits + 12;
    EXPECT_EQ(3, pTop[4]);
    EXPECT_EQ(2, pTop[5]);
    EXPECT_EQ(1, pTop[6]);

    DibDC td(3, 2, 24, true);
    SetPixel(td.hdc, 0, 0, RGB(10, 20, 30));
    EXPECT_EQ(30, td.pBits[0]) << "top-down 24-bpp: first stored byte is the top-left blue";
    GetObject(td.hbm, sizeof(bm), &bm);
    EXPECT_EQ(12, bm.bmWidthBytes) << "24-bpp rows of 3 pixels padded to 12 bytes";

    struct DepthCase { int nBpp; COLORREF crIn, crOut; };
    const DepthCase kCases[] = {
        {1, RGB(200, 200, 200), kWhite}, {4, RGB(128, 0, 0), RGB(128, 0, 0)},
        {8, RGB(255, 0, 0), RGB(255, 0, 0)}, {16, RGB(255, 128, 8), RGB(255, 132, 8)},
        {24, RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    for (const DepthCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nBpp << " bpp");
        std::vector<RGBQUAD> colors;
        if (c.nBpp == 1)
            colors.assign(kMono, kMono + 2);
        if (c.nBpp == 4 || c.nBpp == 8)
            for (int i = 0; i < (1 << c.nBpp); ++i)
                colors.push_back({BYTE(i == 1 ? 0 : 0), 0, BYTE(i == 1 ? 128 : i == 2 ? 255 : 0), 0});
        DibDC dd(5, 3, c.nBpp, false, colors.data(), int(colors.size()));
        ASSERT_NE(nullptr, dd.hbm);
        EXPECT_EQ(c.crOut, SetPixel(dd.hdc, 2, 1, c.crIn)) << "SetPixel returns the colour it set";
        EXPECT_EQ(c.crOut, dd.At(2, 1));
    }
}

// A DIB section's bits are whole pages on Windows, so a program that writes a little past them
// (Wine's SetDIBits conformance test fills 1 KB of an 8 x 8 section) writes into its own page.
// Here the bits of small sections were heap blocks of exactly their size: the write ran into the
// next block, and the heap aborted at the next free.
TEST(Bitmaps, DibSectionBitsAreWholePages)
{
    const size_t kPage = 4096;
    struct Case { int cx, cy, nBpp; };
    for (const Case& c : {Case{8, 8, 32}, Case{1, 1, 1}, Case{100, 7, 24}}) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy << " at " << c.nBpp);
        RGBQUAD colors[256] = {};
        DibDC a(c.cx, c.cy, c.nBpp, false, colors, c.nBpp <= 8 ? 1 << c.nBpp : 0);
        DibDC b(c.cx, c.cy, c.nBpp, false, colors, c.nBpp <= 8 ? 1 << c.nBpp : 0);
        ASSERT_NE(nullptr, a.pBits);
        ASSERT_NE(nullptr, b.pBits);
        size_t cbBits = size_t((c.cx * c.nBpp + 31) / 32 * 4) * size_t(c.cy);
        std::vector<BYTE> before(b.pBits, b.pBits + cbBits);
        memset(a.pBits, 0xAA, (cbBits + kPage - 1) / kPage * kPage);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), b.pBits)) << "another section's bits";
    }
}

TEST(Bitmaps, CompatibleBitmapsDibitsAndLimits)
{
    HDC hdcScreen = GetDC(nullptr);
    ASSERT_NE(nullptr, hdcScreen);
    EXPECT_EQ(32, GetDeviceCaps(hdcScreen, BITSPIXEL));
    EXPECT_EQ(96, GetDeviceCaps(hdcScreen, LOGPIXELSY));
    HDC hdcMem = CreateCompatibleDC(hdcScreen);
    HBITMAP hbmDefault = static_cast<HBITMAP>(GetCurrentObject(hdcMem, OBJ_BITMAP));
    BITMAP bm;
    GetObject(hbmDefault, sizeof(bm), &bm);
    EXPECT_EQ(1, bm.bmWidth) << "a new memory DC holds a 1x1 monochrome bitmap";
    EXPECT_EQ(1, bm.bmBitsPixel);
    HBITMAP hbmMono = CreateCompatibleBitmap(hdcMem, 8, 8);
    GetObject(hbmMono, sizeof(bm), &bm);
    EXPECT_EQ(1, bm.bmBitsPixel) << "compatible with a fresh memory DC means monochrome";
    HBITMAP hbmColor = CreateCompatibleBitmap(hdcScreen, 8, 8);
    GetObject(hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(32, bm.bmBitsPixel);
    EXPECT_EQ(nullptr, bm.bmBits) << "device bitmaps expose no bits";

    // GetDIBits of a device bitmap into 24-bpp rows, bottom-up.
    HGDIOBJ hOld = SelectObject(hdcMem, hbmColor);
    PatBlt(hdcMem, 0, 0, 8, 8, BLACKNESS);
    SetPixel(hdcMem, 0, 0, kRed);
    SelectObject(hdcMem, hOld);
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> rows(24 * 8);
    EXPECT_EQ(8, GetDIBits(hdcScreen, hbmColor, 0, 8, rows.data(), &bmi, DIB_RGB_COLORS));
    EXPECT_EQ(255, rows[24 * 7 + 2]) << "the top-left pixel is in the last stored row";
    EXPECT_EQ(0, rows[0 + 2]);

    // The header query fills in the bitmap's own format.
    BITMAPINFO q = {};
    q.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(0, GetDIBits(hdcScreen, hbmColor, 0, 0, nullptr, &q, DIB_RGB_COLORS));
    EXPECT_EQ(32, q.bmiHeader.biBitCount);
    EXPECT_EQ(8u * 8u * 4u, q.bmiHeader.biSizeImage);

    // A forced allocation failure.
    host::SetBitmapSizeLimit(1000);
    EXPECT_EQ(nullptr, CreateCompatibleBitmap(hdcScreen, 100, 100)) << "over the limit";
    EXPECT_NE(nullptr, hbmColor);
    host::SetBitmapSizeLimit(0);

    DeleteObject(hbmMono);
    DeleteObject(hbmColor);
    DeleteDC(hdcMem);
    ReleaseDC(nullptr, hdcScreen);
}

TEST(Bitmaps, BitsOfANegativeCountAndAnEmptySize)
{
    // GetBitmapBits reads a negative count as a huge one: the whole bitmap is copied.
    const BYTE kRows[2][2] = {{0x81, 0}, {0x42, 0}};
    HBITMAP hbm = CreateBitmap(8, 2, 1, 1, kRows);
    ASSERT_NE(nullptr, hbm);
    for (LONG cb : {LONG(-1), LONG(-1000), LONG(~0u)}) {
        SCOPED_TRACE(testing::Message() << "count " << cb);
        BYTE buf[8];
        memset(buf, 0xAA, sizeof(buf));
        EXPECT_EQ(4, GetBitmapBits(hbm, cb, buf));
        EXPECT_EQ(0, memcmp(buf, kRows, 4));
        EXPECT_EQ(0xAA, buf[4]) << "nothing past the bitmap";
    }
    DeleteObject(hbm);

    // An empty size is the stock 1x1 monochrome bitmap, whatever planes and depth are asked for.
    const int kEmpty[][4] = {{0, 0, 0, 0}, {0, 5, 1, 32}, {5, 0, 3, 8}, {0, 0, 1, 1}};
    for (const auto& c : kEmpty) {
        SCOPED_TRACE(testing::Message() << c[0] << "x" << c[1] << ", planes " << c[2] << ", bits " << c[3]);
        HBITMAP h = CreateBitmap(c[0], c[1], UINT(c[2]), UINT(c[3]), nullptr);
        ASSERT_NE(nullptr, h);
        BITMAP bm = {};
        ASSERT_EQ(int(sizeof(bm)), GetObject(h, sizeof(bm), &bm));
        EXPECT_EQ(1, bm.bmWidth);
        EXPECT_EQ(1, bm.bmHeight);
        EXPECT_EQ(1, bm.bmBitsPixel);
    }

    // A DIB section's table is whole: its count is the full size up to 8 bits a pixel, whatever
    // was given, and none above.
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
    for (WORD nBpp : {WORD(1), WORD(4), WORD(8), WORD(16), WORD(24), WORD(32)}) {
        SCOPED_TRACE(testing::Message() << nBpp << " bpp");
        pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, nBpp, BI_RGB, 0, 0, 0, 37, 0};
        void* pv = nullptr;
        HBITMAP hdib = CreateDIBSection(nullptr, pbmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        ASSERT_NE(nullptr, hdib);
        DIBSECTION ds = {};
        ASSERT_EQ(int(sizeof(ds)), GetObject(hdib, sizeof(ds), &ds));
        EXPECT_EQ(nBpp > 8 ? 0u : 1u << nBpp, ds.dsBmih.biClrUsed);
        DeleteObject(hdib);
    }
    // A top-down section is described with a positive height all the same.
    pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pvTop = nullptr;
    HBITMAP hTop = CreateDIBSection(nullptr, pbmi, DIB_RGB_COLORS, &pvTop, nullptr, 0);
    ASSERT_NE(nullptr, hTop);
    DIBSECTION dsTop = {};
    ASSERT_EQ(int(sizeof(dsTop)), GetObject(hTop, sizeof(dsTop), &dsTop));
    EXPECT_EQ(3, dsTop.dsBmih.biHeight);
    EXPECT_EQ(3, dsTop.dsBm.bmHeight);
    DeleteObject(hTop);
}

TEST(Bitmaps, EightBitDibitsOfAColourBitmapTakeWindowsTable)
{
    // The default palette's first and last ten colours at the ends; between them the index as
    // three bits of red, three of green and two of blue.
    HDC hdcScreen = GetDC(nullptr);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 4, 4);
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
    pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    BYTE bits[16] = {};
    EXPECT_EQ(4, GetDIBits(hdcScreen, hbm, 0, 4, bits, pbmi, DIB_RGB_COLORS));
    const struct { int i; BYTE r, g, b; } kEntries[] = {
        {0, 0, 0, 0}, {7, 192, 192, 192}, {9, 166, 202, 240}, {10, 0x40, 0x20, 0},
        {100, 0x80, 0x80, 0x40}, {245, 0xA0, 0xC0, 0xC0}, {246, 255, 251, 240}, {255, 255, 255, 255},
    };
    for (const auto& e : kEntries) {
        SCOPED_TRACE(testing::Message() << "entry " << e.i);
        const RGBQUAD& q = pbmi->bmiColors[e.i];
        EXPECT_EQ(e.r, q.rgbRed);
        EXPECT_EQ(e.g, q.rgbGreen);
        EXPECT_EQ(e.b, q.rgbBlue);
    }
    DeleteObject(hbm);
    ReleaseDC(nullptr, hdcScreen);
}

TEST(Bitmaps, ColourDeviceBitmapsGoOnlyIntoDcsOfTheirDepth)
{
    // Windows checks a colour bitmap of CreateBitmap against the format of the DC it is selected
    // into: a memory DC of the screen takes monochrome and 32-bpp device bitmaps only.
    HDC hdcMem = CreateCompatibleDC(nullptr);
    const struct {
        UINT nBpp;
        bool bTaken;
    } kCases[] = {{1, true}, {2, false}, {4, false}, {8, false}, {16, false}, {24, false}, {32, true}};
    for (const auto& c : kCases) {
        HBITMAP hbm = CreateBitmap(4, 4, 1, c.nBpp, nullptr);
        ASSERT_NE(nullptr, hbm) << c.nBpp;
        HGDIOBJ hOld = SelectObject(hdcMem, hbm);
        EXPECT_EQ(c.bTaken, hOld != nullptr) << c.nBpp << " bpp";
        if (hOld)
            SelectObject(hdcMem, hOld);
        DeleteObject(hbm);
    }
    DeleteDC(hdcMem);

    // DIB sections go into any memory DC, whatever their depth.
    DibDC dib(4, 4, 8);
    EXPECT_EQ(dib.hbm, GetCurrentObject(dib.hdc, OBJ_BITMAP));

    // An icon keeps a colour image of the screen's depth, so one made from 4-bpp bits still draws
    // them: a mask of ones keeps the white below, a black image XORed in leaves it white.
    std::vector<BYTE> andBits(2 * 16, 0xFF), xorBits(8 * 16, 0);
    HICON hIcon = CreateIcon(nullptr, 16, 16, 1, 4, andBits.data(), xorBits.data());
    ASSERT_NE(nullptr, hIcon);
    DibDC canvas(16, 16);
    EXPECT_TRUE(DrawIconEx(canvas.hdc, 0, 0, hIcon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(kWhite, canvas.At(5, 5));
    DestroyIcon(hIcon);
}

// 24-bit rows are read in blocks of eight and four pixels with the last ones one by one: every
// width and start column gives each pixel its own three bytes, the fourth byte of a 32-bit pixel
// written clear, and nothing past the row is read (the sanitizer build checks the DIB's block,
// which ends with the last pixel).
TEST(Bitmaps, TwentyFourBitRowsOfEveryWidthAndStart)
{
    for (int w = 1; w <= 40; ++w) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<BYTE> bits(size_t(w * 3));   // the padding left out: reads stop at the pixels
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = BYTE(7 * i + w);
        for (int x0 = 0; x0 < std::min(w, 5); ++x0) {
            DibDC d(w, 1);
            SetDIBitsToDevice(d.hdc, 0, 0, DWORD(w - x0), 1, x0, 0, 0, 1, bits.data(), &bmi, DIB_RGB_COLORS);
            for (int x = x0; x < w; ++x) {
                const BYTE* px = &bits[size_t(x * 3)];
                EXPECT_EQ(RGB(px[2], px[1], px[0]), d.At(x - x0, 0)) << "width " << w << " from " << x0 << " pixel " << x;
                EXPECT_EQ(0, d.pBits[size_t(x - x0) * 4 + 3]) << "width " << w << " from " << x0 << " pixel " << x;
            }
        }
    }
}

TEST(Bitmaps, SetDIBitsToDeviceCountsSourceRowsFromTheBottom)
{
    // 2x4 24-bpp bottom-up DIB: stored rows 0..3 (bottom first) in four colours.
    const COLORREF kRows[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(8 * 4, 0);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 2; ++x)
            bits[size_t(r * 8 + x * 3 + 2)] = GetRValue(kRows[r]);
    DibDC d(2, 4);
    // Source rectangle: 2 rows starting 1 row above the bottom -> stored rows 1 and 2. The answer
    // counts the scans up to the rectangle's top.
    EXPECT_EQ(3, SetDIBitsToDevice(d.hdc, 0, 0, 2, 2, 0, 1, 0, 4, bits.data(), &bmi, DIB_RGB_COLORS));
    EXPECT_EQ(kRows[2], d.At(0, 0)) << "the top destination row shows the upper source row";
    EXPECT_EQ(kRows[1], d.At(0, 1));
    EXPECT_EQ(kWhite, d.At(0, 2)) << "rows below the rectangle are untouched";

    // An 8-bpp DIB with a colour table, and one whose table indexes the DC's palette.
    struct {
        BITMAPINFOHEADER bih;
        RGBQUAD colors[2];
    } pal8 = {{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 255, 0}, {255, 0, 0, 0}}};
    const BYTE abIdx[4] = {1, 0, 0, 0};
    DibDC p8(2, 1);
    SetDIBitsToDevice(p8.hdc, 0, 0, 2, 1, 0, 0, 0, 1, abIdx, reinterpret_cast<BITMAPINFO*>(&pal8), DIB_RGB_COLORS);
    EXPECT_EQ(kBlue, p8.At(0, 0));
    EXPECT_EQ(kRed, p8.At(1, 0));
    WORD* pwIdx = reinterpret_cast<WORD*>(pal8.colors);
    pwIdx[0] = 13;   // default palette: 13 red, 16 blue
    pwIdx[1] = 16;
    SetDIBitsToDevice(p8.hdc, 0, 0, 2, 1, 0, 0, 0, 1, abIdx, reinterpret_cast<BITMAPINFO*>(&pal8), DIB_PAL_COLORS);
    EXPECT_EQ(kBlue, p8.At(0, 0)) << "DIB_PAL_COLORS";
    EXPECT_EQ(kRed, p8.At(1, 0));

    // StretchDIBits doubles the two bottom rows; ySrc counts from the bottom too.
    DibDC e(4, 4);
    SetStretchBltMode(e.hdc, COLORONCOLOR);
    EXPECT_EQ(4, StretchDIBits(e.hdc, 0, 0, 4, 4, 0, 0, 2, 2, bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(kRows[1], e.At(3, 0));
    EXPECT_EQ(kRows[1], e.At(3, 1));
    EXPECT_EQ(kRows[0], e.At(0, 3));
}

TEST(Bitmaps, GetDIBitsOverPartOfTheScanLines)
{
    // The caller's DIB has its top row on the bitmap's top row; scan lines count from its
    // bottom however it is stored and come out in its own row order, rows outside the bitmap as
    // zeros. The answer counts the rows copied; a start past the DIB's height answers 1.
    for (bool bSourceTopDown : {false, true}) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, bSourceTopDown ? -8 : 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        DWORD* pSrc = nullptr;
        HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pSrc), nullptr, 0);
        ASSERT_NE(nullptr, hbm);
        for (DWORD i = 0; i < 64; ++i)
            pSrc[i] = i;
        // Row r of the picture counted from its bottom, as its first pixel's value.
        auto rowValue = [&](int r) { return DWORD((bSourceTopDown ? 7 - r : r) * 8); };
        struct ScanCase { LONG lHeight; UINT uStart, cLines; int nReturn; std::vector<int> aRows; };   // -1: zeros
        const ScanCase kCases[] = {
            {8, 0, 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
            {8, 1, 5, 5, {1, 2, 3, 4, 5}},
            {8, 1, 12, 7, {1, 2, 3, 4, 5, 6, 7}},
            {8, 9, 12, 1, {}},
            {16, 1, 12, 5, {-1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4}},
            {16, 2, 3, 0, {-1, -1, -1}},
            {5, 1, 2, 2, {4, 5}},
            {-8, 0, 8, 8, {7, 6, 5, 4, 3, 2, 1, 0}},
            {-8, 1, 5, 5, {5, 4, 3, 2, 1}},
            {-8, 3, 13, 5, {7, 6, 5, 4, 3}},
            {-16, 1, 12, 5, {4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1}},
            {-16, 9, 12, 7, {7, 6, 5, 4, 3, 2, 1}},
            {-16, 18, 12, 1, {}},
            {-5, 1, 2, 2, {5, 4}},
        };
        HDC hdc = GetDC(nullptr);
        for (const ScanCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << (bSourceTopDown ? "top-down" : "bottom-up") << " bitmap, height "
                                            << c.lHeight << ", from " << c.uStart << ", " << c.cLines << " lines");
            BITMAPINFO out = {};
            out.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, c.lHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            std::vector<DWORD> aData(128, 0xAAAAAAAA);
            EXPECT_EQ(c.nReturn, GetDIBits(hdc, hbm, c.uStart, c.cLines, aData.data(), &out, DIB_RGB_COLORS));
            for (size_t k = 0; k < 16; ++k) {
                DWORD dwWant = k >= c.aRows.size() ? 0xAAAAAAAA : c.aRows[k] < 0 ? 0 : rowValue(c.aRows[k]) + 3;
                EXPECT_EQ(dwWant, aData[k * 8 + 3]) << "row " << k << " of the buffer";
            }
        }
        ReleaseDC(nullptr, hdc);
        DeleteObject(hbm);
    }
}

TEST(Bitmaps, GetDIBitsWritesRowsAtTheCallersWidth)
{
    // The caller's DIB is as wide as its header says: a narrower one gets the left pixels of each
    // row, its rows as far apart as its own width makes them; a wider one gets zeros past the
    // bitmap's right edge.
    for (LONG lSource : {2L, -2L}) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, lSource, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        DWORD* pSrc = nullptr;
        HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pSrc), nullptr, 0);
        ASSERT_NE(nullptr, hbm);
        // Top row 1, 2; bottom row 3, 4, whichever way the bitmap is stored.
        const DWORD kTop[2] = {1, 2}, kBottom[2] = {3, 4};
        memcpy(pSrc, lSource < 0 ? kTop : kBottom, sizeof(kTop));
        memcpy(pSrc + 2, lSource < 0 ? kBottom : kTop, sizeof(kTop));
        HDC hdc = GetDC(nullptr);
        struct WidthCase { LONG lWidth, lHeight; std::vector<DWORD> aWant; };
        const WidthCase kCases[] = {
            {1, 2, {3, 1, 0xAA}},
            {1, -2, {1, 3, 0xAA}},
            {3, 2, {3, 4, 0, 1, 2, 0, 0xAA}},
        };
        for (const WidthCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << "source height " << lSource << ", width " << c.lWidth << ", height "
                                            << c.lHeight);
            BITMAPINFO out = {};
            out.bmiHeader = {sizeof(BITMAPINFOHEADER), c.lWidth, c.lHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            std::vector<DWORD> aData(c.aWant.size(), 0xAA);
            EXPECT_EQ(2, GetDIBits(hdc, hbm, 0, 2, aData.data(), &out, DIB_RGB_COLORS));
            EXPECT_EQ(c.aWant, aData);
        }
        ReleaseDC(nullptr, hdc);
        DeleteObject(hbm);
    }
}

TEST(Bitmaps, GetDIBitsRefusesANegativeWidth)
{
    // A DIB is never a negative number of pixels wide: GetDIBits answers 0 and writes nothing,
    // with bits or without, however many rows the header claims.
    DWORD* pSrc = nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pSrc), nullptr, 0);
    ASSERT_NE(nullptr, hbm);
    HDC hdc = GetDC(nullptr);
    const LONG kHeights[] = {2, -2, LONG(0xAAAAAAAA)};
    for (LONG lHeight : kHeights) {
        SCOPED_TRACE(testing::Message() << "height " << lHeight);
        BITMAPINFO out = {};
        out.bmiHeader = {sizeof(BITMAPINFOHEADER), -2, lHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<DWORD> aData(64, 0xAAAAAAAA);
        EXPECT_EQ(0, GetDIBits(hdc, hbm, 0, 0xAAAAAAAA, aData.data(), &out, DIB_RGB_COLORS));
        EXPECT_EQ(std::vector<DWORD>(64, 0xAAAAAAAA), aData);
        EXPECT_EQ(0, GetDIBits(hdc, hbm, 0, 2, nullptr, &out, DIB_RGB_COLORS));
    }
    ReleaseDC(nullptr, hdc);
    DeleteObject(hbm);
}

TEST(Bitmaps, StretchDIBitsCountsRowsOfATopDownDibFromTheBottom)
{
    // A 1 x 4 top-down DIB, rows 0 (top) to 3. Stretched or from a row other than 0 the source
    // rectangle counts from the DIB's bottom; an unstretched copy from row 0 starts at its top.
    const DWORD kColumn[4] = {0x10, 0x11, 0x12, 0x13};
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    struct RowCase { int cyDst, ySrc, cySrc; std::vector<DWORD> aGot; };
    const RowCase kCases[] = {
        {1, 1, 1, {0x12}},
        {1, 3, 1, {0x10}},
        {2, 1, 2, {0x11, 0x12}},
        {2, 2, 2, {0x10, 0x11}},
        {3, 1, 3, {0x10, 0x11, 0x12}},
        {2, 0, 1, {0x13, 0x13}},
        {4, 1, 2, {0x11, 0x11, 0x12, 0x12}},
        {1, 0, 1, {0x10}},
        {3, 0, 3, {0x10, 0x11, 0x12}},
        {4, 0, 4, {0x10, 0x11, 0x12, 0x13}},
    };
    for (const RowCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.cySrc << " rows from " << c.ySrc << " onto " << c.cyDst);
        DibDC d(1, 4, 32, true);
        memset(d.pBits, 0xFF, 16);
        StretchDIBits(d.hdc, 0, 0, 1, c.cyDst, 0, c.ySrc, 1, c.cySrc, kColumn, &bmi, DIB_RGB_COLORS, SRCCOPY);
        for (size_t y = 0; y < c.aGot.size(); ++y)
            EXPECT_EQ(c.aGot[y], reinterpret_cast<const DWORD*>(d.pBits)[y]) << "row " << y;
    }
}

TEST(RasterOps, StretchBltOntoOnePixelLeavesTheLastSourcePixelOut)
{
    // BLACKONWHITE ANDs the pixels it drops into the one it keeps. Onto one device pixel a source
    // run given forwards gives all its pixels but the last; given backwards, all of them; onto
    // two pixels each takes its share.
    const DWORD kRows[8] = {0xFF00, 0xF0F0, 0xCCCC, 0xAAAA, 0x00FF, 0x00FF, 0x00FF, 0x00FF};
    DibDC src(4, 2, 32, true);
    memcpy(src.pBits, kRows, sizeof(kRows));
    struct ShrinkCase { int cxDst, cyDst, xSrc, cxSrc, cySrc; std::vector<DWORD> aGot; };
    const ShrinkCase kCases[] = {
        {1, 1, 0, 2, 1, {0xFF00}},
        {1, 1, 0, 3, 1, {0xFF00 & 0xF0F0}},
        {1, 1, 0, 4, 1, {0xFF00 & 0xF0F0 & 0xCCCC}},
        {1, 1, 2, -2, 1, {0xF0F0 & 0xCCCC}},
        {2, 1, 0, 4, 1, {0xFF00 & 0xF0F0, 0xCCCC & 0xAAAA}},
        {1, 1, 0, 1, 2, {0xFF00}},
    };
    for (const ShrinkCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.cxSrc << " x " << c.cySrc << " from " << c.xSrc << " onto " << c.cxDst
                                        << " x " << c.cyDst);
        DibDC d(4, 1, 32, true);
        memset(d.pBits, 0, 16);
        EXPECT_EQ(BLACKONWHITE, GetStretchBltMode(d.hdc));
        StretchBlt(d.hdc, 0, 0, c.cxDst, c.cyDst, src.hdc, c.xSrc, 0, c.cxSrc, c.cySrc, SRCCOPY);
        for (size_t x = 0; x < c.aGot.size(); ++x)
            EXPECT_EQ(c.aGot[x], reinterpret_cast<const DWORD*>(d.pBits)[x] & 0xFFFFFF) << "x " << x;
    }
}

TEST(RasterOps, AllTernaryOperationsOnOneBitCombinations)
{
    EXPECT_EQ(0xCCu, (DWORD(SRCCOPY) >> 16) & 0xFF);
    EXPECT_EQ(0xF0u, (DWORD(PATCOPY) >> 16) & 0xFF);
    EXPECT_EQ(0x55u, (DWORD(DSTINVERT) >> 16) & 0xFF);
    // Column i holds P = bit 2, S = bit 1, D = bit 0 of i; the result is bit i of the code.
    const BYTE kP = 0x0F, kS = 0x33, kD = 0x55;   // columns 0..7, most significant bit first
    for (int nDepth : {1, 32}) {
        SCOPED_TRACE(testing::Message() << "destination depth " << nDepth);
        BYTE abPat[16];
        for (int i = 0; i < 8; ++i) {
            abPat[2 * i] = kP;
            abPat[2 * i + 1] = 0;
        }
        HBITMAP hbmPat = CreateBitmap(8, 8, 1, 1, abPat);
        HBRUSH hbr = CreatePatternBrush(hbmPat);
        MonoDC src(8, 1);
        BYTE abSrc[2] = {kS, 0};
        SetBitmapBits(src.hbm, 2, abSrc);
        const RGBQUAD kMono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        DibDC dst(8, 1, nDepth, false, kMono, nDepth == 1 ? 2 : 0);
        SelectObject(dst.hdc, hbr);
        SetTextColor(dst.hdc, kBlack);   // monochrome sources and patterns: 0 -> text colour
        SetBkColor(dst.hdc, kWhite);     // 1 -> background colour
        int nFailures = 0;
        for (int rop = 0; rop < 256; ++rop) {
            for (int i = 0; i < 8; ++i)
                SetPixel(dst.hdc, i, 0, ((kD << i) & 0x80) ? kWhite : kBlack);
            BitBlt(dst.hdc, 0, 0, 8, 1, src.hdc, 0, 0, DWORD(rop) << 16);
            for (int i = 0; i < 8; ++i) {
                int p = (kP << i & 0x80) ? 1 : 0, s = (kS << i & 0x80) ? 1 : 0, d = (kD << i & 0x80) ? 1 : 0;
                int nExpected = (rop >> ((p << 2) | (s << 1) | d)) & 1;
                int nGot = dst.At(i, 0) == kWhite ? 1 : 0;
                if (nExpected != nGot && ++nFailures < 10)
                    ADD_FAILURE() << "rop 0x" << std::hex << rop << " P" << p << " S" << s << " D" << d
                                  << ": expected " << nExpected << ", got " << nGot;
            }
        }
        EXPECT_EQ(0, nFailures);
        SelectObject(dst.hdc, GetStockObject(WHITE_BRUSH));
        DeleteObject(hbr);
        DeleteObject(hbmPat);
    }
}

// A solid brush takes its own loops (the brush is one value for the whole blit): every code,
// through BitBlt and, where no source is used, PatBlt, must combine each bit of colours as the
// code's truth table says.
TEST(RasterOps, SolidBrushesCombineEveryBitOfAColour)
{
    const COLORREF kBrush = RGB(0x55, 0xAA, 0x0F);
    const COLORREF aSrc[4] = {RGB(0x33, 0xCC, 0xF0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x12, 0x34, 0x56)};
    const COLORREF aDst[4] = {RGB(0x0F, 0x55, 0x3C), RGB(255, 255, 255), RGB(0x81, 0x7E, 0x18), RGB(0, 0, 0)};
    DibDC src(4, 1), dst(4, 1);
    for (int i = 0; i < 4; ++i)
        SetPixel(src.hdc, i, 0, aSrc[i]);
    HBRUSH hbr = CreateSolidBrush(kBrush);
    HGDIOBJ hOld = SelectObject(dst.hdc, hbr);
    int nFailures = 0;
    for (int rop = 0; rop < 256; ++rop) {
        bool bSource = ((rop >> 2) & 0x33) != (rop & 0x33);
        for (bool bPatBlt : {false, true}) {
            if (bPatBlt && bSource)
                continue;
            for (int i = 0; i < 4; ++i)
                SetPixel(dst.hdc, i, 0, aDst[i]);
            if (bPatBlt)
                PatBlt(dst.hdc, 0, 0, 4, 1, DWORD(rop) << 16);
            else
                BitBlt(dst.hdc, 0, 0, 4, 1, src.hdc, 0, 0, DWORD(rop) << 16);
            for (int i = 0; i < 4; ++i) {
                COLORREF crExpected = 0;
                for (int bit = 0; bit < 24; ++bit) {
                    int p = (kBrush >> bit) & 1, s = (aSrc[i] >> bit) & 1, d = (aDst[i] >> bit) & 1;
                    crExpected |= COLORREF((rop >> ((p << 2) | (s << 1) | d)) & 1) << bit;
                }
                if (dst.At(i, 0) != crExpected && ++nFailures < 10)
                    ADD_FAILURE() << (bPatBlt ? "PatBlt" : "BitBlt") << " rop 0x" << std::hex << rop << " pixel " << i
                                  << ": expected " << crExpected << ", got " << dst.At(i, 0);
            }
        }
    }
    EXPECT_EQ(0, nFailures);
    SelectObject(dst.hdc, hOld);
    DeleteObject(hbr);
}

// Blits of whole rows between surfaces of one width and row order run as one long row; the
// result must be what the operation gives pixel by pixel, rows kept apart wherever either
// surface's row order differs, a clip or the source's end cuts the rows.
TEST(RasterOps, WholeRowBlitsGiveTheRowByRowResult)
{
    const COLORREF kBrush = RGB(0x55, 0xAA, 0x0F);
    auto srcColour = [](int x, int y) { return RGB(x * 40 + y, 0xF0 - y * 30, (x * 7 + y * 11) & 0xFF); };
    auto dstColour = [](int x, int y) { return RGB(0x0F + y * 20, x * 50, 0x3C ^ (x + y)); };
    auto apply = [](int rop, COLORREF p, COLORREF s, COLORREF d) {
        COLORREF r = 0;
        for (int bit = 0; bit < 24; ++bit)
            r |= COLORREF((rop >> ((((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1))) & 1) << bit;
        return r;
    };
    // The clip: none, rows 1-2, or rows 1-2 without column 2 (two spans a row).
    struct Case { const char* name; int ySrc; int nClip; };
    const Case cases[] = {{"all rows", 1, 0}, {"clipped to rows 1-2", 0, 1}, {"source ends after two rows", 4, 0},
                          {"clipped to two spans of rows 1-2", 0, 2}};
    for (const Case& c : cases)
        for (int nSrcBpp : {32, 24})
            for (bool bSrcTopDown : {false, true})
                for (bool bDstTopDown : {false, true})
                    for (int rop : {0xB8, 0xCC, 0x66}) {
                        SCOPED_TRACE(testing::Message() << c.name << ", source " << nSrcBpp << " bits, top-down "
                                                        << bSrcTopDown << ", destination top-down " << bDstTopDown
                                                        << ", rop 0x" << std::hex << rop);
                        DibDC src(5, 6, nSrcBpp, bSrcTopDown), dst(5, 4, 32, bDstTopDown);
                        for (int y = 0; y < 6; ++y)
                            for (int x = 0; x < 5; ++x) {
                                SetPixel(src.hdc, x, y, srcColour(x, y));
                                if (y < 4)
                                    SetPixel(dst.hdc, x, y, dstColour(x, y));
                            }
                        HBRUSH hbr = CreateSolidBrush(kBrush);
                        HGDIOBJ hOld = SelectObject(dst.hdc, hbr);
                        HRGN hrgn = CreateRectRgn(0, 1, 5, 3);
                        if (c.nClip == 2) {
                            HRGN hrgnColumn = CreateRectRgn(2, 1, 3, 3);
                            CombineRgn(hrgn, hrgn, hrgnColumn, RGN_DIFF);
                            DeleteObject(hrgnColumn);
                        }
                        if (c.nClip)
                            SelectClipRgn(dst.hdc, hrgn);
                        BitBlt(dst.hdc, 0, 0, 5, 4, src.hdc, 0, c.ySrc, DWORD(rop) << 16);
                        SelectClipRgn(dst.hdc, nullptr);   // pixels outside the clip read as invalid
                        for (int y = 0; y < 4; ++y)
                            for (int x = 0; x < 5; ++x) {
                                int sy = c.ySrc + y;
                                bool bChanged = (!c.nClip || (y >= 1 && y < 3 && (c.nClip == 1 || x != 2))) && sy < 6;
                                COLORREF crExpected =
                                    bChanged ? apply(rop, kBrush, srcColour(x, sy), dstColour(x, y)) : dstColour(x, y);
                                ASSERT_EQ(crExpected, dst.At(x, y)) << "pixel " << x << ", " << y;
                            }
                        DeleteObject(hrgn);
                        SelectObject(dst.hdc, hOld);
                        DeleteObject(hbr);
                    }
}

TEST(RasterOps, MirroredBlitsCutTheirSourceUnmirrored)
{
    // A row of six pixels 1..6 into a black row of eight; each case gives the eight values after.
    // A mirrored copy whose source reaches past the source loses the destination on the side the
    // source lost, as if it were not mirrored; the destination's own edge cuts the mirrored picture.
    // Both extents negative: no mirror, both rectangles end before their start pixels.
    struct Case { int xd, wd, xs, ws; int aExpected[8]; };
    const Case kCases[] = {
        {3, -4, 0, 4, {4, 3, 2, 1, 0, 0, 0, 0}},   {0, 4, 3, -4, {4, 3, 2, 1, 0, 0, 0, 0}},
        {7, -8, 2, 8, {6, 5, 4, 3, 0, 0, 0, 0}},   {7, -8, 0, 8, {6, 5, 4, 3, 2, 1, 0, 0}},
        {0, 8, 8, -8, {6, 5, 4, 3, 2, 0, 0, 0}},   {0, 8, 5, -8, {0, 0, 6, 5, 4, 3, 2, 1}},
        {3, -4, -1, 4, {0, 3, 2, 1, 0, 0, 0, 0}},  {2, -6, 0, 6, {3, 2, 1, 0, 0, 0, 0, 0}},
        {0, 8, 2, -4, {0, 0, 3, 3, 2, 2, 1, 1}},   {7, -8, -2, 4, {0, 0, 0, 0, 2, 2, 1, 1}},
        {6, -8, 0, 4, {4, 3, 3, 2, 2, 1, 1, 0}},   {0, 4, 7, -8, {6 & 5, 4 & 3, 2 & 1, 0, 0, 0, 0, 0}},
        {1, -2, 1, -2, {1, 0, 0, 0, 0, 0, 0, 0}},  {4, -4, 4, -4, {1, 2, 3, 4, 0, 0, 0, 0}},
        {0, 4, -1, 4, {0, 1, 2, 3, 0, 0, 0, 0}},
    };
    DibDC src(6, 1);
    for (int i = 0; i < 6; ++i)
        SetPixel(src.hdc, i, 0, RGB(i + 1, 0, 0));
    const uint32_t aDib[6] = {1u << 16, 2u << 16, 3u << 16, 4u << 16, 5u << 16, 6u << 16};
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 6, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    DibDC dst(8, 1);
    for (const Case& c : kCases)
        for (bool bDib : {false, true}) {
            if (bDib && c.ws < 0)
                continue;   // StretchDIBits draws nothing from a source given backwards
            SCOPED_TRACE(testing::Message() << (bDib ? "StretchDIBits" : "StretchBlt") << " x " << c.xd << " width "
                                            << c.wd << " from x " << c.xs << " width " << c.ws);
            PatBlt(dst.hdc, 0, 0, 8, 1, BLACKNESS);
            if (bDib)
                StretchDIBits(dst.hdc, c.xd, 0, c.wd, 1, c.xs, 0, c.ws, 1, aDib, &bi, DIB_RGB_COLORS, SRCCOPY);
            else
                StretchBlt(dst.hdc, c.xd, 0, c.wd, 1, src.hdc, c.xs, 0, c.ws, 1, SRCCOPY);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(COLORREF(RGB(c.aExpected[i], 0, 0)), dst.At(i, 0)) << "pixel " << i;
        }

    // Upwards too, where a DIB's source rows count from its bottom: a 2 x 2 top-down DIB from
    // (1, 1), half outside it, mirrored onto (1, 1) backwards keeps its one pixel in the bottom
    // left corner.
    const uint32_t aQuad[4] = {0x10, 0x20, 0x30, 0x40};
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -2;
    DibDC quad(2, 2);
    PatBlt(quad.hdc, 0, 0, 2, 2, BLACKNESS);
    StretchDIBits(quad.hdc, 1, 1, -2, -2, 1, 1, 2, 2, aQuad, &bi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(COLORREF(RGB(0, 0, 0x20)), quad.At(0, 1));
    EXPECT_EQ(COLORREF(0), quad.At(0, 0) | quad.At(1, 0) | quad.At(1, 1));

    // One axis mirrored and the other run back on both sides: the two runs back cancel, each from
    // its start pixel, and the whole picture comes mirrored on the first axis only.
    // A B / C D gives B A / D C across, C D / A B up and down.
    DibDC abcd(2, 2);
    const COLORREF kA = RGB(1, 0, 0), kB = RGB(2, 0, 0), kC = RGB(3, 0, 0), kD = RGB(4, 0, 0);
    SetPixel(abcd.hdc, 0, 0, kA);
    SetPixel(abcd.hdc, 1, 0, kB);
    SetPixel(abcd.hdc, 0, 1, kC);
    SetPixel(abcd.hdc, 1, 1, kD);
    struct BackCase { int xd, yd, wd, hd, xs, ys, ws, hs; COLORREF aExpected[4]; };
    const BackCase kBack[] = {
        {1, 1, -2, -2, 0, 1, 2, -2, {kB, kA, kD, kC}},
        {1, 1, -2, -2, 1, 0, -2, 2, {kC, kD, kA, kB}},
        {1, 1, -2, -2, 1, 1, -2, -2, {kA, 0, 0, 0}},   // neither mirrors: the plain rectangles
    };
    for (const BackCase& c : kBack) {
        SCOPED_TRACE(testing::Message() << "from " << c.xs << "," << c.ys << " size " << c.ws << "," << c.hs);
        DibDC out(2, 2);
        PatBlt(out.hdc, 0, 0, 2, 2, BLACKNESS);
        StretchBlt(out.hdc, c.xd, c.yd, c.wd, c.hd, abcd.hdc, c.xs, c.ys, c.ws, c.hs, SRCCOPY);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.aExpected[i], out.At(i % 2, i / 2)) << "pixel " << i;
    }
}

TEST(RasterOps, AllBinaryMixModes)
{
    // Pen P over destination D: R2 code - 1 holds the result in bit (P << 1 | D).
    for (int nRop2 = R2_BLACK; nRop2 <= R2_WHITE; ++nRop2) {
        SCOPED_TRACE(testing::Message() << "R2 mode " << nRop2);
        DibDC d(2, 2);
        for (int p = 0; p < 2; ++p) {
            SetPixel(d.hdc, 0, p, kBlack);   // D = 0
            SetPixel(d.hdc, 1, p, kWhite);   // D = 1
            HPEN hPen = CreatePen(PS_SOLID, 1, p ? kWhite : kBlack);
            HGDIOBJ hOld = SelectObject(d.hdc, hPen);
            SetROP2(d.hdc, nRop2);
            MoveToEx(d.hdc, 0, p, nullptr);
            LineTo(d.hdc, 2, p);
            SelectObject(d.hdc, hOld);
            DeleteObject(hPen);
            for (int dd = 0; dd < 2; ++dd) {
                int nExpected = ((nRop2 - 1) >> ((p << 1) | dd)) & 1;
                EXPECT_EQ(nExpected ? kWhite : kBlack, d.At(dd, p)) << "P" << p << " D" << dd;
            }
        }
    }
}

TEST(RasterOps, BlitsStretchAndMirror)
{
    DibDC src(4, 1);
    const COLORREF kCols[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};
    for (int i = 0; i < 4; ++i)
        SetPixel(src.hdc, i, 0, kCols[i]);
    DibDC dst(8, 3);
    StretchBlt(dst.hdc, 3, 0, -4, 1, src.hdc, 0, 0, 4, 1, SRCCOPY);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kCols[3 - i], dst.At(i, 0)) << "negative width mirrors, column " << i;
    StretchBlt(dst.hdc, 0, 1, 8, 1, src.hdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(kCols[0], dst.At(1, 1)) << "doubling repeats each pixel";
    EXPECT_EQ(kCols[3], dst.At(7, 1));
    EXPECT_EQ(BLACKONWHITE, SetStretchBltMode(dst.hdc, COLORONCOLOR)) << "the default mode";
    StretchBlt(dst.hdc, 0, 2, 2, 1, src.hdc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(kCols[0], dst.At(0, 2)) << "halving under COLORONCOLOR keeps every other pixel";
    EXPECT_EQ(kCols[2], dst.At(1, 2));
    // Shrinking under BLACKONWHITE ANDs the dropped pixels in, WHITEONBLACK ORs them.
    struct ShrinkCase { int nMode; COLORREF cr0, cr1; };
    const ShrinkCase kShrink[] = {
        {BLACKONWHITE, RGB(1 & 2, 0, 0), RGB(3 & 4, 0, 0)},
        {WHITEONBLACK, RGB(1 | 2, 0, 0), RGB(3 | 4, 0, 0)},
    };
    for (const ShrinkCase& c : kShrink) {
        SetStretchBltMode(dst.hdc, c.nMode);
        StretchBlt(dst.hdc, 0, 2, 2, 1, src.hdc, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(c.cr0, dst.At(0, 2)) << "mode " << c.nMode;
        EXPECT_EQ(c.cr1, dst.At(1, 2)) << "mode " << c.nMode;
    }
    EXPECT_TRUE(StretchBlt(dst.hdc, 0, 0, 0, 0, src.hdc, 0, 0, 4, 1, SRCCOPY)) << "empty extents draw nothing";

    // Copies out of a 32-bit source give what the same pixels give out of a 24-bit one, which go
    // through the row converter: enlarged, shrunk, mirrored, partly outside the source, clipped.
    DibDC src32(13, 9), src24(13, 9, 24, true);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            COLORREF cr = RGB(x * 19, y * 28, (x * y * 7) & 0xFF);
            SetPixel(src32.hdc, x, y, cr);
            SetPixel(src24.hdc, x, y, cr);
        }
    struct PickCase { int xd, yd, wd, hd, xs, ys, ws, hs, nMode; bool bClip; };
    const PickCase kPicks[] = {
        {0, 0, 26, 18, 0, 0, 13, 9, BLACKONWHITE, false},  {1, 2, 30, 20, 0, 0, 13, 9, COLORONCOLOR, true},
        {25, 0, -26, 18, 0, 0, 13, 9, BLACKONWHITE, false}, {0, 17, 26, -18, 0, 0, 13, 9, HALFTONE, true},
        {-5, -3, 40, 27, 2, 1, 9, 7, BLACKONWHITE, false},  {3, 3, 20, 12, 4, 2, 13, 9, COLORONCOLOR, false},
        {0, 0, 7, 5, 0, 0, 13, 9, COLORONCOLOR, true},      {12, 0, -13, 9, 0, 0, 13, 9, BLACKONWHITE, true},
        {0, 0, 29, 19, 13, 9, -13, -9, BLACKONWHITE, false},
        // Rows picked from one source row, with the clip's bands changing inside such a run.
        {0, 0, 26, 20, 0, 0, 13, 6, COLORONCOLOR, true},    {2, 19, 27, -20, 1, 2, 11, 5, BLACKONWHITE, true}};
    for (const PickCase& c : kPicks) {
        for (bool bTopDown : {false, true}) {
            DibDC a(30, 20, 32, bTopDown), b(30, 20, 32, bTopDown);
            for (DibDC* d : {&a, &b}) {
                SetStretchBltMode(d->hdc, c.nMode);
                if (c.bClip) {
                    HRGN hrgn = CreateRectRgn(2, 1, 11, 15), hrgn2 = CreateRectRgn(14, 6, 27, 19);
                    CombineRgn(hrgn, hrgn, hrgn2, RGN_OR);
                    SelectClipRgn(d->hdc, hrgn);
                    DeleteObject(hrgn);
                    DeleteObject(hrgn2);
                }
            }
            StretchBlt(a.hdc, c.xd, c.yd, c.wd, c.hd, src32.hdc, c.xs, c.ys, c.ws, c.hs, SRCCOPY);
            StretchBlt(b.hdc, c.xd, c.yd, c.wd, c.hd, src24.hdc, c.xs, c.ys, c.ws, c.hs, SRCCOPY);
            EXPECT_EQ(0, memcmp(a.pBits, b.pBits, 30 * 20 * 4))
                << c.xd << "," << c.yd << " " << c.wd << "x" << c.hd << " from " << c.xs << "," << c.ys << " " << c.ws
                << "x" << c.hs << " mode " << c.nMode << (bTopDown ? " top-down" : "");
        }
    }

    // MaskBlt: mask 1 bits take the foreground operation, 0 bits the background one.
    MonoDC mask(2, 1);
    BYTE abMask[2] = {0x80, 0};
    SetBitmapBits(mask.hbm, 2, abMask);
    DibDC mb(2, 1);
    PatBlt(mb.hdc, 0, 0, 2, 1, BLACKNESS);
    EXPECT_TRUE(MaskBlt(mb.hdc, 0, 0, 2, 1, src.hdc, 0, 0, mask.hbm, 0, 0, MAKEROP4(SRCCOPY, DSTINVERT)));
    EXPECT_EQ(kCols[0], mb.At(0, 0)) << "mask 1: SRCCOPY";
    EXPECT_EQ(kWhite, mb.At(1, 0)) << "mask 0: DSTINVERT";

    // Overlapping blit within one surface moves the picture as a whole.
    DibDC o(6, 1);
    for (int i = 0; i < 4; ++i)
        SetPixel(o.hdc, i, 0, kCols[i]);
    BitBlt(o.hdc, 2, 0, 4, 1, o.hdc, 0, 0, SRCCOPY);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kCols[i], o.At(i + 2, 0));

    // The halftone brush: an 8x8 checker of black and white.
    WORD awHalftone[8];
    for (int i = 0; i < 8; ++i)
        awHalftone[i] = (i & 1) ? 0xAA : 0x55;
    HBITMAP hbmHalf = CreateBitmap(8, 8, 1, 1, awHalftone);
    HBRUSH hbrHalf = CreatePatternBrush(hbmHalf);
    DibDC h(4, 2);
    SetTextColor(h.hdc, kBlack);
    SetBkColor(h.hdc, kWhite);
    HGDIOBJ hOld = SelectObject(h.hdc, hbrHalf);
    PatBlt(h.hdc, 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(kBlack, h.At(0, 0));
    EXPECT_EQ(kWhite, h.At(1, 0));
    EXPECT_EQ(kWhite, h.At(0, 1));
    SelectObject(h.hdc, hOld);
    // On a monochrome bitmap the pattern's bits are copied: swapped colours do not invert it.
    MonoDC m(2, 1);
    SetTextColor(m.hdc, kWhite);
    SetBkColor(m.hdc, kBlack);
    hOld = SelectObject(m.hdc, hbrHalf);
    PatBlt(m.hdc, 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(kBlack, GetPixel(m.hdc, 0, 0));
    EXPECT_EQ(kWhite, GetPixel(m.hdc, 1, 0));
    SelectObject(m.hdc, hOld);
    DeleteObject(hbrHalf);
    DeleteObject(hbmHalf);
}

TEST(ColorConversion, MonochromeAndColourFollowTheDcColours)
{
    // Colour -> monochrome: pixels of the source DC's background colour become 1 (white).
    DibDC color(2, 1);
    SetPixel(color.hdc, 0, 0, kRed);
    SetPixel(color.hdc, 1, 0, kBlue);
    SetBkColor(color.hdc, kRed);
    MonoDC mono(2, 1);
    BitBlt(mono.hdc, 0, 0, 2, 1, color.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(kWhite, GetPixel(mono.hdc, 0, 0)) << "background colour -> 1";
    EXPECT_EQ(kBlack, GetPixel(mono.hdc, 1, 0)) << "any other colour -> 0";

    // Monochrome -> colour: 0 bits take the destination's text colour, 1 bits its background.
    DibDC out(2, 1);
    SetTextColor(out.hdc, RGB(0, 255, 0));
    SetBkColor(out.hdc, RGB(255, 255, 0));
    BitBlt(out.hdc, 0, 0, 2, 1, mono.hdc, 0, 0, SRCCOPY);
    EXPECT_EQ(RGB(255, 255, 0), out.At(0, 0));
    EXPECT_EQ(RGB(0, 255, 0), out.At(1, 0));

    // The mask trick: AND the mask, then OR the picture.
    DibDC scene(2, 1);
    SetPixel(scene.hdc, 0, 0, kBlue);
    SetPixel(scene.hdc, 1, 0, kBlue);
    SetTextColor(scene.hdc, kBlack);
    SetBkColor(scene.hdc, kWhite);
    BitBlt(scene.hdc, 0, 0, 2, 1, mono.hdc, 0, 0, SRCAND);
    EXPECT_EQ(kBlue, scene.At(0, 0)) << "1 bits keep the scene";
    EXPECT_EQ(kBlack, scene.At(1, 0)) << "0 bits clear it";
}

TEST(ColorConversion, ColoursOnAMonochromeBitmap)
{
    // SetPixel takes the nearer of black and white; DIBINDEX(i) is the bit i itself.
    MonoDC mono(16, 2);
    struct PixelCase { COLORREF cr, crGot; };
    for (PixelCase c : {PixelCase{RGB(130, 130, 130), kWhite}, PixelCase{RGB(127, 127, 127), kBlack},
                        PixelCase{DIBINDEX(0), kBlack}, PixelCase{DIBINDEX(1), kWhite}, PixelCase{DIBINDEX(2), kBlack}}) {
        SCOPED_TRACE(testing::Message() << std::hex << "colour " << c.cr);
        EXPECT_EQ(c.crGot, SetPixel(mono.hdc, 0, 0, c.cr));
        EXPECT_EQ(c.crGot, GetPixel(mono.hdc, 0, 0));
        EXPECT_EQ(c.crGot, GetNearestColor(mono.hdc, c.cr));
    }

    // A pen's colour: black and white keep their bit, the DC's colours decide the rest.
    struct PenCase { COLORREF crText, crBk, crPen; bool bWhite; };
    const PenCase kPens[] = {
        {kBlack, kWhite, RGB(255, 135, 0), false},          // text black: others 0 (nearest gives 1)
        {kBlack, kWhite, kWhite, true},
        {kBlack, RGB(128, 128, 128), RGB(128, 128, 128), true},  // the background colour: 1
        {kWhite, kBlack, RGB(16, 16, 16), true},            // else others 1 (nearest gives 0)
        {kWhite, kBlack, kBlack, false},
        {RGB(0x50, 0x40, 0x30), RGB(0x80, 0x70, 0x60), RGB(0x80, 0x70, 0x60), false},
        {RGB(0x50, 0x40, 0x30), RGB(0x80, 0x70, 0x60), RGB(0x10, 0x10, 0x10), true},
        {PALETTEINDEX(0), PALETTEINDEX(255), RGB(8, 8, 8), true},   // compared as set, not resolved
    };
    for (const PenCase& c : kPens) {
        SCOPED_TRACE(testing::Message() << std::hex << "text " << c.crText << ", background " << c.crBk << ", pen "
                                        << c.crPen);
        SetTextColor(mono.hdc, c.crText);
        SetBkColor(mono.hdc, c.crBk);
        HPEN hPen = CreatePen(PS_SOLID, 1, c.crPen);
        HGDIOBJ hOld = SelectObject(mono.hdc, hPen);
        MoveToEx(mono.hdc, 0, 0, nullptr);
        LineTo(mono.hdc, 16, 0);
        EXPECT_EQ(c.bWhite ? kWhite : kBlack, GetPixel(mono.hdc, 5, 0));
        SelectObject(mono.hdc, hOld);
        DeleteObject(hPen);
    }

    // A monochrome pattern and a monochrome bitmap give their bits whatever the DC colours; a
    // monochrome DIB's colours go to the bit of the nearer of the source DC's text (0) and
    // background (1) colours.
    SetTextColor(mono.hdc, kWhite);
    SetBkColor(mono.hdc, kBlack);
    const WORD kRows[2] = {0x5555, 0xAAAA};
    HBITMAP hbmPat = CreateBitmap(16, 2, 1, 1, kRows);
    HBRUSH hbr = CreatePatternBrush(hbmPat);
    HGDIOBJ hOldBrush = SelectObject(mono.hdc, hbr);
    PatBlt(mono.hdc, 0, 0, 16, 2, PATCOPY);
    WORD aGot[2];
    GetBitmapBits(mono.hbm, sizeof(aGot), aGot);
    EXPECT_EQ(0x5555, aGot[0]) << "pattern";
    SelectObject(mono.hdc, hOldBrush);
    DeleteObject(hbr);
    DeleteObject(hbmPat);

    struct DibCase { RGBQUAD aColors[2]; COLORREF crText, crBk; WORD wGot; };
    const DibCase kDibs[] = {
        {{{0xF0, 0xFF, 0xFF, 0}, {0, 0, 0x20, 0}}, kWhite, kBlack, 0x5555},
        {{{0x10, 0, 0, 0}, {0xFF, 0xF0, 0xFF, 0}}, kWhite, kBlack, 0xAAAA},
        {{{0x10, 0, 0, 0}, {0xFF, 0xF0, 0xFF, 0}}, RGB(0, 20, 0), RGB(240, 240, 240), 0x5555},
        {{{0x10, 0, 0, 0}, {0xFF, 0xF0, 0xFF, 0}}, RGB(250, 250, 250), RGB(10, 10, 10), 0xAAAA},
    };
    for (const DibCase& c : kDibs) {
        SCOPED_TRACE(testing::Message() << std::hex << "DIB text " << c.crText << ", background " << c.crBk);
        DibDC dib(16, 1, 1, true, c.aColors, 2);
        memset(dib.pBits, 0x55, 2);
        SetTextColor(dib.hdc, c.crText);
        SetBkColor(dib.hdc, c.crBk);
        BitBlt(mono.hdc, 0, 0, 16, 1, dib.hdc, 0, 0, SRCCOPY);
        GetBitmapBits(mono.hbm, sizeof(aGot), aGot);
        EXPECT_EQ(c.wGot, aGot[0]);
    }
}

TEST(Shapes, LinesRectanglesEllipsesPiesAndFills)
{
    DibDC d(40, 40);
    MoveToEx(d.hdc, 2, 2, nullptr);
    LineTo(d.hdc, 7, 2);
    EXPECT_EQ(kBlack, d.At(2, 2));
    EXPECT_EQ(kBlack, d.At(6, 2));
    EXPECT_EQ(kWhite, d.At(7, 2)) << "LineTo leaves out its end point";
    POINT pt;
    GetCurrentPositionEx(d.hdc, &pt);
    EXPECT_EQ(7, pt.x);
    LineTo(d.hdc, 7, 6);
    EXPECT_EQ(kBlack, d.At(7, 2));
    EXPECT_EQ(kWhite, d.At(7, 6));

    // Rectangle: pen outline on the edges, brush inside, right and bottom excluded.
    HBRUSH hbr = CreateSolidBrush(kRed);
    HGDIOBJ hOldBrush = SelectObject(d.hdc, hbr);
    Rectangle(d.hdc, 10, 10, 15, 15);
    EXPECT_EQ(kBlack, d.At(10, 10));
    EXPECT_EQ(kBlack, d.At(14, 14));
    EXPECT_EQ(kWhite, d.At(15, 15));
    EXPECT_EQ(kRed, d.At(12, 12));
    HGDIOBJ hOldPen = SelectObject(d.hdc, GetStockObject(NULL_PEN));
    Rectangle(d.hdc, 20, 10, 25, 15);
    EXPECT_EQ(kRed, d.At(20, 10));
    EXPECT_EQ(kRed, d.At(23, 13));
    EXPECT_EQ(kWhite, d.At(24, 14)) << "with a null pen the fill is a pixel smaller";
    SelectObject(d.hdc, hOldPen);

    Ellipse(d.hdc, 0, 20, 10, 30);
    EXPECT_EQ(kRed, d.At(5, 25)) << "ellipse inside";
    EXPECT_EQ(kWhite, d.At(0, 20)) << "corner outside";
    EXPECT_EQ(kBlack, d.At(0, 25)) << "outline at the left edge";

    // Pie from the right radial counter-clockwise to the top radial: the upper-right quarter.
    Pie(d.hdc, 20, 20, 40, 40, 40, 30, 30, 20);
    EXPECT_EQ(kRed, d.At(34, 25)) << "upper right quarter filled";
    EXPECT_EQ(kWhite, d.At(25, 35)) << "lower left quarter left alone";
    EXPECT_EQ(kWhite, d.At(34, 35));

    // Polygon fill modes: a pentagram's centre is outside under ALTERNATE, inside under WINDING.
    DibDC s(40, 20);
    SelectObject(s.hdc, hbr);
    SelectObject(s.hdc, GetStockObject(NULL_PEN));
    const POINT kStar[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    Polygon(s.hdc, kStar, 5);
    EXPECT_EQ(kWhite, s.At(10, 10)) << "ALTERNATE";
    SetPolyFillMode(s.hdc, WINDING);
    POINT star2[5];
    for (int i = 0; i < 5; ++i)
        star2[i] = {kStar[i].x + 20, kStar[i].y};
    Polygon(s.hdc, star2, 5);
    EXPECT_EQ(kRed, s.At(30, 10)) << "WINDING";

    // FillRect excludes right and bottom; a flood fill stops at the border colour.
    DibDC f(10, 10);
    RECT rc = {2, 2, 6, 6};
    FillRect(f.hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(kBlack, f.At(5, 5));
    EXPECT_EQ(kWhite, f.At(6, 6));
    RECT rcIn = {3, 3, 5, 5};
    FillRect(f.hdc, &rcIn, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    SelectObject(f.hdc, hbr);
    EXPECT_TRUE(ExtFloodFill(f.hdc, 3, 3, kBlack, FLOODFILLBORDER));
    EXPECT_EQ(kRed, f.At(4, 4)) << "inside the border filled";
    EXPECT_EQ(kWhite, f.At(0, 0)) << "outside untouched";
    EXPECT_TRUE(ExtFloodFill(f.hdc, 0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(kRed, f.At(9, 9));
    EXPECT_EQ(kBlack, f.At(2, 2));
    // FillRect without a brush fills with the one the DC holds.
    DibDC g(4, 4);
    SelectObject(g.hdc, hbr);
    const RECT rcAll = {0, 0, 4, 4};
    FillRect(g.hdc, &rcAll, nullptr);
    EXPECT_EQ(kRed, g.At(1, 1));

    SelectObject(d.hdc, hOldBrush);
    SelectObject(s.hdc, GetStockObject(WHITE_BRUSH));
    SelectObject(f.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hbr);
}

TEST(Regions, CreationCombinationAndData)
{
    HRGN hEmpty = CreateRectRgn(0, 0, 0, 0);
    RECT rc;
    EXPECT_EQ(NULLREGION, GetRgnBox(hEmpty, &rc));
    EXPECT_EQ(0, rc.right);
    EXPECT_EQ(ERROR, GetRgnBox(nullptr, &rc)) << "no region is ERROR";

    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    struct ComboCase { int nMode; int nType; RECT rcBox; POINT ptIn, ptOut; };
    const ComboCase kCases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {14, 0}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {0, 0}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {0, 9}, {9, 9}},
    };
    for (const ComboCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode);
        EXPECT_EQ(c.nType, CombineRgn(r, a, b, c.nMode));
        GetRgnBox(r, &rc);
        EXPECT_EQ(c.rcBox.left, rc.left);
        EXPECT_EQ(c.rcBox.right, rc.right);
        EXPECT_EQ(c.rcBox.bottom, rc.bottom);
        EXPECT_TRUE(PtInRegion(r, c.ptIn.x, c.ptIn.y));
        EXPECT_FALSE(PtInRegion(r, c.ptOut.x, c.ptOut.y));
    }
    EXPECT_FALSE(PtInRegion(a, 10, 5)) << "right edge excluded";
    EXPECT_EQ(SIMPLEREGION, OffsetRgn(a, 5, 5));
    HRGN c = CreateRectRgn(5, 5, 15, 15);
    EXPECT_TRUE(EqualRgn(a, c));

    // ExtCreateRegion: nCount governs, the buffer may be larger, the bound is a hint.
    std::vector<BYTE> buf(sizeof(RGNDATAHEADER) + 5 * sizeof(RECT), 0);
    auto* pData = reinterpret_cast<RGNDATA*>(buf.data());
    pData->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, 2, 0, {100, 100, 101, 101}};
    RECT* prc = reinterpret_cast<RECT*>(pData->Buffer);
    prc[0] = {0, 0, 4, 2};
    prc[1] = {0, 2, 2, 4};
    prc[2] = {50, 50, 60, 60};   // beyond nCount: ignored
    HRGN x = ExtCreateRegion(nullptr, DWORD(buf.size()), pData);
    ASSERT_NE(nullptr, x);
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(x, &rc));
    EXPECT_EQ(4, rc.right);
    EXPECT_EQ(4, rc.bottom);
    EXPECT_FALSE(PtInRegion(x, 55, 55));
    pData->rdh.nCount = 0;
    HRGN z = ExtCreateRegion(nullptr, DWORD(buf.size()), pData);
    EXPECT_EQ(NULLREGION, GetRgnBox(z, &rc)) << "nCount 0 gives a valid empty region";
    pData->rdh.nCount = 6;
    EXPECT_EQ(nullptr, ExtCreateRegion(nullptr, DWORD(buf.size()), pData)) << "rectangles beyond the buffer";
    // A missing header or a buffer short of one is an invalid parameter, told through the last
    // error.
    for (DWORD cbBad : {DWORD(0), DWORD(sizeof(RGNDATAHEADER) - 1)}) {
        SetLastError(0xdeadbeef);
        EXPECT_EQ(nullptr, ExtCreateRegion(nullptr, cbBad, cbBad ? pData : nullptr)) << cbBad;
        EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError()) << cbBad;
    }
    pData->rdh.nCount = 2;
    pData->rdh.dwSize = sizeof(RGNDATAHEADER) - 1;
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, ExtCreateRegion(nullptr, DWORD(buf.size()), pData));
    EXPECT_EQ(0xdeadbeefu, GetLastError()) << "a short size in the header leaves the last error";

    // GetRegionData round trip.
    DWORD cb = GetRegionData(x, 0, nullptr);
    EXPECT_EQ(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT), cb);
    std::vector<BYTE> out(cb + 16);
    EXPECT_EQ(0u, GetRegionData(x, cb - 1, reinterpret_cast<RGNDATA*>(out.data()))) << "buffer too small";
    EXPECT_EQ(cb, GetRegionData(x, cb + 16, reinterpret_cast<RGNDATA*>(out.data()))) << "the bytes used";
    auto* pOut = reinterpret_cast<RGNDATA*>(out.data());
    EXPECT_EQ(32u, pOut->rdh.dwSize);
    EXPECT_EQ(2u, pOut->rdh.nCount);
    HRGN y = ExtCreateRegion(nullptr, cb, pOut);
    EXPECT_TRUE(EqualRgn(x, y));

    HRGN e = CreateEllipticRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(e, 5, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(e, &rc));
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(9, rc.right) << "the right column left out";

    for (HRGN h : {hEmpty, a, b, r, c, x, z, y, e})
        DeleteObject(h);
    EXPECT_FALSE(PtInRegion(a, 6, 6)) << "a deleted region is a bad handle";
}

// RectInRegion asks whether a pixel of the rectangle is in the region: right and bottom edges are
// outside both, so a rectangle that only touches the region there, or meets it in a gap between
// its rectangles, is not in it. An inverted rectangle is taken turned the right way.
TEST(Regions, RectInRegionCountsNoRectangleThatOnlyTouches)
{
    HRGN hSquare = CreateRectRgn(10, 10, 20, 20);
    HRGN hTwo = CreateRectRgn(0, 0, 10, 10);
    HRGN hRight = CreateRectRgn(20, 0, 30, 10);
    CombineRgn(hTwo, hTwo, hRight, RGN_OR);
    struct Case {
        HRGN h;
        RECT rc;
        BOOL bIn;
    } cases[] = {
        {hSquare, {20, 10, 30, 20}, FALSE},   // against the right edge
        {hSquare, {19, 10, 30, 20}, TRUE},
        {hSquare, {10, 20, 20, 30}, FALSE},   // against the bottom edge
        {hSquare, {10, 19, 20, 30}, TRUE},
        {hSquare, {0, 0, 10, 10}, FALSE},     // ending at the top left corner
        {hSquare, {0, 0, 11, 11}, TRUE},
        {hSquare, {12, 12, 14, 14}, TRUE},    // inside
        {hSquare, {0, 0, 100, 100}, TRUE},    // around
        {hSquare, {20, 20, 10, 10}, TRUE},    // inverted
        {hSquare, {30, 30, 20, 20}, FALSE},
        {hTwo, {10, 0, 20, 10}, FALSE},       // the gap between the two
        {hTwo, {9, 0, 20, 10}, TRUE},
        {hTwo, {10, 0, 21, 10}, TRUE},
        {hTwo, {0, 10, 30, 20}, FALSE},       // below both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom);
        EXPECT_EQ(c.bIn, RectInRegion(c.h, &c.rc));
    }
    EXPECT_FALSE(RectInRegion(hSquare, nullptr));
    for (HRGN h : {hSquare, hTwo, hRight})
        DeleteObject(h);
}

// An elliptic or rounded region leaves out the rectangle's right column and bottom row: it is the
// shape the rectangle one pixel smaller gives, as Windows makes it (programs make a rounded window
// region a pixel wider and taller than the window). The shapes are a Windows program's under Wine.
TEST(Regions, EllipticAndRoundedRegionsLeaveOutTheRightAndBottomEdges)
{
    const struct {
        const char* pszWhat;
        HRGN h;
        int nType;
        RECT rcBox;
        std::vector<std::string> rows;   // from the box's top left; none: not looked at
    } cases[] = {
        {"ellipse of 12, inverted", CreateEllipticRgn(12, 12, 0, 0), COMPLEXREGION, {0, 0, 11, 11},
         {"...#####...", "..#######..", ".#########.", "###########", "###########", "###########", "###########",
          "###########", ".#########.", "..#######..", "...#####..."}},
        {"ellipse of 7 by 4", CreateEllipticRgn(0, 0, 7, 4), COMPLEXREGION, {0, 0, 6, 3}, {".####.", "######", ".####."}},
        {"rounded, corners 4 by 6", CreateRoundRectRgn(0, 0, 10, 8, 4, 6), COMPLEXREGION, {0, 0, 9, 7},
         {".#######.", "#########", "#########", "#########", "#########", "#########", ".#######."}},
        {"rounded, corners larger than it", CreateRoundRectRgn(0, 0, 10, 8, 40, 40), COMPLEXREGION, {0, 0, 9, 7},
         {"..#####..", ".#######.", "#########", "#########", "#########", ".#######.", "..#####.."}},
        {"rounded, no corners", CreateRoundRectRgn(2, 3, 12, 11, 0, 0), SIMPLEREGION, {2, 3, 11, 10}, {}},
        {"rounded from a window's size plus one", CreateRoundRectRgn(0, 0, 101, 61, 8, 8), COMPLEXREGION, {0, 0, 100, 60}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        RECT rc;
        EXPECT_EQ(c.nType, GetRgnBox(c.h, &rc));
        EXPECT_TRUE(EqualRect(&c.rcBox, &rc)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                EXPECT_EQ(c.rows[y][x] == '#', !!PtInRegion(c.h, c.rcBox.left + int(x), c.rcBox.top + int(y))) << x << "," << y;
        DeleteObject(c.h);
    }
    RECT rc;
    HRGN hOne = CreateEllipticRgn(0, 0, 1, 1);
    EXPECT_EQ(NULLREGION, GetRgnBox(hOne, &rc)) << "a pixel's ellipse leaves nothing";
    DeleteObject(hOne);
}

TEST(Regions, DataSizeIsTheBytesWritten)
{
    // A header alone for an empty region, a rectangle more for one; a buffer too small gets 0.
    struct DataCase { RECT rc; DWORD cbBuffer; DWORD dwExpected; };
    const DataCase kCases[] = {
        {{0, 0, 0, 0}, 48, 32},
        {{0, 0, 0, 0}, 32, 32},
        {{1, 2, 5, 6}, 48, 48},
        {{1, 2, 5, 6}, 64, 48},
        {{1, 2, 5, 6}, 47, 0},
    };
    std::vector<BYTE> buf(64);
    for (const DataCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "rect right " << c.rc.right << ", buffer " << c.cbBuffer);
        HRGN h = CreateRectRgnIndirect(&c.rc);
        EXPECT_EQ(c.dwExpected, GetRegionData(h, c.cbBuffer, reinterpret_cast<RGNDATA*>(buf.data())));
        DeleteObject(h);
    }
}

TEST(Regions, PolygonsOfAnySizeAnswerAtOnce)
{
    // Regions are built from the edges: a tall upright shape is one band whatever its height, a
    // sloped edge costs a band per row. Points past 28 bits give an empty region and a region
    // too large to hold is refused, never an abort.
    const LONG kBig = 1 << 27;
    struct PolyCase {
        const char* pszName;
        std::vector<POINT> pts;
        bool bMade;
        int nType;
        RECT rcBox;
        DWORD cbData;
    };
    const PolyCase kCases[] = {
        {"a point at INT_MIN", {{0, 0}, {1, 0}, {0, LONG(0x80000000)}}, true, NULLREGION, {0, 0, 0, 0}, 32},
        {"points of 2e9", {{0, 0}, {2000000000, 0}, {0, 2000000000}}, true, NULLREGION, {0, 0, 0, 0}, 32},
        {"an upright box of 2^28 rows", {{0, -kBig}, {10, -kBig}, {10, kBig - 1}, {0, kBig - 1}}, true, SIMPLEREGION,
         {0, -kBig, 10, kBig - 1}, 48},
        {"a wide box", {{-kBig, 0}, {kBig - 1, 0}, {kBig - 1, 10}, {-kBig, 10}}, true, SIMPLEREGION,
         {-kBig, 0, kBig - 1, 10}, 48},
        // The last row's centre lies past the sloped edge.
        {"a triangle of 1e6 rows", {{0, 0}, {1000000, 0}, {0, 1000000}}, true, COMPLEXREGION, {0, 0, 999999, 999999},
         32 + 999999 * 16},
        {"a sliver across 2^28 rows", {{0, -kBig}, {100, 0}, {0, kBig - 1}}, false, 0, {0, 0, 0, 0}, 0},
    };
    for (const PolyCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        HRGN h = CreatePolygonRgn(c.pts.data(), int(c.pts.size()), ALTERNATE);
        ASSERT_EQ(c.bMade, h != nullptr);
        if (!h)
            continue;
        RECT rc;
        EXPECT_EQ(c.nType, GetRgnBox(h, &rc));
        EXPECT_EQ(c.rcBox.left, rc.left);
        EXPECT_EQ(c.rcBox.top, rc.top);
        EXPECT_EQ(c.rcBox.right, rc.right);
        EXPECT_EQ(c.rcBox.bottom, rc.bottom);
        EXPECT_EQ(c.cbData, GetRegionData(h, 0, nullptr));
        DeleteObject(h);
    }
    const INT kCount[] = {3};
    const POINT kOverflow[] = {{0, 0}, {1, 0}, {0, LONG(0x80000000)}};
    HRGN h = CreatePolyPolygonRgn(kOverflow, kCount, 1, ALTERNATE);
    ASSERT_NE(nullptr, h);
    RECT rc;
    EXPECT_EQ(NULLREGION, GetRgnBox(h, &rc));
    DeleteObject(h);

    // Scan conversion by edges gives the pixels the row-by-row one did: centres inside.
    const POINT kStar[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    HRGN hAlt = CreatePolygonRgn(kStar, 5, ALTERNATE), hWind = CreatePolygonRgn(kStar, 5, WINDING);
    EXPECT_TRUE(PtInRegion(hAlt, 10, 3));
    EXPECT_FALSE(PtInRegion(hAlt, 10, 11)) << "the middle is outside under ALTERNATE";
    EXPECT_TRUE(PtInRegion(hWind, 10, 11)) << "and inside under WINDING";
    EXPECT_FALSE(PtInRegion(hWind, 10, 0)) << "the top point's row: centre at 10.5 is past both edges";
    DeleteObject(hAlt);
    DeleteObject(hWind);
}

TEST(Clipping, ClipRegionLimitsEveryDrawingCall)
{
    DibDC d(32, 32);
    DibDC src(32, 32);
    PatBlt(src.hdc, 0, 0, 32, 32, BLACKNESS);
    HRGN hClip = CreateRectRgn(10, 10, 20, 20);
    EXPECT_EQ(SIMPLEREGION, SelectClipRgn(d.hdc, hClip));
    RECT rcBox;
    EXPECT_EQ(SIMPLEREGION, GetClipBox(d.hdc, &rcBox));
    EXPECT_EQ(10, rcBox.left);
    EXPECT_EQ(20, rcBox.bottom);
    SelectObject(d.hdc, GetStockObject(BLACK_BRUSH));
    const RECT kAll = {0, 0, 32, 32};
    const POINT kTri[3] = {{0, 0}, {31, 0}, {0, 31}};
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    DWORD dwBlack = 0;
    HRGN hAll = CreateRectRgn(0, 0, 32, 32);
    struct Call { const char* pszName; std::function<void()> fn; };
    const Call kCalls[] = {
        {"PatBlt", [&] { PatBlt(d.hdc, 0, 0, 32, 32, BLACKNESS); }},
        {"BitBlt", [&] { BitBlt(d.hdc, 0, 0, 32, 32, src.hdc, 0, 0, SRCCOPY); }},
        {"StretchBlt", [&] { StretchBlt(d.hdc, 0, 0, 32, 32, src.hdc, 0, 0, 16, 16, SRCCOPY); }},
        {"FillRect", [&] { FillRect(d.hdc, &kAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
        {"Rectangle", [&] { Rectangle(d.hdc, 0, 0, 32, 32); }},
        {"Ellipse", [&] { Ellipse(d.hdc, -10, -10, 42, 42); }},
        {"Polygon", [&] { Polygon(d.hdc, kTri, 3); }},
        {"LineTo", [&] { MoveToEx(d.hdc, 0, 15, nullptr); LineTo(d.hdc, 32, 15); }},
        {"SetPixel", [&] { SetPixel(d.hdc, 5, 5, kBlack); }},
        {"Pie", [&] { Pie(d.hdc, -10, -10, 42, 42, 42, 16, 42, 17); }},
        {"FillRgn", [&] { FillRgn(d.hdc, hAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
        {"InvertRect", [&] { InvertRect(d.hdc, &kAll); }},
        {"StretchDIBits", [&] { StretchDIBits(d.hdc, 0, 0, 32, 32, 0, 0, 1, 1, &dwBlack, &bmi, DIB_RGB_COLORS, SRCCOPY); }},
        {"FloodFill", [&] { FloodFill(d.hdc, 15, 15, kRed); }},
    };
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.pszName);
        SelectClipRgn(d.hdc, nullptr);
        PatBlt(d.hdc, 0, 0, 32, 32, WHITENESS);
        SelectClipRgn(d.hdc, hClip);
        c.fn();
        int nOutside = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x < 10 || x >= 20 || y < 10 || y >= 20) && d.At(x, y) != kWhite)
                    ++nOutside;
        EXPECT_EQ(0, nOutside) << "pixels changed outside the clip";
    }
    DeleteObject(hAll);

    // RGN_AND without a clip region yet intersects with the whole DC; RGN_OR widens again.
    SelectClipRgn(d.hdc, nullptr);
    HRGN hLeft = CreateRectRgn(0, 0, 16, 32);
    EXPECT_EQ(SIMPLEREGION, ExtSelectClipRgn(d.hdc, hLeft, RGN_AND));
    GetClipBox(d.hdc, &rcBox);
    EXPECT_EQ(16, rcBox.right);
    HRGN hRight = CreateRectRgn(16, 0, 32, 32);
    ExtSelectClipRgn(d.hdc, hRight, RGN_OR);
    GetClipBox(d.hdc, &rcBox);
    EXPECT_EQ(32, rcBox.right);
    EXPECT_EQ(ERROR, ExtSelectClipRgn(d.hdc, nullptr, RGN_AND)) << "NULL region only with RGN_COPY";

    // SaveDC keeps the clip; ExcludeClipRect cuts a hole.
    int nLevel = SaveDC(d.hdc);
    ExcludeClipRect(d.hdc, 0, 0, 32, 16);
    EXPECT_FALSE(PtVisible(d.hdc, 5, 5));
    EXPECT_TRUE(RestoreDC(d.hdc, nLevel));
    EXPECT_TRUE(PtVisible(d.hdc, 5, 5));
    HRGN hGot = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(1, GetClipRgn(d.hdc, hGot));
    EXPECT_EQ(-1, GetClipRgn(d.hdc, nullptr)) << "a clip region and no region to copy it to";
    SelectClipRgn(d.hdc, nullptr);
    EXPECT_EQ(0, GetClipRgn(d.hdc, hGot)) << "no clip region";
    EXPECT_EQ(0, GetClipRgn(d.hdc, nullptr)) << "no clip region: the missing region is not looked at";
    EXPECT_EQ(-1, GetClipRgn(nullptr, nullptr));

    // IntersectClipRect narrows what is there, each call in turn; a rectangle apart leaves nothing.
    SelectClipRgn(d.hdc, nullptr);
    EXPECT_EQ(SIMPLEREGION, IntersectClipRect(d.hdc, -10, 4, 20, 50));
    GetClipBox(d.hdc, &rcBox);
    auto Sides = [](const RECT& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };
    EXPECT_EQ((std::vector<LONG>{0, 4, 20, 32}), Sides(rcBox)) << "the first call meets the whole DC";
    EXPECT_EQ(SIMPLEREGION, IntersectClipRect(d.hdc, 10, 0, 40, 30));
    HRGN hNow = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(1, GetClipRgn(d.hdc, hNow));
    GetRgnBox(hNow, &rcBox);
    EXPECT_EQ((std::vector<LONG>{10, 4, 20, 30}), Sides(rcBox)) << "the clip region itself, not only what shows";
    EXPECT_EQ(NULLREGION, IntersectClipRect(d.hdc, 25, 0, 30, 10));
    EXPECT_EQ(NULLREGION, IntersectClipRect(d.hdc, 0, 0, 32, 32)) << "nothing widens it again";
    DeleteObject(hNow);
    for (HRGN h : {hClip, hLeft, hRight, hGot})
        DeleteObject(h);
}

TEST(MappingModes, MetricIsotropicAndAnisotropic)
{
    HDC hdc = GetDC(nullptr);
    int nHorzSize = GetDeviceCaps(hdc, HORZSIZE), nHorzRes = GetDeviceCaps(hdc, HORZRES);
    EXPECT_NEAR(nHorzRes, nHorzSize * 96 / 25.4, 2.0) << "HORZRES agrees with HORZSIZE at 96 dpi";
    EXPECT_EQ(MM_TEXT, SetMapMode(hdc, MM_LOMETRIC));
    EXPECT_EQ(MM_LOMETRIC, GetMapMode(hdc));
    POINT pt = {254, -254};   // one inch right and down
    LPtoDP(hdc, &pt, 1);
    EXPECT_NEAR(96, pt.x, 1);
    EXPECT_NEAR(96, pt.y, 1) << "y grows upwards: negative logical y is below the origin";
    DPtoLP(hdc, &pt, 1);
    EXPECT_NEAR(254, pt.x, 3);
    EXPECT_NEAR(-254, pt.y, 3);

    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 100, 100, nullptr);
    SetViewportExtEx(hdc, 200, 50, nullptr);
    SetWindowOrgEx(hdc, 10, 0, nullptr);
    SetViewportOrgEx(hdc, 5, 5, nullptr);
    pt = {20, 10};
    LPtoDP(hdc, &pt, 1);
    EXPECT_EQ(25, pt.x) << "(20 - 10) * 2 + 5";
    EXPECT_EQ(10, pt.y) << "10 / 2 + 5";

    SetMapMode(hdc, MM_ISOTROPIC);
    SetWindowExtEx(hdc, 100, 100, nullptr);
    SetViewportExtEx(hdc, 200, 50, nullptr);
    SIZE sz;
    GetViewportExtEx(hdc, &sz);
    EXPECT_EQ(50, sz.cx) << "isotropic shrinks the larger extent";
    EXPECT_EQ(50, sz.cy);
    // Setting the mode the DC is in already changes nothing, whichever mode it is.
    for (int nMode : {MM_ISOTROPIC, MM_ANISOTROPIC}) {
        SCOPED_TRACE(testing::Message() << "mode " << nMode);
        SetMapMode(hdc, nMode);
        SetWindowExtEx(hdc, 100, 100, nullptr);
        SetViewportExtEx(hdc, 100, 100, nullptr);
        EXPECT_EQ(nMode, SetMapMode(hdc, nMode));
        GetWindowExtEx(hdc, &sz);
        EXPECT_EQ(100, sz.cx);
        EXPECT_EQ(100, sz.cy);
        GetViewportExtEx(hdc, &sz);
        EXPECT_EQ(100, sz.cx);
        EXPECT_EQ(100, sz.cy);
    }
    SetMapMode(hdc, MM_TEXT);
    ReleaseDC(nullptr, hdc);

    // Drawing follows the mapping: a logical rectangle scaled by two.
    DibDC d(20, 20);
    SetMapMode(d.hdc, MM_ANISOTROPIC);
    SetWindowExtEx(d.hdc, 1, 1, nullptr);
    SetViewportExtEx(d.hdc, 2, 2, nullptr);
    RECT rc = {1, 1, 3, 3};
    FillRect(d.hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetMapMode(d.hdc, MM_TEXT);
    EXPECT_EQ(kWhite, d.At(1, 1));
    EXPECT_EQ(kBlack, d.At(2, 2));
    EXPECT_EQ(kBlack, d.At(5, 5));
    EXPECT_EQ(kWhite, d.At(6, 6));

    // Under MM_LOMETRIC a picture is placed with a negative height (y grows upwards) and keeps
    // its orientation.
    DibDC src(2, 2);
    SetPixel(src.hdc, 0, 0, kRed);
    SetPixel(src.hdc, 1, 1, kBlue);
    DibDC page(100, 100);
    SetMapMode(page.hdc, MM_LOMETRIC);
    SetStretchBltMode(page.hdc, COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(page.hdc, 0, 0, 254, -254, src.hdc, 0, 0, 2, 2, SRCCOPY));
    SetMapMode(page.hdc, MM_TEXT);
    EXPECT_EQ(kRed, page.At(10, 10)) << "top-left stays top-left";
    EXPECT_EQ(kBlue, page.At(90, 90));
    EXPECT_EQ(kWhite, page.At(98, 98)) << "one inch is 96 pixels";
}

TEST(Objects, SelectionDeletionAndStaleHandles)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HPEN hPen = CreatePen(PS_DOT, 1, kRed);
    HGDIOBJ hOld = SelectObject(hdc, hPen);
    EXPECT_EQ(GetStockObject(BLACK_PEN), hOld) << "SelectObject returns the previous pen";
    EXPECT_EQ(hPen, GetCurrentObject(hdc, OBJ_PEN));
    EXPECT_FALSE(DeleteObject(hPen)) << "a selected object is not deleted";
    LOGPEN lp;
    EXPECT_EQ(int(sizeof(LOGPEN)), GetObject(hPen, sizeof(lp), &lp));
    EXPECT_EQ(UINT(PS_DOT), lp.lopnStyle);
    EXPECT_EQ(kRed, lp.lopnColor);
    EXPECT_EQ(hPen, SelectObject(hdc, hOld));
    EXPECT_TRUE(DeleteObject(hPen));
    EXPECT_EQ(0, GetObject(hPen, sizeof(lp), &lp)) << "stale handle";
    EXPECT_EQ(nullptr, SelectObject(hdc, hPen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects ignore deletion";
    EXPECT_EQ(DWORD(OBJ_BRUSH), GetObjectType(GetStockObject(BLACK_BRUSH)));

    // A bitmap is selected into one DC at a time.
    HBITMAP hbm = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC hdc2 = CreateCompatibleDC(nullptr);
    EXPECT_NE(nullptr, SelectObject(hdc, hbm));
    EXPECT_EQ(nullptr, SelectObject(hdc2, hbm));
    int nLevel = SaveDC(hdc);
    SelectObject(hdc, CreateSolidBrush(kBlue));
    EXPECT_TRUE(RestoreDC(hdc, -1));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetCurrentObject(hdc, OBJ_BRUSH));
    EXPECT_FALSE(RestoreDC(hdc, nLevel)) << "that level is gone";
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_TRUE(DeleteObject(hbm)) << "deselected with its DC";
    EXPECT_FALSE(DeleteDC(hdc));
    DeleteDC(hdc2);
    EXPECT_EQ(RGB(255, 255, 255), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE));
}

TEST(Icons, IconFromResourceDrawsThroughItsMask)
{
    // A 2x2 4-bpp icon image: colours 0 black, 1 red; left column transparent.
    struct {
        BITMAPINFOHEADER bih;
        RGBQUAD colors[16];
        DWORD xorRows[2];
        DWORD andRows[2];
    } img = {};
    img.bih = {sizeof(BITMAPINFOHEADER), 2, 4, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
    img.colors[1] = {0, 0, 255, 0};
    img.xorRows[0] = img.xorRows[1] = 0x01;   // pixels: 0 (left), 1 (right)
    img.andRows[0] = img.andRows[1] = 0x80;   // left pixel transparent
    HICON hIcon = CreateIconFromResource(reinterpret_cast<PBYTE>(&img), sizeof(img), TRUE, 0x30000);
    ASSERT_NE(nullptr, hIcon);
    DibDC d(4, 4);
    PatBlt(d.hdc, 0, 0, 4, 4, BLACKNESS);
    SetPixel(d.hdc, 0, 0, kBlue);
    EXPECT_TRUE(DrawIcon(d.hdc, 0, 0, hIcon));
    EXPECT_EQ(kBlue, d.At(0, 0)) << "transparent pixel keeps the background";
    EXPECT_EQ(kRed, d.At(1, 0)) << "opaque pixel shows the icon";
    ICONINFO ii;
    ASSERT_TRUE(GetIconInfo(hIcon, &ii));
    BITMAP bm;
    GetObject(ii.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(2, bm.bmWidth);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    EXPECT_TRUE(DestroyIcon(hIcon));
    EXPECT_FALSE(DestroyIcon(hIcon));

    // A monochrome cursor: AND 0 and XOR 1 paints white, AND 1 and XOR 1 inverts.
    const BYTE abAnd[4] = {0x40, 0, 0x40, 0};   // 2x2, WORD rows: right column transparent
    const BYTE abXor[4] = {0xC0, 0, 0xC0, 0};
    HCURSOR hCursor = CreateCursor(nullptr, 1, 0, 2, 2, abAnd, abXor);
    ASSERT_NE(nullptr, hCursor);
    ASSERT_TRUE(GetIconInfo(hCursor, &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(1u, ii.xHotspot);
    EXPECT_EQ(nullptr, ii.hbmColor) << "monochrome: mask and image in one bitmap";
    GetObject(ii.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(4, bm.bmHeight);
    DeleteObject(ii.hbmMask);
    DibDC c(2, 2);
    PatBlt(c.hdc, 0, 0, 2, 2, BLACKNESS);
    SetPixel(c.hdc, 1, 0, kRed);
    DrawIcon(c.hdc, 0, 0, hCursor);
    EXPECT_EQ(kWhite, c.At(0, 0));
    EXPECT_EQ(RGB(0, 255, 255), c.At(1, 0)) << "inverted red";
    EXPECT_TRUE(DestroyCursor(hCursor));
}

TEST(Pens, StylesWidthsAndGaps)
{
    // Cosmetic dots: 3 on, 3 off; gaps take the background colour only in OPAQUE mode.
    DibDC d(12, 2);
    HPEN hDot = CreatePen(PS_DOT, 1, kRed);
    HGDIOBJ hOld = SelectObject(d.hdc, hDot);
    SetBkColor(d.hdc, kBlue);
    MoveToEx(d.hdc, 0, 0, nullptr);
    LineTo(d.hdc, 12, 0);
    SetBkMode(d.hdc, TRANSPARENT);
    MoveToEx(d.hdc, 0, 1, nullptr);
    LineTo(d.hdc, 12, 1);
    const COLORREF kOpaque[12] = {kRed, kRed, kRed, kBlue, kBlue, kBlue, kRed, kRed, kRed, kBlue, kBlue, kBlue};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(kOpaque[x], d.At(x, 0)) << "OPAQUE, x " << x;
        EXPECT_EQ(kOpaque[x] == kRed ? kRed : kWhite, d.At(x, 1)) << "TRANSPARENT, x " << x;
    }
    SelectObject(d.hdc, hOld);
    DeleteObject(hDot);

    // A wide pen covers its width across the line; a null pen draws nothing.
    DibDC w(10, 10);
    HPEN hWide = CreatePen(PS_SOLID, 3, kBlack);
    hOld = SelectObject(w.hdc, hWide);
    MoveToEx(w.hdc, 1, 5, nullptr);
    LineTo(w.hdc, 9, 5);
    EXPECT_EQ(kBlack, w.At(4, 4));
    EXPECT_EQ(kBlack, w.At(4, 6));
    EXPECT_EQ(kWhite, w.At(4, 8));
    // Rectangles: a wide pen straddles the outline, PS_INSIDEFRAME stays inside.
    DibDC box(20, 10);
    HPEN hInside = CreatePen(PS_INSIDEFRAME, 3, kBlack);
    HGDIOBJ hOldBox = SelectObject(box.hdc, hWide);
    Rectangle(box.hdc, 2, 2, 8, 8);
    EXPECT_EQ(kBlack, box.At(1, 4)) << "centred: one pixel outside";
    EXPECT_EQ(kBlack, box.At(3, 4));
    EXPECT_EQ(kWhite, box.At(4, 4));
    SelectObject(box.hdc, hInside);
    Rectangle(box.hdc, 12, 1, 19, 9);
    EXPECT_EQ(kWhite, box.At(11, 4)) << "inside frame: nothing outside";
    EXPECT_EQ(kBlack, box.At(14, 4));
    EXPECT_EQ(kWhite, box.At(15, 4)) << "three pixels of pen, then the brush";
    EXPECT_EQ(kBlack, box.At(18, 4));
    SelectObject(box.hdc, hOldBox);
    DeleteObject(hInside);

    SelectObject(w.hdc, GetStockObject(NULL_PEN));
    MoveToEx(w.hdc, 0, 0, nullptr);
    LineTo(w.hdc, 9, 0);
    EXPECT_EQ(kWhite, w.At(3, 0));
    SelectObject(w.hdc, hOld);
    DeleteObject(hWide);

    // Diagonals step one pixel per column and Polyline shares the corner pixel once under XOR.
    DibDC x(8, 8);
    SetROP2(x.hdc, R2_XORPEN);
    HPEN hWhite = CreatePen(PS_SOLID, 1, kWhite);
    hOld = SelectObject(x.hdc, hWhite);
    const POINT kPath[3] = {{0, 0}, {4, 4}, {4, 0}};
    Polyline(x.hdc, kPath, 3);
    EXPECT_EQ(kBlack, x.At(2, 2));
    EXPECT_EQ(kBlack, x.At(4, 4)) << "the corner is drawn by the second segment only";
    EXPECT_EQ(kBlack, x.At(4, 1));
    EXPECT_EQ(kWhite, x.At(4, 0)) << "the last end point is left out";
    SelectObject(x.hdc, hOld);
    DeleteObject(hWhite);
}

TEST(Brushes, HatchesPatternsAndSystemColours)
{
    DibDC d(8, 16);
    HBRUSH hHatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
    HGDIOBJ hOld = SelectObject(d.hdc, hHatch);
    SetBkColor(d.hdc, kBlue);
    PatBlt(d.hdc, 0, 0, 8, 8, PATCOPY);
    SetBkMode(d.hdc, TRANSPARENT);
    PatBlt(d.hdc, 0, 8, 8, 8, PATCOPY);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(y == 3 ? kRed : kBlue, d.At(2, y)) << "OPAQUE hatch, row " << y;
        EXPECT_EQ(y == 3 ? kRed : kWhite, d.At(2, y + 8)) << "TRANSPARENT hatch, row " << y;
    }
    SelectObject(d.hdc, hOld);
    DeleteObject(hHatch);

    // The brush origin shifts the pattern.
    HBRUSH hVert = CreateHatchBrush(HS_VERTICAL, kBlack);
    DibDC v(8, 1);
    SetBrushOrgEx(v.hdc, 2, 0, nullptr);
    hOld = SelectObject(v.hdc, hVert);
    PatBlt(v.hdc, 0, 0, 8, 1, PATCOPY);
    EXPECT_EQ(kBlack, v.At(6, 0)) << "column 4 of the hatch lands on x 6";
    EXPECT_EQ(kWhite, v.At(4, 0));
    SelectObject(v.hdc, hOld);
    DeleteObject(hVert);

    LOGBRUSH lb;
    EXPECT_EQ(int(sizeof(lb)), GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof(lb), &lb));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), lb.lbColor);
    EXPECT_EQ(UINT(BS_SOLID), lb.lbStyle);
}

TEST(Pens, CreatedPensReportWhatTheyWereMadeWith)
{
    // Wide styled pens keep their style, a negative width counts as its size, unknown styles are
    // solid and PS_NULL gives the stock null pen (one pixel wide, black).
    const COLORREF kColour = RGB(1, 2, 3);
    struct PenCase { int nStyle, nWidth; UINT uStyle; LONG lWidth; COLORREF cr; bool bStockNull; };
    const PenCase kCases[] = {
        {PS_DASH, 5, PS_DASH, 5, kColour, false},
        {PS_DOT, 2, PS_DOT, 2, kColour, false},
        {PS_DASHDOTDOT, 123, PS_DASHDOTDOT, 123, kColour, false},
        {PS_SOLID, -7, PS_SOLID, 7, kColour, false},
        {PS_DASH, -3, PS_DASH, 3, kColour, false},
        {PS_INSIDEFRAME, -2, PS_INSIDEFRAME, 2, kColour, false},
        {PS_NULL, 4, PS_NULL, 1, 0, true},
        {PS_NULL, -123, PS_NULL, 1, 0, true},
        {PS_USERSTYLE, 3, PS_SOLID, 3, kColour, false},
        {9, 3, PS_SOLID, 3, kColour, false},
    };
    for (const PenCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "style " << c.nStyle << ", width " << c.nWidth);
        HPEN h = CreatePen(c.nStyle, c.nWidth, kColour);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(c.bStockNull, h == GetStockObject(NULL_PEN));
        LOGPEN lp = {};
        ASSERT_EQ(int(sizeof(lp)), GetObject(h, sizeof(lp), &lp));
        EXPECT_EQ(c.uStyle, lp.lopnStyle);
        EXPECT_EQ(c.lWidth, lp.lopnWidth.x);
        EXPECT_EQ(c.cr, lp.lopnColor);
        DeleteObject(h);
    }
    EXPECT_EQ(OBJ_PEN, GetObjectType(GetStockObject(NULL_PEN))) << "deleting it left the stock pen alone";

    // A wide dashed pen still draws solid.
    DibDC d(40, 5);
    HPEN hDash = CreatePen(PS_DASH, 3, kBlack);
    HGDIOBJ hOld = SelectObject(d.hdc, hDash);
    MoveToEx(d.hdc, 0, 2, nullptr);
    LineTo(d.hdc, 40, 2);
    for (int x = 2; x < 38; ++x)
        EXPECT_EQ(kBlack, d.At(x, 2)) << "x " << x;
    SelectObject(d.hdc, hOld);
    DeleteObject(hDash);
}

TEST(Pens, DescribedWholeOrNotAtAll)
{
    // A buffer shorter than the pen's structure fails and is left as it was; the size asked with
    // no buffer, and a larger buffer, give the structure.
    LOGBRUSH lb = {BS_SOLID, RGB(1, 2, 3), 0};
    const DWORD kDashes[2] = {3, 1};
    struct PenCase { const char* pszWhat; HPEN h; int cbWhole; };
    const PenCase kCases[] = {
        {"CreatePen", CreatePen(PS_SOLID, 1, 0), int(sizeof(LOGPEN))},
        {"ExtCreatePen", ExtCreatePen(PS_GEOMETRIC | PS_DASH, 3, &lb, 0, nullptr),
         int(offsetof(EXTLOGPEN, elpStyleEntry))},
        {"ExtCreatePen, user style", ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &lb, 2, kDashes),
         int(offsetof(EXTLOGPEN, elpStyleEntry) + 2 * sizeof(DWORD))},
    };
    for (const PenCase& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_NE(nullptr, c.h);
        EXPECT_EQ(c.cbWhole, GetObject(c.h, 0, nullptr));
        BYTE buf[64];
        for (int cb : {int(sizeof(DWORD)), c.cbWhole - 1}) {
            memset(buf, 0xB0, sizeof(buf));
            EXPECT_EQ(0, GetObject(c.h, cb, buf)) << cb << " bytes";
            EXPECT_EQ(0xB0, buf[0]);
        }
        EXPECT_EQ(c.cbWhole, GetObject(c.h, sizeof(buf), buf));
        DeleteObject(c.h);
    }
}

TEST(Pens, ExtendedPensRefuseWhatWindowsRefuses)
{
    // A refusal says ERROR_INVALID_PARAMETER, except for a negative count of dashes, which
    // leaves the last error alone. PS_NULL gives the stock null pen at any width.
    const LOGBRUSH lb = {BS_SOLID, RGB(1, 2, 3), HS_CROSS};
    const DWORD kDashes[] = {0, 2, 0, 4};
    const DWORD kNoDashes[] = {0, 0, 0};
    const DWORD kNegativeDash[] = {4, 7, DWORD(-1)};
    const DWORD kSixteen[16] = {1};
    const DWORD kUnset = 0xdeadbeef;
    struct PenCase { DWORD dwStyle, dwWidth, cStyle; const DWORD* pStyle; DWORD dwError; };
    const PenCase kCases[] = {
        // made
        {PS_COSMETIC | PS_DOT, 1, 0, nullptr, 0},
        {PS_COSMETIC | PS_ALTERNATE, 1, 0, nullptr, 0},
        {PS_COSMETIC | PS_USERSTYLE, 1, 4, kDashes, 0},
        {PS_GEOMETRIC | PS_INSIDEFRAME, 123, 0, nullptr, 0},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, 16, kSixteen, 0},
        {PS_COSMETIC | PS_NULL, DWORD(-123), 0, nullptr, 0},
        {PS_GEOMETRIC | PS_NULL, 123, 0, nullptr, 0},
        // refused
        {PS_COSMETIC | PS_SOLID, 1, 2, kDashes, ERROR_INVALID_PARAMETER},
        {PS_COSMETIC | PS_NULL, 1, 2, kDashes, ERROR_INVALID_PARAMETER},
        {PS_COSMETIC | PS_DASH, 123, 0, nullptr, ERROR_INVALID_PARAMETER},
        {PS_COSMETIC | PS_USERSTYLE, 123, 4, kDashes, ERROR_INVALID_PARAMETER},
        {PS_COSMETIC | PS_INSIDEFRAME, 1, 0, nullptr, ERROR_INVALID_PARAMETER},
        {PS_COSMETIC | 9, 1, 0, nullptr, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | 15, 123, 0, nullptr, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_ALTERNATE, 123, 0, nullptr, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, 3, nullptr, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, 17, kSixteen, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, 3, kNoDashes, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, 3, kNegativeDash, ERROR_INVALID_PARAMETER},
        {PS_GEOMETRIC | PS_USERSTYLE, 50, DWORD(-1), kDashes, kUnset},
    };
    for (const PenCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.dwStyle << std::dec << ", width "
                                        << int(c.dwWidth) << ", " << int(c.cStyle) << " dashes");
        SetLastError(kUnset);
        HPEN h = ExtCreatePen(c.dwStyle, c.dwWidth, &lb, c.cStyle, c.pStyle);
        if (c.dwError) {
            EXPECT_EQ(nullptr, h);
            EXPECT_EQ(c.dwError, GetLastError());
            continue;
        }
        ASSERT_NE(nullptr, h);
        bool bNull = (c.dwStyle & PS_STYLE_MASK) == PS_NULL;
        EXPECT_EQ(bNull, h == GetStockObject(NULL_PEN));
        EXPECT_EQ(DWORD(bNull ? OBJ_PEN : OBJ_EXTPEN), GetObjectType(h));
        DeleteObject(h);
    }
}

TEST(Brushes, HatchIndexesAndDibPatterns)
{
    // Hatch indexes 6 to 11 give solid brushes, beyond them none.
    for (int i = -1; i < 14; ++i) {
        SCOPED_TRACE(testing::Message() << "hatch " << i);
        HBRUSH h = CreateHatchBrush(i, RGB(12, 34, 56));
        ASSERT_EQ(i >= 0 && i <= 11, h != nullptr);
        if (!h)
            continue;
        LOGBRUSH lb = {};
        EXPECT_EQ(int(sizeof(lb)), GetObject(h, sizeof(lb), &lb));
        EXPECT_EQ(UINT(i <= HS_DIAGCROSS ? BS_HATCHED : BS_SOLID), lb.lbStyle);
        EXPECT_EQ(ULONG_PTR(i <= HS_DIAGCROSS ? i : 0), lb.lbHatch);
        EXPECT_EQ(RGB(12, 34, 56), lb.lbColor);
        DeleteObject(h);
    }

    // A packed 2 x 2 DIB of two colours, as a pointer (BS_DIBPATTERNPT) or in global memory
    // (BS_DIBPATTERN); both report BS_DIBPATTERN and the DIB's address, and paint its pixels.
    struct PackedDib {
        BITMAPINFOHEADER bih;
        RGBQUAD aColors[2];
        DWORD adwRows[2];
    };
    PackedDib dib = {{sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
                     {{0, 0, 255, 0}, {255, 0, 0, 0}},
                     {0x40, 0x80}};   // bottom row 0 1, top row 1 0
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, sizeof(dib));
    memcpy(GlobalLock(hMem), &dib, sizeof(dib));
    GlobalUnlock(hMem);
    const LOGBRUSH kMade[] = {
        {BS_DIBPATTERNPT, DIB_RGB_COLORS, ULONG_PTR(&dib)},
        {BS_DIBPATTERN, DIB_RGB_COLORS, ULONG_PTR(hMem)},
    };
    for (const LOGBRUSH& lbIn : kMade) {
        SCOPED_TRACE(testing::Message() << "style " << lbIn.lbStyle);
        HBRUSH h = CreateBrushIndirect(&lbIn);
        ASSERT_NE(nullptr, h);
        LOGBRUSH lb = {};
        EXPECT_EQ(int(sizeof(lb)), GetObject(h, sizeof(lb), &lb));
        EXPECT_EQ(UINT(BS_DIBPATTERN), lb.lbStyle);
        EXPECT_EQ(0u, lb.lbColor);
        if (lbIn.lbStyle == BS_DIBPATTERNPT) {
            EXPECT_EQ(ULONG_PTR(&dib), lb.lbHatch);
        } else {
            EXPECT_EQ(ULONG_PTR(GlobalLock(hMem)), lb.lbHatch);
            GlobalUnlock(hMem);
        }
        DibDC d(2, 2);
        HGDIOBJ hOld = SelectObject(d.hdc, h);
        PatBlt(d.hdc, 0, 0, 2, 2, PATCOPY);
        EXPECT_EQ(kRed, d.At(0, 1));
        EXPECT_EQ(kBlue, d.At(1, 1));
        EXPECT_EQ(kBlue, d.At(0, 0));
        SelectObject(d.hdc, hOld);
        DeleteObject(h);
    }
    GlobalFree(hMem);
    HBRUSH hPal = CreateDIBPatternBrushPt(&dib, DIB_PAL_COLORS + 1);
    EXPECT_NE(nullptr, hPal) << "taken as DIB_PAL_COLORS";
    DeleteObject(hPal);
    EXPECT_EQ(nullptr, CreateDIBPatternBrushPt(&dib, DIB_PAL_COLORS + 2));
}

TEST(Palettes, SystemPaletteEntriesOfATrueColourScreen)
{
    // No system palette (0 returned), yet the entries a palette screen starts with: the first
    // ten static colours, black, the last ten; for any DC, even a stale handle.
    PALETTEENTRY aDefault[20];
    ASSERT_EQ(20u, GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, aDefault));
    HDC hScreen = GetDC(nullptr);
    struct RangeCase { HDC hdc; UINT uStart, uCount; };
    const HDC kStale = reinterpret_cast<HDC>(uintptr_t(0xdeadbeef));
    for (RangeCase c : {RangeCase{hScreen, 0, 256}, RangeCase{hScreen, 5, 3}, RangeCase{hScreen, 240, 16},
                        RangeCase{hScreen, 250, 10}, RangeCase{kStale, 0, 256}, RangeCase{nullptr, 240, 16}}) {
        SCOPED_TRACE(testing::Message() << "DC " << c.hdc << ", from " << c.uStart << ", " << c.uCount);
        HDC hdc = c.hdc;
        PALETTEENTRY a[256];
        memset(a, 0x55, sizeof(a));
        EXPECT_EQ(0u, GetSystemPaletteEntries(hdc, c.uStart, c.uCount, a));
        for (UINT i = 0; i < c.uCount; ++i) {
            UINT k = c.uStart + i;
            PALETTEENTRY want = k >= 256 ? PALETTEENTRY{0x55, 0x55, 0x55, 0x55}
                              : k < 10   ? aDefault[k]
                              : k >= 246 ? aDefault[k - 236]
                                         : PALETTEENTRY{0, 0, 0, 0};
            EXPECT_EQ(0, memcmp(&want, &a[i], sizeof(want))) << "entry " << k;
        }
    }
    ReleaseDC(nullptr, hScreen);
}

TEST(Palettes, HalftonePaletteOfATrueColourScreen)
{
    // 256 entries: the static colours at both ends, between them a cube of eight reds, eight
    // greens and four blues.
    PALETTEENTRY aDefault[20];
    ASSERT_EQ(20u, GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, aDefault));
    HDC hdc = GetDC(nullptr);
    HPALETTE hPal = CreateHalftonePalette(hdc);
    ReleaseDC(nullptr, hdc);
    ASSERT_NE(nullptr, hPal);
    PALETTEENTRY a[256];
    ASSERT_EQ(256u, GetPaletteEntries(hPal, 0, 256, a));
    struct EntryCase { int i; PALETTEENTRY e; };
    const EntryCase kCases[] = {
        {0, aDefault[0]},   {9, aDefault[9]},   {246, aDefault[10]}, {255, aDefault[19]},
        {10, {0x40, 0x20, 0x00, 0}}, {63, {0xe0, 0xe0, 0x00, 0}}, {64, {0x00, 0x00, 0x40, 0}},
        {245, {0xa0, 0xc0, 0xc0, 0}},
    };
    for (const EntryCase& c : kCases)
        EXPECT_EQ(0, memcmp(&c.e, &a[c.i], sizeof(c.e))) << "entry " << c.i;
    DeleteObject(hPal);
}

TEST(Palettes, PaletteIndexesOfADibSectionWrapRoundThePalette)
{
    // A DIB_PAL_COLORS table entry past the end of the DC's palette takes the entry at its
    // remainder; a pixel past the table's end is black.
    std::vector<PALETTEENTRY> aEntries;
    for (int i = 0; i < 8; ++i)
        aEntries.push_back({BYTE(i * 16), BYTE(i * 16 + 1), BYTE(i * 16 + 2), 0});
    HPALETTE hPal = NewPalette(aEntries);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOldPal = SelectPalette(hdc, hPal, FALSE);
    std::vector<BYTE> bmi(sizeof(BITMAPINFOHEADER) + 10 * sizeof(WORD));
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(bmi.data());
    pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 8, BI_RGB, 0, 0, 0, 10, 0};
    WORD* pIndex = reinterpret_cast<WORD*>(pbmi->bmiColors);
    for (int i = 0; i < 8; ++i)
        pIndex[i] = WORD(i);
    pIndex[8] = 8;
    pIndex[9] = 19;
    HBITMAP hbm = CreateDIBSection(hdc, pbmi, DIB_PAL_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, hbm);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    const struct { int nIndex; COLORREF cr; } kCases[] = {
        {2, RGB(0x20, 0x21, 0x22)}, {8, RGB(0x00, 0x01, 0x02)}, {9, RGB(0x30, 0x31, 0x32)}, {10, RGB(0, 0, 0)},
    };
    for (const auto& c : kCases) {
        SetPixel(hdc, 0, 0, DIBINDEX(c.nIndex));
        EXPECT_EQ(c.cr, GetPixel(hdc, 0, 0)) << "table entry " << c.nIndex;
    }
    SelectObject(hdc, hOld);
    SelectPalette(hdc, static_cast<HPALETTE>(hOldPal), FALSE);
    DeleteDC(hdc);
    DeleteObject(hbm);
    DeleteObject(hPal);
}

TEST(Palettes, PaletteIndexPatternBrushesTakeThePaletteTheyPaintWith)
{
    // A DIB_PAL_COLORS pattern brush's table names entries of the palette selected when it
    // paints, not the one of its making.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 4 * sizeof(WORD) + 4);
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(dib.data());
    pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 1, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    WORD* pIndex = reinterpret_cast<WORD*>(pbmi->bmiColors);
    const WORD kIndexes[4] = {3, 2, 1, 6};   // 6 is past a four-entry palette: entry 2
    memcpy(pIndex, kIndexes, sizeof(kIndexes));
    BYTE* pPixels = reinterpret_cast<BYTE*>(pIndex + 4);
    for (int i = 0; i < 4; ++i)
        pPixels[i] = BYTE(i);
    HBRUSH hbr = CreateDIBPatternBrushPt(pbmi, DIB_PAL_COLORS);
    ASSERT_NE(nullptr, hbr);
    DibDC d(4, 1);
    HGDIOBJ hOldBrush = SelectObject(d.hdc, hbr);
    HGDIOBJ hOldPal = nullptr;
    for (int nShift : {10, 50}) {
        SCOPED_TRACE(testing::Message() << "palette " << nShift);
        std::vector<PALETTEENTRY> aEntries;
        for (int i = 0; i < 4; ++i)
            aEntries.push_back({BYTE(i * nShift), BYTE(i + 1), BYTE(i + 2), 0});
        HPALETTE hPal = NewPalette(aEntries);
        HGDIOBJ hPrev = SelectPalette(d.hdc, hPal, FALSE);
        if (!hOldPal)
            hOldPal = hPrev;
        else
            DeleteObject(hPrev);
        PatBlt(d.hdc, 0, 0, 4, 1, PATCOPY);
        for (int x = 0; x < 4; ++x) {
            int k = kIndexes[x] % 4;
            EXPECT_EQ(RGB(k * nShift, k + 1, k + 2), d.At(x, 0)) << "x " << x;
        }
    }
    DeleteObject(SelectPalette(d.hdc, static_cast<HPALETTE>(hOldPal), FALSE));
    SelectObject(d.hdc, hOldBrush);
    DeleteObject(hbr);
}

// SetPaletteEntries answers the entries it set: those from the start given to the palette's end
// at most, none from a start past it, none in a stock palette. As a Windows program shows it
// under Wine.
TEST(Palettes, EntriesAreSetUpToThePalettesEnd)
{
    struct {
        WORD wVersion, wCount;
        PALETTEENTRY entries[4];
    } lp = {0x300, 4, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}}};
    HPALETTE hpal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    const PALETTEENTRY in[3] = {{20, 21, 22, 0}, {23, 24, 25, 0}, {26, 27, 28, 0}};
    EXPECT_EQ(3u, SetPaletteEntries(hpal, 1, 3, in));
    EXPECT_EQ(1u, SetPaletteEntries(hpal, 3, 3, in));
    EXPECT_EQ(0u, SetPaletteEntries(hpal, 4, 1, in));
    EXPECT_EQ(0u, SetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 1, in));
    PALETTEENTRY out[4] = {};
    ASSERT_EQ(4u, GetPaletteEntries(hpal, 0, 4, out));
    const BYTE abRed[4] = {1, 20, 23, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(abRed[i], out[i].peRed) << i;
    DeleteObject(hpal);
}

TEST(Palettes, NearestEntriesAndIndexColours)
{
    HPALETTE hPal = NewPalette({{0, 0, 0, 0}, {200, 10, 10, 0}, {10, 10, 200, 0}});
    ASSERT_NE(nullptr, hPal);
    EXPECT_EQ(1u, GetNearestPaletteIndex(hPal, RGB(255, 0, 0)));
    EXPECT_EQ(2u, GetNearestPaletteIndex(hPal, RGB(0, 0, 255)));
    PALETTEENTRY e[3];
    EXPECT_EQ(3u, GetPaletteEntries(hPal, 0, 3, e));
    EXPECT_EQ(200, e[1].peRed);
    DibDC d(2, 1);
    HPALETTE hOld = SelectPalette(d.hdc, hPal, FALSE);
    EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), hOld) << "DCs start with the default palette";
    RealizePalette(d.hdc);
    SetPixel(d.hdc, 0, 0, PALETTEINDEX(2));
    EXPECT_EQ(RGB(10, 10, 200), d.At(0, 0)) << "PALETTEINDEX takes the selected palette's entry";
    SetPixel(d.hdc, 1, 0, PALETTERGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), d.At(1, 0)) << "a true-colour surface keeps PALETTERGB colours";
    EXPECT_FALSE(DeleteObject(hPal)) << "selected";
    SelectPalette(d.hdc, hOld, FALSE);
    EXPECT_TRUE(DeleteObject(hPal));
}

TEST(Bitmaps, BitfieldsPaletteDibitsAndMonochromeDibitmaps)
{
    // 16 bpp 5-6-5 through BI_BITFIELDS.
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD));
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
    pbmi->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    DWORD* pMasks = reinterpret_cast<DWORD*>(pbmi->bmiColors);
    pMasks[0] = 0xF800;
    pMasks[1] = 0x07E0;
    pMasks[2] = 0x001F;
    HDC hdc = CreateCompatibleDC(nullptr);
    void* pv = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, pbmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    ASSERT_NE(nullptr, hbm);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    SetPixel(hdc, 0, 0, RGB(255, 128, 8));
    EXPECT_EQ(0xFC01, *static_cast<WORD*>(pv)) << "5-6-5 packing";
    EXPECT_EQ(RGB(255, 130, 8), GetPixel(hdc, 0, 0)) << "components widened by repeating high bits";
    DIBSECTION ds;
    EXPECT_EQ(int(sizeof(DIBSECTION)), GetObject(hbm, sizeof(ds), &ds));
    EXPECT_EQ(0x07E0u, ds.dsBitfields[1]);
    EXPECT_EQ(16, ds.dsBmih.biBitCount);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);

    // GetDIBits into 8 bpp fills a colour table and indexes into it.
    HDC hdcScreen = GetDC(nullptr);
    HBITMAP hbmColor = CreateCompatibleBitmap(hdcScreen, 4, 1);
    hOld = SelectObject(hdc, hbmColor);
    PatBlt(hdc, 0, 0, 4, 1, WHITENESS);
    SetPixel(hdc, 1, 0, RGB(255, 0, 0));
    SelectObject(hdc, hOld);
    std::vector<BYTE> out(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pOut = reinterpret_cast<BITMAPINFO*>(out.data());
    pOut->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    BYTE abIdx[4];
    EXPECT_EQ(1, GetDIBits(hdcScreen, hbmColor, 0, 1, abIdx, pOut, DIB_RGB_COLORS));
    RGBQUAD q = pOut->bmiColors[abIdx[1]];
    EXPECT_EQ(255, q.rgbRed);
    EXPECT_EQ(0, q.rgbGreen);
    q = pOut->bmiColors[abIdx[0]];
    EXPECT_EQ(255, q.rgbBlue) << "white";

    // A black-and-white 1-bpp DIB gives a monochrome bitmap even for a colour DC.
    struct {
        BITMAPINFOHEADER bih;
        RGBQUAD colors[2];
    } mono = {{sizeof(BITMAPINFOHEADER), 8, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    DWORD dwBits = 0x0F;
    HBITMAP hbmMono = CreateDIBitmap(hdcScreen, &mono.bih, CBM_INIT, &dwBits, reinterpret_cast<BITMAPINFO*>(&mono),
                                     DIB_RGB_COLORS);
    BITMAP bm;
    GetObject(hbmMono, sizeof(bm), &bm);
    EXPECT_EQ(1, bm.bmBitsPixel);
    hOld = SelectObject(hdc, hbmMono);
    EXPECT_EQ(kBlack, GetPixel(hdc, 0, 0));
    EXPECT_EQ(kWhite, GetPixel(hdc, 7, 0));
    SelectObject(hdc, hOld);
    DeleteObject(hbmMono);
    DeleteObject(hbmColor);
    ReleaseDC(nullptr, hdcScreen);
    DeleteDC(hdc);
}

TEST(Shapes, ArcsChordsRoundRectsAndRegionPainting)
{
    DibDC d(40, 40);
    HBRUSH hbr = CreateSolidBrush(kRed);
    HGDIOBJ hOld = SelectObject(d.hdc, hbr);
    // Chord across the top half: the segment above the horizontal chord.
    Chord(d.hdc, 0, 0, 20, 20, 20, 10, 0, 10);
    EXPECT_EQ(kRed, d.At(10, 4));
    EXPECT_EQ(kWhite, d.At(10, 15));
    // Arc draws only the outline, no fill.
    Arc(d.hdc, 20, 0, 40, 20, 40, 10, 20, 10);
    EXPECT_EQ(kWhite, d.At(30, 5));
    EXPECT_EQ(kBlack, d.At(30, 0)) << "the top of the upper half arc";
    EXPECT_EQ(kWhite, d.At(30, 19)) << "the lower half is not swept";
    RoundRect(d.hdc, 0, 20, 20, 40, 8, 8);
    EXPECT_EQ(kWhite, d.At(0, 20)) << "rounded corner";
    EXPECT_EQ(kRed, d.At(10, 30));
    EXPECT_EQ(kBlack, d.At(10, 20));

    // Regions: FrameRgn frames, InvertRgn inverts, PaintRgn uses the DC's brush.
    DibDC r(20, 20);
    HRGN hRgn = CreateRectRgn(2, 2, 10, 10);
    FrameRgn(r.hdc, hRgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 1);
    EXPECT_EQ(kBlack, r.At(3, 5)) << "two pixels wide at the sides";
    EXPECT_EQ(kWhite, r.At(4, 5));
    EXPECT_EQ(kBlack, r.At(5, 2)) << "one pixel high at the top";
    EXPECT_EQ(kWhite, r.At(5, 3));
    InvertRgn(r.hdc, hRgn);
    EXPECT_EQ(kWhite, r.At(2, 2));
    EXPECT_EQ(kBlack, r.At(5, 5));
    SelectObject(r.hdc, hbr);
    OffsetRgn(hRgn, 10, 10);
    PaintRgn(r.hdc, hRgn);
    EXPECT_EQ(kRed, r.At(15, 15));
    EXPECT_EQ(kRed, r.At(12, 12));
    EXPECT_EQ(kWhite, r.At(11, 10)) << "outside the region";

    // DrawFocusRect twice leaves the picture as it was.
    DibDC f(10, 10);
    RECT rc = {1, 1, 9, 9};
    DrawFocusRect(f.hdc, &rc);
    int nChanged = 0;
    for (int x = 0; x < 10; ++x)
        nChanged += f.At(x, 1) != kWhite;
    EXPECT_EQ(4, nChanged) << "every other pixel of the top edge";
    DrawFocusRect(f.hdc, &rc);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(kWhite, f.At(x, 1));

    SelectObject(d.hdc, hOld);
    SelectObject(r.hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hbr);
    DeleteObject(hRgn);
}

TEST(Shapes, PiesAndArcsKeepTheEllipsesPixelsWhoseCentresLieInTheirSweep)
{
    // A pie fills the pixels of its ellipse whose centres lie counter-clockwise from the first
    // radial to the second; an arc draws the pixels of the ellipse's outline that do. Boxes of
    // odd and even sizes, flat and tall, and radials all round, also equal ones (the whole).
    const double kPi = 3.14159265358979323846;
    const RECT kBoxes[] = {{3, 3, 60, 60}, {2, 5, 71, 40}, {10, 1, 31, 76}, {0, 0, 64, 64}};
    for (const RECT& box : kBoxes) {
        DibDC whole(80, 80), outline(80, 80);
        HBRUSH hbr = CreateSolidBrush(kRed);
        SelectObject(whole.hdc, hbr);
        SelectObject(whole.hdc, GetStockObject(NULL_PEN));
        Ellipse(whole.hdc, box.left, box.top, box.right, box.bottom);
        SelectObject(outline.hdc, GetStockObject(NULL_BRUSH));
        Ellipse(outline.hdc, box.left, box.top, box.right, box.bottom);
        double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        for (int nFrom = 0; nFrom < 360; nFrom += 25)
            for (int nSweep : {0, 10, 90, 170, 180, 200, 300, 355}) {
                SCOPED_TRACE(testing::Message() << "box " << box.left << "," << box.top << " from "
                                                << nFrom << " sweep " << nSweep);
                auto Radial = [&](int nDegrees) {
                    double a = nDegrees * kPi / 180;
                    return POINT{LONG(std::lround(cx + 1000 * std::cos(a))), LONG(std::lround(cy - 1000 * std::sin(a)))};
                };
                POINT p1 = Radial(nFrom), p2 = Radial(nFrom + nSweep);
                double a1 = std::atan2(-(p1.y - cy), p1.x - cx), a2 = std::atan2(-(p2.y - cy), p2.x - cx);
                double span = std::fmod(a2 - a1 + 4 * kPi, 2 * kPi);
                auto InSweep = [&](int x, int y) {
                    double t = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
                    return span == 0 || std::fmod(t - a1 + 4 * kPi, 2 * kPi) <= span;
                };
                DibDC pie(80, 80), arc(80, 80);
                SelectObject(pie.hdc, hbr);
                SelectObject(pie.hdc, GetStockObject(NULL_PEN));
                Pie(pie.hdc, box.left, box.top, box.right, box.bottom, p1.x, p1.y, p2.x, p2.y);
                Arc(arc.hdc, box.left, box.top, box.right, box.bottom, p1.x, p1.y, p2.x, p2.y);
                int nWrong = 0;
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 80; ++x) {
                        bool bIn = InSweep(x, y);
                        nWrong += (pie.At(x, y) == kRed) != (whole.At(x, y) == kRed && bIn);
                        nWrong += (arc.At(x, y) == kBlack) != (outline.At(x, y) == kBlack && bIn);
                    }
                EXPECT_EQ(0, nWrong);
                SelectObject(pie.hdc, GetStockObject(WHITE_BRUSH));
            }
        SelectObject(whole.hdc, GetStockObject(WHITE_BRUSH));
        DeleteObject(hbr);
    }
}

// Slices of a pie chart: each pie starts at the radial point where the one before it ended,
// the chain going once round. Drawn with a pen and a brush, neighbours draw their shared
// radial line on the same pixels (no sliver, no doubled edge), all slices together paint the
// ellipse's pixels and no other, and each slice's fill stays inside its own outline. Boxes
// from 7 pixels to 400, odd and even, flat and tall; slices of 1 degree, a fifth of one, half
// and nearly whole; either arc direction.
TEST(Shapes, NeighbouringPiesShareTheirRadialLines)
{
    const double kPi = 3.14159265358979323846;
    struct Chain {
        std::vector<double> adDegrees;   // slice i runs from i to i + 1; the last is the first + 360
        bool bClockwise;
    };
    const Chain kChains[] = {
        {{0, 1, 45, 90, 179, 180, 359, 360}, false},
        {{30, 30.2, 31, 200, 390}, false},
        {{10, 100, 190, 300, 370}, false},
        {{0, -1, -45, -90, -179, -180, -359, -360}, true},
        {{90, 89.5, -120, -270}, true},
    };
    const RECT kBoxes[] = {{1, 1, 8, 8}, {2, 2, 42, 42}, {2, 2, 43, 43}, {2, 2, 122, 52}, {2, 2, 30, 90}, {1, 1, 401, 301}};
    const COLORREF kSlices[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0),
                                RGB(0, 200, 200), RGB(200, 0, 200), RGB(120, 60, 0)};
    auto Read = [](const DibDC& d, int x, int y) {
        const BYTE* p = d.pBits + (size_t(d.cy - 1 - y) * d.cx + x) * 4;
        return RGB(p[2], p[1], p[0]);
    };
    for (const RECT& box : kBoxes) {
        int cx = box.right + 2, cy = box.bottom + 2;
        double xc = (box.left + box.right) / 2.0, yc = (box.top + box.bottom) / 2.0;
        double rMin = std::min(box.right - box.left, box.bottom - box.top) / 2.0;
        auto Radial = [&](double dDegrees) {
            double t = dDegrees * kPi / 180;
            return POINT{LONG(std::lround(xc + 100000 * std::cos(t))), LONG(std::lround(yc - 100000 * std::sin(t)))};
        };
        DibDC ellipse(cx, cy);
        SelectObject(ellipse.hdc, GetStockObject(GRAY_BRUSH));
        Ellipse(ellipse.hdc, box.left, box.top, box.right, box.bottom);
        SelectObject(ellipse.hdc, GetStockObject(WHITE_BRUSH));
        for (const Chain& chain : kChains) {
            SCOPED_TRACE(testing::Message() << "box " << box.right << "x" << box.bottom << " from "
                                            << chain.adDegrees[0] << " to " << chain.adDegrees[1]);
            size_t n = chain.adDegrees.size() - 1;
            DibDC all(cx, cy);
            std::vector<std::unique_ptr<DibDC>> solo;
            auto DrawSlice = [&](HDC hdc, size_t i) {
                SetArcDirection(hdc, chain.bClockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
                HBRUSH hbr = CreateSolidBrush(kSlices[i]);
                HGDIOBJ hOld = SelectObject(hdc, hbr);
                POINT a = Radial(chain.adDegrees[i]), b = Radial(chain.adDegrees[i + 1]);
                Pie(hdc, box.left, box.top, box.right, box.bottom, a.x, a.y, b.x, b.y);
                SelectObject(hdc, hOld);
                DeleteObject(hbr);
            };
            for (size_t i = 0; i < n; ++i) {
                DrawSlice(all.hdc, i);
                solo.emplace_back(new DibDC(cx, cy));
                DrawSlice(solo.back()->hdc, i);
            }
            // Together: the ellipse, every pixel of it.
            int nWrong = 0;
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    nWrong += (Read(all, x, y) != kWhite) != (Read(ellipse, x, y) != kWhite);
            EXPECT_EQ(0, nWrong) << "pixels painted outside the ellipse or left unpainted in it";
            for (size_t i = 0; i < n; ++i) {
                // Alone: nothing of the fill is reached from outside without crossing the pen.
                const DibDC& d = *solo[i];
                std::vector<char> seen(size_t(cx) * cy, 0);
                std::vector<POINT> todo = {{0, 0}};
                seen[0] = 1;
                int nLeaks = 0;
                while (!todo.empty()) {
                    POINT p = todo.back();
                    todo.pop_back();
                    nLeaks += Read(d, p.x, p.y) == kSlices[i];
                    const POINT aNext[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
                    for (POINT q : aNext)
                        if (q.x >= 0 && q.y >= 0 && q.x < cx && q.y < cy && !seen[size_t(q.y) * cx + q.x] &&
                            Read(d, q.x, q.y) != kBlack) {
                            seen[size_t(q.y) * cx + q.x] = 1;
                            todo.push_back(q);
                        }
                }
                EXPECT_EQ(0, nLeaks) << "slice " << i << "'s fill lies outside its outline";
                // The radial line it shares with the next slice: the same pixels in both, away
                // from the centre where the slices' other lines come close and from the arc.
                size_t j = (i + 1) % n;
                const DibDC& e = *solo[j];
                double dShared = chain.adDegrees[i + 1];
                double dNearest = 180;
                for (double dOther : {chain.adDegrees[i], chain.adDegrees[j + 1]})
                    dNearest = std::min(dNearest, std::fabs(std::remainder(dOther - dShared, 360.0)));
                double dFrom = 2.5 / std::sin(std::min(90.0, dNearest) * kPi / 180), dTo = rMin - 2;
                double ux = std::cos(dShared * kPi / 180), uy = -std::sin(dShared * kPi / 180);
                int nApart = 0;
                for (int y = 0; y < cy; ++y)
                    for (int x = 0; x < cx; ++x) {
                        double vx = x + 0.5 - xc, vy = y + 0.5 - yc;
                        double along = vx * ux + vy * uy, off = std::fabs(vx * uy - vy * ux);
                        if (along > dFrom && along < dTo && off < 1.5)
                            nApart += (Read(d, x, y) == kBlack) != (Read(e, x, y) == kBlack);
                    }
                EXPECT_EQ(0, nApart) << "slices " << i << " and " << j << " draw their shared line apart";
            }
        }
    }
}

// Each drawing mode of a DC: its default, the setter answering the mode it replaces, the getter
// the mode in force; a mode that is none is refused (0, ERROR_INVALID_PARAMETER) and changes
// nothing, and a DC that is none answers 0 (GetTextAlign GDI_ERROR, as documented). As a Windows
// program shows them under Wine.
TEST(DeviceContexts, ModesAnswerTheModeTheyReplace)
{
    const struct {
        const char* pszWhat;
        int nDefault, nSet;
        std::vector<int> anBad;
        int (*pfnSet)(HDC, int);
        int (*pfnGet)(HDC);
        DWORD dwBadError;
        int nNoDc = 0;   // the getter's answer for a DC that is none
    } cases[] = {
        {"mix mode", R2_COPYPEN, R2_XORPEN, {0, 17, -1}, [](HDC h, int n) { return SetROP2(h, n); }, GetROP2, ERROR_INVALID_PARAMETER},
        {"background mode", OPAQUE, TRANSPARENT, {0, 3}, [](HDC h, int n) { return SetBkMode(h, n); }, GetBkMode, ERROR_INVALID_PARAMETER},
        {"polygon fill mode", ALTERNATE, WINDING, {0, 3}, [](HDC h, int n) { return SetPolyFillMode(h, n); }, GetPolyFillMode,
         ERROR_INVALID_PARAMETER},
        {"stretching mode", BLACKONWHITE, HALFTONE, {0, 5}, [](HDC h, int n) { return SetStretchBltMode(h, n); }, GetStretchBltMode,
         ERROR_INVALID_PARAMETER},
        {"mapping mode", MM_TEXT, MM_LOMETRIC, {0, 9}, [](HDC h, int n) { return SetMapMode(h, n); }, GetMapMode, 0},
        {"text alignment", TA_TOP | TA_LEFT, TA_BOTTOM | TA_RIGHT, {},
         [](HDC h, int n) { return int(SetTextAlign(h, UINT(n))); }, [](HDC h) { return int(GetTextAlign(h)); }, 0,
         int(GDI_ERROR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        HDC hdc = CreateCompatibleDC(nullptr);
        EXPECT_EQ(c.nDefault, c.pfnGet(hdc));
        EXPECT_EQ(c.nDefault, c.pfnSet(hdc, c.nSet));
        EXPECT_EQ(c.nSet, c.pfnGet(hdc));
        for (int nBad : c.anBad) {
            SetLastError(0xdeadbeef);
            EXPECT_EQ(0, c.pfnSet(hdc, nBad)) << nBad;
            if (c.dwBadError)
                EXPECT_EQ(c.dwBadError, GetLastError()) << nBad;
            EXPECT_EQ(c.nSet, c.pfnGet(hdc)) << nBad;
        }
        EXPECT_EQ(c.nSet, c.pfnSet(hdc, c.nDefault));
        EXPECT_EQ(c.nDefault, c.pfnGet(hdc));
        DeleteDC(hdc);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(c.nNoDc, c.pfnGet(hdc)) << "no DC";
        EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
    }
    EXPECT_EQ(GDI_ERROR, SetTextAlign(nullptr, TA_RIGHT));
}

// The origins move by what the offset calls add, each answering where it was; the brush origin
// answers the one it replaces. A clip region moves by the offset in device units (scaled by the
// mapping) and a DC without one keeps none.
TEST(DeviceContexts, OffsetsAddToTheOriginsAndTheClipRegion)
{
    DibDC d(40, 30);
    POINT pt = {-99, -99};
    ASSERT_TRUE(GetBrushOrgEx(d.hdc, &pt));
    EXPECT_EQ(0, pt.x);
    EXPECT_EQ(0, pt.y);
    ASSERT_TRUE(SetBrushOrgEx(d.hdc, 3, 4, &pt));
    ASSERT_TRUE(SetBrushOrgEx(d.hdc, -2, 9, &pt));
    EXPECT_EQ(3, pt.x);
    EXPECT_EQ(4, pt.y);
    ASSERT_TRUE(GetBrushOrgEx(d.hdc, &pt));
    EXPECT_EQ(-2, pt.x);
    EXPECT_EQ(9, pt.y);

    const struct {
        BOOL (*pfnOffset)(HDC, int, int, LPPOINT);
        int dx, dy;
        POINT ptBefore;
    } offsets[] = {
        {OffsetViewportOrgEx, 5, 6, {0, 0}}, {OffsetViewportOrgEx, -2, 1, {5, 6}},
        {OffsetWindowOrgEx, 10, 20, {0, 0}}, {OffsetWindowOrgEx, 1, -1, {10, 20}},
    };
    for (const auto& o : offsets) {
        pt = {-99, -99};
        ASSERT_TRUE(o.pfnOffset(d.hdc, o.dx, o.dy, &pt));
        EXPECT_EQ(o.ptBefore.x, pt.x) << o.dx;
        EXPECT_EQ(o.ptBefore.y, pt.y) << o.dy;
    }
    GetViewportOrgEx(d.hdc, &pt);
    EXPECT_EQ(3, pt.x);
    EXPECT_EQ(7, pt.y);
    GetWindowOrgEx(d.hdc, &pt);
    EXPECT_EQ(11, pt.x);
    EXPECT_EQ(19, pt.y);
    POINT ptOrigin = {0, 0};
    LPtoDP(d.hdc, &ptOrigin, 1);
    EXPECT_EQ(3 - 11, ptOrigin.x);
    EXPECT_EQ(7 - 19, ptOrigin.y);
    EXPECT_FALSE(OffsetWindowOrgEx(nullptr, 1, 1, &pt));
    SetViewportOrgEx(d.hdc, 0, 0, nullptr);
    SetWindowOrgEx(d.hdc, 0, 0, nullptr);

    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    RECT rc;
    EXPECT_EQ(SIMPLEREGION, OffsetClipRgn(d.hdc, 3, 4));
    EXPECT_EQ(0, GetClipRgn(d.hdc, hrgn)) << "still no clip region";
    IntersectClipRect(d.hdc, 2, 2, 10, 10);
    EXPECT_EQ(SIMPLEREGION, OffsetClipRgn(d.hdc, 3, 4));
    ASSERT_EQ(1, GetClipRgn(d.hdc, hrgn));
    GetRgnBox(hrgn, &rc);
    EXPECT_EQ(5, rc.left);
    EXPECT_EQ(6, rc.top);
    EXPECT_EQ(13, rc.right);
    EXPECT_EQ(14, rc.bottom);
    SelectClipRgn(d.hdc, nullptr);
    SetMapMode(d.hdc, MM_ANISOTROPIC);
    SetWindowExtEx(d.hdc, 1, 1, nullptr);
    SetViewportExtEx(d.hdc, 2, 3, nullptr);
    IntersectClipRect(d.hdc, 0, 0, 10, 10);
    EXPECT_EQ(SIMPLEREGION, OffsetClipRgn(d.hdc, 1, 1));
    GetClipRgn(d.hdc, hrgn);
    GetRgnBox(hrgn, &rc);
    EXPECT_EQ(2, rc.left);
    EXPECT_EQ(3, rc.top);
    EXPECT_EQ(22, rc.right);
    EXPECT_EQ(33, rc.bottom);
    EXPECT_EQ(ERROR, OffsetClipRgn(nullptr, 1, 1));
    DeleteObject(hrgn);
}

// Objects made from structures or for a DC: a pen from a LOGPEN reads back as given (a negative
// width as its size, the second width 0), PS_NULL as the stock null pen; a discardable bitmap is
// a compatible one (a plain memory DC's is monochrome); an elliptic region from a rectangle is
// the one from its corners. UnrealizeObject takes any object and refuses none.
TEST(Objects, MadeFromStructuresAsFromTheirFields)
{
    const struct {
        LOGPEN lp;
        UINT uStyle;
        LONG nWidth;
    } pens[] = {
        {{PS_DASH, {3, 9}, RGB(1, 2, 3)}, PS_DASH, 3},
        {{PS_SOLID, {-4, 0}, RGB(1, 2, 3)}, PS_SOLID, 4},
    };
    for (const auto& p : pens) {
        HPEN hpen = CreatePenIndirect(&p.lp);
        LOGPEN got = {};
        ASSERT_EQ(int(sizeof(got)), GetObjectA(hpen, sizeof(got), &got));
        EXPECT_EQ(p.uStyle, got.lopnStyle);
        EXPECT_EQ(p.nWidth, got.lopnWidth.x);
        EXPECT_EQ(0, got.lopnWidth.y);
        EXPECT_EQ(p.lp.lopnColor, got.lopnColor);
        DeleteObject(hpen);
    }
    const LOGPEN lpNull = {PS_NULL, {4, 0}, RGB(1, 2, 3)};
    EXPECT_EQ(GetStockObject(NULL_PEN), CreatePenIndirect(&lpNull));

    HDC hdcScreen = GetDC(nullptr), hdcMem = CreateCompatibleDC(nullptr);
    const struct {
        HDC hdc;
        WORD wBits;
    } bitmaps[] = {{hdcScreen, WORD(GetDeviceCaps(hdcScreen, BITSPIXEL))}, {hdcMem, 1}};
    for (const auto& b : bitmaps) {
        HBITMAP hbm = CreateDiscardableBitmap(b.hdc, 7, 5);
        BITMAP bm = {};
        ASSERT_EQ(int(sizeof(bm)), GetObjectA(hbm, sizeof(bm), &bm));
        EXPECT_EQ(7, bm.bmWidth);
        EXPECT_EQ(5, bm.bmHeight);
        EXPECT_EQ(b.wBits, bm.bmBitsPixel);
        DeleteObject(hbm);
    }
    ReleaseDC(nullptr, hdcScreen);
    DeleteDC(hdcMem);

    const RECT rc = {1, 2, 11, 7};
    HRGN hIndirect = CreateEllipticRgnIndirect(&rc), hCorners = CreateEllipticRgn(1, 2, 11, 7);
    EXPECT_TRUE(EqualRgn(hIndirect, hCorners));
    HRGN hRect = CreateRectRgnIndirect(&rc);
    RECT rcBox;
    EXPECT_EQ(SIMPLEREGION, GetRgnBox(hRect, &rcBox));
    EXPECT_TRUE(EqualRect(&rc, &rcBox));

    for (HGDIOBJ h : {GetStockObject(BLACK_BRUSH), GetStockObject(BLACK_PEN), GetStockObject(DEFAULT_PALETTE)})
        EXPECT_TRUE(UnrealizeObject(h));
    EXPECT_TRUE(GdiFlush()) << "nothing is batched: all is flushed";
    for (HRGN h : {hIndirect, hCorners, hRect})
        DeleteObject(h);
    EXPECT_FALSE(UnrealizeObject(hRect)) << "a deleted object";
}

// Shapes drawn through the calls that take many points or a brush: PolylineTo draws from the
// current position and moves it to its last point, leaving that point out; PolyPolygon fills
// each polygon as Polygon does; FrameRect frames the rectangle inside, one pixel wide, its right
// and bottom edges left out.
TEST(Shapes, PolylineToPolyPolygonAndFrameRect)
{
    DibDC d(20, 10), ref(20, 10);
    const POINT aLine[3] = {{6, 1}, {6, 5}, {2, 5}};
    MoveToEx(d.hdc, 1, 1, nullptr);
    ASSERT_TRUE(PolylineTo(d.hdc, aLine, 3));
    POINT pt;
    GetCurrentPositionEx(d.hdc, &pt);
    EXPECT_EQ(2, pt.x);
    EXPECT_EQ(5, pt.y);
    EXPECT_EQ(kBlack, d.At(1, 1));
    EXPECT_EQ(kBlack, d.At(6, 1));
    EXPECT_EQ(kBlack, d.At(6, 5));
    EXPECT_EQ(kBlack, d.At(3, 5));
    EXPECT_EQ(kWhite, d.At(2, 5)) << "the last point left out";
    EXPECT_EQ(kWhite, d.At(7, 1));
    EXPECT_EQ(kWhite, d.At(6, 6));
    MoveToEx(ref.hdc, 1, 1, nullptr);
    for (const POINT& p : aLine)
        LineTo(ref.hdc, p.x, p.y);
    EXPECT_EQ(0, memcmp(d.pBits, ref.pBits, size_t(d.cx) * d.cy * 4)) << "as LineTo to each point";

    DibDC f(20, 10), fref(20, 10);
    for (HDC h : {f.hdc, fref.hdc}) {
        SelectObject(h, GetStockObject(BLACK_BRUSH));
        SelectObject(h, GetStockObject(NULL_PEN));
    }
    const POINT aPoints[7] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {10, 1}, {17, 8}, {10, 8}};
    const INT anCounts[2] = {4, 3};
    ASSERT_TRUE(PolyPolygon(f.hdc, aPoints, anCounts, 2));
    Polygon(fref.hdc, aPoints, 4);
    Polygon(fref.hdc, aPoints + 4, 3);
    EXPECT_EQ(0, memcmp(f.pBits, fref.pBits, size_t(f.cx) * f.cy * 4)) << "as Polygon for each";
    EXPECT_EQ(kBlack, f.At(1, 1));
    EXPECT_EQ(kWhite, f.At(6, 3)) << "right edge left out, as Polygon leaves it";
    EXPECT_FALSE(PolyPolygon(f.hdc, aPoints, anCounts, 0));

    DibDC r(10, 10);
    const RECT rcFrame = {2, 2, 7, 6};
    ASSERT_TRUE(FrameRect(r.hdc, &rcFrame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool bIn = x >= 2 && x < 7 && y >= 2 && y < 6;
            bool bEdge = bIn && (x == 2 || x == 6 || y == 2 || y == 5);
            EXPECT_EQ(bEdge ? kBlack : kWhite, r.At(x, y)) << x << "," << y;
        }
}

TEST(DeviceContexts, SaveRestoreAndCaptures)
{
    DibDC d(8, 8);
    SetTextColor(d.hdc, kRed);
    SetMapMode(d.hdc, MM_LOMETRIC);
    int nLevel = SaveDC(d.hdc);
    EXPECT_EQ(1, nLevel);
    SetTextColor(d.hdc, kBlue);
    SetMapMode(d.hdc, MM_TEXT);
    SetViewportOrgEx(d.hdc, 3, 3, nullptr);
    EXPECT_EQ(2, SaveDC(d.hdc));
    EXPECT_TRUE(RestoreDC(d.hdc, 1));
    EXPECT_EQ(kRed, GetTextColor(d.hdc));
    EXPECT_EQ(MM_LOMETRIC, GetMapMode(d.hdc));
    POINT pt;
    GetViewportOrgEx(d.hdc, &pt);
    EXPECT_EQ(0, pt.x);
    EXPECT_FALSE(RestoreDC(d.hdc, 1)) << "restored levels are gone";
    EXPECT_EQ(0, SetBkMode(d.hdc, 7)) << "unknown modes are refused";
    EXPECT_EQ(CLR_INVALID, GetTextColor(nullptr));

    SetMapMode(d.hdc, MM_TEXT);
    PatBlt(d.hdc, 0, 0, 8, 8, BLACKNESS);
    SetPixel(d.hdc, 7, 7, kRed);
    host::Pixels px;
    ASSERT_TRUE(host::ReadDC(d.hdc, &px));
    EXPECT_EQ(kRed, px.At(7, 7));
    EXPECT_EQ(kBlack, px.At(0, 0));
    std::string path = testing::TempDir() + "gdi_capture.png";
    ASSERT_TRUE(host::CaptureDC(d.hdc, path.c_str()));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    unsigned char sig[8] = {};
    EXPECT_EQ(8u, fread(sig, 1, 8, f));
    fclose(f);
    remove(path.c_str());
    EXPECT_EQ(0x89, sig[0]);
    EXPECT_EQ('P', sig[1]);
    EXPECT_EQ('N', sig[2]);
}

TEST(Shapes, HugeCoordinatesAreClippedNotEnumerated)
{
    DibDC d(20, 20);
    HBRUSH hbr = CreateSolidBrush(kRed);
    HGDIOBJ hOld = SelectObject(d.hdc, hbr);
    EXPECT_TRUE(Ellipse(d.hdc, -100000000, -100000000, 100000000, 100000000));
    EXPECT_EQ(kRed, d.At(10, 10)) << "inside a huge ellipse";
    EXPECT_TRUE(Pie(d.hdc, -100000000, -100000000, 100000000, 100000000, 100000000, 0, 0, -100000000));
    const POINT kTri[3] = {{-100000000, -100000000}, {100000000, 0}, {-100000000, 100000000}};
    EXPECT_TRUE(Polygon(d.hdc, kTri, 3));
    MoveToEx(d.hdc, -10000000, 5, nullptr);
    EXPECT_TRUE(LineTo(d.hdc, 10000000, 5));
    EXPECT_EQ(kBlack, d.At(10, 5));
    DibDC src(2, 2);
    EXPECT_TRUE(StretchBlt(d.hdc, -1000000000, 0, 2000000000, 20, src.hdc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(kWhite, d.At(10, 10));
    SelectObject(d.hdc, hOld);
    DeleteObject(hbr);
}

TEST(Pens, ClippedLinesKeepTheirPixelsAndDashPhase)
{
    // Lines through a small clip window must light exactly the pixels the unclipped line lights
    // there, dashes included, whatever the direction.
    const RECT kWindow = {20, 24, 37, 35};
    HRGN hClip = CreateRectRgnIndirect(&kWindow);
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    for (int nStyle : {PS_SOLID, PS_DOT, PS_DASHDOT}) {
        HPEN hPen = CreatePen(nStyle, 1, kBlack);
        for (int n = 0; n < 200; ++n) {
            POINT a = {next(200) - 70, next(200) - 70}, b = {next(200) - 70, next(200) - 70};
            DibDC full(60, 60), clipped(60, 60);
            for (DibDC* p : {&full, &clipped}) {
                SelectObject(p->hdc, hPen);
                SetBkMode(p->hdc, TRANSPARENT);
            }
            SelectClipRgn(clipped.hdc, hClip);
            MoveToEx(full.hdc, a.x, a.y, nullptr);
            LineTo(full.hdc, b.x, b.y);
            MoveToEx(clipped.hdc, a.x, a.y, nullptr);
            LineTo(clipped.hdc, b.x, b.y);
            SelectClipRgn(clipped.hdc, nullptr);
            int nDiff = 0;
            for (int y = kWindow.top; y < kWindow.bottom; ++y)
                for (int x = kWindow.left; x < kWindow.right; ++x)
                    nDiff += full.At(x, y) != clipped.At(x, y);
            EXPECT_EQ(0, nDiff) << "style " << nStyle << " line (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ")";
            for (DibDC* p : {&full, &clipped})
                SelectObject(p->hdc, GetStockObject(BLACK_PEN));
        }
        DeleteObject(hPen);
    }
    DeleteObject(hClip);
}

TEST(Bitmaps, LoadedFromFilesResourcesAndTheSystem)
{
    // A 3x2 24-bpp BMP file written byte by byte: bottom row red, green, blue; top row white.
    std::vector<BYTE> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const BITMAPINFOHEADER bih = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE* p = reinterpret_cast<const BYTE*>(&bih);
    bmp.insert(bmp.end(), p, p + sizeof(bih));
    const BYTE kRows[2][12] = {{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0}};
    for (const auto& row : kRows)
        bmp.insert(bmp.end(), row, row + 12);
    std::string path = testing::TempDir() + "gdi_load.bmp";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bmp.data(), 1, bmp.size(), f);
    fclose(f);
    std::string winPath = "Z:" + path;
    for (char& c : winPath)
        if (c == '/')
            c = '\\';
    HBITMAP hbm = static_cast<HBITMAP>(LoadImage(nullptr, winPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    remove(path.c_str());
    ASSERT_NE(nullptr, hbm) << winPath;
    DIBSECTION ds;
    EXPECT_EQ(int(sizeof(ds)), GetObject(hbm, sizeof(ds), &ds)) << "LR_CREATEDIBSECTION gives a DIB section";
    EXPECT_EQ(24, ds.dsBm.bmBitsPixel);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    EXPECT_EQ(kRed, GetPixel(hdc, 0, 1)) << "the first stored row is the bottom one";
    EXPECT_EQ(kBlue, GetPixel(hdc, 2, 1));
    EXPECT_EQ(kWhite, GetPixel(hdc, 1, 0));
    SelectObject(hdc, hOld);
    DeleteObject(hbm);

    // The same DIB as a resource gives a device bitmap in the screen's format.
    host::RegisterResource(RT_BITMAP, MAKEINTRESOURCE(901), bmp.data() + 14, DWORD(bmp.size() - 14));
    hbm = LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(901));
    ASSERT_NE(nullptr, hbm);
    BITMAP bm;
    GetObject(hbm, sizeof(bm), &bm);
    EXPECT_EQ(32, bm.bmBitsPixel);
    EXPECT_EQ(3, bm.bmWidth);
    hOld = SelectObject(hdc, hbm);
    EXPECT_EQ(RGB(0, 255, 0), GetPixel(hdc, 1, 1));
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    EXPECT_EQ(nullptr, LoadBitmap(GetModuleHandle(nullptr), MAKEINTRESOURCE(902)));

    // The system's check boxes: a 4 x 3 grid of cells, the checked cell darker in the middle.
    hbm = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    ASSERT_NE(nullptr, hbm);
    GetObject(hbm, sizeof(bm), &bm);
    EXPECT_EQ(0, bm.bmWidth % 4);
    EXPECT_EQ(0, bm.bmHeight % 3);
    hOld = SelectObject(hdc, hbm);
    int w = bm.bmWidth / 4, h = bm.bmHeight / 3;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetPixel(hdc, w / 2, h / 2)) << "unchecked centre";
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetPixel(hdc, w + w / 2, h / 2)) << "checked centre";
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);

    // Bad handles fail with ERROR_INVALID_HANDLE.
    SetLastError(0);
    EXPECT_EQ(0, GetObject(hbm, sizeof(bm), &bm));
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}
