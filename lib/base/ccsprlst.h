// ccsprlst.h - the abstract list of strings behind every list window, with searches under an
// optional collation table and the fill protocol of lists that fill themselves in steps.
#pragma once
#include <afxwin.h>

class CCSuperList
{
public:
    CCSuperList();
    virtual ~CCSuperList();

    virtual LPCSTR GetItem(int i) = 0;
    virtual int    Compare(LPCSTR lpszA, LPCSTR lpszB);
    virtual int    GetCount() { return nCount; }
    virtual LPCSTR GetTipText(LPCSTR lpszCell, int nItem, short nColumn);
    virtual BOOL   FillStep() { return FALSE; }
    virtual LPCSTR GetItemText(int i) = 0;
    virtual int    CompareN(LPCSTR lpszA, LPCSTR lpszB, int n);
    virtual WORD   GetFillProgress() { return 100; }
    virtual LPCSTR GetItemRaw(int i, int nMax) = 0;
    virtual BOOL   FindPrefix(LPCSTR lpszKey, int* pnPos);
    virtual BOOL   Find(LPCSTR lpszKey);
    virtual void   StartFillByChar(char ch) {}
    virtual void   StartFillByValue(int n) { Refresh(); }
    virtual void   Refresh() {}

    void SetUnique(BOOL bSet) { bUnique = bSet; }
    // Taken only when it is 256 non-zero bytes followed by a zero; the caller keeps it alive.
    void SetCollation(const BYTE* pTable);

protected:
    BOOL        bUnique;
    int         nCount;
    const BYTE* pCollation;
    char        achTip[500];

private:
    char* MapKey(LPCSTR lpszKey, char* lpszDest);
    char* NewMappedKey(LPCSTR lpszKey);
};
