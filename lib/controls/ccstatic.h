// ccstatic.h - a label: one line drawn glyph by glyph with the library's fonts, right to left
// or left to right, over a colour or a skin image part, cut to its width with an ellipsis. A
// backslash in the text switches between the label's language and the other one.
#pragma once
#include <afxwin.h>
#include "ccmsg.h"
#include "cccolor.h"
#include "ccfntinf.h"

class CCImagePart;
class CCStaticItemData;

class CCStatic : public CWnd {
public:
    enum { kCentre, kLeft, kRight };

    CCStatic();
    // For language 0 font1 is the right-to-left font and font2 the English one; for the other
    // languages the other way round.
    CCStatic(LPCSTR lpszNewText, short nFont1, int nLanguage, CCColor clrBackground,
             CCColor clrTextColour, int nAlignment, CCImagePart* pImagePart, CPoint ptOff,
             short nFont2);
    virtual ~CCStatic();

    // The framework's generic creation makes nothing: the label is made by its own Create.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    void SetAlign(int nAlignment);
    void SetColors(CCColor clrBackground, CCColor clrTextColour);
    void SetImage(CCImagePart* pImagePart);
    void SetFonts(short nFont1, int nLanguage, short nFont2);
    void SetText(LPCSTR lpszNewText);   // only a label that holds a text takes a new one
    // Cuts the text to the width with an ellipsis; the cut text replaces the label's text.
    void FitText();
    LPCSTR GetText() const { return lpszText; }
    short GetTextWidth() const { return nTextWidth; }

protected:
    BOOL FetchFont(int nLanguage, CCFontInfo* pInfo) const;
    static int Advance(const CCFontInfo& fi, BYTE by)
    {
        return fi.pCharWidths ? fi.pCharWidths[by] - fi.nOverhangA - fi.nOverhangB : 0;
    }
    static LPCSTR Ellipsis(int nLanguage);
    static int TextAdvance(const CCFontInfo& fi, LPCSTR lpsz);
    void Paint();
    void DrawLabel(CDC* pDC);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CCColor      clrBack;
    CCColor      clrText;
    CCImagePart* pImage;      // not owned
    int          nLang;
    int          nAlign;
    CCStaticItemData* pItem;
    CPoint       ptOffset;    // kept for the item; the drawing does not use it
    int          nFontRtl;
    int          nFontEng;
    short        nTextWidth;
    char*        lpszText;
};
