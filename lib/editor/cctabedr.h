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

    BOOL  InsertText(LPCSTR lpszText, BOOL bReverse);
    BOOL  IsChanged();
    void  GetCaretLineCol(int* pnCol, int* pnLine);
    LPSTR GetFileName(LPSTR lpszOut, BOOL bWithPath);
    void  SetEnglishInput();
    void  SetFarsiInput();
    void  SetLanguage(int nLang);
    void  NewText();
    BOOL  LoadFile(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    BOOL  SaveFileAs(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    BOOL  SaveFile();

    CCEditBuffer* GetBuffer() const { return pEditBuffer; }

    BOOL          bSaved;        // copy of the buffer's saved flag
    CCEditBuffer* pEditBuffer;   // the application's; never freed here
    CCEditWin*    pEditWin;      // the borrowed window, null while detached

protected:
    void TakeDocument(LPCSTR lpszFile, short nFormat, BOOL bReverse);
};
