// run.h - runs a program through the shell and keeps what it wrote (stdout and stderr, in order)
// and its exit code, for tests that drive built programs from outside.
#pragma once
#include <stdio.h>
#include <sys/wait.h>

#include <string>

struct ProgramRun {
    int nExit = -1;   // -1 when the program did not end by itself
    std::string out;
};

inline ProgramRun RunProgram(const std::string& command)
{
    ProgramRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    char line[512];
    while (fgets(line, sizeof(line), p))
        r.out += line;
    int status = pclose(p);
    r.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
