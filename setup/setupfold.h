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

    CCButton* GetOkButton() const { return m_pOk; }
    CCButton* GetCancelButton() const { return m_pCancel; }
    const CCRect& GetKeptRect() const { return m_rcWindow; }

    enum { kOkId = 120, kCancelId = 119, kListId = 113, kVertBarId = 114, kHorzBarId = 115,
           kComboId = 116 };

protected:
    afx_msg HBRUSH  OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void    OnDestroy();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnMove(int x, int y);
    afx_msg void    OnPaint();
    afx_msg LRESULT OnButtonCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CBrush          m_brush;
    CCButton*       m_pDrop;
    CCImage* const* m_apSkin;
    CCImgScrollBar* m_pHorzBar;    // orientation flag 1
    CCImgScrollBar* m_pVertBar;    // orientation flag 0
    CCImageArray*   m_pBackground;
    CCRect          m_rcWindow;
    // The skinned OK and Cancel; the base's own stay unmade.
    CCButton*       m_pOk;
    CCButton*       m_pCancel;
};
