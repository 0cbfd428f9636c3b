// File information and the system image lists, deleting to the trash, change records, links.
#include "shell_fixture.h"

#include "../../support/faults.h"
#include "../../support/killpoints.h"

#include <commctrl.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST_F(ShellTest, FileInfoGivesNamesTypesAndIcons)
{
    MakeTree();
    MakeFile("C:\\tree\\setup.EXE");
    SHFILEINFOA sfi;
    // The system lists: the same handle every time, per size, with 16- and 32-pixel icons.
    HIMAGELIST hSmall = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    HIMAGELIST hLarge = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX);
    ASSERT_TRUE(hSmall && hLarge);
    EXPECT_NE(hSmall, hLarge);
    EXPECT_EQ(hSmall, (HIMAGELIST)SHGetFileInfoA("C:\\tree", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(hSmall, &cx, &cy);
    EXPECT_EQ(16, cx);
    ImageList_GetIconSize(hLarge, &cx, &cy);
    EXPECT_EQ(32, cy);

    struct Case {
        const char* path;
        UINT uExtra;
        const char* name;
        const char* type;
    } cases[] = {
        {"C:\\", 0, "SYSTEM (C:)", "Local Disk"},   // the volume label names the drive
        {"C:\\tree\\Zeta", 0, "Zeta", "File Folder"},
        {"c:\\tree\\ALPHA.txt", 0, "alpha.txt", "Text Document"},
        {"C:\\tree\\Gamma.DOC", 0, "Gamma.DOC", "DOC File"},
        {"C:\\tree\\setup.EXE", 0, "setup.EXE", "Application"},
    };
    std::vector<int> icons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(SHGetFileInfoA(c.path, 0, &sfi, sizeof(sfi), SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX));
        EXPECT_STREQ(c.name, sfi.szDisplayName);
        EXPECT_STREQ(c.type, sfi.szTypeName);
        EXPECT_LT(sfi.iIcon, ImageList_GetImageCount(hSmall));
        icons.push_back(sfi.iIcon);
    }
    EXPECT_NE(icons[0], icons[1]) << "a drive and a folder look different";
    EXPECT_NE(icons[1], icons[2]) << "a folder and a file look different";
    EXPECT_NE(icons[3], icons[4]) << "a document and a program look different";

    // By list, with the open folder's icon; by attributes for a path that need not exist.
    LPITEMIDLIST pidl = Parse("C:\\tree\\Zeta");
    ASSERT_TRUE(SHGetFileInfoA((LPCSTR)pidl, 0, &sfi, sizeof(sfi), SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON | SHGFI_OPENICON));
    EXPECT_STREQ("Zeta", sfi.szDisplayName);
    int nOpen = sfi.iIcon;
    EXPECT_NE(icons[1], nOpen);
    m_pMalloc->Free(pidl);
    ASSERT_TRUE(SHGetFileInfoA("C:\\nowhere\\New Folder", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi),
                               SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    EXPECT_EQ(icons[1], sfi.iIcon);
    EXPECT_EQ(0u, SHGetFileInfoA("C:\\nowhere", 0, &sfi, sizeof(sfi), SHGFI_DISPLAYNAME)) << "a missing path";

    // Attributes as asked; an icon handle of the caller's own.
    sfi.dwAttributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_CANRENAME;
    ASSERT_TRUE(SHGetFileInfoA("C:\\tree\\alpha.txt", 0, &sfi, sizeof(sfi), SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED | SHGFI_ICON | SHGFI_SMALLICON));
    EXPECT_EQ((DWORD)(SFGAO_FILESYSTEM | SFGAO_CANRENAME), sfi.dwAttributes);
    ASSERT_TRUE(sfi.hIcon);
    EXPECT_TRUE(DestroyIcon(sfi.hIcon));
}

TEST_F(ShellTest, SystemIconsAreDrawnWithTransparentCorners)
{
    SHFILEINFOA sfi;
    for (bool bSmall : {true, false}) {
        HIMAGELIST himl = (HIMAGELIST)SHGetFileInfoA("C:\\", 0, &sfi, sizeof(sfi), SHGFI_SYSICONINDEX | (bSmall ? SHGFI_SMALLICON : 0));
        int n = bSmall ? 16 : 32;
        // Each icon on white and on black: the corner shows the background, the middle does not.
        HDC hdcScreen = GetDC(nullptr);
        HDC hdc = CreateCompatibleDC(hdcScreen);
        HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, n, n);
        ReleaseDC(nullptr, hdcScreen);
        HGDIOBJ hOld = SelectObject(hdc, hbm);
        for (int i = 0; i < ImageList_GetImageCount(himl); i++) {
            COLORREF crMiddle[2];
            for (int k = 0; k < 2; k++) {
                COLORREF crBack = k ? RGB(0, 0, 0) : RGB(255, 255, 255);
                HBRUSH hbr = CreateSolidBrush(crBack);
                RECT rc = {0, 0, n, n};
                FillRect(hdc, &rc, hbr);
                DeleteObject(hbr);
                ASSERT_TRUE(ImageList_Draw(himl, i, hdc, 0, 0, ILD_TRANSPARENT));
                EXPECT_EQ(crBack, GetPixel(hdc, 0, 0)) << "icon " << i << " size " << n;
                crMiddle[k] = GetPixel(hdc, n / 2, n / 2 + (i == 8 ? 3 * n / 16 : 0));   // off the CD's hole
            }
            EXPECT_EQ(crMiddle[0], crMiddle[1]) << "icon " << i << " size " << n << " is opaque in its middle";
        }
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
        DeleteDC(hdc);
    }
}

TEST_F(ShellTest, DeleteGoesToTheTrashAndCanBeRestored)
{
    MakeTree();
    MakeFile("C:\\tree\\Zeta\\Inner\\deep.txt", "kept");
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = "C:\\tree\\alpha.txt\0C:\\tree\\Zeta\0";
    op.fFlags = FOF_ALLOWUNDO;
    op.lpszProgressTitle = "Deleting file or directory";
    ASSERT_EQ(0, SHFileOperationA(&op));
    EXPECT_FALSE(op.fAnyOperationsAborted);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\alpha.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\Zeta"));

    std::vector<host::TrashItem> trash = host::TrashItems();
    ASSERT_EQ(2u, trash.size());
    EXPECT_EQ("C:\\tree\\alpha.txt", trash[0].originalPath);
    EXPECT_EQ("C:\\tree\\Zeta", trash[1].originalPath);
    EXPECT_TRUE(trash[1].bAllowUndo);
    ASSERT_TRUE(host::RestoreFromTrash(1));
    std::ifstream in(m_root.Path() + "/c/tree/Zeta/Inner/deep.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("kept", text) << "a folder comes back whole";
    EXPECT_EQ(1u, host::TrashItems().size());

    // Nothing moves when one name is bad, nor in a read-only folder, nor a drive's root.
    op.pFrom = "C:\\tree\\Gamma.DOC\0C:\\tree\\missing\0";
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, SHFileOperationA(&op));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\Gamma.DOC"));
    host::SetReadOnlyFolder("C:\\tree");
    op.pFrom = "C:\\tree\\Gamma.DOC\0";
    EXPECT_EQ(ERROR_ACCESS_DENIED, SHFileOperationA(&op));
    host::SetReadOnlyFolder("C:\\tree", false);
    op.pFrom = "C:\\\0";
    EXPECT_NE(0, SHFileOperationA(&op));
    EXPECT_EQ(1u, host::TrashItems().size());

    // A restore refuses to overwrite what is there now.
    MakeFile("C:\\tree\\alpha.txt", "new");
    EXPECT_FALSE(host::RestoreFromTrash(0));
}

namespace {

int DeleteWithUndo(const char* pszFrom, BOOL* pbAborted = nullptr)
{
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = pszFrom;
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION;
    int n = SHFileOperationA(&op);
    if (pbAborted)
        *pbAborted = op.fAnyOperationsAborted;
    return n;
}

// Where the trash lists an item of that path whose kept file holds the text, its index; else -1.
int ListedAt(const std::string& originalPath, const std::string& text)
{
    std::vector<host::TrashItem> items = host::TrashItems();
    for (size_t i = 0; i < items.size(); i++) {
        std::ifstream in(items[i].hostPath);
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (items[i].originalPath == originalPath && kept == text)
            return (int)i;
    }
    return -1;
}

std::string TextOf(const std::string& hostPath)
{
    std::ifstream in(hostPath);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// A delete that cannot write the trash's record of the item (the disk full, as the host's fault
// or as the system refusing to grow a file) moves nothing and fails.
TEST_F(ShellTest, DeleteThatCannotRecordTheItemLeavesItWhereItWas)
{
    MakeTree();
    MakeFile("C:\\tree\\kept.txt", "mine");
    const std::string kept = m_root.Path() + "/c/tree/kept.txt";
    host::SetDiskFull('C');
    BOOL bAborted = FALSE;
    EXPECT_EQ(ERROR_DISK_FULL, DeleteWithUndo("C:\\tree\\kept.txt\0", &bAborted));
    EXPECT_TRUE(bAborted);
    host::SetDiskFull('C', false);
    EXPECT_EQ("mine", TextOf(kept));
    EXPECT_TRUE(host::TrashItems().empty());

    int nResult = faults::WithFileSizeLimit(0, [] { return DeleteWithUndo("C:\\tree\\kept.txt\0") == ERROR_DISK_FULL ? 0 : 1; });
    EXPECT_EQ(0, nResult) << "the delete answers ERROR_DISK_FULL";
    EXPECT_EQ("mine", TextOf(kept));
    EXPECT_TRUE(host::TrashItems().empty());

    // The trash still takes the item once there is room.
    EXPECT_EQ(0, DeleteWithUndo("C:\\tree\\kept.txt\0"));
    EXPECT_EQ(0, ListedAt("C:\\tree\\kept.txt", "mine"));
}

// A delete killed right before any of its changes to the disk leaves the item in its folder or
// listed in the trash with its contents, never neither: on the trash's own file system, where it
// is moved, and on another (D: in the system's shared memory), where it is copied. Each delete
// starts from the same machine (the item in its folder, no trash yet), so that its calls are the
// whole one's.
TEST_F(ShellTest, DeleteKilledAtAnyChangeLeavesTheItemInItsFolderOrListed)
{
    MakeTree();
    char achOther[] = "/dev/shm/zelk-trash-XXXXXX";
    const bool bOther = mkdtemp(achOther) != nullptr;
    if (bOther)
        host::MapDrive('D', achOther);
    struct Case {
        const char* pszItem;
        const char* pszFrom;   // the operation's list of names
        std::string host, folder;
    } cases[] = {
        {"C:\\tree\\kept.txt", "C:\\tree\\kept.txt\0", m_root.Path() + "/c/tree/kept.txt", m_root.Path()},
        {"D:\\kept.txt", "D:\\kept.txt\0", std::string(achOther) + "/kept.txt", achOther},
    };
    for (const Case& c : cases) {
        if (c.pszItem[0] == 'D' && !bOther)
            continue;
        SCOPED_TRACE(c.pszItem);
        MakeFile(c.pszItem, "mine");
        auto erase = [&] { return DeleteWithUndo(c.pszFrom); };
        auto putBack = [&] {
            int nListed = ListedAt(c.pszItem, "mine");
            if (nListed >= 0)
                host::RestoreFromTrash((size_t)nListed);
            std::filesystem::remove_all(m_root.Path() + "/trash");
        };
        const std::vector<std::string> watched = {m_root.Path(), c.folder};
        killpoints::Run whole = killpoints::RunWatched(watched, 0, erase);
        ASSERT_TRUE(whole.bWatched);
        ASSERT_EQ(0, whole.nExit);
        ASSERT_GE(whole.calls.size(), 5u) << "the trash, the item's number, the record's writes and the move";
        ASSERT_GE(ListedAt(c.pszItem, "mine"), 0);
        for (size_t k = 1; k <= whole.calls.size(); k++) {
            putBack();
            ASSERT_EQ("mine", TextOf(c.host));
            killpoints::Run killed = killpoints::RunWatched(watched, (int)k, erase);
            const killpoints::Call& call = whole.calls[k - 1];
            SCOPED_TRACE(testing::Message() << "killed before " << call.name << " " << call.path);
            EXPECT_TRUE(killed.bKilled);
            bool bInFolder = TextOf(c.host) == "mine";
            int nListed = ListedAt(c.pszItem, "mine");
            EXPECT_TRUE(bInFolder || nListed >= 0) << "neither in its folder nor listed";
            for (const host::TrashItem& item : host::TrashItems())
                EXPECT_EQ("mine", TextOf(item.hostPath)) << "a part of the item is listed";
            EXPECT_FALSE(bInFolder && nListed >= 0 && c.pszItem[0] == 'C') << "a move leaves one place";
        }
        // What a killed delete left does not stand in the way of the next one.
        putBack();
        EXPECT_EQ(0, erase());
        EXPECT_GE(ListedAt(c.pszItem, "mine"), 0);
        EXPECT_FALSE(std::filesystem::exists(c.host));
    }
    if (bOther)
        std::filesystem::remove_all(achOther);
}

// Each case deletes in a fresh C:\cN\w holding test1.txt, test2.txt, test_5.txt, the folder
// test4.txt, the folder sub with sub\test9.txt, and the host file "lit?.txt" beside lit1.txt;
// C:\cN\test3.txt lies outside. Names are relative to C:\cN.
TEST_F(ShellTest, DeleteMatchesWildcardsOnlyInsideTheNamedFolder)
{
    const char* const kAll[] = {"w\\test1.txt", "w\\test2.txt", "w\\test_5.txt", "w\\test4.txt", "w\\sub",
                                "w\\sub\\test9.txt", "w\\lit?.txt", "w\\lit1.txt", "test3.txt", "w"};
    struct Case {
        std::vector<std::string> from;
        FILEOP_FLAGS fFlags;
        int nResult;
        std::vector<std::string> gone;
    };
    const Case cases[] = {
        {{"w\\test?.txt"}, FOF_FILESONLY, 0, {"w\\test1.txt", "w\\test2.txt"}},
        {{"w\\test?.txt"}, 0, 0, {"w\\test1.txt", "w\\test2.txt", "w\\test4.txt"}},
        {{"w\\*.txt"}, FOF_FILESONLY, 0, {"w\\test1.txt", "w\\test2.txt", "w\\test_5.txt", "w\\lit1.txt"}},
        {{"w\\test_?.txt", "w\\test4.txt"}, FOF_FILESONLY, 0, {"w\\test_5.txt", "w\\test4.txt"}},
        {{"w\\test?.txt", "w\\TEST1.txt"}, FOF_FILESONLY, 0, {"w\\test1.txt", "w\\test2.txt"}},
        {{"w\\nothing*.txt"}, 0, 0, {}},
        // The host's "lit?.txt" is out of reach of Windows paths: no wildcard takes it, and a
        // name with a wildcard is a pattern, as on Windows, where no name holds one.
        {{"w\\*"}, 0, 0, {"w\\test1.txt", "w\\test2.txt", "w\\test_5.txt", "w\\test4.txt", "w\\sub",
                          "w\\sub\\test9.txt", "w\\lit1.txt"}},
        {{"w\\*.*"}, FOF_FILESONLY, 0, {"w\\test1.txt", "w\\test2.txt", "w\\test_5.txt", "w\\lit1.txt"}},
        {{"w\\lit?.txt"}, 0, 0, {"w\\lit1.txt"}},
        // One bad name and nothing moves.
        {{"w\\test1.txt", "w\\missing.txt", "w\\test2.txt"}, 0, ERROR_FILE_NOT_FOUND, {}},
        {{"w\\test?.txt", "nowhere\\one.txt"}, 0, 0x7C, {}},
        {{"nowhere\\*.txt"}, 0, 0x7C, {}},
        {{"w*\\test1.txt"}, 0, ERROR_INVALID_NAME, {}},
        {{"w*\\*.txt"}, 0, 0x7C, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string base = "C:\\c" + std::to_string(n++) + "\\";
        ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((base + "w").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((base + "w\\test4.txt").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((base + "w\\sub").c_str(), nullptr));
        for (const char* f : {"w\\test1.txt", "w\\test2.txt", "w\\test_5.txt", "w\\sub\\test9.txt", "w\\lit1.txt", "test3.txt"})
            MakeFile((base + f).c_str());
        std::ofstream(m_root.Path() + "/c/c" + std::to_string(n - 1) + "/w/lit?.txt") << "x";
        std::string from;
        for (const std::string& f : c.from)
            from += base + f + '\0';
        from += '\0';
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = c.fFlags | FOF_NOCONFIRMATION | FOF_SILENT;
        EXPECT_EQ(c.nResult, SHFileOperationA(&op)) << from.c_str() << " flags " << c.fFlags;
        for (const char* f : kAll) {
            bool bGone = false;
            for (const std::string& g : c.gone)
                bGone = bGone || g == f || (std::string(f).rfind(g + "\\", 0) == 0);
            std::string host = m_root.Path() + "/c/c" + std::to_string(n - 1) + "/" + f;
            for (char& ch : host)
                ch = ch == '\\' ? '/' : ch;
            struct stat st;
            EXPECT_EQ(bGone, lstat(host.c_str(), &st) != 0)
                << from.c_str() << " flags " << c.fFlags << ": " << f;
        }
    }

    SHFILEOPSTRUCTA op = {};
    op.pFrom = "C:\\c0\\test3.txt\0";
    op.wFunc = 0;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, SHFileOperationA(&op)) << "no operation";
    op.wFunc = FO_RENAME + 1;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, SHFileOperationA(&op)) << "no operation";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\c0\\test3.txt"));
}

// The wide form takes the same names; a letter the ANSI code page cannot hold is in no name of
// this disk, whose names are ANSI bytes, and does not become a '?' that matches others.
TEST_F(ShellTest, DeleteTakesWideNames)
{
    auto Exists = [](const char* psz) { return GetFileAttributesA(psz) != INVALID_FILE_ATTRIBUTES; };
    host::SetAnsiCodePage(1256);
    ASSERT_TRUE(CreateDirectoryA("C:\\w", nullptr));
    for (const char* psz : {"C:\\w\\Data", "C:\\w\\Temp", "C:\\w\\\xC8\xC7\xE3"})
        ASSERT_TRUE(CreateDirectoryA(psz, nullptr));
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.fFlags = FOF_ALLOWUNDO;
    // U+06CC, the Persian yeh, is not in code page 1256.
    const WCHAR kLost[] = {'C', ':', '\\', 'w', '\\', 0x067E, 0x06CC, 0x0627, 0x0645, 0, 0};
    op.pFrom = kLost;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, SHFileOperationW(&op));
    const WCHAR kPersian[] = {'C', ':', '\\', 'w', '\\', 0x0628, 0x0627, 0x0645, 0, 'C', ':', '\\', 'w', '\\', 'T', '?', 'm', 'p', 0, 0};
    op.pFrom = kPersian;
    EXPECT_EQ(0, SHFileOperationW(&op));
    EXPECT_FALSE(Exists("C:\\w\\\xC8\xC7\xE3"));
    EXPECT_FALSE(Exists("C:\\w\\Temp")) << "a wildcard of a wide name matches as in an ANSI one";
    EXPECT_TRUE(Exists("C:\\w\\Data"));
    ASSERT_EQ(2u, host::TrashItems().size());
    EXPECT_EQ("C:\\w\\\xC8\xC7\xE3", host::TrashItems()[0].originalPath);
    const WCHAR kEmpty[] = {0, 0};
    op.pFrom = kEmpty;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, SHFileOperationW(&op));
}

TEST_F(ShellTest, FileInfoClearsTheNamesAndWritesOnlyWhatIsAskedFor)
{
    SHFILEINFOA sfi;
    memset(&sfi, 0xcf, sizeof(sfi));
    EXPECT_EQ(1u, SHGetFileInfoA("", 0, &sfi, sizeof(sfi), 0)) << "an empty path";
    EXPECT_EQ(nullptr, sfi.hIcon);
    EXPECT_EQ(0, sfi.szDisplayName[0]);
    EXPECT_EQ(0, sfi.szTypeName[0]);
    EXPECT_EQ((int)0xcfcfcfcf, sfi.iIcon);
    EXPECT_EQ(0xcfcfcfcfu, sfi.dwAttributes);

    memset(&sfi, 0xcf, sizeof(sfi));
    EXPECT_EQ(1u, SHGetFileInfoA("C:\\nowhere", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi),
                                 SHGFI_ATTRIBUTES | SHGFI_USEFILEATTRIBUTES));
    EXPECT_NE(0xcfcfcfcfu, sfi.dwAttributes);
    EXPECT_EQ(nullptr, sfi.hIcon);
    EXPECT_EQ(0, sfi.szDisplayName[0]);
    EXPECT_EQ(0, sfi.szTypeName[0]);
    EXPECT_EQ((int)0xcfcfcfcf, sfi.iIcon) << "no icon was asked for";

    memset(&sfi, 0xcf, sizeof(sfi));
    EXPECT_EQ(1u, SHGetFileInfoA("C:\\nowhere", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof(sfi),
                                 SHGFI_ICONLOCATION | SHGFI_USEFILEATTRIBUTES));
    EXPECT_NE((int)0xcfcfcfcf, sfi.iIcon);
    EXPECT_EQ(0xcfcfcfcfu, sfi.dwAttributes);
}

TEST_F(ShellTest, ChangeNotificationsAreRecordedWithTheirItems)
{
    MakeTree();
    SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHA, "C:\\tree\\New Folder", nullptr);
    LPITEMIDLIST pOld = Parse("C:\\tree\\Beta"), pNew = Parse("C:\\tree\\Zeta");
    SHChangeNotify(SHCNE_RENAMEFOLDER, SHCNF_IDLIST, pOld, pNew);
    std::vector<host::ShellChange> changes = host::ShellChanges();
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(SHCNE_MKDIR, changes[0].lEvent);
    EXPECT_EQ("C:\\tree\\New Folder", changes[0].item1);
    EXPECT_EQ((UINT)SHCNF_IDLIST, changes[1].uFlags);
    EXPECT_EQ("C:\\tree\\Beta", changes[1].item1);
    EXPECT_EQ("C:\\tree\\Zeta", changes[1].item2);
    m_pMalloc->Free(pOld);
    m_pMalloc->Free(pNew);
}

TEST_F(ShellTest, LinksAreWrittenAndReadBack)
{
    MakeTree();
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    IShellLinkA* pLink = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink));
    EXPECT_EQ(S_OK, pLink->SetPath("C:\\tree\\alpha.txt"));
    pLink->SetDescription("The first letter");
    pLink->SetArguments("/quiet");
    pLink->SetWorkingDirectory("C:\\tree");
    pLink->SetIconLocation("C:\\tree\\setup.exe", 2);
    IPersistFile* pFile = nullptr;
    ASSERT_EQ(S_OK, pLink->QueryInterface(IID_IPersistFile, (void**)&pFile));
    EXPECT_EQ(S_OK, pFile->IsDirty());
    ASSERT_EQ(S_OK, pFile->Save(u"C:\\tree\\Alpha.lnk", TRUE));
    EXPECT_EQ(S_FALSE, pFile->IsDirty());
    pFile->Release();
    pLink->Release();

    // The file starts with the 76-byte header and the link class.
    std::ifstream in(m_root.Path() + "/c/tree/Alpha.lnk", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 76u);
    EXPECT_EQ(0x4C, bytes[0]);
    EXPECT_EQ(0, memcmp(bytes.data() + 4, &CLSID_ShellLink, 16));

    // Read back as the library's link reader does it.
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink));
    ASSERT_EQ(S_OK, pLink->QueryInterface(IID_IPersistFile, (void**)&pFile));
    ASSERT_EQ(S_OK, pFile->Load(u"c:\\TREE\\alpha.LNK", STGM_READ));
    EXPECT_TRUE(SUCCEEDED(pLink->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH)));
    char buf[MAX_PATH];
    int nIcon = 0;
    EXPECT_EQ(S_OK, pLink->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH));
    EXPECT_STREQ("C:\\tree\\alpha.txt", buf);
    pLink->GetDescription(buf, MAX_PATH);
    EXPECT_STREQ("The first letter", buf);
    pLink->GetArguments(buf, MAX_PATH);
    EXPECT_STREQ("/quiet", buf);
    pLink->GetIconLocation(buf, MAX_PATH, &nIcon);
    EXPECT_STREQ("C:\\tree\\setup.exe", buf);
    EXPECT_EQ(2, nIcon);
    pLink->GetDescription(buf, 6);
    EXPECT_STREQ("The f", buf) << "cut to the buffer";
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(S_OK, pLink->GetIDList(&pidl));
    ASSERT_TRUE(SHGetPathFromIDListA(pidl, buf));
    EXPECT_STREQ("C:\\tree\\alpha.txt", buf) << "the target's item-ID list is kept too";
    m_pMalloc->Free(pidl);

    // A target that is gone leaves the link as it is; a file that is no link fails to load.
    DeleteFileA("C:\\tree\\alpha.txt");
    EXPECT_EQ(S_FALSE, pLink->Resolve(nullptr, SLR_NO_UI));
    EXPECT_EQ(S_OK, pLink->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH));
    EXPECT_EQ(E_FAIL, pFile->Load(u"C:\\tree\\Gamma.DOC", STGM_READ));
    std::string truncated = bytes.substr(0, 90);
    std::ofstream(m_root.Path() + "/c/tree/cut.lnk", std::ios::binary) << truncated;
    EXPECT_EQ(E_FAIL, pFile->Load(u"C:\\tree\\cut.lnk", STGM_READ)) << "a cut file";
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), pFile->Load(u"C:\\tree\\none.lnk", STGM_READ));
    pFile->Release();
    pLink->Release();
    CoUninitialize();
}
