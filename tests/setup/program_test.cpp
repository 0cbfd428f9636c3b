// The installer as the engine starts it: the stand-in engine lays out the machine, runs the
// program and prints what the program handed back.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "../support/run.h"

namespace {

struct EngineRun {
    ProgramRun run;
    std::string strRoot;
};

// Runs the installer headless under the engine with the given options. The output ends with
// what is left under C:\Program Files, a folder a line.
ProgramRun RunInstaller(const std::string& options)
{
    char achRoot[] = "/tmp/pirodsetupXXXXXX";
    if (!mkdtemp(achRoot))
        return {};
    ProgramRun r = RunProgram("env -u DISPLAY -u ZELK_DISPLAY " ZELK_SETUP_ENGINE " --root " +
                              std::string(achRoot) + " " + options);
    r.out += "[left in Program Files]\n" +
             RunProgram(std::string("cd '") + achRoot + "/c/Program Files' && find . -mindepth 1").out;
    RunProgram(std::string("rm -rf ") + achRoot);
    return r;
}

// A script of steps for the installer, kept in the build tree.
std::string Script(const std::string& strName, const std::string& strSteps)
{
    std::string strPath = std::string(ZELK_BUILD_DIR "/tests/setup-") + strName + ".txt";
    std::ofstream(strPath) << strSteps;
    return strPath;
}

// The installer under the engine with a script and a command line (the part after the
// program's path).
ProgramRun RunScripted(const std::string& strName, const std::string& strArgs, const std::string& strSteps,
                       const std::string& strOptions = "")
{
    return RunInstaller("--script " + Script(strName, strSteps) + " --cmdline '\"C:\\Setup\\Setup.exe\"" + strArgs +
                        "' " + strOptions);
}

// What the engine prints from "exit" to the profile: the exit code and both keys.
std::string HandedBack(const ProgramRun& r)
{
    size_t b = r.out.find("exit "), e = r.out.find("[profile");
    return b == std::string::npos || e == std::string::npos ? r.out : r.out.substr(b, e - b);
}

std::string LeftInProgramFiles(const ProgramRun& r)
{
    size_t b = r.out.find("[left in Program Files]\n");
    return b == std::string::npos ? "?" : r.out.substr(b + 24);
}

const char kKey[] = "[HKEY_LOCAL_MACHINE\\Software\\Zelk\\Pirod Setup\\Setup\\Install]\n";
const char kRemoval[] = "[HKEY_LOCAL_MACHINE\\Software\\Zelk\\Pirod Setup\\Setup\\UnInstall]\n";

// Screen points on the 1024x768 screen: the button row of the wizard, and the message box.
const char kTwoLeft[] = "456 640", kTwoRight[] = "568 640";
const char kThreeLeft[] = "410 640", kThreeMiddle[] = "512 640", kThreeRight[] = "614 640";
// Clicks are apart by more than the double-click time.
std::string Click(const char* pszPoint)
{
    return std::string("Click ") + pszPoint + "\nWait 600\n";
}
// From the welcome page (two buttons) to the folders page, accepting the licence on the way.
const std::string kToFolders = Click(kTwoRight) + Click("500 574") + Click(kThreeRight) + Click(kThreeRight);

} // namespace

// Too small a screen is told in the framework's message box, and nothing reaches the registry.
TEST(SetupProgram, ASmallScreenIsRefusedAndNothingIsWritten)
{
    ProgramRun r = RunInstaller("--screen 799x599");
    EXPECT_NE(std::string::npos, r.out.find("Screen area must be at least")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(std::string(kKey) + "(no key)")) << r.out;
}

// Started from a folder where its files cannot be read (a folder name the code page cannot hold
// reaches the program with '?' for its letters), the installer says why it cannot start instead
// of showing a blank screen; the engine reads that it did not finish.
TEST(SetupProgram, WithoutItsFilesItSaysWhyItCannotStart)
{
    ProgramRun r = RunScripted("nodata", "\"2\"\"1\"", "SetModuleFileName C:\\?????\\Setup.exe\nWait 600\nEnd 9\n");
    EXPECT_NE(std::string::npos, r.out.find("Setup cannot read its files")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(std::string(kKey) + "ProgramStatus REG_DWORD 2\n[")) << r.out;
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

// A start in each language, and the walk on to the folders page, opens none of the image
// codecs' libraries (JPEG, TIFF, JPEG 2000): the skins are BMP files, and mapping those libraries
// and the ones they bring was a third of a start's page faults. The dynamic loader's log of every
// process the engine ran is read.
TEST(SetupProgram, StartsWithoutTheImageCodecLibraries)
{
    for (const char* pszLang : {"0", "1", "2"}) {
        SCOPED_TRACE(pszLang);
        char achRoot[] = "/tmp/pirodldXXXXXX";
        ASSERT_TRUE(mkdtemp(achRoot));
        std::string strLog = std::string(achRoot) + "/ld";
        ProgramRun r = RunProgram("env -u DISPLAY -u ZELK_DISPLAY LD_DEBUG=files LD_DEBUG_OUTPUT=" + strLog + " " +
                                  ZELK_SETUP_ENGINE " --root " + achRoot + " --script " +
                                  Script("codecs", kToFolders + "End\n") + " --cmdline '\"C:\\Setup\\Setup.exe\"\"" +
                                  pszLang + "\"\"1\"' >/dev/null; cat " + strLog + ".*");
        RunProgram(std::string("rm -rf ") + achRoot);
        EXPECT_NE(std::string::npos, r.out.find("pirod-setup")) << "no loader log";
        EXPECT_NE(std::string::npos, r.out.find("libpng")) << "no loader log";
        for (const char* pszLibrary : {"libjpeg", "libtiff", "libopenjp2"})
            EXPECT_EQ(std::string::npos, r.out.find(pszLibrary)) << pszLibrary;
    }
}

// The first installation of the engine's notes, by clicks: the answers exactly, nothing left by
// the folder probes.
TEST(SetupProgram, AFirstInstallationHandsOverExactlyItsAnswers)
{
    ProgramRun r = RunScripted("first", "\"2\"\"1\"", kToFolders + Click(kThreeRight) + "End 9\n");
    EXPECT_EQ(std::string("exit 0\n") + kKey +
                  "ProgramStatus REG_DWORD 1\n"
                  "InstallPath REG_SZ \"C:\\Program Files\\Zelk\\Pirod1.3\"\n"
                  "GroupName REG_SZ \"Zelk\"\n"
                  "ResearchPath REG_SZ \"C:\\Program Files\\Zelk\\Research\"\n"
                  "ToolsInstallPath REG_SZ \"C:\\Program Files\\Zelk\\Pirod1.3\\Utility\"\n"
                  "Tools REG_DWORD 0\n"
                  "SetupType REG_DWORD 2\n"
                  "InstallLang REG_DWORD 2\n" +
                  kRemoval + "(no key)\n",
              HandedBack(r));
    EXPECT_EQ("", LeftInProgramFiles(r));
}

// The utility chosen and the install folder typed over the default.
TEST(SetupProgram, TheUtilityAndATypedFolderAreHandedOver)
{
    ProgramRun r = RunScripted("typed", "\"2\"\"1\"",
                               kToFolders + Click("391 532") + Click("560 373") +
                                   "Key VK_END\nKeyDown VK_SHIFT\nKey VK_HOME\nKeyUp VK_SHIFT\n"
                                   "Type \"C:\\Apps\\Pirod\"\n" +
                                   Click(kThreeRight) + "End 9\n");
    std::string s = HandedBack(r);
    EXPECT_EQ(0u, s.find("exit 0\n")) << s;
    EXPECT_NE(std::string::npos, s.find("InstallPath REG_SZ \"C:\\Apps\\Pirod\"\n")) << s;
    EXPECT_NE(std::string::npos, s.find("ToolsInstallPath REG_SZ \"C:\\Apps\\Pirod\\Utility\"\n")) << s;
    EXPECT_NE(std::string::npos, s.find("Tools REG_DWORD 1\n")) << s;
    EXPECT_NE(std::string::npos, s.find("ProgramStatus REG_DWORD 1\n")) << s;
    EXPECT_EQ("", LeftInProgramFiles(r));
}

// Started on the language page in a right-to-left language and switched to English there: the
// language handed over is English, as a number.
TEST(SetupProgram, ALanguageSwitchedOnTheLanguagePageIsHandedOverAsANumber)
{
    ProgramRun r = RunScripted("switch", "\"3\"\"1\"",
                               Click("512 500") + "Wait 100\n" + Click(kThreeRight) + Click("500 574") +
                                   Click(kThreeRight) + Click(kThreeRight) + Click(kThreeRight) + "End 9\n");
    std::string s = HandedBack(r);
    EXPECT_EQ(0u, s.find("exit 0\n")) << s;
    EXPECT_NE(std::string::npos, s.find("InstallLang REG_DWORD 2\n")) << s;
    EXPECT_NE(std::string::npos, s.find("ProgramStatus REG_DWORD 1\n")) << s;
}

// Maintenance: keeping the program, or removing it when the user says yes, is handed over;
// saying no hands over nothing.
TEST(SetupProgram, MaintenanceHandsOverTheChoiceAndANoChangesNothing)
{
    const struct {
        const char* pszName;
        std::string strSteps;
        std::string strWant;
    } cases[] = {
        {"keep", Click(kTwoRight) + "End 9\n",
         std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 1\n" + kRemoval + "UnInstallOpt REG_DWORD 2\n"},
        {"remove-yes", Click("481 522") + Click(kTwoRight) + Click("556 466") + "End 9\n",
         std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 1\n" + kRemoval + "UnInstallOpt REG_DWORD 3\n"},
        // The page stays until the script ends the run.
        {"remove-no", Click("481 522") + Click(kTwoRight) + Click("467 466") + "End 9\n",
         std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 2\n" + kRemoval + "(no key)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strWant, HandedBack(RunScripted(c.pszName, "\"2\"\"2\"", c.strSteps)));
    }
}

// The status modes show one page whose one button ends the run, the status left at its start.
TEST(SetupProgram, AStatusPageEndsWithItsButtonAndDecidesNothing)
{
    for (const char* pszMode : {"3", "4", "5", "7", "8"}) {
        SCOPED_TRACE(pszMode);
        ProgramRun r = RunScripted(std::string("status") + pszMode, std::string("\"2\"\"") + pszMode + "\"",
                                   Click(kThreeMiddle) + "End 9\n");
        EXPECT_EQ(std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 2\n" + kRemoval + "(no key)\n",
                  HandedBack(r));
    }
}

// An engine message in every button set, in the three languages, answered with each button and
// with Escape.
TEST(SetupProgram, EveryEngineButtonAndEscapeIsHandedBack)
{
    // The box is 420x252 at (302,258); centres of one, two and three buttons.
    const char* const kOne[] = {"511 466"};
    const char* const kTwo[] = {"556 466", "467 466"};
    const char* const kThree[] = {"432 466", "511 466", "591 466"};
    const struct {
        int nType;
        std::vector<const char*> points;
        std::vector<const char*> answers;   // per button, then Escape
    } sets[] = {
        {0, {kOne[0]}, {"1", "1"}},
        {1, {kTwo[0], kTwo[1]}, {"1", "2", "2"}},
        {2, {kThree[0], kThree[1], kThree[2]}, {"3", "4", "5", "2"}},
        {3, {kThree[0], kThree[1], kThree[2]}, {"6", "7", "2", "2"}},
        {4, {kTwo[0], kTwo[1]}, {"6", "7", "7"}},
        {5, {kTwo[0], kTwo[1]}, {"4", "2", "2"}},
        {6, {kThree[0], kThree[1], kThree[2]}, {"2", "10", "11", "2"}},
    };
    const char* const apszKeys[] = {"IDS_CANCEL", "IDS_CHECK_SETUP_SOURCE", "IDS_ERROR_3", "IDS_NO_SUCH_KEY"};
    int nRun = 0;
    for (const auto& set : sets)
        for (size_t i = 0; i < set.answers.size(); i++, nRun++) {
            const char chLang = char('0' + nRun % 3);
            const char* pszKey = apszKeys[nRun % 4];
            SCOPED_TRACE(testing::Message() << "type " << set.nType << " answer " << i << " language " << chLang
                                            << " " << pszKey);
            std::string strStep = i < set.points.size() ? std::string("Click ") + set.points[i] : "Key VK_ESCAPE";
            std::string strArgs = std::string("\"") + chLang + "\"\"6\"\"" + std::to_string(set.nType) + "\"\"" +
                                  pszKey + "\"\"C:\\Data\"$$";
            ProgramRun r = RunScripted("message", strArgs, strStep + "\nWait 600\nEnd 9\n");
            EXPECT_EQ(std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 1\nMsgBoxFeadBack REG_SZ \"" +
                          set.answers[i] + "\"\n" + kRemoval + "(no key)\n",
                      HandedBack(r));
        }
}

// A whole run in one file: the command line in the engine's own form (quotes, and dollars for
// absent texts) and comments that hold quotes and dollars, with the engine given the script
// alone.
TEST(SetupProgram, AScriptCarriesItsOwnCommandLineAndCommentsWithQuotes)
{
    const struct {
        const char* pszName;
        std::string strScript;
        std::string strWant;
    } cases[] = {
        {"own-message",
         "# the engine's message \"IDS_CANCEL\"$$$, answered \"No\" by Escape\n"
         "SetCommandLine \"C:\\Setup\\Setup.exe\"\"1\"\"6\"\"4\"\"IDS_CANCEL\"$$$\n"
         "Key VK_ESCAPE\nWait 100\n   # \"unpaired $\nEnd 9\n",
         std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 1\nMsgBoxFeadBack REG_SZ \"7\"\n" + kRemoval +
             "(no key)\n"},
        {"own-maintenance",
         "SetCommandLine \"C:\\Setup\\Setup.exe\"\"0\"\"2\"\n# keep it: \"Next\"$\n" + Click(kTwoRight) + "End 9\n",
         std::string("exit 0\n") + kKey + "ProgramStatus REG_DWORD 1\n" + kRemoval + "UnInstallOpt REG_DWORD 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.strWant, HandedBack(RunInstaller("--script " + Script(c.pszName, c.strScript))));
    }
}
