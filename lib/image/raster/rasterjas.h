// rasterjas.h - CRasterJAS, the codec of the JPEG-2000 family: JPEG-2000 files and code streams
// (through OpenJPEG), PGX, PNM and Sun raster (read and written here).
#pragma once
#include "raster.h"
#include "imagefile.h"

struct PnmHeader;

class CRasterJAS : public CRaster
{
public:
    // Constructed without a type: each call takes the type as an argument.
    CRasterJAS() : CRaster(ImageTypeUnknown) {}
    virtual ~CRasterJAS() {}

    bool Decode(ImageFile* file, DWORD type);   // type 11-15, or 0: the file's own format
    bool Encode(ImageFile* file, DWORD type);   // type 11-15

private:
    void ReadPnmPixels(ImageFile* file, const PnmHeader& head, DWORD type);
    void WritePnmPixels(ImageFile* file);
};
