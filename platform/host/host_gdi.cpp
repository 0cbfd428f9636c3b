// PNG captures and pixel read-back of the emulated display.
#include "host_gdi.h"
#include "host_files.h"
#include "host_store.h"

#include <png.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace host {
namespace {
size_t g_cbBitmapLimit = 0;
GdiReader g_reader;
std::mutex g_textLock;
bool g_bTextLog = false;
std::vector<TextRecord> g_aTextLog;
std::vector<FontRecord> g_aFontLog;
} // namespace

void StartTextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_aTextLog.clear();
    g_aFontLog.clear();
    g_bTextLog = true;
}

void StopTextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    g_bTextLog = false;
}

bool TextLogOn() { return g_bTextLog; }

void LogText(const TextRecord& record)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    if (g_bTextLog)
        g_aTextLog.push_back(record);
}

void LogFont(const FontRecord& record)
{
    std::lock_guard<std::mutex> guard(g_textLock);
    if (g_bTextLog)
        g_aFontLog.push_back(record);
}

std::vector<FontRecord> FontLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    return g_aFontLog;
}

std::vector<TextRecord> TextLog()
{
    std::lock_guard<std::mutex> guard(g_textLock);
    return g_aTextLog;
}

COLORREF Pixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return 0xFFFFFFFF;
    uint32_t u = aPixels[size_t(y) * size_t(cx) + size_t(x)];
    return ((u >> 16) & 0xFF) | (u & 0xFF00) | ((u & 0xFF) << 16);
}

void SetGdiReader(const GdiReader& reader) { g_reader = reader; }

bool ReadDC(HDC hdc, Pixels* pOut) { return g_reader.pfnReadDC && g_reader.pfnReadDC(hdc, pOut); }
bool ReadBitmap(HBITMAP hbm, Pixels* pOut) { return g_reader.pfnReadBitmap && g_reader.pfnReadBitmap(hbm, pOut); }
bool ReadScreen(Pixels* pOut) { return g_reader.pfnReadScreen && g_reader.pfnReadScreen(pOut); }

namespace {

uint32_t Grey(uint32_t u)
{
    uint32_t g = (((u >> 16) & 0xFF) * 299 + ((u >> 8) & 0xFF) * 587 + (u & 0xFF) * 114 + 500) / 1000;
    return (g << 16) | (g << 8) | g;
}

// A row as red, green and blue bytes.
void RgbRow(const uint32_t* p, int cx, bool bGrey, png_byte* pOut)
{
    for (int x = 0; x < cx; ++x) {
        uint32_t u = bGrey ? Grey(p[x]) : p[x];
        pOut[3 * x] = png_byte(u >> 16);
        pOut[3 * x + 1] = png_byte(u >> 8);
        pOut[3 * x + 2] = png_byte(u);
    }
}

// The colours of a picture, each with its index, while there are at most 256 of them. Pictures
// are mostly long runs of one colour, so a colour is looked up only where the run changes, and
// whole blocks of the run's colour are passed over at once.
class Palette {
public:
    explicit Palette(bool bGrey) : m_bGrey(bGrey) {}

    // The index of a pixel's colour, -1 past 256 colours.
    int IndexOf(uint32_t u)
    {
        u &= 0xFFFFFFu;
        if (u == m_uLast)
            return m_nLast;
        m_uLast = u;
        uint32_t c = m_bGrey ? Grey(u) : u;
        for (size_t i = 0; i < colors.size(); i++)
            if (colors[i] == c)
                return m_nLast = int(i);
        if (colors.size() == 256)
            return m_nLast = -1;
        colors.push_back(c);
        return m_nLast = int(colors.size() - 1);
    }
    // Whether the n pixels at p all have the colour last looked up (n a multiple of 8: the
    // loop has no exit, so it runs on whole vectors).
    bool SameAsLast(const uint32_t* p, int n) const
    {
        uint32_t d = 0;
        for (int k = 0; k < n; k++)
            d |= p[k] ^ m_uLast;
        return (d & 0xFFFFFFu) == 0;
    }
    int Last() const { return m_nLast; }

    std::vector<uint32_t> colors;

private:
    bool m_bGrey;
    uint32_t m_uLast = 0xFFFFFFFFu;
    int m_nLast = -1;
};

constexpr int kBlock = 32;   // pixels passed over at once when they have the run's colour

// Bytes with their bits in the opposite order.
struct Reversed {
    png_byte a[256];
    constexpr Reversed() : a()
    {
        for (int i = 0; i < 256; i++)
            for (int b = 0; b < 8; b++)
                if (i & (1 << b))
                    a[i] = png_byte(a[i] | (0x80 >> b));
    }
    png_byte operator[](uint32_t i) const { return a[i]; }
};
constexpr Reversed kReversed;

// A bit per pixel of a block of 32, set where the pixel has colour c (the block's first pixel
// in bit 0).
inline uint32_t BlockMask(const uint32_t* p, uint32_t c)
{
#if defined(__SSE2__)
    const __m128i vMask = _mm_set1_epi32(0xFFFFFF), vColour = _mm_set1_epi32(int(c));
    auto Eq = [&](int k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
        return _mm_cmpeq_epi32(_mm_and_si128(v, vMask), vColour);
    };
    // Four pixels a vector; packed to a byte a pixel, sixteen at a time, in order.
    uint32_t m = 0;
    for (int h = 0; h < 2; h++) {
        __m128i lo = _mm_packs_epi32(Eq(4 * h), Eq(4 * h + 1)), hi = _mm_packs_epi32(Eq(4 * h + 2), Eq(4 * h + 3));
        m |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(lo, hi))) << (16 * h);
    }
    return m;
#else
    uint32_t m = 0;
    for (int k = 0; k < 32; k++)
        m |= uint32_t((p[k] & 0xFFFFFFu) == c) << k;
    return m;
#endif
}

// A row as palette indices of nBits each, the leftmost pixel in the high bits; false when the
// row has a colour that does not fit in nBits (the palette keeps it, up to 256 colours).
bool PackRow(Palette& pal, const uint32_t* p, int cx, int nBits, png_byte* pOut)
{
    unsigned nAcc = 0;
    int nFill = 0;
    size_t o = 0;
    const unsigned nLimit = 1u << nBits;
    for (int x = 0; x < cx;) {
        // Blocks start at multiples of 32 pixels, so at a byte for every depth.
        if (x + kBlock <= cx) {
            // One or two colours: a block's bits say which pixels do not have the first one.
            if (nBits == 1 && !pal.colors.empty()) {
                uint32_t m0 = BlockMask(p + x, pal.colors[0]);
                uint32_t m1 = m0 != ~0u && pal.colors.size() == 2 ? BlockMask(p + x, pal.colors[1]) : 0;
                if ((m0 | m1) == ~0u) {
                    for (int k = 0; k < kBlock / 8; k++)
                        pOut[o++] = kReversed[(~m0 >> (8 * k)) & 0xFF];
                    x += kBlock;
                    continue;
                }
            } else if (pal.Last() >= 0 && pal.SameAsLast(p + x, kBlock)) {
                unsigned by = 0;
                for (int k = 0; k < 8; k += nBits)
                    by = (by << nBits) | unsigned(pal.Last());
                memset(pOut + o, int(by), size_t(kBlock) * nBits / 8);
                o += size_t(kBlock) * nBits / 8;
                x += kBlock;
                continue;
            }
        }
        int nEnd = std::min(cx, x + kBlock);
        for (; x < nEnd; x++) {
            int n = pal.IndexOf(p[x]);
            if (n < 0 || unsigned(n) >= nLimit)
                return false;
            nAcc = (nAcc << nBits) | unsigned(n);
            if ((nFill += nBits) == 8) {
                pOut[o++] = png_byte(nAcc);
                nAcc = 0;
                nFill = 0;
            }
        }
    }
    if (nFill)
        pOut[o] = png_byte(nAcc << (8 - nFill));
    return true;
}

// Compresses a PNG image's data (rows after their filter byte) into a zlib stream.
class Deflater {
public:
    explicit Deflater(int nLevel, int nStrategy = Z_DEFAULT_STRATEGY)
    {
        m_bOk = deflateInit2(&m_z, nLevel, Z_DEFLATED, 15, 8, nStrategy) == Z_OK;
    }
    ~Deflater() { deflateEnd(&m_z); }
    void Add(const png_byte* p, size_t n, bool bLast)
    {
        m_z.next_in = const_cast<png_byte*>(p);
        while (m_bOk) {
            // zlib counts in 32 bits: large buffers go in parts.
            size_t nPart = std::min(n, size_t(1) << 30);
            m_z.avail_in = uInt(nPart);
            n -= nPart;
            int nFlush = bLast && n == 0 ? Z_FINISH : Z_NO_FLUSH;
            for (;;) {
                size_t nRoom = deflateBound(&m_z, m_z.avail_in) + 64;
                size_t nOld = out.size();
                out.resize(nOld + nRoom);
                m_z.next_out = out.data() + nOld;
                m_z.avail_out = uInt(nRoom);
                int nResult = deflate(&m_z, nFlush);
                out.resize(out.size() - m_z.avail_out);
                if (nResult == Z_STREAM_END || (nResult == Z_OK && m_z.avail_in == 0 && nFlush != Z_FINISH))
                    break;
                if (nResult != Z_OK && nResult != Z_BUF_ERROR) {
                    m_bOk = false;
                    break;
                }
            }
            if (n == 0)
                break;
        }
    }
    bool Ok() const { return m_bOk; }
    std::vector<png_byte> out;

private:
    z_stream m_z = {};
    bool m_bOk = false;
};

void PutBE(png_byte* p, uint32_t u)
{
    p[0] = png_byte(u >> 24);
    p[1] = png_byte(u >> 16);
    p[2] = png_byte(u >> 8);
    p[3] = png_byte(u);
}

bool WriteChunk(FILE* f, const char* pszType, const png_byte* p, size_t n)
{
    png_byte head[8];
    PutBE(head, uint32_t(n));
    memcpy(head + 4, pszType, 4);
    uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    if (n)
        crc = crc32_z(crc, p, n);
    png_byte tail[4];
    PutBE(tail, uint32_t(crc));
    return fwrite(head, 1, 8, f) == 8 && (n == 0 || fwrite(p, 1, n, f) == n) && fwrite(tail, 1, 4, f) == 4;
}

// Large mostly blank pictures (spooled pages): a palette of the fewest bits when the picture
// has at most 256 colours, else the least compression without row filters. Rows are packed as they
// are read, at one bit a pixel until a third colour shows; then packing starts again at the
// depth the colours need (a page is read once when it is black and white, as most are).
bool WriteFastPng(FILE* f, const PixelRows& rows)
{
    auto Row = [&](int y) { return rows.pTop + ptrdiff_t(y) * rows.nPitch; };
    Palette pal(rows.bGrey);
    std::vector<png_byte> raw;
    int nBits = 1;
    for (bool bDone = false; !bDone && nBits <= 8;) {
        size_t nStride = 1 + (size_t(rows.cx) * nBits + 7) / 8;
        raw.resize(nStride * size_t(rows.cy));
        bDone = true;
        for (int y = 0; y < rows.cy; ++y) {
            png_byte* pRow = &raw[nStride * size_t(y)];
            pRow[0] = 0;   // no filter
            if (!PackRow(pal, Row(y), rows.cx, nBits, pRow + 1)) {
                bDone = false;
                break;
            }
        }
        if (!bDone) {
            size_t n = pal.colors.size();
            nBits = n > 256 || pal.Last() < 0 ? 9 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        }
    }
    bool bPalette = nBits <= 8;
    // Palette rows go up-filtered (a row like the one above becomes zeros) to run-length
    // matching, which finds the long runs of a page at a fraction of the cost of searching.
    if (bPalette) {
        size_t nStride = raw.size() / size_t(rows.cy);
        for (size_t y = size_t(rows.cy) - 1; y > 0; y--) {
            png_byte* q = &raw[nStride * y];
            const png_byte* pAbove = q - nStride;
            q[0] = 2;
            for (size_t i = 1; i < nStride; i++)
                q[i] = png_byte(q[i] - pAbove[i]);
        }
    }
    Deflater z(1, bPalette ? Z_RLE : Z_DEFAULT_STRATEGY);
    if (bPalette) {
        z.Add(raw.data(), raw.size(), true);
    } else {
        raw.assign(1 + size_t(rows.cx) * 3, 0);
        for (int y = 0; y < rows.cy; ++y) {
            RgbRow(Row(y), rows.cx, rows.bGrey, raw.data() + 1);
            z.Add(raw.data(), raw.size(), y + 1 == rows.cy);
        }
    }
    if (!z.Ok())
        return false;
    static const png_byte kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    png_byte head[13];
    PutBE(head, uint32_t(rows.cx));
    PutBE(head + 4, uint32_t(rows.cy));
    head[8] = png_byte(bPalette ? nBits : 8);
    head[9] = png_byte(bPalette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);
    head[10] = head[11] = head[12] = 0;   // deflate, adaptive filters (none used), no interlace
    std::vector<png_byte> aPal;
    for (uint32_t c : pal.colors)
        aPal.insert(aPal.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    bool bOk = fwrite(kSignature, 1, 8, f) == 8 && WriteChunk(f, "IHDR", head, 13)
               && (!bPalette || WriteChunk(f, "PLTE", aPal.data(), aPal.size()))
               && WriteChunk(f, "IDAT", z.out.data(), z.out.size()) && WriteChunk(f, "IEND", nullptr, 0);
    return bOk;
}

bool WriteLibPng(FILE* f, const PixelRows& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(rows.cx), png_uint_32(rows.cy), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(rows.cx) * 3);
    for (int y = 0; y < rows.cy; ++y) {
        RgbRow(rows.pTop + ptrdiff_t(y) * rows.nPitch, rows.cx, rows.bGrey, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const char* pszPath, const Pixels& pixels, bool bFast)
{
    PixelRows rows;
    rows.cx = pixels.cx;
    rows.cy = pixels.cy;
    rows.pTop = pixels.aPixels.data();
    rows.nPitch = pixels.cx;
    return WritePng(pszPath, rows, bFast);
}

bool WritePng(const char* pszPath, const PixelRows& rows, bool bFast)
{
    if (!pszPath || rows.cx <= 0 || rows.cy <= 0 || !rows.pTop)
        return false;
    // A Windows path ("Z:\shots\a.png", as scripts and programs give it) is the file the C
    // runtime would open by it; a host path is taken as it is.
    std::string target = pszPath;
    if (pszPath[0] != '/') {
        std::string full;
        DWORD dwError = 0;
        if (!ResolvePath(pszPath, &target, &dwError, &full) || IsReadOnlyPath(full))
            return false;
    }
    // Made in memory and put in place whole: a failed or killed write leaves no part of a
    // picture, and an older picture of that name stays as it was.
    char* pBytes = nullptr;
    size_t cb = 0;
    FILE* f = open_memstream(&pBytes, &cb);
    if (!f)
        return false;
    bool bOk = bFast ? WriteFastPng(f, rows) : WriteLibPng(f, rows);
    bOk = fclose(f) == 0 && bOk && WriteFileAtomic(target, std::string(pBytes, cb));
    free(pBytes);
    return bOk;
}

bool CaptureDC(HDC hdc, const char* pszPath)
{
    Pixels p;
    return ReadDC(hdc, &p) && WritePng(pszPath, p);
}

bool CaptureBitmap(HBITMAP hbm, const char* pszPath)
{
    Pixels p;
    return ReadBitmap(hbm, &p) && WritePng(pszPath, p);
}

bool CaptureScreen(const char* pszPath)
{
    Pixels p;
    return ReadScreen(&p) && WritePng(pszPath, p);
}

void SetBitmapSizeLimit(size_t cbMax) { g_cbBitmapLimit = cbMax; }
size_t BitmapSizeLimit() { return g_cbBitmapLimit; }

} // namespace host
