// cckeyitm.h - what a key-pad form item hands to the pad it borrows (CCM_ATTACH, lParam = a
// pointer to this base). The item owns the key arrays, bit sets, labels and tooltip; the pad
// points at them while attached and writes the focus key back on CCM_DETACH.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccrect.h"
#include "ccbitset.h"

class CCImage;
class CCSuperList;
class CCToolTip;

// The faces of one key; all optional, none owned.
struct CCKeyFace {
    CCImage* pUp;
    CCImage* pDown;
    CCImage* pFocusUp;     // while the pad has the focus
    CCImage* pFocusDown;
    CCImage* pMask;        // null: the face is copied, not combined
};

class CCKeyPadItemData {
public:
    enum { kMaxKeys = 256 };

    CCKeyPadItemData()
        : bKeepOneLocked(0), bDottedFrame(1), bPaging(0), bSingleLock(1), bReadOnly(0),
          nCodeCount(0), nKeyCount(0), setEnable(kMaxKeys), setLock(kMaxKeys),
          clrUpLabel(clrBlack), clrDownLabel(clrWhite), clrFrame(clrRed), pKeyFaces(NULL),
          pImageDisabled(NULL), pImageUp(NULL), pImageFocusUp(NULL), pImageDown(NULL),
          pImageFocusDown(NULL), nLang(2), nFont(0), pLabels(NULL), pToolTip(NULL),
          nFocusKey(0), hKeyCursor(NULL)
    {
        setEnable.SetAll();
    }
    virtual ~CCKeyPadItemData() {}

    // CCM_KEYPADEVENT with the event and the item to the item's listeners that take it.
    virtual void Inform(WORD nEvent) = 0;

    BYTE         bKeepOneLocked;
    BYTE         bDottedFrame;
    BYTE         bPaging;
    BYTE         bSingleLock;
    BYTE         bReadOnly;
    CArray<short, short>      arCodes;       // key index of each code entry
    short        nCodeCount;
    CArray<CCRect, CCRect&>   arKeyRects;
    CArray<CCRect, CCRect&>   arFrameRects;
    short        nKeyCount;
    CCBitSet     setEnable;                  // by key
    CCBitSet     setLock;                    // by code entry
    CCColor      clrUpLabel;
    CCColor      clrDownLabel;
    CCColor      clrFrame;
    CCKeyFace*   pKeyFaces;
    CCImage*     pImageDisabled;
    CCImage*     pImageUp;
    CCImage*     pImageFocusUp;
    CCImage*     pImageDown;
    CCImage*     pImageFocusDown;
    int          nLang;
    short        nFont;
    CCSuperList* pLabels;
    CCToolTip*   pToolTip;                   // the pad makes and destroys its window
    short        nFocusKey;
    HCURSOR      hKeyCursor;
    CCRect       rc;                         // exclusive right and bottom
};
