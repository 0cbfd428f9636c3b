// Special folders: the machine's defaults under C:, and folders the host sets.
#include "shell_fixture.h"

namespace {

// A wide path of ASCII characters as text.
std::string Narrow(const WCHAR* pwsz)
{
    std::string s;
    // The cast keeps the low byte alone: U+0141 would come out as 'A', so a wrong wide character
    // could pass for a right one.
    for (; *pwsz; pwsz++)
        s += (char)*pwsz;
    return s;
}

} // namespace

TEST_F(ShellTest, SpecialFoldersHaveDefaultsUnderC)
{
    struct Case {
        int csidl;
        const char* path;
    } cases[] = {
        {CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {CSIDL_PROGRAMS, "C:\\WINDOWS\\Start Menu\\Programs"},
        {CSIDL_COMMON_PROGRAMS, "C:\\WINDOWS\\All Users\\Start Menu\\Programs"},
        {CSIDL_DESKTOPDIRECTORY, "C:\\WINDOWS\\Desktop"},
        {CSIDL_DESKTOP, "C:\\WINDOWS\\Desktop"},   // the desktop's folder on disk
        {CSIDL_WINDOWS, "C:\\WINDOWS"},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a call that reports success without writing the path fails the
        // comparison.
        char path[MAX_PATH] = "junk";
        EXPECT_EQ(S_OK, SHGetFolderPathA(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path)) << c.csidl;
        EXPECT_STREQ(c.path, path);
        // INVALID_FILE_ATTRIBUTES has all its bits set, so the directory bit alone would also pass
        // for a missing path; hence both tests.
        DWORD dw = GetFileAttributesA(path);
        EXPECT_TRUE(dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY)) << path << " exists, as on Windows";
        strcpy(path, "junk");
        EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, c.csidl, FALSE));
        EXPECT_STREQ(c.path, path);
        WCHAR wide[MAX_PATH] = u"junk";
        EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, wide, c.csidl, FALSE));
        EXPECT_EQ(std::u16string(c.path, c.path + strlen(c.path)), std::u16string(wide)) << "the same path, widened";
        // The buffer already holds the expected path from the call above; spoiling its first
        // letter proves that the next call writes it anew.
        wide[0] = 'j';
        EXPECT_EQ(S_OK, SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, wide)) << c.csidl;
        EXPECT_EQ(std::string(c.path), Narrow(wide));
    }
    WCHAR wide[MAX_PATH] = u"junk";
    // On failure the buffer must become an empty string, so a caller that ignores the result does
    // not go on with old text.
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, wide, 0x7F, FALSE));
    EXPECT_EQ(u"", std::u16string(wide));
    char path[MAX_PATH] = "junk";
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPathA(nullptr, 0x7F, nullptr, 0, path)) << "no such folder";
    EXPECT_STREQ("", path);
}

TEST_F(ShellTest, SpecialFoldersSetByTheHost)
{
    // Made first because a lookup without fCreate succeeds only for a folder that exists, as the
    // missing common folder shows below.
    ASSERT_TRUE(CreateDirectoryA("C:\\Menus", nullptr));
    host::SetSpecialFolder(CSIDL_PROGRAMS, "C:\\Menus\\");
    host::SetSpecialFolder(CSIDL_COMMON_PROGRAMS, "C:\\Shared\\Programs");
    host::SetSpecialFolder(CSIDL_PROGRAM_FILES, "");

    char path[MAX_PATH];
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAMS, FALSE));
    EXPECT_STREQ("C:\\Menus", path) << "without the trailing backslash";

    // A set folder that is missing is not made, unless asked.
    strcpy(path, "junk");
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_COMMON_PROGRAMS, FALSE));
    EXPECT_STREQ("", path);
    // S_FALSE passes SUCCEEDED(), so a caller must compare with S_OK to learn that the folder
    // exists.
    EXPECT_EQ(S_FALSE, SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, path));
    EXPECT_STREQ("C:\\Shared\\Programs", path) << "S_FALSE gives the path of the missing folder";
    // Checks the parent, so that not even part of the path was made by the lookups above.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Shared"));
    WCHAR wide[MAX_PATH] = {'j', 0};
    EXPECT_EQ(E_FAIL, SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, wide)) << "the wide call fails";
    EXPECT_EQ(0, wide[0]);
    // Both C:\Shared and Programs are missing here, so fCreate has to make two levels. This must
    // come after the lookups that need the folder missing.
    EXPECT_TRUE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_COMMON_PROGRAMS, TRUE));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Shared\\Programs")) << "fCreate makes it";

    // An empty path: the machine has no such folder.
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, path));
    // Even fCreate cannot help, as there is no path to make.
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, TRUE));
    EXPECT_EQ(E_INVALIDARG, SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, wide));

    // The location is the folder's list in the name space.
    LPITEMIDLIST pidl = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &pidl));
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_STREQ("C:\\Menus", path);
    // The caller owns the returned list and gives it back to the shell's allocator.
    m_pMalloc->Free(pidl);
    // A marker that is not null, to show that a failed call clears the pointer; it must never be
    // followed or freed.
    pidl = (LPITEMIDLIST)1;
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAM_FILES, &pidl)));
    EXPECT_EQ(nullptr, pidl);

    // The desktop follows its folder.
    ASSERT_TRUE(CreateDirectoryA("C:\\Top", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Top\\Projects", nullptr));
    host::SetSpecialFolder(CSIDL_DESKTOPDIRECTORY, "C:\\Top");
    // The first name is My Computer, which is listed although C:\Top holds only Projects.
    EXPECT_EQ(Split("::{20D04FE0-3AEA-1069-A2D8-08002B30309D} Projects"), Names(m_pDesktop, SHCONTF_FOLDERS));
}

TEST(Com, InitialisationCountsAndClassesServed)
{
    host::TemporaryRoot root;
    IUnknown* pUnk = (IUnknown*)1;
    EXPECT_EQ(CO_E_NOTINITIALIZED, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, (void**)&pUnk));
    EXPECT_EQ(nullptr, pUnk);
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    // S_FALSE still counts as an initialisation, so two CoUninitialize calls are needed below.
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr)) << "already initialised on this thread";
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(CLSID_MyComputer, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, (void**)&pUnk));
    CoUninitialize();
    CoUninitialize();

    OLECHAR text[39];
    // The count includes the terminator: 38 characters of braces, digits and hyphens, plus one.
    // The string built next leaves it out.
    ASSERT_EQ(39, StringFromGUID2(IID_IShellFolder, text, 39));
    std::string s(text, text + 38);
    EXPECT_EQ("{000214E6-0000-0000-C000-000000000046}", s);
    // The name without a suffix stands for the ANSI interface here.
    EXPECT_TRUE(IsEqualIID(IID_IShellLinkA, IID_IShellLink));
    EXPECT_FALSE(IsEqualIID(IID_IShellFolder, IID_IEnumIDList));
}
