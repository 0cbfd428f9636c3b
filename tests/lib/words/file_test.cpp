// The file conversion against the string conversion, failures that return, and the bounds of
// the buffers.
#include "wordtest.h"
#include "../../support/faults.h"

namespace {

const char A = Letter(0), B = Letter(1), C = Letter(2), D = Letter(3), J = Joiner(0), K = Joiner(1);
const char* const IN_FILE = "C:\\In.txt";
const char* const OUT_FILE = "C:\\Out.txt";

// Reads short from the given call on.
class ShortFile : public CFile {
public:
    int nShortFrom = 2, nCalls = 0;
    UINT Read(void* lpBuf, UINT nCount) override
    {
        return CFile::Read(lpBuf, ++nCalls >= nShortFrom ? nCount / 2 : nCount);
    }
};

class WordsFileTest : public WordsTest {
protected:
    // A dictionary with fonts, marks and a joined word; A and D are not in it.
    void UseDict()
    {
        Use({ { { J, B }, { { 'p', 2 }, { 'q', 0 } }, {} },
              { { B }, { { 'r', 1 } }, { { 1, 100, -1 } } },
              { { C }, { { 's', 0 }, { 't', 4 } }, { { 3, -7, 9 }, { 13, 0, 300 } } },
              { { J, J, B }, { { 'u', 3 } }, {} },
              { { K, C }, { { 'v', 0 } }, {} } });
    }
    // Converts the text as a file; the output file's bytes, NotFound.txt's in *pLog.
    BOOL ConvertFile(const std::string& text, std::string* pOut, std::string* pLog, CFile* pIn = nullptr)
    {
        WriteFile(IN_FILE, text);
        CFile in;
        if (!pIn) {
            EXPECT_TRUE(in.Open(IN_FILE, CFile::modeRead));
            pIn = &in;
        } else {
            EXPECT_TRUE(pIn->Open(IN_FILE, CFile::modeRead));
        }
        BOOL bOk;
        {
            CFile out(OUT_FILE, CFile::modeCreate | CFile::modeWrite);
            bOk = g_Convert.ConvertWordsFile(pIn, &out, RECORD_FILE, INDEX_FILE, 1.0f, NULL);
        }
        *pOut = ReadFile(OUT_FILE);
        *pLog = ReadFile("C:\\NotFound.txt");
        return bOk;
    }
};

// A text of the dictionary's words, unknown words, signs, line ends and runs of joining letters.
std::string MixedText(unsigned seed, size_t nLength)
{
    const std::string pieces[] = { { J, B }, { B }, { C }, { J, J, B }, { K, C }, { A }, { J, D },
                                   " ", ".", "\r\n", "\xB1", "\x19", "\r" };
    std::string text;
    while (text.size() < nLength) {
        seed = seed * 1103515245u + 12345u;
        unsigned r = (seed >> 16) % 16;
        if (r < 13)
            text += pieces[r];
        else
            text += std::string((seed >> 8) % 30, (seed & 1) ? J : K) + B;
    }
    return text;
}

TEST_F(WordsFileTest, BlocksConvertAsTheWholeString)
{
    UseDict();
    // Random texts over many block ends, and texts that put a CR LF pair and a run of joining
    // letters across the first one.
    std::vector<std::string> texts = { MixedText(1, 5000), MixedText(7, 3001), MixedText(99, 999),
                                       std::string(999, ' ') + "\r\n" + B,
                                       std::string(995, ' ') + std::string(10, J) + B + "x",
                                       std::string(990, ' ') + std::string(25, J) + B };
    for (const std::string& text : texts) {
        std::string out, log, expectedLog;
        std::string expected = Words(text, &expectedLog);
        ASSERT_TRUE(ConvertFile(text, &out, &log)) << text.size();
        EXPECT_EQ(expected, out) << text.size();
        EXPECT_EQ(expectedLog, log) << text.size();
    }
    std::string out, log;
    EXPECT_TRUE(ConvertFile("", &out, &log));
    EXPECT_EQ("", out);
    EXPECT_EQ("", log);
}

TEST_F(WordsFileTest, FailuresReturnInsteadOfEndingTheProcess)
{
    UseDict();
    std::string text = MixedText(3, 2500), out, log;
    // A short read keeps what the blocks before it wrote.
    ShortFile shortIn;
    EXPECT_FALSE(ConvertFile(text, &out, &log, &shortIn));
    std::string whole = Words(text);
    EXPECT_FALSE(out.empty());
    EXPECT_LT(out.size(), whole.size());
    EXPECT_EQ(whole.substr(0, out.size()), out);
    shortIn.Close();

    // Files that cannot be opened.
    CFile in(IN_FILE, CFile::modeRead), dest(OUT_FILE, CFile::modeCreate | CFile::modeWrite);
    EXPECT_FALSE(g_Convert.ConvertWordsFile(&in, &dest, "C:\\Missing.Rec", INDEX_FILE, 1.0f, NULL));
    EXPECT_FALSE(g_Convert.ConvertWordsFile(&in, &dest, RECORD_FILE, "C:\\Missing.Idx", 1.0f, NULL));
    ASSERT_TRUE(DeleteFile("C:\\NotFound.txt"));
    ASSERT_TRUE(CreateDirectory("C:\\NotFound.txt", NULL));
    EXPECT_FALSE(g_Convert.ConvertWordsFile(&in, &dest, RECORD_FILE, INDEX_FILE, 1.0f, NULL));
    EXPECT_EQ(0u, dest.GetLength());

    char achOut[8] = "kept";
    EXPECT_EQ(-1, g_Convert.ConvertWords(text.c_str(), achOut, &rec, &idx, 1.0f, "C:\\Missing\\Log.txt"));
    EXPECT_STREQ("kept", achOut);
}

TEST_F(WordsFileTest, AFullRecordStaysWithinItsBytes)
{
    // Fifteen glyph pairs that switch the font at every glyph, fourteen marks, and a kind byte
    // in the last bytes that cannot hold a whole mark.
    DictWord w = { { B }, {}, {} };
    std::string expected;
    for (int i = 0; i < 15; i++)
        w.pairs.push_back({ 'a' + i, (i + 1) % 2 });
    for (int i = 14; i >= 0; i--)
        expected += Switch((i + 1) % 2) + (char)('a' + i);
    expected += Switch(0);
    for (int i = 0; i < 14; i++) {
        w.marks.push_back({ 5, -1, i });
        char achHex[9];
        snprintf(achHex, sizeof achHex, "ffff%04x", i);
        expected += "\\LM" + std::string(achHex) + (char)GetWordMarkGlyph(5);
    }
    DictFiles d = BuildDict({ w });
    d.records[112 + 108] = 7;
    d.records[112 + 111] = 0x7f;
    UseFiles(d.index, d.records);
    EXPECT_EQ(expected, Words({ B }));

    // A block of such words writes far more than its own size many times over.
    std::string text(2500, B), out, log;
    ASSERT_TRUE(ConvertFile(text, &out, &log));
    EXPECT_EQ(Words(text), out);
    EXPECT_GT(out.size(), 250u * text.size());
}

TEST_F(WordsFileTest, LongWordsAndLongListsStayInTheirBuffers)
{
    UseDict();
    // The not-found list keeps the whole entries that fit; the output keeps every word.
    std::string text, log;
    for (int i = 0; i < 4000; i++)
        text += std::string{ A, ' ' };
    std::string out = Words(text, &log);
    EXPECT_EQ("\\Fa20@??? ", out.substr(0, 10));
    EXPECT_EQ(6 + 4000 * 4u, out.size());
    EXPECT_LT(log.size(), 10000u);
    EXPECT_GT(log.size(), 9990u);
    EXPECT_EQ(0u, log.size() % 3);
    EXPECT_EQ(std::string::npos, log.find_first_not_of(std::string{ A, '\r', '\n' }));

    // Words longer than the word buffer are cut into words it can hold.
    // The last piece is a word of the dictionary.
    std::string cut19 = std::string(19, K) + "\r\n";
    EXPECT_EQ("\\Fa20@?????????v", Words(std::string(58, K) + C, &log));
    EXPECT_EQ(cut19 + cut19 + cut19, log);

    // A destination size cuts the output before a word that does not fit.
    char achOut[32];
    memset(achOut, '#', sizeof achOut);
    std::string two = std::string{ J, B } + std::string{ J, B };
    EXPECT_EQ(0, g_Convert.ConvertWords(two.c_str(), achOut, &rec, &idx, 1.0f, LOG_FILE, 14));
    EXPECT_STREQ("", achOut);
    EXPECT_EQ(14, g_Convert.ConvertWords(two.c_str(), achOut, &rec, &idx, 1.0f, LOG_FILE, 20));
    EXPECT_STREQ("\\Fa20@q\\Fa22@p", achOut);
    EXPECT_EQ('#', achOut[15]);

    // A record file shorter than the index lacks the words beyond it.
    DictFiles d = BuildDict({ { { B }, { { 'r', 0 } }, {} }, { { C }, { { 's', 0 } }, {} } });
    UseFiles(d.index, d.records.substr(0, 2 * 112));
    EXPECT_EQ("\\Fa20@r???", Words({ B, C }, &log));
    EXPECT_EQ(std::string{ C } + "\r\n", log);
}

// A disk that fills while the output or the not-found list is written: the calls fail (FALSE,
// -1) with ERROR_DISK_FULL, and no file exception reaches their caller.
TEST_F(WordsFileTest, AFullDiskFailsTheCallWithItsCause)
{
    UseDict();
    const std::string text = MixedText(3, 65536);
    WriteFile(IN_FILE, text);
    auto status = [](BOOL bOk) { return bOk ? 0 : GetLastError() == ERROR_DISK_FULL ? 1 : 2; };
    EXPECT_EQ(1, faults::WithFileSizeLimit(4096, [&] {
        CFile in(IN_FILE, CFile::modeRead), out(OUT_FILE, CFile::modeCreate | CFile::modeWrite);
        return status(g_Convert.ConvertWordsFile(&in, &out, RECORD_FILE, INDEX_FILE, 1.0f, NULL));
    })) << "the file; 1: ERROR_DISK_FULL, 2: another error, 124: an exception";
    const std::string small = MixedText(3, 2500);
    EXPECT_EQ(1, faults::WithFileSizeLimit(16, [&] {
        std::vector<char> out(small.size() * 64);
        return status(g_Convert.ConvertWords(small.c_str(), out.data(), &rec, &idx, 1.0f, "C:\\Log.txt",
                                             (int)out.size()) >= 0);
    })) << "the not-found list";
}

}  // namespace
