// cctabedt.h - the edit-field form item: the text, the input history and every setting of an
// edit field, kept while its page is hidden and handed to the field it borrows when shown. The
// text and the history index persist in the profile ("Text", "HistIdx").
#pragma once
#include "cctabitm.h"
#include "cceditem.h"
#include "ccfntinf.h"

class CCEdit;
class CCImagePart;
class CCSuperCollect;

class CCTabEdit : public CCTabItem, public CCEditItemData {
public:
    enum { kKind = 2 };

    // Without a history (mode 1) and without a drop-down.
    CCTabEdit(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, short nFontNumber,
              short nMaxLen, int nKeyboard, int nEncoding, int nBorder, int nId, int nLang);
    // With a history: mode 0 in memory, 2 in the profile under "Hist" + name (both made here
    // when no list is given), 3 the caller's list, shown read-only.
    CCTabEdit(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, int nMode, short nFontNumber,
              short nMaxLen, int nKeyboard, int nEncoding, int nBorder, CCSuperCollect* pList,
              BOOL bOwnList, int nButtonSide, int nListStyle, short nCellHeight,
              short nCellWidth, int nId, int nLang);
    ~CCTabEdit() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith(0); }
    int  GetKind() override { return kKind; }
    BOOL HasFocus() override;

    void   LoadState();
    // The text in an encoding (0 standard, 1 the font encoding); valid until the next call.
    LPCSTR GetText(int nEncoding);
    LPCSTR GetItemText() { return GetText(nTextEncoding); }
    int    GetNumber();
    void   SetText(LPCSTR lpsz) override;
    void   SetNumber(int n);
    CCSuperCollect* GetHistory();
    int    GetCurSel();
    int    GetHistIdx();
    void   SetCurSel(int nIndex);
    void   SetHistory(int nMode, CCSuperCollect* pList, BOOL bOwn);
    int    GetHistoryMode() const { return nHistoryMode; }
    // These need the field: nothing happens while the item is hidden.
    void   AddToHistory();
    void   DropDown();
    void   ReplaceSel(LPCSTR lpsz, BOOL bCaretBack);
    BOOL   TypeChar(int nKey);

    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask) { return listeners.AddWnd(pTarget, wMask); }
    void Inform(WORD nEvent) override;
    CWnd* GetSenderWnd(LPARAM lParam) override { return CCTabItem::SenderWnd(lParam); }

    // Stored; the field takes them at the next attach.
    void SetColors(CCColor clrBackNew, CCColor clrTextNew, CCColor clrDrop1, CCColor clrDrop3,
                   CCColor clrDrop2);
    // Stored and handed to the field at once.
    void SetKeyboardLanguage(int n);
    void SetSelectOnFocus(BOOL b);
    void SetLinkByNumber(BOOL b);
    void SetDropDownRgn(CRgn* pRgn);   // owned from now on
    void SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute);
    void SetDropDownListRect(int l, int t, int r, int b);
    void SetFont(short nFont, int nLang);
    // Some of the current text in a second font (CCSuperEdit::SetRuns), until it changes; stored
    // and handed to the field at once and at the next attach.
    void SetRuns(short nFont, int nLang, LPCSTR lpszRuns);
    void SetDropDownHeight(short nHeight);
    // Stored only.
    void SetButtonWidth(short nWidth);
    void SetImages(CCImagePart* pBack, CCImagePart* pButtonUp, CCImagePart* pButtonDown,
                   CCImagePart* pBar1, CCImagePart* pBar2, CCImagePart* pDropBack, BOOL bFlag);
    void SetHideSelection(BOOL b) { bHideSel = b; }
    void SetCloseOnPress(BOOL b) { bCloseOnRelease = b; }
    void SetDropDownBorder(int n) { nDropDownBorder = n; }
    void SetButtonSide(int n) { nButtonPos = n; }
    void SetDropDownFont(short n) { nDropFontNumber = n; }
    void SetDropDownBarWidth(short n) { nBarWidth = n; }
    void SetPasswordChar(char ch) { chPassword = ch; }
    void SetDropDownBarRect(int l, int t, int r, int b) { rcDropBar = CCRect(l, t, r, b); }
    void SetDropDownStyle(int nStyle, short nCellHeight, short nCellWidth);

    int   GetMaxText() const { return nMaxLength > 0 ? nMaxLength : 200; }
    BOOL  IsOwningHistory() const { return bOwnsHistory; }
    short GetDropFontNumber() const { return nDropFontNumber; }

protected:
    void   Init(LPCSTR lpszName, short nFontNumber, short nMaxLen, int nKeyboard, int nEncoding,
                int nBorder, int nLang);
    // A history of mode 0 or 2 made by the item, owned by it.
    CCSuperCollect* MakeHistory(int nMode);
    void   FreeHistory();
    void   StoreText(LPCSTR lpsz);
    CCEdit* Field() { return (CCEdit*)pWnd; }

    BOOL            bChangedWhileDetached;
    BOOL            bOwnsHistory;
    CCItemListeners listeners;
    CCFontInfo      fiHistory;        // the font a memory history measures with
    short           nDropFontNumber;
    char*           lpszConvBuf;      // 1.5 times the text buffer, made on first need
    char*           lpszHistSection;  // "Hist" + name
};
