// cclbitem.h - what a list-box form item hands to the list it borrows. The form item derives
// from this record and sends CCM_ATTACH and CCM_DETACH with lParam = a pointer to this base, so
// the list needs nothing of the forms library. The bit sets belong to the item.
#pragma once
#include <afxwin.h>
#include "cclstbox.h"

class CCScrollItemData;

class CCListItemData {
public:
    CCListItemData()
        : nTopIdx(0), nCrtIdx(0), pSource(NULL), bCheckBoxes(FALSE), pChecks(NULL), pSelection(NULL),
          nSelectStyle(0), bEmptySelAllowed(FALSE), bAlwaysCentre(FALSE), bClipCopy(FALSE), nLinkKind(1),
          nProgressTag(0), pProgress(NULL), bAutoSelect(FALSE), bHoverTip(FALSE), pTipProvider(NULL), pShape(NULL),
          nListLang(2), clrBack(clrWhite), clrText(clrBlack), nListFont(0), pBackImage(NULL), nColumns(0),
          nItemHeight(-1), nAscent(0), nMaxFontHeight(-1), hHotkeyCursor(NULL), pScrollItem(NULL)
    {
        strcpy(szColSep, "       ");
        strcpy(szItemSep, "\r\n");
        for (int i = 0; i < 7; i++)
            abStyle[i] = FALSE;
        for (int i = 0; i < 10; i++)
            anFontRtl[i] = anFontEng[i] = 0;
    }
    virtual ~CCListItemData() {}

    // The item tells its listeners of a list event (CCM_LISTEVENT with the item).
    virtual void  Inform(WORD wEvent) = 0;
    // The window that the form item named by a CCM_ITEMEVENT's lParam currently borrows.
    virtual CWnd* GetSenderWnd(LPARAM lParam) = 0;

    int               nTopIdx;
    int               nCrtIdx;
    CCSuperList*      pSource;
    CCListLayout      lyCheck;
    BOOL              bCheckBoxes;
    CCBitSet*         pChecks;
    CCBitSet*         pSelection;
    int               nSelectStyle;
    BOOL              bEmptySelAllowed;
    BOOL              bAlwaysCentre;
    BOOL              bClipCopy;
    char              szItemSep[20];
    char              szColSep[20];
    int               nLinkKind;
    int               nProgressTag;
    CCProgress*       pProgress;     // the window the linked progress item borrows, or NULL
    BOOL              bAutoSelect;
    BOOL              bHoverTip;
    void*             pTipProvider;
    CCRgn*            pShape;
    int               nListLang;
    CCColor           clrBack;
    CCColor           clrText;
    WORD              nListFont;
    BOOL              abStyle[7];
    CCImage*          pBackImage;
    short             nColumns;
    short             nItemHeight;
    short             nAscent;
    short             nMaxFontHeight;
    HCURSOR           hHotkeyCursor;
    CCScrollItemData* pScrollItem;
    CCRect            rc;            // exclusive right and bottom
    CCListColumn      arColumns[10];
    WORD              anFontRtl[10]; // the columns' fonts by number, filled again on attach
    WORD              anFontEng[10];
};
