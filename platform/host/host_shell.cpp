// Shell launch records.
#include "host_shell.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace host {
namespace {

struct ShellState {
    std::mutex lock;
    std::vector<ShellRecord> records;
    bool bDesktop = false;
};

ShellState& State()
{
    static ShellState* s = new ShellState;
    return *s;
}

} // namespace

std::vector<ShellRecord> ShellRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().records;
}

void ClearShellRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
}

void SetShellLaunchesDesktop(bool bLaunch)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().bDesktop = bLaunch;
}

bool ShellLaunch(const ShellRecord& record)
{
    bool bDesktop;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().records.push_back(record);
        bDesktop = State().bDesktop;
    }
    if (!bDesktop)
        return true;
    // The address goes as one argument, never through a shell.
    std::string target = record.file;
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, &target[0], nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace host
