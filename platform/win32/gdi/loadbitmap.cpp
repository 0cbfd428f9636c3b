// Bitmaps from resources and .BMP files, and the system bitmaps GDI ships.
#define OEMRESOURCE
#include "gdi_core.h"
#include "../dialog/group_images.h"

#include <cstdio>

namespace gdi {
namespace {

// A packed DIB (header, colour table, bits) as a bitmap: a device bitmap, or a DIB section.
HBITMAP BitmapFromPackedDib(const BYTE* pIn, size_t cb, const BYTE* pBitsIn, size_t cbBits, bool bDibSection)
{
    // A core header is 12 bytes, the smallest form accepted. The test comes before the copies so
    // that biSize, the first four bytes, can be read from the aligned header.
    if (cb < sizeof(BITMAPCOREHEADER))
        return nullptr;
    // File and resource data need not be aligned: work on aligned copies.
    std::vector<uint32_t> header((cb + 3) / 4), bits(pBitsIn ? (cbBits + 3) / 4 : 0);
    // Both buffers are rounded up to whole 32-bit words and start zeroed. With cb = 54 the header
    // takes 14 words, and the last two bytes stay zero.
    memcpy(header.data(), pIn, cb);
    if (pBitsIn)
        memcpy(bits.data(), pBitsIn, cbBits);
    const BYTE* p = reinterpret_cast<const BYTE*>(header.data());
    const BYTE* pBits = pBitsIn ? reinterpret_cast<const BYTE*>(bits.data()) : nullptr;
    const auto* pbmi = reinterpret_cast<const BITMAPINFO*>(p);
    DWORD cbHeader = pbmi->bmiHeader.biSize;
    // Sizes 13 to 39 fit neither header kind and are refused. Holding cbHeader to cb also keeps
    // the subtraction cb - cbHeader below from wrapping.
    if (cbHeader > cb || (cbHeader != sizeof(BITMAPCOREHEADER) && cbHeader < sizeof(BITMAPINFOHEADER)))
        return nullptr;
    // Header and colour table must be there before anything reads them.
    const size_t cbTable = PackedDibLayout(pbmi->bmiHeader).cbHeader - cbHeader;
    if (cbTable > cb - cbHeader)
        return nullptr;
    DibInfo info = ReadDibInfo(pbmi, DIB_RGB_COLORS, nullptr);
    if (!info.bValid)
        return nullptr;
    // With no separate pixel pointer the pixels follow the colour table directly. A 40-byte header
    // with 16 four-byte entries puts them at byte 104. They are copied out again because that
    // offset need not be a multiple of four.
    if (!pBits) {
        cbBits = cb >= cbHeader + cbTable ? cb - cbHeader - cbTable : 0;
        bits.assign((cbBits + 3) / 4, 0);
        if (cbBits)
            memcpy(bits.data(), p + cbHeader + cbTable, cbBits);
        pBits = reinterpret_cast<const BYTE*>(bits.data());
    }
    // The rows must all be there.
    if (uint64_t(info.nStride) * uint64_t(info.cy) > cbBits)
        return nullptr;
    HDC hdc = GetDC(nullptr);
    HBITMAP hbm;
    if (bDibSection) {
        void* pv = nullptr;
        hbm = CreateDIBSection(hdc, pbmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        // The row check above has shown that nStride * cy bytes are present. The section is made
        // from the same header, so the rows are copied as they stand, without flipping or
        // converting.
        if (hbm)
            memcpy(pv, pBits, size_t(info.nStride) * size_t(info.cy));
    } else {
        // CBM_INIT has GDI fill the new bitmap from pBits, converting to the format of the screen
        // DC. That is what makes this branch a device bitmap.
        hbm = CreateDIBitmap(hdc, &pbmi->bmiHeader, CBM_INIT, pBits, pbmi, DIB_RGB_COLORS);
    }
    ReleaseDC(nullptr, hdc);
    return hbm;
}

// OBM_CHECKBOXES: a 4 x 3 grid of 13 x 13 cells. Rows: check boxes, radio buttons, three-state
// boxes; columns: plain, checked, pushed, pushed and checked.
HBITMAP MakeCheckBoxes()
{
    const int kCell = 13;
    HDC hdcScreen = GetDC(nullptr);
    // The bitmap is made against the screen DC. A new memory DC holds a 1 x 1 monochrome bitmap,
    // so asking for one compatible with that would give a monochrome result.
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 4 * kCell, 3 * kCell);
    ReleaseDC(nullptr, hdcScreen);
    if (!hbm)
        return nullptr;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    RECT rcAll = {0, 0, 4 * kCell, 3 * kCell};
    // Brushes from GetSysColorBrush belong to the system and are not deleted here, unlike those
    // from CreateSolidBrush further down.
    FillRect(hdc, &rcAll, GetSysColorBrush(COLOR_BTNFACE));
    // The tick is drawn 3 pixels into its cell, so it covers pixels 3 to 9, inside the face that
    // covers 2 to 10.
    static const char* const kCheck[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            int x = c * kCell, y = r * kCell;
            bool bPushed = c >= 2, bChecked = c % 2 == 1;
            COLORREF crFace = bPushed ? SysColor(COLOR_BTNFACE) : SysColor(COLOR_WINDOW);
            COLORREF crMark = r == 2 ? SysColor(COLOR_GRAYTEXT) : SysColor(COLOR_WINDOWTEXT);
            if (r == 1) {
                HBRUSH hbrFace = CreateSolidBrush(crFace);
                HPEN hpenShadow = CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNSHADOW));
                HGDIOBJ hb = SelectObject(hdc, hbrFace), hp = SelectObject(hdc, hpenShadow);
                // Ellipse fills with the selected brush and outlines with the pen. Both old
                // objects go back into the DC before the new ones are deleted, as GDI does not
                // delete a pen or brush that is still selected.
                Ellipse(hdc, x, y, x + 12, y + 12);
                SelectObject(hdc, hb);
                SelectObject(hdc, hp);
                DeleteObject(hbrFace);
                DeleteObject(hpenShadow);
                if (bChecked) {
                    HBRUSH hbrDot = CreateSolidBrush(crMark);
                    // The dot covers pixels 4 to 7, leaving 4 on each side within the circle's
                    // 12-pixel box.
                    RECT rcDot = {x + 4, y + 4, x + 8, y + 8};
                    FillRect(hdc, &rcDot, hbrDot);
                    DeleteObject(hbrDot);
                }
                continue;
            }
            // A sunken frame: shadow and dark shadow at the top left, highlight and light below.
            struct Edge { RECT rc; int nColor; };
            // Each entry is a strip one pixel thick, with right and bottom exclusive. Strips of
            // different colours do not overlap, so their order does not matter. The two rings
            // leave a 9 x 9 face.
            const Edge kEdges[] = {
                {{x, y, x + 12, y + 1}, COLOR_BTNSHADOW},          {{x, y, x + 1, y + 12}, COLOR_BTNSHADOW},
                {{x + 1, y + 1, x + 11, y + 2}, COLOR_3DDKSHADOW}, {{x + 1, y + 1, x + 2, y + 11}, COLOR_3DDKSHADOW},
                {{x, y + 12, x + 13, y + 13}, COLOR_BTNHIGHLIGHT}, {{x + 12, y, x + 13, y + 13}, COLOR_BTNHIGHLIGHT},
                {{x + 1, y + 11, x + 12, y + 12}, COLOR_3DLIGHT},  {{x + 11, y + 1, x + 12, y + 12}, COLOR_3DLIGHT},
            };
            for (const Edge& e : kEdges)
                FillRect(hdc, &e.rc, GetSysColorBrush(e.nColor));
            HBRUSH hbrFace = CreateSolidBrush(crFace);
            RECT rcFace = {x + 2, y + 2, x + 11, y + 11};
            FillRect(hdc, &rcFace, hbrFace);
            DeleteObject(hbrFace);
            if (bChecked)
                for (int j = 0; j < 7; ++j)
                    for (int i = 0; i < 7; ++i)
                        if (kCheck[j][i] == '#')
                            SetPixelV(hdc, x + 3 + i, y + 3 + j, crMark);
        }
    }
    // The bitmap has to leave this DC before the caller gets it, since a bitmap can be selected
    // into one DC at a time.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return hbm;
}

// Reads the whole file, then hands what follows the file header to BitmapFromPackedDib. The caller
// owns the bitmap returned.
HBITMAP LoadBitmapFile(LPCSTR pszPath, bool bDibSection)
{
    FILE* f = fopen(pszPath, "rb");
    if (!f) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::vector<BYTE> data;
    BYTE buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
        data.insert(data.end(), buf, buf + n);
    fclose(f);
    if (data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPCOREHEADER) || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    BITMAPFILEHEADER bfh;
    memcpy(&bfh, data.data(), sizeof(bfh));
    const BYTE* pInfo = data.data() + sizeof(BITMAPFILEHEADER);
    size_t cbInfo = data.size() - sizeof(BITMAPFILEHEADER);
    // bfOffBits counts from the start of the file and is used when it points past the file header
    // and inside the data. Otherwise, as with 0, the pixels are taken to follow the colour table.
    if (bfh.bfOffBits >= sizeof(BITMAPFILEHEADER) && bfh.bfOffBits < data.size())
        return BitmapFromPackedDib(pInfo, cbInfo, data.data() + bfh.bfOffBits, data.size() - bfh.bfOffBits, bDibSection);
    return BitmapFromPackedDib(pInfo, cbInfo, nullptr, 0, bDibSection);
}

// A bitmap resource is a packed DIB without the file header, so no pixel pointer is passed. The
// locked memory belongs to the module and is not freed; the pixels are copied out of it.
HBITMAP LoadBitmapResource(HINSTANCE hInstance, LPCSTR pszName, bool bDibSection)
{
    HRSRC hrsrc = FindResourceA(hInstance, pszName, RT_BITMAP);
    if (!hrsrc)
        return nullptr;
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hrsrc)));
    return p ? BitmapFromPackedDib(p, SizeofResource(hInstance, hrsrc), nullptr, 0, bDibSection) : nullptr;
}

// A copy of a bitmap at another size, nearest pixels.
HBITMAP Resized(HBITMAP hbm, int cx, int cy)
{
    // Takes over hbm: it returns either that handle or a new one after deleting the old, so
    // callers keep just the result. A zero extent keeps that axis: 32 x 16 asked for as 64 x 0
    // becomes 64 x 16.
    BITMAP bm;
    if (!GetObject(hbm, sizeof(bm), &bm) || (cx == 0 && cy == 0) || (cx == bm.bmWidth && cy == bm.bmHeight))
        return hbm;
    if (cx == 0)
        cx = bm.bmWidth;
    if (cy == 0)
        cy = bm.bmHeight;
    HDC hdcSrc = CreateCompatibleDC(nullptr), hdcDst = CreateCompatibleDC(nullptr);
    HGDIOBJ hOldSrc = SelectObject(hdcSrc, hbm);
    // This must follow the selection of hbm, because a bitmap compatible with a memory DC takes
    // the format of the bitmap selected there.
    HBITMAP hbmNew = CreateCompatibleBitmap(hdcSrc, cx, cy);
    HGDIOBJ hOldDst = SelectObject(hdcDst, hbmNew);
    SetStretchBltMode(hdcDst, COLORONCOLOR);
    StretchBlt(hdcDst, 0, 0, cx, cy, hdcSrc, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(hdcSrc, hOldSrc);
    SelectObject(hdcDst, hOldDst);
    DeleteDC(hdcSrc);
    DeleteDC(hdcDst);
    DeleteObject(hbm);
    return hbmNew;
}

} // namespace
} // namespace gdi

using namespace gdi;

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    if (!hInstance) {
        // IS_INTRESOURCE comes first, so that the low word of a string pointer is not mistaken for
        // a bitmap number.
        if (IS_INTRESOURCE(lpBitmapName) && LOWORD(lpBitmapName) == OBM_CHECKBOXES)
            return MakeCheckBoxes();
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadBitmapResource(hInstance, lpBitmapName, false);
}

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // Icons and cursors of the module: the dialog resources' loader picks the image.
    if ((type == IMAGE_ICON || type == IMAGE_CURSOR) && hInst && name && !(fuLoad & LR_LOADFROMFILE))
        return dlg::LoadGroupImage(hInst, name, type == IMAGE_ICON, cx, cy);
    if (type != IMAGE_BITMAP || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // LR_LOADFROMFILE decides before hInst is looked at, so name is then a path. Without it, a
    // null hInst asks for a system bitmap, where bDib plays no part.
    bool bDib = (fuLoad & LR_CREATEDIBSECTION) != 0;
    HBITMAP hbm;
    if (fuLoad & LR_LOADFROMFILE)
        hbm = LoadBitmapFile(name, bDib);
    else if (!hInst)
        hbm = LoadBitmapA(nullptr, name);
    else
        hbm = LoadBitmapResource(hInst, name, bDib);
    return hbm ? Resized(hbm, cx, cy) : nullptr;
}
