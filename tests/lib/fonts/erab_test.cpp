// The diacritic placement data, on fixture files whose every byte tells its own offset: each
// font loads the record it owns, placement reads the bytes the record layout names, and a
// missing file leaves the program running without placement.
#include <afxwin.h>

#include "fonts.h"
#include <host.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A byte that differs between near offsets and between records.
BYTE ByteAt(int nFile, long nOffset)
{
    // The unsigned product wraps round and its top byte is kept, so one step in the offset moves
    // the byte by about 158 modulo 256: offsets 0, 1 and 2 of file 1 give 0, 158 and 60. A read
    // that is off by one therefore shows at once.
    unsigned u = (unsigned)nOffset * 2654435761u + (unsigned)nFile * 40503u;
    return (BYTE)(u >> 24);
}

// Each test gets a new empty directory and writes only the data files it needs, so a missing or a
// short file is set up by what the test leaves out.
class ErabTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char achDir[] = "/tmp/zelk_erab_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(achDir));
        strDir = achDir;
        // The records outlive a test, and the tests below count and search them, so each one
        // starts from none.
        host::ClearDebugRecords();
    }
    void TearDown() override
    {
        // The files go first because rmdir removes only an empty directory; unlink of a file the
        // test never wrote just fails, which is ignored.
        unlink((strDir + "/Erab1.Dat").c_str());
        unlink((strDir + "/Erab2.Dat").c_str());
        rmdir(strDir.c_str());
    }
    void Write(int nFile, long nSize)
    {
        std::ofstream out(strDir + "/Erab" + std::to_string(nFile) + ".Dat", std::ios::binary);
        for (long i = 0; i < nSize; i++)
            out.put((char)ByteAt(nFile, i));
    }
    std::string strDir;
};

// One record for each of fonts 0 to 60, then one for each of fonts 61 to 69. A record is two
// tables of one byte per mark, then four classes of 512 bytes: 2 * 29 + 2048 = 2106 and 2 * 35 +
// 2048 = 2118.
const long kSize1 = 61 * 2106;
const long kSize2 = 9 * 2118;

} // namespace

TEST_F(ErabTest, EachFontLoadsItsOwnRecord)
{
    Write(1, kSize1);
    Write(2, kSize2);
    TestFontManager man(FontFolder().c_str(), WinPath(strDir).c_str());
    CCFontInfo info;
    ASSERT_TRUE(man.GetFont(3, &info, false, 0));
    EXPECT_EQ(nullptr, man.GetRow(3, 0)->pErab) << "created before the files were open";
    man.OpenErabFiles();
    ASSERT_TRUE(man.ErabOpen());
    // The first, an inner and the last record of each file. The second file counts from font 61,
    // so font 64 owns record 64 - 61 = 3.
    struct Case {
        int nFont, nFile, nRecord, nSize;
    } cases[] = { { 0, 1, 0, 2106 }, { 33, 1, 33, 2106 }, { 60, 1, 60, 2106 },
                  { 61, 2, 0, 2118 }, { 64, 2, 3, 2118 }, { 69, 2, 8, 2118 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFont);
        ASSERT_TRUE(man.GetFont(c.nFont, &info, false, c.nFont % 2));
        const BYTE* p = man.GetRow(c.nFont, 0)->pErab;
        ASSERT_NE(nullptr, p);
        for (int i = 0; i < c.nSize; i++)
            ASSERT_EQ(ByteAt(c.nFile, (long)c.nRecord * c.nSize + i), p[i]) << "byte " << i;
        // 99 is neither a record expected here nor the -1 that stands for none, so an index left
        // unwritten fails the test.
        int nIndex = 99;
        EXPECT_EQ(c.nFile, man.GetErabRecordIndex(c.nFont, 1, &nIndex));
        EXPECT_EQ(c.nRecord, nIndex);
    }
    // A font cached before the files opened gets its record when it is created again only.
    EXPECT_TRUE(man.GetFont(3, &info, false, 0));
    EXPECT_EQ(nullptr, man.GetRow(3, 0)->pErab);
    // No record for the other fonts and for English.
    for (int n : { 70, 83, 95 }) {
        man.GetFont(n, &info, false, 0);
        EXPECT_EQ(nullptr, man.GetRow(n, 0)->pErab) << n;
    }
    man.GetFont(0, &info, false, 2);
    // 70 is the first font past both files. Fonts 0 and 65 do own records, but not in language 2.
    for (auto [nFont, nLang] : { std::pair { 70, 0 }, { 95, 1 }, { 0, 2 }, { 65, 2 } }) {
        int nIndex = 99;
        EXPECT_EQ(0, man.GetErabRecordIndex(nFont, nLang, &nIndex));
        EXPECT_EQ(-1, nIndex);
    }
    // With both files whole, neither opening them nor asking for a font without a record may
    // report anything.
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Report));
    man.FreeAllFonts();
}

TEST_F(ErabTest, ClassTableOfBothFiles)
{
    // No data file is written or opened in this test: the class follows from the code and the font
    // number alone.
    CCFontManager man("", "");
    const std::set<int> class2a { 191, 194, 199, 200 }, class4a { 214 };
    const std::set<int> class2b { 176, 181, 183, 188, 193 }, class4b { 185, 199, 200 };
    // Codes that are no marks get class 1 as well, so the class alone does not tell a mark;
    // IsErabGlyph does. 214 is the one code of 210 to 218 that is class 4 and not 3.
    for (int c = 0; c < 256; c++) {
        int n1 = class2a.count(c) ? 2 : class4a.count(c) ? 4
               : ((c >= 210 && c <= 213) || (c >= 215 && c <= 218)) ? 3 : 1;
        int n2 = class2b.count(c) ? 2 : class4b.count(c) ? 4
               : (c == 184 || (c >= 195 && c <= 198) || (c >= 201 && c <= 208)) ? 3 : 1;
        // Fonts 0 and 60, then 61 and 69, are the two ends of each file's fonts; from 70 on the
        // class is 0.
        EXPECT_EQ(n1, man.GetErabClass((BYTE)c, 0)) << c;
        EXPECT_EQ(n1, man.GetErabClass((BYTE)c, 60)) << c;
        EXPECT_EQ(n2, man.GetErabClass((BYTE)c, 61)) << c;
        EXPECT_EQ(n2, man.GetErabClass((BYTE)c, 69)) << c;
        EXPECT_EQ(0, man.GetErabClass((BYTE)c, 70)) << c;
        EXPECT_EQ(0, man.GetErabClass((BYTE)c, 95)) << c;
    }
    // The marks are 190 to 218 in the first file's fonts and 174 to 208 in the second's, which
    // makes the 29 and 35 entries of the record's tables.
    EXPECT_TRUE(man.IsErabGlyph(190, 0));
    EXPECT_TRUE(man.IsErabGlyph(218, 0));
    EXPECT_FALSE(man.IsErabGlyph(219, 0));
    EXPECT_TRUE(man.IsErabGlyph(174, 61));
    EXPECT_FALSE(man.IsErabGlyph(209, 61)) << "the second range is not placed";
    EXPECT_FALSE(man.IsErabGlyph(5, 72));
    // This asks about a text code, not a glyph, so it takes no font: 239 to 248, both ends
    // included.
    EXPECT_FALSE(CCFontManager::IsErabCode(238));
    EXPECT_TRUE(CCFontManager::IsErabCode(239));
    EXPECT_TRUE(CCFontManager::IsErabCode(248));
    EXPECT_FALSE(CCFontManager::IsErabCode(249));
}

TEST_F(ErabTest, PlacementReadsTheBytesTheLayoutNames)
{
    Write(1, kSize1);
    Write(2, kSize2);
    CCFontManager man(FontFolder().c_str(), WinPath(strDir).c_str());
    man.OpenErabFiles();
    CCFontInfo info;
    for (int n : { 0, 1, 61, 62 })
        ASSERT_TRUE(man.GetFont(n, &info, false, 0));
    // Offsets of the first two records in each file: fonts 0 and 1, then 61 and 62.
    const long r0 = 0, r1 = 2106, q0 = 0, q1 = 2118;
    // The mark and the base may come from different fonts: nW and nH are read from the mark font's
    // record, nX and nY from the base font's.
    struct Case {
        int nMarkFont, nBaseFont, nMark, nBase;
        int nFile;
        long nMarkRec, nBaseRec;
        int nMarkN, nBaseN, nClass;
    } cases[] = {
        { 0, 1, 190, 150, 1, r0, r1, 29, 29, 1 },   // above, first of the range
        { 0, 1, 214, 150, 1, r0, r1, 29, 29, 4 },   // below
        { 1, 0, 191, 0, 1, r1, r0, 29, 29, 2 },
        { 1, 1, 218, 255, 1, r1, r1, 29, 29, 3 },
        { 61, 62, 174, 150, 2, q0, q1, 35, 35, 1 },
        { 62, 61, 208, 29, 2, q1, q0, 35, 35, 3 },
        { 61, 61, 199, 99, 2, q0, q0, 35, 35, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nMarkFont << "/" << c.nBaseFont << " mark " << c.nMark);
        int nW = -1, nH = -1, nClass = -1, nX = -1, nY = -1;
        man.GetErabPlacement(c.nMarkFont, c.nBaseFont, (BYTE)c.nMark, (BYTE)c.nBase, &nW, &nH,
                             &nClass, &nX, &nY);
        // The tables are indexed from the file's first mark, so mark 190 of file 1 is entry 0.
        int nFirst = c.nFile == 1 ? 190 : 174;
        EXPECT_EQ(ByteAt(c.nFile, c.nMarkRec + c.nMark - nFirst), nW);
        EXPECT_EQ(ByteAt(c.nFile, c.nMarkRec + c.nMarkN + c.nMark - nFirst), nH);
        EXPECT_EQ(c.nClass, nClass);
        // Past both mark tables, each class has 256 nX bytes and then 256 nY bytes, indexed by the
        // base. Mark 214 (class 4) on base 150 of font 1 reads nX at 2106 + 58 + 3 * 512 + 150 =
        // 3850 and nY at 4106.
        long nAt = c.nBaseRec + 2 * c.nBaseN + (c.nClass - 1) * 512 + c.nBase;
        EXPECT_EQ(ByteAt(c.nFile, nAt), nX);
        EXPECT_EQ(ByteAt(c.nFile, nAt + 256), nY);
    }
    // Outside the mark font's range or without a record: class 0, anchors untouched.
    int nW = -1, nH = -1, nClass = -1, nX = 77, nY = 88;
    // 189 is one below the first mark of font 0.
    man.GetErabPlacement(0, 1, 189, 150, &nW, &nH, &nClass, &nX, &nY);
    EXPECT_EQ(0, nClass);
    EXPECT_EQ(0, nW);
    EXPECT_EQ(77, nX);
    EXPECT_EQ(88, nY);
    // Font 5 has a record in the file, but this test never created the font, so there is nothing
    // to read.
    man.GetErabPlacement(5, 0, 190, 150, &nW, &nH, &nClass, &nX, &nY);
    EXPECT_EQ(0, nClass);
    // Here the mark is valid and it is the base font that has no record.
    man.GetErabPlacement(0, 95, 190, 150, &nW, &nH, &nClass, &nX, &nY);
    EXPECT_EQ(0, nClass);
    EXPECT_EQ(77, nX);
    man.FreeAllFonts();
}

TEST_F(ErabTest, MissingFileIsReportedAndStartUpGoesOn)
{
    Write(1, kSize1);   // no second file
    TestFontManager man(FontFolder().c_str(), WinPath(strDir).c_str());
    man.OpenErabFiles();
    // Both files are needed: one missing leaves the whole placement closed, though the first is
    // there.
    EXPECT_FALSE(man.ErabOpen());
    bool bNotFound = false;
    for (const host::DebugRecord& r : host::DebugRecords())
        bNotFound |= r.text.find("Font Error : This erab data file not found\nFilename : "
                                 + WinPath(strDir) + "\\Erab2.Dat") != std::string::npos;
    EXPECT_TRUE(bNotFound);
    CCFontInfo info;
    // The font itself still loads, but without a record, even though its own file exists.
    ASSERT_TRUE(man.GetFont(0, &info, false, 0));
    EXPECT_EQ(nullptr, man.GetRow(0, 0)->pErab);
    int nW, nH, nClass = -1, nX = 5, nY = 6;
    man.GetErabPlacement(0, 0, 190, 150, &nW, &nH, &nClass, &nX, &nY);
    EXPECT_EQ(0, nClass);
    man.FreeAllFonts();
}

TEST_F(ErabTest, ShortFileLeavesTheMissingPartZero)
{
    // Records 0 to 59 are whole and record 60 has only its first 100 bytes, so font 60 is the one
    // to load.
    Write(1, 60 * 2106 + 100);
    Write(2, kSize2);
    CCFontManager man(FontFolder().c_str(), WinPath(strDir).c_str());
    man.OpenErabFiles();
    CCFontInfo info;
    ASSERT_TRUE(man.GetFont(60, &info, false, 0));
    const BYTE* p = man.GetRow(60, 0)->pErab;
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(ByteAt(1, 60 * 2106 + i), p[i]);
    for (int i = 100; i < 2106; i++)
        ASSERT_EQ(0, p[i]) << i;
    // Opening and loading together must report the short file once, not once per step.
    int nShort = 0;
    for (const host::DebugRecord& r : host::DebugRecords())
        nShort += r.text.find("Erab data file too short") != std::string::npos;
    EXPECT_EQ(1, nShort);
    man.FreeAllFonts();
}
