// ccvinfo.h - the tables that format codes index by number: bitmaps (B), icons (W), palettes
// (P), font-colour pairs (i) and font groups (Q), the last two once for English and once for
// the right-to-left languages. The tables point to images; they own nothing.
#pragma once
#include <afxwin.h>
#include "cccolor.h"

class CCImage;
class CCFontManager;
struct CCFontInfo;

struct CCVFontColor {
    int nFontGroup;
    int nPalette;
};

struct CCVFontGroup {
    int nTFont;   // text
    int nHFont;   // hyperlink
};

struct CCVIcon {
    CCImage* pImage;      // normal
    CCImage* pImageAlt;   // pressed
};

class CCVInfo {
public:
    enum { kBitmaps = 64, kIcons = 32, kPalettes = 32, kFontColors = 32, kFontGroups = 32,
           kColors = 12 };

    CCVInfo();
    virtual ~CCVInfo() {}
    CCVInfo& operator=(const CCVInfo& other);

    // Each returns the new entry's index, or -1 after a report.
    int AddBitmap(CCImage* p);
    int AddFontColor(int nGroup, int nPalette, int nLang);
    int AddFontGroup(int nTFont, int nHFont, int nLang);
    int AddIcon(CCImage* pImage, CCImage* pImageAlt);
    // The colours come in this order, each stored at its palette role.
    int AddPalette(CCColor clrText, CCColor clrBack, CCColor clrSelText, CCColor clrCurText,
                   CCColor clrCurBack, CCColor clrCurSelText, CCColor clrErabText,
                   CCColor clrSelBack, CCColor clrErabSelText, CCColor clrLink,
                   CCColor clrFigure, CCColor clrActiveLink);
    BOOL SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                          CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                          CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                          CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink);

    CCImage* GetBitmap(int n);
    CCImage* GetIcon(int n, BOOL bAlt);
    BOOL     GetPalette(int n, CCColor* p);
    BOOL     GetFontGroup(int n, CCFontInfo* pT, CCFontInfo* pH, int nLang);
    BOOL     GetFontColor(int n, CCFontInfo* pT, CCFontInfo* pH, CCColor* pPalette, int nLang);

    void ClearBitmaps() { nBitmapLast = -1; }
    void ClearIcons() { nIconLast = -1; }
    void ClearFontColors(int nLang);
    // Entry 0 of font groups and palettes stays.
    void ClearFontGroups(int nLang);
    void ClearPalettes() { nPaletteLast = 0; }

    // Adds the default palette and the default font group of both language families.
    void SetFontManager(CCFontManager* pManager);
    CCFontManager* GetFontManager() const { return pFontManager; }

    int GetPaletteCount() const { return nPaletteLast + 1; }

protected:
    static void StorePalette(CCColor* aclr, const CCColor* aclrByParam);

    int            nBitmapLast;
    int            nEngFontColorLast;
    int            nEngFontGroupLast;
    int            nFarFontColorLast;
    int            nFarFontGroupLast;
    int            nIconLast;
    int            nPaletteLast;
    CCFontManager* pFontManager;
    CCImage*       apBitmap[kBitmaps];
    CCVFontColor   aEngFontColor[kFontColors];
    CCVFontColor   aFarFontColor[kFontColors];
    CCVFontGroup   aFarFontGroup[kFontGroups];
    CCVFontGroup   aEngFontGroup[kFontGroups];
    CCVIcon        aIcon[kIcons];
    CCColor        aPalette[kPalettes][kColors];
};
