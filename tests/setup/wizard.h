// wizard.h - the installer's main dialog run in the test's own process on a machine laid out
// by the stand-in engine (C:\Setup with the data files, Program Files, the Start-menu groups),
// with the steps of a script on the virtual clock.
#pragma once
#include "setup_test.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../support/run.h"
#include "cctab.h"
#include "cctabbtn.h"
#include "cctabedt.h"
#include "proggrp.h"
#include "setupdlg.h"
#include "setuplang.h"

// The dialog with its message box answered by the test: each question pops the next answer
// (IDOK when none is left) and is kept.
class TestedDlg : public CSetupDlg {
public:
    int ShowMessage(const CStringArray& lines, int nSet, BOOL bAppend) override
    {
        std::string s;
        for (INT_PTR i = 0; i < lines.GetSize(); i++)
            s += std::string(i ? "|" : "") + (LPCSTR)lines[i];
        asked.push_back(s);
        sets.push_back(nSet);
        if (bRealBox)
            return CSetupDlg::ShowMessage(lines, nSet, bAppend);
        if (answers.empty())
            return nSet == 1 || nSet == 0 ? IDYES : IDOK;
        int n = answers.front();
        answers.erase(answers.begin());
        return n;
    }
    BOOL BrowseFolder(LPCSTR lpszStart, CString* pFolder, WCHAR* pwszFolder) override
    {
        if (bRealBrowse)
            return CSetupDlg::BrowseFolder(lpszStart, pFolder, pwszFolder);
        browsedFrom.push_back(lpszStart);
        if (strBrowseAnswer.empty())
            return FALSE;
        *pFolder = strBrowseAnswer.c_str();
        memcpy(pwszFolder, wstrBrowseAnswer.c_str(), (wstrBrowseAnswer.size() + 1) * sizeof(WCHAR));
        return TRUE;
    }
    CCTabItem* Item(int nPage, int nIndex)
    {
        CCTabPage* pPage = GetBaseTab() ? GetBaseTab()->GetPage(nPage) : nullptr;
        return pPage ? pPage->GetItem(nIndex) : nullptr;
    }
    // The base tab's current page as shown.
    int Page() { return GetBaseTab() ? GetBaseTab()->GetCurPage() : -1; }
    int GroupCount() const { return m_pGroups->GetCount(); }
    // One more group in the list, as a wide listing of the disk would give it.
    void AddGroup(const WCHAR* pwszName)
    {
        FinishPages();
        m_pGroups->AddSorted(pwszName);
        SetGroupSource();
    }

    std::vector<std::string> asked;
    std::vector<int> sets;
    std::vector<int> answers;
    std::vector<std::string> browsedFrom;
    std::string strBrowseAnswer;
    std::u16string wstrBrowseAnswer;   // the browse's folder wide; empty: none given
    bool bRealBrowse = false;
    // The questions go to the installer's own box, answered there by the script's steps.
    bool bRealBox = false;
};

class Wizard : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new machine: empty registry and profile.
    void Fresh()
    {
        m_pDlg.reset();
        m_root.reset();
        m_root.reset(new host::TemporaryRoot);
        ProgramRun r = RunProgram(std::string(ZELK_SETUP_ENGINE) + " --program /bin/true --root " + m_root->Path());
        ASSERT_EQ(0, r.nExit) << r.out;
        host::SetModuleFileName("C:\\Setup\\Setup.exe");
        SetLibFolder("C:\\Setup");
        host::SetScreenSize(1024, 768);
        g_nMsgBoxTemplate = 102;
        // The pointer where a new session has it: a button under the pointer an earlier test of
        // the process left there would take the focus as the dialog shows.
        SetCursorPos(0, 0);
    }
    void TearDown() override
    {
        m_pDlg.reset();
        m_root.reset();
    }

    // The dialog for a command line given after the program's path ("\"2\"\"1\"" and so on).
    TestedDlg* Make(const std::string& strArgs)
    {
        host::SetCommandLine("\"C:\\Setup\\Setup.exe\"" + strArgs);
        m_pDlg.reset();
        m_pDlg.reset(new TestedDlg);
        return m_pDlg.get();
    }
    // Runs the dialog modally with the script's steps; the script should end the dialog. The
    // result is DoModal's.
    int Run(host::Script script)
    {
        host::StartScript(script);
        // The main window, as the program makes it: the message box's owner.
        AfxGetApp()->m_pMainWnd = m_pDlg.get();
        int n = (int)m_pDlg->DoModal();
        AfxGetApp()->m_pMainWnd = NULL;
        // The main window's end asks the program to quit; the test goes on.
        MSG msg;
        PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
        return n;
    }

public:
    // Screen points of the wizard on a 1024x768 screen: the base tab starts at (331,322).
    static CPoint Tab(int x, int y) { return CPoint(331 + x, 322 + y); }
    // The button row: three buttons and two buttons, from the left.
    static CPoint Three(int i) { return CPoint(410 + 102 * i, 640); }
    static CPoint Two(int i) { return CPoint(456 + 112 * i, 640); }

protected:

    static std::string Value(const char* pszName, const char* pszSection = "Setup\\Install")
    {
        return SetupValue(pszName, pszSection);
    }
    std::string Field(int nField) { return (LPCSTR)m_pDlg->GetFieldText(nField); }

    // Everything the installer hands over: each value of its two registry keys ("HKLM
    // section\name") and of its profile ("profile section\name"), as text.
    using Values = std::map<std::string, std::string>;
    static Values HandedOver()
    {
        Values v;
        for (const char* pszSection : {"Setup\\Install", "Setup\\UnInstall"}) {
            HKEY hKey = NULL;
            std::string strKey = std::string("Software\\Zelk\\Pirod Setup\\") + pszSection;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, strKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
                continue;
            char achName[256];
            for (DWORD i = 0, cch = sizeof(achName); RegEnumValueA(hKey, i, achName, &cch, NULL, NULL, NULL, NULL) ==
                                                     ERROR_SUCCESS;
                 i++, cch = sizeof(achName))
                v[std::string("HKLM ") + pszSection + "\\" + achName] = SetupValue(achName, pszSection);
            RegCloseKey(hKey);
        }
        const char* pszIni = AfxGetApp()->m_pszProfileName;
        std::vector<char> sections(65536), entries(65536);
        GetPrivateProfileSectionNamesA(sections.data(), (DWORD)sections.size(), pszIni);
        for (const char* pszSection = sections.data(); *pszSection; pszSection += strlen(pszSection) + 1) {
            GetPrivateProfileSectionA(pszSection, entries.data(), (DWORD)entries.size(), pszIni);
            for (const char* p = entries.data(); *p; p += strlen(p) + 1) {
                std::string strEntry(p);
                size_t nEq = strEntry.find('=');
                v[std::string("profile ") + pszSection + "\\" + strEntry.substr(0, nEq)] =
                    nEq == std::string::npos ? "" : strEntry.substr(nEq + 1);
            }
        }
        return v;
    }

    std::unique_ptr<host::TemporaryRoot> m_root;
    std::unique_ptr<TestedDlg> m_pDlg;
};

// A rectangle of the screen.
inline host::Pixels ScreenPart(const host::Pixels& screen, const CRect& rc)
{
    host::Pixels part;
    part.cx = rc.Width();
    part.cy = rc.Height();
    for (int y = 0; y < part.cy; y++)
        for (int x = 0; x < part.cx; x++)
            part.aPixels.push_back(screen.aPixels[size_t((rc.top + y) * screen.cx + rc.left + x)]);
    return part;
}

// The part of the screen under an item of the current page.
inline host::Pixels ItemPixels(const host::Pixels& screen, const CRect& rc)
{
    return ScreenPart(screen, CRect(Wizard::Tab(rc.left, rc.top), rc.Size()));
}

// The part of the screen under a field.
inline host::Pixels FieldPixels(const host::Pixels& screen, CCTabEdit* pField)
{
    CRect rc;
    if (!pField || !pField->GetWnd())
        return host::Pixels();
    pField->GetWnd()->GetWindowRect(&rc);
    return ScreenPart(screen, rc);
}

inline std::u16string Wide(const WCHAR* pwsz) { return pwsz ? std::u16string((const char16_t*)pwsz) : u"(none)"; }

// The ANSI code page for the test's life.
struct CodePage {
    UINT nCodePage;
    explicit CodePage(UINT n) : nCodePage(n) { host::SetAnsiCodePage(n); }
    ~CodePage() { host::SetAnsiCodePage(1256); }
};

// The button of a page that carries a command.
inline CCTabButton* ButtonOf(TestedDlg* pDlg, int nPage, int nCommand)
{
    for (int i = 0; CCTabItem* p = pDlg->Item(nPage, i); i++)
        if (p->GetKind() == CCTabButton::kKind && static_cast<CCTabButton*>(p)->GetCommand() == nCommand)
            return static_cast<CCTabButton*>(p);
    return nullptr;
}
