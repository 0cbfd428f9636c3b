// System facts.
#include "host_system.h"

#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

// The process-wide settings behind the setters and getters of this file, read and written under
// the one lock. A setter stores its value; a getter returns it, and for the command line and the
// module path works out a default from /proc when nothing was set. CommandLine builds its default
// on ModuleFileName, which takes the same lock, so the lock must be free by then. The initial
// language and code page stand again in ResetSystemFacts, and the two places must agree.
struct SystemState {
    std::mutex lock;
    bool bCommandLineSet = false;
    std::string commandLine;
    std::string moduleFileName;
    WindowsVersion version;
    LANGID langId = 0x0409;
    UINT codePage = 1256;
};

SystemState& State()
{
    // Made on first use and never deleted, so the settings can still be read while static objects
    // are destroyed at exit.
    static SystemState* s = new SystemState;
    return *s;
}

std::string HostExecutable()
{
    // readlink writes no terminating zero, so the string is built from the returned length. On
    // failure the fixed path stands in.
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), (size_t)n) : std::string("/zelk");
}

std::vector<std::string> HostArguments()
{
    std::vector<std::string> args;
    FILE* f = fopen("/proc/self/cmdline", "rb");
    if (!f)
        return args;
    std::string cur;
    int c;
    // Each argument ends in a zero byte, so two zeros in a row give an empty argument, which is
    // kept.
    while ((c = fgetc(f)) != EOF) {
        if (c == 0) {
            args.push_back(cur);
            cur.clear();
        } else
            cur += (char)c;
    }
    fclose(f);
    return args;
}

} // namespace

void SetCommandLine(const std::string& line)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().commandLine = line;
    // The flag, not the text, marks the line as set, so an empty command line can be set too.
    State().bCommandLineSet = true;
}

std::string CommandLine()
{
    {
        // The block ends the guard before ModuleFileName below locks the same mutex, which is not
        // recursive; holding it would hang.
        std::lock_guard<std::mutex> guard(State().lock);
        if (State().bCommandLineSet)
            return State().commandLine;
    }
    if (const char* env = getenv("ZELK_CMDLINE"))
        return env;
    std::string line = "\"" + ModuleFileName() + "\"";
    std::vector<std::string> args = HostArguments();
    // Argument 0 is the program itself, already written as the quoted module path.
    for (size_t i = 1; i < args.size(); i++) {
        // An empty argument needs its quotes, or it would vanish from the line.
        bool bQuote = args[i].empty() || args[i].find_first_of(" \t") != std::string::npos;
        line += bQuote ? " \"" + args[i] + "\"" : " " + args[i];
    }
    return line;
}

void SetModuleFileName(const std::string& windowsPath)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().moduleFileName = windowsPath;
}

std::string ModuleFileName()
{
    std::lock_guard<std::mutex> guard(State().lock);
    // An empty name means unset. The default is worked out at each call and not stored:
    // /opt/app/run gives Z:\opt\app\run.
    if (State().moduleFileName.empty()) {
        std::string path = "Z:" + HostExecutable();
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    return State().moduleFileName;
}

void SetWindowsVersion(const WindowsVersion& version)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().version = version;
}

WindowsVersion GetWindowsVersion()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().version;
}

void SetSystemLangID(LANGID langId)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().langId = langId;
}

LANGID SystemLangID()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().langId;
}

void SetAnsiCodePage(UINT nCodePage)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().codePage = nCodePage;
}

UINT AnsiCodePage()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().codePage;
}

void ResetSystemFacts()
{
    std::lock_guard<std::mutex> guard(State().lock);
    SystemState& s = State();
    s.bCommandLineSet = false;
    s.commandLine.clear();
    s.moduleFileName.clear();
    s.version = WindowsVersion();
    s.langId = 0x0409;
    s.codePage = 1256;
}

} // namespace host
