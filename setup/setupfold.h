// setupfold.h - the folder browse of the folders page: the library's file dialog with its
// folder combo and folder list only, laid over the wizard's 800x600 area in the installer's
// skin, with an OK and a Cancel button and its questions in the skinned message box.
#pragma once
#include "ccfiledl.h"
#include "ccrect.h"

class CCButton;
class CCImage;
class CCImageArray;
class CCImgScrollBar;

class CSetupFolderDlg : public CCFileDlg {
public:
    // apSkinParts: the main dialog's 160 skin parts (not owned).
    CSetupFolderDlg(CWnd* pParent, LPCSTR lpszInitialPath, CCImage* const* apSkinParts);
    ~CSetupFolderDlg() override;

    void CreateControls() override;
    int  ShowMessage(LPCSTR lpszText, int nType) override;
    void OnBackEnabled(BOOL bEnabled) override;
    void OnUpEnabled(BOOL bEnabled) override;
    BOOL OnInitDialog() override;

    CCButton* GetOkButton() const { return pOkBtn; }
    CCButton* GetCancelButton() const { return pCancelBtn; }
    const CCRect& GetKeptRect() const { return m_rcWindow; }

    enum { kOkId = 120, kCancelId = 119, kListId = 113, kVertBarId = 114, kHorzBarId = 115,
           kComboId = 116 };

protected:
    afx_msg HBRUSH  OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void    OnDestroy();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnMove(int x, int y);
    afx_msg void    OnPaint();
    DECLARE_MESSAGE_MAP()

    void ShowHookFaces(CCButton* pButton, BOOL bEnabled, int nNormal, int nFocus, int nOff);

    CBrush          m_brush;
    CCButton*       m_pDrop;         // the combo's drop button
    CCImage* const* m_apSkin;
    CCImgScrollBar* m_pHorzBar;    // orientation flag 1
    CCImgScrollBar* m_pVertBar;    // orientation flag 0
    CCImageArray*   m_pBackground;
    CCRect          m_rcWindow;
};
