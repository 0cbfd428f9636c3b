// cceditem.h - what an edit-field form item hands to the edit field it borrows. The form item
// derives from this record and sends CCM_ATTACH and CCM_DETACH with lParam = a pointer to this
// base, so the edit field needs nothing of the forms library.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImagePart;
class CCSuperCollect;

class CCEditItemData {
public:
    CCEditItemData()
        : pDropRgn(NULL), bDropDown(FALSE), bCloseOnRelease(FALSE), nBorderStyle(1), nDropDownBorder(1),
          nTextEncoding(1), nHistoryMode(1), clrSelText(clrRed), clrBack(clrWhite), clrFrameBottomRight(clrWhite),
          clrText(clrBlack), clrFrameTopLeft(clrGray), nKeyboardLang(1), nButtonPos(1), nListKind(2),
          bImageFlag(FALSE), pImgButtonUp(NULL), pImgButtonDown(NULL), pImgDropBack(NULL), pImgBack(NULL),
          pImgBarTrack(NULL), pImgBarThumb(NULL), rcDropDown(-1, -1, -1, -1), bDropDownAbsolute(FALSE),
          rcDropList(-1, -1, -1, -1), rcDropBar(-1, -1, -1, -1), bSelectOnFocus(FALSE), pHistory(NULL),
          nFlatCols(-1), nFlatRows(-1), nFontNumber(0), nDisplayLang(0), nDropHeight(140), nButtonWidth(18),
          nBarWidth(18), nMaxLength(200), nHistIdx(0), bHideSel(TRUE), bLinkByNumber(TRUE), chPassword(0),
          lpszText(NULL), nRunFontNumber(-1), nRunLang(0)
    {
    }
    virtual ~CCEditItemData() {}

    // The item tells its listeners of an edit event (CCM_ITEMEVENT with the item); nothing
    // while the item is disabled or hidden.
    virtual void  Inform(WORD nEvent) = 0;
    // Stores at most the maximum length - 1 characters and gives them to the attached field.
    virtual void  SetText(LPCSTR lpsz) = 0;
    // The window that the form item named by an event's lParam currently borrows.
    virtual CWnd* GetSenderWnd(LPARAM lParam) = 0;

    CRgn*           pDropRgn;
    BOOL            bDropDown;
    BOOL            bCloseOnRelease;
    int             nBorderStyle;
    int             nDropDownBorder;
    int             nTextEncoding;
    int             nHistoryMode;
    CCColor         clrSelText, clrBack, clrFrameBottomRight, clrText, clrFrameTopLeft;
    int             nKeyboardLang;
    int             nButtonPos;
    int             nListKind;
    BOOL            bImageFlag;
    CCImagePart*    pImgButtonUp;
    CCImagePart*    pImgButtonDown;
    CCImagePart*    pImgDropBack;
    CCImagePart*    pImgBack;
    CCImagePart*    pImgBarTrack;
    CCImagePart*    pImgBarThumb;
    CCRect          rcDropDown;
    BOOL            bDropDownAbsolute;
    CCRect          rcDropList;
    CCRect          rcDropBar;
    BOOL            bSelectOnFocus;
    CCSuperCollect* pHistory;
    short           nFlatCols, nFlatRows;
    short           nFontNumber;
    int             nDisplayLang;
    short           nDropHeight, nButtonWidth, nBarWidth;
    short           nMaxLength;
    int             nHistIdx;
    BOOL            bHideSel;
    BOOL            bLinkByNumber;
    char            chPassword;
    CCRect          rc;            // exclusive right and bottom
    // The item's text buffer, in the engine's display order, of the effective maximum length
    // (the maximum length, or 200 when it is 0 or less); the item owns it.
    char*           lpszText;
    // Runs of the text drawn in a second font (CCSuperEdit::SetRuns), valid while the text is
    // still strRunsText.
    short           nRunFontNumber;
    int             nRunLang;
    CString         strRuns;
    CString         strRunsText;
};
