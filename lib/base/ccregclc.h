// ccregclc.h - a most-recently-used list kept in the application profile: one string value per
// item, named by a number ("00001"), and the binary value "MRUList" with their order.
#pragma once
#include "ccsprclc.h"

class CCRegCollect : public CCSuperCollect
{
public:
    CCRegCollect(LPCSTR lpszSection, int nCapacity);
    virtual ~CCRegCollect();

    virtual LPCSTR GetItemText(int i);
    virtual LPCSTR GetItemRaw(int i, int nMax);
    virtual int    Add(LPCSTR lpszText, BOOL bReplaceWhenFull);
    virtual void   RemoveAll();
    virtual int    MoveToFront(int i);

private:
    LPCSTR ReadValue(short nNumber);     // into achText, cut to its size
    static void ValueName(short nNumber, char* lpszName);

    char   achText[256];
    char*  lpstrSection;
    short* pOrder;
    short  nCap;
};
