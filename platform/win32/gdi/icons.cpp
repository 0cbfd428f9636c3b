// Icons and cursors as a pair of bitmaps: an AND mask and a colour (XOR) image.
#include "gdi_core.h"

#include <algorithm>

namespace gdi {
namespace {

// Icons live in the GDI handle table under a kind of their own, so a stale HICON fails cleanly.
constexpr DWORD kObjIcon = 0x100;

struct IconObject : Object {
    IconObject() : Object(kObjIcon) {}
    ~IconObject() override
    {
        DeleteObject(hbmMask);
        DeleteObject(hbmColor);
    }
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0, yHotspot = 0;
    HBITMAP hbmMask = nullptr;    // height doubled when there is no colour bitmap
    HBITMAP hbmColor = nullptr;
};

IconObject* Icon(HICON h) { return LookupAs<IconObject>(h, kObjIcon); }

// A private copy of a bitmap, so the caller's bitmaps stay the caller's. A colour one becomes a
// device bitmap of the screen's depth, as Windows makes it, so that it can be drawn through a
// memory DC whatever depth it came in.
HBITMAP CopyBitmap(HBITMAP hbm)
{
    auto* p = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (!p)
        return nullptr;
    HBITMAP h = nullptr;
    Format fmt = p->surf.fmt == Format::Index1 ? Format::Index1 : Format::Rgb32;
    BitmapObject* q = NewBitmap(fmt, p->surf.cx, p->surf.cy, p->surf.bMonoDdb, &h);
    if (!q)
        return nullptr;
    if (fmt == p->surf.fmt)
        q->surf.aColors = p->surf.aColors;
    CopyPixels(p->surf, 0, 0, q->surf, 0, 0, p->surf.cx, p->surf.cy);
    return h;
}

HICON NewIcon(BOOL fIcon, DWORD xHot, DWORD yHot, HBITMAP hbmMask, HBITMAP hbmColor)
{
    auto p = std::make_unique<IconObject>();
    p->fIcon = fIcon;
    p->xHotspot = xHot;
    p->yHotspot = yHot;
    p->hbmMask = hbmMask;
    p->hbmColor = hbmColor;
    return static_cast<HICON>(Register(std::move(p)));
}

} // namespace
} // namespace gdi

using namespace gdi;

HICON WINAPI CreateIconIndirect(PICONINFO piconinfo)
{
    if (!piconinfo || !LookupAs<BitmapObject>(piconinfo->hbmMask, OBJ_BITMAP))
        return nullptr;
    HBITMAP hbmMask = CopyBitmap(piconinfo->hbmMask);
    HBITMAP hbmColor = piconinfo->hbmColor ? CopyBitmap(piconinfo->hbmColor) : nullptr;
    DWORD xHot = piconinfo->xHotspot, yHot = piconinfo->yHotspot;
    if (piconinfo->fIcon) {
        // Icons are hot in their centre.
        BITMAP bm;
        GetObject(hbmMask, sizeof(bm), &bm);
        xHot = DWORD(bm.bmWidth / 2);
        yHot = DWORD(hbmColor ? bm.bmHeight / 2 : bm.bmHeight / 4);
    }
    return NewIcon(piconinfo->fIcon, xHot, yHot, hbmMask, hbmColor);
}

HICON WINAPI CreateIcon(HINSTANCE hInstance, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                        const BYTE* lpbANDbits, const BYTE* lpbXORbits)
{
    if (!lpbANDbits || !lpbXORbits)
        return nullptr;
    HBITMAP hbmMask = CreateBitmap(nWidth, nHeight, 1, 1, lpbANDbits);
    HBITMAP hbmColor = CreateBitmap(nWidth, nHeight, cPlanes, cBitsPixel, lpbXORbits);
    ICONINFO ii = {TRUE, 0, 0, hbmMask, hbmColor};
    HICON h = CreateIconIndirect(&ii);
    DeleteObject(hbmMask);
    DeleteObject(hbmColor);
    return h;
}

HCURSOR WINAPI CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight,
                            const void* pvANDPlane, const void* pvXORPlane)
{
    if (!pvANDPlane || !pvXORPlane || nWidth <= 0 || nHeight <= 0)
        return nullptr;
    // A monochrome cursor: AND mask above the XOR image in one bitmap.
    int nRow = ((nWidth + 15) / 16) * 2;
    std::vector<BYTE> bits(size_t(nRow) * size_t(nHeight) * 2);
    memcpy(bits.data(), pvANDPlane, size_t(nRow) * size_t(nHeight));
    memcpy(bits.data() + size_t(nRow) * size_t(nHeight), pvXORPlane, size_t(nRow) * size_t(nHeight));
    HBITMAP hbm = CreateBitmap(nWidth, nHeight * 2, 1, 1, bits.data());
    if (!hbm)
        return nullptr;
    return NewIcon(FALSE, DWORD(xHotSpot), DWORD(yHotSpot), hbm, nullptr);
}

HICON WINAPI CreateIconFromResourceEx(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired,
                                      int cyDesired, UINT Flags)
{
    if (!presbits || dwResSize < sizeof(BITMAPINFOHEADER) + (fIcon ? 0 : 4))
        return nullptr;
    DWORD xHot = 0, yHot = 0;
    if (!fIcon) {
        // Cursor resources start with the hot spot.
        xHot = presbits[0] | (presbits[1] << 8);
        yHot = presbits[2] | (presbits[3] << 8);
        presbits += 4;
        dwResSize -= 4;
    }
    const auto* pbih = reinterpret_cast<const BITMAPINFOHEADER*>(presbits);
    if (pbih->biSize < sizeof(BITMAPINFOHEADER) || pbih->biSize > dwResSize)
        return nullptr;
    // The header's height covers the XOR image and the AND mask below it.
    int cx = pbih->biWidth, cy = pbih->biHeight / 2;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    int nBpp = pbih->biBitCount;
    // The colour table as in any packed DIB; at most 256 entries of it are used.
    size_t cbTable = PackedDibLayout(*pbih).cbHeader - pbih->biSize;
    size_t cbXor = size_t(StrideFor(cx, nBpp)) * size_t(cy);
    size_t cbAnd = size_t(StrideFor(cx, 1)) * size_t(cy);
    if (pbih->biSize + cbTable + cbXor + cbAnd > dwResSize)
        return nullptr;
    std::vector<BYTE> hdr(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(hdr.data());
    pbmi->bmiHeader = *pbih;
    pbmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pbmi->bmiHeader.biHeight = cy;
    pbmi->bmiHeader.biSizeImage = 0;
    memcpy(pbmi->bmiColors, presbits + pbih->biSize, std::min<size_t>(cbTable, 256 * sizeof(RGBQUAD)));
    const BYTE* pXor = presbits + pbih->biSize + cbTable;
    HDC hdc = GetDC(nullptr);
    HBITMAP hbmColor = CreateCompatibleBitmap(hdc, cx, cy);
    SetDIBits(hdc, hbmColor, 0, UINT(cy), pXor, pbmi, DIB_RGB_COLORS);
    // The mask as a two-colour DIB.
    pbmi->bmiHeader.biBitCount = 1;
    pbmi->bmiHeader.biClrUsed = 0;
    pbmi->bmiColors[0] = {0, 0, 0, 0};
    pbmi->bmiColors[1] = {255, 255, 255, 0};
    HBITMAP hbmMask = CreateBitmap(cx, cy, 1, 1, nullptr);
    SetDIBits(hdc, hbmMask, 0, UINT(cy), pXor + cbXor, pbmi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hdc);
    if (!hbmColor || !hbmMask) {
        DeleteObject(hbmColor);
        DeleteObject(hbmMask);
        return nullptr;
    }
    if (fIcon) {
        xHot = DWORD(cx / 2);
        yHot = DWORD(cy / 2);
    }
    return NewIcon(fIcon, xHot, yHot, hbmMask, hbmColor);
}

HICON WINAPI CreateIconFromResource(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer)
{
    return CreateIconFromResourceEx(presbits, dwResSize, fIcon, dwVer, 0, 0, LR_DEFAULTSIZE);
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    IconObject* p = Icon(hIcon);
    if (!p || !piconinfo)
        return FALSE;
    // The caller owns and deletes the bitmaps it gets.
    piconinfo->fIcon = p->fIcon;
    piconinfo->xHotspot = p->xHotspot;
    piconinfo->yHotspot = p->yHotspot;
    piconinfo->hbmMask = CopyBitmap(p->hbmMask);
    piconinfo->hbmColor = p->hbmColor ? CopyBitmap(p->hbmColor) : nullptr;
    return TRUE;
}

HICON WINAPI CopyIcon(HICON hIcon)
{
    IconObject* p = Icon(hIcon);
    if (!p)
        return nullptr;
    return NewIcon(p->fIcon, p->xHotspot, p->yHotspot, CopyBitmap(p->hbmMask), p->hbmColor ? CopyBitmap(p->hbmColor) : nullptr);
}

BOOL WINAPI DestroyIcon(HICON hIcon)
{
    if (!Icon(hIcon))
        return FALSE;
    return Destroy(hIcon) ? TRUE : FALSE;
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor) { return DestroyIcon(hCursor); }

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    IconObject* p = Icon(hIcon);
    if (!p || !LookupDC(hdc))
        return FALSE;
    BITMAP bm;
    GetObject(p->hbmMask, sizeof(bm), &bm);
    int cx = bm.bmWidth, cy = p->hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    if (cxWidth == 0)
        cxWidth = cx;
    if (cyWidth == 0)
        cyWidth = cy;
    if (!(diFlags & DI_NORMAL))
        diFlags |= DI_NORMAL;
    HDC hdcMem = CreateCompatibleDC(hdc);
    COLORREF crText = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF crBk = SetBkColor(hdc, RGB(255, 255, 255));
    HGDIOBJ hOld = SelectObject(hdcMem, p->hbmMask);
    // The mask clears the shape (AND), the colour image is then XORed in.
    if (diFlags & DI_MASK)
        StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, hdcMem, 0, 0, cx, cy, (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
    if (diFlags & DI_IMAGE) {
        DWORD rop = (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY;
        if (p->hbmColor) {
            SelectObject(hdcMem, p->hbmColor);
            StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, hdcMem, 0, 0, cx, cy, rop);
        } else {
            StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, hdcMem, 0, cy, cx, cy, rop);
        }
    }
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
    SetTextColor(hdc, crText);
    SetBkColor(hdc, crBk);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
