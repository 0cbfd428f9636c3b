// picture.h - a top-down 32-bit picture whose pixels a test sets, as a bitmap handle.
#pragma once
#include <afxwin.h>
#include <string.h>

// Builds a 32-bit DIB section, fills it with one colour and lets Set write single pixels straight
// into its memory. The destructor deletes the bitmap, so a handle from Handle() must not be used
// after the object is gone.
class Picture
{
public:
    Picture(int nWidth, int nHeight, COLORREF clrFill) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        BITMAPINFO bmi;
        memset(&bmi, 0, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = nWidth;
        // A negative height puts row 0 first in memory, which the index in Set relies on.
        bmi.bmiHeader.biHeight = -nHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = NULL;
        m_hBitmap = CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
        m_pPixels = (DWORD*)pBits;
        for (int y = 0; y < nHeight; y++)
            for (int x = 0; x < nWidth; x++)
                Set(x, y, clrFill);
    }
    ~Picture() { DeleteObject(m_hBitmap); }
    void Set(int x, int y, COLORREF clr)
    {
        // COLORREF has red in its low byte, the DIB pixel blue: RGB(1, 2, 3) is stored as
        // 0x00010203.
        m_pPixels[y * m_nWidth + x] = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    }
    HBITMAP Handle() const { return m_hBitmap; }

private:
    int m_nWidth, m_nHeight;
    HBITMAP m_hBitmap;
    DWORD* m_pPixels;
};
