// The global converter object, its temporary file, and string conversion by code.
#include "convtest.h"
#include "ccutils.h"
#include "host_files.h"
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace {

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HostFileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

const char* const CHILD_ENV = "ZELK_CONVOBJ_CHILD";

// Run by the test below in a child process: makes the temporary file and exits normally, so
// that only the global object's destruction at exit can remove it.
TEST(ConverterObject, ChildMakesTheTemporaryFile)
{
    if (!getenv(CHILD_ENV))
        GTEST_SKIP() << "runs only as the child of TemporaryFileGoesAtExit";
    HANDLE h = CreateFile("C:\\Conv0123.Tmp", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    h = CreateFile("C:\\made.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    CloseHandle(h);
}

TEST(ConverterObject, TemporaryFileGoesAtExit)
{
    EXPECT_STREQ("C:\\Conv0123.Tmp", g_Convert.lpszTempFile);
    EXPECT_EQ(0, g_Convert.bZarInput);
    EXPECT_EQ(0, g_Convert.oaFontColor.GetSize());

    char achRoot[] = "/tmp/convobj-XXXXXX";
    ASSERT_TRUE(mkdtemp(achRoot));
    std::string root = achRoot;
    mkdir((root + "/c").c_str(), 0755);
    char achSelf[4096];
    ssize_t n = readlink("/proc/self/exe", achSelf, sizeof achSelf - 1);
    ASSERT_GT(n, 0);
    achSelf[n] = 0;
    std::string cmd = std::string(CHILD_ENV) + "=1 ZELK_ROOT=" + root + " " + achSelf +
                      " --gtest_filter=ConverterObject.ChildMakesTheTemporaryFile >/dev/null 2>&1";
    EXPECT_EQ(0, system(cmd.c_str()));
    EXPECT_TRUE(HostFileExists(root + "/c/made.txt")) << "the child ran on another drive";
    EXPECT_FALSE(HostFileExists(root + "/c/Conv0123.Tmp"));
    system(("rm -rf " + root).c_str());
}

TEST(ConverterObject, DestructorDeletesTheSharedTemporaryFile)
{
    host::TemporaryRoot root;
    {
        CCConvert local;
        HANDLE h = CreateFile("C:\\Conv0123.Tmp", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
        CloseHandle(h);
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes("C:\\Conv0123.Tmp"));
    { CCConvert other; }  // no file: nothing to do
}

TEST(ConverterObject, DispatchUsesTheObjectsFields)
{
    // Code 64 passes the last \i argument; document codes and codes out of range convert nothing.
    char out[CONVOUT_STRING] = "";
    int nFlags = 0;
    const BYTE a[] = "a";
    for (int nCode : { 28, 46, 50, 52, 56, 94, -1 }) {
        strcpy(out, "keep");
        EXPECT_EQ(0, g_Convert.ConvertChar(' ', ' ', ' ', a, 0, 0, 0, out, nCode, &nFlags, 0));
        EXPECT_STREQ("keep", out) << nCode;
    }
}

TEST(StringConversion, Code1AndBackThroughTheObject)
{
    // Code page 1256 "salaam" and digits: code 1 into library text, code 38 back.
    std::string cp = "\xD3\xE1\xC7\xE3 123";
    char out[64];
    EXPECT_EQ(0, g_Convert.Convert(cp.c_str(), out, 1, 0, 0, 0));
    std::string text = out;
    EXPECT_NE(cp, text);
    EXPECT_EQ(cp, Conv(text, 38));
}

TEST(StringConversion, Code78WritesPrintMarkup)
{
    std::string abc = Conv("abc", 78);
    EXPECT_EQ("\\ac" + abc + "\\p}", Conv("\\Yabc\\E", 78));
    // Something written before: the centred block opens a new paragraph.
    EXPECT_EQ(abc + "\\p}\\ac" + abc + "\\p}", Conv("abc\\Yabc\\E", 78));
    // Line breaks of the source go; the one with the closing code goes with it.
    EXPECT_EQ(abc + abc, Conv("abc\r\nabc", 78));
    EXPECT_EQ("\\ac" + abc + "\\p}" + abc, Conv("\\Yabc\\E\r\nabc", 78));
    // A verse opened after text prepends its start to everything written before.
    EXPECT_EQ("\\pb" + abc + "\\p}", Conv("abc\\z", 78));
    // Unknown font keys and other codes disappear with their arguments.
    EXPECT_EQ(abc, Conv("\\i\\005abc\\F", 78));
    EXPECT_EQ(std::string(50, '_') + abc + "\\p}", Conv("\\pxyzabc\\E", 78));
    // Verses: half-lines as paragraphs; a closed block followed by text ends the verse.
    EXPECT_EQ("\\pb\\p}" + abc + "\\p}" + abc + "\\p}", Conv("\\zabc\\zabc\\Z\\E", 78));
    EXPECT_EQ("\\pb\\p}" + abc + "\\p}\\pe" + abc, Conv("\\zabc\\Z\\Eabc", 78));
}

TEST(StringConversion, Code76WritesPlainLayout)
{
    std::string abc = Conv("abc", 76);
    EXPECT_EQ(std::string(24, ' ') + abc + "\r\n", Conv("\\Yabc\\E", 76));
    EXPECT_EQ(abc + abc, Conv("abc\r\nabc", 76));
    // A dropped font code: its E only ends it, even in a centred block.
    EXPECT_EQ(std::string(24, ' ') + abc + abc, Conv("\\Yabc\\P1abc\\E", 76));
    EXPECT_EQ(std::string(6, ' ') + abc, Conv("\\jxyabc", 76));
    // A line break code writes CR LF unless it ends the text.
    EXPECT_EQ(abc + "\r\n" + abc, Conv("abc\\nXabc", 76));
    EXPECT_EQ(abc, Conv("abc\\nX\r\n", 76));
    // Verses: half-lines side by side, two to a line.
    const std::string b9(9, ' '), b12(12, ' ');
    EXPECT_EQ(b9 + abc + b12 + abc, Conv("\\sabc\\zabc\\E", 76));
    EXPECT_EQ(b9 + b12 + abc + "\r\n" + b12 + abc + "\r\n", Conv("\\zabc\\zabc\\Z\\E", 76));
    EXPECT_EQ(b9 + b12 + abc + "\r\n\r\n" + abc, Conv("\\zabc\\Z\\Eabc", 76));
}

TEST(StringConversion, Code64KeepsFormatCodes)
{
    std::string s = "\\i\x07" "a";
    EXPECT_EQ(0, s.find("\\i\x07"));
    std::string out = Conv(s, 64);
    EXPECT_EQ("\\i\x07", out.substr(0, 3));
    EXPECT_EQ(7, g_Convert.nLastIArg);
    Conv("\\i\x07" "a\\E", 64);
    EXPECT_EQ(0, g_Convert.nLastIArg);
    Conv("\\i\x07" "\\i\\009", 64);
    EXPECT_EQ(7, g_Convert.nLastIArg);  // an escaped argument leaves it
}

TEST(StringConversion, CodesWithoutConverterCopyAndEnd)
{
    EXPECT_EQ("abc", Conv("abc", 56));
    EXPECT_EQ("abc", Conv("abc", 200));
    char out[8] = "x";
    for (int nCode : { 1, 52, 76, 77, 78, 56 }) {
        EXPECT_EQ(0, g_Convert.Convert("", out, nCode, 0, 0, 0));
        EXPECT_EQ(0, out[0]);
    }
}

TEST(StringConversion, DestinationSizeIsRespected)
{
    // Code 76 grows the text; the buffer is exactly as large as it says.
    for (int nSize : { 1, 5, 20, 30 }) {
        std::vector<char> out(nSize);
        g_Convert.Convert("\\Yabc\\E", out.data(), 76, 0, 0, 0, nSize);
        EXPECT_EQ(std::min(nSize - 1, 29), (int)strlen(out.data()));
        g_Convert.Convert("abc\\z", out.data(), 78, 0, 0, 0, nSize);
        EXPECT_LT((int)strlen(out.data()), nSize);
        g_Convert.Convert("abcdefghij\\M\\001\\002\\003\\004", out.data(), 52, 0, 0, 0, nSize);
        EXPECT_LT((int)strlen(out.data()), nSize);
    }
}

TEST(StringConversion, ReverseString)
{
    char s[] = "abc", e[] = "", one[] = "x", four[] = "abcd";
    CCConvert::ReverseString(s);
    CCConvert::ReverseString(e);
    CCConvert::ReverseString(one);
    CCConvert::ReverseString(four);
    EXPECT_STREQ("cba", s);
    EXPECT_STREQ("", e);
    EXPECT_STREQ("x", one);
    EXPECT_STREQ("dcba", four);
}

TEST(StringToFile, HeadersAndPrefixes)
{
    host::TemporaryRoot root;
    std::string host = root.Path() + "/c/out.txt";
    std::string text = Conv("\xD3\xE1\xC7\xE3", 1);

    g_Convert.ConvertToFile(text.c_str(), "C:\\out.txt", 44, 0, 0);
    std::string mls = ReadHostFile(host);
    ASSERT_GT(mls.size(), 400u);
    char achHeader[MLS_HEADER_SIZE];
    MakeMlsHeader(achHeader);
    EXPECT_EQ(std::string(achHeader, 400), mls.substr(0, 400));
    EXPECT_EQ("MLS 2.00  Languages:  1 0", mls.substr(0, 25));
    EXPECT_EQ("\r\n \x01", mls.substr(38, 4));
    EXPECT_EQ(std::string(336, ' '), mls.substr(64, 336));

    for (int nCode : { 4, 11, 37, 55, 61, 73 }) {
        g_Convert.ConvertToFile("abc", "C:\\out.txt", nCode, 0, 0);
        EXPECT_EQ("/Far/", ReadHostFile(host).substr(0, 5)) << nCode;
    }
    g_Convert.ConvertToFile(text.c_str(), "C:\\out.txt", 52, 0, 0);
    EXPECT_EQ(Conv(text, 52), ReadHostFile(host));
    g_Convert.ConvertToFile("\xD3\xE1", "C:\\out.txt", 1, 0, 0);
    EXPECT_EQ(Conv("\xD3\xE1", 1), ReadHostFile(host));
    // An empty source leaves an empty file, even for code 44.
    g_Convert.ConvertToFile("", "C:\\out.txt", 44, 0, 0);
    EXPECT_TRUE(HostFileExists(host));
    EXPECT_EQ("", ReadHostFile(host));
    // A file that cannot be made writes nothing and reports.
    g_Convert.ConvertToFile("abc", "Q:\\no\\out.txt", 1, 0, 0);
}

} // namespace

namespace {

TEST(LibraryText, PiecewiseIntoStandardAndMarkup)
{
    char achSrc[] = "123 45.6";
    char achOut[256];
    std::string shown = Show(achSrc);
    std::vector<char> src(shown.begin(), shown.end());
    src.push_back(0);
    LibTextToStandard(src.data(), achOut);
    EXPECT_STREQ("321 54.6", achOut);
    EXPECT_EQ(Conv("123", 78) + " " + Conv("45", 78) + "." + Conv("6", 78),
              LibTextToMarkup(achSrc, achOut));
    EXPECT_STREQ("123 45.6", achSrc);
}

// Letters in their glyph forms are converted, not taken for punctuation: the joined alef, the
// isolated sheen and the medial feh stand where ASCII has "!", "^" and "|".
TEST(LibraryText, LettersAreNotPunctuation)
{
    // beh alef beh, sheen, feh between two letters, then "!" and "." of the glyph encoding.
    std::string text = Conv("\xC8\xC7\xC8 \xD4 \xC8\xDD\xC8", 1);
    std::string glyphs = Show(text);
    std::string bang = Show("!"), stop = Show(".");
    ASSERT_EQ(1u, bang.size());
    std::vector<char> src(glyphs.begin(), glyphs.end());
    src.insert(src.end(), bang.begin(), bang.end());
    src.insert(src.end(), stop.begin(), stop.end());
    src.push_back(0);
    char achOut[256];
    EXPECT_EQ(Conv(glyphs, 77, 1) + "!.", LibTextToStandard(src.data(), achOut));
    EXPECT_EQ(Conv(glyphs, 78) + "!.", LibTextToMarkup(src.data(), achOut));
    EXPECT_EQ(std::string::npos, Conv(glyphs, 77, 1).find_first_of("&|^#!."));
}

} // namespace
