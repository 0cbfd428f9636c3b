// ccvitem.h - what a text-view form item keeps of a view while the view is lent to others, and
// hands back on attach. The form item derives from this record and sends CCM_ATTACH and
// CCM_DETACH with lParam = a pointer to this base, so the view needs nothing of the forms
// library.
#pragma once
#include <afxwin.h>
#include "ccrect.h"
#include "ccvinfo.h"
#include "ccvstate.h"
#include "ccvdata.h"

class CCImage;
class CCRgn;
class CCParagraph;
class CCSuperList;
class CCScrollItemData;

class CCViewItemData {
public:
    CCViewItemData();
    virtual ~CCViewItemData() {}

    // The item tells its listeners of a view event (CCM_VIEWEVENT, lParam the item).
    virtual void              Inform(WORD nCode) = 0;
    // The item's scroll-bar item and the window its progress item borrows; NULL when none.
    virtual CCScrollItemData* GetScrollItem() = 0;
    virtual CWnd*             GetProgressWnd() = 0;
    // The window that the form item named by an event's lParam currently borrows (a linked edit
    // field's item, for the search it starts).
    virtual CWnd*             GetSenderWnd(LPARAM lParam) = 0;

    CCRect        rc;                  // exclusive right and bottom
    BYTE          bTransition;
    BYTE          bEnterSense;
    BYTE          bCaretEnabled;
    BYTE          bSelectEnabled;
    int           nCurSense;
    int           nTextOffsetY;
    int           nBorder;
    CCVInfo       info;
    CCVState      state;               // built over info
    BYTE          bBackPlainCurParag;
    BYTE          bBackPlainCodes;
    CCImage*      pBackImage;
    CPoint        ptBackImage;
    CCImage*      pMark1Image;
    CCImage*      pMark16Image;
    CCImage*      pMark2Image;
    CCParagraph*  pSource;
    CCSuperList*  pList;
    CCRgn*        pShapeRgn;
    int           anNextId[4];         // kind-1 marks, kind-2 marks, highlights, kind-16 marks
    HCURSOR       hSense0Cursor;       // over links
    HCURSOR       hSense2Cursor;       // over kind-2 mark icons
    HCURSOR       hSense1Cursor;       // over icon buttons
    HCURSOR       hSense3Cursor;       // over kind-16 mark icons
    // The state a view wrote back at its last detach.
    BOOL          bSavedState;
    CCVPos        posSelStart;
    CCVPos        posSelEnd;
    CCVPosIdArray arMark1;
    CCVPosIdArray arMark16;
    CCVPosIdArray arMark2;
    CCHilitArray  arHilit;
    CCLineInfo    liFirst;             // first visible line: paragraph and line number
    CCViewCaret   cvCaret;
};
