// afxgdi.h - part of the MFC subset: GDI objects and device contexts.
// The text members of CDC and the creation members of CFont are defined with the fonts
// (platform/mfc/font/).
#pragma once
#include <windows.h>

#include "afx.h"
#include "atltypes.h"

// Windows' windowsx.h defines CopyRgn(dst, src) as a macro, which would take CRgn's member of that
// name (include it before this header); a function with the macro's meaning in its place.
#ifdef CopyRgn
#undef CopyRgn
// Regions are combined into a handle that must already exist, so hrgnDst has to name a created
// region. RGN_COPY reads one source, hence the NULL second one. The result is the region's
// complexity, or ERROR on failure.
inline int CopyRgn(HRGN hrgnDst, HRGN hrgnSrc) { return ::CombineRgn(hrgnDst, hrgnSrc, NULL, RGN_COPY); }
#endif

class CDC;
class CWnd;
// Pointers are enough for the declarations here; code that fills in one of these structures needs
// its full declaration first.
struct tagLOGFONTA;     // LOGFONT, declared with the fonts
struct tagTEXTMETRICA;  // TEXTMETRIC, declared with the fonts

// ---- GDI objects ------------------------------------------------------------------------------
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    // NULL while no GDI object is held, which is how the constructor leaves it; a creation call or
    // Attach comes second.
    HGDIOBJ m_hObject;

    CGdiObject() : m_hObject(NULL) {}
    virtual ~CGdiObject();

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const;   // NULL also when called through a NULL pointer, as MFC

    // A wrapper for any handle: the attached object when there is one, else a temporary that
    // lives as long as the handle's wrapper map entry.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // T must derive from CGdiObject and have a default constructor, because the second lambda
    // below builds one with new.
    template <class T>
    static T* PASCAL FromHandleOf(HGDIOBJ hObject)
    {
        // Neither lambda captures anything, so both convert to plain function pointers and the
        // lookup itself needs no template. For FromHandleOf<CPen>, the first tells whether a
        // wrapper is a CPen (a CBrush gives false) and the second makes an empty CPen. The
        // static_cast checks nothing at run time, so FromHandleImpl must return NULL or an object
        // of type T.
        return static_cast<T*>(FromHandleImpl(
            hObject, [](CGdiObject* p) { return dynamic_cast<T*>(p) != NULL; }, []() -> CGdiObject* { return new T(); }));
    }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // A pen or brush must not be deleted while it is selected into a DC; select the previous
    // object back first.
    BOOL DeleteObject();
    BOOL CreateStockObject(int nIndex);
    // For a palette, this makes the next RealizePalette map its entries afresh.
    BOOL UnrealizeObject();
    // The result is a byte count, 0 on failure. What is written depends on the kind of object, so
    // the buffer must suit the handle: a LOGPEN for a simple pen, a BITMAP for a bitmap.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    // Compares handles, not contents: two wrappers of one handle are equal, as are two empty ones,
    // but two pens created separately with the same style, width and colour are not.
    BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
    BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }

private:
    static CGdiObject* FromHandleImpl(HGDIOBJ hObject, bool (*pfnIsType)(CGdiObject*), CGdiObject* (*pfnMake)());
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() {}
    // A constructor has no result to test; the default constructor followed by CreatePen gives a
    // BOOL instead.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = NULL);
    static CPen* PASCAL FromHandle(HPEN hPen) { return FromHandleOf<CPen>(hPen); }
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    // nStyleCount and lpStyle matter for PS_USERSTYLE, where the array alternates dash and gap
    // lengths: {10, 5} with a count of 2 draws 10 and skips 5. With other styles they stay 0 and
    // NULL.
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = NULL);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
};

class CBitmap;
class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() {}
    // COLORREF is a plain integer type, so without explicit a number could silently turn into a
    // brush.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    explicit CBrush(CBitmap* pBitmap);
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return FromHandleOf<CBrush>(hBrush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // A packed DIB is a BITMAPINFO with its pixel bits directly after it in memory; nUsage tells
    // whether its colour table holds RGB values or palette indices.
    BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage);
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

// Creation and queries are defined with the fonts.
class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() {}
    static CFont* PASCAL FromHandle(HFONT hFont) { return FromHandleOf<CFont>(hFont); }
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
    BOOL CreateFontIndirect(const tagLOGFONTA* lpLogFont);
    // A negative nHeight asks for a character height and a positive one for a cell height, which
    // includes internal leading; 0 takes a default.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // The size is in tenths of a point, so 120 means 12 points, which is 120 * 96 / 720 = 16
    // pixels at 96 dpi.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    BOOL CreatePointFontIndirect(const tagLOGFONTA* lpLogFont, CDC* pDC = NULL);
    int GetLogFont(tagLOGFONTA* pLogFont);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() {}
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return FromHandleOf<CBitmap>(hBitmap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
    // Rows in lpBits are padded to 16 bits: a monochrome row 17 pixels wide needs 3 bytes and
    // takes 4. With NULL the pixels start undefined.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
    // Pass the DC of the window or device that will be drawn to. A new memory DC holds a 1x1
    // monochrome bitmap, so a bitmap made compatible with it is monochrome too.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadOEMBitmap(UINT nIDBitmap);
    int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() {}
    static CPalette* PASCAL FromHandle(HPALETTE hPalette) { return FromHandleOf<CPalette>(hPalette); }
    operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    BOOL CreateHalftonePalette(CDC* pDC);
    int GetEntryCount();
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
    UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors);
    UINT GetNearestPaletteIndex(COLORREF crColor) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() {}
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return FromHandleOf<CRgn>(hRgn); }
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) contains the pixel (9, 9)
    // but not (10, 10).
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
    // The polygons' points follow one another in lpPoints: counts of {4, 3} with nCount 2 use
    // seven points, the first four for the first polygon.
    BOOL CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    // This object is the destination and must already hold a region, which is replaced by the
    // result. The return value is the complexity (NULLREGION, SIMPLEREGION, COMPLEXREGION) or
    // ERROR, so an empty result is not a failure.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    int CopyRgn(CRgn* pRgnSrc);
    BOOL EqualRgn(CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
    // The size varies with the region: call with a NULL buffer to learn the bytes needed, then
    // again with a buffer that large.
    int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;
};

// ---- device contexts --------------------------------------------------------------------------
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    HDC m_hDC;
    // Following MFC, output goes to m_hDC while attribute queries go to this handle. They are
    // usually the same DC, but can differ when output for one device is laid out by the measures
    // of another.
    HDC m_hAttribDC;
    BOOL m_bPrinting;

    CDC();
    virtual ~CDC();

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;   // NULL also when called through a NULL pointer, as MFC
    static CDC* PASCAL FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    // The new memory DC has a 1x1 monochrome bitmap, so select a real bitmap before drawing and
    // select the old one back before deleting either.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData);
    BOOL DeleteDC();
    int SaveDC();
    // Takes the level SaveDC returned, or -1 for the latest save. Restoring an earlier level also
    // discards those saved after it.
    BOOL RestoreDC(int nSavedDC);
    int GetDeviceCaps(int nIndex) const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // Printing: the document and page calls of the spooler, on m_hDC.
    int StartDoc(LPDOCINFO lpDocInfo);
    // A job runs StartDoc, then StartPage and EndPage around the drawing of a page, then EndDoc;
    // AbortDoc ends it early. Results above zero mean success.
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // Set this before StartDoc; the callback returns FALSE to cancel the job.
    int SetAbortProc(BOOL (CALLBACK* lpfn)(HDC, int));

    // Selection
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    // The one virtual overload here, so a derived DC can step in when a font is selected. An
    // override hides the other SelectObject overloads unless a using declaration brings them back.
    virtual CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // GDI copies the region for clipping, so there is no previous object to return: the int is the
    // region's complexity, and the CRgn may be deleted afterwards.
    int SelectObject(CRgn* pRgn);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CGdiObject* SelectStockObject(int nIndex);
    static CBrush* PASCAL GetHalftoneBrush();   // 8x8 checker; draws in the DC's text/bk colours
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    // Call after SelectPalette; selecting alone does not map the palette's colours to the device.
    UINT RealizePalette();
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Attributes
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const;
    // Shifts where pattern brushes start, so that separately painted areas line up. An 8x8 pattern
    // repeats every 8 pixels, so an origin of 13 has the same effect as 5.
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point);
    CPoint GetBrushOrg() const;
    COLORREF GetNearestColor(COLORREF crColor) const;

    // Mapping
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint GetViewportOrg() const;
    // Extents take effect in MM_ISOTROPIC and MM_ANISOTROPIC alone. With a window extent of 1000,
    // a viewport extent of 500 and both origins 0, logical 200 lands on device 100. In
    // MM_ISOTROPIC set the window extent first.
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size);
    CSize GetViewportExt() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point);
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size);
    CSize GetWindowExt() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    // In mapping modes whose y axis points up, the converted rectangle has top greater than
    // bottom; normalize it before testing for emptiness or intersecting.
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;

    // Clipping
    int GetClipBox(LPRECT lpRect) const;
    // The region is in device units, unlike the logical units of the clip rectangle calls below.
    // NULL removes the clipping region.
    int SelectClipRgn(CRgn* pRgn);
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int OffsetClipRgn(int x, int y);
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const;
    BOOL RectVisible(LPCRECT lpRect) const;

    // Lines and shapes
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    // Draws up to but not including the end point, then makes it the current position, so joined
    // segments do not paint a shared pixel twice.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL PolylineTo(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    // The first four values bound the ellipse; the last two points need not lie on it, since the
    // lines from the centre through them fix where the arc starts and ends.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor);
    BOOL SetPixelV(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;
    BOOL FloodFill(int x, int y, COLORREF crColor);
    // With FLOODFILLBORDER crColor is the colour that stops the fill; with FLOODFILLSURFACE it is
    // the colour being replaced.
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    // Drawn by XOR, so a second call with the same rectangle erases the first.
    void DrawFocusRect(LPCRECT lpRect);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // Takes a width and height, not a right and bottom edge: (10, 10, 20, 5) covers x 10 to 29 and
    // y 10 to 14.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    BOOL PaintRgn(CRgn* pRgn);
    BOOL InvertRgn(CRgn* pRgn);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon);

    // Blits
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    // The mask must be monochrome. dwRop packs two raster operations, as MAKEROP4 does: the
    // foreground one applies where the mask is 1, the background one where it is 0.
    BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                 int xMask, int yMask, DWORD dwRop);

    // Text: defined with the fonts.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    SIZE GetTextExtent(LPCTSTR lpszString, int nCount) const;
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCTSTR)str, str.GetLength()); }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        // lpRect can be an output as well: with DT_CALCRECT in nFormat the rectangle is resized to
        // fit the text and nothing is drawn.
        return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(const CString& str) const { return GetTextExtent((LPCTSTR)str, str.GetLength()); }
    BOOL GetTextMetrics(tagTEXTMETRICA* lpMetrics) const;
    // lpBuffer needs nLastChar - nFirstChar + 1 entries, as both ends count: 65 to 90 fills 26.
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;
    int GetTextFace(int nCount, LPTSTR lpszFacename) const;
};

// Bound to windows by the window manager (platform/mfc/wnd/).
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // For use while handling WM_PAINT: BeginPaint validates the update region, and its DC is
    // clipped to that region.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Kept with m_ps because EndPaint needs the same window and PAINTSTRUCT that BeginPaint was
    // given.
    HWND m_hWnd;
    PAINTSTRUCT m_ps;   // as BeginPaint filled it
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
    // ReleaseDC needs the window as well as the DC, so the handle is kept until destruction.
    HWND m_hWnd;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    // Covers the whole window, frame and caption included, with the origin at the window's top
    // left corner rather than the client area's.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;
    HWND m_hWnd;
};
