// ccfdcomb.h - the "Look in" combo of the file dialog: the folders from the desktop down to the
// file list's current folder, with the drives and the other top-level folders beside them. Each
// entry carries its absolute item-ID list (the combo's, from the shell allocator); choosing one
// makes the file list open it. The file list refills the combo after every fill.
#pragma once
#include <afxwin.h>
#include <afxcmn.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccrect.h"
#include "ccshlext.h"

class CCButton;
class CCFDList;

// The inner part: a window holding the extended combo box (child 100).
class CCFDCombo2 : public CWnd
{
public:
    explicit CCFDCombo2(BOOL bHasButton);
    virtual ~CCFDCombo2();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) override { return 0; }
    void AddItem(LPCSTR lpszText, ITEMIDLIST* pidl, int nIcon, int nIndent);
    CComboBoxEx* GetComboBoxEx() { return pComboEx; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void Choose();

    BOOL         bHasButton;
    CComboBoxEx* pComboEx;

    afx_msg int    OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL   OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};

class CCFDCombo : public CWnd
{
public:
    // pButton: an optional drop button made by the caller (not owned), placed at rcButton (in
    // the parent's client coordinates) or, with an empty rectangle, at the combo's right end.
    CCFDCombo(CCButton* pButton, CRect rcButton, CCColor clrBack, CCColor clrText);
    virtual ~CCFDCombo();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext* = NULL) override { return 0; }
    void SetList(CCFDList* pFDList) { pList = pFDList; }
    // Fills the path of the folder (an absolute list; the combo keeps copies) and gives the
    // index of its entry. FALSE when the shell failed on the way: the combo is then empty.
    BOOL FillPath(const ITEMIDLIST* pidl, int& nSelection);
    void SetCurSel(int nIndex);
    void SetImageList(CImageList* pImageList);
    void AddItem(LPCSTR lpszText, ITEMIDLIST* pidl, int nIcon, int nIndent);
    void ResetContent();
    CComboBoxEx* GetComboBoxEx() { return pInner->GetComboBoxEx(); }

protected:
    struct Level {
        CString     strText;
        ITEMIDLIST* pidl;      // relative to the level above while walking; absolute once made
        int         nIndent;
        int         nIcon;
    };
    void FreeLevels(CArray<Level, Level&>& arLevels);
    BOOL AddChildren(IShellFolder* pFolder, const ITEMIDLIST* pidlFolder, int nIndent,
                     const CString& strSkip, CArray<Level, Level&>& arBefore,
                     CArray<Level, Level&>& arAfter, Level* pMatch);

    CCButton*              pButton;
    CCColor                clrComboBack;
    CCColor                clrComboText;
    CCFDCombo2*            pInner;
    CArray<Level, Level&>  ocTempList;
    CCFDList*              pList;
    CCShellExt             ocShell;
    CCRect                 rcButton;
    CCRect                 rcWindow;
    CString                strNextName;
    IMalloc*               pMalloc;
    IShellFolder*          pDesktop;

    afx_msg int    OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void   OnSetFocus(CWnd* pOldWnd);
    afx_msg void   OnDestroy();
    afx_msg LRESULT OnComboSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
