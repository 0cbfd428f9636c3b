// setupdlg.cpp - the main dialog's start-up: the library's language and fonts, the command line
// and the language it names, and the engine-message mode.
#include "setupdlg.h"

#include "ccfntman.h"
#include "setuplang.h"

int g_nMsgBoxTemplate = -1;

CSetupDlg::CSetupDlg()
    : CDialog((UINT)g_nMsgBoxTemplate), m_llRequiredSpace(0), m_ullSetupType(0),
      m_ullUtilityChosen(0), m_nLastMsgBoxResult(-1), m_nFailedCheck(kNone),
      m_bStartOnLanguagePage(FALSE), m_pFontManager(NULL)
{
    g_pSuperLang = &g_setupLang;
    m_pFontManager = new CSetupFontManager();
    g_pFontManager = m_pFontManager;
    m_pFontManager->OpenErabFiles();

    g_setupArgs.ParseCommandLine();
    m_bStartOnLanguagePage = NormaliseLanguage(&g_setupArgs.chLang);
    g_setupLang.SetLang(g_setupArgs.chLang - '0');
    LoadSkin(FALSE);
}

void CSetupDlg::LoadSkin(BOOL bReload)
{
    m_skin.Load(bReload, g_setupArgs.chLang, g_setupLang.GetLang());
}

CSetupDlg::~CSetupDlg()
{
    if (g_pFontManager == m_pFontManager)
        g_pFontManager = NULL;
    if (m_pFontManager)
        m_pFontManager->FreeAllFonts();
    delete m_pFontManager;
}

BOOL CSetupDlg::NormaliseLanguage(char* pchLang)
{
    char ch = *pchLang;
    if (ch >= '3' && ch <= '5') {
        *pchLang = (char)(ch - 3);
        return TRUE;
    }
    if (ch < '0' || ch > '2')
        *pchLang = '0';
    return FALSE;
}

BOOL CSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillMessageKeys();
    if (g_setupArgs.chMode == '6') {
        ShowEngineMessage();
        return FALSE;
    }
    return TRUE;
}
