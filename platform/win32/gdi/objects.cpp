// The GDI handle table, stock objects, pens, brushes, palettes and the generic object calls.
#include "../kernel/caller.h"
#include "gdi_core.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace gdi {
namespace {

// Windows allows at most 65535 GDI handles per session; a fixed table keeps look-ups lock-free.
constexpr uint32_t kSlots = 65536;
// All zero at first (generation 0 is taken as 1): a block this large comes from calloc as fresh
// zero pages, so the table costs nothing until slots are used. From the heap, not a mapping of
// its own, so a leak checker still sees the objects it holds.
struct Slot {
    Object* p;
    uint16_t wGeneration;
};
Slot* Slots()
{
    static Slot* p = static_cast<Slot*>(calloc(kSlots, sizeof(Slot)));
    return p;
}
std::mutex& TableLock()
{
    static std::mutex* p = new std::mutex();
    return *p;
}
uint32_t g_nNextFree = 1;

uintptr_t HandleValue(uint32_t nSlot, uint16_t wGen) { return (uintptr_t(wGen) << 16) | nSlot; }

FontHooks g_fontHooks;

} // namespace

HGDIOBJ Register(std::unique_ptr<Object> pObject)
{
    std::lock_guard<std::mutex> lock(TableLock());
    Slot* slots = Slots();
    for (uint32_t n = 0; n < kSlots - 1; ++n) {
        uint32_t i = (g_nNextFree + n) % kSlots;
        if (i == 0 || slots[i].p)
            continue;
        g_nNextFree = i + 1;
        if (slots[i].wGeneration == 0)
            slots[i].wGeneration = 1;
        Object* p = pObject.release();
        p->m_hHandle = reinterpret_cast<HGDIOBJ>(HandleValue(i, slots[i].wGeneration));
        slots[i].p = p;
        return p->m_hHandle;
    }
    return nullptr;
}

Object* Lookup(HGDIOBJ h, DWORD dwKind)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    uint32_t i = v & 0xFFFF;
    if (i == 0 || (v >> 32) != 0) {
        if (h)
            SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const Slot& slot = Slots()[i];
    if (!slot.p || slot.wGeneration != uint16_t(v >> 16) || (dwKind && slot.p->Kind() != dwKind)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return slot.p;
}

bool Destroy(HGDIOBJ h)
{
    Object* p = Lookup(h);
    if (!p)
        return false;
    if (p->IsStock())
        return true;
    if (p->SelectCount() > 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(TableLock());
        Slot& slot = Slots()[reinterpret_cast<uintptr_t>(h) & 0xFFFF];
        slot.p = nullptr;
        if (++slot.wGeneration == 0)
            slot.wGeneration = 1;
    }
    delete p;
    return true;
}

void MarkStock(HGDIOBJ h)
{
    if (Object* p = Lookup(h))
        p->m_bStock = true;
}

void AddSelection(Object* p, int nDelta)
{
    if (p)
        p->m_nSelected += nDelta;
}

void SetFontHooks(const FontHooks& hooks) { g_fontHooks = hooks; }

// ---- object descriptions --------------------------------------------------------------------

static int CopyOut(const void* pSrc, int cbSrc, int cb, void* pv)
{
    if (!pv)
        return cbSrc;
    if (cb <= 0)
        return 0;
    int n = cb < cbSrc ? cb : cbSrc;
    memcpy(pv, pSrc, n);
    return n;
}

// A pen is described whole or not at all: a buffer shorter than its structure fails, as on
// Windows (brushes and palettes give what fits).
static int CopyWhole(const void* pSrc, int cbSrc, int cb, void* pv)
{
    return pv && cb < cbSrc ? 0 : CopyOut(pSrc, cbSrc, cb, pv);
}

int PenObject::GetObjectData(int cb, void* pv) const
{
    if (Kind() == OBJ_PEN) {
        // The null pen, asked with a buffer of exactly one EXTLOGPEN, answers in that form (no
        // width, no colour, no style entries); any other size gets the LOGPEN, as on Windows.
        if (pv && (uStyle & PS_STYLE_MASK) == PS_NULL && cb == int(sizeof(EXTLOGPEN))) {
            EXTLOGPEN elp = {};
            elp.elpPenStyle = PS_NULL;
            elp.elpBrushStyle = BS_SOLID;
            return CopyWhole(&elp, sizeof(elp), cb, pv);
        }
        LOGPEN lp = {uStyle, {nWidth, 0}, cr};
        return CopyWhole(&lp, sizeof(lp), cb, pv);
    }
    size_t cbExt = offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * (aUserStyle.empty() ? 1 : aUserStyle.size());
    std::vector<BYTE> buf(cbExt, 0);
    EXTLOGPEN* p = reinterpret_cast<EXTLOGPEN*>(buf.data());
    p->elpPenStyle = uStyle;
    p->elpWidth = nWidth;
    p->elpBrushStyle = uBrushStyle;
    p->elpColor = cr;
    p->elpHatch = uHatch;
    p->elpNumEntries = DWORD(aUserStyle.size());
    for (size_t i = 0; i < aUserStyle.size(); ++i)
        p->elpStyleEntry[i] = aUserStyle[i];
    if (aUserStyle.empty())
        cbExt = offsetof(EXTLOGPEN, elpStyleEntry);
    return CopyWhole(buf.data(), int(cbExt), cb, pv);
}

int BrushObject::GetObjectData(int cb, void* pv) const
{
    LOGBRUSH lb = {uStyle, cr, uHatch};
    return CopyOut(&lb, sizeof(lb), cb, pv);
}

int PaletteObject::GetObjectData(int cb, void* pv) const
{
    WORD w = WORD(aEntries.size());
    return CopyOut(&w, sizeof(w), cb, pv);
}

// ---- stock objects ----------------------------------------------------------------------------

namespace {

const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

HPEN NewPen(DWORD dwKind, UINT uStyle, int nWidth, COLORREF cr)
{
    auto p = std::make_unique<PenObject>(dwKind);
    p->uStyle = uStyle;
    p->nWidth = nWidth;
    p->cr = cr;
    return static_cast<HPEN>(Register(std::move(p)));
}

HBRUSH NewBrush(UINT uStyle, COLORREF cr, ULONG_PTR uHatch)
{
    auto p = std::make_unique<BrushObject>();
    p->uStyle = uStyle;
    p->cr = cr;
    p->uHatch = uHatch;
    return static_cast<HBRUSH>(Register(std::move(p)));
}

struct StockTable {
    HGDIOBJ ah[DC_PEN + 1] = {};
    bool abFontAsked[DC_PEN + 1] = {};
    HBITMAP hbmDefault = nullptr;
    HBRUSH ahSys[31] = {};
};

StockTable& Stock()
{
    static StockTable* p = [] {
        auto* t = new StockTable();
        t->ah[WHITE_BRUSH] = NewBrush(BS_SOLID, RGB(255, 255, 255), 0);
        t->ah[LTGRAY_BRUSH] = NewBrush(BS_SOLID, RGB(192, 192, 192), 0);
        t->ah[GRAY_BRUSH] = NewBrush(BS_SOLID, RGB(128, 128, 128), 0);
        t->ah[DKGRAY_BRUSH] = NewBrush(BS_SOLID, RGB(64, 64, 64), 0);
        t->ah[BLACK_BRUSH] = NewBrush(BS_SOLID, RGB(0, 0, 0), 0);
        t->ah[NULL_BRUSH] = NewBrush(BS_NULL, 0, 0);
        t->ah[WHITE_PEN] = NewPen(OBJ_PEN, PS_SOLID, 0, RGB(255, 255, 255));
        t->ah[BLACK_PEN] = NewPen(OBJ_PEN, PS_SOLID, 0, RGB(0, 0, 0));
        t->ah[NULL_PEN] = NewPen(OBJ_PEN, PS_NULL, 1, 0);
        auto pPal = std::make_unique<PaletteObject>();
        pPal->aEntries.assign(kDefaultPalette, kDefaultPalette + 20);
        t->ah[DEFAULT_PALETTE] = Register(std::move(pPal));
        t->ah[DC_BRUSH] = NewBrush(BS_SOLID, RGB(255, 255, 255), 0);
        LookupAs<BrushObject>(t->ah[DC_BRUSH], OBJ_BRUSH)->bDcBrush = true;
        t->ah[DC_PEN] = NewPen(OBJ_PEN, PS_SOLID, 0, RGB(0, 0, 0));
        LookupAs<PenObject>(t->ah[DC_PEN], OBJ_PEN)->bDcPen = true;
        for (HGDIOBJ h : t->ah)
            MarkStock(h);
        NewBitmap(Format::Index1, 1, 1, true, &t->hbmDefault);
        MarkStock(t->hbmDefault);
        return t;
    }();
    return *p;
}

} // namespace

HBITMAP DefaultBitmap() { return Stock().hbmDefault; }
HPALETTE DefaultPalette() { return static_cast<HPALETTE>(Stock().ah[DEFAULT_PALETTE]); }

// Classic colours, so pictures do not depend on a theme.
COLORREF SysColor(int nIndex)
{
    static const COLORREF kColors[31] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(16, 132, 208),  RGB(181, 181, 181), RGB(0, 0, 128),
        RGB(192, 192, 192),
    };
    return (nIndex >= 0 && nIndex < 31) ? kColors[nIndex] : 0;
}

} // namespace gdi

using namespace gdi;

HGDIOBJ WINAPI GetStockObject(int i)
{
    StockTable& t = Stock();
    if (i < 0 || i > DC_PEN)
        return nullptr;
    bool bFont = (i >= OEM_FIXED_FONT && i <= DEVICE_DEFAULT_FONT) || i == SYSTEM_FIXED_FONT || i == DEFAULT_GUI_FONT;
    if (bFont && !t.ah[i] && !t.abFontAsked[i] && g_fontHooks.pfnCreateStockFont) {
        t.abFontAsked[i] = true;
        t.ah[i] = g_fontHooks.pfnCreateStockFont(i);
        MarkStock(t.ah[i]);
    }
    return t.ah[i];
}

DWORD WINAPI GetSysColor(int nIndex) { return SysColor(nIndex); }

HBRUSH WINAPI GetSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex >= 31)
        return nullptr;
    StockTable& t = Stock();
    if (!t.ahSys[nIndex]) {
        t.ahSys[nIndex] = NewBrush(BS_SOLID, SysColor(nIndex), 0);
        MarkStock(t.ahSys[nIndex]);
    }
    return t.ahSys[nIndex];
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    Object* p = Lookup(ho);
    if (!p || p->Kind() == OBJ_DC || p->Kind() == OBJ_MEMDC)
        return FALSE;
    return Destroy(ho) ? TRUE : FALSE;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    Object* p = Lookup(h);
    if (!p)
        return 0;
    if (!pv)
        return p->GetObjectData(c, nullptr);
    // Described here first, then copied where the caller's buffer can take it: a buffer the
    // program cannot write is refused, as Windows refuses it, rather than written.
    alignas(8) BYTE ab[256];
    static_assert(sizeof(DIBSECTION) <= sizeof(ab) && sizeof(LOGFONTA) <= sizeof(ab) &&
                      offsetof(EXTLOGPEN, elpStyleEntry) + 16 * sizeof(DWORD) <= sizeof(ab),
                  "room for every object's description");
    int n = p->GetObjectData(std::min(c, int(sizeof(ab))), ab);
    if (n > 0 && !zelk::CallerCanWrite(pv, size_t(n))) {
        SetLastError(ERROR_NOACCESS);
        return 0;
    }
    if (n > 0)
        memcpy(pv, ab, size_t(n));
    return n;
}

DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    Object* p = Lookup(h);
    return p ? p->Kind() : 0;
}

BOOL WINAPI UnrealizeObject(HGDIOBJ h) { return Lookup(h) ? TRUE : FALSE; }

// ---- pens ---------------------------------------------------------------------------------------

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color)
{
    if (iStyle < 0 || iStyle > PS_INSIDEFRAME)
        iStyle = PS_SOLID;   // as Windows: an unknown style draws solid
    if (iStyle == PS_NULL)
        return static_cast<HPEN>(GetStockObject(NULL_PEN));
    // A negative width counts as its size; styled pens wider than one pixel keep their style
    // (GetObject reports it) and are drawn solid.
    cWidth = cWidth == INT_MIN ? INT_MAX : std::abs(cWidth);
    return NewPen(OBJ_PEN, UINT(iStyle), cWidth, color & 0x03FFFFFF);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen)
        return nullptr;
    return CreatePen(int(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle)
{
    DWORD dwType = iPenStyle & PS_TYPE_MASK;
    DWORD dwStyle = iPenStyle & PS_STYLE_MASK;
    // As Windows: a negative count fails without a reason; every other refusal is an invalid
    // parameter.
    if (int(cStyle) < 0)
        return nullptr;
    auto fail = [] {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HPEN(nullptr);
    };
    if (!plbrush || dwStyle > PS_ALTERNATE || (dwType != PS_COSMETIC && dwType != PS_GEOMETRIC))
        return fail();
    if (dwStyle == PS_USERSTYLE) {
        if (cStyle == 0 || cStyle > 16 || !pstyle)
            return fail();
        bool bAnyDash = false;
        for (DWORD i = 0; i < cStyle; ++i) {
            if (int(pstyle[i]) < 0)
                return fail();
            bAnyDash = bAnyDash || pstyle[i] != 0;
        }
        if (!bAnyDash)
            return fail();
    } else if (cStyle != 0) {
        return fail();
    }
    // A cosmetic pen is drawn with a solid colour only; a geometric one takes the brushes
    // CreateBrushIndirect takes but the 8x8 and monochrome patterns and palette indexes.
    const UINT uBrush = plbrush->lbStyle;
    if (dwType == PS_COSMETIC ? uBrush != BS_SOLID
                              : uBrush != BS_SOLID && uBrush != BS_NULL && uBrush != BS_HATCHED &&
                                    uBrush != BS_PATTERN && uBrush != BS_DIBPATTERN && uBrush != BS_DIBPATTERNPT)
        return fail();
    if (dwStyle == PS_NULL || uBrush == BS_NULL)
        return static_cast<HPEN>(GetStockObject(NULL_PEN));   // whatever the width, as CreatePen
    if (dwType == PS_COSMETIC ? (cWidth != 1 || dwStyle == PS_INSIDEFRAME) : dwStyle == PS_ALTERNATE)
        return fail();
    auto p = std::make_unique<PenObject>(OBJ_EXTPEN);
    p->uStyle = iPenStyle;
    // A geometric width given negative counts as its size, as CreatePen's.
    p->nWidth = int(cWidth) == INT_MIN ? INT_MAX : std::abs(int(cWidth));
    // The brush is reported as given (a packed DIB's either way as BS_DIBPATTERNPT, its handle or
    // address kept); a pattern has no colour of its own. The pen draws in the colour.
    p->uBrushStyle = uBrush == BS_DIBPATTERN ? BS_DIBPATTERNPT : uBrush;
    p->uHatch = plbrush->lbHatch;
    p->cr = uBrush == BS_SOLID || uBrush == BS_HATCHED ? plbrush->lbColor : 0;
    if (dwStyle == PS_USERSTYLE)
        p->aUserStyle.assign(pstyle, pstyle + cStyle);
    return static_cast<HPEN>(Register(std::move(p)));
}

// ---- brushes ------------------------------------------------------------------------------------

HBRUSH WINAPI CreateSolidBrush(COLORREF color) { return NewBrush(BS_SOLID, color & 0x03FFFFFF, 0); }

HBRUSH WINAPI CreateHatchBrush(int iHatch, COLORREF color)
{
    // Windows takes the hatch indexes after HS_DIAGCROSS up to 11 and makes solid brushes.
    const int kLastSolidHatch = 11;
    if (iHatch < HS_HORIZONTAL || iHatch > kLastSolidHatch)
        return nullptr;
    if (iHatch > HS_DIAGCROSS)
        return CreateSolidBrush(color);
    return NewBrush(BS_HATCHED, color & 0x03FFFFFF, ULONG_PTR(iHatch));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP hbm)
{
    auto* pbm = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (!pbm)
        return nullptr;
    auto p = std::make_unique<BrushObject>();
    p->uStyle = BS_PATTERN;
    p->uHatch = ULONG_PTR(hbm);
    // The brush keeps its own copy: the bitmap may be deleted or changed afterwards.
    auto pPat = std::make_shared<Surface>();
    const Surface& s = pbm->surf;
    if (!InitSurface(*pPat, s.fmt, s.cx, s.cy, false))
        return nullptr;
    pPat->aColors = s.aColors;
    pPat->bMonoDdb = s.bMonoDdb || s.fmt == Format::Index1;
    for (int y = 0; y < s.cy; ++y)
        memcpy(pPat->Row(y), s.Row(y), size_t(pPat->nStride < s.nStride ? pPat->nStride : s.nStride));
    p->pPattern = pPat;
    return static_cast<HBRUSH>(Register(std::move(p)));
}

HBRUSH WINAPI CreateDIBPatternBrushPt(const void* lpPackedDIB, UINT iUsage)
{
    const auto* pbmi = static_cast<const BITMAPINFO*>(lpPackedDIB);
    if (!pbmi || pbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || iUsage > DIB_PAL_COLORS + 1)
        return nullptr;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    if (iUsage > DIB_PAL_COLORS)
        iUsage = DIB_PAL_COLORS;
    const PackedDibSizes dib = PackedDibLayout(h, iUsage);
    const BYTE* pBits = reinterpret_cast<const BYTE*>(pbmi) + dib.cbHeader;
    void* pv = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, pbmi, iUsage, &pv, nullptr, 0);
    if (!hbm)
        return nullptr;
    memcpy(pv, pBits, dib.cbBits);
    HBRUSH hbr = CreatePatternBrush(hbm);
    if (auto* p = LookupAs<BrushObject>(hbr, OBJ_BRUSH)) {
        p->uStyle = BS_DIBPATTERN;   // what GetObject reports for both kinds
        p->pPattern->bMonoDdb = false;   // a DIB's own colour table holds for its pixels
        p->uHatch = ULONG_PTR(lpPackedDIB);
        if (iUsage == DIB_PAL_COLORS && h.biCompression != BI_BITFIELDS) {
            const WORD* pIndexes = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(pbmi) + h.biSize);
            p->aPalIndexes.assign(pIndexes, pIndexes + dib.nColors);
        }
    }
    DeleteObject(hbm);
    return hbr;
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush)
        return nullptr;
    switch (plbrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(plbrush->lbHatch), plbrush->lbColor);
    case BS_DIBPATTERN: {
        // lbHatch is a global memory handle holding the packed DIB; the brush reports its address.
        HGLOBAL hMem = reinterpret_cast<HGLOBAL>(plbrush->lbHatch);
        const void* pv = GlobalLock(hMem);
        HBRUSH hbr = pv ? CreateDIBPatternBrushPt(pv, plbrush->lbColor) : nullptr;
        if (pv)
            GlobalUnlock(hMem);
        return hbr;
    }
    default: return nullptr;
    }
}

// ---- palettes -----------------------------------------------------------------------------------

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal)
{
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0)
        return nullptr;
    auto p = std::make_unique<PaletteObject>();
    p->aEntries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(Register(std::move(p)));
}

HPALETTE WINAPI CreateHalftonePalette(HDC hdc)
{
    // On a true-colour display: 256 entries, a cube of eight reds, eight greens and four blues
    // whose first and last ten entries give way to the static colours.
    std::vector<BYTE> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* plp = reinterpret_cast<LOGPALETTE*>(buf.data());
    plp->palVersion = 0x300;
    plp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        if (i < 10 || i >= 246)
            plp->palPalEntry[i] = kDefaultPalette[i < 10 ? i : i - 236];
        else
            plp->palPalEntry[i] = {BYTE((i % 8) * 0x20), BYTE((i / 8 % 8) * 0x20), BYTE((i / 64) * 0x40), 0};
    }
    return CreatePalette(plp);
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color)
{
    auto* p = LookupAs<PaletteObject>(h, OBJ_PAL);
    if (!p)
        return CLR_INVALID;
    UINT uBest = 0;
    int nBest = 0x7FFFFFFF;
    for (size_t i = 0; i < p->aEntries.size(); ++i) {
        const PALETTEENTRY& e = p->aEntries[i];
        int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
        int d = dr * dr + dg * dg + db * db;
        if (d < nBest) {
            nBest = d;
            uBest = UINT(i);
        }
    }
    return uBest;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    auto* p = LookupAs<PaletteObject>(hpal, OBJ_PAL);
    if (!p)
        return 0;
    UINT n = UINT(p->aEntries.size());
    if (!pPalEntries)
        return n;
    if (iStart >= n)
        return 0;
    if (cEntries > n - iStart)
        cEntries = n - iStart;
    memcpy(pPalEntries, &p->aEntries[iStart], cEntries * sizeof(PALETTEENTRY));
    return cEntries;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries)
{
    auto* p = LookupAs<PaletteObject>(hpal, OBJ_PAL);
    if (!p || !pPalEntries || p->IsStock())
        return 0;
    UINT n = UINT(p->aEntries.size());
    if (iStart >= n)
        return 0;
    if (cEntries > n - iStart)
        cEntries = n - iStart;
    memcpy(&p->aEntries[iStart], pPalEntries, cEntries * sizeof(PALETTEENTRY));
    return cEntries;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    // A true-colour display has no system palette and Windows returns 0, yet fills the entries
    // as a palette display's would be: the first ten static colours, 236 black, the last ten.
    // The DC is not looked at: a metafile's or a stale handle gets the same.
    if (!pPalEntries)
        return 0;
    for (UINT i = 0; i < cEntries && iStart + i < 256; ++i) {
        UINT k = iStart + i;
        pPalEntries[i] = k < 10 ? kDefaultPalette[k] : k >= 246 ? kDefaultPalette[k - 236] : PALETTEENTRY{0, 0, 0, 0};
    }
    return 0;
}
