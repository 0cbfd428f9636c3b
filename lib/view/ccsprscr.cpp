// ccsprscr.cpp - the scroll-bar interface's own operations.
#include "ccsprscr.h"
#include "ccmsg.h"

// Holds the range, steps, position and listeners common to the scroll bars and leaves movement to
// the derived class; nInformCount, not the array size, tells how many listeners are registered.
CCSuperScrollBar::CCSuperScrollBar(int nMinimum, int nMaximum, int nPageStep)
    : bCreated(FALSE), nLineStep(1), nMax(nMaximum), nMin(nMinimum), nPage(nPageStep),
      nPos(nMinimum), nInformCount(0)
{
    arInformWnd.SetSize(3);
}

int CCSuperScrollBar::GetPos()
{
    return nPos;
}

void CCSuperScrollBar::GetRange(int* pnMin, int* pnMax)
{
    *pnMin = nMin;
    *pnMax = nMax;
}

BOOL CCSuperScrollBar::IsAtMax(int nPosition)
{
    return nPosition == nMax;
}

void CCSuperScrollBar::SetImages(CCImagePart*, CCImagePart*)
{
}

void CCSuperScrollBar::SetLineStep(int nStep)
{
    nLineStep = nStep;
}

void CCSuperScrollBar::SetPageStep(int nStep)
{
    nPage = nStep;
}

BOOL CCSuperScrollBar::AddInformWnd(CWnd* pWnd)
{
    if (nInformCount >= arInformWnd.GetSize())
        arInformWnd.SetSize(nInformCount + 1);
    arInformWnd[nInformCount] = pWnd;
    nInformCount++;
    return TRUE;
}

void CCSuperScrollBar::InformListeners(UINT nCode)
{
    // SendMessage waits for each listener in turn. In a class with several bases the interface
    // pointer sent can differ from the window object's address.
    for (short i = 0; i < nInformCount; i++)
        if (arInformWnd[i])
            arInformWnd[i]->SendMessage(CCM_SCROLL, nCode, (LPARAM)this);
}
