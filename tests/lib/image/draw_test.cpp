// Drawing: the library's image classes and CRaster onto memory DCs, with transparency, alpha,
// clipping, raster operations, masks and tiles; images from bitmap and icon handles; selection
// regions.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "ccbmp.h"
#include "ccgif.h"
#include "ccimgprt.h"
#include <stdlib.h>

namespace {

// A 24-bit DIB section selected into a memory DC, filled with one colour.
struct Canvas
{
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    BYTE* bits = nullptr;
    int width, height;
    DWORD stride;

    Canvas(int w, int h, RGBQUAD background) : width(w), height(h)
    {
        dc = CreateCompatibleDC(NULL);
        BITMAPINFO bmi;
        memset(&bmi, 0, sizeof(bmi));
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = w;
        bmi.bmiHeader.biHeight = h;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, (void**)&bits, NULL, 0);
        old = SelectObject(dc, bitmap);
        stride = ((w * 24 + 31) / 32) * 4;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                Set(x, y, background);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    BYTE* Pixel(int x, int y) { return bits + (size_t)(height - 1 - y) * stride + 3 * x; }
    void Set(int x, int y, RGBQUAD c)
    {
        BYTE* p = Pixel(x, y);
        p[0] = c.rgbBlue;
        p[1] = c.rgbGreen;
        p[2] = c.rgbRed;
    }
    RGBQUAD At(int x, int y)
    {
        GdiFlush();
        BYTE* p = Pixel(x, y);
        return Rgb(p[2], p[1], p[0]);
    }
};

const RGBQUAD kBackground = Rgb(10, 200, 90);

// A 24-bit image whose pixel at (x, y top-down) is (x * 10, y * 10, 77).
void FillCoordinates(CRaster& image)
{
    long h = (long)image.GetHeight();
    for (long y = 0; y < h; y++)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            image.SetPixelColor(x, h - 1 - y, Rgb((BYTE)(x * 10), (BYTE)(y * 10), 77));
}

RGBQUAD Coordinate(int x, int y)
{
    return Rgb((BYTE)(x * 10), (BYTE)(y * 10), 77);
}

std::string WriteBmp(const CRaster& image, const std::string& path)
{
    CRaster copy(image);
    copy.Save(path.c_str(), ImageTypeBmp);
    return path;
}

#define EXPECT_RGB(expected, got) EXPECT_TRUE(SameRgb(expected, got)) << RgbText(expected) << " vs " << RgbText(got)

}   // namespace

TEST(CCImageDraw, BitmapLoadsOnFirstDrawAtItsOffset)
{
    CRaster picture(3, 2, 24, 0);
    FillCoordinates(picture);
    std::string path = "/tmp/zelk-ccbmp-" + std::to_string(getpid()) + ".bmp";
    remove(path.c_str());

    // Lazily loaded over a missing file: nothing drawn, and tried again at the next draw.
    CCBmp lazy(path.c_str(), 5, 7, FALSE);
    EXPECT_FALSE(lazy.bLoaded);
    Canvas canvas(40, 40, kBackground);
    EXPECT_FALSE(lazy.Draw(canvas.dc, 10, 20, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, canvas.At(15, 27));
    // Loaded at once over a missing file: counts as loaded and is not tried again.
    CCBmp eager(path.c_str(), 0, 0, TRUE);
    EXPECT_TRUE(eager.bLoaded);
    EXPECT_EQ(nullptr, eager.pDib);

    WriteBmp(picture, path);
    EXPECT_FALSE(eager.Draw(canvas.dc, 0, 0, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, canvas.At(0, 0));
    ASSERT_TRUE(lazy.Draw(canvas.dc, 10, 20, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_TRUE(lazy.bLoaded);
    EXPECT_EQ((DWORD)ImageTypeBmp, lazy.info.dwImageType);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_RGB(Coordinate(x, y), canvas.At(15 + x, 27 + y));
    EXPECT_RGB(kBackground, canvas.At(18, 27));
    EXPECT_RGB(kBackground, canvas.At(15, 29));

    // Unload frees the pixels; the next draw decodes the file again.
    lazy.Unload();
    EXPECT_FALSE(lazy.bLoaded);
    EXPECT_EQ(nullptr, lazy.pDib);
    EXPECT_TRUE(lazy.Draw(canvas.dc, 0, 0, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Coordinate(1, 1), canvas.At(6, 8));

    CCBmp now(path.c_str(), 0, 0, TRUE);
    EXPECT_EQ(3, now.GetWidth());
    CCGif fromRaster(picture);
    EXPECT_EQ(2, fromRaster.GetHeight());
    EXPECT_EQ(1, fromRaster.GetFrameCount());
    EXPECT_TRUE(fromRaster.IsAnimationDone());
    remove(path.c_str());
}

TEST(CCImageDraw, PartsCutTheirRectangle)
{
    CCImage source;
    source.Create(40, 40, 24, 0);
    FillCoordinates(source);
    source.SetOffset(100, 100);     // the part ignores its source's offset
    CCImagePart part(&source, 10, 20, 19, 29, 3, 4);
    EXPECT_EQ(10, part.GetWidth());
    EXPECT_EQ(10, part.GetHeight());
    EXPECT_EQ(nullptr, part.pDib);
    Canvas canvas(40, 40, kBackground);
    ASSERT_TRUE(part.Draw(canvas.dc, 1, 1, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Coordinate(10, 20), canvas.At(4, 5));
    EXPECT_RGB(Coordinate(19, 29), canvas.At(13, 14));
    EXPECT_RGB(kBackground, canvas.At(14, 14));
    EXPECT_RGB(kBackground, canvas.At(4, 15));

    // srcX 5 with cx 10 is cut to the part's edge: 5 columns.
    Canvas cut(40, 40, kBackground);
    ASSERT_TRUE(part.Draw(cut.dc, 0, 0, 10, 0, 5, 0, SRCCOPY, 0));
    EXPECT_RGB(Coordinate(15, 20), cut.At(3, 4));
    EXPECT_RGB(Coordinate(19, 20), cut.At(7, 4));
    EXPECT_RGB(kBackground, cut.At(8, 4));

    source.SetOffset(0, 0);
    CCRect rect(0, 0, 1, 1);
    Canvas small(10, 10, kBackground);
    ASSERT_TRUE(source.DrawRect(small.dc, rect, 2, 3, SRCCOPY, 0));
    EXPECT_RGB(Coordinate(3, 4), small.At(1, 1));
    EXPECT_RGB(kBackground, small.At(2, 2));

    part.SetPart(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(1, part.GetWidth());
    EXPECT_TRUE(part.Reserved1(0, 0));
    EXPECT_FALSE(part.Reserved2(0));
}

TEST(CCImageDraw, TransparencyAndAlphaGiveExactBytes)
{
    // An 8-bit image whose index 0 is transparent: the background shows through there.
    CCImage indexed;
    indexed.Create(2, 1, 8, 0);
    indexed.SetPaletteColor(0, 1, 2, 3, 0);
    indexed.SetPaletteColor(1, 250, 0, 0, 0);
    indexed.SetPixelIndex(0, 0, 0);
    indexed.SetPixelIndex(1, 0, 1);
    indexed.SetTransparentIndex(0);
    Canvas canvas(10, 10, kBackground);
    ASSERT_TRUE(indexed.Draw(canvas.dc, 2, 2, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, canvas.At(2, 2));
    EXPECT_RGB(Rgb(250, 0, 0), canvas.At(3, 2));

    // A 24-bit image with transparent colour black: black stays undrawn, unless the index is -1.
    CCImage rgb;
    rgb.Create(2, 1, 24, 0);
    rgb.SetPixelColor(0, 0, Rgb(0, 0, 0));
    rgb.SetPixelColor(1, 0, Rgb(9, 9, 9));
    rgb.SetTransparentIndex(0);
    rgb.SetTransparentColor(Rgb(0, 0, 0));
    ASSERT_TRUE(rgb.Draw(canvas.dc, 5, 5, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, canvas.At(5, 5));
    EXPECT_RGB(Rgb(9, 9, 9), canvas.At(6, 5));
    rgb.SetTransparentIndex(-1);
    ASSERT_TRUE(rgb.Draw(canvas.dc, 5, 5, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Rgb(0, 0, 0), canvas.At(5, 5));

    // Alpha 128 everywhere: (background x 127 + colour x 128) >> 8 per channel.
    CCImage alpha;
    alpha.Create(1, 1, 24, 0);
    alpha.SetPixelColor(0, 0, Rgb(200, 100, 0));
    alpha.CreateAlpha();
    alpha.FillAlpha(128);
    ASSERT_TRUE(alpha.Draw(canvas.dc, 8, 8, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Rgb((10 * 127 + 200 * 128) >> 8, (200 * 127 + 100 * 128) >> 8, (90 * 127 + 0 * 128) >> 8),
               canvas.At(8, 8));

    // Palette alpha: the entry's fourth byte weighs in while bPaletteAlpha is set.
    CCImage paletteAlpha;
    paletteAlpha.Create(1, 1, 8, 0);
    paletteAlpha.SetPaletteColor(0, 0, 0, 255, 127);
    paletteAlpha.SetPixelIndex(0, 0, 0);
    paletteAlpha.info.bPaletteAlpha = true;
    ASSERT_TRUE(paletteAlpha.Draw(canvas.dc, 0, 9, 0, 0, 0, 0, SRCCOPY, 0));
    DWORD a = (255u * 128) >> 8;
    EXPECT_RGB(Rgb((BYTE)((10 * (255 - a)) >> 8), (BYTE)((200 * (255 - a)) >> 8), (BYTE)((90 * (255 - a) + 255 * a) >> 8)),
               canvas.At(0, 9));

    // A part of a transparent image shows that part, not the whole image.
    CCImage sheet;
    sheet.Create(4, 1, 8, 0);
    for (int i = 0; i < 4; i++) {
        sheet.SetPaletteColor((BYTE)i, (BYTE)(i * 60), 0, 0, 0);
        sheet.SetPixelIndex(i, 0, (BYTE)i);
    }
    sheet.SetTransparentIndex(0);
    CCImagePart face(&sheet, 2, 0, 3, 0, 0, 0);
    Canvas faces(6, 2, kBackground);
    ASSERT_TRUE(face.Draw(faces.dc, 1, 1, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Rgb(120, 0, 0), faces.At(1, 1));
    EXPECT_RGB(Rgb(180, 0, 0), faces.At(2, 1));
    EXPECT_RGB(kBackground, faces.At(3, 1));

    // Drawing disabled: nothing and false.
    alpha.info.bDrawEnabled = false;
    Canvas untouched(3, 3, kBackground);
    EXPECT_FALSE(alpha.Draw(untouched.dc, 0, 0, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, untouched.At(0, 0));
}

TEST(CCImageDraw, StretchAndRasterOperations)
{
    CCImage image;
    image.Create(10, 10, 24, 0);
    FillCoordinates(image);
    Canvas canvas(30, 30, kBackground);
    ASSERT_TRUE(image.StretchDraw(canvas.dc, 0, 0, 20, 20, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(Coordinate(0, 0), canvas.At(0, 0));
    EXPECT_RGB(Coordinate(0, 0), canvas.At(1, 1));
    EXPECT_RGB(Coordinate(3, 0), canvas.At(7, 0));
    EXPECT_RGB(Coordinate(9, 9), canvas.At(19, 19));
    EXPECT_RGB(kBackground, canvas.At(20, 20));

    image.SetTransparentIndex(0);
    Canvas none(30, 30, kBackground);
    EXPECT_TRUE(image.StretchDraw(none.dc, 0, 0, 20, 20, 0, 0, 0, 0, SRCCOPY, 0));
    EXPECT_RGB(kBackground, none.At(5, 5));

    // SRCPAINT ORs the image onto what is there.
    CCImage over;
    over.Create(1, 1, 24, 0);
    over.SetPixelColor(0, 0, Rgb(0x30, 0x01, 0x44));
    Canvas under(4, 4, Rgb(0x0F, 0xF0, 0x33));
    ASSERT_TRUE(over.Draw(under.dc, 1, 1, 0, 0, 0, 0, SRCPAINT, 0));
    EXPECT_RGB(Rgb(0x3F, 0xF1, 0x77), under.At(1, 1));
    EXPECT_RGB(Rgb(0x0F, 0xF0, 0x33), under.At(2, 1));
    CCImage empty;
    EXPECT_FALSE(empty.DrawRop(under.dc, 0, 0, 1, 1, 0, 0, SRCPAINT));
    EXPECT_RGB(Rgb(0x0F, 0xF0, 0x33), under.At(0, 0));
}

TEST(RasterDraw, BlendingClippingAndScaling)
{
    CRaster image(4, 3, 24, 0);
    FillCoordinates(image);

    // Plain, partly outside the DC: the visible part with the matching source pixels.
    Canvas canvas(10, 10, kBackground);
    EXPECT_EQ(1, image.Draw(canvas.dc, -2, 8));
    EXPECT_RGB(Coordinate(2, 0), canvas.At(0, 8));
    EXPECT_RGB(Coordinate(3, 1), canvas.At(1, 9));

    // An alpha channel of 255 with the full maximum draws like the plain path.
    image.CreateAlpha();
    Canvas opaque(10, 10, kBackground);
    EXPECT_EQ(1, image.Draw(opaque.dc, 1, 1));
    EXPECT_RGB(Coordinate(3, 2), opaque.At(4, 3));
    // A maximum of 127: (background x 128 + 127 x source) >> 8.
    image.info.nAlphaMax = 127;
    Canvas faded(10, 10, kBackground);
    EXPECT_EQ(1, image.Draw(faded.dc, 0, 0));
    RGBQUAD s = Coordinate(2, 1);
    EXPECT_RGB(Rgb((BYTE)((10 * 128 + 127 * s.rgbRed) >> 8), (BYTE)((200 * 128 + 127 * s.rgbGreen) >> 8),
                   (BYTE)((90 * 128 + 127 * s.rgbBlue) >> 8)),
               faded.At(2, 1));
    image.DeleteAlpha();
    image.info.nAlphaMax = 255;

    // A clip rectangle limits the drawing, and the DC can draw everywhere again afterwards.
    Canvas clipped(10, 10, kBackground);
    RECT clip = {1, 0, 3, 10};
    EXPECT_EQ(1, image.Draw(clipped.dc, 0, 0, -1, -1, &clip));
    EXPECT_RGB(kBackground, clipped.At(0, 0));
    EXPECT_RGB(Coordinate(1, 0), clipped.At(1, 0));
    EXPECT_RGB(kBackground, clipped.At(3, 0));
    EXPECT_EQ(1, image.Draw(clipped.dc, 6, 6));
    EXPECT_RGB(Coordinate(3, 2), clipped.At(9, 8));

    // Scaled to twice the size: nearest pixel.
    Canvas scaled(10, 10, kBackground);
    EXPECT_EQ(1, image.Draw(scaled.dc, 0, 0, 8, 6));
    EXPECT_RGB(Coordinate(0, 0), scaled.At(1, 1));
    EXPECT_RGB(Coordinate(3, 2), scaled.At(7, 5));
    EXPECT_RGB(kBackground, scaled.At(8, 6));

    image.info.bDrawEnabled = false;
    EXPECT_EQ(0, image.Draw(scaled.dc, 0, 0));
    EXPECT_EQ(1, image.StretchToDevice(scaled.dc, 0, 0, 4, 3, SRCCOPY));
    CRaster empty;
    EXPECT_EQ(0, empty.Draw(scaled.dc, 0, 0));
    EXPECT_EQ(0, empty.StretchToDevice(scaled.dc, 0, 0, 1, 1, SRCCOPY));
}

TEST(RasterDraw, MaskedAndTiled)
{
    CRaster image(2, 1, 8, 0);
    image.SetPaletteColor(0, 255, 0, 255, 0);
    image.SetPaletteColor(1, 0, 0, 200, 0);
    image.SetPixelIndex(0, 0, 0);
    image.SetPixelIndex(1, 0, 1);
    image.SetTransparentIndex(0);
    Canvas canvas(6, 2, kBackground);
    EXPECT_EQ(1, image.DrawMasked(canvas.dc, 1, 0));
    EXPECT_RGB(kBackground, canvas.At(1, 0));
    EXPECT_RGB(Rgb(0, 0, 200), canvas.At(2, 0));
    EXPECT_EQ(1, image.DrawMasked(canvas.dc, 0, 1, 4, 1));     // stretched twice as wide
    EXPECT_RGB(kBackground, canvas.At(1, 1));
    EXPECT_RGB(Rgb(0, 0, 200), canvas.At(3, 1));

    // 2.5 image widths: two whole tiles and the left half of a third in each row.
    CRaster tile(4, 2, 24, 0);
    FillCoordinates(tile);
    Canvas tiled(20, 10, kBackground);
    RECT area = {0, 0, 10, 3};
    EXPECT_EQ(1, tile.DrawTiled(tiled.dc, &area));
    EXPECT_RGB(Coordinate(3, 1), tiled.At(7, 1));
    EXPECT_RGB(Coordinate(1, 0), tiled.At(9, 0));
    EXPECT_RGB(Coordinate(1, 0), tiled.At(9, 2));
    EXPECT_RGB(kBackground, tiled.At(10, 0));
    EXPECT_RGB(kBackground, tiled.At(0, 3));
}

TEST(RasterInterop, BitmapAndIconHandles)
{
    // From a DIB section made by GDI.
    Canvas canvas(3, 2, kBackground);
    canvas.Set(2, 1, Rgb(1, 2, 3));
    CRaster image;
    SelectObject(canvas.dc, canvas.old);
    ASSERT_TRUE(image.CreateFromBitmapHandle(canvas.bitmap));
    canvas.old = SelectObject(canvas.dc, canvas.bitmap);
    EXPECT_EQ(24, image.GetBpp());
    EXPECT_RGB(Rgb(1, 2, 3), image.GetPixelColor(2, 0));
    EXPECT_RGB(kBackground, image.GetPixelColor(0, 1));

    // A device bitmap of the pixels, with and without a DC.
    for (HDC target : {(HDC)NULL, canvas.dc}) {
        HBITMAP device = image.MakeDeviceBitmap(target);
        ASSERT_NE(nullptr, device);
        BITMAP bm;
        GetObject(device, sizeof(bm), &bm);
        EXPECT_EQ(3, bm.bmWidth);
        EXPECT_EQ(2, bm.bmHeight);
        DeleteObject(device);
    }

    // An icon whose mask is black except one pixel: alpha 255 there, 0 under the white pixel.
    const BYTE maskBits[2 * 2] = {0x40, 0, 0x00, 0};   // 2 x 2, rows of 2 bytes, top row first
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
    HDC screen = GetDC(NULL);
    HBITMAP colour = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(NULL, screen);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, colour);
    SetPixel(dc, 0, 0, RGB(200, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO ii = {TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(nullptr, icon);
    CRaster fromIcon;
    ASSERT_TRUE(fromIcon.CreateFromIconHandle(icon));
    ASSERT_TRUE(fromIcon.HasAlpha());
    EXPECT_EQ(2u, fromIcon.GetWidth());
    EXPECT_RGB(Rgb(200, 0, 0), fromIcon.GetPixelColor(0, 1));
    EXPECT_EQ(255, fromIcon.GetPixelAlpha(0, 1));
    EXPECT_EQ(0, fromIcon.GetPixelAlpha(1, 1));
    EXPECT_EQ(255, fromIcon.GetPixelAlpha(1, 0));
    EXPECT_EQ(-1, fromIcon.GetTransparentIndex());
    DestroyIcon(icon);
    DeleteObject(mask);
    DeleteObject(colour);

    CRaster ghost;
    ghost.Ghost(&image);
    EXPECT_FALSE(ghost.CreateFromIconHandle(icon));
    EXPECT_NE(nullptr, image.pDib);
    EXPECT_FALSE(image.CreateFromBitmapHandle(NULL));
    EXPECT_EQ(nullptr, image.pDib);
}

TEST(RasterSelection, RegionOfTheMask)
{
    CRaster image(10, 4, 8, 0);
    image.SelectPixel(2, 0);
    for (int x = 2; x < 7; x++)
        image.SelectPixel(x, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_TRUE(image.SelectionToRegion(&region));
    RECT box;
    EXPECT_EQ(SIMPLEREGION, GetRgnBox(region, &box));
    EXPECT_EQ(2, box.left);
    EXPECT_EQ(0, box.top);
    EXPECT_EQ(7, box.right);
    EXPECT_EQ(1, box.bottom);
    image.SelectPixel(9, 3);
    ASSERT_TRUE(image.SelectionToRegion(&region));
    EXPECT_EQ(COMPLEXREGION, GetRgnBox(region, &box));
    EXPECT_TRUE(PtInRegion(region, 9, 3));
    EXPECT_FALSE(PtInRegion(region, 8, 3));
    DeleteObject(region);
    CRaster none(2, 2, 8, 0);
    HRGN other = CreateRectRgn(0, 0, 0, 0);
    EXPECT_FALSE(none.SelectionToRegion(&other));
    DeleteObject(other);
}
