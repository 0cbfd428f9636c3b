// The visible page: glyphs drawn from the line's start edge, the palette's text and background
// roles, selection, and link rectangles registered per line.
#include "viewtest.h"
#include "ccview.h"
#include "ccstrpar.h"
#include "ccimage.h"
#include "golden.h"
#include "ccstatic.h"
#include "../../support/persian.h"
#include "../../support/ink.h"

#include <algorithm>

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

// The rows of ink (pixels other than the background) in a rectangle, cut to the ink's bounds.
template <class At>
std::vector<std::string> Ink(At at, int cx, int cy, COLORREF clrBack)
{
    return InkRows(cx, cy, [&](int x, int y) { return at(x, y) != clrBack; });
}

TEST_F(DrawTest, RealWordsShowWhatALabelShowsInEveryAlignment)
{
    // The view lays a right-to-left paragraph from its right end, as the label does, so both
    // take the converter's reading order and show the same glyphs; the same text reversed does
    // not. A sentence with a figure in it too: code 52 keeps the digits in reading order.
    const char* apszUtf8[] = {"کتاب را روی میز گذاشت", "سال 1385 بود"};
    const char* apszAlign[] = {"", "\\R", "\\C", "\\L"};
    for (const char* pszUtf8 : apszUtf8) {
        std::string strReading = persian::ScreenGlyphs(pszUtf8);
        ASSERT_GT(strReading.size(), 8u) << pszUtf8;
        CCStatic label(strReading.c_str(), 1, 0, CCColor(255, 255, 255), CCColor(0, 0, 0),
                       CCStatic::kCentre, NULL, CPoint(0, 0), 13);
        ASSERT_TRUE(label.Create(0, CRect(0, 300, 290, 330), &parent, 11));
        label.UpdateWindow();
        host::Pixels shown;
        shown.cx = 290, shown.cy = 30;
        {
            HDC hdc = ::GetDC(label.m_hWnd);
            for (int y = 0; y < 30; y++)
                for (int x = 0; x < 290; x++)
                    shown.aPixels.push_back(GetPixel(hdc, x, y));
            ::ReleaseDC(label.m_hWnd, hdc);
        }
        std::vector<std::string> want =
            Ink([&](int x, int y) { return (COLORREF)shown.aPixels[y * 290 + x]; }, 290, 30, RGB(255, 255, 255));
        ASSERT_FALSE(want.empty());
        std::string strReversed(strReading.rbegin(), strReading.rend());
        for (const char* pszAlign : apszAlign) {
            CCStrParag src;
            src.AddParagraph((std::string(pszAlign) + "\\T\\001" + strReading).c_str());
            src.AddParagraph((std::string(pszAlign) + "\\T\\001" + strReversed).c_str());
            CCView v(&src, NULL, NULL, 0);
            v.SetHilitCurParag(FALSE);
            v.SetHorzMargins(10, 10);
            v.SetVertMargins(0, 0);
            ASSERT_TRUE(v.Create(CRect(0, 0, 316, 200), &parent, 6));
            Surface page(300, 200);
            v.DrawPage(&page.dc);
            int h0 = v.GetDataManager().GetLineInfo(0).nHeight;
            int h1 = v.GetDataManager().GetLineInfo(1).nHeight;
            COLORREF clrBack = page.At(0, 0);
            auto at = [&](int dy) { return [&page, dy](int x, int y) { return page.At(x, y + dy); }; };
            EXPECT_EQ(want, Ink(at(0), 300, h0, clrBack)) << pszUtf8 << " " << pszAlign;
            EXPECT_NE(want, Ink(at(h0), 300, h1, clrBack)) << pszUtf8 << " " << pszAlign;
            v.DestroyWindow();
        }
        label.DestroyWindow();
    }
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

// A 24-bit picture of 10-pixel squares in two light tints, for a background fixed to the text.
void Checkered(CCImage* p, int cx, int cy)
{
    p->Create(cx, cy, 24, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            p->SetPixelColor(x, y, (x / 10 + y / 10) % 2 ? RGB(235, 235, 250) : RGB(250, 250, 235));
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
    // The right-to-left paragraphs are real words in the converter's reading order.
    std::string strRight = persian::ScreenGlyphs("از راست");
    std::string strCentre = "\\C" + persian::ScreenGlyphs("در میانه");
    std::string strLeft = "\\L" + persian::ScreenGlyphs("از چپ");
    std::string strJustified = "\\F" + persian::ScreenGlyphs("متن فارسی که از راست به چپ در دو سطر صفحه پخش می‌شود");
    Show({"\\G\\002left", "\\G\\002\\Ccentre", "\\G\\002\\Rright",
          "\\G\\002\\Fjustified English text over two lines of the page",
          strRight.c_str(), strCentre.c_str(), strLeft.c_str(), strJustified.c_str(),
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
    Checkered(&back, 300, 400);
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

// Runs of glyphs that one call draws end where the font, the colour or the pen's height
// changes, and where anything else is drawn between two glyphs: a colour and a font change in
// the middle of a word both ways, a Latin run inside right-to-left text, justified lines with
// their kashida, a selection and a highlight starting inside words, diacritics, underline and
// a link. The kept picture was drawn one glyph a call.
TEST_F(DrawTest, GoldenRunsAcrossFontsColoursAndDirections)
{
    view.SetPaletteColors(0, CCColor(40, 40, 40), CCColor(250, 250, 240), CCColor(255, 255, 255),
                          CCColor(0, 0, 120), CCColor(225, 235, 250), CCColor(255, 255, 200),
                          CCColor(30, 30, 30), CCColor(60, 110, 170), CCColor(255, 220, 0),
                          CCColor(0, 120, 0), CCColor(120, 0, 120), CCColor(230, 80, 0));
    std::string strWords = persian::ScreenGlyphs("کتاب را روی میز گذاشت");
    std::string strColour = strWords.substr(0, 5) + "\\f\\200\\000\\000" + strWords.substr(5, 6)
                            + "\\E" + strWords.substr(11);
    std::string strFont = strWords.substr(0, 4) + "\\T\\002" + strWords.substr(4, 7) + "\\T\\001"
                          + strWords.substr(11);
    std::string strMixed = strWords.substr(0, 8) + "\\G\\002 Latin 123 \\G\\000" + strWords.substr(8);
    std::string strJustified = "\\F" + persian::ScreenGlyphs("متن فارسی که از راست به چپ در دو سطر صفحه پخش می‌شود")
                               + "\\f\\000\\120\\000" + persian::ScreenGlyphs("با رنگی دیگر در میان") + "\\E"
                               + persian::ScreenGlyphs("و باز هم متن");
    std::string strErab = "ab\300cd\277e f\322gh\326 \\f\\000\\000\\200i\300j\\E";
    Show({"\\G\\002wo\\f\\200\\000\\000rd in red\\E and a wo\\T\\002rd in an\\T\\000other font",
          strColour.c_str(), strFont.c_str(), strMixed.c_str(), strJustified.c_str(),
          "\\G\\002\\Fjustified English text over two lines of the page, then more",
          strErab.c_str(),
          "\\G\\002\\A\\001under\\f\\000\\120\\000lined\\E and a \\k\\005\\000\\000\\000li\\f\\200\\000\\000nk\\E\\E text"},
         400);
    view.SetSel(4, 3, 4, 9);
    view.GetDataManager().AddHilit(CCVPos(1, 2), CCVPos(1, 7), CCColor(255, 180, 180), 1);
    view.DrawPage(&surface.dc);
    ExpectGolden(surface.dc.m_hDC, "runs_fonts_colours_directions");
}

// A line of one font and colour goes to the device in one call, its justified stretch with it;
// each change of colour starts a new call.
TEST_F(DrawTest, ALineOfOneFontAndColourIsOneCall)
{
    std::string strJustified = "\\F" + persian::ScreenGlyphs("متن فارسی که از راست به چپ در دو سطر صفحه پخش می‌شود و باز هم");
    for (const char* psz : {strJustified.c_str(), "\\G\\002one \\f\\200\\000\\000red\\E word"})
        src.AddParagraph(psz);
    view.SetHilitCurParag(FALSE);
    view.SetHorzMargins(10, 10);
    view.SetVertMargins(0, 0);
    ASSERT_TRUE(view.Create(CRect(0, 0, 316, 200), &parent, 5));
    host::StartTextLog();
    view.DrawPage(&surface.dc);
    host::StopTextLog();
    // Background fills come as text calls of no characters.
    std::vector<host::TextRecord> log;
    for (const host::TextRecord& r : host::TextLog())
        if (!r.text.empty())
            log.push_back(r);
    CCVDataManager& dm = view.GetDataManager();
    ASSERT_GE(dm.GetLineCount(), 3);
    const CCLineInfo& li = dm.GetLineInfo(0);
    int nStretch = 0;
    for (int i = 0; i < li.nCharCount; i++)
        nStretch += std::max(0, int(li.pCharInfo[i].nStretch));
    ASSERT_GT(nStretch, 0) << "the first line is stretched";
    ASSERT_EQ(size_t(dm.GetLineCount() - 1 + 3), log.size());
    EXPECT_EQ(size_t(li.nCharCount + nStretch), log[0].text.size());
    const host::TextRecord* pLast = &log[log.size() - 3];
    EXPECT_EQ("one ", pLast[0].text);
    EXPECT_EQ("red", pLast[1].text);
    EXPECT_EQ(RGB(200, 0, 0), pLast[1].crText);
    EXPECT_EQ(" word", pLast[2].text);
    EXPECT_EQ(pLast[0].crText, pLast[2].crText);
}

// Plain characters drawn in one run show what the same characters written as escapes show, one
// token each: real words in every alignment, justified lines with kashida, fonts, colours and
// directions changing mid-line, another palette, repeats, links, an underlined font,
// diacritics, a selection over three paragraphs, highlights, marks, a background image and the
// view's underline; the lines above the first visible one are read without painting.
TEST_F(DrawTest, RunsOfPlainCharactersDrawAsCharacterByCharacter)
{
    std::vector<std::string> words = persian::WordLines(3989);
    ASSERT_GE(words.size(), 40u) << "Debian's Persian word list (myspell-fa) is not installed";
    const char* const apszAlign[] = {"", "\\F", "\\C", "\\L", "\\R"};
    std::vector<std::string> texts;
    for (size_t i = 0; i + 4 < words.size() && texts.size() < 10; i += 4) {
        std::string strParag = apszAlign[texts.size() % 5];
        for (size_t k = i; k < i + 4; k++)
            strParag += persian::Convert(persian::Convert(words[k], 1), 52) + " ";
        texts.push_back(strParag);
    }
    std::string strWords = persian::ScreenGlyphs("متن فارسی که از راست به چپ در دو سطر صفحه پخش می‌شود");
    texts.insert(texts.begin() + 2, "ab \\P\\001" + strWords.substr(0, 20) + "\\E cd " + strWords);
    texts.push_back("\\F" + strWords + "\\f\\000\\120\\000" + strWords.substr(0, 12) + "\\E" + strWords);
    texts.push_back("\\G\\002\\Fjustified English text over two lines of the page, then more");
    texts.push_back("\\Fab\\T\\002cd ef\\T\\001gh \\G\\002 Latin 123 \\G\\000" + strWords);
    texts.push_back("ab\300cd\277e f\322gh\326 \\f\\000\\000\\200i\300j\\E "
                    + std::string(3, (char)238) + "kl");
    texts.push_back("ab\\m\\120\\007\\000cd \\m\\032\\003\\000ef");
    texts.push_back("\\G\\002\\A\\001under\\f\\000\\120\\000lined\\E and a \\k\\005\\000\\000\\000li"
                    "\\f\\200\\000\\000nk\\E over the\\E end of the line and on");
    CCImage mark1, mark16, mark2, back;
    Solid(&mark1, 5, 9, RGB(0, 160, 0));
    Solid(&mark16, 5, 9, RGB(0, 0, 200));
    Solid(&mark2, 5, 9, RGB(200, 0, 0));
    Checkered(&back, 300, 1000);
    struct Case {
        const char* pszName;
        bool        bSel, bMarks, bBack, bHilits, bUnderline, bScroll;
    };
    const Case acases[] = {
        {"plain", false, false, false, false, false, false},
        {"selection and marks", true, true, false, false, false, false},
        {"background image", true, false, true, false, false, false},
        {"highlights", true, false, false, true, false, false},
        {"underline", true, false, false, false, true, false},
        {"scrolled", true, true, false, false, false, true},
    };
    for (const Case& c : acases) {
        SCOPED_TRACE(c.pszName);
        std::vector<std::vector<COLORREF>> pictures;
        for (bool bEscaped : {false, true}) {
            CCStrParag text;
            for (const std::string& t : texts)
                text.AddParagraph((bEscaped ? Escaped(t) : t).c_str());
            CCView v(&text, NULL, NULL, 0);
            // Palette 1 for the code that switches to it; palette 0, set last, is the one shown.
            v.SetPaletteColors(1, CCColor(0, 90, 0), CCColor(240, 250, 240), CCColor(255, 255, 255),
                               CCColor(0, 120, 60), CCColor(220, 245, 220), CCColor(255, 255, 200),
                               CCColor(220, 0, 0), CCColor(60, 110, 170), CCColor(255, 220, 0),
                               CCColor(0, 120, 0), CCColor(120, 0, 120), CCColor(230, 80, 0));
            v.SetPaletteColors(0, CCColor(40, 40, 40), CCColor(250, 250, 240), CCColor(255, 255, 255),
                               CCColor(0, 0, 120), CCColor(225, 235, 250), CCColor(255, 255, 200),
                               CCColor(220, 0, 0), CCColor(60, 110, 170), CCColor(255, 220, 0),
                               CCColor(0, 120, 0), CCColor(120, 0, 120), CCColor(230, 80, 0));
            v.SetHorzMargins(10, 10);
            v.SetVertMargins(0, 0);
            if (c.bUnderline) {
                v.SetUnderline(TRUE);
                v.SetUnderlinePen(CCColor(200, 0, 200), 1, PS_SOLID);
            }
            CCVDataManager& dm = v.GetDataManager();
            if (c.bMarks) {
                v.SetMarkImages(&mark1, &mark2, &mark16);
                dm.AddMark1(CCViewCaret(CCVPos(0, 5)), 1);
                dm.AddMark16(CCViewCaret(CCVPos(11, 3)), 2);
                dm.AddMark2(CCViewCaret(CCVPos(12, 9)), 3);
            }
            if (c.bBack)
                v.SetBackImage(&back, 0, 0, FALSE, TRUE);
            if (c.bHilits) {
                dm.AddHilit(CCVPos(1, 2), CCVPos(1, 9), CCColor(255, 180, 180), 1);
                dm.AddHilit(CCVPos(15, 4), CCVPos(15, 20), CCColor(180, 255, 180), 2);
            }
            ASSERT_TRUE(v.Create(CRect(0, 0, 316, 1000), &parent, 7));
            if (c.bSel)
                v.SetSel(2, 6, 4, 3);
            if (c.bScroll)
                v.ScrollLineDown();
            Surface page(300, 1000);
            v.DrawPage(&page.dc);
            std::vector<COLORREF> pixels;
            for (int y = 0; y < 1000; y++)
                for (int x = 0; x < 300; x++)
                    pixels.push_back(page.At(x, y));
            pictures.push_back(pixels);
            v.DestroyWindow();
        }
        int nDiffer = 0, nFirst = -1;
        for (size_t i = 0; i < pictures[0].size(); i++)
            if (pictures[0][i] != pictures[1][i] && nDiffer++ == 0)
                nFirst = (int)i;
        EXPECT_EQ(0, nDiffer) << "first at x " << nFirst % 300 << ", y " << nFirst / 300;
    }
}

} // namespace
