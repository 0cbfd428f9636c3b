// ccimage.cpp - CCImage: loading on demand and the drawing workers.
#include "ccimage.h"
#include <stdlib.h>
#include <string.h>

// Keeps an image that can drop its pixels and decode them again from its named file. Draw,
// StretchDraw and DrawRop call Load while bLoaded is 0; Unload and a change of frame destroy the
// pixels and clear that flag. Draw sends SRCCOPY to DrawPart and other raster operations to
// DrawRop, and StretchDraw ends in StretchDrawPart. Callers count source rows from the top, while
// the two part workers take them from the bottom.
CCImage::CCImage() : CRaster(ImageTypeUnknown)
{
    nXOffset = nYOffset = 0;
    bLoaded = TRUE;
    lpstrFileName = NULL;
}

CCImage::CCImage(const char* fileName, DWORD type, BOOL loadNow) : CRaster(ImageTypeUnknown)
{
    nXOffset = nYOffset = 0;
    bLoaded = (BYTE)(loadNow != FALSE);
    lpstrFileName = NULL;
    if (fileName) {
        size_t n = strlen(fileName);
        lpstrFileName = (char*)malloc(n + 2);
        if (lpstrFileName)
            memcpy(lpstrFileName, fileName, n + 1);
        // Only this load uses the type; a later reload starts from the type of the last decode.
        if (loadNow)
            CRaster::Load(fileName, type);
    }
}

CCImage::CCImage(const CRaster& source) : CRaster(source, TRUE, TRUE, TRUE)
{
    nXOffset = nYOffset = 0;
    bLoaded = TRUE;
    lpstrFileName = NULL;
}

CCImage::~CCImage()
{
    free(lpstrFileName);
}

void CCImage::Load()
{
    // A failed decode leaves bLoaded at 0, so the next drawing tries again.
    if (!bLoaded)
        bLoaded = (BYTE)(lpstrFileName && CRaster::Load(lpstrFileName, info.dwImageType));
}

void CCImage::SetFrame(int frame)
{
    if (info.nFrame == frame)
        return;
    // Destroy does not touch info, so the frame number survives the unload and is there for the
    // next decode. An image without a file name keeps its pixels, as there is nothing to reload
    // them from.
    info.nFrame = frame;
    if (bLoaded && lpstrFileName)
        UnloadPixels();
}

void CCImage::Unload()
{
    UnloadPixels();
}

void CCImage::UnloadPixels()
{
    // Destroy refuses for a ghost, whose pixels remain; bLoaded then becomes 1.
    bLoaded = (BYTE)!Destroy();
}

BOOL CCImage::Draw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop, DWORD reserved)
{
    if (!bLoaded)
        Load();
    // The size getters are virtual, so a derived class's own size is the default here.
    if (cx == 0)
        cx = (short)GetWidth();
    if (cy == 0)
        cy = (short)GetHeight();
    // Device-independent bitmaps count source rows from the bottom.
    long ySrcBottomUp = (long)CRaster::GetHeight() - (cy + srcY);
    // DrawRop blits from a device bitmap, which GDI addresses from the top, so it gets srcY
    // unconverted.
    if (rop == SRCCOPY)
        return DrawPart(hdc, x + nXOffset, y + nYOffset, cx, cy, srcX, ySrcBottomUp, NULL);
    return DrawRop(hdc, (short)(x + nXOffset), (short)(y + nYOffset), cx, cy, srcX, srcY, rop);
}

BOOL CCImage::StretchDraw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, short srcW,
                          short srcH, DWORD rop, DWORD reserved)
{
    if (!bLoaded)
        Load();
    if (srcW == 0)
        srcW = (short)(CRaster::GetWidth() - srcX);
    if (srcH == 0)
        srcH = (short)(CRaster::GetHeight() - srcY);
    // With 100 rows, srcY 10 and srcH 30 this gives 100 - (30 + 10) = 60. A srcH of 95 would give
    // -5, which is raised to 0.
    long ySrcBottomUp = (long)CRaster::GetHeight() - (srcH + srcY);
    if (ySrcBottomUp < 0)
        ySrcBottomUp = 0;
    return StretchDrawPart(hdc, x + nXOffset, y + nYOffset, cx, cy, srcX, ySrcBottomUp, srcW, srcH, NULL);
}

BOOL CCImage::DrawRect(HDC hdc, CCRect rect, short srcX, short srcY, DWORD rop, DWORD reserved)
{
    // The right and bottom edges belong to the rectangle, hence the added 1.
    return Draw(hdc, (short)rect.left, (short)rect.top, (short)(rect.Width() + 1), (short)(rect.Height() + 1),
                srcX, srcY, rop, reserved);
}

BOOL CCImage::DrawPart(HDC hdc, long xDst, long yDst, long w, long h, long xSrc, long ySrc, RECT* clip)
{
    if (!pDib || !hdc || w == 0 || h == 0 || !info.bDrawEnabled)
        return FALSE;
    // A negative size stands for the whole image; 0 was refused above.
    if (w < 0) w = (long)CRaster::GetWidth();
    if (h < 0) h = (long)CRaster::GetHeight();
    RECT saved;
    bool narrowed = NarrowClip(hdc, clip, &saved);
    // Plain opaque pixels can go straight to the device; transparency or alpha of some kind needs
    // the section.
    if (info.nTransIndex == -1 && !pAlpha && !info.bPaletteAlpha) {
        SetStretchBltMode(hdc, COLORONCOLOR);
        SetDIBitsToDevice(hdc, xDst, yDst, w, h, xSrc, ySrc, 0, CRaster::GetHeight(), info.pBits,
                          (BITMAPINFO*)pDib, DIB_RGB_COLORS);
    } else {
        // The same source rectangle as the opaque path, so that a part of a transparent image
        // shows that part and not the whole image.
        PaintThroughSection(hdc, xDst, yDst, w, h, xSrc, ySrc, 0, 0, MapDirect, true);
    }
    if (narrowed)
        RestoreClip(hdc, saved);
    return TRUE;
}

BOOL CCImage::StretchDrawPart(HDC hdc, long xDst, long yDst, long w, long h, long xSrc, long ySrc, long srcW,
                              long srcH, RECT* clip)
{
    if (!pDib || !hdc || w == 0 || h == 0 || !info.bDrawEnabled)
        return FALSE;
    if (w < 0) w = (long)CRaster::GetWidth();
    if (h < 0) h = (long)CRaster::GetHeight();
    // Images with transparency or alpha are not stretched.
    if (info.nTransIndex != -1 || pAlpha || info.bPaletteAlpha)
        return TRUE;
    RECT saved;
    bool narrowed = NarrowClip(hdc, clip, &saved);
    PaintThroughSection(hdc, xDst, yDst, w, h, xSrc, ySrc, srcW, srcH, MapSourceRect, false);
    if (narrowed)
        RestoreClip(hdc, saved);
    return TRUE;
}

BOOL CCImage::DrawRop(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop)
{
    if (!bLoaded)
        Load();
    // Without pixels there is no bitmap to blit from; the memory DC's own would be drawn.
    if (!pDib)
        return FALSE;
    HDC mem = CreateCompatibleDC(hdc);
    if (!mem)
        return FALSE;
    HBITMAP bitmap = MakeDeviceBitmap(hdc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(hdc, x, y, cx, cy, mem, srcX, srcY, rop);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    return TRUE;
}

bool CCImage::Colorize(short hue, short saturation)
{
    if (hue == -1 || saturation == -1)
        return false;
    return CRaster::Colorize((BYTE)hue, (BYTE)saturation);
}
