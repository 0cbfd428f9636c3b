// PNG captures and pixel read-back of the emulated display.
#include "host_gdi.h"

#include <png.h>

#include <cstdio>

namespace host {
namespace {
size_t g_cbBitmapLimit = 0;
GdiReader g_reader;
} // namespace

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

bool WritePng(const char* pszPath, const Pixels& pixels)
{
    if (!pszPath || pixels.cx <= 0 || pixels.cy <= 0)
        return false;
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
    png_set_IHDR(png, info, png_uint_32(pixels.cx), png_uint_32(pixels.cy), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(pixels.cx) * 3);
    for (int y = 0; y < pixels.cy; ++y) {
        const uint32_t* p = &pixels.aPixels[size_t(y) * size_t(pixels.cx)];
        for (int x = 0; x < pixels.cx; ++x) {
            row[3 * x] = png_byte(p[x] >> 16);
            row[3 * x + 1] = png_byte(p[x] >> 8);
            row[3 * x + 2] = png_byte(p[x]);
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
