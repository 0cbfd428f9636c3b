// The outline's layout, scrolling, seek point and the operations of its own: which bars a size
// needs, the bars' ranges and positions in both directions, the first row kept on the last
// page, collapsing a level, the indent and the sideways scroll to the current node.
#include "treetest.h"
#include <algorithm>
#include <random>

namespace {

class Outline : public OutlineFixture {
protected:
    CCSuperScrollBar* HBar() { return pTree->GetHorzBar(); }
    CCSuperScrollBar* VBar() { return pTree->GetVertBar(); }
    int VMax() { int a, b; VBar()->GetRange(&a, &b); return b; }
    int HMax() { int a, b; HBar()->GetRange(&a, &b); return b; }
    bool Shown(CCSuperScrollBar* pBar) { return pBar->GetWnd()->IsWindowVisible() != FALSE; }
};

struct LayoutCase {
    const char* pszName;
    int  cy;           // window height in rows of the font, plus 5 pixels
    bool bExpand;      // all 12 rows instead of 3
    int  nFixed;       // fixed content width (content = this + 10 without icons and ticks)
    int  nCase;
};

} // namespace

TEST_F(Outline, LayoutCasesGiveTheirRangesAndBars)
{
    const int cx = 200;
    const LayoutCase kCases[] = {
        {"everything fits", 14, false, 100, 1},
        {"rows overflow", 6, true, 100, 2},
        {"width overflows", 14, false, 400, 3},
        {"both overflow", 6, true, 400, 4},
    };
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        CCTree& tree = Make(2, cx, 10);
        int h = tree.GetRowHeight();
        ASSERT_GT(h, 5);
        int cy = c.cy * h + 5;
        tree.SetFixedWidth((short)c.nFixed);
        tree.MoveWindow(0, 0, cx, cy, TRUE);
        if (c.bExpand)
            tree.ExpandAll();
        Pump();
        int t = std::max(17, cy / 25);
        EXPECT_EQ(c.nCase, tree.GetLayoutCase());
        int nRows = c.bExpand ? 12 : 3;
        EXPECT_EQ(c.nFixed + 10, tree.GetContentWidth());
        switch (c.nCase) {
        case 1:
            EXPECT_EQ(nRows, tree.GetRowsPerPage());
            EXPECT_EQ(0, VMax());
            EXPECT_EQ(0, HMax());
            EXPECT_FALSE(Shown(VBar()));
            EXPECT_FALSE(Shown(HBar()));
            break;
        case 2: {
            int nPage = (cy - 5) / h;
            EXPECT_EQ(nPage, tree.GetRowsPerPage());
            EXPECT_EQ(nRows - nPage, VMax());
            EXPECT_EQ(0, HMax());
            EXPECT_TRUE(Shown(VBar()));
            EXPECT_FALSE(Shown(HBar()));
            CRect rc;
            VBar()->GetWnd()->GetWindowRect(&rc);
            EXPECT_EQ(CRect(cx - t, 0, cx, cy), rc);
            break;
        }
        case 3:
            EXPECT_EQ(nRows, tree.GetRowsPerPage());
            EXPECT_EQ(c.nFixed + 10 - cx, HMax());
            EXPECT_EQ(0, VMax());
            EXPECT_TRUE(Shown(HBar()));
            EXPECT_FALSE(Shown(VBar()));
            break;
        default: {
            EXPECT_EQ((cy - 5 - t) / h, tree.GetRowsPerPage());
            EXPECT_EQ(nRows - tree.GetRowsPerPage(), VMax());
            EXPECT_EQ(c.nFixed + 10 - (cx - t), HMax());
            EXPECT_TRUE(Shown(HBar()));
            EXPECT_TRUE(Shown(VBar()));
            CRect rcH, rcV;
            HBar()->GetWnd()->GetWindowRect(&rcH);
            VBar()->GetWnd()->GetWindowRect(&rcV);
            EXPECT_EQ(CRect(0, cy - t, cx - t, cy), rcH);
            EXPECT_EQ(CRect(cx - t, 0, cx, cy - t), rcV);
            break;
        }
        }
    }
}

// Rows that fit the whole height but not the height less a bar need no bar at all.
TEST_F(Outline, RowsFittingWithoutAHorizontalBarFallBackToNoBars)
{
    CCTree& tree = Make(2, 200, 10);
    int h = tree.GetRowHeight();
    tree.SetFixedWidth(50);
    tree.ExpandAll();
    int cy = 12 * h + 5;   // twelve rows exactly, but not with a bar's room taken
    tree.MoveWindow(0, 0, 200, cy, TRUE);
    EXPECT_EQ(1, tree.GetLayoutCase());
    EXPECT_EQ(12, tree.GetRowsPerPage());
    EXPECT_FALSE(Shown(VBar()));
}

TEST_F(Outline, ResizingKeepsTheSidewaysPositionByDirection)
{
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        CCTree& tree = Make(nLang, 200, 150);
        tree.SetFixedWidth(390);   // content 400
        tree.MoveWindow(0, 0, 201, 150, TRUE);
        ASSERT_EQ(199, HMax());
        HBar()->SetPos(100, TRUE, TRUE);   // 100 from the left, 99 from the right end
        EXPECT_EQ(99, tree.GetHorzOffset());
        tree.MoveWindow(0, 0, 260, 150, TRUE);
        ASSERT_EQ(140, HMax());
        // English keeps the bar's place from the left; right to left the offset from the
        // right end.
        EXPECT_EQ(nLang == 2 ? 100 : 41, HBar()->GetPos());
        EXPECT_EQ(nLang == 2 ? 40 : 99, tree.GetHorzOffset());
        // An offset past the new maximum is cut to it.
        tree.MoveWindow(0, 0, 201, 150, TRUE);
        HBar()->SetPos(10, TRUE, TRUE);
        tree.MoveWindow(0, 0, 260, 150, TRUE);
        EXPECT_EQ(nLang == 2 ? 10 : 0, HBar()->GetPos());
        EXPECT_EQ(nLang == 2 ? 130 : 140, tree.GetHorzOffset());
    }
}

TEST_F(Outline, BarsMoveTheRowsOnceAndRepaintOnlyWhenTheyMove)
{
    CCTree& tree = Make(2, 200, 10);
    int h = tree.GetRowHeight();
    tree.MoveWindow(0, 0, 200, 5 * h + 5, TRUE);
    tree.ExpandAll();
    Pump();
    ASSERT_EQ(2, tree.GetLayoutCase());
    VBar()->LineDown();
    EXPECT_EQ(1, tree.GetTopRow());
    EXPECT_EQ(1, VBar()->GetPos());
    // A layout sets the bars' positions with notification; the outline ignores those.
    tree.MoveWindow(0, 0, 201, 5 * h + 5, TRUE);
    EXPECT_EQ(1, tree.GetTopRow());
    VBar()->SetPos(VMax(), TRUE, TRUE);
    EXPECT_EQ(12 - tree.GetRowsPerPage(), tree.GetTopRow());

    // At the ends a line step changes nothing and invalidates nothing.
    Pump();
    VBar()->LineDown();
    CRect rcUpdate;
    EXPECT_FALSE(tree.GetUpdateRect(&rcUpdate));
    VBar()->SetPos(0, TRUE, TRUE);
    Pump();
    VBar()->LineUp();
    EXPECT_FALSE(tree.GetUpdateRect(&rcUpdate));
    EXPECT_EQ(0, tree.GetTopRow());
}

// Scrolling back row by row from the end finds every row again from the seek point.
TEST_F(Outline, ScrollingBackFindsEachFirstRow)
{
    std::vector<ListNode> forest;
    for (int i = 0; i < 40; i++)
        forest.push_back({"top " + std::to_string(i), {{"a"}, {"b", {{"c"}}}}});
    src = ListSource(forest);
    CCTree& tree = Make(2, 200, 100);
    tree.SetSource(&src);
    tree.ExpandAll();
    Pump();
    int nTop = tree.GetTopRow();
    VBar()->SetPos(VMax(), TRUE, TRUE);
    ASSERT_GT(tree.GetTopRow(), nTop);
    for (int nRow = tree.GetTopRow(); nRow >= 0; nRow--) {
        ASSERT_EQ(nRow, tree.GetTopRow());
        // The record on the first row is the one a walk from the start meets there.
        int anStack[CCTreeModel::kMaxDepth], nRec = 1, nDepth = 0;
        for (int i = 1; i <= nRow; i++)
            tree.StepRow(i, nRec, anStack, nDepth, FALSE);
        tree.SetCurRecord(nRec);
        VBar()->SetPos(nRow, TRUE, TRUE);
        EXPECT_EQ(nRec, tree.GetCurRecord()) << "row " << nRow + 1;
        VBar()->LineUp();
    }
}

// A flat list of 100,000 records opens on the labels of its first rows and its page; a wider
// label further down widens the sideways range when it comes on show. Rows, keys and the
// vertical range still count every record.
TEST_F(Outline, ALongFlatListOpensOnTheRowsOnShow)
{
    const int kRecords = 100000, kWide = 90000;
    std::vector<ListNode> forest(kRecords);
    for (int i = 0; i < kRecords; i++)
        forest[i].strLabel = i + 1 == kWide ? "a label much wider than any other of the list" : "r" + std::to_string(i + 1);
    src = ListSource(forest);
    CCTree& tree = Make(2, 200, 10);
    int h = tree.GetRowHeight();
    tree.MoveWindow(0, 0, 200, 20 * h + 5, TRUE);
    Pump();
    src.nLabelsAsked = 0;
    tree.SetSource(&src);
    tree.UpdateWindow();
    Pump();
    EXPECT_LT(src.nLabelsAsked, 2000) << "labels are read for the first rows and the page only";
    ASSERT_EQ(kRecords, tree.GetRowCount());
    int nPage = tree.GetRowsPerPage();
    EXPECT_EQ(kRecords - nPage, VMax());
    int nNarrow = tree.GetContentWidth();

    // The wide label on show widens the content and the sideways range, and they stay so.
    VBar()->SetPos(kWide - 5, TRUE, TRUE);
    tree.UpdateWindow();
    int nWide = tree.GetContentWidth();
    EXPECT_GT(nWide, nNarrow + 100);
    EXPECT_TRUE(Shown(HBar()));
    EXPECT_EQ(nWide - tree.GetVisibleWidth(), HMax());
    nPage = tree.GetRowsPerPage();
    EXPECT_EQ(kRecords - nPage, VMax()) << "the bar that came took its strip of the page";
    VBar()->SetPos(0, TRUE, TRUE);
    tree.UpdateWindow();
    EXPECT_EQ(nWide, tree.GetContentWidth());

    // Keys reach both ends and step between them; the current record follows.
    struct { UINT nKey; int nCurRow, nTopRow; } kKeys[] = {
        {VK_END, kRecords, kRecords - nPage},
        {VK_UP, kRecords - 1, kRecords - nPage},
        {VK_PRIOR, kRecords - nPage, kRecords - nPage - 1},
        {VK_HOME, 1, 0},
        {VK_DOWN, 2, 0},
        {VK_NEXT, nPage + 1, 1},
    };
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.nKey);
        tree.SendMessage(WM_KEYDOWN, k.nKey, 1);
        tree.UpdateWindow();
        EXPECT_EQ(k.nCurRow, tree.GetCurRow());
        EXPECT_EQ(k.nCurRow, tree.GetCurRecord());
        EXPECT_EQ(k.nTopRow, tree.GetTopRow());
        EXPECT_EQ(k.nTopRow, VBar()->GetPos());
    }
}

TEST_F(Outline, SetCurRecordCentresItsRowWithoutPassingTheLastPage)
{
    CCTree& tree = Make(2, 200, 10);
    int h = tree.GetRowHeight();
    tree.MoveWindow(0, 0, 200, 5 * h + 5, TRUE);
    tree.ExpandAll();
    int nPage = tree.GetRowsPerPage();
    tree.SetCurRecord(7);
    EXPECT_EQ(7 - (nPage / 2 + 1), tree.GetTopRow());
    tree.SetCurRecord(12);
    EXPECT_EQ(12 - nPage, tree.GetTopRow());
    tree.SetCurRecord(2);
    EXPECT_EQ(0, tree.GetTopRow());
    EXPECT_EQ(2, tree.GetCurRecord());
}

TEST_F(Outline, CollapseLevelClosesOneSiblingChain)
{
    CCTree& tree = Make(2, 300, 300);
    // On an open top-level node: every open top-level node closes, the node stays current.
    tree.ExpandAll();
    tree.SetCurRecord(5);
    log.events.clear();
    tree.CollapseLevel();
    EXPECT_EQ("1 [5] 9", Rows());
    EXPECT_TRUE(log.events.empty());

    // On a closed node two levels down: the parent's siblings close, the first becomes current.
    tree.ExpandAll();
    tree.SetCurRecord(3);
    log.events.clear();
    tree.CollapseLevel();
    EXPECT_EQ("1+ [2] 4 5+ 6+ 7 8 9+ 10 11 12", Rows());
    EXPECT_TRUE(log.events.empty());

    // On a closed top-level node: the top level closes and the node stays current.
    tree.ExpandAll();
    tree.SetCurRecord(9);
    tree.ToggleCurRecord();
    tree.CollapseLevel();
    EXPECT_EQ("1 5 [9]", Rows());
}

TEST_F(Outline, ToggleIndentTwiceRestoresTheIndent)
{
    CCTree& tree = Make(0, 50, 300);
    tree.ExpandAll();
    HBar()->SetPos(0, TRUE, TRUE);
    ASSERT_GT(HMax(), 0);
    tree.ToggleIndent();
    EXPECT_EQ(0, tree.GetIndent());
    EXPECT_EQ(0, tree.GetHorzOffset());
    tree.ToggleIndent();
    EXPECT_EQ(20, tree.GetIndent());
    EXPECT_EQ(0, tree.GetHorzOffset());
}

// The indentation edge of the current node is brought into view only when it lies out of view
// on the side the rows grow from.
TEST_F(Outline, EnsureCurVisibleScrollsTowardTheIndentationEdge)
{
    std::vector<ListNode> deep = {{"a", {{"b", {{"c", {{"d", {{"e", {{"f", {{"g"}}}}}}}}}}}}}};
    src = ListSource(deep);
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        CCTree& tree = Make(nLang, 80, 300);
        tree.SetSource(&src);
        tree.SetFixedWidth(300);
        tree.ExpandAll();
        ASSERT_EQ(310, tree.GetContentWidth());
        ASSERT_EQ(230, HMax());
        // Edges at 5 (record 1) and 6 * 20 + 5 (record 7) from the side the rows grow from.
        HBar()->SetPos(0, TRUE, TRUE);            // the canvas's left end on show
        tree.SetCurRecord(nLang == 2 ? 7 : 1);
        EXPECT_EQ(nLang == 2 ? 230 : 5, tree.GetHorzOffset());
        HBar()->SetPos(230, TRUE, TRUE);          // its right end
        tree.SetCurRecord(nLang == 2 ? 1 : 7);
        EXPECT_EQ(nLang == 2 ? 310 - 80 - 5 : 0, tree.GetHorzOffset());
    }
}

// A long run of random keys, scrolls, toggles and clicks over a forest of three levels: after
// each step the current record, the row count and the first row found from the seek point
// agree with a walk from the start record.
TEST_F(Outline, SeekPointAgreesWithTheWalkFromTheStartThroughRandomSteps)
{
    std::vector<ListNode> forest;
    for (int i = 0; i < 12; i++) {
        ListNode top{"t" + std::to_string(i), {}};
        for (int j = 0; j < (i % 4) + 1; j++) {
            ListNode mid{"m" + std::to_string(j), {}};
            for (int k = 0; k < (i + j) % 3; k++)
                mid.children.push_back({"l" + std::to_string(k), {}});
            top.children.push_back(mid);
        }
        forest.push_back(top);
    }
    src = ListSource(forest);
    CCTree& tree = Make(2, 300, 10);
    tree.SetSource(&src);
    int h = tree.GetRowHeight();
    tree.MoveWindow(0, 0, 300, 6 * h + 5, TRUE);
    tree.SetCloseLevel(1);
    tree.SetFocus();
    Pump();
    std::mt19937 rng(27);
    const UINT kKeys[] = {VK_DOWN, VK_UP, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_RETURN, VK_LEFT, VK_RIGHT};
    auto RecordAt = [&](int nRow) {
        int anStack[CCTreeModel::kMaxDepth], nRec = tree.GetStartRecord(), nDepth = 0;
        for (int i = 1; i < nRow; i++)
            if (!tree.StepRow(i, nRec, anStack, nDepth, FALSE))
                return -1;
        return nRow >= 1 ? nRec : -1;
    };
    for (int nStep = 0; nStep < 3000; nStep++) {
        int nOp = (int)(rng() % 12);
        std::string strOp = std::to_string(nStep) + ": op " + std::to_string(nOp);
        SCOPED_TRACE(strOp);
        if (nOp < 6) {
            tree.SendMessage(WM_KEYDOWN, kKeys[rng() % 9], 1);
        } else if (nOp == 6) {
            int nMin, nMax;
            tree.GetVertBar()->GetRange(&nMin, &nMax);
            tree.GetVertBar()->SetPos(nMax ? (int)(rng() % (nMax + 1)) : 0, TRUE, TRUE);
        } else if (nOp == 7) {
            tree.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(rng() % 2 ? 120 : -120)), 0);
        } else if (nOp == 8) {
            tree.SetCurRecord(1 + (int)(rng() % src.GetRecordCount()));
        } else if (nOp == 9) {
            switch (rng() % 4) {
            case 0: tree.ToggleCurRecord(); break;
            case 1: tree.CollapseLevel(); break;
            case 2: tree.ExpandLevel(); break;
            default: tree.ToggleLevel(); break;
            }
        } else if (nOp == 10) {
            tree.UpdateWindow();
            // A click on the first row on show makes its record current.
            int nTop = tree.GetTopRow();
            tree.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(0 + 20, 5 + h / 2));
            tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0 + 20, 5 + h / 2));
            if (tree.GetCurRow() == nTop + 1)
                ASSERT_EQ(RecordAt(nTop + 1), tree.GetCurRecord());
        } else {
            tree.Invalidate();
            tree.UpdateWindow();
        }
        Pump();
        std::string strRows = VisibleRows(tree);
        int nRows = (int)std::count(strRows.begin(), strRows.end(), ' ') + 1;
        ASSERT_EQ(nRows, tree.GetRowCount());
        ASSERT_EQ(RecordAt(tree.GetCurRow()), tree.GetCurRecord());
        ASSERT_GE(tree.GetTopRow(), 0);
        ASSERT_LE(tree.GetTopRow(), std::max(0, nRows - tree.GetRowsPerPage()));
    }
}
