// The MFC GDI classes: wrappers that keep handles and hand back previous selections.
#include <afxwin.h>

#include <gtest/gtest.h>

// Drives one memory DC with a selected 8 x 8 bitmap through fills, a 3D frame, a pen and the
// halftone brush, checking single pixels after each. Every selection hands back the previous
// object, which is selected again before the wrapper it replaced is destroyed. A region handle
// passes between two wrappers along the way.
TEST(MfcGdi, DcSelectionFillAndRegions)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    EXPECT_EQ(&dc, CDC::FromHandle(dc.GetSafeHdc())) << "an attached DC maps back to its object";

    CBitmap bm;
    ASSERT_TRUE(bm.CreateBitmap(8, 8, 1, 32, NULL));
    CBitmap* pOld = dc.SelectObject(&bm);
    ASSERT_NE(nullptr, pOld);
    BITMAP info;
    pOld->GetBitmap(&info);
    EXPECT_EQ(1, info.bmWidth) << "the previous bitmap is the DC's default 1x1";

    RECT rc = {1, 1, 4, 4};
    dc.FillSolidRect(&rc, RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetBkColor()) << "FillSolidRect leaves the background colour set";
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(3, 3));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(4, 4));

    // Draw3dRect: top and left in the first colour, right and bottom inside the box in the second.
    dc.FillSolidRect(0, 0, 8, 8, RGB(255, 255, 255));
    // The box ends at column and row 3. The corners (3, 0) and (0, 3), where both colours meet,
    // belong to the second.
    dc.Draw3dRect(0, 0, 4, 4, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(2, 0));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(0, 2));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(3, 0));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(0, 3));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(4, 2)) << "nothing outside the box";
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(1, 1));

    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, 6);
    // LineTo leaves out its end point, so 8 is needed to colour pixel 7.
    dc.LineTo(8, 6);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(7, 6));
    EXPECT_EQ(&pen, dc.SelectObject(pOldPen));

    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 10, 10));
    EXPECT_TRUE(rgn.PtInRegion(9, 9));
    // Detach gives up ownership, so only the wrapper that attaches the handle deletes the region.
    HRGN h = static_cast<HRGN>(rgn.Detach());
    EXPECT_EQ(NULL, rgn.GetSafeHandle());
    CRgn other;
    other.Attach(h);
    RECT box;
    EXPECT_EQ(SIMPLEREGION, other.GetRgnBox(&box));
    EXPECT_EQ(10, box.right);

    // The framework's halftone brush: a checker in the DC's text and background colours.
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    RECT rcAll = {0, 0, 8, 8};
    dc.FillRect(&rcAll, CDC::GetHalftoneBrush());
    EXPECT_NE(dc.GetPixel(0, 0), dc.GetPixel(1, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), dc.GetPixel(1, 1));
    EXPECT_TRUE(dc.GetPixel(0, 0) == RGB(0, 0, 0) || dc.GetPixel(0, 0) == RGB(255, 255, 255));

    // bm is declared after dc and so destroyed before it; it must be out of the DC by then.
    dc.SelectObject(pOld);
    EXPECT_TRUE(dc.IsKindOf(RUNTIME_CLASS(CDC)));
    EXPECT_TRUE(pen.IsKindOf(RUNTIME_CLASS(CGdiObject)));
    EXPECT_FALSE(pen.IsKindOf(RUNTIME_CLASS(CBrush)));
}
