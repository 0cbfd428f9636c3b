// cctabitm.cpp - the form item's borrowing, showing, focus and hit test.
#include "cctabitm.h"
#include "ccitmbnk.h"

#include <crtdbg.h>
#include <string.h>
#include <set>

namespace {

// The items alive, so that an event's lParam can be told apart from a window.
std::set<const void*>& LiveItems()
{
    // Built on first use, so an item constructed during static initialisation in another source
    // file already finds the set.
    static std::set<const void*> s_items;
    return s_items;
}

// The listener lists alive, so that an item can leave every list it is in.
std::set<CCItemListeners*>& LiveLists()
{
    static std::set<CCItemListeners*> s_lists;
    return s_lists;
}

} // namespace

// The inclusive edges become exclusive here, as Width and PtInRect expect: left 10 and right 99
// are stored as 10 and 100, a width of 90.
CCTabItem::CCTabItem(CCSuperItemBank* pBank, CCRect rc, LPCSTR lpszName, int nId, char* lpszToolText)
    : bAttached(FALSE), bDisabled(FALSE), bHidden(FALSE), bFocusPending(FALSE), pBank(pBank),
      pWndRegion(NULL), pWnd(NULL), nId(nId), pszName(NULL), pszToolText(lpszToolText),
      bTabStop(TRUE), rect(rc.left, rc.top, rc.right + 1, rc.bottom + 1)
{
    SetName(lpszName);
    LiveItems().insert(this);
}

CCTabItem::~CCTabItem()
{
    LiveItems().erase(this);
    // Takes the item out of every listener list still alive, since a later Send would otherwise
    // call GetWnd on a destroyed object.
    CCItemListeners::DropItem(this);
    delete[] pszName;
    // The copy of the region belongs to the window it was given to.
    rgnCopy.Detach();
}

void CCTabItem::SetName(LPCSTR lpszName)
{
    delete[] pszName;
    // Cleared before the allocation, so that if new throws, the destructor does not free the old
    // name twice.
    pszName = NULL;
    if (lpszName) {
        pszName = new char[strlen(lpszName) + 1];
        strcpy(pszName, lpszName);
    }
}

CWnd* CCTabItem::SenderWnd(LPARAM lParam)
{
    const CCTabItem* pItem = (const CCTabItem*)lParam;
    // Only the address is compared, so lParam may point to a window. Senders must pass the
    // CCTabItem address, which is what the constructor registered.
    if (LiveItems().count(pItem))
        return const_cast<CCTabItem*>(pItem)->GetWnd();
    return (CWnd*)lParam;
}

BOOL CCTabItem::CreateWnd(CWnd* pParent)
{
    if (pWnd)
        _RPTF0(_CRT_WARN, "Item Error : a window is already borrowed\n");
    pWnd = pBank->BorrowWnd(GetKind(), pParent);
    if (pWndRegion && pWnd) {
        if (rgnCopy.m_hObject)
            rgnCopy.Detach();
        // CopyRgn needs an existing region as its destination, hence the 1 by 1 placeholder. A
        // copy is made because the system owns a region once SetWindowRgn has taken it, and the
        // caller keeps its own.
        rgnCopy.CreateRectRgn(0, 0, 1, 1);
        rgnCopy.CopyRgn(pWndRegion);
        pWnd->SetWindowRgn((HRGN)rgnCopy.m_hObject, TRUE);
    }
    return pWnd != NULL;
}

BOOL CCTabItem::ReleaseWnd()
{
    if (!pWnd) {
        _RPTF0(_CRT_WARN, "Item Error : no window to give back\n");
        return FALSE;
    }
    // Undoes Enable(FALSE) before the window returns to the bank, or its next borrower would start
    // disabled.
    pWnd->ModifyStyle(WS_DISABLED, 0);
    BOOL bResult = pBank->ReturnWnd(pWnd);
    pWnd = NULL;
    return bResult;
}

BOOL CCTabItem::AttachWith(CWnd* pParent, LPARAM lRecord)
{
    if (!CreateWnd(pParent))
        return FALSE;
    pWnd->SendMessage(CCM_ATTACH, 0, lRecord);
    return TRUE;
}

BOOL CCTabItem::DetachWith(LPARAM lRecord)
{
    // Sent while the window is still held, so it can let go of the record before another item
    // borrows it.
    if (pWnd)
        pWnd->SendMessage(CCM_DETACH, 0, lRecord);
    ReleaseWnd();
    return TRUE;
}

BOOL CCTabItem::Show(CWnd* pParent)
{
    if (bAttached)
        return TRUE;
    bAttached = Attach(pParent);
    // Hidden, disabled and focus requests made without a window were only recorded in flags; they
    // take effect now that one exists.
    if (pWnd) {
        if (bHidden)
            pWnd->ShowWindow(SW_HIDE);
        if (bDisabled)
            pWnd->ModifyStyle(0, WS_DISABLED);
        if (bFocusPending) {
            pWnd->SetFocus();
            bFocusPending = FALSE;
        }
    }
    return bAttached;
}

BOOL CCTabItem::Hide()
{
    if (pWndRegion && pWnd) {
        // The shape is removed before Detach gives the window back, so the next borrower does not
        // inherit it. The handle is then detached, not deleted, because the system owns it.
        pWnd->SetWindowRgn(NULL, TRUE);
        rgnCopy.Detach();
    }
    if (bAttached)
        bAttached = !Detach();
    return !bAttached;
}

void CCTabItem::Enable(BOOL bEnable)
{
    bDisabled = !bEnable;
    if (pWnd)
        pWnd->ModifyStyle(bEnable ? WS_DISABLED : 0, bEnable ? 0 : WS_DISABLED);
}

// Works without a window too, from the rectangle and the flags. With one, an invisible parent
// means that no point hits.
int CCTabItem::HitTest(int x, int y)
{
    if (pWnd) {
        CWnd* pParent = pWnd->GetParent();
        if (pParent && !pParent->IsWindowVisible())
            return CC_NO_ITEM;
    }
    if (!bDisabled && !bHidden && rect.PtInRect(CPoint(x, y)))
        return nId;
    return CC_NO_ITEM;
}

CCTabItem* CCTabItem::GetFocusItem()
{
    return this;
}

CRect* CCTabItem::GetToolRect(CRect* pOut)
{
    // Relative to the item's own corner, and empty when there is no tool text.
    if (pszToolText)
        pOut->SetRect(0, 0, rect.Width(), rect.Height());
    else
        pOut->SetRect(0, 0, 0, 0);
    return pOut;
}

BOOL CCTabItem::HasFocus()
{
    // True only for the borrowed window itself; focus in one of its child windows does not count.
    return pWnd && ::GetFocus() == pWnd->m_hWnd;
}

BOOL CCTabItem::TakeFocus(BOOL bForward)
{
    (void)bForward;
    if (!bTabStop || bDisabled)
        return FALSE;
    if (pWnd) {
        CWnd* pParent = pWnd->GetParent();
        if (pParent && !pParent->IsWindowVisible())
            return FALSE;
        pWnd->SetFocus();
        return TRUE;
    }
    // Without a window the request still succeeds, and Show sets the focus after attaching.
    bFocusPending = TRUE;
    return TRUE;
}

BOOL CCTabItem::OnTab(BOOL bForward, BOOL bWrap)
{
    (void)bForward;
    (void)bWrap;
    return FALSE;
}

BOOL CCTabItem::SetVisible(BOOL bVisible)
{
    bHidden = !bVisible;
    if (pWnd)
        return pWnd->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CCTabItem::Move(int left, int top, int right, int bottom)
{
    // These edges are already exclusive, so nothing is added as in the constructor.
    rect.SetRect(left, top, right, bottom);
    if (pWnd)
        pWnd->MoveWindow(&rect, TRUE);
}

CCItemListeners::CCItemListeners() : nCount(0)
{
    // Only reserves room; nCount says how many records are valid.
    ar.SetSize(3);
    LiveLists().insert(this);
}

CCItemListeners::~CCItemListeners()
{
    LiveLists().erase(this);
}

void CCItemListeners::DropItem(CCTabItem* pItem)
{
    // AddItem stored the CCItemWndLink address as an untyped pointer, so the comparison needs that
    // same base address.
    const void* pTarget = static_cast<CCItemWndLink*>(pItem);
    for (CCItemListeners* pList : LiveLists())
        pList->Drop(pTarget);
}

void CCItemListeners::Drop(const void* pTarget)
{
    int nKept = 0;
    for (int i = 0; i < nCount; i++) {
        CCInformData data = ar[i];
        if ((data.wMask & 0x8000) && data.pTarget == pTarget)
            continue;
        // Closes gaps while keeping the order: dropping the second of three records moves the
        // third to index 1 and leaves a count of 2. The old slot stays in the array until Add
        // overwrites it.
        ar[nKept++] = data;
    }
    nCount = (short)nKept;
}

BOOL CCItemListeners::Add(void* pTarget, WORD wMask)
{
    CCInformData data = {pTarget, wMask};
    ar.SetAtGrow(nCount, data);
    nCount++;
    return TRUE;
}

void CCItemListeners::Send(UINT nMsg, WPARAM wParam, LPARAM lParam, BOOL bTestMask, BOOL bLiveOnly)
{
    for (int i = 0; i < nCount; i++) {
        CCInformData data = ar[i];
        // Event 4 reaches a mask of 6 but not one of 3. Bit 15 is set in every item record, so an
        // event carrying it would match them all.
        if (bTestMask && !(data.wMask & (WORD)wParam))
            continue;
        CWnd* pTarget = (data.wMask & 0x8000) ? ((CCItemWndLink*)data.pTarget)->GetWnd()
                                              : (CWnd*)data.pTarget;
        // An item whose page is hidden holds no window, so it misses the event; nothing is queued
        // for it.
        if (!pTarget)
            continue;
        if (bLiveOnly && !::IsWindow(pTarget->m_hWnd))
            continue;
        pTarget->SendMessage(nMsg, wParam, lParam);
    }
}
