// The visible page: glyphs drawn from the line's start edge, the palette's text and background
// roles, selection, and link rectangles registered per line.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"
#include "ccimage.h"
#include "golden.h"

namespace {

class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
};

// The surface the page is drawn into.
struct Surface : DibSurface {
    using DibSurface::DibSurface;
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
};

class DrawTest : public testing::Test {
protected:
    void Show(std::initializer_list<const char*> texts, int nHeight = 200)
    {
        for (const char* psz : texts)
            src.AddParagraph(psz);
        view.SetHorzMargins(10, 10);
        view.SetVertMargins(0, 0);
        ASSERT_TRUE(view.Create(CRect(0, 0, 316, nHeight), &parent, 5));
        view.DrawPage(&surface.dc);
    }
    CCFontManager* pFonts = TestFonts();
    Parent     parent;
    CCStrParag src;
    CCView     view {&src, NULL, NULL, 0};
    Surface    surface {300, 400};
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

// A solid image of one colour, for marks, icons and backgrounds.
void Solid(CCImage* p, int cx, int cy, COLORREF clr)
{
    p->Create(cx, cy, 24, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            p->SetPixelColor(x, y, clr);
}

// Every alignment both ways, the palette's roles for the caret paragraph and the others, a
// selection over two paragraphs, a highlight, a link and underlined text.
TEST_F(DrawTest, GoldenAlignmentsAndRoles)
{
    view.SetPaletteColors(0, CCColor(40, 40, 40), CCColor(250, 250, 240), CCColor(255, 255, 255),
                          CCColor(0, 0, 120), CCColor(225, 235, 250), CCColor(255, 255, 200),
                          CCColor(200, 0, 0), CCColor(60, 110, 170), CCColor(255, 220, 0),
                          CCColor(0, 120, 0), CCColor(120, 0, 120), CCColor(230, 80, 0));
    view.SetHilitCurParag(TRUE);
    view.SetParagraphSpace(4);
    Show({"\\G\\002left", "\\G\\002\\Ccentre", "\\G\\002\\Rright",
          "\\G\\002\\Fjustified English text over two lines of the page",
          "right", "\\Ccentre", "\\Lleft", "\\Fjustified right to left text over two lines",
          "\\G\\002\\A\\001a \\k\\005\\000\\000\\000link\\E and words"}, 400);
    view.SetSel(1, 3, 3, 10);
    view.GetDataManager().AddHilit(CCVPos(5, 2), CCVPos(5, 6), CCColor(255, 180, 180), 1);
    view.DrawPage(&surface.dc);
    ExpectGolden(surface.dc.m_hDC, "alignments_roles");
}

// Marks before their characters, an icon button, diacritics in the normal and the selected
// colour, kashida in a justified right-to-left line and a background image fixed to the text
// area.
TEST_F(DrawTest, GoldenMarksIconsDiacriticsAndKashida)
{
    CCImage mark1, mark16, mark2, icon, iconDown, back;
    Solid(&mark1, 5, 9, RGB(0, 160, 0));
    Solid(&mark16, 5, 9, RGB(0, 0, 200));
    Solid(&mark2, 5, 9, RGB(200, 0, 0));
    Solid(&icon, 14, 12, RGB(250, 150, 0));
    Solid(&iconDown, 14, 12, RGB(120, 60, 0));
    back.Create(300, 400, 24, 0);
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 300; x++)
            back.SetPixelColor(x, y, (x / 10 + y / 10) % 2 ? RGB(235, 235, 250) : RGB(250, 250, 235));
    // Diacritics in red, selected ones in yellow on the dark blue of the selection.
    view.SetPaletteColors(0, clrBlack, clrWhite, clrWhite, clrBlack, clrWhite, clrWhite,
                          CCColor(220, 0, 0), CCColor(20, 40, 120), CCColor(255, 230, 0),
                          CCColor(0, 120, 0), CCColor(120, 0, 120), CCColor(230, 80, 0));
    view.SetMarkImages(&mark1, &mark2, &mark16);
    view.AddIcon(&icon, &iconDown);
    view.SetBackImage(&back, 0, 0, FALSE, FALSE);
    CCVDataManager& dm = view.GetDataManager();
    dm.AddMark1(CCViewCaret(CCVPos(0, 5)), 1);
    dm.AddMark16(CCViewCaret(CCVPos(0, 5)), 2);
    dm.AddMark2(CCViewCaret(CCVPos(1, 3)), 3);
    std::string strErab = "ab\300cd\277e f\322gh\326";
    // Long words leave wide gaps to stretch.
    std::string strJust = "\\Fshort abcdefghijklmnop short abcdefghijklmnop end";
    Show({"\\G\\002mark marked word", "word with mark", strErab.c_str(), strJust.c_str(),
          "\\G\\002icon \\W\\000\\000\\000\\000\\009\\000\\000 button",
          "\\G\\002more text below", "\\G\\002and more", "\\G\\002than the page holds",
          "\\G\\002so that it scrolls", "\\G\\002by a line", "\\G\\002or two", "\\G\\002or three",
          "\\G\\002the last line"}, 400);
    view.SetSel(2, 1, 2, 3);
    view.DrawPage(&surface.dc);
    ExpectGolden(surface.dc.m_hDC, "marks_icons_diacritics");
    // The mark icons and the icon button are sensitive; the kind-1 mark is not.
    int nKind = -1, nId = -1;
    int nSense16 = 0, nSense2 = 0, nIcons = 0;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 300; x += 2)
            if (dm.HitTestSense(x, y, &nKind, &nId)) {
                nSense16 += nKind == 3 && nId == 2;
                nSense2 += nKind == 2 && nId == 3;
                nIcons += nKind == 1 && nId == 9;
            }
    EXPECT_GT(nSense16, 0);
    EXPECT_GT(nSense2, 0);
    EXPECT_GT(nIcons, 0);
    // The background image stays fixed to the text area: after a scroll the right margin shows
    // the same pixels, and they are the image's checkerboard.
    std::vector<COLORREF> margin;
    for (int y = 0; y < 400; y++)
        margin.push_back(surface.At(296, y));
    EXPECT_NE(margin[5], margin[15]);
    int nTop = view.GetTopLine();
    view.ScrollLineDown();
    ASSERT_EQ(nTop + 1, view.GetTopLine());
    view.DrawPage(&surface.dc);
    for (int y = 0; y < 400; y++)
        ASSERT_EQ(margin[y], surface.At(296, y)) << y;
}

} // namespace
