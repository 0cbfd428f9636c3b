// The resource compiler on scripts it must refuse: each error names the line and the fault,
// and nothing is written that a build could take for good output.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the built resource compiler as a child process and checks how it ends. Compile writes the
// script and an optional extra file into a temporary directory, runs the tool through the shell
// and returns exit code, error text and generated source in a ToolRun. One test expects exit code
// 1, a given message and no output; the other expects success and searches the generated C++ for
// registration calls.
struct ToolRun {
    int nExit;
    std::string strErr;
    std::string strOut;
};

ToolRun Compile(const std::string& strScript, const std::string& strExtraName = "", const std::string& strExtra = "")
{
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side apart. Calls within one process
    // reuse the path, so the directory has to be gone again before the next call.
    fs::path dir = fs::temp_directory_path() / ("zelk-rc-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "t.rc", std::ios::binary) << strScript;
    if (!strExtraName.empty())
        std::ofstream(dir / strExtraName, std::ios::binary) << strExtra;
    std::string cmd = std::string(ZELK_BUILD_DIR) + "/tools/rc/zelk_rc " + (dir / "t.rc").string() + " " +
                      (dir / "t.cpp").string() + " 2>" + (dir / "err.txt").string();
    ToolRun r;
    int status = system(cmd.c_str());
    // system returns a wait status, not an exit code. A child that did not exit normally gives -1,
    // which matches neither the 0 nor the 1 the tests expect.
    r.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir / "err.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    r.strErr = ss.str();
    // If the tool wrote no t.cpp this stream fails to open and strOut stays empty, so a missing
    // file and an empty one count the same.
    std::ifstream out(dir / "t.cpp");
    std::stringstream so;
    so << out.rdbuf();
    r.strOut = so.str();
    fs::remove_all(dir);
    return r;
}

TEST(ResourceCompiler, RefusesFaultyScriptsNamingTheLine)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  BLINKER \"x\", 1, 0, 0, 1, 1\nEND\n", "line 3: unknown control statement BLINKER"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", IDC_NOWHERE, 0, 0, 1, 1\nEND\n", "line 3: unknown name IDC_NOWHERE"},
        {"1 DIALOG 0, 0, 10\nBEGIN\nEND\n", "line 2: expected ','"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "string 1 defined twice"},
        {"STRINGTABLE\nBEGIN\n  1 \"a\"\n", "missing END"},
        {"1 ICON \"missing.ico\"\n", "cannot find file missing.ico"},
        {"1 ICON \"bad.ico\"\n", "icon image outside the file"},
        {"1 BITMAP \"bad.ico\"\n", "not a BMP file"},
    };
    // An icon directory that points past the end of its file.
    std::string badIcon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\xff\xff\0\0\x16\0\0\0", 22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The 22 bytes of bad.ico are a 6-byte header and one 16-byte entry. The entry claims
        // 0xFFFF bytes at offset 22, which is just where the file ends.
        ToolRun r = Compile(c.script, "bad.ico", badIcon);
        EXPECT_EQ(1, r.nExit);
        EXPECT_NE(std::string::npos, r.strErr.find(c.error)) << r.strErr;
        EXPECT_TRUE(r.strOut.empty()) << "no output for a faulty script";
    }
}

TEST(ResourceCompiler, TakesDefinesNamesAndUserTypes)
{
    ToolRun r = Compile("#define ANSWER (40 + 2)\n#ifdef NOT_DEFINED\n1 RCDATA { 1 }\n#endif\n"
                    "ANSWER RCDATA { ANSWER }\nlicence TEXT \"notes.txt\"\n",
                    "notes.txt", "hello");
    ASSERT_EQ(0, r.nExit) << r.strErr;
    EXPECT_NE(std::string::npos, r.strOut.find("RegisterResource(MAKEINTRESOURCEA(10), MAKEINTRESOURCEA(42),"));
    EXPECT_NE(std::string::npos, r.strOut.find("RegisterResource(\"TEXT\", \"LICENCE\","));
    // The closing bracket and comma in the pattern keep it from matching MAKEINTRESOURCEA(10),
    // which the output does contain.
    EXPECT_EQ(std::string::npos, r.strOut.find("MAKEINTRESOURCEA(1),")) << "the #ifdef'd resource is left out";
}

} // namespace
