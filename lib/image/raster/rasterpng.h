// rasterpng.h - CRasterPNG, the PNG codec (ImageTypePng), driving libpng over an ImageFile.
#pragma once
#include "raster.h"
#include "imagefile.h"

struct PngCodecState;

class CRasterPNG : public CRaster
{
public:
    CRasterPNG() : CRaster(ImageTypePng) {}
    virtual ~CRasterPNG() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);

protected:
    // The work done under libpng's recovery point; a libpng error leaves them by a long jump.
    void ReadImage(ImageFile* file, PngCodecState& state);
    void WriteImage(ImageFile* file, PngCodecState& state);
};
