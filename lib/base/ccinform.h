// ccinform.h - the listener lists of the controls: windows with a 16-bit event mask.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"

typedef CArray<CCInformData, CCInformData&> CCInformArray;

// Appends a listener at nCount and counts it; the list grows as needed.
inline void AddListener(CCInformArray& ar, short& nCount, void* pTarget, WORD wMask)
{
    CCInformData data = {pTarget, wMask};
    ar.SetAtGrow(nCount, data);
    nCount++;
}

// nMsg by SendMessage, wParam = the event, to every listener window whose mask shares a bit
// with the event, in the order they were added.
inline void SendToMasked(CCInformArray& ar, int nCount, UINT nMsg, WORD nEvent, LPARAM lParam)
{
    for (int i = 0; i < nCount; i++) {
        CWnd* pWnd = (CWnd*)ar[i].pTarget;
        if ((ar[i].wMask & nEvent) && pWnd && ::IsWindow(pWnd->m_hWnd))
            pWnd->SendMessage(nMsg, nEvent, lParam);
    }
}
