// ccfiledl.h - the library's own Open/Save dialog over the shell name space: a folder combo, the
// shell file list, a file-name field and a file-type field, with back, up and new-folder buttons.
// It turns what the user types or picks into one path, asks before a Save replaces a file, and
// keeps the last folder in the caller's profile section under "CurPath". Subclasses replace the
// controls, the message box and the texts.
#pragma once
#include <afxwin.h>
#include "ccrect.h"

class CCButton;
class CCEdit;
class CCFDCombo;
class CCFDList;
class CCBmp;
class CCImagePart;
class CCStatic;
class CCStaticCollect;

class CCFileDlg : public CDialog
{
public:
    // pFilters null: the dialog makes (and deletes) a list of the one entry "All Files( *.* )".
    // lpszInitPath null or empty: the folder kept under "CurPath" in lpszSection.
    CCFileDlg(CWnd* pParent, UINT nIDTemplate, LPCSTR lpszInitPath, CCStaticCollect* pFilters, BOOL bOpen,
              int nLanguage, LPCSTR lpszSkinFile, int nCellWidth, int nCellHeight, LPCSTR lpszTitle,
              LPCSTR lpszSection);
    virtual ~CCFileDlg();

    virtual void CreateControls();
    virtual int  ShowMessage(LPCSTR lpszText, int nType);   // 0 Yes/No/Cancel, 1 Yes/No, 2 OK/Cancel, 3-4 OK
    virtual void OnBackEnabled(BOOL bEnabled) {}
    virtual void OnUpEnabled(BOOL bEnabled) {}
    virtual void SetLanguage(int nLanguage);

    void GetPath(char* pszBuffer);     // the chosen path; 900 bytes
    void GetFolder(char* pszBuffer);   // the list's folder, ending with a backslash
    // The same, wide (MAX_PATH characters): its ANSI text may have lost letters the code page
    // lacks. "" when there is none.
    void GetWideFolder(WCHAR* pwszBuffer);
    CCStaticCollect* GetFilters() { return pFilters; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

protected:
    void Accept();
    void OnFileChosen();
    BOOL ParsePath();
    void RestoreFolder();
    void SetNameText(LPCSTR lpszText);

    BOOL             bOwnFilters;
    BOOL             bOpen;
    CCButton*        pBackBtn;
    CCButton*        pCancelBtn;
    CCButton*        pNewFolderBtn;
    CCButton*        pOkBtn;
    CCButton*        pUpBtn;
    CCEdit*          pNameEdit;
    CCEdit*          pTypeEdit;
    CCFDCombo*       pCombo;
    CCFDList*        pList;
    CCBmp*           pSkinBmp;
    CCImagePart*     apSkinParts[9];   // column c (back, up, new folder), row r (normal, focus, pressed) at c * 3 + r
    int              nLanguage;
    CCStaticCollect* pFilters;
    CCStatic*        pNameLabel;
    CCStatic*        pTypeLabel;
    CCStatic*        pLookInLabel;
    char             achPath[900];
    char             achCurPath[900];
    int              nCellWidth;
    int              nCellHeight;
    LPCSTR           lpszSkinFile;
    LPCSTR           lpszBackCaption;
    LPCSTR           lpszBadPathMsg;
    LPCSTR           lpszCancelCaption;
    LPCSTR           lpszInitPath;
    LPCSTR           lpszTitle;
    LPCSTR           lpszNameLabel;
    LPCSTR           lpszTypeLabel;
    LPCSTR           lpszReplaceMsg;
    LPCSTR           lpszLookInLabel;
    LPCSTR           lpszNewFolderCaption;
    LPCSTR           lpszSection;
    LPCSTR           lpszOkCaption;
    LPCSTR           lpszUpCaption;

    afx_msg int     OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void    OnDestroy();
    afx_msg void    OnPaint();
    afx_msg LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnItemEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFDListEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
