// ccvstate.h - the current text format of a view: alignment, margins, spacing, languages, the
// fonts of both language families, the palette and pens. Blocks opened by format codes save
// the parts they change in a CCCurState on a stack; the closing code restores them.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccfntinf.h"
#include "ccstack.h"

// Holds the text format in force while a view's text is processed, as plain values that setters
// write and getters read. The current font is not stored separately: GetCurFont derives it from
// the font type and current language through FontSlot, which picks one of four font records.
// Operations that open a block receive a CCCurState to save into, and the restore methods take
// such an entry back, so opening and closing have to stay paired on the caller's stack. The tables
// and the font manager are reached through plain pointers that the state does not own.
class CCVInfo;
class CCFontManager;

// A pen by value, with no GDI handle in it, so GetUnderlinePen and GetFigurePen hand out copies
// the caller can change without touching the state.
struct CCVPen {
    CCVPen() : nStyle(0), nWidth(1), clr(clrBlack) {}
    int     nStyle;
    int     nWidth;
    CCColor clr;
};

// One stack entry for an open block. The constructor leaves the palette to CCColor's own default
// construction, so the entry means something only after an operation has saved into it.
struct CCCurState {
    CCCurState() : nValue(0), fiHFont(), fiTFont(), nCode(0) {}
    int        nValue;          // alignment saved by J, Y, r, w, s
    CCFontInfo fiHFont;
    CCFontInfo fiTFont;
    // Same length as CCVState::aclrPalette; change both sizes together.
    CCColor    aclrPalette[12];
    int        nCode;           // token id of the opening code
};

struct CCVSavedState {
    CCVSavedState() : bFontType(0), fiFont(), nCurLanguage(0) {}
    BYTE                 bFontType;
    CCFontInfo           fiFont;
    int                  nCurLanguage;
    CCStack<CCCurState>  stState;
};

class CCVState {
public:
    explicit CCVState(CCVInfo* pInfoTables);
    // Takes the tables separately from the source state, because the format may come from a state
    // that works over other tables.
    CCVState(CCVInfo* pInfoTables, const CCVState& other);
    virtual ~CCVState() {}

    // Every field but the saved block, the view size and the font manager.
    void Copy(const CCVState& other);
    // Copy does not carry the manager over, so a state filled by Copy keeps the one set here.
    void SetFontManager(CCFontManager* pManager);

    BOOL SetAlignment(int n);
    BOOL SetLanguage(int n);
    BOOL SetCurLanguage(int n);
    BOOL SetDynamicLineSpace(int n);
    BOOL SetParagraphSpace(int n);
    BOOL SetStaticLineSpace(int n);
    BOOL SetTabLength(int n);
    BOOL SetPoemWidth(int n);
    // Stores the value as given and returns TRUE, as the indent, margin and view size setters
    // below do; keeping it in range is up to the caller.
    BOOL SetPoemColumns(int n) { nPoemColumns = n; return TRUE; }
    BOOL SetIndent(int n) { nIndent = n; return TRUE; }
    // Right comes before left. Both are int, so a swapped call still compiles.
    BOOL SetHorzMargins(int nRight, int nLeft) { nRightMargin = nRight; nLeftMargin = nLeft; return TRUE; }
    BOOL SetVertMargins(int nTop, int nBottom) { nTopMargin = nTop; nBottomMargin = nBottom; return TRUE; }
    BOOL SetViewSize(int cx, int cy) { szView = CSize(cx, cy); return TRUE; }
    void SetFigureOrigin(BYTE b) { bFigureOrigin = b; }
    void SetHilitCurParag(BYTE b) { bHilitCurParag = b; }
    void SetUnderline(BYTE b) { bUnderline = b; }
    void EnableWordSelect(BYTE b) { bWordSelect = b; }
    // GetCurFont takes 1 as the H fonts and every other value as the T fonts.
    void SetFontType(BYTE b) { bFontType = b; }
    void EnableStaticLineSpace(BYTE b) { bStaticLineSpace = b; }
    void SetUnderlinePen(CCColor clr, int nWidth, int nStyle);
    void SetFigurePen(int nWidth, int nStyle);
    BOOL SetFontNumber(int nFont, int nType, int nLang);
    BOOL SetFontGroup(int nGroup, int nLang);
    BOOL SelectPalette(int n);

    BYTE  GetFigureOrigin() const { return bFigureOrigin; }
    BYTE  GetHilitCurParag() const { return bHilitCurParag; }
    BYTE  GetUnderline() const { return bUnderline; }
    BYTE  IsWordSelect() const { return bWordSelect; }
    BYTE  GetFontType() const { return bFontType; }
    BYTE  IsStaticLineSpace() const { return bStaticLineSpace; }
    int   GetPoemColumns() const { return nPoemColumns; }
    int   GetBottomMargin() const { return nBottomMargin; }
    int   GetDynamicLineSpace() const { return nDynamicLineSpace; }
    int   GetFontGroup(int nLang) const;
    int   GetIndent() const { return nIndent; }
    int   GetLeftMargin() const { return nLeftMargin; }
    int   GetPoemWidth() const { return nPoemWidth; }
    int   GetPalette() const { return nPalette; }
    int   GetParagraphSpace() const { return nParagraphSpace; }
    int   GetRightMargin() const { return nRightMargin; }
    int   GetStaticLineSpace() const { return nStaticLineSpace; }
    int   GetTabLength() const { return nTabLength; }
    int   GetTopMargin() const { return nTopMargin; }
    int   GetAlignment() const { return nAlignment; }
    int   GetParagLanguage() const { return nLanguage; }
    int   GetCurLanguage() const { return nCurLanguage; }
    CCVPen GetUnderlinePen() const { return penUnderline; }
    CCVPen GetFigurePen() const { return penFigure; }
    CSize GetViewSize() const { return szView; }
    // Returns a reference into the state, so writing through it changes the stored font. With type
    // 0 and language 2 it yields fiEngTFont. A language outside 0-2, say 5, gives no slot and
    // falls back to fiFarTFont, even when the type is 1.
    CCFontInfo& GetCurFont()
    {
        CCFontInfo* p = FontSlot(bFontType == 1 ? 1 : 2, nCurLanguage);
        return p ? *p : fiFarTFont;
    }
    void  GetPaletteColors(CCColor* p) const;
    // nRole indexes the array directly and must be 0 to 11.
    CCColor GetColor(int nRole) const { return aclrPalette[nRole]; }
    CCVInfo* GetInfo() const { return pInfo; }
    // After a Copy from a state over other tables, resolve in these again.
    void SetInfo(CCVInfo* pInfoTables) { pInfo = pInfoTables; }
    CCFontManager* GetFontManager() const { return pFontManager; }

    BOOL ActivateFont();

    // Block operations: each saves into pSave what it changes.
    BOOL SetColor(BYTE r, BYTE g, BYTE b, int nWhich, CCCurState* pSave);
    BOOL SwitchPalette(int n, CCCurState* pSave);
    BOOL SwitchFontColor(int n, CCCurState* pSave);
    BOOL SwitchFontGroup(int n, CCCurState* pSave);
    void SaveFonts(CCCurState* pSave);
    void RestoreFonts(const CCCurState* p);
    void RestorePalette(const CCCurState* p);
    // Runs both restores whichever code opened the block, so the entry needs valid fonts and a
    // valid palette alike.
    void RestoreCurState(const CCCurState* p) { RestoreFonts(p); RestorePalette(p); }

    // Where a line was broken, to take the format up there for the next line.
    void SaveFontState(CCStack<CCCurState>& st);
    void RestoreFontState(CCStack<CCCurState>& st);

protected:
    void SetDefaults();
    // nType 1 H, otherwise T; NULL outside 0-2.
    CCFontInfo* FontSlot(int nType, int nLang)
    {
        if (nLang < 0 || nLang > 2)
            return NULL;
        // Language 2 has its own pair of fonts. Languages 0 and 1 share the Far pair, so a font
        // changed under 0 is changed under 1 as well.
        if (nLang == 2)
            return nType == 1 ? &fiEngHFont : &fiEngTFont;
        return nType == 1 ? &fiFarHFont : &fiFarTFont;
    }

    BYTE           bFigureOrigin;
    BYTE           bHilitCurParag;
    BYTE           bUnderline;
    BYTE           bWordSelect;
    BYTE           bFontType;
    BYTE           bStaticLineSpace;
    int            nPoemColumns;
    int            nBottomMargin;
    int            nDynamicLineSpace;
    int            nEngFontGroup;
    int            nFarFontGroup;
    int            nIndent;
    int            nLeftMargin;
    int            nPoemWidth;
    int            nPalette;
    int            nParagraphSpace;
    int            nRightMargin;
    int            nStaticLineSpace;
    int            nTabLength;
    int            nTopMargin;
    int            nAlignment;
    CCFontInfo     fiEngHFont;
    CCFontInfo     fiEngTFont;
    CCFontInfo     fiFarHFont;
    CCFontInfo     fiFarTFont;
    // Not owned: the destructor frees nothing, so the tables must outlive the state.
    CCVInfo*       pInfo;
    // Picks the font in GetCurFont; nLanguage below is what GetParagLanguage returns and has no
    // part in that choice.
    int            nCurLanguage;
    int            nLanguage;
    CCColor        aclrPalette[12];
    CCVPen         penUnderline;
    CCVPen         penFigure;
    CCVSavedState  ssSaved;
    CSize          szView;
    CCFontManager* pFontManager;
};
