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

    // The run-length decoders, also used for packed bitmaps from global memory.
    static void DecodeRle8(CRaster& image, ImageFile* file);
    static void DecodeRle4(CRaster& image, ImageFile* file);
};
