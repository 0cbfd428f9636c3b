// The shell name space: item-ID lists, parsing, names, enumeration, binding and order.
#include "shell_fixture.h"

#include <shlwapi.h>

#include <sys/stat.h>

#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Items of a list, walked by their size words.
std::vector<USHORT> ItemSizes(LPCITEMIDLIST pidl)
{
    std::vector<USHORT> sizes;
    const BYTE* p = (const BYTE*)pidl;
    while (USHORT cb = *(const USHORT*)p) {
        sizes.push_back(cb);
        p += cb;
    }
    return sizes;
}

UINT Walked(LPCITEMIDLIST pidl)
{
    UINT cb = 2;
    for (USHORT n : ItemSizes(pidl))
        cb += n;
    return cb;
}

} // namespace

TEST_F(ShellTest, ItemIdListsHaveWindowsLayout)
{
    MakeTree();
    LPITEMIDLIST pidl = Parse("C:\\tree\\Zeta\\Inner");
    ASSERT_TRUE(pidl);
    // My Computer, the drive, three folders; each starts with its size and the list ends in 0.
    std::vector<USHORT> sizes = ItemSizes(pidl);
    ASSERT_EQ(5u, sizes.size());
    EXPECT_EQ(20, sizes[0]) << "the computer's item holds its class id";
    EXPECT_EQ(Walked(pidl), ILGetSize(pidl)) << "ILGetSize counts the items and the 2-byte terminator";
    EXPECT_EQ(ILGetSize(pidl), m_pMalloc->GetSize(pidl)) << "the list was allocated at its exact size";

    // A copy of GetSize bytes is a whole list again; cutting in place gives the parent's list.
    LPITEMIDLIST pCopy = (LPITEMIDLIST)m_pMalloc->Alloc(ILGetSize(pidl));
    memcpy(pCopy, pidl, ILGetSize(pidl));
    EXPECT_TRUE(ILIsEqual(pidl, pCopy));
    ASSERT_TRUE(ILRemoveLastID(pCopy));
    char path[MAX_PATH];
    ASSERT_TRUE(SHGetPathFromIDListA(pCopy, path));
    EXPECT_STREQ("C:\\tree\\Zeta", path) << "a prefix of a list is its ancestor's list";
    *(USHORT*)pCopy = 0;
    EXPECT_EQ(2u, ILGetSize(pCopy)) << "a list cut at its first item is the desktop's";
    m_pMalloc->Free(pCopy);

    // Items are the same bytes however they were reached: parent + child from the folder's own
    // parsing equals the desktop's parsing of the full path.
    LPITEMIDLIST pParent = Parse("C:\\tree\\Zeta");
    IShellFolder* pZeta = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pParent, nullptr, IID_IShellFolder, (void**)&pZeta));
    LPITEMIDLIST pChild = nullptr;
    char16_t inner[] = u"inner\\";
    ULONG cchEaten = 0, attrs = SFGAO_FOLDER | SFGAO_FILESYSTEM;
    ASSERT_EQ(S_OK, pZeta->ParseDisplayName(nullptr, nullptr, inner, &cchEaten, &pChild, &attrs));
    EXPECT_EQ(1u, ItemSizes(pChild).size()) << "a folder parses one component into one item";
    EXPECT_EQ(6u, cchEaten);
    EXPECT_EQ((ULONG)(SFGAO_FOLDER | SFGAO_FILESYSTEM), attrs) << "asked attributes come back masked";
    LPITEMIDLIST pJoined = ILCombine(pParent, pChild);
    EXPECT_TRUE(ILIsEqual(pidl, pJoined)) << "parent + child has the bytes of the full path's list";

    m_pMalloc->Free(pJoined);
    m_pMalloc->Free(pChild);
    pZeta->Release();
    m_pMalloc->Free(pParent);
    m_pMalloc->Free(pidl);
}

TEST_F(ShellTest, ParseThenDisplayNameRoundTrips)
{
    MakeTree();
    struct Case {
        const char* parse;
        const char* parsing;   // SHGDN_FORPARSING from the desktop
        const char* normal;    // SHGDN_NORMAL
    } cases[] = {
        {"C:\\", "C:\\", "SYSTEM (C:)"},   // the volume label
        {"c:", "C:\\", "SYSTEM (C:)"},
        {"C:\\tree\\Zeta\\Inner", "C:\\tree\\Zeta\\Inner", "Inner"},
        {"C:\\tree\\Zeta\\", "C:\\tree\\Zeta", "Zeta"},                 // trailing backslash
        {"c:\\TREE\\zeta\\INNER", "C:\\tree\\Zeta\\Inner", "Inner"},   // names as the disk has them
        {"C:\\tree\\alpha.txt", "C:\\tree\\alpha.txt", "alpha.txt"},
        {"C:/tree/gamma.doc", "C:\\tree\\Gamma.DOC", "Gamma.DOC"},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "My Computer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parse);
        LPITEMIDLIST pidl = Parse(c.parse);
        ASSERT_TRUE(pidl);
        EXPECT_EQ(c.parsing, Name(m_pDesktop, pidl, SHGDN_FORPARSING));
        EXPECT_EQ(c.normal, Name(m_pDesktop, pidl, SHGDN_NORMAL));
        m_pMalloc->Free(pidl);
    }

    // Names differing only in case give one and the same list.
    LPITEMIDLIST a = Parse("C:\\tree\\ALPHA.TXT"), b = Parse("c:\\Tree\\alpha.txt");
    EXPECT_TRUE(ILIsEqual(a, b));
    EXPECT_EQ(0, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, a, b)));
    m_pMalloc->Free(a);
    m_pMalloc->Free(b);

    struct Bad {
        const char* path;
        HRESULT hr;
    } bad[] = {
        {"C:\\tree\\missing", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"C:\\tree\\alpha.txt\\x", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},   // below a file
        {"Q:\\", HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},                     // unmapped drive
        {"C:\\tree\\a*", HRESULT_FROM_WIN32(ERROR_INVALID_NAME)},
    };
    for (const Bad& c : bad) {
        std::u16string wide(c.path, c.path + strlen(c.path));
        LPITEMIDLIST pidl = (LPITEMIDLIST)1;
        EXPECT_EQ(c.hr, m_pDesktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &pidl, nullptr)) << c.path;
        EXPECT_EQ(nullptr, pidl) << c.path;
    }
    std::string longPath = "C:\\" + std::string(270, 'x');
    std::u16string wide(longPath.begin(), longPath.end());
    LPITEMIDLIST pidl = nullptr;
    EXPECT_TRUE(FAILED(m_pDesktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &pidl, nullptr)))
        << "paths of MAX_PATH characters and more are refused";
}

TEST_F(ShellTest, DisplayNamesInFolderAndTheirStrretForms)
{
    MakeTree();
    LPITEMIDLIST pTree = Parse("C:\\tree");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pTree, nullptr, IID_IShellFolder, (void**)&pFolder));
    LPITEMIDLIST pFile = nullptr;
    char16_t name[] = u"alpha.txt";
    ASSERT_EQ(S_OK, pFolder->ParseDisplayName(nullptr, nullptr, name, nullptr, &pFile, nullptr));

    struct Case {
        DWORD uFlags;
        UINT uType;
        const char* text;
    } cases[] = {
        {SHGDN_NORMAL, STRRET_OFFSET, "alpha.txt"},
        {SHGDN_INFOLDER, STRRET_OFFSET, "alpha.txt"},
        {SHGDN_FORPARSING | SHGDN_INFOLDER, STRRET_OFFSET, "alpha.txt"},
        {SHGDN_FORPARSING, STRRET_WSTR, "C:\\tree\\alpha.txt"},
    };
    for (const Case& c : cases) {
        STRRET sr;
        ASSERT_EQ(S_OK, pFolder->GetDisplayNameOf(pFile, c.uFlags, &sr));
        EXPECT_EQ(c.uType, sr.uType) << "flags " << c.uFlags;
        EXPECT_EQ(c.text, Text(pFile, sr)) << "flags " << c.uFlags;
        // The same through the shell's helper, which frees a wide name itself, and cuts.
        char buf[8];
        ASSERT_EQ(S_OK, pFolder->GetDisplayNameOf(pFile, c.uFlags, &sr));
        ASSERT_EQ(S_OK, StrRetToBufA(&sr, pFile, buf, sizeof(buf)));
        EXPECT_EQ(std::string(c.text).substr(0, 7), buf);
        WCHAR wbuf[8];
        ASSERT_EQ(S_OK, pFolder->GetDisplayNameOf(pFile, c.uFlags, &sr));
        ASSERT_EQ(S_OK, StrRetToBufW(&sr, pFile, wbuf, 8));
        std::string strCut = std::string(c.text).substr(0, 7);
        EXPECT_EQ(std::u16string(strCut.begin(), strCut.end()), std::u16string(wbuf)) << "flags " << c.uFlags;
    }
    // A wide name comes whole, with letters the ANSI code page does not have (a Persian yeh).
    {
        STRRET sr;
        sr.uType = STRRET_WSTR;
        sr.pOleStr = (LPWSTR)CoTaskMemAlloc(3 * sizeof(WCHAR));
        memcpy(sr.pOleStr, u"\u06CCa", 3 * sizeof(WCHAR));
        WCHAR wbuf[8];
        ASSERT_EQ(S_OK, StrRetToBufW(&sr, nullptr, wbuf, 8));
        EXPECT_EQ(std::u16string(u"\u06CCa"), std::u16string(wbuf));
    }
    // A drive's names come as ANSI text inside the STRRET.
    LPITEMIDLIST pDrive = Parse("C:\\");
    STRRET sr;
    ASSERT_EQ(S_OK, m_pDesktop->GetDisplayNameOf(pDrive, SHGDN_FORPARSING | SHGDN_INFOLDER, &sr));
    EXPECT_EQ((UINT)STRRET_CSTR, sr.uType);
    EXPECT_STREQ("C:\\", sr.cStr);

    // The volume label names the drive when there is one.
    host::DriveSetup setup;
    setup.hostFolder = m_root.Path() + "/d";
    setup.uType = DRIVE_REMOVABLE;
    setup.volumeLabel = "BACKUP";
    ::mkdir(setup.hostFolder.c_str(), 0777);
    host::MapDrive('D', setup);
    LPITEMIDLIST pD = Parse("D:\\");
    EXPECT_EQ("BACKUP (D:)", Name(m_pDesktop, pD, SHGDN_NORMAL));
    host::MapDrive('E', setup.hostFolder);
    LPITEMIDLIST pE = Parse("e:\\");
    EXPECT_EQ("Local Disk (E:)", Name(m_pDesktop, pE, SHGDN_NORMAL)) << "without a label, the kind of drive";
    m_pMalloc->Free(pE);

    m_pMalloc->Free(pD);
    m_pMalloc->Free(pDrive);
    m_pMalloc->Free(pFile);
    pFolder->Release();
    m_pMalloc->Free(pTree);
}

TEST_F(ShellTest, EnumerationFollowsTheFlags)
{
    MakeTree();
    LPITEMIDLIST pTree = Parse("C:\\tree");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pTree, nullptr, IID_IShellFolder, (void**)&pFolder));
    struct Case {
        DWORD grfFlags;
        const char* names;
    } cases[] = {
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, "Beta Zeta alpha.txt Gamma.DOC"},   // folders first
        {SHCONTF_FOLDERS, "Beta Zeta"},
        {SHCONTF_NONFOLDERS, "alpha.txt Gamma.DOC"},
        {SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, ".cache Beta Zeta .secret alpha.txt Gamma.DOC"},
        {SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, ".secret alpha.txt Gamma.DOC"},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.names), Names(pFolder, c.grfFlags)) << "flags " << std::hex << c.grfFlags;

    // Several at once: S_FALSE with the count when fewer are left; Skip, Reset and Clone.
    IEnumIDList* pEnum = nullptr;
    ASSERT_EQ(S_OK, pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum));
    LPITEMIDLIST apidl[8] = {};
    ULONG n = 0;
    EXPECT_EQ(S_OK, pEnum->Skip(1));
    EXPECT_EQ(S_FALSE, pEnum->Next(8, apidl, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ("Zeta", Name(pFolder, apidl[0], SHGDN_INFOLDER));
    for (ULONG i = 0; i < n; i++)
        m_pMalloc->Free(apidl[i]);
    EXPECT_EQ(S_FALSE, pEnum->Next(1, apidl, nullptr));
    EXPECT_EQ(S_OK, pEnum->Reset());
    IEnumIDList* pClone = nullptr;
    ASSERT_EQ(S_OK, pEnum->Clone(&pClone));
    EXPECT_EQ(S_OK, pClone->Next(1, apidl, nullptr));
    EXPECT_EQ("Beta", Name(pFolder, apidl[0], SHGDN_INFOLDER));
    m_pMalloc->Free(apidl[0]);
    pClone->Release();
    pEnum->Release();
    pFolder->Release();
    m_pMalloc->Free(pTree);

    // The desktop holds My Computer and its folder's items; My Computer holds the drives.
    CreateDirectoryA("C:\\WINDOWS\\Desktop\\Notes", nullptr);
    EXPECT_EQ(Split("::{20D04FE0-3AEA-1069-A2D8-08002B30309D} Notes"), Names(m_pDesktop, SHCONTF_FOLDERS));
    LPITEMIDLIST pComputer = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pComputer));
    IShellFolder* pDrives = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pComputer, nullptr, IID_IShellFolder, (void**)&pDrives));
    EXPECT_EQ(Split("C:\\ Z:\\"), Names(pDrives, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS));
    pDrives->Release();
    m_pMalloc->Free(pComputer);
}

// A folder lists its files in the order a search by pattern gives them (the kernel's listing of
// names and kinds sorts as the search that states each file does), with names whose order
// depends on how case, punctuation, digits and bytes above 127 compare.
TEST_F(ShellTest, EnumerationListsInTheOrderOfASearch)
{
    ASSERT_TRUE(CreateDirectoryA("C:\\order", nullptr));
    for (const char* pszName : {"zebra", "\xE9" "t\xE9", "aZb", "Abe", "a_b", "ab", "a[b", "1x", "ABD", "\xC9" "t\xE9",
                                "a1", "@x", "abc", "a.txt", ".hid", "long name prefixB", "Long Name Prefix["})
        MakeFile((std::string("C:\\order\\") + pszName).c_str());
    std::vector<std::string> searched;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("C:\\order\\*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    do
        if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            searched.push_back(fd.cFileName);
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    EXPECT_EQ(17u, searched.size());
    LPITEMIDLIST pOrder = Parse("C:\\order");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pOrder, nullptr, IID_IShellFolder, (void**)&pFolder));
    EXPECT_EQ(searched, Names(pFolder, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN));
    pFolder->Release();
    m_pMalloc->Free(pOrder);
}

// A released enumerator gives back its folder's items at once: a folder of thousands opened
// again and again does not leave them behind each time (released objects are kept a while).
TEST_F(ShellTest, AReleasedEnumeratorKeepsNoItems)
{
#ifndef __GLIBC__
    GTEST_SKIP() << "reads the C library's heap figures";
#else
    ASSERT_TRUE(CreateDirectoryA("C:\\many", nullptr));
    char sz[MAX_PATH];
    for (int i = 0; i < 3000; i++) {
        snprintf(sz, sizeof sz, "C:\\many\\a file with a longer name %04d.txt", i);
        MakeFile(sz);
    }
    LPITEMIDLIST pMany = Parse("C:\\many");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pMany, nullptr, IID_IShellFolder, (void**)&pFolder));
    auto listing = [&]() {
        IEnumIDList* pEnum = nullptr;
        EXPECT_EQ(S_OK, pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum));
        LPITEMIDLIST pidl;
        int n = 0;
        while (pEnum && pEnum->Next(1, &pidl, nullptr) == S_OK) {
            m_pMalloc->Free(pidl);
            n++;
        }
        if (pEnum)
            pEnum->Release();
        return n;
    };
    EXPECT_EQ(3000, listing());   // what the first listing keeps for good is made here
    size_t cbBefore = mallinfo2().uordblks;
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(3000, listing());
    size_t cbAfter = mallinfo2().uordblks;
    EXPECT_LT(cbAfter, cbBefore + 64 * 1024) << "three listings of 3,000 items left " << cbAfter - cbBefore << " bytes";
    pFolder->Release();
    m_pMalloc->Free(pMany);
#endif
}

TEST_F(ShellTest, BindingOpensFoldersOnly)
{
    MakeTree();
    LPITEMIDLIST pFile = Parse("C:\\tree\\alpha.txt");
    LPITEMIDLIST pFolderList = Parse("C:\\tree\\Zeta");
    IShellFolder* pFolder = (IShellFolder*)1;
    EXPECT_TRUE(FAILED(m_pDesktop->BindToObject(pFile, nullptr, IID_IShellFolder, (void**)&pFolder)))
        << "a file is no folder";
    EXPECT_EQ(nullptr, pFolder);
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pFolderList, nullptr, IID_IShellFolder, (void**)&pFolder));
    EXPECT_EQ(Split("Inner"), Names(pFolder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS));
    IUnknown* pUnk = nullptr;
    EXPECT_EQ(S_OK, pFolder->QueryInterface(IID_IUnknown, (void**)&pUnk));
    EXPECT_EQ(E_NOINTERFACE, pFolder->QueryInterface(IID_IShellLinkA, (void**)&pUnk));
    EXPECT_EQ(nullptr, pUnk);
    pFolder->Release();
    pFolder->Release();

    // A folder removed after it was listed cannot be opened any more.
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree\\Zeta\\Inner"));
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree\\Zeta"));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
              m_pDesktop->BindToObject(pFolderList, nullptr, IID_IShellFolder, (void**)&pFolder));

    // The desktop is one object while it is held.
    IShellFolder* pDesktop2 = nullptr;
    SHGetDesktopFolder(&pDesktop2);
    EXPECT_EQ(m_pDesktop, pDesktop2);
    pDesktop2->Release();

    m_pMalloc->Free(pFolderList);
    m_pMalloc->Free(pFile);
}

TEST_F(ShellTest, CompareIdsPutsFoldersFirstThenNamesWithoutCase)
{
    MakeTree();
    LPITEMIDLIST pTree = Parse("C:\\tree");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pTree, nullptr, IID_IShellFolder, (void**)&pFolder));
    auto item = [&](const char16_t* name) {
        std::u16string w(name);
        LPITEMIDLIST pidl = nullptr;
        pFolder->ParseDisplayName(nullptr, nullptr, &w[0], nullptr, &pidl, nullptr);
        return pidl;
    };
    LPITEMIDLIST zeta = item(u"Zeta"), beta = item(u"beta"), alpha = item(u"alpha.txt"), gamma = item(u"gamma.doc");
    struct Case {
        LPITEMIDLIST a, b;
        int order;
    } cases[] = {
        {beta, zeta, -1}, {zeta, beta, 1}, {zeta, alpha, -1},   // a folder before any file
        {alpha, gamma, -1}, {gamma, alpha, 1}, {alpha, alpha, 0},
    };
    for (const Case& c : cases) {
        HRESULT hr = pFolder->CompareIDs(0, c.a, c.b);
        EXPECT_TRUE(SUCCEEDED(hr));
        EXPECT_EQ(c.order, (SHORT)HRESULT_CODE(hr)) << Name(pFolder, c.a, 0) << " against " << Name(pFolder, c.b, 0);
    }
    // From the desktop, My Computer comes before the desktop folder's own items.
    CreateDirectoryA("C:\\WINDOWS\\Desktop\\Notes", nullptr);
    LPITEMIDLIST pC = Parse("C:\\"), pNotes = Parse("Notes");
    EXPECT_EQ(-1, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, pC, pNotes)));
    EXPECT_EQ(-1, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, pC, pTree))) << "a shorter list comes first";
    // Whole lists from the desktop go item by item: the computer, the drive, the folder, then
    // a folder before a file; an item that is no item of its folder is refused.
    LPITEMIDLIST pAlpha = Parse("C:\\tree\\alpha.txt"), pZeta = Parse("c:\\TREE\\zeta");
    EXPECT_EQ(1, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, pAlpha, pZeta)));
    EXPECT_EQ(-1, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, pZeta, pAlpha)));
    EXPECT_EQ(0, (SHORT)HRESULT_CODE(m_pDesktop->CompareIDs(0, pAlpha, pAlpha)));
    std::vector<BYTE> bad((const BYTE*)alpha, (const BYTE*)alpha + ILGetSize(alpha));
    bad[2] = 0x77;
    EXPECT_EQ(E_INVALIDARG, pFolder->CompareIDs(0, (LPCITEMIDLIST)bad.data(), beta));
    for (LPITEMIDLIST p : {zeta, beta, alpha, gamma, pC, pNotes, pTree, pAlpha, pZeta})
        m_pMalloc->Free(p);
    pFolder->Release();
}

TEST_F(ShellTest, PathsOfLists)
{
    MakeTree();
    char path[MAX_PATH];
    LPITEMIDLIST pidl = nullptr;

    // The desktop is its folder on disk; My Computer has no path.
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &pidl));
    EXPECT_EQ(2u, ILGetSize(pidl)) << "the desktop's list is the lone terminator";
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ("C:\\WINDOWS\\Desktop", path);
    m_pMalloc->Free(pidl);
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl));
    strcpy(path, "junk");
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ("", path);
    m_pMalloc->Free(pidl);

    for (const char* p : {"C:\\", "C:\\tree\\Zeta", "C:\\tree\\alpha.txt"}) {
        pidl = Parse(p);
        EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
        EXPECT_STREQ(p, path);
        m_pMalloc->Free(pidl);
    }
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
}

TEST_F(ShellTest, BindToParentCutsNothingAndPointsAtTheLastItem)
{
    MakeTree();
    LPITEMIDLIST pidl = Parse("C:\\tree\\alpha.txt");
    IShellFolder* pParent = nullptr;
    LPCITEMIDLIST pLast = nullptr;
    ASSERT_EQ(S_OK, SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pLast));
    EXPECT_EQ((const BYTE*)ILFindLastID(pidl), (const BYTE*)pLast) << "the last item inside the caller's list";
    EXPECT_EQ("alpha.txt", Name(pParent, pLast, SHGDN_INFOLDER));
    pParent->Release();
    m_pMalloc->Free(pidl);
}

TEST_F(ShellTest, AttributesAreMaskedByTheQuestion)
{
    MakeTree();
    const ULONG kAsked = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_BROWSABLE | SFGAO_LINK;
    MakeFile("C:\\tree\\Go.LNK");
    struct Case {
        const char* path;
        ULONG expected;
    } cases[] = {
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", SFGAO_FOLDER | SFGAO_FILESYSANCESTOR},
        {"C:\\", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR},
        {"C:\\tree\\Zeta", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR},
        {"C:\\tree\\alpha.txt", SFGAO_FILESYSTEM},
        {"C:\\tree\\Go.LNK", SFGAO_FILESYSTEM | SFGAO_LINK},
    };
    for (const Case& c : cases) {
        LPITEMIDLIST pidl = Parse(c.path);
        ULONG a = kAsked;
        LPCITEMIDLIST apidl[] = {pidl};
        ASSERT_EQ(S_OK, m_pDesktop->GetAttributesOf(1, apidl, &a)) << c.path;
        EXPECT_EQ(c.expected, a) << c.path;
        // Asked of its own folder, by its last item alone, an item has the same attributes,
        // whatever is asked short of the file's own state.
        IShellFolder* pParent = nullptr;
        LPCITEMIDLIST pLast = nullptr;
        ASSERT_EQ(S_OK, SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pLast)) << c.path;
        for (ULONG ulAsked : {kAsked, ~(ULONG)(SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_VALIDATE)}) {
            ULONG aWhole = ulAsked, aLast = ulAsked;
            ASSERT_EQ(S_OK, m_pDesktop->GetAttributesOf(1, apidl, &aWhole)) << c.path;
            ASSERT_EQ(S_OK, pParent->GetAttributesOf(1, &pLast, &aLast)) << c.path;
            EXPECT_EQ(aWhole, aLast) << c.path << ", asked " << ulAsked;
        }
        pParent->Release();
        m_pMalloc->Free(pidl);
    }

    // Hidden and read-only are read from the file; several items give what all of them have.
    LPITEMIDLIST pSecret = Parse("C:\\tree\\.secret"), pAlpha = Parse("C:\\tree\\alpha.txt");
    SetFileAttributesA("C:\\tree\\alpha.txt", FILE_ATTRIBUTE_READONLY);
    LPCITEMIDLIST both[] = {pSecret, pAlpha};
    ULONG a = SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_CANRENAME;
    ASSERT_EQ(S_OK, m_pDesktop->GetAttributesOf(1, both, &a));
    EXPECT_EQ((ULONG)(SFGAO_HIDDEN | SFGAO_CANRENAME), a);
    a = SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_CANRENAME;
    ASSERT_EQ(S_OK, m_pDesktop->GetAttributesOf(2, both, &a));
    EXPECT_EQ((ULONG)SFGAO_CANRENAME, a);
    SetFileAttributesA("C:\\tree\\alpha.txt", FILE_ATTRIBUTE_NORMAL);
    // SFGAO_VALIDATE fails for an item that is gone.
    DeleteFileA("C:\\tree\\.secret");
    a = SFGAO_VALIDATE | SFGAO_FILESYSTEM;
    EXPECT_EQ(E_FAIL, m_pDesktop->GetAttributesOf(1, both, &a));
    m_pMalloc->Free(pSecret);
    m_pMalloc->Free(pAlpha);
}

TEST_F(ShellTest, SetNameOfRenamesOnDisk)
{
    MakeTree();
    LPITEMIDLIST pTree = Parse("C:\\tree");
    IShellFolder* pFolder = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->BindToObject(pTree, nullptr, IID_IShellFolder, (void**)&pFolder));
    char16_t beta[] = u"Beta";
    LPITEMIDLIST pBeta = nullptr, pNew = nullptr;
    ASSERT_EQ(S_OK, pFolder->ParseDisplayName(nullptr, nullptr, beta, nullptr, &pBeta, nullptr));

    EXPECT_EQ(S_OK, pFolder->SetNameOf(nullptr, pBeta, u"Delta", SHGDN_INFOLDER, &pNew));
    EXPECT_EQ("Delta", Name(pFolder, pNew, SHGDN_INFOLDER)) << "the new item is the renamed one";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\Delta"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\tree\\Beta"));
    LPITEMIDLIST pCase = nullptr;
    EXPECT_EQ(S_OK, pFolder->SetNameOf(nullptr, pNew, u"DELTA", SHGDN_INFOLDER, &pCase)) << "a change of case only";
    EXPECT_EQ(Split("DELTA Zeta"), Names(pFolder, SHCONTF_FOLDERS));

    LPITEMIDLIST pOut = (LPITEMIDLIST)1;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_NAME), pFolder->SetNameOf(nullptr, pCase, u"a:b", 0, &pOut));
    EXPECT_EQ(nullptr, pOut);
    EXPECT_TRUE(FAILED(pFolder->SetNameOf(nullptr, pCase, u"Zeta", 0, nullptr))) << "the name is taken";
    host::SetReadOnlyFolder("C:\\tree");
    EXPECT_TRUE(FAILED(pFolder->SetNameOf(nullptr, pCase, u"Omega", 0, nullptr))) << "a read-only folder";
    host::SetReadOnlyFolder("C:\\tree", false);

    for (LPITEMIDLIST p : {pTree, pBeta, pNew, pCase})
        m_pMalloc->Free(p);
    pFolder->Release();
}

TEST(ShellObjects, ReleaseBeyondTheLastReferenceIsReported)
{
    host::TemporaryRoot root;
    std::vector<std::string> failures;
    host::SetFailureHandler([&](const std::string& text) { failures.push_back(text); });
    IShellFolder* pDesktop = nullptr;
    SHGetDesktopFolder(&pDesktop);
    EXPECT_EQ(1, host::ShellObjectCounts().nObjects);
    EXPECT_EQ(0u, pDesktop->Release());
    EXPECT_EQ(0, host::ShellObjectCounts().nObjects);
    pDesktop->Release();
    EXPECT_EQ(1u, failures.size()) << "a second release of the last reference";

    IMalloc* pMalloc = nullptr;
    SHGetMalloc(&pMalloc);
    void* pv = pMalloc->Alloc(10);
    EXPECT_EQ(1, host::ShellObjectCounts().nBlocks);
    pMalloc->Free(pv);
    pMalloc->Free(pv);
    EXPECT_EQ(2u, failures.size()) << "a block freed twice";
    EXPECT_EQ(0, host::ShellObjectCounts().nBlocks);
    pMalloc->Release();
    pMalloc->Release();
    EXPECT_EQ(3u, failures.size()) << "the allocator released once too often";
    host::SetFailureHandler(nullptr);
}

// The allocator knows each live block and its size through thousands given and freed in
// no order, small ones side by side and large ones far apart, and still refuses a block freed
// twice or never given.
TEST(ShellObjects, TheAllocatorKnowsEveryLiveBlock)
{
    host::TemporaryRoot root;
    std::vector<std::string> failures;
    host::SetFailureHandler([&](const std::string& text) { failures.push_back(text); });
    IMalloc* pMalloc = nullptr;
    ASSERT_EQ(S_OK, SHGetMalloc(&pMalloc));
    const size_t kBlocks = 6000;
    std::vector<void*> blocks(kBlocks);
    std::vector<size_t> sizes(kBlocks);
    for (size_t i = 0; i < kBlocks; i++) {
        sizes[i] = i % 97 == 0 ? 200000 + i : 16 + i % 50;   // some far from the others
        blocks[i] = pMalloc->Alloc(sizes[i]);
        ASSERT_NE(nullptr, blocks[i]);
    }
    std::vector<bool> live(kBlocks, true);
    auto check = [&](const char* pszWhen) {
        for (size_t i = 0; i < kBlocks; i++)
            if (live[i]) {
                ASSERT_EQ(1, pMalloc->DidAlloc(blocks[i])) << pszWhen << ": block " << i;
                ASSERT_EQ(sizes[i], pMalloc->GetSize(blocks[i])) << pszWhen << ": block " << i;
            }
    };
    check("all given");
    // Two in three freed, scrambled; then as many given again and a few grown.
    for (size_t n = 0; n < kBlocks; n++) {
        size_t i = (n * 7919) % kBlocks;
        if (i % 3) {
            pMalloc->Free(blocks[i]);
            live[i] = false;
        }
    }
    check("two in three freed");
    for (size_t i = 0; i < kBlocks; i++)
        if (!live[i]) {
            sizes[i] = 8 + i % 30;
            blocks[i] = pMalloc->Alloc(sizes[i]);
            live[i] = true;
        } else if (i % 10 == 0) {
            sizes[i] += 100;
            blocks[i] = pMalloc->Realloc(blocks[i], sizes[i]);
            ASSERT_NE(nullptr, blocks[i]);
        }
    check("given again");
    EXPECT_EQ((int)kBlocks, host::ShellObjectCounts().nBlocks);
    EXPECT_TRUE(failures.empty());
    int nOnStack = 0;
    EXPECT_EQ(0, pMalloc->DidAlloc(&nOnStack)) << "a block it never gave";
    pMalloc->Free(&nOnStack);
    EXPECT_EQ(1u, failures.size()) << "a block it never gave, freed";
    for (size_t n = 0; n < kBlocks; n++)
        pMalloc->Free(blocks[(n * 7919) % kBlocks]);
    EXPECT_EQ(0, host::ShellObjectCounts().nBlocks);
    EXPECT_EQ(0, pMalloc->DidAlloc(blocks[0]));
    pMalloc->Free(blocks[kBlocks - 1]);
    EXPECT_EQ(2u, failures.size()) << "a block freed twice";
    pMalloc->Release();
    host::SetFailureHandler(nullptr);
}

TEST_F(ShellTest, WalkingUpAndTheDesktopAsTheFileListSeesThem)
{
    // The desktop's file-system ancestors are My Computer and the desktop folder's folders;
    // its files are not.
    char desktop[MAX_PATH];
    ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop));
    ASSERT_TRUE(CreateDirectoryA((std::string(desktop) + "\\Notes").c_str(), nullptr));
    MakeFile((std::string(desktop) + "\\todo.txt").c_str());
    IEnumIDList* pEnum = nullptr;
    ASSERT_EQ(S_OK, m_pDesktop->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &pEnum));
    std::vector<std::string> ancestors, others;
    LPITEMIDLIST pidl;
    while (pEnum->Next(1, &pidl, nullptr) == S_OK) {
        ULONG a = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_BROWSABLE | SFGAO_LINK;
        LPCITEMIDLIST apidl[] = {pidl};
        ASSERT_EQ(S_OK, m_pDesktop->GetAttributesOf(1, apidl, &a));
        (a & SFGAO_FILESYSANCESTOR ? ancestors : others).push_back(Name(m_pDesktop, pidl, SHGDN_NORMAL));
        m_pMalloc->Free(pidl);
    }
    pEnum->Release();
    EXPECT_EQ((std::vector<std::string>{"My Computer", "Notes"}), ancestors);
    EXPECT_EQ((std::vector<std::string>{"todo.txt"}), others);

    // Cutting a drive's list leaves My Computer's, which has a name but no path; cutting that
    // leaves the desktop's.
    pidl = Parse("C:\\");
    ASSERT_TRUE(ILRemoveLastID(pidl));
    EXPECT_EQ("My Computer", Name(m_pDesktop, pidl, SHGDN_NORMAL));
    char path[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, path));
    IShellFolder* pParent = nullptr;
    LPCITEMIDLIST pLast = nullptr;
    ASSERT_EQ(S_OK, SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pLast));
    EXPECT_EQ(m_pDesktop, pParent) << "a one-item list's parent is the desktop";
    pParent->Release();
    ASSERT_TRUE(ILRemoveLastID(pidl));
    EXPECT_EQ(2u, ILGetSize(pidl));
    EXPECT_FALSE(ILRemoveLastID(pidl)) << "nothing to cut at the desktop";
    EXPECT_EQ("Desktop", Name(m_pDesktop, pidl, SHGDN_NORMAL));
    m_pMalloc->Free(pidl);
}

// The name space keeps a name the ANSI code page lacks letters of whole: enumerated and parsed
// from its wide name, an item names that folder; its names come wide (a STRRET of wide text) and
// its path from SHGetPathFromIDListW whole, while the ANSI path is what Windows gives an ANSI
// program: a best fit or '?' for each letter lost.
TEST_F(ShellTest, ANameTheCodePageLacksLettersOfStaysWhole)
{
    const std::u16string strMine = u"\u0628\u0627\u06CC \u0645\u0646";   // beh alef Persian-yeh, meem noon
    for (UINT nCodePage : {1252u, 1256u}) {
        SCOPED_TRACE(nCodePage);
        host::SetAnsiCodePage(nCodePage);
        std::string strHost = m_root.Path() + "/c/uni";
        std::filesystem::remove_all(strHost);
        ASSERT_EQ(0, mkdir(strHost.c_str(), 0755));
        ASSERT_EQ(0, mkdir((strHost + "/" + host::Utf8OfWide(strMine)).c_str(), 0755));
        LPITEMIDLIST pidlUni = Parse("C:\\uni");
        IShellFolder* pFolder = nullptr;
        ASSERT_TRUE(SUCCEEDED(m_pDesktop->BindToObject(pidlUni, nullptr, IID_IShellFolder, (void**)&pFolder)));
        IEnumIDList* pEnum = nullptr;
        ASSERT_EQ(S_OK, pFolder->EnumObjects(nullptr, SHCONTF_FOLDERS, &pEnum));
        LPITEMIDLIST pidlItem = nullptr;
        ULONG n = 0;
        ASSERT_EQ(S_OK, pEnum->Next(1, &pidlItem, &n));
        pEnum->Release();
        STRRET sr;
        ASSERT_TRUE(SUCCEEDED(pFolder->GetDisplayNameOf(pidlItem, SHGDN_NORMAL, &sr)));
        EXPECT_EQ((UINT)STRRET_WSTR, sr.uType) << "an offset would be ANSI text";
        WCHAR awsz[MAX_PATH];
        ASSERT_TRUE(SUCCEEDED(StrRetToBufW(&sr, pidlItem, awsz, MAX_PATH)));
        EXPECT_EQ(strMine, std::u16string(awsz));
        // Parsed by its wide name: the same item, whose path leads to it.
        std::u16string strWide = strMine;
        LPITEMIDLIST pidlParsed = nullptr;
        ASSERT_TRUE(SUCCEEDED(pFolder->ParseDisplayName(nullptr, nullptr, &strWide[0], nullptr, &pidlParsed, nullptr)));
        EXPECT_TRUE(ILIsEqual(pidlItem, pidlParsed));
        LPITEMIDLIST pidlAbs = ILCombine(pidlUni, pidlParsed);
        ASSERT_TRUE(SHGetPathFromIDListW(pidlAbs, awsz));
        EXPECT_EQ(u"C:\\uni\\" + strMine, std::u16string(awsz));
        char achPath[MAX_PATH];
        ASSERT_TRUE(SHGetPathFromIDListA(pidlAbs, achPath));
        EXPECT_STREQ(nCodePage == 1256 ? "C:\\uni\\\xC8\xC7\xED \xE3\xE4" : "C:\\uni\\??? ??", achPath);
        IShellFolder* pInner = nullptr;
        EXPECT_TRUE(SUCCEEDED(pFolder->BindToObject(pidlParsed, nullptr, IID_IShellFolder, (void**)&pInner)))
            << "bound by its item, the folder opens";
        if (pInner)
            pInner->Release();
        for (LPITEMIDLIST p : {pidlItem, pidlParsed, pidlAbs, pidlUni})
            m_pMalloc->Free(p);
        pFolder->Release();
    }
    host::SetAnsiCodePage(1256);
}
