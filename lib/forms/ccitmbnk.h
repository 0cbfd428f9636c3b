// ccitmbnk.h - the control pool: the windows that form items borrow, made once per slot and
// lent again and again across pages and forms.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCSuperItemBank {
public:
    virtual CWnd* BorrowWnd(int nKind, CWnd* pParent) = 0;
    virtual BOOL  ReturnWnd(CWnd* pWnd) = 0;
    virtual ~CCSuperItemBank() {}
};

struct CCItemInfo {
    BOOL bInUse;
    int  nKind;
};

// Makes and creates the window of one kind: style 0, the rectangle (-100, -100, 10, 10), the
// parent and the control id. Null when the window could not be made.
typedef CWnd* (*CCMakeKindWnd)(CWnd* pParent, UINT nId);

class CCItemBank : public CCSuperItemBank {
public:
    enum { kKinds = 21, kListBoxKind = 8, kFirstId = 200 };

    CCItemBank();
    CWnd*         BorrowWnd(int nKind, CWnd* pParent) override;
    BOOL          ReturnWnd(CWnd* pWnd) override;
    virtual short CreateWnd(int nKind, CWnd* pParent);
    ~CCItemBank() override;

    int   GetSlotCount() const { return nSlots; }
    CWnd* GetSlotWnd(int nSlot) const { return nSlot >= 0 && nSlot < nSlots ? arWnd[nSlot] : NULL; }
    BOOL  IsSlotInUse(int nSlot) const { return nSlot >= 0 && nSlot < nSlots && arInfo[nSlot].bInUse; }

    // Each subsystem that makes a kind's window registers it once; the pool lends no window for
    // a kind nobody registered. The controls and views of the library register themselves with
    // the first pool.
    static void RegisterKind(int nKind, CCMakeKindWnd pfnMake);
    static BOOL IsKindRegistered(int nKind);

protected:
    CArray<CCItemInfo, CCItemInfo&> arInfo;
    CArray<CWnd*, CWnd*>            arWnd;
    short                           nSlots;
};

// The kinds of the controls and views beneath the forms.
void CCRegisterControlKinds();
