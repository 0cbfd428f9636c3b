// setuppage.cpp - the wizard's pages: two tab containers, thirteen pages and their items, cut
// to the skin of the current language. Button rectangles are in the 800x600 frame and made
// relative to the base tab; every other rectangle is already relative to its page (the place
// the item takes on the page's body picture). Rectangles are inclusive, as the items take them.
#include "setupdlg.h"

#include <shlobj.h>

#include "ccconvrt.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "ccitmbnk.h"
#include "ccstrpar.h"
#include "cctab.h"
#include "cctabbtn.h"
#include "ccedit.h"
#include "ccsedit.h"
#include "cctabedt.h"
#include "cctabkyp.h"
#include "cctablbx.h"
#include "cctabviw.h"
#include "cctoltip.h"
#include "ccutils.h"
#include "ccviwpar.h"
#include "proggrp.h"
#include "resource.h"
#include "setuplang.h"
#include "setupmsgbox.h"

namespace {

// The base tab's place in the frame.
const int kTabLeft = 219, kTabTop = 238;
// The button row, in frame coordinates.
const int kRowTop = 540, kRowBottom = 573;
// Three buttons, two buttons, one button: left and right edges.
const int kThreeLeft[2] = {252, 344}, kThreeMiddle[2] = {354, 446}, kThreeRight[2] = {456, 548};
const int kTwoLeft[2] = {298, 390}, kTwoRight[2] = {410, 502};

// The face sets of the buttons: normal, focus, pressed.
enum FaceSet { kNext, kBack, kCancel, kConfirm, kGroupBack, kBrowse, kGroupFaces, kBrowseOff,
               kNextOff, kWeb, kFaceSets };
const int kFaces[kFaceSets][3] = {
    {8, 9, 10}, {11, 12, 13}, {31, 32, 33}, {69, 70, 71}, {35, 36, 39},
    {14, 37, 15}, {16, 38, 17}, {18, 18, 18}, {140, 140, 140}, {51, 51, 52},
};

const CCColor kFieldText(43, 28, 1);

// Which row of a by-language table: English, or the right-to-left languages 0 and 1.
int LangRow()
{
    int nLang = g_setupLang.GetLang();
    return nLang == 0 || nLang == 1 ? nLang : 2;
}

BOOL IsEnglish()
{
    return g_setupLang.GetLang() == 2;
}

// The background array of each page, in the base tab's order.
const int kPageArrays[CSetupDlg::kPages] = {0, 10, 1, 3, 4, 6, 7, 8, 9, 12, 13, 5, 2};

CCRect Rect(const int a[4])
{
    return CCRect(a[0], a[1], a[2], a[3]);
}

} // namespace

CCTabButton* CSetupDlg::AddButtonAt(CCTabPage* pPage, const CRect& rc, int nNormal, int nFocus,
                                    int nPressed, short nCommand)
{
    CCImage* const* p = m_skin.apParts;
    CCTabButton* pButton = new CCTabButton(m_pBank, CCRect(rc), p[nNormal], p[nFocus], p[nPressed],
                                           nCommand, 0, NULL, TRUE, g_setupLang.GetLang());
    pButton->AddInformWnd(this, 3);
    if (pPage)
        pPage->AddItem(pButton);
    return pButton;
}

CCTabButton* CSetupDlg::AddButton(CCTabPage* pPage, int l, int r, int nFaceSet, short nCommand)
{
    const int* f = kFaces[nFaceSet];
    return AddButtonAt(pPage, CRect(l - kTabLeft, kRowTop - kTabTop, r - kTabLeft, kRowBottom - kTabTop),
                       f[0], f[1], f[2], nCommand);
}

CCTabKeyPad* CSetupDlg::NewKeyPad(const CRect& rc, LPCSTR lpszName, int nUp, int nDown)
{
    CCImage* const* p = m_skin.apParts;
    CCTabKeyPad* pPad = new CCTabKeyPad(m_pBank, CCRect(rc), lpszName, p[nUp], p[nUp], p[nDown], 2,
                                        g_setupLang.GetLang(), NULL, clrBlack, clrWhite, TRUE, 0, FALSE);
    pPad->SetKeyFrame(CCColor(140, 18, 0), 1);
    pPad->AddInformWnd(this, 0x7FFF);
    return pPad;
}

// A pad of two keys of which always one is locked, as the licence, maintenance and setup-type
// pads are; key rectangles relative to the pad.
void CSetupDlg::AddChoiceKeys(CCTabKeyPad* pPad, const CCRect& rcFirst, const CCRect& rcSecond, int nLocked)
{
    pPad->AddKey(rcFirst, NULL, CCRect(-1, -1, 0, 0));
    pPad->AddKey(rcSecond, NULL, CCRect(-1, -1, 0, 0));
    pPad->AddCode(0);
    pPad->AddCode(1);
    pPad->SetSingleLock(TRUE);
    pPad->SetKeepOneLocked(TRUE);
    pPad->LockKey(nLocked);
}

void CSetupDlg::BuildPages(BOOL bItems)
{
    DeletePages();
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    int l = (w - 800) / 2, t = (h - 600) / 2;
    m_pMainTab = new CCTab(m_pBank, "SetupMainTab", CCRect(l, t, l + 799, t + 599), 32, -1, clrBlack, clrGray);
    CCTabPage* pMain = new CCTabPage(-100, -100, -200, -200, m_skin.apParts[7], NULL, 0, NULL);
    m_pMainTab->AddPage(pMain);
    m_pBaseTab = new CCTab(m_pBank, "SetupBaseTab", CCRect(kTabLeft, kTabTop, 582, 573), 32, -1, clrBlack, clrGray);
    m_pBaseTab->AddInformWnd(this);
    pMain->AddItem(m_pBaseTab);
    for (int i = 0; i < kPages; i++) {
        // The caption lies outside the panel: no caption strip is drawn.
        m_apPages[i] = new CCTabPage(-100, -100, -200, -200, m_skin.apArrays[kPageArrays[i]], NULL, 0, NULL);
        m_pBaseTab->AddPage(m_apPages[i]);
        m_abBuilt[i] = FALSE;
    }
    if (bItems)
        FinishPages();
    else
        BuildPage(FirstPage());
}

int CSetupDlg::FirstPage() const
{
    if (g_setupArgs.chMode == '1')
        return m_bStartOnLanguagePage ? kLanguage : kWelcome;
    return -1;
}

void CSetupDlg::FinishPages()
{
    m_skin.LoadRest();
    if (m_hWnd && !m_bStartFinished) {
        m_bStartFinished = TRUE;
        if (!g_pSetupMsgBox)
            CreateMsgBox(FALSE);
        if (m_pToolTip && !m_pToolTip->m_hWnd)
            m_pToolTip->Create(this);
        // Before the group page is built: its list takes the groups read here.
        m_pGroups->Fill();
        SetGroupSource();
    }
    for (int i = 0; i < kPages; i++)
        BuildPage(i);
}

BOOL CSetupDlg::IsUserInput(const MSG* pMsg) const
{
    return pMsg->message != WM_MOUSEMOVE || pMsg->pt.x != m_ptAtStart.x || pMsg->pt.y != m_ptAtStart.y;
}

void CSetupDlg::BuildPage(int nPage)
{
    if (nPage < 0 || nPage >= kPages || !m_apPages[nPage] || m_abBuilt[nPage])
        return;
    m_abBuilt[nPage] = TRUE;
    CCTabPage* pPage = m_apPages[nPage];
    switch (nPage) {
    case kWelcome: BuildWelcomePage(pPage); break;
    case kLicence: BuildLicencePage(pPage); break;
    case kInformation: BuildInfoPage(pPage); break;
    case kFolders: BuildFoldersPage(pPage); break;
    case kGroup:
        BuildGroupPage(pPage);
        // Built after the dialog's start, the list takes the groups read then.
        if (m_hWnd)
            SetGroupSource();
        break;
    case kFinish: BuildFinishPage(pPage); break;
    case kMaintenance: BuildMaintenancePage(pPage); break;
    case kLanguage: BuildLanguagePage(pPage); break;
    case kSetupType: BuildSetupTypePage(pPage); break;
    default: BuildStatusPage(pPage); break;
    }
}

void CSetupDlg::BuildWelcomePage(CCTabPage* pPage)
{
    if (m_bStartOnLanguagePage) {
        AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kBack, 109);
        AddButton(pPage, kThreeRight[0], kThreeRight[1], kNext, 110);
        AddButton(pPage, kThreeLeft[0], kThreeLeft[1], kCancel, 100);
    } else {
        AddButton(pPage, kTwoRight[0], kTwoRight[1], kNext, 110);
        AddButton(pPage, kTwoLeft[0], kTwoLeft[1], kCancel, 100);
    }
}

void CSetupDlg::BuildLicencePage(CCTabPage* pPage)
{
    m_pLicenceNext = AddButton(pPage, kThreeRight[0], kThreeRight[1], kNextOff, 120);
    m_pLicenceNext->Enable(FALSE);
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kBack, 119);
    AddButton(pPage, kThreeLeft[0], kThreeLeft[1], kCancel, 100);

    // The pad's faces and keys follow the language character, as its skin parts do.
    BOOL bEnglish = g_setupArgs.chLang == '2';
    m_pLicenceKp = NewKeyPad(bEnglish ? CRect(36, 236, 334, 294) : CRect(144, 239, 338, 288), "LicenceKp", 55, 56);
    // The licence is refused at every start, whatever the profile kept.
    if (bEnglish)
        AddChoiceKeys(m_pLicenceKp, CCRect(0, 3, 297, 29), CCRect(0, 28, 298, 52), 1);
    else
        AddChoiceKeys(m_pLicenceKp, CCRect(0, 0, 194, 24), CCRect(0, 25, 194, 49), 1);
    pPage->AddItem(m_pLicenceKp);

    const char chLang = g_setupArgs.chLang;
    // A licence file that does not open gives a source without paragraphs: an empty view, and
    // the licence can still be accepted.
    m_pLicenceSource = new CCViewParag(g_setupArgs.DataFileName(chLang == '0' ? 312 : chLang == '1' ? 317 : 325));

    CCTabScrollBar* pBar = new CCTabScrollBar(m_pBank, "ScrollLicenceText", CCRect(324, 61, 333, 236), 14,
                                              static_cast<CCImagePart*>(m_skin.apParts[130]), m_skin.pThumb,
                                              FALSE, 0, 100, 10, 0, NULL);
    pBar->SetLineStep(1);
    pPage->AddItem(pBar);
    AddTextView(pPage, "LicenceView", CRect(32, 63, 319, 233), m_pLicenceSource, pBar, 132, CCColor(0, 128, 128));
}

void CSetupDlg::BuildInfoPage(CCTabPage* pPage)
{
    AddButton(pPage, kThreeRight[0], kThreeRight[1], kNext, 112);
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kBack, 111);
    AddButton(pPage, kThreeLeft[0], kThreeLeft[1], kCancel, 100);
}

void CSetupDlg::BuildFoldersPage(CCTabPage* pPage)
{
    const int nRow = LangRow();

    static const int aanToolsPad[3][4] = {{256, 202, 336, 221}, {216, 202, 336, 221}, {28, 202, 148, 220}};
    static const int aanToolsKey[3][4] = {{0, 0, 80, 19}, {0, 0, 120, 19}, {0, 0, 120, 18}};
    m_pToolsKp = NewKeyPad(Rect(aanToolsPad[nRow]), "Tools", 53, 54);
    m_pToolsKp->AddKey(Rect(aanToolsKey[nRow]), NULL, CCRect(-1, -1, 0, 0));
    m_pToolsKp->AddCode(0);
    m_pToolsKp->SetSingleLock(FALSE);
    m_pToolsKp->UnlockKey(0);
    pPage->AddItem(m_pToolsKp);

    // The required space: the figure in the language's digits on the page's own band.
    static const int aanSpace[3][4] = {{107, 243, 146, 265}, {121, 242, 170, 267}, {211, 242, 248, 263}};
    const char chLang = g_setupArgs.chLang;
    BOOL bEnglish = chLang == '2';
    CString strPlaceholder = DisplayDigits(bEnglish ? "0.000" : "000.0", FALSE);
    m_pRequiredSpace = new CCTabStatic(m_pBank, Rect(aanSpace[chLang - '0']), strPlaceholder,
                                       bEnglish ? 13 : 24, bEnglish ? 2 : 0, CCColor(193, 234, 233),
                                       CCColor(1, 10, 10), 0, NULL, 0, 0, 0, 0, bEnglish ? 24 : 13);
    pPage->AddItem(m_pRequiredSpace);

    AddButton(pPage, kThreeRight[0], kThreeRight[1], kConfirm, 99);
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kBack, 115);
    AddButton(pPage, kThreeLeft[0], kThreeLeft[1], kCancel, 100);

    // Three folder rows, each a field and its button; English puts the button on the left.
    static const struct {
        int nField;
        LPCSTR lpszName;
        short nCommand;
        int nFaceSet;
        int nTop;
    } rows[] = {
        {kInstallField, "StpPathEdt", 102, kBrowse, 43},
        {kGroupField, "StpGrpEdt", 103, kGroupFaces, 99},
        {kResearchField, "ReserchPathEdt", 104, kBrowse, 156},
    };
    for (const auto& r : rows) {
        CRect rcField = IsEnglish() ? CRect(118, r.nTop, 335, r.nTop + 17) : CRect(29, r.nTop, 244, r.nTop + 17);
        CRect rcButton = IsEnglish() ? CRect(28, r.nTop, 91, r.nTop + 16) : CRect(271, r.nTop, 334, r.nTop + 16);
        AddField(pPage, r.nField, r.lpszName, rcField);
        const int* f = kFaces[r.nFaceSet];
        AddButtonAt(pPage, rcButton, f[0], f[1], f[2], r.nCommand);
    }

    // The defaults replace whatever the fields kept in the profile.
    CString strProgramFiles = ProgramFilesFolder();
    SetFieldText(kInstallField, strProgramFiles + "\\Zelk\\Pirod1.3");
    SetFieldText(kGroupField, "Zelk");
    SetFieldText(kResearchField, strProgramFiles + "\\Zelk\\Research");

    // The utility row: made like the others, below them, but never on the page. The dialog
    // keeps it and follows the "Tools" key with it.
    const int nTop = 232;
    CRect rcLabel = IsEnglish() ? CRect(116, nTop, 222, nTop + 11) : CRect(130, nTop, 236, nTop + 11);
    m_pUtilityLabel = new CCTabStatic(m_pBank, CCRect(rcLabel), NULL, 1, g_setupLang.GetLang(), clrWhite,
                                      clrBlack, 0, static_cast<CCImagePart*>(m_skin.apParts[58]), 0, 0, 0,
                                      0, 1);
    m_apUtilityRow[0] = m_pUtilityLabel;
    const int nFieldTop = 249;
    CRect rcField = IsEnglish() ? CRect(118, nFieldTop, 335, nFieldTop + 17) : CRect(29, nFieldTop, 244, nFieldTop + 17);
    m_apUtilityRow[1] = AddField(NULL, kToolsField, "ToolsPathEdt", rcField);
    if (m_apUtilityRow[1])
        m_apUtilityRow[1]->Enable(FALSE);
    SetFieldText(kToolsField, "");
    CRect rcButton = IsEnglish() ? CRect(28, nFieldTop, 91, nFieldTop + 16) : CRect(271, nFieldTop, 334, nFieldTop + 16);
    const int* f = kFaces[kBrowseOff];
    m_pToolsBrowse = AddButtonAt(NULL, rcButton, f[0], f[1], f[2], 105);
    m_pToolsBrowse->Enable(FALSE);
    m_apUtilityRow[2] = m_pToolsBrowse;
}

void CSetupDlg::BuildGroupPage(CCTabPage* pPage)
{
    AddField(pPage, kGroupPageField, "GroupEdt", CRect(31, 22, 332, 41));
    CCTabScrollBar* pBar = new CCTabScrollBar(m_pBank, "GroupListScrol", CCRect(322, 64, 333, 280), 14,
                                              static_cast<CCImagePart*>(m_skin.apParts[22]),
                                              static_cast<CCImagePart*>(m_skin.apParts[23]), FALSE, 0, 100, 10, 0,
                                              NULL);
    pBar->SetLineStep(1);
    m_pGroupList = AddGroupList(pPage, CRect(31, 66, 321, 278), pBar);
    pPage->AddItem(pBar);
    AddButton(pPage, kTwoRight[0], kTwoRight[1], kConfirm, 99);
    AddButton(pPage, kTwoLeft[0], kTwoLeft[1], kGroupBack, 100);
}

void CSetupDlg::BuildFinishPage(CCTabPage* pPage)
{
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kConfirm, 99);
    // The web button sits on the finish picture, under its closing words.
    AddButtonAt(pPage, CRect(100, 240, 263, 268), 51, 51, 52, 12);
}

void CSetupDlg::BuildMaintenancePage(CCTabPage* pPage)
{
    AddButton(pPage, kTwoRight[0], kTwoRight[1], kNext, 117);
    AddButton(pPage, kTwoLeft[0], kTwoLeft[1], kCancel, 100);
    m_pWelcomeMaintKp = NewKeyPad(CRect(0, 0, 362, 294), "WelcomeMaintKp", 73, 74);
    if (IsEnglish())
        AddChoiceKeys(m_pWelcomeMaintKp, CCRect(39, 49, 327, 134), CCRect(39, 175, 327, 240), 0);
    else
        AddChoiceKeys(m_pWelcomeMaintKp, CCRect(38, 52, 325, 134), CCRect(37, 170, 325, 244), 0);
    pPage->AddItem(m_pWelcomeMaintKp);
}

void CSetupDlg::BuildStatusPage(CCTabPage* pPage)
{
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kConfirm, 99);
}

void CSetupDlg::BuildLanguagePage(CCTabPage* pPage)
{
    // The skin keeps the three normal faces first (116-118), then the focus faces (119-121),
    // then the pressed ones (122-124).
    for (int i = 0; i < 3; i++)
        AddButtonAt(pPage, CRect(123, 106 + 30 * i, 240, 130 + 30 * i), 116 + i, 119 + i, 122 + i,
                    (short)(121 + i));
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kCancel, 100);
}

void CSetupDlg::BuildSetupTypePage(CCTabPage* pPage)
{
    m_pSetupTypeNext = AddButton(pPage, kThreeRight[0], kThreeRight[1], kNext, 114);
    AddButton(pPage, kThreeMiddle[0], kThreeMiddle[1], kBack, 113);
    AddButton(pPage, kThreeLeft[0], kThreeLeft[1], kCancel, 100);

    const int nRow = LangRow();
    static const int aanPad[3][4] = {{76, 109, 330, 136}, {76, 109, 330, 136}, {39, 108, 334, 135}};
    static const int aanKeys[3][2][4] = {
        {{155, 3, 249, 23}, {47, 3, 138, 23}},
        {{143, 3, 249, 23}, {47, 3, 138, 23}},
        {{0, 6, 71, 24}, {112, 4, 170, 25}},
    };
    m_pOptSltKp = NewKeyPad(Rect(aanPad[nRow]), "OptSltKp", 63, 64);
    AddChoiceKeys(m_pOptSltKp, Rect(aanKeys[nRow][0]), Rect(aanKeys[nRow][1]), 0);
    if (g_setupArgs.chMode == '2') {
        m_ullSetupType = (ULONGLONG)AfxGetApp()->GetProfileInt(kInstallSection, "SetupType", 0);
        if (m_ullSetupType == 1)
            m_pOptSltKp->LockKey(0);
        else if (m_ullSetupType == 2)
            m_pOptSltKp->LockKey(1);
    }
    pPage->AddItem(m_pOptSltKp);

    m_pSetupTypeSource = new CCStrParag();
    m_pSetupTypeSource->AddParagraph(LangParagraph(g_setupLang.pszCdNeeded));
    CCTabScrollBar* pBar = new CCTabScrollBar(m_pBank, "ScrollSetupTypeText", CCRect(324, 154, 334, 237), 14,
                                              static_cast<CCImagePart*>(m_skin.apParts[67]), m_skin.pThumb,
                                              FALSE, 0, 100, 10, 0, NULL);
    pBar->SetLineStep(1);
    pPage->AddItem(pBar);
    m_pOptSlctView = AddTextView(pPage, "OptSlctView", CRect(29, 154, 323, 236), m_pSetupTypeSource, pBar, 68,
                                 CCColor(211, 176, 137));
    if (g_setupArgs.chMode == '2') {
        ReadChoices();
        UpdateRequiredSpace();
        ShowRequiredSpace();
        ShowSetupTypeText();
    }
}

// ---- what the pages show -----------------------------------------------------------------------

CString CSetupDlg::DisplayDigits(LPCSTR lpszNumber, BOOL bReverse)
{
    int nLang = g_setupLang.GetLang();
    char achOut[64] = {};
    if (nLang == 2) {
        g_Convert.Convert(lpszNumber, achOut, 52, 0, 1, 0, sizeof(achOut));
        return achOut;
    }
    g_Convert.Convert(lpszNumber, achOut, 52, nLang == 1 ? 1 : 0, 0, 0, sizeof(achOut));
    CString s(achOut);
    if (bReverse)
        s.MakeReverse();
    return s;
}

void CSetupDlg::ShowRequiredSpace()
{
    if (m_pRequiredSpace)
        m_pRequiredSpace->SetText(RequiredSpaceText());
}

void CSetupDlg::ReadChoices()
{
    FinishPages();
    m_choices.strInstallPath = FieldPath(kInstallField);
    m_choices.strGroupName = GetFieldText(kGroupField);
    m_choices.strResearchPath = FieldPath(kResearchField);
    m_choices.strToolsPath = FieldPath(kToolsField);
    const struct {
        int nField;
        WCHAR* pwszPath;
    } wide[] = {{kInstallField, m_choices.awszInstallPath}, {kResearchField, m_choices.awszResearchPath}};
    for (const auto& w : wide) {
        const WCHAR* pwsz = ShownName(w.nField);
        w.pwszPath[0] = 0;
        for (int i = 0; pwsz && pwsz[i] && i + 1 < MAX_PATH; i++) {
            w.pwszPath[i] = pwsz[i];
            w.pwszPath[i + 1] = 0;
        }
    }
    if (m_pToolsKp)
        m_choices.bTools = m_pToolsKp->IsKeyLocked(0);
    if (m_pOptSltKp) {
        m_choices.bBasicType = m_pOptSltKp->IsKeyLocked(0);
        m_choices.bFullType = m_pOptSltKp->IsKeyLocked(1);
    }
}

void CSetupDlg::ShowSetupTypeText()
{
    if (!m_pSetupTypeSource)
        return;
    BOOL bCd = m_pOptSltKp && m_pOptSltKp->IsKeyLocked(0);
    m_pSetupTypeSource->RemoveAll();
    m_pSetupTypeSource->AddParagraph(LangParagraph(bCd ? g_setupLang.pszCdNeeded : g_setupLang.pszCdNotNeeded));
    ResetTextView(m_pOptSlctView, m_pSetupTypeSource);
}

// ---- fields, text views and the group list -------------------------------------------------------

CString CSetupDlg::GetFieldText(int nField)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField])
        return "";
    return m_apFields[nField]->GetText(0);
}

namespace {

// The group fields' fonts: the Latin one of every field, and the list's right-to-left one for
// a group named in Arabic script.
const short kLatinFont = 1, kLatinLang = 2;
const short kRtlFont = CProgramGroupList::kShownFont, kRtlLang = 0;

int NameLength(const WCHAR* pwsz)
{
    int n = 0;
    while (pwsz[n])
        n++;
    return n;
}

BOOL IsArabicLetter(WCHAR ch)
{
    return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0xFB50 && ch <= 0xFEFC);
}

BOOL IsDigit(WCHAR ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 0x06F0 && ch <= 0x06F9);
}

BOOL IsFolderField(int nField)
{
    return nField == CSetupDlg::kInstallField || nField == CSetupDlg::kResearchField ||
           nField == CSetupDlg::kToolsField;
}

} // namespace

// A name in Arabic script is a run from its first letter in Arabic script to its last one or to
// a digit after it, with the blanks and joiners between them: a right-to-left run in the
// left-to-right field. A backslash ends it, so the path reads name after name from the left.
BOOL CSetupDlg::FolderShownForm(const WCHAR* pwszPath, CString* pText, CString* pRuns,
                                CArray<CShownPiece, const CShownPiece&>* pPieces)
{
    pText->Empty();
    pRuns->Empty();
    if (pPieces)
        pPieces->RemoveAll();
    int n = NameLength(pwszPath);
    for (int i = 0; i < n;) {
        CShownPiece piece = {pText->GetLength(), 0, i, 0, FALSE};
        if (!IsArabicLetter(pwszPath[i])) {
            // Latin-1 as the field's Latin font draws it, letter for letter.
            for (; i < n && !IsArabicLetter(pwszPath[i]); i++)
                *pText += pwszPath[i] <= 0xFF && pwszPath[i] >= ' ' ? (char)pwszPath[i] : '?';
        } else {
            int nLast = i;
            for (int k = i + 1; k < n && pwszPath[k] != '\\'; k++) {
                WCHAR ch = pwszPath[k];
                if (IsArabicLetter(ch) || IsDigit(ch))
                    nLast = k;
                else if (ch != ' ' && ch != 0x200C && ch != 0x200D)
                    break;
            }
            char achGlyphs[MAX_PATH * 6];
            if (!WideToGlyphs(pwszPath + i, nLast + 1 - i, achGlyphs, sizeof(achGlyphs), kRtlFont, kRtlLang))
                return FALSE;
            *pText += achGlyphs;
            i = nLast + 1;
            piece.bRightToLeft = TRUE;
        }
        piece.cchText = pText->GetLength() - piece.nText;
        piece.cchPath = i - piece.nPath;
        *pRuns += CString(piece.bRightToLeft ? '1' : '0', piece.cchText);
        if (pPieces)
            pPieces->Add(piece);
    }
    return TRUE;
}

void CSetupDlg::ShowFolder(int nField, const WCHAR* pwszPath)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField] || !pwszPath)
        return;
    CString strText, strRuns;
    int n = NameLength(pwszPath);
    if (n >= MAX_PATH || !FolderShownForm(pwszPath, &strText, &strRuns) ||
        strText.GetLength() >= m_apFields[nField]->GetMaxText()) {
        // Not one the field can show so: the ANSI text that names it.
        CString strPath;
        AnsiPathOf(pwszPath, &strPath);
        SetFieldText(nField, strPath);
        return;
    }
    SetFieldText(nField, "");
    CShownName& shown = m_aShown[nField];
    memcpy(shown.awszName, pwszPath, (n + 1) * sizeof(WCHAR));
    shown.strText = strText;
    PutFieldText(nField, strText);
    if (strRuns.Find('1') >= 0)
        m_apFields[nField]->SetRuns(kRtlFont, kRtlLang, strRuns);
}

CString CSetupDlg::FieldPath(int nField)
{
    const WCHAR* pwsz = ShownName(nField);
    if (!pwsz)
        return GetFieldText(nField);
    CString strPath;
    AnsiPathOf(pwsz, &strPath);
    return strPath;
}

void CSetupDlg::SetFieldText(int nField, LPCSTR lpszText)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField])
        return;
    if (m_aShown[nField].awszName[0]) {
        m_aShown[nField].awszName[0] = 0;
        m_aShown[nField].strText.Empty();
        m_apFields[nField]->SetFont(kLatinFont, kLatinLang);
        m_apFields[nField]->SetRuns(-1, 0, NULL);
    }
    PutFieldText(nField, lpszText);
}

void CSetupDlg::ShowGroup(int nField, const WCHAR* pwszName)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField] || !pwszName)
        return;
    CString strShown = CProgramGroupList::ShownForm(pwszName);
    int n = NameLength(pwszName);
    if (!CProgramGroupList::InArabicScript(pwszName) || n >= MAX_PATH || strShown.IsEmpty() ||
        strShown.GetLength() >= m_apFields[nField]->GetMaxText()) {
        // Not one the field can show so: its ANSI form, as before.
        char achAnsi[MAX_PATH * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, pwszName, -1, achAnsi, sizeof(achAnsi), NULL, NULL);
        SetFieldText(nField, achAnsi);
        return;
    }
    CShownName& shown = m_aShown[nField];
    memcpy(shown.awszName, pwszName, (n + 1) * sizeof(WCHAR));
    shown.strText = strShown;
    m_apFields[nField]->SetFont(kRtlFont, kRtlLang);
    PutFieldText(nField, strShown);
}

const WCHAR* CSetupDlg::ShownName(int nField)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField] || !m_aShown[nField].awszName[0])
        return NULL;
    return GetFieldText(nField) == m_aShown[nField].strText ? m_aShown[nField].awszName : NULL;
}

void CSetupDlg::CopyField(int nFrom, int nTo)
{
    if (const WCHAR* pwsz = ShownName(nFrom)) {
        WCHAR awszName[MAX_PATH];
        memcpy(awszName, pwsz, (NameLength(pwsz) + 1) * sizeof(WCHAR));
        ShowGroup(nTo, awszName);
    } else {
        SetFieldText(nTo, GetFieldText(nFrom));
    }
}

void CSetupDlg::OnFieldChange(int nField)
{
    CShownName& shown = m_aShown[nField];
    CString strText = GetFieldText(nField);
    m_bShowingName = TRUE;
    if (shown.awszName[0] && strText != shown.strText) {
        int nNew = strText.GetLength(), nOld = shown.strText.GetLength();
        int nHead = 0, nTail = 0;
        while (nHead < nNew && nHead < nOld && strText[nHead] == shown.strText[nHead])
            nHead++;
        while (nTail < nNew - nHead && nTail < nOld - nHead &&
               strText[nNew - 1 - nTail] == shown.strText[nOld - 1 - nTail])
            nTail++;
        CString strTyped = strText.Mid(nHead, nNew - nHead - nTail);
        if (IsFolderField(nField)) {
            ChangeShownPath(nField, nHead, nOld - nTail, strTyped);
        } else {
            // Typed into: the name is one whole that the Latin keyboard cannot spell, so what
            // was typed or pasted into it is the field's new text, and a deletion empties it.
            SetFieldText(nField, "");
            m_apFields[nField]->ReplaceSel(strTyped, FALSE);
        }
    } else if (!shown.awszName[0] && nField == kGroupPageField && m_pGroupList && m_pGroups) {
        // The list's row, given as its field form: a name in Arabic script is shown in its font.
        int nRow = m_pGroupList->GetCurIndex();
        const WCHAR* pwsz = m_pGroups->GetName(nRow);
        if (pwsz && CProgramGroupList::InArabicScript(pwsz) && strText == m_pGroups->GetItemRaw(nRow, 0))
            ShowGroup(nField, pwsz);
    }
    m_bShowingName = FALSE;
}

// Typed into a shown path: what was typed (ANSI text) replaces the part of the path that the
// text from nFrom to nTo stood for. A name in Arabic script is one whole that the Latin keyboard
// cannot spell: a change that reaches into it replaces all of it. The caret stays after what was
// typed.
void CSetupDlg::ChangeShownPath(int nField, int nFrom, int nTo, const CString& strTyped)
{
    CShownName& shown = m_aShown[nField];
    CString strOld, strRuns;
    CArray<CShownPiece, const CShownPiece&> pieces;
    FolderShownForm(shown.awszName, &strOld, &strRuns, &pieces);
    for (INT_PTR k = 0; k < pieces.GetSize(); k++) {
        const CShownPiece& p = pieces[k];
        int nEnd = p.nText + p.cchText;
        if (p.bRightToLeft && ((nFrom < nEnd && nTo > p.nText) || (nFrom == nTo && nFrom > p.nText && nFrom < nEnd))) {
            nFrom = min(nFrom, p.nText);
            nTo = max(nTo, nEnd);
        }
    }
    // A place in the text as a place in the path.
    auto PathAt = [&](int nAt) {
        for (INT_PTR k = 0; k < pieces.GetSize(); k++) {
            const CShownPiece& p = pieces[k];
            if (nAt >= p.nText && nAt < p.nText + p.cchText)
                return p.bRightToLeft ? p.nPath : p.nPath + (nAt - p.nText);
        }
        return NameLength(shown.awszName);
    };
    int nPathFrom = PathAt(nFrom), nPathTo = PathAt(nTo);
    WCHAR awszTyped[MAX_PATH] = {};
    int nTyped = strTyped.IsEmpty() ? 0 : MultiByteToWideChar(CP_ACP, 0, strTyped, strTyped.GetLength(), awszTyped, MAX_PATH - 1);
    int nOldPath = NameLength(shown.awszName);
    WCHAR awszPath[MAX_PATH];
    int n = 0;
    for (int i = 0; i < nPathFrom && n + 1 < MAX_PATH; i++)
        awszPath[n++] = shown.awszName[i];
    for (int i = 0; i < nTyped && n + 1 < MAX_PATH; i++)
        awszPath[n++] = awszTyped[i];
    int nCaret = n;
    for (int i = nPathTo; i < nOldPath && n + 1 < MAX_PATH; i++)
        awszPath[n++] = shown.awszName[i];
    awszPath[n] = 0;
    CString strPlain;
    if (IsPlainPath(awszPath, &strPlain))
        SetFieldText(nField, strPlain);
    else
        ShowFolder(nField, awszPath);
    // The caret's place in the new text.
    int nCaretText = GetFieldText(nField).GetLength();
    if (ShownName(nField)) {
        FolderShownForm(awszPath, &strOld, &strRuns, &pieces);
        for (INT_PTR k = 0; k < pieces.GetSize(); k++) {
            const CShownPiece& p = pieces[k];
            if (nCaret >= p.nPath && nCaret < p.nPath + p.cchPath) {
                nCaretText = p.bRightToLeft ? p.nText : p.nText + (nCaret - p.nPath);
                break;
            }
        }
    } else {
        nCaretText = min(nCaret, nCaretText);
    }
    if (CCEdit* pEdit = static_cast<CCEdit*>(m_apFields[nField]->GetWnd()))
        pEdit->GetEngine()->SetSelRange(nCaretText, nCaretText, FALSE);
}

BOOL CSetupDlg::IsPlainPath(const WCHAR* pwszPath, CString* pstrPath)
{
    int n = NameLength(pwszPath);
    char achPath[MAX_PATH * 2] = {};
    BOOL bLost = FALSE;
    if (n >= MAX_PATH || CProgramGroupList::InArabicScript(pwszPath) ||
        (n && !WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pwszPath, n, achPath, sizeof(achPath) - 1, NULL, &bLost)) ||
        bLost)
        return FALSE;
    *pstrPath = achPath;
    return TRUE;
}

void CSetupDlg::PutFieldText(int nField, LPCSTR lpszText)
{
    if (nField < 0 || nField >= kFields || !m_apFields[nField])
        return;
    m_apFields[nField]->SetText(lpszText ? lpszText : "");
    // A shown field draws its new text at once, and a page just shown behind it would then be
    // painted over it: the field draws again after the page.
    if (CWnd* pWnd = m_apFields[nField]->GetWnd())
        pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// A folder or group field: standard text on white, typed on the Latin keyboard.
CCTabEdit* CSetupDlg::AddField(CCTabPage* pPage, int nField, LPCSTR lpszName, const CRect& rc)
{
    CCTabEdit* pEdit = new CCTabEdit(m_pBank, lpszName, CCRect(rc), kLatinFont, 128, 0, 0, 0, 0, kLatinLang);
    pEdit->SetColors(clrWhite, kFieldText, clrRed, clrGray, clrWhite);
    m_apFields[nField] = pEdit;
    m_aShown[nField].awszName[0] = 0;
    // The dialog hears every change of a field: a shown name or path is given up or changed.
    pEdit->AddInformWnd(this, 1);
    if (nField == kGroupField || nField == kGroupPageField) {
        WCHAR awszName[MAX_PATH];
        if (AfxGetApp() &&
            CProgramGroupList::ReadStoredForm(AfxGetApp()->GetProfileString(lpszName, "Text", ""), awszName, MAX_PATH))
            ShowGroup(nField, awszName);
    }
    if (pPage)
        pPage->AddItem(pEdit);
    return pEdit;
}

// The licence and setup-type views: the page's own picture behind the text, one palette whose
// selection colour is the page's accent, and the hand over links.
CCTabView* CSetupDlg::AddTextView(CCTabPage* pPage, LPCSTR lpszName, const CRect& rc, CCParagraph* pSource,
                                  CCTabScrollBar* pBar, int nBackground, CCColor clrAccent)
{
    CCTabView* pView = new CCTabView(m_pBank, CCRect(rc), lpszName, pSource, pBar, 0, 0, 0);
    pView->SetBackImage(m_skin.apParts[nBackground], 0, 0, FALSE, FALSE);
    pView->AddPalette(clrBlack, clrBlack, clrBlack, clrBlack, clrBlack, clrBlack, clrBlack, clrAccent, clrBlack,
                      clrBlack, clrBlack, clrBlack);
    pView->SelectPalette(1);
    pView->AddFontGroup(10, 1, 0);
    pView->AddFontGroup(3, 32, 0);
    pView->AddFontGroup(1, 1, 2);
    pView->AddFontGroup(21, 3, 2);
    pView->SetFontGroup(1, 0);
    pView->SetFontGroup(1, 2);
    for (int nLang : {0, 2}) {
        pView->AddFontColor(1, 1, nLang);
        pView->AddFontColor(2, 1, nLang);
    }
    pView->SetHorzMargins(5, 5);
    pView->SetVertMargins(5, 5);
    HCURSOR hHand = AfxGetApp() ? AfxGetApp()->LoadCursor(IDC_HAND_POINTER) : NULL;
    pView->SetSense0Cursor(hHand);
    pView->SetSense3Cursor(hHand);
    pView->SetSense2Cursor(hHand);
    pPage->AddItem(pView);
    return pView;
}

void CSetupDlg::ResetTextView(CCTabView* pView, CCParagraph* pSource)
{
    if (pView)
        pView->SetSource(pSource, TRUE, TRUE);
}

// The program groups: one column on white, choosing a row fills the group field above it.
CCTabListBox* CSetupDlg::AddGroupList(CCTabPage* pPage, const CRect& rc, CCTabScrollBar* pBar)
{
    CCTabListBox* pList = new CCTabListBox(m_pBank, CCRect(rc), "GroupList", m_pGroups, 1, pBar, 0, 2, 0, 0);
    const CCColor aclr[12] = {clrWhite, kFieldText, clrRed,   clrWhite, kFieldText, clrWhite,
                              clrWhite, kFieldText, clrWhite, CCColor(15, 95, 15), clrWhite, clrWhite};
    pList->AddColumn(1, 50, 1, 2, aclr, -1);
    pList->SetColors(clrWhite, kFieldText);
    CCTabEdit* pEdit = m_apFields[kGroupPageField];
    if (pEdit) {
        pEdit->AddInformItem(pList, 0x7FFF);
        pList->AddInformItem(pEdit);
    }
    pPage->AddItem(pList);
    return pList;
}

void CSetupDlg::SetGroupSource()
{
    if (m_pGroupList)
        m_pGroupList->SetSource(m_pGroups);
}

CString CSetupDlg::ProgramFilesFolder()
{
    char achFolder[MAX_PATH + 1] = {};
    SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, 0, achFolder);
    return achFolder;
}
