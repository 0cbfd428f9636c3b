/* A program that calls a function of Windows 8 through a delay-loaded import (tests/windows/
   delayed.def), which the loader resolves only at the first call: tests/windows/checks.sh shows
   the import check refusing it all the same. Built, never run. */
#include <windows.h>

int main(void)
{
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    return (int)(ft.dwLowDateTime & 1);
}
