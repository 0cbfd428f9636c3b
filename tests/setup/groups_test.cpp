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
    // So too when the machine names one that is not on the disk.
    host::SetSpecialFolder(CSIDL_PROGRAMS, "C:\\Gone\\Programs");
    list.Fill();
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
    // The field takes its glyphs as the list draws them, the first one at the left.
    std::string strDrawn = list.GetItemText(1) + 16;   // after "\\G\\000\\j\\000\\000"
    std::reverse(strDrawn.begin(), strDrawn.end());
    EXPECT_EQ(strDrawn, list.GetItemRaw(1, 260));
    int nPos = -1;
    EXPECT_TRUE(list.FindPrefix(list.GetItemRaw(1, 260), &nPos));
    EXPECT_EQ(1, nPos) << "found by its field form";
    EXPECT_TRUE(list.FindPrefix("Ze", &nPos));
    EXPECT_EQ(0, nPos);
    ASSERT_NE(nullptr, list.GetName(1));
    EXPECT_EQ(std::u16string(u"\u0628\u0631\u0646\u0627\u0645\u0647"), std::u16string(list.GetName(1)));
    EXPECT_STREQ("Zelk", list.GetItemText(0));
    EXPECT_EQ(0, strncmp(list.GetItemText(1), "\\G\\000\\j\\000\\000", 16)) << "drawn as language 0";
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

// The profile's form of a group named in Arabic script: plain ASCII under any code page, read
// back to the very name; any other text, an older profile's ANSI text among them, is not taken
// for one.
TEST(ProgramGroupStoredForm, ReadsBackTheNameAndNothingElse)
{
    const WCHAR awszPersian[] = {0x0628, 0x0631, 0x0646, 0x0627, 0x0645, 0x0647, 0x200C, 0x0647, 0x0627, 0x06CC,
                                 ' ', 0x0645, 0x0646, ' ', '2', 0};
    const WCHAR awszWithAstral[] = {0x0645, 0xD83D, 0xDE00, '~', 0};
    for (UINT nCodePage : {1256u, 1252u}) {
        host::SetAnsiCodePage(nCodePage);
        for (const WCHAR* pwsz : {awszPersian, awszWithAstral}) {
            CString strStored = CProgramGroupList::StoredForm(pwsz);
            for (int i = 0; i < strStored.GetLength(); i++)
                EXPECT_TRUE(strStored[i] > ' ' && strStored[i] < 0x7F) << (LPCSTR)strStored;
            WCHAR awsz[MAX_PATH] = {};
            ASSERT_TRUE(CProgramGroupList::ReadStoredForm(strStored, awsz, MAX_PATH)) << (LPCSTR)strStored;
            EXPECT_EQ(std::u16string((const char16_t*)pwsz), std::u16string((const char16_t*)awsz));
            // Too small a buffer is refused, not cut.
            EXPECT_FALSE(CProgramGroupList::ReadStoredForm(strStored, awsz, 3));
        }
    }
    host::SetAnsiCodePage(1256);
    EXPECT_STREQ("<utf-8>%D9%85%D9%86%202", CProgramGroupList::StoredForm(u"\u0645\u0646 2"));
    const char* apszNotStored[] = {
        "Zelk",                          // an older profile's plain text
        "\xC8\xD1\xE4\xC7\xE3\xE5",      // an older profile's code page 1256 bytes
        "???? ??",                       // what code page 1252 made of a Persian name
        "<utf-8>Zelk",                   // no Arabic script: the user's own text
        "<utf-8>%D9%85%D9%8",            // cut in an escape
        "<utf-8>%D9",                    // cut in a letter
        "<utf-8>%C0%80%D9%85",           // an overlong form
        "<utf-8>%ED%A0%80%D9%85",        // a surrogate
        "<utf-8>%D9%85 x",               // a byte that is never written as it is
        "<utf-8>%d9%85",                 // escapes are written in capitals
        "<UTF-8>%D9%85",
        "",
    };
    for (const char* psz : apszNotStored) {
        WCHAR awsz[MAX_PATH] = {};
        EXPECT_FALSE(CProgramGroupList::ReadStoredForm(psz, awsz, MAX_PATH)) << psz;
    }
}
