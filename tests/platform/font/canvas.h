// canvas.h - a 32-bpp DIB section selected into a memory DC, for reading back drawn text.
#pragma once
#include <windows.h>

#include <cstring>
#include <set>

// Gives tests a drawing surface whose pixels they can read directly. The constructor creates a DIB
// section, selects it into its own memory DC and fills it; callers draw through Dc() and inspect
// the result with At, BoundsOfNot or Colours. Metrics and Extent report on whatever font the
// caller has selected. The object owns the DC and the bitmap, and the pixel pointer is valid only
// as long as the bitmap lives.
class Canvas {
public:
    Canvas(int cx, int cy, COLORREF crFill = RGB(255, 255, 255)) : m_cx(cx), m_cy(cy)
    {
        m_hdc = CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = cy;   // bottom-up
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hbm = CreateDIBSection(m_hdc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = SelectObject(m_hdc, m_hbm);
        Fill(crFill);
    }
    ~Canvas()
    {
        // The old bitmap goes back first, because a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject(m_hdc, m_hOld);
        DeleteObject(m_hbm);
        DeleteDC(m_hdc);
    }
    HDC Dc() const { return m_hdc; }
    bool Ok() const { return m_hdc && m_hbm && m_pBits; }
    void Fill(COLORREF cr)
    {
        // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the channels
        // swap: RGB(255, 0, 0) is 0x0000FF and is stored as 0xFF0000. Rows of 32-bit pixels need
        // no padding, so one loop covers the bitmap.
        for (int i = 0; i < m_cx * m_cy; i++)
            m_pBits[i] = GetBValue(cr) | (GetGValue(cr) << 8) | (GetRValue(cr) << 16);
    }
    COLORREF At(int x, int y) const
    {
        // The bottom row comes first in memory: with 64 rows, y = 0 is row 63. Neither x nor y is
        // checked, so both must lie inside the canvas.
        DWORD d = m_pBits[(m_cy - 1 - y) * m_cx + x];
        return RGB((d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF);
    }
    // The smallest rectangle holding every pixel not of colour cr; empty when there is none.
    RECT BoundsOfNot(COLORREF cr) const
    {
        // Starts inside out, so the first pixel found sets all four sides. Right and bottom are
        // exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
        RECT rc = {m_cx, m_cy, 0, 0};
        for (int y = 0; y < m_cy; y++)
            for (int x = 0; x < m_cx; x++)
                if (At(x, y) != cr) {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
        if (rc.left >= rc.right)
            rc = RECT {0, 0, 0, 0};
        return rc;
    }
    std::set<COLORREF> Colours() const
    {
        std::set<COLORREF> s;
        for (int y = 0; y < m_cy; y++)
            for (int x = 0; x < m_cx; x++)
                s.insert(At(x, y));
        return s;
    }
    // Metrics and extents of the selected font.
    TEXTMETRICA Metrics() const
    {
        TEXTMETRICA tm = {};
        GetTextMetricsA(m_hdc, &tm);
        return tm;
    }
    SIZE Extent(const char* psz) const
    {
        SIZE sz = {0, 0};
        GetTextExtentPoint32A(m_hdc, psz, int(strlen(psz)), &sz);
        return sz;
    }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx, m_cy;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};
