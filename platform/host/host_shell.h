// host_shell.h - what the program asked the shell to open (ShellExecute of "mailto:" and web
// addresses, hyperlink navigation). Recorded for tests; handed to the desktop (xdg-open) only
// when the host says so.
#pragma once
#include <windef.h>

#include <string>
#include <vector>

namespace host {

struct ShellRecord {
    std::string operation;   // "open", or "navigate" for hyperlink navigation
    std::string file;
    std::string parameters;
    std::string directory;
    int nShowCmd;
};

std::vector<ShellRecord> ShellRecords();
void ClearShellRecords();
void SetShellLaunchesDesktop(bool bLaunch);   // default: off

// Called by the shell calls; true when the request was handed on (or recorded only).
bool ShellLaunch(const ShellRecord& record);

} // namespace host
