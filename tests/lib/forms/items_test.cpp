// The button, label and scroll-bar items: events and their masks, the label's tool tip, and the
// scroll bar's state while its page is hidden.
#include "formtest.h"
#include "cctab.h"
#include "cctabbtn.h"
#include "ccbutton.h"
#include "ccstatic.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "ccscrbar.h"

namespace {

class ItemsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        app.WriteProfileString("Bar", NULL, NULL);
    }
    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent;
    CCItemBank bank;
};

TEST_F(ItemsTest, ButtonEventsHonourMasksAndCarryTheSignedCommand)
{
    CCImage face;
    FillImage(face, 40, 20, RGB(90, 90, 200));
    CCTabButton button(&bank, CCRect(10, 10, 49, 29), &face, &face, &face, -5, 3, NULL, FALSE, 2);
    RecordingWnd clicks, all;
    ProbeItem hidden(&bank, CCRect(0, 0, 1, 1));
    button.AddInformWnd(&clicks, CCButton::kEventClicked);
    button.AddInformWnd(&all, 0xFFFF);
    button.AddInformItem(&hidden, 0xFFFF);
    ASSERT_TRUE(button.Show(&parent));
    EXPECT_EQ(CCTabButton::kKind, button.GetKind());
    // The window raises its events through the item.
    CCButton* pWnd = (CCButton*)button.GetWnd();
    pWnd->Inform(CCButton::kEventPressed);
    pWnd->Inform(CCButton::kEventClicked);
    EXPECT_EQ(std::vector<WPARAM>({ 2 }), clicks.wparams);
    EXPECT_EQ(std::vector<WPARAM>({ 1, 2 }), all.wparams);
    EXPECT_EQ((LPARAM)-5, all.lparams[0]);
    EXPECT_EQ(std::vector<UINT>({ CCM_BUTTONCOMMAND, CCM_BUTTONCOMMAND }), all.msgs);
    button.Hide();
}

TEST_F(ItemsTest, ButtonKeepsItsSettingsAcrossLendings)
{
    CCImage a, b;
    FillImage(a, 40, 20, RGB(200, 0, 0));
    FillImage(b, 40, 20, RGB(0, 200, 0));
    CCTabButton button(&bank, CCRect(0, 0, 39, 19), &a, &a, &a, 1, "Next", 13, clrBlack, clrWhite,
                       1, 1, 0, NULL, FALSE, 2);
    button.SetCaption("Back");
    EXPECT_STREQ("Back", button.GetCaption());
    EXPECT_FALSE(button.SetImages(&b, &b, &b));   // stored; nothing to tell yet
    ASSERT_TRUE(button.Show(&parent));
    Pump();
    host::Pixels px = ReadClient(button.GetWnd());
    EXPECT_EQ(0x00C800u, px.aPixels[px.cx * 2 + 2]);
    EXPECT_TRUE(button.SetImages(&a, &a, &a));
    button.GetWnd()->UpdateWindow();
    Pump();
    px = ReadClient(button.GetWnd());
    EXPECT_EQ(0xC80000u, px.aPixels[px.cx * 2 + 2]);
    button.Hide();
}

TEST_F(ItemsTest, LabelToolTipIsTheTextReversedOutsideEnglish)
{
    struct Case {
        int nLang;
        BYTE bFlag;
        const char* pszTip;
    } cases[] = { { 2, 1, "abc" }, { 0, 1, "cba" }, { 1, 1, "cba" }, { 0, 0, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLang);
        CCTabStatic label(&bank, CCRect(0, 0, 59, 19), "abc", 13, c.nLang, clrWhite, clrBlack, 0,
                          NULL, 0, 0, 5, c.bFlag, 13);
        EXPECT_FALSE(label.IsTabStop());
        if (c.pszTip)
            EXPECT_STREQ(c.pszTip, label.GetToolText());
        else
            EXPECT_EQ(nullptr, label.GetToolText());
        label.SetText("xyz");
        EXPECT_STREQ("xyz", label.GetText());
        if (c.pszTip)
            EXPECT_STREQ(c.nLang == 2 ? "xyz" : "zyx", label.GetToolText());
    }
    // Built without a text, a label takes none later.
    CCTabStatic empty(&bank, CCRect(0, 0, 59, 19), NULL, 13, 2, clrWhite, clrBlack, 0, NULL, 0, 0,
                      5, 1, 13);
    empty.SetText("late");
    EXPECT_EQ(nullptr, empty.GetText());
}

TEST_F(ItemsTest, LabelWindowShowsTheItemsText)
{
    CCTabStatic label(&bank, CCRect(0, 0, 99, 19), "Folder", 13, 2, clrWhite, clrBlack, 1, NULL,
                      0, 0, 5, 0, 13);
    ASSERT_TRUE(label.Show(&parent));
    EXPECT_STREQ("Folder", ((CCStatic*)label.GetWnd())->GetText());
    label.SetText("Drive");
    EXPECT_STREQ("Drive", ((CCStatic*)label.GetWnd())->GetText());
    label.Hide();
}

TEST_F(ItemsTest, HiddenScrollBarClampsAndTellsOnceAtAttach)
{
    RecordingWnd bound;
    {
        CCTabScrollBar bar(&bank, "Bar", CCRect(0, 0, 15, 99), FALSE, 0, 100, 10, 0, NULL);
        EXPECT_EQ(CCTabScrollBar::kPlainKind, bar.GetKind());
        bar.AddInformWnd(&bound);
        bar.SetPos(150, TRUE);
        EXPECT_EQ(100, bar.GetPos());
        bar.SetPos(-3, TRUE);
        EXPECT_EQ(0, bar.GetPos());
        bar.SetPos(70, TRUE);
        EXPECT_FALSE(bar.LineDown());
        EXPECT_EQ(70, bar.GetPos());
        EXPECT_TRUE(bound.msgs.empty());

        ASSERT_TRUE(bar.Show(&parent));
        ASSERT_EQ(1u, bound.msgs.size());
        EXPECT_EQ((UINT)CCM_SCROLL, bound.msgs[0]);
        EXPECT_EQ((WPARAM)SB_THUMBPOSITION, bound.wparams[0]);
        EXPECT_EQ((LPARAM)static_cast<CCScrollItemData*>(&bar), bound.lparams[0]);
        EXPECT_EQ(70, bar.GetPos());
        bar.Hide();
        ASSERT_TRUE(bar.Show(&parent));
        EXPECT_EQ(1u, bound.msgs.size());   // told once only
        EXPECT_TRUE(bar.LineDown());
        EXPECT_EQ(71, bar.GetPos());
        bar.Hide();
        EXPECT_EQ(71, bar.GetPos());

        // A range below its minimum collapses onto it.
        bar.SetRange(50, 10, FALSE);
        int nMin = 0, nMax = 0;
        bar.GetRange(&nMin, &nMax);
        EXPECT_EQ(50, nMin);
        EXPECT_EQ(50, nMax);
        EXPECT_EQ(50, bar.GetPos());
        bar.SetRange(0, 100, FALSE);
        bar.SetPos(42, FALSE);
    }
    EXPECT_EQ(42u, app.GetProfileInt("Bar", "Pos", 0));
    CCTabScrollBar again(&bank, "Bar", CCRect(0, 0, 15, 99), FALSE, 0, 100, 10, 0, NULL);
    EXPECT_EQ(42, again.GetPos());
}

TEST_F(ItemsTest, ScrollBarKindFollowsTheTrackImage)
{
    CCTabScrollBar bar(&bank, NULL, CCRect(0, 0, 15, 99), FALSE, 0, 100, 10, 0, NULL);
    ASSERT_TRUE(bar.Show(&parent));
    EXPECT_NE(nullptr, dynamic_cast<CCScrollBar*>(bar.GetWnd()));
    bar.Hide();
    CCImage skin;
    FillImage(skin, 16, 48, RGB(120, 120, 120));
    CCImagePart track(&skin, 0, 0, 15, 31, 0, 0), thumb(&skin, 0, 32, 15, 47, 0, 0);
    bar.SetImages(&track, &thumb);
    EXPECT_EQ(CCTabScrollBar::kImageKind, bar.GetKind());
    ASSERT_TRUE(bar.Show(&parent));
    EXPECT_NE(nullptr, dynamic_cast<CCImgScrollBar*>(bar.GetWnd()));
    bar.SetImages(NULL, NULL);
    EXPECT_EQ(CCTabScrollBar::kImageKind, bar.GetKind());
    bar.Hide();
}

TEST_F(ItemsTest, EveryKeyRoundTripsThroughTheProfile)
{
    // A page of keeping items is destroyed; a new one on the same sections reads them back.
    auto Build = [&]() {
        CCTab* pTab = new CCTab(&bank, "Round", CCRect(0, 0, 199, 99), 13, -1, clrBlack, clrGray);
        for (int i = 0; i < 2; i++) {
            CCTabPage* pPage = new CCTabPage(i * 50, 0, i * 50 + 50, 20, (CCImage*)NULL, NULL, 0, NULL);
            pPage->AddItem(new CCTabScrollBar(&bank, i ? "RoundBar1" : "RoundBar0",
                                              CCRect(0, 30, 15, 90), FALSE, 0, 100, 10, 0, NULL));
            pTab->AddPage(pPage);
        }
        return pTab;
    };
    {
        std::unique_ptr<CCTab> tab(Build());
        ASSERT_TRUE(tab->Show(&parent));
        ((CCTabScrollBar*)tab->GetPage(0)->GetItem(0))->SetPos(33, TRUE);
        tab->SelectPage(1);
        ((CCTabScrollBar*)tab->GetPage(1)->GetItem(0))->SetPos(66, TRUE);
        tab->Hide();
    }
    std::unique_ptr<CCTab> tab(Build());
    EXPECT_EQ(1, tab->GetCurPage());
    EXPECT_EQ(33, ((CCTabScrollBar*)tab->GetPage(0)->GetItem(0))->GetPos());
    EXPECT_EQ(66, ((CCTabScrollBar*)tab->GetPage(1)->GetItem(0))->GetPos());
}

} // namespace
