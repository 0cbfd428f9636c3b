// The skin: the bitmaps of each language and what is cut from them.
#include "setup_test.h"

#include <string.h>

#include "ccbmp.h"
#include "ccimgprt.h"
#include "setupargs.h"
#include "setupskin.h"

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace skin_test {

namespace {

// The build's data files, seen through drive Z: (the host's root).
std::string DataFolder()
{
    // The slashes become backslashes because FileOf finds the file name after the last backslash.
    // With a build folder of /b the result is Z:\b\setup-data.
    std::string s = "Z:" ZELK_BUILD_DIR "/setup-data";
    for (char& ch : s)
        if (ch == '/')
            ch = '\\';
    return s;
}

class Skin : public SetupTest {
protected:
    void SetUp() override
    {
        // The base goes first: it points the library folder at C:\Setup, and would undo the next
        // line if it ran after it.
        SetupTest::SetUp();
        SetLibFolder(DataFolder().c_str());
    }
    // A missing part or one without a file name gives "". A name that is there must hold a
    // backslash, since strrchr's result is used unchecked.
    static std::string FileOf(CCImage* p) { return p && p->lpstrFileName ? strrchr(p->lpstrFileName, '\\') + 1 : ""; }
    static int Count(const CSetupSkin& skin)
    {
        int n = 0;
        for (CCImage* p : skin.apParts)
            n += p != nullptr;
        return n;
    }
    static int Arrays(const CSetupSkin& skin)
    {
        int n = 0;
        for (CCImageList* p : skin.apArrays)
            n += p != nullptr;
        return n;
    }
};

} // namespace

TEST_F(Skin, PartsHaveTheirSizes)
{
    CSetupSkin skin;
    skin.Load(FALSE, '2', 2);
    skin.LoadRest();
    // Stops here, with the folder in the message, when the first bitmap did not load, instead of
    // failing on each size below.
    ASSERT_TRUE(skin.apParts[0]->IsValid()) << DataFolder();
    const struct {
        int nPart, cx, cy;
    } sizes[] = {
        {1, 364, 41},   {7, 800, 600},  {2, 363, 296},  {4, 363, 295},  {72, 363, 295},
        {60, 363, 296}, {114, 363, 296}, {129, 363, 296}, {8, 92, 33},  {13, 92, 33},
        {29, 92, 33},   {140, 92, 33},  {14, 64, 17},   {17, 65, 18},   {18, 65, 18},
        {21, 107, 12},  {58, 107, 12},  {53, 121, 19},  {55, 299, 59},  {63, 296, 28},
        {64, 296, 28},  {51, 164, 29},  {116, 118, 25}, {119, 118, 24}, {124, 118, 24},
        {130, 10, 176}, {132, 288, 171}, {22, 12, 217}, {23, 6, 22},    {67, 11, 84},
        {68, 295, 83},  {77, 420, 252}, {79, 70, 22},   {107, 70, 22},  {102, 70, 22},
        {103, 9, 106},  {110, 112, 768}, {111, 112, 768}, {112, 801, 84}, {113, 801, 84},
        {46, 363, 296}, {44, 22, 6},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.nPart);
        // An assertion, not an expectation, as the next lines go through the pointer.
        ASSERT_NE(nullptr, skin.apParts[s.nPart]);
        EXPECT_EQ(s.cx, skin.apParts[s.nPart]->GetWidth());
        EXPECT_EQ(s.cy, skin.apParts[s.nPart]->GetHeight());
    }
    EXPECT_EQ(6, skin.pThumb->GetWidth());
    EXPECT_EQ(22, skin.pThumb->GetHeight());
    // Part 1 is 41 high, so from 295 it ends at 336, the height of the base tab in wizard_test.cpp
    // (574 - 238).
    EXPECT_EQ(295, skin.apParts[1]->nYOffset);
    // 219 and 238 are the base tab's left and top inside the wizard's area. Added to the area's
    // place on a 1024x768 screen, (112,84), they give the (331,322) of wizard.h.
    EXPECT_EQ(219, skin.apParts[46]->nXOffset);
    EXPECT_EQ(238, skin.apParts[46]->nYOffset);
    // A page background is its body with the bottom strip over it; 13 pages, no others.
    EXPECT_EQ(13, Arrays(skin));
    // With this slot empty, the 13 arrays do not fill slots 0 to 12, so an array's index cannot be
    // taken for a plain running count.
    EXPECT_EQ(nullptr, skin.apArrays[11]);
}

TEST_F(Skin, EachLanguageHasItsFilesAndRectangles)
{
    // The rectangles include their right and bottom edges: English tools run from 393 to 513 and
    // from 1395 to 1413, which is the 121 by 19 that PartsHaveTheirSizes expects of part 53.
    const struct {
        char chLang;
        int nLang;
        const char *pszMain, *pszBox;
        CRect rcTools, rcToolsLocked, rcOptions;
    } cases[] = {
        {'2', 2, "Er00324.cdf", "Er00328.cdf", CRect(393, 1395, 513, 1413), CRect(478, 1520, 598, 1538),
         CRect(40, 709, 335, 736)},
        {'0', 0, "Er00316.cdf", "Er00314.cdf", CRect(621, 1395, 701, 1414), CRect(518, 1520, 598, 1539),
         CRect(77, 710, 331, 737)},
        {'1', 1, "Er00323.cdf", "Er00327.cdf", CRect(581, 1395, 701, 1414), CRect(478, 1520, 598, 1539),
         CRect(77, 710, 331, 737)},
    };
    CSetupSkin skin;
    // One skin goes through all the cases, so each language is loaded over the one before it, the
    // first over itself.
    skin.Load(FALSE, '2', 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chLang);
        skin.Load(TRUE, c.chLang, c.nLang);
        // Load leaves the message box's bitmap out, even when the round before had loaded it;
        // LoadRest brings it in.
        EXPECT_EQ(nullptr, skin.apParts[CSetupSkin::kMessageBoxBitmap]);
        skin.LoadRest();
        EXPECT_EQ(c.pszMain, FileOf(skin.apParts[CSetupSkin::kMainBitmap]));
        EXPECT_EQ(c.pszBox, FileOf(skin.apParts[CSetupSkin::kMessageBoxBitmap]));
        EXPECT_EQ("Er00320.cdf", FileOf(skin.apParts[CSetupSkin::kSideStrips]));
        EXPECT_EQ("Er00321.cdf", FileOf(skin.apParts[CSetupSkin::kTopStrips]));
        EXPECT_EQ(c.rcTools, static_cast<CCImagePart*>(skin.apParts[53])->rcPart);
        EXPECT_EQ(c.rcToolsLocked, static_cast<CCImagePart*>(skin.apParts[54])->rcPart);
        EXPECT_EQ(c.rcOptions, static_cast<CCImagePart*>(skin.apParts[63])->rcPart);
        // The cut parts must point at the bitmap loaded now, not at the one of the language
        // before.
        EXPECT_EQ(skin.apParts[CSetupSkin::kMainBitmap],
                  static_cast<CCImagePart*>(skin.apParts[53])->pSourceImage);
        EXPECT_EQ(skin.apParts[CSetupSkin::kMessageBoxBitmap],
                  static_cast<CCImagePart*>(skin.apParts[79])->pSourceImage);
    }
}

TEST_F(Skin, ReloadsKeepOneSetOfImages)
{
    CSetupSkin skin;
    skin.Load(FALSE, '2', 2);
    skin.LoadRest();
    int nParts = Count(skin);
    for (int i = 0; i < 2; i++) {
        skin.Load(TRUE, '2', 2);
        skin.LoadRest();
        // A second call in a row must add nothing to the counts.
        skin.LoadRest();
        EXPECT_EQ(nParts, Count(skin));
        EXPECT_EQ(13, Arrays(skin));
        EXPECT_NE(nullptr, skin.pThumb);
    }
    int nBitmaps = 0;
    // dynamic_cast gives null for empty slots and for parts cut from a bitmap, so only whole
    // bitmaps count: as many as the files named in the test above.
    for (CCImage* p : skin.apParts)
        nBitmaps += dynamic_cast<CCBmp*>(p) != nullptr;
    EXPECT_EQ(4, nBitmaps);
}

} // namespace skin_test


