// The visible page: glyphs drawn from the line's start edge, the palette's text and background
// roles, selection, and link rectangles registered per line.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"

namespace {

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
};

// A 24-bit surface the page is drawn into, read pixel by pixel.
struct Surface {
    Surface(int cx, int cy) : nWidth(cx), nHeight(cy)
    {
        dc.CreateCompatibleDC(NULL);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        hbm = CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, (void**)&pBits, NULL, 0);
        hOld = SelectObject(dc.m_hDC, hbm);
    }
    ~Surface()
    {
        SelectObject(dc.m_hDC, hOld);
        DeleteObject(hbm);
    }
    COLORREF At(int x, int y) const
    {
        DWORD d = pBits[y * nWidth + x];
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
    // The columns of a row band that hold the colour.
    std::pair<int, int> Span(COLORREF clr, int yTop, int yBottom) const
    {
        int l = -1, r = -1;
        for (int y = yTop; y < yBottom; y++)
            for (int x = 0; x < nWidth; x++)
                if (At(x, y) == clr) {
                    if (l < 0 || x < l)
                        l = x;
                    if (x > r)
                        r = x;
                }
        return {l, r};
    }
    CDC      dc;
    HBITMAP  hbm;
    HGDIOBJ  hOld;
    DWORD*   pBits = nullptr;
    int      nWidth, nHeight;
};

class DrawTest : public testing::Test {
protected:
    void Show(std::initializer_list<const char*> texts)
    {
        for (const char* psz : texts)
            src.AddParagraph(psz);
        view.SetHorzMargins(10, 10);
        view.SetVertMargins(0, 0);
        ASSERT_TRUE(view.Create(CRect(0, 0, 316, 200), &parent, 5));
        view.DrawPage(&surface.dc);
    }
    CCFontManager* pFonts = TestFonts();
    Parent     parent;
    CCStrParag src;
    CCView     view {&src, NULL, NULL, 0};
    Surface    surface {300, 200};
};

TEST_F(DrawTest, RightToLeftFromTheRightEdgeAndEnglishFromTheLeft)
{
    Show({"\\G\\002ab", "ab", ""});
    CCVDataManager& dm = view.GetDataManager();
    int h0 = dm.GetLineInfo(0).nHeight, h1 = dm.GetLineInfo(1).nHeight;
    // Text of the other paragraphs in palette entry 6 (black), background entry 4 (white).
    std::pair<int, int> eng = surface.Span(RGB(0, 0, 0), 0, h0);
    std::pair<int, int> far = surface.Span(RGB(0, 0, 0), h0, h0 + h1);
    ASSERT_GE(eng.first, 0);
    ASSERT_GE(far.first, 0);
    EXPECT_GE(eng.first, 10);
    EXPECT_LT(eng.second, 60);
    EXPECT_GT(far.first, 240);
    EXPECT_LT(far.second, 290);
    EXPECT_EQ(RGB(255, 255, 255), surface.At(150, h0 / 2));
    EXPECT_EQ(RGB(255, 255, 255), surface.At(150, 190));
}

TEST_F(DrawTest, SelectionAndCaretParagraphTakeTheirRoles)
{
    view.SetPaletteColors(0, CCColor(0, 0, 1), CCColor(0, 0, 4), CCColor(0, 0, 5),
                          CCColor(0, 0, 3), CCColor(0, 0, 7), CCColor(0, 0, 2),
                          CCColor(0, 0, 11), CCColor(0, 0, 9), CCColor(0, 0, 10),
                          CCColor(0, 0, 8), CCColor(0, 0, 12), CCColor(0, 0, 13));
    Show({"\\G\\002abc", "\\G\\002def"});
    // The caret stands in paragraph 0: its background is entry 1, the other's entry 4.
    int h0 = view.GetDataManager().GetLineInfo(0).nHeight;
    EXPECT_EQ(RGB(0, 0, 7), surface.At(200, 1));
    EXPECT_EQ(RGB(0, 0, 4), surface.At(200, h0 + 1));
    EXPECT_NE(-1, surface.Span(RGB(0, 0, 3), 0, h0).first);      // caret paragraph's text
    EXPECT_NE(-1, surface.Span(RGB(0, 0, 1), h0, 2 * h0).first); // the other's text
}

TEST_F(DrawTest, AWrappedLinkHasOneRectanglePerLine)
{
    std::string strLink = "\\G\\002\\k\\007\\000\\000\\000";
    for (int i = 0; i < 12; i++)
        strLink += "link ";
    strLink += "\\E end";
    Show({strLink.c_str()});
    CCVDataManager& dm = view.GetDataManager();
    ASSERT_GE(dm.GetLineCount(), 2);
    EXPECT_EQ(dm.GetLineCount(), dm.GetRectSenseCount());
    int nKind = -1, nId = -1;
    EXPECT_TRUE(dm.HitTestSense(15, 2, &nKind, &nId));
    EXPECT_EQ(0, nKind);
    EXPECT_EQ(7, nId);
    EXPECT_TRUE(dm.HitTestSense(15, dm.GetLineInfo(0).nHeight + 2, &nKind, &nId));
    EXPECT_EQ(7, nId);
}

} // namespace
