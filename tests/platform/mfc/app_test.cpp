/*
 * Checks how an MFC application object stores its settings, raises message boxes and reports
 * diagnostics, with the host namespace standing in for the machine. Tests that store settings
 * create a host::TemporaryRoot first, then write through one call and read back through another,
 * often with names in different case. Message box answers must be queued before the box is raised,
 * and the host's records are read afterwards. The diagnostics test clears those records first
 * because it expects exact counts.
 */
#include <afxwin.h>
#include <host.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class TestApp : public CWinApp {
public:
    // The name passed here shows up as the message box caption, as AfxGetAppName and as the last
    // key before the section in registry mode, so changing it breaks the literals in those tests.
    TestApp() : CWinApp("Zelk Test") {}
};

} // namespace

TEST(MfcProfile, BinaryStringAndIntValuesRoundTrip)
{
    host::TemporaryRoot root;
    // Must come before InitInstance, since the profile name follows the module name: Setup.exe
    // gives Setup.INI.
    host::SetModuleFileName("C:\\Setup\\Setup.exe");
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_STREQ("Setup.INI", app.m_pszProfileName);

    // Covers each byte value once, so zeros, quotes, line ends and high bytes must all survive
    // being kept in a text file.
    BYTE all[256];
    for (int i = 0; i < 256; i++)
        all[i] = (BYTE)i;
    ASSERT_TRUE(app.WriteProfileBinary("Hist", "MRUList", all, 256));
    LPBYTE p = NULL;
    UINT n = 0;
    // Section and entry are spelt in another case than when written. On success the call allocates
    // the buffer, and the caller frees it with delete[].
    ASSERT_TRUE(app.GetProfileBinary("HIST", "mrulist", &p, &n));
    ASSERT_EQ(256u, n);
    EXPECT_EQ(0, memcmp(all, p, 256));
    delete[] p;

    // p still holds the address freed above, so the null check proves that a failed read resets
    // the pointer.
    EXPECT_FALSE(app.GetProfileBinary("Hist", "Absent", &p, &n));
    EXPECT_EQ(nullptr, p);
    // A stored value of length zero differs from a missing one: the read succeeds with n set to 0,
    // where an absent entry returns FALSE.
    ASSERT_TRUE(app.WriteProfileBinary("Hist", "Empty", all, 0));
    EXPECT_TRUE(app.GetProfileBinary("Hist", "Empty", &p, &n)) << "an empty value is there";
    EXPECT_EQ(0u, n);
    delete[] p;

    // Values as Windows keeps them: one line each, backslashes as they are, enclosing quotes
    // taken off on reading.
    ASSERT_TRUE(app.WriteProfileString("Editor", "Path", "C:\\new\\root\\"));
    // The value ends at the line break, so reading gives "line one" and drops the rest.
    ASSERT_TRUE(app.WriteProfileString("Editor", "Lines", "line one\r\nline two"));
    // Quotes protect the outer blanks: one pair is removed and the two spaces on either side stay.
    ASSERT_TRUE(app.WriteProfileString("Editor", "Quoted", "\"  spaced  \""));
    EXPECT_EQ("C:\\new\\root\\", app.GetProfileString("Editor", "Path"));
    EXPECT_EQ("line one", app.GetProfileString("Editor", "Lines"));
    EXPECT_EQ("  spaced  ", app.GetProfileString("editor", "QUOTED"));
    EXPECT_EQ("dflt", app.GetProfileString("Editor", "Missing", "dflt"));

    // The backslash is simply part of the section name. GetProfileInt returns a UINT, so -12 comes
    // back as 4294967284, hence the cast.
    EXPECT_TRUE(app.WriteProfileInt("Setup\\Install", "CurPage", -12));
    EXPECT_EQ((UINT)-12, app.GetProfileInt("setup\\install", "curpage", 5));
    EXPECT_EQ(5u, app.GetProfileInt("setup\\install", "Missing", 5));
    EXPECT_TRUE(app.WriteProfileString("Setup\\Install", "CurPage", NULL));
    EXPECT_EQ(7u, app.GetProfileInt("Setup\\Install", "CurPage", 7)) << "a NULL value deletes the key";

    // The file is in the Windows folder, one line per value.
    FILE* f = fopen("C:\\WINDOWS\\SETUP.INI", "rb");
    // Opening by an upper-case name also shows that case does not matter, as the profile name is
    // Setup.INI.
    ASSERT_NE(nullptr, f);
    fclose(f);
}

TEST(PrivateProfile, WindowsSemantics)
{
    host::TemporaryRoot root;
    const char* ini = "C:\\test.ini";
    char buf[64];
    // The result counts characters without the terminating null: five in the default, less two
    // trailing blanks, gives 3.
    EXPECT_EQ(3u, GetPrivateProfileStringA("S", "K", "def  ", buf, sizeof(buf), ini));
    EXPECT_STREQ("def", buf) << "default without trailing blanks when absent";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "value", ini));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "J", "12abc", ini));
    ASSERT_TRUE(WritePrivateProfileStringA("T", "K", "x", ini));
    // Parsing stops at the first non-digit, so "12abc" yields 12 and the default of 3 is not used.
    EXPECT_EQ(12u, GetPrivateProfileIntA("s", "j", 3, ini));
    EXPECT_EQ(3u, GetPrivateProfileStringA("S", "K", "", buf, 4, ini)) << "cut to the buffer";
    EXPECT_STREQ("val", buf);
    // A NULL key lists the section's key names in the order written, each followed by a null. The
    // count of 4 covers K, J and their nulls but not the extra null closing the list, so the
    // string is built with an explicit length.
    DWORD n = GetPrivateProfileStringA("S", NULL, "", buf, sizeof(buf), ini);
    EXPECT_EQ(std::string("K\0J\0", 4), std::string(buf, n));
    ASSERT_TRUE(WritePrivateProfileStringA("s", NULL, NULL, ini));
    n = GetPrivateProfileStringA(NULL, NULL, "", buf, sizeof(buf), ini);
    EXPECT_EQ(std::string("T\0", 2), std::string(buf, n)) << "a NULL key deletes the section";
}

TEST(MfcApp, MessageBoxesAreAnsweredByTheHost)
{
    host::TemporaryRoot root;
    TestApp app;
    host::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(IDYES, AfxMessageBox("Screen too small", MB_YESNO));
    host::RegisterString(200, "From the string table");
    host::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(IDOK, AfxMessageBox(200));
    std::vector<host::MessageBoxRecord> r = host::MessageBoxRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ("Screen too small", r[0].text);
    EXPECT_EQ("Zelk Test", r[0].caption);
    EXPECT_EQ("From the string table", r[1].text);

    std::string failure;
    // With no answer queued, the box's text goes to this handler and the call returns IDCANCEL.
    // The lambda refers to a local variable, so the handler is removed before the test ends.
    host::SetFailureHandler([&](const std::string& text) { failure = text; });
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Nobody answers"));
    host::SetFailureHandler(nullptr);
    EXPECT_NE(std::string::npos, failure.find("Nobody answers"));
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_STREQ("Zelk Test", AfxGetAppName());
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetInstanceHandle());
}

TEST(MfcDiagnostics, TraceAndAssertAreRecordedAndTheProgramGoesOn)
{
    host::ClearDebugRecords();
    // Holds the line number of the ASSERT directly below, and the TRACE is expected one line
    // further on. Keep these three statements adjacent: even a comment between them breaks the
    // line checks.
    int nLine = __LINE__ + 1;
    ASSERT(1 + 1 == 3);
    TRACE("CCPanning::CCPanning - %s\n", "No scrolling allowed or needed");
    // A failed VERIFY is recorded as an Assert too, which makes two of that kind among the three
    // records.
    VERIFY(false);
    std::vector<host::DebugRecord> r = host::DebugRecords();
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ(host::DebugKind::Assert, r[0].kind);
    EXPECT_EQ(nLine, r[0].line);
    EXPECT_NE(std::string::npos, r[0].file.find("app_test.cpp"));
    EXPECT_EQ(host::DebugKind::Trace, r[1].kind);
    EXPECT_EQ("CCPanning::CCPanning - No scrolling allowed or needed\n", r[1].text);
    EXPECT_EQ(nLine + 1, r[1].line);
    EXPECT_EQ(2, host::CountDebugRecords(host::DebugKind::Assert));
}

TEST(MfcProfile, RegistryModeUsesTheCurrentUserHive)
{
    host::TemporaryRoot root;
    TestApp app;
    // Switches the profile calls from the INI file to the registry, so it has to precede the
    // writes.
    app.SetRegistryKey("ZELK");
    BYTE data[] = {0, 1, 0xFF};
    ASSERT_TRUE(app.WriteProfileBinary("Coll", "MRUList", data, sizeof(data)));
    ASSERT_TRUE(app.WriteProfileInt("Coll", "Count", 3));
    // The percent sign shows that the value is stored as plain text and not run through a
    // formatter.
    ASSERT_TRUE(app.WriteProfileString("Coll", "Name", "%05ld"));
    HKEY hKey;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZELK\\Zelk Test\\Coll", 0, KEY_READ, &hKey));
    // Passing no data buffer asks only for the type and size, so cb comes back as 3.
    DWORD type, cb = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(hKey, "MRUList", NULL, &type, NULL, &cb));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    EXPECT_EQ(3u, cb);
    RegCloseKey(hKey);
    EXPECT_EQ(3u, app.GetProfileInt("Coll", "Count", 0));
    EXPECT_EQ("%05ld", app.GetProfileString("Coll", "Name"));
    LPBYTE p;
    UINT n;
    ASSERT_TRUE(app.GetProfileBinary("Coll", "MRUList", &p, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(0xFF, p[2]);
    delete[] p;
    EXPECT_TRUE(app.WriteProfileString("Coll", NULL, NULL)) << "a NULL entry removes the section";
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZELK\\Zelk Test\\Coll", 0, KEY_READ, &hKey));
}
