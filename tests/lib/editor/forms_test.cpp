// Letter forms while typing: the rules through the editor's tables, and every word of Debian's
// Persian word list typed key by key against the converter's reading of the whole word.
#include "edtest.h"
#include "zelk_tables.h"

namespace {

class FormsTest : public EditorTest {};

using namespace EditorTables;

// prev3, prev2, prev1, key, next in; prev2, prev1, key, next out.
struct FormCase {
    const char* pszWhat;
    BYTE p3, p2, p1, key, next;
    BYTE o2, o1, oKey, oNext;
};

TEST_F(FormsTest, RulesThroughTheEditorsTables)
{
    const BYTE O = achOpenForms[0], E = achEndForms[0];       // a letter that ends a word
    const BYTE J = achJoiners[0];                              // a letter the next one joins
    const BYTE F = achFreeForms[0], Jd = achJoinedForms[0];    // one letter, free and joined
    const BYTE C = 1;                                          // a diacritic (control code)
    const BYTE N = 0xA0;   // a right-to-left letter in no class
    const FormCase cases[] = {
        {"blank ends the word", 0, 0, O, ' ', Jd, 0, E, ' ', F},
        {"Enter ends the word", 0, 0, O, 13, Jd, 0, E, 13, F},
        {"blank after a diacritic", 0, O, C, ' ', 0, E, C, ' ', 0},
        {"free after a joiner joins", 0, 0, J, F, 0, 0, J, Jd, 0},
        {"and across a diacritic", 0, J, C, F, 0, J, C, Jd, 0},
        {"free after a non-joiner stays", 0, 0, N, F, 0, 0, N, F, 0},
        {"a joiner typed before a free letter joins it", 0, 0, 0, J, F, 0, 0, J, Jd},
        {"a diacritic changes nothing", 0, 0, O, C, Jd, 0, O, C, Jd},
        {"deleting between joiner and free", 0, 0, J, 8, F, 0, J, 8, Jd},
        {"deleting at the start frees", 0, 0, 0, 8, Jd, 0, 0, 8, F},
        {"deleting after a line feed frees", 0, 0, 10, 16, Jd, 0, 10, 16, F},
        {"a sign after 254 that does not join", 0, N, 254, '!', 0, N, 250, '!', 0},
        {"132 does the same", 0, N, 254, 132, 0, N, 250, 132, 0},
        {"254 after a joiner stays", 0, J, 254, '!', 0, J, 252, '!', 0},
        {"lam before alef: lam-alef", 0, 0, 0, 241, 130, 0, 0, 240, 130},
        {"alef after lam: lam-alef", 0, 0, 241, 130, 0, 0, 241, 240, 0},
    };
    TestEditor t(FALSE, TRUE);
    for (const FormCase& c : cases) {
        BYTE p2 = c.p2, p1 = c.p1, key = c.key, next = c.next;
        t->SelectLetterForms(c.p3, &p2, &p1, &key, &next);
        EXPECT_EQ(std::vector<int>({c.o2, c.o1, c.oKey, c.oNext}), std::vector<int>({p2, p1, key, next}))
            << c.pszWhat;
    }
}

TEST_F(FormsTest, ContextAroundTheCaret)
{
    TestEditor t(FALSE, TRUE);
    t.SetText("\xA1\xA2\x01\xA3\xA4");
    t->SetSel(1, 1);
    BYTE p3, p2, p1, key, next;
    t->GetLetterContext(8, &p3, &p2, &p1, &key, &next);
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0xA1, 0xA2}), std::vector<int>({p3, p2, p1, key, next}));
    t->SetSel(1, 1);
    t->GetLetterContext(16, &p3, &p2, &p1, &key, &next);   // the diacritic is looked past
    EXPECT_EQ(std::vector<int>({0, 0, 0xA1, 0xA2, 0xA3}), std::vector<int>({p3, p2, p1, key, next}));
    t->SetSel(4, 4);
    t->GetLetterContext('x', &p3, &p2, &p1, &key, &next);
    EXPECT_EQ(std::vector<int>({0xA2, 0x01, 0xA3, 'x', 0xA4}), std::vector<int>({p3, p2, p1, key, next}));
    // Right-to-left letters typed into left-to-right text: mirrored.
    TestEditor l(TRUE, TRUE);
    l.SetText("\xA1\xA2\x01\xA3\xA4");
    l->SetFarsiInput();
    l->SetSel(2, 2);
    l->GetLetterContext('x', &p3, &p2, &p1, &key, &next);
    EXPECT_EQ(std::vector<int>({0xA4, 0xA3, 0x01, 'x', 0xA2}), std::vector<int>({p3, p2, p1, key, next}));
}

TEST_F(FormsTest, KeyMapsByKeyboardType)
{
    TestEditor t(FALSE, TRUE);
    EXPECT_EQ(0, memcmp(t->achKeyMap, achKeyMap0, 95));
    t->SetKeyboardType(1);
    EXPECT_EQ(0, memcmp(t->achKeyMap, achKeyMap1, 95));
    t->SetKeyboardType(2);   // no such map: the last one stays
    EXPECT_EQ(0, memcmp(t->achKeyMap, achKeyMap1, 95));
    // A key beyond the map passes as it is.
    BYTE p2 = 0, p1 = 0, key = 200, next = 0;
    t->SelectLetterForms(0, &p2, &p1, &key, &next);
    EXPECT_EQ(200, key);
}

// The keys that type a code in keyboard type 0.
BYTE KeyOf(BYTE code)
{
    for (int i = 0; i < 95; i++)
        if (achKeyMap0[i] == code)
            return (BYTE)(i + 32);
    return 0;
}

TEST_F(FormsTest, LamAndAlefBecomeOneLamAlef)
{
    BYTE lam = KeyOf(241), alef = KeyOf(130);
    ASSERT_TRUE(lam && alef);
    TestEditor t(FALSE, TRUE);
    t.SetText("");
    t.Char(lam);
    t.Char(alef);
    EXPECT_EQ("\xF0", Text(*t));
    EXPECT_EQ(1, t->osCaret.nBufPtr);
    // Lam typed before an alef that is there.
    t.SetText("");
    t.Char(alef);
    t->SetSel(0, 0);
    t.Char(lam);
    EXPECT_EQ("\xF0", Text(*t));
}

std::string Reading(CCEditor& e)
{
    std::string s = Text(e);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Every typable word of the list, typed key by key into a right-to-left editor and ended with a
// blank, holds the converter's text of the whole word; Backspace on its last letter leaves the
// text of the shorter word once the blank ends it.
// The parameter is the shard of the word list (typing::kWordShards).
class FormsEveryWord : public FormsTest, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Shards, FormsEveryWord, testing::Range(0, typing::kWordShards));

TEST_P(FormsEveryWord, TypingGivesTheTextOfTheWholeWord)
{
    size_t nAll = 0;
    std::vector<typing::Word> words = typing::TypableWords(false, GetParam(), typing::kWordStride, &nAll);
    ASSERT_GT(nAll, 300000u) << "the word list is " << typing::kWordList;
    const chart::Chart& chart = typing::Chart();
    TestEditor t(FALSE, TRUE, 2000, 20);
    auto Converted = [&](const std::vector<int>& rows) {
        std::string cp;
        for (int r : rows)
            cp += (char)chart.Rows()[r].cp1256;
        char achText[256];
        g_Convert.Convert(cp.c_str(), achText, 1, 0, 0, 0, sizeof(achText));
        return std::string(achText);
    };
    int nWrong = 0, nWrongBack = 0;
    size_t nTyped = 0;
    for (size_t k = 0; k < words.size(); k++) {
        const typing::Word& w = words[k];
        const size_t n = GetParam() + k * typing::kWordStride;   // the word's place in the list
        t->NewText();
        for (int k : w.letterKeys)
            t.Char((BYTE)k);
        t.Char(' ');
        nTyped++;
        std::string want = Converted(w.rows);
        if (Reading(*t) != want && ++nWrong <= 10)
            ADD_FAILURE() << w.strUtf8 << ": typed " << testing::PrintToString(Reading(*t))
                          << " want " << testing::PrintToString(want);
        // A lam-alef holds two letters, which one Backspace takes together.
        if (w.rows.size() < 2 || n % 4 != 0 || want.back() == '\xF0')
            continue;
        // Backspace the blank and the last letter, then end the word again.
        t.Char(8);
        t.Char(8);
        t.Char(' ');
        std::vector<int> rest(w.rows.begin(), w.rows.end() - 1);
        std::string wantRest = Converted(rest);
        if (Reading(*t) != wantRest && ++nWrongBack <= 10)
            ADD_FAILURE() << w.strUtf8 << ": after Backspace " << testing::PrintToString(Reading(*t))
                          << " want " << testing::PrintToString(wantRest);
    }
    EXPECT_EQ(0, nWrong) << "of " << nTyped;
    EXPECT_EQ(0, nWrongBack);
}

} // namespace
