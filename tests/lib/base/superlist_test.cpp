// Binary and prefix search of the sorted string list, with and without a collation table.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "ccsprlst.h"

namespace {

// A list over fixed keys that counts how often an item is read.
class KeyList : public CCSuperList
{
public:
    KeyList(std::vector<std::string> keys, BOOL bUniqueKeys = TRUE) : m_keys(std::move(keys))
    {
        nCount = (int)m_keys.size();
        SetUnique(bUniqueKeys);
    }
    LPCSTR GetItem(int i) override { return GetItemText(i); }
    LPCSTR GetItemText(int i) override { return m_keys.at(i).c_str(); }
    LPCSTR GetItemRaw(int i, int nMax) override
    {
        m_nReads++;
        return m_keys.at(i).c_str();   // at() fails a read outside the list
    }
    int m_nReads = 0;

private:
    std::vector<std::string> m_keys;
};

// Upper case to lower case; every other byte to itself, 0 to 1 so that the table has no zero.
struct LowerCaseTable
{
    BYTE aby[257];
    LowerCaseTable()
    {
        for (int c = 0; c < 256; c++)
            aby[c] = (BYTE)(c >= 'A' && c <= 'Z' ? c + 32 : (c == 0 ? 1 : c));
        aby[256] = 0;
    }
};

} // namespace

TEST(SuperList, FindAndFindPrefixInAUniqueList)
{
    KeyList list({ "ant", "bee", "cow" });
    EXPECT_TRUE(list.Find("bee"));
    EXPECT_FALSE(list.Find("bed"));
    EXPECT_FALSE(list.Find("zzz"));
    EXPECT_FALSE(list.Find("a"));

    struct Case { const char* pszKey; BOOL bFound; int nPos; };
    const Case kCases[] = {
        { "b", TRUE, 1 },  { "bz", FALSE, 2 }, { "zebra", FALSE, 2 }, { "", TRUE, 0 },
        { "a", TRUE, 0 },  { "0", FALSE, 0 },  { "cow", TRUE, 2 },    { "ca", FALSE, 2 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszKey);
        int nPos = -99;
        EXPECT_EQ(c.bFound, list.FindPrefix(c.pszKey, &nPos));
        EXPECT_EQ(c.nPos, nPos);
    }
}

TEST(SuperList, EmptyList)
{
    KeyList list({});
    int nPos = -99;
    EXPECT_TRUE(list.FindPrefix("", &nPos));
    EXPECT_EQ(0, nPos);
    EXPECT_FALSE(list.FindPrefix("a", &nPos));
    EXPECT_EQ(-1, nPos);
    EXPECT_FALSE(list.Find("a"));
    EXPECT_EQ(0, list.m_nReads);
}

TEST(SuperList, SearchesAreBinary)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 1024; i++) {
        char ach[8];
        snprintf(ach, sizeof(ach), "k%04d", i);
        keys.push_back(ach);
    }
    KeyList list(keys);
    EXPECT_TRUE(list.Find("k0777"));
    EXPECT_LE(list.m_nReads, 11);
    list.m_nReads = 0;
    int nPos = 0;
    EXPECT_TRUE(list.FindPrefix("k05", &nPos));
    EXPECT_EQ(500, nPos);
    EXPECT_LE(list.m_nReads, 12);
}

TEST(SuperList, PrefixWithABlankSkipsTheBlankWithoutCountingIt)
{
    int nPos = -1;
    KeyList ab({ "ab" });
    EXPECT_TRUE(ab.FindPrefix("a b", &nPos));
    EXPECT_EQ(0, nPos);
    KeyList abc({ "abc" });
    EXPECT_FALSE(abc.FindPrefix("a b", &nPos));
    EXPECT_EQ(0, ab.CompareN("a b", "ab", 100));
    EXPECT_LT(abc.CompareN("ab", "abc", 3), 0);
}

TEST(SuperList, NonUniqueRunIsResolvedByTheKeysOwnBytes)
{
    LowerCaseTable table;
    KeyList list({ "Abc", "abc", "b" }, FALSE);
    list.SetCollation(table.aby);
    EXPECT_EQ(0, list.Compare("ABC", "abc"));
    EXPECT_TRUE(list.Find("abc"));    // meets Abc first, goes on to abc
    EXPECT_TRUE(list.Find("Abc"));
    EXPECT_FALSE(list.Find("ABC"));   // equal under the table, but no item has its bytes

    int nPos = -1;
    EXPECT_TRUE(list.FindPrefix("ab", &nPos));
    EXPECT_EQ(1, nPos);
    EXPECT_TRUE(list.FindPrefix("Ab", &nPos));
    EXPECT_EQ(0, nPos);
    EXPECT_FALSE(list.FindPrefix("AB", &nPos));
    EXPECT_EQ(2, nPos);               // the scan ran past the run of equal items

    // A unique list answers at the first equal item.
    KeyList unique({ "Abc", "b" });
    unique.SetCollation(table.aby);
    EXPECT_TRUE(unique.Find("ABC"));
}

TEST(SuperList, CollationTableWithAnEarlyZeroIsRefused)
{
    LowerCaseTable good;
    LowerCaseTable early;
    early.aby[100] = 0;
    KeyList list({ "Abc" });
    list.SetCollation(early.aby);
    EXPECT_NE(0, list.Compare("abc", "ABC"));   // no table
    list.SetCollation(good.aby);
    EXPECT_EQ(0, list.Compare("abc", "ABC"));
    list.SetCollation(early.aby);               // keeps the table it had
    EXPECT_EQ(0, list.Compare("abc", "ABC"));

    // 256 bytes without the terminating zero are refused too.
    LowerCaseTable longer;
    longer.aby[256] = 'x';
    KeyList other({ "Abc" });
    other.SetCollation(longer.aby);
    EXPECT_NE(0, other.Compare("abc", "ABC"));
}

TEST(SuperList, ComparesBytesAsUnsigned)
{
    KeyList list({});
    EXPECT_LT(list.Compare("a", "\xE1"), 0);
    EXPECT_LT(list.Compare("ab", "abc"), 0);
    EXPECT_GT(list.CompareN("\xE1", "a", 1), 0);
}

TEST(SuperList, TipTextAndFillProtocolDefaults)
{
    class RefreshCounter : public KeyList
    {
    public:
        RefreshCounter() : KeyList({}) {}
        void Refresh() override { m_nRefreshes++; }
        int m_nRefreshes = 0;
    } list;
    std::string strCell(600, 'x');
    strCell[498] = 'y';
    LPCSTR lpszTip = list.GetTipText(strCell.c_str(), 0, 0);
    EXPECT_EQ(499u, strlen(lpszTip));
    EXPECT_EQ('y', lpszTip[498]);

    list.StartFillByValue(5);
    EXPECT_EQ(1, list.m_nRefreshes);
    list.StartFillByChar('a');
    EXPECT_FALSE(list.FillStep());
    EXPECT_EQ(100, list.GetFillProgress());
}
