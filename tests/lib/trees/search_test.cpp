// The outline's ticks with and without the cascade, the path of the current record and its
// reverse lookup, and the searches over all records and over the visible rows.
#include "treetest.h"
#include "zelk_tables.h"

namespace {

class OutlineSearch : public OutlineFixture {
protected:
    std::string Ticks()
    {
        std::string s;
        for (int r = 1; r <= 12; r++)
            if (ticks.IsSet(r - 1))
                s += (s.empty() ? "" : " ") + std::to_string(r);
        return s;
    }
    void SetTicks(std::initializer_list<int> records)
    {
        ticks.ClearAll();
        for (int r : records)
            ticks.Set(r - 1, TRUE);
    }
};

struct TickCase {
    const char* pszName;
    bool bCascade;
    std::initializer_list<int> before;
    int nToggle;
    const char* pszAfter;
};

} // namespace

TEST_F(OutlineSearch, TicksWithAndWithoutTheCascade)
{
    const TickCase kCases[] = {
        {"a node ticks its subtree and its ancestors", true, {}, 2, "1 2 3"},
        {"a top node ticks its whole branch", true, {}, 5, "5 6 7 8"},
        {"the only ticked grandchild unticks its ancestors", true, {1, 2, 3}, 3, ""},
        {"an ancestor stays while a sibling branch is ticked", true, {1, 2, 3, 4}, 3, "1 4"},
        {"unticking a node unticks its subtree", true, {5, 6, 7, 8}, 6, "5 8"},
        {"without the cascade one record ticks", false, {}, 2, "2"},
        {"without the cascade one record unticks", false, {1, 2, 3}, 2, "1 3"},
    };
    CCTree& tree = Make(2, 300, 300);
    for (const TickCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        SetTicks(c.before);
        tree.SetTicks(&ticks, &ticked, &unticked, c.bCascade);
        tree.ToggleCheck(c.nToggle);
        EXPECT_EQ(c.pszAfter, Ticks());
    }
}

TEST_F(OutlineSearch, InvertTicksAncestorsOfWhatIsTicked)
{
    CCTree& tree = Make(2, 300, 300);
    tree.SetTicks(&ticks, &ticked, &unticked, TRUE);
    ticks.ClearAll();
    tree.InvertChecks();
    EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 11 12", Ticks());
    // Only a leaf ticked: everything else is, and the leaf's ancestors stay ticked.
    SetTicks({3});
    tree.InvertChecks();
    EXPECT_EQ("1 2 4 5 6 7 8 9 10 11 12", Ticks());
    // Only a node ticked: its subtree turns ticked, the node itself by its descendants.
    SetTicks({1, 2, 3, 4, 5, 9});
    tree.InvertChecks();
    EXPECT_EQ("5 6 7 8 9 10 11 12", Ticks());
}

TEST_F(OutlineSearch, CheckAllWaitsForARepaintAndUncheckAllAsksForOne)
{
    CCTree& tree = Make(2, 300, 300);
    tree.SetTicks(&ticks, &ticked, &unticked, FALSE);
    Pump();
    CRect rc;
    tree.CheckAll();
    EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 11 12", Ticks());
    EXPECT_FALSE(tree.GetUpdateRect(&rc));
    tree.UncheckAll();
    EXPECT_EQ("", Ticks());
    EXPECT_TRUE(tree.GetUpdateRect(&rc));
}

// English paths read from the top level down and are looked up as they are. The right-to-left
// languages keep labels in display order: their path runs from the current record up, the whole
// path as it is shown, and its complete reversal (reading order) finds the record again.
TEST_F(OutlineSearch, PathsGoUpToTheTopAndFindTheirRecordThroughClosedBranches)
{
    struct PathCase {
        int nLanguage;
        const char* pszPathOf3;
        bool bLookUpReversed;
        const char* pszMissing;
    };
    const PathCase kCases[] = {
        {2, "Ardeshir\\Bahram\\Cyrus", false, "Ardeshir\\Bahman"},
        {0, "Cyrus\\Bahram\\Ardeshir", true, "rihsedrA\\namhaB"},
    };
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.nLanguage);
        CCTree& tree = Make(c.nLanguage, 300, 300);
        EXPECT_STREQ("Ardeshir", tree.GetPath());   // a top-level record: its label alone
        tree.SetCurRecord(3);
        EXPECT_STREQ(c.pszPathOf3, tree.GetPath());
        for (int nRecord = 1; nRecord <= 12; nRecord++) {
            SCOPED_TRACE(nRecord);
            tree.CollapseAll();
            tree.SetCurRecord(nRecord);
            std::string strPath = tree.GetPath();
            if (c.bLookUpReversed)
                std::reverse(strPath.begin(), strPath.end());
            tree.CollapseAll();   // the lookup reads the source, not the rows
            EXPECT_EQ(nRecord, tree.FindPath(strPath.c_str()));
        }
        EXPECT_EQ(-1, tree.FindPath(c.pszMissing));
        EXPECT_EQ(-1, tree.FindPath(""));                 // an empty component: no empty label
        EXPECT_EQ(-1, tree.FindPath("Ardeshir\\\\Cyrus"));
    }
}

TEST_F(OutlineSearch, PathAndCurrentRecordOfARowScrolledAboveThePage)
{
    CCTree& tree = Make(2, 300, 10);
    tree.MoveWindow(0, 0, 300, 4 * tree.GetRowHeight() + 5, TRUE);
    tree.ExpandAll();
    tree.SetCurRecord(2);
    tree.GetVertBar()->SetPos(6, TRUE, TRUE);
    ASSERT_EQ(6, tree.GetTopRow());
    EXPECT_EQ(2, tree.GetCurRecord());
    EXPECT_STREQ("Ardeshir\\Bahram", tree.GetPath());
}

TEST_F(OutlineSearch, FindTextOpensClosedBranchesAndLeavesTheCallersText)
{
    CCTree& tree = Make(2, 300, 300);
    char achText[] = "giv";
    EXPECT_EQ(1, tree.FindText(achText, 1));
    EXPECT_STREQ("giv", achText);
    EXPECT_EQ(7, tree.GetCurRecord());
    EXPECT_EQ("1 5+ 6+ [7] 8 9", Rows());

    // From the current record: its subtree and the siblings after it, no further.
    tree.SetCurRecord(2);
    EXPECT_EQ(1, tree.FindText("cyr", 0));
    EXPECT_EQ(3, tree.GetCurRecord());
    tree.SetCurRecord(2);
    std::string strBefore = Rows();
    EXPECT_EQ(0, tree.FindText("kaveh", 0));
    EXPECT_EQ(strBefore, Rows());
}

TEST_F(OutlineSearch, FindVisibleTextNeverOpensABranch)
{
    CCTree& tree = Make(2, 300, 300);
    std::string strBefore = Rows();
    EXPECT_EQ(0, tree.FindVisibleText("giv", 1));
    EXPECT_EQ(strBefore, Rows());
    EXPECT_EQ(1, tree.FindVisibleText("ira", 1));
    EXPECT_EQ(9, tree.GetCurRecord());
    EXPECT_EQ(0, tree.FindVisibleText("esf", 0));   // after the current row only
    EXPECT_EQ(1, tree.FindVisibleText("esf", 1));
    EXPECT_EQ(5, tree.GetCurRecord());
}

// In the right-to-left languages the positional forms of a letter match one another.
TEST_F(OutlineSearch, VisibleSearchFoldsLetterForms)
{
    // Two codes of the font encoding that are forms of one letter, from the generated table.
    int nForm = -1;
    for (int c = 128; c < 256 && nForm < 0; c++)
        if (TreeTables::abyFoldTable[c] != c)
            nForm = c;
    ASSERT_GE(nForm, 0);
    BYTE byBase = TreeTables::abyFoldTable[nForm];
    std::string strLabel = std::string("x") + char(nForm) + "y";
    src = ListSource({{"a"}, {strLabel}, {"b"}});
    CCTree& tree = Make(0, 300, 300);
    tree.SetSource(&src);
    char achText[] = {char(byBase), 'y', 0};
    EXPECT_EQ(1, tree.FindVisibleText(achText, 1));
    EXPECT_EQ(2, tree.GetCurRecord());
    EXPECT_EQ(char(byBase), achText[0]);
    // FindText compares the bytes as they are.
    tree.SetCurRecord(1);
    if (byBase != nForm)
        EXPECT_EQ(0, tree.FindText(achText, 1));
}
