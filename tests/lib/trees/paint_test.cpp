// The outline's painting: golden pictures of a full outline in both directions, the parts of a
// row where they belong, the highlight, the hint box over the parent window and its clamping
// to the screen, and text with format codes.
#include "treetest.h"
#include "ccfntman.h"
#include "ccstatic.h"

namespace {

const COLORREF kOpen = RGB(0, 160, 0), kLeaf = RGB(160, 160, 160), kClosed = RGB(200, 120, 0);
const COLORREF kTicked = RGB(0, 90, 200), kUnticked = RGB(220, 220, 240);

class OutlinePaint : public OutlineFixture {
protected:
    // The forest open but for Esfandiar's branch, with every part a row can have.
    CCTree& MakeFull(int nLanguage)
    {
        CCTree& tree = Make(nLanguage, 240, 190);
        AddImages(tree, TRUE, TRUE);
        tree.AddLevelColor(RGB(20, 20, 120));
        tree.AddLevelColor(RGB(0, 110, 60));
        tree.AddLevelColor(RGB(150, 40, 40));
        tree.SetColors(CCColor(255, 255, 250), CCColor(0, 0, 128), CCColor(128, 128, 128),
                       CCColor(255, 255, 255));
        ticks.Set(2 - 1, TRUE);
        ticks.Set(3 - 1, TRUE);
        tree.ExpandAll();
        tree.SetCurRecord(5);
        tree.ToggleCurRecord();   // closes Esfandiar
        tree.SetCurRecord(4);
        tree.Invalidate();
        Pump();
        return tree;
    }
    host::Pixels Client() { return ReadClient(pTree); }
    // Columns where a row holds the colour, scanning a line just above its middle (the
    // middle holds the tree line's elbow).
    std::vector<int> Columns(const host::Pixels& px, int nRow, COLORREF clr)
    {
        std::vector<int> v;
        int y = 5 + (nRow - 1) * pTree->GetRowHeight() + pTree->GetRowHeight() / 2 - 2;
        for (int x = 0; x < px.cx; x++)
            if (px.At(x, y) == clr)
                v.push_back(x);
        return v;
    }
};

} // namespace

TEST_F(OutlinePaint, FullOutlineLeftToRight)
{
    MakeFull(2);
    ExpectGolden(pTree, "outline_ltr");
}

TEST_F(OutlinePaint, FullOutlineRightToLeft)
{
    src = ListSource(PersianForest());
    MakeFull(0);
    ExpectGolden(pTree, "outline_rtl");
}

// The outline keeps its canvas between paints: grown and shrunk back, it paints as it did at
// first, in both directions.
TEST_F(OutlinePaint, ResizedAndBackPaintsAsBefore)
{
    struct Case { int nLanguage; const char* pszGolden; };
    for (Case c : {Case{2, "outline_ltr"}, Case{0, "outline_rtl"}}) {
        SCOPED_TRACE(c.pszGolden);
        src = ListSource(c.nLanguage == 2 ? FamilyForest() : PersianForest());
        CCTree& tree = MakeFull(c.nLanguage);
        tree.SetWindowPos(NULL, 0, 0, 330, 260, SWP_NOMOVE | SWP_NOZORDER);
        tree.UpdateWindow();
        Pump();
        tree.SetWindowPos(NULL, 0, 0, 240, 190, SWP_NOMOVE | SWP_NOZORDER);
        tree.Invalidate();
        Pump();
        ExpectGolden(pTree, c.pszGolden);
    }
}

// The outline writes a label left to right in one run, so it takes display order: the words
// show as the library's label shows them from their reading order, and turned the other way
// they do not.
TEST_F(OutlinePaint, RightToLeftLabelShowsWhatALabelShowsOfTheWordsReadingOrder)
{
    const CCColor clrBack(255, 255, 255);
    for (const char* pszWords : {"اسفندیار", "لهراسب", "کوروش بزرگ"}) {
        SCOPED_TRACE(pszWords);
        std::string strDisplay = Glyphs(pszWords);
        std::string strReading(strDisplay.rbegin(), strDisplay.rend());
        CCStatic label(strReading.c_str(), kRtlFont, 0, clrBack, clrBlack, CCStatic::kCentre, NULL,
                       CPoint(0, 0), kEnglishFont);
        ASSERT_TRUE(label.Create(0, CRect(300, 0, 480, 30), &host, 11));
        std::vector<std::string> ink;
        for (const std::string& strLabel : {strDisplay, strReading}) {
            src = ListSource({{strLabel}});
            CCTree& tree = Make(0, 200, 40);
            tree.SetColors(clrBack, clrBack, clrBack, clrBlack);
            tree.Invalidate();
            Pump();
            if (ink.empty()) {
                ink = Ink(&label, clrBlack);
                ASSERT_FALSE(ink.empty());
                EXPECT_EQ(ink, Ink(&tree, clrBlack));
            } else {
                EXPECT_NE(ink, Ink(&tree, clrBlack));
            }
        }
    }
}

// Tick box, state icon and label follow one another from the side the rows grow from.
TEST_F(OutlinePaint, RowPartsInOrderByDirection)
{
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        MakeFull(nLang);
        host::Pixels px = Client();
        // Row 2 (Bahram, ticked, open, level 1): x = 25 from its side.
        std::vector<int> tick = Columns(px, 2, kTicked), icon = Columns(px, 2, kOpen);
        ASSERT_EQ(9u, tick.size());
        ASSERT_EQ(9u, icon.size());
        int x = 25, T = 14, W = 9;
        // The draw area's right edge: less the vertical bar when the rows need one.
        int cx = px.cx - (pTree->GetLayoutCase() == 2 ? 17 : 0);
        if (nLang == 2) {
            EXPECT_EQ(x, tick.front());
            EXPECT_EQ(x + T, icon.front());
        } else {
            EXPECT_EQ(cx - x - 9, tick.front());
            EXPECT_EQ(cx - x - T - W, icon.front());
        }
        // Leaves show the leaf icon, closed nodes the closed one.
        EXPECT_EQ(9u, Columns(px, 3, kLeaf).size());
        EXPECT_EQ(9u, Columns(px, 5, kClosed).size());
        EXPECT_EQ(9u, Columns(px, 5, kUnticked).size());
    }
}

TEST_F(OutlinePaint, HighlightIsTwoPixelsWiderThanTheLabel)
{
    CCTree& tree = MakeFull(2);
    host::Pixels px = Client();
    std::vector<int> high = Columns(px, 4, RGB(128, 128, 128));   // Darius, current, unfocused
    ASSERT_FALSE(high.empty());
    CCFontInfo fi;
    TestFonts()->GetFont(kEnglishFont, &fi, false, 2);
    CClientDC dc(&tree);
    dc.SelectObject(fi.pFont);
    int cx = dc.GetTextExtent("Darius", 6).cx;
    int nLabel = 25 + 14 + 9 + 5;
    EXPECT_EQ(nLabel - 2, high.front());
    EXPECT_EQ(nLabel + cx + 1, high.back());
    tree.SetFocus();
    Pump();
    EXPECT_FALSE(Columns(Client(), 4, RGB(0, 0, 128)).empty());
}

// New colours show on the current row at once, with the focus and without it.
TEST_F(OutlinePaint, NewColoursShowOnTheCurrentRowAtOnce)
{
    const COLORREF kFocusedText = RGB(250, 220, 0), kUnfocusedText = RGB(200, 0, 0);
    CCTree& tree = Make(2, 200, 100);
    for (bool bFocus : {false, true}) {
        SCOPED_TRACE(bFocus);
        if (bFocus)
            tree.SetFocus();
        Pump();
        tree.SetColors(CCColor(255, 255, 255), CCColor(0, 0, 128), CCColor(128, 128, 128),
                       kFocusedText, kUnfocusedText);
        tree.Invalidate();
        Pump();
        host::Pixels px = Client();
        EXPECT_FALSE(Columns(px, 1, bFocus ? RGB(0, 0, 128) : RGB(128, 128, 128)).empty());
        EXPECT_FALSE(Ink(&tree, bFocus ? kFocusedText : kUnfocusedText).empty());
    }
}

// A flat list (indent 0) has no lines and no buttons; level 0 never has lines.
TEST_F(OutlinePaint, FlatListDrawsNoLinesOrButtons)
{
    CCTree& tree = MakeFull(2);
    auto Count = [&](COLORREF clr) {
        host::Pixels px = Client();
        int n = 0;
        for (uint32_t v : px.aPixels)
            n += px.At(0, 0) != CLR_INVALID && RGB((v >> 16) & 255, (v >> 8) & 255, v & 255) == clr;
        return n;
    };
    EXPECT_GT(Count(RGB(120, 0, 120)), 0);   // the expanded button
    EXPECT_GT(Count(RGB(0, 110, 60)), 0);    // level 1 lines (and labels)
    tree.ToggleIndent();
    Pump();
    EXPECT_EQ(0, Count(RGB(120, 0, 120)));
    EXPECT_EQ(0, Count(RGB(240, 160, 240)));
}

// A label cut by the window's edge gets a hint after resting 100 ms; on the current row it has
// the highlight colours and a dotted yellow frame, elsewhere a black frame.
TEST_F(OutlinePaint, HintOverTheParentForACutLabel)
{
    src = ListSource({{"A label much too long for this narrow outline"}, {"Short"}});
    CCTree& tree = Make(2, 120, 60);
    tree.SetSource(&src);
    tree.SetFocus();
    Pump();
    int h = tree.GetRowHeight();
    CPoint pt(30, 5 + h + h / 2);                       // row 2 fits: no hint
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    Tick(150);
    EXPECT_FALSE(tree.IsHintShown());
    pt.y = 5 + h / 2;                                   // row 1 (current) is cut
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    Tick(50);
    EXPECT_FALSE(tree.IsHintShown());
    Tick(60);
    ASSERT_TRUE(tree.IsHintShown());
    CCRect rc = tree.GetHintRect();
    EXPECT_GT(rc.right, 120);                           // over the parent, past the outline
    host::Pixels px = ReadClient(&host);
    EXPECT_EQ(RGB(255, 255, 0), px.At(rc.left, rc.top));
    EXPECT_EQ(RGB(0, 0, 128), px.At(rc.left + 1, rc.top + 1));
    // A key takes it away and gives back what it covered.
    tree.SendMessage(WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_FALSE(tree.IsHintShown());
    EXPECT_NE(RGB(255, 255, 0), ReadClient(&host).At(rc.left, rc.top));

    // Not the current row: background and a black frame.
    tree.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    Tick(110);
    ASSERT_TRUE(tree.IsHintShown());
    px = ReadClient(&host);
    rc = tree.GetHintRect();
    EXPECT_EQ(RGB(0, 0, 0), px.At(rc.left, rc.top + 1));
    EXPECT_EQ(RGB(255, 255, 255), px.At(rc.left + 1, rc.top + 1));
}

struct ClampCase {
    const char* pszName;
    int nLanguage;
    int xTree;        // the outline's left in the parent
    int nLabelRepeat; // how long the label is
};

// Hints near the screen's edges stay on it; a text wider than the room is cut.
TEST_F(OutlinePaint, HintsAreClampedToTheScreen)
{
    int sw = GetSystemMetrics(SM_CXSCREEN);
    HostWindow wide(sw, 200);
    const ClampCase kCases[] = {
        {"English at the right edge", 2, sw - 100, 3},
        {"English wider than the screen", 2, sw - 100, 60},
        {"right to left at the left edge", 0, 0, 3},
        {"right to left wider than the screen", 0, 0, 60},
    };
    for (const ClampCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        std::string strLabel;
        for (int i = 0; i < c.nLabelRepeat; i++)
            strLabel += c.nLanguage == 2 ? "Long label " : "\x9F\x64\x31 \x33\x74\xA9\xA4 ";
        src = ListSource({{strLabel}});
        delete pTree;
        pTree = new CCTree(&src, NULL, NULL, NULL, FontFor(c.nLanguage), c.nLanguage);
        pTree->Create(WS_CHILD | WS_VISIBLE, CRect(c.xTree, 0, c.xTree + 100, 100), &wide, 100);
        pTree->SetFocus();
        Pump();
        int h = pTree->GetRowHeight();
        int x = c.nLanguage == 2 ? 40 : 60;
        pTree->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, 5 + h / 2));
        Tick(110);
        ASSERT_TRUE(pTree->IsHintShown());
        CCRect rc = pTree->GetHintRect();
        EXPECT_GE(rc.left, 2);
        EXPECT_LE(rc.right, sw - 2);
        if (c.nLabelRepeat > 10) {
            EXPECT_EQ(2, rc.left);
            EXPECT_EQ(sw - 2, rc.right);
        }
        pTree->SendMessage(WM_KEYDOWN, VK_SHIFT, 1);
    }
    delete pTree;
    pTree = nullptr;
}

// Text with format codes: a colour code and a language switch in the middle of a line.
TEST_F(OutlinePaint, CodedTextSwitchesFontsAndColours)
{
    CCTree& tree = Make(2, 200, 100);
    CCFontInfo fiEnglish;
    TestFonts()->GetFont(kEnglishFont, &fiEnglish, false, 2);
    auto Advance = [&](const char* psz) {
        int n = 0;
        for (; *psz; psz++)
            n += fiEnglish.pCharWidths[(BYTE)*psz] - fiEnglish.nOverhangA - fiEnglish.nOverhangB;
        return n;
    };
    Board board(200, 40);
    CClientDC dc(&board);
    CSize sz = tree.DrawCodedText(&dc, 10, 5, "Ab\\f\\255\\000\\000cd", kEnglishFont, 2);
    EXPECT_EQ(Advance("Abcd"), sz.cx);
    EXPECT_EQ(fiEnglish.nHeight, sz.cy);
    // The red part starts where "Ab" ends.
    host::Pixels px = ReadClient(&board);
    int nRed = 0, nFirstRed = 1000;
    for (int y = 0; y < px.cy; y++)
        for (int x = 0; x < px.cx; x++)
            if (px.At(x, y) == RGB(255, 0, 0)) {
                nRed++;
                nFirstRed = std::min(nFirstRed, x);
            }
    EXPECT_GT(nRed, 0);
    EXPECT_GE(nFirstRed, 10 + Advance("Ab") - 1);
    // A language code takes the other language's font of the same number; the text keeps
    // going the call's way.
    CCFontInfo fiOther;
    TestFonts()->GetFont(kEnglishFont, &fiOther, false, 0);
    int nOther = fiOther.pCharWidths[0x33] - fiOther.nOverhangA - fiOther.nOverhangB;
    EXPECT_EQ(Advance("A") + nOther, tree.DrawCodedText(&dc, 10, 5, "A\\G\\000\x33", kEnglishFont, 2).cx);
    // Measuring draws nothing and gives the same size.
    EXPECT_EQ(sz, tree.MeasureCodedText(&dc, "Ab\\f\\255\\000\\000cd", kEnglishFont, 2));
}
