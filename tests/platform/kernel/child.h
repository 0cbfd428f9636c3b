// Runs this test program again as a second process, with one test and extra environment.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The exit status of the child; it uses the host root given (as ZELK_ROOT).
inline int RunChildTest(const std::string& env, const std::string& root, const std::string& filter)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return -1;
    self[n] = '\0';
    std::string cmd = env + " ZELK_ROOT='" + root + "' '" + self + "' --gtest_filter=" + filter + " >/dev/null 2>&1";
    return system(cmd.c_str());
}
