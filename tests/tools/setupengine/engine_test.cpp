// The stand-in install engine: the program it starts finds the laid-out machine, its raw command
// line, its program folder and the host settings the options passed; the engine then prints the
// registry key and the profile the program left.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../support/run.h"

namespace {

// Runs an install engine as a separate process and checks its captured output. The engine is told
// to start this same test binary, found through SelfPath(), with a gtest filter that selects
// EngineChild.ReportsTheMachine; that child prints what Windows calls answer and leaves registry
// values and a profile entry behind. The parent test then searches the output for the child's
// lines and for the engine's own listing of the key and profile. ZELK_CMDLINE in the environment
// tells the two roles apart, so in an ordinary run the child test skips itself before it writes
// anything.
std::string SelfPath()
{
    char ach[4096];
    ssize_t n = readlink("/proc/self/exe", ach, sizeof(ach) - 1);
    // readlink writes no terminator, so the length comes from n; a failure returns -1 and yields
    // an empty path.
    return std::string(ach, n > 0 ? size_t(n) : 0);
}

// The program the engine starts: reports what it finds and answers as the installer would.
TEST(EngineChild, ReportsTheMachine)
{
    if (!getenv("ZELK_CMDLINE"))
        GTEST_SKIP() << "started by SetupEngine.LaysOutTheMachineAndPrintsTheAnswers";
    char ach[MAX_PATH];
    GetModuleFileNameA(NULL, ach, MAX_PATH);
    printf("module %s\n", ach);
    printf("cmdline %s\n", GetCommandLineA());
    DWORD dwAttr = GetFileAttributesA("C:\\Setup\\Er00324.cdf");
    printf("skin %d\n", dwAttr != INVALID_FILE_ATTRIBUTES);
    printf("font %d\n", GetFileAttributesA("C:\\Setup\\Er00296.cdf") != INVALID_FILE_ATTRIBUTES);
    for (int nCsidl : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
        SHGetSpecialFolderPathA(NULL, ach, nCsidl, FALSE);
        std::string strFind = std::string(ach) + "\\Zelk";
        DWORD dw = GetFileAttributesA(strFind.c_str());
        // INVALID_FILE_ATTRIBUTES has the directory bit set too, so a missing folder must be ruled
        // out before that bit is tested.
        printf("group %d\n", dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
    printf("setup type %u\n", GetPrivateProfileIntA("Setup\\Install", "SetupType", 0, "Setup.INI"));
    ULARGE_INTEGER avail = {}, total = {}, free = {};
    GetDiskFreeSpaceExA("C:\\", &avail, &total, &free);
    printf("free %llu\n", (unsigned long long)avail.QuadPart);
    printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Prints 0 when the folder is refused, which is what the parent expects for the path it passes
    // with --read-only.
    printf("locked %d\n", CreateDirectoryA("C:\\Program Files\\Locked", NULL));
    HKEY hk;
    DWORD dwDisp;
    LONG l = RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zelk\\Pirod Setup\\Setup\\Install", 0, NULL,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &hk, &dwDisp);
    // A failure here is passed over, not asserted: under --registry-fails the parent still needs
    // exit code 0 and looks for "(no key)".
    if (l == ERROR_SUCCESS) {
        DWORD dwStatus = 1;
        RegSetValueExA(hk, "ProgramStatus", 0, REG_DWORD, (const BYTE*)&dwStatus, 4);
        RegSetValueExA(hk, "MsgBoxFeadBack", 0, REG_SZ, (const BYTE*)"6", 1);
        RegCloseKey(hk);
    }
    // A bare file name means the Windows directory, hence the parent's "[profile
    // C:\WINDOWS\Setup.INI]".
    WritePrivateProfileStringA("LicenceKp", "BitSetLock", "BA", "Setup.INI");
}

TEST(SetupEngine, LaysOutTheMachineAndPrintsTheAnswers)
{
    char achRoot[] = "/tmp/setupengineXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(achRoot));
    // The single quotes carry double quotes, spaces, backslashes and $$$ through a shell
    // unchanged.
    std::string strCmd = std::string(ZELK_SETUP_ENGINE) + " --root " + achRoot + " --program " + SelfPath() +
                         " --cmdline '\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$$'" +
                         " --maintenance '2,1,C:\\Program Files\\Zelk\\Pirod1.3,C:\\Program Files\\Zelk\\Utility'" +
                         " --free C:=816840704 --screen 1024x768 --read-only 'C:\\Program Files\\Locked'" +
                         " -- --gtest_filter=EngineChild.ReportsTheMachine";
    ProgramRun r = RunProgram(strCmd);
    ASSERT_EQ(0, r.nExit) << r.out;
    const char* kExpected[] = {
        "module C:\\Setup\\Setup.exe\n",
        "cmdline \"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$$\n",
        "skin 1\n",
        "font 1\n",
        "group 1\ngroup 1\n",
        "setup type 2\n",
        "free 816840704\n",
        "screen 1024 768\n",
        "locked 0\n",
        "exit 0\n",
        "[HKEY_LOCAL_MACHINE\\Software\\Zelk\\Pirod Setup\\Setup\\Install]\n",
        "ProgramStatus REG_DWORD 1\n",
        "MsgBoxFeadBack REG_SZ \"6\"\n",
        "[profile C:\\WINDOWS\\Setup.INI]\n",
        "InstallPath=C:\\Program Files\\Zelk\\Pirod1.3\n",
        "BitSetLock=BA\n",
    };
    // Strings are searched for separately, so their order is not checked; "group 1" twice in one
    // string demands both folder lines in a row.
    for (const char* psz : kExpected)
        EXPECT_NE(std::string::npos, r.out.find(psz)) << "expected: " << psz << "in:\n" << r.out;

    // Writes to the machine's registry fail when asked: the key is not there afterwards.
    char achRoot2[] = "/tmp/setupengineXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(achRoot2));
    // Without --cmdline and --maintenance the child shows the defaults: the arguments "2" and "1",
    // and setup type 0.
    r = RunProgram(std::string(ZELK_SETUP_ENGINE) + " --root " + achRoot2 + " --program " + SelfPath() +
                   " --registry-fails -- --gtest_filter=EngineChild.ReportsTheMachine");
    ASSERT_EQ(0, r.nExit) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("cmdline \"C:\\Setup\\Setup.exe\"\"2\"\"1\"\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("(no key)\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("setup type 0\n")) << r.out;
    system((std::string("rm -rf ") + achRoot + " " + achRoot2).c_str());
}

TEST(SetupEngine, RefusesOptionsItCannotRead)
{
    char achRoot[] = "/tmp/setupengineXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(achRoot));
    const std::string root = std::string(" --root ") + achRoot;
    // In turn: no options, an option without its value, a screen size without a height, two
    // maintenance fields where the test above gives four, and a data folder that does not exist.
    for (std::string strArgs : {std::string(""), std::string("--root"), root + " --screen 800",
                                root + " --maintenance 1,2", root + " --data /nonexistent"}) {
        ProgramRun r = RunProgram(std::string(ZELK_SETUP_ENGINE) + " " + strArgs);
        const char* pszArgs = strArgs.c_str();
        EXPECT_NE(0, r.nExit) << pszArgs << "\n" << r.out;
        EXPECT_NE(std::string::npos, r.out.find("zelk_setup_engine: ")) << r.out;
    }
    system((std::string("rm -rf ") + achRoot).c_str());
}

} // namespace
