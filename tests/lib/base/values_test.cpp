// Colour shading, the rectangle helpers and the colour-count table.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include "cccolor.h"
#include "ccrect.h"

namespace {

const COLORREF kColours[] = {
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(0, 0, 255),     RGB(255, 128, 0),   RGB(12, 200, 77),   RGB(128, 128, 128),
    RGB(1, 2, 3),       RGB(250, 249, 1),   RGB(90, 10, 200),   RGB(192, 192, 192),
    RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(33, 66, 99),    RGB(200, 100, 150),
};

int Lightness(COLORREF clr)
{
    int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
    int nMax = max(max(r, g), b), nMin = min(min(r, g), b);
    return ((nMax + nMin) * 255 + 255) / 510;
}

} // namespace

TEST(Color, ConstructionAndNamedColours)
{
    CCColor c(255, 128, 0);
    EXPECT_EQ(0x000080FFu, (COLORREF)c);
    EXPECT_EQ(0u, (COLORREF)CCColor());
    EXPECT_TRUE(clrYellow == CCColor(255, 255, 0));
    EXPECT_FALSE(clrYellow == clrWhite);
    EXPECT_EQ(RGB(192, 192, 192), (COLORREF)clrLightGray);
    EXPECT_EQ(RGB(0, 255, 255), (COLORREF)clrCyan);
    EXPECT_EQ(0x12345678u, (COLORREF)CCColor(0x12345678u));
}

TEST(Color, ChangeHlsOverATableOfColours)
{
    for (COLORREF clr : kColours) {
        SCOPED_TRACE(testing::Message() << std::hex << clr);
        CCColor white(clr), black(clr), grey(clr), same(clr);
        EXPECT_EQ(RGB(255, 255, 255), white.ChangeHls(0, 100, 0));
        EXPECT_EQ(RGB(255, 255, 255), (COLORREF)white);   // stored too
        EXPECT_EQ(RGB(0, 0, 0), black.ChangeHls(0, -100, 0));
        int l = Lightness(clr);
        EXPECT_EQ(RGB(l, l, l), grey.ChangeHls(0, 0, -100));
        // No change keeps H, L and S: a second round trip changes nothing, and the first moves
        // a channel by less than one hue step (a sextant is 42 steps of up to 255 values).
        COLORREF back = same.ChangeHls(0, 0, 0);
        EXPECT_EQ(back, CCColor(back).ChangeHls(0, 0, 0));
        EXPECT_LE(abs((int)GetRValue(back) - (int)GetRValue(clr)), 6);
        EXPECT_LE(abs((int)GetGValue(back) - (int)GetGValue(clr)), 6);
        EXPECT_LE(abs((int)GetBValue(back) - (int)GetBValue(clr)), 6);
    }
}

TEST(Color, PureHuesSurviveNoChange)
{
    // Hue 127 lies on a ramp's end, where the 42-wide sextants overshoot; the channel is held
    // at its bound instead of wrapping (yellow used to come back with red 5).
    const COLORREF kPure[] = { RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255),
                               RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                               RGB(250, 249, 1) };
    for (COLORREF clr : kPure) {
        CCColor c(clr);
        COLORREF back = c.ChangeHls(0, 0, 0);
        EXPECT_LE(abs((int)GetRValue(back) - (int)GetRValue(clr)), 6) << std::hex << clr;
        EXPECT_LE(abs((int)GetGValue(back) - (int)GetGValue(clr)), 6) << std::hex << clr;
        EXPECT_LE(abs((int)GetBValue(back) - (int)GetBValue(clr)), 6) << std::hex << clr;
    }
}

TEST(Color, GreyTakesTheGreyHueWhenSaturated)
{
    // Greys carry hue 170, which lies in the blue sextant.
    CCColor grey(128, 128, 128);
    COLORREF clr = grey.ChangeHls(0, 0, 50);
    EXPECT_GT(GetBValue(clr), GetRValue(clr));
    EXPECT_EQ(GetRValue(clr), GetGValue(clr));
    CCColor unchanged(128, 128, 128);
    EXPECT_EQ(RGB(128, 128, 128), unchanged.ChangeHls(0, 0, 0));
}

TEST(Color, ColourCountTable)
{
    struct { WORD wBits; int nColors; } kBits[] = {
        { 1, 2 }, { 4, 16 }, { 8, 256 }, { 24, 0 }, { 2, -1 }, { 16, -1 }, { 32, -1 }, { 0, -1 },
    };
    for (auto& c : kBits)
        EXPECT_EQ(c.nColors, ColorCountOfBits(c.wBits)) << c.wBits;
    struct { int nColors; WORD wBits; } kCounts[] = {
        { 0, 1 }, { 2, 1 }, { 3, 4 }, { 16, 4 }, { 17, 8 }, { 256, 8 }, { 257, 24 }, { -5, 1 },
    };
    for (auto& c : kCounts)
        EXPECT_EQ(c.wBits, BitsOfColorCount(c.nColors)) << c.nColors;
}

TEST(Rect, MovedAndInflatedCopies)
{
    CCRect rc(10, 20, 30, 40);
    CCRect inflated = rc.GetInflated(-2, -3);
    EXPECT_EQ(CRect(12, 23, 28, 37), inflated);
    EXPECT_EQ(CRect(10, 20, 30, 40), rc);
    EXPECT_EQ(CRect(0, 0, 20, 20), rc - CPoint(10, 20));
    EXPECT_EQ(CRect(11, 22, 31, 42), rc + CPoint(1, 2));
    EXPECT_EQ(CRect(11, 22, 31, 42), rc + CSize(1, 2));
    EXPECT_EQ(CPoint(10, 40), rc.BottomLeft());
    EXPECT_EQ(CPoint(30, 20), rc.TopRight());

    rc.Inflate(CSize(1, 2));
    EXPECT_EQ(CRect(9, 18, 31, 42), rc);
    rc.Offset(-9, -18);
    EXPECT_EQ(CRect(0, 0, 22, 24), rc);

    // Nothing normalises: an inverted rectangle stays inverted.
    CCRect inverted(30, 40, 10, 20);
    inverted.Inflate(1, 1);
    EXPECT_EQ(CRect(29, 39, 11, 21), inverted);

    RECT raw = { 1, 2, 3, 4 };
    EXPECT_EQ(CRect(1, 2, 3, 4), CCRect(raw));
    EXPECT_EQ(CRect(1, 2, 3, 4), CCRect(&raw));
    EXPECT_EQ(CRect(1, 2, 4, 6), CCRect(CPoint(1, 2), CSize(3, 4)));
    EXPECT_EQ(CRect(1, 2, 3, 4), CCRect(CPoint(1, 2), CPoint(3, 4)));
}
