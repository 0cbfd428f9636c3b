// ccedtbuf.h - one editor document kept while no editor window holds it: its text, file, format
// and caret state. A CCTabEditor item lends the text block and state to the editor window while
// its page is shown and takes them back when it is hidden, so the text is never copied.
#pragma once
#include <afxwin.h>

class CCEditBuffer {
public:
    enum { kNameSize = MAX_PATH + 1, kFirstSize = 100 };

    CCEditBuffer(LPCSTR lpszSection, BOOL bLeftToRight);
    ~CCEditBuffer();

    void ReadState();
    void WriteState();

    int  Insert(LPCSTR lpszText, BOOL bReverse);   // at nCaretBufPtr; 0 = refused
    int  Grow(int nExtra);                         // 1 = room for nExtra more bytes
    int  Load();
    int  WriteFile(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    int  SaveAs(LPCSTR lpszFile, short nFormat, BOOL bReverse);
    int  Save();
    void Reset();

    static int  GetConvertCode(int nFormat, BOOL bLoad);
    static BOOL ReverseLines(LPSTR lpsz);
    static BOOL ReverseLatinRuns(LPSTR lpsz);
    static BOOL IsSymbolChar(char c);
    static BOOL IsLatinLetter(char c);
    static BOOL IsRtlChar(char c);
    static BOOL IsDigitChar(char c);
    static BOOL IsControlChar(char c);
    static int  CeilDiv(int a, int b);

    LPSTR GetFileName(LPSTR lpszOut, BOOL bWithPath) const;
    LPSTR GetPathName(LPSTR lpszOut) const { return GetFileName(lpszOut, TRUE); }
    BOOL  IsSaved() const { return bSaved; }
    LPCSTR GetText() const { return lpBuffer; }
    LPCSTR GetSection() const { return lpszSection; }
    // FALSE for a name that does not fit the name field.
    BOOL  SetFileName(LPCSTR lpszName);

    BOOL  bLeftToRight;
    BOOL  bSaved;
    BOOL  bRevers;
    BYTE  chLastPrevLeter;
    char  achFileName[kNameSize];
    int   nBufSize;
    int   nBufLen;
    int   nCaretBufPtr;
    int   nEndSelPtr;
    int   nFormat;
    int   nStartLine;
    int   nStartSelPtr;
    char* lpBuffer;
    char* lpszSection;
};
