// The shell folder list: what a fill shows, the patterns, navigation with its events, and the
// changes it makes through the shell (new folder, rename, delete, context menu).
#include "shelltest.h"
#include "ccfdlist.h"
#include "ccedit.h"
#include "ccscrbar.h"

#include <shlwapi.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

class FDListTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeDirs({"C:\\tree", "C:\\tree\\Zeta", "C:\\tree\\Beta", "C:\\tree\\Zeta\\Inner"});
        MakeFiles({"C:\\tree\\alpha.txt", "C:\\tree\\Gamma.DOC", "C:\\tree\\readme.md", "C:\\tree\\old.txt.bak"});
        char achDesktop[MAX_PATH];
        SHGetSpecialFolderPathA(nullptr, achDesktop, CSIDL_DESKTOPDIRECTORY, TRUE);
        strDesktop = achDesktop;
        MakeDirs({(strDesktop + "\\Projects").c_str()});
        MakeFiles({(strDesktop + "\\note.txt").c_str()});
    }
    void TearDown() override
    {
        delete pList;
        ShellFixture::TearDown();
    }

    CCFDList& Make(BOOL bShowFiles = TRUE)
    {
        pList = new CCFDList(bShowFiles, 0, nullptr, nullptr, RGB(255, 255, 255), RGB(0, 0, 0));
        EXPECT_TRUE(pList->Create(WS_CHILD | WS_VISIBLE, CRect(10, 33, 417, 170), &host, 113));
        pList->AddInformWnd(&host);
        return *pList;
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl* pCtrl = pList->GetListCtrl();
        for (int i = 0; i < pCtrl->GetItemCount(); i++)
            rows.push_back((const char*)pCtrl->GetItemText(i, 0));
        return rows;
    }
    int Select(const char* pszRow)
    {
        CListCtrl* pCtrl = pList->GetListCtrl();
        std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); i++)
            if (rows[i] == pszRow) {
                pCtrl->SetItemState((int)i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                return (int)i;
            }
        ADD_FAILURE() << "no row " << pszRow;
        return -1;
    }
    // The row of an item named so (wide, as the shell names it in the list's folder), selected.
    int SelectWide(const std::u16string& strName)
    {
        CListCtrl* pCtrl = pList->GetListCtrl();
        WCHAR awszFolder[MAX_PATH];
        pList->GetWideFolder(awszFolder);
        IShellFolder* pDesktop = nullptr;
        IShellFolder* pFolder = nullptr;
        LPITEMIDLIST pidlFolder = nullptr;
        SHGetDesktopFolder(&pDesktop);
        if (pDesktop && SUCCEEDED(pDesktop->ParseDisplayName(nullptr, nullptr, awszFolder, nullptr, &pidlFolder, nullptr)))
            pDesktop->BindToObject(pidlFolder, nullptr, IID_IShellFolder, (void**)&pFolder);
        int nFound = -1;
        for (int i = 0; pFolder && nFound < 0 && i < pCtrl->GetItemCount(); i++) {
            const CCFDItemData* pData = (const CCFDItemData*)pCtrl->GetItemData(i);
            STRRET sr;
            WCHAR awsz[MAX_PATH];
            if (SUCCEEDED(pFolder->GetDisplayNameOf(pData->pidl, SHGDN_INFOLDER, &sr)) &&
                SUCCEEDED(StrRetToBufW(&sr, pData->pidl, awsz, MAX_PATH)) && strName == awsz)
                nFound = i;
        }
        if (pFolder)
            pFolder->Release();
        if (pidlFolder)
            CoTaskMemFree(pidlFolder);
        if (pDesktop)
            pDesktop->Release();
        if (nFound < 0)
            ADD_FAILURE() << "no row " << host::Utf8OfWide(strName);
        else
            pCtrl->SetItemState(nFound, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return nFound;
    }
    // A key as the message loop hands it to the list before dispatching it.
    BOOL Key(UINT vk)
    {
        MSG msg = {pList->GetListCtrl()->m_hWnd, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        return pList->PreTranslateMessage(&msg);
    }
    std::string Folder()
    {
        char ach[MAX_PATH];
        pList->GetFolder(ach);
        return ach;
    }
    void EndEdit(const char* pszText)
    {
        CEdit* pEdit = pList->GetListCtrl()->GetEditControl();
        ASSERT_TRUE(pEdit);
        if (pszText) {
            pEdit->SetWindowText(pszText);
            pEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        } else {
            pEdit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        }
        PumpMessages();
    }

    using Rows_t = std::vector<std::string>;
    ShellHostWindow host;
    CCFDList* pList = nullptr;
    std::string strDesktop;
};

} // namespace

TEST_F(FDListTest, DesktopShowsOnlyFileSystemAncestors)
{
    CCFDList& list = Make();
    ASSERT_TRUE(list.Fill(TRUE));
    EXPECT_EQ((Rows_t{"My Computer", "Projects"}), Rows()) << "no files at the desktop";
    EXPECT_TRUE(list.IsAtDesktop());
    EXPECT_EQ(strDesktop + "\\", Folder());
    EXPECT_EQ((std::vector<int>{5}), host.anEvents);
    list.GoUp();
    EXPECT_EQ((std::vector<int>{5}), host.anEvents) << "going up at the desktop does nothing";
}

TEST_F(FDListTest, FolderShowsSubFoldersThenMatchingFiles)
{
    CCFDList& list = Make();
    struct Case { const char* pszFilter; BOOL bParse; Rows_t rows; };
    const Case cases[] = {
        {"Text (*.txt) Word (*.doc)", TRUE, {"Beta", "Zeta", "alpha.txt", "Gamma.DOC"}},
        {"All Files( *.* )", TRUE, {"Beta", "Zeta", "alpha.txt", "Gamma.DOC", "old.txt.bak", "readme.md"}},
        {"  Text  (  *.TXT  )  ", TRUE, {"Beta", "Zeta", "alpha.txt"}},
        {"*.MD", FALSE, {"Beta", "Zeta", "readme.md"}},
        {"*.txt;*.doc", FALSE, {"Beta", "Zeta"}},   // unparsed, the whole text is one pattern
        {"*", FALSE, {"Beta", "Zeta", "alpha.txt", "Gamma.DOC", "old.txt.bak", "readme.md"}},
        {"Text (*.txt", TRUE, {"Beta", "Zeta", "alpha.txt", "Gamma.DOC", "old.txt.bak", "readme.md"}},
    };
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    EXPECT_EQ("C:\\tree\\", Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFilter);
        ASSERT_TRUE(list.SetFilter(c.pszFilter, c.bParse));
        EXPECT_EQ(c.rows, Rows());
    }
    EXPECT_EQ(4, host.anEvents.back());
}

// Each row shows the name and the small icon the shell gives its item (a program reading a row
// gets them too), at the desktop, in the computer and in a folder of several kinds of file.
TEST_F(FDListTest, RowsShowTheShellsNamesAndIcons)
{
    MakeFiles({"C:\\tree\\tool.exe", "C:\\tree\\go.lnk", "C:\\tree\\notes.log"});
    CCFDList& list = Make();
    LPITEMIDLIST pidlDesktop = nullptr, pidlComputer = nullptr, pidlTree = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidlDesktop));
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidlComputer));
    IShellFolder* pDesktop = nullptr;
    ASSERT_EQ(S_OK, SHGetDesktopFolder(&pDesktop));
    WCHAR awszTree[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, "C:\\tree", -1, awszTree, MAX_PATH);
    ASSERT_EQ(S_OK, pDesktop->ParseDisplayName(nullptr, nullptr, awszTree, nullptr, &pidlTree, nullptr));
    pDesktop->Release();

    const struct {
        const char* pszName;
        LPITEMIDLIST pidl;
    } kFolders[] = {{"desktop", pidlDesktop}, {"computer", pidlComputer}, {"folder", pidlTree}};
    std::set<int> icons;
    for (const auto& f : kFolders) {
        SCOPED_TRACE(f.pszName);
        ASSERT_TRUE(list.SetFolderByID(f.pidl));
        CListCtrl* pCtrl = list.GetListCtrl();
        ASSERT_GE(pCtrl->GetItemCount(), 1);
        for (int i = 0; i < pCtrl->GetItemCount(); i++) {
            char achText[MAX_PATH] = "";
            LVITEM lvi = {};
            lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            lvi.iItem = i;
            lvi.pszText = achText;
            lvi.cchTextMax = MAX_PATH;
            ASSERT_TRUE(pCtrl->GetItem(&lvi));
            LPITEMIDLIST pidlAbs = ILCombine(f.pidl, ((CCFDItemData*)lvi.lParam)->pidl);
            SHFILEINFOA sfi = {};
            SHGetFileInfoA((LPCSTR)pidlAbs, 0, &sfi, sizeof sfi,
                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_DISPLAYNAME);
            ILFree(pidlAbs);
            EXPECT_STREQ(sfi.szDisplayName, achText);
            EXPECT_EQ(sfi.iIcon, lvi.iImage) << achText;
            icons.insert(lvi.iImage);
        }
    }
    EXPECT_GE(icons.size(), 6u) << "computer, drive, folder, text, program, shortcut";
    ILFree(pidlDesktop);
    ILFree(pidlComputer);
    ILFree(pidlTree);
}

TEST_F(FDListTest, WildcardsFollowWindowsRules)
{
    struct Case { const char* pszPattern; const char* pszName; BOOL bMatch; };
    const Case cases[] = {
        {"*.TXT", "A.TXT", TRUE},      {"*.TXT", "A.B.TXT", FALSE},  // a star stops at the first dot
        {"*.TXT", ".TXT", TRUE},       {"*.TXT", "ATXT", FALSE},
        {"*.TX?", "A.TXT", TRUE},      {"*.T?T", "A.TT", FALSE},
        {"AB*", "AB", TRUE},           {"AB*", "ABCDE", TRUE},
        {"AB*", "ABC.TXT", FALSE},     {"A*", "A.TXT", FALSE},        // no name with an extension
        {"*.", "README", TRUE},        {"*.", "README.TXT", FALSE},   // a trailing dot: no extension
        {"READ.", "READ", TRUE},       {"AB*.", "AB", TRUE},
        {"A?C", "ABC", TRUE},          {"A?C", "AC", FALSE},
        {"*A", "BA", TRUE},            {"*A", "B.A", FALSE},
        {"*B.TXT", "AB.TXT", TRUE},    {"*?.TXT", "A.TXT", TRUE},
        {"*.*", "A.B", TRUE},          {"*.*", "AB", FALSE},
        {"A.TXT", "A.TXT", TRUE},      {"A.TXT", "A.TX", FALSE},      {"A.TX", "A.TXT", FALSE},
        {"", "", TRUE},                {"A", "", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bMatch, CCFDList::MatchFileWildcard(c.pszPattern, c.pszName)) << c.pszPattern << " / " << c.pszName;

    // The list itself compares without case.
    CCFDList& list = Make();
    list.SetFilter("Text (*.Txt)", TRUE);
    EXPECT_TRUE(list.MatchFilter("notes.TXT"));
    EXPECT_FALSE(list.MatchFilter("notes.txt.bak"));
}

TEST_F(FDListTest, BackUpAndHistoryEvents)
{
    CCFDList& list = Make();
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    Select("Zeta");
    ASSERT_TRUE(list.OpenSelected());
    EXPECT_EQ("C:\\tree\\Zeta\\", Folder());
    Select("Inner");
    EXPECT_TRUE(Key(VK_RETURN)) << "Enter opens the folder row";
    EXPECT_EQ("C:\\tree\\Zeta\\Inner\\", Folder());
    EXPECT_EQ((std::vector<int>{4, 2, 4, 2, 4}), host.anEvents);

    host.anEvents.clear();
    EXPECT_TRUE(list.GoBack());
    EXPECT_EQ("C:\\tree\\Zeta\\", Folder());
    EXPECT_TRUE(list.GoBack());
    EXPECT_EQ("C:\\tree\\", Folder());
    EXPECT_FALSE(list.GoBack()) << "the history is empty";
    EXPECT_EQ((std::vector<int>{4, 4, 3}), host.anEvents) << "3 only once the history is empty";

    // Up does not push the history: from a drive's root to the computer, then the desktop.
    host.anEvents.clear();
    EXPECT_TRUE(Key(VK_BACK));
    EXPECT_EQ("C:\\", Folder());
    list.GoUp();
    EXPECT_EQ("", Folder()) << "the computer folder has no path";
    EXPECT_EQ("SYSTEM (C:)", Rows()[0]);
    list.GoUp();
    EXPECT_TRUE(list.IsAtDesktop());
    EXPECT_EQ((std::vector<int>{4, 4, 5}), host.anEvents);
    EXPECT_FALSE(list.GoBack());
}

TEST_F(FDListTest, PathsThatOpenPartlyOrNotAtAll)
{
    CCFDList& list = Make();
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    host.anEvents.clear();

    // A path of 300 characters is refused whole, and nothing changes.
    std::string strLong = "C:\\tree\\" + std::string(292, 'x');
    EXPECT_FALSE(list.SetFolderPath(strLong.c_str(), TRUE));
    EXPECT_FALSE(list.SetFolderPath("Q:\\nothing", TRUE)) << "an unmapped drive";
    EXPECT_FALSE(list.SetFolderPath("C:\\tree\\alpha.txt", TRUE)) << "a file is no folder";
    EXPECT_EQ("C:\\tree\\", Folder());
    EXPECT_EQ(6u, Rows().size());
    EXPECT_TRUE(host.anEvents.empty());

    // A path that parses only partly opens its deepest folder.
    ASSERT_TRUE(list.SetFolderPath("c:\\TREE\\zeta\\missing\\deeper", TRUE));
    EXPECT_EQ("C:\\tree\\Zeta\\", Folder());
    EXPECT_EQ((Rows_t{"Inner"}), Rows());
}

TEST_F(FDListTest, ChosenFileAndNameField)
{
    CCFDList& list = Make();
    CCEdit name(0, 260, 0, 0, 2, 0, 2);
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE, CRect(85, 180, 322, 199), &host, 117));
    list.SetNameEdit(&name);
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    host.anEvents.clear();

    Select("Gamma.DOC");
    EXPECT_STREQ("Gamma.DOC", name.GetText(0)) << "selecting a file names it in the field";
    Select("Beta");
    EXPECT_STREQ("Gamma.DOC", name.GetText(0)) << "a folder row leaves the field alone";
    Select("alpha.txt");
    list.GetListCtrl()->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    NMITEMACTIVATE nm = {};
    nm.hdr.hwndFrom = list.GetListCtrl()->m_hWnd;
    nm.hdr.idFrom = 100;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 2;
    list.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
    EXPECT_EQ(1, host.anEvents.back()) << "a double-clicked file is chosen";
    char ach[MAX_PATH];
    list.GetSelectedPath(ach);
    EXPECT_STREQ("C:\\tree\\alpha.txt", ach);
    list.GetSelectedName(ach);
    EXPECT_STREQ("alpha.txt", ach);
    EXPECT_EQ("C:\\tree\\", Folder()) << "choosing a file does not navigate";
}

TEST_F(FDListTest, NewFoldersAreNumberedPastExistingNames)
{
    CCFDList& list = Make();
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    const char* const apszNames[] = {"New Folder", "New Folder (1)", "New Folder (2)"};
    for (const char* pszName : apszNames) {
        ASSERT_TRUE(list.NewFolder());
        std::string strPath = std::string("C:\\tree\\") + pszName;
        EXPECT_TRUE(Exists(strPath.c_str())) << pszName;
        EXPECT_EQ(pszName, Rows().back()) << "added at the end, not sorted in";
        EXPECT_TRUE(list.GetListCtrl()->GetEditControl()) << "the new row is being named";
        EndEdit(nullptr);
    }
    std::vector<host::ShellChange> changes = host::ShellChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(SHCNE_MKDIR, changes.back().lEvent);
    EXPECT_EQ("C:\\tree\\New Folder (2)", changes.back().item1);

    // Naming it goes through the shell to the disk.
    ASSERT_TRUE(list.NewFolder());
    EndEdit("Gamma");
    EXPECT_TRUE(Exists("C:\\tree\\Gamma"));
    EXPECT_FALSE(Exists("C:\\tree\\New Folder (3)"));

    // A read-only folder takes no new folder.
    host::SetReadOnlyFolder("C:\\tree");
    EXPECT_FALSE(list.NewFolder());
}

TEST_F(FDListTest, RenameChangesTheNameOnDisk)
{
    CCFDList& list = Make();
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    int nRow = Select("alpha.txt");
    EXPECT_TRUE(Key(VK_F2));
    EndEdit("omega.txt");
    EXPECT_TRUE(Exists("C:\\tree\\omega.txt"));
    EXPECT_FALSE(Exists("C:\\tree\\alpha.txt"));
    EXPECT_EQ("omega.txt", Rows()[nRow]);
    std::vector<host::ShellChange> changes = host::ShellChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(SHCNE_RENAMEITEM, changes.back().lEvent);
    EXPECT_EQ("C:\\tree\\alpha.txt", changes.back().item1);
    EXPECT_EQ("C:\\tree\\omega.txt", changes.back().item2);

    // The renamed row still names the file: choosing it gives the new path.
    Key(VK_RETURN);
    char ach[MAX_PATH];
    list.GetSelectedPath(ach);
    EXPECT_STREQ("C:\\tree\\omega.txt", ach);

    // The row shows the name the shell gave, without the trailing dots and blanks it drops.
    nRow = Select("readme.md");
    list.GetListCtrl()->EditLabel(nRow);
    EndEdit("notes.md. .");
    EXPECT_TRUE(Exists("C:\\tree\\notes.md"));
    EXPECT_EQ("notes.md", Rows()[nRow]);

    // A name that is taken leaves the row and the disk as they were.
    nRow = Select("Beta");
    list.GetListCtrl()->EditLabel(nRow);
    EndEdit("Zeta");
    EXPECT_EQ("Beta", Rows()[nRow]);
    EXPECT_TRUE(Exists("C:\\tree\\Beta"));
}

TEST_F(FDListTest, DeleteMovesToTheTrash)
{
    MakeFile("C:\\tree\\Gamma.DOC", "keep me");
    CCFDList& list = Make();
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    list.GetListCtrl()->SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_TRUE(Key(VK_DELETE));
    EXPECT_EQ(6u, Rows().size()) << "nothing selected, nothing deleted";

    Select("Gamma.DOC");
    EXPECT_TRUE(Key(VK_DELETE));
    EXPECT_FALSE(Exists("C:\\tree\\Gamma.DOC"));
    EXPECT_EQ((Rows_t{"Beta", "Zeta", "alpha.txt", "old.txt.bak", "readme.md"}), Rows());
    std::vector<host::TrashItem> trash = host::TrashItems();
    ASSERT_EQ(1u, trash.size());
    EXPECT_EQ("C:\\tree\\Gamma.DOC", trash[0].originalPath);
    EXPECT_TRUE(trash[0].bAllowUndo);
    ASSERT_TRUE(host::RestoreFromTrash(0));
    HANDLE h = CreateFileA("C:\\tree\\Gamma.DOC", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    char ach[16] = {};
    DWORD dw = 0;
    ReadFile(h, ach, sizeof(ach) - 1, &dw, nullptr);
    CloseHandle(h);
    EXPECT_STREQ("keep me", ach) << "nothing lost";

    // A folder goes the same way.
    Select("Beta");
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_FALSE(Exists("C:\\tree\\Beta"));
    EXPECT_EQ(SHCNE_RMDIR, host::ShellChanges().back().lEvent);
}

// A folder holding Data, Temp, Logs, Work, "کتاب" (book), which code page 1256 holds and 1252
// reads as "????", "پیام" (message), whose Persian yeh neither holds (at 1256 its ANSI text
// names another folder, with the Arabic yeh), and a host folder named "????" itself, a name
// Windows cannot make. On Windows the shell took a "????" as a wildcard: deleting the one folder
// deleted every four-letter neighbour. A label edit starts only over a name its ANSI text holds
// whole, Delete and Open reach the item chosen by its own name, and only the chosen item is
// touched, at either code page. The Windows side is tests/wine/names_probe.cc.
TEST_F(FDListTest, ForeignNamesTouchOnlyTheChosenItem)
{
    const std::u16string strBook = u"\u06A9\u062A\u0627\u0628", strMessage = u"\u067E\u06CC\u0627\u0645";
    const char* const kLatin[] = {"Data", "Temp", "Logs", "Work"};
    for (UINT nCodePage : {1252u, 1256u}) {
        SCOPED_TRACE(nCodePage);
        host::SetAnsiCodePage(nCodePage);
        std::string strBase = "C:\\cp" + std::to_string(nCodePage);
        std::string strHostBase = m_root.Path() + "/c/cp" + std::to_string(nCodePage);
        ASSERT_TRUE(CreateDirectoryA(strBase.c_str(), nullptr));
        for (const char* psz : kLatin)
            ASSERT_TRUE(CreateDirectoryA((strBase + "\\" + psz).c_str(), nullptr));
        for (const std::string& strName : {host::Utf8OfWide(strBook), host::Utf8OfWide(strMessage), std::string("????")})
            ASSERT_EQ(0, mkdir((strHostBase + "/" + strName).c_str(), 0755));
        auto Left = [&] {
            std::vector<std::string> left;
            for (const auto& e : std::filesystem::directory_iterator(strHostBase))
                left.push_back(e.path().filename().string());
            std::sort(left.begin(), left.end());
            return left;
        };
        std::vector<std::string> all = Left();
        ASSERT_EQ(7u, all.size());
        size_t nTrash = host::TrashItems().size();

        CCFDList& list = Make();
        ASSERT_TRUE(list.SetFolderPath(strBase.c_str(), TRUE));
        ASSERT_EQ(7u, Rows().size());

        // The name that holds '?' itself is neither deleted nor renamed to what it shows, and
        // takes no neighbour with it.
        SelectWide(u"????");
        EXPECT_TRUE(Key(VK_DELETE));
        EXPECT_EQ(all, Left());
        EXPECT_EQ(nTrash, host::TrashItems().size());
        EXPECT_TRUE(Key(VK_F2));
        EXPECT_EQ(nullptr, list.GetListCtrl()->GetEditControl()) << "no label edit over a name it cannot hold";

        // A label edit over the book only where the code page holds it, over the message never.
        for (const std::u16string& strName : {strBook, strMessage}) {
            SelectWide(strName);
            EXPECT_TRUE(Key(VK_F2));
            bool bEdits = strName == strBook && nCodePage == 1256;
            EXPECT_EQ(bEdits, list.GetListCtrl()->GetEditControl() != nullptr);
            if (list.GetListCtrl()->GetEditControl())
                EndEdit(nullptr);
        }
        EXPECT_EQ(all, Left());

        // The book goes alone, to the trash.
        SelectWide(strBook);
        EXPECT_TRUE(Key(VK_DELETE));
        std::vector<std::string> left = all;
        left.erase(std::find(left.begin(), left.end(), host::Utf8OfWide(strBook)));
        EXPECT_EQ(left, Left());
        ASSERT_EQ(nTrash + 1, host::TrashItems().size());
        EXPECT_EQ(6u, Rows().size());

        // Open on the message opens that folder, empty, by its item.
        SelectWide(strMessage);
        EXPECT_TRUE(list.OpenSelected());
        EXPECT_EQ(0u, Rows().size());
        WCHAR awszFolder[MAX_PATH];
        list.GetWideFolder(awszFolder);
        EXPECT_EQ(host::WideOfAnsi(strBase) + u"\\" + strMessage + u"\\", std::u16string(awszFolder));
        delete pList;
        pList = nullptr;
    }
    host::SetAnsiCodePage(1256);
}

TEST_F(FDListTest, FoldersOnlyStayFoldersOnlyAfterAShellCommand)
{
    CCFDList& list = Make(FALSE);
    ASSERT_TRUE(list.SetFolderPath("C:\\tree", TRUE));
    EXPECT_EQ((Rows_t{"Beta", "Zeta"}), Rows());
    EXPECT_FALSE(list.IsShowingFiles());

    // The shell's Create Shortcut puts a file in the folder; the refill still shows none.
    int nRow = Select("Beta");
    host::QueueMenuAnswer(18);
    NMITEMACTIVATE nm = {};
    nm.hdr.hwndFrom = list.GetListCtrl()->m_hWnd;
    nm.hdr.idFrom = 100;
    nm.hdr.code = NM_RCLICK;
    nm.iItem = nRow;
    list.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
    ASSERT_EQ(1u, host::MenuRecords().size());
    EXPECT_EQ(18u, host::MenuRecords()[0].nAnswer);
    EXPECT_TRUE(Exists("C:\\tree\\Shortcut to Beta.lnk") || Exists("C:\\tree\\Beta.lnk"));
    EXPECT_EQ((Rows_t{"Beta", "Zeta"}), Rows());

    // Off the rows the context menu does not open.
    nm.iItem = -1;
    list.SendMessage(WM_NOTIFY, 100, (LPARAM)&nm);
    EXPECT_EQ(1u, host::MenuRecords().size());
}

TEST_F(FDListTest, ExternalBarsScrollTheColumns)
{
    MakeDirs({"C:\\many"});
    for (int i = 0; i < 60; i++) {
        char sz[32];
        sprintf(sz, "C:\\many\\Folder %02d", i);
        MakeDirs({sz});
    }
    CCScrollBar horz(0, 0, 1), vert(0, 0, 1);
    ASSERT_TRUE(horz.Create(0, CRect(10, 140, 210, 156), &host, 301));
    ASSERT_TRUE(vert.Create(SBS_VERT, CRect(210, 33, 226, 140), &host, 302));
    pList = new CCFDList(FALSE, 0, &horz, &vert, RGB(255, 255, 255), RGB(0, 0, 0));
    ASSERT_TRUE(pList->Create(WS_CHILD | WS_VISIBLE, CRect(10, 33, 210, 140), &host, 113));
    ASSERT_TRUE(pList->SetFolderPath("C:\\many", TRUE));
    ASSERT_EQ(60u, Rows().size());
    EXPECT_TRUE(horz.IsWindowVisible()) << "the columns do not fit";
    EXPECT_FALSE(vert.IsWindowVisible()) << "the list view scrolls across only";
    int nMin = -1, nMax = -1;
    horz.GetRange(&nMin, &nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_GT(nMax, 0);

    // A step of the bar moves the list by a column and the bar follows.
    CListCtrl* pCtrl = pList->GetListCtrl();
    int nTop = pCtrl->GetTopIndex();
    horz.OnScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(1, horz.GetPos());
    EXPECT_GT(pCtrl->GetTopIndex(), nTop);
    horz.OnScroll(SB_LINEUP, 0);
    EXPECT_EQ(0, horz.GetPos());
    EXPECT_EQ(nTop, pCtrl->GetTopIndex());

    // End on a selected row brings the last column to the bar.
    Select("Folder 00");
    pCtrl->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(nMax, horz.GetPos());

    // A folder with no rows takes the bar away (it stayed, with the last folder's range).
    ASSERT_TRUE(pList->SetFolderPath("C:\\many\\Folder 00", TRUE));
    ASSERT_EQ(0u, Rows().size());
    EXPECT_FALSE(horz.IsWindowVisible());
}
