// cctabedw.h - the editor-window form item (kind 3): it keeps its document itself, in the
// profile while its page is hidden (short texts), in its file (long ones) and in a block of text
// inserted while hidden.
#pragma once
#include <afxwin.h>
#include "cctabedb.h"

class CCTabEditWin : public CCTabEditBase {
public:
    enum { kKind = 3, kNameSize = 1000, kKeepLimit = 5000, kPendingLimit = 800000 };
    enum { kEventTooLong = 1, kEventEmptied = 0x40 };

    CCTabEditWin(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCTabScrollBar* pVert,
                 CCTabScrollBar* pHorz, int nBorder, BOOL bSingleLine, BOOL bLeftToRight, int nId,
                 COLORREF clrBack, COLORREF clrText);
    ~CCTabEditWin() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }

    LPSTR GetFileName(LPSTR lpszOut, BOOL bWithPath);
    void  NewText(BOOL bNow);
    BOOL  SaveFile();

    BOOL IsTooLong();
    int  ReadDocument(char* lpBlock, int nSize);
    int  ReadFileInto(LPCSTR lpszFile, short nFormat, char* lpBlock, int nSize);
    BOOL GrowPending(int n);
    BOOL ReverseLines(LPSTR lpsz);
    BOOL CopyFrom(CCTabEditWin* pOther, BOOL bWithLook);
    BOOL CopyBufferFrom(CCTabEditWin* pOther);
    static int GetConvertCode(int nFormat, BOOL bLoad);

    LPCSTR GetPending() const { return lpPending; }

    BOOL  bResetPending;
    int   nPendingLen;
    int   nPendingSize;
    char* lpPending;
    char* lpszFileName;   // kNameSize bytes; "Untitled" while the document has no file

protected:
    CCEditWin* DocumentWindow() override { return GetEditWin(); }
    // Text inserted while hidden waits in the pending block.
    BOOL InsertDetached(LPCSTR lpszText, BOOL bReverse) override;
    BOOL IsChangedDetached() override { return bChanged; }
    void GetDetachedLineCol(int* pnCol, int* pnLine) override;
    int  GetNameLimit() override { return kNameSize; }
    void TakeDirection(BOOL bLtr) override { bLeftToRight = bLtr; }
    void TakeDocument(LPCSTR lpszFile, short nFormat, BOOL bReverse) override;
    void ReadSettings();
    void WriteSettings();
    int  ReadInto(LPCSTR lpszFile, int nFormat, BOOL bReverse, BOOL bNotes, char* lpBlock,
                  int nSize);
    // The text block from a kept text, or the document's file when the text was given up.
    int  RebuildText(LPCSTR lpszKept);
    BOOL TakeText(LPCSTR lpszText, int n);
    void Emptied();
    void SetDocName(LPCSTR lpszName);
};
