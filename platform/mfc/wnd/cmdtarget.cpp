// CCmdTarget: message-map look-up and command dispatch.
#include <afxwin.h>

#include "msgmap.h"

static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP_ENTRY* p, UINT nMsg, UINT nCode, UINT nID)
{
    for (; p->nSig != AfxSig_end; p++) {
        if (p->nMessage == 0xC000) {
            if (nMsg == *(const UINT*)p->nSig)
                return p;
            continue;
        }
        if (p->nMessage == nMsg && p->nCode == nCode && nID >= p->nID && nID <= p->nLastID)
            return p;
    }
    return NULL;
}

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        if (const AFX_MSGMAP_ENTRY* p = FindEntry(pMap->lpEntries, nMsg, nCode, nID))
            return p;
    }
    return NULL;
}

// CCmdTarget's own table is empty: it ends every chain.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP messageMap = {NULL, &_messageEntries[0]};
    return &messageMap;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void*)
{
    UINT nMsg = HIWORD((DWORD)nCode) ? HIWORD((DWORD)nCode) : (UINT)WM_COMMAND;
    UINT nNotify = LOWORD((DWORD)nCode);
    if (nMsg == WM_NOTIFY || nMsg == WM_REFLECT_BASE + WM_NOTIFY) {
        NMHDR* pNMHDR = pExtra ? *(NMHDR**)pExtra : NULL;
        nNotify = pNMHDR ? pNMHDR->code : 0;
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), nMsg, nNotify, nID);
    if (!pEntry)
        return FALSE;
    MessageMapFunctions mmf;
    mmf.pfn = pEntry->pfn;
    switch (pEntry->nSig) {
    case AfxSig_cmd:
        (this->*mmf.pfn_cmd)();
        return TRUE;
    case AfxSig_cmdr:
        (this->*mmf.pfn_cmdr)(nID);
        return TRUE;
    case AfxSig_bcmd:
        return (this->*mmf.pfn_bcmd)();
    case AfxSig_notify:
    case AfxSig_bnotify: {
        struct NotifyArgs {
            NMHDR* pNMHDR;
            LRESULT* pResult;
        }* pArgs = (NotifyArgs*)pExtra;
        if (pEntry->nSig == AfxSig_bnotify)
            return (this->*mmf.pfn_bnotify)(pArgs->pNMHDR, pArgs->pResult);
        (this->*mmf.pfn_notify)(pArgs->pNMHDR, pArgs->pResult);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
