// Bitmap-font text output: glyphs per second of TextOut with an 8x13 font into a 32-bpp DIB.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Draws the same 100-character line over and over into a memory bitmap and reports the characters
// as items per second. The argument chooses whether the background behind the glyphs is filled (1)
// or left alone (0).
void TextOutBitmapFont(benchmark::State& state)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 1024;
    bmi.bmiHeader.biHeight = 768;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hbm = CreateDIBSection(hdc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    LOGFONTA lf = {};
    lf.lfHeight = 13;
    strcpy(lf.lfFaceName, "Courier");   // the 8x13 bitmap face
    HFONT hFont = CreateFontIndirectA(&lf);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SetBkMode(hdc, state.range(0) ? OPAQUE : TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));

    char szLine[101];
    // Cycles through the printable ASCII characters from 33 to 126; i = 94 starts again at 33.
    for (int i = 0; i < 100; i++)
        szLine[i] = char(33 + i % 94);
    szLine[100] = 0;
    int y = 0;
    for (auto _ : state) {
        TextOutA(hdc, 4, y, szLine, 100);
        // Keeps y at 754 or less, so a 13-pixel line fits in the 768 rows: after 754 comes 767 %
        // 755 = 12.
        y = (y + 13) % (768 - 13);
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.SetLabel(state.range(0) ? "opaque" : "transparent");

    // The old objects go back first, because a font or bitmap should not be deleted while it is
    // selected into a DC.
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    SelectObject(hdc, hOldBitmap);
    DeleteObject(hbm);
    DeleteDC(hdc);
}
BENCHMARK(TextOutBitmapFont)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
