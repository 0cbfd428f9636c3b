// ccfdlist.h - the file list of the file dialog: one folder of the shell name space at a time in a
// list-view control (child 100), its file-system sub-folders and, unless it shows folders only,
// the files its wildcard patterns accept. It navigates (into a folder, up, back through its
// history, to a path or an item-ID list), makes, renames and deletes items through the shell,
// keeps the dialog's folder combo filled, and tells its listeners with CCM_FDLISTEVENT:
//   1 a file row was chosen (its path in GetSelectedPath)   2 a folder was pushed on the history
//   3 the history is empty   4 filled, not at the desktop   5 filled at the desktop
#pragma once
#include <afxwin.h>
#include <afxcmn.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccmsg.h"
#include "ccshlext.h"

class CCEdit;
class CCFDCombo;
class CCSuperScrollBar;

// The record behind each row, owned by the row.
struct CCFDItemData {
    ITEMIDLIST* pidl;         // relative to the current folder, from the shell allocator
    BOOL        bFile;        // not a folder
    int         nIcon = -1;   // in the system's image lists; looked up when the row is first drawn
};

// One folder left behind, with the reference to it that the history holds.
struct ListStackStruct {
    ITEMIDLIST*   pidl;      // absolute
    IShellFolder* pFolder;
};

class CCFDList : public CWnd
{
public:
    // nViewMode: 0 list, 1 report, 2 large icons, 3 small icons. The bars (not owned), when
    // given, scroll the list in place of the list control's own.
    CCFDList(BOOL bShowFiles, int nViewMode, CCSuperScrollBar* pHorzBar, CCSuperScrollBar* pVertBar,
             CCColor clrBack, CCColor clrText);
    virtual ~CCFDList();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) override { return 0; }
    void AddInformWnd(CWnd* pWnd);
    void SetNameEdit(CCEdit* pEdit) { pNameEdit = pEdit; }
    void SetCombo(CCFDCombo* pFDCombo) { pCombo = pFDCombo; }

    BOOL SetFolderPath(LPCSTR lpszPath, BOOL bFill);
    BOOL SetFolderByID(const ITEMIDLIST* pidl);
    BOOL Fill(BOOL bShowFilesNow);
    BOOL SetFilter(LPCSTR lpszText, BOOL bParse);   // bParse: patterns taken from parentheses
    BOOL GoBack();
    void GoUp();
    BOOL NewFolder();
    BOOL OpenSelected();
    void PushHistory();
    BOOL DeleteSelected();   // to the recycle bin

    void GetFolder(char* pszBuffer);         // ends with a backslash; MAX_PATH bytes
    void GetWideFolder(WCHAR* pwszBuffer);   // the same, wide, whatever its letters; MAX_PATH
    void GetSelectedPath(char* pszBuffer);   // MAX_PATH bytes
    void GetSelectedName(char* pszBuffer);
    BOOL IsShowingFiles() const { return bShowFiles; }
    BOOL IsAtDesktop() const { return bAtDesktop; }
    CListCtrl* GetListCtrl() { return pListCtrl; }

    BOOL MatchFilter(LPCSTR lpszName);
    // Windows' own wildcard rules: a star never reaches past a dot of the name, and a pattern
    // ending in a dot matches a name without extension. Both strings as they are (no case).
    static BOOL MatchFileWildcard(LPCSTR lpszPattern, LPCSTR lpszName);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    static BOOL MatchStar(LPCSTR& p, LPCSTR& n);
    static BOOL NextPathPart(LPCSTR& p, char* pszPart);
    static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    void Inform(WPARAM nCode);
    void ClearItems();
    int  InsertItem(LVITEM* pItem);   // with the external bars set again
    void SetBars();
    void OnDblClk();
    int  GetSelectedRow();
    CCFDItemData* GetRowData(int nRow);
    BOOL GetName(const ITEMIDLIST* pidl, DWORD uFlags, char* pszBuffer);   // in the current folder; MAX_PATH
    BOOL GetWideName(const ITEMIDLIST* pidl, DWORD uFlags, WCHAR* pwszBuffer);   // MAX_PATH
    BOOL OpenRow(const CCFDItemData* pData);
    int  IconOf(CCFDItemData* pData);   // the row's icon in the small image list, looked up once
    // A row whose name is in Arabic script, drawn in the right-to-left font.
    void DrawArabicRow(CDC* pDC, int nRow, LPCSTR lpszGlyphs);
    void ReplaceFolder(IShellFolder* pNewFolder, ITEMIDLIST* pidlNew);
    void ScrollColumns(UINT nCode);
    void ScrollRows(UINT nCode);

    BOOL                     bAtDesktop;
    BOOL                     bShowFiles;
    BOOL                     bImageLists;
    CArray<CCInformData, CCInformData&> arInformData;   // every listener hears every event
    CCColor                  clrBack;
    CCColor                  clrText;
    CCFDCombo*               pCombo;
    int                      nViewMode;
    CList<ListStackStruct, ListStackStruct&> ocListStack;
    CCShellExt               ocShell;
    CCEdit*                  pNameEdit;
    char                     achSelPath[MAX_PATH];
    char                     achFolderPath[MAX_PATH];
    CImageList               imlLarge;
    CImageList               imlSmall;
    CList<CString, LPCSTR>   lsFilters;
    CListCtrl*               pListCtrl;
    CRect                    rcClient;
    CRect                    rcCreate;
    CCSuperScrollBar*        pHorzBar;
    CCSuperScrollBar*        pVertBar;
    CSize                    szView;
    int                      nScrollPos;
    int                      nScrollRange;
    int                      nPerLine;
    int                      cxVScroll;
    int                      cyHScroll;
    IMalloc*                 pMalloc;
    IShellFolder*            pFolder;
    ITEMIDLIST*              pidlCurrent;
    // The records of the rows, freed together when the rows go (no row-by-row look-up).
    CArray<CCFDItemData*, CCFDItemData*> arRecords;

    afx_msg int  OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNmDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
