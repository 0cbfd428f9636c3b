// The library folder and the file stream: relative and absolute names, the open modes, and
// failures that leave a failed stream instead of an exception.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <string.h>
#include <string>
#include "ccfstrm.h"

namespace {

// Gives each test a fresh machine whose library folder is C:\Data. The helpers use absolute names,
// so they set up and check files without relying on the folder under test.
class FileStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectory("C:\\Data", NULL));
        SetLibFolder("C:\\Data");
    }
    // The library folder is global state and would otherwise carry over into the next test.
    void TearDown() override { SetLibFolder(""); }

    // The stream closes on return, so the test can open the file again at once.
    static void WriteFile(LPCSTR lpszName, const std::string& str)
    {
        CCFileStream stream(lpszName, FSTRM_WRITE | FSTRM_ABSOLUTE);
        ASSERT_FALSE(stream.IsFailed());
        stream.Write(str.data(), (UINT)str.size());
    }
    static std::string ReadFile(LPCSTR lpszName, int nFlags = FSTRM_READ | FSTRM_ABSOLUTE)
    {
        CCFileStream stream(lpszName, nFlags);
        if (stream.IsFailed())
            return "(failed)";
        std::string str((size_t)stream.GetLength(), '\0');
        UINT n = stream.Read(&str[0], (UINT)str.size());
        // Cuts the text to the bytes really read, so a short read shows up as a difference. An
        // empty file gives "", which stays distinct from "(failed)".
        str.resize(n);
        return str;
    }
    static bool Exists(LPCSTR lpszName) { return GetFileAttributes(lpszName) != INVALID_FILE_ATTRIBUTES; }

    host::TemporaryRoot m_root;
};

} // namespace

TEST_F(FileStreamTest, FolderWithoutSeparatorGetsOne)
{
    EXPECT_STREQ("C:\\Data\\Er00001.cdf", MakeLibPath("Er00001.cdf"));
    SetLibFolder("C:\\Data\\");
    EXPECT_STREQ("C:\\Data\\Er00001.cdf", MakeLibPath("Er00001.cdf"));
    // Without a folder the name stays as it is, with no separator put in front.
    SetLibFolder("");
    EXPECT_STREQ("Er00001.cdf", MakeLibPath("Er00001.cdf"));

    // Folder and name beyond the buffer: no path at all rather than a cut one.
    SetLibFolder("C:\\Data");
    std::string strLong(300, 'a');
    EXPECT_STREQ("", MakeLibPath(strLong.c_str()));
    // The failure does not stick: the folder is still set and a short name works again.
    EXPECT_STREQ("C:\\Data\\b", MakeLibPath("b"));
    std::string strLongFolder = "C:\\" + std::string(270, 'f');
    // A folder too long for the buffer leaves no folder at all. The earlier C:\Data is not kept
    // either.
    SetLibFolder(strLongFolder.c_str());
    EXPECT_STREQ("b", MakeLibPath("b"));
}

TEST_F(FileStreamTest, RelativeAndAbsoluteOpenReadTheSameBytes)
{
    // The length is given because the bytes contain a zero, which would end the string early.
    const std::string strBytes("\x01\x02zelk\x00\xFF", 8);
    WriteFile("C:\\Data\\Er00001.cdf", strBytes);
    EXPECT_EQ(strBytes, ReadFile("Er00001.cdf", FSTRM_READ));
    EXPECT_EQ(strBytes, ReadFile("C:\\Data\\Er00001.cdf", FSTRM_READ | FSTRM_ABSOLUTE));
    // Other bits are ignored.
    EXPECT_EQ(strBytes, ReadFile("Er00001.cdf", FSTRM_READ | 0x40));

    CCFileStream stream("Er00001.cdf", FSTRM_READ);
    ASSERT_FALSE(stream.IsFailed());
    EXPECT_EQ(8u, stream.GetLength());
    // The second argument is the origin: 0 is the start, 1 the current position and 2 the end. Two
    // before the end of 8 bytes is position 6.
    EXPECT_EQ(6u, stream.Seek(-2, 2));
    char ach[2];
    EXPECT_EQ(2u, stream.Read(ach, 2));
    EXPECT_EQ(0, ach[0]);
    EXPECT_EQ(2u, stream.Seek(2, 0));
    // One on from the current position 2.
    EXPECT_EQ(3u, stream.Seek(1, 1));
}

TEST_F(FileStreamTest, OpenModesTruncateCreateOrRefuse)
{
    struct Case {
        int nFlags;
        bool bExisting;
        bool bFailed;
        const char* pszAfter;   // contents afterwards; null: no file
    };
    // Bit 1 reads, bit 2 writes and bit 4 demands an existing file. Writing without bit 4 creates
    // or empties the file, and with it the contents stay. Flags with neither reading nor writing
    // fail and leave the disk as it was.
    const Case kCases[] = {
        { 1, true, false, "old" },      { 1, false, true, NULL },
        { 5, true, false, "old" },      { 5, false, true, NULL },
        { 2, true, false, "" },         { 2, false, false, "" },
        { 6, true, false, "old" },      { 6, false, true, NULL },
        { 3, true, false, "" },         { 3, false, false, "" },
        { 7, true, false, "old" },      { 7, false, true, NULL },
        { 0, true, true, "old" },       { 0, false, true, NULL },
        { 4, true, true, "old" },       { 4, false, true, NULL },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.nFlags << (c.bExisting ? " existing" : " missing"));
        // Every case starts without the file. If there is none to delete, the call merely fails.
        DeleteFile("C:\\Data\\f.bin");
        if (c.bExisting)
            WriteFile("C:\\Data\\f.bin", "old");
        {
            // The block closes the stream before the contents are read back, as an open writer
            // would make that read fail.
            CCFileStream stream("f.bin", c.nFlags);
            EXPECT_EQ(c.bFailed, !!stream.IsFailed());
        }
        if (c.pszAfter)
            EXPECT_EQ(c.pszAfter, ReadFile("C:\\Data\\f.bin"));
        else
            EXPECT_FALSE(Exists("C:\\Data\\f.bin"));
    }
}

TEST_F(FileStreamTest, SharingViolationFailsTheOpen)
{
    WriteFile("C:\\Data\\f.bin", "abc");
    {
        CCFileStream writer("f.bin", FSTRM_WRITE | FSTRM_EXISTING);   // not shared
        ASSERT_FALSE(writer.IsFailed());
        // The writer is still open here, so this open must fail. Once the block has closed it, two
        // readers can share the file.
        CCFileStream reader("f.bin", FSTRM_READ);
        EXPECT_TRUE(reader.IsFailed());
    }
    CCFileStream reader1("f.bin", FSTRM_READ), reader2("f.bin", FSTRM_READ);
    EXPECT_FALSE(reader1.IsFailed());
    EXPECT_FALSE(reader2.IsFailed());
}

TEST_F(FileStreamTest, ReadWriteAndKeepContents)
{
    WriteFile("C:\\Data\\f.bin", "abcdef");
    {
        CCFileStream stream("f.bin", FSTRM_READWRITE | FSTRM_EXISTING);
        ASSERT_FALSE(stream.IsFailed());
        // Reading and writing share one position: two bytes written at 2 move it to 4, so the read
        // that follows gets "ef".
        stream.Seek(2, 0);
        stream.Write("XY", 2);
        char ach[2];
        EXPECT_EQ(2u, stream.Read(ach, 2));
        EXPECT_EQ('e', ach[0]);
        EXPECT_FALSE(stream.IsFailed());
    }
    EXPECT_EQ("abXYef", ReadFile("C:\\Data\\f.bin"));
}

TEST_F(FileStreamTest, FailedReadOrWriteLeavesAFailedStream)
{
    WriteFile("C:\\Data\\f.bin", "abcdef");
    {
        CCFileStream writer("f.bin", FSTRM_WRITE | FSTRM_EXISTING);
        ASSERT_FALSE(writer.IsFailed());
        char ach[4];
        // Asking for the wrong access marks the stream as failed instead of throwing, and the
        // state stays: the later write is dropped and the length is 0.
        EXPECT_EQ(0u, writer.Read(ach, 4));   // not open for reading
        EXPECT_TRUE(writer.IsFailed());
        writer.Write("zz", 2);                // a failed stream does nothing
        EXPECT_EQ(0u, writer.GetLength());
    }
    EXPECT_EQ("abcdef", ReadFile("C:\\Data\\f.bin"));
    {
        CCFileStream reader("f.bin", FSTRM_READ);
        ASSERT_FALSE(reader.IsFailed());
        reader.Write("zz", 2);                // not open for writing
        EXPECT_TRUE(reader.IsFailed());
    }
    {
        CCFileStream reader("f.bin", FSTRM_READ);
        reader.Seek(-10, 0);                  // before the start of the file
        EXPECT_TRUE(reader.IsFailed());
    }
    // None of the failed calls may have changed the file.
    EXPECT_EQ("abcdef", ReadFile("C:\\Data\\f.bin"));

    host::SetDiskFull('C');
    {
        CCFileStream writer("g.bin", FSTRM_WRITE);
        // On a full disk either the open or the write may be what fails. A stream that did open
        // must be failed after the write.
        if (!writer.IsFailed()) {
            std::string strBig(4096, 'x');
            writer.Write(strBig.data(), (UINT)strBig.size());
            EXPECT_TRUE(writer.IsFailed());
        }
    }
    host::SetDiskFull('C', false);
}

TEST(LibFolder, FromTheCommandLine)
{
    struct Case { const char* pszLine; const char* pszPath; };
    // The argument after the quoted program names the folder, with or without quotes of its own.
    // Without one, the last run of name characters is cut off the line. A hyphen or slash ends
    // that run, so my-prog.exe leaves my-.
    const Case kCases[] = {
        { "\"C:\\Prog\\prog.exe\"", "C:\\Prog\\x" },
        { "\"C:\\Prog\\prog.exe\" D:\\Data more args", "D:\\Data\\x" },
        { "\"C:\\Prog\\prog.exe\" \"D:\\Data\" more", "D:\\Data\\x" },
        { "\"C:\\Prog\\my-prog.exe\"", "C:\\Prog\\my-\\x" },     // as specified: the name run
        { "C:\\Prog\\prog.exe /x", "C:\\Prog\\prog.exe /\\x" },    // unquoted: the whole line
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszLine);
        // InitLibFolder reads the command line when it is called, so the line has to be set first.
        host::SetCommandLine(c.pszLine);
        InitLibFolder();
        EXPECT_STREQ(c.pszPath, MakeLibPath("x"));
    }
    // This test does not use the fixture, so it has to clear the global folder itself.
    SetLibFolder("");
}
