// The view window: listeners, border insets, its child windows, attach and detach through a
// form item's record, content changes.
#include "viewtest.h"
#include "ccview.h"
#include "ccvitem.h"
#include "ccstrpar.h"
#include "ccscrbar.h"
#include "ccscritm.h"
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace view_test {

namespace {

struct Event { CWnd* pWnd; WPARAM nCode; LPARAM lParam; };

std::vector<Event>& Events()
{
    static std::vector<Event> v;
    return v;
}

class Parent : public CWnd {
public:
    Parent(CWnd* pOwner = NULL)
    {
        if (pOwner)
            CreateEx(0, NULL, "", WS_CHILD, 0, 0, 1, 1, pOwner->m_hWnd, NULL);
        else
            CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL);
    }
    ~Parent() override { DestroyWindow(); }

protected:
    afx_msg LRESULT OnViewEvent(WPARAM wParam, LPARAM lParam)
    {
        Events().push_back({this, wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_MESSAGE(CCM_VIEWEVENT, OnViewEvent)
END_MESSAGE_MAP()

// A text-view form item as the forms library makes one, reduced to its record.
class TestViewItem : public CCViewItemData {
public:
    TestViewItem()
    {
        info.SetFontManager(TestFonts());
        state.SetFontManager(TestFonts());
    }
    void Inform(WORD nCode) override { anCodes.push_back(nCode); }
    CCScrollItemData* GetScrollItem() override { return pScroll; }
    CWnd* GetProgressWnd() override { return pProgressWnd; }
    CWnd* GetSenderWnd(LPARAM lParam) override { return (CWnd*)lParam; }
    std::vector<WORD> anCodes;
    CCScrollItemData* pScroll = NULL;
    CWnd* pProgressWnd = NULL;
};

class TestScrollItem : public CCScrollItemData {
public:
    void  Inform(UINT) override {}
    CWnd* GetWnd() override { return pBar; }
    int   GetPos() override { return nPos; }
    void  SetPos(int n, BOOL) override { nPos = n; }
    void  SetPageStep(int n) override { nPage = n; }
    void  HandleKey(UINT, UINT, UINT) override {}
    void  SetRange(int nLo, int nHi, BOOL) override { nMin = nLo; nMax = nHi; }
    CWnd* pBar = NULL;
};

class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        Events().clear();
        for (int i = 0; i < 30; i++)
            src.AddParagraph(("paragraph " + std::to_string(i)).c_str());
    }
    Parent     parent;
    CCStrParag src;
};

TEST_F(ViewTest, ListenersHearTheCodesTheirMaskSharesABitWith)
{
    Parent one(&parent), sixteen(&parent), all(&parent);
    CCView view(&src, NULL, NULL, 0);
    view.AddInformWnd(&one, 0x0001);
    view.AddInformWnd(&sixteen, 0x0010);
    view.AddInformWnd(&all, 0xFFFF);
    for (WORD nCode = 1; nCode <= 28; nCode++)
        view.Inform(nCode);
    std::vector<WPARAM> anOne, anSixteen, anAll;
    for (const Event& e : Events()) {
        EXPECT_EQ((LPARAM)&view, e.lParam);
        (e.pWnd == &one ? anOne : e.pWnd == &sixteen ? anSixteen : anAll).push_back(e.nCode);
    }
    std::vector<WPARAM> anOdd, anHigh, anEvery;
    for (WPARAM n = 1; n <= 28; n++) {
        if (n & 1)
            anOdd.push_back(n);
        if (n & 0x10)
            anHigh.push_back(n);
        anEvery.push_back(n);
    }
    EXPECT_EQ(anOdd, anOne);
    EXPECT_EQ(anHigh, anSixteen);   // 16 to 28, nothing below
    EXPECT_EQ(anEvery, anAll);
}

TEST_F(ViewTest, BorderInsetsAndChildWindows)
{
    struct Case { int nBorder, nInset; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBorder);
        CCView view(&src, NULL, NULL, c.nBorder);
        ASSERT_TRUE(view.Create(CRect(10, 10, 310, 210), &parent, 7));
        EXPECT_EQ(CRect(c.nInset, c.nInset, 300 - c.nInset, 200 - c.nInset), view.GetTextRect());
        // The own bar keeps 16 pixels; the margins (20 each) come off the height.
        EXPECT_EQ(300 - 2 * c.nInset - 16, view.GetState().GetViewSize().cx);
        EXPECT_EQ(200 - 2 * c.nInset - 40, view.GetState().GetViewSize().cy);
        CWnd* pText = view.GetDlgItem(101);
        ASSERT_NE(nullptr, pText);
        EXPECT_TRUE(pText->GetStyle() & WS_DISABLED);
        CWnd* pBar = view.GetDlgItem(443);
        ASSERT_NE(nullptr, pBar);
        EXPECT_EQ(pBar, view.GetScrollBar()->GetWnd());
        CRect rcBar;
        pBar->GetWindowRect(&rcBar);
        view.ScreenToClient(&rcBar);
        EXPECT_EQ(CRect(300 - c.nInset - 16, c.nInset, 300 - c.nInset, 200 - c.nInset), rcBar);
        int nMin, nMax;
        view.GetScrollBar()->GetRange(&nMin, &nMax);
        EXPECT_EQ(29, nMax);
        CRect rcText;
        pText->GetWindowRect(&rcText);
        view.ScreenToClient(&rcText);
        EXPECT_EQ(CRect(c.nInset, c.nInset + 20, 300 - c.nInset - 16, 200 - c.nInset - 20), rcText);
    }
    // A view given a bar makes none of its own and keeps no room for one.
    CCScrollBar bar(0, 10, 1);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 100), &parent, 3);
    CCView given(&src, &bar, NULL, 0);
    given.Create(CRect(0, 0, 200, 100), &parent, 8);
    EXPECT_EQ(nullptr, given.GetDlgItem(443));
    EXPECT_EQ(200, given.GetState().GetViewSize().cx);
    int nMin, nMax;
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(29, nMax);
}

TEST_F(ViewTest, AttachTakesTheItemsStateAndDetachGivesItBack)
{
    CCStrParag empty;
    CCView view;
    ASSERT_TRUE(view.Create(CRect(-100, -100, 10, 10), &parent, 200));
    CCScrollBar bar(0, 100, 10);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 100), &parent, 201);
    TestScrollItem scroll;
    scroll.pBar = &bar;
    Parent progress(&parent);

    TestViewItem item;
    item.rc = CCRect(20, 30, 320, 230);
    item.pScroll = &scroll;
    item.pProgressWnd = &progress;
    item.nBorder = 2;
    item.bEnterSense = FALSE;
    item.nCurSense = 44;
    item.pSource = &empty;
    item.state.SetIndent(12);
    item.state.SetLanguage(2);
    item.anNextId[2] = 9;
    ASSERT_EQ(1, item.info.AddFontGroup(5, 6, 0));

    // An empty source: nothing laid out and no event.
    view.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCViewItemData*)&item);
    EXPECT_TRUE(item.anCodes.empty());
    EXPECT_EQ(0, view.GetLineCount());
    EXPECT_EQ(-2, view.GetTopLine());
    CRect rc;
    view.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(20, 30, 320, 230), rc);
    EXPECT_EQ(CRect(2, 2, 298, 198), view.GetTextRect());
    EXPECT_EQ(bar.GetWnd(), view.GetScrollBar()->GetWnd());
    EXPECT_EQ(12, view.GetState().GetIndent());
    EXPECT_EQ(2, view.GetLanguage());
    // The copied tables are the view's own, and the state resolves in them.
    EXPECT_EQ(&view.GetInfo(), view.GetState().GetInfo());
    EXPECT_TRUE(view.SetFontGroup(1, 0));
    view.SendMessage(CCM_DETACH, 0, (LPARAM)(CCViewItemData*)&item);

    // With paragraphs: event 18 through the item, marks and caret kept across a detach.
    item.pSource = &src;
    item.bSavedState = FALSE;
    view.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCViewItemData*)&item);
    EXPECT_EQ(std::vector<WORD>{18}, item.anCodes);
    EXPECT_EQ(0, view.GetDataManager().GetLineInfo(view.GetTopLine()).nParagNo);
    CCVPos start, end;
    view.GetSel(&start, &end);
    EXPECT_FALSE(start.IsValid());
    view.GetDataManager().AddMark1(CCViewCaret(CCVPos(3, 2)), 1);
    view.GetDataManager().AddHilit(CCVPos(4, 0), CCVPos(4, 3), clrRed, 2);
    view.SetTopLine(0, CCLineInfo(5, 0));
    view.SetIndent(30);
    view.SendMessage(CCM_DETACH, 0, (LPARAM)(CCViewItemData*)&item);
    EXPECT_TRUE(item.bSavedState);
    EXPECT_EQ(5, item.liFirst.nParagNo);
    EXPECT_EQ(0, item.liFirst.nLineNo);
    EXPECT_EQ(44, item.nCurSense);
    EXPECT_FALSE(item.bEnterSense);
    EXPECT_EQ(30, item.state.GetIndent());
    EXPECT_EQ(&item.info, item.state.GetInfo());
    EXPECT_EQ(9, item.anNextId[2]);
    ASSERT_EQ(1, item.arMark1.GetSize());
    EXPECT_EQ(3, item.arMark1[0].nParagNo);
    ASSERT_EQ(1, item.arHilit.GetSize());
    EXPECT_EQ(5, view.GetCaret().nParagNo);

    // Lent to another item meanwhile, then back: the first item's state returns.
    TestViewItem other;
    other.pSource = &src;
    other.rc = CCRect(0, 0, 100, 100);
    view.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCViewItemData*)&other);
    EXPECT_EQ(0, view.GetDataManager().GetMarks(ANN_MARK1).GetSize());
    view.SendMessage(CCM_DETACH, 0, (LPARAM)(CCViewItemData*)&other);
    item.anCodes.clear();
    view.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCViewItemData*)&item);
    EXPECT_EQ(std::vector<WORD>{18}, item.anCodes);
    EXPECT_EQ(1, view.GetDataManager().GetMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(1, view.GetDataManager().GetHilits().GetSize());
    EXPECT_EQ(5, view.GetDataManager().GetLineInfo(view.GetTopLine()).nParagNo);
    EXPECT_EQ(5, view.GetCaret().nParagNo);
    EXPECT_EQ(30, view.GetState().GetIndent());
    EXPECT_EQ(&progress, (CWnd*)item.GetProgressWnd());
}

TEST_F(ViewTest, SourceChangesAndReload)
{
    CCView view(&src, NULL, NULL, 0);
    view.AddInformWnd(&parent, 0xFFFF);
    ASSERT_TRUE(view.Create(CRect(0, 0, 300, 140), &parent, 7));
    EXPECT_TRUE(view.IsPageFull());
    view.GetDataManager().AddMark1(CCViewCaret(CCVPos(1, 0)), 1);
    Events().clear();
    // While the page is full a growing source only lengthens the scroll range.
    src.AddParagraph("more");
    view.Reload();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(1, view.GetDataManager().GetMarks(ANN_MARK1).GetSize());
    int nMin, nMax;
    view.GetScrollBar()->GetRange(&nMin, &nMax);
    EXPECT_EQ(30, nMax);

    // A null source keeps the source and still resets the page and the marks.
    view.SetSource(NULL, TRUE, TRUE);
    EXPECT_EQ(&src, view.GetSource());
    EXPECT_EQ(0, view.GetDataManager().GetMarks(ANN_MARK1).GetSize());
    ASSERT_EQ(1u, Events().size());
    EXPECT_EQ(18u, Events()[0].nCode);

    CCStrParag few;
    few.AddParagraph("one");
    view.SetSource(&few, TRUE, FALSE);
    EXPECT_FALSE(view.IsPageFull());
    EXPECT_EQ(1, view.GetLineCount());
    view.ClearPageFull();
    few.AddParagraph("two");
    view.Reload();
    EXPECT_EQ(2, view.GetLineCount());

    // A refused palette selects nothing; the setters report through the state.
    EXPECT_FALSE(view.SetPaletteColors(5, clrRed, clrRed, clrRed, clrRed, clrRed, clrRed,
                                       clrRed, clrRed, clrRed, clrRed, clrRed, clrRed));
    EXPECT_EQ(0, view.GetState().GetPalette());
    EXPECT_TRUE(view.SetPaletteColors(0, clrRed, clrRed, clrRed, clrRed, clrRed, clrRed,
                                      clrRed, clrRed, clrRed, clrRed, clrRed, clrRed));
    EXPECT_EQ(RGB(255, 0, 0), (COLORREF)view.GetState().GetColor(6));
    EXPECT_FALSE(view.SetDynamicLineSpace(60));
    TakeReports();
}

TEST_F(ViewTest, IdealSizeOfOneLine)
{
    CCStrParag one;
    one.AddParagraph("\\G\\002short");
    CCView view(&one, NULL, NULL, 1);
    ASSERT_TRUE(view.Create(CRect(0, 0, 300, 100), &parent, 7));
    int cx = 300, cy = 0;
    view.CalcIdealSize(&cx, &cy);
    CCFontInfo fi;
    TestFonts()->GetFont(3, &fi, false, 2);
    int nText = 0;
    for (const char* p = "short"; *p; p++)
        nText += fi.pCharWidths[(BYTE)*p] - fi.nOverhangA - fi.nOverhangB;
    EXPECT_EQ(20 + nText + 20 + 16, cx);
    EXPECT_EQ(1 + fi.nHeight + 40 + 2, cy);
}

} // namespace

namespace {

// The ideal size is what the lines take when laid out in a view of that width: a repeat longer
// than a line's character table, long words, and many short lines.
TEST_F(ViewTest, IdealSizeHoldsEveryLine)
{
    const std::string strWords = [] {
        std::string s = "\\G\\002";
        for (int i = 0; i < 120; i++)
            s += "word" + std::to_string(i) + " ";
        return s;
    }();
    const char* apszTexts[] = {
        "\\G\\002\\mx\\232\\003",                   // 1,000 letters in one repeat
        "\\G\\002ab\\mx\\255\\001cd\\my\\100\\001",  // two repeats after letters
        strWords.c_str(),
    };
    for (const char* psz : apszTexts) {
        SCOPED_TRACE(std::string(psz).substr(0, 40));
        CCStrParag src;
        src.AddParagraph(psz);
        src.AddParagraph("\\G\\002after");
        // Measured before the view has a window, as a help popup measures its text.
        CCView view(&src, NULL, NULL, 1);
        int cx = 300, cy = 0;
        view.CalcIdealSize(&cx, &cy);
        // A view of the measured height shows every line at once.
        CCView tall(&src, NULL, NULL, 1);
        ASSERT_TRUE(tall.Create(CRect(0, 0, 300, cy), &parent, 8));
        // Every line is at least as tall as the last one, a plain line of the same font.
        int nHeight = 0, nLast = tall.GetLineCount() - 1;
        for (int i = 0; i <= nLast; i++) {
            nHeight += tall.GetDataManager().GetLineInfo(i).nHeight;
            EXPECT_GE(tall.GetDataManager().GetLineInfo(i).nHeight, tall.GetDataManager().GetLineInfo(nLast).nHeight)
                << "line " << i;
        }
        EXPECT_FALSE(tall.IsPageFull());
        EXPECT_EQ(1, tall.GetDataManager().GetLineInfo(tall.GetLineCount() - 1).nParagNo);
        // The lines, the margins, the border of a pixel at each edge and one pixel more.
        EXPECT_EQ(1 + nHeight + tall.GetState().GetTopMargin() + tall.GetState().GetBottomMargin() + 2, cy)
            << tall.GetLineCount() << " lines";
    }
}

} // namespace

namespace {

// Lines of no height (no fonts to measure them by) still fill a page: showing a long document
// lays out a page of it, not the whole document.
TEST_F(ViewTest, LinesOfNoHeightStillFillAPage)
{
    CCStrParag many;
    for (int i = 0; i < 100000; i++)
        many.AddParagraph(i % 2 ? "" : "\\G\\002w");
    CCFontManager* pFonts = g_pFontManager;
    g_pFontManager = NULL;
    CCView view(&many, NULL, NULL, 1);
    BOOL bCreated = view.Create(CRect(0, 0, 300, 100), &parent, 7);
    g_pFontManager = pFonts;
    ASSERT_TRUE(bCreated);
    EXPECT_TRUE(view.IsPageFull());
    EXPECT_LE(view.GetLineCount(), 200);
    EXPECT_EQ(0, view.GetDataManager().GetLineInfo(view.GetTopLine()).nParagNo);
    // Paging on reaches the end in steps of a page.
    for (int i = 0; i < 20; i++)
        view.PageDown();
    EXPECT_LE(view.GetLineCount(), 200);
}

} // namespace

} // namespace view_test
