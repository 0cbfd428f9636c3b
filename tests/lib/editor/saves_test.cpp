// The editor's saves in every format under what a user meets: a disk that fills part-way, a
// document marked read-only, a folder the user may not write, a kill at any moment, a long name.
#include "edtest.h"
#include "../../support/faults.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace saves_test {

namespace {

class SavesTest : public EditorTest {
protected:
    // The test's C: drive, open to the ordinary user the permission tests run as.
    void SetUp() override
    {
        EditorTest::SetUp();
        faults::Share(root.Path());
        faults::Share(root.Path() + "/c");
    }
    std::string HostPath(const std::string& strPath)
    {
        std::string s;
        DWORD dwError;
        host::ResolvePath(strPath.c_str(), &s, &dwError);
        return s;
    }
    // The files a save of strPath gives its side files ("<name>$" and eight hexadecimal digits).
    std::vector<std::string> SideFiles(const std::string& strPath)
    {
        std::string host = HostPath(strPath), name = host.substr(host.rfind('/') + 1) + "$";
        std::vector<std::string> found;
        if (DIR* d = opendir(host.substr(0, host.rfind('/')).c_str())) {
            while (struct dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n.size() == name.size() + 8 && n.compare(0, name.size(), name) == 0 &&
                    n.find_first_not_of("0123456789ABCDEF", name.size()) == std::string::npos)
                    found.push_back(n);
            }
            closedir(d);
        }
        return found;
    }
};

// The same machine for the tests of two programs saving at once, a suite of their own.
class SavesAtOnceTest : public SavesTest {};

const int kFormats[] = {4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109};
const char kOld[] = "the document as it was saved before\r\n";

// Persian words with a Latin one among them, on lines, to at least nBytes.
std::string Words(size_t nBytes)
{
    std::vector<std::string> w = PersianWords(40, 11);
    w[5] = "Zelk";
    std::string s;
    for (size_t i = 0; s.size() < nBytes; i++)
        s += w[i % w.size()] + (i % 8 == 7 ? "\r\n" : " ");
    return s;
}

// What SaveFile answers: 0 for success, else the error a caller reads (122 for none).
int SaveStatus(TestEditor& t, const std::string& strPath, int nFormat)
{
    if (t->SaveFile(strPath.c_str(), CCEdConvertCode(nFormat, FALSE), FALSE))
        return 0;
    DWORD e = GetLastError();
    return e == 0 ? 122 : (int)e;
}

// The same as a child's exit status, which holds 0-123.
int InChildStatus(TestEditor& t, const std::string& strPath, int nFormat)
{
    int n = SaveStatus(t, strPath, nFormat);
    return n <= 123 ? n : 123;
}

// On a disk that takes nothing, one byte or 4 KB of the new text, every format's save fails with
// ERROR_DISK_FULL and leaves the document byte for byte, and no side file. An empty text needs no
// room: it is saved.
TEST_F(SavesTest, AFullDiskFailsTheSaveInEveryFormatAndKeepsTheDocument)
{
    const std::string strPath = Path("doc.txt");
    struct Case {
        const char* pszWhat;
        std::string text;
        rlim_t room;
        int nStatus;
    } cases[] = {
        {"empty text", "", 0, 0},
        {"one letter", Words(1).substr(0, 1), 0, ERROR_DISK_FULL},
        {"a few lines", Words(300), 1, ERROR_DISK_FULL},
        {"64 KB", Words(65536), 4096, ERROR_DISK_FULL},
    };
    for (int nFormat : kFormats)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << nFormat << ", " << c.pszWhat);
            WriteFile(strPath, kOld);
            TestEditor t(FALSE, TRUE);
            t.SetText(c.text);
            EXPECT_EQ(c.nStatus, faults::WithFileSizeLimit(c.room, [&] { return InChildStatus(t, strPath, nFormat); }));
            EXPECT_EQ(c.nStatus ? kOld : "", ReadFile(strPath));
            EXPECT_TRUE(SideFiles(strPath).empty());
        }
}

// A volume that takes every write but fails the close of the new file (where a network or full
// volume tells what it could not keep): every format's save fails with the system's error and
// leaves the document and no side file.
TEST_F(SavesTest, AFailedCloseFailsTheSaveAndKeepsTheDocument)
{
    const std::string strPath = Path("doc.txt");
    const struct {
        long nCall;
        int nErrno;
        int nStatus;
    } cases[] = {
        {SYS_close, EIO, ERROR_GEN_FAILURE},
        {SYS_close, ENOSPC, ERROR_DISK_FULL},
    };
    for (int nFormat : kFormats)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "format " << nFormat << ", call " << c.nCall << ", errno " << c.nErrno);
            WriteFile(strPath, kOld);
            TestEditor t(FALSE, TRUE);
            t.SetText(Words(300));
            EXPECT_EQ(c.nStatus, faults::InChild([&] {
                          if (!faults::FailCallFrom(c.nCall, faults::NextFreeDescriptor(), c.nErrno))
                              return 124;
                          return InChildStatus(t, strPath, nFormat);
                      }));
            EXPECT_EQ(kOld, ReadFile(strPath));
            EXPECT_TRUE(SideFiles(strPath).empty());
        }
}

// As an ordinary user: a document marked read-only is refused with ERROR_ACCESS_DENIED and stays
// read-only; in a folder the user may not write, the save says access denied too (not "file not
// found"). Either way the document stays and no side file is left. A folder at the document's
// name is refused so too.
TEST_F(SavesTest, AReadOnlyDocumentOrFolderRefusesTheSave)
{
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs", NULL));
    faults::Share(HostPath("C:\\Docs"));
    const std::string strPath = "C:\\Docs\\doc.txt";
    const std::string strHost = HostPath(strPath);
    const std::string text = Words(300);
    for (int nFormat : kFormats) {
        SCOPED_TRACE(nFormat);
        WriteFile(strPath, kOld);
        TestEditor t(FALSE, TRUE);
        t.SetText(text);
        // 120: the save raised a debug assertion (the converter's, of a file it could not make).
        auto save = [&] {
            return faults::AsOrdinaryUser([&] {
                host::ClearDebugRecords();
                int n = InChildStatus(t, strPath, nFormat);
                return host::CountDebugRecords(host::DebugKind::Assert) ? 120 : n;
            });
        };

        ASSERT_TRUE(SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(ERROR_ACCESS_DENIED, save()) << "the read-only document";
        EXPECT_EQ(kOld, ReadFile(strPath));
        EXPECT_EQ((DWORD)FILE_ATTRIBUTE_READONLY, GetFileAttributesA(strPath.c_str()) & FILE_ATTRIBUTE_READONLY);
        ASSERT_TRUE(SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL));

        chmod(HostPath("C:\\Docs").c_str(), 0555);
        EXPECT_EQ(ERROR_ACCESS_DENIED, save()) << "the folder closed to the user";
        chmod(HostPath("C:\\Docs").c_str(), 0777);
        EXPECT_EQ(kOld, ReadFile(strPath));
        EXPECT_TRUE(SideFiles(strPath).empty());
        EXPECT_EQ(0, save()) << "the same save where the user may write";
    }
    // A folder at the name is not replaced, as Windows answers, by root as by an ordinary user.
    ASSERT_TRUE(CreateDirectoryA("C:\\Docs\\folder.txt", NULL));
    TestEditor t(FALSE, TRUE);
    t.SetText(text);
    EXPECT_EQ(ERROR_ACCESS_DENIED, faults::InChild([&] { return InChildStatus(t, "C:\\Docs\\folder.txt", 4097); }));
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              faults::AsOrdinaryUser([&] { return InChildStatus(t, "C:\\Docs\\folder.txt", 4100); }));
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesA("C:\\Docs\\folder.txt") & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(SideFiles("C:\\Docs\\folder.txt").empty());
}

// Killed at 30 moments spread over a run of saves, the document is always one of the two texts
// whole and the user's files beside it untouched; a killed save may leave its side file, which
// the next save leaves too. Every format writes through a side file: the plain one, one
// converted, one with the "/Far/" mark and one with the MLS header.
TEST_F(SavesTest, AKilledSaveLeavesTheDocumentWhole)
{
    const std::string strPath = Path("doc.txt");
    const std::string textA = Words(65536), textB = Words(70000).substr(3000);
    for (int nFormat : {4097, 4100, 4105, 4108}) {
        SCOPED_TRACE(nFormat);
        TestEditor a(FALSE, TRUE), b(FALSE, TRUE);
        a.SetText(textA);
        b.SetText(textB);
        ASSERT_EQ(0, SaveStatus(b, strPath, nFormat));
        const std::string fileB = ReadFile(strPath);
        ASSERT_EQ(0, SaveStatus(a, strPath, nFormat));
        const std::string fileA = ReadFile(strPath);
        ASSERT_NE(fileA, fileB);
        faults::UsersFiles users(HostPath(strPath));
        auto saves = [&] {
            for (int i = 0; i < 2; i++)
                if (InChildStatus(i % 2 ? a : b, strPath, nFormat) != 0)
                    return 1;
            return 0;
        };
        EXPECT_GE(faults::KilledAtMoments(30, saves, [&](int i) {
                      std::string now = ReadFile(strPath);
                      EXPECT_TRUE(now == fileA || now == fileB) << "kill " << i << ": " << now.size() << " bytes";
                  }),
                  29);
        const std::vector<std::string> left = SideFiles(strPath);
        ASSERT_EQ(0, SaveStatus(a, strPath, nFormat));
        EXPECT_EQ(fileA, ReadFile(strPath));
        EXPECT_EQ(left, SideFiles(strPath));
        EXPECT_TRUE(users.Untouched());
    }
}

// The side file's name is the document's, "$" and eight digits: a document whose side name would
// not fit in MAX_PATH is refused (ERROR_FILENAME_EXCED_RANGE) and kept, rather than saved through
// a name cut short, which could be another file.
TEST_F(SavesTest, ANameTooLongForItsSideFileIsRefused)
{
    // C:\ + a folder of 127 letters + \ + the name: nLen characters in all.
    const std::string strFolder = "C:\\" + std::string(127, 'f');
    ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
    TestEditor t(FALSE, TRUE);
    t.SetText(Words(300));
    for (int nLen : {MAX_PATH - 11, MAX_PATH - 10, MAX_PATH - 9, MAX_PATH - 1}) {
        SCOPED_TRACE(nLen);
        std::string strPath = strFolder + "\\" + std::string(nLen - strFolder.size() - 1, 'n');
        ASSERT_EQ((size_t)nLen, strPath.size());
        WriteFile(strPath, kOld);
        bool bFits = nLen + 9 < MAX_PATH;   // the side name and its NUL
        EXPECT_EQ(bFits ? 0 : ERROR_FILENAME_EXCED_RANGE, SaveStatus(t, strPath, 4100));
        EXPECT_EQ(bFits, ReadFile(strPath) != kOld);
    }
}

// A save keeps the document's permissions and, where root saves a document of another user's,
// its owner and group.
TEST_F(SavesTest, ASaveKeepsTheDocumentsPermissionsAndOwner)
{
    const std::string strPath = Path("doc.txt");
    WriteFile(strPath, kOld);
    TestEditor t(FALSE, TRUE);
    t.SetText(Words(300));
    for (int nFormat : {4097, 4100}) {
        SCOPED_TRACE(nFormat);
        EXPECT_EQ("", faults::WhatSavesChange(HostPath(strPath), [&] { return SaveStatus(t, strPath, nFormat) == 0; }));
    }
}

// Two programs saving one document at once, 20 times in every format: both saves answer success
// and the document is one of the two saves whole, with no side file left.
TEST_F(SavesAtOnceTest, TwoSavesOfOneDocumentLeaveOneWhole)
{
    const std::string strPath = Path("doc.txt"), strOther = Path("other.txt");
    const std::string textA = Words(300000), textB = Words(320000).substr(5000);
    TestEditor a(FALSE, TRUE), b(FALSE, TRUE);
    a.SetText(textA);
    b.SetText(textB);
    faults::UsersFiles users(HostPath(strPath));
    for (int nFormat : kFormats) {
        SCOPED_TRACE(nFormat);
        ASSERT_EQ(0, SaveStatus(a, strOther, nFormat));
        const std::string fileA = ReadFile(strOther);
        ASSERT_EQ(0, SaveStatus(b, strOther, nFormat));
        const std::string fileB = ReadFile(strOther);
        ASSERT_NE(fileA, fileB);
        EXPECT_EQ(std::make_pair(0, 0),
                  faults::SavesAtOnce<std::string>(
                      20, [&] { return SaveStatus(a, strPath, nFormat) == 0; },
                      [&] { return SaveStatus(b, strPath, nFormat) == 0; }, [&] { return ReadFile(strPath); }, fileA,
                      fileB))
            << "of 20 times, how often a save failed, how often the document was neither save whole";
        EXPECT_TRUE(SideFiles(strPath).empty());
    }
    EXPECT_TRUE(users.Untouched());
}

// A program whose saves all fail (its disk is full) beside one whose saves succeed: right after
// each save that answered success, the document is that program's text.
TEST_F(SavesAtOnceTest, SavesThatFailBesideOnesThatSucceedChangeNothing)
{
    const std::string strPath = Path("doc.txt");
    TestEditor good(FALSE, TRUE), failing(FALSE, TRUE);
    good.SetText(Words(100000));
    failing.SetText(Words(120000).substr(100));
    ASSERT_EQ(0, SaveStatus(good, strPath, 4100));
    const std::string fileGood = ReadFile(strPath);
    faults::AtOnce(
        1,
        [&] {
            int nWrong = 0;
            for (int i = 0; i < 100; i++)
                nWrong += SaveStatus(good, strPath, 4100) != 0 || ReadFile(strPath) != fileGood;
            return nWrong;
        },
        [&] {
            if (!faults::LimitFileSize(4096))
                return 125;
            for (int i = 0; i < 200; i++)
                if (SaveStatus(failing, strPath, 4100) != ERROR_DISK_FULL)
                    return 1;
            return 0;
        },
        [](int, int nWrong, int nFailing) {
            EXPECT_EQ(0, nWrong) << "saves of 100 that answered failure, or success and left another text";
            EXPECT_EQ(0, nFailing) << "1: a save on the full disk did not fail as one";
        });
    EXPECT_TRUE(SideFiles(strPath).empty());
}

} // namespace

} // namespace saves_test
