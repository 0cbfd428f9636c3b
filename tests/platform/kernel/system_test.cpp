#include <windows.h>
#include <direct.h>
#include <io.h>
#include <mbstring.h>
#include <crtdbg.h>
#include <hlink.h>
#include <host.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "child.h"
#include "../../support/faults.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <functional>
#include <strings.h>
#include <set>
#include <filesystem>
#include <string>
#include <vector>
#include <time.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Disks, DrivesVolumesAndFreeSpace)
{
    host::TemporaryRoot root;
    host::MapDrive('D', root.Path() + "/d-drive", DRIVE_CDROM);
    char buf[64];
    DWORD n = GetLogicalDriveStringsA(sizeof(buf), buf);
    EXPECT_EQ(std::string("C:\\\0D:\\\0Z:\\\0", 12), std::string(buf, n));
    EXPECT_EQ((UINT)DRIVE_FIXED, GetDriveTypeA("C:\\"));
    EXPECT_EQ((UINT)DRIVE_CDROM, GetDriveTypeA("d:\\"));
    EXPECT_EQ((UINT)DRIVE_NO_ROOT_DIR, GetDriveTypeA("Q:\\"));
    char label[32];
    ASSERT_TRUE(GetVolumeInformationA("C:\\", label, sizeof(label), NULL, NULL, NULL, NULL, 0));
    EXPECT_STREQ("SYSTEM", label);

    host::SetDiskFreeSpace('C', 15ull * 1024 * 1024 - 1);
    typedef BOOL(WINAPI * PFNGETDISKFREESPACEEX)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    PFNGETDISKFREESPACEEX pfn =
        (PFNGETDISKFREESPACEEX)(void (*)())GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetDiskFreeSpaceExA");
    ASSERT_NE(nullptr, pfn);
    ULARGE_INTEGER avail, total, free;
    ASSERT_TRUE(pfn("C:\\", &avail, &total, &free));
    EXPECT_EQ(15ull * 1024 * 1024 - 1, avail.QuadPart);
    DWORD spc, bps, freeClusters, clusters;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &clusters));
    EXPECT_EQ(15ull * 1024 * 1024 / 4096 - 1, (ULONGLONG)freeClusters) << "whole clusters only";

    host::HideExport("KERNEL32.DLL", "GetDiskFreeSpaceExA");
    EXPECT_EQ(nullptr, GetProcAddress(GetModuleHandleA("KERNEL32"), "GetDiskFreeSpaceExA"));
    EXPECT_EQ((DWORD)ERROR_PROC_NOT_FOUND, GetLastError());
    EXPECT_EQ(nullptr, GetModuleHandleA("nosuch.dll"));
}

TEST(Files, FoldersCurrentDirectoryAndTheCRuntime)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Setup", NULL));
    EXPECT_FALSE(CreateDirectoryA("c:\\SETUP", NULL));
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_FALSE(CreateDirectoryA("C:\\No\\Such", NULL));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());

    ASSERT_EQ(0, _chdir("C:\\Setup"));
    ASSERT_EQ(0, _chdir("Z:\\"));
    ASSERT_EQ(0, _chdir("C:")) << "a drive alone goes back to that drive's own folder";
    char cwd[MAX_PATH];
    ASSERT_NE(nullptr, _getcwd(cwd, sizeof(cwd)));
    EXPECT_STREQ("C:\\Setup", cwd);
    EXPECT_EQ(-1, _chdir("C:\\Missing"));

    FILE* f = fopen("data.txt", "wb");   // relative to C:\Setup
    ASSERT_NE(nullptr, f);
    fputs("x", f);
    fclose(f);
    EXPECT_EQ(0, _access("C:\\SETUP\\DATA.TXT", 0));
    char full[MAX_PATH];
    LPSTR part = NULL;
    EXPECT_EQ(17u, GetFullPathNameA("..\\Setup\\.\\data.txt", MAX_PATH, full, &part));
    EXPECT_STREQ("C:\\Setup\\data.txt", full);
    EXPECT_STREQ("data.txt", part);

    EXPECT_EQ(0, rename("data.txt", "moved.txt"));
    EXPECT_EQ(-1, _access("data.txt", 0));
    struct _finddata_t fd;
    intptr_t h = _findfirst("C:\\setup\\*.TXT", &fd);
    ASSERT_NE(-1, h);
    EXPECT_STREQ("moved.txt", fd.name);
    EXPECT_EQ(1u, (unsigned)fd.size);
    EXPECT_EQ(-1, _findnext(h, &fd));
    _findclose(h);
    EXPECT_FALSE(RemoveDirectoryA("C:\\Setup")) << "not empty, and the current folder";
    EXPECT_EQ(0, remove("C:\\Setup\\moved.txt"));

    char tmp[MAX_PATH], name[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, tmp), 0u);
    EXPECT_EQ('\\', tmp[strlen(tmp) - 1]);
    UINT u = GetTempFileNameA(tmp, "ConvXYZ", 0, name);
    ASSERT_NE(0u, u);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(name)) << "the file is created";
    EXPECT_NE(nullptr, strstr(name, "Con")) << name;
    EXPECT_EQ(nullptr, strstr(name, "ConvX")) << "three characters of the prefix";

    host::SetDiskFull('C');
    HANDLE hFile = CreateFileA(name, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(hFile, "abc", 3, &written, NULL));
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, GetLastError());
    EXPECT_EQ(0u, written);
    CloseHandle(hFile);
    EXPECT_FALSE(CloseHandle(hFile));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

// A call that fills a caller's buffer answers the length it wrote, the terminating null left
// out; where the buffer is too small it writes nothing and answers the size it takes, the null
// counted. As Windows documents them and a Windows program shows them under Wine.
TEST(Files, BufferAnswersCountTheNullOnlyWhenTheBufferIsTooSmall)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Setup", NULL));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Setup"));
    const struct {
        const char* pszWhat;
        std::string strWant;   // empty: what the call gives with room enough
        std::function<DWORD(DWORD, LPSTR)> fill;
    } cases[] = {
        {"GetCurrentDirectoryA", "C:\\Setup", [](DWORD n, LPSTR p) { return GetCurrentDirectoryA(n, p); }},
        {"GetFullPathNameA", "C:\\Setup\\data.txt", [](DWORD n, LPSTR p) { return GetFullPathNameA("data.txt", n, p, nullptr); }},
        {"GetTempPathA", "", [](DWORD n, LPSTR p) { return GetTempPathA(n, p); }},
        {"GetLogicalDriveStringsA", std::string("C:\\\0Z:\\\0", 8), [](DWORD n, LPSTR p) { return GetLogicalDriveStringsA(n, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        char buf[MAX_PATH];
        DWORD n = c.fill(sizeof buf, buf);
        ASSERT_GT(n, 0u);
        const std::string strWant = c.strWant.empty() ? std::string(buf, n) : c.strWant;
        const DWORD cch = DWORD(strWant.size());
        EXPECT_EQ(cch, n);
        EXPECT_EQ(strWant, std::string(buf, n));
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(cch, c.fill(cch + 1, buf)) << "room for the null";
        EXPECT_EQ(strWant, std::string(buf, cch));
        EXPECT_EQ('\0', buf[cch]);
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(cch + 1, c.fill(cch, buf)) << "one short";
        EXPECT_EQ('x', buf[0]) << "nothing written";
        EXPECT_EQ(cch + 1, c.fill(0, nullptr));
    }

    // A module name is cut to the buffer, the null included, and says so (Windows since Vista).
    host::SetModuleFileName("C:\\Setup\\Setup.exe");
    char path[32];
    SetLastError(0xdeadbeef);
    EXPECT_EQ(18u, GetModuleFileNameA(NULL, path, 19));
    EXPECT_STREQ("C:\\Setup\\Setup.exe", path);
    EXPECT_EQ(0xdeadbeefu, GetLastError());
    EXPECT_EQ(18u, GetModuleFileNameA(NULL, path, 18));
    EXPECT_STREQ("C:\\Setup\\Setup.ex", path);
    EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());

    // lstrcpyn copies at most one character less than its count, then the null.
    const struct {
        const char* psz;
        int n;
        const char* pszWant;
    } copies[] = {{"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abc", 10, "abc"}, {"abc", 1, ""}};
    for (const auto& c : copies) {
        char sz[16];
        memset(sz, 'x', sizeof sz);
        EXPECT_EQ(sz, lstrcpynA(sz, c.psz, c.n)) << c.psz << " " << c.n;
        EXPECT_STREQ(c.pszWant, sz) << c.psz << " " << c.n;
        EXPECT_EQ('x', sz[strlen(c.pszWant) + 1]) << "nothing past the null";
    }
}

// Positions and sizes of 64 bits: a move before the start is refused and leaves the position; a
// move past the end is allowed and does not grow the file.
TEST(Files, PointersAndSizesOfSixtyFourBits)
{
    host::TemporaryRoot root;
    HANDLE h = CreateFileA("C:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, NULL));
    EXPECT_TRUE(FlushFileBuffers(h));
    LARGE_INTEGER size = {}, to = {}, at = {};
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(10, size.QuadPart);
    const struct {
        LONGLONG llMove;
        DWORD dwFrom;
        BOOL bMoved;
        LONGLONG llAt;
    } moves[] = {
        {-3, FILE_END, TRUE, 7}, {2, FILE_CURRENT, TRUE, 9}, {-1, FILE_BEGIN, FALSE, 9},
        {-10, FILE_CURRENT, FALSE, 9}, {20, FILE_BEGIN, TRUE, 20}, {0, FILE_BEGIN, TRUE, 0},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.llMove << " from " << m.dwFrom);
        to.QuadPart = m.llMove;
        SetLastError(0xdeadbeef);
        EXPECT_EQ(m.bMoved, SetFilePointerEx(h, to, &at, m.dwFrom));
        if (!m.bMoved)
            EXPECT_EQ(DWORD(ERROR_NEGATIVE_SEEK), GetLastError());
        to.QuadPart = 0;
        ASSERT_TRUE(SetFilePointerEx(h, to, &at, FILE_CURRENT));
        EXPECT_EQ(m.llAt, at.QuadPart);
    }
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(10, size.QuadPart) << "a position past the end does not grow the file";
    CloseHandle(h);
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_FALSE(GetFileSizeEx(h, &size));
}

// lstrcmpi tells strings equal whatever their letters' case, and orders letters and digits
// without it (the system asks it for equality only).
TEST(CRuntime, LstrcmpiIgnoresCase)
{
    const struct {
        const char *a, *b;
        int n;
    } cases[] = {
        {"abc", "ABC", 0}, {"Setup.INI", "setup.ini", 0}, {"", "", 0}, {"abc", "abd", -1}, {"b", "A", 1},
        {"Z", "a", 1}, {"a", "B", -1}, {"ab", "abc", -1}, {"1", "a", -1}, {"abc", "", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.n, lstrcmpiA(c.a, c.b)) << c.a << " " << c.b;
}

// The wide module name is the ANSI one read in the code page (1256 here: a Persian folder);
// cut to the buffer as the ANSI one is. A path's short form names each name that is no 8.3 name
// by its alias, the others as they are; a path that leads nowhere has none.
TEST(System, WideModuleNameAndShortPaths)
{
    host::TemporaryRoot root;
    host::SetModuleFileName("C:\\\xC8\xD1\xE4\xC7\xE3\xE5\\Setup.exe");
    WCHAR wide[MAX_PATH];
    const std::u16string strWant = u"C:\\\u0628\u0631\u0646\u0627\u0645\u0647\\Setup.exe";
    EXPECT_EQ(strWant.size(), GetModuleFileNameW(NULL, wide, MAX_PATH));
    EXPECT_EQ(strWant, std::u16string(wide));
    EXPECT_EQ(5u, GetModuleFileNameW(NULL, wide, 5));
    EXPECT_EQ(u"C:\\\u0628", std::u16string(wide));
    EXPECT_EQ((DWORD)ERROR_INSUFFICIENT_BUFFER, GetLastError());

    ASSERT_TRUE(CreateDirectoryA("C:\\Long Folder Name", NULL));
    ASSERT_TRUE(CreateDirectoryA("C:\\Long Folder Name\\Data", NULL));
    WCHAR shortPath[MAX_PATH];
    const std::u16string strShort = u"C:\\" + host::WideOfAnsi(host::ShortNameOf(u"Long Folder Name")) + u"\\Data";
    EXPECT_EQ(strShort.size(), GetShortPathNameW(u"C:\\long folder name\\DATA", shortPath, MAX_PATH));
    EXPECT_EQ(strShort, std::u16string(shortPath));
    EXPECT_EQ(strShort.size() + 1, GetShortPathNameW(u"C:\\Long Folder Name\\Data", shortPath, (DWORD)strShort.size()));
    EXPECT_EQ(0u, GetShortPathNameW(u"C:\\No Such Folder", shortPath, MAX_PATH));
    EXPECT_EQ(0u, GetShortPathNameW(NULL, shortPath, MAX_PATH));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

TEST(System, FactsComeFromTheHost)
{
    host::TemporaryRoot root;
    const char* raw = "\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$\"a\"$";
    host::SetCommandLine(raw);
    EXPECT_STREQ(raw, GetCommandLineA());
    host::SetModuleFileName("C:\\Setup\\Setup.exe");
    char path[MAX_PATH];
    EXPECT_EQ(18u, GetModuleFileNameA(NULL, path, MAX_PATH));
    EXPECT_STREQ("C:\\Setup\\Setup.exe", path);
    // The process id is the host's, which other processes see (saves name their files from it).
    EXPECT_EQ((DWORD)getpid(), GetCurrentProcessId());

    host::WindowsVersion v;
    v.dwMajor = 4;
    v.dwMinor = 10;
    v.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    host::SetWindowsVersion(v);
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(4u, info.dwMajorVersion);
    EXPECT_EQ(10u, info.dwMinorVersion);
    EXPECT_EQ((DWORD)VER_PLATFORM_WIN32_WINDOWS, info.dwPlatformId);
    info.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&info));
    // GetVersion packs the same facts: the major version in the low byte, the minor in the next,
    // and the build above them on NT, the top bit on Windows 9x.
    EXPECT_EQ(0x80000A04u, GetVersion());
    v = host::WindowsVersion();
    v.dwMajor = 5;
    v.dwMinor = 1;
    v.dwBuild = 2600;
    v.dwPlatformId = VER_PLATFORM_WIN32_NT;
    host::SetWindowsVersion(v);
    EXPECT_EQ(DWORD(2600u << 16 | 0x0105), GetVersion());
    host::SetSystemLangID(MAKELANGID(LANG_ARABIC, SUBLANG_DEFAULT));
    EXPECT_EQ(0x0401, GetSystemDefaultLangID());
    EXPECT_EQ(1256u, GetACP());
}

TEST(Time, EveryClockReadsTheHostClock)
{
    host::UseVirtualClock();
    host::SetClockMs(5000);
    host::SetClockUnixTime(1000000000);   // 2001-09-09 01:46:40 UTC
    EXPECT_EQ(5000u, GetTickCount());
    Sleep(250);
    EXPECT_EQ(5250u, timeGetTime()) << "a sleep advances the virtual clock";
    EXPECT_EQ((time_t)1000000000, time(NULL));
    Sleep(2000);
    EXPECT_EQ((time_t)1000000002, time(NULL));
    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_EQ(2001, st.wYear);
    EXPECT_EQ(9, st.wMonth);
    EXPECT_EQ(9, st.wDay);
    EXPECT_EQ(1, st.wHour);
    EXPECT_EQ(46, st.wMinute);
    EXPECT_EQ(42, st.wSecond);
    EXPECT_EQ(7250 * (CLOCKS_PER_SEC / 1000), (long)clock());
}

TEST(Memory, MoveableBlocksKeepContentsAndHandlesAreChecked)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(16u, GlobalSize(h));
    char* p = (char*)GlobalLock(h);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, p[15]);
    strcpy(p, "kept");
    GlobalUnlock(h);
    HGLOBAL h2 = GlobalReAlloc(h, 4096, GMEM_MOVEABLE);
    ASSERT_EQ(h, h2) << "a moveable block keeps its handle";
    EXPECT_EQ(4096u, GlobalSize(h2));
    EXPECT_STREQ("kept", (char*)GlobalLock(h2));
    GlobalUnlock(h2);
    EXPECT_EQ(nullptr, GlobalFree(h2));
    EXPECT_EQ(h2, GlobalFree(h2)) << "a freed handle fails";
    EXPECT_EQ(nullptr, GlobalLock(h2));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    HLOCAL l = LocalAlloc(LPTR, 8);
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(0, ((char*)l)[7]) << "a fixed block is its own pointer";
    EXPECT_EQ(nullptr, LocalFree(l));
}

// Blocks of every size class the host gives (the allocator's, a mapping, a huge-page-aligned
// mapping) are zeroed and writable to their last byte, and only a whole release is taken.
TEST(Memory, VirtualBlocksAreZeroedAndReleasedWhole)
{
    for (SIZE_T cb : {SIZE_T(100), SIZE_T(200) << 10, SIZE_T(5) << 20}) {
        SCOPED_TRACE(cb);
        BYTE* p = static_cast<BYTE*>(VirtualAlloc(NULL, cb, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0, p[0]);
        EXPECT_EQ(0, p[cb / 2]);
        EXPECT_EQ(0, p[cb - 1]);
        p[0] = p[cb - 1] = 0x5A;
        EXPECT_FALSE(VirtualFree(p, cb, MEM_RELEASE)) << "a release gives no size";
        EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
        EXPECT_FALSE(VirtualFree(p + 1, 0, MEM_RELEASE)) << "only the block's own address";
        EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
        EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE)) << "a block is released once";
    }
    BYTE at[16];
    EXPECT_EQ(nullptr, VirtualAlloc(at, 16, MEM_COMMIT, PAGE_READWRITE)) << "no place of the caller's choosing";
    EXPECT_EQ(nullptr, VirtualAlloc(NULL, 0, MEM_COMMIT, PAGE_READWRITE));
    EXPECT_EQ(nullptr, VirtualAlloc(NULL, 16, MEM_RESERVE, PAGE_READWRITE)) << "reserving alone is not built";
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

// Windows commits whole pages, all zero, and a program may use every byte of its last page. A
// block given back and asked for again (the host keeps large ones for reuse) must be zero to the
// end of that page too, whatever the last owner wrote there; a small block must be a page of its
// own, not a heap block of the size asked.
TEST(Memory, VirtualBlocksAreWholeZeroedPagesEachTime)
{
    const SIZE_T kPage = 4096;
    for (SIZE_T cb : {SIZE_T(100), SIZE_T(65537), (SIZE_T(200) << 10) + 1, (SIZE_T(3) << 20) + 1}) {
        SCOPED_TRACE(cb);
        SIZE_T cbPages = (cb + kPage - 1) / kPage * kPage;
        for (int nRound = 0; nRound < 2; nRound++) {
            BYTE* p = static_cast<BYTE*>(VirtualAlloc(NULL, cb, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
            ASSERT_NE(nullptr, p);
            SIZE_T nDirty = 0;
            for (SIZE_T i = 0; i < cbPages; i++)
                nDirty += p[i] != 0;
            EXPECT_EQ(0u, nDirty) << "round " << nRound;
            memset(p, 0xA5, cbPages);
            EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
        }
    }
}

TEST(Shell, OpenRequestsAreRecorded)
{
    host::TemporaryRoot root;
    HINSTANCE h = ShellExecuteA(NULL, "open", "mailto:info@example.com", NULL, NULL, SW_HIDE);
    EXPECT_GT((INT_PTR)h, 32);
    std::vector<host::ShellRecord> r = host::ShellRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ("open", r[0].operation);
    EXPECT_EQ("mailto:info@example.com", r[0].file);
    EXPECT_EQ(SW_HIDE, r[0].nShowCmd);
    const WCHAR url[] = u"http://www.example.com/";
    EXPECT_EQ(S_OK, HlinkSimpleNavigateToString(url, NULL, NULL, NULL, NULL, NULL, 0, 0));
    r = host::ShellRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ("navigate", r[1].operation);
    EXPECT_EQ("http://www.example.com/", r[1].file);
}

TEST(Resources, RegisteredResourcesAreFoundByIdOrName)
{
    static const BYTE kBits[] = {1, 2, 3, 4, 5};
    host::RegisterResource(RT_BITMAP, MAKEINTRESOURCE(140), kBits, sizeof(kBits));
    host::RegisterResource("SKIN", "Main", kBits + 1, 3);
    HMODULE hInst = GetModuleHandleA(NULL);
    HRSRC hRes = FindResourceA(hInst, MAKEINTRESOURCE(140), RT_BITMAP);
    ASSERT_NE(nullptr, hRes);
    EXPECT_EQ(5u, SizeofResource(hInst, hRes));
    HGLOBAL hData = LoadResource(hInst, hRes);
    EXPECT_EQ((const void*)kBits, LockResource(hData));
    EXPECT_EQ(hRes, FindResourceA(hInst, "#140", RT_BITMAP)) << "\"#140\" names the id 140";
    HRSRC hNamed = FindResourceA(NULL, "MAIN", "skin");
    ASSERT_NE(nullptr, hNamed) << "names compare without case";
    EXPECT_EQ(3u, SizeofResource(hInst, hNamed));
    EXPECT_EQ(nullptr, FindResourceA(hInst, MAKEINTRESOURCE(141), RT_BITMAP));
    EXPECT_EQ((DWORD)ERROR_RESOURCE_NAME_NOT_FOUND, GetLastError());
    EXPECT_EQ(0u, SizeofResource(hInst, (HRSRC)kBits)) << "a wrong handle is refused";

    host::RegisterString(7, "Cancel");
    char buf[4];
    EXPECT_EQ(3, LoadStringA(hInst, 7, buf, sizeof(buf)));
    EXPECT_STREQ("Can", buf);
    EXPECT_EQ(0, LoadStringA(hInst, 8, buf, sizeof(buf)));
}

TEST(Debug, ReportsCarryFileAndLine)
{
    host::ClearDebugRecords();
    OutputDebugStringA("plain\n");
    int line = __LINE__ + 1;
    _CrtDbgReport(_CRT_WARN, __FILE__, line, NULL, "Paragraph Error : Paragraph number is out of range\nParagraph number : %d", 7);
    std::vector<host::DebugRecord> r = host::DebugRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(host::DebugKind::Output, r[0].kind);
    EXPECT_EQ(host::DebugKind::Report, r[1].kind);
    EXPECT_EQ(line, r[1].line);
    EXPECT_EQ("Paragraph Error : Paragraph number is out of range\nParagraph number : 7", r[1].text);
    // A breakpoint is an assertion's report, never the end of the program.
    host::ClearDebugRecords();
    DebugBreak();
    r = host::DebugRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(host::DebugKind::Assert, r[0].kind);
}

TEST(Files, FopenWithoutBinaryIsTextMode)
{
    host::TemporaryRoot root;
    FILE* f = fopen("C:\\text.txt", "w");
    ASSERT_NE(nullptr, f);
    fputs("one\ntwo\n", f);
    fclose(f);
    f = fopen("C:\\TEXT.TXT", "rb");
    ASSERT_NE(nullptr, f);
    char buf[32] = {};
    EXPECT_EQ(10u, fread(buf, 1, sizeof(buf), f));
    EXPECT_STREQ("one\r\ntwo\r\n", buf);
    fclose(f);

    f = fopen("C:\\text.txt", "ab");
    fputs("x\r\ny\x1Az", f);
    fclose(f);
    f = fopen("C:\\text.txt", "rt");
    ASSERT_NE(nullptr, f);
    std::string lines;
    while (fgets(buf, sizeof(buf), f))
        lines += std::string("[") + buf + "]";
    fclose(f);
    EXPECT_EQ("[one\n][two\n][x\n][y]", lines) << "CR LF reads as LF and Ctrl-Z ends the text";
}

namespace {

// Removes its temporary file from a static destructor, at process exit.
struct TempFileOwner {
    ~TempFileOwner()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA("C:\\Conv0123.Tmp", &fd);
        if (h != INVALID_HANDLE_VALUE) {
            FindClose(h);
            DeleteFileA("C:\\Conv0123.Tmp");
        }
    }
};

} // namespace

TEST(Files, ChildLeavesAFileForItsStaticDestructor)
{
    if (!getenv("ZELK_EXIT_CHILD"))
        GTEST_SKIP() << "run by Files.StaticDestructorsStillReachFiles";
    static TempFileOwner owner;
    HANDLE h = CreateFileA("C:\\Conv0123.Tmp", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
}

TEST(Files, StaticDestructorsStillReachFiles)
{
    host::TemporaryRoot root;
    EXPECT_EQ(0, RunChildTest("ZELK_EXIT_CHILD=1", root.Path(), "Files.ChildLeavesAFileForItsStaticDestructor"));
    struct stat st;
    EXPECT_EQ(0, stat(root.Path().c_str(), &st)) << "the child used this root";
    EXPECT_NE(0, stat((root.Path() + "/c/Conv0123.Tmp").c_str(), &st)) << "the file is gone after the child's exit";
    EXPECT_EQ(0, stat((root.Path() + "/c").c_str(), &st));
}

TEST(Files, HandlesCopiesAndMoves)
{
    host::TemporaryRoot root;
    HANDLE h = CreateFileA("C:\\src.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());
    DWORD n;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, NULL));
    EXPECT_EQ(4u, SetFilePointer(h, -6, NULL, FILE_END));
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof(buf), &n, NULL));
    EXPECT_EQ(6u, n) << "a short read at the end succeeds";
    EXPECT_STREQ("456789", buf);
    ASSERT_TRUE(ReadFile(h, buf, sizeof(buf), &n, NULL));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(h, -20, NULL, FILE_CURRENT));
    EXPECT_EQ((DWORD)ERROR_NEGATIVE_SEEK, GetLastError());
    SetFilePointer(h, 3, NULL, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(3u, GetFileSize(h, NULL));
    CloseHandle(h);
    h = CreateFileA("C:\\SRC.BIN", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError()) << "CREATE_ALWAYS over a file says so and succeeds";
    WriteFile(h, "abc", 3, &n, NULL);
    CloseHandle(h);

    ASSERT_TRUE(CopyFileA("C:\\src.bin", "C:\\copy.bin", TRUE));
    EXPECT_FALSE(CopyFileA("C:\\src.bin", "C:\\COPY.BIN", TRUE));
    EXPECT_EQ((DWORD)ERROR_FILE_EXISTS, GetLastError());
    EXPECT_TRUE(CopyFileA("C:\\src.bin", "C:\\COPY.BIN", FALSE));
    EXPECT_FALSE(CopyFileA("C:\\none.bin", "C:\\x.bin", FALSE));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_FALSE(MoveFileA("C:\\src.bin", "C:\\copy.bin"));
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    // A file marked read-only is not replaced, and stays as it was.
    ASSERT_TRUE(SetFileAttributesA("C:\\copy.bin", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(MoveFileExA("C:\\src.bin", "C:\\copy.bin", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_READONLY,
              GetFileAttributesA("C:\\copy.bin") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\src.bin"));
    ASSERT_TRUE(SetFileAttributesA("C:\\copy.bin", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(MoveFileA("C:\\src.bin", "C:\\moved.bin"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\src.bin"));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\nodir\\src.bin"));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, GetLastError());

    h = CreateFileA("C:\\moved.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    EXPECT_FALSE(DeleteFileA("C:\\moved.bin")) << "open without FILE_SHARE_DELETE";
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA("C:\\moved.bin", GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL));
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError()) << "the first handle allows readers only";
    CloseHandle(h);
    EXPECT_TRUE(DeleteFileA("C:\\moved.bin"));
}

// The read-only attribute refuses every way of writing or cutting a file, whoever runs the program:
// root, whom the host's permissions let through, and an ordinary user (Windows and Wine, run as an
// ordinary user, refuse both). Reading stays open, OPEN_ALWAYS with read access too. Answers the
// first case that went otherwise, 0 when none did.
int ReadOnlyRefusals()
{
    const char* const pszFile = "C:\\Data\\ro.txt";
    FILE* f = fopen(pszFile, "wb");
    if (!f || fputs("abc", f) < 0 || fclose(f) != 0 || !SetFileAttributesA(pszFile, FILE_ATTRIBUTE_READONLY))
        return 100;
    const struct {
        DWORD dwAccess, dwDisposition;
    } refused[] = {
        {GENERIC_WRITE, OPEN_EXISTING},
        {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {GENERIC_ALL, OPEN_EXISTING},
        {GENERIC_WRITE, CREATE_ALWAYS},
        {GENERIC_READ, CREATE_ALWAYS},
        {0, CREATE_ALWAYS},
        {GENERIC_WRITE, TRUNCATE_EXISTING},
    };
    int nCase = 0;
    for (const auto& r : refused) {
        nCase++;
        SetLastError(0);
        HANDLE h = CreateFileA(pszFile, r.dwAccess, FILE_SHARE_READ, NULL, r.dwDisposition, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED)
            return nCase;
    }
    for (const char* pszMode : {"w", "wb", "a", "ab", "r+", "a+", "w+t"}) {
        nCase++;
        errno = 0;
        FILE* g = fopen(pszFile, pszMode);
        if (g || errno != EACCES)
            return nCase;
    }
    for (int nFlags : {_O_WRONLY, _O_RDWR | _O_APPEND, _O_RDONLY | _O_TRUNC, _O_WRONLY | _O_CREAT | _O_TRUNC}) {
        nCase++;
        errno = 0;
        int fd = _open(pszFile, nFlags, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EACCES)
            return nCase;
    }
    nCase++;
    if (DeleteFileA(pszFile) || GetLastError() != ERROR_ACCESS_DENIED)
        return nCase;
    nCase++;
    if (CopyFileA("C:\\Data\\other.txt", pszFile, FALSE) || GetLastError() != ERROR_ACCESS_DENIED)
        return nCase;
    // Reading is not writing.
    for (DWORD dwDisposition : {(DWORD)OPEN_EXISTING, (DWORD)OPEN_ALWAYS}) {
        nCase++;
        HANDLE h = CreateFileA(pszFile, GENERIC_READ, FILE_SHARE_READ, NULL, dwDisposition, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return nCase;
        CloseHandle(h);
    }
    nCase++;
    f = fopen(pszFile, "rb");
    char ach[8] = {};
    size_t n = f ? fread(ach, 1, sizeof ach, f) : 0;
    if (f)
        fclose(f);
    if (std::string(ach, n) != "abc" || !(GetFileAttributesA(pszFile) & FILE_ATTRIBUTE_READONLY))
        return nCase;
    return 0;
}

TEST(Files, ReadOnlyFilesAreRefusedToEveryWriteForEveryUser)
{
    host::TemporaryRoot root;
    CreateDirectoryA("C:\\Data", NULL);
    FILE* f = fopen("C:\\Data\\other.txt", "wb");
    ASSERT_NE(nullptr, f);
    fputs("other", f);
    fclose(f);
    for (const char* sub : {"", "/c", "/c/Data"})
        faults::Share(root.Path() + sub);
    chmod((root.Path() + "/c/Data/other.txt").c_str(), 0644);
    EXPECT_EQ(0, faults::InChild(ReadOnlyRefusals)) << "as " << (geteuid() == 0 ? "root" : "this user");
    SetFileAttributesA("C:\\Data\\ro.txt", FILE_ATTRIBUTE_NORMAL);
    DeleteFileA("C:\\Data\\ro.txt");
    EXPECT_EQ(0, faults::AsOrdinaryUser(ReadOnlyRefusals)) << "as an ordinary user";
}

// Mappings of a file: a copy view's writes stay in the process, a view outlives both handles,
// and requests beyond the file or off the 64 KB grid are refused.
// Refusals of the host that Windows makes in its own way: a write past the process's file size
// limit (a disk that cannot take the file) is a full disk, and a pipe, a device, is not replaced
// by a move.
TEST(Files, HostRefusalsAreWindowsErrors)
{
    host::TemporaryRoot root;
    const std::string pipe = root.Path() + "/c/pipe";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0666));
    HANDLE h = CreateFileA("C:\\file.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    EXPECT_FALSE(MoveFileExA("C:\\file.bin", "C:\\pipe", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    struct stat st;
    ASSERT_EQ(0, lstat(pipe.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\file.bin"));

    int result = faults::WithFileSizeLimit(100, [] {
        HANDLE f = CreateFileA("C:\\file.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        char buffer[200] = {};
        DWORD written = 0;
        BOOL ok = WriteFile(f, buffer, sizeof buffer, &written, NULL);
        DWORD error = GetLastError();
        CloseHandle(f);
        return ok ? 1 : error == ERROR_DISK_FULL ? 0 : 2;
    });
    EXPECT_EQ(0, result) << "1 written, 2 another error";
}

// ReplaceFile puts the replacement in the replaced file's place and keeps what the replaced file
// had: its permissions, its owner and group (root giving them). What Windows refuses to replace
// (a file marked read-only, for root too, a folder) it refuses, and a move onto a folder answers
// as Windows does: 5 when asked to replace, 183 when not.
TEST(Files, ReplaceKeepsTheReplacedFilesPermissionsAndOwner)
{
    host::TemporaryRoot root;
    auto put = [&](const char* pszName, const char* pszText, mode_t mode) {
        std::string host = root.Path() + "/c/" + pszName;
        FILE* f = fopen(host.c_str(), "wb");
        fputs(pszText, f);
        fclose(f);
        chmod(host.c_str(), mode);
        return host;
    };
    auto text = [](const std::string& host) {
        std::string s;
        if (FILE* f = fopen(host.c_str(), "rb")) {
            char buf[64];
            s.assign(buf, fread(buf, 1, sizeof buf, f));
            fclose(f);
        }
        return s;
    };
    const std::string target = put("doc.txt", "old", 0640);
    if (geteuid() == 0)
        ASSERT_EQ(0, chown(target.c_str(), faults::kOrdinaryUser, faults::kOrdinaryUser));
    put("new.txt", "new", 0666);
    ASSERT_TRUE(ReplaceFileA("C:\\doc.txt", "C:\\new.txt", NULL, 0, NULL, NULL)) << GetLastError();
    EXPECT_EQ("new", text(target));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\new.txt"));
    struct stat st;
    ASSERT_EQ(0, stat(target.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    if (geteuid() == 0) {
        EXPECT_EQ(faults::kOrdinaryUser, st.st_uid);
        EXPECT_EQ(faults::kOrdinaryUser, st.st_gid);
    } else {
        printf("[ note     ] not run as root: the owner is this user's\n");
    }

    put("new.txt", "new", 0666);
    put("ro.txt", "old", 0444);
    ASSERT_EQ(0, mkdir((root.Path() + "/c/folder").c_str(), 0777));
    const struct {
        const char* pszReplaced;
        const char* pszReplacement;
        DWORD dwError;
    } refusals[] = {
        {"C:\\ro.txt", "C:\\new.txt", ERROR_ACCESS_DENIED},
        {"C:\\folder", "C:\\new.txt", ERROR_ACCESS_DENIED},
        {"C:\\doc.txt", "C:\\folder", ERROR_ACCESS_DENIED},
        {"C:\\none.txt", "C:\\new.txt", ERROR_FILE_NOT_FOUND},
        {"C:\\doc.txt", "C:\\none.txt", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(std::string(r.pszReplaced) + " by " + r.pszReplacement);
        SetLastError(0);
        EXPECT_FALSE(ReplaceFileA(r.pszReplaced, r.pszReplacement, NULL, 0, NULL, NULL));
        EXPECT_EQ(r.dwError, GetLastError());
    }
    EXPECT_EQ("old", text(root.Path() + "/c/ro.txt"));
    EXPECT_EQ("new", text(target));
    EXPECT_EQ("new", text(root.Path() + "/c/new.txt"));

    EXPECT_FALSE(MoveFileExA("C:\\new.txt", "C:\\folder", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_FALSE(MoveFileExA("C:\\new.txt", "C:\\folder", 0));
    EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesA("C:\\folder") & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Files, MappedViewsCopyOnWriteAndStayInsideTheFile)
{
    host::TemporaryRoot root;
    std::string content(70000, 'a');
    content[65536] = 'b';
    HANDLE h = CreateFileA("C:\\map.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, content.data(), (DWORD)content.size(), &n, NULL));
    CloseHandle(h);

    h = CreateFileA("C:\\map.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    struct { DWORD protect, sizeLow; DWORD error; } refused[] = {
        {PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},     // not offered: the file is only read
        {PAGE_READONLY, 70001, ERROR_NOT_ENOUGH_MEMORY},  // would grow the file
    };
    for (const auto& r : refused) {
        EXPECT_EQ(NULL, CreateFileMappingA(h, NULL, r.protect, 0, r.sizeLow, NULL));
        EXPECT_EQ(r.error, GetLastError()) << r.protect << " " << r.sizeLow;
    }
    HANDLE m = CreateFileMappingA(h, NULL, PAGE_WRITECOPY, 0, 0, NULL);
    ASSERT_NE((HANDLE)NULL, m);
    CloseHandle(h);

    EXPECT_EQ(NULL, MapViewOfFile(m, FILE_MAP_COPY, 0, 4096, 0));
    EXPECT_EQ((DWORD)ERROR_MAPPED_ALIGNMENT, GetLastError());
    EXPECT_EQ(NULL, MapViewOfFile(m, FILE_MAP_READ, 0, 65536, 4465));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError()) << "one byte past the end";
    char* pTail = (char*)MapViewOfFile(m, FILE_MAP_READ, 0, 65536, 0);
    ASSERT_NE(nullptr, pTail);
    EXPECT_EQ('b', pTail[0]);
    char* p = (char*)MapViewOfFile(m, FILE_MAP_COPY, 0, 0, 0);
    CloseHandle(m);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ('b', p[65536]) << "the view is still there after both handles closed";
    p[0] = 'z';
    EXPECT_EQ('z', p[0]);
    EXPECT_TRUE(UnmapViewOfFile(p));
    EXPECT_TRUE(UnmapViewOfFile(pTail));
    EXPECT_FALSE(UnmapViewOfFile(p));
    EXPECT_EQ((DWORD)ERROR_INVALID_ADDRESS, GetLastError());

    FILE* f = fopen("C:\\map.bin", "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ('a', fgetc(f)) << "a copy view's writes never reach the file";
    fclose(f);

    h = CreateFileA("C:\\empty.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    EXPECT_EQ(NULL, CreateFileMappingA(h, NULL, PAGE_READONLY, 0, 0, NULL));
    EXPECT_EQ((DWORD)ERROR_FILE_INVALID, GetLastError());
    CloseHandle(h);
}

// While a mapping or a view of a file lives, the file may be grown and written but not emptied,
// shrunk, replaced or deleted: Windows' answers (ERROR_USER_MAPPED_FILE, or ERROR_ACCESS_DENIED to
// delete or replace it), checked under Wine. Closing the last holder lets everything through.
TEST(Files, AMappedFileIsNotCutEmptiedOrDeleted)
{
    host::TemporaryRoot root;
    const std::string strHost = root.Path() + "/c/held.bin";
    auto make = [&] {
        FILE* f = fopen("C:\\held.bin", "wb");
        ASSERT_NE(nullptr, f);
        std::string content(10000, 'x');
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        f = fopen("C:\\other.bin", "wb");
        fputs("other", f);
        fclose(f);
    };
    enum Holder { MappingOnly, ViewOnly };
    for (Holder holder : {MappingOnly, ViewOnly}) {
        SCOPED_TRACE(holder == MappingOnly ? "a mapping" : "a view");
        make();
        HANDLE h = CreateFileA("C:\\held.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                               0, NULL);
        HANDLE m = CreateFileMappingA(h, NULL, PAGE_WRITECOPY, 0, 0, NULL);
        CloseHandle(h);
        ASSERT_NE((HANDLE)NULL, m);
        void* v = NULL;
        if (holder == ViewOnly) {
            v = MapViewOfFile(m, FILE_MAP_COPY, 0, 0, 0);
            ASSERT_NE(nullptr, v);
            CloseHandle(m);
            m = NULL;
        }
        for (DWORD disposition : {(DWORD)CREATE_ALWAYS, (DWORD)TRUNCATE_EXISTING}) {
            SetLastError(0);
            EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileA("C:\\held.bin", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                        NULL, disposition, 0, NULL)) << disposition;
            EXPECT_EQ((DWORD)ERROR_USER_MAPPED_FILE, GetLastError()) << disposition;
        }
        h = CreateFileA("C:\\held.bin", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        struct { LONG pos; BOOL ok; } ends[] = {{20000, TRUE}, {15000, FALSE}, {5000, FALSE}, {20000, TRUE}};
        for (const auto& e : ends) {
            SetFilePointer(h, e.pos, NULL, FILE_BEGIN);
            SetLastError(0);
            EXPECT_EQ(e.ok, SetEndOfFile(h)) << e.pos;
            EXPECT_EQ(e.ok ? (DWORD)0 : (DWORD)ERROR_USER_MAPPED_FILE, GetLastError()) << e.pos;
        }
        EXPECT_EQ(20000u, GetFileSize(h, NULL)) << "grown, never shrunk";
        CloseHandle(h);

        errno = 0;
        EXPECT_EQ(nullptr, fopen("C:\\held.bin", "wb"));
        EXPECT_EQ(EINVAL, errno);
        EXPECT_EQ((DWORD)ERROR_USER_MAPPED_FILE, GetLastError());
        EXPECT_EQ(nullptr, fopen(strHost.c_str(), "w")) << "a host path is the same file";
        errno = 0;
        EXPECT_EQ(-1, _open("C:\\held.bin", _O_WRONLY | _O_TRUNC));
        EXPECT_EQ(EINVAL, errno);
        for (const char* mode : {"ab", "r+b"}) {
            FILE* f = fopen("C:\\held.bin", mode);
            EXPECT_NE(nullptr, f) << mode << ": nothing is cut";
            if (f)
                fclose(f);
        }
        EXPECT_FALSE(CopyFileA("C:\\other.bin", "C:\\held.bin", FALSE));
        EXPECT_EQ((DWORD)ERROR_USER_MAPPED_FILE, GetLastError());
        EXPECT_FALSE(MoveFileExA("C:\\other.bin", "C:\\held.bin", MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
        EXPECT_FALSE(DeleteFileA("C:\\held.bin"));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
        EXPECT_EQ(-1, remove("C:\\held.bin"));

        if (v)
            EXPECT_TRUE(UnmapViewOfFile(v));
        if (m)
            CloseHandle(m);
        h = CreateFileA("C:\\held.bin", GENERIC_WRITE, 0, NULL, TRUNCATE_EXISTING, 0, NULL);
        EXPECT_NE(INVALID_HANDLE_VALUE, h) << "let go with its last holder";
        CloseHandle(h);
        EXPECT_TRUE(DeleteFileA("C:\\held.bin"));
    }
}

// Another program can cut or rewrite a file under a view (nothing on Linux refuses it): the
// pages past the new end read as zeros instead of ending the program, what the program wrote in a
// copy view stays (the cut takes the copied pages of a plain private mapping with it), and a copy
// view stays writable everywhere.
TEST(Files, AViewOutlivesItsFileBeingCutElsewhere)
{
    host::TemporaryRoot root;
    const std::string strHost = root.Path() + "/c/cut.bin";
    const size_t kFar = 2 * 65536;   // never in the block of the first page
    for (DWORD access : {(DWORD)FILE_MAP_READ, (DWORD)FILE_MAP_COPY}) {
        SCOPED_TRACE(access == FILE_MAP_READ ? "read view" : "copy view");
        FILE* f = fopen("C:\\cut.bin", "wb");
        std::string content(kFar + 65536 + 100, 'a');
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        HANDLE h = CreateFileA("C:\\cut.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        HANDLE m = CreateFileMappingA(h, NULL, access == FILE_MAP_COPY ? PAGE_WRITECOPY : PAGE_READONLY, 0, 0, NULL);
        char* p = (char*)MapViewOfFile(m, access, 0, 0, 0);
        CloseHandle(m);
        CloseHandle(h);
        ASSERT_NE(nullptr, p);
        if (access == FILE_MAP_COPY) {
            p[0] = 'w';
            p[5000] = 'x';   // the first page, written already, is copied again with its block
        }
        ASSERT_EQ(0, truncate(strHost.c_str(), 100));
        EXPECT_EQ(access == FILE_MAP_COPY ? 'w' : 'a', p[0]) << "the program's own write";
        if (access == FILE_MAP_COPY)
            EXPECT_EQ('x', p[5000]);
        EXPECT_EQ('a', p[99]);
        if (access == FILE_MAP_READ) {
            EXPECT_EQ(0, p[100]) << "past the new end, inside the page";
        }
        EXPECT_EQ(0, p[kFar]);
        EXPECT_EQ(0, p[kFar + 65536 + 99]);
        if (access == FILE_MAP_COPY) {
            p[kFar + 5] = 'z';
            EXPECT_EQ('z', p[kFar + 5]);
        }
        ASSERT_EQ(0, unlink(strHost.c_str()));
        EXPECT_EQ(0, p[kFar + 65536]) << "a deleted file's view reads on";
        EXPECT_TRUE(UnmapViewOfFile(p));
    }
}

// A copy view's page becomes the program's own at its first write: every byte not written reads as
// the file has it, wherever the view starts, in the first page (copied alone) and in the blocks
// around later writes (which keep what was written before), also for a view made while many others
// hold the file.
TEST(Files, ACopyViewsWrittenPagesShowTheFileAroundTheWrites)
{
    host::TemporaryRoot root;
    const size_t kSize = 5 * 65536 + 1000;
    std::string content(kSize, '\0');
    for (size_t i = 0; i < kSize; i++)
        content[i] = char((i * 131 + (i >> 12)) & 0xFF);
    HANDLE h = CreateFileA("C:\\pattern.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, content.data(), (DWORD)content.size(), &n, NULL));
    CloseHandle(h);
    h = CreateFileA("C:\\pattern.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE m = CreateFileMappingA(h, NULL, PAGE_WRITECOPY, 0, 0, NULL);
    CloseHandle(h);
    ASSERT_NE((HANDLE)NULL, m);
    struct {
        DWORD offset;
        std::vector<size_t> writes;   // in this order, from the view's start
        int nOthers;                  // views of the file held meanwhile
    } cases[] = {
        {0, {20, 5000, 70000, 65535}, 0},   // the first page, its block, another block, that block's end
        {65536, {3, 2 * 65536 + 17, 4096}, 0},
        {3 * 65536, {2 * 65536 + 999}, 0},   // the last, short page
        {65536, {4097, 0, 3 * 65536}, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view at " << c.offset << ", " << c.nOthers << " other views");
        std::vector<void*> others;
        for (int i = 0; i < c.nOthers; i++)
            others.push_back(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0));
        unsigned char* p = (unsigned char*)MapViewOfFile(m, FILE_MAP_COPY, 0, c.offset, 0);
        ASSERT_NE(nullptr, p);
        std::string expected = content.substr(c.offset);
        for (size_t w : c.writes) {
            p[w] ^= 0xFF;
            expected[w] ^= char(0xFF);
        }
        size_t nWrong = 0, first = 0;
        for (size_t i = 0; i < expected.size(); i++)
            if (p[i] != (unsigned char)expected[i] && nWrong++ == 0)
                first = i;
        EXPECT_EQ(0u, nWrong) << "first at " << first;
        EXPECT_TRUE(UnmapViewOfFile(p));
        for (void* v : others)
            EXPECT_TRUE(v && UnmapViewOfFile(v));
    }
    CloseHandle(m);
}

// A released view lets its file go at once; its pages may stay mapped a while (unmapping is
// costly on some virtual machines), but only up to a bound, and the next view made takes their
// place: released views do not pile up.
TEST(Files, ReleasedViewsLetTheFileGoAndDoNotPileUp)
{
    host::TemporaryRoot root;
    const size_t kSize = 4u << 20;
    HANDLE h = CreateFileA("C:\\big.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::string content(kSize, 'v');
    DWORD n;
    ASSERT_TRUE(WriteFile(h, content.data(), (DWORD)content.size(), &n, NULL));
    CloseHandle(h);
    auto view = [] {
        HANDLE hFile = CreateFileA("C:\\big.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        HANDLE m = CreateFileMappingA(hFile, NULL, PAGE_READONLY, 0, 0, NULL);
        CloseHandle(hFile);
        char* p = (char*)MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0);
        CloseHandle(m);
        return p;
    };
    auto stillMapped = [](const std::vector<char*>& views) {
        size_t k = 0;
        for (char* p : views)
            k += msync(p, 4096, MS_ASYNC) == 0;
        return k;
    };
    auto openDescriptors = [] {
        size_t k = 0;
        for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it)
            ++k;
        return k;
    };
    size_t nDescriptors = openDescriptors();
    std::vector<char*> views;
    for (int i = 0; i < 24; i++) {
        views.push_back(view());
        ASSERT_NE(nullptr, views.back());
        ASSERT_EQ('v', views.back()[kSize - 1]);
    }
    EXPECT_GT(openDescriptors(), nDescriptors) << "views keep their file open, for reads through it";
    for (char* p : views) {
        ASSERT_TRUE(UnmapViewOfFile(p));
        EXPECT_FALSE(UnmapViewOfFile(p)) << "no longer a view";
    }
    EXPECT_EQ(nDescriptors, openDescriptors()) << "each descriptor goes with the last of its views";
    EXPECT_TRUE(DeleteFileA("C:\\big.bin")) << "the file is let go with its last view";
    EXPECT_LE(stillMapped(views), 8u) << "96 MB of released views still mapped";

    HANDLE hOther = CreateFileA("C:\\other.bin", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_TRUE(WriteFile(hOther, "w", 1, &n, NULL));
    CloseHandle(hOther);
    hOther = CreateFileA("C:\\other.bin", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE m = CreateFileMappingA(hOther, NULL, PAGE_READONLY, 0, 0, NULL);
    CloseHandle(hOther);
    char* pOther = (char*)MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(m);
    ASSERT_NE(nullptr, pOther);
    std::vector<char*> released;
    for (char* p : views)
        if (p != pOther)
            released.push_back(p);
    EXPECT_EQ(0u, stillMapped(released)) << "a new view takes the released ones' place";
    EXPECT_TRUE(UnmapViewOfFile(pOther));
}

TEST(CRuntime, RandIsTheWindowsSequence)
{
    EXPECT_EQ(0x7FFF, RAND_MAX);
    srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected)
        EXPECT_EQ(e, rand());
    char buf[16];
    EXPECT_STREQ("-123", _itoa(-123, buf, 10));
    EXPECT_STREQ("ff", _ltoa(255, buf, 16));
    strcpy(buf, "abc");
    EXPECT_STREQ("cba", _strrev(buf));
    EXPECT_EQ(0, _stricmp("Setup", "SETUP"));
}

TEST(CRuntime, MultibyteCallsAreSingleByteInTheArabicCodePage)
{
    unsigned char s[] = "*.txt\xC7\xE0";
    EXPECT_STREQ("*.TXT\xC7\xE0", (const char*)_mbsupr(s)) << "only ASCII letters change case";
    EXPECT_EQ(0, _mbsicmp((const unsigned char*)"ABC\xE1", (const unsigned char*)"abc\xE1"));
    EXPECT_EQ(7u, _mbslen(s));
}

// A search gives each entry's attributes, size and times as the file's own calls do, by pattern
// (every match, in name order without case) and by one name (the disk's spelling).
TEST(Files, FindGivesEveryFieldByPatternAndByName)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Find", NULL));
    ASSERT_TRUE(CreateDirectoryA("C:\\Find\\Sub", NULL));
    HANDLE h = CreateFileA("C:\\Find\\ReadMe.TXT", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    DWORD dw = 0;
    ASSERT_TRUE(WriteFile(h, "hello", 5, &dw, NULL));
    CloseHandle(h);
    CloseHandle(CreateFileA("C:\\Find\\.hidden", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL));
    const std::string dir = root.Path() + "/c/Find";
    struct timespec times[2] = {{981158400, 5000000}, {981201600, 123456700}};   // 2001-02-03
    ASSERT_EQ(0, utimensat(AT_FDCWD, (dir + "/ReadMe.TXT").c_str(), times, 0));
    ASSERT_TRUE(SetFileAttributesA("C:\\Find\\ReadMe.TXT", FILE_ATTRIBUTE_READONLY));

    // The handle's own times, to compare with.
    FILETIME ftCreate, ftAccess, ftWrite;
    h = CreateFileA("C:\\Find\\ReadMe.TXT", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_TRUE(GetFileTime(h, &ftCreate, &ftAccess, &ftWrite));
    CloseHandle(h);
    ULONGLONG ullWrite = ((ULONGLONG)ftWrite.dwHighDateTime << 32) | ftWrite.dwLowDateTime;
    EXPECT_EQ((981201600ULL + 11644473600ULL) * 10000000ULL + 1234567, ullWrite);

    auto list = [](const char* pszSearch, DWORD* pdwError) {
        std::string s;
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA(pszSearch, &fd);
        *pdwError = hFind == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (hFind == INVALID_HANDLE_VALUE)
            return s;
        do
            s += std::string(fd.cFileName) + (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : "") +
                 (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN ? "(h)" : "") + " ";
        while (FindNextFileA(hFind, &fd));
        EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
        FindClose(hFind);
        return s;
    };
    const struct { const char* pszSearch; const char* pszFound; DWORD dwError; } kCases[] = {
        {"C:\\Find\\*", "./ ../ .hidden(h) ReadMe.TXT Sub/ ", 0},
        {"c:\\find\\*.txt", "ReadMe.TXT ", 0},
        {"c:\\find\\readme.txt", "ReadMe.TXT ", 0},
        {"C:\\FIND\\SUB", "Sub/ ", 0},
        {"C:\\Find\\.HIDDEN", ".hidden(h) ", 0},
        {"C:\\Find\\missing.txt", "", ERROR_FILE_NOT_FOUND},
        {"C:\\Find\\*.none", "", ERROR_FILE_NOT_FOUND},
        {"C:\\Missing\\x.txt", "", ERROR_PATH_NOT_FOUND},
        {"C:\\Missing\\*", "", ERROR_PATH_NOT_FOUND},
        {"C:\\Find\\ReadMe.TXT\\x", "", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : kCases) {
        DWORD dwError;
        EXPECT_EQ(c.pszFound, list(c.pszSearch, &dwError)) << c.pszSearch;
        EXPECT_EQ(c.dwError, dwError) << c.pszSearch;
    }

    // Every field of the file, found by pattern and by name.
    for (const char* pszSearch : {"C:\\Find\\R*", "c:\\FIND\\readme.TXT"}) {
        SCOPED_TRACE(pszSearch);
        WIN32_FIND_DATAA fd;
        memset(&fd, 0x55, sizeof(fd));
        HANDLE hFind = FindFirstFileA(pszSearch, &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
        FindClose(hFind);
        EXPECT_EQ((DWORD)(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY), fd.dwFileAttributes);
        EXPECT_EQ(0u, fd.nFileSizeHigh);
        EXPECT_EQ(5u, fd.nFileSizeLow);
        EXPECT_EQ(0, memcmp(&ftCreate, &fd.ftCreationTime, sizeof(FILETIME)));
        EXPECT_EQ(0, memcmp(&ftAccess, &fd.ftLastAccessTime, sizeof(FILETIME)));
        EXPECT_EQ(0, memcmp(&ftWrite, &fd.ftLastWriteTime, sizeof(FILETIME)));
        EXPECT_STREQ("", fd.cAlternateFileName);
    }
}

// A search lists in the order of strcasecmp under the "C" locale, as it always has: letters
// folded to lower case and every other byte as it is, unsigned (so '[' and '_' come before the
// letters, and bytes above 127 after them, neither folded), a name before its longer names,
// long names alike in their first 16 letters by what follows. Names that differ in case alone
// stand side by side (the host keeps both).
TEST(Files, FindListsInNameOrderWithoutCaseForEveryByte)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Order", NULL));
    const char* kNames[] = {"zebra", "\xE9" "cole", "aZb", "Abe", "SAME", "a_b", "ab", "a[b", "1x", "ABD",
                            "\xC9" "cole", "same", "a1", "@x", "abc", "a.txt", "long name prefixB", "LONG NAME PREFIX",
                            "long name prefi", "Long Name Prefix[", "long name prefix\xE9"};
    for (const char* pszName : kNames) {
        int fd = open((root.Path() + "/c/Order/" + pszName).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_LE(0, fd) << pszName;
        close(fd);
    }
    std::vector<std::string> found;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA("C:\\Order\\*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    do
        found.push_back(strcmp(fd.cFileName, "SAME") == 0 ? "same" : fd.cFileName);
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    EXPECT_EQ((std::vector<std::string>{".", "..", "1x", "@x", "a.txt", "a1", "a[b", "a_b", "ab", "abc", "ABD", "Abe",
                                        "aZb", "long name prefi", "LONG NAME PREFIX", "Long Name Prefix[",
                                        "long name prefixB", "long name prefix\xE9", "same", "same", "zebra",
                                        "\xC9" "cole", "\xE9" "cole"}),
              found);

    // Many names alike far into them, some differing in case alone: each in order with the next.
    ASSERT_TRUE(CreateDirectoryA("C:\\Many", NULL));
    srand(11);
    std::set<std::string> made;
    for (int i = 0; i < 400; i++) {
        std::string name = i % 2 ? "Long Name Prefix" : "long name prefix";
        for (int k = rand() % 6; k >= 0; k--)
            name += "aB_[z0.\xE9\xC9"[rand() % 9];
        int fd = open((root.Path() + "/c/Many/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_LE(0, fd) << name;
        close(fd);
        made.insert(name);
    }
    std::vector<std::string> many;
    hFind = FindFirstFileA("C:\\Many\\*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
    do
        if (fd.cFileName[0] != '.')
            many.push_back(fd.cFileName);
    while (FindNextFileA(hFind, &fd));
    FindClose(hFind);
    EXPECT_EQ(made, std::set<std::string>(many.begin(), many.end()));
    EXPECT_EQ(made.size(), many.size());
    for (size_t i = 1; i < many.size(); i++)
        EXPECT_LE(strcasecmp(many[i - 1].c_str(), many[i].c_str()), 0) << many[i - 1] << " before " << many[i];
}

// The disk keeps names in Unicode (here a host folder named in UTF-8): an ANSI program sees each
// through its code page, a letter it lacks as Windows writes it (at 1256 the Persian yeh as the
// Arabic one, at 1252 a '?'), which names another folder or none, and reaches it by its short
// alias, as Windows shows such a name under Wine; a wide program sees it whole. Letters of every
// script compare without case.
TEST(Files, NamesTheCodePageLacksAreReachedByTheirShortAlias)
{
    const std::u16string strMine = u"\u0628\u0631\u0646\u0627\u0645\u0647\u200C\u0647\u0627\u06CC \u0645\u0646";
    const struct {
        UINT nCodePage;
        const char* pszAnsi;   // what FindFirstFileA gives for it
        DWORD dwErrorByAnsi;   // opening that name
    } cases[] = {
        {1256, "\xC8\xD1\xE4\xC7\xE3\xE5\x9D\xE5\xC7\xED \xE3\xE4", ERROR_FILE_NOT_FOUND},
        {1252, "?????????? ??", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCodePage);
        host::TemporaryRoot root;
        host::SetAnsiCodePage(c.nCodePage);
        ASSERT_TRUE(CreateDirectoryA("C:\\Names", NULL));
        ASSERT_EQ(0, mkdir((root.Path() + "/c/Names/" + host::Utf8OfWide(strMine)).c_str(), 0755));
        ASSERT_EQ(0, mkdir((root.Path() + "/c/Names/\xCE\xB1\xC3\xA4").c_str(), 0755));   // alpha, a umlaut
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA("C:\\Names\\???*", &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << "'?' stands for a letter, whatever its bytes";
        std::string strAlias = fd.cAlternateFileName;
        EXPECT_STREQ(c.pszAnsi, fd.cFileName);
        EXPECT_FALSE(FindNextFileA(h, &fd));
        FindClose(h);
        h = FindFirstFileA(("C:\\Names\\" + strAlias).c_str(), &fd);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << strAlias;
        FindClose(h);
        EXPECT_STREQ(c.pszAnsi, fd.cFileName);
        EXPECT_TRUE(host::LooksLikeShortName(strAlias)) << strAlias;
        EXPECT_EQ(strAlias, std::string(fd.cAlternateFileName));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((std::string("C:\\Names\\") + c.pszAnsi).c_str()));
        EXPECT_EQ(c.dwErrorByAnsi, GetLastError());
        // By its alias, it is that folder: a file made there is in it, on the host too.
        HANDLE hFile = CreateFileA(("C:\\Names\\" + strAlias + "\\f.txt").c_str(), GENERIC_WRITE, 0, NULL,
                                   CREATE_NEW, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        CloseHandle(hFile);
        EXPECT_TRUE(std::filesystem::exists(root.Path() + "/c/Names/" + host::Utf8OfWide(strMine) + "/f.txt"));
        // At 1256 its ANSI text makes another folder, its twin with the Arabic yeh.
        if (c.nCodePage == 1256) {
            ASSERT_TRUE(CreateDirectoryA((std::string("C:\\Names\\") + c.pszAnsi).c_str(), NULL));
            std::u16string strTwin = strMine;
            strTwin[9] = 0x064A;
            EXPECT_TRUE(std::filesystem::is_directory(root.Path() + "/c/Names/" + host::Utf8OfWide(strTwin)));
        }
        // Wide, the path is whole and leads there; its short form is the alias.
        WIN32_FIND_DATAW fdw;
        const std::u16string strPath = u"C:\\Names\\" + strMine;
        h = FindFirstFileW(strPath.c_str(), &fdw);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        FindClose(h);
        EXPECT_EQ(strMine, std::u16string(fdw.cFileName));
        WCHAR awszShort[MAX_PATH];
        ASSERT_NE(0u, GetShortPathNameW(strPath.c_str(), awszShort, MAX_PATH));
        EXPECT_EQ(u"C:\\Names\\" + host::WideOfAnsi(strAlias), std::u16string(awszShort));
        // Greek and Latin-1 letters without case.
        h = FindFirstFileW(u"C:\\Names\\\u0391\u00C4", &fdw);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        FindClose(h);
        EXPECT_EQ(u"\u03B1\u00E4", std::u16string(fdw.cFileName));
    }
    host::SetAnsiCodePage(1256);
}

// The wide search: the same entries with their names widened through the ANSI code page. A name
// with a letter the code page lacks is in no folder of this disk: not found, and never a '?'
// that matches others.
TEST(Files, WideFindWidensTheNamesAndFindsNoLetterTheCodePageLacks)
{
    host::TemporaryRoot root;
    host::SetAnsiCodePage(1256);
    ASSERT_TRUE(CreateDirectoryA("C:\\Find", NULL));
    ASSERT_TRUE(CreateDirectoryA("C:\\Find\\\xC8\xC7\xE3", NULL));   // beh, alef, meem
    CloseHandle(CreateFileA("C:\\Find\\abc", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL));
    const WCHAR kAll[] = {'C', ':', '\\', 'F', 'i', 'n', 'd', '\\', '*', 0};
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(kAll, &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    std::vector<std::u16string> found;
    do
        found.push_back(std::u16string(fd.cFileName) + (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? u"/" : u""));
    while (FindNextFileW(h, &fd));
    EXPECT_EQ((DWORD)ERROR_NO_MORE_FILES, GetLastError());
    FindClose(h);
    EXPECT_EQ((std::vector<std::u16string>{u"./", u"../", u"abc", u"\u0628\u0627\u0645/"}), found);

    // A Persian yeh, which code page 1256 lacks, where "abc" would match "a?c".
    const WCHAR kLost[] = {'C', ':', '\\', 'F', 'i', 'n', 'd', '\\', 'a', 0x06CC, 'c', 0};
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(kLost, &fd));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
}
