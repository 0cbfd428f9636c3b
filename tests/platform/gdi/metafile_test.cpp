// Enhanced metafiles: reading bits, converting Windows metafiles, headers, palettes, playback of
// the supported records onto a DC, and damaged record streams.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "metafilebuilder.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace metafile_test {

using namespace mfbuild;

namespace {

// Builds metafiles in memory with Emf and Wmf, plays them onto a white bitmap and reads single
// pixels back. Enhanced bits mostly go through Canvas::Play, while Windows metafiles are first
// converted by SetWinMetaFileBits and then share the same PlayEnhMetaFile path. Bounds and target
// rect usually have equal size, so a record's device coordinates are the pixels to check. The
// damage tests put a bad record between two squares: the first must survive, and the second shows
// whether playback went on.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kBlack = 0;

// A memory DC on a screen-compatible bitmap, filled white.
struct Canvas {
    HDC hdc;
    HBITMAP hbm;
    HGDIOBJ hOld;
    // The bitmap is made compatible with the screen DC, not with hdc: a new memory DC holds a 1 x
    // 1 monochrome bitmap, and one made to match it would have no colours for At to read.
    Canvas(int cx, int cy)
    {
        HDC screen = GetDC(nullptr);
        hdc = CreateCompatibleDC(screen);
        hbm = CreateCompatibleBitmap(screen, cx, cy);
        ReleaseDC(nullptr, screen);
        hOld = SelectObject(hdc, hbm);
        PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
    }
    ~Canvas()
    {
        // The old bitmap goes back first, because a bitmap still selected into a DC cannot be
        // deleted properly.
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
    COLORREF At(int x, int y) const { return GetPixel(hdc, x, y); }
    // True only if the bits were accepted and playback reported success, so a caller cannot tell
    // the two failures apart. The metafile handle lives only inside this call.
    bool Play(const Bytes& emf, RECT rc) const
    {
        HENHMETAFILE h = SetEnhMetaFileBits(UINT(emf.size()), emf.data());
        if (!h) return false;
        BOOL ok = PlayEnhMetaFile(hdc, h, &rc);
        DeleteEnhMetaFile(h);
        return ok != FALSE;
    }
};

// A packed 1 x 1 24-bit DIB of one colour.
Bytes OnePixelDib(COLORREF cr)
{
    Bytes dib;
    for (uint32_t v : {40u, 1u, 1u}) Put32(dib, v);
    Put16(dib, 1);
    Put16(dib, 24);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    // A COLORREF keeps red in its low byte but a DIB stores blue first, so red and blue change
    // places: kRed, 0x0000FF, becomes 0x00FF0000, stored as 00 00 FF 00. The fourth byte pads the
    // row to 4 bytes, which makes the DIB 40 + 4 = 44 bytes.
    Put32(dib, (GetBValue(cr)) | (GetGValue(cr) << 8) | (GetRValue(cr) << 16));
    return dib;
}

// A red square over pixels 10..29 (black outline) and a blue ellipse over 50..89 x 10..39.
Emf Shapes()
{
    Emf e;
    e.Rec(kEmrCreateBrush, {1, BS_SOLID, int32_t(kRed), 0});
    e.Rec(kEmrSelectObject, {1});
    e.Rec(kEmrRectangle, {10, 10, 30, 30});
    e.Rec(kEmrCreateBrush, {2, BS_SOLID, int32_t(kBlue), 0});
    e.Rec(kEmrSelectObject, {2});
    e.Rec(kEmrEllipse, {50, 10, 90, 40});
    // The high bit marks a stock object instead of a handle slot. This takes brush 2 out of the
    // DC; brush 1, deleted next, has been out since brush 2 was selected.
    e.Rec(kEmrSelectObject, {int32_t(ENHMETA_STOCK_OBJECT | WHITE_BRUSH)});
    e.Rec(kEmrDeleteObject, {1});
    return e;
}

}  // namespace

TEST(EnhMetafile, PlaysShapesIntoTheRectAndScales)
{
    Bytes bits = Shapes().Bits({0, 0, 100, 50});
    Canvas one(100, 50);
    ASSERT_TRUE(one.Play(bits, {0, 0, 100, 50}));
    EXPECT_EQ(kRed, one.At(20, 20));
    EXPECT_EQ(kBlack, one.At(10, 20));      // the default pen's outline
    EXPECT_EQ(kBlack, one.At(29, 20));      // the box excludes its right edge: 29 is the last column
    EXPECT_EQ(kWhite, one.At(9, 20));
    EXPECT_EQ(kWhite, one.At(31, 20));
    EXPECT_EQ(kBlue, one.At(70, 25));
    EXPECT_EQ(kWhite, one.At(51, 11));      // outside the ellipse's curve

    // Twice the size, moved by (10, 5): the frame maps onto the rect.
    Canvas two(220, 110);
    ASSERT_TRUE(two.Play(bits, {10, 5, 210, 105}));
    EXPECT_EQ(kRed, two.At(10 + 40, 5 + 40));
    // Logical x 8 lies left of the square, which now starts at 10 + 2 * 10 = 30, so pixel 26 stays
    // white. Without the scaling the square would cover it.
    EXPECT_EQ(kWhite, two.At(10 + 16, 5 + 40));
    EXPECT_EQ(kBlue, two.At(10 + 140, 5 + 50));
    EXPECT_EQ(kWhite, two.At(5, 50));
}

TEST(EnhMetafile, MappingLinesPolygonsAndSavedState)
{
    Emf e;
    // Logical 0..1000 onto the 100-pixel frame.
    e.Rec(kEmrSetMapMode, {MM_ANISOTROPIC});
    // The extents count only in a mode that lets them be set, so the map mode record comes first.
    // 1000 logical units onto 100 pixels divides every coordinate by 10.
    e.Rec(kEmrSetWindowExt, {1000, 1000});
    e.Rec(kEmrSetViewportExt, {100, 100});
    // Saved after the mapping and before the blue pen, so the restore below drops the pen but
    // keeps the scale. The black line at logical y 900 must still land on row 90.
    e.Rec(kEmrSaveDC, {});
    e.Rec(kEmrCreatePen, {1, PS_SOLID, 0, 0, int32_t(kBlue)});
    e.Rec(kEmrSelectObject, {1});
    e.Rec(kEmrMoveTo, {0, 50});
    e.Rec(kEmrLineTo, {1000, 50});          // a blue line on pixel row 5
    e.Rec(kEmrRestoreDC, {-1});             // back to the black pen
    e.Rec(kEmrRestoreDC, {-5});             // more than the metafile saved: ignored
    e.Rec(kEmrCreateBrush, {2, BS_SOLID, int32_t(kRed), 0});
    e.Rec(kEmrSelectObject, {2});
    // On the canvas the corners are (10, 20), (50, 20) and (10, 60), with the slanted side along x
    // + y = 70. The pixel (15, 30) sums to 45 and is inside; (45, 50) sums to 95 and is outside.
    e.Rec(kEmrPolygon, {0, 0, 0, 0, 3, 100, 200, 500, 200, 100, 600});   // bounds, count, points
    e.Rec(kEmrMoveTo, {0, 900});
    e.Rec(kEmrLineTo, {1000, 900});
    Bytes bits = e.Bits({0, 0, 100, 100});

    Canvas c(100, 100);
    HGDIOBJ hBrush = GetCurrentObject(c.hdc, OBJ_BRUSH);
    SetMapMode(c.hdc, MM_TEXT);
    ASSERT_TRUE(c.Play(bits, {0, 0, 100, 100}));
    EXPECT_EQ(kBlue, c.At(50, 5));
    EXPECT_EQ(kBlack, c.At(50, 90));
    EXPECT_EQ(kRed, c.At(15, 30));
    EXPECT_EQ(kWhite, c.At(45, 50));
    // The caller's state comes back whole.
    EXPECT_EQ(MM_TEXT, GetMapMode(c.hdc));
    EXPECT_EQ(hBrush, GetCurrentObject(c.hdc, OBJ_BRUSH));
    // In MM_TEXT with the caller's origins a point maps to itself. A window or viewport origin
    // left over from playback would shift the 7.
    POINT pt = {7, 7};
    LPtoDP(c.hdc, &pt, 1);
    EXPECT_EQ(7, pt.x);
}

TEST(EnhMetafile, StretchesDibsAndDrawsText)
{
    // A 2 x 2 24-bit DIB, bottom-up: bottom row red, blue; top row black, white.
    Bytes dib;
    for (uint32_t v : {40u, 2u, 2u}) Put32(dib, v);
    Put16(dib, 1);
    Put16(dib, 24);
    for (int i = 0; i < 6; ++i) Put32(dib, 0);
    // Each row is two pixels of blue, green, red, 6 bytes, padded to 8. The bottom row is stored
    // first, so red and blue must appear in the lower half of the stretched image.
    const BYTE px[] = {0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0};
    dib.insert(dib.end(), px, px + sizeof(px));
    Bytes rec;
    // Bounds, target corner (10, 10), source corner and 2 x 2 source size, then the offset and
    // size of header and pixels, and last the 20 x 20 target size. Offsets count from the record's
    // start: 8 bytes of type and size plus 18 values of 4 bytes put the header at 80 and the
    // pixels at 120. Each source pixel covers 10 x 10.
    for (int32_t v : {0, 0, 0, 0, 10, 10, 0, 0, 2, 2, 80, 40, 80 + 40, 16, DIB_RGB_COLORS, int32_t(SRCCOPY), 20, 20})
        Put32(rec, uint32_t(v));
    rec.insert(rec.end(), dib.begin(), dib.end());
    Emf e;
    e.Raw(kEmrStretchDIBits, rec);
    // One green pixel set at (60, 40).
    Bytes set;
    // One value fewer than the stretch record, so the header sits at 8 + 17 * 4 = 76. The last two
    // values are the first scan line and the number of scan lines.
    for (int32_t v : {0, 0, 0, 0, 60, 40, 0, 0, 1, 1, 76, 40, 76 + 40, 4, DIB_RGB_COLORS, 0, 1})
        Put32(set, uint32_t(v));
    Bytes green = OnePixelDib(RGB(0, 255, 0));
    set.insert(set.end(), green.begin(), green.end());
    e.Raw(kEmrSetDIBitsToDevice, set);

    // "Hi" in the text colour at (40, 10), transparent.
    e.Rec(kEmrSetTextColor, {int32_t(kBlue)});
    e.Rec(kEmrSetBkMode, {TRANSPARENT});
    Bytes text;
    // The reference point is (40, 10), followed by 2 characters at offset 76, right behind the 17
    // values. Two 16-bit characters also keep the record size a multiple of 4.
    for (int32_t v : {0, 0, 0, 0, 1, 0, 0, 40, 10, 2, 76, 0, 0, 0, 0, 0, 0}) Put32(text, uint32_t(v));
    Put16(text, 'H');
    Put16(text, 'i');
    e.Raw(kEmrExtTextOutW, text);
    Canvas c(100, 50);
    ASSERT_TRUE(c.Play(e.Bits({0, 0, 100, 50}), {0, 0, 100, 50}));
    EXPECT_EQ(kBlack, c.At(12, 12));
    EXPECT_EQ(kWhite, c.At(25, 12));
    EXPECT_EQ(kRed, c.At(12, 25));
    EXPECT_EQ(kBlue, c.At(25, 25));
    EXPECT_EQ(kWhite, c.At(31, 31));
    EXPECT_EQ(RGB(0, 255, 0), c.At(60, 40));
    EXPECT_EQ(kWhite, c.At(61, 40));
    int nText = 0;
    // The scan starts at x 35 to leave out the DIB's blue quarter at 20..29. Glyph shapes depend
    // on the font, so only a minimum of blue pixels is asked for.
    for (int y = 0; y < 50; ++y)
        for (int x = 35; x < 100; ++x)
            nText += c.At(x, y) == kBlue;
    EXPECT_GT(nText, 5);
}

TEST(EnhMetafile, HeaderPaletteAndHandles)
{
    std::vector<PALETTEENTRY> pal = {{1, 2, 3, 0}, {250, 251, 252, 0}};
    Bytes bits = Shapes().Bits({-5, 0, 95, 40}, 3, pal);
    HENHMETAFILE h = SetEnhMetaFileBits(UINT(bits.size()), bits.data());
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(DWORD(OBJ_ENHMETAFILE), GetObjectType(reinterpret_cast<HGDIOBJ>(h)));
    EXPECT_EQ(108u, GetEnhMetaFileHeader(h, 0, nullptr));
    ENHMETAHEADER head;
    // Filled with a pattern so that a field the call leaves unwritten cannot pass for a right
    // value or a zero.
    std::memset(&head, 0xCC, sizeof(head));
    ASSERT_EQ(108u, GetEnhMetaFileHeader(h, sizeof(head), &head));
    EXPECT_EQ(-5, head.rclBounds.left);
    EXPECT_EQ(95, head.rclBounds.right);
    EXPECT_EQ(40, head.rclBounds.bottom);
    EXPECT_EQ(2u, head.nPalEntries);
    EXPECT_EQ(DWORD(bits.size()), head.nBytes);
    EXPECT_EQ(2u, GetEnhMetaFilePaletteEntries(h, 0, nullptr));
    PALETTEENTRY got[4] = {};
    // The return value is the number of entries copied: the smaller of what is asked for and the 2
    // there are.
    EXPECT_EQ(1u, GetEnhMetaFilePaletteEntries(h, 1, got));
    EXPECT_EQ(2u, GetEnhMetaFilePaletteEntries(h, 4, got));
    EXPECT_EQ(250, got[1].peRed);
    EXPECT_EQ(3, got[0].peBlue);
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    EXPECT_FALSE(DeleteEnhMetaFile(h));
    EXPECT_EQ(0u, GetEnhMetaFileHeader(h, sizeof(head), &head));
    // The dead handle must give GDI_ERROR here, since 0 is a valid answer for a live metafile
    // without a palette.
    EXPECT_EQ(GDI_ERROR, GetEnhMetaFilePaletteEntries(h, 0, nullptr));
    RECT rc = {0, 0, 10, 10};
    Canvas c(10, 10);
    EXPECT_FALSE(PlayEnhMetaFile(c.hdc, h, &rc));
}

TEST(EnhMetafile, RefusesWhatIsNoMetafile)
{
    Bytes good = Shapes().Bits({0, 0, 10, 10});
    // The 32-bit value is written over the good bytes at offset at, and size is the length passed
    // on. The last case writes the type that is already there, so only the length of 80 is wrong.
    struct Case { const char* what; size_t at; uint32_t value; size_t size; };
    const Case cases[] = {
        {"first record not a header", 0, 2, good.size()},
        {"signature", 40, 0x12345678, good.size()},
        {"header longer than the file", 4, 0x10000, good.size()},
        {"header size not a multiple of 4", 4, 106, good.size()},
        {"too short for a header", 0, EMR_HEADER, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        Set32(b, c.at, c.value);
        EXPECT_EQ(nullptr, SetEnhMetaFileBits(UINT(c.size), b.data()));
    }
    EXPECT_EQ(nullptr, SetEnhMetaFileBits(0, nullptr));
    Wmf w;
    Bytes wmf = w.Bits();
    wmf[0] = 3;   // neither in memory nor on disk
    EXPECT_EQ(nullptr, SetWinMetaFileBits(UINT(wmf.size()), wmf.data(), nullptr, nullptr));
}

TEST(EnhMetafile, DamagedRecordsStopPlaybackCleanly)
{
    // Each case follows the red square with one damaged record, then a blue square that must
    // not be drawn when the damage stops the stream.
    Bytes shortDib;
    for (int32_t v : {0, 0, 0, 0, 0, 0, 0, 0, 40, 40, 80, 40, 80 + 40, 4, DIB_RGB_COLORS, int32_t(SRCCOPY), 40, 40})
        Put32(shortDib, uint32_t(v));
    for (uint32_t v : {40u, 40u, 40u}) Put32(shortDib, v);   // 40 x 40 claimed, 4 bytes given
    Put16(shortDib, 1);
    Put16(shortDib, 24);
    for (int i = 0; i < 6; ++i) Put32(shortDib, 0);
    Put32(shortDib, 0xFFFFFFFF);
    // bStops tells damage that ends the stream from a record that is merely skipped, after which
    // the blue square is still drawn.
    struct Case { const char* what; std::function<void(Emf&)> damage; bool bStops; };
    // The size cases write type and size by hand because Rec always stores a matching size. The
    // short DIB would need 40 rows of 120 bytes, and its target covers the red square, so red at
    // (10, 10) also shows that nothing of it was drawn.
    const Case cases[] = {
        {"record size 0", [](Emf& e) { Put32(e.records, kEmrRectangle); Put32(e.records, 0); }, true},
        {"record size past the end", [](Emf& e) { Put32(e.records, kEmrRectangle); Put32(e.records, 0x7FFFFFF0); }, true},
        {"record size not a multiple of 4", [](Emf& e) { Put32(e.records, 99); Put32(e.records, 10); Put32(e.records, 0); }, true},
        {"more points than the record holds", [](Emf& e) { e.Rec(kEmrPolygon, {0, 0, 0, 0, 1000000, 1, 1}); }, true},
        {"text offset past the record", [](Emf& e) {
             e.Rec(kEmrExtTextOutW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 50, 4000, 0, 0, 0, 0, 0, 0}); }, true},
        {"rectangle without its corners", [](Emf& e) { e.Rec(kEmrRectangle, {1}); }, false},
        {"DIB with fewer pixels than rows", [&](Emf& e) { e.Raw(kEmrStretchDIBits, shortDib); }, false},
        {"select and delete of unknown slots", [](Emf& e) { e.Rec(kEmrSelectObject, {9999}); e.Rec(kEmrDeleteObject, {-7}); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Emf e;
        e.Rec(kEmrCreateBrush, {1, BS_SOLID, int32_t(kRed), 0});
        e.Rec(kEmrSelectObject, {1});
        e.Rec(kEmrRectangle, {0, 0, 20, 20});
        k.damage(e);
        e.Rec(kEmrCreateBrush, {2, BS_SOLID, int32_t(kBlue), 0});
        e.Rec(kEmrSelectObject, {2});
        e.Rec(kEmrRectangle, {30, 0, 50, 20});
        Canvas c(50, 20);
        // Playback reports success even when a damaged record stops it; what was drawn before
        // stays on the canvas.
        ASSERT_TRUE(c.Play(e.Bits({0, 0, 50, 20}), {0, 0, 50, 20}));
        EXPECT_EQ(kRed, c.At(10, 10));
        EXPECT_EQ(k.bStops ? kWhite : kBlue, c.At(40, 10));
    }
}

TEST(WinMetafile, ConvertedAndPlayedWithItsWindowOnTheRect)
{
    Wmf w;
    w.Rec(kMetaSetWindowOrg, {0, 0});
    w.Rec(kMetaSetWindowExt, {500, 1000});   // y, x
    w.Rec(kMetaCreatePalette, {0x300, 0});   // takes slot 0 though it is not played
    // Objects take slots in the order they are created, so the brush is 1 only because the palette
    // record used up 0. The colour is two words, low word first.
    w.Rec(kMetaCreateBrush, {BS_SOLID, 0x00FF, 0x0000, 0});   // red, slot 1
    w.Rec(kMetaSelectObject, {1});
    // The window of 1000 x 500 falls on 100 x 50 pixels, a tenth, so the square covers pixels
    // 10..29.
    w.Rec(kMetaRectangle, {300, 300, 100, 100});              // bottom, right, top, left
    w.Rec(kMetaCreatePen, {PS_SOLID, 0, 0, 0x0000, 0x00FF});  // blue pen, slot 2
    w.Rec(kMetaSelectObject, {2});
    w.Rec(kMetaMoveTo, {450, 0});
    w.Rec(kMetaLineTo, {450, 1000});
    // Unlike the other records, polygon points are stored x before y. On the canvas they are (60,
    // 10), (90, 10) and (60, 40), so (62, 15) is inside and (85, 35) lies beyond the slanted side.
    w.Rec(kMetaPolygon, {3, 600, 100, 900, 100, 600, 400});
    // A green pixel stretched over window (0, 400)-(100, 500), over the line's left end.
    Bytes stretch;
    // The first two words are SRCCOPY, low word first. Sizes and corners follow with y before x:
    // source size, source corner, target size, target corner. The target lands on pixels 0..9 x
    // 40..49, so the blue line shows again at x 12.
    for (int v : {0x0020, 0x00CC, DIB_RGB_COLORS, 1, 1, 0, 0, 100, 100, 400, 0}) Put16(stretch, uint32_t(v));
    Bytes green = OnePixelDib(RGB(0, 255, 0));
    stretch.insert(stretch.end(), green.begin(), green.end());
    w.Raw(kMetaStretchDIB, stretch);
    Bytes bits = w.Bits();
    METAFILEPICT pict = {MM_ANISOTROPIC, 2646, 1323, nullptr};
    HENHMETAFILE h = SetWinMetaFileBits(UINT(bits.size()), bits.data(), nullptr, &pict);
    ASSERT_NE(nullptr, h);
    ENHMETAHEADER head;
    ASSERT_EQ(108u, GetEnhMetaFileHeader(h, sizeof(head), &head));
    EXPECT_EQ(100, head.rclBounds.right);   // 2646 hundredths of a millimetre at 96 dpi
    EXPECT_EQ(0u, GetEnhMetaFilePaletteEntries(h, 0, nullptr));
    Canvas c(100, 50);
    RECT rc = {0, 0, 100, 50};
    ASSERT_TRUE(PlayEnhMetaFile(c.hdc, h, &rc));
    EXPECT_TRUE(DeleteEnhMetaFile(h));
    EXPECT_EQ(kRed, c.At(20, 20));
    EXPECT_EQ(kBlack, c.At(10, 20));
    EXPECT_EQ(kWhite, c.At(31, 20));
    EXPECT_EQ(kBlue, c.At(50, 45));
    EXPECT_EQ(RGB(0, 255, 0), c.At(5, 45));
    EXPECT_EQ(kBlue, c.At(12, 45));
    EXPECT_EQ(kRed, c.At(62, 15));      // inside the polygon, the selected red brush
    EXPECT_EQ(kWhite, c.At(85, 35));
}

TEST(WinMetafile, DamagedRecordsStopPlaybackCleanly)
{
    struct Case { const char* what; std::function<void(Wmf&)> damage; };
    // Sizes count 16-bit words, and a record's own size and function take 3, so 2 is too small.
    // The polygon claims 30000 points and holds one; the text claims 200 characters and holds 2
    // before its position.
    const Case cases[] = {
        {"record size below its own header", [](Wmf& w) { Put32(w.records, 2); Put16(w.records, kMetaRectangle); }},
        {"record size past the end", [](Wmf& w) { Put32(w.records, 0x40000000); Put16(w.records, kMetaRectangle); }},
        {"more points than the record holds", [](Wmf& w) { w.Rec(kMetaPolygon, {30000, 1, 1}); }},
        {"text longer than the record", [](Wmf& w) { w.Rec(kMetaTextOut, {200, 0x4141, 0, 0}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Wmf w;
        w.Rec(kMetaCreateBrush, {BS_SOLID, 0x00FF, 0x0000, 0});
        w.Rec(kMetaSelectObject, {0});
        w.Rec(kMetaRectangle, {20, 20, 0, 0});
        k.damage(w);
        // Drawn with the same red brush at x 30..49, so white at (40, 10) means playback never got
        // here.
        w.Rec(kMetaRectangle, {20, 50, 0, 30});
        Bytes bits = w.Bits();
        HENHMETAFILE h = SetWinMetaFileBits(UINT(bits.size()), bits.data(), nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        Canvas c(50, 20);
        RECT rc = {0, 0, 50, 20};
        EXPECT_TRUE(PlayEnhMetaFile(c.hdc, h, &rc));
        DeleteEnhMetaFile(h);
        EXPECT_EQ(kRed, c.At(10, 10));
        EXPECT_EQ(kWhite, c.At(40, 10));
    }
}

TEST(EnhMetafile, ScrambledBytesNeverReachPastTheRecords)
{
    // Both kinds of metafile with bytes overwritten at pseudo-random places: playback may draw
    // anything or stop, but must stay inside the bits (the sanitizer build checks).
    Emf e = Shapes();
    e.Rec(kEmrPolygon, {0, 0, 0, 0, 3, 1, 1, 20, 1, 1, 20});
    Bytes set;
    for (int32_t v : {0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 76, 40, 116, 4, 0, 0, 1}) Put32(set, uint32_t(v));
    Bytes dib = OnePixelDib(kRed);
    set.insert(set.end(), dib.begin(), dib.end());
    e.Raw(kEmrSetDIBitsToDevice, set);
    Wmf w;
    w.Rec(kMetaCreateBrush, {BS_SOLID, 0x00FF, 0x0000, 0});
    w.Rec(kMetaSelectObject, {0});
    w.Rec(kMetaPolygon, {3, 1, 1, 20, 1, 1, 20});
    w.Rec(kMetaTextOut, {2, 0x4141, 5, 5});
    const Bytes sources[] = {e.Bits({0, 0, 20, 20}), w.Bits()};
    uint32_t seed = 12345;
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated. The shift
    // drops the low bits, which repeat after a short cycle in a generator of this kind.
    auto next = [&seed] { seed = seed * 1103515245 + 12345; return seed >> 8; };
    Canvas c(20, 20);
    RECT rc = {0, 0, 20, 20};
    for (int round = 0; round < 4000; ++round) {
        const Bytes& source = sources[round % 2];
        // A fresh copy each round, so damage does not pile up. Even rounds take the enhanced
        // metafile, odd ones the Windows metafile.
        Bytes b = source;
        int nFlips = 1 + int(next() % 6);
        // The first 18 bytes are spared. That is the whole Windows metafile header, so the damage
        // falls on its records; in the enhanced metafile the rest of the header can still be hit.
        for (int k = 0; k < nFlips; ++k)
            b[18 + next() % (b.size() - 18)] = BYTE(next());
        HENHMETAFILE h = round % 2 ? SetWinMetaFileBits(UINT(b.size()), b.data(), nullptr, nullptr)
                                   : SetEnhMetaFileBits(UINT(b.size()), b.data());
        // Refused bits are a fair outcome, and so is either result of playback. Only the deletion
        // of an accepted metafile must succeed.
        if (h) {
            PlayEnhMetaFile(c.hdc, h, &rc);
            EXPECT_TRUE(DeleteEnhMetaFile(h));
        }
    }
}

} // namespace metafile_test

