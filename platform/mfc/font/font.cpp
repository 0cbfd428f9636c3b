// CFont creation and the text members of CDC. Drawing goes to the output DC, measuring asks the
// attribute DC, as in MFC.
#include <afxwin.h>

#include <cstdlib>
#include <cstring>

// Creates fonts and gives CDC its text output and measuring calls. The creating functions end in
// Attach, which takes the new handle or the NULL of a failure. Point sizes take a longer way:
// CreatePointFont puts the size in a LOGFONT, CreatePointFontIndirect converts it for a device,
// and the result comes through here.
BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont)
{
    return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    // The zero fill leaves the other fields to the font mapper. It also ends the face name, since
    // at most LF_FACESIZE - 1 characters are copied over it.
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName)
        strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

// lfHeight in tenths of a point: converted with the DC's vertical resolution (the screen's when
// no DC is given) and then into the DC's logical units, as a character (negative) height.
BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    HDC hdc = pDC ? pDC->m_hAttribDC : ::GetDC(NULL);
    LOGFONTA lf = *lpLogFont;
    POINT pt[2] = {{0, 0}, {0, 0}};
    // 720 is 72 points to the inch times ten. A size of 120 on a device with 96 pixels to the inch
    // gives 96 * 120 / 720 = 16 pixels.
    pt[1].y = ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720);
    ::DPtoLP(hdc, pt, 2);
    // The difference of two mapped points drops any shift of the origin, and the absolute value
    // any flipped axis. The 16 pixels become -16 when a logical unit is a pixel.
    lf.lfHeight = -std::abs(int(pt[1].y - pt[0].y));
    // Only the screen DC borrowed above is released; the caller's DC stays the caller's.
    if (!pDC)
        ::ReleaseDC(NULL, hdc);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTA* pLogFont)
{
    // Gives the number of bytes stored, or 0 on failure.
    return GetObject(sizeof(LOGFONTA), pLogFont);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

SIZE CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    // Stays 0 by 0 if the measuring fails.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA lpMetrics) const
{
    return ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename);
}
