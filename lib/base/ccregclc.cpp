// ccregclc.cpp - the most-recently-used list in the application profile.
#include "ccregclc.h"
#include "ccutils.h"
#include <stdio.h>
#include <string.h>

// Keeps the list in the application profile: each text under a numbered value, and the order as an
// array of those numbers in one binary value. The constructor loads the order and the destructor
// stores it, while Add writes a new text at once. MoveToFront therefore only shifts numbers in
// pOrder. Texts are read from the profile on each access into the shared buffer achText, so a
// returned pointer holds its text only until the next read.
static const char s_szOrderValue[] = "MRUList";
static const char s_szRegistryKey[] = "ZELK";
static const int  MAX_CAPACITY = 0x3FFF;

CCRegCollect::CCRegCollect(LPCSTR lpszSection, int nCapacity)
    : CCSuperCollect(nCapacity), lpstrSection(NULL), pOrder(NULL), nCap(0)
{
    ASSERT(lpszSection != NULL && *lpszSection);
    ASSERT(nCapacity >= 0 && nCapacity <= MAX_CAPACITY);
    if (this->nCapacity < 0 || this->nCapacity > MAX_CAPACITY)
        this->nCapacity = nCapacity < 0 ? 0 : MAX_CAPACITY;
    nCap = (short)this->nCapacity;
    lpstrSection = DupString(lpszSection ? lpszSection : "");
    achText[0] = 0;
    pOrder = new short[nCap + 1];
    // The zeros matter: Add takes the number for the last free place from here.
    memset(pOrder, 0, (nCap + 1) * sizeof(short));

    BYTE* pData = NULL;
    UINT nBytes = 0;
    if (AfxGetApp()->GetProfileBinary(lpstrSection, s_szOrderValue, &pData, &nBytes) && pData) {
        // A list stored by a larger collection keeps only what fits.
        int n = min((int)(nBytes / 2), (int)nCap);
        // Low byte first, as the destructor writes it: bytes 2, 1 give 258.
        for (int i = 0; i < n; i++)
            pOrder[i] = (short)(pData[2 * i] | (pData[2 * i + 1] << 8));
        nCount = n;
    }
    delete[] pData;
}

CCRegCollect::~CCRegCollect()
{
    if (nCount > 0) {
        BYTE* pData = new BYTE[nCount * 2];
        for (int i = 0; i < nCount; i++) {
            pData[2 * i] = (BYTE)(pOrder[i] & 0xFF);
            pData[2 * i + 1] = (BYTE)((pOrder[i] >> 8) & 0xFF);
        }
        AfxGetApp()->WriteProfileBinary(lpstrSection, s_szOrderValue, pData, nCount * 2);
        delete[] pData;
    }
    delete[] lpstrSection;
    delete[] pOrder;
}

void CCRegCollect::ValueName(short nNumber, char* lpszName)
{
    sprintf(lpszName, "%05ld", (long)nNumber);
}

LPCSTR CCRegCollect::ReadValue(short nNumber)
{
    char achName[16];
    ValueName(nNumber, achName);
    CString str = AfxGetApp()->GetProfileString(lpstrSection, achName, "");
    CopyText(achText, str, sizeof(achText));
    return achText;
}

int CCRegCollect::Add(LPCSTR lpszText, BOOL bReplaceWhenFull)
{
    // Stored as it is read back, so that a long text is found again.
    char achNew[sizeof(achText)];
    // Copied before the search, whose reads overwrite achText, so lpszText may itself point there.
    CopyText(achNew, lpszText, sizeof(achNew));
    for (int i = 0; i < nCount; i++)
        if (strcmp(ReadValue(pOrder[i]), achNew) == 0)
            return i;

    short nNumber;
    if (nCount < nCap) {
        nCount++;
        // With capacity 3, a list started empty gets the numbers 1, 2 and then 0, the last from
        // the zeroed slot.
        nNumber = nCount < nCap ? (short)nCount : pOrder[nCap - 1];
    } else {
        if (!bReplaceWhenFull || nCap == 0)
            return -1;
        // The last entry's number is used again, so its stored text is overwritten.
        nNumber = pOrder[nCount - 1];
    }
    pOrder[nCount - 1] = nNumber;
    char achName[16];
    ValueName(nNumber, achName);
    AfxGetApp()->WriteProfileString(lpstrSection, achName, achNew);
    return nCount - 1;
}

int CCRegCollect::MoveToFront(int i)
{
    ASSERT(i >= 0 && i < nCount);
    if (i < 0 || i >= nCount)
        return 0;
    short nNumber = pOrder[i];
    // Order 1, 2, 0 with i = 2 becomes 0, 1, 2; the ranges overlap, hence memmove.
    memmove(pOrder + 1, pOrder, i * sizeof(short));
    pOrder[0] = nNumber;
    return 1;
}

void CCRegCollect::RemoveAll()
{
    nCount = 0;
    memset(pOrder, 0, (nCap + 1) * sizeof(short));

    char achKey[100];
    // The inner key goes first, because RegDeleteKey does not delete a key that still has subkeys.
    int n = snprintf(achKey, sizeof(achKey), "Software\\%s\\%s\\%s\\%s", s_szRegistryKey,
                     AfxGetAppName(), lpstrSection, s_szOrderValue);
    // snprintf returns the full length, so a path cut to fit is skipped rather than naming another
    // key.
    if (n > 0 && n < (int)sizeof(achKey))
        RegDeleteKey(HKEY_CURRENT_USER, achKey);
    n = snprintf(achKey, sizeof(achKey), "Software\\%s\\%s\\%s", s_szRegistryKey,
                 AfxGetAppName(), lpstrSection);
    if (n > 0 && n < (int)sizeof(achKey))
        RegDeleteKey(HKEY_CURRENT_USER, achKey);
    // A private profile keeps the section after the registry keys are gone; without this the
    // cleared history would come back at the next start.
    AfxGetApp()->WriteProfileString(lpstrSection, NULL, NULL);
}

// Outside the list this gives an empty text, where CCMemCollect gives null; nMax is not used.
LPCSTR CCRegCollect::GetItemRaw(int i, int nMax)
{
    ASSERT(i >= 0 && i < nCount);
    if (i < 0 || i >= nCount) {
        achText[0] = 0;
        return achText;
    }
    return ReadValue(pOrder[i]);
}

LPCSTR CCRegCollect::GetItemText(int i)
{
    LPCSTR lpszText = GetItemRaw(i, 0);
    if (nAlignWidth <= 0)
        return lpszText;
    char achRaw[sizeof(achText)];
    // lpszText points into achText, which AlignText is about to fill, so it needs a source of its
    // own.
    CopyText(achRaw, lpszText, sizeof(achRaw));
    return AlignText(achRaw, achText, sizeof(achText));
}
