// The tree items: the view position kept in the profile, what the outline takes at attach and
// gives back at detach, collapsing and expanding asked for while the page is hidden, and events
// that reach the listeners only while a window is held.
#include "treetest.h"
#include "cctabgen.h"
#include "cctabtre.h"
#include "cctrkind.h"

namespace {

const char kSection[] = "FamilyTree";

// The family chart's pooled window is not part of these tests: a probe of kind 20 records what
// the item forwards.
class ChartProbe : public CWnd, public CCTreeModel {
public:
    static CWnd* Make(CWnd* pParent, UINT nId)
    {
        ChartProbe* p = new ChartProbe;
        p->CreateEx(0, NULL, "", WS_CHILD, -100, -100, 110, 110, pParent->m_hWnd, (HMENU)(UINT_PTR)nId);
        return p;
    }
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
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class TreeItems : public testing::Test {
protected:
    TreeItems() : src(FamilyForest())
    {
        TestFonts();
        CCRegisterTreeKinds();
        CCItemBank::RegisterKind(CCTabGenealogy::kKind, ChartProbe::Make);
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
