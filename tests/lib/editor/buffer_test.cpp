// The editor buffer and the temporary-file list: growth, the format table, line and Latin-run
// reversal, the document in the profile, saving that never loses the existing file.
#include "edtest.h"
#include "ccedtbuf.h"
#include "ccconvrt.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace {

class BufferTest : public EditorTest {};

TEST_F(BufferTest, EmptySectionGivesAnEmptyUntitledDocument)
{
    CCEditBuffer b("Empty", FALSE);
    EXPECT_EQ(1, b.nBufLen);
    EXPECT_EQ(100, b.nBufSize);
    EXPECT_EQ(4097, b.nFormat);
    EXPECT_STREQ("Untitled", b.achFileName);
    EXPECT_EQ(-1, b.nStartSelPtr);
    EXPECT_EQ(-1, b.nEndSelPtr);
    EXPECT_EQ(0, b.nCaretBufPtr);
    EXPECT_TRUE(b.IsSaved());
}

// Each row: the text length before, the bytes asked for, the block size after.
TEST_F(BufferTest, GrowthKeepsTheBlockWhileItFitsWithLessThanAStepSpare)
{
    struct Case { int nLen, nSize, nExtra, nAfter; } cases[] = {
        {0, 100, 1, 100},          // fits: the first small block stays
        {0, 100, 100, 16384},      // need 101
        {0, 100, 16383, 16384},    // need exactly one step
        {0, 100, 16384, 32768},    // one byte more
        {16383, 32768, 0, 16384},  // need 16384 in a two-step block: shrinks
        {16384, 32768, 0, 32768},  // need 16385: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.nLen << " + " << c.nExtra);
        CCEditBuffer b("Grow", TRUE);
        std::string s(c.nLen, 'x');
        if (c.nLen)
            ASSERT_TRUE(b.Insert(s.c_str(), FALSE));
        if (c.nSize != b.nBufSize)
            ASSERT_TRUE(CCEdResizeBlock(&b.lpBuffer, b.nBufLen, &b.nBufSize, c.nSize));
        ASSERT_EQ(1, b.Grow(c.nExtra));
        EXPECT_EQ(c.nAfter, b.nBufSize);
        EXPECT_EQ(s, std::string(b.lpBuffer));
    }
}

TEST_F(BufferTest, InsertMovesTheCaretAndKeepsTheCallersText)
{
    CCEditBuffer b("Insert", TRUE);
    ASSERT_TRUE(b.Insert("ab\r\ncd", FALSE));
    b.nCaretBufPtr = 1;
    b.nStartSelPtr = 0;
    b.nEndSelPtr = 1;
    b.bSaved = 1;
    char achText[] = "xy\r\nzw";
    ASSERT_TRUE(b.Insert(achText, TRUE));
    EXPECT_STREQ("ayx\r\nwzb\r\ncd", b.lpBuffer);
    EXPECT_STREQ("xy\r\nzw", achText);
    EXPECT_EQ(7, b.nCaretBufPtr);
    EXPECT_EQ(-1, b.nStartSelPtr);
    EXPECT_FALSE(b.IsSaved());
    EXPECT_FALSE(b.Insert("", FALSE));
    EXPECT_FALSE(b.Insert(NULL, FALSE));
}

TEST_F(BufferTest, GrowthWithoutTheTemporaryListIsRefusedAndTheTextStays)
{
    CCEditBuffer b("NoList", TRUE);
    ASSERT_TRUE(b.Insert("abc", FALSE));   // fits the first block: no list needed
    g_pTempFileList = nullptr;
    std::string big(200, 'z');
    EXPECT_FALSE(b.Insert(big.c_str(), FALSE));
    EXPECT_STREQ("abc", b.lpBuffer);
    EXPECT_EQ(100, b.nBufSize);
    g_pTempFileList = pTemps;
}

TEST_F(BufferTest, ConversionCodeOfEveryFormatBothWays)
{
    struct Case { int nFormat, nLoad, nSave; } cases[] = {
        {4097, 56, 56}, {4098, 32, 45}, {4099, 82, 53}, {4100, 1, 38}, {4101, 70, 51},
        {4102, 25, 43}, {4103, 19, 42}, {4104, 8, 40}, {4105, 90, 55}, {4106, 56, 56},
        {4107, 56, 56}, {4108, 28, 44}, {4109, 83, 54}, {4096, 56, 56}, {0, 56, 56},
        {4110, 56, 56},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.nLoad, CCEditBuffer::GetConvertCode(c.nFormat, TRUE)) << c.nFormat;
        EXPECT_EQ(c.nSave, CCEditBuffer::GetConvertCode(c.nFormat, FALSE)) << c.nFormat;
    }
}

TEST_F(BufferTest, LineReversal)
{
    char a[] = "ab\r\ncd";
    EXPECT_TRUE(CCEditBuffer::ReverseLines(a));
    EXPECT_STREQ("ba\r\ndc", a);
    char b[] = "a\rb\nc\r\n\r\nde";   // a lone CR or LF belongs to its line
    EXPECT_TRUE(CCEditBuffer::ReverseLines(b));
    EXPECT_STREQ("c\nb\ra\r\n\r\ned", b);
    char e[] = "";
    EXPECT_FALSE(CCEditBuffer::ReverseLines(e));
    // With the end-line mark only 0xB1 CR LF ends a line; a lone CR LF is reversed with it.
    char m[] = "ab\xB1\r\ncd\r\nef";
    EXPECT_TRUE(CCEdReverseLines(m, TRUE));
    EXPECT_STREQ("ba\xB1\r\nfe\n\rdc", m);
}

// R1 and R2 stand for right-to-left letters.
TEST_F(BufferTest, LatinRunsAreReversedWithTheNeutralsAroundThem)
{
    struct Case { const char* pszIn; const char* pszOut; } cases[] = {
        {"\x90(abc) \x91", "\x90 (cba)\x91"},   // brackets turn round with the run
        {"\x90 12 abc, \x91", "\x90 ,cba 21 \x91"},
        {"\x90 (\xB1" "abc\x91", "\x90 (\xB1" "cba\x91"},
        {"\x90 (\r\nabc\x91", "\x90 (\r\ncba\x91"},
        {"\x90\xE0" "2 cba", "\x90\xE0" "abc 2"},   // the end of the text closes a run
        {"\x90\x91", "\x90\x91"},
    };
    for (const Case& c : cases) {
        std::string s = c.pszIn;
        ASSERT_TRUE(CCEditBuffer::ReverseLatinRuns(&s[0]));
        EXPECT_EQ(std::string(c.pszOut), s) << c.pszIn;
        ASSERT_TRUE(CCEditBuffer::ReverseLatinRuns(&s[0]));
        EXPECT_EQ(std::string(c.pszIn), s);
    }
    g_pTempFileList = nullptr;
    std::string s = "\x90 abc";
    EXPECT_FALSE(CCEditBuffer::ReverseLatinRuns(&s[0]));
    EXPECT_EQ("\x90 abc", s);
    g_pTempFileList = pTemps;
}

// The walk of the Latin runs, byte by byte through the tests of ccedtext.h: a run's letters and
// the neutrals before and inside it turn round, with their brackets.
std::string LatinRunsTurned(std::string s)
{
    auto Mirror = [](char c) { return (char)CCEdMirrorBracket((BYTE)c); };
    auto Turn = [&](int a, int z) {
        std::reverse(s.begin() + a, s.begin() + z);
        for (int k = a; k < z; k++)
            s[k] = Mirror(s[k]);
    };
    int r = -1, p = -1;
    for (int i = 0; i < (int)s.size(); i++) {
        BYTE c = (BYTE)s[i];
        bool bNeutral = CCEdIsSymbol(c) || CCEdIsDigit(c) || c == ' ';
        if (r >= 0) {
            if (!CCEdIsLatinLetter(c) && !bNeutral) {
                Turn(r, i);
                r = -1;
            }
            continue;
        }
        if (p < 0 && bNeutral)
            p = i;
        if (CCEdIsLatinLetter(c)) {
            r = p >= 0 ? p : i;
            p = -1;
        } else if (CCEdIsFarsiChar(c) || c == 13 || c == 10 || c == CCED_ENDMARK) {
            p = -1;
        }
    }
    if (r >= 0)
        Turn(r, (int)s.size());
    return s;
}

// The right-to-left runs by the same tests: from a letter (not a control code or a sign of the
// upper half) to the last letter before a byte that cannot stand inside a run.
std::string RtlRunsTurned(std::string s)
{
    auto IsLetter = [](BYTE c) {
        return (c >= 128 && c <= 175) || (c >= 226 && c <= 254) || CCEdIsLetterAmongSigns(c);
    };
    auto IsInside = [](BYTE c) {
        return c == ' ' || CCEdIsDigit(c) || CCEdIsSymbol(c) || CCEdIsControlCode(c) || (c >= 128 && c != CCED_ENDMARK);
    };
    for (size_t i = 0; i < s.size(); i++) {
        if (!IsLetter((BYTE)s[i]))
            continue;
        size_t nLast = i;
        for (size_t j = i + 1; j < s.size() && (IsLetter((BYTE)s[j]) || IsInside((BYTE)s[j])); j++)
            if (IsLetter((BYTE)s[j]))
                nLast = j;
        std::reverse(s.begin() + i, s.begin() + nLast + 1);
        for (size_t k = i; k <= nLast; k++)
            s[k] = (char)CCEdMirrorBracket((BYTE)s[k]);
        i = nLast;
    }
    return s;
}

// The load turns the runs through a table of the bytes' kinds: it turns them as the byte tests
// say, in both directions, over every byte value in every neighbourhood.
TEST_F(BufferTest, RunsTurnAsTheByteTestsSay)
{
    std::mt19937 rng(9);
    const char* const apszPieces[] = {"abc", " ", "(", ")", "12", "\r\n", "\xB1", "\x90", "\xB4", "\xC0", "\xE0", "\x7E", "\t", ".,"};
    for (int nText = 0; nText < 400; nText++) {
        std::string s;
        size_t nSize = 1 + rng() % 300;
        while (s.size() < nSize) {
            if (rng() % 2)
                s += (char)(rng() % 256);
            else
                s += apszPieces[rng() % (sizeof apszPieces / sizeof *apszPieces)];
        }
        std::string expected = LatinRunsTurned(s), rtl = s;
        ASSERT_TRUE(CCEdReverseLatinRuns(&s[0], (int)s.size()));
        ASSERT_EQ(expected, s) << "text " << nText;
        expected = RtlRunsTurned(rtl);
        CCEdReverseFarsiRuns(&rtl[0], (int)rtl.size());
        ASSERT_EQ(expected, rtl) << "text " << nText;
    }
}

// A document in the library's encoding is read as it stands and its Latin runs turned where
// they are: the load needs no room in the temporary folder (here one that does not exist), and
// the editor and the buffer both show the Latin words as typed.
TEST_F(BufferTest, ALibraryEncodedDocumentLoadsWithoutTemporaryFiles)
{
    std::vector<std::string> w = PersianWords(2);
    std::string strReading = w[0] + " Zelk (2.5) " + w[1] + "\r\n" + w[1];
    std::string strScreen = strReading;
    ASSERT_TRUE(CCEdSwapRunOrder(&strScreen[0], (int)strScreen.size(), FALSE));
    ASSERT_NE(strReading, strScreen);
    std::string strPath = Path("lib.txt");
    WriteFile(strPath, strReading);
    CCTempFileList nowhere("C:\\no such folder", "Ed");
    g_pTempFileList = &nowhere;
    {
        TestEditor t(FALSE, TRUE);
        EXPECT_TRUE(t->LoadFile(strPath.c_str(), 56, FALSE));
        EXPECT_EQ(strScreen, Text(*t));
    }
    {
        CCEditBuffer b("NoRoom", FALSE);
        b.nFormat = 4097;
        b.SetFileName(strPath.c_str());
        EXPECT_TRUE(b.Load());
        EXPECT_EQ(strScreen, std::string(b.lpBuffer));
    }
    EXPECT_EQ(0, nowhere.GetCount());
    g_pTempFileList = pTemps;
}

// A real mixed text: lines of the GPL interleaved with Persian words of the word list in the
// library's encoding. Both reversals are their own inverses over it.
TEST_F(BufferTest, ReversalsTwiceGiveTheInputOnRealText)
{
    std::ifstream in("/usr/share/common-licenses/GPL-3");
    ASSERT_TRUE(in.good());
    std::vector<std::string> words = PersianWords(2000);
    ASSERT_EQ(2000u, words.size());
    std::string text, line;
    for (size_t n = 0; std::getline(in, line) && n < words.size(); n++)
        text += words[n] + " " + line + " " + words[n] + "\r\n";
    std::string s = text;
    ASSERT_TRUE(CCEdReverseLatinRuns(&s[0], (int)s.size()));
    EXPECT_NE(text, s);
    ASSERT_TRUE(CCEdReverseLatinRuns(&s[0], (int)s.size()));
    EXPECT_TRUE(text == s) << "Latin-run reversal twice changed the text";
    CCEdReverseFarsiRuns(&s[0], (int)s.size());
    EXPECT_NE(text, s);
    CCEdReverseFarsiRuns(&s[0], (int)s.size());
    EXPECT_TRUE(text == s) << "Persian-run reversal twice changed the text";
    ASSERT_TRUE(CCEdReverseLines(&s[0], FALSE));
    ASSERT_TRUE(CCEdReverseLines(&s[0], FALSE));
    EXPECT_TRUE(text == s) << "line reversal twice changed the text";
}

TEST_F(BufferTest, TheDocumentNameStaysInTheProfileAndTheDocumentComesBack)
{
    std::string strPath = Path("doc.txt");
    {
        CCEditBuffer b("Doc", TRUE);
        ASSERT_TRUE(b.Insert("first line\r\nsecond", FALSE));
        ASSERT_TRUE(b.SaveAs(strPath.c_str(), 4097, FALSE));
        EXPECT_TRUE(b.IsSaved());
    }
    EXPECT_EQ(strPath, std::string(app.GetProfileString("Doc", "EditorFileName", "")));
    {
        CCEditBuffer b("Doc", TRUE);
        EXPECT_STREQ("first line\r\nsecond", b.lpBuffer);
        EXPECT_EQ(16384, b.nBufSize);
        EXPECT_EQ(strPath, std::string(b.achFileName));
        char achName[300];
        EXPECT_STREQ("doc.txt", b.GetFileName(achName, FALSE));
        b.Reset();
    }
    // "Untitled" (in that case only) loads nothing.
    app.WriteProfileString("Doc2", "EditorFileName", "untitled");
    CCEditBuffer c("Doc2", TRUE);
    EXPECT_EQ(0, c.nBufLen - 1);
}

TEST_F(BufferTest, AFailingSaveLeavesTheExistingFileAsItWas)
{
    std::string strPath = Path("keep.txt");
    WriteFile(strPath, "the saved document");
    CCEditBuffer b("Keep", FALSE);
    ASSERT_TRUE(b.Insert("\x90\x91 new text", FALSE));
    b.bSaved = 0;
    // Right-to-left text needs the temporary list to be turned into reading order.
    g_pTempFileList = nullptr;
    EXPECT_FALSE(b.SaveAs(strPath.c_str(), 4097, FALSE));
    g_pTempFileList = pTemps;
    EXPECT_EQ("the saved document", ReadFile(strPath));
    EXPECT_STREQ("Untitled", b.achFileName);
    EXPECT_FALSE(b.IsSaved());
    // A folder that takes no files: the save fails, the old file stays.
    host::SetReadOnlyFolder("C:\\");
    EXPECT_FALSE(b.SaveAs(strPath.c_str(), 4100, FALSE));
    host::ResetDisks();
    EXPECT_EQ("the saved document", ReadFile(strPath));
}

TEST_F(BufferTest, SaveAndLoadRoundTripInTheConvertedFormats)
{
    std::string strPath = Path("conv.txt");
    CCEditBuffer b("Conv", FALSE);
    // Persian words of the library's text encoding with a Latin word between them.
    std::vector<std::string> w = PersianWords(3);
    std::string strText = w[0] + " Latin " + w[1] + "\r\n" + w[2];
    const char* pszText = strText.c_str();
    ASSERT_TRUE(b.Insert(pszText, FALSE));
    for (int nFormat : {4097, 4100}) {
        SCOPED_TRACE(nFormat);
        ASSERT_TRUE(b.SaveAs(strPath.c_str(), (short)nFormat, FALSE));
        b.Reset();
        b.nFormat = nFormat;
        b.SetFileName(strPath.c_str());
        ASSERT_TRUE(b.Load());
        EXPECT_EQ(std::string(pszText), std::string(b.lpBuffer));
    }
}

TEST_F(BufferTest, EveryTemporaryFileGoesWithTheList)
{
    std::vector<std::string> names;
    {
        CCTempFileList list("C:\\tmp", "Tst");
        CreateDirectoryA("C:\\tmp", NULL);
        for (int i = 0; i < 2; i++) {
            LPSTR p = list.MakeName();
            ASSERT_TRUE(p);
            names.push_back(p);
            EXPECT_TRUE(CCEdFileExists(p));
        }
        EXPECT_NE(names[0], names[1]);
        EXPECT_EQ(0u, names[0].find("C:\\tmp\\Tst"));
    }
    for (const std::string& s : names)
        EXPECT_FALSE(CCEdFileExists(s.c_str())) << s;
    // A file given back leaves the list at once: the names of a long session's spent files do
    // not count toward the limit. One the list does not hold is only deleted.
    {
        CCTempFileList list("C:\\tmp", "Tst");
        for (int i = 0; i < CCTempFileList::kMaxNames + 10; i++) {
            LPSTR p = list.MakeName();
            ASSERT_TRUE(p) << i;
            std::string strName = p;
            list.Remove(strName.c_str());
            ASSERT_FALSE(CCEdFileExists(strName.c_str()));
        }
        EXPECT_EQ(0, list.GetCount());
        LPSTR p = list.MakeName();
        ASSERT_TRUE(p);
        std::string strKept = p;
        WriteFile("C:\\tmp\\other.txt", "x");
        list.Remove("C:\\tmp\\other.txt");
        EXPECT_FALSE(CCEdFileExists("C:\\tmp\\other.txt"));
        EXPECT_EQ(1, list.GetCount());
        EXPECT_EQ(strKept, list.GetName(0));
    }
    // A buffer's growth gives its files back as it goes.
    {
        CCEditBuffer b("Temps", TRUE);
        std::string big(40000, 'q');
        ASSERT_TRUE(b.Insert(big.c_str(), FALSE));
    }
    EXPECT_EQ(0, pTemps->GetCount());
}

} // namespace
