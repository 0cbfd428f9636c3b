// rasterbmp.h - CRasterBMP, the Windows bitmap codec (ImageTypeBmp).
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterBMP : public CRaster
{
public:
    CRasterBMP() : CRaster(ImageTypeBmp) {}
    virtual ~CRasterBMP() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);
    bool ReadInfoHeader(ImageFile* file, BITMAPINFOHEADER* header);

protected:
    void DecodeRle8(ImageFile* file);
    void DecodeRle4(ImageFile* file);
};
