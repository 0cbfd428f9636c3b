// PNG captures and pixel read-back of the emulated display.
#include "host_gdi.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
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

// The colours of a picture when there are at most 256 of them, else false.
bool PaletteOf(const Pixels& pixels, std::unordered_map<uint32_t, uint8_t>* pMap, std::vector<uint32_t>* pColors)
{
    uint32_t last = 0xFFFFFFFFu;
    for (uint32_t c : pixels.aPixels) {
        c &= 0xFFFFFFu;
        if (c == last)
            continue;
        last = c;
        if (pMap->count(c))
            continue;
        if (pMap->size() == 256)
            return false;
        pMap->emplace(c, uint8_t(pMap->size()));
        pColors->push_back(c);
    }
    return true;
}

} // namespace

bool WritePng(const char* pszPath, const Pixels& pixels, bool bFast)
{
    if (!pszPath || pixels.cx <= 0 || pixels.cy <= 0)
        return false;
    // Fast pictures of few colours are written with a palette, at the fewest bits a pixel.
    std::vector<uint32_t> colors;
    std::unordered_map<uint32_t, uint8_t> map;
    bool bPalette = bFast && PaletteOf(pixels, &map, &colors);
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
    png_set_IHDR(png, info, png_uint_32(pixels.cx), png_uint_32(pixels.cy), nBits,
                 bPalette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    for (uint32_t c : colors)
        pal.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    if (bPalette)
        png_set_PLTE(png, info, pal.data(), int(pal.size()));
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(pixels.cx) * 3);
    for (int y = 0; y < pixels.cy; ++y) {
        if (bPalette) {
            const uint32_t* p = &pixels.aPixels[size_t(y) * size_t(pixels.cx)];
            uint32_t last = 0xFFFFFFFFu;
            unsigned nIndex = 0, nAcc = 0;
            int nFill = 0;
            size_t o = 0;
            for (int x = 0; x < pixels.cx; ++x) {
                uint32_t c = p[x] & 0xFFFFFFu;
                if (c != last) {
                    last = c;
                    nIndex = map[c];
                }
                nAcc = (nAcc << nBits) | nIndex;
                if ((nFill += nBits) == 8) {
                    row[o++] = png_byte(nAcc);
                    nAcc = 0;
                    nFill = 0;
                }
            }
            if (nFill)
                row[o] = png_byte(nAcc << (8 - nFill));
        } else {
            const uint32_t* p = &pixels.aPixels[size_t(y) * size_t(pixels.cx)];
            for (int x = 0; x < pixels.cx; ++x) {
                row[3 * x] = png_byte(p[x] >> 16);
                row[3 * x + 1] = png_byte(p[x] >> 8);
                row[3 * x + 2] = png_byte(p[x]);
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
