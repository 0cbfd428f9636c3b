// setupapp.cpp - the installer's process: its static objects, in the order they must be built,
// and the application, whose start-up runs the main dialog as the one loop of the program.
#include <afxwin.h>

#include "cctoltip.h"
#include "resource.h"
#include "setupargs.h"
#include "setupdlg.h"
#include "setuplang.h"
#include "setuptxt.h"

CSetupArgs g_setupArgs;
CSetupLang g_setupLang;

class CSetupApp : public CWinApp {
public:
    CSetupApp() : CWinApp("Pirod Setup") {}
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSetupApp, CWinApp)
END_MESSAGE_MAP()

CSetupApp g_setupApp;

namespace {
// Said in English, as the screen-size refusal: no language is chosen yet, and without its files
// the installer has neither its texts nor its fonts.
const char kNoData[] =
    "Setup cannot read its files in the folder it was started from.\n\n"
    "When the folder's name has letters of a language other than the one this Windows uses for "
    "programs, copy the setup's folder to a folder whose name has English letters only and start "
    "Setup from there.";
}

BOOL CSetupApp::InitInstance()
{
    g_nMsgBoxTemplate = IDD_SETUP;
    // Too small a screen is refused before any language is chosen: the English text says why.
    if (GetSystemMetrics(SM_CXSCREEN) < 800 && GetSystemMetrics(SM_CYSCREEN) < 600) {
        AfxMessageBox(SetupTexts::Text(2, SetupTexts::ScreenSize), 0, 0);
        return FALSE;
    }
    BOOL bData = g_setupArgs.SetProgramFolder();
    CSetupDlg::WriteSetupDword("Setup\\install", "ProgramStatus", 2);
    // Without its files the wizard would be a blank screen: the user is told why instead.
    if (!bData) {
        AfxMessageBox(kNoData, MB_ICONSTOP, 0);
        return FALSE;
    }
    CSetupDlg* pDlg = new CSetupDlg();
    m_pMainWnd = pDlg;
    pDlg->DoModal();
    m_pMainWnd = NULL;
    delete pDlg;
    return FALSE;
}

BOOL CSetupApp::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Input that comes before the rest of the start makes it, the tip's window with it, before
        // it is relayed (the dialog's own filter comes after the relay).
        if (m_pMainWnd && g_pToolTip && !g_pToolTip->m_hWnd && static_cast<CSetupDlg*>(m_pMainWnd)->IsUserInput(pMsg))
            static_cast<CSetupDlg*>(m_pMainWnd)->FinishPages();
        if (g_pToolTip && ::IsWindow(g_pToolTip->m_hWnd))
            g_pToolTip->RelayEvent(pMsg);
        break;
    }
    return CWinApp::PreTranslateMessage(pMsg);
}
