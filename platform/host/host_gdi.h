// host_gdi.h - pictures of the emulated display for tests: PNG captures of a DC, a bitmap or the
// screen, pixel read-back, and a limit on bitmap size so tests can force allocation failures.
#pragma once
#include <windef.h>

#include <cstddef>
#include <cstdint>
#include <string>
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

// Pixels where they lie (0x00RRGGBB, the top row first, nPitch pixels from a row to the next),
// written as grey levels with bGrey (a monochrome printer's sheet).
struct PixelRows {
    int cx = 0;
    int cy = 0;
    const uint32_t* pTop = nullptr;
    ptrdiff_t nPitch = 0;
    bool bGrey = false;
};

// bFast, for large mostly blank pictures (spooled pages): a palette of the fewest bits when the
// picture has at most 256 colours, rows up-filtered and run-length compressed (still lossless).
// The picture is made in memory and replaces the file whole: a write that fails or is killed
// leaves an older file as it was and no part of the new one.
bool WritePng(const char* pszPath, const Pixels& pixels, bool bFast = false);
bool WritePng(const char* pszPath, const PixelRows& rows, bool bFast = false);
bool CaptureDC(HDC hdc, const char* pszPath);
bool CaptureBitmap(HBITMAP hbm, const char* pszPath);
bool CaptureScreen(const char* pszPath);

// Bitmaps whose pixels need more than cbMax bytes are refused (0 = no limit beyond 2 GB).
void   SetBitmapSizeLimit(size_t cbMax);
size_t BitmapSizeLimit();

// Text output, recorded while the log is on (for tests that count what was drawn where): the
// logical reference point, the cell's top-left in device pixels, the bytes, the face used, its
// cell height in pixels and the text colour.
struct TextRecord {
    HDC hdc = nullptr;
    int x = 0, y = 0;
    int xDev = 0, yDev = 0;
    std::string text;
    std::string face;
    int nHeight = 0;
    COLORREF crText = 0;
};
// Fonts created (CreateFontIndirect and what calls it) are recorded with the text: the face
// asked for, the face used and the LOGFONT's height.
struct FontRecord {
    std::string face;
    std::string faceUsed;
    int nHeight = 0;
};
void StartTextLog();             // empties both logs and starts recording
void StopTextLog();
bool TextLogOn();
void LogText(const TextRecord& record);
void LogFont(const FontRecord& record);
std::vector<TextRecord> TextLog();
std::vector<FontRecord> FontLog();

// GDI answers the reads; it registers itself when it starts.
struct GdiReader {
    bool (*pfnReadDC)(HDC, Pixels*) = nullptr;
    bool (*pfnReadBitmap)(HBITMAP, Pixels*) = nullptr;
    bool (*pfnReadScreen)(Pixels*) = nullptr;
};
void SetGdiReader(const GdiReader& reader);

} // namespace host
