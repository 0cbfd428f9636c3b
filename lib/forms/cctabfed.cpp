// cctabfed.cpp - the framed-edit form item.
#include "cctabfed.h"
#include "ccfredit.h"

// Keeps the font, length limit, colours and text of a framed edit while no window is borrowed, and
// hands itself to the window as its record at attach. Setters store first and then forward to a
// held window, so a change made while hidden waits in the record.
CCTabFedt::CCTabFedt(CCSuperItemBank* pBank, CCRect rc, short nFontNo, short nMaxLength,
                     CCColor clrBackground, CCColor clrTextColour, char* lpszToolText, int nId)
    : CCTabItem(pBank, rc, NULL, nId, lpszToolText)
{
    nFont = nFontNo;
    nMaxLen = nMaxLength;
    clrBack = clrBackground;
    clrText = clrTextColour;
    // With a limit of 10, SetText keeps 9 characters and the terminator; a limit of 0 or less
    // gives 200 bytes.
    lpszText = new char[GetMaxText()];
    lpszText[0] = 0;
}

CCTabFedt::~CCTabFedt()
{
    delete[] lpszText;
}

BOOL CCTabFedt::Attach(CWnd* pParent)
{
    // Copied at every attach because Move changes rect alone.
    rc = rect;
    // The record is a second base at its own address, so the cast must come before the conversion
    // to LPARAM.
    return AttachWith(pParent, (LPARAM) static_cast<CCFrEditItemData*>(this));
}

int CCTabFedt::GetText(LPSTR lpszDest)
{
    if (pWnd)
        return ((CCFrEdit*)pWnd)->GetText(lpszDest);
    // Bounded as the window's copy is, so a caller's buffer of the maximum length is enough.
    if (nMaxLen <= 0)
        return 0;
    lstrcpyn(lpszDest, lpszText, nMaxLen);
    return (int)strlen(lpszDest);
}

void CCTabFedt::SetText(LPCSTR lpsz)
{
    lstrcpyn(lpszText, lpsz ? lpsz : "", GetMaxText());
    if (pWnd)
        ((CCFrEdit*)pWnd)->SetText(lpszText);
}

void CCTabFedt::SetColors(CCColor clrBackground, CCColor clrTextColour)
{
    clrBack = clrBackground;
    clrText = clrTextColour;
    if (pWnd)
        ((CCFrEdit*)pWnd)->SetColors(clrBackground, clrTextColour);
}

void CCTabFedt::SetFontNumber(short nFontNo)
{
    nFont = nFontNo;
    if (pWnd)
        ((CCFrEdit*)pWnd)->SetFontNumber(nFontNo);
}

void CCTabFedt::Inform(WORD nEvent)
{
    listeners.Send(CCM_ITEMEVENT, nEvent, (LPARAM) static_cast<CCTabItem*>(this), TRUE);
}
