// Helpers of the image-processing tests: comparing pixels and selecting single pixels.
#pragma once
#include "imagefixtures.h"

// Same size, depth and pixel colours (row padding is not initialised and plays no part).
inline bool SamePixels(const CRaster& a, const CRaster& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return false;
    for (long y = 0; y < (long)a.GetHeight(); y++)
        for (long x = 0; x < (long)a.GetWidth(); x++) {
            RGBQUAD p = a.GetPixelColor(x, y, true), q = b.GetPixelColor(x, y, true);
            if (memcmp(&p, &q, sizeof(p)) != 0)
                return false;
        }
    return true;
}

// Selects one pixel and sets the selection box around it.
inline void SelectOne(CRaster& image, long x, long y)
{
    RECT r = {(LONG)x, (LONG)(y + 1), (LONG)(x + 1), (LONG)y};
    image.SelectRect(r);
}
