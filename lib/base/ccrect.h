// ccrect.h - the library's rectangle: CRect with moved and inflated copies and two more corners.
// Nothing here normalises the rectangle.
#pragma once
#include <afxwin.h>

// Adds to CRect short calls that change the rectangle in place, and const ones that return a
// changed CCRect, so that results can be chained without a conversion back.
class CCRect : public CRect
{
public:
    CCRect() {}
    CCRect(const CCRect& rc) : CRect(rc.left, rc.top, rc.right, rc.bottom) {}
    CCRect(int l, int t, int r, int b) : CRect(l, t, r, b) {}
    CCRect(const RECT& rc) : CRect(rc) {}
    CCRect(LPCRECT lprc) : CRect(lprc) {}
    CCRect(POINT pt, SIZE sz) : CRect(pt, sz) {}
    CCRect(POINT ptTopLeft, POINT ptBottomRight) : CRect(ptTopLeft, ptBottomRight) {}
    CCRect& operator=(const CCRect& rc) { CRect::operator=(rc); return *this; }

    void   Inflate(int dx, int dy);
    void   Inflate(SIZE sz) { Inflate(sz.cx, sz.cy); }
    CCRect GetInflated(int dx, int dy) const;
    CCRect GetInflated(SIZE sz) const { return GetInflated(sz.cx, sz.cy); }
    void   Offset(int dx, int dy);
    void   Offset(SIZE sz) { Offset(sz.cx, sz.cy); }

    // These hide CRect's own + and - operators, so adding or subtracting another rectangle is not
    // available on a CCRect.
    CCRect operator+(POINT pt) const;
    CCRect operator+(SIZE sz) const;
    CCRect operator-(POINT pt) const;

    // Uses the edge itself, one past the last row: (0, 0, 10, 5) gives (0, 5).
    CPoint BottomLeft() const { return CPoint(left, bottom); }
    CPoint TopRight() const { return CPoint(right, top); }
};
