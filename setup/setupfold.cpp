// setupfold.cpp - the folder browse. Its rectangles come from the skin, where the dialog's body
// picture starts at (1,1193); they are placed by taking that corner off and adding the base
// tab's corner (219,238), so the controls sit where the picture shows them.
#include "setupfold.h"

#include "ccbutton.h"
#include "ccfntman.h"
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
const short kRowFont = 1;   // the folder fields' Latin font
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
END_MESSAGE_MAP()

CSetupFolderDlg::CSetupFolderDlg(CWnd* pParent, LPCSTR lpszInitialPath, CCImage* const* apSkinParts)
    : CCFileDlg(pParent, (UINT)g_nMsgBoxTemplate, lpszInitialPath, NULL, TRUE, CurrentLang(), NULL, 0, 0,
                "Open|Save Dialog", "OpenSaveDlg"),
      m_pDrop(NULL), m_apSkin(apSkinParts), m_pHorzBar(NULL), m_pVertBar(NULL), m_pBackground(NULL)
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
    pOkBtn = MakeButton(69, 70, 71);
    pCancelBtn = MakeButton(35, 36, 39);
    m_pDrop = MakeButton(40, 41, 41);
    pCombo = new CCFDCombo(m_pDrop, kDropRect, clrWhite, kListText);
    m_pVertBar = new CCImgScrollBar(14, static_cast<CCImagePart*>(p[42]), static_cast<CCImagePart*>(p[23]), FALSE,
                                    0, 100, 10);
    m_pHorzBar = new CCImgScrollBar(14, static_cast<CCImagePart*>(p[43]), static_cast<CCImagePart*>(p[44]), TRUE,
                                    0, 100, 10);
    pList = new CCFDList(FALSE, 0, m_pHorzBar, m_pVertBar, clrWhite, kListText);

    pOkBtn->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kOkRect, this, kOkId);
    pOkBtn->AddInformWnd(this, 3);
    pCancelBtn->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kCancelRect, this, kCancelId);
    pCancelBtn->AddInformWnd(this, 3);
    pList->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kListRect, this, kListId);
    pList->AddInformWnd(this);
    // The rows in the folder fields' Latin font, as the fields show a folder (a name in Arabic
    // script in the right-to-left font beside it, which the list draws itself).
    CCFontInfo fi;
    if (g_pFontManager && g_pFontManager->GetFont(kRowFont, &fi, false, 2) && fi.pFont)
        pList->GetListCtrl()->SetFont(fi.pFont);
    m_pVertBar->Create(WS_CHILD, kVertBarRect, this, kVertBarId);
    m_pHorzBar->Create(WS_CHILD, kHorzBarRect, this, kHorzBarId);
    pCombo->Create(WS_CHILD | WS_VISIBLE, kComboRect, this, kComboId);
}

int CSetupFolderDlg::ShowMessage(LPCSTR lpszText, int nType)
{
    return g_pSetupMsgBox ? g_pSetupMsgBox->Show(lpszText, nType, FALSE) : IDCANCEL;
}

// The dialog makes no back or up button: the base calls these only for buttons that exist.
void CSetupFolderDlg::OnBackEnabled(BOOL bEnabled)
{
    ShowHookFaces(pBackBtn, bEnabled, 6, 7, 8);
}

void CSetupFolderDlg::OnUpEnabled(BOOL bEnabled)
{
    ShowHookFaces(pUpBtn, bEnabled, 9, 10, 11);
}

// Enabled: the normal face and the focus face (also pressed); disabled: one face for all three.
void CSetupFolderDlg::ShowHookFaces(CCButton* pButton, BOOL bEnabled, int nNormal, int nFocus, int nOff)
{
    if (!pButton)
        return;
    if (bEnabled)
        pButton->SetImages(m_apSkin[nNormal], m_apSkin[nFocus], m_apSkin[nFocus]);
    else
        pButton->SetImages(m_apSkin[nOff], m_apSkin[nOff], m_apSkin[nOff]);
    pButton->Invalidate();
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
    CWnd* apControls[] = {pList, pCombo, pOkBtn, pCancelBtn};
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
