// ccbmp.h - CCBmp, an image read from a named BMP file (the skins).
#pragma once
#include "ccimage.h"

class CCBmp : public CCImage
{
public:
    CCBmp(const char* fileName, short x, short y, BOOL loadNow);
    virtual ~CCBmp() {}
};
