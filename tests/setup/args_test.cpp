// The engine's command line and the data file names.
#include "setup_test.h"

#include "setupargs.h"
#include "setupdlg.h"

namespace {

struct LineCase {
    const char* pszLine;
    char chLang, chMode;
    const char* apszStrings[5];
};

} // namespace

TEST(SetupArgs, ReadsTheEnginesCommandLines)
{
    const LineCase cases[] = {
        {"\"C:\\Setup\\Setup.exe\"\"2\"\"1\"", '2', '1', {"", "", "", "", ""}},
        // The engine-message form: button type, key, absent arguments.
        {"\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"4\"\"IDS_CANCEL\"$$$", '2', '6',
         {"4", "IDS_CANCEL", "", "", ""}},
        // A dollar sign for S1: S2 is the quoted text straight after it; S0 keeps its backslash,
        // the later strings get theirs doubled.
        {"\"C:\\Setup\\Setup.exe\"\"0\"\"6\"\"a\\b\"$\"C:\\x\\y\"\"z\"$", '0', '6',
         {"a\\b", "", "C:\\\\x\\\\y", "z", ""}},
        {"\"C:\\Setup\\Setup.exe\"\"1\"\"6\"\"0\"\"IDS_ERROR_30\"\"D:\\a\"\"b\"\"c\"", '1', '6',
         {"0", "IDS_ERROR_30", "D:\\\\a", "b", "c"}},
        // Blanks between the items: the fixed offsets then read a quote as the mode, and S0
        // would begin past the end.
        {"\"C:\\Setup\\Setup.exe\" \"2\" \"1\"", '2', '"', {"", "", "", "", ""}},
        // Nothing after the program: language none (0), mode 1.
        {"\"C:\\Setup\\Setup.exe\"", 0, '1', {"", "", "", "", ""}},
        {"", 0, '1', {"", "", "", "", ""}},
        // Cut short inside the arguments: what is missing is absent.
        {"\"C:\\Setup\\Setup.exe\"\"2", '2', '1', {"", "", "", "", ""}},
        {"\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"3\"\"IDS_CANCEL", '2', '6', {"3", "IDS_CANCEL", "", "", ""}},
        {"\"C:\\Setup\\Setup.exe\"\"2\"\"6\"\"3\"\"K\"\"unclosed", '2', '6', {"3", "K", "unclosed", "", ""}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.pszLine);
        CSetupArgs args;
        EXPECT_EQ(c.chMode, args.Parse(c.pszLine));
        EXPECT_EQ(c.chLang, args.chLang);
        EXPECT_EQ(c.chMode, args.chMode);
        const CString* aps[5] = {&args.s0, &args.s1, &args.s2, &args.s3, &args.s4};
        for (int i = 0; i < 5; i++)
            EXPECT_STREQ(c.apszStrings[i], (LPCSTR)*aps[i]) << "S" << i;
    }
}

TEST(SetupArgs, ALaterParseForgetsTheEarlierStrings)
{
    CSetupArgs args;
    args.Parse("\"C:\\S.exe\"\"2\"\"6\"\"4\"\"K\"\"a\"\"b\"\"c\"");
    args.Parse("\"C:\\S.exe\"\"1\"");
    EXPECT_EQ('1', args.chLang);
    EXPECT_EQ('1', args.chMode);
    EXPECT_TRUE(args.s0.IsEmpty() && args.s1.IsEmpty() && args.s4.IsEmpty());
}

TEST(SetupArgs, LanguageCharactersAreNormalised)
{
    const struct {
        char chIn, chOut;
        BOOL bLanguagePage;
    } cases[] = {{'0', '0', FALSE}, {'1', '1', FALSE}, {'2', '2', FALSE}, {'3', '0', TRUE},
                 {'4', '1', TRUE},  {'5', '2', TRUE},  {'6', '0', FALSE}, {0, '0', FALSE},
                 {'a', '0', FALSE}};
    for (const auto& c : cases) {
        char ch = c.chIn;
        EXPECT_EQ(c.bLanguagePage, CSetupDlg::NormaliseLanguage(&ch)) << (int)c.chIn;
        EXPECT_EQ(c.chOut, ch) << (int)c.chIn;
    }
}

class SetupArgsFiles : public SetupTest {};

TEST_F(SetupArgsFiles, DataFilesAreNumberedInTheProgramFolder)
{
    CSetupArgs args;
    EXPECT_STREQ("C:\\Setup\\Er00005.cdf", args.DataFileName(5));
    EXPECT_STREQ("C:\\Setup\\Er12345.cdf", args.DataFileName(12345));
    EXPECT_STREQ("C:\\Setup\\Er00296.cdf", args.DataFileName(296));
    EXPECT_STREQ("C:\\Setup\\readme.txt", args.ProgramFolderFile("readme.txt"));
    EXPECT_STREQ("C:\\Setup\\Utility\\", args.UtilityFolder());
    EXPECT_STREQ("C:\\Setup\\Utility\\Utility.inf", args.UtilityInfFile());
}

TEST_F(SetupArgsFiles, TheProgramFolderIsTheExecutablesFolder)
{
    host::SetModuleFileName("C:\\Program Files\\Zelk Setup\\Setup.exe");
    CSetupArgs args;
    args.SetProgramFolder();
    EXPECT_STREQ("C:\\Program Files\\Zelk Setup\\", args.ProgramFolder());
    EXPECT_STREQ("C:\\Program Files\\Zelk Setup\\Er00324.cdf", args.DataFileName(324));
}

// The folder counts as found only where the installer's data is: a folder that leads nowhere
// (a name the code page could not hold comes '?'-mangled) is kept, and said to hold nothing.
TEST_F(SetupArgsFiles, TheProgramFolderIsFoundOnlyWithItsData)
{
    std::string strData = "Z:" ZELK_BUILD_DIR "/setup-data";
    for (char& ch : strData)
        if (ch == '/')
            ch = '\\';
    const struct {
        std::string strFolder;
        BOOL bFound;
    } cases[] = {{strData, TRUE}, {"C:\\Pirod ?????", FALSE}, {"C:\\Program Files", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strFolder);
        host::SetModuleFileName(c.strFolder + "\\Setup.exe");
        CSetupArgs args;
        EXPECT_EQ(c.bFound, args.SetProgramFolder());
        EXPECT_EQ(c.strFolder + "\\", std::string(args.ProgramFolder()));
    }
}

// A program folder of about 240 characters still gets whole data file names: the name is not
// cut and nothing beyond it is overwritten.
TEST_F(SetupArgsFiles, ALongProgramFolderGivesWholeNames)
{
    std::string folder = "C:\\" + std::string(236, 'f');
    SetLibFolder(folder.c_str());
    CSetupArgs args;
    EXPECT_EQ(folder + "\\Er00316.cdf", std::string(args.DataFileName(316)));
}

// A program folder longer than a Windows path is refused as a whole rather than cut to some
// other folder: the names then lead nowhere, and nothing is overrun.
TEST_F(SetupArgsFiles, AProgramFolderBeyondAWindowsPathIsRefused)
{
    host::SetModuleFileName("C:\\" + std::string(400, 'p') + "\\Setup.exe");
    CSetupArgs args;
    args.SetProgramFolder();
    EXPECT_STREQ("", args.ProgramFolder());
    EXPECT_STREQ("Er00316.cdf", args.DataFileName(316));
}
