// cctablbx.h - the list-box form item: source, columns, looks, check marks, selection, current
// and top item of a list, kept while its page is hidden and handed to a list box borrowed when
// it is shown. The item owns the two bit sets; the list works on them in place. The current and
// top index persist in the profile ("CrtIdx", "TopIdx").
#pragma once
#include "cctabitm.h"
#include "cclbitem.h"
#include "ccstcitm.h"

class CCImage;
class CCListBox;
class CCTabScrollBar;

class CCTabListBox : public CCTabItem, public CCListItemData, public CCListTextLink {
public:
    enum { kKind = 8 };

    CCTabListBox(CCSuperItemBank* pBank, CCRect rect, LPCSTR lpszName, CCSuperList* pList,
                 short nFont, CCTabScrollBar* pScrollBar, int nScrollMode, int nLang, int nId,
                 short nFontOther);
    ~CCTabListBox() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith((LPARAM) static_cast<CCListItemData*>(this)); }
    int  GetKind() override { return kKind; }

    BOOL AddInformItem(CCTabItem* pItem) { return listeners.AddItem(pItem, 0); }
    BOOL AddInformWnd(CWnd* pTarget) { return listeners.AddWnd(pTarget, 0); }
    void Inform(WORD wEvent) override;
    CWnd* GetSenderWnd(LPARAM lParam) override { return CCTabItem::SenderWnd(lParam); }
    LPCSTR GetLinkedListText() override;

    // Columns: nFont and nFontOther with bit 15 set stand for the item's two fonts. Twelve
    // colours: (background, text, third) for normal, selected without focus, selected with
    // focus and the alternative selected rows.
    BOOL AddColumn(int nAlign, short nWidth, int nFont, int nLang, const CCColor aclr[12],
                   int nFontOther);
    BOOL SetColumn(short nIndex, int nAlign, int nLang, short nWidth, int nFont,
                   const CCColor aclr[12], int nFontOther);
    BOOL SetColumnWidth(short nIndex, short nWidth);
    // Stored only: the list takes them at the next attach.
    void SetColors(CCColor clrBackNew, CCColor clrTextNew) { clrBack = clrBackNew; clrText = clrTextNew; }
    void SetProgress(int nValue, CCTabItem* pItem) { nProgressTag = nValue; pProgressItem = pItem; }
    void EnableEditSearch(BOOL bOn) { nLinkKind = bOn ? 1 : 0; }
    // Stored and handed to the list at once.
    void SetBackImage(CCImage* pImage);
    void SetShapeRgn(CCRgn* pRgn);
    void SetItemHeight(short nHeight);
    void SetStyle(BOOL b1, BOOL b2, BOOL b3, BOOL b4, BOOL b5, BOOL b6, BOOL b7);
    void SetHotkeyCursor(HCURSOR hCursor);
    void SetCheckBoxImages(CCImage* pChecked, CCImage* pUnchecked, short nMargin, short nColumn,
                           int nSide, int n1, int n2);
    void SetHoverTip(BOOL bOn, void* pCallback);
    // Each separator keeps at most 19 characters.
    void SetClipboardCopy(BOOL bOn, LPCSTR lpszItemSep, LPCSTR lpszColumnSep);

    // Source and fill.
    void SetSource(CCSuperList* pList);
    CCSuperList* GetSource() const { return pSource; }
    BOOL QuerySource();
    void UpdateCount();
    void Refresh(BOOL bWhole);
    void StartFillByChar(char ch);
    void StartFillByValue(int n);
    void RefreshSource();

    // Current and top item.
    int    GetCount();
    int    GetCurIndex();
    void   SetCurIndex(int n);
    int    GetTopIndex() const { return nTopIdx; }
    void   SetTopIndex(int n);
    LPCSTR GetCurText();
    void   GetItemText(int n, char* pBuf, int nSize, LPCSTR lpszSep);
    CRect* GetRowRect(CRect* pRect, short nRow);
    DWORD  GetFocusTime();
    int    GetHotkeyId();

    // Selection: 0 clear, 1 set, 2 keep, 3 toggle.
    BOOL SelectItem(int n, int nOp, BOOL bExtend);
    void SetSelectStyle(int nStyle, BOOL bNoAutoSel);
    void SetAutoSelect(BOOL bAuto);
    void SetSel(int n, int nOp);
    void SelectRange(int nOp, int nFirst, int nLast);
    BOOL IsSelected(int n);
    int  GetSelCount();
    void GetSelBitSet(CCBitSet* pOut);
    void SetSelBitSet(CCBitSet set);

    // Check marks.
    BOOL SetCheckBoxes(BOOL bOn, CCBitSet* pInit);
    void SetCheck(int n, int nOp);
    void CheckAll(int nOp);
    void CheckSelected(int nOp);
    BOOL IsChecked(int n);
    int  GetCheckedCount();
    void GetCheckBitSet(CCBitSet* pOut);

    void CopyFrom(const CCTabListBox* pOther);

    short GetVisibleRows() const { return nVisibleRows; }
    BOOL  AreColumnsDefined() const { return bColumnsDefined; }

protected:
    CCListBox* List() { return (CCListBox*)pWnd; }
    BOOL  IsMulti() const { return nSelectStyle == 1 || nSelectStyle == 2; }
    // The row height the list will use, and the whole rows that fit the rectangle.
    int   RowHeight();
    int   LastTop();
    void  FillColumn(CCListColumn& col, int nIndex, int nAlign, int nLang, short nWidth, int nFont,
                     const CCColor aclr[12], int nFontOther);

    BOOL            bColumnsDefined;
    CCItemListeners listeners;
    CCTabScrollBar* pScrollBarItem;
    CCTabItem*      pProgressItem;
    short           nFontOtherNo;
    short           nVisibleRows;
};
