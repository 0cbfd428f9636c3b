// CDC: a device context wrapper; every member is the Win32 call on m_hDC.
#include <afxwin.h>

#include <memory>
#include <unordered_map>

namespace {
// Maps each attached handle to the CDC that holds it, without owning the CDC. The map is never
// freed, so it is still there when CDC objects with static lifetime are destroyed at exit.
std::unordered_map<HDC, CDC*>& PermanentDCs()
{
    static auto* p = new std::unordered_map<HDC, CDC*>();
    return *p;
}
// Wrappers made by FromHandle for handles that no CDC is attached to. This map owns them, and
// DeleteDC takes out the one for the handle it deletes.
std::unordered_map<HDC, std::unique_ptr<CDC>>& TemporaryDCs()
{
    static auto* p = new std::unordered_map<HDC, std::unique_ptr<CDC>>();
    return *p;
}
} // namespace

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

CDC::~CDC()
{
    // A DC still held is deleted with the object. Code that wants to keep the handle has to call
    // Detach first.
    if (m_hDC)
        DeleteDC();
}

HDC CDC::GetSafeHdc() const
{
    // A compiler may assume that this is never NULL and drop a direct test. Going through a
    // volatile copy keeps the test in place.
    const void* volatile p = this;   // callers rely on a NULL DC giving NULL
    return p ? m_hDC : NULL;
}

// An attached CDC is preferred over a temporary one, so the caller gets the real object with its
// state. Repeated calls for one handle give the same wrapper, which callers must not delete.
CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return NULL;
    auto it = PermanentDCs().find(hDC);
    if (it != PermanentDCs().end())
        return it->second;
    // The lookup inserts an empty entry for a new handle, filled just below.
    std::unique_ptr<CDC>& p = TemporaryDCs()[hDC];
    if (!p) {
        p.reset(new CDC());
        // Set directly and not through Attach, which would enter the wrapper among the permanent
        // ones.
        p->m_hDC = p->m_hAttribDC = hDC;
    }
    return p.get();
}

BOOL CDC::Attach(HDC hDC)
{
    // Lets the creating functions pass on their result unchecked: a NULL from a failed call
    // becomes FALSE.
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    PermanentDCs()[hDC] = this;
    return TRUE;
}

// Gives the handle to the caller, who now has to release it. Both handles are cleared, so the
// destructor leaves the DC alone.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        auto it = PermanentDCs().find(h);
        // The entry may belong to another CDC when this one is a temporary wrapper, so it is
        // removed only if it names this object.
        if (it != PermanentDCs().end() && it->second == this)
            PermanentDCs().erase(it);
    }
    m_hDC = m_hAttribDC = NULL;
    return h;
}

// Without a source the memory DC matches the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : NULL)); }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODE*>(lpInitData)));
}

int CDC::StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    DOCINFO di = {};
    // StartDoc needs the structure's size. The zeroed rest means no output file, so the job goes
    // to the device of the DC.
    di.cbSize = sizeof di;
    di.lpszDocName = lpszDocName;
    return ::StartDoc(m_hDC, &di);
}

int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
int CDC::SetAbortProc(BOOL (CALLBACK* lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, lpfn); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Taken out of the object first, so that neither the destructor nor a second call deletes it
    // again.
    HDC h = Detach();
    auto it = TemporaryDCs().find(h);
    if (it != TemporaryDCs().end()) {
        // Cleared before the wrapper is erased, because its destructor would otherwise delete the
        // same DC. The wrapper can be this very object; from the erase on, only the local h is
        // used.
        it->second->m_hDC = NULL;
        TemporaryDCs().erase(it);
    }
    return ::DeleteDC(h);
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
// Questions about the device go to the attribute DC, which may differ from the output DC.
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

// ---- selection ----------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen)
{
    // The result is the pen that was selected before. The caller selects it back before its own
    // pen is deleted, since GDI objects should not be deleted while selected in a DC. The brush,
    // font and bitmap forms work the same way.
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen ? HGDIOBJ(*pPen) : NULL)));
}
CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush ? HGDIOBJ(*pBrush) : NULL)));
}
CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont ? HGDIOBJ(*pFont) : NULL)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap ? HGDIOBJ(*pBitmap) : NULL)));
}
// A region differs from the other objects: GDI copies it, so it can be deleted at once, and the
// result is the kind of region, not the previous one. NULL removes the clipping.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : NULL); }
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CBrush* PASCAL CDC::GetHalftoneBrush()
{
    // Built on the first call and shared from then on; callers must not delete it.
    static CBrush* pBrush = [] {
        WORD awPattern[8];
        // Rows alternate between 0x5555 and 0xAAAA, a checkerboard of single pixels. Each row of a
        // monochrome bitmap fills a WORD, of which the 8 pixel width uses one byte.
        for (int i = 0; i < 8; ++i)
            awPattern[i] = WORD(0x5555 << (i & 1));
        HBITMAP hbm = ::CreateBitmap(8, 8, 1, 1, awPattern);
        CBrush* p = new CBrush();
        // The brush keeps its own copy of the pattern, so the bitmap can be deleted right after.
        p->Attach(::CreatePatternBrush(hbm));
        ::DeleteObject(hbm);
        return p;
    }();
    return pBrush;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    // The selected palette's colours take effect once RealizePalette is called.
    return CPalette::FromHandle(::SelectPalette(m_hDC, pPalette ? HPALETTE(*pPalette) : NULL, bForceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- attributes ---------------------------------------------------------------------------------

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
// Values are set on the output DC and read from the attribute DC. While the two handles differ, a
// getter does not show what its setter has just changed.
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
int CDC::SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
CPoint CDC::SetBrushOrg(int x, int y)
{
    // The previous origin is returned; it reads as 0, 0 if the call fails.
    POINT pt = {0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &pt);
    return pt;
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
CPoint CDC::GetBrushOrg() const
{
    POINT pt = {0, 0};
    ::GetBrushOrgEx(m_hDC, &pt);
    return pt;
}
COLORREF CDC::GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }

// ---- mapping ------------------------------------------------------------------------------------

int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }

// Supplies the whole body of a function: the call has to fill a variable named pt, whose zeros are
// the answer when it fails. The last line has no semicolon because the place of use adds it.
#define POINT_CALL(call)    \
    POINT pt = {0, 0};      \
    call;                   \
    return pt
// The same for calls that fill a SIZE, here named sz.
#define SIZE_CALL(call)     \
    SIZE sz = {0, 0};       \
    call;                   \
    return sz

// Like the other setters of this group, it returns the value that was in force before, ready for
// restoring.
CPoint CDC::SetViewportOrg(int x, int y) { POINT_CALL(::SetViewportOrgEx(m_hDC, x, y, &pt)); }
CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) { POINT_CALL(::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &pt)); }
CPoint CDC::GetViewportOrg() const { POINT_CALL(::GetViewportOrgEx(m_hAttribDC, &pt)); }
CSize CDC::SetViewportExt(int cx, int cy) { SIZE_CALL(::SetViewportExtEx(m_hDC, cx, cy, &sz)); }
CSize CDC::SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
CSize CDC::GetViewportExt() const { SIZE_CALL(::GetViewportExtEx(m_hAttribDC, &sz)); }
CPoint CDC::SetWindowOrg(int x, int y) { POINT_CALL(::SetWindowOrgEx(m_hDC, x, y, &pt)); }
CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) { POINT_CALL(::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &pt)); }
CPoint CDC::GetWindowOrg() const { POINT_CALL(::GetWindowOrgEx(m_hAttribDC, &pt)); }
CSize CDC::SetWindowExt(int cx, int cy) { SIZE_CALL(::SetWindowExtEx(m_hDC, cx, cy, &sz)); }
CSize CDC::SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
CSize CDC::GetWindowExt() const { SIZE_CALL(::GetWindowExtEx(m_hAttribDC, &sz)); }
CPoint CDC::GetCurrentPosition() const { POINT_CALL(::GetCurrentPositionEx(m_hAttribDC, &pt)); }
CPoint CDC::MoveTo(int x, int y) { POINT_CALL(::MoveToEx(m_hDC, x, y, &pt)); }
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
#undef POINT_CALL
#undef SIZE_CALL

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
// A RECT lies in memory as two POINTs, left-top and right-bottom, so both corners are mapped in
// one call. They are not put in order: with a flipped axis, top can end up greater than bottom.
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// Sizes are lengths: both ends of a vector from the origin are mapped.
void CDC::LPtoDP(LPSIZE lpSize) const
{
    // With the viewport origin at 100, 50 and no scaling, a size of 20 by 10 maps to the points
    // 100, 50 and 120, 60; the difference is 20 by 10 again. Mapping the size as a single point
    // would add the origin. A flipped axis gives a negative length.
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}
void CDC::DPtoLP(LPSIZE lpSize) const
{
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}

// ---- clipping -----------------------------------------------------------------------------------

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : NULL); }
// A NULL region is valid only with RGN_COPY, where it removes the clipping.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : NULL, nMode); }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
// Can only make the clipping area smaller. To widen it again, restore a saved state or select a
// new region.
int CDC::IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

// ---- lines and shapes ---------------------------------------------------------------------------

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
// Starts at the current position and moves it to the last point, while Polyline neither uses nor
// moves it.
BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount) { return ::PolylineTo(m_hDC, lpPoints, DWORD(nCount)); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
// lpPolyCounts has one entry for each of the nCount polygons, and their points follow one another
// in lpPoints: counts of 3 and 4 need seven points.
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
// The right and bottom edges are outside the figure: a rectangle from 0 to 10 is drawn in pixels 0
// to 9 when a unit is a pixel.
BOOL CDC::Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
BOOL CDC::RoundRect(LPCRECT r, POINT point) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, point.x, point.y); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
// The first four numbers bound the ellipse. The last two points only give the directions from its
// centre where the arc starts and ends, so they need not lie on the curve. Pie and Chord take the
// same arguments.
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Arc(LPCRECT r, POINT a, POINT b) { return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT r, POINT a, POINT b) { return ::Pie(m_hDC, r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(LPCRECT r, POINT a, POINT b) { return ::Chord(m_hDC, r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
// Returns only success, not the colour really set, which spares GDI the work SetPixel does to
// report it.
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
// Here the colour is the border at which the filling stops. ExtFloodFill can also take it as the
// colour of the area to replace, depending on nFillType.
BOOL CDC::FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : NULL); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : NULL); }
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
// Drawn by exclusive or, so the same call a second time removes the rectangle.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }

// As MFC's opaque ExtTextOut of no text: the background colour stays set afterwards, and the
// rectangle is taken in either orientation (Draw3dRect passes negative widths).
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    // Ordered first because a negative width puts right before left: left 15 and right 14 become
    // the one column at 14.
    RECT rc = {min(lpRect->left, lpRect->right), min(lpRect->top, lpRect->bottom), max(lpRect->left, lpRect->right),
               max(lpRect->top, lpRect->bottom)};
    HBRUSH hbr = ::CreateSolidBrush(clr);
    ::FillRect(m_hDC, &rc, hbr);
    ::DeleteObject(hbr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left lines stop one pixel short, which leaves the top right and bottom left
    // corners to the other colour.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 from the outer edge is the last column inside. With x 10 and cx 5 it runs from
    // 15 back to 14, so nothing is drawn outside the rectangle; the bottom line does the same with
    // its height.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}
// The region and the brush are dereferenced here, so neither may be NULL, unlike the brush of
// FillRect.
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) { return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }
BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
BOOL CDC::DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }

// ---- blits --------------------------------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // The source may be NULL for raster operations that do not read one, such as BLACKNESS or
    // PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    // How pixels are merged when shrinking follows SetStretchBltMode on this DC. Source and target
    // sizes of opposite sign mirror the picture.
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
}
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop)
{
    // dwRop holds two raster operations, as MAKEROP4 packs them: one for the pixels where the
    // monochrome mask is set, the other for those where it is clear.
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, maskBitmap, xMask,
                     yMask, dwRop);
}
