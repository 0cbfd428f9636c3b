#include <windows.h>
#include <host.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

// Every reader that returns a list of names must stay inside the caller's buffer at every size,
// cutting a long list to its first nSize - 2 bytes followed by two NULs. The buffers are heap
// blocks of exactly the size passed, so the address sanitizer sees one byte written past them.
TEST(PrivateProfile, ListReadersStopWithinTheBufferAtEverySize)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\lists.ini";
    FILE* f = fopen("C:\\lists.ini", "wb");
    ASSERT_NE(nullptr, f);
    fputs("[ab]\r\nk1=v\r\nkey2=value two\r\n[cd]\r\n[efg]\r\nx=1\r\n", f);
    fclose(f);

    struct Case {
        const char* name;
        std::function<DWORD(LPSTR, DWORD)> read;
        std::string list;   // the whole list, with its NULs and the final one
    };
    const Case cases[] = {
        {"section names", [&](LPSTR b, DWORD n) { return GetPrivateProfileSectionNamesA(b, n, ini); },
         std::string("ab\0cd\0efg\0\0", 11)},
        {"null section and key", [&](LPSTR b, DWORD n) { return GetPrivateProfileStringA(NULL, NULL, "d", b, n, ini); },
         std::string("ab\0cd\0efg\0\0", 11)},
        {"keys of a section", [&](LPSTR b, DWORD n) { return GetPrivateProfileStringA("AB", NULL, "d", b, n, ini); },
         std::string("k1\0key2\0\0", 9)},
        {"section entries", [&](LPSTR b, DWORD n) { return GetPrivateProfileSectionA("ab", b, n, ini); },
         std::string("k1=v\0key2=value two\0\0", 21)},
        {"empty section", [&](LPSTR b, DWORD n) { return GetPrivateProfileSectionA("cd", b, n, ini); },
         std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        for (DWORD n = 1; n <= c.list.size() + 2; n++) {
            SCOPED_TRACE(std::string(c.name) + ", buffer of " + std::to_string(n));
            std::vector<char> buf(n, '#');
            DWORD r = c.read(buf.data(), n);
            std::string got(buf.data(), n);
            if (n >= c.list.size()) {
                EXPECT_EQ(c.list.size() - 1, r);
                EXPECT_EQ(c.list, got.substr(0, c.list.size()));
            } else if (n == 1) {
                EXPECT_EQ(0u, r);
                EXPECT_EQ('\0', got[0]);
            } else {
                EXPECT_EQ(n - 2, r);
                EXPECT_EQ(c.list.substr(0, n - 2) + std::string(2, '\0'), got);
            }
        }
    }
}

// Saving a whole state again on exit rewrites nothing when nothing changed, and such a write is
// still refused where any write would be.
TEST(PrivateProfile, AnUnchangedWriteLeavesTheFileAsItIs)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\same.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("s", "k", "v", ini));
    std::string strHost;
    DWORD dwError = 0;
    ASSERT_TRUE(host::ResolvePath(ini, &strHost, &dwError));
    struct stat before, after;
    ASSERT_EQ(0, stat(strHost.c_str(), &before));
    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", ini));
    EXPECT_TRUE(WritePrivateProfileStringA("s", "gone", NULL, ini));
    ASSERT_EQ(0, stat(strHost.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was written again";

    host::SetReadOnlyFolder("C:\\", true);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", ini));
    host::SetReadOnlyFolder("C:\\", false);

    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "w", ini));
    ASSERT_EQ(0, stat(strHost.c_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino) << "a changed value is written through";
    char buf[8];
    GetPrivateProfileStringA("s", "k", "", buf, sizeof(buf), ini);
    EXPECT_STREQ("w", buf);
}

// The profile is read afresh and written through on every call, so a file another program cuts,
// empties, rewrites, replaces or deletes between calls reads as it is now, and a value written
// afterwards is kept beside what the file then holds.
TEST(PrivateProfile, AFileChangedElsewhereBetweenCallsReadsAsItIsNow)
{
    host::TemporaryRoot root;
    const std::string strHost = root.Path() + "/c/held.ini";
    const std::string strFull = "[s]\r\nk=value\r\n";
    struct Change {
        const char* name;
        std::function<void()> apply;
        const char* value;   // k afterwards, "-" when absent
    };
    auto put = [](const std::string& path, const std::string& text) {
        FILE* f = fopen(path.c_str(), "wb");
        fputs(text.c_str(), f);
        fclose(f);
    };
    const Change changes[] = {
        {"cut in the value", [&] { ASSERT_EQ(0, truncate(strHost.c_str(), 10)); }, "val"},
        {"emptied", [&] { ASSERT_EQ(0, truncate(strHost.c_str(), 0)); }, "-"},
        {"rewritten", [&] { put(strHost, "[s]\r\nk=other\r\n"); }, "other"},
        {"replaced", [&] {
             put(strHost + ".new", "[s]\nk=new\n");
             ASSERT_EQ(0, rename((strHost + ".new").c_str(), strHost.c_str()));
         }, "new"},
        {"deleted", [&] { ASSERT_EQ(0, unlink(strHost.c_str())); }, "-"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        put(strHost, strFull);
        char buf[64];
        GetPrivateProfileStringA("s", "k", "-", buf, sizeof buf, "C:\\held.ini");
        ASSERT_STREQ("value", buf);
        c.apply();
        GetPrivateProfileStringA("s", "k", "-", buf, sizeof buf, "C:\\held.ini");
        EXPECT_STREQ(c.value, buf);
        ASSERT_TRUE(WritePrivateProfileStringA("s", "saved", "1", "C:\\held.ini"));
        EXPECT_EQ(1u, GetPrivateProfileIntA("s", "saved", 0, "C:\\held.ini"));
        GetPrivateProfileStringA("s", "k", "-", buf, sizeof buf, "C:\\held.ini");
        EXPECT_STREQ(c.value, buf) << "kept beside the value written";
    }
}
