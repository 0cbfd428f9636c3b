// The tree model over a small forest: rows, opening and closing, the accordion levels, moving
// between branches, making records current and searching labels.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "cctrmodl.h"
#include "listsrc.h"

namespace {

class Model : public CCTreeModel
{
public:
    int nEvents = 0;
    int nRelayouts = 0;

    std::string Rows()
    {
        std::string s = VisibleRows(*this);
        int nRows = s.empty() ? 0 : int(std::count(s.begin(), s.end(), ' ')) + 1;
        EXPECT_EQ(nRows, GetRowCount()) << "kept row count";
        return s;
    }

protected:
    void RaiseEvent(int nEvent) override
    {
        EXPECT_EQ(int(kEventCurRecord), nEvent);
        nEvents++;
    }
    void Relayout() override { nRelayouts++; }
};

class TreeModel : public testing::Test
{
protected:
    TreeModel() : src(FamilyForest()) { model.SetSource(&src); }

    void Open(int nRecord)   // makes it current and opens it alone
    {
        model.SetCurRecord(nRecord);
        ASSERT_EQ(nRecord, model.GetCurRecord());
        if (!model.IsRowOpen(model.GetCurRow()))
            ASSERT_EQ(1, model.ToggleCurRecord());
    }

    ListSource src;
    Model model;
};

} // namespace

TEST_F(TreeModel, StandAloneSourceStartsCollapsedOnTheForest)
{
    EXPECT_EQ(1, src.nReloads);
    EXPECT_EQ("[1] 5 9", model.Rows());
    EXPECT_EQ(12, model.GetExpandedSet()->GetSize());
    EXPECT_EQ(13, model.GetOpenableSet()->GetSize());
    EXPECT_TRUE(model.GetOpenableSet()->IsFull());
    short nLevel = -1;
    EXPECT_EQ(1, model.GetCurRecordLevel(&nLevel));
    EXPECT_EQ(0, nLevel);
}

TEST_F(TreeModel, ToggleOpensChildrenAndGrandchildrenAndClosesThemAgain)
{
    EXPECT_EQ(1, model.ToggleCurRecord());
    EXPECT_EQ("[1+] 2+ 3 4 5 9", model.Rows());
    EXPECT_EQ(1, model.ToggleCurRecord());
    EXPECT_EQ("[1] 5 9", model.Rows());
    // Opened again, the grandchildren come back with it: nothing was left behind.
    EXPECT_EQ(1, model.ToggleCurRecord());
    EXPECT_EQ("[1+] 2+ 3 4 5 9", model.Rows());
    EXPECT_EQ(0, model.nEvents);
}

TEST_F(TreeModel, LeavesAndClosedRecordsRefuseToggles)
{
    model.SetCurRecord(3);
    EXPECT_EQ(0, model.ToggleCurRecord());
    EXPECT_EQ(0, model.ExpandLevel());
    EXPECT_EQ(0, model.ToggleLevel());
    EXPECT_EQ("1+ 2+ [3] 4 5 9", model.Rows());

    model.SetCurRecord(5);
    model.SetRecordOpenable(5, FALSE);
    EXPECT_EQ(0, model.ToggleCurRecord());
    EXPECT_EQ("1+ 2+ 3 4 [5] 9", model.Rows());
}

TEST_F(TreeModel, LockedExpansionShowsEverythingAndRefusesEveryToggle)
{
    model.ExpandAllLocked();
    const std::string strAll = "[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12";
    EXPECT_EQ(strAll, model.Rows());
    for (int nRecord = 1; nRecord <= 12; nRecord++) {
        SCOPED_TRACE(nRecord);
        model.SetCurRecord(nRecord);
        EXPECT_EQ(0, model.ToggleCurRecord());
        EXPECT_EQ(0, model.ToggleLevel());
    }
    model.SetCurRecord(1);
    EXPECT_EQ(strAll, model.Rows());
}

TEST_F(TreeModel, SetCurRecordOpensEachClosedAncestorOnceWithOneEvent)
{
    Open(9);
    model.SetCurRecord(8);                  // opens 5 alone
    model.SetCurRecord(1);
    model.nEvents = 0;
    model.nRelayouts = 0;

    model.SetCurRecord(3);
    EXPECT_EQ(1, model.nEvents);
    EXPECT_EQ("1+ 2+ [3] 4 5+ 6 8 9+ 10 11 12", model.Rows());
    // Two ancestors opened, one layout each, and one for the new current row.
    EXPECT_EQ(3, model.nRelayouts);

    // Already open ancestors stay open, and other branches keep their state.
    model.SetCurRecord(7);
    EXPECT_EQ(2, model.nEvents);
    EXPECT_EQ("1+ 2+ 3 4 5+ 6+ [7] 8 9+ 10 11 12", model.Rows());
}

TEST_F(TreeModel, RecordsOutsideTheForestOrPastTheStartChangeNothing)
{
    Open(5);
    model.nEvents = 0;
    const std::string strBefore = model.Rows();
    for (int nRecord : {0, -3, 13, 1000}) {
        SCOPED_TRACE(nRecord);
        model.SetCurRecord(nRecord);
        EXPECT_EQ(strBefore, model.Rows());
    }
    model.SetStartRecord(5);
    EXPECT_EQ("[5] 9", model.Rows());
    model.SetCurRecord(3);   // before the start record
    model.SetCurRecord(13);  // past the last branch, which has to stay closed
    EXPECT_EQ("[5] 9", model.Rows());
    EXPECT_EQ(0, model.nEvents);
    model.SetCurRecord(11);
    EXPECT_EQ("5 9+ 10 [11] 12", model.Rows());
    EXPECT_EQ(1, model.nEvents);
}

namespace {
struct StepCase
{
    int nFrom;
    bool bNext;
    short nLevel;
    int nResult;
    int nTo;
};
} // namespace

TEST_F(TreeModel, NextAndPreviousAtALevel)
{
    const StepCase kCases[] = {
        {1, true, 0, 1, 5},     // next branch head
        {6, true, 0, 1, 9},
        {9, true, 0, 1, 9},     // the last head stays
        {11, true, 0, 1, 9},
        {7, false, 0, 1, 5},    // inside a branch: its head
        {5, false, 0, 1, 1},    // on a head: the previous head
        {1, false, 0, 1, 1},    // the first head stays
        {12, false, 0, 1, 9},
        {2, true, 1, 1, 4},     // level 1 runs over the start record's children
        {3, false, 1, 1, 2},
        {4, false, 1, 1, 2},
        {1, false, 1, 0, 1},    // refused on the top level
        {6, true, 2, 0, 6},     // deeper levels are ignored
        {6, false, 2, 0, 6},
    };
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.nFrom << (c.bNext ? " next" : " prev")
                                        << " level " << c.nLevel);
        model.CollapseAll();
        model.SetCurRecord(c.nFrom);
        int nResult = c.bNext ? model.GoNextAtLevel(c.nLevel) : model.GoPrevAtLevel(c.nLevel);
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(c.nTo, model.GetCurRecord());
    }
}

TEST_F(TreeModel, CloseLevelOneKeepsOneTopLevelBranchOpen)
{
    model.SetCloseLevel(1);
    Open(1);
    model.SetCurRecord(5);
    EXPECT_EQ("1+ 2+ 3 4 [5] 9", model.Rows());

    // 1's rows vanish before 5's appear, and the current row follows 5 up.
    EXPECT_EQ(1, model.ToggleCurRecord());
    EXPECT_EQ("1 [5+] 6+ 7 8 9", model.Rows());

    // Opening by making a record current follows the same rule.
    model.SetCurRecord(10);
    EXPECT_EQ("1 5 9+ [10] 11 12", model.Rows());
}

TEST_F(TreeModel, CloseLevelTwoForgetsTheDeeperSlotWhenTheTopOneMoves)
{
    model.SetCloseLevel(2);
    model.SetCurRecord(3);                  // opens 1 and 2 through the accordion
    EXPECT_EQ("1+ 2+ [3] 4 5 9", model.Rows());
    model.SetCurRecord(8);                  // opens 5, closing 1 with 2 beneath it
    EXPECT_EQ("1 5+ 6 [8] 9", model.Rows());
    EXPECT_EQ(-1, model.GetCloseLevelRows()[1]);
    // The slot of 2 is gone, so opening 6 closes nothing: row 2 now holds 5.
    model.SetCurRecord(7);
    EXPECT_EQ("1 5+ 6+ [7] 8 9", model.Rows());

    model.SetCloseLevel(150);               // acts as the limit
    EXPECT_EQ(100, model.GetCloseLevel());
}

TEST_F(TreeModel, ExpandAndToggleALevel)
{
    model.SetCurRecord(5);
    EXPECT_EQ(1, model.ExpandLevel());      // closed: its siblings open
    EXPECT_EQ("1+ 2 4 [5+] 6 8 9+ 10 11 12", model.Rows());
    EXPECT_EQ(1, model.ExpandLevel());      // open: its children open, the first becomes current
    EXPECT_EQ("1+ 2 4 5+ [6+] 7 8 9+ 10 11 12", model.Rows());
    EXPECT_EQ(5, model.CountNodesAtLevel(1, 5));   // 6 and 8 below 5, then 9's children
    EXPECT_EQ(7, model.CountNodesAtLevel(1, 0));

    model.SetCurRecord(9);
    EXPECT_EQ(1, model.ToggleLevel());      // open: the whole level closes
    EXPECT_EQ("1 5 [9]", model.Rows());
    EXPECT_EQ(1, model.ToggleLevel());
    EXPECT_EQ("1+ 2 4 5+ 6 8 [9+] 10 11 12", model.Rows());
}

TEST_F(TreeModel, FindTextScansForwardWithoutWrapAndOpensThePath)
{
    char achText[] = "iar";
    EXPECT_EQ(1, model.FindText(achText, 0));
    EXPECT_EQ(5, model.GetCurRecord());
    EXPECT_STREQ("iar", achText);           // the caller's text is left as it was

    EXPECT_EQ(0, model.FindText("iar", 0)); // only 5 matches: no wrap
    EXPECT_EQ(5, model.GetCurRecord());
    EXPECT_EQ(1, model.FindText("IAR", 1));
    EXPECT_EQ(5, model.GetCurRecord());

    model.nEvents = 0;
    EXPECT_EQ(1, model.FindText("giv", 0)); // inside closed branches
    EXPECT_EQ("1 5+ 6+ [7] 8 9", model.Rows());
    EXPECT_EQ(1, model.nEvents);

    model.SetLanguage(0);                   // no case folding outside English
    EXPECT_EQ(0, model.FindText("GIV", 1));
    EXPECT_EQ(1, model.FindText("Giv", 1));
}

TEST_F(TreeModel, FamilyQuestions)
{
    struct { int nRecord; int nParent; int nChildren; int nLast; } const kCases[] = {
        {1, 0, 2, 4},
        {2, 1, 1, 3},
        {3, 2, 0, 0},
        {4, 1, 0, 0},
        {9, 0, 3, 12},
        {12, 9, 0, 0},   // the third child walks back over two siblings
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nRecord);
        int nRecord = c.nRecord;
        EXPECT_EQ(c.nParent ? 1 : 0, model.GetParentRecord(&nRecord));
        EXPECT_EQ(c.nParent ? c.nParent : c.nRecord, nRecord);
        EXPECT_EQ(c.nChildren, model.GetChildCount(c.nRecord));
        EXPECT_EQ(c.nLast, model.GetLastDescendant(c.nRecord));
    }
    EXPECT_STREQ("Iraj", model.GetLabel(9, 0));
}

TEST_F(TreeModel, ApplicationOperationsAreForwardedAndTheSeventhRestarts)
{
    EXPECT_EQ(11, model.AppOperation1(4));
    EXPECT_EQ(12, model.AppOperation2());
    EXPECT_EQ(13, model.AppOperation3());
    EXPECT_EQ(14, model.AppOperation4());
    EXPECT_EQ(15, model.AppOperation5(1, 2));
    EXPECT_EQ(16, model.AppOperation6());
    Open(5);
    src.nFirstRecord = 9;
    EXPECT_EQ(17, model.AppOperation7(3, 4, 1));
    EXPECT_EQ((std::vector<std::string>{"1(4)", "2()", "3()", "4()", "5(1,2)", "6()", "7(3,4,1)"}),
              src.calls);
    EXPECT_EQ("[9]", model.Rows());

    src.nFirstRecord = 5;
    model.Reload();
    EXPECT_EQ(2, src.nReloads);
    EXPECT_EQ("[5] 9", model.Rows());
}

TEST(TreeModelLimits, TreesDeeperThanTheStackShowOneHundredLevels)
{
    ListSource src = ListSource::Chain(150);
    Model model;
    model.SetSource(&src);
    model.ExpandAll();
    EXPECT_EQ(100, model.GetRowCount());
    EXPECT_EQ(100, model.CountVisibleRows());

    model.CollapseAll();
    model.SetCurRecord(120);                // below the limit: nothing opens
    EXPECT_EQ(1, model.GetRowCount());
    EXPECT_EQ(0, model.nEvents);

    model.SetCurRecord(100);                // the deepest level shown
    short nLevel = 0;
    EXPECT_EQ(100, model.GetCurRecordLevel(&nLevel));
    EXPECT_EQ(99, nLevel);
    EXPECT_EQ(100, model.GetRowCount());
    EXPECT_EQ(0, model.ToggleCurRecord());  // a leaf here

    model.SetCloseLevel(100);
    model.SetCurRecord(1);
    EXPECT_EQ(1, model.ToggleCurRecord());
    EXPECT_EQ(1, model.GetRowCount());
    EXPECT_EQ(1, model.ToggleCurRecord());  // opens the whole chain, as far as it shows
    EXPECT_EQ(100, model.GetRowCount());
}

TEST(TreeModelLimits, NoSourceAndRowsPastTheEndAnswerNothing)
{
    Model model;
    EXPECT_EQ(-1, model.GetCurRecord());
    EXPECT_EQ(0, model.ToggleCurRecord());
    EXPECT_EQ(0, model.GoNextAtLevel(0));
    EXPECT_EQ(0, model.FindText("a", 1));
    model.SetCurRecord(1);
    model.SetSource(NULL);
    EXPECT_EQ(0, model.CountVisibleRows());
}

TEST(TreeModelText, KeysMapIntoTheFontEncodingOnlyInsideTheKeyTable)
{
    CCTreeModel model;
    for (int nKey : {0, 8, 13, 31, 127, 200, 255}) {
        SCOPED_TRACE(nKey);
        EXPECT_EQ(0, model.MapKey(BYTE(nKey)));
    }
    EXPECT_EQ(143, model.MapKey('f'));   // beh, in the form that starts a word
    EXPECT_EQ(130, model.MapKey('h'));   // alef
}

TEST(TreeModelText, LabelStartsCompareFoldedForms)
{
    CCTreeModel model;
    struct Case { int nLanguage; const char* pszLabel; const char* pszText; int nLength; bool bMatch; };
    const Case kCases[] = {
        {2, "Darius", "dar", 3, true},
        {2, "Darius", "dax", 2, true},          // only the first nLength bytes count
        {2, "Darius", "dax", 3, false},
        {2, "Da", "dar", 3, false},             // a shorter label does not match a longer text
        {0, "\x32\x1d", "\x30\x1d", 2, true},   // beh medial and beh isolated, then alef
        {0, "\x33", "\x30", 1, true},           // beh final
        {0, "\x1d", "\x30", 1, false},          // alef is not beh
        {0, "Da", "dA", 2, false},              // no case folding outside English
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nLanguage << " " << c.pszLabel << " " << c.pszText);
        model.SetLanguage(c.nLanguage);
        char achLabel[16], achText[16];
        strcpy(achLabel, c.pszLabel);
        strcpy(achText, c.pszText);
        EXPECT_EQ(c.bMatch, !!model.MatchStart(achLabel, achText, c.nLength));
    }
}

TEST(TreeModelSets, AnItemsSetsAreUsedAndNeverFreed)
{
    ListSource src(FamilyForest());
    CCBitSet expanded(12), openable(13);
    openable.SetAll();
    openable.Set(9, FALSE);
    {
        Model model;
        model.UseItemSets(&expanded, &openable);
        model.SetSource(&src);
        EXPECT_EQ(0, src.nReloads);          // only a stand-alone view reloads its source
        EXPECT_EQ(&expanded, model.GetExpandedSet());
        model.SetCurRecord(5);
        EXPECT_EQ(1, model.ToggleCurRecord());
        model.SetCurRecord(9);
        EXPECT_EQ(0, model.ToggleCurRecord());   // the item's flags hold
        EXPECT_TRUE(expanded.IsSet(1));          // 5 open on row 2, in the item's set
        model.ReleaseItemSets();
        EXPECT_EQ(NULL, model.GetExpandedSet());
    }
    EXPECT_EQ(4, expanded.GetSetCount());        // 5 opened with its whole subtree: 6, 7, 8
}
