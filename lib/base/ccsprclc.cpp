// ccsprclc.cpp - the base of the string collections.
#include "ccsprclc.h"
#include <string.h>
#include "ccfntman.h"

CCSuperCollect::CCSuperCollect(int nCapacity)
    : pAlignFont(NULL), nCapacity(nCapacity), nIterPos(0), nAlignWidth(0)
{
}

void CCSuperCollect::SetAlignFont(short nWidth, CCFontInfo* pFont)
{
    ASSERT(pFont != NULL);
    nAlignWidth = nWidth;
    pAlignFont = pFont;
}

int CCSuperCollect::AddRecent(LPCSTR lpszText, BOOL bReplaceWhenFull)
{
    int i = Add(lpszText, bReplaceWhenFull);
    if (i == -1)
        return 0;
    return MoveToFront(i);
}

LPCSTR CCSuperCollect::Next()
{
    if (nIterPos >= GetCount())
        return NULL;
    return GetItemText(nIterPos++);
}

LPCSTR CCSuperCollect::AlignText(LPCSTR lpszText, char* lpszBuf, int nBufLen)
{
    // Without a font there is nothing to measure with: the text stays as it is.
    if (pAlignFont && g_pFontManager)
        return g_pFontManager->RightAlignText(nAlignWidth, pAlignFont, lpszText, lpszBuf, nBufLen);
    CopyText(lpszBuf, lpszText, nBufLen);
    return lpszBuf;
}

void CCSuperCollect::CopyText(char* lpszBuf, LPCSTR lpszText, int nBufLen)
{
    strncpy(lpszBuf, lpszText, nBufLen - 1);
    lpszBuf[nBufLen - 1] = 0;
}
