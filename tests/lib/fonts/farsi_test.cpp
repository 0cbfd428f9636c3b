// Letter forms while typing: every word of the Persian word list, typed key by key through the
// edit engine's protocol, ends up as the glyphs the chart's shaper gives the whole word.
#include <afxwin.h>

#include "ccfarsi.h"
#include "chart.h"
#include "../../support/typing.h"
#include "zelk_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace typing;

// The edit engine's side of typing: prev is the code at the caret, prev2 the one after it, next
// the one before it. In keyboard language 1 the text grows leftward and the caret stays at its
// left end, so a word is typed from its first letter and prev is the letter typed before. In
// keyboard language 2 the caret moves right past each typed code: the word is typed in display
// order, from its last letter, and next is the letter that follows in the word.
class Editor {
public:
    using Shaper = BYTE (CCFarsi::*)(BYTE, BYTE*, BYTE*, BYTE*);
    Editor(Shaper shaper, bool bLanguage2) : m_shaper(shaper), m_bLanguage2(bLanguage2) {}

    void Type(BYTE byKey)
    {
        size_t s = m_nCaret;
        auto At = [&](size_t i) -> BYTE { return i < m_text.size() ? m_text[i] : 0; };
        BYTE prev2 = At(s + 1);
        BYTE prev = At(s) == 255 ? 0 : At(s);
        BYTE next = s > 0 ? At(s - 1) : 0;
        BYTE key = byKey;
        BYTE x = (g_Farsi.*m_shaper)(prev2, &prev, &key, &next);
        if (prev != 0 && s < m_text.size())
            m_text[s] = prev;
        if (key != 0)
            m_text.insert(m_text.begin() + s, key);
        if (next != 0 && s > 0)
            m_text[s - 1] = next;
        if (!m_bLanguage2) {
            if (x != 0)
                m_text.insert(m_text.begin() + s, x);
            return;
        }
        if (x != 0)
            m_text.insert(m_text.begin() + s + (key != 0), x);
        m_nCaret = s + (key != 0) + (x != 0);
    }
    // The text in logical order.
    std::vector<int> Logical() const { return std::vector<int>(m_text.rbegin(), m_text.rend()); }

private:
    Shaper m_shaper;
    bool m_bLanguage2;
    size_t m_nCaret = 0;
    std::vector<BYTE> m_text;
};

// The text-encoding codes of shaped glyphs: each glyph's letter in the form the glyph shows.
std::vector<int> TextCodes(const std::vector<int>& glyphs)
{
    const chart::Chart& chart = Chart();
    std::vector<int> out;
    for (int g : glyphs) {
        const chart::Row& r = chart.Rows()[chart.RowOfE1(g)];
        if (r.kind == 'G' && r.e0[0] < 0) {
            // Only the plain lam-alef has a code of its own: the others are lam and alef.
            out.push_back(chart.Get("lam").e0[chart::Ini]);
            out.push_back(chart.Get(r.name.substr(4)).e0[chart::Fin]);
            continue;
        }
        size_t i = std::find(r.e1Forms.begin(), r.e1Forms.end(), g) - r.e1Forms.begin();
        chart::Form f = chart::Iso;
        if (r.shape == "4")
            f = (chart::Form)i;
        else if (r.shape == "2D")
            f = i == 0 ? chart::Iso : chart::Ini;
        else if (i == 1)
            f = chart::Fin;
        out.push_back(r.e0[f] >= 0 ? r.e0[f] : r.e0[0]);
    }
    return out;
}

// Types every word with one variant and compares with the chart's shaping, in the glyph encoding
// or, for the text-encoding variants, in the text codes of the shaped glyphs.
void TypeEveryWord(Editor::Shaper shaper, bool bLanguage2, bool bTextEncoding, int nShard)
{
    // The text-encoding variants share one key map, that of keyboard language 1.
    size_t nAll = 0;
    std::vector<Word> words = TypableWords(bLanguage2 && !bTextEncoding, nShard, kWordShards, &nAll);
    ASSERT_GT(nAll, 300000u) << "the word list is " << kWordList;
    int nWrong = 0, nTyped = 0;
    for (const Word& w : words) {
        nTyped++;
        // The text encoding's rules make the lam-alef from the two letters.
        const std::vector<int>& keys = bTextEncoding ? w.letterKeys : w.keys;
        Editor ed(shaper, bLanguage2);
        if (bLanguage2)
            for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                ed.Type((BYTE)*it);
        else
            for (int k : keys)
                ed.Type((BYTE)k);
        ed.Type(' ');
        std::vector<int> got = ed.Logical();
        if (!got.empty() && got.back() == ' ')
            got.pop_back();
        if (!got.empty() && got.front() == ' ')
            got.erase(got.begin());
        std::vector<int> want = chart::ShapeRows(Chart(), w.rows);
        if (bTextEncoding)
            want = TextCodes(want);
        if (got != want && ++nWrong <= 10) {
            std::string strGot, strWant;
            for (int c : got)
                strGot += std::to_string(c) + " ";
            for (int c : want)
                strWant += std::to_string(c) + " ";
            ADD_FAILURE() << w.strUtf8 << ": typed " << strGot << "shaped " << strWant;
        }
    }
    EXPECT_EQ(0, nWrong) << "of " << nTyped << " words";
}

// The parameter is the shard of the word list.
class EveryWord : public testing::TestWithParam<int> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Typing, EveryWord, testing::Range(0, kWordShards));

TEST_P(EveryWord, OfTheWordListInKeyboardLanguage1)
{
    TypeEveryWord(&CCFarsi::ShapeOnKeyEx, false, false, GetParam());
}

TEST_P(EveryWord, OfTheWordListInKeyboardLanguage2)
{
    TypeEveryWord(&CCFarsi::ShapeOnKeyEx2, true, false, GetParam());
}

namespace {

struct Call {
    BYTE prev, key, next, result;
};

Call Shape(Editor::Shaper shaper, BYTE prev2, BYTE prev, BYTE key, BYTE next)
{
    Call c { prev, key, next, 0 };
    c.result = (g_Farsi.*shaper)(prev2, &c.prev, &c.key, &c.next);
    return c;
}

int Form(const char* pszRow, chart::Form f)
{
    return Chart().Get(pszRow).E1Form(f);
}

} // namespace

TEST(Typing, NoTextAroundTheKeyLeavesTheNeighboursAlone)
{
    for (Editor::Shaper shaper : { &CCFarsi::ShapeOnKey, &CCFarsi::ShapeOnKey2, &CCFarsi::ShapeOnKeyEx,
                                   &CCFarsi::ShapeOnKeyEx2 }) {
        for (int k = 32; k < 127; k++) {
            Call c = Shape(shaper, 0, 0, (BYTE)k, 0);
            EXPECT_EQ(0, c.prev) << k;
            EXPECT_EQ(0, c.next) << k;
        }
        // Backspace never inserts anything.
        Call c = Shape(shaper, 0, (BYTE)Form("beh", chart::Ini), 8, (BYTE)Form("beh", chart::Fin));
        EXPECT_EQ(0, c.key);
        EXPECT_EQ(0, c.result);
        // Keys the key maps do not cover insert nothing and change nothing.
        for (int k : { 127, 128, 200, 255 }) {
            c = Shape(shaper, 0, 0, (BYTE)k, 0);
            EXPECT_TRUE(c.key == 0 || c.key == 251) << k;
        }
    }
}

TEST(Typing, SpaceEndsTheWordBeforeIt)
{
    const BYTE byMed = (BYTE)Form("beh", chart::Med), byIni = (BYTE)Form("beh", chart::Ini);
    const BYTE byAlef = (BYTE)Form("alef", chart::Iso);
    // Language 1: a space that reshapes a neighbour is not typed.
    Call c = Shape(&CCFarsi::ShapeOnKeyEx, 0, byMed, ' ', 0);
    EXPECT_EQ(Form("beh", chart::Fin), c.prev);
    EXPECT_EQ(0, c.key);
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, byIni, ' ', 0);
    EXPECT_EQ(Form("beh", chart::Iso), c.prev);
    EXPECT_EQ(0, c.key);
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, byAlef, ' ', 0);
    EXPECT_EQ(byAlef, c.prev);
    EXPECT_EQ(' ', c.key);
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, 0, ' ', 0);
    EXPECT_EQ(' ', c.key);
    // Language 2 answers the blank instead of typing it.
    c = Shape(&CCFarsi::ShapeOnKeyEx2, 0, byMed, ' ', 0);
    EXPECT_EQ(Form("beh", chart::Fin), c.prev);
    EXPECT_EQ(0, c.key);
    EXPECT_EQ(0, c.result);
    c = Shape(&CCFarsi::ShapeOnKeyEx2, 0, 0, ' ', 0);
    EXPECT_EQ(0, c.key);
    EXPECT_EQ(' ', c.result);
    // A space before a letter that was joined from the letter before frees it.
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, 0, ' ', (BYTE)Form("beh", chart::Fin));
    EXPECT_EQ(Form("beh", chart::Iso), c.next);
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, 0, ' ', byMed);
    EXPECT_EQ(Form("beh", chart::Ini), c.next);
}

TEST(Typing, BackspaceReshapesTheNeighbours)
{
    const BYTE byFin = (BYTE)Form("beh", chart::Fin), byIni = (BYTE)Form("beh", chart::Ini);
    // The first letter of a two-letter word deleted: the second stands alone.
    Call c = Shape(&CCFarsi::ShapeOnKeyEx, 0, 0, 8, byFin);
    EXPECT_EQ(Form("beh", chart::Iso), c.next);
    // Deleted between two letters that now meet: they join.
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, byFin, 8, byIni);
    EXPECT_EQ(Form("beh", chart::Med), c.prev);
    EXPECT_EQ(Form("beh", chart::Med), c.next);
    // After an alef the letter cannot join back.
    c = Shape(&CCFarsi::ShapeOnKeyEx, 0, (BYTE)Form("reh", chart::Fin), 8, (BYTE)Form("beh", chart::Med));
    EXPECT_EQ(Form("beh", chart::Ini), c.next);
    // Language 2: the letter left at the end of the text stops joining.
    c = Shape(&CCFarsi::ShapeOnKeyEx2, 0, (BYTE)Form("beh", chart::Med), 8, 0);
    EXPECT_EQ(byFin, c.prev);
    EXPECT_EQ(0, c.key);
}

TEST(Typing, KeyStateAndJoiningCodes)
{
    CCFarsi farsi;
    EXPECT_EQ(0, farsi.GetKeyState());
    farsi.SetKeyState(3);
    EXPECT_EQ(3, farsi.GetState());
    BYTE prev = 0, key = '1', next = 0;
    farsi.ShapeOnKeyEx(0, &prev, &key, &next);
    EXPECT_EQ(CCFarsiTables::abyKeyboard1[3]['1' - 32], key);
    EXPECT_NE(CCFarsiTables::abyKeyboard1[0]['1' - 32], key);
    // The keyboard tables have seven rows.
    farsi.SetKeyState(7);
    EXPECT_EQ(3, farsi.GetKeyState());
    farsi.SetKeyState(-1);
    EXPECT_EQ(3, farsi.GetKeyState());
    for (int c : { 48, 57, 129, 137, 142, 175, 180, 185, 189, 224, 254 })
        EXPECT_EQ(1, CCFarsi::IsJoiningCode((BYTE)c)) << c;
    for (int c : { 0, 47, 58, 128, 138, 141, 176, 179, 186, 188, 190, 223, 255 })
        EXPECT_EQ(0, CCFarsi::IsJoiningCode((BYTE)c)) << c;
}


TEST_P(EveryWord, InTheTextEncodingInKeyboardLanguage1)
{
    TypeEveryWord(&CCFarsi::ShapeOnKey, false, true, GetParam());
}

TEST_P(EveryWord, InTheTextEncodingInKeyboardLanguage2)
{
    TypeEveryWord(&CCFarsi::ShapeOnKey2, true, true, GetParam());
}
