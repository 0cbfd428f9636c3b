// cctabedb.h - what the two editor form items have in common: the editor settings they keep
// for the window they borrow, forwarded to it while they have one and stored otherwise, the
// document operations, their listeners, and the profile keys of those settings.
#pragma once
#include <afxwin.h>
#include "cctabitm.h"
#include "ccedtitm.h"

class CCEditWin;
class CCImage;

class CCTabEditBase : public CCTabItem, public CCEditorItemData {
public:
    CCTabEditBase(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, int nId,
                  CCTabScrollBar* pVert, CCTabScrollBar* pHorz, int nBorder, BOOL bSingleLine,
                  COLORREF clrBack, COLORREF clrText);

    BOOL HasFocus() override;
    void Inform(WORD wEvent) override;

    BOOL SetFocus();
    BOOL Copy();
    BOOL Cut();
    BOOL Clear();
    BOOL Paste();
    void SelectAll();
    BOOL Find(LPCSTR lpszText, BOOL bWrap);
    int  Replace(LPCSTR lpszText, LPCSTR lpszWith);
    int  ReplaceAll(LPCSTR lpszText, LPCSTR lpszWith);
    BOOL SendKey(int nCode);
    int  GetText(char* lpBuf, int nSize);
    int  GetSelText(char* lpBuf, int nSize);
    int  GetMarkup(char* lpBuf, int nSize, BOOL bSelection);
    void GetColors(COLORREF* pText, COLORREF* pBack);
    int  GetFont() const { return nFont; }
    int  GetLanguage() const { return nLanguage; }
    int  GetWordWrap() const { return bWordWrap; }
    int  GetFormat() const { return nFormat; }
    void SetColors(COLORREF clrText, COLORREF clrBack);
    void SetSelColors(COLORREF clrText, COLORREF clrBack);
    void SetFont(int n);
    void SetDragCursor(int n);
    void SetEndLineChar(BOOL b);
    void SetKeyboardType(int n);
    void SetBGImage(CCImage* pImage, int x, int y);
    BOOL SetBufferScope(int n);
    BOOL SetAvoidRect(int l, int t, int r, int b);
    BOOL SetMargins(int l, int r, int t, int b);
    void SetWordWrap(BOOL b);
    // The document operations both items share: through the window the document is in while
    // the item holds it, else on what the item keeps (the hooks below).
    BOOL InsertText(LPCSTR lpszText, BOOL bReverse);
    BOOL IsChanged();
    void GetCaretLineCol(int* pnCol, int* pnLine);
    BOOL LoadFile(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    BOOL SaveFileAs(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    void SetEnglishInput();
    void SetFarsiInput();
    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    BOOL AddInformWnd(CWnd* pWnd, WORD wMask) { return listeners.AddWnd(pWnd, wMask); }

    CCEditWin* GetEditWin() const { return (CCEditWin*)pWnd; }

protected:
    virtual CCEditWin* DocumentWindow() = 0;   // NULL while the document is not in a window
    virtual BOOL InsertDetached(LPCSTR lpszText, BOOL bReverse) = 0;
    virtual BOOL IsChangedDetached() = 0;
    virtual void GetDetachedLineCol(int* pnCol, int* pnLine) = 0;   // 1-based
    virtual int  GetNameLimit() = 0;           // the room for a file name, its NUL included
    // The typing language changed: an item that keeps the text's direction takes it too.
    virtual void TakeDirection(BOOL bLeftToRight) {}
    // A load or save under a name succeeded: the document takes the name, format and flag.
    virtual void TakeDocument(LPCSTR lpszFile, short nFormat, BOOL bReverse) = 0;

    // The settings both items keep in the profile; bLanguageLtr picks "Language"'s default.
    void ReadLook(BOOL bLanguageLtr);
    void WriteLook();
    // The bars' ranges, steps and listener at construction.
    void SetupBars();
    // The attach and detach messages with the item as lParam.
    BOOL SendAttach(CWnd* pParent);
    void SendDetach();

    CCItemListeners listeners;
};

// The pool makes one editor frame for both kinds.
void CCRegisterEditorKinds();
