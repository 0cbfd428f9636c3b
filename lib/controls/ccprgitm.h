// ccprgitm.h - what a progress form item hands to the bar it borrows (CCM_ATTACH, lParam = a
// pointer to this base); the bar writes its position back on CCM_DETACH.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImage;

class CCProgressItemData {
public:
    CCProgressItemData()
        : bHorizontal(TRUE), bSolid(TRUE), bReverse(FALSE), pBackImage(NULL), pBarImage(NULL),
          nLabelSide(4), nFont(0), nMargin(0), nThickness(10), nLower(0), nPos(0), nStep(10),
          nUpper(100), nLabelHeight(0), nLabelWidth(40) {}
    virtual ~CCProgressItemData() {}

    CCRect   rc;              // exclusive right and bottom
    BOOL     bHorizontal;
    BOOL     bSolid;
    BOOL     bReverse;
    CCColor  clrBack;
    CCColor  clrBar;
    CCColor  clrText;
    CCImage* pBackImage;      // not owned
    CCImage* pBarImage;
    int      nLabelSide;      // 0 left, 1 right, 2 top, 3 bottom, 4 none
    int      nFont;
    int      nMargin;
    int      nThickness;
    int      nLower;          // caller's units
    int      nPos;            // 0..1000
    int      nStep;           // caller's units
    int      nUpper;
    int      nLabelHeight;
    int      nLabelWidth;
};
