// setupfold.cpp - the folder browse. Its rectangles come from the skin, where the dialog's body
// picture starts at (1,1193); they are placed by taking that corner off and adding the base
// tab's corner (219,238), so the controls sit where the picture shows them.
#include "setupfold.h"

#include "ccbutton.h"
#include "ccfdcomb.h"
#include "ccfdlist.h"
#include "ccimage.h"
#include "ccimgarr.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "ccmsg.h"
#include "ccsprlng.h"
#include "ccutils.h"
#include "resource.h"
#include "setupdlg.h"
#include "setupmsgbox.h"

namespace {

const CCColor kListText(43, 28, 1);
const CRect kOkRect(410, 540, 502, 573), kCancelRect(298, 540, 390, 573);
const CRect kComboRect(252, 265, 547, 287), kDropRect(529, 266, 545, 285);
const CRect kListRect(252, 294, 548, 502), kHorzBarRect(250, 505, 550, 514);
// The vertical bar is made with no place of its own; the list shows it where it needs it.
const CRect kVertBarRect(217, -956, 217, -956);

int CurrentLang()
{
    return g_pSuperLang ? g_pSuperLang->GetLang() : 2;
}

} // namespace

BEGIN_MESSAGE_MAP(CSetupFolderDlg, CCFileDlg)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButtonCommand)
END_MESSAGE_MAP()

CSetupFolderDlg::CSetupFolderDlg(CWnd* pParent, LPCSTR lpszInitialPath, CCImage* const* apSkinParts)
    : CCFileDlg(pParent, (UINT)g_nMsgBoxTemplate, lpszInitialPath, NULL, TRUE, CurrentLang(), NULL, 0, 0,
                "Open|Save Dialog", "OpenSaveDlg"),
      m_pDrop(NULL), m_apSkin(apSkinParts), m_pHorzBar(NULL), m_pVertBar(NULL), m_pBackground(NULL),
      m_pOk(NULL), m_pCancel(NULL)
{
    m_brush.CreateSolidBrush(RGB(24, 34, 56));
    m_rcWindow = CenterRectOnScreen(800, 600, NULL);
    lpszSection = "StpFileDlg";
    m_pBackground = new CCImageArray();
    m_pBackground->Add(m_apSkin[45]);
    m_pBackground->Add(m_apSkin[46]);
}

CSetupFolderDlg::~CSetupFolderDlg()
{
    delete m_pBackground;
    delete m_pDrop;
    delete m_pHorzBar;
    delete m_pVertBar;
    delete m_pOk;
    delete m_pCancel;
    m_brush.DeleteObject();
}

void CSetupFolderDlg::CreateControls()
{
    SetLanguage(nLanguage);
    const int nLang = CurrentLang();
    CCImage* const* p = m_apSkin;
    auto MakeButton = [&](int nNormal, int nFocus, int nPressed) {
        CCButton* pButton = new CCButton(p[nNormal], p[nFocus], p[nPressed], NULL, 0, clrBlack, clrBlack, 2, 2,
                                         0, FALSE, nLang);
        pButton->SetFocusOnHover(TRUE);
        return pButton;
    };
    m_pOk = MakeButton(69, 70, 71);
    m_pCancel = MakeButton(35, 36, 39);
    m_pDrop = MakeButton(40, 41, 41);
    // The combo opens its list from the skinned drop button below, not from a button of its own.
    pCombo = new CCFDCombo(NULL, CRect(kDropRect.left, kDropRect.top, kDropRect.left, kDropRect.top), clrWhite,
                           kListText);
    m_pVertBar = new CCImgScrollBar(14, static_cast<CCImagePart*>(p[42]), static_cast<CCImagePart*>(p[23]), FALSE,
                                    0, 100, 10);
    m_pHorzBar = new CCImgScrollBar(14, static_cast<CCImagePart*>(p[43]), static_cast<CCImagePart*>(p[44]), TRUE,
                                    0, 100, 10);
    pList = new CCFDList(FALSE, 0, m_pHorzBar, m_pVertBar, clrWhite, kListText);

    m_pOk->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kOkRect, this, kOkId);
    m_pOk->AddInformWnd(this, 3);
    m_pCancel->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kCancelRect, this, kCancelId);
    m_pCancel->AddInformWnd(this, 3);
    pList->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kListRect, this, kListId);
    pList->AddInformWnd(this);
    m_pVertBar->Create(WS_CHILD, kVertBarRect, this, kVertBarId);
    m_pHorzBar->Create(WS_CHILD, kHorzBarRect, this, kHorzBarId);
    pCombo->Create(WS_CHILD | WS_VISIBLE, CRect(kComboRect.left, kComboRect.top, kDropRect.left, kComboRect.bottom),
                   this, kComboId);
    m_pDrop->Create(WS_CHILD | WS_VISIBLE, kDropRect, this, kComboId + 100);
    m_pDrop->AddInformWnd(this, 3);
}

int CSetupFolderDlg::ShowMessage(LPCSTR lpszText, int nType)
{
    return g_pSetupMsgBox ? g_pSetupMsgBox->Show(lpszText, nType, FALSE) : IDCANCEL;
}

// The dialog makes no back or up button; the hooks are kept for a skin that has them.
void CSetupFolderDlg::OnBackEnabled(BOOL bEnabled)
{
    if (!pBackBtn)
        return;
    (void)bEnabled;
    pBackBtn->Invalidate();
}

void CSetupFolderDlg::OnUpEnabled(BOOL bEnabled)
{
    if (!pUpBtn)
        return;
    (void)bEnabled;
    pUpBtn->Invalidate();
}

BOOL CSetupFolderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (AfxGetApp())
        CCButton::SetHoverCursor(AfxGetApp()->LoadCursor(IDC_HAND_POINTER));
    m_rcWindow = CenterRectOnScreen(800, 600, NULL);
    MoveWindow(&m_rcWindow, TRUE);
    Invalidate(TRUE);
    return TRUE;
}

LRESULT CSetupFolderDlg::OnButtonCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 2)
        return 0;
    CWnd* pSender = (CWnd*)lParam;
    if (pSender == m_pOk)
        Accept();
    else if (pSender == m_pCancel)
        EndDialog(IDCANCEL);
    else if (pSender == m_pDrop && pCombo) {
        pCombo->GetComboBoxEx()->ShowDropDown(TRUE);
        pCombo->GetComboBoxEx()->SetFocus();
    } else
        return CCFileDlg::OnButtonCommand(wParam, lParam);
    return 0;
}

void CSetupFolderDlg::OnMove(int x, int y)
{
    CCFileDlg::OnMove(x, y);
    CRect rc;
    GetWindowRect(&rc);
    if (rc.top != m_rcWindow.top)
        MoveWindow(&m_rcWindow, TRUE);
}

void CSetupFolderDlg::OnPaint()
{
    CDC* pDC = GetDC();
    m_pBackground->Draw(pDC->m_hDC, 0, 0);
    ReleaseDC(pDC);
    CWnd* apControls[] = {pList, pCombo, m_pOk, m_pCancel, m_pDrop};
    for (CWnd* pWnd : apControls)
        if (pWnd && pWnd->m_hWnd)
            pWnd->Invalidate(TRUE);
    CCFileDlg::OnPaint();
}

BOOL CSetupFolderDlg::OnEraseBkgnd(CDC*)
{
    return 0;
}

HBRUSH CSetupFolderDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd && pWnd->GetDlgCtrlID() == kComboId) {
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->SetBkColor(RGB(0, 255, 0));
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)m_brush.GetSafeHandle();
    }
    return CCFileDlg::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSetupFolderDlg::OnDestroy()
{
    CCFileDlg::OnDestroy();
}
