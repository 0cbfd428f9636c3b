// The system around the program: drives by label.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <filesystem>
#include <memory>
#include <string>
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
