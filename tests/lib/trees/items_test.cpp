// The tree items: the view position kept in the profile, what the outline takes at attach and
// gives back at detach, collapsing and expanding asked for while the page is hidden, and events
// that reach the listeners only while a window is held.
#include "treetest.h"
#include "ccconvrt.h"
#include "ccsprclc.h"
#include "cctabetr.h"
#include "cctabgen.h"
#include "cctabtre.h"
#include "cctrkind.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace items_test {

namespace {

const char kSection[] = "FamilyTree";

// A hidden child window of the pool for the kinds whose real windows these tests leave out.
template <class PROBE>
CWnd* MakeProbe(CWnd* pParent, UINT nId)
{
    PROBE* p = new PROBE;
    p->CreateEx(0, NULL, "", WS_CHILD, -100, -100, 110, 110, pParent->m_hWnd, (HMENU)(UINT_PTR)nId);
    return p;
}

// The family chart's pooled window is not part of these tests: a probe of kind 20 records what
// the item forwards.
class ChartProbe : public CWnd, public CCTreeModel {
public:
    std::string calls;
    void CollapseAll() override { calls += "collapse "; }
    void ExpandAll() override { calls += "expand "; }
    int  GetCurRecord() override { return 42; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CCM_ATTACH)
            calls += "attach ";
        else if (nMsg == CCM_DETACH)
            calls += "detach ";
        else if (nMsg == CCM_SCROLL)
            calls += "scroll ";
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class TreeItems : public testing::Test {
protected:
    TreeItems() : src(FamilyForest())
    {
        TestFonts();
        CCRegisterTreeKinds();
        CCItemBank::RegisterKind(CCTabGenealogy::kKind, MakeProbe<ChartProbe>);
        app.WriteProfileString(kSection, NULL, NULL);
    }

    CCTabTree* MakeItem()
    {
        auto* p = new CCTabTree(&bank, kSection, CCRect(0, 0, 299, 199), &src, NULL, &hBar, &vBar,
                                kEnglishFont, 2, 7);
        p->AddInformWnd(&log, 0xFFFF);
        return p;
    }
    CCTree* Tree(CCTabTree& item) { return dynamic_cast<CCTree*>(item.GetWnd()); }
    int Profile(const char* pszKey) { return (int)app.GetProfileInt(kSection, pszKey, -99); }

    host::TemporaryRoot root;     // a profile of this test's own
    CWinApp app{"ZelkTreesTest"};
    CCItemBank bank;
    HostWindow parent{400, 300};
    EventLog log;
    ListSource src;
    CCTabScrollBar hBar{&bank, "TreeH", CCRect(0, 200, 299, 216), TRUE, 0, 100, 10, 8, NULL};
    CCTabScrollBar vBar{&bank, "TreeV", CCRect(300, 0, 316, 199), FALSE, 0, 100, 10, 9, NULL};
};

} // namespace

TEST_F(TreeItems, WithoutProfileTheOutlineStartsOnRecordOne)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    ASSERT_TRUE(item->Show(&parent));
    CCTree* pTree = Tree(*item);
    ASSERT_NE(nullptr, pTree);
    EXPECT_EQ(1, pTree->GetStartRecord());
    EXPECT_EQ(1, pTree->GetCurRow());
    EXPECT_EQ(1, item->GetCurRecord());
    EXPECT_EQ("[1] 5 9", VisibleRows(*pTree));
    item->Hide();
}

TEST_F(TreeItems, DetachWritesTheViewPositionAndAttachReopensThePath)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    item->SetCloseLevel(150);             // more levels than there are slots
    EXPECT_EQ(100, Profile("CloseLevel"));
    item->SetCloseLevel(0);
    hBar.Show(&parent);
    vBar.Show(&parent);
    ASSERT_TRUE(item->Show(&parent));
    CCTree* pTree = Tree(*item);
    pTree->ExpandAll();
    pTree->SetCurRecord(7);
    item->Hide();
    EXPECT_EQ(7, Profile("CurRec"));
    EXPECT_EQ(7, Profile("Rbn"));
    EXPECT_EQ(12, Profile("Item"));
    EXPECT_EQ(1, Profile("Start"));
    EXPECT_EQ(0, Profile("CloseLevel"));
    EXPECT_NE(-99, Profile("DeltaV"));
    EXPECT_NE(-99, Profile("DeltaH"));

    // Shown again: every node closed except the path to the current record.
    ASSERT_TRUE(item->Show(&parent));
    pTree = Tree(*item);
    EXPECT_EQ("1 5+ 6+ [7] 8 9", VisibleRows(*pTree));
    EXPECT_EQ(7, item->GetCurRecord());
    item->Hide();
    vBar.Hide();
    hBar.Hide();
}

TEST_F(TreeItems, SavedCurrentRecordZeroMeansOneAndMinusOneKeepsTheRow)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    app.WriteProfileInt(kSection, "CurRec", 0);
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ(1, item->GetCurRecord());
    item->Hide();
    app.WriteProfileInt(kSection, "CurRec", -1);
    app.WriteProfileInt(kSection, "Rbn", 2);
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ(2, Tree(*item)->GetCurRow());
    EXPECT_EQ(5, item->GetCurRecord());
    item->Hide();
}

TEST_F(TreeItems, StartRecordSetWhileHiddenIsWrittenAndShownNext)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    item->SetStartRecord(5);
    EXPECT_EQ(5, Profile("Start"));
    EXPECT_EQ(5, Profile("CurRec"));
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ("[5] 9", VisibleRows(*Tree(*item)));
    item->Hide();
}

TEST_F(TreeItems, CollapseAndExpandAskedWhileHiddenRunAtTheNextAttach)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    item->CollapseAll();
    item->ExpandAll();
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ("[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12", VisibleRows(*Tree(*item)));
    item->Hide();
    ASSERT_TRUE(item->Show(&parent));   // done once: the flags were cleared
    EXPECT_EQ("[1] 5 9", VisibleRows(*Tree(*item)));
    item->Hide();

    // A locked expansion asked while hidden opens everything and refuses every toggle.
    item->ExpandAllLocked();
    ASSERT_TRUE(item->Show(&parent));
    CCTree* pTree = Tree(*item);
    EXPECT_EQ("[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12", VisibleRows(*pTree));
    EXPECT_EQ(0, item->ToggleCurRecord());
    // Asked while shown, it also stays pending for the next attach.
    item->ExpandAllLocked();
    item->Hide();
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ("[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12", VisibleRows(*Tree(*item)));
    item->Hide();
}

// Asked while shown, they are done at once and not again at the next attach, which shows the
// path to the current record as the user left it.
TEST_F(TreeItems, CollapseAndExpandAskedWhileShownAreNotRepeatedAtTheNextAttach)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    ASSERT_TRUE(item->Show(&parent));
    item->ExpandAll();
    EXPECT_EQ("[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12", VisibleRows(*Tree(*item)));
    item->SetCurRecord(7);
    item->Hide();
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ("1 5+ 6+ [7] 8 9", VisibleRows(*Tree(*item)));
    item->CollapseAll();
    item->SetCurRecord(7);
    item->Hide();
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ("1 5+ 6+ [7] 8 9", VisibleRows(*Tree(*item)));
    item->Hide();

    // The chart's item alike: the window is told once, while it is held.
    app.WriteProfileString("Chart", NULL, NULL);
    CCTabGenealogy chart(&bank, "Chart", CCRect(0, 0, 99, 99), &src, NULL, &hBar, &vBar, 1, 0, 3);
    ASSERT_TRUE(chart.Show(&parent));
    chart.CollapseAll();
    chart.ExpandAll();
    chart.Hide();
    ASSERT_TRUE(chart.Show(&parent));
    std::string strCalls = dynamic_cast<ChartProbe*>(chart.GetWnd())->calls;
    EXPECT_EQ("attach ", strCalls.substr(strCalls.rfind("attach")));
    chart.Hide();
}

// A destroyed item leaves the bars it listened to: they reach nothing of it (the sanitizer
// build sees any use after free), and an item made again in the same storage hears each scroll
// once.
TEST_F(TreeItems, ADestroyedItemLeavesItsBars)
{
    hBar.Show(&parent);
    vBar.Show(&parent);
    delete new CCTabGenealogy(&bank, "Gone", CCRect(0, 0, 99, 99), &src, NULL, &hBar, &vBar, 1, 0, 3);
    hBar.Inform(SB_LINEDOWN);
    vBar.Inform(SB_LINEDOWN);

    alignas(CCTabGenealogy) unsigned char abyStorage[sizeof(CCTabGenealogy)];
    auto Make = [&] {
        return new (abyStorage) CCTabGenealogy(&bank, "Chart", CCRect(0, 0, 99, 99), &src, NULL, &hBar,
                                               &vBar, 1, 0, 3);
    };
    Make()->~CCTabGenealogy();
    CCTabGenealogy* pChart = Make();
    ASSERT_TRUE(pChart->Show(&parent));
    ChartProbe* pProbe = dynamic_cast<ChartProbe*>(pChart->GetWnd());
    ASSERT_NE(nullptr, pProbe);
    pProbe->calls.clear();
    hBar.Inform(SB_LINEDOWN);
    vBar.Inform(SB_LINEDOWN);
    EXPECT_EQ("scroll scroll ", pProbe->calls);
    pChart->Hide();
    pChart->~CCTabGenealogy();
    hBar.Hide();
    vBar.Hide();
}

TEST_F(TreeItems, EventsReachListenersOnlyWhileAWindowIsHeld)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    ProbeItem other(&bank, CCRect(0, 0, 9, 9));
    RegisterProbeKind();
    item->AddInformItem(&other, 0x7FFF);
    ASSERT_TRUE(item->Show(&parent));
    log.events.clear();
    item->SetCurRecord(6);
    EXPECT_EQ("1024", log.Text());
    item->Hide();
    log.events.clear();
    item->SetCurRecord(3);
    item->Reload();
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(1, item->GetStartRecord());
    // Window-only operations answer nothing while hidden.
    EXPECT_EQ(0, item->FindText("Giv", 1));
    EXPECT_EQ(nullptr, item->GetPath());
    EXPECT_EQ(-1, item->GetChildCount(1));
    EXPECT_EQ(0, item->CountChildren(1));
}

TEST_F(TreeItems, CurrentDataIsTheValueOfTheRecordBefore)
{
    std::unique_ptr<CCTabTree> item(MakeItem());
    item->SetCurRecord(5);
    EXPECT_EQ(40, item->GetCurData());    // the source's value of record 4
    CCTabGenealogy chart(&bank, "Chart", CCRect(0, 0, 99, 99), &src, NULL, &hBar, &vBar, 1, 0, 3);
    EXPECT_EQ(0, chart.GetCurData());     // no current record yet: nothing is asked for
}

TEST_F(TreeItems, ChartItemForwardsToItsWindowAndRemembersWhileHidden)
{
    app.WriteProfileString("Chart", NULL, NULL);
    CCTabGenealogy chart(&bank, "Chart", CCRect(0, 0, 99, 99), &src, NULL, &hBar, &vBar, 1, 0, 3);
    chart.ExpandAll();
    chart.CollapseAll();
    ASSERT_TRUE(chart.Show(&parent));
    ChartProbe* pProbe = dynamic_cast<ChartProbe*>(chart.GetWnd());
    ASSERT_NE(nullptr, pProbe);
    // Collapse first, whatever the order they were asked in.
    EXPECT_EQ("attach collapse expand ", pProbe->calls);
    EXPECT_EQ(42, chart.GetCurRecord());
    chart.Hide();
    EXPECT_EQ(0, (int)app.GetProfileInt("Chart", "CurRec", -1));
    EXPECT_EQ(1, (int)app.GetProfileInt("Chart", "Start", -1));
}

// ---- The path field's item ----

namespace {

// The path field is not part of these tests: a probe of kind 18 hears what the item sends.
class FieldProbe : public CWnd, public CCSuperEditTree {
public:
    std::vector<int> treeEvents;
    std::string strText;
    LPCSTR GetText(int) override { return strText.c_str(); }
    int    GetNumber() override { return atoi(strText.c_str()); }
    void   SetText(LPCSTR lpsz) override { strText = lpsz; }
    void   SetNumber(int n) override { strText = std::to_string(n); }
    CCSuperCollect* GetHistory() override { return nullptr; }
    int    GetHistoryIndex() override { return 3; }
    void   SelectHistoryItem(int) override {}
    void   AddToHistory() override {}
    void   ShowDropDown() override {}
    void   ReplaceSel(LPCSTR, BOOL) override {}
    int    SendKey(UINT) override { return 1; }
    BOOL   HasFocus() override { return FALSE; }
    void   SetKeyboardLanguage(int) override {}
    void   SetSelectOnFocus(BOOL) override {}
    void   SetUserFlag(int) override {}

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CCM_ATTACH)
            strText = ((CCTabEditTree*)lParam)->pszText;
        else if (nMsg == CCM_DETACH)
            lstrcpynA(((CCTabEditTree*)lParam)->pszText, strText.c_str(), 200);
        else if (nMsg == CCM_TREEEVENT)
            treeEvents.push_back((int)wParam);
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class PathItem : public TreeItems {
protected:
    PathItem()
    {
        CCItemBank::RegisterKind(CCTabEditTree::kKind, MakeProbe<FieldProbe>);
        app.WriteProfileString("HistPath", NULL, NULL);
    }
};

} // namespace

TEST_F(PathItem, TreeEventsReachTheFieldWhileBothAreShown)
{
    std::unique_ptr<CCTabTree> tree(MakeItem());
    CCTabEditTree path(&bank, tree.get(), "Path", CCRect(0, 220, 199, 239), kEnglishFont, 0, 0, 0, 1, 2, 11, 2);
    ASSERT_TRUE(path.Show(&parent));
    ASSERT_TRUE(tree->Show(&parent));
    FieldProbe* pField = dynamic_cast<FieldProbe*>(path.GetWnd());
    ASSERT_NE(nullptr, pField);
    pField->treeEvents.clear();
    tree->SetCurRecord(3);
    EXPECT_EQ(std::vector<int>{1024}, pField->treeEvents);
    path.Hide();
    tree->SetCurRecord(4);     // no window to reach
    tree->Hide();
}

TEST_F(PathItem, TextKeptWhileHiddenAndAnnouncedOnceAtTheNextShow)
{
    CCTabEditTree path(&bank, NULL, "Path", CCRect(0, 0, 199, 19), kEnglishFont, 0, 0, 0, 1, 2, 11, 2);
    RecordingWnd listener;
    path.AddInformWnd(&listener, 0xFFFF);
    // No maximum: 200 bytes, texts of 199 characters at most.
    EXPECT_EQ(200, path.GetMaxLength());
    path.SetText(std::string(300, 'x').c_str());
    EXPECT_EQ(199u, strlen(path.GetText(0)));
    ASSERT_TRUE(path.Show(&parent));
    EXPECT_EQ(1u, listener.msgs.size());
    EXPECT_EQ((WPARAM)1, listener.wparams[0]);
    path.Hide();
    ASSERT_TRUE(path.Show(&parent));
    EXPECT_EQ(1u, listener.msgs.size());
    path.Hide();
    // Not while disabled.
    path.SetText("again");
    path.Enable(FALSE);
    ASSERT_TRUE(path.Show(&parent));
    EXPECT_EQ(1u, listener.msgs.size());
    path.Hide();
    EXPECT_STREQ("again", path.GetText(0));
}

TEST_F(PathItem, TextInTheOtherEncodingIsConvertedWhileHidden)
{
    CCTabEditTree path(&bank, NULL, "Path", CCRect(0, 0, 199, 19), kRtlFont, 40, 1, 1, 1, 2, 11, 0);
    const char* pszLib = "\x9F\x64\x31";
    path.SetText(pszLib);
    EXPECT_EQ(pszLib, std::string(path.GetText(1)));        // the buffer itself
    char achWant[64];
    g_Convert.Convert(pszLib, achWant, 76, 1, 0, 0, sizeof(achWant));
    EXPECT_STREQ(achWant, path.GetText(0));
}

TEST_F(PathItem, ChoosingFromTheHistoryWhileHidden)
{
    for (int nLang : {0, 2}) {
        SCOPED_TRACE(nLang);
        CCTabEditTree path(&bank, NULL, "Path", CCRect(0, 0, 199, 19), FontFor(nLang), 40, 0, 0, 1, 2, 11, nLang);
        path.GetHistory()->RemoveAll();
        path.GetHistory()->Add("abc", TRUE);
        path.SetText("kept");
        path.SetCurSel(-1);
        EXPECT_EQ(-1, path.GetHistIdx());
        path.SetCurSel(5);
        EXPECT_EQ(5, path.GetHistIdx());
        EXPECT_STREQ("kept", path.GetText(0));
        path.SetCurSel(0);
        // Entries are turned round for display in the right-to-left languages only.
        EXPECT_STREQ(nLang == 2 ? "abc" : "cba", path.GetText(0));
        path.GetHistory()->RemoveAll();
    }
}

// A profile naming records or rows the source does not have falls back to the defaults.
TEST_F(TreeItems, OutOfRangeProfileValuesFallBack)
{
    app.WriteProfileInt(kSection, "Start", 99);
    app.WriteProfileInt(kSection, "CurRec", 77);
    app.WriteProfileInt(kSection, "Rbn", -3);
    app.WriteProfileInt(kSection, "DeltaV", 5000);
    app.WriteProfileInt(kSection, "DeltaH", -20);
    app.WriteProfileInt(kSection, "CloseLevel", 150);
    app.WriteProfileInt(kSection, "Item", 1000000);
    std::unique_ptr<CCTabTree> item(MakeItem());
    ASSERT_TRUE(item->Show(&parent));
    CCTree* pTree = Tree(*item);
    EXPECT_EQ("[1] 5 9", VisibleRows(*pTree));
    EXPECT_EQ(0, pTree->GetTopRow());
    EXPECT_EQ(0, pTree->GetHorzOffset());
    EXPECT_EQ(100, pTree->GetCloseLevel());
    EXPECT_EQ(10, (int)pTree->SendMessage(CCM_GETCURDATA));   // the window's own: record 1
    item->Hide();
    EXPECT_EQ(1, Profile("Start"));
    EXPECT_EQ(100, Profile("CloseLevel"));
    EXPECT_EQ(3, Profile("Item"));
}

} // namespace items_test
