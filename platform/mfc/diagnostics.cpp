// TRACE and ASSERT: recorded with file and line and never fatal; by the host here, as debugger
// output on Windows.
#include "afx.h"
#include "format.h"

#ifdef _WIN32
namespace {
enum class DebugKind { Assert, Trace };

// "file(line): text", the form a debugger shows and jumps to.
void RecordDebug(DebugKind kind, LPCSTR lpszFileName, int nLine, const std::string& text)
{
    std::string line;
    if (lpszFileName)
        line = std::string(lpszFileName) + "(" + std::to_string(nLine) + "): ";
    if (kind == DebugKind::Assert)
        line += "Assertion failed: ";
    line += text;
    if (line.empty() || line.back() != '\n')
        line += "\n";
    ::OutputDebugStringA(line.c_str());
}
} // namespace
#else
#include <host.h>
using host::DebugKind;
using host::RecordDebug;
#endif

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine)
{
    RecordDebug(DebugKind::Assert, lpszFileName, nLine, "assertion failed");
    return FALSE;   // FALSE: do not break into a debugger
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::string text = zelk::FormatToString(lpszFormat, args);
    va_end(args);
    RecordDebug(DebugKind::Trace, nullptr, 0, text);
}

void AFXAPI AfxTraceLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::string text = zelk::FormatToString(lpszFormat, args);
    va_end(args);
    RecordDebug(DebugKind::Trace, lpszFileName, nLine, text);
}

void AFXAPI AfxDebugBreak() { DebugBreak(); }
