// ccitmbnk.cpp - the control pool: lends the lowest free window of a kind, makes one when none
// is free, takes windows back hidden and parentless.
#include "ccitmbnk.h"

#include <crtdbg.h>

namespace {

// Lends windows by kind number and keeps them for reuse. The table of make functions is shared by
// all pools, while each pool has arWnd and arInfo, two arrays under one slot index. BorrowWnd
// takes the first free slot of the kind or has CreateWnd append one; ReturnWnd finds the slot by
// its window and frees it for the next borrower.
CCMakeKindWnd s_apfnMake[CCItemBank::kKinds];
const CRect   s_rcOffscreen(-100, -100, 10, 10);

} // namespace

void CCItemBank::RegisterKind(int nKind, CCMakeKindWnd pfnMake)
{
    if (nKind >= 0 && nKind < kKinds)
        s_apfnMake[nKind] = pfnMake;
}

BOOL CCItemBank::IsKindRegistered(int nKind)
{
    return nKind >= 0 && nKind < kKinds && s_apfnMake[nKind] != NULL;
}

CCItemBank::CCItemBank() : nSlots(0)
{
    CCRegisterControlKinds();
}

CCItemBank::~CCItemBank()
{
    for (int i = 0; i < nSlots; i++) {
        CWnd* pWnd = arWnd[i];
        if (!pWnd)
            continue;
        // The window may be gone already, for instance destroyed with its parent; the object is
        // still the pool's to delete.
        if (::IsWindow(pWnd->m_hWnd))
            pWnd->DestroyWindow();
        delete pWnd;
    }
}

short CCItemBank::CreateWnd(int nKind, CWnd* pParent)
{
    if (!IsKindRegistered(nKind)) {
        _RPTF1(_CRT_WARN, "Bank Error : no window class for kind %d\n", nKind);
        return -1;
    }
    // The control id follows from the slot: slot 0 gets 200, slot 3 gets 203.
    CWnd* pWnd = s_apfnMake[nKind](pParent, nSlots + kFirstId);
    if (!pWnd)
        return -1;
    // The new slot starts out free; BorrowWnd marks it once the window is about to be lent.
    CCItemInfo info = {FALSE, nKind};
    arWnd.SetAtGrow(nSlots, pWnd);
    arInfo.SetAtGrow(nSlots, info);
    return nSlots++;
}

CWnd* CCItemBank::BorrowWnd(int nKind, CWnd* pParent)
{
    int nFreeIdx = -1;
    for (int i = 0; i < nSlots && nFreeIdx < 0; i++)
        if (!arInfo[i].bInUse && arInfo[i].nKind == nKind)
            nFreeIdx = i;
    if (nFreeIdx < 0)
        nFreeIdx = CreateWnd(nKind, pParent);
    else if (nKind == kListBoxKind) {
        // A list box starts fresh on every lending, under its slot's control id.
        CWnd* pOld = arWnd[nFreeIdx];
        UINT nOldId = pOld->GetDlgCtrlID();
        delete pOld;
        arWnd[nFreeIdx] = s_apfnMake[nKind](pParent, nOldId);
    }
    if (nFreeIdx < 0)
        return NULL;
    CWnd* pWnd = arWnd[nFreeIdx];
    if (!pWnd)
        return NULL;
    arInfo[nFreeIdx].bInUse = TRUE;
    arInfo[nFreeIdx].nKind = nKind;
    pWnd->SetParent(pParent);
    pWnd->ShowWindow(SW_SHOW);
    if (!::IsWindow(pWnd->m_hWnd))
        _RPTF0(_CRT_WARN, "Bank Error : the lent window is not a window\n");
    return pWnd;
}

BOOL CCItemBank::ReturnWnd(CWnd* pWnd)
{
    if (!pWnd || !::IsWindow(pWnd->m_hWnd))
        _RPTF0(_CRT_WARN, "Bank Error : the returned window is not a window\n");
    for (int i = 0; i < nSlots; i++) {
        if (arWnd[i] != pWnd)
            continue;
        // Hidden first, because without a parent a visible window would show up on the desktop.
        pWnd->ShowWindow(SW_HIDE);
        pWnd->SetParent(NULL);
        arInfo[i].bInUse = FALSE;
        return TRUE;
    }
    return FALSE;
}
