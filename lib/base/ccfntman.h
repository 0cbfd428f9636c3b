// ccfntman.h - the font manager: the library's own screen fonts by number and language, their
// widths, text measuring and the diacritic placement data.
#pragma once
#include <afxwin.h>
#include "ccfntinf.h"
#include "ccfntrow.h"

struct CCFontCacheSlot {
    int    nAge;    // successful GetFont calls since the slot was last handed out
    int    nFont;
    int    nUse;    // holders that keep the font
    int    nLang;
    CFont* pFont;
};

class CCFontManager {
public:
    enum { kCacheSize = 20, kEnglishFonts = 82, kRtlFonts = 96, kRtlGroups = 16,
           kEnglishGroups = 5, kNameLen = 80 };

    CCFontManager(LPCSTR lpszFontFolder, LPCSTR lpszErabFolder);
    virtual LPCSTR GetEnglishFontFile(int nGroup);
    virtual LPCSTR GetFarsiFontFile(int nGroup);
    virtual ~CCFontManager();
    virtual LPCSTR GetErabFile(int nIndex);

    void DetectRtlSystem();
    void AddFontFile(int nFont, int nLang);
    void RemoveFontFiles();

    bool   GetFont(int nFont, CCFontInfo* pInfo, bool bTakeUse, int nLang);
    bool   GetFontMetrics(int nFont, CCFontInfo* pInfo, int nLang);
    int    FindCachedFont(int nFont, int nLang);
    static bool IsSameLanguage(int nLang1, int nLang2);
    CFont* CreateTableFont(int nFont, int nLang);
    void   FreeAllFonts();
    bool   ReleaseFont(int nFont, int nLang);
    void   ResetCache(bool bDeleteFonts);
    static bool IsValidFont(int nFont, int nLang)
    {
        return nFont >= 0 && nFont < (nLang == 2 ? kEnglishFonts : kRtlFonts);
    }

    // Measuring with format codes needs the text view's tokenizer; these two live beside it.
    int    GetTextWidth(LPCSTR lpszText, int nFont, int nLang);
    CRect  GetTextExtent(LPCSTR lpszText, int nFont, int nLang);
    bool   GetFitCount(int nLimit, LPCSTR lpszText, int nFont, int nLang, int* pnCount,
                       int* pnWidth);
    LPSTR  RightAlignText(int nWidth, const CCFontInfo* pInfo, LPCSTR lpszText, LPSTR lpszBuf,
                          int nBufLen);
    bool   IsNonSpacingCode(BYTE byCode, int nFont, int nLang) const
    {
        return (GetCharClasses(nFont, nLang)[byCode] & kNonSpacing) != 0;
    }
    bool   IsFillChar(BYTE byCode, int nFont, int nLang) const
    {
        return (GetCharClasses(nFont, nLang)[byCode] & kFillChar) != 0;
    }
    // The classes of all 256 codes of a font (kNonSpacing, kFillChar, kErabGlyph bits): text
    // that places many characters looks the table up once a font instead of once a character.
    enum { kNonSpacing = 0x01, kFillChar = 0x02, kErabGlyph = 0x04 };
    const BYTE* GetCharClasses(int nFont, int nLang) const
    {
        if (nLang == 2 || !IsValidFont(nFont, nLang))
            return abyNoClasses;
        if (!abClassesBuilt[nFont])
            BuildCharClasses(nFont);
        return aabyRtlClasses[nFont];
    }

    // Diacritic placement data.
    void   OpenErabFiles();
    int    GetErabRecordIndex(int nFont, int nLang, int* pnIndex);
    int    GetErabClass(BYTE byMark, int nFont);
    void   GetErabPlacement(int nMarkFont, int nBaseFont, BYTE byMark, BYTE byBase, int* pnWidth,
                            int* pnHeight, int* pnClass, int* pnX, int* pnY);
    // A code of a right-to-left font's first non-spacing range, which has placement data.
    bool   IsErabGlyph(BYTE byCode, int nFont) const
    {
        return (GetCharClasses(nFont, 0)[byCode] & kErabGlyph) != 0;
    }
    static bool IsErabCode(BYTE byCode);

    // Font-file group of a font number (-1 outside the table).
    static int GroupOfFont(int nFont, int nLang);
    const CCFontRow* GetRow(int nFont, int nLang) const;
    char   GetFontFileVariant() const { return chVariant; }

protected:
    void BuildFontTables();
    void BuildCharClasses(int nFont) const;
    void LoadErabRecord(int nFont);
    void DeleteSlotFont(CCFontCacheSlot& slot);
    LPCSTR MakeFileName(LPCSTR lpszFormat, LPCSTR lpszFolder, int nArg1, int nArg2);

    CFile*          pErabFile1;
    CFile*          pErabFile2;
    bool            abRtlGroupAdded[kRtlGroups];
    bool            abEnglishGroupAdded[kEnglishGroups];
    bool            bErabLoaded;
    CCFontCacheSlot aCache[kCacheSize];
    // The widths of each slot's font, apart from the slots: written when a slot takes a font,
    // so the pages of slots never used are not touched at start.
    int             aanCacheWidths[kCacheSize][256];
    int             nYoungest;   // the slot GetFont handed out last, -1 before the first
    CCFontRow       aEnglishRows[kEnglishFonts];
    CCFontRow       aRtlRows[kRtlFonts];
    // A font's classes are made when first asked for: most fonts of a run are never measured,
    // and the table would be some 24 KB of fresh memory written at start.
    mutable bool    abClassesBuilt[kRtlFonts];
    mutable BYTE    aabyRtlClasses[kRtlFonts][256];
    BYTE            abyNoClasses[256];   // English and unknown fonts: no class
    char            chVariant;
    char            achPath[kNameLen];
    char            achFontFolder[kNameLen];
    char            achErabFolder[kNameLen];
};

extern CCFontManager* g_pFontManager;

// Debug error report of the font manager, followed by a failed assertion.
void FontManagerReport(LPCSTR lpszFormat, ...);
