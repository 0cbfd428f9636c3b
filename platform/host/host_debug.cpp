// The debug-report recorder.
#include "host_debug.h"

#include <mutex>
#include <stdio.h>

namespace host {
namespace {

// Keeps debug records in memory for later inspection and echoes them to stderr while bEcho is set.
// One mutex guards the records, the echo switch and the failure handler, and the public functions
// take it themselves. Failures travel separately: ReportFailure passes its text to the handler, or
// to stderr when none is set, and adds no record.
struct DebugState {
    std::mutex lock;
    std::vector<DebugRecord> records;
    bool bEcho = true;
    FailureHandler failure;
};

// Never destroyed: reports may come from static destructors at exit.
DebugState& State()
{
    static DebugState* s = new DebugState;
    return *s;
}

const char* KindName(DebugKind kind)
{
    switch (kind) {
    case DebugKind::Output: return "debug output";
    case DebugKind::Trace:  return "trace";
    case DebugKind::Report: return "debug report";
    case DebugKind::Assert: return "assertion failed";
    }
    return "";
}

} // namespace

void RecordDebug(DebugKind kind, const char* pszFile, int nLine, const std::string& text)
{
    DebugState& s = State();
    // Held through the printing too, so reports from several threads do not mix their lines.
    std::lock_guard<std::mutex> guard(s.lock);
    s.records.push_back({kind, pszFile ? pszFile : "", nLine, text});
    if (s.bEcho) {
        if (pszFile && *pszFile)
            fprintf(stderr, "%s(%d): %s: %s", pszFile, nLine, KindName(kind), text.c_str());
        else
            fprintf(stderr, "%s: %s", KindName(kind), text.c_str());
        // Text that already ends in a newline gets no second one; empty text still ends its line.
        if (text.empty() || text.back() != '\n')
            fputc('\n', stderr);
    }
}

std::vector<DebugRecord> DebugRecords()
{
    // The guard outlives the copy made by the return, so the caller gets a consistent snapshot.
    std::lock_guard<std::mutex> guard(State().lock);
    return State().records;
}

void ClearDebugRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
}

int CountDebugRecords(DebugKind kind)
{
    std::lock_guard<std::mutex> guard(State().lock);
    int n = 0;
    for (const DebugRecord& r : State().records)
        n += r.kind == kind;
    return n;
}

void SetDebugEcho(bool bToStderr)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().bEcho = bToStderr;
}

void SetFailureHandler(FailureHandler handler)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().failure = std::move(handler);
}

void ReportFailure(const std::string& text)
{
    // The handler is copied under the lock but called after its release. It may therefore record
    // debug text or replace the handler; with the lock held, that would deadlock on the
    // non-recursive mutex.
    FailureHandler handler;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        handler = State().failure;
    }
    if (handler)
        handler(text);
    else
        fprintf(stderr, "platform failure: %s\n", text.c_str());
}

} // namespace host
