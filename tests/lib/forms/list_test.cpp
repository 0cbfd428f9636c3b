// The list-box item: the stored indexes and their clamps, columns, selection and check marks
// while hidden, the bit sets the list works on in place, and what waits for the next show.
#include "formtest.h"
#include "cctablbx.h"
#include "cctabbtn.h"
#include "cclstbox.h"
#include "cctabedt.h"
#include "cctabfed.h"
#include "ccedit.h"
#include "ccfredit.h"
#include "ccmemclc.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared by MakeItem, the clearing in SetUp and the tests that write or read CrtIdx and TopIdx
// themselves. They have to use the same name, or a test would look at a section the item never
// touches.
const char s_szSection[] = "GroupList";

// The items a test makes borrow the list, the bar and the bank, and being locals they are
// destroyed before all three. The bar is declared after the bank because it is built with its
// address.
class ListItemTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        app.WriteProfileString(s_szSection, NULL, NULL);
        Fill(10);
    }
    // Replaces the entries in place without telling an item. A test that has already made one must
    // call UpdateCount afterwards.
    void Fill(int n)
    {
        list.RemoveAll();
        for (int i = 0; i < n; i++)
            list.Add(("item " + std::to_string(i)).c_str(), TRUE);
    }
    // 80 pixels high: four rows of 20.
    std::unique_ptr<CCTabListBox> MakeItem(LPCSTR lpszName = s_szSection)
    {
        // The rectangle includes both ends, so it is 200 pixels wide. Items made in the same test
        // share one source and one bar; pass NULL as the name to keep a second item out of the
        // stored section.
        auto item = std::unique_ptr<CCTabListBox>(new CCTabListBox(
            &bank, CCRect(10, 10, 209, 89), lpszName, &list, 13, &bar, 0, 2, 0, 13));
        item->SetItemHeight(20);
        return item;
    }
    // Asks the item entry by entry, so it gives an answer in the single style as well, hidden or
    // shown.
    std::vector<int> Selected(CCTabListBox& item)
    {
        std::vector<int> v;
        for (int i = 0; i < item.GetCount(); i++)
            if (item.IsSelected(i))
                v.push_back(i);
        return v;
    }
    std::vector<int> Checked(CCTabListBox& item)
    {
        std::vector<int> v;
        for (int i = 0; i < item.GetCount(); i++)
            if (item.IsChecked(i))
                v.push_back(i);
        return v;
    }

    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent{ 400, 300 };
    CCItemBank bank;
    CCMemCollect list{ 100, 0, nullptr };
    CCTabScrollBar bar{ &bank, NULL, CCRect(210, 10, 225, 89), FALSE, 0, 100, 10, 0, NULL };
};

TEST_F(ListItemTest, StoredIndexesAreClampedToTheList)
{
    struct Case {
        int nCrt, nTop;
        // The current index is settled first. 12 is past the ten entries, so both values go to 0,
        // although a top of 8 would have been possible. With 3 and 6 the top is pulled back to 3,
        // so that the current item isn't above the first row. 9 and 9 stay: the item was never
        // shown, so no number of visible rows limits the top.
        int nWantCrt, nWantTop;
    } cases[] = {
        { 12, 8, 0, 0 },   // past the list: the top
        { 3, 6, 3, 3 },    // the top never below the current item
        { 5, 2, 5, 2 },
        { -4, 0, 0, 0 },   // below 0: the top too
        { 9, 9, 9, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCrt) + " " + std::to_string(c.nTop));
        app.WriteProfileInt(s_szSection, "CrtIdx", c.nCrt);
        app.WriteProfileInt(s_szSection, "TopIdx", c.nTop);
        {
            // The inner block destroys the item before the profile is read, which shows that the
            // corrected values are written back even without a Show.
            auto item = MakeItem();
            EXPECT_EQ(c.nWantCrt, item->GetCurIndex());
            EXPECT_EQ(c.nWantTop, item->GetTopIndex());
        }
        // The default of 99 matches none of the expected values, so a missing key can't pass.
        EXPECT_EQ(c.nWantCrt, (int)app.GetProfileInt(s_szSection, "CrtIdx", 99));
        EXPECT_EQ(c.nWantTop, (int)app.GetProfileInt(s_szSection, "TopIdx", 99));
    }
}

TEST_F(ListItemTest, IndexesComeBackFromTheListAndPersist)
{
    {
        auto item = MakeItem();
        ASSERT_TRUE(item->Show(&parent));
        EXPECT_EQ(4, item->GetVisibleRows());
        int nMin, nMax;
        bar.GetRange(&nMin, &nMax);
        // Ten items less four visible rows leave 6 as the last top, which is also the bar's
        // maximum.
        EXPECT_EQ(6, nMax) << "the bar scrolls the tops";
        CCListBox* pList = (CCListBox*)item->GetWnd();
        // Both indexes are set on the window directly. From a top of 5 the rows show 5 to 8, so
        // the current item 7 is in view.
        pList->SetCurIndex(7);
        pList->SetTopIndex(5);
        EXPECT_EQ(7, item->GetCurIndex()) << "asked of the list";
        // Unlike the current index, the top isn't asked of the window. It stays at its old value
        // until Hide fetches it.
        EXPECT_EQ(0, item->GetTopIndex()) << "the value of the last detach";
        item->Hide();
        EXPECT_EQ(5, item->GetTopIndex());
    }
    auto item = MakeItem();
    EXPECT_EQ(7, item->GetCurIndex());
    EXPECT_EQ(5, item->GetTopIndex());
    ASSERT_TRUE(item->Show(&parent));
    // The stored indexes have to reach the new window too, not just the item.
    EXPECT_EQ(5, ((CCListBox*)item->GetWnd())->GetTopIndex());
    EXPECT_EQ(7, ((CCListBox*)item->GetWnd())->GetCurIndex());
    item->Hide();
}

TEST_F(ListItemTest, HiddenIndexChangesStayInsideTheList)
{
    auto item = MakeItem();
    // This Show is what makes the number of rows known. From then on a hidden item can work out
    // the last top, 10 - 4 = 6.
    ASSERT_TRUE(item->Show(&parent));   // four visible rows from now on
    item->Hide();
    item->SetTopIndex(6);
    EXPECT_EQ(6, item->GetTopIndex());
    // An index out of range is refused, not clamped: after 7 and -1 the top is still 6, and after
    // 10 the current item is still 9.
    item->SetTopIndex(7);
    EXPECT_EQ(6, item->GetTopIndex()) << "past the last top";
    item->SetTopIndex(-1);
    EXPECT_EQ(6, item->GetTopIndex());
    item->SetCurIndex(9);
    item->SetCurIndex(10);
    EXPECT_EQ(9, item->GetCurIndex());
    EXPECT_FALSE(item->SelectItem(10, 1, FALSE));
    EXPECT_TRUE(item->SelectItem(2, 1, FALSE));
    EXPECT_EQ(2, item->GetCurIndex()) << "the single style moves the current item";
    // In the single style the selection is the current item itself, so the count is 1 and no set
    // of bits is involved.
    EXPECT_EQ(1, item->GetSelCount());
    EXPECT_TRUE(item->IsSelected(2));
    EXPECT_FALSE(item->IsSelected(3));
    // Entry texts come only from a shown list. The item is hidden, so the text is empty although
    // item 2 is current.
    EXPECT_STREQ("", item->GetCurText());
    // Starts with a text in it, so the empty result proves that the buffer was written.
    char sz[8] = "x";
    item->GetItemText(1, sz, sizeof(sz), " ");
    EXPECT_STREQ("", sz);
    CRect rc(1, 2, 3, 4);
    EXPECT_EQ(&rc, item->GetRowRect(&rc, 1));
    // With no window the rectangle is set to zeros and not left at 1, 2, 3, 4, so a caller can't
    // mistake old values for a row.
    EXPECT_EQ(CRect(0, 0, 0, 0), rc);

    // A row height of 0 or less is the font's, never a division by 0.
    auto zero = MakeItem(NULL);
    zero->SetItemHeight(0);
    ASSERT_TRUE(zero->Show(&parent));
    EXPECT_GT(zero->GetVisibleRows(), 0);
    zero->Hide();
}

TEST_F(ListItemTest, SelectionAlgebraWhileHidden)
{
    auto item = MakeItem();
    item->SetSelectStyle(1, FALSE);
    // The selection was made when the style was set, with 0 as the current item. Moving the
    // current item now leaves it where it was.
    item->SetCurIndex(5);
    EXPECT_EQ(std::vector<int>({ 0 }), Selected(*item)) << "the current item chosen with the style";
    struct Step {
        const char* pszWhat;
        std::function<void(CCTabListBox&)> act;
        // Each step starts from the result of the one before, so a step can't be moved or added
        // without reworking those after it. For example, toggling 2 to 4 on {3} turns 2 and 4 on
        // and 3 off. Setting 8 to 6 then adds three more. With both ends at -1 the range is the
        // whole list, while a single -1 is refused.
        std::vector<int> want;
    } steps[] = {
        { "select 3 alone", [](CCTabListBox& l) { l.SelectItem(3, 1, FALSE); }, { 3 } },
        { "toggle 2 to 4", [](CCTabListBox& l) { l.SelectRange(3, 2, 4); }, { 2, 4 } },
        { "range backwards", [](CCTabListBox& l) { l.SelectRange(1, 8, 6); }, { 2, 4, 6, 7, 8 } },
        { "one end -1 is refused", [](CCTabListBox& l) { l.SelectRange(0, -1, 7); }, { 2, 4, 6, 7, 8 } },
        { "end past the list", [](CCTabListBox& l) { l.SelectRange(0, 2, 10); }, { 2, 4, 6, 7, 8 } },
        { "unknown operation", [](CCTabListBox& l) { l.SelectRange(5, 0, 9); }, { 2, 4, 6, 7, 8 } },
        { "extend by toggling", [](CCTabListBox& l) { l.SelectItem(4, 3, TRUE); }, { 2, 6, 7, 8 } },
        { "keep while clearing others", [](CCTabListBox& l) { l.SelectItem(6, 2, FALSE); }, { 6 } },
        { "set one bit", [](CCTabListBox& l) { l.SetSel(9, 1); }, { 6, 9 } },
        { "invert all", [](CCTabListBox& l) { l.SelectRange(3, -1, -1); }, { 0, 1, 2, 3, 4, 5, 7, 8 } },
        { "clear all", [](CCTabListBox& l) { l.SelectRange(0, -1, -1); }, {} },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pszWhat);
        s.act(*item);
        EXPECT_EQ(s.want, Selected(*item));
    }
    EXPECT_EQ(5, item->GetCurIndex()) << "selecting leaves the current item";
    item->SelectRange(1, 1, 2);
    // Starts with size 0, so the call has to bring it to the list's size as well as copy the bits.
    CCBitSet copy(0);
    item->GetSelBitSet(&copy);
    EXPECT_EQ(2, copy.GetSetCount());
    CCBitSet other(10);
    other.Set(9, TRUE);
    // The set replaces the selection and isn't added to it: 1 and 2 were selected, and only 9 is
    // left.
    item->SetSelBitSet(other);
    EXPECT_EQ(std::vector<int>({ 9 }), Selected(*item));

    // The set is the list's to work on while shown.
    ASSERT_TRUE(item->Show(&parent));
    ((CCListBox*)item->GetWnd())->SetSel(3, 1);
    // Read before Hide, so a change made by the window shows up in the item's set without waiting
    // for the detach.
    EXPECT_EQ(std::vector<int>({ 3, 9 }), Selected(*item));
    item->Hide();
    EXPECT_EQ(std::vector<int>({ 3, 9 }), Selected(*item));

    // Back to the single style: the set goes, and the single-style answers apply.
    item->SetSelectStyle(0, FALSE);
    EXPECT_EQ(1, item->GetSelCount());
    // Bit 1 is set beforehand so that a refusal can be told from a set that was overwritten.
    CCBitSet untouched(4);
    untouched.Set(1, TRUE);
    item->GetSelBitSet(&untouched);
    EXPECT_TRUE(untouched.IsSet(1)) << "refused with a report";
    item->SetAutoSelect(TRUE);
    EXPECT_TRUE(item->bAutoSelect);
    // A multiple style switches automatic selection off. TRUE asks that nothing be selected, where
    // the FALSE used earlier selected the current item.
    item->SetSelectStyle(2, TRUE);
    EXPECT_FALSE(item->bAutoSelect);
    EXPECT_TRUE(Selected(*item).empty()) << "no automatic selection asked";
    item->SetAutoSelect(TRUE);
    EXPECT_FALSE(item->bAutoSelect) << "refused in a multiple style";
}

TEST_F(ListItemTest, CheckMarksWhileHiddenAndShown)
{
    auto item = MakeItem();
    EXPECT_FALSE(item->IsChecked(1)) << "no check boxes: nothing is checked";
    EXPECT_EQ(0, item->GetCheckedCount());
    // The result is whether the item has check boxes after the call, not whether the call
    // succeeded.
    EXPECT_FALSE(item->SetCheckBoxes(FALSE, NULL));
    // The set is shorter than the list and covers only entries 0 to 2. Entry 0 stays checked, 1
    // and 2 are cleared, and 3 to 9 keep the check mark they get by default.
    CCBitSet init(3);
    init.Set(0, TRUE);
    EXPECT_TRUE(item->SetCheckBoxes(TRUE, &init));
    EXPECT_EQ(std::vector<int>({ 0, 3, 4, 5, 6, 7, 8, 9 }), Checked(*item))
        << "all checked, then the given marks over the ones both have";
    item->CheckAll(0);
    item->SetCheck(2, 1);
    // 3 toggles, so entry 2 is cleared again while entry 4 comes on. Entry 12 is past the list and
    // is ignored.
    item->SetCheck(2, 3);
    item->SetCheck(4, 3);
    item->SetCheck(12, 1);
    EXPECT_EQ(std::vector<int>({ 4 }), Checked(*item));

    // TRUE keeps entry 0 from being selected along with the style; otherwise CheckSelected would
    // check it too.
    item->SetSelectStyle(1, TRUE);
    item->SelectRange(1, 3, 5);
    item->CheckSelected(1);
    EXPECT_EQ(std::vector<int>({ 3, 4, 5 }), Checked(*item));
    item->SelectRange(1, 6, 6);
    // The selection is now 3 to 6. Toggling clears 3, 4 and 5, which were checked, and checks 6.
    item->CheckSelected(3);
    EXPECT_EQ(std::vector<int>({ 6 }), Checked(*item));
    item->CheckSelected(0);
    EXPECT_TRUE(Checked(*item).empty());

    // Shown, the list checks in the item's own set.
    ASSERT_TRUE(item->Show(&parent));
    item->SetCheck(8, 1);
    EXPECT_EQ(std::vector<int>({ 8 }), Checked(*item));
    item->CheckAll(1);
    EXPECT_EQ(10, item->GetCheckedCount());
    item->Hide();
    // The marks outlive the loan of the window, since they were made in the item's set.
    EXPECT_EQ(10, item->GetCheckedCount());
    EXPECT_TRUE(item->SetCheckBoxes(FALSE, NULL) == FALSE);
    // A size of 2 differs from the list's 10, so an answer written into the set would show.
    CCBitSet none(2);
    item->GetCheckBitSet(&none);
    EXPECT_EQ(2, none.GetSize()) << "no check boxes: refused";
}

TEST_F(ListItemTest, SourceChangeClearsChecksWhileANewCountChecksNewItems)
{
    auto item = MakeItem();
    item->SetCheckBoxes(TRUE, NULL);
    // Turning check boxes on checks all the entries, so they are cleared here to make the marks
    // that come with new items stand out.
    item->CheckAll(0);
    item->SetCheck(1, 1);
    item->SetSelectStyle(1, FALSE);
    item->SetCurIndex(4);
    Fill(13);
    // The list grew from 10 to 13. Marks and selection are kept for the old entries, and 10, 11
    // and 12 arrive checked.
    item->UpdateCount();
    EXPECT_EQ(std::vector<int>({ 1, 10, 11, 12 }), Checked(*item)) << "the new items come checked";
    EXPECT_EQ(std::vector<int>({ 0 }), Selected(*item));
    Fill(3);
    // Shrinking to 3 drops the marks of the entries that are gone and keeps entry 1. The current
    // item 4 no longer exists, so it goes to 0.
    item->UpdateCount();
    EXPECT_EQ(std::vector<int>({ 1 }), Checked(*item));
    EXPECT_EQ(0, item->GetCurIndex()) << "past the new count";

    CCMemCollect other(10, 0, nullptr);
    for (const char* psz : { "a", "b", "c", "d", "e" })
        other.Add(psz, TRUE);
    // Entry 2 exists in both the old list of three and the new one of five. The 0 expected below
    // therefore comes from the change of source and not from a clamp.
    item->SetCurIndex(2);
    item->SetSource(&other);
    EXPECT_EQ(&other, item->GetSource());
    EXPECT_EQ(5, item->GetCount());
    EXPECT_TRUE(Checked(*item).empty()) << "a new source starts unchecked";
    EXPECT_EQ(0, item->GetCurIndex());
    EXPECT_EQ(std::vector<int>({ 0 }), Selected(*item));
    EXPECT_TRUE(item->QuerySource());
}

TEST_F(ListItemTest, ColumnsAndTheDefaultColumn)
{
    auto item = MakeItem();
    ASSERT_TRUE(item->Show(&parent));
    item->Hide();
    // No column was added, so the first Show made the default one. It stays with the item after
    // Hide.
    ASSERT_TRUE(item->AreColumnsDefined());
    ASSERT_EQ(1, item->nColumns);
    const CCListColumn& col = item->arColumns[0];
    // From 10 to 209 with both ends counted makes 200.
    EXPECT_EQ(200, col.nWidth) << "the rectangle's width";
    EXPECT_EQ(2, col.nLang);
    EXPECT_EQ(2, col.nAlign);
    EXPECT_EQ(CCColor(GetSysColor(COLOR_MENU)), col.csSelNoFocus.clrBack);
    EXPECT_EQ(CCColor(GetSysColor(COLOR_BTNTEXT)), col.csSelNoFocus.clrText);
    EXPECT_EQ(CCColor(GetSysColor(COLOR_HIGHLIGHT)), col.csSelFocus.clrBack);
    EXPECT_EQ(CCColor(GetSysColor(COLOR_HIGHLIGHTTEXT)), col.csSelFocus.clrText);
    EXPECT_EQ(clrYellow, col.csSelFocus.clrErab);
    EXPECT_EQ(13, item->anFontEng[0]);

    // Each colour has its own red value, so a colour that lands in the wrong place can be
    // recognised.
    CCColor aclr[12];
    for (int i = 0; i < 12; i++)
        aclr[i] = CCColor((BYTE)i, 0, 0);
    auto wide = MakeItem(NULL);
    // Nine columns is the limit. Their widths run from 20 to 28, and both font numbers have bit 15
    // set, which stands for the item's own font.
    for (int i = 0; i < 9; i++)
        EXPECT_TRUE(wide->AddColumn(1, (short)(20 + i), 0x8000, i % 2 ? 2 : 0, aclr, 0xFFFF));
    EXPECT_FALSE(wide->AddColumn(1, 99, 13, 2, aclr, 13)) << "a tenth column";
    EXPECT_EQ(9, wide->nColumns);
    EXPECT_EQ(28, wide->arColumns[8].nWidth);
    // The last of the twelve colours, number 11, ends up in the last colour set.
    EXPECT_EQ(CCColor(11, 0, 0), wide->arColumns[0].csSelAlt.clrErab);
    EXPECT_EQ(13, wide->anFontRtl[0]) << "bit 15: the item's font";
    // Valid column numbers are 0 to 8, so 9 is refused even though nine columns exist.
    EXPECT_FALSE(wide->SetColumn(9, 0, 2, 10, 13, aclr, 13));
    EXPECT_TRUE(wide->SetColumn(2, 0, 2, -1, 13, aclr, 13));
    // Column 2 was added with 20 + 2 = 22, and a width of -1 leaves that alone while the other
    // settings are replaced.
    EXPECT_EQ(22, wide->arColumns[2].nWidth) << "a negative width keeps the width";
    EXPECT_TRUE(wide->SetColumnWidth(2, 40));
    EXPECT_FALSE(wide->SetColumnWidth(-1, 40));
    ASSERT_TRUE(wide->Show(&parent));
    EXPECT_EQ(9, wide->nColumns) << "no default column once columns were added";
    wide->Hide();
}

TEST_F(ListItemTest, SomeSettingsWaitForTheNextShow)
{
    auto item = MakeItem();
    item->SetClipboardCopy(TRUE, "0123456789012345678901234", ";");
    // The 25 characters are cut to 19, which with the terminator makes a buffer of 20.
    EXPECT_STREQ("0123456789012345678", item->szItemSep);
    EXPECT_STREQ(";", item->szColSep);
    ASSERT_TRUE(item->Show(&parent));
    CCListBox* pList = (CCListBox*)item->GetWnd();
    // Given while the list is shown, but checked only in the item after Hide. The row height below
    // is the one that is also checked in the window at once.
    item->SetColors(clrRed, clrBlue);
    item->EnableEditSearch(FALSE);
    CCTabScrollBar progressItem(&bank, NULL, CCRect(0, 0, 9, 9), TRUE, 0, 10, 1, 0, NULL);
    item->SetProgress(7, &progressItem);
    item->SetItemHeight(25);
    EXPECT_EQ(25, pList->GetItemHeight()) << "handed on at once";
    item->Hide();
    EXPECT_EQ(clrRed, item->clrBack);
    // Turning the edit search off is stored as link kind 0.
    EXPECT_EQ(0, item->nLinkKind);
    EXPECT_EQ(7, item->nProgressTag);
}

TEST_F(ListItemTest, EventsReachItemsOnlyWhileTheyAreShown)
{
    auto item = MakeItem();
    ProbeItem hidden(&bank, CCRect(0, 0, 9, 9));
    RecordingWnd wnd;
    // The list's listeners are added without a mask, unlike those of the edit and the button, so
    // each of them has to sort out the event codes for itself.
    item->AddInformItem(&hidden);
    item->AddInformWnd(&wnd);
    ASSERT_TRUE(item->Show(&parent));
    // The list tells about its state while it is being attached, so a message must be here before
    // any action. The ASSERT also guards the indexing below.
    ASSERT_FALSE(wnd.wparams.empty());
    EXPECT_EQ(0x4000u, wnd.wparams[0]) << "the list has items";
    EXPECT_EQ((UINT)CCM_LISTEVENT, wnd.msgs[0]);
    EXPECT_EQ((LPARAM) static_cast<CCTabItem*>(item.get()), wnd.lparams[0]);
    EXPECT_EQ(item->GetWnd(), CCTabItem::SenderWnd(wnd.lparams[0]));
    // Sent straight through the item to show that even a code the list did not raise itself is
    // passed on.
    item->Inform(0x2000);
    EXPECT_EQ(0x2000u, wnd.wparams.back()) << "no mask test";
    item->Hide();
}

TEST_F(ListItemTest, LinkedEditAndListFollowEachOther)
{
    // The program-group page's pair: each is the other's listener.
    CCTabEdit edit(&bank, "GroupEdt", CCRect(10, 100, 209, 119), 13, 128, 0, 0, 0, 0, 2);
    auto item = MakeItem();
    edit.AddInformItem(item.get(), 0x7FFF);
    // Each item now informs the other, so a change on either side can come back as an event from
    // its partner.
    item->AddInformItem(&edit);
    ASSERT_TRUE(edit.Show(&parent));
    // Both have to be shown, because an item hears events only while it has a window.
    ASSERT_TRUE(item->Show(&parent));
    item->SelectItem(4, 1, FALSE);
    EXPECT_STREQ("item 4", edit.GetText(0)) << "a chosen entry fills the edit";
    // The edit is given the focus before its text changes, as it would have while someone types.
    // Setting "item 7" then moves the list to entry 7.
    edit.TakeFocus(TRUE);
    edit.SetText("item 7");
    EXPECT_EQ(7, item->GetCurIndex()) << "typing in the edit finds the entry";
    item->Hide();
    edit.Hide();

    // A framed edit takes the list's text when the list gets the focus.
    CCTabFedt fedt(&bank, CCRect(10, 130, 209, 149), 13, 40, clrWhite, clrBlack, NULL, 0);
    // The hidden edit is still on the listener list, but only the framed edit can hear anything
    // from here on.
    item->AddInformItem(&fedt);
    ASSERT_TRUE(fedt.Show(&parent));
    ASSERT_TRUE(item->Show(&parent));
    // The current item must be set before the focus moves, since the framed edit takes over the
    // text at that moment.
    item->SetCurIndex(2);
    item->GetWnd()->SetFocus();
    // As large as the framed edit's maximum of 40, because GetText is not told the size of the
    // buffer.
    char sz[40];
    fedt.GetText(sz);
    EXPECT_STREQ("item 2", sz);
    item->Hide();
    fedt.Hide();
}

} // namespace
