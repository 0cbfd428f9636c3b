// Modules: the program itself, and the named entry points of the platform's system modules.
#include <windows.h>
#include <host.h>

#include <mutex>

// Through void(*)() so that the compiler accepts the change of signature.
#define AS_FARPROC(fn) ((FARPROC)(void (*)())(fn))

namespace {

struct ProgramModule {
    int unused;
} g_program;

// The kernel's own run-time entries; other parts of the platform register theirs.
void RegisterKernelExports()
{
    static std::once_flag once;
    std::call_once(once, [] {
        host::RegisterExport("KERNEL32", "GetDiskFreeSpaceExA", AS_FARPROC(GetDiskFreeSpaceExA));
        host::RegisterExport("KERNEL32", "GetDiskFreeSpaceA", AS_FARPROC(GetDiskFreeSpaceA));
        host::RegisterExport("KERNEL32", "GetVersionExA", AS_FARPROC(GetVersionExA));
        host::RegisterExport("KERNEL32", "GetTickCount", AS_FARPROC(GetTickCount));
        host::RegisterExport("KERNEL32", "GetSystemDefaultLangID", AS_FARPROC(GetSystemDefaultLangID));
        host::RegisterExport("KERNEL32", "ReplaceFileA", AS_FARPROC(ReplaceFileA));
    });
}

} // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName)
        return (HMODULE)&g_program;
    RegisterKernelExports();
    HMODULE h = host::FindExportModule(lpModuleName);
    if (!h)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return h;
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    return GetModuleHandleA(lpLibFileName);
}

// System modules stay loaded.
BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule == (HMODULE)&g_program || host::IsExportModule(hLibModule))
        return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    RegisterKernelExports();
    if (!hModule || hModule == (HMODULE)&g_program || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return NULL;
    }
    if (!host::IsExportModule(hModule)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    FARPROC pfn = host::FindExport(hModule, lpProcName);
    if (!pfn)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return pfn;
}
