// ccgif.cpp - CCGif.
#include "ccgif.h"

// Builds a CCImage from a GIF file's name or from a copied raster.
CCGif::CCGif(const char* fileName, short x, short y, BOOL loadNow) : CCImage(fileName, ImageTypeGif, loadNow)
{
    SetOffset(x, y);
}

CCGif::CCGif(const CRaster& source) : CCImage(source)
{
}
