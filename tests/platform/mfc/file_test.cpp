/*
 * Tests CFile, CStdioFile and CFileFind on Windows paths that are mapped into a temporary host
 * folder. Files are written through MFC inside an inner scope, so that the destructor closes them,
 * and are then reopened through MFC or read straight from the host folder to check the exact
 * bytes. Failures are checked in both forms: constructors and Seek throw an exception the catcher
 * must Delete, while Open returns FALSE and fills in an exception object owned by the caller.
 */
#include <afxwin.h>
#include <host.h>
#include <stdio.h>
#include <gtest/gtest.h>

#include "../../support/faults.h"

#include <string>

namespace {

// Reads in binary mode so that CR LF pairs stay visible. A file that cannot be opened gives
// "<missing>", which keeps it distinct from an empty one.
std::string ReadHostFile(const std::string& path)
{
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "<missing>";
    int c;
    while ((c = fgetc(f)) != EOF)
        s += (char)c;
    fclose(f);
    return s;
}

} // namespace

TEST(MfcFile, WindowsPathsAreCaseInsensitiveEverywhere)
{
    host::TemporaryRoot root;
    ASSERT_TRUE(CreateDirectoryA("C:\\Dir", NULL));
    {
        CFile f("C:\\Dir\\File.txt", CFile::modeCreate | CFile::modeWrite);
        f.Write("hello", 5);
    }
    CFile g("c:\\dir\\FILE.TXT", CFile::modeRead | CFile::shareDenyNone);
    // Zero-filled and longer than the text, so the five bytes read are already terminated for the
    // string comparison.
    char buf[8] = {};
    EXPECT_EQ(5u, g.Read(buf, sizeof(buf)));
    EXPECT_STREQ("hello", buf);
    EXPECT_EQ(5u, g.GetLength());
    g.Close();

    FILE* fp = fopen("c:\\DIR\\file.TXT", "rb");
    ASSERT_NE(nullptr, fp) << "fopen takes the same Windows path";
    EXPECT_EQ(5u, fread(buf, 1, 5, fp));
    fclose(fp);
    // Drive C: is the folder c under the root, and names keep the case they were created with.
    EXPECT_EQ("hello", ReadHostFile(root.Path() + "/c/Dir/File.txt")) << "one file, under the first spelling";

    // A relative path follows the current directory.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\dir"));
    CFile rel("file.txt", CFile::modeRead);
    EXPECT_EQ(5u, rel.GetLength());
}

// Positions and lengths go through the 32-bit calls with their high parts: past 4 GB the high part
// must come back, and a low part of all ones (the calls' error value) is a position, not an error.
TEST(MfcFile, PositionsAndLengthsPastFourGigabytesKeepTheirHighPart)
{
    host::TemporaryRoot root;
    CFile f("C:\\big.bin", CFile::modeCreate | CFile::modeReadWrite);
    const ULONGLONG ullAllOnes = 0xFFFFFFFFull;
    // This is 5 GB: high part 1, low part 0x40000000. Losing the high part would report 1 GB.
    const ULONGLONG ullPast = 0x140000000ull;
    EXPECT_EQ(ullAllOnes, f.Seek((LONGLONG)ullAllOnes, CFile::begin));
    EXPECT_EQ(ullAllOnes, f.GetPosition());
    f.SetLength(ullPast);   // sparse: no data written
    EXPECT_EQ(ullPast, f.GetLength());
    EXPECT_EQ(ullPast, f.SeekToEnd());
    // A relative seek still returns the absolute position, here 0x13FFFFFFD.
    EXPECT_EQ(ullPast - 3, f.Seek(-3, CFile::current));
    f.SetLength(ullAllOnes);
    EXPECT_EQ(ullAllOnes, f.GetLength());
    try {
        f.Seek(-1, CFile::begin);
        ADD_FAILURE() << "a seek before the start must throw";
    } catch (CFileException* e) {
        EXPECT_EQ(ERROR_NEGATIVE_SEEK, e->m_lOsError);
        e->Delete();
    }
}

TEST(MfcFile, OpenFlagsCreateTruncateAndFail)
{
    host::TemporaryRoot root;
    {
        CFile f("C:\\a.bin", CFile::modeCreate | CFile::modeReadWrite);
        f.Write("0123456789", 10);
        f.SetLength(4);
        EXPECT_EQ(4u, f.GetLength());
        EXPECT_EQ(4u, f.SeekToEnd());
    }
    {
        // modeNoTruncate keeps the contents.
        CFile f("C:\\a.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(4u, f.GetLength());
        // The file opens at position 0, so without this seek the X would replace the first
        // character and give "X123".
        f.Seek(0, CFile::end);
        f.Write("X", 1);
    }
    EXPECT_EQ("0123X", ReadHostFile(root.Path() + "/c/a.bin"));

    try {
        CFile f("C:\\missing.txt", CFile::modeRead);
        ADD_FAILURE() << "opening a missing file must throw";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e->m_lOsError);
        e->Delete();
    }
    // Open fills in this local object instead of throwing, so there is nothing to Delete. A failed
    // Open leaves f closed and ready for the next attempt.
    CFileException ex;
    CFile f;
    // A missing folder is reported as badPath, whereas a missing file in an existing folder is
    // fileNotFound.
    EXPECT_FALSE(f.Open("C:\\NoDir\\x.txt", CFile::modeWrite | CFile::modeNoTruncate, &ex));
    EXPECT_EQ(CFileException::badPath, ex.m_cause);
    EXPECT_FALSE(f.Open("C:\\b.txt", CFile::modeWrite | CFile::modeNoTruncate, &ex)) << "no modeCreate: must exist";
    EXPECT_EQ(CFileException::fileNotFound, ex.m_cause);

    // Stays open until the test ends. Its exclusive mode refuses the second open, even though that
    // one would itself share.
    CFile excl("C:\\a.bin", CFile::modeRead | CFile::shareExclusive);
    EXPECT_FALSE(f.Open("C:\\a.bin", CFile::modeRead | CFile::shareDenyNone, &ex));
    EXPECT_EQ(CFileException::sharingViolation, ex.m_cause);
}

// A file marked read-only is opened for reading only, whoever runs the program (root passes the
// host's permissions): each writing mode fails with access denied and the file stays as it was.
TEST(MfcFile, ReadOnlyFilesOpenForReadingOnlyForEveryUser)
{
    host::TemporaryRoot root;
    faults::Share(root.Path());
    faults::Share(root.Path() + "/c");
    // Returns a number that tells where it stopped: 100 when the attribute could not be set, 1 to
    // 5 for the writing mode that misbehaved, 99 when the final read failed, and 0 for success.
    auto opens = [] {
        {
            CFile f("C:\\ro.bin", CFile::modeCreate | CFile::modeWrite);
            f.Write("abc", 3);
        }
        if (!SetFileAttributesA("C:\\ro.bin", FILE_ATTRIBUTE_READONLY))
            return 100;
        const UINT modes[] = {CFile::modeCreate | CFile::modeWrite, CFile::modeCreate | CFile::modeReadWrite,
                              CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, CFile::modeWrite,
                              CFile::modeReadWrite | CFile::shareDenyNone};
        int nCase = 0;
        for (UINT nMode : modes) {
            nCase++;
            CFile f;
            CFileException e;
            // A successful open already counts as a failure here. The exception is examined only
            // after Open has returned FALSE, when it has been filled in.
            if (f.Open("C:\\ro.bin", nMode, &e) || e.m_cause != CFileException::accessDenied ||
                e.m_lOsError != ERROR_ACCESS_DENIED)
                return nCase;
        }
        // Four bytes are requested and three expected, which shows that neither truncation nor
        // extra data reached the file.
        CFile f;
        char ach[4] = {};
        if (!f.Open("C:\\ro.bin", CFile::modeRead) || f.Read(ach, 4) != 3 || std::string(ach, 3) != "abc")
            return 99;
        return 0;
    };
    EXPECT_EQ(0, faults::InChild(opens)) << "as " << (geteuid() == 0 ? "root" : "this user");
    // The read-only mark has to go first, because DeleteFileA refuses such files. If the file
    // stayed, the second run would fail at its own modeCreate step.
    SetFileAttributesA("C:\\ro.bin", FILE_ATTRIBUTE_NORMAL);
    DeleteFileA("C:\\ro.bin");
    EXPECT_EQ(0, faults::AsOrdinaryUser(opens)) << "as an ordinary user";
}

TEST(MfcFile, StdioFileTextModeUsesCrLf)
{
    host::TemporaryRoot root;
    {
        CStdioFile f("C:\\t.txt", CFile::modeCreate | CFile::modeWrite);
        // Text mode writes each LF as CR LF, which the binary read of the host file below makes
        // visible.
        f.WriteString("one\ntwo\n");
        f.WriteString("three");
    }
    EXPECT_EQ("one\r\ntwo\r\nthree", ReadHostFile(root.Path() + "/c/t.txt"));
    CStdioFile f("C:\\T.TXT", CFile::modeRead);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ("one", line);
    char buf[16];
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof(buf)));
    EXPECT_STREQ("two\n", buf) << "the buffer form keeps the line end, read as LF";
    // The last line has no line end but still counts as a line. The CString form returns FALSE
    // only when nothing is left to read.
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ("three", line);
    EXPECT_FALSE(f.ReadString(line));
}

TEST(MfcFile, FindFileListsAFolder)
{
    host::TemporaryRoot root;
    CreateDirectoryA("C:\\Data", NULL);
    CreateDirectoryA("C:\\Data\\Sub", NULL);
    // The unnamed CFile is destroyed at the end of the statement, which closes the file before the
    // search starts.
    CFile("C:\\Data\\b.DAT", CFile::modeCreate | CFile::modeWrite).Write("12", 2);
    CFile("C:\\Data\\a.dat", CFile::modeCreate | CFile::modeWrite);
    CFileFind find;
    ASSERT_TRUE(find.FindFile("c:\\data\\*.*"));
    std::string seen;
    BOOL bMore = TRUE;
    while (bMore) {
        // FindNextFile loads the current entry and returns whether another follows. The body must
        // therefore handle the entry even when bMore is FALSE, or the last one would be lost.
        bMore = find.FindNextFile();
        if (find.IsDots())
            continue;
        seen += std::string(find.GetFileName()) + (find.IsDirectory() ? "/" : "") + " ";
    }
    // Entries come sorted by name without regard to case, not in creation order, since Sub and
    // b.DAT were made before a.dat.
    EXPECT_EQ("a.dat b.DAT Sub/ ", seen);
    ASSERT_TRUE(find.FindFile("C:\\Data\\*.dat"));
    // FindFile only starts the search; this call is needed before the name or path of the first
    // match can be read.
    find.FindNextFile();
    EXPECT_EQ("C:\\Data\\a.dat", find.GetFilePath());
    EXPECT_FALSE(find.FindFile("C:\\Data\\*.none"));
}
