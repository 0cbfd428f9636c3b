// The font manager on the generated font files: fonts by number and language with their
// widths, the 20-slot cache, font files added once per group, and measuring.
#include <afxwin.h>

#include "fonts.h"
#include "ccutils.h"
#include <host.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Matches a part of the text, so the opening words of a report are enough. The count runs from the
// last ClearDebugRecords, which the fixture calls before each test.
int CountReports(const std::string& strText)
{
    int n = 0;
    for (const host::DebugRecord& r : host::DebugRecords())
        if (r.kind == host::DebugKind::Report && r.text.find(strText) != std::string::npos)
            n++;
    return n;
}

// The widths GDI gives for a font of the table, asked directly.
std::vector<int> GdiWidths(const CCFontRow* pRow)
{
    LOGFONTA lf = {};
    // A positive height asks GDI for the cell height; a negative one would mean the character
    // height and pick another size.
    lf.lfHeight = pRow->nHeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, pRow->achFace);
    HFONT hFont = CreateFontIndirectA(&lf);
    HDC hdc = GetDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    std::vector<int> an(256);
    GetCharWidthA(hdc, 0, 255, an.data());
    // The old font goes back first, because a font still selected into a device context must not
    // be deleted.
    SelectObject(hdc, hOld);
    ReleaseDC(NULL, hdc);
    DeleteObject(hFont);
    return an;
}

// Gives a test its own manager on the generated fonts and an empty record list, so neither cached
// fonts nor reports carry over from one test to the next.
class FontManagerTest : public testing::Test {
protected:
    void SetUp() override { host::ClearDebugRecords(); }
    void TearDown() override { man.FreeAllFonts(); }
    TestFontManager man { FontFolder().c_str(), FontFolder().c_str() };
};

} // namespace

TEST_F(FontManagerTest, HandsOutFontsByNumberAndLanguageWithTheirWidths)
{
    // The cases include both ends of each table: 0 and 95 for the right-to-left languages, 0 and
    // 81 for language 2.
    struct Case {
        int nFont, nLang;
    } cases[] = { { 0, 0 }, { 95, 1 }, { 72, 0 }, { 83, 0 }, { 0, 2 }, { 81, 2 }, { 28, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.nFont << " language " << c.nLang);
        CCFontInfo info;
        ASSERT_TRUE(man.GetFont(c.nFont, &info, false, c.nLang));
        const CCFontRow* pRow = man.GetRow(c.nFont, c.nLang);
        ASSERT_NE(nullptr, info.pFont);
        // The handed-out font is asked for its own description, so the comparison covers the CFont
        // that was really created, not just the fields copied into info.
        LOGFONTA lf;
        ASSERT_TRUE(info.pFont->GetLogFont(&lf));
        EXPECT_STREQ(pRow->achFace, lf.lfFaceName);
        EXPECT_EQ(pRow->nHeight, lf.lfHeight);
        EXPECT_EQ(c.nFont, info.nFont);
        EXPECT_EQ(pRow->nAscent, info.nAscent);
        EXPECT_EQ(pRow->nHeight, info.nHeight);
        EXPECT_EQ(pRow->nOverhangB, info.nOverhangB);
        // The manager's widths are the raw GDI widths; the overhangs are not yet taken off here.
        // Measuring subtracts them later.
        std::vector<int> an = GdiWidths(pRow);
        EXPECT_EQ(an, std::vector<int>(info.pCharWidths, info.pCharWidths + 256));
        // Two arrays of zeros would also compare equal, so one letter must have a real width.
        EXPECT_GT(info.pCharWidths['a'], 0);
    }
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Report));

    // Right alignment skips a right-to-left font's marks; nothing elsewhere.
    CCFontInfo info;
    man.GetFontMetrics(5, &info, 0);
    EXPECT_EQ(190, info.nFirstSkip);
    EXPECT_EQ(218, info.nLastSkip);
    // The row of font 72 holds -2 as its range, a mark for control codes. The metrics turn that
    // into -1, so alignment does not take it for a character code.
    man.GetFontMetrics(72, &info, 1);
    EXPECT_EQ(-1, info.nFirstSkip);
    man.GetFontMetrics(5, &info, 2);
    EXPECT_EQ(-1, info.nFirstSkip);
}

TEST_F(FontManagerTest, NumbersOutsideTheTableAreRefused)
{
    CCFontInfo info;
    // A known pattern in all bytes lets the memcmp below show that a refused call leaves the
    // caller's structure untouched.
    memset(&info, 0x55, sizeof(info));
    CCFontInfo before = info;
    // 96 and 82 are the first numbers past the tables of 96 and 82 rows; -1 lies below both.
    EXPECT_FALSE(man.GetFont(96, &info, true, 0));
    EXPECT_FALSE(man.GetFont(82, &info, true, 2));
    EXPECT_FALSE(man.GetFont(-1, &info, true, 1));
    EXPECT_FALSE(man.GetFontMetrics(96, &info, 1));
    EXPECT_EQ(0, memcmp(&before, &info, sizeof(info)));
    // GetFont and GetFontMetrics both report 96.
    EXPECT_EQ(2, CountReports("Font Error : Font is not correct\nFont number : 96\nLanguage : Farsi"));
    // The reports name languages 0 and 1 alike as Farsi, and language 2 as English. That is why
    // the two requests for font 96, made in languages 0 and 1, match one text above.
    EXPECT_EQ(1, CountReports("Font Error : Font is not correct\nFont number : 82\nLanguage : English"));
    // The measuring calls follow the counts, so a report of theirs cannot change the numbers
    // expected above. They answer a bad font with -1 or FALSE.
    EXPECT_EQ(-1, man.GetTextWidth("a", 82, 2));
    EXPECT_EQ(-1, man.GetTextExtent("a", 96, 0).right);
    int nCount = 7, nWidth = 7;
    EXPECT_FALSE(man.GetFitCount(100, "a", 96, 0, &nCount, &nWidth));
}

TEST_F(FontManagerTest, TwentyHeldFontsAndTheTwentyFirstIsRefused)
{
    CCFontInfo info;
    // The third argument takes a hold on the font. A held font may not be evicted, so after this
    // loop no slot can be given away.
    for (int n = 0; n < 20; n++)
        ASSERT_TRUE(man.GetFont(n, &info, true, 0)) << n;
    EXPECT_FALSE(man.GetFont(20, &info, true, 0));
    EXPECT_EQ(1, CountReports("Font Error : There is not enough font for allocate\n"
                              "Font number : 20\nLanguage : Farsi"));
    // Cached fonts are still served, in either right-to-left language.
    EXPECT_TRUE(man.GetFont(7, &info, false, 1));
    EXPECT_EQ(7, info.nFont);
    // Releasing one makes room.
    EXPECT_TRUE(man.ReleaseFont(3, 0));
    // Font 30 was not cached, so there is nothing to release. Font 3 loses its one hold but stays
    // cached until its slot is needed.
    EXPECT_FALSE(man.ReleaseFont(30, 0));
    EXPECT_TRUE(man.GetFont(20, &info, true, 0));
    // Font 20 could go into one slot alone, the one whose font had just been released.
    EXPECT_EQ(-1, man.FindCachedFont(3, 0));
}

TEST_F(FontManagerTest, LeastRecentlyHandedOutUnheldFontIsEvicted)
{
    CCFontInfo info;
    for (int n = 0; n < 20; n++)
        ASSERT_TRUE(man.GetFont(n, &info, false, 0));
    // Fonts 0 and 1 are handed out again; font 2 is held. The oldest unheld is then 3.
    man.GetFont(0, &info, false, 0);
    // Asking in language 1 finds the entry cached in language 0 and makes it young again.
    man.GetFont(1, &info, false, 1);
    man.GetFont(2, &info, true, 0);
    ASSERT_TRUE(man.GetFont(20, &info, false, 0));
    EXPECT_EQ(-1, man.FindCachedFont(3, 0));
    for (int n : { 0, 1, 2, 4, 19, 20 })
        EXPECT_GE(man.FindCachedFont(n, 0), 0) << n;
    // With 3 gone, 4 is the oldest font without a hold; 0 and 1 were renewed and 2 is held.
    ASSERT_TRUE(man.GetFont(21, &info, false, 0));
    EXPECT_EQ(-1, man.FindCachedFont(4, 0));
    // Eviction is normal work and makes no report, unlike a cache full of held fonts.
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Report));
}

// The same font asked for over and over (the view asks at every line) keeps the order in
// which the others were handed out; a font handed out once between stays younger than them.
TEST_F(FontManagerTest, RepeatedRequestsKeepTheEvictionOrder)
{
    CCFontInfo info;
    for (int n = 0; n < 20; n++)
        ASSERT_TRUE(man.GetFont(n, &info, false, 0));
    // Font 19 is already the youngest, so asking again must not disturb the age of the others.
    for (int k = 0; k < 3; k++)
        ASSERT_TRUE(man.GetFont(19, &info, false, 0));
    // Font 0 was the oldest and now moves behind 18. With 19 asked for again afterwards, the order
    // is 1, 2, 3 and so on up to 18, then 0, then 19.
    ASSERT_TRUE(man.GetFont(0, &info, false, 1));
    for (int k = 0; k < 3; k++)
        ASSERT_TRUE(man.GetFont(19, &info, false, 0));
    EXPECT_EQ(19, info.nFont);
    // Oldest first: 1, 2, then 3; 0 and 19 stay.
    for (int n = 20; n < 23; n++) {
        // Font 20 pushes out 1, 21 pushes out 2 and 22 pushes out 3, which is n - 19 each time.
        ASSERT_TRUE(man.GetFont(n, &info, false, 0));
        EXPECT_EQ(-1, man.FindCachedFont(n - 19, 0)) << n;
    }
    for (int n : { 0, 4, 19, 20, 21, 22 })
        EXPECT_GE(man.FindCachedFont(n, 0), 0) << n;
    // The languages share the same 20 slots, so an English font evicts the oldest right-to-left
    // one.
    ASSERT_TRUE(man.GetFont(23, &info, false, 2));
    EXPECT_EQ(-1, man.FindCachedFont(4, 0));
}

// Languages 0 and 1 count as one in the cache: a hold taken in either adds to the same use count
// and can be released in either. Language 2 has its own entry for the same number.
TEST_F(FontManagerTest, LanguagesZeroAndOneShareFontsAndReleases)
{
    CCFontInfo info0, info1, info2;
    ASSERT_TRUE(man.GetFont(3, &info0, true, 0));
    ASSERT_TRUE(man.GetFont(3, &info1, true, 1));
    EXPECT_EQ(info0.pFont, info1.pFont);
    ASSERT_TRUE(man.GetFont(3, &info2, true, 2));
    EXPECT_NE(info0.pFont, info2.pFont);
    int nUsed = 0;
    for (int i = 0; i < CCFontManager::kCacheSize; i++)
        nUsed += man.Slot(i).pFont != nullptr;
    // Three requests fill two slots, one for the pair of right-to-left languages and one for
    // English.
    EXPECT_EQ(2, nUsed);
    EXPECT_EQ(2, man.UseOf(3, 0));
    // Taken in language 1, cached as language 0: released in language 1.
    EXPECT_TRUE(man.ReleaseFont(3, 1));
    EXPECT_TRUE(man.ReleaseFont(3, 1));
    EXPECT_EQ(0, man.UseOf(3, 0));
    // Releasing at 0 still succeeds because the font is in the cache, but the count stays at 0. A
    // negative count would swallow a later hold.
    EXPECT_TRUE(man.ReleaseFont(3, 0));
    EXPECT_EQ(0, man.UseOf(3, 1)) << "not below 0";
    EXPECT_EQ(1, man.UseOf(3, 2));
    // With false the holds are dropped and the font stays: UseOf gives 0, where a font no longer
    // cached would give -1. With true the font goes as well.
    man.ResetCache(false);
    EXPECT_EQ(0, man.UseOf(3, 2));
    man.ResetCache(true);
    EXPECT_EQ(-1, man.FindCachedFont(3, 2));
}

// The test manager notes each group number when its file name is asked for, so the two lists show
// how often the manager went for a file.
TEST_F(FontManagerTest, OneFontFileIsAddedOncePerGroup)
{
    CCFontInfo info;
    man.GetFont(5, &info, false, 0);
    man.GetFont(65, &info, false, 1);
    man.GetFont(0, &info, false, 0);
    man.GetFont(10, &info, false, 0);
    man.GetFont(94, &info, false, 0);
    man.GetFont(5, &info, false, 2);
    man.GetFont(0, &info, false, 2);
    // Five right-to-left requests need three files, listed in the order of first need. Language 2
    // numbers its groups separately, so its group 0 is asked for although the other group 0 is
    // already added.
    EXPECT_EQ((std::vector<int> { 0, 1, 11 }), man.anFarsiAsked);
    EXPECT_EQ((std::vector<int> { 0 }), man.anEnglishAsked);
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Report));
    // Removing asks each added group's name once more.
    man.FreeAllFonts();
    EXPECT_EQ((std::vector<int> { 0, 1, 11, 0, 1, 11 }), man.anFarsiAsked);
    EXPECT_EQ((std::vector<int> { 0, 0 }), man.anEnglishAsked);
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Report));
    for (int i = 0; i < CCFontManager::kCacheSize; i++)
        EXPECT_EQ(nullptr, man.Slot(i).pFont);
}

TEST_F(FontManagerTest, MissingFontFileIsReportedAndTriedOnce)
{
    // A manager of its own, since the fixture's folder does have the files.
    TestFontManager other("C:\\no fonts here", "C:\\no fonts here");
    CCFontInfo info;
    other.GetFont(5, &info, false, 0);
    other.GetFont(6, &info, false, 0);
    EXPECT_GE(CountReports("Font Error : This font file not found\nFilename : C:\\no fonts here\\"), 1);
    EXPECT_EQ(1, CountReports("Font Error : This font file can not be added to system"));
    // Font 5 asks for the name twice, once to add the file and once for the report. Font 6 is in
    // the same group, already marked as tried, and asks for nothing.
    EXPECT_EQ(2u, other.anFarsiAsked.size()) << "asked for the add and for the report only";
    // TearDown frees the fixture's manager only, so this one is freed here.
    other.FreeAllFonts();
}

TEST_F(FontManagerTest, TextWidthsWithFormatCodesMarksAndOverhangs)
{
    CCFontInfo en, it, rtl;
    ASSERT_TRUE(man.GetFont(13, &en, true, 2));
    ASSERT_TRUE(man.GetFont(29, &it, true, 2));    // overhangs 2 and 2
    ASSERT_TRUE(man.GetFont(15, &rtl, true, 0));   // overhangs 0 and 5
    // The expected width, worked out separately: each character counts its GDI width less both
    // overhangs. The cast to BYTE matters because a signed char above 127 would give a negative
    // index.
    auto W = [](const CCFontInfo& f, const char* psz) {
        int n = 0;
        for (; *psz; psz++)
            n += f.pCharWidths[(BYTE)*psz] - f.nOverhangA - f.nOverhangB;
        return n;
    };
    // pszCounted lists the characters that should add to the width. A three-digit code is a
    // decimal character, so \065 counts as A, unless it is the argument of a format code such as
    // \G or \M. In font 15 the marks run from 190 (0xBE) to 218 (0xDA) and count nothing, while
    // 0xDB, one past the end, counts.
    struct Case {
        int nFont, nLang;
        const char* pszText;
        const CCFontInfo* pInfo;
        const char* pszCounted;
    } cases[] = {
        { 13, 2, "", &en, "" },
        { 13, 2, "abc", &en, "abc" },
        { 13, 2, "\\G\\002a\\M\\010\\000\\020\\000b", &en, "ab" },
        { 13, 2, "x\\065\\\\", &en, "xA\\" },
        { 13, 2, "ab\\%cd", &en, "ab" },          // an unknown code ends the text
        { 13, 2, "\xBE\xDA", &en, "\xBE\xDA" },   // no marks in English
        { 29, 2, "Wide", &it, "Wide" },
        { 15, 0, "\x90\xBE\xDA\x91\xDB", &rtl, "\x90\x91\xDB" },
        { 15, 1, "\\T\\003\x90\\190", &rtl, "\x90" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(W(*c.pInfo, c.pszCounted), man.GetTextWidth(c.pszText, c.nFont, c.nLang));
    }
    // The 4 is both overhangs, 2 + 2, taken off at every character and not once for the whole
    // text.
    EXPECT_EQ(4 * (it.pCharWidths['W'] - 4), man.GetTextWidth("WWWW", 29, 2));
    CRect rc = man.GetTextExtent("abc", 13, 2);
    EXPECT_EQ(CRect(0, 0, W(en, "abc"), 14), rc);
}

TEST_F(FontManagerTest, FitCountCountsSpacingCharactersOnly)
{
    CCFontInfo f;
    ASSERT_TRUE(man.GetFont(15, &f, true, 0));
    auto W = [&](BYTE c) { return f.pCharWidths[c] - f.nOverhangA - f.nOverhangB; };
    const char* psz = "\x90\xBE\x91\x92\x93";   // a mark after the first letter
    int nCount = -1, nWidth = -1;
    EXPECT_TRUE(man.GetFitCount(0, psz, 15, 0, &nCount, &nWidth));
    EXPECT_EQ(0, nCount);
    EXPECT_EQ(0, nWidth);
    // The width of the first two letters; the mark between them, 0xBE, adds neither to the width
    // nor to the count.
    int nTwo = W(0x90) + W(0x91);
    // One pixel over is too little for the third letter, so the count stays at 2 and the width
    // given back is that of the letters that fit, not the limit.
    EXPECT_TRUE(man.GetFitCount(nTwo + 1, psz, 15, 0, &nCount, &nWidth));
    EXPECT_EQ(2, nCount);
    EXPECT_EQ(nTwo, nWidth);
    EXPECT_TRUE(man.GetFitCount(nTwo, psz, 15, 0, &nCount, &nWidth));
    EXPECT_EQ(2, nCount) << "a width exactly at the limit fits";
    EXPECT_EQ(nTwo, nWidth);
    EXPECT_TRUE(man.GetFitCount(10000, psz, 15, 0, &nCount, &nWidth));
    // The text has five bytes, but the mark is left out of the count.
    EXPECT_EQ(4, nCount);
    EXPECT_EQ(nTwo + W(0x92) + W(0x93), nWidth);
}

TEST_F(FontManagerTest, RightAlignmentPadsWithBlanksAndNeverOverflows)
{
    CCFontInfo f;
    ASSERT_TRUE(man.GetFont(5, &f, true, 0));
    int nBlank = f.pCharWidths[32];
    int nText = f.pCharWidths[0x90] + f.pCharWidths[0x91];   // the mark counts nothing
    char achBuf[64];
    // Room is left for three and a half blanks; the half is dropped, so three are written.
    man.RightAlignText(nText + 3 * nBlank + nBlank / 2, &f, "\x90\xBE\x91", achBuf, sizeof(achBuf));
    EXPECT_STREQ("   \x90\xBE\x91", achBuf);
    // The text is one pixel too wide for the room: no blanks, and the text is still copied whole.
    man.RightAlignText(nText - 1, &f, "\x90\xBE\x91", achBuf, sizeof(achBuf));
    EXPECT_STREQ("\x90\xBE\x91", achBuf);
    // A short buffer takes fewer blanks, then a cut text, and keeps its NUL.
    memset(achBuf, 'Z', sizeof(achBuf));
    // Ten blanks would fit the width, but of the 6 bytes three go to the text and one to the NUL,
    // which leaves two blanks.
    man.RightAlignText(nText + 10 * nBlank, &f, "\x90\xBE\x91", achBuf, 6);
    EXPECT_STREQ("  \x90\xBE\x91", achBuf);
    // The first byte past the size given must still hold the filler.
    EXPECT_EQ('Z', achBuf[6]);
    man.RightAlignText(0, &f, "abcdefgh", achBuf, 4);
    EXPECT_STREQ("abc", achBuf);
    EXPECT_EQ('Z', achBuf[6]);
}

namespace {

// GetWindowsVersion keeps the first version it reads for the rest of the process, and a test
// program runs a whole suite in one process: each version is set in a process started afresh
// (the death tests' own), which prints what differs and exits with the number of differences.
void InFreshProcessOfVersion(DWORD dwMajor, DWORD dwMinor, const std::function<int()>& body)
{
    // The threadsafe style runs the test program again for the child. A plain fork would copy this
    // process, with any version it had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT({
        host::WindowsVersion v;
        v.dwMajor = dwMajor;
        v.dwMinor = dwMinor;
        host::SetWindowsVersion(v);
        exit(body());
    }, testing::ExitedWithCode(0), "") << "Windows " << dwMajor << "." << dwMinor;
}

// Gives 1 for a difference and 0 for none, so that a body can add the results up into its exit
// code. A failed EXPECT inside the child would not change that code.
int Differs(const std::string& strWhat, const std::string& strExpected, const std::string& strActual)
{
    if (strExpected == strActual)
        return 0;
    fprintf(stderr, "%s: %s expected, %s given\n", strWhat.c_str(), strExpected.c_str(), strActual.c_str());
    return 1;
}

int VariantDiffers(const char* pszWhen, CCFontManager& man, int nExpected)
{
    return Differs(std::string("variant ") + pszWhen, std::to_string(nExpected),
                   std::to_string(man.GetFontFileVariant()));
}

} // namespace

TEST(FontFileVariant, FollowsTheWindowsVersionAndSystemLanguage)
{
    // Windows 2000 (code 1): the second set only for a right-to-left system language, looked at
    // again by DetectRtlSystem.
    InFreshProcessOfVersion(5, 0, [] {
        // Language and version are set before the manager is built, since its first variant is
        // already settled without a call to DetectRtlSystem.
        host::SetSystemLangID(0x0409);
        int n = Differs("code", "1", std::to_string(GetWindowsVersion()));
        CCFontManager man("C:\\Fonts", "C:\\Fonts");
        n += VariantDiffers("for 0x0409", man, 0);
        // The file number is the group plus one, so group 12 gives 13. The folder comes without a
        // closing backslash and one is put in.
        n += Differs("Farsi file", "C:\\Fonts\\0100XX13.Fon", man.GetFarsiFontFile(12));
        const struct { LANGID wLang; int nVariant; } kLangs[] = {{1065, 1}, {0x0C01, 1}, {1033, 0}};
        for (const auto& l : kLangs) {
            host::SetSystemLangID(l.wLang);
            // The variant is kept in the manager; a changed system language shows only after this
            // call.
            man.DetectRtlSystem();
            n += VariantDiffers(std::to_string(l.wLang).c_str(), man, l.nVariant);
        }
        // The loop ended with 1033, so the first set is in force again when the English name is
        // built.
        n += Differs("English file", "C:\\Fonts\\0102XX05.Fon", man.GetEnglishFontFile(4));
        return n;
    });
}

TEST(FontFileVariant, LaterWindowsVersionsTakeTheSecondSet)
{
    // XP (code 8) takes the second set whatever the language.
    InFreshProcessOfVersion(5, 1, [] {
        host::SetSystemLangID(1033);
        int n = Differs("code", "8", std::to_string(GetWindowsVersion()));
        // This folder already ends in a backslash, and the expected name shows that no second one
        // is added.
        CCFontManager man("C:\\Fonts\\", "");
        n += VariantDiffers("for 1033", man, 1);
        n += Differs("Farsi file", "C:\\Fonts\\1100XX16.Fon", man.GetFarsiFontFile(15));
        host::SetSystemLangID(1065);
        man.DetectRtlSystem();
        n += VariantDiffers("for 1065", man, 1);
        return n;
    });
}
