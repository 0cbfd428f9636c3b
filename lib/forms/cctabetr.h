// cctabetr.h - the form item of the path field over a tree: it keeps the field's settings and
// text while its page is hidden and lends them to the field it borrows, whose history is the
// item's own collection in the profile. It listens to the tree item it completes paths from.
#pragma once
#include <afxwin.h>
#include "cccolor.h"
#include "ccrect.h"
#include "cctabitm.h"

class CCImage;
class CCSuperCollect;
class CCTabTree;

// The operations of the path field that its item forwards while it holds the field.
class CCSuperEditTree
{
public:
    virtual ~CCSuperEditTree() {}
    virtual LPCSTR GetText(int nEncoding) = 0;
    virtual int    GetNumber() = 0;
    virtual void   SetText(LPCSTR lpszText) = 0;
    virtual void   SetNumber(int nNumber) = 0;
    virtual CCSuperCollect* GetHistory() = 0;
    virtual int    GetHistoryIndex() = 0;
    virtual void   SelectHistoryItem(int nIndex) = 0;
    virtual void   AddToHistory() = 0;
    virtual void   ShowDropDown() = 0;
    virtual void   ReplaceSel(LPCSTR lpszText, BOOL bFlag) = 0;
    virtual int    SendKey(UINT nKey) = 0;
    virtual BOOL   HasFocus() = 0;
    virtual void   SetKeyboardLanguage(int nLanguage) = 0;
    virtual void   SetSelectOnFocus(BOOL bSelect) = 0;
    virtual void   SetUserFlag(int nFlag) = 0;
};

class CCTabEditTree : public CCTabItem
{
public:
    enum { kKind = 18, kHistorySize = 100, kDefaultLength = 200, kEventChanged = 1 };

    // rect with inclusive right and bottom. The item hears every event of the tree item.
    CCTabEditTree(CCSuperItemBank* pBank, CCTabTree* pTree, LPCSTR lpszName, CCRect rect,
                  short nFont, short nMaxLength, int nKeyboardLanguage, int nEncoding,
                  int nBorderStyle, int nButtonSide, int nId, int nLanguage);
    ~CCTabEditTree() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override;
    int  GetKind() override { return kKind; }
    BOOL HasFocus() override;

    LPCSTR GetText(int nEncoding);      // valid until the next call
    LPCSTR GetItemText() { return GetText(nEncoding); }
    int    GetNumber();
    void   SetText(LPCSTR lpszText);
    void   SetNumber(int nNumber);
    CCSuperCollect* GetHistory();
    int    GetHistIdx();
    void   SetCurSel(int nIndex);
    void   AddToHistory();
    void   DropDown();
    void   ReplaceSel(LPCSTR lpszText, BOOL bFlag);
    int    TypeChar(UINT nKey);
    BOOL   AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    BOOL   AddInformWnd(CWnd* pTarget, WORD wMask) { return listeners.AddWnd(pTarget, wMask); }
    // CCM_ITEMEVENT (event, this item) to the listeners that take it; nothing while the item is
    // disabled or hidden.
    void   Inform(WORD nEvent);

    void SetColors(CCColor clrBackground, CCColor clrTextColour, CCColor clrDrop1, CCColor clrDrop3,
                   CCColor clrDrop2);
    void SetKeyboardLanguage(int nLanguage);
    void SetSelectOnFocus(BOOL bSelect);
    void SetUserFlag(int nFlag);
    void SetFontNumber(short nFont) { nFontNumber = nFont; }
    void SetDropDownHeight(short nHeight);
    // The drop-down back image sets the drop-down's height; without one the height stays.
    void SetImages(CCImage* pBack, CCImage* pPopup1, CCImage* pPopup2, CCImage* pDropBack);
    void SetHideSelection(BOOL bHide) { bHideSelection = bHide; }
    void SetCloseOnPress(BOOL bClose) { bCloseOnPress = bClose; }
    void SetDropDownBorder(int nBorder) { nDropDownBorder = nBorder; }
    void SetButtonSide(int nSide) { nButtonSide = nSide; }
    void SetDropDownFont(short nFont) { nDropFontNumber = nFont; }
    void SetDropDownBarWidth(short nWidth) { nBarWidth = nWidth; }
    void SetPasswordChar(char ch) { chPassword = ch; }
    void SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute);
    void SetDropDownListRect(int l, int t, int r, int b) { rcDropList = CCRect(l, t, r, b); }
    void SetDropDownBarRect(int l, int t, int r, int b) { rcDropBar = CCRect(l, t, r, b); }

    int GetMaxLength() const { return nMaxLength > 0 ? nMaxLength : kDefaultLength; }

    // What the field takes at attach; it gives back the history index and the text.
    BOOL            bDropDownAbsolute;
    BOOL            bSelectOnFocus;
    BOOL            bDropDownEnabled;
    BOOL            bHideSelection;
    BOOL            bCloseOnPress;
    BOOL            bChangedWhileDetached;
    int             nBorderStyle;
    int             nDropDownBorder;
    int             nEncoding;          // 0 standard text, 1 the library's font encoding
    CCColor         clrDrop1;
    CCColor         clrBack;
    CCColor         clrDrop2;
    CCColor         clrText;
    CCColor         clrDrop3;
    int             nKeyboardLanguage;
    int             nButtonSide;
    CCImage*        pBackImage;
    CCImage*        pDropBackImage;
    CCImage*        pPopupImage1;
    CCImage*        pPopupImage2;
    int             nLanguage;
    CCRect          rcDropDown;         // -1s: below the field
    CCRect          rcDropList;
    CCRect          rcDropBar;
    CCSuperCollect* pHistory;           // owned: "Hist" + the item's name in the profile
    int             nHistIdx;
    short           nFontNumber;
    short           nDropFontNumber;
    short           nDropHeight;
    short           nButtonWidth;
    short           nBarWidth;
    short           nMaxLength;
    int             nUserFlag;
    char            chPassword;
    char*           pszText;            // the effective maximum length in bytes
    CCTabTree*      pTreeItem;

protected:
    CCSuperEditTree* GetField();

    CCItemListeners listeners;
    char*           pszConvBuffer;
    char*           pszHistorySection;
};
