// WM_PAINT and WM_ERASEBKGND, update regions, window DCs and their clipping on the screen.
#include "wnd_log.h"

#include <gtest/gtest.h>
#include <host.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

struct Painting : testing::Test {
    HBRUSH hbrRed = nullptr;
    void SetUp() override
    {
        host::UseVirtualClock();
        hbrRed = CreateSolidBrush(kRed);
        RegisterLogClass(CS_DBLCLKS, hbrRed);
        Log().clear();
        Handler() = nullptr;
    }
    void TearDown() override
    {
        Handler() = nullptr;
        for (HWND h = GetTopWindow(nullptr); h; h = GetTopWindow(nullptr))
            DestroyWindow(h);
        Pump();
    }
};

TEST_F(Painting, PaintComesOnlyWhenTheQueueIsEmpty)
{
    // Away from the pointer, which would tell the window it came under it (wherever the tests
    // before left it).
    SetCursorPos(0, 0);
    Pump();
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    Log().clear();
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    MSG m;
    std::vector<UINT> order;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ("USER USER+1 PAINT", Names(order));
    // The default handling validated: no second WM_PAINT.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Painting, UpdateRegionAndEraseFollowTheInvalidation)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    RECT rcPaint = {};
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        rcPaint = ps.rcPaint;
        EndPaint(h, &ps);
        return true;
    };
    RECT a = {10, 10, 20, 20}, b = {30, 5, 40, 15};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    RECT rcUpdate;
    EXPECT_TRUE(GetUpdateRect(hwnd, &rcUpdate, FALSE));
    EXPECT_EQ(10, rcUpdate.left);
    EXPECT_EQ(5, rcUpdate.top);
    EXPECT_EQ(40, rcUpdate.right);
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, GetUpdateRgn(hwnd, hrgn, FALSE));
    EXPECT_TRUE(PtInRegion(hrgn, 15, 15));
    EXPECT_FALSE(PtInRegion(hrgn, 25, 15));
    DeleteObject(hrgn);
    Log().clear();
    Pump();
    EXPECT_EQ("PAINT", Names(Messages(hwnd)));   // no erase was asked for
    EXPECT_EQ(40, rcPaint.right);
    EXPECT_FALSE(GetUpdateRect(hwnd, &rcUpdate, FALSE));
    Log().clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);                          // paints at once, erasing first
    EXPECT_EQ("PAINT ERASEBKGND", Names(Messages(hwnd)));
    ValidateRect(hwnd, nullptr);
    Log().clear();
    InvalidateRect(hwnd, &a, TRUE);
    ValidateRect(hwnd, &a);
    Pump();
    EXPECT_EQ("", Names(Messages(hwnd)));
}

// BeginPaint validates after WM_NCPAINT: what a WM_NCPAINT handler invalidates is painted now,
// with no further WM_PAINT, whatever RedrawWindow flags it used.
TEST_F(Painting, InvalidatingFromNcPaintAsksForNoFurtherPaint)
{
    for (UINT uFlags : {(UINT)(RDW_INVALIDATE | RDW_FRAME), (UINT)RDW_INVALIDATE}) {
        SCOPED_TRACE(uFlags);
        HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
        Pump();
        int nPaints = 0;
        RECT rcPaint = {};
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
            if (msg == WM_NCPAINT)
                RedrawWindow(h, nullptr, nullptr, uFlags);
            if (msg != WM_PAINT)
                return false;
            nPaints++;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            rcPaint = ps.rcPaint;
            EndPaint(h, &ps);
            return true;
        };
        // A corner of the client area and of the frame: WM_NCPAINT comes with this paint.
        RECT rcSmall = {-3, -3, 5, 5};
        RedrawWindow(hwnd, &rcSmall, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        MSG m;
        for (int i = 0; i < 10 && PeekMessage(&m, hwnd, 0, 0, PM_REMOVE); i++)
            DispatchMessage(&m);
        Handler() = nullptr;
        EXPECT_EQ(1, nPaints);
        RECT rcClient;
        GetClientRect(hwnd, &rcClient);
        EXPECT_TRUE(EqualRect(&rcClient, &rcPaint));
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
        DestroyWindow(hwnd);
    }
}

TEST_F(Painting, DefaultEraseFillsTheClassBrushAndPaintingIsClippedToTheUpdate)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 60, 40);
    Pump();
    EXPECT_EQ(kRed, host::DisplayPixel(100, 100));
    EXPECT_EQ(kRed, host::DisplayPixel(159, 139));
    EXPECT_NE(kRed, host::DisplayPixel(160, 139));
    HBRUSH hbrBlue = CreateSolidBrush(kBlue);
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc = {0, 0, 60, 40};
        FillRect(hdc, &rc, hbrBlue);   // the update region clips it
        EndPaint(h, &ps);
        return true;
    };
    RECT rcPart = {0, 0, 10, 10};
    InvalidateRect(hwnd, &rcPart, FALSE);
    Pump();
    EXPECT_EQ(kBlue, host::DisplayPixel(105, 105));
    EXPECT_EQ(kRed, host::DisplayPixel(115, 105));
    DeleteObject(hbrBlue);
}

TEST_F(Painting, ChildrenAndSiblingsClipAsTheirStylesSay)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, hwndParent, 1);
    Pump();
    HBRUSH hbrBlue = CreateSolidBrush(kBlue);
    HDC hdc = GetDC(hwndParent);
    RECT rc = {0, 0, 100, 100};
    FillRect(hdc, &rc, hbrBlue);
    ReleaseDC(hwndParent, hdc);
    EXPECT_EQ(kBlue, host::DisplayPixel(5, 5));
    EXPECT_EQ(kRed, host::DisplayPixel(15, 15));     // WS_CLIPCHILDREN kept the child
    // A window on top covers the one below: its DC cannot reach there.
    HWND hwndOver = MakeWindow(WS_POPUP | WS_VISIBLE, 50, 50, 30, 30);
    Pump();
    hdc = GetDC(hwndParent);
    HBRUSH hbrGreen = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(hdc, &rc, hbrGreen);
    ReleaseDC(hwndParent, hdc);
    EXPECT_EQ(RGB(0, 255, 0), host::DisplayPixel(40, 40));
    EXPECT_EQ(kRed, host::DisplayPixel(60, 60));
    // Hiding the window on top repaints what it uncovered.
    Log().clear();
    ShowWindow(hwndOver, SW_HIDE);
    Pump();
    EXPECT_NE(std::string::npos, Names(Messages(hwndParent)).find("PAINT"));
    EXPECT_EQ(kRed, host::DisplayPixel(60, 60));      // erased with the class brush again
    DeleteObject(hbrBlue);
    DeleteObject(hbrGreen);
    (void)hwndChild;
}

TEST_F(Painting, WindowRegionClipsPaintingAndHitTesting)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 200, 200, 36, 36);
    EXPECT_NE(0, SetWindowRgn(hwnd, CreateEllipticRgn(0, 0, 36, 36), TRUE));
    Pump();
    EXPECT_EQ(kRed, host::DisplayPixel(218, 218));
    EXPECT_NE(kRed, host::DisplayPixel(200, 200));    // the corner is outside the ellipse
    POINT ptCentre = {218, 218}, ptCorner = {201, 201};
    EXPECT_EQ(hwnd, WindowFromPoint(ptCentre));
    EXPECT_NE(hwnd, WindowFromPoint(ptCorner));
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, GetWindowRgn(hwnd, hrgn));
    DeleteObject(hrgn);
    EXPECT_NE(0, SetWindowRgn(hwnd, nullptr, TRUE));   // frees the old region
    EXPECT_EQ(ERROR, GetWindowRgn(hwnd, CreateRectRgn(0, 0, 0, 0)));
    EXPECT_EQ(hwnd, WindowFromPoint(ptCorner));
}

// The messages of a window without the frame and background painting that a change of its frame
// sends at once (WM_NCPAINT, with the caption's WM_GETTEXT, and WM_ERASEBKGND).
std::vector<UINT> WithoutErasing(std::vector<UINT> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](UINT m) { return m == WM_NCPAINT || m == WM_GETTEXT || m == WM_ERASEBKGND; }),
            v.end());
    return v;
}

// A new shape is a frame change: WM_WINDOWPOSCHANGING, WM_NCCALCSIZE and WM_WINDOWPOSCHANGED come
// with the client area said to stay (0x0800, 0x1000), and SWP_NOREDRAW when no redraw is asked.
TEST_F(Painting, AWindowRegionComesThroughAFrameChange)
{
    HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 200);
    Pump();
    const UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | 0x1800;
    struct Case {
        HRGN hrgn;
        BOOL bRedraw;
        UINT uFlags;
    } cases[] = {
        {CreateRectRgn(0, 0, 150, 150), TRUE, kFlags},
        {CreateRectRgn(30, 30, 160, 160), FALSE, kFlags | SWP_NOREDRAW},
        {nullptr, TRUE, kFlags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bRedraw);
        Log().clear();
        std::vector<UINT> flags;
        Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
            if (h == hwnd && (msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED))
                flags.push_back(((WINDOWPOS*)lParam)->flags);
            return false;
        };
        EXPECT_NE(0, SetWindowRgn(hwnd, c.hrgn, c.bRedraw));
        Handler() = nullptr;
        std::vector<UINT> sent = WithoutErasing(Messages(hwnd, true));
        EXPECT_EQ("POSCHANGING NCCALCSIZE POSCHANGED",
                  Names(std::vector<UINT>(sent.begin(), sent.begin() + std::min<size_t>(3, sent.size()))));
        EXPECT_EQ((std::vector<UINT>{c.uFlags, c.uFlags}), flags);
        Pump();
    }
    DestroyWindow(hwnd);
}

TEST_F(Painting, ADestroyedWindowsDcIsGone)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(nullptr, hdc);
    EXPECT_EQ(hwnd, WindowFromDC(hdc));
    DestroyWindow(hwnd);
    EXPECT_EQ(CLR_INVALID, SetPixel(hdc, 1, 1, kBlue));
    EXPECT_EQ(nullptr, WindowFromDC(hdc));
}

TEST_F(Painting, DeleteDcOnAWindowsDcReleasesIt)
{
    // The common mistake: DeleteDC where ReleaseDC was meant. As on Windows the DC goes, and the
    // window manager lets go of it as ReleaseDC would; a ReleaseDC after it finds nothing.
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    for (bool bWindow : {false, true}) {
        SCOPED_TRACE(bWindow ? "GetWindowDC" : "GetDC");
        HDC hdc = bWindow ? GetWindowDC(hwnd) : GetDC(hwnd);
        ASSERT_NE(nullptr, hdc);
        EXPECT_EQ(hwnd, WindowFromDC(hdc));
        EXPECT_TRUE(DeleteDC(hdc));
        EXPECT_EQ(0, GetDeviceCaps(hdc, TECHNOLOGY));
        EXPECT_EQ(nullptr, WindowFromDC(hdc));
        EXPECT_EQ(0, ReleaseDC(hwnd, hdc));
    }
}

// A locked window and its descendants draw nothing, through DCs taken before the lock or during
// it, unless DCX_LOCKWINDOWUPDATE asked past it; the locked window's parent draws on. The held
// DCs draw again when the lock ends, and what the window painted meanwhile is painted again.
TEST_F(Painting, ALockedWindowDrawsNothingUntilTheLockEnds)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwndParent, 1);
    const COLORREF c1 = RGB(0x11, 0x11, 0), c2 = RGB(0x22, 0x22, 0);
    struct Case {
        HWND hwndLock, hwndDraw;
        bool bPastLock;
        bool bHeld;   // the drawing window is the locked one or inside it
    };
    const Case cases[] = {
        {hwndChild, hwndChild, false, true},   {hwndChild, hwndChild, true, true},
        {hwndChild, hwndParent, false, false}, {hwndParent, hwndChild, false, true},
        {hwndParent, hwndChild, true, true},   {hwndParent, hwndParent, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hwndLock == hwndChild ? "child" : "parent") << " locked, "
                                        << (c.hwndDraw == hwndChild ? "child" : "parent") << " draws"
                                        << (c.bPastLock ? " past the lock" : ""));
        Pump();
        bool bDrawn = !c.bHeld || c.bPastLock;
        HDC hdc = GetDCEx(c.hwndDraw, nullptr, c.bPastLock ? DCX_LOCKWINDOWUPDATE : 0);
        SetPixel(hdc, 10, 10, c1);
        ASSERT_TRUE(LockWindowUpdate(c.hwndLock));
        EXPECT_EQ(bDrawn ? c1 : CLR_INVALID, GetPixel(hdc, 10, 10));
        SetPixel(hdc, 10, 10, c2);
        EXPECT_EQ(bDrawn ? c2 : CLR_INVALID, GetPixel(hdc, 10, 10));
        HDC hdcDuring = GetDC(c.hwndDraw);
        EXPECT_EQ(c.bHeld ? CLR_INVALID : c2, GetPixel(hdcDuring, 10, 10));
        ReleaseDC(c.hwndDraw, hdcDuring);
        EXPECT_TRUE(LockWindowUpdate(nullptr));
        EXPECT_EQ(bDrawn ? c2 : c1, GetPixel(hdc, 10, 10));
        ReleaseDC(c.hwndDraw, hdc);
    }
    // One window at a time. A paint during the lock reaches nothing; the window paints again after.
    ASSERT_TRUE(LockWindowUpdate(hwndParent));
    EXPECT_FALSE(LockWindowUpdate(hwndChild));
    InvalidateRect(hwndChild, nullptr, TRUE);
    Pump();
    EXPECT_EQ(c1, host::DisplayPixel(10, 10));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
    Pump();
    EXPECT_EQ(kRed, host::DisplayPixel(10, 10));
    // A locked window that is destroyed holds the lock no longer.
    ASSERT_TRUE(LockWindowUpdate(hwndChild));
    DestroyWindow(hwndChild);
    EXPECT_TRUE(LockWindowUpdate(hwndParent));
    EXPECT_TRUE(LockWindowUpdate(nullptr));
}

// A window's DC clips to what of it shows now, whatever changed in the tree since its last DC.
// The tree: a popup with a child (the window drawn in, clipping its siblings and children), a
// sibling above it covering its top-right corner, a child of its own, and another popup away from
// it; each case changes one thing between two GetDC calls and asks whether a point of the window's
// client area is reached before and after.
TEST_F(Painting, AWindowsDcClipsToTheTreeAsItIsAfterEveryChange)
{
    struct Tree {
        HWND hwndParent, hwnd, hwndSibling, hwndChild, hwndOther;
    };
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    const UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
    struct Case {
        const char* pszWhat;
        POINT pt;               // in the window's client area
        bool bBefore, bAfter;   // the point reached by the DC
        std::function<void(const Tree&)> setup, change;
        // A DC held through the change draws nothing after it: its window draws into a layer
        // since, which a screen DC cannot become.
        bool bHeldDrawsNothing = false;
        // The held DC clipped to a rectangle holding the point before the change: the clip region
        // stays as made, the visible region follows the change.
        bool bHeldClipped = false;
    };
    const Case cases[] = {
        {"a sibling moved over it", {50, 10}, true, false, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwndSibling, nullptr, 60, 20, 0, 0, kKeep | SWP_NOSIZE); }},
        {"a sibling made larger over it", {95, 60}, true, false, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwndSibling, nullptr, 0, 0, 40, 80, kKeep | SWP_NOMOVE); }},
        {"a sibling hidden", {95, 10}, false, true, nullptr,
         [](const Tree& t) { ShowWindow(t.hwndSibling, SW_HIDE); }},
        {"a sibling hidden, the held DC clipped", {95, 10}, false, true, nullptr,
         [](const Tree& t) { ShowWindow(t.hwndSibling, SW_HIDE); }, false, true},
        {"a sibling moved over it, the held DC clipped", {50, 10}, true, false, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwndSibling, nullptr, 60, 20, 0, 0, kKeep | SWP_NOSIZE); }, false, true},
        {"a sibling shown", {95, 10}, true, false, [](const Tree& t) { ShowWindow(t.hwndSibling, SW_HIDE); },
         [](const Tree& t) { ShowWindow(t.hwndSibling, SW_SHOWNA); }},
        {"a sibling's visible style taken away", {95, 10}, false, true, nullptr,
         [](const Tree& t) { SetWindowLong(t.hwndSibling, GWL_STYLE, GetWindowLong(t.hwndSibling, GWL_STYLE) & ~WS_VISIBLE); }},
        {"a sibling's redraw turned off", {95, 10}, false, true, nullptr,
         [](const Tree& t) { SendMessage(t.hwndSibling, WM_SETREDRAW, FALSE, 0); }},
        {"a sibling put below it", {95, 10}, false, true, nullptr,
         [](const Tree& t) { SetWindowPos(t.hwndSibling, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"the window raised over its sibling", {95, 10}, false, true, nullptr,
         [](const Tree& t) { SetWindowPos(t.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"a sibling destroyed", {95, 10}, false, true, nullptr, [](const Tree& t) { DestroyWindow(t.hwndSibling); }},
        {"its child hidden", {15, 15}, false, true, nullptr, [](const Tree& t) { ShowWindow(t.hwndChild, SW_HIDE); }},
        {"its child given a window region", {25, 25}, false, true, nullptr,
         [](const Tree& t) { SetWindowRgn(t.hwndChild, CreateRectRgn(0, 0, 5, 5), FALSE); }},
        // The same rectangles, the child's shape alone changed.
        {"its child's window region given again", {25, 25}, true, false,
         [](const Tree& t) { SetWindowRgn(t.hwndChild, CreateRectRgn(0, 0, 5, 5), FALSE); },
         [](const Tree& t) {
             SetWindowRgn(t.hwndChild, nullptr, FALSE);
             SetWindowRgn(t.hwndChild, CreateRectRgn(0, 0, 20, 20), FALSE);
         }},
        {"the window given a window region", {80, 80}, true, false, nullptr,
         [](const Tree& t) { SetWindowRgn(t.hwnd, CreateRectRgn(0, 0, 50, 50), FALSE); }},
        {"the window made smaller", {70, 70}, true, false, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwnd, nullptr, 0, 0, 60, 60, kKeep | SWP_NOMOVE); }},
        {"the window moved", {10, 50}, true, true, nullptr,   // 10 from the left: where it was, a sibling
         [&](const Tree& t) { SetWindowPos(t.hwnd, nullptr, 200, 100, 0, 0, kKeep | SWP_NOSIZE); }},
        {"the parent moved", {80, 50}, true, true, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwndParent, nullptr, 50, 0, 0, 0, kKeep | SWP_NOSIZE); }},
        {"the window put into another parent", {95, 10}, false, true, nullptr,
         [](const Tree& t) { SetParent(t.hwnd, t.hwndOther); }},
        {"another popup moved over it", {50, 50}, true, false, nullptr,
         [&](const Tree& t) { SetWindowPos(t.hwndOther, nullptr, 60, 60, 0, 0, kKeep | SWP_NOSIZE); }},
        {"another popup moved away, the held DC clipped", {50, 50}, false, true,
         [&](const Tree& t) { SetWindowPos(t.hwndOther, nullptr, 60, 60, 0, 0, kKeep | SWP_NOSIZE); },
         [&](const Tree& t) { SetWindowPos(t.hwndOther, nullptr, 400, 400, 0, 0, kKeep | SWP_NOSIZE); }, false, true},
        {"the parent hidden", {50, 50}, true, false, nullptr, [](const Tree& t) { ShowWindow(t.hwndParent, SW_HIDE); }},
        {"the parent made layered", {50, 50}, true, true, nullptr,
         [](const Tree& t) {
             SetWindowLong(t.hwndParent, GWL_EXSTYLE, WS_EX_LAYERED);
             SetLayeredWindowAttributes(t.hwndParent, 0, 255, LWA_ALPHA);
         },
         true},
        {"the parent made layered under another popup", {50, 50}, false, true,
         [&](const Tree& t) { SetWindowPos(t.hwndOther, nullptr, 60, 60, 0, 0, kKeep | SWP_NOSIZE); },
         [](const Tree& t) {
             SetWindowLong(t.hwndParent, GWL_EXSTYLE, WS_EX_LAYERED);
             SetLayeredWindowAttributes(t.hwndParent, 0, 255, LWA_ALPHA);
         },
         true},
        {"the screen made smaller", {90, 90}, true, false, nullptr, [](const Tree&) { host::SetScreenSize(100, 100); }},
        {"the parent locked", {50, 50}, true, false, nullptr, [](const Tree& t) { LockWindowUpdate(t.hwndParent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Tree t;
        t.hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 300);
        t.hwnd = MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 20, 20, 100, 100, t.hwndParent, 1);
        t.hwndSibling = MakeWindow(WS_CHILD | WS_VISIBLE, 110, 20, 40, 40, t.hwndParent, 2);
        t.hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, t.hwnd, 3);
        t.hwndOther = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 400, 300, 300);
        SetWindowPos(t.hwndSibling, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(t.hwndOther, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (c.setup)
            c.setup(t);
        Pump();
        HDC hdc = GetDC(t.hwnd);
        EXPECT_EQ(c.bBefore, !!PtVisible(hdc, c.pt.x, c.pt.y));
        ReleaseDC(t.hwnd, hdc);
        // A DC held through the change follows it: it draws where the window is now, and only in
        // what of it can be seen now.
        HDC hdcHeld = GetDC(t.hwnd);
        if (c.bHeldClipped)
            IntersectClipRect(hdcHeld, 5, 5, 99, 99);
        c.change(t);
        bool bHeldDraws = c.bAfter && !c.bHeldDrawsNothing;
        EXPECT_EQ(bHeldDraws, !!PtVisible(hdcHeld, c.pt.x, c.pt.y));
        EXPECT_EQ(bHeldDraws ? kGreen : CLR_INVALID, SetPixel(hdcHeld, c.pt.x, c.pt.y, kGreen));
        hdc = GetDC(t.hwnd);
        EXPECT_EQ(c.bAfter, !!PtVisible(hdc, c.pt.x, c.pt.y));
        if (bHeldDraws)
            EXPECT_EQ(kGreen, GetPixel(hdc, c.pt.x, c.pt.y));
        // What a draw reaches: the pixel drawn is there to read only where the DC may draw.
        EXPECT_EQ(c.bAfter ? kBlue : CLR_INVALID, SetPixel(hdc, c.pt.x, c.pt.y, kBlue));
        ReleaseDC(t.hwnd, hdc);
        ReleaseDC(t.hwnd, hdcHeld);
        LockWindowUpdate(nullptr);
        host::SetScreenSize(cxScreen, cyScreen);
        DestroyWindow(t.hwndParent);
        DestroyWindow(t.hwndOther);
        Pump();
    }
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesWhatIsUncovered)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 300, 0, 40, 40);
    Pump();
    HDC hdc = GetDC(hwnd);
    SetPixel(hdc, 5, 5, kBlue);
    ReleaseDC(hwnd, hdc);
    ScrollWindowEx(hwnd, 10, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    EXPECT_EQ(kBlue, host::DisplayPixel(315, 5));
    RECT rc;
    EXPECT_TRUE(GetUpdateRect(hwnd, &rc, FALSE));
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(10, rc.right);
    EXPECT_EQ(40, rc.bottom);
}

// Scrolled with SW_SCROLLCHILDREN, the children in the scrolled rectangle go with the pixels
// without a message; the others stay.
TEST_F(Painting, ScrolledChildrenMoveQuietly)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    HWND hwndIn = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, hwnd);
    HWND hwndOut = MakeWindow(WS_CHILD | WS_VISIBLE, 70, 70, 20, 20, hwnd);
    Pump();
    Log().clear();
    RECT rcScroll = {0, 0, 50, 50};
    ScrollWindowEx(hwnd, 5, 6, &rcScroll, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    EXPECT_EQ("", Names(Messages(hwnd)));
    EXPECT_EQ("", Names(Messages(hwndIn)));
    RECT rc;
    GetWindowRect(hwndIn, &rc);
    EXPECT_EQ(315, rc.left);
    EXPECT_EQ(16, rc.top);
    POINT pt = {0, 0};
    ClientToScreen(hwndIn, &pt);
    EXPECT_EQ(315, pt.x);
    GetWindowRect(hwndOut, &rc);
    EXPECT_EQ(370, rc.left);
    DestroyWindow(hwnd);
}

TEST_F(Painting, ScrollReportsAPendingUpdateRegionWhereItWasAndWhereItWent)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    Pump();
    RECT rcBad = {40, 40, 50, 50};
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0), hrgnWant = CreateRectRgn(90, 0, 100, 100);
    HRGN hrgnPart = CreateRectRgn(30, 40, 50, 50), hrgnNow = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(hrgnWant, hrgnWant, hrgnPart, RGN_OR);
    InvalidateRect(hwnd, &rcBad, TRUE);
    RECT rcUpdate;
    EXPECT_EQ(COMPLEXREGION, ScrollWindowEx(hwnd, -10, 0, nullptr, nullptr, hrgn, &rcUpdate, SW_INVALIDATE));
    EXPECT_TRUE(EqualRgn(hrgnWant, hrgn));
    GetUpdateRgn(hwnd, hrgnNow, FALSE);
    EXPECT_TRUE(EqualRgn(hrgnWant, hrgnNow));
    // Scrolled by more than its size, the bad part lands outside the scrolled rectangle.
    ValidateRect(hwnd, nullptr);
    InvalidateRect(hwnd, &rcBad, TRUE);
    ScrollWindowEx(hwnd, -20, 0, &rcBad, nullptr, hrgn, &rcUpdate, SW_INVALIDATE);
    SetRectRgn(hrgnWant, 20, 40, 30, 50);
    SetRectRgn(hrgnPart, 40, 40, 50, 50);
    CombineRgn(hrgnWant, hrgnWant, hrgnPart, RGN_OR);
    EXPECT_TRUE(EqualRgn(hrgnWant, hrgn));
    RECT rcWant = {20, 40, 50, 50};
    EXPECT_TRUE(EqualRect(&rcWant, &rcUpdate));
    for (HRGN h : {hrgn, hrgnWant, hrgnPart, hrgnNow})
        DeleteObject(h);
}

// The painting messages of one window, in order, taken from the log: P (WM_PAINT), N (WM_NCPAINT
// with a region; N1 for the whole window), E (WM_ERASEBKGND).
std::string PaintTrail(HWND hwnd)
{
    std::string s;
    std::vector<LoggedMsg> others;
    for (const LoggedMsg& m : Log()) {
        if (m.hwnd != hwnd)
            others.push_back(m);
        else if (m.msg == WM_PAINT)
            s += "P ";
        else if (m.msg == WM_NCPAINT)
            s += m.wParam == 1 ? "N1 " : "N ";
        else if (m.msg == WM_ERASEBKGND)
            s += "E ";
    }
    if (!s.empty())
        s.pop_back();
    Log() = others;
    return s;
}

TEST_F(Painting, TheFrameIsPaintedWhenItWasInvalidatedAndNotWithEveryPaint)
{
    struct Case {
        const char* what;
        bool bRect;
        RECT rc;          // client coordinates; a rectangle outside the client area lies on the frame
        UINT uFlags;
        const char* now;  // sent before RedrawWindow returns
        const char* later;
    } kCases[] = {
        {"client area only", true, {10, 10, 20, 20}, RDW_INVALIDATE | RDW_ERASE, "", "P E"},
        {"whole window", false, {}, RDW_INVALIDATE | RDW_FRAME, "", "P N1"},
        {"frame only", true, {-1, -1, 0, 0}, RDW_INVALIDATE | RDW_FRAME, "", "P N"},
        {"client area with the frame flag", true, {10, 10, 20, 20}, RDW_INVALIDATE | RDW_FRAME, "", "P N"},
        {"erased at once", false, {}, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ERASENOW, "N1 E", "P"},
        {"frame only erased at once", true, {-1, -1, 0, 0}, RDW_INVALIDATE | RDW_FRAME | RDW_ERASENOW, "N", ""},
        {"painted at once", false, {}, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW, "P N1", ""},
    };
    HWND hwnd = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Log().clear();
        RedrawWindow(hwnd, c.bRect ? &c.rc : nullptr, nullptr, c.uFlags);
        EXPECT_EQ(c.now, PaintTrail(hwnd));
        Pump();
        EXPECT_EQ(c.later, PaintTrail(hwnd));
    }
    // A new style may change the frame: it is painted with the next update, which it does not make.
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
    Pump();
    EXPECT_EQ("", PaintTrail(hwnd));
    RECT rc = {10, 10, 20, 20};
    InvalidateRect(hwnd, &rc, FALSE);
    Pump();
    EXPECT_EQ("P N", PaintTrail(hwnd));
}

TEST_F(Painting, AnInvalidFrameAloneIsReportedAndValidatedLikeTheClientArea)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    HRGN hrgn = CreateRectRgn(-1, -1, 0, 0);
    RedrawWindow(hwnd, nullptr, hrgn, RDW_INVALIDATE | RDW_FRAME);
    // The update region is the client area's; the frame still counts as something to paint.
    EXPECT_EQ(NULLREGION, GetUpdateRgn(hwnd, hrgn, FALSE));
    RECT rc;
    EXPECT_TRUE(GetUpdateRect(hwnd, &rc, FALSE));
    Log().clear();
    EXPECT_FALSE(GetUpdateRect(hwnd, &rc, TRUE));   // paints the frame, which is valid then
    EXPECT_EQ("N", PaintTrail(hwnd));
    Pump();
    EXPECT_EQ("", PaintTrail(hwnd));
    // RDW_NOFRAME drops what the frame was owed.
    SetRectRgn(hrgn, -1, -1, 0, 0);
    RedrawWindow(hwnd, nullptr, hrgn, RDW_INVALIDATE | RDW_FRAME);
    SetRectRgn(hrgn, 50, 50, 51, 51);
    RedrawWindow(hwnd, nullptr, hrgn, RDW_VALIDATE | RDW_NOFRAME);
    Pump();
    EXPECT_EQ("", PaintTrail(hwnd));
    DeleteObject(hrgn);
}

TEST_F(Painting, ChildrenReachedThroughTheParentGetTheirFrameAndWaitForIt)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 200, 200);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_BORDER | WS_VISIBLE, 10, 10, 100, 100, hwndParent);
    Pump();
    RECT rc = {0, 0, 50, 50};
    Log().clear();
    // Without RDW_ERASE and RDW_FRAME the child is still given both.
    RedrawWindow(hwndParent, &rc, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    MSG msg;
    // The parent, which does not clip its children, paints first.
    EXPECT_FALSE(PeekMessage(&msg, hwndChild, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    Pump();
    EXPECT_EQ("P", PaintTrail(hwndParent));
    EXPECT_EQ("P N E", PaintTrail(hwndChild));
    // RDW_ERASENOW reaches the children when asked for all of them.
    RedrawWindow(hwndParent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    RedrawWindow(hwndParent, nullptr, nullptr, RDW_ERASENOW | RDW_ALLCHILDREN);
    EXPECT_EQ("N E", PaintTrail(hwndParent));
    EXPECT_EQ("N E", PaintTrail(hwndChild));
    Pump();
    // Under a child it clips, the parent has nothing to be seen to erase; it still paints.
    SetWindowLongA(hwndParent, GWL_STYLE, GetWindowLongA(hwndParent, GWL_STYLE) | WS_CLIPCHILDREN);
    Log().clear();
    RECT rcUnder = {20, 20, 30, 30};
    RedrawWindow(hwndParent, &rcUnder, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_FALSE(PeekMessage(&msg, hwndChild, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    Pump();
    EXPECT_EQ("P N", PaintTrail(hwndParent));
    EXPECT_EQ("P N E", PaintTrail(hwndChild));
}

// A new region made of the rectangles given.
HRGN UnionOf(const std::vector<RECT>& rects)
{
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rc : rects) {
        HRGN r = CreateRectRgnIndirect(&rc);
        CombineRgn(h, h, r, RGN_OR);
        DeleteObject(r);
    }
    return h;
}

// The update region of a window as a region of its client coordinates, compared with the
// rectangles expected (none: no update region).
bool UpdateIs(HWND hwnd, const std::vector<RECT>& rects)
{
    HRGN hrgnGot = CreateRectRgn(0, 0, 0, 0), hrgnWant = UnionOf(rects);
    GetUpdateRgn(hwnd, hrgnGot, FALSE);
    bool bSame = EqualRgn(hrgnGot, hrgnWant) != FALSE;
    DeleteObject(hrgnGot);
    DeleteObject(hrgnWant);
    return bSame;
}

TEST_F(Painting, SizingOrShowingATopLevelWindowErasesItAtOnceWithTheChildrenItClips)
{
    // A window never painted yet, as after its creation: its frame and background are owed, and
    // its borderless child's too.
    struct Case {
        const char* what;
        DWORD dwClip;
        UINT uFlags;
        int cx;
        const char* parent;
        const char* child;
    } cases[] = {
        {"sized, clipping", WS_CLIPCHILDREN, SWP_SHOWWINDOW, 100, "N1 E", "N1 E"},
        {"sized, not clipping", 0, SWP_SHOWWINDOW, 100, "N1 E", ""},
        {"grown", WS_CLIPCHILDREN, 0, 300, "N1 E", "N1 E"},
        {"new frame", WS_CLIPCHILDREN, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE, 0, "N1 E", "N1 E"},
        {"shown by the hidden window's move", WS_CLIPCHILDREN, SWP_SHOWWINDOW | SWP_NOSIZE, 0, "N1 E", "N1 E"},
        {"only moved", WS_CLIPCHILDREN, SWP_NOSIZE, 0, "", ""},
        {"erase deferred", WS_CLIPCHILDREN, SWP_DEFERERASE, 100, "", ""},
        {"not redrawn", WS_CLIPCHILDREN, SWP_NOREDRAW, 100, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pump();
        bool bHidden = c.uFlags == (SWP_SHOWWINDOW | SWP_NOSIZE);
        HWND hwndParent = MakeWindow(WS_POPUP | (bHidden ? 0 : WS_VISIBLE) | c.dwClip, 100, 100, 200, 200);
        HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndParent);
        Log().clear();
        SetWindowPos(hwndParent, nullptr, 0, 0, c.cx, c.cx, c.uFlags | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(c.parent, PaintTrail(hwndParent));
        EXPECT_EQ(c.child, PaintTrail(hwndChild));
        DestroyWindow(hwndParent);
    }
}

TEST_F(Painting, ASizedWindowIsRepaintedWholeOnlyWhereItsClassAsks)
{
    // A borderless window (10,10)-(110,90) over another that fills the same place; after the
    // size, what each owes, in its client coordinates.
    struct Case {
        const char* what;
        UINT uClass;
        int x, cx, cy;
        std::vector<RECT> sized;
        std::vector<RECT> below;
        bool bBelow;   // the window below looked at
    } cases[] = {
        {"wider", 0, 10, 150, 80, {{100, 0, 150, 80}}, {}, true},
        {"wider and taller", 0, 10, 150, 120, {{100, 0, 150, 80}, {0, 80, 150, 120}}, {}, true},
        {"smaller", 0, 10, 60, 50, {}, {{60, 0, 100, 50}, {0, 50, 100, 80}}, true},
        {"wider, CS_HREDRAW", CS_HREDRAW, 10, 150, 80, {{0, 0, 150, 80}}, {}, true},
        {"taller, CS_HREDRAW", CS_HREDRAW, 10, 100, 120, {{0, 80, 100, 120}}, {}, true},
        {"shorter, CS_VREDRAW", CS_VREDRAW, 10, 100, 50, {{0, 0, 100, 50}}, {{0, 50, 100, 80}}, true},
        {"narrower, CS_VREDRAW", CS_VREDRAW, 10, 60, 80, {}, {{60, 0, 100, 80}}, true},
        {"moved as well", 0, 20, 150, 80, {{0, 0, 150, 80}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterLogClass(c.uClass, hbrRed);
        HWND hwndBelow = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
        HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
        Pump();
        ASSERT_TRUE(UpdateIs(hwnd, {}));
        ASSERT_TRUE(UpdateIs(hwndBelow, {}));
        SetWindowPos(hwnd, nullptr, c.x, 10, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(UpdateIs(hwnd, c.sized));
        if (c.bBelow)
            EXPECT_TRUE(UpdateIs(hwndBelow, c.below));
        DestroyWindow(hwnd);
        DestroyWindow(hwndBelow);
        Pump();
    }
}

// A scroll bar added or taken away (a frame change, the window's size kept) repaints the frame and
// the strip the client area gained, nothing of what it kept; the class's CS_HREDRAW or CS_VREDRAW
// repaints all of it when the client area's width or height changed. As a Windows program shows it
// under Wine.
TEST_F(Painting, AScrollBarAddedOrTakenAwayRepaintsOnlyWhatTheClientAreaGained)
{
    enum Owed { kNothing, kStrip, kWhole };
    struct Case {
        const char* what;
        UINT uClass;
        DWORD dwBar;
        bool bAdd;
        bool bByStyle;   // through the style and SWP_FRAMECHANGED, else ShowScrollBar
        Owed owed;
    } cases[] = {
        {"vertical added", 0, WS_VSCROLL, true, true, kNothing},
        {"horizontal added", 0, WS_HSCROLL, true, true, kNothing},
        {"vertical taken away", 0, WS_VSCROLL, false, true, kStrip},
        {"horizontal taken away", 0, WS_HSCROLL, false, true, kStrip},
        {"vertical shown", 0, WS_VSCROLL, true, false, kNothing},
        {"vertical hidden", 0, WS_VSCROLL, false, false, kStrip},
        {"vertical added, CS_HREDRAW", CS_HREDRAW, WS_VSCROLL, true, true, kWhole},
        {"vertical taken away, CS_HREDRAW", CS_HREDRAW, WS_VSCROLL, false, true, kWhole},
        {"horizontal added, CS_HREDRAW", CS_HREDRAW, WS_HSCROLL, true, true, kNothing},
        {"horizontal taken away, CS_HREDRAW", CS_HREDRAW, WS_HSCROLL, false, true, kStrip},
        {"horizontal added, CS_VREDRAW", CS_VREDRAW, WS_HSCROLL, true, true, kWhole},
        {"vertical added, CS_VREDRAW", CS_VREDRAW, WS_VSCROLL, true, true, kNothing},
        {"vertical hidden, CS_VREDRAW", CS_VREDRAW, WS_VSCROLL, false, false, kStrip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterLogClass(c.uClass, hbrRed);
        HWND hwnd = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE | (c.bAdd ? 0 : c.dwBar), 50, 50, 200, 150);
        Pump();
        ASSERT_TRUE(UpdateIs(hwnd, {}));
        RECT rcBefore, rcAfter;
        GetClientRect(hwnd, &rcBefore);
        if (c.bByStyle) {
            LONG style = GetWindowLong(hwnd, GWL_STYLE);
            SetWindowLong(hwnd, GWL_STYLE, c.bAdd ? style | LONG(c.dwBar) : style & ~LONG(c.dwBar));
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        } else {
            ShowScrollBar(hwnd, c.dwBar == WS_VSCROLL ? SB_VERT : SB_HORZ, c.bAdd);
        }
        GetClientRect(hwnd, &rcAfter);
        ASSERT_FALSE(EqualRect(&rcBefore, &rcAfter)) << "the bar took or gave room";
        std::vector<RECT> owed;
        if (c.owed == kWhole)
            owed = {rcAfter};
        else if (c.owed == kStrip)
            owed = {c.dwBar == WS_VSCROLL ? RECT{rcBefore.right, 0, rcAfter.right, rcAfter.bottom}
                                          : RECT{0, rcBefore.bottom, rcAfter.right, rcAfter.bottom}};
        EXPECT_TRUE(UpdateIs(hwnd, owed));
        DestroyWindow(hwnd);
        Pump();
    }
}

// A child style window placed on the desktop (the library's drop-down lists) has no
// WS_CLIPSIBLINGS, as Windows makes it, yet top-level windows clip one another whatever their
// styles: drawn through its DC it stays under a popup above it, and a popup below it stays under
// it.
TEST_F(Painting, AChildStyleWindowOnTheDesktopClipsAndIsClippedAsEveryTopLevelWindow)
{
    HWND hwndBelow = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 60, 60);
    HWND hwndList = MakeWindow(WS_CHILD | WS_VISIBLE, 130, 130, 60, 60, GetDesktopWindow());
    HWND hwndAbove = MakeWindow(WS_POPUP | WS_VISIBLE, 160, 160, 60, 60);
    ASSERT_NE(nullptr, hwndList);
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE), DWORD(GetWindowLong(hwndList, GWL_STYLE)));
    Pump();
    HBRUSH hbrBlue = CreateSolidBrush(kBlue), hbrGreen = CreateSolidBrush(kGreen);
    const RECT rcAll = {0, 0, 60, 60};
    HDC hdc = GetDC(hwndList);
    FillRect(hdc, &rcAll, hbrBlue);
    ReleaseDC(hwndList, hdc);
    hdc = GetDC(hwndBelow);
    FillRect(hdc, &rcAll, hbrGreen);
    ReleaseDC(hwndBelow, hdc);
    EXPECT_EQ(kGreen, host::DisplayPixel(110, 110));   // the popup below alone
    EXPECT_EQ(kBlue, host::DisplayPixel(140, 140));    // the list over the popup below
    EXPECT_EQ(kBlue, host::DisplayPixel(165, 135));    // the list alone
    EXPECT_EQ(kRed, host::DisplayPixel(170, 170));     // the popup above over the list
    DeleteObject(hbrBlue);
    DeleteObject(hbrGreen);
    DestroyWindow(hwndList);
    DestroyWindow(hwndBelow);
    DestroyWindow(hwndAbove);
}

TEST_F(Painting, ValidatingAParentValidatesTheChildrenItDoesNotClip)
{
    for (DWORD dwClip : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
        SCOPED_TRACE(dwClip);
        HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE | dwClip, 0, 0, 100, 100);
        HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 10, 10, hwndParent);
        Pump();
        RECT rcChild = {10, 10, 20, 20};
        InvalidateRect(hwndChild, nullptr, TRUE);
        ValidateRect(hwndParent, &rcChild);
        EXPECT_EQ(dwClip != 0, GetUpdateRect(hwndChild, nullptr, FALSE) != FALSE);
        Pump();
        InvalidateRect(hwndChild, nullptr, TRUE);
        HRGN hrgn = CreateRectRgnIndirect(&rcChild);
        ValidateRgn(hwndParent, hrgn);
        DeleteObject(hrgn);
        EXPECT_EQ(dwClip != 0, GetUpdateRect(hwndChild, nullptr, FALSE) != FALSE);
        DestroyWindow(hwndParent);
    }
}

TEST_F(Painting, AChildsPaintingValidatesWhatItCoversInAParentThatDoesNotClipIt)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 60, hwndParent);
    Pump();
    RECT rc = {0, 0, 50, 50};
    RedrawWindow(hwndParent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    RedrawWindow(hwndChild, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_TRUE(UpdateIs(hwndParent, {{0, 0, 50, 10}, {0, 10, 10, 50}}));
    Pump();
    // Wholly under the child: nothing is left, and no WM_PAINT comes.
    RECT rcUnder = {20, 20, 30, 30};
    RedrawWindow(hwndParent, &rcUnder, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    RedrawWindow(hwndChild, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_TRUE(UpdateIs(hwndParent, {}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // Validating the child is not painting it: the parent keeps its part.
    RedrawWindow(hwndParent, &rcUnder, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    RedrawWindow(hwndChild, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE);
    EXPECT_TRUE(UpdateIs(hwndParent, {rcUnder}));
    Pump();
    // A parent that clips its children keeps its own update region.
    SetWindowLongA(hwndParent, GWL_STYLE, GetWindowLongA(hwndParent, GWL_STYLE) | WS_CLIPCHILDREN);
    RedrawWindow(hwndParent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    RedrawWindow(hwndChild, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_TRUE(UpdateIs(hwndParent, {rc}));
}

TEST_F(Painting, AChildsUpdateRegionKeepsOnlyWhatItsParentShows)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND hwndChild = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, hwndParent);
    Pump();
    RECT rc = {0, 0, 40, 40};
    RedrawWindow(hwndChild, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE);
    MoveWindow(hwndChild, -10, 10, 100, 100, FALSE);
    EXPECT_TRUE(UpdateIs(hwndChild, {{10, 0, 40, 40}}));
    MoveWindow(hwndChild, -10, -10, 100, 100, FALSE);
    EXPECT_TRUE(UpdateIs(hwndChild, {{10, 10, 40, 40}}));
    // A top-level window partly off the screen keeps its children's regions whole.
    MoveWindow(hwndParent, -20, -20, 200, 200, FALSE);
    EXPECT_TRUE(UpdateIs(hwndChild, {{10, 10, 40, 40}}));
    // An invalidation is cropped as well.
    RECT rcMore = {0, 0, 50, 50};
    RedrawWindow(hwndChild, &rcMore, nullptr, RDW_INVALIDATE | RDW_ERASE);
    EXPECT_TRUE(UpdateIs(hwndChild, {{10, 10, 50, 50}}));
    // A grandchild's rectangle is cut by every window above it: at (0, 0) of the child, 30 by 30,
    // it lies at (-10, -10) of the top window's client area and shows from its own (10, 10) on.
    HWND hwndGrand = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, hwndChild);
    RedrawWindow(hwndGrand, nullptr, nullptr, RDW_VALIDATE);
    RECT rcGrand = {-5, -5, 40, 25};
    RedrawWindow(hwndGrand, &rcGrand, nullptr, RDW_INVALIDATE);
    EXPECT_TRUE(UpdateIs(hwndGrand, {{10, 10, 30, 25}}));
    // Moved where nothing of them can be seen, neither is invalidated; back in sight, wholly.
    Pump();
    SetWindowPos(hwndChild, nullptr, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(UpdateIs(hwndChild, {}));
    Pump();   // the place the child left
    SetWindowPos(hwndParent, nullptr, -10000, -10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(UpdateIs(hwndParent, {}));
    SetWindowPos(hwndParent, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(UpdateIs(hwndParent, {{0, 0, 200, 200}}));
}

TEST_F(Painting, ScrollDcReportsOnlyWhatTheDcCanShow)
{
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 300, 300, 200, 200);
    // The sibling made first stays above, over the top right quarter.
    MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 0, 100, 50, hwndParent);
    HWND hwnd = MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100, hwndParent);
    Pump();
    HDC hdc = GetDC(hwnd);
    RECT rc = {0, 0, 100, 100};
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    HRGN hrgnClip = CreateRectRgn(10, 10, 90, 90);
    const std::vector<RECT> kWant = {{40, 0, 50, 45}, {90, 50, 100, 95}, {0, 95, 100, 100}};
    // The DC's clipping region narrows it further.
    const std::vector<RECT> kWantClipped = {{40, 10, 50, 45}, {80, 50, 90, 85}, {10, 85, 90, 90}};
    for (const std::vector<RECT>* pWant : {&kWant, &kWantClipped}) {
        if (pWant == &kWantClipped)
            SelectClipRgn(hdc, hrgnClip);
        ASSERT_TRUE(ScrollDC(hdc, -10, -5, &rc, &rc, hrgn, nullptr));
        HRGN hrgnWant = UnionOf(*pWant);
        EXPECT_TRUE(EqualRgn(hrgnWant, hrgn));
        DeleteObject(hrgnWant);
    }
    ReleaseDC(hwnd, hdc);
    DeleteObject(hrgn);
    DeleteObject(hrgnClip);
}

TEST_F(Painting, ScrollingAParentThatClipsItsChildLeavesTheChildsPlaceAloneUnlessItMovesToo)
{
    const std::vector<RECT> kStrips = {{90, 0, 100, 90}, {0, 90, 100, 100}};
    const std::vector<RECT> kRing = {{90, 0, 100, 20}, {20, 20, 100, 30}, {20, 30, 30, 90}, {0, 90, 30, 100}};
    struct Case {
        DWORD dwClip;
        UINT uScroll;
        const std::vector<RECT>& want;
    } cases[] = {
        {0, 0, kStrips},
        {0, SW_SCROLLCHILDREN, kStrips},
        {WS_CLIPCHILDREN, SW_SCROLLCHILDREN, kStrips},
        {WS_CLIPCHILDREN, 0, kRing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dwClip << " " << c.uScroll);
        HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE | c.dwClip, 300, 300, 100, 100);
        MakeWindow(WS_CHILD | WS_VISIBLE, 30, 30, 100, 100, hwnd);
        Pump();
        HRGN hrgn = CreateRectRgn(0, 0, 0, 0), hrgnWant = UnionOf(c.want);
        ScrollWindowEx(hwnd, -10, -10, nullptr, nullptr, hrgn, nullptr, SW_INVALIDATE | c.uScroll);
        EXPECT_TRUE(EqualRgn(hrgnWant, hrgn));
        DeleteObject(hrgn);
        DeleteObject(hrgnWant);
        DestroyWindow(hwnd);
    }
}

TEST_F(Painting, APeekInsideWmPaintBeforeBeginPaintIsNotGivenThatPaintAgain)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    int nDepth = 0, nDeepest = 0;
    bool bAgain = false;
    Handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* pResult) {
        if (msg != WM_PAINT)
            return false;
        nDeepest = std::max(nDeepest, ++nDepth);
        MSG m;
        if (nDepth < 8 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        // Invalid again after BeginPaint: that is a new paint.
        if (nDepth == 1 && !bAgain) {
            InvalidateRect(h, nullptr, FALSE);
            bAgain = PeekMessage(&m, h, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
        }
        nDepth--;
        *pResult = 0;
        return true;
    };
    Pump();
    EXPECT_EQ(1, nDeepest);
    EXPECT_TRUE(bAgain);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
}

// What a window of the class "ParentDc" saw in its last WM_PAINT.
RECT g_rcParentDcClip, g_rcParentDcPaint;

LRESULT CALLBACK ParentDcProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    GetClipBox(ps.hdc, &g_rcParentDcClip);
    g_rcParentDcPaint = ps.rcPaint;
    EndPaint(hwnd, &ps);
    return 0;
}

void RegisterParentDcClass()
{
    WNDCLASS wc = {};
    wc.style = CS_PARENTDC;
    wc.lpfnWndProc = ParentDcProc;
    wc.lpszClassName = "ParentDc";
    RegisterClass(&wc);
}

TEST_F(Painting, AParentDcChildInvalidWhollyPaintsWithItsParentsClipping)
{
    RegisterParentDcClass();
    HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 150, 150);
    HWND hwndChild = CreateWindowEx(0, "ParentDc", "", WS_CHILD | WS_VISIBLE, 20, 20, 40, 40, hwndParent, nullptr,
                                    nullptr, nullptr);
    Pump();
    struct Case {
        bool bParent;     // the parent is invalidated, else the child
        RECT rcInvalid;   // the client coordinates of the window invalidated
        RECT rcClip, rcPaint;
    } cases[] = {
        {false, {-5, -5, 65, 65}, {-20, -20, 130, 130}, {0, 0, 40, 40}},
        {false, {0, 0, 40, 40}, {-20, -20, 130, 130}, {0, 0, 40, 40}},
        {false, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},   // a part: clipped to it
        {true, {0, 0, 150, 150}, {-20, -20, 130, 130}, {0, 0, 40, 40}},
        // A part reaching past the child: as far as it reached.
        {true, {0, 0, 50, 50}, {-20, -20, 30, 30}, {0, 0, 30, 30}},
        {true, {40, 40, 50, 50}, {20, 20, 30, 30}, {20, 20, 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bParent << " " << c.rcInvalid.right);
        InvalidateRect(c.bParent ? hwndParent : hwndChild, &c.rcInvalid, TRUE);
        Pump();
        EXPECT_TRUE(EqualRect(&c.rcClip, &g_rcParentDcClip));
        EXPECT_TRUE(EqualRect(&c.rcPaint, &g_rcParentDcPaint));
    }
    DestroyWindow(hwndParent);
    UnregisterClass("ParentDc", nullptr);
}

// The style is ignored where a parent clips its children or the child clips its siblings or
// children: the child then paints within itself (a control overlapped by a sibling stays clipped).
TEST_F(Painting, AParentDcChildThatOrWhoseParentClipsPaintsWithinItself)
{
    RegisterParentDcClass();
    struct Case {
        DWORD dwParent, dwChild;
    } cases[] = {
        {WS_CLIPCHILDREN, 0},
        {0, WS_CLIPSIBLINGS},
        {0, WS_CLIPCHILDREN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dwParent << " " << c.dwChild);
        HWND hwndParent = MakeWindow(WS_POPUP | WS_VISIBLE | c.dwParent, 0, 0, 150, 150);
        HWND hwndChild = CreateWindowEx(0, "ParentDc", "", WS_CHILD | WS_VISIBLE | c.dwChild, 20, 20, 40, 40,
                                        hwndParent, nullptr, nullptr, nullptr);
        Pump();
        InvalidateRect(hwndChild, nullptr, TRUE);
        Pump();
        RECT rcOwn = {0, 0, 40, 40};
        EXPECT_TRUE(EqualRect(&rcOwn, &g_rcParentDcClip));
        DestroyWindow(hwndParent);
    }
    UnregisterClass("ParentDc", nullptr);
}

TEST_F(Painting, AWindowsBarComesAndGoesThroughAFrameChangeWithoutStyleMessages)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    for (int nMax : {10, 0}) {   // shown by a range, taken away by an empty one
        SCOPED_TRACE(nMax);
        Log().clear();
        SetScrollRange(hwnd, SB_HORZ, 0, nMax, FALSE);
        EXPECT_EQ(nMax != 0, (GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL) != 0);
        std::vector<UINT> sent = WithoutErasing(Messages(hwnd, true));
        EXPECT_EQ("POSCHANGING NCCALCSIZE POSCHANGED", Names(std::vector<UINT>(sent.begin(), sent.begin() + std::min<size_t>(3, sent.size()))));
        for (const LoggedMsg& m : Log())
            if (m.msg == WM_NCCALCSIZE)
                EXPECT_EQ(TRUE, (BOOL)m.wParam) << "a moved frame is asked with the old and new rectangles";
    }
}

TEST_F(Painting, TheScreenReachesTheWindowsAndTheDesktopWindowDoesNot)
{
    HWND hwnd = MakeWindow(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    RECT rc;
    GetWindowRect(hwnd, &rc);
    const UINT kAll = RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ERASENOW;
    Log().clear();
    RedrawWindow(GetDesktopWindow(), &rc, nullptr, kAll);
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    EXPECT_EQ("", PaintTrail(hwnd));
    RedrawWindow(nullptr, &rc, nullptr, kAll);
    EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));
    EXPECT_EQ("N1 E", PaintTrail(hwnd));
    Pump();
}

TEST_F(Painting, WindowFunctionsRefuseNoWindow)
{
    SetLastError(0);
    EXPECT_FALSE(InvalidateRgn(nullptr, nullptr, FALSE));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(ValidateRgn(nullptr, nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(UpdateWindow(nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

} // namespace

namespace {

typedef BOOL(WINAPI* UpdateLayeredWindowFn)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

TEST_F(Painting, LayeredWindowsAreComposedOverTheScreen)
{
    HWND hwndBelow = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 400, 100, 100);   // red
    Pump();
    // Constant alpha: half of the window's own painting over what is below.
    HWND hwndHalf = CreateWindowEx(WS_EX_LAYERED, "Log", "", WS_POPUP, 400, 400, 20, 20, nullptr, nullptr, nullptr,
                                   nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(hwndHalf, 0, 128, LWA_ALPHA));
    HBRUSH hbrBlue = CreateSolidBrush(kBlue);
    Handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* pr) {
        if (h != hwndHalf || msg != WM_ERASEBKGND)
            return false;
        RECT rc = {0, 0, 20, 20};
        FillRect((HDC)wParam, &rc, hbrBlue);
        *pr = 1;
        return true;
    };
    ShowWindow(hwndHalf, SW_SHOWNA);
    Pump();
    COLORREF cr = host::DisplayPixel(405, 405);
    EXPECT_NEAR(127, GetRValue(cr), 2);
    EXPECT_NEAR(128, GetBValue(cr), 2);
    EXPECT_EQ(kRed, host::DisplayPixel(425, 405));     // outside the layered window
    // The layered window does not clip the window below: it still paints there.
    HDC hdc = GetDC(hwndBelow);
    EXPECT_TRUE(PtVisible(hdc, 5, 5));
    ReleaseDC(hwndBelow, hdc);

    // Per-pixel alpha through the entry point looked up by name.
    FARPROC pfn = GetProcAddress(GetModuleHandle("USER32.DLL"), "UpdateLayeredWindow");
    ASSERT_NE(nullptr, pfn);
    UpdateLayeredWindowFn pfnUpdate = (UpdateLayeredWindowFn)(void (*)())pfn;
    HWND hwndPix = CreateWindowEx(WS_EX_LAYERED, "Log", "", WS_POPUP | WS_VISIBLE, 450, 450, 2, 1, nullptr, nullptr,
                                  nullptr, nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 2;
    bmi.bmiHeader.biHeight = -1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pv = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pv, nullptr, 0);
    DWORD* px = (DWORD*)pv;
    px[0] = 0xFF00FF00;   // opaque green
    px[1] = 0x00000000;   // fully transparent
    HDC hdcMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdcMem, hbm);
    POINT ptSrc = {0, 0};
    SIZE size = {2, 1};
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(pfnUpdate(hwndPix, nullptr, nullptr, &size, hdcMem, &ptSrc, 0, &bf, ULW_ALPHA));
    EXPECT_EQ(RGB(0, 255, 0), host::DisplayPixel(450, 450));
    EXPECT_EQ(kRed, host::DisplayPixel(451, 450));
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
    DeleteObject(hbm);
    DeleteObject(hbrBlue);
}

// A layered window larger than the screen (a dialog template may declare thousands of units)
// paints into a bitmap of at most the screen's size, from its top-left corner: only that part
// can be on the screen. It was a bitmap of the whole window.
TEST_F(Painting, LayeredWindowsLargerThanTheScreenPaintAScreenAtMost)
{
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = CreateWindowEx(WS_EX_LAYERED, "Log", "", WS_POPUP, 0, 0, 3 * cxScreen, 4 * cyScreen, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA));
    ShowWindow(hwnd, SW_SHOWNA);
    Pump();
    HDC hdc = GetDC(hwnd);
    BITMAP bm = {};
    ASSERT_EQ(int(sizeof(bm)), GetObject(GetCurrentObject(hdc, OBJ_BITMAP), sizeof(bm), &bm));
    EXPECT_EQ(cxScreen, bm.bmWidth);
    EXPECT_EQ(cyScreen, bm.bmHeight);
    ReleaseDC(hwnd, hdc);
    // The class brush, composed over the whole screen.
    EXPECT_EQ(kRed, host::DisplayPixel(0, 0));
    EXPECT_EQ(kRed, host::DisplayPixel(cxScreen - 1, cyScreen - 1));
}

// A size with no width or a negative height is refused, and the window keeps its own.
TEST_F(Painting, UpdateLayeredWindowRefusesAnEmptySize)
{
    HWND hwnd = CreateWindowEx(WS_EX_LAYERED, "Log", "", WS_POPUP, 10, 10, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    for (SIZE size : {SIZE{0, 10}, SIZE{1, -1}}) {
        SetLastError(0);
        EXPECT_FALSE(UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, nullptr, nullptr, 0, nullptr, ULW_OPAQUE));
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
        RECT rc;
        GetWindowRect(hwnd, &rc);
        EXPECT_EQ(40, rc.right - rc.left);
        EXPECT_EQ(30, rc.bottom - rc.top);
    }
}

} // namespace
