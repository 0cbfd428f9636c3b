// The annotation file: exact bytes, appending, keys, unknown record kinds, damaged tails.
#include "viewtest.h"
#include "ccvdata.h"

namespace {

std::string Dw(unsigned n)
{
    return Bytes({(int)(n & 0xFF), (int)((n >> 8) & 0xFF), (int)((n >> 16) & 0xFF), (int)(n >> 24)});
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

} // namespace
