// cccolor.h - a colour held as one COLORREF, with shading by hue, lightness and saturation.
#pragma once
#include <afxwin.h>

class CCColor
{
public:
    constexpr CCColor() : m_clr(0) {}
    constexpr CCColor(BYTE byRed, BYTE byGreen, BYTE byBlue) : m_clr(RGB(byRed, byGreen, byBlue)) {}
    constexpr CCColor(COLORREF clr) : m_clr(clr) {}

    operator COLORREF() const { return m_clr; }
    bool operator==(const CCColor& other) const { return m_clr == other.m_clr; }

    // Percentages from -100 to 100: negative moves a value toward 0, positive toward 255.
    COLORREF ChangeHls(float fHue, float fLum, float fSat);

private:
    void  ToHls(short* pnHue, short* pnLum, short* pnSat) const;
    static short HueToValue(short nM1, short nM2, short nHue);

    COLORREF m_clr;
};

extern const CCColor clrBlack;
extern const CCColor clrLightGray;
extern const CCColor clrGray;
extern const CCColor clrRed;
extern const CCColor clrGreen;
extern const CCColor clrYellow;
extern const CCColor clrBlue;
extern const CCColor clrMagenta;
extern const CCColor clrCyan;
extern const CCColor clrWhite;

int  ColorCountOfBits(WORD wBits);   // 0 for 24 bits (no palette), -1 for an unknown depth
WORD BitsOfColorCount(int nColors);
