// The image map: centring, scroll ranges, the right-anchored horizontal offset, region events
// and tips, scrolling and right-button panning.
#include "ctltest.h"
#include "ccmap.h"
#include "ccmapitm.h"
#include "ccscrbar.h"
#include "ccscritm.h"
#include "cctoltip.h"
#include "ccmsg.h"

#include <memory>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace map_test {

namespace {

// Stands in for a window that is told of map events: OnMapEvent appends each wParam to events in
// order of arrival, so a test can compare the whole sequence at once.
class Listener : public HostWindow {
public:
    std::vector<WPARAM> events;

protected:
    afx_msg LRESULT OnMapEvent(WPARAM wParam, LPARAM) { events.push_back(wParam); return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Listener, HostWindow)
    ON_MESSAGE(CCM_MAPEVENT, OnMapEvent)
END_MESSAGE_MAP()

// A picture whose pixels tell where they are: red grows to the right, green downwards.
void Picture(CCImage& img, int cx, int cy)
{
    img.Create(cx, cy, 24, 0);
    // Integer division makes neighbouring columns of a wide picture share a shade: at a width of
    // 1000, columns 699 to 701 all get red 178, while 698 gets 177.
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            img.SetPixelColor(x, cy - 1 - y, RGB(x * 255 / cx, y * 255 / cy, 90));   // rows bottom up
    img.bLoaded = TRUE;
}

// Make places the map at 10..310 by 10..210, and NewBars puts the bars just below and to the right
// of it, so the three windows do not overlap. The bars made in SetUp serve a test that uses H()
// and V() without calling Make, which replaces them.
class MapTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::UseVirtualClock();
        TestFonts();
        Picture(big, 1000, 800);
        Picture(small, 101, 51);
        NewBars();
    }
    // A bar keeps its listeners for its life: each map gets bars of its own.
    void NewBars()
    {
        pH.reset(new CCScrollBar(0, 100, 10));
        pV.reset(new CCScrollBar(0, 100, 10));
        pH->Create(SBS_HORZ, CRect(10, 215, 310, 231), &parent, 2);
        pV->Create(SBS_VERT, CRect(315, 10, 331, 210), &parent, 3);
    }
    CCScrollBar& H() { return *pH; }
    CCScrollBar& V() { return *pV; }
    void TearDown() override
    {
        // Runs after the test body's own map is destroyed but while parent and the bars still
        // live, so neither a leftover capture nor queued messages reach the next test.
        ReleaseCapture();
        Pump();
    }
    // A stand-alone map of 300 x 200 client pixels.
    std::unique_ptr<CCMap> Make(CCImage* pPicture, int nLang)
    {
        // The map receives plain pointers to bars the fixture owns. Replacing the bars destroys
        // the earlier pair, so a map from a previous call must be gone by then; the loop over
        // languages ensures this by ending the map's scope on each pass.
        NewBars();
        std::unique_ptr<CCMap> p(new CCMap(pPicture, pH.get(), pV.get(), 1, nLang, 0));
        p->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &parent, 1);
        p->AddInformWnd(&parent, 0xFFFF);
        Pump();
        return p;
    }
    // Reads what is already on the window, so pending painting must have been pumped first, as
    // Make and Mouse do.
    COLORREF At(CCMap& map, int x, int y)
    {
        HDC h = ::GetDC(map.m_hWnd);
        COLORREF c = GetPixel(h, x, y);
        ::ReleaseDC(map.m_hWnd, h);
        return c;
    }
    // Takes client coordinates of the map, which may lie far outside it, and turns them into
    // screen coordinates for the injected event. The pump delivers the event before returning, so
    // callers can check results at once.
    void Mouse(CCMap& map, int x, int y, host::InputType type, int nButton)
    {
        if (type == host::InputType::MouseDown)
            Tick(1000);                          // never a double click
        CPoint p = OnScreen(&map, x, y);
        host::InputEvent e;
        e.type = type;
        e.x = p.x;
        e.y = p.y;
        e.nButton = nButton;
        host::InjectInput(e);
        Pump();
    }

    // Declared first and therefore destroyed last: the bars are children of this window and go
    // before it.
    Listener parent;
    CCImage big, small;
    std::unique_ptr<CCScrollBar> pH, pV;
};

TEST_F(MapTest, SmallPictureIsCentredWithEmptyRangesAndNoPanning)
{
    std::unique_ptr<CCMap> map = Make(&small, 2);
    // Starting from -1 means that a GetRange which writes nothing cannot pass for an empty range.
    int nMin = -1, nMax = -1;
    H().GetRange(&nMin, &nMax);
    EXPECT_EQ(0, nMax);
    V().GetRange(&nMin, &nMax);
    EXPECT_EQ(0, nMax);
    // (300 - 101 + 1) / 2 = 100 across, (200 - 51 + 1) / 2 = 75 down.
    EXPECT_EQ(RGB(255, 255, 255), At(*map, 99, 100));
    // The picture's top left pixel, with red and green both 0. The added 1 in the centring rounds
    // odd gaps up: 199 / 2 would give 99 across, and 149 / 2 would give 74 down.
    EXPECT_EQ(RGB(0, 0, 90), At(*map, 100, 75));
    Mouse(*map, 150, 100, host::InputType::MouseDown, host::kRightButton);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    Mouse(*map, 150, 100, host::InputType::MouseUp, host::kRightButton);
}

TEST_F(MapTest, EnglishMapsStartAtTheLeftEdgeRightToLeftOnesAtTheRight)
{
    // nOffset counts from the right end and nBarPos from the left, so the two add up to the
    // range's maximum, 699, in both rows. leftTop is the colour of the picture column at nBarPos.
    struct Case { int nLang; short nOffset; int nBarPos; COLORREF leftTop; };
    const Case cases[] = {
        {2, 699, 0, RGB(0, 0, 90)},
        {0, 0, 699, RGB(699 * 255 / 1000, 0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.nLang);
        std::unique_ptr<CCMap> map = Make(&big, c.nLang);
        int nMin, nMax;
        H().GetRange(&nMin, &nMax);
        EXPECT_EQ(1000 - 1 - 300, nMax);
        V().GetRange(&nMin, &nMax);
        EXPECT_EQ(800 - 1 - 200, nMax);
        EXPECT_EQ(c.nOffset, map->GetHOffset());
        EXPECT_EQ(c.nBarPos, H().GetPos());
        EXPECT_EQ(c.leftTop, At(*map, 0, 0));
    }
}

TEST_F(MapTest, RegionsRaiseTheirEventsWhereverTheViewIsScrolled)
{
    std::unique_ptr<CCMap> map = Make(&big, 0);          // right edge showing: offset 0
    map->AddRegion(CCRect(900, 10, 950, 60), "north");
    Listener fours;
    fours.MoveWindow(700, 600, 10, 10);        // out of the way of the clicks
    // The second argument selects events: 4 lets through only the event with that value, while the
    // 0xFFFF given for parent in Make lets through all three.
    map->AddInformWnd(&fours, 4);
    // View x 900 is client x 900 - (999 - 300) = 201.
    EXPECT_EQ(0, map->HitTest(210, 20));
    EXPECT_EQ(-1, map->HitTest(190, 20));
    Mouse(*map, 210, 20, host::InputType::MouseMove, 0);
    Mouse(*map, 210, 20, host::InputType::MouseDown, host::kLeftButton);
    Mouse(*map, 210, 20, host::InputType::MouseUp, host::kLeftButton);
    EXPECT_EQ((std::vector<WPARAM>{1, 4, 2}), parent.events);
    EXPECT_EQ(std::vector<WPARAM>{4}, fours.events);
    // Ten pixels of scrolling to the left bring the region ten pixels right.
    for (int i = 0; i < 10; i++)
        map->SendMessage(CCM_SCROLL, SB_LINELEFT, (LPARAM)(CCSuperScrollBar*)&H());
    // Each line step moves one pixel. The view now starts at 699 - 10 = 689, so the region's left
    // edge, 900, lies at client x 211: 205 misses it and 215 hits it.
    EXPECT_EQ(10, map->GetHOffset());
    EXPECT_EQ(-1, map->HitTest(205, 20));
    EXPECT_EQ(0, map->HitTest(215, 20));
    // Dropping the earlier events makes the next check concern this click alone. Client (100, 100)
    // is view (789, 100), outside the region.
    parent.events.clear();
    Mouse(*map, 100, 100, host::InputType::MouseDown, host::kLeftButton);
    Mouse(*map, 100, 100, host::InputType::MouseUp, host::kLeftButton);
    EXPECT_TRUE(parent.events.empty());

    // A new picture takes the regions and their tips away.
    map->AddRegion(CCRect(0, 0, 10, 10), "a");
    map->AddRegion(CCRect(20, 0, 30, 10), "b");
    // One tip for each region: "north" from the start of the test and the two just added.
    EXPECT_EQ(3, map->GetToolTip()->GetToolCount());
    map->SetImage(&small);
    EXPECT_EQ(0, map->GetToolTip()->GetToolCount());
    EXPECT_EQ(0, map->GetRegionCount());
    // The small picture is centred at 100..200 by 75..125, so this point lies on it. The miss
    // therefore comes from the regions being gone, not from pointing beside the picture.
    EXPECT_EQ(-1, map->HitTest(150, 100));
}

TEST_F(MapTest, ScrollCodesMoveTheOffsetsWithinTheRanges)
{
    std::unique_ptr<CCMap> map = Make(&big, 2);           // 699 across, 599 down
    // The pointer is converted to the base class before it becomes an LPARAM, because the number
    // carries no type and a base part may have another address than the whole object.
    LPARAM h = (LPARAM)(CCSuperScrollBar*)&H(), v = (LPARAM)(CCSuperScrollBar*)&V();
    struct Case { UINT nCode; LPARAM bar; int nBarPos; short nH, nV; };
    // The rows form one sequence: each starts from the offsets the row before left behind, so
    // reordering or removing one changes what later rows must expect. For example,
    // SB_THUMBPOSITION at 100 leaves 699 - 100 = 599 across, and the vertical rows then carry that
    // 599 unchanged. nBarPos matters only for the two thumb codes.
    const Case cases[] = {
        {SB_LINELEFT, h, 0, 699, 0},           // already at the left end
        {SB_RIGHT, h, 0, 0, 0},
        {SB_LINERIGHT, h, 0, 0, 0},
        {SB_PAGELEFT, h, 0, 5, 0},
        {SB_THUMBTRACK, h, 0, 699, 0},         // bar position 0: the left edge
        {SB_THUMBPOSITION, h, 100, 599, 0},
        {SB_LINEDOWN, v, 0, 599, 1},
        {SB_BOTTOM, v, 0, 599, 599},
        {SB_LINEDOWN, v, 0, 599, 599},
        {SB_PAGEUP, v, 0, 599, 594},
        {SB_THUMBTRACK, v, 42, 599, 42},
        {SB_TOP, v, 0, 599, 0},
        {SB_ENDSCROLL, v, 0, 599, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.nCode);
        // The message carries just the code and the bar, not a position, so the bar must already
        // stand at the new place when the map handles a thumb code.
        if (c.nCode == SB_THUMBTRACK || c.nCode == SB_THUMBPOSITION)
            (c.bar == h ? (CCSuperScrollBar&)H() : (CCSuperScrollBar&)V()).SetPos(c.nBarPos, FALSE, FALSE);
        // Windows gives horizontal and vertical codes the same values, SB_PAGELEFT and SB_PAGEUP
        // for instance, so the bar passed along decides which offset moves.
        map->SendMessage(CCM_SCROLL, c.nCode, c.bar);
        EXPECT_EQ(c.nH, map->GetHOffset());
        EXPECT_EQ(c.nV, map->GetVOffset());
    }
    map->SendMessage(CCM_SCROLL, SB_LINEDOWN, (LPARAM)&parent);   // another sender: ignored
    EXPECT_EQ(0, map->GetVOffset());
}

TEST_F(MapTest, CentringKeepsThePictureInTheWindow)
{
    std::unique_ptr<CCMap> map = Make(&big, 2);
    struct Case { int x, y; short nH, nV; };
    // The view's left edge is x - 150 and its top y - 100, each held within its range. For (500,
    // 400) that gives 350 and 300, hence a horizontal offset of 699 - 350 = 349. For (10, 790) it
    // gives -140 and 690, held to 0 and 599.
    const Case cases[] = {
        {500, 400, 699 - 350, 300},
        {500, 50, 699 - 350, 0},           // near the top
        {10, 790, 699, 599},               // near the left and the bottom: those edges
        {990, 400, 0, 300},                // near the right
    };
    for (const Case& c : cases) {
        map->CenterOn(c.x, c.y);
        EXPECT_EQ(c.nH, map->GetHOffset()) << c.x << "," << c.y;
        EXPECT_EQ(c.nV, map->GetVOffset()) << c.x << "," << c.y;
        EXPECT_EQ(699 - c.nH, H().GetPos());
        EXPECT_EQ(c.nV, V().GetPos());
    }
}

TEST_F(MapTest, RightDragPansWithThePointerUpToTheEnds)
{
    std::unique_ptr<CCMap> map = Make(&big, 2);           // left edge, top
    // Starting from the middle, at offsets 349 and 300, leaves room to pan in every direction.
    map->CenterOn(500, 400);
    Mouse(*map, 150, 100, host::InputType::MouseMove, 0);
    Mouse(*map, 150, 100, host::InputType::MouseDown, host::kRightButton);
    // The capture keeps moves coming to the map once the pointer leaves it, which the far jumps
    // below depend on.
    EXPECT_EQ(map.get(), CWnd::GetCapture());
    Mouse(*map, 160, 90, host::InputType::MouseMove, 0);  // right and up
    // The picture follows the pointer. Moving 10 right brings the view's left edge from 350 to
    // 340, which raises the right-anchored offset; moving 10 up brings lower rows into view.
    EXPECT_EQ(349 + 10, map->GetHOffset());
    EXPECT_EQ(300 + 10, map->GetVOffset());
    EXPECT_EQ(699 - 359, H().GetPos());
    EXPECT_EQ(310, V().GetPos());
    Mouse(*map, 2000, -3000, host::InputType::MouseMove, 0);   // far beyond: clamped
    EXPECT_EQ(699, map->GetHOffset());
    EXPECT_EQ(599, map->GetVOffset());
    Mouse(*map, -3000, 3000, host::InputType::MouseMove, 0);
    EXPECT_EQ(0, map->GetHOffset());
    EXPECT_EQ(0, map->GetVOffset());
    Mouse(*map, -3000, 3000, host::InputType::MouseUp, host::kRightButton);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    // If panning were still on, this move of 3100 pixels to the right would drive the offset up to
    // 699.
    Mouse(*map, 100, 100, host::InputType::MouseMove, 0);
    EXPECT_EQ(0, map->GetHOffset());
}

// Hands out a bar's window without owning it, but keeps the position in the item itself. SetPos
// only stores the number, so the real bar does not follow.
class BarItem : public CCScrollItemData {
public:
    explicit BarItem(CWnd* p) : pWnd(p) {}
    void  Inform(UINT) override {}
    CWnd* GetWnd() override { return pWnd; }
    int   GetPos() override { return nPos; }
    void  SetPos(int n, BOOL) override { nPos = n; }
    void  SetPageStep(int) override {}
    void  HandleKey(UINT, UINT, UINT) override {}
    void  SetRange(int, int, BOOL) override {}
    CWnd* pWnd;
};

// Records events as Listener does, but through the item's Inform call, which an attached map uses.
class MapItem : public CCMapItemData {
public:
    void Inform(WORD n) override { events.push_back(n); }
    std::vector<WPARAM> events;
};

TEST_F(MapTest, AttachedMapUsesTheItemsBarsRegionsAndOffsets)
{
    BarItem hItem(&H()), vItem(&V());
    CCToolTip tip(94, 0, 2, FALSE);
    MapItem item;
    item.pImage = &big;
    item.pHScrollItem = &hItem;
    item.pVScrollItem = &vItem;
    item.pToolTip = &tip;
    item.nLang = 2;
    item.nVOffset = 50;
    item.rc = CCRect(10, 10, 310, 210);
    CCRect rc(0, 50, 40, 100);
    item.arRegions.Add(rc);
    // The count is kept apart from the array and must be set to match it by hand.
    item.nRegionCount = 1;
    tip.AddTool(NULL, "west", &rc, 1);

    // Declared after the item, its bars and its tip, so it is destroyed before the objects it was
    // attached to.
    CCMap map;
    map.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &parent, 1);
    map.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    // 699 = 1000 - 1 - 300 shows that attaching resized the map from 1 x 1 to the item's
    // rectangle.
    EXPECT_EQ(699, map.GetHOffset());
    EXPECT_EQ(50, map.GetVOffset());
    EXPECT_EQ(0, map.HitTest(5, 5));              // view (5, 55)
    Mouse(map, 5, 5, host::InputType::MouseMove, 0);
    Mouse(map, 5, 5, host::InputType::MouseDown, host::kLeftButton);
    Mouse(map, 5, 5, host::InputType::MouseUp, host::kLeftButton);
    EXPECT_EQ((std::vector<WPARAM>{1, 4, 2}), item.events);
    // For an attached map the sender is the scroll item, not the bar window it wraps.
    map.SendMessage(CCM_SCROLL, SB_LINEDOWN, (LPARAM)&vItem);
    map.SendMessage(CCM_DETACH, 0, 0);
    // The item ends up holding the scrolled offset, 50 + 1, so the position outlasts the
    // attachment.
    EXPECT_EQ(51, item.nVOffset);
    EXPECT_EQ(nullptr, tip.m_hWnd);

    // Without a picture there is nothing to size, scroll or draw, and nothing breaks.
    item.pImage = NULL;
    map.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    map.SendMessage(CCM_SCROLL, SB_BOTTOM, (LPARAM)&vItem);
    map.MoveWindow(0, 0, 50, 50);
    Pump();
    // The item still carries 51 from the first attachment, yet without a picture the offset is 0.
    EXPECT_EQ(0, map.GetVOffset());
    map.SendMessage(CCM_DETACH, 0, 0);
}

TEST_F(MapTest, LooksBothWays)
{
    // A right-to-left map with a black frame, showing the picture's right edge, and an English
    // one with a sunken frame, showing its left edge.
    Board board(250, 70);
    CCImage picture;
    picture.Create(200, 60, 24, 0);
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++) {
            // The road is five rows thick, and its middle slopes from row 25 to row 34 before
            // jumping back every 40 columns.
            bool bRoad = std::abs(y - 30 - (x % 40 - 20) / 4) < 3;
            // The lake covers columns 138 to 162. A view 115 wide shows it at the picture's right
            // edge and misses it at the left, so the two maps cannot look alike. It is drawn over
            // the road.
            bool bLake = (x - 150) * (x - 150) + (y - 20) * (y - 20) < 150;
            picture.SetPixelColor(x, 59 - y, bLake ? RGB(90, 150, 220) : bRoad ? RGB(200, 170, 110)
                                               : RGB(150 + y / 2, 190 + x / 10, 120));
        }
    picture.bLoaded = TRUE;
    // A pair for each map, declared before the maps so that they outlive them. These bars are
    // never created as windows.
    CCScrollBar h1(0, 1, 1), v1(0, 1, 1), h2(0, 1, 1), v2(0, 1, 1);
    CCMap rtl(&picture, &h1, &v1, 1, 0, 0);
    CCMap ltr(&picture, &h2, &v2, 13, 2, 0);
    rtl.SetFrameStyle(CCMap::kFrameBlack);
    ltr.SetFrameStyle(CCMap::kFrameSunken);
    rtl.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 120, 65), &board, 1);
    ltr.Create(WS_CHILD | WS_VISIBLE, CRect(130, 5, 245, 65), &board, 2);
    Pump();
    ExpectGolden(&board, "map");
}

} // namespace

} // namespace map_test
