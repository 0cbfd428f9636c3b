// The system around the program: drives by label, mail and web launches.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "ccutils.h"

TEST(Drives, FoundByLabelOnlyOnRemovableMedia)
{
    host::TemporaryRoot root;
    auto Map = [&](char chLetter, UINT uType, const char* pszLabel) {
        std::string strFolder = root.Path() + "/drive_" + chLetter;
        std::filesystem::create_directories(strFolder);
        host::DriveSetup setup;
        setup.hostFolder = strFolder;
        setup.uType = uType;
        setup.volumeLabel = pszLabel;
        host::MapDrive(chLetter, setup);
    };
    Map('D', DRIVE_FIXED, "SETUPDISK");       // the same label on a fixed drive is passed over
    Map('E', DRIVE_REMOTE, "SETUPDISK");
    Map('F', DRIVE_CDROM, "SETUPDISK");
    Map('G', DRIVE_CDROM, "OTHER");
    struct Case { const char* pszLabel; const char* pszRoot; };
    const Case kCases[] = {
        { "SETUPDISK", "F:" }, { "OTHER", "G:" }, { "setupdisk", "" }, { "NONE", "" },
    };
    for (const Case& c : kCases) {
        std::unique_ptr<char[]> pszRoot(FindDriveByLabel(c.pszLabel));
        ASSERT_NE(nullptr, pszRoot.get());
        EXPECT_STREQ(c.pszRoot, pszRoot.get()) << c.pszLabel;
    }
}

#ifdef ShellExecute
TEST(Shell, MailLaunchesAreRecordedWithTheirLink)
{
    host::ClearShellRecords();
    EXPECT_GT((INT_PTR)SendMailTo("info@example.com", "Setup question"), 32);
    EXPECT_GT((INT_PTR)SendMailTo("info@example.com", NULL), 32);
    std::string strLong(250, 'a');
    EXPECT_LE((INT_PTR)SendMailTo(strLong.c_str(), NULL), 32);   // would not fit: not sent
    std::vector<host::ShellRecord> records = host::ShellRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("open", records[0].operation);
    EXPECT_EQ("mailto:info@example.com?subject=Setup question", records[0].file);
    EXPECT_EQ("", records[0].parameters);
    EXPECT_EQ("", records[0].directory);
    EXPECT_EQ(SW_HIDE, records[0].nShowCmd);
    EXPECT_EQ("mailto:info@example.com", records[1].file);
}
#endif

#if __has_include(<hlink.h>)
TEST(Shell, UrlNavigationIsRecorded)
{
    host::ClearShellRecords();
    EXPECT_EQ(S_OK, NavigateToUrl("http://www.example.com/setup"));
    std::string strLong(200, 'a');
    EXPECT_NE(S_OK, NavigateToUrl(strLong.c_str()));
    std::vector<host::ShellRecord> records = host::ShellRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("navigate", records[0].operation);
    EXPECT_EQ("http://www.example.com/setup", records[0].file);
}
#endif
