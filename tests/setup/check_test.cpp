// The folder check, the free-space check and the commit that hands the answers to the engine.
#include "setup_test.h"

#include <direct.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "../support/killpoints.h"

#include "setupdlg.h"
#include "setuplang.h"

namespace {

// The dialog with its message box replaced by a record of what it was asked to show.
class RecordingDlg : public CSetupDlg {
public:
    // One record is kept per call. The texts are copied into std::string, so a test can read them
    // after the dialog's own CStringArray is gone.
    struct Shown {
        std::vector<std::string> lines;
        int nSet;
        BOOL bAppend;
    };
    // Nothing is put on the screen and 1 is returned at once, so a failing check runs through
    // without a user to answer it. The tests then compare texts, nSet and bAppend with what they
    // expect.
    int ShowMessage(const CStringArray& lines, int nSet, BOOL bAppend) override
    {
        Shown s{{}, nSet, bAppend};
        for (INT_PTR i = 0; i < lines.GetSize(); i++)
            s.lines.push_back((LPCSTR)lines[i]);
        shown.push_back(s);
        return 1;
    }
    std::vector<Shown> shown;
};

// True for a file and for a folder alike, since only the lookup of the attributes has to succeed.
bool Exists(const char* psz)
{
    return GetFileAttributesA(psz) != INVALID_FILE_ATTRIBUTES;
}

class SetupChecks : public SetupTest {
protected:
    // The command line carries language 2 and mode 1 and is set before a test makes its dialog.
    // The results of CreateDirectoryA are not looked at, but _chdir fails if C:\Setup is not
    // there. That folder as the current one is also what FolderCheckTable compares with after each
    // check.
    void SetUp() override
    {
        SetupTest::SetUp();
        host::SetCommandLine("\"C:\\Setup\\Setup.exe\"\"2\"\"1\"");
        CreateDirectoryA("C:\\Program Files", NULL);
        CreateDirectoryA("C:\\Setup", NULL);
        ASSERT_EQ(0, _chdir("C:\\Setup")) << "the program folder";
    }
    // The tools path given here lies beside the install folder, not in it. A commit does not pass
    // it on: ACommitHandsOverTheAnswers expects Utility below the install path in the registry and
    // this string emptied.
    void Choose(RecordingDlg& dlg, bool bTools)
    {
        dlg.m_choices.strInstallPath = "C:\\Program Files\\Zelk\\Pirod1.3";
        dlg.m_choices.strGroupName = "Zelk";
        dlg.m_choices.strResearchPath = "C:\\Program Files\\Zelk\\Research";
        dlg.m_choices.strToolsPath = "C:\\Program Files\\Zelk\\Utility";
        dlg.m_choices.bTools = bTools;
        // Has to come last, as the space is worked out from the choices set above.
        dlg.UpdateRequiredSpace();
    }
};

} // namespace

TEST_F(SetupChecks, FolderCheckTable)
{
    CreateDirectoryA("C:\\Data", NULL);
    HANDLE h = CreateFileA("C:\\Data\\file", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    // The file was opened with share mode 0, so a handle still open would make later opens fail
    // for that reason and not for the one under test.
    CloseHandle(h);
    CreateDirectoryA("C:\\Locked", NULL);
    host::SetReadOnlyFolder("C:\\Locked");
    // A file of the probe's own name, which must survive the check with its contents.
    CreateDirectoryA("C:\\Kept", NULL);
    h = CreateFileA("C:\\Kept\\AAA.dat", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    DWORD cb = 0;
    WriteFile(h, "mine", 4, &cb, NULL);
    CloseHandle(h);

    // Refused are a bare drive, a relative or empty path, a path that runs into a file, a
    // read-only folder with what lies below it, and a drive that is not there. A folder that does
    // not exist yet passes if it can be made, with or without the closing backslash.
    const struct {
        const char* pszPath;
        BOOL bWritable;
    } cases[] = {
        {"C:\\", FALSE},
        {"C:", FALSE},
        {"Zelk", FALSE},
        {"", FALSE},
        {"C:\\Data\\file\\Sub", FALSE},
        {"C:\\Data\\file", FALSE},
        {"C:\\Data", TRUE},
        {"C:\\New\\Nested\\Deeper", TRUE},
        {"C:\\New\\Nested\\Deeper\\", TRUE},
        {"C:\\Kept", TRUE},
        {"C:\\Locked", FALSE},
        {"C:\\Locked\\Sub", FALSE},
        {"Q:\\Unmapped", FALSE},
    };
    // The cases share one disk and run in order, so what one check leaves behind is there for the
    // next. The current directory is compared each time because a check must not move it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(c.bWritable, CSetupDlg::IsFolderWritable(c.pszPath));
        EXPECT_STREQ("C:\\Setup", host::CurrentDirectory().c_str());
    }
    // Nothing is left behind, and the user's file is as it was.
    EXPECT_FALSE(Exists("C:\\New"));
    EXPECT_FALSE(Exists("C:\\Locked\\Sub"));
    EXPECT_FALSE(Exists("C:\\Data\\AAA.dat"));
    h = CreateFileA("C:\\Kept\\AAA.dat", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    char ach[8] = {};
    ReadFile(h, ach, sizeof(ach), &cb, NULL);
    CloseHandle(h);
    // The buffer is larger than the four bytes written and the count read sets the string's
    // length, so bytes added to the file would show as well as changed ones.
    EXPECT_EQ(std::string("mine"), std::string(ach, cb));
    // With AAA.dat taken by the user, a probe file under a numbered name must be gone too.
    EXPECT_FALSE(Exists("C:\\Kept\\AAA1.dat"));
}

namespace {

// What a folder of the host holds: each path below it, with "/" for a folder or the file's bytes.
using Tree = std::map<std::string, std::string>;

// The names are relative to the folder and start with a slash, as "/Kept/AAA.dat". The map sorts a
// folder before what it holds, which Restore relies on. A folder that cannot be read gives an
// empty tree, and a file holding just "/" would look like a folder.
Tree TreeOf(const std::string& folder)
{
    Tree tree;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = it->path().string().substr(folder.size());
        if (it->is_directory()) {
            tree[name] = "/";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            tree[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

// Puts the folder back as the tree holds it.
void Restore(const std::string& folder, const Tree& tree)
{
    Tree now = TreeOf(folder);
    // Backwards through the sorted names, so the contents go before their folder. A changed entry
    // is removed as well, and the loop below then makes it anew.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!tree.count(it->first) || tree.at(it->first) != it->second)
            std::filesystem::remove_all(folder + it->first);
    // Forwards, so a folder exists before a file is written into it. Files still there were found
    // equal above and are left alone.
    for (const auto& entry : tree) {
        if (entry.second == "/")
            std::filesystem::create_directories(folder + entry.first);
        else if (!std::filesystem::exists(folder + entry.first))
            std::ofstream(folder + entry.first, std::ios::binary) << entry.second;
    }
}

// Empty when the trees are equal. Otherwise it names each path that differs, in both directions,
// so a failed comparison tells what was lost and what was left.
std::string Difference(const Tree& expected, const Tree& got)
{
    std::string text;
    for (const auto& e : expected)
        if (!got.count(e.first) || got.at(e.first) != e.second)
            text += " missing or changed: " + e.first;
    for (const auto& g : got)
        if (!expected.count(g.first))
            text += " left: " + g.first;
    return text;
}

} // namespace

// The folder checks of a commit killed right before any of their changes to the disk, then run
// again, leave the machine as checks that were never stopped leave it and answer as they do: the
// folders and the probe file made before the kill are gone, the user's own AAA.dat stays.
TEST_F(SetupChecks, ProbesKilledAtAnyChangeLeaveNothingTheNextRunKeeps)
{
    CreateDirectoryA("C:\\Kept", NULL);
    HANDLE h = CreateFileA("C:\\Kept\\AAA.dat", GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    DWORD cb = 0;
    WriteFile(h, "mine", 4, &cb, NULL);
    CloseHandle(h);
    const char* const apszPaths[] = {"C:\\Program Files\\Zelk\\Pirod1.3", "C:\\Program Files\\Zelk\\Research",
                                     "C:\\Program Files\\Zelk\\Pirod1.3\\Utility", "C:\\Kept"};
    // Bit i stands for path i, so four writable folders give 1 + 2 + 4 + 8 = 15. No answer ends
    // the loop early, so every run probes all four.
    auto probes = [&] {
        int nAnswers = 0;
        for (int i = 0; i < 4; i++)
            nAnswers |= CSetupDlg::IsFolderWritable(apszPaths[i]) ? 1 << i : 0;
        return nAnswers;
    };
    const std::string c = m_root.Path() + "/c";
    GetTempPathA(0, NULL);   // the temporary folder is there before the first run, as on Windows
    const Tree before = TreeOf(c);
    // Kill number 0 lets the run finish. Its list of calls then gives the points at which the loop
    // below stops a run.
    killpoints::Run whole = killpoints::RunWatched({c}, 0, probes);
    ASSERT_TRUE(whole.bWatched);
    ASSERT_EQ(15, whole.nExit) << "every folder can be written";
    const Tree after = TreeOf(c);
    ASSERT_EQ("", Difference(before, after)) << "the checks leave nothing";
    // A lower bound on the kill points: with an empty list the loop below would pass without
    // trying anything.
    ASSERT_GE(whole.calls.size(), 20u) << "folders made and removed, probe files, the journal";
    // Kill numbers count from 1 and the list from 0, hence k - 1. Each round starts from the same
    // disk, is killed before call k, and is followed by a full run in this process, whose answers
    // and leftovers are compared.
    for (size_t k = 1; k <= whole.calls.size(); k++) {
        const killpoints::Call& call = whole.calls[k - 1];
        SCOPED_TRACE(testing::Message() << "killed before " << call.name << " " << call.path.substr(c.size()));
        Restore(c, before);
        EXPECT_TRUE(killpoints::RunWatched({c}, (int)k, probes).bKilled);
        EXPECT_EQ(15, probes()) << "the next run answers as an untouched machine's";
        EXPECT_EQ("", Difference(after, TreeOf(c)));
    }
}

TEST_F(SetupChecks, APathTooLongForWindowsIsNotAccessible)
{
    // The drive and 255 letters make 258 characters, which leaves no room for a file name within
    // MAX_PATH (260). The second path has 203 and fits.
    std::string path = "C:\\" + std::string(255, 'd');
    EXPECT_FALSE(CSetupDlg::IsFolderWritable(path.c_str()));
    path = "C:\\" + std::string(200, 'd');
    EXPECT_TRUE(CSetupDlg::IsFolderWritable(path.c_str()));
    EXPECT_FALSE(Exists(path.c_str()));
}

TEST_F(SetupChecks, RequiredSpaceOfAFirstInstallation)
{
    RecordingDlg dlg;
    Choose(dlg, false);
    EXPECT_EQ(780, dlg.m_llRequiredSpace);
    EXPECT_STREQ("780", dlg.RequiredSpaceText());
    // The same dialog is used again: 795 is 780 plus 15 for the tools, so the sum is made afresh
    // and not added to the earlier one.
    Choose(dlg, true);
    EXPECT_EQ(795, dlg.m_llRequiredSpace);
}

TEST_F(SetupChecks, DiskSpaceAtTheLimitPassesAndAMegabyteLessIsTold)
{
    RecordingDlg dlg;
    Choose(dlg, false);
    host::SetDiskFreeSpace('C', 780ull * 1048576);
    EXPECT_EQ(0, dlg.CheckDiskSpace());
    EXPECT_TRUE(dlg.shown.empty());

    // One byte short of the limit is enough to fail. The message gives whole megabytes rounded
    // down, hence 779.
    host::SetDiskFreeSpace('C', 780ull * 1048576 - 1);
    EXPECT_EQ(1, dlg.CheckDiskSpace());
    ASSERT_EQ(1u, dlg.shown.size());
    std::vector<std::string> expected = {
        "There is no enough space available in the specified directory. Please free some of the "
        "disk space and/or install the programs in another directory.",
        "available space: 779 MB", "required space: 780 MB"};
    EXPECT_EQ(expected, dlg.shown[0].lines);
    EXPECT_EQ(3, dlg.shown[0].nSet);
    EXPECT_TRUE(dlg.shown[0].bAppend);
}

TEST_F(SetupChecks, TheUtilityNeedsFifteenMegabytesOnItsDrive)
{
    RecordingDlg dlg;
    Choose(dlg, true);
    dlg.m_llRequiredSpace = 0;   // the program itself fits; only the utility's limit is tried
    host::SetDiskFreeSpace('C', 15ull * 1048576);
    EXPECT_EQ(0, dlg.CheckDiskSpace());
    host::SetDiskFreeSpace('C', 15ull * 1048576 - 1);
    EXPECT_EQ(1, dlg.CheckDiskSpace());
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(std::vector<std::string>{g_setupLang.pszNoSpaceForUtility}, dlg.shown[0].lines);
}

TEST_F(SetupChecks, WithoutTheExtendedCallTheFreeSpaceIsStillSixtyFourBits)
{
    host::HideExport("kernel32.dll", "GetDiskFreeSpaceExA");
    // 6 GB does not fit in 32 bits: cut to them, it would read as 2 GB.
    host::SetDiskFreeSpace('C', 6ull << 30);
    EXPECT_EQ(6ull << 30, CSetupDlg::FreeSpaceOfDrive("C:\\Program Files"));
    host::HideExport("kernel32.dll", "GetDiskFreeSpaceExA", false);
}

TEST_F(SetupChecks, ACommitHandsOverTheAnswers)
{
    RecordingDlg dlg;
    Choose(dlg, true);
    dlg.m_choices.bBasicType = TRUE;   // the commit hands over the full type whatever is shown
    ASSERT_EQ(0, dlg.CommitChoices()) << (dlg.shown.empty() ? "" : dlg.shown[0].lines[0]);
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ("SZ C:\\Program Files\\Zelk\\Pirod1.3", Value("InstallPath"));
    EXPECT_EQ("SZ Zelk", Value("GroupName"));
    EXPECT_EQ("SZ C:\\Program Files\\Zelk\\Research", Value("ResearchPath"));
    EXPECT_EQ("SZ C:\\Program Files\\Zelk\\Pirod1.3\\Utility", Value("ToolsInstallPath"));
    EXPECT_EQ("DWORD 1", Value("Tools"));
    EXPECT_EQ("DWORD 2", Value("SetupType"));
    EXPECT_EQ("DWORD 2", Value("InstallLang"));
    // An empty string from Value means that the value is not there: the commit itself does not
    // write ProgramStatus.
    EXPECT_EQ("", Value("ProgramStatus"));
    EXPECT_TRUE(dlg.m_choices.strToolsPath.IsEmpty());
    // The probes had to make this folder to try the paths below it, and they take it away again.
    EXPECT_FALSE(Exists("C:\\Program Files\\Zelk"));
}

TEST_F(SetupChecks, ACommitStopsAtTheFirstUnusableFolder)
{
    CreateDirectoryA("C:\\Program Files\\Zelk", NULL);
    CreateDirectoryA("C:\\Program Files\\Zelk\\Pirod1.3", NULL);
    const struct {
        const char* pszLocked;
        int nFailed;
        const char* pszText;
    } cases[] = {
        {"C:\\Program Files", CSetupDlg::kInstallPath,
         "Distination path for installing the program is not accessible!"},
        {"C:\\Program Files\\Zelk\\Research", CSetupDlg::kResearchPath,
         "Distination path for saving personal researches is not accessible!"},
        {"C:\\Program Files\\Zelk\\Pirod1.3\\Utility", CSetupDlg::kUtilityPath,
         "Distination path for installing the utility is not accessible!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLocked);
        // The lock also holds for what lies below the folder. In the first case all three paths
        // are therefore unusable, yet one message is expected, the install path's, as it is
        // checked first.
        host::SetReadOnlyFolder(c.pszLocked);
        RecordingDlg dlg;
        Choose(dlg, true);
        EXPECT_EQ(1, dlg.CommitChoices());
        EXPECT_EQ(c.nFailed, dlg.m_nFailedCheck);
        ASSERT_EQ(1u, dlg.shown.size());
        EXPECT_EQ(std::vector<std::string>{c.pszText}, dlg.shown[0].lines);
        EXPECT_EQ(3, dlg.shown[0].nSet);
        EXPECT_FALSE(dlg.shown[0].bAppend);
        // No answer is recorded until the folders have passed, so a refused commit leaves the
        // registry without an install path.
        EXPECT_EQ("", Value("InstallPath"));
        host::SetReadOnlyFolder(c.pszLocked, false);
    }
}

TEST_F(SetupChecks, ARegistryThatCannotBeWrittenIsToldNotTakenAsDone)
{
    host::SetRegistryWriteFails(host::Hive::LocalMachine);
    RecordingDlg dlg;
    Choose(dlg, false);
    EXPECT_EQ(1, dlg.CommitChoices());
    EXPECT_EQ(CSetupDlg::kRegistry, dlg.m_nFailedCheck);
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(3, dlg.shown[0].nSet);
    EXPECT_NE(std::string::npos, dlg.shown[0].lines[0].find("could not record"));
    // The writer itself reports the failure, which is what lets the commit notice it.
    EXPECT_FALSE(CSetupDlg::WriteSetupDword("Setup\\Install", "ProgramStatus", 1));
    host::SetRegistryWriteFails(host::Hive::LocalMachine, false);
    EXPECT_EQ("", Value("InstallPath"));
}

TEST_F(SetupChecks, TheRegistryWritersStoreExactBytesAndOneKeyWhateverTheCase)
{
    EXPECT_TRUE(CSetupDlg::WriteSetupDword("Setup\\install", "ProgramStatus", 2));
    EXPECT_TRUE(CSetupDlg::WriteSetupString("Setup\\Install", "InstallLang", "0"));
    EXPECT_EQ("DWORD 2", Value("ProgramStatus"));
    EXPECT_EQ("SZ 0", Value("InstallLang"));
    // Writing a number over the string replaces the type along with the data.
    EXPECT_TRUE(CSetupDlg::WriteSetupDword("Setup\\Install", "InstallLang", 0));
    EXPECT_EQ("DWORD 0", Value("InstallLang"));
}

TEST_F(SetupChecks, MaintenanceRequiredSpaceFollowsThePreviousChoices)
{
    host::SetCommandLine("\"C:\\Setup\\Setup.exe\"\"2\"\"2\"");
    RecordingDlg dlg;
    // The earlier installation is full (2) with tools (1). It is stored after the dialog is made,
    // and stored anew further down, so UpdateRequiredSpace has to read it at each call.
    AfxGetApp()->WriteProfileInt("Setup\\Install", "SetupType", 2);
    AfxGetApp()->WriteProfileInt("Setup\\Install", "Tools", 1);
    // The space is the difference from what is installed, and negative when some is freed: full to
    // basic gives -590, dropping the tools -15, both together -605.
    const struct {
        BOOL bBasic, bFull, bTools;
        LONGLONG llRequired;
    } cases[] = {
        {FALSE, TRUE, TRUE, 0}, {TRUE, FALSE, TRUE, -590}, {TRUE, FALSE, FALSE, -605},
        {FALSE, TRUE, FALSE, -15},
    };
    for (const auto& c : cases) {
        dlg.m_choices.bBasicType = c.bBasic;
        dlg.m_choices.bFullType = c.bFull;
        dlg.m_choices.bTools = c.bTools;
        dlg.UpdateRequiredSpace();
        EXPECT_EQ(c.llRequired, dlg.m_llRequiredSpace) << c.bBasic << c.bTools;
    }
    AfxGetApp()->WriteProfileInt("Setup\\Install", "SetupType", 1);
    AfxGetApp()->WriteProfileInt("Setup\\Install", "Tools", 0);
    dlg.m_choices.bBasicType = FALSE;
    dlg.m_choices.bFullType = TRUE;
    dlg.m_choices.bTools = TRUE;
    dlg.UpdateRequiredSpace();
    // From basic without tools to full with them, the same amounts are added: 590 + 15 = 605.
    EXPECT_EQ(605, dlg.m_llRequiredSpace);
}
