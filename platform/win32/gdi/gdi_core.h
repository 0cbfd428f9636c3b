// gdi_core.h - GDI's own structures: surfaces and their per-depth pixel drivers, regions, pens,
// brushes, bitmaps, palettes, devices and DCs. Only the GDI sources include it.
#pragma once
#include "gdi_internal.h"
#include "host_memory.h"

#include <cstring>
#include <optional>

namespace gdi {

// ---- surfaces ---------------------------------------------------------------------------------
// A surface holds pixel values in its own format: an index for 1/4/8 bpp, the packed word for
// 16 bpp, 0xRRGGBB for 24 and 32 bpp (32 bpp keeps the top byte). Raster operations work on
// these values, as on Windows, so a 1-bpp bitmap is combined bit by bit.
enum class Format { Index1, Index4, Index8, Rgb555, Rgb565, Rgb24, Rgb32 };

struct Surface;
// The per-depth routines; everything else draws through these or through the 32-bpp fast paths.
struct Driver {
    void (*pfnGetRow)(const Surface& s, int x, int y, int n, uint32_t* pu);
    void (*pfnPutRow)(Surface& s, int x, int y, int n, const uint32_t* pu);
    void (*pfnFillRow)(Surface& s, int x, int y, int n, uint32_t u);
};

struct Surface {
    Format    fmt = Format::Rgb32;
    int       cx = 0;
    int       cy = 0;
    int       nBpp = 32;
    int       nStride = 0;          // bytes per row, a multiple of 4 (DIB) or 2 (DDB)
    ptrdiff_t nPitch = 0;           // bytes from row y to row y + 1 (negative for bottom-up)
    BYTE*     pTop = nullptr;       // row 0, the top row
    BYTE*     pMem = nullptr;       // start of the bits as stored (lowest address)
    host::PageBuffer aOwned{host::Pages::Huge};   // the bits when the surface owns them
    std::vector<RGBQUAD> aColors;   // colour table for 1/4/8 bpp
    bool      bMonoDdb = false;     // a monochrome device bitmap: blits use DC colours for it
    const Driver* pDrv = nullptr;

    BYTE*       Row(int y) { return pTop + y * nPitch; }
    const BYTE* Row(int y) const { return pTop + y * nPitch; }
    uint32_t*   Row32(int y) { return reinterpret_cast<uint32_t*>(Row(y)); }
    uint32_t    PixelMask() const { return nBpp >= 32 ? 0xFFFFFFFFu : ((1u << nBpp) - 1); }
};

int  StrideFor(int cx, int nBpp);   // DIB rows: 4-byte aligned
// Sets format, driver and geometry; memory is allocated unless pExternal is given.
// bBottomUp: the lowest address holds the bottom row. bWholePages: the block is whole pages, as
// a DIB section's bits are on Windows. False when the size is refused.
bool InitSurface(Surface& s, Format fmt, int cx, int cy, bool bBottomUp, BYTE* pExternal = nullptr,
                 int nStride = 0, bool bWholePages = false);
Format FormatFor(int nBpp, DWORD dwCompression, const DWORD* pMasks);   // from a DIB header
// The bit counts and compressions surfaces are made of (any bit-field masks are read as 5-5-5,
// 5-6-5 or 8-8-8).
bool   FormatSupported(int nBpp, DWORD dwCompression);
// The calls that take a DIB header; GetDIBits is asked for no rows (GetHeader), rows but no bits
// (GetNoBits) or rows into bits (GetBits).
enum class DibCall { CreateSection, CreateBitmap, GetHeader, GetNoBits, GetBits, SetBits, Draw };
// Whether a call takes a header with a colour use, as Windows decides.
bool DibHeaderTaken(const BITMAPINFO* pbmi, UINT uUsage, DibCall call);

uint32_t PixelFromColor(const Surface& s, COLORREF cr);   // nearest entry for indexed formats
COLORREF ColorFromPixel(const Surface& s, uint32_t u);

// Colour rules of a blit between surfaces of different formats (see ConvertRow).
struct ConvertRules {
    bool     bDcColors = false;  // apply the DC rules for monochrome bitmaps
    COLORREF crDstText = 0;      // monochrome source: 0 bits
    COLORREF crDstBk = 0xFFFFFF; // monochrome source: 1 bits
    COLORREF crSrcBk = 0xFFFFFF; // monochrome destination: source pixels of this colour give 1
    COLORREF crSrcText = 0;      // monochrome DIB onto a monochrome bitmap: its colours nearer
                                 // this than crSrcBk give 0
};
// Reads n source pixels at (x, y) as pixel values of the destination's format.
class RowConverter {
public:
    RowConverter(const Surface& src, const Surface& dst, const ConvertRules& rules);
    bool Identity() const { return m_bIdentity; }
    void Convert(int x, int y, int n, uint32_t* pu) const;
    uint32_t Map(uint32_t uSrc) const;

private:
    const Surface& m_src;
    const Surface& m_dst;
    bool m_bIdentity = false;
    bool m_bTable = false;
    std::vector<uint32_t> m_aTable;   // indexed sources: index -> destination pixel
    bool m_bToMono = false;
    uint32_t m_uSrcBk = 0;
    uint32_t m_uMonoBk = 1;
};

// A BITMAPINFO as read: format, size, direction and colours.
struct DibInfo {
    bool   bValid = false;
    int    cx = 0;
    int    cy = 0;                  // rows, positive
    bool   bTopDown = false;
    int    nBpp = 0;
    DWORD  dwCompression = BI_RGB;
    Format fmt = Format::Rgb32;
    int    nStride = 0;
    DWORD  adwMasks[3] = {0, 0, 0};
    std::vector<RGBQUAD> aColors;   // resolved to RGB also for DIB_PAL_COLORS
};
struct DC;
DibInfo ReadDibInfo(const BITMAPINFO* pbmi, UINT uUsage, DC* pdc);
// A surface over caller memory holding nRows rows of a DIB (in the DIB's own order).
bool DibView(const DibInfo& info, const void* pBits, int nRows, Surface* pView);
// Bits holding the scan lines [uStart, uStart + cLines) of a DIB: a view of those that lie within
// it, its top row scan *pnEnd - 1. Scan lines count from the DIB's bottom row however it is
// stored, so a top-down DIB's bits begin with the lines past its top. False when none lie in it.
bool ScanLinesView(const DibInfo& info, const void* pBits, UINT uStart, UINT cLines, Surface* pView, int* pnEnd);
// Copies a rectangle between surfaces by colour, no DC rules (GetDIBits, SetDIBits).
void CopyPixels(const Surface& src, int xs, int ys, Surface& dst, int xd, int yd, int cx, int cy);
// The colour table GetDIBits gives for a depth (the source's own when it has that depth).
std::vector<RGBQUAD> DefaultColorTable(int nBpp);

// ---- regions ----------------------------------------------------------------------------------
// Y-X banded rectangles: sorted by top, then left; rectangles of one band share top and bottom,
// do not touch, and neighbouring bands with the same spans are merged.
struct Region {
    std::vector<RECT> aRects;
    RECT rcBound = {0, 0, 0, 0};

    bool Empty() const { return aRects.empty(); }
    int  Complexity() const;                // NULLREGION, SIMPLEREGION, COMPLEXREGION
    void SetRect(const RECT& rc);
    void Offset(int dx, int dy);
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rc) const;
    void Finish();                          // recompute the bound after building
};
Region RegionFromRect(int l, int t, int r, int b);
// rc moved by (dx, dy), its sides held at the ends of their range as Region::Offset holds them.
RECT OffsetRectHeld(const RECT& rc, int dx, int dy);
Region RegionFromRects(const RECT* prc, size_t n);   // the union, any order
Region CombineRegions(const Region& a, const Region& b, int nMode);   // RGN_AND, OR, XOR, DIFF
// One [x0, x1) span per row, rows from yTop; merged into bands.
Region RegionFromRowSpans(int yTop, const std::vector<std::vector<std::pair<int, int>>>& aRows);
// The rounded rectangle RoundRect fills in rc, with corners of the ellipse w by h.
Region RoundRectRegion(const RECT& rc, int w, int h);

struct RegionObject : Object {
    RegionObject() : Object(OBJ_REGION) {}
    Region rgn;
};

// ---- pens, brushes, palettes, bitmaps -----------------------------------------------------------
struct PenObject : Object {
    PenObject(DWORD dwKind) : Object(dwKind) {}
    int GetObjectData(int cb, void* pv) const override;
    UINT     uStyle = PS_SOLID;         // full style bits (PS_GEOMETRIC, caps, joins)
    int      nWidth = 0;                // logical units; 0 or 1 = one pixel
    COLORREF cr = 0;
    std::vector<DWORD> aUserStyle;      // PS_USERSTYLE dash lengths
    UINT     uBrushStyle = BS_SOLID;    // ExtCreatePen's brush, as GetObject reports it
    ULONG_PTR uHatch = 0;
    bool     bDcPen = false;            // the DC_PEN stock object: colour from the DC
};

struct BitmapObject;
struct BrushObject : Object {
    BrushObject() : Object(OBJ_BRUSH) {}
    int GetObjectData(int cb, void* pv) const override;
    UINT     uStyle = BS_SOLID;
    COLORREF cr = 0;
    ULONG_PTR uHatch = 0;
    std::shared_ptr<Surface> pPattern;  // BS_PATTERN / BS_DIBPATTERN: a private copy
    // A DIB_PAL_COLORS pattern: its colour table, entries of the palette of the DC it paints in.
    std::vector<WORD> aPalIndexes;
    bool     bDcBrush = false;          // the DC_BRUSH stock object
};

struct PaletteObject : Object {
    PaletteObject() : Object(OBJ_PAL) {}
    int GetObjectData(int cb, void* pv) const override;
    std::vector<PALETTEENTRY> aEntries;
};

struct BitmapObject : Object {
    BitmapObject() : Object(OBJ_BITMAP) {}
    int GetObjectData(int cb, void* pv) const override;
    Surface surf;
    bool    bDib = false;       // a DIB section: GetObject reports its bits and header
    BITMAPINFOHEADER bih = {};  // DIB sections: the header as created
    DWORD   adwMasks[3] = {0, 0, 0};
    HDC     hdcOwner = nullptr; // the memory DC it is selected into (one at a time)
    SIZE    sizeDimension = {0, 0};
};

BitmapObject* NewBitmap(Format fmt, int cx, int cy, bool bMonoDdb, HBITMAP* phbm);   // NULL on failure
HBITMAP DefaultBitmap();        // the 1x1 monochrome stock bitmap of new memory DCs
HPALETTE DefaultPalette();

// ---- devices and DCs --------------------------------------------------------------------------
struct DC;
// What a DC draws on. Raster devices (screen, memory, later printer pages) give a surface; a
// recording device (metafile) would give none and take the calls in its own way.
class Device {
public:
    virtual ~Device() = default;
    virtual Surface* Target(DC& dc) = 0;
    virtual int Caps(const DC& dc, int nIndex) const;   // screen values unless overridden
    // The drawing area in hundredths of a millimetre, for the metric and English mapping modes;
    // HORZSIZE and VERTSIZE unless the device knows it finer (printers do).
    virtual SIZE MetricSize(const DC& dc) const;
    virtual bool IsMemory() const { return false; }
};
Device* ScreenDevice();
Device* MemoryDevice();
// A DC that owns its device (printer DCs: each has its own page and job).
HDC NewOwnedDC(std::unique_ptr<Device> pDevice);
// CreateDC for a printer name: NULL and ERROR_INVALID_PRINTER_NAME for an unknown one.
HDC CreatePrinterDC(LPCSTR pszDevice, const DEVMODEA* pdm);

// What SaveDC keeps and RestoreDC brings back.
struct DCState {
    HPEN     hPen = nullptr;
    HBRUSH   hBrush = nullptr;
    HFONT    hFont = nullptr;
    HBITMAP  hBitmap = nullptr;
    HPALETTE hPalette = nullptr;
    COLORREF crText = RGB(0, 0, 0);
    COLORREF crBk = RGB(255, 255, 255);
    COLORREF crDcBrush = RGB(255, 255, 255);
    COLORREF crDcPen = RGB(0, 0, 0);
    int      nBkMode = OPAQUE;
    UINT     uAlign = 0;
    int      nRop2 = R2_COPYPEN;
    int      nStretchMode = BLACKONWHITE;
    int      nPolyFill = ALTERNATE;
    int      nArcDir = AD_COUNTERCLOCKWISE;
    POINT    ptBrushOrg = {0, 0};
    POINT    ptCur = {0, 0};
    int      nMapMode = MM_TEXT;
    POINT    ptWndOrg = {0, 0};
    SIZE     sizeWndExt = {1, 1};
    POINT    ptVpOrg = {0, 0};
    SIZE     sizeVpExt = {1, 1};
    std::optional<Region> clip;         // the application clip, DC device coordinates
};

struct DC : Object {
    DC(Device* pDevice, DWORD dwKind) : Object(dwKind), pDevice(pDevice) {}
    ~DC() override;

    Device* pDevice;
    std::unique_ptr<Device> pOwnDevice;   // a device of this DC alone (a printer's job and page)
    DCState st;
    std::vector<DCState> aSaved;
    std::optional<Region> vis;          // visible region, DC device coordinates
    POINT   ptOrigin = {0, 0};          // DC device (0,0) on the surface
    bool    bFromGetDC = false;         // released with ReleaseDC
    bool    bWindowDC = false;          // a window's, from GetDC or GetWindowDC
    int     nDeviceBpp = 32;            // memory DCs: the depth of the device they are compatible with

    Surface* Target() { return pDevice->Target(*this); }
    // The effective clip in surface coordinates; recomputed after any change.
    const Region& Clip();
    void ClipChanged() { bClipValid = false; }

    // Logical -> device (of the DC, without the origin) and back.
    POINT ToDevice(LONG x, LONG y) const;
    POINT ToLogical(LONG x, LONG y) const;
    double ScaleX() const { return double(st.sizeVpExt.cx) / st.sizeWndExt.cx; }
    double ScaleY() const { return double(st.sizeVpExt.cy) / st.sizeWndExt.cy; }
    bool   IsMmText() const { return st.nMapMode == MM_TEXT; }

private:
    Region rgnClip;
    bool   bClipValid = false;
    const Surface* pClipSurface = nullptr;   // the clip holds for this surface at this size
    SIZE   sizeClipSurface = {0, 0};
};

DC* LookupDC(HDC hdc);
// PALETTEINDEX colours through the DC's palette; PALETTERGB and plain colours as RGB.
COLORREF ResolveColor(const DC& dc, COLORREF cr);
// The colours of palette indexes (an index past the palette's end wraps round), from the DC's
// palette or the default one.
std::vector<RGBQUAD> PaletteColors(const DC* pdc, const std::vector<WORD>& aIndexes);
// The pixel value a colour of SetPixel and GetNearestColor gives on s: DIBINDEX(i) is the value
// i itself on an indexed surface (0 past its table), other colours the nearest entry.
uint32_t PixelOfColor(const DC& dc, const Surface& s, COLORREF cr);
// The pixel value of a pen's colour. On a monochrome device bitmap black and white keep their
// bits and the DC's colours decide the rest: when the text colour is black or the background
// white, the background colour gives 1 and the others 0, else the background colour gives 0 and
// the others 1. The values are compared as they were set, palette indexes too.
uint32_t PenPixel(const DC& dc, const Surface& s, COLORREF cr);
// Device (DC) rectangle -> surface coordinates.
inline RECT ToSurface(const DC& dc, RECT rc)
{
    rc.left += dc.ptOrigin.x; rc.right += dc.ptOrigin.x; rc.top += dc.ptOrigin.y; rc.bottom += dc.ptOrigin.y;
    return rc;
}
void SelectInto(DC& dc, HGDIOBJ& hSlot, HGDIOBJ hNew);   // reselection bookkeeping

// ---- raster engine ----------------------------------------------------------------------------
// A brush realised for one destination: pixel values of the destination format, w x h cells
// tiled from the brush origin; mask (1 = draw) only for hatches in TRANSPARENT mode.
struct Pattern {
    bool bSolid = true;
    uint32_t uSolid = 0;
    int w = 0, h = 0;
    std::vector<uint32_t> aPix;
    std::vector<uint8_t> aMask;
    POINT ptOrg = {0, 0};               // surface coordinates of the pattern's (0,0)
    bool bNull = false;                 // the null brush: nothing is drawn
};
bool RealizeBrush(DC& dc, HBRUSH hbr, Surface& dst, Pattern* pPat);

// ROP3 over rows of pixel values: d = rop(P, S, D). Pattern and source may be null when the
// operation does not use them.
using RopRowFn = void (*)(uint32_t* pd, const uint32_t* ps, const uint32_t* pp, int n);
inline bool RopUsesSource(BYTE r) { return ((r >> 2) & 0x33) != (r & 0x33); }
inline bool RopUsesPattern(BYTE r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }
inline bool RopUsesDest(BYTE r) { return ((r >> 1) & 0x55) != (r & 0x55); }
// A ROP2 mix (R2_*) as the ROP3 of pattern and destination.
BYTE Rop3FromRop2(int nRop2);

// Fills the parts of an area (surface coordinates, already clipped) with a pattern under a ROP3.
void FillRegionPattern(Surface& dst, const Region& area, const Pattern& pat, BYTE byRop);
void FillRectPattern(Surface& dst, const Region& clip, const RECT& rc, const Pattern& pat, BYTE byRop);
// Combines a source rectangle into a destination: device rectangles on both surfaces, with
// mirroring and nearest-pixel stretching. Clipped to clip (surface coordinates) and to both
// surfaces.
struct BlitParams {
    Surface* pDst = nullptr;
    const Region* pClip = nullptr;
    int xDst = 0, yDst = 0, cxDst = 0, cyDst = 0;   // extents may be negative (mirror)
    const Surface* pSrc = nullptr;
    int xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    ConvertRules rules;
    const Pattern* pPat = nullptr;
    BYTE byRop = 0xCC;
    int nStretchMode = COLORONCOLOR;  // shrinking: BLACKONWHITE ANDs, WHITEONBLACK ORs pixels
    const Surface* pMask = nullptr;   // MaskBlt: 1 bits use byRop, 0 bits byRopBack
    int xMask = 0, yMask = 0;
    BYTE byRopBack = 0xAA;
};
void Blit(const BlitParams& p);

ConvertRules BlitRules(DC* pDst, DC* pSrc, const Surface& dst, const Surface& src);

// ---- drawing helpers --------------------------------------------------------------------------
// Paints a set of spans (surface coordinates) with the DC's current brush under its ROP2.
void PaintArea(DC& dc, Surface& s, const Region& area, HBRUSH hbr, BYTE byRop);
RECT NormalizeRect(int l, int t, int r, int b);
RECT IntersectRects(const RECT& a, const RECT& b);
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rows a drawing call needs: [yFrom, yTo); shapes far larger than the clip are only worked out
// where they can be seen.
struct RowRange {
    int yFrom = -(1 << 30);
    int yTo = 1 << 30;
};
// Polygon scan conversion: spans per row of the points (device coordinates).
Region PolygonRegion(const POINT* apt, const int* anCounts, int nPolys, int nFillMode, RowRange rows = RowRange());
// The rows its sloped edges cross: the bands PolygonRegion makes at most, found from the edges.
int64_t PolygonRegionRows(const POINT* apt, const int* anCounts, int nPolys);
// Ellipse spans in a device box [l, r) x [t, b) for the rows in range; aRows[i] is row
// *pyFirst + i.
void EllipseSpans(int l, int t, int r, int b, std::vector<std::pair<int, int>>* aRows, int* pyFirst = nullptr,
                  RowRange rows = RowRange());

COLORREF SysColor(int nIndex);

} // namespace gdi
