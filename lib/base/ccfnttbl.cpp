// ccfnttbl.cpp - the font manager's two font tables and the font-file group of each font.
#include "ccfntman.h"
#include <string.h>
#include "zelk_tables.h"

namespace {

// Expands two compact lists of font families into one row per size, so a font's number is its
// place in the list, counted across the families. BuildFontTables fills both tables and clears the
// marks for built character classes; it has to run before BuildCharClasses, which reads the
// non-spacing ranges from a finished row and stores 256 class bytes for that font. GroupOfFont
// works from the number alone. Its limits follow the order of the lists, so a size added or moved
// in a list changes the numbers that it and BuildCharClasses compare with.
struct Size {
    // Fills the slots of aSizes that a family leaves out: a family of three sizes has six zero
    // entries.
    constexpr Size() : nAscent(0), nHeight(0), nOverhangA(0), nOverhangB(0) {}
    constexpr Size(short a, short h, short oa = 0, short ob = 0)
        : nAscent(a), nHeight(h), nOverhangA(oa), nOverhangB(ob) {}
    short nAscent, nHeight, nOverhangA, nOverhangB;
};

// One family: consecutive font numbers of one face. The face is held in place, not pointed to:
// a table of pointers is written over by the loader at every start.
struct Family {
    // As wide as the row's field, so that FillRows can copy a fixed 39 bytes without reading past
    // the name.
    char        szFace[sizeof(CCFontRow::achFace)];
    short       nFirst, nLast, nFirst2, nLast2;   // right-to-left non-spacing ranges
    // Has to equal the number of sizes written out: a smaller count drops rows and moves the later
    // font numbers, a larger one adds rows of height 0.
    int         nSizes;
    Size        aSizes[9];
};

const short N = -1;   // no range
// BuildCharClasses compares with the number -2 itself, so the two change together. Like N it is
// below 0, which also keeps these rows out of the ordinary range tests.
const short E = -2;   // editor font

// Makes 82 rows: 0 to 5 MS Sans Serif, 6 to 11 MS Serif, 12 to 36 Arial, 37 to 63 Times, 64 to 81
// Courier.
const Family s_aEnglish[] = {
    { "4L MS Sans Serif", N, N, N, N, 6, { {11,13}, {13,16}, {16,20}, {19,24}, {23,29}, {29,37} } },
    { "MS Serif", N, N, N, N, 6, { {11,13}, {13,16}, {15,19}, {16,21}, {21,27}, {27,35} } },
    { "Zelk Arial", N, N, N, N, 8,
      { {8,10}, {11,14}, {15,18}, {18,22}, {23,27}, {25,32}, {30,37}, {34,43} } },
    { "Zelk Arial Bold", N, N, N, N, 8,
      { {8,10}, {11,14}, {15,18}, {18,22}, {23,27}, {25,32}, {30,37}, {34,43} } },
    { "Zelk Arial Italic", N, N, N, N, 4, { {10,12,1,2}, {13,16,2,2}, {16,20,2,3}, {20,25,2,3} } },
    { "Zelk Arial Bold Italic", N, N, N, N, 5,
      { {8,10,1,1}, {10,12,1,2}, {13,16,2,2}, {16,20,2,2}, {20,25,2,3} } },
    { "Zelk Times", N, N, N, N, 8,
      { {8,10}, {11,14}, {14,17}, {18,22}, {22,27}, {25,31}, {30,37}, {34,42} } },
    { "Zelk Times Bold", N, N, N, N, 8,
      { {8,10}, {11,14}, {14,17}, {18,22}, {21,26}, {25,31}, {29,36}, {34,42} } },
    { "Zelk Times Italic", N, N, N, N, 5,
      { {9,11,2,2}, {13,16,2,3}, {16,20,3,4}, {20,25,4,5}, {23,28,5,5} } },
    { "Zelk Times Bold Italic", N, N, N, N, 6,
      { {8,10,1,2}, {10,12,2,2}, {13,16,2,3}, {16,20,3,3}, {20,25,3,4}, {22,27,4,4} } },
    { "Zelk Courier", N, N, N, N, 5, { {7,10}, {9,12}, {11,15}, {14,19}, {18,25} } },
    { "Zelk Courier Bold", N, N, N, N, 5, { {7,9}, {8,11}, {10,14}, {13,18}, {17,23} } },
    { "Zelk Courier Italic", N, N, N, N, 4, { {10,14,0,1}, {12,17,1,1}, {16,22,1,1}, {19,26,1,2} } },
    { "Zelk Courier Bold Italic", N, N, N, N, 4,
      { {9,12,1,1}, {12,16,1,2}, {15,20,1,2}, {18,25,1,3} } },
};

// Makes 96 rows, 0 to 95. Only the nine Quran2 rows, 61 to 69, have a second range.
const Family s_aRtl[] = {
    { "Zelk Naske 2", 190, 218, N, N, 9,
      { {13,18}, {16,22}, {17,26}, {20,30}, {20,32}, {21,33}, {25,38}, {27,43}, {32,50} } },
    { "Zelk Badr 2", 190, 218, N, N, 3, { {14,20}, {18,25}, {26,36} } },
    { "Zelk Badr Bold 2", 190, 218, N, N, 3, { {18,31}, {23,39}, {29,49} } },
    { "Zelk Badr Italic 2", 190, 218, N, N, 2, { {18,25,0,5}, {25,35,0,6} } },
    { "Zelk Akhbar MT 2", 190, 218, N, N, 4, { {15,24}, {17,27}, {19,30}, {21,33} } },
    { "Zelk Akhbar MT Italic 2", 190, 218, N, N, 3, { {15,24,0,4}, {17,27,0,5}, {21,33,0,7} } },
    { "Zelk Mudir MT 2", 190, 218, N, N, 2, { {19,29}, {24,37} } },
    { "Zelk Yagut 2", 190, 218, N, N, 3, { {14,24}, {18,31}, {22,38} } },
    { "Zelk Yagut Italic 2", 190, 218, N, N, 3, { {14,24,0,4}, {18,31,0,5}, {22,38,0,6} } },
    { "Zelk Titr 2", 190, 218, N, N, 2, { {18,27}, {24,36} } },
    { "Zelk Traffic Bold 2", 190, 218, N, N, 1, { {28,39} } },
    { "Zelk Traffic Bold Italic 2", 190, 218, N, N, 1, { {28,39,0,10} } },
    { "Zelk Mitra Italic 2", 190, 218, N, N, 1, { {19,29,0,5} } },
    { "Zelk Nasim 2", 190, 218, N, N, 3, { {9,13,2,0}, {12,18,2,0}, {18,27,3,0} } },
    { "Zelk Tholoth Rounded 2", 190, 218, N, N, 3, { {17,25,2,1}, {21,31,3,1}, {30,44,4,2} } },
    { "Zelk Andalus 2", 190, 218, N, N, 3, { {15,23}, {20,30}, {24,36} } },
    { "Zelk Hijaz 2", 190, 218, N, N, 2, { {15,22,0,3}, {21,31,0,4} } },
    { "Zelk Qusem 2", 190, 218, N, N, 2, { {13,19}, {17,26} } },
    { "Zelk Sahifa Outline 2", 190, 218, N, N, 2, { {19,30,6,0}, {26,40,9,0} } },
    { "Zelk SKR HEAD2 2", 190, 218, N, N, 3, { {15,22}, {21,30}, {26,38} } },
    { "Zelk SKR HEAD2 Hollow 2", 190, 218, N, N, 2, { {22,32}, {27,39} } },
    { "Zelk SKR HEAD2 Outlined 2", 190, 218, N, N, 1, { {28,40,1,2} } },
    { "Zelk Public Koufi 2", 190, 218, N, N, 1, { {13,20} } },
    { "Zelk ITC 2", 190, 218, N, N, 2, { {21,33,5,6}, {25,41,7,7} } },
    { "Zelk Quran2 2", 174, 208, 209, 211, 9,
      { {9,15}, {12,21}, {17,26}, {18,30}, {20,32}, {21,33}, {25,38}, {27,43}, {32,50} } },
    { "Zelk Edit Small 2", 190, 209, N, N, 1, { {12,22} } },
    { "Zelk Editor Naske 2", E, E, E, E, 4, { {17,28}, {21,33}, {22,37}, {27,43} } },
    { "Zelk Editor Titr 2", E, E, E, E, 2, { {21,34}, {25,41} } },
    { "Zelk Editor Naske Truncate 2", E, E, E, E, 4, { {12,20}, {25,25}, {26,27}, {19,32} } },
    { "Zelk Editor Titr Truncate 2", E, E, E, E, 2, { {15,25}, {18,29} } },
    { "Zelk Keyboard", N, N, N, N, 1, { {15,0} } },
    { "Zelk Edit 1Line", 190, 208, N, N, 5, { {12,18}, {14,22}, {16,25}, {17,26}, {18,27} } },
    { "Zelk Static", 190, 209, N, N, 1, { {12,18} } },
    { "Zelk Hint 2", N, N, N, N, 2, { {11,16}, {11,17} } },
    { "Zelk Hint Bold 2", N, N, N, N, 2, { {10,15}, {13,17} } },
    { "Zelk Menu", N, N, N, N, 1, { {11,16} } },
    { "Zelk Symbol 2", N, N, N, N, 1, { {16,22} } },
};

// Returns the number of rows written, known only afterwards, so pRows must already have room for
// the sum of the families' nSizes.
template <size_t nFamilies>
int FillRows(const Family (&aFamilies)[nFamilies], CCFontRow* pRows)
{
    int n = 0;
    for (const Family& fam : aFamilies) {
        // n runs on across the families while i starts again: the second size of Zelk Badr 2 has i
        // = 1 and n = 10.
        for (int i = 0; i < fam.nSizes; i++, n++) {
            CCFontRow& row = pRows[n];
            memset(&row, 0, sizeof(row));
            // The last byte stays 0 from the memset and ends the name.
            memcpy(row.achFace, fam.szFace, sizeof(row.achFace) - 1);
            row.nAscent = fam.aSizes[i].nAscent;
            row.nHeight = fam.aSizes[i].nHeight;
            row.nOverhangA = fam.aSizes[i].nOverhangA;
            row.nOverhangB = fam.aSizes[i].nOverhangB;
            row.pErab = NULL;
            row.nFirst = fam.nFirst;
            row.nLast = fam.nLast;
            row.nFirst2 = fam.nFirst2;
            row.nLast2 = fam.nLast2;
        }
    }
    return n;
}

} // namespace

void CCFontManager::BuildFontTables()
{
    // VERIFY still evaluates its argument in release builds, where ASSERT would drop the fill
    // along with the check.
    VERIFY(FillRows(s_aEnglish, aEnglishRows) == kEnglishFonts);
    VERIFY(FillRows(s_aRtl, aRtlRows) == kRtlFonts);
    memset(abyNoClasses, 0, sizeof(abyNoClasses));
    memset(abClassesBuilt, 0, sizeof(abClassesBuilt));
}

// nFont must be a valid right-to-left font number, since it is used as an index without a test.
void CCFontManager::BuildCharClasses(int nFont) const
{
    const CCFontRow& row = aRtlRows[nFont];
    // The fonts of the reading text stretch at their fill characters.
    bool bFills = nFont <= 60 || (nFont >= 84 && nFont <= 92);
    for (int c = 0; c < 256; c++) {
        bool bNonSpacing;
        if (row.nFirst == -2)   // an editor font: its control codes take no width
            bNonSpacing = c >= 1 && c <= 23 && c != 8 && c != 9 && c != 10 && c != 13
                          && c != 16 && c != 17;
        else
            bNonSpacing = (row.nFirst >= 0 && c >= row.nFirst && c <= row.nLast)
                          || (row.nFirst2 >= 0 && c >= row.nFirst2 && c <= row.nLast2);
        // Only the first range counts here: in a Quran2 row 180 is non-spacing and an erab glyph,
        // 210 is only non-spacing.
        bool bErab = row.nFirst >= 0 && c >= row.nFirst && c <= row.nLast;
        aabyRtlClasses[nFont][c] = (BYTE)((bNonSpacing ? kNonSpacing : 0)
                                          | (bFills && FontTables::abyFillChar[c] ? kFillChar : 0)
                                          | (bErab ? kErabGlyph : 0));
    }
    abClassesBuilt[nFont] = true;
}

// Gives -1 for an invalid font. The tests run in rising order, and each relies on those before it
// having returned.
int CCFontManager::GroupOfFont(int nFont, int nLang)
{
    if (!IsValidFont(nFont, nLang))
        return -1;
    if (nLang == 2)
        return nFont <= 5 ? 0 : nFont <= 11 ? 1 : nFont <= 36 ? 2 : nFont <= 63 ? 3 : 4;
    // Has to come before the test for 82, which would otherwise put 61 to 69 in group 12.
    if (nFont <= 8 || (nFont >= 61 && nFont <= 69))
        return 0;
    if (nFont <= 23)
        return 1;
    if (nFont <= 36)
        return 2;
    if (nFont <= 60)
        return 3;
    if (nFont <= 82)
        return 12;
    if (nFont == 83)
        return 13;
    if (nFont <= 89)
        return 14;
    if (nFont <= 93)
        return 15;
    // Of the table's rows only 94, Zelk Menu, and 95, Zelk Symbol 2, get this far.
    return nFont == 94 ? 11 : 4;
}
