// The family chart's keyboard and mouse: events by what a click hits, double-clicks, the keys,
// the wheel with Ctrl and Ctrl+Shift, dragging with the right button, the type-ahead search on
// the virtual clock, and the hover hint drawn after a rest and erased by a key.
#include "charttest.h"
#include "zelk_tables.h"

namespace {

class ChartInput : public ChartFixture {
protected:
    // The whole forest open in a window that holds it.
    CCGenealogy& MakeOpen(int nLanguage)
    {
        CCGenealogy& chart = Make(nLanguage, 580, 300);
        chart.ExpandAll();
        chart.SetFocus();
        Pump();
        log.events.clear();
        return chart;
    }
    void Send(UINT nMsg, CPoint pt, WPARAM wParam = 0)
    {
        pChart->SendMessage(nMsg, wParam, MAKELPARAM(pt.x, pt.y));
    }
    void Key(UINT vk) { pChart->SendMessage(WM_KEYDOWN, vk, 1); }
    void Type(const char* psz)
    {
        for (; *psz; psz++)
            pChart->SendMessage(WM_CHAR, (BYTE)*psz, 1);
    }
    // Offsets from the thumbs, as a drag of either would leave them.
    void Scroll(int nHorz, int nVert)
    {
        CCSuperScrollBar* pH = pChart->GetHorzBar();
        CCSuperScrollBar* pV = pChart->GetVertBar();
        int nMin, nMax;
        pH->GetRange(&nMin, &nMax);
        pH->SetPos(pChart->GetLanguage() == 2 ? nHorz : nMax - nHorz, FALSE, FALSE);
        pChart->SendMessage(CCM_SCROLL, SB_THUMBPOSITION, (LPARAM)pH);
        pV->SetPos(nVert, FALSE, FALSE);
        pChart->SendMessage(CCM_SCROLL, SB_THUMBPOSITION, (LPARAM)pV);
        ASSERT_EQ(nHorz, pChart->GetHorzOffset());
        ASSERT_EQ(nVert, pChart->GetVertOffset());
    }
};

} // namespace

// A press raises what it hit, then the current-record event; a release raises its own.
TEST_F(ChartInput, PressAndReleaseRaiseEventsByWhatTheyHit)
{
    struct Case { const char* pszName; int nRecord; bool bIcon; const char* pszDown; const char* pszUp; };
    const Case cases[] = {
        {"label of a node with children", 1, false, "16 1024", "64"},
        {"icon of a node with children", 2, true, "32 1024", "128"},
        {"label of a leaf", 3, false, "4096 1024", "8192"},
        {"icon of a leaf", 12, true, "4096 1024", "8192"},
    };
    for (int nLang : {2, 0}) {
        MakeOpen(nLang);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", language " << nLang);
            CPoint pt = c.bIcon ? IconPoint(Row(c.nRecord)) : LabelPoint(c.nRecord);
            log.events.clear();
            Send(WM_LBUTTONDOWN, pt);
            EXPECT_EQ(c.pszDown, log.Text());
            EXPECT_EQ(c.nRecord, pChart->GetCurRecord());
            log.events.clear();
            Send(WM_LBUTTONUP, pt);
            EXPECT_EQ(c.pszUp, log.Text());
        }
        // Between the nodes nothing is hit and nothing raised.
        log.events.clear();
        Send(WM_LBUTTONDOWN, CPoint(5, 250));
        Send(WM_LBUTTONUP, CPoint(5, 250));
        EXPECT_EQ("", log.Text());
    }
}

TEST_F(ChartInput, DoubleClickTogglesWhatTheUserMayOpen)
{
    MakeOpen(2);
    // A node with children closes, and its row becomes current.
    Send(WM_LBUTTONDBLCLK, LabelPoint(2));
    EXPECT_EQ("256 1024", log.Text());
    EXPECT_EQ("1+ [2] 4 5+ 6+ 7 8 9+ 10 11 12", Rows());
    // An openable leaf only has its flag turned (every flag was set by opening all).
    for (BOOL bOpen : {FALSE, TRUE}) {
        log.events.clear();
        Send(WM_LBUTTONDBLCLK, LabelPoint(4));
        EXPECT_EQ("256 1024", log.Text());
        EXPECT_EQ(bOpen, pChart->IsRowOpen(Row(4)));
    }
    // A record the user may not open raises nothing.
    pChart->SetRecordOpenable(6, FALSE);
    log.events.clear();
    Send(WM_LBUTTONDBLCLK, LabelPoint(6));
    EXPECT_EQ("", log.Text());
    EXPECT_EQ("1+ 2 [4] 5+ 6+ 7 8 9+ 10 11 12", Rows());
    // A right double-click closes the parent of the node and makes it current.
    Send(WM_RBUTTONDBLCLK, LabelPoint(10));
    EXPECT_EQ("1+ 2 4 5+ 6+ 7 8 [9]", Rows());
    EXPECT_EQ("", log.Text());
}

TEST_F(ChartInput, KeysMoveOpenCloseAndRaise)
{
    struct Case {
        int nLang;
        int nCur;
        UINT vk;
        const char* pszEvents;
        int nCurAfter;
        const char* pszRows;   // null: unchanged
    };
    const char* kOpen = "1+ 2+ 3 4 5+ 6+ 7 8 9+ 10 11 12";
    const Case cases[] = {
        {2, 2, VK_RETURN, "1 1024", 2, "1+ 2 4 5+ 6+ 7 8 9+ 10 11 12"},
        {2, 4, VK_RETURN, "1 1024", 4, nullptr},   // a leaf: nothing to toggle
        {2, 4, VK_ESCAPE, "2", 4, nullptr},
        {2, 4, VK_F1, "4", 4, nullptr},
        {2, 4, VK_F5, "8", 4, nullptr},
        {2, 1, VK_DOWN, "1024", 2, nullptr},
        {2, 3, VK_DOWN, "", 3, nullptr},          // a leaf has no first child
        {2, 2, VK_UP, "1024", 1, nullptr},
        {2, 5, VK_UP, "1024", 5, nullptr},        // the top level: the row stays
        {0, 2, VK_LEFT, "1024", 4, nullptr},      // further from the right edge
        {0, 4, VK_RIGHT, "1024", 2, nullptr},
        {0, 2, VK_RIGHT, "1024", 2, nullptr},     // nothing nearer the edge
        {2, 2, VK_RIGHT, "1024", 4, nullptr},     // English grows from the left
        {2, 1, VK_LEFT, "", 1, nullptr},          // the first row stays put
        {2, 9, VK_SUBTRACT, "", 9, "1+ 2+ 3 4 5+ 6+ 7 8 9"},
        {2, 9, VK_OEM_MINUS, "", 9, "1+ 2+ 3 4 5+ 6+ 7 8 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.nLang << " key " << c.vk << " on " << c.nCur);
        MakeOpen(c.nLang);
        pChart->SetCurRecord(c.nCur);
        log.events.clear();
        Key(c.vk);
        EXPECT_EQ(c.pszEvents, log.Text());
        EXPECT_EQ(c.nCurAfter, pChart->GetCurRecord());
        std::string strRows = Rows();
        strRows.erase(std::remove(strRows.begin(), strRows.end(), '['), strRows.end());
        strRows.erase(std::remove(strRows.begin(), strRows.end(), ']'), strRows.end());
        EXPECT_EQ(c.pszRows ? c.pszRows : kOpen, strRows);
    }
    // The plus key opens a closed node again, the user's flag permitting.
    pChart->SetCurRecord(9);
    Key(VK_ADD);
    EXPECT_EQ("1+ 2+ 3 4 5+ 6+ 7 8 [9+] 10 11 12", Rows());
    Key(VK_SUBTRACT);
    pChart->SetRecordOpenable(9, FALSE);
    Key(VK_OEM_PLUS);
    EXPECT_EQ("1+ 2+ 3 4 5+ 6+ 7 8 [9]", Rows());
}

// Left among nodes of one level at x 10, 74 and 138 goes from 10 to 74.
TEST_F(ChartInput, LeftTakesTheNearestNodeFurtherFromTheEdge)
{
    src = ListSource({{"P", {{"a"}, {"b"}, {"c"}}}});
    Make(0, 150, 200).ExpandAll();
    ASSERT_EQ(10, pChart->GetNodeX(2));
    ASSERT_EQ(74, pChart->GetNodeX(3));
    pChart->SetCurRecord(2);
    Key(VK_LEFT);
    EXPECT_EQ(3, pChart->GetCurRecord());
    Key(VK_LEFT);
    EXPECT_EQ(4, pChart->GetCurRecord());
    // The column came into view: its far edge at the window's.
    EXPECT_EQ(138 + 64 - pChart->GetClientArea().Width(), pChart->GetHorzOffset());
}

// The wheel scrolls by levels; with Ctrl alone by columns; Shift or Alt with it by levels again.
TEST_F(ChartInput, WheelScrollsByLevelsOrWithCtrlByColumns)
{
    struct Case { std::vector<UINT> mods; int nDelta; int nHorz; int nVert; };
    for (int nLang : {0, 2}) {
        Make(nLang, 150, 60).ExpandAll();
        int P = pChart->GetRowPitch(), C = 64;
        int nSign = nLang == 2 ? 1 : -1;   // code 3 moves towards the bar's far end
        const Case cases[] = {
            {{}, -120, 100, 1},
            {{}, 120, 100, 0},
            {{VK_CONTROL}, 120, 100 + nSign * C, 0},
            {{VK_CONTROL}, -120, 100 - nSign * C, 0},
            {{VK_CONTROL, VK_SHIFT}, -120, 100, 1},
            {{VK_CONTROL, VK_MENU}, -120, 100, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << nLang << " modifiers " << c.mods.size()
                                            << " delta " << c.nDelta);
            Scroll(100, 0);
            for (UINT vk : c.mods)
                host::InjectKeyDown(vk);
            Pump();
            pChart->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)c.nDelta), MAKELPARAM(50, 20));
            for (UINT vk : c.mods)
                host::InjectKeyUp(vk);
            Pump();
            EXPECT_EQ(c.nHorz, pChart->GetHorzOffset());
            EXPECT_EQ(c.nVert ? min(P, pChart->GetContentRect().Height() - 43) : 0, pChart->GetVertOffset());
        }
    }
}

// The chart follows the hand while the right button is down, and only then.
TEST_F(ChartInput, RightDragMovesTheChartWithTheHand)
{
    for (int nLang : {0, 2}) {
        SCOPED_TRACE(nLang);
        Make(nLang, 150, 60).ExpandAll();
        Scroll(100, 30);
        Send(WM_RBUTTONDOWN, CPoint(100, 30));
        EXPECT_TRUE(pChart->IsRightDrag());
        Send(WM_MOUSEMOVE, CPoint(80, 25), MK_RBUTTON);   // 20 left, 5 up
        EXPECT_EQ(nLang == 2 ? 120 : 80, pChart->GetHorzOffset());
        EXPECT_EQ(35, pChart->GetVertOffset());
        Send(WM_MOUSEMOVE, CPoint(90, 25), MK_RBUTTON);
        EXPECT_EQ(nLang == 2 ? 110 : 90, pChart->GetHorzOffset());
        Send(WM_RBUTTONUP, CPoint(90, 25));
        EXPECT_FALSE(pChart->IsRightDrag());
        Send(WM_MOUSEMOVE, CPoint(10, 5));
        EXPECT_EQ(nLang == 2 ? 110 : 90, pChart->GetHorzOffset());
    }
    // With nothing to scroll the right button drags nothing.
    Make(2, 580, 300);
    Send(WM_RBUTTONDOWN, CPoint(100, 30));
    EXPECT_FALSE(pChart->IsRightDrag());
}

// A letter steps to the next visible label starting with it; typed within half a second the
// letters make one prefix; a prefix nothing starts with loses its last letter.
TEST_F(ChartInput, TypeAheadOnTheVirtualClock)
{
    src = ListSource({{"Bahar"}, {"Baran"}, {"Dara"}, {"Bardia"}, {"Cyrus"}});
    Make(2, 580, 300);
    pChart->SetFocus();
    Type("b");
    EXPECT_EQ(2, pChart->GetCurRecord());
    Type("b");   // the same letter again
    EXPECT_EQ(4, pChart->GetCurRecord());
    Tick(500);
    Type("ba");   // a new search that goes round to the first
    EXPECT_EQ(1, pChart->GetCurRecord());
    Type("r");    // "bar": the current label no longer starts so
    EXPECT_EQ(2, pChart->GetCurRecord());
    Type("d");    // "bard"
    EXPECT_EQ(4, pChart->GetCurRecord());
    Tick(500);
    Type("cx");   // nothing starts with "cx": "c"
    EXPECT_EQ(5, pChart->GetCurRecord());
}

// In the right-to-left languages the keys type codes of the font encoding through the key
// table, and labels are read from their start, their stored order turned round.
TEST_F(ChartInput, TypeAheadThroughTheKeyTable)
{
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
    src = ListSource({{Shaped("sdf")}, {Shaped("hjk")}, {Shaped("hjl")}, {Shaped("hgf")}, {Shaped("Bd")}});
    Make(0, 580, 300);
    Type("h");
    EXPECT_EQ(2, pChart->GetCurRecord());
    Type("jl");
    EXPECT_EQ(3, pChart->GetCurRecord());
    Tick(500);
    Type("sd");
    EXPECT_EQ(1, pChart->GetCurRecord());
    // Lam then alef, typed apart, make the one code of lam-alef, which B types at once.
    ASSERT_EQ(241, TreeTables::abyKeyTable['g' - 32]);
    ASSERT_EQ(130, TreeTables::abyKeyTable['h' - 32]);
    ASSERT_EQ(240, TreeTables::abyKeyTable['B' - 32]);
    Tick(500);
    Type("gh");
    EXPECT_EQ(5, pChart->GetCurRecord());
}

// The hint comes 100 ms after the mouse rests on a label, over the parent window, and goes
// with the next key, leaving what it covered.
TEST_F(ChartInput, HintAfterARestErasedByAKey)
{
    src = ListSource({{"Ardeshir", {{"Bahram"}, {"Darius"}}}});
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        MakeOpen(nLang);
        host::Pixels before = ReadClient(&host);
        CPoint pt = LabelPoint(3);
        Send(WM_MOUSEMOVE, pt);
        Tick(99);
        EXPECT_FALSE(pChart->IsHintShown());
        Tick(1);
        ASSERT_TRUE(pChart->IsHintShown());
        CCRect rcHint = pChart->GetHintRect();
        CCRect rcLabel = pChart->GetLabelRect(3);
        // Aligned to the label's far edge, two pixels out.
        if (nLang == 2)
            EXPECT_EQ(pChart->ClientX(rcLabel.left) - 2, rcHint.left);
        else
            EXPECT_EQ(pChart->ClientX(rcLabel.right) + 2, rcHint.right);
        host::Pixels shown = ReadClient(&host);
        EXPECT_EQ(0u, shown.At(rcHint.left, rcHint.top + 3));           // the black frame
        EXPECT_EQ((uint32_t)RGB(255, 255, 255), shown.At(rcHint.left + 1, rcHint.top + 1));
        // Moving within the label keeps it.
        Send(WM_MOUSEMOVE, CPoint(pt.x + 1, pt.y));
        EXPECT_TRUE(pChart->IsHintShown());
        Key(VK_SHIFT);
        EXPECT_FALSE(pChart->IsHintShown());
        host::Pixels after = ReadClient(&host);
        for (int y = rcHint.top; y < rcHint.bottom; y++)
            for (int x = rcHint.left; x < rcHint.right; x++)
                ASSERT_EQ(before.At(x, y), after.At(x, y)) << x << ", " << y;
    }
}

// Over the current node the hint takes the selection's colours and a dotted yellow frame.
TEST_F(ChartInput, HintOverTheCurrentNodeIsDrawnInTheSelectionColours)
{
    MakeOpen(2);
    pChart->SetCurRecord(4);
    Pump();
    Send(WM_MOUSEMOVE, LabelPoint(4));
    Tick(100);
    ASSERT_TRUE(pChart->IsHintShown());
    CCRect rc = pChart->GetHintRect();
    host::Pixels px = ReadClient(&host);
    EXPECT_EQ((uint32_t)RGB(255, 255, 0), px.At(rc.left, rc.top));
    EXPECT_EQ((uint32_t)RGB(0, 0, 128), px.At(rc.left + 1, rc.top));
    EXPECT_EQ((uint32_t)RGB(255, 255, 0), px.At(rc.left + 2, rc.top));
    EXPECT_EQ((uint32_t)RGB(0, 0, 128), px.At(rc.left + 1, rc.top + 1));
    // Without the focus there is no hint to draw.
    host.SetFocus();
    Pump();
    EXPECT_FALSE(pChart->IsHintShown());
}
