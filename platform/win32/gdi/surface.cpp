// Surfaces: the per-depth pixel routines, colour conversion, bitmaps and DIB sections.
#include "gdi_core.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <new>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "host_gdi.h"

namespace gdi {

// ---- per-depth routines -----------------------------------------------------------------------
namespace {

void GetRow1(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    const BYTE* p = s.Row(y);
    for (int i = 0; i < n; ++i, ++x)
        pu[i] = (p[x >> 3] >> (7 - (x & 7))) & 1;
}
void PutRow1(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    BYTE* p = s.Row(y);
    for (int i = 0; i < n; ++i, ++x) {
        BYTE m = BYTE(0x80 >> (x & 7));
        if (pu[i] & 1)
            p[x >> 3] |= m;
        else
            p[x >> 3] &= BYTE(~m);
    }
}
void FillRow1(Surface& s, int x, int y, int n, uint32_t u)
{
    BYTE* p = s.Row(y);
    int x1 = x + n;
    while (x < x1 && (x & 7)) {
        BYTE m = BYTE(0x80 >> (x & 7));
        p[x >> 3] = (u & 1) ? BYTE(p[x >> 3] | m) : BYTE(p[x >> 3] & ~m);
        ++x;
    }
    if (x1 - x >= 8) {
        int nBytes = (x1 - x) >> 3;
        memset(p + (x >> 3), (u & 1) ? 0xFF : 0, size_t(nBytes));
        x += nBytes * 8;
    }
    for (; x < x1; ++x) {
        BYTE m = BYTE(0x80 >> (x & 7));
        p[x >> 3] = (u & 1) ? BYTE(p[x >> 3] | m) : BYTE(p[x >> 3] & ~m);
    }
}

void GetRow4(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    const BYTE* p = s.Row(y);
    for (int i = 0; i < n; ++i, ++x)
        pu[i] = (x & 1) ? (p[x >> 1] & 0x0F) : (p[x >> 1] >> 4);
}
void PutRow4(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    BYTE* p = s.Row(y);
    for (int i = 0; i < n; ++i, ++x) {
        BYTE& b = p[x >> 1];
        b = (x & 1) ? BYTE((b & 0xF0) | (pu[i] & 0x0F)) : BYTE((b & 0x0F) | ((pu[i] & 0x0F) << 4));
    }
}
void FillRow4(Surface& s, int x, int y, int n, uint32_t u)
{
    std::vector<uint32_t> a(size_t(n), u);
    PutRow4(s, x, y, n, a.data());
}

void GetRow8(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    const BYTE* p = s.Row(y) + x;
    for (int i = 0; i < n; ++i)
        pu[i] = p[i];
}
void PutRow8(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    BYTE* p = s.Row(y) + x;
    for (int i = 0; i < n; ++i)
        p[i] = BYTE(pu[i]);
}
void FillRow8(Surface& s, int x, int y, int n, uint32_t u) { memset(s.Row(y) + x, int(u & 0xFF), size_t(n)); }

void GetRow16(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    const BYTE* p = s.Row(y) + x * 2;
    for (int i = 0; i < n; ++i)
        pu[i] = uint32_t(p[2 * i]) | (uint32_t(p[2 * i + 1]) << 8);
}
void PutRow16(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    BYTE* p = s.Row(y) + x * 2;
    for (int i = 0; i < n; ++i) {
        p[2 * i] = BYTE(pu[i]);
        p[2 * i + 1] = BYTE(pu[i] >> 8);
    }
}
void FillRow16(Surface& s, int x, int y, int n, uint32_t u)
{
    BYTE* p = s.Row(y) + x * 2;
    for (int i = 0; i < n; ++i) {
        p[2 * i] = BYTE(u);
        p[2 * i + 1] = BYTE(u >> 8);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels from each twelve bytes in one shuffle, while sixteen bytes lie inside the n pixels;
// answers how many pixels it read.
__attribute__((target("ssse3"))) int GetRow24Shuffled(const BYTE* p, int n, uint32_t* pu)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    for (; i + 6 <= n; i += 4, p += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pu + i),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread));
    return i;
}
const bool kHaveShuffle = __builtin_cpu_supports("ssse3");
// Eight pixels a shuffle, two twelve-byte groups in the two halves of a wider register.
__attribute__((target("avx2"))) int GetRow24Shuffled8(const BYTE* p, int n, uint32_t* pu)
{
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4,
                                            5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int i = 0;
    for (; i + 10 <= n; i += 8, p += 24) {
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
        __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pu + i), _mm256_shuffle_epi8(v, spread));
    }
    return i;
}
const bool kHaveShuffle8 = __builtin_cpu_supports("avx2");
#endif

void GetRow24(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    const BYTE* p = s.Row(y) + x * 3;
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    // The skins are 24-bit pictures drawn at every paint.
    if (kHaveShuffle8)
        i = GetRow24Shuffled8(p, n, pu);
    if (kHaveShuffle)
        i += GetRow24Shuffled(p + 3 * i, n - i, pu + i);
    p += 3 * i;
#endif
    // Four bytes a pixel where a fourth byte follows in the row (the host is little-endian);
    // the last pixel byte by byte, so nothing past the row is read.
    for (; i + 1 < n; ++i, p += 3) {
        uint32_t u;
        memcpy(&u, p, 4);
        pu[i] = u & 0xFFFFFF;
    }
    for (; i < n; ++i, p += 3)
        pu[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}
void PutRow24(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    BYTE* p = s.Row(y) + x * 3;
    for (int i = 0; i < n; ++i, p += 3) {
        p[0] = BYTE(pu[i]);
        p[1] = BYTE(pu[i] >> 8);
        p[2] = BYTE(pu[i] >> 16);
    }
}
void FillRow24(Surface& s, int x, int y, int n, uint32_t u)
{
    BYTE* p = s.Row(y) + x * 3;
    for (int i = 0; i < n; ++i, p += 3) {
        p[0] = BYTE(u);
        p[1] = BYTE(u >> 8);
        p[2] = BYTE(u >> 16);
    }
}

void GetRow32(const Surface& s, int x, int y, int n, uint32_t* pu)
{
    memcpy(pu, s.Row(y) + x * 4, size_t(n) * 4);
}
void PutRow32(Surface& s, int x, int y, int n, const uint32_t* pu)
{
    memcpy(s.Row(y) + x * 4, pu, size_t(n) * 4);
}
void FillRow32(Surface& s, int x, int y, int n, uint32_t u)
{
    // The C library's wide fill is vectorised for the machine; wchar_t is 32 bits here.
    static_assert(sizeof(wchar_t) == 4, "32-bit wchar_t");
    wmemset(reinterpret_cast<wchar_t*>(s.Row(y)) + x, wchar_t(u), size_t(n));
}

const Driver kDriver1 = {GetRow1, PutRow1, FillRow1};
const Driver kDriver4 = {GetRow4, PutRow4, FillRow4};
const Driver kDriver8 = {GetRow8, PutRow8, FillRow8};
const Driver kDriver16 = {GetRow16, PutRow16, FillRow16};
const Driver kDriver24 = {GetRow24, PutRow24, FillRow24};
const Driver kDriver32 = {GetRow32, PutRow32, FillRow32};

int BppOf(Format fmt)
{
    switch (fmt) {
    case Format::Index1: return 1;
    case Format::Index4: return 4;
    case Format::Index8: return 8;
    case Format::Rgb555:
    case Format::Rgb565: return 16;
    case Format::Rgb24: return 24;
    case Format::Rgb32: return 32;
    }
    return 32;
}

const Driver* DriverOf(Format fmt)
{
    switch (fmt) {
    case Format::Index1: return &kDriver1;
    case Format::Index4: return &kDriver4;
    case Format::Index8: return &kDriver8;
    case Format::Rgb555:
    case Format::Rgb565: return &kDriver16;
    case Format::Rgb24: return &kDriver24;
    case Format::Rgb32: return &kDriver32;
    }
    return &kDriver32;
}

BYTE Expand5(uint32_t v) { return BYTE((v << 3) | (v >> 2)); }
BYTE Expand6(uint32_t v) { return BYTE((v << 2) | (v >> 4)); }

} // namespace

int StrideFor(int cx, int nBpp) { return int(((int64_t(cx) * nBpp + 31) / 32) * 4); }

bool InitSurface(Surface& s, Format fmt, int cx, int cy, bool bBottomUp, BYTE* pExternal, int nStride,
                 bool bWholePages)
{
    if (cx <= 0 || cy <= 0)
        return false;
    s.fmt = fmt;
    s.nBpp = BppOf(fmt);
    s.pDrv = DriverOf(fmt);
    s.cx = cx;
    s.cy = cy;
    s.nStride = nStride ? nStride : StrideFor(cx, s.nBpp);
    uint64_t cb = uint64_t(s.nStride) * uint64_t(cy);
    if (pExternal) {
        s.pMem = pExternal;
    } else {
        size_t cbLimit = host::BitmapSizeLimit();
        if ((cbLimit && cb > cbLimit) || cb > (uint64_t(1) << 31))
            return false;
        if (!s.aOwned.Allocate(bWholePages ? host::WholePages(size_t(cb)) : size_t(cb)))
            return false;
        s.pMem = s.aOwned.data();
    }
    if (bBottomUp) {
        s.pTop = s.pMem + size_t(s.nStride) * size_t(cy - 1);
        s.nPitch = -ptrdiff_t(s.nStride);
    } else {
        s.pTop = s.pMem;
        s.nPitch = s.nStride;
    }
    if (s.nBpp <= 8 && s.aColors.empty())
        s.aColors = DefaultColorTable(s.nBpp);
    return true;
}

Format FormatFor(int nBpp, DWORD dwCompression, const DWORD* pMasks)
{
    switch (nBpp) {
    case 1: return Format::Index1;
    case 4: return Format::Index4;
    case 8: return Format::Index8;
    case 16: return (dwCompression == BI_BITFIELDS && pMasks && pMasks[1] == 0x07E0) ? Format::Rgb565 : Format::Rgb555;
    case 24: return Format::Rgb24;
    default: return Format::Rgb32;
    }
}

bool FormatSupported(int nBpp, DWORD dwCompression)
{
    if (dwCompression == BI_RGB)
        return nBpp == 1 || nBpp == 4 || nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32;
    return dwCompression == BI_BITFIELDS && (nBpp == 16 || nBpp == 32);
}

// ---- which DIB headers each call takes ----------------------------------------------------------
namespace {

// Whether a bit count of 0, asking for the bitmap's own format, is taken without other checks.
enum class Describe { No, NotJpegOrPng, Any };

// The checks of one call. Windows checks the header of each call its own way: CreateDIBitmap
// hardly at all, the drawing calls not the masks, the section the most.
struct DibCallRules {
    UINT uMaxUsage;     // the highest colour use taken (DIB_PAL_COLORS + 1: palette indices)
    bool bEmpty;        // a header of no columns or no rows is taken
    bool bPlanes;       // no planes is refused
    bool bFormat;       // the bit count must go with the compression, and the size fit 32 bits
    bool bRle;          // RLE4 with 4 bits and RLE8 with 8 bits go together (only the header is read)
    bool bMasks;        // bit fields with a zero mask are refused
    bool bSection;      // planes times bits past 16, and bit fields of palette indexes, are refused
    Describe describe;  // a bit count of 0 (the bitmap's own format) is taken
};

// Indexed by DibCall.
constexpr DibCallRules kDibCallRules[] = {
    /* CreateSection */ {DIB_PAL_COLORS,     false, true,  true,  false, true,  true,  Describe::No},
    /* CreateBitmap  */ {DIB_PAL_COLORS + 1, true,  false, false, false, false, false, Describe::No},
    /* GetHeader     */ {DIB_PAL_COLORS,     false, false, true,  true,  false, false, Describe::NotJpegOrPng},
    /* GetNoBits     */ {DIB_PAL_COLORS,     false, true,  true,  true,  false, false, Describe::Any},
    /* GetBits       */ {DIB_PAL_COLORS,     false, true,  true,  false, false, false, Describe::No},
    /* SetBits       */ {DIB_PAL_COLORS,     false, true,  true,  false, true,  false, Describe::No},
    /* Draw          */ {DIB_PAL_COLORS + 1, false, true,  true,  false, false, false, Describe::No},
};

} // namespace

bool DibHeaderTaken(const BITMAPINFO* pbmi, UINT uUsage, DibCall call)
{
    const DibCallRules& r = kDibCallRules[int(call)];
    if (!pbmi || uUsage > r.uMaxUsage)
        return false;
    // Copied out byte-wise: the header need not be aligned.
    DWORD cbHeader;
    memcpy(&cbHeader, pbmi, sizeof(cbHeader));
    int64_t cx, cy;
    int nPlanes, nBpp;
    DWORD dwCompression = BI_RGB;
    if (cbHeader == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER c;
        memcpy(&c, pbmi, sizeof(c));
        cx = c.bcWidth;
        cy = c.bcHeight;
        nPlanes = c.bcPlanes;
        nBpp = c.bcBitCount;
    } else if (cbHeader >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER h;
        memcpy(&h, pbmi, sizeof(h));
        cx = h.biWidth;
        cy = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
        nPlanes = h.biPlanes;
        nBpp = h.biBitCount;
        dwCompression = h.biCompression;
    } else {
        return false;
    }
    const bool bJpegOrPng = dwCompression == BI_JPEG || dwCompression == BI_PNG;
    if (nBpp == 0 && (r.describe == Describe::Any || (r.describe == Describe::NotJpegOrPng && !bJpegOrPng)))
        return true;
    if (bJpegOrPng)
        return false;
    if (cx < 0 || (!r.bEmpty && (cx == 0 || cy == 0)))
        return false;
    if (r.bRle && ((nBpp == 4 && dwCompression == BI_RLE4) || (nBpp == 8 && dwCompression == BI_RLE8)))
        return true;
    if (r.bPlanes && nPlanes == 0)
        return false;
    if (r.bSection && nPlanes != 1 && int64_t(nPlanes) * nBpp > 16)
        return false;
    if (r.bFormat) {
        if (!FormatSupported(nBpp, dwCompression))
            return false;
        if (uint64_t(cx) * uint64_t(nBpp) > UINT_MAX || uint64_t(StrideFor(int(cx), nBpp)) * uint64_t(cy) > UINT_MAX)
            return false;
    }
    if (dwCompression == BI_BITFIELDS && (r.bMasks || r.bSection)) {
        if (r.bSection && uUsage == DIB_PAL_COLORS)
            return false;
        // The masks follow an info header, or are its fields in the longer ones.
        DWORD adw[3];
        memcpy(adw, reinterpret_cast<const BYTE*>(pbmi) + (cbHeader >= sizeof(BITMAPV4HEADER) ? 40 : cbHeader),
               sizeof(adw));
        if (!adw[0] || !adw[1] || !adw[2])
            return false;
    }
    return true;
}

uint32_t PixelFromColor(const Surface& s, COLORREF cr)
{
    uint32_t r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    switch (s.fmt) {
    case Format::Rgb32:
    case Format::Rgb24: return (r << 16) | (g << 8) | b;
    case Format::Rgb555: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case Format::Rgb565: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: break;
    }
    uint32_t uBest = 0;
    int nBest = 0x7FFFFFFF;
    for (size_t i = 0; i < s.aColors.size(); ++i) {
        const RGBQUAD& q = s.aColors[i];
        int dr = q.rgbRed - int(r), dg = q.rgbGreen - int(g), db = q.rgbBlue - int(b);
        int d = dr * dr + dg * dg + db * db;
        if (d < nBest) {
            nBest = d;
            uBest = uint32_t(i);
            if (d == 0)
                break;
        }
    }
    return uBest;
}

COLORREF ColorFromPixel(const Surface& s, uint32_t u)
{
    switch (s.fmt) {
    case Format::Rgb32:
    case Format::Rgb24: return RGB((u >> 16) & 0xFF, (u >> 8) & 0xFF, u & 0xFF);
    case Format::Rgb555: return RGB(Expand5((u >> 10) & 31), Expand5((u >> 5) & 31), Expand5(u & 31));
    case Format::Rgb565: return RGB(Expand5((u >> 11) & 31), Expand6((u >> 5) & 63), Expand5(u & 31));
    default: break;
    }
    if (u >= s.aColors.size())
        return 0;
    const RGBQUAD& q = s.aColors[u];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

std::vector<RGBQUAD> DefaultColorTable(int nBpp)
{
    std::vector<RGBQUAD> a;
    if (nBpp == 1) {
        a = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (nBpp == 4) {
        static const BYTE kVga[16][3] = {
            {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
            {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
            {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto& c : kVga)
            a.push_back({c[2], c[1], c[0], 0});
    } else if (nBpp == 8) {
        // As Windows gives it: the default palette's first and last ten colours at the two ends,
        // and between them the index read as three bits of red, three of green and two of blue.
        PALETTEENTRY pe[20] = {};
        GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, pe);
        for (int i = 0; i < 256; ++i) {
            if (i < 10 || i >= 246) {
                const PALETTEENTRY& e = pe[i < 10 ? i : i - 236];
                a.push_back({e.peBlue, e.peGreen, e.peRed, 0});
            } else {
                a.push_back({BYTE(i & 0xC0), BYTE((i & 0x38) << 2), BYTE((i & 0x07) << 5), 0});
            }
        }
    }
    return a;
}

// ---- conversion between surfaces ----------------------------------------------------------------

RowConverter::RowConverter(const Surface& src, const Surface& dst, const ConvertRules& rules)
    : m_src(src), m_dst(dst)
{
    bool bSameTable = src.aColors.size() == dst.aColors.size() &&
                      (src.aColors.empty() ||
                       memcmp(src.aColors.data(), dst.aColors.data(), src.aColors.size() * sizeof(RGBQUAD)) == 0);
    if (rules.bDcColors && src.fmt == Format::Index1 && !src.bMonoDdb && dst.bMonoDdb) {
        // A monochrome DIB onto a monochrome bitmap: each of its two colours gives 1 when it is
        // nearer the source DC's background colour than its text colour.
        m_bTable = true;
        auto dist = [](COLORREF a, const RGBQUAD& q) {
            int dr = GetRValue(a) - q.rgbRed, dg = GetGValue(a) - q.rgbGreen, db = GetBValue(a) - q.rgbBlue;
            return dr * dr + dg * dg + db * db;
        };
        m_aTable.assign(2, 0);
        for (size_t i = 0; i < 2 && i < src.aColors.size(); ++i)
            m_aTable[i] = dist(rules.crSrcBk, src.aColors[i]) <= dist(rules.crSrcText, src.aColors[i]) ? 1 : 0;
        return;
    }
    if (src.fmt == dst.fmt && (bSameTable || (rules.bDcColors && src.fmt == Format::Index1))) {
        m_bIdentity = true;
        return;
    }
    if (rules.bDcColors && dst.fmt == Format::Index1 && src.fmt != Format::Index1) {
        m_bToMono = true;
        m_uSrcBk = PixelFromColor(src, rules.crSrcBk);
        // 1 bits are white on a monochrome bitmap; a DIB takes the entry nearest the colour.
        m_uMonoBk = dst.bMonoDdb ? 1 : PixelFromColor(dst, rules.crSrcBk);
        return;
    }
    if (src.nBpp <= 8) {
        m_bTable = true;
        m_aTable.resize(size_t(1) << src.nBpp, 0);
        if (rules.bDcColors && src.fmt == Format::Index1 && src.bMonoDdb) {
            m_aTable[0] = PixelFromColor(dst, rules.crDstText);
            m_aTable[1] = PixelFromColor(dst, rules.crDstBk);
        } else {
            for (size_t i = 0; i < m_aTable.size(); ++i)
                m_aTable[i] = PixelFromColor(dst, ColorFromPixel(src, uint32_t(i)));
        }
    }
}

uint32_t RowConverter::Map(uint32_t u) const
{
    if (m_bIdentity)
        return u;
    if (m_bToMono)
        return ((u ^ m_uSrcBk) & m_src.PixelMask() & (m_src.nBpp == 32 ? 0xFFFFFF : 0xFFFFFFFF)) == 0 ? m_uMonoBk
                                                                                                       : 1 - (m_uMonoBk & 1);
    if (m_bTable)
        return m_aTable[u & (m_aTable.size() - 1)];
    if (m_src.nBpp >= 24 && m_dst.nBpp >= 24)
        return u & 0xFFFFFF;
    return PixelFromColor(m_dst, ColorFromPixel(m_src, u));
}

void RowConverter::Convert(int x, int y, int n, uint32_t* pu) const
{
    m_src.pDrv->pfnGetRow(m_src, x, y, n, pu);
    if (m_bIdentity)
        return;
    if (m_dst.nBpp <= 8 && !m_bToMono && !m_bTable) {
        // Nearest-colour searches are slow; runs of one colour are common.
        uint32_t uLast = 0, uMapped = 0;
        bool bHave = false;
        for (int i = 0; i < n; ++i) {
            if (!bHave || pu[i] != uLast) {
                uLast = pu[i];
                uMapped = Map(uLast);
                bHave = true;
            }
            pu[i] = uMapped;
        }
        return;
    }
    if (!m_bToMono && !m_bTable && m_src.nBpp >= 24 && m_dst.nBpp >= 24) {
        // True colour to true colour: one mask a pixel, not a call. A 24-bit row (the skins')
        // comes with its top bytes clear already.
        if (m_src.pDrv == &kDriver24)
            return;
        for (int i = 0; i < n; ++i)
            pu[i] &= 0xFFFFFF;
        return;
    }
    for (int i = 0; i < n; ++i)
        pu[i] = Map(pu[i]);
}

void CopyPixels(const Surface& src, int xs, int ys, Surface& dst, int xd, int yd, int cx, int cy)
{
    RowConverter conv(src, dst, ConvertRules());
    std::vector<uint32_t> row(size_t(cx > 0 ? cx : 1));
    for (int j = 0; j < cy; ++j) {
        conv.Convert(xs, ys + j, cx, row.data());
        dst.pDrv->pfnPutRow(dst, xd, yd + j, cx, row.data());
    }
}

// ---- DIB headers ------------------------------------------------------------------------------

PackedDibSizes PackedDibLayout(const BITMAPINFOHEADER& bih, UINT uUsage)
{
    PackedDibSizes l;
    const size_t cbEntry = uUsage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD);
    uint64_t cx, cy;
    int nBpp;
    if (bih.biSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER c;
        memcpy(&c, &bih, sizeof(c));
        nBpp = c.bcBitCount;
        cx = c.bcWidth;
        cy = c.bcHeight;
        l.nColors = nBpp <= 8 ? 1u << nBpp : 0;
        l.cbHeader = sizeof(c) + l.nColors * (uUsage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBTRIPLE));
    } else {
        nBpp = bih.biBitCount;
        cx = uint32_t(bih.biWidth);
        cy = bih.biHeight < 0 ? 0 - uint64_t(int64_t(bih.biHeight)) : uint64_t(bih.biHeight);
        l.nColors = bih.biClrUsed ? bih.biClrUsed : nBpp <= 8 ? 1u << nBpp : 0;
        l.cbHeader = size_t(bih.biSize) + size_t(l.nColors) * cbEntry;
        if (bih.biSize == sizeof(BITMAPINFOHEADER) && bih.biCompression == BI_BITFIELDS)
            l.cbHeader += 3 * sizeof(DWORD);
        if (bih.biCompression != BI_RGB && bih.biCompression != BI_BITFIELDS) {
            l.cbBits = bih.biSizeImage ? bih.biSizeImage : SIZE_MAX;
            return l;
        }
    }
    const uint64_t cbRow = (cx * uint64_t(nBpp) + 31) / 32 * 4, cbMax = SIZE_MAX / 2;
    l.cbBits = cy && cbRow > cbMax / cy ? SIZE_MAX : size_t(cbRow * cy);
    return l;
}

DibInfo ReadDibInfo(const BITMAPINFO* pbmi, UINT uUsage, DC* pdc)
{
    DibInfo info;
    if (!pbmi)
        return info;
    // Copied out byte-wise: a DIB that follows a file's 14-byte header in memory (a bitmap file
    // read or mapped whole) is not aligned.
    DWORD cbHeader;
    memcpy(&cbHeader, pbmi, sizeof(cbHeader));
    BITMAPINFOHEADER h = {};
    if (cbHeader >= sizeof(h))
        memcpy(&h, pbmi, sizeof(h));
    const BYTE* pTable;
    int nColorsUsed;
    if (cbHeader == sizeof(BITMAPCOREHEADER)) {
        const auto* pc = reinterpret_cast<const BITMAPCOREHEADER*>(pbmi);
        info.cx = pc->bcWidth;
        info.cy = pc->bcHeight;
        info.nBpp = pc->bcBitCount;
        nColorsUsed = info.nBpp <= 8 ? 1 << info.nBpp : 0;
        pTable = reinterpret_cast<const BYTE*>(pbmi) + cbHeader;
        for (int i = 0; i < nColorsUsed; ++i) {
            const BYTE* p = pTable + (uUsage == DIB_PAL_COLORS ? 2 : 3) * i;
            // Palette indexes are kept in blue and green until resolved below.
            if (uUsage > DIB_PAL_COLORS)
                info.aColors.push_back({BYTE(i), BYTE(i >> 8), 0, 0});
            else if (uUsage == DIB_PAL_COLORS)
                info.aColors.push_back({p[0], p[1], 0, 0});
            else
                info.aColors.push_back({p[0], p[1], p[2], 0});
        }
    } else if (cbHeader >= sizeof(BITMAPINFOHEADER)) {
        if (h.biWidth <= 0 || h.biHeight == 0)
            return info;
        info.cx = h.biWidth;
        info.bTopDown = h.biHeight < 0;
        info.cy = info.bTopDown ? -h.biHeight : h.biHeight;
        info.nBpp = h.biBitCount;
        info.dwCompression = h.biCompression;
        pTable = reinterpret_cast<const BYTE*>(pbmi) + cbHeader;
        if (h.biCompression == BI_BITFIELDS) {
            const BYTE* pMasks = cbHeader >= sizeof(BITMAPV4HEADER) ? reinterpret_cast<const BYTE*>(pbmi) + 40 : pTable;
            memcpy(info.adwMasks, pMasks, sizeof(info.adwMasks));
            if (cbHeader < sizeof(BITMAPV4HEADER))
                pTable += 12;
        }
        nColorsUsed = 0;
        if (info.nBpp <= 8) {
            nColorsUsed = int(h.biClrUsed);
            if (nColorsUsed <= 0 || nColorsUsed > (1 << info.nBpp))
                nColorsUsed = 1 << info.nBpp;
        }
        for (int i = 0; i < nColorsUsed; ++i) {
            if (uUsage > DIB_PAL_COLORS) {
                // Palette indices: the bits are entries of the palette, no table follows.
                info.aColors.push_back({BYTE(i), BYTE(i >> 8), 0, 0});
            } else if (uUsage == DIB_PAL_COLORS) {
                const BYTE* p = pTable + 2 * i;
                info.aColors.push_back({p[0], p[1], 0, 0});   // the index, resolved below
            } else {
                info.aColors.push_back(reinterpret_cast<const RGBQUAD*>(pTable)[i]);
                info.aColors.back().rgbReserved = 0;
            }
        }
    } else {
        return info;
    }
    if (uUsage >= DIB_PAL_COLORS && !info.aColors.empty()) {
        // Entries are indexes into the DC's palette.
        std::vector<WORD> aIndexes;
        for (const RGBQUAD& q : info.aColors)
            aIndexes.push_back(WORD(q.rgbBlue | (q.rgbGreen << 8)));
        info.aColors = PaletteColors(pdc, aIndexes);
    }
    if (!FormatSupported(info.nBpp, info.dwCompression) || info.cx <= 0 || info.cy <= 0 ||
        uint64_t(info.cx) * uint64_t(info.nBpp) > UINT_MAX)
        return info;
    info.fmt = FormatFor(info.nBpp, info.dwCompression, info.adwMasks);
    info.nStride = StrideFor(info.cx, info.nBpp);
    // A table shorter than the depth allows leaves the rest black.
    if (info.nBpp <= 8)
        info.aColors.resize(size_t(1) << info.nBpp, RGBQUAD{0, 0, 0, 0});
    info.bValid = true;
    return info;
}

bool DibView(const DibInfo& info, const void* pBits, int nRows, Surface* pView)
{
    if (!info.bValid || !pBits || nRows <= 0)
        return false;
    pView->aColors = info.aColors;
    return InitSurface(*pView, info.fmt, info.cx, nRows, !info.bTopDown,
                       const_cast<BYTE*>(static_cast<const BYTE*>(pBits)), info.nStride);
}

bool ScanLinesView(const DibInfo& info, const void* pBits, UINT uStart, UINT cLines, Surface* pView, int* pnEnd)
{
    if (!info.bValid || int64_t(uStart) >= info.cy || cLines == 0)
        return false;
    const int64_t nEnd = std::min<int64_t>(int64_t(uStart) + cLines, info.cy);
    const uint64_t nSkip = info.bTopDown ? uint64_t(uStart) + cLines - uint64_t(nEnd) : 0;
    if (nSkip > (uint64_t(1) << 40) / uint64_t(info.nStride))
        return false;   // no buffer is that large
    *pnEnd = int(nEnd);
    return DibView(info, static_cast<const BYTE*>(pBits) + nSkip * uint64_t(info.nStride), int(nEnd - uStart), pView);
}

// ---- bitmaps ------------------------------------------------------------------------------------

BitmapObject* NewBitmap(Format fmt, int cx, int cy, bool bMonoDdb, HBITMAP* phbm)
{
    auto p = std::make_unique<BitmapObject>();
    if (!InitSurface(p->surf, fmt, cx, cy, false))
        return nullptr;
    p->surf.bMonoDdb = bMonoDdb;
    BitmapObject* pRaw = p.get();
    *phbm = static_cast<HBITMAP>(Register(std::move(p)));
    return *phbm ? pRaw : nullptr;
}

int BitmapObject::GetObjectData(int cb, void* pv) const
{
    BITMAP bm = {};
    bm.bmWidth = surf.cx;
    bm.bmHeight = surf.cy;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(surf.nBpp);
    if (bDib) {
        bm.bmWidthBytes = surf.nStride;
        bm.bmBits = surf.pMem;
    } else {
        bm.bmWidthBytes = ((surf.cx * surf.nBpp + 15) / 16) * 2;   // device bitmaps: WORD rows
    }
    if (bDib && (pv == nullptr || cb >= int(sizeof(DIBSECTION)))) {
        if (!pv)
            return sizeof(BITMAP);
        DIBSECTION ds = {};
        ds.dsBm = bm;
        ds.dsBmih = bih;
        ds.dsBmih.biHeight = surf.cy;   // as Windows describes it, a top-down section's too
        ds.dsBmih.biSizeImage = DWORD(surf.nStride) * DWORD(surf.cy);
        memcpy(ds.dsBitfields, adwMasks, sizeof(adwMasks));
        memcpy(pv, &ds, sizeof(ds));
        return sizeof(DIBSECTION);
    }
    if (!pv)
        return sizeof(BITMAP);
    if (cb < int(sizeof(BITMAP)))
        return 0;
    memcpy(pv, &bm, sizeof(bm));
    return sizeof(BITMAP);
}

} // namespace gdi

using namespace gdi;

// ---- device-dependent bitmaps -------------------------------------------------------------------

static HBITMAP NewDdb(int nBpp, int cx, int cy)
{
    HBITMAP h = nullptr;
    Format fmt = nBpp == 1 ? Format::Index1 : nBpp == 4 ? Format::Index4 : nBpp == 8 ? Format::Index8
               : nBpp == 16 ? Format::Rgb555 : nBpp == 24 ? Format::Rgb24 : Format::Rgb32;
    NewBitmap(fmt, cx, cy, nBpp == 1, &h);
    return h;
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    // An empty size is the stock 1x1 monochrome bitmap whatever the planes and depth asked for;
    // rows of more than 0x7FFFFFF pixels are refused whatever their depth, as on Windows.
    if ((nWidth == 0 || nHeight == 0) && nWidth >= 0 && nHeight >= 0)
        return DefaultBitmap();
    if (nWidth < 0 || nHeight < 0 || nWidth > 0x7FFFFFF || nPlanes != 1 || nBitCount > 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int nBpp = nBitCount <= 1 ? 1 : nBitCount <= 4 ? 4 : nBitCount <= 8 ? 8 : nBitCount <= 16 ? 16
             : nBitCount <= 24 ? 24 : 32;
    HBITMAP h = NewDdb(nBpp, nWidth, nHeight);
    if (!h)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    if (h && lpBits)
        SetBitmapBits(h, DWORD((int64_t(nWidth) * nBpp + 15) / 16 * 2 * nHeight), lpBits);
    return h;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm)
{
    if (!pbm)
        return nullptr;
    return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    DC* pdc = LookupDC(hdc);
    if (!pdc || cx < 0 || cy < 0)
        return nullptr;
    if (cx == 0 || cy == 0)
        return DefaultBitmap();
    Surface* pTarget = pdc->Target();
    if (pdc->pDevice->IsMemory() && pTarget) {
        auto* pbmSel = LookupAs<BitmapObject>(pdc->st.hBitmap, OBJ_BITMAP);
        if (pbmSel && pbmSel->bDib) {
            // A memory DC holding a DIB section gives DIB sections of the same format.
            std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
            auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
            pbmi->bmiHeader = pbmSel->bih;
            pbmi->bmiHeader.biWidth = cx;
            pbmi->bmiHeader.biHeight = pbmSel->bih.biHeight < 0 ? -cy : cy;
            pbmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            if (pbmSel->bih.biCompression == BI_BITFIELDS)
                memcpy(pbmi->bmiColors, pbmSel->adwMasks, sizeof(pbmSel->adwMasks));
            else if (!pTarget->aColors.empty()) {
                memcpy(pbmi->bmiColors, pTarget->aColors.data(), pTarget->aColors.size() * sizeof(RGBQUAD));
                pbmi->bmiHeader.biClrUsed = DWORD(pTarget->aColors.size());   // the table as it is
            }
            void* pv = nullptr;
            return CreateDIBSection(hdc, pbmi, DIB_RGB_COLORS, &pv, nullptr, 0);
        }
        return NewDdb(pTarget->nBpp, cx, cy);
    }
    return NewDdb(pdc->pDevice->Caps(*pdc, BITSPIXEL), cx, cy);
}

HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int cx, int cy) { return CreateCompatibleBitmap(hdc, cx, cy); }

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset)
{
    if (ppvBits)
        *ppvBits = nullptr;
    if (!DibHeaderTaken(pbmi, usage, DibCall::CreateSection))
        return nullptr;
    DibInfo info = ReadDibInfo(pbmi, usage, LookupDC(hdc));
    if (!info.bValid)
        return nullptr;
    auto p = std::make_unique<BitmapObject>();
    p->surf.aColors = info.aColors;
    // Section memory is whole pages on Windows: a program writing a little past the bits (a
    // wrong row count) writes into its own page, not into the heap.
    if (!InitSurface(p->surf, info.fmt, info.cx, info.cy, !info.bTopDown, nullptr, 0, true))
        return nullptr;
    p->bDib = true;
    if (pbmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
        p->bih.biSize = sizeof(BITMAPINFOHEADER);
        p->bih.biWidth = info.cx;
        p->bih.biHeight = info.cy;
        p->bih.biPlanes = 1;
        p->bih.biBitCount = WORD(info.nBpp);
    } else {
        p->bih = pbmi->bmiHeader;
        p->bih.biSize = sizeof(BITMAPINFOHEADER);
        // A section's colour table is whole (Windows answers its full size whatever count was
        // given); above 8 bits a pixel there is none.
        p->bih.biClrUsed = info.nBpp <= 8 ? 1u << info.nBpp : 0;
    }
    p->bih.biSizeImage = DWORD(info.nStride) * DWORD(info.cy);
    if (info.dwCompression == BI_BITFIELDS)
        memcpy(p->adwMasks, info.adwMasks, sizeof(p->adwMasks));
    void* pvBits = p->surf.pMem;
    HBITMAP h = static_cast<HBITMAP>(Register(std::move(p)));
    if (h && ppvBits)
        *ppvBits = pvBits;
    return h;
}

// GetDIBits for a BITMAPINFOHEADER or a later header.
static int GetDIBitsInfo(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi,
                         UINT usage)
{
    auto* pbm = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (!pbm || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || !LookupDC(hdc))
        return 0;
    const Surface& s = pbm->surf;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (!DibHeaderTaken(lpbmi, usage, !cLines ? DibCall::GetHeader : lpvBits ? DibCall::GetBits : DibCall::GetNoBits))
        return 0;
    // No rows asked for: the header is filled in as without bits.
    if (cLines == 0)
        lpvBits = nullptr;
    if (h.biBitCount == 0) {
        // Describe the bitmap itself.
        h.biWidth = s.cx;
        h.biHeight = pbm->bDib ? pbm->bih.biHeight : s.cy;
        h.biPlanes = 1;
        h.biBitCount = WORD(s.nBpp);
        // 16 and 32 bits are described as bit fields, of sections made without them too.
        h.biCompression = s.nBpp == 16 || s.nBpp == 32 ? BI_BITFIELDS : BI_RGB;
        h.biSizeImage = DWORD(StrideFor(s.cx, s.nBpp)) * DWORD(s.cy);
        h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
        h.biClrUsed = h.biClrImportant = 0;
        return 1;
    }
    int nBpp = h.biBitCount;
    if (h.biCompression == BI_BITFIELDS) {
        // A bit-field section of the depth asked for gives its own masks.
        DWORD* pm = reinterpret_cast<DWORD*>(lpbmi->bmiColors);
        if (pbm->bDib && pbm->bih.biCompression == BI_BITFIELDS && s.nBpp == nBpp) {
            memcpy(pm, pbm->adwMasks, sizeof(pbm->adwMasks));
        } else if (nBpp == 16) {
            pm[0] = 0x7C00; pm[1] = 0x03E0; pm[2] = 0x001F;
        } else if (nBpp == 32) {
            pm[0] = 0xFF0000; pm[1] = 0x00FF00; pm[2] = 0x0000FF;
        } else {
            return 0;
        }
    }
    // The colour table: the bitmap's own when the depth matches, else the default one.
    std::vector<RGBQUAD> table;
    if (nBpp <= 8)
        table = (s.nBpp == nBpp) ? s.aColors : DefaultColorTable(nBpp);
    if (nBpp <= 8) {
        for (size_t i = 0; i < table.size(); ++i) {
            if (usage == DIB_PAL_COLORS)
                reinterpret_cast<WORD*>(lpbmi->bmiColors)[i] = WORD(i);
            else
                lpbmi->bmiColors[i] = table[i];
        }
    }
    h.biSizeImage = DWORD(StrideFor(h.biWidth ? h.biWidth : s.cx, nBpp)) * DWORD(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    h.biClrUsed = 0;   // the whole table was written
    // The header filled in without rows answers 1.
    if (!lpvBits)
        return 1;
    // Rows go out at the caller's width (pixels past the bitmap's right edge as zeros); the
    // header's height gives the direction.
    const int cxOut = int(h.biWidth);
    BITMAPINFOHEADER hReq = h;
    hReq.biHeight = h.biHeight < 0 ? -s.cy : s.cy;
    hReq.biClrUsed = 0;
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pReq = reinterpret_cast<BITMAPINFO*>(buf.data());
    pReq->bmiHeader = hReq;
    if (h.biCompression == BI_BITFIELDS)
        memcpy(pReq->bmiColors, lpbmi->bmiColors, 12);
    else if (!table.empty())
        memcpy(pReq->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    DibInfo info = ReadDibInfo(pReq, DIB_RGB_COLORS, nullptr);
    // The caller's DIB is |biHeight| rows with its top row on the bitmap's top row. Scan lines
    // count from its bottom whichever way it is stored; start..start + cLines - 1 are written in
    // the DIB's own row order, rows outside the bitmap as zeros. The answer is the rows copied
    // from the bitmap; a start past the DIB's last row writes nothing and answers 1.
    const int64_t nHeight = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    if (int64_t(start) >= nHeight)
        return 1;
    const int nRows = int(std::min<int64_t>(cLines, nHeight - start));
    Surface view;
    if (nRows <= 0 || !DibView(info, lpvBits, nRows, &view))
        return 0;
    int nCopied = 0;
    for (int k = 0; k < nRows; ++k) {
        int64_t nScan = info.bTopDown ? int64_t(start) + nRows - 1 - k : int64_t(start) + k;
        int64_t yBitmap = s.cy - 1 - (nScan - (nHeight - s.cy));   // from the bitmap's top
        int yView = info.bTopDown ? k : nRows - 1 - k;
        if (yBitmap >= 0 && yBitmap < s.cy) {
            // The row's padding and the pixels past the bitmap's right edge go out as zeros.
            memset(view.Row(yView), 0, size_t(view.nStride));
            CopyPixels(s, 0, int(yBitmap), view, 0, yView, std::min(cxOut, s.cx), 1);
            ++nCopied;
        } else {
            memset(view.Row(yView), 0, size_t(view.nStride));
        }
    }
    return nCopied;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage)
{
    if (!hdc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!lpbmi || lpbmi->bmiHeader.biSize != sizeof(BITMAPCOREHEADER))
        return GetDIBitsInfo(hdc, hbm, start, cLines, lpvBits, lpbmi, usage);
    // A core header is answered through an info header: the header's fields and the colour table
    // (RGBTRIPLE entries, or the WORD indexes as they are) are written back in the core form.
    auto* pc = reinterpret_cast<BITMAPCOREHEADER*>(lpbmi);
    std::vector<BYTE> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pbmi = reinterpret_cast<BITMAPINFO*>(buf.data());
    BITMAPINFOHEADER& h = pbmi->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = pc->bcWidth;
    h.biHeight = pc->bcHeight;
    h.biPlanes = pc->bcPlanes;
    h.biBitCount = pc->bcBitCount;
    h.biCompression = BI_RGB;
    const bool bDescribe = pc->bcBitCount == 0;
    const int nLines = GetDIBitsInfo(hdc, hbm, start, cLines, lpvBits, pbmi, usage);
    if (!nLines)
        return 0;
    pc->bcWidth = WORD(h.biWidth);
    pc->bcHeight = WORD(h.biHeight);
    pc->bcPlanes = h.biPlanes;
    pc->bcBitCount = h.biBitCount;
    if (!bDescribe && h.biBitCount <= 8) {
        BYTE* pTable = reinterpret_cast<BYTE*>(pc) + sizeof(BITMAPCOREHEADER);
        const size_t nColors = size_t(1) << h.biBitCount;
        if (usage == DIB_PAL_COLORS) {
            memcpy(pTable, pbmi->bmiColors, nColors * sizeof(WORD));
        } else {
            for (size_t i = 0; i < nColors; ++i) {
                const RGBQUAD& q = pbmi->bmiColors[i];
                const RGBTRIPLE t = {q.rgbBlue, q.rgbGreen, q.rgbRed};
                memcpy(pTable + i * sizeof(RGBTRIPLE), &t, sizeof(t));
            }
        }
    }
    return nLines;
}

int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse)
{
    auto* pbm = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (!pbm || !lpBits || !DibHeaderTaken(lpbmi, ColorUse, DibCall::SetBits))
        return 0;
    DibInfo info = ReadDibInfo(lpbmi, ColorUse, LookupDC(hdc));
    if (!info.bValid)
        return 0;
    Surface& s = pbm->surf;
    // The DIB's top row lies on the bitmap's top row; scan line k is its row k from the bottom.
    Surface view;
    int nEnd;
    if (!ScanLinesView(info, lpBits, start, cLines, &view, &nEnd))
        return 0;
    const int n = view.cy, yFirst = info.cy - nEnd;
    if (yFirst < s.cy)
        CopyPixels(view, 0, 0, s, 0, yFirst, std::min(info.cx, s.cx), std::min(n, s.cy - yFirst));
    // A top-down DIB answers the lines given, a bottom-up one those within it.
    return info.bTopDown ? int(std::min<UINT>(cLines, INT_MAX)) : n;
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                              const BITMAPINFO* pbmi, UINT iUsage)
{
    if (!DibHeaderTaken(reinterpret_cast<const BITMAPINFO*>(pbmih), iUsage, DibCall::CreateBitmap))
        return nullptr;
    int cx = pbmih->biWidth, cy = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
    if (pbmih->biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* pc = reinterpret_cast<const BITMAPCOREHEADER*>(pbmih);
        cx = pc->bcWidth;
        cy = pc->bcHeight;
    }
    if (cx < 0)
        return nullptr;
    HBITMAP h;
    bool bMono = false;
    if ((flInit & CBM_INIT) && pbmi && pbmi->bmiHeader.biBitCount == 1) {
        // A two-colour DIB of black and white gives a monochrome bitmap.
        DibInfo info = ReadDibInfo(pbmi, iUsage, LookupDC(hdc));
        if (info.bValid && info.aColors.size() == 2) {
            auto rgb = [](const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); };
            COLORREF a = rgb(info.aColors[0]), b = rgb(info.aColors[1]);
            bMono = (a == 0 && b == 0xFFFFFF) || (a == 0xFFFFFF && b == 0);
        }
    }
    if (bMono || !hdc)
        h = CreateBitmap(cx, cy, 1, 1, nullptr);
    else
        h = CreateCompatibleBitmap(hdc, cx, cy);
    if (h && (flInit & CBM_INIT) && pjBits && pbmi)
        SetDIBits(hdc, h, 0, UINT(cy), pjBits, pbmi, iUsage);
    return h;
}

LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    auto* pbm = LookupAs<BitmapObject>(hbit, OBJ_BITMAP);
    if (!pbm)
        return 0;
    const Surface& s = pbm->surf;
    int nRow = ((s.cx * s.nBpp + 15) / 16) * 2;
    LONG cbAll = LONG(nRow) * s.cy;
    if (!lpvBits)
        return cbAll;
    // A negative count is read as a huge one, as Windows does: the whole bitmap.
    if (cb < 0 || cb > cbAll)
        cb = cbAll;
    BYTE* p = static_cast<BYTE*>(lpvBits);
    for (int y = 0; y < s.cy && (y + 1) * nRow <= cb; ++y)
        memcpy(p + y * nRow, s.Row(y), size_t(nRow));
    int nFull = cb / nRow;
    if (nFull < s.cy && cb % nRow)
        memcpy(p + nFull * nRow, s.Row(nFull), size_t(cb % nRow));
    return cb;
}

LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    auto* pbm = LookupAs<BitmapObject>(hbm, OBJ_BITMAP);
    if (!pbm || !pvBits)
        return 0;
    Surface& s = pbm->surf;
    int nRow = ((s.cx * s.nBpp + 15) / 16) * 2;
    LONG cbAll = LONG(nRow) * s.cy;
    LONG n = LONG(cb) > cbAll ? cbAll : LONG(cb);
    const BYTE* p = static_cast<const BYTE*>(pvBits);
    for (int y = 0; y < s.cy && LONG(y) * nRow < n; ++y) {
        LONG nCopy = n - LONG(y) * nRow;
        memcpy(s.Row(y), p + y * nRow, size_t(nCopy < nRow ? nCopy : nRow));
    }
    return n;
}

BOOL WINAPI GdiFlush() { return TRUE; }
