// afxcmn.h - the framework's common-control classes used here: CProgressCtrl, CImageList,
// CComboBoxEx and CListCtrl.
#pragma once
#include <afxwin.h>
#include <commctrl.h>

// The control classes here are thin: most methods pack their arguments into one window message and
// cast the answer back, so the state lives in the control window and m_hWnd must name a live one
// before they are called. Image lists are the exception, as CImageList wraps a handle and calls
// the ImageList_ functions. The combo and list classes exchange image lists with their windows as
// raw handles, turned back into objects by CImageList::FromHandle.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() {}
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both limits share one LPARAM as 16-bit halves, hence the short parameters; wider ranges need
    // SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        // Zeroed first, so both results are 0 if the message is not answered.
        PBRANGE range = {0, 0};
        ::SendMessageA(m_hWnd, PBM_GETRANGE, 0, (LPARAM)&range);
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return (int)::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0); }
    // Returns the position before the change, as OffsetPos and StepIt do.
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)nPos, 0); }
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)nPos, 0); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)nStep, 0); }
    int StepIt() { return (int)SendMessage(PBM_STEPIT, 0, 0); }
    // Returns the previous colour; CLR_DEFAULT restores the standard one.
    COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clrBar); }
    COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clrNew); }
};

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    // Starts without a list; Create or Attach supplies one.
    CImageList() : m_hImageList(NULL) {}
    ~CImageList() override;

    // Public, but assigning to it directly would drop the list it held; Attach and Detach exist
    // for handing lists over.
    HIMAGELIST m_hImageList;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const;   // NULL also through a NULL pointer, as MFC

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A bitmap resource cut into images cx wide, masked by crMask.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    // Attached lists (such as the system's) are the caller's: Detach before the object dies.
    BOOL Attach(HIMAGELIST hImageList);
    // Gives the list up to the caller, who then has to destroy it if it owns it.
    HIMAGELIST Detach();
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
    int Add(CBitmap* pbmImage, CBitmap* pbmMask)
    {
        // A NULL pbmMask adds the images without a mask, while pbmImage is required. The result is
        // the index of the first new image, or -1.
        return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(),
                             pbmMask ? (HBITMAP)pbmMask->GetSafeHandle() : NULL);
    }
    // Pixels of the colour crMask become the transparent part, so no separate mask bitmap is
    // needed.
    int Add(CBitmap* pbmImage, COLORREF crMask)
    {
        return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
    }
    // Index -1 tells ImageList_ReplaceIcon to append; the result is the new image's index.
    int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
    int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // Later images move down by one, so stored indices above nImage go stale. -1 removes them all.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
    {
        return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
    }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
    {
        return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
    }
    // Returns the previous colour. CLR_NONE makes images draw through their masks.
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
};

// An extended combo box: rows with images and indents. The string members of CComboBox that
// have no meaning here are not offered.
class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    CComboBoxEx() {}
    ~CComboBoxEx() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // An iItem of -1 in the structure adds the row at the end. The result is the new row's index,
    // or -1 on failure.
    int InsertItem(const COMBOBOXEXITEM* pCBItem) { return (int)SendMessage(CBEM_INSERTITEM, 0, (LPARAM)pCBItem); }
    // Returns the number of rows left, not a success flag.
    int DeleteItem(int iIndex) { return (int)SendMessage(CBEM_DELETEITEM, (WPARAM)iIndex, 0); }
    BOOL GetItem(COMBOBOXEXITEM* pCBItem) { return (BOOL)SendMessage(CBEM_GETITEM, 0, (LPARAM)pCBItem); }
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem) { return (BOOL)SendMessage(CBEM_SETITEM, 0, (LPARAM)pCBItem); }
    CImageList* SetImageList(CImageList* pImageList)
    {
        // GetSafeHandle accepts a NULL object, so passing NULL takes the list away from the
        // control. The result stands for the list set before.
        return CImageList::FromHandle((HIMAGELIST)SendMessage(CBEM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
    }
    CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, CBEM_GETIMAGELIST, 0, 0)); }
    CComboBox* GetComboBoxCtrl();
    CEdit* GetEditCtrl() { return NULL; }   // a drop-down list has none
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, CBEM_GETEXTENDEDSTYLE, 0, 0); }
    // Only the styles named in dwExMask change; a mask of 0 applies dwExStyles as a whole.
    DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles)
    {
        return (DWORD)SendMessage(CBEM_SETEXTENDEDSTYLE, (WPARAM)dwExMask, (LPARAM)dwExStyles);
    }

private:
    CComboBox* m_pComboBox = NULL;   // the object GetComboBoxCtrl hands out, on the inner combo
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() {}
    ~CListCtrl() override;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    COLORREF GetBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
    BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTCOLOR, 0, 0); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0); }
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr); }
    // nImageList picks the list by use: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE.
    CImageList* GetImageList(int nImageList) const
    {
        return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, LVM_GETIMAGELIST, (WPARAM)nImageList, 0));
    }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType)
    {
        return CImageList::FromHandle(
            (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, (WPARAM)nImageListType, (LPARAM)pImageList->GetSafeHandle()));
    }
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    // The mask is sent as 0, so the whole set of styles is replaced. To add one, OR it with
    // GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle); }

    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    BOOL SetItemCount(int nItems) { return (BOOL)SendMessage(LVM_SETITEMCOUNT, (WPARAM)nItems, 0); }
    BOOL GetItem(LVITEM* pItem) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEM, 0, (LPARAM)pItem); }
    // nMask names the arguments that count; the others are ignored, whatever they hold.
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    // Use the returned index for later calls, as a sorting list may place the row elsewhere than
    // asked; -1 means failure.
    int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEM, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Rows below move up by one, so delete from the highest index down when removing several.
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem, 0); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS, 0, 0); }
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    // With LVIF_PARAM alone in the mask, the NULL text and the zeros leave the row's text, image
    // and state as they are.
    BOOL SetItemData(int nItem, DWORD_PTR dwData) { return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData); }
    UINT GetItemState(int nItem, UINT nMask) const { return (UINT)::SendMessageA(m_hWnd, LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask); }
    // Only the state bits in nMask change: to deselect a row, pass 0 with LVIS_SELECTED.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)pItem); }
    // The search begins after nItem, which is itself not tested; -1 starts from the first row. -1
    // is returned when nothing matches.
    int GetNextItem(int nItem, int nFlags) const { return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM(nFlags, 0)); }
    // A position here is a row index plus 1, so row 0 differs from NULL and the "not found" answer
    // -1 becomes NULL.
    POSITION GetFirstSelectedItemPosition() const { return (POSITION)(INT_PTR)(GetNextItem(-1, LVNI_SELECTED) + 1); }
    // Call only while pos is not NULL. With rows 0 and 3 selected, the first position is 1; this
    // returns 0 and sets pos to 4, then returns 3 and sets pos to NULL, which ends the loop.
    int GetNextSelectedItem(POSITION& pos) const
    {
        int n = (int)(INT_PTR)pos - 1;
        // The next row is looked up before this one is returned, so the caller may deselect the
        // returned row. Deleting it would shift the index already stored in pos.
        pos = (POSITION)(INT_PTR)(GetNextItem(n, LVNI_SELECTED) + 1);
        return n;
    }
    UINT GetSelectedCount() const { return (UINT)::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
    int GetSelectionMark() const { return (int)::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
    int SetSelectionMark(int iIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, (LPARAM)iIndex); }
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const
    {
        // The search starts after nStart, so -1 covers the whole list; passing the last hit
        // continues from it.
        return (int)::SendMessageA(m_hWnd, LVM_FINDITEM, (WPARAM)nStart, (LPARAM)pFindInfo);
    }
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        // The callback receives the lParam values of two rows, not their indices, and dwData as
        // its third argument. Rows therefore need distinct item data set before sorting.
        return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
    }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, MAKELPARAM(bPartialOK, 0)); }
    BOOL Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }
    BOOL RedrawItems(int nFirst, int nLast) { return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)nFirst, (LPARAM)nLast); }
    BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, (WPARAM)nItem, 0); }
    BOOL Arrange(UINT nCode) { return (BOOL)SendMessage(LVM_ARRANGE, (WPARAM)nCode, 0); }
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMPOSITION, (WPARAM)nItem, (LPARAM)lpPoint); }
    int GetStringWidth(LPCTSTR lpsz) const { return (int)::SendMessageA(m_hWnd, LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz); }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)::SendMessageA(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = NULL) const;
    BOOL GetViewRect(LPRECT lpRect) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETVIEWRECT, 0, (LPARAM)lpRect); }
    BOOL GetOrigin(LPPOINT lpPoint) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETORIGIN, 0, (LPARAM)lpPoint); }
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
    int GetCountPerPage() const { return (int)::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
    CSize ApproximateViewRect(CSize sz = CSize(-1, -1), int iCount = -1) const
    {
        // The -1 defaults travel as 0xFFFF halves and mean the control's present size; a count of
        // -1 means all rows.
        DWORD dw = (DWORD)::SendMessageA(m_hWnd, LVM_APPROXIMATEVIEWRECT, (WPARAM)iCount, MAKELPARAM(sz.cx, sz.cy));
        // The answer carries the width in its low word and the height in its high word: 0x00640140
        // is 320 by 100.
        return CSize(LOWORD(dw), HIWORD(dw));
    }
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return (int)SendMessage(LVM_INSERTCOLUMN, (WPARAM)nCol, (LPARAM)pColumn); }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol, 0); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETCOLUMN, (WPARAM)nCol, (LPARAM)pColumn); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return (BOOL)SendMessage(LVM_SETCOLUMN, (WPARAM)nCol, (LPARAM)pColumn); }
    int GetColumnWidth(int nCol) const { return (int)::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, (WPARAM)nCol, 0); }
    // The width is cut to 16 bits; LVSCW_AUTOSIZE (-1) and LVSCW_AUTOSIZE_USEHEADER (-2) travel as
    // 0xFFFF and 0xFFFE.
    BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0)); }
    CSize SetIconSpacing(int cx, int cy)
    {
        // The answer is the spacing before the change, packed like that of ApproximateViewRect.
        DWORD dw = (DWORD)SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy));
        return CSize(LOWORD(dw), HIWORD(dw));
    }

private:
    CEdit* m_pLabelEdit = NULL;   // the object EditLabel hands out, moved to each new label edit
};
