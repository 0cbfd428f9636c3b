// CCmdTarget: message-map look-up and command dispatch.
#include <afxwin.h>

#include "msgmap.h"

// *pbRegistered: an entry of a registered message was passed, whose number is read now.
static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP_ENTRY* p, UINT nMsg, UINT nCode, UINT nID,
                                         bool* pbRegistered)
{
    for (; p->nSig != AfxSig_end; p++) {
        if (p->nMessage == 0xC000) {
            *pbRegistered = true;
            if (nMsg == *(const UINT*)p->nSig)
                return p;
            continue;
        }
        if (p->nMessage == nMsg && p->nCode == nCode && nID >= p->nID && nID <= p->nLastID)
            return p;
    }
    return NULL;
}

namespace {

// The same look-ups come again and again (each notification a control sends its parent asks
// the child's maps and the parent's), so their answers are kept, found or not. A class's map
// is a fixed table, so an answer holds for good, unless the search passed an entry of a
// registered message: that number is a variable, and such an answer is not kept.
struct CachedLookup {
    const AFX_MSGMAP* pMap;
    UINT nMsg, nCode, nID;
    const AFX_MSGMAP_ENTRY* pEntry;
};
constexpr size_t kCachedLookups = 512;
thread_local CachedLookup t_lookups[kCachedLookups];

size_t LookupSlot(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    size_t h = (size_t)(uintptr_t)pMap >> 3;
    h = (h ^ nMsg) * 0x9E3779B1u;
    h = (h ^ nCode) * 0x9E3779B1u;
    h = (h ^ nID) * 0x9E3779B1u;
    return (h >> 7) % kCachedLookups;
}

} // namespace

const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    if (!pMap)
        return NULL;
    CachedLookup& slot = t_lookups[LookupSlot(pMap, nMsg, nCode, nID)];
    if (slot.pMap == pMap && slot.nMsg == nMsg && slot.nCode == nCode && slot.nID == nID)
        return slot.pEntry;
    const AFX_MSGMAP* pFirst = pMap;
    const AFX_MSGMAP_ENTRY* pFound = NULL;
    bool bRegistered = false;
    for (; pMap && !pFound; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL)
        pFound = FindEntry(pMap->lpEntries, nMsg, nCode, nID, &bRegistered);
    if (!bRegistered)
        slot = CachedLookup{pFirst, nMsg, nCode, nID, pFound};
    return pFound;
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
