// rasterwmf.h - CRasterWMF, the metafile codec (ImageTypeWmf): placeable Windows metafiles and
// enhanced metafiles are played into a screen-compatible bitmap and read back. Decode only.
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterWMF : public CRaster
{
public:
    CRasterWMF() : CRaster(ImageTypeWmf) {}
    virtual ~CRasterWMF() {}

#pragma pack(push, 2)
    struct PlaceableHeader      // the 22 bytes before a placeable Windows metafile
    {
        DWORD key;              // 0x9AC6CDD7
        WORD  handle;
        SHORT left;
        SHORT top;
        SHORT right;
        SHORT bottom;
        WORD  inch;             // metafile units per inch, 1..2540
        DWORD reserved;
        WORD  checksum;         // XOR of the ten words before it
    };
#pragma pack(pop)

    // A zero force keeps the metafile's own width or height.
    bool Decode(ImageFile* file, long forceWidth = 0, long forceHeight = 0);
    bool Encode(ImageFile* file);

    static bool CheckPlaceableHeader(const PlaceableHeader& header);
    HENHMETAFILE ReadWindowsMetafile(ImageFile* file, PlaceableHeader* header);
    HENHMETAFILE ReadEnhancedMetafile(ImageFile* file, ENHMETAHEADER* header);
    static void LimitSize(long& width, long& height);

private:
    // The placeable box in screen pixels; false when either side is zero or negative.
    static bool PlaceableSize(const PlaceableHeader& header, long* width, long* height);
};
