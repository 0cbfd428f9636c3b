// ccraditm.h - what a radio-strip form item and a tab container hand to the windows they
// borrow (CCM_ATTACH, lParam = a pointer to the record's base).
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImage;

class CCRadioItemData {
public:
    CCRadioItemData()
        : bAnimate(FALSE), bRtl(TRUE), bCycle(FALSE), bNotify(FALSE), clrCurrent(clrBlack),
          clrOther(clrLightGray), pImageFocus(NULL), pImage(NULL), nColumns(1), nOptionCount(0),
          nCurItem(0), nFont(0), nOptionTextCount(0), nRows(1) {}
    virtual ~CCRadioItemData() {}

    // CCM_RADIOCHANGE with the current option and the item's group id to every listener.
    virtual void Inform() = 0;

    BOOL     bAnimate;
    BOOL     bRtl;
    BOOL     bCycle;
    BOOL     bNotify;              // handed to SetCurItem on attach
    CCColor  clrCurrent;
    CCColor  clrOther;
    CCImage* pImageFocus;          // not owned
    CCImage* pImage;
    short    nColumns;
    short    nOptionCount;
    short    nCurItem;             // written by the strip on every change
    short    nFont;
    short    nOptionTextCount;
    CArray<char*, char*> arOptionText;
    short    nRows;
    CCRect   rc;                   // exclusive right and bottom
};

// The tab container as its panel window sees it.
class CCTabPanelData {
public:
    enum { kNoElement = (int)0x80000001 };
    virtual ~CCTabPanelData() {}

    virtual void Draw(CDC* pDC) = 0;
    // Coordinates relative to the container's parent; a help id or kNoElement.
    virtual int  HitTest(int x, int y) = 0;
    // Panel client coordinates; TRUE when the current page changed.
    virtual BOOL SelectPageAt(int x, int y) = 0;
    virtual void Inform(UINT nCode) = 0;
    virtual BOOL IsEnabled() = 0;
    virtual BOOL IsVisible() = 0;

    CCRect rc;                     // exclusive right and bottom
};
