// Regions as Y-X banded rectangle lists, their set operations, scan conversion of polygons and
// ellipses, and the region calls.
#include "gdi_core.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace gdi {

using Spans = std::vector<std::pair<int, int>>;

namespace {

// Sorts and merges overlapping or touching spans, dropping empty ones.
void NormalizeSpans(Spans& a)
{
    // Empty spans go first: one lying apart from the others would pass through the merge below and
    // end up as a rectangle of no width.
    a.erase(std::remove_if(a.begin(), a.end(), [](const std::pair<int, int>& s) { return s.second <= s.first; }),
            a.end());
    std::sort(a.begin(), a.end());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The test is <= so that touching spans join as well: {0,4} and {4,9} become {0,9}. The
        // max keeps the longer end when one span lies inside another, as {2,5} in {0,10}.
        // AppendBand compares spans one by one, so a row must come to it in this one form.
        if (n && a[i].first <= a[n - 1].second)
            a[n - 1].second = std::max(a[n - 1].second, a[i].second);
        else
            a[n++] = a[i];
    }
    a.resize(n);
}

// Tells whether a piece lying inside or outside each operand belongs to the result. A mode not
// listed keeps the first operand alone.
bool OpKeeps(int nMode, bool bA, bool bB)
{
    switch (nMode) {
    case RGN_AND: return bA && bB;
    case RGN_OR: return bA || bB;
    case RGN_XOR: return bA != bB;
    case RGN_DIFF: return bA && !bB;
    default: return bA;
    }
}

// Cuts the line at every span end of both lists. Between two neighbouring cuts neither operand
// changes, so testing the left cut decides the whole piece. With a = {0,10}, b = {4,6} and
// RGN_DIFF the cuts are 0, 4, 6, 10 and the result is {0,4}, {6,10}. Both lists must be sorted and
// free of overlaps, since ia and ib only move forward.
void CombineSpans(const Spans& a, const Spans& b, int nMode, Spans& out)
{
    out.clear();
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (auto& s : a) {
        xs.push_back(s.first);
        xs.push_back(s.second);
    }
    for (auto& s : b) {
        xs.push_back(s.first);
        xs.push_back(s.second);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x0 = xs[i];
        while (ia < a.size() && a[ia].second <= x0)
            ++ia;
        while (ib < b.size() && b[ib].second <= x0)
            ++ib;
        bool bA = ia < a.size() && a[ia].first <= x0;
        bool bB = ib < b.size() && b[ib].first <= x0;
        if (!OpKeeps(nMode, bA, bB))
            continue;
        // A cut where the answer stays the same must not show in the result, so a kept piece that
        // starts where the last one ended extends it: {0,4} or {4,9} gives {0,9}.
        if (!out.empty() && out.back().second == x0)
            out.back().second = xs[i + 1];
        else
            out.push_back({x0, xs[i + 1]});
    }
}

// Appends a band, merging it into the previous one when that one ends here with equal spans.
void AppendBand(Region& r, int y0, int y1, const Spans& spans)
{
    // A strip without spans leaves no rectangle. The gap is kept all the same, because the next
    // band's y0 then differs from the last bottom and the two are not merged.
    if (spans.empty() || y1 <= y0)
        return;
    size_t n = r.aRects.size();
    if (n) {
        // Find the previous band.
        LONG prevTop = r.aRects[n - 1].top;
        // The rectangles of one band share their top, so walking back while the top is the same
        // finds where the band starts.
        size_t first = n;
        while (first > 0 && r.aRects[first - 1].top == prevTop)
            --first;
        // Merging needs bands that touch and have the same number of spans; the loop then compares
        // the spans themselves. This keeps a region from being stored as more bands than it needs,
        // which EqualRgn and Complexity depend on.
        if (r.aRects[n - 1].bottom == y0 && n - first == spans.size()) {
            bool bSame = true;
            for (size_t i = 0; i < spans.size() && bSame; ++i)
                bSame = r.aRects[first + i].left == spans[i].first && r.aRects[first + i].right == spans[i].second;
            if (bSame) {
                for (size_t i = first; i < n; ++i)
                    r.aRects[i].bottom = y1;
                return;
            }
        }
    }
    for (auto& s : spans)
        r.aRects.push_back({s.first, y0, s.second, y1});
}

// A region and a rectangle: every band cut to the rectangle; what the general combination
// gives, without splitting and sorting the bands of both.
Region ClipToRect(const Region& a, const RECT& rc)
{
    Region r;
    Spans spans;
    for (size_t i = 0; i < a.aRects.size();) {
        LONG top = a.aRects[i].top, bottom = a.aRects[i].bottom;
        spans.clear();
        // Takes in one whole band, since i must stand at the start of the next band when the outer
        // loop goes on.
        for (; i < a.aRects.size() && a.aRects[i].top == top; ++i) {
            int x0 = std::max(a.aRects[i].left, rc.left), x1 = std::min(a.aRects[i].right, rc.right);
            if (x1 > x0)
                spans.push_back({x0, x1});
        }
        // A band wholly above or below the rectangle gets y1 <= y0 here and is dropped by
        // AppendBand. Bands that differed only outside the rectangle merge: {0,10} over rows 0 to
        // 5 and {0,20} over rows 5 to 8, cut at x = 10, become one band over rows 0 to 8.
        AppendBand(r, std::max(top, rc.top), std::min(bottom, rc.bottom), spans);
    }
    r.Finish();
    return r;
}

// Spans of the band of r covering y (rects indexed from *pi, which moves forward).
void BandSpans(const Region& r, size_t* pi, int y, Spans& out)
{
    out.clear();
    size_t i = *pi;
    // Bands that end at or above y are passed for good, so calls sharing one index must come with
    // y never decreasing. The index is left at the covering band's first rectangle, as the next y
    // may fall in the same band.
    while (i < r.aRects.size() && r.aRects[i].bottom <= y)
        ++i;
    *pi = i;
    for (; i < r.aRects.size() && r.aRects[i].top <= y; ++i) {
        if (r.aRects[i].bottom > y)
            out.push_back({r.aRects[i].left, r.aRects[i].right});
    }
}

} // namespace

int Region::Complexity() const
{
    return aRects.empty() ? NULLREGION : aRects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Must run after aRects changes, because Contains and Intersects reject by rcBound before they
// look at a rectangle. The top needs no search: the list is ordered by top, so the first rectangle
// has the smallest.
void Region::Finish()
{
    if (aRects.empty()) {
        rcBound = {0, 0, 0, 0};
        return;
    }
    rcBound = aRects.front();
    for (const RECT& r : aRects) {
        rcBound.left = std::min(rcBound.left, r.left);
        rcBound.right = std::max(rcBound.right, r.right);
        rcBound.bottom = std::max(rcBound.bottom, r.bottom);
    }
}

void Region::SetRect(const RECT& rc)
{
    aRects.clear();
    if (!RectEmpty(rc))
        aRects.push_back(rc);
    Finish();
}

// A coordinate moved by d, held at the ends of its range: an offset past them does not wrap round.
static LONG Moved(LONG v, int d)
{
    // The sum is made in 64 bits, where two 32-bit values cannot overflow, and only then held:
    // INT_MAX - 5 moved by 10 gives INT_MAX.
    long long n = (long long)v + d;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : (LONG)n;
}

RECT OffsetRectHeld(const RECT& rc, int dx, int dy)
{
    return {Moved(rc.left, dx), Moved(rc.top, dy), Moved(rc.right, dx), Moved(rc.bottom, dy)};
}

void Region::Offset(int dx, int dy)
{
    // Each side is held on its own, so a rectangle pushed against the limit shrinks. One from
    // 2147483640 to 2147483645 moved right by 10 has both sides at INT_MAX and is removed below.
    for (RECT& r : aRects)
        r = OffsetRectHeld(r, dx, dy);
    // What the ends squeezed to nothing is gone.
    aRects.erase(std::remove_if(aRects.begin(), aRects.end(), [](const RECT& r) { return RectEmpty(r); }), aRects.end());
    Finish();
}

bool Region::Contains(int x, int y) const
{
    // Right and bottom are exclusive: a region from 0 to 10 contains x = 9 but not x = 10.
    if (x < rcBound.left || x >= rcBound.right || y < rcBound.top || y >= rcBound.bottom)
        return false;
    for (const RECT& r : aRects) {
        // Rectangles are ordered by top, so once one starts below y no later one can cover it.
        if (r.top > y)
            break;
        if (y < r.bottom && x >= r.left && x < r.right)
            return true;
    }
    return false;
}

bool Region::Intersects(const RECT& rc) const
{
    if (RectEmpty(IntersectRects(rc, rcBound)))
        return false;
    for (const RECT& r : aRects) {
        if (r.top >= rc.bottom)
            break;
        if (!RectEmpty(IntersectRects(r, rc)))
            return true;
    }
    return false;
}

RECT NormalizeRect(int l, int t, int r, int b)
{
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

RECT IntersectRects(const RECT& a, const RECT& b)
{
    // Operands that don't meet would give a right or bottom below left or top; these are turned
    // into the zero rectangle so that callers see one form of empty.
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        r = {0, 0, 0, 0};
    return r;
}

Region RegionFromRect(int l, int t, int r, int b)
{
    Region rgn;
    rgn.SetRect(NormalizeRect(l, t, r, b));
    return rgn;
}

// In general, cuts the y axis at every top and bottom of both regions, so that within a strip each
// has fixed spans, and combines strip by strip. For [0,10) x [0,10) or [0,10) x [5,15) the cuts
// are 0, 5, 10, 15; the three strips have equal spans and AppendBand joins them into one
// rectangle.
Region CombineRegions(const Region& a, const Region& b, int nMode)
{
    Region r;
    // Quick answers for the common cases.
    if (nMode == RGN_AND && (a.Empty() || b.Empty()))
        return r;
    if (nMode == RGN_AND && a.aRects.size() == 1 && b.aRects.size() == 1) {
        r.SetRect(IntersectRects(a.aRects[0], b.aRects[0]));
        return r;
    }
    if (nMode == RGN_AND && b.aRects.size() == 1)
        return ClipToRect(a, b.aRects[0]);
    if (nMode == RGN_AND && a.aRects.size() == 1)
        return ClipToRect(b, a.aRects[0]);
    if ((nMode == RGN_OR || nMode == RGN_XOR) && b.Empty())
        return a;
    if ((nMode == RGN_OR || nMode == RGN_XOR) && a.Empty())
        return b;
    // One return serves both cases: taking nothing away leaves a, and taking from an empty a
    // leaves it empty.
    if (nMode == RGN_DIFF && (b.Empty() || a.Empty()))
        return a;
    std::vector<int> ys;
    for (const Region* p : {&a, &b}) {
        for (const RECT& rc : p->aRects) {
            ys.push_back(rc.top);
            ys.push_back(rc.bottom);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    size_t ia = 0, ib = 0;
    Spans sa, sb, out;
    // Written as i + 1 < size so that an empty list gives no turn instead of wrapping the unsigned
    // size. The cuts rise, as BandSpans requires of its y.
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        BandSpans(a, &ia, ys[i], sa);
        BandSpans(b, &ib, ys[i], sb);
        CombineSpans(sa, sb, nMode, out);
        AppendBand(r, ys[i], ys[i + 1], out);
    }
    r.Finish();
    return r;
}

Region RegionFromRowSpans(int yTop, const std::vector<Spans>& aRows)
{
    Region r;
    Spans row;
    for (size_t i = 0; i < aRows.size(); ++i) {
        // Worked on as a copy, because NormalizeSpans changes the list in place and the caller's
        // rows are const. Callers may therefore pass rows with empty or unsorted spans.
        row = aRows[i];
        NormalizeSpans(row);
        AppendBand(r, yTop + int(i), yTop + int(i) + 1, row);
    }
    r.Finish();
    return r;
}

// Takes rectangles in any order, overlapping or with swapped corners, and bands them. {0,0,4,4}
// and {2,2,6,6} give cuts at 0, 2, 4, 6 and the spans {0,4}, {0,6}, {2,6}.
Region RegionFromRects(const RECT* prc, size_t n)
{
    std::vector<int> ys;
    std::vector<RECT> rects;
    for (size_t i = 0; i < n; ++i) {
        RECT rc = NormalizeRect(prc[i].left, prc[i].top, prc[i].right, prc[i].bottom);
        if (RectEmpty(rc))
            continue;
        rects.push_back(rc);
        ys.push_back(rc.top);
        ys.push_back(rc.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // The order by top is what allows the break in the loop below. Rectangles with the same top
    // may stand in any order, since NormalizeSpans sorts their spans.
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    Region r;
    Spans spans;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        spans.clear();
        for (const RECT& rc : rects) {
            if (rc.top > ys[i])
                break;
            if (rc.bottom > ys[i])
                spans.push_back({rc.left, rc.right});
        }
        NormalizeSpans(spans);
        AppendBand(r, ys[i], ys[i + 1], spans);
    }
    r.Finish();
    return r;
}

namespace {

// One polygon side turned to run downwards. nDir keeps the direction it was drawn in, 1 for down
// and -1 for up, which the winding rule adds up.
struct PolyEdge {
    double x0, y0, dxdy;   // upper end and slope
    int64_t yTop, yEnd;    // rows [yTop, yEnd) whose centres the edge crosses
    int nDir;
};

// The edges of the polygons, horizontal ones left out; coordinates are taken as 64-bit values so
// that no difference of two points overflows.
std::vector<PolyEdge> PolygonEdges(const POINT* apt, const int* anCounts, int nPolys)
{
    std::vector<PolyEdge> edges;
    const POINT* p = apt;
    for (int k = 0; k < nPolys; ++k) {
        // A negative count is read as no points, so p never steps backwards.
        int n = std::max(anCounts[k], 0);
        for (int i = 0; i < n; ++i) {
            // The modulo joins the last point to the first, so polygons need not be closed by the
            // caller.
            POINT a = p[i], b = p[(i + 1) % n];
            // Points lie on whole y values and row centres at y + 0.5, so a horizontal side
            // crosses no centre and its slope would divide by zero.
            if (a.y == b.y)
                continue;
            int nDir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                nDir = -1;
            }
            edges.push_back({double(a.x), double(a.y), (double(b.x) - a.x) / (double(b.y) - a.y), a.y, b.y, nDir});
        }
        p += n;
    }
    return edges;
}

// A pixel is inside when its centre is: [ceil(xa - 0.5), ceil(xb - 0.5)), held to int.
int SpanEdge(double x)
{
    // Pixel 2 has its centre at 2.5, so an edge at 2.5 gives 2 and one at 2.6 gives 3. The same
    // rounding on both sides means shapes sharing an edge neither overlap nor leave a gap. The
    // result is held before the cast because converting a double out of int's range is undefined.
    double v = std::ceil(x - 0.5);
    return v < -2147483648.0 ? INT_MIN : v > 2147483647.0 ? INT_MAX : int(v);
}

} // namespace

// Scan conversion by an active edge list: rows between two edge ends where every active edge is
// vertical come out as one band, so the work follows the edges and the rows whose spans change,
// not the polygon's height.
Region PolygonRegion(const POINT* apt, const int* anCounts, int nPolys, int nFillMode, RowRange range)
{
    std::vector<PolyEdge> edges = PolygonEdges(apt, anCounts, nPolys);
    std::sort(edges.begin(), edges.end(), [](const PolyEdge& a, const PolyEdge& b) { return a.yTop < b.yTop; });
    Region r;
    std::vector<size_t> active;
    std::vector<std::pair<double, int>> xs;
    Spans row;
    size_t iNext = 0;
    int64_t y = edges.empty() ? 0 : std::max<int64_t>(edges.front().yTop, range.yFrom);
    while (y < range.yTo && (iNext < edges.size() || !active.empty())) {
        // Edges are sorted by yTop, so those starting at or above this row form the next run. One
        // that already ended, as happens when the range begins below the polygon's top, is passed
        // without becoming active.
        while (iNext < edges.size() && edges[iNext].yTop <= y) {
            if (edges[iNext].yEnd > y)
                active.push_back(iNext);
            ++iNext;
        }
        active.erase(std::remove_if(active.begin(), active.end(), [&](size_t i) { return edges[i].yEnd <= y; }),
                     active.end());
        if (active.empty()) {
            if (iNext >= edges.size())
                break;
            // Nothing crosses this row, so the scan jumps over the gap to where the next edge
            // starts.
            y = std::max<int64_t>(edges[iNext].yTop, y + 1);
            continue;
        }
        // The rows up to the next edge end share the active list.
        int64_t yStop = std::min<int64_t>(range.yTo, iNext < edges.size() ? edges[iNext].yTop : INT64_MAX);
        bool bVertical = true;
        for (size_t i : active) {
            yStop = std::min(yStop, edges[i].yEnd);
            bVertical = bVertical && edges[i].dxdy == 0;
        }
        // Crossings of vertical edges do not move, so one span list holds up to yStop. A single
        // sloped edge among the active ones forces one row at a time: a rectangle 1000 rows high
        // takes one pass, a triangle of that height 1000.
        int64_t yBand = bVertical ? yStop : y + 1;
        double yc = double(y) + 0.5;
        xs.clear();
        for (size_t i : active)
            xs.push_back({edges[i].x0 + (yc - edges[i].y0) * edges[i].dxdy, edges[i].nDir});
        std::sort(xs.begin(), xs.end());
        row.clear();
        // A piece is filled where the directions summed so far are not zero. For a square 0 to 10
        // around one 3 to 7 drawn the same way, the sums are 1, 2, 1, 0 in size and the three
        // spans merge into {0,10}. Drawn the opposite way, they are 1, 0, 1, 0 and a hole remains.
        if (nFillMode == WINDING) {
            int nWind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                nWind += xs[i].second;
                if (nWind != 0)
                    row.push_back({SpanEdge(xs[i].first), SpanEdge(xs[i + 1].first)});
            }
        } else {
            // Crossings are taken in pairs, whatever their direction: 0, 3, 7, 10 fills {0,3} and
            // {7,10}.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                row.push_back({SpanEdge(xs[i].first), SpanEdge(xs[i + 1].first)});
        }
        // Two crossings with no pixel centre between them round to an empty span, which must go
        // before the band is appended.
        NormalizeSpans(row);
        AppendBand(r, int(y), int(yBand), row);
        y = yBand;
    }
    r.Finish();
    return r;
}

// Counts the rows crossed by at least one sloped edge, which are those PolygonRegion has to take
// singly; vertical edges are left out. Edges over [0,10), [5,15) and [20,22) count 10 + 5 + 2 =
// 17. PolygonRgn uses this to judge the cost before building anything.
int64_t PolygonRegionRows(const POINT* apt, const int* anCounts, int nPolys)
{
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const PolyEdge& e : PolygonEdges(apt, anCounts, nPolys))
        if (e.dxdy != 0)
            spans.push_back({e.yTop, e.yEnd});
    std::sort(spans.begin(), spans.end());
    int64_t nRows = 0, yDone = INT64_MIN;
    for (auto& s : spans) {
        // Rows up to yDone are already counted, so only the part of the edge below them is added.
        int64_t y0 = std::max(s.first, yDone);
        if (s.second > y0)
            nRows += s.second - y0;
        yDone = std::max(yDone, s.second);
    }
    return nRows;
}

// Writes one span per row from *pyFirst on, with {0,0} for a row without pixels so that index and
// row stay in step. In the box 0,0,4,4 row 0 has dy = -0.75 and a half width of 1.32, giving
// {1,3}; row 1 has 1.94, giving {0,4}.
void EllipseSpans(int l, int t, int r, int b, std::vector<std::pair<int, int>>* aRows, int* pyFirst, RowRange range)
{
    aRows->clear();
    int y0 = std::max(t, range.yFrom), y1 = std::min(b, range.yTo);
    if (pyFirst)
        *pyFirst = y0;
    if (r <= l || y1 <= y0)
        return;
    double cx = (double(l) + r) / 2.0, cy = (double(t) + b) / 2.0, rx = (double(r) - l) / 2.0, ry = (double(b) - t) / 2.0;
    for (int y = y0; y < y1; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        double hw = dy * dy < 1 ? rx * std::sqrt(1 - dy * dy) : 0;
        // Pixels whose centres lie within the ellipse, symmetric about its centre.
        int x0 = int(std::ceil(cx - hw - 0.5 - 1e-9));
        // The 1e-9 here and in x0 widens the span slightly on both sides, so that rounding errors
        // cannot drop a pixel centre lying on the outline on one side and keep it on the other.
        int x1 = int(std::floor(cx + hw - 0.5 + 1e-9)) + 1;
        if (x1 <= x0) {
            aRows->push_back({0, 0});
            continue;
        }
        aRows->push_back({std::max(x0, l), std::min(x1, r)});
    }
}

} // namespace gdi

using namespace gdi;

static HRGN NewRegion(Region rgn)
{
    auto p = std::make_unique<RegionObject>();
    p->rgn = std::move(rgn);
    return static_cast<HRGN>(Register(std::move(p)));
}

static RegionObject* Rgn(HRGN h) { return LookupAs<RegionObject>(h, OBJ_REGION); }

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(RegionFromRect(x1, y1, x2, y2)); }

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

// An elliptic or rounded region leaves out the rectangle's right column and bottom row as well:
// it is the shape Ellipse or RoundRect fills in the rectangle one pixel smaller each way, as
// Windows makes it (programs add 1 to a window's size for a rounded window region).
static RECT RoundedRegionRect(int x1, int y1, int x2, int y2)
{
    RECT rc = NormalizeRect(x1, y1, x2, y2);
    // A side of 1 has nothing left once its last column or row is taken off.
    if (rc.right - rc.left < 2 || rc.bottom - rc.top < 2)
        return RECT{0, 0, 0, 0};
    rc.right--;
    rc.bottom--;
    return rc;
}

HRGN WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    // A rectangle too small for the shape still yields a handle, to an empty region, not a null
    // one.
    RECT rc = RoundedRegionRect(x1, y1, x2, y2);
    if (IsRectEmpty(&rc))
        return CreateRectRgn(0, 0, 0, 0);
    std::vector<std::pair<int, int>> spans;
    EllipseSpans(rc.left, rc.top, rc.right, rc.bottom, &spans);
    std::vector<std::vector<std::pair<int, int>>> rows;
    for (auto& s : spans)
        rows.push_back({s});
    return NewRegion(RegionFromRowSpans(rc.top, rows));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* lprect)
{
    return lprect ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

// Computes one w by h ellipse and uses its upper rows for the top corners and its lower rows for
// the bottom ones; the rows between run the full width. The size of the corners may be given
// negative and is held to the rectangle.
Region gdi::RoundRectRegion(const RECT& rcGiven, int w, int h)
{
    RECT rc = NormalizeRect(rcGiven.left, rcGiven.top, rcGiven.right, rcGiven.bottom);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    w = std::min(std::abs(w), cx);
    h = std::min(std::abs(h), cy);
    if (w < 2 || h < 2)
        return RegionFromRect(rc.left, rc.top, rc.right, rc.bottom);
    std::vector<std::pair<int, int>> corner;
    EllipseSpans(0, 0, w, h, &corner);
    std::vector<std::vector<std::pair<int, int>>> rows(static_cast<size_t>(cy));
    // For an odd h the bottom takes the extra row: 5 splits into 2 and 3, so each ellipse row is
    // used once.
    int hTop = h / 2, hBottom = h - h / 2;
    for (int i = 0; i < cy; ++i) {
        int l = rc.left, r = rc.right;
        // With cy = 20 and h = 6, rows 0 to 2 use ellipse rows 0 to 2, rows 17 to 19 use 3 to 5,
        // and rows 3 to 16 get -1, meaning no corner.
        int k = i < hTop ? i : (i >= cy - hBottom ? h - (cy - i) : -1);
        if (k >= 0) {
            l = rc.left + corner[size_t(k)].first;
            // The ellipse row is as wide as both corners together, so the right inset is what it
            // lacks at its right end: {1,5} of w = 6 moves both sides in by 1.
            r = rc.right - (w - corner[size_t(k)].second);
        }
        rows[size_t(i)].push_back({l, r});
    }
    return RegionFromRowSpans(rc.top, rows);
}

HRGN WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h)
{
    // A rectangle too small arrives as zeros; the corners are then held to 0 and the result is an
    // empty region.
    return NewRegion(RoundRectRegion(RoundedRegionRect(x1, y1, x2, y2), w, h));
}

// Polygon regions take points of 28 bits, as the rest of GDI's device space: a polygon with a
// point beyond gives an empty region. One whose sloped edges cross more rows than a region of
// kMaxPolygonRows bands (64 MB of rectangles) is refused, as an allocation that failed.
static HRGN PolygonRgn(const POINT* apt, const INT* anCounts, int nPolys, int iMode)
{
    const int kLimit = 1 << 27, kMaxPolygonRows = 1 << 22;
    const POINT* p = apt;
    for (int k = 0; k < nPolys; ++k) {
        if (anCounts[k] < 0)
            return nullptr;
        // p runs on through all the polygons, as their points lie one after another in a single
        // array.
        for (int i = 0; i < anCounts[k]; ++i, ++p) {
            if (p->x < -kLimit || p->x >= kLimit || p->y < -kLimit || p->y >= kLimit)
                return NewRegion(Region());
        }
    }
    // Asked before the scan, which would otherwise build the rectangles first and only then turn
    // out too large.
    if (PolygonRegionRows(apt, anCounts, nPolys) > kMaxPolygonRows)
        return nullptr;
    return NewRegion(PolygonRegion(apt, anCounts, nPolys, iMode));
}

HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode)
{
    // Two points are accepted: the edge there and the one back cross each row at the same x, so
    // the region comes out empty.
    if (!pptl || cPoint < 2 || (iMode != ALTERNATE && iMode != WINDING))
        return nullptr;
    return PolygonRgn(pptl, &cPoint, 1, iMode);
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode)
{
    if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING))
        return nullptr;
    return PolygonRgn(pptl, pc, cPoly, iMode);
}

HRGN WINAPI ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData)
{
    // No data or a buffer short of a header is an invalid parameter; a header that says too small
    // a size or another type fails without a word.
    if (!lpData || nCount < sizeof(RGNDATAHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (lpData->rdh.dwSize < sizeof(RGNDATAHEADER) || lpData->rdh.iType != RDH_RECTANGLES)
        return nullptr;
    // nCount rectangles must fit in the buffer; the bound in the header is only a hint.
    // The rectangles follow the 32-byte header whatever dwSize says beyond that.
    uint64_t cbNeed = uint64_t(sizeof(RGNDATAHEADER)) + uint64_t(lpData->rdh.nCount) * sizeof(RECT);
    // The size is reckoned in 64 bits because a count of 0x10000000 times 16 bytes would wrap to 0
    // in 32 bits and pass this test.
    if (cbNeed > nCount)
        return nullptr;
    const RECT* prc = reinterpret_cast<const RECT*>(lpData->Buffer);
    std::vector<RECT> rects(prc, prc + lpData->rdh.nCount);
    if (lpx) {
        if (lpx->eM12 != 0 || lpx->eM21 != 0)
            return nullptr;   // rotation and shear are not supported
        // The copies are scaled and moved, not the caller's data. A negative scale swaps left with
        // right or top with bottom, which RegionFromRects puts in order again.
        for (RECT& r : rects) {
            r = {LONG(std::floor(r.left * lpx->eM11 + lpx->eDx + 0.5)), LONG(std::floor(r.top * lpx->eM22 + lpx->eDy + 0.5)),
                 LONG(std::floor(r.right * lpx->eM11 + lpx->eDx + 0.5)), LONG(std::floor(r.bottom * lpx->eM22 + lpx->eDy + 0.5))};
        }
    }
    return NewRegion(RegionFromRects(rects.data(), rects.size()));
}

// Called with no buffer it returns the size needed, and with one that is large enough it fills it.
// A region of 3 rectangles needs 32 + 3 * 16 = 80 bytes.
DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData)
{
    RegionObject* p = Rgn(hrgn);
    if (!p)
        return 0;
    DWORD cbNeed = DWORD(sizeof(RGNDATAHEADER) + p->rgn.aRects.size() * sizeof(RECT));
    if (!lpRgnData)
        return cbNeed;
    if (nCount < cbNeed)
        return 0;
    lpRgnData->rdh.dwSize = sizeof(RGNDATAHEADER);
    lpRgnData->rdh.iType = RDH_RECTANGLES;
    lpRgnData->rdh.nCount = DWORD(p->rgn.aRects.size());
    lpRgnData->rdh.nRgnSize = DWORD(p->rgn.aRects.size() * sizeof(RECT));
    lpRgnData->rdh.rcBound = p->rgn.rcBound;
    if (!p->rgn.aRects.empty())
        memcpy(lpRgnData->Buffer, p->rgn.aRects.data(), p->rgn.aRects.size() * sizeof(RECT));
    return cbNeed;   // the bytes written, whatever the buffer's size
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    RegionObject* pDst = Rgn(hrgnDst);
    RegionObject* p1 = Rgn(hrgnSrc1);
    if (!pDst || !p1 || iMode < RGN_AND || iMode > RGN_COPY)
        return ERROR;
    // Handled before the second source is looked up, so a copy works with any value in hrgnSrc2.
    if (iMode == RGN_COPY) {
        pDst->rgn = p1->rgn;
        return pDst->rgn.Complexity();
    }
    RegionObject* p2 = Rgn(hrgnSrc2);
    if (!p2)
        return ERROR;
    // The result is built as a separate region and assigned afterwards, so the destination may
    // also be one of the sources.
    pDst->rgn = CombineRegions(p1->rgn, p2->rgn, iMode);
    return pDst->rgn.Complexity();
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    RegionObject* p = Rgn(hrgn);
    if (!p)
        return FALSE;
    p->rgn = RegionFromRect(left, top, right, bottom);
    return TRUE;
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y)
{
    RegionObject* p = Rgn(hrgn);
    if (!p)
        return ERROR;
    p->rgn.Offset(x, y);
    return p->rgn.Complexity();
}

// Compares the lists rectangle by rectangle. That answers for the area because AppendBand merges
// equal touching bands, so the same shape built in different ways ends in the same list.
BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    RegionObject* a = Rgn(hrgn1);
    RegionObject* b = Rgn(hrgn2);
    // ERROR is 0, so a bad handle reads as FALSE, the same as regions that differ.
    if (!a || !b)
        return ERROR;
    if (a->rgn.aRects.size() != b->rgn.aRects.size())
        return FALSE;
    for (size_t i = 0; i < a->rgn.aRects.size(); ++i) {
        const RECT &r = a->rgn.aRects[i], &s = b->rgn.aRects[i];
        if (r.left != s.left || r.top != s.top || r.right != s.right || r.bottom != s.bottom)
            return FALSE;
    }
    return TRUE;
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y)
{
    RegionObject* p = Rgn(hrgn);
    return p && p->rgn.Contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect)
{
    RegionObject* p = Rgn(hrgn);
    if (!p || !lprect)
        return FALSE;
    // Intersects expects ordered sides, so the corners are put in order first and may be given
    // either way round.
    return p->rgn.Intersects(NormalizeRect(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    RegionObject* p = Rgn(hrgn);
    if (!p || !lprc)
        return ERROR;
    *lprc = p->rgn.rcBound;
    return p->rgn.Complexity();
}
