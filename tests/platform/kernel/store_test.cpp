// Saves of the private profile and the registry hives under what a user meets: a disk that fills
// part-way, a file marked read-only, a folder the user may not write, a kill at any moment.
#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include "../../support/faults.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

const char kIni[] = "C:\\Data\\app.ini";

std::string ProfileFile()
{
    std::string s;
    DWORD dwError;
    host::ResolvePath(kIni, &s, &dwError);
    return s;
}

DWORD SaveProfile(const std::string& value)
{
    return WritePrivateProfileStringA("Editor", "Text", value.c_str(), kIni) ? ERROR_SUCCESS : GetLastError();
}

std::string HiveFile() { return host::HiveFile(host::Hive::LocalMachine); }

DWORD SaveRegistry(const std::string& value)
{
    HKEY hKey;
    LONG r = RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk", &hKey);
    if (r != ERROR_SUCCESS)
        return (DWORD)r;
    r = RegSetValueExA(hKey, "Text", 0, REG_SZ, (const BYTE*)value.data(), (DWORD)value.size());
    RegCloseKey(hKey);
    return (DWORD)r;
}

struct StoreKind {
    const char* pszName;
    std::string (*File)();                  // the host file a save replaces
    DWORD (*Save)(const std::string&);      // ERROR_SUCCESS or the error a caller reads
};

const StoreKind kKinds[] = {
    {"profile", ProfileFile, SaveProfile},
    {"registry", HiveFile, SaveRegistry},
};

// A fresh machine whose profile and registry folders an ordinary user may write.
struct Machine {
    host::TemporaryRoot root;
    Machine()
    {
        CreateDirectoryA("C:\\Data", NULL);
        mkdir(host::RegistryFolder().c_str(), 0777);
        for (const char* sub : {"", "/c", "/c/Data"})
            faults::Share(root.Path() + sub);
        faults::Share(host::RegistryFolder());
    }
};

std::string Slurp(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<none>";
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
        s.append(buf, n);
    fclose(f);
    return s;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// The names beside path that a save's temporary files take.
int Temporaries(const std::string& path)
{
    std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp";
    int n = 0;
    if (DIR* d = opendir(FolderOf(path).c_str())) {
        while (struct dirent* e = readdir(d))
            n += strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0;
        closedir(d);
    }
    return n;
}

} // namespace

// A disk that fills part-way through the save: the save fails with ERROR_DISK_FULL and the file
// stays byte for byte, whether the disk takes nothing, one byte or a block of the new text.
TEST(Stores, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    const std::string big(65536, 'n');
    for (const StoreKind& k : kKinds) {
        for (rlim_t limit : {0, 1, 4096}) {
            SCOPED_TRACE(testing::Message() << k.pszName << ", room for " << limit << " bytes");
            Machine m;
            ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save("old"));
            const std::string before = Slurp(k.File());
            int r = faults::WithFileSizeLimit(limit, [&] {
                DWORD e = k.Save(big);
                return e == ERROR_DISK_FULL ? 0 : e == ERROR_SUCCESS ? 1 : 2;
            });
            EXPECT_EQ(0, r) << "1: the save answered success, 2: another error";
            EXPECT_EQ(before, Slurp(k.File()));
            EXPECT_EQ(0, Temporaries(k.File()));
        }
    }
}

// A volume that takes every write but fails the close of the new file: the save fails with the
// system's error, and the file stays byte for byte with no temporary left.
TEST(Stores, AFailedCloseFailsTheSaveAndKeepsTheOldFile)
{
    for (const StoreKind& k : kKinds)
        for (int nErrno : {EIO, ENOSPC}) {
            SCOPED_TRACE(testing::Message() << k.pszName << ", errno " << nErrno);
            Machine m;
            ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save("old"));
            const std::string before = Slurp(k.File());
            int r = faults::InChild([&] {
                if (!faults::FailCallFrom(SYS_close, faults::NextFreeDescriptor(), nErrno))
                    return 3;
                DWORD e = k.Save("new");
                return e == (nErrno == EIO ? ERROR_GEN_FAILURE : ERROR_DISK_FULL) ? 0 : e == ERROR_SUCCESS ? 1 : 2;
            });
            EXPECT_EQ(0, r) << "1: the save answered success, 2: another error, 3: no filter";
            EXPECT_EQ(before, Slurp(k.File()));
            EXPECT_EQ(0, Temporaries(k.File()));
        }
}

// As an ordinary user: a file marked read-only is not replaced (ERROR_ACCESS_DENIED) and stays
// read-only; in a folder the user may not write, the save says access denied too.
TEST(Stores, ReadOnlyFilesAndFoldersRefuseTheSave)
{
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        const std::string file = k.File();
        auto refused = [&] { return faults::AsOrdinaryUser([&] { return (int)k.Save("new"); }); };
        ASSERT_EQ(0, faults::AsOrdinaryUser([&] { return (int)k.Save("old"); }));
        const std::string before = Slurp(file);

        chmod(file.c_str(), 0444);
        EXPECT_EQ(ERROR_ACCESS_DENIED, refused()) << "the read-only file";
        EXPECT_EQ(before, Slurp(file));
        struct stat st;
        ASSERT_EQ(0, stat(file.c_str(), &st));
        EXPECT_EQ(0444u, st.st_mode & 0777u) << "still read-only";

        chmod(file.c_str(), 0644);
        chmod(FolderOf(file).c_str(), 0555);
        EXPECT_EQ(ERROR_ACCESS_DENIED, refused()) << "the folder closed to the user";
        chmod(FolderOf(file).c_str(), 0777);
        EXPECT_EQ(before, Slurp(file));
        EXPECT_EQ(0, Temporaries(file));
    }
}

// Killed at 30 moments spread over a run of saves, the file is always one whole text; the next
// save removes the temporary files the killed ones left, and none of a save still running.
TEST(Stores, AKilledSaveLeavesAWholeFileAndTheNextSaveClearsItsTemporary)
{
    const std::string a(65536, 'a'), b(65536, 'b');
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        const std::string file = k.File();
        ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save(b));
        const std::string textB = Slurp(file);
        ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save(a));
        const std::string textA = Slurp(file);
        auto saves = [&] {
            for (int i = 0; i < 8; i++)
                if (k.Save(i % 2 ? a : b) != ERROR_SUCCESS)
                    return 1;
            return 0;
        };
        EXPECT_GE(faults::KilledAtMoments(30, saves, [&](int i) {
                      std::string now = Slurp(file);
                      EXPECT_TRUE(now == textA || now == textB) << "kill " << i << ": " << now.size() << " bytes";
                  }),
                  29);
        // One left by a process that has ended for certain, one of a process still running.
        pid_t dead = fork();
        if (dead == 0)
            _exit(0);
        waitpid(dead, nullptr, 0);
        FILE* f = fopen((file + ".tmp" + std::to_string(dead)).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fclose(f);
        const std::string living = file + ".tmp" + std::to_string(getppid());
        f = fopen(living.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fclose(f);
        ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save("after"));
        EXPECT_EQ(1, Temporaries(file)) << "only the running process's file stays";
        EXPECT_EQ(0, access(living.c_str(), F_OK));
        unlink(living.c_str());
    }
}
