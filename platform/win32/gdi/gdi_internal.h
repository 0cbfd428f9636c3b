// gdi_internal.h - what other parts of the platform reach inside GDI: the object handle table,
// the text state of a DC, fast glyph painting for text output, and the screen and DC set-up the
// window manager needs. Not part of the Win32 surface: only platform/ code includes it.
//
// Threading: GDI calls come from the UI thread. Handle look-ups take no lock; creating and
// deleting objects does.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

// ---- objects and handles --------------------------------------------------------------------
// Every GDI object (pen, brush, font, bitmap, region, palette, DC) derives from Object and gets a
// handle from Register. A handle keeps its kind: Lookup with a kind fails for any other kind, and
// a deleted handle stays invalid (handles carry a generation), so stale handles fail as on
// Windows instead of reaching another object.
class Object {
public:
    explicit Object(DWORD dwKind) : m_dwKind(dwKind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    DWORD   Kind() const { return m_dwKind; }        // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, ...
    HGDIOBJ Handle() const { return m_hHandle; }
    bool    IsStock() const { return m_bStock; }
    int     SelectCount() const { return m_nSelected; }

    // GetObject: with pv NULL the size of the object's description, else copies at most cb bytes
    // of it and returns the bytes copied; 0 when the object has none or cb is too small.
    virtual int GetObjectData(int cb, void* pv) const { return 0; }

private:
    friend HGDIOBJ Register(std::unique_ptr<Object> pObject);
    friend void MarkStock(HGDIOBJ h);
    friend void AddSelection(Object* p, int nDelta);
    DWORD   m_dwKind;
    HGDIOBJ m_hHandle = nullptr;
    int     m_nSelected = 0;    // DCs that hold it selected; DeleteObject refuses while > 0
    bool    m_bStock = false;   // never deleted
};

// Takes ownership; returns the new handle (NULL when the table is full).
HGDIOBJ Register(std::unique_ptr<Object> pObject);
// The object behind h, or NULL for a stale handle or, when dwKind is not 0, another kind.
Object* Lookup(HGDIOBJ h, DWORD dwKind = 0);
template <class T>
T* LookupAs(HGDIOBJ h, DWORD dwKind) { return static_cast<T*>(Lookup(h, dwKind)); }
// As DeleteObject: false for stale handles and objects selected into a DC (or kept by SaveDC);
// stock objects are kept and count as success.
bool Destroy(HGDIOBJ h);
// Stock objects live for the whole process and ignore DeleteObject.
void MarkStock(HGDIOBJ h);
// Selection bookkeeping of SelectObject/DeleteDC; fonts need not call it.
void AddSelection(Object* p, int nDelta);

// ---- hooks for fonts --------------------------------------------------------------------------
// GetStockObject(OEM_FIXED_FONT .. DEFAULT_GUI_FONT) asks pfnCreateStockFont once per index and
// marks the result stock; new DCs select the SYSTEM_FONT stock font. Without the hook these
// indexes give NULL and DCs start with no font. GetObject on a font asks the font's own
// GetObjectData (the fonts' Object subclass overrides it).
struct FontHooks {
    HFONT (*pfnCreateStockFont)(int nIndex) = nullptr;
};
void SetFontHooks(const FontHooks& hooks);

// ---- the text state of a DC -------------------------------------------------------------------
struct TextState {
    Object*  pFont = nullptr;   // the selected font (the fonts' own Object subclass), may be NULL
    HFONT    hFont = nullptr;
    COLORREF crText = 0;
    COLORREF crBk = 0;
    int      nBkMode = OPAQUE;  // OPAQUE or TRANSPARENT
    UINT     uAlign = 0;        // TA_* as set by SetTextAlign
    int      nMapMode = MM_TEXT;
};
bool GetTextState(HDC hdc, TextState* pState);   // false for a bad DC

// Logical lengths to device lengths and back under the DC's mapping mode (sign kept, so a
// y-up mode gives negative device heights for positive logical ones).
int ScaleLengthToDeviceX(HDC hdc, int n);
int ScaleLengthToDeviceY(HDC hdc, int n);
int ScaleLengthToLogicalX(HDC hdc, int n);
int ScaleLengthToLogicalY(HDC hdc, int n);
// The current position is read and set with GetCurrentPositionEx/MoveToEx, points are mapped
// with LPtoDP/DPtoLP; device coordinates are those of the DC (0,0 = its top-left).

// The DC's effective clip (visible region AND application clip AND surface bounds) in the DC's
// device coordinates, as Y-X banded rectangles; false for a bad DC.
bool GetDeviceClipRects(HDC hdc, std::vector<RECT>* pRects);

// ---- glyph painting ---------------------------------------------------------------------------
// Made once per text call from a DC; valid while the DC's bitmap, clip and colours stay as they
// were. Positions and rectangles are device coordinates of the DC.
struct Surface;
// A run of lit pixels on one row of a glyph: row y, columns x0 to x1 (exclusive), counted from
// the origin given to GlyphPainter::Spans. Fonts keep their glyphs as these.
struct GlyphSpan {
    int16_t y;
    int16_t x0;
    int16_t x1;
};

class GlyphPainter {
public:
    explicit GlyphPainter(HDC hdc);
    bool IsValid() const { return m_pSurface != nullptr; }

    // Paints the set bits of a 1-bit mask in the text colour; bits are most significant first,
    // nStride bytes from one row to the next; (x, y) is the mask's top-left pixel.
    void Glyph(int x, int y, int cx, int cy, const BYTE* pbBits, int nStride) const;
    // The same from precomputed runs: (x, y) is their origin, rcBox their bounding box relative
    // to it; a glyph wholly inside one clip rectangle is filled run by run without clip tests.
    // nWiden > 0 paints nWiden + 1 copies a pixel apart from x rightwards at once: each run
    // widened by nWiden (their union). Defined with the fonts (platform/win32/font/glyph_spans.cpp).
    void Spans(int x, int y, const GlyphSpan* pSpans, int nSpans, const RECT& rcBox, int nWiden = 0) const;
    // Fills a rectangle (right and bottom exclusive) with the background colour.
    void Opaque(const RECT& rc) const;
    // Fills a rectangle with any colour (underline and strike-out use the text colour).
    void Fill(const RECT& rc, COLORREF cr) const;

private:
    void FillPixel(const RECT& rc, uint32_t uPixel) const;
    Surface*    m_pSurface = nullptr;
    const RECT* m_prcClip = nullptr;   // surface coordinates
    int         m_nClip = 0;
    RECT        m_rcClipBound = {0, 0, 0, 0};
    POINT       m_ptOrigin = {0, 0};   // DC device -> surface
    uint32_t    m_uText = 0;           // pixel values in the surface's format
    uint32_t    m_uBk = 0;
};

// ---- packed DIBs --------------------------------------------------------------------------------
// A packed DIB is its header, the bit-field masks of a 40-byte header, its colour table, then its
// bits. The table has biClrUsed entries, or for 8 bits or fewer 1 << bits when that is 0 (a
// 12-byte core header: always those, of three bytes each); an entry is a WORD for DIB_PAL_COLORS.
struct PackedDibSizes {
    size_t cbHeader = 0;   // header, masks and colour table: where the bits begin
    size_t cbBits = 0;     // the rows of an uncompressed or bit-field DIB, else biSizeImage;
                           // SIZE_MAX when that is 0 or the size does not fit
    UINT   nColors = 0;    // entries of the colour table
};
PackedDibSizes PackedDibLayout(const BITMAPINFOHEADER& bih, UINT uUsage = DIB_RGB_COLORS);

// ---- for the window manager -------------------------------------------------------------------
// The screen: one 32-bpp top-down surface of host::ScreenWidth() x ScreenHeight(), created on
// first use and resized when the host screen size changed.
struct ScreenSurface {
    BYTE* pBits = nullptr;   // row 0 first, pixels B, G, R, 0
    int   cx = 0;
    int   cy = 0;
    int   nStride = 0;       // bytes
};
ScreenSurface GetScreenSurface();
// A new DC on the screen surface; the window manager sets its origin and visible region.
HDC CreateScreenDC();
// Device (0,0) of the DC is at ptOrigin on its surface (a window DC's origin is the window's
// top-left on the screen); GetDCOrgEx reports it.
bool SetDCOrigin(HDC hdc, POINT ptOrigin);
// The region the DC may draw in, in the DC's device coordinates (a window's visible region); NULL
// = the whole surface. Drawing is clipped to (visible region AND application clip region).
bool SetDCVisibleRegion(HDC hdc, HRGN hrgnVisible);
// GetDC/GetWindowDC/ReleaseDC for windows: GDI answers hWnd NULL (the screen) and passes the
// others to these hooks.
struct WindowDCHooks {
    HDC (*pfnGetDC)(HWND hWnd, bool bWindow) = nullptr;
    int (*pfnReleaseDC)(HWND hWnd, HDC hdc) = nullptr;
};
void SetWindowDCHooks(const WindowDCHooks& hooks);

// ---- printers ---------------------------------------------------------------------------------
// The DEVMODE a printer starts with (its name, paper, resolution, colour); false for a name the
// machine does not know.
bool DefaultDevMode(LPCSTR pszPrinter, DEVMODEA* pdm);

} // namespace gdi
