// cctabitm.h - the form item: a logical control that keeps its settings and the user's state
// itself and borrows a window of its kind from the control pool only while its page is shown.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccmsg.h"
#include "ccrect.h"
#include "ccstcitm.h"

class CCSuperItemBank;

// HitTest's answer for a point on no item.
#define CC_NO_ITEM ((int)0x80000001)

// Every item is also a listener link, so that the controls reach it through the window it holds.
class CCTabItem : public CCItemWndLink {
public:
    // rect comes with inclusive right and bottom edges; lpszName is copied, the tool text is
    // only pointed to.
    CCTabItem(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, int nId, char* lpszToolText);

    virtual BOOL       Attach(CWnd* pParent) = 0;
    virtual BOOL       Detach() = 0;
    ~CCTabItem() override;
    virtual BOOL       Show(CWnd* pParent);
    virtual BOOL       Hide();
    virtual void       Enable(BOOL bEnable);
    virtual int        HitTest(int x, int y);
    virtual CCTabItem* GetFocusItem();
    virtual CRect*     GetToolRect(CRect* pOut);
    virtual int        GetKind() = 0;
    virtual BOOL       HasFocus();
    virtual BOOL       TakeFocus(BOOL bForward);
    virtual BOOL       OnTab(BOOL bForward, BOOL bWrap);

    CWnd*  GetWnd() override { return pWnd; }
    // The window behind an event's lParam: the window a live item holds (null while it holds
    // none), or lParam itself when a free window sent the event.
    static CWnd* SenderWnd(LPARAM lParam);
    LPCSTR GetName() const { return pszName; }
    char*  GetToolText() const { return pszToolText; }
    int    GetId() const { return nId; }
    BOOL   IsAttached() const { return bAttached; }
    BOOL   IsEnabled() const { return !bDisabled; }
    BOOL   IsVisible() const { return !bHidden; }
    BOOL   IsTabStop() const { return bTabStop; }
    const CCRect& GetRect() const { return rect; }

    void SetName(LPCSTR lpszName);
    void SetToolText(char* lpszText) { pszToolText = lpszText; }
    void SetTabStop(BYTE bStop) { bTabStop = bStop != 0; }
    // The shape, in the window's own coordinates, that the next borrowed window gets a copy of.
    void SetRegion(CRgn* pRegion) { pWndRegion = pRegion; }
    BOOL SetVisible(BOOL bVisible);
    // Exclusive right and bottom.
    void Move(int left, int top, int right, int bottom);

protected:
    // The two halves of borrowing, for the kinds' Attach and Detach.
    BOOL CreateWnd(CWnd* pParent);
    BOOL ReleaseWnd();
    // The attach and detach messages of the kinds that follow the common protocol; lParam of the
    // attach message is what the window expects (the kind's record).
    BOOL AttachWith(CWnd* pParent, LPARAM lRecord);
    BOOL DetachWith(LPARAM lRecord);

    BOOL              bAttached;
    BOOL              bDisabled;
    BOOL              bHidden;
    BOOL              bFocusPending;
    CCSuperItemBank*  pBank;
    CRgn              rgnCopy;
    CRgn*             pWndRegion;
    CWnd*             pWnd;
    int               nId;
    char*             pszName;
    char*             pszToolText;
    BOOL              bTabStop;
    CCRect            rect;
};

typedef CArray<CCInformData, CCInformData&> CCItemInformArray;

// A listener list of a form item with the count kept beside it. Records with mask bit 15 name
// a form item and reach the window it borrows at that moment, or nothing.
class CCItemListeners {
public:
    CCItemListeners();
    ~CCItemListeners();

    // Bit 15 marks item records, so a window's mask never carries it (0xFFFF: every event).
    BOOL AddWnd(CWnd* pWnd, WORD wMask) { return Add(pWnd, (WORD)(wMask & 0x7FFF)); }
    BOOL AddItem(CCTabItem* pItem, WORD wMask)
    {
        return Add(static_cast<CCItemWndLink*>(pItem), (WORD)(wMask | 0x8000));
    }
    int  GetCount() const { return nCount; }
    // bTestMask: skip records whose mask shares no bit with wParam. bLiveOnly: skip windows
    // that are not live windows.
    void Send(UINT nMsg, WPARAM wParam, LPARAM lParam, BOOL bTestMask, BOOL bLiveOnly = FALSE);
    // Every list forgets an item that is being destroyed, so that none keeps a pointer to it.
    static void DropItem(CCTabItem* pItem);

private:
    BOOL Add(void* pTarget, WORD wMask);
    void Drop(const void* pTarget);

    CCItemInformArray ar;
    short             nCount;
};
