// The file dialog's name handling (`file_names`): a folder whose names come from the input (any
// bytes a name can hold on this disk, '?' and '*' too, read at code page 1252 or 1256) shown in
// the folder list with the input's patterns, then driven by the input: rows deleted, renamed by
// their label to the input's text, opened, the list sent back. After every step the disk
// must have lost at most the chosen row's item, and a rename must have changed that item alone;
// anything else aborts, so a neighbour touched is a finding like a crash.
#include "fuzz_targets.h"

#include <afxwin.h>
#include <afxcmn.h>
#include <host.h>

#include "ccfdlist.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

namespace fuzz {

namespace {

// A name a Windows disk can hold, or one with '?' or '*', which an ANSI program reads where a
// name has letters the code page lacks; any bytes, UTF-8 or not.
bool IsName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return false;
    for (unsigned char ch : name)
        if (ch < 0x20 || strchr("/\\<>:\"|", ch))
            return false;
    return true;
}

// The names the folder holds on the disk, as Windows names them (UTF-8).
std::set<std::string> Listing(const std::string& hostFolder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(hostFolder.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))
                names.insert(host::Utf8OfWide(host::NameOfHostEntry(e->d_name)));
        closedir(d);
    }
    return names;
}

// A row's item as the shell names it in its folder (UTF-8): its ANSI text may have lost letters.
std::string RowName(CListCtrl* pCtrl, int nRow, IShellFolder* pFolder)
{
    const CCFDItemData* pData = (const CCFDItemData*)pCtrl->GetItemData(nRow);
    STRRET sr;
    WCHAR awsz[MAX_PATH];
    if (!pData || !pFolder || FAILED(pFolder->GetDisplayNameOf(pData->pidl, SHGDN_INFOLDER | SHGDN_FORPARSING, &sr)) ||
        FAILED(StrRetToBufW(&sr, pData->pidl, awsz, MAX_PATH)))
        return std::string();
    return host::Utf8OfWide(awsz);
}

// The folder "C:\names" of the shell, or null.
IShellFolder* NamesFolder()
{
    IShellFolder* pDesktop = NULL;
    IShellFolder* pFolder = NULL;
    ITEMIDLIST* pidl = NULL;
    WCHAR awszPath[] = u"C:\\names";
    if (SUCCEEDED(SHGetDesktopFolder(&pDesktop)) &&
        SUCCEEDED(pDesktop->ParseDisplayName(NULL, NULL, awszPath, NULL, &pidl, NULL)))
        pDesktop->BindToObject(pidl, NULL, IID_IShellFolder, (void**)&pFolder);
    if (pidl)
        CoTaskMemFree(pidl);
    if (pDesktop)
        pDesktop->Release();
    return pFolder;
}

void Require(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        fprintf(stderr, "file_names: %s\n", pszWhat);
        abort();
    }
}

// What a step may have changed: nothing but the name it chose.
void CheckOnly(const std::set<std::string>& before, const std::set<std::string>& after, const std::string& chosen,
               bool bMayAdd)
{
    for (const std::string& name : before)
        Require(after.count(name) || name == chosen, "an item beside the chosen one is gone");
    size_t nAdded = 0;
    for (const std::string& name : after)
        nAdded += !before.count(name);
    Require(nAdded <= (bMayAdd ? 1u : 0u), "an item came that no step made");
}

CWnd& Host()
{
    static CWnd* s_pHost = [] {
        CWnd* p = new CWnd;
        p->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, NULL, NULL);
        return p;
    }();
    return *s_pHost;
}

} // namespace

void FileNames(const uint8_t* pData, size_t nSize)
{
    Reader in{pData, nSize};
    host::SetAnsiCodePage(in.Next() & 1 ? 1256 : 1252);
    const std::string hostFolder = Root().Path() + "/c/names";
    std::filesystem::remove_all(hostFolder);
    std::filesystem::remove_all(Root().Path() + "/trash");
    mkdir(hostFolder.c_str(), 0755);
    int nNames = 1 + in.Next() % 8;
    for (int i = 0; i < nNames; i++) {
        int nKind = in.Next();
        std::string name = in.Text(12);
        if (!IsName(name))
            continue;
        std::string path = hostFolder + "/" + name;
        if (nKind & 1)
            mkdir(path.c_str(), 0755);
        else if (FILE* f = fopen(path.c_str(), "w"))
            fclose(f);
    }

    CCFDList* pList = new CCFDList(TRUE, 0, NULL, NULL, RGB(255, 255, 255), RGB(0, 0, 0));
    pList->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &Host(), 113);
    std::string filter = in.Text(24);
    int nParse = in.Next() & 1;
    pList->SetFolderPath("C:\\names", TRUE);
    pList->SetFilter(filter.c_str(), nParse);
    CListCtrl* pCtrl = pList->GetListCtrl();
    IShellFolder* pNames = NamesFolder();
    for (int nStep = 0; nStep < 8 && in.n; nStep++) {
        int nOp = in.Next() % 4;
        int nCount = pCtrl->GetItemCount();
        int nRow = nCount ? in.Next() % nCount : -1;
        if (nRow >= 0)
            pCtrl->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        std::string chosen = nRow >= 0 ? RowName(pCtrl, nRow, pNames) : std::string();
        char achFolder[MAX_PATH];
        pList->GetFolder(achFolder);
        bool bInNames = !_stricmp(achFolder, "C:\\names\\");
        std::set<std::string> before = Listing(hostFolder);
        MSG msg = {pCtrl->m_hWnd, WM_KEYDOWN, 0, 0, 0, {0, 0}};
        switch (nOp) {
        case 0:
            msg.wParam = VK_DELETE;
            pList->PreTranslateMessage(&msg);
            break;
        case 1: {
            std::string text = in.Text(12);
            msg.wParam = VK_F2;
            pList->PreTranslateMessage(&msg);
            if (CEdit* pEdit = pCtrl->GetEditControl()) {
                pEdit->SetWindowText(text.c_str());
                pEdit->SendMessage(WM_KEYDOWN, in.Next() & 1 ? VK_RETURN : VK_ESCAPE, 0);
            }
            break;
        }
        case 2:
            pList->OpenSelected();
            break;
        default:
            pList->GoBack();   // never above the folder: the list began there without a history
            break;
        }
        MSG pending;
        while (PeekMessageA(&pending, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&pending);
        CheckOnly(before, Listing(hostFolder), bInNames ? chosen : std::string(), nOp == 1 && bInNames);
    }
    if (pNames)
        pNames->Release();
    delete pList;
    ForgetReports();
}

} // namespace fuzz
