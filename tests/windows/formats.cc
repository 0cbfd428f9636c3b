// A format the oldest msvcrt.dll does not read, through the framework and through the C runtime:
// tests/windows/checks.sh builds this with each such conversion as FORMAT and shows the build or
// the format scan refusing it; with "%I64d" both pass. Compiled, never linked.
#include <afx.h>
#include <stdio.h>

static const char* const s_pszFormat = FORMAT;

int main()
{
    CString s;
    s.Format(FORMAT, (LONGLONG)1);
    char ach[32];
    _snprintf(ach, sizeof ach, s_pszFormat, (LONGLONG)2);
    TRACE(FORMAT, (LONGLONG)3);
    return (int)s.GetLength() + ach[0];
}
