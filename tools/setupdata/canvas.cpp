// canvas.cpp - shapes by signed distance (one pixel of anti-aliasing), text by the platform.
#include "canvas.h"

#include "ccfntman.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace setupdata {

// Rounds each channel to the nearest whole number: 0 and 255 at t = 0.5 give 127.5, stored as 128.
// t is not clamped here; the callers below keep it within 0 to 1, so channels stay between those
// of a and b.
Rgb Mix(Rgb a, Rgb b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

namespace {

double Clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Distance from the pixel centre to a rounded box, negative inside.
double RoundDistance(const Box& box, double radius, double px, double py)
{
    // Shrinks the box by the radius, measures to that inner box, then takes the radius off again,
    // which rounds the corners. For a box from 0 to 10 with radius 2, hx is 3: the point (10, 5)
    // gives qx = 2 and a result of 0, on the edge, while the centre gives -3 - 2 = -5.
    double cx = (box.l + box.r) / 2.0, cy = (box.t + box.b) / 2.0;
    double hx = box.W() / 2.0 - radius, hy = box.H() / 2.0 - radius;
    double qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

} // namespace

Canvas::Canvas(int nWidth, int nHeight, Rgb fill)
    : m_nWidth(nWidth), m_nHeight(nHeight), m_pBits(nullptr)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height makes the rows top-down, and 32-bit pixels need no row padding, so Get and
    // Set can index with y * m_nWidth + x.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    m_hdc = CreateCompatibleDC(NULL);
    void* pv = nullptr;
    m_hbm = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, &pv, NULL, 0);
    m_pBits = (DWORD*)pv;
    m_hbmOld = (HBITMAP)SelectObject(m_hdc, m_hbm);
    // Keeps text from painting a background box over the shapes already drawn.
    SetBkMode(m_hdc, TRANSPARENT);
    Fill({0, 0, nWidth, nHeight}, fill);
}

Canvas::~Canvas()
{
    // The bitmap has to leave the device context before it can be deleted, hence this order.
    SelectObject(m_hdc, m_hbmOld);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
}

Rgb Canvas::Get(int x, int y) const
{
    // Unlike Set, this has no bounds check: x and y must lie inside the picture.
    DWORD v = m_pBits[size_t(y) * m_nWidth + x];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

void Canvas::Set(int x, int y, Rgb c)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    // Channels are shifted without masking, so each must be 0 to 255 or it spills into its
    // neighbour.
    m_pBits[size_t(y) * m_nWidth + x] = DWORD(c.r) << 16 | DWORD(c.g) << 8 | DWORD(c.b);
}

void Canvas::Blend(int x, int y, Rgb c, double a)
{
    // The bounds test must come before Get, which reads unchecked.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || a <= 0)
        return;
    Set(x, y, a >= 1 ? c : Mix(Get(x, y), c, a));
}

void Canvas::Fill(const Box& box, Rgb c)
{
    for (int y = box.t; y < box.b; ++y)
        for (int x = box.l; x < box.r; ++x)
            Set(x, y, c);
}

void Canvas::Gradient(const Box& box, Rgb top, Rgb bottom)
{
    for (int y = box.t; y < box.b; ++y) {
        // Dividing by the height less one makes the last row exactly the bottom colour: five rows
        // get 0, 0.25, 0.5, 0.75 and 1. A one-row box takes the top colour and avoids dividing by
        // zero.
        Rgb c = Mix(top, bottom, box.H() > 1 ? double(y - box.t) / (box.H() - 1) : 0);
        for (int x = box.l; x < box.r; ++x)
            Set(x, y, c);
    }
}

void Canvas::Round(const Box& box, double radius, Rgb top, Rgb bottom, double alpha)
{
    for (int y = box.t; y < box.b; ++y) {
        Rgb c = Mix(top, bottom, box.H() > 1 ? double(y - box.t) / (box.H() - 1) : 0);
        // Cover is full from half a pixel inside the edge, one half on it, and zero from half a
        // pixel outside.
        for (int x = box.l; x < box.r; ++x)
            Blend(x, y, c, alpha * Clamp01(0.5 - RoundDistance(box, radius, x + 0.5, y + 0.5)));
    }
}

void Canvas::RoundFrame(const Box& box, double radius, double width, Rgb c, double alpha)
{
    for (int y = box.t; y < box.b; ++y)
        for (int x = box.l; x < box.r; ++x) {
            double d = RoundDistance(box, radius, x + 0.5, y + 0.5);
            // Subtracting the same shape shrunk by width leaves a band that lies inside the box.
            // With width 1, d = -0.5 gives 1 - 0 = 1, and d = -1.5 gives 1 - 1 = 0.
            Blend(x, y, c, alpha * (Clamp01(0.5 - d) - Clamp01(0.5 - d - width)));
        }
}

void Canvas::Shadow(const Box& box, double radius, double blur, Rgb c, double alpha)
{
    int m = int(std::ceil(blur));
    for (int y = box.t - m; y < box.b + m; ++y)
        for (int x = box.l - m; x < box.r + m; ++x) {
            double d = RoundDistance(box, radius, x + 0.5, y + 0.5);
            // t is 1 throughout the box and 0 at blur pixels away; squaring it softens the tail,
            // so halfway out the cover is a quarter of alpha. The box's own area is darkened too,
            // so draw the shadow before what casts it.
            double t = Clamp01(1.0 - d / blur);
            Blend(x, y, c, alpha * t * t);
        }
}

void Canvas::Disc(double cx, double cy, double radius, Rgb c, double alpha)
{
    // The extra pixel on each side takes in the soft rim; Blend drops whatever falls outside the
    // picture.
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
            Blend(x, y, c, alpha * Clamp01(0.5 - d));
        }
}

void Canvas::Ring(double cx, double cy, double radius, double width, Rgb c, double alpha)
{
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
            // Measures from the middle of the stroke, so the outer edge lies at radius. With
            // radius 10 and width 2 the middle is at 9, and a point 10 from the centre has d = 1
            // and half cover.
            double d = std::fabs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (radius - width / 2));
            Blend(x, y, c, alpha * Clamp01(width / 2 + 0.5 - d));
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgb c, double alpha)
{
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    int l = int(std::min(x0, x1) - width - 1), r = int(std::max(x0, x1) + width + 1);
    int t = int(std::min(y0, y1) - width - 1), b = int(std::max(y0, y1) + width + 1);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // Position of the nearest point along the segment, clamped to its ends, which gives
            // round caps. A zero-length line becomes a dot of diameter width.
            double h = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
            double d = std::hypot(px - dx * h, py - dy * h) - width / 2;
            Blend(x, y, c, alpha * Clamp01(0.5 - d));
        }
}

void Canvas::CopyFrom(const Canvas& src, const Box& from, int x, int y)
{
    // The source box must lie within src, as Get is unchecked; the destination is clipped by Set.
    for (int j = 0; j < from.H(); ++j)
        for (int i = 0; i < from.W(); ++i)
            Set(x + i, y + j, src.Get(from.l + i, from.t + j));
}

HFONT Canvas::Font(int nFont, int nLang)
{
    CCFontInfo info;
    if (!g_pFontManager || !g_pFontManager->GetFont(nFont, &info, false, nLang) || !info.pFont)
        return NULL;
    // Callers only select this handle and put the old one back; they do not delete it.
    return (HFONT)info.pFont->GetSafeHandle();
}

int Canvas::TextWidth(const std::string& bytes, int nFont, int nLang)
{
    HFONT hFont = Font(nFont, nLang);
    if (!hFont)
        return 0;
    HGDIOBJ hOld = SelectObject(m_hdc, hFont);
    SIZE size = {};
    // Measures with the font currently selected, so the selection above must come first. The
    // length is in bytes, not characters.
    GetTextExtentPoint32A(m_hdc, bytes.c_str(), int(bytes.size()), &size);
    SelectObject(m_hdc, hOld);
    return size.cx;
}

int Canvas::TextHeight(int nFont, int nLang)
{
    CCFontInfo info;
    if (!g_pFontManager || !g_pFontManager->GetFont(nFont, &info, false, nLang))
        return 0;
    return info.nHeight;
}

void Canvas::Text(int x, int y, const std::string& bytes, int nFont, int nLang, Rgb c)
{
    HFONT hFont = Font(nFont, nLang);
    if (!hFont)
        return;
    HGDIOBJ hOld = SelectObject(m_hdc, hFont);
    // GDI colours hold red in the low byte, the reverse of the pixel layout, so c goes through
    // RGB.
    SetTextColor(m_hdc, RGB(c.r, c.g, c.b));
    TextOutA(m_hdc, x, y, bytes.c_str(), int(bytes.size()));
    SelectObject(m_hdc, hOld);
}

bool Canvas::Save(const std::string& strPath, DWORD dwType) const
{
    // Rounds the row up to a multiple of four bytes: width 5 needs 15 and gets 16. The padding
    // stays zero.
    DWORD dwRow = (DWORD(m_nWidth) * 3 + 3) & ~3u;
    std::vector<BYTE> rows(size_t(dwRow) * m_nHeight, 0);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            Rgb c = Get(x, y);
            BYTE* p = &rows[size_t(y) * dwRow + size_t(x) * 3];
            // Blue comes first in 24-bit rows, and the array is filled from the top row down.
            p[0] = BYTE(c.b);
            p[1] = BYTE(c.g);
            p[2] = BYTE(c.r);
        }
    CRaster image;
    if (!image.CreateFromArray(rows.data(), m_nWidth, m_nHeight, 24, dwRow, TRUE))
        return false;
    return image.Save(strPath.c_str(), dwType);
}

bool Canvas::SaveBmp(const std::string& strPath) const
{
    return Save(strPath, ImageTypeBmp);
}

bool Canvas::SavePng(const std::string& strPath) const
{
    return Save(strPath, ImageTypePng);
}

} // namespace setupdata
