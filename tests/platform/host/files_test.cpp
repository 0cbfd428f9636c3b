#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::string Resolve(const char* path, DWORD* pdwError = nullptr)
{
    std::string hostPath;
    DWORD dwError = 0;
    bool bOk = host::ResolvePath(path, &hostPath, &dwError);
    if (pdwError)
        *pdwError = dwError;
    return bOk ? hostPath : "<error>";
}

} // namespace

TEST(HostPaths, WindowsPathsMapToHostFolders)
{
    host::TemporaryRoot root;
    const std::string c = root.Path() + "/c";
    mkdir((c + "/Program Files").c_str(), 0777);

    struct { const char* path; std::string expected; } cases[] = {
        {"C:\\", c},
        {"c:\\program files\\Zelk\\x.dat", c + "/Program Files/Zelk/x.dat"},   // existing part found without case
        {"C:\\a\\..\\PROGRAM FILES\\.\\y", c + "/Program Files/y"},
        {"C:/Program Files/z", c + "/Program Files/z"},                         // forward slashes are separators
        {"C:\\name. . ", c + "/name"},                                         // trailing dots and blanks drop
        {"Z:\\tmp", "/tmp"},
        {"rel.txt", c + "/rel.txt"},                                           // current directory C:\ .
        {"\\top.txt", c + "/top.txt"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(t.expected, Resolve(t.path)) << t.path;

    DWORD dwError;
    EXPECT_EQ("<error>", Resolve("Q:\\x", &dwError));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, dwError) << "unmapped drive";
    EXPECT_EQ("<error>", Resolve("C:\\a?b", &dwError));
    EXPECT_EQ((DWORD)ERROR_INVALID_NAME, dwError);
    EXPECT_EQ("<error>", Resolve("\\\\server\\share\\f", &dwError));
    EXPECT_EQ((DWORD)ERROR_BAD_NETPATH, dwError);

    // Each drive keeps its own current folder; "C:sub" is relative to C:'s.
    host::MapDrive('D', root.Path() + "/d");
    mkdir((root.Path() + "/d").c_str(), 0777);
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Program Files"));
    ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
    EXPECT_EQ(c + "/Program Files/sub", Resolve("C:sub"));
    EXPECT_EQ(root.Path() + "/d/sub", Resolve("sub"));
}

TEST(HostPaths, ReadOnlyFoldersRefuseChanges)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Locked", NULL));
    HANDLE h = CreateFileA("C:\\Locked\\old.txt", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    host::SetReadOnlyFolder("c:\\locked");
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA("C:\\Locked\\new.txt", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_FALSE(DeleteFileA("C:\\LOCKED\\old.txt"));
    EXPECT_FALSE(CreateDirectoryA("C:\\Locked\\Sub", NULL));
    h = CreateFileA("C:\\Locked\\old.txt", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, h) << "reading is still allowed";
    CloseHandle(h);
    EXPECT_EQ(nullptr, fopen("C:\\Locked\\x.txt", "wb"));
    EXPECT_TRUE(CreateDirectoryA("C:\\LockedNot", NULL)) << "a sibling with a longer name is not inside";
}
