// TRACE and ASSERT: recorded by the host with file and line, printed, never fatal.
#include "afx.h"
#include <host.h>

#include "../win32/kernel/winformat.h"

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine)
{
    host::RecordDebug(host::DebugKind::Assert, lpszFileName, nLine, "assertion failed");
    return FALSE;   // FALSE: do not break into a debugger
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::string text = zelk::FormatToString(lpszFormat, args);
    va_end(args);
    host::RecordDebug(host::DebugKind::Trace, nullptr, 0, text);
}

void AFXAPI AfxTraceLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::string text = zelk::FormatToString(lpszFormat, args);
    va_end(args);
    host::RecordDebug(host::DebugKind::Trace, lpszFileName, nLine, text);
}

void AFXAPI AfxDebugBreak() { DebugBreak(); }
