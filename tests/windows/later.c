/* A program that calls what Windows XP SP3 lacks (each name came with a later Windows, or only
   with 64-bit XP), and two calls Windows 2000 lacks: tests/windows/checks.sh shows the import
   check refusing each of them. Built, never run. */
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <malloc.h>

int main(void)
{
    FILETIME ft;
    HMODULE hModule;
    PVOID pOld;
    ULONG ulSize = 0;
    char ach[64];
    va_list none;
    FILE* f = NULL;
    HKEY hKey = NULL;
    GetSystemTimePreciseAsFileTime(&ft);
    GetCurrentProcessorNumber();
    GetThreadId(GetCurrentThread());
    SetThreadStackGuarantee(&ulSize);
    ReOpenFile(NULL, 0, 0, 0);
    GetDateFormatEx(NULL, 0, NULL, NULL, NULL, 0, NULL);
    GetTimeFormatEx(NULL, 0, NULL, NULL, NULL, 0);
    ShutdownBlockReasonCreate(NULL, L"");
    RegGetValueA(HKEY_CURRENT_USER, "", "", 0, NULL, NULL, NULL);
    RegDeleteKeyExA(HKEY_CURRENT_USER, "", 0, 0);
    Wow64DisableWow64FsRedirection(&pOld);
    memset(&none, 0, sizeof none);
    _vsnprintf_s(ach, sizeof ach, _TRUNCATE, "", none);
    strcpy_s(ach, sizeof ach, "");
    fopen_s(&f, "", "");
    /* Windows XP's, not 2000's */
    GetModuleHandleExW(0, NULL, &hModule);
    _aligned_free(_aligned_malloc(16, 16));
    (void)hKey;
    return 0;
}
