// The language switch: one announcement per real change, the new language visible inside it,
// and "Name" in the profile.
#include <afxwin.h>

#include "ccsprlng.h"

#include <host.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for a program's own language class: the three hooks note their call, and GetLang is
// read at that moment. A pair with two equal numbers proves that the new language was stored
// before the hook ran.
class TestLang : public CCSuperLang {
public:
    explicit TestLang(LPCSTR lpszSection) : CCSuperLang(lpszSection) {}
    void OnLang0() override { Record(0); }
    void OnLang1() override { Record(1); }
    void OnLang2() override { Record(2); }
    // Each announcement with the language GetLang reported inside it.
    std::vector<std::pair<int, int>> calls;

private:
    void Record(int n) { calls.push_back({ n, GetLang() }); }
};

} // namespace

TEST(SuperLang, AnnouncesEachRealChangeOnceAndRefusesInvalidValues)
{
    TestLang lang(NULL);
    // 3 is the state before any language is set. SetLang refuses it as a value, as the steps below
    // show.
    EXPECT_EQ(3, lang.GetLang());
    struct Step {
        int nSet;
        BOOL bResult;
        int nLangAfter;
    } steps[] = {
        { 2, TRUE, 2 }, { 2, FALSE, 2 }, { 0, TRUE, 0 }, { 1, TRUE, 1 }, { 3, FALSE, 1 },
        { 4, FALSE, 1 }, { -1, FALSE, 1 }, { 1, FALSE, 1 }, { 2, TRUE, 2 },
    };
    std::vector<std::pair<int, int>> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.nSet);
        EXPECT_EQ(s.bResult, lang.SetLang(s.nSet));
        EXPECT_EQ(s.nLangAfter, lang.GetLang());
        // Only accepted changes are announced; setting the current language again, or a value
        // outside 0 to 2, must leave no entry.
        if (s.bResult)
            expected.push_back({ s.nSet, s.nSet });
    }
    EXPECT_EQ(expected, lang.calls);
    EXPECT_EQ(0, lang.GetExtra1());
    EXPECT_EQ(0, lang.GetExtra2());
}

TEST(SuperLang, NameInTheProfile)
{
    CWinApp app("ZelkLangTest");
    // A NULL entry name deletes the whole section, so values left by an earlier run cannot be
    // read.
    app.WriteProfileString("Lang", NULL, NULL);
    {
        // Nothing stored: the default; the destructor stores what was set.
        TestLang lang("Lang");
        EXPECT_TRUE(lang.Load(1));
        EXPECT_EQ(1, lang.GetLang());
        lang.SetLang(2);
    }
    // The default -5 is no language, so a missing entry could not pass for a stored one.
    EXPECT_EQ(2u, app.GetProfileInt("Lang", "Name", -5));
    struct Case {
        int nStored;
        short nDefault;
        int nLang;
    } cases[] = { { 0, 2, 0 }, { 1, 2, 1 }, { 2, 0, 2 }, { 3, 1, 1 }, { 7, 0, 0 }, { -1, 2, 2 } };
    // A stored 0, 1 or 2 wins over the default; 3, 7 and -1 are not languages, so the default is
    // taken. Stored 3 with default 1 gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStored);
        app.WriteProfileInt("Lang", "Name", c.nStored);
        TestLang lang("Lang");
        EXPECT_TRUE(lang.Load(c.nDefault));
        EXPECT_EQ(c.nLang, lang.GetLang());
        ASSERT_EQ(1u, lang.calls.size());
        EXPECT_EQ(c.nLang, lang.calls[0].first);
    }
    {
        // Never set: the state 3 is written.
        TestLang lang("Lang");
    }
    EXPECT_EQ(3u, app.GetProfileInt("Lang", "Name", -5));
    {
        // Without a section the profile is neither read nor written.
        app.WriteProfileInt("Lang", "Name", 1);
        // The stored 1 and the default 2 differ on purpose: reading the profile would give 1 here,
        // and writing it would leave 2 below.
        TestLang lang(NULL);
        lang.Load(2);
        EXPECT_EQ(2, lang.GetLang());
    }
    EXPECT_EQ(1u, app.GetProfileInt("Lang", "Name", -5));
}

TEST(SuperLang, SecondLoadIsReportedAndAppliesTheProfileAgain)
{
    TestLang lang(NULL);
    host::ClearDebugRecords();
    EXPECT_TRUE(lang.Load(2));
    EXPECT_EQ(0, host::CountDebugRecords(host::DebugKind::Assert));
    // Moves away from the default, so that the 2 at the end can only come from the second Load.
    lang.SetLang(0);
    EXPECT_TRUE(lang.Load(2));
    std::vector<host::DebugRecord> r = host::DebugRecords();
    // The second Load makes one assertion record and still does its work; the first makes none.
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(host::DebugKind::Assert, r[0].kind);
    EXPECT_NE(std::string::npos, r[0].file.find("ccsprlng"));
    EXPECT_EQ(2, lang.GetLang());
}
