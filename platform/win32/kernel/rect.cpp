// Rectangle helpers. Rectangles are half-open: a rectangle with right <= left or
// bottom <= top is empty and contains no point.
#include <windows.h>

// Does plain coordinate arithmetic on caller-owned rectangles, with no state kept between calls. A
// null rectangle pointer gives FALSE, except in the emptiness test, which answers TRUE. That test
// underlies the combining functions: they build their result in a local or copy a source whole,
// and store zeros and return FALSE when nothing is left. The destination may therefore be one of
// the sources.
BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc)
        return FALSE;
    lprc->left = xLeft;
    lprc->top = yTop;
    lprc->right = xRight;
    lprc->bottom = yBottom;
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (!lprcDst || !lprcSrc)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// Negative amounts shrink. Shrinking too far is not clamped: left 0, right 10 with dx -6 becomes
// left 6, right 4, which counts as empty, yet the call returns TRUE.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    lprc->left -= dx;
    lprc->top -= dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    lprc->left += dx;
    lprc->top += dy;
    lprc->right += dx;
    lprc->bottom += dy;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc)
{
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top;
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    RECT r;
    r.left = max(lprcSrc1->left, lprcSrc2->left);
    r.top = max(lprcSrc1->top, lprcSrc2->top);
    r.right = min(lprcSrc1->right, lprcSrc2->right);
    r.bottom = min(lprcSrc1->bottom, lprcSrc2->bottom);
    // Rectangles that only touch do not intersect: right 10 against left 10 gives a zero width.
    if (IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2) || IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // An empty rectangle adds nothing to the union.
    BOOL bEmpty1 = IsRectEmpty(lprcSrc1), bEmpty2 = IsRectEmpty(lprcSrc2);
    if (bEmpty1 && bEmpty2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    if (bEmpty1) {
        *lprcDst = *lprcSrc2;
        return TRUE;
    }
    // Without these two cases an empty rectangle's coordinates would still stretch the bounds, a
    // zeroed one pulling them to the origin.
    if (bEmpty2) {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    // The bounding box, so gaps between the two are covered as well.
    RECT r;
    r.left = min(lprcSrc1->left, lprcSrc2->left);
    r.top = min(lprcSrc1->top, lprcSrc2->top);
    r.right = max(lprcSrc1->right, lprcSrc2->right);
    r.bottom = max(lprcSrc1->bottom, lprcSrc2->bottom);
    *lprcDst = r;
    return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    RECT r = *lprcSrc1;
    if (IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    RECT hit;
    if (IntersectRect(&hit, lprcSrc1, lprcSrc2)) {
        // Only a subtrahend spanning a whole side shrinks the result; anything else leaves
        // a non-rectangular remainder, so the source stays as it is.
        if (hit.top == r.top && hit.bottom == r.bottom) {
            // {0,0,10,10} less {6,-5,20,15} has the overlap {6,0,10,10}: full height at the right
            // edge, so right becomes 6. A full-height strip touching neither edge changes nothing.
            if (hit.left == r.left)
                r.left = hit.right;
            else if (hit.right == r.right)
                r.right = hit.left;
        } else if (hit.left == r.left && hit.right == r.right) {
            if (hit.top == r.top)
                r.top = hit.bottom;
            else if (hit.bottom == r.bottom)
                r.bottom = hit.top;
        }
    }
    // A source covered entirely ends here, its left having moved to its right.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

// Compares coordinates only, so two empty rectangles at different positions are unequal.
BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2)
{
    if (!lprc1 || !lprc2)
        return FALSE;
    return lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
           lprc1->bottom == lprc2->bottom;
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt)
{
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}
