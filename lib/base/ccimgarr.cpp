// ccimgarr.cpp - the list of images drawn one over another.
#include "ccimgarr.h"

static const int INITIAL_SLOTS = 3;

CCImageArray::CCImageArray()
    : nCount(0)
{
    aImages.SetSize(INITIAL_SLOTS);
    for (int i = 0; i < INITIAL_SLOTS; i++)
        aImages.SetAt(i, NULL);
}

int CCImageArray::Add(CCImage* pImage)
{
    aImages.SetAtGrow(nCount, pImage);
    nCount++;
    return 1;
}
