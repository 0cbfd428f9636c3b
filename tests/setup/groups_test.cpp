// The program groups of the Start menu, from both Programs folders.
#include "setup_test.h"

#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "proggrp.h"

namespace {

class ProgramGroups : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        host::SetSpecialFolder(CSIDL_PROGRAMS, "C:\\User\\Programs");
        host::SetSpecialFolder(CSIDL_COMMON_PROGRAMS, "C:\\All\\Programs");
        for (const char* psz : {"C:\\User", "C:\\User\\Programs", "C:\\All", "C:\\All\\Programs"})
            CreateDirectoryA(psz, NULL);
    }
    static void Folder(const std::string& path) { ASSERT_TRUE(CreateDirectoryA(path.c_str(), NULL)) << path; }
    static void File(const std::string& path)
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
        CloseHandle(h);
    }
    static std::vector<std::string> Names(CProgramGroupList& list)
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetCount(); i++)
            names.push_back(list.GetItem(i));
        return names;
    }
};

} // namespace

TEST_F(ProgramGroups, BothFoldersSortedOnceEachWithoutFiles)
{
    Folder("C:\\User\\Programs\\Zelk");
    Folder("C:\\User\\Programs\\games");
    Folder("C:\\User\\Programs\\Accessories");
    File("C:\\User\\Programs\\Readme.lnk");
    Folder("C:\\All\\Programs\\Zelk");
    Folder("C:\\All\\Programs\\Games");
    Folder("C:\\All\\Programs\\Administrative Tools");
    File("C:\\All\\Programs\\Browser.lnk");

    CProgramGroupList list;
    list.Fill();
    // "games" of the current user is found first and stays as it is spelled there.
    std::vector<std::string> expected = {"Accessories", "Administrative Tools", "games", "Zelk"};
    EXPECT_EQ(expected, Names(list));
    EXPECT_STREQ("Accessories", list.GetItemText(0));
    EXPECT_STREQ("Zelk", list.GetItemRaw(3, 10));
    EXPECT_STREQ("", list.GetItem(4));
    EXPECT_STREQ("", list.GetItem(-1));

    list.Fill();
    EXPECT_EQ(expected, Names(list));
}

TEST_F(ProgramGroups, EmptyOrMissingFolders)
{
    CProgramGroupList list;
    list.Fill();
    EXPECT_EQ(0, list.GetCount());

    // Without the all-users folder the current user's groups stay.
    Folder("C:\\User\\Programs\\Zelk");
    host::SetSpecialFolder(CSIDL_COMMON_PROGRAMS, "C:\\Nowhere\\Programs");
    list.Fill();
    EXPECT_EQ(std::vector<std::string>{"Zelk"}, Names(list));

    // Without a current user's Programs folder the listing stops there: the all-users groups
    // are not read either.
    Folder("C:\\All\\Programs\\Games");
    host::SetSpecialFolder(CSIDL_COMMON_PROGRAMS, "C:\\All\\Programs");
    host::SetSpecialFolder(CSIDL_PROGRAMS, "");
    list.Fill();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(std::vector<std::string>{}, Names(list));
}

TEST(ProgramGroupOrder, AddSortedKeepsOrderAndRefusesRepeats)
{
    CProgramGroupList list;
    EXPECT_TRUE(list.AddSorted("m"));
    EXPECT_TRUE(list.AddSorted("B"));
    EXPECT_TRUE(list.AddSorted("z"));
    EXPECT_TRUE(list.AddSorted("a"));
    EXPECT_FALSE(list.AddSorted("M"));
    EXPECT_TRUE(list.AddSorted("n"));
    const char* apszOrder[] = {"a", "B", "m", "n", "z"};
    for (int i = 0; i < 5; i++)
        EXPECT_STREQ(apszOrder[i], list.GetItem(i)) << i;
}

// Names kept as the disk has them, a Persian one among them: the field takes its ANSI form (here
// the disk's own bytes), the list draws it as language 0, and the name found for the field's
// text is the disk's. Latin letters compare without case beyond ASCII too.
TEST_F(ProgramGroups, NamesAreKeptAsOnDiskInEitherCodePage)
{
    host::SetAnsiCodePage(1256);
    const std::string strPersian = "\xC8\xD1\xE4\xC7\xE3\xE5";   // beh reh noon alef meem heh
    Folder("C:\\User\\Programs\\Zelk");
    Folder("C:\\User\\Programs\\" + strPersian);
    Folder("C:\\All\\Programs\\zelk");
    CProgramGroupList list;
    list.Fill();
    EXPECT_EQ((std::vector<std::string>{"Zelk", strPersian}), Names(list));
    EXPECT_EQ(strPersian, list.GetItemRaw(1, 260));
    ASSERT_NE(nullptr, list.GetName(1));
    EXPECT_EQ(std::u16string(u"\u0628\u0631\u0646\u0627\u0645\u0647"), std::u16string(list.GetName(1)));
    EXPECT_STREQ("Zelk", list.GetItemText(0));
    EXPECT_EQ(0, strncmp(list.GetItemText(1), "\\G\\000", 6)) << "drawn as language 0";
    EXPECT_EQ(list.GetName(1), list.FindName(strPersian.c_str(), 0));
    EXPECT_EQ(list.GetName(0), list.FindName("Zelk", -1));
    EXPECT_EQ(nullptr, list.FindName("zelk", 0)) << "the field's text as the list gives it, byte for byte";

    host::SetAnsiCodePage(1252);
    Folder("C:\\User\\Programs\\\xC4pfel");
    Folder("C:\\All\\Programs\\\xE4pfel");
    list.Fill();
    std::vector<std::string> names = Names(list);
    EXPECT_EQ(1, std::count(names.begin(), names.end(), std::string("\xC4pfel")));
    EXPECT_EQ(0, std::count(names.begin(), names.end(), std::string("\xE4pfel")));
}
