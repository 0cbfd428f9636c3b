// ccvinfo.cpp - the view's resource tables.
#include <crtdbg.h>
#include "ccvinfo.h"
#include "ccfntman.h"

namespace {

// _RPTF1 reports only in debug builds and compiles to nothing in release ones, so callers must
// rely on the returned value. A message without %d leaves n unused.
void Report(LPCSTR lpszFormat, int n = 0)
{
    _RPTF1(_CRT_ERROR, lpszFormat, n);
}

// Palette roles of the twelve colours in the order the operations take them.
const int kRoleOfParam[CCVInfo::kColors] = {6, 4, 5, 3, 1, 2, 11, 9, 10, 8, 7, 0};

} // namespace

// Each n...Last holds the index of its table's last entry in use: -1 means empty, and the count is
// one more. The Add methods step it before storing and the getters refuse anything above it, so
// aPalette needs no clearing here.
CCVInfo::CCVInfo()
    : nBitmapLast(-1), nEngFontColorLast(-1), nEngFontGroupLast(-1), nFarFontColorLast(-1),
      nFarFontGroupLast(-1), nIconLast(-1), nPaletteLast(-1), pFontManager(NULL)
{
    memset(apBitmap, 0, sizeof(apBitmap));
    memset(aEngFontColor, 0, sizeof(aEngFontColor));
    memset(aFarFontColor, 0, sizeof(aFarFontColor));
    memset(aFarFontGroup, 0, sizeof(aFarFontGroup));
    memset(aEngFontGroup, 0, sizeof(aEngFontGroup));
    memset(aIcon, 0, sizeof(aIcon));
}

// A shallow copy: both objects then point to the same images and font manager, which must outlive
// both. A member added to the class must be added here by hand.
CCVInfo& CCVInfo::operator=(const CCVInfo& other)
{
    // memcpy must not be given overlapping blocks, which self-assignment would do.
    if (this == &other)
        return *this;
    nBitmapLast = other.nBitmapLast;
    nEngFontColorLast = other.nEngFontColorLast;
    nEngFontGroupLast = other.nEngFontGroupLast;
    nFarFontColorLast = other.nFarFontColorLast;
    nFarFontGroupLast = other.nFarFontGroupLast;
    nIconLast = other.nIconLast;
    nPaletteLast = other.nPaletteLast;
    pFontManager = other.pFontManager;
    memcpy(apBitmap, other.apBitmap, sizeof(apBitmap));
    memcpy(aEngFontColor, other.aEngFontColor, sizeof(aEngFontColor));
    memcpy(aFarFontColor, other.aFarFontColor, sizeof(aFarFontColor));
    memcpy(aFarFontGroup, other.aFarFontGroup, sizeof(aFarFontGroup));
    memcpy(aEngFontGroup, other.aEngFontGroup, sizeof(aEngFontGroup));
    memcpy(aIcon, other.aIcon, sizeof(aIcon));
    // The colours go through CCColor's own assignment, not memcpy as the plain tables above do.
    for (int i = 0; i < kPalettes; i++)
        for (int j = 0; j < kColors; j++)
            aPalette[i][j] = other.aPalette[i][j];
    return *this;
}

// Scatters the colours from parameter order to role order: parameter 0 (clrText) lands in slot 6,
// parameter 7 (clrSelBack) in slot 9, parameter 11 (clrActiveLink) in slot 0. kRoleOfParam must
// hold each of 0 to 11 once, or a slot would keep its old colour. The two arrays must not overlap.
void CCVInfo::StorePalette(CCColor* aclr, const CCColor* aclrByParam)
{
    for (int i = 0; i < kColors; i++)
        aclr[kRoleOfParam[i]] = aclrByParam[i];
}

int CCVInfo::AddBitmap(CCImage* p)
{
    // With 64 places the last index is 63: at 62 one more bitmap fits, at 63 none does.
    if (nBitmapLast >= kBitmaps - 1) {
        Report("Add to table Error : Bitmap table is full");
        return -1;
    }
    apBitmap[++nBitmapLast] = p;
    return nBitmapLast;
}

// The font group and the palette must be added before the pair that names them. An nLang of 2
// selects the English tables, any other value the right-to-left ones.
int CCVInfo::AddFontColor(int nGroup, int nPalette, int nLang)
{
    // A reference, so that the increment below changes the member itself; the group limit is only
    // compared, so a copy will do.
    int& nLast = nLang == 2 ? nEngFontColorLast : nFarFontColorLast;
    int nGroupLast = nLang == 2 ? nEngFontGroupLast : nFarFontGroupLast;
    // One report serves two causes: a full table and a group not yet added for this language.
    if (nLast >= kFontColors - 1 || nGroup > nGroupLast) {
        Report("Add to table Error : Font_Color table is full");
        return -1;
    }
    if (nPalette > nPaletteLast) {
        Report("Add to table Error : Palette index of Font_Color is out of range");
        return -1;
    }
    CCVFontColor* a = nLang == 2 ? aEngFontColor : aFarFontColor;
    ++nLast;
    a[nLast].nFontGroup = nGroup;
    a[nLast].nPalette = nPalette;
    return nLast;
}

int CCVInfo::AddFontGroup(int nTFont, int nHFont, int nLang)
{
    int& nLast = nLang == 2 ? nEngFontGroupLast : nFarFontGroupLast;
    // IsValidFont is asked with 0 for every language but 2, since those share one table.
    int nFontLang = nLang == 2 ? 2 : 0;
    if (nLast >= kFontGroups - 1 || !CCFontManager::IsValidFont(nTFont, nFontLang)
        || !CCFontManager::IsValidFont(nHFont, nFontLang)) {
        Report("Add to table Error : Font_Group table is full or one of fonts is not correct");
        return -1;
    }
    CCVFontGroup* a = nLang == 2 ? aEngFontGroup : aFarFontGroup;
    ++nLast;
    a[nLast].nTFont = nTFont;
    a[nLast].nHFont = nHFont;
    return nLast;
}

int CCVInfo::AddIcon(CCImage* pImage, CCImage* pImageAlt)
{
    if (nIconLast >= kIcons - 1) {
        Report("Add to table Error : Icon table is full");
        return -1;
    }
    ++nIconLast;
    aIcon[nIconLast].pImage = pImage;
    aIcon[nIconLast].pImageAlt = pImageAlt;
    return nIconLast;
}

// The index returned is what palette codes and AddFontColor refer to.
int CCVInfo::AddPalette(CCColor clrText, CCColor clrBack, CCColor clrSelText,
                        CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                        CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                        CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink)
{
    if (nPaletteLast >= kPalettes - 1) {
        Report("Add to table Error : Palette table is full");
        return -1;
    }
    // This order must match the parameter order that kRoleOfParam is indexed by.
    const CCColor aclr[kColors] = {clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                                   clrCurSelText, clrErabText, clrSelBack, clrErabSelText,
                                   clrLink, clrFigure, clrActiveLink};
    StorePalette(aPalette[++nPaletteLast], aclr);
    return nPaletteLast;
}

// Recolours an entry in place: its index stays, so font-colour pairs that name it get the new
// colours at their next lookup. A bad index gives FALSE without a report, unlike in GetPalette.
BOOL CCVInfo::SetPaletteColors(int n, CCColor clrText, CCColor clrBack, CCColor clrSelText,
                               CCColor clrCurText, CCColor clrCurBack, CCColor clrCurSelText,
                               CCColor clrErabText, CCColor clrSelBack, CCColor clrErabSelText,
                               CCColor clrLink, CCColor clrFigure, CCColor clrActiveLink)
{
    if (n < 0 || n > nPaletteLast)
        return FALSE;
    const CCColor aclr[kColors] = {clrText, clrBack, clrSelText, clrCurText, clrCurBack,
                                   clrCurSelText, clrErabText, clrSelBack, clrErabSelText,
                                   clrLink, clrFigure, clrActiveLink};
    StorePalette(aPalette[n], aclr);
    return TRUE;
}

CCImage* CCVInfo::GetBitmap(int n)
{
    // The limit is the last entry in use, not the table size: ClearBitmaps leaves old pointers in
    // the array, and this test keeps them from being returned.
    if (n < 0 || n > nBitmapLast) {
        Report("Format Error : Bitmap index not found\nIndex number : %d", n);
        return NULL;
    }
    return apBitmap[n];
}

CCImage* CCVInfo::GetIcon(int n, BOOL bAlt)
{
    if (n < 0 || n > nIconLast) {
        Report("Format Error : Icon index not found\nIndex number : %d", n);
        return NULL;
    }
    return bAlt ? aIcon[n].pImageAlt : aIcon[n].pImage;
}

// p must have room for kColors colours, filled in role order; on FALSE it is left untouched.
BOOL CCVInfo::GetPalette(int n, CCColor* p)
{
    if (n < 0 || n > nPaletteLast) {
        Report("Format Error : Palette index not found\nIndex number : %d", n);
        return FALSE;
    }
    for (int i = 0; i < kColors; i++)
        p[i] = aPalette[n][i];
    return TRUE;
}

BOOL CCVInfo::GetFontGroup(int n, CCFontInfo* pT, CCFontInfo* pH, int nLang)
{
    int nLast = nLang == 2 ? nEngFontGroupLast : nFarFontGroupLast;
    if (n < 0 || n > nLast) {
        Report("Format Error : Font_Group index not found\nIndex number : %d", n);
        return FALSE;
    }
    const CCVFontGroup& g = nLang == 2 ? aEngFontGroup[n] : aFarFontGroup[n];
    pT->nFont = g.nTFont;
    pH->nFont = g.nHFont;
    // Without a font manager only the font numbers are filled in, and the metrics keep what the
    // caller had there.
    if (pFontManager) {
        pFontManager->GetFontMetrics(g.nTFont, pT, nLang);
        pFontManager->GetFontMetrics(g.nHFont, pH, nLang);
    }
    return TRUE;
}

// Resolves the pair in two steps: its group in the same language's table, its palette in the one
// table both languages share.
BOOL CCVInfo::GetFontColor(int n, CCFontInfo* pT, CCFontInfo* pH, CCColor* pPalette, int nLang)
{
    int nLast = nLang == 2 ? nEngFontColorLast : nFarFontColorLast;
    if (n < 0 || n > nLast) {
        Report("Format Error : Font_Color index not found\nIndex number : %d", n);
        return FALSE;
    }
    const CCVFontColor& fc = nLang == 2 ? aEngFontColor[n] : aFarFontColor[n];
    GetFontGroup(fc.nFontGroup, pT, pH, nLang);
    GetPalette(fc.nPalette, pPalette);
    return TRUE;
}

void CCVInfo::ClearFontColors(int nLang)
{
    if (nLang == 2)
        nEngFontColorLast = -1;
    else
        nFarFontColorLast = -1;
}

// Sets 0, not -1, so the default group at entry 0 survives and the next group added gets index 1.
// This counts on SetFontManager having filled entry 0.
void CCVInfo::ClearFontGroups(int nLang)
{
    if (nLang == 2)
        nEngFontGroupLast = 0;
    else
        nFarFontGroupLast = 0;
}

// The defaults are appended, so they become entry 0 only if the tables are still empty. The
// manager is not owned and must outlive its use here.
void CCVInfo::SetFontManager(CCFontManager* pManager)
{
    pFontManager = pManager;
    // Through StorePalette the green link colour lands in slot 8, the grey figure colour in slot 7
    // and the dark green active link in slot 0.
    AddPalette(clrBlack, clrWhite, CCColor(255, 0, 0), clrBlack, clrWhite, CCColor(255, 0, 0),
               clrWhite, clrBlack, clrWhite, CCColor(0, 255, 0), CCColor(128, 128, 128),
               CCColor(0, 128, 0));
    AddFontGroup(3, 3, 0);
    AddFontGroup(3, 3, 2);
}
