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
// cutting a list that does not fit with a byte to spare to its first nSize - 2 bytes followed by
// two NULs (a list of exactly the buffer's size is cut too, as Windows cuts it). The buffers are heap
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
            if (n > c.list.size()) {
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

namespace {

void PutFile(const char* path, const std::string& text)
{
    FILE* f = fopen(path, "wb");
    ASSERT_NE(nullptr, f);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string FileText(const char* path)
{
    std::string s;
    FILE* f = fopen(path, "rb");
    if (!f)
        return "<none>";
    for (int c; (c = fgetc(f)) != EOF;)
        s += (char)c;
    fclose(f);
    return s;
}

std::string Read(const char* section, const char* key, const char* ini)
{
    char buf[256];
    DWORD n = GetPrivateProfileStringA(section, key, "<default>", buf, sizeof(buf), ini);
    return std::string(buf, n);
}

std::string Section(const char* section, const char* ini)
{
    char buf[256];
    DWORD n = GetPrivateProfileSectionA(section, buf, sizeof(buf), ini);
    return std::string(buf, n);
}

} // namespace

// A backslash is an ordinary character: folders, shares and anything else read and write as they
// stand. Only the blanks at either end and one pair of enclosing quotes go on reading.
TEST(PrivateProfile, ValuesReadAndWriteAsTheyStand)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\values.ini";
    PutFile(ini, "[s]\r\nDir=C:\\Program Files\\new\\root\r\nUNC=\\\\server\\share\r\nEsc=a\\\\b\\r\\n\r\n"
                 "Quoted=\"in quotes\"\r\nPadded=   both ends  \r\nHalf=\"open\r\n");
    const struct { const char* key; const char* value; } reads[] = {
        {"Dir", "C:\\Program Files\\new\\root"},
        {"UNC", "\\\\server\\share"},
        {"Esc", "a\\\\b\\r\\n"},
        {"Quoted", "in quotes"},
        {"Padded", "both ends"},
        {"Half", "\"open"},
    };
    for (const auto& r : reads)
        EXPECT_EQ(r.value, Read("s", r.key, ini)) << r.key;

    const char* written[] = {"C:\\new\\root", "\\\\server\\share\\", "\"q\"", "x\\", "\\n"};
    PutFile(ini, "");
    std::string expected = "[w]\r\n";
    for (size_t i = 0; i < sizeof(written) / sizeof(written[0]); i++) {
        std::string key = "k" + std::to_string(i);
        ASSERT_TRUE(WritePrivateProfileStringA("w", key.c_str(), written[i], ini));
        expected += key + "=" + written[i] + "\r\n";
    }
    EXPECT_EQ(expected, FileText(ini)) << "written as given";
    EXPECT_EQ("C:\\new\\root", Read("w", "k0", ini));
    EXPECT_EQ("x\\", Read("w", "k3", ini));
}

// Lines end in CR LF, LF or CR alone. A section's lines come back whole, those without '=' too,
// but not comments; the list of keys has only the entries. A new section follows the last line
// directly.
TEST(PrivateProfile, LineEndsSectionLinesAndNewSections)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\lines.ini";
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(eol[0] == '\n' ? "LF" : eol[1] ? "CR LF" : "CR");
        std::string text;
        for (const char* line : {"[a]", "k=1", "name3", ";comment", "  spaced  ", "=val5", "[b]", "k=2"})
            text += std::string(line) + eol;
        PutFile(ini, text);
        EXPECT_EQ("1", Read("a", "k", ini));
        EXPECT_EQ("2", Read("b", "k", ini));
        EXPECT_EQ(std::string("k=1\0name3\0spaced\0=val5\0", 23), Section("a", ini));
        EXPECT_EQ(std::string("k\0\0", 3), Read("a", NULL, ini));
        EXPECT_EQ(std::string("a\0b\0", 4), Read(NULL, NULL, ini));
    }
    PutFile(ini, "[a]\r\nk=1\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("b", "k", "2", ini));
    ASSERT_TRUE(WritePrivateProfileSectionA("c", "x=3\0y\0", ini));
    EXPECT_EQ("[a]\r\nk=1\r\n[b]\r\nk=2\r\n[c]\r\nx=3\r\ny\r\n", FileText(ini));
}

// A NULL file name is win.ini in the Windows folder; an empty one is no file at all.
TEST(PrivateProfile, NullFileNameIsWinIniEmptyNameIsNone)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(WritePrivateProfileStringA("probe", "k", "v", NULL));
    EXPECT_EQ("[probe]\r\nk=v\r\n", FileText("C:\\WINDOWS\\win.ini"));
    EXPECT_EQ("v", Read("probe", "k", NULL));
    EXPECT_EQ(std::string("k=v\0", 4), Section("probe", NULL));

    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("probe", "k", "w", ""));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ("<default>", Read("probe", "k", ""));
    EXPECT_EQ("v", Read("probe", "k", "win.ini")) << "a bare name is in the Windows folder";
}

// A file that another handle holds without sharing is refused as CreateFile would refuse it: a
// write needs both reading and writing shared, a read needs reading shared (and then gives the
// default).
TEST(PrivateProfile, FileHeldWithoutSharingIsRefused)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\held.ini";
    const struct { DWORD dwAccess, dwShare; bool bWrites, bReads; } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, false, true},
        {GENERIC_READ, FILE_SHARE_WRITE, false, false},
        {GENERIC_WRITE, FILE_SHARE_READ, false, true},
        {GENERIC_READ | GENERIC_WRITE, 0, false, false},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("access " + std::to_string(c.dwAccess) + ", share " + std::to_string(c.dwShare));
        PutFile(ini, "[s]\r\nk=1\r\n");
        HANDLE h = CreateFileA(ini, c.dwAccess, c.dwShare, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        SetLastError(0);
        EXPECT_EQ(c.bWrites, (bool)WritePrivateProfileStringA("s", "k", "2", ini));
        EXPECT_EQ(c.bWrites ? 0u : (DWORD)ERROR_SHARING_VIOLATION, GetLastError());
        EXPECT_EQ(c.bReads ? (c.bWrites ? "2" : "1") : "<default>", Read("s", "k", ini));
        CloseHandle(h);
        EXPECT_EQ(c.bWrites ? "2" : "1", Read("s", "k", ini)) << "nothing left held";
    }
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

// The integer reader is the string reader's answer read as a number: an empty value is the
// default, and a NULL key or section reads the first name of the list that comes back.
TEST(PrivateProfile, IntReadsWhatTheStringReaderReturns)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\int.ini";
    PutFile(ini, "[s]\r\nk=42\r\nempty=\r\n[t]\r\n5x=9\r\n[u]\r\n");
    const struct {
        const char* section;
        const char* key;
        UINT expected;
    } cases[] = {
        {"s", "k", 42},
        {"s", "empty", 70},
        {"s", "none", 70},
        {"t", NULL, 5},       // the key list "5x"
        {NULL, NULL, 0},      // the section list "s", no digits
        {NULL, "k", 0},
        {"u", NULL, 70},      // an empty section lists nothing
        {"none", NULL, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + "/" + (c.key ? c.key : "(null)"));
        EXPECT_EQ(c.expected, GetPrivateProfileIntA(c.section, c.key, 70, ini));
    }
    EXPECT_EQ(70u, GetPrivateProfileIntA(NULL, NULL, 70, "C:\\missing.ini"));
}

// A section read sets the last error as Windows does: none for an existing file, whether the
// section is there or not; ERROR_FILE_NOT_FOUND for a missing one. A line ends at a NUL byte.
TEST(PrivateProfile, SectionReadErrorsAndNulBytes)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\sect.ini";
    PutFile(ini, std::string("[a]\r\nk=1\r\n[b]\r\n=val5\r\n\0\r\nx\0y\r\n", 30));
    const struct {
        const char* section;
        const char* file;
        std::string list;
        DWORD error;
    } cases[] = {
        {"a", ini, std::string("k=1\0", 4), ERROR_SUCCESS},
        {"b", ini, std::string("=val5\0x\0", 8), ERROR_SUCCESS},
        {"none", ini, "", ERROR_SUCCESS},
        {"a", "C:\\missing.ini", "", ERROR_FILE_NOT_FOUND},
        {"a", NULL, "", ERROR_FILE_NOT_FOUND},   // no win.ini yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " in " + (c.file ? c.file : "(null)"));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(c.list, Section(c.section, c.file));
        EXPECT_EQ(c.error, GetLastError());
    }
}

// Writing with a NULL section fails with ERROR_FILE_NOT_FOUND and makes no file; deleting a key or
// a section that is not there succeeds and leaves a missing file made, empty.
TEST(PrivateProfile, WritesWithNullArguments)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\nulls.ini";
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(WritePrivateProfileStringA(NULL, "k", "v", ini));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ("<none>", FileText(ini));

    EXPECT_TRUE(WritePrivateProfileStringA("App", NULL, "v", ini));
    EXPECT_EQ("", FileText(ini));
    ASSERT_EQ(0, remove(ini));
    EXPECT_TRUE(WritePrivateProfileStringA("App", "k", NULL, ini));
    EXPECT_EQ("", FileText(ini));

    PutFile(ini, "[a]\nk=1\n");
    EXPECT_TRUE(WritePrivateProfileStringA("App", "k", NULL, ini));
    EXPECT_TRUE(WritePrivateProfileStringA("App", NULL, NULL, ini));
    EXPECT_EQ("[a]\nk=1\n", FileText(ini)) << "an existing file is left as it is";
}
