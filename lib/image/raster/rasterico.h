// rasterico.h - CRasterICO, the Windows icon codec (ImageTypeIco); reads cursor files too.
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterICO : public CRaster
{
public:
    CRasterICO() : CRaster(ImageTypeIco) {}
    virtual ~CRasterICO() {}

    bool Decode(ImageFile* file);   // image nFrame of the directory; sets nFrameCount
    bool Encode(ImageFile* file);   // a one-image icon file

#pragma pack(push, 1)
    struct icon_header
    {
        WORD wReserved;             // 0
        WORD wType;                 // 1 icon, 2 cursor
        WORD wCount;                // images in the directory
    };
    struct icon_list
    {
        BYTE  bWidth;
        BYTE  bHeight;
        BYTE  bColorCount;
        BYTE  bReserved;
        WORD  wPlanes;
        WORD  wBitCount;
        DWORD dwBytesInRes;
        DWORD dwImageOffset;        // from the start of the icon data
    };
#pragma pack(pop)
};
