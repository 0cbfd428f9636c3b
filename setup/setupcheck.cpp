// setupcheck.cpp - the checks of the chosen folders and of the free space, the commit of the
// answers and the registry values that hand them to the install engine.
#include "setupdlg.h"

#include <direct.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ccconvrt.h"
#include "cctablbx.h"
#include "proggrp.h"
#include "setuplang.h"
#include "setupmsgbox.h"

namespace {

const ULONGLONG kMegabyte = 1024 * 1024;
const LONGLONG kUtilityMegabytes = 15;
// A probe file name that must still fit a Windows path: folder, backslash, "AAA99.dat".
const int kLongestFolder = MAX_PATH - 12;

// Told when a value of the hand-off could not be written: the engine would otherwise take the
// choices as complete. Left to right in every language.
const char kRegistryFailed[] =
    "\\G\\002The setup could not record your choices. Please run it as an administrator.";

BOOL OpenSetupKey(LPCSTR lpszSection, HKEY* phKey)
{
    CString strKey;
    strKey.Format("Software\\Zelk\\%s\\%s", "Pirod Setup", lpszSection);
    DWORD dwDisposition = 0;
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, strKey, 0, NULL, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, NULL, phKey, &dwDisposition) == ERROR_SUCCESS;
}

BOOL SetValue(LPCSTR lpszSection, LPCSTR lpszName, DWORD dwType, const BYTE* pData, DWORD cb)
{
    HKEY hKey = NULL;
    if (!OpenSetupKey(lpszSection, &hKey))
        return FALSE;
    BOOL bOk = RegSetValueExA(hKey, lpszName, 0, dwType, pData, cb) == ERROR_SUCCESS;
    RegCloseKey(hKey);
    return bOk;
}

// A string value with every character as given, whether the ANSI code page holds it or not.
BOOL SetWideString(LPCSTR lpszSection, LPCSTR lpszName, const WCHAR* pwszText)
{
    HKEY hKey = NULL;
    WCHAR awszName[64];
    if (!MultiByteToWideChar(CP_ACP, 0, lpszName, -1, awszName, 64) || !OpenSetupKey(lpszSection, &hKey))
        return FALSE;
    DWORD cch = 0;
    while (pwszText[cch])
        cch++;
    BOOL bOk = RegSetValueExW(hKey, awszName, 0, REG_SZ, (const BYTE*)pwszText, cch * sizeof(WCHAR)) == ERROR_SUCCESS;
    RegCloseKey(hKey);
    return bOk;
}

// Whether the path names something that is not a folder.
BOOL IsFile(const CString& strPath)
{
    CFileFind find;
    if (!find.FindFile(strPath))
        return FALSE;
    find.FindNextFile();
    return !find.IsDirectory();
}

// The folder probe notes each folder it is about to make, and its probe file, in a journal in the
// temporary folder before it makes them, and deletes the journal once they are all gone again. A
// probe stopped in between (the installer killed, the machine switched off) leaves the journal,
// and the next probe first removes what it names, so nothing of the stopped run stays or changes
// the next one's answer: the folders while empty (what another program put there stays) and the
// probe file while empty (the probe writes nothing to it, and no file of the user's is named).
const char kProbeJournal[] = "PirodProbe.tmp";

CString ProbeJournalPath()
{
    char achTemp[MAX_PATH + 1] = {};
    DWORD n = GetTempPathA(sizeof(achTemp), achTemp);
    if (n == 0 || n + sizeof(kProbeJournal) > sizeof(achTemp))
        return "";
    return CString(achTemp) + kProbeJournal;
}

// One line, "D <folder>" or "F <probe file>", added whole: a line without its end is one that a
// stop cut, and names nothing.
void NoteInJournal(const CString& strJournal, char chKind, const CString& strPath)
{
    if (strJournal.IsEmpty())
        return;
    HANDLE h = CreateFileA(strJournal, GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;   // the probe goes on: only a stop part-way would leave something behind
    CString strLine;
    strLine.Format("%c %s\r\n", chKind, (LPCSTR)strPath);
    DWORD cb = 0;
    if (SetFilePointer(h, 0, NULL, FILE_END) != INVALID_SET_FILE_POINTER)
        WriteFile(h, (LPCSTR)strLine, (DWORD)strLine.GetLength(), &cb, NULL);
    CloseHandle(h);
}

// Removes what a stopped probe's journal names, the last made first, then the journal.
void UndoStoppedProbe(const CString& strJournal)
{
    if (strJournal.IsEmpty())
        return;
    HANDLE h = CreateFileA(strJournal, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    // The journal of one probe holds a line per folder of a path and one per probe name tried.
    std::vector<char> text(64 * 1024);
    DWORD cb = 0;
    if (!ReadFile(h, &text[0], (DWORD)text.size(), &cb, NULL))
        cb = 0;
    CloseHandle(h);
    std::vector<CString> lines;
    for (DWORD i = 0, nStart = 0; i + 1 < cb; i++) {
        if (text[i] != '\r' || text[i + 1] != '\n')
            continue;
        lines.push_back(CString(&text[nStart], (int)(i - nStart)));
        nStart = ++i + 1;
    }
    for (size_t i = lines.size(); i-- > 0;) {
        const CString& strLine = lines[i];
        if (strLine.GetLength() < 3 || strLine[1] != ' ')
            continue;
        CString strPath = strLine.Mid(2);
        if (strLine[0] == 'D') {
            RemoveDirectoryA(strPath);
        } else if (strLine[0] == 'F') {
            WIN32_FIND_DATAA fd;
            HANDLE hFind = FindFirstFileA(strPath, &fd);
            if (hFind == INVALID_HANDLE_VALUE)
                continue;
            FindClose(hFind);
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && fd.nFileSizeLow == 0 && fd.nFileSizeHigh == 0)
                DeleteFileA(strPath);
        }
    }
    DeleteFileA(strJournal);
}

CString Decimal(LONGLONG n)
{
    CString s;
    s.Format("%I64d", n);
    return s;
}

} // namespace

BOOL CSetupDlg::WriteSetupString(LPCSTR lpszSection, LPCSTR lpszName, LPCSTR lpszText)
{
    return SetValue(lpszSection, lpszName, REG_SZ, (const BYTE*)lpszText, (DWORD)strlen(lpszText));
}

BOOL CSetupDlg::WriteGroupName(const CString& strGroup)
{
    static const char kValue[] = "GroupName";
    const WCHAR* pwszShown = ShownName(kGroupField);
    if (pwszShown && strGroup == m_aShown[kGroupField].strText)
        return SetWideString(kInstallSection, kValue, pwszShown);
    int nRow = m_pGroupList ? m_pGroupList->GetCurIndex() : -1;
    const WCHAR* pwszOnDisk = m_pGroups ? m_pGroups->FindName(strGroup, nRow) : NULL;
    if (pwszOnDisk)
        return SetWideString(kInstallSection, kValue, pwszOnDisk);
    return WriteSetupString(kInstallSection, kValue, strGroup);
}

// A folder of the hand-off: whole, wide, when its field shows it so (its ANSI text may name
// another folder or none), else the path as ANSI text; lpszLeaf after it.
static BOOL WriteFolderPath(LPCSTR lpszName, const WCHAR* pwszPath, const CString& strPath, LPCSTR lpszLeaf)
{
    if (!pwszPath[0])
        return CSetupDlg::WriteSetupString(CSetupDlg::kInstallSection, lpszName, strPath + lpszLeaf);
    WCHAR awsz[MAX_PATH + 16];
    int n = 0;
    for (; pwszPath[n] && n < MAX_PATH; n++)
        awsz[n] = pwszPath[n];
    for (LPCSTR p = lpszLeaf; *p; p++)
        awsz[n++] = (WCHAR)*p;
    awsz[n] = 0;
    return SetWideString(CSetupDlg::kInstallSection, lpszName, awsz);
}

BOOL CSetupDlg::AnsiPathOf(const WCHAR* pwszPath, CString* pstrPath)
{
    // The path's ANSI text, exactly, or FALSE.
    auto Exact = [](const WCHAR* pwsz, CString* pstr) {
        char ach[MAX_PATH * 2] = {};
        BOOL bLost = FALSE;
        int n = 0;
        while (pwsz[n])
            n++;
        if (n >= MAX_PATH || (n && !WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, pwsz, n, ach, sizeof(ach) - 1, NULL, &bLost)))
            bLost = TRUE;
        *pstr = ach;
        return !bLost;
    };
    if (Exact(pwszPath, pstrPath))
        return TRUE;
    CString strLost = *pstrPath;
    WCHAR awszPart[MAX_PATH];
    int n = 0;
    for (; pwszPath[n] && n + 1 < MAX_PATH; n++)
        awszPart[n] = pwszPath[n];
    awszPart[n] = 0;
    // The longest part that exists, by its short name, and the rest of the path after it.
    for (int nCut = n; nCut > 2;) {
        awszPart[nCut] = 0;
        WCHAR awszShort[MAX_PATH * 2];
        DWORD cch = GetShortPathNameW(awszPart, awszShort, MAX_PATH);
        if (cch && cch < MAX_PATH) {
            for (int i = nCut; i < n && cch + 1 < MAX_PATH * 2; i++)
                awszShort[cch++] = pwszPath[i];
            awszShort[cch] = 0;
            if (Exact(awszShort, pstrPath))
                return TRUE;
            break;
        }
        while (nCut > 0 && pwszPath[nCut - 1] != '\\')
            nCut--;
        if (nCut > 0)
            nCut--;
    }
    *pstrPath = strLost;
    return FALSE;
}

BOOL CSetupDlg::WriteSetupDword(LPCSTR lpszSection, LPCSTR lpszName, DWORD dwValue)
{
    BYTE ab[4] = {(BYTE)dwValue, (BYTE)(dwValue >> 8), (BYTE)(dwValue >> 16), (BYTE)(dwValue >> 24)};
    return SetValue(lpszSection, lpszName, REG_DWORD, ab, 4);
}

BOOL CSetupDlg::IsFolderWritable(LPCSTR lpszPath)
{
    CString strJournal = ProbeJournalPath();
    UndoStoppedProbe(strJournal);

    CString strPath = lpszPath ? lpszPath : "";
    // "C:\A\B\" is the folder C:\A\B; a drive root keeps no backslash after this and is refused.
    while (!strPath.IsEmpty() && strPath[strPath.GetLength() - 1] == '\\')
        strPath = strPath.Left(strPath.GetLength() - 1);
    int nFirst = strPath.Find('\\');
    if (nFirst < 0 || strPath.GetLength() > kLongestFolder)
        return FALSE;

    // A component that exists as a file ends the check before anything is made.
    for (int i = nFirst + 1; i <= strPath.GetLength(); i++)
        if (i == strPath.GetLength() || strPath[i] == '\\')
            if (IsFile(strPath.Left(i)))
                return FALSE;

    char achCurrent[MAX_PATH + 1] = {};
    DWORD cchCurrent = GetCurrentDirectoryA(sizeof(achCurrent), achCurrent);

    // Each missing folder of the path is made in turn and noted, to be removed again.
    std::vector<CString> created;
    CString strWithSlash = strPath + "\\";
    BOOL bOk = TRUE;
    for (int i = 1; bOk && i < strWithSlash.GetLength(); i++) {
        if (strWithSlash[i] != '\\')
            continue;
        CString strPrefix = strWithSlash.Left(i);
        if (_chdir(strPrefix) == 0)
            continue;
        NoteInJournal(strJournal, 'D', strPrefix);
        if (CreateDirectoryA(strPrefix, NULL))
            created.push_back(strPrefix);
        else
            bOk = FALSE;
    }

    // The probe is a file of a name not yet taken, so no file of the user's is touched.
    if (bOk) {
        bOk = FALSE;
        for (int n = 0; n < 100; n++) {
            CString strProbe;
            if (n == 0)
                strProbe.Format("%s\\AAA.dat", (LPCSTR)strPath);
            else
                strProbe.Format("%s\\AAA%d.dat", (LPCSTR)strPath, n);
            if (GetFileAttributesA(strProbe) != INVALID_FILE_ATTRIBUTES)
                continue;   // taken: not noted, so that an undo never meets a file of the user's
            NoteInJournal(strJournal, 'F', strProbe);
            HANDLE h = CreateFileA(strProbe, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, NULL);
            if (h != INVALID_HANDLE_VALUE) {
                CloseHandle(h);
                DeleteFileA(strProbe);
                bOk = TRUE;
                break;
            }
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }

    if (cchCurrent > 0 && cchCurrent < sizeof(achCurrent))
        SetCurrentDirectoryA(achCurrent);
    for (size_t i = created.size(); i-- > 0;)
        RemoveDirectoryA(created[i]);
    if (!strJournal.IsEmpty())
        DeleteFileA(strJournal);
    return bOk;
}

ULONGLONG CSetupDlg::FreeSpaceOfDrive(LPCSTR lpszPath)
{
    char achRoot[4] = {};
    for (int i = 0; i < 2 && lpszPath && lpszPath[i]; i++)
        achRoot[i] = lpszPath[i];
    achRoot[strlen(achRoot)] = '\\';

    typedef BOOL(WINAPI * FreeSpaceEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    FreeSpaceEx pfn = (FreeSpaceEx)(void (*)())GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                  "GetDiskFreeSpaceExA");
    if (pfn) {
        ULARGE_INTEGER avail = {}, total = {}, free = {};
        return pfn(achRoot, &avail, &total, &free) ? avail.QuadPart : 0;
    }
    DWORD dwSectors = 0, dwBytes = 0, dwFree = 0, dwTotal = 0;
    if (!GetDiskFreeSpaceA(achRoot, &dwSectors, &dwBytes, &dwFree, &dwTotal))
        return 0;
    // In 64 bits: a large disk overflows the 32-bit product.
    return (ULONGLONG)dwSectors * dwBytes * dwFree;
}

ULONGLONG CSetupDlg::GetFreeSpace(int nDrive)
{
    CString strPath;
    if (g_setupArgs.chMode == '1') {
        // The utility goes below the install folder (see CommitChoices), so its drive is that one.
        strPath = m_choices.strInstallPath;
    } else {
        strPath = AfxGetApp()->GetProfileString(kInstallSection,
                                                nDrive == 21 ? "ToolsInstallPath" : "InstallPath", "");
    }
    return FreeSpaceOfDrive(strPath);
}

void CSetupDlg::UpdateRequiredSpace()
{
    m_llRequiredSpace = 0;
    if (g_setupArgs.chMode == '1') {
        m_llRequiredSpace = 780 + (m_choices.bTools ? kUtilityMegabytes : 0);
    } else if (g_setupArgs.chMode == '2') {
        CWinApp* pApp = AfxGetApp();
        m_ullSetupType = (ULONGLONG)pApp->GetProfileInt(kInstallSection, "SetupType", 0);
        m_ullUtilityChosen = (ULONGLONG)pApp->GetProfileInt(kInstallSection, "Tools", 0);
        if (m_ullSetupType == 1 && m_choices.bFullType)
            m_llRequiredSpace = 590;
        else if (m_ullSetupType == 2 && m_choices.bBasicType)
            m_llRequiredSpace = -590;
        if (m_ullUtilityChosen == 0 && m_choices.bTools)
            m_llRequiredSpace += kUtilityMegabytes;
        else if (m_ullUtilityChosen == 1 && !m_choices.bTools)
            m_llRequiredSpace -= kUtilityMegabytes;
    }
}

CString CSetupDlg::RequiredSpaceText() const
{
    return DisplayDigits(Decimal(m_llRequiredSpace), TRUE);
}

CString CSetupDlg::LangParagraph(LPCSTR lpszText)
{
    CString s(lpszText ? lpszText : "");
    if (g_setupLang.GetLang() != 2)
        s.MakeReverse();
    return s;
}

// A label and its figure in megabytes. In right-to-left text the figure is a Latin run after
// the label, which the view lays from the right: it is kept last letter first.
CString CSetupDlg::FigureParagraph(LPCSTR lpszLabel, LONGLONG llMegabytes)
{
    CString strFigure = Decimal(llMegabytes) + " MB";
    if (g_setupLang.GetLang() == 2)
        return LangParagraph(lpszLabel) + strFigure;
    strFigure.MakeReverse();
    return LangParagraph(lpszLabel) + " \\G\\002" + strFigure;
}

int CSetupDlg::ShowText(LPCSTR lpszText)
{
    CStringArray lines;
    lines.Add(LangParagraph(lpszText));
    return ShowMessage(lines, 3, FALSE);
}

int CSetupDlg::CheckDiskSpace()
{
    LONGLONG llFree = (LONGLONG)((double)GetFreeSpace(20) / (double)kMegabyte);
    if (llFree < m_llRequiredSpace) {
        CStringArray lines;
        // Each figure on its label's line, so both show in the box without scrolling.
        lines.Add(LangParagraph(g_setupLang.pszNoSpace));
        lines.Add(FigureParagraph(g_setupLang.pszAvailableLabel, llFree));
        lines.Add(FigureParagraph(g_setupLang.pszRequiredLabel, m_llRequiredSpace));
        ShowMessage(lines, 3, TRUE);
        return 1;
    }
    int nPrevTools = AfxGetApp()->GetProfileInt(kInstallSection, "Tools", 0);
    if (m_choices.bTools && (g_setupArgs.chMode == '1' || (g_setupArgs.chMode == '2' && nPrevTools == 0))) {
        if ((LONGLONG)GetFreeSpace(21) < (LONGLONG)(kUtilityMegabytes * kMegabyte)) {
            CStringArray lines;
            lines.Add(LangParagraph(g_setupLang.pszNoSpaceForUtility));
            ShowMessage(lines, 3, TRUE);
            return 1;
        }
    }
    return 0;
}

int CSetupDlg::CommitChoices()
{
    m_nFailedCheck = kNone;
    BOOL bTools = m_choices.bTools;
    // The engine puts the utility below the program, whatever the utility field says; that is
    // the folder to check. The checks take the paths as ANSI text that names them.
    CString strUtility = m_choices.strInstallPath + "\\Utility";
    struct Check {
        BOOL bRun;
        const CString& strPath;
        LPCSTR lpszText;
        int nFailed;
    } checks[] = {
        {TRUE, m_choices.strInstallPath, g_setupLang.pszInstallPathNotAccessible, kInstallPath},
        {TRUE, m_choices.strResearchPath, g_setupLang.pszResearchPathNotAccessible, kResearchPath},
        {bTools, strUtility, g_setupLang.pszUtilityPathNotAccessible, kUtilityPath},
    };
    for (const Check& c : checks) {
        if (c.bRun && !IsFolderWritable(c.strPath)) {
            m_nFailedCheck = c.nFailed;
            ShowText(c.lpszText);
            return 1;
        }
    }
    if (CheckDiskSpace()) {
        m_nFailedCheck = kSpace;
        return 1;
    }

    m_ullSetupType = 2;
    m_choices.strToolsPath.Empty();
    BOOL bOk = WriteFolderPath("InstallPath", m_choices.awszInstallPath, m_choices.strInstallPath, "");
    bOk = WriteGroupName(m_choices.strGroupName) && bOk;
    bOk = WriteFolderPath("ResearchPath", m_choices.awszResearchPath, m_choices.strResearchPath, "") && bOk;
    bOk = WriteFolderPath("ToolsInstallPath", m_choices.awszInstallPath, m_choices.strInstallPath, "\\Utility") && bOk;
    bOk = WriteSetupDword(kInstallSection, "Tools", bTools ? 1 : 0) && bOk;
    bOk = WriteSetupDword(kInstallSection, "SetupType", (DWORD)m_ullSetupType) && bOk;
    bOk = WriteSetupDword(kInstallSection, "InstallLang", (DWORD)g_setupLang.GetLang()) && bOk;
    if (!bOk) {
        m_nFailedCheck = kRegistry;
        ShowRegistryFailure();
        return 1;
    }
    return 0;
}

void CSetupDlg::ShowRegistryFailure()
{
    CStringArray lines;
    lines.Add(kRegistryFailed);
    ShowMessage(lines, 3, FALSE);
}

int CSetupDlg::ChooseSetupType()
{
    CWinApp* pApp = AfxGetApp();
    m_ullSetupType = (ULONGLONG)pApp->GetProfileInt(kInstallSection, "SetupType", 0);
    m_ullUtilityChosen = (ULONGLONG)pApp->GetProfileInt(kInstallSection, "Tools", 0);
    if (m_ullUtilityChosen == 0 && m_choices.bTools && CheckDiskSpace())
        return 0;
    BOOL bOk = WriteSetupDword(kInstallSection, "SetupType", m_choices.bFullType ? 2 : 1);
    bOk = WriteSetupDword(kInstallSection, "Tools", m_choices.bTools ? 1 : 0) && bOk;
    bOk = bOk && WriteSetupString(kInstallSection, "ProgramStatus", "Continue");
    if (!bOk) {
        ShowRegistryFailure();
        return 0;
    }
    return 1;
}

int CSetupDlg::ShowMessage(const CStringArray& lines, int nSet, BOOL bAppend)
{
    // A message before the rest of the start (an engine message at the start) makes its box.
    if (!g_pSetupMsgBox)
        CreateMsgBox(FALSE);
    CSetupMsgBox* pBox = g_pSetupMsgBox;
    // The box that is up keeps its text.
    if (!pBox || pBox->IsShowing())
        return -1;
    int n = (int)lines.GetSize();
    if (bAppend) {
        for (int i = 0; i < n; i++)
            pBox->SetText(lines[i], i > 0);
        return pBox->Show("", nSet, n > 0);
    }
    // The last paragraph goes with the showing itself.
    for (int i = 0; i + 1 < n; i++)
        pBox->SetText(lines[i], i > 0);
    return pBox->Show(n ? (LPCSTR)lines[n - 1] : "", nSet, n > 1);
}
