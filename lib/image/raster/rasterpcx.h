// rasterpcx.h - CRasterPCX, the PCX codec (ImageTypePcx): run-length data of 1 to 4 planes.
#pragma once
#include "raster.h"
#include "imagefile.h"

class CRasterPCX : public CRaster
{
public:
    CRasterPCX() : CRaster(ImageTypePcx) {}
    virtual ~CRasterPCX() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);

    // One line of the file into one index per byte: a single plane of 1, 2, 4 or 8 bits, or up
    // to 4 one-bit planes.
    static void UnpackPixels(BYTE* pixels, BYTE* data, short bytesPerLine, short planes, short bits);
    static void PlanesToPixels(BYTE* pixels, BYTE* data, short bytesPerLine, short planes, short bits);
    // Run-length writers: value by value (8 and 24 bits; -1 ends a run, -2 ends it and adds the
    // pad byte of an odd line) and line by line (1 and 4 bits).
    // Both answer false when a byte was refused.
    static bool PackRun(int value, BYTE& last, BYTE& count, ImageFile* out);
    static bool PackLine(BYTE* data, unsigned size, ImageFile* out);
    static void PixelsToPlanes(BYTE* pixels, long width, BYTE* plane, long bit);

#pragma pack(push, 1)
    struct pcxHeader
    {
        BYTE  bManufacturer;        // 10
        BYTE  bVersion;
        BYTE  bEncoding;            // 1 = run-length
        BYTE  bBitsPerPixel;        // per plane
        WORD  wXMin, wYMin, wXMax, wYMax;
        WORD  wHRes, wVRes;         // dots per inch
        BYTE  aColorMap[16][3];     // red, green, blue
        BYTE  bReserved;
        BYTE  bPlanes;
        WORD  wBytesPerLine;        // per plane
        WORD  wPaletteInfo;
        BYTE  aFiller[58];
    };
#pragma pack(pop)
};
