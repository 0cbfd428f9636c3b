// rasterjpg.h - CRasterJPG, the JPEG codec (ImageTypeJpg) over libjpeg.
#pragma once
#include "raster.h"
#include "imagefile.h"
#include "rasterexif.h"

// Bits of dwCodecOption that the codec reads.
enum JpegOption
{
    JpegBaseline       = 0x1,     // encoder: baseline quantisation tables
    JpegWriteGrey      = 0x4,     // encoder: a one-component file
    JpegSmoothing      = 0x40,    // encoder: smoothing factor nSmoothing
    JpegReadGrey       = 0x80,    // decoder: grey output
    JpegQuantise       = 0x100,   // decoder: a palette of nQuality colours
    JpegDither         = 0x200,   // decoder: dither mode nDitherMode
    JpegOnePass        = 0x400,   // decoder: one-pass quantisation
    JpegNoFancyUpsample = 0x800   // decoder: plain upsampling
};

class CRasterJPG : public CRaster
{
public:
    CRasterJPG();
    virtual ~CRasterJPG() {}

    bool Decode(ImageFile* file);
    bool Encode(ImageFile* file);
    bool ReadExif(ImageFile* file);

public:
    ExifInfo exifInfo;       // filled at the start of every decode
    long     nSmoothing;     // read under JpegSmoothing
    long     nDitherMode;    // a libjpeg dither mode, read under JpegDither
};
