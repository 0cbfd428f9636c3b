// ccscritm.h - what a scroll-bar form item hands to the bar it borrows. The form item derives
// from this record and sends CCM_ATTACH and CCM_DETACH with lParam = a pointer to this base, so
// the bars need nothing of the forms library.
#pragma once
#include <afxwin.h>
#include "ccrect.h"

class CCImagePart;

class CCScrollItemData {
public:
    CCScrollItemData()
        : bHorz(0), pTrack(NULL), pThumb(NULL), nArrowLen(0), nLineStep(1), nMax(100), nMin(0),
          nPage(10), nPos(0) {}
    virtual ~CCScrollItemData() {}

    // The item tells its own listeners of a scroll action of the bar it borrows.
    virtual void  Inform(UINT nCode) = 0;
    // A view or list attached to an item drives the item's scroll-bar item through these
    // instead of a bar of its own; each goes on to the bar the item borrows, if any.
    virtual CWnd* GetWnd() = 0;
    virtual int   GetPos() = 0;
    virtual void  SetPos(int nPosition, BOOL bRedraw) = 0;
    virtual void  SetPageStep(int nStep) = 0;
    virtual void  HandleKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags) = 0;
    virtual void  SetRange(int nMinimum, int nMaximum, BOOL bReset) = 0;

    CCRect       rc;          // exclusive right and bottom
    DWORD        bHorz;       // non-zero: horizontal
    CCImagePart* pTrack;      // image bar only; not owned
    CCImagePart* pThumb;
    WORD         nArrowLen;
    int          nLineStep;
    int          nMax;
    int          nMin;
    int          nPage;
    int          nPos;
};
