// ccstcitm.h - what a label form item and a framed-edit form item hand to the window they
// borrow (CCM_ATTACH, lParam = a pointer to the record's base).
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"

class CCImagePart;

class CCStaticItemData {
public:
    CCStaticItemData()
        : pImage(NULL), clrBack(clrWhite), clrText(clrBlack), lpszText(NULL), nLang(0),
          nFontRtl(1), nFontEng(13), nAlign(2), ptOffset(0, 0) {}
    virtual ~CCStaticItemData() {}

    CCImagePart* pImage;       // not owned
    CCColor      clrBack;
    CCColor      clrText;
    char*        lpszText;     // the item's; the label takes a copy
    int          nLang;
    short        nFontRtl;
    short        nFontEng;
    int          nAlign;       // 0 centred, 1 left, 2 right
    CPoint       ptOffset;
    CCRect       rc;           // exclusive right and bottom
};

class CCFrEditItemData {
public:
    CCFrEditItemData() : nFont(0), nMaxLen(0), clrBack(clrWhite), clrText(clrBlack), lpszText(NULL) {}
    virtual ~CCFrEditItemData() {}

    // CCM_ITEMEVENT with the event and the item to the item's listeners that take it.
    virtual void Inform(WORD nEvent) = 0;

    short   nFont;
    short   nMaxLen;
    CCColor clrBack;
    CCColor clrText;
    char*   lpszText;
    CCRect  rc;
};

// A form item as a listener: events reach the window it currently borrows (null: none).
class CCItemWndLink {
public:
    virtual ~CCItemWndLink() {}
    virtual CWnd* GetWnd() = 0;
};

// A list form item as a framed edit linked to it sees it: the current text of the list box
// that the item borrows, or null while it borrows none. The edit finds it from the item's
// window link, which is what a list event's lParam points at.
class CCListTextLink {
public:
    virtual ~CCListTextLink() {}
    virtual LPCSTR GetLinkedListText() = 0;
};
