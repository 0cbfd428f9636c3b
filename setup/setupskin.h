// setupskin.h - the installer's look: the skin bitmaps of the current language and the parts,
// page backgrounds and scroll-bar thumb cut from them. Pages, the backdrop and the message box
// point to these images; the skin owns them.
#pragma once
#include <afxwin.h>

#include "cctab.h"

class CCImage;
class CCImagePart;

class CSetupSkin {
public:
    enum { kParts = 160, kArrays = 20 };
    // Parts that are the skin's whole bitmaps.
    enum { kMainBitmap = 0, kMessageBoxBitmap = 78, kSideStrips = 108, kTopStrips = 109 };

    CSetupSkin();
    ~CSetupSkin();

    // Builds the skin for a language character ("0"-"2") and the language object's number;
    // with bReload the images of the last load are deleted first. The message box's bitmap and
    // faces and the lists' thumbs, which no first page shows, come with LoadRest.
    void Load(BOOL bReload, char chLang, int nLang);
    // The rest of the skin of the last Load's language; nothing when it is there already.
    void LoadRest();
    void Free();

    CCImage*      apParts[kParts];
    CCImageList*  apArrays[kArrays];   // page backgrounds: the body, then the bottom strip
    CCImagePart*  pThumb;   // the scroll-bar thumb, the whole of its crop

private:
    enum { kThumbCrop, kGroupThumbCrop, kFolderThumbCrop, kCrops };
    CCImage*     Bitmap(int nFile);
    void         Cut(int nPart, int nSource, int l, int t, int r, int b, short x = 0, short y = 0);
    CCImagePart* Crop(int nCrop, int l, int t, int r, int b);

    // Pixels copied out of the main skin, which the thumbs show.
    CCImage* m_apCrops[kCrops];
    char     m_chLang;   // the language character of the last Load
    void     MakeArray(int nArray, int nBody);
};
