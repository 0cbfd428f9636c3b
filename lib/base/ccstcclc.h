// ccstcclc.h - a list filled once and then read: strings added one by one (array form),
// fixed-size records of a file (record-file form) or a static table of strings stored reversed
// (table form). The file and table forms are read-only.
#pragma once
#include <afxtempl.h>
#include "ccsprclc.h"

class CCFileStream;

class CCStaticCollect : public CCSuperCollect
{
public:
    CCStaticCollect(int nCapacity, short nAlignWidth, CCFontInfo* pFont);
    CCStaticCollect(LPCSTR lpszFile, short nRecordSize, short nAlignWidth, CCFontInfo* pFont);
    CCStaticCollect(short nItems, const char* pTable, short nRecordSize, short nAlignWidth,
                    CCFontInfo* pFont);
    virtual ~CCStaticCollect();

    virtual LPCSTR GetItemText(int i);          // null outside the list
    virtual LPCSTR GetItemRaw(int i, int nMax); // null outside the list
    virtual int    Add(LPCSTR lpszText, BOOL bReplaceWhenFull) { return 0; }
    virtual void   RemoveAll() {}
    virtual int    MoveToFront(int i) { return 0; }

    int  AddString(LPCSTR lpszText);
    void SetCapacity(int nNewCapacity);
    void SetReadOnly() { bReadOnly = TRUE; }

private:
    void   Init(short nAlignWidth, CCFontInfo* pFont);
    LPCSTR GetSource(int i);    // the item's text, in achText or the stored string

    BOOL                  bReadOnly;
    CArray<char*, char*>* pItems;
    CCFileStream*         pFile;
    char                  achText[150];
    short                 nRecordSize;
    const char*           pTable;
    char*                 pRecord;
};
