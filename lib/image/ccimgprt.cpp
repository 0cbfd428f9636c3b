// ccimgprt.cpp - CCImagePart: drawing a rectangle of the source at the part's own offset.
#include "ccimgprt.h"

CCImagePart::CCImagePart(CCImage* source, int left, int top, int right, int bottom, short x, short y)
    : rcPart(left, top, right, bottom)
{
    pSourceImage = source;
    SetOffset(x, y);
}

void CCImagePart::SetPart(int left, int top, int right, int bottom, short x, short y)
{
    rcPart = CCRect(left, top, right, bottom);
    SetOffset(x, y);
}

// A size of 0 is the part's; a size reaching past the part's edge is cut there.
static short FitToPart(short src, short size, int extent)
{
    if (size == 0)
        return (short)(extent + 1);
    if (src + size > extent)
        return (short)(extent - src + 1);
    return size;
}

BOOL CCImagePart::Draw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop,
                       DWORD reserved)
{
    cx = FitToPart(srcX, cx, rcPart.Width());
    cy = FitToPart(srcY, cy, rcPart.Height());
    srcX = (short)(srcX + rcPart.left);
    srcY = (short)(srcY + rcPart.top);
    // Drawn at the part's offset: the source's own offset is taken back out.
    return pSourceImage->Draw(hdc, (short)(x + nXOffset - pSourceImage->nXOffset),
                              (short)(y + nYOffset - pSourceImage->nYOffset), cx, cy, srcX, srcY, rop, reserved);
}

BOOL CCImagePart::StretchDraw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, short srcW,
                              short srcH, DWORD rop, DWORD reserved)
{
    srcW = FitToPart(srcX, srcW, rcPart.Width());
    srcH = FitToPart(srcY, srcH, rcPart.Height());
    srcX = (short)(srcX + rcPart.left);
    srcY = (short)(srcY + rcPart.top);
    return pSourceImage->StretchDraw(hdc, (short)(x + nXOffset - pSourceImage->nXOffset),
                                     (short)(y + nYOffset - pSourceImage->nYOffset), cx, cy, srcX, srcY, srcW, srcH,
                                     rop, reserved);
}
