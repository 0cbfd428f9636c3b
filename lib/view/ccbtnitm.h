// ccbtnitm.h - what a button form item hands to the button it borrows. The form item derives
// from this record and sends CCM_ATTACH with lParam = a pointer to this base, so the button
// needs nothing of the forms library.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImage;
class CCSuperMM;

class CCButtonItemData {
public:
    CCButtonItemData()
        : bPlayOnPress(TRUE), bFocusOnHover(FALSE), pBackImage(NULL), pFocusImage(NULL),
          pPressedImage(NULL), pNormalImage(NULL), pToFocusImage(NULL), pToNormalImage(NULL),
          pToPressedImage(NULL), pReleaseImage(NULL), nLanguage(2), pPlayer(NULL), nPressDx(0),
          nPressDy(0), nFont(-1), nCaptionOffset(0), lpszCaption(NULL) {}
    virtual ~CCButtonItemData() {}

    // CCM_BUTTONCOMMAND with the event and the item's command id to the item's listeners.
    virtual void Inform(WORD nEvent) = 0;

    CCRect     rc;              // exclusive right and bottom
    BOOL       bPlayOnPress;
    BOOL       bFocusOnHover;
    CCColor    clrActiveBack;
    CCColor    clrActiveText;
    CCColor    clrNormalBack;
    CCColor    clrNormalText;
    CCImage*   pBackImage;      // images, player: not owned
    CCImage*   pFocusImage;
    CCImage*   pPressedImage;
    CCImage*   pNormalImage;
    CCImage*   pToFocusImage;
    CCImage*   pToNormalImage;
    CCImage*   pToPressedImage;
    CCImage*   pReleaseImage;
    int        nLanguage;
    CCSuperMM* pPlayer;
    short      nPressDx;
    short      nPressDy;
    short      nFont;           // -1: none
    short      nCaptionOffset;
    char*      lpszCaption;     // may be null
};
