/*
 * Checks the Win32 rectangle functions first on plain RECT values and then the MFC value classes
 * CPoint, CSize and CRect. Rectangles are half-open throughout: left and top belong to them, right
 * and bottom do not. Results land in a reused variable in several places, so a later expectation
 * can depend on what an earlier call left there.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

TEST(RectHelpers, HalfOpenRectangles)
{
    RECT a = {0, 0, 10, 10}, b = {5, 5, 20, 20}, r;
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(CRect(5, 5, 10, 10), CRect(r));
    RECT touching = {10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&r, &a, &touching)) << "rectangles that only share an edge do not intersect";
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    EXPECT_EQ(CRect(0, 0, 20, 20), CRect(r));
    RECT empty = {3, 3, 3, 9};
    EXPECT_TRUE(UnionRect(&r, &a, &empty));
    EXPECT_TRUE(EqualRect(&r, &a)) << "an empty rectangle adds nothing to a union";

    POINT inside = {9, 9}, edge = {10, 5};
    EXPECT_TRUE(PtInRect(&a, inside));
    EXPECT_FALSE(PtInRect(&a, edge)) << "right edge is outside";

    // This strip covers the full height of a, so what remains, x from 4 to 10, is still one
    // rectangle and can be returned.
    RECT left = {0, 0, 4, 10};
    EXPECT_TRUE(SubtractRect(&r, &a, &left));
    EXPECT_EQ(CRect(4, 0, 10, 10), CRect(r));
    RECT middle = {3, 3, 6, 6};
    EXPECT_TRUE(SubtractRect(&r, &a, &middle));
    EXPECT_TRUE(EqualRect(&r, &a)) << "a hole leaves the source unchanged";
    EXPECT_FALSE(SubtractRect(&r, &a, &a));
    EXPECT_TRUE(IsRectEmpty(&r)) << "nothing left is an empty rectangle";

    // r is all zeros after the last subtraction. Inflating gives (-2, -3, 2, 3), and the offset by
    // one moves that to (-1, -2, 3, 4).
    EXPECT_TRUE(InflateRect(&r, 2, 3));
    EXPECT_TRUE(OffsetRect(&r, 1, 1));
    EXPECT_EQ(CRect(-1, -2, 3, 4), CRect(r));
    EXPECT_FALSE(SetRect(NULL, 0, 0, 1, 1));
}

// A point is inside from the left and top edges up to, not on, the right and bottom ones; an
// empty or inverted rectangle holds none. CopyRect and SetRectEmpty refuse no rectangle.
TEST(RectHelpers, EdgesCopiesAndEmptying)
{
    const RECT rc = {10, 20, 30, 40};
    // The points pair each edge with its neighbour: 29 and 39 are the last coordinates inside,
    // while 30 and 40 are already outside.
    const struct {
        POINT pt;
        BOOL bIn;
    } points[] = {
        {{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 20}, FALSE}, {{10, 40}, FALSE}, {{9, 25}, FALSE},
        {{15, 19}, FALSE}, {{29, 40}, FALSE}, {{30, 39}, FALSE},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.bIn, PtInRect(&rc, p.pt)) << p.pt.x << "," << p.pt.y;
    // The point (15, 25) lies between the swapped edges, so it would count as inside if the
    // function put them in order first.
    const RECT rcInverted = {30, 40, 10, 20};
    EXPECT_FALSE(PtInRect(&rcInverted, POINT{15, 25}));

    RECT rcCopy = {};
    EXPECT_TRUE(CopyRect(&rcCopy, &rc));
    EXPECT_TRUE(EqualRect(&rc, &rcCopy));
    EXPECT_FALSE(CopyRect(nullptr, &rc));
    EXPECT_FALSE(CopyRect(&rcCopy, nullptr));
    EXPECT_TRUE(SetRectEmpty(&rcCopy));
    EXPECT_EQ(CRect(0, 0, 0, 0), CRect(rcCopy));
    EXPECT_FALSE(SetRectEmpty(nullptr));
    RECT rcOffset = rc;
    EXPECT_TRUE(OffsetRect(&rcOffset, -10, 5));
    EXPECT_EQ(CRect(0, 25, 20, 45), CRect(rcOffset));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
}

TEST(MfcValues, PointSizeRect)
{
    CRect r(CPoint(10, 20), CSize(30, 40));
    EXPECT_EQ(30, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_EQ(CPoint(10, 20), r.TopLeft());
    EXPECT_EQ(CPoint(40, 60), r.BottomRight());
    // TopLeft gives a reference into the rectangle, so the assignment moves only that corner;
    // right and bottom stay at 40 and 60.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(CRect(0, 0, 40, 60), r);
    EXPECT_EQ(CRect(0, 0, 40, 60), CRect(CPoint(0, 0), CPoint(40, 60)));
    RECT raw = {1, 2, 3, 4};
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(raw));
    EXPECT_EQ(CRect(1, 2, 3, 4), CRect(&raw));
    // Inflating gives (-1, -1, 41, 61) and the offset (0, 0, 42, 62). Deflating by 2 then leaves
    // (2, 2, 40, 60), which is 38 by 58 with its centre at (21, 31).
    r.InflateRect(1, 1);
    r.OffsetRect(CPoint(1, 1));
    EXPECT_EQ(CRect(0, 0, 42, 62), r);
    r.DeflateRect(2, 2);
    EXPECT_EQ(CSize(38, 58), r.Size());
    EXPECT_EQ(CPoint(21, 31), r.CenterPoint());
    EXPECT_EQ(CRect(5, 5, 10, 10), CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20));
    EXPECT_EQ(CRect(0, 0, 20, 20), CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20));
    EXPECT_EQ(CRect(1, 1, 11, 11), CRect(0, 0, 10, 10) + CPoint(1, 1));
    EXPECT_EQ(CSize(3, 4), CPoint(5, 6) - CPoint(2, 2));
    EXPECT_EQ(CPoint(7, 8), CPoint(5, 6) + CSize(2, 2));
    EXPECT_TRUE(CRect(0, 0, 10, 10).PtInRect(CPoint(0, 0)));
    EXPECT_FALSE(CRect(0, 0, 10, 10).PtInRect(CPoint(10, 0)));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // Each coordinate is a 16-bit half of the LPARAM, so it has to be sign-extended: -3 travels as
    // 0xFFFD and must not come back as 65533.
    CPoint fromLParam(MAKELPARAM(-3, 7));
    EXPECT_EQ(CPoint(-3, 7), fromLParam);
}
