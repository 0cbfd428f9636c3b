// setupdlg.h - the installer's main dialog: the state its checks, its registry hand-off and its
// relay of engine messages share. The pages and their navigation build on this class; until
// they do, the folders page's answers are the plain values in m_choices, which the page fills
// from its items before a check or the commit.
#pragma once
#include <afxwin.h>

#include "setupargs.h"
#include "setupskin.h"

class CCFontManager;

// The Windows headers keep an old macro of this name.
#ifdef GetFreeSpace
#undef GetFreeSpace
#endif

// What the folders and setup-type pages hold when a check runs.
struct CSetupChoices {
    CString strInstallPath;    // "StpPathEdt"
    CString strGroupName;      // "StpGrpEdt"
    CString strResearchPath;   // "ReserchPathEdt"
    CString strToolsPath;      // "ToolsPathEdt"
    BOOL bTools = FALSE;       // entry 0 of "Tools" locked: install the utility
    BOOL bBasicType = FALSE;   // entry 0 of "OptSltKp" locked
    BOOL bFullType = FALSE;    // entry 1 of "OptSltKp" locked
};

class CSetupDlg : public CDialog {
public:
    CSetupDlg();
    ~CSetupDlg() override;

    // The registry hand-off, key HKLM "Software\Zelk\Pirod Setup\<section>". FALSE when the
    // value could not be written.
    static BOOL WriteSetupString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszText);
    static BOOL WriteSetupDword(LPCSTR lpszSection, LPCSTR lpszName, DWORD dwValue);

    // Whether a folder can be made and written: the folders it has to create are removed again,
    // whatever the answer, and the current directory is left as it was.
    static BOOL IsFolderWritable(LPCSTR lpszPath);
    // Free bytes of the drive of drive 20 (the install folder) or 21 (the utility folder).
    ULONGLONG GetFreeSpace(int nDrive);
    static ULONGLONG FreeSpaceOfDrive(LPCSTR lpszPath);
    void UpdateRequiredSpace();
    // The required space as the page shows it, in the language's digits and reading order.
    CString RequiredSpaceText() const;
    // 1 when a shortage was reported.
    int  CheckDiskSpace();
    // 0 when every check passed and the answers are written; 1 when one failed (reported).
    int  CommitChoices();
    // The maintenance setup-type choice: 1 when the dialog may end, 0 when a check failed.
    int  ChooseSetupType();

    // The relay of one engine message (mode 6).
    void FillMessageKeys();
    void ShowEngineMessage();
    static int MapEngineButtons(int nEngineType);
    static void SaveMsgBoxResult(int nResult);
    // The paragraphs of an engine message for a language character; the arguments come with
    // their backslashes doubled, as the command line gives them.
    CStringArray* BuildEngineMessage(char chLang, LPCSTR lpszKey, LPCSTR lpszArg1,
                                     LPCSTR lpszArg2, LPCSTR lpszArg3, CStringArray* pLines);

    // Shows paragraphs in the message box with a button set; bAppend adds an empty last
    // paragraph. Returns the box's result, -1 when it cannot show.
    virtual int ShowMessage(const CStringArray& lines, int nSet, BOOL bAppend);

    // The language character "3"-"5" names language 0-2 and the language page as the start:
    // TRUE then. Any character but "0"-"5" becomes "0".
    static BOOL NormaliseLanguage(char* pchLang);

    // The skin of the current language; with bReload the old images are deleted first.
    void LoadSkin(BOOL bReload);
    // Makes the message box for the current skin and language; bRecreate replaces the one there.
    void CreateMsgBox(BOOL bRecreate);

    CSetupSkin    m_skin;
    CSetupChoices m_choices;
    LONGLONG  m_llRequiredSpace;   // megabytes; negative when the choices free space
    ULONGLONG m_ullSetupType;
    ULONGLONG m_ullUtilityChosen;
    int       m_nLastMsgBoxResult;
    int       m_nFailedCheck;      // which check of the commit failed (FailedCheck)
    CStringArray m_astrMessageKeys;
    BOOL      m_bStartOnLanguagePage;

    enum FailedCheck { kNone, kInstallPath, kResearchPath, kUtilityPath, kSpace, kRegistry };

protected:
    BOOL OnInitDialog() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

    // A text of the language object as a paragraph (reading order in every language).
    static CString LangParagraph(LPCSTR lpszText);
    int ShowText(LPCSTR lpszText);

    CCFontManager* m_pFontManager;
};

// The library's message-box template number (lib/controls): the installer's message box and
// main dialog are built on it too; the application sets it at start.
extern int g_nMsgBoxTemplate;
