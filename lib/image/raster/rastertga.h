// rastertga.h - CRasterTGA, the TGA codec (ImageTypeTga): colour-mapped, true-colour and grey
// images, plain or run-length encoded.
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterTGA : public CRaster
{
public:
    CRasterTGA() : CRaster(ImageTypeTga) {}
    virtual ~CRasterTGA() {}

#pragma pack(push, 1)
    struct tgaHead
    {
        BYTE IdLength;
        BYTE CmapType;
        BYTE ImageType;             // 1, 2, 3 plain; 9, 10, 11 run-length encoded
        WORD CmapIndex;
        WORD CmapLength;
        BYTE CmapEntrySize;
        WORD X_Origin;
        WORD Y_Origin;
        WORD ImageWidth;
        WORD ImageHeight;
        BYTE PixelDepth;
        BYTE ImagDesc;              // bit 4 rows right to left, bit 5 rows top to bottom
    };
#pragma pack(pop)

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);   // 8- and 24-bit images

    static bool IsGreyAlpha(const tgaHead& head);   // image type 3 or 11 at 16 bits: grey and alpha
    // One run-length encoded row; returns the header byte of a packet that goes on into the
    // next row, 255 when none does.
    BYTE ExpandCompressedLine(BYTE* row, tgaHead* head, ImageFile* file, long width, long y, BYTE pending);
    // count plain pixels from column x.
    void ExpandUncompressedLine(BYTE* row, tgaHead* head, ImageFile* file, long count, long y, long x);
};
