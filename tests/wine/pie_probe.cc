// Draws chains of adjacent pies (each slice starting where the one before ended, as a pie chart
// draws them) into 32-bit DIB sections and prints their pixels, a character a pixel: '.' the
// white ground, '#' the pen, 'a'.. the slices' brushes. Built for Linux over the platform and
// for Windows by tests/wine/pies.sh, which compares the two. Not a .cpp: every .cpp under tests/
// is taken into a test program.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

const double kPi = 3.14159265358979323846;
const COLORREF kSlices[] = {RGB(200, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 200),
                            RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};

struct Case {
    const char* pszName;
    RECT box;
    double adAngles[8];   // slice bounds in degrees, counter-clockwise from the right, y up
    int nAngles;
    bool bClockwise;
    int nPen;   // 0 no pen, 1 a black pen of one pixel, 2 no brush
};

const Case kCases[] = {
    {"quarters-even", {2, 2, 42, 42}, {0, 90, 180, 270, 360}, 5, false, 1},
    {"quarters-odd", {2, 2, 43, 43}, {0, 90, 180, 270, 360}, 5, false, 1},
    {"sixths", {2, 2, 62, 62}, {0, 60, 120, 180, 240, 300, 360}, 7, false, 1},
    {"one-degree", {2, 2, 62, 62}, {0, 1, 45, 90, 179, 180, 359}, 7, false, 1},
    {"tiny", {2, 2, 62, 62}, {30, 30.2, 31, 200, 390}, 5, false, 1},
    {"halves", {2, 2, 62, 42}, {0, 180, 360}, 3, false, 1},
    {"wide", {2, 2, 122, 52}, {10, 100, 190, 300, 370}, 5, false, 1},
    {"tall", {2, 2, 30, 90}, {20, 135, 250, 380}, 4, false, 1},
    {"tall-degrees", {2, 2, 30, 90}, {0, 1, 45, 90, 179, 180, 359, 360}, 8, false, 1},
    {"clockwise", {2, 2, 62, 62}, {0, -45, -90, -179, -180, -359}, 6, true, 1},
    {"small", {1, 1, 8, 8}, {0, 90, 180, 270, 360}, 5, false, 1},
    {"small-tiny", {1, 1, 8, 8}, {30, 30.2, 31, 200, 390}, 5, false, 1},
    {"small-tens", {1, 1, 8, 8}, {10, 100, 190, 300, 370}, 5, false, 1},
    {"wide-tiny", {2, 2, 122, 52}, {30, 30.2, 31, 200, 390}, 5, false, 1},
    {"whole", {2, 2, 32, 32}, {45, 45}, 2, false, 1},
    {"fill-quarters", {2, 2, 43, 43}, {0, 90, 180, 270, 360}, 5, false, 0},
    {"fill-sixths", {2, 2, 62, 62}, {0, 60, 120, 180, 240, 300, 360}, 7, false, 0},
    {"fill-one-degree", {2, 2, 62, 62}, {0, 1, 45, 90, 179, 180, 359}, 7, false, 0},
    {"fill-clockwise", {2, 2, 62, 62}, {0, -45, -90, -179, -180, -359}, 6, true, 0},
    {"outline-sixths", {2, 2, 62, 62}, {0, 60, 120, 180, 240, 300, 360}, 7, false, 2},
    {"outline-one-degree", {2, 2, 62, 62}, {0, 1, 45, 90, 179, 180, 359}, 7, false, 2},
};

void Draw(const Case& c)
{
    int cx = c.box.right + 2, cy = c.box.bottom + 2;
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* pvBits = NULL;
    HDC hdc = CreateCompatibleDC(NULL);
    HBITMAP hbm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pvBits, NULL, 0);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
    SetArcDirection(hdc, c.bClockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ hOldPen = SelectObject(hdc, c.nPen == 0 ? GetStockObject(NULL_PEN) : hPen);
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    // Radial points far out, as the chart gives them.
    double xc = (c.box.left + c.box.right) / 2.0, yc = (c.box.top + c.box.bottom) / 2.0;
    auto Radial = [&](double d) {
        double t = d * kPi / 180.0;
        POINT pt = {LONG(lround(xc + 100000 * cos(t))), LONG(lround(yc - 100000 * sin(t)))};
        return pt;
    };
    for (int i = 0; i + 1 < c.nAngles; i++) {
        HBRUSH hbr = CreateSolidBrush(kSlices[i % 6]);
        SelectObject(hdc, c.nPen == 2 ? GetStockObject(NULL_BRUSH) : hbr);
        POINT a = Radial(c.adAngles[i]), b = Radial(c.adAngles[i + 1]);
        Pie(hdc, c.box.left, c.box.top, c.box.right, c.box.bottom, a.x, a.y, b.x, b.y);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        DeleteObject(hbr);
    }
    GdiFlush();
    printf("case %s %d %d\n", c.pszName, cx, cy);
    const DWORD* pdw = (const DWORD*)pvBits;
    for (int y = 0; y < cy; y++) {
        for (int x = 0; x < cx; x++) {
            DWORD d = pdw[y * cx + x] & 0xFFFFFF;
            COLORREF clr = RGB((d >> 16) & 255, (d >> 8) & 255, d & 255);
            char ch = '?';
            if (clr == RGB(255, 255, 255))
                ch = '.';
            else if (clr == RGB(0, 0, 0))
                ch = '#';
            for (int k = 0; k < 6; k++)
                if (clr == kSlices[k])
                    ch = char('a' + k);
            putchar(ch);
        }
        putchar('\n');
    }
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    SelectObject(hdc, hOldBitmap);
    DeleteObject(hPen);
    DeleteObject(hbm);
    DeleteDC(hdc);
}

} // namespace

int main()
{
    for (const Case& c : kCases)
        Draw(c);
    return 0;
}
