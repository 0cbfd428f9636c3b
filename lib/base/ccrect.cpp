// ccrect.cpp - the library's rectangle.
#include "ccrect.h"

// Moves the rectangle's edges in place; the const functions and operators do the same to a copy
// and return that.
void CCRect::Inflate(int dx, int dy)
{
    // Negative amounts shrink it, and the edges may cross: width 4 with dx = -3 gives width -2.
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
}

CCRect CCRect::GetInflated(int dx, int dy) const
{
    CCRect rc(*this);
    rc.Inflate(dx, dy);
    return rc;
}

void CCRect::Offset(int dx, int dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

CCRect CCRect::operator+(POINT pt) const
{
    CCRect rc(*this);
    rc.Offset(pt.x, pt.y);
    return rc;
}

CCRect CCRect::operator+(SIZE sz) const
{
    CCRect rc(*this);
    rc.Offset(sz.cx, sz.cy);
    return rc;
}

CCRect CCRect::operator-(POINT pt) const
{
    CCRect rc(*this);
    rc.Offset(-pt.x, -pt.y);
    return rc;
}
