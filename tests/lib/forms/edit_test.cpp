// The edit-field items: the text buffer's cap, encodings through the converter, the change made
// while hidden and told at the next show, the history and who owns it, and the framed edit.
#include "formtest.h"
#include "cctabedt.h"
#include "cctabfed.h"
#include "ccconvrt.h"
#include "ccedit.h"
#include "ccfredit.h"
#include "ccimgprt.h"
#include "ccmemclc.h"
#include "ccregclc.h"

#include <memory>
#include <string>

namespace {

// Each test builds its items as locals on the shared bank and parent window, so they are gone
// before the fixture's members are. The members themselves go in reverse order: the bank first,
// then the parent, the application and the root. Keep that order, since an item's destructor still
// writes to the profile.
class EditItemTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        // A NULL key removes the whole section. Without this, text or an index stored by one test
        // would be read by the constructor of a named item in the next.
        app.WriteProfileString("Folder", NULL, NULL);
        app.WriteProfileString("HistFolder", NULL, NULL);
    }
    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent;
    CCItemBank bank;
};

// A history that counts the lists that are gone, so ownership shows.
class CountedList : public CCMemCollect {
public:
    // The counter is borrowed, so it has to outlive each list that points to it.
    explicit CountedList(int* pGone) : CCMemCollect(10, 0, nullptr), pGone(pGone) {}
    // The override compiles only because the base destructor is virtual, so a list deleted through
    // a CCMemCollect pointer is still counted.
    ~CountedList() override { ++*pGone; }
    int* pGone;
};

// The count is cast to size_t, so n must not be negative: -1 would turn into a huge length and the
// string constructor would throw. Callers here pass 0 to 300.
std::string Repeat(char ch, int n)
{
    return std::string((size_t)n, ch);
}

TEST_F(EditItemTest, TextIsCutToTheEffectiveMaximumBothWays)
{
    struct Case {
        short nMax;
        size_t nKept;
    } cases[] = { { 0, 199 }, { -3, 199 }, { 10, 9 }, { 1, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMax);
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 13, c.nMax, 0, 0, 1, 0, 2);
        // 300 characters exceed the largest cap of 199, so the text is cut in each case.
        edit.SetText(Repeat('a', 300).c_str());
        EXPECT_EQ(c.nKept, strlen(edit.GetText(0)));
        ASSERT_TRUE(edit.Show(&parent));
        // Asked again while the field holds the text, since GetText may answer from the window now
        // and not from the item's buffer.
        EXPECT_EQ(c.nKept, strlen(edit.GetText(0)));
        edit.TypeChar('b');   // the field is full
        edit.Hide();
        // Comparing the whole string and not just its length also catches a 'b' that replaced the
        // last 'a'.
        EXPECT_EQ(Repeat('a', (int)c.nKept), edit.GetText(0));
    }
}

TEST_F(EditItemTest, OtherEncodingGoesThroughTheConverter)
{
    // A word in the font encoding, made from code page 1256 by the converter itself.
    const char szCp1256[] = "\xD3\xE1\xC7\xE3";
    char szFont[64];
    g_Convert.Convert(szCp1256, szFont, 1, 1, 0, 0, sizeof(szFont));
    char szWant76[128], szWant77[128];
    // The expected texts come from the converter with 76 and 77 as its third argument, so the item
    // is held to the converter's own output and not to bytes written out here.
    g_Convert.Convert(szFont, szWant76, 76, 1, 0, 0, sizeof(szWant76));
    g_Convert.Convert(szFont, szWant77, 77, 1, 0, 0, sizeof(szWant77));
    // If the conversion left the word unchanged, the check of GetText(0) below would pass even for
    // an item that converts nothing.
    ASSERT_STRNE(szFont, szWant76);

    CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 13, 50, 0, 1, 1, 0, 2);
    edit.SetText(szFont);
    LPCSTR lpszOwn = edit.GetText(1);
    // EXPECT_EQ on two character pointers compares addresses, which is how a missing copy is
    // proved. EXPECT_STREQ on the next line compares the characters.
    EXPECT_EQ(lpszOwn, edit.GetItemText()) << "the buffer itself, unconverted";
    EXPECT_STREQ(szFont, lpszOwn);
    // While hidden, GetText(0) matches the 76 result; once the field is attached, the same call
    // matches the 77 result. A caller can't assume the bytes stay the same across a Show.
    EXPECT_STREQ(szWant76, edit.GetText(0));
    ASSERT_TRUE(edit.Show(&parent));
    EXPECT_STREQ(szWant77, edit.GetText(0)) << "the field converts for itself";
    EXPECT_STREQ(szFont, edit.GetText(1));
    edit.Hide();

    // A number typed into a numeric field of the font encoding: shown in its digits.
    CCTabEdit number(&bank, NULL, CCRect(0, 0, 99, 19), 13, 10, 3, 1, 1, 0, 2);
    // The 3 in this item's constructor, where the others pass 0, is what makes it numeric and lets
    // SetNumber through.
    number.SetNumber(405);
    char szDigits[16];
    g_Convert.Convert("405", szDigits, 52, 1, 0, 0, sizeof(szDigits));
    EXPECT_STREQ(szDigits, number.GetItemText());
    // Zero is stored as an empty text, not as the digit 0, and it also wipes the 405 set before.
    number.SetNumber(0);
    EXPECT_STREQ("", number.GetItemText());
    CCTabEdit latin(&bank, NULL, CCRect(0, 0, 99, 19), 13, 10, 0, 0, 1, 0, 2);
    latin.SetNumber(7);   // only a numeric field takes numbers
    EXPECT_STREQ("", latin.GetItemText());
}

TEST_F(EditItemTest, TextSetWhileHiddenIsToldOnceAtTheNextShow)
{
    struct Case {
        const char* pszWhat;
        BOOL bEnabled;
        BOOL bVisible;
        size_t nEvents;
    } cases[] = {
        { "shown", TRUE, TRUE, 1 },
        { "disabled", FALSE, TRUE, 0 },
        { "hidden", TRUE, FALSE, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 13, 50, 0, 0, 1, 0, 2);
        RecordingWnd heard;
        // The mask lets through all the low 16 event bits, so silence in the last two cases comes
        // from the item's state and not from the mask.
        edit.AddInformWnd(&heard, 0xFFFF);
        edit.Enable(c.bEnabled);
        edit.SetVisible(c.bVisible);
        edit.SetText("C:\\Program Files");
        EXPECT_TRUE(heard.msgs.empty());
        // The change made while hidden is delivered inside Show, when the field is attached.
        ASSERT_TRUE(edit.Show(&parent));
        // An ASSERT, because the lines below index the first message and would read past an empty
        // vector.
        ASSERT_EQ(c.nEvents, heard.msgs.size());
        if (c.nEvents) {
            EXPECT_EQ((UINT)CCM_ITEMEVENT, heard.msgs[0]);
            EXPECT_EQ(1u, heard.wparams[0]);
            // The sender travels as a CCTabItem pointer. The cast to that base comes before the
            // cast to LPARAM, because with several bases the address of the base can differ from
            // that of the edit.
            EXPECT_EQ((LPARAM) static_cast<CCTabItem*>(&edit), heard.lparams[0]);
        }
        // The text is kept in all three cases; a disabled or hidden item loses only the
        // notification.
        EXPECT_STREQ("C:\\Program Files", edit.GetText(0));
        edit.Hide();
        // The second Show finds no pending change, so the count must stay at its value from the
        // first.
        ASSERT_TRUE(edit.Show(&parent));
        EXPECT_EQ(c.nEvents, heard.msgs.size()) << "told once only";
        edit.Hide();
    }
}

TEST_F(EditItemTest, EventsFollowMasksAndReachItemsOnlyWhileShown)
{
    CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 13, 50, 0, 0, 1, 0, 2);
    CCTabEdit other(&bank, NULL, CCRect(0, 30, 99, 49), 13, 50, 0, 0, 1, 0, 2);
    RecordingWnd changes, leaves;
    // Two windows listen to the same edit with one bit each: 1 comes with a change of the text and
    // 512 when the focus leaves.
    edit.AddInformWnd(&changes, 1);
    edit.AddInformWnd(&leaves, 512);
    edit.AddInformItem(&other, 1);
    ASSERT_TRUE(edit.Show(&parent));
    edit.TakeFocus(TRUE);
    EXPECT_TRUE(edit.HasFocus());
    edit.TypeChar('x');
    // Moving the focus to the parent is what raises 512, so it has to come after the typing and
    // before the lists are compared.
    parent.SetFocus();
    EXPECT_FALSE(edit.HasFocus());
    // The vectors are compared whole, so a second event or one meant for the other mask fails the
    // test.
    EXPECT_EQ(std::vector<WPARAM>({ 1 }), changes.wparams);
    EXPECT_EQ(std::vector<WPARAM>({ 512 }), leaves.wparams);
    // The other item holds no window: nothing reaches it, and nothing breaks.
    EXPECT_EQ(nullptr, other.GetWnd());
    // Compared before Hide, while the edit still holds the window that SenderWnd has to find from
    // the message.
    EXPECT_EQ(edit.GetWnd(), CCTabItem::SenderWnd(changes.lparams[0]));
    edit.Hide();
    EXPECT_STREQ("x", edit.GetText(0)) << "typed text comes back with the detach";
    // With no field attached there is nothing to type into, so TypeChar reports FALSE.
    EXPECT_FALSE(edit.TypeChar('y'));
}

TEST_F(EditItemTest, HistoryChoiceWhileHiddenStoresDisplayOrder)
{
    struct Case {
        int nLang;
        const char* pszWant;
    } cases[] = { { 2, "abc" }, { 0, "cba" }, { 1, "cba" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLang);
        // This longer constructor takes the history mode before the font number 13. Mode 0 with a
        // NULL list makes the item create its own.
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 0, 13, 50, 0, 0, 1, NULL, TRUE, 2, 2, -1,
                       -1, 0, c.nLang);
        ASSERT_NE(nullptr, edit.GetHistory());
        edit.GetHistory()->Add("abc", TRUE);
        edit.SetText("old");
        edit.SetCurSel(-2);
        EXPECT_EQ(-2, edit.GetHistIdx());
        // The history has one entry, so 5 is past its end. The index is stored all the same and
        // "old" stays in the buffer.
        edit.SetCurSel(5);
        EXPECT_EQ(5, edit.GetHistIdx());
        EXPECT_STREQ("old", edit.GetItemText()) << "an entry past the end changes only the index";
        edit.SetCurSel(0);
        EXPECT_STREQ(c.pszWant, edit.GetItemText());
        // GetCurSel gives -1 while hidden, even just after a choice. GetHistIdx is the call that
        // reads the stored index.
        EXPECT_EQ(-1, edit.GetCurSel());
    }
    // Without a history nothing is read.
    CCTabEdit plain(&bank, NULL, CCRect(0, 0, 99, 19), 13, 50, 0, 0, 1, 0, 2);
    plain.SetText("kept");
    plain.SetCurSel(0);
    EXPECT_STREQ("kept", plain.GetItemText());
    // The index is stored even though there is no history to take a text from.
    EXPECT_EQ(0, plain.GetHistIdx());
}

TEST_F(EditItemTest, HistoryListsAreFreedOnlyWhenOwned)
{
    int nGone = 0;
    // The test owns this list and only lends it. It must outlive the items that borrow it, so it
    // is declared outside their blocks.
    std::unique_ptr<CountedList> callers(new CountedList(&nGone));
    {
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 3, 13, 50, 0, 0, 1, callers.get(), FALSE,
                       2, 2, -1, -1, 0, 2);
        callers->Add("one", TRUE);
        // Leaving mode 3 drops the borrowed list. The FALSE doesn't matter in mode 0, because the
        // item makes the new list and therefore owns it.
        edit.SetHistory(0, NULL, FALSE);
        EXPECT_EQ(0, nGone) << "a list the item does not own is never deleted";
        EXPECT_TRUE(edit.IsOwningHistory()) << "a memory list made by the item";
        CCSuperCollect* pMade = edit.GetHistory();
        // The entry is there so that the emptying below can be seen.
        pMade->Add("x", TRUE);
        // The current mode again empties the list and keeps it; the given one is ignored.
        edit.SetHistory(0, callers.get(), TRUE);
        // Same pointer, but no entries: asking for the current mode is a way to clear it. The
        // caller's list keeps its "one", which shows it was not the list that was emptied.
        EXPECT_EQ(pMade, edit.GetHistory());
        EXPECT_EQ(0, pMade->GetCount());
        EXPECT_EQ(1, callers->GetCount());
        // Switching modes replaces the item's own list, so pMade isn't touched after this line.
        edit.SetHistory(3, callers.get(), FALSE);
        EXPECT_EQ(callers.get(), edit.GetHistory());
    }
    EXPECT_EQ(0, nGone);
    {
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 3, 13, 50, 0, 0, 1,
                       new CountedList(&nGone), TRUE, 2, 2, -1, -1, 0, 2);
        edit.SetHistory(3, callers.get(), FALSE);
        EXPECT_EQ(1, nGone) << "an owned list is deleted when replaced";
    }
    // Still 1 after the block: the deleted list was counted once, and the borrowed one that
    // replaced it was left alone.
    EXPECT_EQ(1, nGone);
    {
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 3, 13, 50, 0, 0, 1,
                       new CountedList(&nGone), TRUE, 2, 2, -1, -1, 0, 2);
        ASSERT_TRUE(edit.Show(&parent));
        // The field has held the list by now. A count of 2 below means that the item alone freed
        // it, once.
        edit.Hide();
    }
    EXPECT_EQ(2, nGone) << "and when the item goes, after its field had it";
    {
        CCTabEdit edit(&bank, NULL, CCRect(0, 0, 99, 19), 13, 50, 0, 0, 1, 0, 2);
        // Mode 2 is given a list together with TRUE. If the flag were taken, the caller's list
        // would be deleted at the end of this block and again by callers.
        edit.SetHistory(2, callers.get(), TRUE);
        EXPECT_FALSE(edit.IsOwningHistory()) << "only list mode takes the given flag";
    }
    EXPECT_EQ(2, nGone);
    callers.reset();
    // Two lists owned by items and now the caller's own make three, so the caller's list had
    // survived all the blocks above.
    EXPECT_EQ(3, nGone);
}

TEST_F(EditItemTest, ProfileHistoryIsKeptUnderItsOwnSection)
{
    {
        CCTabEdit edit(&bank, "Folder", CCRect(0, 0, 99, 19), 2, 13, 50, 0, 0, 1, NULL, TRUE, 2, 2,
                       -1, -1, 0, 2);
        // Mode 2 on a named item gives a history kept in the profile, where mode 0 gives one in
        // memory.
        ASSERT_NE(nullptr, dynamic_cast<CCRegCollect*>(edit.GetHistory()));
        ASSERT_TRUE(edit.Show(&parent));
        edit.SetText("D:\\Games");
        edit.AddToHistory();
        EXPECT_EQ(1, edit.GetHistory()->GetCount());
        edit.Hide();
    }
    // Built after the first item's block has ended, so whatever it reads has been through the
    // profile.
    CCTabEdit again(&bank, "Folder", CCRect(0, 0, 99, 19), 2, 13, 50, 0, 0, 1, NULL, TRUE, 2, 2, -1,
                    -1, 0, 2);
    ASSERT_EQ(1, again.GetHistory()->GetCount());
    EXPECT_STREQ("D:\\Games", again.GetHistory()->GetItemText(0));
    EXPECT_STREQ("D:\\Games", again.GetItemText());
}

TEST_F(EditItemTest, TextAndHistoryIndexPersistEvenWhenNeverShown)
{
    app.WriteProfileString("Folder", "Text", "C:\\Zelk");
    app.WriteProfileInt("Folder", "HistIdx", 4);
    {
        CCTabEdit edit(&bank, "Folder", CCRect(0, 0, 99, 19), 13, 50, 0, 0, 1, 0, 2);
        EXPECT_STREQ("C:\\Zelk", edit.GetItemText());
        EXPECT_EQ(4, edit.GetHistIdx());
        // The section is erased after the constructor has read it. The values found below can
        // therefore only have been written back by the destructor, though the item was never
        // shown.
        app.WriteProfileString("Folder", NULL, NULL);
    }
    EXPECT_EQ("C:\\Zelk", std::string(app.GetProfileString("Folder", "Text", "")));
    EXPECT_EQ(4u, app.GetProfileInt("Folder", "HistIdx", 0));

    // A stored text longer than the buffer is cut.
    app.WriteProfileString("Folder", "Text", "0123456789");
    CCTabEdit small(&bank, "Folder", CCRect(0, 0, 99, 19), 13, 5, 0, 0, 1, 0, 2);
    // A maximum of 5 leaves room for 4 characters and the terminator.
    EXPECT_STREQ("0123", small.GetItemText());
}

TEST_F(EditItemTest, SettingsReachTheFieldAtOnceOrAtTheNextShow)
{
    CCTabEdit edit(&bank, NULL, CCRect(10, 10, 109, 29), 0, 13, 50, 0, 0, 1, NULL, TRUE, 2, 2, -1,
                   -1, 0, 2);
    edit.SetDropDownRect(1, 2, 3, 4, TRUE);
    ASSERT_TRUE(edit.Show(&parent));
    // The window is on loan only while the item is shown, so this pointer isn't used after Hide.
    CCEdit* pField = (CCEdit*)edit.GetWnd();
    EXPECT_EQ(0, pField->GetKeyboardLanguage());
    edit.SetKeyboardLanguage(3);
    EXPECT_EQ(3, pField->GetKeyboardLanguage()) << "forwarded";
    edit.SetLinkByNumber(FALSE);
    EXPECT_FALSE(pField->GetLinkByNumber());
    edit.SetHideSelection(FALSE);   // stored only
    edit.SetHistory(2, NULL, FALSE);
    EXPECT_EQ(2, pField->GetHistoryMode());
    // The item and its field work on the same collection, not on copies, so a mode change while
    // shown has to replace it in both.
    EXPECT_EQ(edit.GetHistory(), pField->GetHistory());
    edit.Hide();
    // The values set while shown are also kept in the item, so they are there for the next field
    // it gets.
    EXPECT_EQ(3, edit.nKeyboardLang);
    EXPECT_FALSE(edit.bHideSel);

    // Images decide the drop-down's height and the button's width; a missing one keeps them.
    CCImage skin;
    FillImage(skin, 40, 90, RGB(200, 200, 200));
    // Part coordinates include both ends: 0 to 21 is 22 wide and 20 to 89 is 70 high, the two
    // sizes expected below.
    CCImagePart up(&skin, 0, 0, 21, 19, 0, 0), drop(&skin, 0, 20, 39, 89, 0, 0);
    edit.SetImages(NULL, NULL, NULL, NULL, NULL, NULL, TRUE);
    // With no images given, the width of 18 and the height of 140 stay as they were.
    EXPECT_EQ(18, edit.nButtonWidth);
    EXPECT_EQ(140, edit.nDropHeight);
    edit.SetImages(NULL, &up, &up, NULL, NULL, &drop, TRUE);
    EXPECT_EQ(22, edit.nButtonWidth);
    EXPECT_EQ(70, edit.nDropHeight);
    // Once images are set, these two setters change nothing: 30 and 5 are ignored in favour of 70
    // and 22.
    edit.SetDropDownHeight(30);
    edit.SetButtonWidth(5);
    EXPECT_EQ(70, edit.nDropHeight) << "the background image sets the height";
    EXPECT_EQ(22, edit.nButtonWidth);
    edit.SetFont(14, 0);
    // SetFont changes the drop-down's font number along with the edit's own.
    EXPECT_EQ(14, edit.GetDropFontNumber());
}

TEST_F(EditItemTest, FramedEditKeepsOnlyTheTextGivenToIt)
{
    CCTabFedt fedt(&bank, CCRect(0, 0, 99, 19), 13, 8, clrWhite, clrBlack, NULL, 0);
    EXPECT_EQ(CCTabFedt::kKind, fedt.GetKind());
    fedt.SetText("abcdefghijk");
    char szOut[8];
    // Filling the buffer with 'x' makes a missing terminator visible: "abcdefg" and its zero take
    // up exactly the 8 bytes.
    memset(szOut, 'x', sizeof(szOut));
    EXPECT_EQ(7, fedt.GetText(szOut));
    EXPECT_STREQ("abcdefg", szOut) << "the caller's buffer of the maximum length holds it";
    RecordingWnd heard;
    fedt.AddInformWnd(&heard, 1);
    // Disabled on purpose: the event below must still arrive, unlike with the plain edit.
    fedt.Enable(FALSE);
    ASSERT_TRUE(fedt.Show(&parent));
    char szWnd[8];
    EXPECT_EQ(7, fedt.GetText(szWnd));
    EXPECT_STREQ("abcdefg", szWnd);
    // This changes the window behind the item's back, as typing would. After Hide the item still
    // answers with its own "abcdefg".
    fedt.GetWnd()->SetWindowText("typed");
    ((CCFrEdit*)fedt.GetWnd())->Inform(1);
    EXPECT_EQ(1u, heard.msgs.size()) << "no disabled or hidden test for the framed edit";
    fedt.Hide();
    fedt.GetText(szOut);
    EXPECT_STREQ("abcdefg", szOut) << "the framed edit writes nothing back";
}

} // namespace
