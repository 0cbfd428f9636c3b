// rastertext.cpp - CRaster and text: one line or a text box drawn with a Windows font into the
// image's pixels. The text is drawn white on black into a 24-bit section, and every lit pixel of
// it sets one pixel of the image.
#include "raster.h"
#include <math.h>
#include <string.h>

namespace {

// A memory DC with a font selected, white text on black, and a black 24-bit section on which
// the text is drawn and read back as an image.
class TextSurface
{
public:
    TextSurface(HDC hdc, const LOGFONTA& font)
    {
        dc = CreateCompatibleDC(hdc);
        if (!dc)
            return;
        created = CreateFontIndirectA(&font);
        oldFont = SelectObject(dc, created ? (HGDIOBJ)created : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, OPAQUE);
    }

    ~TextSurface()
    {
        if (!dc)
            return;
        if (oldBitmap)
            SelectObject(dc, oldBitmap);
        SelectObject(dc, oldFont);
        if (created)
            DeleteObject(created);
        if (section)
            DeleteObject(section);
        DeleteDC(dc);
    }

    // The extent of the text, from (0, 0).
    RECT Measure(const char* text, int length, UINT format)
    {
        RECT r = {0, 0, 0, 0};
        if (dc)
            DrawTextA(dc, text, length, &r, format | DT_CALCRECT);
        return r;
    }

    // Draws the text into a black section of width x height inside r and reads it back; false
    // when there is nothing to read (an empty text has no extent).
    bool Draw(const char* text, int length, long width, long height, RECT r, UINT format, CRaster& glyphs)
    {
        if (!dc || width <= 0 || height <= 0)
            return false;
        BITMAPINFO bmi;
        memset(&bmi, 0, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = NULL;
        section = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
        if (!section || !bits)
            return false;
        oldBitmap = SelectObject(dc, section);
        memset(bits, 0, (size_t)((width * 24 + 31) / 32) * 4 * (size_t)height);
        DrawTextA(dc, text, length, &r, format);
        GdiFlush();
        return glyphs.CreateFromBitmapHandle(section, NULL);
    }

private:
    HDC     dc = NULL;
    HFONT   created = NULL;
    HGDIOBJ oldFont = NULL;
    HBITMAP section = NULL;
    HGDIOBJ oldBitmap = NULL;
};

// Blue is the one channel looked at: the text is white on black.
inline bool IsLit(const CRaster& glyphs, long i, long row)
{
    return glyphs.GetBits((DWORD)row)[3 * i] != 0;
}

// Rows cut off, at the bottom and at the top, from a column at distance d from the centre of
// the corner circles of radius r.
inline long CornerCut(long r, long d)
{
    return (long)((r + 0.5f) - sqrtf((float)(r * r - d * d)));
}

} // namespace

long CRaster::RenderText(HDC hdc, long x, long y, const char* text, RGBQUAD colour, const char* face, long size,
                         long weight, BYTE italic, BYTE underline, bool setAlpha)
{
    if (!pDib || !text)
        return 1;
    LOGFONTA font;
    memset(&font, 0, sizeof(font));
    if (face)
        strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfHeight = (LONG)size;
    font.lfWeight = (LONG)weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;

    TextSurface surface(hdc, font);
    RECT r = surface.Measure(text, -1, 0);
    r.right += r.bottom;
    CRaster glyphs;
    if (!surface.Draw(text, -1, r.right, r.bottom, r, 0, glyphs))
        return 1;

    long base = (long)GetHeight() - y - 1;
    long w = (long)glyphs.GetWidth(), h = (long)glyphs.GetHeight();
    for (long j = 0; j < h; j++)
        for (long i = 0; i < w; i++)
            if (IsLit(glyphs, i, j))
                SetPixelColor(x + i, base + j, colour, setAlpha);
    return 1;
}

long CRaster::RenderTextBox(HDC hdc, long x, long y, CRasterTextStyle* style, bool setAlpha)
{
    if (!pDib || !style)
        return -1;

    HDC screen = hdc ? NULL : GetDC(NULL);
    RGBQUAD textColour = ColorrefToQuad(style->textColor);
    RGBQUAD boxColour = ColorrefToQuad(style->backColor);
    if (style->alignment < 0 || style->alignment > 2)
        style->alignment = 1;
    if (style->backTransparency > 1 || style->backTransparency < 0)
        style->backTransparency = 0;
    if (style->cornerPercent > 50)
        style->cornerPercent = 10;

    // A text without its terminator is read to the end of the record, not beyond.
    int length = (int)strnlen(style->text, sizeof(style->text));
    long lines = 1;
    for (int n = 0; n < length; n++)
        if (style->text[n] == 13)
            lines++;

    {
        TextSurface surface(hdc ? hdc : screen, style->font);
        RECT r = surface.Measure(style->text, length, DT_NOPREFIX);
        long lineHeight = r.bottom / lines;
        if (style->font.lfItalic)
            r.right += (r.bottom / 2) / lines;
        long radius = 0, frame = 0;
        if (style->opaque) {
            radius = (lineHeight * style->cornerPercent) / 100;
            frame = (long)(radius * 0.29289);
            r.right += lineHeight / 3;
        }
        long boxW = r.right + 2 * frame, boxH = r.bottom + 2 * frame;
        CRaster glyphs;
        if (surface.Draw(style->text, length, boxW, boxH, r, (UINT)style->alignment | DT_NOPREFIX, glyphs)) {
            long base = (long)GetHeight() - y - 1;
            if (style->alignment == 1)
                x -= boxW / 2;
            else if (style->alignment == 2)
                x -= boxW;
            if (x < 0)
                x = 0;

            if (style->opaque) {
                float t = style->backTransparency;
                bool blend = t > 0 && t < 1;
                for (long i = 0; i < boxW; i++) {
                    long cut = 0;
                    if (i <= radius)
                        cut = CornerCut(radius, i - radius);
                    else if (i >= boxW - radius - 1)
                        cut = CornerCut(radius, boxW - 1 - i - radius);
                    bool middle = i > radius && i < boxW - radius - 1;
                    for (long k = 0; k < boxH; k++) {
                        if (!middle && (k < cut || k > boxH - cut - 1))
                            continue;
                        RGBQUAD c = boxColour;
                        if (blend) {
                            RGBQUAD under = GetPixelColor(x + i, base + k, true);
                            c.rgbBlue = (BYTE)(under.rgbBlue * t + boxColour.rgbBlue * (1 - t));
                            c.rgbGreen = (BYTE)(under.rgbGreen * t + boxColour.rgbGreen * (1 - t));
                            c.rgbRed = (BYTE)(under.rgbRed * t + boxColour.rgbRed * (1 - t));
                            c.rgbReserved = 0;
                        }
                        SetPixelColor(x + i, base + k, c, setAlpha);
                    }
                }
            }

            for (long k = 0; k < boxH; k++)
                for (long i = 0; i < boxW; i++)
                    if (IsLit(glyphs, i, k))
                        SetPixelColor(x + i + frame, base + k - frame, textColour, setAlpha);
        }
    }
    if (screen)
        ReleaseDC(NULL, screen);
    return 1;
}

void CRaster::InitTextStyle(CRasterTextStyle* style)
{
    if (!style)
        return;
    memset(style, 0, sizeof(*style));
    strcpy(style->text, "Sample Text 01234\xF5\xFB");
    style->font.lfHeight = -36;
    style->font.lfWeight = 400;
    style->font.lfCharSet = EASTEUROPE_CHARSET;
    style->font.lfQuality = PROOF_QUALITY;
    strcpy(style->font.lfFaceName, "Arial");
    style->textColor = RGB(255, 255, 160);
    style->alignment = 1;
    style->opaque = 1;
    style->backColor = RGB(32, 96, 0);
    style->backTransparency = 0;
    style->cornerPercent = 20;
}
