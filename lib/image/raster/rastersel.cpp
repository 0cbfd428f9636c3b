// rastersel.cpp - CRaster: the selection mask (one byte per pixel, bottom row first) and its box.
#include "raster.h"
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <vector>

// The upper limit is itself a possible result: with high = 640, -5 gives 0 and 700 gives 640.
// Callers pass the width or height for an exclusive edge, and the size less one where the result
// must be a valid pixel index.
static long Clamp(long v, long high)
{
    return v < 0 ? 0 : (v > high ? high : v);
}

// The empty box is inside out, with left at the width and right at 0, so the first shape's min and
// max replace all four sides without a special case. In a filled box left and bottom are included,
// right and top excluded, and top is the larger row number.
static void EmptyBox(CRaster& image)
{
    image.info.rcSelection.left = (LONG)image.GetWidth();
    image.info.rcSelection.bottom = (LONG)image.GetHeight();
    image.info.rcSelection.right = 0;
    image.info.rcSelection.top = 0;
}

// Any earlier mask is dropped first, so on failure the image has no mask and an empty box. A new
// mask is all zero, meaning nothing is selected.
bool CRaster::CreateSelection()
{
    DeleteSelection();
    size_t n = (size_t)GetWidth() * GetHeight();
    // An image without pixels still asks for one byte, so that NULL can mean failure alone.
    pSelection = (BYTE*)calloc(n ? n : 1, 1);
    return pSelection != NULL;
}

bool CRaster::DeleteSelection()
{
    free(pSelection);
    pSelection = NULL;
    EmptyBox(*this);
    return true;
}

// Unlike DeleteSelection, this keeps the mask: afterwards IsSelected is false everywhere, whereas
// without a mask it is true for every pixel inside the image.
bool CRaster::ClearSelection()
{
    if (!pSelection)
        return false;
    memset(pSelection, 0, (size_t)GetWidth() * GetHeight());
    EmptyBox(*this);
    return true;
}

bool CRaster::IsSelected(long x, long y) const
{
    if (!IsInside(x, y))
        return false;
    if (!pSelection)
        return true;
    return pSelection[(size_t)y * GetWidth() + x] != 0;
}

// Adds to the present selection. The corners may come in any order, and the larger coordinates are
// excluded: left -5 and right 20 select columns 0 to 19 in an image at least 20 wide.
bool CRaster::SelectRect(RECT r)
{
    // The mask has to exist before the box is widened, because CreateSelection resets the box.
    if (!pSelection && !CreateSelection())
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    long xmin = min(r.left, r.right), xmax = max(r.left, r.right);
    long ymin = min(r.top, r.bottom), ymax = max(r.top, r.bottom);
    RECT& box = info.rcSelection;
    box.top = max(box.top, (LONG)Clamp(ymax, height));
    box.left = min(box.left, (LONG)Clamp(xmin, width));
    box.right = max(box.right, (LONG)Clamp(xmax, width));
    box.bottom = min(box.bottom, (LONG)Clamp(ymin, height));
    xmin = Clamp(xmin, width);
    xmax = Clamp(xmax, width);
    ymin = Clamp(ymin, height);
    ymax = Clamp(ymax, height);
    if (xmax > xmin)
        for (long y = ymin; y < ymax; y++)
            memset(pSelection + (size_t)y * width + xmin, 255, (size_t)(xmax - xmin));
    return true;
}

bool CRaster::SelectEllipse(RECT r)
{
    if (!pSelection && !CreateSelection())
        return false;
    // Radii are halved in whole numbers, so a side shorter than 2 gives radius 0 and is refused;
    // this also keeps the division by rx below valid.
    long rx = labs((long)r.right - r.left) / 2, ry = labs((long)r.top - r.bottom) / 2;
    if (rx == 0 || ry == 0)
        return false;
    long xc = ((long)r.left + r.right) / 2, yc = ((long)r.top + r.bottom) / 2;
    long width = (long)GetWidth(), height = (long)GetHeight();
    RECT& box = info.rcSelection;
    box.left = min(box.left, (LONG)Clamp(xc - rx, width));
    box.right = max(box.right, (LONG)Clamp(xc + rx, width));
    box.bottom = min(box.bottom, (LONG)Clamp(yc - ry, height));
    box.top = max(box.top, (LONG)Clamp(yc + ry, height));
    long xmin = Clamp(xc - rx, width), xmax = Clamp(xc + rx, width);
    long ymin = Clamp(yc - ry, height), ymax = Clamp(yc + ry, height);
    for (long x = xmin; x < xmax; x++) {
        // x runs from xc - rx to xc + rx - 1, so t stays within -1 and 1 and the root is never
        // taken of a negative number. h is the share of ry that the ellipse reaches in this
        // column.
        float t = (float)(x - xc) / (float)rx;
        float h = sqrtf(1.0f - t * t);
        long low = (long)(yc - ry * h), high = (long)(yc + ry * h);
        // Both limits are exclusive. With yc = 15 and ry = 5 the centre column has low 10 and high
        // 20, so this loop sets rows 11 to 14 and the next one 15 to 19.
        for (long y = ymin; y < yc && y < ymax; y++)
            if (low < y)
                pSelection[(size_t)y * width + x] = 255;
        for (long y = max(yc, ymin); y < ymax; y++)
            if (y < high)
                pSelection[(size_t)y * width + x] = 255;
    }
    return true;
}

// Draws the outlines into a work mask, floods the outside from the border, and selects whatever
// the flood did not reach. Outlines are therefore selected too, and a contour nested in another
// cuts no hole.
bool CRaster::SelectPolygon(const POINT* points, long count)
{
    if (!points || count < 3)
        return false;
    if (!pSelection && !CreateSelection())
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    if (width == 0 || height == 0)
        return true;
    BYTE* work = (BYTE*)calloc((size_t)width * height, 1);
    if (!work)
        return false;
    long wl = width, wr = 0, wt = 0, wb = height;     // inclusive work box
    auto mark = [&](long x, long y) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            work[(size_t)y * width + x] = 255;
    };

    long first = 0;
    for (long i = 0; i < count; i++) {
        // An x of -1 ends a contour rather than giving a point. A, B, C, separator, D, E, F makes
        // two triangles, each closed by an edge back to its own first point.
        if (points[i].x == -1) {
            first = i + 1;
            continue;
        }
        const POINT& p = points[i];
        const POINT& q = (i + 1 < count && points[i + 1].x != -1) ? points[i + 1] : points[first];
        // Each edge is walked by column and again by row, so that neither flat nor steep ones have
        // gaps. From (0,0) to (2,10) the column walk marks 3 pixels and the row walk 11.
        if (p.x != q.x) {
            float s = (float)(q.y - p.y) / (float)(q.x - p.x);
            long step = q.x >= p.x ? 1 : -1;
            for (long c = p.x;; c += step) {
                mark(c, (long)(p.y + (c - p.x) * s));
                if (c == q.x)
                    break;
            }
        }
        if (p.y != q.y) {
            float s = (float)(q.x - p.x) / (float)(q.y - p.y);
            long step = q.y >= p.y ? 1 : -1;
            for (long k = p.y;; k += step) {
                mark((long)(p.x + (k - p.y) * s), k);
                if (k == q.y)
                    break;
            }
        }
        // The work box is one pixel wider than the points where the image has room, so the flood
        // can pass round the outline: columns 10 to 20 give 9 to 21.
        wt = max(wt, Clamp(max(p.y, q.y) + 1, height - 1));
        wl = min(wl, Clamp(min(p.x, q.x) - 1, width - 1));
        wr = max(wr, Clamp(max(p.x, q.x) + 1, width - 1));
        wb = min(wb, Clamp(min(p.y, q.y) - 1, height - 1));
    }

    // The outside is what a fill from the work box's border reaches (4-connected, within the box).
    std::vector<long> pending;
    auto seed = [&](long x, long y) {
        // In the work mask 0 is unvisited, 255 outline and 1 outside. Marking a pixel when it is
        // pushed, not when it is popped, keeps it from being queued twice.
        BYTE& v = work[(size_t)y * width + x];
        if (v == 0) {
            v = 1;
            pending.push_back(y * width + x);
        }
    };
    if (wl <= wr && wb <= wt) {
        for (long x = wl; x <= wr; x++) { seed(x, wb); seed(x, wt); }
        for (long y = wb; y <= wt; y++) { seed(wl, y); seed(wr, y); }
        while (!pending.empty()) {
            long at = pending.back();
            pending.pop_back();
            long x = at % width, y = at / width;
            if (x > wl) seed(x - 1, y);
            if (x < wr) seed(x + 1, y);
            if (y > wb) seed(x, y - 1);
            if (y < wt) seed(x, y + 1);
        }
        for (long y = wb; y <= wt; y++)
            for (long x = wl; x <= wr; x++)
                if (work[(size_t)y * width + x] != 1)
                    pSelection[(size_t)y * width + x] = 255;
    }
    RECT& box = info.rcSelection;
    // The selection box takes in the work box with its margin, so it can be slightly larger than
    // the pixels set.
    box.left = min(box.left, (LONG)wl);
    box.bottom = min(box.bottom, (LONG)wb);
    box.right = max(box.right, (LONG)(wr + 1));
    box.top = max(box.top, (LONG)(wt + 1));
    free(work);
    return true;
}

bool CRaster::SelectColor(RGBQUAD colour)
{
    if (!pSelection && !CreateSelection())
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    // These extents are inclusive, and r stays -1 when no pixel matches, which leaves the box as
    // it was. Matches in columns 3 and 7 give left 3 and right 8.
    long l = width, b = height, r = -1, t = -1;
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            RGBQUAD c = GetPixelColor(x, y, true);
            if (c.rgbRed == colour.rgbRed && c.rgbGreen == colour.rgbGreen && c.rgbBlue == colour.rgbBlue) {
                pSelection[(size_t)y * width + x] = 255;
                l = min(l, x);
                b = min(b, y);
                r = max(r, x);
                t = max(t, y);
            }
        }
    if (r >= 0) {
        RECT& box = info.rcSelection;
        box.left = min(box.left, (LONG)l);
        box.bottom = min(box.bottom, (LONG)b);
        box.right = max(box.right, (LONG)(r + 1));
        box.top = max(box.top, (LONG)(t + 1));
    }
    return true;
}

bool CRaster::SelectPixel(long x, long y)
{
    if (!IsInside(x, y))
        return false;
    if (!pSelection && !CreateSelection())
        return false;
    pSelection[(size_t)y * GetWidth() + x] = 255;
    return true;
}

bool CRaster::InvertSelection()
{
    if (!pSelection)
        return false;
    size_t n = (size_t)GetWidth() * GetHeight();
    for (size_t i = 0; i < n; i++)
        pSelection[i] = (BYTE)(255 - pSelection[i]);
    return true;
}

// The sizes must agree because both masks are indexed by width. On failure the present selection
// is left as it was.
bool CRaster::CopySelection(const CRaster& from)
{
    if (!from.pSelection || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    if (!pSelection) {
        size_t n = (size_t)GetWidth() * GetHeight();
        pSelection = (BYTE*)malloc(n ? n : 1);
        if (!pSelection)
            return false;
    }
    memcpy(pSelection, from.pSelection, (size_t)GetWidth() * GetHeight());
    info.rcSelection = from.info.rcSelection;
    return true;
}
