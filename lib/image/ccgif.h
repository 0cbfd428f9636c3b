// ccgif.h - CCGif, an image read from a named GIF file.
#pragma once
#include "ccimage.h"

class CCGif : public CCImage
{
public:
    CCGif(const char* fileName, short x, short y, BOOL loadNow);
    CCGif(const CRaster& source);
    virtual ~CCGif() {}
};
