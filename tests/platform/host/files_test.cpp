#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {"C:\\Program Files", c + "/Program Files"},                         // there as spelt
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
    for (const char* bad : {"C:\\a?b", "C:\\Program Files\\a<b\\c", "C:\\Program Files\\x|"}) {
        EXPECT_EQ("<error>", Resolve(bad, &dwError)) << bad;
        EXPECT_EQ((DWORD)ERROR_INVALID_NAME, dwError) << bad;
    }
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

// A folder's names are found without case from a listing kept between lookups, or in a large
// folder from the spellings of an ASCII name; every change to the folder, by this process or
// another, must show in the next lookup. The folder of 20,000 entries is read only for the name
// in another script, after which the names asked before must still be found.
static void NamesFollowEveryChange(int nFiles)
{
    SCOPED_TRACE(nFiles);
    host::TemporaryRoot root;
    const std::string big = root.Path() + "/c/Big";
    mkdir(big.c_str(), 0777);
    auto touch = [](const std::string& path) { close(open(path.c_str(), O_CREAT | O_WRONLY, 0666)); };
    for (int i = 0; i < nFiles; i++)
        touch(big + "/f" + std::to_string(i));
    touch(big + "/ReadMe.TXT");

    EXPECT_EQ(big + "/ReadMe.TXT", Resolve("c:\\big\\readme.txt")) << "read and kept";
    EXPECT_EQ(big + "/f7", Resolve("C:\\BIG\\F7"));

    // Two names differing in case: the exact one, else the lower in byte order, from either.
    touch(big + "/aB");
    touch(big + "/Ab");
    EXPECT_EQ(big + "/aB", Resolve("C:\\Big\\aB"));
    EXPECT_EQ(big + "/Ab", Resolve("C:\\Big\\ab"));
    unlink((big + "/Ab").c_str());
    EXPECT_EQ(big + "/aB", Resolve("C:\\Big\\ab")) << "the other spelling is left";

    // Made by another process after the listing was read.
    pid_t pid = fork();
    if (pid == 0) {
        close(open((big + "/Late.txt").c_str(), O_CREAT | O_WRONLY, 0666));
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(big + "/Late.txt", Resolve("c:\\big\\LATE.TXT")) << "made by another process";

    // Renames, in the folder and out of it, through the platform and past it.
    ASSERT_TRUE(MoveFileA("C:\\big\\late.txt", "C:\\big\\Later.txt"));
    EXPECT_EQ(big + "/LATE.TXT", Resolve("c:\\big\\LATE.TXT")) << "renamed away: the caller's spelling";
    EXPECT_EQ(big + "/Later.txt", Resolve("c:\\big\\LATER.txt"));
    rename((big + "/Later.txt").c_str(), (root.Path() + "/c/Moved.txt").c_str());
    EXPECT_EQ(big + "/later.txt", Resolve("c:\\big\\later.txt")) << "moved out of the folder";
    EXPECT_EQ(root.Path() + "/c/Moved.txt", Resolve("C:\\MOVED.TXT"));
    rename((root.Path() + "/c/Moved.txt").c_str(), (big + "/Back.txt").c_str());
    EXPECT_EQ(big + "/Back.txt", Resolve("c:\\big\\back.TXT")) << "moved in";

    // Made and deleted through the platform.
    HANDLE h = CreateFileA("C:\\BIG\\New.txt", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    EXPECT_EQ(big + "/New.txt", Resolve("c:\\big\\NEW.txt"));
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA("C:\\big\\NEW.TXT", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL))
        << "no second file differing in case";
    ASSERT_TRUE(DeleteFileA("c:\\big\\new.TXT"));
    EXPECT_EQ(big + "/new.txt", Resolve("c:\\big\\new.txt")) << "deleted";
    EXPECT_EQ(big + "/f" + std::to_string(nFiles - 1), Resolve(("c:\\big\\F" + std::to_string(nFiles - 1)).c_str()));

    // Missing when asked, then made past the platform.
    EXPECT_EQ(big + "/never.txt", Resolve("c:\\big\\never.txt"));
    touch(big + "/NEVER.txt");
    EXPECT_EQ(big + "/NEVER.txt", Resolve("c:\\big\\Never.TXT"));

    // A name with a letter of the code page's own, then the names asked before.
    touch(big + "/\xC3\x9C" "ber.txt");
    EXPECT_EQ(big + "/\xC3\x9C" "ber.txt", Resolve("c:\\big\\\xFC" "BER.TXT"));
    EXPECT_EQ(big + "/ReadMe.TXT", Resolve("C:\\BIG\\README.txt"));
    EXPECT_EQ(big + "/aB", Resolve("C:\\Big\\AB"));
    EXPECT_EQ(big + "/Back.txt", Resolve("c:\\big\\BACK.txt"));
    EXPECT_EQ(big + "/NEVER.txt", Resolve("c:\\big\\never.txt"));

    // The folder itself renamed, and a new one made under its old name.
    rename(big.c_str(), (root.Path() + "/c/Old").c_str());
    mkdir(big.c_str(), 0777);
    touch(big + "/Other");
    EXPECT_EQ(big + "/readme.txt", Resolve("c:\\big\\readme.txt")) << "the new folder has no such file";
    EXPECT_EQ(big + "/Other", Resolve("c:\\big\\OTHER"));
    EXPECT_EQ(root.Path() + "/c/Old/ReadMe.TXT", Resolve("c:\\old\\README.TXT"));

    // More folders than are kept: the first is read again, with its change since.
    for (int i = 0; i < 80; i++) {
        std::string dir = root.Path() + "/c/d" + std::to_string(i);
        mkdir(dir.c_str(), 0777);
        touch(dir + "/Name");
        EXPECT_EQ(dir + "/Name", Resolve(("C:\\D" + std::to_string(i) + "\\NAME").c_str()));
    }
    unlink((root.Path() + "/c/d0/Name").c_str());
    touch(root.Path() + "/c/d0/NAME2");
    EXPECT_EQ(root.Path() + "/c/d0/name", Resolve("C:\\d0\\name"));
    EXPECT_EQ(root.Path() + "/c/d0/NAME2", Resolve("C:\\d0\\name2"));

    // A folder removed and made again in the same place.
    ASSERT_EQ(0, unlink((big + "/Other").c_str()));
    ASSERT_EQ(0, rmdir(big.c_str()));
    mkdir(big.c_str(), 0777);
    touch(big + "/Third");
    EXPECT_EQ(big + "/other", Resolve("c:\\big\\other"));
    EXPECT_EQ(big + "/Third", Resolve("c:\\big\\third"));
}

TEST(HostPaths, NamesWithoutCaseFollowEveryChangeToTheFolder)
{
    NamesFollowEveryChange(300);
    NamesFollowEveryChange(20000);
}
