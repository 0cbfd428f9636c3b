// CGdiObject and the GDI object classes: thin wrappers over the handles.
#include <afxwin.h>

#include <memory>
#include <unordered_map>

namespace {
// Attached objects, and temporaries made for handles nobody attached.
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent()
{
    // The map is made on first use and never freed, so a CGdiObject with static storage can still
    // look itself up here when its destructor runs at program exit. The map does not own the
    // objects it points to.
    static auto* p = new std::unordered_map<HGDIOBJ, CGdiObject*>();
    return *p;
}
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temporary()
{
    // This map owns its wrappers. Erasing an entry or replacing its pointer runs ~CGdiObject,
    // which deletes whatever handle the wrapper still holds, so m_hObject has to be set to NULL
    // first.
    static auto* p = new std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>();
    return *p;
}
} // namespace

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    // Reading through a volatile pointer keeps the test in the program. The compiler may assume
    // that this is never null and would otherwise drop it.
    const void* volatile p = this;   // callers rely on a NULL object giving NULL
    return p ? m_hObject : NULL;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    // Any class passes the test here, so a wrapper already known for the handle is returned as it
    // is, and a plain CGdiObject is made only when there is none.
    return FromHandleImpl(
        hObject, [](CGdiObject*) { return true; }, []() { return new CGdiObject(); });
}

// The wrapper is made of the class asked for, so a CPen* really points to a CPen.
CGdiObject* CGdiObject::FromHandleImpl(HGDIOBJ hObject, bool (*pfnIsType)(CGdiObject*), CGdiObject* (*pfnMake)())
{
    if (!hObject)
        return NULL;
    // An attached object comes first, but only if it is of the class asked for. If it is not, the
    // handle gets a temporary beside it.
    auto it = Permanent().find(hObject);
    if (it != Permanent().end() && pfnIsType(it->second))
        return it->second;
    // For a new handle operator[] adds an empty entry, which the block below fills.
    std::unique_ptr<CGdiObject>& p = Temporary()[hObject];
    if (!p || !pfnIsType(p.get())) {
        // If FromHandle wrapped h as a plain CGdiObject and h is now wanted as a CPen, the old
        // wrapper is destroyed by the reset below. Without its handle cleared, its destructor
        // would delete the GDI object about to be wrapped again. Pointers to the old wrapper end
        // with it.
        if (p)
            p->m_hObject = NULL;
        p.reset(pfnMake());
        p->m_hObject = hObject;
    }
    return p.get();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A NULL handle is refused before anything changes. The Create methods rely on this: GDI
    // returns NULL on failure and Attach turns that into their FALSE.
    if (!hObject)
        return FALSE;
    m_hObject = hObject;
    Permanent()[hObject] = this;
    return TRUE;
}

// The caller takes over the handle and has to delete it; this object's destructor then finds NULL
// and does nothing.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = Permanent().find(h);
        // Only this object's own entry goes. If a and then b attached the same handle, the map
        // names b, and detaching a must leave that entry in place.
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hObject = NULL;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    // An empty object stops here, which lets the destructor run after Detach or an earlier
    // DeleteObject, and ends the nested call made when a temporary is erased below.
    if (!m_hObject)
        return FALSE;
    // The handle is kept in a local because this object may itself be the temporary that the erase
    // below destroys. No member may be used after that.
    HGDIOBJ h = Detach();
    auto it = Temporary().find(h);
    if (it != Temporary().end())
        it->second->m_hObject = NULL;   // the temporary must not delete it again
    Temporary().erase(h);
    return ::DeleteObject(h);
}

// GDI ignores DeleteObject for a stock object, so the destructor needs no special case for it.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
BOOL CGdiObject::UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return UINT(::GetObjectType(m_hObject)); }

// ---- pens and brushes ----------------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
// A constructor cannot return the BOOL of CreatePen. Code that must see a failure at once calls
// CreatePen itself.
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    return Attach(::ExtCreatePen(DWORD(nPenStyle), DWORD(nWidth), pLogBrush, DWORD(nStyleCount), lpStyle));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // A null pBitmap is passed on as a null handle rather than dereferenced.
    return Attach(::CreatePatternBrush(pBitmap ? HBITMAP(*pBitmap) : NULL));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
{
    return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
}
// The brush belongs to the system, although it is attached like one created here.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

// ---- bitmaps, palettes, regions --------------------------------------------------------------------

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // The bitmap takes its colour format from what the device context holds. A new memory context
    // holds a monochrome bitmap, so passing one gives a monochrome result.
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName)); }
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
// A NULL instance selects the system's own bitmaps instead of the program's resources.
BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(NULL, MAKEINTRESOURCE(nIDBitmap))); }
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) { return DWORD(::SetBitmapBits(*this, dwCount, lpBits)); }
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const { return DWORD(::GetBitmapBits(*this, LONG(dwCount), lpBits)); }

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
BOOL CPalette::CreateHalftonePalette(CDC* pDC) { return Attach(::CreateHalftonePalette(pDC->GetSafeHdc())); }
int CPalette::GetEntryCount()
{
    // For a palette, GetObject writes the number of entries as a WORD. Starting from 0 makes a
    // failed call count as an empty palette.
    WORD n = 0;
    GetObject(sizeof(n), &n);
    return n;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
{
    return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    return ::SetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const { return ::GetNearestPaletteIndex(*this, crColor); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) { return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode)); }
BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode)
{
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
{
    // nCount is the size of pRgnData in bytes, not a number of rectangles.
    return Attach(::ExtCreateRegion(lpXForm, DWORD(nCount), pRgnData));
}
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT lpRect) { ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode)
{
    // GDI writes the result into a region that already exists, so this object must have been
    // created before the call, if only as an empty rectangle. CopyRgn needs the same.
    return ::CombineRgn(*this, pRgn1 ? HRGN(*pRgn1) : NULL, pRgn2 ? HRGN(*pRgn2) : NULL, nCombineMode);
}
int CRgn::CopyRgn(CRgn* pRgnSrc) { return ::CombineRgn(*this, pRgnSrc ? HRGN(*pRgnSrc) : NULL, NULL, RGN_COPY); }
BOOL CRgn::EqualRgn(CRgn* pRgn) const { return ::EqualRgn(*this, pRgn ? HRGN(*pRgn) : NULL); }
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
int CRgn::OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(*this, lpRect); }
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const
{
    // The size goes before the buffer in the GDI call. With a null buffer it returns the bytes
    // needed, so a caller can ask first and allocate then.
    return int(::GetRegionData(*this, DWORD(nCount), lpRgnData));
}
