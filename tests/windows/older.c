/* A program that calls what the Windows before 2000 lack, each a call of its own: one of Windows
   2000 that no earlier Windows has, one that came with Windows 98 (and NT4's third service pack),
   one of shell32.dll that only 2000 and ME have, and the C runtime, which Windows 95 has none of;
   besides, a wide call that 95, 98 and ME export without implementing it, which loads there.
   tests/windows/checks.sh shows the import check refusing each where it is missing, and only
   there. Built, never run. */
#include <windows.h>
#include <shlobj.h>
#include <string.h>

int main(int argc, char** argv)
{
    LARGE_INTEGER size;
    CRITICAL_SECTION cs;
    char path[MAX_PATH];
    GetFileSizeEx(NULL, &size);
    InitializeCriticalSectionAndSpinCount(&cs, 0);
    SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, 0, path);
    GetModuleHandleW(NULL);
    return (int)strlen(argv[argc - 1]);
}
