// The edit field: its history and drop-down (list and cell grid), the Down key, the links to a
// list window, and the list's search from a linked field.
#include <gtest/gtest.h>
#include <host.h>
#include "ccedit.h"
#include "cceditem.h"
#include "ccflatbx.h"
#include "cchstdlg.h"
#include "cclstbox.h"
#include "ccmemclc.h"
#include "ccsedit.h"
#include "ccsprlst.h"
#include "cclstpar.h"
#include "ccview.h"
#include "ctltest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A key-down message as the message loop would hand it to PreTranslateMessage.
MSG KeyDown(HWND hwnd, WPARAM vk)
{
    // Zeroed first, so lParam, the time and the point are 0 and a handler sees no repeat count or
    // key flags.
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return msg;
}

// A parent that notes the field's events and the focus moves asked of it.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL); }
    ~Parent() override { DestroyWindow(); }
    std::vector<UINT> events;
    std::vector<std::pair<WPARAM, LPARAM>> nextCtl;
    int Count(UINT e) const { return (int)std::count(events.begin(), events.end(), e); }

protected:
    // Keeps only the event number from wParam, in order of arrival. The sender is dropped, so when
    // two fields inform the same parent their events mix in one list.
    afx_msg LRESULT OnEvent(WPARAM wParam, LPARAM)
    {
        events.push_back((UINT)wParam);
        return 0;
    }
    // Recorded and not carried out: the focus stays where it was, and a test can read exactly what
    // was asked for.
    afx_msg LRESULT OnNextCtl(WPARAM wParam, LPARAM lParam)
    {
        nextCtl.push_back({wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_MESSAGE(CCM_ITEMEVENT, OnEvent)
    ON_MESSAGE(WM_NEXTDLGCTL, OnNextCtl)
END_MESSAGE_MAP()

// A sorted list of strings for the list window.
class Items : public CCSuperList {
public:
    // The count is taken from the member and not from v, which is empty after the move. Nothing is
    // sorted here, so the caller must pass the strings in order.
    explicit Items(std::vector<std::string> v) : items(std::move(v)) { nCount = (int)items.size(); }
    LPCSTR GetItem(int i) override { return items[i].c_str(); }
    // Gives NULL outside 0 to nCount - 1, so an empty list answers NULL even for item 0.
    // GetItemRaw goes through the same check.
    LPCSTR GetItemText(int i) override { return i >= 0 && i < nCount ? items[i].c_str() : NULL; }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }
    std::vector<std::string> items;
};

class EditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before a field is made: it sets the global font manager, which RowHeight also
        // reads.
        TestFonts();
        host::UseVirtualClock();
        g_nMsgBoxTemplate = 102;
    }
    void TearDown() override
    {
        // Capture, field and queue are cleared in this order. The pump runs after the field is
        // gone, so messages still waiting are used up here and do not reach the next test.
        ReleaseCapture();
        edit.reset();
        Pump();
        // Taking the beeps also empties their record; the result is dropped so that the next test
        // counts from zero.
        host::TakeBeeps();
    }
    // A field with an in-memory history and a drop-down of list kind 2 (or a grid).
    CCEdit& Make(int nKeyboard, int nDisplay, short nRows = -1, short nCols = -1)
    {
        // A second call in one test deletes the field of the first, so a reference returned
        // earlier must not be used after it.
        edit.reset(new CCEdit(0, 0, 100, nKeyboard, 0, 1, nullptr, TRUE, 2, 2, "", nRows, nCols, 0, nDisplay));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the field.
        EXPECT_TRUE(edit->Create(0, CRect(10, 10, 210, 32), &parent, 7));
        edit->AddInformWnd(&parent, 0xFFFF);
        return *edit;
    }
    // A screen point inside row r of the drop-down's list.
    CPoint DropRow(int r)
    {
        // The list's rectangle is relative to the field's bottom left corner, so left is added to
        // x and bottom to y. With a row height of 16, the middle of row 1 lies 16 + 8 = 24 pixels
        // below the list's top.
        CRect rc;
        edit->GetWindowRect(&rc);
        CRect rcList = edit->GetDropDownListRect();
        int h = edit->GetDropDownListRect().Height() > 0 ? RowHeight() : 16;
        return CPoint(rc.left + rcList.left + 20, rc.bottom + rcList.top + r * h + h / 2);
    }
    int RowHeight()
    {
        CCFontInfo fi;
        g_pFontManager->GetFont(0, &fi, FALSE, 2);
        return fi.nHeight;
    }
    // The engine's text is in the order shown on screen. For a right-to-left field it is the
    // reverse of GetText(0), which gives reading order.
    std::string Text() { return edit->GetEngine()->GetText(FALSE); }

    // Declared before the field, so it is destroyed after it and the field never outlives its
    // parent window.
    Parent parent;
    std::unique_ptr<CCEdit> edit;
};

TEST_F(EditTest, DownOpensTheDropDownAndIsNotPassedOn)
{
    CCEdit& e = Make(0, 2);
    e.GetHistory()->AddRecent("first", TRUE);
    // Addressed to the engine's window, the inner window that takes the focus and so would receive
    // the key.
    MSG msg = KeyDown(e.GetEngine()->m_hWnd, VK_DOWN);
    // Tab waits in the input: the drop-down ends with it at once, asking for the next control.
    host::InjectKey(VK_TAB);
    // The drop-down opens, runs and closes inside this call, so its input has to be queued
    // beforehand. TRUE marks the message as used up; Pump would then neither translate nor
    // dispatch it.
    EXPECT_TRUE(e.PreTranslateMessage(&msg));
    EXPECT_EQ(1, parent.Count(2));
    Pump();
    ASSERT_EQ(1u, parent.nextCtl.size());
    // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: 0 is the next control and any
    // other value the previous one.
    EXPECT_EQ(std::make_pair((WPARAM)0, (LPARAM)0), parent.nextCtl[0]);
    EXPECT_EQ(nullptr, e.GetOpenDropDown());

    // Shift+Tab asks for the previous control.
    host::InjectKeyDown(VK_SHIFT);
    host::InjectKey(VK_TAB);
    host::InjectKeyUp(VK_SHIFT);
    e.SendMessage(CCM_DROPDOWN);
    Pump();
    ASSERT_EQ(2u, parent.nextCtl.size());
    EXPECT_EQ(1u, parent.nextCtl[1].first);

    // Without a drop-down the key only tells.
    std::unique_ptr<CCEdit> plain(new CCEdit(0, 100, 0, 0, 1, 0, 2));
    plain->Create(0, CRect(10, 40, 210, 62), &parent, 8);
    plain->AddInformWnd(&parent, 0xFFFF);
    // The parent has heard the first field too, so its events are cleared before the exact
    // comparison below.
    parent.events.clear();
    MSG down = KeyDown(plain->GetEngine()->m_hWnd, VK_DOWN);
    plain->PreTranslateMessage(&down);
    Pump();
    EXPECT_EQ(std::vector<UINT>{2}, parent.events);
}

TEST_F(EditTest, ChoosingAnItemShowsItInTheFieldsOrder)
{
    // Display 2 runs left to right and display 0 right to left; each is paired with its own
    // keyboard setting.
    for (int nDisplay : {2, 0}) {
        SCOPED_TRACE(nDisplay);
        CCEdit& e = Make(nDisplay == 2 ? 0 : 1, nDisplay);
        e.GetHistory()->AddRecent("older", TRUE);
        e.GetHistory()->AddRecent("newer", TRUE);
        // The last text added goes to the top, so "newer" is row 0 and "older" row 1.
        CPoint pt = DropRow(1);
        // Move, press and release all wait in the queue until CCM_DROPDOWN opens the list, which
        // then handles them before SendMessage returns.
        host::InjectMouseMove(pt.x, pt.y);
        host::InjectMouseDown(pt.x, pt.y);
        host::InjectMouseUp(pt.x, pt.y);
        e.SendMessage(CCM_DROPDOWN);
        EXPECT_EQ(1, e.GetHistIdx());
        EXPECT_EQ(nDisplay == 2 ? "older" : "redlo", Text()) << "right to left shows display order";
        EXPECT_EQ("older", std::string(e.GetText(0)));
    }
}

TEST_F(EditTest, ReleaseOutsideClosesWithTextUnchanged)
{
    for (BOOL bClose : {FALSE, TRUE}) {
        SCOPED_TRACE(bClose);
        CCEdit& e = Make(0, 2);
        e.SetCloseOnRelease(bClose);
        e.GetHistory()->AddRecent("kept", TRUE);
        e.SetText("typed");
        // Button down outside: it closes at once only with close-on-release; the release
        // outside always closes.
        host::InjectMouseDown(390, 290);
        // With close-on-release the release is held back, so only the press can have closed the
        // drop-down. It is sent further down so that the button is not still held in the next
        // pass.
        if (!bClose)
            host::InjectMouseUp(390, 290);
        e.SendMessage(CCM_DROPDOWN);
        EXPECT_EQ(nullptr, e.GetOpenDropDown());
        EXPECT_EQ("typed", Text());
        if (bClose)
            host::InjectMouseUp(390, 290);
        Pump();
    }
}

TEST_F(EditTest, GridPlacesColumnByColumnAndWraps)
{
    // All the boxes below read this one collection, so it is declared ahead of them and outlives
    // them.
    std::unique_ptr<CCMemCollect> items(new CCMemCollect(10, 0, nullptr));
    for (const char* p : {"d", "c", "b", "a"})
        items->AddRecent(p, TRUE);   // a, b, c, d from the top
    for (BOOL bRtl : {FALSE, TRUE}) {
        SCOPED_TRACE(bRtl);
        // Three rows and two columns in 200 by 90 make cells of 100 by 30. Item i sits in column i
        // / 3, row i % 3: item 2 in column 0, row 2, and item 3 in column 1, row 0.
        CCFlatBox box(items.get(), 0, 3, 2, bRtl, nullptr, nullptr, 2);
        ASSERT_TRUE(box.Create(0, CRect(0, 0, 200, 90), &parent, 350));
        EXPECT_EQ(4, box.GetCount());
        CRect r0 = box.GetCellRect(0), r2 = box.GetCellRect(2), r3 = box.GetCellRect(3);
        EXPECT_EQ(r0.left, r2.left) << "items 0-2 fill the first column";
        EXPECT_EQ(r0.top, r3.top) << "item 3 heads the second column";
        EXPECT_EQ(bRtl ? 0 : 100, r3.left) << "a right-to-left grid starts at the right";
        EXPECT_EQ(3, box.HitTest(r3.CenterPoint()));
        box.SetCurIndex(2);
        // The wrap stays within the column: from item 2 it goes to 0 and not on to item 3.
        box.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(0, box.GetCurIndex()) << "down from the last row wraps";
        box.SetCurIndex(1);
        // The arrow keys follow the layout, so the next column is to the left in a right-to-left
        // grid. From item 1 it would be 1 + 3 = 4, past the last of the four items, so the choice
        // stops at 3.
        box.SendMessage(WM_KEYDOWN, bRtl ? VK_LEFT : VK_RIGHT, 0);
        EXPECT_EQ(3, box.GetCurIndex()) << "no item at column 2, row 1: the last item";
        box.SendMessage(WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(3, box.GetCurIndex());
        box.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r2.CenterPoint().x, r2.CenterPoint().y));
        EXPECT_EQ(2, box.GetCurIndex()) << "hovering chooses";
    }
    // More items than cells: only the cells' worth count.
    for (const char* p : {"e", "f", "g"})
        items->AddRecent(p, TRUE);
    // Seven items now meet 3 x 2 = 6 cells: the count stops at 6 and End goes to index 5.
    CCFlatBox box(items.get(), 0, 3, 2, FALSE, nullptr, nullptr, 2);
    box.Create(0, CRect(0, 0, 200, 90), &parent, 351);
    EXPECT_EQ(6, box.GetCount());
    box.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(5, box.GetCurIndex());
}

TEST_F(EditTest, HoverOnTheGridChoosesAtTheRelease)
{
    CCEdit& e = Make(0, 2, 2, 2);
    // Added in reverse, so the grid reads one, two down the first column and three, four down the
    // second.
    for (const char* p : {"four", "three", "two", "one"})
        e.GetHistory()->AddRecent(p, TRUE);
    CRect rc;
    e.GetWindowRect(&rc);
    CRect rcList = e.GetDropDownListRect();
    // The second column's top cell (the grid of the drop-down runs right to left).
    int nCellW = rcList.Width() / 2, nCellH = rcList.Height() / 2;
    // The left half is the second column, so its top cell is index 2, "three".
    CPoint pt(rc.left + rcList.left + nCellW / 2, rc.bottom + rcList.top + nCellH / 2);
    // No press is sent: the move alone picks the cell and the release accepts it.
    host::InjectMouseMove(pt.x, pt.y);
    host::InjectMouseUp(pt.x, pt.y);
    e.SendMessage(CCM_DROPDOWN);
    EXPECT_EQ(2, e.GetHistIdx());
    EXPECT_EQ("three", Text());
}

TEST_F(EditTest, HistoryTakesNoBlankTextAndModeSwitchesEmptyIt)
{
    CCEdit& e = Make(0, 2);
    CCSuperCollect* pHistory = e.GetHistory();
    e.SetText("   ");
    e.AddToHistory();
    EXPECT_EQ(0, pHistory->GetCount());
    // Only text that is all blanks is refused; leading blanks before a word are stored as typed.
    e.SetText("  word");
    e.AddToHistory();
    EXPECT_EQ(1, pHistory->GetCount());
    EXPECT_STREQ("  word", pHistory->GetItemText(0));
    e.SetHistory(0, nullptr, "", FALSE);
    EXPECT_EQ(pHistory, e.GetHistory()) << "the same mode keeps the collection";
    EXPECT_EQ(0, pHistory->GetCount()) << "and empties it";
    CCMemCollect own(10, 0, nullptr);
    e.SetHistory(3, &own, "", FALSE);
    EXPECT_EQ(&own, e.GetHistory());
    CCMemCollect other(10, 0, nullptr);
    e.SetHistory(3, &other, "", FALSE);
    EXPECT_EQ(&other, e.GetHistory()) << "list mode always takes the list given";
    // The field lives until TearDown but "other" is a local, so the field leaves list mode before
    // that collection is destroyed.
    e.SetHistory(1, nullptr, "", FALSE);
}

TEST_F(EditTest, LinkedListGivesItsTextOrNumber)
{
    Items items({"alpha", "beta", "gamma"});
    CCListBox list(&items, 0, nullptr, FALSE, 2, 0, 0);
    list.SetItemHeight(16);
    ASSERT_TRUE(list.Create(0, CRect(220, 10, 380, 170), &parent, 9));
    CCEdit& e = Make(0, 2);
    list.AddInformWnd(&e, 0xFFFF);
    list.SetCurItem(1, 0, 1, FALSE, FALSE);
    EXPECT_EQ("beta", Text());

    // A numeric field shows the item's place counted from 1, so index 2 gives "3".
    CCEdit number(0, 100, 3, 0, 1, 0, 2);
    number.Create(0, CRect(10, 40, 210, 62), &parent, 8);
    list.AddInformWnd(&number, 0xFFFF);
    list.SetCurItem(2, 0, 1, FALSE, FALSE);
    EXPECT_EQ("3", std::string(number.GetText(0)));
    Items none({});
    list.SetSource(&none);
    EXPECT_EQ("0", std::string(number.GetText(0))) << "an empty list gives 0";

    // The list must leave "none" before the test ends, as that source is destroyed before the
    // list. The new source starts at its first item, which gives "alpha".
    list.SetSource(&items);
    EXPECT_EQ("alpha", Text());
    e.GetEngine()->SetFocus();
    list.SetCurItem(2, 0, 1, FALSE, FALSE);
    EXPECT_EQ("alpha", Text()) << "a field with the focus keeps its text";
}

TEST_F(EditTest, ListSearchFollowsTheLinkedField)
{
    Items items({"alpha", "beta", "betamax", "gamma"});
    CCListBox list(&items, 0, nullptr, FALSE, 2, 0, 0);
    list.SetItemHeight(16);
    ASSERT_TRUE(list.Create(0, CRect(220, 10, 380, 170), &parent, 9));
    CCEdit& e = Make(0, 2);
    // The link runs the other way here: the field informs the list, which searches for each new
    // text.
    e.AddInformWnd(&list, 0xFFFF);
    e.SetText("gam");
    EXPECT_EQ(3, list.GetCurIndex());
    // This check also empties the record, so the count after "zz" holds only the beep of that
    // miss.
    EXPECT_TRUE(host::TakeBeeps().empty());
    e.SetText("zz");
    EXPECT_EQ(3, list.GetCurIndex()) << "a miss leaves the current item";
    EXPECT_EQ(1u, host::TakeBeeps().size()) << "and beeps once";

    // A numeric field linked by number: 0 and 1 both give the first item.
    CCEdit number(0, 100, 3, 0, 1, 0, 2);
    number.Create(0, CRect(10, 40, 210, 62), &parent, 8);
    number.AddInformWnd(&list, 0xFFFF);
    struct Case { const char* psz; int nItem; };
    // Each expected item differs from the one before it (3, then 2, 0, 1, 0), so a number that was
    // ignored would show.
    for (const Case& c : {Case{"3", 2}, Case{"1", 0}, Case{"2", 1}, Case{"0", 0}}) {
        number.SetText(c.psz);
        EXPECT_EQ(c.nItem, list.GetCurIndex()) << c.psz;
    }
    // Not linked by number: the text is looked up without a beep.
    number.SetLinkByNumber(FALSE);
    // No item begins with 9, so this lookup misses too, but unlike "zz" in the text field it stays
    // silent.
    number.SetText("9");
    EXPECT_TRUE(host::TakeBeeps().empty());
}

TEST_F(EditTest, LinkedViewGivesTheCaretParagraphsKeyOrNumber)
{
    Items items({"alpha", "beta", "gamma"});
    CCListParag src(&items);
    CCView view(&src, NULL, NULL, 0);
    ASSERT_TRUE(view.Create(CRect(220, 10, 380, 170), &parent, 9));
    CCEdit& e = Make(0, 2);
    CCEdit rtl(0, 100, 1, 0, 1, 0, 0);
    CCEdit number(0, 100, 3, 0, 1, 0, 2);
    ASSERT_TRUE(rtl.Create(0, CRect(10, 40, 210, 62), &parent, 8));
    ASSERT_TRUE(number.Create(0, CRect(10, 70, 210, 92), &parent, 10));
    // One change in the view reaches three fields, and each turns it into its own form: text,
    // reversed text or number.
    for (CCEdit* p : {&e, &rtl, &number})
        view.AddInformWnd(p, 0xFFFF);
    view.GoToParag(2, 0, TRUE);   // the caret's paragraph changes (event 18)
    EXPECT_EQ("gamma", Text());
    EXPECT_EQ("ammag", std::string(rtl.GetEngine()->GetText(FALSE))) << "display order";
    EXPECT_EQ("3", std::string(number.GetText(0)));
    view.GoToParag(0, 0, TRUE);
    EXPECT_EQ("alpha", Text());
    EXPECT_EQ("1", std::string(number.GetText(0)));

    // The view taking the focus (event 19) gives the text again; a field with the focus keeps its own.
    e.SetText("typed");
    e.GetEngine()->SetFocus();
    // Only the field with the focus holds back; the numeric field still follows to paragraph 1 and
    // shows "2".
    view.GoToParag(1, 0, TRUE);
    EXPECT_EQ("typed", Text());
    EXPECT_EQ("2", std::string(number.GetText(0)));
    // The focus has left the edit field by the time the view tells of it, so the field accepts
    // "beta".
    view.SetFocus();
    EXPECT_EQ("beta", Text());

    // A source without paragraphs empties the numeric field.
    Items none({});
    CCListParag empty(&none);
    view.SetSource(&empty, TRUE, TRUE);
    view.SetFocus();
    // Windows sends no focus message to a window that already has the focus, so it goes to the
    // parent and back to make the view tell again.
    parent.SetFocus();
    view.SetFocus();
    EXPECT_EQ("", std::string(number.GetText(0)));
    // Destroyed by hand while its source and the fields it informs still exist; as later locals
    // they would otherwise go first.
    view.DestroyWindow();
}

} // namespace

namespace {

// An edit-field form item: it keeps the text and hears the field's events.
class EditItem : public CCEditItemData {
public:
    // lpszText points into the object itself, so an EditItem must not be copied.
    EditItem() { lpszText = achText; achText[0] = 0; }
    void  Inform(WORD nEvent) override { events.push_back(nEvent); }
    // lstrcpyn counts the closing zero in nMaxLength, so at most nMaxLength - 1 characters are
    // kept.
    void  SetText(LPCSTR lpsz) override { lstrcpyn(achText, lpsz, nMaxLength); }
    char  achText[200];
    CWnd* GetSenderWnd(LPARAM lParam) override { return (CWnd*)lParam; }
    std::vector<WORD> events;
};

TEST_F(EditTest, AttachTakesTheItemsTextAndDetachWritesDisplayOrder)
{
    // Made small and with default settings on purpose: the place, languages and text all come from
    // the item at the attach.
    CCEdit pooled;
    ASSERT_TRUE(pooled.Create(0, CRect(0, 0, 10, 10), &parent, 9));
    EditItem item;
    item.nKeyboardLang = 1;
    item.nTextEncoding = 0;
    item.nDisplayLang = 0;
    item.rc = CCRect(20, 100, 220, 122);
    strcpy(item.achText, "cba");
    pooled.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    CRect rc;
    pooled.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(20, 100, 220, 122), rc);
    EXPECT_EQ("abc", std::string(pooled.GetText(0))) << "reading order of the stored display order";
    pooled.TypeChar('d' | 0x80000000);   // a key down and up with no character
    // Put in as display order, so the detach must write "fed" unchanged and not the reading order
    // "def".
    pooled.GetEngine()->SetText("fed", TRUE);
    ASSERT_FALSE(item.events.empty());
    EXPECT_EQ(1, item.events.back()) << "events go through the item";
    // The item is destroyed before the field, so the field has to let go of it here.
    pooled.SendMessage(CCM_DETACH);
    EXPECT_STREQ("fed", item.achText);
}

} // namespace
