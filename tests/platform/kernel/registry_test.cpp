#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include "child.h"

#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

const BYTE kBinary[] = {0x00, 0xFF, 0x0A, 0x0D, 0x22, 0x5D, 0x25};

std::string QueryRaw(HKEY hKey, const char* name, DWORD* pType)
{
    BYTE buf[256];
    DWORD cb = sizeof(buf);
    if (RegQueryValueExA(hKey, name, NULL, pType, buf, &cb) != ERROR_SUCCESS)
        return "<none>";
    return std::string((const char*)buf, cb);
}

std::string ReadHive()
{
    std::string s;
    FILE* f = fopen(host::HiveFile(host::Hive::LocalMachine).c_str(), "rb");
    if (f) {
        int c;
        while ((c = fgetc(f)) != EOF)
            s += (char)c;
        fclose(f);
    }
    return s;
}

} // namespace

TEST(Registry, KeysAreCaseInsensitiveAndValuesKeepTypeAndBytes)
{
    host::TemporaryRoot root;
    HKEY hKey;
    DWORD disp = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Pirod Setup\\Setup\\install", 0, NULL,
                                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hKey, &disp));
    EXPECT_EQ((DWORD)REG_CREATED_NEW_KEY, disp);
    RegCloseKey(hKey);
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\zelk\\Pirod Setup\\Setup\\Install", 0, NULL,
                                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hKey, &disp));
    EXPECT_EQ((DWORD)REG_OPENED_EXISTING_KEY, disp) << "\"Setup\\install\" and \"Setup\\Install\" are one key";

    const char* path = "C:\\Program Files\\Zelk";
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "InstallPath", 0, REG_SZ, (const BYTE*)path, (DWORD)strlen(path)));
    DWORD dw = 0x01020304;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Mode", 0, REG_DWORD, (const BYTE*)&dw, 4));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Blob", 0, REG_BINARY, kBinary, sizeof(kBinary)));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "InstallLang", 0, REG_SZ, (const BYTE*)"2", 1));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "installlang", 0, REG_DWORD, (const BYTE*)&dw, 4));

    DWORD type = 0;
    EXPECT_EQ(path, QueryRaw(hKey, "installpath", &type)) << "exact bytes, no NUL added";
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), QueryRaw(hKey, "Mode", &type));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ(std::string((const char*)kBinary, sizeof(kBinary)), QueryRaw(hKey, "Blob", &type));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    QueryRaw(hKey, "InstallLang", &type);
    EXPECT_EQ((DWORD)REG_DWORD, type) << "the last type written wins";

    DWORD cb = 2;
    BYTE small[2];
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExA(hKey, "InstallPath", NULL, NULL, small, &cb));
    EXPECT_EQ(strlen(path), cb);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(hKey, "Nothing", NULL, NULL, NULL, NULL));

    char name[64];
    DWORD cch = sizeof(name);
    HKEY hSetup;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\ZELK\\pirod setup\\SETUP", 0, KEY_READ, &hSetup));
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExA(hSetup, 0, name, &cch, NULL, NULL, NULL, NULL));
    EXPECT_STREQ("install", name) << "the first spelling is kept";
    cch = sizeof(name);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExA(hSetup, 1, name, &cch, NULL, NULL, NULL, NULL));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk")) << "a key with sub-keys stays";
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(hSetup, "Install"));
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExA(hKey, "X", 0, REG_DWORD, (const BYTE*)&dw, 4));
    RegCloseKey(hKey);
    RegCloseKey(hSetup);
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(hSetup)) << "a closed key is a stale handle";
}

TEST(Registry, FailingWritesChangeNothing)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk", &hKey));
    DWORD dw = 1;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Kept", 0, REG_DWORD, (const BYTE*)&dw, 4));
    std::string before = ReadHive();

    host::SetRegistryWriteFails(host::Hive::LocalMachine);
    dw = 2;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(hKey, "Kept", 0, REG_DWORD, (const BYTE*)&dw, 4));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueA(hKey, "Kept"));
    HKEY hNew;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\New", &hNew));
    EXPECT_EQ(before, ReadHive());
    HKEY hUser;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk", &hUser)) << "only HKLM fails";
    RegCloseKey(hUser);

    host::SetRegistryWriteFails(host::Hive::LocalMachine, false);
    DWORD type;
    EXPECT_EQ(std::string("\x01\0\0\0", 4), QueryRaw(hKey, "Kept", &type));
    RegCloseKey(hKey);
}

// The child half of the test below: reads what the parent wrote, in another process.
TEST(Registry, ChildReadsHive)
{
    if (!getenv("ZELK_REGISTRY_CHILD"))
        GTEST_SKIP() << "run by Registry.SecondProcessReadsWhatTheFirstWrote";
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zelk\\Setup", 0, KEY_READ, &hKey));
    DWORD type;
    EXPECT_EQ("from the parent", QueryRaw(hKey, "Text", &type));
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_EQ(std::string((const char*)kBinary, sizeof(kBinary)), QueryRaw(hKey, "Blob", &type));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    RegCloseKey(hKey);
    if (!HasFailure()) {
        HKEY hBack;
        RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk", &hBack);
        RegSetValueExA(hBack, "ChildSaw", 0, REG_SZ, (const BYTE*)"yes", 3);
        RegCloseKey(hBack);
    }
}

TEST(Registry, SecondProcessReadsWhatTheFirstWrote)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Setup", &hKey));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Text", 0, REG_SZ, (const BYTE*)"from the parent", 15));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Blob", 0, REG_BINARY, kBinary, sizeof(kBinary)));
    // No close, no flush: the write went through already.
    EXPECT_EQ(0, RunChildTest("ZELK_REGISTRY_CHILD=1", root.Path(), "Registry.ChildReadsHive"));
    RegCloseKey(hKey);
    HKEY hBack;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Zelk", &hBack))
        << "the child process did not read the values";
    DWORD type;
    EXPECT_EQ("yes", QueryRaw(hBack, "ChildSaw", &type));
    RegCloseKey(hBack);
}
