// Process and system facts, read from the host.
#include <windows.h>
#include <host.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <atomic>
#include <mutex>
#include <string>

// Answers Win32 questions about the process, the system version and the locale from host values,
// and supplies the small string and arithmetic helpers of the same API. Most calls are independent
// and keep no state. The exceptions are the command line, held in one locked string, and thread
// numbers, drawn from a shared counter. Both module file name calls end in one template, which
// applies the same handle, size and truncation rules to ANSI and wide text.
LPSTR WINAPI GetCommandLineA(void)
{
    // The returned pointer stays valid; it changes only if the host sets a new command line.
    static std::mutex lock;
    // Allocated once and never deleted, so the pointer handed out also outlives static destruction
    // at exit.
    static std::string* line = new std::string;
    std::lock_guard<std::mutex> guard(lock);
    std::string now = host::CommandLine();
    // Unchanged text is not assigned again, which leaves the buffer behind earlier returned
    // pointers alone.
    if (now != *line)
        *line = now;
    return &(*line)[0];
}

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    // The caller must fill in the size first. A larger structure passes too, but only the fields
    // of the basic one are written.
    if (!lpVersionInformation || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    host::WindowsVersion v = host::GetWindowsVersion();
    lpVersionInformation->dwMajorVersion = v.dwMajor;
    lpVersionInformation->dwMinorVersion = v.dwMinor;
    lpVersionInformation->dwBuildNumber = v.dwBuild;
    lpVersionInformation->dwPlatformId = v.dwPlatformId;
    // Clearing the whole field and then copying at most its size less one keeps the text
    // terminated, however long the host's string is.
    memset(lpVersionInformation->szCSDVersion, 0, sizeof(lpVersionInformation->szCSDVersion));
    strncpy(lpVersionInformation->szCSDVersion, v.csdVersion.c_str(), sizeof(lpVersionInformation->szCSDVersion) - 1);
    return TRUE;
}

DWORD WINAPI GetVersion(void)
{
    host::WindowsVersion v = host::GetWindowsVersion();
    // Major version goes in the low byte, minor in the next. On NT the build fills the high word
    // with the top bit clear: 5.1 build 2600 gives 0x0A280105. Other platforms set the top bit and
    // carry no build.
    DWORD dw = (v.dwMajor & 0xFF) | ((v.dwMinor & 0xFF) << 8);
    if (v.dwPlatformId == VER_PLATFORM_WIN32_NT)
        dw |= (v.dwBuild & 0x7FFF) << 16;
    else
        dw |= 0x80000000u;
    return dw;
}

LANGID WINAPI GetSystemDefaultLangID(void) { return host::SystemLangID(); }
LANGID WINAPI GetUserDefaultLangID(void) { return host::SystemLangID(); }
LCID WINAPI GetSystemDefaultLCID(void) { return MAKELCID(host::SystemLangID(), 0); }
LCID WINAPI GetUserDefaultLCID(void) { return MAKELCID(host::SystemLangID(), 0); }
UINT WINAPI GetACP(void) { return host::AnsiCodePage(); }
// The OEM code page that goes with the ANSI one.
UINT WINAPI GetOEMCP(void) { return host::AnsiCodePage() == 1256 ? 720 : 437; }

DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize)
{
    const char* val = lpName ? getenv(lpName) : NULL;
    if (!val) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    DWORD n = (DWORD)strlen(val);
    // Too small a buffer returns the size needed with the terminator, while success returns the
    // length without it. A value of 5 characters needs nSize 6; with 5 the result is 6 and nothing
    // is written.
    if (!lpBuffer || nSize <= n)
        return n + 1;
    memcpy(lpBuffer, val, n + 1);
    return n;
}

DWORD WINAPI GetCurrentProcessId(void) { return (DWORD)getpid(); }

DWORD WINAPI GetCurrentThreadId(void)
{
    static std::atomic<DWORD> next{1};
    // Each thread takes its number on its first call and keeps it. The numbers count up from 1 and
    // are not the host system's thread ids.
    thread_local DWORD id = next++;
    return id;
}

// exit runs atexit handlers and static destructors before the process ends.
void WINAPI ExitProcess(UINT uExitCode) { exit((int)uExitCode); }

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? (int)strlen(lpString) : 0; }

LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return NULL;
    return strcpy(lpString1, lpString2);
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    if (!lpString1 || !lpString2 || iMaxLength <= 0)
        return NULL;
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i]; i++)
        lpString1[i] = lpString2[i];
    lpString1[i] = '\0';
    return lpString1;
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return NULL;
    return strcat(lpString1, lpString2);
}

int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    int n = strcmp(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "");
    // Reduced to -1, 0 or 1, since strcmp promises only the sign. A null string compares as an
    // empty one.
    return n < 0 ? -1 : n > 0;
}

int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    int n = strcasecmp(lpString1 ? lpString1 : "", lpString2 ? lpString2 : "");
    return n < 0 ? -1 : n > 0;
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // Widened before multiplying: the product of two 32-bit values fits in 64 bits, so only the
    // final quotient needs a range check.
    long long v = (long long)nNumber * nNumerator;
    // Rounded half away from zero, as on Windows.
    long long half = (nDenominator > 0 ? nDenominator : -(long long)nDenominator) / 2;
    // Half the divisor is added away from zero because the division truncates toward it. 7 * 1 / 2
    // becomes (7 + 1) / 2 = 4, and -7 * 1 / 2 becomes (-7 - 1) / 2 = -4.
    long long r = (v + (v >= 0 ? half : -half)) / nDenominator;
    if (r > 0x7FFFFFFF || r < -(long long)0x80000000LL)
        return -1;
    return (int)r;
}

namespace {

// The module's name into a caller's buffer, ANSI or wide.
template <class Char>
DWORD CopyModuleFileName(HMODULE hModule, Char* lpFilename, DWORD nSize, const std::basic_string<Char>& path)
{
    // Only null and the main module's own handle are accepted, as the host supplies just one path.
    if (hModule && hModule != GetModuleHandleA(NULL)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Truncated to the buffer, as on Windows XP: the result is then nSize and the error is set.
    if (path.size() >= nSize) {
        // Sizes count characters, hence the scaling for wide text. A path of 10 with nSize 10
        // stores 9 and a terminator and returns 10; with nSize 11 it fits whole and returns 10,
        // below nSize.
        memcpy(lpFilename, path.data(), (nSize - 1) * sizeof(Char));
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    memcpy(lpFilename, path.c_str(), (path.size() + 1) * sizeof(Char));
    return (DWORD)path.size();
}

} // namespace

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    return CopyModuleFileName(hModule, lpFilename, nSize, host::ModuleFileName());
}

DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    std::string path = host::ModuleFileName();
    // The first call only measures. The length is passed without the terminator, so n excludes it
    // and the u16string supplies its own.
    int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), (int)path.size(), NULL, 0);
    std::u16string wide((size_t)n, u'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), (int)path.size(), (LPWSTR)&wide[0], n);
    return CopyModuleFileName(hModule, lpFilename, nSize, wide);
}
