// Pixels, lines, shapes, region painting, flood fill and the window manager's rectangle calls.
// Shapes are built as sets of spans (regions) and painted once, so XOR mixes touch each pixel
// once; lines follow Windows' pixel choice and leave out their end point.
#include "gdi_core.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct PenInfo {
    bool bNull = true;
    uint32_t u = 0;
    uint32_t uBk = 0;
    bool bOpaqueGaps = false;
    int nWidth = 1;
    std::vector<int> aDash;   // on, off, on, off ... in pixels; empty = solid
};

PenInfo RealizePen(DC& dc, Surface& s)
{
    PenInfo pen;
    auto* p = LookupAs<PenObject>(dc.st.hPen, 0);
    if (!p || (p->Kind() != OBJ_PEN && p->Kind() != OBJ_EXTPEN))
        return pen;
    UINT uStyle = p->uStyle & PS_STYLE_MASK;
    if (uStyle == PS_NULL)
        return pen;
    pen.bNull = false;
    pen.u = PenPixel(dc, s, p->bDcPen ? dc.st.crDcPen : p->cr);
    pen.uBk = PixelFromColor(s, ResolveColor(dc, dc.st.crBk));
    pen.bOpaqueGaps = dc.st.nBkMode == OPAQUE;
    bool bGeometric = (p->uStyle & PS_TYPE_MASK) == PS_GEOMETRIC || p->Kind() == OBJ_PEN;
    if (p->nWidth > 1 && bGeometric)
        pen.nWidth = std::max(1, int(std::lround(p->nWidth * std::fabs(dc.ScaleX()))));
    switch (uStyle) {
    case PS_DASH: pen.aDash = {18, 6}; break;
    case PS_DOT: pen.aDash = {3, 3}; break;
    case PS_DASHDOT: pen.aDash = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: pen.aDash = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: pen.aDash = {1, 1}; break;
    case PS_USERSTYLE:
        for (DWORD d : p->aUserStyle)
            pen.aDash.push_back(int(std::max<DWORD>(d, 1)));
        if (pen.aDash.size() % 2)
            pen.aDash.push_back(pen.aDash.back());
        break;
    default: break;
    }
    // Styled pens wider than one pixel draw solid.
    if (pen.nWidth > 1 || (p->Kind() == OBJ_PEN && p->nWidth > 1))
        pen.aDash.clear();
    return pen;
}

// Pixels of a shape collected per row, painted in one go.
class SpanSet {
public:
    void Add(int y, int x0, int x1)
    {
        if (x1 > x0)
            m_rows[y].push_back({x0, x1});
    }
    void AddPixel(int x, int y) { Add(y, x, x + 1); }
    Region ToRegion() const
    {
        if (m_rows.empty())
            return Region();
        int y0 = m_rows.begin()->first, y1 = m_rows.rbegin()->first + 1;
        std::vector<std::vector<std::pair<int, int>>> rows(size_t(y1 - y0));
        for (auto& r : m_rows)
            rows[size_t(r.first - y0)] = r.second;
        return RegionFromRowSpans(y0, rows);
    }
    bool Empty() const { return m_rows.empty(); }

private:
    std::map<int, std::vector<std::pair<int, int>>> m_rows;
};

// Paints an area (surface coordinates) with one colour under the DC's mix.
void PaintSolid(DC& dc, Surface& s, const Region& area, uint32_t u)
{
    Pattern pat;
    pat.uSolid = u;
    FillRegionPattern(s, CombineRegions(area, dc.Clip(), RGN_AND), pat, Rop3FromRop2(dc.st.nRop2));
}

// Paints the pen band between a shape's outer and inner regions (device coordinates).
void PaintBand(DC& dc, Surface& s, const Region& outer, const Region& inner, uint32_t u)
{
    Region band = CombineRegions(outer, inner, RGN_DIFF);
    band.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
    PaintSolid(dc, s, band, u);
}

// Windows' line pixels: Bresenham with a bias for octants 3, 5, 6 and 8; end point excluded.
// Only the steps that can land in rcKeep are walked; skip(n) is told of the others, in order,
// so styled pens keep their phase.
template <class F, class G>
void LinePixels(POINT a, POINT b, const RECT& rcKeep, F plot, G skip)
{
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int nOctant;
    if (dy > 0)
        nOctant = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    else
        nOctant = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
    int64_t nBias = (nOctant == 3 || nOctant == 5 || nOctant == 6 || nOctant == 8) ? 1 : 0;
    // Major and minor axes: the major one moves every step.
    bool bXMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t dMaj = bXMajor ? std::llabs(dx) : std::llabs(dy), dMin = bXMajor ? std::llabs(dy) : std::llabs(dx);
    int64_t sMaj = (bXMajor ? dx : dy) < 0 ? -1 : 1, sMin = (bXMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t maj0 = bXMajor ? a.x : a.y, min0 = bXMajor ? a.y : a.x;
    int64_t kLo = bXMajor ? rcKeep.left : rcKeep.top, kHi = bXMajor ? rcKeep.right : rcKeep.bottom;
    int64_t mLo = bXMajor ? rcKeep.top : rcKeep.left, mHi = bXMajor ? rcKeep.bottom : rcKeep.right;
    int64_t err0 = 2 * dMin - dMaj;
    // Minor steps taken before step i (closed form of the error recurrence).
    auto minorSteps = [&](int64_t i) -> int64_t {
        if (i <= 0)
            return 0;
        int64_t q = err0 + nBias + 2 * dMin * (i - 1);
        return q <= 0 ? 0 : (q + 2 * dMaj - 1) / (2 * dMaj);
    };
    // Steps whose major coordinate is inside the keep range.
    int64_t iFrom = sMaj > 0 ? kLo - maj0 : maj0 - kHi + 1;
    int64_t iTo = sMaj > 0 ? kHi - maj0 : maj0 - kLo + 1;
    // And whose minor coordinate can be (the minor one moves dMin / dMaj per step).
    if (dMin > 0) {
        int64_t nLo = sMin > 0 ? mLo - min0 : min0 - mHi + 1, nHi = sMin > 0 ? mHi - min0 : min0 - mLo + 1;
        iFrom = std::max(iFrom, (nLo - 1) * dMaj / dMin - 1);
        iTo = std::min(iTo, (nHi + 1) * dMaj / dMin + 2);
    } else if (min0 < mLo || min0 >= mHi) {
        iTo = iFrom;
    }
    iFrom = std::max<int64_t>(iFrom, 0);
    iTo = std::min(iTo, dMaj);
    if (iFrom >= iTo) {
        skip(dMaj);
        return;
    }
    skip(iFrom);
    int64_t m = minorSteps(iFrom);
    int64_t err = err0 + 2 * dMin * iFrom - 2 * dMaj * m;
    int64_t maj = maj0 + sMaj * iFrom, mn = min0 + sMin * m;
    for (int64_t i = iFrom; i < iTo; ++i) {
        if (bXMajor)
            plot(int(maj), int(mn));
        else
            plot(int(mn), int(maj));
        if (err + nBias > 0) {
            mn += sMin;
            err += 2 * dMin - 2 * dMaj;
        } else {
            err += 2 * dMin;
        }
        maj += sMaj;
    }
    skip(dMaj - iTo);
}

// Draws a path of device points with the DC's pen; the style continues over its segments.
class PathPainter {
public:
    PathPainter(DC& dc, Surface& s) : m_dc(dc), m_s(s), m_pen(RealizePen(dc, s))
    {
        const RECT& rc = dc.Clip().rcBound;
        int m = m_pen.nWidth;
        m_rcKeep = {rc.left - m, rc.top - m, rc.right + m, rc.bottom + m};
    }
    bool Null() const { return m_pen.bNull; }

    void Segment(POINT a, POINT b)
    {
        if (m_pen.bNull)
            return;
        RECT rcDev = {m_rcKeep.left - m_dc.ptOrigin.x, m_rcKeep.top - m_dc.ptOrigin.y, m_rcKeep.right - m_dc.ptOrigin.x,
                      m_rcKeep.bottom - m_dc.ptOrigin.y};
        LinePixels(a, b, rcDev, [&](int x, int y) { Plot(x, y); }, [&](int64_t n) { AdvanceStyle(n); });
    }
    void Pixel(POINT pt)   // an end point that must be drawn (closing shapes)
    {
        if (!m_pen.bNull)
            Plot(pt.x, pt.y);
    }
    void Flush()
    {
        PaintSolid(m_dc, m_s, m_on.ToRegion(), m_pen.u);
        if (m_pen.bOpaqueGaps && !m_gap.Empty())
            PaintSolid(m_dc, m_s, m_gap.ToRegion(), m_pen.uBk);
        m_on = SpanSet();
        m_gap = SpanSet();
    }

private:
    void AdvanceStyle(int64_t n)
    {
        if (m_pen.aDash.empty() || n <= 0)
            return;
        int64_t nPeriod = 0;
        for (int d : m_pen.aDash)
            nPeriod += d;
        n %= nPeriod;
        while (n > 0) {
            int nLeft = m_pen.aDash[size_t(m_nDashIndex)] - m_nDashPos;
            if (n < nLeft) {
                m_nDashPos += int(n);
                return;
            }
            n -= nLeft;
            m_nDashPos = 0;
            m_nDashIndex = (m_nDashIndex + 1) % int(m_pen.aDash.size());
        }
    }

    void Plot(int x, int y)
    {
        x += m_dc.ptOrigin.x;
        y += m_dc.ptOrigin.y;
        bool bOn = true;
        bool bKeep = x >= m_rcKeep.left && x < m_rcKeep.right && y >= m_rcKeep.top && y < m_rcKeep.bottom;
        if (!m_pen.aDash.empty()) {
            bOn = (m_nDashIndex % 2) == 0;
            if (++m_nDashPos >= m_pen.aDash[size_t(m_nDashIndex)]) {
                m_nDashPos = 0;
                m_nDashIndex = (m_nDashIndex + 1) % int(m_pen.aDash.size());
            }
        }
        if (!bKeep)
            return;   // the style still advances, but nothing far outside the clip is kept
        if (!bOn) {
            m_gap.AddPixel(x, y);
            return;
        }
        if (m_pen.nWidth <= 1) {
            m_on.AddPixel(x, y);
            return;
        }
        // Wide pens: a round dot of the pen's width at each pixel of the path.
        int w = m_pen.nWidth;
        if (m_dot.empty())
            EllipseSpans(-(w / 2), -(w / 2), w - w / 2, w - w / 2, &m_dot);
        for (size_t i = 0; i < m_dot.size(); ++i)
            m_on.Add(y - w / 2 + int(i), x + m_dot[i].first, x + m_dot[i].second);
    }

    DC& m_dc;
    Surface& m_s;
    PenInfo m_pen;
    SpanSet m_on, m_gap;
    int m_nDashIndex = 0, m_nDashPos = 0;
    std::vector<std::pair<int, int>> m_dot;
    RECT m_rcKeep;
};

struct Target {
    DC* pdc = nullptr;
    Surface* ps = nullptr;
    explicit Target(HDC hdc)
    {
        pdc = LookupDC(hdc);
        ps = pdc ? pdc->Target() : nullptr;
    }
    explicit operator bool() const { return ps != nullptr; }
};

RECT DeviceBox(DC& dc, int l, int t, int r, int b)
{
    POINT a = dc.ToDevice(l, t), c = dc.ToDevice(r, b);
    return NormalizeRect(a.x, a.y, c.x, c.y);
}

// The clip's bounds in the DC's device coordinates, a pixel wider each way.
RECT VisibleBox(DC& dc, int nMargin = 1)
{
    RECT rc = dc.Clip().rcBound;
    return {rc.left - dc.ptOrigin.x - nMargin, rc.top - dc.ptOrigin.y - nMargin, rc.right - dc.ptOrigin.x + nMargin,
            rc.bottom - dc.ptOrigin.y + nMargin};
}

RowRange VisibleRows(DC& dc)
{
    RECT rc = VisibleBox(dc);
    RowRange r;
    r.yFrom = rc.top;
    r.yTo = rc.bottom;
    return r;
}

void PaintBrushArea(DC& dc, Surface& s, Region area, BYTE byRop)
{
    area.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
    PaintArea(dc, s, area, dc.st.hBrush, byRop);
}

// The ellipse in a device box: every pixel and the inner part left after a pen of width w.
void EllipseParts(const RECT& box, int w, Region* pFull, Region* pInner, RowRange range)
{
    std::vector<std::pair<int, int>> spans;
    int yFirst = box.top;
    // Rows next to the visible ones decide the outline too.
    range.yFrom -= w;
    range.yTo += w;
    EllipseSpans(box.left, box.top, box.right, box.bottom, &spans, &yFirst, range);
    int n = int(spans.size());
    std::vector<std::vector<std::pair<int, int>>> full(static_cast<size_t>(n)), inner(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        full[size_t(i)].push_back(spans[size_t(i)]);
        int a = spans[size_t(i)].first + w, b = spans[size_t(i)].second - w;
        for (int k = 1; k <= w; ++k) {
            for (int j : {i - k, i + k}) {
                if (j < 0 || j >= n) {
                    // Beyond the rows worked out: the ellipse's own end, or just not computed.
                    int yj = yFirst + j;
                    if (yj >= box.top && yj < box.bottom)
                        continue;
                    a = 1;
                    b = 0;
                } else if (spans[size_t(j)].second <= spans[size_t(j)].first) {
                    a = 1;
                    b = 0;
                } else {
                    a = std::max(a, spans[size_t(j)].first);
                    b = std::min(b, spans[size_t(j)].second);
                }
            }
        }
        if (b > a)
            inner[size_t(i)].push_back({a, b});
    }
    *pFull = RegionFromRowSpans(yFirst, full);
    *pInner = RegionFromRowSpans(yFirst, inner);
}

// Keeps the pixels of a region that inSweep(x, y) takes: those whose centres lie between two
// rays from (cx, cy) with directions (aCos[i], aSin[i]) (y up; a pixel's centre is half a pixel
// in). Along a row that misses the rays' origin the answer changes only where the rays cross
// the row. Pixels within a few of those crossings are tested one by one; every stretch between
// them takes the answer of its first pixel. The row through the origin is tested pixel by pixel.
template <class F>
Region KeepBetweenRays(const Region& rgn, double cx, double cy, const double (&aCos)[2], const double (&aSin)[2],
                       F inSweep)
{
    constexpr int kNear = 3;
    int yTop = rgn.rcBound.top;
    std::vector<std::vector<std::pair<int, int>>> rows(size_t(std::max(0L, long(rgn.rcBound.bottom - yTop))));
    std::vector<std::pair<int, int>> windows;
    for (const RECT& r : rgn.aRects)
        for (int y = r.top; y < r.bottom; ++y) {
            auto& out = rows[size_t(y - yTop)];
            auto keep = [&](int x0, int x1) {
                if (x1 <= x0)
                    return;
                if (!out.empty() && out.back().second == x0)
                    out.back().second = x1;
                else
                    out.push_back({x0, x1});
            };
            double dy = -(y + 0.5 - cy);
            windows.clear();
            if (dy != 0) {
                for (int i = 0; i < 2; ++i) {
                    double sn = aSin[i];
                    if (sn == 0 || (sn > 0) != (dy > 0))
                        continue;
                    double xc = cx + dy * aCos[i] / sn - 0.5;
                    if (!(xc > r.left - 2 * kNear && xc < r.right + 2 * kNear))
                        continue;
                    int x = int(std::floor(xc));
                    int x0 = std::max<int>(r.left, x - kNear), x1 = std::min<int>(r.right, x + kNear + 1);
                    if (x0 < x1)
                        windows.push_back({x0, x1});
                }
                std::sort(windows.begin(), windows.end());
            } else {
                windows.push_back({r.left, r.right});
            }
            int x = r.left;
            size_t w = 0;
            while (x < r.right) {
                while (w < windows.size() && windows[w].second <= x)
                    ++w;
                if (w < windows.size() && windows[w].first <= x) {
                    if (inSweep(x, y))
                        keep(x, x + 1);
                    ++x;
                    continue;
                }
                int xEnd = w < windows.size() ? int(windows[w].first) : int(r.right);
                if (inSweep(x, y))
                    keep(x, xEnd);
                x = xEnd;
            }
        }
    return RegionFromRowSpans(yTop, rows);
}

// Keeps the pixels of a region whose centres lie in the counter-clockwise sweep from angle a1
// to angle a2 about (cx, cy) (device space, y down).
Region SweepPart(const Region& rgn, double cx, double cy, double a1, double a2)
{
    double span = std::fmod(a2 - a1 + 4 * kPi, 2 * kPi);
    if (span == 0)
        return rgn;
    auto inSweep = [&](int x, int y) {
        double t = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
        return std::fmod(t - a1 + 4 * kPi, 2 * kPi) <= span;
    };
    const double aCos[2] = {std::cos(a1), std::cos(a2)}, aSin[2] = {std::sin(a1), std::sin(a2)};
    return KeepBetweenRays(rgn, cx, cy, aCos, aSin, inSweep);
}

// Keeps the pixels of a region that lie counter-clockwise from the radial line c-e1 to the line
// c-e2, as those lines are drawn: in whole pixels, a pixel on a line counting as on both sides.
// A pie's fill then reaches its radial lines and no further, and two pies sharing a radial line
// leave no pixel between them. span is the sweep's angle, which decides when rounding has put
// the two lines on one ray, or the second a little before the first: nothing for a thin slice,
// all for one that is nearly whole. Between those the lines decide.
Region SweepBetweenLines(const Region& rgn, POINT c, POINT e1, POINT e2, double span)
{
    int64_t u1x = int64_t(e1.x) - c.x, u1y = int64_t(c.y) - e1.y;
    int64_t u2x = int64_t(e2.x) - c.x, u2y = int64_t(c.y) - e2.y;
    int64_t k = u1x * u2y - u1y * u2x;
    bool bSameRay = k == 0 && u1x * u2x + u1y * u2y > 0;
    if (span == 0 || (span > 1.5 * kPi && (bSameRay || k > 0)))
        return rgn;
    if (span < 0.5 * kPi && (bSameRay || k < 0))
        return Region();
    auto cross = [](int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; };
    auto inSweep = [&](int x, int y) {
        int64_t vx = int64_t(x) - c.x, vy = int64_t(c.y) - y;
        bool bAfterFirst = cross(u1x, u1y, vx, vy) >= 0, bBeforeSecond = cross(vx, vy, u2x, u2y) >= 0;
        if (k > 0)
            return bAfterFirst && bBeforeSecond;
        if (k < 0)
            return bAfterFirst || bBeforeSecond;
        return bAfterFirst;   // opposite lines: the half on the left of the first
    };
    const double aCos[2] = {double(u1x), double(u2x)}, aSin[2] = {double(u1y), double(u2y)};
    return KeepBetweenRays(rgn, c.x + 0.5, c.y + 0.5, aCos, aSin, inSweep);
}

enum class ArcKind { Arc, Pie, Chord };

BOOL DrawArcShape(HDC hdc, ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    DC& dc = *tg.pdc;
    RECT box = DeviceBox(dc, l, t, r, b);
    if (RectEmpty(box))
        return TRUE;
    POINT p3 = dc.ToDevice(x3, y3), p4 = dc.ToDevice(x4, y4);
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    double a1 = std::atan2(-(p3.y - cy), p3.x - cx), a2 = std::atan2(-(p4.y - cy), p4.x - cx);
    // A y-up mapping mirrors the picture, so the logical counter-clockwise sweep turns around.
    bool bClockwise = dc.st.nArcDir == AD_CLOCKWISE;
    if ((dc.ScaleY() < 0) != (dc.ScaleX() < 0))
        bClockwise = !bClockwise;
    if (bClockwise)
        std::swap(a1, a2);
    PathPainter path(dc, *tg.ps);
    int w = 1;
    if (auto* p = LookupAs<PenObject>(dc.st.hPen, 0))
        w = p->nWidth > 1 ? std::max(1, int(std::lround(p->nWidth * std::fabs(dc.ScaleX())))) : 1;
    // Only the part of the ellipse the sweep reaches is worked out: the box of its end points,
    // the ends of the axes it passes, and the centre for a pie, widened for the pen.
    RECT rcVis = VisibleBox(dc, w + 1);
    double span = std::fmod(a2 - a1 + 4 * kPi, 2 * kPi);
    if (span != 0) {
        double x0 = cx, x1 = cx, y0 = cy, y1 = cy;
        bool bFirst = kind != ArcKind::Pie;
        // Where the ray at angle a leaves the ellipse.
        auto take = [&](double a) {
            double c = std::cos(a), sn = std::sin(a);
            double d = std::sqrt(c * c / (rx * rx) + sn * sn / (ry * ry));
            double x = cx + c / d, y = cy - sn / d;
            x0 = bFirst ? x : std::min(x0, x);
            x1 = bFirst ? x : std::max(x1, x);
            y0 = bFirst ? y : std::min(y0, y);
            y1 = bFirst ? y : std::max(y1, y);
            bFirst = false;
        };
        take(a1);
        take(a2);
        for (int k = 0; k < 4; ++k)
            if (std::fmod(k * kPi / 2 - a1 + 4 * kPi, 2 * kPi) <= span)
                take(k * kPi / 2);
        int m = w + 2;
        rcVis = IntersectRects(rcVis, RECT{LONG(std::floor(x0)) - m, LONG(std::floor(y0)) - m, LONG(std::ceil(x1)) + m,
                                           LONG(std::ceil(y1)) + m});
        if (RectEmpty(rcVis))
            return TRUE;
    }
    RowRange rows;
    rows.yFrom = rcVis.top;
    rows.yTo = rcVis.bottom;
    Region full, inner;
    EllipseParts(box, w, &full, &inner, rows);
    // Where the radials meet the ellipse through the outline's pixel centres: on the ray at the
    // radial's own angle, as the sweep takes it (the point at that angle of the ellipse's
    // parameter lies off the ray on a flat or tall ellipse, and the radial line went astray).
    // The point rounded, or where that lies outside the ellipse's pixels (as on small ellipses)
    // the nearest of the four round it that lies inside.
    auto inEllipse = [&](LONG x, LONG y) {
        std::vector<std::pair<int, int>> row;
        RowRange r;
        r.yFrom = int(y);
        r.yTo = int(y) + 1;
        EllipseSpans(box.left, box.top, box.right, box.bottom, &row, nullptr, r);
        return !row.empty() && x >= row[0].first && x < row[0].second;
    };
    auto onEllipse = [&](double a) {
        double px = std::max(rx - 0.5, 0.0), py = std::max(ry - 0.5, 0.0);
        double c = std::cos(a), sn = std::sin(a);
        double d = px > 0 && py > 0 ? std::sqrt(c * c / (px * px) + sn * sn / (py * py)) : 0;
        double x = cx - 0.5 + (d > 0 ? c / d : px * c), y = cy - 0.5 - (d > 0 ? sn / d : py * sn);
        POINT best = {LONG(std::lround(x)), LONG(std::lround(y))};
        if (inEllipse(best.x, best.y))
            return best;
        double dBest = -1;
        for (double ex : {std::floor(x), std::ceil(x)})
            for (double ey : {std::floor(y), std::ceil(y)}) {
                double dd = (ex - x) * (ex - x) + (ey - y) * (ey - y);
                if ((dBest < 0 || dd < dBest) && inEllipse(LONG(ex), LONG(ey))) {
                    best = {LONG(ex), LONG(ey)};
                    dBest = dd;
                }
            }
        return best;
    };
    POINT e1 = onEllipse(a1), e2 = onEllipse(a2);
    // Only what can be seen is swept pixel by pixel.
    Region visible = RegionFromRect(rcVis.left, rcVis.top, rcVis.right, rcVis.bottom);
    // With a pen, a pie's fill and the ends of its arc keep to its radial lines as drawn; the
    // line from the centre pixel cannot follow the exact angle, and a fill that did leaked past
    // the line or left a pixel unpainted between neighbouring slices.
    POINT c = {LONG(std::floor(cx)), LONG(std::floor(cy))};
    bool bAlongLines = kind == ArcKind::Pie && !path.Null() && (e1.x != c.x || e1.y != c.y) &&
                       (e2.x != c.x || e2.y != c.y);
    auto sweep = [&](const Region& rgn) {
        return bAlongLines ? SweepBetweenLines(rgn, c, e1, e2, span) : SweepPart(rgn, cx, cy, a1, a2);
    };
    if (kind != ArcKind::Arc) {
        Region area = CombineRegions(path.Null() ? full : inner, visible, RGN_AND);
        if (kind == ArcKind::Pie) {
            area = sweep(area);
        } else {
            // The segment cut off by the chord, on the side of the arc.
            double am = a1 + std::fmod(a2 - a1 + 4 * kPi, 2 * kPi) / 2;
            double mx = cx + rx * std::cos(am), my = cy - ry * std::sin(am);
            auto side = [&](double x, double y) { return (e2.x - e1.x) * (y - e1.y) - (e2.y - e1.y) * (x - e1.x); };
            double sm = side(mx, my);
            SpanSet seg;
            for (const RECT& rc : area.aRects)
                for (int y = rc.top; y < rc.bottom; ++y)
                    for (int x = rc.left; x < rc.right; ++x)
                        if (side(x, y) * sm >= 0)
                            seg.AddPixel(x, y);
            area = seg.ToRegion();
        }
        PaintBrushArea(dc, *tg.ps, area, Rop3FromRop2(dc.st.nRop2));
    }
    if (!path.Null()) {
        Region outline = sweep(CombineRegions(CombineRegions(full, inner, RGN_DIFF), visible, RGN_AND));
        if (kind == ArcKind::Pie) {
            path.Segment(c, e1);
            path.Segment(c, e2);
            path.Pixel(e1);
            path.Pixel(e2);
        } else if (kind == ArcKind::Chord) {
            path.Segment(e1, e2);
            path.Pixel(e2);
        }
        path.Flush();
        outline.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
        PaintSolid(dc, *tg.ps, outline, RealizePen(dc, *tg.ps).u);
    }
    return TRUE;
}

} // namespace

void PaintArea(DC& dc, Surface& s, const Region& area, HBRUSH hbr, BYTE byRop)
{
    Pattern pat;
    if (!RealizeBrush(dc, hbr, s, &pat) || pat.bNull)
        return;
    FillRegionPattern(s, CombineRegions(area, dc.Clip(), RGN_AND), pat, byRop);
}

} // namespace gdi

using namespace gdi;

// ---- pixels ---------------------------------------------------------------------------------------

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Target tg(hdc);
    if (!tg)
        return CLR_INVALID;
    POINT pt = tg.pdc->ToDevice(x, y);
    pt.x += tg.pdc->ptOrigin.x;
    pt.y += tg.pdc->ptOrigin.y;
    if (!tg.pdc->Clip().Contains(pt.x, pt.y))
        return CLR_INVALID;
    uint32_t u = PixelOfColor(*tg.pdc, *tg.ps, color);
    tg.ps->pDrv->pfnFillRow(*tg.ps, pt.x, pt.y, 1, u);
    return ColorFromPixel(*tg.ps, u);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    Target tg(hdc);
    if (!tg)
        return CLR_INVALID;
    POINT pt = tg.pdc->ToDevice(x, y);
    pt.x += tg.pdc->ptOrigin.x;
    pt.y += tg.pdc->ptOrigin.y;
    if (!tg.pdc->Clip().Contains(pt.x, pt.y))
        return CLR_INVALID;
    uint32_t u;
    tg.ps->pDrv->pfnGetRow(*tg.ps, pt.x, pt.y, 1, &u);
    return ColorFromPixel(*tg.ps, u);
}

// ---- lines ------------------------------------------------------------------------------------------

BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    PathPainter path(*tg.pdc, *tg.ps);
    path.Segment(tg.pdc->ToDevice(tg.pdc->st.ptCur.x, tg.pdc->st.ptCur.y), tg.pdc->ToDevice(x, y));
    path.Flush();
    tg.pdc->st.ptCur = {x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt)
{
    Target tg(hdc);
    if (!tg || !apt || cpt < 2)
        return FALSE;
    PathPainter path(*tg.pdc, *tg.ps);
    for (int i = 0; i + 1 < cpt; ++i)
        path.Segment(tg.pdc->ToDevice(apt[i].x, apt[i].y), tg.pdc->ToDevice(apt[i + 1].x, apt[i + 1].y));
    path.Flush();
    return TRUE;
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !apt)
        return FALSE;
    std::vector<POINT> pts(1, pdc->st.ptCur);
    pts.insert(pts.end(), apt, apt + cpt);
    if (!Polyline(hdc, pts.data(), int(pts.size())))
        return FALSE;
    pdc->st.ptCur = pts.back();
    return TRUE;
}

BOOL WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz)
{
    if (!apt || !asz)
        return FALSE;
    for (DWORD i = 0; i < csz; apt += asz[i], ++i)
        if (!Polyline(hdc, apt, int(asz[i])))
            return FALSE;
    return TRUE;
}

// ---- shapes -----------------------------------------------------------------------------------------

static BOOL DrawPolygons(HDC hdc, const POINT* apt, const INT* asz, int csz)
{
    Target tg(hdc);
    if (!tg || !apt || !asz || csz <= 0)
        return FALSE;
    DC& dc = *tg.pdc;
    std::vector<POINT> dev;
    int nTotal = 0;
    for (int i = 0; i < csz; ++i) {
        if (asz[i] < 2)
            return FALSE;
        nTotal += asz[i];
    }
    for (int i = 0; i < nTotal; ++i)
        dev.push_back(dc.ToDevice(apt[i].x, apt[i].y));
    PaintBrushArea(dc, *tg.ps, PolygonRegion(dev.data(), asz, csz, dc.st.nPolyFill, VisibleRows(dc)), Rop3FromRop2(dc.st.nRop2));
    PathPainter path(dc, *tg.ps);
    const POINT* p = dev.data();
    for (int i = 0; i < csz; p += asz[i], ++i)
        for (int k = 0; k < asz[i]; ++k)
            path.Segment(p[k], p[(k + 1) % asz[i]]);
    path.Flush();
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) { return DrawPolygons(hdc, apt, &cpt, 1); }

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) { return DrawPolygons(hdc, apt, asz, csz); }

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    DC& dc = *tg.pdc;
    RECT rc = DeviceBox(dc, left, top, right, bottom);
    if (RectEmpty(rc))
        return TRUE;
    PathPainter path(dc, *tg.ps);
    BYTE byRop = Rop3FromRop2(dc.st.nRop2);
    if (path.Null()) {
        // Without a pen the filled area is one pixel smaller each way, as on Windows.
        PaintBrushArea(dc, *tg.ps, RegionFromRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1), byRop);
        return TRUE;
    }
    int w = RealizePen(dc, *tg.ps).nWidth;
    // A wide pen is centred on the outline; PS_INSIDEFRAME keeps it inside the rectangle.
    auto* pPen = LookupAs<PenObject>(dc.st.hPen, 0);
    int h = (pPen && (pPen->uStyle & PS_STYLE_MASK) == PS_INSIDEFRAME) ? 0 : (w - 1) / 2;
    RECT inner = {rc.left + w - h, rc.top + w - h, rc.right - w + h, rc.bottom - w + h};
    if (!RectEmpty(inner))
        PaintBrushArea(dc, *tg.ps, RegionFromRect(inner.left, inner.top, inner.right, inner.bottom), byRop);
    if (w == 1) {
        POINT pts[5] = {{rc.left, rc.top}, {rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}, {rc.left, rc.bottom - 1}, {rc.left, rc.top}};
        for (int i = 0; i < 4; ++i)
            path.Segment(pts[i], pts[i + 1]);
        if (rc.right - rc.left == 1 || rc.bottom - rc.top == 1)
            path.Pixel(pts[2]);
        path.Flush();
        return TRUE;
    }
    Region outer = RegionFromRect(rc.left - h, rc.top - h, rc.right + h, rc.bottom + h);
    Region band = RectEmpty(inner) ? outer : CombineRegions(outer, RegionFromRect(inner.left, inner.top, inner.right, inner.bottom), RGN_DIFF);
    band.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
    PaintSolid(dc, *tg.ps, band, RealizePen(dc, *tg.ps).u);
    return TRUE;
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    DC& dc = *tg.pdc;
    RECT rc = DeviceBox(dc, left, top, right, bottom);
    int cw = std::abs(ScaleLengthToDeviceX(hdc, width)), ch = std::abs(ScaleLengthToDeviceY(hdc, height));
    Region outer = RoundRectRegion(rc, cw, ch);
    Region inner = RoundRectRegion(RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, std::max(cw - 2, 0),
                                   std::max(ch - 2, 0));
    PenInfo pen = RealizePen(dc, *tg.ps);
    PaintBrushArea(dc, *tg.ps, pen.bNull ? outer : inner, Rop3FromRop2(dc.st.nRop2));
    if (!pen.bNull)
        PaintBand(dc, *tg.ps, outer, inner, pen.u);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    DC& dc = *tg.pdc;
    RECT box = DeviceBox(dc, left, top, right, bottom);
    if (RectEmpty(box))
        return TRUE;
    PenInfo pen = RealizePen(dc, *tg.ps);
    Region full, inner;
    EllipseParts(box, pen.bNull ? 1 : pen.nWidth, &full, &inner, VisibleRows(dc));
    PaintBrushArea(dc, *tg.ps, pen.bNull ? full : inner, Rop3FromRop2(dc.st.nRop2));
    if (!pen.bNull)
        PaintBand(dc, *tg.ps, full, inner, pen.u);
    return TRUE;
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcShape(hdc, ArcKind::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    if (!Arc(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2))
        return FALSE;
    MoveToEx(hdc, xr2, yr2, nullptr);
    return TRUE;
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    return DrawArcShape(hdc, ArcKind::Pie, left, top, right, bottom, xr1, yr1, xr2, yr2);
}

BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return DrawArcShape(hdc, ArcKind::Chord, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---- flood fill -------------------------------------------------------------------------------------

BOOL WINAPI ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    Target tg(hdc);
    if (!tg)
        return FALSE;
    DC& dc = *tg.pdc;
    Surface& s = *tg.ps;
    POINT pt = dc.ToDevice(x, y);
    pt.x += dc.ptOrigin.x;
    pt.y += dc.ptOrigin.y;
    const Region& clip = dc.Clip();
    if (!clip.Contains(pt.x, pt.y))
        return FALSE;
    uint32_t uColor = PixelFromColor(s, ResolveColor(dc, color));
    std::vector<uint32_t> row(size_t(s.cx));
    auto fillable = [&](int px, int py) {
        if (!clip.Contains(px, py))
            return false;
        uint32_t u;
        s.pDrv->pfnGetRow(s, px, py, 1, &u);
        u &= s.nBpp == 32 ? 0xFFFFFF : s.PixelMask();
        return type == FLOODFILLSURFACE ? u == uColor : u != uColor;
    };
    if (!fillable(pt.x, pt.y))
        return FALSE;
    std::vector<std::vector<uint8_t>> seen(size_t(s.cy));
    SpanSet area;
    std::vector<POINT> stack = {pt};
    while (!stack.empty()) {
        POINT p = stack.back();
        stack.pop_back();
        std::vector<uint8_t>& rowSeen = seen[size_t(p.y)];
        if (rowSeen.empty())
            rowSeen.assign(size_t(s.cx), 0);
        if (rowSeen[size_t(p.x)] || !fillable(p.x, p.y))
            continue;
        int x0 = p.x, x1 = p.x + 1;
        while (x0 > 0 && !rowSeen[size_t(x0 - 1)] && fillable(x0 - 1, p.y))
            --x0;
        while (x1 < s.cx && !rowSeen[size_t(x1)] && fillable(x1, p.y))
            ++x1;
        for (int i = x0; i < x1; ++i)
            rowSeen[size_t(i)] = 1;
        area.Add(p.y, x0, x1);
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= s.cy)
                continue;
            for (int i = x0; i < x1; ++i)
                stack.push_back({i, ny});
        }
    }
    PaintArea(dc, s, area.ToRegion(), dc.st.hBrush, 0xF0);
    return TRUE;
}

BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }

// ---- regions on a DC ----------------------------------------------------------------------------------

// A region in logical coordinates as surface coordinates of the DC.
static Region RegionOnSurface(DC& dc, const Region& rgn)
{
    Region r;
    if (dc.IsMmText()) {
        r = rgn;
        r.Offset(dc.st.ptVpOrg.x - dc.st.ptWndOrg.x, dc.st.ptVpOrg.y - dc.st.ptWndOrg.y);
    } else {
        std::vector<RECT> rects;
        for (const RECT& rc : rgn.aRects)
            rects.push_back(DeviceBox(dc, rc.left, rc.top, rc.right, rc.bottom));
        r = RegionFromRects(rects.data(), rects.size());
    }
    r.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
    return r;
}

static HBRUSH BrushArg(HBRUSH hbr)
{
    // As on Windows, a system colour index + 1 stands for that colour's brush.
    uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
    if (v >= 1 && v <= 31)
        return GetSysColorBrush(int(v - 1));
    return hbr;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    Target tg(hdc);
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    hbr = BrushArg(hbr);
    if (!tg || !p || !LookupAs<BrushObject>(hbr, OBJ_BRUSH))
        return FALSE;
    PaintArea(*tg.pdc, *tg.ps, RegionOnSurface(*tg.pdc, p->rgn), hbr, 0xF0);
    return TRUE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn)
{
    Target tg(hdc);
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    if (!tg || !p)
        return FALSE;
    PaintArea(*tg.pdc, *tg.ps, RegionOnSurface(*tg.pdc, p->rgn), tg.pdc->st.hBrush, Rop3FromRop2(tg.pdc->st.nRop2));
    return TRUE;
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn)
{
    Target tg(hdc);
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    if (!tg || !p)
        return FALSE;
    Pattern pat;
    FillRegionPattern(*tg.ps, CombineRegions(RegionOnSurface(*tg.pdc, p->rgn), tg.pdc->Clip(), RGN_AND), pat, 0x55);
    return TRUE;
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h)
{
    Target tg(hdc);
    auto* p = LookupAs<RegionObject>(hrgn, OBJ_REGION);
    hbr = BrushArg(hbr);
    if (!tg || !p || w <= 0 || h <= 0)
        return FALSE;
    // The frame is what erosion by w x h takes away from the region.
    Region inner = p->rgn;
    for (POINT d : {POINT{w, 0}, POINT{-w, 0}, POINT{0, h}, POINT{0, -h}}) {
        Region shifted = p->rgn;
        shifted.Offset(d.x, d.y);
        inner = CombineRegions(inner, shifted, RGN_AND);
    }
    Region frame = CombineRegions(p->rgn, inner, RGN_DIFF);
    PaintArea(*tg.pdc, *tg.ps, RegionOnSurface(*tg.pdc, frame), hbr, 0xF0);
    return TRUE;
}

// ---- the window manager's rectangles ------------------------------------------------------------------

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DC* pdc = LookupDC(hDC);
    hbr = BrushArg(hbr);
    // Without a brush it fills with the one the DC holds, as Windows does.
    if (!pdc || !lprc || (hbr && !LookupAs<BrushObject>(hbr, OBJ_BRUSH)))
        return 0;
    HGDIOBJ hOld = hbr ? SelectObject(hDC, hbr) : nullptr;
    PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, PATCOPY);
    if (hOld)
        SelectObject(hDC, hOld);
    return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DC* pdc = LookupDC(hDC);
    hbr = BrushArg(hbr);
    if (!pdc || !lprc || !LookupAs<BrushObject>(hbr, OBJ_BRUSH))
        return 0;
    RECT r = *lprc;
    if (r.right <= r.left || r.bottom <= r.top)
        return 0;
    HGDIOBJ hOld = SelectObject(hDC, hbr);
    PatBlt(hDC, r.left, r.top, 1, r.bottom - r.top, PATCOPY);
    PatBlt(hDC, r.right - 1, r.top, 1, r.bottom - r.top, PATCOPY);
    PatBlt(hDC, r.left, r.top, r.right - r.left, 1, PATCOPY);
    PatBlt(hDC, r.left, r.bottom - 1, r.right - r.left, 1, PATCOPY);
    SelectObject(hDC, hOld);
    return 1;
}

BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc)
{
    if (!lprc)
        return FALSE;
    return PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, DSTINVERT);
}

BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc)
{
    Target tg(hDC);
    if (!tg || !lprc)
        return FALSE;
    DC& dc = *tg.pdc;
    RECT rc = DeviceBox(dc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    if (RectEmpty(rc))
        return TRUE;
    // Every other pixel of the frame is inverted, so drawing it twice removes it.
    Pattern pat;
    pat.bSolid = false;
    pat.w = pat.h = 2;
    uint32_t uOn = tg.ps->nBpp >= 24 ? 0xFFFFFF : tg.ps->PixelMask();
    pat.aPix = {uOn, 0, 0, uOn};
    pat.ptOrg = dc.ptOrigin;
    Region outer = RegionFromRect(rc.left, rc.top, rc.right, rc.bottom);
    Region frame = RectEmpty({rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1})
                       ? outer
                       : CombineRegions(outer, RegionFromRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1), RGN_DIFF);
    frame.Offset(dc.ptOrigin.x, dc.ptOrigin.y);
    FillRegionPattern(*tg.ps, CombineRegions(frame, dc.Clip(), RGN_AND), pat, 0x5A);
    return TRUE;
}
