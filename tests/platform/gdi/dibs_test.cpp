// Which DIB headers the calls that take one accept, how partial copies of a DIB's scan lines are
// placed, and the errors of refused bitmaps; each expectation is what Windows answers.
#include <windows.h>
#include <host.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace dibs_test {

// A header with room for masks or a colour table after it, and bits for a few rows.
struct Header {
    std::vector<BYTE> buf = std::vector<BYTE>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(buf.data()); }
    DWORD* Masks() { return reinterpret_cast<DWORD*>(Info()->bmiColors); }
};

// What each call answers for one header: taken (true) or refused.
struct Answers {
    bool bSection;     // CreateDIBSection
    bool bDibitmap;    // CreateDIBitmap without CBM_INIT
    bool bGetBits;     // GetDIBits of two rows into bits
    bool bSetBits;     // SetDIBits of one row
    bool bToDevice;    // SetDIBitsToDevice of one pixel
    bool bStretch;     // StretchDIBits of one pixel
};

struct Case {
    const char* pszName;
    LONG cx, cy;
    WORD nPlanes, nBpp;
    DWORD dwCompression;
    UINT uUsage;
    DWORD adwMasks[3];
    Answers a;
};

} // namespace dibs_test

using namespace dibs_test;

TEST(DibHeaders, EachCallTakesTheHeadersWindowsTakes)
{
    const Case kCases[] = {
        {"8 bits, 1 plane", 2, 2, 1, 8, BI_RGB, DIB_RGB_COLORS, {}, {true, true, true, true, true, true}},
        {"8 bits, 2 planes: 16 bits in all", 2, 2, 2, 8, BI_RGB, DIB_RGB_COLORS, {}, {true, true, true, true, true, true}},
        {"8 bits, 3 planes", 2, 2, 3, 8, BI_RGB, DIB_RGB_COLORS, {}, {false, true, true, true, true, true}},
        {"no planes", 2, 2, 0, 8, BI_RGB, DIB_RGB_COLORS, {}, {false, true, false, false, false, false}},
        {"7 bits", 2, 2, 1, 7, BI_RGB, DIB_RGB_COLORS, {}, {false, true, false, false, false, false}},
        {"24 bits as bit fields", 2, 2, 1, 24, BI_BITFIELDS, DIB_RGB_COLORS, {0xFF0000, 0xFF00, 0xFF},
         {false, true, false, false, false, false}},
        {"8 bits as RLE8 without a size", 2, 2, 1, 8, BI_RLE8, DIB_RGB_COLORS, {},
         {false, true, false, false, false, false}},
        {"JPEG", 2, 2, 1, 0, BI_JPEG, DIB_RGB_COLORS, {}, {false, false, false, false, false, false}},
        {"16-bit fields 5-5-5", 2, 2, 1, 16, BI_BITFIELDS, DIB_RGB_COLORS, {0x7C00, 0x03E0, 0x001F},
         {true, true, true, true, true, true}},
        {"16-bit fields all zero", 2, 2, 1, 16, BI_BITFIELDS, DIB_RGB_COLORS, {0, 0, 0},
         {false, true, true, false, true, true}},
        {"16-bit fields one zero", 2, 2, 1, 16, BI_BITFIELDS, DIB_RGB_COLORS, {3, 0, 7},
         {false, true, true, false, true, true}},
        {"16-bit fields of odd masks", 2, 2, 1, 16, BI_BITFIELDS, DIB_RGB_COLORS, {0x55, 0x44, 0x33},
         {true, true, true, true, true, true}},
        {"32-bit fields blue first", 2, 2, 1, 32, BI_BITFIELDS, DIB_RGB_COLORS, {0xFF, 0xFF00, 0xFF0000},
         {true, true, true, true, true, true}},
        {"bit fields of palette indexes", 2, 2, 1, 16, BI_BITFIELDS, DIB_PAL_COLORS, {0x7C00, 0x03E0, 0x001F},
         {false, true, true, true, true, true}},
        {"palette indices", 2, 2, 1, 1, BI_RGB, DIB_PAL_COLORS + 1, {}, {false, true, false, false, true, true}},
        {"a colour use past palette indices", 2, 2, 1, 1, BI_RGB, DIB_PAL_COLORS + 2, {},
         {false, false, false, false, false, false}},
        {"no rows", 2, 0, 1, 32, BI_RGB, DIB_RGB_COLORS, {}, {false, true, false, false, false, false}},
        {"no columns", 0, 2, 1, 32, BI_RGB, DIB_RGB_COLORS, {}, {false, true, false, false, false, false}},
        {"a negative width", -2, 2, 1, 32, BI_RGB, DIB_RGB_COLORS, {}, {false, false, false, false, false, false}},
        // (CreateDIBitmap would make a device bitmap of 4 GB: not asked here.)
        {"rows of more than 32 bits of bytes", 0x40000001, 1, 1, 32, BI_RGB, DIB_RGB_COLORS, {},
         {false, false, false, false, false, false}},
    };
    HDC hdcScreen = GetDC(nullptr);
    HBITMAP hbmTarget = CreateCompatibleBitmap(hdcScreen, 4, 4);
    HDC hdcDraw = CreateCompatibleDC(nullptr);
    HBITMAP hbmDraw = CreateCompatibleBitmap(hdcScreen, 4, 4);
    HGDIOBJ hOld = SelectObject(hdcDraw, hbmDraw);
    std::vector<BYTE> bits(4096, 0xAA);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        Header h;
        auto fill = [&] {
            h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), c.cx, c.cy, c.nPlanes, c.nBpp, c.dwCompression, 0, 0, 0, 0, 0};
            memcpy(h.Masks(), c.adwMasks, sizeof(c.adwMasks));
        };
        fill();
        void* pv = nullptr;
        HBITMAP hbm = CreateDIBSection(hdcScreen, h.Info(), c.uUsage, &pv, nullptr, 0);
        EXPECT_EQ(c.a.bSection, hbm != nullptr) << "CreateDIBSection";
        EXPECT_EQ(c.a.bSection, pv != nullptr);
        DeleteObject(hbm);
        if (c.cx < 0x10000) {
            hbm = CreateDIBitmap(hdcScreen, &h.Info()->bmiHeader, 0, bits.data(), h.Info(), c.uUsage);
            EXPECT_EQ(c.a.bDibitmap, hbm != nullptr) << "CreateDIBitmap";
            DeleteObject(hbm);
        }
        EXPECT_EQ(c.a.bSetBits, SetDIBits(hdcScreen, hbmTarget, 0, 1, bits.data(), h.Info(), c.uUsage) != 0)
            << "SetDIBits";
        EXPECT_EQ(c.a.bToDevice,
                  SetDIBitsToDevice(hdcDraw, 0, 0, 1, 1, 0, 0, 0, 1, bits.data(), h.Info(), c.uUsage) != 0)
            << "SetDIBitsToDevice";
        EXPECT_EQ(c.a.bStretch,
                  StretchDIBits(hdcDraw, 0, 0, 1, 1, 0, 0, 1, 1, bits.data(), h.Info(), c.uUsage, SRCCOPY) != 0)
            << "StretchDIBits";
        fill();
        EXPECT_EQ(c.a.bGetBits, GetDIBits(hdcScreen, hbmTarget, 0, 2, bits.data(), h.Info(), c.uUsage) != 0)
            << "GetDIBits";
    }
    SelectObject(hdcDraw, hOld);
    DeleteObject(hbmDraw);
    DeleteDC(hdcDraw);
    DeleteObject(hbmTarget);
    ReleaseDC(nullptr, hdcScreen);
}

// GetDIBits asked for no rows fills the header in as without bits, planes unchecked, and takes an
// RLE header with its own bit count.
TEST(DibHeaders, GetDIBitsOfNoRowsFillsTheHeaderIn)
{
    HDC hdcScreen = GetDC(nullptr);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 4, 3);
    std::vector<BYTE> bits(4096, 0xAA);
    struct Row { const char* pszName; WORD nPlanes, nBpp; DWORD dwCompression; UINT uUsage; bool bTaken; };
    const Row kRows[] = {
        {"the bitmap described", 1, 0, BI_RGB, DIB_RGB_COLORS, true},
        {"8 bits, no planes", 0, 8, BI_RGB, DIB_RGB_COLORS, true},
        {"RLE8 of 8 bits", 1, 8, BI_RLE8, DIB_RGB_COLORS, true},
        {"RLE8 of 4 bits", 1, 4, BI_RLE8, DIB_RGB_COLORS, false},
        {"7 bits", 1, 7, BI_RGB, DIB_RGB_COLORS, false},
        {"palette indices", 1, 1, BI_RGB, DIB_PAL_COLORS + 1, false},
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.pszName);
        Header h;
        h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, r.nPlanes, r.nBpp, r.dwCompression, 0, 0, 0, 0, 0};
        EXPECT_EQ(r.bTaken, GetDIBits(hdcScreen, hbm, 0, 0, bits.data(), h.Info(), r.uUsage) != 0);
        EXPECT_EQ(BYTE(0xAA), bits[0]) << "no rows written";
    }
    // The header filled in answers 1; 32 bits are described as bit fields.
    Header h;
    h.Info()->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(1, GetDIBits(hdcScreen, hbm, 0, 0, bits.data(), h.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(4, h.Info()->bmiHeader.biWidth);
    EXPECT_EQ(3, h.Info()->bmiHeader.biHeight);
    EXPECT_EQ(32, h.Info()->bmiHeader.biBitCount);
    EXPECT_EQ(DWORD(BI_BITFIELDS), h.Info()->bmiHeader.biCompression);
    EXPECT_EQ(1, GetDIBits(hdcScreen, hbm, 0, 3, nullptr, h.Info(), DIB_RGB_COLORS)) << "rows but no bits";
    EXPECT_EQ(0xFF0000u, h.Masks()[0]);
    h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 8, BI_RGB, 0, 0, 0, 173, 0};
    EXPECT_EQ(1, GetDIBits(hdcScreen, hbm, 0, 3, nullptr, h.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0u, h.Info()->bmiHeader.biClrUsed) << "the whole table is given";
    DeleteObject(hbm);

    // A bit-field section gives its own masks.
    h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_BITFIELDS, 0, 0, 0, 0, 0};
    const DWORD kBgr[3] = {0xFF, 0xFF00, 0xFF0000};
    memcpy(h.Masks(), kBgr, sizeof(kBgr));
    void* pv = nullptr;
    hbm = CreateDIBSection(hdcScreen, h.Info(), DIB_RGB_COLORS, &pv, nullptr, 0);
    ASSERT_NE(nullptr, hbm);
    memset(h.Masks(), 0, sizeof(kBgr));
    EXPECT_EQ(1, GetDIBits(hdcScreen, hbm, 0, 1, bits.data(), h.Info(), DIB_RGB_COLORS));
    EXPECT_EQ(0xFFu, h.Masks()[0]);
    EXPECT_EQ(0xFF0000u, h.Masks()[2]);
    DeleteObject(hbm);
    ReleaseDC(nullptr, hdcScreen);
}

TEST(DibHeaders, RefusedBitmapsAndSelectionsSetTheLastError)
{
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, CreateBitmap(0x8000000, 1, 1, 1, nullptr)) << "rows wider than 0x7FFFFFF pixels";
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
    BITMAP bm = {0, 1, 1, 28, 1, 33, nullptr};
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, CreateBitmapIndirect(&bm)) << "33 bits a pixel";
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
    bm.bmBitsPixel = 32;
    HBITMAP hbm = CreateBitmapIndirect(&bm);
    EXPECT_NE(nullptr, hbm);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, SelectObject(nullptr, hbm));
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
    DeleteObject(hbm);
}

// The colour table of a DIB section keeps colours only: what was set in the reserved byte reads
// back as 0.
TEST(DibHeaders, ColourTablesReadTheReservedByteAsZero)
{
    Header h;
    h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    h.Info()->bmiColors[0] = {3, 2, 1, 77};
    HDC hdc = CreateCompatibleDC(nullptr);
    void* pv = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, h.Info(), DIB_RGB_COLORS, &pv, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    RGBQUAD q = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(1u, GetDIBColorTable(hdc, 0, 1, &q));
    EXPECT_EQ(0, q.rgbReserved) << "as created";
    const RGBQUAD set = {3, 2, 1, 123};
    ASSERT_EQ(1u, SetDIBColorTable(hdc, 0, 1, &set));
    ASSERT_EQ(1u, GetDIBColorTable(hdc, 0, 1, &q));
    EXPECT_EQ(1, q.rgbRed);
    EXPECT_EQ(2, q.rgbGreen);
    EXPECT_EQ(3, q.rgbBlue);
    EXPECT_EQ(0, q.rgbReserved) << "as set";
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
}

namespace dibs_test {

// An 8 x 8 bottom-up 32-bpp DIB section filled with 0xAAAAAAAA, the destination of the copies.
struct Target {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = nullptr;
    DWORD* pBits = nullptr;
    HGDIOBJ hOld = nullptr;
    Target()
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* pv = nullptr;
        hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        pBits = static_cast<DWORD*>(pv);
        hOld = SelectObject(hdc, hbm);
        for (int i = 0; i < 64; ++i)
            pBits[i] = 0xAAAAAAAA;
    }
    ~Target()
    {
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
    DWORD At(int x, int y) const { return pBits[(7 - y) * 8 + x]; }
};

// What a copy leaves: destination rows yTop.. (nRows of them) and columns xLeft.. (nCols) hold the
// caller's row nDataRow (counted in the bits as given, from their first stored row) and column
// nDataCol onwards, the row stepping by nStep as y grows; every other pixel is untouched.
struct Placed {
    int yTop, nRows, xLeft, nCols, nDataRow, nDataCol, nStep;
};

// The caller's bits: 16 rows of 8 pixels numbered from 0 in the order stored, and their header.
std::vector<DWORD> Numbered()
{
    std::vector<DWORD> data(128);
    for (DWORD i = 0; i < 128; ++i)
        data[i] = i;
    return data;
}

BITMAPINFO EightWide(LONG cy)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return bmi;
}

void ExpectPlaced(const Target& t, const Placed& p)
{
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool bIn = y >= p.yTop && y < p.yTop + p.nRows && x >= p.xLeft && x < p.xLeft + p.nCols;
            DWORD dwWant = bIn ? DWORD((p.nDataRow + (y - p.yTop) * p.nStep) * 8 + p.nDataCol + x - p.xLeft) : 0xAAAAAAAA;
            EXPECT_EQ(dwWant, t.At(x, y)) << "pixel " << x << ", " << y;
        }
    }
}

} // namespace dibs_test

// Scan lines count from a DIB's bottom row however it is stored, and the bits hold those from the
// start scan; a top-down DIB's bits begin with its highest scan. SetDIBitsToDevice places the
// source rectangle (ySrc from the bottom) at the destination; a bottom-up DIB answers the scans
// up to the rectangle's top, a top-down one the lines given.
TEST(DibCopies, SetDIBitsToDevicePlacesPartialCopies)
{
    struct Case {
        const char* pszName;
        LONG cyDib;
        int xDst, yDst, cx, cy, xSrc, ySrc;
        UINT uStart, cLines;
        int nAnswer;
        Placed placed;
    };
    const Case kCases[] = {
        {"bottom-up, more lines than the rectangle", 16, 0, 0, 8, 8, 0, 0, 1, 12, 7, {0, 7, 0, 8, 6, 0, -1}},
        {"bottom-up, rectangle below the lines", 16, 4, 4, 8, 8, 0, -4, 1, 12, 3, {4, 3, 4, 4, 2, 0, -1}},
        {"bottom-up, rectangle far off", 16, 4, 4, 8, 8, -30, -30, 1, 12, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"top-down, five lines", -8, 0, 0, 8, 8, 0, 0, 1, 5, 5, {2, 5, 0, 8, 0, 0, 1}},
        {"top-down, rectangle above the lines", -8, 0, 0, 8, 8, 0, 4, 1, 5, 5, {6, 2, 0, 8, 0, 0, 1}},
        {"top-down, twelve lines", -16, 0, 0, 8, 8, 0, 0, 1, 12, 12, {0, 7, 0, 8, 5, 0, 1}},
        {"top-down, lines past its top", -5, 5, 4, 2, 2, 6, 3, 1, 5, 5, {4, 2, 5, 2, 1, 6, 1}},
        {"top-down, all below the destination", -5, 0, 0, 16, 16, 0, 0, 0, 5, 5, {0, 0, 0, 0, 0, 0, 0}},
    };
    const std::vector<DWORD> data = Numbered();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const BITMAPINFO bmi = EightWide(c.cyDib);
        Target t;
        EXPECT_EQ(c.nAnswer, SetDIBitsToDevice(t.hdc, c.xDst, c.yDst, DWORD(c.cx), DWORD(c.cy), c.xSrc, c.ySrc,
                                               c.uStart, c.cLines, data.data(), &bmi, DIB_RGB_COLORS));
        ExpectPlaced(t, c.placed);
    }
}

// SetDIBits puts the DIB's top row on the bitmap's top row, so scan k lands |biHeight| - 1 - k
// rows down; it answers the lines within the DIB (a top-down one: the lines given).
TEST(DibCopies, SetDIBitsPlacesTheDibsTopOnTheBitmapsTop)
{
    struct Case {
        const char* pszName;
        LONG cyDib;
        UINT uStart, cLines;
        int nAnswer;
        Placed placed;
    };
    const Case kCases[] = {
        {"bottom-up, as high as the bitmap", 8, 1, 5, 5, {2, 5, 0, 8, 4, 0, -1}},
        {"bottom-up, twice as high", 16, 1, 12, 12, {3, 5, 0, 8, 11, 0, -1}},
        {"bottom-up, lower", 5, 1, 2, 2, {2, 2, 0, 8, 1, 0, -1}},
        {"top-down, five lines", -8, 1, 5, 5, {2, 5, 0, 8, 0, 0, 1}},
        {"top-down, lines past its top", -16, 5, 12, 12, {0, 8, 0, 8, 1, 0, 1}},
        {"top-down, lower", -5, 1, 2, 2, {2, 2, 0, 8, 0, 0, 1}},
    };
    const std::vector<DWORD> data = Numbered();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        const BITMAPINFO bmi = EightWide(c.cyDib);
        Target t;
        EXPECT_EQ(c.nAnswer, SetDIBits(t.hdc, t.hbm, c.uStart, c.cLines, data.data(), &bmi, DIB_RGB_COLORS));
        ExpectPlaced(t, c.placed);
    }
}

// StretchDIBits answers the rows it copies for an unstretched copy, the DIB's height otherwise.
TEST(DibCopies, StretchDIBitsAnswersTheRowsOfAnUnstretchedCopy)
{
    const DWORD data[4] = {1, 2, 3, 4};
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    Target t;
    EXPECT_EQ(2, StretchDIBits(t.hdc, 0, 0, 2, 2, 0, 0, 2, 2, data, &bmi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(1, StretchDIBits(t.hdc, 0, 0, 1, 1, 0, 0, 1, 1, data, &bmi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(2, StretchDIBits(t.hdc, 0, 0, 1, 1, 0, 0, 2, 2, data, &bmi, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(2, StretchDIBits(t.hdc, 0, 0, 2, 2, 0, 0, 1, 1, data, &bmi, DIB_RGB_COLORS, SRCCOPY));
}

// A DIB that lies in a copy view of its file draws what the view shows: the file's bytes, the
// program's own writes into the view, a rewrite of the file by another program, zeros past the
// end of a file cut by another program. The rows the view still shares with the file are read
// without mapping its pages in (a first touch of a page costs far more than a read on some
// virtual machines).
TEST(DibCopies, ADibInAFileViewDrawsWhatTheViewShows)
{
    const int kCx = 400, kCy = 600, kStride = kCx * 3;
    const size_t kSize = size_t(kStride) * kCy;
    auto fileByte = [](size_t i) { return BYTE((i * 2654435761u) >> 24); };
    struct Case {
        const char* pszName;
        size_t cbCut;          // the file cut to this size after the view is made (0: not cut)
        size_t offRewrite;     // bytes rewritten in the file by another program (0: none)
        size_t offWrite;       // bytes the program writes into its view (0: none)
    };
    const Case kCases[] = {
        {"the file as it is", 0, 0, 0},
        {"a page the program wrote", 0, 0, 300 * size_t(kStride) + 30},
        {"the file rewritten", 0, 123457, 0},
        {"the file cut", 200001, 0, 0},
    };
    host::TemporaryRoot root;
    const std::string strHost = root.Path() + "/c/rows.bin";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<BYTE> want(kSize);
        for (size_t i = 0; i < kSize; ++i)
            want[i] = fileByte(i);
        FILE* f = fopen("C:\\rows.bin", "wb");
        ASSERT_NE(nullptr, f);
        fwrite(want.data(), 1, want.size(), f);
        fclose(f);
        HANDLE h = CreateFileA("C:\\rows.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        HANDLE m = CreateFileMappingA(h, NULL, PAGE_WRITECOPY, 0, 0, NULL);
        BYTE* pView = (BYTE*)MapViewOfFile(m, FILE_MAP_COPY, 0, 0, 0);
        CloseHandle(m);
        CloseHandle(h);
        ASSERT_NE(nullptr, pView);
        const BYTE abNew[5] = {1, 2, 3, 4, 5};
        if (c.offWrite) {
            memcpy(pView + c.offWrite, abNew, sizeof(abNew));
            memcpy(&want[c.offWrite], abNew, sizeof(abNew));
        }
        if (c.offRewrite) {
            int fd = open(strHost.c_str(), O_WRONLY);
            ASSERT_EQ(ssize_t(sizeof(abNew)), pwrite(fd, abNew, sizeof(abNew), off_t(c.offRewrite)));
            close(fd);
            memcpy(&want[c.offRewrite], abNew, sizeof(abNew));
        }
        if (c.cbCut) {
            ASSERT_EQ(0, truncate(strHost.c_str(), off_t(c.cbCut)));
            std::fill(want.begin() + ptrdiff_t(c.cbCut), want.end(), BYTE(0));
        }

        BITMAPINFO bmi = {};
        bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), kCx, kCy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        BITMAPINFO bmiTarget = {};
        bmiTarget.bmiHeader = {sizeof(BITMAPINFOHEADER), kCx, -kCy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC hdc = CreateCompatibleDC(nullptr);
        void* pv = nullptr;
        HBITMAP hbm = CreateDIBSection(hdc, &bmiTarget, DIB_RGB_COLORS, &pv, nullptr, 0);
        ASSERT_NE(nullptr, pv);
        HGDIOBJ hOld = SelectObject(hdc, hbm);
        EXPECT_EQ(kCy, SetDIBitsToDevice(hdc, 0, 0, kCx, kCy, 0, 0, 0, kCy, pView, &bmi, DIB_RGB_COLORS));

        const DWORD* pdw = static_cast<const DWORD*>(pv);
        int nWrong = 0;
        for (int y = 0; y < kCy && nWrong < 5; ++y) {
            for (int x = 0; x < kCx && nWrong < 5; ++x) {
                const BYTE* pb = &want[size_t(kCy - 1 - y) * kStride + size_t(x) * 3];
                DWORD dwWant = DWORD(pb[0]) | DWORD(pb[1]) << 8 | DWORD(pb[2]) << 16;
                if (pdw[size_t(y) * kCx + x] != dwWant) {
                    ++nWrong;
                    ADD_FAILURE() << "pixel " << x << ", " << y;
                }
            }
        }
        if (!c.cbCut && !c.offWrite) {
            // No page of the view is in the process's page table.
            int fdMap = open("/proc/self/pagemap", O_RDONLY);
            ASSERT_GE(fdMap, 0);
            const uintptr_t cbPage = uintptr_t(sysconf(_SC_PAGESIZE));
            int nMapped = 0;
            for (uintptr_t a = uintptr_t(pView); a < uintptr_t(pView) + kSize; a += cbPage) {
                uint64_t u = 0;
                ASSERT_EQ(8, pread(fdMap, &u, 8, off_t(a / cbPage * 8)));
                nMapped += int(u >> 63);
            }
            close(fdMap);
            EXPECT_EQ(0, nMapped);
        }
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
        EXPECT_TRUE(UnmapViewOfFile(pView));
    }
}

// A palette index past the end of the DC's palette takes its first entry.
TEST(DibColours, PaletteIndexesPastThePalettesEndTakeItsFirstEntry)
{
    struct {
        WORD wVersion, nEntries;
        PALETTEENTRY entries[2];
    } pal = {0x300, 2, {{0xFF, 0, 0xFF, 0}, {0, 0xFF, 0, 0}}};
    HPALETTE hpal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&pal));
    Header h;
    h.Info()->bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    h.Info()->bmiColors[0] = {0xFF, 0, 0xFF, 0};
    h.Info()->bmiColors[1] = {0, 0xFF, 0, 0};
    HDC hdc = CreateCompatibleDC(nullptr);
    void* pv = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, h.Info(), DIB_RGB_COLORS, &pv, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    HPALETTE hOldPal = SelectPalette(hdc, hpal, TRUE);
    const COLORREF kMagenta = RGB(0xFF, 0, 0xFF), kGreen = RGB(0, 0xFF, 0);
    EXPECT_EQ(kGreen, SetPixel(hdc, 0, 0, PALETTEINDEX(1)));
    EXPECT_EQ(kMagenta, SetPixel(hdc, 0, 0, PALETTEINDEX(2)));
    EXPECT_EQ(kMagenta, GetPixel(hdc, 0, 0));
    EXPECT_EQ(kMagenta, GetNearestColor(hdc, PALETTEINDEX(7)));
    SelectPalette(hdc, hOldPal, TRUE);
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteObject(hpal);
    DeleteDC(hdc);
}
