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

    // Red, green and blue masks that the last header read holds itself (the 52- to 124-byte
    // headers); 0 when the header has none and bit fields follow it.
    DWORD dwHeaderMasks[4] = {0, 0, 0, 0};   // red, green, blue, alpha

    void ConvertMasked32(const BYTE* source, const DWORD* masks);
    void AlphaFromMask(const BYTE* source, DWORD mask, int bitCount);

    // The run-length decoders, also used for packed bitmaps from global memory. topDown: the
    // stream's first row is the picture's top row, stored last.
    static void DecodeRle8(CRaster& image, ImageFile* file, bool topDown = false);
    static void DecodeRle4(CRaster& image, ImageFile* file, bool topDown = false);
};
