// The family chart: where the nodes stand, labels cut behind an ellipsis, the scroll codes of
// both bars in both directions, the background that stays put, the item's attach and detach,
// charts of more rows than the placement holds, and golden pictures in both directions.
#include "charttest.h"
#include "ccfntman.h"
#include "ccpaning.h"
#include "ccscrbar.h"
#include "cctabbtn.h"
#include "cctabgen.h"
#include "cctrkind.h"

namespace {

struct PlaceCase {
    const char* pszName;
    std::vector<ListNode> forest;
    std::vector<int> anX;   // node x by row, the whole forest open
};

int TextWidth(const std::string& s, int nLanguage)
{
    return g_pFontManager->GetTextWidth(s.c_str(), FontFor(nLanguage), nLanguage);
}

class ChartPaint : public ChartFixture {
protected:
    // The forest open but for Esfandiar's branch, Darius current, in wider columns.
    CCGenealogy& MakeFull(int nLanguage)
    {
        host.MoveWindow(0, 0, 740, 300);
        CCGenealogy& chart = Make(nLanguage, 720, 150);
        chart.SetColumnWidth(96);
        chart.AddLevelColor(RGB(20, 20, 120));
        chart.AddLevelColor(RGB(0, 110, 60));
        chart.AddLevelColor(RGB(150, 40, 40));
        chart.SetColors(CCColor(255, 255, 250), CCColor(0, 0, 128), CCColor(128, 128, 128),
                        CCColor(255, 255, 255));
        chart.ExpandAll();
        chart.SetCurRecord(5);
        chart.ToggleCurRecord();
        chart.SetCurRecord(4);
        chart.Invalidate();
        Pump();
        return chart;
    }
};

} // namespace

// Leaves and closed nodes take the next column; a parent stands halfway between its first and
// last child. Narrow windows keep the first column at the margin.
TEST_F(ChartFixture, ParentsStandOverTheMiddleOfTheirChildren)
{
    const PlaceCase cases[] = {
        {"three children", {{"P", {{"a"}, {"b"}, {"c"}}}}, {74, 10, 74, 138}},
        {"two children", {{"P", {{"a"}, {"b"}}}}, {42, 10, 74}},
        {"nested", {{"P", {{"Q", {{"a"}, {"b"}}}, {"c"}}}}, {90, 42, 10, 74, 138}},
        {"forest", {{"A", {{"a"}, {"b"}}}, {"B"}}, {42, 10, 74, 138}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (int nLang : {2, 0}) {
            src = ListSource(c.forest);
            Make(nLang, 100, 300).ExpandAll();
            ASSERT_EQ((int)c.anX.size(), pChart->GetPlacedRows());
            for (size_t i = 0; i < c.anX.size(); i++)
                EXPECT_EQ(c.anX[i], pChart->GetNodeX((int)i + 1)) << "row " << i + 1;
        }
    }
}

// Wider than two columns and the margin, the window holds a single record in its middle; the
// icon's edge towards the start of the rows is at the middle.
TEST_F(ChartFixture, SingleRecordStandsInTheMiddleOfAWideWindow)
{
    src = ListSource({{"Solo"}});
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        Make(nLang, 400, 200);
        int W = pChart->GetClientArea().Width();
        ASSERT_EQ(400 - 17, W);
        CCRect rcIcon = pChart->GetIconRect(1);
        if (nLang == 2)
            EXPECT_EQ(W / 2, rcIcon.left);
        else
            EXPECT_EQ(W - W / 2, rcIcon.right);
        Make(nLang, 150, 200);   // 133 wide: less than 64 + 10 + 64
        EXPECT_EQ(10, pChart->GetNodeX(1));
    }
}

// A forest narrower than the window is moved towards the middle only as far as its last
// column still lies in the window.
TEST_F(ChartFixture, ForestNarrowerThanTheWindowKeepsItsLastColumn)
{
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        Make(nLang, 560, 200).ExpandAll();   // seven columns: 458 of the 538 pixels
        int W = pChart->GetClientArea().Width();
        int nLast = 0;
        for (int r = 1; r <= pChart->GetPlacedRows(); r++)
            nLast = max(nLast, pChart->GetNodeX(r) + 64);
        EXPECT_EQ(W, nLast);
        // Cyrus is the first column: its shift is the room the window leaves.
        EXPECT_EQ(W - 7 * 64 - 10, pChart->GetNodeX(Row(3)) - 10);
    }
}

// The label keeps its last characters behind the ellipsis, in English and in the font encoding;
// a label that fits stays as it is.
TEST_F(ChartFixture, LabelsAreCutFromTheirStartBehindAnEllipsis)
{
    struct Case { int nLang; std::string strLong, strShort, strEllipsis; };
    const Case cases[] = {
        {2, "Esfandiar son of Goshtasp", "Giv", "..."},
        {0, Glyphs("اسفندیار پسر گشتاسپ"), Glyphs("گیو"), "\xB8\xB8\xB8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLang);
        Make(c.nLang, 300, 200);
        const int nMax = 64 - 16 - 3;
        char ach[CCTreeModel::kLabelSize];
        strcpy(ach, c.strLong.c_str());
        pChart->CutLabel(ach, nMax);
        std::string strCut = ach;
        ASSERT_EQ(c.strEllipsis, strCut.substr(0, 3));
        std::string strKept = strCut.substr(3);
        ASSERT_FALSE(strKept.empty());
        EXPECT_EQ(c.strLong.substr(c.strLong.size() - strKept.size()), strKept);
        EXPECT_LE(TextWidth(strCut, c.nLang), nMax);
        // One code more would not have fitted.
        std::string strMore = c.strEllipsis + c.strLong.substr(c.strLong.size() - strKept.size() - 1);
        EXPECT_GT(TextWidth(strMore, c.nLang), nMax);

        strcpy(ach, c.strShort.c_str());
        pChart->CutLabel(ach, nMax);
        EXPECT_EQ(c.strShort, std::string(ach));
    }
}

// A label's first line is all the chart shows of it.
TEST_F(ChartFixture, LabelShowsItsFirstLine)
{
    src = ListSource({{"Giv\nson of Gudarz"}});
    Make(2, 300, 200);
    EXPECT_EQ(TextWidth("Giv", 2), pChart->GetLabelRect(1).Width());
}

// Codes 0-3 step a line, a column or a level; 4 and 5 take the thumb; 6 and 7 go to the ends.
// The horizontal offset counts from the right edge in the right-to-left languages, so its
// steps and thumb run the other way there.
TEST_F(ChartFixture, ScrollCodesOnBothBars)
{
    struct Case { BOOL bHorz; UINT nCode; int nStart; int nRtl; int nLtr; };
    const int P = -1000, M = -2000;   // P: the page step from the start; M: the maximum
    const Case cases[] = {
        {TRUE, SB_LINEUP, 100, 101, 99},   {TRUE, SB_LINEDOWN, 100, 99, 101},
        {TRUE, SB_PAGEUP, 100, 164, 36},   {TRUE, SB_PAGEDOWN, 100, 36, 164},
        {TRUE, SB_PAGEDOWN, 30, 0, 94},    {TRUE, SB_TOP, 100, 0, 0},
        {TRUE, SB_BOTTOM, 100, M, M},      {TRUE, SB_ENDSCROLL, 100, 100, 100},
        {FALSE, SB_LINEUP, 30, 29, 29},    {FALSE, SB_LINEDOWN, 30, 31, 31},
        {FALSE, SB_PAGEUP, 30, 0, 0},      {FALSE, SB_PAGEDOWN, 0, P, P},
        {FALSE, SB_TOP, 30, 0, 0},         {FALSE, SB_BOTTOM, 30, M, M},
    };
    for (int nLang : {0, 2}) {
        Make(nLang, 150, 60).ExpandAll();
        CCSuperScrollBar* pH = pChart->GetHorzBar();
        CCSuperScrollBar* pV = pChart->GetVertBar();
        int nMin, nHMax, nVMax;
        pH->GetRange(&nMin, &nHMax);
        pV->GetRange(&nMin, &nVMax);
        ASSERT_GT(nHMax, 200);
        ASSERT_GT(nVMax, 40);
        // Offset 0 shows the start record's end of the chart; the right-to-left thumb is then
        // at the bar's far end.
        EXPECT_EQ(nLang == 2 ? 0 : nHMax, pH->GetPos());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << nLang << (c.bHorz ? " H" : " V")
                                            << " code " << c.nCode << " from " << c.nStart);
            CCSuperScrollBar* pBar = c.bHorz ? pH : pV;
            int nMax = c.bHorz ? nHMax : nVMax;
            BOOL bInverted = c.bHorz && nLang != 2;
            pBar->SetPos(bInverted ? nMax - c.nStart : c.nStart, FALSE, FALSE);
            pChart->SendMessage(CCM_SCROLL, SB_THUMBPOSITION, (LPARAM)pBar);
            ASSERT_EQ(c.nStart, c.bHorz ? pChart->GetHorzOffset() : pChart->GetVertOffset());
            pChart->SendMessage(CCM_SCROLL, c.nCode, (LPARAM)pBar);
            int nWant = nLang == 2 ? c.nLtr : c.nRtl;
            nWant = nWant == M ? nMax : nWant == P ? min(nMax, pChart->GetRowPitch()) : nWant;
            int nGot = c.bHorz ? pChart->GetHorzOffset() : pChart->GetVertOffset();
            EXPECT_EQ(nWant, nGot);
            EXPECT_EQ(bInverted ? nMax - nGot : nGot, pBar->GetPos());
        }
    }
}

// A scroll message from a bar the chart does not use changes nothing.
TEST_F(ChartFixture, ScrollFromAStrangerIsIgnored)
{
    Make(2, 150, 60).ExpandAll();
    CCScrollBar stranger(0, 100, 10);
    pChart->SendMessage(CCM_SCROLL, SB_BOTTOM, (LPARAM)static_cast<CCSuperScrollBar*>(&stranger));
    EXPECT_EQ(0, pChart->GetHorzOffset());
    EXPECT_EQ(0, pChart->GetVertOffset());
}

// The background is drawn where the window is: scrolling moves the chart over it.
TEST_F(ChartFixture, BackgroundImageStaysWhileTheChartScrolls)
{
    // A colour of its own in every column.
    CCImage back;
    back.Create(200, 100, 24, 0);
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++)
            back.SetPixelColor(x, y, RGB(55 + x, 230, 150));
    back.bLoaded = TRUE;
    Make(2, 150, 100).SetBackImage(&back);
    pChart->ExpandAll();
    pChart->Invalidate();
    Pump();
    // Between the first and second level, where only the joints cross.
    int y = pChart->GetRowHeight() + 13;
    host::Pixels before = ReadClient(pChart);
    pChart->SendMessage(CCM_SCROLL, SB_LINEDOWN, (LPARAM)pChart->GetHorzBar());
    ASSERT_EQ(1, pChart->GetHorzOffset());
    Pump();
    host::Pixels after = ReadClient(pChart);
    int nBack = 0, nSame = 0;
    for (int x = 0; x < 133; x++) {
        nBack += before.At(x, y) == (uint32_t)RGB(55 + x, 230, 150);
        nSame += after.At(x, y) == before.At(x, y);
    }
    EXPECT_GT(nBack, 120);
    EXPECT_GT(nSame, 120);
}

// More rows than the placement holds: the first 256 are placed, the others are walked but not
// drawn, and nothing reaches past the tables.
TEST_F(ChartFixture, MoreRowsThanThePlacementHolds)
{
    src = ListSource(FlatForest(300));
    Make(2, 300, 120);
    EXPECT_EQ(300, pChart->GetRowCount());
    EXPECT_EQ(256, pChart->GetPlacedRows());
    EXPECT_EQ(-1, pChart->GetNodeX(257));
    pChart->SetCurRecord(290);
    EXPECT_EQ(290, pChart->GetCurRow());
    pChart->SetFocus();
    for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN})
        pChart->SendMessage(WM_KEYDOWN, vk, 1);
    pChart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 10));
    pChart->SendMessage(CCM_SCROLL, SB_BOTTOM, (LPARAM)pChart->GetHorzBar());
    Pump();
    EXPECT_EQ(290, pChart->GetCurRecord());
}

// Records far after the start record stand where their rows put them.
TEST_F(ChartFixture, RecordsFarAfterTheStartArePlaced)
{
    std::vector<ListNode> forest = {{"big", FlatForest(300)}, {"a"}, {"b"}};
    src = ListSource(forest);
    Make(2, 200, 120);
    ASSERT_EQ(3, pChart->GetPlacedRows());
    EXPECT_EQ(10, pChart->GetNodeX(1));
    EXPECT_EQ(74, pChart->GetNodeX(2));   // record 302
    EXPECT_EQ(138, pChart->GetNodeX(3));
    pChart->ExpandAll();
    ASSERT_EQ(256, pChart->GetPlacedRows());
    // The parent over the 255 children placed.
    EXPECT_EQ(10 + 254 * 64 / 2, pChart->GetNodeX(1));
}

TEST_F(ChartPaint, FullChartLeftToRight)
{
    MakeFull(2);
    ExpectGolden(pChart, "chart_ltr");
}

TEST_F(ChartPaint, FullChartRightToLeft)
{
    src = ListSource(PersianForest());
    MakeFull(0);
    ExpectGolden(pChart, "chart_rtl");
}

// The icon's picture goes over its mask; the label stands beside the icon on the side away
// from the growing edge, and the current one is highlighted.
TEST_F(ChartPaint, IconsAndLabelsByDirection)
{
    for (int nLang : {2, 0}) {
        SCOPED_TRACE(nLang);
        if (nLang == 0)
            src = ListSource(PersianForest());
        MakeFull(nLang);
        host::Pixels px = ReadClient(pChart);
        CCRect rcIcon = pChart->GetIconRect(Row(4));
        CPoint pt = ClientPoint(rcIcon);
        EXPECT_EQ((uint32_t)IconStrip::kLeaf, px.At(pt.x + 6, pt.y));   // the leaf's ring
        CCRect rcLabel = pChart->GetLabelRect(4);
        EXPECT_EQ(nLang == 2, rcLabel.left > rcIcon.right);
        EXPECT_EQ(3, nLang == 2 ? rcLabel.left - rcIcon.right : rcIcon.left - rcLabel.right);
        // The current node's label has the selection behind it (the chart has no focus).
        CPoint ptLabel = ClientPoint(rcLabel);
        EXPECT_EQ(0x808080u, px.At(ptLabel.x - rcLabel.Width() / 2 - 1, ptLabel.y - 4));
    }
}

namespace {

const char kSection[] = "FamilyChart";

class ChartItem : public testing::Test {
protected:
    ChartItem() : src(FamilyForest())
    {
        host::UseVirtualClock();
        TestFonts();
        CCRegisterTreeKinds();
        app.WriteProfileString(kSection, NULL, NULL);
    }
    int Profile(const char* pszKey) { return (int)app.GetProfileInt(kSection, pszKey, -99); }

    host::TemporaryRoot root;
    CWinApp app{"ZelkChartTest"};
    CCItemBank bank;
    HostWindow parent{400, 300};
    EventLog log;
    ListSource src;
    IconStrip icons;
    CCTabScrollBar hBar{&bank, "ChartH", CCRect(0, 60, 299, 76), TRUE, 0, 100, 10, 8, NULL};
    CCTabScrollBar vBar{&bank, "ChartV", CCRect(300, 0, 316, 59), FALSE, 0, 100, 10, 9, NULL};
};

} // namespace

// The offsets and the current record come back; of the branches only the path to the current
// record is open again.
TEST_F(ChartItem, DetachAndAttachRestoreOffsetsAndTheCurrentRecord)
{
    ASSERT_TRUE(hBar.Show(&parent));
    ASSERT_TRUE(vBar.Show(&parent));
    CCTabGenealogy item(&bank, kSection, CCRect(0, 0, 299, 59), &src, &icons, &hBar, &vBar,
                        kRtlFont, 0, 7);
    item.AddInformWnd(&log, 0xFFFF);
    ASSERT_TRUE(item.Show(&parent));
    CCGenealogy* pChart = dynamic_cast<CCGenealogy*>(item.GetWnd());
    ASSERT_TRUE(pChart);
    pChart->SetCurRecord(11);
    // A column to the left, through the scroll-bar item.
    pChart->SendMessage(CCM_SCROLL, SB_PAGEUP, (LPARAM) static_cast<CCScrollItemData*>(&hBar));
    EXPECT_EQ("1 5 9+ 10 [11] 12", VisibleRows(*pChart));
    int nDeltaH = pChart->GetHorzOffset(), nDeltaV = pChart->GetVertOffset();
    EXPECT_EQ(64, nDeltaH);
    EXPECT_GT(nDeltaV, 0);
    ASSERT_TRUE(item.Hide());
    EXPECT_EQ(11, Profile("CurRec"));
    EXPECT_EQ(nDeltaH, Profile("DeltaH"));
    EXPECT_EQ(nDeltaV, Profile("DeltaV"));

    log.events.clear();
    ASSERT_TRUE(item.Show(&parent));
    pChart = dynamic_cast<CCGenealogy*>(item.GetWnd());
    ASSERT_TRUE(pChart);
    EXPECT_EQ("1 5 9+ 10 [11] 12", VisibleRows(*pChart));
    EXPECT_EQ(11, item.GetCurRecord());
    EXPECT_EQ(nDeltaH, pChart->GetHorzOffset());
    EXPECT_EQ(nDeltaV, pChart->GetVertOffset());
    EXPECT_EQ("1024", log.Text());
    // The item's bars are the chart's.
    EXPECT_EQ(dynamic_cast<CCSuperScrollBar*>(hBar.GetWnd()), pChart->GetHorzBar());
    ASSERT_TRUE(item.Hide());
}

// The value of the current record answers CCM_GETCURDATA; without a source, 0.
TEST_F(ChartFixture, CurrentDataIsTheCurrentRecordsValue)
{
    Make(2, 300, 200);
    pChart->SetCurRecord(5);
    EXPECT_EQ(50, pChart->SendMessage(CCM_GETCURDATA));
    CCGenealogy pooled;
    ASSERT_TRUE(pooled.Create(WS_CHILD, CRect(0, 0, 10, 10), &host, 101));
    EXPECT_EQ(0, pooled.SendMessage(CCM_GETCURDATA));
}

// Without the tree only the background shows; with a frame, its lines stand at the window's
// edges, whatever the offsets.
TEST_F(ChartFixture, BackgroundOnlyAndFrames)
{
    Make(2, 150, 100).ExpandAll();
    pChart->SetColors(CCColor(240, 250, 240), CCColor(0, 0, 128), CCColor(128, 128, 128), clrWhite);
    pChart->SetShowTree(FALSE);
    host::Pixels px = ReadClient(pChart);
    // Clear of the event log's little window in the screen's corner.
    for (int y = 12; y < 83; y += 7)
        for (int x = 12; x < 133; x += 5)
            ASSERT_EQ((uint32_t)RGB(240, 250, 240), px.At(x, y)) << x << ", " << y;
    pChart->SetShowTree(TRUE);
    struct Case { int nStyle; COLORREF clrOuter, clrInner; };
    for (const Case& c : {Case{1, RGB(0, 0, 0), RGB(240, 250, 240)},
                          Case{2, RGB(128, 128, 128), RGB(0, 0, 0)}}) {
        SCOPED_TRACE(c.nStyle);
        pChart->SetFrameStyle(c.nStyle);
        pChart->SendMessage(CCM_SCROLL, SB_PAGEDOWN, (LPARAM)pChart->GetHorzBar());
        pChart->Invalidate();
        Pump();
        px = ReadClient(pChart);
        EXPECT_EQ((uint32_t)c.clrOuter, px.At(0, 40));    // the left edge
        EXPECT_EQ((uint32_t)c.clrOuter, px.At(60, 1));    // the top, a pixel down
        EXPECT_EQ((uint32_t)c.clrInner, px.At(1, 40));
    }
}

// The node cursor over a node, the arrow elsewhere.
TEST_F(ChartFixture, NodeCursorOverNodes)
{
    HCURSOR hNode = ::LoadCursor(NULL, IDC_HAND), hArrow = ::LoadCursor(NULL, IDC_ARROW);
    Make(2, 580, 300).SetCursors(hNode, NULL);
    CPoint pt = ClientPoint(pChart->GetLabelRect(5));
    pChart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(hNode, ::GetCursor());
    pChart->SendMessage(WM_SETCURSOR, (WPARAM)pChart->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(hNode, ::GetCursor());
    pChart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 250));
    EXPECT_EQ(hArrow, ::GetCursor());
}

// The middle button starts panning when a bar can move; the background is not erased until
// the panning window says it has gone.
TEST_F(ChartFixture, MiddleButtonPansWhatCanScroll)
{
    Make(2, 580, 300);   // the top level fits: nothing to pan
    pChart->SendMessage(WM_MBUTTONDOWN, 0, MAKELPARAM(50, 30));
    EXPECT_EQ(nullptr, CCPanning::GetRunning());
    EXPECT_TRUE(pChart->IsEraseAllowed());
    Make(2, 150, 60).ExpandAll();
    pChart->SetFocus();
    pChart->SendMessage(WM_MBUTTONDOWN, 0, MAKELPARAM(50, 30));
    ASSERT_NE(nullptr, CCPanning::GetRunning());
    EXPECT_FALSE(pChart->IsEraseAllowed());
    host::InjectKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(nullptr, CCPanning::GetRunning());
    EXPECT_TRUE(pChart->IsEraseAllowed());
}
