// Device contexts: devices, state, selection, SaveDC/RestoreDC, mapping modes, clipping, the
// screen, and what fonts and the window manager reach through gdi_internal.h.
#include "gdi_core.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host_gdi.h"
#include "host_screen.h"

namespace gdi {

// ---- devices ------------------------------------------------------------------------------------
namespace {

constexpr int kDpi = 96;

// One surface serves every screen DC. It is rebuilt when the host's screen size differs from the
// stored one, which drops what was drawn before. If the new surface can't be set up the old one
// stays, and the next call tries again. The Surface object keeps its address through a rebuild,
// but its pixel memory does not.
Surface& ScreenStore()
{
    static Surface* p = new Surface();
    int cx = host::ScreenWidth(), cy = host::ScreenHeight();
    if (p->cx != cx || p->cy != cy) {
        Surface fresh;
        if (InitSurface(fresh, Format::Rgb32, cx, cy, false)) {
            *p = std::move(fresh);
            // The pixels now belong to this object's own vector, so both row pointers are set
            // again from it rather than trusted to the move.
            p->pTop = p->pMem = p->aOwned.data();
        }
    }
    return *p;
}

// Ignores the DC: all screen DCs draw on the same surface and are told apart by their origin and
// clipping.
class ScreenDeviceImpl : public Device {
public:
    Surface* Target(DC&) override { return &ScreenStore(); }
};

class MemoryDeviceImpl : public Device {
public:
    // The bitmap is looked up on each call, so a changed selection is seen at once. The result is
    // null when the handle names no bitmap, and callers have to test for that.
    Surface* Target(DC& dc) override
    {
        auto* p = LookupAs<BitmapObject>(dc.st.hBitmap, OBJ_BITMAP);
        return p ? &p->surf : nullptr;
    }
    bool IsMemory() const override { return true; }
};

// Rounds to the nearest millimetre: 1920 pixels at 96 per inch are 20 inches, which gives 508.
int MmFromPixels(int nPixels) { return int(std::floor(nPixels * 25.4 / kDpi + 0.5)); }

} // namespace

// Never destroyed: a static window object destroyed at exit still uncovers the desktop, which
// is painted through a new screen DC.
Device* ScreenDevice()
{
    static auto* d = new ScreenDeviceImpl;
    return d;
}
Device* MemoryDevice()
{
    static auto* d = new MemoryDeviceImpl;
    return d;
}

// Sizes follow the host screen at the time of the call, for the memory device as well, since it
// inherits these answers. BITSPIXEL is therefore 32 here whatever bitmap a memory DC holds; the
// depth a memory DC stands for is kept in its nDeviceBpp.
int Device::Caps(const DC&, int nIndex) const
{
    int cx = host::ScreenWidth(), cy = host::ScreenHeight();
    switch (nIndex) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return MmFromPixels(cx);
    case VERTSIZE: return MmFromPixels(cy);
    case HORZRES:
    case DESKTOPHORZRES: return cx;
    case VERTRES:
    case DESKTOPVERTRES: return cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMMARKERS:
    case NUMFONTS: return 0;
    // A colour device answers a positive count (callers pick palettes by NUMCOLORS > 2).
    case NUMCOLORS: return 256;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0x1FF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal that goes with 36 by 36: the square root of 2592 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    default: return 0;
    }
}

// Hundredths of a millimetre, made from the rounded HORZSIZE and VERTSIZE: 508 mm becomes 50800.
// The mapping modes take their extents from this.
SIZE Device::MetricSize(const DC& dc) const
{
    return {Caps(dc, HORZSIZE) * 100, Caps(dc, VERTSIZE) * 100};
}

// ---- DCs ----------------------------------------------------------------------------------------

DC::~DC() = default;

DC* LookupDC(HDC hdc)
{
    Object* p = Lookup(hdc);
    // The kind check is what makes the downcast below valid. Callers get null for a stale handle
    // and for a handle of another kind alike.
    if (!p || (p->Kind() != OBJ_DC && p->Kind() != OBJ_MEMDC))
        return nullptr;
    return static_cast<DC*>(p);
}

// Turns palette indexes into colour table entries. A null DC, or one with no palette, uses the
// default palette.
std::vector<RGBQUAD> PaletteColors(const DC* pdc, const std::vector<WORD>& aIndexes)
{
    std::vector<PALETTEENTRY> pal(256);
    HPALETTE hpal = pdc && pdc->st.hPalette ? pdc->st.hPalette : DefaultPalette();
    UINT n = GetPaletteEntries(hpal, 0, 256, pal.data());
    std::vector<RGBQUAD> aColors;
    for (WORD w : aIndexes) {
        // n is the number of entries read, at most 256, and larger indexes wrap round: with 20
        // entries, index 25 takes entry 5. With no entries the colour is black, which also avoids
        // a modulo by zero.
        PALETTEENTRY e = n ? pal[w % n] : PALETTEENTRY{0, 0, 0, 0};
        aColors.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    }
    return aColors;
}

// Reduces a COLORREF to plain RGB. A top byte of 1 marks a palette index, so 0x01000003 is entry 3
// of the DC's palette. For other values the top byte is just dropped: 0x02336699 becomes
// 0x00336699.
COLORREF ResolveColor(const DC& dc, COLORREF cr)
{
    if ((cr & 0xFF000000) == 0x01000000) {
        // An index past the palette's end takes its first entry.
        PALETTEENTRY e = {0, 0, 0, 0};
        HPALETTE hpal = dc.st.hPalette ? dc.st.hPalette : DefaultPalette();
        if (!GetPaletteEntries(hpal, cr & 0xFFFF, 1, &e))
            GetPaletteEntries(hpal, 0, 1, &e);
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return cr & 0x00FFFFFF;
}

// Like ResolveColor followed by a pixel conversion, but it also honours DIBINDEX values on
// surfaces of 8 bpp or less. There 0x10FF0005 is pixel value 5 with no colour matching, and an
// index past the colour table gives 0.
uint32_t PixelOfColor(const DC& dc, const Surface& s, COLORREF cr)
{
    if ((cr & 0xFFFF0000) == 0x10FF0000 && s.nBpp <= 8)
        return (cr & 0xFFFF) < s.aColors.size() ? cr & 0xFFFF : 0;
    return PixelFromColor(s, ResolveColor(dc, cr));
}

// On a monochrome device bitmap a pen colour is not matched to the nearest of two colours but
// judged against the DC's text and background colours.
uint32_t PenPixel(const DC& dc, const Surface& s, COLORREF cr)
{
    if (!s.bMonoDdb)
        return PixelFromColor(s, ResolveColor(dc, cr));
    // Black text or a white background: only white and the background colour give 1, so a red pen
    // draws 0. Otherwise, as with white text on black, only black and the background colour give
    // 0, and the same red pen draws 1.
    if (dc.st.crText == 0 || dc.st.crBk == 0xFFFFFF)
        return cr == 0xFFFFFF || cr == dc.st.crBk ? 1 : 0;
    return cr == 0 || cr == dc.st.crBk ? 0 : 1;
}

// The effective clip in surface coordinates: the surface's area cut by the visible region and the
// clip region. It is cached, so code that changes vis, st.clip or ptOrigin must call ClipChanged.
// The reference is to the DC's own member and its contents change when the clip is next rebuilt.
const Region& DC::Clip()
{
    // The screen can be resized under a DC, and a memory DC's bitmap changed.
    Surface* s = Target();
    // The screen surface keeps its address when it is resized, so comparing the pointer alone
    // would miss that; the size is compared too.
    if (bClipValid && s == pClipSurface && (!s || (s->cx == sizeClipSurface.cx && s->cy == sizeClipSurface.cy)))
        return rgnClip;
    pClipSurface = s;
    sizeClipSurface = s ? SIZE{s->cx, s->cy} : SIZE{0, 0};
    // The common case, a rectangle each (or none): their intersection, no regions built.
    if ((!vis || vis->aRects.size() <= 1) && (!st.clip || st.clip->aRects.size() <= 1)) {
        RECT rc = s ? RECT{0, 0, s->cx, s->cy} : RECT{0, 0, 0, 0};
        // Both regions are held relative to the DC's origin and are moved by it here: with origin
        // (10, 20), a rectangle 0,0,50,50 becomes 10,20,60,70. A missing region sets no limit,
        // while one that is present but empty clips everything away.
        for (const std::optional<Region>* p : {&vis, &st.clip})
            if (*p)
                rc = (*p)->Empty() ? RECT{0, 0, 0, 0} : IntersectRects(rc, OffsetRectHeld((*p)->aRects[0], ptOrigin.x, ptOrigin.y));
        rgnClip.SetRect(rc);
        bClipValid = true;
        return rgnClip;
    }
    // The general case works on shifted copies, so that vis and st.clip themselves stay relative
    // to the origin and can be used again after the origin moves.
    rgnClip = s ? RegionFromRect(0, 0, s->cx, s->cy) : Region();
    if (vis) {
        Region v = *vis;
        v.Offset(ptOrigin.x, ptOrigin.y);
        rgnClip = CombineRegions(rgnClip, v, RGN_AND);
    }
    if (st.clip) {
        Region c = *st.clip;
        c.Offset(ptOrigin.x, ptOrigin.y);
        rgnClip = CombineRegions(rgnClip, c, RGN_AND);
    }
    bClipValid = true;
    return rgnClip;
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A shift by whole units
// therefore never changes how a value rounds.
static LONG RoundToLong(double v) { return LONG(std::floor(v + 0.5)); }

// The result is relative to the DC; ptOrigin is not included and has to be added to reach the
// surface. With a scale of 2, window origin 10 and viewport origin 5, x = 14 gives (14 - 10) * 2 +
// 5 = 13.
POINT DC::ToDevice(LONG x, LONG y) const
{
    // MM_TEXT can skip the scale because SetMapMode sets both extents to 1 for it and SetExtent
    // leaves them alone in that mode.
    if (st.nMapMode == MM_TEXT)
        return {x - st.ptWndOrg.x + st.ptVpOrg.x, y - st.ptWndOrg.y + st.ptVpOrg.y};
    return {RoundToLong(double(x - st.ptWndOrg.x) * ScaleX() + st.ptVpOrg.x),
            RoundToLong(double(y - st.ptWndOrg.y) * ScaleY() + st.ptVpOrg.y)};
}

// The inverse of ToDevice, but only up to rounding. With a scale of 0.5 and zero origins, logical
// 3 maps to device 2, and device 2 maps back to logical 4.
POINT DC::ToLogical(LONG x, LONG y) const
{
    if (st.nMapMode == MM_TEXT)
        return {x - st.ptVpOrg.x + st.ptWndOrg.x, y - st.ptVpOrg.y + st.ptWndOrg.y};
    return {RoundToLong(double(x - st.ptVpOrg.x) / ScaleX() + st.ptWndOrg.x),
            RoundToLong(double(y - st.ptVpOrg.y) / ScaleY() + st.ptWndOrg.y)};
}

// Moves one selection count from the old object to the new one. A handle held in a DC's state or
// in a saved state stands for one count, so slots must not be overwritten without going through
// here or AddStateSelections. Selecting the same object again leaves its count as it was.
void SelectInto(DC& dc, HGDIOBJ& hSlot, HGDIOBJ hNew)
{
    AddSelection(Lookup(hSlot), -1);
    AddSelection(Lookup(hNew), +1);
    hSlot = hNew;
}

// Puts h in a typed selection slot and returns what was there.
template <class H>
static HGDIOBJ Reselect(DC& dc, H& hSlot, HGDIOBJ h)
{
    // SelectInto needs a plain HGDIOBJ reference, which a typed slot can't bind to, so it works on
    // a copy that is written back.
    HGDIOBJ hOld = hSlot, slot = hSlot;
    SelectInto(dc, slot, h);
    hSlot = static_cast<H>(slot);
    return hOld;
}

// Also keeps hdcOwner right, which SelectObject reads to hold a bitmap to one DC. Only this DC's
// own mark is removed from the old bitmap. Stock bitmaps are never marked, so one can sit in many
// memory DCs at once.
static void SelectBitmapInto(DC& dc, HBITMAP hbm)
{
    if (auto* pOld = LookupAs<BitmapObject>(dc.st.hBitmap, OBJ_BITMAP))
        if (pOld->hdcOwner == dc.Handle())
            pOld->hdcOwner = nullptr;
    HGDIOBJ h = dc.st.hBitmap;
    SelectInto(dc, h, hbm);
    dc.st.hBitmap = static_cast<HBITMAP>(h);
    auto* pNew = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (pNew && !pNew->IsStock())
        pNew->hdcOwner = static_cast<HDC>(dc.Handle());
    // The bitmap is the DC's surface, so the cached clip may no longer fit.
    dc.ClipChanged();
}

static HDC NewDC(Device* pDevice, DWORD dwKind)
{
    auto p = std::make_unique<DC>(pDevice, dwKind);
    DC* pdc = p.get();
    // Registration comes before the selections because SelectBitmapInto records the DC's handle in
    // the bitmap. The raw pointer stays good after the move, as only ownership of the object
    // changes hands.
    HDC hdc = static_cast<HDC>(Register(std::move(p)));
    if (!hdc)
        return nullptr;
    Reselect(*pdc, pdc->st.hPen, GetStockObject(BLACK_PEN));
    Reselect(*pdc, pdc->st.hBrush, GetStockObject(WHITE_BRUSH));
    Reselect(*pdc, pdc->st.hFont, GetStockObject(SYSTEM_FONT));
    Reselect(*pdc, pdc->st.hPalette, DefaultPalette());
    // Only a memory DC draws on a selected bitmap; other devices supply their own surface through
    // Target.
    if (pDevice->IsMemory())
        SelectBitmapInto(*pdc, DefaultBitmap());
    return hdc;
}

// For a device that lives as long as its DC. The DC is built on the raw pointer and takes
// ownership afterwards; if no DC could be made, the device is destroyed on return.
HDC NewOwnedDC(std::unique_ptr<Device> pDevice)
{
    HDC hdc = NewDC(pDevice.get(), OBJ_DC);
    if (DC* pdc = LookupDC(hdc))
        pdc->pOwnDevice = std::move(pDevice);
    return hdc;
}

// Adds or takes back the counts of a whole state at once. The current state and each saved level
// hold their own counts, so an object selected in both is counted twice.
static void AddStateSelections(const DCState& st, int nDelta)
{
    for (HGDIOBJ h : {HGDIOBJ(st.hPen), HGDIOBJ(st.hBrush), HGDIOBJ(st.hFont), HGDIOBJ(st.hBitmap), HGDIOBJ(st.hPalette)})
        AddSelection(Lookup(h), nDelta);
}

// ---- glyph painting -----------------------------------------------------------------------------

GlyphPainter::GlyphPainter(HDC hdc)
{
    // Surface, clip and colours are fetched once here so that a run of glyphs needs no further
    // lookups. When the DC or its surface is missing, the drawing methods find no surface and do
    // nothing.
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return;
    Surface* s = pdc->Target();
    if (!s)
        return;
    const Region& clip = pdc->Clip();
    m_pSurface = s;
    // Borrowed from the DC's cached clip, not copied. A painter must not be used after the DC's
    // clipping, origin or bitmap has changed.
    m_prcClip = clip.aRects.data();
    m_nClip = int(clip.aRects.size());
    m_rcClipBound = clip.rcBound;
    m_ptOrigin = pdc->ptOrigin;
    m_uText = PixelFromColor(*s, ResolveColor(*pdc, pdc->st.crText));
    m_uBk = PixelFromColor(*s, ResolveColor(*pdc, pdc->st.crBk));
}

namespace {
// Eight pixels of one mask byte, without branches on the bits.
inline void PaintByte32(uint32_t* pd, unsigned b, uint32_t u)
{
#if defined(__SSE2__)
    // The byte is copied into four lanes, and each lane then tests its own bit. All eight pixels
    // are read and written back, so all eight must lie inside the row even where their bits are
    // clear.
    const __m128i bits = _mm_set1_epi32(int(b));
    // _mm_set_epi32 takes the highest lane first, so 0x80 ends up in lane 0, the leftmost pixel.
    const __m128i hi = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
    const __m128i lo = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    const __m128i uu = _mm_set1_epi32(int(u));
    __m128i m0 = _mm_cmpeq_epi32(_mm_and_si128(bits, hi), hi);
    __m128i m1 = _mm_cmpeq_epi32(_mm_and_si128(bits, lo), lo);
    __m128i* p = reinterpret_cast<__m128i*>(pd);
    // A glyph can start at any pixel, so the loads and stores must be the unaligned ones.
    __m128i d0 = _mm_loadu_si128(p), d1 = _mm_loadu_si128(p + 1);
    // d ^ ((d ^ u) & m) picks without a branch: a lane mask of all ones leaves u, and a mask of
    // zero leaves d.
    _mm_storeu_si128(p, _mm_xor_si128(d0, _mm_and_si128(_mm_xor_si128(d0, uu), m0)));
    _mm_storeu_si128(p + 1, _mm_xor_si128(d1, _mm_and_si128(_mm_xor_si128(d1, uu), m1)));
#else
    for (int j = 0; j < 8; ++j) {
        // A set bit gives 0 - 1, all ones, and a clear bit gives 0. For b = 0x80 only pixel 0
        // takes the colour.
        uint32_t m = 0u - ((b >> (7 - j)) & 1u);
        pd[j] = (pd[j] & ~m) | (u & m);
    }
#endif
}
} // namespace

// Paints the set bits of a one-bit mask in the text colour and leaves the other pixels as they
// are. The position is in device units relative to the DC. Mask rows run from the top, nStride
// bytes apart, with the high bit leftmost.
void GlyphPainter::Glyph(int x, int y, int cx, int cy, const BYTE* pbBits, int nStride) const
{
    if (!m_pSurface || cx <= 0 || cy <= 0)
        return;
    x += m_ptOrigin.x;
    y += m_ptOrigin.y;
    RECT rcGlyph = {x, y, x + cx, y + cy};
    Surface& s = *m_pSurface;
    // The common case: 32 bpp and the whole glyph inside one clip rectangle.
    if (s.fmt == Format::Rgb32 && m_nClip == 1 && x >= m_prcClip->left && y >= m_prcClip->top &&
        rcGlyph.right <= m_prcClip->right && rcGlyph.bottom <= m_prcClip->bottom) {
        // A width of 13 is one full byte and 5 remaining bits. Full bytes that are zero are
        // skipped, since they would change nothing.
        int nFull = cx >> 3, nRest = cx & 7;
        for (int r = 0; r < cy; ++r) {
            const BYTE* pRow = pbBits + size_t(r) * size_t(nStride);
            uint32_t* pd = s.Row32(y + r) + x;
            for (int k = 0; k < nFull; ++k, pd += 8)
                if (pRow[k])
                    PaintByte32(pd, pRow[k], m_uText);
            // The last bits go one at a time, because PaintByte32 would touch eight pixels and
            // could run past the clip or the end of the row.
            if (nRest) {
                unsigned b = pRow[nFull];
                for (int j = 0; j < nRest; ++j)
                    if (b & (0x80u >> j))
                        pd[j] = m_uText;
            }
        }
        return;
    }
    if (RectEmpty(IntersectRects(rcGlyph, m_rcClipBound)))
        return;
    for (int k = 0; k < m_nClip; ++k) {
        const RECT& rcClip = m_prcClip[k];
        // Relies on the region's rectangles being ordered by their top edge: once one starts below
        // the glyph, the rest do too.
        if (rcClip.top >= rcGlyph.bottom)
            break;
        RECT rc = IntersectRects(rcGlyph, rcClip);
        if (RectEmpty(rc))
            continue;
        for (int yy = rc.top; yy < rc.bottom; ++yy) {
            const BYTE* pRow = pbBits + size_t(yy - y) * size_t(nStride);
            // Columns count from the glyph's own left edge, not the clip's. A glyph at x = 10
            // clipped at 13 starts with c = 3, which is bit 0x10 of the first byte.
            for (int c = rc.left - x; c < rc.right - x; ++c) {
                if (!(pRow[c >> 3] & (0x80 >> (c & 7))))
                    continue;
                if (s.fmt == Format::Rgb32)
                    s.Row32(yy)[x + c] = m_uText;
                else
                    s.pDrv->pfnFillRow(s, x + c, yy, 1, m_uText);
            }
        }
    }
}

// Takes a finished pixel value and a rectangle relative to the DC, and fills the part inside each
// clip rectangle. An empty or inverted rectangle has no such part.
void GlyphPainter::FillPixel(const RECT& rcIn, uint32_t u) const
{
    if (!m_pSurface)
        return;
    RECT rcDev = {rcIn.left + m_ptOrigin.x, rcIn.top + m_ptOrigin.y, rcIn.right + m_ptOrigin.x, rcIn.bottom + m_ptOrigin.y};
    for (int k = 0; k < m_nClip; ++k) {
        RECT rc = IntersectRects(rcDev, m_prcClip[k]);
        if (RectEmpty(rc))
            continue;
        for (int yy = rc.top; yy < rc.bottom; ++yy)
            m_pSurface->pDrv->pfnFillRow(*m_pSurface, rc.left, yy, rc.right - rc.left, u);
    }
}

// Uses the background colour as it was when the painter was made; a later SetBkColor is not seen.
void GlyphPainter::Opaque(const RECT& rc) const { FillPixel(rc, m_uBk); }

// The colour is taken as plain RGB. Its top byte is dropped, so a palette index is not looked up
// as it is for the DC's text and background colours.
void GlyphPainter::Fill(const RECT& rc, COLORREF cr) const
{
    if (m_pSurface)
        FillPixel(rc, PixelFromColor(*m_pSurface, cr & 0xFFFFFF));
}

// ---- internal interface ---------------------------------------------------------------------------

bool GetTextState(HDC hdc, TextState* p)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !p)
        return false;
    p->hFont = pdc->st.hFont;
    // A borrowed pointer, good only while the font object exists.
    p->pFont = Lookup(pdc->st.hFont, OBJ_FONT);
    // Colours are handed out already resolved, so the caller needs no access to the DC's palette.
    p->crText = ResolveColor(*pdc, pdc->st.crText);
    p->crBk = ResolveColor(*pdc, pdc->st.crBk);
    p->nBkMode = pdc->st.nBkMode;
    p->uAlign = pdc->st.uAlign;
    p->nMapMode = pdc->st.nMapMode;
    return true;
}

// These four helpers convert lengths, not positions: the scale is applied but no origin. A handle
// that is not a DC returns the length unchanged.
int ScaleLengthToDeviceX(HDC hdc, int n)
{
    DC* p = LookupDC(hdc);
    return p ? RoundToLong(n * p->ScaleX()) : n;
}
int ScaleLengthToDeviceY(HDC hdc, int n)
{
    DC* p = LookupDC(hdc);
    return p ? RoundToLong(n * p->ScaleY()) : n;
}
int ScaleLengthToLogicalX(HDC hdc, int n)
{
    DC* p = LookupDC(hdc);
    return p ? RoundToLong(n / p->ScaleX()) : n;
}
int ScaleLengthToLogicalY(HDC hdc, int n)
{
    DC* p = LookupDC(hdc);
    return p ? RoundToLong(n / p->ScaleY()) : n;
}

bool GetDeviceClipRects(HDC hdc, std::vector<RECT>* pRects)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !pRects)
        return false;
    *pRects = pdc->Clip().aRects;
    // Clip() is in surface coordinates; taking the origin off gives coordinates relative to the
    // DC, which is how callers outside draw. The work is done on a copy, so the cached clip is
    // untouched.
    for (RECT& r : *pRects) {
        r.left -= pdc->ptOrigin.x;
        r.right -= pdc->ptOrigin.x;
        r.top -= pdc->ptOrigin.y;
        r.bottom -= pdc->ptOrigin.y;
    }
    return true;
}

// The pixel pointer is good only until the screen size changes, as ScreenStore then replaces the
// memory. Fetch it again for each use rather than keeping it.
ScreenSurface GetScreenSurface()
{
    Surface& s = ScreenStore();
    return {s.pMem, s.cx, s.cy, s.nStride};
}

HDC CreateScreenDC() { return NewDC(ScreenDevice(), OBJ_DC); }

bool SetDCOrigin(HDC hdc, POINT ptOrigin)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return false;
    pdc->ptOrigin = ptOrigin;
    // Both regions are placed on the surface by the origin, so the cached clip is wrong once it
    // moves.
    pdc->ClipChanged();
    return true;
}

// A null handle lifts the limit, while an empty region hides everything. The region is copied, so
// the caller keeps its handle, and a handle that is not a region leaves the old limit in place.
bool SetDCVisibleRegion(HDC hdc, HRGN hrgnVisible)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return false;
    if (!hrgnVisible) {
        pdc->vis.reset();
    } else {
        auto* p = LookupAs<RegionObject>(hrgnVisible, OBJ_REGION);
        if (!p)
            return false;
        pdc->vis = p->rgn;
    }
    pdc->ClipChanged();
    return true;
}

namespace {
WindowDCHooks g_windowHooks;

// Gives any surface format as 0x00RRGGBB pixels, row 0 first with no padding. COLORREF has red in
// the low byte, so the channels are swapped: 0x000000FF, red, comes out as 0x00FF0000.
bool ReadSurface(const Surface& s, host::Pixels* pOut)
{
    pOut->cx = s.cx;
    pOut->cy = s.cy;
    pOut->aPixels.assign(size_t(s.cx) * size_t(s.cy), 0);
    std::vector<uint32_t> row(size_t(s.cx));
    for (int y = 0; y < s.cy; ++y) {
        s.pDrv->pfnGetRow(s, 0, y, s.cx, row.data());
        for (int x = 0; x < s.cx; ++x) {
            COLORREF cr = ColorFromPixel(s, row[size_t(x)]);
            pOut->aPixels[size_t(y) * size_t(s.cx) + size_t(x)] =
                (uint32_t(GetRValue(cr)) << 16) | (uint32_t(GetGValue(cr)) << 8) | GetBValue(cr);
        }
    }
    return true;
}

// Fails without touching the output when the handle is not a DC or the DC has no surface.
bool HostReadDC(HDC hdc, host::Pixels* pOut)
{
    DC* pdc = LookupDC(hdc);
    Surface* s = pdc ? pdc->Target() : nullptr;
    return s && ReadSurface(*s, pOut);
}
bool HostReadBitmap(HBITMAP hbm, host::Pixels* pOut)
{
    auto* p = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    return p && ReadSurface(p->surf, pOut);
}
bool HostReadScreen(host::Pixels* pOut) { return ReadSurface(ScreenStore(), pOut); }

// The value is there only so that its initialiser runs and hands the readers to the host. That
// happens during static initialisation, in no fixed order against the statics of other source
// files.
const bool g_bReaderRegistered = [] {
    host::GdiReader r;
    r.pfnReadDC = HostReadDC;
    r.pfnReadBitmap = HostReadBitmap;
    r.pfnReadScreen = HostReadScreen;
    host::SetGdiReader(r);
    return true;
}();
} // namespace

// The hooks are copied. Until a pfnGetDC is set, asking for the DC of a window gives null, while
// screen DCs work without it.
void SetWindowDCHooks(const WindowDCHooks& hooks) { g_windowHooks = hooks; }

} // namespace gdi

using namespace gdi;

// ---- creation -------------------------------------------------------------------------------------

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    DC* pFrom = LookupDC(hdc);
    // A null handle is allowed and means no source DC; a non-null handle that is not a DC fails.
    if (hdc && !pFrom)
        return nullptr;
    HDC hdcNew = NewDC(MemoryDevice(), OBJ_MEMDC);
    // The new DC remembers the depth it is compatible with, which SelectObject checks bitmaps
    // against. A memory source passes on its own remembered depth, because its device would answer
    // 32 whatever it was made from.
    if (DC* pdc = LookupDC(hdcNew); pdc && pFrom)
        pdc->nDeviceBpp = pFrom->pDevice->IsMemory() ? pFrom->nDeviceBpp : pFrom->pDevice->Caps(*pFrom, BITSPIXEL);
    return hdcNew;
}

HDC WINAPI CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm)
{
    // The device name counts only when no driver is given. A driver other than DISPLAY goes to the
    // printer path even if the device is called DISPLAY.
    auto isDisplay = [](LPCSTR p) { return p && strcasecmp(p, "DISPLAY") == 0; };
    if (isDisplay(pszDriver) || (!pszDriver && isDisplay(pszDevice)))
        return NewDC(ScreenDevice(), OBJ_DC);
    return CreatePrinterDC(pszDevice, pdm);
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return FALSE;
    // A window's DC deleted instead of released is released: the window manager lets go of it
    // and what was drawn through it reaches the screen.
    if (pdc->bWindowDC) {
        // Cleared before the hook runs, so that a hook which deletes this same DC takes the
        // ordinary path below instead of coming back here.
        pdc->bWindowDC = false;
        if (g_windowHooks.pfnReleaseDC && g_windowHooks.pfnReleaseDC(nullptr, hdc))
            return TRUE;
        // The hook may have destroyed the DC even though it reported failure, so the earlier
        // pointer can't be used and the handle is looked up again.
        pdc = LookupDC(hdc);
        if (!pdc)
            return TRUE;
    }
    // Without this the bitmap would stay marked with a dead handle, and SelectObject would refuse
    // it in any other DC.
    if (auto* pbm = LookupAs<BitmapObject>(pdc->st.hBitmap, OBJ_BITMAP))
        if (pbm->hdcOwner == hdc)
            pbm->hdcOwner = nullptr;
    // Saved levels that were never restored still hold counts of their own, so they are given back
    // along with the current state's.
    AddStateSelections(pdc->st, -1);
    for (const DCState& s : pdc->aSaved)
        AddStateSelections(s, -1);
    pdc->st = DCState();
    pdc->aSaved.clear();
    return Destroy(hdc) ? TRUE : FALSE;
}

static HDC WindowDC(HWND hWnd, bool bWindow)
{
    HDC hdc = g_windowHooks.pfnGetDC ? g_windowHooks.pfnGetDC(hWnd, bWindow) : nullptr;
    // The mark sends a later DeleteDC through the window manager's release hook.
    if (DC* pdc = LookupDC(hdc))
        pdc->bWindowDC = true;
    return hdc;
}

HDC WINAPI GetDC(HWND hWnd)
{
    if (hWnd)
        return WindowDC(hWnd, false);
    // Each call makes a new screen DC. The flag lets ReleaseDC delete it; a DC made by CreateDCA
    // lacks the flag, and ReleaseDC without a window answers 0 for it.
    HDC hdc = CreateScreenDC();
    if (DC* pdc = LookupDC(hdc))
        pdc->bFromGetDC = true;
    return hdc;
}

HDC WINAPI GetWindowDC(HWND hWnd)
{
    if (hWnd)
        return WindowDC(hWnd, true);
    return GetDC(nullptr);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    DC* pdc = LookupDC(hDC);
    if (!pdc)
        return 0;
    // When a window is named the hook alone decides, and its result is returned as it is.
    if (hWnd && g_windowHooks.pfnReleaseDC)
        return g_windowHooks.pfnReleaseDC(hWnd, hDC);
    if (!pdc->bFromGetDC)
        return 0;
    return DeleteDC(hDC) ? 1 : 0;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    DC* pdc = LookupDC(hdc);
    return pdc ? pdc->pDevice->Caps(*pdc, index) : 0;
}

// ---- selection ------------------------------------------------------------------------------------

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    DC* pdc = LookupDC(hdc);
    Object* p = Lookup(h);
    if (!pdc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!p)
        return nullptr;
    HGDIOBJ hOld = nullptr;
    switch (p->Kind()) {
    case OBJ_PEN:
    // Both kinds of pen share one slot, so selecting either returns whichever was there.
    case OBJ_EXTPEN: {
        return Reselect(*pdc, pdc->st.hPen, h);
    }
    case OBJ_BRUSH: {
        return Reselect(*pdc, pdc->st.hBrush, h);
    }
    case OBJ_FONT: {
        return Reselect(*pdc, pdc->st.hFont, h);
    }
    case OBJ_BITMAP: {
        auto* pbm = static_cast<BitmapObject*>(p);
        // Only memory DCs draw on a bitmap. The refusals in this case come before any change, so
        // the old bitmap stays selected.
        if (!pdc->pDevice->IsMemory())
            return nullptr;
        // A bitmap can be selected into one DC at a time.
        if (pbm->hdcOwner && pbm->hdcOwner != hdc)
            return nullptr;
        // A colour device bitmap must have the depth of the DC's device, as on Windows; the
        // screen's depth is taken in any memory DC (a printer's too).
        int nBpp = pbm->surf.nBpp;
        // A DC of depth 24 takes device bitmaps of 1, 24 and 32 bpp and refuses one of 8. DIB
        // sections are taken at any depth.
        if (!pbm->bDib && nBpp != 1 && nBpp != pdc->nDeviceBpp && nBpp != ScreenDevice()->Caps(*pdc, BITSPIXEL))
            return nullptr;
        hOld = pdc->st.hBitmap;
        SelectBitmapInto(*pdc, static_cast<HBITMAP>(h));
        return hOld;
    }
    // A region is copied into the clip, not held, so it gets no selection count. What comes back
    // is the region complexity code cast to a handle, not a previous object.
    case OBJ_REGION:
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default:
        return nullptr;
    }
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return pdc->st.hPen;
    case OBJ_BRUSH: return pdc->st.hBrush;
    case OBJ_FONT: return pdc->st.hFont;
    case OBJ_BITMAP: return pdc->pDevice->IsMemory() ? pdc->st.hBitmap : nullptr;
    case OBJ_PAL: return pdc->st.hPalette;
    default: return nullptr;
    }
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !LookupAs<PaletteObject>(hPal, OBJ_PAL))
        return nullptr;
    return static_cast<HPALETTE>(Reselect(*pdc, pdc->st.hPalette, hPal));
}

// A true-colour display maps every entry without changing the system palette.
UINT WINAPI RealizePalette(HDC hdc) { return LookupDC(hdc) ? 0 : GDI_ERROR; }

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return CLR_INVALID;
    // Sends the colour through the surface's pixel format and back, so the answer is what drawing
    // would really leave there. With no surface only the palette lookup is done.
    Surface* s = pdc->Target();
    return s ? ColorFromPixel(*s, PixelOfColor(*pdc, *s, color)) : ResolveColor(*pdc, color);
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq)
{
    DC* pdc = LookupDC(hdc);
    auto* pbm = pdc ? LookupAs<BitmapObject>(pdc->st.hBitmap, OBJ_BITMAP) : nullptr;
    if (!pbm || !pbm->bDib || !prgbq || iStart >= pbm->surf.aColors.size())
        return 0;
    // The count is cut to what remains: 20 entries asked from index 10 of a 16-entry table give 6.
    // The start was checked above, so the subtraction can't wrap.
    UINT n = UINT(pbm->surf.aColors.size()) - iStart;
    if (cEntries < n)
        n = cEntries;
    memcpy(prgbq, &pbm->surf.aColors[iStart], n * sizeof(RGBQUAD));
    return n;
}

// Works only on a DIB section with a colour table. Its pixels are indexes, so a new table
// recolours what is already drawn without touching the pixels.
UINT WINAPI SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq)
{
    DC* pdc = LookupDC(hdc);
    auto* pbm = pdc ? LookupAs<BitmapObject>(pdc->st.hBitmap, OBJ_BITMAP) : nullptr;
    if (!pbm || !pbm->bDib || !prgbq || iStart >= pbm->surf.aColors.size())
        return 0;
    UINT n = UINT(pbm->surf.aColors.size()) - iStart;
    if (cEntries < n)
        n = cEntries;
    // The table keeps colours only: the reserved byte reads back as 0.
    for (UINT i = 0; i < n; ++i)
        pbm->surf.aColors[iStart + i] = {prgbq[i].rgbBlue, prgbq[i].rgbGreen, prgbq[i].rgbRed, 0};
    return n;
}

// ---- SaveDC / RestoreDC -----------------------------------------------------------------------------

int WINAPI SaveDC(HDC hdc)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return 0;
    // The saved copy takes counts of its own, so its objects still count as selected after others
    // replace them in the DC. The copy includes the clip region but not the origin or the visible
    // region, which are kept outside st.
    AddStateSelections(pdc->st, +1);
    pdc->aSaved.push_back(pdc->st);
    return int(pdc->aSaved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return FALSE;
    int nLevels = int(pdc->aSaved.size());
    // Positive numbers are the levels SaveDC returned; negative ones count back from the newest.
    // With 3 levels saved, -1 is level 3 and -3 is level 1, while 0, -4 and 4 fail and change
    // nothing.
    int nTarget = nSavedDC < 0 ? nLevels + nSavedDC + 1 : nSavedDC;
    if (nTarget <= 0 || nTarget > nLevels)
        return FALSE;
    // Levels above the target are thrown away, each giving back its counts. The target is taken
    // off the stack too, so a level can be restored only once.
    while (int(pdc->aSaved.size()) > nTarget) {
        AddStateSelections(pdc->aSaved.back(), -1);
        pdc->aSaved.pop_back();
    }
    DCState st = std::move(pdc->aSaved.back());
    pdc->aSaved.pop_back();
    // The saved state's selections were counted when it was saved.
    HBITMAP hbmNow = pdc->st.hBitmap;
    // Only the state being replaced gives up its counts; those of the restored one carry over, and
    // adding them here would count them twice.
    AddStateSelections(pdc->st, -1);
    pdc->st = std::move(st);
    // The state is moved in whole, bypassing SelectBitmapInto, so the bitmaps' owner marks have to
    // be moved by hand.
    if (hbmNow != pdc->st.hBitmap) {
        if (auto* p = LookupAs<BitmapObject>(hbmNow, OBJ_BITMAP))
            if (p->hdcOwner == hdc)
                p->hdcOwner = nullptr;
        if (auto* p = LookupAs<BitmapObject>(pdc->st.hBitmap, OBJ_BITMAP))
            if (!p->IsStock())
                p->hdcOwner = hdc;
    }
    // The restore can bring back another clip region and another bitmap, and the cached clip
    // depends on both.
    pdc->ClipChanged();
    return TRUE;
}

// ---- attributes -------------------------------------------------------------------------------------

#define DC_ATTR(Type, SetName, GetName, field, failure)                 \
    Type WINAPI SetName(HDC hdc, Type v)                                \
    {                                                                   \
        DC* pdc = LookupDC(hdc);                                        \
        if (!pdc)                                                       \
            return failure;                                             \
        Type old = pdc->st.field;                                       \
        pdc->st.field = v;                                              \
        return old;                                                     \
    }                                                                   \
    Type WINAPI GetName(HDC hdc)                                        \
    {                                                                   \
        DC* pdc = LookupDC(hdc);                                        \
        return pdc ? pdc->st.field : failure;                           \
    }

// Values are stored unchecked. Colours keep their top byte and are resolved only when used, so a
// palette index follows a palette selected later.
DC_ATTR(COLORREF, SetTextColor, GetTextColor, crText, CLR_INVALID)
DC_ATTR(COLORREF, SetBkColor, GetBkColor, crBk, CLR_INVALID)
DC_ATTR(UINT, SetTextAlign, GetTextAlign, uAlign, GDI_ERROR)
#undef DC_ATTR

// The colours DC_BRUSH and DC_PEN draw with; the previous colour back, CLR_INVALID on failure.
static COLORREF SetDCColor(HDC hdc, COLORREF DCState::*pField, COLORREF color)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return CLR_INVALID;
    COLORREF old = pdc->st.*pField;
    pdc->st.*pField = color;
    return old;
}

COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color) { return SetDCColor(hdc, &DCState::crDcBrush, color); }

COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color) { return SetDCColor(hdc, &DCState::crDcPen, color); }

// Mode setters refuse values outside their range (ERROR_INVALID_PARAMETER) and return the previous
// mode, 0 on failure.
static int SetMode(HDC hdc, int DCState::*pField, int v, int nMin, int nMax)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return 0;
    if (v < nMin || v > nMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int old = pdc->st.*pField;
    pdc->st.*pField = v;
    return old;
}
static int GetMode(HDC hdc, int DCState::*pField)
{
    DC* pdc = LookupDC(hdc);
    return pdc ? pdc->st.*pField : 0;
}

// Each pair of limits spans consecutive constants that start at 1, so a returned 0 can only mean
// failure.
int WINAPI SetBkMode(HDC hdc, int mode) { return SetMode(hdc, &DCState::nBkMode, mode, TRANSPARENT, OPAQUE); }
int WINAPI GetBkMode(HDC hdc) { return GetMode(hdc, &DCState::nBkMode); }
int WINAPI SetROP2(HDC hdc, int rop2) { return SetMode(hdc, &DCState::nRop2, rop2, R2_BLACK, R2_WHITE); }
int WINAPI GetROP2(HDC hdc) { return GetMode(hdc, &DCState::nRop2); }
int WINAPI SetStretchBltMode(HDC hdc, int mode) { return SetMode(hdc, &DCState::nStretchMode, mode, BLACKONWHITE, HALFTONE); }
int WINAPI GetStretchBltMode(HDC hdc) { return GetMode(hdc, &DCState::nStretchMode); }
int WINAPI SetPolyFillMode(HDC hdc, int mode) { return SetMode(hdc, &DCState::nPolyFill, mode, ALTERNATE, WINDING); }
int WINAPI GetPolyFillMode(HDC hdc) { return GetMode(hdc, &DCState::nPolyFill); }
int WINAPI SetArcDirection(HDC hdc, int dir) { return SetMode(hdc, &DCState::nArcDir, dir, AD_COUNTERCLOCKWISE, AD_CLOCKWISE); }
int WINAPI GetArcDirection(HDC hdc) { return GetMode(hdc, &DCState::nArcDir); }

static BOOL SetPointAttr(HDC hdc, POINT DCState::*pField, int x, int y, LPPOINT lppt, bool bOffset = false)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return FALSE;
    // The old value is written out before the change. An offset adds to the stored point: (5, 5)
    // offset by (-2, 3) becomes (3, 8).
    POINT& pt = pdc->st.*pField;
    if (lppt)
        *lppt = pt;
    pt = bOffset ? POINT{pt.x + x, pt.y + y} : POINT{x, y};
    return TRUE;
}
static BOOL GetPointAttr(HDC hdc, POINT DCState::*pField, LPPOINT lppt)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lppt)
        return FALSE;
    *lppt = pdc->st.*pField;
    return TRUE;
}

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptBrushOrg, x, y, lppt); }
BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt) { return GetPointAttr(hdc, &DCState::ptBrushOrg, lppt); }
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptCur, x, y, lppt); }
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) { return GetPointAttr(hdc, &DCState::ptCur, lppt); }
// The origin is where the DC's (0, 0) lies on its surface. It is not part of the saved state, so
// RestoreDC does not move it.
BOOL WINAPI GetDCOrgEx(HDC hdc, LPPOINT lppt)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lppt)
        return FALSE;
    *lppt = pdc->ptOrigin;
    return TRUE;
}

// ---- mapping modes ----------------------------------------------------------------------------------

// Keeps one logical unit the same physical length on both axes (Windows' rule).
static void FixIsotropic(DC& dc)
{
    DCState& s = dc.st;
    SIZE hm = dc.pDevice->MetricSize(dc);
    double xSize = hm.cx, ySize = hm.cy;
    double xRes = dc.pDevice->Caps(dc, HORZRES), yRes = dc.pDevice->Caps(dc, VERTRES);
    // The physical size of one logical unit on this axis. Doubles keep the products from
    // overflowing, and the window extents must not be zero, which SetExtent sees to.
    double xdim = std::fabs(double(s.sizeVpExt.cx) * xSize / (xRes * s.sizeWndExt.cx));
    double ydim = std::fabs(double(s.sizeVpExt.cy) * ySize / (yRes * s.sizeWndExt.cy));
    // Only the viewport extent of the larger axis is shrunk. With square pixels, a window of 100
    // by 100 and a viewport of 200 by 100, the ratios are 2 and 1, so the viewport width becomes
    // 200 * 1 / 2 = 100.
    if (xdim > ydim) {
        // Keeps the direction of the axis and stops rounding from reaching zero: -1 shrunk by 0.3
        // would round to 0 and is put back to -1.
        LONG nMin = s.sizeVpExt.cx >= 0 ? 1 : -1;
        s.sizeVpExt.cx = LONG(std::floor(s.sizeVpExt.cx * ydim / xdim + 0.5));
        if (!s.sizeVpExt.cx)
            s.sizeVpExt.cx = nMin;
    } else if (ydim > xdim) {
        LONG nMin = s.sizeVpExt.cy >= 0 ? 1 : -1;
        s.sizeVpExt.cy = LONG(std::floor(s.sizeVpExt.cy * xdim / ydim + 0.5));
        if (!s.sizeVpExt.cy)
            s.sizeVpExt.cy = nMin;
    }
}

int WINAPI SetMapMode(HDC hdc, int iMode)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || iMode < MM_TEXT || iMode > MM_ANISOTROPIC)
        return 0;
    DCState& s = pdc->st;
    int nOld = s.nMapMode;
    if (iMode == nOld)
        return nOld;   // as Windows: the extents set in the mode are kept
    SIZE hm = pdc->pDevice->MetricSize(*pdc);
    int xRes = pdc->pDevice->Caps(*pdc, HORZRES), yRes = pdc->pDevice->Caps(*pdc, VERTRES);
    // The viewport is the whole device in pixels, with y negated so that logical y grows upwards.
    // The window extents below are the same area in the mode's units, and the origins are left
    // alone.
    SIZE vp = {xRes, -yRes};
    switch (iMode) {
    case MM_TEXT:
        s.sizeWndExt = {1, 1};
        vp = {1, 1};
        break;
    // MM_ISOTROPIC starts out with the extents of MM_LOMETRIC, units of 0.1 mm: a width of 50800
    // becomes 5080 units.
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
        s.sizeWndExt = {hm.cx / 10, hm.cy / 10};
        break;
    case MM_HIMETRIC: s.sizeWndExt = hm; break;
    // Hundredths of an inch: 50800 * 10 / 254 = 2000, which is 20 inches. Multiplying before
    // dividing keeps the precision.
    case MM_LOENGLISH: s.sizeWndExt = {hm.cx * 10 / 254, hm.cy * 10 / 254}; break;
    case MM_HIENGLISH: s.sizeWndExt = {hm.cx * 100 / 254, hm.cy * 100 / 254}; break;
    // 1440 units to the inch: 50800 * 144 / 254 = 28800 for the same 20 inches.
    case MM_TWIPS: s.sizeWndExt = {hm.cx * 144 / 254, hm.cy * 144 / 254}; break;
    // Both extents carry over from the previous mode, so the scale does not jump until the caller
    // sets new ones.
    case MM_ANISOTROPIC: vp = s.sizeVpExt; break;
    }
    s.sizeVpExt = vp;
    s.nMapMode = iMode;
    return nOld;
}

int WINAPI GetMapMode(HDC hdc) { return GetMode(hdc, &DCState::nMapMode); }

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptWndOrg, x, y, lppt); }
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppt) { return GetPointAttr(hdc, &DCState::ptWndOrg, lppt); }
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptVpOrg, x, y, lppt); }
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppt) { return GetPointAttr(hdc, &DCState::ptVpOrg, lppt); }
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptWndOrg, x, y, lppt, true); }
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetPointAttr(hdc, &DCState::ptVpOrg, x, y, lppt, true); }

static BOOL SetExtent(HDC hdc, SIZE DCState::*pField, int x, int y, LPSIZE lpsz)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return FALSE;
    SIZE& sz = pdc->st.*pField;
    // The old extent is reported even when the mode keeps it fixed or a zero extent is refused
    // below.
    if (lpsz)
        *lpsz = sz;
    if (pdc->st.nMapMode != MM_ISOTROPIC && pdc->st.nMapMode != MM_ANISOTROPIC)
        return TRUE;   // fixed modes keep their extents
    if (x == 0 || y == 0)
        return FALSE;
    sz = {x, y};
    // Always adjusts the viewport extent, even when the window extent was the one set, so what is
    // read back afterwards can differ from what was passed.
    if (pdc->st.nMapMode == MM_ISOTROPIC)
        FixIsotropic(*pdc);
    return TRUE;
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return SetExtent(hdc, &DCState::sizeWndExt, x, y, lpsz); }
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz) { return SetExtent(hdc, &DCState::sizeVpExt, x, y, lpsz); }

static BOOL GetExtent(HDC hdc, SIZE DCState::*pField, LPSIZE lpsz)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lpsz)
        return FALSE;
    *lpsz = pdc->st.*pField;
    return TRUE;
}

// Multiplies an extent by xn/xd and yn/yd; a zero divisor fails.
static BOOL ScaleExtent(HDC hdc, SIZE DCState::*pField, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    DC* pdc = LookupDC(hdc);
    // A zero divisor fails before anything is written to lpsz.
    if (!pdc || !xd || !yd)
        return FALSE;
    SIZE sz = pdc->st.*pField;
    // The division truncates: 5 * 1 / 2 gives 2. An extent of 1 halved becomes 0, which SetExtent
    // refuses in the two adjustable modes. In the fixed modes the call succeeds and changes
    // nothing.
    return SetExtent(hdc, pField, sz.cx * xn / xd, sz.cy * yn / yd, lpsz);
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize) { return GetExtent(hdc, &DCState::sizeWndExt, lpsize); }
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize) { return GetExtent(hdc, &DCState::sizeVpExt, lpsize); }

BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(hdc, &DCState::sizeWndExt, xn, xd, yn, yd, lpsz);
}

BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(hdc, &DCState::sizeVpExt, xn, xd, yn, yd, lpsz);
}

// Maps points in place between logical and device coordinates.
static BOOL MapPoints(HDC hdc, LPPOINT lppt, int c, POINT (DC::*pConvert)(LONG, LONG) const)
{
    DC* pdc = LookupDC(hdc);
    // A count of zero or less succeeds and does nothing, and the pointer may then be null.
    if (!pdc || (c > 0 && !lppt))
        return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = (pdc->*pConvert)(lppt[i].x, lppt[i].y);
    return TRUE;
}

// Results are relative to the DC, as ToDevice gives them, not positions on the surface.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c) { return MapPoints(hdc, lppt, c, &DC::ToDevice); }

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c) { return MapPoints(hdc, lppt, c, &DC::ToLogical); }

// ---- clipping ---------------------------------------------------------------------------------------

// What "no clip region" stands for when a clip region is made from it: the DC's whole surface in
// its device coordinates. Not what a window DC's visible region shows now: that changes as windows
// move over it, and a clip region stays as it was made.
static Region DeviceArea(DC& dc)
{
    Surface* s = dc.Target();
    // The surface's corner lies at minus the origin: with origin (100, 50) a surface of 800 by 600
    // is -100,-50,700,550. With no surface the area is empty.
    return s ? RegionFromRect(-dc.ptOrigin.x, -dc.ptOrigin.y, s->cx - dc.ptOrigin.x, s->cy - dc.ptOrigin.y) : Region();
}

// Reports the effective clip, cut by the surface and the visible region, and not st.clip alone.
// Call ClipChanged first, or the answer is the old one.
static int ClipResult(DC& dc) { return dc.Clip().Complexity(); }

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return ERROR;
    // No region can only mean removing the clip, so it is accepted with RGN_COPY alone.
    if (!hrgn) {
        if (mode != RGN_COPY)
            return ERROR;
        pdc->st.clip.reset();
        pdc->ClipChanged();
        return ClipResult(*pdc);
    }
    // The region is in device units and is not scaled by the mapping mode. It is copied, so the
    // caller may change or delete it afterwards, and a refused call leaves the old clip in place.
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    if (!p || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    if (mode == RGN_COPY)
        pdc->st.clip = p->rgn;
    else
        pdc->st.clip = CombineRegions(pdc->st.clip ? *pdc->st.clip : DeviceArea(*pdc), p->rgn, mode);
    pdc->ClipChanged();
    return ClipResult(*pdc);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

static RECT DeviceRectOf(DC& dc, int l, int t, int r, int b)
{
    POINT a = dc.ToDevice(l, t), c = dc.ToDevice(r, b);
    // A mapping mode that flips an axis swaps the corners, so they are put in order before any
    // region work.
    return NormalizeRect(a.x, a.y, c.x, c.y);
}

// Combines the clip region with a rectangle given in logical units.
static int CombineClipRect(HDC hdc, int left, int top, int right, int bottom, int mode)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return ERROR;
    RECT rc = DeviceRectOf(*pdc, left, top, right, bottom);
    // Declared outside the expression so that base can refer to it for the rest of the function
    // when the DC has no clip region; an existing one is used without a copy.
    Region area;
    const Region& base = pdc->st.clip ? *pdc->st.clip : (area = DeviceArea(*pdc));
    if (mode == RGN_AND && base.aRects.size() <= 1) {
        // A rectangle on a rectangle (a DC clipped to a row): their intersection.
        RECT rcNew = base.Empty() ? RECT{0, 0, 0, 0} : IntersectRects(base.aRects[0], rc);
        if (!pdc->st.clip)
            pdc->st.clip.emplace();
        // This can overwrite the very region base refers to, so the intersection had to be worked
        // out before it.
        pdc->st.clip->SetRect(rcNew);
        pdc->ClipChanged();
        return ClipResult(*pdc);
    }
    Region r;
    r.SetRect(rc);
    pdc->st.clip = CombineRegions(base, r, mode);
    pdc->ClipChanged();
    return ClipResult(*pdc);
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return CombineClipRect(hdc, left, top, right, bottom, RGN_AND);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return CombineClipRect(hdc, left, top, right, bottom, RGN_DIFF);
}

int WINAPI OffsetClipRgn(HDC hdc, int x, int y)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return ERROR;
    if (pdc->st.clip) {
        // The distance is logical and the region is in device units, so only the scale is applied:
        // 10 with a scale of 0.5 moves it by 5 pixels. With no clip region nothing moves.
        pdc->st.clip->Offset(int(std::lround(x * pdc->ScaleX())), int(std::lround(y * pdc->ScaleY())));
        pdc->ClipChanged();
    }
    return ClipResult(*pdc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lprect)
        return ERROR;
    const Region& clip = pdc->Clip();
    // Answered separately because converting an empty rectangle through the origins could give a
    // box that is not all zeros.
    if (clip.Empty()) {
        *lprect = {0, 0, 0, 0};
        return NULLREGION;
    }
    RECT rc = clip.rcBound;
    // From surface to DC coordinates first, then to logical units. A flipped y axis turns the
    // corners over, hence the normalising below.
    POINT a = pdc->ToLogical(rc.left - pdc->ptOrigin.x, rc.top - pdc->ptOrigin.y);
    POINT b = pdc->ToLogical(rc.right - pdc->ptOrigin.x, rc.bottom - pdc->ptOrigin.y);
    *lprect = NormalizeRect(a.x, a.y, b.x, b.y);
    return clip.Complexity();
}

// Copies only the clip region the application set, in device units; the visible region and the
// surface bounds are not in it. The target region must already exist. The answers are 1 for
// copied, 0 for none set and -1 for failure.
int WINAPI GetClipRgn(HDC hdc, HRGN hrgn)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return -1;
    if (!pdc->st.clip)
        return 0;   // no clip region: the region is left alone, even a missing one
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    if (!p)
        return -1;
    p->rgn = *pdc->st.clip;
    return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc)
        return -1;
    POINT pt = pdc->ToDevice(x, y);
    // ToDevice leaves the origin out while the clip is in surface coordinates, so it is added
    // here.
    return pdc->Clip().Contains(pt.x + pdc->ptOrigin.x, pt.y + pdc->ptOrigin.y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lprect)
        return FALSE;
    // The corners are ordered before the move to the surface, so a rectangle given upside down or
    // mapped through a flipped axis is still tested properly.
    RECT rc = ToSurface(*pdc, DeviceRectOf(*pdc, lprect->left, lprect->top, lprect->right, lprect->bottom));
    return pdc->Clip().Intersects(rc);
}
