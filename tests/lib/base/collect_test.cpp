// The string collections: most-recently-used lists in the profile and in memory, and the lists
// filled once from strings, record files or reversed tables.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <string.h>
#include <string>
#include <vector>
#include "ccfntman.h"
#include "ccfstrm.h"
#include "ccmemclc.h"
#include "ccregclc.h"
#include "ccstcclc.h"

namespace {

// Reads through the base class, so the same helper serves the profile, memory and static
// collections. Each text is copied before the next one is asked for.
std::vector<std::string> Items(CCSuperCollect& collect)
{
    std::vector<std::string> items;
    for (int i = 0; i < collect.GetCount(); i++)
        items.push_back(collect.GetItemText(i));
    return items;
}

using Strings = std::vector<std::string>;

// A private profile in a fresh machine for each test.
class ProfileTest : public testing::Test
{
protected:
    // Declared before the application, so it is built first and destroyed last, and the
    // application lives wholly inside the temporary machine.
    host::TemporaryRoot m_root;
    CWinApp m_app{ "ZelkTest" };

    std::string Value(LPCSTR lpszEntry)
    {
        // The default text tells a missing entry from one that holds an empty string.
        return (LPCSTR)m_app.GetProfileString("History", lpszEntry, "(none)");
    }
    std::vector<BYTE> Order()
    {
        BYTE* pData = NULL;
        UINT nBytes = 0;
        std::vector<BYTE> order;
        if (m_app.GetProfileBinary("History", "MRUList", &pData, &nBytes) && pData)
            order.assign(pData, pData + nBytes);
        // GetProfileBinary hands over a buffer made with new[], which the caller must delete. If
        // there is no entry the pointer is still NULL, which delete[] accepts.
        delete[] pData;
        return order;
    }
};

} // namespace

TEST_F(ProfileTest, RecentItemsAreKeptInTheProfileInTheirOrder)
{
    {
        // The inner block ends this collection's life before the stored order is checked, because
        // the order is written on destruction.
        CCRegCollect recent("History", 3);
        EXPECT_EQ(0, recent.GetCount());
        EXPECT_EQ(1, recent.AddRecent("A", TRUE));
        EXPECT_EQ(1, recent.AddRecent("B", TRUE));
        EXPECT_EQ(1, recent.AddRecent("C", TRUE));
        // Texts are stored at once, under a five-digit slot number. With a capacity of 3 the slots
        // are taken as 1, 2, 0, so the third text lands in 00000.
        EXPECT_EQ("A", Value("00001"));
        EXPECT_EQ("B", Value("00002"));
        EXPECT_EQ("C", Value("00000"));
        EXPECT_EQ((Strings{ "C", "B", "A" }), Items(recent));
        // The new text reuses the slot of the one it replaces, so D goes to 00001 and the other
        // entries stay untouched.
        EXPECT_EQ(1, recent.AddRecent("D", TRUE));   // replaces the least recent, A
        EXPECT_EQ("D", Value("00001"));
        EXPECT_EQ((Strings{ "D", "C", "B" }), Items(recent));
        EXPECT_EQ(0, recent.AddRecent("E", FALSE));  // full
        EXPECT_EQ(-1, recent.Add("E", FALSE));
        EXPECT_EQ(2, recent.Add("B", FALSE));        // already there: its index, nothing written
        EXPECT_EQ((Strings{ "D", "C", "B" }), Items(recent));
        EXPECT_TRUE(Order().empty());                // written when the collection goes
    }
    // The order is a row of 16-bit slot numbers, low byte first and most recent first: 1, 0, 2
    // stands for D, C, B.
    EXPECT_EQ((std::vector<BYTE>{ 0x01, 0x00, 0x00, 0x00, 0x02, 0x00 }), Order());

    CCRegCollect again("History", 3);
    EXPECT_EQ((Strings{ "D", "C", "B" }), Items(again));
    EXPECT_EQ(1, again.AddRecent("C", TRUE));        // moves to the front only
    EXPECT_EQ((Strings{ "C", "D", "B" }), Items(again));
    EXPECT_STREQ("D", again.GetItemRaw(1, 1000));
}

TEST_F(ProfileTest, ClearingTheListClearsTheProfile)
{
    {
        CCRegCollect recent("History", 3);
        recent.AddRecent("A", TRUE);
        recent.AddRecent("B", TRUE);
    }
    {
        // A second collection loads the two stored items first, so RemoveAll has to clear what an
        // earlier one wrote.
        CCRegCollect recent("History", 3);
        EXPECT_EQ(2, recent.GetCount());
        recent.RemoveAll();
        EXPECT_EQ(0, recent.GetCount());
    }
    CCRegCollect fresh("History", 3);
    EXPECT_EQ(0, fresh.GetCount());
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ("(none)", Value("00001"));
    fresh.AddRecent("X", TRUE);
    EXPECT_EQ((Strings{ "X" }), Items(fresh));
    // After clearing, the slots start again at 1.
    EXPECT_EQ("X", Value("00001"));
}

TEST_F(ProfileTest, StoredOrderLongerThanTheCapacityKeepsWhatFits)
{
    // Five 16-bit slot numbers, 1 to 5. A capacity of 2 keeps the first two, which are the most
    // recent.
    BYTE abyOrder[] = { 1, 0, 2, 0, 3, 0, 4, 0, 5, 0 };
    m_app.WriteProfileBinary("History", "MRUList", abyOrder, sizeof(abyOrder));
    for (char ch = '1'; ch <= '5'; ch++) {
        char achName[8] = "0000";
        // The digit overwrites the terminator of "0000", so a new one must follow: '3' gives
        // "00003".
        achName[4] = ch;
        achName[5] = 0;
        char achText[2] = { ch, 0 };
        m_app.WriteProfileString("History", achName, achText);
    }
    CCRegCollect small("History", 2);
    EXPECT_EQ((Strings{ "1", "2" }), Items(small));
}

TEST_F(ProfileTest, IndexOutsideTheListAndLongTexts)
{
    CCRegCollect recent("History", 3);
    // Clears earlier records so that the count below covers just the three calls with a bad index,
    // one assertion each.
    host::ClearDebugRecords();
    EXPECT_STREQ("", recent.GetItemText(0));
    EXPECT_STREQ("", recent.GetItemRaw(5, 1000));
    EXPECT_EQ(0, recent.MoveToFront(3));
    EXPECT_EQ(3, host::CountDebugRecords(host::DebugKind::Assert));

    std::string strLong(400, 'q');
    recent.AddRecent(strLong.c_str(), TRUE);
    // A stored text is cut to 255 characters. The search must allow for the cut, or the same 400
    // characters would look new and be added again.
    EXPECT_EQ(255u, strlen(recent.GetItemText(0)));
    EXPECT_EQ(0, recent.Add(strLong.c_str(), FALSE));   // found again, not added twice
    EXPECT_EQ(1, recent.GetCount());
}

TEST_F(ProfileTest, TextsWithAFontAreFlushRight)
{
    // Letters advance 8 (10 less the overhangs 1 and 1), a blank is taken at its 5; the marks
    // 1 to 23 take no room.
    int anWidths[256];
    for (int& n : anWidths)
        n = 10;
    anWidths[' '] = 5;
    CCFontInfo font = {};
    font.pCharWidths = anWidths;
    font.nFirstSkip = 1;
    font.nLastSkip = 23;
    font.nOverhangA = 1;
    font.nOverhangB = 1;
    CCFontManager manager("", "");
    // The manager is a global that the collections use to measure, so the old one is kept and put
    // back at the end of the test.
    CCFontManager* pOldManager = g_pFontManager;
    g_pFontManager = &manager;

    // Three letters take 24 of the 100 units, and the remaining 76 hold 15 whole blanks of 5. The
    // mark \x05 adds no width, so the second text gets the same padding.
    const std::string strBlanks(15, ' ');   // (100 - 3 * 8) / 5
    CCMemCollect mem(5, 100, &font);
    CCRegCollect reg("History", 5);
    reg.SetAlignFont(100, &font);
    CCStaticCollect table(5, 100, &font);
    // Fourteen letters take 14 * 8 = 112 units, more than 100, so no blanks are put in front.
    const std::string strWide(14, 'w');   // wider than the width
    // The literal is split after \x05, because b and c are hex digits and would otherwise be read
    // as part of the escape.
    for (const char* pszText : { "abc", "a\x05" "bc", strWide.c_str() }) {
        mem.Add(pszText, FALSE);
        reg.Add(pszText, FALSE);
        table.AddString(pszText);
    }
    for (CCSuperCollect* pCollect : std::vector<CCSuperCollect*>{ &mem, &reg, &table }) {
        EXPECT_EQ((Strings{ strBlanks + "abc", strBlanks + "a\x05" "bc", strWide }), Items(*pCollect));
        // The raw text comes back without the padding.
        EXPECT_STREQ("abc", pCollect->GetItemRaw(0, 0));
    }

    // Without a font manager the texts stay as they are.
    g_pFontManager = NULL;
    // The same collection now answers unpadded texts, so the blanks are worked out when a text is
    // read, not when it is added.
    EXPECT_EQ((Strings{ "abc", "a\x05" "bc", strWide }), Items(mem));
    g_pFontManager = pOldManager;
}

TEST(MemCollect, ReplacesTheLastWhenFull)
{
    CCMemCollect recent(2, 0, NULL);
    EXPECT_EQ(0, recent.Add("A", FALSE));
    EXPECT_EQ(1, recent.Add("B", FALSE));
    // Add answers the item's index, or -1 when the list is full and may not replace. AddRecent
    // answers 1 or 0 instead.
    EXPECT_EQ(-1, recent.Add("C", FALSE));
    EXPECT_EQ(0, recent.AddRecent("C", FALSE));
    // With TRUE the last item gives way: C takes the place of B at index 1 and A stays in front.
    EXPECT_EQ(1, recent.Add("C", TRUE));
    EXPECT_EQ((Strings{ "A", "C" }), Items(recent));
    EXPECT_EQ(1, recent.MoveToFront(1));
    EXPECT_EQ((Strings{ "C", "A" }), Items(recent));
    EXPECT_EQ(0, recent.MoveToFront(2));
    EXPECT_EQ(nullptr, recent.GetItemText(2));
    EXPECT_EQ(nullptr, recent.GetItemRaw(-1, 0));
    // C is already in the list, so its index is answered and nothing is replaced, even with TRUE.
    EXPECT_EQ(0, recent.Add("C", TRUE));

    recent.Restart();
    EXPECT_STREQ("C", recent.Next());
    EXPECT_STREQ("A", recent.Next());
    EXPECT_EQ(nullptr, recent.Next());
    EXPECT_EQ(nullptr, recent.Next());
    // RemoveAll does not move the position that Next reads from, so Restart is needed before the
    // new item can be seen.
    recent.RemoveAll();
    EXPECT_EQ(0, recent.GetCount());
    recent.Add("N", FALSE);
    EXPECT_EQ(nullptr, recent.Next());   // position 2 is past the one item
    recent.Restart();
    EXPECT_STREQ("N", recent.Next());

    CCMemCollect none(0, 0, NULL);
    // A capacity of 0 has no last item to replace, so even TRUE cannot add.
    EXPECT_EQ(-1, none.Add("A", TRUE));
}

TEST(StaticCollect, ArrayFormAndReadOnlyForms)
{
    CCStaticCollect list(1, 0, NULL);
    EXPECT_EQ(1, list.AddString("All Files( *.* )"));
    host::ClearDebugRecords();
    EXPECT_EQ(0, list.AddString("more"));       // past the capacity
    EXPECT_EQ(1, host::CountDebugRecords(host::DebugKind::Assert));
    // Raising the capacity keeps the first string and makes room for one more.
    list.SetCapacity(2);
    EXPECT_EQ(1, list.AddString("Text( *.txt )"));
    EXPECT_EQ((Strings{ "All Files( *.* )", "Text( *.txt )" }), Items(list));
    // The changing calls of the base class have no effect here and answer 0. AddString is the way
    // to fill this list.
    EXPECT_EQ(0, list.Add("x", TRUE));
    EXPECT_EQ(0, list.AddRecent("x", TRUE));
    EXPECT_EQ(0, list.MoveToFront(1));
    list.RemoveAll();
    EXPECT_EQ(2, list.GetCount());
    list.SetReadOnly();
    EXPECT_EQ(0, list.AddString("y"));
    EXPECT_EQ(nullptr, list.GetItemText(2));

    // Two records of five bytes, each holding its text backwards and padded with zeros, so "cba"
    // is read as "abc".
    const char achTable[] = "cba\0\0fed\0\0";
    CCStaticCollect table(2, achTable, 5, 0, NULL);
    EXPECT_EQ((Strings{ "abc", "def" }), Items(table));
    EXPECT_EQ(0, table.AddString("z"));
    EXPECT_STREQ("def", table.GetItemRaw(1, 0));
}

TEST(StaticCollect, RecordFile)
{
    host::TemporaryRoot root;
    std::string strBytes;
    // The letter changes every 30 bytes, so record n is filled with letter n % 26. Record 32 holds
    // G, because 32 % 26 is 6.
    for (int i = 0; i < 1000; i++)
        strBytes += (char)('A' + (i / 30) % 26);
    strBytes[965] = 0;   // a record may end early
    {
        // The block closes the file before the collection opens it for reading.
        CCFileStream out("C:\\records.dat", FSTRM_WRITE | FSTRM_ABSOLUTE);
        ASSERT_FALSE(out.IsFailed());
        out.Write(strBytes.data(), (UINT)strBytes.size());
    }
    CCStaticCollect records("C:\\records.dat", 30, 0, NULL);
    // 1000 / 30 gives 33 whole records and a remainder of 10 bytes.
    EXPECT_EQ(33, records.GetCount());             // the last 10 bytes are no item
    EXPECT_EQ(std::string(30, 'A'), records.GetItemText(0));
    EXPECT_EQ(std::string(30, 'B'), records.GetItemRaw(1, 0));
    EXPECT_EQ(std::string(5, 'G'), records.GetItemText(32));   // bytes 960-964
    EXPECT_EQ(nullptr, records.GetItemText(33));
    EXPECT_EQ(0, records.AddString("x"));

    host::ClearDebugRecords();
    CCStaticCollect missing("C:\\missing.dat", 30, 0, NULL);
    EXPECT_EQ(1, host::CountDebugRecords(host::DebugKind::Assert));
    EXPECT_EQ(0, missing.GetCount());
    EXPECT_EQ(nullptr, missing.GetItemText(0));
    // A record size of 0 gives no items even though the file exists.
    CCStaticCollect noSize("C:\\records.dat", 0, 0, NULL);
    EXPECT_EQ(0, noSize.GetCount());
}
