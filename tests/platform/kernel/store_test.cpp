// Saves of the private profile, the registry hives and shell links under what a user meets: a
// disk that fills part-way, a file marked read-only, a folder the user may not write, a kill at
// any moment, a second process saving the same file at once, files of the user's beside it.
#include <windows.h>
#include <shlobj.h>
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

#include <set>
#include <string>

namespace {

const char kIni[] = "C:\\Data\\app.ini";
const char kLink[] = "C:\\Data\\app.lnk";

std::string HostOf(const char* pszPath)
{
    std::string s;
    DWORD dwError;
    host::ResolvePath(pszPath, &s, &dwError);
    return s;
}

std::string ProfileFile() { return HostOf(kIni); }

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

std::string LinkFile() { return HostOf(kLink); }

// A link whose description is the value (a link's strings hold at most 65,535 characters).
DWORD SaveLink(const std::string& value)
{
    CoInitialize(nullptr);
    IShellLinkA* pLink = nullptr;
    IPersistFile* pFile = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&pLink);
    if (SUCCEEDED(hr)) {
        pLink->SetPath("C:\\target.txt");   // a link holds its target's times: one that stays
        pLink->SetDescription(value.substr(0, 30000).c_str());
        hr = pLink->QueryInterface(IID_IPersistFile, (void**)&pFile);
    }
    if (SUCCEEDED(hr))
        hr = pFile->Save(u"C:\\Data\\app.lnk", TRUE);
    if (pFile)
        pFile->Release();
    if (pLink)
        pLink->Release();
    CoUninitialize();
    return SUCCEEDED(hr) ? ERROR_SUCCESS : (DWORD)HRESULT_CODE(hr);
}

struct StoreKind {
    const char* pszName;
    std::string (*File)();                  // the host file a save replaces
    DWORD (*Save)(const std::string&);      // ERROR_SUCCESS or the error a caller reads
};

const StoreKind kKinds[] = {
    {"profile", ProfileFile, SaveProfile},
    {"registry", HiveFile, SaveRegistry},
    {"link", LinkFile, SaveLink},
};

// A fresh machine whose profile, link and registry folders an ordinary user may write.
struct Machine {
    host::TemporaryRoot root;
    Machine()
    {
        CreateDirectoryA("C:\\Data", NULL);
        CloseHandle(CreateFileA("C:\\target.txt", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL));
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

// The names beside path that are neither the file nor the user's own.
std::set<std::string> Others(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::set<std::string> others;
    if (DIR* d = opendir(FolderOf(path).c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && n != name && n != name + "$" && n != name + ".tmp2024")
                others.insert(n);
        }
        closedir(d);
    }
    return others;
}

// Whether a name is one a save of path gives its own file: "<name>$" and eight hexadecimal digits.
bool IsSavesOwn(const std::string& path, const std::string& other)
{
    std::string prefix = path.substr(path.find_last_of('/') + 1) + "$";
    return other.size() == prefix.size() + 8 && other.compare(0, prefix.size(), prefix) == 0 &&
           other.find_first_not_of("0123456789ABCDEF", prefix.size()) == std::string::npos;
}

// The file's text after a save of the value.
std::string SavedText(const StoreKind& k, const std::string& value)
{
    EXPECT_EQ((DWORD)ERROR_SUCCESS, k.Save(value));
    return Slurp(k.File());
}

mode_t ModeOf(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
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
            faults::UsersFiles users(k.File());
            int r = faults::WithFileSizeLimit(limit, [&] {
                DWORD e = k.Save(big);
                return e == ERROR_DISK_FULL ? 0 : e == ERROR_SUCCESS ? 1 : 2;
            });
            EXPECT_EQ(0, r) << "1: the save answered success, 2: another error";
            EXPECT_EQ(before, Slurp(k.File()));
            EXPECT_TRUE(Others(k.File()).empty());
            EXPECT_TRUE(users.Untouched());
        }
    }
}

// A volume that takes every write but fails the close of the new file: the save fails with the
// system's error, and the file stays byte for byte with nothing of the save left.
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
            EXPECT_TRUE(Others(k.File()).empty());
        }
}

// A file marked read-only is not replaced (ERROR_ACCESS_DENIED), by root as by an ordinary user,
// and stays read-only; nor is a folder at the file's name. In a folder an ordinary user may not
// write, the save says access denied too.
TEST(Stores, ReadOnlyFilesFoldersAndClosedFoldersRefuseTheSave)
{
    const bool bRoot = geteuid() == 0;
    if (!bRoot)
        printf("[ note     ] not run as root: the refusals are checked for this user only\n");
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        const std::string file = k.File();
        auto asUser = [&] { return faults::AsOrdinaryUser([&] { return (int)k.Save("new"); }); };
        auto asRoot = [&] { return faults::InChild([&] { return (int)k.Save("new"); }); };
        ASSERT_EQ(0, faults::AsOrdinaryUser([&] { return (int)k.Save("old"); }));
        const std::string before = Slurp(file);

        chmod(file.c_str(), 0444);
        EXPECT_EQ(ERROR_ACCESS_DENIED, asUser()) << "the read-only file";
        if (bRoot)
            EXPECT_EQ(ERROR_ACCESS_DENIED, asRoot()) << "the read-only file, as root";
        EXPECT_EQ(before, Slurp(file));
        EXPECT_EQ(0444u, ModeOf(file)) << "still read-only";

        chmod(file.c_str(), 0644);
        chmod(FolderOf(file).c_str(), 0555);
        EXPECT_EQ(ERROR_ACCESS_DENIED, asUser()) << "the folder closed to the user";
        chmod(FolderOf(file).c_str(), 0777);
        EXPECT_EQ(before, Slurp(file));
        EXPECT_TRUE(Others(file).empty());

        // The registry's hive is the platform's own file: no folder of the user's takes its name.
        if (k.File == HiveFile)
            continue;
        ASSERT_EQ(0, unlink(file.c_str()));
        ASSERT_EQ(0, mkdir(file.c_str(), 0777));
        EXPECT_EQ(ERROR_ACCESS_DENIED, asRoot()) << "a folder at the name, as this user";
        EXPECT_EQ(ERROR_ACCESS_DENIED, asUser()) << "a folder at the name";
        struct stat st;
        EXPECT_TRUE(stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << "the folder stays";
        EXPECT_TRUE(Others(file).empty());
    }
}

// A save keeps the file's permissions (a file only its owner may read stays so) and its owner
// and group, also where root saves a file of another user's.
TEST(Stores, ASaveKeepsTheFilesPermissionsAndOwner)
{
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save("old"));
        // Each save in a process of its own, with a text of its own: one that changed nothing
        // would not replace the file.
        EXPECT_EQ("", faults::WhatSavesChange(k.File(), [&] { return k.Save(std::to_string(getpid())) == ERROR_SUCCESS; }));
    }
}

// Killed at 30 moments spread over a run of saves, the file is always one whole text and the
// user's files beside it are untouched; what a killed save may leave is its own file, named as
// such. Killed at its first write, a save leaves nothing at all: its file has no name until it
// is whole.
TEST(Stores, AKilledSaveLeavesAWholeFileAndTouchesNoOther)
{
    const std::string a(65536, 'a'), b(65536, 'b');
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        const std::string file = k.File(), textB = SavedText(k, b), textA = SavedText(k, a);
        faults::UsersFiles users(file);

        int r = faults::InChild([&] {
            if (!faults::KillAtCallFrom(SYS_write, faults::NextFreeDescriptor()))
                return 3;
            k.Save(b);
            return 0;
        });
        EXPECT_EQ(128 + SIGSYS, r) << "0: the save wrote nothing, 3: no filter";
        EXPECT_EQ(textA, Slurp(file));
        EXPECT_TRUE(Others(file).empty()) << "nothing named before the file is whole";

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
        ASSERT_EQ((DWORD)ERROR_SUCCESS, k.Save("after"));
        EXPECT_TRUE(users.Untouched());
        for (const std::string& other : Others(file))
            EXPECT_TRUE(IsSavesOwn(file, other)) << other;
    }
}

// Two processes saving the same file at once, 20 times: each save answers success and the file
// is always one of them whole, with nothing of either save left beside it.
TEST(Stores, TwoProcessesSavingAtOnceLeaveOneWholeSave)
{
    const std::string a(65536, 'a'), b(40000, 'b');
    for (const StoreKind& k : kKinds) {
        SCOPED_TRACE(k.pszName);
        Machine m;
        const std::string file = k.File(), textB = SavedText(k, b), textA = SavedText(k, a);
        faults::UsersFiles users(file);
        EXPECT_EQ(std::make_pair(0, 0),
                  faults::SavesAtOnce<std::string>(
                      20, [&] { return k.Save(a) == ERROR_SUCCESS; }, [&] { return k.Save(b) == ERROR_SUCCESS; },
                      [&] { return Slurp(file); }, textA, textB))
            << "of 20 times, how often a save failed, how often the file was neither save whole";
        EXPECT_TRUE(Others(file).empty());
        EXPECT_TRUE(users.Untouched());
    }
}

// Two processes writing 300 keys each into one profile (and 300 values into one hive) at once:
// every read, change and write is one step among both processes', so none is lost.
TEST(Stores, TwoProcessesWritingKeysLoseNone)
{
    Machine m;
    auto profileKeys = [](char chWho) {
        for (int i = 0; i < 300; i++) {
            std::string key = chWho + std::to_string(i);
            if (!WritePrivateProfileStringA("Keys", key.c_str(), key.c_str(), kIni))
                return 1;
        }
        return 0;
    };
    auto registryValues = [](char chWho) {
        HKEY hKey;
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Keys", &hKey) != ERROR_SUCCESS)
            return 1;
        for (int i = 0; i < 300; i++) {
            std::string name = chWho + std::to_string(i);
            if (RegSetValueExA(hKey, name.c_str(), 0, REG_SZ, (const BYTE*)name.c_str(), (DWORD)name.size() + 1) !=
                ERROR_SUCCESS)
                return 1;
        }
        RegCloseKey(hKey);
        return 0;
    };
    auto bothWrote = [](int, int ra, int rb) { EXPECT_TRUE(ra == 0 && rb == 0) << ra << ", " << rb; };
    faults::AtOnce(1, [&] { return profileKeys('a'); }, [&] { return profileKeys('b'); }, bothWrote);
    faults::AtOnce(1, [&] { return registryValues('a'); }, [&] { return registryValues('b'); }, bothWrote);
    int nLostKeys = 0, nLostValues = 0;
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Keys", &hKey));
    for (char chWho : {'a', 'b'})
        for (int i = 0; i < 300; i++) {
            std::string name = chWho + std::to_string(i);
            char buf[16] = {};
            GetPrivateProfileStringA("Keys", name.c_str(), "", buf, sizeof buf, kIni);
            nLostKeys += name != buf;
            DWORD cb = sizeof buf;
            buf[0] = 0;
            RegQueryValueExA(hKey, name.c_str(), NULL, NULL, (BYTE*)buf, &cb);
            nLostValues += name != buf;
        }
    RegCloseKey(hKey);
    EXPECT_EQ(0, nLostKeys) << "of 600 profile keys";
    EXPECT_EQ(0, nLostValues) << "of 600 registry values";
    EXPECT_TRUE(Others(ProfileFile()).empty()) << "the lock leaves no file of its own";
}

// The first key of a machine, made by two processes at once: the hive's folder is not there yet
// for either to lock, and neither key may be lost. 20 times, each on a machine with no hive.
TEST(Stores, TwoProcessesMakingTheFirstKeysLoseNone)
{
    Machine m;
    const std::string folder = host::RegistryFolder();
    auto makeKey = [](const char* pszKey) {
        HKEY hKey;
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, pszKey, &hKey) != ERROR_SUCCESS)
            return 1;
        RegCloseKey(hKey);
        return 0;
    };
    auto has = [](const char* pszKey) {
        HKEY hKey;
        if (RegOpenKeyA(HKEY_LOCAL_MACHINE, pszKey, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    };
    auto noHive = [&] {
        unlink(HiveFile().c_str());
        rmdir(folder.c_str());
    };
    noHive();
    int nFailed = 0, nLost = 0;
    faults::AtOnce(
        20, [&] { return makeKey("Software\\A"); }, [&] { return makeKey("Software\\B"); },
        [&](int, int ra, int rb) {
            nFailed += ra != 0 || rb != 0;
            nLost += !has("Software\\A") + !has("Software\\B");
            noHive();
        });
    EXPECT_EQ(0, nFailed) << "of 20 times, how often a key was not made";
    EXPECT_EQ(0, nLost) << "of 40 keys made";
}
