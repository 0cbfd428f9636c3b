// ccimgprt.h - CCImagePart, a rectangle of another image that behaves as an image of its own:
// the faces of buttons, scroll bars, pages and dialogs.
#pragma once
#include "ccimage.h"

class CCImagePart : public CCImage
{
public:
    // The rectangle is in the source's top-down pixels with inclusive right and bottom edges.
    CCImagePart(CCImage* source, int left, int top, int right, int bottom, short x, short y);
    virtual ~CCImagePart() {}

    virtual void Load()      {}
    virtual void Unload()    {}
    virtual int  GetHeight() { return rcPart.Height() + 1; }
    virtual int  GetWidth()  { return rcPart.Width() + 1; }
    virtual BOOL Draw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop,
                      DWORD reserved);
    virtual BOOL StretchDraw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, short srcW,
                             short srcH, DWORD rop, DWORD reserved);
    virtual BOOL Reserved1(DWORD, DWORD) { return TRUE; }
    virtual BOOL Reserved2(DWORD)        { return FALSE; }

    void SetPart(int left, int top, int right, int bottom, short x, short y);

public:
    CCImage* pSourceImage;      // not owned; must outlive the part
    CCRect   rcPart;
};
