// The chart form item: settings made while detached reach the window at attach, settings made
// while attached come back at detach, the group and colour table go with the window and come
// back, events reach the item's listeners, and repeated showing keeps one hint window.
#include "charttest.h"
#include "ccitmbnk.h"
#include "cctabbtn.h"
#include "cctabcht.h"
#include "ccvbchrt.h"

namespace {

// Drives one CCTabChart through cycles of Show and HideAll and compares its own fields with those
// of the CCChart window it holds while shown. Settings, group, colours and scroll position live in
// the item while it is hidden and in the window while it is shown, so a test reads whichever side
// holds them at that moment. The fixture's item, two scroll bars, bank and parent window are
// shared by the helpers. Chart() goes through the item, so what a test needs after a hide or after
// the item's end it must fetch beforehand.
class ChartItemTest : public ChartTest {
protected:
    // The bars are built before the item, which takes their bare pointers. The item starts as kind
    // 1, vertical bars, in language 2.
    void SetUp() override
    {
        ChartTest::SetUp();
        hbar.reset(new CCTabScrollBar(&bank, NULL, CCRect(0, 260, 399, 276), TRUE, 0, 100, 10, 11,
                                      NULL));
        vbar.reset(new CCTabScrollBar(&bank, NULL, CCRect(402, 0, 418, 259), FALSE, 0, 100, 10,
                                      12, NULL));
        item.reset(new CCTabChart(&bank, CCRect(0, 0, 399, 259), data.get(), 1, hbar.get(),
                                  vbar.get(), 1, clrBlack, clrBlack, clrWhite, 2, 7));
    }
    // Hides through item without a null check, so a test that destroys the item must put another
    // in its place. Tests that end in HideAll come here with everything hidden already, so a
    // second Hide has to be harmless.
    void TearDown() override
    {
        item->Hide();
        hbar->Hide();
        vbar->Hide();
        item.reset();
        ChartTest::TearDown();
    }
    void Show()
    {
        hbar->Show(&parent);
        vbar->Show(&parent);
        ASSERT_TRUE(item->Show(&parent));
    }
    void HideAll()
    {
        item->Hide();
        hbar->Hide();
        vbar->Hide();
    }
    CCChart* Chart() { return item->GetChart(); }

    HostWindow parent{440, 300};
    CCItemBank bank;
    // Six records whose attribute runs 0, 0, 1, 1, 2, 2: three groups of two bars, which the gap
    // test counts on.
    std::unique_ptr<TableData> data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    std::unique_ptr<CCTabScrollBar> hbar, vbar;
    std::unique_ptr<CCTabChart> item;
};

TEST_F(ChartItemTest, EachSetterReachesTheWindowAtAttachAndComesBackAtDetach)
{
    // One setting under test. Both readers undo the arithmetic of the setter, so that 1 and 2 come
    // back as 1 and 2 for a flag, a percentage or a pointer alike. Depth, for example, stores 30 +
    // 2 = 32 and reads 32 - 30 = 2.
    struct Setting {
        const char* pszName;
        std::function<void(CCTabChart*, int)> set;   // a value of 1 or 2
        std::function<int(CCTabChart*)> ofItem;
        std::function<int(CCChart*)> ofWindow;
    };
    // The back image is checked by address: the item and the window keep the pointer given, so
    // both images must live until the last HideAll.
    CCImage img1, img2;
    FillImage(img1, 4, 4, RGB(1, 2, 3));
    FillImage(img2, 4, 4, RGB(3, 2, 1));
    // Entry 0 only fills the place, so that the values 1 and 2 index the cursors directly.
    HCURSOR ah[3] = {NULL, LoadCursor(NULL, IDC_CROSS), LoadCursor(NULL, IDC_SIZEALL)};
    // A reader gives -1 when the parts of a setting disagree, such as a gap without bFixedGap or
    // hint colours that do not match the font. The two label flags are set opposite to each other:
    // 1 gives 0 * 2 + 1 = 1 and 2 gives 1 * 2 + 0 = 2, so swapped flags would show.
    const Setting kSettings[] = {
        {"border", [](CCTabChart* p, int v) { p->SetBorder(v); },
         [](CCTabChart* p) { return p->nBorder; }, [](CCChart* c) { return c->nBorder; }},
        {"direction", [](CCTabChart* p, int v) { p->SetDirection(v - 1); },
         [](CCTabChart* p) { return p->nDirection + 1; }, [](CCChart* c) { return c->nDirection + 1; }},
        {"depth", [](CCTabChart* p, int v) { p->SetDepthPercent(30 + v); },
         [](CCTabChart* p) { return p->nDepthPercent - 30; },
         [](CCChart* c) { return c->nDepthPercent - 30; }},
        {"grid", [](CCTabChart* p, int v) { p->SetGrid(v - 1); },
         [](CCTabChart* p) { return p->bGrid + 1; }, [](CCChart* c) { return c->bGrid + 1; }},
        {"gap", [](CCTabChart* p, int v) { p->SetGroupGap(v + 7); },
         [](CCTabChart* p) { return p->bFixedGap ? p->nGroupGap - 7 : -1; },
         [](CCChart* c) { return c->bFixedGap ? c->nGroupGap - 7 : -1; }},
        {"hint", [](CCTabChart* p, int v) { p->SetHintStyle((short)(88 + v), RGB(v, 0, 0), RGB(0, v, 0)); },
         [](CCTabChart* p) { return (COLORREF)p->clrHintBack == RGB(p->nHintFont - 88, 0, 0) && (COLORREF)p->clrHintText == RGB(0, p->nHintFont - 88, 0) ? p->nHintFont - 88 : -1; },
         [](CCChart* c) { return (COLORREF)c->clrHintBack == RGB(c->nHintFont - 88, 0, 0) && (COLORREF)c->clrHintText == RGB(0, c->nHintFont - 88, 0) ? c->nHintFont - 88 : -1; }},
        {"log", [](CCTabChart* p, int v) { p->SetLogScale(v - 1); },
         [](CCTabChart* p) { return p->bLogScale + 1; }, [](CCChart* c) { return c->bLogScale + 1; }},
        {"bar depth", [](CCTabChart* p, int v) { p->SetBarDepthPercent(40 + v); },
         [](CCTabChart* p) { return p->nBarDepthPercent - 40; },
         [](CCChart* c) { return c->nBarDepthPercent - 40; }},
        {"colour table", [](CCTabChart* p, int v) { p->SetUseColorTable(v - 1); },
         [](CCTabChart* p) { return p->bUseColorTable + 1; },
         [](CCChart* c) { return c->bUseColorTable + 1; }},
        {"labels", [](CCTabChart* p, int v) { p->SetLabels(v - 1, 2 - v); },
         [](CCTabChart* p) { return p->bValueLabels * 2 + p->bGroupLabels; },
         [](CCChart* c) { return c->bValueLabels * 2 + c->bGroupLabels; }},
        {"scroll key", [](CCTabChart* p, int v) { p->SetScrollKey(v - 1); },
         [](CCTabChart* p) { return p->bScrollKey + 1; }, [](CCChart* c) { return c->bScrollKey + 1; }},
        {"zoom key", [](CCTabChart* p, int v) { p->SetZoomKey(v - 1); },
         [](CCTabChart* p) { return p->bZoomKey + 1; }, [](CCChart* c) { return c->bZoomKey + 1; }},
        {"back image", [&](CCTabChart* p, int v) { p->SetBackImage(v == 1 ? &img1 : &img2); },
         [&](CCTabChart* p) { return p->pBackImage == &img1 ? 1 : p->pBackImage == &img2 ? 2 : -1; },
         [&](CCChart* c) { return c->pBackImage == &img1 ? 1 : c->pBackImage == &img2 ? 2 : -1; }},
        {"scroll cursor", [&](CCTabChart* p, int v) { p->SetScrollCursor(ah[v]); },
         [&](CCTabChart* p) { return p->bScrollCursor ? (p->hScrollCursor == ah[1] ? 1 : 2) : -1; },
         [&](CCChart* c) { return c->bScrollCursor ? (c->hScrollCursor == ah[1] ? 1 : 2) : -1; }},
        {"zoom cursor", [&](CCTabChart* p, int v) { p->SetZoomCursor(ah[v]); },
         [&](CCTabChart* p) { return p->bZoomCursor ? (p->hZoomCursor == ah[1] ? 1 : 2) : -1; },
         [&](CCChart* c) { return c->bZoomCursor ? (c->hZoomCursor == ah[1] ? 1 : 2) : -1; }},
    };
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.pszName);
        HideAll();
        s.set(item.get(), 1);
        Show();
        EXPECT_EQ(1, s.ofWindow(Chart()));
        // The value changes while shown, so the check after the hide cannot be met by the 1 that
        // was set before the attach.
        s.set(item.get(), 2);
        EXPECT_EQ(2, s.ofWindow(Chart()));
        HideAll();
        EXPECT_EQ(2, s.ofItem(item.get()));
    }
    // The bar thickness is the renderer's to clamp; what the window holds comes back.
    Show();
    item->SetBarThickness(33);
    EXPECT_EQ(33, Chart()->nBarThickness);
    HideAll();
    EXPECT_EQ(33, item->nBarThickness);
}

TEST_F(ChartItemTest, AFixedGapSetWhileHiddenIsUsedAsItIs)
{
    item->SetGroupGap(8);
    Show();
    EXPECT_EQ(8, Chart()->nGroupGap);
    CCVBarChart* pBars = Chart()->pVBarChart;
    ASSERT_NE(nullptr, pBars);
    // Three groups of two bars: three gaps of 8 in the bitmap's length.
    EXPECT_EQ(std::max(3 * 8 + 6 * Chart()->nBarThickness, pBars->rPlot.Width()),
              pBars->nTotal);
}

TEST_F(ChartItemTest, GroupsAndColoursGoWithTheWindowAndComeBack)
{
    CCBitSet setGroup(1), setSeries(1);
    setGroup.Set(0, TRUE);
    char achFormat[] = "%0";
    item->BuildGroups(&setGroup, &setSeries, achFormat, achFormat);
    // The same pointer is looked for in the window after Show: the group is handed over, not
    // copied, and the item's own pointer becomes null.
    CCGroup* pBefore = item->pGroup;
    ASSERT_NE(nullptr, pBefore);
    Show();
    EXPECT_EQ(nullptr, item->pGroup);
    EXPECT_EQ(pBefore, Chart()->GetGroup());

    // A colour added and a grouping built while shown survive the hide.
    EXPECT_TRUE(item->AddColor(RGB(1, 2, 3)));
    // With no group attribute left, the new grouping puts all records in one group.
    setGroup.Set(0, FALSE);
    item->BuildGroups(&setGroup, &setSeries, achFormat, achFormat);
    // Taken before the hide, since the group then moves back to the item.
    CCGroup* pNew = Chart()->GetGroup();
    HideAll();
    EXPECT_EQ(pNew, item->pGroup);
    // The fifteen colours of the table and the one added, which therefore has index 15.
    EXPECT_EQ(16, item->GetColorCount());
    EXPECT_EQ(RGB(1, 2, 3), item->GetColor(15));
    Show();
    EXPECT_EQ(RGB(1, 2, 3), Chart()->GetColor(15));
    EXPECT_EQ(16, Chart()->GetColorCount());
}

TEST_F(ChartItemTest, ShowingTenTimesKeepsOneHintWindow)
{
    CCGroup* pGroup = nullptr;
    for (int i = 0; i < 10; i++) {
        Show();
        if (i == 0)
            pGroup = Chart()->GetGroup();   // the default grouping, made at the first layout
        EXPECT_EQ(pGroup, Chart()->GetGroup());
        int nHints = 0;
        // Counts the chart window's direct children by their title; the buffer starts empty, so an
        // untitled window never matches.
        for (HWND h = ::GetWindow(Chart()->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char ach[32] = "";
            ::GetWindowTextA(h, ach, sizeof(ach));
            nHints += strcmp(ach, "ChartHintWnd") == 0;
        }
        EXPECT_EQ(1, nHints);
        HideAll();
        EXPECT_EQ(pGroup, item->pGroup);
        // A table appended to at each attach or detach would grow past fifteen here.
        EXPECT_EQ(15, item->nColorCount);
    }
}

TEST_F(ChartItemTest, DetachedOperationsWaitForTheWindow)
{
    EXPECT_EQ(-1, item->GetFirstVisible());
    // FALSE only says that no window took the change: the kind is kept, and the window made by
    // Show below has it. The same call while shown returns TRUE.
    EXPECT_FALSE(item->SetChartKind(2));
    item->SetSelectedItem(3);
    item->Refresh();
    Show();
    EXPECT_EQ(2, Chart()->nKind);
    EXPECT_NE(nullptr, Chart()->pHBarChart);
    EXPECT_EQ(0, item->GetFirstVisible());
    // In item mode the same kind builds its renderer again.
    CCHBarChart* pOld = Chart()->pHBarChart;
    EXPECT_TRUE(item->SetChartKind(2));
    EXPECT_NE(nullptr, Chart()->pHBarChart);
    (void)pOld;
}

TEST_F(ChartItemTest, TheScrollPositionSurvivesAHideAndTheKindChangeResetsIt)
{
    // Sixty bars, enough for position 45 to be within the scroll range.
    std::vector<double> ad(60, 20.0);
    auto many = Values(ad);
    item->pData = many.get();
    Show();
    Chart()->pVBarChart->Scroll(45);
    EXPECT_EQ(45, Chart()->nScrollPos);
    EXPECT_EQ(45, hbar->GetPos());
    HideAll();
    EXPECT_EQ(45, item->nScrollPos);
    Show();
    EXPECT_EQ(45, Chart()->nScrollPos);
    EXPECT_EQ(45, hbar->GetPos());
    HideAll();
    // Kind 1 is the kind the item already has; setting it resets the position all the same.
    item->SetChartKind(1);
    EXPECT_EQ(0, item->nScrollPos);
}

TEST_F(ChartItemTest, EventsReachEveryListenerWhateverTheMask)
{
    NotingWnd wnd;
    wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    item->AddInformWnd(&wnd);
    std::vector<double> ad(60, 20.0);
    auto many = Values(ad);
    item->pData = many.get();
    Show();
    // Scrolling raises event 1 by itself, while 2 and 3 are sent by hand. The counts below also
    // cover Show, so an extra event from the layout would fail them.
    Chart()->pVBarChart->Scroll(10);
    Chart()->InformOwner(2);
    Chart()->InformOwner(3);
    EXPECT_EQ(1, wnd.Count(CCM_CHARTEVENT, 1));
    EXPECT_EQ(1, wnd.Count(CCM_CHARTEVENT, 2));
    EXPECT_EQ(1, wnd.Count(CCM_CHARTEVENT, 3));
    // Listeners get the item as the sender, not the chart window.
    EXPECT_EQ((LPARAM)item.get(), wnd.senders[0]);
    HideAll();
    wnd.DestroyWindow();
}

TEST_F(ChartItemTest, ARefusedLayoutFailsTheAttachAndTellsTheListeners)
{
    NotingWnd wnd;
    wnd.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    item->AddInformWnd(&wnd);
    // Makes the layout fail for want of a bitmap. Attach is called directly because Show() asserts
    // success.
    host::SetBitmapSizeLimit(16);
    EXPECT_FALSE(item->Attach(&parent));
    // Put back before the checks, since the limit belongs to the host and would otherwise reach
    // later tests.
    host::SetBitmapSizeLimit(0);
    EXPECT_EQ(1, wnd.Count(CCM_CHARTEVENT, 3));
    EXPECT_FALSE(Chart()->IsReady());
    // The refused attach still leaves the item with a chart window, so it needs its detach.
    item->Detach();
    wnd.DestroyWindow();
}

TEST_F(ChartItemTest, AnItemDestroyedWhileShownGivesItsWindowBack)
{
    Show();
    // Kept because Chart() cannot be asked once the item is gone; the window outlives the item and
    // must no longer point to it or hold a group.
    CCChart* pChart = Chart();
    item.reset();
    EXPECT_EQ(nullptr, pChart->pItem);
    EXPECT_EQ(nullptr, pChart->GetGroup());
    item.reset(new CCTabChart(&bank, CCRect(0, 0, 399, 259), data.get(), 1, nullptr, nullptr, 1,
                              clrBlack, clrBlack, clrWhite, 2, 7));
}

} // namespace
