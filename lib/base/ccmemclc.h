// ccmemclc.h - a most-recently-used list held in memory only.
#pragma once
#include <afxtempl.h>
#include "ccsprclc.h"

class CCMemCollect : public CCSuperCollect
{
public:
    CCMemCollect(int nCapacity, short nAlignWidth, CCFontInfo* pFont);
    virtual ~CCMemCollect();

    virtual LPCSTR GetItemText(int i);         // null outside the list
    virtual LPCSTR GetItemRaw(int i, int nMax); // the stored item; null outside the list
    virtual int    Add(LPCSTR lpszText, BOOL bReplaceWhenFull);
    virtual void   RemoveAll();
    virtual int    MoveToFront(int i);

private:
    CArray<char*, char*> aItems;
    char                 achText[150];
};
