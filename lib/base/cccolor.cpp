// cccolor.cpp - colours and their HLS shading, on a scale of 0-255 for all three values.
#include "cccolor.h"

// Shades a colour by splitting it into hue, lightness and saturation, shifting each by a
// percentage and building RGB again, all in rounded integer steps. ChangeHls drives this through
// ToHls, Shift and HueToValue and overwrites the colour it is called on, so repeated calls add up.
// The constants have constexpr constructors and are therefore ready before dynamic initialisation
// runs. Two helpers at the end relate bit depths to palette sizes.
const CCColor clrBlack(0, 0, 0);
const CCColor clrLightGray(192, 192, 192);
const CCColor clrGray(128, 128, 128);
const CCColor clrRed(255, 0, 0);
const CCColor clrGreen(0, 255, 0);
const CCColor clrYellow(255, 255, 0);
const CCColor clrBlue(0, 0, 255);
const CCColor clrMagenta(255, 0, 255);
const CCColor clrCyan(0, 255, 255);
const CCColor clrWhite(255, 255, 255);

static const int HLSMAX = 255;
static const int RGBMAX = 255;
// Greys have no hue of their own, so they get 2 * HLSMAX / 3, the place of blue; raising only the
// saturation of a grey tints it blue.
static const int HUE_GREY = 170;

static short Shift(short nValue, float fPercent)
{
    double d;
    // The percentage is taken of the distance to the end moved toward: 100 at -25 gives 75, and
    // 100 at 20 gives 100 + 31 = 131.
    if (fPercent <= 0)
        d = nValue * (fPercent + 100.0) / 100.0;
    else
        d = (HLSMAX - nValue) * (double)fPercent / 100.0 + nValue;
    return (short)d;
}

COLORREF CCColor::ChangeHls(float fHue, float fLum, float fSat)
{
    short nHue, nLum, nSat;
    ToHls(&nHue, &nLum, &nSat);
    int h = Shift(nHue, fHue);
    int l = Shift(nLum, fLum);
    int s = Shift(nSat, fSat);

    int r, g, b;
    if (s == 0) {
        r = g = b = l * RGBMAX / HLSMAX;
    } else {
        int m2;
        if (l <= HLSMAX / 2)
            m2 = (l * (s + HLSMAX) + HLSMAX / 2) / HLSMAX;
        else
            m2 = l + s - (l * s + HLSMAX / 2) / HLSMAX;
        // m1 and m2 are the lowest and highest channel values. Pure red has lightness 128 and
        // saturation 255, so m2 is 255, m1 is 1, and zero percentages return (255, 1, 1).
        int m1 = 2 * l - m2;
        r = (HueToValue((short)m1, (short)m2, (short)(h + HLSMAX / 3)) * RGBMAX + HLSMAX / 2) / HLSMAX;
        g = (HueToValue((short)m1, (short)m2, (short)h) * RGBMAX + HLSMAX / 2) / HLSMAX;
        b = (HueToValue((short)m1, (short)m2, (short)(h - HLSMAX / 3)) * RGBMAX + HLSMAX / 2) / HLSMAX;
    }
    m_clr = RGB((BYTE)r, (BYTE)g, (BYTE)b);
    return m_clr;
}

void CCColor::ToHls(short* pnHue, short* pnLum, short* pnSat) const
{
    int r = GetRValue(m_clr), g = GetGValue(m_clr), b = GetBValue(m_clr);
    int nMax = max(max(r, g), b);
    int nMin = min(min(r, g), b);
    int l = ((nMax + nMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    *pnLum = (short)l;
    if (nMax == nMin) {
        *pnSat = 0;
        *pnHue = (short)HUE_GREY;
        return;
    }
    int d = nMax - nMin;
    int nSum = nMax + nMin;
    // Neither divisor can be 0, because nMax > nMin keeps nSum between 1 and 509.
    if (l <= HLSMAX / 2)
        *pnSat = (short)((d * HLSMAX + nSum / 2) / nSum);
    else
        *pnSat = (short)((d * HLSMAX + (2 * RGBMAX - nSum) / 2) / (2 * RGBMAX - nSum));

    int dr = ((nMax - r) * (HLSMAX / 6) + d / 2) / d;
    int dg = ((nMax - g) * (HLSMAX / 6) + d / 2) / d;
    int db = ((nMax - b) * (HLSMAX / 6) + d / 2) / d;
    int h;
    if (r == nMax)
        h = db - dg;
    else if (g == nMax)
        h = HLSMAX / 3 + dr - db;
    else
        h = 2 * HLSMAX / 3 + dg - dr;
    // Hue is a circle: magenta comes out as 0 - 42 and wraps to 213.
    if (h < 0)
        h += HLSMAX;
    if (h > HLSMAX)
        h -= HLSMAX;
    *pnHue = (short)h;
}

short CCColor::HueToValue(short nM1, short nM2, short nHue)
{
    // The caller adds or subtracts a third of the circle, so the hue may arrive outside it: -85
    // becomes 170.
    if (nHue < 0)
        nHue += HLSMAX;
    if (nHue >= HLSMAX + 1)
        nHue -= HLSMAX;
    int nValue;
    if (nHue < HLSMAX / 6)
        nValue = nM1 + ((nM2 - nM1) * nHue + HLSMAX / 12) / (HLSMAX / 6);
    else if (nHue < HLSMAX / 2)
        nValue = nM2;
    else if (nHue < 2 * HLSMAX / 3)
        nValue = nM1 + ((nM2 - nM1) * (2 * HLSMAX / 3 - nHue) + HLSMAX / 12) / (HLSMAX / 6);
    else
        nValue = nM1;
    // A sextant is 42.5 wide but worked as 42, so the ramps overshoot by a little at their
    // ends (hue 127 gives 43/42 of the rise); without the bound yellow would wrap to red 5.
    return (short)max(min(nValue, (int)max(nM1, nM2)), (int)min(nM1, nM2));
}

int ColorCountOfBits(WORD wBits)
{
    switch (wBits) {
    case 1:
    case 4:
    case 8:
        return 1 << wBits;
    case 24:
        return 0;
    default:
        return -1;
    }
}

WORD BitsOfColorCount(int nColors)
{
    // Picks the smallest depth that holds the colours, so 17 needs 8 bits. A count of 0 gives 1,
    // so the 0 that ColorCountOfBits returns for 24 bits does not convert back.
    if (nColors <= 2)
        return 1;
    if (nColors <= 16)
        return 4;
    if (nColors <= 256)
        return 8;
    return 24;
}
