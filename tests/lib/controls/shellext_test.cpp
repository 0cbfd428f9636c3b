// The shell item-ID-list class: list arithmetic, binding to the parent, names, paths and the
// references it holds.
#include "shelltest.h"
#include "ccshlext.h"

#include <objbase.h>

namespace {

// Opens the protected arithmetic to the tests.
class OpenShellExt : public CCShellExt {
public:
    using CCShellExt::CopyItemID;
    using CCShellExt::GetItemIDCount;
    using CCShellExt::GetItemIDPos;
    using CCShellExt::GetItemIDSize;
    using CCShellExt::GetNextItemID;
    using CCShellExt::GetParentID;
    using CCShellExt::IsInitialized;
};

// A list written byte by byte: items of the given sizes, item i filled with the byte 'a' + i.
std::vector<BYTE> MakeList(std::initializer_list<USHORT> sizes)
{
    std::vector<BYTE> bytes;
    BYTE fill = 'a';
    for (USHORT cb : sizes) {
        // An item starts with its size as two bytes, low byte first, and that size counts the two
        // bytes themselves. A 6 becomes 06 00 and four fill bytes, so a size below 2 would not
        // make a valid item.
        bytes.push_back((BYTE)cb);
        bytes.push_back((BYTE)(cb >> 8));
        for (int i = 2; i < cb; i++)
            bytes.push_back(fill);
        // Each item gets its own letter, so a copy taken from the wrong item differs in its bytes
        // even when the sizes agree.
        fill++;
    }
    // A zero size word ends the list. With no sizes given it is the whole list, which makes the
    // two-byte empty list the tests use.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// A cast and no copy: the pointer is good only while the vector lives and is not resized. A
// temporary vector lasts to the end of the full expression, which is long enough for the
// comparisons below.
const ITEMIDLIST* L(const std::vector<BYTE>& bytes) { return (const ITEMIDLIST*)bytes.data(); }

// The length comes from GetSize, so the string includes the zero bytes and the terminator.
// Comparing two of these compares whole lists, and a failure leaves no block behind, because the
// string owns its bytes.
std::string Bytes(const ITEMIDLIST* pidl)
{
    return std::string((const char*)pidl, CCShellExt::GetSize(pidl));
}

} // namespace

using ShellExtTest = ShellFixture;

TEST_F(ShellExtTest, SizesCountsAndPositions)
{
    // nSize counts the terminator and nItemSize does not, so they differ by 2 in each case: 20 +
    // 26 + 12 + 4 is 62, and 64 with the terminator.
    struct Case { std::initializer_list<USHORT> items; UINT nSize; int nItemSize; int nCount; };
    const Case cases[] = {
        {{}, 2, 0, 0},
        {{6}, 8, 6, 1},
        {{20, 14}, 36, 34, 2},
        {{20, 26, 12, 4}, 64, 62, 4},
    };
    OpenShellExt shell;
    for (const Case& c : cases) {
        std::vector<BYTE> list = MakeList(c.items);
        SCOPED_TRACE(testing::Message() << c.nCount << " items");
        EXPECT_EQ(c.nSize, CCShellExt::GetSize(L(list)));
        EXPECT_EQ(c.nItemSize, shell.GetItemIDSize(L(list)));
        EXPECT_EQ(c.nCount, shell.GetItemIDCount(L(list)));
        // Position n is the n-th item, the terminator at n = count, nothing past it.
        size_t offset = 0;
        int n = 0;
        // For the four-item list the offset goes through 0, 20, 46 and 58 and ends at 62, where
        // the terminator lies.
        for (USHORT cb : c.items) {
            EXPECT_EQ(list.data() + offset, shell.GetItemIDPos(L(list), n)) << "item " << n;
            offset += cb;
            n++;
        }
        EXPECT_EQ(list.data() + list.size() - 2, shell.GetItemIDPos(L(list), c.nCount)) << "the terminator";
        EXPECT_EQ(nullptr, shell.GetItemIDPos(L(list), c.nCount + 1));
        // The next item exists only when a second one does.
        const BYTE* pSecond = c.nCount >= 2 ? list.data() + *c.items.begin() : nullptr;
        EXPECT_EQ((const ITEMIDLIST*)pSecond, OpenShellExt::GetNextItemID(L(list)));
    }
    // A null list differs from an empty one here: its size is 0, while an empty list has the 2
    // bytes of its terminator.
    EXPECT_EQ(0u, CCShellExt::GetSize(nullptr));
    EXPECT_EQ(0, shell.GetItemIDSize(nullptr));
    EXPECT_EQ(0, shell.GetItemIDCount(nullptr));
    EXPECT_EQ(nullptr, shell.GetItemIDPos(nullptr, 0));
    EXPECT_EQ(nullptr, OpenShellExt::GetNextItemID(nullptr));
}

TEST_F(ShellExtTest, CopiesCutsAndAppends)
{
    OpenShellExt shell;
    std::vector<BYTE> a = MakeList({20, 14});
    std::vector<BYTE> b = MakeList({6});
    std::vector<BYTE> empty = MakeList({});

    ITEMIDLIST* p = shell.MakeCopy(L(a));
    EXPECT_EQ(Bytes(L(a)), Bytes(p));
    Free(p);
    // The count covers item bytes only. Asking for 20 of the 34 takes the first item, and the
    // added terminator makes the result 22 bytes.
    p = shell.CopyItemID(L(a), 20);
    EXPECT_EQ(Bytes(L(MakeList({20}))), Bytes(p)) << "the first bytes and a terminator";
    Free(p);
    p = shell.CopyItemID(L(a), -1);
    EXPECT_EQ(Bytes(L(a)), Bytes(p)) << "-1 copies the whole list";
    Free(p);

    p = shell.MakeRelativeCopy(L(a));
    // The last item starts at byte 20; its 14 bytes and the terminator make the 16 compared.
    EXPECT_EQ(std::string((const char*)a.data() + 20, 16), Bytes(p)) << "the last item alone";
    Free(p);
    p = shell.MakeRelativeCopy(L(empty));
    EXPECT_EQ(2u, CCShellExt::GetSize(p)) << "an empty list gives a lone terminator";
    Free(p);

    // Appending: first without its terminator, then second with its own; a null list on either
    // side gives first itself or nothing, an empty list on either side a copy of the other.
    p = shell.Append(L(a), L(b));
    // Only the first 34 bytes can match this list: MakeList fills its third item with 'c', while
    // the item in b is filled with 'a'. The tail is checked against b itself below.
    EXPECT_EQ(Bytes(L(MakeList({20, 14, 6}))).substr(0, 34), Bytes(p).substr(0, 34));
    // 34 bytes of items from the first list, then 6 and the terminator from the second.
    EXPECT_EQ(42u, CCShellExt::GetSize(p));
    EXPECT_EQ(std::string((const char*)b.data(), 8), Bytes(p).substr(34));
    Free(p);
    // The result is the vector's own memory, not an allocator block, so it must not be freed. A
    // caller of Append has to tell this case from the others.
    EXPECT_EQ(L(a), shell.Append(L(a), nullptr)) << "first itself, not a copy";
    EXPECT_EQ(nullptr, shell.Append(nullptr, L(b)));
    p = shell.Append(L(empty), L(b));
    EXPECT_EQ(Bytes(L(b)), Bytes(p));
    Free(p);
    p = shell.Append(L(a), L(empty));
    EXPECT_EQ(Bytes(L(a)), Bytes(p));
    Free(p);

    // Cutting the parent in place writes a zero size word before the last item.
    std::vector<BYTE> c = a;
    // The cut writes into the list it is given, so it works on c and leaves a whole. The first cut
    // puts the zero word at byte 20, leaving 20 + 2 bytes; the second puts it at byte 0, and then
    // there is no item to remove.
    EXPECT_EQ(1, shell.GetParentID((ITEMIDLIST*)c.data()));
    EXPECT_EQ(22u, CCShellExt::GetSize(L(c)));
    EXPECT_EQ(1, shell.GetParentID((ITEMIDLIST*)c.data()));
    EXPECT_EQ(0, shell.GetParentID((ITEMIDLIST*)c.data())) << "nothing left to cut";
    EXPECT_EQ(0, shell.GetParentID(nullptr));
}

TEST_F(ShellExtTest, CompareItemIdOrdersEqualSizesByBytes)
{
    CCShellExt shell;
    std::vector<BYTE> a = MakeList({20, 14});
    std::vector<BYTE> b = a;
    b[2] = 'z';   // first byte after the size word
    std::vector<BYTE> shorter = MakeList({20});

    EXPECT_EQ(0, shell.CompareItemID(L(a), L(a))) << "the same pointer";
    // The temporary has the same bytes at another address, so the answer of 0 has to come from the
    // contents and not from equal pointers.
    EXPECT_EQ(0, shell.CompareItemID(L(a), L(std::vector<BYTE>(a))));
    EXPECT_LT(shell.CompareItemID(L(a), L(b)), 0);
    EXPECT_GT(shell.CompareItemID(L(b), L(a)), 0);
    // The answer is -1 both ways round, so a negative result alone does not say which list comes
    // first, and the function cannot serve as a sort order for lists of mixed sizes.
    EXPECT_EQ(-1, shell.CompareItemID(L(a), L(shorter))) << "different sizes, either order";
    EXPECT_EQ(-1, shell.CompareItemID(L(shorter), L(a)));
    EXPECT_EQ(-1, shell.CompareItemID(nullptr, L(a)));
    EXPECT_EQ(-1, shell.CompareItemID(L(a), nullptr));
}

TEST_F(ShellExtTest, BindToParentCutsTheCallersList)
{
    MakeDirs({"C:\\tree", "C:\\tree\\Zeta"});
    CCShellExt shell;
    // Never filled: only its address is used, as a recognisable non-null value for an out pointer
    // that must stay untouched.
    char achName[MAX_PATH];

    // One item: the desktop answers, the list is left empty, the last item comes back.
    LPITEMIDLIST pidl = Parse("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");   // My Computer
    std::vector<BYTE> computer(MakeList({}));
    IShellFolder* pParent = nullptr;
    const ITEMIDLIST* pidlLast = nullptr;
    // Size and bytes are taken before the call, because binding shortens this same list.
    UINT cbBefore = CCShellExt::GetSize(pidl);
    std::string before = Bytes(pidl);
    ASSERT_EQ(S_OK, shell.SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pidlLast));
    EXPECT_EQ(2u, CCShellExt::GetSize(pidl)) << "the caller's list is emptied";
    EXPECT_EQ(before, Bytes(pidlLast));
    IShellFolder* pDesktop = nullptr;
    SHGetDesktopFolder(&pDesktop);
    EXPECT_EQ(pDesktop, pParent) << "the desktop's own interface";
    // The desktop pointer and the parent pointer are equal but hold a reference each, so both are
    // released.
    pDesktop->Release();
    pParent->Release();
    // The last item is a block of its own, separate from the cut list, and the caller frees both.
    // The shell function of the same name instead points into the caller's list.
    Free((void*)pidlLast);
    Free(pidl);
    EXPECT_EQ(20u + 2, cbBefore) << "one item";

    // Several items: the parent folder answers for the last one and the list names the parent.
    pidl = Parse("C:\\tree\\Zeta");
    // Parsed separately, as the expected value for the list after the cut.
    LPITEMIDLIST pidlTree = Parse("C:\\tree");
    ASSERT_EQ(S_OK, shell.SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pidlLast));
    EXPECT_EQ(Bytes(pidlTree), Bytes(pidl)) << "four items cut to three";
    STRRET sr;
    ASSERT_EQ(S_OK, pParent->GetDisplayNameOf(pidlLast, SHGDN_INFOLDER, &sr));
    char* psz = nullptr;
    shell.StrRetToBufA((ITEMIDLIST*)pidlLast, &sr, psz);
    EXPECT_STREQ("Zeta", psz);
    // Only a wide name is converted into a new block. For the other kinds psz points into sr or
    // into the item list, and freeing it would hand the allocator an address it never gave out.
    if (sr.uType == STRRET_WSTR)
        Free(psz);
    pParent->Release();
    Free((void*)pidlLast);

    // Without an out pointer for the last item the cut still happens.
    LPITEMIDLIST pidlDrive = Parse("C:\\");
    // The list already names C:\tree after the first call, so this second cut leaves the drive.
    ASSERT_EQ(S_OK, shell.SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, nullptr));
    EXPECT_EQ(Bytes(pidlDrive), Bytes(pidl));
    pParent->Release();
    Free(pidlDrive);
    Free(pidl);

    // A parent that no longer binds: an error, and the list and out pointer as they were.
    pidl = Parse("C:\\tree\\Zeta");
    // The list was parsed while the folders existed and still names them. Zeta goes first, since a
    // directory must be empty to be removed.
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree\\Zeta"));
    ASSERT_TRUE(RemoveDirectoryA("C:\\tree"));
    before = Bytes(pidl);
    // The pointer still has the value released above. Clearing it lets the check below show that a
    // failed bind stores nothing.
    pParent = nullptr;
    pidlLast = (const ITEMIDLIST*)achName;
    EXPECT_TRUE(FAILED(shell.SHBindToParent(pidl, IID_IShellFolder, (void**)&pParent, &pidlLast)));
    EXPECT_EQ(before, Bytes(pidl));
    EXPECT_EQ((const ITEMIDLIST*)achName, pidlLast);
    EXPECT_EQ(nullptr, pParent);
    Free(pidl);

    // Null and empty lists.
    std::vector<BYTE> empty = MakeList({});
    EXPECT_EQ(E_POINTER, shell.SHBindToParent(nullptr, IID_IShellFolder, (void**)&pParent, nullptr));
    EXPECT_EQ(E_POINTER, shell.SHBindToParent(L(empty), IID_IShellFolder, (void**)&pParent, nullptr));
    // The list named computer is an empty one, so this call has both an empty list and a null
    // interface pointer.
    EXPECT_EQ(E_POINTER, shell.SHBindToParent(L(computer), IID_IShellFolder, nullptr, nullptr));
    Free(pidlTree);
}

TEST_F(ShellExtTest, RootsAndPaths)
{
    struct RootCase { const char* psz; int nRoot; };
    // Only a letter with a colon, alone or followed by one backslash, counts as a root; a forward
    // slash does not.
    const RootCase roots[] = {
        {"C:", 1}, {"C:\\", 1}, {"d:", 1}, {"C:\\a", 0}, {"C", 0}, {"", 0}, {"C:/", 0}, {"\\\\", 0},
    };
    CCShellExt shell;
    for (const RootCase& c : roots)
        EXPECT_EQ(c.nRoot, shell.IsRoot(c.psz)) << c.psz;

    MakeDirs({"C:\\tree", "C:\\tree\\Beta"});
    MakeFiles({"C:\\tree\\alpha.txt"});
    struct PathCase { const char* psz; int nAnswer; };
    // The answers are 1 for a folder or drive, 0 for a file and -1 for what cannot be found,
    // wildcards and the empty text included. Letter case and a closing backslash on a folder make
    // no difference.
    const PathCase paths[] = {
        {"C:\\tree", 1}, {"C:\\tree\\", 1}, {"c:\\TREE\\beta", 1}, {"C:", 1}, {"C:\\", 1},
        {"C:\\tree\\alpha.txt", 0}, {"C:\\tree\\ALPHA.TXT", 0},
        {"C:\\tree\\missing", -1}, {"C:\\tree\\alpha.txt\\x", -1}, {"Q:\\", -1}, {"C:\\tree\\*.txt", -1},
        {"", -1},
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(c.nAnswer, shell.IsCorrectPath(c.psz)) << c.psz;
    // 303 characters, more than MAX_PATH, must be answered with -1 and not overrun a path buffer.
    std::string strLong = "C:\\" + std::string(300, 'a');
    EXPECT_EQ(-1, shell.IsCorrectPath(strLong.c_str()));
}

TEST_F(ShellExtTest, StrRetKindsAndAnsiNames)
{
    CCShellExt shell;
    char* psz = nullptr;

    STRRET sr;
    sr.uType = STRRET_CSTR;
    strcpy(sr.cStr, "Local Disk (C:)");
    // This kind carries its text inside the STRRET, so no list is needed.
    shell.StrRetToBufA(nullptr, &sr, psz);
    EXPECT_EQ(sr.cStr, psz) << "points into the STRRET";

    std::vector<BYTE> list = MakeList({8});
    // Five bytes, the closing zero included, go after the size word, which is why the offset below
    // is 2. They fit in the 6 bytes that an item of size 8 has for its contents.
    memcpy(list.data() + 2, "name\0", 5);
    sr.uType = STRRET_OFFSET;
    sr.uOffset = 2;
    shell.StrRetToBufA((ITEMIDLIST*)list.data(), &sr, psz);
    EXPECT_EQ((char*)list.data() + 2, psz) << "points into the list";

    // A wide name comes through the ANSI code page, so a Persian folder name parses back; the
    // wide text is freed on the way (the fixture counts the blocks).
    const char achPersian[] = "C:\\\xCF\xD1\xE6\xC7\xD2\xE5";
    ASSERT_TRUE(CreateDirectoryA(achPersian, nullptr));
    LPITEMIDLIST pidl = Parse(achPersian);
    IShellFolder* pDesktop = nullptr;
    SHGetDesktopFolder(&pDesktop);
    ASSERT_EQ(S_OK, pDesktop->GetDisplayNameOf(pidl, SHGDN_FORPARSING, &sr));
    ASSERT_EQ((UINT)STRRET_WSTR, sr.uType) << "full paths come wide";
    shell.StrRetToBufA(pidl, &sr, psz);
    EXPECT_STREQ(achPersian, psz);
    EXPECT_EQ(1, shell.IsCorrectPath(psz));
    // Here psz is a converted copy that belongs to the caller, unlike the two borrowed pointers
    // above.
    Free(psz);
    pDesktop->Release();
    Free(pidl);
}

TEST_F(ShellExtTest, IconsAndNames)
{
    MakeDirs({"C:\\tree"});
    CCShellExt shell;
    LPITEMIDLIST pidl = Parse("C:\\tree");
    char achName[MAX_PATH] = "";
    // The name buffer receives the folder's name without its path; the calls below pass null to
    // ask for the icon alone.
    int nSmall = shell.GetIconIndex(pidl, 0, achName, CCIconSmall);
    EXPECT_STREQ("tree", achName);
    int nOpen = shell.GetIconIndex(pidl, 0, nullptr, CCIconOpen);
    EXPECT_NE(nSmall, nOpen) << "an open folder has its own icon";
    EXPECT_EQ(nSmall, shell.GetIconIndex(pidl, 0, nullptr, (CCIconTypes)3)) << "unknown kinds are the normal icon";
    EXPECT_EQ(nSmall, shell.GetIconIndex(CString("C:\\not\\there")))
        << "a folder's icon, whether or not it exists";
    Free(pidl);
}

TEST_F(ShellExtTest, LinkTargetAndDescription)
{
    MakeDirs({"C:\\tree"});
    MakeFiles({"C:\\tree\\alpha.txt"});
    // COM has to be running before the link object is created. Both interfaces are released before
    // CoUninitialize, so no pointer outlives it.
    CoInitialize(nullptr);
    IShellLinkA* pLink = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink));
    pLink->SetPath("C:\\tree\\alpha.txt");
    pLink->SetDescription("The first letter");
    IPersistFile* pFile = nullptr;
    ASSERT_EQ(S_OK, pLink->QueryInterface(IID_IPersistFile, (void**)&pFile));
    ASSERT_EQ(S_OK, pFile->Save(u"C:\\tree\\alpha.lnk", TRUE));
    pFile->Release();
    pLink->Release();
    CoUninitialize();

    // The test has ended its own use of COM by now, so GetLinkInfo gets no help from the
    // CoInitialize above.
    CCShellExt shell;
    char achPath[MAX_PATH], achDesc[MAX_PATH];
    EXPECT_EQ(S_OK, shell.GetLinkInfo(nullptr, "C:\\tree\\alpha.lnk", achPath, achDesc));
    EXPECT_STREQ("C:\\tree\\alpha.txt", achPath);
    EXPECT_STREQ("The first letter", achDesc);
    // The buffers still hold the results of the good call, so the empty path afterwards shows that
    // the failing call cleared it.
    EXPECT_TRUE(FAILED(shell.GetLinkInfo(nullptr, "C:\\tree\\alpha.txt", achPath, achDesc)))
        << "a file that is no link";
    EXPECT_STREQ("", achPath) << "outputs are emptied first";
}

TEST_F(ShellExtTest, CopiesHoldTheirOwnReferences)
{
    // The fixture's check at the end sees every reference given back exactly once.
    OpenShellExt* pFirst = new OpenShellExt;
    ASSERT_EQ(S_OK, pFirst->IsInitialized());
    CCShellExt copy(*pFirst);
    CCShellExt assigned;
    assigned = copy;
    // Self-assignment must neither drop the references the object is about to keep nor count them
    // twice; the fixture's totals would show either.
    assigned = assigned;
    delete pFirst;
    std::vector<BYTE> list = MakeList({6});
    ITEMIDLIST* p = copy.MakeCopy(L(list));
    ASSERT_TRUE(p) << "the copy still has the allocator after the original is gone";
    Free(p);
    // The assigned object got its state through copy, not straight from the deleted original, and
    // must still answer.
    EXPECT_EQ(1, assigned.IsCorrectPath("C:\\"));
}
