// The raster engine: ternary raster operations compiled per operation code, brush patterns,
// blits with conversion, mirroring and stretching, and the blit and DIB-to-device calls.
#include "gdi_core.h"
#include "../kernel/files.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <mutex>
#include <utility>

namespace gdi {

// ---- ROP3 evaluation ------------------------------------------------------------------------------
namespace {

// Result bit for pattern P, source S, destination D is bit (P<<2 | S<<1 | D) of the code, so P, S
// and D themselves are the codes 0xF0, 0xCC and 0xAA. Every code gets the smallest expression of
// NOT, AND, OR and XOR over P, S and D that has its truth table, found here at compile time, and
// its own loop instantiated from that expression.
enum class RopOp : uint8_t { Zero, Ones, P, S, D, Not, And, Or, Xor };

struct RopExpr {
    RopOp op = RopOp::Zero;
    uint8_t a = 0, b = 0;    // operand codes
    uint8_t cost = 0xFF;     // operators in the expression; 0xFF while none is known
};

constexpr std::array<RopExpr, 256> MakeRopExprs()
{
    std::array<RopExpr, 256> e{};
    e[0x00] = {RopOp::Zero, 0, 0, 0};
    e[0xFF] = {RopOp::Ones, 0, 0, 0};
    e[0xF0] = {RopOp::P, 0, 0, 0};
    e[0xCC] = {RopOp::S, 0, 0, 0};
    e[0xAA] = {RopOp::D, 0, 0, 0};
    // Builds the codes of cost c from cheaper ones, cost by cost, until all 256 are known.
    int nKnown = 5;
    for (int c = 1; nKnown < 256; ++c) {
        for (int f = 0; f < 256; ++f) {
            if (e[f].cost + 1 == c && e[f ^ 0xFF].cost > c) {
                e[f ^ 0xFF] = {RopOp::Not, uint8_t(f), 0, uint8_t(c)};
                ++nKnown;
            }
        }
        for (int f = 0; f < 256; ++f) {
            if (e[f].cost >= c)
                continue;
            for (int g = f; g < 256; ++g) {
                if (e[f].cost + e[g].cost + 1 != c)
                    continue;
                const int aCodes[3] = {f & g, f | g, f ^ g};
                const RopOp aOps[3] = {RopOp::And, RopOp::Or, RopOp::Xor};
                for (int k = 0; k < 3; ++k) {
                    if (e[aCodes[k]].cost > c) {
                        e[aCodes[k]] = {aOps[k], uint8_t(f), uint8_t(g), uint8_t(c)};
                        ++nKnown;
                    }
                }
            }
        }
    }
    return e;
}
constexpr std::array<RopExpr, 256> kRopExprs = MakeRopExprs();

template <int F>
inline uint32_t Eval(uint32_t P, uint32_t S, uint32_t D)
{
    constexpr RopExpr e = kRopExprs[F];
    if constexpr (e.op == RopOp::Zero)
        return 0;
    else if constexpr (e.op == RopOp::Ones)
        return 0xFFFFFFFFu;
    else if constexpr (e.op == RopOp::P)
        return P;
    else if constexpr (e.op == RopOp::S)
        return S;
    else if constexpr (e.op == RopOp::D)
        return D;
    else if constexpr (e.op == RopOp::Not)
        return ~Eval<e.a>(P, S, D);
    else if constexpr (e.op == RopOp::And)
        return Eval<e.a>(P, S, D) & Eval<e.b>(P, S, D);
    else if constexpr (e.op == RopOp::Or)
        return Eval<e.a>(P, S, D) | Eval<e.b>(P, S, D);
    else
        return Eval<e.a>(P, S, D) ^ Eval<e.b>(P, S, D);
}

template <int R>
void RopRowT(uint32_t* __restrict pd, const uint32_t* __restrict ps, const uint32_t* __restrict pp, int n)
{
    constexpr bool bS = ((R >> 2) & 0x33) != (R & 0x33);
    constexpr bool bP = ((R >> 4) & 0x0F) != (R & 0x0F);
    for (int i = 0; i < n; ++i) {
        uint32_t S = 0, P = 0;
        if constexpr (bS)
            S = ps[i];
        if constexpr (bP)
            P = pp[i];
        pd[i] = Eval<R>(P, S, pd[i]);
    }
}

// A solid brush: P is one value for the whole blit, so the loop is a function of S and D alone,
// with the pattern's terms worked out before it.
template <int R>
void RopSolidRowT(uint32_t* __restrict pd, const uint32_t* __restrict ps, uint32_t P, int n)
{
    constexpr bool bS = ((R >> 2) & 0x33) != (R & 0x33);
    for (int i = 0; i < n; ++i) {
        uint32_t S = 0;
        if constexpr (bS)
            S = ps[i];
        pd[i] = Eval<R>(P, S, pd[i]);
    }
}
using RopSolidRowFn = void (*)(uint32_t* pd, const uint32_t* ps, uint32_t P, int n);

template <size_t... I>
constexpr std::array<RopRowFn, 256> MakeRopTable(std::index_sequence<I...>)
{
    return {{&RopRowT<int(I)>...}};
}
template <size_t... I>
constexpr std::array<RopSolidRowFn, 256> MakeRopSolidTable(std::index_sequence<I...>)
{
    return {{&RopSolidRowT<int(I)>...}};
}
constexpr std::array<RopRowFn, 256> kRopTable = MakeRopTable(std::make_index_sequence<256>());
constexpr std::array<RopSolidRowFn, 256> kRopSolidTable = MakeRopSolidTable(std::make_index_sequence<256>());

// One operation chosen once per blit: the solid-brush loop where the pattern is one value.
class BoundRop {
public:
    BoundRop(BYTE byRop, const Pattern* pPat)
    {
        if (pPat && pPat->bSolid && RopUsesPattern(byRop)) {
            m_fnSolid = kRopSolidTable[byRop];
            m_uP = pPat->uSolid;
        } else {
            m_fn = kRopTable[byRop];
        }
    }
    bool SolidPattern() const { return m_fnSolid != nullptr; }
    void operator()(uint32_t* pd, const uint32_t* ps, const uint32_t* pp, int n) const
    {
        if (m_fnSolid)
            m_fnSolid(pd, ps, m_uP, n);
        else
            m_fn(pd, ps, pp, n);
    }

private:
    RopRowFn m_fn = nullptr;
    RopSolidRowFn m_fnSolid = nullptr;
    uint32_t m_uP = 0;
};

const BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},   // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},   // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},   // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},   // HS_DIAGCROSS
};

int Mod(int a, int m)
{
    int r = a % m;
    return r < 0 ? r + m : r;
}

// The pattern's values (and mask) for n pixels of row y from x.
void PatternRow(const Pattern& pat, int x, int y, int n, uint32_t* pu, uint8_t* pm)
{
    if (pat.bSolid) {
        for (int i = 0; i < n; ++i)
            pu[i] = pat.uSolid;
        return;
    }
    int py = Mod(y - pat.ptOrg.y, pat.h);
    int px = Mod(x - pat.ptOrg.x, pat.w);
    const uint32_t* pRow = &pat.aPix[size_t(py) * size_t(pat.w)];
    const uint8_t* pMaskRow = pat.aMask.empty() ? nullptr : &pat.aMask[size_t(py) * size_t(pat.w)];
    // One period from px, then the row repeats itself: copy what is made, doubling.
    int nFirst = std::min(n, pat.w);
    for (int i = 0, k = px; i < nFirst; ++i) {
        pu[i] = pRow[k];
        if (pm)
            pm[i] = pMaskRow ? pMaskRow[k] : 1;
        if (++k == pat.w)
            k = 0;
    }
    for (int nDone = nFirst; nDone < n;) {
        int nCopy = std::min(nDone, n - nDone);
        memcpy(pu + nDone, pu, size_t(nCopy) * sizeof(uint32_t));
        if (pm)
            memcpy(pm + nDone, pm, size_t(nCopy));
        nDone += nCopy;
    }
}

// Applies one operation to dest pixels [x, x + n) of row y with ready source/pattern rows.
void ApplyRow(Surface& dst, int x, int y, int n, const uint32_t* ps, const uint32_t* pp, const uint8_t* pm,
              const BoundRop& fn, std::vector<uint32_t>& tmp)
{
    if (dst.fmt == Format::Rgb32 && !pm) {
        fn(dst.Row32(y) + x, ps, pp, n);
        return;
    }
    if (tmp.size() < size_t(n) * 2)
        tmp.resize(size_t(n) * 2);
    uint32_t* pd = tmp.data();
    dst.pDrv->pfnGetRow(dst, x, y, n, pd);
    if (pm) {
        uint32_t* pOrig = pd + n;
        memcpy(pOrig, pd, size_t(n) * 4);
        fn(pd, ps, pp, n);
        for (int i = 0; i < n; ++i)
            if (!pm[i])
                pd[i] = pOrig[i];
    } else {
        fn(pd, ps, pp, n);
    }
    dst.pDrv->pfnPutRow(dst, x, y, n, pd);
}

// Whether the bits of two surfaces overlap (a DIB section and a view of one file, say).
bool SharesMemory(const Surface& a, const Surface& b)
{
    const uintptr_t aLo = uintptr_t(a.pMem), aHi = aLo + size_t(a.nStride) * size_t(a.cy);
    const uintptr_t bLo = uintptr_t(b.pMem), bHi = bLo + size_t(b.nStride) * size_t(b.cy);
    return aLo < bHi && bLo < aHi;
}

// Rows of a banded region, in either direction; calls f(y, x0, x1) per span within rc.
template <class F>
void ForEachSpan(const Region& clip, const RECT& rc, bool bBottomUp, F f)
{
    const std::vector<RECT>& a = clip.aRects;
    // Bands: runs of rectangles with the same top.
    std::vector<std::pair<size_t, size_t>> bands;
    for (size_t i = 0; i < a.size();) {
        size_t j = i;
        while (j < a.size() && a[j].top == a[i].top)
            ++j;
        if (a[i].bottom > rc.top && a[i].top < rc.bottom)
            bands.push_back({i, j});
        i = j;
    }
    auto doBand = [&](const std::pair<size_t, size_t>& b) {
        int y0 = std::max<int>(a[b.first].top, rc.top), y1 = std::min<int>(a[b.first].bottom, rc.bottom);
        for (int k = 0; k < y1 - y0; ++k) {
            int y = bBottomUp ? y1 - 1 - k : y0 + k;
            for (size_t i = b.first; i < b.second; ++i) {
                int x0 = std::max<int>(a[i].left, rc.left), x1 = std::min<int>(a[i].right, rc.right);
                if (x0 < x1)
                    f(y, x0, x1);
            }
        }
    };
    if (bBottomUp)
        for (auto it = bands.rbegin(); it != bands.rend(); ++it)
            doBand(*it);
    else
        for (auto& b : bands)
            doBand(b);
}

} // namespace

BYTE Rop3FromRop2(int nRop2)
{
    int r2 = (nRop2 - 1) & 0x0F;
    BYTE r3 = 0;
    for (int k = 0; k < 8; ++k) {
        int p = (k >> 2) & 1, d = k & 1;
        if (r2 & (1 << ((p << 1) | d)))
            r3 |= BYTE(1 << k);
    }
    return r3;
}

bool RealizeBrush(DC& dc, HBRUSH hbr, Surface& dst, Pattern* pPat)
{
    auto* pb = LookupAs<BrushObject>(hbr, OBJ_BRUSH);
    if (!pb)
        return false;
    Pattern& pat = *pPat;
    pat = Pattern();
    pat.ptOrg = {dc.st.ptBrushOrg.x + dc.ptOrigin.x, dc.st.ptBrushOrg.y + dc.ptOrigin.y};
    switch (pb->uStyle) {
    case BS_NULL: pat.bNull = true; return true;
    case BS_SOLID:
        pat.uSolid = PixelFromColor(dst, ResolveColor(dc, pb->bDcBrush ? dc.st.crDcBrush : pb->cr));
        return true;
    case BS_HATCHED: {
        pat.bSolid = false;
        pat.w = pat.h = 8;
        uint32_t uFore = PixelFromColor(dst, ResolveColor(dc, pb->cr));
        uint32_t uBack = PixelFromColor(dst, ResolveColor(dc, dc.st.crBk));
        bool bOpaque = dc.st.nBkMode == OPAQUE;
        pat.aPix.resize(64);
        if (!bOpaque)
            pat.aMask.resize(64);
        const BYTE* pHatch = kHatches[pb->uHatch < 6 ? pb->uHatch : 0];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool bOn = (pHatch[y] >> (7 - x)) & 1;
                pat.aPix[size_t(y * 8 + x)] = bOn ? uFore : uBack;
                if (!bOpaque)
                    pat.aMask[size_t(y * 8 + x)] = bOn;
            }
        return true;
    }
    default: {
        if (!pb->pPattern)
            return false;
        const Surface& src = *pb->pPattern;
        pat.bSolid = false;
        pat.w = src.cx;
        pat.h = src.cy;
        pat.aPix.resize(size_t(src.cx) * size_t(src.cy));
        if (src.bMonoDdb) {
            // A monochrome pattern takes the DC's text (0) and background (1) colours; on a
            // monochrome device bitmap its bits are copied.
            uint32_t au[2] = {0, 1};
            if (!dst.bMonoDdb) {
                au[0] = PixelFromColor(dst, ResolveColor(dc, dc.st.crText));
                au[1] = PixelFromColor(dst, ResolveColor(dc, dc.st.crBk));
            }
            for (int y = 0; y < src.cy; ++y) {
                uint32_t* pRow = &pat.aPix[size_t(y) * size_t(src.cx)];
                src.pDrv->pfnGetRow(src, 0, y, src.cx, pRow);
                for (int x = 0; x < src.cx; ++x)
                    pRow[x] = au[pRow[x] & 1];
            }
            return true;
        }
        // A DIB_PAL_COLORS pattern takes its colours from the palette of the DC it paints in.
        Surface view;
        if (!pb->aPalIndexes.empty()) {
            view.fmt = src.fmt;
            view.cx = src.cx;
            view.cy = src.cy;
            view.nBpp = src.nBpp;
            view.nStride = src.nStride;
            view.nPitch = src.nPitch;
            view.pTop = src.pTop;
            view.pMem = src.pMem;
            view.pDrv = src.pDrv;
            view.aColors = PaletteColors(&dc, pb->aPalIndexes);
            view.aColors.resize(src.aColors.size(), RGBQUAD{0, 0, 0, 0});
        }
        const Surface& from = pb->aPalIndexes.empty() ? src : view;
        RowConverter conv(from, dst, ConvertRules());
        for (int y = 0; y < src.cy; ++y)
            conv.Convert(0, y, src.cx, &pat.aPix[size_t(y) * size_t(src.cx)]);
        return true;
    }
    }
}

void FillRectPattern(Surface& dst, const Region& clip, const RECT& rcIn, const Pattern& pat, BYTE byRop)
{
    if (pat.bNull && RopUsesPattern(byRop))
        return;
    RECT rc = IntersectRects(rcIn, clip.rcBound);
    if (RectEmpty(rc))
        return;
    bool bMask = !pat.aMask.empty();
    bool bFill = !bMask && (byRop == 0xF0 || byRop == 0x00 || byRop == 0xFF) && (pat.bSolid || byRop != 0xF0);
    uint32_t uFill = byRop == 0xF0 ? pat.uSolid : byRop == 0x00 ? 0 : 0xFFFFFFFFu;
    int cx = rc.right - rc.left;
    const BoundRop rop(byRop, &pat);
    // The pattern's row, made only where it is worked out span by span (as in Blit).
    const bool bPatRow = !bFill && !rop.SolidPattern();
    std::unique_ptr<uint32_t[]> prow(bPatRow ? new uint32_t[size_t(cx)] : nullptr);
    std::vector<uint32_t> tmp;
    std::vector<uint8_t> mrow(bMask ? size_t(cx) : 0);
    ForEachSpan(clip, rc, dst.nPitch < 0, [&](int y, int x0, int x1) {
        int n = x1 - x0;
        if (bFill) {
            dst.pDrv->pfnFillRow(dst, x0, y, n, uFill);
            return;
        }
        if (bPatRow)
            PatternRow(pat, x0, y, n, prow.get(), bMask ? mrow.data() : nullptr);
        ApplyRow(dst, x0, y, n, nullptr, prow.get(), bMask ? mrow.data() : nullptr, rop, tmp);
    });
}

void FillRegionPattern(Surface& dst, const Region& area, const Pattern& pat, BYTE byRop)
{
    if (!area.Empty())
        FillRectPattern(dst, area, area.rcBound, pat, byRop);
}

namespace {

// Source column or row of a destination one, k of cDst mapped onto cSrc.
int MapIndex(int k, int cDst, int cSrc, bool bFlip)
{
    int s = cSrc == cDst ? k : int(int64_t(k) * cSrc / cDst);
    return bFlip ? cSrc - 1 - s : s;
}

// A negative extent mirrors and runs back from its start pixel, which it includes; when
// source and destination both run back, there is no mirror and both are the plain
// rectangles before their start pixels (as Windows does) - unless the other axis mirrors:
// then the two runs back are two mirrors, each from its start pixel, and cancel.
void NormalizeExtent(bool bSrc, int& d, int& cd, int& s, int& cs, bool& bFlip, bool bOtherMirrors)
{
    if (bSrc && cd < 0 && cs < 0 && !bOtherMirrors) {
        d += cd;
        cd = -cd;
        s += cs;
        cs = -cs;
        return;
    }
    if (cd < 0) { d += cd + 1; cd = -cd; bFlip = !bFlip; }
    if (cs < 0) { s += cs + 1; cs = -cs; bFlip = !bFlip; }
}

// A mirrored copy whose source rectangle reaches past the source is cut on the same side of
// the destination as of the source, as if it were not mirrored (Windows does so), and only
// then mirrored into what is left.
bool ClipMirrored(int& d, int& cd, int& s, int& cs, int cSurf)
{
    int64_t cutLo = std::max<int64_t>(0, -int64_t(s)), cutHi = std::max<int64_t>(0, int64_t(s) + cs - cSurf);
    if (cutLo + cutHi >= cs)
        return false;
    int64_t dLo = cutLo * cd / cs, dHi = cutHi * cd / cs;
    d += int(dLo);
    cd -= int(dLo + dHi);
    s += int(cutLo);
    cs -= int(cutLo + cutHi);
    return cd > 0;
}

// An enlargement picks one source row for several destination rows in turn: a row whose
// spans lie in those of the row picked just before it from the same source row copies that
// row's pixels. Not where the surfaces share memory: writing one could change the other.
struct PickedRow {
    int nY = INT_MIN, nSy = -1;
    std::vector<std::pair<int, int>> aSpans;
    bool Covers(int sy, int x0, int x1) const
    {
        if (sy != nSy)
            return false;
        for (const auto& span : aSpans)
            if (span.first <= x0 && x1 <= span.second)
                return true;
        return false;
    }
};

// One blit: Plan works out the rectangles, the source column of each destination column and
// the way its spans go; Span hands each span to the function of its way.
class BlitRun {
public:
    explicit BlitRun(const BlitParams& params) : p(params), dst(*params.pDst) {}
    bool Plan();            // false: nothing to draw
    bool CopyWholeRows();   // true: the blit was one pass over whole rows
    void Span(int y, int x0, int x1);

    const Region* pClip = nullptr;
    RECT rc = {};
    bool bBottomUp = false;

private:
    bool PlanExtents();
    bool PlanColumns(const RECT& rcVis);
    void MoveRow(int y, int sy, int x0, int sx0, int n);
    const uint32_t* CombinedRow(int j, int x0, int x1, int n);
    void PickInto(int y, int sy, int x0, int x1, int n);
    const uint32_t* PickedSource(int sy, int x0, int x1, int n);
    void Apply(int y, int j, int x0, int n, const uint32_t* ps);

    const BlitParams& p;
    Surface& dst;
    const Surface* pSrc = nullptr;
    int xd = 0, yd = 0, cxd = 0, cyd = 0;
    int xs = 0, ys = 0, cxs = 0, cys = 0;
    bool bFlipX = false, bFlipY = false;
    bool bStretch = false, bCombine = false, bAndScans = false;
    int kLo = 0;
    std::vector<int> colMap;   // source column of destination column kLo + i (-1 outside the source)
    Region whole;
    std::unique_ptr<RowConverter> conv;
    bool bDirect = false, bMoveRows = false, bDirectPick = false, bReuseRows = false, bConvertInto = false;
    PickedRow picked, prevPicked;
    bool bUsesPat = false, bPatMask = false, bPatRow = false;
    std::unique_ptr<uint32_t[]> srow, prow;
    std::vector<uint32_t> sfull, tmp, mrowFg;
    std::vector<uint8_t> pmask;
    BoundRop rop{0xCC, nullptr}, ropBack{0xAA, nullptr};
};

bool BlitRun::PlanExtents()
{
    xd = p.xDst, yd = p.yDst, cxd = p.cxDst, cyd = p.cyDst;
    xs = p.xSrc, ys = p.ySrc, cxs = p.cxSrc, cys = p.cySrc;
    pSrc = RopUsesSource(p.byRop) || (p.pMask && RopUsesSource(p.byRopBack)) ? p.pSrc : nullptr;
    auto mirrors = [&](int cd, int cs) { return pSrc ? (cd < 0) != (cs < 0) : cd < 0; };
    const bool bMirrorsX = mirrors(cxd, cxs), bMirrorsY = mirrors(cyd, cys);
    NormalizeExtent(pSrc != nullptr, xd, cxd, xs, cxs, bFlipX, bMirrorsY);
    NormalizeExtent(pSrc != nullptr, yd, cyd, ys, cys, bFlipY, bMirrorsX);
    if (cxd == 0 || cyd == 0)
        return false;
    if (pSrc && (cxs == 0 || cys == 0))
        return false;
    if (pSrc && ((bFlipX && !ClipMirrored(xd, cxd, xs, cxs, pSrc->cx)) ||
                 (bFlipY && !ClipMirrored(yd, cyd, ys, cys, pSrc->cy))))
        return false;
    if (!pSrc) {
        cxs = cxd;
        cys = cyd;
        bFlipX = bFlipY = false;
    }
    bStretch = cxs != cxd || cys != cyd;
    bCombine = pSrc && (cxs > cxd || cys > cyd) && (p.nStretchMode == BLACKONWHITE || p.nStretchMode == WHITEONBLACK);
    bAndScans = p.nStretchMode == BLACKONWHITE;
    return true;
}

// Only the destination columns and rows that can be seen are worked out.
bool BlitRun::PlanColumns(const RECT& rcVis)
{
    int64_t vx0 = std::max<int64_t>(xd, rcVis.left), vx1 = std::min<int64_t>(int64_t(xd) + cxd, rcVis.right);
    int64_t vy0 = std::max<int64_t>(yd, rcVis.top), vy1 = std::min<int64_t>(int64_t(yd) + cyd, rcVis.bottom);
    if (vx0 >= vx1 || vy0 >= vy1)
        return false;
    kLo = int(vx0 - xd);
    const int kHi = int(vx1 - xd);
    int kMin = kLo, kMax = kHi;
    if (pSrc && !bStretch && !bFlipX) {
        kMin = std::max(kLo, -xs);
        kMax = std::min(kHi, pSrc->cx - xs);
        if (kMin >= kMax)
            return false;
    } else if (pSrc) {
        colMap.resize(size_t(kHi - kLo));
        kMin = kHi;
        kMax = kLo;
        for (int k = kLo; k < kHi; ++k) {
            int sx = xs + MapIndex(k, cxd, cxs, bFlipX);
            bool bIn = sx >= 0 && sx < pSrc->cx;
            colMap[size_t(k - kLo)] = bIn ? sx : -1;
            if (bIn) {
                kMin = std::min(kMin, k);
                kMax = std::max(kMax, k + 1);
            }
        }
        if (kMin >= kMax)
            return false;
    }
    rc = {xd + kMin, LONG(vy0), xd + kMax, LONG(vy1)};
    return true;
}

bool BlitRun::Plan()
{
    if (!PlanExtents())
        return false;
    RECT rcVis = {0, 0, dst.cx, dst.cy};
    if (p.pClip)
        rcVis = IntersectRects(rcVis, p.pClip->rcBound);
    if (!PlanColumns(rcVis))
        return false;
    pClip = p.pClip;
    if (!pClip) {
        whole.SetRect(rc);
        pClip = &whole;
    }
    // Rows overlapping their source run away from it; others in the destination's memory order.
    bool bSame = pSrc == &dst;
    bBottomUp = bSame ? ys < yd : dst.nPitch < 0;
    if (pSrc)
        conv = std::make_unique<RowConverter>(*pSrc, dst, p.rules);
    bDirect = pSrc && !bStretch && !bFlipX && conv->Identity() && pSrc->fmt == Format::Rgb32 && !bSame;
    // A plain copy inside one 32-bit surface to other rows (a scroll): each span is moved as it
    // is, the rows taken away from the overlap as above.
    bMoveRows = bSame && !bStretch && !bFlipX && conv->Identity() && pSrc->fmt == Format::Rgb32 &&
                p.byRop == 0xCC && !p.pMask;
    bDirectPick = pSrc && (bStretch || bFlipX) && !bCombine && conv->Identity() && pSrc->fmt == Format::Rgb32 &&
                  !bSame && p.byRop == 0xCC && !p.pMask;
    bReuseRows = bDirectPick && cys < cyd && !SharesMemory(*pSrc, dst);
    // A plain copy into a 32-bit surface converts each row straight into its place, not into a
    // row of its own first: the skins' rows at every paint.
    bConvertInto = pSrc && !bDirect && !bStretch && !bFlipX && p.byRop == 0xCC && !p.pMask &&
                   dst.fmt == Format::Rgb32 && !SharesMemory(*pSrc, dst);
    bUsesPat = RopUsesPattern(p.byRop) || (p.pMask && RopUsesPattern(p.byRopBack));
    if (bUsesPat && (!p.pPat || p.pPat->bNull))
        return false;
    bPatMask = bUsesPat && !p.pPat->aMask.empty();
    int cx = rc.right - rc.left;
    // A row of the source's pixels and one of the pattern's, made only where a span is worked out
    // in them before it is written, and not cleared: each use fills what it reads.
    const bool bSrcRow = pSrc && !bDirect && !bConvertInto && !bDirectPick && !bMoveRows;
    bPatRow = bUsesPat && !p.pPat->bSolid;
    if (bSrcRow)
        srow.reset(new uint32_t[size_t(cx)]);
    if (bPatRow)
        prow.reset(new uint32_t[size_t(cx)]);
    if (bPatMask)
        pmask.resize(size_t(cx));
    if (pSrc && (bStretch || bFlipX))
        sfull.resize(size_t(pSrc->cx));
    rop = BoundRop(p.byRop, bUsesPat ? p.pPat : nullptr);
    ropBack = BoundRop(p.byRopBack, bUsesPat ? p.pPat : nullptr);
    return true;
}

// Whole rows of two 32-bit surfaces of one width and row order follow each other in memory as
// one long row: a single pass takes them all, instead of a pass per row.
bool BlitRun::CopyWholeRows()
{
    if (!(bDirect && !bFlipY && dst.fmt == Format::Rgb32 && !p.pMask && (!bUsesPat || rop.SolidPattern()) &&
          pClip->aRects.size() == 1))
        return false;
    RECT r = IntersectRects(pClip->aRects[0], rc);
    int sy0 = ys + (r.top - yd), sy1 = ys + (r.bottom - yd);
    if (!(r.left == 0 && r.right == dst.cx && xs + (r.left - xd) == 0 && pSrc->cx == dst.cx &&
          dst.nStride == dst.cx * 4 && pSrc->nStride == dst.nStride && pSrc->nPitch == dst.nPitch && sy0 >= 0 &&
          sy1 <= pSrc->cy && r.top < r.bottom))
        return false;
    bool bUp = dst.nPitch < 0;   // the first row in memory is the last one
    uint32_t* pd = dst.Row32(bUp ? r.bottom - 1 : r.top);
    const uint32_t* ps = reinterpret_cast<const uint32_t*>(pSrc->Row(bUp ? sy1 - 1 : sy0));
    int n = dst.cx * (r.bottom - r.top);
    if (p.byRop == 0xCC)
        memcpy(pd, ps, size_t(n) * 4);
    else
        rop(pd, ps, nullptr, n);
    return true;
}

// The rows of a window lie a screen's width apart, each starting cold: the one two ahead is
// asked for while this one moves (a scroll a quarter faster).
void BlitRun::MoveRow(int y, int sy, int x0, int sx0, int n)
{
    int syAhead = sy + (bBottomUp ? -2 : 2);
    if (syAhead >= 0 && syAhead < pSrc->cy) {
        const char* pAhead = reinterpret_cast<const char*>(pSrc->Row(syAhead)) + size_t(sx0) * 4;
        for (size_t b = 0; b < size_t(n) * 4; b += 64)
            __builtin_prefetch(pAhead + b);
    }
    memmove(dst.Row32(y) + x0, reinterpret_cast<const uint32_t*>(pSrc->Row(sy)) + sx0, size_t(n) * 4);
}

// Shrinking under BLACKONWHITE or WHITEONBLACK: the pixels that are left out are combined into
// the one kept, with AND or OR.
const uint32_t* BlitRun::CombinedRow(int j, int x0, int x1, int n)
{
    int r0 = int(int64_t(j) * cys / cyd), r1 = std::max(r0 + 1, int(int64_t(j + 1) * cys / cyd));
    int k0 = x0 - xd, k1 = x1 - xd;
    uint32_t uStart = bAndScans ? 0xFFFFFFFFu : 0;
    std::fill(srow.get(), srow.get() + n, uStart);
    int s0 = int(int64_t(k0) * cxs / cxd), s1 = std::max(int(int64_t(k1 - 1) * cxs / cxd) + 1, int(int64_t(k1) * cxs / cxd));
    int lo = bFlipX ? xs + cxs - s1 : xs + s0, hi = bFlipX ? xs + cxs - 1 - s0 : xs + s1 - 1;
    lo = std::max(lo, 0);
    hi = std::min(hi, pSrc->cx - 1);
    for (int r = r0; r < r1; ++r) {
        int syr = ys + (bFlipY ? cys - 1 - r : r);
        if (syr < 0 || syr >= pSrc->cy || hi < lo)
            continue;
        conv->Convert(lo, syr, hi - lo + 1, sfull.data());
        for (int k = k0; k < k1; ++k) {
            int c0 = int(int64_t(k) * cxs / cxd), c1 = std::max(c0 + 1, int(int64_t(k + 1) * cxs / cxd));
            uint32_t& acc = srow[size_t(k - k0)];
            for (int c = c0; c < c1; ++c) {
                int sx = xs + (bFlipX ? cxs - 1 - c : c);
                if (sx < lo || sx > hi)
                    continue;
                acc = bAndScans ? (acc & sfull[size_t(sx - lo)]) : (acc | sfull[size_t(sx - lo)]);
            }
        }
    }
    return srow.get();
}

// A copy between 32-bit surfaces: the picked pixels go straight into the row.
void BlitRun::PickInto(int y, int sy, int x0, int x1, int n)
{
    uint32_t* pd = dst.Row32(y) + x0;
    if (bReuseRows) {
        if (y != picked.nY) {
            std::swap(prevPicked, picked);   // each keeps its block of spans
            picked.nY = y;
            picked.nSy = sy;
            picked.aSpans.clear();
        }
        picked.aSpans.push_back({x0, x1});
        if (prevPicked.Covers(sy, x0, x1)) {
            memcpy(pd, dst.Row32(prevPicked.nY) + x0, size_t(n) * 4);
            return;
        }
    }
    const uint32_t* pRow = reinterpret_cast<const uint32_t*>(pSrc->Row(sy));
    const int* pMap = colMap.data() + (x0 - xd - kLo);
    for (int i = 0; i < n; ++i)
        pd[i] = pRow[pMap[i]];
}

// Fetch the source columns the span needs, then pick them.
const uint32_t* BlitRun::PickedSource(int sy, int x0, int x1, int n)
{
    int a = colMap[size_t(x0 - xd - kLo)], b = colMap[size_t(x1 - 1 - xd - kLo)];
    int lo = std::min(a, b), hi = std::max(a, b);
    conv->Convert(lo, sy, hi - lo + 1, sfull.data());
    for (int i = 0; i < n; ++i)
        srow[size_t(i)] = sfull[size_t(colMap[size_t(x0 - xd - kLo + i)] - lo)];
    return srow.get();
}

// The raster operation over a span, with the source row ps (null: none).
void BlitRun::Apply(int y, int j, int x0, int n, const uint32_t* ps)
{
    if (!pSrc && !p.pMask && !bPatMask && p.byRop == 0xF0 && p.pPat->bSolid) {
        dst.pDrv->pfnFillRow(dst, x0, y, n, p.pPat->uSolid);
        return;
    }
    const uint32_t* pp = nullptr;
    if (bPatRow) {
        PatternRow(*p.pPat, x0, y, n, prow.get(), bPatMask ? pmask.data() : nullptr);
        pp = prow.get();
    }
    if (!p.pMask) {
        ApplyRow(dst, x0, y, n, ps, pp, bPatMask ? pmask.data() : nullptr, rop, tmp);
        return;
    }
    // MaskBlt: 1 bits of the mask take the foreground operation, 0 bits the background one.
    if (mrowFg.size() < size_t(n) * 2)
        mrowFg.resize(size_t(n) * 2);
    uint32_t* pFg = mrowFg.data();
    uint32_t* pBg = pFg + n;
    dst.pDrv->pfnGetRow(dst, x0, y, n, pFg);
    memcpy(pBg, pFg, size_t(n) * 4);
    rop(pFg, ps, pp, n);
    ropBack(pBg, ps, pp, n);
    int my = p.yMask + j;
    std::vector<uint32_t> bits(size_t(n), 0);
    if (my >= 0 && my < p.pMask->cy) {
        for (int i = 0; i < n; ++i) {
            int mx = p.xMask + (x0 - xd) + i;
            if (mx >= 0 && mx < p.pMask->cx)
                p.pMask->pDrv->pfnGetRow(*p.pMask, mx, my, 1, &bits[size_t(i)]);
        }
    }
    for (int i = 0; i < n; ++i)
        if (!bits[size_t(i)])
            pFg[i] = pBg[i];
    dst.pDrv->pfnPutRow(dst, x0, y, n, pFg);
}

void BlitRun::Span(int y, int x0, int x1)
{
    int n = x1 - x0;
    int j = y - yd;
    if (!pSrc) {
        Apply(y, j, x0, n, nullptr);
        return;
    }
    int sy = ys + MapIndex(j, cyd, cys, bFlipY);
    if (sy < 0 || sy >= pSrc->cy)
        return;
    int sx0 = xs + (x0 - xd);
    const uint32_t* ps = nullptr;
    if (bMoveRows) {
        MoveRow(y, sy, x0, sx0, n);
        return;
    }
    if (bDirect) {
        ps = reinterpret_cast<const uint32_t*>(pSrc->Row(sy)) + sx0;
        if (p.byRop == 0xCC && !p.pMask) {
            memcpy(dst.Row32(y) + x0, ps, size_t(n) * 4);
            return;
        }
    } else if (bConvertInto) {
        conv->Convert(sx0, sy, n, dst.Row32(y) + x0);
        return;
    } else if (!bStretch && !bFlipX) {
        conv->Convert(sx0, sy, n, srow.get());
        ps = srow.get();
    } else if (bCombine) {
        ps = CombinedRow(j, x0, x1, n);
    } else if (bDirectPick) {
        PickInto(y, sy, x0, x1, n);
        return;
    } else {
        ps = PickedSource(sy, x0, x1, n);
    }
    Apply(y, j, x0, n, ps);
}

} // namespace

void Blit(const BlitParams& p)
{
    BlitRun run(p);
    if (!run.Plan() || run.CopyWholeRows())
        return;
    ForEachSpan(*run.pClip, run.rc, run.bBottomUp, [&](int y, int x0, int x1) { run.Span(y, x0, x1); });
}

ConvertRules BlitRules(DC* pDst, DC* pSrc, const Surface& dst, const Surface& src)
{
    ConvertRules r;
    r.bDcColors = true;
    if (pDst) {
        r.crDstText = ResolveColor(*pDst, pDst->st.crText);
        r.crDstBk = ResolveColor(*pDst, pDst->st.crBk);
    }
    if (pSrc) {
        r.crSrcBk = ResolveColor(*pSrc, pSrc->st.crBk);
        r.crSrcText = ResolveColor(*pSrc, pSrc->st.crText);
    }
    return r;
}

} // namespace gdi

using namespace gdi;

// Logical rectangle -> signed surface extents.
static void DeviceExtent(DC& dc, int x, int y, int cx, int cy, int* px, int* py, int* pcx, int* pcy)
{
    // Extents are kept within +-2^30 so that sums of positions and extents cannot overflow.
    auto clamp = [](int64_t v) { return int(std::max<int64_t>(-(1 << 30), std::min<int64_t>(v, 1 << 30))); };
    POINT a = dc.ToDevice(x, y), b = dc.ToDevice(LONG(clamp(int64_t(x) + cx)), LONG(clamp(int64_t(y) + cy)));
    *px = clamp(int64_t(a.x) + dc.ptOrigin.x);
    *py = clamp(int64_t(a.y) + dc.ptOrigin.y);
    *pcx = clamp(int64_t(b.x) - a.x);
    *pcy = clamp(int64_t(b.y) - a.y);
}

static BOOL DoStretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                         int wSrc, int hSrc, DWORD rop, HBITMAP hbmMask, int xMask, int yMask)
{
    DC* pdc = LookupDC(hdcDest);
    if (!pdc)
        return FALSE;
    Surface* pDst = pdc->Target();
    if (!pDst)
        return FALSE;
    BlitParams p;
    p.byRop = BYTE(rop >> 16);
    p.byRopBack = hbmMask ? BYTE(rop >> 24) : p.byRop;
    p.pDst = pDst;
    p.pClip = &pdc->Clip();
    p.nStretchMode = pdc->st.nStretchMode;
    DeviceExtent(*pdc, xDest, yDest, wDest, hDest, &p.xDst, &p.yDst, &p.cxDst, &p.cyDst);
    Pattern pat;
    if (RopUsesPattern(p.byRop) || RopUsesPattern(p.byRopBack)) {
        if (!RealizeBrush(*pdc, pdc->st.hBrush, *pDst, &pat))
            return FALSE;
        p.pPat = &pat;
    }
    if (RopUsesSource(p.byRop) || RopUsesSource(p.byRopBack)) {
        DC* ps = LookupDC(hdcSrc);
        if (!ps)
            return FALSE;
        Surface* pSrc = ps->Target();
        if (!pSrc)
            return FALSE;
        p.pSrc = pSrc;
        DeviceExtent(*ps, xSrc, ySrc, wSrc, hSrc, &p.xSrc, &p.ySrc, &p.cxSrc, &p.cySrc);
        // Onto one device pixel, a source run given left to right (or top to bottom) gives all
        // its pixels but the last, as Windows' StretchBlt does; run the other way it gives them
        // all. (StretchDIBits takes them all.)
        if (p.cxDst == 1 && p.cxSrc > 1)
            --p.cxSrc;
        if (p.cyDst == 1 && p.cySrc > 1)
            --p.cySrc;
        p.rules = BlitRules(pdc, ps, *pDst, *pSrc);
    }
    if (hbmMask) {
        auto* pm = LookupAs<BitmapObject>(hbmMask, OBJ_BITMAP);
        if (!pm || pm->surf.nBpp != 1)
            return FALSE;
        p.pMask = &pm->surf;
        p.xMask = xMask;
        p.yMask = yMask;
    }
    Blit(p);
    return TRUE;
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                       int wSrc, int hSrc, DWORD rop)
{
    return DoStretchBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop, nullptr, 0, 0);
}

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    return DoStretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, nullptr, 0, 0);
}

BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
                    HBITMAP hbmMask, int xMask, int yMask, DWORD rop)
{
    if (!hbmMask)
        return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFF);
    return DoStretchBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, width, height, rop, hbmMask,
                        xMask, yMask);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    if (RopUsesSource(BYTE(rop >> 16)))
        return FALSE;
    return DoStretchBlt(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, nullptr, 0, 0);
}

// A DIB that lies in a file view (a picture viewed in its file) is drawn in bands of rows read
// from the file into one block that every band reuses, where the view's pages still show the
// file: its pages are then not mapped in, and on some virtual machines a page's first touch
// costs far more than reading it. Only an unstretched, unmirrored blit inside the DIB, whose
// every pixel is made from the pixels at its own place alone, so that band by band gives the same
// pixels; and only the rows and columns that can be seen are read. False where it does not apply
// (nothing drawn then).
static bool BlitViewedRows(const BlitParams& p, const Surface& view)
{
    const Surface& dst = *p.pDst;
    if (!RopUsesSource(p.byRop) || p.pMask || p.cxSrc != p.cxDst || p.cySrc != p.cyDst || p.cxDst <= 0 ||
        p.cyDst <= 0 || p.xSrc < 0 || p.ySrc < 0 || p.cxSrc > view.cx - p.xSrc || p.cySrc > view.cy - p.ySrc)
        return false;
    RECT rcVis = {0, 0, dst.cx, dst.cy};
    if (p.pClip)
        rcVis = IntersectRects(rcVis, p.pClip->rcBound);
    int64_t x0 = std::max<int64_t>(p.xDst, rcVis.left), x1 = std::min<int64_t>(int64_t(p.xDst) + p.cxDst, rcVis.right);
    int64_t y0 = std::max<int64_t>(p.yDst, rcVis.top), y1 = std::min<int64_t>(int64_t(p.yDst) + p.cyDst, rcVis.bottom);
    if (x0 >= x1 || y0 >= y1)
        return false;
    constexpr size_t kBlock = 65536;
    const size_t cbRowTo = (size_t(p.xSrc + (x1 - p.xDst)) * size_t(view.nBpp) + 7) / 8;   // a row's bytes seen
    if (cbRowTo > kBlock || view.nStride <= 0)
        return false;
    // Not into the memory it reads (a DIB section over the same view).
    if (SharesMemory(view, dst) || !zelk::InReadableView(view.pMem, size_t(view.nStride) * size_t(view.cy)))
        return false;
    static std::mutex s_lock;
    std::unique_lock<std::mutex> guard(s_lock, std::try_to_lock);
    if (!guard.owns_lock())
        return false;
    // The band goes where its pages are made already when it can (host_memory.h): a program
    // that draws its pictures from their files would otherwise make 16 fresh pages for it. Once
    // lent, the block is this one's for good, so it is asked for until it is lent, not each time.
    alignas(16) static BYTE s_block[kBlock];
    static BYTE* s_pLent = nullptr;   // under s_lock
    if (!s_pLent)
        s_pLent = host::HugeTail(kBlock);
    BYTE* pBlock = s_pLent ? s_pLent : s_block;
    const int nBand = int(1 + (kBlock - cbRowTo) / size_t(view.nStride));
    const int sy0 = int(p.ySrc + (y0 - p.yDst)), sy1 = int(p.ySrc + (y1 - p.yDst));
    for (int sy = sy0; sy < sy1; sy += nBand) {
        const int n = std::min(nBand, sy1 - sy);
        BlitParams band = p;
        band.yDst = p.yDst + (sy - p.ySrc);
        band.cyDst = band.cySrc = n;
        band.ySrc = sy;
        const BYTE* pLo = std::min(view.Row(sy), view.Row(sy + n - 1));   // the band's lowest row
        Surface rows;
        rows.aColors = view.aColors;
        if (zelk::ReadViewed(pLo, size_t(n - 1) * size_t(view.nStride) + cbRowTo, pBlock) &&
            InitSurface(rows, view.fmt, view.cx, n, view.nPitch < 0, pBlock, view.nStride)) {
            band.pSrc = &rows;
            band.ySrc = 0;
        }
        Blit(band);
    }
    return true;
}

// A DIB's rows drawn onto a DC. Scan lines count from the DIB's bottom row whichever way it is
// stored, and so does ySrc; the view's top row is scan nEnd - 1 (see ScanLinesView).
static bool DibBlit(DC& dc, const Surface& view, int nEnd, int xDst, int yDst, int cxDst, int cyDst, int xSrc,
                    int ySrc, int cxSrc, int cySrc, BYTE byRop)
{
    Surface* pDst = dc.Target();
    if (!pDst)
        return false;
    BlitParams p;
    p.pDst = pDst;
    p.pClip = &dc.Clip();
    p.nStretchMode = dc.st.nStretchMode;
    p.byRop = byRop;
    p.xDst = xDst;
    p.yDst = yDst;
    p.cxDst = cxDst;
    p.cyDst = cyDst;
    p.pSrc = &view;
    p.xSrc = xSrc;
    p.cxSrc = cxSrc;
    p.ySrc = int(std::max<int64_t>(INT_MIN / 2, std::min<int64_t>(INT_MAX / 2, int64_t(nEnd) - (int64_t(ySrc) + cySrc))));
    p.cySrc = cySrc;
    Pattern pat;
    if (RopUsesPattern(byRop)) {
        if (!RealizeBrush(dc, dc.st.hBrush, *pDst, &pat))
            return false;
        p.pPat = &pat;
    }
    if (!BlitViewedRows(p, view))
        Blit(p);
    return true;
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc) {
        SetLastError(ERROR_INVALID_HANDLE);   // a NULL DC too
        return 0;
    }
    DWORD cbHeader = 0;
    if (lpbmi)
        memcpy(&cbHeader, lpbmi, sizeof(cbHeader));
    if (cbHeader != sizeof(BITMAPCOREHEADER) && cbHeader < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);   // no header, or one too short to be any
        return 0;
    }
    if (!lpvBits || !DibHeaderTaken(lpbmi, ColorUse, DibCall::Draw))
        return 0;
    DibInfo info = ReadDibInfo(lpbmi, ColorUse, pdc);
    if (!info.bValid || cLines == 0)
        return 0;
    Surface view;
    int nEnd;
    if (!ScanLinesView(info, lpvBits, StartScan, cLines, &view, &nEnd))
        return 0;
    POINT pt = pdc->ToDevice(xDest, yDest);
    // Extents are device pixels here: no scaling by the mapping mode.
    int cx = int(std::min<DWORD>(w, 1u << 30)), cy = int(std::min<DWORD>(h, 1u << 30));
    DibBlit(*pdc, view, nEnd, pt.x + pdc->ptOrigin.x, pt.y + pdc->ptOrigin.y, cx, cy, xSrc, ySrc, cx, cy, 0xCC);
    // A top-down DIB answers the lines given; a bottom-up one those within it up to the source
    // rectangle's top, whatever was clipped.
    if (info.bTopDown)
        return int(std::min<UINT>(cLines, INT_MAX));
    return int(std::max<int64_t>(0, std::min<int64_t>(view.cy, int64_t(ySrc) + cy - StartScan)));
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || !lpBits || !DibHeaderTaken(lpbmi, iUsage, DibCall::Draw))
        return 0;
    DibInfo info = ReadDibInfo(lpbmi, iUsage, pdc);
    if (!info.bValid || SrcWidth < 0 || SrcHeight < 0)
        return 0;   // Windows draws nothing from a source rectangle given backwards
    int x, y, cx, cy;
    DeviceExtent(*pdc, xDest, yDest, DestWidth, DestHeight, &x, &y, &cx, &cy);
    // ySrc counts from the bottom of a top-down DIB too, save for an unstretched copy from
    // ySrc 0, which starts at its top row.
    if (info.bTopDown && ySrc == 0 && SrcHeight == DestHeight)
        ySrc = info.cy - SrcHeight;
    Surface view;
    if (!DibView(info, lpBits, info.cy, &view) ||
        !DibBlit(*pdc, view, info.cy, x, y, cx, cy, xSrc, ySrc, SrcWidth, SrcHeight, BYTE(rop >> 16)))
        return 0;
    // An unstretched copy answers the rows it copies, a stretched one the DIB's height.
    if (DestWidth == SrcWidth && DestHeight == SrcHeight)
        return std::min(SrcHeight, info.cy);
    return info.cy;
}
