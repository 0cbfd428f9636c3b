// cctabedr.h - the editor form item over a document buffer (kind 17): while its page is shown
// it lends the buffer's text block and state to the editor window it borrows.
#pragma once
#include <afxwin.h>
#include "cctabedb.h"

class CCEditBuffer;

class CCTabEditor : public CCTabEditBase {
public:
    enum { kKind = 17 };

    CCTabEditor(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCEditBuffer* pBuffer,
                CCTabScrollBar* pVert, CCTabScrollBar* pHorz, int nId, int nBorder,
                BOOL bSingleLine, COLORREF clrBack, COLORREF clrText);
    ~CCTabEditor() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    LPSTR GetFileName(LPSTR lpszOut, BOOL bWithPath);
    void  SetLanguage(int nLang);
    void  NewText();
    BOOL  SaveFile();

    CCEditBuffer* GetBuffer() const { return pEditBuffer; }

    BOOL          bSaved;        // copy of the buffer's saved flag
    CCEditBuffer* pEditBuffer;   // the application's; never freed here
    CCEditWin*    pEditWin;      // the borrowed window, null while detached

protected:
    CCEditWin* DocumentWindow() override { return pEditWin; }
    BOOL InsertDetached(LPCSTR, BOOL) override { return 0; }
    BOOL IsChangedDetached() override { return !bSaved; }
    void GetDetachedLineCol(int* pnCol, int* pnLine) override;
    int  GetNameLimit() override;
    void TakeDocument(LPCSTR lpszFile, short nFormat, BOOL bReverse) override;
};
