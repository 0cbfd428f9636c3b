// ccimage.h - CCImage, the image of the library's user interface: a CRaster with a draw offset
// and a file name, drawn through one virtual Draw.
#pragma once
#include <windows.h>
#include "raster.h"
#include "ccrect.h"

class CCImage : public CRaster
{
public:
    CCImage();
    CCImage(const char* fileName, DWORD type, BOOL loadNow);
    CCImage(const CRaster& source);
    virtual ~CCImage();

    virtual void  Load();
    virtual void  Unload();
    virtual short GetFrameCount()   { return 1; }
    virtual BOOL  IsAnimationDone() { return TRUE; }
    virtual int   GetHeight()       { return (int)CRaster::GetHeight(); }
    virtual int   GetWidth()        { return (int)CRaster::GetWidth(); }
    virtual int   GetCurrentFrame() { return 0; }
    virtual void  Rewind()          {}
    // A size of 0 means the image's own; SRCCOPY draws with transparency and alpha, other
    // raster operations go through BitBlt. The last argument is unused.
    virtual BOOL  Draw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop,
                       DWORD reserved);
    virtual BOOL  StretchDraw(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, short srcW,
                              short srcH, DWORD rop, DWORD reserved);
    virtual int   Animate(DWORD tickCount) { return 0; }
    // Selects the frame of a multi-frame file that loading decodes; a loaded file image is
    // decoded again at its next drawing.
    virtual void  SetFrame(int frame);

    void SetOffset(short x, short y) { nXOffset = x; nYOffset = y; }
    BOOL DrawRect(HDC hdc, CCRect rect, short srcX, short srcY, DWORD rop, DWORD reserved);
    void UnloadPixels();
    BOOL DrawPart(HDC hdc, long xDst, long yDst, long w, long h, long xSrc, long ySrc, RECT* clip);
    BOOL StretchDrawPart(HDC hdc, long xDst, long yDst, long w, long h, long xSrc, long ySrc, long srcW, long srcH,
                         RECT* clip);
    BOOL DrawRop(HDC hdc, short x, short y, short cx, short cy, short srcX, short srcY, DWORD rop);
    // -1 for either value means "not given": nothing is done.
    bool Colorize(short hue, short saturation);

public:
    short nXOffset;
    short nYOffset;
    BYTE  bLoaded;          // false makes the next Draw or StretchDraw load the file
    char* lpstrFileName;    // heap copy, or null
};
