// CFont and the text members of CDC.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>

// The tests create CFont objects, select them into memory DCs and compare what CDC reports with
// the LOGFONT values and the expected heights. CreatePointFont takes tenths of a point and
// converts them to a negative character height for the DC. The second test checks that a handle
// leads back to its CFont and that a font made again from its own LOGFONT measures alike.
TEST(MfcFont, PointFontsAreCharacterHeightsAtTheDcResolution)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    LOGFONTA lf;
    ASSERT_EQ(int(sizeof lf), font.GetLogFont(&lf));
    // 80 tenths of a point is 8 * 96 / 72 = 10.67 pixels, which rounds to 11.
    EXPECT_EQ(-11, lf.lfHeight) << "8 points at 96 dpi, rounded";
    EXPECT_STREQ("MS Sans Serif", lf.lfFaceName);
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRICA tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(13, tm.tmHeight) << "the 8-point bitmap size";
    char szFace[LF_FACESIZE];
    EXPECT_GT(dc.GetTextFace(sizeof szFace, szFace), 0);
    EXPECT_STREQ("MS Sans Serif", szFace);
    int anWidth[2];
    ASSERT_TRUE(dc.GetCharWidth('a', 'b', anWidth));
    SIZE sz = dc.GetTextExtent("ab", 2);
    EXPECT_EQ(anWidth[0] + anWidth[1], sz.cx);
    EXPECT_EQ(13, sz.cy);

    // In a mapping mode with other units the height is in the DC's logical units.
    dc.SelectObject(pOld);
    ::SetMapMode(dc.m_hDC, MM_LOMETRIC);
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(120, "Arial", &dc));
    big.GetLogFont(&lf);
    EXPECT_EQ(-42, lf.lfHeight) << "12 points = 16 pixels = 4.2 mm";
    dc.SelectObject(&big);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_NEAR(42, tm.tmHeight - tm.tmInternalLeading, 3) << "metrics come back in tenths of a millimetre";
    // big is declared after dc and so destroyed first, hence the old font goes back in before
    // that.
    dc.SelectObject(pOld);
}

TEST(MfcFont, FromHandleAndCreateFont)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman"));
    // The same address must come back, not a temporary wrapper around the handle.
    EXPECT_EQ(&font, CFont::FromHandle(static_cast<HFONT>(font.m_hObject)));
    LOGFONTA lf;
    font.GetLogFont(&lf);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(1, lf.lfItalic);
    CFont again;
    ASSERT_TRUE(again.CreateFontIndirect(&lf));
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    TEXTMETRICA tm1, tm2;
    CFont* pOld = dc.SelectObject(&font);
    dc.GetTextMetrics(&tm1);
    dc.SelectObject(&again);
    dc.GetTextMetrics(&tm2);
    dc.SelectObject(pOld);
    EXPECT_EQ(0, memcmp(&tm1, &tm2, sizeof tm1));
    EXPECT_NE(0, tm1.tmItalic);
    EXPECT_EQ(FW_BOLD, tm1.tmWeight);
}
