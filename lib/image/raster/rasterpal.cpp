// rasterpal.cpp - CRaster: the palette, single pixels, nearest-colour search and lines.
#include "raster.h"
#include <string.h>
#include <stdlib.h>

// Gives access to an image's colour table and pixels: palettes are read, replaced, blended and
// tested, pixels are read and written as indexes or colours, and lines and overlays are built on
// these. GetPalette finds the table directly behind the BITMAPINFOHEADER in pDib and answers NULL
// for an image without one, a case its callers here test before they touch an entry. SetPixelColor
// turns a colour into an index through GetNearestIndex when the image has a palette. That search
// remembers its last colour and answer in info, so the SetPalette and SetPaletteColor setters
// clear bLastNearestValid to force a new search.
RGBQUAD* CRaster::GetPalette() const
{
    if (pDib && header.biClrUsed)
        return (RGBQUAD*)((BYTE*)pDib + sizeof(BITMAPINFOHEADER));
    return NULL;
}

// An index at or beyond biClrUsed, or an image without a palette, gives black with a reserved byte
// of 0. CRasterPCX::Encode relies on this when it writes 256 entries for a shorter palette.
RGBQUAD CRaster::GetPaletteColor(BYTE index) const
{
    RGBQUAD c = {0, 0, 0, 0};
    RGBQUAD* pal = GetPalette();
    if (pal && index < header.biClrUsed)
        c = pal[index];
    return c;
}

// The outputs are written only on success, so after false the caller's values are as they were.
bool CRaster::GetPaletteColor(BYTE index, BYTE* red, BYTE* green, BYTE* blue) const
{
    RGBQUAD* pal = GetPalette();
    if (!pal || index >= header.biClrUsed)
        return false;
    *red = pal[index].rgbRed;
    *green = pal[index].rgbGreen;
    *blue = pal[index].rgbBlue;
    return true;
}

void CRaster::SetPaletteColor(BYTE index, BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    RGBQUAD* pal = GetPalette();
    if (pal && index < header.biClrUsed) {
        pal[index].rgbBlue = blue;
        pal[index].rgbGreen = green;
        pal[index].rgbRed = red;
        pal[index].rgbReserved = alpha;
    }
    // GetNearestIndex could otherwise go on answering from the colours the palette had before.
    info.bLastNearestValid = false;
}

void CRaster::SetPaletteColor(BYTE index, RGBQUAD colour)
{
    RGBQUAD* pal = GetPalette();
    if (pal && index < header.biClrUsed)
        pal[index] = colour;
    info.bLastNearestValid = false;
}

void CRaster::SetPaletteColor(BYTE index, COLORREF colour)
{
    SetPaletteColor(index, GetRValue(colour), GetGValue(colour), GetBValue(colour), 0);
}

void CRaster::SetPalette(const RGBQUAD* entries, DWORD count)
{
    if (!entries)
        return;
    // The copy is capped at GetPaletteSize, so a longer list loses its tail, and a shorter one
    // leaves the entries after it unchanged. Reserved bytes are copied too.
    RGBQUAD* pal = GetPalette();
    if (pal)
        memcpy(pal, entries, min((DWORD)(4 * count), GetPaletteSize()));
    info.bLastNearestValid = false;
}

void CRaster::SetPalette(DWORD count, const BYTE* red, const BYTE* green, const BYTE* blue)
{
    if (!red)
        return;
    // The order of these two lines matters: with green and blue both missing, green first becomes
    // red and blue then follows it, so a lone red array gives a grey palette.
    if (!green) green = red;
    if (!blue) blue = green;
    RGBQUAD* pal = GetPalette();
    if (pal) {
        DWORD n = min(count, header.biClrUsed);
        for (DWORD i = 0; i < n; i++) {
            pal[i].rgbRed = red[i];
            pal[i].rgbGreen = green[i];
            pal[i].rgbBlue = blue[i];
        }
    }
    info.bLastNearestValid = false;
}

void CRaster::SetPalette(const RGBTRIPLE* triples, DWORD count)
{
    if (!triples)
        return;
    RGBQUAD* pal = GetPalette();
    if (pal) {
        // Each triple is red, green, blue in this order, whatever the structure's field names say.
        const BYTE* t = (const BYTE*)triples;
        // A list longer than the palette is cut to biClrUsed. Entry 2 comes from bytes 6, 7 and 8,
        // and the reserved bytes keep what they held.
        DWORD n = min(count, header.biClrUsed);
        for (DWORD i = 0; i < n; i++) {
            pal[i].rgbRed = t[3 * i];
            pal[i].rgbGreen = t[3 * i + 1];
            pal[i].rgbBlue = t[3 * i + 2];
        }
    }
    info.bLastNearestValid = false;
}

void CRaster::SetGrayPalette()
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    DWORD n = header.biClrUsed;
    for (DWORD i = 0; i < n; i++) {
        // The step is a whole number: 255 for 2 entries, 17 for 16 and 1 for 256, so these ramps
        // end at exactly 255. With 16 entries, entry 3 becomes 51.
        BYTE v = (BYTE)(i * (255 / (n - 1)));
        pal[i].rgbBlue = pal[i].rgbGreen = pal[i].rgbRed = v;
    }
}

// The standard palettes, red, green, blue per entry.
static const BYTE kStandard16[16][3] = {
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
    {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The hues of the 256-colour table. The pure ones carry 254 rather than 255, which keeps base red
// (254, 0, 0) a different entry from the (255, 0, 0) of the standard sixteen.
static const BYTE kStandardBases[18][3] = {
    {255, 170, 0}, {255, 85, 0}, {254, 0, 0}, {255, 0, 85}, {255, 0, 170}, {254, 0, 254},
    {170, 0, 255}, {85, 0, 255}, {0, 0, 254}, {0, 85, 255}, {0, 170, 255}, {0, 254, 254},
    {0, 255, 170}, {0, 255, 85}, {0, 254, 0}, {85, 255, 0}, {170, 255, 0}, {254, 254, 0}};

// Tint (d = 1..6) or shade (s = 0..5) of one channel of a base colour of the 256-colour table.
static BYTE StandardChannel(BYTE base, bool tint, int k)
{
    // An unshaded channel returns as it is; the formula below would turn 254 into 255 for k = 0.
    if (!tint && k == 0)
        return base;
    // Tints grow lighter with k and shades darker: for base 170 a tint of 6 gives 156 + 84 = 240
    // and a shade of 5 gives 170 - 120 = 50.
    switch (base) {
    case 254: case 255: return tint ? 255 : (BYTE)(255 - 35 * k);
    case 170:           return tint ? (BYTE)(156 + 14 * k) : (BYTE)(170 - 24 * k);
    case 85:            return tint ? (BYTE)(59 + 28 * k) : (BYTE)(85 - 12 * k);
    default:            return tint ? (BYTE)(2 + 35 * k) : 0;
    }
}

// Fills the static table on the first call and returns the same table afterwards. The order of the
// put calls fixes the indexes: 0 to 7 standard colours, 8 and 9 two extra ones, 10 to 225 the 18
// groups of 12, 226 to 245 greys, 246 and 247 two more, 248 to 255 the other standard colours. A
// changed loop must keep the sum at 256, as put does not check n.
static const RGBQUAD* StandardPalette256()
{
    static RGBQUAD table[256];
    static bool built = false;
    if (built)
        return table;
    int n = 0;
    auto put = [&](int r, int g, int b) {
        table[n].rgbRed = (BYTE)r;
        table[n].rgbGreen = (BYTE)g;
        table[n].rgbBlue = (BYTE)b;
        table[n].rgbReserved = 0;
        n++;
    };
    for (int i = 0; i < 8; i++)
        put(kStandard16[i][0], kStandard16[i][1], kStandard16[i][2]);
    put(192, 220, 192);
    put(166, 202, 240);
    for (int g = 0; g < 18; g++) {
        const BYTE* b = kStandardBases[g];
        // A group runs from its lightest tint to its darkest shade; shade 0 is the base itself.
        for (int d = 6; d >= 1; d--)
            put(StandardChannel(b[0], true, d), StandardChannel(b[1], true, d), StandardChannel(b[2], true, d));
        for (int s = 0; s <= 5; s++)
            put(StandardChannel(b[0], false, s), StandardChannel(b[1], false, s), StandardChannel(b[2], false, s));
    }
    for (int k = 0; k < 20; k++)
        put(242 - 12 * k, 242 - 12 * k, 242 - 12 * k);
    put(255, 251, 240);
    put(160, 160, 164);
    for (int i = 8; i < 16; i++)
        put(kStandard16[i][0], kStandard16[i][1], kStandard16[i][2]);
    built = true;
    return table;
}

void CRaster::SetStandardPalette()
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    // Other depths keep their palette. The entry counts are fixed here and do not come from
    // biClrUsed, so the palette must have room for 16 or 256 entries.
    if (header.biBitCount == 4) {
        for (int i = 0; i < 16; i++) {
            pal[i].rgbRed = kStandard16[i][0];
            pal[i].rgbGreen = kStandard16[i][1];
            pal[i].rgbBlue = kStandard16[i][2];
            pal[i].rgbReserved = 0;
        }
    } else if (header.biBitCount == 8) {
        memcpy(pal, StandardPalette256(), 256 * sizeof(RGBQUAD));
    }
}

// Moves the palette towards colour by a weighted mean: 0 leaves it alone and 100 replaces its
// colours. At 25 percent a channel of 200 blended with 100 becomes (200 * 75 + 100 * 25) / 100 =
// 175, with fractions cut off.
void CRaster::BlendPalette(COLORREF colour, long percent)
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    // A negative percent would push channels outside 0..255.
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    long r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (DWORD i = 0; i < header.biClrUsed; i++) {
        pal[i].rgbBlue = (BYTE)((pal[i].rgbBlue * (100 - percent) + b * percent) / 100);
        pal[i].rgbGreen = (BYTE)((pal[i].rgbGreen * (100 - percent) + g * percent) / 100);
        pal[i].rgbRed = (BYTE)((pal[i].rgbRed * (100 - percent) + r * percent) / 100);
    }
}

// True only when entry i is the grey i throughout, so that a pixel's index is its grey value. A
// 16-entry ramp of 0, 17, 34 and so on answers false, since entry 1 holds 17.
bool CRaster::IsGrayScale() const
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (DWORD i = 0; i < header.biClrUsed; i++)
        if (pal[i].rgbBlue != i || pal[i].rgbGreen != i || pal[i].rgbRed != i)
            return false;
    return true;
}

// GetNearestIndex searches no further than biClrImportant entries and takes 0 there as the whole
// palette, which is what a count of 0 or above 256 is stored as. At 4 bits a count of 100 becomes
// 16.
void CRaster::SetImportantColors(DWORD count)
{
    if (count == 0 || count > 256) {
        header.biClrImportant = 0;
        return;
    }
    switch (header.biBitCount) {
    case 1: header.biClrImportant = min(count, (DWORD)2); break;
    case 4: header.biClrImportant = min(count, (DWORD)16); break;
    case 8: header.biClrImportant = count; break;
    default: break;
    }
}

// Exchanges two palette entries and renumbers the pixels that use them, so the picture looks the
// same afterwards.
void CRaster::SwapIndex(BYTE a, BYTE b)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || a >= header.biClrUsed || b >= header.biClrUsed)
        return;
    RGBQUAD t = pal[a];
    pal[a] = pal[b];
    pal[b] = t;
    long width = header.biWidth, height = header.biHeight;
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            // The index is read once, before either write; a second read could turn a pixel just
            // changed from a to b back again.
            BYTE i = GetPixelIndex(x, y);
            if (i == a)
                SetPixelIndex(x, y, b);
            else if (i == b)
                SetPixelIndex(x, y, a);
        }
}

namespace {

// Byte k of a run of pixels takes byte k + 2, k or k - 2 by its place in the pixel. Over a block
// of 16 pixels these are masks, so a block is a select of three shifted loads that compilers
// turn into vector code: the exchange costs about what copying the bytes costs.
struct SwapMasks
{
    // At a given k exactly one of the three arrays holds 0xFF, so the masked loads can be joined
    // with OR.
    BYTE abNext[48], abSame[48], abPrev[48];
};

constexpr SwapMasks MakeSwapMasks()
{
    SwapMasks m{};
    for (int k = 0; k < 48; k++) {
        m.abNext[k] = k % 3 == 0 ? 0xFF : 0;
        m.abSame[k] = k % 3 == 1 ? 0xFF : 0;
        m.abPrev[k] = k % 3 == 2 ? 0xFF : 0;
    }
    return m;
}

constexpr SwapMasks kSwapMasks = MakeSwapMasks();

// 16 pixels from s to d; reads two bytes before and after them.
inline void SwapBlock(BYTE* __restrict d, const BYTE* __restrict s)
{
    // For k = 0 to 2 the output takes s[2], s[1] and s[0]. The loads come before the masks, so
    // s[-2] to s[49] must be readable although the bytes picked lie within s[0] to s[47].
    for (int k = 0; k < 48; k++)
        d[k] = (BYTE)((s[k + 2] & kSwapMasks.abNext[k]) | (s[k] & kSwapMasks.abSame[k]) |
                      (s[k - 2] & kSwapMasks.abPrev[k]));
}

inline void SwapPixel(BYTE* d, const BYTE* s)
{
    // Saving the first byte lets d and s be the same pixel.
    BYTE first = s[0];
    d[0] = s[2];
    d[1] = s[1];
    d[2] = first;
}

} // namespace

void CRaster::CopyRedBlueSwapped(BYTE* __restrict d, const BYTE* __restrict s, size_t n)
{
    size_t length = n * 3;
    // The closing block starts at length - 51 and reads two bytes before that, so shorter runs go
    // pixel by pixel.
    if (length < 53) {
        for (size_t i = 0; i < length; i += 3)
            SwapPixel(d + i, s + i);
        return;
    }
    // The first and last pixels lack the bytes around them that a block reads; the last block
    // ends at the last pixel but one and may go over pixels already done.
    SwapPixel(d, s);
    size_t i = 3;
    // A block at i reads up to byte i + 49. For 40 pixels, 120 bytes, blocks start at 3 and 51;
    // one at 99 would not fit, and the closing block covers bytes 69 to 116.
    for (; i + 50 <= length; i += 48)
        SwapBlock(d + i, s + i);
    SwapBlock(d + length - 51, s + length - 51);
    SwapPixel(d + length - 3, s + length - 3);
}

// The length is in bytes and is cut to one row. Bytes after the last whole pixel stay as they are.
void CRaster::SwapRedBlue(BYTE* buffer, long length) const
{
    if (header.biClrUsed || !buffer)
        return;
    long n = min(length, (long)info.dwRowBytes);
    if (n < 3)
        return;
    // In place through a small copy that stays in the first-level cache.
    BYTE chunk[48 * 32];
    size_t pixels = (size_t)n / 3;
    for (size_t at = 0; at < pixels;) {
        // A chunk holds 512 pixels, so a row of 1200 goes in parts of 512, 512 and 176. The copy
        // is needed because CopyRedBlueSwapped takes its buffers as __restrict and they must not
        // overlap.
        size_t count = min(pixels - at, sizeof(chunk) / 3);
        memcpy(chunk, buffer + at * 3, count * 3);
        CopyRedBlueSwapped(buffer + at * 3, chunk, count);
        at += count;
    }
}

RGBQUAD CRaster::ColorrefToQuad(COLORREF colour)
{
    RGBQUAD q;
    q.rgbRed = GetRValue(colour);
    q.rgbGreen = GetGValue(colour);
    q.rgbBlue = GetBValue(colour);
    q.rgbReserved = 0;
    return q;
}

COLORREF CRaster::QuadToColorref(RGBQUAD colour)
{
    return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

BYTE CRaster::GetPixelIndex(long x, long y) const
{
    if (!pDib || !header.biClrUsed)
        return 0;
    if (!IsInside(x, y)) {
        if (info.nTransIndex != -1)
            return (BYTE)info.nTransIndex;
        // An image without pixels (0 wide or high) has no first byte to answer with.
        return header.biWidth > 0 && header.biHeight > 0 ? *info.pBits : 0;
    }
    const BYTE* row = info.pBits + (size_t)y * info.dwRowBytes;
    switch (header.biBitCount) {
    case 8:  return row[x];
    // Pixels fill a byte from its high end: at 4 bits x = 5 is the low half of byte 2, and at 1
    // bit x = 10 is bit 5 of byte 1.
    case 4:  return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Positions outside the image are ignored. An index too large for the depth loses its high bits,
// so 17 at 4 bits is stored as 1, and the neighbours in the same byte are kept.
void CRaster::SetPixelIndex(long x, long y, BYTE index)
{
    if (!pDib || !header.biClrUsed || !IsInside(x, y))
        return;
    BYTE* row = info.pBits + (size_t)y * info.dwRowBytes;
    switch (header.biBitCount) {
    case 8:
        row[x] = index;
        break;
    case 4: {
        BYTE& b = row[x >> 1];
        if (x & 1) b = (BYTE)((b & 0xF0) | (index & 0x0F));
        else       b = (BYTE)((b & 0x0F) | ((index & 0x0F) << 4));
        break;
    }
    default: {
        BYTE mask = (BYTE)(0x80 >> (x & 7));
        BYTE& b = row[x >> 3];
        b = (index & 1) ? (BYTE)(b | mask) : (BYTE)(b & ~mask);
        break;
    }
    }
}

RGBQUAD CRaster::GetPixelColor(long x, long y, bool withAlpha) const
{
    // Starting from the transparent colour leaves its reserved byte in a true-colour result read
    // without alpha, which is what lets IsTransparent compare all four bytes.
    RGBQUAD c = info.rgbTransColor;
    if (!pDib || !IsInside(x, y)) {
        if (info.nTransIndex != -1)
            return header.biBitCount < 24 ? GetPaletteColor((BYTE)info.nTransIndex) : info.rgbTransColor;
        // Pixel (0, 0) exists only in an image with pixels; asking a 0-wide or 0-high image for
        // it would come back here for ever.
        if (pDib && header.biWidth > 0 && header.biHeight > 0)
            return GetPixelColor(0, 0, true);
        return c;
    }
    if (header.biClrUsed) {
        c = GetPaletteColor(GetPixelIndex(x, y));
    } else {
        const BYTE* p = info.pBits + (size_t)y * info.dwRowBytes + 3 * x;
        c.rgbBlue = p[0];
        c.rgbGreen = p[1];
        c.rgbRed = p[2];
    }
    // The alpha plane has biWidth bytes a row, whereas pixel rows advance by dwRowBytes.
    if (pAlpha && withAlpha)
        c.rgbReserved = pAlpha[(size_t)y * header.biWidth + x];
    return c;
}

void CRaster::SetPixelColor(long x, long y, RGBQUAD colour, bool setAlpha)
{
    if (!pDib || !IsInside(x, y))
        return;
    // With a palette the colour is replaced by its nearest entry, and setAlpha has no effect.
    if (header.biClrUsed) {
        SetPixelIndex(x, y, GetNearestIndex(colour));
        return;
    }
    BYTE* p = info.pBits + (size_t)y * info.dwRowBytes + 3 * x;
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
    if (setAlpha && pAlpha)
        pAlpha[(size_t)y * header.biWidth + x] = colour.rgbReserved;
}

void CRaster::SetPixelColor(long x, long y, COLORREF colour)
{
    SetPixelColor(x, y, ColorrefToQuad(colour), false);
}

BYTE CRaster::GetPixelGray(long x, long y) const
{
    RGBQUAD c = GetPixelColor(x, y, true);
    // The weights add up to 1024, hence the shift by 10: white stays 255 and pure green gives 149.
    return (BYTE)((117 * c.rgbBlue + 601 * c.rgbGreen + 306 * c.rgbRed) >> 10);
}

// Picks the entry with the smallest squared distance in red, green and blue; on a tie the lower
// index wins. The reserved byte plays no part in the distance, but a different one makes the
// remembered colour miss.
BYTE CRaster::GetNearestIndex(RGBQUAD colour)
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return 0;
    if (info.bLastNearestValid && memcmp(&info.rgbLastNearest, &colour, 4) == 0)
        return info.nLastNearestIndex;
    info.rgbLastNearest = colour;
    info.bLastNearestValid = true;

    DWORD n = header.biClrImportant ? header.biClrImportant : header.biClrUsed;
    n = min(n, header.biClrUsed);
    // Greater than the largest possible distance, 3 * 255 * 255 = 195075, so the first entry
    // tested is taken.
    long best = 200000;
    BYTE answer = 0;
    for (DWORD i = 0; i < n; i++) {
        long db = (long)pal[i].rgbBlue - colour.rgbBlue;
        long dg = (long)pal[i].rgbGreen - colour.rgbGreen;
        long dr = (long)pal[i].rgbRed - colour.rgbRed;
        long d = db * db + dg * dg + dr * dr;
        if (d < best) {
            best = d;
            answer = (BYTE)i;
            if (d == 0)
                break;
        }
    }
    info.nLastNearestIndex = answer;
    return answer;
}

bool CRaster::IsTransparent(long x, long y) const
{
    if (!pDib)
        return false;
    // A transparent index takes precedence, and the alpha plane is then not looked at. Without a
    // palette it merely switches on the comparison with rgbTransColor.
    if (info.nTransIndex >= 0) {
        if (header.biClrUsed)
            return GetPixelIndex(x, y) == info.nTransIndex;
        RGBQUAD c = GetPixelColor(x, y, false);
        return memcmp(&c, &info.rgbTransColor, 4) == 0;
    }
    if (pAlpha)
        return GetPixelAlpha(x, y) == 0;
    return false;
}

// The arguments are both x values, then both y values. The loop steps along the longer axis and
// adds the shorter span to acc, moving the other axis when acc reaches the longer span. From (0,
// 0) to (4, 2) acc starts at 2 and the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Equal
// ends give one pixel, and SetPixelColor drops what lies outside.
void CRaster::DrawLine(long startX, long endX, long startY, long endY, RGBQUAD colour, bool setAlpha)
{
    if (!pDib)
        return;
    long dx = labs(endX - startX), dy = labs(endY - startY);
    long sx = endX >= startX ? 1 : -1, sy = endY >= startY ? 1 : -1;
    long x = startX, y = startY;
    if (dx >= dy) {
        long acc = dx / 2;
        for (long i = 0; i <= dx; i++) {
            SetPixelColor(x, y, colour, setAlpha);
            acc += dy;
            if (acc >= dx) {
                acc -= dx;
                y += sy;
            }
            x += sx;
        }
    } else {
        long acc = dy / 2;
        for (long i = 0; i <= dy; i++) {
            SetPixelColor(x, y, colour, setAlpha);
            acc += dx;
            if (acc >= dy) {
                acc -= dy;
                x += sx;
            }
            y += sy;
        }
    }
}

void CRaster::DrawLine(long startX, long endX, long startY, long endY, COLORREF colour)
{
    DrawLine(startX, endX, startY, endY, ColorrefToQuad(colour), false);
}

// Pixel (x, y) here comes from (x + dx, y + dy) in source. Indexes are copied as numbers, without
// matching the two palettes.
void CRaster::OverlayIndexed(const CRaster& source, long dx, long dy)
{
    // The sizes are compared as unsigned numbers, so a negative span counts as very large.
    DWORD w = min((DWORD)GetWidth(), (DWORD)((long)source.GetWidth() - dx));
    DWORD h = min((DWORD)GetHeight(), (DWORD)((long)source.GetHeight() - dy));
    long trans = source.info.nTransIndex;
    for (DWORD y = 0; y < h; y++)
        for (DWORD x = 0; x < w; x++) {
            long sx = (long)x + dx, sy = (long)y + dy;
            // With a negative offset the first columns or rows lie outside source, where
            // GetPixelIndex would answer with a substitute index that must not be drawn.
            if (!source.IsInside(sx, sy))
                continue;
            BYTE c = source.GetPixelIndex(sx, sy);
            if (trans != -1 && c == trans)
                continue;
            SetPixelIndex((long)x, (long)y, c);
        }
}

// Either order of the two colours counts. Entries 0 and 1 are read unchecked, so palette must hold
// at least two.
bool CRaster::IsBlackAndWhite(const RGBQUAD* palette)
{
    auto isGrey = [](const RGBQUAD& c, BYTE v) { return c.rgbRed == v && c.rgbGreen == v && c.rgbBlue == v; };
    return (isGrey(palette[0], 0) && isGrey(palette[1], 255)) || (isGrey(palette[0], 255) && isGrey(palette[1], 0));
}
