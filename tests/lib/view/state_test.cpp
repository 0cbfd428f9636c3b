// The view's format state and resource tables: setter ranges, palette blocks, font checks,
// table capacities and the order of the palette's parameters.
#include "viewtest.h"
#include "ccvstate.h"
#include "ccvinfo.h"
#include "ccstack.h"
#include "ccimage.h"
#include <functional>

namespace {

// Gives each test its own resource tables and a format state built over them, both using the
// shared test font manager, with no reports pending. A test drives the state through its setters,
// reads the result back through its getters, and then takes the reports to see whether a refusal
// was announced.
class StateTest : public testing::Test {
protected:
    void SetUp() override
    {
        info.SetFontManager(TestFonts());
        state.SetFontManager(TestFonts());
        // Drops whatever building the two objects reported, so that a test sees only the reports
        // it causes itself.
        TakeReports();
    }
    // Declared before the state because members are built in this order and the state is given the
    // address of these tables.
    CCVInfo  info;
    CCVState state {&info};
};

// Runs each setter on a fresh state and compares its return value, the value read back and the
// reports. Some setters refuse a bad value with FALSE and a report, and others accept the call and
// store a substitute silently.
TEST_F(StateTest, SettersKeepTheirRanges)
{
    // A null pszReport means that the call must report nothing; otherwise the given text has to be
    // found among the reports, and a fragment such as "Dynamic space" is enough.
    struct Case {
        const char* pszName;
        std::function<BOOL(CCVState&)> set;
        BOOL bOk;
        std::function<int(const CCVState&)> get;
        int nExpected;
        const char* pszReport;
    };
    // Some rows fold two getters into one number: "language 2 aligns left" expects 12, which is
    // alignment 1 times 10 plus language 2. Rows that call two setters first store a value other
    // than the expected one, so alignment 7 coming back as 0 shows a real change from 2.
    const Case cases[] = {
        {"dynamic 50", [](CCVState& s) { return s.SetDynamicLineSpace(50); }, TRUE,
         [](const CCVState& s) { return s.GetDynamicLineSpace(); }, 50, nullptr},
        {"dynamic 0", [](CCVState& s) { return s.SetDynamicLineSpace(0); }, TRUE,
         [](const CCVState& s) { return s.GetDynamicLineSpace(); }, 0, nullptr},
        {"dynamic 51", [](CCVState& s) { return s.SetDynamicLineSpace(51); }, FALSE,
         [](const CCVState& s) { return s.GetDynamicLineSpace(); }, 0,
         "Format Error( 2nd Type) : Dynamic space between lines is out of range"},
        {"dynamic -1", [](CCVState& s) { return s.SetDynamicLineSpace(-1); }, FALSE,
         [](const CCVState& s) { return s.GetDynamicLineSpace(); }, 0, "Dynamic space"},
        {"static 10", [](CCVState& s) { return s.SetStaticLineSpace(10); }, TRUE,
         [](const CCVState& s) { return s.GetStaticLineSpace(); }, 10, nullptr},
        {"static 100", [](CCVState& s) { return s.SetStaticLineSpace(100); }, TRUE,
         [](const CCVState& s) { return s.GetStaticLineSpace(); }, 100, nullptr},
        {"static 9", [](CCVState& s) { return s.SetStaticLineSpace(9); }, FALSE,
         [](const CCVState& s) { return s.GetStaticLineSpace(); }, 30,
         "Format Error( 2nd Type) : Static space between Lines is out of range"},
        {"static 101", [](CCVState& s) { return s.SetStaticLineSpace(101); }, FALSE,
         [](const CCVState& s) { return s.GetStaticLineSpace(); }, 30, "Static space"},
        {"tab 1", [](CCVState& s) { return s.SetTabLength(1); }, FALSE,
         [](const CCVState& s) { return s.GetTabLength(); }, 8,
         "Format Error( 2nd Type) : Tab length is out of range"},
        {"tab 2", [](CCVState& s) { return s.SetTabLength(2); }, TRUE,
         [](const CCVState& s) { return s.GetTabLength(); }, 2, nullptr},
        {"paragraph space 100", [](CCVState& s) { return s.SetParagraphSpace(100); }, TRUE,
         [](const CCVState& s) { return s.GetParagraphSpace(); }, 100, nullptr},
        {"paragraph space 101", [](CCVState& s) { return s.SetParagraphSpace(101); }, FALSE,
         [](const CCVState& s) { return s.GetParagraphSpace(); }, 0,
         "Format Error( 2nd Type) : Space between paragraphs is out of range"},
        {"alignment 7", [](CCVState& s) { s.SetAlignment(2); return s.SetAlignment(7); }, TRUE,
         [](const CCVState& s) { return s.GetAlignment(); }, 0, nullptr},
        {"language 2 aligns left", [](CCVState& s) { return s.SetLanguage(2); }, TRUE,
         [](const CCVState& s) { return s.GetAlignment() * 10 + s.GetCurLanguage(); }, 12, nullptr},
        {"language 5", [](CCVState& s) { s.SetLanguage(1); return s.SetLanguage(5); }, TRUE,
         [](const CCVState& s) { return s.GetParagLanguage() * 10 + s.GetCurLanguage(); }, 0, nullptr},
        {"current language 9", [](CCVState& s) { s.SetLanguage(2); return s.SetCurLanguage(9); }, TRUE,
         [](const CCVState& s) { return s.GetParagLanguage() * 10 + s.GetCurLanguage(); }, 20, nullptr},
        {"underline width 5", [](CCVState& s) { s.SetUnderlinePen(clrRed, 5, 0); return TRUE; }, TRUE,
         [](const CCVState& s) { return s.GetUnderlinePen().nWidth; }, 3, nullptr},
        {"underline width 2", [](CCVState& s) { s.SetUnderlinePen(clrRed, 2, 0); return TRUE; }, TRUE,
         [](const CCVState& s) { return s.GetUnderlinePen().nWidth; }, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new state for every row, so a refused value is compared with the default: after tab
        // length 1 is refused, 8 is still there.
        CCVState s(&info);
        s.SetFontManager(TestFonts());
        TakeReports();
        EXPECT_EQ(c.bOk, c.set(s));
        EXPECT_EQ(c.nExpected, c.get(s));
        // Taken once into a variable because taking the reports empties the list.
        std::vector<std::string> reports = TakeReports();
        if (c.pszReport)
            EXPECT_TRUE(Reported(reports, c.pszReport));
        else
            EXPECT_TRUE(reports.empty());
    }
}

// A colour block, and a switch to another palette, change the state's colours only until the saved
// palette is restored, while selecting a palette lasts.
TEST_F(StateTest, ColourBlocksGiveBackTheEarlierPalette)
{
    state.SetDynamicLineSpace(4);
    CCColor aclrBefore[12];
    state.GetPaletteColors(aclrBefore);
    struct Case { int nWhich; std::vector<int> anRoles; };
    // Each block number is paired with the roles it recolours. Block 1 must change roles 3 and 6
    // and leave the other ten alone, and the unknown number 9 must change nothing.
    const Case cases[] = {{1, {3, 6}}, {2, {1, 4}}, {3, {5}}, {4, {8}}, {5, {7}}, {9, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWhich);
        CCCurState save;
        state.SetColor(1, 2, 3, c.nWhich, &save);
        for (int nRole = 0; nRole < 12; nRole++) {
            bool bChanged = std::find(c.anRoles.begin(), c.anRoles.end(), nRole) != c.anRoles.end();
            EXPECT_EQ(bChanged ? RGB(1, 2, 3) : (COLORREF)aclrBefore[nRole],
                      (COLORREF)state.GetColor(nRole)) << "role " << nRole;
        }
        // Restoring inside the loop also returns the state to aclrBefore, which the next row
        // relies on as its starting point.
        state.RestorePalette(&save);
        for (int nRole = 0; nRole < 12; nRole++)
            EXPECT_EQ((COLORREF)aclrBefore[nRole], (COLORREF)state.GetColor(nRole));
    }

    // Switching to another palette keeps the palette number; selecting sets it.
    int n = info.AddPalette(CCColor(1, 1, 1), CCColor(2, 2, 2), CCColor(3, 3, 3), CCColor(4, 4, 4),
                            CCColor(5, 5, 5), CCColor(6, 6, 6), CCColor(7, 7, 7), CCColor(8, 8, 8),
                            CCColor(9, 9, 9), CCColor(10, 10, 10), CCColor(11, 11, 11),
                            CCColor(12, 12, 12));
    // Palette 0 exists from the start, so the first one added gets number 1.
    ASSERT_EQ(1, n);
    CCCurState save;
    EXPECT_TRUE(state.SwitchPalette(1, &save));
    EXPECT_EQ(0, state.GetPalette());
    // Role 6 takes the first colour passed to AddPalette, here (1, 1, 1).
    EXPECT_EQ(RGB(1, 1, 1), (COLORREF)state.GetColor(6));
    state.RestorePalette(&save);
    EXPECT_EQ((COLORREF)aclrBefore[6], (COLORREF)state.GetColor(6));
    EXPECT_TRUE(state.SelectPalette(1));
    EXPECT_EQ(1, state.GetPalette());
    // Only palettes 0 and 1 exist; the refused selection must leave number 1 in force.
    EXPECT_FALSE(state.SelectPalette(2));
    EXPECT_EQ(1, state.GetPalette());
    TakeReports();
}

// The last argument of SetFontNumber is the language, as the two reports show: 0 is named Farsi
// and 2 English. The middle one picks which of the language's two fonts is set.
TEST_F(StateTest, FontsAreCheckedAgainstTheLanguagesTable)
{
    EXPECT_FALSE(state.SetFontNumber(500, 2, 0));
    EXPECT_TRUE(Reported(TakeReports(), "Font Error : Font is not correct\nFont number : 500\nLanguage : Farsi"));
    EXPECT_FALSE(state.SetFontNumber(500, 1, 2));
    EXPECT_TRUE(Reported(TakeReports(), "Font Error : Font is not correct\nFont number : 500\nLanguage : English"));
    // Neither refused call has replaced the font that the state started with.
    EXPECT_EQ(3, state.GetCurFont().nFont);

    // Both fonts of language 0 are set, but the current one is 5 until SetFontType(1) makes the
    // other, 7, current.
    EXPECT_TRUE(state.SetFontNumber(5, 2, 0));
    EXPECT_TRUE(state.SetFontNumber(7, 1, 0));
    EXPECT_EQ(5, state.GetCurFont().nFont);
    state.SetFontType(1);
    EXPECT_EQ(7, state.GetCurFont().nFont);
    EXPECT_TRUE(state.ActivateFont());
    EXPECT_NE(nullptr, state.GetCurFont().pCharWidths);
    // Another type changes nothing.
    EXPECT_TRUE(state.SetFontNumber(9, 4, 0));
    EXPECT_EQ(7, state.GetCurFont().nFont);

    // A font group block saves the current language's two fonts and gives them back.
    ASSERT_EQ(1, info.AddFontGroup(10, 11, 0));
    CCCurState save;
    EXPECT_TRUE(state.SwitchFontGroup(1, &save));
    // The font type is still 1, so of the group's pair 10 and 11 the second becomes current.
    EXPECT_EQ(11, state.GetCurFont().nFont);
    state.RestoreFonts(&save);
    EXPECT_EQ(7, state.GetCurFont().nFont);
    EXPECT_FALSE(state.SwitchFontGroup(2, &save));
    EXPECT_TRUE(Reported(TakeReports(), "Format Error : Font_Group index not found\nIndex number : 2"));

    // A copy over other tables takes the styles and resolves the groups in its own tables.
    state.SetIndent(17);
    state.SetFontGroup(1, 0);
    CCVInfo other;
    other.SetFontManager(TestFonts());
    // This table's group 1 holds 12 and 13, whereas the first table's holds 10 and 11, so the
    // number found after the copy tells which table was consulted.
    other.AddFontGroup(12, 13, 0);
    CCVState copy(&other, state);
    EXPECT_EQ(17, copy.GetIndent());
    EXPECT_EQ(1, copy.GetFontGroup(0));
    EXPECT_EQ(13, copy.GetCurFont().nFont);   // the H font: the font type is copied too
}

TEST(ViewStack, PushPopAndEmptyStack)
{
    CCStack<int> st;
    EXPECT_TRUE(st.IsEmpty());
    st.Push(1);
    st.Push(2);
    // Elements are numbered from the bottom: after pushing 1 and then 2, index 0 is still 1.
    EXPECT_EQ(1, st.GetAt(0));
    EXPECT_EQ(2, st.Pop());
    EXPECT_EQ(1, st.GetSize());
    // The copy owns its elements, so emptying the original leaves its one element in place.
    CCStack<int> copy(st);
    st.RemoveAll();
    EXPECT_EQ(1, copy.GetSize());
    // Cleared here so that the counts below cover only the calls that follow.
    host::ClearDebugRecords();
    st.Push(5);
    st.Pop();
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Assert));
    // Popping or reading an empty stack is an assertion, and gives a default element.
    EXPECT_EQ(0, st.Pop());
    EXPECT_EQ(0, st.GetAt(0));
    // One assertion for the Pop and one for the GetAt on the empty stack.
    EXPECT_EQ(2, host::CountDebugRecords(host::DebugKind::Assert));
    EXPECT_TRUE(st.IsEmpty());
    host::ClearDebugRecords();
}

// Covers the tables without a format state: their initial contents, the order of palette
// parameters, how full and invalid additions are refused, what clearing keeps, and what assignment
// copies. The steps build on each other, so the index expected from an addition depends on the
// ones before it.
TEST(ViewTables, DefaultsCapacitiesAndRefusals)
{
    CCVInfo info;
    info.SetFontManager(TestFonts());
    TakeReports();
    CCColor aclr[12];
    ASSERT_TRUE(info.GetPalette(0, aclr));
    const COLORREF aclrDefault[12] = {RGB(0, 128, 0), RGB(255, 255, 255), RGB(255, 0, 0), 0,
                                      RGB(255, 255, 255), RGB(255, 0, 0), 0, RGB(128, 128, 128),
                                      RGB(0, 255, 0), 0, RGB(255, 255, 255), RGB(255, 255, 255)};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(aclrDefault[i], (COLORREF)aclr[i]) << "role " << i;
    CCFontInfo fiT, fiH;
    EXPECT_TRUE(info.GetFontGroup(0, &fiT, &fiH, 0));
    EXPECT_EQ(3, fiT.nFont);
    EXPECT_TRUE(info.GetFontGroup(0, &fiT, &fiH, 2));
    EXPECT_FALSE(info.GetFontGroup(1, &fiT, &fiH, 2));
    EXPECT_EQ(nullptr, info.GetBitmap(0));
    EXPECT_TRUE(Reported(TakeReports(), "Format Error : Bitmap index not found\nIndex number : 0"));

    // The twelve colours come in parameter order and land at their roles.
    CCColor p[12];
    // A different red value for each parameter makes every colour traceable to the role it
    // reaches.
    for (int i = 0; i < 12; i++)
        p[i] = CCColor((BYTE)(i + 1), 0, 0);
    int n = info.AddPalette(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]);
    ASSERT_EQ(1, n);
    info.GetPalette(1, aclr);
    // Indexed by parameter and giving the role: parameter 0 lands at role 6 and parameter 11 at
    // role 0.
    const int anRole[12] = {6, 4, 5, 3, 1, 2, 11, 9, 10, 8, 7, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ((COLORREF)p[i], (COLORREF)aclr[anRole[i]]) << "parameter " << i;
    // Palette 2 has not been added yet. Unlike a missing bitmap, this refusal makes no report.
    EXPECT_FALSE(info.SetPaletteColors(2, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]));
    EXPECT_TRUE(TakeReports().empty());

    // Capacities: 64 bitmaps, 32 of the rest (palette 0 and font group 0 are there already).
    CCImage image;
    // The same image is added each time, and every addition still takes a new index.
    for (int i = 0; i < 64; i++)
        ASSERT_EQ(i, info.AddBitmap(&image));
    EXPECT_EQ(-1, info.AddBitmap(&image));
    EXPECT_TRUE(Reported(TakeReports(), "Add to table Error : Bitmap table is full"));
    for (int i = 0; i < 32; i++)
        ASSERT_EQ(i, info.AddIcon(&image, NULL));
    EXPECT_EQ(-1, info.AddIcon(&image, NULL));
    // Starts at 2 because palette 0 is built in and palette 1 was added above; index 31 is the
    // last that fits.
    for (int i = 2; i < 32; i++)
        ASSERT_EQ(i, info.AddPalette(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]));
    EXPECT_EQ(-1, info.AddPalette(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]));
    for (int i = 1; i < 32; i++)
        ASSERT_EQ(i, info.AddFontGroup(3, 3, 2));
    EXPECT_EQ(-1, info.AddFontGroup(3, 3, 2));
    // An unknown font gives the same -1 as a full table, and the report's wording covers both
    // causes.
    EXPECT_EQ(-1, info.AddFontGroup(999, 3, 0));
    EXPECT_TRUE(Reported(TakeReports(), "Add to table Error : Font_Group table is full or one of fonts is not correct"));
    info.ClearPalettes();
    // Getting 1 again shows that clearing the palettes keeps palette 0.
    EXPECT_EQ(1, info.AddPalette(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]));
    info.ClearFontGroups(2);
    EXPECT_EQ(-1, info.AddFontColor(5, 0, 2));
    EXPECT_TRUE(Reported(TakeReports(), "Add to table Error : Font_Color table is full"));
    // Only palettes 0 and 1 exist after the clear, so 7 is out of range, while the same call with
    // palette 1 below succeeds.
    EXPECT_EQ(-1, info.AddFontColor(0, 7, 0));
    EXPECT_TRUE(Reported(TakeReports(), "Add to table Error : Palette index of Font_Color is out of range"));
    EXPECT_EQ(0, info.AddFontColor(0, 1, 0));
    CCColor aclrFc[12];
    EXPECT_TRUE(info.GetFontColor(0, &fiT, &fiH, aclrFc, 0));
    // The font colour returns the colours of its palette by role, so the first parameter is again
    // at role 6.
    EXPECT_EQ((COLORREF)p[0], (COLORREF)aclrFc[6]);

    CCImage alt;
    info.ClearIcons();
    info.AddIcon(&image, &alt);
    // TRUE asks for the second image given to AddIcon, and FALSE for the first.
    EXPECT_EQ(&alt, info.GetIcon(0, TRUE));
    EXPECT_EQ(&image, info.GetIcon(0, FALSE));

    CCVInfo copy;
    copy = info;
    // The assigned tables refer to the same image objects; the images themselves are not
    // duplicated.
    EXPECT_EQ(&alt, copy.GetIcon(0, TRUE));
    EXPECT_EQ(2, copy.GetPaletteCount());
    TakeReports();
}

} // namespace
