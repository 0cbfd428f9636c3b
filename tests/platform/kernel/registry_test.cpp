#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include "child.h"

#include <stdlib.h>
#include <sys/stat.h>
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

// A value set again as it stands rewrites nothing, while an unwritable hive still refuses it and
// an open key made again (an existing one) writes nothing either.
TEST(Registry, AnUnchangedWriteLeavesTheHiveAsItIs)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Setup", &hKey));
    DWORD dw = 2;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "ProgramStatus", 0, REG_DWORD, (const BYTE*)&dw, 4));
    const std::string hive = host::HiveFile(host::Hive::LocalMachine);
    struct stat before, after;
    ASSERT_EQ(0, stat(hive.c_str(), &before));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "ProgramStatus", 0, REG_DWORD, (const BYTE*)&dw, 4));
    HKEY hAgain;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zelk\\setup", &hAgain));
    RegCloseKey(hAgain);
    ASSERT_EQ(0, stat(hive.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "the hive was written again";

    host::SetRegistryWriteFails(host::Hive::LocalMachine);
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(hKey, "ProgramStatus", 0, REG_DWORD, (const BYTE*)&dw, 4));
    host::SetRegistryWriteFails(host::Hive::LocalMachine, false);

    const std::string text = ReadHive();
    ASSERT_EQ(0, stat(hive.c_str(), &before));
    dw = 3;
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "ProgramStatus", 0, REG_DWORD, (const BYTE*)&dw, 4));
    ASSERT_EQ(0, stat(hive.c_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino) << "a changed value is written through";
    EXPECT_NE(text, ReadHive());
    DWORD type = 0;
    EXPECT_EQ(std::string("\x03\0\0\0", 4), QueryRaw(hKey, "ProgramStatus", &type));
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

// An empty sub-key name is the key of the handle itself: the usual recursive delete ends with it.
// A key with sub-keys stays, and NULL is no name.
TEST(Registry, DeletingTheEmptySubKeyDeletesTheHandlesKey)
{
    host::TemporaryRoot root;
    HKEY hKey, hKid;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk\\Gone", &hKey));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(hKey, "Kid", &hKid));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(hKey, ""));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegDeleteKeyA(hKey, NULL));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(hKid, ""));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(hKey, ""));
    HKEY h;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Zelk\\Gone", &h));
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Zelk", &h)) << "only that key went";
    RegCloseKey(h);
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExA(hKey, "v", 0, REG_SZ, (const BYTE*)"", 1));
    RegCloseKey(hKid);
    RegCloseKey(hKey);
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_CURRENT_USER, "")) << "a hive's root stays";
}

// A string stored without its zero is read with one where the buffer has room; the size read is
// the size stored. The same goes for RegEnumValue, which writes no name that does not fit, writes
// the data where it fits, and gives the type and the data's size with ERROR_MORE_DATA.
TEST(Registry, StringsWithoutTheirZeroAndSmallEnumBuffers)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk\\Strings", &hKey));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "stringtest", 0, REG_SZ, (const BYTE*)"FullStrin", 9));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "bin", 0, REG_BINARY, (const BYTE*)"ab", 2));

    const struct { const char* name; DWORD cbBuffer; LONG l; DWORD cbBack; std::string bytes; } queries[] = {
        {"stringtest", 9, ERROR_SUCCESS, 9, "FullStrin\xbd"},
        {"stringtest", 10, ERROR_SUCCESS, 9, std::string("FullStrin\0", 10)},
        {"stringtest", 8, ERROR_MORE_DATA, 9, "\xbd"},
        {"bin", 3, ERROR_SUCCESS, 2, "ab\xbd"},   // binary data gets no zero
    };
    for (const auto& q : queries) {
        for (bool bEnum : {false, true}) {
            SCOPED_TRACE(std::string(q.name) + (bEnum ? ", enumerated" : ", queried") + ", buffer " +
                         std::to_string(q.cbBuffer));
            BYTE buf[16];
            memset(buf, 0xbd, sizeof(buf));
            DWORD cb = q.cbBuffer;
            char name[16] = "";
            DWORD cch = sizeof(name);
            LONG l = bEnum ? RegEnumValueA(hKey, strcmp(q.name, "bin") == 0 ? 1 : 0, name, &cch, NULL, NULL, buf, &cb)
                           : RegQueryValueExA(hKey, q.name, NULL, NULL, buf, &cb);
            EXPECT_EQ(q.l, l);
            EXPECT_EQ(q.cbBack, cb);
            EXPECT_EQ(q.bytes, std::string((const char*)buf, q.bytes.size()));
            EXPECT_STREQ(bEnum && l == ERROR_SUCCESS ? q.name : "", name);
        }
    }

    const struct { DWORD cchName, cbData; LONG l; DWORD cchBack, cbBack; } enums[] = {
        {2, 2, ERROR_MORE_DATA, 2, 9},    // both too small
        {3, 20, ERROR_MORE_DATA, 3, 9},   // the name
        {0, 20, ERROR_MORE_DATA, 0, 9},   // the name, no room at all
        {10, 20, ERROR_MORE_DATA, 10, 9}, // the name without room for its zero
        {20, 2, ERROR_MORE_DATA, 20, 9},  // the data
        {11, 9, ERROR_SUCCESS, 10, 9},
    };
    for (const auto& e : enums) {
        SCOPED_TRACE("name " + std::to_string(e.cchName) + ", data " + std::to_string(e.cbData));
        char name[24];
        BYTE data[24];
        memset(name, 'x', sizeof(name));
        memset(data, 'x', sizeof(data));
        DWORD cch = e.cchName, cb = e.cbData, type = 1234;
        EXPECT_EQ(e.l, RegEnumValueA(hKey, 0, name, &cch, NULL, &type, data, &cb));
        EXPECT_EQ(e.cchBack, cch);
        EXPECT_EQ(e.cbBack, cb);
        EXPECT_EQ((DWORD)REG_SZ, type);
        if (e.l != ERROR_SUCCESS) {
            EXPECT_EQ('x', name[0]) << "the name is not written";
            EXPECT_EQ(e.cbData >= 9 ? 'F' : 'x', data[0]) << "the data is written where it fits";
        } else {
            EXPECT_STREQ("stringtest", name);
        }
    }
    RegCloseKey(hKey);
}

// Opening keys as Windows opens them: a predefined key by the low 32 bits of its handle,
// RegOpenKey without a sub-key giving back the key itself, an invalid key leaving the result as
// it was, and a deleted key answering ERROR_KEY_DELETED.
TEST(Registry, OpeningKeys)
{
    host::TemporaryRoot root;
    HKEY h = (HKEY)(ULONG_PTR)0x1234;
    for (HKEY hHive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(hHive, "Software", &h));
        RegCloseKey(h);
        HKEY hHigh = (HKEY)((ULONG_PTR)(ULONG)(ULONG_PTR)hHive | ((ULONG_PTR)0xdeadbeef << 32));
        for (HKEY hRoot : {hHive, hHigh}) {
            EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(hRoot, "Software", 0, KEY_READ, &h));
            EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(h));
        }
        EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(hHigh));
    }

    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_CURRENT_USER, "", &h));
    EXPECT_EQ(HKEY_CURRENT_USER, h);
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyA(NULL, NULL, &h));
    EXPECT_EQ(NULL, h);
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegOpenKeyA(HKEY_CURRENT_USER, NULL, NULL));
    h = (HKEY)(ULONG_PTR)0x1234;
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(NULL, "Software", 0, KEY_READ, &h));
    EXPECT_EQ((HKEY)(ULONG_PTR)0x1234, h);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\None", 0, KEY_READ, &h));
    EXPECT_EQ(NULL, h);

    HKEY hKey, hKid;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk\\Gone", &hKey));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(hKey, "Kid", &hKid));
    EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(hKid));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(hKey, "Kid"));
    EXPECT_EQ(ERROR_KEY_DELETED, RegFlushKey(hKid));
    EXPECT_EQ(ERROR_KEY_DELETED, RegOpenKeyExA(hKid, "x", 0, KEY_READ, &h));
    RegCloseKey(hKid);
    RegCloseKey(hKey);
}

// Asking for the size of a missing value answers 0; one DWORD may be both the type and the size.
TEST(Registry, QueriesWithSharedOrMissingOutputs)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Zelk\\Query", &hKey));
    DWORD cb = 0xdeadbeef;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(hKey, "none", NULL, NULL, NULL, &cb));
    EXPECT_EQ(0u, cb);
    BYTE buf[8];
    cb = sizeof(buf);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(hKey, "none", NULL, NULL, buf, &cb));
    EXPECT_EQ(sizeof(buf), cb) << "a buffer's size stays";

    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "BIN32", 0, REG_BINARY, (const BYTE*)"abcd", 4));
    DWORD both = 4;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(hKey, "BIN32", NULL, &both, buf, &both));
    EXPECT_EQ(4u, both);
    EXPECT_EQ(0, memcmp(buf, "abcd", 4));
    RegCloseKey(hKey);
}

// The wide form: a string value reads back through the ANSI code page as an ANSI program reads it
// on Windows, with its length in ANSI bytes (no zero added); other types keep their bytes.
TEST(Registry, WideStringValuesReadBackThroughTheAnsiCodePage)
{
    host::TemporaryRoot root;
    host::SetAnsiCodePage(1256);
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zelk", 0, NULL, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS, NULL, &hKey, NULL));
    const WCHAR kName[] = {'G', 'r', 'o', 'u', 'p', 0};
    const WCHAR kGroup[] = {0x0628, 0x0631, ' ', 'Z', 0x06A9};   // beh, reh, blank, Z, keheh; no zero
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, kName, 0, REG_SZ, (const BYTE*)kGroup, sizeof(kGroup)));
    DWORD dwType = 0;
    EXPECT_EQ("\xC8\xD1 Z\x98", QueryRaw(hKey, "Group", &dwType));
    EXPECT_EQ((DWORD)REG_SZ, dwType);
    const WCHAR kMulti[] = {'a', 0, 0x0628, 0, 0};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, kName, 0, REG_MULTI_SZ, (const BYTE*)kMulti, sizeof(kMulti)));
    EXPECT_EQ(std::string("a\0\xC8\0\0", 5), QueryRaw(hKey, "Group", &dwType));
    DWORD dw = 0x01020304;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, kName, 0, REG_DWORD, (const BYTE*)&dw, 4));
    EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), QueryRaw(hKey, "Group", &dwType));
    EXPECT_EQ(ERROR_NOACCESS, RegSetValueExW(hKey, kName, 0, REG_SZ, NULL, 2));
    RegCloseKey(hKey);
}

// Strings are kept in UTF-16, as Windows keeps them: read wide, a value holds every character it
// was written with, whatever the ANSI code page; read through the code page, a character it
// lacks is its best fit (the Persian yeh as the Arabic one at 1256, as a Windows program shows it
// under Wine) or '?'. An ANSI string reads wide as its code page's characters, and a hive written
// when strings were kept in the ANSI code page reads as it did.
TEST(Registry, StringsAreKeptWholeAndReadThroughTheCodePage)
{
    host::TemporaryRoot root;
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zelk", 0, NULL, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS, NULL, &hKey, NULL));
    const std::u16string strPath = u"C:\\\u0628\u0627\u06CC";   // beh, alef, Persian yeh
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(hKey, u"Path", 0, REG_SZ, (const BYTE*)strPath.data(),
                                            (DWORD)(strPath.size() * 2)));
    auto QueryWide = [&](LPCWSTR pwszName) {
        char16_t buf[64] = {};
        DWORD cb = sizeof(buf), dwType = 0;
        if (RegQueryValueExW(hKey, pwszName, NULL, &dwType, (LPBYTE)buf, &cb) != ERROR_SUCCESS)
            return std::u16string(u"<none>");
        return std::u16string(buf, cb / 2);
    };
    for (UINT nCodePage : {1256u, 1252u}) {
        host::SetAnsiCodePage(nCodePage);
        EXPECT_EQ(strPath, QueryWide(u"Path"));
        DWORD dwType = 0;
        EXPECT_EQ(nCodePage == 1256 ? "C:\\\xC8\xC7\xED" : "C:\\???", QueryRaw(hKey, "Path", &dwType));
    }
    host::SetAnsiCodePage(1256);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(hKey, "Ansi", 0, REG_SZ, (const BYTE*)"\xC8\xC7", 2));
    EXPECT_EQ(u"\u0628\u0627", QueryWide(u"Ansi"));
    RegCloseKey(hKey);

    FILE* f = fopen(host::HiveFile(host::Hive::LocalMachine).c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("ZELK-REGISTRY 1\n[Software\\Old]\n\"Name\"=1:C8C7\n\"Bytes\"=3:C8C7\n", f);
    fclose(f);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Old", 0, KEY_READ, &hKey));
    DWORD dwType = 0;
    EXPECT_EQ("\xC8\xC7", QueryRaw(hKey, "Name", &dwType));
    EXPECT_EQ(u"\u0628\u0627", QueryWide(u"Name"));
    EXPECT_EQ("\xC8\xC7", QueryRaw(hKey, "Bytes", &dwType)) << "binary values keep their bytes";
    RegCloseKey(hKey);
}
