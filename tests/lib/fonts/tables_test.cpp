// The font tables: every row of both tables against the generated fonts' own list (faces.tsv,
// written from the font generator's tables), the non-spacing ranges and the font-file groups.
#include <afxwin.h>

#include "fonts.h"
#include "zelk_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The non-spacing codes expected for a span of fonts, both ends included. -1 means no range, and
// -2 stands for the control codes of fonts 71 to 82, which are not one unbroken range.
struct Range {
    int nFrom, nTo;       // font numbers
    int nFirst, nLast, nFirst2, nLast2;
};

// The right-to-left rows' ranges, by spans of font numbers.
const Range s_aRanges[] = {
    { 0, 60, 190, 218, -1, -1 },   { 61, 69, 174, 208, 209, 211 }, { 70, 70, 190, 209, -1, -1 },
    { 71, 82, -2, -2, -2, -2 },    { 83, 83, -1, -1, -1, -1 },     { 84, 88, 190, 208, -1, -1 },
    { 89, 89, 190, 209, -1, -1 },  { 90, 95, -1, -1, -1, -1 },
};

} // namespace

TEST(FontTables, EveryRowMatchesTheGeneratedFonts)
{
    CCFontManager man("", "");
    std::ifstream in(std::string(ZELK_BUILD_DIR) + "/fonts/faces.tsv");
    ASSERT_TRUE(in);
    std::string strLine;
    // Slot 0 counts the right-to-left rows and slot 2 the English ones; slot 1 stays at 0 because
    // languages 0 and 1 share a table.
    int anRows[3] = {};
    while (std::getline(in, strLine)) {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        std::istringstream row(strLine);
        int nLang, nFont, nHeight, nAscent, nOverA, nOverB;
        std::string strFace, strFile;
        row >> nLang >> nFont;
        // Reading a number stops in front of the tab, which has to be skipped or the face name
        // would come out empty. The names contain blanks, so they are read up to the next tab and
        // not with >>.
        row.ignore(1);
        std::getline(row, strFace, '\t');
        std::getline(row, strFile, '\t');
        row >> nHeight >> nAscent >> nOverA >> nOverB;
        SCOPED_TRACE(strLine);
        anRows[nLang == 2 ? 2 : 0]++;
        const CCFontRow* pRow = man.GetRow(nFont, nLang);
        ASSERT_NE(nullptr, pRow);
        EXPECT_EQ(strFace, pRow->achFace);
        EXPECT_EQ(nHeight, pRow->nHeight);
        EXPECT_EQ(nAscent, pRow->nAscent);
        EXPECT_EQ(nOverA, pRow->nOverhangA);
        EXPECT_EQ(nOverB, pRow->nOverhangB);
        EXPECT_EQ(nullptr, pRow->pErab);
        // The face name is NUL-padded to its 40 bytes.
        for (size_t i = strFace.size(); i < sizeof(pRow->achFace); i++)
            EXPECT_EQ(0, pRow->achFace[i]);
        // The file's number is the group + 1.
        EXPECT_EQ(std::stoi(strFile.substr(6, 2)) - 1, CCFontManager::GroupOfFont(nFont, nLang));

        CCFontInfo info;
        // A field that GetFontMetrics forgot to fill would keep this pattern and fail the
        // comparisons.
        memset(&info, 0x55, sizeof(info));
        ASSERT_TRUE(man.GetFontMetrics(nFont, &info, nLang));
        EXPECT_EQ(nFont, info.nFont);
        EXPECT_EQ(nHeight, info.nHeight);
        EXPECT_EQ(nAscent, info.nAscent);
        EXPECT_EQ(nOverA, info.nOverhangA);
        EXPECT_EQ(nOverB, info.nOverhangB);

        // English rows keep these values, since language 2 has no non-spacing codes. For the
        // others the spans cover 0 to 95 without a gap, so each row finds its own.
        int anRange[4] = { -1, -1, -1, -1 };
        if (nLang != 2)
            for (const Range& r : s_aRanges)
                if (nFont >= r.nFrom && nFont <= r.nTo)
                    anRange[0] = r.nFirst, anRange[1] = r.nLast, anRange[2] = r.nFirst2,
                    anRange[3] = r.nLast2;
        EXPECT_EQ(anRange[0], pRow->nFirst);
        EXPECT_EQ(anRange[1], pRow->nLast);
        EXPECT_EQ(anRange[2], pRow->nFirst2);
        EXPECT_EQ(anRange[3], pRow->nLast2);
    }
    // Without the counts a short or empty list would pass, because the loop checks just the lines
    // it finds.
    EXPECT_EQ(96, anRows[0]);
    EXPECT_EQ(82, anRows[2]);
    // Spot checks from the table itself, independent of the generator.
    EXPECT_STREQ("Zelk Naske 2", man.GetRow(0, 0)->achFace);
    // Read in language 1 on purpose: it must reach the same table as language 0.
    EXPECT_EQ(18, man.GetRow(0, 1)->nHeight);
    EXPECT_STREQ("4L MS Sans Serif", man.GetRow(0, 2)->achFace);
    EXPECT_EQ(11, man.GetRow(0, 2)->nAscent);
    EXPECT_STREQ("Zelk Symbol 2", man.GetRow(95, 0)->achFace);
    EXPECT_STREQ("Zelk Courier Bold Italic", man.GetRow(81, 2)->achFace);
    EXPECT_EQ(3, man.GetRow(81, 2)->nOverhangB);
    EXPECT_EQ(25, man.GetRow(78, 0)->nAscent);
    EXPECT_EQ(25, man.GetRow(78, 0)->nHeight);
    // The first number past each table and one below zero give no row.
    EXPECT_EQ(nullptr, man.GetRow(96, 0));
    EXPECT_EQ(nullptr, man.GetRow(82, 2));
    EXPECT_EQ(nullptr, man.GetRow(-1, 1));
}

TEST(FontTables, NonSpacingCodesAtTheEdgesOfEachRangeKind)
{
    CCFontManager man("", "");
    // Most cases come in pairs, the last code inside a range and the first one outside, so a limit
    // that is off by one shows. Code 190 in font 82 is a mark in the text faces but an ordinary
    // character here.
    struct Case {
        int nFont, nLang, nCode;
        bool bNonSpacing;
    } cases[] = {
        // Text faces: 190-218.
        { 0, 0, 189, false }, { 0, 0, 190, true }, { 0, 1, 218, true }, { 0, 0, 219, false },
        { 60, 1, 200, true },
        // Quran faces: 174-208 and 209-211.
        { 61, 0, 173, false }, { 61, 0, 174, true }, { 61, 0, 208, true }, { 69, 0, 209, true },
        { 69, 1, 211, true }, { 69, 0, 212, false },
        // Edit faces stop at 209 or 208.
        { 70, 0, 209, true }, { 70, 0, 210, false }, { 84, 0, 208, true }, { 88, 0, 209, false },
        { 89, 0, 209, true },
        // Editor faces: control codes 1-23 except 8, 9, 10, 13, 16, 17.
        { 71, 0, 0, false }, { 71, 0, 1, true }, { 72, 0, 7, true }, { 72, 0, 8, false },
        { 72, 0, 9, false }, { 72, 0, 10, false }, { 72, 0, 11, true }, { 72, 0, 13, false },
        { 72, 0, 16, false }, { 72, 0, 17, false }, { 82, 0, 23, true }, { 82, 0, 24, false },
        { 82, 0, 190, false },
        // No range; English never; numbers outside the table.
        { 83, 0, 190, false }, { 95, 0, 200, false }, { 0, 2, 190, false }, { 81, 2, 5, false },
        { 96, 0, 190, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bNonSpacing, man.IsNonSpacingCode((BYTE)c.nCode, c.nFont, c.nLang))
            << "font " << c.nFont << " language " << c.nLang << " code " << c.nCode;
    // The two ranges of font 61 meet at 208 and 209, so no code between 174 and 211 may fall
    // through.
    for (int c = 174; c <= 211; c++)
        EXPECT_TRUE(man.IsNonSpacingCode((BYTE)c, 61, 0)) << c;
}

// The checks need no manager object. The limit depends on the language: 95 is the last number in
// languages 0 and 1, 81 in language 2.
TEST(FontTables, ValidNumbersPerLanguage)
{
    EXPECT_TRUE(CCFontManager::IsValidFont(95, 0));
    EXPECT_TRUE(CCFontManager::IsValidFont(95, 1));
    EXPECT_FALSE(CCFontManager::IsValidFont(96, 1));
    EXPECT_TRUE(CCFontManager::IsValidFont(81, 2));
    EXPECT_FALSE(CCFontManager::IsValidFont(82, 2));
    EXPECT_FALSE(CCFontManager::IsValidFont(-1, 0));
    // Languages 0 and 1 are the same in both directions, which is what lets the cache share their
    // fonts.
    EXPECT_TRUE(CCFontManager::IsSameLanguage(0, 1));
    EXPECT_TRUE(CCFontManager::IsSameLanguage(1, 0));
    EXPECT_TRUE(CCFontManager::IsSameLanguage(2, 2));
    EXPECT_FALSE(CCFontManager::IsSameLanguage(1, 2));
}

// One table of 256 flags serves all the faces; the font number and language decide whether it is
// consulted at all.
TEST(FontTables, FillCharactersOnlyInTheTextAndOneLineFaces)
{
    CCFontManager man("", "");
    int nFlags = 0;
    for (int c = 0; c < 256; c++) {
        bool bFill = FontTables::abyFillChar[c] != 0;
        nFlags += bFill;
        // These fonts must repeat the table's flag for every code.
        for (int n : { 0, 60, 84, 92 })
            EXPECT_EQ(bFill, man.IsFillChar((BYTE)c, n, n % 2)) << "font " << n << " code " << c;
        // Fonts 61, 83 and 93 lie just outside the spans that have fill characters; an English
        // font and a number past the table must also answer false.
        for (auto [n, nLang] : { std::pair { 61, 0 }, { 83, 1 }, { 93, 0 }, { 0, 2 }, { 96, 0 } })
            EXPECT_FALSE(man.IsFillChar((BYTE)c, n, nLang)) << "font " << n << " code " << c;
    }
    // With a table of zeros the loop would find nothing wrong, so at least one flag must be set.
    EXPECT_GT(nFlags, 0);
}
