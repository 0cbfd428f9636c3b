// ccmemdc.h - a memory device context for off-screen drawing; the caller selects its own
// bitmap into it, and deleting it deletes only the device context.
#pragma once
#include <afxwin.h>

class CCMemDc : public CDC
{
public:
    explicit CCMemDc(CDC* pDC) { CreateCompatibleDC(pDC); }   // null: compatible with the screen
    virtual ~CCMemDc() {}
};

// Fits *pBitmap, compatible with pDC (null: one bit a pixel), to cx by cy for drawing
// off-screen. One of that size is kept with its pixels: a window's canvas made anew on every
// paint costs more than the paint.
// When none can be made the old one stays. 0: failed; 1: made anew (black); 2: kept.
inline int FitBitmap(CBitmap* pBitmap, CDC* pDC, int cx, int cy)
{
    BITMAP bm;
    if (pBitmap->m_hObject && pBitmap->GetObject(sizeof(bm), &bm) && bm.bmWidth == cx
        && bm.bmHeight == cy)
        return 2;
    CBitmap bmNew;
    if (cx <= 0 || cy <= 0)
        return 0;
    if (pDC ? !bmNew.CreateCompatibleBitmap(pDC, cx, cy) : !bmNew.CreateBitmap(cx, cy, 1, 1, NULL))
        return 0;
    pBitmap->DeleteObject();
    pBitmap->Attach(bmNew.Detach());
    return 1;
}
