// ccvstate.cpp - the view's format state.
#include <crtdbg.h>
#include "ccvstate.h"
#include "ccvinfo.h"
#include "ccfntman.h"
#include <climits>

namespace {

// Keeps a view's format settings: margins, spacing, alignment, language, fonts, palette and pens.
// Font groups and palettes are looked up by number in the CCVInfo tables. The Set and Select
// methods change the lasting settings, while SetColor and the Switch methods make passing changes,
// first filling a CCCurState that RestoreFonts and RestorePalette can write back. SaveFontState
// and RestoreFontState do the same for the current font, language and a whole stack of such
// records.
void Report(LPCSTR lpszText)
{
    _RPTF1(_CRT_ERROR, "%s", lpszText);
}

} // namespace

CCVState::CCVState(CCVInfo* pInfoTables) : pInfo(pInfoTables)
{
    SetDefaults();
}

// Builds a state from the other's lasting settings, not a full copy: fonts and colours are looked
// up afresh in this object's tables, so passing changes are left behind. Top and bottom margins,
// paragraph space, poem width and the underline pen keep their defaults.
CCVState::CCVState(CCVInfo* pInfoTables, const CCVState& other) : pInfo(pInfoTables)
{
    SetDefaults();
    bFigureOrigin = other.bFigureOrigin;
    bHilitCurParag = other.bHilitCurParag;
    bUnderline = other.bUnderline;
    bWordSelect = other.bWordSelect;
    bFontType = other.bFontType;
    bStaticLineSpace = other.bStaticLineSpace;
    nPoemColumns = other.nPoemColumns;
    nDynamicLineSpace = other.nDynamicLineSpace;
    nIndent = other.nIndent;
    nLeftMargin = other.nLeftMargin;
    nRightMargin = other.nRightMargin;
    nStaticLineSpace = other.nStaticLineSpace;
    nTabLength = other.nTabLength;
    nAlignment = other.nAlignment;
    nLanguage = other.nLanguage;
    // Takes the base language, not the other's current one, which may have been switched midway.
    nCurLanguage = other.nLanguage;
    szView = other.szView;
    pFontManager = other.pFontManager;
    // Needs pInfo and the defaults in place; if a lookup fails, the default group number 0 stays.
    SetFontGroup(other.nFarFontGroup, 0);
    SetFontGroup(other.nEngFontGroup, 2);
    SelectPalette(other.nPalette);
    SetFigurePen(other.penFigure.nWidth, other.penFigure.nStyle);
}

void CCVState::SetDefaults()
{
    bFigureOrigin = 0;
    bHilitCurParag = 1;
    bUnderline = 0;
    bWordSelect = 0;
    bFontType = 0;
    bStaticLineSpace = 0;
    nPoemColumns = 2;
    nBottomMargin = 20;
    nDynamicLineSpace = 0;
    nEngFontGroup = 0;
    nFarFontGroup = 0;
    nIndent = 0;
    nLeftMargin = 20;
    nPoemWidth = -1;
    nPalette = 0;
    nParagraphSpace = 0;
    nRightMargin = 20;
    nStaticLineSpace = 30;
    nTabLength = 8;
    nTopMargin = 20;
    nAlignment = 0;
    fiEngHFont = fiEngTFont = fiFarHFont = fiFarTFont = CCFontInfo();
    nCurLanguage = 0;
    nLanguage = 0;
    for (CCColor& clr : aclrPalette)
        clr = clrBlack;
    penUnderline = CCVPen();
    penUnderline.clr = CCColor(0, 128, 64);
    penFigure = CCVPen();
    szView = CSize(0, 0);
    pFontManager = NULL;
}

// Unlike the copying constructor, takes fonts, colours and current language just as they stand,
// passing changes included. The view size, font manager and saved font state of this object are
// left alone.
void CCVState::Copy(const CCVState& other)
{
    bFigureOrigin = other.bFigureOrigin;
    bHilitCurParag = other.bHilitCurParag;
    bUnderline = other.bUnderline;
    bWordSelect = other.bWordSelect;
    bFontType = other.bFontType;
    bStaticLineSpace = other.bStaticLineSpace;
    nPoemColumns = other.nPoemColumns;
    nBottomMargin = other.nBottomMargin;
    nDynamicLineSpace = other.nDynamicLineSpace;
    nEngFontGroup = other.nEngFontGroup;
    nFarFontGroup = other.nFarFontGroup;
    nIndent = other.nIndent;
    nLeftMargin = other.nLeftMargin;
    nPoemWidth = other.nPoemWidth;
    nPalette = other.nPalette;
    nParagraphSpace = other.nParagraphSpace;
    nRightMargin = other.nRightMargin;
    nStaticLineSpace = other.nStaticLineSpace;
    nTabLength = other.nTabLength;
    nTopMargin = other.nTopMargin;
    nAlignment = other.nAlignment;
    fiEngHFont = other.fiEngHFont;
    fiEngTFont = other.fiEngTFont;
    fiFarHFont = other.fiFarHFont;
    fiFarTFont = other.fiFarTFont;
    // Copies the pointer, so later lookups here use the other state's tables.
    pInfo = other.pInfo;
    nCurLanguage = other.nCurLanguage;
    nLanguage = other.nLanguage;
    for (int i = 0; i < 12; i++)
        aclrPalette[i] = other.aclrPalette[i];
    penUnderline = other.penUnderline;
    penFigure = other.penFigure;
}

// Puts both font groups back to 0 but reloads the palette already chosen, so a caller wanting
// other groups must set them after this.
void CCVState::SetFontManager(CCFontManager* pManager)
{
    pFontManager = pManager;
    SetFontGroup(0, 0);
    SetFontGroup(0, 2);
    SelectPalette(nPalette);
}

// A value outside 0..3 becomes 0 and still returns TRUE, unlike the range-checked setters below,
// which keep the old value and return FALSE.
BOOL CCVState::SetAlignment(int n)
{
    nAlignment = n >= 0 && n <= 3 ? n : 0;
    return TRUE;
}

BOOL CCVState::SetLanguage(int n)
{
    if (n < 0 || n > 2)
        n = 0;
    nLanguage = nCurLanguage = n;
    // Language 2 overrides the alignment, so an alignment of the caller's own has to be set after
    // the language.
    if (n == 2)
        nAlignment = 1;
    return TRUE;
}

// Leaves nLanguage, the base language, as it was.
BOOL CCVState::SetCurLanguage(int n)
{
    nCurLanguage = n >= 0 && n <= 2 ? n : 0;
    return TRUE;
}

namespace {

// Stores n when it lies in nLow..nHigh, else reports and keeps the old value.
BOOL SetInRange(int& nField, int n, int nLow, int nHigh, LPCSTR lpszReport)
{
    // Both limits are allowed: for the dynamic line space 50 is stored, while 51 is reported and
    // the old value stays.
    if (n < nLow || n > nHigh) {
        Report(lpszReport);
        return FALSE;
    }
    nField = n;
    return TRUE;
}

} // namespace

BOOL CCVState::SetDynamicLineSpace(int n)
{
    return SetInRange(nDynamicLineSpace, n, 0, 50,
                      "Format Error( 2nd Type) : Dynamic space between lines is out of range");
}

BOOL CCVState::SetParagraphSpace(int n)
{
    return SetInRange(nParagraphSpace, n, 0, 100,
                      "Format Error( 2nd Type) : Space between paragraphs is out of range");
}

BOOL CCVState::SetStaticLineSpace(int n)
{
    return SetInRange(nStaticLineSpace, n, 10, 100,
                      "Format Error( 2nd Type) : Static space between Lines is out of range");
}

BOOL CCVState::SetTabLength(int n)
{
    return SetInRange(nTabLength, n, 2, INT_MAX,
                      "Format Error( 2nd Type) : Tab length is out of range");
}

BOOL CCVState::SetPoemWidth(int n)
{
    ASSERT(n > 0);
    nPoemWidth = n;
    return TRUE;
}

void CCVState::SetUnderlinePen(CCColor clr, int nWidth, int nStyle)
{
    penUnderline.clr = clr;
    // Caps the width at 3, so 5 becomes 3; there is no lower limit, and SetFigurePen has no cap.
    penUnderline.nWidth = nWidth >= 3 ? 3 : nWidth;
    penUnderline.nStyle = nStyle;
}

void CCVState::SetFigurePen(int nWidth, int nStyle)
{
    penFigure.nWidth = nWidth;
    penFigure.nStyle = nStyle;
}

BOOL CCVState::SetFontNumber(int nFont, int nType, int nLang)
{
    if (!CCFontManager::IsValidFont(nFont, nLang == 2 ? 2 : 0)) {
        _RPTF2(_CRT_ERROR, "Font Error : Font is not correct\nFont number : %d\nLanguage : %s",
               nFont, nLang == 2 ? "English" : "Farsi");
        return FALSE;
    }
    // Type 1 is the H font and 2 the T font. Another type with a valid font number returns TRUE
    // but stores nothing.
    if (nType == 1 || nType == 2) {
        CCFontInfo* p = FontSlot(nType, nLang);
        if (p)
            p->nFont = nFont;
    }
    return TRUE;
}

BOOL CCVState::SetFontGroup(int nGroup, int nLang)
{
    // Must come before the FontSlot results are dereferenced unchecked below.
    if (nLang < 0 || nLang > 2)
        return TRUE;
    // The lookup fills copies, so a failure leaves both slots and the group number untouched.
    CCFontInfo fiT = *FontSlot(2, nLang), fiH = *FontSlot(1, nLang);
    if (!pInfo || !pInfo->GetFontGroup(nGroup, &fiT, &fiH, nLang))
        return FALSE;
    *FontSlot(2, nLang) = fiT;
    *FontSlot(1, nLang) = fiH;
    if (nLang == 2)
        nEngFontGroup = nGroup;
    else
        nFarFontGroup = nGroup;
    return TRUE;
}

BOOL CCVState::SelectPalette(int n)
{
    if (!pInfo || !pInfo->GetPalette(n, aclrPalette))
        return FALSE;
    nPalette = n;
    return TRUE;
}

int CCVState::GetFontGroup(int nLang) const
{
    // Languages 0 and 1 share one group number.
    return nLang == 2 ? nEngFontGroup : nFarFontGroup;
}

void CCVState::GetPaletteColors(CCColor* p) const
{
    for (int i = 0; i < 12; i++)
        p[i] = aclrPalette[i];
}

BOOL CCVState::ActivateFont()
{
    if (nCurLanguage < 0 || nCurLanguage > 2) {
        Report("Font Error : Can not activate Font");
        return FALSE;
    }
    if (!pFontManager)
        return FALSE;
    // A reference to the slot itself, so whatever GetFont writes through the pointer lands in this
    // state.
    CCFontInfo& fi = GetCurFont();
    return pFontManager->GetFont(fi.nFont, &fi, false, nCurLanguage == 2 ? 2 : 0);
}

BOOL CCVState::SetColor(BYTE r, BYTE g, BYTE b, int nWhich, CCCurState* pSave)
{
    // The whole palette is saved, even for an nWhich that changes nothing, so RestorePalette can
    // follow in each case. For nWhich 1, entries 3 and 6 change and the other ten stay.
    for (int i = 0; i < 12; i++)
        pSave->aclrPalette[i] = aclrPalette[i];
    CCColor clr(r, g, b);
    switch (nWhich) {
    case 1: aclrPalette[3] = aclrPalette[6] = clr; break;
    case 2: aclrPalette[1] = aclrPalette[4] = clr; break;
    case 3: aclrPalette[5] = clr; break;
    case 4: aclrPalette[8] = clr; break;
    case 5: aclrPalette[7] = clr; break;
    default: break;
    }
    return TRUE;
}

// Leaves nPalette alone, so SelectPalette(nPalette) still brings back the lasting palette.
BOOL CCVState::SwitchPalette(int n, CCCurState* pSave)
{
    for (int i = 0; i < 12; i++)
        pSave->aclrPalette[i] = aclrPalette[i];
    return pInfo && pInfo->GetPalette(n, aclrPalette);
}

void CCVState::SaveFonts(CCCurState* pSave)
{
    CCFontInfo* pH = FontSlot(1, nCurLanguage);
    CCFontInfo* pT = FontSlot(2, nCurLanguage);
    if (pH && pT) {
        pSave->fiHFont = *pH;
        pSave->fiTFont = *pT;
    }
}

BOOL CCVState::SwitchFontColor(int n, CCCurState* pSave)
{
    for (int i = 0; i < 12; i++)
        pSave->aclrPalette[i] = aclrPalette[i];
    SaveFonts(pSave);
    CCFontInfo* pH = FontSlot(1, nCurLanguage);
    CCFontInfo* pT = FontSlot(2, nCurLanguage);
    if (!pH || !pInfo)
        return FALSE;
    // Fonts and colours are worked out in copies and stored together on success; after a failure
    // the state is unchanged, though pSave has already been filled.
    CCFontInfo fiT = *pT, fiH = *pH;
    CCColor aclr[12];
    GetPaletteColors(aclr);
    if (!pInfo->GetFontColor(n, &fiT, &fiH, aclr, nCurLanguage))
        return FALSE;
    *pT = fiT;
    *pH = fiH;
    for (int i = 0; i < 12; i++)
        aclrPalette[i] = aclr[i];
    return TRUE;
}

// Changes the current language's two slots but not the group number, so GetFontGroup goes on
// giving the lasting group.
BOOL CCVState::SwitchFontGroup(int n, CCCurState* pSave)
{
    SaveFonts(pSave);
    CCFontInfo* pH = FontSlot(1, nCurLanguage);
    CCFontInfo* pT = FontSlot(2, nCurLanguage);
    if (!pH || !pInfo)
        return FALSE;
    CCFontInfo fiT = *pT, fiH = *pH;
    if (!pInfo->GetFontGroup(n, &fiT, &fiH, nCurLanguage))
        return FALSE;
    *pT = fiT;
    *pH = fiH;
    return TRUE;
}

// The slots are picked by nCurLanguage, so it must be the same as when SaveFonts ran; otherwise
// the fonts can go to another language's slots.
void CCVState::RestoreFonts(const CCCurState* p)
{
    CCFontInfo* pH = FontSlot(1, nCurLanguage);
    CCFontInfo* pT = FontSlot(2, nCurLanguage);
    if (!pH || !pT)
        return;
    *pH = p->fiHFont;
    *pT = p->fiTFont;
}

void CCVState::RestorePalette(const CCCurState* p)
{
    for (int i = 0; i < 12; i++)
        aclrPalette[i] = p->aclrPalette[i];
}

// There is a single ssSaved, so a second save overwrites the first and calls cannot be nested.
void CCVState::SaveFontState(CCStack<CCCurState>& st)
{
    ssSaved.bFontType = bFontType;
    ssSaved.nCurLanguage = nCurLanguage;
    ssSaved.fiFont = GetCurFont();
    ssSaved.stState = st;
}

void CCVState::RestoreFontState(CCStack<CCCurState>& st)
{
    bFontType = ssSaved.bFontType;
    nCurLanguage = ssSaved.nCurLanguage;
    st = ssSaved.stState;
    // Type and language are restored before this line because they choose the slot; with the
    // switched values the saved font could land in the wrong one.
    CCFontInfo* p = FontSlot(bFontType == 1 ? 1 : 2, nCurLanguage);
    if (p)
        *p = ssSaved.fiFont;
    // Comes last, so that it loads the font just put back.
    ActivateFont();
}
