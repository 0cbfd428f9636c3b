// ccpfnmng.h - CCPrintFontManager: printer fonts by face number, size in points and style bits,
// the last ten made kept with their character widths, and the fonts saved by UF for OF.
#pragma once
#include <afxwin.h>

// Style bits of a font key.
enum { FK_ITALIC = 0x1, FK_BOLD = 0x10, FK_UNDERLINE = 0x100, FK_STRIKEOUT = 0x1000 };

struct CCFontKey
{
    int nFace;
    int nSize;      // points
    int nStyle;
    BOOL operator==(const CCFontKey& o) const { return nFace == o.nFace && nSize == o.nSize && nStyle == o.nStyle; }
};

struct CCFontKeyStack
{
    CCFontKey aKeys[50];
    int nTop;

    CCFontKeyStack() : nTop(-1) {}
    void Push(const CCFontKey& key);
    CCFontKey Pop();                    // {-1, -1, -1} when empty
    void Clear() { nTop = -1; }
};

// A face of the printer face table.
struct CCPrintFace
{
    int nStretchable;   // a justified line in this face may take elongations
    const char* lpszName;
};
extern const CCPrintFace aPrintFaces[16];

class CCPrintFontManager
{
public:
    CCPrintFontManager();
    ~CCPrintFontManager();

    void   Attach(CDC* pDC);
    BOOL   SelectFont(CCFontKey key);
    CFont* CreateFont(CCFontKey key);   // owned by the caller

    int  GetWidth(int c) const;         // logical units; 0 without a font
    int  GetAscent() const;
    int  GetDescent() const;
    CCFontKey GetFontKey() const;
    BOOL IsStretchable() const;

    void SetSelectMode(BOOL bSelect) { m_bSelect = (BYTE)bSelect; }
    int  GetScale() const { return m_nScale; }
    void SetFullScale() { m_nScale = 100; }
    void ResetScale() { m_nScale = m_nDefaultScale; }
    int  GetDefaultScale() const { return m_nDefaultScale; }
    void SetDefaultScale(int nPercent) { m_nDefaultScale = nPercent; }

    void PushFont(int nStack);
    void PopFont(int nStack);
    void ClearStacks();
    void DeleteFonts();

    enum { CACHE = 10 };

private:
    struct CCFontEntry
    {
        // Advance widths of every code: the printer fonts have glyphs below 32 too (the glyph
        // encoding's digits are there).
        int anWidth[256];
        int nAscent;
        int nDescent;
        int nScale;
        int nAge;
        CCFontKey osKey;
        CFont* pFont;
    };

    BYTE m_bSelect;
    CCFontKeyStack m_osStack1;
    CCFontKeyStack m_osStack2;
    CDC* m_pDC;
    int  m_nCount;
    int  m_nCurrent;
    int  m_nDefaultScale;
    int  m_nScale;
    CCFontEntry m_aEntry[CACHE];
};
