// host_debug.h - debug output, debug reports and failed assertions, recorded for tests and
// printed to stderr. Never fatal.
#pragma once
#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

enum class DebugKind { Output, Trace, Report, Assert };

struct DebugRecord {
    DebugKind   kind;
    std::string file;   // empty when the caller gave none
    int         line;
    std::string text;
};

// Called by the platform; system code reaches it through OutputDebugString, TRACE, ASSERT,
// _CrtDbgReport and AfxAssertFailedLine.
void RecordDebug(DebugKind kind, const char* pszFile, int nLine, const std::string& text);

std::vector<DebugRecord> DebugRecords();
void ClearDebugRecords();
int  CountDebugRecords(DebugKind kind);
void SetDebugEcho(bool bToStderr);       // default: on

// A platform call that cannot go on as a test intended (a message box with no answer queued,
// a script step missing) reports here. Tests set a handler that fails the test; by default the
// text goes to stderr.
using FailureHandler = std::function<void(const std::string& text)>;
void SetFailureHandler(FailureHandler handler);
void ReportFailure(const std::string& text);

} // namespace host
