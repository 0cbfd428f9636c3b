// setupdlg.cpp - the main dialog: the library's shared objects, start-up by the command line's
// mode, the pages' commands and key pads, the keys of the wizard, the language switch and the
// backdrop around the wizard's 800x600 area.
#include "setupdlg.h"

#include <shlobj.h>

#include "ccbutton.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "ccitmbnk.h"
#include "ccmsg.h"
#include "ccstrpar.h"
#include "cctab.h"
#include "cctabbtn.h"
#include "cctabedt.h"
#include "cctabkyp.h"
#include "cctablbx.h"
#include "cctabviw.h"
#include "cctoltip.h"
#include "ccutils.h"
#include "ccviwpar.h"
#include "proggrp.h"
#include "resource.h"
#include "setupfold.h"
#include "setuplang.h"
#include "setupmsgbox.h"

namespace {

// Where command 12 leads: the maker's site.
const char kMakerAddress[] = "https://www.zelk.example/";

BOOL KeyHeld(int nVirtKey)
{
    return GetKeyState(nVirtKey) < 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSetupDlg, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnItemCommand)
    ON_MESSAGE(CCM_KEYPADEVENT, OnItemCheck)
    ON_MESSAGE(CCM_TABPAGE, OnTabPage)
    ON_MESSAGE(CCM_ITEMEVENT, OnItemEvent)
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg()
    : CDialog((UINT)g_nMsgBoxTemplate), m_llRequiredSpace(0), m_ullSetupType(0),
      m_ullUtilityChosen(0), m_nLastMsgBoxResult(-1), m_nFailedCheck(kNone),
      m_bStartOnLanguagePage(FALSE), m_pLicenceNext(NULL), m_pLicenceKp(NULL),
      m_pSetupTypeNext(NULL), m_pOptSltKp(NULL), m_pOptSlctView(NULL), m_pToolsKp(NULL),
      m_pRequiredSpace(NULL), m_pToolsBrowse(NULL), m_pUtilityLabel(NULL),
      m_pWelcomeMaintKp(NULL), m_pGroupList(NULL), m_pLicenceSource(NULL),
      m_pSetupTypeSource(NULL), m_pGroups(NULL), m_pFontManager(NULL), m_pBank(NULL),
      m_pToolTip(NULL), m_pMainTab(NULL), m_pBaseTab(NULL), m_hIcon(NULL), m_nCurPage(-1),
      m_bStartFinished(FALSE), m_ptAtStart{-1, -1}, m_bShowingName(FALSE)
{
    for (CShownName& shown : m_aShown)
        shown.awszName[0] = 0;
    for (CCTabEdit*& p : m_apFields)
        p = NULL;
    for (CCTabItem*& p : m_apUtilityRow)
        p = NULL;
    for (int i = 0; i < kPages; i++) {
        m_apPages[i] = NULL;
        m_abBuilt[i] = FALSE;
    }
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_SETUP) : NULL;
    g_pSuperLang = &g_setupLang;
    m_pFontManager = new CSetupFontManager();
    g_pFontManager = m_pFontManager;
    m_pFontManager->OpenErabFiles();
    m_pBank = new CCItemBank();
    // The language is not set yet: the tip learns it from the texts it shows.
    m_pToolTip = new CCToolTip(94, 0, g_setupLang.GetLang(), 0);
    g_pToolTip = m_pToolTip;
    m_pGroups = new CProgramGroupList();

    g_setupArgs.ParseCommandLine();
    m_bStartOnLanguagePage = NormaliseLanguage(&g_setupArgs.chLang);
    g_setupLang.SetLang(g_setupArgs.chLang - '0');
    LoadSkin(FALSE);
    // The first page's items come first; the others after the first frame (FinishPages).
    BuildPages(FALSE);
    if (FirstPage() < 0)
        FinishPages();
}

void CSetupDlg::LoadSkin(BOOL bReload)
{
    m_skin.Load(bReload, g_setupArgs.chLang, g_setupLang.GetLang());
}

CSetupDlg::~CSetupDlg()
{
    DeletePages();
    delete g_pSetupMsgBox;
    g_pSetupMsgBox = NULL;
    if (g_pFontManager == m_pFontManager)
        g_pFontManager = NULL;
    if (m_pFontManager)
        m_pFontManager->FreeAllFonts();
    delete m_pFontManager;
    delete m_pBank;
    if (g_pToolTip == m_pToolTip)
        g_pToolTip = NULL;
    delete m_pToolTip;
    delete m_pGroups;
    m_skin.Free();
}

// The tabs with their pages and items, the utility row kept beside them and the two text
// sources of the pages.
void CSetupDlg::DeletePages()
{
    // A field showing a group named in Arabic script or a chosen folder's path keeps the name
    // in the profile, in a form any code page reads alike, over the text the field itself keeps
    // there (the glyphs it shows).
    CString astrStored[kFields], astrSection[kFields];
    for (int i = 0; i < kFields; i++)
        if (const WCHAR* pwsz = ShownName(i)) {
            astrStored[i] = CProgramGroupList::StoredForm(pwsz);
            astrSection[i] = m_apFields[i]->GetName();
        }
    if (m_pMainTab) {
        m_pMainTab->Hide();
        delete m_pMainTab;
        m_pMainTab = NULL;
        m_pBaseTab = NULL;
    }
    for (int i = 0; i < kPages; i++) {
        m_apPages[i] = NULL;
        m_abBuilt[i] = FALSE;
    }
    for (CCTabItem*& p : m_apUtilityRow) {
        if (p)
            p->Hide();
        delete p;
        p = NULL;
    }
    delete m_pLicenceSource;
    m_pLicenceSource = NULL;
    delete m_pSetupTypeSource;
    m_pSetupTypeSource = NULL;
    m_pLicenceNext = m_pSetupTypeNext = m_pToolsBrowse = NULL;
    m_pLicenceKp = m_pOptSltKp = m_pToolsKp = m_pWelcomeMaintKp = NULL;
    m_pRequiredSpace = m_pUtilityLabel = NULL;
    m_pOptSlctView = NULL;
    m_pGroupList = NULL;
    for (CCTabEdit*& p : m_apFields)
        p = NULL;
    for (int i = 0; i < kFields; i++) {
        m_aShown[i].awszName[0] = 0;
        if (!astrStored[i].IsEmpty() && AfxGetApp())
            AfxGetApp()->WriteProfileString(astrSection[i], "Text", astrStored[i]);
    }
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
    if (AfxGetApp())
        CCButton::SetHoverCursor(AfxGetApp()->LoadCursor(IDC_HAND_POINTER));
    ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
    if (m_pMainTab)
        m_pMainTab->Show(this);
    // Over the whole screen with whatever frame the window has off it. Without its caption the
    // window has none: pushing a caption's height off would cut the wizard's top and leave a
    // band at the bottom unpainted.
    CRect rc(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    MoveWindow(&rc, TRUE);
    return 0;
}

void CSetupDlg::OnDestroy()
{
    CDialog::OnDestroy();
    if (m_pMainTab)
        m_pMainTab->Hide();
}

void CSetupDlg::CreateMsgBox(BOOL bRecreate)
{
    if (bRecreate || g_pSetupMsgBox) {
        delete g_pSetupMsgBox;
        g_pSetupMsgBox = NULL;
    }
    m_skin.LoadRest();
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
    ::GetCursorPos(&m_ptAtStart);
    CString strProgramFiles = ProgramFilesFolder();
    SetFieldText(kInstallField, strProgramFiles + "\\Zelk\\Pirod1.3");
    SetFieldText(kGroupField, "Zelk");
    SetFieldText(kResearchField, strProgramFiles + "\\Zelk\\Research");
    m_strUtilityFolder = strProgramFiles + "\\Zelk\\Utility";
    m_llRequiredSpace = 0;
    SetWindowText("Zelk Al-Pirod Setup");
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    FillMessageKeys();

    switch (g_setupArgs.chMode) {
    case '1': SelectPage(m_bStartOnLanguagePage ? kLanguage : kWelcome, 0); break;
    case '2': SelectPage(kMaintenance, 0); break;
    case '3': SelectPage(kFinish, 0); break;
    case '4': SelectPage(kStatusB, 0); break;
    case '5': SelectPage(kStatusA, 0); break;
    case '7': SelectPage(kStatusC, 0); break;
    case '8': SelectPage(kStatusD, 0); break;
    case '6': ShowEngineMessage(); break;
    default: break;
    }
    // The rest of the start once the first frame is up (paints go before timers); input that
    // comes sooner makes it itself.
    if (!m_bStartFinished)
        SetTimer(kPagesTimer, USER_TIMER_MINIMUM, NULL);
    return FALSE;
}

void CSetupDlg::SelectPage(int nPage, int nFocus)
{
    if (!m_pBaseTab)
        return;
    BuildPage(nPage);
    m_pBaseTab->SelectPage(nPage);
    if (nFocus < 0)
        return;
    CCTabPage* pPage = m_pBaseTab->GetPage(m_pBaseTab->GetCurPage());
    CCTabItem* pItem = pPage ? pPage->GetItem(nFocus) : NULL;
    if (pItem)
        pItem->TakeFocus(TRUE);
}

// ---- commands --------------------------------------------------------------------------------

LRESULT CSetupDlg::OnItemCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 2)
        return 0;
    FinishPages();
    m_nLastMsgBoxResult = -1;
    switch ((int)lParam) {
    case 12: NavigateToUrl(kMakerAddress); break;
    case 99: OnOkButton(); break;
    case 100: OnCancelButton(); break;
    case 102: Browse(kInstallField, "Pirod1.3"); break;
    case 103:
        // Given after the page is shown: the list, shown with it, fills the field with its row.
        SelectPage(kGroup);
        CopyField(kGroupField, kGroupPageField);
        break;
    case 104: Browse(kResearchField, "Research"); break;
    case 105: Browse(kToolsField, "Utility"); break;
    case 109: SelectPage(kLanguage); break;
    case 110: SelectPage(kLicence, 0); break;
    case 111: SelectPage(kLicence, 1); break;
    case 112: SelectPage(kFolders, 0); break;
    case 113:
        if (g_setupArgs.chMode == '1')
            SelectPage(kInformation, 1);
        else if (g_setupArgs.chMode == '2')
            SelectPage(kMaintenance, 1);
        break;
    case 114:
        if (g_setupArgs.chMode == '1') {
            SelectPage(kFolders, 0);
        } else if (g_setupArgs.chMode == '2') {
            ReadChoices();
            if (ChooseSetupType())
                EndDialog(1);
        }
        break;
    case 115: SelectPage(kInformation, 1); break;
    case 117: OnMaintenanceChoice(); break;
    case 118: SelectPage(kMaintenance, 1); break;
    case 119: SelectPage(kWelcome, 1); break;
    case 120: SelectPage(kInformation, 0); break;
    case 121:
    case 122:
    case 123: SwitchLanguage((int)lParam - 121); break;
    case 134: SelectPage(kLanguage, 1); break;
    default: break;
    }
    return 0;
}

void CSetupDlg::OnOkButton()
{
    FinishPages();
    switch (m_nCurPage) {
    case kFolders: {
        ReadChoices();
        int nFailed = CommitChoices();
        // The commit empties the utility field, whatever the outcome of the writes.
        if (m_nFailedCheck == kNone || m_nFailedCheck == kRegistry)
            SetFieldText(kToolsField, m_choices.strToolsPath);
        if (nFailed) {
            static const int anFocus[] = {-1, kInstallField, kResearchField, kToolsField};
            if (m_nFailedCheck >= kInstallPath && m_nFailedCheck <= kUtilityPath) {
                SelectPage(kFolders);
                if (m_apFields[anFocus[m_nFailedCheck]])
                    m_apFields[anFocus[m_nFailedCheck]]->TakeFocus(TRUE);
            }
            return;
        }
        WriteSetupDword(kInstallSection, "ProgramStatus", 1);
        EndDialog(2);
        break;
    }
    case kGroup:
        SelectPage(kFolders);
        CopyField(kGroupPageField, kGroupField);
        break;
    case kFinish:
    case kStatusA:
    case kStatusB:
    case kStatusC:
    case kStatusD:
        EndDialog(1);
        break;
    default:
        break;
    }
}

void CSetupDlg::OnCancelButton()
{
    FinishPages();
    if (m_nCurPage == kGroup) {
        SelectPage(kFolders);
        return;
    }
    if (Ask(g_setupLang.pszExitQuestion, CSetupMsgBox::kYesNo) == IDYES) {
        SelectPage(kLanguage);
        EndDialog(2);
    }
}

// Closing the window (the taskbar's Close, the task manager, Alt+F4) is the page's own way out:
// the finish and status pages' one button, every other page's cancel or back button. The
// dialog's own handling would end it with 2 at once, an answer no page gives without asking.
// While a box or a browse is up, that window is the one to answer.
void CSetupDlg::OnClose()
{
    if (InModalLoop())
        return;
    FinishPages();
    switch (m_nCurPage) {
    case kFinish:
    case kStatusA:
    case kStatusB:
    case kStatusC:
    case kStatusD:
        OnOkButton();
        break;
    default:
        OnCancelButton();
        break;
    }
}

void CSetupDlg::OnMaintenanceChoice()
{
    DWORD dwOption = 2;
    if (!(m_pWelcomeMaintKp && m_pWelcomeMaintKp->IsKeyLocked(0))) {
        if (Ask(g_setupLang.pszRemovalQuestion, CSetupMsgBox::kYesNo) == IDNO)
            return;
        dwOption = 3;
    }
    // An answer the engine cannot read must not be taken for a finished maintenance.
    if (!WriteSetupDword("Setup\\UnInstall", "UnInstallOpt", dwOption) ||
        !WriteSetupDword(kInstallSection, "ProgramStatus", 1)) {
        ShowRegistryFailure();
        return;
    }
    EndDialog(2);
}

int CSetupDlg::Ask(LPCSTR lpszText, int nSet)
{
    CStringArray lines;
    lines.Add(LangParagraph(lpszText));
    return ShowMessage(lines, nSet, FALSE);
}

// The folder as the browse names it whole (its ANSI text may have lost letters the code page
// lacks, and at code page 1256 the Persian yeh reads as the Arabic one, another folder): a path
// that holds a name in Arabic script or a letter the code page lacks is kept wide and shown by
// ShowFolder, any other is the field's text as before.
void CSetupDlg::Browse(int nField, LPCSTR lpszLeaf)
{
    CString strFolder;
    WCHAR awszFolder[MAX_PATH] = {};
    if (!BrowseFolder(FieldPath(nField), &strFolder, awszFolder))
        return;
    if (!awszFolder[0])
        MultiByteToWideChar(CP_ACP, 0, strFolder, -1, awszFolder, MAX_PATH);
    WCHAR awszPath[MAX_PATH + 16];
    int n = 0;
    for (const WCHAR* p = awszFolder; *p && n < MAX_PATH; p++)
        awszPath[n++] = *p;
    for (LPCSTR p = lpszLeaf; *p; p++)
        awszPath[n++] = (WCHAR)*p;
    awszPath[n] = 0;
    CString strPath, strShown, strRuns;
    BOOL bPlain = IsPlainPath(awszPath, &strPath);
    if (!bPlain)
        FolderShownForm(awszPath, &strShown, &strRuns);
    // A path the field cannot hold whole is refused: cut, it would name another folder.
    int nMax = nField >= 0 && nField < kFields && m_apFields[nField] ? m_apFields[nField]->GetMaxText() - 1 : MAX_PATH;
    if (n > nMax || (bPlain ? strPath : strShown).GetLength() > nMax) {
        CString strShownPath = strFolder + lpszLeaf;
        strShownPath.Replace("\\", "\\\\ ");   // the view shows a doubled backslash as one
        CStringArray lines;
        BuildEngineMessage((char)('0' + g_setupLang.GetLang()), "IDS_ERROR_42", strShownPath, "", "", &lines);
        ShowMessage(lines, 3, FALSE);
        return;
    }
    if (bPlain)
        SetFieldText(nField, strPath);
    else
        ShowFolder(nField, awszPath);
}

BOOL CSetupDlg::BrowseFolder(LPCSTR lpszStart, CString* pFolder, WCHAR* pwszFolder)
{
    CString strStart(lpszStart);
    CSetupFolderDlg* pDlg = new CSetupFolderDlg(this, strStart, m_skin.apParts);
    BOOL bChosen = pDlg->DoModal() == IDOK;
    if (bChosen) {
        char achFolder[MAX_PATH + 1] = {};
        pDlg->GetFolder(achFolder);
        *pFolder = achFolder;
        pDlg->GetWideFolder(pwszFolder);
    }
    delete pDlg;
    return bChosen;
}

// ---- key pads --------------------------------------------------------------------------------

LRESULT CSetupDlg::OnItemCheck(WPARAM wParam, LPARAM lParam)
{
    CCTabKeyPad* pPad = (CCTabKeyPad*)lParam;
    if (wParam != 5 && wParam != 6)
        return 1;
    FinishPages();
    CCImage* const* p = m_skin.apParts;
    if (wParam == 5) {
        if (pPad == m_pToolsKp) {
            ChooseUtility(TRUE);
        } else if (pPad == m_pLicenceKp && m_pLicenceNext) {
            if (pPad->IsKeyLocked(0)) {
                m_pLicenceNext->SetImages(p[8], p[9], p[10]);
                m_pLicenceNext->Enable(TRUE);
            } else if (pPad->IsKeyLocked(1)) {
                m_pLicenceNext->SetImages(p[140], p[140], p[140]);
                m_pLicenceNext->Enable(FALSE);
            }
            if (m_pLicenceNext->GetWnd())
                m_pLicenceNext->GetWnd()->Invalidate(FALSE);
        } else if (pPad == m_pOptSltKp) {
            ShowSetupTypeText();
        }
    } else if (pPad == m_pToolsKp) {
        ChooseUtility(FALSE);
    }
    ReadChoices();
    UpdateRequiredSpace();
    ShowRequiredSpace();
    return 1;
}

// The utility row is never on the page: its field, browse button and label follow the "Tools"
// key all the same, and the checks read the field.
void CSetupDlg::ChooseUtility(BOOL bChosen)
{
    CCImage* const* p = m_skin.apParts;
    if (m_pToolsBrowse) {
        if (bChosen)
            m_pToolsBrowse->SetImages(p[14], p[37], p[15]);
        else
            m_pToolsBrowse->SetImages(p[18], p[18], p[18]);
        m_pToolsBrowse->Enable(bChosen);
    }
    SetFieldText(kToolsField, bChosen ? (LPCSTR)m_strUtilityFolder : "");
    if (m_apFields[kToolsField])
        m_apFields[kToolsField]->Enable(bChosen);
    if (m_pUtilityLabel)
        m_pUtilityLabel->SetImage(static_cast<CCImagePart*>(p[bChosen ? 21 : 58]));
}

LRESULT CSetupDlg::OnTabPage(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 4 && m_pBaseTab && (CCTab*)lParam == m_pBaseTab) {
        m_nCurPage = (short)m_pBaseTab->GetCurPage();
        CRect rc(74, 410, 456, 538);
        InvalidateRect(&rc, FALSE);
    }
    return 0;
}

LRESULT CSetupDlg::OnItemEvent(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 1 || m_bShowingName)
        return 0;
    for (int nField = 0; nField < kFields; nField++)
        if (m_apFields[nField] && lParam == (LPARAM) static_cast<CCTabItem*>(m_apFields[nField]))
            OnFieldChange(nField);
    return 0;
}

// ---- language --------------------------------------------------------------------------------

void CSetupDlg::SwitchLanguage(int nLang)
{
    g_setupArgs.chLang = (char)('0' + nLang);
    char achLang[2] = {g_setupArgs.chLang, 0};
    WriteSetupString(kInstallSection, "InstallLang", achLang);
    g_setupLang.SetLang(nLang);
    // The rebuild deletes the page whose button is still handling this command.
    SetTimer(kLanguageTimer, 100, NULL);
}

BOOL CSetupDlg::InModalLoop() const
{
    return (m_hWnd && !IsWindowEnabled()) || (g_pSetupMsgBox && g_pSetupMsgBox->IsShowing());
}

void CSetupDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPagesTimer) {
        KillTimer(nIDEvent);
        FinishPages();
        return;
    }
    // The rebuild deletes the message box and the pages, whose handlers lie below a modal loop
    // on the stack: it waits for the loop's end, the timer coming round again.
    if (nIDEvent == kLanguageTimer && InModalLoop())
        return;
    KillTimer(nIDEvent);
    if (nIDEvent != kLanguageTimer)
        return;
    RebuildForLanguage();
    if (g_setupArgs.chMode == '1')
        SelectPage(kWelcome);
    else if (g_setupArgs.chMode == '2')
        SelectPage(kMaintenance);
}

void CSetupDlg::RebuildForLanguage()
{
    // The old pages go before the images they show.
    DeletePages();
    LoadSkin(TRUE);
    CreateMsgBox(TRUE);
    BuildPages();
    SetGroupSource();
    if (m_pMainTab && m_hWnd)
        m_pMainTab->Show(this);
}

// ---- keys --------------------------------------------------------------------------------------

BOOL CSetupDlg::PreTranslateMessage(MSG* pMsg)
{
    // Whatever the input reaches, every page is there.
    if (((pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
         (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)) && IsUserInput(pMsg))
        FinishPages();
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return CDialog::PreTranslateMessage(pMsg);
    BOOL bAlt = KeyHeld(VK_MENU), bCtrl = KeyHeld(VK_CONTROL), bShift = KeyHeld(VK_SHIFT);
    UINT vk = (UINT)pMsg->wParam;
    if (!bAlt && !bCtrl && !bShift) {
        switch (vk) {
        case VK_TAB:
            if (m_pMainTab)
                m_pMainTab->OnTab(TRUE, TRUE);
            return TRUE;
        case VK_RETURN:
            OnOkButton();
            return TRUE;
        case VK_ESCAPE:
            if (m_nCurPage == kGroup)
                SelectPage(kFolders);
            return TRUE;
        default:
            break;
        }
    }
    if (bAlt && !bCtrl && !bShift && vk == 'X') {
        if (Ask(g_setupLang.pszExitQuestion, CSetupMsgBox::kOkCancel) == IDOK) {
            SelectPage(kLanguage);
            EndDialog(2);
        }
        return TRUE;
    }
    if (bShift && !bAlt && !bCtrl && vk == VK_TAB) {
        if (m_pMainTab)
            m_pMainTab->OnTab(FALSE, TRUE);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// The wizard active again after a box or the browse: the dialog's own handling gives the focus
// back to the control that had it as the wizard was left (the browse button, say), and the
// pointer at rest then tells the window under it that it is there, as Windows does when the
// window under the pointer changes: a button with the focus on hover takes the focus. Under Wine
// the activation comes after that mouse move or before it, as the X server's events fall; told
// again here, the window under the pointer has the same say either way, and the focus after the
// browse's OK is the same every time.
void CSetupDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE || bMinimized || !IsWindowEnabled())
        return;
    CPoint pt;
    if (!GetCursorPos(&pt))
        return;
    CWnd* pWnd = WindowFromPoint(pt);
    if (!pWnd || !IsChild(pWnd))
        return;
    pWnd->ScreenToClient(&pt);
    pWnd->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

// ---- painting ----------------------------------------------------------------------------------

void CSetupDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
        CRect rc;
        GetClientRect(&rc);
        int x = (rc.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (rc.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    CPaintDC dc(this);
    PaintBackdrop(&dc);
}

// The wizard's 800 x 600 on the screen, centred; on a screen no wider there is no backdrop around it.
static bool WizardOnScreen(CRect* pRect)
{
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    int x0 = (w - 800) / 2, y0 = (h - 600) / 2;
    pRect->SetRect(x0, y0, x0 + 800, y0 + 600);
    return w > 800;
}

// The backdrop (OnPaint) fills what lies around the wizard, and the main tab's window paints the
// whole wizard: erasing first would fill the screen twice at every paint. When some part is
// covered by neither (a child window hidden, an icon), the dialog erases as before.
BOOL CSetupDlg::OnEraseBkgnd(CDC* pDC)
{
    if (IsIconic())
        return CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    HRGN hrgnLeft = ::CreateRectRgnIndirect(&rc);
    CRect rcWizard;
    if (WizardOnScreen(&rcWizard)) {
        HRGN hrgnWizard = ::CreateRectRgnIndirect(&rcWizard);
        ::CombineRgn(hrgnLeft, hrgnLeft, hrgnWizard, RGN_AND);
        ::DeleteObject(hrgnWizard);
    }
    for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hwnd))
            continue;
        CRect rcChild;
        ::GetWindowRect(hwnd, &rcChild);
        ScreenToClient(&rcChild);
        HRGN hrgnChild = ::CreateRectRgnIndirect(&rcChild);
        ::CombineRgn(hrgnLeft, hrgnLeft, hrgnChild, RGN_DIFF);
        ::DeleteObject(hrgnChild);
    }
    CRect rcLeft;
    const bool bCovered = ::GetRgnBox(hrgnLeft, &rcLeft) == NULLREGION;
    ::DeleteObject(hrgnLeft);
    return bCovered ? TRUE : CDialog::OnEraseBkgnd(pDC);
}

void CSetupDlg::PaintBackdrop(CDC* pDC)
{
    CRect rcWizard;
    if (!WizardOnScreen(&rcWizard))
        return;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    int x0 = rcWizard.left, y0 = rcWizard.top;
    const struct {
        int nPart, x, y;
    } strips[] = {{110, x0 - 112, y0 - 84}, {111, x0 + 800, y0 - 84}, {112, x0, y0 - 84},
                  {113, x0, y0 + 600}};
    // The stage shows only where the strips leave it: on a screen of 1024 x 768 they cover it all.
    const CCColor clrStage(0, 62, 40);
    int nSaved = pDC->SaveDC();
    for (const auto& s : strips)
        if (CCImage* pStrip = m_skin.apParts[s.nPart]) {
            int x = s.x + pStrip->nXOffset, y = s.y + pStrip->nYOffset;
            pDC->ExcludeClipRect(x, y, x + pStrip->GetWidth(), y + pStrip->GetHeight());
        }
    FillRectWithColor(pDC, 0, 0, w, y0, clrStage);
    FillRectWithColor(pDC, 0, 0, x0, h, clrStage);
    FillRectWithColor(pDC, 0, h - y0, w, h, clrStage);
    FillRectWithColor(pDC, w - x0, 0, w, h, clrStage);
    pDC->RestoreDC(nSaved);
    for (const auto& s : strips)
        if (m_skin.apParts[s.nPart])
            m_skin.apParts[s.nPart]->Draw(pDC->m_hDC, (short)s.x, (short)s.y, 0, 0, 0, 0, SRCCOPY, 0);
}
