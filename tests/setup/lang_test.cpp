// The installer's texts by language and the data files of its fonts.
#include "setup_test.h"

#include <string.h>

#include "setupargs.h"
#include "setuplang.h"
#include "setuptxt.h"

// Checks that choosing a language points one object's texts at that language's table, and that a
// font group number leads to the right data file path. The language tests each build their own
// CSetupLang rather than use the global one, so load counts start fresh. The font test needs the
// SetupTest fixture.
TEST(SetupLang, SwitchesTheTwelveTextsAndBack)
{
    CSetupLang lang;
    EXPECT_EQ(nullptr, lang.pszExitQuestion);
    // Fatal on failure: the exit text is null before the first load, and a null pointer must not
    // reach the std::string copies below.
    ASSERT_TRUE(lang.SetLang(2));
    EXPECT_STREQ("Do you want to exit setup?", lang.pszExitQuestion);
    EXPECT_STREQ("Distination path for installing the program is not accessible!",
                 lang.pszInstallPathNotAccessible);
    EXPECT_STREQ("There is no enough space in the specified directory to install the Utility. "
                 "Please free some of the disk space or install the Utility in another directory. ",
                 lang.pszNoSpaceForUtility);
    EXPECT_STREQ("\\G\\002You must keep the CD into the drive as long as the Program is running",
                 lang.pszCdNeeded);
    std::string english[12];
    // Walks the members as an array, so the twelve pointers must stay adjacent, pszExitQuestion
    // first, in the index order of SetupTexts::Text.
    LPCSTR* apsz = &lang.pszExitQuestion;
    for (int i = 0; i < 12; i++)
        english[i] = apsz[i];

    // Each language's own table, member by member; then English again, unchanged.
    for (int nLang : {0, 1}) {
        ASSERT_TRUE(lang.SetLang(nLang));
        for (int i = 0; i < SetupTexts::TextCount; i++)
            EXPECT_EQ(SetupTexts::Text(nLang, i), apsz[i]) << nLang << " " << i;
    }
    ASSERT_TRUE(lang.SetLang(2));
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(english[i], apsz[i]) << i;
    EXPECT_STREQ("available space: ", lang.pszAvailableLabel);
    EXPECT_STREQ("required space: ", lang.pszRequiredLabel);
}

TEST(SetupLang, SettingTheSameLanguageLoadsNothing)
{
    CSetupLang lang;
    lang.SetLang(2);
    lang.SetLang(2);
    EXPECT_EQ(1, lang.nLoads);
    // A refused language changes neither the current one nor the load count.
    EXPECT_FALSE(lang.SetLang(3));
    EXPECT_EQ(2, lang.GetLang());
    EXPECT_EQ(1, lang.nLoads);
}

class SetupFonts : public SetupTest {};

TEST_F(SetupFonts, FontGroupsComeFromTheirDataFiles)
{
    CSetupFontManager fonts;
    // Groups 0 to 3 count up from the base file: English 3 gives 296 + 3 = 299. Farsi 12 to 15
    // count from 306, so 15 gives 309.
    const struct {
        bool bEnglish;
        int nGroup;
        const char* pszFile;
    } cases[] = {
        {true, 0, "C:\\Setup\\Er00296.cdf"},  {true, 3, "C:\\Setup\\Er00299.cdf"},
        {true, 4, "C:\\Setup\\Er00300.cdf"},  {true, 11, "C:\\Setup\\Er00300.cdf"},
        {false, 0, "C:\\Setup\\Er00301.cdf"}, {false, 3, "C:\\Setup\\Er00304.cdf"},
        {false, 11, "C:\\Setup\\Er00305.cdf"}, {false, 12, "C:\\Setup\\Er00306.cdf"},
        {false, 15, "C:\\Setup\\Er00309.cdf"},
        // No file: an empty name, never the one built before.
        {true, 5, ""}, {false, 4, ""}, {false, 16, ""}, {true, -1, ""},
    };
    // One manager serves every row, with the empty results last, so a leftover name would show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nGroup);
        LPCSTR psz = c.bEnglish ? fonts.GetEnglishFontFile(c.nGroup) : fonts.GetFarsiFontFile(c.nGroup);
        EXPECT_STREQ(c.pszFile, psz);
    }
    EXPECT_STREQ("C:\\Setup\\Er00310.cdf", fonts.GetErabFile(0));
    EXPECT_STREQ("C:\\Setup\\Er00311.cdf", fonts.GetErabFile(1));
    EXPECT_STREQ("", fonts.GetErabFile(2));
}
