// rasterjasfmt.h - the PGX, PNM and Sun raster readers and writers of CRasterJAS. They work on
// OpenJPEG's image model (components of samples), the model the codec moves into pixels, and
// throw the codec's failure texts.
#pragma once
#include "imagefile.h"
#include <openjpeg.h>

extern const char* const kJasNoImage;        // a file that cannot be read
extern const char* const kJasCannotEncode;   // a file that cannot be written

// Readers: the file stands at the format's signature.
opj_image_t* ReadPgx(ImageFile* file);
// A PNM header read up to the first sample, its sizes checked against the data left.
struct PnmHeader
{
    int   nKind;                                // 1-6: P1-P6
    DWORD dwWidth, dwHeight, dwMaxValue;
    long  nNext;                                // the byte after the header, taken from the file
    int Components() const { return nKind == 3 || nKind == 6 ? 3 : 1; }
    // Binary grey or colour of maximum 255: the samples are the pixels' bytes as they stand.
    bool BytesArePixels() const { return (nKind == 5 || nKind == 6) && dwMaxValue == 255; }
};
PnmHeader ReadPnmHeader(ImageFile* file);
opj_image_t* ReadPnm(ImageFile* file, const PnmHeader& head);
opj_image_t* ReadRas(ImageFile* file);

// Writers of an image of one grey or three red, green, blue components of equal size.
void WritePgx(ImageFile* file, const opj_image_t* image);
void WritePnm(ImageFile* file, const opj_image_t* image);
// The binary PNM header (P5 of one component, P6 of three) up to the first sample.
void WritePnmHeader(ImageFile* file, int components, DWORD width, DWORD height, DWORD maxValue);
// count bytes, all of them or the failure text.
void WriteExactly(ImageFile* file, const void* bytes, size_t count);
void WriteRas(ImageFile* file, const opj_image_t* image);

// An image of count (1-64) components of width x height samples of the given precision, origin 0,
// step 1; NULL when it cannot be allocated.
opj_image_t* CreateJasImage(int count, DWORD width, DWORD height, int precision, bool isSigned,
                            OPJ_COLOR_SPACE space);
