// setupdlg.cpp - the main dialog's start-up: the library's language and fonts, the command line
// and the language it names, and the engine-message mode.
#include "setupdlg.h"

#include "ccfntman.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "setuplang.h"
#include "setupmsgbox.h"

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
    ON_WM_CREATE()
END_MESSAGE_MAP()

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
    delete g_pSetupMsgBox;
    g_pSetupMsgBox = NULL;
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

int CSetupDlg::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialog::OnCreate(lpcs) == -1)
        return -1;
    CreateMsgBox(FALSE);
    return 0;
}

void CSetupDlg::CreateMsgBox(BOOL bRecreate)
{
    if (bRecreate || g_pSetupMsgBox) {
        delete g_pSetupMsgBox;
        g_pSetupMsgBox = NULL;
    }
    CCImage* const* p = m_skin.apParts;
    // The box owns its scroll bar; the bar runs in the box's own track, (383,71)-(391,176).
    CCImgScrollBar* pBar = new CCImgScrollBar(14, static_cast<CCImagePart*>(p[103]), m_skin.pThumb,
                                              FALSE, 0, 100, 10);
    CSetupMsgBox* pBox = new CSetupMsgBox(pBar);
    g_pSetupMsgBox = pBox;
    pBox->SetFrameImages(p[77], p[77], p[77], NULL, clrWhite);
    pBox->SetButtonRects(CRect(175, 198, 244, 219), CRect(131, 198, 200, 219),
                         CRect(220, 198, 289, 219), CRect(96, 198, 165, 219),
                         CRect(175, 198, 244, 219), CRect(255, 198, 324, 219));
    pBox->SetViewLayout(32, 73, 380, 175, 94, 1, CCColor(189, 240, 237), clrBlack,
                        g_setupLang.GetLang());
    CCImage* const apCancel[3] = {p[82], p[83], p[84]};
    CCImage* const apOkCancel[6] = {p[79], p[80], p[81], p[82], p[83], p[84]};
    CCImage* const apYesNo[6] = {p[105], p[106], p[107], p[85], p[86], p[87]};
    CCImage* const apOk[3] = {p[79], p[80], p[81]};
    CCImage* const apYesNoCancel[9] = {p[105], p[106], p[107], p[85], p[86], p[87], p[82], p[83], p[84]};
    CCImage* const apAbortRetryIgnore[9] = {p[88], p[89], p[90], p[91], p[92], p[93], p[94], p[95], p[96]};
    CCImage* const apCancelTryContinue[9] = {p[82], p[83], p[84], p[97], p[98], p[99], p[100], p[101], p[102]};
    pBox->SetCancelImages(apCancel, NULL);
    pBox->SetOkCancelImages(apOkCancel, NULL);
    pBox->SetYesNoImages(apYesNo, NULL);
    pBox->SetOkImages(apOk, NULL);
    pBox->SetYesNoCancelImages(apYesNoCancel, NULL);
    pBox->SetAbortRetryIgnoreImages(apAbortRetryIgnore, NULL);
    pBox->SetCancelTryContinueImages(apCancelTryContinue, NULL);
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
