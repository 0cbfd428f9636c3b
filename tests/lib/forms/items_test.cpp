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
#include "cctabedt.h"
#include "cctabkyp.h"
#include "cctablbx.h"
#include "cctabrad.h"
#include "cctabviw.h"
#include "ccmemclc.h"
#include "ccstrpar.h"

#include <memory>
#include <string>

namespace {

// The items under test are locals that borrow the bank and the parent, so the fixture's members
// outlive them. The tests follow one pattern: change an item while hidden, show it to see what
// reaches the window, then hide it to see what comes back.
class ItemsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        // The scroll-bar test stores its position here. A value left over would replace the start
        // position passed to the constructor.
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
    // The command is negative on purpose, to show that its sign survives the trip through the
    // message.
    CCTabButton button(&bank, CCRect(10, 10, 49, 29), &face, &face, &face, -5, 3, NULL, FALSE, 2);
    RecordingWnd clicks, all;
    // Never shown, so it has no window and the button has to skip it as a listener without
    // failing.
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
    // A press raises 1 and a click raises 2. The first window asked only for clicks, so the press
    // is filtered out for it.
    EXPECT_EQ(std::vector<WPARAM>({ 2 }), clicks.wparams);
    EXPECT_EQ(std::vector<WPARAM>({ 1, 2 }), all.wparams);
    // The sign must be extended to the full width of LPARAM. Passed on as an unsigned 16-bit
    // number, -5 would arrive as 65531.
    EXPECT_EQ((LPARAM)-5, all.lparams[0]);
    // Both events share one message number, so a receiver tells them apart by wParam alone.
    EXPECT_EQ(std::vector<UINT>({ CCM_BUTTONCOMMAND, CCM_BUTTONCOMMAND }), all.msgs);
    button.Hide();
}

TEST_F(ItemsTest, ButtonKeepsItsSettingsAcrossLendings)
{
    CCImage a, b;
    // One image is red and the other green, so a single pixel tells which of them the window drew.
    FillImage(a, 40, 20, RGB(200, 0, 0));
    FillImage(b, 40, 20, RGB(0, 200, 0));
    CCTabButton button(&bank, CCRect(0, 0, 39, 19), &a, &a, &a, 1, "Next", 13, clrBlack, clrWhite,
                       1, 1, 0, NULL, FALSE, 2);
    // Changed while there is no window, so the new caption is the item's own copy of the setting.
    button.SetCaption("Back");
    EXPECT_STREQ("Back", button.GetCaption());
    // The result says whether a window was told. It's FALSE here because the button is hidden, and
    // TRUE for the same call below while it is shown.
    EXPECT_FALSE(button.SetImages(&b, &b, &b));   // stored; nothing to tell yet
    ASSERT_TRUE(button.Show(&parent));
    // The window has to paint before its pixels are read; otherwise the check would see what was
    // there before.
    Pump();
    host::Pixels px = ReadClient(button.GetWnd());
    // The index is row 2, column 2 of a picture stored row by row. 200 is 0xC8, and in the middle
    // byte it's green, so the images set while hidden replaced those of the constructor.
    EXPECT_EQ(0x00C800u, px.aPixels[px.cx * 2 + 2]);
    EXPECT_TRUE(button.SetImages(&a, &a, &a));
    // Makes the window paint the new images at once, ahead of the next reading of its pixels.
    button.GetWnd()->UpdateWindow();
    Pump();
    px = ReadClient(button.GetWnd());
    // Red sits in the high byte here, the reverse of a COLORREF, where it is in the low one.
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
        // Only the tip is reversed; the label's own text comes back as it was set.
        EXPECT_STREQ("xyz", label.GetText());
        if (c.pszTip)
            EXPECT_STREQ(c.nLang == 2 ? "xyz" : "zyx", label.GetToolText());
    }
    // Built without a text, a label takes none later.
    CCTabStatic empty(&bank, CCRect(0, 0, 59, 19), NULL, 13, 2, clrWhite, clrBlack, 0, NULL, 0, 0,
                      5, 1, 13);
    // A caller that wants to fill the label later must build it with some text, since one built
    // with NULL stays without.
    empty.SetText("late");
    EXPECT_EQ(nullptr, empty.GetText());
}

TEST_F(ItemsTest, LabelWindowShowsTheItemsText)
{
    CCTabStatic label(&bank, CCRect(0, 0, 99, 19), "Folder", 13, 2, clrWhite, clrBlack, 1, NULL,
                      0, 0, 5, 0, 13);
    ASSERT_TRUE(label.Show(&parent));
    EXPECT_STREQ("Folder", ((CCStatic*)label.GetWnd())->GetText());
    // While shown, the change goes to the window at once, with no need to hide and show again.
    label.SetText("Drive");
    EXPECT_STREQ("Drive", ((CCStatic*)label.GetWnd())->GetText());
    label.Hide();
}

TEST_F(ItemsTest, HiddenScrollBarClampsAndTellsOnceAtAttach)
{
    // Declared outside the block so that it outlives the bar, which keeps a pointer to it.
    RecordingWnd bound;
    {
        CCTabScrollBar bar(&bank, "Bar", CCRect(0, 0, 15, 99), FALSE, 0, 100, 10, 0, NULL);
        EXPECT_EQ(CCTabScrollBar::kPlainKind, bar.GetKind());
        bar.AddInformWnd(&bound);
        // Positions outside the range are clamped and not refused: 150 becomes 100 and -3 becomes
        // 0.
        bar.SetPos(150, TRUE);
        EXPECT_EQ(100, bar.GetPos());
        bar.SetPos(-3, TRUE);
        EXPECT_EQ(0, bar.GetPos());
        bar.SetPos(70, TRUE);
        // Line steps need the window, so a hidden bar refuses them and keeps its position.
        EXPECT_FALSE(bar.LineDown());
        EXPECT_EQ(70, bar.GetPos());
        // The three changes above were silent. They are told as a single message at attach, when
        // the position is 70.
        EXPECT_TRUE(bound.msgs.empty());

        ASSERT_TRUE(bar.Show(&parent));
        // An ASSERT, since the next lines index the first message.
        ASSERT_EQ(1u, bound.msgs.size());
        EXPECT_EQ((UINT)CCM_SCROLL, bound.msgs[0]);
        EXPECT_EQ((WPARAM)SB_THUMBPOSITION, bound.wparams[0]);
        // The sender is passed as a CCScrollItemData pointer, not as the CCTabItem pointer the
        // edit items send. A receiver has to cast lParam back to this same base, because the two
        // addresses may differ.
        EXPECT_EQ((LPARAM)static_cast<CCScrollItemData*>(&bar), bound.lparams[0]);
        EXPECT_EQ(70, bar.GetPos());
        bar.Hide();
        ASSERT_TRUE(bar.Show(&parent));
        EXPECT_EQ(1u, bound.msgs.size());   // told once only
        EXPECT_TRUE(bar.LineDown());
        EXPECT_EQ(71, bar.GetPos());
        bar.Hide();
        // The step to 71 was made by the window, and the item still has it after the detach.
        EXPECT_EQ(71, bar.GetPos());

        // A range below its minimum collapses onto it.
        bar.SetRange(50, 10, FALSE);
        int nMin = 0, nMax = 0;
        bar.GetRange(&nMin, &nMax);
        EXPECT_EQ(50, nMin);
        EXPECT_EQ(50, nMax);
        EXPECT_EQ(50, bar.GetPos());
        // The range has to be widened first. With both ends still at 50, a position of 42 would be
        // clamped back to 50.
        bar.SetRange(0, 100, FALSE);
        bar.SetPos(42, FALSE);
    }
    // Read after the block, since it's the bar's destructor that has stored the position by then.
    EXPECT_EQ(42u, app.GetProfileInt("Bar", "Pos", 0));
    CCTabScrollBar again(&bank, "Bar", CCRect(0, 0, 15, 99), FALSE, 0, 100, 10, 0, NULL);
    // The constructor was given 0 as the start, but the stored 42 wins.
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
    // Both parts are cut from one 16 by 48 image: rows 0 to 31 for the track and 32 to 47 for the
    // thumb.
    CCImagePart track(&skin, 0, 0, 15, 31, 0, 0), thumb(&skin, 0, 32, 15, 47, 0, 0);
    bar.SetImages(&track, &thumb);
    // The kind follows the images while the bar is hidden, so the next Show borrows a different
    // class of window.
    EXPECT_EQ(CCTabScrollBar::kImageKind, bar.GetKind());
    ASSERT_TRUE(bar.Show(&parent));
    EXPECT_NE(nullptr, dynamic_cast<CCImgScrollBar*>(bar.GetWnd()));
    // Removing the images while shown leaves the kind alone, so it still matches the window the
    // item is holding.
    bar.SetImages(NULL, NULL);
    EXPECT_EQ(CCTabScrollBar::kImageKind, bar.GetKind());
    bar.Hide();
}

TEST_F(ItemsTest, EveryKeyRoundTripsThroughTheProfile)
{
    // A page of every kind that keeps state is destroyed; a new one on the same sections reads
    // every value back.
    const char* const aszSections[] = { "Round", "RoundBar0", "RoundBar1", "RoundEdit",
                                        "RoundList", "RoundView", "RoundPad", "RoundStrip",
                                        "RoundMap" };
    // Each section starts empty, so the values read back at the end can only come from the first
    // page set.
    for (const char* psz : aszSections)
        app.WriteProfileString(psz, NULL, NULL);
    CCMemCollect names(20, 0, nullptr);
    for (int i = 0; i < 12; i++)
        names.Add(("name " + std::to_string(i)).c_str(), TRUE);
    CCStrParag text;
    for (int i = 0; i < 30; i++)
        text.AddParagraph(("line " + std::to_string(i) + " of the text").c_str());
    CCImage face, picture;
    FillImage(face, 80, 20, RGB(200, 200, 200));
    // At 400 by 300 the picture is larger than the map's area of 100 by 85, which leaves offsets
    // to scroll to and to save.
    FillImage(picture, 400, 300, RGB(30, 120, 30));

    // Plain pointers into the tab that Build returns, good only while that tab lives.
    struct Page0 {
        CCTabScrollBar* pBar;
        CCTabEdit*      pEdit;
        CCTabListBox*   pList;
        CCTabView*      pView;
        CCTabKeyPad*    pPad;
        CCTabRadioBtn*  pStrip;
        CCTabMap*       pMap;
    };
    // Called twice, so both page sets have the same sections, rectangles and sources. It hands the
    // names, the text and the images over by pointer; they are declared before the tabs and so
    // outlive them.
    auto Build = [&](Page0* p0) {
        CCTab* pTab = new CCTab(&bank, "Round", CCRect(0, 0, 399, 299), 13, -1, clrBlack, clrGray);
        CCTabPage* pPage = new CCTabPage(0, 0, 50, 20, (CCImage*)NULL, NULL, 0, NULL);
        p0->pBar = new CCTabScrollBar(&bank, "RoundBar0", CCRect(0, 30, 15, 90), FALSE, 0, 100, 10,
                                      0, NULL);
        // The bars that serve the list, the view and the map have no section of their own. Only
        // the controls themselves are checked for what they saved.
        CCTabScrollBar* pListBar = new CCTabScrollBar(&bank, NULL, CCRect(380, 30, 395, 109),
                                                      FALSE, 0, 100, 10, 0, NULL);
        CCTabScrollBar* pViewBar = new CCTabScrollBar(&bank, NULL, CCRect(380, 120, 395, 199),
                                                      FALSE, 0, 100, 10, 0, NULL);
        CCTabScrollBar* pMapH = new CCTabScrollBar(&bank, NULL, CCRect(20, 285, 119, 298), TRUE,
                                                   0, 100, 10, 0, NULL);
        CCTabScrollBar* pMapV = new CCTabScrollBar(&bank, NULL, CCRect(120, 200, 133, 284),
                                                   FALSE, 0, 100, 10, 0, NULL);
        p0->pEdit = new CCTabEdit(&bank, "RoundEdit", CCRect(20, 30, 179, 49), 0, 13, 50, 0, 0, 1,
                                  NULL, TRUE, 2, 2, -1, -1, 0, 2);
        p0->pList = new CCTabListBox(&bank, CCRect(200, 30, 379, 109), "RoundList", &names, 13,
                                     pListBar, 0, 2, 0, 13);
        // The list is 80 pixels high, so rows of 20 show four of the 12 names. The last possible
        // top is 8, which makes the top of 5 used below a valid one.
        p0->pList->SetItemHeight(20);
        p0->pView = new CCTabView(&bank, CCRect(20, 120, 379, 199), "RoundView", &text, pViewBar,
                                  0, 0, 0);
        p0->pPad = new CCTabKeyPad(&bank, CCRect(20, 60, 99, 79), "RoundPad", &face, &face, &face,
                                   13, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
        p0->pPad->AddKey(CCRect(0, 0, 40, 20), "one", CCRect(-1, -1, 0, 0));
        p0->pPad->AddKey(CCRect(40, 0, 80, 20), "two", CCRect(-1, -1, 0, 0));
        p0->pPad->AddCode(0);
        p0->pPad->AddCode(1);
        p0->pStrip = new CCTabRadioBtn(&bank, CCRect(110, 60, 199, 79), "RoundStrip", &face, &face,
                                       7, 3, 1, 3, FALSE, 13, 0, FALSE, FALSE, NULL, 0);
        p0->pMap = new CCTabMap(&bank, "RoundMap", CCRect(20, 200, 119, 284), &picture, pMapH, pMapV,
                                13, 2, 0);
        // The element type is spelled out because pointers to different classes would not deduce
        // to one list type. The bars go in before the controls that were built with them.
        for (CCTabItem* pItem : std::initializer_list<CCTabItem*>{ p0->pBar, pListBar, pViewBar,
                 pMapH, pMapV, p0->pEdit, p0->pList, p0->pView, p0->pPad, p0->pStrip, p0->pMap })
            pPage->AddItem(pItem);
        pTab->AddPage(pPage);
        CCTabPage* pSecond = new CCTabPage(50, 0, 100, 20, (CCImage*)NULL, NULL, 0, NULL);
        // This bar must stay the first item of the page, because the checks reach it as item 0.
        pSecond->AddItem(new CCTabScrollBar(&bank, "RoundBar1", CCRect(0, 30, 15, 90), FALSE, 0, 100,
                                            10, 0, NULL));
        pTab->AddPage(pSecond);
        return pTab;
    };
    // Kept outside the block, because the map that gives these offsets is gone by the time they
    // are compared.
    short nMapV = 0, nMapH = 0;
    {
        Page0 p0;
        std::unique_ptr<CCTab> tab(Build(&p0));
        // Done before Show, while the item works on its own history. With no entry 3 to read, only
        // the index changes.
        p0.pEdit->SetCurSel(3);   // past the empty history: the index alone
        ASSERT_TRUE(tab->Show(&parent));
        p0.pBar->SetPos(33, TRUE);
        p0.pEdit->SetText("C:\\Round");
        p0.pList->SetCurIndex(7);
        p0.pList->SetTopIndex(5);
        p0.pView->GoToParag(12, 0, FALSE);
        p0.pView->SetSel(13, 1, 14, 3);
        p0.pPad->LockKey(1);
        p0.pPad->EnableKey(0, FALSE);
        p0.pStrip->SetCurItem(2);
        // The centre must be accepted, or the offsets compared at the end would say nothing.
        ASSERT_TRUE(p0.pMap->CenterOn(200, 150));
        tab->SelectPage(1);
        // Read after the switch to the other page, so these are the offsets the map keeps once its
        // own page is no longer the current one.
        nMapV = p0.pMap->GetVOffset();
        nMapH = p0.pMap->GetHOffset();
        ((CCTabScrollBar*)tab->GetPage(1)->GetItem(0))->SetPos(66, TRUE);
        tab->Hide();
    }
    Page0 p0;
    // Nothing links this tab to the first except the profile. Most checks run before Show, so the
    // values must already have been read by the constructors.
    std::unique_ptr<CCTab> tab(Build(&p0));
    EXPECT_EQ(1, tab->GetCurPage());
    EXPECT_EQ(33, p0.pBar->GetPos());
    EXPECT_EQ(66, ((CCTabScrollBar*)tab->GetPage(1)->GetItem(0))->GetPos());
    EXPECT_STREQ("C:\\Round", p0.pEdit->GetItemText());
    EXPECT_EQ(3, p0.pEdit->GetHistIdx());
    EXPECT_EQ(7, p0.pList->GetCurIndex());
    EXPECT_EQ(5, p0.pList->GetTopIndex());
    EXPECT_EQ(12, p0.pView->GetFirstLine().nParagNo);
    // Filled with zeros so that an end GetSel did not write shows up as a mismatch.
    int a[4] = {};
    ASSERT_TRUE(p0.pView->GetSel(&a[0], &a[1], &a[2], &a[3]));
    EXPECT_EQ(std::vector<int>({ 13, 1, 14, 3 }), std::vector<int>(a, a + 4));
    EXPECT_TRUE(p0.pPad->IsKeyLocked(1));
    // Key 0 was disabled and key 1 locked, so mixing up the two stored states would fail here.
    EXPECT_FALSE(p0.pPad->IsKeyLocked(0));
    EXPECT_FALSE(p0.pPad->setEnable.IsSet(0));
    EXPECT_EQ(2, p0.pStrip->GetCurItem());
    // The map reads its offsets when it is shown.
    EXPECT_GT(nMapV, 0);
    ASSERT_TRUE(tab->Show(&parent));
    // The second page was the saved one, so the map's page has to be selected before its offsets
    // are read.
    tab->SelectPage(0);
    EXPECT_EQ(nMapV, p0.pMap->GetVOffset());
    EXPECT_EQ(nMapH, p0.pMap->GetHOffset());
    tab->Hide();
}

} // namespace
