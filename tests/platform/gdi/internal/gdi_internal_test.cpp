// What fonts and the window manager reach inside GDI: handles of their own objects, stock-font
// hooks, a DC's text state, glyph painting through the clip, and the screen DC set-up.
#include <windows.h>

#include <gtest/gtest.h>

#include "gdi/gdi_internal.h"
#include "host.h"

namespace {

// Answers GetObjectData in the GetObject manner: a null buffer asks for the size and gets 4, a
// buffer under 4 bytes gets 0 and is left untouched, and otherwise the 4-byte tag is copied
// without a terminator.
struct FakeFont : gdi::Object {
    FakeFont() : gdi::Object(OBJ_FONT) {}
    int GetObjectData(int cb, void* pv) const override
    {
        if (!pv)
            return 4;
        if (cb < 4)
            return 0;
        memcpy(pv, "FONT", 4);
        return 4;
    }
};

HFONT g_hStock = nullptr;
// Every call for SYSTEM_FONT registers a fresh object, so getting the same handle twice from
// GetStockObject shows that the first result was kept. Other indexes yield null.
HFONT MakeStockFont(int nIndex)
{
    return nIndex == SYSTEM_FONT ? static_cast<HFONT>(gdi::Register(std::make_unique<FakeFont>())) : nullptr;
}

// The bitmap comes back still selected into the DC, so callers delete the DC first and the bitmap
// after it.
HDC NewDibDC(int cx, int cy, HBITMAP* phbm)
{
    BITMAPINFO bmi = {};
    // The negative height makes the DIB top-down, with row 0 first in memory.
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC hdc = CreateCompatibleDC(nullptr);
    void* pv;
    *phbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    SelectObject(hdc, *phbm);
    PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
    return hdc;
}

} // namespace

TEST(GdiInternal, FontObjectsGetHandlesAndStockFontsComeFromTheHook)
{
    gdi::FontHooks hooks;
    hooks.pfnCreateStockFont = MakeStockFont;
    // The hook has to be in place before the first request for the system font, since that request
    // is what calls it.
    gdi::SetFontHooks(hooks);
    g_hStock = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    ASSERT_NE(nullptr, g_hStock);
    EXPECT_EQ(g_hStock, GetStockObject(SYSTEM_FONT)) << "asked once";
    EXPECT_EQ(DWORD(OBJ_FONT), GetObjectType(g_hStock));
    char ach[4];
    EXPECT_EQ(4, GetObject(g_hStock, 4, ach));
    // Deleting a stock object reports success but leaves the handle alive, as the type query below
    // confirms.
    EXPECT_TRUE(DeleteObject(g_hStock));
    EXPECT_EQ(DWORD(OBJ_FONT), GetObjectType(g_hStock)) << "stock fonts stay";

    HDC hdc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(g_hStock, GetCurrentObject(hdc, OBJ_FONT)) << "new DCs start with the system font";
    HFONT hMine = static_cast<HFONT>(gdi::Register(std::make_unique<FakeFont>()));
    EXPECT_EQ(g_hStock, SelectObject(hdc, hMine));
    gdi::TextState st;
    SetTextColor(hdc, RGB(1, 2, 3));
    SetTextAlign(hdc, TA_BASELINE | TA_UPDATECP);
    ASSERT_TRUE(gdi::GetTextState(hdc, &st));
    EXPECT_EQ(hMine, st.hFont);
    // The text state carries the registered object itself beside its handle, so both must lead to
    // the same address.
    EXPECT_EQ(gdi::Lookup(hMine, OBJ_FONT), st.pFont);
    EXPECT_EQ(RGB(1, 2, 3), st.crText);
    EXPECT_EQ(UINT(TA_BASELINE | TA_UPDATECP), st.uAlign);
    EXPECT_EQ(nullptr, gdi::Lookup(hMine, OBJ_PEN)) << "kind checked";
    EXPECT_FALSE(DeleteObject(hMine)) << "selected";
    // Putting the stock font back frees hMine from the DC; the same DeleteObject call that just
    // failed now succeeds.
    SelectObject(hdc, g_hStock);
    EXPECT_TRUE(DeleteObject(hMine));
    EXPECT_EQ(nullptr, gdi::Lookup(hMine)) << "stale";
    DeleteDC(hdc);
}

TEST(GdiInternal, GlyphsAndOpaqueBoxesGoThroughTheClip)
{
    HBITMAP hbm;
    HDC hdc = NewDibDC(16, 8, &hbm);
    SetTextColor(hdc, RGB(255, 0, 0));
    SetBkColor(hdc, RGB(0, 0, 255));
    IntersectClipRect(hdc, 0, 0, 12, 8);
    // One byte per row, high bit leftmost: 0x81 sets columns 0 and 7, 0xFF the whole row, 0x00
    // nothing.
    const BYTE abGlyph[3] = {0x81, 0xFF, 0x00};   // 8 wide, 3 rows
    {
        gdi::GlyphPainter painter(hdc);
        ASSERT_TRUE(painter.IsValid());
        painter.Glyph(0, 0, 8, 3, abGlyph, 1);
        // Covers columns 8 to 15 and rows 4 to 6. The clip ends before column 12, so the full row
        // at y = 5 paints only columns 8 to 11.
        painter.Glyph(8, 4, 8, 3, abGlyph, 1);   // half outside the clip
        painter.Opaque({0, 7, 16, 8});
    }
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hdc, 1, 0)) << "clear bits leave the surface";
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 7, 1));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 8, 5));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 11, 5));
    // GetPixel returns CLR_INVALID outside the clip, so the clip must go before columns 12 and up
    // can be read.
    SelectClipRgn(hdc, nullptr);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hdc, 12, 5)) << "clipped";
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(hdc, 11, 7)) << "opaque box in the background colour";
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hdc, 12, 7));
    DeleteDC(hdc);
    DeleteObject(hbm);
}

TEST(GdiInternal, ScreenDcWithOriginAndVisibleRegion)
{
    host::SetScreenSize(64, 48);
    gdi::ScreenSurface scr = gdi::GetScreenSurface();
    EXPECT_EQ(64, scr.cx);
    EXPECT_EQ(48, scr.cy);
    HDC hdcWhole = GetDC(nullptr);
    // A white screen first, so that any pixel the later black fill misses can be told apart.
    PatBlt(hdcWhole, 0, 0, 64, 48, WHITENESS);
    EXPECT_EQ(1, ReleaseDC(nullptr, hdcWhole));
    HDC hdc = gdi::CreateScreenDC();
    ASSERT_TRUE(gdi::SetDCOrigin(hdc, {10, 20}));
    HRGN hVis = CreateRectRgn(0, 0, 5, 5);
    // The region is in the DC's own coordinates: 0 to 4 both ways lands on screen columns 10 to 14
    // and rows 20 to 24. The 50 by 50 fill below is cut down to that square.
    ASSERT_TRUE(gdi::SetDCVisibleRegion(hdc, hVis));
    PatBlt(hdc, 0, 0, 50, 50, BLACKNESS);
    host::Pixels px;
    ASSERT_TRUE(host::ReadScreen(&px));
    EXPECT_EQ(RGB(0, 0, 0), px.At(10, 20)) << "device (0,0) is at the origin";
    EXPECT_EQ(RGB(0, 0, 0), px.At(14, 24));
    EXPECT_EQ(RGB(255, 255, 255), px.At(15, 24)) << "outside the visible region";
    POINT pt;
    GetDCOrgEx(hdc, &pt);
    EXPECT_EQ(10, pt.x);
    RECT rc;
    EXPECT_EQ(SIMPLEREGION, GetClipBox(hdc, &rc));
    // The clip box is also relative to the DC origin, hence 5 and not 15.
    EXPECT_EQ(5, rc.right);
    DeleteObject(hVis);
    DeleteDC(hdc);
    host::SetScreenSize(1024, 768);
}

// Where a packed DIB's bits begin and how many bytes they take, for the header kinds and the
// sizes that do not fit.
TEST(GdiInternal, PackedDibLayout)
{
    struct Case {
        const char* pszName;
        DWORD cbHeader;
        LONG cx, cy;
        WORD nBpp;
        DWORD dwCompression, cbImage, nUsed;
        UINT uUsage;
        // cbBefore counts the header plus any masks and colour table, which makes it the offset of
        // the bits. SIZE_MAX in cbBits means that no usable size exists.
        size_t cbBefore, cbBits;
        UINT nColors;
    };
    // Uncompressed rows round up to 4 bytes: 9 pixels at 4 bits are 36 bits, so 8 bytes. Palette
    // indexes take 2 bytes each against 4 for an RGB entry, and the three masks add 12 bytes
    // without counting as colours. The height's sign is ignored for size. RLE data can't be sized
    // from its dimensions, so it depends on cbImage.
    const Case kCases[] = {
        {"8 bits, full table", 40, 3, 2, 8, BI_RGB, 0, 0, DIB_RGB_COLORS, 40 + 1024, 8, 256},
        {"8 bits, two colours used", 40, 3, 2, 8, BI_RGB, 0, 2, DIB_RGB_COLORS, 40 + 8, 8, 2},
        {"4 bits of palette indexes", 40, 9, 1, 4, BI_RGB, 0, 0, DIB_PAL_COLORS, 40 + 32, 8, 16},
        {"24 bits with an optional table", 40, 1, 1, 24, BI_RGB, 0, 3, DIB_RGB_COLORS, 40 + 12, 4, 3},
        {"16-bit fields after the header", 40, 2, -2, 16, BI_BITFIELDS, 0, 0, DIB_RGB_COLORS, 40 + 12, 8, 0},
        {"bit fields inside a V5 header", 124, 2, 2, 32, BI_BITFIELDS, 0, 0, DIB_RGB_COLORS, 124, 16, 0},
        {"RLE8 of a given size", 40, 4, 4, 8, BI_RLE8, 100, 0, DIB_RGB_COLORS, 40 + 1024, 100, 256},
        {"RLE8 of no size", 40, 4, 4, 8, BI_RLE8, 0, 0, DIB_RGB_COLORS, 40 + 1024, SIZE_MAX, 256},
        {"rows past any memory", 40, 0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB, 0, 0, DIB_RGB_COLORS, 40, SIZE_MAX, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        BITMAPINFOHEADER bih = {c.cbHeader, c.cx, c.cy, 1, c.nBpp, c.dwCompression, c.cbImage, 0, 0, c.nUsed, 0};
        gdi::PackedDibSizes l = gdi::PackedDibLayout(bih, c.uUsage);
        EXPECT_EQ(c.cbBefore, l.cbHeader);
        EXPECT_EQ(c.cbBits, l.cbBits);
        EXPECT_EQ(c.nColors, l.nColors);
    }
    // A core header: three-byte entries, always as many as the bit count allows.
    BITMAPINFOHEADER bih = {};
    BITMAPCOREHEADER core = {sizeof(BITMAPCOREHEADER), 5, 3, 1, 4};
    // Both header kinds begin with their size field, so the 12 stored there is what marks this one
    // as a core header inside the larger struct.
    memcpy(&bih, &core, sizeof(core));
    gdi::PackedDibSizes l = gdi::PackedDibLayout(bih);
    EXPECT_EQ(12u + 16 * 3, l.cbHeader);
    // 5 pixels at 4 bits are 20 bits, padded to 4 bytes a row, times 3 rows.
    EXPECT_EQ(12u, l.cbBits);
    EXPECT_EQ(16u, l.nColors);
}
