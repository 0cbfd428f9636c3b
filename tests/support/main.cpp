// The test programs' main: GoogleTest's, and one check of its own. ctest runs the tests of a
// suite in one process (cmake/ZelkTestGroups.cmake), so what an earlier test leaves behind (a
// value cached for the process, a setting) can make a later test skip where, run alone, it would
// run: it then never runs in CI, and whatever it checks passes unseen. Each test that skips in a
// run of several is run again alone, in a process started as this one was (the same program,
// first environment and folder); a test that does not skip there fails the run.
#include <gtest/gtest.h>

#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> g_firstEnvironment;
std::string g_firstFolder;

// What the test did alone: "skipped", "passed", "failed", or how its process ended.
std::string RunAlone(const std::string& strTest)
{
    std::string strFilter = "--gtest_filter=" + strTest;
    const char* argv[] = {"/proc/self/exe", strFilter.c_str(), "--gtest_also_run_disabled_tests", nullptr};
    std::vector<char*> envp;
    for (std::string& s : g_firstEnvironment)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return "not started (no pipe)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, g_firstFolder.c_str());
    pid_t pid;
    int err = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string strOut;
    char buf[4096];
    for (ssize_t n; !err && (n = read(fds[0], buf, sizeof buf)) > 0;)
        strOut.append(buf, n);
    close(fds[0]);
    if (err)
        return "not started";
    int status = 0;
    waitpid(pid, &status, 0);
    if (strOut.find("[  SKIPPED ] " + strTest + " (") != std::string::npos)
        return "skipped";
    if (strOut.find("[       OK ] " + strTest + " (") != std::string::npos)
        return "passed";
    if (strOut.find("[  FAILED  ] " + strTest + " (") != std::string::npos)
        return "failed";
    return WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                               : "ended with exit code " + std::to_string(WEXITSTATUS(status));
}

class SkipsOnlyInAGroup : public testing::EmptyTestEventListener {
public:
    std::vector<std::string> found;

    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (!info.result()->Skipped() || testing::UnitTest::GetInstance()->test_to_run_count() < 2)
            return;
        std::string strTest = std::string(info.test_suite_name()) + "." + info.name();
        std::string strAlone = RunAlone(strTest);
        if (strAlone != "skipped")
            found.push_back(strTest + " skipped among the tests of its run, but run alone it " + strAlone);
    }
};

} // namespace

int main(int argc, char** argv)
{
    for (char** e = environ; *e; ++e)
        g_firstEnvironment.push_back(*e);
    char achFolder[4096];
    g_firstFolder = getcwd(achFolder, sizeof achFolder) ? achFolder : ".";
    testing::InitGoogleTest(&argc, argv);
    auto* pSkips = new SkipsOnlyInAGroup;
    testing::UnitTest::GetInstance()->listeners().Append(pSkips);
    int rc = RUN_ALL_TESTS();
    for (const std::string& s : pSkips->found)
        printf("[  FAILED  ] %s\n", s.c_str());
    return pSkips->found.empty() ? rc : 1;
}
