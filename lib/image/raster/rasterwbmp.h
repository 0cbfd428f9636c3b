// rasterwbmp.h - CRasterWBMP, the one-bit wireless bitmap codec (ImageTypeWbmp).
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterWBMP : public CRaster
{
public:
    CRasterWBMP() : CRaster(ImageTypeWbmp) {}
    virtual ~CRasterWBMP() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);   // 1-bit images up to 255 x 255 only

    struct wbmpHead
    {
        BYTE bType;                 // 0
        BYTE bFixHeader;
        BYTE bWidth;
        BYTE bHeight;
    };
};
