// Paragraph sources: strings, a string list and a paragraph-indexed file give the same
// paragraphs; damaged index files are read without reading outside the file.
#include "viewtest.h"
#include "ccstrpar.h"
#include "cclstpar.h"
#include "ccviwpar.h"
#include "ccstcclc.h"
#include "ccconvrt.h"

#include <functional>

namespace {

// A paragraph-indexed file built byte by byte: a header, the entries, then the bytes.
std::string IndexFile(int nCount, int nMax, std::initializer_list<std::pair<int, int>> entries,
                      const std::string& texts)
{
    std::string s = Bytes({nCount & 0xFF, (nCount >> 8) & 0xFF, nMax & 0xFF, (nMax >> 8) & 0xFF});
    for (const auto& e : entries) {
        unsigned off = (unsigned)e.first;
        s += Bytes({(int)(off & 0xFF), (int)((off >> 8) & 0xFF), (int)((off >> 16) & 0xFF),
                    (int)(off >> 24), e.second & 0xFF, (e.second >> 8) & 0xFF});
    }
    return s + texts;
}

TEST(ParagraphSources, EverySourceGivesTheSameParagraphs)
{
    const char* apszTexts[] = {
        "word one", "", "\\R\\G\\002left", "\\k\\001\\000\\002\\000link\\E", "\\\\ back\\065",
    };
    const int nCount = sizeof(apszTexts) / sizeof(apszTexts[0]);
    CCStrParag str;
    CCStaticCollect list(20, 0, NULL);
    for (const char* psz : apszTexts) {
        EXPECT_TRUE(str.AddParagraph(psz));
        list.AddString(psz);
    }
    CCListParag lst(&list);
    EXPECT_EQ(&list, (CCStaticCollect*)lst.GetKeyList());
    ASSERT_EQ(nCount, str.GetParagCount());
    ASSERT_EQ(nCount, lst.GetParagCount());
    for (int i = 0; i < nCount; i++) {
        SCOPED_TRACE(apszTexts[i]);
        EXPECT_STREQ(apszTexts[i], str.GetParagraph(i));
        EXPECT_STREQ(apszTexts[i], lst.GetParagraph(i));
        // The length counts the NUL, and codes whole.
        EXPECT_EQ((int)strlen(apszTexts[i]) + 1, str.GetParagLength(i));
        EXPECT_EQ(str.GetParagLength(i), lst.GetParagLength(i));
    }

    // The same texts through the converter's paragraph-indexed writer (code 52 with
    // paragraphs), read back by the file source: each paragraph as the converter shows it.
    std::string strIn;
    const char* apszPlain[] = {"first paragraph", "", "third one here", "12 34"};
    for (const char* psz : apszPlain)
        strIn += std::string(psz) + "\xB1";
    std::string strSrc = HostTemp("plain.txt"), strDst = HostTemp("index.cdf");
    WriteHostFile(strSrc, strIn);
    ASSERT_EQ(1, g_Convert.ConvertFile(WinPath(strSrc).c_str(), WinPath(strDst).c_str(), 52, 0,
                                       1, 0, 0, 0, 0, NULL));
    CCViewParag file(WinPath(strDst).c_str());
    ASSERT_EQ(4, file.GetParagCount());
    CCStrParag shown;
    for (int i = 0; i < 4; i++) {
        char achOut[200];
        g_Convert.Convert(apszPlain[i], achOut, 52, 0, 0, 0, sizeof(achOut));
        shown.AddParagraph(achOut);
    }
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(apszPlain[i]);
        EXPECT_STREQ(shown.GetParagraph(i), file.GetParagraph(i));
        EXPECT_EQ(shown.GetParagLength(i), file.GetParagLength(i));
    }
    remove(strSrc.c_str());
    remove(strDst.c_str());
}

TEST(ParagraphSources, DamagedIndexFilesStayInsideFileAndBuffer)
{
    struct Case {
        const char* pszName;
        std::string bytes;
        int nCount;
        std::vector<std::string> expected;
    };
    const std::string abc = "abcdefgh";
    const Case cases[] = {
        {"zero count", IndexFile(0, 8, {}, ""), 0, {}},
        {"empty entry", IndexFile(1, 8, {{10, 0}}, abc), 1, {""}},
        // Read first, before any block of the file: nothing to copy from (a null source).
        {"empty entry at the start", IndexFile(1, 0, {{0, 0}}, "ab"), 1, {""}},
        {"largest length", IndexFile(1, 8, {{10, 8}}, abc), 1, {"abcdefgh"}},
        // Longer than the longest: no more than the longest is read.
        {"longer than largest", IndexFile(1, 3, {{10, 8}}, abc), 1, {"abc"}},
        // Lengths are unsigned: one above 32767 is only longer than the longest.
        {"length above 32767", IndexFile(1, 8, {{10, 0xFFF0}}, abc), 1, {"abcdefgh"}},
        {"offset past the end", IndexFile(1, 8, {{5000, 4}}, abc), 1, {""}},
        {"text cut by the end", IndexFile(1, 8, {{14, 8}}, abc), 1, {"efgh"}},
        // The count promises entries the file does not hold.
        {"entries missing", IndexFile(3, 8, {{10, 2}}, abc), 3, {"ab", "", ""}},
        {"header cut", std::string("\x05", 1), 0, {}},
        // A longest length above 32767 is taken unsigned, not as a negative buffer size.
        {"huge longest", IndexFile(1, 0x9000, {{10, 8}}, abc), 1, {"abcdefgh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string strPath = HostTemp("damaged.cdf");
        WriteHostFile(strPath, c.bytes);
        for (int nOpen = 0; nOpen < 2; nOpen++) {
            // Both ways in: the constructor (1000 spare bytes) and Open (10).
            CCViewParag viaCtor(WinPath(strPath).c_str());
            CCViewParag viaOpen;
            if (nOpen)
                EXPECT_TRUE(viaOpen.Open(WinPath(strPath).c_str()));
            CCViewParag& src = nOpen ? viaOpen : viaCtor;
            ASSERT_EQ(c.nCount, src.GetParagCount());
            for (int i = 0; i < c.nCount; i++)
                EXPECT_EQ(c.expected[i], std::string(src.GetParagraph(i))) << "paragraph " << i;
            EXPECT_STREQ("", src.GetParagraph(c.nCount));
            EXPECT_STREQ("", src.GetParagraph(-1));
        }
        remove(strPath.c_str());
    }
    TakeReports();
}

// Every paragraph size the 16-bit length can hold reads whole, through both ways in.
TEST(ParagraphSources, LongParagraphsReadWhole)
{
    const int anLens[] = {0, 1, 32767, 32768, 65535};
    std::string strIndex, strTexts;
    const int nCount = sizeof(anLens) / sizeof(anLens[0]);
    std::vector<std::string> texts;
    for (int i = 0; i < nCount; i++)
        texts.push_back(std::string(anLens[i], char('a' + i)));
    int nOffset = 4 + 6 * nCount;
    std::vector<std::pair<int, int>> entries;
    for (const std::string& t : texts) {
        entries.push_back({nOffset, (int)t.size()});
        nOffset += (int)t.size();
        strTexts += t;
    }
    std::string bytes = IndexFile(nCount, 65535, {}, "");
    for (const auto& e : entries)
        bytes += Bytes({e.first & 0xFF, (e.first >> 8) & 0xFF, (e.first >> 16) & 0xFF, e.first >> 24,
                        e.second & 0xFF, (e.second >> 8) & 0xFF});
    bytes += strTexts;
    std::string strPath = HostTemp("long.cdf");
    WriteHostFile(strPath, bytes);
    CCViewParag viaCtor(WinPath(strPath).c_str());
    CCViewParag viaOpen;
    ASSERT_TRUE(viaOpen.Open(WinPath(strPath).c_str()));
    for (CCViewParag* pSrc : {&viaCtor, &viaOpen}) {
        ASSERT_EQ(nCount, pSrc->GetParagCount());
        for (int i = 0; i < nCount; i++) {
            SCOPED_TRACE(anLens[i]);
            EXPECT_EQ(texts[i], std::string(pSrc->GetParagraph(i)));
            EXPECT_EQ(anLens[i] + 1, pSrc->GetParagLength(i));
        }
    }
    remove(strPath.c_str());

    // The most paragraphs the count can hold: 65,535, the last one read by its entry.
    const int nMany = 65535;
    bytes = IndexFile(nMany, 6, {}, "");
    nOffset = 4 + 6 * nMany;
    for (int i = 0; i < nMany; i++, nOffset += 6)
        bytes += Bytes({nOffset & 0xFF, (nOffset >> 8) & 0xFF, (nOffset >> 16) & 0xFF, 0, 6, 0});
    for (int i = 0; i < nMany; i++) {
        char ach[8];
        snprintf(ach, sizeof(ach), "%06d", i);
        bytes += ach;
    }
    WriteHostFile(strPath, bytes);
    CCViewParag many(WinPath(strPath).c_str());
    ASSERT_EQ(nMany, many.GetParagCount());
    EXPECT_STREQ("000000", many.GetParagraph(0));
    EXPECT_STREQ("032768", many.GetParagraph(32768));
    EXPECT_STREQ("065534", many.GetParagraph(nMany - 1));
    remove(strPath.c_str());
}

// Paragraphs come from a block kept in memory: any order of reading, across block ends, and a
// second file opened on the same source give each paragraph's own bytes.
TEST(ParagraphSources, ParagraphsReadInAnyOrderAndAfterReopening)
{
    auto build = [](int nCount, char chBase, std::vector<std::string>* pTexts) {
        std::string strTexts;
        std::vector<std::pair<int, int>> entries;
        int nOffset = 4 + 6 * nCount;
        for (int i = 0; i < nCount; i++) {
            // Lengths 0 to 1,200, so that paragraphs straddle the ends of blocks.
            std::string t((size_t)((i * 397) % 1201), char(chBase + i % 26));
            if (!t.empty())
                t[0] = char('0' + i % 10);
            pTexts->push_back(t);
            entries.push_back({nOffset, (int)t.size()});
            nOffset += (int)t.size();
            strTexts += t;
        }
        std::string bytes = IndexFile(nCount, 1200, {}, "");
        for (const auto& e : entries)
            bytes += Bytes({e.first & 0xFF, (e.first >> 8) & 0xFF, (e.first >> 16) & 0xFF,
                            e.first >> 24, e.second & 0xFF, (e.second >> 8) & 0xFF});
        return bytes + strTexts;
    };
    const int nCount = 400;
    std::vector<std::string> first, second;
    std::string strFirst = HostTemp("order1.cdf"), strSecond = HostTemp("order2.cdf");
    WriteHostFile(strFirst, build(nCount, 'a', &first));
    WriteHostFile(strSecond, build(nCount, 'A', &second));

    CCViewParag src;
    ASSERT_TRUE(src.Open(WinPath(strFirst).c_str()));
    std::vector<int> order;
    for (int i = 0; i < nCount; i++)
        order.push_back(i);
    for (int i = nCount - 1; i >= 0; i--)
        order.push_back(i);
    for (int i = 0; i < nCount; i++)
        order.push_back((i * 7919) % nCount);
    for (int i : order)
        ASSERT_EQ(first[(size_t)i], std::string(src.GetParagraph(i))) << "paragraph " << i;

    ASSERT_TRUE(src.Open(WinPath(strSecond).c_str()));
    for (int i : {1, 2, nCount - 1, 0, 200})
        EXPECT_EQ(second[(size_t)i], std::string(src.GetParagraph(i))) << "paragraph " << i;
    remove(strFirst.c_str());
    remove(strSecond.c_str());
}

TEST(ParagraphSources, MissingFileGivesNoParagraphs)
{
    CCViewParag src("C:\\no such folder\\no such file.cdf");
    EXPECT_EQ(0, src.GetParagCount());
    EXPECT_STREQ("", src.GetParagraph(0));
    CCViewParag other;
    EXPECT_FALSE(other.Open("C:\\no such file.cdf"));
    EXPECT_EQ(0, other.GetParagCount());
    EXPECT_STREQ("", other.GetParagraph(0));
}

TEST(ParagraphSources, StringParagraphsKeepTheirOwnCopies)
{
    CCStrParag src;
    char achText[] = "changing";
    src.AddParagraph(achText);
    achText[0] = 'X';
    EXPECT_STREQ("changing", src.GetParagraph(0));
    src.AddParagraph("second");
    src.AddParagraph("\\L\\C");
    EXPECT_EQ(5, src.GetParagLength(2));
    src.SetParagraph(0, "replaced");
    EXPECT_STREQ("replaced", src.GetParagraph(0));
    src.RemoveParagraph(1);
    ASSERT_EQ(2, src.GetParagCount());
    EXPECT_STREQ("\\L\\C", src.GetParagraph(1));
    // An index past the end is refused with an assertion and changes nothing.
    host::ClearDebugRecords();
    src.SetParagraph(5, "x");
    src.RemoveParagraph(5);
    EXPECT_EQ(2, (int)TakeReports().size());
    EXPECT_EQ(2, src.GetParagCount());
    // An unknown code letter does not stop the measure.
    src.AddParagraph("a\\1b");
    EXPECT_EQ(5, src.GetParagLength(2));
    TakeReports();
    src.RemoveAll();
    EXPECT_EQ(0, src.GetParagCount());
    EXPECT_EQ(0, src.GetBase());
    EXPECT_EQ(7, src.ToAbsolute(7));
}

} // namespace

// A data file is held open and read a block at a time as paragraphs are asked for. Another program
// cutting, emptying, rewriting, replacing or deleting it meanwhile leaves each paragraph read
// whole as the file was, whole as it is now, cut where the file now ends, or empty.
TEST(ParagraphSources, AFileChangedElsewhereWhileOpenReadsAsItWasOrIs)
{
    const int nCount = 200, nLen = 600;
    auto build = [&](char ch) {
        std::string bytes = Bytes({nCount & 0xFF, nCount >> 8, nLen & 0xFF, nLen >> 8});
        for (int i = 0; i < nCount; i++) {
            int off = 4 + 6 * nCount + i * nLen;
            bytes += Bytes({off & 0xFF, (off >> 8) & 0xFF, (off >> 16) & 0xFF, off >> 24, nLen & 0xFF, nLen >> 8});
        }
        return bytes + std::string(size_t(nCount * nLen), ch);
    };
    const std::string strOld = build('o'), strNew = build('n');
    const std::string strPath = HostTemp("held.cdf");
    const struct { const char* name; std::function<void()> apply; } changes[] = {
        {"cut", [&] { ASSERT_EQ(0, truncate(strPath.c_str(), 4 + 6 * nCount + 70 * nLen + 100)); }},
        {"emptied", [&] { ASSERT_EQ(0, truncate(strPath.c_str(), 0)); }},
        {"rewritten", [&] { WriteHostFile(strPath, strNew); }},
        {"replaced", [&] {
             WriteHostFile(strPath + ".new", strNew);
             ASSERT_EQ(0, rename((strPath + ".new").c_str(), strPath.c_str()));
         }},
        {"deleted", [&] { ASSERT_EQ(0, unlink(strPath.c_str())); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        WriteHostFile(strPath, strOld);
        CCViewParag src;
        ASSERT_TRUE(src.Open(WinPath(strPath).c_str()));
        ASSERT_EQ(std::string(nLen, 'o'), src.GetParagraph(0));
        c.apply();
        for (int i = 0; i < nCount; i++) {
            std::string got = src.GetParagraph(i);
            ASSERT_LE(got.size(), size_t(nLen)) << i;
            bool bOneText = got.empty() || ((got[0] == 'o' || got[0] == 'n') &&
                                             got.find_first_not_of(got[0]) == std::string::npos);
            EXPECT_TRUE(bOneText) << i << ": " << got.substr(0, 20);
        }
    }
    remove(strPath.c_str());
}
