// Pages and tab containers: the notifications of a switch, the kept page, the Tab order through
// nested containers and the captions.
#include "formtest.h"
#include "cctab.h"

#include <set>

namespace {

class TabTest : public testing::Test {
protected:
    // MakeTab's containers keep their current page under "Tabs", so a leftover entry would change
    // the page a test starts on.
    void SetUp() override
    {
        RegisterProbeKind();
        TestFonts();
        app.WriteProfileString("Tabs", NULL, NULL);
    }

    // A container named "Tabs" at (0, 0, 199, 99) with nPages pages of two probe items each;
    // page i's tab is (i * 50, 0, i * 50 + 50, 20).
    CCTab* MakeTab(int nPages)
    {
        CCTab* pTab = new CCTab(&bank, "Tabs", CCRect(0, 0, 199, 99), 13, -1, clrBlack, clrGray);
        for (int i = 0; i < nPages; i++) {
            // Captions get the negative ids -10, -11 and so on, while items get 100 + i and 200 +
            // i, so a hit test result tells which of the two was found.
            CCTabPage* pPage = new CCTabPage(i * 50, 0, i * 50 + 50, 20, (CCImage*)NULL, NULL,
                                             -(10 + i), NULL);
            pPage->AddItem(new ProbeItem(&bank, CCRect(10, 30, 29, 49), 100 + i));
            pPage->AddItem(new ProbeItem(&bank, CCRect(40, 30, 59, 49), 200 + i));
            // The container takes over the page, and the page its items. Tests delete just the
            // container, or a page they removed without deleting it.
            pTab->AddPage(pPage);
        }
        pTab->AddInformWnd(&listener);
        return pTab;
    }
    // Returns the codes since the last call and empties all three lists together. Anything needed
    // from lparams must be read before this call.
    std::vector<WPARAM> TakeCodes()
    {
        std::vector<WPARAM> codes = listener.wparams;
        listener.wparams.clear();
        listener.msgs.clear();
        listener.lparams.clear();
        return codes;
    }

    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent;
    RecordingWnd listener;
    CCItemBank bank;
};

using Codes = std::vector<WPARAM>;

TEST_F(TabTest, SwitchAttachAndDetachSendTheirCodesInOrder)
{
    std::unique_ptr<CCTab> tab(MakeTab(3));
    ASSERT_TRUE(tab->Show(&parent));
    ASSERT_EQ(2u, listener.lparams.size());
    EXPECT_EQ((LPARAM)tab.get(), listener.lparams[0]);
    EXPECT_EQ(Codes({ 2, 4 }), TakeCodes());
    CWnd* pPanel = tab->GetWnd();
    ASSERT_TRUE(pPanel);
    EXPECT_TRUE(tab->GetPage(0)->GetItem(0)->IsAttached());
    // Items are children of the container's panel and not of the host window, so their coordinates
    // count from the container's corner.
    EXPECT_EQ(pPanel->m_hWnd, ::GetParent(tab->GetPage(0)->GetItem(0)->GetWnd()->m_hWnd));

    // The old page's 8 and 32 must come before the new page's 2 and 4, so a listener hears of the
    // leaving first.
    EXPECT_TRUE(tab->SelectPage(2));
    EXPECT_EQ(Codes({ 8, 32, 2, 4 }), TakeCodes());
    // The panel and the two items of the current page need three slots. Because the old page
    // detaches first, its two windows can serve the new page.
    EXPECT_FALSE(tab->GetPage(0)->GetItem(0)->IsAttached());
    EXPECT_TRUE(tab->GetPage(2)->GetItem(1)->IsAttached());
    // The windows of the old page went back and were lent to the new one.
    EXPECT_EQ(3, bank.GetSlotCount());

    // Refused, and nobody is told: the current page, one past the end, a disabled container.
    EXPECT_FALSE(tab->SelectPage(2));
    EXPECT_FALSE(tab->SelectPage(3));
    EXPECT_FALSE(tab->SelectPage(-1));
    // Page 0 exists and is not current, so this refusal can come only from the disabled container.
    tab->Enable(FALSE);
    EXPECT_FALSE(tab->SelectPage(0));
    tab->Enable(TRUE);
    EXPECT_TRUE(TakeCodes().empty());

    // A click in a caption switches; a click beside them does nothing.
    EXPECT_TRUE(tab->SelectPageAt(60, 5));
    EXPECT_EQ(1, tab->GetCurPage());
    EXPECT_FALSE(tab->SelectPageAt(160, 5));
    // Drops the codes of the click's switch, so that the check after Hide sees just those of the
    // detach.
    TakeCodes();

    EXPECT_TRUE(tab->Hide());
    EXPECT_EQ(Codes({ 8, 32 }), TakeCodes());
    EXPECT_FALSE(bank.IsSlotInUse(0));
    EXPECT_FALSE(bank.IsSlotInUse(1));
}

TEST_F(TabTest, ItemListenerHearsThroughItsWindowOnly)
{
    std::unique_ptr<CCTab> tab(MakeTab(2));
    ProbeItem watcher(&bank, CCRect(0, 0, 9, 9));
    tab->AddInformItem(&watcher);
    ASSERT_TRUE(watcher.Show(&parent));
    // Taken while the watcher is shown, because Probe follows the window it holds. After its Hide
    // the pool may lend that same window to a page's item, and its record must still not grow.
    ProbeWnd* pWatch = watcher.Probe();
    tab->Show(&parent);
    tab->SelectPage(1);
    watcher.Hide();
    tab->SelectPage(0);
    tab->Hide();
    EXPECT_EQ(Codes({ 2, 4, 8, 32, 2, 4, 8, 32, 2, 4, 8, 32 }), TakeCodes());
    // Show sends two codes and the first switch four, which makes six before the watcher hides.
    // The other six reach the listener window alone.
    EXPECT_EQ(std::vector<UINT>({ 2, 4, 8, 32, 2, 4 }), pWatch->tabCodes);
}

TEST_F(TabTest, DetachedSelectionShowsAtTheNextAttach)
{
    std::unique_ptr<CCTab> tab(MakeTab(3));
    // A detached container accepts the selection silently: no codes are sent and no window is
    // borrowed until Show.
    EXPECT_TRUE(tab->SelectPage(1));
    EXPECT_TRUE(TakeCodes().empty());
    EXPECT_EQ(0, bank.GetSlotCount());
    ASSERT_TRUE(tab->Show(&parent));
    EXPECT_TRUE(tab->GetPage(1)->GetItem(0)->IsAttached());
    EXPECT_FALSE(tab->GetPage(0)->GetItem(0)->IsAttached());
    tab->Hide();
}

TEST_F(TabTest, CurrentPageIsKeptInTheProfile)
{
    {
        // The container is never shown here, so the page must be stored without any attach or
        // detach.
        std::unique_ptr<CCTab> tab(MakeTab(3));
        tab->SelectPage(2);
    }
    EXPECT_EQ(2u, app.GetProfileInt("Tabs", "CurPage", -1));
    {
        std::unique_ptr<CCTab> tab(MakeTab(3));
        EXPECT_EQ(2, tab->GetCurPage());
    }
    // A stored page that no longer exists becomes the first at attach.
    app.WriteProfileInt("Tabs", "CurPage", 7);
    // Pages are added after the constructor has run, so whether a stored number fits can be judged
    // only later. With 7 stored and two pages, the attach falls back to page 0.
    std::unique_ptr<CCTab> tab(MakeTab(2));
    ASSERT_TRUE(tab->Show(&parent));
    EXPECT_EQ(0, tab->GetCurPage());
    EXPECT_TRUE(tab->GetPage(0)->GetItem(0)->IsAttached());
    tab->Hide();
}

TEST_F(TabTest, RemovingAnEarlierPageKeepsTheCurrentOne)
{
    std::unique_ptr<CCTab> tab(MakeTab(3));
    tab->SelectPage(2);
    // Both pointers are fetched before the removal, since it shifts the indices: the page at 2
    // moves to 1.
    CCTabPage* pCurrent = tab->GetPage(2);
    CCTabPage* pFirst = tab->GetPage(0);
    // FALSE takes the page out without deleting it, so the test owns it from here and deletes it
    // at the end.
    EXPECT_TRUE(tab->RemovePage(0, FALSE));
    EXPECT_EQ(1, tab->GetCurPage());
    EXPECT_EQ(pCurrent, tab->GetPage(tab->GetCurPage()));
    // Two pages are left, so index 2 is now one past the end.
    EXPECT_FALSE(tab->RemovePage(2, TRUE));
    EXPECT_TRUE(tab->RemovePage(1, TRUE));   // removing the current page itself, detached
    EXPECT_EQ(1, tab->GetPageCount());
    EXPECT_EQ(nullptr, tab->GetPage(1));
    delete pFirst;
}

TEST_F(TabTest, HitTestFindsItemsThenCaptions)
{
    std::unique_ptr<CCTab> tab(MakeTab(2));
    tab->Move(100, 50, 300, 150);
    ASSERT_TRUE(tab->Show(&parent));
    // The container starts at (100, 50), so this point is (15, 35) inside it, within the item at
    // 10 to 29 by 30 to 49. Likewise (160, 55) becomes (60, 5), in page 1's caption.
    EXPECT_EQ(100, tab->HitTest(115, 85));    // page 0's first item, in the parent's coordinates
    EXPECT_EQ(-11, tab->HitTest(160, 55));    // page 1's caption
    EXPECT_EQ(CC_NO_ITEM, tab->HitTest(250, 140));
    tab->Hide();
}

// The focus moves of one page: items A, B (no tab stop) and C.
class FocusTest : public TabTest {
protected:
    void SetUp() override
    {
        // The base set-up must run first: it registers the probe kind, without which the page's
        // items could not be shown.
        TabTest::SetUp();
        for (int i = 0; i < 3; i++)
            page.AddItem(new ProbeItem(&bank, CCRect(i * 20, 0, i * 20 + 9, 9), i));
        page.GetItem(1)->SetTabStop(0);
        ASSERT_TRUE(page.Show(&parent));
    }
    // Gives the windows back while the parent and the bank still exist. The page itself is
    // destroyed before them, being a member of the derived class.
    void TearDown() override { page.Hide(&parent); }
    // Gives the index of the item with the focus, or -1 when none has it.
    int Focused()
    {
        for (int i = 0; i < page.GetCount(); i++)
            if (page.GetItem(i)->HasFocus())
                return i;
        return -1;
    }
    CCTabPage page{ 0, 0, 0, 0, (CCImage*)NULL, NULL, 0, NULL };
};

TEST_F(FocusTest, TabSkipsItemsThatRefuseAndWrapsOnlyWhenAsked)
{
    // Shown with nothing remembered: the first item that accepts.
    EXPECT_EQ(0, Focused());
    struct Step {
        BOOL bForward, bWrap;
        BOOL bResult;
        int nFocusAfter;
    } steps[] = {
        { TRUE, TRUE, TRUE, 2 },  { TRUE, TRUE, TRUE, 0 },   { TRUE, FALSE, TRUE, 2 },
        { TRUE, FALSE, FALSE, 2 }, { FALSE, FALSE, TRUE, 0 }, { FALSE, FALSE, FALSE, 0 },
        { FALSE, TRUE, TRUE, 2 },
    };
    // The steps build on one another, each starting where the last one ended: 0, 2, 0, 2, 2, 0, 0,
    // 2. Item 1 is passed over every time, and a refused move leaves the focus in place.
    // Reordering the rows changes the expected results.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.bForward << s.bWrap << " from " << Focused());
        EXPECT_EQ(s.bResult, page.MoveFocus(s.bForward, s.bWrap));
        EXPECT_EQ(s.nFocusAfter, Focused());
    }
}

TEST_F(FocusTest, NothingFocusedStartsAtAnEnd)
{
    ::SetFocus(parent.m_hWnd);
    // With no focus the position counts as before the first item: going back needs the wrap and
    // then lands on the last, while going forward reaches item 0 without it.
    EXPECT_FALSE(page.MoveFocus(FALSE, FALSE));
    EXPECT_TRUE(page.MoveFocus(FALSE, TRUE));
    EXPECT_EQ(2, Focused());
    ::SetFocus(parent.m_hWnd);
    EXPECT_TRUE(page.MoveFocus(TRUE, FALSE));
    EXPECT_EQ(0, Focused());
}

TEST_F(FocusTest, RememberedItemGetsTheFocusBackOrNobodyDoes)
{
    page.MoveFocus(TRUE, FALSE);
    ASSERT_EQ(2, Focused());
    page.Hide(&parent);
    // Hide records the index of the focused item, and the next Show tries that item first.
    EXPECT_EQ(2, page.GetFocusMemory());
    ASSERT_TRUE(page.Show(&parent));
    EXPECT_EQ(2, Focused());

    page.Hide(&parent);
    // The remembered item will refuse the focus. Show must then leave it where it is and not fall
    // back to item 0, as it does when nothing is remembered.
    page.GetItem(2)->Enable(FALSE);
    ::SetFocus(parent.m_hWnd);
    ASSERT_TRUE(page.Show(&parent));
    EXPECT_EQ(-1, Focused());
}

TEST_F(TabTest, TabMovesThroughANestedContainerFirst)
{
    // Outer page: X, a container whose page holds P and Q, Y.
    CCTabPage outer(0, 0, 0, 0, (CCImage*)NULL, NULL, 0, NULL);
    outer.AddItem(new ProbeItem(&bank, CCRect(0, 0, 9, 9), 1));
    CCTab* pInner = new CCTab(&bank, NULL, CCRect(20, 0, 119, 59), 13, -1, clrBlack, clrGray);
    CCTabPage* pInnerPage = new CCTabPage(0, 0, 50, 20, (CCImage*)NULL, NULL, 0, NULL);
    pInnerPage->AddItem(new ProbeItem(&bank, CCRect(0, 30, 9, 39), 2));
    pInnerPage->AddItem(new ProbeItem(&bank, CCRect(20, 30, 29, 39), 3));
    pInner->AddPage(pInnerPage);
    outer.AddItem(pInner);
    outer.AddItem(new ProbeItem(&bank, CCRect(130, 0, 139, 9), 4));
    ASSERT_TRUE(outer.Show(&parent));
    // A container reports the focus when one of its inner items has it, and GetFocusItem then
    // leads to that inner item. So P and Q show up as 2 and 3. The result is 0 when nothing has
    // the focus.
    auto Focused = [&]() {
        for (int nOuter = 0; nOuter < 3; nOuter++)
            if (outer.GetItem(nOuter)->HasFocus())
                return outer.GetItem(nOuter)->GetFocusItem()->GetId();
        return 0;
    };
    std::vector<int> order;
    // The focus is noted before each move, so the list opens with the start item 1 and its fifth
    // entry proves the wrap.
    for (int i = 0; i < 5; i++) {
        order.push_back(Focused());
        outer.MoveFocus(TRUE, TRUE);
    }
    EXPECT_EQ(std::vector<int>({ 1, 2, 3, 4, 1 }), order);
    order.clear();
    // Puts the focus back on X. Here the move comes before the note, so the list opens with 4,
    // reached by wrapping, and the container is entered at its last item, 3.
    outer.GetItem(0)->TakeFocus(TRUE);
    for (int i = 0; i < 4; i++) {
        outer.MoveFocus(FALSE, TRUE);
        order.push_back(Focused());
    }
    EXPECT_EQ(std::vector<int>({ 4, 3, 2, 1 }), order);
    outer.Hide(&parent);
}

TEST_F(TabTest, CaptionShadowIsDrawnFirstAndOffset)
{
    const COLORREF clrBack = RGB(236, 233, 216), clrText = RGB(0, 0, 160), clrShadow = RGB(160, 0, 0);
    char szCaption[] = "Wizard";
    // Draws a fresh container into a board without ever showing it, so the two renderings differ
    // in the shadow offset alone.
    auto Render = [&](short dx, short dy) {
        CCTab tab(&bank, NULL, CCRect(0, 0, 199, 39), 13, -1, clrText, clrText);
        tab.AddPage(new CCTabPage(0, 0, 200, 40, (CCImage*)NULL, szCaption, 0, NULL));
        tab.SetShadow(dx, dy, clrShadow, clrShadow);
        Board board(200, 40);
        CClientDC dc(&board);
        tab.Draw(&dc);
        return ReadClient(&board);
    };
    host::Pixels plain = Render(0, 0), shadowed = Render(2, 1);
    auto At = [](const host::Pixels& px, int x, int y) { return px.aPixels[y * px.cx + x]; };
    // Pixels read back hold red in the high byte, whereas a COLORREF holds it in the low one:
    // RGB(0, 0, 160) reads as 0x0000A0. Using the COLORREF values here would swap text and shadow.
    const uint32_t text = 0x0000A0, shadow = 0xA00000;
    int nText = 0, nShadow = 0;
    for (int y = 0; y < plain.cy; y++)
        for (int x = 0; x < plain.cx; x++) {
            // The comparison is exact, so a pixel blended with the background counts neither as
            // text nor as shadow.
            bool bText = At(plain, x, y) == text;
            nText += bText;
            // The caption lies over its shadow unchanged.
            EXPECT_EQ(bText, At(shadowed, x, y) == text) << x << "," << y;
            // Shadow pixels are exactly the caption's moved by (2, 1) where the caption is not.
            bool bUnder = x >= 2 && y >= 1 && At(plain, x - 2, y - 1) == text && !bText;
            nShadow += bUnder;
            EXPECT_EQ(bUnder, At(shadowed, x, y) == shadow) << x << "," << y;
        }
    // The checks per pixel would also agree on two empty pictures, so these minimum counts prove
    // that a caption and a shadow were drawn.
    EXPECT_GT(nText, 20);
    EXPECT_GT(nShadow, 5);
    (void)clrBack;
}

// The caption fonts are those of the language when the container was made, also when the
// language changes before its captions are first drawn.
TEST_F(TabTest, CaptionsKeepTheLanguageTheContainerWasMadeIn)
{
    // Opens CaptionFont to the test through a derived class, with the constructors taken over
    // unchanged.
    struct Tab : CCTab {
        using CCTab::CCTab;
        CFont* Font(BOOL bActive) { return CaptionFont(bActive); }
    };
    auto FontOf = [](short nFont, int nLang) {
        CCFontInfo fi;
        TestFonts()->GetFont(nFont, &fi, false, nLang);
        return fi.pFont;
    };
    // If languages 0 and 2 shared the font for 13, the checks below would pass whichever language
    // was used.
    ASSERT_NE(FontOf(13, 0), FontOf(13, 2));
    for (int nMadeIn : {0, 2}) {
        SCOPED_TRACE(nMadeIn);
        std::unique_ptr<Tab> pTab;
        {
            // Just the constructor runs under this language, since the scope ends right after it.
            ScopedLanguage made(nMadeIn);
            pTab.reset(new Tab(&bank, NULL, CCRect(0, 0, 199, 39), 13, -1, clrBlack, clrBlack));
        }
        // 2 - nMadeIn picks the other language: 0 gives 2 and 2 gives 0. The captions' fonts are
        // first asked for under it, so a choice put off until then would give the wrong font.
        ScopedLanguage drawn(2 - nMadeIn);
        EXPECT_EQ(FontOf(13, nMadeIn), pTab->Font(TRUE));
        EXPECT_EQ(FontOf(13, nMadeIn), pTab->Font(FALSE));
    }
}

} // namespace
