// wsprintf: the Windows widths, output limited to 1024 bytes as on Windows.
#include <windows.h>
#include "winformat.h"

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist)
{
    int n = zelk::FormatV(lpOut, 1025, lpFmt, arglist);
    if (n < 0)
        return 0;
    return n > 1024 ? 1024 : n;
}

int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...)
{
    va_list args;
    va_start(args, lpFmt);
    int n = wvsprintfA(lpOut, lpFmt, args);
    va_end(args);
    return n;
}
