// ccfiledl.cpp - the library's file dialog.
#include "ccfiledl.h"
#include "ccbmp.h"
#include "ccbutton.h"
#include "ccedit.h"
#include "ccfdcomb.h"
#include "ccfdlist.h"
#include "ccimgprt.h"
#include "ccmsg.h"
#include "ccshlext.h"
#include "ccstatic.h"
#include "ccstcclc.h"
#include "ccutils.h"

#define IDC_FD_BACK       110
#define IDC_FD_UP         111
#define IDC_FD_NEWFOLDER  112
#define IDC_FD_LIST       113
#define IDC_FD_COMBO      116
#define IDC_FD_NAME       117
#define IDC_FD_TYPE       118
#define IDC_FD_CANCEL     119
#define IDC_FD_OK         120

// Value name under lpszSection: OnDestroy writes the list's folder there and RestoreFolder reads
// it back for the next dialog.
static const char s_szCurPath[] = "CurPath";
static const char s_szDefaultPath[] = "C:\\";
// The only entry when the caller gives no filters. SetFilter is called with bParse TRUE on the
// type field's text, so the pattern has to stand in parentheses: this text gives *.*.
static const char s_szAllFiles[] = "All Files( *.* )";

// English texts.
static const char s_szReplaceEn[] = "This file already exists. Replace existing file?";
static const char s_szBadPathEn[] = "Bad File or Path";
static const char s_szCancelEn[] = "Cancel";
static const char s_szOpenEn[] = "Open";
static const char s_szSaveEn[] = "Save";
static const char s_szNameLabelEn[] = "File name:";
static const char s_szTypeLabelEn[] = "File of type:";
static const char s_szLookInEn[] = "Look in:";

// The right-to-left languages, in the library's glyph encoding. Both share the labels and
// captions; each has its own two messages. The buttons draw their captions left to right, so
// those are in display order; the labels lay their texts from the right, in reading order.
static const char s_szCancelRtl[] = "\x7A\x1D\xAD\x64\x9F\x1D";   // Cancel
static const char s_szOpenRtl[] = "\x9C\xA8\xAD\x93\x20\xAE\x21\x33";   // Open
static const char s_szSaveRtl[] = "\xA0\xAD\xA7\x58\xAA";   // Save
static const char s_szNameLabelRtl[] = "\x9F\x21\x98\x20\x7D\x21\xA7\x85\x3A";   // File name:
static const char s_szTypeLabelRtl[] = "\x9F\xB5\x72\x20\x7D\x21\xA7\x85\x3A";   // File of type:
static const char s_szLookInRtl[] = "\x9B\x92\x21\x9C\x3A";   // Location: (the label holds 42 pixels)
// The messages of language 0, then of language 1.
static const char s_szReplaceRtl0[] = "\x1D\xA7\x9D\x20\x7D\x21\xA7\x85\x20\xB4\x4C\xB5\xA8\x20\xA8\x1D\xAC\xA8\x2E\x20\x4C\x21\xA7\x96\xAF\xA7\x9D\x20\x61\xB5\xA8\xE3";   // the file exists; replace it?
static const char s_szBadPathRtl0[] = "\x7D\x21\xA7\x85\x20\xA7\x21\x20\x9B\xF8\xA7\xAD\x20\x9F\x21\xA8\xAC\x5D\x42\x20\x1D\x5D\x42";   // bad file or path
static const char s_szReplaceRtl1[] = "\xA3\xAB\x1D\x20\x1D\x87\x9A\x86\x7B\x20\x9B\xB5\x4C\xB5\xA8\x2E\x20\xA3\x85\x20\x44\xAD\xA7\xA9\x20\x1D\x5D\x43\x32\xA9\x1D\x87\xA1\xE3";   // the file exists; replace it?
static const char s_szBadPathRtl1[] = "\x9B\x86\x7B\x20\x22\xB4\x20\x9B\xF8\x21\xAC\x20\x79\xA7\xAD\x20\x65\x53\xA7\x52";   // bad file or path

// The three CCM_ messages come from the child controls, which CreateControls registers this window
// with through AddInformWnd.
BEGIN_MESSAGE_MAP(CCFileDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(CCM_BUTTONCOMMAND, OnButtonCommand)
    ON_MESSAGE(CCM_ITEMEVENT, OnItemEvent)
    ON_MESSAGE(CCM_FDLISTEVENT, OnFDListEvent)
END_MESSAGE_MAP()

CCFileDlg::CCFileDlg(CWnd* pParent, UINT nIDTemplate, LPCSTR lpszInitPath, CCStaticCollect* pFilters, BOOL bOpen,
                     int nLanguage, LPCSTR lpszSkinFile, int nCellWidth, int nCellHeight, LPCSTR lpszTitle,
                     LPCSTR lpszSection)
    : CDialog(nIDTemplate, pParent), bOwnFilters(FALSE), bOpen(bOpen), pBackBtn(NULL), pCancelBtn(NULL),
      pNewFolderBtn(NULL), pOkBtn(NULL), pUpBtn(NULL), pNameEdit(NULL), pTypeEdit(NULL), pCombo(NULL), pList(NULL),
      pSkinBmp(NULL), nLanguage(nLanguage), pFilters(pFilters), pNameLabel(NULL), pTypeLabel(NULL),
      pLookInLabel(NULL), nCellWidth(nCellWidth), nCellHeight(nCellHeight), lpszSkinFile(lpszSkinFile),
      lpszBackCaption(NULL), lpszBadPathMsg(NULL), lpszCancelCaption(NULL), lpszInitPath(lpszInitPath),
      lpszTitle(lpszTitle), lpszNameLabel(NULL), lpszTypeLabel(NULL), lpszReplaceMsg(NULL), lpszLookInLabel(NULL),
      lpszNewFolderCaption(NULL), lpszSection(lpszSection), lpszOkCaption(NULL), lpszUpCaption(NULL)
{
    // Zeroed here because the destructor deletes all nine parts when there is a skin file, even if
    // the window was never created.
    memset(apSkinParts, 0, sizeof(apSkinParts));
    achPath[0] = 0;
    achCurPath[0] = 0;
    // The parameter hides the member of the same name, so the member needs this-> here.
    // bOwnFilters records that the collection was made here; one passed in stays the caller's and
    // the destructor leaves it alone.
    if (!this->pFilters) {
        CCStaticCollect* pAll = new CCStaticCollect(1, 0, NULL);
        pAll->AddString(s_szAllFiles);
        this->pFilters = pAll;
        bOwnFilters = TRUE;
    }
}

CCFileDlg::~CCFileDlg()
{
    if (lpszSkinFile) {
        for (int i = 0; i < 9; i++)
            delete apSkinParts[i];
        delete pSkinBmp;
    }
    delete pBackBtn;
    delete pCancelBtn;
    delete pNewFolderBtn;
    delete pOkBtn;
    delete pUpBtn;
    delete pNameEdit;
    delete pTypeEdit;
    delete pList;
    delete pCombo;
    delete pNameLabel;
    delete pTypeLabel;
    delete pLookInLabel;
    // Freed last, after pTypeEdit, which was given this collection.
    if (bOwnFilters)
        delete pFilters;
}

// Picks the texts for language 2 (English) or for 0 and 1 (right to left); another value leaves
// them as they are. It only sets pointers, so CreateControls calls it before it builds the
// controls from them. The confirm button's caption follows bOpen: Open or Save.
void CCFileDlg::SetLanguage(int nNewLanguage)
{
    if (nNewLanguage == 2) {
        lpszReplaceMsg = s_szReplaceEn;
        lpszBadPathMsg = s_szBadPathEn;
        lpszCancelCaption = s_szCancelEn;
        lpszOkCaption = bOpen ? s_szOpenEn : s_szSaveEn;
        lpszNameLabel = s_szNameLabelEn;
        lpszTypeLabel = s_szTypeLabelEn;
        lpszLookInLabel = s_szLookInEn;
    } else if (nNewLanguage == 0 || nNewLanguage == 1) {
        lpszReplaceMsg = nNewLanguage == 0 ? s_szReplaceRtl0 : s_szReplaceRtl1;
        lpszBadPathMsg = nNewLanguage == 0 ? s_szBadPathRtl0 : s_szBadPathRtl1;
        lpszCancelCaption = s_szCancelRtl;
        lpszOkCaption = bOpen ? s_szOpenRtl : s_szSaveRtl;
        lpszNameLabel = s_szNameLabelRtl;
        lpszTypeLabel = s_szTypeLabelRtl;
        lpszLookInLabel = s_szLookInRtl;
    } else {
        return;
    }
    // The Back, Up and New Folder buttons carry no text in the languages handled here.
    lpszBackCaption = NULL;
    lpszUpCaption = NULL;
    lpszNewFolderCaption = NULL;
}

// nType is an index into the table, not an MB_ flag: 1 asks Yes/No, 3 shows OK alone. An index out
// of range, such as 7, falls back to 3. The result is the ID of the pressed button, such as IDYES.
int CCFileDlg::ShowMessage(LPCSTR lpszText, int nType)
{
    static const UINT s_auTypes[] = {MB_YESNOCANCEL, MB_YESNO, MB_OKCANCEL, MB_OK, MB_OK};
    return AfxMessageBox(lpszText, s_auTypes[nType >= 0 && nType <= 4 ? nType : 3]);
}

// Empty until a choice has been accepted. The buffer must have room for the whole of achPath.
void CCFileDlg::GetPath(char* pszBuffer)
{
    strcpy(pszBuffer, achPath);
}

void CCFileDlg::GetFolder(char* pszBuffer)
{
    // Emptied first, so a call made before the list exists gives an empty string.
    pszBuffer[0] = 0;
    if (pList)
        pList->GetFolder(pszBuffer);
}

void CCFileDlg::GetWideFolder(WCHAR* pwszBuffer)
{
    pwszBuffer[0] = 0;
    if (pList)
        pList->GetWideFolder(pwszBuffer);
}

// ---- creation -------------------------------------------------------------------------------------

void CCFileDlg::CreateControls()
{
    // Must run first: the tables below copy the text pointers that it sets.
    SetLanguage(nLanguage);
    const short nCaptionFont = nLanguage == 2 ? 0 : 90;

    memset(apSkinParts, 0, sizeof(apSkinParts));
    pSkinBmp = NULL;
    // The skin is a grid of three columns and three rows, kept column by column: column c, row r
    // is part c * 3 + r. With cells of 20 by 18, column 1, row 2 is part 5 and covers x 20 to 39
    // and y 36 to 53, since the right and bottom edges are inclusive. Without a skin file the
    // parts stay NULL.
    if (lpszSkinFile) {
        pSkinBmp = new CCBmp(lpszSkinFile, 0, 0, TRUE);
        for (int c = 0; c < 3; c++)
            for (int r = 0; r < 3; r++)
                apSkinParts[c * 3 + r] = new CCImagePart(pSkinBmp, c * nCellWidth, r * nCellHeight,
                                                         (c + 1) * nCellWidth - 1, (r + 1) * nCellHeight - 1, 0, 0);
    }

    // Each entry holds the address of the member to fill, so one loop can create the controls and
    // store them where the rest of the class finds them.
    struct Label { CCStatic** ppLabel; LPCSTR lpszText; CCRect rc; };
    const Label aLabels[] = {
        {&pLookInLabel, lpszLookInLabel, CCRect(10, 8, 54, 25)},
        {&pTypeLabel, lpszTypeLabel, CCRect(11, 211, 72, 228)},
        {&pNameLabel, lpszNameLabel, CCRect(10, 181, 71, 198)},
    };
    for (const Label& label : aLabels) {
        *label.ppLabel = new CCStatic(label.lpszText, nCaptionFont, nLanguage, CCColor(::GetSysColor(COLOR_BTNFACE)),
                                      clrBlack, CCStatic::kLeft, NULL, CPoint(0, 0), 0);
        (*label.ppLabel)->Create(WS_CHILD | WS_VISIBLE, label.rc, this, 0);
    }

    // Made without its list, which does not exist yet; OnCreate joins the two. It is the first tab
    // stop created, which is why OnInitDialog has to move the focus to the name field.
    pCombo = new CCFDCombo(NULL, CRect(0, 0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
    pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CCRect(58, 5, 279, 26), this, IDC_FD_COMBO);

    struct Button { CCButton** ppButton; LPCSTR lpszCaption; CCRect rc; UINT nID; };
    const Button aSmall[] = {
        {&pBackBtn, lpszBackCaption, CCRect(284, 6, 303, 25), IDC_FD_BACK},
        {&pUpBtn, lpszUpCaption, CCRect(307, 6, 326, 25), IDC_FD_UP},
        {&pNewFolderBtn, lpszNewFolderCaption, CCRect(329, 6, 348, 25), IDC_FD_NEWFOLDER},
    };
    // Button c takes the three parts of skin column c: Back uses 0 to 2, Up 3 to 5, New Folder 6
    // to 8.
    for (int c = 0; c < 3; c++) {
        const Button& button = aSmall[c];
        *button.ppButton = new CCButton(apSkinParts[c * 3], apSkinParts[c * 3 + 1], apSkinParts[c * 3 + 2],
                                        button.lpszCaption, nCaptionFont, clrBlack, clrBlack, 2, 2, 0, FALSE,
                                        nLanguage);
        (*button.ppButton)->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, button.rc, this, button.nID);
        (*button.ppButton)->AddInformWnd(this, 3);
    }
    // No folder has been left yet. Event 2 from the list enables the button and event 3 disables
    // it again.
    pBackBtn->EnableWindow(FALSE);

    pList = new CCFDList(TRUE, 0, NULL, NULL, RGB(255, 255, 255), RGB(0, 0, 0));
    pList->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CCRect(10, 33, 417, 170), this, IDC_FD_LIST);
    // Registered before OnCreate sets the first folder, so the event sent by that first fill
    // already puts the Up button in the right state.
    pList->AddInformWnd(this);

    pNameEdit = new CCEdit(0, 260, 0, 0, 2, 0, 2);
    pNameEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CCRect(85, 180, 322, 199), this, IDC_FD_NAME);
    pNameEdit->AddInformWnd(this, 1);

    // Offers the strings of pFilters. Its current text is what OnCreate and OnItemEvent hand to
    // SetFilter.
    pTypeEdit = new CCEdit(3, 0, 255, 0, 0, 2, pFilters, FALSE, 2, 1, NULL, -1, -1, 0, 2);
    pTypeEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CCRect(85, 210, 322, 230), this, IDC_FD_TYPE);
    pTypeEdit->AddInformWnd(this, 1);

    // The control rectangles are fixed pixels laid out for this window size, so the size is set
    // here whatever the template says. Changing one means changing the other.
    MoveWindow(CenterRectOnScreen(427, 270, NULL));
    Invalidate();

    const Button aCommands[] = {
        {&pOkBtn, lpszOkCaption, CCRect(337, 179, 411, 201), IDC_FD_OK},
        {&pCancelBtn, lpszCancelCaption, CCRect(337, 208, 411, 230), IDC_FD_CANCEL},
    };
    for (const Button& button : aCommands) {
        *button.ppButton = new CCButton(NULL, NULL, NULL, button.lpszCaption, nCaptionFont, clrBlack, clrBlack,
                                        2, 2, 0, FALSE, nLanguage);
        (*button.ppButton)->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, button.rc, this, button.nID);
        (*button.ppButton)->AddInformWnd(this, 3);
    }
}

int CCFileDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // WM_CREATE comes before WM_INITDIALOG, so the controls exist by the time OnInitDialog sets
    // the focus.
    CreateControls();
    if (lpszTitle)
        SetWindowText(lpszTitle);
    // The list, the name field and the combo are joined before the first folder is set, so that
    // the first fill already finds them.
    if (pList) {
        if (pNameEdit)
            pList->SetNameEdit(pNameEdit);
        pList->SetCombo(pCombo);
    }
    if (pCombo)
        pCombo->SetList(pList);
    // The filter goes in before the folder, so the first fill works with the right patterns. A
    // given initial path wins over the saved folder; if it cannot be opened, the root of C: is
    // used.
    if (pList) {
        // The list shows what the file-type field names.
        if (pTypeEdit)
            pList->SetFilter(pTypeEdit->GetText(0), TRUE);
        if (!lpszInitPath || !*lpszInitPath)
            RestoreFolder();
        else if (!pList->SetFolderPath(lpszInitPath, TRUE))
            pList->SetFolderPath(s_szDefaultPath, TRUE);
    }
    if (pNameEdit)
        pNameEdit->SetFocus();
    return 0;
}

// The folder kept from the last dialog. One that no longer opens falls back to the root of C:,
// as a bad initial path does, so the dialog never opens on an empty list.
void CCFileDlg::RestoreFolder()
{
    // Without an application object there is no profile to read, so the default path stands in.
    CString strPath = AfxGetApp() ? AfxGetApp()->GetProfileString(lpszSection, s_szCurPath, s_szDefaultPath)
                                  : CString(s_szDefaultPath);
    lstrcpyn(achCurPath, strPath, sizeof(achCurPath));
    if (!pList->SetFolderPath(achCurPath, TRUE))
        pList->SetFolderPath(s_szDefaultPath, TRUE);
}

// The dialog manager gives the focus to the first tab stop once the dialog is made; the
// file-name field keeps it.
BOOL CCFileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (pNameEdit) {
        pNameEdit->SetFocus();
        // FALSE tells the dialog manager that the focus has been set, so it does not move it to
        // the first tab stop.
        return FALSE;
    }
    return TRUE;
}

// WM_DESTROY reaches a parent before its children are destroyed, so the list window is still there
// to ask. The folder is saved however the dialog ends, Cancel included.
void CCFileDlg::OnDestroy()
{
    if (pList) {
        pList->GetFolder(achCurPath);
        if (AfxGetApp())
            AfxGetApp()->WriteProfileString(lpszSection, s_szCurPath, achCurPath);
    }
    CDialog::OnDestroy();
}

void CCFileDlg::OnPaint()
{
    CPaintDC dc(this);
    Default();
}

// ---- events -----------------------------------------------------------------------------------------

LRESULT CCFileDlg::OnButtonCommand(WPARAM wParam, LPARAM lParam)
{
    // Only notification 2 triggers an action. lParam is the sending button itself, so the buttons
    // are told apart by pointer and not by control ID.
    if (wParam != 2)
        return 0;
    CCButton* pSender = (CCButton*)lParam;
    if (pSender == pBackBtn)
        pList->GoBack();
    else if (pSender == pNewFolderBtn)
        pList->NewFolder();
    else if (pSender == pUpBtn)
        pList->GoUp();
    else if (pSender == pOkBtn)
        Accept();
    else if (pSender == pCancelBtn)
        EndDialog(IDCANCEL);
    return 0;
}

// The name field reports here as well, but only the type field changes the filter; typed names
// wait for Enter or the confirm button.
LRESULT CCFileDlg::OnItemEvent(WPARAM, LPARAM lParam)
{
    if ((CWnd*)lParam == pTypeEdit && pTypeEdit && pList)
        pList->SetFilter(pTypeEdit->GetText(0), TRUE);
    return 0;
}

LRESULT CCFileDlg::OnFDListEvent(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case 1:
        OnFileChosen();
        break;
    // Events 2 and 3 differ only in the state they give: 2 means there is a folder to go back to,
    // 3 that there is none. Events 4 and 5 do the same for Up, which is disabled at the desktop
    // because nothing lies above it.
    case 2:
    case 3:
        if (pBackBtn) {
            pBackBtn->EnableWindow(wParam == 2);
            OnBackEnabled(wParam == 2);
        }
        break;
    case 4:
    case 5:
        if (pUpBtn) {
            pUpBtn->EnableWindow(wParam == 4);
            OnUpEnabled(wParam == 4);
        }
        break;
    }
    return 0;
}

// Takes Escape and Enter before CDialog can apply its own handling of them. Enter in the name
// field goes straight to ParsePath, so an empty field does nothing there; anywhere else it acts
// like the confirm button.
BOOL CCFileDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_ESCAPE) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        if (pMsg->wParam == VK_RETURN) {
            if (pNameEdit && pNameEdit->HasFocus()) {
                if (ParsePath())
                    EndDialog(IDOK);
            } else {
                Accept();
            }
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// A list of folders only returns the selected path as the result. Otherwise typed text takes
// precedence over the selected row, and the row is opened only when the name field is empty.
void CCFileDlg::Accept()
{
    if (!pList)
        return;
    if (!pList->IsShowingFiles()) {
        pList->GetSelectedPath(achPath);
        EndDialog(IDOK);
        return;
    }
    if (pNameEdit && *pNameEdit->GetText(0)) {
        if (ParsePath())
            EndDialog(IDOK);
        return;
    }
    // This call does not end the dialog itself. A chosen file ends it through event 1 and
    // OnFileChosen.
    pList->OpenSelected();
}

// A file picked from the list already exists, so saving asks before replacing it. Any answer but
// Yes leaves the dialog open and achPath unchanged.
void CCFileDlg::OnFileChosen()
{
    if (!bOpen && ShowMessage(lpszReplaceMsg, 1) != IDYES)
        return;
    pList->GetSelectedPath(achPath);
    EndDialog(IDOK);
}

void CCFileDlg::SetNameText(LPCSTR lpszText)
{
    if (!pNameEdit)
        return;
    pNameEdit->SetText(lpszText);
    pNameEdit->SetFocus();
}

// Works out what the typed text means. TRUE means achPath holds the result and the caller should
// end the dialog. FALSE keeps it open: the text was empty, it was a folder or pattern now applied
// to the list, the user declined to replace a file, or nothing was found to open.
BOOL CCFileDlg::ParsePath()
{
    if (!pNameEdit || !pList)
        return FALSE;
    CString strTyped = pNameEdit->GetText(0);
    if (strTyped.IsEmpty())
        return FALSE;
    CString ocString = strTyped;
    CString ocWildStr;
    char achTmpPath[MAX_PATH];
    // Read once, before any navigation below. It stays unchanged for building a new file's path at
    // the end, while ocPath may be cut or emptied.
    pList->GetFolder(achTmpPath);
    CString ocPath = achTmpPath;
    CCShellExt ocShell;

    if (ocString.Left(2) == "..") {
        // The computer folder has no path and a root has no parent folder: ".." there goes up
        // by the name space instead.
        if (ocPath.IsEmpty() || ocShell.IsRoot(ocPath)) {
            // Only a bare ".." moves up here; with more text after it, the field is just cleared.
            if (ocString == ".." || ocString == "..\\")
                pList->GoUp();
            SetNameText("");
            return FALSE;
        }
        ocPath = ocPath.Left(ocPath.GetLength() - 1);
        ocPath = ocPath.Left(ocPath.ReverseFind('\\') + 1);
        ocString = ocPath + ocString.Mid(ocString.Left(3) == "..\\" ? 3 : 2);
        // ocString now holds the full path, so the lookup below must not put the folder in front
        // of it again.
        ocPath = "";
    }
    // Splits the pattern from its folder at the last backslash: C:\A\*.txt becomes C:\A and *.txt.
    // Without a backslash the whole text is the pattern and the folder part is empty.
    if (ocString.Find('*') >= 0) {
        int nSlash = ocString.ReverseFind('\\');
        if (nSlash >= 0) {
            ocWildStr = ocString.Mid(nSlash + 1);
            ocString = ocString.Left(nSlash);
        } else {
            ocWildStr = ocString;
            ocString = "";
        }
    }
    // Splitting C:\*.txt leaves just C:, which names the drive's current directory and not its
    // root. The backslash is put back to make it C:\.
    int nColon = ocString.Find(':');
    if (nColon >= 0 && ocString.Find(":\\") < 0)
        ocString.Insert(nColon + 1, '\\');
    // Only a pattern was typed: it filters the current folder and stays visible in the name field.
    if (ocString.IsEmpty()) {
        pList->SetFilter(ocWildStr, FALSE);
        SetNameText(ocWildStr);
        return FALSE;
    }

    // n counts failed lookups. The text is tried as it stands, then with the current folder in
    // front. Reaching 2 means neither exists; 100 leaves the loop with the matter settled, so the
    // code for a missing file is skipped.
    int n = 0;
    while (n < 2) {
        switch (ocShell.IsCorrectPath(ocString)) {
        case -1:
            if (ocString.Find('*') < 0) {
                if (ocString.Left(1) == "\\")
                    ocString = ocString.Mid(1);
                ocString = ocPath + ocString;
            }
            n++;
            break;
        case 0:
            // An existing file is just what opening needs; saving has to confirm first. After a
            // refusal the loop ends and the result is FALSE.
            if (bOpen || ShowMessage(lpszReplaceMsg, 1) == IDYES) {
                lstrcpyn(achPath, ocString, sizeof(achPath));
                return TRUE;
            }
            n = 100;
            break;
        default:
            n = 100;
            // Must come before SetFolderPath, while the list is still in the folder being left, or
            // Back would not return there.
            pList->PushHistory();
            if (!ocWildStr.IsEmpty()) {
                // FALSE holds back the fill, so the new folder is not listed with the old patterns
                // before the typed one is set.
                pList->SetFolderPath(ocString, FALSE);
                pList->SetFilter(ocWildStr, FALSE);
                SetNameText(ocWildStr);
            } else {
                pList->SetFolderPath(ocString, TRUE);
                SetNameText(ocString);
            }
            break;
        }
    }
    if (n != 2)
        return FALSE;
    // Neither form was found. That is an error when opening, but when saving it is simply the name
    // of a new file.
    if (bOpen) {
        ShowMessage(lpszBadPathMsg, 3);
        return FALSE;
    }
    // A new file: the typed path when it has folders in it, else in the current folder.
    if (strTyped.Find('\\') >= 0)
        lstrcpyn(achPath, strTyped, sizeof(achPath));
    else
        lstrcpyn(achPath, CString(achTmpPath) + strTyped, sizeof(achPath));
    return TRUE;
}
