// ccbmp.cpp - CCBmp.
#include "ccbmp.h"

// Passes a BMP file's name to CCImage and then sets the offset.
CCBmp::CCBmp(const char* fileName, short x, short y, BOOL loadNow) : CCImage(fileName, ImageTypeBmp, loadNow)
{
    SetOffset(x, y);
}
