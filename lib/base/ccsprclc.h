// ccsprclc.h - a string list that holds its own items up to a capacity and can be added to.
#pragma once
#include "ccsprlst.h"

class CCFontInfo;

class CCSuperCollect : public CCSuperList
{
public:
    explicit CCSuperCollect(int nCapacity);

    virtual LPCSTR GetItem(int i) { return GetItemText(i); }
    virtual LPCSTR GetItemRaw(int i, int nMax) { return GetItemText(i); }
    virtual int    Add(LPCSTR lpszText, BOOL bReplaceWhenFull) = 0;   // index, or -1 when full
    virtual void   RemoveAll() = 0;
    virtual int    MoveToFront(int i) = 0;
    virtual void   SetAlignFont(short nWidth, CCFontInfo* pFont);

    int    AddRecent(LPCSTR lpszText, BOOL bReplaceWhenFull);
    LPCSTR Next();      // null once every item has been given
    void   Restart() { nIterPos = 0; }

protected:
    // The text flush right in nAlignWidth pixels of pAlignFont, into the buffer; the text
    // itself, cut to the buffer, when there is no font to measure with.
    LPCSTR AlignText(LPCSTR lpszText, char* lpszBuf, int nBufLen);
    // Copies at most nBufLen - 1 bytes and always terminates: longer texts are cut.
    static void CopyText(char* lpszBuf, LPCSTR lpszText, int nBufLen);

    CCFontInfo* pAlignFont;
    int         nCapacity;
    int         nIterPos;
    int         nAlignWidth;
};
