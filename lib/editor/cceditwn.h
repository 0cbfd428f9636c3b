// cceditwn.h - the frame around an editor: border, background, margins, its own scroll bars
// when stand-alone, the exchange of the whole editor state with the editor form items, and the
// editor's plain text turned into print markup.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "cceditor.h"

#include <string>

class CCFontManager;
class CCImage;
class CCSuperScrollBar;
class CCTabEditWin;
class CCTabItem;

class CCEditWin : public CWnd {
public:
    enum { kVertBarId = 443, kHorzBarId = 440, kEditorId = 100, kBarSize = 16 };

    CCEditWin(BOOL bHosted, CCSuperScrollBar* pVert, CCSuperScrollBar* pHorz, int nBorder,
              BOOL bSingleLine, BOOL bLeftToRight, CCFontManager* pFontManager);
    virtual ~CCEditWin();

    BOOL Create(DWORD dwStyle, const CRect& rect, CWnd* pParent, UINT nID);

    BOOL SetMargins(int nLeft, int nRight, int nTop, int nBottom);
    void SetWordWrap(BOOL b);
    void SetColors(COLORREF clrFore, COLORREF clrBack);
    void SetSelColors(COLORREF clrFore, COLORREF clrBack);
    void SetFont(int n);
    BOOL HasFocus();
    BOOL IsEditorFocused();
    void LoadState(CCTabEditWin* pItem);
    CCTabEditWin* SaveState(CCTabEditWin* pItem, BOOL bStyle);
    int  GetMarkup(char* pBuf, int nSize, BOOL bSelection);
    char* ToMarkup(const char* lpszText);   // new[]; the caller deletes it
    static BOOL IsLatinLetter(char c);

    // Passed to the editor as they stand.
    void AddInformWnd(CWnd* pWnd) { pEditor->AddInformWnd(pWnd); }
    BOOL IsChanged() { return pEditor->IsChanged(); }
    int  GetText(char* p, int n) { return pEditor->GetText(p, n); }
    int  GetSelText(char* p, int n) { return pEditor->GetSelText(p, n); }
    void GetCaretLineCol(int* pCol, int* pLine) { pEditor->GetCaretLineCol(pCol, pLine); }
    void GetLastKey(int* pKey, int* pMod) { pEditor->GetLastKey(pKey, pMod); }
    void SetSel(int nStart, int nEnd) { pEditor->SetSel(nStart, nEnd); }
    void SelectAll() { pEditor->SelectAll(); }
    void SetLanguage(int n) { pEditor->SetLanguage(n); }
    void NewText() { pEditor->NewText(); }
    void SetKeyboardType(int n) { pEditor->SetKeyboardType(n); }
    void SetEnglishInput() { pEditor->SetEnglishInput(); }
    void SetFarsiInput() { pEditor->SetFarsiInput(); }
    int  GetInputLanguage() { return pEditor->GetInputLanguage(); }
    void SetBGImage(CCImage* p, int x, int y) { pEditor->SetBGImage(p, x, y); }
    BOOL SetBufferScope(int n) { return pEditor->SetBufferScope(n); }
    void SetEndLineChar(BOOL b) { pEditor->SetEndLineChar(b); }
    void SetDragCursor(int n) { pEditor->SetDragCursor(n); }
    BOOL SetAvoidRect(const CRect& rc) { return pEditor->SetAvoidRect(rc); }
    BOOL InsertText(const char* p, BOOL b) { return pEditor->InsertText(p, b); }
    BOOL Copy() { return pEditor->Copy(); }
    BOOL Cut() { return pEditor->Cut(); }
    BOOL Clear() { return pEditor->Clear(); }
    BOOL Find(const char* p, BOOL b) { return pEditor->Find(p, b); }
    BOOL Replace(const char* a, const char* b) { return pEditor->Replace(a, b); }
    int  ReplaceAll(const char* a, const char* b) { return pEditor->ReplaceAll(a, b); }
    BOOL LoadFile(const char* p, int n, BOOL b) { return pEditor->LoadFile(p, n, b); }
    BOOL SaveFile(const char* p, int n, BOOL b) { return pEditor->SaveFile(p, n, b); }
    // Saves in a file format on the user's behalf: when the format cannot give the text back
    // whole, the user is told from which line and asked whether to save all the same.
    BOOL SaveInFormat(const char* lpszPath, int nFormat, BOOL bReverse);
    // That question about line nLine, in the user's language.
    static std::string UnkeptTextQuestion(int nLine);
    BOOL SendKey(int n) { return pEditor->SendKey(n); }
    BOOL PasteAndRepaint() { return pEditor->PasteAndRepaint(); }

    CCEditor* GetEditor() const { return pEditor; }
    const CRect& GetTextRect() const { return rcText; }

    BOOL          bSingleLine;
    BOOL          bLeftToRight;
    BOOL          bOwnHorzBar;
    BOOL          bOwnVertBar;
    BOOL          bHosted;
    BOOL          bWordWrap;
    int           nFont;
    int           nHorzBarHeight;
    int           nLeftMargin;
    int           nRightMargin;
    int           nTopMargin;
    int           nBottomMargin;
    int           nVertBarWidth;
    int           nBorder;
    CCColor       clrBG;
    CCFontManager* pFontManager;
    CCSuperScrollBar* pHorzBar;
    CCSuperScrollBar* pVertBar;
    CRect         rcText;
    CCEditor*     pEditor;

protected:
    int  BorderWidth() const { return nBorder == 0 ? 0 : nBorder == 1 ? 1 : 2; }
    // The item's saved state into the editor and the frame, and back.
    void TakeItemState(CCEditorItemData* pItem, BOOL bEditor17, BOOL bLook);
    void GiveItemState(CCEditorItemData* pItem, BOOL bEditor17, BOOL bStyle);
    void TakeItemPlace(CCTabItem* pItem);

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnDestroy();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAttach(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDetach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
