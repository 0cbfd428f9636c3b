// rasterwin.cpp - CRaster and the Windows graphics interface: drawing onto a device context with
// transparency and alpha, masked, stretched and tiled drawing, device bitmaps, and images made
// from bitmap and icon handles.
#include "raster.h"
#include <math.h>
#include <string.h>

// The visible part of a destination rectangle inside the DC's clip box.
static RECT PaintBox(HDC hdc, long x, long y, long cx, long cy)
{
    RECT c, box;
    GetClipBox(hdc, &c);
    // Both sides are held within the clip box, so a rectangle outside it comes out empty, not
    // reversed. With a clip of 0 to 100, x = 120 and cx = 50, left and right both become 100. The
    // caller tests for that.
    box.left = min(c.right, max((LONG)x, c.left));
    box.right = max(c.left, min(c.right, (LONG)(x + cx)));
    box.top = min(c.bottom, max((LONG)y, c.top));
    box.bottom = max(c.top, min(c.bottom, (LONG)(y + cy)));
    return box;
}

// Limits drawing to the given rectangle and notes the old clip box. The result tells whether
// RestoreClip is due; without a rectangle, saved is left unset and must not be used.
bool CRaster::NarrowClip(HDC hdc, const RECT* clip, RECT* saved)
{
    if (!clip)
        return false;
    GetClipBox(hdc, saved);
    HRGN region = CreateRectRgnIndirect(clip);
    ExtSelectClipRgn(hdc, region, RGN_AND);
    // The DC keeps its own copy of the region, so this one can go.
    DeleteObject(region);
    return true;
}

// Joins the saved box to the narrowed clip again. Call it only after NarrowClip returned true.
void CRaster::RestoreClip(HDC hdc, const RECT& saved)
{
    HRGN region = CreateRectRgnIndirect(&saved);
    ExtSelectClipRgn(hdc, region, RGN_OR);
    DeleteObject(region);
}

// Paints the destination rectangle (x, y, cx, cy) through a 24-bit section limited to the DC's
// clip box. Each destination pixel takes a source pixel by the mapping: MapDirect one to one
// from (xSrc, ySrc) (ySrc counted from the bottom, as SetDIBitsToDevice counts it);
// MapWholeImage the whole image stretched over cx x cy, nearest pixel; MapSourceRect the
// rectangle of srcW x srcH at (xSrc, ySrc) stretched, its rows counted from the bottom of the
// visible part. With blend set the image's transparency and alpha decide each pixel over what
// the DC shows; otherwise every mapped pixel is the source colour. Destination pixels whose
// source lies outside the image keep what the DC shows.
void CRaster::PaintThroughSection(HDC hdc, long x, long y, long cx, long cy, long xSrc, long ySrc, long srcW,
                                  long srcH, SectionMapping mapping, bool blend)
{
    RECT box = PaintBox(hdc, x, y, cx, cy);
    long w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0)
        return;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return;
    BITMAPINFO bmi;
    memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    // A positive height makes the section bottom-up like the image, so its row 0 is the lowest
    // visible row.
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP section = CreateDIBSection(mem, &bmi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!section || !bits) {
        if (section)
            DeleteObject(section);
        DeleteDC(mem);
        return;
    }
    HGDIOBJ old = SelectObject(mem, section);
    // Without blending, pixels that map outside the image keep what the DC shows too.
    BitBlt(mem, 0, 0, w, h, hdc, box.left, box.top, SRCCOPY);
    // GDI may still hold the copy in its batch, and the loop below touches the section's memory
    // directly.
    GdiFlush();

    long width = (long)GetWidth(), height = (long)GetHeight();
    bool transparent = info.nTransIndex != -1;
    RGBQUAD tc = GetTransparentColor();
    long ti = info.nTransIndex;
    DWORD maximum = info.nAlphaMax;
    float fx = 1.0f, fy = 1.0f;
    if (mapping == MapWholeImage) {
        // Source pixels per destination pixel: an image 200 wide drawn 100 wide gives 2.
        fx = (float)width / (float)cx;
        fy = (float)height / (float)cy;
    } else if (mapping == MapSourceRect) {
        fx = (float)srcW / (float)cx;
        fy = (float)srcH / (float)cy;
    }
    // Section rows are padded to four bytes: 10 pixels take 30 bytes and occupy 32.
    DWORD rowBytes = ((w * 24 + 31) / 32) * 4;
    RGBQUAD* pal = GetPalette();

    for (long j = 0; j < h; j++) {
        long Y = box.bottom - 1 - j;
        long sy;
        if (mapping == MapWholeImage) {
            // Turns a row counted from the top into one counted from the bottom. With height 100
            // and cy = 50, the top destination row gives 100 - 2 = 98 and the lowest 100 - 100 =
            // 0. Rounding in the float product can push the ceiling one too far, hence the clamp.
            sy = height - (long)ceilf((float)(Y + 1 - y) * fy);
            if (sy < 0)
                sy = 0;
        } else if (mapping == MapSourceRect) {
            // The ceiling can reach one row past the source rectangle; rows are kept inside
            // the image.
            sy = ySrc + max(0L, (long)ceilf((float)j * fy));
            sy = min(sy, height - 1);
        } else {
            // The lowest destination row, y + cy - 1, takes source row ySrc.
            sy = ySrc + (y + cy - 1 - Y);
        }
        if (sy < 0 || sy >= height)
            continue;
        const BYTE* srcRow = info.pBits + (size_t)sy * info.dwRowBytes;
        BYTE* dst = (BYTE*)bits + (size_t)j * rowBytes;
        for (long i = 0; i < w; i++, dst += 3) {
            long X = box.left + i;
            long sx;
            if (mapping == MapWholeImage)
                sx = (long)floorf((float)(X - x) * fx);
            else if (mapping == MapSourceRect)
                sx = min(xSrc + (long)floorf((float)(X - x) * fx), width - 1);
            else
                sx = X - x + xSrc;
            if (sx < 0 || sx >= width)
                continue;
            // The alpha plane has one byte per pixel and no row padding, unlike the pixel rows.
            DWORD a = pAlpha ? pAlpha[(size_t)sy * width + sx] : 255;
            // Scales by the image's overall alpha: a maximum of 255 leaves 255 as it is, 127 turns
            // it into 255 * 128 >> 8 = 127.
            a = (a * (maximum + 1)) >> 8;
            RGBQUAD c;
            if (pal) {
                BYTE index = GetPixelIndex(sx, sy);
                // An index beyond the used colours is drawn black, and with palette alpha in force
                // its zero reserved byte makes it fully clear.
                c = index < header.biClrUsed ? pal[index] : RGBQUAD{0, 0, 0, 0};
                if (info.bPaletteAlpha)
                    a = (a * (c.rgbReserved + 1u)) >> 8;
                if (blend && transparent && index == ti)
                    continue;
            } else {
                const BYTE* p = srcRow + 3 * sx;
                c.rgbBlue = p[0];
                c.rgbGreen = p[1];
                c.rgbRed = p[2];
                // The comparison with the transparent colour covers all four bytes, so this one
                // must be set as well.
                c.rgbReserved = 0;
                if (blend && transparent && memcmp(&c, &tc, 4) == 0)
                    continue;
            }
            // Full opacity is copied, not blended, because the shift by 8 loses a little: 255 *
            // 255 >> 8 is 254, and white would turn slightly grey.
            if (!blend || a == 255) {
                dst[0] = c.rgbBlue;
                dst[1] = c.rgbGreen;
                dst[2] = c.rgbRed;
            } else if (a != 0) {
                // With a = 128, 200 on the device and 100 in the image give (200 * 127 + 100 *
                // 128) >> 8 = 149.
                dst[0] = (BYTE)((dst[0] * (255 - a) + c.rgbBlue * a) >> 8);
                dst[1] = (BYTE)((dst[1] * (255 - a) + c.rgbGreen * a) >> 8);
                dst[2] = (BYTE)((dst[2] * (255 - a) + c.rgbRed * a) >> 8);
            }
        }
    }
    // The device changes only here, in one step, so no half-blended state appears on it.
    SetDIBitsToDevice(hdc, box.left, box.top, w, h, 0, 0, 0, h, bits, &bmi, DIB_RGB_COLORS);
    // A bitmap cannot be deleted while it is selected into a DC.
    SelectObject(mem, old);
    DeleteObject(section);
    DeleteDC(mem);
}

// Draws the whole image at (x, y). A negative cx or cy stands for the image's own size, which
// DrawTiled relies on; zero draws nothing and returns 0. The clip rectangle is optional and
// applies to this call only.
long CRaster::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* clip)
{
    if (!pDib || !hdc || cx == 0 || cy == 0 || !info.bDrawEnabled)
        return 0;
    if (cx < 0) cx = (long)GetWidth();
    if (cy < 0) cy = (long)GetHeight();
    RECT saved;
    bool narrowed = NarrowClip(hdc, clip, &saved);
    bool blend = info.nTransIndex != -1 || pAlpha || info.bPaletteAlpha;
    bool ownSize = cx == (long)GetWidth() && cy == (long)GetHeight();
    // With nothing to blend and no scaling, Windows can take the pixels straight from the image;
    // other cases go through the section.
    if (!blend && ownSize) {
        SetStretchBltMode(hdc, COLORONCOLOR);
        SetDIBitsToDevice(hdc, x, y, cx, cy, 0, 0, 0, cy, info.pBits, (BITMAPINFO*)pDib, DIB_RGB_COLORS);
    } else {
        PaintThroughSection(hdc, x, y, cx, cy, 0, 0, 0, 0, ownSize ? MapDirect : MapWholeImage, blend);
    }
    if (narrowed)
        RestoreClip(hdc, saved);
    return 1;
}

// Draws with the transparent colour left out, using raster operations and not the per-pixel
// section. The alpha plane and palette alpha play no part here.
long CRaster::DrawMasked(HDC hdc, long x, long y, long cx, long cy)
{
    if (!pDib || !hdc || cx == 0 || cy == 0 || !info.bDrawEnabled)
        return 0;
    if (cx < 0) cx = (long)GetWidth();
    if (cy < 0) cy = (long)GetHeight();
    int width = (int)GetWidth(), height = (int)GetHeight();
    if (info.nTransIndex == -1) {
        SetStretchBltMode(hdc, COLORONCOLOR);
        StretchDIBits(hdc, x, y, cx, cy, 0, 0, width, height, info.pBits, (BITMAPINFO*)pDib, DIB_RGB_COLORS, SRCCOPY);
        return 1;
    }
    RECT area = {(LONG)x, (LONG)y, (LONG)(x + cx), (LONG)(y + cy)};
    // Saves building two bitmaps when nothing would show.
    if (!RectVisible(hdc, &area))
        return 1;
    HDC imageDC = CreateCompatibleDC(hdc);
    HDC maskDC = CreateCompatibleDC(hdc);
    // Made from hdc and not from imageDC: a fresh memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    HBITMAP colour = CreateCompatibleBitmap(hdc, width, height);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, NULL);
    HGDIOBJ oldImage = SelectObject(imageDC, colour);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    SetStretchBltMode(imageDC, COLORONCOLOR);
    StretchDIBits(imageDC, 0, 0, width, height, 0, 0, width, height, info.pBits, (BITMAPINFO*)pDib,
                  DIB_RGB_COLORS, SRCCOPY);
    // When a colour bitmap is copied to a monochrome one, pixels equal to the source DC's
    // background colour become 1 and the others 0. That copy therefore yields the mask of
    // transparent pixels.
    SetBkColor(imageDC, QuadToColorref(GetTransparentColor()));
    BitBlt(maskDC, 0, 0, width, height, imageDC, 0, 0, SRCCOPY);
    // XOR, AND with the mask, XOR again. For a device byte F0 and an image byte 3C the first step
    // gives CC. A transparent pixel keeps CC and the last step returns F0; an opaque one is
    // cleared to 0 and ends as 3C. This counts on hdc painting mask bits 0 and 1 as black and
    // white, that is, on its text and background colours.
    StretchBlt(hdc, x, y, cx, cy, imageDC, 0, 0, width, height, SRCINVERT);
    StretchBlt(hdc, x, y, cx, cy, maskDC, 0, 0, width, height, SRCAND);
    StretchBlt(hdc, x, y, cx, cy, imageDC, 0, 0, width, height, SRCINVERT);
    SelectObject(maskDC, oldMask);
    SelectObject(imageDC, oldImage);
    DeleteObject(mask);
    DeleteDC(maskDC);
    DeleteDC(imageDC);
    DeleteObject(colour);
    return 1;
}

// Stretches the whole image with the caller's raster operation, ignoring transparency, alpha and
// the draw-enabled flag. Sizes go to Windows as given, so a negative one does not mean the image's
// own size as it does in Draw.
long CRaster::StretchToDevice(HDC hdc, long x, long y, long cx, long cy, DWORD rop)
{
    if (!pDib || !hdc)
        return 0;
    SetStretchBltMode(hdc, COLORONCOLOR);
    StretchDIBits(hdc, x, y, cx, cy, 0, 0, (int)GetWidth(), (int)GetHeight(), info.pBits, (BITMAPINFO*)pDib,
                  DIB_RGB_COLORS, rop);
    return 1;
}

// Covers the area with copies at the image's own size, starting at its top left corner. An area
// without width or height draws nothing and still returns 1.
long CRaster::DrawTiled(HDC hdc, RECT* area)
{
    if (!pDib || !hdc || !area)
        return 0;
    long w = area->right - area->left, h = area->bottom - area->top;
    long width = (long)GetWidth(), height = (long)GetHeight();
    // The loops advance by these sizes and would never end on zero.
    if (width <= 0 || height <= 0)
        return 1;
    for (long oy = 0; oy < h; oy += height) {
        long th = min(height, h - oy);
        for (long ox = 0; ox < w; ox += width) {
            // The last tile is cut, not shrunk: an area 250 wide and an image 100 wide give tiles
            // of 100, 100 and 50, the last one drawn whole behind a narrower clip.
            long tw = min(width, w - ox);
            RECT clip = {(LONG)(area->left + ox), (LONG)(area->top + oy), (LONG)(area->left + ox + tw),
                         (LONG)(area->top + oy + th)};
            Draw(hdc, area->left + ox, area->top + oy, -1, -1, &clip);
        }
    }
    return 1;
}

// With a DC the result is a bitmap in that device's format; without one it is a section in the
// image's own format, holding a copy of the pixels. The caller deletes it.
HBITMAP CRaster::MakeDeviceBitmap(HDC hdc)
{
    if (!pDib)
        return NULL;
    if (hdc)
        return CreateDIBitmap(hdc, (BITMAPINFOHEADER*)pDib, CBM_INIT, info.pBits, (BITMAPINFO*)pDib, DIB_RGB_COLORS);
    HDC mem = CreateCompatibleDC(NULL);
    void* bits = NULL;
    HBITMAP section = CreateDIBSection(mem, (BITMAPINFO*)pDib, DIB_RGB_COLORS, &bits, NULL, 0);
    if (section && bits)
        memcpy(bits, info.pBits, header.biSizeImage);
    DeleteDC(mem);
    return section;
}

// Replaces the image with a copy of the bitmap, which stays the caller's. The old image is
// destroyed first, so it is gone even when a later step fails or the bitmap is null.
bool CRaster::CreateFromBitmapHandle(HBITMAP bitmap, HPALETTE palette)
{
    if (!Destroy() || !bitmap)
        return false;
    BITMAP bm;
    if (!GetObject(bitmap, sizeof(bm), &bm))
        return false;
    if (!Create((DWORD)bm.bmWidth, (DWORD)bm.bmHeight, bm.bmBitsPixel, ImageTypeUnknown))
        return false;
    HDC screen = GetDC(NULL);
    if (!screen)
        return false;
    HPALETTE oldPalette = NULL;
    if (palette) {
        // The palette must be in place while GetDIBits runs, as it gives a palette device's pixel
        // values their colours. It is taken out again before the DC is released.
        oldPalette = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
    }
    bool ok = GetDIBits(screen, bitmap, 0, (UINT)bm.bmHeight, info.pBits, (BITMAPINFO*)pDib, DIB_RGB_COLORS) != 0;
    if (palette)
        SelectPalette(screen, oldPalette, FALSE);
    ReleaseDC(NULL, screen);
    // GetDIBits may have rewritten the block's header (its image size, its colour count); the
    // working copy stays the image's own.
    memcpy(pDib, &header, sizeof(header));
    if (!ok)
        SetError("GetDIBits failed");
    return ok;
}

// Takes the picture from the icon's colour bitmap and the alpha from its mask. An icon without a
// colour bitmap gives false. A mask that cannot be used only leaves the picture without that
// alpha. The icon stays the caller's.
bool CRaster::CreateFromIconHandle(HICON icon)
{
    if (!Destroy() || !icon)
        return false;
    ICONINFO ii;
    if (!GetIconInfo(icon, &ii))
        return false;
    bool ok = CreateFromBitmapHandle(ii.hbmColor, NULL);
    if (ok) {
        CRaster mask;
        // In an icon mask 1 marks see-through pixels, which would read as white, so the mask is
        // inverted to make the picture's pixels opaque.
        if (mask.CreateFromBitmapHandle(ii.hbmMask, NULL) && mask.GrayScale() && mask.Negate())
            AlphaFromGrey(mask);
    }
    // GetIconInfo creates both bitmaps for its caller, so they are deleted here whether or not the
    // copy worked.
    if (ii.hbmColor)
        DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        DeleteObject(ii.hbmMask);
    return ok;
}

// Adds the fully selected pixels to a region that must already exist; what it held before stays in
// it. Pixels selected with less than 255 are left out.
bool CRaster::SelectionToRegion(HRGN* region) const
{
    if (!pSelection || !region || !*region)
        return false;
    long width = (long)GetWidth(), height = (long)GetHeight();
    for (long y = 0; y < height; y++) {
        const BYTE* row = pSelection + (size_t)y * width;
        for (long x = 0; x < width;) {
            if (row[x] != 255) {
                x++;
                continue;
            }
            long x0 = x;
            while (x < width && row[x] == 255)
                x++;
            // Right and bottom edges are exclusive, so a row of 0, 255, 255, 0 gives the rectangle
            // from 1 to 3. One region per run, not per pixel, keeps the number of unions down.
            HRGN run = CreateRectRgn(x0, y, x, y + 1);
            CombineRgn(*region, run, *region, RGN_OR);
            DeleteObject(run);
        }
    }
    return true;
}
