// The annotation file: exact bytes, appending, keys, unknown record kinds, damaged tails.
#include "viewtest.h"
#include "ccvdata.h"
#include "../../support/faults.h"

#include <host.h>
#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include <set>

namespace {

std::string Dw(unsigned n)
{
    return Bytes({(int)(n & 0xFF), (int)((n >> 8) & 0xFF), (int)((n >> 16) & 0xFF), (int)(n >> 24)});
}

// The names in a host folder.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

std::string Head(int nKey, int nKind)
{
    return Bytes({nKey & 0xFF, nKey >> 8, nKind & 0xFF, nKind >> 8});
}

class AnnotationTest : public testing::Test {
protected:
    void SetUp() override
    {
        strPath = HostTemp("notes.ann");
        strWin = WinPath(strPath);
        remove(strPath.c_str());
    }
    void TearDown() override { remove(strPath.c_str()); }
    // Two marks of kind 1 and a highlight.
    void Fill(CCVDataManager& dm)
    {
        dm.InsertMark1(CCVPos(3, 7), 5);
        dm.InsertMark1(CCVPos(1, 2), 6);
        CCVPos from(4, 1), to(5, 0);
        from.nParagAddr = 3;
        to.nParagAddr = 0;
        dm.AddHilit(from, to, CCColor(0x11, 0x22, 0x33), 9);
    }
    std::string strPath, strWin;
    DWORD adwHeader[8] = {2, 3, 4, 5, 1, 1, 1, 1};
};

TEST_F(AnnotationTest, TwoMarksAndAHighlightAsExactBytes)
{
    CCVDataManager dm;
    Fill(dm);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 0x0102, strWin.c_str(), 0xFFFF, FALSE));
    std::string expected = Dw(2) + Dw(3) + Dw(4) + Dw(5) + Dw(1) + Dw(1) + Dw(1) + Dw(1)
                           + Head(0x0102, 1) + Dw(6) + Dw(1) + Dw(2)
                           + Head(0x0102, 1) + Dw(5) + Dw(3) + Dw(7)
                           + Head(0x0102, 4) + Dw(9) + Dw(0x332211) + Dw(4) + Dw(1) + Dw(3)
                           + Dw(5) + Dw(0) + Dw(0);
    EXPECT_EQ(expected, ReadHostFile(strPath));

    // Only the kinds asked for; saving without appending drops what was there.
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 7, strWin.c_str(), ANN_HILIT, FALSE));
    EXPECT_EQ(32u + 36u, ReadHostFile(strPath).size());
}

TEST_F(AnnotationTest, AppendingTwiceAndLoadingBack)
{
    CCVDataManager dm;
    Fill(dm);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 1, strWin.c_str(), 0xFFFF, TRUE));
    adwHeader[0] = 40;
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 1, strWin.c_str(), 0xFFFF, TRUE));
    std::string bytes = ReadHostFile(strPath);
    ASSERT_EQ(32u + 2 * (2 * 16 + 36), bytes.size());
    EXPECT_EQ(Dw(40), bytes.substr(0, 4));   // the header is the latest counters

    CCVDataManager back;
    DWORD adw[8] = {};
    ASSERT_TRUE(back.LoadAnnotations(adw, 1, strWin.c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(40u, adw[0]);
    // Each mark once (the second at the same place is refused), each highlight twice.
    ASSERT_EQ(2, back.GetMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(6, back.GetMarks(ANN_MARK1)[0].nId);
    EXPECT_EQ(-1, back.GetMarks(ANN_MARK1)[0].nLineNo);
    ASSERT_EQ(2, back.GetHilits().GetSize());
    EXPECT_EQ(3, back.GetHilits()[0].posFrom.nParagAddr);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), (COLORREF)back.GetHilits()[0].clrHilit);
}

TEST_F(AnnotationTest, OtherKeysOtherKindsAndDamagedFiles)
{
    CCVDataManager dm;
    Fill(dm);
    dm.SaveAnnotations(adwHeader, 1, strWin.c_str(), 0xFFFF, FALSE);

    // Another key adds nothing, empties the lists asked for and still takes the counters.
    CCVDataManager other;
    other.InsertMark1(CCVPos(9, 9), 77);
    other.InsertMark2(CCVPos(9, 9), 78);
    DWORD adw[8] = {};
    ASSERT_TRUE(other.LoadAnnotations(adw, 2, strWin.c_str(), ANN_MARK1, FALSE));
    EXPECT_EQ(0, other.GetMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(1, other.GetMarks(ANN_MARK2).GetSize());
    EXPECT_EQ(5u, adw[3]);

    // A record of an unknown kind is a bare head; reading goes on after it. A record cut off
    // by the end of the file is left out.
    std::string bytes = ReadHostFile(strPath);
    std::string withUnknown = bytes.substr(0, 32) + Head(1, 3) + bytes.substr(32)
                              + Head(1, 1) + Dw(99) + Dw(8);
    WriteHostFile(strPath, withUnknown);
    CCVDataManager loaded;
    ASSERT_TRUE(loaded.LoadAnnotations(adw, 1, strWin.c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(2, loaded.GetMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(1, loaded.GetHilits().GetSize());
    // Merging keeps what is there.
    loaded.InsertMark1(CCVPos(0, 0), 50);
    ASSERT_TRUE(loaded.LoadAnnotations(adw, 1, strWin.c_str(), ANN_MARK1, TRUE));
    EXPECT_EQ(3, loaded.GetMarks(ANN_MARK1).GetSize());

    // No file: lists and counters stay.
    remove(strPath.c_str());
    DWORD adwKept[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(loaded.LoadAnnotations(adwKept, 1, strWin.c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(7u, adwKept[0]);
    EXPECT_EQ(3, loaded.GetMarks(ANN_MARK1).GetSize());
    // A file that cannot be made is a failure, not an exception.
    EXPECT_FALSE(dm.SaveAnnotations(adwHeader, 1, "C:\\no such folder\\x.ann", 0xFFFF, FALSE));
}

// A save that fails (a disk that fills, a file marked read-only, a folder the user may not
// write), appending or not, answers FALSE with the error a caller reads and leaves the file byte
// for byte and no file of its own; killed at 30 moments among saves, the file is always one save
// whole, and the user's files beside it are untouched.
TEST_F(AnnotationTest, AFailedOrKilledSaveLeavesTheFileWhole)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Notes", NULL));
    const std::string folder = root.Path() + "/c/Notes", file = folder + "/n.ann";
    for (const std::string& f : {root.Path(), root.Path() + "/c", folder})
        faults::Share(f);
    const char* pszWin = "C:\\Notes\\n.ann";
    CCVDataManager dm;
    Fill(dm);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 2, pszWin, 0xFFFF, FALSE));
    const std::string other = ReadHostFile(file);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE));
    const std::string before = ReadHostFile(file);
    for (BOOL bAppend : {FALSE, TRUE}) {
        SCOPED_TRACE(bAppend ? "appending" : "anew");
        auto status = [&] {
            SetLastError(0);
            if (dm.SaveAnnotations(adwHeader, 2, pszWin, 0xFFFF, bAppend))
                return 0;
            DWORD e = GetLastError();
            return e == ERROR_DISK_FULL ? 1 : e == ERROR_ACCESS_DENIED ? 2 : 3;
        };
        EXPECT_EQ(1, faults::WithFileSizeLimit(before.size() / 2, status)) << "1: ERROR_DISK_FULL";
        EXPECT_EQ(before, ReadHostFile(file));
        chmod(file.c_str(), 0444);
        EXPECT_EQ(2, faults::AsOrdinaryUser(status)) << "the read-only file; 2: ERROR_ACCESS_DENIED";
        chmod(file.c_str(), 0644);
        chmod(folder.c_str(), 0555);
        EXPECT_EQ(2, faults::AsOrdinaryUser(status)) << "the closed folder";
        chmod(folder.c_str(), 0777);
        EXPECT_EQ(before, ReadHostFile(file));
        EXPECT_EQ(std::set<std::string>({"n.ann"}), Names(folder)) << "no side file left";
    }
    faults::UsersFiles users(file);
    auto saves = [&] {
        for (int i = 0; i < 200; i++)
            if (!dm.SaveAnnotations(adwHeader, i % 2 ? 1 : 2, pszWin, 0xFFFF, FALSE))
                return 1;
        return 0;
    };
    EXPECT_GE(faults::KilledAtMoments(30, saves, [&](int i) {
                  std::string now = ReadHostFile(file);
                  EXPECT_TRUE(now == before || now == other) << "kill " << i << ": " << now.size() << " bytes";
              }),
              29);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE));
    EXPECT_TRUE(users.Untouched());
    for (const std::string& name : Names(folder))
        EXPECT_TRUE(name == "n.ann" || name == "n.ann$" || name == "n.ann.tmp2024" ||
                    (name.size() == 14 && name.compare(0, 6, "n.ann$") == 0))
            << name;
}

// A save keeps the file's permissions and, where root saves another user's, its owner and group;
// a folder at the file's name is not replaced (ERROR_ACCESS_DENIED).
TEST_F(AnnotationTest, ASaveKeepsTheFilesPermissionsAndOwnerAndRefusesAFolder)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Notes", NULL));
    const std::string folder = root.Path() + "/c/Notes";
    for (const std::string& f : {root.Path(), root.Path() + "/c", folder})
        faults::Share(f);
    CCVDataManager dm;
    Fill(dm);
    ASSERT_TRUE(dm.SaveAnnotations(adwHeader, 1, "C:\\Notes\\n.ann", 0xFFFF, FALSE));
    EXPECT_EQ("", faults::WhatSavesChange(folder + "/n.ann", [&] {
                  return dm.SaveAnnotations(adwHeader, 1, "C:\\Notes\\n.ann", 0xFFFF, TRUE) != FALSE;
              }));
    ASSERT_TRUE(CreateDirectoryA("C:\\Notes\\dir.ann", NULL));
    SetLastError(0);
    EXPECT_FALSE(dm.SaveAnnotations(adwHeader, 1, "C:\\Notes\\dir.ann", 0xFFFF, FALSE));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(std::set<std::string>({"dir.ann", "n.ann"}), Names(folder));
}

// Two programs saving one annotation file at once, 20 times: both saves answer success and the
// file is one of the two saves whole, with nothing of either left beside it.
TEST_F(AnnotationTest, TwoSavesAtOnceLeaveOneWhole)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Notes", NULL));
    const std::string folder = root.Path() + "/c/Notes", file = folder + "/n.ann";
    const char* pszWin = "C:\\Notes\\n.ann";
    // Many marks, so that a save writes more than a hundred kilobytes.
    CCVDataManager a, b;
    for (int i = 0; i < 8000; i++) {
        a.InsertMark1(CCVPos(i, i % 7), i);
        b.InsertMark2(CCVPos(i, i % 5), i);
    }
    ASSERT_TRUE(a.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE));
    const std::string fileA = ReadHostFile(file);
    ASSERT_TRUE(b.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE));
    const std::string fileB = ReadHostFile(file);
    ASSERT_NE(fileA, fileB);
    faults::UsersFiles users(file);
    EXPECT_EQ(std::make_pair(0, 0),
              faults::SavesAtOnce<std::string>(
                  20, [&] { return a.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE) != FALSE; },
                  [&] { return b.SaveAnnotations(adwHeader, 1, pszWin, 0xFFFF, FALSE) != FALSE; },
                  [&] { return ReadHostFile(file); }, fileA, fileB))
        << "of 20 times, how often a save failed, how often the file was neither save whole";
    EXPECT_TRUE(users.Untouched());
    EXPECT_EQ(std::set<std::string>({"n.ann", "n.ann$", "n.ann.tmp2024"}), Names(folder));
}

} // namespace
