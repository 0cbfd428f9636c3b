// The installer's start and its language switch. The start is the whole process, as the engine
// starts it: from the spawn to the end of the run, which a script ends at its first step, when
// the wizard's first frame is painted and the loop would wait; beside it a minimal window
// program's. The switch is the rebuild of the
// skin, the message box and all thirteen pages in the other language, with the welcome page
// painted again.
#include <afxwin.h>
#include <host.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ccfstrm.h"
#include "setupargs.h"
#include "setupdlg.h"
#include "setuplang.h"

extern char** environ;

CSetupArgs g_setupArgs;
CSetupLang g_setupLang;
CWinApp g_benchApp("Pirod Setup");

namespace {

// A machine laid out by the stand-in engine, once for the program.
const std::string& Machine()
{
    static std::unique_ptr<host::TemporaryRoot> s_root;
    static std::string s_path;
    if (!s_root) {
        s_root.reset(new host::TemporaryRoot);
        s_path = s_root->Path();
        std::string strCommand = std::string(ZELK_SETUP_ENGINE) + " --program /bin/true --root " + s_path + " >/dev/null";
        if (system(strCommand.c_str()) != 0)
            s_path.clear();
        std::ofstream(s_path + "/end.txt") << "End\n";
    }
    return s_path;
}

int Spawn(const std::string& strProgram, const std::vector<std::string>& env)
{
    std::vector<std::string> all;
    for (char** pp = environ; *pp; ++pp)
        if (strncmp(*pp, "ZELK_", 5) != 0 && strncmp(*pp, "DISPLAY=", 8) != 0)
            all.push_back(*pp);
    all.insert(all.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& s : all)
        envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::string strArg0 = strProgram;
    char* argv[] = {&strArg0[0], nullptr};
    pid_t pid;
    if (posix_spawn(&pid, strProgram.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a program as the engine starts the installer, once an iteration; range(0) is the
// language, the minimal window program ignores it.
void StartEach(benchmark::State& state, const char* pszProgram)
{
    const std::string& strRoot = Machine();
    const char* const apszLang[] = {"0", "1", "2"};
    std::string strCmdLine = std::string("\"C:\\Setup\\Setup.exe\"\"") + apszLang[state.range(0)] + "\"\"1\"";
    std::vector<std::string> env = {"ZELK_ROOT=" + strRoot, "ZELK_CMDLINE=" + strCmdLine,
                                    "ZELK_SETTINGS=SetModuleFileName C:\\Setup\\Setup.exe",
                                    "ZELK_SCRIPT=" + strRoot + "/end.txt"};
    // The children's own processor time too: on a loaded machine the wall clock says little.
    auto ChildCpuMs = [] {
        rusage ru;
        getrusage(RUSAGE_CHILDREN, &ru);
        return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
    };
    double dStart = ChildCpuMs();
    for (auto _ : state)
        if (Spawn(pszProgram, env) != 0)
            state.SkipWithError("the program did not end as the script says");
    state.counters["child_cpu_ms"] = benchmark::Counter((ChildCpuMs() - dStart) / double(state.iterations()));
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    StartEach(state, ZELK_INSTALLER);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: a minimal window program on the same platform, from its spawn to its end.
void BM_MinimalWindowStart(benchmark::State& state)
{
    StartEach(state, ZELK_MINIMAL_WINDOW);
}
BENCHMARK(BM_MinimalWindowStart)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog shown without a loop of its own, as the switch finds it.
class ShownDlg : public CSetupDlg {
public:
    BOOL Show() { return Create(g_nMsgBoxTemplate, NULL); }
};

void BM_LanguageSwitchRebuild(benchmark::State& state)
{
    host::SetRoot(Machine());
    host::SetModuleFileName("C:\\Setup\\Setup.exe");
    SetLibFolder("C:\\Setup");
    host::SetScreenSize(1024, 768);
    host::SetCommandLine("\"C:\\Setup\\Setup.exe\"\"2\"\"1\"");
    g_nMsgBoxTemplate = 102;
    std::unique_ptr<ShownDlg> pDlg(new ShownDlg);
    if (!pDlg->Show()) {
        state.SkipWithError("the dialog was not made");
        return;
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->UpdateWindow();
    int nLang = 2;
    for (auto _ : state) {
        nLang = nLang == 2 ? (int)state.range(0) : 2;
        g_setupArgs.chLang = (char)('0' + nLang);
        g_setupLang.SetLang(nLang);
        pDlg->RebuildForLanguage();
        pDlg->SelectPage(CSetupDlg::kWelcome);
        pDlg->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    pDlg->DestroyWindow();
}
BENCHMARK(BM_LanguageSwitchRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
