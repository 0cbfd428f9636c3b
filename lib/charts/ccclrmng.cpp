// ccclrmng.cpp - palettes and saved text colours of the print markup.
#include "ccclrmng.h"

#include <string.h>

namespace {

// Palette 1, for devices of more than two colours.
const COLORREF acrPalette1[30] = {
    RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 34, 255),
    RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 29, 0), RGB(0, 0, 255), RGB(0, 0, 255), RGB(76, 32, 255),
    RGB(102, 64, 255), RGB(127, 96, 255), RGB(153, 128, 255), RGB(191, 108, 0), RGB(93, 0, 255),
    RGB(0, 166, 255), RGB(151, 150, 255), RGB(0, 0, 0), RGB(6, 45, 61), RGB(95, 48, 61), RGB(90, 90, 143),
    RGB(0, 80, 0), RGB(0, 64, 0), RGB(0, 80, 80), RGB(208, 0, 255), RGB(208, 0, 255), RGB(208, 0, 255),
    RGB(208, 0, 255)
};

const COLORREF acrPalette2[21] = {
    RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 0, 0),
    RGB(0, 255, 0), RGB(255, 29, 0), RGB(0, 0, 255), RGB(10, 110, 255), RGB(0, 34, 255), RGB(155, 0, 255),
    RGB(255, 0, 68), RGB(63, 0, 255), RGB(255, 29, 0), RGB(93, 0, 255), RGB(0, 255, 255), RGB(0, 166, 255),
    RGB(0, 0, 255), RGB(151, 150, 159), RGB(0, 0, 159)
};

} // namespace

CCColorManager::CCColorManager() : m_nPalette(0), m_nTop(-1)
{
    memset(m_acrSaved, 0, sizeof m_acrSaved);
    memset(m_acrPalette, 0, sizeof m_acrPalette);   // what is not preset is black
    m_acrPalette[0][1] = RGB(255, 255, 255);
    memcpy(m_acrPalette[1], acrPalette1, sizeof acrPalette1);
    memcpy(m_acrPalette[2], acrPalette2, sizeof acrPalette2);
}

void CCColorManager::SetPalette(int n)
{
    if (n >= 0 && n < PALETTES)
        m_nPalette = n;
}

// Numbers outside the table (CF takes a whole byte) have no colour: callers check IsColor.
COLORREF CCColorManager::GetColor(int n) const
{
    return IsColor(n) ? m_acrPalette[m_nPalette][n] : RGB(0, 0, 0);
}

void CCColorManager::SetColor(int n, COLORREF c)
{
    ASSERT(n >= 0 && n < COLORS);
    if (IsColor(n))
        m_acrPalette[m_nPalette][n] = c;
}

void CCColorManager::PushTextColor(CDC* pDC)
{
    if (m_nTop + 1 >= SAVED)
        return;
    m_acrSaved[++m_nTop] = pDC->GetTextColor();
}

void CCColorManager::PopTextColor(CDC* pDC)
{
    if (m_nTop < 0)
        return;
    pDC->SetTextColor(m_acrSaved[m_nTop--]);
}
