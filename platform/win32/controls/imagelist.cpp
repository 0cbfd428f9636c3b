// Image lists: equal-sized images, each a colour bitmap and (with ILC_MASK) a monochrome mask
// whose set bits are transparent. The colour bits under the mask are kept black, so drawing is
// the mask ANDed in and the image ORed over it.
#include "ctl_common.h"

#include <commctrl.h>

#include <memory>
#include <set>
#include <vector>

// Stores equal-sized pictures and draws them, opaque or with a transparent part, onto a device
// context. A handle is the address of this record, and Check accepts it from ImageList_Create
// until ImageList_Destroy takes it out of the set in Lists(). AddStrip and ImageList_ReplaceIcon
// copy pixels into bitmaps that the list owns, so the caller's bitmap or icon is not kept.
// ImageList_Draw combines the two bitmaps of an image again, with crBk deciding what lies behind
// the transparent part. Dropped or replaced images go through Free, which is where bitmaps are
// deleted.
struct _IMAGELIST {
    int cx = 0, cy = 0;
    UINT flags = 0;
    // CLR_NONE draws masked images transparently; another colour is painted behind them unless
    // ILD_TRANSPARENT is passed.
    COLORREF crBk = CLR_NONE;
    // Has no destructor, and a copy shares the same bitmaps. The copy in the vector is the owner
    // and must go through Free before it is erased or overwritten, or the bitmaps leak.
    struct Image {
        HBITMAP hbmColor = nullptr;
        HBITMAP hbmMask = nullptr;
    };
    std::vector<Image> images;
};

namespace {

// A function-local static is built on first use, so a list created during static initialisation
// still finds the set ready.
std::set<HIMAGELIST>& Lists()
{
    static std::set<HIMAGELIST> s;
    return s;
}

// Looks the address up without reading through it, so a destroyed handle fails here and is not
// dereferenced. Callers must test the result before they touch the list.
HIMAGELIST Check(HIMAGELIST himl)
{
    if (!himl || !Lists().count(himl)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return himl;
}

bool HasMask(const _IMAGELIST* p) { return (p->flags & ILC_MASK) != 0; }

// The handles are null afterwards, so a second call on the same image deletes nothing.
void Free(_IMAGELIST::Image& im)
{
    if (im.hbmColor)
        DeleteObject(im.hbmColor);
    if (im.hbmMask)
        DeleteObject(im.hbmMask);
    im = _IMAGELIST::Image();
}

// Two memory DCs for copying between bitmaps.
struct Dcs {
    HDC hdcScreen, a, b;
    Dcs()
    {
        // Kept for making bitmaps too: a new memory DC holds a monochrome bitmap, so
        // CreateCompatibleBitmap on it would give monochrome images.
        hdcScreen = GetDC(nullptr);
        a = CreateCompatibleDC(hdcScreen);
        b = CreateCompatibleDC(hdcScreen);
    }
    ~Dcs()
    {
        DeleteDC(a);
        DeleteDC(b);
        ReleaseDC(nullptr, hdcScreen);
    }
};

// Blackens the colour bits where the mask is set (transparent).
void ClearUnderMask(Dcs& d, _IMAGELIST* p, _IMAGELIST::Image& im)
{
    HGDIOBJ h1 = SelectObject(d.a, im.hbmColor);
    HGDIOBJ h2 = SelectObject(d.b, im.hbmMask);
    // BitBlt turns 0 bits of the monochrome mask into the text colour and 1 bits into the
    // background colour. White and black make the AND keep opaque pixels and turn transparent ones
    // to 0.
    COLORREF crText = SetTextColor(d.a, RGB(255, 255, 255));
    COLORREF crBk = SetBkColor(d.a, RGB(0, 0, 0));
    BitBlt(d.a, 0, 0, p->cx, p->cy, d.b, 0, 0, SRCAND);
    SetTextColor(d.a, crText);
    SetBkColor(d.a, crBk);
    SelectObject(d.a, h1);
    SelectObject(d.b, h2);
}

// Adds the images of a strip (its width in images of cx); the mask from hbmMask or, when
// crMask is not CLR_NONE, from the colour.
int AddStrip(_IMAGELIST* p, HBITMAP hbmImage, HBITMAP hbmMask, COLORREF crMask)
{
    BITMAP bm;
    if (!hbmImage || !GetObjectA(hbmImage, sizeof(bm), &bm) || p->cx <= 0)
        return -1;
    // A strip 50 wide with cx 16 gives 50 / 16 = 3 images, and the last 2 columns are ignored. One
    // narrower than cx gives 0 and fails.
    int n = bm.bmWidth / p->cx;
    if (n <= 0)
        return -1;
    Dcs d;
    // With 4 images held and 3 added, the result is 4 and the new images are 4 to 6.
    int nFirst = (int)p->images.size();
    for (int k = 0; k < n; k++) {
        _IMAGELIST::Image im;
        im.hbmColor = CreateCompatibleBitmap(d.hdcScreen, p->cx, p->cy);
        HGDIOBJ h1 = SelectObject(d.a, im.hbmColor);
        HGDIOBJ h2 = SelectObject(d.b, hbmImage);
        BitBlt(d.a, 0, 0, p->cx, p->cy, d.b, k * p->cx, 0, SRCCOPY);
        // A bitmap can be selected into one DC at a time, and ClearUnderMask selects this one
        // again.
        SelectObject(d.a, h1);
        if (HasMask(p)) {
            im.hbmMask = CreateBitmap(p->cx, p->cy, 1, 1, nullptr);
            SelectObject(d.a, im.hbmMask);
            if (hbmMask) {
                SelectObject(d.b, hbmMask);
                BitBlt(d.a, 0, 0, p->cx, p->cy, d.b, k * p->cx, 0, SRCCOPY);
            } else if (crMask != CLR_NONE) {
                // Colour to monochrome: pixels of the background colour become set bits.
                COLORREF crOld = SetBkColor(d.b, crMask);
                BitBlt(d.a, 0, 0, p->cx, p->cy, d.b, k * p->cx, 0, SRCCOPY);
                SetBkColor(d.b, crOld);
            } else {
                // Bits of a bitmap made without data are undefined, so they are written here: 0
                // means opaque everywhere.
                PatBlt(d.a, 0, 0, p->cx, p->cy, BLACKNESS);
            }
            SelectObject(d.a, h1);
            ClearUnderMask(d, p, im);
        }
        SelectObject(d.b, h2);
        p->images.push_back(im);
    }
    return nFirst;
}

} // namespace

// cInitial just reserves room, so the list starts with 0 images. The unnamed growth argument is
// ignored because the vector grows by itself.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    _IMAGELIST* p = new _IMAGELIST;
    p->cx = cx;
    p->cy = cy;
    p->flags = flags;
    p->images.reserve(cInitial > 0 ? (size_t)cInitial : 0);
    Lists().insert(p);
    return p;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl)
{
    if (!Check(himl))
        return FALSE;
    for (auto& im : himl->images)
        Free(im);
    // From here on the handle fails Check, so destroying it again returns FALSE.
    Lists().erase(himl);
    delete himl;
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl)
{
    return Check(himl) ? (int)himl->images.size() : 0;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount)
{
    if (!Check(himl))
        return FALSE;
    while (himl->images.size() > uNewCount) {
        Free(himl->images.back());
        himl->images.pop_back();
    }
    if (himl->images.size() < uNewCount) {
        Dcs d;
        while (himl->images.size() < uNewCount) {
            _IMAGELIST::Image im;
            im.hbmColor = CreateCompatibleBitmap(d.hdcScreen, himl->cx, himl->cy);
            if (HasMask(himl))
                im.hbmMask = CreateBitmap(himl->cx, himl->cy, 1, 1, nullptr);
            himl->images.push_back(im);
        }
    }
    return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    return Check(himl) ? AddStrip(himl, hbmImage, hbmMask, CLR_NONE) : -1;
}

// In a list with masks, pixels of crMask become transparent, and black in the colour bitmap.
int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    return Check(himl) ? AddStrip(himl, hbmImage, nullptr, crMask) : -1;
}

// Builds the new image completely before the list changes, then appends it for -1 or puts it in
// place of image i. The icon is stretched to cx by cy.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    if (!Check(himl) || !hicon || i < -1 || i >= (int)himl->images.size())
        return -1;
    Dcs d;
    _IMAGELIST::Image im;
    im.hbmColor = CreateCompatibleBitmap(d.hdcScreen, himl->cx, himl->cy);
    HGDIOBJ h1 = SelectObject(d.a, im.hbmColor);
    PatBlt(d.a, 0, 0, himl->cx, himl->cy, BLACKNESS);
    DrawIconEx(d.a, 0, 0, hicon, himl->cx, himl->cy, 0, nullptr, DI_IMAGE);
    if (HasMask(himl)) {
        im.hbmMask = CreateBitmap(himl->cx, himl->cy, 1, 1, nullptr);
        SelectObject(d.a, im.hbmMask);
        DrawIconEx(d.a, 0, 0, hicon, himl->cx, himl->cy, 0, nullptr, DI_MASK);
    }
    SelectObject(d.a, h1);
    if (i == -1) {
        himl->images.push_back(im);
        return (int)himl->images.size() - 1;
    }
    Free(himl->images[i]);
    himl->images[i] = im;
    return i;
}

// Later images move down: after image 2 is removed, the old image 3 answers to index 2. With -1
// the list is emptied, but its handle stays valid.
BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i)
{
    if (!Check(himl) || i < -1 || i >= (int)himl->images.size())
        return FALSE;
    if (i == -1) {
        for (auto& im : himl->images)
            Free(im);
        himl->images.clear();
        return TRUE;
    }
    Free(himl->images[i]);
    himl->images.erase(himl->images.begin() + i);
    return TRUE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    if (!Check(himl) || i < 0 || i >= (int)himl->images.size() || !hdcDst)
        return FALSE;
    _IMAGELIST::Image& im = himl->images[i];
    HDC hdc = CreateCompatibleDC(hdcDst);
    // Mask bits of 0 become black and those of 1 white, so the AND clears the opaque pixels and
    // keeps the destination under the transparent ones. The OR then fills the cleared pixels with
    // the image.
    COLORREF crText = SetTextColor(hdcDst, RGB(0, 0, 0));
    COLORREF crBk = SetBkColor(hdcDst, RGB(255, 255, 255));
    HGDIOBJ hOld;
    if (fStyle & ILD_MASK) {
        hOld = SelectObject(hdc, im.hbmMask ? (HGDIOBJ)im.hbmMask : (HGDIOBJ)im.hbmColor);
        BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCCOPY);
    } else if (im.hbmMask && (himl->crBk == CLR_NONE || (fStyle & ILD_TRANSPARENT))) {
        hOld = SelectObject(hdc, im.hbmMask);
        BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCAND);
        SelectObject(hdc, im.hbmColor);
        BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCPAINT);
    } else {
        if (im.hbmMask) {
            // The background colour shows through the transparent part.
            RECT rc = {x, y, x + himl->cx, y + himl->cy};
            ctl::FillSolid(hdcDst, rc, himl->crBk);
            hOld = SelectObject(hdc, im.hbmMask);
            BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCAND);
            SelectObject(hdc, im.hbmColor);
            BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCPAINT);
        } else {
            hOld = SelectObject(hdc, im.hbmColor);
            BitBlt(hdcDst, x, y, himl->cx, himl->cy, hdc, 0, 0, SRCCOPY);
        }
    }
    // hOld comes from the first SelectObject of the branch taken, so it is the DC's own bitmap and
    // not the mask.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    SetTextColor(hdcDst, crText);
    SetBkColor(hdcDst, crBk);
    return TRUE;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    if (!Check(himl) || !cx || !cy)
        return FALSE;
    *cx = himl->cx;
    *cy = himl->cy;
    return TRUE;
}

BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    if (!Check(himl) || cx <= 0 || cy <= 0)
        return FALSE;
    ImageList_Remove(himl, -1);   // a new size drops every image, as the common controls do
    // The list is empty by now, so no bitmap of the old size is left to be drawn with the new one.
    himl->cx = cx;
    himl->cy = cy;
    return TRUE;
}

// The bitmaps handed out still belong to the list, so the caller must not delete them. rcImage
// starts at 0, 0 because an image has its own bitmap and is not a part of a strip.
BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    if (!Check(himl) || !pImageInfo || i < 0 || i >= (int)himl->images.size())
        return FALSE;
    pImageInfo->hbmImage = himl->images[i].hbmColor;
    pImageInfo->hbmMask = himl->images[i].hbmMask;
    pImageInfo->rcImage = RECT{0, 0, himl->cx, himl->cy};
    return TRUE;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    if (!Check(himl))
        return CLR_NONE;
    COLORREF crOld = himl->crBk;
    himl->crBk = clrBk;
    return crOld;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl)
{
    return Check(himl) ? himl->crBk : CLR_NONE;
}
