// PNG captures and pixel read-back of the emulated display.
#include "host_gdi.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace host {
namespace {
size_t g_cbBitmapLimit = 0;
GdiReader g_reader;
std::mutex g_textLock;
bool g_bTextLog = false;
std::vector<TextRecord> g_aTextLog;
std::vector<FontRecord> g_aFontLog;
} // namespace

void StartTextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_aTextLog.clear();
    g_aFontLog.clear();
    g_bTextLog = true;
}

void StopTextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_bTextLog = false;
}

bool TextLogOn() { return g_bTextLog; }

void LogText(const TextRecord& record)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    if (g_bTextLog)
        g_aTextLog.push_back(record);
}

void LogFont(const FontRecord& record)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    if (g_bTextLog)
        g_aFontLog.push_back(record);
}

std::vector<FontRecord> FontLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    return g_aFontLog;
}

std::vector<TextRecord> TextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    return g_aTextLog;
}

COLORREF Pixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return 0xFFFFFFFF;
    uint32_t u = aPixels[size_t(y) * size_t(cx) + size_t(x)];
    return ((u >> 16) & 0xFF) | (u & 0xFF00) | ((u & 0xFF) << 16);
}

void SetGdiReader(const GdiReader& reader) { g_reader = reader; }

bool ReadDC(HDC hdc, Pixels* pOut) { return g_reader.pfnReadDC && g_reader.pfnReadDC(hdc, pOut); }
bool ReadBitmap(HBITMAP hbm, Pixels* pOut) { return g_reader.pfnReadBitmap && g_reader.pfnReadBitmap(hbm, pOut); }
bool ReadScreen(Pixels* pOut) { return g_reader.pfnReadScreen && g_reader.pfnReadScreen(pOut); }

namespace {

uint32_t Grey(uint32_t u)
{
    uint32_t g = (((u >> 16) & 0xFF) * 299 + ((u >> 8) & 0xFF) * 587 + (u & 0xFF) * 114 + 500) / 1000;
    return (g << 16) | (g << 8) | g;
}

// The colours of a picture, each with its index, while there are at most 256 of them. Pictures
// are mostly long runs of one colour, so a colour is looked up only where the run changes, and
// whole blocks of the run's colour are passed over at once.
class Palette {
public:
    explicit Palette(bool bGrey) : m_bGrey(bGrey) {}

    // The index of a pixel's colour, -1 past 256 colours.
    int IndexOf(uint32_t u)
    {
        u &= 0xFFFFFFu;
        if (u == m_uLast)
            return m_nLast;
        m_uLast = u;
        uint32_t c = m_bGrey ? Grey(u) : u;
        m_bSame = m_bSame && c == u;
        for (size_t i = 0; i < colors.size(); i++)
            if (colors[i] == c)
                return m_nLast = int(i);
        if (colors.size() == 256)
            return m_nLast = -1;
        colors.push_back(c);
        return m_nLast = int(colors.size() - 1);
    }
    // Whether the n pixels at p all have the colour last looked up (n a multiple of 8: the
    // loop has no exit, so it runs on whole vectors).
    bool SameAsLast(const uint32_t* p, int n) const
    {
        uint32_t d = 0;
        for (int k = 0; k < n; k++)
            d |= p[k] ^ m_uLast;
        return (d & 0xFFFFFFu) == 0;
    }
    int Last() const { return m_nLast; }
    // Every pixel's colour is its palette colour (no grey level differs from its pixel).
    bool Same() const { return m_bSame; }

    std::vector<uint32_t> colors;

private:
    bool m_bGrey;
    uint32_t m_uLast = 0xFFFFFFFFu;
    int m_nLast = -1;
    bool m_bSame = true;
};

constexpr int kBlock = 32;   // pixels passed over at once when they have the run's colour

// Finds every colour of a row; false past 256. *pbPlain: the whole row has one colour.
bool AddColours(Palette& pal, const uint32_t* p, int cx, bool* pbPlain)
{
    if (pal.IndexOf(p[0]) < 0)
        return false;
    int nWhole = cx / kBlock * kBlock;
    *pbPlain = pal.SameAsLast(p, nWhole);
    for (int x = nWhole; *pbPlain && x < cx; x++)
        *pbPlain = ((p[x] ^ p[0]) & 0xFFFFFFu) == 0;
    if (*pbPlain)
        return true;
    for (int x = 0; x < cx;) {
        if (x + kBlock <= cx && pal.SameAsLast(p + x, kBlock)) {
            x += kBlock;
            continue;
        }
        int nEnd = std::min(cx, x + kBlock);
        for (; x < nEnd; x++)
            if (pal.IndexOf(p[x]) < 0)
                return false;
    }
    return true;
}

// A row as palette indices of nBits each, the leftmost pixel in the high bits.
void PackRow(Palette& pal, const uint32_t* p, int cx, int nBits, png_byte* pOut)
{
    unsigned nAcc = 0;
    int nFill = 0;
    size_t o = 0;
    int x = 0;
    // Two colours as they are: a bit says whether the pixel is not the first.
    if (nBits == 1 && pal.Same()) {
        uint32_t c0 = pal.colors[0];
        for (; x + 8 <= cx; x += 8) {
            unsigned by = 0;
            for (int k = 0; k < 8; k++)
                by = (by << 1) | unsigned(((p[x + k] ^ c0) & 0xFFFFFFu) != 0);
            pOut[o++] = png_byte(by);
        }
    }
    while (x < cx) {
        // Whole bytes of the run's colour at one bit a pixel.
        if (nBits == 1 && nFill == 0 && x + kBlock <= cx && pal.Last() >= 0 && pal.SameAsLast(p + x, kBlock)) {
            memset(pOut + o, pal.Last() ? 0xFF : 0x00, kBlock / 8);
            o += kBlock / 8;
            x += kBlock;
            continue;
        }
        int nEnd = std::min(cx, x + kBlock);
        for (; x < nEnd; x++) {
            nAcc = (nAcc << nBits) | unsigned(pal.IndexOf(p[x]));
            if ((nFill += nBits) == 8) {
                pOut[o++] = png_byte(nAcc);
                nAcc = 0;
                nFill = 0;
            }
        }
    }
    if (nFill)
        pOut[o] = png_byte(nAcc << (8 - nFill));
}

// The bytes of a row of one colour of palette index n.
void FillRow(int n, int cx, int nBits, png_byte* pOut)
{
    unsigned by = 0;
    for (int k = 0; k < 8; k += nBits)
        by = (by << nBits) | unsigned(n);
    memset(pOut, int(by), (size_t(cx) * nBits + 7) / 8);
}

} // namespace

bool WritePng(const char* pszPath, const Pixels& pixels, bool bFast)
{
    PixelRows rows;
    rows.cx = pixels.cx;
    rows.cy = pixels.cy;
    rows.pTop = pixels.aPixels.data();
    rows.nPitch = pixels.cx;
    return WritePng(pszPath, rows, bFast);
}

bool WritePng(const char* pszPath, const PixelRows& rows, bool bFast)
{
    if (!pszPath || rows.cx <= 0 || rows.cy <= 0 || !rows.pTop)
        return false;
    auto Row = [&](int y) { return rows.pTop + ptrdiff_t(y) * rows.nPitch; };
    // Fast pictures of few colours are written with a palette, at the fewest bits a pixel.
    Palette pal(rows.bGrey);
    bool bPalette = bFast;
    std::vector<short> aPlain;   // per row: the palette index of a row of one colour, else -1
    if (bFast)
        aPlain.assign(size_t(rows.cy), -1);
    for (int y = 0; bPalette && y < rows.cy; ++y) {
        bool bPlain = false;
        bPalette = AddColours(pal, Row(y), rows.cx, &bPlain);
        if (bPlain)
            aPlain[size_t(y)] = short(pal.Last());
    }
    const std::vector<uint32_t>& colors = pal.colors;
    int nBits = 8;
    if (bPalette)
        nBits = colors.size() <= 2 ? 1 : colors.size() <= 4 ? 2 : colors.size() <= 16 ? 4 : 8;
    FILE* f = fopen(pszPath, "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    if (bFast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_set_IHDR(png, info, png_uint_32(rows.cx), png_uint_32(rows.cy), nBits,
                 bPalette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> aPal;
    if (bPalette) {
        for (uint32_t c : colors)
            aPal.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
        png_set_PLTE(png, info, aPal.data(), int(aPal.size()));
    }
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(rows.cx) * 3);
    for (int y = 0; y < rows.cy; ++y) {
        const uint32_t* p = Row(y);
        if (bPalette && aPlain[size_t(y)] >= 0) {
            FillRow(aPlain[size_t(y)], rows.cx, nBits, row.data());
        } else if (bPalette) {
            PackRow(pal, p, rows.cx, nBits, row.data());
        } else {
            for (int x = 0; x < rows.cx; ++x) {
                uint32_t u = rows.bGrey ? Grey(p[x]) : p[x];
                row[3 * x] = png_byte(u >> 16);
                row[3 * x + 1] = png_byte(u >> 8);
                row[3 * x + 2] = png_byte(u);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

bool CaptureDC(HDC hdc, const char* pszPath)
{
    Pixels p;
    return ReadDC(hdc, &p) && WritePng(pszPath, p);
}

bool CaptureBitmap(HBITMAP hbm, const char* pszPath)
{
    Pixels p;
    return ReadBitmap(hbm, &p) && WritePng(pszPath, p);
}

bool CaptureScreen(const char* pszPath)
{
    Pixels p;
    return ReadScreen(&p) && WritePng(pszPath, p);
}

void SetBitmapSizeLimit(size_t cbMax) { g_cbBitmapLimit = cbMax; }
size_t BitmapSizeLimit() { return g_cbBitmapLimit; }

} // namespace host
