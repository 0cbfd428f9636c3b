// setupdlg.h - the installer's main dialog: a full-screen, caption-less window that owns the
// library's shared objects (fonts, tool tip, control pool), the skin and the wizard's pages; it
// turns the pages' button commands into page changes, checks and registry values.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

#include "cccolor.h"
// g_nMsgBoxTemplate: the template of the message box and of this dialog, set at start.
#include "cchstdlg.h"
#include "setupargs.h"
#include "setupskin.h"

class CCFontManager;
class CCItemBank;
class CCStrParag;
class CCTab;
class CCTabButton;
class CCTabEdit;
class CCTabItem;
class CCTabKeyPad;
class CCTabListBox;
class CCTabStatic;
class CCTabView;
class CCToolTip;
class CCViewParag;
class CProgramGroupList;

// The Windows headers keep an old macro of this name.
#ifdef GetFreeSpace
#undef GetFreeSpace
#endif

// What the folders and setup-type pages hold when a check runs. A folder field showing a chosen
// folder (CSetupDlg::ShowFolder) gives the folder's path whole, wide, and as ANSI text that names
// it (its short name where the code page cannot spell it), which the checks take.
struct CSetupChoices {
    CString strInstallPath;    // "StpPathEdt"
    CString strGroupName;      // "StpGrpEdt"
    CString strResearchPath;   // "ReserchPathEdt"
    CString strToolsPath;      // "ToolsPathEdt"
    WCHAR awszInstallPath[MAX_PATH] = {};    // empty: the field's text is the path
    WCHAR awszResearchPath[MAX_PATH] = {};
    BOOL bTools = FALSE;       // entry 0 of "Tools" locked: install the utility
    BOOL bBasicType = FALSE;   // entry 0 of "OptSltKp" locked
    BOOL bFullType = FALSE;    // entry 1 of "OptSltKp" locked
};

class CSetupDlg : public CDialog {
public:
    CSetupDlg();
    ~CSetupDlg() override;

    // The wizard's pages, in the order the base tab holds them.
    enum Page { kWelcome, kLicence, kInformation, kFolders, kGroup, kFinish, kMaintenance,
                kStatusA, kStatusB, kStatusC, kStatusD, kLanguage, kSetupType, kPages };
    // The timer that defers the rebuild after a language command, and the one that builds the
    // pages not built for the first frame.
    enum { kLanguageTimer = 10, kPagesTimer = 11 };
    // The section of the engine's answers, in the registry and in the profile.
    static constexpr const char* kInstallSection = "Setup\\Install";

    // The registry hand-off, key HKLM "Software\Zelk\Pirod Setup\<section>". FALSE when the
    // value could not be written.
    static BOOL WriteSetupString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszText);
    static BOOL WriteSetupDword(LPCSTR lpszSection, LPCSTR lpszName, DWORD dwValue);
    // The group as the disk names it when it is one of the list's (its ANSI form may have lost
    // letters the code page lacks) or the group field shows it in the right-to-left font, else
    // the text as typed.
    BOOL WriteGroupName(const CString& strGroup);

    // Whether a folder can be made and written: the folders it has to create are removed again,
    // whatever the answer, and the current directory is left as it was.
    static BOOL IsFolderWritable(LPCSTR lpszPath);
    // Free bytes of the drive of drive 20 (the install folder) or 21 (the utility folder).
    ULONGLONG GetFreeSpace(int nDrive);
    static ULONGLONG FreeSpaceOfDrive(LPCSTR lpszPath);
    void UpdateRequiredSpace();
    // The required space as the page shows it, in the language's digits and reading order.
    CString RequiredSpaceText() const;
    void ShowRequiredSpace();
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
    // Runs a folder browse starting at a path; TRUE with the chosen folder (ending with a
    // backslash) when the user confirmed one, as ANSI text and whole, wide (MAX_PATH characters;
    // "" when the browse gives none).
    virtual BOOL BrowseFolder(LPCSTR lpszStart, CString* pFolder, WCHAR* pwszFolder);
    // ANSI text that names a folder's path (which may not exist yet): the path itself where the
    // code page holds it as it is, else the short name of the longest part that exists and the
    // rest. FALSE when none does; *pstrPath is then the path with '?' for the letters lost,
    // which names nothing.
    static BOOL AnsiPathOf(const WCHAR* pwszPath, CString* pstrPath);
    // A path a field shows as plain text: no name in Arabic script, every letter the ANSI code
    // page's own. *pstrPath gets its ANSI text.
    static BOOL IsPlainPath(const WCHAR* pwszPath, CString* pstrPath);

    // The language character "3"-"5" names language 0-2 and the language page as the start:
    // TRUE then. Any character but "0"-"5" becomes "0".
    static BOOL NormaliseLanguage(char* pchLang);

    // The skin of the current language; with bReload the old images are deleted first.
    void LoadSkin(BOOL bReload);
    // Makes the message box for the current skin and language; bRecreate replaces the one there.
    void CreateMsgBox(BOOL bRecreate);
    // The two tab containers and the thirteen pages, for the current language; with bItems the
    // pages' items too, else only the first page's (the others come with FinishPages).
    void BuildPages(BOOL bItems = TRUE);
    // Gives every page not built yet its items and, once the window is up, makes what the first
    // frame does not show: the message box, the tip's window and the start menu's groups. Input,
    // the commands, the checks and a timer after the first frame call it: a page is complete
    // before anything can reach it.
    void FinishPages();
    // Whether a message the application filters is input of the user's: a mouse move that finds
    // the pointer where it was when the window came up only tells the window of a pointer at rest
    // over it (Windows sends one when a window comes under it), which builds nothing before the
    // first frame.
    BOOL IsUserInput(const MSG* pMsg) const;
    // After a language command: the skin, the message box and the pages again.
    void RebuildForLanguage();
    // A message box, a browse or another modal window of the wizard is up.
    BOOL InModalLoop() const;

    // The commands of the pages' buttons and the keys that stand for them.
    void OnOkButton();
    void OnCancelButton();
    void SwitchLanguage(int nLang);
    void ShowSetupTypeText();
    void PaintBackdrop(CDC* pDC);
    // Selects a page of the base tab; nFocus >= 0 gives that item of the page the focus.
    void SelectPage(int nPage, int nFocus = -1);
    int  GetCurPage() const { return m_nCurPage; }
    CCTab* GetBaseTab() const { return m_pBaseTab; }
    CCTab* GetMainTab() const { return m_pMainTab; }
    // The folder and group texts of the pages.
    enum Field { kInstallField, kGroupField, kResearchField, kToolsField, kGroupPageField, kFields };
    CString GetFieldText(int nField);
    // Plain text, in the Latin font.
    void    SetFieldText(int nField, LPCSTR lpszText);
    // A group field showing a group named in Arabic script, in the right-to-left font as the
    // list draws it (CProgramGroupList::ShownForm), the name kept as the disk has it.
    void    ShowGroup(int nField, const WCHAR* pwszName);
    // A folder field showing a path that holds a name in Arabic script or letters the ANSI code
    // page lacks: the path kept whole, shown name by name, a name in Arabic script in the
    // right-to-left font (FolderShownForm).
    void    ShowFolder(int nField, const WCHAR* pwszPath);
    // The name or path a field shows so, while its text is still the one shown; else NULL.
    const WCHAR* ShownName(int nField);
    // The text, and in pRuns one character for each of its ('1' in the right-to-left font), that
    // a field shows for a path: each name in Arabic script as its glyphs from the left, the rest
    // in Latin-1, a letter that has neither as '?'. In pSegments, when given, the pieces of the
    // text and of the path that stand for each other (name by name in Arabic script, else
    // letter by letter). FALSE when the glyphs cannot be made.
    struct CShownPiece {
        int nText, cchText;   // in the text
        int nPath, cchPath;   // in the path
        BOOL bRightToLeft;
    };
    static BOOL FolderShownForm(const WCHAR* pwszPath, CString* pText, CString* pRuns,
                                CArray<CShownPiece, const CShownPiece&>* pPieces = NULL);
    // Reads what the pages show into m_choices, for the checks.
    void ReadChoices();

    CSetupSkin    m_skin;
    CSetupChoices m_choices;
    LONGLONG  m_llRequiredSpace;   // megabytes; negative when the choices free space
    ULONGLONG m_ullSetupType;
    ULONGLONG m_ullUtilityChosen;
    int       m_nLastMsgBoxResult;
    int       m_nFailedCheck;      // which check of the commit failed (FailedCheck)
    CStringArray m_astrMessageKeys;
    BOOL      m_bStartOnLanguagePage;
    CString   m_strUtilityFolder;  // the default utility folder, given when the utility is chosen

    enum FailedCheck { kNone, kInstallPath, kResearchPath, kUtilityPath, kSpace, kRegistry };

    // Items of the pages that the dialog reads or changes; the pages own them, except the
    // utility row, which is never on a page and belongs to the dialog.
    CCTabButton* m_pLicenceNext;
    CCTabKeyPad* m_pLicenceKp;
    CCTabButton* m_pSetupTypeNext;
    CCTabKeyPad* m_pOptSltKp;
    CCTabView*   m_pOptSlctView;
    CCTabKeyPad* m_pToolsKp;
    CCTabStatic* m_pRequiredSpace;
    CCTabButton* m_pToolsBrowse;
    CCTabStatic* m_pUtilityLabel;
    CCTabKeyPad* m_pWelcomeMaintKp;
    CCTabEdit*   m_apFields[kFields];
    CCTabListBox* m_pGroupList;
    CCTabItem*   m_apUtilityRow[3];
    CCViewParag* m_pLicenceSource;
    CCStrParag*  m_pSetupTypeSource;
    CProgramGroupList* m_pGroups;

protected:
    // What a field shows other than plain text: a group named in Arabic script or a chosen
    // folder's path (empty when the field holds plain text), and the text the field was given
    // for it.
    struct CShownName {
        WCHAR awszName[MAX_PATH];
        CString strText;
    };
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void    OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnClose();
    afx_msg void    OnDestroy();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg void    OnPaint();
    afx_msg void    OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnItemCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnItemCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnItemEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // A text of the language object as a paragraph (reading order in every language).
    static CString LangParagraph(LPCSTR lpszText);
    int ShowText(LPCSTR lpszText);
    CString FigureParagraph(LPCSTR lpszLabel, LONGLONG llMegabytes);
    // A yes/no or OK/cancel question with a text of the language object.
    int Ask(LPCSTR lpszText, int nSet);
    void Browse(int nField, LPCSTR lpszLeaf);
    void ChooseUtility(BOOL bChosen);
    void OnMaintenanceChoice();
    void DeletePages();
    // The program groups as the group page's list source.
    void SetGroupSource();
    // Told when a value of the hand-off could not be written.
    void ShowRegistryFailure();

    // The page the command line starts on, when it is one of the start pages, else -1.
    int  FirstPage() const;
    // The items of one page, once.
    void BuildPage(int nPage);
    // The page builders, one a page.
    void BuildWelcomePage(class CCTabPage* pPage);
    void BuildLicencePage(class CCTabPage* pPage);
    void BuildInfoPage(class CCTabPage* pPage);
    void BuildFoldersPage(class CCTabPage* pPage);
    void BuildGroupPage(class CCTabPage* pPage);
    void BuildFinishPage(class CCTabPage* pPage);
    void BuildMaintenancePage(class CCTabPage* pPage);
    void BuildStatusPage(class CCTabPage* pPage);
    void BuildLanguagePage(class CCTabPage* pPage);
    void BuildSetupTypePage(class CCTabPage* pPage);
    CCTabButton* AddButton(class CCTabPage* pPage, int l, int r, int nFaceSet, short nCommand);
    CCTabButton* AddButtonAt(class CCTabPage* pPage, const CRect& rc, int nNormal, int nFocus,
                             int nPressed, short nCommand);
    CCTabKeyPad* NewKeyPad(const CRect& rc, LPCSTR lpszName, int nUp, int nDown);
    static void  AddChoiceKeys(CCTabKeyPad* pPad, const CCRect& rcFirst, const CCRect& rcSecond, int nLocked);
    // The field, text-view and list items of the pages; the field is kept in m_apFields. A
    // null page makes the item without placing it.
    CCTabEdit*    AddField(class CCTabPage* pPage, int nField, LPCSTR lpszName, const CRect& rc);
    CCTabView*    AddTextView(class CCTabPage* pPage, LPCSTR lpszName, const CRect& rc,
                              class CCParagraph* pSource, class CCTabScrollBar* pBar, int nBackground,
                              CCColor clrAccent);
    void          ResetTextView(CCTabView* pView, class CCParagraph* pSource);
    void          PutFieldText(int nField, LPCSTR lpszText);
    void          CopyField(int nFrom, int nTo);
    // A field's text changed: the list's row of a name in Arabic script is shown in its font;
    // typing over a group named so leaves what was typed, in the Latin font; typing into a
    // shown path changes the path there (a name in Arabic script is one whole).
    void          OnFieldChange(int nField);
    // The path a folder field stands for: the text, or ANSI text that names a shown path.
    CString       FieldPath(int nField);
    void          ChangeShownPath(int nField, int nFrom, int nTo, const CString& strTyped);
    CCTabListBox* AddGroupList(class CCTabPage* pPage, const CRect& rc, class CCTabScrollBar* pBar);
    static CString ProgramFilesFolder();
    // A number in the language's digits, as code 52 gives it for display; bReverse turns a
    // right-to-left result into reading order.
    static CString DisplayDigits(LPCSTR lpszNumber, BOOL bReverse);

    CCFontManager* m_pFontManager;
    CCItemBank*    m_pBank;
    CCToolTip*     m_pToolTip;
    CCTab*         m_pMainTab;
    CCTab*         m_pBaseTab;
    HICON          m_hIcon;
    short          m_nCurPage;
    class CCTabPage* m_apPages[kPages];
    BOOL           m_abBuilt[kPages];   // the page has its items
    BOOL           m_bStartFinished;    // the box, the tip's window and the groups are made
    POINT          m_ptAtStart;         // the pointer when the window came up
    CShownName     m_aShown[kFields];
    BOOL           m_bShowingName;           // a field's text is being set
};

