// Script files and ZELK_SETTINGS: what the reader refuses, and what a program started with them
// sees through the Win32 calls (this test program runs itself as the child).
#include <windows.h>
#include <shlobj.h>
#include <host.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "../../support/run.h"

namespace {

// Each row's text must be refused, and the message must match in full: the name passed in, the
// line number, then the reason. The text comes from memory, so "run.txt" serves just as the name
// that messages start with.
TEST(ScriptFile, LinesItCannotReadAreNamed)
{
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Clik 10 20", "run.txt:1: unknown step or setting \"Clik\""},
        {"# comment\n\n  Click 10", "run.txt:3: expected Click x y [button]"},
        {"Click 10 20 left extra", "run.txt:1: expected Click x y [button]"},
        {"Click 10 y", "run.txt:1: Click: \"y\" is not a number"},
        {"Click 10 20 4th", "run.txt:1: Click: unknown button \"4th\" (left, right, middle, x1, x2)"},
        {"Key VK_ENTRE", "run.txt:1: Key: unknown key \"VK_ENTRE\""},
        {"Type \"abc", "run.txt:1: a quote is not closed"},
        {"Type \"caf\xE9\"", "run.txt:1: Type: the character 0xE9 has no key on the US layout"},
        {"Wait -5", "run.txt:1: Wait: \"-5\" is out of range (0 to 4294967295)"},
        {"End 0\nSetDiskFreeSpace DD 100", "run.txt:2: SetDiskFreeSpace: \"DD\" is not a drive letter"},
        {"SetDiskFreeSpace D: -5", "run.txt:1: SetDiskFreeSpace: \"-5\" is not a number of bytes"},
        {"SetRegistryWriteFails HKCR", "run.txt:1: SetRegistryWriteFails: unknown hive \"HKCR\" (HKLM, HKCU)"},
        {"SetReadOnlyFolder C:\\x yes", "run.txt:1: SetReadOnlyFolder: \"yes\" is neither 1 nor 0"},
        {"MapDrive E: /tmp floppy", "run.txt:1: MapDrive: unknown drive type \"floppy\" (fixed, removable, cdrom, remote, ramdisk)"},
        {"UnmapDrive c", "run.txt:1: UnmapDrive: C: cannot be unmapped"},
        {"QueueMessageBoxAnswer IDMAYBE", "run.txt:1: QueueMessageBoxAnswer: unknown answer \"IDMAYBE\" (IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO)"},
        {"QueueMenuAnswer Open", "run.txt:1: QueueMenuAnswer: \"Open\" is not a number"},
        {"AddPrinter Laser 300 B7", "run.txt:1: AddPrinter: unknown paper \"B7\" (A4, A5, Letter, Legal or WxH in mm)"},
        {"AddPrinter Laser 300 A4 grey", "run.txt:1: AddPrinter: \"grey\" is neither color nor mono"},
        {"AddPrinter Laser 10", "run.txt:1: AddPrinter: \"10\" is out of range (50 to 2400)"},
        {"SetSpecialFolder 0x100 C:\\Apps", "run.txt:1: SetSpecialFolder: \"0x100\" is out of range (0 to 255)"},
        {"SetSpecialFolder 38", "run.txt:1: expected SetSpecialFolder csidl windows-path"},
        {"SetStartPageFails -1", "run.txt:1: SetStartPageFails: \"-1\" is out of range (0 to 2147483647)"},
        {"UseVirtualClock 0\nClick 1 1", "run.txt:1: steps run on the virtual clock; a script with steps cannot use the real one"},
        {"SetCommandLine  \t\r", "run.txt:1: expected SetCommandLine text"},
        {"# \"Click\" 1\n\"Clik\" 1 1", "run.txt:2: unknown step or setting \"Clik\""},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
    // is printed to tell which one failed.
    for (const auto& t : cases) {
        host::ScriptFile file;
        // Declared inside the loop, so a message left by one row cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(host::ReadScriptFile(t.text, "run.txt", "/tmp", &file, &error)) << t.text;
        EXPECT_EQ(t.error, error) << t.text;
    }
}

// Covers how a script is divided: settings above the first step go to startSettings, while
// everything from that step on, later settings included, is kept in m_steps in order. Names are
// written here in mixed case on purpose, as the reader must take them regardless of it.
TEST(ScriptFile, SettingsBeforeTheFirstStepApplyAtStartTheRestInOrder)
{
    host::ScriptFile file;
    std::string error;
    ASSERT_TRUE(host::ReadScriptFile("setScreenSize 640 480\r\nsetsystemlangid 0x0429\n"
                                     "type \"say \"\"hi\"\"\"\nSetRegistryWriteFails HKCU\nend 4\n\n# done\n",
                                     "run.txt", "/tmp", &file, &error)) << error;
    EXPECT_EQ(2u, file.startSettings.size());
    EXPECT_TRUE(file.bHasSteps);
    EXPECT_EQ(3u, file.script.m_steps.size());   // the typing, the registry switch and the end
    EXPECT_EQ(5, file.nLastLine);

    // Comments hold anything, quotes unpaired and dollars included; a quoted name is still a name.
    ASSERT_TRUE(host::ReadScriptFile("# note \"x\"$\n  #\"\n\t# a \"b\"\"c\n\"Wait\" 5\n# \"Wiat\" 5 $$\n", "run.txt",
                                     "/tmp", &file, &error)) << error;
    // The same file object is read into again. One step, not four, shows that a read replaces what
    // the earlier one left.
    EXPECT_EQ(1u, file.script.m_steps.size());
    EXPECT_EQ(4, file.nLastLine);

    // bHasSteps was set by the reads above, so this also checks that it is cleared.
    // UseVirtualClock 0 is accepted because no step follows; with a Click after it the reader
    // refuses it, as the table above shows.
    ASSERT_TRUE(host::ReadScriptFile("SetDiskFull D:\nUseVirtualClock 0\n", "run.txt", "/tmp", &file, &error)) << error;
    EXPECT_FALSE(file.bHasSteps) << "settings alone start no script, so the real clock may stay";
}

// ---- the same settings seen by a program started with them --------------------------------------

std::string Self()
{
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path.
    char ach[4096];
    ssize_t n = readlink("/proc/self/exe", ach, sizeof(ach) - 1);
    return n > 0 ? std::string(ach, (size_t)n) : std::string();
}

// Runs one test of this program in a child, with env holding NAME=value pairs for that child
// alone. The pairs are pasted into the command as they are, so a value with blanks or semicolons
// must bring its own quotes.
ProgramRun RunSelf(const std::string& env, const char* pszTest)
{
    return RunProgram("env " + env + " '" + Self() + "' --gtest_filter=" + pszTest);
}

void Write(const std::string& path, const std::string& text)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a child started next reads all of it.
    std::ofstream(path, std::ios::binary) << text;
}

// The child: prints what the Win32 calls report, then runs a loop whose timer writes to HKCU.
TEST(ScriptedChild, ReportsWhatItSees)
{
    // In an ordinary run of all tests no script is there to end the message loop below, so the
    // test must leave before reaching it.
    if (!getenv("ZELK_SCRIPT"))
        GTEST_SKIP() << "run by ScriptedRun.AProgramSeesTheSettingsThroughWin32";
    ULARGE_INTEGER avail = {}, total = {}, free = {};
    BOOL bOk = GetDiskFreeSpaceExA("D:\\", &avail, &total, &free);
    printf("free D: %d %llu %llu\n", bOk, (unsigned long long)avail.QuadPart, (unsigned long long)total.QuadPart);
    // DRIVE_REMOVABLE is 2, which is what the parent looks for after mapping D: as removable.
    printf("drive D: type %u\n", GetDriveTypeA("D:\\"));

    // The folder itself exists and is set read-only by the script, so the expected error is 5,
    // ERROR_ACCESS_DENIED, and not a missing path.
    HANDLE h = CreateFileA("C:\\Program Files\\Locked\\new.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    printf("create in locked: %d %lu\n", h != INVALID_HANDLE_VALUE, (unsigned long)GetLastError());
    printf("folder in locked: %d %lu\n", CreateDirectoryA("C:\\Program Files\\Locked\\sub", NULL),
           (unsigned long)GetLastError());
    // A sibling of the locked folder: the setting must cover the folder it names and not the
    // parent.
    h = CreateFileA("C:\\Program Files\\open.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    printf("create beside: %d\n", h != INVALID_HANDLE_VALUE);
    CloseHandle(h);

    HKEY hKey;
    // Registry calls return their error directly instead of through GetLastError. The script makes
    // HKLM writes fail from the start, so 5 is expected here.
    LONG lResult = RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zelk", 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL);
    printf("HKLM create: %ld\n", (long)lResult);

    printf("screen: %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    printf("language: %04X\n", GetSystemDefaultLangID());
    char achModule[MAX_PATH];
    GetModuleFileNameA(NULL, achModule, MAX_PATH);
    printf("module: %s\n", achModule);
    // Zeroed first, so that a failed call prints an empty name and not stray bytes.
    char achFolder[MAX_PATH] = {};
    SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, 0, achFolder);
    printf("program files: %s\n", achFolder);
    printf("command line: [%s]\n", GetCommandLineA());
    OSVERSIONINFOA vi = {};
    // The size must be set before the call, since GetVersionExA uses it to tell which form of the
    // structure it was given.
    vi.dwOSVersionInfoSize = sizeof(vi);
    GetVersionExA(&vi);
    printf("version: %lu.%lu.%lu %lu \"%s\"\n", (unsigned long)vi.dwMajorVersion, (unsigned long)vi.dwMinorVersion,
           (unsigned long)vi.dwBuildNumber, (unsigned long)vi.dwPlatformId, vi.szCSDVersion);

    // Times are printed relative to this tick, so the parent can expect exact figures whatever the
    // clock starts at.
    DWORD dwStart = GetTickCount();
    SetTimer(NULL, 0, 100, NULL);
    MSG m;
    // The timer has no window and no callback, so its messages are handled here without
    // dispatching. GetMessage returns 0 on WM_QUIT, which the script's End brings about; without
    // it the timer would keep the loop going.
    while (GetMessage(&m, NULL, 0, 0)) {
        if (m.message != WM_TIMER)
            continue;
        lResult = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zelk", 0, NULL, 0, KEY_WRITE, NULL, &hKey, NULL);
        // hKey is valid only after success, and from 150 ms on the call is meant to fail.
        if (lResult == ERROR_SUCCESS)
            RegCloseKey(hKey);
        printf("HKCU create at %lu: %ld\n", (unsigned long)(GetTickCount() - dwStart), (long)lResult);
    }
    // After the loop m holds WM_QUIT, whose wParam is the number given to End.
    printf("quit %d\n", (int)m.wParam);
    fflush(stdout);
}

TEST(ScriptedRun, AProgramSeesTheSettingsThroughWin32)
{
    host::TemporaryRoot root;
    // mkdir makes one level at a time, so the parent comes before Locked. The folder d is what the
    // script's MapDrive line puts behind D:.
    ASSERT_EQ(0, mkdir((root.Path() + "/c/Program Files").c_str(), 0777));
    ASSERT_EQ(0, mkdir((root.Path() + "/c/Program Files/Locked").c_str(), 0777));
    ASSERT_EQ(0, mkdir((root.Path() + "/d").c_str(), 0777));
    // Registry writes to HKCU fail from the step between the two waits on.
    Write(root.Path() + "/run.txt",
          "# the machine\n"
          "MapDrive D: d removable\n"
          "SetDiskFreeSpace D 123456789 987654321\n"
          "SetReadOnlyFolder \"C:\\Program Files\\Locked\"\n"
          "SetRegistryWriteFails HKLM\n"
          "SetWindowsVersion 6 1 7601 2 \"Service Pack 1\"\n"
          "SetModuleFileName C:\\Setup\\Setup.exe\n"
          "# a 32-bit program's on 64-bit Windows\n"
          "SetSpecialFolder 0x0026 \"C:\\Program Files (x86)\"\n"
          "# the engine's own form: \"program\"\"language\"\"mode\"... and $ for an absent text\n"
          "SetCommandLine  \"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$\"a b\"  \r\n"
          "# the run\n"
          "Wait 150\n"
          "SetRegistryWriteFails HKCU\n"
          "Wait 150\n"
          "End 7\n");
    // Three sources meet here. The script's SetCommandLine must win over ZELK_CMDLINE. In
    // ZELK_SETTINGS a semicolon ends a line, so the comment with its unpaired quote stops there
    // and the language setting after it still counts.
    ProgramRun r = RunSelf("ZELK_ROOT='" + root.Path() + "' ZELK_SCRIPT='" + root.Path() + "/run.txt' "
                    "ZELK_CMDLINE=ignored ZELK_SETTINGS='SetScreenSize 800 600; # \"x\"$ \"; SetSystemLangID 0x0429'",
                    "ScriptedChild.ReportsWhatItSees");
    // The child's exit status is its test result, 0. The 7 from End appears only in the printed
    // quit line.
    ASSERT_EQ(0, r.nExit) << r.out;
    // Pieces are searched for because the test framework's own lines surround them. The last piece
    // spans four lines to fix their order: the tick at 100 precedes the switch at 150 and
    // succeeds, those at 200 and 300 fail with 5, and the tick at 300 still arrives before End.
    const char* kExpected[] = {
        "free D: 1 123456789 987654321\n",
        "drive D: type 2\n",
        "create in locked: 0 5\n",
        "folder in locked: 0 5\n",
        "create beside: 1\n",
        "HKLM create: 5\n",
        "screen: 800 600\n",
        "language: 0429\n",
        "module: C:\\Setup\\Setup.exe\n",
        "program files: C:\\Program Files (x86)\n",
        "command line: [\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$\"a b\"]\n",
        "version: 6.1.7601 2 \"Service Pack 1\"\n",
        "HKCU create at 100: 0\nHKCU create at 200: 5\nHKCU create at 300: 5\nquit 7\n",
    };
    for (const char* psz : kExpected)
        EXPECT_NE(std::string::npos, r.out.find(psz)) << "expected: " << psz << "in:\n" << r.out;
}

TEST(ScriptedRun, BadScriptsEndTheProgramWithTheReason)
{
    host::TemporaryRoot root;
    const std::string script = root.Path() + "/run.txt";
    struct {
        std::string env;
        int nExit;
        std::string message;
    } cases[] = {
        {"ZELK_SCRIPT='" + root.Path() + "/missing.txt'", 2, "zelk: cannot read the script " + root.Path() + "/missing.txt\n"},
        {"ZELK_SCRIPT='" + script + "'", 2, "zelk: " + script + ":2: unknown step or setting \"Wiat\"\n"},
        {"ZELK_SETTINGS='SetScreenSize 800 600;Click 1 1'", 2, "zelk: ZELK_SETTINGS:2: Click is a step; only settings go here\n"},
    };
    // Written after the table, which holds only the path, but before any child starts. The
    // missing.txt of the first row is never created.
    Write(script, "Wait 100\nWiat 100\n");
    for (const auto& t : cases) {
        ProgramRun r = RunSelf(t.env, "ScriptedChild.ReportsWhatItSees");
        EXPECT_EQ(t.nExit, r.nExit) << t.env;
        // The whole output is compared, so the program must stop before the test framework prints
        // anything.
        EXPECT_EQ(t.message, r.out) << t.env;
    }

    // Steps that run out while the program waits end it instead of leaving it hanging.
    Write(script, "Wait 50\n\n");
    // The child's timer is still set when the steps run out at 50 ms, yet that must not keep it
    // alive. Status 3 tells this end from the 2 of a script that is refused.
    ProgramRun r = RunSelf("ZELK_SCRIPT='" + script + "'", "ScriptedChild.ReportsWhatItSees");
    EXPECT_EQ(3, r.nExit);
    EXPECT_NE(std::string::npos, r.out.find("zelk: a message loop would block with no script step left\n"
                                            "zelk: the script " + script + " has no step after line 1\n"))
        << r.out;
}

} // namespace
