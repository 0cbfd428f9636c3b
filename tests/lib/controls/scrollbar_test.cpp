// The scroll bars: range units, which scroll actions notify, listeners and form items, the
// image bar's track mapping, mouse parts and repeat timer.
#include <gtest/gtest.h>
#include <host.h>
#include "ccscrbar.h"
#include "ccimgscr.h"
#include "ccscritm.h"
#include "ccimgprt.h"
#include "ccmsg.h"
#include <climits>
#include <vector>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace scrollbar_test {

namespace {

struct Heard {
    CWnd*  pWnd;
    UINT   nCode;
    LPARAM lParam;
    int    nPos;     // the bar's position when the message arrived
};

std::vector<Heard>& Log()
{
    static std::vector<Heard> v;
    return v;
}

// A window that notes every CCM_SCROLL, with the bar's position at that moment.
class Listener : public CWnd {
public:
    Listener(CWnd* pParent = NULL)
    {
        if (pParent)
            CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, pParent->m_hWnd, NULL);
        else
            CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL);
    }
    ~Listener() override { DestroyWindow(); }

protected:
    afx_msg LRESULT OnScrollMsg(WPARAM wParam, LPARAM lParam)
    {
        CCSuperScrollBar* pBar = (CCSuperScrollBar*)lParam;
        Log().push_back({this, (UINT)wParam, lParam, pBar->GetPos()});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, CWnd)
    ON_MESSAGE(CCM_SCROLL, OnScrollMsg)
END_MESSAGE_MAP()

// A form item as the forms library makes one: it lends its fields and hears the bar's codes.
class TestItem : public CCScrollItemData {
public:
    void  Inform(UINT nCode) override { anCodes.push_back(nCode); }
    CWnd* GetWnd() override { return NULL; }
    int   GetPos() override { return nPos; }
    void  SetPos(int n, BOOL) override { nPos = n; }
    void  SetPageStep(int n) override { nPage = n; }
    void  HandleKey(UINT, UINT, UINT) override {}
    void  SetRange(int nLo, int nHi, BOOL) override { nMin = nLo; nMax = nHi; }
    std::vector<UINT> anCodes;
};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class ScrollBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        Log().clear();
    }
    void TearDown() override { ReleaseCapture(); Pump(); }
    Listener parent;
};

TEST_F(ScrollBarTest, RangeUnitKeepsTheThumbWithin16Bits)
{
    struct Case { int nMin, nMax, nThumbMax; };
    const Case cases[] = {
        {0, 100, 100}, {0, 32767, 32767}, {0, 32768, 16384}, {0, 100000, 25000},
        {-50, 50, 100}, {0, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nMin << ".." << c.nMax);
        CCScrollBar bar(c.nMin, c.nMax, 10);
        ASSERT_TRUE(bar.Create(SBS_VERT, CRect(0, 0, 16, 200), &parent, 1));
        int nLo = -1, nHi = -1;
        bar.GetScrollRange(&nLo, &nHi);
        EXPECT_EQ(0, nLo);
        EXPECT_EQ(c.nThumbMax, nHi);
        EXPECT_EQ(c.nMin, bar.GetPos());
    }

    // Dragging to the thumb's end reaches the maximum itself, not the unit below it.
    CCScrollBar bar(0, 100000, 10);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 200), &parent, 1);
    bar.OnScroll(SB_THUMBTRACK, 25000);
    EXPECT_EQ(100000, bar.GetPos());
    EXPECT_TRUE(bar.IsAtMax(100000));
    bar.OnScroll(SB_THUMBPOSITION, 100);
    EXPECT_EQ(400, bar.GetPos());
    EXPECT_EQ(100, bar.GetScrollPos());
}

TEST_F(ScrollBarTest, WhichActionsMoveAndWhichNotify)
{
    struct Case { int nMin, nMax, nStart; UINT nCode; int nArg, nEnd; bool bNotified; };
    const Case cases[] = {
        {0, 100, 0, SB_LINEUP, 0, 0, false},        // at the minimum nothing happens at all
        {0, 100, 100, SB_LINEDOWN, 0, 100, false},
        {0, 100, 5, SB_LINEUP, 0, 4, true},
        {0, 100, 0, SB_PAGEUP, 0, 0, true},         // paging always tells, moved or not
        {0, 100, 3, SB_PAGEUP, 0, 0, true},
        {-20, 100, 3, SB_PAGEUP, 0, -7, true},
        {0, 100, 95, SB_PAGEDOWN, 0, 100, true},
        {0, 100, 40, SB_TOP, 0, 0, true},
        {0, 100, 40, SB_BOTTOM, 0, 100, true},
        {0, 100, 40, SB_ENDSCROLL, 0, 40, true},    // re-sent unchanged with its own code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode << " from " << c.nStart);
        CCScrollBar bar(c.nMin, c.nMax, 10);
        bar.Create(SBS_VERT, CRect(0, 0, 16, 200), &parent, 1);
        bar.AddInformWnd(&parent);
        bar.SetPos(c.nStart, FALSE, FALSE);
        Log().clear();
        bar.OnScroll(c.nCode, c.nArg);
        EXPECT_EQ(c.nEnd, bar.GetPos());
        ASSERT_EQ(c.bNotified ? 1u : 0u, Log().size());
        if (c.bNotified) {
            EXPECT_EQ(c.nCode, Log()[0].nCode);
            EXPECT_EQ((LPARAM)(CCSuperScrollBar*)&bar, Log()[0].lParam);
        }
    }
}

TEST_F(ScrollBarTest, SetRangeAndSetPosClamp)
{
    CCScrollBar bar(0, 100, 10);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 200), &parent, 1);
    bar.AddInformWnd(&parent);
    bar.SetPos(500, TRUE, FALSE);
    EXPECT_EQ(100, bar.GetPos());
    EXPECT_TRUE(Log().empty());
    bar.SetPos(80, TRUE, TRUE);
    ASSERT_EQ(1u, Log().size());
    EXPECT_EQ((UINT)SB_THUMBPOSITION, Log()[0].nCode);
    // A position past the new maximum goes to the minimum, not to the maximum.
    bar.SetRange(0, 50, FALSE);
    EXPECT_EQ(0, bar.GetPos());
    bar.SetPos(30, FALSE, FALSE);
    bar.SetRange(0, 60, FALSE);
    EXPECT_EQ(30, bar.GetPos());
    bar.SetRange(0, 60, TRUE);
    EXPECT_EQ(0, bar.GetPos());
    // A reversed range is taken as empty at the minimum instead of dividing by a zero unit.
    bar.SetRange(10, -40000, TRUE);
    int nMin, nMax;
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(10, nMin);
    EXPECT_EQ(10, nMax);
    bar.OnScroll(SB_THUMBTRACK, 5);
    EXPECT_EQ(10, bar.GetPos());
}

TEST_F(ScrollBarTest, ListenersInOrderAndAnAttachedBarTellsOnlyItsItem)
{
    Listener second(&parent);
    CCScrollBar bar(0, 100, 10);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 200), &parent, 1);
    bar.AddInformWnd(&parent);
    bar.AddInformWnd(&second);
    bar.AddInformWnd(&parent);
    bar.AddInformWnd(&second);     // a fourth listener: the list grows past its first three
    bar.LineDown();
    ASSERT_EQ(4u, Log().size());
    EXPECT_EQ(&parent, Log()[0].pWnd);
    EXPECT_EQ(&second, Log()[1].pWnd);
    EXPECT_EQ(1, Log()[0].nPos);     // the position is moved before anyone is told

    TestItem item;
    item.nMin = 0;
    item.nMax = 20;
    item.nPos = 7;
    item.bHorz = 1;
    item.rc = CCRect(10, 10, 110, 26);
    Log().clear();
    bar.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCScrollItemData*)&item);
    bar.PageDown();
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(1u, item.anCodes.size());
    EXPECT_EQ((UINT)SB_PAGEDOWN, item.anCodes[0]);
    bar.SendMessage(CCM_DETACH, 0, (LPARAM)(CCScrollItemData*)&item);
    EXPECT_EQ(17, item.nPos);
    bar.LineUp();
    EXPECT_EQ(4u, Log().size());     // free again: back to its own listeners
    EXPECT_EQ(1u, item.anCodes.size());
}

TEST_F(ScrollBarTest, PooledBarTakesEachItemsOrientationRangeAndPlace)
{
    // The pool makes bars horizontal and off the screen.
    CCScrollBar bar(0, 100, 10);
    bar.Create(0, CRect(-100, -100, 10, 10), &parent, 200);
    TestItem vert;
    vert.bHorz = 0;
    vert.nMin = 5;
    vert.nMax = 50;
    vert.nPos = 60;
    vert.nLineStep = 3;
    vert.nPage = 4;
    vert.rc = CCRect(20, 30, 36, 130);
    TestItem horz;
    horz.bHorz = 1;
    horz.rc = CCRect(0, 0, 100, 16);

    bar.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCScrollItemData*)&horz);
    EXPECT_EQ(0u, bar.GetStyle() & SBS_VERT);
    bar.SendMessage(CCM_DETACH, 0, (LPARAM)(CCScrollItemData*)&horz);
    bar.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCScrollItemData*)&vert);
    EXPECT_NE(0u, bar.GetStyle() & SBS_VERT);
    EXPECT_EQ(50, bar.GetPos());
    CRect rc;
    bar.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(20, 30, 36, 130), rc);
    bar.LineUp();
    EXPECT_EQ(47, bar.GetPos());
    bar.PageUp();
    EXPECT_EQ(43, bar.GetPos());
    bar.SendMessage(CCM_DETACH, 0, (LPARAM)(CCScrollItemData*)&vert);
    EXPECT_EQ(5, vert.nMin);
    EXPECT_EQ(50, vert.nMax);
    EXPECT_EQ(43, vert.nPos);
}

TEST_F(ScrollBarTest, ClicksOnTheWindowsControlComeBackAsScrollActions)
{
    parent.MoveWindow(0, 0, 200, 200);
    CCScrollBar bar(0, 10, 3);
    bar.Create(SBS_VERT, CRect(0, 0, 16, 160), &parent, 1);
    bar.AddInformWnd(&parent);
    Pump();
    CPoint pt(8, 155);      // the down arrow
    bar.ClientToScreen(&pt);
    host::InjectClick(pt.x, pt.y);
    Pump();
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ((UINT)SB_LINEDOWN, Log()[0].nCode);
    EXPECT_EQ((UINT)SB_ENDSCROLL, Log().back().nCode);
    EXPECT_EQ(1, bar.GetPos());
    EXPECT_EQ(1, bar.GetScrollPos());

    // The parent asks the bar for its colours; the bar answers with its own brush.
    bar.SetColor(CCColor(1, 2, 3));
    HDC hdc = ::GetDC(bar.m_hWnd);
    HBRUSH hbr = (HBRUSH)parent.SendMessage(WM_CTLCOLORSCROLLBAR, (WPARAM)hdc, (LPARAM)bar.m_hWnd);
    ::ReleaseDC(bar.m_hWnd, hdc);
    LOGBRUSH lb;
    ASSERT_NE(nullptr, hbr);
    GetObject(hbr, sizeof(lb), &lb);
    EXPECT_EQ(RGB(1, 2, 3), lb.lbColor);
}

// ---- the image bar ---------------------------------------------------------------------------

const COLORREF kTrackColor = RGB(10, 200, 10), kThumbColor = RGB(200, 10, 10);

// A vertical skin: a 16x200 track with 20-pixel arrows, and a 16x10 thumb.
struct Skin {
    Skin()
    {
        track.Create(16, 200, 24, 0);
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 16; x++)
                track.SetPixelColor(x, y, kTrackColor);
        thumb.Create(16, 10, 24, 0);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 16; x++)
                thumb.SetPixelColor(x, y, kThumbColor);
    }
    CCImage     track, thumb;
    CCImagePart trackPart {&track, 0, 0, 15, 199, 0, 0};
    CCImagePart thumbPart {&thumb, 0, 0, 15, 9, 0, 0};
};

class ImgScrollBarTest : public ScrollBarTest {
protected:
    void SetUp() override
    {
        ScrollBarTest::SetUp();
        parent.MoveWindow(0, 0, 300, 300);
        bar.Create(0, CRect(10, 10, 26, 210), &parent, 5);
        bar.AddInformWnd(&parent);
        Pump();
        Log().clear();
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        ScrollBarTest::TearDown();
    }
    // Client point of the bar on the screen.
    CPoint At(int y) { CPoint pt(8, y); bar.ClientToScreen(&pt); return pt; }
    void Down(int y) { CPoint pt = At(y); host::InjectMouseMove(pt.x, pt.y); host::InjectMouseDown(pt.x, pt.y); Pump(); }
    void Move(int y) { CPoint pt = At(y); host::InjectMouseMove(pt.x, pt.y); Pump(); }
    void Up(int y) { CPoint pt = At(y); host::InjectMouseUp(pt.x, pt.y); Pump(); }
    void Tick(DWORD ms) { host::AdvanceClock(ms); Pump(); }
    std::vector<UINT> Codes()
    {
        std::vector<UINT> v;
        for (const Heard& h : Log())
            v.push_back(h.nCode);
        Log().clear();
        return v;
    }

    Skin skin;
    // Track centre runs from 20 + 5 = 25 to 200 - 20 - 5 = 175: 150 pixels for 0..100.
    CCImgScrollBar bar {20, &skin.trackPart, &skin.thumbPart, FALSE, 0, 100, 10};
};

TEST_F(ImgScrollBarTest, ThumbFollowsThePositionAlongTheTrack)
{
    bar.SetPos(50, TRUE, FALSE);
    HDC hdc = ::GetDC(bar.m_hWnd);
    // Centre pixel 25 + 50/100 * 150 = 100: the thumb covers 95..104.
    EXPECT_EQ(kThumbColor, GetPixel(hdc, 8, 95));
    EXPECT_EQ(kThumbColor, GetPixel(hdc, 8, 104));
    EXPECT_EQ(kTrackColor, GetPixel(hdc, 8, 105));
    bar.SetPos(100, TRUE, FALSE);
    // The old place shows the track again.
    EXPECT_EQ(kTrackColor, GetPixel(hdc, 8, 100));
    EXPECT_EQ(kThumbColor, GetPixel(hdc, 8, 170));
    ::ReleaseDC(bar.m_hWnd, hdc);
    EXPECT_TRUE(Log().empty());
    bar.SetPos(-5, FALSE, TRUE);
    EXPECT_EQ(0, bar.GetPos());
    EXPECT_EQ(std::vector<UINT>{SB_THUMBPOSITION}, Codes());
}

TEST_F(ImgScrollBarTest, PagingInTheTrackStopsAtThePointer)
{
    bar.SetPos(20, TRUE, FALSE);
    // Pixel 62 lies over position (62 - 25) / 150 * 100 = 24.6, that is 24.
    Down(62);
    EXPECT_EQ(24, bar.GetPos());
    EXPECT_EQ(std::vector<UINT>{SB_PAGEDOWN}, Codes());
    Tick(500);
    Tick(50);
    EXPECT_EQ(24, bar.GetPos());
    EXPECT_TRUE(Codes().empty());     // holding on does nothing more
    Up(62);
    EXPECT_EQ(nullptr, GetCapture());

    Down(170);                        // below the thumb: a page toward the pointer
    EXPECT_EQ(34, bar.GetPos());
    Tick(499);
    EXPECT_EQ(34, bar.GetPos());
    Tick(1);
    EXPECT_EQ(44, bar.GetPos());
    Up(170);
}

TEST_F(ImgScrollBarTest, HeldArrowRepeatsAfterAPauseAndOnlyWhileOverIt)
{
    Down(195);                        // the end arrow
    EXPECT_EQ(1, bar.GetPos());
    Tick(400);
    EXPECT_EQ(1, bar.GetPos());
    Tick(100);
    EXPECT_EQ(2, bar.GetPos());
    Tick(20);
    int nFast = bar.GetPos();
    EXPECT_GT(nFast, 2);
    Move(100);                        // off the arrow: paused
    int nPaused = bar.GetPos();
    Tick(50);
    EXPECT_EQ(nPaused, bar.GetPos());
    Move(195);                        // back on it: goes on
    Tick(20);
    EXPECT_GT(bar.GetPos(), nPaused);
    Up(195);
    int nEnd = bar.GetPos();
    Tick(100);
    EXPECT_EQ(nEnd, bar.GetPos());
    for (UINT n : Codes())
        EXPECT_EQ((UINT)SB_LINEDOWN, n);
}

// Arrows clicked quickly step once a click, the second click as well as the first.
TEST_F(ImgScrollBarTest, QuickClicksOnAnArrowStepOnceEach)
{
    for (int i = 0; i < 4; i++) {
        Tick(80);
        Down(195);
        Tick(40);
        Up(195);
    }
    EXPECT_EQ(4, bar.GetPos());
    EXPECT_EQ(std::vector<UINT>(4, SB_LINEDOWN), Codes());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ImgScrollBarTest, DraggingTheThumbClampsAndEndsWithEndScroll)
{
    bar.SetPos(0, TRUE, FALSE);       // thumb over 20..29
    Down(25);
    Move(100);
    EXPECT_EQ(50, bar.GetPos());
    Move(300);                        // past the track's end
    EXPECT_EQ(100, bar.GetPos());
    Move(-40);
    EXPECT_EQ(0, bar.GetPos());
    Up(-40);
    std::vector<UINT> v = Codes();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ((UINT)SB_ENDSCROLL, v.back());
    for (size_t i = 0; i + 1 < v.size(); i++)
        EXPECT_EQ((UINT)SB_THUMBTRACK, v[i]);
}

TEST_F(ImgScrollBarTest, KeysRangeAndLayout)
{
    struct Case { int nStart; UINT nVk; int nEnd; };
    const Case cases[] = {
        {3, VK_PRIOR, 0}, {50, VK_PRIOR, 40}, {95, VK_NEXT, 100}, {50, VK_HOME, 0},
        {50, VK_END, 100}, {50, VK_UP, 49}, {50, VK_DOWN, 51}, {50, VK_LEFT, 50}, {50, VK_RIGHT, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.nVk << " from " << c.nStart);
        bar.SetPos(c.nStart, FALSE, FALSE);
        bar.PostKeyDown(c.nVk, 1, 0);
        EXPECT_EQ(c.nEnd, bar.GetPos());
    }
    // A reversed range becomes empty: the mouse and the scroll actions do nothing.
    bar.SetRange(10, 5, TRUE);
    int nMin, nMax;
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(10, nMax);
    Log().clear();
    Down(195);
    Up(195);
    bar.OnScroll(SB_LINEDOWN, 0);
    EXPECT_TRUE(Log().empty());
    // Moving the bar puts the position back at the minimum and tells no one.
    bar.SetRange(0, 100, FALSE);
    bar.SetPos(60, FALSE, FALSE);
    bar.MoveWindow(10, 10, 16, 150, TRUE);
    EXPECT_EQ(0, bar.GetPos());
    EXPECT_TRUE(Log().empty());
    // A null thumb keeps the current one; a bar shorter than arrows and thumb scrolls nothing.
    bar.SetImages(NULL, NULL);
    bar.MoveWindow(10, 10, 16, 30, TRUE);
    bar.OnScroll(SB_THUMBTRACK, 20);
    EXPECT_EQ(0, bar.GetPos());
    EXPECT_TRUE(Log().empty());
}

TEST_F(ImgScrollBarTest, AttachTakesTheItemsSkinAndDetachWritesOnlyThePosition)
{
    TestItem item;
    item.pTrack = &skin.trackPart;
    item.pThumb = &skin.thumbPart;
    item.nArrowLen = 20;
    item.nMin = 0;
    item.nMax = 30;
    item.nPos = 12;
    item.nPage = 5;
    item.rc = CCRect(50, 20, 66, 220);
    CCImgScrollBar pooled(1, NULL, NULL, FALSE, 0, 100, 10);
    pooled.Create(0, CRect(-100, -100, 10, 10), &parent, 201);
    EXPECT_EQ(0u, pooled.GetStyle() & WS_TABSTOP);
    pooled.AddInformWnd(&parent);
    pooled.SendMessage(CCM_ATTACH, 0, (LPARAM)(CCScrollItemData*)&item);
    EXPECT_EQ(12, pooled.GetPos());
    pooled.PostKeyDown(VK_NEXT, 1, 0);
    EXPECT_EQ(17, pooled.GetPos());
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(std::vector<UINT>{SB_PAGEDOWN}, item.anCodes);
    item.nMax = 99;
    pooled.SendMessage(CCM_DETACH, 0, (LPARAM)(CCScrollItemData*)&item);
    EXPECT_EQ(17, item.nPos);
    EXPECT_EQ(99, item.nMax);
}

} // namespace

} // namespace scrollbar_test
