// Middle-button panning: the steps by the pointer's distance, the cursors by direction, the
// timer moving and clamping the bars, every way it ends with the registered message posted
// once and the hooks gone, and no panning without a bar that can scroll.
#include "treetest.h"
#include "ccpaning.h"
#include "ccscrbar.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace panning_test {

namespace {

const UINT s_nEnd = RegisterWindowMessageA(CCPanning::kEndMessage);

// A window with two plain bars (0..10 each), counting what panning tells it.
class Panned : public HostWindow {
public:
    Panned() : HostWindow(300, 200), hBar(0, 10, 1), vBar(0, 10, 1)
    {
        hBar.Create(0, CRect(0, 180, 280, 200), this, 1);
        vBar.Create(1, CRect(280, 0, 300, 180), this, 2);
    }
    CCScrollBar hBar, vBar;
    std::vector<std::string> heard;
    int nEnds = 0, nWheels = 0, nKeys = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_HSCROLL || nMsg == WM_VSCROLL)
            heard.push_back(std::string(nMsg == WM_HSCROLL ? "h" : "v") + std::to_string(LOWORD(wParam)) + ":"
                            + std::to_string(HIWORD(wParam)));
        else if (nMsg == s_nEnd)
            nEnds++;
        else if (nMsg == WM_MOUSEWHEEL)
            nWheels++;
        else if (nMsg == WM_KEYDOWN)
            nKeys++;
        return HostWindow::WindowProc(nMsg, wParam, lParam);
    }
};

class Panning : public testing::Test {
protected:
    Panning()
    {
        host::UseVirtualClock();
        TestFonts();
        Pump();
    }
    ~Panning() override
    {
        if (CCPanning::GetRunning())
            ReleaseCapture();
        Pump();
    }
    // Starts at (100, 100) of the target with divisor 15 and period 30.
    CCPanning* Start(int nDirections = 3)
    {
        ::SetCursorPos(100, 100);
        Pump();
        CCPanning* p = new CCPanning(&target, 100, 100, &target.hBar, &target.vBar, 15, 30, nDirections, TRUE);
        EXPECT_TRUE(p->m_hWnd != NULL);
        return p;
    }
    void MoveTo(int x, int y)
    {
        ::SetCursorPos(x, y);
        Pump();
    }
    Panned target;
};

struct StepCase { int nOffset; int nStep; };

} // namespace

TEST_F(Panning, StepsGrowWithTheDistanceOverTheDivisor)
{
    const StepCase kCases[] = {{0, 0}, {16, 0}, {-16, 0}, {17, 1}, {29, 1}, {30, 2}, {-17, -1}, {-45, -3}};
    CCPanning* p = Start();
    for (const StepCase& c : kCases) {
        SCOPED_TRACE(c.nOffset);
        MoveTo(100, 100 + c.nOffset);
        EXPECT_EQ(c.nStep, p->GetVertStep());
        EXPECT_EQ(0, p->GetHorzStep());
        MoveTo(100 + c.nOffset, 100);
        EXPECT_EQ(c.nStep, p->GetHorzStep());
        EXPECT_EQ(0, p->GetVertStep());
    }
    ReleaseCapture();
    Pump();
}

struct CursorCase { int dx, dy; int nCursor; };

TEST_F(Panning, TheCursorPointsTheWayItScrolls)
{
    // Down, down-left, down-right, left, neutral, right, up, up-left, up-right.
    const CursorCase kCases[] = {
        {0, 40, 0}, {-40, 40, 1}, {40, 40, 2}, {-40, 0, 3}, {5, -5, 4},
        {40, 0, 5}, {0, -40, 6}, {-40, -40, 7}, {40, -40, 8},
    };
    CCPanning* p = Start();
    for (const CursorCase& c : kCases) {
        SCOPED_TRACE(c.nCursor);
        MoveTo(100 + c.dx, 100 + c.dy);
        ASSERT_NE(nullptr, p->GetCursorOf(c.nCursor));
        EXPECT_EQ(p->GetCursorOf(c.nCursor), ::GetCursor());
    }
    ReleaseCapture();
    Pump();
}

TEST_F(Panning, TicksMoveTheBarsAndStopAtTheirEnds)
{
    target.vBar.SetPos(7, TRUE, FALSE);
    Start();
    MoveTo(100, 147);                 // 47 pixels down: 3 a tick
    Tick(30);
    EXPECT_EQ(10, target.vBar.GetPos());
    EXPECT_EQ(0, target.hBar.GetPos());
    Tick(30);
    Tick(30);
    ASSERT_EQ(1u, target.heard.size());   // nothing more once at the end
    EXPECT_EQ("v4:10", target.heard[0]);
    MoveTo(60, 60);                   // back up and left: 40 each way, 2 a tick
    Tick(30);
    EXPECT_EQ(8, target.vBar.GetPos());
    EXPECT_EQ(0, target.hBar.GetPos());   // already at 0 on the left
    EXPECT_EQ("v4:8", target.heard.back());
    ReleaseCapture();
    Pump();
}

TEST_F(Panning, OutsideTheMainWindowNothingScrolls)
{
    CWinApp app("ZelkPanningTest");
    app.m_pMainWnd = &target;
    Start();
    MoveTo(100, 147);
    Tick(30);
    EXPECT_EQ(3, target.vBar.GetPos());
    MoveTo(100, 250);                 // below the main window
    Tick(30);
    EXPECT_EQ(3, target.vBar.GetPos());
    EXPECT_NE(nullptr, CCPanning::GetRunning());
    ReleaseCapture();
    Pump();
    app.m_pMainWnd = NULL;
}

enum EndKind { kWheel, kKey, kButton, kReleaseAfterMove, kCaptureTaken };
struct EndCase { const char* pszName; EndKind kind; };

TEST_F(Panning, EveryEndingPostsTheMessageOnceAndRemovesHooksAndTimer)
{
    const EndCase kCases[] = {
        {"wheel", kWheel}, {"key", kKey}, {"button", kButton},
        {"release after a moving tick", kReleaseAfterMove}, {"capture taken", kCaptureTaken},
    };
    for (const EndCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        target.nEnds = target.nWheels = target.nKeys = 0;
        target.SetFocus();
        Start();
        ASSERT_NE(nullptr, CCPanning::GetRunning());
        switch (c.kind) {
        case kWheel:
            host::InjectWheel(100, 100, -120);
            Pump();
            EXPECT_EQ(0, target.nWheels);    // swallowed
            break;
        case kKey:
            host::InjectKey(VK_DOWN);
            Pump();
            EXPECT_EQ(1, target.nKeys);      // still reaches the focus
            break;
        case kButton:
            // A release without a moving tick leaves it running; a press ends it.
            host::InjectMouseUp(100, 100, host::kMiddleButton);
            Pump();
            ASSERT_NE(nullptr, CCPanning::GetRunning());
            host::InjectMouseDown(100, 100, host::kLeftButton);
            Pump();
            break;
        case kReleaseAfterMove:
            MoveTo(100, 147);
            Tick(30);
            host::InjectMouseUp(100, 147, host::kMiddleButton);
            Pump();
            break;
        case kCaptureTaken:
            target.SetCapture();
            Pump();
            ReleaseCapture();
            break;
        }
        EXPECT_EQ(nullptr, CCPanning::GetRunning());
        Pump();
        EXPECT_EQ(1, target.nEnds);
        // The hooks are gone: a wheel reaches the window again; no more ticks come.
        size_t nHeard = target.heard.size();
        target.SetFocus();
        host::InjectWheel(100, 100, -120);
        Pump();
        EXPECT_EQ(1, target.nWheels);
        Tick(100);
        EXPECT_EQ(nHeard, target.heard.size());
        EXPECT_EQ(1, target.nEnds);
        target.vBar.SetPos(0, TRUE, FALSE);
    }
}

TEST_F(Panning, NoBarThatCanScrollMeansNoPanning)
{
    CCScrollBar empty(0, 0, 1);
    empty.Create(1, CRect(0, 0, 10, 10), &target, 3);
    host::ClearDebugRecords();
    CCPanning* p = new CCPanning(&target, 100, 100, &empty, NULL, 15, 60, 3, TRUE);
    EXPECT_EQ(nullptr, p->m_hWnd);
    EXPECT_EQ(nullptr, CCPanning::GetRunning());
    delete p;
    Pump();
    EXPECT_EQ(0, target.nEnds);
    bool bTraced = false;
    for (const host::DebugRecord& r : host::DebugRecords())
        bTraced |= r.text.find("No scrolling allowed or needed") != std::string::npos;
    EXPECT_TRUE(bTraced);

    // Only the vertical bar can scroll: panning is vertical only.
    p = new CCPanning(&target, 100, 100, &empty, &target.vBar, 15, 60, 3, TRUE);
    ASSERT_NE(nullptr, p->m_hWnd);
    EXPECT_EQ(CCPanning::kVertical, p->GetDirections());
    ReleaseCapture();
    Pump();
}

// The outline starts panning with its bars and stops erasing its background until it ends.
TEST_F(Panning, TheOutlineScrollsThroughItsBars)
{
    ListSource src(FamilyForest());
    CCTree tree(&src, NULL, NULL, NULL, kEnglishFont, 2);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 100), &target, 100);
    tree.MoveWindow(0, 0, 150, 3 * tree.GetRowHeight() + 5, TRUE);
    tree.ExpandAll();
    Pump();
    int nMin, nMax;
    tree.GetVertBar()->GetRange(&nMin, &nMax);
    ASSERT_EQ(12 - 3, nMax);
    ::SetCursorPos(50, 20);
    Pump();
    tree.SendMessage(WM_MBUTTONDOWN, 0, MAKELPARAM(50, 20));
    ASSERT_NE(nullptr, CCPanning::GetRunning());
    MoveTo(50, 20 + 40);
    Tick(60);
    EXPECT_EQ(2, tree.GetTopRow());
    EXPECT_EQ(2, tree.GetVertBar()->GetPos());
    ReleaseCapture();
    Pump();
    EXPECT_EQ(nullptr, CCPanning::GetRunning());
}

// The panned window going away takes the panning window with it: the hooks and the timer go.
TEST_F(Panning, ThePannedWindowGoingAwayEndsPanning)
{
    {
        Panned other;
        ::SetCursorPos(100, 100);
        Pump();
        new CCPanning(&other, 100, 100, &other.hBar, &other.vBar, 15, 30, 3, TRUE);
        ASSERT_NE(nullptr, CCPanning::GetRunning());
        MoveTo(100, 147);
    }
    EXPECT_EQ(nullptr, CCPanning::GetRunning());
    Tick(100);
    host::InjectWheel(100, 100, -120);
    Pump();
}

} // namespace panning_test
