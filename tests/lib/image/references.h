// Reference decoding: a file decoded by its format's own library (libpng, libjpeg, libtiff,
// giflib, OpenJPEG; gdk-pixbuf for BMP, ICO, TGA and PNM), and the codec's decoding put in the
// same form, so the two can be compared pixel by pixel.
#pragma once
#include "imagefixtures.h"
#include <string>

// Straight RGBA, top row first.
struct RgbaImage
{
    int width = 0, height = 0;
    Bytes rgba;

    const BYTE* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

// The image type a file name's extension stands for; ImageTypeUnknown for the rest.
DWORD TypeOfName(const std::string& name);

// Decodes with the format's library; false when the library refuses the file. GIF gives its
// first image with its own size and colours; ICO the entry gdk-pixbuf chooses (the largest).
bool ReferenceDecode(const Bytes& file, DWORD type, RgbaImage& out);

// The image as RGBA: alpha from its channel, its palette's fourth bytes, or its transparent
// index or colour; 255 otherwise.
RgbaImage RgbaOf(const CRaster& image);

// Empty when the two agree: the same size, colour channels within colourTolerance wherever
// either pixel is visible, alpha within alphaTolerance. Otherwise the first difference.
std::string CompareRgba(const RgbaImage& ours, const RgbaImage& reference, int colourTolerance, int alphaTolerance);
