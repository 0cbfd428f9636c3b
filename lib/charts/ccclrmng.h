// ccclrmng.h - CCColorManager, the colour palettes behind the print markup's CF and CB numbers
// and the text colours saved by UC and restored by OC.
#pragma once
#include <afxwin.h>

class CCColorManager
{
public:
    CCColorManager();
    ~CCColorManager() {}

    void     SetPalette(int n);
    int      GetPalette() const { return m_nPalette; }
    COLORREF GetColor(int n) const;
    BOOL     IsColor(int n) const { return n >= 0 && n < COLORS; }   // numbers with a table entry
    void     SetColor(int n, COLORREF c);
    void     PushTextColor(CDC* pDC);
    void     PopTextColor(CDC* pDC);
    void     Reset() { m_nTop = -1; }

    enum { PALETTES = 10, COLORS = 30, SAVED = 10 };

private:
    int      m_nPalette;
    int      m_nTop;
    COLORREF m_acrSaved[SAVED];
    COLORREF m_acrPalette[PALETTES][COLORS];
};
