// The installer as the engine starts it: the stand-in engine lays out the machine, runs the
// program and prints what the program handed back.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "../support/run.h"

namespace {

struct EngineRun {
    ProgramRun run;
    std::string strRoot;
};

// Runs the installer headless under the engine with the given options.
ProgramRun RunInstaller(const std::string& options)
{
    char achRoot[] = "/tmp/pirodsetupXXXXXX";
    if (!mkdtemp(achRoot))
        return {};
    ProgramRun r = RunProgram("env -u DISPLAY -u ZELK_DISPLAY " ZELK_SETUP_ENGINE " --root " +
                              std::string(achRoot) + " " + options);
    RunProgram(std::string("rm -rf ") + achRoot);
    return r;
}

const char kKey[] = "[HKEY_LOCAL_MACHINE\\Software\\Zelk\\Pirod Setup\\Setup\\Install]\n";

} // namespace

// Too small a screen is told in the framework's message box, and nothing reaches the registry.
TEST(SetupProgram, ASmallScreenIsRefusedAndNothingIsWritten)
{
    ProgramRun r = RunInstaller("--screen 799x599");
    EXPECT_NE(std::string::npos, r.out.find("Screen area must be at least")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(std::string(kKey) + "(no key)")) << r.out;
}

// An engine message answered with a key: the answer and the status are handed back. The
// screens reach one bound or both.
TEST(SetupProgram, AnEngineMessageIsAnsweredThroughTheRegistry)
{
    const struct {
        const char* pszScreen;
        const char* pszKey;
        const char* pszAnswer;
    } cases[] = {{"800x600", "VK_ESCAPE", "7"}, {"1024x480", "VK_RETURN", "6"}, {"640x768", "VK_ESCAPE", "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszScreen);
        std::string strScript = std::string(ZELK_BUILD_DIR "/tests/setup-") + c.pszKey + ".txt";
        std::ofstream(strScript) << "Key " << c.pszKey << "\n";
        ProgramRun r = RunInstaller(std::string("--screen ") + c.pszScreen + " --script " + strScript +
                                    " --cmdline '\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$$'");
        EXPECT_EQ(std::string::npos, r.out.find("Screen area")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find(std::string(kKey) + "ProgramStatus REG_DWORD 1\n" +
                                                "MsgBoxFeadBack REG_SZ \"" + c.pszAnswer + "\"\n["))
            << r.out;
    }
}
