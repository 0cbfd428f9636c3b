// ccmemclc.cpp - the most-recently-used list in memory.
#include "ccmemclc.h"
#include "ccutils.h"
#include <string.h>

// Keeps a list of texts as heap copies, each slot below nCount owning one and the slots above it
// null. Add puts a new text last, or in place of the last one when the list is full, and returns
// its index; moving it to the front is a separate call to MoveToFront.
CCMemCollect::CCMemCollect(int nCapacity, short nAlignWidth, CCFontInfo* pFont)
    : CCSuperCollect(nCapacity < 0 ? 0 : nCapacity)
{
    this->nAlignWidth = nAlignWidth;
    pAlignFont = pFont;
    aItems.SetSize(this->nCapacity);
    for (int i = 0; i < this->nCapacity; i++)
        aItems.SetAt(i, NULL);
    achText[0] = 0;
}

CCMemCollect::~CCMemCollect()
{
    RemoveAll();
}

int CCMemCollect::Add(LPCSTR lpszText, BOOL bReplaceWhenFull)
{
    for (int i = 0; i < nCount; i++)
        if (strcmp(aItems[i], lpszText) == 0)
            return i;
    if (nCount < nCapacity) {
        aItems.SetAt(nCount, DupString(lpszText));
        nCount++;
    } else {
        // The second test covers a capacity of 0, where there is no last item to replace.
        if (!bReplaceWhenFull || nCount == 0)
            return -1;
        delete[] aItems[nCount - 1];
        aItems.SetAt(nCount - 1, DupString(lpszText));
    }
    return nCount - 1;
}

void CCMemCollect::RemoveAll()
{
    for (int i = 0; i < nCount; i++) {
        delete[] aItems[i];
        aItems.SetAt(i, NULL);
    }
    nCount = 0;
}

int CCMemCollect::MoveToFront(int i)
{
    if (i < 0 || i >= nCount)
        return 0;
    char* lpszItem = aItems[i];
    // A, B, C with i = 2 becomes C, A, B.
    for (int j = i; j > 0; j--)
        aItems.SetAt(j, aItems[j - 1]);
    aItems.SetAt(0, lpszItem);
    return 1;
}

LPCSTR CCMemCollect::GetItemText(int i)
{
    if (i < 0 || i >= nCount)
        return NULL;
    if (nAlignWidth <= 0)
        return aItems[i];
    // The result lies in achText and lasts until the next aligned call.
    return AlignText(aItems[i], achText, sizeof(achText));
}

LPCSTR CCMemCollect::GetItemRaw(int i, int nMax)
{
    if (i < 0 || i >= nCount)
        return NULL;
    return aItems[i];
}
