// ccstcclc.cpp - the lists filled once.
#include "ccstcclc.h"
#include "ccfstrm.h"
#include "ccutils.h"
#include <string.h>

// Serves strings by index from an owned array, a record file or a caller's table. Constructors run
// Init first, which clears the pointers, so that GetSource can tell the form by which one is set.
// A read passes from GetItemText through GetItemRaw, which checks the index, to GetSource, and
// ends in the shared achText, so the next read overwrites it. Only the array form can change,
// until SetReadOnly.
void CCStaticCollect::Init(short nAlignWidth, CCFontInfo* pFont)
{
    bReadOnly = FALSE;
    pItems = NULL;
    pFile = NULL;
    achText[0] = 0;
    nRecordSize = 0;
    pTable = NULL;
    pRecord = NULL;
    this->nAlignWidth = nAlignWidth;
    pAlignFont = pFont;
}

CCStaticCollect::CCStaticCollect(int nCapacity, short nAlignWidth, CCFontInfo* pFont)
    : CCSuperCollect(nCapacity < 0 ? 0 : nCapacity)
{
    Init(nAlignWidth, pFont);
    pItems = new CArray<char*, char*>;
    // The member holds the clamped capacity; the bare name is the parameter, which may be
    // negative.
    pItems->SetSize(this->nCapacity);
    for (int i = 0; i < this->nCapacity; i++)
        pItems->SetAt(i, NULL);
}

CCStaticCollect::CCStaticCollect(LPCSTR lpszFile, short nRecordSize, short nAlignWidth,
                                 CCFontInfo* pFont)
    : CCSuperCollect(0)
{
    Init(nAlignWidth, pFont);
    bReadOnly = TRUE;
    this->nRecordSize = nRecordSize;
    pFile = new CCFileStream(lpszFile, FSTRM_READ | FSTRM_ABSOLUTE);
    ASSERT(!pFile->IsFailed());
    // A file that does not open, or records of no size, give an empty list.
    if (!pFile->IsFailed() && nRecordSize > 0)
        nCount = (int)((DWORD)pFile->GetLength() / (DWORD)nRecordSize);
    // The extra byte holds the zero GetSource puts after the bytes read.
    pRecord = new char[(nRecordSize > 0 ? nRecordSize : 0) + 1];
    pRecord[0] = 0;
}

CCStaticCollect::CCStaticCollect(short nItems, const char* pTable, short nRecordSize,
                                 short nAlignWidth, CCFontInfo* pFont)
    : CCSuperCollect(0)
{
    Init(nAlignWidth, pFont);
    bReadOnly = TRUE;
    // The table is not copied and must outlive the list.
    this->pTable = pTable;
    this->nRecordSize = nRecordSize;
    nCount = (pTable && nRecordSize > 0 && nItems > 0) ? nItems : 0;
}

CCStaticCollect::~CCStaticCollect()
{
    if (pItems) {
        for (int i = 0; i < pItems->GetSize(); i++)
            delete[] pItems->GetAt(i);
        delete pItems;
    }
    delete[] pRecord;
    delete pFile;
}

// Stores its own copy and returns 1, or returns 0 when the list is read-only or full.
int CCStaticCollect::AddString(LPCSTR lpszText)
{
    if (bReadOnly || !pItems)
        return 0;
    ASSERT(nCount < nCapacity);
    if (nCount >= nCapacity)
        return 0;
    pItems->SetAt(nCount, DupString(lpszText));
    nCount++;
    return 1;
}

void CCStaticCollect::SetCapacity(int nNewCapacity)
{
    if (bReadOnly || !pItems || nNewCapacity < 0)
        return;
    // Strings past the new end are freed before SetSize drops their pointers: going from 5 to 3
    // with 4 items frees item 3.
    for (int i = nNewCapacity; i < nCount; i++)
        delete[] pItems->GetAt(i);
    if (nCount > nNewCapacity)
        nCount = nNewCapacity;
    int nOld = (int)pItems->GetSize();
    pItems->SetSize(nNewCapacity);
    for (int i = nOld; i < nNewCapacity; i++)
        pItems->SetAt(i, NULL);
    nCapacity = nNewCapacity;
}

LPCSTR CCStaticCollect::GetSource(int i)
{
    if (pItems)
        return pItems->GetAt(i);
    if (pTable) {
        // The record need not hold its terminator.
        int n = min((int)nRecordSize, (int)sizeof(achText) - 1);
        const char* pRec = pTable + (size_t)i * nRecordSize;
        int nLen = 0;
        while (nLen < n && pRec[nLen])
            nLen++;
        // Undoes the reversed storage: "cba" has nLen 3, so j = 0 takes index 2 and the result is
        // "abc".
        for (int j = 0; j < nLen; j++)
            achText[j] = pRec[nLen - 1 - j];
        achText[nLen] = 0;
        return achText;
    }
    pFile->Seek((LONG)i * nRecordSize, 0);
    UINT nRead = pFile->Read(pRecord, (UINT)nRecordSize);
    pRecord[nRead] = 0;
    return pRecord;
}

LPCSTR CCStaticCollect::GetItemRaw(int i, int nMax)
{
    if (i < 0 || i >= nCount)
        return NULL;
    LPCSTR lpszSource = GetSource(i);
    // The table form has already written into achText, and strncpy must not copy a buffer onto
    // itself.
    if (lpszSource != achText)
        CopyText(achText, lpszSource, sizeof(achText));
    return achText;
}

LPCSTR CCStaticCollect::GetItemText(int i)
{
    LPCSTR lpszText = GetItemRaw(i, 0);
    // Unlike the other collections, a negative width aligns too.
    if (!lpszText || nAlignWidth == 0)
        return lpszText;
    // The text lies in achText, which AlignText is about to fill, so it needs a separate source.
    char achRaw[sizeof(achText)];
    CopyText(achRaw, lpszText, sizeof(achRaw));
    return AlignText(achRaw, achText, sizeof(achText));
}
