// Frames, fills and triangles on a memory surface, placement on an emulated 1024 x 768 screen,
// and the image list drawn with a recording image.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <limits.h>
#include <string.h>
#include <string>
#include <vector>
#include "ccimgarr.h"
#include "ccmemdc.h"
#include "ccutils.h"
#include "picture.h"

// Stands in for the image library's image: only the drawing contract the list relies on.
class CCImage
{
public:
    virtual ~CCImage() {}
    virtual BOOL Draw(HDC hDC, short x, short y, short cx, short cy, short xSrc, short ySrc,
                      DWORD dwRop, DWORD dwReserved) = 0;
};

namespace {

// A white 32-bit surface selected into a memory device context.
class Surface
{
public:
    Surface(int nWidth, int nHeight) : m_dc(NULL), m_pic(nWidth, nHeight, RGB(255, 255, 255))
    {
        m_hOld = SelectObject(m_dc.GetSafeHdc(), m_pic.Handle());
    }
    // The old object goes back before the members are destroyed. The picture is destroyed ahead of
    // the device context, and a bitmap should not be deleted while it is still selected.
    ~Surface() { SelectObject(m_dc.GetSafeHdc(), m_hOld); }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // The row as characters: '.' white, 'x' any other colour.
    std::string Row(int y, int nFrom, int nTo)
    {
        std::string str;
        // nTo itself is left out, so Row(y, 0, 10) covers pixels 0 to 9.
        for (int x = nFrom; x < nTo; x++)
            str += At(x, y) == RGB(255, 255, 255) ? '.' : 'x';
        return str;
    }

private:
    CCMemDc m_dc;
    Picture m_pic;
    HGDIOBJ m_hOld;
};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

} // namespace

TEST(Draw, FrameCornersAndEdges)
{
    Surface s(20, 20);
    // The frame is drawn on the right and bottom coordinates themselves, so it covers columns 2 to
    // 8 and rows 3 to 7.
    CCRect rc(2, 3, 8, 7);
    Draw3dFrame(s.DC(), rc, kRed, kBlue);
    // The second colour owns the whole right column with both its corners, and the first colour
    // owns the other two corners.
    EXPECT_EQ(kBlue, s.At(8, 3));   // top right
    EXPECT_EQ(kBlue, s.At(8, 7));   // bottom right
    EXPECT_EQ(kRed, s.At(2, 7));    // bottom left
    EXPECT_EQ(kRed, s.At(2, 3));    // top left
    for (int y = 4; y < 7; y++) {
        EXPECT_EQ(kRed, s.At(2, y)) << y;
        EXPECT_EQ(kBlue, s.At(8, y)) << y;
        EXPECT_EQ(kWhite, s.At(5, y)) << y;
    }
    for (int x = 3; x < 8; x++) {
        EXPECT_EQ(kRed, s.At(x, 3)) << x;
        EXPECT_EQ(kBlue, s.At(x, 7)) << x;
    }
    EXPECT_EQ(kWhite, s.At(9, 3));
    EXPECT_EQ(kWhite, s.At(2, 8));

    // The previous pen is back: a line drawn now is in the default black pen.
    s.DC()->MoveTo(0, 15);
    s.DC()->LineTo(5, 15);
    EXPECT_EQ(RGB(0, 0, 0), s.At(1, 15));

    Surface point(10, 10);
    // A rectangle without width and height draws nothing, not even the pixel at 4, 4.
    RECT rcPoint = { 4, 4, 4, 4 };
    Draw3dFrame(point.DC(), rcPoint, kRed, kBlue);
    for (int y = 0; y < 10; y++)
        EXPECT_EQ("..........", point.Row(y, 0, 10));
}

TEST(Draw, SunkenAndRaisedFramesMoveTheRectangleIn)
{
    // Pairs a frame function with the colours of its two nested rings, each split into a top left
    // and a bottom right part.
    struct Case {
        void (*pfnDraw)(CDC*, CCRect&);
        COLORREF clrOuterTL, clrOuterBR, clrInnerTL, clrInnerBR;
    };
    const Case kCases[] = {
        { DrawSunkenFrame, RGB(128, 128, 128), kWhite, RGB(0, 0, 0), RGB(192, 192, 192) },
        { DrawRaisedFrame, RGB(192, 192, 192), RGB(0, 0, 0), kWhite, RGB(128, 128, 128) },
    };
    for (const Case& c : kCases) {
        Surface s(20, 20);
        // This background differs from every frame colour, so a pixel that was not drawn can be
        // recognised.
        s.DC()->FillSolidRect(0, 0, 20, 20, RGB(10, 20, 30));
        CCRect rc(2, 2, 12, 10);
        c.pfnDraw(s.DC(), rc);
        // The caller's rectangle is changed: right and bottom drop by one, from 12, 10 to 11, 9,
        // and so name the last pixels of the outer ring.
        EXPECT_EQ(CRect(2, 2, 11, 9), rc);
        EXPECT_EQ(c.clrOuterTL, s.At(2, 2));
        EXPECT_EQ(c.clrOuterBR, s.At(11, 9));
        EXPECT_EQ(c.clrOuterBR, s.At(11, 2));
        EXPECT_EQ(c.clrOuterTL, s.At(2, 9));
        // The inner ring lies one pixel further in on each side, from 3, 3 to 10, 8.
        EXPECT_EQ(c.clrInnerTL, s.At(3, 3));
        EXPECT_EQ(c.clrInnerBR, s.At(10, 8));
        EXPECT_EQ(RGB(10, 20, 30), s.At(12, 10));
    }
}

TEST(Draw, FillsUseAndKeepTheBackgroundColour)
{
    Surface s(10, 10);
    FillRectWithColor(s.DC(), CCRect(1, 1, 4, 3), CCColor(kRed));
    // The fill leaves its colour behind as the background colour of the device context, and
    // FillRectWithBkColor below fills with whatever is set there.
    EXPECT_EQ(kRed, s.DC()->GetBkColor());
    // Right and bottom are left out, unlike in the frames: 1, 1, 4, 3 fills columns 1 to 3 of rows
    // 1 and 2.
    EXPECT_EQ(".xxx......", s.Row(1, 0, 10));
    EXPECT_EQ(".xxx......", s.Row(2, 0, 10));
    EXPECT_EQ("..........", s.Row(3, 0, 10));
    s.DC()->SetBkColor(kBlue);
    FillRectWithBkColor(s.DC(), 5, 5, 7, 6);
    EXPECT_EQ(kBlue, s.At(6, 5));
    EXPECT_EQ(kWhite, s.At(7, 5));
    FillRectWithColor(s.DC(), 0, 8, 10, 9, CCColor(kRed));
    EXPECT_EQ("xxxxxxxxxx", s.Row(8, 0, 10));
}

TEST(Draw, DownTriangleRows)
{
    Surface s(20, 12);
    // The arguments are left, top, width and height. Row r starts r pixels further in and is 10 -
    // 2r wide, so the widths are 10, 8, 6, 4, 2, and at r = 5 nothing is left.
    FillDownTriangle(s.DC(), 2, 1, 10, 5, CCColor(kRed));
    const char* kRows[] = {
        "..........",
        "xxxxxxxxxx",
        ".xxxxxxxx.",
        "..xxxxxx..",
        "...xxxx...",
        "....xx....",
        "..........",
    };
    for (int y = 0; y < 7; y++)
        EXPECT_EQ(kRows[y], s.Row(y, 2, 12)) << y;
    // Row tells only white from not white, so the colour itself is checked once.
    EXPECT_EQ(kRed, s.At(2, 1));

    Surface flat(20, 4);
    FillDownTriangle(flat.DC(), CCRect(0, 1, 10, 1), CCColor(kRed));   // height 0: one row
    EXPECT_EQ("xxxxxxxxxx..", flat.Row(1, 0, 12));
    FillDownTriangle(flat.DC(), 0, 3, 0, 3, CCColor(kRed));            // width 0: nothing
    EXPECT_EQ("............", flat.Row(3, 0, 12));

    // Wider than twice the height: a flat bottom of w - 2h pixels.
    Surface wide(20, 4);
    // Rows 0 to h are drawn, one more than the height, so the bottom is row 2 with 10 - 2 * 2 = 6
    // pixels.
    FillDownTriangle(wide.DC(), 0, 0, 10, 2, CCColor(kRed));
    EXPECT_EQ("..xxxxxx..", wide.Row(2, 0, 10));
}

TEST(Placement, OnAnEmulatedScreen)
{
    host::SetScreenSize(1024, 768);
    // Half of what is left over on each axis: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
    EXPECT_EQ(CRect(112, 84, 912, 684), CenterRectOnScreen(800, 600, NULL));
    EXPECT_EQ(CRect(0, 0, 1024, 768), CenterRectOnScreen(1024, 768, NULL));

    struct Case { CRect rcIn, rcOut; };
    // Rectangles are moved, not resized, and the limits are the last pixels 1023 and 767: a right
    // edge of 1100 moves left by 77. If both sides cannot fit, the left edge wins.
    const Case kKeep[] = {
        { CRect(-10, -10, 90, 90), CRect(0, 0, 100, 100) },
        { CRect(1000, 0, 1100, 50), CRect(923, 0, 1023, 50) },
        { CRect(10, 760, 20, 800), CRect(10, 727, 20, 767) },
        { CRect(-5, 5, 2000, 10), CRect(0, 5, 2005, 10) },   // wider than the screen
        { CRect(5, 5, 50, 50), CRect(5, 5, 50, 50) },
    };
    for (const Case& c : kKeep) {
        CCRect rc(c.rcIn);
        CCRect rcResult = KeepRectOnScreen(rc);
        // The argument is changed in place and also returned, so both must match.
        EXPECT_EQ(c.rcOut, rc);
        EXPECT_EQ(c.rcOut, rcResult);
    }

    // The first rectangle is the outer one. Its centre is 50, 70, so a 10 by 10 rectangle starts
    // at 45, 65.
    EXPECT_EQ(CRect(45, 65, 55, 75), CenterRectInRect(CCRect(0, 20, 100, 120), CCRect(0, 0, 10, 10)));
    EXPECT_EQ(CRect(5, 5, 12, 8), CenterRectInRect(CCRect(0, 0, 7, 3), CCRect(5, 5, 12, 8)));
    CRgn rgn;
    rgn.CreateRectRgn(100, 100, 200, 150);
    // The region's bounding box has its centre at 150, 125, and half of 20 is taken off on each
    // axis.
    EXPECT_EQ(CRect(140, 115, 160, 135), CenterRectInRgn(rgn, CCRect(0, 0, 20, 20)));

    // Edges count as part of both rectangles, so touching in the one point 10, 10 is an overlap. A
    // gap of one, 10 against 11, is not.
    EXPECT_TRUE(RectsOverlap(0, 0, 10, 10, 10, 10, 20, 20));
    EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 11, 0, 20, 10));
    EXPECT_TRUE(RectsOverlap(0, 0, 10, 10, 2, 2, 3, 3));
    EXPECT_FALSE(RectsOverlap(0, 0, 10, 10, 0, 11, 10, 20));

    // 32 bits per pixel do not fit the count: the largest count is answered.
    EXPECT_EQ(INT_MAX, GetDisplayColorCount());

}

TEST(Placement, RelativeToAWindowAndFullScreen)
{
    host::SetScreenSize(1024, 768);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NULL, "", WS_POPUP, 100, 50, 300, 200, NULL, NULL));
    // The place is centred on the screen but given relative to the window at 100, 50: 112 - 100 =
    // 12 and 84 - 50 = 34.
    EXPECT_EQ(CRect(12, 34, 812, 634), CenterRectOnScreen(800, 600, &wnd));

    CRect rc;
    FitWindowToScreen(&wnd, 0);
    wnd.GetWindowRect(&rc);
    EXPECT_EQ(CRect(0, 0, 1024, 768), rc);

    // The caption and the dialog frame lie off the screen.
    FitWindowToScreen(&wnd, 1);
    wnd.GetWindowRect(&rc);
    int cxFrame = GetSystemMetrics(SM_CXDLGFRAME), cyFrame = GetSystemMetrics(SM_CYDLGFRAME);
    int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    // Without a caption height the next check could not tell whether the caption is moved off the
    // screen.
    EXPECT_LT(0, cyCaption);
    // The window grows by a frame on the left, right and bottom, and by the caption plus a frame
    // at the top, so its inside covers the screen.
    EXPECT_EQ(CRect(-cxFrame, -(cyCaption + cyFrame), 1024 + cxFrame, 768 + cyFrame), rc);
    wnd.DestroyWindow();
}

namespace {

struct DrawCall { int nImage; HDC hDC; short x, y, cx, cy, xSrc, ySrc; DWORD dwRop, dwReserved; };

// Writes each Draw call with its own number into a list shared by all images, which shows the
// order across them. The list is not owned and must outlive the image.
class RecordingImage : public CCImage
{
public:
    RecordingImage(int nId, std::vector<DrawCall>* pCalls) : m_nId(nId), m_pCalls(pCalls) {}
    BOOL Draw(HDC hDC, short x, short y, short cx, short cy, short xSrc, short ySrc, DWORD dwRop,
              DWORD dwReserved) override
    {
        m_pCalls->push_back({ m_nId, hDC, x, y, cx, cy, xSrc, ySrc, dwRop, dwReserved });
        return TRUE;
    }

private:
    int m_nId;
    std::vector<DrawCall>* m_pCalls;
};

} // namespace

TEST(ImageArray, DrawsEachImageOnceInOrder)
{
    std::vector<DrawCall> calls;
    CCImageArray images;
    // The handle is just passed on and compared, so it need not be a real device context.
    HDC hDC = (HDC)(UINT_PTR)0x1234;
    images.Draw(hDC, 5, 6);
    EXPECT_TRUE(calls.empty());

    // These images live on the stack, so the array must not delete what Add is given.
    RecordingImage a(1, &calls), b(2, &calls), c(3, &calls), d(4, &calls);
    for (RecordingImage* p : { &a, &b, &c, &d })
        EXPECT_EQ(1, images.Add(p));
    images.Draw(hDC, 5, -6);
    ASSERT_EQ(4u, calls.size());
    for (int i = 0; i < 4; i++) {
        const DrawCall& call = calls[i];
        EXPECT_EQ(i + 1, call.nImage);
        EXPECT_EQ(hDC, call.hDC);
        EXPECT_EQ(5, call.x);
        EXPECT_EQ(-6, call.y);
        EXPECT_EQ(0, call.cx + call.cy + call.xSrc + call.ySrc);
        EXPECT_EQ((DWORD)SRCCOPY, call.dwRop);
        EXPECT_EQ(0u, call.dwReserved);
    }
}
