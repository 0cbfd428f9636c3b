// host_gdi.h - pictures of the emulated display for tests: PNG captures of a DC, a bitmap or the
// screen, pixel read-back, and a limit on bitmap size so tests can force allocation failures.
#pragma once
#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// Pixels as read back: rows top first, each pixel 0x00RRGGBB.
struct Pixels {
    int cx = 0;
    int cy = 0;
    std::vector<uint32_t> aPixels;
    COLORREF At(int x, int y) const;   // as a COLORREF, CLR_INVALID outside
};

bool ReadDC(HDC hdc, Pixels* pOut);          // the surface behind the DC (its selected bitmap)
bool ReadBitmap(HBITMAP hbm, Pixels* pOut);
bool ReadScreen(Pixels* pOut);

bool WritePng(const char* pszPath, const Pixels& pixels);
bool CaptureDC(HDC hdc, const char* pszPath);
bool CaptureBitmap(HBITMAP hbm, const char* pszPath);
bool CaptureScreen(const char* pszPath);

// Bitmaps whose pixels need more than cbMax bytes are refused (0 = no limit beyond 2 GB).
void   SetBitmapSizeLimit(size_t cbMax);
size_t BitmapSizeLimit();

// GDI answers the reads; it registers itself when it starts.
struct GdiReader {
    bool (*pfnReadDC)(HDC, Pixels*) = nullptr;
    bool (*pfnReadBitmap)(HBITMAP, Pixels*) = nullptr;
    bool (*pfnReadScreen)(Pixels*) = nullptr;
};
void SetGdiReader(const GdiReader& reader);

} // namespace host
