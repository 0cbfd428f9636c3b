// ccsprlst.cpp - the abstract list of strings.
#include "ccsprlst.h"
#include <string.h>

// Searches a sorted list of strings whose items a derived class supplies. Find and FindPrefix
// fetch items through GetItemRaw and compare them with Compare and CompareN, which here map both
// strings through the collation table first. The items must therefore stand in ascending order
// under the table in use. With bUnique set, equality after mapping is enough; otherwise a second
// pass looks for the key's own bytes.
CCSuperList::CCSuperList()
    : bUnique(TRUE), nCount(0), pCollation(NULL)
{
    achTip[0] = 0;
}

CCSuperList::~CCSuperList()
{
}

// A refused or null table leaves the earlier one in force. A zero among the 256 entries would end
// mapped keys early.
void CCSuperList::SetCollation(const BYTE* pTable)
{
    // Measured with a bound, so that a table without its terminating zero is not overrun.
    if (pTable && memchr(pTable, 0, 256) == NULL && pTable[256] == 0)
        pCollation = pTable;
}

char* CCSuperList::MapKey(LPCSTR lpszKey, char* lpszDest)
{
    char* p = lpszDest;
    // Read as BYTE, since a signed char of 0x80 or above would index before the table.
    for (const BYTE* s = (const BYTE*)lpszKey; *s; s++)
        *p++ = (char)(pCollation ? pCollation[*s] : *s);
    *p = 0;
    return lpszDest;
}

char* CCSuperList::NewMappedKey(LPCSTR lpszKey)
{
    return MapKey(lpszKey, new char[strlen(lpszKey) + 1]);
}

int CCSuperList::Compare(LPCSTR lpszA, LPCSTR lpszB)
{
    char* a = NewMappedKey(lpszA);
    char* b = NewMappedKey(lpszB);
    int nResult = strcmp(a, b);
    delete[] a;
    delete[] b;
    return nResult;
}

// Skips one space on either side before each comparison, and n counts compared pairs, not skipped
// spaces: "a b" and "ab" are equal for n = 2.
int CCSuperList::CompareN(LPCSTR lpszA, LPCSTR lpszB, int n)
{
    char* a = NewMappedKey(lpszA);
    char* b = NewMappedKey(lpszB);
    const BYTE* pa = (const BYTE*)a;
    const BYTE* pb = (const BYTE*)b;
    int nResult = 0;
    while (n > 0) {
        if (*pa == ' ')
            pa++;
        if (*pb == ' ')
            pb++;
        if (!*pa && !*pb)
            break;
        if (*pa != *pb) {
            nResult = *pa - *pb;
            break;
        }
        pa++;
        pb++;
        n--;
    }
    delete[] a;
    delete[] b;
    return nResult;
}

LPCSTR CCSuperList::GetTipText(LPCSTR lpszCell, int nItem, short nColumn)
{
    strncpy(achTip, lpszCell, sizeof(achTip) - 1);
    achTip[sizeof(achTip) - 1] = 0;
    return achTip;
}

BOOL CCSuperList::Find(LPCSTR lpszKey)
{
    int nLen = (int)strlen(lpszKey);
    int lo = 0, hi = nCount - 1, mid = 0;
    BOOL bFound = FALSE;
    while (lo <= hi) {
        mid = (lo + hi) >> 1;
        int c = Compare(GetItemRaw(mid, nLen), lpszKey);
        if (c < 0)
            lo = mid + 1;
        else if (c > 0)
            hi = mid - 1;
        else {
            bFound = TRUE;
            break;
        }
    }
    if (!bFound)
        return FALSE;
    if (bUnique)
        return TRUE;

    // Equal under the collation table is not the same key: find the run of equal items and
    // look in it for the key's own bytes.
    int i = mid;
    // The binary search may land anywhere in the run, so step back to its start.
    while (i > 0 && Compare(GetItemRaw(i - 1, nLen), lpszKey) == 0)
        i--;
    for (; i < nCount; i++) {
        LPCSTR lpszItem = GetItemRaw(i, nLen);
        if (Compare(lpszItem, lpszKey) != 0)
            return FALSE;
        if (strncmp(lpszItem, lpszKey, nLen) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL CCSuperList::FindPrefix(LPCSTR lpszKey, int* pnPos)
{
    if (!*lpszKey) {
        *pnPos = 0;
        return TRUE;
    }
    int nLen = (int)strlen(lpszKey);
    int lo = 0, hi = nCount - 1;
    // Ends with lo at the first item not below the key: for "b" in "a", "ba", "c" that is 1.
    while (lo <= hi) {
        int mid = (lo + hi) >> 1;
        if (Compare(GetItemRaw(mid, nLen), lpszKey) < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    *pnPos = lo;
    // Every item sorts below the key: the position becomes the last item, or -1 in an empty list.
    if (lo == nCount) {
        *pnPos = nCount - 1;
        return FALSE;
    }
    if (CompareN(GetItemRaw(lo, nLen), lpszKey, nLen) != 0)
        return FALSE;
    if (bUnique)
        return TRUE;
    for (; *pnPos < nCount; (*pnPos)++) {
        LPCSTR lpszItem = GetItemRaw(*pnPos, nLen);
        if (CompareN(lpszItem, lpszKey, nLen) != 0)
            return FALSE;
        if (strncmp(lpszItem, lpszKey, nLen) == 0)
            return TRUE;
    }
    return FALSE;
}
