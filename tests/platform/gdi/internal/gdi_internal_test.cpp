// What fonts and the window manager reach inside GDI: handles of their own objects, stock-font
// hooks, a DC's text state, glyph painting through the clip, and the screen DC set-up.
#include <windows.h>

#include <gtest/gtest.h>

#include "gdi/gdi_internal.h"
#include "host.h"

namespace {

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
HFONT MakeStockFont(int nIndex)
{
    return nIndex == SYSTEM_FONT ? static_cast<HFONT>(gdi::Register(std::make_unique<FakeFont>())) : nullptr;
}

HDC NewDibDC(int cx, int cy, HBITMAP* phbm)
{
    BITMAPINFO bmi = {};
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
    gdi::SetFontHooks(hooks);
    g_hStock = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    ASSERT_NE(nullptr, g_hStock);
    EXPECT_EQ(g_hStock, GetStockObject(SYSTEM_FONT)) << "asked once";
    EXPECT_EQ(DWORD(OBJ_FONT), GetObjectType(g_hStock));
    char ach[4];
    EXPECT_EQ(4, GetObject(g_hStock, 4, ach));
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
    EXPECT_EQ(gdi::Lookup(hMine, OBJ_FONT), st.pFont);
    EXPECT_EQ(RGB(1, 2, 3), st.crText);
    EXPECT_EQ(UINT(TA_BASELINE | TA_UPDATECP), st.uAlign);
    EXPECT_EQ(nullptr, gdi::Lookup(hMine, OBJ_PEN)) << "kind checked";
    EXPECT_FALSE(DeleteObject(hMine)) << "selected";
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
    const BYTE abGlyph[3] = {0x81, 0xFF, 0x00};   // 8 wide, 3 rows
    {
        gdi::GlyphPainter painter(hdc);
        ASSERT_TRUE(painter.IsValid());
        painter.Glyph(0, 0, 8, 3, abGlyph, 1);
        painter.Glyph(8, 4, 8, 3, abGlyph, 1);   // half outside the clip
        painter.Opaque({0, 7, 16, 8});
    }
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(hdc, 1, 0)) << "clear bits leave the surface";
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 7, 1));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 8, 5));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(hdc, 11, 5));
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
    PatBlt(hdcWhole, 0, 0, 64, 48, WHITENESS);
    EXPECT_EQ(1, ReleaseDC(nullptr, hdcWhole));
    HDC hdc = gdi::CreateScreenDC();
    ASSERT_TRUE(gdi::SetDCOrigin(hdc, {10, 20}));
    HRGN hVis = CreateRectRgn(0, 0, 5, 5);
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
    EXPECT_EQ(5, rc.right);
    DeleteObject(hVis);
    DeleteDC(hdc);
    host::SetScreenSize(1024, 768);
}
