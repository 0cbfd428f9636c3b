// ccimgarr.h - a short list of images drawn one over another at one point; the first added is
// the bottom layer. The images are not owned.
#pragma once
#include <afxtempl.h>

class CCImage;

class CCImageArray
{
public:
    CCImageArray();

    int Add(CCImage* pImage);

    // Every image at its own size at (x, y). A template so that this layer needs only the
    // image's declaration where the drawing is asked for.
    template <class IMAGE = CCImage>
    void Draw(HDC hDC, short x, short y)
    {
        for (int i = 0; i < nCount; i++)
            static_cast<IMAGE*>(aImages[i])->Draw(hDC, x, y, 0, 0, 0, 0, SRCCOPY, 0);
    }

private:
    CArray<CCImage*, CCImage*> aImages;
    short                      nCount;
};
