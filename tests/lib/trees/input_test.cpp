// The outline's keyboard and mouse: the key table in both directions, ticks by mouse and Space,
// clicks and double-clicks with their events, the wheel, the right-button drag and the
// type-ahead search on the virtual clock.
#include "treetest.h"
#include "ccconvrt.h"
#include "zelk_tables.h"
#include <algorithm>

namespace {

class OutlineInput : public OutlineFixture {
protected:
    // Twelve rows (the whole forest open; record r on row r), five to a page.
    CCTree& MakePaged(int nLanguage)
    {
        CCTree& tree = Make(nLanguage, 300, 10);
        tree.MoveWindow(0, 0, 300, 5 * tree.GetRowHeight() + 5, TRUE);
        tree.ExpandAll();
        tree.SetFocus();
        Pump();
        return tree;
    }
    void Place(int nTop, int nCur)
    {
        pTree->SetCurRecord(nCur);
        pTree->GetVertBar()->SetPos(nTop, TRUE, TRUE);
        log.events.clear();
    }
    void Key(UINT vk) { pTree->SendMessage(WM_KEYDOWN, vk, 1); }
    // A point inside a visible row's label, in an English outline without sideways scroll.
    CPoint LabelPoint(int nRow, int nDepth)
    {
        int x = nDepth * 20 + 5 + nTickWidth + nIconWidth + 5;
        int h = pTree->GetRowHeight();
        return CPoint(x + 3, 5 + (nRow - pTree->GetTopRow() - 1) * h + h / 2);
    }
    CPoint TickPoint(int nRow, int nDepth)
    {
        CPoint pt = LabelPoint(nRow, nDepth);
        int d = nIconWidth + 5 + 3 + nTickWidth / 2 + 2;
        pt.x += pTree->GetLanguage() == 2 ? -d : d;
        return pt;
    }
    void Click(UINT nDown, CPoint pt)
    {
        pTree->SendMessage(nDown, 0, MAKELPARAM(pt.x, pt.y));
        if (nDown == WM_LBUTTONDOWN)
            pTree->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    int nTickWidth = 0, nIconWidth = 0;
};

struct KeyCase {
    const char* pszName;
    UINT vk;
    int nTop, nCur;
    int nTopAfter, nCurAfter;
};

} // namespace

TEST_F(OutlineInput, KeyTableMovesTheCurrentRowAndThePage)
{
    const KeyCase kCases[] = {
        {"Down on the page's last row scrolls one row", VK_DOWN, 0, 5, 1, 6},
        {"Down inside the page", VK_DOWN, 0, 2, 0, 3},
        {"Down on the last row", VK_DOWN, 7, 12, 7, 12},
        {"Up on the page's first row scrolls one row", VK_UP, 3, 4, 2, 3},
        {"Up on the first row", VK_UP, 0, 1, 0, 1},
        {"Home", VK_HOME, 4, 7, 0, 1},
        {"End", VK_END, 0, 2, 7, 12},
        {"Page Down on the page's first row moves within the page", VK_NEXT, 0, 1, 0, 5},
        {"Page Down on the page's last row", VK_NEXT, 0, 5, 4, 9},
        {"Page Down near the end", VK_NEXT, 6, 10, 7, 12},
        {"Page Down inside the page", VK_NEXT, 0, 3, 2, 7},
        {"Page Up on the page's first row", VK_PRIOR, 4, 5, 0, 1},
        {"Page Up inside the page", VK_PRIOR, 0, 3, 0, 1},
        {"Page Up from the last row", VK_PRIOR, 7, 12, 7, 8},
    };
    CCTree& tree = MakePaged(2);
    ASSERT_EQ(5, tree.GetRowsPerPage());
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        Place(c.nTop, c.nCur);
        ASSERT_EQ(c.nTop, tree.GetTopRow());
        ASSERT_EQ(c.nCur, tree.GetCurRow());
        Key(c.vk);
        EXPECT_EQ(c.nTopAfter, tree.GetTopRow());
        EXPECT_EQ(c.nCurAfter, tree.GetCurRow());
        bool bMoved = c.nCur != c.nCurAfter;
        EXPECT_EQ(bMoved ? "1024" : "", log.Text());
        // The first visible row is found again where the walk from the start meets it.
        EXPECT_EQ(c.nCurAfter, tree.GetCurRecord());
    }
}

TEST_F(OutlineInput, EventKeysAndReturn)
{
    CCTree& tree = MakePaged(2);
    Place(0, 3);
    Key(VK_ESCAPE);
    Key(VK_F1);
    Key(VK_F5);
    EXPECT_EQ("2 4 8", log.Text());
    // Return on a record without children: events 1 and 1024, nothing opens.
    log.events.clear();
    std::string strBefore = Rows();
    Key(VK_RETURN);
    EXPECT_EQ("1 1024", log.Text());
    EXPECT_EQ(strBefore, Rows());
    // On an open node it closes.
    Place(0, 2);
    Key(VK_RETURN);
    EXPECT_EQ("1+ [2] 4 5+ 6+ 7 8 9+ 10 11 12", Rows());
    EXPECT_EQ("1 1024", log.Text());
}

// In English the physical Right key opens and Left closes or goes to the parent; the other
// languages the other way round.
TEST_F(OutlineInput, ArrowsOpenAndCloseByDirection)
{
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        CCTree& tree = MakePaged(nLang);
        UINT vkIn = nLang == 2 ? VK_RIGHT : VK_LEFT, vkOut = nLang == 2 ? VK_LEFT : VK_RIGHT;
        tree.CollapseAll();
        Place(0, 1);
        Key(vkIn);                     // closed: opens one level
        EXPECT_EQ("[1+] 2 4 5 9", Rows());
        Key(vkIn);                     // open: down to the first child
        EXPECT_EQ("1+ [2] 4 5 9", Rows());
        Key(vkOut);                    // closed child: to its parent
        EXPECT_EQ("[1+] 2 4 5 9", Rows());
        Key(vkOut);                    // open: closes
        EXPECT_EQ("[1] 5 9", Rows());
    }
}

TEST_F(OutlineInput, RightOnAChildAboveThePageScrollsItsParentIntoView)
{
    CCTree& tree = MakePaged(2);
    Place(7, 12);                      // the page shows rows 8-12
    Key(VK_LEFT);                      // English: outward
    EXPECT_EQ(9, tree.GetCurRow());
    EXPECT_EQ(7, tree.GetTopRow());    // 9 is on the page
    Place(7, 8);
    Key(VK_LEFT);                      // parent 5 lies above the page
    EXPECT_EQ(5, tree.GetCurRow());
    EXPECT_EQ(4, tree.GetTopRow());    // parent row 5 > 8 - 7: the parent at the page's top
}

TEST_F(OutlineInput, CtrlArrowsScrollSidewaysByOnePixel)
{
    CCTree& tree = Make(2, 100, 300);
    tree.SetFixedWidth(300);
    tree.ExpandAll();
    tree.SetFocus();
    tree.GetHorzBar()->SetPos(10, TRUE, TRUE);
    short nOffset = tree.GetHorzOffset();
    host::InjectKeyDown(VK_CONTROL);
    host::InjectKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(nOffset - 1, tree.GetHorzOffset());
    host::InjectKey(VK_LEFT);
    host::InjectKey(VK_LEFT);
    Pump();
    host::InjectKeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(nOffset + 1, tree.GetHorzOffset());
    EXPECT_EQ("[1+] 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12", Rows());
}

TEST_F(OutlineInput, TicksOnlyForRecordsTheUserMayOpen)
{
    CCTree& tree = Make(2, 300, 300);
    AddImages(tree, TRUE, FALSE);
    nTickWidth = 9 + 5;
    nIconWidth = 9;
    tree.SetFocus();
    tree.SetRecordOpenable(5, FALSE);
    Pump();
    Click(WM_LBUTTONDOWN, TickPoint(1, 0));
    EXPECT_TRUE(ticks.IsSet(0));
    Click(WM_LBUTTONDOWN, TickPoint(2, 0));   // record 5
    EXPECT_FALSE(ticks.IsSet(4));
    tree.SetCurRecord(5);
    Key(VK_SPACE);
    EXPECT_FALSE(ticks.IsSet(4));
    tree.SetCurRecord(9);
    Key(VK_SPACE);
    EXPECT_TRUE(ticks.IsSet(8));
}

TEST_F(OutlineInput, ClicksRaiseTheirEventsByKindOfRow)
{
    CCTree& tree = Make(2, 300, 300);
    AddImages(tree, FALSE, FALSE);
    nIconWidth = 9;
    tree.SetCurRecord(2);           // rows: 1+ 2 4 5 9
    tree.SetFocus();
    Pump();
    log.events.clear();
    Click(WM_LBUTTONDOWN, LabelPoint(3, 1));      // record 4, a leaf
    EXPECT_EQ("4096 1024 8192", log.Text());
    EXPECT_EQ(4, tree.GetCurRecord());
    log.events.clear();
    Click(WM_LBUTTONDOWN, LabelPoint(2, 1));      // record 2, closed with a child
    EXPECT_EQ("32 1024 128", log.Text());
    log.events.clear();
    CPoint ptIcon = LabelPoint(1, 0);
    ptIcon.x -= 5 + 3 + 4;                         // on the state icon of record 1
    Click(WM_LBUTTONDOWN, ptIcon);
    EXPECT_EQ("16 1024 64", log.Text());
    // A double-click on the icon toggles the node.
    log.events.clear();
    tree.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(ptIcon.x, ptIcon.y));
    EXPECT_EQ("[1] 5 9", Rows());
    EXPECT_EQ("256 1024", log.Text());
}

TEST_F(OutlineInput, DoubleClicksOnLockedRecordsAndRightDoubleClicks)
{
    CCTree& tree = Make(2, 300, 300);
    tree.SetCurRecord(3);           // rows: 1+ 2+ 3 4 5 9
    tree.SetRecordOpenable(5, FALSE);
    Pump();
    log.events.clear();
    tree.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(LabelPoint(5, 0).x, LabelPoint(5, 0).y));
    EXPECT_EQ("1+ 2+ [3] 4 5 9", Rows());
    EXPECT_TRUE(log.events.empty());
    // A right double-click on a top-level row does nothing; on a nested one it closes the
    // parent, which takes the clicked row's place.
    tree.SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(LabelPoint(6, 0).x, LabelPoint(6, 0).y));
    EXPECT_EQ("1+ 2+ [3] 4 5 9", Rows());
    tree.SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(LabelPoint(3, 2).x, LabelPoint(3, 2).y));
    EXPECT_EQ("1+ [2] 4 5 9", Rows());
    EXPECT_TRUE(log.events.empty());
}

TEST_F(OutlineInput, WheelScrollsOneRowPerTurn)
{
    CCTree& tree = MakePaged(2);
    Place(2, 3);
    tree.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(3, tree.GetTopRow());
    tree.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    tree.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(1, tree.GetTopRow());
    EXPECT_EQ(3, tree.GetCurRow());
}

TEST_F(OutlineInput, RightDragScrollsOnlyAnOutlineThatNeedsIt)
{
    CCTree& tree = Make(2, 300, 300);
    tree.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 50));
    EXPECT_NE(&tree, CWnd::GetCapture());
    tree.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(50, 50));

    CCTree& paged = MakePaged(2);
    Place(3, 4);
    paged.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 40));
    EXPECT_EQ(&paged, CWnd::GetCapture());
    paged.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(50, 30));   // up: one row on
    EXPECT_EQ(4, paged.GetTopRow());
    paged.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(50, 60));   // down: one row back
    paged.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(50, 70));
    EXPECT_EQ(2, paged.GetTopRow());
    paged.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(50, 70));
    EXPECT_NE(&paged, CWnd::GetCapture());
    EXPECT_EQ(2, paged.GetTopRow());
}

// Labels for the type-ahead: several starting alike.
std::vector<ListNode> TypeForest()
{
    return {{"Bahar"}, {"Baran"}, {"Dara"}, {"Bardia"}, {"Cyrus"}, {"Daryush"}};
}

TEST_F(OutlineInput, TypeAheadSearchesTheVisibleRows)
{
    src = ListSource(TypeForest());
    CCTree& tree = Make(2, 300, 300);
    tree.SetSource(&src);
    tree.SetFocus();
    Pump();
    auto Type = [&](const char* psz) {
        for (; *psz; psz++)
            tree.SendMessage(WM_CHAR, (BYTE)*psz, 1);
    };
    Type("b");
    EXPECT_EQ(2, tree.GetCurRecord());        // the next row after the current one
    Type("b");                                 // the same letter again: the next such row
    EXPECT_EQ(4, tree.GetCurRecord());
    host::AdvanceClock(600);
    Pump();
    Type("ba");                                // a new search within the window
    EXPECT_EQ(1, tree.GetCurRecord());         // wrapped round to the first
    Type("r");                                 // "bar": the current row no longer matches
    EXPECT_EQ(2, tree.GetCurRecord());
    Type("d");                                 // "bard"
    EXPECT_EQ(4, tree.GetCurRecord());
    host::AdvanceClock(600);
    Pump();
    // Nothing starts with "cx": shortened to "c".
    tree.SetCurRecord(1);
    Type("cx");
    EXPECT_EQ(5, tree.GetCurRecord());
    host::AdvanceClock(600);
    Pump();
    // More than eleven codes in one window start the buffer again.
    tree.SetCurRecord(1);
    Type("daryushdary");                       // eleven codes
    EXPECT_EQ(6, tree.GetCurRecord());
    Type("c");                                 // the twelfth starts a new search
    EXPECT_EQ(5, tree.GetCurRecord());
}

// In the right-to-left languages the keys type codes of the font encoding through the key
// table; the typed text is shaped for display and compared, letter forms folded, with the
// labels read from their start (their stored order reversed).
TEST_F(OutlineInput, TypeAheadThroughTheKeyTableInRightToLeft)
{
    // Labels made of the letters the keys type, in display order as labels are kept.
    auto Shaped = [](const std::string& strKeys) {
        std::string strCodes;
        for (char ch : strKeys)
            strCodes += (char)TreeTables::abyKeyTable[(BYTE)ch - 32];
        char achGlyphs[64];
        g_Convert.Convert(strCodes.c_str(), achGlyphs, 52, 1, 0, 0, sizeof(achGlyphs));
        std::string str(achGlyphs);
        std::reverse(str.begin(), str.end());
        return str;
    };
    for (const char* psz : {"s", "d", "f", "g", "h", "j", "k", "l"})
        ASSERT_NE(0, TreeTables::abyKeyTable[(BYTE)*psz - 32]) << psz;
    src = ListSource({{Shaped("sdf")}, {Shaped("hjk")}, {Shaped("hjl")}, {Shaped("hgf")}});
    CCTree& tree = Make(0, 300, 300);
    tree.SetSource(&src);
    auto Type = [&](const char* psz) {
        for (; *psz; psz++)
            tree.SendMessage(WM_CHAR, (BYTE)*psz, 1);
    };
    Type("h");
    EXPECT_EQ(2, tree.GetCurRecord());
    Type("jl");
    EXPECT_EQ(3, tree.GetCurRecord());
    host::AdvanceClock(600);
    Pump();
    Type("hg");
    EXPECT_EQ(4, tree.GetCurRecord());
    host::AdvanceClock(600);
    Pump();
    Type("sd");
    EXPECT_EQ(1, tree.GetCurRecord());
}
