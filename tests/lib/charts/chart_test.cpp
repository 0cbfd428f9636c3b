// The chart window: kinds and renderers, listeners, the colour table, hints on the virtual
// clock, the S and Z drag modes with their capture, keys, and a layout that is refused.
#include "charttest.h"
#include "cchintwn.h"
#include "ccvbchrt.h"
#include "cchbchrt.h"
#include "ccfntman.h"

namespace {

// Drives live chart windows from outside and checks what they do. The tests make a chart through
// ChartHost::Make or construct one directly, and send it input through the message pump or by
// direct calls. They then read the chart's own fields, its child windows, or the events that a
// NotingWnd has noted. Timed behaviour runs on the virtual clock that the base fixture switches
// on, so delays are exact. The records are declared before the host because members go in reverse
// order: the host destroys its chart while the data still exists.
class ChartWndTest : public ChartTest {
protected:
    std::unique_ptr<TableData> data = Values({10, 40, 25, 70, 55, 30}, {0, 0, 1, 1, 2, 2});
    ChartHost host;
};

// Mouse and keys reach a window through the pump, as from the user.
void MoveTo(CWnd* pWnd, int x, int y)
{
    CPoint pt = OnScreen(pWnd, x, y);
    host::InjectMouseMove(pt.x, pt.y);
    Pump();
}

// Walks the direct children only and tells a hint window by its window text, not its class. The
// buffer is emptied on each pass, so a child without text never matches on the text of the one
// before.
int CountHintWindows(CWnd* pChart)
{
    int n = 0;
    for (HWND h = ::GetWindow(pChart->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char ach[64] = "";
        ::GetWindowTextA(h, ach, sizeof(ach));
        n += strcmp(ach, "ChartHintWnd") == 0;
    }
    return n;
}

TEST_F(ChartWndTest, EachKindMakesItsRendererAndAKindChangeReplacesIt)
{
    CCChart* pChart = host.Make(data.get(), 1);
    ASSERT_TRUE(pChart->m_hWnd);
    EXPECT_TRUE(pChart->IsReady());
    EXPECT_NE(nullptr, pChart->pVBarChart);
    EXPECT_EQ(1, CountHintWindows(pChart));

    // A position other than zero, so that the reset by the refused change can be seen.
    pChart->nScrollPos = 5;
    EXPECT_FALSE(pChart->SetChartKind(1));   // the same kind changes nothing but the position
    EXPECT_EQ(0, pChart->nScrollPos);
    EXPECT_NE(nullptr, pChart->pVBarChart);

    // The rows run in order on one chart, so each also checks that the renderer of the row before
    // is gone: going from 0 to 2 must clear pPieChart as well as set pHBarChart. Neighbouring rows
    // must differ in kind, the first one from kind 1, or SetChartKind would return FALSE.
    const struct { int nKind; bool bPie, bV, bH, bList; } kKinds[] = {
        {0, true, false, false, false}, {2, false, false, true, false},
        {3, false, false, false, true}, {4, true, false, false, false},
        {5, false, true, false, false}, {6, false, false, true, false},
        {7, false, false, false, false},
    };
    for (auto& k : kKinds) {
        SCOPED_TRACE(k.nKind);
        EXPECT_TRUE(pChart->SetChartKind(k.nKind));
        EXPECT_EQ(k.bPie, pChart->pPieChart != nullptr);
        EXPECT_EQ(k.bV, pChart->pVBarChart != nullptr);
        EXPECT_EQ(k.bH, pChart->pHBarChart != nullptr);
        EXPECT_EQ(k.bList, pChart->pListChart != nullptr);
    }
}

TEST_F(ChartWndTest, KindSevenDrawsAndHitsNothingYetTabMovesTheFocus)
{
    CCChart* pChart = host.Make(data.get(), 7);
    ASSERT_TRUE(pChart->m_hWnd);
    pChart->UpdateWindow();
    // A filled buffer shows up even a miss that only empties the text.
    char achHint[260] = "untouched";
    EXPECT_FALSE(pChart->HitTest(50, 50, achHint));
    EXPECT_STREQ("untouched", achHint);
    pChart->SetFocus();
    host::InjectKey(VK_TAB);
    Pump();
    // The move is noted by the parent window; a wParam of 0 with this message asks for the next
    // control.
    EXPECT_EQ(1, host.wnd.Count(WM_NEXTDLGCTL, 0));
    // A key the kind has no bar for is left to others.
    MSG msg = {pChart->m_hWnd, WM_KEYDOWN, VK_RIGHT, 1};
    EXPECT_FALSE(pChart->PreTranslateMessage(&msg));
}

TEST_F(ChartWndTest, ListenersHearTheEventsTheirMaskShares)
{
    CCChart* pChart = host.Make(data.get(), 1);
    NotingWnd one, two;
    one.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    two.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    pChart->AddInformWnd(&one, 1);
    pChart->AddInformWnd(&two, 2);
    // The events work as bit masks: 1 is binary 01, 2 is 10 and 3 is 11. Mask 1 therefore hears 1
    // and 3, mask 2 hears 2 and 3.
    for (int nEvent = 1; nEvent <= 3; nEvent++)
        pChart->Inform(nEvent);
    EXPECT_EQ(1, one.Count(CCM_CHARTEVENT, 1));
    EXPECT_EQ(0, one.Count(CCM_CHARTEVENT, 2));
    EXPECT_EQ(1, one.Count(CCM_CHARTEVENT, 3));
    EXPECT_EQ(0, two.Count(CCM_CHARTEVENT, 1));
    EXPECT_EQ(1, two.Count(CCM_CHARTEVENT, 2));
    EXPECT_EQ(1, two.Count(CCM_CHARTEVENT, 3));
    EXPECT_EQ((LPARAM)pChart, one.senders[0]);
    one.DestroyWindow();
    two.DestroyWindow();
}

TEST_F(ChartWndTest, TheColourTableHoldsTwoHundredFiftyFive)
{
    // The colour table needs no window, so this chart is never created and has no scroll bars.
    CCChart chart(data.get(), 1, nullptr, nullptr, 1, clrBlack, clrBlack, clrWhite, 2, 0);
    EXPECT_EQ(15, chart.GetColorCount());
    EXPECT_EQ((COLORREF)0x0858E7, chart.GetColor(1));
    chart.ClearColors();
    // The index goes into the red part, so a colour read back tells which entry it came from.
    for (int i = 0; i < 255; i++)
        EXPECT_TRUE(chart.AddColor(RGB(i, 1, 2)));
    EXPECT_FALSE(chart.AddColor(RGB(9, 9, 9)));   // a 256th is refused
    EXPECT_EQ(255, chart.GetColorCount());
    EXPECT_EQ(RGB(254, 1, 2), chart.GetColor(254));
    // An index out of range at either end gives 0, which is also black, so the value alone does
    // not tell a caller that the entry is absent.
    EXPECT_EQ((COLORREF)0, chart.GetColor(255));
    EXPECT_EQ((COLORREF)0, chart.GetColor(-1));
    EXPECT_FALSE(chart.SetColor(255, RGB(1, 1, 1)));
    EXPECT_TRUE(chart.SetColor(3, RGB(1, 1, 1)));
    EXPECT_EQ(RGB(1, 1, 1), chart.GetColor(3));
    chart.InitColors();
    EXPECT_EQ(15, chart.GetColorCount());
    EXPECT_EQ((COLORREF)0xCC0B05, chart.GetColor(14));
}

TEST_F(ChartWndTest, AHintShowsHalfASecondAfterTheMouseRestsOnARecord)
{
    CCChart* pChart = host.Make(data.get(), 1, 2, 400, 280, [](CCChart* c) {
        c->nBorder = 2;
    });
    // Attribute 0 makes the groups and the series set stays empty, so the six records fall into
    // three groups of two.
    CCBitSet setGroup(1), setSeries(1);
    setGroup.Set(0, TRUE);
    char achGroup[] = "G%0", achRecord[] = "value %F";
    pChart->BuildGroups(&setGroup, &setSeries, achGroup, achRecord);
    pChart->Refresh();
    Pump();
    CCVBarChart* pBars = pChart->pVBarChart;
    CCRecordNode* pRec = CCGroup::FindRecord(pChart->GetGroup()->GetTree(), 3);
    ASSERT_NE(nullptr, pRec);
    // A point inside the record's area, in client coordinates.
    int x = pRec->rArea.left + 2 + pBars->rInner.left - pChart->nScrollPos;
    int y = pRec->rArea.bottom - 3 + pChart->nBorder;
    MoveTo(pChart, x, y);
    // The text is set at once on the move, while the window waits for the timer. Record 3 holds
    // 70, written five characters wide as " 70.0", hence the two spaces.
    EXPECT_STREQ("value  70.0", pChart->GetHintText());
    CCHintWnd* pHint = pChart->GetHintWnd();
    CRect rcBefore;
    pHint->GetWindowRect(&rcBefore);
    EXPECT_EQ(0, rcBefore.Width());
    // 499 ms must not be enough and 501 must, which holds the delay to half a second.
    Tick(499);
    pHint->GetWindowRect(&rcBefore);
    EXPECT_EQ(0, rcBefore.Width());
    Tick(2);
    CRect rc;
    pHint->GetWindowRect(&rc);
    pChart->ScreenToClient(&rc);
    // English hints are in font 0.
    CRect rcText = g_pFontManager->GetTextExtent("value  70.0", 0, 2);
    // The hint stands with its bottom left corner on the mouse point.
    EXPECT_EQ(CRect(x, y - rcText.Height(), x + rcText.Width(), y), rc);

    // The same point again tests nothing; a point off every bar stops the timer.
    MoveTo(pChart, x, y);
    MoveTo(pChart, 5, 5);
    // The hint is shrunk to nothing by hand, so any width after the next 600 ms could only come
    // from a timer that was still running.
    pHint->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOZORDER);
    Tick(600);
    pHint->GetWindowRect(&rc);
    EXPECT_EQ(0, rc.Width());
}

TEST_F(ChartWndTest, HoldingSScrollsByDragWithTheMouseCaptured)
{
    std::vector<double> ad(60, 20.0);
    // These records are local to the test and go before the fixture's host does, so the chart
    // outlives them. Nothing may be pumped after the test body ends.
    auto many = Values(ad);
    CCChart* pChart = host.Make(many.get(), 1);
    pChart->AddInformWnd(&host.wnd, 1);
    HCURSOR hScroll = LoadCursor(NULL, IDC_SIZEWE);
    pChart->hScrollCursor = hScroll;
    pChart->bScrollCursor = TRUE;
    HCURSOR hBefore = LoadCursor(NULL, IDC_ARROW);
    // A known cursor is set first, so that the end of the mode can be checked to bring it back.
    SetCursor(hBefore);
    pChart->SetFocus();
    host::InjectKeyDown('S');
    Pump();
    EXPECT_TRUE(pChart->bScrollMode);
    EXPECT_EQ(pChart->m_hWnd, ::GetCapture());
    EXPECT_EQ(hScroll, ::GetCursor());

    // Z while S is held is eaten and starts nothing; its release changes nothing.
    host::InjectKeyDown('Z');
    Pump();
    EXPECT_FALSE(pChart->bZoomMode);
    host::InjectKeyUp('Z');
    Pump();
    EXPECT_TRUE(pChart->bScrollMode);

    CPoint pt = OnScreen(pChart, 200, 100);
    host::InjectMouseMove(pt.x, pt.y);
    host::InjectMouseDown(pt.x, pt.y);
    host::InjectMouseMove(pt.x - 30, pt.y);
    host::InjectMouseUp(pt.x - 30, pt.y);
    Pump();
    // Dragging 30 pixels to the left moves the position 30 forward, from 0 to 30. The whole drag
    // is told to listeners once.
    EXPECT_EQ(30, pChart->nScrollPos);
    EXPECT_EQ(30, pChart->nDragScrollPos);
    EXPECT_EQ(1, host.wnd.Count(CCM_CHARTEVENT, 1));

    host::InjectKeyUp('S');
    Pump();
    EXPECT_FALSE(pChart->bScrollMode);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(hBefore, ::GetCursor());

    // With the S key off, S is eaten but starts nothing.
    pChart->bScrollKey = FALSE;
    MSG msg = {pChart->m_hWnd, WM_KEYDOWN, 'S', 1};
    // TRUE means the message goes no further, though no mode was started.
    EXPECT_TRUE(pChart->PreTranslateMessage(&msg));
    EXPECT_FALSE(pChart->bScrollMode);
}

TEST_F(ChartWndTest, HoldingZZoomsByDragAndReportsIt)
{
    CCChart* pChart = host.Make(data.get(), 2);
    pChart->AddInformWnd(&host.wnd, 2);
    int nBefore = pChart->nBarThickness;
    pChart->SetFocus();
    host::InjectKeyDown('Z');
    Pump();
    EXPECT_TRUE(pChart->bZoomMode);
    CPoint pt = OnScreen(pChart, 200, 150);
    host::InjectMouseMove(pt.x, pt.y);
    host::InjectMouseDown(pt.x, pt.y);
    host::InjectMouseMove(pt.x, pt.y + 4);   // horizontal bars zoom by upward drags
    host::InjectMouseUp(pt.x, pt.y + 4);
    host::InjectKeyUp('Z');
    Pump();
    EXPECT_FALSE(pChart->bZoomMode);
    // Four pixels down take four off the thickness, but never below the renderer's minimum: with a
    // minimum of 10, a start of 12 would end at 10, not 8.
    EXPECT_EQ(std::max(nBefore - 4, pChart->pHBarChart->nMinThickness), pChart->nBarThickness);
    EXPECT_EQ(1, host.wnd.Count(CCM_CHARTEVENT, 2));
}

TEST_F(ChartWndTest, KeysGoToTheBarOfTheKind)
{
    std::vector<double> ad(60, 20.0);
    auto many = Values(ad);
    CCChart* pChart = host.Make(many.get(), 2);
    pChart->SetFocus();
    int nBefore = pChart->nScrollPos;
    // The vertical bar of horizontal bars pages down on its own step and tells the chart.
    host.pV->SetPageStep(10);
    host::InjectKey(VK_NEXT);
    Pump();
    // The new position shows the whole round: the chart hands the key to the bar, and the bar
    // reports its scroll back to the chart.
    EXPECT_GT(pChart->nScrollPos, nBefore);
    // Escape is left to the dialog.
    MSG msg = {pChart->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1};
    EXPECT_FALSE(pChart->PreTranslateMessage(&msg));
}

TEST_F(ChartWndTest, ARefusedLayoutFailsTheCreationAfterMakingScrollBars)
{
    // Only the window of this host is used. The chart below is given no bars and so makes its own,
    // and being declared later it is destroyed before its parent window.
    ChartHost bare;
    std::unique_ptr<CCChart> pChart(new CCChart(data.get(), 1, nullptr, nullptr, 1, clrBlack,
                                                clrBlack, clrWhite, 2, 0));
    pChart->AddInformWnd(&bare.wnd, 1);
    host::SetBitmapSizeLimit(16);
    EXPECT_FALSE(pChart->Create(0, CRect(0, 0, 300, 200), &bare.wnd, 300));
    // The limit is global and 0 lifts it. It must be lifted before the second Create, and the
    // check above is an EXPECT so that this line is reached even when it fails.
    host::SetBitmapSizeLimit(0);
    EXPECT_FALSE(pChart->IsReady());
    // Listeners get event 3 even though the creation failed; mask 1 shares a bit with it.
    EXPECT_EQ(1, bare.wnd.Count(CCM_CHARTEVENT, 3));
    CWnd* pV = bare.wnd.GetDlgItem(4001);
    CWnd* pH = bare.wnd.GetDlgItem(4000);
    ASSERT_NE(nullptr, pV);
    ASSERT_NE(nullptr, pH);
    CRect rc;
    pV->GetWindowRect(&rc);
    bare.wnd.ScreenToClient(&rc);
    // The vertical bar starts at the chart's right edge, 300, is 17 wide and runs the full height
    // of 200.
    EXPECT_EQ(CRect(300, 0, 317, 200), rc);
    // A second try finds the bars and lays out.
    EXPECT_TRUE(pChart->Create(0, CRect(0, 0, 300, 200), &bare.wnd, 300));
    EXPECT_TRUE(pChart->IsReady());
}

TEST_F(ChartWndTest, ASelectedRecordPastTheLastIsReportedAndChangesNothing)
{
    CCChart* pChart = host.Make(data.get(), 1);
    pChart->nScrollPos = 0;
    pChart->SetSelectedItem(99);
    EXPECT_TRUE(Reported("Item count should be up to 6"));
    // The number is stored as given although the six records end at 5; only the scrolling is left
    // undone.
    EXPECT_EQ(99, pChart->nSelected);
    EXPECT_EQ(0, pChart->nScrollPos);
    EXPECT_EQ(0, pChart->GetFirstVisible());
}

} // namespace
